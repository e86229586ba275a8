/*
 * Builds stations, keys, groups and whole projects as plain values, and compares or normalises the
 * results. The small builders take a record by value, set one field and return it, so calls nest.
 * site() and smallSite() combine them into complete projects. Nothing here depends on the clock or
 * on a random seed, so the same arguments give the same data in each run.
 */
#include "Builders.h"

#include "common/Protocol.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextCodec>

namespace Kit {

using Protocol::Kind;

Station station(const QString &name, const QString &id, const QString &ip)
{
    Station s;
    s.name = name;
    s.id = id;
    s.ip = ip;
    s.mask = QStringLiteral("255.255.255.0");
    s.gateway = QStringLiteral("0.0.0.0");
    return s;
}

Station numberedStation(int number, const QString &ip, const QString &namePrefix)
{
    return station(namePrefix + QString::number(number), Protocol::identifier(Kind::Station, number), ip);
}

Station withKeys(Station s, const QVector<StationKey> &keys)
{
    // Replaces the whole list; keys the station already had are not kept.
    s.keys = keys;
    return s;
}

Station withGateway(Station s, const QString &gateway)
{
    s.gateway = gateway;
    return s;
}

Station withMask(Station s, const QString &mask)
{
    s.mask = mask;
    return s;
}

Station named(Station s, const QString &name)
{
    s.name = name;
    return s;
}

StationKey key(const QString &number, const QString &function, const QString &assigned, const QString &priority,
               const QString &mode)
{
    StationKey k;
    // Number "7" ends the uid in 000000000007. The uid depends on the number alone, so keys with
    // the same number on two stations share it unless withUid() sets another.
    k.uid = QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, QLatin1Char('0'));
    k.number = number;
    k.name = QStringLiteral("key ") + number;
    k.function = function;
    k.assigned = assigned;
    k.priority = priority;
    k.mode = mode;
    return k;
}

StationKey withUid(StationKey k, const QString &uid)
{
    k.uid = uid;
    return k;
}

StationKey keyNamed(StationKey k, const QString &name)
{
    k.name = name;
    return k;
}

QVector<StationKey> keys(int count, const std::function<StationKey(int)> &make)
{
    QVector<StationKey> out;
    out.reserve(count);
    // Numbers start at 1, as make() expects, and a count of 0 gives an empty list.
    for (int number = 1; number <= count; ++number)
        out.append(make(number));
    return out;
}

Group group(const QString &name, const QString &id, const QVector<Station> &members)
{
    Group g;
    g.name = name;
    g.id = id;
    g.stations = members;
    return g;
}

Station member(const QString &name, const QString &id)
{
    Station s;
    s.name = name;
    s.id = id;
    return s;
}

QVector<Station> members(const QVector<Station> &stations)
{
    QVector<Station> out;
    out.reserve(stations.size());
    // Address, mask, gateway and keys are left at the record's defaults, so a member does not
    // compare equal to a station that has them set.
    for (const Station &s : stations)
        out.append(member(s.name, s.id));
    return out;
}

namespace {

// A version-4 UUID text from a seeded generator, lowercase, no braces.
QString uid(QRandomGenerator &random)
{
    // Four words give the 128 bits. The version sits in the top four bits of the low half of w[1],
    // and the variant in the top two bits of w[2], so the third block starts with 4 and the fourth
    // with 8, 9, a or b.
    quint32 w[4];
    random.fillRange(w);
    w[1] = (w[1] & 0xffff0fffu) | 0x00004000u; // version 4
    w[2] = (w[2] & 0x3fffffffu) | 0x80000000u; // variant 1
    // The middle words are split into halves for the dashes: a w[1] of 0x12344abc prints as
    // 1234-4abc.
    return QString::asprintf("%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16, w[1] & 0xffff, w[2] >> 16,
                             w[2] & 0xffff, w[3]);
}

} // namespace

