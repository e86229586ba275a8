// The firmware upload slot of AppCore; the upload is a job (FirmwareUploadJob.h).
#include "AppCore.h"
#include "FirmwareUploadJob.h"

void AppCore::startLoadFirmware(QString stationID, bool state)
{
    jobs().add(std::make_unique<FirmwareUploadJob>(*this, stationID, state));
}
