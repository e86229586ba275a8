#include "project/HistorySteps.h"
#include "project/Project.h"
#include "project/ProjectModel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QSharedData>
#include <QUndoStack>

#include <algorithm>
#include <cstring>
#include <functional>

using Target = ProjectHistory::Target;
using View = HistoryPlace::View;

QString StepText::translated() const
{
    const QString text = QCoreApplication::translate("ProjectHistory", source, nullptr, n);
    // Both at once, so that a name holding "%2" stays as it is.
    if (text.contains(QLatin1String("%2")))
        return text.arg(arg1, arg2);
    if (text.contains(QLatin1String("%1")))
        return text.arg(arg1);
    return text;
}

namespace {

// A key's fields beside its uid and number.
struct KeyFields
{
    QString name;
    QString function;
    QString assigned;
    QString priority;
    QString mode;
};

// A key table that only the history holds. A copied table's uids are its
// own (112 bytes of heap each as text), while its fields beside the number
// are the source's strings: those of 2,000 such tables are one array.
struct PackedKeys : QSharedData
{
    QVector<KeyFields> fields;
    // 16 bytes of uid a key, then a byte of number a key (1 to 255); zeros
    // where the text is kept as it was, by key, in uidTexts or numberTexts.
    QByteArray bytes;
    QVector<QPair<int, QString>> uidTexts;
    QVector<QPair<int, QString>> numberTexts;
};

constexpr int kUuidLength = 36;
constexpr int kUuidBytes = 16;

// Where the 32 hex digits stand in the text, and the value of each
// character below 128 as a digit (-1: none).
struct UuidForm
{
    int digitAt[32];
    signed char value[128];
    constexpr UuidForm()
        : digitAt()
        , value()
    {
        for (int i = 0; i < 32; ++i)
            digitAt[i] = i + (i >= 8) + (i >= 12) + (i >= 16) + (i >= 20);
        for (int c = 0; c < 128; ++c)
            value[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    }
};
constexpr UuidForm kUuidForm;

// The 16 bytes of a uid in the form the project makes them (lowercase hex,
// 8-4-4-4-12); false for anything else (upper case, braces, empty, null),
// which then stays text, so that unpacking gives back the very same text.
// Without a branch a digit: the digits of a uid are random.
bool uuidBytes(const QString &text, uchar *out)
{
    if (text.size() != kUuidLength)
        return false;
    const auto *c = reinterpret_cast<const ushort *>(text.constData());
    if (c[8] != '-' || c[13] != '-' || c[18] != '-' || c[23] != '-')
        return false;
    int bad = 0;
    for (int b = 0; b < kUuidBytes; ++b) {
        const ushort hi = c[kUuidForm.digitAt[2 * b]];
        const ushort lo = c[kUuidForm.digitAt[2 * b + 1]];
        const int h = kUuidForm.value[hi & 0x7f] | -int(hi > 0x7f);
        const int l = kUuidForm.value[lo & 0x7f] | -int(lo > 0x7f);
        bad |= h | l;
        out[b] = uchar(((h & 0xf) << 4) | (l & 0xf));
    }
    return bad >= 0;
}

QString uuidText(const uchar *bytes)
{
    static const char hex[] = "0123456789abcdef";
    QString text(kUuidLength, QLatin1Char('-'));
    QChar *c = text.data();
    for (int b = 0; b < kUuidBytes; ++b) {
        c[kUuidForm.digitAt[2 * b]] = QLatin1Char(hex[bytes[b] >> 4]);
        c[kUuidForm.digitAt[2 * b + 1]] = QLatin1Char(hex[bytes[b] & 0xf]);
    }
    return text;
}

// Within one packing, tables whose fields share every string share one array.
class FieldsInterner
{
public:
    QVector<KeyFields> intern(const QVector<StationKey> &keys)
    {
        // From the keys themselves: a table found again costs no copy of its strings.
        quintptr h = quintptr(keys.size());
        for (const StationKey &k : keys)
            for (const QString *s : {&k.name, &k.function, &k.assigned, &k.priority, &k.mode})
                h = h * 31 + (quintptr(const_cast<QString *>(s)->data_ptr()) >> 3); // not the text: no load
        const uint key = uint(h ^ (h >> 32));
        for (auto it = m_seen.constFind(key); it != m_seen.cend() && it.key() == key; ++it)
            if (sameStrings(it.value(), keys))
                return it.value();
        QVector<KeyFields> fields;
        fields.reserve(keys.size());
        for (const StationKey &k : keys)
            fields.append(KeyFields{k.name, k.function, k.assigned, k.priority, k.mode});
        m_seen.insert(key, fields);
        return fields;
    }

private:
    static bool sameStrings(const QVector<KeyFields> &fields, const QVector<StationKey> &keys)
    {
        if (fields.size() != keys.size())
            return false;
        for (int i = 0; i < keys.size(); ++i) {
            const KeyFields &f = fields.at(i);
            const StationKey &k = keys.at(i);
            if (!f.name.isSharedWith(k.name) || !f.function.isSharedWith(k.function)
                || !f.assigned.isSharedWith(k.assigned) || !f.priority.isSharedWith(k.priority)
                || !f.mode.isSharedWith(k.mode))
                return false;
        }
        return true;
    }

