#include "common/ProjectDocument.h"

#include "common/JsonRead.h"
#include "common/JsonText.h"
#include "common/OutsideText.h"
#include "common/ProjectFormat.h"
#include "common/TextPool.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <limits>

namespace {

using namespace ProjectFormat;

constexpr int textLength(const char *text)
{
    return *text ? 1 + textLength(text + 1) : 0;
}

// The bytes of the document's text form around the field values, from the
// tables: a member is "\"name\" : " and its value, members and elements are
// joined by ", ", an object is "{ " ... " }" and an array "[ " ... " ]".
constexpr int memberBytes(const char *name)
{
    // The 5 counts two quotes, a space, a colon and a space: a name of 4 letters takes 9 bytes
    // before its value.
    return textLength(name) + 5;
}

// An object of text fields, every value empty.
template <typename Record, int N>
constexpr int emptyFieldsBytes(const Field<Record> (&fields)[N])
{
    // 4 for the braces with their inner spaces and 2 per separator; the 2 added in the loop is the
    // quotes of an empty text. A single field named "id" gives 4 + 0 + 7 + 2 = 13.
    int size = 4 + 2 * (N - 1);
    for (const Field<Record> &f : fields)
        size += memberBytes(f.name) + 2;
    return size;
}

constexpr int emptyArrayBytes = 4;
constexpr int separatorBytes = 2;
constexpr int emptyRoot = 4 + memberBytes(groupsAll) + emptyArrayBytes + separatorBytes + memberBytes(stationsAll)
    + emptyArrayBytes;
constexpr int emptyStation = 4 + memberBytes(keys) + emptyArrayBytes + separatorBytes + memberBytes(name)
    + emptyFieldsBytes(stationFields);
constexpr int emptyKey = emptyFieldsBytes(keyFields);
constexpr int emptyGroup = 4 + memberBytes(name) + emptyFieldsBytes(groupFields) + separatorBytes
    + memberBytes(stations) + emptyArrayBytes;
constexpr int emptyMember = emptyFieldsBytes(memberFields);

// QString::size() counts UTF-16 units, which equals the bytes written only for ASCII without
// escapes: a line feed counts 1 here but is written as 2 bytes, an accented letter as 6.
template <typename Record, int N>
qsizetype valueBytes(const Field<Record> (&fields)[N], const Record &r)
{
    qsizetype size = 0;
    for (const Field<Record> &f : fields)
        size += (r.*f.member).size();
    return size;
}

// Elements of an array after the first bring their separator.
qsizetype elements(qsizetype count, qsizetype bytes)
{
    // Three elements of 30 bytes in all give 30 + 2 * 2 = 34. An empty array must add 0, not -2;
    // its brackets are already counted in emptyArrayBytes.
    return count == 0 ? 0 : bytes + (count - 1) * separatorBytes;
}

template <typename Record, int N>
void writeFields(JsonWriter &w, const Field<Record> (&fields)[N], const Record &r)
{
    w.beginObject();
    // JsonWriter does not sort streamed members, so the order of the table is the order in the
    // file.
    for (const Field<Record> &f : fields) {
        w.key(f.name);
        w.value(r.*f.member);
    }
    w.endObject();
}

// The "keys" member of a station, and of a key template.
void writeKeys(JsonWriter &w, const QVector<StationKey> &stationKeys)
{
    w.key(keys);
    w.beginArray();
    for (const StationKey &k : stationKeys)
        writeFields(w, keyFields, k);
    w.endArray();
}

// The key array goes before the name object because the streaming writer expects members in
// ascending order of name; swapping them would change the bytes of the file.
void writeStation(JsonWriter &w, const Station &s)
{
    w.beginObject();
    writeKeys(w, s.keys);
    w.key(name);
    writeFields(w, stationFields, s);
    w.endObject();
}

void writeGroup(JsonWriter &w, const Group &g)
{
    w.beginObject();
    w.key(name);
    writeFields(w, groupFields, g);
    w.key(stations);
    w.beginArray();
    // Members are Station records, but only their memberFields are written; anything else a member
    // holds does not reach the file.
    for (const Station &m : g.stations)
        writeFields(w, memberFields, m);
    w.endArray();
    w.endObject();
}

QJsonValue member(const QJsonObject &o, const char *memberName)
{
    return o.value(QLatin1String(memberName));
}

// Values that repeat are shared through the pool of the whole document.
template <typename Record, int N>
void readFields(const Field<Record> (&fields)[N], const QJsonObject &o, Record *r, TextPool &pool)
{
    // A missing member gives an undefined value, which jsonText turns into an empty text, so no
    // field can make the reading fail.
    for (const Field<Record> &f : fields) {
        const QString text = jsonText(member(o, f.name));
        r->*f.member = f.ownValue ? text : pool.text(text);
    }
}

Station readStation(const QJsonObject &o, TextPool &pool)
{
    Station s;
    readFields(stationFields, member(o, name).toObject(), &s, pool);
    const QJsonArray keyArray = member(o, keys).toArray();
    s.keys.reserve(keyArray.size());
    // An element that is not an object becomes an empty one through toObject(), and so a key with
    // empty fields: it keeps its place in the table instead of being dropped.
    for (const QJsonValue k : keyArray) {
        StationKey key;
        readFields(keyFields, k.toObject(), &key, pool);
        s.keys.append(std::move(key));
    }
    return s;
}

Group readGroup(const QJsonObject &o, TextPool &pool)
{
    Group g;
    readFields(groupFields, member(o, name).toObject(), &g, pool);
    const QJsonArray members = member(o, stations).toArray();
    g.stations.reserve(members.size());
    for (const QJsonValue m : members) {
        Station s;
        readFields(memberFields, m.toObject(), &s, pool);
        g.stations.append(std::move(s));
    }
    return g;
}

// The checks of every document read like a project file: no member named
// twice in one object, valid JSON, an object at the root; and first, not
// UTF-16. Empty when they
// hold (root is then set); else the reason, for the user.
QString readRootObject(const QByteArray &bytes, const char *notAnObject, QJsonObject *root)
{
    // Else its zero bytes would be reported as some fault of the JSON.
    if (OutsideText::looksLikeUtf16(bytes))
        return OutsideText::utf16Reason();
    const int repeated = repeatedMemberOffset(bytes);
    if (repeated >= 0)
        return QCoreApplication::translate("ProjectDocument",
                                           "The file names the same member twice in one object (at byte %1).")
            .arg(repeated);
    // The scan above is parseJson's own: the text is handed to Qt directly.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return QCoreApplication::translate("ProjectDocument", "The file is not valid JSON (%1 at byte %2).")
            .arg(error.errorString())
            .arg(error.offset);
    if (!doc.isObject())
        return QCoreApplication::translate("ProjectDocument", notAnObject);
    *root = doc.object();
    return QString();
}

// A number where a text belongs reads as the text it stands as in the file
// ("12345678901234567890", "1e3", "-0"), not as the text of its value
// through a double: the root read again with every number written as a
// string, when the file has any.
QJsonObject withNumbersAsText(const QByteArray &bytes, const QJsonObject &root)
{
    bool numbers = false;
    const QByteArray text = jsonNumbersAsText(bytes, &numbers);
    if (!numbers)
        return root;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // The same structure with strings in place of numbers parses as the file
    // did; should it not, the values of the file as it was.
    return error.error == QJsonParseError::NoError && doc.isObject() ? doc.object() : root;
}

} // namespace

