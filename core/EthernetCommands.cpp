#include "AppCore.h"

// Ethernet commands: to be filled in.
void AppCore::sendConfigJsonToStationByEthernet(QString, QString) {}
void AppCore::requestSendJson() { emit sendJsonUseSelectedBox(); }
void AppCore::rebootMcuByJson(QString) {}
void AppCore::writeConfigMcuByJson(QString nameId) { sendConfigJsonToStationByEthernet(nameId, nameId); }
void AppCore::deleteConfigMcuByJson(QString) {}
bool AppCore::receiveDataByUdpMulticast(QByteArray, QString) { return false; }
