/*
 * Turns the project's station and group records into a plain numeric configuration, writes that as
 * JSON and cuts the JSON into numbered frames. buildStationConfig does the checking: identifier
 * texts become numbers and function codes become link and function pairs, and the first one that
 * doesn't resolve ends the build with no result. The filled StationConfig then has two renderings,
 * a QVariant tree and a directly written text, which must stay in step. makeConfigFrames knows
 * nothing of that structure and treats the finished text as bytes. No state is kept between calls.
 */
#include "delivery/StationConfig.h"

#include "common/Identifier.h"
#include "common/JsonText.h"
#include "common/Logging.h"
#include "common/Protocol.h"

#include <limits>

namespace {

// Returning std::nullopt_t lets a failed check log and leave buildStationConfig in a single return
// statement, since it converts to the empty optional.
std::nullopt_t fail(const char *message, bool log)
{
    // The message goes through "%s", so a percent sign in it would be printed as text and not read
    // as a format.
    if (log)
        qCCritical(lcConfig, "%s", message);
    return std::nullopt;
}

} // namespace

std::optional<StationConfig> buildStationConfig(const QString &ownIdText, const QVector<Station> &stations,
                                                const QVector<Group> &groups, bool logFailure)
{
    StationConfig config;
    const Identifier own = splitIdentifier(ownIdText);
    // Each identifier is checked before its number() is used. The own identifier is not looked up
    // among the stations, so one that is absent from the project still builds.
    if (!own.isWellFormed())
        return fail("Something went wrong, own ID fail", logFailure);
    config.ownId = own.number();

    config.stations.reserve(stations.size());
    for (const Station &s : stations) {
        const Identifier id = splitIdentifier(s.id);
        if (!id.isWellFormed())
            return fail("Something went wrong, a name ID for stations", logFailure);
        ConfigStationEntry entry;
        entry.id = id.number();
        entry.ip = s.ip;
        entry.mask = s.mask;
        entry.gateway = s.gateway;
        entry.keys.reserve(s.keys.size());
        for (const StationKey &k : s.keys) {
            ConfigKeyEntry key;
            // Key number, mode and priority have no failure path here, unlike identifiers and
            // function codes: whatever decimalOrZero returns goes into the document.
            key.key = decimalOrZero(k.number);
            const Protocol::FunctionCode *wire = Protocol::functionCode(k.function);
            if (!wire)
                return fail("Something went wrong, a function for keys", logFailure);
            key.link = wire->link;
            key.function = wire->function;
            // For a function that takes no target, type and assign keep their default 0 and
            // k.assigned is not even parsed, so leftover text there cannot fail the build.
            if (wire->takesAssignment) {
                const Identifier target = splitIdentifier(k.assigned);
                if (!target.isWellFormed())
                    return fail("Something went wrong, CID ID for stations", logFailure);
                // The number alone does not tell a station from a group: targets numbered 5 of
                // either kind both give assign 5, and only type separates them. A well-formed
                // identifier with any other prefix fails the build.
                if (target.prefix() == QLatin1String(Protocol::stationPrefix))
                    key.type = Protocol::stationTargetType;
                else if (target.prefix() == QLatin1String(Protocol::groupPrefix))
                    key.type = Protocol::groupTargetType;
                else
                    return fail("Something went wrong, type for assign", logFailure);
                key.assign = target.number();
            }
            key.mode = decimalOrZero(k.mode);
            key.prioriry = decimalOrZero(k.priority);
            entry.keys.append(key);
        }
        config.stations.append(entry);
    }

    config.groups.reserve(groups.size());
    for (const Group &g : groups) {
        const Identifier id = splitIdentifier(g.id);
        if (!id.isWellFormed())
            return fail("Something went wrong, a name ID for groups", logFailure);
        ConfigGroupEntry entry;
        entry.number = id.number();
        // Members are taken in project order, duplicates included, and are not matched against the
        // stations gathered above.
        for (const Station &member : g.stations) {
            const Identifier memberId = splitIdentifier(member.id);
            if (!memberId.isWellFormed())
                return fail("Something went wrong, a name ID for stations in groups", logFailure);
            entry.stationIds.append(memberId.number());
        }
        config.groups.append(entry);
    }
    return config;
}

// QVariantMap sorts by key, so the order inside the braces has no effect on the result, while the
// lists keep the order of the vectors. A field added or renamed here needs the same change in
// serializeStationConfig.
QVariantMap StationConfig::toVariant() const
{
    QVariantList stationsAll;
    for (const ConfigStationEntry &s : stations) {
        QVariantList keys;
        for (const ConfigKeyEntry &k : s.keys)
            keys.append(QVariantMap{{"key", k.key}, {"link", k.link}, {"function", k.function},
                                    {"type", k.type}, {"assign", k.assign}, {"mode", k.mode},
                                    {"prioriry", k.prioriry}});
        const QVariantMap block{{"id", s.id}, {"ip", s.ip}, {"mask", s.mask}, {"gateway", s.gateway}};
        stationsAll.append(QVariantMap{{"name", block}, {"keys", keys}});
    }
    QVariantList groupsAll;
    for (const ConfigGroupEntry &g : groups) {
        QVariantList members;
        for (int id : g.stationIds)
            members.append(QVariantMap{{"id", id}});
        groupsAll.append(QVariantMap{{"name", QVariantMap{{"number", g.number}}}, {"stations", members}});
    }
    return QVariantMap{{"ownId", ownId}, {"stationsAll", stationsAll}, {"groupsAll", groupsAll}};
}

