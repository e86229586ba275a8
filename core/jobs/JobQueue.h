// The jobs of the core: one runs at a time, serial line and network
// together; what is started meanwhile waits in the queue, in order, and
// each queued job can be taken out. The facade owns the queue and gives it
// to the documents as appCore.jobs: the job indicator, the Stop buttons and
// the queue view read it. Whoever owns a queue says where a starting job
// takes its context from (the project, the card) and who observes the jobs
// (the acknowledgements, a journal); the queue builds no job itself. Texts
// are made when read (in the language of the moment); numbers carry the
// locale's grouping.
#pragma once

#include "common/Records.h"
#include "jobs/Job.h"
#include "jobs/JobContext.h"
#include "jobs/SendingLocks.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class JobClock;
class JobQueue;

// The queued jobs, for a list view: roles "title" and "jobId".
class QueuedJobsModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    explicit QueuedJobsModel(JobQueue &queue);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void inserted(int row);
    void removed(int row);
    void retranslate();

signals:
    void countChanged();

private:
    JobQueue &m_queue;
};

class JobQueue final : public QObject
{
    Q_OBJECT
    // A job runs: an operation that paces the line or the network (the RS232
    // send, the Ethernet write, reboot, delete, the firmware upload). Another
    // one started meanwhile waits in the queue.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(int currentId READ currentId NOTIFY currentChanged)
    // "rs232", "ethernet", "reboot", "delete", "firmware"; empty when idle.
    Q_PROPERTY(QString operation READ operation NOTIFY currentChanged)
    // What the running job does: "Writing the configuration of 12 stations".
    Q_PROPERTY(QString title READ title NOTIFY progressChanged)
    // Where it stands: "CID 102, station 3 of 12, frame 9,204 of 25,579, about 6 min left".
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // Said when the project was changed after the running job started.
    Q_PROPERTY(QString projectNote READ projectNote NOTIFY progressChanged)
    Q_PROPERTY(int done READ done NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    Q_PROPERTY(int station READ station NOTIFY progressChanged)
    Q_PROPERTY(int stations READ stations NOTIFY progressChanged)
    // From 0 to 1 over the whole job.
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)
    // The job waits for its card or for another program's lock.
    Q_PROPERTY(bool paused READ isPaused NOTIFY progressChanged)
    // A stop was asked for and the job has not ended yet.
    Q_PROPERTY(bool stopping READ isStopping NOTIFY progressChanged)
    // The serial send's answer has begun to come: it is read until the line falls silent.
    Q_PROPERTY(bool answerArriving READ isAnswerArriving NOTIFY progressChanged)
    Q_PROPERTY(bool multiStation READ isMultiStation NOTIFY currentChanged)
    Q_PROPERTY(QAbstractItemModel *queue READ queueModel CONSTANT)
    Q_PROPERTY(int queuedCount READ queuedCount NOTIFY queueChanged)
    // What the last job that ended did ("Stopped after station 3 of 12, frame 9,204 of 25,579.").
    Q_PROPERTY(QString lastOutcome READ lastOutcome NOTIFY outcomeChanged)
    Q_PROPERTY(bool lastOutcomeOk READ lastOutcomeOk NOTIFY outcomeChanged)
    Q_PROPERTY(QString lastOperation READ lastOperation NOTIFY outcomeChanged)
    // Why the last job sent nothing or ended early ("noCard", "noImage", "portClosed",
    // "findings", "notBuilt", "unknownStation", "deviceLost", "lockFailed"); empty otherwise.
    Q_PROPERTY(QString lastReason READ lastReason NOTIFY outcomeChanged)
    Q_PROPERTY(int lastId READ lastId NOTIFY outcomeChanged)
    // The last job stopped or failed part-way and can go on from the next station not yet written.
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY outcomeChanged)
    Q_PROPERTY(QString continueText READ continueText NOTIFY outcomeChanged)
    // The id of the job added last (a window reads it right after starting one).
    Q_PROPERTY(int lastAddedId READ lastAddedId NOTIFY jobAdded)

