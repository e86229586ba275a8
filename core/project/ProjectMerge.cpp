/*
 * Merges two edited copies of a project against their common base, and applies theirs' side of the
 * recorded conflicts to a project. Merger::run() sends the stations and then the groups through
 * mergeList(), which pairs the records, settles each pair and then works out the order;
 * mergeStation() and mergeGroup() call it again for keys and members, so one set of rules serves
 * all four lists. Conflicts are gathered per record and put out in the order of the result.
 * withTheirs() walks such conflicts in sequence, finds the records by name and changes only its
 * own copy.
 */
#include "project/ProjectMerge.h"

#include "project/ProjectModel.h"
#include "project/RevisionFields.h"
#include "project/RevisionMatching.h"

#include <QHash>

namespace Revision {

using namespace Detail;

namespace {

// --- what a conflict keeps of each kind of record ------------------------------------------

void describe(Conflict &c, StationKind, const Station &r, const QString &) { c.owner = r.id; }
// The Kind argument only selects the overload, so that mergeFields() and mergeList() can fill a
// conflict without knowing the record type. A key or a member needs its owner as well, since
// withTheirs() looks up the owner first and the item within it.
void describe(Conflict &c, KeyKind, const StationKey &r, const QString &owner)
{
    c.owner = owner;
    c.item = r.uid;
    c.itemNumber = r.number;
}
void describe(Conflict &c, GroupKind, const Group &r, const QString &) { c.owner = r.id; }
void describe(Conflict &c, MemberKind, const Station &r, const QString &owner)
{
    c.owner = owner;
    c.item = r.id;
}

// Stations and members are both Station records and share c.station; c.level tells which of the
// two it holds.
void keepTheirs(Conflict &c, StationKind, const Station &r) { c.station = r; }
void keepTheirs(Conflict &c, KeyKind, const StationKey &r) { c.key = r; }
void keepTheirs(Conflict &c, GroupKind, const Group &r) { c.group = r; }
void keepTheirs(Conflict &c, MemberKind, const Station &r) { c.station = r; }

// Compares by position, so a mere reorder makes the lists differ. The size check comes first
// because the loop indexes b with a's range; vectors that still share their data need no walk.
template <typename Kind>
bool sameList(const QVector<typename Kind::Record> &a, const QVector<typename Kind::Record> &b)
{
    if (a.size() != b.size())
        return false;
    if (a.isSharedWith(b))
        return true;
    for (int i = 0; i < a.size(); ++i)
        if (!Kind::same(a.at(i), b.at(i)))
            return false;
    return true;
}

// One record of the merge: its places in the three lists (-1 where it is not).
struct Element
{
    int base = -1;
    int ours = -1;
    int theirs = -1;
    // Settled only once both sides are known. An element that stays false is left out of the
    // result but keeps its place here, because it may still carry a conflict to report.
    bool present = false;
};

// Holds nothing but the shortcut setting; what a merge gathers lives in the calls themselves, so
// the nested merges of keys and members don't mix with the list around them.
class Merger
{
public:
    explicit Merger(bool shortcuts) : m_shortcuts(shortcuts) {}

