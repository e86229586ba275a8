// Save keeps the file it replaces as "site.json~": what the backup holds
// after one save and after two, the setting that turns it off, and saves
// that go on where no backup can be made (a folder in the way, a link at
// the backup's name, a read-only or a full disk, another file system behind
// a link, where only a copy can be made), on small file systems mounted in
// a mount namespace of this test alone.
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "files/Backup.h"
#include "Files.h"
#include "MountNamespace.h"
#include "project/Recovery.h"
#include "TemporaryWorkingDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Kit::readFile;
using Kit::writeFile;

QByteArray documentOf(const AppCore &core)
{
    return serializeProjectDocument(core.listOfStations, core.listOfGroups);
}

// A project whose document takes about `bytes`.
ProjectDocument projectOfSize(int bytes)
{
    for (int n = 1;; ++n) {
        ProjectDocument p = Kit::site(n, 8);
        if (serializeProjectDocument(p.stations, p.groups).size() >= bytes)
            return p;
    }
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveKeepsThePreviousVersion();
    void saveAsOverAFileKeepsIt();
    void theSettingTurnsBackupsOff();
    void aBackupThatCannotBeMadeStillSaves_data();
    void aBackupThatCannotBeMadeStillSaves();
    void aFailedSaveLeavesTheOldBackup();
    void aCopyWhereNoLinkCanBeMade();
    void aCopyThatTookTheRoomIsDropped();

private:
    QString path() const { return m_cwd->path() + QStringLiteral("/site.json"); }

    std::unique_ptr<TemporaryWorkingDir> m_cwd;
};

void TestBackup::init()
{
    m_cwd = std::make_unique<TemporaryWorkingDir>();
    QVERIFY(m_cwd->isValid());
    qputenv("XDG_CONFIG_HOME", (m_cwd->path() + QStringLiteral("/config")).toLocal8Bit());
}

void TestBackup::cleanup()
{
    m_cwd.reset();
}

void TestBackup::saveKeepsThePreviousVersion()
{
    const QByteArray first = serializeProjectDocument(Kit::smallSite().stations, Kit::smallSite().groups);
    QVERIFY(writeFile(path(), first));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(path());
    QSignalSpy failed(core.recovery(), &Recovery::backupFailed);

    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Second"));
    core.saveListOfStationAndGroupsQJson();
    const QByteArray second = documentOf(core);
    QCOMPARE(readFile(path()), second);
    QCOMPARE(readFile(path() + QLatin1Char('~')), first);

    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Third"));
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(readFile(path()), documentOf(core));
    QCOMPARE(readFile(path() + QLatin1Char('~')), second);
    QVERIFY(failed.isEmpty());
    // One backup, no temporary name beside it; the backup keeps the file's
    // permissions.
    QCOMPARE(QDir(m_cwd->path()).entryList({QStringLiteral("site.json*")}, QDir::Files),
             (QStringList{"site.json", "site.json~"}));
    QCOMPARE(Kit::permissionsOf(path() + QLatin1Char('~')), Kit::permissionsOf(path()));
}

void TestBackup::saveAsOverAFileKeepsIt()
{
    const QString other = m_cwd->path() + QStringLiteral("/other.json");
    QVERIFY(writeFile(other, "{ \"old\" : \"file\" }"));
    AppCore core;
    core.listOfStations = Kit::smallSite().stations;
    core.saveListOfStationAndGroupsQJson(other);
    QCOMPARE(readFile(other + QLatin1Char('~')), QByteArray("{ \"old\" : \"file\" }"));
    // A new file has nothing to keep.
    core.saveListOfStationAndGroupsQJson(path());
    QVERIFY(!QFileInfo::exists(path() + QLatin1Char('~')));
}

void TestBackup::theSettingTurnsBackupsOff()
{
    QSettings().setValue(QLatin1String(Recovery::backupSetting), false);
    QVERIFY(writeFile(path(), "{ }"));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(path());
    core.listOfStations = Kit::smallSite().stations;
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(readFile(path()), documentOf(core));
    QVERIFY(!QFileInfo::exists(path() + QLatin1Char('~')));
    QSettings().remove(QLatin1String(Recovery::backupSetting));
}

void TestBackup::aBackupThatCannotBeMadeStillSaves_data()
{
    QTest::addColumn<QString>("inTheWay");
    QTest::newRow("a folder at the backup's name") << "folder";
    QTest::newRow("a link at the backup's name") << "link";
}

