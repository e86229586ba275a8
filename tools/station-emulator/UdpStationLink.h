// The emulator's end of the station network: the stations' UDP port and
// group (Protocol.h) on one named interface. It takes only the datagrams that arrive
// on that interface, never its own, and multicasts the answers through it.
#pragma once

#include "common/Protocol.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QObject>
#include <QUdpSocket>

class EmulatorLog;
class StationEmulator;

class UdpStationLink : public QObject
{
    Q_OBJECT

public:
    UdpStationLink(StationEmulator &emulator, EmulatorLog &log, QObject *parent = nullptr);

    // Binds and joins; false with error set when the interface is unknown,
    // has no multicast, or the port cannot be had.
    bool open(const QString &interfaceName, QString *error, quint16 port = Protocol::udpPort);
    // Also hand each answer to the sockets of this machine: needed when the
    // configurator runs here and uses the same interface (a test network
    // card); wrong for a veth pair, whose other end then hears it twice.
    void setCopyToThisMachine(bool copy) { m_copyToThisMachine = copy; }

    bool isOpen() const { return m_listen.state() == QAbstractSocket::BoundState; }

    // Where the answers come from, for telling them apart.
    QHostAddress answerAddress() const { return m_send.localAddress(); }
    quint16 answerPort() const { return m_send.localPort(); }

signals:
    // After each datagram has been handled and answered.
    void datagramHandled();

private:
    void readPending();
    bool isOwn(const QHostAddress &address, quint16 port) const;

    StationEmulator &m_emulator;
    EmulatorLog &m_log;
    QUdpSocket m_listen;
    QUdpSocket m_send;
    QNetworkInterface m_interface;
    QHostAddress m_group{QLatin1String(Protocol::multicastGroup)};
    quint16 m_port = Protocol::udpPort;
    bool m_copyToThisMachine = false;
};
