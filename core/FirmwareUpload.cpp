// The firmware upload slot of AppCore; the upload is a job (FirmwareUploadJob.h).
#include "core/AppCore.h"
#include "delivery/FirmwareUploadJob.h"

void AppCore::startLoadFirmware(QString stationID, bool state)
{
    m_jobs->add(std::make_unique<FirmwareUploadJob>(stationID, state));
}
