// Recovery of unsaved changes: when a recovery file is written (on a clock
// the test moves), what takes it away, what a later start offers and what
// restoring gives; and, in child processes killed with SIGKILL, that what a
// killed program leaves restores to exactly its project and is never a
// torn file.
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "project/HistorySteps.h"
#include "project/Recovery.h"
#include "project/RecoveryFile.h"
#include "TemporaryWorkingDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kit::readFile;
using Kit::writeFile;

// The test program is its own victim: startChild() runs this same executable again with this
// variable set to a mode name, and main() then goes to childMain() instead of the tests.
constexpr char childMode[] = "RECOVERY_TEST_CHILD";

// A core whose recovery runs on a clock the test moves.
class Run
{
public:
    // The clock goes in before start(), so whatever start() reads of the time is already the
    // test's. The lambda holds this, so a Run has to stay where it was made; tests that end one
    // early keep it behind a unique_ptr.
    explicit Run(const QString &folder)
    {
        recovery().clock = [this] { return now; };
        QVERIFY(recovery().start(folder));
    }

    AppCore core;
    // In milliseconds, from 0. It moves in advance() alone, so a test that does not call that
    // stands still in time however long it really takes.
    qint64 now = 0;

    Recovery &recovery() { return *core.recovery(); }
    // Moves the clock, lets a write that fell due run and waits for it.
    void advance(qint64 ms)
    {
        // The order matters: the check compares the new time with the due time, and the wait lets
        // a test look at the folder straight after. The span is one jump with one check at its
        // end, so advance(10000) gives a single chance to write, not one for each period that
        // passed.
        now += ms;
        recovery().checkDue();
        recovery().waitForWrites();
    }
};

// Bare names, without the folder. Locks, half-written temporaries and foreign files do not match
// the pattern, so tests that count those list the folder themselves. A folder that does not exist
// gives an empty list, which lets a test ask before anything was written.
QStringList recoveryFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

// The same serializer writes the project file in writeProject(), so documents can be compared byte
// for byte, between a core, a recovery file and a saved project.
QByteArray documentOf(const AppCore &core)
{
    return serializeProjectDocument(core.listOfStations, core.listOfGroups);
}

// The document a recovery file holds, or "<none>".
QByteArray recoveredDocument(const QString &path, RecoveryFile::Record *record = nullptr)
{
    // A failed read gives its reason as the text, so a failing QCOMPARE prints why. The brackets
    // keep it from passing for a project document. The caller's record is filled on success alone
    // and is untouched otherwise.
    QByteArray document;
    RecoveryFile::Record r;
    QString reason;
    if (!RecoveryFile::readDocument(path, &document, &r, &reason))
        return "<none: " + reason.toUtf8() + '>';
    if (record)
        *record = r;
    return document;
}

// The child processes: a program that is killed.
int childMain(int argc, char *argv[])
{
    // Arguments are the recovery folder and the project file, as startChild() passes them; the
    // mode comes from the environment. An exit code of 3 means recovery did not start, 4 that the
    // project gave no stations. Past those checks neither mode ends by itself in normal running:
    // one waits in the event loop, the other writes for ever.
    QCoreApplication app(argc, argv);
    const QString mode = qEnvironmentVariable(childMode);
    const QStringList args = app.arguments();
    const QString folder = args.value(1);
    const QString project = args.value(2);
    AppCore core;
    qint64 now = 0;
    core.recovery()->clock = [&now] { return now; };
    if (!core.recovery()->start(folder))
        return 3;
    core.loadListOfStationAndGroupsQJson(project);
    if (core.listOfStations.isEmpty())
        return 4;
    const QString id = core.listOfStations.first().id;
    if (mode == QLatin1String("after-change")) {
        // One edit, kept; then it waits to be killed.
        core.updateStationName(id, QStringLiteral("Renamed before the crash"));
        // Both edits are to the first station, so the parent expects an offer of one changed
        // station, not two. The parent repeats these two calls with the same values to get the
        // expected bytes; a change here needs the same change there.
        core.updateKeySubscriberPriorityOfKey(id, core.listOfStations.first().keys.first().uid, QStringLiteral("7"));
        // Five seconds is past the two of quiet and also reaches the longest wait, so the write is
        // due at the next check whichever limit applies.
        now += 5000;
        core.recovery()->checkDue();
        core.recovery()->waitForWrites();
        // Printed after the wait, so the line tells the parent that the file is complete. The
        // flush is needed because stdout is a pipe here and would hold the line back in its buffer
        // while the parent waits for it.
        std::printf("written %s\n", qPrintable(core.recovery()->currentFile()));
        std::fflush(stdout);
        return app.exec();
    }
    // "write-loop": one version after another, each written whole.
    for (int version = 1;; ++version) {
        // A new name each time, so there is something to write in each pass and the parent can
        // read from the file which version it holds.
        core.updateStationName(id, QStringLiteral("version %1").arg(version));
        now += 5000;
        core.recovery()->checkDue();
        core.recovery()->waitForWrites();
        // The line follows the write, so a kill between the two leaves the file one version ahead
        // of the last line: "wrote 7" with version 8 in the file.
        std::printf("wrote %d\n", version);
        std::fflush(stdout);
    }
}

