/*
 * Folds a journal's lines into what is last known of each station and each run. The bytes are cut
 * at line starts into up to eight parts, and each part is parsed and folded by its own thread into
 * a Part with its own tables, so the threads share no result and need no lock. The ids of all
 * parts are then compared; if one repeats, the whole pass runs again with the later lines left
 * out. Last, the parts are merged one by one into the index, their table positions translated, and
 * queries read the merged tables.
 */
#include "site/JournalIndex.h"

#include "common/Logging.h"
#include "common/OutsideText.h"
#include "files/FileAccess.h"
#include "site/JournalJson.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Journal {

using JournalJson::Type;
using JournalJson::Value;

namespace {

struct OperationName
{
    Operation operation;
    const char *name;
};

// Read in both directions: name to operation when parsing, operation to name in operationName.
// Operation::Other has no row, so an unknown name ends as Other and Other gives back an empty
// name. A new operation needs its row here, or its events are folded as Other.
constexpr OperationName kOperations[] = {
    {Operation::Write, "write"},   {Operation::SerialWrite, "serialWrite"}, {Operation::Delete, "delete"},
    {Operation::Reboot, "reboot"}, {Operation::Upload, "upload"},           {Operation::Scan, "scan"},
};

Operation operationOf(const Value &v)
{
    for (const OperationName &o : kOperations)
        if (v.equals(o.name))
            return o.operation;
    return Operation::Other;
}

// A line longer than this is skipped unread: nothing the configurator
// writes comes near it (a scan of 65,000 stations is some 7 MB).
constexpr qint64 kMaxLine = 64 * 1024 * 1024;
// How much readRange asks for at once. Its buffer grows past this only while one line is longer
// than a block.
constexpr qint64 kBlock = 1024 * 1024;

// The members of a line the fold looks at.
struct Fields
{
    Value id, time, kind, operation, station, digest, md5, firmwareVersion, firmwareSubversion, image, outcome, run,
        continues, stations, end, card, reports;
};

// Fills f in one walk over the line's members; a name that comes twice keeps its last value. The
// values point into the line's bytes, so f is good only as long as those bytes stay where they
// are.
bool scanLine(const char *begin, const char *end, Fields *f)
{
    return JournalJson::Reader(begin, end).object([f](const Value &name, const Value &v) {
        // The first letter picks the few names worth comparing, so unknown members cost next to
        // nothing. An empty name has no first byte to read and goes to the default. A new member
        // must be put under its own first letter, or it is never matched.
        switch (name.size() ? *name.begin : 0) {
        case 'c':
            if (name.is("card"))
                f->card = v;
            else if (name.is("continues"))
                f->continues = v;
            break;
        case 'd':
            if (name.is("digest"))
                f->digest = v;
            break;
        case 'e':
            if (name.is("end"))
                f->end = v;
            break;
        case 'f':
            if (name.is("firmwareVersion"))
                f->firmwareVersion = v;
            else if (name.is("firmwareSubversion"))
                f->firmwareSubversion = v;
            break;
        case 'i':
            if (name.is("id"))
                f->id = v;
            else if (name.is("image"))
                f->image = v;
            break;
        case 'k':
            if (name.is("kind"))
                f->kind = v;
            break;
        case 'm':
            if (name.is("md5"))
                f->md5 = v;
            break;
        case 'o':
            if (name.is("operation"))
                f->operation = v;
            else if (name.is("outcome"))
                f->outcome = v;
            break;
        case 'r':
            if (name.is("run"))
                f->run = v;
            else if (name.is("reports"))
                f->reports = v;
            break;
        case 's':
            if (name.is("station"))
                f->station = v;
            else if (name.is("stations"))
                f->stations = v;
            break;
        case 't':
            if (name.is("time"))
                f->time = v;
            break;
        default:
            break;
        }
    });
}

// Leaves *kind as it was when no name matches, so the caller must look at the result and not at
// the kind.
bool kindOf(const Value &v, JournalOutcome::Kind *kind)
{
    static const JournalOutcome::Kind kinds[] = {
        JournalOutcome::Kind::Acknowledged, JournalOutcome::Kind::NoAnswer, JournalOutcome::Kind::AcknowledgedLate,
        JournalOutcome::Kind::Stopped,      JournalOutcome::Kind::Sent,     JournalOutcome::Kind::NotSent,
        JournalOutcome::Kind::Sending,
    };
    for (JournalOutcome::Kind k : kinds)
        if (v.equals(JournalOutcome::kindName(k))) {
            *kind = k;
            return true;
        }
    return false;
}

struct Outcome
{
    // Also what events other than a station's carry into fold, where only the Station case looks
    // at it.
    JournalOutcome::Kind kind = JournalOutcome::Kind::NotSent;
    qint64 done = 0;
    qint64 total = 0;
    bool notBuilt = false;
    // Set only when a known kind was read and the whole object parsed; without it a station's line
    // is skipped as not an event.
    bool valid = false;
};

// Walks the outcome object a second time, from the bounds scanLine found. An outcome that is
// absent or not an object comes back invalid. done and total stay 0 when the object does not name
// them.
Outcome outcomeOf(const Value &v)
{
    Outcome o;
    if (v.type != Type::Object)
        return o;
    const bool ok = JournalJson::Reader(v.begin, v.end).object([&](const Value &name, const Value &m) {
        if (name.is("kind") && m.type == Type::String)
            o.valid = kindOf(m, &o.kind);
        else if (name.is("done"))
            m.integer(&o.done);
        else if (name.is("total"))
            m.integer(&o.total);
        else if (name.is("reason"))
            o.notBuilt = m.is("notBuilt");
    });
    // The kind may have been read before the object turned out broken, so both must hold.
    o.valid = o.valid && ok;
    return o;
}

// A skipped line kept for the log. The threads only record; logSkips writes them afterwards, when
// the line counts of the earlier parts are known.
struct SkipRecord
{
    qint64 line; // within its part, from 1
    QByteArray excerpt;
    QString id; // for a repeated id
};

// Overwrites a group of values only when the stamp is newer than the one the group has. Each group
// has its own stamp, so lines may come out of time order and parts may be merged one after the
// other with the same rule. An empty assign just keeps the newest stamp.
template<typename T>
void takeNewer(Stamp &have, const Stamp &stamp, T &&assign)
{
    if (stamp.isNewerThan(have)) {
        have = stamp;
        assign();
    }
}

} // namespace

