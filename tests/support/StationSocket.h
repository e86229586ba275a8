// A station's end of the network in a test: UDP port 65215 in shared mode,
// joined to 232.0.0.0 on one interface, taking only the datagrams that
// arrive on that interface (not the copies the sending host loops back to
// itself), so counts and order are those on the wire.
#pragma once

#include <QList>
#include <QNetworkDatagram>
#include <QString>
#include <QUdpSocket>

class StationSocket
{
public:
    explicit StationSocket(const QString &interfaceName, quint16 port = 65215);

    bool isReady() const { return m_ready; }
    // Waits up to `ms` for `expected` datagrams; returns what came.
    QList<QNetworkDatagram> receive(int expected, int ms = 2000);
    // Everything pending now, after a short settling wait.
    QList<QNetworkDatagram> drain(int ms = 100);
    // Sends from this socket to the group through its interface (a station's report).
    bool sendToGroup(const QByteArray &payload);

    QUdpSocket socket;

private:
    bool m_ready = false;
    int m_interfaceIndex = 0;
    quint16 m_port;
};