// Sums from the inside out: the keys of a station are totalled before elements() adds their
// separators, and likewise the members of a group. A change to the write functions needs its match
// here, though a wrong total costs only a resize or spare bytes, since the writer grows on demand
// and take() trims.
qsizetype projectDocumentSize(const QVector<Station> &stations, const QVector<Group> &groups)
{
    qsizetype stationBytes = 0;
    for (const Station &s : stations) {
        qsizetype keyBytes = 0;
        for (const StationKey &k : s.keys)
            keyBytes += emptyKey + valueBytes(keyFields, k);
        stationBytes += emptyStation + valueBytes(stationFields, s) + elements(s.keys.size(), keyBytes);
    }
    qsizetype groupBytes = 0;
    for (const Group &g : groups) {
        qsizetype memberBytes = 0;
        for (const Station &m : g.stations)
            memberBytes += emptyMember + valueBytes(memberFields, m);
        groupBytes += emptyGroup + valueBytes(groupFields, g) + elements(g.stations.size(), memberBytes);
    }
    return emptyRoot + elements(stations.size(), stationBytes) + elements(groups.size(), groupBytes);
}

QByteArray serializeProjectDocument(const QVector<Station> &stations, const QVector<Group> &groups)
{
    // JsonWriter takes an int, so the wider total is capped before the cast, which could otherwise
    // turn a huge total negative.
    JsonWriter w(int(qMin<qsizetype>(projectDocumentSize(stations, groups), std::numeric_limits<int>::max() / 2)));
    w.beginObject();
    w.key(groupsAll);
    w.beginArray();
    for (const Group &g : groups)
        writeGroup(w, g);
    w.endArray();
    w.key(stationsAll);
    w.beginArray();
    for (const Station &s : stations)
        writeStation(w, s);
    w.endArray();
    w.endObject();
    return w.take();
}