ProjectDocument site(int stations, int keysPerStation)
{
    QRandomGenerator random(20240601u);
    // Whole groups only: 25 stations make 2 groups and the last five belong to none, while fewer
    // than ten stations make no group.
    const int groups = stations / kSiteMembersPerGroup;
    ProjectDocument p;
    p.stations.reserve(stations);
    for (int i = 0; i < stations; ++i) {
        Station s = withGateway(withMask(station(QStringLiteral("KVT32 Hall %1").arg(i + 1),
                                                 Protocol::identifier(Kind::Station, 100 + i),
                                                 QStringLiteral("10.%1.%2.%3")
                                                     .arg(i / 62500)
                                                     .arg(i / 250 % 250)
                                                     .arg(i % 250 + 1)),
                                         QStringLiteral("255.255.0.0")),
                                QStringLiteral("10.0.0.254"));
        s.keys.reserve(keysPerStation);
        for (int k = 0; k < keysPerStation; ++k) {
            const int function = k % 7 + 1;
            // Codes 1 and 6 call a station, 2 a group; the others take no target.
            QString assigned;
            // Targets wrap round the site: with 10 stations, the first key of the last one (i = 9,
            // k = 0) calls index 0, CID 100. The test on groups also keeps the remainder below
            // from dividing by zero.
            if (function == 1 || function == 6)
                assigned = Protocol::identifier(Kind::Station, 100 + (i + k + 1) % stations);
            else if (function == 2 && groups > 0)
                assigned = Protocol::identifier(Kind::Group, (i + k) % groups + 1);
            // One uid is drawn per key, station by station. Another draw from the generator, or
            // another loop order, would change the uids that follow.
            s.keys.append(keyNamed(withUid(key(QString::number(k + 1), QString::number(function), assigned,
                                               QString::number(k % 8 + 1), QString::number(k % 2 + 1)),
                                           uid(random)),
                                   QStringLiteral("Key %1").arg(k + 1)));
        }
        p.stations.append(s);
    }
    p.groups.reserve(groups);
    // Needs the finished station list, since members are copied from it. Group g takes the ten
    // stations from g * 10 on: g = 1 is GR 2 with CID 110 to CID 119.
    for (int g = 0; g < groups; ++g)
        p.groups.append(group(QStringLiteral("Group call %1").arg(g + 1), Protocol::identifier(Kind::Group, g + 1),
                              members(p.stations.mid(g * kSiteMembersPerGroup, kSiteMembersPerGroup))));
    return p;
}

ProjectDocument smallSite()
{
    const QString gateway = QStringLiteral("192.168.0.1");
    // Here k counts from 1, as keys() passes it, unlike the loop in site(). Keys 1 to 7 cover the
    // seven codes, and keys 8 and 9 start again with codes 1 and 2.
    auto siteKey = [](int k) {
        // Codes 1 and 6 call CID 101, 2 the group, the others nothing.
        const int function = (k - 1) % 7 + 1;
        const QString assigned = function == 2 ? QStringLiteral("GR 1")
            : function == 1 || function == 6   ? QStringLiteral("CID 101")
                                               : QString();
        return keyNamed(key(QString::number(k), QString::number(function), assigned, QString::number((k - 1) % 8 + 1),
                            QString::number(k % 2 + 1)),
                        QStringLiteral("Key %1").arg(k));
    };
    ProjectDocument p;
    p.stations = {withKeys(withGateway(station(QStringLiteral("Dispatcher"), QStringLiteral("CID 100"),
                                               QStringLiteral("192.168.0.100")),
                                       gateway),
                           keys(9, siteKey)),
                  withKeys(withGateway(station(QStringLiteral("Gate"), QStringLiteral("CID 101"),
                                               QStringLiteral("192.168.0.101")),
                                       gateway),
                           keys(1, siteKey)),
                  withGateway(station(QStringLiteral("Workshop"), QStringLiteral("CID 102"),
                                      QStringLiteral("192.168.0.102")),
                              gateway)};
    p.groups = {group(QStringLiteral("All"), QStringLiteral("GR 1"), p.stations)};
    return p;
}

QByteArray firmwareImage(int bytes)
{
    QByteArray image;
    image.reserve(bytes);
    // The multiplier is odd, so the low byte runs through all 256 values before the pattern
    // repeats.
    for (int i = 0; i < bytes; ++i)
        image.append(char((i * 13 + 5) & 0xff));
    // Each marker is exactly as long as the bytes it replaces, 18 and 21, so the image keeps its
    // size. The second ends at offset 221, which sets the smallest usable image.
    image.replace(100, 18, "firmwareVersion_01");
    image.replace(200, 21, "firmwareSubVersion_07");
    return image;
}

bool sameStations(const QVector<Station> &a, const QVector<Station> &b)
{
    if (a.size() != b.size())
        return false;
    // Compared by position: the same stations in another order count as different.
    for (int i = 0; i < a.size(); ++i) {
        const Station &x = a[i];
        const Station &y = b[i];
        if (x.name != y.name || x.id != y.id || x.ip != y.ip || x.mask != y.mask || x.gateway != y.gateway
            || x.keys != y.keys)
            return false;
    }
    return true;
}

bool sameGroups(const QVector<Group> &a, const QVector<Group> &b)
{
    if (a.size() != b.size())
        return false;
    // Members go through sameStations(), so their order counts too.
    for (int i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].id != b[i].id || !sameStations(a[i].stations, b[i].stations))
            return false;
    return true;
}

QByteArray withoutKeyUids(const QByteArray &document)
{
    // Matches one space on either side of the colon and stops at the next quote; a document spaced
    // differently passes through unchanged.
    static const QRegularExpression uid(QStringLiteral("\"uidOfKey\" : \"[^\"]*\""));
    // Latin-1 maps each byte to one character and back, so UTF-8 text elsewhere in the document
    // survives the round trip.
    return QString::fromLatin1(document).replace(uid, QStringLiteral("\"uidOfKey\" : \"\"")).toLatin1();
}

QByteArray cp1251(const QString &text)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(text);
}

} // namespace Kit
