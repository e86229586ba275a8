// The long operations as jobs: the application's clock (real timers: a
// pause is never shorter than asked for, input and timers run meanwhile,
// Stop ends a read at once, network jobs run off the GUI thread), and, on
// the tests' clock, the queue (one job at a time, the rest waiting in order,
// removable), Stop between frames, at the last frame and after a station,
// continuing a stopped round, edits during a job, the serial answer's
// deadline, a card that goes down or loses its address, another program's
// lock, and the settle phase after a station. Datagrams stay inside a
// network namespace this test creates; the serial line is a pseudo-terminal.
#include "app/RuTranslator.h"
#include "Builders.h"
#include "core/AppCore.h"
#include "delivery/EthernetJobs.h"
#include "delivery/NetworkSending.h"
#include "delivery/SerialFraming.h"
#include "delivery/StationConfig.h"
#include "FakeWaits.h"
#include "jobs/JobClock.h"
#include "jobs/SendingLocks.h"
#include "LogCapture.h"
#include "NetNamespace.h"
#include "Pty.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Counts the input it is given.
class InputWindow : public QWindow
{
public:
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// What a job of the test's own saw: when each step ran (ns from the first),
// how its wait ended and on which thread.
struct Trace
{
    QVector<qint64> steps;
    QVector<JobWake> wakes;
    QVector<QThread *> threads;
};

// Pauses of `ms`, or first a read of a device when one is given.
class PacedJob : public Job
{
public:
    PacedJob(Trace &trace, int pauses, int ms, bool offGui, QIODevice *readFrom = nullptr, int readMs = 0)
        : Job(QStringLiteral("test"), {})
        , m_trace(trace)
        , m_pauses(pauses)
        , m_ms(ms)
        , m_offGui(offGui)
        , m_readFrom(readFrom)
        , m_readMs(readMs)
    {
    }

    bool runsOffGuiThread() const override { return m_offGui; }
    JobStep step(JobWake how) override
    {
        if (m_trace.steps.isEmpty())
            m_clock.start();
        m_trace.steps.append(m_clock.nsecsElapsed());
        m_trace.wakes.append(how);
        m_trace.threads.append(QThread::currentThread());
        const int n = m_trace.steps.size();
        if (m_readFrom && n == 1)
            return JobStep::whenReadable(m_readFrom, m_readMs);
        if (n > m_pauses + (m_readFrom ? 1 : 0))
            return JobStep::done();
        return JobStep::pause(m_ms);
    }

private:
    Trace &m_trace;
    int m_pauses;
    int m_ms;
    bool m_offGui;
    QIODevice *m_readFrom;
    int m_readMs;
    QElapsedTimer m_clock;
};

// Runs a job of the test's own on the application's clock until it ends.
bool runOnTimers(AppCore &core, std::unique_ptr<Job> job, int timeoutMs = 5000)
{
    bool ended = false;
    const int id = core.jobs()->add(std::move(job));
    QMetaObject::Connection c = QObject::connect(core.jobs(), &JobQueue::jobFinished,
                                                 [&](int finished) { ended = ended || finished == id; });
    QElapsedTimer t;
    t.start();
    while (!ended && t.elapsed() < timeoutMs)
        QTest::qWait(5);
    QObject::disconnect(c);
    return ended;
}

// The site of the golden recordings, written through sta0 to a station on
// sta1 whose socket is read at every wait, so that nothing is dropped.
struct Site
{
    AppCore core;
    FakeWaits *waits = installFakeWaits(core);
    StationSocket station{QStringLiteral("sta1")};
    QList<QByteArray> wire;

    Site()
    {
        const ProjectDocument site = Kit::smallSite();
        core.listOfStations = site.stations;
        core.listOfGroups = site.groups;
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        core.firmwareData = QByteArray(1024, 'x');
        core.firmwareVersion = QStringLiteral("01");
    }
    bool isReady() const { return station.isReady(); }
    void take()
    {
        while (station.socket.hasPendingDatagrams())
            wire.append(station.socket.receiveDatagram().data());
    }
    QList<QByteArray> all()
    {
        for (const QNetworkDatagram &d : station.drain(100))
            wire.append(d.data());
        return wire;
    }
};

// What a write of these stations puts on the wire, untouched.
QList<QByteArray> plainWrite(const QStringList &ids)
{
    Site site;
    site.waits->onPause = [&](int) { site.take(); };
    writeConfigurations(*site.core.jobs(), ids);
    return site.all();
}

// A core ready for every operation: a project, an open serial line, a
// card, an image to upload; waits recorded, not spent.
struct Ready
{
    Pty pty;
    AppCore core; // after pty: the port closes before the master goes
    FakeWaits *waits = installFakeWaits(core);

    Ready()
    {
        waits->deviceGraceMs = 0;
        core.listOfStations = {Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"))};
        core.saveCurrentNetworkCard(QStringLiteral("lo"));
        core.firmwareData = QByteArray(1024, 'x');
        core.receiveFromQmlOpenPort(pty.slavePath(), 115200);
    }
    bool isReady() const { return pty.isValid() && core.serialPort.isOpen(); }
};

using Start = std::function<void(AppCore &)>;

// Every operation that waits, as a window starts it.
const QList<QPair<QString, Start>> &operations()
{
    static const QList<QPair<QString, Start>> all{
        {"rs232", [](AppCore &c) { c.sendConfigJsonToStation(QStringLiteral("CID 100")); }},
        {"ethernet", [](AppCore &c) { c.writeConfigMcuByJson(QStringLiteral("CID 100")); }},
        {"reboot", [](AppCore &c) { c.rebootMcuByJson(QStringLiteral("CID 100")); }},
        {"delete", [](AppCore &c) { c.deleteConfigMcuByJson(QStringLiteral("CID 100")); }},
        {"firmware", [](AppCore &c) { c.startLoadFirmware(QString(), true); }},
    };
    return all;
}

// Data at fixed virtual times: `bytes` bytes every `everyMs`, the first
// after `firstMs`, for ever.
class StreamDevice : public QIODevice
{
public:
    StreamDevice(int firstMs, int everyMs, int bytes)
        : m_next(firstMs)
        , m_every(everyMs)
        , m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }
    // Whether data comes within `ms` of `now`, and after how long.
    int serve(qint64 now, int ms)
    {
        if (m_next - now > ms)
            return -1;
        m_pending += QByteArray(m_bytes, 'x');
        const int after = int(m_next - now);
        m_next += m_every;
        return after;
    }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_pending.size());
        memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_next;
    int m_every;
    int m_bytes;
    QByteArray m_pending;
};

QStringList readyReads(const QVector<RecordedWait> &waits)
{
    QStringList out;
    for (const RecordedWait &w : waits)
        if (w.kind == RecordedWait::ReadyRead)
            out << QString::number(w.ms);
    return out;
}

