// The programmer window's specified slots; its rows and ticks are the
// programmer service's (site/ProgrammerData.h).
#include "common/Logging.h"
#include "core/AppCore.h"
#include "delivery/NetworkSending.h"

void AppCore::readStatusFromStations(QString)
{
    const QByteArray who = whoRequest();

    m_programmer->resetStationsStatus();
    m_journalRecorder->scanStarted(currentNetworkCard);

    qCDebug(lcNet).noquote() << QString::fromLatin1(who);
    sendDataByUdpMulticast(who, multicastAddress);
}

void AppCore::getInformationForProgrammerWindow()
{
    m_programmer->windowShowsProject();
    for (const Station &s : qAsConst(listOfStations))
        emit fillInfoForProgrammerWindow(s.id, s.name, s.ip);
}

void AppCore::statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson,
                                QString ipJson)
{
    m_programmer->stationReported(idJson, versionJson, fwNameJson, macJson, ipJson);
    m_journalRecorder->stationHeard(idJson, versionJson, fwNameJson, macJson, ipJson,
                                    m_programmer->reportState(idJson, ipJson));
}

void AppCore::getStatusMsg(QString id, QString msg)
{
    emit createWindowStatus(id, msg);
}
