// The emulator's end of a serial line: a port opened by its path (a real
// port or one end of a socat pair) or a pseudo-terminal it makes itself,
// whose other end the configurator opens. Bytes go to the emulator as they
// come; its answers go back on the line.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

class EmulatorLog;
class StationEmulator;

class SerialStationLink : public QObject
{
    Q_OBJECT

public:
    SerialStationLink(StationEmulator &emulator, EmulatorLog &log, QObject *parent = nullptr);
    ~SerialStationLink() override;

    // 8 data bits, no parity, 1 stop bit, no flow control.
    bool openDevice(const QString &path, int baudRate, QString *error);
    // A new pseudo-terminal; the configurator opens devicePath().
    bool openPseudoTerminal(QString *error);

    QString devicePath() const { return m_path; }

    // A frame left half-written for this long is dropped.
    static constexpr int defaultIdleMs = 2000;
    void setIdleMs(int ms) { m_idle.setInterval(ms); }

signals:
    // After each piece of input has been handled and answered.
    void bytesHandled();

private:
    void handle(const QByteArray &bytes);
    void readPort();
    void readMaster();
    void write(const QByteArray &bytes);

    StationEmulator &m_emulator;
    EmulatorLog &m_log;
    QSerialPort m_port;
    int m_master = -1;
    int m_slaveHold = -1; // keeps the line up while the configurator has it closed
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_idle;
    QString m_path;
};