void TestBackup::aBackupThatCannotBeMadeStillSaves()
{
    QFETCH(QString, inTheWay);
    const QString backup = path() + QLatin1Char('~');
    const QString elsewhere = m_cwd->path() + QStringLiteral("/elsewhere");
    QVERIFY(writeFile(elsewhere, "not to be touched"));
    if (inTheWay == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(backup + QStringLiteral("/inside")));
    } else {
        QVERIFY(QFile::link(elsewhere, backup));
    }
    QVERIFY(writeFile(path(), "{ }"));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(path());
    QSignalSpy failed(core.recovery(), &Recovery::backupFailed);
    QSignalSpy saved(core.project(), &Project::projectSaved);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the previous version of .*site.json "
                                                           "was not kept as .*site.json~: .* is in the way"));
    for (int i = 0; i < 3; ++i) {
        core.listOfStations = Kit::site(i + 1).stations;
        core.saveListOfStationAndGroupsQJson();
        QCOMPARE(readFile(path()), documentOf(core));
    }
    QCOMPARE(saved.size(), 3);
    // Said once, not at every save.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().value(0).toString(), path());
    QCOMPARE(readFile(elsewhere), QByteArray("not to be touched"));
    if (inTheWay == QLatin1String("folder"))
        QVERIFY(QFileInfo(backup + QStringLiteral("/inside")).isDir());
    else
        QVERIFY(QFileInfo(backup).isSymLink());
    QCOMPARE(QDir(m_cwd->path()).entryList({QStringLiteral("site.json*")}, QDir::Files | QDir::AllDirs | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"site.json", "site.json~"}));
}

void TestBackup::aFailedSaveLeavesTheOldBackup()
{
    MOUNTNS_REQUIRE();
    MountNamespace::Disk disk(m_cwd->path() + QStringLiteral("/disk"), 256 * 1024);
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QString file = disk.file(QStringLiteral("site.json"));
    QVERIFY(writeFile(file, "{ \"first\" : \"\" }"));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(file);
    core.listOfStations = Kit::smallSite().stations;
    core.saveListOfStationAndGroupsQJson();
    const QByteArray second = readFile(file);
    QCOMPARE(readFile(file + QLatin1Char('~')), QByteArray("{ \"first\" : \"\" }"));

    QVERIFY(disk.makeReadOnly());
    QSignalSpy failed(core.recovery(), &Recovery::backupFailed);
    core.listOfStations.removeLast();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the project was not written to "));
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(readFile(file), second);
    QCOMPARE(readFile(file + QLatin1Char('~')), QByteArray("{ \"first\" : \"\" }"));
    // The save's own failure is what the user hears of.
    QVERIFY(failed.isEmpty());
    QCOMPARE(disk.entries(), (QStringList{"site.json", "site.json~"}));
}

void TestBackup::aCopyWhereNoLinkCanBeMade()
{
    // The project's name is a link to a file on another file system: no
    // hard link reaches it from here, so the backup is a copy.
    MOUNTNS_REQUIRE();
    MountNamespace::Disk disk(m_cwd->path() + QStringLiteral("/stick"), 1024 * 1024);
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QString target = disk.file(QStringLiteral("site.json"));
    const QByteArray first = serializeProjectDocument(Kit::site(5).stations, {});
    QVERIFY(writeFile(target, first));
    QVERIFY(QFile::link(target, path()));

    AppCore core;
    core.loadListOfStationAndGroupsQJson(path());
    QSignalSpy failed(core.recovery(), &Recovery::backupFailed);
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Second"));
    core.saveListOfStationAndGroupsQJson();
    QVERIFY(failed.isEmpty());
    // Written through the link, which stays.
    QVERIFY(QFileInfo(path()).isSymLink());
    QCOMPARE(readFile(target), documentOf(core));
    QCOMPARE(readFile(path() + QLatin1Char('~')), first);
    QVERIFY(!QFileInfo(path() + QLatin1Char('~')).isSymLink());
    QCOMPARE(QDir(m_cwd->path()).entryList({QStringLiteral("site.json*")}, QDir::Files | QDir::System),
             (QStringList{"site.json", "site.json~"}));
}

void TestBackup::aCopyThatTookTheRoomIsDropped()
{
    // Where only a copy can be made (FAT), on a disk with room for the
    // project twice but not three times: the copy goes, the save is made.
    MOUNTNS_REQUIRE();
    MountNamespace::Disk disk(m_cwd->path() + QStringLiteral("/stick"), 64 * 1024);
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const ProjectDocument project = projectOfSize(24 * 1024);
    const QString file = disk.file(QStringLiteral("site.json"));
    QVERIFY(writeFile(file, serializeProjectDocument(project.stations, project.groups)));
    const QByteArray old = readFile(file);
    QVERIFY(old.size() < 30 * 1024);

    AppCore core;
    core.recovery()->copyBackups = true;
    core.loadListOfStationAndGroupsQJson(file);
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Changed"));
    QSignalSpy failed(core.recovery(), &Recovery::backupFailed);
    QSignalSpy saved(core.project(), &Project::projectSaved);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the previous version of .* was not "
                                                           "kept as .*: No space left on device"));
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(saved.size(), 1);
    QCOMPARE(readFile(file), documentOf(core));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(disk.entries(), QStringList{"site.json"});

    // With room for it, the copy is the backup.
    const QString roomy = m_cwd->path() + QStringLiteral("/roomy.json");
    QVERIFY(writeFile(roomy, old));
    core.saveListOfStationAndGroupsQJson(roomy);
    QCOMPARE(readFile(roomy + QLatin1Char('~')), old);
}

MOUNTNS_TEST_MAIN(TestBackup)

#include "tst_backup.moc"
