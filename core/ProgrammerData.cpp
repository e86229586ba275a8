#include "AppCore.h"

// Programmer window data: to be filled in.
void AppCore::readStatusFromStations(QString) {}
void AppCore::getInformationForProgrammerWindow() {}
void AppCore::statusChangedJson(QString, QString, QString, QString, QString) {}
void AppCore::getStatusMsg(QString id, QString msg) { emit createWindowStatus(id, msg); }
