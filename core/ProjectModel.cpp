#include "core/AppCore.h"
#include "project/HistorySteps.h"

void AppCore::checkChanges(bool state)
{
    if (m_project->differsFromSaved()) {
        if (state)
            emit windowChangesBeforeSave();
        else
            emit windowChangesMenuSave();
    } else if (state) {
        emit closeMainWindow();
    }
}

void AppCore::needCloseMainWindow()
{
    emit closeMainWindow();
}

void AppCore::exitActionFromMenu()
{
    emit exitFromMenu();
}

void AppCore::resetCurrentStateForProject()
{
    savedListOfStations.clear();
    savedListOfGroups.clear();
    listOfMacros.clear();
    listOfStations.clear();
    listOfGroups.clear();
    firmwareData.clear();
    // Ticks belong to the project they were made in.
    m_programmer->clearTicks();
    emit clearListOfStations();
    emit clearListOfGroups();
    emit clearVisibleSubsriber();
    newProject = true;
    history()->clear(); // nothing of the old project can be undone into the new one
    emit setCounterDigitalStation(99); // the next station is CID 100
    emit setCounterGroup(-1);          // the next group is GR 0
    m_project->refreshProjectState();
}
