/*
 * Plays a set of stations towards the configurator without touching a port itself: bytes come in
 * through handleDatagram or handleSerialBytes, and the caller gets back an EmulatorOutcome with
 * the answers to send and the entries to log. Both channels meet in handleMessage, which picks a
 * handler by the members of the JSON object. Configuration frames and firmware chunks are gathered
 * in a PieceAssembly per station, for configurations also per channel, and a finished transfer is
 * checked before it changes the station. That state lives between calls, so input must be fed in
 * the order it arrived.
 */
#include "StationEmulator.h"

#include "common/JsonRead.h"
#include "common/JsonText.h"
#include "common/OutsideText.h"
#include "common/Protocol.h"
#include "FirmwareCheck.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// An integral JSON number; the configurator writes every count and number so.
bool intField(const QJsonObject &o, const char *key, int *value)
{
    // A missing member yields an undefined value, which is no number either, so absence and a
    // wrong type fail alike. On failure *value keeps what the caller put there.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // 3.0 passes and 3.5 does not. The range is tested before the cast because converting a double
    // that does not fit an int is undefined.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        return false;
    *value = int(d);
    return true;
}

bool textField(const QJsonObject &o, const char *key, QString *value)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return false;
    *value = v.toString();
    return true;
}

QString missing(const char *key)
{
    return QStringLiteral("\"%1\" missing or not of its type").arg(QLatin1String(key));
}

// Reads the members of a message in turn; the first that is missing or of
// another type is the problem.
struct Fields
{
    // Held by reference, so the object must outlive this helper. The handlers use it as a
    // temporary and copy problem out within the same expression.
    const QJsonObject &o;
    QString problem;

    Fields &integer(const char *key, int *value)
    {
        // Once a problem is set, later members are no longer read and their variables keep their
        // initial values, so the caller must check problem before using them.
        if (problem.isEmpty() && !intField(o, key, value))
            problem = missing(key);
        return *this;
    }
    Fields &text(const char *key, QString *value)
    {
        if (problem.isEmpty() && !textField(o, key, value))
            problem = missing(key);
        return *this;
    }
};

// Needed before QByteArray::fromHex, which skips characters that are not hex digits instead of
// failing and would quietly shorten the data. Empty text passes as zero pairs.
bool isHex(const QString &text)
{
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

// The id key is what tells the two acknowledgements apart; the rest is the same. The \"status\"
// member is also what makes handleMessage pass over such a message when it comes back in.
QByteArray acknowledgement(const char *idKey, int number, const QString &status)
{
    JsonWriter w;
    w.beginObject();
    w.key("status");
    w.value(status);
    w.key(idKey);
    w.value(number);
    w.endObject();
    return w.take();
}

QString counted(int n, const char *thing)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(thing)).arg(n == 1 ? "" : "s");
}