// Waits (really) until the card is usable again after `ip link set up`.
bool cardUsable(const QString &name, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (lookUpCard(name).state != CardState::Usable) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// The lock of another program, taken or free as the test says.
class FakeLock final : public SendingLock
{
public:
    FakeLock(const QString &name, const bool &taken)
        : SendingLock(name)
        , m_taken(taken)
    {
    }
    Attempt tryLock() override { return m_taken ? Attempt::Busy : Attempt::Held; }
    QString holder() const override { return QStringLiteral("4242 (configurator-cli)"); }

private:
    const bool &m_taken;
};

void useFakeLocks(AppCore &core, const bool &taken)
{
    core.jobs()->setLockMaker([&taken](SendingLocks::Kind, const QString &name) {
        return std::make_unique<FakeLock>(name, taken);
    });
}

} // namespace

class TestLongOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // the application's clock
    void pausesAreNeverShortAndTheWindowTakesInput();
    void networkJobsRunOffTheGuiThread();
    void readsEndWithDataTimeOrStop();

    // the queue
    void busyBracketsEachOperation_data();
    void busyBracketsEachOperation();
    void jobsStartedMeanwhileWaitInOrder_data();
    void jobsStartedMeanwhileWaitInOrder();
    void aQueuedJobCanBeTakenOut();
    void aQueueRunsJobsOnTheContextItIsGiven();
    void aJobsReportsAndResultComeWithItsSignals();
    void theChangedNoteLooksAtTheProjectAfterAChangeOnly();

    // stopping
    void stopBetweenFrames_data();
    void stopBetweenFrames();
    void stopDuringTheLastFrameLetsItEnd();
    void stopAfterThisStationLetsItFinish();
    void aStoppedRoundGoesOnFromTheNextStation();

    // what a job sends
    void editsDuringAJobDoNotChangeWhatItSends();
    void serialAnswerHasADeadline_data();
    void serialAnswerHasADeadline();
    void serialTrickleEndsAtTheDeadline();
    void stopEndsTheSerialAnswerReadAtOnce();
    void aStopAfterTheAnswerSaysWhatItWas_data();
    void aStopAfterTheAnswerSaysWhatItWas();
    void serialStopClearsTheLineButNeverCutsAFrame_data();
    void serialStopClearsTheLineButNeverCutsAFrame();
    void aCardThatGoesAwayPausesTheJob_data();
    void aCardThatGoesAwayPausesTheJob();
    void aPausedJobCanBeStopped();
    void aJobStoppedWhileItWaitsNeverSends_data();
    void aJobStoppedWhileItWaitsNeverSends();
    void stopAndCloseSendsNothingMore();
    void aJobStoppedBeforeItsFirstStepSendsNothing_data();
    void aJobStoppedBeforeItsFirstStepSendsNothing();
    void anotherProgramsLockIsWaitedFor();
    void settleWaitsForTheStationOrItsTime();
    void anAcknowledgementWithTheLastFrameCounts();
    void outcomesCountAndGroupNumbers();

private:
    std::unique_ptr<RuTranslator> m_language; // the English plural forms
};

void TestLongOperations::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_language = std::make_unique<RuTranslator>(QCoreApplication::instance());
}

// --- the application's clock -----------------------------------------------------------

void TestLongOperations::pausesAreNeverShortAndTheWindowTakesInput()
{
    InputWindow window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    AppCore core;
    Trace trace;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QTimer::singleShot(40, [&] {
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::keyClick(&window, Qt::Key_Space);
    });
    QVERIFY(runOnTimers(core, std::make_unique<PacedJob>(trace, 4, 30, false)));
    QCOMPARE(trace.steps.size(), 5);
    for (int i = 1; i < trace.steps.size(); ++i)
        QVERIFY2(trace.steps[i] - trace.steps[i - 1] >= 30 * 1000000LL,
                 qPrintable(QString::number(trace.steps[i] - trace.steps[i - 1])));
    QVERIFY2(trace.steps.last() < 1000 * 1000000LL, "the pauses took far longer than asked");
    // No input is dropped or held back: it reached the window during the job.
    QCOMPARE(window.presses, 1);
    QCOMPARE(window.keys, 1);
    QVERIFY(ticks >= 10);
}

void TestLongOperations::networkJobsRunOffTheGuiThread()
{
    AppCore core;
    Trace trace;
    QStringList busy;
    connect(core.jobs(), &JobQueue::busyChanged, [&](bool b) { busy << (b ? "true" : "false"); });
    QVERIFY(runOnTimers(core, std::make_unique<PacedJob>(trace, 3, 10, true)));
    QCOMPARE(trace.threads.size(), 4);
    for (QThread *t : qAsConst(trace.threads))
        QVERIFY(t != QThread::currentThread());
    for (int i = 1; i < trace.steps.size(); ++i)
        QVERIFY(trace.steps[i] - trace.steps[i - 1] >= 10 * 1000000LL);
    QCOMPARE(busy, (QStringList{"true", "false"}));
}

void TestLongOperations::readsEndWithDataTimeOrStop()
{
    AppCore core;
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadWrite));

    // Data written during the read ends it with the device.
    Trace a;
    QTimer::singleShot(20, [&] { buffer.write("ok"); });
    QElapsedTimer t;
    t.start();
    QVERIFY(runOnTimers(core, std::make_unique<PacedJob>(a, 0, 0, false, &buffer, 5000)));
    QVERIFY(t.elapsed() < 4000);
    QCOMPARE(a.wakes.value(1), JobWake::Device);

    // Nothing comes: the read takes its time.
    QBuffer silent;
    QVERIFY(silent.open(QIODevice::ReadOnly));
    Trace b;
    t.restart();
    QVERIFY(runOnTimers(core, std::make_unique<PacedJob>(b, 0, 0, false, &silent, 40)));
    QVERIFY(t.elapsed() >= 40);
    QCOMPARE(b.wakes.value(1), JobWake::Time);

    // Stop ends a long read at once.
    Trace c;
    QTimer::singleShot(30, core.jobs(), &JobQueue::stopNow);
    t.restart();
    QVERIFY(runOnTimers(core, std::make_unique<PacedJob>(c, 0, 0, false, &silent, 10000)));
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(c.wakes.value(1), JobWake::Stop);
}

// --- the queue ---------------------------------------------------------------------------------

void TestLongOperations::busyBracketsEachOperation_data()
{
    QTest::addColumn<int>("operation");
    for (int i = 0; i < operations().size(); ++i)
        QTest::newRow(qPrintable(operations().at(i).first)) << i;
}