public:
    explicit JobQueue(QObject *parent = nullptr);
    ~JobQueue() override;

    // Where a starting job takes the project, the card, the group and port
    // and the firmware image from; the queue adds its clock, its lock folder
    // and its observers. Without one a job gets an empty project and no card.
    void setContextSource(std::function<JobContext()> source) { m_contextSource = std::move(source); }
    // Told of every job's sends and progress, in the order they were added.
    // Added before jobs run; it outlives the queue or is removed first.
    void addObserver(JobObserver *observer);
    void removeObserver(JobObserver *observer);
    // Numbers in the texts grouped as in Russian (the interface is), or as
    // the default locale has them.
    void setNumbersInRussian(bool russian) { m_russianNumbers = russian; }
    // Every change of the project comes to projectEdited().
    void setProjectEditsTold(bool told) { m_editsTold = told; }

    // The clock the jobs run on: TimerJobClock unless replaced (tests).
    void setClock(std::unique_ptr<JobClock> clock);
    JobClock &clock() { return *m_clock; }

    // Where the sending locks are kept (SendingLocks::defaultFolder() at first).
    QString lockFolder() const { return m_lockFolder; }
    void setLockFolder(const QString &folder) { m_lockFolder = folder; }
    // The lock a job takes for its card or device: a lock file in the lock
    // folder unless replaced (tests). Called on the GUI thread, when a job's turn comes.
    using LockMaker = std::function<std::unique_ptr<SendingLock>(SendingLocks::Kind kind, const QString &name)>;
    void setLockMaker(LockMaker make) { m_lockMaker = std::move(make); }
    std::unique_ptr<SendingLock> makeLock(SendingLocks::Kind kind, const QString &name) const;

    // Starts the job now when none runs, else queues it; its id.
    int add(std::unique_ptr<Job> job);
    const Job *current() const { return m_current.get(); }
    int queuedCount() const { return int(m_queue.size()); }
    const Job *queued(int index) const;

    bool isBusy() const { return bool(m_current); }
    int currentId() const { return m_current ? m_current->id() : 0; }
    QString operation() const;
    QString title() const;
    QString progressText() const;
    QString projectNote() const;
    int done() const { return m_progress.done; }
    int total() const { return m_progress.total; }
    int station() const { return m_progress.station; }
    // The identifier of the station in hand, as the job last told it.
    QString stationId() const { return m_progress.stationId; }
    int stations() const { return m_progress.stations; }
    double fraction() const;
    bool isPaused() const;
    bool isStopping() const;
    bool isMultiStation() const;
    QAbstractItemModel *queueModel() { return &m_model; }
    QString lastOutcome() const;
    bool lastOutcomeOk() const;
    QString lastOperation() const { return m_last.operation; }
    QString lastReason() const { return m_last.result.reason; }
    int lastId() const { return m_last.id; }
    bool canContinue() const { return bool(m_last.remake); }
    QString continueText() const;
    int lastAddedId() const { return m_lastAddedId; }
    // The last result of a job, kept for the windows until the next one ends.
    JobResult lastResult() const { return m_last.result; }

    // What one job does, as the queue and the indicator name it.
    QString describe(const Job &job) const;
    // What a job's result comes to, in one or two sentences.
    QString outcomeText(const QString &operation, const QStringList &stations, const JobResult &result) const;

