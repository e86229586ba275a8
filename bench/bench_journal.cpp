// The commissioning journal on a site of 20,000 stations:
//  - each station's state from a journal of 1,000,000 events (read from the
//    file, folded, and the states of the project's stations counted), at
//    100,000, 300,000 and 1,000,000 events for the growth, and the peak
//    memory of the read in a process of its own;
//  - the site digest of the 20,000-station project (32 keys a station), at
//    200, 2,000 and 20,000 stations, beside the plain way (the whole
//    document built, serialized, and hashed in one piece);
//  - how often the digest is computed while events are appended and the
//    project changes.
// The journals are written by a child process, so that this process's peak
// holds only what a read costs. Goals: states under 1 s and 300 MB, growing
// linearly; the digest under 0.5 s.
#include "BenchSupport.h"
#include "Site.h"
#include "core/AppCore.h"
#include "site/JournalEvent.h"
#include "site/JournalIndex.h"
#include "site/SiteDigest.h"
#include "site/SiteJournal.h"
#include "site/StationStates.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Station numbers run from CID 100 to CID 20099 everywhere below. The journals' writer and
// projectStations() both build their ids from this constant, and they have to agree: an id on one
// side alone would leave a station without events, or events without a station.
constexpr int kStations = 20000;
// In ascending order, and the index matters: peakKb, times, last and spread in main() share it,
// and entry 2, the largest, is the one held against the time and memory goals.
const qint64 kEvents[3] = {100000, 300000, 1000000};

// Reads one number, in kB, from the process's own status. The field is passed with its colon: for
// "VmRSS:" the line "VmRSS:   12345 kB" is cut after the colon, trimmed to "12345 kB", and its
// first word gives 12345. The result is -1 when the file does not open or no line starts with the
// field.
long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The name is all that links the child that writes a journal with the reads that open it later, so
// both sides take it from here.
QString journalPath(const QDir &dir, qint64 events)
{
    return dir.filePath(QStringLiteral("site-%1.journal").arg(events));
}

// Makes up a project digest from a revision number: the SHA-256 of its decimal text, as 64 hex
// characters. The same number gives the same digest in any process, so main() can ask for
// digestOf(7) and get what the seventh write put in the journal.
QString digestOf(int revision)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(revision), QCryptographicHash::Sha256).toHex());
}