    MergeResult run(const ProjectDocument &base, const ProjectDocument &ours, const ProjectDocument &theirs)
    {
        MergeResult r;
        // Stations go first and both calls append to r.conflicts, which gives the order
        // MergeResult promises. The owner is empty because these two lists belong to no record.
        r.merged.stations = mergeList<StationKind>(
            base.stations, ours.stations, theirs.stations, QString(),
            [this](const Station &b, const Station &o, const Station &t, QVector<Conflict> *c) {
                return mergeStation(b, o, t, c);
            },
            &r.conflicts);
        r.merged.groups = mergeList<GroupKind>(
            base.groups, ours.groups, theirs.groups, QString(),
            [this](const Group &b, const Group &o, const Group &t, QVector<Conflict> *c) {
                return mergeGroup(b, o, t, c);
            },
            &r.conflicts);
        return r;
    }

private:
    // Expects *out to start as a copy of ours, so only two cases need work. With base "1", ours
    // "1" and theirs "2" the result takes "2". With base "1", ours "2" and theirs "3" it keeps "2"
    // and a conflict notes all three. When theirs still equals base, or equals ours, the copied
    // value is already right.
    template <typename Kind, int N>
    static void mergeFields(typename Kind::Record *out, const typename Kind::Record &b, const typename Kind::Record &o,
                            const typename Kind::Record &t, const FieldOf<typename Kind::Record> (&fields)[N],
                            const QString &owner, QVector<Conflict> *conflicts)
    {
        for (const FieldOf<typename Kind::Record> &f : fields) {
            const QString &vb = b.*f.member;
            const QString &vo = o.*f.member;
            const QString &vt = t.*f.member;
            if (vo == vb) {
                out->*f.member = vt;
            } else if (vt != vb && vt != vo) {
                Conflict c;
                c.kind = Conflict::Kind::Field;
                c.level = Kind::level;
                c.field = f.field;
                describe(c, Kind(), o, owner);
                c.base = vb;
                c.ours = vo;
                c.theirs = vt;
                c.theirsHas = true;
                conflicts->append(std::move(c));
            }
        }
    }

    Station mergeStation(const Station &b, const Station &o, const Station &t, QVector<Conflict> *conflicts)
    {
        Station r = o;
        mergeFields<StationKind>(&r, b, o, t, stationFields, QString(), conflicts);
        // Replaces the keys that came with the copy of ours. Conflicts of the station's own fields
        // are already in the list by now, so they come before those of its keys.
        r.keys = mergeList<KeyKind>(
            b.keys, o.keys, t.keys, o.id,
            [&o](const StationKey &kb, const StationKey &ko, const StationKey &kt, QVector<Conflict> *c) {
                StationKey k = ko;
                mergeFields<KeyKind>(&k, kb, ko, kt, keyFields, o.id, c);
                return k;
            },
            conflicts);
        return r;
    }

    Group mergeGroup(const Group &b, const Group &o, const Group &t, QVector<Conflict> *conflicts)
    {
        Group r = o;
        mergeFields<GroupKind>(&r, b, o, t, groupFields, QString(), conflicts);
        // Members are merged like keys: the group's identifier as ours has it becomes the owner of
        // their conflicts, and each member starts as ours' record.
        r.stations = mergeList<MemberKind>(
            b.stations, o.stations, t.stations, o.id,
            [&o](const Station &mb, const Station &mo, const Station &mt, QVector<Conflict> *c) {
                Station m = mo;
                mergeFields<MemberKind>(&m, mb, mo, mt, memberFields, o.id, c);
                return m;
            },
            conflicts);
        return r;
    }