// busy is true from the start of the operation to its end, and only then.
void TestLongOperations::busyBracketsEachOperation()
{
    QFETCH(int, operation);
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    FakeWaits *waits = ready.waits;

    QList<bool> busyDuringWaits;
    waits->onPause = [&](int) { busyDuringWaits << core.jobs()->property("busy").toBool(); };
    waits->onBytesWritten = [&] { busyDuringWaits << core.jobs()->isBusy(); };
    SignalLog log(&core, {QStringLiteral("busyChanged")});

    QVERIFY(!core.jobs()->isBusy());
    operations().at(operation).second(core);
    QVERIFY(!core.jobs()->isBusy());
    QCOMPARE(log.entries, (QStringList{"busyChanged(true)", "busyChanged(false)"}));
    QVERIFY(!busyDuringWaits.isEmpty());
    QVERIFY(!busyDuringWaits.contains(false));
}

// No facade: a queue of its own, a project and no card in the context, and
// an observer. The job builds from the context's project alone and tells
// the observer (after the queue's own signals) what the window would show.
void TestLongOperations::aQueueRunsJobsOnTheContextItIsGiven()
{
    struct Observer final : JobObserver
    {
        QStringList told;
        void operationStarted(const QString &op, int total) override
        {
            told << QStringLiteral("started %1 %2").arg(op).arg(total);
        }
        void operationFinished(const QString &op, bool ok) override
        {
            told << QStringLiteral("finished %1 %2").arg(op).arg(ok);
        }
        void networkCardNeeded() override { told << QStringLiteral("card"); }
        void sentToStation(AckKind, const QString &id, int number, bool) override
        {
            told << QStringLiteral("sent %1 (%2)").arg(id).arg(number);
        }
    } observer;
    JobQueue jobs;
    installFakeWaits(jobs);
    jobs.addObserver(&observer);
    Station station = Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"));
    for (int k = 1; k <= 30; ++k)
        station.keys.append(Kit::key(QString::number(k), QStringLiteral("1"), QStringLiteral("CID 101")));
    const QVector<Station> project = {station};
    jobs.setContextSource([&] {
        JobContext context;
        context.project = {project, {}};
        context.group = QHostAddress(QLatin1String(Protocol::multicastGroup));
        context.port = Protocol::udpPort;
        return context; // no card chosen: nothing can leave the machine
    });
    QStringList queueSaid;
    connect(&jobs, &JobQueue::operationStarted, [&](const QString &op, int) {
        queueSaid << op;
        observer.told << "queue";
    });

    QTest::ignoreMessage(QtCriticalMsg, "Something went wrong, own ID fail");
    writeConfigurations(jobs, {QStringLiteral("CID101"), QStringLiteral("CID 100")});
    const JobResult result = jobs.lastResult();
    QCOMPARE(int(result.end), int(JobResult::Failed));
    QCOMPARE(result.reason, QStringLiteral("noCard"));
    QCOMPARE(int(result.stations[0].kind), int(StationOutcome::NotBuilt)); // an identifier without its number
    QCOMPARE(int(result.stations[1].kind), int(StationOutcome::NoCard));
    QCOMPARE(queueSaid, QStringList{QStringLiteral("ethernet")});
    // Its frames are those of the context's project.
    const int frames = makeConfigFrames(serializeStationConfig(*buildStationConfig("CID 100", project, {})), "CID 100",
                                        Protocol::networkPieceBytes)
                           .size();
    QVERIFY(frames > 1);
    QCOMPARE(observer.told,
             (QStringList{"queue", QStringLiteral("started ethernet %1").arg(frames), "card", "finished ethernet 0"}));
}

// Who follows a job hears where it stands and how it ended with the
// queue's signals, which carry what the job told: every report in its
// order, then the result just before jobFinished; a job queued behind it
// tells its own under its own id.
void TestLongOperations::aJobsReportsAndResultComeWithItsSignals()
{
    struct Counting final : Job
    {
        explicit Counting(QStringList ids)
            : Job(QStringLiteral("reboot"), std::move(ids))
        {
        }
        JobStep step(JobWake) override
        {
            if (m_next == stations().size()) {
                m_result.stations.last().kind = StationOutcome::Sent;
                return finish(JobResult::Completed);
            }
            m_result.stations[m_next].kind = StationOutcome::Sent;
            m_progress.state = JobProgress::State::Sending;
            m_progress.station = ++m_next;
            m_progress.stationId = stations().at(m_next - 1);
            publish();
            return JobStep::pause(100);
        }
        int m_next = 0;
    };
    JobQueue jobs;
    installFakeWaits(jobs);
    QStringList heard;
    connect(&jobs, &JobQueue::jobProgressed, this, [&](int id, const JobProgress &p) {
        heard << QStringLiteral("%1: station %2 %3").arg(id).arg(p.station).arg(p.stationId);
    });
    connect(&jobs, &JobQueue::jobEnded, this, [&](int id, const QString &operation, const JobResult &r) {
        QStringList kinds;
        for (const StationOutcome &o : r.stations)
            kinds << QStringLiteral("%1=%2").arg(o.station).arg(int(o.kind));
        heard << QStringLiteral("%1: ended %2 %3 %4").arg(id).arg(operation).arg(int(r.end)).arg(kinds.join(' '));
    });
    connect(&jobs, &JobQueue::jobFinished, this,
            [&](int id, QString, int end) { heard << QStringLiteral("%1: finished %2").arg(id).arg(end); });
    const int first = jobs.add(std::make_unique<Counting>(QStringList{"CID 100", "CID 101"}));
    const int second = jobs.add(std::make_unique<Counting>(QStringList{"CID 7"}));
    QTRY_VERIFY(!jobs.isBusy());
    const QString sent = QString::number(int(StationOutcome::Sent));
    QCOMPARE(heard, (QStringList{QStringLiteral("%1: station 1 CID 100").arg(first),
                                 QStringLiteral("%1: station 2 CID 101").arg(first),
                                 QStringLiteral("%1: station 2 CID 101").arg(first), // its end
                                 QStringLiteral("%1: ended reboot 0 CID 100=%2 CID 101=%2").arg(first).arg(sent),
                                 QStringLiteral("%1: finished 0").arg(first),
                                 QStringLiteral("%1: station 1 CID 7").arg(second),
                                 QStringLiteral("%1: station 1 CID 7").arg(second),
                                 QStringLiteral("%1: ended reboot 0 CID 7=%2").arg(second).arg(sent),
                                 QStringLiteral("%1: finished 0").arg(second)}));
}

