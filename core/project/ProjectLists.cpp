/*
 * Keeps the rows of list views in step with the project: stations, groups, both as assignments, a
 * group's members and the stations outside it. A signal of the project or a changed setting ends
 * in recordsChanged(), which refreshes an active model at once and marks an inactive one stale
 * until it is activated. refresh() calls the model's followProject(), which hands follow() a row
 * count and a function giving the text of a cell. Those functions read the project's lists in
 * place through pointers, so the lists must not change while they are in use.
 */
#include "project/ProjectLists.h"

#include "project/GroupMembers.h"
#include "project/Project.h"

namespace {

const QString &okColour()
{
    // Cells are returned as const QString &, so the colour has to be an object that outlives the
    // call, not a temporary.
    static const QString colour = QStringLiteral("#333");
    return colour;
}

const QString &badColour()
{
    static const QString colour = QStringLiteral("red");
    return colour;
}

} // namespace

ProjectRowsModel::ProjectRowsModel(QVector<QByteArray> roles, QObject *parent, bool followsRequests)
    : TextRowsModel(std::move(roles), parent)
    , m_followsRequests(followsRequests)
{
}

void ProjectRowsModel::setProject(Project *project)
{
    if (m_project == project)
        return;
    if (m_project)
        disconnect(m_project, nullptr, this, nullptr);
    m_project = project;
    if (m_project) {
        connect(m_project, &Project::changed, this, &ProjectRowsModel::recordsChanged);
        if (m_followsRequests)
            connect(m_project, &Project::listsRequested, this, &ProjectRowsModel::recordsChanged);
        // The project goes before its views at the end of a run.
        connect(m_project, &QObject::destroyed, this, [this] { followProject(nullptr); });
    }
    emit projectChanged();
    settingChanged();
}

void ProjectRowsModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    if (m_active && m_stale)
        refresh();
}

void ProjectRowsModel::refresh()
{
    m_stale = false;
    followProject(m_project.data());
}

void ProjectRowsModel::recordsChanged()
{
    if (m_active)
        refresh();
    else
        m_stale = true;
}

void ProjectRowsModel::settingChanged()
{
    recordsChanged();
}

StationListModel::StationListModel(QObject *parent)
    : ProjectRowsModel({"name", "cidName"}, parent)
{
}

void StationListModel::followProject(const Project *project)
{
    if (!project) {
        follow(0, Cell());
        return;
    }
    const QVector<Station> &stations = project->stations();
    const Station *s = stations.constData();
    follow(stations.size(), [s](int row, int column) -> const QString & {
        return column == 0 ? s[row].name : s[row].id;
    });
}

// Gives a station only when the row and the project agree on the identifier, as the rows of an
// inactive model can lag behind. If the rows hold A, B, C and A has since been removed, row 1
// holds B where the project has C, and row 2 is past the end; both give null.
const Station *StationListModel::stationAt(int row) const
{
    const Project *p = project();
    if (!p || row < 0 || row >= count())
        return nullptr;
    const QVector<Station> &stations = p->stations();
    if (row >= stations.size())
        return nullptr;
    const Station &s = stations.at(row);
    // The casts are there for data_ptr(); nothing is written. Strings sharing one buffer are
    // equal, which spares comparing the characters.
    QString &held = const_cast<QString &>(id(row));
    return held.data_ptr() == const_cast<QString &>(s.id).data_ptr() || held == s.id ? &s : nullptr;
}

QString StationListModel::addressAt(int row) const
{
    if (const Station *s = stationAt(row))
        return s->ip;
    // The row's place no longer fits, so the station is looked up by identifier; one that is gone
    // gives an empty address.
    const Project *p = project();
    const Station *s = p ? p->stationWithId(id(row)) : nullptr;
    return s ? s->ip : QString();
}

void StationListModel::textsTaken(int row)
{
    // Counts rows per identifier: with two rows of the same one, giving up the first leaves 1 and
    // the entry stays.
    ++m_idRows[id(row)];
}