QString selfPath()
{
    return QCoreApplication::applicationFilePath();
}

// Standard error goes through to the test's own, so the pipe carries just the lines the parent
// looks for. The start is asynchronous, hence the callers' waitForStarted(). A QProcess kills its
// program when destroyed, so a check that fails halfway leaves no child running.
std::unique_ptr<QProcess> startChild(const QString &mode, const QString &folder, const QString &project)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(childMode), mode);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(selfPath(), {folder, project});
    return child;
}

// Reads the child's lines until one matches; the last match's text.
QString waitForLine(QProcess &child, const QRegularExpression &pattern, int ms = 20000)
{
    // The whole line comes back, trimmed, and not the captured part; a caller that wants the
    // number matches again. Lines before it are consumed and lost. An empty string means the time
    // ran out or the child ended without such a line.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            if (pattern.match(line).hasMatch())
                return line;
        }
        // Looked at after the buffered lines are used up, so the last words of a child that has
        // already ended are still found.
        if (child.state() != QProcess::Running)
            return QString();
        // No event loop runs here, so this call is what brings the pipe's data into the process
        // object. The short limit lets the loop look again at the child's state and at the clock.
        child.waitForReadyRead(100);
    }
    return QString();
}

void killHard(QProcess &child)
{
    // The signal cannot be caught: no destructor runs, no lock is given back and a write stops
    // wherever it stands.
    child.kill(); // SIGKILL
    // The exit status is valid after this, and output the child had already put into the pipe can
    // still be read from the object.
    child.waitForFinished(5000);
}

} // namespace

// Each Run on folder() stands for one start of the program, so a test plays a crash and the next
// start by ending one Run and making another on the same folder. init() and cleanup() surround
// every test function and every data row, so no recovery file passes from one to the next.
class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void schedule_data();
    void schedule();
    void aFileAppearsWithinFiveSecondsWhileTypingGoesOn();
    void twoSecondsAfterTheChangesStop();
    void theFileHoldsTheProjectAndItsRecord();
    void whatTakesTheFileAway_data();
    void whatTakesTheFileAway();
    void aNewProjectIsKeptUnderAName();
    void anUnwritableFileIsSaidOnce();
    void nothingIsWrittenBeforeStart();
    void aFolderThatCannotBeUsedIsSaid();

    void leftByAnEndedRunIsOffered();
    void offerTextCountsTheChanges();
    void aRunningProgramsFileIsNotOffered();
    void savedAfterwardsIsNotOffered();
    void restoreGivesAnUnsavedProjectOfItsFile();
    void restoreOfANewProject();
    void restoreEndsWhatBelongedToTheProjectBefore();
    void discardAndDecideLater();
    void aFileThatIsNotWholeIsNotOffered();
    void leftoversOfAnEndedRunAreCleared();
    void countingChanges_data();
    void countingChanges();

    void killedAfterAChangeRestoresExactly();
    void killedDuringAWriteLeavesAWholeFile();

private:
    // No test makes this folder before a Run starts on it; that is left to the code under test,
    // whose permissions for it are checked as well.
    QString folder() const { return m_work->path() + QStringLiteral("/state/Zelmar/recovery"); }
    QString projectPath() const { return m_work->path() + QStringLiteral("/site.json"); }
    void writeProject(const ProjectDocument &project)
    {
        QVERIFY(writeFile(projectPath(), serializeProjectDocument(project.stations, project.groups)));
    }
    // A run that wrote a recovery file of one edit and then ended without
    // closing (its lock gone, as after a crash).
    QString leaveRecoveryFile(QByteArray *document = nullptr);

    std::unique_ptr<TemporaryWorkingDir> m_work;
    // A member because installing a translator does not hand over ownership: it has to live as
    // long as the tests compare English texts.
    QTranslator m_english;
};

void TestRecovery::initTestCase()
{
    // English plurals ("1 station changed") come from the English catalogue.
    QVERIFY(m_english.load(QStringLiteral("main_en"), QStringLiteral(":/translator")));
    QCoreApplication::installTranslator(&m_english);
}

void TestRecovery::init()
{
    // The folder comes first, since every path below is built from it. The configuration variable
    // is set again for each test, so what is looked up through it lands in this test's own folder
    // and not in the user's settings.
    m_work = std::make_unique<TemporaryWorkingDir>();
    QVERIFY(m_work->isValid());
    qputenv("XDG_CONFIG_HOME", (m_work->path() + QStringLiteral("/config")).toLocal8Bit());
    writeProject(Kit::smallSite());
}

void TestRecovery::cleanup()
{
    m_work.reset();
}

