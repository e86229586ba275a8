/*
 * Joins the station group on one interface, passes the datagrams that arrive there to the emulator
 * and multicasts its answers back to the group. Two sockets share the work: one listens on the
 * shared port, the other sends from a port the system picks, and that port is how readPending()
 * knows its own answers when they come back. Nothing arrives until open() has succeeded; from then
 * on the listening socket's readyRead drives everything from the event loop.
 */
#include "UdpStationLink.h"

#include "EmulatorLog.h"
#include "StationEmulator.h"

#include <QNetworkDatagram>

#include <netinet/in.h>
#include <sys/socket.h>

#ifndef IP_MULTICAST_ALL
#define IP_MULTICAST_ALL 49
#endif

UdpStationLink::UdpStationLink(StationEmulator &emulator, EmulatorLog &log, QObject *parent)
    : QObject(parent)
    , m_emulator(emulator)
    , m_log(log)
{
    connect(&m_listen, &QUdpSocket::readyRead, this, &UdpStationLink::readPending);
}

bool UdpStationLink::open(const QString &interfaceName, QString *error, quint16 port)
{
    m_port = port;
    m_interface = QNetworkInterface::interfaceFromName(interfaceName);
    if (!m_interface.isValid()) {
        *error = QStringLiteral("no network interface named \"%1\"").arg(interfaceName);
        return false;
    }
    if (!(m_interface.flags() & QNetworkInterface::IsUp)) {
        *error = QStringLiteral("the interface %1 is down").arg(interfaceName);
        return false;
    }
    if (!(m_interface.flags() & QNetworkInterface::CanMulticast)) {
        *error = QStringLiteral("the interface %1 has multicast off (ip link set %1 multicast on)").arg(interfaceName);
        return false;
    }
    // The configurator and other emulators hold the same port.
    if (!m_listen.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        *error = QStringLiteral("cannot bind UDP port %1: %2").arg(port).arg(m_listen.errorString());
        return false;
    }
    // Only the datagrams of groups this socket joined on its interface, not
    // those another socket of the machine joined elsewhere.
    const int off = 0;
    ::setsockopt(int(m_listen.socketDescriptor()), IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
    if (!m_listen.joinMulticastGroup(m_group, m_interface)) {
        *error = QStringLiteral("cannot join %1 on %2: %3")
                     .arg(m_group.toString(), interfaceName, m_listen.errorString());
        // Closing undoes the bind, so isOpen() is false again after a failed open().
        m_listen.close();
        return false;
    }

    // The first IPv4 address of the interface becomes the sender address. Without one the wildcard
    // stays, and isOwn() has to look through all addresses of the machine instead.
    QHostAddress local = QHostAddress::AnyIPv4;
    for (const QNetworkAddressEntry &e : m_interface.addressEntries())
        if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) {
            local = e.ip();
            break;
        }
    // Answers leave from a port of their own, so that the copies the
    // interface hands back are recognised as ours.
    if (!m_send.bind(local, 0)) {
        *error = QStringLiteral("cannot open the answering socket on %1: %2").arg(interfaceName, m_send.errorString());
        m_listen.close();
        return false;
    }
    m_send.setMulticastInterface(m_interface);
    // By default no extra copy for the sockets of this machine: they get the
    // one that crosses the interface, as from a real station.
    m_send.setSocketOption(QAbstractSocket::MulticastLoopbackOption, m_copyToThisMachine ? 1 : 0);
    // A TTL of 1 keeps routers from forwarding the answers beyond the local network.
    m_send.setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    return true;
}

// The address alone is not enough: a configurator on this machine may send from the same address,
// but it has another port, so its datagrams get through.
bool UdpStationLink::isOwn(const QHostAddress &address, quint16 port) const
{
    if (port != m_send.localPort())
        return false;
    if (address.isEqual(m_send.localAddress()))
        return true;
    return m_send.localAddress() == QHostAddress::AnyIPv4 && QNetworkInterface::allAddresses().contains(address);
}

void UdpStationLink::readPending()
{
    // One readyRead can stand for several datagrams, so the queue is emptied here.
    while (m_listen.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_listen.receiveDatagram();
        if (!d.isValid() || isOwn(d.senderAddress(), quint16(d.senderPort())))
            continue;
        const QString from = QStringLiteral("%1:%2").arg(d.senderAddress().toString()).arg(d.senderPort());
        const EmulatorOutcome outcome = m_emulator.handleDatagram(d.data());
        m_log.outcome(QStringLiteral("udp"), from, outcome);
        // Answers go to the group on the port given to open(), not to the sender, which is used
        // for the log only. A failed send is logged and the remaining answers are still tried.
        for (const QByteArray &answer : outcome.answers) {
            QNetworkDatagram out(answer, m_group, m_port);
            out.setInterfaceIndex(uint(m_interface.index()));
            if (m_send.writeDatagram(out) != answer.size())
                EmulatorLog::error(QStringLiteral("sending an answer failed: %1").arg(m_send.errorString()));
        }
        emit datagramHandled();
    }
}
