#include "Receiver.h"

#include <QUdpSocket>

// To be filled in.
Receiver::Receiver(QObject *parent)
    : QObject(parent)
    , groupAddress(QStringLiteral("232.0.0.0"))
{
}

void Receiver::setCard(QString) {}
void Receiver::processPendingDatagrams() {}
