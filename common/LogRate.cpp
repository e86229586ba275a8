/*
 * Counts events in windows of one second, each opened by an event, so no timer is needed and the
 * counters change only in admit().
 */
#include "common/LogRate.h"

#include <QElapsedTimer>

#include <algorithm>

#include <utility>

LogRate::LogRate(int perSecond, std::function<qint64()> clockMs)
    : m_perSecond(std::max(perSecond, 1))
    , m_clock(std::move(clockMs))
{
    if (!m_clock) {
        QElapsedTimer started;
        started.start();
        m_clock = [started] { return started.elapsed(); };
    }
}

LogRate::Admission LogRate::admit()
{
    const qint64 now = m_clock();
    Admission a;
    // A second begins with the first event after the last one ended.
    if (!m_started || now - m_windowStart >= 1000) {
        m_started = true;
        m_windowStart = now;
        m_logged = 0;
        // The limit is at least 1, so this event is logged and the count goes out with it.
        a.leftOutBefore = std::exchange(m_leftOut, 0);
    }
    if (m_logged < m_perSecond) {
        ++m_logged;
        a.log = true;
        return a;
    }
    ++m_leftOut;
    return a;
}
