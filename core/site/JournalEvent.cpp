/*
 * Writes journal events as one JSON object per line and reads them back. line() makes the bytes;
 * readEvents() cuts bytes into lines, has parseLine() read each, drops those that are no complete
 * event or repeat an id, and sorts the rest by time. SkippedLines logs the first lines dropped and
 * sums up the others when it is destroyed. The names that line() writes and parseLine() looks for
 * must stay in step, as an unknown name is passed over silently and its value lost.
 */
#include "site/JournalEvent.h"

#include "common/JsonText.h"
#include "common/Logging.h"
#include "common/OutsideText.h"
#include "site/JournalJson.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace Journal {

namespace {

struct KindName
{
    JournalEvent::Kind kind;
    const char *name;
};

// Used both ways, by kindName() for writing and kindOf() for reading. The names stand in journals
// already written: after a change here parseLine() would refuse the lines that hold the old name.
constexpr KindName kKindNames[] = {
    {JournalEvent::Kind::Station, "station"},
    {JournalEvent::Kind::Start, "start"},
    {JournalEvent::Kind::End, "end"},
    {JournalEvent::Kind::Scan, "scan"},
};

const char *kindName(JournalEvent::Kind kind)
{
    for (const KindName &k : kKindNames)
        if (k.kind == kind)
            return k.name;
    // Reached only by a kind that has no row in the table, so a new kind needs its row there
    // before it is written.
    return "station";
}

bool kindOf(const JournalJson::Value &v, JournalEvent::Kind *kind)
{
    for (const KindName &k : kKindNames)
        if (v.equals(k.name)) {
            *kind = k.kind;
            return true;
        }
    return false;
}

void text(JsonWriter &w, const char *key, const QString &value)
{
    // An empty text is left out together with its key, and parseLine() then leaves the field as a
    // fresh JournalEvent has it.
    if (value.isEmpty())
        return;
    w.key(key);
    w.value(value);
}

void count(JsonWriter &w, const char *key, qint64 value)
{
    // A negative value means there is no count and is left out; 0 is a count and is written.
    if (value < 0)
        return;
    w.key(key);
    w.value(value);
}

using JournalJson::Type;
using JournalJson::Value;

bool readOutcome(const Value &v, JournalOutcome *out)
{
    if (v.type != Type::Object)
        return false;
    // Filled apart and copied at the end, so that *out is untouched when the object is broken or
    // names no known kind.
    JournalOutcome o;
    bool kind = false;
    const bool ok = JournalJson::Reader(v.begin, v.end).object([&](const Value &name, const Value &m) {
        qint64 n = 0;
        if (name.is("kind") && m.type == Type::String)
            kind = JournalOutcome::kindFromName(m.utf8(), &o.kind);
        else if (name.is("at") && m.type == Type::String)
            o.at = timeFromText(m.utf8());
        else if (name.is("done") && m.integer(&n))
            o.done = n;
        else if (name.is("total") && m.integer(&n))
            o.total = n;
        else if (name.is("reason") && m.type == Type::String)
            o.reason = m.text();
    });
    // Only the kind is required. Another member that is missing or of the wrong type keeps its
    // default, and an "at" that cannot be read gives an invalid time without refusing the outcome.
    if (!ok || !kind)
        return false;
    *out = o;
    return true;
}

QStringList readStrings(const Value &v)
{
    QStringList out;
    if (v.type != Type::Array)
        return out;
    // An element that is not a string is dropped, and the others are kept in their order.
    JournalJson::Reader(v.begin, v.end).array([&](const Value &e) {
        if (e.type == Type::String)
            out.append(e.text());
    });
    return out;
}

QVector<JournalReport> readReports(const Value &v)
{
    QVector<JournalReport> out;
    if (v.type != Type::Array)
        return out;
    JournalJson::Reader(v.begin, v.end).array([&](const Value &e) {
        if (e.type != Type::Object)
            return;
        JournalReport r;
        JournalJson::Reader(e.begin, e.end).object([&](const Value &name, const Value &m) {
            if (m.type != Type::String)
                return;
            if (name.is("station"))
                r.station = m.text();
            else if (name.is("version"))
                r.version = m.text();
            else if (name.is("fwName"))
                r.fwName = m.text();
            else if (name.is("ip"))
                r.ip = m.text();
            else if (name.is("mac"))
                r.mac = m.text();
            else if (name.is("colour"))
                r.colour = m.text();
        });
        // The station is the one text a report needs; without it the report is dropped, while the
        // rest of the list stays.
        if (!r.station.isEmpty())
            out.append(r);
    });
    return out;
}

} // namespace