// An owner that tells the project's changes spares the queue its look at
// the project while nothing changed; a change told makes the note say so.
void TestLongOperations::theChangedNoteLooksAtTheProjectAfterAChangeOnly()
{
    struct Pausing final : Job
    {
        Pausing()
            : Job(QStringLiteral("ethernet"), {QStringLiteral("CID 100")})
        {
        }
        JobStep step(JobWake) override
        {
            if (++m_steps > 3)
                return finish(JobResult::Completed);
            return JobStep::pause(100);
        }
        int m_steps = 0;
    };
    JobQueue jobs;
    FakeWaits *waits = installFakeWaits(jobs);
    jobs.setProjectEditsTold(true);
    QVector<Station> stations{Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"))};
    int looks = 0;
    jobs.setContextSource([&] {
        ++looks;
        JobContext context;
        context.project = {stations, {}};
        return context;
    });
    QStringList notes;
    waits->onPause = [&](int n) {
        if (n == 2) {
            stations[0].name = QStringLiteral("Renamed");
            jobs.projectEdited();
        }
        const bool changed = !jobs.projectNote().isEmpty();
        notes << QStringLiteral("%1 %2").arg(looks).arg(changed ? "changed" : "-");
    };
    jobs.add(std::make_unique<Pausing>());
    QTRY_VERIFY(!jobs.isBusy());
    QCOMPARE(notes, (QStringList{"1 -", "2 changed", "2 changed"}));
}

void TestLongOperations::jobsStartedMeanwhileWaitInOrder_data()
{
    busyBracketsEachOperation_data();
}

// During a wait of each operation every operation is asked for, the running
// one included: none of them sends or waits then; they run afterwards, in
// the order asked, and busy stays true from the first start to the last end.
void TestLongOperations::jobsStartedMeanwhileWaitInOrder()
{
    QFETCH(int, operation);
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    FakeWaits *waits = ready.waits;

    bool asked = false;
    int waitsBefore = -1;
    int waitsAfter = -1;
    QStringList signalsMeanwhile;
    int queued = 0;
    auto askForEveryOperation = [&] {
        if (asked)
            return;
        asked = true;
        waitsBefore = waits->waits.size();
        SignalLog log(&core);
        for (const auto &op : operations())
            op.second(core);
        signalsMeanwhile = log.entries;
        waitsAfter = waits->waits.size();
        queued = core.jobs()->queuedCount();
    };
    waits->onPause = [&](int) { askForEveryOperation(); };
    waits->onBytesWritten = askForEveryOperation;

    QStringList started;
    QStringList finished;
    connect(core.jobs(), &JobQueue::jobStarted, [&](int, const QString &op) { started << op; });
    connect(core.jobs(), &JobQueue::jobFinished, [&](int, const QString &op) { finished << op; });
    SignalLog busy(&core, {QStringLiteral("busyChanged")});
    operations().at(operation).second(core);

    QVERIFY(asked);
    QCOMPARE(waitsAfter, waitsBefore);
    QCOMPARE(signalsMeanwhile, QStringList());
    QCOMPARE(queued, operations().size());
    QStringList expected{operations().at(operation).first};
    for (const auto &op : operations())
        expected << op.first;
    QCOMPARE(started, expected);
    QCOMPARE(finished, expected);
    QCOMPARE(busy.entries, (QStringList{"busyChanged(true)", "busyChanged(false)"}));
    QCOMPARE(core.jobs()->queuedCount(), 0);
    QVERIFY(!core.jobs()->isBusy());
}

void TestLongOperations::aQueuedJobCanBeTakenOut()
{
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    QStringList titles;
    site.waits->onPause = [&](int n) {
        if (n != 1)
            return;
        core.rebootMcuByJson(QStringLiteral("CID 101"));
        writeConfigurations(*core.jobs(), {QStringLiteral("CID 101"), QStringLiteral("CID 102")});
        core.deleteConfigMcuByJson(QStringLiteral("CID 102"));
        QAbstractItemModel *queue = core.jobs()->queueModel();
        for (int row = 0; row < queue->rowCount(); ++row)
            titles << queue->data(queue->index(row, 0), Qt::UserRole).toString();
        core.jobs()->remove(1); // the write of two stations
    };
    QStringList started;
    connect(core.jobs(), &JobQueue::jobStarted, [&](int, const QString &op) { started << op; });
    core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    QCOMPARE(titles, (QStringList{"Rebooting CID 101", "Writing the configuration of 2 stations",
                                  "Deleting the configuration of CID 102"}));
    QCOMPARE(started, (QStringList{"ethernet", "reboot", "delete"}));
    const QList<QByteArray> wire = site.all();
    QCOMPARE(wire.size(), 6 * 2 + 2);
    QCOMPARE(wire.at(12), QByteArray("{ \"rebootId\" : 101 }"));
    QCOMPARE(wire.at(13), QByteArray("{ \"deleteConfigId\" : 102 }"));
}

// --- stopping -----------------------------------------------------------------------------------

void TestLongOperations::stopBetweenFrames_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("stopAtWait"); // the wait (pause or bytes written) during which Stop is pressed
    QTest::addColumn<int>("sentAfter");  // frames or chunks that go out
    QTest::addColumn<QString>("outcome");
    // A frame over UDP is two copies, each with its pause: Stop in either
    // pause ends the job after that frame.
    QTest::newRow("ethernet, first copy of frame 2") << "ethernet" << 3 << 2 << "Stopped after frame 2 of 6.";
    QTest::newRow("ethernet, second copy of frame 2") << "ethernet" << 4 << 2 << "Stopped after frame 2 of 6.";
    QTest::newRow("ethernet, frame 1") << "ethernet" << 1 << 1 << "Stopped after frame 1 of 6.";
    // The first chunk has 120 ms and 1000 ms after it: both are kept.
    QTest::newRow("firmware, chunk 1") << "firmware" << 1 << 1 << "Stopped after chunk 1 of 2.";
    // Two waits for written bytes per serial frame.
    QTest::newRow("rs232, frame 3") << "rs232" << 5 << 3 << "Stopped after frame 3 of 12.";
}

void TestLongOperations::stopBetweenFrames()
{
    QFETCH(QString, operation);
    QFETCH(int, stopAtWait);
    QFETCH(int, sentAfter);
    QFETCH(QString, outcome);
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    Pty pty;
    QVERIFY(pty.isValid());
    core.receiveFromQmlOpenPort(pty.slavePath(), 115200);
    site.waits->deviceGraceMs = 0;
    int waitsSeen = 0;
    auto maybeStop = [&] {
        site.take();
        // A real look at the line only where a frame is on its way.
        site.waits->deviceGraceMs = core.serialPort.bytesToWrite() > 0 ? 1000 : 0;
        if (++waitsSeen == stopAtWait)
            core.jobs()->stopNow();
    };
    site.waits->onPause = [&](int) { maybeStop(); };
    site.waits->onBytesWritten = maybeStop;
    const QByteArray image = core.firmwareData;
    SignalLog log(&core, {"operationStarted", "operationProgress", "operationFinished", "createWindowStatus"});
    QString said;
    connect(core.jobs(), &JobQueue::jobFinished, [&](int, const QString &, int, const QString &text) { said = text; });

    if (operation == QLatin1String("ethernet"))
        core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    else if (operation == QLatin1String("firmware"))
        core.startLoadFirmware(QString(), true);
    else
        core.sendConfigJsonToStation(QStringLiteral("CID 100"));

    QCOMPARE(said, outcome);
    QCOMPARE(log.count("operationProgress"), sentAfter);
    QCOMPARE(log.entries.last(), QStringLiteral("operationFinished(%1, false)").arg(operation));
    QCOMPARE(log.count("createWindowStatus"), 0);
    if (operation == QLatin1String("ethernet")) {
        QCOMPARE(site.all().size(), 2 * sentAfter);
        QCOMPARE(site.waits->pauses(), QVector<int>(2 * sentAfter, 20));
    } else if (operation == QLatin1String("firmware")) {
        QCOMPARE(site.all().size(), sentAfter);
        QCOMPARE(site.waits->pauses(), (QVector<int>{120, 1000}));
        QCOMPARE(core.firmwareData, image); // kept for another try
    } else {
        QCOMPARE(pty.readAvailable(1 << 20, 200).size(), 256 * sentAfter);
        QVERIFY(readyReads(site.waits->waits).isEmpty()); // no answer awaited
        QVERIFY(core.serialPort.isOpen());
        QCOMPARE(core.serialPort.bytesToWrite(), 0);
    }
    QVERIFY(!core.jobs()->canContinue()); // one station: nothing to go on with
}

