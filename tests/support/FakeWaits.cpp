#include "FakeWaits.h"

#include "delivery/EthernetJobs.h"

#include "core/AppCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QIODevice>

#include <algorithm>

FakeWaits::FakeWaits() = default;
FakeWaits::~FakeWaits() = default;

void FakeWaits::run(Job &job, std::function<void()> ended)
{
    Running r;
    r.job = &job;
    r.step = [&job](JobWake how) { return job.step(how); };
    r.ended = std::move(ended);
    m_pending.push_back(std::move(r));
    // A job started from a step, a hook or an end is only queued here; the loop already running
    // reaches it once the current job is done. While held, it waits for resume().
    if (!m_inLoop && !m_held)
        loop();
}

// With no job set, wake() cannot match these steps and outcome() sees no stop request for them.
void FakeWaits::runSteps(const std::function<JobStep(JobWake)> &step)
{
    Running r;
    r.step = step;
    m_pending.push_back(std::move(r));
    if (!m_inLoop && !m_held)
        loop();
}

void FakeWaits::wake(Job &job, JobWake how)
{
    if (wakesComeLate)
        return;
    if (m_current && m_current->job == &job && m_wait.endsOnStop())
        m_woken = how;
}

void FakeWaits::onGui(Job &, std::function<void()> fn)
{
    fn();
}

// One loop for every job, those started from a hook or an end included:
// no step runs inside another, so thousands of frames cost no stack.
void FakeWaits::loop()
{
    m_inLoop = true;
    while (!m_held) {
        if (!m_current) {
            if (m_pending.empty())
                break;
            m_current = std::make_unique<Running>(std::move(m_pending.front()));
            m_pending.pop_front();
            m_how = JobWake::Start;
        }
        const JobStep next = m_current->step(m_how);
        if (next.kind == JobStep::Done) {
            // The callback is moved out and m_current cleared first, so that an end which starts
            // another job or calls wake() no longer meets the finished one.
            std::function<void()> ended = std::move(m_current->ended);
            m_current.reset();
            if (ended)
                ended();
            continue;
        }
        // Both are set before record(), because a hook called there may call wake(), which tests
        // m_wait and writes m_woken. Resetting m_woken afterwards would lose that wake.
        m_wait = next;
        m_woken = JobWake::Start;
        record(next);
        if (hold) {
            m_held = true;
            break;
        }
        m_how = outcome(next);
    }
    m_inLoop = false;
}

void FakeWaits::resume()
{
    // Called from a hook, before the loop has parked, this just cancels the hold. Otherwise the
    // outcome is worked out now, so a wake that came during the hold counts.
    hold = false;
    if (!m_held)
        return;
    m_held = false;
    m_how = outcome(m_wait);
    loop();
}

void FakeWaits::record(const JobStep &wait)
{
    switch (wait.kind) {
    case JobStep::Pause:
        // After three pauses m_recorded is 3. If the test then clears the list, the next pause
        // finds size 0, the recount gives 0 and onPause receives 1 again.
        if (waits.size() < m_recorded) // the test cleared them: count again
            m_pauses = int(std::count_if(waits.cbegin(), waits.cend(),
                                         [](const RecordedWait &w) { return w.kind == RecordedWait::Pause; }));
        waits.append({RecordedWait::Pause, wait.ms});
        m_recorded = waits.size();
        if (onPause)
            onPause(++m_pauses);
        break;
    case JobStep::BytesWritten:
        waits.append({RecordedWait::BytesWritten, wait.ms});
        if (onBytesWritten)
            onBytesWritten();
        break;
    case JobStep::ReadyRead:
        waits.append({RecordedWait::ReadyRead, wait.ms});
        if (onReadyRead)
            onReadyRead();
        break;
    case JobStep::Event:
        waits.append({RecordedWait::Event, wait.ms});
        break;
    case JobStep::Done:
        break;
    }
}

