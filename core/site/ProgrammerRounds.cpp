// The programmer window's rounds: a write, delete or reboot of the ticked
// stations as one job, the stations one after another (a write goes on to
// the next when the station has acknowledged or its wait has passed), the
// result of each station, the summary, retrying the unacknowledged and
// going on after a stop. What they compute is in RoundResults.h.
#include "site/ProgrammerRounds.h"

#include "common/Logging.h"
#include "delivery/EthernetJobs.h"
#include "files/FileAccess.h"
#include "jobs/JobQueue.h"
#include "project/Project.h"
#include "site/StationAcknowledgements.h"

#include <QUrl>

namespace {

RoundResults::Operation operationOf(const QString &name, bool *known)
{
    *known = true;
    if (name == QLatin1String("write"))
        return RoundResults::Operation::Write;
    if (name == QLatin1String("delete"))
        return RoundResults::Operation::Delete;
    *known = name == QLatin1String("reboot");
    return RoundResults::Operation::Reboot;
}

} // namespace

ProgrammerRounds::ProgrammerRounds(Project &project, JobQueue &jobs, StationAcknowledgements &acknowledgements,
                                   QObject *parent)
    : QObject(parent)
    , m_project(project)
    , m_jobs(jobs)
    , m_acks(acknowledgements)
{
    // A round of the project before is not this one's to retry or go on with.
    connect(&m_project, &Project::replaced, this, [this] {
        if (m_roundJob != 0 || (m_round.isEmpty() && !m_roundCanContinue))
            return;
        m_round = RoundResults();
        m_roundCanContinue = false;
        emit roundChanged();
    });
    // The round's job tells where it stands and how it ended; it is never asked.
    connect(&m_jobs, &JobQueue::jobProgressed, this, &ProgrammerRounds::followRound);
    connect(&m_jobs, &JobQueue::jobEnded, this,
            [this](int id, const QString &, const JobResult &result) { endRound(id, result); });
    connect(&m_acks, &StationAcknowledgements::acknowledgementChanged, this, [this](QString station, bool firmware,
                                                                                  int state) {
        if (firmware || m_round.isEmpty())
            return;
        const QDateTime now = QDateTime::currentDateTime();
        if (state == int(AckState::Acknowledged) || state == int(AckState::AcknowledgedLate))
            m_round.acknowledged(station, state == int(AckState::AcknowledgedLate), now);
        else if (state == int(AckState::NoAnswer))
            m_round.noAnswer(station);
        else
            return;
        emit roundChanged();
    });
}

QVariantMap ProgrammerRounds::planWrite(QStringList ids) const
{
    const WritePlan plan = planConfigurationWrite(ids, m_project.stations(), m_project.groups());
    return {{QStringLiteral("stations"), plan.stations},
            {QStringLiteral("frames"), plan.frames},
            {QStringLiteral("pacingMs"), plan.pacingMs},
            {QStringLiteral("notBuilt"), plan.notBuilt},
            {QStringLiteral("text"), writePlanText(plan, m_acks.acknowledgementWaitSeconds())}};
}

int ProgrammerRounds::startRound(QString operation, QStringList ids)
{
    bool known = false;
    const RoundResults::Operation op = operationOf(operation, &known);
    if (!known || ids.isEmpty() || m_roundJob != 0)
        return 0;
    m_round.start(op, ids);
    m_roundCanContinue = false;
    return runRound(m_round.stations());
}

int ProgrammerRounds::runRound(const QStringList &ids)
{
    m_round.resume(ids);
    m_roundJobStations = ids;
    m_roundCursor = 0;
    m_roundStartMs = m_acks.nowMs();
    std::unique_ptr<Job> job;
    if (m_round.operation() == RoundResults::Operation::Write) {
        auto write = std::make_unique<EthernetWriteJob>(writeTargets(ids));
        // The next station starts when this one has acknowledged or its wait has passed.
        write->setSettleMs(m_acks.acknowledgementWaitSeconds() * 1000);
        job = std::move(write);
    } else {
        job = std::make_unique<StationCommandJob>(
            m_round.operation() == RoundResults::Operation::Delete ? QStringLiteral("delete") : QStringLiteral("reboot"),
            ids);
    }
    // The job may end inside add() (nothing to send): -1 until it returns.
    m_roundJob = -1;
    const int id = m_jobs.add(std::move(job));
    if (m_roundJob == -1)
        m_roundJob = id;
    emit roundChanged();
    return id;
}

int ProgrammerRounds::retryUnacknowledged()
{
    const QStringList ids = m_round.unacknowledged();
    if (ids.isEmpty() || m_roundJob != 0)
        return 0;
    m_roundCanContinue = false;
    return runRound(ids);
}

int ProgrammerRounds::continueRound()
{
    const QStringList ids = m_round.notSent();
    if (!m_roundCanContinue || ids.isEmpty() || m_roundJob != 0)
        return 0;
    m_roundCanContinue = false;
    return runRound(ids);
}