// A commissioning of many days: writes of a few hundred stations at a time
// as the project changed (a digest per revision), most acknowledged, some
// without an answer or stopped part-way; scans of the whole site; reboots;
// firmware acknowledged. `events` lines in all.
bool writeJournal(const QString &path, qint64 events)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A fixed seed, so that each run of the benchmark draws the same mix of events and the same
    // station choices, and its times can be compared with those of another run.
    QRandomGenerator random(20240312u);
    QDateTime t(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
    qint64 written = 0;
    int revision = 0;
    QByteArray buffer;
    // Every event goes through here, since `written` is what ends the loops below. Lines gather in
    // memory until they pass 8 MB (8 << 20 bytes) and then go to the file in one call; what is
    // left at the end is written after the main loop.
    const auto put = [&](const JournalEvent &e) {
        buffer += Journal::line(e);
        ++written;
        if (buffer.size() > (8 << 20)) {
            f.write(buffer);
            buffer.clear();
        }
    };
    // Fills in what all events share and moves the common clock on by 1 to 101 seconds, so times
    // in the file always rise. Callers that set outcome.at to `t` do so after this call, and thus
    // get the event's own time.
    const auto base = [&](JournalEvent::Kind kind, const QString &operation) {
        JournalEvent e;
        e.id = Journal::newEventId();
        t = t.addMSecs(1000 + random.bounded(100000));
        e.time = t;
        e.kind = kind;
        e.operation = operation;
        e.user = QStringLiteral("installer");
        e.host = QStringLiteral("site-laptop-2");
        e.program = QStringLiteral("configurator");
        e.version = QStringLiteral("1.0");
        e.card = QStringLiteral("sta0");
        return e;
    };
    // A scan of the whole site every morning: ten over the journal.
    qint64 nextScan = events / 20;
    while (written < events) {
        const int pick = random.bounded(100);
        // For 1,000,000 events scans fall due at 50,000, 150,000 and so on up to 950,000. A scan
        // is a single line however many stations it reports, so it adds one to `written`. The
        // second test keeps scans out of the last 2,000 lines.
        if (written >= nextScan && written + kStations / 10 < events) {
            nextScan += events / 10;
            // A scan: most of the site answers.
            JournalEvent e = base(JournalEvent::Kind::Scan, QStringLiteral("scan"));
            for (int s = 0; s < kStations; ++s)
                if (random.bounded(10) != 0)
                    e.reports.append({QStringLiteral("CID %1").arg(100 + s), QStringLiteral("1.0%1").arg(revision % 10),
                                      QStringLiteral("station.bin"), QStringLiteral("10.%1.%2.%3")
                                                                          .arg(s / 62500)
                                                                          .arg(s / 250 % 250)
                                                                          .arg(s % 250 + 1),
                                      QStringLiteral("02:00:00:00:%1:%2")
                                          .arg(s / 256, 2, 16, QLatin1Char('0'))
                                          .arg(s % 256, 2, 16, QLatin1Char('0')),
                                      QStringLiteral("green")});
            put(e);
            continue;
        }
        // The percentages are of turns, not of lines: 8 turns in 100 are reboots, 4 are uploads
        // and 88 are writes. As a write adds some hundreds of lines and the others one each,
        // nearly all lines of the journal come from writes.
        if (pick < 8) {
            JournalEvent e = base(JournalEvent::Kind::Station, QStringLiteral("reboot"));
            e.station = QStringLiteral("CID %1").arg(100 + random.bounded(kStations));
            e.outcome.kind = JournalOutcome::Kind::Sent;
            put(e);
            continue;
        }
        if (pick < 12) {
            JournalEvent e = base(JournalEvent::Kind::Station, QStringLiteral("upload"));
            e.station = QStringLiteral("CID %1").arg(100 + random.bounded(kStations));
            e.md5 = QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
            e.firmwareVersion = QStringLiteral("01");
            e.firmwareSubversion = QStringLiteral("07");
            e.image = QStringLiteral("station.bin");
            e.chunks = 400;
            e.outcome.kind = JournalOutcome::Kind::Acknowledged;
            e.outcome.at = t;
            put(e);
            continue;
        }
        // A write of a few hundred stations, after a change of the project.
        ++revision;
        // A run of 50 to 499 neighbouring stations that wraps at the end of the site: from index
        // 19990 a count of 50 takes CID 20090 to CID 20099 and then CID 100 to CID 139.
        const int first = random.bounded(kStations);
        const int count = 50 + random.bounded(450);
        // The start event names every station the write means to reach, also those a stop will
        // leave out. Its id is the run that the station lines and the end event refer to.
        JournalEvent start = base(JournalEvent::Kind::Start, QStringLiteral("write"));
        for (int s = 0; s < count; ++s)
            start.stations << QStringLiteral("CID %1").arg(100 + (first + s) % kStations);
        put(start);
        const QString digest = digestOf(revision);
        // One write in twenty is stopped part-way.
        const int stopAt = random.bounded(20) == 0 ? random.bounded(count) : -1;
        bool stopped = false;
        // Three things end a write: all its stations done, a stop, or the journal being full. The
        // check on `written` inside the loop keeps the file at exactly `events` lines, even if
        // that cuts the last write short.
        for (int s = 0; s < count && written < events && !stopped; ++s) {
            JournalEvent e = base(JournalEvent::Kind::Station, QStringLiteral("write"));
            e.station = start.stations[s];
            e.run = start.id;
            e.digest = digest;
            e.frames = 25718;
            // Without a stop stopAt is -1, which no index equals, so 92 stations in 100
            // acknowledge and the other 8 give no answer. At the stopping station the draw is
            // ignored, and `done` stays below `total`.
            const int r = random.bounded(100);
            if (s != stopAt && r < 92) {
                e.outcome.kind = JournalOutcome::Kind::Acknowledged;
                e.outcome.at = t;
            } else if (s != stopAt) {
                e.outcome.kind = JournalOutcome::Kind::NoAnswer;
            } else {
                e.outcome.kind = JournalOutcome::Kind::Stopped;
                e.outcome.done = random.bounded(25718);
                e.outcome.total = 25718;
                stopped = true;
            }
            put(e);
        }
        // A write cut off by the journal's limit gets no end event, as there is no line left for
        // it.
        if (written < events) {
            JournalEvent end = base(JournalEvent::Kind::End, QStringLiteral("write"));
            end.run = start.id;
            end.end = stopped ? QStringLiteral("stopped") : QStringLiteral("completed");
            put(end);
        }
    }
    // The remainder that never reached the 8 MB limit; without this the tail of the journal would
    // be lost. The flush comes before error() is read, because bytes still in QFile's buffer have
    // not met the disk yet.
    f.write(buffer);
    return f.flush() && f.error() == QFile::NoError;
}

