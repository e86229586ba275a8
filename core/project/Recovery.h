// Recovery of unsaved changes, and backups of the file a save replaces.
//
// While the project has unsaved changes its state is kept in a recovery
// file (RecoveryFile.h) in the user's state folder: 2 s after changes stop,
// and at least every 5 s while they go on. The records are taken on the
// interface thread (the lists are implicitly shared: a copy costs a few
// reference counts) and compared, written out and replaced whole on a thread
// of the service's own, one write after another. A save, closing without
// saving, a new project and a project loaded in place of this one take the
// file away; so does an undo back to the saved state. At start the files
// that a program left when it ended without closing are offered, newest
// first, unless their project file was saved after them.
//
// Backups: before a save replaces a file, the file is kept as "site.json~"
// (Backup.h), unless the setting project/keepBackup is false. A failure is
// said once for each file; the save goes on.
#pragma once

#include "common/Records.h"
#include "files/Backup.h"
#include "project/RecoveryFile.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

// The project as the service sees it at one moment.
struct RecoverySnapshot
{
    QVector<Station> stations;
    QVector<Group> groups;
    QVector<Station> savedStations; // what the file holds (empty for a new project)
    QVector<Group> savedGroups;
    QString file;                   // the project file; empty for a new project
};

// When the next write falls due: a quiet time after the last change, and
// at most the longest time after the first change not yet written.
class RecoverySchedule
{
public:
    RecoverySchedule(qint64 quietMs = 2000, qint64 longestMs = 5000) : m_quiet(quietMs), m_longest(longestMs) {}

    void changed(qint64 now);
    // A write was asked for: the changes so far are in it.
    void taken() { m_pending = false; }
    bool pending() const { return m_pending; }
    // When the write falls due (only while pending).
    qint64 dueAt() const;

private:
    qint64 m_quiet;
    qint64 m_longest;
    bool m_pending = false;
    qint64 m_first = 0;
    qint64 m_last = 0;
};

class Recovery : public QObject
{
    Q_OBJECT
    // The recovery files left by programs that ended without closing, still
    // to be decided on; the first of them is the one offered.
    Q_PROPERTY(int offerCount READ offerCount NOTIFY offersChanged)
    // "Unsaved changes to site.json from 10:42 (5 stations changed)."
    Q_PROPERTY(QString offerText READ offerText NOTIFY offersChanged)
    // The offer's project file, in full; empty for a project never saved.
    Q_PROPERTY(QString offerFile READ offerFile NOTIFY offersChanged)

public:
    // What the service asks of the project.
    struct Source
    {
        std::function<RecoverySnapshot()> snapshot;
        // Puts the recovered document in place as an unsaved project of
        // `file` (a new project when empty); false with the reason when the
        // document cannot be read.
        std::function<bool(QByteArray document, const QString &file, QString *reason)> restore;
    };

    static constexpr const char *backupSetting = "project/keepBackup";

    explicit Recovery(Source source, QObject *parent = nullptr);
    ~Recovery() override;

    // $XDG_STATE_HOME/Zelmar/recovery, ~/.local/state/Zelmar/recovery when unset.
    static QString defaultFolder();

    // Starts keeping changes in `folder` (made if need be, for the user
    // alone), and looks there for what earlier runs left. Until then the
    // service writes nothing: the tests' cores do not. False with a log
    // line when the folder cannot be used.
    bool start(const QString &folder);
    bool isActive() const { return m_lock.held(); }
    QString folder() const { return m_folder; }
    QString run() const { return m_lock.run(); }

    // The timing seam: milliseconds that never go back (a monotonic clock by
    // default), and the two delays. checkDue() writes when a write is due;
    // the service's timer calls it, and so can a test that moves the clock.
    std::function<qint64()> clock;
    void setDelays(qint64 quietMs, qint64 longestMs);
    void checkDue();

