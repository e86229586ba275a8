/*
 * Keeps what the kinds of job share: a stop request that can rise from any thread, reports passed
 * to the GUI thread, and two copies of progress and result. The steps write their own copies
 * without a lock; publish() and finish() copy them under the mutex into the shared ones that
 * progress() and result() return. start() stores the context before it calls prepare(), and a
 * job's last step ends through finish().
 */
#include "jobs/Job.h"

#include "common/Identifier.h"
#include "jobs/JobClock.h"

#include <QMutexLocker>

QStringList JobResult::remaining() const
{
    QStringList out;
    for (const StationOutcome &s : stations)
        if (s.kind == StationOutcome::Pending || s.kind == StationOutcome::Stopped || s.kind == StationOutcome::NoCard)
            out.append(s.station);
    return out;
}

JobObserver::~JobObserver() = default;
void JobObserver::sentToStation(AckKind, const QString &, int, bool) {}
void JobObserver::sentToStations(AckKind, const QVector<int> &, bool) {}
void JobObserver::operationStarted(const QString &, int) {}
void JobObserver::operationProgress(const QString &, int, int, int) {}
void JobObserver::operationFinished(const QString &, bool) {}
void JobObserver::networkCardNeeded() {}
void JobObserver::firmwareSent(const QByteArray &) {}

QVector<int> stationNumbers(const QVector<Station> &stations)
{
    QVector<int> numbers;
    numbers.reserve(stations.size());
    for (const Station &s : stations) {
        const Identifier id = splitIdentifier(s.id);
        if (id.isWellFormed())
            numbers.append(id.number());
    }
    return numbers;
}

Job::Job(QString operation, QStringList stations)
    : m_operation(std::move(operation))
    , m_stations(std::move(stations))
{
    // One Pending outcome for each station, in handling order, so a job that ends early still
    // lists the stations it did not reach.
    for (const QString &s : qAsConst(m_stations)) {
        StationOutcome o;
        o.station = s;
        m_result.stations.append(o);
    }
    m_progress.stations = m_stations.size();
    m_sharedProgress = m_progress;
    m_sharedResult = m_result;
}

Job::~Job() = default;

void Job::stationReported(int) {}

Job *Job::remake(const QStringList &) const
{
    return nullptr;
}

void Job::requestStop(Stop how)
{
    // A failed exchange reloads current, so the loop ends once the stored value is at least how:
    // AfterStation (1) asked for after Now (2) writes nothing.
    unsigned char current = m_stop.load();
    while (current < static_cast<unsigned char>(how) && !m_stop.compare_exchange_weak(current, static_cast<unsigned char>(how)))
        ;
}

JobProgress Job::progress() const
{
    QMutexLocker lock(&m_mutex);
    return m_sharedProgress;
}

JobResult Job::result() const
{
    QMutexLocker lock(&m_mutex);
    return m_sharedResult;
}

void Job::start(const JobContext &context, std::function<void(const JobProgress &)> onProgress)
{
    m_context = context;
    m_onProgress = std::move(onProgress);
    prepare();
}

JobObserver &Job::observer() const
{
    static JobObserver none;
    return m_context.observer ? *m_context.observer : none;
}

void Job::announceStarted(int total)
{
    // The address is taken now and used when the call runs, so the observer has to outlive reports
    // still queued.
    JobObserver *o = &observer();
    onGui([o, op = m_operation, total] { o->operationStarted(op, total); });
}

void Job::announceProgress(int done, int total, int msLeft)
{
    JobObserver *o = &observer();
    onGui([o, op = m_operation, done, total, msLeft] { o->operationProgress(op, done, total, msLeft); });
}

void Job::announceFinished(bool ok)
{
    JobObserver *o = &observer();
    onGui([o, op = m_operation, ok] { o->operationFinished(op, ok); });
}

qint64 Job::now() const
{
    return m_context.clock ? m_context.clock->nowMs() : 0;
}

void Job::onGui(std::function<void()> fn)
{
    if (m_context.clock)
        m_context.clock->onGui(*this, std::move(fn));
    else
        fn();
}

void Job::publish()
{
    // Captured by value, as the report may run after later steps have changed m_progress. The
    // mutex is let go before reporting: the callback can run inside onGui() and may call
    // progress(), which locks it again.
    const JobProgress progress = m_progress;
    {
        QMutexLocker lock(&m_mutex);
        m_sharedProgress = progress;
    }
    if (m_onProgress) {
        auto report = m_onProgress;
        onGui([report, progress] { report(progress); });
    }
}

JobStep Job::finish(JobResult::End how, const QString &reason)
{
    m_result.end = how;
    m_result.reason = reason;
    {
        // Set before the last report and before Done goes back, so whoever hears of the end reads
        // the full result.
        QMutexLocker lock(&m_mutex);
        m_sharedResult = m_result;
    }
    m_progress.msLeft = 0;
    publish();
    release();
    return JobStep::done();
}