// The due time is the earlier of two: the last change plus 2000 ms and the first change plus 5000
// ms. For the typing row these are 6600 and 5000, so 5000 counts. For changes at 0 and 1999 they
// are 3999 and 5000, so the late second change puts the write off to 3999.
void TestRecovery::schedule_data()
{
    QTest::addColumn<QVector<qint64>>("changes");
    QTest::addColumn<qint64>("due");
    QTest::newRow("one change") << QVector<qint64>{1000} << qint64(3000);
    QTest::newRow("changes that stop") << QVector<qint64>{0, 500, 900} << qint64(2900);
    QTest::newRow("typing that goes on") << QVector<qint64>{0, 300, 600, 900, 1200, 4000, 4600} << qint64(5000);
    QTest::newRow("a pause just short of the quiet time") << QVector<qint64>{0, 1999} << qint64(3999);
}

void TestRecovery::schedule()
{
    QFETCH(QVector<qint64>, changes);
    QFETCH(qint64, due);
    RecoverySchedule s;
    QVERIFY(!s.pending());
    for (const qint64 t : changes)
        s.changed(t);
    QVERIFY(s.pending());
    QCOMPARE(s.dueAt(), due);
    // Taking the write has to forget the first change as well as the last. In the typing row the
    // next change comes at 5100 and is due at 7100; with the old first change at 0 still counted,
    // the limit of 5000 would already have passed.
    s.taken();
    QVERIFY(!s.pending());
    // The next changes start a span of their own.
    s.changed(due + 100);
    QCOMPARE(s.dueAt(), due + 2100);
}

void TestRecovery::aFileAppearsWithinFiveSecondsWhileTypingGoesOn()
{
    // The first change falls at 0 and the checks on multiples of 300, so the limit of 5000 is
    // first seen as passed at 5100. That is why the bound below allows one step more. Thirty
    // rounds reach 9000 ms, enough to tell a late write from none.
    Run run(folder());
    run.core.loadListOfStationAndGroupsQJson(projectPath());
    QSignalSpy written(&run.recovery(), &Recovery::written);
    QSignalSpy removed(&run.recovery(), &Recovery::removed);
    const QString id = run.core.listOfStations.first().id;
    // A key every 300 ms: the changes never stop for 2 s.
    QString name = run.core.listOfStations.first().name;
    qint64 firstWrite = -1;
    for (int i = 0; i < 30 && firstWrite < 0; ++i) {
        // The name grows with each key, so no edit repeats the value before it.
        name += QLatin1Char('a' + i % 26);
        run.core.updateStationName(id, name);
        run.advance(300);
        if (!written.isEmpty())
            firstWrite = run.now;
    }
    QVERIFY(firstWrite > 0);
    QVERIFY2(firstWrite <= 5000 + 300, qPrintable(QString::number(firstWrite)));
    QCOMPARE(recoveryFiles(folder()).size(), 1);
    const QString file = written.first().first().toString();
    QCOMPARE(run.recovery().currentFile(), file);
    QCOMPARE(recoveredDocument(file), documentOf(run.core));

    // And again within 5 s while the typing goes on.
    const int before = written.size();
    // The count starts again at the first write: the next change comes at 5100, is due at 10100
    // and is seen at 10200, which is 5100 ms later. The 6000 in the loop makes a write that never
    // comes a failed check and not an endless loop.
    const qint64 since = run.now;
    while (written.size() == before && run.now - since < 6000) {
        name += QLatin1Char('b');
        run.core.updateStationName(id, name);
        run.advance(300);
    }
    QVERIFY(run.now - since <= 5000 + 300);
    QCOMPARE(recoveredDocument(file), documentOf(run.core));

    // A save takes it away.
    run.core.saveListOfStationAndGroupsQJson();
    run.recovery().waitForWrites();
    QVERIFY(!QFile::exists(file));
    QCOMPARE(removed.size(), 1);
    QVERIFY(recoveryFiles(folder()).isEmpty());
    QVERIFY(run.recovery().currentFile().isEmpty());
}

void TestRecovery::twoSecondsAfterTheChangesStop()
{
    Run run(folder());
    run.core.loadListOfStationAndGroupsQJson(projectPath());
    QSignalSpy written(&run.recovery(), &Recovery::written);
    // Changed at 0 and due at 2000. The steps of 1999 and 1 pin both sides of the limit: nothing a
    // millisecond early, and the write at exactly the due time.
    run.core.updateStationIp(run.core.listOfStations.first().id, QStringLiteral("10.0.0.9"));
    run.advance(1999);
    QVERIFY(written.isEmpty());
    QVERIFY(recoveryFiles(folder()).isEmpty());
    run.advance(1);
    QCOMPARE(written.size(), 1);
    // Nothing changed since: nothing more is written.
    run.advance(10000);
    QCOMPARE(written.size(), 1);
}

