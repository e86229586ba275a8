#include "AppCore.h"
#include "FirmwareImage.h"
#include "Identifier.h"
#include "Logging.h"

namespace {

const QString kOperation = QStringLiteral("firmware");

// Stations rely on this pacing while they store each chunk.
constexpr int kPauseAfterChunkMs = 120;
constexpr int kPauseAfterFirstChunkMs = 1000;

} // namespace

void AppCore::startLoadFirmware(QString stationID, bool state)
{
    const BusyScope scope(*this, kOperation, lcFirmware);
    if (scope.refused())
        return;
    // A shared copy: the pauses may run the event loop, and the chunks must
    // come from the one image the upload started with.
    const QByteArray image = firmwareData;
    if (image.isEmpty())
        return;
    const int chunks = Firmware::chunkCount(image.size());

    Firmware::UploadHeader header;
    header.station = Firmware::stationField(stationID, state);
    header.ver = decimalOrZero(firmwareVersion);
    header.sub = decimalOrZero(firmwareSubVersion);
    header.dateTime = firmwareDateTime;
    header.nameFwBin = firmwareFileName;

    // The target is looked up once: nothing in the loop changes the project.
    const bool targetKnown = state || findStation(stationID) != nullptr;
    if (!targetKnown)
        qCCritical(lcFirmware).noquote().nospace()
            << "Something went wrong: station " << stationID << " is not in the project, no firmware is sent";

    emit operationStarted(kOperation, chunks);
    bool allSent = targetKnown;
    bool firstSend = true;
    for (int i = 0; i < chunks; ++i) {
        bool ok = false;
        QString error;
        const QByteArray message = Firmware::uploadMessage(header, image, i, &ok, &error);
        if (!ok) {
            qCCritical(lcFirmware).noquote() << "Something went wrong:" << error;
            allSent = false;
            continue;
        }
        qCDebug(lcFirmware).noquote() << message;
        if (!targetKnown)
            continue;

        const bool sent = sendDataByUdp(message, QStringLiteral("232.0.0.0"));
        if (!sent && firstSend) {
            // No card chosen: the user has just been asked for one. Keep the
            // image so that the upload can start again without a new
            // encryption run, and spend no pauses on datagrams that never left.
            qCCritical(lcFirmware) << "Something went wrong: no network card is chosen, the firmware upload stops"
                                      " and the image is kept";
            emit operationFinished(kOperation, false);
            return;
        }
        firstSend = false;
        allSent = allSent && sent;
        const int msLeft = (chunks - i) * kPauseAfterChunkMs + (i == 0 ? kPauseAfterFirstChunkMs : 0);
        emit operationProgress(kOperation, i + 1, chunks, msLeft);
        waits().pause(kPauseAfterChunkMs);
        if (i == 0)
            waits().pause(kPauseAfterFirstChunkMs);
    }

    firmwareVersion.clear();
    firmwareSubVersion.clear();
    firmwareData.clear();
    emit operationFinished(kOperation, allSent);
}