void TestLongOperations::stopDuringTheLastFrameLetsItEnd()
{
    Site site;
    QVERIFY(site.isReady());
    site.waits->onPause = [&](int n) {
        site.take();
        if (n == 11) // the first copy of frame 6 of 6
            site.core.jobs()->stopNow();
    };
    SignalLog log(&site.core, {"operationFinished"});
    site.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({QStringLiteral("CID 100")}));
    QCOMPARE(log.entries, QStringList{"operationFinished(ethernet, true)"});
    QCOMPARE(site.core.jobs()->lastOutcome(), QStringLiteral("The configuration was sent to 1 station."));
}

void TestLongOperations::stopAfterThisStationLetsItFinish()
{
    Site site;
    QVERIFY(site.isReady());
    site.waits->onPause = [&](int n) {
        site.take();
        if (n == 14) // station 2, frame 1
            site.core.jobs()->stopAfterStation();
    };
    SignalLog log(&site.core, {"operationStarted", "operationFinished"});
    writeConfigurations(*site.core.jobs(), {"CID 100", "CID 101", "CID 102"});
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({"CID 100", "CID 101"}));
    QCOMPARE(log.entries, (QStringList{"operationStarted(ethernet, 6)", "operationFinished(ethernet, true)",
                                       "operationStarted(ethernet, 6)", "operationFinished(ethernet, true)"}));
    QCOMPARE(site.core.jobs()->lastOutcome(), QStringLiteral("Stopped after station 2 of 3."));
    QVERIFY(site.core.jobs()->canContinue());
    QCOMPARE(site.core.jobs()->lastResult().remaining(), QStringList{"CID 102"});
}

void TestLongOperations::aStoppedRoundGoesOnFromTheNextStation()
{
    Site site;
    QVERIFY(site.isReady());
    site.waits->onPause = [&](int n) {
        site.take();
        if (n == 16) // station 2, frame 2 of 6
            site.core.jobs()->stopNow();
    };
    writeConfigurations(*site.core.jobs(), {"CID 100", "CID 101", "CID 102"});
    QCOMPARE(site.core.jobs()->lastOutcome(), QStringLiteral("Stopped at station 2 of 3, frame 2 of 6."));
    QCOMPARE(site.core.jobs()->lastResult().remaining(), (QStringList{"CID 101", "CID 102"}));
    QCOMPARE(site.core.jobs()->continueText(), QStringLiteral("Continue from CID 101 (2 stations left)"));
    const QList<QByteArray> firstRun = site.all();
    QCOMPARE(firstRun.size(), 12 + 4);

    // Station 2 is written again from its first frame: the station never
    // took the half it was sent as a whole one.
    site.waits->onPause = [&](int) { site.take(); };
    site.wire.clear();
    QVERIFY(site.core.jobs()->continueLast() > 0);
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({"CID 101", "CID 102"}));
    QVERIFY(!site.core.jobs()->canContinue());
    QCOMPARE(site.core.jobs()->lastOutcome(), QStringLiteral("The configuration was sent to 2 stations."));
}

// --- what a job sends -------------------------------------------------------------------------

// The job sends the project as it was when it started: renaming, readdressing
// and deleting stations, loading another project and New project, all made
// during the job's pauses, go into the next job. The queue says so.
void TestLongOperations::editsDuringAJobDoNotChangeWhatItSends()
{
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    QString note;
    site.waits->onPause = [&](int n) {
        site.take();
        switch (n) {
        case 2: core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Renamed")); break;
        case 5: core.updateStationIp(QStringLiteral("CID 101"), QStringLiteral("10.0.0.9")); break;
        case 9: core.deleteStation(QStringLiteral("CID 102")); break;
        case 13: note = core.jobs()->projectNote(); break;
        case 15: core.loadListOfStationAndGroupsQJson(QStringLiteral(DEMO_SITE)); break;
        case 30: core.resetCurrentStateForProject(); break;
        }
    };
    writeConfigurations(*core.jobs(), {"CID 100", "CID 101", "CID 102"});
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({"CID 100", "CID 101", "CID 102"}));
    QCOMPARE(note, QStringLiteral("The project was changed after this job started: the changes go into the next job."));
    QVERIFY(core.jobs()->projectNote().isEmpty()); // no job runs
    QVERIFY(core.listOfStations.isEmpty());       // the edits themselves are kept
}

void TestLongOperations::serialAnswerHasADeadline_data()
{
    QTest::addColumn<int>("firstMs");
    QTest::addColumn<int>("everyMs");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<int>("answerBytes");
    QTest::addColumn<qint64>("endsAt");
    // One byte every 9.9 s would keep a 10-second silence rule going for
    // ever: the read ends 30 s after the last frame.
    QTest::newRow("trickle") << 9900 << 9900 << 1 << QStringList{"10000", "10000", "10000", "300"} << 3 << qint64(30000);
    QTest::newRow("silence") << 20000 << 1 << 1 << QStringList{"10000"} << 0 << qint64(10000);
    QTest::newRow("answer, then silence") << 50 << 100000 << 40 << QStringList{"10000", "10000"} << 40 << qint64(10050);
    // A byte every 100 ms: the deadline, not the silence, ends it.
    QTest::newRow("endless stream, slow") << 100 << 100 << 1 << QStringList() << 300 << qint64(30000);
    // Fast enough to fill the limit first.
    QTest::newRow("endless stream, fast") << 1 << 1 << 1024 << QStringList() << 65 * 1024 << qint64(65);
}