    QMultiHash<uint, QVector<KeyFields>> m_seen;
};

// A key number as one byte: "1" to "255" as the project writes them; 0 for
// any other text ("007", empty, null).
uchar numberByte(const QString &text)
{
    const int size = text.size();
    if (size < 1 || size > 3)
        return 0;
    const QChar *c = text.constData();
    int value = 0;
    for (int i = 0; i < size; ++i) {
        const ushort u = c[i].unicode();
        if (u < '0' || u > '9' || (i == 0 && u == '0'))
            return 0;
        value = value * 10 + (u - '0');
    }
    return value <= 255 ? uchar(value) : 0;
}

// "1" to "255", made once and shared by every table unpacked.
const QString &numberText(uchar number)
{
    static const QVector<QString> texts = [] {
        QVector<QString> t(256);
        for (int n = 1; n < 256; ++n)
            t[n] = QString::number(n);
        return t;
    }();
    return texts.at(number);
}

QExplicitlySharedDataPointer<const PackedKeys> packKeys(const QVector<StationKey> &keys, FieldsInterner &interner)
{
    auto *packed = new PackedKeys;
    const int n = keys.size();
    packed->bytes = QByteArray(n * (kUuidBytes + 1), '\0');
    auto *uids = reinterpret_cast<uchar *>(packed->bytes.data());
    uchar *numbers = uids + n * kUuidBytes;
    for (int i = 0; i < n; ++i) {
        const StationKey &k = keys.at(i);
        uchar *uid = uids + i * kUuidBytes;
        if (!uuidBytes(k.uid, uid)) {
            std::memset(uid, 0, kUuidBytes);
            packed->uidTexts.append({i, k.uid});
        }
        numbers[i] = numberByte(k.number);
        if (numbers[i] == 0)
            packed->numberTexts.append({i, k.number});
    }
    packed->fields = interner.intern(keys);
    return QExplicitlySharedDataPointer<const PackedKeys>(packed);
}

QVector<StationKey> unpackKeys(const PackedKeys &packed)
{
    QVector<StationKey> keys;
    keys.reserve(packed.fields.size());
    const int n = packed.fields.size();
    const auto *uids = reinterpret_cast<const uchar *>(packed.bytes.constData());
    const uchar *numbers = uids + n * kUuidBytes;
    auto uidText = packed.uidTexts.cbegin();
    auto numberAsText = packed.numberTexts.cbegin();
    for (int i = 0; i < n; ++i) {
        const KeyFields &f = packed.fields.at(i);
        StationKey k;
        if (uidText != packed.uidTexts.cend() && uidText->first == i) {
            k.uid = uidText->second;
            ++uidText;
        } else {
            k.uid = uuidText(uids + i * kUuidBytes);
        }
        if (numberAsText != packed.numberTexts.cend() && numberAsText->first == i) {
            k.number = numberAsText->second;
            ++numberAsText;
        } else {
            k.number = numberText(numbers[i]);
        }
        k.name = f.name;
        k.function = f.function;
        k.assigned = f.assigned;
        k.priority = f.priority;
        k.mode = f.mode;
        keys.append(std::move(k));
    }
    return keys;
}

// A station as a step holds it: the record, whose key table is shared with
// the project or another step, or packed once only the history holds it.
class HeldStation
{
public:
    HeldStation() = default;
    HeldStation(const Station &station) // implicit: lists of records become lists of held ones
        : m_station(station)
    {
    }

