/*
 * Keeps a project's unsaved state on disk while it is edited, offers what ended runs left there,
 * and guards a save with a backup. An edit moves m_schedule and m_timer; once due, request() takes
 * a snapshot on the calling thread and post() hands it to a pool of one thread, where runTask()
 * compares, writes or removes. The result returns as a queued call to finished(), which updates
 * the object's state and emits the signals. start() has to succeed first, because the change,
 * write and close calls do nothing without its lock, and projectClosed() puts an end to further
 * writes.
 */
#include "project/Recovery.h"

#include "common/Logging.h"
#include "common/ProjectDocument.h"
#include "files/Backup.h"
#include "files/FileAccess.h"
#include "project/ProjectModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

// m_first stays at the first change since the last taken(), while m_last moves with each one;
// dueAt() needs both.
void RecoverySchedule::changed(qint64 now)
{
    if (!m_pending) {
        m_pending = true;
        m_first = now;
    }
    m_last = now;
}

qint64 RecoverySchedule::dueAt() const
{
    // With delays of 2000 and 5000 and changes at 0, 1500, 3000 and 4500, the quiet time would end
    // at 6500, but the longest time ends at 5000 and wins. A single change at 0 falls due at 2000.
    return std::min(m_last + m_quiet, m_first + m_longest);
}

// Filled in before it is posted and then left to the writer, so that runTask() needs no member the
// interface thread may be changing. A RemoveAll task carries only its kind and the adopted file.
struct Recovery::Task
{
    enum Kind { Update, RemoveAll };
    Kind kind = Update;
    RecoverySnapshot snapshot;
    QString target;              // the file to write
    RecoveryFile::Record record; // its record, but for the counts and the length
    QString adopted;             // a restored offer's file: goes once this one is written
};

// Built on the writer's thread and copied into the queued call, so the two threads share nothing
// through it.
struct Recovery::Outcome
{
    enum Kind { Written, Removed, Failed };
    Kind kind = Removed;
    bool update = true; // the end of a write asked for by request()
    QString written;
    QStringList removed;
    QString reason;
    QString adoptedGone; // the restored offer's file this task took away
};

namespace {

// A steady clock, so setting the system time neither delays nor hurries a write. Its zero point
// means nothing; only differences count.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool removeFile(const QString &path)
{
    // True only when this call took the file away. An empty path or a missing file gives false,
    // and so no removed() signal.
    return !path.isEmpty() && ::unlink(QFile::encodeName(path).constData()) == 0;
}

// The folder is the user's alone: the files hold the whole project.
bool makeFolder(const QString &folder, QString *reason)
{
    // mkpath() also succeeds for a folder that is there already, so the mode below is applied to
    // that one too.
    if (!QDir().mkpath(folder)) {
        *reason = FileAccess::reasonForError(errno ? errno : EACCES);
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return true;
}

// Outside text reaching a message is cut short.
QString shortened(const QString &text, int most = 120)
{
    // A text of 200 characters comes out as its first 119 and the ellipsis, 120 in all.
    return text.size() <= most ? text : text.left(most - 1) + QChar(0x2026);
}

} // namespace

Recovery::Recovery(Source source, QObject *parent)
    : QObject(parent)
    , clock(steadyMs)
    , m_source(std::move(source))
{
    // One thread runs the tasks in the order they were posted. That is why m_written needs no
    // lock, and why a removal posted at closing comes after a write still under way.
    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Recovery::checkDue);
}

Recovery::~Recovery()
{
    // The tasks hold a bare pointer to this object, so the pool has to run empty before the
    // members go. Outcomes still queued are dropped with the object and give no signals.
    m_timer.stop();
    m_pool.waitForDone();
}

QString Recovery::defaultFolder()
{
    // A relative XDG_STATE_HOME is to be ignored.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Zelmar/recovery");
}

