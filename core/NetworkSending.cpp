#include "AppCore.h"

// Network card and sending: to be filled in.
void AppCore::getNetworkList() {}
void AppCore::saveCurrentNetworkCard(QString newNetworkCard) { currentNetworkCard = newNetworkCard; }
bool AppCore::sendDataByUdp(QByteArray, QString) { return false; }
bool AppCore::sendDataByUdpMulticast(QByteArray, QString) { return false; }