// The sub number is padded to two digits: 1 and 5 give 1.05, 2 and 10 give 2.10.
QString versionText(int ver, int sub)
{
    return QStringLiteral("%1.%2").arg(ver).arg(sub, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList EmulatorOutcome::notes() const
{
    QStringList out;
    for (const Line &l : log)
        if (l.kind == Line::Note)
            out.append(l.text);
    return out;
}

// Built from the station's current fields, so a stored firmware shows up here through version and
// fwName. The address is reportedIp, which may differ from the one in the project.
QByteArray statusReport(const EmulatedStation &s)
{
    return toJsonText(QVariantMap{{QStringLiteral("ID"), s.number},
                                  {QStringLiteral("Version"), s.version},
                                  {QStringLiteral("fwName"), s.fwName},
                                  {QStringLiteral("IP"), s.reportedIp},
                                  {QStringLiteral("MAC"), s.mac}});
}

QByteArray configAcknowledgement(int number, const QString &status)
{
    return acknowledgement("writeConfigId", number, status);
}

QByteArray firmwareAcknowledgement(int number, const QString &status)
{
    return acknowledgement("writeFirmwareId", number, status);
}

QString printableMessage(const QByteArray &bytes)
{
    // Firmware chunks carry a kilobyte of hexadecimal text: show its ends.
    QByteArray text = bytes;
    // The search needs exactly this spacing around the colon; a message written more tightly is
    // shown in full.
    static const QByteArray dataKey = "\"data\" : \"";
    const int at = text.indexOf(dataKey);
    if (at >= 0) {
        const int start = at + dataKey.size();
        const int end = text.indexOf('"', start);
        constexpr int keep = 16;
        // Shortens only above 48 digits, so that the cut saves something. With 2048 digits the log
        // shows the first 16, the count and the last 16. If the closing quote is missing, end is
        // -1 and the text stays whole.
        if (end > start + 3 * keep) {
            const QByteArray cut = "...(" + QByteArray::number(end - start) + " hex digits)...";
            text = text.left(start + keep) + cut + text.mid(end - keep);
        }
    }
    return OutsideText::escapedBytes(text);
}

StationEmulator::StationEmulator(QVector<EmulatedStation> stations)
    : m_stations(std::move(stations))
{
}

// The pointer leads into m_stations and is good only as long as that vector is not resized. The
// first match wins, so numbers are expected to be unique.
EmulatedStation *StationEmulator::station(int number)
{
    for (EmulatedStation &s : m_stations)
        if (s.number == number)
            return &s;
    return nullptr;
}

QString StationEmulator::label(const EmulatedStation &s)
{
    return Protocol::identifier(Protocol::Kind::Station, s.number);
}

void StationEmulator::note(EmulatorOutcome &out, const QString &text)
{
    out.log.append({EmulatorOutcome::Line::Note, text});
}

// A silent station has already done what the message asked when it gets here; only the answer is
// held back and noted. A null station stands for an addressee that is not emulated, and its answer
// is sent.
void StationEmulator::answer(const EmulatedStation *s, const QByteArray &json, EmulatorOutcome &out)
{
    if (s && s->silent) {
        note(out, QStringLiteral("%1 is silent, not sending %2").arg(label(*s), printableMessage(json)));
        return;
    }
    out.answers.append(json);
    out.log.append({EmulatorOutcome::Line::Sent, printableMessage(json)});
}

EmulatorOutcome StationEmulator::handleDatagram(const QByteArray &bytes)
{
    EmulatorOutcome out;
    // Zero bytes cannot occur in JSON text, so the first one marks the start of padding. Cutting
    // here also means that copies are later compared without their padding.
    const int zero = bytes.indexOf('\0');
    const QByteArray text = zero >= 0 ? bytes.left(zero) : bytes;
    out.log.append({EmulatorOutcome::Line::Received, printableMessage(text)});
    handleMessage(text, Channel::Network, out);
    return out;
}

EmulatorOutcome StationEmulator::handleSerialBytes(const QByteArray &bytes)
{
    EmulatorOutcome out;
    // The reader keeps an unfinished object between calls, so one call may complete no frame, one
    // or several. Each complete frame is handled in turn and adds to the same outcome.
    const SerialFrameReader::Output read = m_serialReader.feed(bytes);
    if (read.strayBytes > 0)
        note(out, QStringLiteral("%1 stray bytes outside any frame skipped").arg(read.strayBytes));
    if (read.droppedBytes > 0)
        note(out, QStringLiteral("over-long frame of %1 bytes dropped").arg(read.droppedBytes));
    for (const QByteArray &object : read.objects) {
        out.log.append({EmulatorOutcome::Line::Received, printableMessage(object)});
        handleMessage(object, Channel::Serial, out);
    }
    return out;
}

EmulatorOutcome StationEmulator::serialIdle()
{
    EmulatorOutcome out;
    // Without this, the next frame would be read as the continuation of the broken one. When
    // nothing was pending, the outcome stays empty.
    const int dropped = m_serialReader.reset();
    if (dropped > 0)
        note(out, QStringLiteral("the line went quiet inside a frame: %1 bytes dropped").arg(dropped));
    return out;
}

void StationEmulator::handleMessage(const QByteArray &text, Channel channel, EmulatorOutcome &out)
{
    QJsonParseError error;
    const QJsonDocument doc = parseJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        note(out, QStringLiteral("not a JSON object (%1), ignored")
                      .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                                   : QStringLiteral("another JSON value")));
        return;
    }
    const QJsonObject o = doc.object();
    // This must come before the test for \"writeConfigId\": an acknowledgement carries that member
    // as well and would otherwise be handled as a configuration frame.
    if (o.contains(QLatin1String("status"))) {
        note(out, QStringLiteral("a station's report, not a request"));
        return;
    }
    if (o.contains(QLatin1String("writeConfigId"))) {
        handleConfigFrame(o, text, channel, out);
        return;
    }
    // Placed after the configuration test and before all other requests, so those are reached by
    // network messages only.
    if (channel == Channel::Serial) {
        note(out, QStringLiteral("only configuration frames are taken on the serial line, ignored"));
        return;
    }
    if (o.contains(QLatin1String("who")))
        handleWho(out);
    else if (o.contains(QLatin1String("rebootId")))
        handleReboot(o, out);
    else if (o.contains(QLatin1String("deleteConfigId")))
        handleDelete(o, out);
    else if (o.value(QLatin1String("cmd")) == QLatin1String("update"))
        handleFirmware(o, text, out);
    else
        note(out, QStringLiteral("not a request a station takes, ignored"));
}

