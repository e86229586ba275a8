/*
 * Keeps the state of each station through one round of sends and words it for the user. start()
 * puts the round's stations to Waiting, the event methods move them on, and finish() closes those
 * still open. m_ids holds the round order and m_results the states, both filled by start() from
 * the same ids, so an event for an id outside the round changes nothing. summary() and csv() read
 * both and change neither. The free functions at the end estimate a write beforehand and share no
 * state with the results.
 */
#include "site/RoundResults.h"

#include "bulk/CsvText.h"
#include "common/Identifier.h"
#include "common/Protocol.h"
#include "delivery/StationConfig.h"

#include <QCoreApplication>

namespace {

// A fresh result, so that reason, counts and times of the state before it do not carry over.
StationResult ofKind(StationResult::Kind kind, StationResult::Unit unit)
{
    StationResult r;
    r.kind = kind;
    r.unit = unit;
    return r;
}

// RoundResults is no QObject and has no tr() of its own; the context must match the one in the
// QT_TRANSLATE_N_NOOP marks below.
QString tr(const char *text)
{
    return QCoreApplication::translate("RoundResults", text);
}

} // namespace

void RoundResults::start(Operation operation, const QStringList &ids)
{
    // Set before the loop, because unit() derives the unit from it.
    m_operation = operation;
    // The stations it leaves out keep what their last round said.
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it)
        if (it->kind != StationResult::Waiting)
            m_earlier.insert(it.key(), *it);
    m_ids.clear();
    m_results.clear();
    for (const QString &id : ids) {
        if (m_results.contains(id))
            continue; // a station ticked twice is written once
        m_ids.append(id);
        // Without this, a station still Waiting when a later round leaves it out would show a
        // result from two rounds back, as Waiting is not copied to m_earlier.
        m_earlier.remove(id);
        m_results.insert(id, ofKind(StationResult::Waiting, unit()));
    }
}

void RoundResults::sent(const QString &id, const QDateTime &at)
{
    const auto it = m_results.find(id);
    if (it == m_results.end())
        return;
    // Read before the assignment below replaces the whole result. With a total of 82 from an
    // earlier update(), the station ends as 82 of 82.
    const qint64 total = it->total;
    *it = ofKind(StationResult::Sent, unit());
    it->done = it->total = total;
    it->sentAt = at;
}

// Replaces the whole result, so only the reason remains and any progress is dropped.
void RoundResults::notSent(const QString &id, StationResult::Why why)
{
    const auto it = m_results.find(id);
    if (it == m_results.end())
        return;
    *it = ofKind(StationResult::NotSent, unit());
    it->why = why;
}

// Progress from the job never overrides an answer or a NoAnswer. From Sent, only an acknowledged
// result or NoAnswer gets through, so a delayed Sending cannot take the station back.
void RoundResults::update(const QString &id, const StationResult &result)
{
    const auto it = m_results.find(id);
    if (it == m_results.end() || it->acknowledged() || it->kind == StationResult::NoAnswer)
        return;
    // Sent with an acknowledgement awaited stays sent until the answer or the wait's end.
    if (it->kind == StationResult::Sent && !result.acknowledged() && result.kind != StationResult::NoAnswer)
        return;
    *it = result;
    // The unit follows the round's operation, whatever the caller filled in.
    it->unit = unit();
}

// Changes the result in place, so sentAt and the frame counts survive beside the time of the
// answer. A second answer finds the station already acknowledged and alters neither its time nor
// its kind.
void RoundResults::acknowledged(const QString &id, bool late, const QDateTime &at)
{
    const auto it = m_results.find(id);
    if (m_operation != Operation::Write || it == m_results.end()
        || (it->kind != StationResult::Sent && it->kind != StationResult::NoAnswer
            && it->kind != StationResult::Waiting))
        return;
    // Being late is the caller's verdict; it is not worked out from NoAnswer or from sentAt.
    it->kind = late ? StationResult::AcknowledgedLate : StationResult::Acknowledged;
    it->answeredAt = at;
    it->why = StationResult::NoWhy;
}

// The end of the wait. A station acknowledged in the meantime is in neither of the two kinds and
// keeps its answer; sentAt stays too.
void RoundResults::noAnswer(const QString &id)
{
    const auto it = m_results.find(id);
    if (m_operation == Operation::Write && it != m_results.end()
        && (it->kind == StationResult::Sent || it->kind == StationResult::Waiting))
        it->kind = StationResult::NoAnswer;
}

// Leaves m_ids alone, so the round order, the total in summary() and the lines of csv() still
// cover the whole round.
void RoundResults::resume(const QStringList &ids)
{
    for (const QString &id : ids) {
        const auto it = m_results.find(id);
        if (it != m_results.end())
            *it = ofKind(StationResult::Waiting, unit());
    }
}