bool Recovery::start(const QString &folder)
{
    // A second call changes nothing: the first folder stays in use, whatever the new argument is.
    if (isActive())
        return true;
    QString reason;
    // The folder comes first, since the lock file is made inside it.
    if (!makeFolder(folder, &reason) || !m_lock.take(folder, &reason)) {
        qCCritical(lcProject, "Something went wrong: unsaved changes cannot be kept in %s: %s", qUtf8Printable(folder),
                   qUtf8Printable(reason));
        // Said once the window is up to hear it.
        m_failureTold = true;
        QMetaObject::invokeMethod(
            this, [this, folder, reason] { emit writeFailed(folder, reason); }, Qt::QueuedConnection);
        return false;
    }
    m_folder = folder;
    // Comes after the lock is taken, because findOffers() knows this run's own files by
    // m_lock.run().
    findOffers();
    return true;
}

void Recovery::setDelays(qint64 quietMs, qint64 longestMs)
{
    // A new schedule starts with nothing pending, so a change noted before this call waits for the
    // next one to be written.
    m_schedule = RecoverySchedule(quietMs, longestMs);
}

void Recovery::findOffers()
{
    using namespace RecoveryFile;
    const QDir dir(m_folder);
    // Hidden is needed for the lock files being made, whose names begin with a dot.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    QVector<Offer> offers;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // A lock, or one being made, whose program has ended.
        if (!RunLock::runOfLockFile(name).isEmpty()) {
            // This run's own lock stays as well: flock() goes by the open file, so opening it a
            // second time in the same program still finds it held.
            if (!RunLock::isHeld(path))
                removeFile(path);
            continue;
        }
        const QString run = runOf(name);
        // Left alone are names that carry no run, this run's files, the restored offer's file
        // until it is replaced, and the files of programs still running.
        if (run.isEmpty() || run == m_lock.run() || path == m_adopted || RunLock::isRunning(m_folder, run))
            continue;
        if (!name.endsWith(suffix)) {
            removeFile(path); // half a write of a program that ended in it
            continue;
        }
        Offer offer;
        offer.path = path;
        QString reason;
        // Only the record at the end is read here; the document waits until restoreOffer(). A file
        // that fails stays on disk.
        if (!readRecord(path, &offer.record, &reason)) {
            qCCritical(lcProject, "Something went wrong: %s is not offered: %s", qUtf8Printable(path),
                       qUtf8Printable(reason));
            continue;
        }
        // Saved (or replaced) since: the changes are in the file or were
        // given up there.
        if (!offer.record.file.isEmpty()) {
            const FileStamp now = FileStamp::of(offer.record.file);
            // A project file that no longer exists does not count as saved since: the recovery
            // file may hold all that is left of it, so it is still offered.
            if (now.exists && now != offer.record.base) {
                qCDebug(lcProject, "Unsaved changes to %s dropped: the file was saved after them",
                        qUtf8Printable(offer.record.file));
                removeFile(path);
                continue;
            }
        }
        offers.append(offer);
    }
    // Newest first, since the offer methods act on the first entry.
    std::sort(offers.begin(), offers.end(),
              [](const Offer &a, const Offer &b) { return a.record.written > b.record.written; });
    const bool had = !m_offers.isEmpty();
    m_offers = offers;
    // Also told when the last offer has gone, so that a shown offer is withdrawn; an empty list
    // that stays empty is not news.
    if (had || !m_offers.isEmpty())
        emit offersChanged();
}

int Recovery::lookForOffers()
{
    if (isActive())
        findOffers();
    return m_offers.size();
}

void Recovery::arm()
{
    if (!m_schedule.pending())
        return;
    // A time already past becomes 0 and fires at the next turn of the event loop. Starting the
    // timer again replaces the earlier timeout.
    m_timer.start(int(std::clamp<qint64>(m_schedule.dueAt() - clock(), 0, INT_MAX)));
}

void Recovery::checkDue()
{
    if (!m_schedule.pending())
        return;
    // The timer and clock() are separate, so the timer can fire before clock() gets there; it is
    // then set for what remains.
    if (clock() < m_schedule.dueAt()) {
        arm();
        return;
    }
    // Cleared before the request, so that an edit made from here on starts a new wait of its own.
    m_schedule.taken();
    m_timer.stop();
    request();
}