    Station station() const
    {
        if (!m_packed)
            return m_station;
        Station s = m_station;
        s.keys = unpackKeys(*m_packed);
        return s;
    }
    // Its own fields; no keys while packed.
    const Station &fields() const { return m_station; }
    bool packed() const { return bool(m_packed); }

    const QVector<StationKey> &liveKeys() const { return m_station.keys; }
    void dropKeys() { m_station.keys = QVector<StationKey>(); }
    void setKeys(const QVector<StationKey> &keys) { m_station.keys = keys; }
    void setPacked(const QExplicitlySharedDataPointer<const PackedKeys> &packed)
    {
        m_station.keys = QVector<StationKey>();
        m_packed = packed;
    }

private:
    Station m_station;
    QExplicitlySharedDataPointer<const PackedKeys> m_packed;
};

} // namespace

// One step. The slot that records it has already made the change, so the
// first redo (QUndoStack's, on push) does nothing.
class ProjectCommand : public QUndoCommand
{
public:
    ProjectCommand(Target &target, const StepText &text, int visit)
        : m_target(target)
        , m_text(text)
        , m_visit(visit)
    {
    }

    QString describe() const { return m_text.translated(); }

    // Calls `visit` on each station record the step holds, for packing their key tables.
    virtual void visitHeld(const std::function<void(HeldStation &)> &visit) { Q_UNUSED(visit) }

    void undo() final { run(true); }
    void redo() final
    {
        if (m_recorded) {
            m_recorded = false;
            return;
        }
        run(false);
    }

protected:
    // Puts the records of before (undo) or after back and says where.
    // False when the lists no longer hold what the step left there.
    virtual bool apply(bool undo, HistoryPlace &place) = 0;

    Target &m_target;
    StepText m_text;
    int m_visit;

private:
    void run(bool undo)
    {
        HistoryPlace place;
        if (!apply(undo, place)) {
            // Changed behind the history's back (not through a slot): the step
            // cannot be put back, and QUndoStack drops it.
            setObsolete(true);
            place = HistoryPlace();
            place.stationList = place.groupList = true;
        }
        m_target.place = place;
    }

    bool m_recorded = true;
};

namespace {

enum CommandId { StationEditId = 1, GroupEditId = 2 };

bool isKeyPart(StationPart part)
{
    return part >= StationPart::KeyNumber && part <= StationPart::KeyMode;
}

bool hasKey(const Station &station, const QString &uid)
{
    return std::any_of(station.keys.cbegin(), station.keys.cend(),
                       [&uid](const StationKey &k) { return k.uid == uid; });
}

const char *stationText(StationPart part)
{
    switch (part) {
    case StationPart::Name: return QT_TRANSLATE_NOOP("ProjectHistory", "rename station %1");
    case StationPart::Id: return QT_TRANSLATE_NOOP("ProjectHistory", "change number of station %1");
    case StationPart::Ip: return QT_TRANSLATE_NOOP("ProjectHistory", "change IP address of station %1");
    case StationPart::Mask: return QT_TRANSLATE_NOOP("ProjectHistory", "change network mask of station %1");
    case StationPart::Gateway: return QT_TRANSLATE_NOOP("ProjectHistory", "change gateway of station %1");
    case StationPart::KeyNumber: return QT_TRANSLATE_NOOP("ProjectHistory", "change key number on station %1");
    case StationPart::KeyName: return QT_TRANSLATE_NOOP("ProjectHistory", "change key name on station %1");
    case StationPart::KeyFunction: return QT_TRANSLATE_NOOP("ProjectHistory", "change key function on station %1");
    case StationPart::KeyAssigned: return QT_TRANSLATE_NOOP("ProjectHistory", "change key assignment on station %1");
    case StationPart::KeyPriority: return QT_TRANSLATE_NOOP("ProjectHistory", "change key priority on station %1");
    case StationPart::KeyMode: return QT_TRANSLATE_NOOP("ProjectHistory", "change key mode on station %1");
    case StationPart::AddKey: return QT_TRANSLATE_NOOP("ProjectHistory", "add key to station %1");
    case StationPart::RemoveKey: return QT_TRANSLATE_NOOP("ProjectHistory", "remove key from station %1");
    }
    return "";
}

const char *groupText(GroupPart part)
{
    switch (part) {
    case GroupPart::Name: return QT_TRANSLATE_NOOP("ProjectHistory", "rename group %1");
    case GroupPart::Id: return QT_TRANSLATE_NOOP("ProjectHistory", "change identifier of group %1");
    case GroupPart::AddMember: return QT_TRANSLATE_NOOP("ProjectHistory", "add %2 to group %1");
    case GroupPart::RemoveMember: return QT_TRANSLATE_NOOP("ProjectHistory", "remove %2 from group %1");
    case GroupPart::UpdateMember: return QT_TRANSLATE_NOOP("ProjectHistory", "update %2 in group %1");
    }
    return "";
}

// One station's record replaced: a station field, a key field, a key added
// or removed. Edits of one field, or of any fields of one key, merge within
// a field visit (a function chosen brings its priority and mode along).
class StationEdit final : public ProjectCommand
{
public:
    StationEdit(Target &target, int index, const Station &before, const Station &after, StationPart part,
                const QString &key, int visit)
        : ProjectCommand(target, StepText{stationText(part), before.id}, visit)
        , m_index(index)
        , m_before(before)
        , m_after(after)
        , m_part(part)
        , m_key(key)
    {
    }