// Walks m_ids because a QHash has no order of its own. Stations whose configuration cannot be
// built are left out although they were not sent.
QStringList RoundResults::notSent() const
{
    QStringList out;
    for (const QString &id : m_ids) {
        const StationResult r = m_results.value(id);
        if (r.continuable() && r.why != StationResult::NotBuildable)
            out.append(id);
    }
    return out;
}

// Sent is left as it is, since an acknowledgement or the end of its wait can still follow. A
// station Sending at 10 of 82 becomes Stopped and keeps those numbers; one Sending at 0 becomes
// NotSent.
void RoundResults::finish()
{
    for (StationResult &r : m_results)
        if (r.kind == StationResult::Waiting || r.kind == StationResult::Sending || r.kind == StationResult::Paused) {
            // Part-way when the job ended: stopped at what went out.
            const bool partWay = r.done > 0 && r.kind != StationResult::Waiting;
            // A reason given earlier is kept; StoppedBefore only fills in where there was none.
            const StationResult::Why why = r.why;
            r.kind = partWay ? StationResult::Stopped : StationResult::NotSent;
            r.why = partWay ? StationResult::NoWhy : (why == StationResult::NoWhy ? StationResult::StoppedBefore : why);
        }
}

int RoundResults::count(StationResult::Kind kind) const
{
    int n = 0;
    for (const StationResult &r : m_results)
        n += r.kind == kind;
    return n;
}

// Empty for a delete or a reboot, as acknowledged() and noAnswer() act on writes alone.
QStringList RoundResults::unacknowledged() const
{
    QStringList out;
    if (m_operation != Operation::Write)
        return out;
    // Only what went out: a station not sent is for going on, not a retry.
    for (const QString &id : m_ids)
        if (m_results.value(id).retryable())
            out.append(id);
    return out;
}

// Sorts the stations into lists by kind first, then joins the lists that are not empty. The vector
// is indexed by the kind's value, so a kind stored here must not be greater than NotSent.
QString RoundResults::summary(int maxNamed) const
{
    const int total = m_ids.size();
    // Each kind counted on its own, in the order they matter to the user,
    // the stations named where something is left to do.
    QVector<QStringList> of(StationResult::NotSent + 1);
    // Kept apart from the other NotSent stations, so that each is counted in one part only.
    QStringList notBuilt;
    for (const QString &id : m_ids) {
        const StationResult r = m_results.value(id);
        if (r.kind == StationResult::NotSent && r.why == StationResult::NotBuildable)
            notBuilt << id;
        else if (r.kind == StationResult::Stopped || r.kind == StationResult::Failed)
            of[r.kind] << tr("%1 at %2").arg(id, r.unit == StationResult::Chunks
                                                      ? tr("chunk %1 of %2").arg(r.done).arg(r.total)
                                                      : tr("frame %1 of %2").arg(r.done).arg(r.total));
        else
            of[r.kind] << id;
    }
    // With maxNamed 10 and 12 stations, the first ten are named, followed by "and 2 more".
    const auto named = [maxNamed](const QStringList &ids) {
        QString names = ids.mid(0, maxNamed).join(QStringLiteral(", "));
        if (ids.size() > maxNamed)
            names = tr("%1 and %2 more").arg(names).arg(ids.size() - maxNamed);
        return names;
    };
    // The text arrives marked but untranslated; translating it here with the list's size fills in
    // %n and picks the plural form.
    const auto part = [&](const char *text, const QStringList &ids, bool withNames) {
        const QString counted = QCoreApplication::translate("RoundResults", text, nullptr, ids.size());
        return withNames ? tr("%1 (%2)").arg(counted, named(ids)) : counted;
    };
    QStringList parts;
    if (m_operation == Operation::Write) {
        // Late answers count as acknowledged and are then told again: 9 in time and 2 late of 40
        // give "11 of 40 acknowledged, 2 of them late".
        const int acknowledged = of[StationResult::Acknowledged].size() + of[StationResult::AcknowledgedLate].size();
        parts << tr("%1 of %2 acknowledged").arg(acknowledged).arg(total);
        if (!of[StationResult::AcknowledgedLate].isEmpty())
            parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n of them late"), of[StationResult::AcknowledgedLate], false);
        if (!of[StationResult::NoAnswer].isEmpty())
            parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n no answer"), of[StationResult::NoAnswer], true);
        if (!of[StationResult::Sent].isEmpty())
            parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n sent, not acknowledged"), of[StationResult::Sent], true);
    } else {
        parts << tr("Sent to %1 of %2 stations").arg(of[StationResult::Sent].size()).arg(total);
    }
    if (!of[StationResult::Refused].isEmpty())
        parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n answered without confirming"), of[StationResult::Refused], true);
    if (!of[StationResult::Stopped].isEmpty())
        parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n stopped"), of[StationResult::Stopped], true);
    if (!of[StationResult::Failed].isEmpty())
        parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n failed"), of[StationResult::Failed], true);
    if (!notBuilt.isEmpty())
        parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n cannot be built"), notBuilt, true);
    // Waiting is included so that the line also reads right while the round is running.
    const QStringList waiting = of[StationResult::NotSent] + of[StationResult::Waiting];
    if (!waiting.isEmpty())
        parts << part(QT_TRANSLATE_N_NOOP("RoundResults", "%n not sent"), waiting, false);
    return parts.join(QStringLiteral(", "));
}

