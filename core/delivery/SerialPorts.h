// The serial side of the RS232 window beyond the facade's specified slots
// (appCore.serial): the names of the ports present, which tests replace
// since pseudo-terminals are not enumerated, a port that would not open,
// and the answer a station sent after a send.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The ports QSerialPortInfo enumerates, followed by the device paths listed,
// separated by ':', in CONFIGURATOR_EXTRA_SERIAL_PORTS.
QStringList presentSerialPortNames();

class SerialPorts : public QObject
{
    Q_OBJECT

public:
    explicit SerialPorts(QObject *parent = nullptr);

    // The names of the ports present: presentSerialPortNames() unless replaced.
    QStringList portNames() const { return m_portNames ? m_portNames() : QStringList(); }
    void setPortNames(std::function<QStringList()> names) { m_portNames = std::move(names); }

    void announceOpenFailed(const QString &dev, const QString &reason);
    void announceAnswer(const QByteArray &answer);

signals:
    // The port could not be opened; reason is the system's text.
    void serialPortOpenFailed(QString dev, QString reason);
    // What the station sent back after the last frame of an RS232 send
    // (empty when nothing came), before it is judged.
    void serialAnswerReceived(QByteArray answer);

private:
    std::function<QStringList()> m_portNames;
};
