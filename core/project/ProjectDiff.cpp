/*
 * Lists the differences between two projects, A and B, and builds a copy of A with chosen ones
 * taken from B. Comparison pairs the records, then walks the paired lists to append the Change
 * rows; the pairings of stations and groups go into the Diff beside them. takeChanges() sorts the
 * chosen rows into a ListPick per list, rebuilds the affected stations and groups with their keys
 * and members, and then puts the outer lists together. Rows name records by index, so a Diff has
 * to be used with the two projects it was made from, unchanged since.
 */
#include "project/ProjectDiff.h"

#include "project/ProjectModel.h"
#include "project/RevisionFields.h"
#include "project/RevisionMatching.h"

#include <QHash>

namespace Revision {

using namespace Detail;

namespace {

// --- walking two paired lists in the order the changes are listed in ------------------------

// B's order, with each record only A has where it stood: before the first
// paired record that came after it in A.
template <typename Paired, typename Added, typename Removed>
void walk(const Matching &m, const Paired &paired, const Added &added, const Removed &removed)
{
    // The first place in A not yet passed; a paired record before it that has not come up yet
    // waits for its turn in B.
    int nextA = 0;
    const auto removedBefore = [&](int limit) {
        for (; nextA < limit; ++nextA)
            if (m.bOfA.at(nextA) < 0)
                removed(nextA);
    };
    for (int j = 0; j < m.aOfB.size(); ++j) {
        const int i = m.aOfB.at(j);
        if (i < 0) {
            added(j);
            continue;
        }
        removedBefore(i);
        // qMax keeps nextA from going back when B has another order. With A = x, y, z and B = z,
        // x, the pair of z (i = 2) reports y as removed and sets nextA to 3; x (i = 0) then leaves
        // it at 3. Set back to 1, it would let the last call report y a second time.
        nextA = qMax(nextA, i + 1);
        paired(i, j);
    }
    removedBefore(m.bOfA.size());
}

// --- the comparison ----------------------------------------------------------------------------

class Comparison
{
public:
    Comparison(const ProjectDocument &a, const ProjectDocument &b) : m_a(a), m_b(b) {}

    Diff run()
    {
        const Matching stations = matchStations(m_a.stations, m_b.stations);
        const Matching groups = matchGroups(m_a.groups, m_b.groups);
        // Fills the two renumbered maps that the callbacks of the walk below read, so it has to
        // come first.
        findRenumbered(stations);
        const QVector<bool> stationMoved = movedInB(stations);
        walk(
            stations,
            [&](int i, int j) { compareStations(i, j, stationMoved.at(j)); },
            [&](int j) { add(Level::Station, Change::Kind::Added, -1, j, -1, -1, m_renumberedOfB.value(j, -1)); },
            [&](int i) { add(Level::Station, Change::Kind::Removed, i, -1, -1, -1, m_renumberedOfA.value(i, -1)); });
        const QVector<bool> groupMoved = movedInB(groups);
        walk(
            groups, [&](int i, int j) { compareGroups(i, j, groupMoved.at(j)); },
            [&](int j) { add(Level::Group, Change::Kind::Added, -1, j); },
            [&](int i) { add(Level::Group, Change::Kind::Removed, i, -1); });
        m_diff.stationOfB = stations.aOfB;
        m_diff.groupOfB = groups.aOfB;
        // A member is not moved by a plain return. This hands m_diff over, so a Comparison is good
        // for one run.
        return std::move(m_diff);
    }

private:
    void add(Level level, Change::Kind kind, int a, int b, int itemA = -1, int itemB = -1, int renumbered = -1,
             Field field = Field::None)
    {
        Change c;
        c.level = level;
        c.kind = kind;
        c.field = field;
        c.a = a;
        c.b = b;
        c.itemA = itemA;
        c.itemB = itemB;
        c.renumbered = renumbered;
        m_diff.changes.append(c);
    }