// Runs the work in a forked copy of this process and waits for it. True means that the child ended
// by itself with code 0; a failed fork, a signal or work that returns false all give false. What
// the work changes in memory stays in the child, so results have to come back through a file or a
// pipe.
bool inChild(const std::function<bool()> &work)
{
    // Text still in the stdio buffers would be copied by fork and printed twice, once by each
    // process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool ok = work();
        // _exit does not flush stdio, so that is done by hand. It also runs no destructors, and
        // this matters: the child holds a copy of main()'s QTemporaryDir, whose destructor would
        // delete the folder with the journals under the parent.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only then is it tried again.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Just the ids are set, the rest of each Station keeps its defaults. The ids match those that
// writeJournal() draws from.
QVector<Station> projectStations()
{
    QVector<Station> stations;
    stations.reserve(kStations);
    for (int i = 0; i < kStations; ++i) {
        Station s;
        s.id = QStringLiteral("CID %1").arg(100 + i);
        stations.append(s);
    }
    return stations;
}

struct ReadResult
{
    qint64 upToDate = 0;
    // The number the index itself holds, printed beside the number asked for, so that a read that
    // came up short can be seen.
    qint64 events = 0;
    QString counts;
};

// This is the whole unit that is timed: the index is built from the file, counted against the
// project, and freed on return, so no run profits from the one before. A read error is printed,
// and the count goes on with what the index holds. A thread count of 0 is the default handed to
// readFile; main() passes 1 for the single-thread figure.
ReadResult readStates(const QString &path, const QVector<Station> &stations, const QByteArray &digest, int threads = 0)
{
    Journal::JournalIndex index;
    QString error;
    if (!Journal::JournalIndex::readFile(path, &index, nullptr, &error, threads))
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
    const StationStates::Counts c = StationStates::count(index, stations, digest);
    return {c[StationStates::State::UpToDate], index.eventCount(), StationStates::countsText(c)};
}

} // namespace

