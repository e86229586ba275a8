#include "HistorySteps.h"
#include "ProjectModel.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUndoStack>

#include <algorithm>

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
        setObsolete(sameStation(m_before, m_after));
        return true;
    }

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        QVector<Station> &stations = m_target.stations;
        const Station &from = undo ? m_after : m_before;
        if (m_index >= stations.size() || stations[m_index].id != from.id)
            return false;
        const Station &to = undo ? m_before : m_after;
        stations[m_index] = to;
        place.view = View::Station;
        place.station = m_index;
        if (!m_key.isEmpty() && hasKey(to, m_key))
            place.key = m_key;
        place.fieldsOnly = !isKeyPart(m_part) && mergeable();
        place.shownAs = from.id;
        if (m_before.name != m_after.name || m_before.id != m_after.id) {
            place.stationRow = HistoryPlace::Row::Changed;
            place.row = m_index;
            place.rowId = from.id;
        }
        return true;
    }

private:
    bool mergeable() const { return m_part != StationPart::AddKey && m_part != StationPart::RemoveKey; }

    int m_index;
    Station m_before;
    Station m_after;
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

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        QVector<Station> &stations = m_target.stations;
        place.row = m_index;
        if (m_added != undo) {
            if (m_index > stations.size())
                return false;
            stations.insert(m_index, m_station);
            place.stationRow = HistoryPlace::Row::Inserted;
            place.view = View::Station;
            place.station = m_index;
            return true;
        }
        if (m_index >= stations.size() || stations[m_index].id != m_station.id)
            return false;
        stations.removeAt(m_index);
        place.stationRow = HistoryPlace::Row::Removed;
        place.rowId = m_station.id;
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
    Station m_station;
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

// Both whole lists, before and after a ProjectStep.
class SiteEdit final : public ProjectCommand
{
public:
    SiteEdit(Target &target, const StepText &text, const QVector<Station> &stationsBefore,
             const QVector<Group> &groupsBefore, int visit)
        : ProjectCommand(target, text, visit)
        , m_stationsBefore(stationsBefore)
        , m_groupsBefore(groupsBefore)
        , m_stationsAfter(target.stations)
        , m_groupsAfter(target.groups)
    {
    }

protected:
    bool apply(bool undo, HistoryPlace &place) override
    {
        m_target.stations = undo ? m_stationsBefore : m_stationsAfter;
        m_target.groups = undo ? m_groupsBefore : m_groupsAfter;
        place.stationList = place.groupList = true;
        return true;
    }

private:
    QVector<Station> m_stationsBefore;
    QVector<Group> m_groupsBefore;
    QVector<Station> m_stationsAfter;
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
