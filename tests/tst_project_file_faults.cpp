// Saving onto a file system that fails under the write: a full one (a small
// tmpfs, so the write stops half-way) and a read-only one, both mounted in a
// mount namespace of this test alone. The old file stays as it was, the
// failure is reported, and the project still counts as unsaved; a "history"
// that cannot be written costs only the list of the next run.
#include "AppCore.h"
#include "MountNamespace.h"
#include "ProjectDocument.h"
#include "SignalLog.h"
#include "TemporaryWorkingDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Room for the small project below and a little more, far less than the big one.
constexpr qint64 diskBytes = 64 * 1024;

Station station(int number, int keys)
{
    Station s;
    s.name = QStringLiteral("KVT16-%1").arg(number);
    s.id = QStringLiteral("CID %1").arg(number);
    s.ip = QStringLiteral("192.168.0.%1").arg(number % 250 + 1);
    s.mask = QStringLiteral("255.255.255.0");
    s.gateway = QStringLiteral("0.0.0.0");
    for (int k = 1; k <= keys; ++k) {
        StationKey key;
        key.uid = QStringLiteral("00000000-0000-4000-8000-%1").arg(number * 1000 + k, 12, 10, QLatin1Char('0'));
        key.number = QString::number(k);
        key.name = QStringLiteral("key %1").arg(k);
        key.function = QStringLiteral("1");
        key.assigned = QStringLiteral("CID 100");
        key.priority = QStringLiteral("3");
        key.mode = QStringLiteral("1");
        s.keys.append(key);
    }
    return s;
}

QVector<Station> stations(int count, int keys)
{
    QVector<Station> out;
    for (int i = 0; i < count; ++i)
        out.append(station(100 + i, keys));
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// A folder of the test's working directory with a file system of its own.
class Disk
{
public:
    explicit Disk(const QString &path) : m_path(QDir(path).absolutePath())
    {
        m_ok = QDir().mkpath(m_path) && MountNamespace::mountTmpfs(m_path, diskBytes, &m_error);
    }
    ~Disk()
    {
        if (m_ok)
            MountNamespace::unmount(m_path);
    }
    Disk(const Disk &) = delete;
    Disk &operator=(const Disk &) = delete;

    bool isValid() const { return m_ok; }
    QString error() const { return m_error; }
    QString file(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Fills what is left, so that not one more block can be written.
    bool fill()
    {
        QFile filler(file(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
        return true;
    }
    bool makeReadOnly() { return MountNamespace::remountReadOnly(m_path, &m_error); }
    QStringList entries() const { return QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System); }

private:
    QString m_path;
    QString m_error;
    bool m_ok = false;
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
    QTest::newRow("disk full half-way") << Fault::Full << 60;
    QTest::newRow("disk full, small project") << Fault::Full << 3;
    QTest::newRow("read-only") << Fault::ReadOnly << 60;
    QTest::newRow("read-only, small project") << Fault::ReadOnly << 3;
}

void TestProjectFileFaults::saveFailingHalfWayKeepsTheOldFile()
{
    QFETCH(Fault, fault);
    QFETCH(int, stationCount);
    Disk disk(QStringLiteral("disk"));
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QString path = disk.file(QStringLiteral("site.json"));
    const QByteArray old = serializeProjectDocument(stations(3, 4), {});
    QVERIFY(writeFile(path, old));

    AppCore core;
    core.loadListOfStationAndGroupsQJson(path);
    QCOMPARE(core.listOfRecentFiles.value(0), path);
    // A large project is far more than the disk holds: the write stops part
    // way. A small one fits in the file's write buffer, so only the flush fails.
    core.listOfStations = stations(stationCount, stationCount > 3 ? 32 : 5);
    const QByteArray document = serializeProjectDocument(core.listOfStations, core.listOfGroups);
    const bool large = document.size() > 4 * diskBytes;
    QVERIFY(large || document.size() < 16 * 1024);
    QVERIFY2(breakDisk(disk, fault, !large), qPrintable(disk.error()));
    const QStringList entries = disk.entries();
    const QByteArray history = readFile(QStringLiteral("history"));

    SignalLog log(&core);
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("^Something went wrong: the project was not written to ")
                                            + QRegularExpression::escape(path) + QStringLiteral(": .+")));
    core.saveListOfStationAndGroupsQJson();

    QCOMPARE(log.entries.size(), 1);
    QVERIFY2(log.entries[0].startsWith(QStringLiteral("projectSaveFailed(%1, ").arg(path)), qPrintable(log.entries[0]));
    QVERIFY(log.entries[0].size() > QStringLiteral("projectSaveFailed(%1, )").arg(path).size()); // a reason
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
    Disk disk(QStringLiteral("disk"));
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QString existing = disk.file(QStringLiteral("old.json"));
    const QByteArray old = serializeProjectDocument(stations(2, 2), {});
    QVERIFY(writeFile(existing, old));
    const bool large = stationCount > 3;
    QVERIFY2(breakDisk(disk, fault, !large), qPrintable(disk.error()));
    const QStringList entries = disk.entries();

    AppCore core;
    core.listOfStations = stations(stationCount, large ? 32 : 5);
    const QStringList recent = core.listOfRecentFiles;
    for (const QString &target : {existing, disk.file(QStringLiteral("new.json"))}) {
        SignalLog log(&core);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the project was not written to "));
        core.saveListOfStationAndGroupsQJson(target);
        QCOMPARE(log.entries.size(), 1);
        QVERIFY2(log.entries[0].startsWith(QStringLiteral("projectSaveFailed(%1, ").arg(target)),
                 qPrintable(log.entries[0]));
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
    const QVector<Station> onFile = stations(3, 2);
    QVERIFY(writeFile(project, serializeProjectDocument(onFile, {})));
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(disk.file(QString())));
    QVERIFY2(breakDisk(disk, fault, true), qPrintable(disk.error()));

    AppCore core;
    QCOMPARE(core.listOfRecentFiles, (QStringList{"a.json", "b.json", "c.json"}));
    const QVector<Station> edited = stations(5, 1);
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
