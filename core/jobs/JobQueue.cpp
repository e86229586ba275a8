/*
 * Runs jobs one at a time and puts what they report into words. add() starts a job at once when
 * none is running, else queues it; start() hands it a context and gives it to the clock, whose end
 * call reaches ended(), which keeps the result, tells the listeners and starts the next. Reports
 * and end calls carry the job's id, so one that comes late for another job is ignored. The texts
 * are composed on each read from the stored progress and result, so a change of language needs
 * just the change signals.
 */
#include "jobs/JobQueue.h"

#include "common/Identifier.h"
#include "jobs/DurationText.h"
#include "jobs/JobClock.h"
#include "jobs/SendingLocks.h"
#include "project/ProjectModel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <algorithm>

// --- the queue's list ------------------------------------------------------------------

QueuedJobsModel::QueuedJobsModel(JobQueue &queue)
    : m_queue(queue)
{
}

int QueuedJobsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_queue.queuedCount();
}

QVariant QueuedJobsModel::data(const QModelIndex &index, int role) const
{
    // queued() gives nullptr for a row out of range, the -1 of an invalid index included, and the
    // view then gets an empty value.
    const Job *job = m_queue.queued(index.row());
    if (!job)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::UserRole: return m_queue.describe(*job);
    case Qt::UserRole + 1: return job->id();
    default: return {};
    }
}

QHash<int, QByteArray> QueuedJobsModel::roleNames() const
{
    return {{Qt::UserRole, "title"}, {Qt::UserRole + 1, "jobId"}};
}

void QueuedJobsModel::inserted(int row)
{
    beginInsertRows(QModelIndex(), row, row);
    endInsertRows();
    emit countChanged();
}

void QueuedJobsModel::removed(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    endRemoveRows();
    emit countChanged();
}

void QueuedJobsModel::retranslate()
{
    // An empty list has no first or last index to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

// --- the queue ---------------------------------------------------------------------------

JobQueue::JobQueue(QObject *parent)
    : QObject(parent)
    , m_clock(std::make_unique<TimerJobClock>())
    , m_lockFolder(SendingLocks::defaultFolder())
    , m_model(*this)
{
    // Counts the time left down and looks for edits while a job runs.
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &JobQueue::tick);
    // Texts are made when read: a language switch asks for them again.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

JobQueue::~JobQueue()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_queue.clear();
    // Set without a wake: the clock's destructor waits for the step in hand, and the flag is there
    // for a step that looks at it.
    if (m_current)
        m_current->requestStop(Job::Stop::Now);
    // The clock goes first: no step of the running job may outlive it.
    m_clock.reset();
    m_current.reset();
}

bool JobQueue::eventFilter(QObject *watched, QEvent *event)
{
    // The event is looked at and passed on, not consumed, so the application still handles it.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()) {
        m_model.retranslate();
        emit progressChanged();
        emit outcomeChanged();
    }
    return QObject::eventFilter(watched, event);
}

void JobQueue::addObserver(JobObserver *observer)
{
    // Null and repeats are turned away, so no observer is told the same thing twice.
    if (observer && std::find(m_observers.cbegin(), m_observers.cend(), observer) == m_observers.cend())
        m_observers.push_back(observer);
}