void TestRecovery::theFileHoldsTheProjectAndItsRecord()
{
    Run run(folder());
    run.core.loadListOfStationAndGroupsQJson(projectPath());
    // Taken between the load and the edits: the record has to name the state of the project file
    // that the changes were made on. A later start can then tell whether that file was saved again
    // in the meantime.
    const RecoveryFile::FileStamp loaded = RecoveryFile::FileStamp::of(projectPath());
    // The record's time is the real one, not the test's clock, which rules the schedule alone. The
    // second of slack lets a time kept in whole seconds pass: written at 12:00:00.700 and kept as
    // 12:00:00, it is still after 11:59:59.700.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    run.core.deleteStation(run.core.listOfStations.last().id);
    run.core.updateStationName(run.core.listOfStations.first().id, QStringLiteral("Кириллица"));
    run.advance(2000);
    const QStringList files = recoveryFiles(folder());
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().startsWith(QLatin1String("site.json-")), qPrintable(files.first()));
    QCOMPARE(RecoveryFile::runOf(files.first()), run.recovery().run());
    RecoveryFile::Record record;
    const QString path = QDir(folder()).filePath(files.first());
    QCOMPARE(recoveredDocument(path, &record), documentOf(run.core));
    QCOMPARE(record.file, projectPath());
    QVERIFY(record.base == loaded);
    // One station deleted and one renamed; a station that is gone counts as a changed one.
    QCOMPARE(record.changedStations, qint64(2));
    QCOMPARE(record.changedGroups, qint64(0));
    QCOMPARE(record.run, run.recovery().run());
    QVERIFY(record.written >= before && record.written <= QDateTime::currentDateTimeUtc());
    // For the user alone, in a folder of the user's alone.
    QCOMPARE(Kit::permissionsOf(path), 0600);
    QCOMPARE(Kit::permissionsOf(folder()), 0700);
}

void TestRecovery::whatTakesTheFileAway_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save") << "save";
    QTest::newRow("save as") << "save as";
    QTest::newRow("close without saving") << "close";
    QTest::newRow("new project") << "new";
    QTest::newRow("another project loaded") << "load";
    QTest::newRow("undo back to the saved state") << "undo";
}

void TestRecovery::whatTakesTheFileAway()
{
    QFETCH(QString, action);
    Run run(folder());
    run.core.loadListOfStationAndGroupsQJson(projectPath());
    run.core.updateStationName(run.core.listOfStations.first().id, QStringLiteral("Changed"));
    run.advance(2000);
    QCOMPARE(recoveryFiles(folder()).size(), 1);
    // Made after the first write, so it counts later ones alone and has to stay empty: the file
    // must go without being written once more.
    QSignalSpy written(&run.recovery(), &Recovery::written);

    if (action == QLatin1String("save")) {
        run.core.saveListOfStationAndGroupsQJson();
    } else if (action == QLatin1String("save as")) {
        run.core.saveListOfStationAndGroupsQJson(m_work->path() + QStringLiteral("/other.json"));
    } else if (action == QLatin1String("close")) {
        run.core.needCloseMainWindow(); // the changes dialog's "Close without saving"
    } else if (action == QLatin1String("new")) {
        run.core.resetCurrentStateForProject();
    } else if (action == QLatin1String("load")) {
        const QString other = m_work->path() + QStringLiteral("/other.json");
        QVERIFY(writeFile(other, serializeProjectDocument(Kit::site(3).stations, {})));
        run.core.loadListOfStationAndGroupsQJson(other);
    } else {
        // The undo leaves the project equal to what was saved. It still waits for its due time
        // like an edit, so the check right below leaves this row out, and the one after the 10
        // seconds includes it.
        run.core.history()->undo();
    }
    // At once, not after the quiet time (an undo is a change like any other).
    run.recovery().waitForWrites();
    if (action != QLatin1String("undo"))
        QVERIFY(recoveryFiles(folder()).isEmpty());
    run.advance(10000);
    QVERIFY(recoveryFiles(folder()).isEmpty());
    QVERIFY(written.isEmpty());
    if (action == QLatin1String("close")) {
        // Nothing more is kept, even if something changed after.
        run.core.updateStationName(run.core.listOfStations.first().id, QStringLiteral("After"));
        run.advance(5000);
        QVERIFY(recoveryFiles(folder()).isEmpty());
    }
}

void TestRecovery::aNewProjectIsKeptUnderAName()
{
    Run run(folder());
    // The core has loaded nothing, so the project has no file: the record's file is empty and its
    // one station counts as changed against an empty project.
    run.core.saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
    run.advance(2000);
    const QStringList files = recoveryFiles(folder());
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().startsWith(QLatin1String("new-project-")), qPrintable(files.first()));
    RecoveryFile::Record record;
    QCOMPARE(recoveredDocument(QDir(folder()).filePath(files.first()), &record), documentOf(run.core));
    QVERIFY(record.file.isEmpty());
    QCOMPARE(record.changedStations, qint64(1));

    // Saved under a name, it is that file's; the new project's file goes.
    run.core.saveListOfStationAndGroupsQJson(projectPath());
    run.recovery().waitForWrites();
    QVERIFY(recoveryFiles(folder()).isEmpty());
    // The project now has a file of its own, so the next recovery file takes its name from that
    // instead of the one for new projects.
    run.core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("KVT16-2"));
    run.advance(2000);
    QVERIFY(recoveryFiles(folder()).value(0).startsWith(QLatin1String("site.json-")));
}

