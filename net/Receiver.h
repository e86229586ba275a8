// Receiver: listens for the status datagrams the stations multicast to their
// group and port (Protocol.h) and turns them into signals (context property
// "receiver"). It listens on the default multicast interface until setCard()
// names the card the user chose.
#pragma once

#include "common/LogRate.h"
#include "common/Protocol.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

class Receiver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    // The datagrams a second whose lines reach the log; the rest are counted.
    static constexpr int kLoggedDatagramsPerSecond = 100;

    // Start-up builds the receiver before the application object; a socket
    // made then would never be notified, so listening starts once the event
    // loop runs. Built later, it listens at once.
    explicit Receiver(QObject *parent = nullptr);

    QString status() const { return m_status; }

public slots:
    // Listens again on the card of this name (QNetworkInterface::name()); an
    // empty or unknown name listens on the default interface.
    void setCard(QString card);
    // Handles the datagrams waiting on the socket, in arrival order.
    void processPendingDatagrams();

signals:
    // After every datagram read, whether it decoded or not.
    void statusChanged();
    // A device report; idJson is the decimal device number. MAC before IP.
    void statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson, QString ipJson);
    void statusFirmwareLoad(QString idDevice);
    void statusConfigurationLoad(QString idDevice);

private:
    static QString listeningText();
    void listenWhenTheLoopRuns();
    void openSocket();
    void closeSocket();
    void handleDatagram(const QByteArray &datagram);

    QUdpSocket *udpSocket = nullptr;
    QHostAddress groupAddress;
    QString m_status;
    int minDeviceId = Protocol::stationNumbers.min;
    quint16 listenPort = Protocol::udpPort;

    QString m_card;            // the card named by the last setCard()
    bool m_onCard = false;     // false until setCard(): the default interface
    bool m_openPosted = false; // a deferred openSocket() is waiting for the loop
    QByteArray m_buffer;       // reused for every datagram
    LogRate m_logRate{kLoggedDatagramsPerSecond};
};
