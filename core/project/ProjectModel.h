// How two states of a project are compared: the check for unsaved changes,
// the job queue's note that the project changed after a job started, and the
// history's test of whether an edit changed anything. Text compares exactly
// (a null string equals an empty one).
#pragma once

#include "common/Records.h"

#include <QVector>

// Records are compared by position: the same records in another order count
// as a change. Only a member's name and id are compared; macros never are.
bool projectsDiffer(const QVector<Station> &stations, const QVector<Group> &groups,
                    const QVector<Station> &otherStations, const QVector<Group> &otherGroups);

bool sameStation(const Station &a, const Station &b);
bool sameGroup(const Group &a, const Group &b);
// Record by record, in order: the same records in another order differ.
bool sameStationList(const QVector<Station> &a, const QVector<Station> &b);
bool sameGroupList(const QVector<Group> &a, const QVector<Group> &b);