void TestRecovery::anUnwritableFileIsSaidOnce()
{
    Run run(folder());
    run.core.loadListOfStationAndGroupsQJson(projectPath());
    // Something not a file where this run's file goes: never written through.
    const QString name = QDir(folder()).filePath(RecoveryFile::fileName(projectPath(), run.recovery().run()));
    QVERIFY(QDir().mkpath(name + QStringLiteral("/inside")));
    QSignalSpy failed(&run.recovery(), &Recovery::writeFailed);
    // This swallows one such message, and the test fails if none comes. The three tries below each
    // fall due and fail, but the signal is counted once.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: unsaved changes were not kept in "));
    for (int i = 0; i < 3; ++i) {
        run.core.updateStationName(run.core.listOfStations.first().id, QStringLiteral("Try %1").arg(i));
        run.advance(2000);
    }
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().value(0).toString(), folder());
    QVERIFY(QFileInfo(name + QStringLiteral("/inside")).isDir());
    // Out of the way, the file is written at the next change.
    QVERIFY(QDir(name).removeRecursively());
    run.core.updateStationName(run.core.listOfStations.first().id, QStringLiteral("Kept"));
    run.advance(2000);
    QVERIFY(QFileInfo(name).isFile());
}

void TestRecovery::nothingIsWrittenBeforeStart()
{
    AppCore core; // as the tests and the command line have it
    QVERIFY(!core.recovery()->isActive());
    core.loadListOfStationAndGroupsQJson(projectPath());
    core.updateStationName(core.listOfStations.first().id, QStringLiteral("Changed"));
    // Called by hand although recovery was never started: both have to do nothing, and not even
    // the folder may appear.
    core.recovery()->checkDue();
    core.recovery()->waitForWrites();
    QVERIFY(!QFileInfo::exists(m_work->path() + QStringLiteral("/state")));
}

void TestRecovery::aFolderThatCannotBeUsedIsSaid()
{
    // A file where the folder would be.
    const QString blocked = m_work->path() + QStringLiteral("/blocked");
    // A plain file in the path stops the folder from being made even for root, whom permission
    // bits would not stop.
    QVERIFY(writeFile(blocked, "a file"));
    AppCore core;
    QSignalSpy failed(core.recovery(), &Recovery::writeFailed);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: unsaved changes cannot be kept in "));
    QVERIFY(!core.recovery()->start(blocked + QStringLiteral("/recovery")));
    QVERIFY(!core.recovery()->isActive());
    // Once the window can hear it.
    QVERIFY(failed.isEmpty());
    // The signal arrives through the event loop and not during start(), so a window connected
    // after start() still gets it. The edits below then show that an inactive recovery does not
    // report a second time.
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().value(0).toString(), blocked + QStringLiteral("/recovery"));
    core.loadListOfStationAndGroupsQJson(projectPath());
    core.updateStationName(core.listOfStations.first().id, QStringLiteral("Changed"));
    core.recovery()->checkDue();
    core.recovery()->waitForWrites();
    QCOMPARE(failed.size(), 1);
}

// Starting this Run may itself find files left earlier. It takes no decision on them, so they
// stay, and calling this twice leaves two files for one project, told apart by their run ids.
QString TestRecovery::leaveRecoveryFile(QByteArray *document)
{
    auto run = std::make_unique<Run>(folder());
    run->core.loadListOfStationAndGroupsQJson(projectPath());
    run->core.updateStationName(run->core.listOfStations.first().id, QStringLiteral("Renamed"));
    run->advance(2000);
    if (document)
        *document = documentOf(run->core);
    // Asked for before the reset, since the path is known to the run alone. The document is copied
    // out before it for the same reason.
    const QString file = run->recovery().currentFile();
    run.reset(); // ends without closing: the file stays, its lock goes
    return file;
}

void TestRecovery::leftByAnEndedRunIsOffered()
{
    const QString left = leaveRecoveryFile();
    QVERIFY(QFile::exists(left));
    Run later(folder());
    QCOMPARE(later.recovery().offerCount(), 1);
    QCOMPARE(later.recovery().offerFile(), projectPath());
    QCOMPARE(later.recovery().offer(0).changedStations, qint64(1));
    // Nothing is touched until the user decides.
    QVERIFY(QFile::exists(left));
    QCOMPARE(later.core.listOfStations.size(), 0);
}

