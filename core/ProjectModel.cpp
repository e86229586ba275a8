#include "AppCore.h"

namespace {

bool sameMembers(const Group &a, const Group &b)
{
    if (a.id != b.id || a.name != b.name || a.stations.size() != b.stations.size())
        return false;
    for (int j = 0; j < a.stations.size(); ++j)
        if (a.stations[j].name != b.stations[j].name || a.stations[j].id != b.stations[j].id)
            return false;
    return true;
}

bool sameStation(const Station &a, const Station &b)
{
    if (a.id != b.id || a.name != b.name || a.ip != b.ip || a.gateway != b.gateway || a.mask != b.mask
        || a.keys.size() != b.keys.size())
        return false;
    for (int j = 0; j < a.keys.size(); ++j)
        if (a.keys[j] != b.keys[j])
            return false;
    return true;
}

} // namespace

// Records are compared by position: the same records in another order count
// as a change. Only a member's name and id are compared; macros never are.
bool AppCore::projectDiffersFromSaved() const
{
    if (listOfGroups.size() != savedListOfGroups.size() || listOfStations.size() != savedListOfStations.size())
        return true;
    for (int i = 0; i < listOfGroups.size(); ++i)
        if (!sameMembers(listOfGroups[i], savedListOfGroups[i]))
            return true;
    for (int i = 0; i < listOfStations.size(); ++i)
        if (!sameStation(listOfStations[i], savedListOfStations[i]))
            return true;
    return false;
}

void AppCore::checkChanges(bool state)
{
    if (projectDiffersFromSaved()) {
        if (state)
            emit windowChangesBeforeSave();
        else
            emit windowChangesMenuSave();
    } else if (state) {
        emit closeMainWindow();
    }
}

void AppCore::needCloseMainWindow()
{
    emit closeMainWindow();
}

void AppCore::exitActionFromMenu()
{
    emit exitFromMenu();
}

void AppCore::resetCurrentStateForProject()
{
    savedListOfStations.clear();
    savedListOfGroups.clear();
    listOfMacros.clear();
    listOfStations.clear();
    listOfGroups.clear();
    firmwareData.clear();
    emit clearListOfStations();
    emit clearListOfGroups();
    emit clearVisibleSubsriber();
    newProject = true;
    emit setCounterDigitalStation(99); // the next station is CID 100
    emit setCounterGroup(-1);          // the next group is GR 0
}
