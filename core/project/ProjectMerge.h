// Two people's work on one project put together: a three-way merge of
// records, the same pairing as the comparison (ProjectDiff.h), for the
// command line's merge and git's merge driver.
//
// A change one side made is taken; the same change on both sides once. Two
// different changes of one field are a conflict, and so are a station (key,
// group, member) both sides added under one identifier with different
// content, a record one side removed and the other changed, and a reorder
// on both sides: the result keeps ours for each, and the conflict says what
// theirs was. A record one side added goes after the same predecessor as on
// that side.
#pragma once

#include "common/ProjectDocument.h"
#include "common/Records.h"
#include "project/ProjectDiff.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Revision {

struct Conflict
{
    enum class Kind : unsigned char {
        Field,          // one field changed differently on each side
        BothAdded,      // added on both sides under one identifier, differently
        RemovedChanged, // ours removed it, theirs changed it
        ChangedRemoved, // ours changed it, theirs removed it
        Order,          // both sides reordered the list differently
    };
    Kind kind = Kind::Field;
    // The record the conflict is about; for Order the level of the list
    // reordered (Station: the stations; Key: a station's keys; Group: the
    // groups; Member: a group's members).
    Level level = Level::Station;
    Field field = Field::None; // Field only
    // The station (group) the record is or belongs to, by identifier; empty
    // for the order of the stations or of the groups.
    QString owner;
    // A key's uid and number (ours', else theirs'), a member's identifier.
    QString item;
    QString itemNumber;
    // Field: the three values. Otherwise empty.
    QString base;
    QString ours;
    QString theirs;

    // What theirs has, for taking it instead of ours later (the window's
    // Compare of a conflicts file): the record (a station or a member in
    // `station`, a key in `key`, a group in `group`) unless theirs removed
    // it; the record before it in theirs' list, by name (empty: first); and
    // for Order theirs' order of the records, by name.
    bool theirsHas = false;
    Station station;
    StationKey key;
    Group group;
    QString theirsAfter;
    QStringList theirsOrder;
};

struct MergeResult
{
    ProjectDocument merged;
    QVector<Conflict> conflicts; // stations in the merged order, then the groups
};

MergeResult mergeProjects(const ProjectDocument &base, const ProjectDocument &ours, const ProjectDocument &theirs);
// The same merge without its shortcuts (a list or a record one side left as
// it was is taken whole from the other side): every record goes through the
// rules. For the tests, which hold both to the same result.
MergeResult mergeProjectsRecordByRecord(const ProjectDocument &base, const ProjectDocument &ours,
                                        const ProjectDocument &theirs);

// The project with theirs taken for every conflict, by identifier: what the
// window compares the open project with when it opens a conflicts file, so
// that each conflict is a row that can be taken. A conflict whose record
// the project no longer has is left out.
ProjectDocument withTheirs(const ProjectDocument &project, const QVector<Conflict> &conflicts);

} // namespace Revision
