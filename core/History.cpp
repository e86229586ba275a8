// Undo and redo of the project's changes: the slots, and the one place where
// the views are brought to the restored state. The steps themselves are in
// HistorySteps.h; every editing slot records its change there.
#include "core/AppCore.h"
#include "project/HistorySteps.h"

QObject *AppCore::historyObject() const
{
    return m_history.get();
}

void AppCore::undo()
{
    HistoryPlace place;
    if (m_history->undo(&place))
        showHistoryPlace(place);
}

void AppCore::redo()
{
    HistoryPlace place;
    if (m_history->redo(&place))
        showHistoryPlace(place);
}

void AppCore::endFieldVisit()
{
    m_history->endVisit();
}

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
    connect(this, &AppCore::projectLoaded, this, [this] { m_editorStation.clear(); });
}

// After an undo or redo every view shows the restored project: the one
// navigator row a step of one station changed, or the lists refilled after a
// step of many records, then the editor of the place the step happened in.
void AppCore::showHistoryPlace(const HistoryPlace &place)
{
    // Only the lists the step changed: a station's name leaves the 200
    // groups as they are.
    if (place.stationList) {
        refillStationViews();
    } else if (place.stationRow == HistoryPlace::Row::Removed) {
        // One row, as an edit of one station costs: not 2,000 of them.
        emit historyStationRemoved(place.row, place.rowId);
    } else if (place.stationRow != HistoryPlace::Row::None) {
        if (place.row < 0 || place.row >= listOfStations.size()) {
            refillStationViews();
        } else {
            const Station &s = listOfStations.at(place.row);
            if (place.stationRow == HistoryPlace::Row::Inserted)
                emit historyStationInserted(place.row, s.name, s.id);
            else
                emit historyStationChanged(place.row, place.rowId, s.name, s.id);
        }
    }
    if (place.groupList)
        refillGroupViews();

    if (place.view == HistoryPlace::View::Groups) {
        enableVisibleGroups();
        emit historyGroupShown(place.group < listOfGroups.size() ? place.group : -1);
    } else {
        int row = -1;
        if (place.view == HistoryPlace::View::Station && place.station < listOfStations.size())
            row = place.station;
        else if (!m_editorStation.isEmpty())
            for (int i = 0; i < listOfStations.size() && row < 0; ++i)
                if (listOfStations.at(i).id == m_editorStation)
                    row = i;
        if (row >= 0) {
            const Station &s = listOfStations.at(row);
            const QString id = s.id;
            if (place.fieldsOnly && !m_groupsEditorShown && m_editorStation == place.shownAs) {
                // The editor shows that station already and its keys are as
                // they were: only its fields are shown again, not 32 key rows.
                emit sendNameOfStation(row, id);
                emit sendInfoNetworkAboutTheStation(s.name, s.id, s.ip, s.mask, s.gateway);
            } else {
                sendCurrentIndexOfDigitalStation(row, id);
            }
            emit historyStationShown(row, id, place.key);
        } else if (!m_editorStation.isEmpty()) {
            // The station it showed is gone.
            emit clearVisibleSubsriber();
        } else if (m_groupsEditorShown) {
            emit historyGroupShown(-1);
        }
    }
    emit historyStepApplied();
}
