#include "AppCore.h"
#include "Logging.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

void AppCore::getNetworkList()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const QString name = iface.name();
        qCCritical(lcNet).noquote() << name;
        qCCritical(lcNet) << QNetworkInterface::interfaceIndexFromName(name);
        // Loopback is left out by its flag, not by the letters of its name:
        // "wlo1", a laptop's built-in Wi-Fi, must be offered.
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            qCDebug(lcNet).noquote() << "Skipping loopback interface" << name;
            continue;
        }
        if (name == currentNetworkCard)
            emit addNetworkListGroupsOn(name);
        else
            emit addNetworkListGroups(name);
    }
}

QString AppCore::networkCardAddresses(QString name) const
{
    QStringList addresses;
    const QList<QNetworkAddressEntry> entries = QNetworkInterface::interfaceFromName(name).addressEntries();
    for (const QNetworkAddressEntry &entry : entries)
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            addresses.append(entry.ip().toString());
    return addresses.join(QLatin1String(", "));
}

void AppCore::saveCurrentNetworkCard(QString newNetworkCard)
{
    currentNetworkCard = newNetworkCard;
}

namespace {

// One datagram to `address` on the station port, through the chosen card.
// Every send binds the station port itself, in shared mode, next to the
// receiver that holds the same port. The card is looked up first: without
// one nothing at all leaves the machine, not even the membership report a
// join would send, and a multicast send joins the group on the chosen card
// rather than on whatever the default interface is.
bool sendThroughCard(const QString &card, const QByteArray &data, const QHostAddress &address, quint16 port,
                     bool joinGroup)
{
    const QNetworkInterface iface = QNetworkInterface::interfaceFromName(card);
    if (iface.index() == 0)
        return false;
    QUdpSocket socket;
    socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    if (joinGroup)
        socket.joinMulticastGroup(address, iface);
    QNetworkDatagram datagram(data, address, port);
    datagram.setInterfaceIndex(uint(iface.index()));
    socket.writeDatagram(datagram);
    return true;
}

} // namespace

bool AppCore::sendDataByUdp(QByteArray data, QString Ip)
{
    if (!sendThroughCard(currentNetworkCard, data, QHostAddress(Ip), udpPort, false)) {
        emit needSelectNetworkCard();
        return false;
    }
    return true;
}

bool AppCore::sendDataByUdpMulticast(QByteArray data, QString Ip)
{
    if (!sendThroughCard(currentNetworkCard, data, QHostAddress(Ip), udpPort, true)) {
        emit needSelectNetworkCard();
        return false;
    }
    return true;
}