void TestLongOperations::serialAnswerHasADeadline()
{
    QFETCH(int, firstMs);
    QFETCH(int, everyMs);
    QFETCH(int, bytes);
    QFETCH(QStringList, reads);
    QFETCH(int, answerBytes);
    QFETCH(qint64, endsAt);
    StreamDevice device(firstMs, everyMs, bytes);
    FakeWaits waits;
    waits.serveReadyRead = [&](QIODevice *, int ms) { return device.serve(waits.now, ms); };
    SerialAnswerReader reader(device, 0);
    LogCapture logs;
    waits.runSteps([&](JobWake how) { return reader.step(how, waits.now); });
    if (!reads.isEmpty())
        QCOMPARE(readyReads(waits.waits), reads);
    QCOMPARE(reader.answer().size(), answerBytes);
    QCOMPARE(waits.now, endsAt);
    QVERIFY(waits.now <= Protocol::serialAnswerDeadlineMs);
    for (const RecordedWait &w : waits.waits)
        QVERIFY(w.ms <= Protocol::serialAnswerWaitMs);
}

// The whole send against a device that trickles: the job ends, reports no
// confirmation, and its progress showed the real time left at each read.
void TestLongOperations::serialTrickleEndsAtTheDeadline()
{
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    QList<qint64> shownLeft;
    QList<bool> arriving;
    QStringList said;
    ready.waits->serveReadyRead = [&](QIODevice *device, int ms) {
        shownLeft << core.jobs()->timeLeftMs();
        arriving << core.jobs()->isAnswerArriving();
        said << core.jobs()->progressText();
        if (ms < 9900)
            return -1;
        ready.pty.write("x");
        device->waitForReadyRead(1000);
        return 9900;
    };
    SignalLog log(&core, {"operationFinished", "createWindowStatus"});
    QTest::ignoreMessage(QtDebugMsg,
                         "Answer still coming 30000 ms after the last frame, reading stopped in sendConfigJsonToStation");
    core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QCOMPARE(readyReads(ready.waits->waits), (QStringList{"10000", "10000", "10000", "300"}));
    QCOMPARE(log.entries, QStringList{"operationFinished(rs232, false)"});
    // Until the answer begins, the silence rule's wait; once it trickles,
    // the time to the deadline, which is what bounds the read then.
    QCOMPARE(shownLeft, (QList<qint64>{10000, 20100, 10200, 300}));
    QCOMPARE(arriving, (QList<bool>{false, true, true, true}));
    QVERIFY2(said.at(1).contains(QStringLiteral("the station answered; waiting for the line to fall silent")),
             qPrintable(said.at(1)));
    QVERIFY(!core.jobs()->isBusy());
}

void TestLongOperations::stopEndsTheSerialAnswerReadAtOnce()
{
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    qint64 before = -1;
    ready.waits->onReadyRead = [&] {
        before = ready.waits->now;
        core.jobs()->stopNow();
    };
    SignalLog log(&core, {"operationFinished", "sendToQmlPortOpenedPort"});
    core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QCOMPARE(readyReads(ready.waits->waits), QStringList{"10000"});
    QCOMPARE(ready.waits->now, before); // not a moment of the 10 s spent
    QCOMPARE(log.entries, QStringList{"operationFinished(rs232, false)"});
    QCOMPARE(core.jobs()->lastOutcome(), QStringLiteral("Stopped while waiting for the station's answer: none came."));
    QVERIFY(core.serialPort.isOpen());
}

void TestLongOperations::aStopAfterTheAnswerSaysWhatItWas_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("confirmed") << QByteArray("{ \"status\" : \"ok\", \"writeConfigId\" : 100 }")
                               << "Stopped after the station's answer came: it confirmed the configuration.";
    QTest::newRow("not confirmed") << QByteArray("{ \"status\" : \"bad size\", \"writeConfigId\" : 100 }")
                                   << "Stopped after the station's answer came: it did not confirm the configuration.";
}

// Stop pressed while the line is awaited to fall silent after the answer:
// the answer read is judged, and the end says that it came and what it said.
void TestLongOperations::aStopAfterTheAnswerSaysWhatItWas()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, outcome);
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    int reads = 0;
    ready.waits->onReadyRead = [&] {
        if (reads++ == 0) {
            ready.pty.write(answer);
            ready.waits->deviceGraceMs = 1000;
        } else {
            ready.waits->deviceGraceMs = 0;
            core.jobs()->stopNow();
        }
    };
    core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QTRY_VERIFY(!core.jobs()->isBusy());
    QCOMPARE(core.jobs()->lastOutcome(), outcome);
}

void TestLongOperations::serialStopClearsTheLineButNeverCutsAFrame_data()
{
    QTest::addColumn<bool>("onTheWire"); // the frames were all written out before the stop
    QTest::addColumn<bool>("inAnswer");  // stopped while the answer was read, else between frames
    QTest::newRow("between frames, last frame still queued") << false << false;
    QTest::newRow("between frames, all written") << true << false;
    QTest::newRow("during the answer, all written") << true << true;
}

// After a stop the station's unread bytes are gone and the port stays open;
// what was still to be written is the tail of a frame, which still reaches
// the station whole.
void TestLongOperations::serialStopClearsTheLineButNeverCutsAFrame()
{
    QFETCH(bool, onTheWire);
    QFETCH(bool, inAnswer);
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    ready.waits->deviceGraceMs = onTheWire ? 1000 : 0;
    const auto stop = [&] {
        QVERIFY(ready.pty.write("stale bytes of the station"));
        core.jobs()->stopNow();
    };
    int written = 0;
    ready.waits->onBytesWritten = [&] {
        if (!inAnswer && ++written == 1) // during frame 1 of 2
            stop();
    };
    ready.waits->onReadyRead = [&] {
        if (inAnswer)
            stop();
    };
    int total = 0;
    connect(core.jobs(), &JobQueue::operationStarted, [&](const QString &, int frames) { total = frames; });
    core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QVERIFY(!core.jobs()->isBusy());
    QVERIFY(core.serialPort.isOpen());
    QCOMPARE(core.jobs()->lastResult().end, JobResult::Stopped);
    QCOMPARE(total, 2);
    const int frames = inAnswer ? total : 1;
    if (!onTheWire)
        QVERIFY(QTest::qWaitFor([&] { return core.serialPort.bytesToWrite() == 0; }, 2000));
    QCOMPARE(ready.pty.readAvailable(256 * frames, 2000).size(), 256 * frames);
    QCOMPARE(ready.pty.readAvailable(1, 100).size(), 0);
    QCOMPARE(core.serialPort.bytesToWrite(), 0);
    QVERIFY(!core.serialPort.waitForReadyRead(50));
    QCOMPARE(core.serialPort.bytesAvailable(), 0);
}

void TestLongOperations::aCardThatGoesAwayPausesTheJob_data()
{
    QTest::addColumn<QStringList>("away");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<QString>("said");
    QTest::newRow("cable pulled") << QStringList{"link", "set", "sta0", "down"} << QStringList{"link", "set", "sta0", "up"}
                                  << "paused: the network card sta0 is down (is the cable in?); the job goes on when it is up";
    QTest::newRow("address lost") << QStringList{"addr", "flush", "dev", "sta0"}
                                  << QStringList{"addr", "add", "192.0.2.1/24", "dev", "sta0"}
                                  << "paused: the network card sta0 has no address; the job goes on when it has one";
}

