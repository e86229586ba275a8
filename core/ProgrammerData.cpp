#include "AppCore.h"
#include "JsonText.h"
#include "Logging.h"

namespace {

const QString grey = QStringLiteral("grey");

} // namespace

void AppCore::readStatusFromStations(QString)
{
    JsonWriter w;
    w.beginObject();
    w.key("who");
    w.value(QString());
    w.endObject();
    const QByteArray who = w.take(); // { "who" : "" }

    // A copy of each station as it is now: later edits wait for the next request.
    listOfStationsStatus.clear();
    listOfStationsStatus.reserve(listOfStations.size());
    for (const Station &s : qAsConst(listOfStations)) {
        StationStatus entry;
        entry.color = grey;
        entry.station.append(s);
        listOfStationsStatus.append(entry);
    }

    qCDebug(lcNet).noquote() << QString::fromLatin1(who);
    sendDataByUdpMulticast(who, multicastAddress);
}

void AppCore::getInformationForProgrammerWindow()
{
    for (const Station &s : qAsConst(listOfStations))
        emit fillInfoForProgrammerWindow(s.id, s.name, s.ip);
}

void AppCore::statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson,
                                QString ipJson)
{
    emit clearListOfStationsStatus();
    const QString reportingId = QLatin1String("CID ") + idJson;
    for (StationStatus &entry : listOfStationsStatus) {
        if (entry.station.isEmpty())
            continue;
        const Station &s = entry.station.constFirst();
        if (s.id == reportingId) {
            // Red: the device answered but reports another address than the project's.
            entry.color = s.ip == ipJson ? QStringLiteral("green") : QStringLiteral("red");
            entry.version = versionJson;
            entry.mac = macJson;
            entry.fwName = fwNameJson;
        }
        emit fillInfoForProgrammerWindowByJson(s.id, s.name, s.ip, entry.color, entry.mac, entry.version,
                                               entry.fwName);
    }
}

void AppCore::getStatusMsg(QString id, QString msg)
{
    emit createWindowStatus(id, msg);
}
