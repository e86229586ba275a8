#include "common/JsonText.h"
#include "common/Logging.h"
#include "common/Protocol.h"
#include "core/AppCore.h"

#include <QSet>

namespace {

const QString grey = QStringLiteral("grey");

// Red: the device answered but reports another address than the project's.
QString colourOf(const Station &s, const QString &reportedIp)
{
    return s.ip == reportedIp ? QStringLiteral("green") : QStringLiteral("red");
}

} // namespace

void AppCore::readStatusFromStations(QString)
{
    JsonWriter w;
    w.beginObject();
    w.key("who");
    w.value(QString());
    w.endObject();
    const QByteArray who = w.take(); // { "who" : "" }

    resetStationsStatus();

    qCDebug(lcNet).noquote() << QString::fromLatin1(who);
    sendDataByUdpMulticast(who, multicastAddress);
}

void AppCore::resetStationsStatus()
{
    // A copy of each station as it is now: later edits wait for the next request.
    listOfStationsStatus.clear();
    listOfStationsStatus.reserve(listOfStations.size());
    for (const Station &s : qAsConst(listOfStations)) {
        StationStatus entry;
        entry.color = grey;
        entry.station.append(s);
        listOfStationsStatus.append(entry);
    }
    indexStatusRows();
    // The window still shows the rows of before: the first report refills it.
    m_programmerShowsStatus = false;
}

void AppCore::indexStatusRows()
{
    m_statusRows.clear();
    m_statusRows.reserve(listOfStationsStatus.size());
    for (int i = 0; i < listOfStationsStatus.size(); ++i)
        if (!listOfStationsStatus[i].station.isEmpty())
            m_statusRows[listOfStationsStatus[i].station.constFirst().id].append(i);
}

void AppCore::getInformationForProgrammerWindow()
{
    m_programmerShowsStatus = false;
    for (const Station &s : qAsConst(listOfStations))
        emit fillInfoForProgrammerWindow(s.id, s.name, s.ip);
}

void AppCore::statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson,
                                QString ipJson)
{
    const QString reportingId = Protocol::identifier(Protocol::Kind::Station, idJson);
    const QVector<int> rows = m_statusRows.value(reportingId);
    for (int row : rows) {
        StationStatus &entry = listOfStationsStatus[row];
        const Station &s = entry.station.constFirst();
        entry.color = colourOf(s, ipJson);
        entry.version = versionJson;
        entry.mac = macJson;
        entry.fwName = fwNameJson;
        entry.reportedIp = ipJson;
    }
    if (!m_programmerShowsStatus) {
        getStatusListForProgrammerWindow();
        return;
    }
    // The window shows this list: only the reporting station's rows change.
    for (int row : rows) {
        const StationStatus entry = listOfStationsStatus[row];
        const Station &s = entry.station.constFirst();
        if (entry.color == QLatin1String("red"))
            emit reportedAddressForProgrammerWindow(s.id, entry.reportedIp);
        emit programmerRowChanged(row, s.id, s.name, s.ip, entry.color, entry.mac, entry.version, entry.fwName);
    }
}

void AppCore::getStatusListForProgrammerWindow()
{
    // A copy: a handler may start a new request while the rows are delivered.
    const QVector<StationStatus> entries = listOfStationsStatus;
    emit clearListOfStationsStatus();
    for (const StationStatus &entry : entries) {
        if (entry.station.isEmpty())
            continue;
        const Station &s = entry.station.constFirst();
        // Before its row, so that the window shows the two addresses of a red row side by side.
        if (entry.color == QLatin1String("red"))
            emit reportedAddressForProgrammerWindow(s.id, entry.reportedIp);
        emit fillInfoForProgrammerWindowByJson(s.id, s.name, s.ip, entry.color, entry.mac, entry.version,
                                               entry.fwName);
    }
    m_programmerShowsStatus = true;
}

QStringList AppCore::tickedStations() const
{
    QStringList ids;
    if (stationMarks.isEmpty())
        return ids;
    QSet<QString> seen;
    for (const Station &s : listOfStations)
        if (stationMarks.isTicked(s.id) && !seen.contains(s.id)) {
            seen.insert(s.id);
            ids.append(s.id);
        }
    return ids;
}

void AppCore::setStationTicked(QString nameOfStation, bool ticked)
{
    if (stationMarks.setTicked(nameOfStation, ticked))
        emit stationTickChanged(nameOfStation, ticked);
}

void AppCore::setAllStationsTicked(bool ticked)
{
    bool changed = false;
    if (ticked) {
        for (const Station &s : qAsConst(listOfStations))
            changed = stationMarks.setTicked(s.id, true) || changed;
    } else {
        changed = !stationMarks.isEmpty();
        stationMarks.clear();
    }
    if (changed)
        emit stationTicksChanged();
}

void AppCore::setTickedStations(QStringList ids)
{
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    bool changed = false;
    for (const QString &id : stationMarks.ticked())
        if (!wanted.contains(id))
            changed = stationMarks.setTicked(id, false) || changed;
    for (const QString &id : qAsConst(ids))
        changed = stationMarks.setTicked(id, true) || changed;
    if (changed)
        emit stationTicksChanged();
}

void AppCore::getStatusMsg(QString id, QString msg)
{
    emit createWindowStatus(id, msg);
}

void AppCore::noteConfigurationAccepted(QString idDevice)
{
    runLog.addOperation(RunOperation::Kind::ConfigurationAccepted,
                        Protocol::identifier(Protocol::Kind::Station, idDevice), true);
}

void AppCore::noteFirmwareAccepted(QString idDevice)
{
    runLog.addOperation(RunOperation::Kind::FirmwareAccepted, Protocol::identifier(Protocol::Kind::Station, idDevice),
                        true);
}

QString AppCore::reportState(QString idJson, QString ipJson) const
{
    const Station *s = stationWithId(Protocol::identifier(Protocol::Kind::Station, idJson));
    return s ? colourOf(*s, ipJson) : QStringLiteral("not in project");
}