void StationEmulator::handleWho(EmulatorOutcome &out)
{
    // One request brings one answer per station, in the order of m_stations; silent stations leave
    // a note instead.
    for (const EmulatedStation &s : qAsConst(m_stations))
        answer(&s, statusReport(s), out);
}

void StationEmulator::handleConfigFrame(const QJsonObject &o, const QByteArray &raw, Channel channel,
                                        EmulatorOutcome &out)
{
    int addressee = 0;
    // Read apart from the other members because without it there is no station that could answer.
    // Faults in the rest can still be reported to the addressee.
    if (!intField(o, "writeConfigId", &addressee)) {
        note(out, QStringLiteral("configuration frame without a usable \"writeConfigId\", ignored"));
        return;
    }
    int number = 0, all = 0, size = 0;
    QString config;
    // Worked out before the station is looked up, since the branch for an unknown station needs to
    // know whether number and all can be relied on.
    const QString problem =
        Fields{o, {}}.integer("number", &number).integer("all", &all).integer("size", &size).text("config", &config).problem;

    EmulatedStation *s = station(addressee);
    if (!s) {
        note(out, QStringLiteral("configuration frame for %1, not an emulated station").arg(addressee));
        // The one device on a serial line always answers, once, after the last frame.
        if (channel == Channel::Serial && problem.isEmpty() && number == all)
            answer(nullptr, configAcknowledgement(addressee, QStringLiteral("unknown station")), out);
        return;
    }

    // Each channel has its own assembly for a station, so a transfer over the network and one over
    // the serial line do not mix. The entry is created on first use.
    PieceAssembly &assembly = (channel == Channel::Network ? m_networkConfig : m_serialConfig)[addressee];
    const int pieceBytes = channel == Channel::Network ? Protocol::networkPieceBytes : Protocol::serialPieceBytes;
    // \"size\" counts UTF-8 bytes, not characters: a frame whose text is a single é must say 2.
    const QByteArray piece = config.toUtf8();
    PieceAssembly::Result r;
    if (!problem.isEmpty())
        r = assembly.reject(raw, QStringLiteral("bad frame"), QStringLiteral("malformed frame: ") + problem);
    else if (size != piece.size())
        r = assembly.reject(raw, QStringLiteral("bad size"),
                            QStringLiteral("frame %1 says \"size\" %2 but carries %3 bytes")
                                .arg(number)
                                .arg(size)
                                .arg(piece.size()));
    else
        r = assembly.take(number, all, piece, pieceBytes, raw);

    const QString who = label(*s) + QStringLiteral(": ");
    // Taken, duplicate and ignored frames are only noted. The sender gets one acknowledgement per
    // transfer, either when it breaks or when it is complete.
    switch (r.step) {
    case PieceAssembly::Step::Taken:
        note(out, who + r.note + QStringLiteral("configuration frame %1 of %2 taken").arg(number).arg(all + 1));
        break;
    case PieceAssembly::Step::Duplicate:
    case PieceAssembly::Step::Ignored:
        note(out, who + r.note);
        break;
    case PieceAssembly::Step::Failed:
        note(out, who + QStringLiteral("configuration write failed: ") + r.note);
        answer(s, configAcknowledgement(addressee, r.status), out);
        break;
    case PieceAssembly::Step::Complete: {
        if (!r.note.isEmpty())
            note(out, who + r.note);
        // The transfer may be whole and the document still unusable; then the acknowledgement
        // carries \"bad document\" instead of \"ok\".
        const QString status = storeConfiguration(*s, assembly.whole(), channel, out);
        answer(s, configAcknowledgement(addressee, status), out);
        break;
    }
    }
}

