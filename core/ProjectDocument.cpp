/*
 * Turns a project's stations and groups into JSON text and back. Saving estimates the size of the
 * text, then streams the records through one JsonWriter. Loading tries the fast parser and, if
 * that refuses the bytes, runs the general one, whose document or error becomes the result. The
 * functions share no state, but writers, readers and size constants rely on the same member names
 * and nesting, so a change to the format has to be made in all of them, the fast parser included.
 */
#include "ProjectDocument.h"

#include "JsonRead.h"
#include "JsonText.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <limits>

namespace {

// Bytes of each record with every field empty, separator included; with the
// field lengths they size the output once for an ASCII project.
constexpr int literalSize(const char *text) { return *text ? 1 + literalSize(text + 1) : 0; }
// 44 bytes, counted by the compiler; the closing null is left out.
constexpr int emptyRoot = literalSize(R"({ "groupsAll" : [  ], "stationsAll" : [  ] })");
constexpr int emptyStation = literalSize(R"({ "keys" : [  ], "name" : { "nameGateway" : "", "nameIP" : "", )"
                                         R"("nameMaskNetwork" : "", "nameOfID" : "", "nameOfStation" : "" } }, )");
constexpr int emptyKey = literalSize(R"({ "assignedKey" : "", "functionOfKey" : "", "modeKey" : "", )"
                                     R"("nameOfKey" : "", "numberOfKey" : "", "prioriryKey" : "", "uidOfKey" : "" }, )");
constexpr int emptyGroup = literalSize(R"({ "name" : { "nameOfGorup" : "", "nameOfID" : "" }, "stations" : [  ] }, )");
// 43 bytes: a member with a 2-letter id and a 6-letter name adds 51 to the estimate.
constexpr int emptyMember = literalSize(R"({ "nameOfID" : "", "nameOfStation" : "" }, )");

// An estimate, not an exact length: the separator is counted after the last record too, and size()
// counts UTF-16 units, so text beyond ASCII can need more bytes. One group with a 4-letter name, a
// 2-letter id and no members gives 44 + 73 + 6 = 123.
qsizetype expectedSize(const QVector<Station> &stations, const QVector<Group> &groups)
{
    qsizetype size = emptyRoot;
    for (const Station &s : stations) {
        size += emptyStation + s.name.size() + s.id.size() + s.ip.size() + s.mask.size() + s.gateway.size();
        for (const StationKey &k : s.keys)
            size += emptyKey + k.uid.size() + k.number.size() + k.name.size() + k.function.size()
                + k.assigned.size() + k.priority.size() + k.mode.size();
    }
    for (const Group &g : groups) {
        size += emptyGroup + g.name.size() + g.id.size();
        for (const Station &m : g.stations)
            size += emptyMember + m.name.size() + m.id.size();
    }
    return size;
}

// Members of every object in ascending order of their names.
void writeKey(JsonWriter &w, const StationKey &k)
{
    w.beginObject();
    w.key("assignedKey");
    w.value(k.assigned);
    w.key("functionOfKey");
    w.value(k.function);
    w.key("modeKey");
    w.value(k.mode);
    w.key("nameOfKey");
    w.value(k.name);
    w.key("numberOfKey");
    w.value(k.number);
    // This spelling is part of the file format: readKey() looks up the same one, and a change here
    // alone would leave the priority unread.
    w.key("prioriryKey");
    w.value(k.priority);
    w.key("uidOfKey");
    w.value(k.uid);
    w.endObject();
}

// The station's own fields go into the nested "name" object, beside its keys and not around them;
// readStation() expects the same nesting.
void writeStation(JsonWriter &w, const Station &s)
{
    w.beginObject();
    w.key("keys");
    w.beginArray();
    for (const StationKey &k : s.keys)
        writeKey(w, k);
    w.endArray();
    w.key("name");
    w.beginObject();
    w.key("nameGateway");
    w.value(s.gateway);
    w.key("nameIP");
    w.value(s.ip);
    w.key("nameMaskNetwork");
    w.value(s.mask);
    w.key("nameOfID");
    w.value(s.id);
    w.key("nameOfStation");
    w.value(s.name);
    w.endObject();
    w.endObject();
}

void writeGroup(JsonWriter &w, const Group &g)
{
    w.beginObject();
    w.key("name");
    w.beginObject();
    w.key("nameOfGorup");
    w.value(g.name);
    w.key("nameOfID");
    w.value(g.id);
    w.endObject();
    w.key("stations");
    w.beginArray();
    // Only the id and name of a member are stored. Its address, mask, gateway and keys are not, so
    // after loading they are found only in the station list.
    for (const Station &m : g.stations) {
        w.beginObject();
        w.key("nameOfID");
        w.value(m.id);
        w.key("nameOfStation");
        w.value(m.name);
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

StationKey readKey(const QJsonObject &o)
{
    StationKey k;
    k.uid = jsonText(o.value(QLatin1String("uidOfKey")));
    k.number = jsonText(o.value(QLatin1String("numberOfKey")));
    k.name = jsonText(o.value(QLatin1String("nameOfKey")));
    k.function = jsonText(o.value(QLatin1String("functionOfKey")));
    k.assigned = jsonText(o.value(QLatin1String("assignedKey")));
    k.priority = jsonText(o.value(QLatin1String("prioriryKey")));
    k.mode = jsonText(o.value(QLatin1String("modeKey")));
    return k;
}

Station readStation(const QJsonObject &o)
{
    Station s;
    // toObject() and toArray() give an empty result for a missing member or one of another type,
    // so a damaged station is read with what it has instead of stopping the load.
    const QJsonObject name = o.value(QLatin1String("name")).toObject();
    s.name = jsonText(name.value(QLatin1String("nameOfStation")));
    s.id = jsonText(name.value(QLatin1String("nameOfID")));
    s.ip = jsonText(name.value(QLatin1String("nameIP")));
    s.mask = jsonText(name.value(QLatin1String("nameMaskNetwork")));
    s.gateway = jsonText(name.value(QLatin1String("nameGateway")));
    const QJsonArray keys = o.value(QLatin1String("keys")).toArray();
    s.keys.reserve(keys.size());
    // An element that is not an object still adds a key, read from an empty object, so the number
    // and order of the keys match the file.
    for (const QJsonValue k : keys)
        s.keys.append(readKey(k.toObject()));
    return s;
}

Group readGroup(const QJsonObject &o)
{
    Group g;
    const QJsonObject name = o.value(QLatin1String("name")).toObject();
    g.name = jsonText(name.value(QLatin1String("nameOfGorup")));
    g.id = jsonText(name.value(QLatin1String("nameOfID")));
    const QJsonArray members = o.value(QLatin1String("stations")).toArray();
    g.stations.reserve(members.size());
    for (const QJsonValue m : members) {
        const QJsonObject member = m.toObject();
        // A Station filled in only as far as writeGroup() stores it.
        Station s;
        s.id = jsonText(member.value(QLatin1String("nameOfID")));
        s.name = jsonText(member.value(QLatin1String("nameOfStation")));
        g.stations.append(std::move(s));
    }
    return g;
}

} // namespace

QByteArray serializeProjectDocument(const QVector<Station> &stations, const QVector<Group> &groups)
{
    // The limit is applied in qsizetype, before the cast: an estimate of 3,000,000,000 becomes
    // 1,073,741,823 instead of overflowing int.
    JsonWriter w(int(qMin<qsizetype>(expectedSize(stations, groups), std::numeric_limits<int>::max() / 2)));
    w.beginObject();
    w.key("groupsAll");
    w.beginArray();
    for (const Group &g : groups)
        writeGroup(w, g);
    w.endArray();
    w.key("stationsAll");
    w.beginArray();
    for (const Station &s : stations)
        writeStation(w, s);
    w.endArray();
    w.endObject();
    return w.take();
}

// Whatever the fast parser filled in before refusing is dropped with this result; the general
// parser starts from a fresh one.
ParsedProject parseProjectDocument(const QByteArray &bytes)
{
    ParsedProject result;
    result.ok = parseProjectDocumentFast(bytes, &result.document);
    if (result.ok)
        return result;
    return parseProjectDocumentGeneral(bytes); // and its reason when it fails too
}

ParsedProject parseProjectDocumentGeneral(const QByteArray &bytes)
{
    ParsedProject result;
    // Checked on the raw bytes, because a QJsonObject holds one value per name and a repeated
    // member could no longer be seen after parsing. Offset 0 or above is a find, a negative one
    // means none.
    const int repeated = repeatedMemberOffset(bytes);
    if (repeated >= 0) {
        result.error = QCoreApplication::translate(
                           "ProjectDocument", "The file names the same member twice in one object (at byte %1).")
                           .arg(repeated);
        return result;
    }
    QJsonParseError error;
    const QJsonDocument doc = parseJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // The first arg() fills %1 and the second %2; being numbered, the markers may change
        // places in a translation.
        result.error = QCoreApplication::translate("ProjectDocument", "The file is not valid JSON (%1 at byte %2).")
                           .arg(error.errorString())
                           .arg(error.offset);
        return result;
    }
    // A loaded array or number would make an empty project that the next
    // Save writes over the file.
    if (!doc.isObject()) {
        result.error = QCoreApplication::translate("ProjectDocument",
                                                   "The file is JSON but not a project: its root is not an object.");
        return result;
    }
    const QJsonObject root = doc.object();

    // A root without this member gives an empty list, not an error; the groups below are read the
    // same way.
    const QJsonArray stations = root.value(QLatin1String("stationsAll")).toArray();
    result.document.stations.reserve(stations.size());
    for (const QJsonValue s : stations)
        result.document.stations.append(readStation(s.toObject()));

    const QJsonArray groups = root.value(QLatin1String("groupsAll")).toArray();
    result.document.groups.reserve(groups.size());
    for (const QJsonValue g : groups)
        result.document.groups.append(readGroup(g.toObject()));

    // Reached only past the three checks above, each of which returns with an error text.
    result.ok = true;
    return result;
}
