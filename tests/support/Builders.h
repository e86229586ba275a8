// Stations, keys and groups for the tests, the benchmarks and the fuzz
// targets, all built here. A station made here passes every check until a
// test changes it; the modifiers return a changed copy, so a record reads
// as one expression: withKeys(station("KVT16-1", "CID 100"), {key("1", "1", "CID 101")}).
#pragma once

#include "common/ProjectDocument.h"
#include "common/Records.h"

#include <QString>
#include <QVector>

#include <functional>

namespace Kit {

// Mask 255.255.255.0, gateway 0.0.0.0, no keys.
Station station(const QString &name, const QString &id, const QString &ip = QStringLiteral("192.168.108.1"));
// The station's number ("CID <number>") and the name "<prefix><number>".
Station numberedStation(int number, const QString &ip, const QString &namePrefix = QStringLiteral("KVT16-"));
Station withKeys(Station s, const QVector<StationKey> &keys);
Station withGateway(Station s, const QString &gateway);
Station withMask(Station s, const QString &mask);
Station named(Station s, const QString &name);

// The uid "00000000-0000-4000-8000-" and the number text in twelve digits;
// the name "key <number>".
StationKey key(const QString &number, const QString &function = QString(), const QString &assigned = QString(),
               const QString &priority = QStringLiteral("1"), const QString &mode = QStringLiteral("2"));
StationKey withUid(StationKey k, const QString &uid);
StationKey keyNamed(StationKey k, const QString &name);
// Keys numbered 1 to count, key `number` made by make(number).
QVector<StationKey> keys(int count, const std::function<StationKey(int number)> &make);

Group group(const QString &name, const QString &id, const QVector<Station> &members = {});
// A group member as a project holds it: the station's name and id only.
Station member(const QString &name, const QString &id);
QVector<Station> members(const QVector<Station> &stations);

// A site-scale project, the same every run: `stations` stations (CID 100
// upward) with keysPerStation keys each, covering every function code, with
// assignments to stations and to groups; and stations / 10 groups of 10
// members, every station in one group. It passes verification.
inline constexpr int kSiteKeysPerStation = 32;
inline constexpr int kSiteMembersPerGroup = 10;
ProjectDocument site(int stations, int keysPerStation = kSiteKeysPerStation);

// The site of the end-to-end runs and the golden recordings: CID 100
// "Dispatcher" with nine keys, every function code among them, calling
// CID 101 and the group; CID 101 "Gate" with one key; CID 102 "Workshop"
// with none; all on 192.168.0.0/24 with the gateway 192.168.0.1, and in
// the group "All" (GR 1).
ProjectDocument smallSite();

// A plain firmware image of `bytes` bytes (at least 221) carrying the
// version markers 01 and 07, whose length is no multiple of 16 unless
// `bytes` is.
QByteArray firmwareImage(int bytes);

// Field by field, keys and members included.
bool sameStations(const QVector<Station> &a, const QVector<Station> &b);
bool sameGroups(const QVector<Group> &a, const QVector<Group> &b);

// A project document's text with every "uidOfKey" emptied: copies and
// imports give keys new uids, everything else must match.
QByteArray withoutKeyUids(const QByteArray &document);

// Text as a spreadsheet's Windows-1251 export writes it.
QByteArray cp1251(const QString &text);

} // namespace Kit