void Recovery::projectChanged()
{
    if (!isActive() || m_closed)
        return;
    m_schedule.changed(clock());
    arm();
}

void Recovery::projectReplaced()
{
    // After closing, a late call must not bring the recovery file back.
    if (!isActive() || m_closed)
        return;
    // The snapshot asked for below holds any change still waiting, so its own write is no longer
    // needed.
    m_schedule.taken();
    m_timer.stop();
    request();
}

void Recovery::projectLoaded(const QString &file)
{
    // Done without asking isActive(), so a project loaded before start() has its stamp too.
    m_baseFile = file;
    m_base = RecoveryFile::FileStamp::of(file);
}

void Recovery::projectSaved(const QString &file)
{
    // The stamp has to be the new one before request() copies it into a record.
    projectLoaded(file);
    projectReplaced(); // nothing unsaved is left: the file goes
}

void Recovery::projectClosed()
{
    if (!isActive() || m_closed)
        return;
    m_closed = true;
    m_schedule.taken();
    m_timer.stop();
    // Goes straight to post(), as request() turns back once m_closed is set.
    auto task = std::make_shared<Task>();
    task->kind = Task::RemoveAll;
    task->adopted = m_adopted;
    m_adopted.clear();
    post(task);
}

void Recovery::request()
{
    if (!isActive() || m_closed)
        return;
    // However many requests come during a write, they make one more, and its snapshot is taken
    // when that write has ended.
    if (m_busy) {
        m_again = true;
        return;
    }
    auto task = std::make_shared<Task>();
    task->snapshot = m_source.snapshot();
    task->target = QDir(m_folder).filePath(RecoveryFile::fileName(task->snapshot.file, m_lock.run()));
    task->record.file = task->snapshot.file;
    // The stamp from the load or save is preferred to one taken now, which would hide that another
    // program changed the file in between.
    task->record.base =
        task->snapshot.file == m_baseFile ? m_base : RecoveryFile::FileStamp::of(task->snapshot.file);
    task->record.written = QDateTime::currentDateTimeUtc();
    task->record.run = m_lock.run();
    // Copied, not moved: findOffers() has to go on skipping the file until an outcome says it is
    // done with, and a failed write leaves it for the next try.
    task->adopted = m_adopted;
    m_busy = true;
    post(task);
}

void Recovery::post(std::shared_ptr<Task> task)
{
    m_pool.start([this, task] {
        Outcome outcome;
        runTask(*task, outcome);
        // Queued to the thread this object lives in, so finished() needs no locking.
        QMetaObject::invokeMethod(this, [this, outcome] { finished(outcome); }, Qt::QueuedConnection);
    });
}

