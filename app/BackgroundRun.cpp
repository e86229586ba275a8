/*
 * Runs a function on a new thread and shares a block of atomics with it, held by shared_ptr from
 * both sides so that it outlives whichever ends first. The work writes its counts there and reads
 * the stop flag; a timer on the owner's side copies the counts and emits the signals. A non-null
 * m_state marks a run as under way.
 */
#include "app/BackgroundRun.h"

#include <QThread>

BackgroundRun::BackgroundRun(QObject *parent)
    : QObject(parent)
{
    m_poll.setInterval(100);
    connect(&m_poll, &QTimer::timeout, this, &BackgroundRun::poll);
}

BackgroundRun::~BackgroundRun()
{
    if (m_state)
        m_state->stop = true;
}

bool BackgroundRun::start(std::function<void(const Progress &progress)> work)
{
    if (m_state)
        return false;
    auto state = std::make_shared<State>();
    m_state = state;
    m_stopAsked = false;
    m_done = m_total = 0;
    emit progressChanged();
    QThread *thread = QThread::create([state, work = std::move(work)] {
        work([&state = *state](int done, int total) {
            state.done = done;
            state.total = total;
            return !state.stop;
        });
        state->finished = true;
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
    m_poll.start();
    return true;
}

void BackgroundRun::stop()
{
    if (!m_state)
        return;
    m_state->stop = true;
    m_stopAsked = true;
}

void BackgroundRun::poll()
{
    if (!m_state) {
        m_poll.stop();
        return;
    }
    if (m_done != m_state->done || m_total != m_state->total) {
        m_done = m_state->done;
        m_total = m_state->total;
        emit progressChanged();
    }
    if (!m_state->finished)
        return;
    // The state and the timer are cleared before the signal, so that a slot on finished() can call
    // start() again at once.
    m_state.reset();
    m_poll.stop();
    emit finished();
}
