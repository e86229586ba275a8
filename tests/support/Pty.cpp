/*
 * Gives a test the master end of a raw pseudo-terminal and moves bytes through it with
 * poll-bounded waits. The constructor stores the descriptor and the slave's path only once the
 * pair is unlocked, so after a failed setup m_master stays -1. Reading then returns nothing and
 * writing returns false, as they do after closeMaster.
 */
#include "Pty.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

Pty::Pty()
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0)
        return;
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        ::close(fd);
        return;
    }
    termios t;
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_master = fd;
    m_slavePath = QString::fromLocal8Bit(::ptsname(fd));
}

Pty::~Pty()
{
    closeMaster();
}

void Pty::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // The destructor calls this again, so the reset keeps the descriptor from being closed twice.
    m_master = -1;
}

QByteArray Pty::readAvailable(int atLeast, int ms)
{
    QByteArray out;
    if (m_master < 0)
        return out;
    QElapsedTimer timer;
    timer.start();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, int(n));
            continue;
        }
        // Tested only once a read yields nothing, so everything pending is taken, even beyond
        // atLeast.
        if (out.size() >= atLeast)
            break;
        const qint64 left = ms - timer.elapsed();
        if (left <= 0)
            break;
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, int(left));
    }
    return out;
}

bool Pty::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EAGAIN) {
                pollfd p{m_master, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        done += n;
    }
    return true;
}
