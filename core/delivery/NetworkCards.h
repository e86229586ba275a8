// What the network window asks beyond the facade's specified slots
// (appCore.network): the addresses of a card, shown beside its name so
// that the user can tell the cards apart.
#pragma once

#include <QObject>
#include <QString>

class NetworkCards : public QObject
{
    Q_OBJECT

public:
    explicit NetworkCards(QObject *parent = nullptr);

    // The IPv4 addresses of the interface with this name, joined by ", ";
    // empty when it has none or there is no such interface.
    Q_INVOKABLE QString networkCardAddresses(QString name) const;
};