ParsedProject parseProjectDocument(const QByteArray &bytes)
{
    ParsedProject result;
    // The fast reader fills the document only after accepting the whole text, so a decline leaves
    // nothing half read behind.
    result.ok = parseProjectDocumentFast(bytes, &result.document);
    if (result.ok)
        return result;
    return parseProjectDocumentGeneral(bytes); // and its reason when it fails too
}

ParsedProject parseProjectDocumentGeneral(const QByteArray &bytes)
{
    ParsedProject result;
    QJsonObject root;
    // A loaded array or number would make an empty project that the next
    // Save writes over the file.
    result.error = readRootObject(
        bytes, QT_TRANSLATE_NOOP("ProjectDocument", "The file is JSON but not a project: its root is not an object."),
        &root);
    if (!result.error.isEmpty())
        return result;
    root = withNumbersAsText(bytes, root);

    TextPool pool;
    result.document.listsStations = member(root, stationsAll).isArray();
    const QJsonArray stationArray = member(root, stationsAll).toArray();
    result.document.stations.reserve(stationArray.size());
    for (const QJsonValue s : stationArray)
        result.document.stations.append(readStation(s.toObject(), pool));

    const QJsonArray groupArray = member(root, groupsAll).toArray();
    result.document.groups.reserve(groupArray.size());
    for (const QJsonValue g : groupArray)
        result.document.groups.append(readGroup(g.toObject(), pool));

    result.ok = true;
    return result;
}

QByteArray serializeKeyTemplate(const KeyTemplate &keyTemplate)
{
    JsonWriter w;
    w.beginObject();
    writeKeys(w, keyTemplate.keys);
    w.key(name);
    w.value(keyTemplate.name);
    w.endObject();
    return w.take();
}

ParsedKeyTemplate parseKeyTemplate(const QByteArray &bytes)
{
    ParsedKeyTemplate result;
    const auto fail = [&result](const char *text) {
        result.error = QCoreApplication::translate("ProjectDocument", text);
        return result;
    };
    QJsonObject root;
    result.error = readRootObject(
        bytes,
        QT_TRANSLATE_NOOP("ProjectDocument", "The file is JSON but not a key template: its root is not an object."),
        &root);
    if (!result.error.isEmpty())
        return result;
    const QJsonValue nameValue = member(root, name);
    if (!nameValue.isString() || nameValue.toString().trimmed().isEmpty())
        return fail(QT_TRANSLATE_NOOP("ProjectDocument", "The file is not a key template: it has no name."));
    const QJsonValue keyValue = member(withNumbersAsText(bytes, root), keys);
    if (!keyValue.isArray())
        return fail(
            QT_TRANSLATE_NOOP("ProjectDocument", "The file is not a key template: it has no \"keys\" array."));
    const QJsonArray keyArray = keyValue.toArray();
    if (keyArray.size() > kMaxKeyTemplateKeys) {
        result.error = QCoreApplication::translate("ProjectDocument",
                                                   "The template has more than %n keys; it is not read.", nullptr,
                                                   kMaxKeyTemplateKeys);
        return result;
    }
    result.keyTemplate.name = nameValue.toString().trimmed();
    result.keyTemplate.keys.reserve(keyArray.size());
    TextPool pool;
    for (const QJsonValue k : keyArray) {
        if (!k.isObject())
            return fail(QT_TRANSLATE_NOOP("ProjectDocument", "The file is not a key template: a key is not an object."));
        StationKey key;
        readFields(keyFields, k.toObject(), &key, pool);
        result.keyTemplate.keys.append(std::move(key));
    }
    result.ok = true;
    return result;
}
