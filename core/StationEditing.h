// Station models and their default key tables.
#pragma once

#include <QString>
#include <QVector>

enum class StationModel { None, RM1, KVT16, KVT32, KVT16N };

// The model is read from the station's name when the station is created; the
// navigator names stations "<model>-<n>" so that these tests find it.
StationModel stationModelFromName(const QString &name);

struct DefaultKey
{
    QString number;
    QString name;
    QString function; // "5" for the KVT16N telephone keys, else empty
};

QVector<DefaultKey> defaultKeyTable(StationModel model);

// A new random version-4 UUID in canonical lowercase form without braces.
QString newKeyUid();