Operation operationOf(const QString &name)
{
    for (const OperationName &o : kOperations)
        if (name == QLatin1String(o.name))
            return o.operation;
    return Operation::Other;
}

const char *operationName(Operation operation)
{
    for (const OperationName &o : kOperations)
        if (o.operation == operation)
            return o.name;
    return "";
}

// One thread's share of a journal: its own fold, with its own tables.
struct JournalIndex::Part
{
    QHash<int, StationHistory> stations;
    // The position in this list is the number a StationHistory holds while it is in this part. It
    // means nothing in another part or in the index until merge has translated it.
    QVector<QByteArray> digests;
    QHash<QByteArray, int> digestIndex;
    QVector<ImageInfo> images;
    QVector<QByteArray> texts; // UTF-8
    QHash<QByteArray, int> textIndex;
    std::vector<RunInfo> runs;
    // Id to position in runs. Positions and not pointers, because runs moves its elements when it
    // grows.
    std::unordered_map<JournalJson::Id128, size_t, JournalJson::Id128Hash> runIndex;

    // An id and where its line stands in the whole journal, so that ids of different parts can be
    // compared.
    struct IdAt
    {
        JournalJson::Id128 id;
        qint64 order;
    };
    std::vector<IdAt> ids;
    // Orders of lines to leave out (repeated ids), sorted; empty on the first pass.
    const std::vector<qint64> *excluded = nullptr;

    qint64 lines = 0;     // every line, blank ones too
    qint64 nonBlank = 0;
    qint64 notEvents = 0;
    qint64 repeated = 0;
    qint64 events = 0;
    std::vector<SkipRecord> skips;
    QString error;

    // The digest's position in digests, added when new; -1 when the member is absent, not a string
    // or empty. merge passes -1 on as it is.
    int digest(const Value &v)
    {
        if (v.type != Type::String || v.size() == 0)
            return -1;
        // Looked up in place; copied only the first time.
        const QByteArray d = v.escaped ? v.utf8() : QByteArray::fromRawData(v.begin, int(v.size()));
        const auto it = digestIndex.constFind(d);
        if (it != digestIndex.cend())
            return *it;
        // fromRawData only borrows the line's bytes, and readRange moves and overwrites its buffer
        // for the next block. The key kept in the table therefore has to be a deep copy.
        digests.append(QByteArray(d.constData(), d.size()));
        digestIndex.insert(digests.last(), digests.size() - 1);
        return digests.size() - 1;
    }
    // Looked up in place: a scan's versions, addresses and names are the
    // last scan's nearly all.
    int text(const Value &v)
    {
        // Unlike digest, an absent text is not -1: it is passed on as an empty string and gets a
        // position of its own. So a newer scan without a version replaces the older version with
        // an empty one.
        if (v.type != Type::String)
            return text(Value{Type::String, "", "", false});
        const QByteArray t = v.escaped ? v.utf8() : QByteArray::fromRawData(v.begin, int(v.size()));
        const auto it = textIndex.constFind(t);
        if (it != textIndex.cend())
            return *it;
        texts.append(QByteArray(t.constData(), t.size()));
        textIndex.insert(texts.last(), texts.size() - 1);
        return texts.size() - 1;
    }
    // Two uploads share an image only when MD5, version, subversion and file name are all equal;
    // an absent one counts as empty. The search is linear, which suits a list that grows only with
    // different images.
    int image(const Fields &f)
    {
        const ImageInfo i{f.md5.type == Type::String ? f.md5.text() : QString(),
                          f.firmwareVersion.type == Type::String ? f.firmwareVersion.text() : QString(),
                          f.firmwareSubversion.type == Type::String ? f.firmwareSubversion.text() : QString(),
                          f.image.type == Type::String ? f.image.text() : QString()};
        const int at = images.indexOf(i);
        if (at >= 0)
            return at;
        images.append(i);
        return images.size() - 1;
    }
    // Finds the run or makes an empty one. A part may meet a run's station events without its
    // start, when the start lies in an earlier part; such an entry has an invalid start until
    // merge joins the two. The reference holds only until the next call, which may grow runs.
    RunInfo &run(const Value &id)
    {
        const auto it = runIndex.emplace(JournalJson::idOf(id), runs.size());
        if (it.second) {
            runs.emplace_back();
            runs.back().id = id.text();
        }
        return runs[it.first->second];
    }

