#include "delivery/SerialPorts.h"

#include <QSerialPortInfo>

QStringList presentSerialPortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    // Devices the system does not enumerate (a pseudo-terminal of the station
    // emulator, an adapter behind an unusual driver), named by the user.
    const QStringList extra = qEnvironmentVariable("CONFIGURATOR_EXTRA_SERIAL_PORTS")
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : extra)
        if (!names.contains(path))
            names.append(path);
    return names;
}

SerialPorts::SerialPorts(QObject *parent)
    : QObject(parent)
    , m_portNames(presentSerialPortNames)
{
}

void SerialPorts::announceOpenFailed(const QString &dev, const QString &reason)
{
    emit serialPortOpenFailed(dev, reason);
}

void SerialPorts::announceAnswer(const QByteArray &answer)
{
    emit serialAnswerReceived(answer);
}
