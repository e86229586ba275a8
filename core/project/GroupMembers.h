// What the groups editor's member lists show of a group: which members still
// name a station of the project, and which stations could join. Shared by
// the specified refill (updateViewListOfGroups) and the editor's models.
#pragma once

#include "common/Records.h"

#include <QVector>

// Per member, in order: its name is some station's name and its id some
// station's id. A member whose station was removed, renamed or renumbered is
// not.
QVector<bool> membersNamingStations(const Group &group, const QVector<Station> &stations);

// The places of the stations whose name is no member's name, in project
// order: the stations that can be added (membership goes by name).
QVector<int> stationsOutsideGroup(const Group &group, const QVector<Station> &stations);
