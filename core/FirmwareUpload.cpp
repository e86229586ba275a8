#include "AppCore.h"

// Firmware upload: to be filled in.
void AppCore::startLoadFirmware(QString, bool) {}
