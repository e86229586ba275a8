// Sending one datagram through the chosen network card: the send the
// slots and the jobs share, and the state of the card, which a job looks at
// before each datagram so that nothing is counted as sent that went nowhere.
#pragma once

#include <QByteArray>
#include <QNetworkInterface>
#include <QString>

class QHostAddress;

enum class CardState : unsigned char {
    Missing,   // no interface bears the name (none chosen, or it was unplugged)
    Down,      // not up, or no carrier (a cable pulled)
    NoAddress, // up, without an IPv4 address (asleep, no lease yet)
    Usable,
};

struct Card
{
    QNetworkInterface iface;
    CardState state = CardState::Missing;
};

Card lookUpCard(const QString &name);

// The network window offers every interface but loopback, told by its flag
// and not by the letters of its name ("wlo1", a laptop's built-in Wi-Fi,
// must be offered).
bool offeredAsCard(const QNetworkInterface &iface);

// The request every station answers with its report: { "who" : "" }.
QByteArray whoRequest();

enum class SendOutcome : unsigned char {
    Sent,     // handed to the socket
    NoCard,   // no such interface: nothing left the machine
    Refused,  // the socket would not take it (the card is not ready)
    TooLarge, // bigger than a datagram can be
};

// One datagram to `address` on `port` through the card. The socket binds the
// station port itself, in shared mode, next to the receiver that holds the
// same port; a multicast send joins the group on the card first.
SendOutcome sendThroughCard(const QNetworkInterface &card, const QByteArray &data, const QHostAddress &address,
                            quint16 port, bool joinGroup);
