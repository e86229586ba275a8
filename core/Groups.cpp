#include "core/AppCore.h"
#include "project/GroupMembers.h"
#include "project/HistorySteps.h"

namespace {

// The first match counts, or -1 when no group has the name; the callers below treat -1 as nothing
// to do.
int indexOfGroupNamed(const QVector<Group> &groups, const QString &name)
{
    for (int i = 0; i < groups.size(); ++i)
        if (groups[i].name == name)
            return i;
    return -1;
}

int indexOfMember(const Group &group, const QString &id)
{
    for (int j = 0; j < group.stations.size(); ++j)
        if (group.stations[j].id == id)
            return j;
    return -1;
}

} // namespace

void AppCore::createGroup(QString nameOfGroup, QString idOfGroup)
{
    Group g;
    g.name = nameOfGroup;
    g.id = idOfGroup;
    listOfGroups.append(g);
    history()->groupAdded(listOfGroups.size() - 1);
}

void AppCore::deleteGroup(QString nameOfGroup)
{
    const int index = indexOfGroupNamed(listOfGroups, nameOfGroup);
    if (index < 0)
        return;
    const Group removed = listOfGroups.at(index);
    listOfGroups.removeAt(index);
    history()->groupRemoved(index, removed);
}

void AppCore::addNewStationToGroup(QString nameOfGroup, QString nameOfStation)
{
    const Station *station = stationWithId(nameOfStation);
    if (!station)
        return;
    const int index = indexOfGroupNamed(listOfGroups, nameOfGroup);
    if (index < 0)
        return;
    Group &group = listOfGroups[index];
    if (indexOfMember(group, nameOfStation) >= 0)
        return;
    const Group before = group;
    group.stations.append(*station);
    history()->groupEdited(index, before, GroupPart::AddMember, nameOfStation);
    updateViewListOfGroups(index);
}

void AppCore::deleteStationFromGroup(QString nameOfGroup, QString nameOfStation)
{
    const int index = indexOfGroupNamed(listOfGroups, nameOfGroup);
    if (index < 0)
        return;
    const int member = indexOfMember(listOfGroups[index], nameOfStation);
    if (member < 0)
        return;
    const Group before = listOfGroups.at(index);
    listOfGroups[index].stations.removeAt(member);
    history()->groupEdited(index, before, GroupPart::RemoveMember, nameOfStation);
    updateViewListOfGroups(index);
}

void AppCore::updateViewListOfGroups(QString nameOfGroup)
{
    const int index = indexOfGroupNamed(listOfGroups, nameOfGroup);
    if (index >= 0)
        updateViewListOfGroups(index);
}

void AppCore::updateViewListOfGroups(int indexOfGroup)
{
    if (indexOfGroup < 0 || indexOfGroup >= listOfGroups.size())
        return;
    m_project->announceListsRequested();
    // Copies: a handler may edit the project while the rows are delivered.
    const Group group = listOfGroups[indexOfGroup];
    const QVector<Station> stations = listOfStations;

    emit sendClearListOfStations();
    for (const Station &m : group.stations)
        emit sendUpdateListOfStations(m.name, m.id);

    emit sendClearListOfParts();
    for (int i : stationsOutsideGroup(group, stations))
        emit sendListOfStations(stations.at(i).name, stations.at(i).id);

    const QVector<bool> valid = membersNamingStations(group, stations);
    for (int j = 0; j < valid.size(); ++j) {
        if (valid.at(j))
            emit sendNumberOfCorrectIndex(j);
        else
            emit sendNumberOfErrorIndex(j);
    }
}

// A value already in use, by this group or another, is refused by sending
// the group's current one back to the editor.
void AppCore::upgradeListOfGroupsIdent(int indexOfGroup, QString ident)
{
    if (indexOfGroup < 0 || indexOfGroup >= listOfGroups.size())
        return;
    for (const Group &g : qAsConst(listOfGroups)) {
        if (g.id == ident) {
            emit sendIndexCorrectDataIdentListOfGroups(indexOfGroup, listOfGroups[indexOfGroup].id);
            return;
        }
    }
    const Group before = listOfGroups.at(indexOfGroup);
    listOfGroups[indexOfGroup].id = ident;
    history()->groupEdited(indexOfGroup, before, GroupPart::Id);
    emit sendIndexCorrectDataIdentListOfGroups(indexOfGroup, ident);
}

void AppCore::upgradeListOfGroupsName(int indexOfGroup, QString name)
{
    if (indexOfGroup < 0 || indexOfGroup >= listOfGroups.size())
        return;
    for (const Group &g : qAsConst(listOfGroups)) {
        if (g.name == name) {
            emit sendIndexCorrectDataNameListOfGroups(indexOfGroup, listOfGroups[indexOfGroup].name);
            return;
        }
    }
    const Group before = listOfGroups.at(indexOfGroup);
    listOfGroups[indexOfGroup].name = name;
    history()->groupEdited(indexOfGroup, before, GroupPart::Name);
    emit sendIndexCorrectDataNameListOfGroups(indexOfGroup, name);
}

void AppCore::getListOfStationsAndGroups()
{
    m_project->announceListsRequested();
    const QVector<Station> stations = listOfStations;
    const QVector<Group> groups = listOfGroups;
    for (const Station &s : stations)
        emit listOfStationsAndGroups(s.id, s.name);
    for (const Group &g : groups)
        emit listOfStationsAndGroups(g.id, g.name);
}

void AppCore::enableVisibleGroups()
{
    history()->endVisit();
    emit sendVisibleSubsriber(false);
    emit sendVisibleGroups(true);
}
