/*
 * Matches a group's member to a project station and copies that station over it on request. Every
 * query starts in locate, which looks up the group name and member place afresh, so no index is
 * kept between calls while the lists change. updateMember runs canUpdateMember first and relies on
 * its checks, then changes the project's list and reports the edit to the history.
 */
#include "project/GroupMemberUpdate.h"

#include "common/Targets.h"
#include "project/HistorySteps.h"
#include "project/Project.h"

#include <QCoreApplication>

GroupMemberUpdate::GroupMemberUpdate(QObject *parent) : QObject(parent) {}

void GroupMemberUpdate::setProject(Project *project)
{
    if (project == m_project)
        return;
    m_project = project;
    emit projectChanged();
}

// True means the member exists, even when no station matches it and station stays -1, so callers
// test station separately. The first group with the name is taken.
bool GroupMemberUpdate::locate(const QString &nameOfGroup, int member, int *group, int *station, bool *byId) const
{
    *group = -1;
    *station = -1;
    *byId = false;
    if (!m_project)
        return false;
    const QVector<Group> &groups = m_project->groups();
    for (int i = 0; i < groups.size() && *group < 0; ++i)
        if (groups.at(i).name == nameOfGroup)
            *group = i;
    if (*group < 0 || member < 0 || member >= groups.at(*group).stations.size())
        return false;
    const MemberMatch match = matchMember(groups.at(*group).stations.at(member), m_project->stations());
    *station = match.station;
    *byId = match.byId;
    return true;
}

QString GroupMemberUpdate::memberProblem(QString nameOfGroup, int member) const
{
    int group, station;
    bool byId;
    if (!locate(nameOfGroup, member, &group, &station, &byId))
        return QString();
    const Station &m = m_project->groups().at(group).stations.at(member);
    // The texts of the findings' own (memberMismatchText).
    if (station < 0)
        return QCoreApplication::translate("Findings", "no station of the project has this name or number");
    const Station &s = m_project->stations().at(station);
    // The field that made the match agrees already, so the other one is compared: the name after a
    // match by number, the number after a match by name.
    if (byId && s.name != m.name)
        return QCoreApplication::translate("Findings", "name differs from the station: %1").arg(s.name);
    if (!byId && s.id != m.id)
        return QCoreApplication::translate("Findings", "number differs from the station: %1").arg(s.id);
    return QString();
}

bool GroupMemberUpdate::canUpdateMember(QString nameOfGroup, int member) const
{
    int group, station;
    bool byId;
    if (!locate(nameOfGroup, member, &group, &station, &byId) || station < 0)
        return false;
    const Group &g = m_project->groups().at(group);
    const Station &s = m_project->stations().at(station);
    if (g.stations.at(member).id == s.id && g.stations.at(member).name == s.name)
        return false; // nothing to update
    // Renumbered: another member may stand for the station already.
    for (int j = 0; j < g.stations.size(); ++j)
        if (j != member && g.stations.at(j).id == s.id)
            return false;
    return true;
}

bool GroupMemberUpdate::updateMember(QString nameOfGroup, int member)
{
    if (!canUpdateMember(nameOfGroup, member))
        return false;
    int group, station;
    bool byId;
    // The result needs no check, as canUpdateMember has just succeeded with the same arguments.
    locate(nameOfGroup, member, &group, &station, &byId);
    // A copy, not a reference, because the next statement overwrites the member in place.
    const Group before = m_project->groups().at(group);
    // A member is a copy of its station, as when it was added.
    m_project->groups()[group].stations[member] = m_project->stations().at(station);
    // Called after the change: the history reads the new record from the project's list and
    // records nothing if it equals the old one.
    m_project->history().groupEdited(group, before, GroupPart::UpdateMember, m_project->stations().at(station).id);
    emit memberUpdated(nameOfGroup, member);
    return true;
}
