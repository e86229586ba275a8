#include "AppCore.h"
#include "JsonRead.h"
#include "Logging.h"
#include "SerialLink.h"
#include "StationConfig.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

using namespace SerialLine;

namespace {
const QString kOperation = QStringLiteral("rs232");
} // namespace

QString serialPortDescription(const QString &dev, int speed)
{
    return dev + QLatin1Char(' ') + QString::number(speed) + QLatin1String("-8-N-1");
}

QByteArray padSerialFrame(QByteArray frame)
{
    if (frame.size() < frameLength)
        frame.append(QByteArray(frameLength - frame.size(), '\0'));
    return frame;
}

bool writeSerialFrames(QIODevice &device, Waits &waits, const QVector<QByteArray> &frames,
                       const std::function<bool(int)> &afterFrame)
{
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray frame = padSerialFrame(frames[i]);
        // The zero bytes are counted, not printed.
        const int padding = frame.size() - frames[i].size();
        qCDebug(lcSerial).noquote() << frames[i] << QStringLiteral("[+%1 zero bytes]").arg(padding);
        const qint64 written = device.write(frame);
        waits.waitForBytesWritten(&device, writtenWaitMs);
        if (written < 0)
            qCDebug(lcSerial).noquote() << "343 sendConfigJsonToStation";
        else if (written < frame.size())
            qCDebug(lcSerial).noquote() << "345 sendConfigJsonToStation";
        else if (!waits.waitForBytesWritten(&device, writtenWaitMs))
            qCDebug(lcSerial).noquote() << "347 sendConfigJsonToStation";
        if (afterFrame && !afterFrame(i + 1))
            return false;
    }
    return true;
}

// A device that never stops sending is cut off, so it can neither hold the
// configurator nor fill its memory.
QByteArray readSerialAnswer(QIODevice &device, Waits &waits)
{
    QByteArray answer = device.readAll();
    while (answer.size() <= maxAnswerBytes && waits.waitForReadyRead(&device, answerWaitMs))
        answer += device.readAll();
    if (answer.size() > maxAnswerBytes)
        qCDebug(lcSerial).noquote() << "Answer longer than" << maxAnswerBytes
                                    << "bytes, reading stopped in sendConfigJsonToStation";
    return answer;
}

bool serialAnswerConfirms(const QByteArray &answer, int minId)
{
    QJsonParseError error;
    const QJsonDocument doc = parseJson(answer, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    const QJsonObject object = doc.object();
    const int writeConfigId = object.value(QLatin1String("writeConfigId")).toVariant().toInt();
    const QString status = object.value(QLatin1String("status")).toVariant().toString();
    return writeConfigId >= minId && status == QLatin1String("ok");
}

void AppCore::receiveFromQmlOpenPort(QString dev, int speed)
{
    if (serialPort.isOpen())
        return;
    serialPort.setPortName(dev);
    if (!serialPort.setBaudRate(speed, QSerialPort::AllDirections) || !serialPort.setDataBits(QSerialPort::Data8)
        || !serialPort.setParity(QSerialPort::NoParity) || !serialPort.setStopBits(QSerialPort::OneStop)
        || !serialPort.setFlowControl(QSerialPort::NoFlowControl))
        return;
    if (!serialPort.open(QIODevice::ReadWrite)) {
        qCDebug(lcSerial).noquote() << "Open error";
        emit serialPortOpenFailed(dev, serialPort.errorString());
        return;
    }
    openedPortName = dev;
    serialSpeed = speed;
    emit sendToQmlPortOpenedPort(serialPortDescription(dev, speed));
}

void AppCore::receiveFromQmlClosePort()
{
    if (!serialPort.isOpen())
        return;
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
    const QStringList present = serialPortNames ? serialPortNames() : QStringList();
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
    const BusyScope scope(*this, kOperation, lcSerial);
    if (scope.refused())
        return;
    const auto config = buildStationConfig(stationID, listOfStations, listOfGroups);
    if (!config)
        return;
    if (!startVerificationStations())
        return;
    const QByteArray document = serializeStationConfig(*config);
    qCDebug(lcSerial).noquote() << document;
    if (!serialPort.isOpen())
        return;

    const QVector<QByteArray> frames = makeConfigFrames(document, stationID, pieceSize);
    const int total = frames.size();
    // An unplugged adapter shows as a resource error; the send ends there and
    // the port is let go, so that it can be opened again once it is back.
    auto deviceLost = [this] {
        if (serialPort.error() != QSerialPort::ResourceError)
            return false;
        qCDebug(lcSerial).noquote() << "Serial device lost in sendConfigJsonToStation:" << serialPort.errorString();
        serialPort.close();
        emit sendToQmlPortOpenedPort(QString());
        emit operationFinished(kOperation, false);
        return true;
    };

    serialPort.clearError(); // an old timeout or error must not be taken for this send's
    emit operationStarted(kOperation, total);
    const bool allWritten = writeSerialFrames(serialPort, waits(), frames, [&](int done) {
        if (deviceLost())
            return false;
        emit operationProgress(kOperation, done, total, (total - done) * 2 * writtenWaitMs + answerWaitMs);
        return true;
    });
    if (!allWritten)
        return;

    const QByteArray answer = readSerialAnswer(serialPort, waits());
    qCDebug(lcSerial) << answer.left(1024); // quoted: a device may send anything
    if (deviceLost())
        return;
    const bool confirmed = serialAnswerConfirms(answer, minCidId);
    if (confirmed)
        emit createWindowStatus(stationID, QStringLiteral("Ok"));
    emit operationFinished(kOperation, confirmed);
}
