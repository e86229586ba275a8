/*
 * Turns what happened to the stations into a list of entries in memory, oldest first. A finished
 * job comes in through addJobResult, which splits it into one entry per station; a station's own
 * report comes in through the two note slots. Both paths end in the addOperation that takes a
 * whole entry, where the list is kept within its limit. The helpers in the unnamed namespace
 * translate a job's words and outcomes into those of an entry, and RunOperation::result reduces an
 * outcome to one of four results.
 */
#include "site/RunLog.h"

#include "common/Protocol.h"
#include "jobs/Job.h"

RunLog::RunLog(QObject *parent)
    : QObject(parent)
{
}

// The outcome stays at Given for these entries, so RunOperation::result goes by ok alone.
void RunLog::addOperation(RunOperation::Kind kind, const QString &station, bool ok, const QString &detail)
{
    RunOperation op;
    op.when = QDateTime::currentDateTime();
    op.kind = kind;
    op.station = station;
    op.ok = ok;
    op.detail = detail;
    // These two kinds are the station's own report, so the entry is acknowledged whatever ok says,
    // and the answer time is the entry's own.
    if (kind == RunOperation::Kind::ConfigurationAccepted || kind == RunOperation::Kind::FirmwareAccepted) {
        op.stationResult.kind = StationResult::Acknowledged;
        op.stationResult.answeredAt = op.when;
    } else {
        op.stationResult.kind = ok ? StationResult::Sent : StationResult::NotSent;
        if (!ok)
            op.stationResult.why = StationResult::whyOfReason(detail);
        op.stationResult.detail = ok ? QString() : detail;
    }
    addOperation(op);
}

void RunLog::addOperation(const RunOperation &operation)
{
    // Makes room for the one entry about to be appended: with 100000 held, 100000 - 100000 + 1 = 1
    // is removed and the append brings the list back to the limit.
    if (m_operations.size() >= kMaxOperations)
        m_operations.remove(0, m_operations.size() - kMaxOperations + 1);
    m_operations.append(operation);
}

void RunLog::noteConfigurationAccepted(QString idDevice)
{
    addOperation(RunOperation::Kind::ConfigurationAccepted, Protocol::identifier(Protocol::Kind::Station, idDevice),
                 true);
}

void RunLog::noteFirmwareAccepted(QString idDevice)
{
    addOperation(RunOperation::Kind::FirmwareAccepted, Protocol::identifier(Protocol::Kind::Station, idDevice), true);
}

void RunLog::addEncryptedFirmware(const EncryptedFirmware &firmware)
{
    if (m_firmware.size() >= kMaxOperations)
        m_firmware.removeFirst();
    m_firmware.append(firmware);
}

QString RunLog::firmwareVersionText() const
{
    return m_firmware.isEmpty() ? QString() : m_firmware.constLast().versionsShown();
}

void RunLog::clear()
{
    m_operations.clear();
    m_firmware.clear();
}

namespace {

// For an unknown name *kind is not written, so the caller must not read it after false.
bool kindOf(const QString &operation, RunOperation::Kind *kind)
{
    if (operation == QLatin1String("rs232"))
        *kind = RunOperation::Kind::SerialWrite;
    else if (operation == QLatin1String("ethernet"))
        *kind = RunOperation::Kind::EthernetWrite;
    else if (operation == QLatin1String("firmware"))
        *kind = RunOperation::Kind::FirmwareUpload;
    else if (operation == QLatin1String("reboot"))
        *kind = RunOperation::Kind::Reboot;
    else if (operation == QLatin1String("delete"))
        *kind = RunOperation::Kind::DeleteConfiguration;
    else
        return false;
    return true;
}

// In the words of the job's outcome kinds, for the report's "Detail" column.
QString outcomeText(const StationOutcome &o)
{
    switch (o.kind) {
    case StationOutcome::Pending:
        return QStringLiteral("not started");
    case StationOutcome::Sent:
        return QStringLiteral("sent");
    case StationOutcome::Confirmed:
        return QStringLiteral("confirmed by the station");
    case StationOutcome::NotConfirmed:
        return QStringLiteral("sent, not confirmed");
    case StationOutcome::NotBuilt:
        return QStringLiteral("configuration cannot be built");
    case StationOutcome::NoCard:
        return QStringLiteral("no network card chosen");
    case StationOutcome::Stopped:
        return QStringLiteral("stopped at %1 of %2").arg(o.done).arg(o.total);
    case StationOutcome::Failed:
        return QStringLiteral("failed at %1 of %2").arg(o.done).arg(o.total);
    }
    return QString();
}

RunOperation::Outcome outcomeOf(StationOutcome::Kind kind)
{
    switch (kind) {
    case StationOutcome::Pending:
        return RunOperation::Outcome::NotStarted;
    case StationOutcome::Sent:
        return RunOperation::Outcome::Sent;
    case StationOutcome::Confirmed:
        return RunOperation::Outcome::Confirmed;
    case StationOutcome::NotConfirmed:
        return RunOperation::Outcome::NotConfirmed;
    case StationOutcome::NotBuilt:
        return RunOperation::Outcome::NotBuilt;
    case StationOutcome::NoCard:
        return RunOperation::Outcome::NoCard;
    case StationOutcome::Stopped:
        return RunOperation::Outcome::Stopped;
    case StationOutcome::Failed:
        break;
    }
    return RunOperation::Outcome::Failed;
}

} // namespace

