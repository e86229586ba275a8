// What a user feels while a long operation runs: the Ethernet write of one
// station of a 2,000-station site (about 25,600 frames, each sent twice
// with 20 ms after each copy: 17 minutes) runs on the application's own job
// clock, really sending on loopback inside a network namespace of its own,
// while the user types in the main window's "Station Name" field.
//   a keystroke, timed from the key press to the frame that shows it, goal
//   under 16 ms (the median);
//   every pause of the write, timed from the step that asked for it to the
//   next step: never shorter than asked for, the median excess under 1 ms
//   and the 99th percentile under 5 ms.
// The whole main window (main.qml with its job indicator, which redraws the
// progress line on every frame sent) at 1920 x 1000 with the real core and
// Receiver, on the offscreen platform with the software scene graph. The
// peer of the keystroke is the same keystroke in the same window before the
// write starts. The write is timed for a few seconds and then stopped with
// Stop now, as a user would.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "delivery/EthernetJobs.h"
#include "Files.h"
#include "jobs/JobQueue.h"
#include "net/Receiver.h"
#include "site/SiteJournal.h"
#include "NetNamespace.h"
#include "QuickDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Runs another job's steps as they are and notes, for every pause it asks
// for, how long it really lasted: from the end of the step that asked for
// it to the start of the next.
class TimedJob final : public Job
{
public:
    explicit TimedJob(std::unique_ptr<Job> inner)
        : Job(inner->operation(), inner->stations())
        , m_inner(std::move(inner))
    {
    }

    bool runsOffGuiThread() const override { return m_inner->runsOffGuiThread(); }

    void prepare() override
    {
        // The inner job reports through this one, in order.
        m_inner->start(context(), [this](const JobProgress &p) {
            m_progress = p;
            publish();
        });
    }

    JobStep step(JobWake how) override
    {
        const qint64 start = m_clock.nsecsElapsed();
        if (m_askedMs >= 0) {
            QMutexLocker lock(&m_mutex);
            m_pauses.append({m_askedMs, start - m_askedAt});
        }
        if (stopRequested() != Stop::None)
            m_inner->requestStop(stopRequested());
        const JobStep next = m_inner->step(how);
        m_askedMs = next.kind == JobStep::Pause ? next.ms : -1;
        m_askedAt = m_clock.nsecsElapsed();
        if (next.kind == JobStep::Done) {
            m_result = m_inner->result();
            m_progress = m_inner->progress();
            return finish(m_result.end, m_result.reason);
        }
        return next;
    }

    void stationReported(int number) override { m_inner->stationReported(number); }

    struct Pause
    {
        int askedMs;
        qint64 ns;
    };
    QVector<Pause> pauses() const
    {
        QMutexLocker lock(&m_mutex);
        return m_pauses;
    }

private:
    std::unique_ptr<Job> m_inner;
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    int m_askedMs = -1;
    qint64 m_askedAt = 0;
    mutable QMutex m_mutex;
    QVector<Pause> m_pauses;
};

double quantile(QVector<double> v, double q)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int i = std::min(int(v.size()) - 1, int(q * (v.size() - 1) + 0.5));
    return v[i];
}

const QString kKeyFigure = QStringLiteral(
    "a keystroke in Station Name while an Ethernet write of one station of 2,000 runs, whole main window: key press "
    "to the frame on screen");
const QString kPauseFigure = QStringLiteral(
    "the write's pauses of 20 ms on the application's clock while the user types: excess over 20 ms");
const QString kJournalFigure = QStringLiteral(
    "the write's pauses of 20 ms while the journal takes an event every 20 ms (one line, one write(), fsync on its "
    "own thread): excess over 20 ms");

} // namespace

