/*
 * Turns a Field value into the data member it stands for, or into its word in the text and JSON
 * forms, by searching the short tables of the header. A field that a record's tables lack gives a
 * null pointer, which setFields relies on to skip it.
 */
#include "project/RevisionFields.h"

#include "project/ProjectModel.h"

namespace Revision {

namespace {

template <typename Record, int N>
QString Record::*find(const FieldOf<Record> (&fields)[N], Field field)
{
    for (const FieldOf<Record> &f : fields)
        if (f.field == field)
            return f.member;
    return nullptr;
}

template <typename Record, int N>
const char *nameIn(const FieldOf<Record> (&fields)[N], Field field)
{
    for (const FieldOf<Record> &f : fields)
        if (f.field == field)
            return f.name;
    return nullptr;
}

} // namespace

// Each Field stands in one table alone, so the order of the tables does not matter; KeyName and
// GroupName both give "name".
const char *fieldName(Field field)
{
    for (const char *name : {nameIn(stationFields, field), nameIn(keyFields, field), nameIn(groupFields, field),
                             nameIn(memberFields, field)})
        if (name)
            return name;
    return "";
}

template <>
QString Station::*memberOf<Station>(Field field)
{
    if (QString Station::*m = find(stationFields, field))
        return m;
    return find(memberFields, field);
}

template <>
QString StationKey::*memberOf<StationKey>(Field field)
{
    return find(keyFields, field);
}

template <>
QString Group::*memberOf<Group>(Field field)
{
    return find(groupFields, field);
}

bool StationKind::same(const Station &a, const Station &b)
{
    return sameStation(a, b);
}

bool GroupKind::same(const Group &a, const Group &b)
{
    return sameGroup(a, b);
}

} // namespace Revision
