#include "Site.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

namespace Bench {

namespace {

// A version-4 UUID text from a seeded generator, lowercase, no braces.
QString uid(QRandomGenerator &random)
{
    quint32 w[4];
    random.fillRange(w);
    w[1] = (w[1] & 0xffff0fffu) | 0x00004000u; // version 4
    w[2] = (w[2] & 0x3fffffffu) | 0x80000000u; // variant 1
    return QString::asprintf("%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16, w[1] & 0xffff, w[2] >> 16,
                             w[2] & 0xffff, w[3]);
}

} // namespace

ProjectDocument makeSite(int stations, int keysPerStation)
{
    QRandomGenerator random(20240601u);
    const int groups = stations / kMembersPerGroup;
    ProjectDocument p;
    p.stations.reserve(stations);
    for (int i = 0; i < stations; ++i) {
        Station s;
        s.name = QStringLiteral("KVT32 Hall %1").arg(i + 1);
        s.id = QStringLiteral("CID %1").arg(100 + i);
        s.ip = QStringLiteral("10.%1.%2.%3").arg(i / 62500).arg(i / 250 % 250).arg(i % 250 + 1);
        s.mask = QStringLiteral("255.255.0.0");
        s.gateway = QStringLiteral("10.0.0.254");
        s.keys.reserve(keysPerStation);
        for (int k = 0; k < keysPerStation; ++k) {
            StationKey key;
            key.uid = uid(random);
            key.number = QString::number(k + 1);
            key.name = QStringLiteral("Key %1").arg(k + 1);
            const int function = k % 7 + 1;
            key.function = QString::number(function);
            // Codes 1 and 6 call a station, 2 a group; the others take no target.
            if (function == 1 || function == 6)
                key.assigned = QStringLiteral("CID %1").arg(100 + (i + k + 1) % stations);
            else if (function == 2 && groups > 0)
                key.assigned = QStringLiteral("GR %1").arg((i + k) % groups + 1);
            else
                key.assigned = QString();
            key.priority = QString::number(k % 8 + 1);
            key.mode = QString::number(k % 2 + 1);
            s.keys.append(key);
        }
        p.stations.append(s);
    }
    p.groups.reserve(groups);
    for (int g = 0; g < groups; ++g) {
        Group group;
        group.name = QStringLiteral("Group call %1").arg(g + 1);
        group.id = QStringLiteral("GR %1").arg(g + 1);
        for (int m = 0; m < kMembersPerGroup; ++m) {
            const Station &station = p.stations[g * kMembersPerGroup + m];
            Station member; // as a project file gives it: name and id only
            member.name = station.name;
            member.id = station.id;
            group.stations.append(member);
        }
        p.groups.append(group);
    }
    return p;
}

QJsonDocument asJsonDocument(const ProjectDocument &p)
{
    QJsonArray stations;
    for (const Station &s : p.stations) {
        QJsonArray keys;
        for (const StationKey &k : s.keys)
            keys.append(QJsonObject{{"assignedKey", k.assigned}, {"functionOfKey", k.function}, {"modeKey", k.mode},
                                    {"nameOfKey", k.name}, {"numberOfKey", k.number}, {"prioriryKey", k.priority},
                                    {"uidOfKey", k.uid}});
        stations.append(QJsonObject{{"keys", keys},
                                    {"name", QJsonObject{{"nameGateway", s.gateway}, {"nameIP", s.ip},
                                                         {"nameMaskNetwork", s.mask}, {"nameOfID", s.id},
                                                         {"nameOfStation", s.name}}}});
    }
    QJsonArray groups;
    for (const Group &g : p.groups) {
        QJsonArray members;
        for (const Station &m : g.stations)
            members.append(QJsonObject{{"nameOfID", m.id}, {"nameOfStation", m.name}});
        groups.append(QJsonObject{{"name", QJsonObject{{"nameOfGorup", g.name}, {"nameOfID", g.id}}},
                                  {"stations", members}});
    }
    return QJsonDocument(QJsonObject{{"groupsAll", groups}, {"stationsAll", stations}});
}

} // namespace Bench