    // Every skipped line is counted, but only the first ten records of a part are kept, and at
    // most 4096 bytes of each line. A journal full of broken lines thus takes no more memory than
    // a good one.
    void skip(qint64 line, const char *begin, const char *end)
    {
        ++notEvents;
        if (skips.size() < size_t(SkippedLines::kLoggedLines))
            skips.push_back({line, QByteArray(begin, int(std::min<qint64>(end - begin, 4096))), QString()});
    }

    // Checks one line and hands it to fold. The order of the checks matters: a line's id is noted
    // only once the line has proved to be an event, so a torn line cannot claim an id and push out
    // a good line that has the same one.
    void line(const char *begin, const char *end, qint64 order)
    {
        ++lines;
        const char *q = begin;
        while (q < end && (*q == ' ' || *q == '\t' || *q == '\r'))
            ++q;
        if (q == end)
            return;
        ++nonBlank;
        Fields f;
        qint64 ms = 0;
        // scanLine comes first because the other tests read what it filled in; an object that does
        // not parse to its end is refused even if its id and time were read.
        if (!scanLine(begin, end, &f) || f.id.type != Type::String || f.id.size() == 0
            || !JournalJson::timeMs(f.time, &ms) || f.kind.type != Type::String) {
            skip(lines, begin, end);
            return;
        }
        JournalEvent::Kind kind;
        if (f.kind.is("station"))
            kind = JournalEvent::Kind::Station;
        else if (f.kind.is("start"))
            kind = JournalEvent::Kind::Start;
        else if (f.kind.is("end"))
            kind = JournalEvent::Kind::End;
        else if (f.kind.is("scan"))
            kind = JournalEvent::Kind::Scan;
        else {
            skip(lines, begin, end);
            return;
        }
        // A station's event says what came of it.
        const Outcome outcome = kind == JournalEvent::Kind::Station ? outcomeOf(f.outcome) : Outcome();
        if (kind == JournalEvent::Kind::Station && !outcome.valid) {
            skip(lines, begin, end);
            return;
        }
        // On the first pass the ids are collected, on the second the orders found to repeat are
        // left out. The second pass collects no ids, as nothing compares them again.
        if (excluded) {
            if (std::binary_search(excluded->begin(), excluded->end(), order)) {
                ++repeated;
                if (skips.size() < size_t(SkippedLines::kLoggedLines))
                    skips.push_back({lines, QByteArray(), f.id.text()});
                return;
            }
        } else {
            ids.push_back({JournalJson::idOf(f.id), order});
        }
        ++events;
        fold(kind, f, outcome, Stamp{ms, order});
    }