// All checks run before the first assignment to the station, so a refused document leaves the
// earlier configuration untouched. The returned text is the status for the acknowledgement.
QString StationEmulator::storeConfiguration(EmulatedStation &s, const QByteArray &document, Channel channel,
                                            EmulatorOutcome &out)
{
    const QString who = label(s) + QStringLiteral(": ");
    QJsonParseError error;
    const QJsonDocument doc = parseJson(document, &error);
    QString problem;
    int ownId = 0;
    // For anything but an object this is an empty object, so the arrays taken from it below are
    // empty and the loops do nothing.
    const QJsonObject root = doc.object();
    if (error.error != QJsonParseError::NoError)
        problem = QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset);
    else if (!doc.isObject())
        problem = QStringLiteral("not a JSON object");
    else if (!intField(root, "ownId", &ownId))
        problem = missing("ownId");
    else if (!root.value(QLatin1String("stationsAll")).isArray())
        problem = missing("stationsAll");
    else if (!root.value(QLatin1String("groupsAll")).isArray())
        problem = missing("groupsAll");

    const QJsonArray stations = root.value(QLatin1String("stationsAll")).toArray();
    const QJsonArray groups = root.value(QLatin1String("groupsAll")).toArray();
    // -1 means no entry with the document's own id has been found, while 0 means an entry whose
    // key list is empty. The final notes depend on that difference.
    int ownKeys = -1;
    for (int i = 0; problem.isEmpty() && i < stations.size(); ++i) {
        // An element that is not an object becomes an empty one here and then fails the check on
        // its \"name\" block.
        const QJsonObject entry = stations[i].toObject();
        int id = 0;
        if (!intField(entry.value(QLatin1String("name")).toObject(), "id", &id)
            || !entry.value(QLatin1String("keys")).isArray())
            problem = QStringLiteral("station entry %1 lacks its \"name\" block or \"keys\"").arg(i);
        else if (id == ownId && ownKeys < 0)
            ownKeys = entry.value(QLatin1String("keys")).toArray().size();
    }
    for (int i = 0; problem.isEmpty() && i < groups.size(); ++i) {
        const QJsonObject entry = groups[i].toObject();
        int number = 0;
        if (!intField(entry.value(QLatin1String("name")).toObject(), "number", &number)
            || !entry.value(QLatin1String("stations")).isArray())
            problem = QStringLiteral("group entry %1 lacks its \"name\" block or \"stations\"").arg(i);
    }
    if (!problem.isEmpty()) {
        note(out, who + QStringLiteral("configuration of %1 bytes refused: %2").arg(document.size()).arg(problem));
        return QStringLiteral("bad document");
    }

    s.hasConfiguration = true;
    s.configuration.document = document;
    s.configuration.when = QDateTime::currentDateTime();
    s.configuration.channel = channel == Channel::Network ? QStringLiteral("the network") : QStringLiteral("the serial line");
    s.configuration.ownId = ownId;
    s.configuration.stationCount = stations.size();
    s.configuration.groupCount = groups.size();
    s.configuration.ownKeyCount = ownKeys;
    QString stored = QStringLiteral("configuration stored: %1 bytes, ownId %2, %3, %4")
                         .arg(document.size())
                         .arg(ownId)
                         .arg(counted(stations.size(), "station"), counted(groups.size(), "group"));
    if (ownKeys >= 0)
        stored += QStringLiteral(", %1 of its own").arg(counted(ownKeys, "key"));
    note(out, who + stored);
    // A document for another station is noted, not refused: one with ownId 106 sent to station 105
    // is stored there and acknowledged with \"ok\".
    if (ownId != s.number)
        note(out, who + QStringLiteral("the document was built for ") + Protocol::identifier(Protocol::Kind::Station, ownId));
    if (ownKeys < 0)
        note(out, who + QStringLiteral("the document has no entry for ") + Protocol::identifier(Protocol::Kind::Station, ownId));
    return QStringLiteral("ok");
}

// No answer goes out for a reboot. The stored configuration and firmware stay as they are; only
// transfers under way are affected.
void StationEmulator::handleReboot(const QJsonObject &o, EmulatorOutcome &out)
{
    int number = 0;
    // A \"rebootId\" that is not an integer leaves number at 0, and the note then names 0.
    EmulatedStation *s = intField(o, "rebootId", &number) ? station(number) : nullptr;
    if (!s) {
        note(out, QStringLiteral("reboot for %1, not an emulated station").arg(number));
        return;
    }
    // A restart loses whatever was half received.
    int dropped = 0;
    dropped += m_networkConfig[number].dropUnfinished() ? 1 : 0;
    dropped += m_serialConfig[number].dropUnfinished() ? 1 : 0;
    dropped += m_firmware[number].pieces.dropUnfinished() ? 1 : 0;
    note(out, label(*s) + QStringLiteral(": reboots")
                  + (dropped ? QStringLiteral(", unfinished transfers dropped") : QString()));
}

