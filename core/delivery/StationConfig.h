// The configuration document of one station and the frames that carry it.
// The same document and frame format serve the serial line and UDP; the
// piece sizes are in Protocol.h.
#pragma once

#include "common/Records.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <optional>

struct ConfigKeyEntry
{
    int key = 0;
    int link = 0;
    int function = 0;
    int type = 0;   // Protocol::stationTargetType or groupTargetType
    int assign = 0; // number of the target
    int mode = 0;
    int prioriry = 0;
};

struct ConfigStationEntry
{
    int id = 0;
    QString ip;
    QString mask;
    QString gateway;
    QVector<ConfigKeyEntry> keys;
};

struct ConfigGroupEntry
{
    int number = 0;
    QVector<int> stationIds;
};

struct StationConfig
{
    int ownId = 0;
    QVector<ConfigStationEntry> stations;
    QVector<ConfigGroupEntry> groups;

    // The document as a tree of QVariant values ("ownId", "stationsAll", "groupsAll").
    QVariantMap toVariant() const;
};

// Builds the document for the station whose identifier text is ownIdText
// from the whole project. A malformed identifier or an unknown function code
// logs its critical line (unless logFailure is false: a plan, not a write)
// and gives nothing; ranges are not checked here.
std::optional<StationConfig> buildStationConfig(const QString &ownIdText, const QVector<Station> &stations,
                                                const QVector<Group> &groups, bool logFailure = true);

// The document in the system's JSON text form.
QByteArray serializeStationConfig(const StationConfig &config);

// Cuts the serialized document into pieces of pieceSize bytes, each in its
// own frame addressed to the station of this number (writeConfigId). No
// frames for an empty document.
QVector<QByteArray> makeConfigFrames(const QByteArray &document, int writeConfigId, int pieceSize);
// The same, addressed by the number of addresseeId.
QVector<QByteArray> makeConfigFrames(const QByteArray &document, const QString &addresseeId, int pieceSize);
