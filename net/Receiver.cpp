#include "net/Receiver.h"

#include "common/Logging.h"
#include "common/OutsideText.h"
#include "net/StatusDatagram.h"

#include <QAbstractEventDispatcher>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>
#include <climits>

namespace {

// Datagrams handled per notification. Under a flood the rest wait for the
// next pass of the event loop (the socket notifies again while any are
// left), so the window keeps painting; order is kept.
constexpr int maxDatagramsPerCall = 64;

QString groupText()
{
    return QLatin1String(Protocol::multicastGroup);
}

} // namespace

Receiver::Receiver(QObject *parent)
    : QObject(parent)
    , groupAddress(groupText())
    , m_status(listeningText())
{
    listenWhenTheLoopRuns();
}

QString Receiver::listeningText()
{
    return tr("Listening for multicasted messages");
}

// Socket notifications need the thread's event dispatcher, which the
// application object creates; until it exists the opening is posted, and
// posted calls run when the loop first runs.
void Receiver::listenWhenTheLoopRuns()
{
    if (udpSocket)
        return;
    if (QAbstractEventDispatcher::instance(thread())) {
        openSocket();
        return;
    }
    if (m_openPosted)
        return;
    m_openPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_openPosted = false;
            listenWhenTheLoopRuns();
        },
        Qt::QueuedConnection);
}

void Receiver::openSocket()
{
    udpSocket = new QUdpSocket(this);
    const bool bound = udpSocket->bind(QHostAddress::AnyIPv4, listenPort,
                                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    if (!m_onCard && bound)
        qCDebug(lcNet).nospace() << "Bind succesfull to port " << listenPort;
    if (!bound)
        qCDebug(lcNet).nospace() << "Bind failed to port " << listenPort;

    if (bound) {
        bool joined;
        if (!m_onCard) {
            joined = udpSocket->joinMulticastGroup(groupAddress);
        } else {
            // An invalid interface selects the system's default one.
            const QNetworkInterface card = QNetworkInterface::interfaceFromName(m_card);
            if (!card.isValid())
                qCDebug(lcNet).nospace() << "No network card named " << m_card
                                         << ", listening on the default interface";
            udpSocket->setMulticastInterface(card);
            joined = udpSocket->joinMulticastGroup(groupAddress, card);
        }
        if (!joined && m_onCard)
            qCCritical(lcNet).nospace() << "Join of " << qPrintable(groupAddress.toString()) << " failed on card "
                                        << m_card << ": " << qPrintable(udpSocket->errorString());
        else if (!joined)
            qCCritical(lcNet).nospace() << "Join of " << qPrintable(groupAddress.toString())
                                        << " failed on the default interface: " << qPrintable(udpSocket->errorString());
    }
    connect(udpSocket, &QUdpSocket::readyRead, this, &Receiver::processPendingDatagrams);
}

void Receiver::closeSocket()
{
    if (!udpSocket)
        return;
    disconnect(udpSocket, nullptr, this, nullptr);
    udpSocket->close();
    // Later: the socket may be up the stack, emitting the readyRead that led here.
    udpSocket->deleteLater();
    udpSocket = nullptr;
}

void Receiver::setCard(QString card)
{
    closeSocket();
    groupAddress = QHostAddress(groupText());
    m_status = listeningText();
    m_card = card;
    m_onCard = true;
    listenWhenTheLoopRuns();
}

void Receiver::processPendingDatagrams()
{
    // The socket is looked at again each time: a handler of our signals may
    // have replaced it.
    for (int handled = 0; handled < maxDatagramsPerCall && udpSocket && udpSocket->hasPendingDatagrams();
         ++handled) {
        const qint64 size = udpSocket->pendingDatagramSize();
        if (size < 0)
            break;
        m_buffer.resize(int(size));
        const qint64 got = udpSocket->readDatagram(m_buffer.data(), size);
        if (got < 0)
            break;
        handleDatagram(QByteArray::fromRawData(m_buffer.constData(), int(got)));
    }
}

void Receiver::handleDatagram(const QByteArray &datagram)
{
    const StatusDatagram d = decodeStatusDatagram(datagram);
    m_status = tr("Received datagram: \"%1\"").arg(QString::fromLatin1(d.text));
    // Any host on the station network can send these: the lines are cut
    // short and escaped, and written for so many datagrams a second.
    const LogRate::Admission logged = lcNet().isDebugEnabled() ? m_logRate.admit() : LogRate::Admission();
    if (logged.leftOutBefore > 0)
        qCDebug(lcNet).noquote()
            << tr("%n datagrams not logged", nullptr, int(std::min<qint64>(logged.leftOutBefore, INT_MAX)));
    if (logged.log)
        qCDebug(lcNet).noquote() << OutsideText::forLog(d.text);
    if (d.isObject) {
        if (logged.log) {
            qCDebug(lcNet) << "ID:" << d.id;
            qCDebug(lcNet).noquote() << "Version:" << OutsideText::forLog(d.version);
            qCDebug(lcNet).noquote() << "fwName:" << OutsideText::forLog(d.fwName);
            qCDebug(lcNet).noquote() << "IP:" << OutsideText::forLog(d.ip);
            qCDebug(lcNet).noquote() << "MAC:" << OutsideText::forLog(d.mac);
        }
        if (d.reportsDevice(minDeviceId))
            emit statusChangedJson(QString::number(d.id), d.version, d.fwName, d.mac, d.ip);
        if (d.acknowledgesConfiguration(minDeviceId))
            emit statusConfigurationLoad(QString::number(d.writeConfigId));
        if (d.acknowledgesFirmware(minDeviceId))
            emit statusFirmwareLoad(QString::number(d.writeFirmwareId));
    }
    emit statusChanged();
}