JobWake FakeWaits::outcome(const JobStep &wait)
{
    // Catches an immediate stop requested while the step ran, since m_woken is reset when the wait
    // begins.
    const bool stopNow = m_current && m_current->job && m_current->job->stopRequested() == Job::Stop::Now;
    switch (wait.kind) {
    case JobStep::Pause:
        now += wait.ms;
        return JobWake::Time;
    case JobStep::BytesWritten: {
        // The real grace time is not added to `now`: written bytes leave virtual time alone, a
        // timeout costs the full wait.
        const bool fired = deviceGraceMs > 0 && wait.device ? wait.device->waitForBytesWritten(deviceGraceMs) : false;
        if (!fired)
            now += wait.ms;
        return fired ? JobWake::Device : JobWake::Time;
    }
    case JobStep::ReadyRead: {
        if (m_woken == JobWake::Stop || stopNow)
            return JobWake::Stop;
        if (serveReadyRead) {
            // For a read of 500 ms, an answer of 120 adds 120 and wakes with Device; -1 or 501
            // adds 500 and wakes with Time.
            const int after = serveReadyRead(wait.device, wait.ms);
            if (after >= 0 && after <= wait.ms) {
                now += after;
                return JobWake::Device;
            }
            now += wait.ms;
            return JobWake::Time;
        }
        const bool fired = deviceGraceMs > 0 && wait.device ? wait.device->waitForReadyRead(deviceGraceMs) : false;
        if (!fired)
            now += wait.ms;
        return fired ? JobWake::Device : JobWake::Time;
    }
    case JobStep::Event: {
        // An earlier wake wins over a stop request, and both win over onEvent. None of these early
        // returns moves `now`.
        if (m_woken != JobWake::Start)
            return m_woken;
        if (stopNow)
            return JobWake::Stop;
        const int after = onEvent ? onEvent(wait.ms) : -1;
        if (m_woken != JobWake::Start) // woken from the callback
            return m_woken;
        if (after >= 0 && after <= wait.ms) {
            now += after;
            return JobWake::Event;
        }
        now += wait.ms;
        return JobWake::Time;
    }
    case JobStep::Done:
        break;
    }
    return JobWake::Time;
}

QVector<int> FakeWaits::pauses() const
{
    QVector<int> out;
    for (const RecordedWait &w : waits)
        if (w.kind == RecordedWait::Pause)
            out.append(w.ms);
    return out;
}

FakeWaits *installFakeWaits(JobQueue &jobs)
{
    static QTemporaryDir locks; // one folder per test process, never shared with another
    auto waits = std::make_unique<FakeWaits>();
    FakeWaits *raw = waits.get();
    jobs.setClock(std::move(waits));
    jobs.setLockFolder(locks.path());
    return raw;
}

FakeWaits *installFakeWaits(AppCore &core)
{
    return installFakeWaits(*core.jobs());
}

int writeConfigurations(JobQueue &jobs, const QStringList &ids)
{
    return ids.isEmpty() ? 0 : jobs.add(std::make_unique<EthernetWriteJob>(writeTargets(ids)));
}

int rebootStations(JobQueue &jobs, const QStringList &ids)
{
    return ids.isEmpty() ? 0 : jobs.add(std::make_unique<StationCommandJob>(QStringLiteral("reboot"), ids));
}

int deleteConfigurations(JobQueue &jobs, const QStringList &ids)
{
    return ids.isEmpty() ? 0 : jobs.add(std::make_unique<StationCommandJob>(QStringLiteral("delete"), ids));
}

void letStationsAnswer(FakeWaits &waits, AppCore &core, const QSet<QString> &silent,
                       const std::function<void(int)> &onPause)
{
    waits.onPause = [&onPause](int n) {
        QCoreApplication::processEvents();
        if (onPause)
            onPause(n);
    };
    waits.onEvent = [&core, &silent](int ms) {
        if (ms != core.acknowledgements()->acknowledgementWaitSeconds() * 1000)
            return -1;
        const QString awaited = core.jobs()->current() ? core.jobs()->current()->progress().stationId : QString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 2000 && core.acknowledgements()->acknowledgementState(awaited, false) != int(AckState::Acknowledged)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (silent.contains(awaited) && t.elapsed() > 150)
                break;
        }
        return -1;
    };
}
