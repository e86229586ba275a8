#include "common/Logging.h"
#include "core/AppCore.h"
#include "delivery/NetworkSending.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>

void AppCore::getNetworkList()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const QString name = iface.name();
        qCCritical(lcNet).noquote() << name;
        qCCritical(lcNet) << QNetworkInterface::interfaceIndexFromName(name);
        if (!offeredAsCard(iface)) {
            qCDebug(lcNet).noquote() << "Skipping loopback interface" << name;
            continue;
        }
        if (name == currentNetworkCard)
            emit addNetworkListGroupsOn(name);
        else
            emit addNetworkListGroups(name);
    }
}

void AppCore::saveCurrentNetworkCard(QString newNetworkCard)
{
    currentNetworkCard = newNetworkCard;
}

// The slots keep their word: true once the datagram was handed over,
// whatever the socket made of it.
bool AppCore::sendDataByUdp(QByteArray data, QString Ip)
{
    if (sendThroughCard(QNetworkInterface::interfaceFromName(currentNetworkCard), data, QHostAddress(Ip), udpPort, false)
        == SendOutcome::NoCard) {
        emit needSelectNetworkCard();
        return false;
    }
    return true;
}

bool AppCore::sendDataByUdpMulticast(QByteArray data, QString Ip)
{
    if (sendThroughCard(QNetworkInterface::interfaceFromName(currentNetworkCard), data, QHostAddress(Ip), udpPort, true)
        == SendOutcome::NoCard) {
        emit needSelectNetworkCard();
        return false;
    }
    return true;
}