// The card goes in the middle of a frame: the job waits, says so, and goes
// on by itself once the card is back; every copy reaches the station once.
void TestLongOperations::aCardThatGoesAwayPausesTheJob()
{
    QFETCH(QStringList, away);
    QFETCH(QStringList, back);
    QFETCH(QString, said);
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    site.waits->onPause = [&](int n) {
        site.take();
        if (n == 5)
            QVERIFY(NetNamespace::ip(away));
    };
    QStringList shown;
    QList<bool> paused;
    int polls = 0;
    site.waits->onEvent = [&](int) {
        shown << core.jobs()->progressText();
        paused << core.jobs()->isPaused();
        if (++polls == 3) {
            NetNamespace::ip(back);
            NetNamespace::ip({"route", "replace", "232.0.0.0/8", "dev", "sta0"});
            cardUsable(QStringLiteral("sta0"));
        }
        return -1;
    };
    writeConfigurations(*core.jobs(), {"CID 100", "CID 101"});
    QCOMPARE(polls, 3);
    QVERIFY2(shown.value(0).endsWith(said), qPrintable(shown.value(0)));
    QVERIFY2(shown.value(0).startsWith("CID 100, station 1 of 2, frame 2 of 6, "), qPrintable(shown.value(0)));
    QCOMPARE(paused, (QList<bool>{true, true, true}));
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({"CID 100", "CID 101"}));
    QCOMPARE(core.jobs()->lastOutcome(), QStringLiteral("The configuration was sent to 2 stations."));
    int events = 0;
    for (const RecordedWait &w : site.waits->waits)
        if (w.kind == RecordedWait::Event) {
            QCOMPARE(w.ms, NetworkJob::kCardPollMs);
            ++events;
        }
    QCOMPARE(events, 3);
}

void TestLongOperations::aPausedJobCanBeStopped()
{
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    site.waits->onPause = [&](int n) {
        site.take();
        if (n == 3)
            QVERIFY(NetNamespace::ip({"link", "set", "sta0", "down"}));
    };
    site.waits->onEvent = [&](int) {
        core.jobs()->stopNow();
        return -1;
    };
    SignalLog log(&core, {"operationProgress", "operationFinished"});
    writeConfigurations(*core.jobs(), {"CID 100", "CID 101"});
    QVERIFY(NetNamespace::ip({"link", "set", "sta0", "up"}));
    NetNamespace::ip({"route", "replace", "232.0.0.0/8", "dev", "sta0"});
    QVERIFY(cardUsable(QStringLiteral("sta0")));
    QCOMPARE(log.entries, (QStringList{"operationProgress(ethernet, 1, 6, 200)", "operationFinished(ethernet, false)"}));
    QCOMPARE(site.all().size(), 3); // frame 1, and frame 2's first copy
    QCOMPARE(core.jobs()->lastOutcome(), QStringLiteral("Stopped at station 1 of 2, frame 1 of 6."));
    QCOMPARE(core.jobs()->lastResult().remaining(), (QStringList{"CID 100", "CID 101"}));
}

// Stopped while it waits for its lock or its card, a job sends nothing
// more, even when what it waited for comes back before the stop's wake
// (on the application's clock the lock's poll or the card's may come first).
void TestLongOperations::aJobStoppedWhileItWaitsNeverSends_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("waitingFor");
    QTest::addColumn<bool>("afterStation");
    for (const auto &op : operations()) {
        QTest::addRow("%s, lock, stop now", qPrintable(op.first)) << op.first << "lock" << false;
        QTest::addRow("%s, lock, after this station", qPrintable(op.first)) << op.first << "lock" << true;
        if (op.first != QLatin1String("rs232"))
            QTest::addRow("%s, card, stop now", qPrintable(op.first)) << op.first << "card" << false;
    }
}

void TestLongOperations::aJobStoppedWhileItWaitsNeverSends()
{
    QFETCH(QString, operation);
    QFETCH(QString, waitingFor);
    QFETCH(bool, afterStation);
    Pty pty;
    QVERIFY(pty.isValid());
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    site.waits->deviceGraceMs = 0;
    core.receiveFromQmlOpenPort(pty.slavePath(), 115200);
    QVERIFY(core.serialPort.isOpen());
    bool taken = waitingFor == QLatin1String("lock");
    useFakeLocks(core, taken);
    if (waitingFor == QLatin1String("card"))
        QVERIFY(NetNamespace::ip({"link", "set", "sta0", "down"}));

    site.waits->wakesComeLate = true;
    int waits = 0;
    site.waits->onEvent = [&](int ms) {
        if (ms != NetworkJob::kCardPollMs || ++waits > 1)
            return -1;
        if (afterStation)
            core.jobs()->stopAfterStation();
        else
            core.jobs()->stopNow();
        // What it waited for is back at once.
        taken = false;
        if (waitingFor == QLatin1String("card")) {
            NetNamespace::ip({"link", "set", "sta0", "up"});
            NetNamespace::ip({"route", "replace", "232.0.0.0/8", "dev", "sta0"});
            cardUsable(QStringLiteral("sta0"));
        }
        return -1;
    };
    const Start start = std::find_if(operations().cbegin(), operations().cend(),
                                     [&](const QPair<QString, Start> &o) { return o.first == operation; })
                            ->second;
    start(core);
    if (waitingFor == QLatin1String("card")) {
        NetNamespace::ip({"link", "set", "sta0", "up"});
        NetNamespace::ip({"route", "replace", "232.0.0.0/8", "dev", "sta0"});
        QVERIFY(cardUsable(QStringLiteral("sta0")));
    }

    QVERIFY(!core.jobs()->isBusy());
    QCOMPARE(waits, 1);
    QCOMPARE(int(core.jobs()->lastResult().end), int(JobResult::Stopped));
    QCOMPARE(site.all(), QList<QByteArray>());
    QCOMPARE(core.serialPort.bytesToWrite(), 0);
    QTest::qWait(20); // what the port holds would go out now
    QCOMPARE(pty.readAvailable(1, 100), QByteArray());
    QVERIFY(site.waits->pauses().isEmpty());
}

