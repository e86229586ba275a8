// The fields the comparison and the merge look at, kind by kind of record,
// in the order a change lists them, with the names the text and JSON forms
// give them; and how each kind of record is paired (RevisionMatching.h).
#pragma once

#include "common/Records.h"
#include "project/ProjectDiff.h"
#include "project/RevisionMatching.h"

namespace Revision {

template <typename Record>
struct FieldOf
{
    Field field;
    QString Record::*member;
    const char *name; // in the text and JSON forms: "function"
};

inline constexpr FieldOf<Station> stationFields[] = {
    {Field::StationName, &Station::name, "name"},
    {Field::StationIp, &Station::ip, "ip"},
    {Field::StationMask, &Station::mask, "mask"},
    {Field::StationGateway, &Station::gateway, "gateway"},
};

inline constexpr FieldOf<StationKey> keyFields[] = {
    {Field::KeyNumber, &StationKey::number, "number"},
    {Field::KeyName, &StationKey::name, "name"},
    {Field::KeyFunction, &StationKey::function, "function"},
    {Field::KeyAssigned, &StationKey::assigned, "assigned"},
    {Field::KeyPriority, &StationKey::priority, "priority"},
    {Field::KeyMode, &StationKey::mode, "mode"},
    {Field::KeyUid, &StationKey::uid, "uid"},
};

inline constexpr FieldOf<Group> groupFields[] = {
    {Field::GroupName, &Group::name, "name"},
};

// A member keeps a station's name and identifier; the identifier pairs it.
inline constexpr FieldOf<Station> memberFields[] = {
    {Field::MemberName, &Station::name, "name"},
};

// The field's name in the text and JSON forms.
const char *fieldName(Field field);

// The member of a record a field names; nullptr when the field is not one of its kind.
template <typename Record>
QString Record::*memberOf(Field field);
template <>
QString Station::*memberOf<Station>(Field field); // a station's field or a member's
template <>
QString StationKey::*memberOf<StationKey>(Field field);
template <>
QString Group::*memberOf<Group>(Field field);

template <typename Record>
void setFields(Record *r, const Record &from, const QVector<const Change *> &changes)
{
    for (const Change *c : changes)
        if (QString Record::*m = memberOf<Record>(c->field))
            r->*m = from.*m;
}

// --- the kinds of record, for the code that treats them alike ---------------------------------

// A station: paired by identifier.
struct StationKind
{
    using Record = Station;
    static constexpr Level level = Level::Station;
    static const QString &name(const Station &s) { return s.id; }
    static constexpr bool hasSecond = false;
    static bool same(const Station &a, const Station &b);
};

// A key: by uid, then a key whose uid one side alone has by its number.
struct KeyKind
{
    using Record = StationKey;
    static constexpr Level level = Level::Key;
    static const QString &name(const StationKey &k) { return k.uid; }
    static constexpr bool hasSecond = true;
    static const QString &second(const StationKey &k) { return k.number; }
    static bool same(const StationKey &a, const StationKey &b) { return a == b; }
};

struct GroupKind
{
    using Record = Group;
    static constexpr Level level = Level::Group;
    static const QString &name(const Group &g) { return g.id; }
    static constexpr bool hasSecond = false;
    static bool same(const Group &a, const Group &b);
};

// A member: by the station identifier it keeps.
struct MemberKind
{
    using Record = Station;
    static constexpr Level level = Level::Member;
    static const QString &name(const Station &m) { return m.id; }
    static constexpr bool hasSecond = false;
    static bool same(const Station &a, const Station &b) { return a.id == b.id && a.name == b.name; }
};

template <typename Kind>
Detail::Matching matchList(const QVector<typename Kind::Record> &a, const QVector<typename Kind::Record> &b)
{
    const auto nameA = [&a](int i) -> const QString & { return Kind::name(a.at(i)); };
    const auto nameB = [&b](int j) -> const QString & { return Kind::name(b.at(j)); };
    if constexpr (Kind::hasSecond) {
        const auto secondA = [&a](int i) -> const QString & { return Kind::second(a.at(i)); };
        const auto secondB = [&b](int j) -> const QString & { return Kind::second(b.at(j)); };
        return Detail::match(a.size(), b.size(), nameA, nameB, secondA, secondB);
    } else {
        return Detail::match(a.size(), b.size(), nameA, nameB);
    }
}

// Pairs records that only two sides have (indices into each), as whole lists pair.
template <typename Kind>
QVector<QPair<int, int>> matchSubsets(const QVector<typename Kind::Record> &a, const QVector<int> &ai,
                                      const QVector<typename Kind::Record> &b, const QVector<int> &bi)
{
    const auto nameA = [&a](int i) -> const QString & { return Kind::name(a.at(i)); };
    const auto nameB = [&b](int j) -> const QString & { return Kind::name(b.at(j)); };
    if constexpr (Kind::hasSecond) {
        const auto secondA = [&a](int i) -> const QString & { return Kind::second(a.at(i)); };
        const auto secondB = [&b](int j) -> const QString & { return Kind::second(b.at(j)); };
        return Detail::matchIndices(ai, bi, nameA, nameB, secondA, secondB);
    } else {
        return Detail::matchIndices(ai, bi, nameA, nameB);
    }
}

inline Detail::Matching matchStations(const QVector<Station> &a, const QVector<Station> &b)
{
    return matchList<StationKind>(a, b);
}
inline Detail::Matching matchGroups(const QVector<Group> &a, const QVector<Group> &b)
{
    return matchList<GroupKind>(a, b);
}
inline Detail::Matching matchMembers(const QVector<Station> &a, const QVector<Station> &b)
{
    return matchList<MemberKind>(a, b);
}
inline Detail::Matching matchKeys(const QVector<StationKey> &a, const QVector<StationKey> &b)
{
    return matchList<KeyKind>(a, b);
}

} // namespace Revision