namespace {

// About the bytes of the document, so that the text is written into one
// buffer: a key entry takes some 100 bytes, a station's network block 90.
int expectedDocumentSize(const StationConfig &config)
{
    // Summed in 64 bits so that a huge project cannot overflow before the clamp below. One station
    // with two keys and 31 characters of addresses gives 256 + 128 + 31 + 208 = 623.
    qint64 size = 256;
    for (const ConfigStationEntry &s : config.stations)
        size += 128 + s.ip.size() + s.mask.size() + s.gateway.size() + 104 * qint64(s.keys.size());
    for (const ConfigGroupEntry &g : config.groups)
        size += 64 + 20 * qint64(g.stationIds.size());
    return int(qMin<qint64>(size, std::numeric_limits<int>::max() / 2));
}

} // namespace

// Written member by member in ascending name order; equal byte for byte to
// toJsonText(toVariant()), without building the tree.
QByteArray serializeStationConfig(const StationConfig &config)
{
    // The ascending order is kept by hand: a new member has to go in at its sorted place, as
    // "keys" comes before "name" and "gateway" before "id", or the text no longer equals the
    // tree's.
    JsonWriter w(expectedDocumentSize(config));
    w.beginObject();
    w.key("groupsAll");
    w.beginArray();
    for (const ConfigGroupEntry &g : config.groups) {
        w.beginObject();
        w.key("name");
        w.beginObject();
        w.key("number");
        w.value(g.number);
        w.endObject();
        w.key("stations");
        w.beginArray();
        for (int id : g.stationIds) {
            w.beginObject();
            w.key("id");
            w.value(id);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    w.key("ownId");
    w.value(config.ownId);
    w.key("stationsAll");
    w.beginArray();
    for (const ConfigStationEntry &s : config.stations) {
        w.beginObject();
        w.key("keys");
        w.beginArray();
        for (const ConfigKeyEntry &k : s.keys) {
            w.beginObject();
            w.key("assign");
            w.value(k.assign);
            w.key("function");
            w.value(k.function);
            w.key("key");
            w.value(k.key);
            w.key("link");
            w.value(k.link);
            w.key("mode");
            w.value(k.mode);
            // The spelling is part of the document and matches toVariant(); correcting it in one
            // place would make the two forms differ.
            w.key("prioriry");
            w.value(k.prioriry);
            w.key("type");
            w.value(k.type);
            w.endObject();
        }
        w.endArray();
        w.key("name");
        w.beginObject();
        w.key("gateway");
        w.value(s.gateway);
        w.key("id");
        w.value(s.id);
        w.key("ip");
        w.value(s.ip);
        w.key("mask");
        w.value(s.mask);
        w.endObject();
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.take();
}

QVector<QByteArray> makeConfigFrames(const QByteArray &document, const QString &addresseeId, int pieceSize)
{
    // Well-formedness is not checked here, so the caller should pass an identifier that has
    // already been checked.
    return makeConfigFrames(document, splitIdentifier(addresseeId).number(), pieceSize);
}

QVector<QByteArray> makeConfigFrames(const QByteArray &document, int writeConfigId, int pieceSize)
{
    QVector<QByteArray> frames;
    const int n = document.size();
    // A piece size of zero would divide by zero below, and a negative one would never advance the
    // loop to the end.
    if (n == 0 || pieceSize <= 0)
        return frames;
    // This is the number of the last frame, not the count of frames. For 1000 bytes in pieces of
    // 400 it is 1399 / 400 - 1 = 2, with frames 0, 1 and 2; for exactly 800 bytes it is 1, so no
    // empty frame follows.
    const int all = (n + pieceSize - 1) / pieceSize - 1;
    frames.reserve(all + 1);
    for (int offset = 0; offset < n; offset += pieceSize) {
        // Only the last piece can be shorter: with 1000 bytes and pieces of 400, the one at offset
        // 800 has 200.
        const int size = qMin(pieceSize, n - offset);
        JsonWriter w(size + size / 4 + 96); // every quote of the piece doubles
        w.beginObject();
        w.key("all");
        w.value(all);
        w.key("config");
        w.value(QString::fromUtf8(document.constData() + offset, size));
        w.key("number");
        // The offset is a multiple of pieceSize, so the division is exact and counts from 0; the
        // last frame's number equals "all".
        w.value(offset / pieceSize);
        w.key("size");
        // Counts the document's bytes in this piece before they are quoted as a JSON string, so it
        // can be less than the length of "config" as written in the frame.
        w.value(size);
        w.key("writeConfigId");
        w.value(writeConfigId);
        w.endObject();
        frames.append(w.take());
    }
    return frames;
}
