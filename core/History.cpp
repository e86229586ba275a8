// What the editors show, for the history's undo and redo (HistorySteps.h),
// which brings the views to the restored state through the facade's signals.
// Every editing slot records its change in the history.
#include "core/AppCore.h"

// Which station the station editor shows and whether the groups editor is
// up, from the signals that decide it (the navigator emits
// clearVisibleSubsriber itself when its last station goes).
void AppCore::followShownViews()
{
    connect(this, &AppCore::sendNameOfStation, this, [this](int, const QString &id) {
        m_editorStation = id;
        m_groupsEditorShown = false;
    });
    connect(this, &AppCore::sendVisibleSubsriber, this, [this](bool visible) {
        if (!visible)
            m_editorStation.clear();
    });
    connect(this, &AppCore::sendVisibleGroups, this, [this](bool visible) { m_groupsEditorShown = visible; });
    connect(this, &AppCore::clearVisibleSubsriber, this, [this] { m_editorStation.clear(); });
    // The editor empties itself on a load.
    connect(m_project.get(), &Project::projectLoaded, this, [this] { m_editorStation.clear(); });
}

void AppCore::showStation(int index, bool fieldsOnly)
{
    const Station s = listOfStations.at(index);
    if (fieldsOnly) {
        emit sendNameOfStation(index, s.id);
        emit sendInfoNetworkAboutTheStation(s.name, s.id, s.ip, s.mask, s.gateway);
    } else {
        sendCurrentIndexOfDigitalStation(index, s.id);
    }
}

void AppCore::hideStationEditor()
{
    emit clearVisibleSubsriber();
}
