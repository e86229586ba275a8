#include "AppCore.h"

// Project file and recent files: to be filled in.
void AppCore::saveListOfStationAndGroupsQJson() {}
void AppCore::saveListOfStationAndGroupsQJson(QString) {}
void AppCore::loadListOfStationAndGroupsQJson(QString) {}
void AppCore::loadListOfStationAndGroupsQJson() {}
void AppCore::updateInfoAboutListFiles()
{
    emit historyOfFiles(listOfRecentFiles.value(0), listOfRecentFiles.value(1), listOfRecentFiles.value(2));
}
