// The RS232 slots of AppCore: the port, the port list, the configuration
// send. What they compute is in SerialFraming.h; the send is a job
// (SerialLinkJob.h).
#include "common/Logging.h"
#include "common/Protocol.h"
#include "core/AppCore.h"
#include "delivery/SerialFraming.h"
#include "delivery/SerialLinkJob.h"

void AppCore::receiveFromQmlOpenPort(QString dev, int speed)
{
    if (serialPort.isOpen())
        return;
    QString reason;
    if (!openSerialLine(serialPort, dev, speed, &reason)) {
        if (!reason.isEmpty())
            m_serial->announceOpenFailed(dev, reason);
        return;
    }
    openedPortName = dev;
    serialSpeed = speed;
    m_serialLine->opened(dev);
    emit sendToQmlPortOpenedPort(serialPortDescription(dev, speed));
}

void AppCore::receiveFromQmlClosePort()
{
    if (!serialPort.isOpen())
        return;
    // The running send keeps its line: closing it would cut a frame short.
    if (m_jobs->operation() == QLatin1String("rs232")) {
        qCDebug(lcSerial).noquote() << "Close port refused: a configuration send is using it";
        return;
    }
    serialPort.close();
    emit sendToQmlPortOpenedPort(QString());
}

void AppCore::receiveInformationAboutPort()
{
    listOfSerialPorts.clear();
    if (serialPort.isOpen())
        emit sendToQmlPortOpenedPort(serialPortDescription(openedPortName, serialSpeed));
}

void AppCore::updateListOfUsbUarts()
{
    const QStringList present = m_serial->portNames();
    for (const QString &name : present) {
        portName = name;
        if (!listOfSerialPorts.contains(name)) {
            listOfSerialPorts.append(name);
            emit sendToQmlPortSerial(name);
        }
    }
    if (present.isEmpty()) {
        listOfSerialPorts.clear();
        emit sendToQmlPortSerialDeleteAll();
        return;
    }
    // Positions are taken after the removals before them, as the window's list shifts.
    const QStringList announced = listOfSerialPorts;
    for (const QString &name : announced) {
        if (present.contains(name))
            continue;
        emit sendToQmlPortSerialDeleteIndex(listOfSerialPorts.indexOf(name));
        listOfSerialPorts.removeOne(name);
    }
}

void AppCore::sendConfigJsonToStation(QString stationID)
{
    m_jobs->add(std::make_unique<SerialConfigJob>(static_cast<SerialChannel &>(*this), stationID));
}

void AppCore::answerReceived(const QByteArray &answer)
{
    m_serial->announceAnswer(answer);
}

void AppCore::confirmed(const QString &stationID)
{
    m_acknowledgements->addSerialOkReport(stationID);
    emit createWindowStatus(stationID, QStringLiteral("Ok"));
}