// NotConfirmed counts as failed although the frames went out. A Stopped job with done = 0 gives
// NotSent, with done = 3 it gives Stopped.
RunOperation::Result RunOperation::result() const
{
    switch (outcome) {
    case Outcome::Given:
        return ok ? Result::Done : Result::Failed;
    case Outcome::Sent:
    case Outcome::Confirmed:
        return Result::Done;
    case Outcome::NotStarted:
    case Outcome::NoCard:
    case Outcome::NothingToDo:
        return Result::NotSent;
    case Outcome::Stopped:
        // Stopped before its first frame: nothing of it reached the station.
        return done > 0 ? Result::Stopped : Result::NotSent;
    case Outcome::NotConfirmed:
    case Outcome::NotBuilt:
    case Outcome::Failed:
        break;
    }
    return Result::Failed;
}

// An operation name that kindOf does not know leaves no entry at all.
void RunLog::addJobResult(const QString &operation, const JobResult &result)
{
    RunOperation::Kind kind;
    if (!kindOf(operation, &kind))
        return;
    RunOperation op;
    op.when = QDateTime::currentDateTime();
    op.kind = kind;
    op.reason = result.reason;
    // ok keeps its default of false here; it is the NothingToDo outcome that makes result() answer
    // NotSent and not Failed.
    if (result.stations.isEmpty()) {
        op.detail = result.reason.isEmpty() ? QStringLiteral("nothing to do") : result.reason;
        op.outcome = RunOperation::Outcome::NothingToDo;
        op.stationResult.kind = StationResult::NotSent;
        op.stationResult.why = StationResult::whyOfReason(result.reason);
        addOperation(op);
        return;
    }
    // One op serves all the stations: time, kind and reason belong to the job, the rest is set
    // anew on each turn. stationResult is replaced whole, so a time set for one station does not
    // carry over to the next.
    for (const StationOutcome &o : result.stations) {
        op.station = o.station;
        op.ok = o.kind == StationOutcome::Sent || o.kind == StationOutcome::Confirmed;
        op.detail = outcomeText(o);
        op.outcome = outcomeOf(o.kind);
        op.done = o.done;
        op.total = o.total;
        // The unit tells what done and total count: chunks for an upload, a command for reboot and
        // delete, frames for a configuration write.
        const StationResult::Unit unit = kind == RunOperation::Kind::FirmwareUpload ? StationResult::Chunks
            : kind == RunOperation::Kind::Reboot || kind == RunOperation::Kind::DeleteConfiguration
            ? StationResult::Command
            : StationResult::Frames;
        op.stationResult = StationResult::ofJob(o, unit, result.end == JobResult::Stopped);
        // Where the station's own outcome names no particular cause, the job's reason is used to
        // find one.
        if (op.stationResult.kind == StationResult::NotSent && op.stationResult.why == StationResult::Other)
            op.stationResult.why = StationResult::whyOfReason(result.reason);
        // Both times are the moment the job's result was logged, not the moment a frame left or an
        // answer came.
        if (op.stationResult.wasSent())
            op.stationResult.sentAt = op.when;
        if (op.stationResult.acknowledged())
            op.stationResult.answeredAt = op.when;
        addOperation(op);
    }
}
