#include "AppCore.h"
#include "Logging.h"
#include "NetworkSending.h"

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

Card lookUpCard(const QString &name)
{
    Card card;
    card.iface = QNetworkInterface::interfaceFromName(name);
    if (card.iface.index() == 0)
        return card;
    const QNetworkInterface::InterfaceFlags flags = card.iface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)) {
        card.state = CardState::Down;
        return card;
    }
    const QList<QNetworkAddressEntry> entries = card.iface.addressEntries();
    const bool hasIpv4 = std::any_of(entries.cbegin(), entries.cend(), [](const QNetworkAddressEntry &e) {
        return e.ip().protocol() == QAbstractSocket::IPv4Protocol;
    });
    card.state = hasIpv4 ? CardState::Usable : CardState::NoAddress;
    return card;
}

// The card is looked up first: without one nothing at all leaves the
// machine, not even the membership report a join would send, and a
// multicast send joins the group on the chosen card rather than on whatever
// the default interface is.
SendOutcome sendThroughCard(const QNetworkInterface &card, const QByteArray &data, const QHostAddress &address,
                            quint16 port, bool joinGroup)
{
    if (card.index() == 0)
        return SendOutcome::NoCard;
    QUdpSocket socket;
    socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    if (joinGroup)
        socket.joinMulticastGroup(address, card);
    QNetworkDatagram datagram(data, address, port);
    datagram.setInterfaceIndex(uint(card.index()));
    if (socket.writeDatagram(datagram) >= 0)
        return SendOutcome::Sent;
    return socket.error() == QAbstractSocket::DatagramTooLargeError ? SendOutcome::TooLarge : SendOutcome::Refused;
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
