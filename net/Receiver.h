// Receiver: listens for the status datagrams the stations multicast to
// 232.0.0.0:65215 and turns them into signals (context property "receiver").
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

class Receiver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    explicit Receiver(QObject *parent = nullptr);

    QString status() const { return m_status; }

public slots:
    void setCard(QString card);
    void processPendingDatagrams();

signals:
    void statusChanged();
    void statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson, QString ipJson);
    void statusFirmwareLoad(QString idDevice);
    void statusConfigurationLoad(QString idDevice);

private:
    QUdpSocket *udpSocket = nullptr;
    QHostAddress groupAddress;
    QString m_status;
    int minDeviceId = 100;
    quint16 listenPort = 65215;
};