int main(int argc, char *argv[])
{
    NetNamespace::enterAtStart(); // before Qt starts: nothing may leave through a real interface
    Bench::useOffscreenQuick();
    QGuiApplication app(argc, argv);
    if (!NetNamespace::available()) {
        const QString reason = QStringLiteral("no network namespace (%1)").arg(NetNamespace::reason());
        Bench::skippedRow(kKeyFigure, QStringLiteral("-"), QStringLiteral("median < 16 ms"), reason);
        Bench::skippedRow(kPauseFigure, QStringLiteral("-"), QStringLiteral("none short, median < 1 ms, p99 < 5 ms"),
                          reason);
        Bench::skippedRow(kJournalFigure, QStringLiteral("-"), QStringLiteral("none short, median < 1 ms"), reason);
        return 0;
    }

    QTemporaryDir dir; // the core reads and writes "history" in the working directory
    QDir::setCurrent(dir.path());
    const ProjectDocument site = Kit::site(2000);
    const QString path = QDir::current().filePath(QStringLiteral("site-2000.json"));
    if (!Kit::writeFile(path, serializeProjectDocument(site.stations, site.groups)))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));

    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    AppCore core;
    Receiver receiver;
    RuTranslator translator(&app);
    QQmlApplicationEngine engine;
    publishContextObjects(engine.rootContext(), &core, &translator, &receiver);
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                  : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        std::fprintf(stderr, "the main window did not load\n");
        return 1;
    }
    // The window as a user has it (it asks to be maximized, which the
    // offscreen platform's 800 x 600 screen would shrink it to).
    window->setVisibility(QWindow::Windowed);
    window->setGeometry(0, 0, 1920, 1000);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    bool checked = QTest::qWaitForWindowExposed(window);
    core.loadListOfStationAndGroupsQJson(path);
    core.updateAllViews();
    QTest::qWait(500);
    checked = checked && core.listOfStations.size() == 2000 && window->width() == 1920;

    // The station of row 0, its name field clicked.
    Quick::click(Quick::waitForItem(window, QStringLiteral("stationRow0")));
    QTest::qWait(250);
    QQuickItem *nameField = Quick::item(window, QStringLiteral("stationNameField"));
    if (!nameField) {
        std::fprintf(stderr, "no Station Name field\n");
        return 1;
    }
    Quick::click(nameField);
    QTest::qWait(250);
    checked = checked && nameField->hasActiveFocus();

    // Keystrokes one every 100 to 250 ms, as a user types, each timed to
    // the frame that shows it.
    const auto typeKeys = [&](int count, const char *label) {
        QVector<double> out;
        for (int i = 0; i < count; ++i) {
            QTest::qWait(100 + (i * 37) % 150);
            const int framesBefore = frames;
            QElapsedTimer t;
            t.start();
            QTest::keyClick(window, char('a' + i % 26));
            while (frames == framesBefore && t.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            out.append(t.nsecsElapsed() / 1e6);
            if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
                std::fprintf(stderr, "  %s %2d: %.2f ms\n", label, i, out.last());
        }
        return out;
    };
    // The peer: the same keystrokes with no job running.
    const QString before = core.listOfStations.at(0).name;
    const QVector<double> idleKeys = typeKeys(15, "idle keystroke");

    // The write, as writeConfigMcuByJson starts it, timed.
    core.saveCurrentNetworkCard(QStringLiteral("lo"));
    auto timed = std::make_unique<TimedJob>(
        std::make_unique<EthernetWriteJob>(writeTargets({QStringLiteral("CID 100")})));
    TimedJob *job = timed.get();
    core.jobs()->add(std::move(timed));
    QTest::qWait(1000);
    const int totalFrames = core.jobs()->total();

    checked = checked && core.jobs()->isBusy() && totalFrames > 20000;

    const int runs = std::max(31, Bench::repeats(31));
    QVector<double> keys = typeKeys(runs, "keystroke");
    checked = checked && core.listOfStations.at(0).name.size() == before.size() + runs + idleKeys.size();
    const int framesDone = core.jobs()->done();

    // The pauses taken while the user typed, read while the job still lives:
    // the queue deletes a job once it has ended.
    const QVector<TimedJob::Pause> pauses = job->pauses();

    // Then events appended to the project's journal as fast as a station a
    // frame, far more often than a write of many stations does (one a station).
    SiteJournal *journal = core.journal();
    journal->waitUntilReady(60000);
    QVector<double> appendUs;
    const int pausesBeforeAppends = job->pauses().size();
    for (int i = 0; i < std::max(150, Bench::repeats(150)); ++i) {
        QTest::qWait(20);
        JournalEvent e;
        e.kind = JournalEvent::Kind::Station;
        e.operation = QStringLiteral("write");
        e.station = QStringLiteral("CID %1").arg(100 + i % 2000);
        e.card = QStringLiteral("lo");
        e.digest = QString::fromLatin1(journal->siteDigest());
        e.frames = totalFrames;
        e.outcome.kind = JournalOutcome::Kind::Acknowledged;
        e.outcome.at = QDateTime::currentDateTimeUtc();
        QElapsedTimer t;
        t.start();
        journal->append(e);
        appendUs.append(t.nsecsElapsed() / 1e3);
    }
    journal->waitForSync(5000);
    const QVector<TimedJob::Pause> appendPauses = job->pauses().mid(pausesBeforeAppends);
    job = nullptr;

    // Stop now, as the indicator's button does; the write ends after its frame.
    QElapsedTimer stopClock;
    stopClock.start();
    core.jobs()->stopNow();
    while (core.jobs()->isBusy() && stopClock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double stopMs = stopClock.nsecsElapsed() / 1e6;
    checked = checked && !core.jobs()->isBusy() && core.jobs()->lastResult().end == JobResult::Stopped;

    QVector<double> excess;
    double shortest = 1e9;
    for (const TimedJob::Pause &p : pauses) {
        if (p.askedMs != 20)
            continue;
        const double e = p.ns / 1e6 - p.askedMs;
        shortest = std::min(shortest, e);
        excess.append(e);
    }
    QVector<double> journalExcess;
    double journalShortest = 1e9;
    for (const TimedJob::Pause &p : appendPauses) {
        if (p.askedMs != 20)
            continue;
        const double e = p.ns / 1e6 - p.askedMs;
        journalShortest = std::min(journalShortest, e);
        journalExcess.append(e);
    }
    const double keyMedian = quantile(keys, 0.5);
    const double idleMedian = quantile(idleKeys, 0.5);
    const double keyMax = quantile(keys, 1.0);
    const double keyMin = quantile(keys, 0.0);
    const double excessMedian = quantile(excess, 0.5);
    const double excessP99 = quantile(excess, 0.99);
    std::fprintf(stderr,
                 "frames %d of %d sent while typing, %d pauses timed; keystroke median %.2f ms (%.2f to %.2f); pause "
                 "excess min %.3f, median %.3f, p99 %.3f, max %.3f ms; stop took %.1f ms\n",
                 framesDone, totalFrames, int(excess.size()), keyMedian, keyMin, keyMax, shortest, excessMedian,
                 excessP99, quantile(excess, 1.0), stopMs);
    checked = checked && excess.size() > 100;

    Bench::figureRow(kKeyFigure,
                     QStringLiteral("median %1 (%2 to %3, %4 keys)")
                         .arg(Bench::ms(keyMedian), Bench::ms(keyMin), Bench::ms(keyMax))
                         .arg(keys.size()),
                     QStringLiteral("no job running, same window: median %1 (%2 to %3, %4 keys)")
                         .arg(Bench::ms(idleMedian), Bench::ms(quantile(idleKeys, 0.0)), Bench::ms(quantile(idleKeys, 1.0)))
                         .arg(idleKeys.size()),
                     Bench::ratio(idleMedian > 0 ? keyMedian / idleMedian : 0), QStringLiteral("median < 16 ms"),
                     checked && keyMedian < 16.0);
    Bench::figureRow(kPauseFigure,
                     QStringLiteral("shortest %1, median %2, p99 %3 (%4 pauses)")
                         .arg(Bench::ms(shortest), Bench::ms(excessMedian), Bench::ms(excessP99))
                         .arg(excess.size()),
                     QStringLiteral("-"), QString(), QStringLiteral("none short, median < 1 ms, p99 < 5 ms"),
                     checked && shortest >= 0 && excessMedian < 1.0 && excessP99 < 5.0);
    std::fprintf(stderr, "journal: %d appends, each median %.1f us (%.1f to %.1f) on the GUI thread; %d pauses timed\n",
                 int(appendUs.size()), quantile(appendUs, 0.5), quantile(appendUs, 0.0), quantile(appendUs, 1.0),
                 int(journalExcess.size()));
    Bench::figureRow(kJournalFigure,
                     QStringLiteral("shortest %1, median %2, p99 %3 (%4 pauses, %5 appends of median %6 µs)")
                         .arg(Bench::ms(journalShortest), Bench::ms(quantile(journalExcess, 0.5)),
                              Bench::ms(quantile(journalExcess, 0.99)))
                         .arg(journalExcess.size())
                         .arg(appendUs.size())
                         .arg(quantile(appendUs, 0.5), 0, 'f', 0),
                     QStringLiteral("without appends: median %1").arg(Bench::ms(excessMedian)), QString(),
                     QStringLiteral("none short, median < 1 ms"),
                     checked && journalExcess.size() > 100 && journalShortest >= 0
                         && quantile(journalExcess, 0.5) < 1.0);
    return 0;
}