// On the writer's thread.
void Recovery::runTask(Task &task, Outcome &outcome)
{
    // Used where nothing is left to keep. adoptedGone is set whether or not a file was there to
    // remove, which lets finished() forget it.
    const auto removeKept = [&] {
        if (removeFile(m_written))
            outcome.removed << m_written;
        m_written.clear();
        if (removeFile(task.adopted))
            outcome.removed << task.adopted;
        outcome.adoptedGone = task.adopted;
        outcome.kind = Outcome::Removed;
    };
    if (task.kind == Task::RemoveAll) {
        outcome.update = false;
        removeKept();
        return;
    }
    RecoverySnapshot &s = task.snapshot;
    // The project's lists are its own again at once: while they are shared
    // with this task, the next edit would copy every record of them on the
    // interface thread (a few milliseconds at 20,000 stations). A list still
    // shared with the saved copy is shared anyway.
    if (!s.stations.isSharedWith(s.savedStations))
        s.stations = QVector<Station>(s.stations.cbegin(), s.stations.cend());
    if (!s.groups.isSharedWith(s.savedGroups))
        s.groups = QVector<Group>(s.groups.cbegin(), s.groups.cend());
    // This decides whether to write, not the counts below: they are zero when records with
    // distinct identifiers were only moved about.
    if (!projectsDiffer(s.stations, s.groups, s.savedStations, s.savedGroups)) {
        removeKept();
        return;
    }
    const RecoveryFile::Changes changes = RecoveryFile::countChanges(s.stations, s.groups, s.savedStations, s.savedGroups);
    QByteArray bytes = serializeProjectDocument(s.stations, s.groups);
    // The bytes now hold all that is written, so the lists are let go before the slow part. The
    // counts had to be taken first.
    s = RecoverySnapshot();
    task.record.changedStations = changes.stations;
    task.record.changedGroups = changes.groups;
    RecoveryFile::appendRecord(bytes, task.record);

    QString reason;
    const QString folder = QFileInfo(task.target).absolutePath();
    FileAccess::ReplaceOptions options;
    options.links = FileAccess::Links::Refuse;
    options.permissions = 0600;
    // The folder may have been removed since start(), so it is made again if need be.
    if ((!QFileInfo::exists(folder) && !makeFolder(folder, &reason))
        || !FileAccess::replaceFile(task.target, bytes, options, &reason)) {
        // m_written and the adopted file are left as they are, so the last state that was kept
        // stays on disk.
        outcome.kind = Outcome::Failed;
        outcome.reason = reason;
        return;
    }
    outcome.kind = Outcome::Written;
    outcome.written = task.target;
    // The older file goes only once the new one is in place. The two differ when the project's
    // file has changed, as fileName() builds the name from it.
    if (m_written != task.target && removeFile(m_written))
        outcome.removed << m_written;
    m_written = task.target;
    if (!task.adopted.isEmpty() && task.adopted != task.target && removeFile(task.adopted))
        outcome.removed << task.adopted;
    outcome.adoptedGone = task.adopted;
}

void Recovery::finished(const Outcome &outcome)
{
    if (outcome.update)
        m_busy = false;
    // Another offer may have been restored while the task ran; m_adopted then names that one and
    // has to stay.
    if (!outcome.adoptedGone.isEmpty() && outcome.adoptedGone == m_adopted)
        m_adopted.clear();
    switch (outcome.kind) {
    case Outcome::Written:
        m_current = outcome.written;
        m_failureTold = false;
        break;
    case Outcome::Removed:
        m_current.clear();
        break;
    // m_current is kept, because the file from the last good write is still there.
    case Outcome::Failed:
        if (!m_failureTold) {
            m_failureTold = true;
            qCCritical(lcProject, "Something went wrong: unsaved changes were not kept in %s: %s",
                       qUtf8Printable(m_folder), qUtf8Printable(outcome.reason));
            emit writeFailed(m_folder, outcome.reason);
        }
        break;
    }
    // The signals come after the members are set, so a slot that asks currentFile() gets the new
    // answer.
    for (const QString &path : outcome.removed)
        emit removed(path);
    if (outcome.kind == Outcome::Written)
        emit written(outcome.written);
    if (outcome.update && m_again) {
        // Cleared first, since request() sets m_busy again and later requests must be able to set
        // the flag anew.
        m_again = false;
        request();
    }
}

