// The records of a project. Plain values; every field is text except the two
// integers of Macro. A field never set is a null string, which compares equal
// to the empty string everywhere.
#pragma once

#include <QString>
#include <QVector>

struct StationKey
{
    QString uid;      // random version-4 UUID, lowercase, no braces
    QString number;   // "1".."128"; empty for a key just added
    QString name;
    QString function; // "1".."7"; empty = not chosen
    QString assigned; // "CID n" or "GR n"; empty = nothing
    QString priority; // "1".."8"
    QString mode;     // "1" latching, "2" non-latching

    bool operator==(const StationKey &o) const
    {
        return mode == o.mode && uid == o.uid && name == o.name && assigned == o.assigned
            && number == o.number && priority == o.priority && function == o.function;
    }
    bool operator!=(const StationKey &o) const { return !(*this == o); }
};

struct Station
{
    QString name;    // display name; the model is read from it at creation
    QString id;      // "CID n": the key every operation finds a station by
    QString ip;
    QString mask;
    QString gateway;
    QVector<StationKey> keys;
};

// A member of a group is a copy of a station; only its name and id are used.
struct Group
{
    QString name;
    QString id; // "GR n"
    QVector<Station> stations;
};

struct Macro
{
    int priority = 0;
    int repeat = 0;
    QString name; // the key
    QString message;
};

// One row of the programmer window's device list.
struct StationStatus
{
    QString color; // "grey", "green" or "red"
    QString version;
    QString fwName;
    QString mac;
    QVector<Station> station; // exactly one: the project station at request time
};
