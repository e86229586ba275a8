/*
 * Derives what is known of each station by joining the journal's history, found by station number,
 * with the project's records, found by identifier. The site's digest is first turned into the
 * journal's index for it, so that comparing a station's last write with the site is a comparison
 * of two integers. One function decides the state; the counts and the list of stations not up to
 * date both go through it and therefore agree. The remaining functions make texts, or work out
 * which stations an unfinished run has left.
 */
#include "site/StationStates.h"

#include "common/Identifier.h"
#include "common/OutsideText.h"

#include <QHash>
#include <QSet>

namespace StationStates {

using Journal::JournalIndex;
using Journal::Operation;
using Journal::StationHistory;

// The order of the checks matters: without a valid configuration stamp nothing else is looked at,
// and a delete gives Deleted whatever its outcome.
State stateOf(const StationHistory *h, int siteDigest)
{
    if (!h || !h->configuration.isValid())
        return State::NeverWritten;
    if (h->configurationOperation == Operation::Delete)
        return State::Deleted;
    switch (h->configurationOutcome) {
    case JournalOutcome::Kind::Acknowledged:
    case JournalOutcome::Kind::AcknowledgedLate:
        // A negative index means that the site's digest is unknown to the journal. It must not
        // match a station's own -1, so such a station is out of date.
        return siteDigest >= 0 && h->configurationDigest == siteDigest ? State::UpToDate : State::OutOfDate;
    case JournalOutcome::Kind::Stopped:
        return State::StoppedPartWay;
    default:
        return State::NotAcknowledged;
    }
}

State stateOf(const JournalIndex &index, int number, const QByteArray &siteDigest)
{
    return stateOf(index.station(number), siteDigest.isEmpty() ? -1 : index.digestIndex(siteDigest));
}

const char *stateName(State state)
{
    switch (state) {
    case State::UpToDate: return "upToDate";
    case State::OutOfDate: return "outOfDate";
    case State::NeverWritten: return "neverWritten";
    case State::NotAcknowledged: return "notAcknowledged";
    case State::StoppedPartWay: return "stoppedPartWay";
    case State::Deleted: return "deleted";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // about a state left out.
    return "";
}

QString stateText(State state)
{
    switch (state) {
    case State::UpToDate: return Texts::tr("up to date");
    case State::OutOfDate: return Texts::tr("out of date");
    case State::NeverWritten: return Texts::tr("never written");
    case State::NotAcknowledged: return Texts::tr("written but not acknowledged");
    case State::StoppedPartWay: return Texts::tr("stopped part-way");
    case State::Deleted: return Texts::tr("configuration deleted");
    }
    return QString();
}

QString stateNote(const JournalIndex &index, int number, State state)
{
    const StationHistory *h = index.station(number);
    if (!h || !h->configuration.isValid())
        return QString();
    const QString when = QDateTime::fromMSecsSinceEpoch(h->configuration.ms).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm"));
    // Without a total there is no progress to tell, and the time stands alone.
    if (state == State::StoppedPartWay && h->total > 0)
        return Texts::tr("%1 of %2, %3").arg(h->done).arg(h->total).arg(when);
    return when;
}

QString firmwareAndScanText(const Journal::JournalIndex &index, int number)
{
    const StationHistory *h = index.station(number);
    if (!h)
        return QString();
    const auto when = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    };
    const auto text = [&index](int at) {
        // An index outside the list of texts gives an empty string instead of a read past its end.
        return at >= 0 && at < index.texts().size() ? index.texts()[at] : QString();
    };
    QStringList parts;
    if (h->firmware.isValid() && h->image >= 0 && h->image < index.images().size()) {
        const Journal::ImageInfo &image = index.images()[h->image];
        // One arg() call fills the three places in a single pass, so a "%3" inside a version text
        // is not taken for a placeholder.
        parts << Texts::tr("firmware %1.%2 acknowledged %3")
                     .arg(OutsideText::excerpt(image.version), OutsideText::excerpt(image.subversion),
                          when(h->firmware.ms));
    }
    if (h->scan.isValid())
        parts << Texts::tr("seen %1, %2, version %3")
                     .arg(when(h->scan.ms), text(h->colour), OutsideText::excerpt(text(h->version)));
    return parts.join(QStringLiteral("; "));
}

qint64 Counts::total() const
{
    qint64 n = 0;
    for (qint64 c : of)
        n += c;
    return n;
}

Counts count(const JournalIndex &index, const QVector<Station> &stations, const QByteArray &siteDigest)
{
    Counts c;
    // Looked up once for all stations, as the digest is the same for each.
    const int digest = siteDigest.isEmpty() ? -1 : index.digestIndex(siteDigest);
    for (const Station &s : stations) {
        const int number = splitIdentifier(s.id).number();
        // The state is the array index, so kStates has to grow with the enum. Each record adds
        // one, which makes total() the number of records.
        ++c.of[size_t(stateOf(index.station(number), digest))];
    }
    return c;
}

QString countsText(const Counts &counts)
{
    QStringList parts;
    for (int i = 0; i < kStates; ++i)
        if (counts.of[size_t(i)] > 0)
            parts << Texts::tr("%1 %2").arg(stateText(State(i))).arg(counts.of[size_t(i)]);
    return parts.join(QStringLiteral(", "));
}

QStringList notUpToDate(const JournalIndex &index, const QVector<Station> &stations, const QByteArray &siteDigest)
{
    QStringList out;
    const int digest = siteDigest.isEmpty() ? -1 : index.digestIndex(siteDigest);
    for (const Station &s : stations)
        if (stateOf(index.station(splitIdentifier(s.id).number()), digest) != State::UpToDate)
            out.append(s.id);
    return out;
}

QStringList stationsLeft(const JournalIndex &index, const Journal::RunInfo &run, const QVector<Station> &stations)
{
    // Leads from a number back to the identifier as the project writes it. The first record with a
    // number wins, and malformed identifiers are left out.
    QHash<int, QString> inProject;
    for (const Station &s : stations) {
        const Identifier id = splitIdentifier(s.id);
        if (id.isWellFormed() && !inProject.contains(id.number()))
            inProject.insert(id.number(), s.id);
    }
    const bool upload = run.operation == Operation::Upload;
    // An upload to every station: each of the project's, in its order.
    QVector<int> numbers = run.stations;
    // In an upload's list -1 stands for every station and replaces whatever else is listed.
    if (upload && numbers.contains(-1)) {
        numbers.clear();
        for (const Station &s : stations)
            if (const Identifier id = splitIdentifier(s.id); id.isWellFormed())
                numbers.append(id.number());
    }
    // Of an upload only the station's acknowledgement counts: an image sent
    // in full that a station did not acknowledge is not in it.
    QSet<int> handled;
    // For an upload the set stays empty, so the firmware stamp below decides alone.
    if (!upload)
        handled = QSet<int>(run.handled.cbegin(), run.handled.cend());
    QStringList out;
    QSet<int> listed;
    for (int number : qAsConst(numbers)) {
        // With the numbers 5, 7, 5, 9, where 7 is handled and 9 is not in the project, only 5
        // remains, once.
        if (handled.contains(number) || listed.contains(number) || !inProject.contains(number))
            continue;
        const StationHistory *h = index.station(number);
        if (h) {
            const Journal::Stamp &done = upload ? h->firmware : h->acknowledged;
            // An acknowledgement from before the run's start says nothing about this run, so the
            // station stays on the list. A newer one counts even if another run brought it.
            if (done.isValid() && done.isNewerThan(run.start))
                continue;
        }
        listed.insert(number);
        out.append(inProject.value(number));
    }
    return out;
}

QString continueText(const Journal::RunInfo &run, qint64 left, const QLocale &locale)
{
    const QString date = locale.toString(QDateTime::fromMSecsSinceEpoch(run.start.ms).toLocalTime().date(),
                                         QStringLiteral("d MMMM"));
    // The plural form takes an int, so a larger count is capped at INT_MAX rather than wrapped.
    // tr() fills in %n, and arg() then puts the date in %1.
    if (run.operation == Operation::Upload)
        return Texts::tr("Continue the upload of %1: %n station(s) left", nullptr, int(qMin<qint64>(left, INT_MAX)))
            .arg(date);
    return Texts::tr("Continue the write of %1: %n station(s) left", nullptr, int(qMin<qint64>(left, INT_MAX)))
        .arg(date);
}

} // namespace StationStates
