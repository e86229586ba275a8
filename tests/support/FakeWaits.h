// The tests' job clock: it runs a job's steps in a loop, records every wait
// and goes on at once, so tests check the pacing without spending it (a
// write of 25,000 frames costs no more than its steps). Time is virtual: a
// pause adds its length, a wait that times out its length. Serial waits can
// be served by a callback (the test playing the station writes its answer
// there) and then look at the device for a short real moment; a read can
// also be served in virtual time (serveReadyRead), and an event wait
// answered (onEvent). A hook may set `hold`: the job then stays in the wait
// just recorded and the call that started it returns, as if the wait were
// long, until resume().
#pragma once

#include "jobs/Job.h"
#include "jobs/JobClock.h"

#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <deque>
#include <functional>
#include <memory>

struct RecordedWait
{
    enum Kind { Pause, BytesWritten, ReadyRead, Event };
    Kind kind;
    int ms;

    bool operator==(const RecordedWait &o) const { return kind == o.kind && ms == o.ms; }
};

class FakeWaits : public JobClock
{
public:
    FakeWaits();
    ~FakeWaits() override;

    void run(Job &job, std::function<void()> ended) override;
    void wake(Job &job, JobWake how) override;
    qint64 nowMs() const override { return now; }
    void onGui(Job &job, std::function<void()> fn) override;

    // Runs bare steps (a frame writer, an answer reader) to their end, as
    // run() runs a job's.
    void runSteps(const std::function<JobStep(JobWake)> &step);

    QVector<RecordedWait> waits;
    QVector<int> pauses() const; // the lengths of the pauses alone, in order

    // Real time granted to a device wait after the callbacks; 0 = no real wait.
    int deviceGraceMs = 50;
    std::function<void()> onBytesWritten;
    std::function<void()> onReadyRead;
    // Called on every pause, with the number of pauses so far (1 for the first).
    std::function<void(int)> onPause;
    // An event wait of `ms`: after how many ms the event comes, -1 for not within it.
    std::function<int(int ms)> onEvent;
    // A read of at most `ms` on `device`: after how many virtual ms data is
    // there (the callback makes it available), -1 for none within it. When
    // set, reads take no real time.
    std::function<int(QIODevice *device, int ms)> serveReadyRead;

    qint64 now = 0; // virtual milliseconds

    // A wake (Stop, an event) finds the wait already over, as on the
    // application's clock when the wait's own time or the device came first:
    // the job goes on as the wait ended, and only its own look at the stop tells.
    bool wakesComeLate = false;

    // Set from a hook to leave the job in its wait; resume() goes on.
    bool hold = false;
    bool holding() const { return m_held; }
    void resume();

private:
    struct Running
    {
        Job *job = nullptr;
        std::function<JobStep(JobWake)> step;
        std::function<void()> ended;
    };
    void loop();
    void record(const JobStep &wait);
    JobWake outcome(const JobStep &wait);

    std::deque<Running> m_pending;
    std::unique_ptr<Running> m_current;
    JobStep m_wait = JobStep::done();
    JobWake m_how = JobWake::Start;
    JobWake m_woken = JobWake::Start; // Start: not woken
    bool m_inLoop = false;
    bool m_held = false;
    int m_pauses = 0;
    int m_recorded = 0;
};

// Installs a FakeWaits as the queue's (the core's) job clock and returns it
// (owned by the queue), with the sending locks in a folder of the test's own.
class AppCore;
class JobQueue;
FakeWaits *installFakeWaits(JobQueue &jobs);
FakeWaits *installFakeWaits(AppCore &core);

// One Ethernet job for many stations, in this order, as the programmer
// window's rounds and the command line start them; its id, 0 for no stations.
int writeConfigurations(JobQueue &jobs, const QStringList &ids);
int rebootStations(JobQueue &jobs, const QStringList &ids);
int deleteConfigurations(JobQueue &jobs, const QStringList &ids);

// For rounds against stations that answer over the wire (the station
// emulator): each pause lets them take the copies that crossed, then calls
// `onPause` if it is set; a wait for a station's acknowledgement gives the
// answer up to 2 s to come, 150 ms for a station in `silent`. The set and
// the function are read when the waits come, so the test may change them.
void letStationsAnswer(FakeWaits &waits, AppCore &core, const QSet<QString> &silent,
                       const std::function<void(int)> &onPause);
