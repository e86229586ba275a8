#include "AppCore.h"

// Serial link: to be filled in.
void AppCore::receiveFromQmlOpenPort(QString, int) {}
void AppCore::receiveFromQmlClosePort() {}
void AppCore::receiveInformationAboutPort() {}
void AppCore::updateListOfUsbUarts() {}
void AppCore::sendConfigJsonToStation(QString) {}
