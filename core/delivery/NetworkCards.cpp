#include "delivery/NetworkCards.h"

#include <QNetworkInterface>
#include <QStringList>

NetworkCards::NetworkCards(QObject *parent)
    : QObject(parent)
{
}

QString NetworkCards::networkCardAddresses(QString name) const
{
    QStringList addresses;
    const QList<QNetworkAddressEntry> entries = QNetworkInterface::interfaceFromName(name).addressEntries();
    for (const QNetworkAddressEntry &entry : entries)
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            addresses.append(entry.ip().toString());
    return addresses.join(QLatin1String(", "));
}