    // The three-way merge of one list of records (the stations, a station's
    // keys, the groups, a group's members); owner names the station or
    // group the list belongs to.
    template <typename Kind, typename MergeRecord>
    QVector<typename Kind::Record> mergeList(const QVector<typename Kind::Record> &base,
                                             const QVector<typename Kind::Record> &ours,
                                             const QVector<typename Kind::Record> &theirs, const QString &owner,
                                             const MergeRecord &mergeRecord, QVector<Conflict> *conflicts)
    {
        using Record = typename Kind::Record;
        // Most lists one side or neither changed: the other's, shared.
        if (m_shortcuts) {
            // Because sameList() also compares the order, an untouched list can hand over the
            // other side whole, its reorder included. Returning the vector shares its data instead
            // of copying the records.
            if (sameList<Kind>(ours, base))
                return theirs;
            if (sameList<Kind>(theirs, base) || sameList<Kind>(ours, theirs))
                return ours;
        }

        const Matching mo = matchList<Kind>(base, ours);
        const Matching mt = matchList<Kind>(base, theirs);
        QVector<Element> elements;
        elements.reserve(base.size() + ours.size() + theirs.size());
        QVector<int> ofOurs(ours.size(), -1);
        QVector<int> ofTheirs(theirs.size(), -1);
        // Base records take the first elements in their own order, so element k is base record k
        // while k is below base.size(). The last pass over the conflicts relies on this.
        for (int i = 0; i < base.size(); ++i) {
            Element e;
            e.base = i;
            e.ours = mo.bOfA.at(i);
            e.theirs = mt.bOfA.at(i);
            if (e.ours >= 0)
                ofOurs[e.ours] = elements.size();
            if (e.theirs >= 0)
                ofTheirs[e.theirs] = elements.size();
            elements.append(e);
        }
        // What both sides added, paired as the lists are.
        QVector<int> oursAdded, theirsAdded;
        for (int o = 0; o < ours.size(); ++o)
            if (mo.aOfB.at(o) < 0)
                oursAdded.append(o);
        for (int t = 0; t < theirs.size(); ++t)
            if (mt.aOfB.at(t) < 0)
                theirsAdded.append(t);
        // A pair becomes one element with two places, so a record added on both sides appears once
        // in the result and a difference in its content can be seen as BothAdded.
        for (const auto &p : matchSubsets<Kind>(ours, oursAdded, theirs, theirsAdded)) {
            ofOurs[p.first] = ofTheirs[p.second] = elements.size();
            elements.append({-1, p.first, p.second, false});
        }
        for (const int o : qAsConst(oursAdded))
            if (ofOurs.at(o) < 0) {
                ofOurs[o] = elements.size();
                elements.append({-1, o, -1, false});
            }
        // After this loop each record of ours and of theirs has its element, so the entries of
        // ofOurs and ofTheirs can be used as indexes below without a check for -1.
        for (const int t : qAsConst(theirsAdded))
            if (ofTheirs.at(t) < 0) {
                ofTheirs[t] = elements.size();
                elements.append({-1, -1, t, false});
            }

        // What becomes of each record, and the conflicts it brings.
        QVector<Record> records(elements.size());
        // Conflicts wait here under their element's index, because the place of the record in the
        // result isn't known until the order is settled.
        QHash<int, QVector<Conflict>> found;
        const auto conflict = [&](int index, Conflict::Kind kind, const Record &subject, const Record *theirsRecord) {
            const Element &e = elements.at(index);
            Conflict c;
            c.kind = kind;
            c.level = Kind::level;
            describe(c, Kind(), subject, owner);
            if (theirsRecord) {
                c.theirsHas = true;
                keepTheirs(c, Kind(), *theirsRecord);
                // Names the record just before it in theirs' list: at place 2 that is the record
                // at place 1. At place 0 there is none, and the empty name means first.
                c.theirsAfter = e.theirs > 0 ? Kind::name(theirs.at(e.theirs - 1)) : QString();
            }
            found[index].append(std::move(c));
        };
        // Which of the three places exist decides the case. A record found only in the base was
        // removed by both sides; it matches no branch, stays absent and brings no conflict.
        for (int k = 0; k < elements.size(); ++k) {
            Element &e = elements[k];
            const Record *b = e.base >= 0 ? &base.at(e.base) : nullptr;
            const Record *o = e.ours >= 0 ? &ours.at(e.ours) : nullptr;
            const Record *t = e.theirs >= 0 ? &theirs.at(e.theirs) : nullptr;
            if (b && o && t) {
                e.present = true;
                if (m_shortcuts && Kind::same(*o, *b))
                    records[k] = *t;
                else if (m_shortcuts && (Kind::same(*t, *b) || Kind::same(*o, *t)))
                    records[k] = *o;
                else
                    records[k] = mergeRecord(*b, *o, *t, &found[k]);
            } else if (b && o) {
                // Theirs removed it: gone, unless ours changed it.
                if (!Kind::same(*o, *b)) {
                    e.present = true;
                    records[k] = *o;
                    // Without a record of theirs, theirsHas stays false, which says that taking
                    // theirs means removing the record.
                    conflict(k, Conflict::Kind::ChangedRemoved, *o, nullptr);
                }
            } else if (b && t) {
                // Ours removed it: gone, and a conflict when theirs changed it.
                if (!Kind::same(*t, *b))
                    conflict(k, Conflict::Kind::RemovedChanged, *t, t);
            } else if (o) {
                // Covers a record ours alone added as well as one both added; ours' content is
                // used in either case, and only a differing counterpart is reported.
                e.present = true;
                records[k] = *o;
                if (t && !Kind::same(*o, *t))
                    conflict(k, Conflict::Kind::BothAdded, *o, t);
            } else if (t) {
                e.present = true;
                records[k] = *t;
            }
        }

        // The order: ours', unless theirs alone reordered the list.
        const bool oursMoved = !sameOrder(mo);
        const bool theirsMoved = !sameOrder(mt);
        QVector<Conflict> listConflicts;
        if (oursMoved && theirsMoved) {
            // Reordered alike is one change; otherwise ours' order stays.
            QVector<int> oursOrder, theirsOrder;
            // Both orders are written as base places of the records all three lists have, so
            // additions and removals don't count as a reorder. From base A B C, a move to C A B on
            // both sides gives 2 0 1 twice and no conflict.
            for (int o = 0; o < ours.size(); ++o) {
                const Element &e = elements.at(ofOurs.at(o));
                if (e.base >= 0 && e.theirs >= 0)
                    oursOrder.append(e.base);
            }
            for (int t = 0; t < theirs.size(); ++t) {
                const Element &e = elements.at(ofTheirs.at(t));
                if (e.base >= 0 && e.ours >= 0)
                    theirsOrder.append(e.base);
            }
            if (oursOrder != theirsOrder) {
                Conflict c;
                c.kind = Conflict::Kind::Order;
                c.level = Kind::level;
                c.owner = owner;
                c.theirsHas = true;
                c.theirsOrder.reserve(theirs.size());
                for (const Record &r : theirs)
                    c.theirsOrder.append(Kind::name(r));
                listConflicts.append(std::move(c));
            }
        }
        // Theirs leads only when it alone moved records. If neither side or both did, ours gives
        // the order.
        const bool oursLead = !(theirsMoved && !oursMoved);
        const QVector<int> &leaderOf = oursLead ? ofOurs : ofTheirs;
        const QVector<int> &otherOf = oursLead ? ofTheirs : ofOurs;
        const auto onLeader = [&](const Element &e) { return (oursLead ? e.ours : e.theirs) >= 0; };
        const auto onOther = [&](const Element &e) { return (oursLead ? e.theirs : e.ours) >= 0; };
        // A record the leading side lacks follows the nearest record before
        // it on its own side that the result has; no two follow one record.
        QVector<int> follower(elements.size(), -1);
        int first = -1;
        int lastPresent = -1;
        // Walks the other side to find where its own records belong. Absent records are skipped
        // and can't be an anchor: if ours removed B and theirs has A B X, X follows A. A run such
        // as A X Y becomes a chain, A to X and X to Y, and records before any anchor start at
        // first.
        for (const int k : otherOf) {
            const Element &e = elements.at(k);
            if (!e.present)
                continue;
            if (!onLeader(e)) {
                if (lastPresent < 0)
                    first = k;
                else
                    follower[lastPresent] = k;
            }
            lastPresent = k;
        }
        QVector<Record> out;
        out.reserve(elements.size());
        QVector<Conflict> ordered = listConflicts;
        // Puts out a record with its conflicts and erases them from found, so that the last pass
        // meets only those of records that were not put out.
        const auto put = [&](int k) {
            out.append(records.at(k));
            const auto c = found.find(k);
            if (c != found.end()) {
                ordered += *c;
                found.erase(c);
            }
        };
        // A side's additions after one record come after the leading side's own there.
        int pending = first;
        const auto flush = [&] {
            for (int k = pending; k >= 0; k = follower.at(k))
                put(k);
            pending = -1;
        };
        // The other side's additions wait until the next record both sides have, or the end. For
        // base A B, ours A X B and theirs A Y B: A is put and Y waits, X is put, B first flushes
        // Y, and the result is A X Y B.
        for (const int k : leaderOf) {
            const Element &e = elements.at(k);
            if (!e.present)
                continue;
            if (onOther(e))
                flush();
            put(k);
            // Only a record the other side also has can have a follower, and such a record has
            // just flushed, so no waiting chain is overwritten here.
            if (follower.at(k) >= 0)
                pending = follower.at(k);
        }
        flush();
        // Conflicts of records the result has not, in the base's order.
        for (int k = 0; k < elements.size(); ++k) {
            const auto c = found.find(k);
            if (c != found.end())
                ordered += *c;
        }
        *conflicts += ordered;
        return out;
    }