    // --- what the project tells (hooked up where the project lives) ---------
    // An edit, an undo or a redo.
    void projectChanged();
    // The project was replaced (a load, a new project): what this run kept
    // of the one before goes, and the new one is looked at now.
    void projectReplaced();
    // A file was read into the project or written from it.
    void projectLoaded(const QString &file);
    void projectSaved(const QString &file);
    // The program is closing for good, as the user chose (changes saved,
    // discarded, or none): this run's recovery file goes; nothing more is
    // written.
    void projectClosed();

    // A write asked for has not ended yet.
    bool isWriting() const { return m_busy; }
    // The recovery file this run keeps now; empty when there is none.
    QString currentFile() const { return m_current; }
    // Blocks until the writes asked for so far are done (tests; the exit).
    void waitForWrites();

    // --- offers ------------------------------------------------------------------
    int offerCount() const { return m_offers.size(); }
    QString offerText() const;
    QString offerFile() const;
    RecoveryFile::Record offer(int index) const { return m_offers.value(index).record; }
    // Loads the first offer as the project, unsaved, with its own file; the
    // other offers wait for the next start. False when it could not be read.
    Q_INVOKABLE bool restoreOffer();
    // Deletes the first offer's file; the next one, if any, is offered.
    Q_INVOKABLE void discardOffer();
    // "Decide later": every offer waits for the next start, or for
    // lookForOffers().
    Q_INVOKABLE void postponeOffers();
    // Looks in the folder again (File > "Recover unsaved changes…"): what
    // was put off, and what programs that ended since have left. The count
    // of offers.
    Q_INVOKABLE int lookForOffers();

    // --- backups --------------------------------------------------------------------
    // The backup of one save of `path`, when the setting allows: made ready
    // before the file is replaced, kept once it has been. A failure is
    // logged and said once for each file (until a backup of it succeeds
    // again); it never stops the save.
    class SaveBackup
    {
    public:
        SaveBackup(Recovery &recovery, const QString &path);
        ~SaveBackup();
        SaveBackup(const SaveBackup &) = delete;
        SaveBackup &operator=(const SaveBackup &) = delete;
        // The save failed: a copy made for the backup may have taken the
        // room it needed. True when one was dropped, so that the save can
        // be tried again without it.
        bool dropCopy();
        // The save replaced the file.
        void saved();

    private:
        Recovery &m_recovery;
        QString m_path;
        std::unique_ptr<Backup::Pending> m_pending;
    };
    static bool backupsWanted();
    // Tests: make every backup a copy, as where no link can be made.
    bool copyBackups = false;

signals:
    void offersChanged();
    // A recovery file was written or taken away (after the file system did it).
    void written(QString recoveryFile);
    void removed(QString recoveryFile);
    // The changes could not be kept: said once until a write succeeds again.
    void writeFailed(QString folder, QString reason);
    void restored(QString file);
    void restoreFailed(QString file, QString reason);
    void backupFailed(QString path, QString reason);

private:
    struct Offer
    {
        QString path; // the recovery file
        RecoveryFile::Record record;
    };
    struct Task;
    struct Outcome;

    void findOffers();
    void arm();
    // Takes the snapshot and hands it to the writer, or notes that one
    // more is wanted once the write under way ends.
    void request();
    void post(std::shared_ptr<Task> task);
    void finished(const Outcome &outcome);
    void runTask(Task &task, Outcome &outcome);

    Source m_source;
    QString m_folder;
    RecoveryFile::RunLock m_lock;
    RecoverySchedule m_schedule;
    QTimer m_timer;
    QThreadPool m_pool; // one thread: the writes and removals in order
    bool m_busy = false;
    bool m_again = false; // a request came while the writer was busy
    bool m_closed = false;
    bool m_failureTold = false;
    RecoveryFile::FileStamp m_base; // the project file as last loaded or saved
    QString m_baseFile;
    QString m_current;  // this run's file, as of the last outcome
    QString m_adopted;  // a restored offer's file, until this run's own is written
    QVector<Offer> m_offers;
    QSet<QString> m_backupFailuresTold;

    // The writer's own: the file it last wrote (touched only by its tasks).
    QString m_written;
};
