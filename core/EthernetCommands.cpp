#include "AppCore.h"
#include "Identifier.h"
#include "JsonText.h"
#include "Logging.h"
#include "StationConfig.h"

namespace {

constexpr int framePieceSize = 256;
constexpr int copiesOfEachFrame = 2;
constexpr int pauseAfterFrameCopyMs = 20;
constexpr int pauseAfterCommandMs = 100;
const QString ethernetOperation = QStringLiteral("ethernet");

// Sends the one-member command a station acts on ("rebootId",
// "deleteConfigId") and spaces it from the next; nothing when the
// identifier has no number part to send.
void sendStationCommand(AppCore &core, const char *key, const QString &nameId)
{
    const Identifier id = splitIdentifier(nameId);
    if (!id.isWellFormed()) {
        qCCritical(lcNet, "Something went wrong, own ID fail");
        return;
    }
    JsonWriter w;
    w.beginObject();
    w.key(key);
    w.value(id.number());
    w.endObject();
    core.sendDataByUdpMulticast(w.take(), core.multicastAddress);
    core.waits().pause(pauseAfterCommandMs);
}

} // namespace

void AppCore::sendConfigJsonToStationByEthernet(QString stationID, QString toId)
{
    const BusyScope scope(*this, ethernetOperation, lcConfig);
    if (scope.refused())
        return;
    const std::optional<StationConfig> config = buildStationConfig(stationID, listOfStations, listOfGroups);
    if (!config)
        return; // the builder logged why; nothing was started
    // Frames addressed to a text without a number would reach no station.
    if (!splitIdentifier(toId).isWellFormed()) {
        qCCritical(lcConfig, "Something went wrong, own ID fail");
        return;
    }
    const QByteArray document = serializeStationConfig(*config);
    qCDebug(lcConfig).noquote() << QString::fromLatin1(document);
    const QVector<QByteArray> frames = makeConfigFrames(document, toId, framePieceSize);

    const int total = frames.size();
    const int msPerFrame = copiesOfEachFrame * pauseAfterFrameCopyMs;
    emit operationStarted(ethernetOperation, total);
    for (int i = 0; i < total; ++i) {
        for (int copy = 0; copy < copiesOfEachFrame; ++copy) {
            // Without a card every later frame would be refused the same way
            // and reopen the network window each time: ask once and stop.
            if (!sendDataByUdpMulticast(frames[i], multicastAddress)) {
                emit operationFinished(ethernetOperation, false);
                return;
            }
            waits().pause(pauseAfterFrameCopyMs);
        }
        emit operationProgress(ethernetOperation, i + 1, total, (total - i - 1) * msPerFrame);
    }
    emit operationFinished(ethernetOperation, true);
}

void AppCore::requestSendJson()
{
    emit sendJsonUseSelectedBox();
}

void AppCore::rebootMcuByJson(QString nameId)
{
    const BusyScope scope(*this, QStringLiteral("reboot"), lcNet);
    if (scope.refused())
        return;
    sendStationCommand(*this, "rebootId", nameId);
}

void AppCore::writeConfigMcuByJson(QString nameId)
{
    sendConfigJsonToStationByEthernet(nameId, nameId);
}

void AppCore::deleteConfigMcuByJson(QString nameId)
{
    const BusyScope scope(*this, QStringLiteral("delete"), lcNet);
    if (scope.refused())
        return;
    sendStationCommand(*this, "deleteConfigId", nameId);
}

bool AppCore::receiveDataByUdpMulticast(QByteArray, QString)
{
    return false;
}