void ProgrammerRounds::followRound(int jobId, const JobProgress &progress)
{
    // -1: the job is being added, and may report inside add().
    if (m_roundJob == 0 || (jobId != m_roundJob && m_roundJob != -1))
        return;
    // The stations before the one in hand are through; a write's station
    // whose acknowledgement is awaited is sent.
    int through = qBound(0, progress.station - 1, int(m_roundJobStations.size()));
    if (progress.state == JobProgress::State::Settling)
        through = qMin(through + 1, int(m_roundJobStations.size()));
    if (through <= m_roundCursor) {
        // The station in hand moved on a frame: its "sending, frame n of m".
        const qint64 seen = (qint64(progress.station) << 40) | (qint64(progress.state) << 32) | progress.done;
        if (seen != m_roundInHandSeen) {
            m_roundInHandSeen = seen;
            emit roundChanged();
        }
        return;
    }
    // A station left behind has acknowledged or its wait has passed, on the
    // clock the waits are counted on: say so now, not when the timer comes.
    m_acks.expireAcknowledgementWaits();
    const QDateTime now = QDateTime::currentDateTime();
    for (; m_roundCursor < through; ++m_roundCursor) {
        const QString &id = m_roundJobStations.at(m_roundCursor);
        if (m_round.result(id).kind == StationResult::Waiting)
            m_round.sent(id, now);
    }
    emit roundChanged();
}

void ProgrammerRounds::endRound(int jobId, const JobResult &result)
{
    if (m_roundJob == 0 || (jobId != m_roundJob && m_roundJob != -1))
        return;
    m_acks.expireAcknowledgementWaits(); // the last station's wait may have passed with the job
    const QDateTime now = QDateTime::currentDateTime();
    const bool stopped = result.end == JobResult::Stopped;
    for (const StationOutcome &o : result.stations) {
        const StationResult::Kind k = m_round.result(o.station).kind;
        if (StationOutcome::wasSent(o.kind)) {
            if (k == StationResult::Waiting)
                m_round.sent(o.station, now);
        } else {
            m_round.update(o.station, StationResult::ofJob(o, m_round.unit(), stopped));
        }
    }
    m_round.finish();
    m_roundCanContinue = (result.end == JobResult::Stopped || result.end == JobResult::Failed)
        && !m_round.notSent().isEmpty();
    m_roundJob = 0;
    m_roundJobStations.clear();
    emit roundChanged();
}

StationResult ProgrammerRounds::roundResult(const QString &id) const
{
    StationResult r = m_round.result(id);
    // -1: the round's job runs inside add(), before its id is known.
    if (r.kind != StationResult::Waiting || m_roundJob == 0 || (m_roundJob > 0 && m_jobs.currentId() != m_roundJob)
        || !m_jobs.current())
        return r;
    // The station in hand: sending until its last frame went out, then sent.
    const JobProgress p = m_jobs.current()->progress();
    if (p.stationId != id)
        return r;
    if (p.state == JobProgress::State::Settling) {
        r.kind = StationResult::Sent;
        r.done = r.total = p.total;
        const AcknowledgementTracker::Status s = m_acks.acknowledgementStatus(AckKind::Configuration, id);
        r.sentAt = s.sentMs >= m_roundStartMs ? QDateTime::currentDateTime().addMSecs(s.sentMs - m_acks.nowMs())
                                              : QDateTime::currentDateTime();
        return r;
    }
    if (p.state == JobProgress::State::Starting)
        return r;
    const bool paused = p.state == JobProgress::State::WaitingForCard || p.state == JobProgress::State::WaitingForLock;
    r.kind = paused ? StationResult::Paused : StationResult::Sending;
    // The frame going out, as the job's line counts it ("frame 3 of 5").
    r.done = paused ? p.done : qMin(p.done + 1, p.total);
    r.total = p.total;
    return r;
}

QString ProgrammerRounds::roundResultText(QString id) const
{
    return roundResult(id).text();
}

QString ProgrammerRounds::roundSummary() const
{
    return m_round.isEmpty() || m_roundJob != 0 ? QString() : m_round.summary();
}

bool ProgrammerRounds::roundCanRetry() const
{
    return m_roundJob == 0 && !m_round.unacknowledged().isEmpty();
}

bool ProgrammerRounds::exportRoundResultsCsv(QString path)
{
    const QUrl url(path);
    const QString file = url.isLocalFile() ? url.toLocalFile() : path;
    QHash<QString, QString> names;
    for (const Station &s : qAsConst(m_project.stations()))
        names.insert(s.id, s.name);
    QString error;
    if (!FileAccess::replaceFile(file, m_round.csv(names, m_project.inRussian() ? ';' : ','), {}, &error)) {
        qCCritical(lcNet, "Something went wrong: the results were not exported to %s: %s", qUtf8Printable(file),
                   qUtf8Printable(error));
        emit roundResultsExportFailed(file, error);
        return false;
    }
    emit roundResultsExported(file, m_round.stations().size());
    return true;
}