void Recovery::waitForWrites()
{
    // An empty pool is not enough: finished() is still queued and has to be delivered here. It may
    // start one more write for m_again, which leaves m_busy set and brings another round.
    do {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (m_busy);
}

QString Recovery::offerText() const
{
    if (m_offers.isEmpty())
        return QString();
    const RecoveryFile::Record &r = m_offers.first().record;
    const QString name = r.file.isEmpty() ? tr("a new project") : shortened(QFileInfo(r.file).fileName());
    const QDateTime local = r.written.toLocalTime();
    const QString when = local.date() == QDate::currentDate()
                             ? local.toString(QStringLiteral("HH:mm"))
                             : local.toString(tr("yyyy-MM-dd HH:mm", "when unsaved changes were kept, on another day"));
    QStringList counts;
    // The counts come from a file as 64-bit numbers, while %n takes an int.
    if (r.changedStations > 0)
        counts << tr("%n stations changed", nullptr, int(std::min<qint64>(r.changedStations, INT_MAX)));
    if (r.changedGroups > 0)
        counts << tr("%n groups changed", nullptr, int(std::min<qint64>(r.changedGroups, INT_MAX)));
    if (counts.isEmpty())
        return tr("Unsaved changes to %1 from %2.").arg(name, when);
    return tr("Unsaved changes to %1 from %2 (%3).").arg(name, when, counts.join(QStringLiteral(", ")));
}

QString Recovery::offerFile() const
{
    return m_offers.isEmpty() ? QString() : m_offers.first().record.file;
}

bool Recovery::restoreOffer()
{
    if (m_offers.isEmpty())
        return false;
    // A copy, because the list is changed below while the offer is still in use.
    const Offer offer = m_offers.first();
    QByteArray document;
    RecoveryFile::Record record;
    QString reason;
    // The file may have changed since it was listed, so its record is checked again along with the
    // document.
    if (!RecoveryFile::readDocument(offer.path, &document, &record, &reason)
        || !m_source.restore(std::move(document), offer.record.file, &reason)) {
        qCCritical(lcProject, "Something went wrong: the unsaved changes in %s were not restored: %s",
                   qUtf8Printable(offer.path), qUtf8Printable(reason));
        m_offers.removeFirst(); // the file stays, for whoever wants to look at it
        emit offersChanged();
        emit restoreFailed(offer.record.file, reason);
        return false;
    }
    qCDebug(lcProject, "Unsaved changes restored from %s", qUtf8Printable(offer.path));
    // Kept until this run's own file holds the changes.
    m_adopted = offer.path;
    // Only the list is emptied; the other files stay in the folder for a later look.
    m_offers.clear();
    emit offersChanged();
    emit restored(offer.record.file);
    // Writes the restored state under this run's own name at once. The task takes m_adopted along,
    // so that has to be set by now.
    projectReplaced();
    return true;
}

void Recovery::discardOffer()
{
    if (m_offers.isEmpty())
        return;
    const Offer offer = m_offers.takeFirst();
    removeFile(offer.path);
    qCDebug(lcProject, "Unsaved changes in %s discarded", qUtf8Printable(offer.path));
    emit offersChanged();
}

void Recovery::postponeOffers()
{
    if (m_offers.isEmpty())
        return;
    m_offers.clear();
    emit offersChanged();
}

bool Recovery::backupsWanted()
{
    return QSettings().value(QLatin1String(backupSetting), true).toBool();
}

Recovery::SaveBackup::SaveBackup(Recovery &recovery, const QString &path)
    : m_recovery(recovery)
    , m_path(path)
{
    // With the setting off there is no m_pending, and dropCopy() and saved() do nothing.
    if (backupsWanted())
        m_pending = std::make_unique<Backup::Pending>(
            path, recovery.copyBackups ? Backup::Pending::Way::Copy : Backup::Pending::Way::LinkOrCopy);
}

Recovery::SaveBackup::~SaveBackup() = default;

bool Recovery::SaveBackup::dropCopy()
{
    // A link takes no room worth freeing, so only a copy gives reason to try the save again.
    if (!m_pending || !m_pending->isCopy())
        return false;
    m_pending->drop(FileAccess::reasonForError(ENOSPC));
    return true;
}

void Recovery::SaveBackup::saved()
{
    if (!m_pending)
        return;
    QString reason;
    switch (m_pending->keep(&reason)) {
    case Backup::Result::Kept:
        // Forgetting the path lets a later failure for this file be told again.
        m_recovery.m_backupFailuresTold.remove(m_path);
        break;
    case Backup::Result::NoFile:
        break;
    case Backup::Result::Failed:
        if (m_recovery.m_backupFailuresTold.contains(m_path))
            break;
        m_recovery.m_backupFailuresTold.insert(m_path);
        qCCritical(lcProject, "Something went wrong: the previous version of %s was not kept as %s: %s",
                   qUtf8Printable(m_path), qUtf8Printable(Backup::pathFor(m_path)), qUtf8Printable(reason));
        emit m_recovery.backupFailed(m_path, reason);
        break;
    }
}
