// Saving onto a file system that fails under the write: a full one (a small
// tmpfs, so the write stops half-way) and a read-only one, both mounted in a
// mount namespace of this test alone. The old file stays as it was, the
// failure is reported, and the project still counts as unsaved; a "history"
// that cannot be written costs only the list of the next run.
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "MountNamespace.h"
#include "SignalLog.h"
#include "TemporaryWorkingDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

using Kit::readFile;
using Kit::writeFile;

// Room for the small project below and a little more, far less than the big one.
constexpr qint64 diskBytes = 64 * 1024;

// A folder of the test's working directory with a file system of its own.
class Disk : public MountNamespace::Disk
{
public:
    explicit Disk(const QString &path) : MountNamespace::Disk(path, diskBytes) {}
};

enum class Fault { Full, ReadOnly };

// For a document far larger than the disk, a full disk needs no filling:
// the write itself runs out of room part way.
bool breakDisk(Disk &disk, Fault fault, bool fill)
{
    if (fault == Fault::ReadOnly)
        return disk.makeReadOnly();
    return !fill || disk.fill();
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestProjectFileFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveFailingHalfWayKeepsTheOldFile_data();
    void saveFailingHalfWayKeepsTheOldFile();
    void saveAsOntoABrokenDiskChangesNothing_data();
    void saveAsOntoABrokenDiskChangesNothing();
    void unwritableHistoryChangesNothingElse_data();
    void unwritableHistoryChangesNothingElse();

private:
    std::unique_ptr<TemporaryWorkingDir> m_cwd;
};

void TestProjectFileFaults::init()
{
    MOUNTNS_REQUIRE();
    m_cwd = std::make_unique<TemporaryWorkingDir>();
    QVERIFY(m_cwd->isValid());
}

void TestProjectFileFaults::cleanup()
{
    m_cwd.reset();
}

void TestProjectFileFaults::saveFailingHalfWayKeepsTheOldFile_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("stationCount"); // 60 stations do not fit, 3 do
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("reason");   // what the window shows
    const QString full = QStringLiteral("No space left on device");
    const QString readOnly = QStringLiteral("Read-only file system");
    // Once a disk that filled part way said "Unknown error".
    QTest::newRow("disk full half-way") << Fault::Full << 60 << false << full;
    QTest::newRow("disk full, small project") << Fault::Full << 3 << false << full;
    QTest::newRow("read-only") << Fault::ReadOnly << 60 << false << readOnly;
    QTest::newRow("read-only, small project") << Fault::ReadOnly << 3 << false << readOnly;
    QTest::newRow("disk full half-way, Russian")
        << Fault::Full << 60 << true << QString::fromUtf8("На устройстве не осталось свободного места");
    QTest::newRow("read-only, Russian")
        << Fault::ReadOnly << 3 << true << QString::fromUtf8("Файловая система доступна только для чтения");
}

namespace {

// The Russian catalogue for the life of a test row, when it asks for it.
class Language
{
public:
    explicit Language(bool russian)
    {
        if (russian && m_translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")))
            QCoreApplication::installTranslator(&m_translator);
    }
    ~Language() { QCoreApplication::removeTranslator(&m_translator); }

private:
    QTranslator m_translator;
};

} // namespace

void TestProjectFileFaults::saveFailingHalfWayKeepsTheOldFile()
{
    QFETCH(Fault, fault);
    QFETCH(int, stationCount);
    QFETCH(bool, russian);
    QFETCH(QString, reason);
    Disk disk(QStringLiteral("disk"));
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QString path = disk.file(QStringLiteral("site.json"));
    const QByteArray old = serializeProjectDocument(Kit::site(3, 4).stations, {});
    QVERIFY(writeFile(path, old));

    AppCore core;
    core.loadListOfStationAndGroupsQJson(path);
    QCOMPARE(core.listOfRecentFiles.value(0), path);
    // A large project is far more than the disk holds: the write stops part
    // way. A small one fits in the file's write buffer, so only the flush fails.
    core.listOfStations = Kit::site(stationCount, stationCount > 3 ? 32 : 5).stations;
    const QByteArray document = serializeProjectDocument(core.listOfStations, core.listOfGroups);
    const bool large = document.size() > 4 * diskBytes;
    QVERIFY(large || document.size() < 16 * 1024);
    QVERIFY2(breakDisk(disk, fault, !large), qPrintable(disk.error()));
    const QStringList entries = disk.entries();
    const QByteArray history = readFile(QStringLiteral("history"));

    SignalLog log(&core);
    const Language language(russian);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Something went wrong: the project was not written "
                                                                  "to %1: %2").arg(path, reason)));
    core.saveListOfStationAndGroupsQJson();

    QCOMPARE(log.entries, QStringList{QStringLiteral("projectSaveFailed(%1, %2)").arg(path, reason)});
    QCOMPARE(readFile(path), old);
    QCOMPARE(disk.entries(), entries); // no temporary file left behind
    QCOMPARE(readFile(QStringLiteral("history")), history);
    QCOMPARE(core.listOfRecentFiles.value(0), path);
    // Still unsaved: closing offers to save.
    log.clear();
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"windowChangesBeforeSave()"});
}