    // Takes one checked event into this part's tables. A station's event touches its history and
    // perhaps its run, a start or end only the run, a scan one history for each station reported.
    void fold(JournalEvent::Kind kind, const Fields &f, const Outcome &o, const Stamp &stamp)
    {
        const Operation op = operationOf(f.operation);
        switch (kind) {
        case JournalEvent::Kind::Station: {
            const int number = JournalJson::stationNumber(f.station);
            if (number >= 0) {
                StationHistory &h = stations[number];
                ++h.events;
                takeNewer(h.last, stamp, [] {});
                // A write or delete that was not sent changed nothing in the station, so what is
                // known of its configuration stands. Every other outcome counts, even no answer or
                // a stopped transfer, since the station may hold part of it.
                const bool reached = o.kind != JournalOutcome::Kind::NotSent;
                const bool acknowledged = o.kind == JournalOutcome::Kind::Acknowledged
                    || o.kind == JournalOutcome::Kind::AcknowledgedLate;
                if ((op == Operation::Write || op == Operation::SerialWrite) && reached) {
                    takeNewer(h.configuration, stamp, [&] {
                        h.configurationOperation = op;
                        h.configurationOutcome = o.kind;
                        h.configurationDigest = digest(f.digest);
                        h.done = o.done;
                        h.total = o.total;
                    });
                    // Kept apart from the last attempt. If digest A is acknowledged and a later
                    // write of B gets no answer, configurationDigest is B and acknowledgedDigest
                    // is still A.
                    if (acknowledged)
                        takeNewer(h.acknowledged, stamp, [&] { h.acknowledgedDigest = digest(f.digest); });
                } else if (op == Operation::Delete && reached) {
                    takeNewer(h.configuration, stamp, [&] {
                        h.configurationOperation = op;
                        h.configurationOutcome = o.kind;
                        // After a delete there is no site digest to compare with, and -1 says so.
                        // The acknowledged digest is not touched here.
                        h.configurationDigest = -1;
                        h.done = h.total = 0;
                    });
                } else if (op == Operation::Upload && acknowledged) {
                    // Only an acknowledged upload says which firmware a station has; any other
                    // outcome leaves the earlier image in place.
                    takeNewer(h.firmware, stamp, [&] { h.image = image(f); });
                }
            }
            // Handled stations are those a run need not visit again. Sent, acknowledged,
            // acknowledged late and no answer count; stopped, sending and not sent do not, unless
            // the reason is notBuilt.
            if (f.run.type == Type::String && f.run.size() > 0) {
                // Done with the station: sent in full, or never to be built.
                const bool handled = (o.kind != JournalOutcome::Kind::NotSent && o.kind != JournalOutcome::Kind::Stopped
                                      && o.kind != JournalOutcome::Kind::Sending)
                    || (o.kind == JournalOutcome::Kind::NotSent && o.notBuilt);
                if (handled)
                    run(f.run).handled.append(number);
            }
            break;
        }
        case JournalEvent::Kind::Start: {
            // Here the event's own id names the run, whereas station and end events name it in
            // their run member. The entry may already exist, made by one of those.
            RunInfo &r = run(f.id);
            r.start = stamp;
            r.operation = op;
            r.card = f.card.type == Type::String ? f.card.text() : QString();
            r.continues = f.continues.type == Type::String ? f.continues.text() : QString();
            r.stations.clear();
            if (f.stations.type == Type::Array)
                JournalJson::Reader(f.stations.begin, f.stations.end).array([&](const Value &s) {
                    r.stations.append(JournalJson::stationNumber(s));
                });
            // An upload to every station names "all" instead.
            if (r.stations.isEmpty() && f.station.type == Type::String && f.station.text() == QLatin1String("all"))
                r.stations.append(-1);
            if (op == Operation::Upload) {
                r.md5 = f.md5.type == Type::String ? f.md5.text() : QString();
                r.image = f.image.type == Type::String ? f.image.text() : QString();
            }
            break;
        }
        case JournalEvent::Kind::End: {
            if (f.run.type != Type::String || f.run.size() == 0)
                return;
            RunInfo &r = run(f.run);
            // An end event that does not say how it ended counts as completed.
            const QString end = f.end.type == Type::String ? f.end.text() : QStringLiteral("completed");
            // A run may have more than one end event, and the newest stands: a run that was
            // stopped and later dismissed counts as dismissed.
            takeNewer(r.ended, stamp, [&] { r.end = end; });
            break;
        }
        case JournalEvent::Kind::Scan: {
            if (f.reports.type != Type::Array)
                return;
            JournalJson::Reader(f.reports.begin, f.reports.end).array([&](const Value &e) {
                if (e.type != Type::Object)
                    return;
                // Fresh for each report, so that a member one station lacks is not filled from the
                // station before it.
                Value station, version, fwName, ip, mac, colour;
                JournalJson::Reader(e.begin, e.end).object([&](const Value &name, const Value &m) {
                    if (m.type != Type::String)
                        return;
                    if (name.is("station"))
                        station = m;
                    else if (name.is("version"))
                        version = m;
                    else if (name.is("fwName"))
                        fwName = m;
                    else if (name.is("ip"))
                        ip = m;
                    else if (name.is("mac"))
                        mac = m;
                    else if (name.is("colour"))
                        colour = m;
                });
                const int number = JournalJson::stationNumber(station);
                if (number < 0)
                    return;
                // Each report counts as an event of its station, so one scan line raises the count
                // of every station it names, while the journal's own count goes up by one.
                StationHistory &h = stations[number];
                ++h.events;
                takeNewer(h.last, stamp, [] {});
                takeNewer(h.scan, stamp, [&] {
                    h.version = text(version);
                    h.fwName = text(fwName);
                    h.ip = text(ip);
                    h.mac = text(mac);
                    h.colour = text(colour);
                });
            });
            break;
        }
        }
    }

