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
    m_project->announceReplaced();
    m_project->refreshProjectState();
}

void AppCore::leavePreviousProject()
{
    // The report must not present another project's scan and writes as this
    // one's. An image encrypted before is still recorded while it can be
    // uploaded (a load keeps it, New does not).
    runLog()->clearOperations();
    if (firmwareData.isEmpty())
        runLog()->clear();
    m_programmer->clearStatus();
    // Its stations are not this project's, though their numbers may be.
    m_jobs->endContinueOffer();
}
