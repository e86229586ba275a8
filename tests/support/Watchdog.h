// Keeps a test from hanging on a call that must not block (reading a named
// pipe, a device): while it exists a helper thread waits; if the call has
// not returned after `ms`, the thread runs `unblock` (opening the pipe's
// other end, say) and marks the watchdog fired, and if the call is still
// stuck `ms` after that, it ends the process with a message, so a faulty
// build fails instead of hanging. The test checks fired() afterwards.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

class Watchdog
{
public:
    explicit Watchdog(std::string what, int ms = 5000, std::function<void()> unblock = {})
        : m_what(std::move(what))
    {
        m_thread = std::thread([this, ms, unblock = std::move(unblock)] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; }))
                return;
            m_fired = true;
            lock.unlock();
            if (unblock)
                unblock();
            lock.lock();
            if (m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; }))
                return;
            std::fprintf(stderr, "FAIL: %s blocked for %d ms and could not be unblocked\n", m_what.c_str(), 2 * ms);
            std::fflush(stderr);
            std::_Exit(3);
        });
    }
    ~Watchdog() { stop(); }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // The call returned: true when it did so in time.
    bool stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_fired;
    }
    bool fired() const { return m_fired; }

    // An unblock for a named pipe: its writing end, opened without blocking
    // (it fails at once when nobody reads), a byte, and closed, so that a
    // reader blocked in open() or read() returns.
    static std::function<void()> feedPipe(const std::string &path)
    {
        return [path] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                (void)!::write(fd, "x", 1);
                ::close(fd);
            }
        };
    }

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    bool m_fired = false; // written by the thread before it unblocks, read after join
    std::thread m_thread;
};
