// The clock jobs run on, and the one seam every wait of the core goes
// through: it calls a job's steps and keeps the waits between them (the
// pauses of 20, 100, 120 and 1000 ms, the waits for written bytes and for
// the serial answer). The application's clock waits for real with timers
// and the devices' signals; the tests' clock (tests/support/FakeWaits.h)
// records every wait and runs the next step at once.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class Job;
class QThread;
enum class JobWake : unsigned char;

class JobClock
{
public:
    virtual ~JobClock();

    // Runs the job from its first step to its last and then calls ended on
    // the GUI thread, after every report of the job.
    virtual void run(Job &job, std::function<void()> ended) = 0;
    // Ends the running job's wait now when it is a read or an event wait
    // (how: Event or Stop); pauses and waits for written bytes run on.
    // Any thread; the next step runs later, never inside this call.
    virtual void wake(Job &job, JobWake how) = 0;
    // Milliseconds from a fixed point, never going back. Any thread.
    virtual qint64 nowMs() const = 0;
    // Runs fn on the GUI thread, after the job's earlier reports.
    virtual void onGui(Job &job, std::function<void()> fn) = 0;
};

// The application's clock. A pause is a Qt::PreciseTimer, never shorter than
// asked for; a device wait ends with the device's signal or its timer. Jobs
// that touch no object of the GUI thread (every network job) run on a
// thread of their own, so that the window's work (a keystroke refilling
// 2,000 rows, a frame being drawn) never delays a datagram; their reports
// reach the GUI thread in the order they were made.
class TimerJobClock final : public JobClock
{
public:
    TimerJobClock();
    ~TimerJobClock() override;

    void run(Job &job, std::function<void()> ended) override;
    void wake(Job &job, JobWake how) override;
    qint64 nowMs() const override;
    void onGui(Job &job, std::function<void()> fn) override;

    class Driver;

private:
    Driver *driverFor(const Job &job);

    std::unique_ptr<Driver> m_gui;
    std::unique_ptr<QThread> m_thread;
    Driver *m_worker = nullptr; // lives in m_thread, deleted there
};
