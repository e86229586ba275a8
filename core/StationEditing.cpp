#include "AppCore.h"
#include "Identifier.h"
#include "Logging.h"
#include "StationEditing.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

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

QVector<DefaultKey> defaultKeyTable(StationModel model)
{
    QVector<DefaultKey> keys;
    auto plain = [&keys](int count, const QString &label) {
        for (int i = 1; i <= count; ++i)
            keys.append({QString::number(i), label + QString::number(i), QString()});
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
    case StationModel::KVT16N:
        plain(16, QStringLiteral("key "));
        // Telephone keys are numbered from 51, their labels from 1.
        for (int i = 17; i <= 26; ++i)
            keys.append({QString::number(34 + i), QStringLiteral("telephone key ") + QString::number(i - 16),
                         QStringLiteral("5")});
        break;
    case StationModel::None:
        break;
    }
    return keys;
}

QString newKeyUid()
{
    // A generator seeded from the system's random source for every key.
    boost::uuids::random_generator generator;
    return QString::fromStdString(boost::uuids::to_string(generator()));
}

namespace {

StationKey *findKey(Station *station, const QString &uid)
{
    if (!station)
        return nullptr;
    for (StationKey &k : station->keys)
        if (k.uid == uid)
            return &k;
    return nullptr;
}

StationKey appendNewKey(Station &station)
{
    StationKey key;
    key.uid = newKeyUid();
    key.number = key.name = key.function = key.assigned = QLatin1String("");
    station.keys.append(key);
    return key;
}

} // namespace

void AppCore::saveStation(QString nameOfStation, QString idOfStation, QString ipOfStation)
{
    Station station;
    station.name = nameOfStation;
    station.id = idOfStation;
    station.ip = ipOfStation;
    listOfStations.append(station);
    // Work on the new last station even when another one has the same id.
    const int index = listOfStations.size() - 1;

    const QVector<DefaultKey> table = defaultKeyTable(stationModelFromName(nameOfStation));
    for (const DefaultKey &d : table) {
        const StationKey added = appendNewKey(listOfStations[index]);
        emit sendListNameOfElements(added.uid, QString(), QString(), QString(), QString());
        StationKey &key = listOfStations[index].keys.last();
        key.number = d.number;
        key.name = d.name;
        if (!d.function.isEmpty())
            key.function = d.function;
        key.mode = QStringLiteral("2");
        key.priority = QStringLiteral("1");
    }
    listOfStations[index].gateway = QStringLiteral("0.0.0.0");
    listOfStations[index].mask = QStringLiteral("255.255.255.0");
}

void AppCore::addNewKeyBlock(QString nameOfStation)
{
    Station *station = findStation(nameOfStation);
    if (!station)
        return;
    const StationKey key = appendNewKey(*station);
    emit sendListNameOfElements(key.uid, QString(), QString(), QString(), QString());
}

void AppCore::deleteBlock(QString nameOfStation, QString uidOfKey)
{
    Station *station = findStation(nameOfStation);
    if (!station)
        return;
    for (int i = 0; i < station->keys.size(); ++i) {
        if (station->keys[i].uid == uidOfKey) {
            station->keys.removeAt(i);
            return;
        }
    }
}

void AppCore::deleteStation(QString nameOfStation)
{
    for (int i = 0; i < listOfStations.size(); ++i) {
        if (listOfStations[i].id == nameOfStation) {
            listOfStations.removeAt(i);
            return;
        }
    }
}

void AppCore::updateStationName(QString currentNameOfStation, QString newNameOfStation)
{
    if (Station *s = findStation(currentNameOfStation))
        s->name = newNameOfStation;
}

void AppCore::updateStationId(QString currentNameOfStation, QString newNameOfId)
{
    if (Station *s = findStation(currentNameOfStation))
        s->id = newNameOfId;
}

void AppCore::updateStationIp(QString currentNameOfStation, QString newIP)
{
    if (Station *s = findStation(currentNameOfStation))
        s->ip = newIP;
}

void AppCore::updateStationMaskNetwork(QString currentNameOfStation, QString newMaskNetwork)
{
    if (Station *s = findStation(currentNameOfStation))
        s->mask = newMaskNetwork;
}

void AppCore::updateStationGateway(QString currentNameOfStation, QString newGateway)
{
    if (Station *s = findStation(currentNameOfStation))
        s->gateway = newGateway;
}

void AppCore::updateKeySubscriberNumberOfKey(QString nameOfStation, QString uidOfKey, QString numberOfKey)
{
    StationKey *key = findKey(findStation(nameOfStation), uidOfKey);
    if (!key)
        return;
    const int value = decimalOrZero(numberOfKey);
    if (value < minNumberOfKey || value > maxNumberOfKey)
        return;
    key->number = QString::number(value); // "007" is kept as "7"
}

void AppCore::updateKeySubscriberNameOfKey(QString nameOfStation, QString uidOfKey, QString nameOfKey)
{
    if (StationKey *key = findKey(findStation(nameOfStation), uidOfKey))
        key->name = nameOfKey;
}

void AppCore::updateKeySubscriberFunctionOfKey(QString nameOfStation, QString uidOfKey, QString functionOfKey)
{
    if (StationKey *key = findKey(findStation(nameOfStation), uidOfKey))
        key->function = functionOfKey;
}

void AppCore::updateKeySubscriberAssignedOfKey(QString nameOfStation, QString uidOfKey, QString assignedOfKey)
{
    if (StationKey *key = findKey(findStation(nameOfStation), uidOfKey))
        key->assigned = assignedOfKey;
}

void AppCore::updateKeySubscriberPriorityOfKey(QString nameOfStation, QString uidOfKey, QString priorityOfKey)
{
    if (StationKey *key = findKey(findStation(nameOfStation), uidOfKey))
        key->priority = priorityOfKey;
}

void AppCore::updateKeySubscriberModeOfKey(QString nameOfStation, QString uidOfKey, QString modeOfKey)
{
    if (StationKey *key = findKey(findStation(nameOfStation), uidOfKey))
        key->mode = modeOfKey;
}

void AppCore::saveIP(QString newIpFromQml)
{
    const QStringList parts = newIpFromQml.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // A partly typed address (the field accepts one to four parts) gives the
    // navigator nothing to number from.
    if (parts.size() < 4)
        return;
    const int num1 = decimalOrZero(parts[0]);
    const int num2 = decimalOrZero(parts[1]);
    const int num3 = decimalOrZero(parts[2]);
    const int num4 = decimalOrZero(parts.mid(3).join(QString()));
    qCDebug(lcProject).noquote() << parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2]
                                        + QLatin1Char('.') + QString::number(num4);
    emit nextIp(num1, num2, num3, num4);
}
