/*
 * Delivers the project's stations, groups and keys to the windows as signals, and passes some
 * window requests on as other signals. A refill announces the lists first, then clears the
 * window's list, then sends one signal per record. Handlers may edit the project during an emit,
 * so the refills and the key rows work on copies. While key rows go out, m_keyRowsOf holds the
 * place of their station, which keyVerification reads to know which one is meant.
 */
#include "common/Identifier.h"
#include "core/AppCore.h"
#include "project/StationModels.h"

#include <utility>

void AppCore::getListOfStations()
{
    m_project->announceListsRequested();
    for (const Station &s : qAsConst(listOfStations))
        emit sendListOfStations(s.name, s.id);
}

// Sends the id first and the name second, the reverse of getListOfStations. The firmware list uses
// this same signal and order.
void AppCore::getListOfStationsRs232()
{
    m_project->announceListsRequested();
    for (const Station &s : qAsConst(listOfStations))
        emit listOfStationsAndGroups(s.id, s.name);
}

void AppCore::getListOfStationsFirmware()
{
    m_project->announceListsRequested();
    for (const Station &s : qAsConst(listOfStations))
        emit listOfStationsAndGroups(s.id, s.name);
}

void AppCore::getCurrentNameOfStationsAndGroups(QString nameItem)
{
    emit sendToQmlSubscriberAssignment(nameItem);
}

void AppCore::getCurrentNameOfStationsRs232(QString nameItem)
{
    emit sendToQmlSubscriberAssignmentRs232(nameItem);
}

void AppCore::receiveFromQmlSubscriber(QString str, int number)
{
    emit sendToQmlSubscriber(str, number);
}

void AppCore::sendPositionInListOfStation()
{
    emit getCurrentPositionListOfStation();
}

void AppCore::sendCurrentIndexOfDigitalStation(int index, QString nameOfStation)
{
    history()->endVisit(); // another station: what was typed so far is a step
    emit sendVisibleSubsriber(true);
    emit sendVisibleGroups(false);
    emit sendUpdateListOfStationResize();
    emit sendNameOfStation(index, nameOfStation);
    // The selection is set before the lookup, so it changes even when no station has this id. In
    // that case the windows have switched, but no network data or key rows follow.
    m_project->setSelectedStation(nameOfStation);
    const Station *station = stationWithId(nameOfStation);
    if (!station)
        return;
    // Copy: a handler may edit the project while the rows are delivered.
    const Station s = *station;
    // The pointer leads into the list's own storage, so its distance from the start is the index:
    // the third station gives 2. It must be worked out before the emits below, as an edit by a
    // handler could move the storage.
    const int place = int(station - listOfStations.constData());
    emit sendInfoNetworkAboutTheStation(s.name, s.id, s.ip, s.mask, s.gateway);
    // A handler may call this slot again for another station. If rows of place 2 are going out and
    // a nested call sends place 0, the nested call puts 2 back when it ends, and the remaining
    // rows are checked against the right station.
    const int outer = std::exchange(m_keyRowsOf, place);
    for (const StationKey &k : s.keys)
        emit sendListNameOfElements(k.uid, k.number, k.name, k.function, k.assigned);
    m_keyRowsOf = outer;
}

void AppCore::getSubscriberListPriorityOfKeys(QString nameOfStation, QString uidOfKey)
{
    const Station *station = stationWithId(nameOfStation);
    if (!station)
        return;
    for (const StationKey &k : station->keys) {
        if (k.uid == uidOfKey) {
            // Copied because a handler may change or remove the key during the emit. The loop is
            // left straight after, so the list is not touched again.
            const StationKey key = k;
            emit sendInfoPrioriryKeysAboutTheStation(key.mode, key.priority);
            return;
        }
    }
}

void AppCore::updateAllViews()
{
    refillStationViews();
    refillGroupViews();
}

void AppCore::refillStationViews()
{
    // The lists' models first, so that what the signals' handlers read of
    // them is the project as it is.
    m_project->announceListsRequested();
    const QVector<Station> stations = listOfStations;
    emit sendClearAllListOfStations();
    for (const Station &s : stations)
        emit sendUpdateListOfStationsFromFile(s.name, s.id);
}

void AppCore::refillGroupViews()
{
    m_project->announceListsRequested();
    const QVector<Group> groups = listOfGroups;
    emit sendClearAllListOfGroups();
    for (const Group &g : groups)
        emit sendUpdateListOfGroupsFromFile(g.name, g.id);
}

void AppCore::updateAllViewsWithPostion()
{
    updateAllViews();
    // Comes last, since the refill clears the list and a position only makes sense once the rows
    // are back.
    emit restoreCurrentPositionListOfStation();
}

// Takes the last record, not the highest number (a load takes the highest).
void AppCore::getCurrentIndexInList()
{
    // An empty list or an identifier that is not well formed sends nothing. Stations numbered 5,
    // 9, 4 in this order give 4.
    if (!listOfStations.isEmpty()) {
        const Identifier id = splitIdentifier(listOfStations.last().id);
        if (id.isWellFormed())
            emit setCounterDigitalStation(id.number());
    }
    if (!listOfGroups.isEmpty()) {
        const Identifier id = splitIdentifier(listOfGroups.last().id);
        if (id.isWellFormed())
            emit setCounterGroup(id.number());
    }
}

void AppCore::addStation(const QString &name, const QString &id, const QString &ip)
{
    saveStation(name, id, ip);
}

// The stations must already be in listOfStations, because the counter is taken from that list and
// not from the argument.
void AppCore::stationsAppended(const QVector<Station> &stations)
{
    // The navigator appends the rows and numbers new stations above them all.
    emit setCounterDigitalStation(highestStationNumber(listOfStations));
    for (const Station &s : stations)
        emit sendUpdateListOfStationsFromFile(s.name, s.id);
}

// Only the uid is filled in; the other fields go out empty, as in saveStation.
void AppCore::newKeysAnnounced(const QVector<StationKey> &keys)
{
    for (const StationKey &key : keys)
        emit sendListNameOfElements(key.uid, QString(), QString(), QString(), QString());
}