    // Every line of bytes, each `order` its offset plus base.
    void readLines(const char *p, const char *end, qint64 base)
    {
        const char *start = p;
        while (p < end) {
            const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!eol)
                eol = end;
            line(p, eol, base + (p - start));
            p = eol + 1;
        }
    }

    // A line longer than any event: counted, never read.
    void longLine()
    {
        // The line still takes a line number, so the numbers logged for the lines after it stay
        // right. Its record has no excerpt, as its bytes are gone.
        ++lines;
        ++nonBlank;
        skip(lines, "", "");
    }

    // The lines of [from, to) of an open file, read a block at a time.
    void readRange(int fd, qint64 from, qint64 to)
    {
        // Holds the unread rest of the last block and the new one behind it. At the top of each
        // round at + filled == next; at + pos is then the file offset of the line at pos, which
        // serves as its order.
        QByteArray buffer;
        qint64 at = from;   // the file offset of buffer[0]
        qint64 filled = 0;  // bytes held from there
        qint64 next = from; // the next offset to read
        bool dropping = false; // within a line too long, up to its newline
        for (;;) {
            const qint64 want = std::min<qint64>(kBlock, to - next);
            if (want > 0) {
                if (buffer.size() < filled + want)
                    buffer.resize(int(filled + want));
                qint64 got = 0;
                while (got < want) {
                    // pread takes its offset as an argument and leaves the descriptor's own
                    // position alone, so all threads can read through the one fd.
                    const ssize_t n = ::pread(fd, buffer.data() + filled + got, size_t(want - got), off_t(next + got));
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0) {
                        error = FileAccess::reasonForError(errno);
                        return;
                    }
                    if (n == 0)
                        break; // the file got shorter: what is there is read
                    got += n;
                }
                filled += got;
                next += got;
                // Pulling the end back makes atEnd true below, so the loop ends with the bytes
                // that are there instead of asking for the missing ones for ever.
                if (got < want)
                    to = next;
            }
            const bool atEnd = next >= to;
            // Taken anew each round, after the resize, which may have moved the buffer.
            const char *data = buffer.constData();
            qint64 pos = 0;
            while (pos < filled) {
                const char *p = data + pos;
                const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(filled - pos)));
                if (!eol)
                    break;
                // This newline ends the line that was too long. What stands before it is only that
                // line's tail and must not be parsed as a line of its own.
                if (dropping) {
                    dropping = false;
                    longLine();
                } else {
                    line(p, eol, at + pos);
                }
                pos = (eol - data) + 1;
            }
            if (atEnd) {
                // The last line, without its newline.
                if (dropping)
                    longLine();
                else if (pos < filled)
                    line(data + pos, data + filled, at + pos);
                return;
            }
            // Tested between blocks, so the buffer stays within about kMaxLine and one block. The
            // bytes held are thrown away and the rest of the line is read past until its newline
            // turns up.
            if (filled - pos >= kMaxLine) {
                dropping = true;
                pos = filled;
            }
            if (pos > 0) {
                // The unfinished line moves to the front. If a first block of 1,048,576 bytes has
                // its last line start at 1,048,000, those 576 bytes are moved, at becomes
                // 1,048,000, filled 576, and the next block is read in behind them.
                std::memmove(buffer.data(), data + pos, size_t(filled - pos));
                at += pos;
                filled -= pos;
            }
        }
    }
};