void StationEmulator::handleDelete(const QJsonObject &o, EmulatorOutcome &out)
{
    int number = 0;
    EmulatedStation *s = intField(o, "deleteConfigId", &number) ? station(number) : nullptr;
    if (!s) {
        note(out, QStringLiteral("delete for %1, not an emulated station").arg(number));
        return;
    }
    if (!s->hasConfiguration) {
        note(out, label(*s) + QStringLiteral(": no configuration to delete"));
        return;
    }
    // Noted before the reset below, because the size is read from the document that is about to
    // go.
    note(out, label(*s) + QStringLiteral(": configuration of %1 bytes deleted").arg(s->configuration.document.size()));
    s->hasConfiguration = false;
    // Replaced as a whole so that no count or time of the deleted document lingers behind the
    // flag. Firmware is not touched, and no answer is sent.
    s->configuration = StoredConfiguration();
}

void StationEmulator::handleFirmware(const QJsonObject &o, const QByteArray &raw, EmulatorOutcome &out)
{
    QString target;
    if (!textField(o, "station", &target)) {
        note(out, QStringLiteral("firmware chunk without a \"station\", ignored"));
        return;
    }
    QVector<EmulatedStation *> targets;
    // One chunk can reach several stations, through \"all\" or through a shared ending: \"105\"
    // matches both \"CID 105\" and \"CID 1105\".
    for (EmulatedStation &s : m_stations)
        if (target == QLatin1String("all") || s.firmwareAddress() == target)
            targets.append(&s);
    if (targets.isEmpty()) {
        note(out, QStringLiteral("firmware for \"%1\": no emulated station").arg(target));
        return;
    }

    int current = 0, all = 0, size = 0;
    FirmwareMeta meta;
    QString data;
    QString problem = Fields{o, {}}
                          .integer("current", &current)
                          .integer("all", &all)
                          .integer("size", &size)
                          .text("data", &data)
                          .integer("ver", &meta.ver)
                          .integer("sub", &meta.sub)
                          .text("dateTime", &meta.dateTime)
                          .text("nameFwBin", &meta.nameFwBin)
                          .problem;
    // The status for missing members and for data that is not hexadecimal; only a wrong length
    // replaces it below.
    QString status = QStringLiteral("bad chunk");
    if (problem.isEmpty() && !isHex(data)) {
        problem = QStringLiteral("\"data\" is not pairs of hexadecimal digits");
    } else if (problem.isEmpty() && size != data.size()) {
        problem = QStringLiteral("chunk %1 says \"size\" %2 but carries %3 hex digits").arg(current).arg(size).arg(data.size());
        status = QStringLiteral("bad size");
    }
    // Decoded once and shared by all target stations. It stays empty after a problem, in which
    // case the loop below rejects the chunk instead of taking it.
    const QByteArray bytes = problem.isEmpty() ? QByteArray::fromHex(data.toLatin1()) : QByteArray();

    for (EmulatedStation *s : qAsConst(targets)) {
        FirmwareTransfer &t = m_firmware[s->number];
        PieceAssembly::Result r;
        if (!problem.isEmpty())
            r = t.pieces.reject(raw, status, problem);
        else if (current != 0 && t.pieces.collecting() && !(meta == t.meta))
            r = t.pieces.reject(raw, QStringLiteral("bad sequence"),
                                QStringLiteral("chunk %1 names another image than chunk 0").arg(current));
        else
            r = t.pieces.take(current, all, bytes, Protocol::firmwareChunkBytes, raw);

        const QString who = label(*s) + QStringLiteral(": ");
        switch (r.step) {
        case PieceAssembly::Step::Taken:
            // Only the start of an upload is noted; later chunks are taken without an entry of
            // their own. The details are kept after the chunk was accepted, so a refused chunk 0
            // does not overwrite them.
            if (current == 0) {
                t.meta = meta;
                note(out, who + r.note
                              + QStringLiteral("firmware upload of %1 (version %2) started, %3 chunks")
                                    .arg(meta.nameFwBin, versionText(meta.ver, meta.sub))
                                    .arg(all + 1));
            }
            break;
        case PieceAssembly::Step::Duplicate:
        case PieceAssembly::Step::Ignored:
            note(out, who + r.note);
            break;
        case PieceAssembly::Step::Failed:
            note(out, who + QStringLiteral("firmware upload failed: ") + r.note);
            // With several targets each station keeps its own progress and answers for itself
            // under its own number.
            answer(s, firmwareAcknowledgement(s->number, r.status), out);
            break;
        case PieceAssembly::Step::Complete:
            // An upload of a single chunk has current and all at 0 and is complete at once,
            // without passing through Taken. Its details must be kept here, or finishFirmware
            // would use those of an earlier upload.
            if (current == 0)
                t.meta = meta;
            if (!r.note.isEmpty())
                note(out, who + r.note);
            finishFirmware(*s, t, out);
            break;
        }
    }
}