QByteArray RoundResults::csv(const QHash<QString, QString> &names, char separator) const
{
    // In the language of the window, as the result column says it.
    const QString operation = m_operation == Operation::Write  ? tr("write configuration")
                              : m_operation == Operation::Delete ? tr("delete configuration")
                                                                 : tr("reboot");
    // The byte-order mark has to be the first bytes of the output.
    QByteArray out = Csv::utf8Bom();
    out += Csv::recordLine({tr("id"), tr("name"), tr("operation"), tr("result"), tr("time")}, separator);
    for (const QString &id : m_ids) {
        const StationResult r = m_results.value(id);
        // The text without its time: the time has a column of its own.
        StationResult untimed = r;
        // Both times are cleared on the copy only; r still supplies the time column.
        untimed.sentAt = untimed.answeredAt = QDateTime();
        // The answer's time wins over the sending's. With neither, the invalid date formats to an
        // empty cell.
        const QDateTime at = r.answeredAt.isValid() ? r.answeredAt : r.sentAt;
        out += Csv::recordLine({Csv::guardCell(id), Csv::guardCell(names.value(id)), operation,
                                untimed.text().trimmed(), at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                               separator);
    }
    return out;
}

// Rounds up, so a last partial piece takes a frame of its own: if a piece were 100 bytes, 250
// bytes would give (250 + 99) / 100 = 3. Widened before the addition so that it cannot overflow an
// int.
qint64 WritePlan::framesOf(int documentBytes)
{
    return documentBytes <= 0 ? 0 : (qint64(documentBytes) + Protocol::networkPieceBytes - 1) / Protocol::networkPieceBytes;
}

// At two copies and 20 ms after each, 82 frames take 82 x 2 x 20 = 3280 ms. The 64-bit frames come
// first, which keeps the whole product in 64 bits.
qint64 WritePlan::pacingMsOf(qint64 frames)
{
    return frames * Protocol::networkCopiesOfEachFrame * Protocol::pauseAfterFrameCopyMs;
}

WritePlan planConfigurationWrite(const QStringList &ids, const QVector<Station> &stations,
                                 const QVector<Group> &groups)
{
    WritePlan plan;
    plan.documentBytes.reserve(ids.size());
    QHash<int, int> lengthByDigits; // -1: cannot be built
    for (const QString &id : ids) {
        const Identifier own = splitIdentifier(id);
        // The cache key: 7 and 9 share the length under 1, while 110 is built anew under 3.
        // Identifiers that are not well formed share key 0.
        const int digits = own.isWellFormed() ? QString::number(own.number()).size() : 0;
        auto it = lengthByDigits.find(digits);
        if (it == lengthByDigits.end()) {
            const std::optional<StationConfig> config = buildStationConfig(id, stations, groups, false);
            it = lengthByDigits.insert(digits, config ? serializeStationConfig(*config).size() : -1);
        }
        // Appended before the check below, so that the list stays in step with ids, -1 included.
        plan.documentBytes.append(*it);
        if (*it < 0) {
            plan.notBuilt.append(id);
            continue;
        }
        ++plan.stations;
        plan.frames += WritePlan::framesOf(*it);
    }
    plan.pacingMs = WritePlan::pacingMsOf(plan.frames);
    return plan;
}

// The stations that cannot be built are added in both cases, at most ten by name and then an
// ellipsis.
QString writePlanText(const WritePlan &plan, int waitSeconds)
{
    QString text;
    if (plan.stations == 0)
        text = QCoreApplication::translate("RoundResults", "Stations: 0: no configuration can be built, nothing is sent. "
                                                           "Fix the findings first (F3).");
    else
        // The wait is the most a silent station adds: one that answers at once adds next to nothing.
        text = QCoreApplication::translate("RoundResults", "Stations: %1. Frames: %2, each sent twice: %3 at the pacing, "
                                                           "plus up to %4 s for each station that does not answer.")
                   .arg(plan.stations)
                   .arg(plan.frames)
                   .arg(durationText(plan.pacingMs))
                   .arg(waitSeconds);
    if (!plan.notBuilt.isEmpty())
        text += QLatin1Char(' ')
            + QCoreApplication::translate("RoundResults", "Their configuration cannot be built, nothing is sent to them: %1.")
                  .arg(plan.notBuilt.mid(0, 10).join(QStringLiteral(", "))
                       + (plan.notBuilt.size() > 10 ? QStringLiteral(", …") : QString()));
    return text;
}
