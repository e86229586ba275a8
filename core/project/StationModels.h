// Station models and their default key tables.
#pragma once

#include "common/Records.h"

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

// The model a text names exactly ("KVT16N", "rm1"), ignoring case and
// surrounding spaces; None when it names none. For a column that gives the
// model itself, not a name it is read from.
StationModel stationModelNamed(const QString &text);
// "KVT16", "KVT16N", "KVT32", "RM1"; empty for None.
QString stationModelText(StationModel model);

// A new random version-4 UUID in canonical lowercase form without braces.
QString newKeyUid();

// A new station as "Add device" makes it: the name, id and address given,
// mask "255.255.255.0", gateway "0.0.0.0", and the model's default key
// table, each key with a new uid, mode "2" and priority "1".
Station newStation(const QString &name, const QString &id, const QString &ip, StationModel model);

// The highest station number among the stations' ids (the identifier
// rule), 0 when none has one: new stations are numbered above it.
int highestStationNumber(const QVector<Station> &stations);
