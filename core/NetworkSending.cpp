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

// Every send binds the station port itself, in shared mode, next to the
// receiver that holds the same port.
void bindStationPort(QUdpSocket &socket, quint16 port)
{
    socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

} // namespace

bool AppCore::sendDataByUdp(QByteArray data, QString Ip)
{
    QUdpSocket socket;
    bindStationPort(socket, udpPort);
    QNetworkDatagram datagram(data, QHostAddress(Ip), udpPort);
    const int index = QNetworkInterface::interfaceFromName(currentNetworkCard).index();
    if (index == 0) {
        emit needSelectNetworkCard();
        return false;
    }
    datagram.setInterfaceIndex(uint(index));
    socket.writeDatagram(datagram);
    return true;
}

bool AppCore::sendDataByUdpMulticast(QByteArray data, QString Ip)
{
    const QHostAddress group(Ip);
    QUdpSocket socket;
    bindStationPort(socket, udpPort);
    socket.joinMulticastGroup(group);
    QNetworkDatagram datagram(data, group, udpPort);
    const int index = QNetworkInterface::interfaceFromName(currentNetworkCard).index();
    if (index == 0) {
        emit needSelectNetworkCard();
        return false;
    }
    datagram.setInterfaceIndex(uint(index));
    socket.writeDatagram(datagram);
    return true;
}