namespace {

// The place just after the first newline at or after `at` (or `to`), in a file.
qint64 lineStartAfter(int fd, qint64 at, qint64 to)
{
    char buffer[65536];
    while (at < to) {
        const ssize_t n = ::pread(fd, buffer, size_t(std::min<qint64>(sizeof buffer, to - at)), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // On an error or a file that got shorter the cut falls at the end, so the part before
        // takes all that is left and its own read meets the error and reports it.
        if (n <= 0)
            return to;
        const void *nl = std::memchr(buffer, '\n', size_t(n));
        if (nl)
            return at + (static_cast<const char *>(nl) - buffer) + 1;
        at += n;
    }
    return to;
}

// At least 1 and at most 8. Without a number asked for, 10 MB gives 10 / 4 + 1 = 3 threads if the
// machine has as many, and anything under 4 MB stays on the calling thread. A number asked for is
// taken whatever the size.
int threadCount(int asked, qint64 bytes)
{
    if (asked > 0)
        return std::min(asked, 8);
    // A thread is worth its start for a few megabytes.
    const int n = std::min(std::max(1, QThread::idealThreadCount()), 8);
    return int(std::max<qint64>(1, std::min<qint64>(n, bytes / (4 * 1024 * 1024) + 1)));
}

// Runs on one thread after all parts are read, in file order, so the lines that get their own log
// line are the first ones of the journal.
void logSkips(const QString &name, const std::vector<JournalIndex::Part> &parts)
{
    SkippedLines log(name);
    qint64 firstLine = 0;
    for (const JournalIndex::Part &p : parts) {
        for (const SkipRecord &s : p.skips) {
            if (s.id.isEmpty())
                log.notEvent(firstLine + s.line, s.excerpt.constData(), s.excerpt.constData() + s.excerpt.size());
            else
                log.repeatedId(firstLine + s.line, s.id);
        }
        // Those not recorded are counted all the same.
        const qint64 unrecordedNot = p.notEvents - qint64(std::count_if(p.skips.begin(), p.skips.end(),
                                                                        [](const SkipRecord &s) { return s.id.isEmpty(); }));
        const qint64 unrecordedRepeated =
            p.repeated - qint64(std::count_if(p.skips.begin(), p.skips.end(), [](const SkipRecord &s) { return !s.id.isEmpty(); }));
        // The line number 0 does not reach a log line of its own: a part leaves a skip unrecorded
        // only when it already has kLoggedLines records, and those went to the log just before.
        for (qint64 i = 0; i < unrecordedNot; ++i)
            log.notEvent(0, "", "");
        for (qint64 i = 0; i < unrecordedRepeated; ++i)
            log.repeatedId(0, QString());
        firstLine += p.lines;
    }
}

// The orders of the lines whose id an earlier line has; empty when none.
std::vector<qint64> repeatedOrders(std::vector<JournalIndex::Part> &parts)
{
    std::vector<JournalIndex::Part::IdAt> all;
    size_t n = 0;
    for (const auto &p : parts)
        n += p.ids.size();
    all.reserve(n);
    for (auto &p : parts) {
        all.insert(all.end(), p.ids.begin(), p.ids.end());
        // Swapping with an empty vector gives the memory back at once; clear() would keep it while
        // the ids are held a second time in all.
        std::vector<JournalIndex::Part::IdAt>().swap(p.ids);
    }
    // Equal ids end up side by side with the earliest line first. An id at orders 0, 500 and 900
    // therefore yields 500 and 900, and the line at 0 stands.
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
        return a.id == b.id ? a.order < b.order : a.id < b.id;
    });
    std::vector<qint64> out;
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i].id == all[i - 1].id)
            out.push_back(all[i].order);
    // Found in id order, but Part::line looks them up with binary_search, which needs them
    // ascending.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// The index and notes are emptied first and filled only after every part was read, so a failed
// read leaves an empty index and not half a journal. A file that does not exist is an empty
// journal and a success.
bool JournalIndex::readFile(const QString &path, JournalIndex *index, ReadNotes *notes, QString *error, int threads)
{
    *index = JournalIndex();
    if (notes)
        *notes = ReadNotes();
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting for
    // a writer if the path is a FIFO. Whatever opens but is not a regular file is turned away by
    // the S_ISREG test.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = FileAccess::reasonForError(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = FileAccess::notRegularFileReason(unsigned(st.st_mode));
        ::close(fd);
        return false;
    }
    // Taken once: lines appended while the read goes on are not seen, and both passes work on the
    // same range.
    const qint64 size = st.st_size;
    const int n = threadCount(threads, size);
    std::vector<qint64> bounds(size_t(n) + 1);
    bounds[0] = 0;
    bounds[size_t(n)] = size;
    // Each cut is moved on to the next line start, so no line is split between parts. A line
    // longer than a share makes neighbouring cuts equal, and the part between them is empty.
    for (int i = 1; i < n; ++i)
        bounds[size_t(i)] = std::max(bounds[size_t(i) - 1], lineStartAfter(fd, size * i / n, size));

    const auto pass = [&](std::vector<Part> &parts, const std::vector<qint64> *excluded) {
        // Made at full size before any thread starts, since each thread writes to its own element
        // and the vector must not move. It also drops all that the first pass folded.
        parts.assign(size_t(n), Part());
        std::vector<std::thread> workers;
        for (int i = 0; i < n; ++i) {
            parts[size_t(i)].excluded = excluded;
            // i is captured by value because the loop goes on while the thread runs; the rest is
            // captured by reference and outlives the threads, which are joined before pass
            // returns. The last part runs on the calling thread, so one part starts no thread.
            const auto work = [&, i] { parts[size_t(i)].readRange(fd, bounds[size_t(i)], bounds[size_t(i) + 1]); };
            if (i + 1 < n)
                workers.emplace_back(work);
            else
                work();
        }
        for (std::thread &t : workers)
            t.join();
    };
    std::vector<Part> parts;
    pass(parts, nullptr);
    const std::vector<qint64> repeated = repeatedOrders(parts);
    if (!repeated.empty())
        pass(parts, &repeated); // again without them: the first line of an id stands
    ::close(fd);
    // One part that could not be read fails the whole read; merging the others would give a
    // journal with a hole in it.
    for (const Part &p : parts)
        if (!p.error.isEmpty()) {
            if (error)
                *error = p.error;
            return false;
        }
    logSkips(QFileInfo(path).fileName(), parts);
    ReadNotes out;
    for (Part &p : parts) {
        out.lines += p.nonBlank;
        out.notEvents += p.notEvents;
        out.repeatedIds += p.repeated;
        index->merge(p);
    }
    if (notes)
        *notes = out;
    return true;
}

