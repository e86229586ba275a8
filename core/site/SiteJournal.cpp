/*
 * Keeps the journal that belongs to the open project: reads the file into an index, appends events
 * to it, and works out from index and project digest how each station stands. Reading the file and
 * computing the digest run on worker threads; their results come back as queued calls and carry a
 * generation number, so that a late one can be told from the current one. A third kind of thread
 * flushes appended lines to the disk. Changes to the index or the digest end in refreshStates,
 * which updates the kept states and the offer to continue an unfinished run, then tells the views.
 */
#include "site/SiteJournal.h"

#include "common/Identifier.h"
#include "common/Logging.h"
#include "files/AtomicFile.h"
#include "project/Project.h"
#include "site/SiteDigest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QSysInfo>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The USER variable comes first, then the password database; the name is empty when neither has
// one.
QString userName()
{
    const QString fromEnv = qEnvironmentVariable("USER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (const passwd *pw = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

// How long the digest waits after a change for the next one: typing in a
// field is one change a key.
constexpr int kDigestDelayMs = 300;

} // namespace

// done is set as the thread's last step, so reap can join a finished worker with practically no
// wait.
struct SiteJournal::Worker
{
    std::thread thread;
    std::atomic<bool> done{false};
};

// The file appended to and the thread that puts what was appended on the
// disk, behind the caller's back.
struct SiteJournal::Sync
{
    explicit Sync(const QString &path) : path(path), file(path) {}
    // Lines not yet flushed are still flushed before the thread ends, because its loop looks at
    // the counters before it looks at stopping.
    ~Sync()
    {
        {
            // Set under the lock, or the thread could test its condition just before and then
            // sleep through the wake-up.
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        // The thread does not exist when start() was never called, as after a failed open.
        if (thread.joinable())
            thread.join();
    }

    void start()
    {
        thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;) {
                wake.wait(lock, [this] { return stopping || appended > synced; });
                if (appended > synced) {
                    // Taken before the lock is released, since lines may be appended during the
                    // flush. With 5 appended at this point and 7 afterwards, synced becomes 5 and
                    // the loop goes round again for the other two.
                    const quint64 upTo = appended;
                    lock.unlock();
                    int error = 0;
                    // The flush runs without the lock, so that an append need not wait for the
                    // disk. A failure is logged and the lines are still counted as dealt with;
                    // otherwise the loop would retry without a pause.
                    if (!file.sync(&error))
                        qCWarning(lcJournal).noquote()
                            << QStringLiteral("%1: not flushed to the disk: %2")
                                   .arg(path, FileAccess::reasonForError(error));
                    lock.lock();
                    synced = upTo;
                    done.notify_all();
                    continue;
                }
                if (stopping)
                    return;
            }
        });
    }

    // To be called after the line is in the file: the flush that follows is taken to cover
    // everything counted so far.
    void appendedOne()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++appended;
        }
        wake.notify_all();
    }

    // Waits for the lines appended up to this call; later ones do not prolong the wait. False
    // means the time ran out.
    bool waitSynced(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        const quint64 upTo = appended;
        return done.wait_for(lock, std::chrono::milliseconds(ms), [&] { return synced >= upTo; });
    }

    QString path;
    FileAccess::AppendFile file;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    quint64 appended = 0;
    quint64 synced = 0;
    bool stopping = false;
};

SiteJournal::SiteJournal(Project *project, QObject *parent)
    : QObject(parent)
    , m_project(project)
    , m_programName(QCoreApplication::applicationName())
    , m_locale(QLocale::English)
{
    // One shot, restarted by each change, so a burst of changes leads to one digest.
    m_digestTimer.setSingleShot(true);
    m_digestTimer.setInterval(kDigestDelayMs);
    connect(&m_digestTimer, &QTimer::timeout, this, &SiteJournal::computeDigest);
    if (m_project) {
        connect(m_project, &Project::projectLoaded, this, [this](const QString &path) { openFor(path); });
        // Saving to the same file keeps the journal and its index; saving under another name moves
        // on to that file's journal.
        connect(m_project, &Project::projectSaved, this, [this](const QString &path) {
            if (Journal::pathFor(path) != m_path)
                openFor(path);
        });
        // A project without a file of its own has no place for a journal.
        connect(m_project, &Project::replaced, this, [this] {
            if (m_project->projectFilePath().isEmpty() || m_project->isNew())
                close();
        });
        connect(m_project, &Project::changed, this, &SiteJournal::projectChanged);
        projectChanged();
    }
}