void TestProjectFileFaults::saveAsOntoABrokenDiskChangesNothing_data()
{
    saveFailingHalfWayKeepsTheOldFile_data();
}

void TestProjectFileFaults::saveAsOntoABrokenDiskChangesNothing()
{
    QFETCH(Fault, fault);
    QFETCH(int, stationCount);
    QFETCH(bool, russian);
    QFETCH(QString, reason);
    Disk disk(QStringLiteral("disk"));
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QString existing = disk.file(QStringLiteral("old.json"));
    const QByteArray old = serializeProjectDocument(Kit::site(2, 2).stations, {});
    QVERIFY(writeFile(existing, old));
    const bool large = stationCount > 3;
    QVERIFY2(breakDisk(disk, fault, !large), qPrintable(disk.error()));
    const QStringList entries = disk.entries();

    AppCore core;
    core.listOfStations = Kit::site(stationCount, large ? 32 : 5).stations;
    const QStringList recent = core.listOfRecentFiles;
    const Language language(russian);
    for (const QString &target : {existing, disk.file(QStringLiteral("new.json"))}) {
        SignalLog log(&core);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the project was not written to "));
        core.saveListOfStationAndGroupsQJson(target);
        QCOMPARE(log.entries, QStringList{QStringLiteral("projectSaveFailed(%1, %2)").arg(target, reason)});
        QCOMPARE(readFile(existing), old);
        QCOMPARE(disk.entries(), entries);
        QCOMPARE(core.listOfRecentFiles, recent);
        QVERIFY(!QFile::exists(QStringLiteral("history")));
        QVERIFY(core.newProject);
    }
}

void TestProjectFileFaults::unwritableHistoryChangesNothingElse_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("open"); // Open of a file, else Save as
    QTest::newRow("disk full, Save as") << Fault::Full << false;
    QTest::newRow("disk full, Open") << Fault::Full << true;
    QTest::newRow("read-only, Save as") << Fault::ReadOnly << false;
    QTest::newRow("read-only, Open") << Fault::ReadOnly << true;
}

void TestProjectFileFaults::unwritableHistoryChangesNothingElse()
{
    QFETCH(Fault, fault);
    QFETCH(bool, open);
    // The working directory, where "history" lives, is on the broken disk;
    // the project file is elsewhere.
    Disk disk(QStringLiteral("cwd"));
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QByteArray oldHistory = "a.json\nb.json\nc.json\n";
    QVERIFY(writeFile(disk.file(QStringLiteral("history")), oldHistory));
    const QString project = QDir::current().absoluteFilePath(QStringLiteral("site.json"));
    const QVector<Station> onFile = Kit::site(3, 2).stations;
    QVERIFY(writeFile(project, serializeProjectDocument(onFile, {})));
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(disk.file(QString())));
    QVERIFY2(breakDisk(disk, fault, true), qPrintable(disk.error()));

    AppCore core;
    QCOMPARE(core.listOfRecentFiles, (QStringList{"a.json", "b.json", "c.json"}));
    const QVector<Station> edited = Kit::site(5, 1).stations;
    if (!open)
        core.listOfStations = edited;
    SignalLog log(&core, {"historyOfFiles", "projectSaveFailed", "projectLoadFailed", "projectLoaded"});
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression("^Something went wrong: the recent files were not written to history: .+"));
    if (open)
        core.loadListOfStationAndGroupsQJson(project);
    else
        core.saveListOfStationAndGroupsQJson(project);
    QDir::setCurrent(home);

    const QString listed = QStringLiteral("historyOfFiles(%1, a.json, b.json)").arg(project);
    const QStringList expected = open ? QStringList{listed, "projectLoaded(" + project + ")"} : QStringList{listed};
    QCOMPARE(log.entries, expected);
    QCOMPARE(core.listOfRecentFiles.mid(0, 4), (QStringList{project, "a.json", "b.json", "c.json"}));
    QCOMPARE(readFile(disk.file(QStringLiteral("history"))), oldHistory);
    // Everything else went as usual.
    QCOMPARE(readFile(project), serializeProjectDocument(open ? onFile : edited, {}));
    QCOMPARE(core.listOfStations.size(), open ? onFile.size() : edited.size());
    QVERIFY(!core.newProject);
    log.clear();
    SignalLog closing(&core, {"closeMainWindow", "windowChangesBeforeSave"});
    core.checkChanges(true);
    QCOMPARE(closing.entries, QStringList{"closeMainWindow()"});
}

MOUNTNS_TEST_MAIN(TestProjectFileFaults)
#include "tst_project_file_faults.moc"
