// The station and key editing slots of AppCore. New stations take their
// key table from StationModels.h. Every change is recorded in the project's
// history (HistorySteps.h) once it is made.
#include "common/Identifier.h"
#include "common/Logging.h"
#include "core/AppCore.h"
#include "project/HistorySteps.h"
#include "project/StationModels.h"

namespace {

// Finds a station by exact, case-sensitive match on its id. If two stations share an id, the first
// in the list wins. With no match the result is -1, so callers must test it before they index. The
// slots below pass their nameOfStation and currentNameOfStation arguments here, so those arguments
// must hold the station's id, not its display name.
int indexOfStation(const QVector<Station> &stations, const QString &id)
{
    for (int i = 0; i < stations.size(); ++i)
        if (stations[i].id == id)
            return i;
    return -1;
}

// The same search over one station's keys. The uid identifies a key here, because its number can
// be edited, be empty or occur twice.
int indexOfKey(const Station &station, const QString &uid)
{
    for (int k = 0; k < station.keys.size(); ++k)
        if (station.keys[k].uid == uid)
            return k;
    return -1;
}

// Changes the first station with this id, if any, and records the change.
template<typename Change>
void editStation(QVector<Station> &stations, ProjectHistory &history, const QString &id, StationPart part,
                 Change change)
{
    const int i = indexOfStation(stations, id);
    if (i < 0)
        return;
    // Copied before the change runs, as the history needs the old values. The key list is
    // implicitly shared, but writing through the non-const access below detaches it, so this copy
    // keeps the old keys.
    const Station before = stations.at(i);
    change(stations[i]);
    // The index is still right here as long as the change only alters fields of the record: it
    // must not add, remove or move stations.
    history.stationEdited(i, before, part);
}

// The same for the first key with this uid of that station.
template<typename Change>
void editKey(QVector<Station> &stations, ProjectHistory &history, const QString &id, const QString &uid,
             StationPart part, Change change)
{
    const int i = indexOfStation(stations, id);
    if (i < 0)
        return;
    // Both lookups come before the copy and the change, so an unknown station or key alters
    // nothing and leaves no step in the history.
    const int k = indexOfKey(stations.at(i), uid);
    if (k < 0)
        return;
    const Station before = stations.at(i);
    change(stations[i].keys[k]);
    history.stationEdited(i, before, part, uid);
}

// Appends a key with a fresh uid and returns a copy of it, so the caller can use the uid without
// going back into the list. Only the uid and four text fields are set here; priority and mode keep
// what StationKey starts with.
StationKey appendNewKey(Station &station)
{
    StationKey key;
    key.uid = newKeyUid();
    key.number = key.name = key.function = key.assigned = QLatin1String("");
    station.keys.append(key);
    return key;
}

} // namespace

void AppCore::saveStation(QString nameOfStation, QString idOfStation, QString ipOfStation)
{
    // The model is worked out from the name at this point and decides the keys the record starts
    // with. A later rename through updateStationName leaves the keys as they are.
    listOfStations.append(newStation(nameOfStation, idOfStation, ipOfStation, stationModelFromName(nameOfStation)));
    // The editor appends a row per new key, with empty fields: the navigator
    // then shows a station again, which replaces them with the final values.
    const QVector<StationKey> keys = listOfStations.last().keys;
    for (const StationKey &key : keys)
        emit sendListNameOfElements(key.uid, QString(), QString(), QString(), QString());
    // The new record was appended, so its place is the last one: with three stations before, the
    // list has four and the index is 3.
    history()->stationAdded(listOfStations.size() - 1);
}

// The same uid goes to the history and to the window's new row, which is how later edits of that
// row find this key. The step is recorded before the signal, so it is there when handlers run.
void AppCore::addNewKeyBlock(QString nameOfStation)
{
    const int i = indexOfStation(listOfStations, nameOfStation);
    if (i < 0)
        return;
    const Station before = listOfStations.at(i);
    const StationKey key = appendNewKey(listOfStations[i]);
    history()->stationEdited(i, before, StationPart::AddKey, key.uid);
    emit sendListNameOfElements(key.uid, QString(), QString(), QString(), QString());
}

void AppCore::deleteBlock(QString nameOfStation, QString uidOfKey)
{
    const int i = indexOfStation(listOfStations, nameOfStation);
    if (i < 0)
        return;
    const int k = indexOfKey(listOfStations.at(i), uidOfKey);
    if (k < 0)
        return;
    // Taken before the removal, so the history still holds the deleted key with all its values and
    // its place among the others.
    const Station before = listOfStations.at(i);
    listOfStations[i].keys.removeAt(k);
    history()->stationEdited(i, before, StationPart::RemoveKey, uidOfKey);
}