    int id() const override { return StationEditId; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const StationEdit *>(other);
        if (o->m_visit != m_visit || o->m_index != m_index || !mergeable() || !o->mergeable())
            return false;
        const bool sameField = isKeyPart(m_part) ? isKeyPart(o->m_part) && o->m_key == m_key : o->m_part == m_part;
        if (!sameField)
            return false;
        m_after = o->m_after;
        // Typed back to what it was: no step at all.
        setObsolete(sameStation(m_before.station(), m_after.station()));
        return true;
    }

    void visitHeld(const std::function<void(HeldStation &)> &visit) override
    {
        visit(m_before);
        visit(m_after);
    }

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        QVector<Station> &stations = m_target.stations;
        const Station &from = (undo ? m_after : m_before).fields();
        if (m_index >= stations.size() || stations[m_index].id != from.id)
            return false;
        stations[m_index] = (undo ? m_before : m_after).station();
        const Station &to = stations.at(m_index);
        place.view = View::Station;
        place.station = m_index;
        if (!m_key.isEmpty() && hasKey(to, m_key))
            place.key = m_key;
        place.fieldsOnly = !isKeyPart(m_part) && mergeable();
        place.shownAs = from.id;
        const Station &before = m_before.fields();
        const Station &after = m_after.fields();
        if (before.name != after.name || before.id != after.id) {
            place.stationRow = HistoryPlace::Row::Changed;
            place.row = m_index;
            place.rowId = from.id;
        }
        return true;
    }

private:
    bool mergeable() const { return m_part != StationPart::AddKey && m_part != StationPart::RemoveKey; }

    int m_index;
    HeldStation m_before;
    HeldStation m_after;
    StationPart m_part;
    QString m_key;
};

// A station added (at the end by the navigator) or removed.
class StationPresence final : public ProjectCommand
{
public:
    StationPresence(Target &target, int index, const Station &station, bool added, int visit)
        : ProjectCommand(target,
                         StepText{added ? QT_TRANSLATE_NOOP("ProjectHistory", "add station %1")
                                        : QT_TRANSLATE_NOOP("ProjectHistory", "remove station %1"),
                                  station.id},
                         visit)
        , m_index(index)
        , m_station(station)
        , m_added(added)
    {
    }

