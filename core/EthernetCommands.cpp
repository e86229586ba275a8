// The Ethernet command slots of AppCore. Each starts a job (EthernetJobs.h)
// for one station; the programmer window's rounds go through the job queue.
// What every job takes from the facade when its turn comes, and what it
// tells the facade, is here too.
#include "core/AppCore.h"
#include "delivery/EthernetJobs.h"

JobContext AppCore::jobContext() const
{
    JobContext context;
    context.project = {listOfStations, listOfGroups};
    context.card = currentNetworkCard;
    context.group = QHostAddress(multicastAddress);
    context.port = udpPort;
    context.firmware = {firmwareData, firmwareVersion, firmwareSubVersion, firmwareDateTime, firmwareFileName};
    return context;
}

void AppCore::networkCardNeeded()
{
    emit needSelectNetworkCard();
}

void AppCore::firmwareSent(const QByteArray &image)
{
    // The image is used up, unless another encryption run has replaced it meanwhile.
    if (firmwareData.isSharedWith(image) || firmwareData == image) {
        firmwareVersion.clear();
        firmwareSubVersion.clear();
        firmwareData.clear();
    }
}

void AppCore::sendConfigJsonToStationByEthernet(QString stationID, QString toId)
{
    m_jobs->add(std::make_unique<EthernetWriteJob>(QVector<WriteTarget>{{stationID, toId}}));
}

void AppCore::requestSendJson()
{
    emit sendJsonUseSelectedBox();
}

void AppCore::rebootMcuByJson(QString nameId)
{
    m_jobs->add(std::make_unique<StationCommandJob>(QStringLiteral("reboot"), QStringList{nameId}));
}

void AppCore::writeConfigMcuByJson(QString nameId)
{
    sendConfigJsonToStationByEthernet(nameId, nameId);
}

void AppCore::deleteConfigMcuByJson(QString nameId)
{
    m_jobs->add(std::make_unique<StationCommandJob>(QStringLiteral("delete"), QStringList{nameId}));
}

bool AppCore::receiveDataByUdpMulticast(QByteArray, QString)
{
    return false;
}