void JobQueue::removeObserver(JobObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// In the user's locale; in Russian while the interface is Russian.
QString JobQueue::grouped(qint64 n) const
{
    return (m_russianNumbers ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale()).toString(n);
}

// --- what the jobs tell -------------------------------------------------------------------

void JobQueue::Relay::sentToStation(AckKind kind, const QString &stationId, int number, bool newWrite)
{
    // Called straight from the job's step, on the thread that runs it, so the observers' handlers
    // run there too. The operation calls further down come through the clock's onGui() instead.
    for (JobObserver *o : m_queue.m_observers)
        o->sentToStation(kind, stationId, number, newWrite);
}

void JobQueue::Relay::sentToStations(AckKind kind, const QVector<int> &numbers, bool newWrite)
{
    for (JobObserver *o : m_queue.m_observers)
        o->sentToStations(kind, numbers, newWrite);
}

void JobQueue::Relay::operationStarted(const QString &operation, int total)
{
    emit m_queue.operationStarted(operation, total);
    for (JobObserver *o : m_queue.m_observers)
        o->operationStarted(operation, total);
}

void JobQueue::Relay::operationProgress(const QString &operation, int done, int total, int msLeft)
{
    emit m_queue.operationProgress(operation, done, total, msLeft);
    for (JobObserver *o : m_queue.m_observers)
        o->operationProgress(operation, done, total, msLeft);
}

void JobQueue::Relay::operationFinished(const QString &operation, bool ok)
{
    emit m_queue.operationFinished(operation, ok);
    for (JobObserver *o : m_queue.m_observers)
        o->operationFinished(operation, ok);
}

void JobQueue::Relay::networkCardNeeded()
{
    for (JobObserver *o : m_queue.m_observers)
        o->networkCardNeeded();
}

void JobQueue::Relay::firmwareSent(const QByteArray &image)
{
    for (JobObserver *o : m_queue.m_observers)
        o->firmwareSent(image);
}

void JobQueue::setClock(std::unique_ptr<JobClock> clock)
{
    // A null clock brings back the application's own. A running job holds a plain pointer to the
    // clock it was started with, so a clock is to be set while no job runs.
    m_clock = clock ? std::move(clock) : std::make_unique<TimerJobClock>();
}

std::unique_ptr<SendingLock> JobQueue::makeLock(SendingLocks::Kind kind, const QString &name) const
{
    // A maker that has been set takes the place of the lock files for each lock a job asks for.
    if (m_lockMaker)
        return m_lockMaker(kind, name);
    return std::make_unique<SendingLockFile>(m_lockFolder, kind, name);
}

const Job *JobQueue::queued(int index) const
{
    return index >= 0 && index < int(m_queue.size()) ? m_queue[size_t(index)].get() : nullptr;
}

int JobQueue::add(std::unique_ptr<Job> job)
{
    // The id is taken first and returned from a local, since a job started below may have ended
    // and been destroyed before add() returns.
    const int id = ++m_nextId;
    job->setId(id);
    m_lastAddedId = id;
    const QString operation = job->operation();
    emit jobAdded(id, operation);
    // While ended() tells its listeners there is no current job, yet a job added by one of them
    // must not start inside the signal. m_ending sends it to the back of the queue, and ended()
    // takes the front one when the signals are done.
    if (!m_current && !m_ending) {
        start(std::move(job), false);
        return id;
    }
    m_queue.push_back(std::move(job));
    m_model.inserted(int(m_queue.size()) - 1);
    emit queueChanged();
    return id;
}

void JobQueue::start(std::unique_ptr<Job> job, bool following)
{
    // following is true when ended() goes straight on to the next job. The queue then stayed busy
    // in the listeners' eyes, so busyChanged(true) is not repeated.
    const bool wasBusy = following;
    m_current = std::move(job);
    Job *j = m_current.get();
    const int id = j->id();
    m_progress = JobProgress();
    // An upload to every station has an empty list; it counts as one station, so that the share
    // done still has something to divide by.
    m_progress.stations = std::max(1, int(j->stations().size()));
    m_sinceReport.start();
    // These two operations write the configuration out of the project, so an edit made meanwhile
    // is worth telling the user about.
    m_watchProject = j->operation() == QLatin1String("ethernet") || j->operation() == QLatin1String("rs232");
    m_projectChanged = false;
    m_editSinceCheck = false;
    // An invalid timer lets the first check of the new job through without waiting out the second
    // between checks.
    m_sinceProjectCheck.invalidate();
    JobContext context = m_contextSource ? m_contextSource() : JobContext();
    context.makeLock = [this](SendingLocks::Kind kind, const QString &name) { return makeLock(kind, name); };
    context.clock = m_clock.get();
    context.observer = &m_relay;
    // The baseline for projectChanged(). It is a copy that shares its lists with the context, so
    // taking it is cheap, and later edits detach the project's lists from it.
    m_startProject = context.project;
    // The context must be complete by now, because start() calls prepare(), which takes from it
    // what the job will send. The callback keeps the id so that reported() can tell a late report
    // from one of the current job.
    j->start(context, [this, id](const JobProgress &p) { reported(id, p); });
    m_ticker.start();
    emit currentChanged();
    emit progressChanged();
    if (!wasBusy)
        emit busyChanged(true);
    emit jobStarted(id, j->operation());
    // The job may end inside run() (a serial send that finds nothing to
    // do); nothing here may touch it afterwards.
    m_clock->run(*j, [this, id] { ended(id); });
}

void JobQueue::ended(int id)
{
    if (!m_current || m_current->id() != id)
        return;
    // From here the queue has no current job, so a listener that asks sees none; the job lives on
    // in this local until its result, its continuation and its text have been taken from it.
    std::unique_ptr<Job> job = std::move(m_current);
    const JobResult result = job->result();

    // A fresh record also drops an earlier job's offer to go on, whether or not it was taken up.
    m_last = Last();
    m_last.id = id;
    m_last.operation = job->operation();
    m_last.stations = job->stations();
    m_last.result = result;
    m_last.ended = true;
    // An offer to go on needs a job of more than one station with some still unwritten. Of
    // stations A, B and C, with A sent and B stopped, the new job gets B and C; a kind of job that
    // cannot be continued returns nullptr, and then there is no offer.
    if (result.end == JobResult::Stopped || result.end == JobResult::Failed) {
        const QStringList remaining = result.remaining();
        if (!remaining.isEmpty() && job->stations().size() > 1)
            m_last.remake.reset(job->remake(remaining));
    }
    const QString operation = job->operation();
    const QString outcome = outcomeText(operation, job->stations(), result);
    // Destroyed before the signals, so that nothing the job object holds is still held when the
    // listeners hear of its end.
    job.reset();

    // Covers the three signals, during which add() queues instead of starting.
    m_ending = true;
    m_ticker.stop();
    emit outcomeChanged();
    emit jobEnded(id, operation, result);
    emit jobFinished(id, operation, int(result.end), outcome);
    m_ending = false;
    if (!m_queue.empty()) {
        // Taken out of the queue before start(), which may run the whole job and come back into
        // ended() before it returns. Nothing after that call may rely on the queue's state, hence
        // the return.
        std::unique_ptr<Job> next = std::move(m_queue.front());
        m_queue.pop_front();
        m_model.removed(0);
        emit queueChanged();
        start(std::move(next), true);
        return;
    }
    // The busy state falls here alone, when no job is left, so a run of queued jobs gives one
    // busyChanged(true) and one busyChanged(false).
    m_progress = JobProgress();
    emit currentChanged();
    emit progressChanged();
    emit busyChanged(false);
}

void JobQueue::reported(int id, const JobProgress &progress)
{
    if (!m_current || m_current->id() != id)
        return;
    m_progress = progress;
    // timeLeftMs() counts down from the latest report, so the stopwatch starts again with each
    // one.
    m_sinceReport.restart();
    emit jobProgressed(id, progress);
    emit progressChanged();
}

void JobQueue::tick()
{
    // The stored progress has not changed; the signal makes the views read the time left and the
    // project note again.
    emit progressChanged();
}

void JobQueue::projectEdited()
{
    m_editSinceCheck = true;
}

// Lists still shared with the job's copy are untouched; others are compared,
// at most once a second, since a site of 2,000 stations takes milliseconds,
// and, when the owner tells the project's changes, only after one.
bool JobQueue::projectChanged() const
{
    if (!m_current || !m_watchProject || !m_contextSource)
        return false;
    // Once found, a change stays found for the rest of the job, even if the edit is undone, and no
    // further comparison is made.
    if (m_projectChanged)
        return true;
    if (m_editsTold && !m_editSinceCheck)
        return false;
    // Returns before m_editSinceCheck is cleared. An edit told 300 ms after the last check is
    // therefore not lost: the first call after the full second still finds it.
    if (m_sinceProjectCheck.isValid() && m_sinceProjectCheck.elapsed() < 1000)
        return false;
    m_sinceProjectCheck.start();
    m_editSinceCheck = false;
    const ProjectSnapshot now = m_contextSource().project;
    // Sharing compares the lists' storage and not their records, which costs next to nothing.
    // Lists that no longer share may still be equal, so the full comparison decides.
    const bool untouched = now.stations.isSharedWith(m_startProject.stations)
        && now.groups.isSharedWith(m_startProject.groups);
    m_projectChanged = !untouched
        && projectsDiffer(now.stations, now.groups, m_startProject.stations, m_startProject.groups);
    return m_projectChanged;
}

void JobQueue::stopNow()
{
    if (!m_current)
        return;
    // The request comes before the wake, so that the woken step finds it. The wake ends a read or
    // an event wait now; a pause runs to its end, and the job learns of the stop afterwards.
    m_current->requestStop(Job::Stop::Now);
    m_clock->wake(*m_current, JobWake::Stop);
    emit progressChanged();
}

void JobQueue::stopAfterStation()
{
    if (!m_current)
        return;
    // No wake here: the station in hand is to be finished, its waits included.
    m_current->requestStop(Job::Stop::AfterStation);
    emit progressChanged();
}

void JobQueue::remove(int index)
{
    // An index out of range is ignored, as the queue may have moved on since the view was drawn.
    if (index < 0 || index >= int(m_queue.size()))
        return;
    m_queue.erase(m_queue.begin() + index);
    m_model.removed(index);
    emit queueChanged();
}

void JobQueue::cancel(int id)
{
    // The running job is asked to stop and ends later through ended(); a queued one simply leaves
    // the list. An id that is neither, such as that of a job already over, does nothing.
    if (m_current && m_current->id() == id) {
        stopNow();
        return;
    }
    for (size_t i = 0; i < m_queue.size(); ++i)
        if (m_queue[i]->id() == id) {
            // remove() shifts the rest of the queue, so the loop must not go on after it.
            remove(int(i));
            return;
        }
}

void JobQueue::cancelAfterStation(int id)
{
    if (m_current && m_current->id() == id)
        stopAfterStation();
}

void JobQueue::removeAll()
{
    // From the back, so that each removal leaves the rows before it where they were.
    while (!m_queue.empty())
        remove(int(m_queue.size()) - 1);
}

int JobQueue::continueLast()
{
    if (!m_last.remake)
        return 0;
    // Moved out, so the offer can be taken once. The signal then withdraws it from the views
    // before add() may start the job; 0 means there was nothing to continue.
    std::unique_ptr<Job> job = std::move(m_last.remake);
    emit outcomeChanged();
    return add(std::move(job));
}

void JobQueue::endContinueOffer()
{
    if (!m_last.remake)
        return;
    m_last.remake.reset();
    emit outcomeChanged();
}

void JobQueue::stationReported(QString idDevice)
{
    if (!m_current)
        return;
    bool ok = false;
    // " 100 " gives 100. A text that is not a whole number is dropped, since the job compares by
    // number.
    const int number = idDevice.trimmed().toInt(&ok);
    if (ok)
        m_current->stationReported(number);
}

qint64 JobQueue::timeLeftMs() const
{
    // -1 stands for unknown and is kept apart from 0, which means that the time has run out.
    if (!m_current || m_progress.msLeft < 0)
        return -1;
    // No pacing passes while the job waits for its card or lock, so the figure stands still.
    // Otherwise 90,000 ms reported 2,500 ms ago reads as 87,500, and it stops at 0 when a report
    // is late.
    if (isPaused())
        return m_progress.msLeft;
    return std::max<qint64>(0, m_progress.msLeft - m_sinceReport.elapsed());
}

QString JobQueue::operation() const
{
    return m_current ? m_current->operation() : QString();
}

double JobQueue::fraction() const
{
    if (!m_current)
        return 0;
    // Each station weighs the same. With station 3 of 4 in hand and 5 of 10 frames out, 2 stations
    // are behind and the share is (2 + 0.5) / 4 = 0.625. Before the first station, before is held
    // at 0 and not -1.
    const int stations = std::max(1, m_progress.stations);
    const int before = std::max(0, m_progress.station - 1);
    const double inHand = m_progress.total > 0 ? double(m_progress.done) / m_progress.total : 0;
    return std::min(1.0, (before + inHand) / stations);
}

bool JobQueue::isPaused() const
{
    return m_current
        && (m_progress.state == JobProgress::State::WaitingForCard
            || m_progress.state == JobProgress::State::WaitingForLock);
}

bool JobQueue::isStopping() const
{
    return m_current && m_current->stopRequested() != Job::Stop::None;
}

bool JobQueue::isMultiStation() const
{
    return m_current && m_current->stations().size() > 1;
}

// --- texts ----------------------------------------------------------------------------------

QString JobQueue::describe(const Job &job) const
{
    const QString &op = job.operation();
    const int n = job.stations().size();
    // value(0) gives an empty string for an empty list, so an upload to every station passes here
    // without an index out of range.
    const QString first = job.stations().value(0);
    if (op == QLatin1String("rs232"))
        return tr("Writing the configuration of %1 over RS232").arg(first);
    if (op == QLatin1String("ethernet"))
        return n == 1 ? tr("Writing the configuration of %1").arg(first)
                      : tr("Writing the configuration of %Ln station(s)", nullptr, n);
    if (op == QLatin1String("delete"))
        return n == 1 ? tr("Deleting the configuration of %1").arg(first)
                      : tr("Deleting the configuration of %Ln station(s)", nullptr, n);
    if (op == QLatin1String("reboot"))
        return n == 1 ? tr("Rebooting %1").arg(first) : tr("Rebooting %Ln station(s)", nullptr, n);
    if (op == QLatin1String("firmware"))
        return n == 0 ? tr("Uploading the firmware to every station") : tr("Uploading the firmware to %1").arg(first);
    // An operation without a text of its own is shown by its bare word.
    return op;
}

QString JobQueue::title() const
{
    return m_current ? describe(*m_current) : QString();
}

QString JobQueue::stationsLine(const Job &job) const
{
    // Left out for a job of one station, whose name the title already has, and until the first
    // station is in hand.
    if (job.stations().size() <= 1 || m_progress.station <= 0)
        return QString();
    return tr("%1, station %2 of %3")
        .arg(m_progress.stationId, grouped(m_progress.station), grouped(m_progress.stations));
}

QString JobQueue::progressText() const
{
    if (!m_current)
        return QString();
    const Job &job = *m_current;
    QStringList parts;
    const QString stations = stationsLine(job);
    if (!stations.isEmpty())
        parts << stations;
    // While the serial answer is awaited or read, every frame is out, so a count of frames would
    // tell nothing new.
    if (m_progress.total > 0 && m_progress.state != JobProgress::State::AwaitingAnswer
        && m_progress.state != JobProgress::State::AnswerArriving) {
        // The frame in hand while one goes out, else the last one out.
        const int frame = m_progress.state == JobProgress::State::Sending
            ? std::min(m_progress.done + 1, m_progress.total)
            : m_progress.done;
        parts << (job.operation() == QLatin1String("firmware")
                      ? tr("chunk %1 of %2").arg(grouped(frame), grouped(m_progress.total))
                      : tr("frame %1 of %2").arg(grouped(frame), grouped(m_progress.total)));
    }
    switch (m_progress.state) {
    case JobProgress::State::Starting:
        parts << tr("starting");
        break;
    case JobProgress::State::Sending:
        break;
    case JobProgress::State::AwaitingAnswer:
        parts << tr("all %Ln frame(s) written, waiting for the station's answer", nullptr, m_progress.total);
        break;
    case JobProgress::State::AnswerArriving:
        parts << tr("the station answered; waiting for the line to fall silent");
        break;
    case JobProgress::State::Settling:
        parts << tr("waiting for %1 to report").arg(m_progress.stationId);
        break;
    case JobProgress::State::WaitingForCard:
        // A pause names its cause, so that the user knows what to put right before the job can go
        // on.
        switch (m_progress.cardTrouble) {
        case JobProgress::CardTrouble::Gone:
            parts << tr("paused: the network card %1 is gone; the job goes on when it is back").arg(m_progress.resource);
            break;
        case JobProgress::CardTrouble::Down:
            parts << tr("paused: the network card %1 is down (is the cable in?); the job goes on when it is up")
                         .arg(m_progress.resource);
            break;
        case JobProgress::CardTrouble::NoAddress:
            parts << tr("paused: the network card %1 has no address; the job goes on when it has one")
                         .arg(m_progress.resource);
            break;
        case JobProgress::CardTrouble::Refused:
        case JobProgress::CardTrouble::None:
            parts << tr("paused: the network card %1 does not take datagrams; the job tries again every second")
                         .arg(m_progress.resource);
            break;
        }
        break;
    case JobProgress::State::WaitingForLock:
        // The holder may be unknown; the text then leaves the process out rather than show an
        // empty one.
        parts << (m_progress.holder.isEmpty()
                      ? tr("waiting: another program is sending through %1").arg(m_progress.resource)
                      : tr("waiting: another program (process %1) is sending through %2")
                            .arg(m_progress.holder, m_progress.resource));
        break;
    }
    const qint64 left = timeLeftMs();
    if (left >= 0 && !isPaused()) {
        // Rounded up to whole seconds first, then to the nearest larger unit: 150 s reads as (150
        // + 30) / 60 = 3 min and 5,400 s as (5,400 + 1,800) / 3,600 = 2 h. The last seconds are
        // held at 1, so that "0 s left" is not shown while the job still runs.
        const qint64 seconds = (left + 999) / 1000;
        if (seconds >= 24 * 3600)
            parts << tr("about %1 left").arg(durationText(left));
        else if (seconds >= 3600)
            parts << tr("about %Ln h left", nullptr, int((seconds + 1800) / 3600));
        else if (seconds >= 60)
            parts << tr("about %Ln min left", nullptr, int((seconds + 30) / 60));
        else
            parts << tr("about %Ln s left", nullptr, int(std::max<qint64>(1, seconds)));
    }
    // A stop is not instant: the frame or chunk in hand goes out first, and the text says so
    // meanwhile.
    if (job.stopRequested() == Job::Stop::Now)
        parts << (job.operation() == QLatin1String("firmware") ? tr("stopping after this chunk…")
                                                               : tr("stopping after this frame…"));
    else if (job.stopRequested() == Job::Stop::AfterStation)
        parts << tr("stopping after this station…");
    return parts.join(QStringLiteral(", "));
}

QString JobQueue::projectNote() const
{
    // Reading this note is what triggers the comparison, within the limits projectChanged() sets.
    return projectChanged()
        ? tr("The project was changed after this job started: the changes go into the next job.")
        : QString();
}

QString JobQueue::outcomeText(const QString &op, const QStringList &stations, const JobResult &result) const
{
    const bool firmware = op == QLatin1String("firmware");
    const int n = std::max(1, int(stations.size()));
    auto count = [&](auto pred) {
        return int(std::count_if(result.stations.cbegin(), result.stations.cend(), pred));
    };
    switch (result.end) {
    case JobResult::Stopped: {
        // The station in hand: the one stopped part-way, else the last one handled.
        int inHand = -1;
        // The last outcome that is not Pending wins. With Sent, Stopped at 0 frames and Pending, i
        // = 1 is found and the step back below makes it 0: "Stopped after station 1 of 3." If the
        // first station stopped at 0 frames, the step back gives -1 and the text says that nothing
        // was sent.
        for (int i = 0; i < result.stations.size(); ++i)
            if (result.stations[i].kind != StationOutcome::Pending)
                inHand = i;
        // A station stopped before its first frame is not the one in hand: the one before it is.
        if (inHand >= 0 && result.stations[inHand].kind == StationOutcome::Stopped && result.stations[inHand].done == 0
            && n > 1)
            --inHand;
        const StationOutcome *s = inHand >= 0 ? &result.stations[inHand] : nullptr;
        const bool partWay = s && s->kind == StationOutcome::Stopped && s->total > 0 && s->done > 0;
        // Stopped while it waited for its lock: not a station was begun.
        if (!s)
            return tr("Stopped before anything was sent.");
        // With every frame written, the stop fell in the wait for the answer, so a frame count
        // would mislead; what matters is whether an answer came and what it said.
        if (op == QLatin1String("rs232") && s && s->total > 0 && s->done == s->total) {
            // The answer read so far is judged: a stop cuts the silence rule short.
            if (s->answered)
                return s->kind == StationOutcome::Confirmed
                    ? tr("Stopped after the station's answer came: it confirmed the configuration.")
                    : tr("Stopped after the station's answer came: it did not confirm the configuration.");
            return tr("Stopped while waiting for the station's answer: none came.");
        }
        if (n > 1) {
            if (partWay)
                return tr("Stopped at station %1 of %2, frame %3 of %4.")
                    .arg(grouped(inHand + 1), grouped(n), grouped(s->done), grouped(s->total));
            return tr("Stopped after station %1 of %2.").arg(grouped(inHand + 1), grouped(n));
        }
        if (partWay || (s && s->total > 0))
            return firmware ? tr("Stopped after chunk %1 of %2.").arg(grouped(s->done), grouped(s->total))
                            : tr("Stopped after frame %1 of %2.").arg(grouped(s->done), grouped(s->total));
        return tr("Stopped before anything was sent.");
    }
    case JobResult::Failed:
        // The job gives a word as its reason and the sentence is chosen here, in the language of
        // the moment. A word not listed falls through to the general text after the tests.
        if (result.reason == QLatin1String("noCard"))
            return tr("No network card is chosen: choose one, then start again.");
        if (result.reason == QLatin1String("deviceLost"))
            return tr("The serial device went away: the send ended.");
        if (result.reason == QLatin1String("lockFailed"))
            return tr("Nothing was sent: the sending lock cannot be used (%1).").arg(result.detail);
        if (result.reason == QLatin1String("unknownStation"))
            return tr("\"%1\" is not a station of the project: nothing was sent.").arg(stations.value(0));
        return tr("The job did not complete (see the log).");
    case JobResult::NothingToDo:
        if (result.reason == QLatin1String("noImage"))
            return tr("Nothing to upload: generate the encrypted firmware first.");
        if (result.reason == QLatin1String("portClosed"))
            return tr("Open a port first: nothing was sent.");
        if (result.reason == QLatin1String("findings"))
            return tr("The project contains errors: nothing was sent. \"Check project\" (F3) lists them.");
        return tr("Nothing was sent: the configuration of this station cannot be built (see the log).");
    case JobResult::Completed:
        break;
    }
    // A serial job has a single station. value(0) on an empty list gives a Pending outcome, which
    // reads as no confirmation.
    if (op == QLatin1String("rs232"))
        return result.stations.value(0).kind == StationOutcome::Confirmed
            ? tr("The station confirmed the configuration.")
            : tr("No confirmation came from the station.");
    if (firmware)
        return tr("The firmware was sent: %Ln chunk(s).", nullptr, result.stations.value(0).total);
    // Stations sent to and stations left out are told apart by kind, and each group gets its own
    // sentence. With 3 Confirmed, 1 NotConfirmed and 1 NotBuilt, 4 were sent to, "Acknowledged: 3
    // of 4." follows, and the fifth is named as not written.
    const int sent = count([](const StationOutcome &s) { return StationOutcome::wasSent(s.kind); });
    QStringList notSent;
    for (const StationOutcome &s : result.stations)
        if (!StationOutcome::wasSent(s.kind))
            notSent << s.station;
    QStringList text;
    // Left out when nothing was sent and some stations were refused, as the sentence naming those
    // says it all.
    if (sent > 0 || notSent.isEmpty())
        text << (op == QLatin1String("reboot") ? tr("The reboot was sent to %Ln station(s).", nullptr, sent)
                 : op == QLatin1String("delete") ? tr("The deletion was sent to %Ln station(s).", nullptr, sent)
                                                 : tr("The configuration was sent to %Ln station(s).", nullptr, sent));
    // A write that awaited the acknowledgements says how many came.
    const int awaited = count([](const StationOutcome &s) {
        return s.kind == StationOutcome::Confirmed || s.kind == StationOutcome::NotConfirmed;
    });
    // A job that did not wait for acknowledgements leaves its stations at Sent, and then a count
    // of zero would look like a failure, so the sentence is dropped.
    if (awaited > 0)
        text << tr("Acknowledged: %1 of %2.")
                    .arg(grouped(count([](const StationOutcome &s) { return s.kind == StationOutcome::Confirmed; })),
                         grouped(sent));
    if (!notSent.isEmpty())
        text << (op == QLatin1String("ethernet")
                     ? tr("Not written to %1: the configuration cannot be built (see the log; \"Check project\" lists the errors).")
                     : tr("Not sent to %1: the identifier has no number."))
                    .arg(notSent.join(QStringLiteral(", ")));
    return text.join(QLatin1Char(' '));
}

QString JobQueue::lastOutcome() const
{
    // Composed anew from the kept result, so after a language switch the last outcome is read in
    // the new language.
    return m_last.ended ? outcomeText(m_last.operation, m_last.stations, m_last.result) : QString();
}

bool JobQueue::lastOutcomeOk() const
{
    if (!m_last.ended || m_last.result.end != JobResult::Completed)
        return false;
    // NotConfirmed counts as not ok although the data went out. A completed job with no stations
    // in its result counts as ok.
    return std::all_of(m_last.result.stations.cbegin(), m_last.result.stations.cend(), [](const StationOutcome &s) {
        return s.kind == StationOutcome::Sent || s.kind == StationOutcome::Confirmed;
    });
}

QString JobQueue::continueText() const
{
    if (!m_last.remake)
        return QString();
    // The first of the remaining stations is where the new job would begin, so it is the one
    // named.
    const QStringList rest = m_last.remake->stations();
    return tr("Continue from %1 (%Ln station(s) left)", nullptr, rest.size()).arg(rest.value(0));
}

QStringList JobQueue::pendingDescriptions() const
{
    QStringList out;
    // The running job comes first, then the queue in the order it will run.
    if (m_current)
        out << describe(*m_current);
    for (const auto &job : m_queue)
        out << describe(*job);
    return out;
}
