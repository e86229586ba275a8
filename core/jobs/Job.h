// A long operation as a job: an object that does one step (a datagram, a
// frame on the serial line), says what to wait for before the next one and
// returns. A clock (JobClock.h) keeps the waits between the steps, so that
// nothing waits inside a step and the event loop runs in between. The
// pacing stations rely on lives in the steps' waits, the same waits in the
// same order as when the operations slept: a job changes when they pass,
// never how long they are.
//
// A job takes what it sends when its turn comes (start() hands it its
// context, JobContext.h, on the GUI thread: a copy of the project, which
// shares the records, the card, the clock, an observer); edits made while it
// runs go into the next job. Its steps may run on another thread: what they
// tell the observer goes through onGui(), but for what was sent to a
// station, which is told as it leaves.
#pragma once

#include "jobs/JobContext.h"

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

class QIODevice;
class JobClock;

// What a step asks for before the next step.
class JobStep
{
public:
    enum Kind : unsigned char {
        Pause,        // a fixed pause of the pacing: never cut short, not even by Stop
        BytesWritten, // until the device has written bytes, at most ms (at once when nothing is pending)
        ReadyRead,    // until the device has data, at most ms; Stop ends it at once
        Event,        // until the job is woken (an acknowledgement, a card back), at most ms; Stop ends it
        Done,         // the job is over
    };

    static JobStep pause(int ms) { return {Pause, ms, nullptr}; }
    static JobStep whenWritten(QIODevice *device, int ms) { return {BytesWritten, ms, device}; }
    static JobStep whenReadable(QIODevice *device, int ms) { return {ReadyRead, ms, device}; }
    static JobStep untilWoken(int ms) { return {Event, ms, nullptr}; }
    static JobStep done() { return {Done, 0, nullptr}; }

    bool endsOnStop() const { return kind == ReadyRead || kind == Event; }

    Kind kind;
    int ms;
    QIODevice *device;
};

// How the wait before a step ended.
enum class JobWake : unsigned char {
    Start,  // the first step
    Time,   // the wait's time passed (or a device had nothing pending)
    Device, // the device wrote bytes or brought data
    Event,  // the job was woken
    Stop,   // Stop ended a read or an event wait
};

// Where a job stands, as its windows show it.
struct JobProgress
{
    enum class State : unsigned char {
        Starting,
        Sending,
        AwaitingAnswer, // the serial answer is awaited
        AnswerArriving, // it has begun: read until the line falls silent
        Settling,       // a station's acknowledgement is awaited
        WaitingForCard, // the card is down, gone or without an address
        WaitingForLock, // another program sends through the card or device
    };
    State state = State::Starting;
    int station = 0;  // the station in hand, from 1; 0 before the first
    int stations = 0; // how many stations the job has
    QString stationId;
    int done = 0; // frames or chunks of the station in hand handed over
    int total = 0;
    // The pacing still ahead for the whole job when this was reported; -1
    // when not known. While the serial answer is read: the most it can last.
    qint64 msLeft = -1;
    QString resource; // the card or device waited for
    QString holder;   // who holds the lock waited for
    enum class CardTrouble : unsigned char { None, Gone, Down, NoAddress, Refused };
    CardTrouble cardTrouble = CardTrouble::None;
};

// What came of one station of a job.
struct StationOutcome
{
    enum Kind : unsigned char {
        Pending,      // not started
        Sent,         // every frame or chunk went out
        Confirmed,    // and the station acknowledged
        NotConfirmed, // sent, no acknowledgement in time
        NotBuilt,     // its configuration cannot be built; nothing sent
        NoCard,       // no card chosen; nothing sent
        Stopped,      // stopped part-way (done of total)
        Failed,       // a send failed for good, or the device went
    };
    QString station;
    Kind kind = Pending;
    int done = 0;
    int total = 0;
    bool answered = false; // the serial line: the station's answer came (confirming or not)

    // The station was sent to: every frame or chunk went out, acknowledged or not.
    static bool wasSent(Kind kind) { return kind == Sent || kind == Confirmed || kind == NotConfirmed; }
};

struct JobResult
{
    enum End : unsigned char {
        Completed,   // ran to its end (look at the stations for each one's outcome)
        Stopped,     // stopped by the user
        Failed,      // ended early: no card, the device went
        NothingToDo, // nothing to send (no image, no port, a project that fails its checks)
    };
    End end = Completed;
    QVector<StationOutcome> stations;
    // Why nothing was sent, for NothingToDo and Failed: a word the windows
    // turn into their text ("noImage", "portClosed", "findings", "notBuilt",
    // "noCard", "deviceLost", "lockFailed").
    QString reason;
    // What the text names beside the reason: for "lockFailed" the lock
    // file and the system's error.
    QString detail;
    // The stations not yet written when the job ended: a job that stopped or
    // failed part-way can go on from the first of them.
    QStringList remaining() const;
};

Q_DECLARE_METATYPE(JobProgress)
Q_DECLARE_METATYPE(JobResult)

class Job
{
public:
    enum class Stop : unsigned char { None, AfterStation, Now };

    Job(QString operation, QStringList stations);
    virtual ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // "rs232", "ethernet", "reboot", "delete" or "firmware".
    const QString &operation() const { return m_operation; }
    // The stations, in the order they are handled (empty for an upload to every station).
    const QStringList &stations() const { return m_stations; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    // On the GUI thread, when the job's turn comes: takes what it will send
    // from its context.
    virtual void prepare() {}
    // One step, on the clock's thread; says what to wait for before the next.
    virtual JobStep step(JobWake how) = 0;
    // False when the steps use objects of the GUI thread (the serial port).
    virtual bool runsOffGuiThread() const { return true; }
    // A station reported (its number): wakes a settle phase waiting for it. Any thread.
    virtual void stationReported(int number);
    // The same job for other stations, to go on after a stop; nullptr when
    // the job cannot be continued.
    virtual Job *remake(const QStringList &stations) const;

    // Any thread; a request only grows (Now after AfterStation).
    void requestStop(Stop how);
    Stop stopRequested() const { return Stop(m_stop.load()); }

    // Any thread.
    JobProgress progress() const;
    // Valid once the job has ended (its last step returned Done).
    JobResult result() const;

    // By whoever runs the job, before its first step: its context (the clock
    // and observer in it outlive the job), and where its progress goes.
    // Calls prepare().
    void start(const JobContext &context, std::function<void(const JobProgress &)> onProgress);

protected:
    qint64 now() const;
    // Runs fn on the GUI thread, in order with the job's other reports.
    void onGui(std::function<void()> fn);
    // Makes m_progress what others see, and reports it.
    void publish();
    // Ends the job with m_result as its result (its end and reason set here):
    // the last step returns what this returns.
    JobStep finish(JobResult::End how, const QString &reason = QString());
    // Lets go of what the job holds (a lock), when it ends.
    virtual void release() {}
    const JobContext &context() const { return m_context; }
    JobClock *clock() const { return m_context.clock; }
    // The context's observer; one that does nothing when there is none.
    JobObserver &observer() const;
    // The operation's progress to the observer, on the GUI thread.
    void announceStarted(int total);
    void announceProgress(int done, int total, int msLeft);
    void announceFinished(bool ok);

    // The job's own copies, touched by its steps alone.
    JobProgress m_progress;
    JobResult m_result;

private:
    QString m_operation;
    QStringList m_stations;
    int m_id = 0;
    std::atomic<unsigned char> m_stop{0};
    JobContext m_context;
    std::function<void(const JobProgress &)> m_onProgress;
    mutable QMutex m_mutex;
    JobProgress m_sharedProgress;
    JobResult m_sharedResult;
};