SiteJournal::~SiteJournal()
{
    ++m_readGeneration;
    ++m_digestGeneration;
    // The workers post their results to this object, so they must be joined while it still exists.
    // Results still queued after that are dropped by Qt together with the object.
    for (auto &w : m_workers)
        if (w->thread.joinable())
            w->thread.join();
}

// The work runs on its own thread and must leave the members alone; it hands its result back with
// a queued call to this object.
void SiteJournal::run(std::function<void()> work)
{
    reap();
    auto worker = std::make_unique<Worker>();
    // The worker lives on the heap, so this pointer stays good when m_workers grows and moves its
    // elements.
    Worker *w = worker.get();
    w->thread = std::thread([w, work = std::move(work)] {
        work();
        w->done = true;
    });
    m_workers.push_back(std::move(worker));
}

// Joins just the workers that have finished, so it does not hold up the caller for one still
// running.
void SiteJournal::reap()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

void SiteJournal::setProgram(const QString &name, const QString &version)
{
    m_programName = name;
    m_programVersion = version;
}

void SiteJournal::setLocale(const QLocale &locale)
{
    m_locale = locale;
    refreshOffer();
}

// Opening the journal that is open already does nothing, which keeps the index and the file
// handle. An empty path closes the current journal and opens none.
void SiteJournal::openFor(const QString &projectPath)
{
    const QString path = Journal::pathFor(projectPath);
    if (path == m_path && !path.isEmpty())
        return;
    close();
    if (path.isEmpty())
        return;
    m_path = path;
    m_watcher = new QFileSystemWatcher(this);
    // The folder too: the journal may not be there yet, or be replaced.
    m_watcher->addPath(QFileInfo(path).absolutePath());
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &SiteJournal::fileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SiteJournal::fileChanged);
    emit pathChanged();
    startRead();
}

void SiteJournal::close()
{
    // Remembered before the path is cleared, so that pathChanged is sent just when there was a
    // journal to close.
    const bool had = !m_path.isEmpty();
    // A read still under way now carries an old generation, and readDone will throw its result
    // away.
    ++m_readGeneration;
    if (m_sync)
        m_sync->waitSynced(2000);
    m_sync.reset();
    delete m_watcher;
    m_watcher = nullptr;
    m_path.clear();
    // A refusal lasts until the journal is closed; the next one opened gets its own attempt.
    m_refused = false;
    m_loading = false;
    m_readError.clear();
    m_known = 0;
    m_index = Journal::JournalIndex();
    // The index was replaced, so the kept states no longer follow from it; this makes keepStates
    // count afresh and drop the touched numbers.
    m_kept = false;
    if (had)
        emit pathChanged();
    refreshStates(false);
}

// Reads the whole file on a worker. Until readDone has run, m_loading makes the text getters
// answer with nothing and holds back reads of the tail.
void SiteJournal::startRead()
{
    m_loading = true;
    const int generation = ++m_readGeneration;
    const QString path = m_path;
    run([this, generation, path] {
        // Shared, so that a call never made (the journal gone first) frees it.
        auto index = std::make_shared<Journal::JournalIndex>();
        QString error;
        struct stat st;
        // The size first: what is appended meanwhile is read as the tail.
        const QByteArray native = QFile::encodeName(path);
        // A file that is not there counts as size 0, so whatever is written later is all tail.
        const qint64 size = ::stat(native.constData(), &st) == 0 ? qint64(st.st_size) : 0;
        const bool ok = Journal::JournalIndex::readFile(path, index.get(), nullptr, &error);
        QMetaObject::invokeMethod(
            this,
            [this, generation, index, size, ok, error] {
                readDone(generation, new Journal::JournalIndex(std::move(*index)), size, ok, error);
            },
            Qt::QueuedConnection);
    });
    emit statesChanged();
}