    void visitHeld(const std::function<void(HeldStation &)> &visit) override { visit(m_station); }

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        QVector<Station> &stations = m_target.stations;
        const Station &held = m_station.fields();
        place.row = m_index;
        if (m_added != undo) {
            if (m_index > stations.size())
                return false;
            stations.insert(m_index, m_station.station());
            place.stationRow = HistoryPlace::Row::Inserted;
            place.view = View::Station;
            place.station = m_index;
            return true;
        }
        if (m_index >= stations.size() || stations[m_index].id != held.id)
            return false;
        stations.removeAt(m_index);
        place.stationRow = HistoryPlace::Row::Removed;
        place.rowId = held.id;
        // A removal again: the editor goes on with the station that took its
        // place, as after "Remove device". An addition undone leaves the
        // editor where it was.
        if (!m_added && !stations.isEmpty()) {
            place.view = View::Station;
            place.station = std::min(m_index, int(stations.size()) - 1);
        }
        return true;
    }

private:
    int m_index;
    HeldStation m_station;
    bool m_added;
};

// One group's record replaced: renamed, another identifier, a member added
// or removed. Renames merge within a field visit.
class GroupEdit final : public ProjectCommand
{
public:
    GroupEdit(Target &target, int index, const Group &before, const Group &after, GroupPart part,
              const QString &stationId, int visit)
        : ProjectCommand(target, StepText{groupText(part), before.id, stationId}, visit)
        , m_index(index)
        , m_before(before)
        , m_after(after)
        , m_part(part)
    {
    }

    int id() const override { return GroupEditId; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const GroupEdit *>(other);
        if (o->m_visit != m_visit || o->m_index != m_index || o->m_part != m_part
            || (m_part != GroupPart::Name && m_part != GroupPart::Id))
            return false;
        m_after = o->m_after;
        setObsolete(sameGroup(m_before, m_after));
        return true;
    }

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        QVector<Group> &groups = m_target.groups;
        const Group &from = undo ? m_after : m_before;
        if (m_index >= groups.size() || groups[m_index].id != from.id || groups[m_index].name != from.name)
            return false;
        groups[m_index] = undo ? m_before : m_after;
        place.view = View::Groups;
        place.group = m_index;
        place.groupList = m_before.name != m_after.name || m_before.id != m_after.id;
        return true;
    }

private:
    int m_index;
    Group m_before;
    Group m_after;
    GroupPart m_part;
};

// A group added (at the end by the groups editor) or removed.
class GroupPresence final : public ProjectCommand
{
public:
    GroupPresence(Target &target, int index, const Group &group, bool added, int visit)
        : ProjectCommand(target,
                         StepText{added ? QT_TRANSLATE_NOOP("ProjectHistory", "add group %1")
                                        : QT_TRANSLATE_NOOP("ProjectHistory", "remove group %1"),
                                  group.id},
                         visit)
        , m_index(index)
        , m_group(group)
        , m_added(added)
    {
    }

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        QVector<Group> &groups = m_target.groups;
        place.view = View::Groups;
        place.groupList = true;
        if (m_added != undo) {
            if (m_index > groups.size())
                return false;
            groups.insert(m_index, m_group);
            place.group = m_index;
            return true;
        }
        if (m_index >= groups.size() || groups[m_index].id != m_group.id || groups[m_index].name != m_group.name)
            return false;
        groups.removeAt(m_index);
        // As "-" does: the group before it is selected.
        if (!m_added && !groups.isEmpty())
            place.group = std::max(m_index - 1, 0);
        return true;
    }

private:
    int m_index;
    Group m_group;
    bool m_added;
};

// The same record: every field the very same shared value, as in a list
// copied before a change for what the change did not touch.
bool sameRecord(const Station &a, const Station &b)
{
    return a.keys.isSharedWith(b.keys) && a.id.isSharedWith(b.id) && a.name.isSharedWith(b.name)
        && a.ip.isSharedWith(b.ip) && a.mask.isSharedWith(b.mask) && a.gateway.isSharedWith(b.gateway);
}

