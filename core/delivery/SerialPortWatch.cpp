#include "delivery/SerialPortWatch.h"

#include "common/Logging.h"

#include <poll.h>

SerialPortWatch::SerialPortWatch(QSerialPort &port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPortWatch::errorOccurred);
}

void SerialPortWatch::opened(const QString &device)
{
    m_lost = false;
    m_told = false;
    m_device = device;
    m_reason.clear();
}

// A read that finds the end of the line comes as a read error (the errno
// beside it is stale), a write to a line hung up as a write error: only the
// hang-up on the port's descriptor tells them from a passing fault.
bool SerialPortWatch::hungUp() const
{
    const qintptr fd = m_port.handle();
    if (fd < 0)
        return false;
    pollfd p{int(fd), POLLIN | POLLOUT, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void SerialPortWatch::errorOccurred(QSerialPort::SerialPortError error)
{
    if (m_lost || !m_port.isOpen())
        return;
    const bool hangUp = (error == QSerialPort::ReadError || error == QSerialPort::WriteError) && hungUp();
    if (error != QSerialPort::ResourceError && !hangUp)
        return;
    m_lost = true;
    // The system's text beside a hang-up is an old one.
    m_reason = hangUp ? QStringLiteral("the line hung up") : m_port.errorString();
    // Not here: the port is in the middle of its own read or write.
    QMetaObject::invokeMethod(this, [this] {
        if (m_lost && !m_told) {
            qCDebug(lcSerial).noquote() << "Serial device lost:" << m_device << "(" + m_reason + "), the port is closed";
            closeLostPort();
        }
    }, Qt::QueuedConnection);
}

void SerialPortWatch::closeLostPort()
{
    if (!m_lost)
        return;
    if (m_port.isOpen())
        m_port.close();
    if (m_told)
        return;
    m_told = true;
    emit deviceLost(m_device, m_reason);
}
