/*
 * Drives jobs with real timers and device signals. A Driver calls a job's step, arms the wait it
 * asks for and returns to the event loop; the timer, a device signal or wake() then leads back
 * into advance() for the next step. One driver lives on the GUI thread for jobs that use its
 * objects, another on a worker thread made when first needed. The worker posts its job's reports
 * and its end to the GUI driver, which keeps them in order.
 */
#include "jobs/JobClock.h"

#include "jobs/Job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cmath>

JobClock::~JobClock() = default;

namespace {

QElapsedTimer &epoch()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

} // namespace

// Runs one job at a time on its own thread: a step, then the wait it asked
// for, armed before control goes back to the event loop.
class TimerJobClock::Driver : public QObject
{
public:
    explicit Driver(bool postEnd, QObject *gui)
        : m_postEnd(postEnd)
        , m_gui(gui)
        , m_timer(new QTimer(this))
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { timeUp(); });
    }

    void begin(Job *job, std::function<void()> ended)
    {
        m_job = job;
        m_ended = std::move(ended);
        advance(JobWake::Start);
    }

    void wake(int jobId, JobWake how)
    {
        // Calls arrive through the event loop, so they fall between steps. One for a job that has
        // ended, or one that comes during a pause or a wait for written bytes, is dropped.
        if (m_job && m_job->id() == jobId && m_armed.isValid() && m_wait.endsOnStop())
            advance(how);
    }

private:
    void advance(JobWake how)
    {
        // Taken down before the step runs: a device signal raised inside the step would otherwise
        // enter advance() again.
        disarm();
        // Goes round without the event loop while the wait asked for is already over; the next
        // step hears at once how it ended.
        for (;;) {
            const JobStep next = m_job->step(how);
            switch (next.kind) {
            case JobStep::Done:
                finish();
                return;
            case JobStep::Pause:
                if (next.ms <= 0) {
                    how = JobWake::Time;
                    continue;
                }
                break;
            case JobStep::BytesWritten:
                // As QIODevice::waitForBytesWritten: nothing pending, no wait.
                if (!next.device || next.device->bytesToWrite() == 0) {
                    how = JobWake::Time;
                    continue;
                }
                break;
            case JobStep::ReadyRead:
                // Looked at before arming because a Stop wake that came during a pause was dropped
                // and the flag is what remains of it. Stop also outranks data already there.
                if (m_job->stopRequested() == Job::Stop::Now) {
                    how = JobWake::Stop;
                    continue;
                }
                if (!next.device) {
                    how = JobWake::Time;
                    continue;
                }
                // Data that came before the connection is made gives no new signal, so the wait
                // could run to its time limit with bytes at hand.
                if (next.device->bytesAvailable() > 0) {
                    how = JobWake::Device;
                    continue;
                }
                break;
            case JobStep::Event:
                if (m_job->stopRequested() == Job::Stop::Now) {
                    how = JobWake::Stop;
                    continue;
                }
                break;
            }
            arm(next);
            return;
        }
    }

    void arm(const JobStep &wait)
    {
        m_wait = wait;
        if (wait.kind == JobStep::BytesWritten)
            m_device = QObject::connect(wait.device, &QIODevice::bytesWritten, this,
                                        [this] { advance(JobWake::Device); });
        else if (wait.kind == JobStep::ReadyRead)
            m_device = QObject::connect(wait.device, &QIODevice::readyRead, this, [this] { advance(JobWake::Device); });
        // A device that closes (its adapter gone) brings nothing more: the
        // wait is over. Queued, since the device is in the middle of closing.
        // Counted, so that a close heard late never ends a later wait.
        const quint64 armed = ++m_arms;
        if (wait.kind == JobStep::BytesWritten || wait.kind == JobStep::ReadyRead)
            m_closed = QObject::connect(
                wait.device, &QIODevice::aboutToClose, this,
                [this, armed] {
                    if (armed == m_arms && m_armed.isValid())
                        advance(JobWake::Time);
                },
                Qt::QueuedConnection);
        // Valid from here until disarm(): it measures the time spent and marks that a wait is on.
        m_armed.start();
        m_timer->start(std::max(0, wait.ms));
    }

    void disarm()
    {
        m_timer->stop();
        if (m_device)
            QObject::disconnect(m_device);
        if (m_closed)
            QObject::disconnect(m_closed);
        m_device = {};
        m_closed = {};
        m_armed.invalidate();
    }

    // A timer may fire a little early on some systems; a pause is never
    // shorter than asked for.
    void timeUp()
    {
        // Asked for 20 ms and fired at 19.4 ms, 600,000 ns are left, which rounds up to one more
        // millisecond.
        const qint64 due = qint64(m_wait.ms) * 1000000;
        const qint64 spent = m_armed.nsecsElapsed();
        if (spent < due) {
            m_timer->start(int(std::ceil(double(due - spent) / 1e6)));
            return;
        }
        // A stop whose wake has not come yet still ends a read or an event wait as a stop.
        const bool stopped = m_wait.endsOnStop() && m_job->stopRequested() == Job::Stop::Now;
        advance(stopped ? JobWake::Stop : JobWake::Time);
    }

    void finish()
    {
        // Both members are emptied before the call, since ended may begin the next job on this
        // same driver and fill them again.
        m_job = nullptr;
        std::function<void()> ended = std::move(m_ended);
        m_ended = nullptr;
        if (!ended)
            return;
        // Posted to the object that also receives the job's reports, from the same thread, so it
        // runs after them.
        if (m_postEnd)
            QMetaObject::invokeMethod(m_gui, std::move(ended), Qt::QueuedConnection);
        else
            ended();
    }

    const bool m_postEnd;
    QObject *m_gui;
    QTimer *m_timer;
    Job *m_job = nullptr;
    std::function<void()> m_ended;
    JobStep m_wait = JobStep::done();
    QElapsedTimer m_armed;
    QMetaObject::Connection m_device;
    QMetaObject::Connection m_closed;
    quint64 m_arms = 0;
};

