// The one send of a datagram through a card, and the card's state.
#include "delivery/NetworkSending.h"

#include "common/JsonText.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>

bool offeredAsCard(const QNetworkInterface &iface)
{
    return !iface.flags().testFlag(QNetworkInterface::IsLoopBack);
}

QByteArray whoRequest()
{
    JsonWriter w;
    w.beginObject();
    w.key("who");
    w.value(QString());
    w.endObject();
    return w.take();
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
