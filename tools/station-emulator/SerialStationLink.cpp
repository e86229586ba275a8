/*
 * Joins a serial port or a pseudo-terminal to the emulator. Input from either goes through
 * handle(), which passes the bytes on, logs the outcome, writes the answers back and keeps a
 * single-shot timer running while a frame is incomplete. m_master tells the two apart: it stays -1
 * unless a pseudo-terminal was made, and write() chooses its path by it.
 */
#include "SerialStationLink.h"

#include "EmulatorLog.h"
#include "StationEmulator.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

SerialStationLink::SerialStationLink(StationEmulator &emulator, EmulatorLog &log, QObject *parent)
    : QObject(parent)
    , m_emulator(emulator)
    , m_log(log)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(defaultIdleMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        m_log.outcome(QStringLiteral("serial"), QString(), m_emulator.serialIdle());
    });
    connect(&m_port, &QSerialPort::readyRead, this, &SerialStationLink::readPort);
}

SerialStationLink::~SerialStationLink()
{
    // The notifier goes first, because it must not go on watching a descriptor that has been
    // closed.
    m_notifier.reset();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveHold >= 0)
        ::close(m_slaveHold);
}

bool SerialStationLink::openDevice(const QString &path, int baudRate, QString *error)
{
    m_port.setPortName(path);
    if (!m_port.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, m_port.errorString());
        return false;
    }
    if (!m_port.setBaudRate(baudRate) || !m_port.setDataBits(QSerialPort::Data8)
        || !m_port.setParity(QSerialPort::NoParity) || !m_port.setStopBits(QSerialPort::OneStop)
        || !m_port.setFlowControl(QSerialPort::NoFlowControl)) {
        *error = QStringLiteral("cannot set %1 to %2-8-N-1: %3").arg(path).arg(baudRate).arg(m_port.errorString());
        m_port.close();
        return false;
    }
    m_path = path;
    return true;
}

bool SerialStationLink::openPseudoTerminal(QString *error)
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        *error = QStringLiteral("cannot make a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        // The message above is built before close(), which could overwrite errno.
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Raw mode turns off echo, line buffering and newline translation. With them on, frames could
    // be held back or altered, and answers could be echoed to the emulator as new input.
    termios t;
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_master = fd;
    m_path = QString::fromLocal8Bit(::ptsname(fd));
    // Without an open slave the master reads as hung up between the
    // configurator's sessions.
    m_slaveHold = ::open(::ptsname(fd), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveHold >= 0 && ::tcgetattr(m_slaveHold, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(m_slaveHold, TCSANOW, &t);
    }
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SerialStationLink::readMaster);
    return true;
}

void SerialStationLink::readPort()
{
    handle(m_port.readAll());
}

void SerialStationLink::readMaster()
{
    QByteArray bytes;
    char buf[4096];
    // Reads until nothing is left, so one notification yields one block for handle(). The
    // descriptor is non-blocking, so an empty line ends the loop with an error instead of stalling
    // the event loop.
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            bytes.append(buf, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (!bytes.isEmpty())
        handle(bytes);
}

void SerialStationLink::handle(const QByteArray &bytes)
{
    const EmulatorOutcome outcome = m_emulator.handleSerialBytes(bytes);
    m_log.outcome(QStringLiteral("serial"), QString(), outcome);
    for (const QByteArray &answer : outcome.answers)
        write(answer);
    // start() restarts a running timer, so the idle time counts from the latest bytes and not from
    // the start of the frame.
    if (m_emulator.serialHasPartialFrame())
        m_idle.start();
    else
        m_idle.stop();
    emit bytesHandled();
}

void SerialStationLink::write(const QByteArray &bytes)
{
    if (m_master < 0) {
        if (m_port.write(bytes) != bytes.size())
            EmulatorLog::error(QStringLiteral("writing the answer to %1 failed: %2").arg(m_path, m_port.errorString()));
        return;
    }
    qint64 done = 0;
    int waits = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The count covers the whole answer, not one write: at most 20 polls of 100 ms, about
            // 2 seconds, during which the event loop stands still. After that the rest of the
            // answer is given up and an error logged.
            if (errno == EAGAIN && ++waits <= 20) {
                pollfd p{m_master, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            EmulatorLog::error(QStringLiteral("writing the answer to %1 failed: %2")
                                   .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
            return;
        }
        done += n;
    }
}