void TestRecovery::offerTextCountsTheChanges()
{
    {
        // The inner block ends this run before the next one starts. While it lives it holds its
        // lock, and its file would not be offered.
        auto run = std::make_unique<Run>(folder());
        run->core.loadListOfStationAndGroupsQJson(projectPath());
        for (int i = 0; i < 3; ++i)
            run->core.updateStationIp(run->core.listOfStations.at(i).id, QStringLiteral("10.9.9.%1").arg(i + 1));
        run->core.upgradeListOfGroupsName(0, QStringLiteral("Renamed group"));
        run->advance(2000);
    }
    Run later(folder());
    QCOMPARE(later.recovery().offerCount(), 1);
    // The time is taken from the offer and not from the wall clock, so a minute that turns between
    // the write and this check does not matter.
    const QString time = later.recovery().offer(0).written.toLocalTime().toString(QStringLiteral("HH:mm"));
    QCOMPARE(later.recovery().offerText(),
             QStringLiteral("Unsaved changes to site.json from %1 (3 stations changed, 1 group changed).").arg(time));

    // One station, and a project never saved.
    later.recovery().discardOffer();
    {
        auto run = std::make_unique<Run>(folder());
        run->core.saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
        run->advance(2000);
    }
    Run third(folder());
    QCOMPARE(third.recovery().offerCount(), 1);
    QVERIFY2(third.recovery().offerText().startsWith(QLatin1String("Unsaved changes to a new project from ")),
             qPrintable(third.recovery().offerText()));
    QVERIFY(third.recovery().offerText().endsWith(QLatin1String("(1 station changed).")));
    QVERIFY(third.recovery().offerFile().isEmpty());
}

void TestRecovery::aRunningProgramsFileIsNotOffered()
{
    Run running(folder());
    running.core.loadListOfStationAndGroupsQJson(projectPath());
    running.core.updateStationName(running.core.listOfStations.first().id, QStringLiteral("Renamed"));
    running.advance(2000);
    QCOMPARE(recoveryFiles(folder()).size(), 1);
    // Both runs live in one process, so this holds only if the lock and the id belong to the run
    // and not to the process.
    Run second(folder());
    QCOMPARE(second.recovery().offerCount(), 0);
    QCOMPARE(recoveryFiles(folder()).size(), 1);
    QVERIFY(second.recovery().run() != running.recovery().run());
}

void TestRecovery::savedAfterwardsIsNotOffered()
{
    const QString left = leaveRecoveryFile();
    // The project file was saved again after the changes were kept.
    writeProject(Kit::site(4));
    Run later(folder());
    // The file's content differs from what the changes were made on, so they are out of date.
    // Start removes the recovery file itself, unlike a torn one, which is kept.
    QCOMPARE(later.recovery().offerCount(), 0);
    QVERIFY(!QFile::exists(left));
}

void TestRecovery::restoreGivesAnUnsavedProjectOfItsFile()
{
    QByteArray changed;
    const QString left = leaveRecoveryFile(&changed);
    // Read before the restore, to show later that restoring leaves the project file alone and that
    // the save puts these bytes into the backup.
    const QByteArray original = readFile(projectPath());
    Run later(folder());
    QSignalSpy restored(&later.recovery(), &Recovery::restored);
    QSignalSpy offers(&later.recovery(), &Recovery::offersChanged);
    QVERIFY(later.recovery().restoreOffer());
    QCOMPARE(restored.size(), 1);
    QCOMPARE(later.recovery().offerCount(), 0);
    QVERIFY(!offers.isEmpty());
    QCOMPARE(documentOf(later.core), changed);
    QCOMPARE(later.core.project()->projectFilePath(), projectPath());
    QVERIFY(later.core.project()->isProjectModified());
    QVERIFY(!later.core.newProject);
    QCOMPARE(later.core.listOfRecentFiles.value(0), projectPath());
    // The file itself is as it was, until a save.
    QCOMPARE(readFile(projectPath()), original);

    // This run keeps the changes now; the file it restored from goes once
    // its own holds them.
    later.recovery().waitForWrites();
    // The test's clock has not moved since the restore, so the run's own file is written by the
    // restore itself and not after the quiet time. At each moment at least one of the two files
    // holds the changes.
    QVERIFY(!QFile::exists(left));
    QCOMPARE(recoveryFiles(folder()).size(), 1);
    QCOMPARE(recoveredDocument(later.recovery().currentFile()), changed);

    // Save writes to the project's own file, keeping the old one as its backup.
    later.core.saveListOfStationAndGroupsQJson();
    QCOMPARE(readFile(projectPath()), changed);
    QCOMPARE(readFile(projectPath() + QLatin1Char('~')), original);
    later.recovery().waitForWrites();
    QVERIFY(recoveryFiles(folder()).isEmpty());
    QVERIFY(!later.core.project()->isProjectModified());
}

void TestRecovery::restoreOfANewProject()
{
    QByteArray changed;
    {
        auto run = std::make_unique<Run>(folder());
        run->core.saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
        run->advance(2000);
        changed = documentOf(run->core);
    }
    Run later(folder());
    QVERIFY(later.recovery().restoreOffer());
    QCOMPARE(documentOf(later.core), changed);
    QVERIFY(later.core.newProject);
    QVERIFY(later.core.project()->projectFilePath().isEmpty());
    QVERIFY(later.core.project()->isProjectModified());
}

