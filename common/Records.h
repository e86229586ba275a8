// The records of a project. Plain values; every field is text except the two
// integers of Macro. A field never set is a null string, which compares equal
// to the empty string everywhere.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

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
    QString reportedIp;       // the address of the device's last report; empty until then
};

// Made of implicitly shared Qt values only, so a container may move them in
// memory as bytes: removing a station from 20,000 costs a memmove, not 20,000
// assignments.
Q_DECLARE_TYPEINFO(StationKey, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(Station, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(Group, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(Macro, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(StationStatus, Q_MOVABLE_TYPE);