void AppCore::deleteStation(QString nameOfStation)
{
    const int i = indexOfStation(listOfStations, nameOfStation);
    if (i < 0)
        return;
    // The record has to be copied out first, since removeAt destroys it and moves the later ones
    // up. Removing index 1 of three stations makes the old index 2 the new index 1, and the
    // history is given 1 together with the removed record.
    const Station removed = listOfStations.at(i);
    listOfStations.removeAt(i);
    history()->stationRemoved(i, removed);
}

// Changes the display name only. The id stays, so lookups by id go on finding the station.
void AppCore::updateStationName(QString currentNameOfStation, QString newNameOfStation)
{
    editStation(listOfStations, *history(), currentNameOfStation, StationPart::Name,
                [&](Station &s) { s.name = newNameOfStation; });
}

// After this the station answers only to the new id, so a caller must use that one in its next
// call. The old id is still needed below to tell whether the editor shows this station.
void AppCore::updateStationId(QString currentNameOfStation, QString newNameOfId)
{
    editStation(listOfStations, *history(), currentNameOfStation, StationPart::Id,
                [&](Station &s) { s.id = newNameOfId; });
    // The editor follows the identifier of the station it shows.
    if (!m_editorStation.isEmpty() && m_editorStation == currentNameOfStation)
        m_editorStation = newNameOfId;
}

// The text is stored as given, without a check, so a partly typed address is kept too. The mask
// and the gateway are treated the same way.
void AppCore::updateStationIp(QString currentNameOfStation, QString newIP)
{
    editStation(listOfStations, *history(), currentNameOfStation, StationPart::Ip,
                [&](Station &s) { s.ip = newIP; });
}

void AppCore::updateStationMaskNetwork(QString currentNameOfStation, QString newMaskNetwork)
{
    editStation(listOfStations, *history(), currentNameOfStation, StationPart::Mask,
                [&](Station &s) { s.mask = newMaskNetwork; });
}

void AppCore::updateStationGateway(QString currentNameOfStation, QString newGateway)
{
    editStation(listOfStations, *history(), currentNameOfStation, StationPart::Gateway,
                [&](Station &s) { s.gateway = newGateway; });
}

void AppCore::updateKeySubscriberNumberOfKey(QString nameOfStation, QString uidOfKey, QString numberOfKey)
{
    const int value = decimalOrZero(numberOfKey);
    // Both limits are themselves allowed. The test stands before editKey, so a refused number adds
    // no step to the history.
    if (value < minNumberOfKey || value > maxNumberOfKey)
        return; // the key keeps its number
    editKey(listOfStations, *history(), nameOfStation, uidOfKey, StationPart::KeyNumber,
            [&](StationKey &k) { k.number = QString::number(value); }); // "007" is kept as "7"
}

void AppCore::updateKeySubscriberNameOfKey(QString nameOfStation, QString uidOfKey, QString nameOfKey)
{
    editKey(listOfStations, *history(), nameOfStation, uidOfKey, StationPart::KeyName,
            [&](StationKey &k) { k.name = nameOfKey; });
}

void AppCore::updateKeySubscriberFunctionOfKey(QString nameOfStation, QString uidOfKey, QString functionOfKey)
{
    editKey(listOfStations, *history(), nameOfStation, uidOfKey, StationPart::KeyFunction,
            [&](StationKey &k) { k.function = functionOfKey; });
}

void AppCore::updateKeySubscriberAssignedOfKey(QString nameOfStation, QString uidOfKey, QString assignedOfKey)
{
    editKey(listOfStations, *history(), nameOfStation, uidOfKey, StationPart::KeyAssigned,
            [&](StationKey &k) { k.assigned = assignedOfKey; });
}

// Priority is stored as text without a range test, unlike the number. Its limits are handed over
// by verificationRanges when a verification runs.
void AppCore::updateKeySubscriberPriorityOfKey(QString nameOfStation, QString uidOfKey, QString priorityOfKey)
{
    editKey(listOfStations, *history(), nameOfStation, uidOfKey, StationPart::KeyPriority,
            [&](StationKey &k) { k.priority = priorityOfKey; });
}

void AppCore::updateKeySubscriberModeOfKey(QString nameOfStation, QString uidOfKey, QString modeOfKey)
{
    editKey(listOfStations, *history(), nameOfStation, uidOfKey, StationPart::KeyMode,
            [&](StationKey &k) { k.mode = modeOfKey; });
}

void AppCore::saveIP(QString newIpFromQml)
{
    const QStringList parts = newIpFromQml.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // A partly typed address (the field accepts one to four parts) gives the
    // navigator nothing to number from.
    if (parts.size() < 4)
        return;
    const int num1 = decimalOrZero(parts[0]);
    const int num2 = decimalOrZero(parts[1]);
    const int num3 = decimalOrZero(parts[2]);
    // Everything from the fourth part on is joined without dots, so "10.0.0.1.2" gives 12 as the
    // last number.
    const int num4 = decimalOrZero(parts.mid(3).join(QString()));
    qCDebug(lcProject).noquote() << parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2]
                                        + QLatin1Char('.') + QString::number(num4);
    emit nextIp(num1, num2, num3, num4);
}
