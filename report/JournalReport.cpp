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

#include <utility>

namespace Report {

namespace {

// A journal read for its history: at most this much of it.
constexpr qint64 kMaxJournalBytes = 512LL * 1024 * 1024;

// Maps the journal's word for an operation to the run log's kind. The match is exact; a word that
// is not listed returns false and leaves *kind as it was, which is how takeJournalHistory passes
// over events of other operations.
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

// The journal's outcome as the run log words it.
void outcomeOf(const JournalOutcome &o, RunOperation *op)
{
    // Copied for every outcome, since countOf words a stopped or failed job from these two, as in
    // "10 of 82 frames".
    op->done = o.done;
    op->total = o.total;
    switch (o.kind) {
    // In outcomeText's switch, Given is the one outcome worded from detail, so the words have to
    // be put there.
    case JournalOutcome::Kind::Sending:
        op->outcome = RunOperation::Outcome::Given;
        op->detail = QCoreApplication::translate("CommissioningReport", "under way");
        break;
    case JournalOutcome::Kind::Sent: op->outcome = RunOperation::Outcome::Sent; break;
    // A late acknowledgement counts like one in time: both read "confirmed by the station".
    case JournalOutcome::Kind::Acknowledged:
    case JournalOutcome::Kind::AcknowledgedLate: op->outcome = RunOperation::Outcome::Confirmed; break;
    case JournalOutcome::Kind::NoAnswer: op->outcome = RunOperation::Outcome::NotConfirmed; break;
    case JournalOutcome::Kind::Stopped: op->outcome = RunOperation::Outcome::Stopped; break;
    // Three reasons have an outcome with words of its own. Any other stays a failure and keeps its
    // reason, which reasonText words later.
    case JournalOutcome::Kind::NotSent:
        if (o.reason == QLatin1String("notBuilt"))
            op->outcome = RunOperation::Outcome::NotBuilt;
        else if (o.reason == QLatin1String("noCard"))
            op->outcome = RunOperation::Outcome::NoCard;
        else if (o.reason == QLatin1String("stopped"))
            op->outcome = RunOperation::Outcome::Stopped;
        else {
            op->outcome = RunOperation::Outcome::Failed;
            op->reason = o.reason;
        }
        break;
    }
    // Sent counts as ok beside whatever acknowledged() accepts: a job sent without a confirmation
    // is no failure.
    op->ok = o.acknowledged() || o.kind == JournalOutcome::Kind::Sent;
}

} // namespace

// The states come first: takeJournalStates sets the path and file name that takeJournalHistory
// works from. The second half needs the Input alone, not the SiteJournal.
void takeFromJournal(Input &in, const SiteJournal &journal, const QVector<Station> &stations, int maxHistory)
{
    takeJournalStates(in, journal, stations);
    takeJournalHistory(in, maxHistory);
}

void takeJournalStates(Input &in, const SiteJournal &journal, const QVector<Station> &stations)
{
    // Cleared before the checks, so that an early return leaves no path from an earlier call and
    // takeJournalHistory then does nothing.
    in.journalHistoryPath.clear();
    // A project without a journal reports this run's record, as it always did.
    if (journal.path().isEmpty() || journal.isLoading() || !QFileInfo::exists(journal.path()))
        return;
    in.journalFile = QFileInfo(journal.path()).fileName();
    in.journalHistoryPath = journal.path();
    const QByteArray digest = journal.siteDigest();
    in.journalStates.clear();
    in.journalStates.reserve(stations.size());
    for (const Station &s : stations) {
        // The journal's index is asked by the number in the id, while the text is stored under the
        // whole id.
        const int number = splitIdentifier(s.id).number();
        const StationStates::State state = StationStates::stateOf(journal.index(), number, digest);
        const QString note = StationStates::stateNote(journal.index(), number, state);
        in.journalStates.insert(s.id, note.isEmpty() ? StationStates::stateText(state)
                                                     : StationStates::stateText(state) + QStringLiteral(", ") + note);
    }

}

void takeJournalHistory(Input &in, int maxHistory)
{
    // Takes the path out and leaves it empty, so one takeJournalStates serves one read: a second
    // call returns at once and leaves in.run as it is.
    const QString path = std::exchange(in.journalHistoryPath, QString());
    if (path.isEmpty())
        return;
    // The history: each station's event of an operation that sends, in time order.
    const FileAccess::ReadResult file = FileAccess::readRegularFile(
        path, kMaxJournalBytes, FileAccess::Links::Refuse, FileAccess::OverLimit::TakeFirstPart);
    in.historyLeftOut = 0;
    if (!file.ok)
        return;
    const QVector<JournalEvent> events = Journal::readEvents(file.bytes, nullptr, in.journalFile);
    QVector<RunOperation> history;
    for (const JournalEvent &e : events) {
        RunOperation op;
        // kindOf does two things here: it decides whether the event counts and it fills op.kind.
        if (e.kind != JournalEvent::Kind::Station || !kindOf(e.operation, &op.kind))
            continue;
        op.when = e.time.toLocalTime();
        // An empty station stands for every station; fromRunLog applies such an upload to each
        // row.
        op.station = e.station == QLatin1String("all") ? QString() : e.station;
        outcomeOf(e.outcome, &op);
        QStringList by;
        // Who did it and with what, as in "user@host, program 1.2". Either of user and host is
        // enough for the first part; the "@" stays beside an empty one.
        if (!e.user.isEmpty() || !e.host.isEmpty())
            by << (e.user + QLatin1Char('@') + e.host);
        if (!e.program.isEmpty())
            by << (e.program + QLatin1Char(' ') + e.version).trimmed();
        // An outcome with words of its own leaves the detail free to say who did it. For a job
        // under way the detail is the text itself and must stay.
        if (op.outcome != RunOperation::Outcome::Given)
            op.detail = by.join(QStringLiteral(", "));
        history.append(op);
    }
    if (history.size() > maxHistory) {
        // The oldest go: 1200 events with maxHistory 1000 give historyLeftOut 200, and the first
        // 200 are erased. Counted before the erase changes the size.
        in.historyLeftOut = history.size() - maxHistory;
        history.erase(history.begin(), history.begin() + (history.size() - maxHistory));
    }
    RunLog log;
    for (const RunOperation &op : qAsConst(history))
        log.addOperation(op);
    // Replaces the run's record with one built from the journal, so its station rows rest on the
    // kept events and, when one was made, the scan.
    in.run = fromRunLog(log, in.stations, in.scanMade ? in.scan : QVector<StationStatus>());
}

} // namespace Report