JournalIndex JournalIndex::readBytes(const QByteArray &bytes, ReadNotes *notes, const QString &name, int threads)
{
    JournalIndex index;
    index.read(bytes, 0, notes, name, threads);
    return index;
}

// Adds lines to an index already filled. orderBase is the offset at which bytes begins in the
// journal, so that the new lines keep their place after the old ones. Ids are compared only within
// one call, so the bytes must be whole lines not read before. touched gets the number of each
// station the lines concern, once a call.
void JournalIndex::addBytes(const QByteArray &bytes, qint64 orderBase, ReadNotes *notes, const QString &name,
                            QVector<int> *touched)
{
    m_touched = touched;
    read(bytes, orderBase, notes, name, 1);
    // The list is the caller's, so the pointer must not outlive the call; a later merge would
    // append to it.
    m_touched = nullptr;
}

// The same cuts and two passes as readFile, over bytes in memory. It does not clear the index,
// which is what lets addBytes and apply build on it.
void JournalIndex::read(const QByteArray &bytes, qint64 orderBase, ReadNotes *notes, const QString &name, int threads)
{
    const char *const data = bytes.constData();
    const qint64 size = bytes.size();
    const int n = threadCount(threads, size);
    std::vector<qint64> bounds(size_t(n) + 1);
    bounds[0] = 0;
    bounds[size_t(n)] = size;
    for (int i = 1; i < n; ++i) {
        // Starts no earlier than the previous cut, so the cuts never run backwards when a long
        // line has pushed that one past this share.
        const qint64 from = std::max(bounds[size_t(i) - 1], size * i / n);
        const void *nl = std::memchr(data + from, '\n', size_t(size - from));
        bounds[size_t(i)] = nl ? (static_cast<const char *>(nl) - data) + 1 : size;
    }
    const auto pass = [&](std::vector<Part> &parts, const std::vector<qint64> *excluded) {
        parts.assign(size_t(n), Part());
        std::vector<std::thread> workers;
        for (int i = 0; i < n; ++i) {
            parts[size_t(i)].excluded = excluded;
            const auto work = [&, i] {
                const qint64 from = bounds[size_t(i)], to = bounds[size_t(i) + 1];
                parts[size_t(i)].readLines(data + from, data + to, orderBase + from);
            };
            if (i + 1 < n)
                workers.emplace_back(work);
            else
                work();
        }
        for (std::thread &t : workers)
            t.join();
    };
    std::vector<Part> parts;
    pass(parts, nullptr);
    const std::vector<qint64> repeated = repeatedOrders(parts);
    if (!repeated.empty())
        pass(parts, &repeated);
    logSkips(name.isEmpty() ? QStringLiteral("journal") : name, parts);
    ReadNotes out;
    for (Part &p : parts) {
        out.lines += p.nonBlank;
        out.notEvents += p.notEvents;
        out.repeatedIds += p.repeated;
        merge(p);
    }
    if (notes)
        *notes = out;
}

// Goes by way of the event's text, so an event just written is folded by the same code, and to the
// same result, as when it is read back. Being the only line, it gets exactly the order passed in.
void JournalIndex::apply(const JournalEvent &event, qint64 order)
{
    QByteArray bytes = line(event);
    bytes.chop(1);
    read(bytes, order, nullptr, QString(), 1);
}

// Gives equal digests one position across all parts. Entries are only ever added, so the positions
// the histories hold stay good.
int JournalIndex::internDigest(const QByteArray &digest)
{
    const auto it = m_digestIndex.constFind(digest);
    if (it != m_digestIndex.cend())
        return *it;
    m_digests.append(digest);
    m_digestIndex.insert(digest, m_digests.size() - 1);
    return m_digests.size() - 1;
}

int JournalIndex::internImage(const ImageInfo &image)
{
    const int at = m_images.indexOf(image);
    if (at >= 0)
        return at;
    m_images.append(image);
    return m_images.size() - 1;
}

int JournalIndex::internText(const QString &text)
{
    const auto it = m_textIndex.constFind(text);
    if (it != m_textIndex.cend())
        return *it;
    m_texts.append(text);
    m_textIndex.insert(text, m_texts.size() - 1);
    return m_texts.size() - 1;
}

