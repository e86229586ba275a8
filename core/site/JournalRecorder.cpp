/*
 * Turns the queue's signals and the stations' acknowledgements into journal events. jobStarted
 * fills m_sent with what the job sends and puts a copy for each station in m_awaiting;
 * acknowledgementChanged finds that copy and appends the station's event; jobEnded appends the
 * outcomes still open and closes the run. m_recorded keeps the two from writing one
 * acknowledgement twice, and an entry of m_awaiting may outlive its job, so that a late
 * acknowledgement still finds what was sent. Scans go their own way: reports gather in m_heard
 * until a timer writes them as one event.
 */
#include "site/JournalRecorder.h"

#include "jobs/Job.h"
#include "jobs/JobQueue.h"
#include "site/Acknowledgements.h"
#include "site/SiteJournal.h"
#include "site/StationAcknowledgements.h"

#include <QDateTime>

namespace {

// The prefix keeps the two sends to one station apart in m_awaiting and m_recorded: a
// configuration and a firmware image can each await their own answer.
QString configurationKey(const QString &station)
{
    return QStringLiteral("C:") + station;
}

QString firmwareKey(const QString &station)
{
    return QStringLiteral("F:") + station;
}

// Takes the journal's name, so journalOperation has to come first: the queue's own "firmware"
// would not match.
bool isFirmware(const QString &operation)
{
    return operation == QLatin1String("upload");
}

const char *endName(int end)
{
    switch (JobResult::End(end)) {
    case JobResult::Completed: return "completed";
    case JobResult::Stopped: return "stopped";
    case JobResult::Failed: return "failed";
    case JobResult::NothingToDo: return "nothing";
    }
    // Reached only by a number outside the cases above.
    return "failed";
}

} // namespace