QString pathFor(const QString &projectPath)
{
    if (projectPath.isEmpty())
        return QString();
    const QFileInfo info(projectPath);
    // Only the last suffix is replaced: plant.v2.prj gives plant.v2.journal. Two cases keep the
    // whole file name. A project itself called x.journal gives x.journal.journal, so that the
    // journal does not land on the project file, and .prj, whose base name is empty, gives
    // .prj.journal.
    const QString base = info.suffix() == QLatin1String("journal") || info.completeBaseName().isEmpty()
        ? info.fileName()
        : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".journal"));
}

QString newEventId()
{
    // Id128 writes the 32 hex digits alone, without braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QByteArray timeText(const QDateTime &time)
{
    // The Z is a plain letter of the format, so without toUTC() a local time would be written as
    // if it were UTC.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toLatin1();
}

QDateTime timeFromText(const QByteArray &text)
{
    // timeMs() takes a value of the JSON reader, so the bare text is dressed up as a string value.
    // It points into text without a copy, and a text that cannot be read gives an invalid
    // QDateTime.
    Value v;
    v.type = Type::String;
    v.begin = text.constData();
    v.end = text.constData() + text.size();
    qint64 ms = 0;
    if (!JournalJson::timeMs(v, &ms))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QByteArray line(const JournalEvent &e)
{
    JsonWriter w(512 + 16 * e.stations.size() + 96 * e.reports.size());
    // The keys go out in alphabetical order, inside a report as well; a new field belongs at its
    // place in that order.
    w.beginObject();
    text(w, "card", e.card);
    count(w, "chunks", e.chunks);
    text(w, "continues", e.continues);
    text(w, "digest", e.digest);
    text(w, "end", e.end);
    text(w, "firmwareSubversion", e.firmwareSubversion);
    text(w, "firmwareVersion", e.firmwareVersion);
    count(w, "frames", e.frames);
    text(w, "host", e.host);
    // The id, kind and time are written without the check for empty that text() makes, because
    // parseLine() needs all three. The caller must have set the id: a line with an empty one is
    // refused on reading.
    w.key("id");
    w.value(e.id);
    text(w, "image", e.image);
    w.key("kind");
    w.value(QLatin1String(kindName(e.kind)));
    text(w, "md5", e.md5);
    text(w, "operation", e.operation);
    // parseLine() refuses a station's event without an outcome; for the other kinds none is
    // written.
    if (e.kind == JournalEvent::Kind::Station) {
        w.key("outcome");
        writeJournalOutcome(w, e.outcome);
    }
    text(w, "program", e.program);
    text(w, "reason", e.reason);
    // Written for a scan even when the list is empty, so that a scan without reports still shows
    // as one.
    if (e.kind == JournalEvent::Kind::Scan) {
        w.key("reports");
        w.beginArray();
        for (const JournalReport &r : e.reports) {
            w.beginObject();
            // Unlike the event's own texts, those of a report are written even when empty, so each
            // report has the same six keys.
            w.key("colour");
            w.value(r.colour);
            w.key("fwName");
            w.value(r.fwName);
            w.key("ip");
            w.value(r.ip);
            w.key("mac");
            w.value(r.mac);
            w.key("station");
            w.value(r.station);
            w.key("version");
            w.value(r.version);
            w.endObject();
        }
        w.endArray();
    }
    text(w, "run", e.run);
    text(w, "station", e.station);
    if (e.kind == JournalEvent::Kind::Start) {
        w.key("stations");
        w.beginArray();
        for (const QString &s : e.stations)
            w.value(s);
        w.endArray();
    }
    w.key("time");
    w.value(QString::fromLatin1(timeText(e.time)));
    text(w, "user", e.user);
    text(w, "version", e.version);
    w.endObject();
    QByteArray out = w.take();
    // readEvents() cuts the bytes at this character, so the JSON before it must contain no raw
    // line break.
    out.append('\n');
    return out;
}

namespace {

// Does the work for the public parseLine() and for readEvents(), which also wants the id in its
// 128-bit form to find repeats. The event is built apart and moved out at the end, so a refused
// line leaves *event untouched, though *idOut may already be set.
bool parseLine(const char *begin, const char *end, JournalEvent *event, JournalJson::Id128 *idOut)
{
    JournalEvent e;
    bool haveId = false, haveTime = false, haveKind = false, haveOutcome = false;
    const bool ok = JournalJson::Reader(begin, end).object([&](const Value &name, const Value &v) {
        qint64 n = 0;
        // A known name with a value of the wrong type is passed over like an unknown one. Only the
        // id, time, kind and, for a station, the outcome decide whether the line counts as an
        // event.
        const bool isText = v.type == Type::String;
        // The first letter leaves only a few names to compare; an empty name gives 0 and goes to
        // default. A new field must stand under the case of its own first letter, or it is not
        // found.
        switch (name.size() ? *name.begin : 0) {
        case 'c':
            if (name.is("card") && isText)
                e.card = v.text();
            else if (name.is("chunks") && v.integer(&n))
                e.chunks = n;
            else if (name.is("continues") && isText)
                e.continues = v.text();
            break;
        case 'd':
            if (name.is("digest") && isText)
                e.digest = v.text();
            break;
        case 'e':
            if (name.is("end") && isText)
                e.end = v.text();
            break;
        case 'f':
            if (name.is("firmwareSubversion") && isText)
                e.firmwareSubversion = v.text();
            else if (name.is("firmwareVersion") && isText)
                e.firmwareVersion = v.text();
            else if (name.is("frames") && v.integer(&n))
                e.frames = n;
            break;
        case 'h':
            if (name.is("host") && isText)
                e.host = v.text();
            break;
        case 'i':
            if (name.is("id")) {
                // The last of a name counts, as for the fold (JournalIndex.cpp).
                haveId = isText && v.size() > 0;
                if (haveId) {
                    e.id = v.text();
                    if (idOut)
                        *idOut = JournalJson::idOf(v);
                }
            } else if (name.is("image") && isText) {
                e.image = v.text();
            }
            break;
        case 'k':
            // Assigned, not only set to true, so a second "kind" that is unknown makes the line
            // fail even after a good first one.
            if (name.is("kind"))
                haveKind = kindOf(v, &e.kind);
            break;
        case 'm':
            if (name.is("md5") && isText)
                e.md5 = v.text();
            break;
        case 'o':
            if (name.is("operation") && isText)
                e.operation = v.text();
            else if (name.is("outcome"))
                haveOutcome = readOutcome(v, &e.outcome);
            break;
        case 'p':
            if (name.is("program") && isText)
                e.program = v.text();
            break;
        case 'r':
            if (name.is("reason") && isText)
                e.reason = v.text();
            else if (name.is("reports"))
                e.reports = readReports(v);
            else if (name.is("run") && isText)
                e.run = v.text();
            break;
        case 's':
            if (name.is("station") && isText)
                e.station = v.text();
            else if (name.is("stations"))
                e.stations = readStrings(v);
            break;
        case 't':
            if (name.is("time")) {
                qint64 ms = 0;
                // As with the id, a later "time" that cannot be read takes back an earlier good
                // one.
                haveTime = JournalJson::timeMs(v, &ms);
                if (haveTime)
                    e.time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            }
            break;
        case 'u':
            if (name.is("user") && isText)
                e.user = v.text();
            break;
        case 'v':
            if (name.is("version") && isText)
                e.version = v.text();
            break;
        default:
            break;
        }
    });
    // A station's event says what came of it.
    if (!ok || !haveId || !haveTime || !haveKind || (e.kind == JournalEvent::Kind::Station && !haveOutcome))
        return false;
    *event = std::move(e);
    return true;
}

} // namespace

bool parseLine(const char *begin, const char *end, JournalEvent *event)
{
    return parseLine(begin, end, event, nullptr);
}

SkippedLines::SkippedLines(QString name) : m_name(std::move(name)) {}

SkippedLines::~SkippedLines()
{
    // m_logged counts the lines written for both sorts of skip: 40 that were no event and 5
    // repeats, with 20 logged, leave 25 to mention. This is the only place they are told of, so
    // the object has to live until the reading is over.
    const qint64 unlogged = m_notEvents + m_repeated - m_logged;
    if (unlogged > 0)
        qCWarning(lcJournal).noquote() << QStringLiteral("%1: %2 more lines skipped (%3 in all not an event, %4 "
                                                         "repeating an id)")
                                              .arg(m_name)
                                              .arg(unlogged)
                                              .arg(m_notEvents)
                                              .arg(m_repeated);
}

void SkippedLines::notEvent(qint64 lineNumber, const char *begin, const char *end)
{
    // Counted before the limit is looked at, so that the totals in the destructor take in the
    // unlogged lines. The limit is shared with repeatedId().
    ++m_notEvents;
    if (m_logged >= kLoggedLines)
        return;
    ++m_logged;
    // At most the first 4096 bytes of the line are copied, which bounds the log entry and keeps
    // the length within an int however long the line is.
    qCWarning(lcJournal).noquote() << QStringLiteral("%1 line %2 skipped: not one complete event: %3")
                                          .arg(m_name)
                                          .arg(lineNumber)
                                          .arg(OutsideText::forLog(QByteArray(begin, int(std::min<qint64>(
                                                                                         end - begin, 4096)))));
}

void SkippedLines::repeatedId(qint64 lineNumber, const QString &id)
{
    ++m_repeated;
    if (m_logged >= kLoggedLines)
        return;
    ++m_logged;
    qCWarning(lcJournal).noquote() << QStringLiteral("%1 line %2 skipped: its event id %3 came before")
                                          .arg(m_name)
                                          .arg(lineNumber)
                                          .arg(OutsideText::forLog(id));
}

QVector<JournalEvent> readEvents(const QByteArray &bytes, ReadNotes *notes, const QString &name)
{
    // The time in milliseconds beside its event, so that the sort compares plain numbers rather
    // than QDateTime objects.
    struct Read
    {
        qint64 ms;
        JournalEvent event;
    };
    std::vector<Read> read;
    // The ids of the events accepted so far; of several lines with one id, the first in the bytes
    // is kept, whatever their times.
    std::unordered_set<JournalJson::Id128, JournalJson::Id128Hash> seen;
    ReadNotes n;
    SkippedLines skipped(name.isEmpty() ? QStringLiteral("journal") : name);
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    qint64 lineNumber = 0;
    while (p < end) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        // The last line may lack its line break: "a\nb" is read as two lines, and p then passes
        // end, which stops the loop.
        if (!eol)
            eol = end;
        ++lineNumber;
        const char *q = p;
        while (q < eol && (*q == ' ' || *q == '\t' || *q == '\r'))
            ++q;
        // A blank line is neither counted in n.lines nor reported as skipped, but lineNumber has
        // already counted it, so the numbers in the log match the lines of the file.
        if (q < eol) {
            ++n.lines;
            JournalEvent e;
            JournalJson::Id128 id;
            if (!parseLine(p, eol, &e, &id)) {
                ++n.notEvents;
                skipped.notEvent(lineNumber, p, eol);
            } else {
                // insert() tells whether the id is new. Only lines that were read whole come here,
                // so a broken line does not use up an id that a complete line brings later.
                if (!seen.insert(id).second) {
                    ++n.repeatedIds;
                    skipped.repeatedId(lineNumber, e.id);
                } else {
                    // Taken before the event is moved away on the next line.
                    const qint64 ms = e.time.toMSecsSinceEpoch();
                    read.push_back({ms, std::move(e)});
                }
            }
        }
        p = eol + 1;
    }
    // Lines need not be in order of time in the bytes. The sort is stable, so events of the same
    // millisecond keep the order they had there.
    std::stable_sort(read.begin(), read.end(), [](const Read &a, const Read &b) { return a.ms < b.ms; });
    QVector<JournalEvent> out;
    out.reserve(int(read.size()));
    for (Read &r : read)
        out.append(std::move(r.event));
    // The counts are handed over once all lines are read; a caller that does not want them passes
    // null.
    if (notes)
        *notes = n;
    return out;
}

} // namespace Journal