    void compareStations(int i, int j, bool moved)
    {
        const Station &sa = m_a.stations.at(i);
        const Station &sb = m_b.stations.at(j);
        if (moved)
            add(Level::Station, Change::Kind::Moved, i, j);
        if (sameStation(sa, sb))
            return;
        // The table holds pointers to members, so one loop serves the fields and gives one row for
        // each that differs. A field missing from the table gets no row.
        for (const FieldOf<Station> &f : stationFields)
            if (sa.*f.member != sb.*f.member)
                add(Level::Station, Change::Kind::Changed, i, j, -1, -1, -1, f.field);
        const Matching keys = matchKeys(sa.keys, sb.keys);
        const QVector<bool> keyMoved = movedInB(keys);
        walk(
            keys,
            [&](int ki, int kj) {
                if (keyMoved.at(kj))
                    add(Level::Key, Change::Kind::Moved, i, j, ki, kj);
                const StationKey &ka = sa.keys.at(ki);
                const StationKey &kb = sb.keys.at(kj);
                if (ka == kb)
                    return;
                for (const FieldOf<StationKey> &f : keyFields)
                    if (ka.*f.member != kb.*f.member)
                        add(Level::Key, Change::Kind::Changed, i, j, ki, kj, -1, f.field);
            },
            [&](int kj) { add(Level::Key, Change::Kind::Added, i, j, -1, kj); },
            [&](int ki) { add(Level::Key, Change::Kind::Removed, i, j, ki, -1); });
    }

    void compareGroups(int i, int j, bool moved)
    {
        const Group &ga = m_a.groups.at(i);
        const Group &gb = m_b.groups.at(j);
        if (moved)
            add(Level::Group, Change::Kind::Moved, i, j);
        if (sameGroup(ga, gb))
            return;
        for (const FieldOf<Group> &f : groupFields)
            if (ga.*f.member != gb.*f.member)
                add(Level::Group, Change::Kind::Changed, i, j, -1, -1, -1, f.field);
        const Matching members = matchMembers(ga.stations, gb.stations);
        const QVector<bool> memberMoved = movedInB(members);
        walk(
            members,
            [&](int mi, int mj) {
                if (memberMoved.at(mj))
                    add(Level::Member, Change::Kind::Moved, i, j, mi, mj);
                const Station &ma = ga.stations.at(mi);
                const Station &mb = gb.stations.at(mj);
                // A member is stored as a Station, but just the fields in memberFields are
                // compared here; a difference in another one gives no row.
                for (const FieldOf<Station> &f : memberFields)
                    if (ma.*f.member != mb.*f.member)
                        add(Level::Member, Change::Kind::Changed, i, j, mi, mj, -1, f.field);
            },
            [&](int mj) { add(Level::Member, Change::Kind::Added, i, j, -1, mj); },
            [&](int mi) { add(Level::Member, Change::Kind::Removed, i, j, mi, -1); });
    }

    // A station removed and one added with the same name and the same key
    // uids, in order: most likely one station given a new identifier.
    void findRenumbered(const Matching &m)
    {
        // The name and the key uids in list order; the identifier is left out, being what changed.
        // A station without keys is known by its name alone, and the same keys in another order
        // give another signature.
        const auto signature = [](const Station &s) {
            QString text = s.name;
            text.reserve(text.size() + s.keys.size() * 37);
            for (const StationKey &k : s.keys)
                text += QLatin1Char('\n') + k.uid;
            return text;
        };
        QHash<QString, QVector<int>> removed;
        for (int i = 0; i < m.bOfA.size(); ++i)
            if (m.bOfA.at(i) < 0)
                removed[signature(m_a.stations.at(i))].append(i);
        if (removed.isEmpty())
            return;
        for (int j = 0; j < m.aOfB.size(); ++j) {
            if (m.aOfB.at(j) >= 0)
                continue;
            const auto found = removed.find(signature(m_b.stations.at(j)));
            // A used-up list stays in the hash, hence the second test. With removed stations of
            // one signature at 2 and 5, and added ones at 1, 4 and 6, the pairs are 2 with 1 and 5
            // with 4; the station at 6 gets no partner.
            if (found == removed.end() || found->isEmpty())
                continue;
            const int i = found->takeFirst();
            m_renumberedOfA.insert(i, j);
            m_renumberedOfB.insert(j, i);
        }
    }