// Adds a part to the index and may move data out of it, so a part can be merged only once. The
// tables go first, because the histories need the new positions: a digest that is 0 in the part
// may be 3 in the index.
void JournalIndex::merge(Part &p)
{
    m_events += p.events;
    QVector<int> digests(p.digests.size());
    for (int i = 0; i < p.digests.size(); ++i)
        digests[i] = internDigest(p.digests[i]);
    QVector<int> images(p.images.size());
    for (int i = 0; i < p.images.size(); ++i)
        images[i] = internImage(p.images[i]);
    QVector<int> texts(p.texts.size());
    for (int i = 0; i < p.texts.size(); ++i)
        texts[i] = internText(QString::fromUtf8(p.texts[i]));
    const auto map = [](const QVector<int> &table, int i) { return i < 0 ? -1 : table[i]; };

    for (auto it = p.stations.cbegin(); it != p.stations.cend(); ++it) {
        if (m_touched)
            m_touched->append(it.key());
        const StationHistory &o = it.value();
        StationHistory &h = m_stations[it.key()];
        h.events += o.events;
        takeNewer(h.last, o.last, [] {});
        takeNewer(h.configuration, o.configuration, [&] {
            h.configurationOperation = o.configurationOperation;
            h.configurationOutcome = o.configurationOutcome;
            h.configurationDigest = map(digests, o.configurationDigest);
            h.done = o.done;
            h.total = o.total;
        });
        takeNewer(h.acknowledged, o.acknowledged, [&] { h.acknowledgedDigest = map(digests, o.acknowledgedDigest); });
        takeNewer(h.firmware, o.firmware, [&] { h.image = map(images, o.image); });
        takeNewer(h.scan, o.scan, [&] {
            h.version = map(texts, o.version);
            h.fwName = map(texts, o.fwName);
            h.ip = map(texts, o.ip);
            h.mac = map(texts, o.mac);
            h.colour = map(texts, o.colour);
        });
    }
    for (RunInfo &o : p.runs) {
        // Copied before the move below, which may leave o.id empty while the index still needs it
        // as a key.
        const QString id = o.id;
        auto at = m_runIndex.constFind(id);
        if (at == m_runIndex.cend()) {
            m_runs.append(std::move(o));
            m_runIndex.insert(id, m_runs.size() - 1);
            continue;
        }
        RunInfo &r = m_runs[*at];
        // A part that saw only station or end events of the run has an invalid start and default
        // values; without this test they could wipe the operation and stations another part has
        // read.
        if (o.start.isValid() && o.start.isNewerThan(r.start)) {
            r.start = o.start;
            r.operation = o.operation;
            r.card = o.card;
            r.continues = o.continues;
            r.stations = std::move(o.stations);
            r.md5 = o.md5;
            r.image = o.image;
        }
        takeNewer(r.ended, o.ended, [&] { r.end = o.end; });
        // Joined and not replaced, since the station events of one run may lie in several parts.
        r.handled += o.handled;
    }
}

// Null for a station the journal does not mention. The pointer leads into the index and is good
// only until the index is next changed.
const StationHistory *JournalIndex::station(int number) const
{
    const auto it = m_stations.constFind(number);
    return it == m_stations.cend() ? nullptr : &*it;
}

// Looks only at the newest start of a write or upload to many stations; when that one is done,
// older unfinished runs are not brought up. Null when there is nothing to go on with, and
// otherwise a pointer good until the index changes.
const RunInfo *JournalIndex::unfinishedRun() const
{
    // Which run another went on with: that one is done as a whole once the
    // last of the chain is.
    QHash<QString, QString> continuedBy;
    for (const RunInfo &r : m_runs)
        if (r.start.isValid() && !r.continues.isEmpty())
            continuedBy.insert(r.continues, r.id);
    const RunInfo *newest = nullptr;
    for (const RunInfo &r : m_runs) {
        if (!r.start.isValid() || (r.operation != Operation::Write && r.operation != Operation::Upload))
            continue;
        // Runs of fewer than two stations are passed over, except an upload to all, whose list
        // holds just the -1 put there for "all".
        if (r.stations.size() < 2 && !(r.operation == Operation::Upload && r.stations.contains(-1)))
            continue;
        if (!newest || r.start.isNewerThan(newest->start))
            newest = &r;
    }
    // Needed when the run that went on is itself too small to be looked at. If a write to three
    // stations stopped and was continued with the one left, the newest candidate is still the
    // first run, but it has been taken up already.
    if (!newest || continuedBy.contains(newest->id))
        return nullptr;
    // Any other end, such as "stopped" or "failed", leaves the run open, and so does no end at
    // all, as when the program went down in the middle.
    if (newest->end == QLatin1String("completed") || newest->end == QLatin1String("dismissed")
        || newest->end == QLatin1String("nothing"))
        return nullptr;
    return newest;
}

} // namespace Journal
