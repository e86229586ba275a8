// The report's station states and history from the project's journal: every
// run of every program and person that recorded in it, not only this one.
#include "report/CommissioningReport.h"

#include "common/Identifier.h"
#include "files/FileAccess.h"
#include "site/JournalEvent.h"
#include "site/SiteJournal.h"
#include "site/StationStates.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Report {

namespace {

// A journal read for its history: at most this much of it.
constexpr qint64 kMaxJournalBytes = 512LL * 1024 * 1024;

bool kindOf(const QString &operation, RunOperation::Kind *kind)
{
    if (operation == QLatin1String("write"))
        *kind = RunOperation::Kind::EthernetWrite;
    else if (operation == QLatin1String("serialWrite"))
        *kind = RunOperation::Kind::SerialWrite;
    else if (operation == QLatin1String("upload"))
        *kind = RunOperation::Kind::FirmwareUpload;
    else if (operation == QLatin1String("reboot"))
        *kind = RunOperation::Kind::Reboot;
    else if (operation == QLatin1String("delete"))
        *kind = RunOperation::Kind::DeleteConfiguration;
    else
        return false;
    return true;
}

QString outcomeText(const JournalOutcome &o)
{
    const QString at = o.at.isValid() ? o.at.toLocalTime().toString(QStringLiteral("HH:mm:ss")) : QString();
    switch (o.kind) {
    case JournalOutcome::Kind::Sending: return QCoreApplication::translate("CommissioningReport", "under way");
    case JournalOutcome::Kind::Sent: return QCoreApplication::translate("CommissioningReport", "sent");
    case JournalOutcome::Kind::Acknowledged: return QCoreApplication::translate("CommissioningReport", "acknowledged %1").arg(at).trimmed();
    case JournalOutcome::Kind::AcknowledgedLate: return QCoreApplication::translate("CommissioningReport", "acknowledged late %1").arg(at).trimmed();
    case JournalOutcome::Kind::NoAnswer: return QCoreApplication::translate("CommissioningReport", "no answer");
    case JournalOutcome::Kind::Stopped: return QCoreApplication::translate("CommissioningReport", "stopped at %1 of %2").arg(o.done).arg(o.total);
    case JournalOutcome::Kind::NotSent:
        return o.reason.isEmpty() ? QCoreApplication::translate("CommissioningReport", "not sent") : QCoreApplication::translate("CommissioningReport", "not sent (%1)").arg(o.reason);
    }
    return QString();
}

} // namespace

void takeFromJournal(Input &in, const SiteJournal &journal, const QVector<Station> &stations, int maxHistory)
{
    // A project without a journal reports this run's record, as it always did.
    if (journal.path().isEmpty() || journal.isLoading() || !QFileInfo::exists(journal.path()))
        return;
    in.journalFile = QFileInfo(journal.path()).fileName();
    const QByteArray digest = journal.siteDigest();
    in.states.clear();
    in.states.reserve(stations.size());
    for (const Station &s : stations) {
        const int number = splitIdentifier(s.id).number();
        const StationStates::State state = StationStates::stateOf(journal.index(), number, digest);
        in.states.append({s.id, s.name, StationStates::stateText(state),
                          StationStates::stateNote(journal.index(), number, state)});
    }

    // The history: each station's event of an operation that sends, in time order.
    const FileAccess::ReadResult file = FileAccess::readRegularFile(
        journal.path(), kMaxJournalBytes, FileAccess::Links::Refuse, FileAccess::OverLimit::TakeFirstPart);
    in.operations.clear();
    in.historyLeftOut = 0;
    if (!file.ok)
        return;
    const QVector<JournalEvent> events = Journal::readEvents(file.bytes, nullptr, in.journalFile);
    QVector<RunOperation> history;
    for (const JournalEvent &e : events) {
        RunOperation::Kind kind;
        if (e.kind != JournalEvent::Kind::Station || !kindOf(e.operation, &kind))
            continue;
        RunOperation op;
        op.when = e.time.toLocalTime();
        op.kind = kind;
        op.station = e.station == QLatin1String("all") ? QString() : e.station;
        op.ok = e.outcome.acknowledged()
            || (e.outcome.kind == JournalOutcome::Kind::Sent
                && (kind == RunOperation::Kind::Reboot || kind == RunOperation::Kind::DeleteConfiguration));
        QStringList by;
        if (!e.user.isEmpty() || !e.host.isEmpty())
            by << (e.user + QLatin1Char('@') + e.host);
        if (!e.program.isEmpty())
            by << (e.program + QLatin1Char(' ') + e.version).trimmed();
        op.detail = outcomeText(e.outcome) + (by.isEmpty() ? QString() : QStringLiteral(" — ") + by.join(QStringLiteral(", ")));
        history.append(op);
    }
    if (history.size() > maxHistory) {
        in.historyLeftOut = history.size() - maxHistory;
        history.erase(history.begin(), history.begin() + (history.size() - maxHistory));
    }
    in.operations = std::move(history);
}

} // namespace Report
