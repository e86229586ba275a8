/*
 * Turns a station's name or a model's text into a StationModel and builds new stations with that
 * model's default keys. The key tables are made on first use and then shared, so newStation only
 * copies their texts and adds what differs per key, above all a fresh uid. The caller picks the
 * id; highestStationNumber gives it the number to go above.
 */
#include "project/StationModels.h"

#include "common/Identifier.h"
#include "common/TextPool.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <array>

// The tests are case-sensitive and match anywhere in the name, and the first hit wins. A capital N
// anywhere rules out KVT16, so "KVT16N-3" passes that test by and reaches the last one.
StationModel stationModelFromName(const QString &name)
{
    if (name.contains(QLatin1String("RM1")))
        return StationModel::RM1;
    if (name.contains(QLatin1String("KVT16")) && !name.contains(QLatin1Char('N')))
        return StationModel::KVT16;
    if (name.contains(QLatin1String("KVT32")))
        return StationModel::KVT32;
    if (name.contains(QLatin1String("KVT16N")))
        return StationModel::KVT16N;
    return StationModel::None;
}

// Compares the whole trimmed text, so "KVT16N" can't be taken for KVT16 and the order of the list
// doesn't matter. Empty text matches no model and gives None.
StationModel stationModelNamed(const QString &text)
{
    const QString t = text.trimmed();
    for (StationModel m : {StationModel::KVT16, StationModel::KVT16N, StationModel::KVT32, StationModel::RM1})
        if (t.compare(stationModelText(m), Qt::CaseInsensitive) == 0)
            return m;
    return StationModel::None;
}

QString stationModelText(StationModel model)
{
    switch (model) {
    case StationModel::RM1:
        return QStringLiteral("RM1");
    case StationModel::KVT16:
        return QStringLiteral("KVT16");
    case StationModel::KVT32:
        return QStringLiteral("KVT32");
    case StationModel::KVT16N:
        return QStringLiteral("KVT16N");
    case StationModel::None:
        break;
    }
    return QString();
}

namespace {

QVector<DefaultKey> makeDefaultKeyTable(StationModel model, TextPool &pool)
{
    QVector<DefaultKey> keys;
    // Appends keys 1 to count with an empty function. The number is added straight to the label,
    // so the label must end in its own space: "input " gives "input 1".
    auto plain = [&](int count, const QString &label) {
        for (int i = 1; i <= count; ++i)
            keys.append({pool.text(QString::number(i)), pool.text(label + QString::number(i)), QString()});
    };
    switch (model) {
    case StationModel::RM1:
        plain(8, QStringLiteral("input "));
        break;
    case StationModel::KVT16:
        plain(16, QStringLiteral("key "));
        break;
    case StationModel::KVT32:
        plain(32, QStringLiteral("key "));
        break;
    // Gives 26 rows. At i = 17 the number is 51 and the label "telephone key 1"; at i = 26 they
    // are 60 and "telephone key 10". Numbers 17 to 50 don't occur, so a row's index can't stand in
    // for its key number.
    case StationModel::KVT16N:
        plain(16, QStringLiteral("key "));
        // Telephone keys are numbered from 51, their labels from 1.
        for (int i = 17; i <= 26; ++i)
            keys.append({pool.text(QString::number(34 + i)),
                         pool.text(QStringLiteral("telephone key ") + QString::number(i - 16)),
                         pool.text(QStringLiteral("5"))});
        break;
    case StationModel::None:
        break;
    }
    return keys;
}

} // namespace

// Made once: the keys of every new station share these texts.
QVector<DefaultKey> defaultKeyTable(StationModel model)
{
    // The order of the tables here must match the indexes in the switch below; a new model needs a
    // larger array, an entry and a case.
    static const std::array<QVector<DefaultKey>, 5> tables = [] {
        TextPool pool;
        return std::array<QVector<DefaultKey>, 5>{
            makeDefaultKeyTable(StationModel::None, pool),  makeDefaultKeyTable(StationModel::RM1, pool),
            makeDefaultKeyTable(StationModel::KVT16, pool), makeDefaultKeyTable(StationModel::KVT32, pool),
            makeDefaultKeyTable(StationModel::KVT16N, pool),
        };
    }();
    switch (model) {
    case StationModel::RM1:
        return tables[1];
    case StationModel::KVT16:
        return tables[2];
    case StationModel::KVT32:
        return tables[3];
    case StationModel::KVT16N:
        return tables[4];
    case StationModel::None:
        break;
    }
    return tables[0];
}

QString newKeyUid()
{
    // A generator seeded from the system's random source for every key.
    boost::uuids::random_generator generator;
    return QString::fromStdString(boost::uuids::to_string(generator()));
}

// Neither id nor ip is checked here. With None the table is empty and the station gets no keys.
Station newStation(const QString &name, const QString &id, const QString &ip, StationModel model)
{
    Station station;
    station.name = name;
    station.id = id;
    station.ip = ip;
    const QVector<DefaultKey> table = defaultKeyTable(model);
    station.keys.reserve(table.size());
    for (const DefaultKey &d : table) {
        StationKey key;
        key.uid = newKeyUid();
        key.number = d.number;
        key.name = d.name;
        key.function = d.function.isEmpty() ? QLatin1String("") : d.function;
        key.assigned = QLatin1String("");
        key.mode = QStringLiteral("2");
        key.priority = QStringLiteral("1");
        station.keys.append(key);
    }
    station.gateway = QStringLiteral("0.0.0.0");
    station.mask = QStringLiteral("255.255.255.0");
    return station;
}

int highestStationNumber(const QVector<Station> &stations)
{
    int highest = 0;
    for (const Station &s : stations) {
        // Ids that aren't well formed are skipped, so they can't affect the result.
        const Identifier id = splitIdentifier(s.id);
        if (id.isWellFormed())
            highest = std::max(highest, id.number());
    }
    return highest;
}
