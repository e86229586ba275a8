/*
 * Compares a group's members with the project's stations by hashed lookups, so the cost grows with
 * the sum of both lists rather than their product.
 */
#include "project/GroupMembers.h"

#include <QSet>

// Through sets: the member lists follow every change of a site of thousands.
QVector<bool> membersNamingStations(const Group &group, const QVector<Station> &stations)
{
    QSet<QString> names;
    QSet<QString> ids;
    names.reserve(stations.size());
    ids.reserve(stations.size());
    for (const Station &s : stations) {
        names.insert(s.name);
        ids.insert(s.id);
    }
    QVector<bool> valid;
    valid.reserve(group.stations.size());
    // Name and id are looked up independently: with stations A/1 and B/2, a member A/2 counts as
    // valid.
    for (const Station &m : group.stations)
        valid.append(names.contains(m.name) && ids.contains(m.id));
    return valid;
}

QVector<int> stationsOutsideGroup(const Group &group, const QVector<Station> &stations)
{
    QSet<QString> memberNames;
    memberNames.reserve(group.stations.size());
    for (const Station &m : group.stations)
        memberNames.insert(m.name);
    QVector<int> outside;
    outside.reserve(stations.size());
    // Collects indexes into the given list, valid only until it changes.
    for (int i = 0; i < stations.size(); ++i)
        if (!memberNames.contains(stations.at(i).name))
            outside.append(i);
    return outside;
}
