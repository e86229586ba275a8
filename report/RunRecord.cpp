/*
 * Turns a log of operations into the report's two lists and words the cells that show them.
 * fromRunLog makes a row for each station id, lays the scan over the rows, then walks the log in
 * order: each operation becomes an event of the history and may change its station's row. The text
 * functions read those rows and events afterwards and change nothing. configurationText and
 * firmwareText build on outcomeText, which in turn uses reasonText and countOf.
 */
#include "report/RunRecord.h"

#include "common/OutsideText.h"
#include "common/TextLocale.h"

#include <QCoreApplication>
#include <QHash>

namespace Report {

namespace {

// Time of day alone, as in "09:05:07". An invalid time gives an empty string, so the words around
// it stand without one.
QString timeOf(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

bool isConfiguration(RunOperation::Kind kind)
{
    return kind == RunOperation::Kind::SerialWrite || kind == RunOperation::Kind::EthernetWrite
        || kind == RunOperation::Kind::DeleteConfiguration;
}

// "1,234 of 25,718 frames", in the language's digit grouping.
QString countOf(const Event &e, bool chunks)
{
    // Both numbers go in with one arg call, which replaces %1 and %2 together, so the text of the
    // first cannot be taken for a placeholder.
    const QLocale locale = TextLocale::current();
    return (chunks ? QCoreApplication::translate("CommissioningReport", "%1 of %2 chunks") : QCoreApplication::translate("CommissioningReport", "%1 of %2 frames"))
        .arg(locale.toString(e.done), locale.toString(e.total));
}

// Words the job's reason codes by exact match. An unknown word is shown as an excerpt of what
// came, and an empty one gives an empty text, which outcomeText takes as no reason to add.
QString reasonText(const QString &reason)
{
    if (reason == QLatin1String("noImage"))
        return QCoreApplication::translate("CommissioningReport", "no encrypted firmware was made");
    if (reason == QLatin1String("portClosed"))
        return QCoreApplication::translate("CommissioningReport", "the serial port was not open");
    if (reason == QLatin1String("findings"))
        return QCoreApplication::translate("CommissioningReport", "the project failed its check");
    if (reason == QLatin1String("notBuilt"))
        return QCoreApplication::translate("CommissioningReport", "the configuration cannot be built");
    if (reason == QLatin1String("noCard"))
        return QCoreApplication::translate("CommissioningReport", "no network card was chosen");
    if (reason == QLatin1String("deviceLost"))
        return QCoreApplication::translate("CommissioningReport", "the serial device went away");
    if (reason == QLatin1String("lockFailed"))
        return QCoreApplication::translate("CommissioningReport", "the sending lock could not be used");
    if (reason == QLatin1String("unknownStation"))
        return QCoreApplication::translate("CommissioningReport", "the station is not in the project");
    return reason.isEmpty() ? QString() : OutsideText::excerpt(reason);
}

} // namespace

// Copies an operation into a history line. op.result() is asked once, here, so that fromRunLog and
// the texts judge by the same value.
Event eventOf(const RunOperation &op)
{
    Event e;
    e.when = op.when;
    e.kind = op.kind;
    e.station = op.station;
    e.result = op.result();
    e.outcome = op.outcome;
    e.done = op.done;
    e.total = op.total;
    e.reason = op.reason;
    e.detail = op.detail;
    e.stationResult = op.stationResult;
    return e;
}

// Three passes in this order: rows, scan, operations. The last two find a row through the hash of
// ids. A scan entry for an id outside the project is dropped, while an operation for one still
// goes into the history.
RunRecord fromRunLog(const RunLog &log, const QVector<Station> &stations, const QVector<StationStatus> &scan)
{
    RunRecord record;
    record.stations.reserve(stations.size());
    QHash<QString, int> row;
    row.reserve(stations.size());
    for (const Station &s : stations) {
        if (row.contains(s.id))
            continue; // the first station of an id is the one the site knows
        // Inserted before the append, so the size is the position the new row is about to get.
        row.insert(s.id, record.stations.size());
        StationState state;
        state.station = s.id;
        state.name = s.name;
        record.stations.append(state);
    }
    for (const StationStatus &st : scan) {
        // value(0) gives a default Station when the scan entry holds none, where an index would
        // read past the end.
        const Station s = st.station.value(0);
        const auto it = row.constFind(s.id);
        if (it == row.constEnd())
            continue;
        // Written over without a check, so of two scan entries for one station the later one
        // stands.
        StationState &state = record.stations[it.value()];
        state.scanColour = st.color;
        state.reportedIp = st.reportedIp;
        state.reportedVersion = st.version;
        state.reportedFirmware = st.fwName;
    }

    record.history.reserve(log.operations().size());
    for (const RunOperation &op : log.operations()) {
        const Event e = eventOf(op);
        // Appended before any check of the station, so the history also keeps what changes no row:
        // a reboot, or an operation for a station outside the project.
        record.history.append(e);
        // A stopped or failed operation counts as having reached the station, since part of it may
        // have arrived; NotSent alone does not.
        const bool reached = e.result != RunOperation::Result::NotSent;
        auto apply = [&](StationState &state) {
            switch (e.kind) {
            // Writes and deletions share one slot, so a deletion replaces the write before it.
            // Written at 12:00, then a write not sent at 12:05: the one of 12:00 stays. When
            // neither was sent, the second replaces the first.
            case RunOperation::Kind::SerialWrite:
            case RunOperation::Kind::EthernetWrite:
            case RunOperation::Kind::DeleteConfiguration:
                // Nothing of a write that never began changes the station:
                // what reached it before stays its state.
                if (reached || !state.hasConfiguration
                    || state.configuration.result == RunOperation::Result::NotSent) {
                    state.hasConfiguration = true;
                    state.configuration = e;
                    // An earlier acknowledgement belonged to the write just replaced; left here,
                    // it would make the new one look taken.
                    state.configurationTaken = QDateTime();
                }
                break;
            // An acknowledgement dated before the write on record is left out: with a write of
            // 12:05, one of 12:01 changes nothing. With no write on record it is kept as it is.
            case RunOperation::Kind::ConfigurationAccepted:
                // The acknowledgement of a write that ended before it came.
                if (!state.hasConfiguration || state.configuration.when <= e.when)
                    state.configurationTaken = e.when;
                break;
            // The same rule as for configurations, in a slot of its own, so an upload leaves the
            // configuration's state alone.
            case RunOperation::Kind::FirmwareUpload:
                if (reached || !state.hasFirmware || state.firmware.result == RunOperation::Result::NotSent) {
                    state.hasFirmware = true;
                    state.firmware = e;
                    state.firmwareTaken = QDateTime();
                }
                break;
            // As with a configuration, an acceptance older than the upload on record is ignored.
            case RunOperation::Kind::FirmwareAccepted:
                if (!state.hasFirmware || state.firmware.when <= e.when)
                    state.firmwareTaken = e.when;
                break;
            // A reboot is a line of the history and alters neither slot.
            case RunOperation::Kind::Reboot:
                break;
            }
        };
        if (e.station.isEmpty()) {
            // An upload to every station, or a job that sent nothing.
            if (e.kind == RunOperation::Kind::FirmwareUpload && reached)
                for (StationState &state : record.stations)
                    apply(state);
            // Without a station there is no single row to look up.
            continue;
        }
        const auto it = row.constFind(e.station);
        if (it != row.constEnd())
            apply(record.stations[it.value()]);
    }
    return record;
}

QString resultText(RunOperation::Result result)
{
    switch (result) {
    case RunOperation::Result::Done:
        return QCoreApplication::translate("CommissioningReport", "done");
    case RunOperation::Result::Failed:
        return QCoreApplication::translate("CommissioningReport", "failed");
    case RunOperation::Result::Stopped:
        return QCoreApplication::translate("CommissioningReport", "stopped part-way");
    case RunOperation::Result::NotSent:
        return QCoreApplication::translate("CommissioningReport", "not sent");
    }
    // Reached by a value that has no case above; it gives an empty text.
    return QString();
}

// The two acceptances have words as well, since each is a line of the history beside the write or
// upload it answers.
QString operationText(RunOperation::Kind kind)
{
    switch (kind) {
    case RunOperation::Kind::SerialWrite:
        return QCoreApplication::translate("CommissioningReport", "Configuration over RS232");
    case RunOperation::Kind::EthernetWrite:
        return QCoreApplication::translate("CommissioningReport", "Configuration over Ethernet");
    case RunOperation::Kind::FirmwareUpload:
        return QCoreApplication::translate("CommissioningReport", "Firmware upload");
    case RunOperation::Kind::Reboot:
        return QCoreApplication::translate("CommissioningReport", "Reboot");
    case RunOperation::Kind::DeleteConfiguration:
        return QCoreApplication::translate("CommissioningReport", "Configuration deleted");
    case RunOperation::Kind::ConfigurationAccepted:
        return QCoreApplication::translate("CommissioningReport", "Configuration taken by the station");
    case RunOperation::Kind::FirmwareAccepted:
        return QCoreApplication::translate("CommissioningReport", "Firmware taken by the station");
    }
    return QString();
}

// Picks the words in two steps. An event that carries a station result is worded from that result;
// one that carries none, or that has the station's own words, goes on to the switch and is worded
// from its outcome, counts, reason and detail.
QString outcomeText(const Event &e)
{
    // One record of each event: the same words as the windows.
    // An entry of only ok and detail that went well: the station's own words ("Ok").
    const bool ownWords = e.outcome == RunOperation::Outcome::Given && e.stationResult.kind == StationResult::Sent
        && !e.detail.isEmpty();
    // Outcome Given, result Sent and detail "Ok" make ownWords true: this block is passed over and
    // the switch returns "Ok".
    if (e.stationResult.kind != StationResult::None && !ownWords) {
        const StationResult &r = e.stationResult;
        // A why of no word of its own: what the job or the station said.
        const bool ownWhy = (r.why == StationResult::NoWhy || r.why == StationResult::Other) && !r.detail.isEmpty();
        const QString said = OutsideText::excerpt(r.detail, OutsideText::kLogCharacters);
        if (ownWhy && r.kind == StationResult::NotSent)
            return QCoreApplication::translate("StationResult", "not sent: %1").arg(said);
        // Keeps the result's text and adds the detail in brackets. Both go in with one arg call,
        // so a "%2" inside the first is not replaced by the second.
        if (ownWhy && r.kind == StationResult::Failed)
            return QStringLiteral("%1 (%2)").arg(r.text(), said);
        return r.text();
    }
    // An upload is counted in chunks, every other operation in frames.
    const bool chunks = e.kind == RunOperation::Kind::FirmwareUpload;
    switch (e.outcome) {
    case RunOperation::Outcome::Given:
        return OutsideText::excerpt(e.detail, OutsideText::kLogCharacters);
    case RunOperation::Outcome::NotStarted:
        return QCoreApplication::translate("CommissioningReport", "not sent: the job ended before this station");
    case RunOperation::Outcome::Sent:
        return chunks ? QCoreApplication::translate("CommissioningReport", "every chunk sent") : QCoreApplication::translate("CommissioningReport", "sent");
    case RunOperation::Outcome::Confirmed:
        return QCoreApplication::translate("CommissioningReport", "confirmed by the station");
    case RunOperation::Outcome::NotConfirmed:
        return QCoreApplication::translate("CommissioningReport", "sent, not confirmed in time");
    case RunOperation::Outcome::NotBuilt:
        return QCoreApplication::translate("CommissioningReport", "the configuration cannot be built");
    case RunOperation::Outcome::NoCard:
        return QCoreApplication::translate("CommissioningReport", "not sent: no network card was chosen");
    case RunOperation::Outcome::Stopped:
        // With done 10 and total 82 an interrupted write reads "stopped after 10 of 82 frames";
        // with done 0 it reads as not sent.
        return e.done > 0 ? QCoreApplication::translate("CommissioningReport", "stopped after %1").arg(countOf(e, chunks))
                          : QCoreApplication::translate("CommissioningReport", "not sent: stopped before its first frame");
    case RunOperation::Outcome::Failed: {
        const QString why = reasonText(e.reason);
        // A total of 0 leaves no count worth showing. Done 10, total 82 and reason "deviceLost"
        // give "failed after 10 of 82 frames: the serial device went away".
        const QString at = e.total > 0 ? QCoreApplication::translate("CommissioningReport", "failed after %1").arg(countOf(e, chunks)) : QCoreApplication::translate("CommissioningReport", "failed");
        return why.isEmpty() ? at : at + QStringLiteral(": ") + why;
    }
    case RunOperation::Outcome::NothingToDo: {
        const QString why = reasonText(e.reason);
        return why.isEmpty() ? QCoreApplication::translate("CommissioningReport", "nothing was sent") : QCoreApplication::translate("CommissioningReport", "nothing was sent: %1").arg(why);
    }
    }
    return QString();
}

QString configurationText(const StationState &s)
{
    // An acknowledgement can stand without a write on record, when the log held none for this
    // station; its time is then all there is to tell.
    if (!s.hasConfiguration)
        return s.configurationTaken.isValid() ? QCoreApplication::translate("CommissioningReport", "taken by the station %1").arg(timeOf(s.configurationTaken))
                                              : QCoreApplication::translate("CommissioningReport", "not written in this run");
    const Event &e = s.configuration;
    const bool deleted = e.kind == RunOperation::Kind::DeleteConfiguration;
    QString text;
    switch (e.result) {
    case RunOperation::Result::Done:
        // The deletion is tested first, so a confirmed one reads "deleted" and not "written and
        // confirmed".
        if (deleted)
            text = QCoreApplication::translate("CommissioningReport", "deleted %1").arg(timeOf(e.when));
        else if (e.outcome == RunOperation::Outcome::Confirmed)
            text = QCoreApplication::translate("CommissioningReport", "written and confirmed %1").arg(timeOf(e.when));
        else
            text = QCoreApplication::translate("CommissioningReport", "written %1").arg(timeOf(e.when));
        break;
    // No time is given here, as nothing was done to the station at that moment; the outcome's
    // words say why.
    case RunOperation::Result::NotSent:
        text = deleted ? QCoreApplication::translate("CommissioningReport", "not deleted: %1").arg(outcomeText(e)) : QCoreApplication::translate("CommissioningReport", "not written: %1").arg(outcomeText(e));
        break;
    case RunOperation::Result::Stopped:
    case RunOperation::Result::Failed:
        // The time is joined on after arg, behind the outcome's words: "write: stopped after 10 of
        // 82 frames 12:34:58".
        text = (deleted ? QCoreApplication::translate("CommissioningReport", "deletion: %1") : QCoreApplication::translate("CommissioningReport", "write: %1")).arg(outcomeText(e)) + QLatin1Char(' ') + timeOf(e.when);
        break;
    }
    // Adds the acknowledgement where the outcome does not tell it: "written 12:34:50; taken by the
    // station 12:34:58". A confirmed write says so already, and after a deletion "taken" would
    // read as if a configuration were there.
    if (s.configurationTaken.isValid() && !deleted && e.outcome != RunOperation::Outcome::Confirmed)
        text += QStringLiteral("; ") + QCoreApplication::translate("CommissioningReport", "taken by the station %1").arg(timeOf(s.configurationTaken));
    return text;
}

// Up to three parts in this order: what the scan reported, the last upload, the station's
// acceptance, as in "reports name 2.1; uploaded 12:00:05; taken by the station 12:01:10". Each can
// stand without the others, and a dash fills the cell when there are none.
QString firmwareText(const StationState &s)
{
    QStringList parts;
    // One of the two is enough; trimmed drops the space that the empty one leaves.
    if (!s.reportedFirmware.isEmpty() || !s.reportedVersion.isEmpty())
        parts << QCoreApplication::translate("CommissioningReport", "reports %1").arg(OutsideText::excerpt(
            (s.reportedFirmware + QLatin1Char(' ') + s.reportedVersion).trimmed()));
    if (s.hasFirmware) {
        const Event &e = s.firmware;
        switch (e.result) {
        case RunOperation::Result::Done:
            parts << QCoreApplication::translate("CommissioningReport", "uploaded %1").arg(timeOf(e.when));
            break;
        case RunOperation::Result::NotSent:
            parts << QCoreApplication::translate("CommissioningReport", "not uploaded: %1").arg(outcomeText(e));
            break;
        case RunOperation::Result::Stopped:
        case RunOperation::Result::Failed:
            parts << QCoreApplication::translate("CommissioningReport", "upload: %1").arg(outcomeText(e));
            break;
        }
    }
    if (s.firmwareTaken.isValid())
        parts << QCoreApplication::translate("CommissioningReport", "taken by the station %1").arg(timeOf(s.firmwareTaken));
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral("; "));
}

// Any colour but green and red reads as no answer, the empty one too, so scanText must deal with a
// station missing from the scan before it calls this.
QString scanStateText(const QString &colour)
{
    if (colour == QLatin1String("green"))
        return QCoreApplication::translate("CommissioningReport", "answered, as in the project");
    if (colour == QLatin1String("red"))
        return QCoreApplication::translate("CommissioningReport", "answered with another address");
    return QCoreApplication::translate("CommissioningReport", "did not answer");
}

// The order of the tests matters: no scan at all, then a station not in it, then a red one with
// its address. A red one without an address falls through to the general words of scanStateText.
QString scanText(const StationState &s, bool scanMade)
{
    if (!scanMade)
        return QStringLiteral("—");
    if (s.scanColour.isEmpty())
        return QCoreApplication::translate("CommissioningReport", "not in the scan");
    if (s.scanColour == QLatin1String("red") && !s.reportedIp.isEmpty())
        return QCoreApplication::translate("CommissioningReport", "answered from %1").arg(OutsideText::excerpt(s.reportedIp));
    return scanStateText(s.scanColour);
}

} // namespace Report
