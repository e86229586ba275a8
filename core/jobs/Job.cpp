#include "jobs/Job.h"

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

Job::Job(QString operation, QStringList stations)
    : m_operation(std::move(operation))
    , m_stations(std::move(stations))
{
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

void Job::attach(JobClock *clock, std::function<void(const JobProgress &)> onProgress)
{
    m_clock = clock;
    m_onProgress = std::move(onProgress);
}

qint64 Job::now() const
{
    return m_clock ? m_clock->nowMs() : 0;
}

void Job::onGui(std::function<void()> fn)
{
    if (m_clock)
        m_clock->onGui(*this, std::move(fn));
    else
        fn();
}

void Job::publish()
{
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
        QMutexLocker lock(&m_mutex);
        m_sharedResult = m_result;
    }
    m_progress.msLeft = 0;
    publish();
    release();
    return JobStep::done();
}