// A ProjectStep: the stations it changed, before and after, and both group
// lists. Only what changed is held: the rows replaced one for one when the
// list kept its length (a key table copied, new addresses), else what lies
// between the rows kept at both ends (an import: the new stations alone).
class SiteEdit final : public ProjectCommand
{
public:
    SiteEdit(Target &target, const StepText &text, const QVector<Station> &stationsBefore,
             const QVector<Group> &groupsBefore, int visit)
        : ProjectCommand(target, text, visit)
        , m_sizeBefore(stationsBefore.size())
        , m_sizeAfter(target.stations.size())
        , m_groupsBefore(groupsBefore)
        , m_groupsAfter(target.groups)
    {
        const QVector<Station> &after = target.stations;
        if (m_sizeBefore == m_sizeAfter) {
            for (int i = 0; i < m_sizeAfter; ++i) {
                if (sameRecord(stationsBefore.at(i), after.at(i)))
                    continue;
                m_rows.append(i);
                m_before.append(stationsBefore.at(i));
                m_after.append(after.at(i));
            }
            m_rows.squeeze();
        } else {
            m_spliced = true;
            const int shorter = std::min(m_sizeBefore, m_sizeAfter);
            while (m_head < shorter && sameRecord(stationsBefore.at(m_head), after.at(m_head)))
                ++m_head;
            while (m_tail < shorter - m_head
                   && sameRecord(stationsBefore.at(m_sizeBefore - 1 - m_tail), after.at(m_sizeAfter - 1 - m_tail)))
                ++m_tail;
            for (int i = m_head; i < m_sizeBefore - m_tail; ++i)
                m_before.append(stationsBefore.at(i));
            for (int i = m_head; i < m_sizeAfter - m_tail; ++i)
                m_after.append(after.at(i));
        }
        m_before.squeeze();
        m_after.squeeze();
    }

    void visitHeld(const std::function<void(HeldStation &)> &visit) override
    {
        for (HeldStation &h : m_before)
            visit(h);
        for (HeldStation &h : m_after)
            visit(h);
    }

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        QVector<Station> &stations = m_target.stations;
        const QVector<HeldStation> &from = undo ? m_after : m_before;
        const QVector<HeldStation> &to = undo ? m_before : m_after;
        if (stations.size() != (undo ? m_sizeAfter : m_sizeBefore))
            return false;
        const auto rowOf = [this](int k) { return m_spliced ? m_head + k : m_rows.at(k); };
        for (int k = 0; k < from.size(); ++k)
            if (stations.at(rowOf(k)).id != from.at(k).fields().id)
                return false;
        if (m_spliced) {
            QVector<Station> list;
            list.reserve(undo ? m_sizeBefore : m_sizeAfter);
            for (int i = 0; i < m_head; ++i)
                list.append(stations.at(i));
            for (const HeldStation &h : to)
                list.append(h.station());
            for (int i = stations.size() - m_tail; i < stations.size(); ++i)
                list.append(stations.at(i));
            stations = std::move(list);
        } else {
            for (int k = 0; k < to.size(); ++k)
                stations[m_rows.at(k)] = to.at(k).station();
        }
        m_target.groups = undo ? m_groupsBefore : m_groupsAfter;
        place.stationList = place.groupList = true;
        return true;
    }

private:
    int m_sizeBefore;
    int m_sizeAfter;
    bool m_spliced = false;
    int m_head = 0; // rows kept at the start and at the end (spliced)
    int m_tail = 0;
    QVector<int> m_rows; // the rows of m_before and m_after (not spliced)
    QVector<HeldStation> m_before;
    QVector<HeldStation> m_after;
    QVector<Group> m_groupsBefore;
    QVector<Group> m_groupsAfter;
};

// The cap is read when a history begins (QUndoStack takes it only while empty).
int stepLimit()
{
    bool ok = false;
    const int limit =
        QSettings().value(QLatin1String(ProjectHistory::limitSetting), ProjectHistory::defaultLimit).toInt(&ok);
    return ok && limit > 0 ? limit : ProjectHistory::defaultLimit;
}

} // namespace

ProjectHistory::ProjectHistory(QVector<Station> &stations, QVector<Group> &groups, QObject *parent)
    : QObject(parent)
    , m_target{stations, groups, HistoryPlace()}
    , m_stack(std::make_unique<QUndoStack>())
{
}

ProjectHistory::~ProjectHistory() = default;

int ProjectHistory::count() const
{
    return m_stack->count();
}

int ProjectHistory::index() const
{
    return m_stack->index();
}

int ProjectHistory::packedKeyTables() const
{
    int packed = 0;
    for (int i = 0; i < m_stack->count(); ++i)
        const_cast<ProjectCommand *>(commandAt(i))->visitHeld([&packed](HeldStation &h) { packed += h.packed(); });
    return packed;
}