TimerJobClock::TimerJobClock()
    : m_gui(std::make_unique<Driver>(false, nullptr))
{
    // Starts the fixed point now rather than at the first call of nowMs().
    epoch();
}

TimerJobClock::~TimerJobClock()
{
    // wait() returns once the step in hand has returned. m_gui goes last because the worker posts
    // to it; calls still queued for it are dropped with it.
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
    m_thread.reset();
    m_gui.reset();
}

TimerJobClock::Driver *TimerJobClock::driverFor(const Job &job)
{
    if (!job.runsOffGuiThread())
        return m_gui.get();
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("jobs"));
        // Made without a parent so that it can change threads; its timer is its child and moves
        // along.
        m_worker = new Driver(true, m_gui.get());
        m_worker->moveToThread(m_thread.get());
        QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread->start();
    }
    return m_worker;
}

void TimerJobClock::run(Job &job, std::function<void()> ended)
{
    Driver *driver = driverFor(job);
    // The first step runs inside this call, so the job may have ended when it returns.
    if (driver == m_gui.get()) {
        driver->begin(&job, std::move(ended));
        return;
    }
    Job *j = &job;
    QMetaObject::invokeMethod(
        driver, [driver, j, ended = std::move(ended)]() mutable { driver->begin(j, std::move(ended)); },
        Qt::QueuedConnection);
}

void TimerJobClock::wake(Job &job, JobWake how)
{
    Driver *driver = driverFor(job);
    // The queued call carries the id and not the job, which may be gone by the time it runs.
    const int id = job.id();
    QMetaObject::invokeMethod(driver, [driver, id, how] { driver->wake(id, how); }, Qt::QueuedConnection);
}

qint64 TimerJobClock::nowMs() const
{
    return epoch().elapsed();
}

void TimerJobClock::onGui(Job &job, std::function<void()> fn)
{
    if (job.runsOffGuiThread())
        QMetaObject::invokeMethod(m_gui.get(), std::move(fn), Qt::QueuedConnection);
    else
        fn();
}
