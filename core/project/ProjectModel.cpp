/*
 * Compares two states of a project and stops at the first difference. projectsDiffer() tries the
 * groups, then the stations; each list check goes from the cheapest test to the dearest: sizes,
 * shared data, then the records pair by pair.
 */
#include "project/ProjectModel.h"

bool sameGroup(const Group &a, const Group &b)
{
    // The sizes must match before the loop, which indexes b's members by a's count.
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
    // A key table still shared by both copies is the same without a look.
    if (a.keys.isSharedWith(b.keys))
        return true;
    for (int j = 0; j < a.keys.size(); ++j)
        if (a.keys[j] != b.keys[j])
            return false;
    return true;
}

bool sameStationList(const QVector<Station> &a, const QVector<Station> &b)
{
    if (a.size() != b.size())
        return false;
    // Copies of a QVector share their data until one is modified, so an untouched list is settled
    // here without visiting its stations or their keys.
    if (a.isSharedWith(b))
        return true;
    for (int i = 0; i < a.size(); ++i)
        if (!sameStation(a[i], b[i]))
            return false;
    return true;
}

bool sameGroupList(const QVector<Group> &a, const QVector<Group> &b)
{
    if (a.size() != b.size())
        return false;
    if (a.isSharedWith(b))
        return true;
    for (int i = 0; i < a.size(); ++i)
        if (!sameGroup(a[i], b[i]))
            return false;
    return true;
}

bool projectsDiffer(const QVector<Station> &stations, const QVector<Group> &groups,
                    const QVector<Station> &otherStations, const QVector<Group> &otherGroups)
{
    return !sameGroupList(groups, otherGroups) || !sameStationList(stations, otherStations);
}