// Takes ownership of index, also when the result is out of date and is dropped.
void SiteJournal::readDone(int generation, Journal::JournalIndex *index, qint64 size, bool ok, QString error)
{
    std::unique_ptr<Journal::JournalIndex> owned(index);
    reap();
    // m_loading is left as it is here: it belongs to the newer read, or was cleared by close().
    if (generation != m_readGeneration)
        return;
    m_kept = false;
    m_loading = false;
    m_readError = ok ? QString() : error;
    if (!ok) {
        qCWarning(lcJournal).noquote() << QStringLiteral("%1 could not be read: %2").arg(m_path, error);
        m_index = Journal::JournalIndex();
    } else {
        m_index = std::move(*owned);
    }
    // The read took the file to its end when it ran: a line appended since
    // has a place past the size taken before, and is read as the tail. A
    // line the read got already is not read twice, since the read stopped at
    // that size only when the file was that long.
    m_known = size;
    if (QFileInfo::exists(m_path) && m_watcher)
        m_watcher->addPath(m_path);
    // Catches up with lines appended while the read ran, for which append() and fileChanged() did
    // nothing.
    readTail();
    refreshStates(false);
}

void SiteJournal::fileChanged()
{
    // During a read there is nothing to do, as readDone ends by reading the tail itself.
    if (m_path.isEmpty() || m_loading)
        return;
    // The watcher lets go of a file that is removed or renamed, so the path has to be added again
    // once a file is back.
    if (m_watcher && !m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
    struct stat st;
    const bool there = ::lstat(QFile::encodeName(m_path).constData(), &st) == 0;
    // Any of three signs will do: the open file is no longer the one at the path, the file is
    // shorter than what was read, or it has gone after something was read. For a missing file the
    // new read sets m_known to 0, so the third sign does not start one read after another.
    const bool replaced = (m_sync && m_sync->file.isOpen() && !m_sync->file.isFileAtPath())
        || (there && qint64(st.st_size) < m_known) || (!there && m_known > 0);
    if (replaced) {
        // Another file at the name (a checkout, a merge): read it whole.
        m_sync.reset();
        startRead();
        return;
    }
    if (there && qint64(st.st_size) > m_known) {
        readTail();
        refreshStates(false);
    }
}

// Adds to the index what the file holds past m_known. The numbers of the stations concerned gather
// in m_touched until keepStates uses them.
void SiteJournal::readTail()
{
    if (m_path.isEmpty())
        return;
    // A link at the name is not followed, and O_NONBLOCK keeps the open from hanging on a pipe;
    // fstat then lets only a regular file through.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || qint64(st.st_size) <= m_known) {
        ::close(fd);
        return;
    }
    // Only whole lines: a line being written by another program is read
    // once it has its newline.
    const qint64 size = qint64(st.st_size);
    // At most 256 MB in one call, which also keeps the size within an int; anything beyond is left
    // for a later call.
    QByteArray bytes(int(std::min<qint64>(size - m_known, 256 * 1024 * 1024)), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(m_known + got));
        if (n < 0 && errno == EINTR)
            continue;
        // At an error or an early end of file, the bytes read so far are still used.
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(int(got));
    // With m_known at 100 and 30 new bytes whose last newline is at index 19, 20 bytes go to the
    // index and m_known becomes 120. The other 10 are read again next time.
    const int lastNewline = bytes.lastIndexOf('\n');
    if (lastNewline < 0)
        return;
    bytes.truncate(lastNewline + 1);
    m_index.addBytes(bytes, m_known, nullptr, QFileInfo(m_path).fileName(), &m_touched);
    m_known += bytes.size();
}

// Makes m_sync usable for an append, opening the file when the first event comes. After a refusal
// it answers false at once, so the user is not told again for each event.
bool SiteJournal::ensureOpen()
{
    if (m_path.isEmpty() || m_refused)
        return false;
    if (m_sync && m_sync->file.isOpen() && m_sync->file.isFileAtPath())
        return true;
    if (m_sync) {
        // Replaced under us: what is there now is read first.
        m_sync.reset();
        if (!m_loading)
            fileChanged();
    }
    // Held locally until the open succeeds, so that m_sync never stands for a file that could not
    // be opened.
    auto sync = std::make_unique<Sync>(m_path);
    if (!sync->file.open()) {
        refuse(sync->file.reason());
        return false;
    }
    sync->start();
    m_sync = std::move(sync);
    if (m_watcher && !m_watcher->files().contains(m_path))
        m_watcher->addPath(m_path);
    return true;
}