// A recovered project is another project: the run's record of the one open
// before (its scan, its writes) is not the recovered one's.
void TestRecovery::restoreEndsWhatBelongedToTheProjectBefore()
{
    leaveRecoveryFile();
    Run later(folder());
    // Set directly, without loading a file, to give the run a project with station statuses and
    // one logged operation that the restore has to clear.
    later.core.listOfStations = Kit::site(3).stations;
    later.core.programmer()->resetStationsStatus();
    later.core.runLog()->addOperation(RunOperation::Kind::EthernetWrite, QStringLiteral("CID 100"), true);
    QVERIFY(later.recovery().restoreOffer());
    QVERIFY(later.core.runLog()->operations().isEmpty());
    QVERIFY(later.core.listOfStationsStatus.isEmpty());
}

void TestRecovery::discardAndDecideLater()
{
    const QString first = leaveRecoveryFile();
    const QString second = leaveRecoveryFile();
    {
        Run later(folder());
        QCOMPARE(later.recovery().offerCount(), 2);
        // Newest first.
        QVERIFY(later.recovery().offer(0).written >= later.recovery().offer(1).written);
        // Postponing empties this run's list and leaves the files, so the next start offers both
        // again. Discarding removes one offer together with its file.
        later.recovery().postponeOffers();
        QCOMPARE(later.recovery().offerCount(), 0);
        QVERIFY(QFile::exists(first) && QFile::exists(second));
    }
    Run again(folder());
    QCOMPARE(again.recovery().offerCount(), 2);
    const QString offered = again.recovery().offer(0).run;
    again.recovery().discardOffer();
    QCOMPARE(again.recovery().offerCount(), 1);
    QVERIFY(again.recovery().offer(0).run != offered);
    QCOMPARE(recoveryFiles(folder()).size(), 1);
    again.recovery().discardOffer();
    QVERIFY(recoveryFiles(folder()).isEmpty());
}

void TestRecovery::aFileThatIsNotWholeIsNotOffered()
{
    const QString left = leaveRecoveryFile();
    const QByteArray bytes = readFile(left);
    // Half the bytes, as if a write had stopped midway. Start has to report it once, offer nothing
    // and leave the file in place.
    QVERIFY(writeFile(left, bytes.left(bytes.size() / 2)));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("is not offered: It is not a whole recovery file"));
    Run later(folder());
    QCOMPARE(later.recovery().offerCount(), 0);
    QVERIFY(QFile::exists(left)); // left for whoever wants to look at it
    // Nor is one whose record names another length.
    QByteArray document;
    RecoveryFile::Record record;
    QString reason;
    QVERIFY(!RecoveryFile::readDocument(left, &document, &record, &reason));
}

void TestRecovery::leftoversOfAnEndedRunAreCleared()
{
    const QString left = leaveRecoveryFile();
    const QString run = RecoveryFile::runOf(QFileInfo(left).fileName());
    // Half a write, and a lock left by a program killed while it held it.
    const QString half = left + QStringLiteral(".k3j2x");
    QVERIFY(writeFile(half, "{ \"groupsAll\" : [ "));
    const QString lock = QDir(folder()).filePath(RecoveryFile::RunLock::lockName(run));
    QVERIFY(writeFile(lock, QByteArray()));
    // And someone else's file, which is left alone.
    const QString foreign = QDir(folder()).filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(foreign, "mine"));
    Run later(folder());
    QCOMPARE(later.recovery().offerCount(), 1);
    QVERIFY(!QFile::exists(half));
    QVERIFY(!QFile::exists(lock));
    QVERIFY(QFile::exists(foreign));
    QVERIFY(QFile::exists(QDir(folder()).filePath(RecoveryFile::RunLock::lockName(later.recovery().run()))));
}

// The first column is a choice and not a count: 1 edits two stations, 2 removes one and adds
// another. Both give two changed stations. The second column renames one group when it is 1.
void TestRecovery::countingChanges_data()
{
    QTest::addColumn<int>("stations");
    QTest::addColumn<int>("groups");
    QTest::addColumn<qint64>("changedStations");
    QTest::addColumn<qint64>("changedGroups");
    QTest::newRow("nothing") << 0 << 0 << qint64(0) << qint64(0);
    QTest::newRow("edits") << 1 << 0 << qint64(2) << qint64(0);
    QTest::newRow("added and removed") << 2 << 0 << qint64(2) << qint64(0);
    QTest::newRow("a group") << 0 << 1 << qint64(0) << qint64(1);
}

void TestRecovery::countingChanges()
{
    QFETCH(int, stations);
    QFETCH(int, groups);
    QFETCH(qint64, changedStations);
    QFETCH(qint64, changedGroups);
    const ProjectDocument saved = Kit::site(20);
    ProjectDocument now = saved;
    if (stations == 1) {
        now.stations[3].name = QStringLiteral("x");
        now.stations[7].keys[0].priority = QStringLiteral("5");
    } else if (stations == 2) {
        // Removing the sixth of twenty stations moves the fourteen after it up by one. The count
        // still has to be 2, so stations cannot be compared by their place in the list.
        now.stations.removeAt(5);
        now.stations.append(Kit::station(QStringLiteral("New"), QStringLiteral("CID 999")));
    }
    if (groups == 1)
        now.groups[1].name = QStringLiteral("y");
    const RecoveryFile::Changes c =
        RecoveryFile::countChanges(now.stations, now.groups, saved.stations, saved.groups);
    QCOMPARE(c.stations, changedStations);
    QCOMPARE(c.groups, changedGroups);
}