// A table is packed only where the steps hold every reference to it: one the
// saved copy or a group's member still holds would be there twice.
void ProjectHistory::packSuperseded()
{
    QSet<const StationKey *> inProject;
    inProject.reserve(m_target.stations.size());
    for (const Station &s : qAsConst(m_target.stations))
        inProject.insert(s.keys.constData());
    // Every holder of each table in question; the others are only looked at.
    QHash<const StationKey *, QVector<HeldStation *>> holders;
    const auto collect = [&](HeldStation &h) {
        const QVector<StationKey> &keys = h.liveKeys();
        if (!h.packed() && !keys.isEmpty() && !inProject.contains(keys.constData()))
            holders[keys.constData()].append(&h);
    };
    for (int i = 0; i < m_stack->count(); ++i)
        const_cast<ProjectCommand *>(commandAt(i))->visitHeld(collect);
    FieldsInterner interner;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        const QVector<HeldStation *> &hs = it.value();
        const QVector<StationKey> keys = hs.first()->liveKeys();
        for (HeldStation *h : hs)
            h->dropKeys();
        if (!keys.isDetached()) {
            for (HeldStation *h : hs)
                h->setKeys(keys);
            continue;
        }
        const QExplicitlySharedDataPointer<const PackedKeys> packed = packKeys(keys, interner);
        for (HeldStation *h : hs)
            h->setPacked(packed);
    }
}

bool ProjectHistory::canUndo() const
{
    return m_stack->canUndo();
}

bool ProjectHistory::canRedo() const
{
    return m_stack->canRedo();
}

const ProjectCommand *ProjectHistory::commandAt(int index) const
{
    return static_cast<const ProjectCommand *>(m_stack->command(index));
}

QString ProjectHistory::nextUndoStep() const
{
    return canUndo() ? commandAt(m_stack->index() - 1)->describe() : QString();
}

QString ProjectHistory::nextRedoStep() const
{
    return canRedo() ? commandAt(m_stack->index())->describe() : QString();
}

QString ProjectHistory::undoText() const
{
    const QString step = nextUndoStep();
    return step.isEmpty() ? tr("Undo") : tr("Undo %1").arg(step);
}

QString ProjectHistory::redoText() const
{
    const QString step = nextRedoStep();
    return step.isEmpty() ? tr("Redo") : tr("Redo %1").arg(step);
}

void ProjectHistory::push(QUndoCommand *command)
{
    if (m_stack->count() == 0)
        m_stack->setUndoLimit(stepLimit());
    m_stack->push(command);
    emit changed();
}

void ProjectHistory::stationEdited(int index, const Station &before, StationPart part, const QString &keyUid)
{
    if (m_stepDepth > 0 || index < 0 || index >= m_target.stations.size())
        return;
    const Station &after = m_target.stations.at(index);
    if (!sameStation(before, after))
        push(new StationEdit(m_target, index, before, after, part, keyUid, m_visit));
}

void ProjectHistory::stationAdded(int index)
{
    if (m_stepDepth == 0 && index >= 0 && index < m_target.stations.size())
        push(new StationPresence(m_target, index, m_target.stations.at(index), true, m_visit));
}

void ProjectHistory::stationRemoved(int index, const Station &removed)
{
    if (m_stepDepth == 0 && index >= 0)
        push(new StationPresence(m_target, index, removed, false, m_visit));
}

void ProjectHistory::groupEdited(int index, const Group &before, GroupPart part, const QString &stationId)
{
    if (m_stepDepth > 0 || index < 0 || index >= m_target.groups.size())
        return;
    const Group &after = m_target.groups.at(index);
    if (!sameGroup(before, after))
        push(new GroupEdit(m_target, index, before, after, part, stationId, m_visit));
}

void ProjectHistory::groupAdded(int index)
{
    if (m_stepDepth == 0 && index >= 0 && index < m_target.groups.size())
        push(new GroupPresence(m_target, index, m_target.groups.at(index), true, m_visit));
}

void ProjectHistory::groupRemoved(int index, const Group &removed)
{
    if (m_stepDepth == 0 && index >= 0)
        push(new GroupPresence(m_target, index, removed, false, m_visit));
}

void ProjectHistory::clear()
{
    endVisit();
    m_stack->clear();
    emit changed();
}

