#include "project/Project.h"

#include "project/HistorySteps.h"
#include "project/ProjectModel.h"

Project::Project(ProjectFields fields, QObject *parent)
    : QObject(parent)
    , m_fields(fields)
    , m_history(new ProjectHistory(fields.stations, fields.groups, this))
{
    connect(m_history, &ProjectHistory::changed, this, &Project::changed);
}

Project::~Project() = default;

void Project::setViews(ProjectViews *views)
{
    m_views = views;
    m_history->setViews(views);
}

Station *Project::findStation(const QString &id)
{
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
    return projectsDiffer(m_fields.stations, m_fields.groups, m_fields.savedStations, m_fields.savedGroups);
}

QString Project::projectFilePath() const
{
    return m_fields.isNew ? QString() : m_fields.recentFiles.value(0);
}

QString Project::selectedStation() const
{
    return stationWithId(m_selectedStation) ? m_selectedStation : QString();
}

void Project::refreshProjectState()
{
    const QString file = projectFilePath();
    const bool modified = differsFromSaved();
    if (file == m_shownFile && modified == m_modified)
        return;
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

void Project::updateStationRow(QString previousId, QString nameOfId)
{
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
