// Two revisions of a project compared as records, not as text: what the
// command line's diff prints, what git's merge driver and the window's
// Compare build on. Plain values; the changes name the records by their
// places in the two projects, which they are read with.
//
// Stations are paired by identifier, groups by identifier; a key by its uid
// within its station, then a key whose uid one side alone has by its number
// to such a key of the other side (a key-table copy gives every key a new
// uid); what is left was added or removed. A renumbered station is removed
// and added; the two rows say so when the name and the key uids are the same.
// A station that one side names twice is paired occurrence by occurrence.
#pragma once

#include "common/ProjectDocument.h"
#include "common/Records.h"

#include <QString>
#include <QVector>

namespace Revision {

// The fields a change can name, each of one kind of record. A station's and
// a group's identifier, and a member's, pair the records and never change.
enum class Field : unsigned char {
    None,
    StationName,
    StationIp,
    StationMask,
    StationGateway,
    KeyNumber,
    KeyName,
    KeyFunction,
    KeyAssigned,
    KeyPriority,
    KeyMode,
    KeyUid,
    GroupName,
    MemberName,
};

enum class Level : unsigned char { Station, Key, Group, Member };

struct Change
{
    enum class Kind : unsigned char {
        Added,   // b, item b: the record only B has
        Removed, // a, item a: the record only A has
        Changed, // one field, both places given
        Moved,   // its place among its neighbours differs
    };
    Level level = Level::Station;
    Kind kind = Kind::Changed;
    Field field = Field::None;
    // The station (Station, Key) or group (Group, Member) in A and in B; -1
    // on the side that lacks it.
    int a = -1;
    int b = -1;
    // The key or member within that record, on each side (Key and Member only).
    int itemA = -1;
    int itemB = -1;
    // A station added (removed) that is most likely the removed (added) one
    // under a new identifier: its place on the other side, else -1.
    int renumbered = -1;

    bool operator==(const Change &o) const
    {
        return level == o.level && kind == o.kind && field == o.field && a == o.a && b == o.b && itemA == o.itemA
            && itemB == o.itemB && renumbered == o.renumbered;
    }
};

struct Diff
{
    // Grouped by station, the stations in B's order with those only A has
    // where they stood; then the groups. Within a record: its place, its
    // fields, then its keys or members.
    QVector<Change> changes;
    // How the stations and the groups were paired: for each record of B its
    // place in A, or -1.
    QVector<int> stationOfB;
    QVector<int> groupOfB;

    bool isEmpty() const { return changes.isEmpty(); }
};

Diff compareProjects(const ProjectDocument &a, const ProjectDocument &b);

// A with the chosen changes of compareProjects(a, b) taken from B (one flag
// per change; a shorter list leaves the rest). Every change taken gives A
// exactly B's bytes. A change of a record's place puts it after the nearest
// record before it in B that A has by then.
ProjectDocument takeChanges(const ProjectDocument &a, const ProjectDocument &b, const Diff &diff,
                            const QVector<bool> &taken);

// The record a change belongs to, for grouping: the station's (group's)
// place on B's side when it has one, else on A's.
struct Owner
{
    Level level; // Station or Group
    int a;
    int b;
};
Owner ownerOf(const Change &c);

} // namespace Revision