void StationEmulator::finishFirmware(EmulatedStation &s, FirmwareTransfer &t, EmulatorOutcome &out)
{
    const QByteArray &image = t.pieces.whole();
    // An upload to \"all\" ends with the same image at each target, so the last verdict is reused
    // and the image is decrypted once. The empty status marks that nothing has been checked yet;
    // without it, an empty image would equal the initial empty value and skip the check.
    if (image != m_lastCheckedImage || m_lastVerdictStatus.isEmpty()) {
        const FirmwareVerdict v = checkFirmwareImage(image, m_firmwareKey);
        m_lastCheckedImage = image;
        m_lastVerdictStatus = v.status;
        m_lastVerdictNote = v.note;
        m_lastVerdictChecked = v.digestChecked;
    }
    const QString who = label(s) + QStringLiteral(": ");
    if (m_lastVerdictStatus == QLatin1String("ok")) {
        s.hasFirmware = true;
        s.firmware.fileName = t.meta.nameFwBin;
        s.firmware.version = versionText(t.meta.ver, t.meta.sub);
        s.firmware.dateTime = t.meta.dateTime;
        // This is the size of the whole image: 1024 bytes of cipher text count as 1040 with the
        // digest.
        s.firmware.imageBytes = image.size();
        s.firmware.digestChecked = m_lastVerdictChecked;
        s.firmware.when = QDateTime::currentDateTime();
        // These two are what statusReport sends, so the station presents itself with the new
        // firmware from the next \"who\" on. A refused image leaves them and the earlier firmware
        // as they were.
        s.version = s.firmware.version;
        s.fwName = s.firmware.fileName;
        note(out, who + QStringLiteral("firmware %1 version %2 stored (%3 bytes); %4")
                          .arg(s.firmware.fileName, s.firmware.version)
                          .arg(image.size())
                          .arg(m_lastVerdictNote));
    } else {
        note(out, who + QStringLiteral("firmware refused: ") + m_lastVerdictNote);
    }
    // The verdict's status goes out unchanged, so the sender sees \"ok\", \"bad size\" or \"bad
    // digest\".
    answer(&s, firmwareAcknowledgement(s.number, m_lastVerdictStatus), out);
}

QString StationEmulator::storedReport() const
{
    QString text;
    for (const EmulatedStation &s : m_stations) {
        // All seven values go into one arg call, which fills them in a single pass; a station name
        // containing %3 is therefore printed as it stands.
        text += QStringLiteral("%1 \"%2\": reports IP %3, MAC %4, firmware %5 %6%7\n")
                    .arg(label(s), s.name, s.reportedIp, s.mac, s.version, s.fwName,
                         s.silent ? QStringLiteral(" (silent)") : QString());
        if (s.hasConfiguration) {
            const StoredConfiguration &c = s.configuration;
            text += QStringLiteral("  configuration: %1 bytes received over %2 at %3, ownId %4, %5, %6\n")
                        .arg(c.document.size())
                        .arg(c.channel, c.when.toString(Qt::ISODateWithMs))
                        .arg(c.ownId)
                        .arg(counted(c.stationCount, "station"), counted(c.groupCount, "group"));
            text += QStringLiteral("  ") + QString::fromLatin1(c.document) + QLatin1Char('\n');
        } else {
            text += QStringLiteral("  configuration: none\n");
        }
        if (s.hasFirmware) {
            const StoredFirmware &f = s.firmware;
            text += QStringLiteral("  firmware: %1 version %2 built %3, %4 bytes at %5%6\n")
                        .arg(f.fileName, f.version, f.dateTime)
                        .arg(f.imageBytes)
                        .arg(f.when.toString(Qt::ISODateWithMs),
                             f.digestChecked ? QString() : QStringLiteral(", digest not checked"));
        }
    }
    return text;
}