    const ProjectDocument &m_a;
    const ProjectDocument &m_b;
    Diff m_diff;
    QHash<int, int> m_renumberedOfA;
    QHash<int, int> m_renumberedOfB;
};

// --- taking changes ----------------------------------------------------------------------------

// The changes taken into one list of records (the stations, a station's
// keys, the groups, a group's members): which records of A go, which of B
// come or move, and the fields taken for each pair.
struct ListPick
{
    QVector<bool> keepA;
    QVector<bool> placeB;
    QHash<int, QVector<const Change *>> edits; // by the place in A of a paired record

    ListPick(int a, int b) : keepA(a, true), placeB(b, false) {}

    // The places are those within the list at hand: c.a and c.b for stations and groups, itemA and
    // itemB for keys and members. The -1 of an added or removed record is on the side its case
    // does not touch.
    void take(const Change &c, int a, int b)
    {
        switch (c.kind) {
        case Change::Kind::Added:
            placeB[b] = true;
            break;
        case Change::Kind::Removed:
            keepA[a] = false;
            break;
        case Change::Kind::Moved:
            // A move is a removal from A's order and a placing in B's: a record going from 2 to 0
            // clears keepA[2] and sets placeB[0]. Its content still comes from A in reordered(),
            // so field changes that were not chosen do not come along.
            keepA[a] = false;
            placeB[b] = true;
            break;
        case Change::Kind::Changed:
            edits[a].append(&c);
            break;
        }
    }
};

Matching fromPairs(int aCount, const QVector<int> &aOfB)
{
    Matching m;
    m.reset(aCount, aOfB.size());
    for (int j = 0; j < aOfB.size(); ++j)
        if (aOfB.at(j) >= 0)
            m.pair(aOfB.at(j), j);
    return m;
}

// Builds the new list in the order given by orderAfterTaking(), whose entries are a side (0 for A)
// and a place on that side. edited gets a place in A and returns that record with its chosen
// fields.
template <typename Record, typename Edit>
QVector<Record> reordered(const QVector<Record> &a, const QVector<Record> &b, const Matching &m, const ListPick &pick,
                          const Edit &edited)
{
    QVector<Record> out;
    const QVector<QPair<int, int>> order = orderAfterTaking(m, pick.keepA, pick.placeB);
    out.reserve(order.size());
    // A record placed from B that has a partner is A's record with its edits; one without a
    // partner is copied whole from B.
    for (const auto &place : order) {
        if (place.first == 0)
            out.append(edited(place.second));
        else if (m.aOfB.at(place.second) >= 0)
            out.append(edited(m.aOfB.at(place.second)));
        else
            out.append(b.at(place.second));
    }
    return out;
}

// Whether the list's order or membership changes at all: else the records
// are edited in place, and the list keeps sharing what it does not change.
bool reshapes(const ListPick &pick)
{
    return pick.keepA.contains(false) || pick.placeB.contains(true);
}

} // namespace

Diff compareProjects(const ProjectDocument &a, const ProjectDocument &b)
{
    return Comparison(a, b).run();
}

ProjectDocument takeChanges(const ProjectDocument &a, const ProjectDocument &b, const Diff &diff,
                            const QVector<bool> &taken)
{
    ListPick stations(a.stations.size(), b.stations.size());
    ListPick groups(a.groups.size(), b.groups.size());
    // The keys (members) of each paired station (group) that changes, by its place in A.
    QHash<int, QVector<const Change *>> keyChanges;
    QHash<int, QVector<const Change *>> memberChanges;
    QHash<int, int> stationPartner;
    QHash<int, int> groupPartner;
    for (int k = 0; k < diff.changes.size() && k < taken.size(); ++k) {
        if (!taken.at(k))
            continue;
        const Change &c = diff.changes.at(k);
        switch (c.level) {
        case Level::Station:
            stations.take(c, c.a, c.b);
            break;
        case Level::Key:
            // Key rows are made just for paired stations, so c.a and c.b are both real places.
            keyChanges[c.a].append(&c);
            stationPartner[c.a] = c.b;
            break;
        case Level::Group:
            groups.take(c, c.a, c.b);
            break;
        case Level::Member:
            memberChanges[c.a].append(&c);
            groupPartner[c.a] = c.b;
            break;
        }
    }
    // Stations with field changes but no key changes are not in the map yet. The edits of one
    // station share one partner, so the first gives b for them all.
    for (auto it = stations.edits.cbegin(); it != stations.edits.cend(); ++it)
        stationPartner[it.key()] = it.value().first()->b;
    for (auto it = groups.edits.cbegin(); it != groups.edits.cend(); ++it)
        groupPartner[it.key()] = it.value().first()->b;

    // Each paired record with changes taken, built once.
    QHash<int, Station> editedStations;
    for (auto it = stationPartner.cbegin(); it != stationPartner.cend(); ++it) {
        const Station &from = b.stations.at(it.value());
        Station s = a.stations.at(it.key());
        setFields(&s, from, stations.edits.value(it.key()));
        const QVector<const Change *> changes = keyChanges.value(it.key());
        if (!changes.isEmpty()) {
            ListPick keys(s.keys.size(), from.keys.size());
            for (const Change *c : changes)
                keys.take(*c, c->itemA, c->itemB);
            const QVector<StationKey> original = s.keys;
            const auto edited = [&](int ki) {
                StationKey key = original.at(ki);
                const auto e = keys.edits.constFind(ki);
                // A key with no field change chosen comes back as it is in A, even when it moves.
                if (e != keys.edits.cend())
                    setFields(&key, from.keys.at(e->first()->itemB), *e);
                return key;
            };
            if (reshapes(keys)) {
                // The Diff holds no pairing of keys, so they are matched again, from the same two
                // lists as in compareStations().
                s.keys = reordered(original, from.keys, matchKeys(original, from.keys), keys, edited);
            } else {
                for (auto e = keys.edits.cbegin(); e != keys.edits.cend(); ++e)
                    s.keys[e.key()] = edited(e.key());
            }
        }
        editedStations.insert(it.key(), std::move(s));
    }
    QHash<int, Group> editedGroups;
    for (auto it = groupPartner.cbegin(); it != groupPartner.cend(); ++it) {
        const Group &from = b.groups.at(it.value());
        Group g = a.groups.at(it.key());
        setFields(&g, from, groups.edits.value(it.key()));
        const QVector<const Change *> changes = memberChanges.value(it.key());
        if (!changes.isEmpty()) {
            ListPick members(g.stations.size(), from.stations.size());
            for (const Change *c : changes)
                members.take(*c, c->itemA, c->itemB);
            const QVector<Station> original = g.stations;
            const auto edited = [&](int mi) {
                Station member = original.at(mi);
                const auto e = members.edits.constFind(mi);
                if (e != members.edits.cend())
                    setFields(&member, from.stations.at(e->first()->itemB), *e);
                return member;
            };
            if (reshapes(members)) {
                g.stations = reordered(original, from.stations, matchMembers(original, from.stations), members, edited);
            } else {
                for (auto e = members.edits.cbegin(); e != members.edits.cend(); ++e)
                    g.stations[e.key()] = edited(e.key());
            }
        }
        editedGroups.insert(it.key(), std::move(g));
    }

    ProjectDocument out = a;
    // A station without chosen field or key changes is not in editedStations, hence the fallback
    // to A's record.
    const auto stationAt = [&](int i) { return editedStations.value(i, a.stations.at(i)); };
    if (reshapes(stations)) {
        out.stations = reordered(a.stations, b.stations, fromPairs(a.stations.size(), diff.stationOfB), stations,
                                 stationAt);
    } else {
        // Writing by place works because no station is added, removed or moved here, so A's places
        // still hold.
        for (auto it = editedStations.cbegin(); it != editedStations.cend(); ++it)
            out.stations[it.key()] = it.value();
    }
    const auto groupAt = [&](int i) { return editedGroups.value(i, a.groups.at(i)); };
    if (reshapes(groups)) {
        out.groups = reordered(a.groups, b.groups, fromPairs(a.groups.size(), diff.groupOfB), groups, groupAt);
    } else {
        for (auto it = editedGroups.cbegin(); it != editedGroups.cend(); ++it)
            out.groups[it.key()] = it.value();
    }
    return out;
}

Owner ownerOf(const Change &c)
{
    // A key's change belongs to its station and a member's to its group. The item places are
    // dropped, so changes within one record give equal owners.
    const bool group = c.level == Level::Group || c.level == Level::Member;
    return {group ? Level::Group : Level::Station, c.a, c.b};
}

} // namespace Revision
