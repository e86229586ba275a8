#include "site/RunLog.h"

#include "common/Protocol.h"
#include "jobs/Job.h"

RunLog::RunLog(QObject *parent)
    : QObject(parent)
{
}

void RunLog::addOperation(RunOperation::Kind kind, const QString &station, bool ok, const QString &detail)
{
    RunOperation op;
    op.when = QDateTime::currentDateTime();
    op.kind = kind;
    op.station = station;
    op.ok = ok;
    op.detail = detail;
    if (kind == RunOperation::Kind::ConfigurationAccepted || kind == RunOperation::Kind::FirmwareAccepted) {
        op.result.kind = StationResult::Acknowledged;
        op.result.answeredAt = op.when;
    } else {
        op.result.kind = ok ? StationResult::Sent : StationResult::NotSent;
        if (!ok)
            op.result.why = StationResult::whyOfReason(detail);
        op.result.detail = ok ? QString() : detail;
    }
    addOperation(op);
}

void RunLog::addOperation(const RunOperation &operation)
{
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

} // namespace

void RunLog::addJobResult(const QString &operation, const JobResult &result)
{
    RunOperation::Kind kind;
    if (!kindOf(operation, &kind))
        return;
    if (result.stations.isEmpty()) {
        addOperation(kind, QString(), false, result.reason.isEmpty() ? QStringLiteral("nothing to do") : result.reason);
        return;
    }
    const StationResult::Unit unit = kind == RunOperation::Kind::FirmwareUpload ? StationResult::Chunks
        : kind == RunOperation::Kind::Reboot || kind == RunOperation::Kind::DeleteConfiguration
        ? StationResult::Command
        : StationResult::Frames;
    const QDateTime now = QDateTime::currentDateTime();
    for (const StationOutcome &o : result.stations) {
        RunOperation op;
        op.when = now;
        op.kind = kind;
        op.station = o.station;
        op.result = StationResult::ofJob(o, unit, result.end == JobResult::Stopped);
        if (op.result.wasSent())
            op.result.sentAt = now;
        if (op.result.acknowledged())
            op.result.answeredAt = now;
        if (op.result.kind == StationResult::NotSent && op.result.why == StationResult::Other)
            op.result.why = StationResult::whyOfReason(result.reason);
        // A serial write is good when confirmed; the others when all went out.
        op.ok = op.result.good(kind == RunOperation::Kind::SerialWrite);
        op.detail = op.result.detailText();
        addOperation(op);
    }
}