bool ProjectHistory::undo(HistoryPlace *place)
{
    endVisit();
    if (m_stepDepth > 0 || !m_stack->canUndo())
        return false;
    m_target.place = HistoryPlace();
    m_stack->undo();
    *place = m_target.place;
    emit changed();
    return true;
}

bool ProjectHistory::redo(HistoryPlace *place)
{
    endVisit();
    if (m_stepDepth > 0 || !m_stack->canRedo())
        return false;
    m_target.place = HistoryPlace();
    m_stack->redo();
    *place = m_target.place;
    emit changed();
    return true;
}

void ProjectHistory::undo()
{
    HistoryPlace place;
    if (undo(&place))
        showPlace(place);
}

void ProjectHistory::redo()
{
    HistoryPlace place;
    if (redo(&place))
        showPlace(place);
}

// After an undo or redo every view shows the restored project: the one
// navigator row a step of one station changed, or the lists refilled after a
// step of many records, then the editor of the place the step happened in.
void ProjectHistory::showPlace(const HistoryPlace &place)
{
    if (!m_views) {
        emit historyStepApplied();
        return;
    }
    const QVector<Station> &stations = m_target.stations;
    // Only the lists the step changed: a station's name leaves the 200
    // groups as they are.
    if (place.stationList) {
        m_views->refillStations();
    } else if (place.stationRow == HistoryPlace::Row::Removed) {
        // One row, as an edit of one station costs: not 2,000 of them.
        emit historyStationRemoved(place.row, place.rowId);
    } else if (place.stationRow != HistoryPlace::Row::None) {
        if (place.row < 0 || place.row >= stations.size()) {
            m_views->refillStations();
        } else {
            const Station &s = stations.at(place.row);
            if (place.stationRow == HistoryPlace::Row::Inserted)
                emit historyStationInserted(place.row, s.name, s.id);
            else
                emit historyStationChanged(place.row, place.rowId, s.name, s.id);
        }
    }
    if (place.groupList)
        m_views->refillGroups();

    if (place.view == HistoryPlace::View::Groups) {
        m_views->showGroupsEditor();
        emit historyGroupShown(place.group < m_target.groups.size() ? place.group : -1);
    } else {
        const QString editorStation = m_views->editorStation();
        int row = -1;
        if (place.view == HistoryPlace::View::Station && place.station < stations.size())
            row = place.station;
        else if (!editorStation.isEmpty())
            for (int i = 0; i < stations.size() && row < 0; ++i)
                if (stations.at(i).id == editorStation)
                    row = i;
        if (row >= 0) {
            const QString id = stations.at(row).id;
            // The editor shows that station already and its keys are as
            // they were: only its fields are shown again, not 32 key rows.
            m_views->showStation(row, place.fieldsOnly && !m_views->groupsEditorShown() && editorStation == place.shownAs);
            emit historyStationShown(row, id, place.key);
        } else if (!editorStation.isEmpty()) {
            // The station it showed is gone.
            m_views->hideStationEditor();
        } else if (m_views->groupsEditorShown()) {
            emit historyGroupShown(-1);
        }
    }
    emit historyStepApplied();
}

ProjectStep::ProjectStep(ProjectHistory &history, const char *text, int n, const QString &arg1, const QString &arg2)
    : m_history(history)
    , m_text{text, arg1, arg2, n}
    , m_outer(history.m_stepDepth++ == 0)
{
    if (!m_outer)
        return;
    history.endVisit();
    m_stations = history.m_target.stations;
    m_groups = history.m_target.groups;
}

ProjectStep::~ProjectStep()
{
    --m_history.m_stepDepth;
    if (!m_outer || m_discarded)
        return;
    Target &target = m_history.m_target;
    if (sameStationList(m_stations, target.stations) && sameGroupList(m_groups, target.groups))
        return;
    m_history.push(new SiteEdit(target, m_text, m_stations, m_groups, m_history.m_visit));
    // What the step began with is the history's alone now.
    m_stations = QVector<Station>();
    m_groups = QVector<Group>();
    m_history.packSuperseded();
    m_history.endVisit();
}

void ProjectStep::discard()
{
    if (!m_outer)
        return;
    m_history.m_target.stations = m_stations;
    m_history.m_target.groups = m_groups;
    m_discarded = true;
}