// "Stop and close" while a write waits for the card's lock and another
// waits its turn: the close goes on with nothing more sent.
void TestLongOperations::stopAndCloseSendsNothingMore()
{
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    bool taken = true;
    useFakeLocks(core, taken);
    site.waits->wakesComeLate = true;
    int queued = -1;
    site.waits->onEvent = [&](int) {
        if (core.jobs()->queuedCount() == 0)
            writeConfigurations(*core.jobs(), {"CID 101", "CID 102"});
        queued = core.jobs()->queuedCount();
        // As the question's "Stop and close" does it.
        core.jobs()->removeAll();
        core.jobs()->stopNow();
        taken = false;
        return -1;
    };
    QSignalSpy started(core.jobs(), &JobQueue::jobStarted);
    writeConfigurations(*core.jobs(), {"CID 100", "CID 101", "CID 102"});
    QVERIFY(!core.jobs()->isBusy());
    QCOMPARE(queued, 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(int(core.jobs()->lastResult().end), int(JobResult::Stopped));
    QCOMPARE(core.jobs()->lastOutcome(), QStringLiteral("Stopped before anything was sent."));
    QCOMPARE(site.all(), QList<QByteArray>());
}

// On the application's clock a network job's first step runs on the jobs'
// thread a moment after it was started: a stop in between ends it there.
void TestLongOperations::aJobStoppedBeforeItsFirstStepSendsNothing_data()
{
    QTest::addColumn<QString>("operation");
    for (const auto &op : operations())
        if (op.first != QLatin1String("rs232"))
            QTest::newRow(qPrintable(op.first)) << op.first;
}

void TestLongOperations::aJobStoppedBeforeItsFirstStepSendsNothing()
{
    QFETCH(QString, operation);
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    core.jobs()->setClock(nullptr);
    QSignalSpy finished(core.jobs(), &JobQueue::jobFinished);
    const Start start = std::find_if(operations().cbegin(), operations().cend(),
                                     [&](const QPair<QString, Start> &o) { return o.first == operation; })
                            ->second;
    start(core);
    core.jobs()->stopNow();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(int(core.jobs()->lastResult().end), int(JobResult::Stopped));
    QCOMPARE(site.all(), QList<QByteArray>());
}

// The card's lock, held by another program: the job waits for it, says who
// holds it, and goes on when it is free. The locks of a card and of a
// serial device have names every program derives the same way.
void TestLongOperations::anotherProgramsLockIsWaitedFor()
{
    QCOMPARE(SendingLocks::path("/run/x", SendingLocks::Kind::Card, "sta0", "4026531833"),
             QStringLiteral("/run/x/zelmar-card-4026531833-sta0.lock"));
    QCOMPARE(SendingLocks::path("/run/x", SendingLocks::Kind::SerialDevice, "/dev/ttyUSB0"),
             QStringLiteral("/run/x/zelmar-serial-%2Fdev%2FttyUSB0.lock"));

    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    SendingLockFile other(core.jobs()->lockFolder(), SendingLocks::Kind::Card, "sta0");
    QCOMPARE(other.tryLock(), SendingLock::Attempt::Held);
    QStringList shown;
    site.waits->onPause = [&](int) { site.take(); };
    site.waits->onEvent = [&](int) {
        shown << core.jobs()->progressText();
        if (shown.size() == 2)
            other.unlock();
        return -1;
    };
    core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.first().contains(QStringLiteral("waiting: another program (process %1").arg(QCoreApplication::applicationPid())),
             qPrintable(shown.first()));
    QVERIFY(shown.first().endsWith(" is sending through sta0"));
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({"CID 100"}));
    // Released with the job: the next one takes it again.
    QCOMPARE(other.tryLock(), SendingLock::Attempt::Held);
    other.unlock();
}

void TestLongOperations::settleWaitsForTheStationOrItsTime()
{
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    site.waits->onPause = [&](int) { site.take(); };
    site.waits->onEvent = [&](int ms) {
        if (ms == 500 && core.jobs()->station() == 1)
            core.jobs()->stationReported(QStringLiteral("100"));
        return -1;
    };
    auto job = std::make_unique<EthernetWriteJob>(writeTargets({"CID 100", "CID 101"}));
    job->setSettleMs(500);
    core.jobs()->add(std::move(job));
    const JobResult result = core.jobs()->lastResult();
    QCOMPARE(result.stations.size(), 2);
    QCOMPARE(int(result.stations[0].kind), int(StationOutcome::Confirmed));
    QCOMPARE(int(result.stations[1].kind), int(StationOutcome::NotConfirmed));
    QStringList events;
    for (const RecordedWait &w : site.waits->waits)
        if (w.kind == RecordedWait::Event)
            events << QString::number(w.ms);
    QCOMPARE(events, (QStringList{"500", "500"}));
    QCOMPARE(site.waits->pauses(), QVector<int>(24, 20)); // the pacing itself is untouched
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({"CID 100", "CID 101"}));
}

void TestLongOperations::anAcknowledgementWithTheLastFrameCounts()
{
    // A station acknowledges once its document is whole: on the first copy
    // of the last frame, before the settle phase begins.
    Site site;
    QVERIFY(site.isReady());
    AppCore &core = site.core;
    site.waits->onPause = [&](int n) {
        site.take();
        if (n == 3) // station 1, another station's acknowledgement
            core.jobs()->stationReported(QStringLiteral("101"));
        if (n == 11) // station 1, after the first copy of frame 6 of 6
            core.jobs()->stationReported(QStringLiteral("100"));
    };
    auto job = std::make_unique<EthernetWriteJob>(writeTargets({"CID 100", "CID 101"}));
    job->setSettleMs(500);
    core.jobs()->add(std::move(job));
    const JobResult result = core.jobs()->lastResult();
    QCOMPARE(int(result.stations[0].kind), int(StationOutcome::Confirmed));
    QCOMPARE(int(result.stations[1].kind), int(StationOutcome::NotConfirmed)); // 101 came too early to count
    QStringList events;
    for (const RecordedWait &w : site.waits->waits)
        if (w.kind == RecordedWait::Event)
            events << QString::number(w.ms);
    QCOMPARE(events, QStringList{"500"}); // station 1 settled at once
    const QList<QByteArray> sent = site.all();
    QCOMPARE(sent, plainWrite({"CID 100", "CID 101"}));
}

void TestLongOperations::outcomesCountAndGroupNumbers()
{
    AppCore core;
    JobQueue &jobs = *core.jobs();
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("CID %1").arg(100 + i);
    JobResult stopped;
    stopped.end = JobResult::Stopped;
    for (int i = 0; i < 12; ++i) {
        StationOutcome s;
        s.station = twelve[i];
        s.kind = i < 2 ? StationOutcome::Sent : i == 2 ? StationOutcome::Stopped : StationOutcome::Pending;
        s.done = i == 2 ? 9204 : 0;
        s.total = 25579;
        stopped.stations << s;
    }
    QCOMPARE(jobs.outcomeText("ethernet", twelve, stopped),
             QStringLiteral("Stopped at station 3 of 12, frame 9,204 of 25,579."));
    JobResult done;
    for (int n : {1, 2, 5}) {
        done.stations.resize(n);
        for (StationOutcome &s : done.stations)
            s.kind = StationOutcome::Sent;
        const QString expected = n == 1 ? "The reboot was sent to 1 station." : QString("The reboot was sent to %1 stations.").arg(n);
        QCOMPARE(jobs.outcomeText("reboot", twelve.mid(0, n), done), expected);
    }
}

NETNS_GUI_TEST_MAIN(TestLongOperations)
#include "tst_long_operations.moc"
