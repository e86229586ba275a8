#include "AppCore.h"

// Macros: to be filled in.
void AppCore::receiveFromQmlMacro(QString, int, QString, int) {}
void AppCore::changesOfMacro(QString, int, QString, int) {}
void AppCore::getListOfMacros() {}
void AppCore::fillMacro(QString) {}
void AppCore::removeMacro(int) {}