// Turns the journal off until it is closed or another is opened. The caller's own work is meant to
// go on, so this is a note and not an error.
void SiteJournal::refuse(const QString &reason)
{
    m_refused = true;
    const QString text = tr("No journal for this project: %1 cannot be written (%2). Sending goes on without it.")
                             .arg(QFileInfo(m_path).fileName(), reason);
    qCWarning(lcJournal).noquote() << text;
    emit pathChanged();
    emit note(text);
}

// Completes the event, writes it as one line and returns its id, or an empty string when it was
// not written. Fields the caller filled in are kept; just the empty ones get defaults.
QString SiteJournal::append(JournalEvent e)
{
    if (!ensureOpen())
        return QString();
    if (e.id.isEmpty())
        e.id = Journal::newEventId();
    if (!e.time.isValid())
        e.time = QDateTime::currentDateTimeUtc();
    // With the setting off no user or host is filled in, but values the caller gave are still
    // written. A setting never made counts as on.
    if (QSettings().value(QLatin1String(userSetting), true).toBool()) {
        if (e.user.isEmpty())
            e.user = userName();
        if (e.host.isEmpty())
            e.host = QSysInfo::machineHostName();
    }
    if (e.program.isEmpty())
        e.program = m_programName;
    if (e.version.isEmpty())
        e.version = m_programVersion;
    const QByteArray bytes = Journal::line(e);
    qint64 offset = -1;
    if (!m_sync->file.appendLine(bytes, &offset)) {
        refuse(m_sync->file.reason());
        return QString();
    }
    // Wakes the flushing thread; the line is in the file by now but not necessarily on the disk.
    // waitForSync is there for callers that need it to be.
    m_sync->appendedOne();
    // Read back with whatever another program appended before it, so that
    // the index is always the file up to a point.
    if (!m_loading) {
        readTail();
        refreshStates(false);
    }
    // Sent after the index has taken in the line, unless a read is under way, so a receiver
    // normally sees the new state.
    emit appended(e.id);
    return e.id;
}

bool SiteJournal::waitForSync(int ms)
{
    // Without an open file nothing can be waiting for the disk, so the answer is true.
    return !m_sync || m_sync->waitSynced(ms);
}