JournalRecorder::JournalRecorder(SiteJournal &journal, JobQueue &jobs, StationAcknowledgements &acks,
                                 std::function<JobContext()> context, std::function<QString()> serialDevice,
                                 QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_jobs(&jobs)
    , m_context(std::move(context))
    , m_serialDevice(std::move(serialDevice))
{
    // The destructor takes this registration back; the signal connections below end by themselves
    // with either object.
    jobs.addObserver(this);
    connect(&jobs, &JobQueue::jobStarted, this, &JournalRecorder::jobStarted);
    connect(&jobs, &JobQueue::jobEnded, this,
            [this](int id, const QString &, const JobResult &result) { jobEnded(id, result); });
    connect(&acks, &StationAcknowledgements::acknowledgementChanged, this, &JournalRecorder::acknowledgementChanged);
    m_scanTimer.setSingleShot(true);
    m_scanTimer.setInterval(kScanMs);
    // The wait is over: the event is written even when no station answered. List and index are
    // emptied together, as the index holds positions in the list.
    connect(&m_scanTimer, &QTimer::timeout, this, [this] {
        recordScan(m_scanCard, m_heard);
        m_heard.clear();
        m_heardIndex.clear();
    });
}

JournalRecorder::~JournalRecorder()
{
    // m_jobs is a QPointer, null once the queue is destroyed, so the recorder may outlive the
    // queue.
    if (m_jobs)
        m_jobs->removeObserver(this);
}

QString JournalRecorder::journalOperation(const QString &jobOperation)
{
    if (jobOperation == QLatin1String("ethernet"))
        return QStringLiteral("write");
    if (jobOperation == QLatin1String("rs232"))
        return QStringLiteral("serialWrite");
    if (jobOperation == QLatin1String("firmware"))
        return QStringLiteral("upload");
    return jobOperation; // "delete", "reboot"
}

// The lambda holds its own copy of stationId because it runs later, on this object's thread; Qt
// drops the call if the recorder is destroyed first.
void JournalRecorder::sentToStation(AckKind, const QString &stationId, int, bool newWrite)
{
    // On the job's thread, at every frame: one call posted per station, no more.
    if (newWrite)
        QMetaObject::invokeMethod(this, [this, stationId] { stationBegun(stationId); }, Qt::QueuedConnection);
}

void JournalRecorder::operationStarted(const QString &, int total)
{
    // Kept for stationBegun, which takes it as the frame count of the station in hand.
    m_lastTotal = total;
}

// The count goes only into an entry of the running job, so a call that arrives after jobEnded has
// reset m_job changes nothing. Only configuration sends are looked up; an upload gets its chunks
// in jobEnded.
void JournalRecorder::stationBegun(const QString &station)
{
    const auto it = m_awaiting.find(configurationKey(station));
    if (it != m_awaiting.end() && it->job == m_job)
        it->frames = m_lastTotal;
}

void JournalRecorder::jobStarted(int id, const QString &jobOperation)
{
    // The stations are read from the job itself, so it must still be the queue's current one.
    // Otherwise m_job keeps its old value and jobEnded passes over this id.
    const Job *job = m_jobs ? m_jobs->current() : nullptr;
    if (!job || job->id() != id)
        return;
    m_job = id;
    m_recorded.clear();
    m_lastTotal = -1;
    // Starts from an empty Sent, so that no digest, image or run id of the job before gets into
    // this one's events.
    m_sent = Sent();
    m_sent.job = id;
    m_sent.operation = journalOperation(jobOperation);
    const JobContext context = m_context ? m_context() : JobContext();
    m_sent.card = jobOperation == QLatin1String("rs232") ? (m_serialDevice ? m_serialDevice() : QString())
                                                          : context.card;
    if (m_sent.operation == QLatin1String("write") || m_sent.operation == QLatin1String("serialWrite")) {
        // The site as the job takes it: the digest the journal has for the
        // project as it stands, computed here only when it changed since.
        m_sent.digest = QString::fromLatin1(m_journal.digestOf(context.project.stations, context.project.groups));
    } else if (isFirmware(m_sent.operation)) {
        const FirmwareToSend &f = context.firmware;
        m_sent.image = f.fileName;
        // The image ends with the 16 bytes of its MD5.
        if (f.data.size() >= 16)
            m_sent.md5 = QString::fromLatin1(f.data.right(16).toHex());
        m_sent.version = f.version;
        m_sent.subversion = f.subVersion;
    }
    const QStringList stations = job->stations();
    // For an upload an empty list means every station, so it counts as many, as two listed
    // stations do. A write to a single station gets no start event: its run id stays empty, and
    // jobEnded then writes no end event.
    const bool many = stations.size() > 1 || (isFirmware(m_sent.operation) && stations.isEmpty());
    if (many && (m_sent.operation == QLatin1String("write") || m_sent.operation == QLatin1String("serialWrite")
                 || isFirmware(m_sent.operation))) {
        JournalEvent start;
        start.kind = JournalEvent::Kind::Start;
        start.operation = m_sent.operation;
        start.card = m_sent.card;
        start.stations = stations;
        start.station = stations.isEmpty() ? QStringLiteral("all") : QString();
        // The run given to setContinues goes first; the journal is asked only when there is none.
        start.continues = m_continues.isEmpty() ? m_journal.takeNextRunContinues() : m_continues;
        start.digest = m_sent.digest;
        start.image = m_sent.image;
        start.md5 = m_sent.md5;
        start.firmwareVersion = m_sent.version;
        start.firmwareSubversion = m_sent.subversion;
        // Must come before the copies into m_awaiting below: they carry the run's id into each
        // station's event.
        m_sent.run = m_journal.append(start);
    }
    m_continues.clear();
    const auto key = isFirmware(m_sent.operation) ? firmwareKey : configurationKey;
    if (stations.isEmpty())
        m_awaiting.insert(key(QStringLiteral("all")), m_sent);
    // insert replaces an older entry of the same key, so from here on an acknowledgement counts
    // for this job's send.
    for (const QString &s : stations)
        m_awaiting.insert(key(s), m_sent);
}

// Copies what was sent and leaves the outcome at its defaults; the caller fills it in before
// appending.
JournalEvent JournalRecorder::eventFor(const Sent &sent, const QString &station) const
{
    JournalEvent e;
    e.kind = JournalEvent::Kind::Station;
    e.operation = sent.operation;
    e.station = station;
    e.card = sent.card;
    e.run = sent.run;
    e.digest = sent.digest;
    e.frames = sent.frames;
    e.image = sent.image;
    e.md5 = sent.md5;
    e.firmwareVersion = sent.version;
    e.firmwareSubversion = sent.subversion;
    e.chunks = sent.chunks;
    return e;
}

void JournalRecorder::acknowledgementChanged(const QString &station, bool firmware, int state)
{
    const AckState s = AckState(state);
    if (s != AckState::Acknowledged && s != AckState::AcknowledgedLate && s != AckState::NoAnswer)
        return;
    const QString key = firmware ? firmwareKey(station) : configurationKey(station);
    auto it = m_awaiting.find(key);
    // An upload to every station has the single entry "F:all", which answers for a station without
    // its own. It is not erased below, since other stations may still acknowledge.
    if (it == m_awaiting.end() && firmware)
        it = m_awaiting.find(firmwareKey(QStringLiteral("all")));
    if (it == m_awaiting.end())
        return;
    const Sent sent = *it;
    JournalEvent e = eventFor(sent, station);
    e.outcome.kind = s == AckState::Acknowledged       ? JournalOutcome::Kind::Acknowledged
        : s == AckState::AcknowledgedLate              ? JournalOutcome::Kind::AcknowledgedLate
                                                       : JournalOutcome::Kind::NoAnswer;
    e.outcome.at = QDateTime::currentDateTimeUtc();
    // A count of -1 means not known: done and total then stay 0 and the JSON leaves them out. With
    // 12 frames both become 12.
    if (e.frames > 0 || e.chunks > 0)
        e.outcome.done = e.outcome.total = e.frames > 0 ? e.frames : e.chunks;
    m_journal.append(e);
    // Marks the station only for the running job; an answer to an earlier job must not make
    // jobEnded skip this job's own outcome.
    if (sent.job == m_job)
        m_recorded.insert(key);
    // An acknowledgement ends the wait; a late one may still follow no answer.
    if (s != AckState::NoAnswer && it.key() == key)
        m_awaiting.erase(it);
}

void JournalRecorder::jobEnded(int id, const JobResult &result)
{
    // Passes over a job that jobStarted did not take.
    if (id != m_job)
        return;
    const int end = int(result.end);
    const bool firmware = isFirmware(m_sent.operation);
    for (const StationOutcome &o : result.stations) {
        // An upload to every station has one outcome, of "all".
        const QString station = o.station.isEmpty() ? QStringLiteral("all") : o.station;
        const QString key = firmware ? firmwareKey(station) : configurationKey(station);
        // The entry is already gone when the acknowledgement came during the job; m_sent then
        // gives the same operation, run and card.
        Sent sent = m_awaiting.value(key, m_sent);
        if (firmware)
            sent.chunks = o.total > 0 ? o.total : -1;
        else if (o.total > 0)
            sent.frames = o.total;
        // Puts the counts back into the entry, so that an acknowledgement after the job carries
        // them too.
        if (m_awaiting.contains(key))
            m_awaiting[key] = sent;
        // True when acknowledgementChanged has already written this station's event while the job
        // ran.
        const bool recorded = m_recorded.contains(key);
        JournalEvent e = eventFor(sent, station);
        JournalOutcome &out = e.outcome;
        out.done = o.done;
        out.total = o.total;
        // A continue here goes on to the next station without an event; a break leads to the
        // append below.
        switch (o.kind) {
        case StationOutcome::Pending:
            continue; // never begun: the run's stations left
        case StationOutcome::Sent:
            if (recorded)
                continue;
            out.kind = JournalOutcome::Kind::Sent;
            out.at = QDateTime::currentDateTimeUtc();
            break;
        case StationOutcome::Confirmed:
            if (recorded)
                continue;
            out.kind = JournalOutcome::Kind::Acknowledged;
            out.at = QDateTime::currentDateTimeUtc();
            m_awaiting.remove(key);
            break;
        case StationOutcome::NotConfirmed:
            if (recorded)
                continue;
            // The entry stays in m_awaiting, so a late acknowledgement can still add its own
            // event.
            out.kind = JournalOutcome::Kind::NoAnswer;
            break;
        case StationOutcome::NotBuilt:
            out.kind = JournalOutcome::Kind::NotSent;
            out.reason = QStringLiteral("notBuilt");
            m_awaiting.remove(key);
            break;
        case StationOutcome::NoCard:
            out.kind = JournalOutcome::Kind::NotSent;
            out.reason = QStringLiteral("noCard");
            m_awaiting.remove(key);
            break;
        case StationOutcome::Stopped:
        case StationOutcome::Failed:
            out.reason = o.kind == StationOutcome::Stopped ? QStringLiteral("stopped")
                                                           : (result.reason.isEmpty() ? QStringLiteral("failed")
                                                                                      : result.reason);
            // What went out decides the kind, not how the job ended: 3 of 10 done is Stopped, 0 of
            // 10 is NotSent. With nothing sent there is no answer to wait for, and the entry goes.
            out.kind = o.done > 0 ? JournalOutcome::Kind::Stopped : JournalOutcome::Kind::NotSent;
            if (o.done <= 0)
                m_awaiting.remove(key);
            break;
        }
        m_journal.append(e);
    }
    // Only a run that got a start event gets an end event, tied to it by the run's id.
    if (!m_sent.run.isEmpty()) {
        JournalEvent e;
        e.kind = JournalEvent::Kind::End;
        e.operation = m_sent.operation;
        e.run = m_sent.run;
        e.card = m_sent.card;
        e.end = QString::fromLatin1(endName(end));
        e.reason = result.reason;
        m_journal.append(e);
    }
    // With no job in hand, later acknowledgements are still appended but no longer marked in
    // m_recorded.
    m_job = 0;
    m_recorded.clear();
}

void JournalRecorder::recordScan(const QString &card, const QVector<JournalReport> &reports)
{
    JournalEvent e;
    e.kind = JournalEvent::Kind::Scan;
    e.operation = QStringLiteral("scan");
    e.card = card;
    e.reports = reports;
    m_journal.append(e);
}

void JournalRecorder::scanStarted(const QString &card)
{
    // A scan still open is written with its own card before the card and the list are replaced;
    // its reports would be lost otherwise.
    if (m_scanTimer.isActive())
        recordScan(m_scanCard, m_heard);
    m_heard.clear();
    m_heardIndex.clear();
    m_scanCard = card;
    m_scanTimer.start();
}

void JournalRecorder::stationHeard(const QString &number, const QString &version, const QString &fwName,
                                   const QString &mac, const QString &ip, const QString &colour)
{
    // Anyone on the network can report: a bounded event of bounded texts.
    constexpr int kMaxReports = 100000;
    constexpr int kMaxText = 256;
    if (!m_scanTimer.isActive())
        return;
    // The shortened text is also the key of m_heardIndex, so the bound holds for the index as
    // well.
    const QString station = QStringLiteral("CID ") + number.left(kMaxText);
    JournalReport r{station,
                    version.left(kMaxText),
                    fwName.left(kMaxText),
                    ip.left(kMaxText),
                    mac.left(kMaxText),
                    colour == QLatin1String("green") || colour == QLatin1String("red") ? colour
                                                                                        : QStringLiteral("outside")};
    const auto it = m_heardIndex.constFind(station);
    // A station heard before keeps its place and takes the new report, even when the list is full.
    // Reports from 100, 101 and 100 leave two entries, the first with the latest texts.
    if (it != m_heardIndex.constEnd()) {
        m_heard[*it] = r;
    } else if (m_heard.size() < kMaxReports) {
        m_heardIndex.insert(station, m_heard.size());
        m_heard.append(r);
    }
}
