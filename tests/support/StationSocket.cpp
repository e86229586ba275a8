/*
 * Joins one multicast group on one interface and collects datagrams by polling, without the caller
 * running an event loop. A failed bind returns before the join, so m_ready stays false. Sending
 * uses the same socket, with the interface index set on the datagram.
 */
#include "StationSocket.h"

#include <QElapsedTimer>
#include <QNetworkInterface>

#include <netinet/in.h>
#include <sys/socket.h>

#ifndef IP_MULTICAST_ALL
#define IP_MULTICAST_ALL 49
#endif

StationSocket::StationSocket(const QString &interfaceName, quint16 port)
    : m_port(port)
{
    const QNetworkInterface iface = QNetworkInterface::interfaceFromName(interfaceName);
    m_interfaceIndex = iface.index();
    if (!socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return;
    // Otherwise Linux also delivers groups that other sockets on the host have joined.
    const int off = 0;
    ::setsockopt(int(socket.socketDescriptor()), IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
    m_ready = socket.joinMulticastGroup(QHostAddress(QStringLiteral("232.0.0.0")), iface);
    socket.setMulticastInterface(iface);
}

QList<QNetworkDatagram> StationSocket::receive(int expected, int ms)
{
    QList<QNetworkDatagram> out;
    QElapsedTimer t;
    t.start();
    while (out.size() < expected && t.elapsed() < ms) {
        if (!socket.hasPendingDatagrams())
            socket.waitForReadyRead(20);
        // Takes all that is pending, so more than expected may be returned.
        while (socket.hasPendingDatagrams())
            out.append(socket.receiveDatagram());
    }
    return out;
}

QList<QNetworkDatagram> StationSocket::drain(int ms)
{
    QList<QNetworkDatagram> out;
    QElapsedTimer t;
    t.start();
    // Waits at least once, even when ms is 0.
    do {
        socket.waitForReadyRead(10);
        while (socket.hasPendingDatagrams())
            out.append(socket.receiveDatagram());
    } while (t.elapsed() < ms);
    return out;
}

bool StationSocket::sendToGroup(const QByteArray &payload)
{
    QNetworkDatagram d(payload, QHostAddress(QStringLiteral("232.0.0.0")), m_port);
    d.setInterfaceIndex(uint(m_interfaceIndex));
    return socket.writeDatagram(d) == payload.size();
}
