// The project file, described once: its containers and, for each kind of
// record, the table of (member name, field). The writer, both readers and
// the size estimate (ProjectDocument.cpp, ProjectDocumentFastReader.cpp)
// are driven by these tables, so a new text field is one line here.
//
//   { "groupsAll" : [ { "name" : { groupFields }, "stations" : [ { memberFields } ] } ],
//     "stationsAll" : [ { "keys" : [ { keyFields } ], "name" : { stationFields } } ] }
//
// Every field is a string. Existing files and their readers depend on the
// exact bytes, misspelt member names included. Each table lists its
// members in ascending order of their names, the order they are written in.
#pragma once

#include "common/Records.h"

#include <QString>

namespace ProjectFormat {

template <typename Record>
struct Field
{
    const char *name;
    QString Record::*member;
    // Every record has a value of its own (a key's uid, a station's
    // address): the readers do not look for one to share.
    bool ownValue = false;
};

// The containers, each pair in the order written.
inline constexpr char groupsAll[] = "groupsAll";     // root: the groups, before
inline constexpr char stationsAll[] = "stationsAll"; //       the stations
inline constexpr char keys[] = "keys";               // station: its keys, before
inline constexpr char name[] = "name";               //          its block of fields (a group's too)
inline constexpr char stations[] = "stations";       // group: after its block, the members

inline constexpr Field<StationKey> keyFields[] = {
    {"assignedKey", &StationKey::assigned},
    {"functionOfKey", &StationKey::function},
    {"modeKey", &StationKey::mode},
    {"nameOfKey", &StationKey::name},
    {"numberOfKey", &StationKey::number},
    {"prioriryKey", &StationKey::priority},
    {"uidOfKey", &StationKey::uid, true},
};

// The station's "name" block.
inline constexpr Field<Station> stationFields[] = {
    {"nameGateway", &Station::gateway},
    {"nameIP", &Station::ip, true},
    {"nameMaskNetwork", &Station::mask},
    {"nameOfID", &Station::id},
    {"nameOfStation", &Station::name},
};

// The group's "name" block.
inline constexpr Field<Group> groupFields[] = {
    {"nameOfGorup", &Group::name},
    {"nameOfID", &Group::id},
};

// A member of a group: only the station's name and id are kept.
inline constexpr Field<Station> memberFields[] = {
    {"nameOfID", &Station::id},
    {"nameOfStation", &Station::name},
};

// --- checks of the tables ------------------------------------------------------------
constexpr int compareNames(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return int(static_cast<unsigned char>(*a)) - int(static_cast<unsigned char>(*b));
}

template <typename Record, int N>
constexpr bool ascending(const Field<Record> (&fields)[N])
{
    for (int i = 1; i < N; ++i)
        if (compareNames(fields[i - 1].name, fields[i].name) >= 0)
            return false;
    return true;
}

static_assert(ascending(keyFields) && ascending(stationFields) && ascending(groupFields) && ascending(memberFields),
              "members are written in ascending order of their names");
static_assert(compareNames(groupsAll, stationsAll) < 0 && compareNames(keys, name) < 0
                  && compareNames(name, stations) < 0,
              "containers are written in ascending order of their names");
// The readers tell the fields of an object apart in a 32-bit set.
static_assert(sizeof keyFields / sizeof keyFields[0] < 32 && sizeof stationFields / sizeof stationFields[0] < 32,
              "the readers track up to 31 fields per object");

} // namespace ProjectFormat