// Runs the event loop and does not just block, because the results arrive as queued calls on this
// thread. Other events are handled as well, so a caller must expect its surroundings to change. A
// negative ms means no time limit.
bool SiteJournal::waitUntilReady(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while ((m_loading || m_digestRunning || m_digestTimer.isActive()) && (ms < 0 || clock.elapsed() < ms)) {
        // A digest still waiting for its delay is started at once, which spares the caller the 300
        // ms.
        if (m_digestTimer.isActive()) {
            m_digestTimer.stop();
            computeDigest();
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return !m_loading && !m_digestRunning;
}

// --- the digest ---------------------------------------------------------------------------

void SiteJournal::projectChanged()
{
    m_digestTimer.start();
}

void SiteJournal::computeDigest()
{
    if (!m_project)
        return;
    // One digest runs at a time. However many changes come meanwhile, they ask for a single
    // further run, which digestDone starts.
    if (m_digestRunning) {
        m_digestWanted = true;
        return;
    }
    m_digestRunning = true;
    m_digestWanted = false;
    ++m_digestsComputed;
    const int generation = ++m_digestGeneration;
    // Copies that share the records: an edit meanwhile detaches the project's.
    const QVector<Station> stations = m_project->stations();
    const QVector<Group> groups = m_project->groups();
    run([this, generation, stations, groups] {
        const QByteArray digest = SiteDigest::of(stations, groups);
        QMetaObject::invokeMethod(
            this,
            [this, generation, digest, stations, groups] {
                // Kept next to the digest so that digestOf can tell whether it is asked about
                // these very records.
                m_digestStations = stations;
                m_digestGroups = groups;
                digestDone(generation, digest);
            },
            Qt::QueuedConnection);
    });
}

void SiteJournal::digestDone(int generation, QByteArray digest)
{
    reap();
    m_digestRunning = false;
    if (generation != m_digestGeneration)
        return;
    // The first result counts as a change even when it is empty, as m_digest was before it.
    const bool changed = digest != m_digest || !m_digestKnown;
    m_digest = digest;
    // From here on an empty digest means that the documents cannot be built, and no longer that
    // none was computed yet; countsText relies on the difference.
    m_digestKnown = true;
    if (m_digestWanted)
        computeDigest();
    refreshStates(changed);
}

QByteArray SiteJournal::digestOf(const QVector<Station> &stations, const QVector<Group> &groups)
{
    // Compares whether the data is shared, not the contents, so the test costs the same for any
    // size of site. Equal records held separately are hashed again, on the caller's thread.
    if (!m_digest.isEmpty() && stations.isSharedWith(m_digestStations) && groups.isSharedWith(m_digestGroups))
        return m_digest;
    ++m_digestsComputed;
    return SiteDigest::of(stations, groups);
}

// --- states -------------------------------------------------------------------------------

StationStates::State SiteJournal::state(const QString &stationId) const
{
    return StationStates::stateOf(m_index, splitIdentifier(stationId).number(), m_digest);
}

// Answers from the kept counts when they still hold, and otherwise goes through all the stations.
StationStates::Counts SiteJournal::counts() const
{
    if (!m_project)
        return {};
    if (statesKept())
        return m_counts;
    return StationStates::count(m_index, m_project->stations(), m_digest);
}

bool SiteJournal::statesKept() const
{
    if (!m_kept || !m_touched.isEmpty() || !m_project)
        return false;
    const QVector<Station> &stations = m_project->stations();
    // Comparing addresses is enough: m_keptStations holds a share of the data, so an edit makes
    // the project detach to another address, and the old one cannot be reused meanwhile.
    return m_keptStations.constData() == stations.constData() && m_keptStations.size() == stations.size()
        && m_keptDigest == m_digest && m_keptDigestIndex == (m_digest.isEmpty() ? -1 : m_index.digestIndex(m_digest));
}

// Brings the state per station number and the counts up to date. True means that just the touched
// stations were looked at, false that everything was counted anew or there is no project.
bool SiteJournal::keepStates()
{
    if (!m_project) {
        m_kept = false;
        m_touched.clear();
        return false;
    }
    const QVector<Station> &stations = m_project->stations();
    const int digest = m_digest.isEmpty() ? -1 : m_index.digestIndex(m_digest);
    // The same records and digest: only the stations the new events name
    // can have changed.
    const bool same = m_kept && m_keptStations.constData() == stations.constData()
        && m_keptStations.size() == stations.size() && m_keptDigest == m_digest && m_keptDigestIndex == digest;
    if (same) {
        for (int number : qAsConst(m_touched)) {
            const auto it = m_stateOf.find(number);
            if (it == m_stateOf.end())
                continue; // not a station of the project
            const StationStates::State now = StationStates::stateOf(m_index.station(number), digest);
            if (now == *it)
                continue;
            // Several records may carry the same number. If two stations have number 7 and it goes
            // from out of date to up to date, 2 move from one count to the other.
            const qint64 many = m_numbers.value(number);
            m_counts.of[size_t(*it)] -= many;
            m_counts.of[size_t(now)] += many;
            *it = now;
        }
        m_touched.clear();
        return true;
    }
    m_numbers.clear();
    m_stateOf.clear();
    m_counts = StationStates::Counts();
    m_numbers.reserve(stations.size());
    m_stateOf.reserve(stations.size());
    for (const Station &s : stations) {
        const int number = splitIdentifier(s.id).number();
        // Records with the same number share one state, worked out once, but each of them is
        // counted.
        auto it = m_stateOf.find(number);
        if (it == m_stateOf.end())
            it = m_stateOf.insert(number, StationStates::stateOf(m_index.station(number), digest));
        ++m_numbers[number];
        ++m_counts.of[size_t(*it)];
    }
    // This copy shares the project's data and keeps its address valid for the comparison next
    // time.
    m_keptStations = stations;
    m_keptDigest = m_digest;
    m_keptDigestIndex = digest;
    m_kept = true;
    m_touched.clear();
    return false;
}

QString SiteJournal::countsText() const
{
    if (m_path.isEmpty() || m_loading || !m_project || m_project->stations().isEmpty())
        return QString();
    // Without documents there is no site to be up to date with: said, not
    // left to look like a change.
    if (m_digestKnown && m_digest.isEmpty())
        return tr("The configuration documents cannot be built (Instruments > Check project, F3, says why): no "
                  "station is up to date. %1")
            .arg(StationStates::countsText(counts()));
    return StationStates::countsText(counts());
}

int SiteJournal::notUpToDateCount() const
{
    return int(qMin<qint64>(counts().notUpToDate(), INT_MAX));
}

int SiteJournal::stateOf(QString stationId) const
{
    return int(state(stationId));
}

QString SiteJournal::stateText(QString stationId) const
{
    if (m_loading)
        return QString();
    return StationStates::stateText(state(stationId));
}

QString SiteJournal::stateNote(QString stationId) const
{
    if (m_loading)
        return QString();
    const int number = splitIdentifier(stationId).number();
    return StationStates::stateNote(m_index, number, state(stationId));
}

QString SiteJournal::firmwareAndScan(QString stationId) const
{
    if (m_loading)
        return QString();
    return StationStates::firmwareAndScanText(m_index, splitIdentifier(stationId).number());
}

// A number outside the known states gives an empty text.
QString SiteJournal::stateName(int state) const
{
    return state >= 0 && state < StationStates::kStates ? StationStates::stateText(StationStates::State(state))
                                                        : QString();
}

QStringList SiteJournal::notUpToDateStations() const
{
    if (!m_project)
        return {};
    return StationStates::notUpToDate(m_index, m_project->stations(), m_digest);
}

const Journal::RunInfo *SiteJournal::unfinishedRun() const
{
    return m_index.unfinishedRun();
}

QString SiteJournal::continueRunId() const
{
    return m_continueRun;
}

QString SiteJournal::continueOperation() const
{
    // m_continueRun is asked first because a run can be unfinished and still have no station left
    // to offer.
    const Journal::RunInfo *run = m_continueRun.isEmpty() ? nullptr : unfinishedRun();
    return run ? QString::fromLatin1(Journal::operationName(run->operation)) : QString();
}

QString SiteJournal::continueImageMd5() const
{
    const Journal::RunInfo *run = m_continueRun.isEmpty() ? nullptr : unfinishedRun();
    return run && run->operation == Journal::Operation::Upload ? run->md5 : QString();
}

// False when no image is held, when nothing has been set to ask for it, or when the run is not an
// upload. Hex digits may differ in case.
bool SiteJournal::continueImageHeld() const
{
    const QString md5 = continueImageMd5();
    const QString held = m_heldImageMd5 ? m_heldImageMd5() : QString();
    return !md5.isEmpty() && md5.compare(held, Qt::CaseInsensitive) == 0;
}

QString SiteJournal::continueImage() const
{
    const Journal::RunInfo *run = m_continueRun.isEmpty() ? nullptr : unfinishedRun();
    return run && run->operation == Journal::Operation::Upload ? run->image : QString();
}

// The dismissal is itself an event, an end of the run marked "dismissed", so it stays with the
// journal file and not just in memory.
void SiteJournal::dismissContinue()
{
    if (m_continueRun.isEmpty())
        return;
    JournalEvent e;
    e.kind = JournalEvent::Kind::End;
    const Journal::RunInfo *run = unfinishedRun();
    e.operation = run ? QString::fromLatin1(Journal::operationName(run->operation)) : QString();
    e.run = m_continueRun;
    e.end = QStringLiteral("dismissed");
    append(e);
    refreshOffer();
}

void SiteJournal::refreshStates(bool digestChanged)
{
    ++m_revision;
    // Copied first, because keepStates empties m_touched and refreshOffer still needs the numbers.
    const QVector<int> touched = m_touched;
    const bool folded = keepStates();
    // With 40 stations up to date, an edit that leaves 0 up to date and 40 out of date brings the
    // note. The next edit starts from m_upToDateBefore = 0 and stays silent.
    if (digestChanged && m_project && !m_loading && !m_path.isEmpty()) {
        const StationStates::Counts c = counts();
        const qint64 upToDate = c[StationStates::State::UpToDate];
        const qint64 outOfDate = c[StationStates::State::OutOfDate];
        // Said once: until a station is up to date again.
        if (upToDate == 0 && outOfDate > 0 && m_upToDateBefore > 0 && !m_toldAllOutOfDate) {
            m_toldAllOutOfDate = true;
            emit note(tr("After this change every station written so far is out of date (%n station(s))", nullptr,
                         int(qMin<qint64>(outOfDate, INT_MAX))));
        }
        if (upToDate > 0)
            m_toldAllOutOfDate = false;
        m_upToDateBefore = int(qMin<qint64>(upToDate, INT_MAX));
    } else if (m_project && !m_loading) {
        // A change that came from events and not from the digest brings no note, but it still sets
        // the number the next digest change is compared with.
        const qint64 upToDate = counts()[StationStates::State::UpToDate];
        if (upToDate > 0)
            m_toldAllOutOfDate = false;
        m_upToDateBefore = int(qMin<qint64>(upToDate, INT_MAX));
    }
    // The numbers are passed on just when the states were updated one by one; after a full count
    // the offer is rebuilt as well.
    refreshOffer(folded ? &touched : nullptr);
    emit statesChanged();
}

// Works out which stations an unfinished write or upload still has to reach. With touched given
// and the run unchanged it merely strikes stations off; otherwise it builds the list again.
void SiteJournal::refreshOffer(const QVector<int> *touched)
{
    const Journal::RunInfo *run = m_loading ? nullptr : unfinishedRun();
    const bool offered = run && m_project
        && (run->operation == Journal::Operation::Write || run->operation == Journal::Operation::Upload);
    const QString runId = offered ? run->id : QString();
    const QString before = m_continueRun;
    const int leftBefore = m_left.size();
    if (touched && offered && runId == m_offerRun && run->start.ms == m_offerStart.ms
        && run->start.order == m_offerStart.order) {
        // Stations only ever leave the run's list: done with in it, or
        // acknowledged since it began.
        const bool upload = run->operation == Journal::Operation::Upload;
        for (int number : *touched) {
            if (!m_left.contains(number))
                continue;
            bool done = false;
            // Searched from the end, where the latest stations stand. For an upload the handled
            // list is not consulted, just the firmware stamp.
            if (!upload)
                for (int i = run->handled.size() - 1; i >= 0 && !done; --i)
                    done = run->handled[i] == number;
            if (!done)
                if (const Journal::StationHistory *h = m_index.station(number)) {
                    // An acknowledgement from before the run began does not count: the station
                    // still has to get what this run sends.
                    const Journal::Stamp &at = upload ? h->firmware : h->acknowledged;
                    done = at.isValid() && at.isNewerThan(run->start);
                }
            if (done)
                m_left.remove(number);
        }
        m_continueRun = m_left.isEmpty() ? QString() : runId;
        if (m_continueRun != before || m_left.size() != leftBefore)
            emit continueOfferChanged();
        return;
    }
    // Read before the lists are replaced, to tell below whether the offer really changed.
    const QStringList old = continueStations();
    const QStringList left = offered ? StationStates::stationsLeft(m_index, *run, m_project->stations()) : QStringList();
    m_offerRun = runId;
    m_offerStart = offered ? run->start : Journal::Stamp();
    m_leftIds = left;
    m_leftOrder.clear();
    m_left.clear();
    m_leftOrder.reserve(left.size());
    for (const QString &id : left) {
        const int number = splitIdentifier(id).number();
        // m_leftOrder and m_leftIds run side by side, the number at i belonging to the id at i;
        // m_left holds the numbers still open.
        m_leftOrder.append(number);
        m_left.insert(number);
    }
    m_continueRun = left.isEmpty() ? QString() : runId;
    if (left == old && m_continueRun == before)
        return;
    emit continueOfferChanged();
}

// Striking off a station touches m_left alone, so the ids are filtered by it here and keep their
// order: of 3, 5 and 9 with 5 done, 3 and 9 remain.
QStringList SiteJournal::continueStations() const
{
    QStringList out;
    for (int i = 0; i < m_leftOrder.size(); ++i)
        if (m_left.contains(m_leftOrder[i]))
            out.append(m_leftIds[i]);
    return out;
}

QString SiteJournal::continueText() const
{
    const Journal::RunInfo *run = m_continueRun.isEmpty() ? nullptr : unfinishedRun();
    if (!run)
        return QString();
    // A project in Russian has its text formatted with the Russian locale, whatever setLocale was
    // given.
    const QLocale locale = m_project && m_project->inRussian() ? QLocale(QLocale::Russian, QLocale::Russia) : m_locale;
    return StationStates::continueText(*run, m_left.size(), locale);
}