void StationListModel::textsGiven(int row)
{
    // The identifier is read from the row, so this has to run while the row still holds the texts
    // it gives up.
    const auto it = m_idRows.find(id(row));
    if (it != m_idRows.end() && --it.value() <= 0)
        m_idRows.erase(it);
}

GroupListModel::GroupListModel(QObject *parent)
    : ProjectRowsModel({"name", "ident"}, parent)
{
}

void GroupListModel::followProject(const Project *project)
{
    if (!project) {
        follow(0, Cell());
        return;
    }
    const QVector<Group> &groups = project->groups();
    const Group *g = groups.constData();
    follow(groups.size(), [g](int row, int column) -> const QString & {
        return column == 0 ? g[row].name : g[row].id;
    });
}

AssignmentListModel::AssignmentListModel(QObject *parent)
    : ProjectRowsModel({"nameOfAssignment", "nameStation"}, parent, false)
{
}

void AssignmentListModel::setWithGroups(bool on)
{
    if (m_withGroups == on)
        return;
    m_withGroups = on;
    emit withGroupsChanged();
    settingChanged();
}

void AssignmentListModel::followProject(const Project *project)
{
    if (!project) {
        follow(0, Cell());
        return;
    }
    const QVector<Station> &stations = project->stations();
    const QVector<Group> &groups = project->groups();
    const Station *s = stations.constData();
    const Group *g = groups.constData();
    const int n = stations.size();
    // Stations come first, then groups: with 3 stations and 2 groups, row 4 is the group at 1.
    follow(n + (m_withGroups ? groups.size() : 0), [s, g, n](int row, int column) -> const QString & {
        if (row < n)
            return column == 0 ? s[row].id : s[row].name;
        return column == 0 ? g[row - n].id : g[row - n].name;
    });
}

void GroupRowsModel::setGroup(int index)
{
    if (m_group == index)
        return;
    m_group = index;
    emit groupChanged();
    settingChanged();
}

const Group *GroupRowsModel::groupOf(const Project *project, int index)
{
    // setGroup() stores its index unchecked, so -1 or a place past the end becomes null here and
    // the list is emptied.
    if (!project || index < 0 || index >= project->groups().size())
        return nullptr;
    return &project->groups().at(index);
}

GroupMembersModel::GroupMembersModel(QObject *parent)
    : GroupRowsModel({"nameOfStation", "identOfStation", "isColor"}, parent)
{
}

void GroupMembersModel::followProject(const Project *project)
{
    // The local group is already in scope in its own initializer and hides the method, hence
    // this->.
    const Group *group = groupOf(project, this->group());
    if (!group) {
        follow(0, Cell());
        return;
    }
    // The cell function holds valid by reference, so it must not be called after this method
    // returns.
    const QVector<bool> valid = membersNamingStations(*group, project->stations());
    const Station *m = group->stations.constData();
    follow(group->stations.size(), [m, &valid](int row, int column) -> const QString & {
        if (column == 0)
            return m[row].name;
        if (column == 1)
            return m[row].id;
        return valid.at(row) ? okColour() : badColour();
    });
}

GroupCandidatesModel::GroupCandidatesModel(QObject *parent)
    : GroupRowsModel({"nameOfStation", "identOfStation"}, parent)
{
}

void GroupCandidatesModel::followProject(const Project *project)
{
    const Group *group = groupOf(project, this->group());
    if (!group) {
        follow(0, Cell());
        return;
    }
    // These are places in the project's station list: with 0 and 3 outside the group, row 1 shows
    // the station at 3.
    const QVector<int> outside = stationsOutsideGroup(*group, project->stations());
    const Station *s = project->stations().constData();
    follow(outside.size(), [s, &outside](int row, int column) -> const QString & {
        const Station &station = s[outside.at(row)];
        return column == 0 ? station.name : station.id;
    });
}