    const bool m_shortcuts;
};

// --- theirs for every conflict ---------------------------------------------------------------

template <typename Record, typename Name>
int findIn(const QVector<Record> &list, const QString &name, const Name &nameOf)
{
    for (int i = 0; i < list.size(); ++i)
        if (nameOf(list.at(i)) == name)
            return i;
    return -1;
}

// Puts the records named in `order` in that order, in the places the named
// ones take; the others stay where they are.
template <typename Record, typename Name>
void reorder(QVector<Record> &list, const QStringList &order, const Name &nameOf)
{
    // A repeated name is used up place by place: its second mention in the order takes its second
    // place in the list, and mentions beyond that are ignored. No place is thus taken twice, and
    // named has exactly as many entries as taken has marks.
    QHash<QString, QVector<int>> places;
    for (int i = 0; i < list.size(); ++i)
        places[nameOf(list.at(i))].append(i);
    QVector<int> named;
    QVector<bool> taken(list.size(), false);
    QHash<QString, int> used;
    for (const QString &name : order) {
        const QVector<int> at = places.value(name);
        int &n = used[name];
        if (n < at.size()) {
            named.append(at.at(n));
            taken[at.at(n)] = true;
            ++n;
        }
    }
    // The list is overwritten as it is read, so the records must come from a copy. For A B C D and
    // the order D B, places 1 and 3 are taken and the result is A D C B.
    const QVector<Record> before = list;
    int next = 0;
    for (int i = 0; i < list.size(); ++i)
        if (taken.at(i))
            list[i] = before.at(named.at(next++));
}

// The first place of each name in a list, found again once the list has
// changed its shape: a conflicts file of thousands of conflicts on a site of
// thousands of stations costs no search of the site per conflict.
template <typename Record, typename Name>
class Places
{
public:
    Places(const QVector<Record> &list, const Name &name) : m_list(list), m_name(name) {}
    int of(const QString &name)
    {
        if (m_stale) {
            m_places.clear();
            // Runs from the back so that the lowest place is inserted last and wins: for A B A the
            // name A ends at 0, the same answer findIn() gives.
            for (int i = m_list.size() - 1; i >= 0; --i)
                m_places.insert(m_name(m_list.at(i)), i);
            m_stale = false;
        }
        return m_places.value(name, -1);
    }
    // Must follow any insertion, removal or reorder of the list, or of() would return places from
    // before it. The map is rebuilt only at the next lookup, so several changes in a row cost one
    // rebuild.
    void reshaped() { m_stale = true; }

private:
    // Both are references: the list and the name function have to outlive this object.
    const QVector<Record> &m_list;
    const Name &m_name;
    QHash<QString, int> m_places;
    bool m_stale = true;
};

// Handles the kinds that concern a whole record; Field and Order are dealt with by the caller. A
// record that is already gone is neither replaced nor removed, and one that is already back isn't
// inserted again.
template <typename Record, typename Name>
void putTheirs(QVector<Record> &list, const Conflict &c, const QString &name, const Record &theirs, const Name &nameOf)
{
    const int at = findIn(list, name, nameOf);
    switch (c.kind) {
    case Conflict::Kind::Field:
    case Conflict::Kind::Order:
        break;
    case Conflict::Kind::BothAdded:
        if (at >= 0)
            list[at] = theirs;
        break;
    case Conflict::Kind::ChangedRemoved:
        if (at >= 0)
            list.remove(at);
        break;
    case Conflict::Kind::RemovedChanged:
        if (at < 0) {
            const int after = c.theirsAfter.isEmpty() ? -1 : findIn(list, c.theirsAfter, nameOf);
            // In A C with theirsAfter A, the record goes to place 1. An empty name puts it first,
            // and a predecessor the list no longer has puts it last.
            list.insert(after >= 0 ? after + 1 : c.theirsAfter.isEmpty() ? 0 : list.size(), theirs);
        }
        break;
    }
}

} // namespace

MergeResult mergeProjects(const ProjectDocument &base, const ProjectDocument &ours, const ProjectDocument &theirs)
{
    return Merger(true).run(base, ours, theirs);
}

MergeResult mergeProjectsRecordByRecord(const ProjectDocument &base, const ProjectDocument &ours,
                                        const ProjectDocument &theirs)
{
    return Merger(false).run(base, ours, theirs);
}

ProjectDocument withTheirs(const ProjectDocument &project, const QVector<Conflict> &conflicts)
{
    ProjectDocument out = project;
    const auto stationName = [](const Station &s) -> const QString & { return s.id; };
    const auto keyName = [](const StationKey &k) -> const QString & { return k.uid; };
    const auto groupName = [](const Group &g) -> const QString & { return g.id; };
    Places<Station, decltype(stationName)> stations(out.stations, stationName);
    Places<Group, decltype(groupName)> groups(out.groups, groupName);
    // The sequence matters: a record put back by one conflict can be the predecessor that a later
    // one names.
    for (const Conflict &c : conflicts) {
        switch (c.level) {
        case Level::Station:
            if (c.kind == Conflict::Kind::Order) {
                reorder(out.stations, c.theirsOrder, stationName);
                stations.reshaped();
            } else if (c.kind == Conflict::Kind::Field) {
                // A field changes no places, so the map is kept and goes on answering by the names
                // it was built from.
                const int s = stations.of(c.owner);
                if (s >= 0)
                    if (QString Station::*m = memberOf<Station>(c.field))
                        out.stations[s].*m = c.theirs;
            } else {
                putTheirs(out.stations, c, c.owner, c.station, stationName);
                stations.reshaped();
            }
            break;
        case Level::Key: {
            const int s = stations.of(c.owner);
            if (s < 0)
                break;
            // A reference into the copy, so the edits below land in out; it is fetched anew for
            // each conflict because the stations may have moved in between.
            QVector<StationKey> &keys = out.stations[s].keys;
            if (c.kind == Conflict::Kind::Order) {
                reorder(keys, c.theirsOrder, keyName);
            } else if (c.kind == Conflict::Kind::Field) {
                const int k = findIn(keys, c.item, keyName);
                if (k >= 0)
                    if (QString StationKey::*m = memberOf<StationKey>(c.field))
                        keys[k].*m = c.theirs;
            } else {
                putTheirs(keys, c, c.item, c.key, keyName);
            }
            break;
        }
        case Level::Group:
            if (c.kind == Conflict::Kind::Order) {
                reorder(out.groups, c.theirsOrder, groupName);
                groups.reshaped();
            } else if (c.kind == Conflict::Kind::Field) {
                const int g = groups.of(c.owner);
                if (g >= 0)
                    if (QString Group::*m = memberOf<Group>(c.field))
                        out.groups[g].*m = c.theirs;
            } else {
                putTheirs(out.groups, c, c.owner, c.group, groupName);
                groups.reshaped();
            }
            break;
        case Level::Member: {
            const int g = groups.of(c.owner);
            if (g < 0)
                break;
            QVector<Station> &members = out.groups[g].stations;
            if (c.kind == Conflict::Kind::Order) {
                reorder(members, c.theirsOrder, stationName);
            } else if (c.kind == Conflict::Kind::Field) {
                const int m = findIn(members, c.item, stationName);
                if (m >= 0)
                    if (QString Station::*f = memberOf<Station>(c.field))
                        members[m].*f = c.theirs;
            } else {
                putTheirs(members, c, c.item, c.station, stationName);
            }
            break;
        }
        }
    }
    return out;
}

} // namespace Revision
