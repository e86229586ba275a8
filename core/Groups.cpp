#include "AppCore.h"

// Groups: to be filled in.
void AppCore::createGroup(QString, QString) {}
void AppCore::deleteGroup(QString) {}
void AppCore::addNewStationToGroup(QString, QString) {}
void AppCore::deleteStationFromGroup(QString, QString) {}
void AppCore::updateViewListOfGroups(QString) {}
void AppCore::updateViewListOfGroups(int) {}
void AppCore::upgradeListOfGroupsIdent(int, QString) {}
void AppCore::upgradeListOfGroupsName(int, QString) {}
void AppCore::getListOfStationsAndGroups() {}
void AppCore::enableVisibleGroups() {}
