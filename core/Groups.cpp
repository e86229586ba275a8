#include "core/AppCore.h"
#include "project/HistorySteps.h"

#include <QSet>

namespace {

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

// Membership and validity go by name and id through sets: the editor is
// refilled on every keystroke in a station's name, on sites of thousands.
void AppCore::updateViewListOfGroups(int indexOfGroup)
{
    if (indexOfGroup < 0 || indexOfGroup >= listOfGroups.size())
        return;
    // Copies: a handler may edit the project while the rows are delivered.
    const QVector<Station> members = listOfGroups[indexOfGroup].stations;
    const QVector<Station> stations = listOfStations;

    QSet<QString> memberNames;
    memberNames.reserve(members.size());
    emit sendClearListOfStations();
    for (const Station &m : members) {
        memberNames.insert(m.name);
        emit sendUpdateListOfStations(m.name, m.id);
    }

    QSet<QString> stationNames;
    QSet<QString> stationIds;
    stationNames.reserve(stations.size());
    stationIds.reserve(stations.size());
    emit sendClearListOfParts();
    for (const Station &s : stations) {
        stationNames.insert(s.name);
        stationIds.insert(s.id);
        if (!memberNames.contains(s.name))
            emit sendListOfStations(s.name, s.id);
    }

    for (int j = 0; j < members.size(); ++j) {
        if (stationNames.contains(members[j].name) && stationIds.contains(members[j].id))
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
