// A bound on the lines one kind of event writes to the log: at most `perSecond`
// events in a second are logged, the rest counted, and the count is said
// before the first event logged afterwards. For events any host can cause
// (datagrams), so that their lines cannot fill the user's disk.
#pragma once

#include <QtGlobal>

#include <functional>

class LogRate
{
public:
    // `clockMs` gives milliseconds on a clock that never goes back; by
    // default the system's monotonic clock.
    explicit LogRate(int perSecond, std::function<qint64()> clockMs = {});

    struct Admission
    {
        bool log = false;        // write this event's lines
        qint64 leftOutBefore = 0; // events left out since the last one logged: say so first
    };
    // One event: whether its lines are written, and how many events before it
    // were left out (said once, with the first event logged after them).
    Admission admit();
    // Events left out and not yet said.
    qint64 leftOut() const { return m_leftOut; }

private:
    int m_perSecond;
    std::function<qint64()> m_clock;
    bool m_started = false;
    qint64 m_windowStart = 0;
    int m_logged = 0;
    qint64 m_leftOut = 0;
};
