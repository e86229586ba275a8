// The Ethernet command slots of AppCore. Each starts a job (EthernetJobs.h)
// for one station; the programmer window's rounds go through the job queue.
#include "core/AppCore.h"
#include "delivery/EthernetJobs.h"

void AppCore::sendConfigJsonToStationByEthernet(QString stationID, QString toId)
{
    jobs().add(std::make_unique<EthernetWriteJob>(*this, QVector<WriteTarget>{{stationID, toId}}));
}

void AppCore::requestSendJson()
{
    emit sendJsonUseSelectedBox();
}

void AppCore::rebootMcuByJson(QString nameId)
{
    jobs().add(std::make_unique<StationCommandJob>(*this, QStringLiteral("reboot"), QStringList{nameId}));
}

void AppCore::writeConfigMcuByJson(QString nameId)
{
    sendConfigJsonToStationByEthernet(nameId, nameId);
}

void AppCore::deleteConfigMcuByJson(QString nameId)
{
    jobs().add(std::make_unique<StationCommandJob>(*this, QStringLiteral("delete"), QStringList{nameId}));
}

bool AppCore::receiveDataByUdpMulticast(QByteArray, QString)
{
    return false;
}
