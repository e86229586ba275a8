/*
 * Finds records in the facade's vectors, which it works on by reference, and keeps the modified
 * mark of the open project. A change recorded by the history comes in at noteChanged(), which
 * compares the records with the saved copy and only then emits changed(), so listeners read a mark
 * that is already up to date. The announce and show methods mostly pass their arguments on in a
 * signal; updateStationRow() and selectStationInNavigator() look the id up first and stay silent
 * when it is unknown.
 */
#include "project/Project.h"

#include "project/HistorySteps.h"
#include "project/ProjectModel.h"

Project::Project(ProjectFields fields, QObject *parent)
    : QObject(parent)
    , m_fields(fields)
    , m_history(new ProjectHistory(fields.stations, fields.groups, this))
{
    // Every recorded change, undo and redo, and the history cleared by a
    // load or a new project.
    connect(m_history, &ProjectHistory::changed, this, &Project::noteChanged);
}

Project::~Project() = default;

void Project::setViews(ProjectViews *views)
{
    // Kept as a plain pointer and not owned. The history gets the same one, so both always tell
    // the same views.
    m_views = views;
    m_history->setViews(views);
}

Station *Project::findStation(const QString &id)
{
    // The pointer returned leads into the vector itself: it holds only until the list grows,
    // shrinks or is replaced.
    for (Station &s : m_fields.stations)
        if (s.id == id)
            return &s;
    return nullptr;
}

const Station *Project::stationWithId(const QString &id) const
{
    // The fields are references: a loop over them as they are would detach.
    for (const Station &s : qAsConst(m_fields.stations))
        if (s.id == id)
            return &s;
    return nullptr;
}

int Project::indexOfStation(const QString &id) const
{
    for (int i = 0; i < m_fields.stations.size(); ++i)
        if (m_fields.stations.at(i).id == id)
            return i;
    return -1;
}

bool Project::differsFromSaved() const
{
    const QVector<Station> &stations = m_fields.stations;
    const QVector<Station> &saved = m_fields.savedStations;
    const QVector<Group> &groups = m_fields.groups;
    const QVector<Group> &savedGroups = m_fields.savedGroups;
    if (stations.size() != saved.size() || groups.size() != savedGroups.size())
        return true;
    // Typing goes on in the station that differed before: one comparison.
    const int s = m_differingStation;
    // The sizes were found equal above, so a place within stations is within saved too. With
    // station 5 being typed in, each call compares station 5 and stops here; the full search runs
    // only once it matches again.
    if (s >= 0 && s < stations.size() && !sameStation(stations.at(s), saved.at(s)))
        return true;
    const int g = m_differingGroup;
    if (g >= 0 && g < groups.size() && !sameGroup(groups.at(g), savedGroups.at(g)))
        return true;
    m_differingStation = m_differingGroup = -1;
    // Two vectors that still share their data are equal without a look at the records.
    if (!groups.isSharedWith(savedGroups)) {
        for (int i = 0; i < groups.size(); ++i) {
            if (!sameGroup(groups.at(i), savedGroups.at(i))) {
                m_differingGroup = i;
                return true;
            }
        }
    }
    if (!stations.isSharedWith(saved)) {
        for (int i = 0; i < stations.size(); ++i) {
            if (!sameStation(stations.at(i), saved.at(i))) {
                m_differingStation = i;
                return true;
            }
        }
    }
    return false;
}

QString Project::projectFilePath() const
{
    // value(0) gives an empty string when the list of recent files is empty.
    return m_fields.isNew ? QString() : m_fields.recentFiles.value(0);
}

QString Project::selectedStation() const
{
    // The id is checked when asked for, not cleared when its station goes, so a station brought
    // back by an undo is the selected one again.
    return stationWithId(m_selectedStation) ? m_selectedStation : QString();
}

void Project::refreshProjectState()
{
    const QString file = projectFilePath();
    const bool modified = differsFromSaved();
    if (file == m_shownFile && modified == m_modified)
        return;
    // Stored before the signal, so that a slot reading isProjectModified() gets the new value.
    m_shownFile = file;
    m_modified = modified;
    emit projectStateChanged();
}

void Project::announceLoaded(const QString &path)
{
    emit projectLoaded(path);
}

void Project::announceSaved(const QString &path)
{
    emit projectSaved(path);
}

void Project::announceLoadFailed(const QString &path, const QString &reason)
{
    emit projectLoadFailed(path, reason);
}

void Project::announceSaveFailed(const QString &path, const QString &reason)
{
    emit projectSaveFailed(path, reason);
}

void Project::announceStationsChanged()
{
    emit stationsChanged();
}

void Project::noteChanged()
{
    refreshProjectState();
    emit changed();
}

void Project::updateStationRow(QString previousId, QString nameOfId)
{
    // Looked up by the new id, since the record already carries it; previousId is only passed on
    // for the views.
    const int i = indexOfStation(nameOfId);
    if (i < 0)
        return;
    const Station s = m_fields.stations.at(i);
    emit stationChanged(i, previousId, s.name, s.id, s.ip);
}

void Project::showStation(int indexOfStation, QString nameOfStation)
{
    emit showStationRequested(indexOfStation, nameOfStation);
}

void Project::showKey(QString nameOfStation, QString uidOfKey)
{
    emit showKeyRequested(nameOfStation, uidOfKey);
}

void Project::showGroup(int indexOfGroup, QString nameOfGroup)
{
    emit showGroupRequested(indexOfGroup, nameOfGroup);
}

void Project::selectStationInNavigator(QString nameOfStation)
{
    const int i = indexOfStation(nameOfStation);
    if (i >= 0)
        emit showStationRequested(i, nameOfStation);
}