void TestRecovery::killedAfterAChangeRestoresExactly()
{
    writeProject(Kit::site(50));
    auto child = startChild(QStringLiteral("after-change"), folder(), projectPath());
    QVERIFY(child->waitForStarted());
    const QString line = waitForLine(*child, QRegularExpression("^written "));
    QVERIFY2(!line.isEmpty(), "the child wrote no recovery file");
    killHard(*child);
    // A child that had ended by itself would show a normal exit, and the test would then prove
    // nothing about a crash.
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);

    // The same changes made here, for the bytes a save of them gives.
    AppCore expected;
    // This core never starts recovery, so its edits leave nothing in the folder that the next
    // start could find.
    expected.loadListOfStationAndGroupsQJson(projectPath());
    const QString id = expected.listOfStations.first().id;
    expected.updateStationName(id, QStringLiteral("Renamed before the crash"));
    expected.updateKeySubscriberPriorityOfKey(id, expected.listOfStations.first().keys.first().uid,
                                              QStringLiteral("7"));
    const QByteArray bytes = documentOf(expected);
    // Guards the comparison at the end: if the edits changed no bytes, a restore that did nothing
    // would pass as well.
    QVERIFY(bytes != readFile(projectPath()));

    Run later(folder());
    QCOMPARE(later.recovery().offerCount(), 1);
    QCOMPARE(later.recovery().offer(0).changedStations, qint64(1));
    QVERIFY(later.recovery().restoreOffer());
    later.core.saveListOfStationAndGroupsQJson();
    QCOMPARE(readFile(projectPath()), bytes);
}

void TestRecovery::killedDuringAWriteLeavesAWholeFile()
{
    // About 12 MB a write: long enough to be killed in the middle of one.
    writeProject(Kit::site(2000));
    // Reported at the end and not checked, since where a kill lands is chance. What is checked
    // holds for each kill, in the middle of a write or between two.
    int tornCandidates = 0;
    for (int round = 0; round < 6; ++round) {
        auto child = startChild(QStringLiteral("write-loop"), folder(), projectPath());
        QVERIFY(child->waitForStarted());
        const QRegularExpression wrote("^wrote (\\d+)$");
        QString line = waitForLine(*child, wrote);
        QVERIFY2(!line.isEmpty(), "the child wrote nothing");
        // Somewhere in a later write.
        QTest::qWait(int(QRandomGenerator::global()->bounded(40, 400)));
        // Lines are read both before and after the kill and the last one wins. With lines left
        // unread, the number would lag several versions behind the file and the check that allows
        // one version more would fail.
        while (child->canReadLine()) {
            const QString next = QString::fromUtf8(child->readLine()).trimmed();
            if (wrote.match(next).hasMatch())
                line = next;
        }
        killHard(*child);
        while (child->canReadLine()) {
            const QString next = QString::fromUtf8(child->readLine()).trimmed();
            if (wrote.match(next).hasMatch())
                line = next;
        }
        const int done = wrote.match(line).captured(1).toInt();
        QVERIFY(done >= 1);

        const QStringList files = recoveryFiles(folder());
        QCOMPARE(files.size(), 1);
        if (QDir(folder()).entryList(QDir::Files).size() > 2) // a temporary file beside the file and the lock
            ++tornCandidates;
        RecoveryFile::Record record;
        const QByteArray document = recoveredDocument(QDir(folder()).filePath(files.first()), &record);
        const ParsedProject parsed = parseProjectDocument(document);
        QVERIFY2(parsed.ok, document.left(80).constData());
        QCOMPARE(parsed.document.stations.size(), 2000);
        // The last one said written, or the one after it, whose rename came
        // before the line.
        const QString name = parsed.document.stations.first().name;
        QVERIFY2(name == QStringLiteral("version %1").arg(done) || name == QStringLiteral("version %1").arg(done + 1),
                 qPrintable(QStringLiteral("%1 after %2").arg(name).arg(done)));

        // The next start offers it and clears what the killed write left.
        Run later(folder());
        QCOMPARE(later.recovery().offerCount(), 1);
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 2); // the offer and the new run's lock
        // Each round needs a folder without recovery files, because the next one expects to find
        // exactly one. The project file needs no such care, as the child never saves to it.
        later.recovery().discardOffer();
    }
    qDebug("%d of 6 kills came in the middle of writing the file", tornCandidates);
}

int main(int argc, char *argv[])
{
    // Decided before any application object exists, since childMain() makes its own and a process
    // may have just one at a time.
    if (qEnvironmentVariableIsSet(childMode))
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestRecovery tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_recovery.moc"
