// Work a window's object runs on a thread of its own at low priority (the
// report's export, the site diagram's whole-site layout): its progress,
// polled ten times a second so that no signal crosses the threads, Stop, and
// a stop when the owner goes (the work then ends at its next progress report
// and its result is dropped with it).
#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class BackgroundRun : public QObject
{
    Q_OBJECT

public:
    // What the work calls as it goes: false once a stop was asked.
    using Progress = std::function<bool(int done, int total)>;

    explicit BackgroundRun(QObject *parent = nullptr);
    ~BackgroundRun() override;

    bool busy() const { return bool(m_state); }
    int done() const { return m_done; }
    int total() const { return m_total; }
    // A stop was asked of the run in hand, or of the last one.
    bool stopAsked() const { return m_stopAsked; }

    // Runs work on a thread of its own, with the progress at 0 of 0; the
    // work keeps what it makes in objects it shares with the caller.
    // finished() follows on this thread once it has returned. False when a
    // run is under way.
    bool start(std::function<void(const Progress &progress)> work);
    void stop();

signals:
    void progressChanged();
    // The work returned; busy() is false again.
    void finished();

private:
    struct State
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> finished{false};
        std::atomic<int> done{0};
        std::atomic<int> total{0};
    };
    void poll();

    std::shared_ptr<State> m_state;
    QTimer m_poll;
    int m_done = 0;
    int m_total = 0;
    bool m_stopAsked = false;
};
