#include "AppCore.h"

// Verification: to be filled in.
bool AppCore::startVerificationStations() { return true; }
bool AppCore::startVerificationGroups() { return true; }
void AppCore::startVerificationStation() { emit getStartVerificationStation(); }
void AppCore::startVerificationStation(QString) {}
bool AppCore::ipVerification(QString) { return false; }
bool AppCore::keyVerification(QString, QString) { return false; }
bool AppCore::functionVerification(QString) { return false; }
