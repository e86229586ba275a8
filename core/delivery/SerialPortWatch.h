// Watches the serial port for its device going away: an adapter unplugged,
// the far end of a pseudo-terminal closed. The system then reports a
// hang-up, and the port's notifier would fire for ever (one core at 100 %)
// while the window still said the port was open. On a hang-up or a
// resource error the port is closed, once control is back in the event
// loop or by the send that uses it, and deviceLost() says so.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

class SerialPortWatch final : public QObject
{
    Q_OBJECT
    // The device that went away since the port was last opened; empty otherwise.
    Q_PROPERTY(QString lostDevice READ lostDevice NOTIFY deviceLost)

public:
    explicit SerialPortWatch(QSerialPort &port, QObject *parent = nullptr);

    // The device went away since the port was opened (known at once, in the
    // port's error signal; the port may still be open until closeLostPort()).
    bool isLost() const { return m_lost; }
    QString lostDevice() const { return m_lost ? m_device : QString(); }
    QString lostReason() const { return m_lost ? m_reason : QString(); }
    // The port was opened (again) on this device: it is watched anew.
    void opened(const QString &device);
    // Closes the port of a device that went away, and says so once.
    void closeLostPort();

signals:
    // device: the port's name as it was opened; reason: the system's text.
    void deviceLost(QString device, QString reason);

private:
    void errorOccurred(QSerialPort::SerialPortError error);
    bool hungUp() const;

    QSerialPort &m_port;
    bool m_lost = false;
    bool m_told = false;
    QString m_device;
    QString m_reason;
};