// One acknowledged station during a write of every station of a
// 20,000-station project: the append on the interface thread, and the
// counts and the offer the window's bindings read again after it.
void appendDuringAWrite(const QDir &folder)
{
    AppCore core;
    // Built on the core's project and declared after the core, so it is destroyed first.
    SiteJournal journal(core.project());
    const ProjectDocument site = Kit::site(kStations);
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    const QString file = folder.filePath(QStringLiteral("append.json"));
    // The site goes through a file and back, so that the journal works on an opened project. The
    // wait stands before the digest is asked for, and outside the timed part.
    core.saveListOfStationAndGroupsQJson(file);
    core.loadListOfStationAndGroupsQJson(file);
    journal.waitUntilReady(60000);
    const QString digest = QString::fromLatin1(journal.siteDigest());
    JournalEvent start;
    start.kind = JournalEvent::Kind::Start;
    start.operation = QStringLiteral("write");
    for (const Station &st : site.stations)
        start.stations.append(st.id);
    start.digest = digest;
    // The value append() returns for the start event serves as the run of every station event that
    // follows, as start.id does in writeJournal().
    const QString run = journal.append(start);
    int next = 0;
    // Each call takes the next station, so none comes twice until all 20,000 have had their turn
    // and the index wraps to the first.
    const auto one = [&] {
        JournalEvent e;
        e.kind = JournalEvent::Kind::Station;
        e.operation = QStringLiteral("write");
        e.station = site.stations[next++ % kStations].id;
        e.run = run;
        e.digest = digest;
        e.frames = 120;
        e.outcome.kind = JournalOutcome::Kind::Acknowledged;
        e.outcome.at = QDateTime::currentDateTimeUtc();
        journal.append(e);
        Bench::keep(journal.countsText());
        Bench::keep(journal.notUpToDateCount());
        Bench::keep(journal.continueText());
    };
    // Untimed calls first, so that costs met only at the beginning stay out of the spread.
    for (int i = 0; i < 20; ++i)
        one();
    const Bench::Spread spread = Bench::spreadMs(Bench::repeats(301), one);
    std::fprintf(stderr, "one append at %d stations during a write of all: %s; %s\n", kStations,
                 qPrintable(Bench::spreadText(spread)), qPrintable(journal.countsText()));
    Bench::figureRow(QStringLiteral("one acknowledged station during a write of 20,000: its append, then the counts "
                                    "and the offer read again (interface thread)"),
                     Bench::spreadText(spread), QStringLiteral("bound 1 ms"), Bench::ratio(spread.median / 1.0),
                     QStringLiteral("< 1 ms"), spread.median < 1.0);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Bench::QuietLogs quiet;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QDir folder(dir.path());
    // With --append only the append figure is measured, without the long wait for the journals to
    // be written and read.
    if (app.arguments().contains(QStringLiteral("--append"))) {
        appendDuringAWrite(folder);
        return 0;
    }
    // One child writes all three files and gives up at the first that fails. Nothing after this
    // can be measured without them, so main() ends with 1.
    if (!inChild([&] {
            for (qint64 n : kEvents)
                if (!writeJournal(journalPath(folder, n), n))
                    return false;
            return true;
        })) {
        std::fprintf(stderr, "the journals could not be written\n");
        return 1;
    }
    // Made once, before the forks below, so the children inherit them and their memory is already
    // in the `before` figure rather than in the cost of the read.
    const QVector<Station> stations = projectStations();
    const QByteArray digest = digestOf(7).toLatin1();

    // The peak of one read, each size in a process of its own.
    long peakKb[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // A new pipe for each size carries one long back. The parent reads only after the child
        // has ended, which works because so few bytes fit in the pipe's own buffer and the child
        // need not wait for a reader.
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return 1;
        const bool ok = inChild([&] {
            ::close(pipeFds[0]);
            const long before = statusKb("VmRSS:");
            const ReadResult r = readStates(journalPath(folder, kEvents[i]), stations, digest);
            // VmHWM is the highest resident size reached and does not fall when memory is freed,
            // so it can be taken after readStates() has dropped its index. With 40,000 kB before
            // and a peak of 240,000 kB the read cost 200,000 kB.
            const long peak = statusKb("VmHWM:") - before;
            Bench::keep(r);
            return ::write(pipeFds[1], &peak, sizeof peak) == sizeof peak;
        });
        ::close(pipeFds[1]);
        // -1 marks a peak that could not be measured; for the largest size it makes the memory row
        // below fail instead of passing as a tiny figure.
        if (!ok || ::read(pipeFds[0], &peakKb[i], sizeof peakKb[i]) != sizeof peakKb[i])
            peakKb[i] = -1;
        ::close(pipeFds[0]);
    }

    // The reads, the three sizes in turn.
    const int runs = Bench::repeats(7);
    std::vector<double> times[3];
    ReadResult last[3];
    // Taking the sizes in turn within each round spreads a slow spell of the machine over all
    // three, where timing them one after another could bend the growth between them.
    for (int r = 0; r < runs; ++r)
        for (int i = 0; i < 3; ++i)
            times[i].push_back(Bench::timedMs([&] { last[i] = readStates(journalPath(folder, kEvents[i]), stations, digest); }));
    Bench::Spread spread[3];
    for (int i = 0; i < 3; ++i) {
        spread[i] = Bench::spreadOf(times[i]);
        std::fprintf(stderr, "%lld events (%lld read, %.1f MB): %s, peak +%ld kB; %s\n", qint64(kEvents[i]),
                     last[i].events, QFileInfo(journalPath(folder, kEvents[i])).size() / 1e6,
                     qPrintable(Bench::spreadText(spread[i])), peakKb[i], qPrintable(last[i].counts));
    }
    // On one thread, for a machine with one core free.
    const Bench::Spread single = Bench::spreadMs(3, [&] { readStates(journalPath(folder, kEvents[2]), stations, digest, 1); });
    // For information: this time goes to stderr only and is held to no goal.
    std::fprintf(stderr, "1000000 events on one thread: %s\n", qPrintable(Bench::spreadText(single)));
    const double fileMb = QFileInfo(journalPath(folder, kEvents[2])).size() / 1e6;
    Bench::figureRow(QStringLiteral("each station's state from the journal: 20,000 stations, 1,000,000 events "
                                    "(%1 MB), read from the file and counted")
                         .arg(fileMb, 0, 'f', 0),
                     Bench::spreadText(spread[2]), QStringLiteral("bound 1 s"),
                     Bench::ratio(spread[2].median / 1000.0), QStringLiteral("< 1 s"), spread[2].median < 1000.0);
    // The peak is in kB, so the limit is 300 * 1024 = 307,200 kB.
    Bench::figureRow(QStringLiteral("peak memory of that read, in a process of its own"),
                     QStringLiteral("%1 MB").arg(peakKb[2] / 1024.0, 0, 'f', 1), QStringLiteral("bound 300 MB"),
                     Bench::ratio(peakKb[2] / 1024.0 / 300.0), QStringLiteral("< 300 MB"),
                     peakKb[2] >= 0 && peakKb[2] < 300 * 1024);
    Bench::scaleRow(QStringLiteral("states from a journal of 100,000, 300,000 and 1,000,000 events"), spread);

    // The digest.
    const int sizes[3] = {200, 2000, 20000};
    Bench::Spread digestSpread[3];
    Bench::PairSpread at20000;
    for (int i = 0; i < 3; ++i) {
        const ProjectDocument site = Kit::site(sizes[i]);
        if (i < 2) {
            digestSpread[i] = Bench::spreadMs(Bench::repeats(9), [&] { Bench::keep(SiteDigest::of(site.stations, site.groups)); });
            continue;
        }
        // At the largest size the digest and the plain way are timed as a pair. The digest's half
        // then serves as the third entry of digestSpread, so it is not measured a second time.
        at20000 = Bench::pairSpread(Bench::repeats(9),
                                    [&] { Bench::keep(SiteDigest::of(site.stations, site.groups)); },
                                    [&] { Bench::keep(SiteDigest::ofDocument(site.stations, site.groups)); });
        digestSpread[i] = at20000.subject;
    }
    std::fprintf(stderr, "digest: %s / %s / %s; the plain way at 20,000: %s\n",
                 qPrintable(Bench::spreadText(digestSpread[0])), qPrintable(Bench::spreadText(digestSpread[1])),
                 qPrintable(Bench::spreadText(digestSpread[2])), qPrintable(Bench::spreadText(at20000.peer)));
    Bench::figureRow(QStringLiteral("the site digest of a 20,000-station project (32 keys a station)"),
                     Bench::spreadText(digestSpread[2]),
                     QStringLiteral("the whole document built, serialized and hashed: %1").arg(Bench::spreadText(at20000.peer)),
                     Bench::ratio(at20000.ratio()), QStringLiteral("< 0.5 s"), digestSpread[2].median < 500.0);
    Bench::scaleRow(QStringLiteral("the site digest at 200, 2,000 and 20,000 stations"), digestSpread);

    // Computed once per change: appends and reads cost none.
    {
        AppCore core;
        SiteJournal journal(core.project());
        const ProjectDocument site = Kit::site(2000);
        core.listOfStations = site.stations;
        core.listOfGroups = site.groups;
        const QString file = folder.filePath(QStringLiteral("site.json"));
        core.saveListOfStationAndGroupsQJson(file);
        core.loadListOfStationAndGroupsQJson(file);
        journal.waitUntilReady(30000);
        // The counter only matters by its differences from here on: readings of 1, 1 and 6 are
        // reported as "1, then 0, then 5", which is what the row demands.
        const int afterLoad = journal.digestsComputed();
        for (int i = 0; i < 1000; ++i) {
            JournalEvent e;
            e.kind = JournalEvent::Kind::Station;
            e.operation = QStringLiteral("write");
            e.station = site.stations[i].id;
            // The digest is asked for again for every event, though the project has not changed;
            // these 1,000 requests must leave the counter where it was.
            e.digest = QString::fromLatin1(journal.digestOf(core.listOfStations, core.listOfGroups));
            e.outcome.kind = JournalOutcome::Kind::Acknowledged;
            journal.append(e);
        }
        const int afterAppends = journal.digestsComputed();
        for (int i = 0; i < 5; ++i) {
            // Every change is closed and waited for before the next, since the row expects a
            // digest for each of the five; changes run together might share one.
            core.updateStationIp(site.stations[i].id, QStringLiteral("10.200.0.%1").arg(i + 1));
            core.history()->endFieldVisit();
            journal.waitUntilReady(30000);
        }
        const int afterChanges = journal.digestsComputed();
        std::fprintf(stderr, "digests: %d at the load, %d more for 1000 events appended, %d more for 5 changes\n",
                     afterLoad, afterAppends - afterLoad, afterChanges - afterAppends);
        Bench::figureRow(QStringLiteral("site digests computed: opening a 2,000-station project, then 1,000 events "
                                        "appended, then 5 changes"),
                         QStringLiteral("%1, then %2, then %3").arg(afterLoad).arg(afterAppends - afterLoad)
                             .arg(afterChanges - afterAppends),
                         QStringLiteral("one per change"), QStringLiteral("-"), QStringLiteral("1, 0, 5"),
                         afterLoad == 1 && afterAppends == afterLoad && afterChanges - afterAppends == 5);
    }
    // Last, with a core, a journal and a project file of its own. A missed goal shows in its row
    // and not in the exit code, which is 0 once the set-up has worked.
    appendDuringAWrite(folder);
    return 0;
}