public slots:
    // Ends the running job after the frame or chunk in hand (a serial
    // answer read, a wait for a card or a lock, at once).
    void stopNow();
    // Lets the station in hand finish, then ends the job.
    void stopAfterStation();
    // Takes a queued job out.
    void remove(int index);
    // Stops the job with this id now when it runs, takes it out when it waits.
    void cancel(int id);
    // Lets the station in hand of the job with this id finish, then ends it;
    // nothing when that job is not the one running.
    void cancelAfterStation(int id);
    void removeAll();
    // Starts the last stopped or failed job again from its next station not yet written.
    int continueLast();
    // The last job can no longer go on (its project is closed); its outcome stays told.
    void endContinueOffer();

    // The project's records changed (its change signal): the note above
    // looks at them again when next read. An owner that tells every change
    // (setProjectEditsTold) spares the queue a look at the project each
    // second.
    void projectEdited();

    // The time the running job still needs, counted down since its last report; -1 when not known.
    qint64 timeLeftMs() const;
    bool isAnswerArriving() const { return m_current && m_progress.state == JobProgress::State::AnswerArriving; }
    // The running job and the queued ones, one line each, for the close question.
    QStringList pendingDescriptions() const;

    // A station reported (its number as the status datagram gives it): a job
    // settling for that station goes on.
    void stationReported(QString idDevice);

signals:
    void busyChanged(bool busy);
    void jobAdded(int id, QString operation);
    void jobStarted(int id, QString operation);
    // What a job tells as it goes, with what it tells: where it stands,
    // and once it has ended, its result (just before jobFinished). Those
    // who follow a job take it from here and never ask the job.
    void jobProgressed(int id, const JobProgress &progress);
    void jobEnded(int id, const QString &operation, const JobResult &result);
    // end: JobResult::End (0 completed, 1 stopped, 2 failed, 3 nothing to do).
    void jobFinished(int id, QString operation, int end, QString outcome);
    void currentChanged();
    void progressChanged();
    void queueChanged();
    void outcomeChanged();

    // The progress of the operation in hand (JobObserver), so that its
    // windows never look dead.
    void operationStarted(QString operation, int total);
    void operationProgress(QString operation, int done, int total, int msLeft);
    void operationFinished(QString operation, bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class QueuedJobsModel;
    // following: it follows the job that just ended, busy stays as it is.
    void start(std::unique_ptr<Job> job, bool following);
    void ended(int id);
    void reported(int id, const JobProgress &progress);
    void tick();
    QString stationsLine(const Job &job) const;
    QString grouped(qint64 n) const;

    // What the jobs tell: the queue's own signals, then each observer.
    class Relay final : public JobObserver
    {
    public:
        explicit Relay(JobQueue &queue)
            : m_queue(queue)
        {
        }
        void sentToStation(AckKind kind, const QString &stationId, int number, bool newWrite) override;
        void sentToStations(AckKind kind, const QVector<int> &numbers, bool newWrite) override;
        void operationStarted(const QString &operation, int total) override;
        void operationProgress(const QString &operation, int done, int total, int msLeft) override;
        void operationFinished(const QString &operation, bool ok) override;
        void networkCardNeeded() override;
        void firmwareSent(const QByteArray &image) override;

    private:
        JobQueue &m_queue;
    };

    std::function<JobContext()> m_contextSource;
    std::vector<JobObserver *> m_observers;
    Relay m_relay{*this};
    bool m_russianNumbers = false;
    std::unique_ptr<JobClock> m_clock;
    QString m_lockFolder;
    LockMaker m_lockMaker;
    std::unique_ptr<Job> m_current;
    std::deque<std::unique_ptr<Job>> m_queue;
    QueuedJobsModel m_model;
    int m_nextId = 0;
    int m_lastAddedId = 0;
    bool m_ending = false;

    JobProgress m_progress;
    QElapsedTimer m_sinceReport;
    QTimer m_ticker;
    // The project when the running job started, to tell the user that edits
    // made since go into the next job.
    ProjectSnapshot m_startProject;
    bool m_watchProject = false;
    bool m_editsTold = false; // every change comes to projectEdited()
    mutable bool m_editSinceCheck = false;
    bool projectChanged() const;
    mutable bool m_projectChanged = false;
    mutable QElapsedTimer m_sinceProjectCheck;

    struct Last
    {
        int id = 0;
        QString operation;
        QStringList stations;
        JobResult result;
        bool ended = false;
        std::unique_ptr<Job> remake; // the same job for the stations not yet written
    };
    Last m_last;
};
