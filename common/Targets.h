// What a key's assignment calls: the identity a station or group answers to,
// the identities of a project's stations and groups, and whether a key calls
// one the project does not have. The findings' warning and the key table's
// red cell ask the same question here.
#pragma once

#include "common/Records.h"

#include <QSet>
#include <QString>
#include <QVector>

// Prefix and number, however the text is spaced ("CID 100", "CID,100" and
// "CID 0100" are one station). Empty for a malformed identifier.
QString identifierIdentity(const QString &id);

// The identities of every station and group.
QSet<QString> targetIdentities(const QVector<Station> &stations, const QVector<Group> &groups);

// A key of this function and assignment passes the project check (a function
// that calls a station or group, a well-formed "CID n" within the station
// range or "GR n") but calls an identity that is not among these.
bool callsMissingTarget(const QString &function, const QString &assigned, const QSet<QString> &identities);

// The project's station a group member stands for, when the member's record
// no longer matches one (the station renamed or renumbered since it joined):
// the first station with the member's identifier, else the only station with
// its name. station is -1 when neither is found.
struct MemberMatch
{
    int station = -1;
    bool byId = false; // found by identifier: the name differs; else by name: the identifier differs
};
MemberMatch matchMember(const Station &member, const QVector<Station> &stations);
