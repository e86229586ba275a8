/*
 * Puts changes and merge conflicts into words, as translated lines for people and as JSON for
 * programs, and writes and reads back the conflicts file. A Change holds indices into two
 * documents, negative for a side that lacks the record: subjectOf resolves them, changeParts makes
 * the pieces and changeText joins these into a line. The documents passed must be the very ones
 * the change was made from, in the same order A, B. A conflict carries its own texts and records
 * instead, so conflictsFile and parseConflictsFile need no document.
 */
#include "project/RevisionText.h"

#include "common/JsonRead.h"
#include "common/JsonText.h"
#include "project/RevisionFields.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace Revision {

namespace {

// Never instantiated: the macro gives it a static tr(), so that the free functions here share one
// translation context. The context name is the key the translations are found under, so a new name
// would lose them.
class ProjectRevisions
{
    Q_DECLARE_TR_FUNCTIONS(ProjectRevisions)
};

const QString kArrow = QStringLiteral(" \u2192 ");

// The field names as the lines show them, translated.
QString fieldTitle(Field field)
{
    // Unlike the words of fieldName, these change with the language, so nothing may read them
    // back. Without a default case a compiler can warn of a Field that has no title; None ends at
    // the empty text below.
    switch (field) {
    case Field::None:
        break;
    case Field::StationName:
    case Field::KeyName:
    case Field::GroupName:
    case Field::MemberName:
        return ProjectRevisions::tr("name");
    case Field::StationIp:
        return ProjectRevisions::tr("ip");
    case Field::StationMask:
        return ProjectRevisions::tr("mask");
    case Field::StationGateway:
        return ProjectRevisions::tr("gateway");
    case Field::KeyNumber:
        return ProjectRevisions::tr("number");
    case Field::KeyFunction:
        return ProjectRevisions::tr("function");
    case Field::KeyAssigned:
        return ProjectRevisions::tr("assigned");
    case Field::KeyPriority:
        return ProjectRevisions::tr("priority");
    case Field::KeyMode:
        return ProjectRevisions::tr("mode");
    case Field::KeyUid:
        return ProjectRevisions::tr("uid");
    }
    return QString();
}

// Whether a value can stand in a line without quotes. An empty text cannot, since it would show as
// nothing, nor can one with a space at either end, since the space would be lost to the eye.
bool plain(const QString &value)
{
    const int n = value.size();
    if (n == 0)
        return false;
    const QChar *d = value.constData();
    if (d[0].isSpace() || d[n - 1].isSpace())
        return false;
    // One pass; most texts of a site are short ASCII.
    for (int i = 0; i < n; ++i) {
        const ushort c = d[i].unicode();
        if (c >= 0x20 && c < 0x7f) {
            // A comma with a space after it is what separates the fields of a key, so "Up, down"
            // needs quotes while "1,5" does not. A quote or backslash needs them too, or a value
            // that itself begins with a quote would look like a quoted one.
            if (c == '"' || c == '\\' || (c == ',' && i + 1 < n && d[i + 1] == QLatin1Char(' ')))
                return false;
            continue;
        }
        // U+2192 is the arrow changeText puts between the old and the new value, so a value that
        // holds one is quoted to keep the two apart. U+2028 and U+2029 would break the line.
        if (c < 0x20 || c == 0x7f || c == 0x2192 || c == 0x2028 || c == 0x2029)
            return false;
        const QChar::Category category = d[i].category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return false;
    }
    return true;
}

// "name Up, function 1, assigned CID 105", the fields of a key that are set.
QString keySummary(const StationKey &k)
{
    QStringList parts;
    for (const FieldOf<StationKey> &f : keyFields) {
        // The number is already in the label that changeParts puts in front. A key that has
        // nothing but a number and a uid gives an empty summary.
        if (f.field == Field::KeyNumber || f.field == Field::KeyUid || (k.*f.member).isEmpty())
            continue;
        parts << fieldTitle(f.field) + QLatin1Char(' ') + shownValue(k.*f.member);
    }
    return parts.join(QLatin1String(", "));
}

QString stationSummary(const Station &s)
{
    // tr() fills in %n first, then the two-argument arg() replaces %1 and %2 in a single pass.
    // Chained calls would go wrong on a station whose name itself contains "%2".
    return ProjectRevisions::tr("%1, %2, %n keys", nullptr, s.keys.size()).arg(shownValue(s.name), shownValue(s.ip));
}

QString groupSummary(const Group &g)
{
    return ProjectRevisions::tr("%1, %n members", nullptr, g.stations.size()).arg(shownValue(g.name));
}

QString memberLabel(const Station &m)
{
    return ProjectRevisions::tr("member %1").arg(recordLabel(m.id));
}

// "after CID 103", "after key 6", "first": where a record stands in its list.
template <typename Record, typename After>
QString placeText(const QVector<Record> &list, int at, const After &after)
{
    return at > 0 ? after(list.at(at - 1)) : ProjectRevisions::tr("first");
}

// The record a change belongs to, and the key or member, on the side that has it.
struct Subject
{
    // One of station and group is set, never both; key and member stay null unless the change is
    // at their level. The pointers lead into the two documents' lists, so a Subject must not
    // outlive them or a change to them.
    const Station *station = nullptr;
    const Group *group = nullptr;
    const StationKey *key = nullptr;
    const Station *member = nullptr;
};

// Takes each record from A when A has it, otherwise from B, and decides this for the owner and the
// item separately. With a = 2, b = 3, itemA = -1 and itemB = 5, a key change gives station 2 of A,
// but key 5 of B's station 3. One side at least must have each record.
Subject subjectOf(const Change &c, const ProjectDocument &a, const ProjectDocument &b)
{
    Subject s;
    if (c.level == Level::Station || c.level == Level::Key)
        s.station = c.a >= 0 ? &a.stations.at(c.a) : &b.stations.at(c.b);
    else
        s.group = c.a >= 0 ? &a.groups.at(c.a) : &b.groups.at(c.b);
    if (c.level == Level::Key)
        s.key = c.itemA >= 0 ? &a.stations.at(c.a).keys.at(c.itemA) : &b.stations.at(c.b).keys.at(c.itemB);
    if (c.level == Level::Member)
        s.member = c.itemA >= 0 ? &a.groups.at(c.a).stations.at(c.itemA) : &b.groups.at(c.b).stations.at(c.itemB);
    return s;
}

// Reads the changed field on one side, which must have the record: a negative index is not checked
// for. The field must belong to the change's level too, as memberOf gives a null pointer for any
// other and it is dereferenced here.
QString valueOf(const Change &c, const ProjectDocument &p, bool sideA)
{
    const int at = sideA ? c.a : c.b;
    const int item = sideA ? c.itemA : c.itemB;
    switch (c.level) {
    case Level::Station:
        return p.stations.at(at).*memberOf<Station>(c.field);
    case Level::Key:
        return p.stations.at(at).keys.at(item).*memberOf<StationKey>(c.field);
    case Level::Group:
        return p.groups.at(at).*memberOf<Group>(c.field);
    case Level::Member:
        return p.groups.at(at).stations.at(item).*memberOf<Station>(c.field);
    }
    return QString();
}

// Tells a place by the record just before it in that side's own list, so the same neighbour can
// differ between A and B. A key at item 3 is described by key 2 of the same station, and one at
// item 0 is "first".
QString placeOf(const Change &c, const ProjectDocument &p, bool sideA)
{
    const int at = sideA ? c.a : c.b;
    const int item = sideA ? c.itemA : c.itemB;
    // Each its own text: the word after "after" takes its own form in Russian.
    const auto station = [](const Station &s) { return ProjectRevisions::tr("after %1").arg(recordLabel(s.id)); };
    const auto member = [](const Station &m) {
        return ProjectRevisions::tr("after member %1").arg(recordLabel(m.id));
    };
    const auto group = [](const Group &g) { return ProjectRevisions::tr("after %1").arg(recordLabel(g.id)); };
    // A key without a number is told by its uid, the same choice keyLabel makes.
    const auto key = [](const StationKey &k) {
        return k.number.isEmpty() ? ProjectRevisions::tr("after the key with uid %1").arg(shownValue(k.uid))
                                  : ProjectRevisions::tr("after key %1").arg(shownValue(k.number));
    };
    switch (c.level) {
    case Level::Station:
        return placeText(p.stations, at, station);
    case Level::Key:
        return placeText(p.stations.at(at).keys, item, key);
    case Level::Group:
        return placeText(p.groups, at, group);
    case Level::Member:
        return placeText(p.groups.at(at).stations, item, member);
    }
    return QString();
}

// --- the conflicts file's machine part ----------------------------------------------------

const char *const kConflictsMark = "# configurator merge conflicts";

struct Name
{
    Conflict::Kind kind;
    const char *text;
};
// These texts are the file format: conflictJson writes them and parseConflictsFile compares
// against them exactly, so they are not translated, and changing one makes files already written
// unreadable. A new kind needs a row here, or it is written with an empty text that the parser
// refuses.
constexpr Name kindNames[] = {
    {Conflict::Kind::Field, "field"},
    {Conflict::Kind::BothAdded, "both added"},
    {Conflict::Kind::RemovedChanged, "removed and changed"},
    {Conflict::Kind::ChangedRemoved, "changed and removed"},
    {Conflict::Kind::Order, "order"},
};

// Theirs' record as a project document of that record alone (a key in a
// station of the owner's identifier, a member in such a group), in the
// project file's form: read back by the project file's own reader.
QByteArray recordDocument(const Conflict &c)
{
    switch (c.level) {
    case Level::Station:
        return serializeProjectDocument({c.station}, {});
    case Level::Key: {
        Station s;
        s.id = c.owner;
        s.keys = {c.key};
        return serializeProjectDocument({s}, {});
    }
    case Level::Group:
        return serializeProjectDocument({}, {c.group});
    // A member travels in c.station, the field a whole station uses as well; the level alone tells
    // which of the two it is. The group around it has an identifier but no name.
    case Level::Member: {
        Group g;
        g.id = c.owner;
        g.stations = {c.station};
        return serializeProjectDocument({}, {g});
    }
    }
    return QByteArray();
}

// The reverse of recordDocument. The level must be set before the call, since it says where the
// record lies, and there must be exactly one record at that place. The conflict is changed only
// when the result is true.
bool readRecord(const QByteArray &document, Conflict *c)
{
    const ParsedProject parsed = parseProjectDocument(document);
    if (!parsed.ok)
        return false;
    const ProjectDocument &d = parsed.document;
    switch (c->level) {
    case Level::Station:
        if (d.stations.size() != 1)
            return false;
        c->station = d.stations.first();
        return true;
    case Level::Key:
        if (d.stations.size() != 1 || d.stations.first().keys.size() != 1)
            return false;
        c->key = d.stations.first().keys.first();
        return true;
    case Level::Group:
        if (d.groups.size() != 1)
            return false;
        c->group = d.groups.first();
        return true;
    case Level::Member:
        if (d.groups.size() != 1 || d.groups.first().stations.size() != 1)
            return false;
        c->station = d.groups.first().stations.first();
        return true;
    }
    return false;
}

// Writes only what the kind and level call for: three values for a field, theirs' list for an
// order, and otherwise theirs' record with the one it follows, if theirs has it.
// parseConflictsFile reads by the same conditions, so a change here needs its match there.
QByteArray conflictJson(const Conflict &c)
{
    QString kind;
    for (const Name &n : kindNames)
        if (n.kind == c.kind)
            kind = QLatin1String(n.text);
    QVariantMap m{
        {QStringLiteral("kind"), kind},
        {QStringLiteral("level"), QLatin1String(levelWord(c.level))},
        {QStringLiteral("owner"), c.owner},
        {QStringLiteral("theirsHas"), c.theirsHas},
    };
    if (c.kind == Conflict::Kind::Field) {
        m.insert(QStringLiteral("field"), QLatin1String(fieldName(c.field)));
        m.insert(QStringLiteral("base"), c.base);
        m.insert(QStringLiteral("ours"), c.ours);
        m.insert(QStringLiteral("theirs"), c.theirs);
    }
    // The owner alone names a station or group; a key or member needs its own identifier within
    // that owner. A key's number is added only so that the readable label can be made again.
    if (c.level == Level::Key || c.level == Level::Member)
        m.insert(QStringLiteral("item"), c.item);
    if (c.level == Level::Key)
        m.insert(QStringLiteral("number"), c.itemNumber);
    if (c.kind == Conflict::Kind::Order) {
        m.insert(QStringLiteral("order"), c.theirsOrder);
    } else if (c.theirsHas && c.kind != Conflict::Kind::Field) {
        m.insert(QStringLiteral("after"), c.theirsAfter);
        m.insert(QStringLiteral("project"), QString::fromLatin1(recordDocument(c)));
    }
    return toJsonText(m);
}

} // namespace

// Written into the JSON and compared by parseConflictsFile through this same function, so the
// words stay untranslated. The empty text after the switch serves only a value outside the enum.
const char *levelWord(Level level)
{
    switch (level) {
    case Level::Station:
        return "station";
    case Level::Key:
        return "key";
    case Level::Group:
        return "group";
    case Level::Member:
        return "member";
    }
    return "";
}

const char *changeWord(Change::Kind kind)
{
    switch (kind) {
    case Change::Kind::Added:
        return "added";
    case Change::Kind::Removed:
        return "removed";
    case Change::Kind::Changed:
        return "changed";
    case Change::Kind::Moved:
        return "moved";
    }
    return "";
}


// Gives a plain value unchanged and puts any other in quotes with backslash escapes, so that it
// stays on one line and its ends can be seen. An empty value becomes two quotes, and a"b becomes
// "a\"b". The arrow and the comma are quoted but not escaped.
QString shownValue(const QString &value)
{
    if (plain(value))
        return value;
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// An empty identifier shows as a pair of quotes, so a line never begins with a gap where its
// record should be.
QString recordLabel(const QString &id)
{
    return shownValue(id);
}

QString keyLabel(const StationKey &key)
{
    return key.number.isEmpty() ? ProjectRevisions::tr("key with uid %1").arg(shownValue(key.uid))
                                : ProjectRevisions::tr("key %1").arg(shownValue(key.number));
}

// Makes the pieces of a change without naming its station or group, which the caller adds. An
// added record has only an after and a removed one only a before, each a summary; a move has the
// two places and a changed field the two values. The note is filled only for a likely renumbering.
ChangeParts changeParts(const Change &c, const ProjectDocument &a, const ProjectDocument &b)
{
    ChangeParts p;
    const Subject s = subjectOf(c, a, b);
    QString item;
    if (s.key)
        item = keyLabel(*s.key);
    else if (s.member)
        item = memberLabel(*s.member);
    // At station or group level there is no item and the text stands alone, as in "name"; for a
    // key it becomes "key 6 name".
    const auto withItem = [&item](const QString &text) { return item.isEmpty() ? text : item + QLatin1Char(' ') + text; };
    // The side asked for must have the record, as its index goes straight to at(). That is why an
    // addition asks B and a removal asks A.
    const auto summary = [&](bool sideA) {
        const ProjectDocument &d = sideA ? a : b;
        const int at = sideA ? c.a : c.b;
        const int i = sideA ? c.itemA : c.itemB;
        switch (c.level) {
        case Level::Station:
            return stationSummary(d.stations.at(at));
        case Level::Key:
            return keySummary(d.stations.at(at).keys.at(i));
        case Level::Group:
            return groupSummary(d.groups.at(at));
        case Level::Member:
            return shownValue(d.groups.at(at).stations.at(i).name);
        }
        return QString();
    };
    switch (c.kind) {
    case Change::Kind::Added:
        // The second text of tr() sets the member's wording apart for translators, since in some
        // languages the form of "added" depends on the noun before it.
        p.subject = item.isEmpty() ? ProjectRevisions::tr("added")
            : s.member             ? ProjectRevisions::tr("%1 added", "a group member").arg(item)
                                   : ProjectRevisions::tr("%1 added").arg(item);
        p.after = summary(false);
        // The index points into the other document: for an added station it is one of A's, for a
        // removed station one of B's. A negative one means that no counterpart was found.
        if (c.renumbered >= 0)
            p.note = ProjectRevisions::tr("likely %1 renumbered: the same name and key uids")
                         .arg(recordLabel(a.stations.at(c.renumbered).id));
        break;
    case Change::Kind::Removed:
        p.subject = item.isEmpty() ? ProjectRevisions::tr("removed")
            : s.member             ? ProjectRevisions::tr("%1 removed", "a group member").arg(item)
                                   : ProjectRevisions::tr("%1 removed").arg(item);
        p.before = summary(true);
        if (c.renumbered >= 0)
            p.note = ProjectRevisions::tr("likely renumbered to %1: the same name and key uids")
                         .arg(recordLabel(b.stations.at(c.renumbered).id));
        break;
    case Change::Kind::Moved:
        p.subject = withItem(ProjectRevisions::tr("place"));
        p.before = placeOf(c, a, true);
        p.after = placeOf(c, b, false);
        break;
    case Change::Kind::Changed:
        p.subject = withItem(fieldTitle(c.field));
        p.before = shownValue(valueOf(c, a, true));
        p.after = shownValue(valueOf(c, b, false));
        break;
    }
    return p;
}

QString sectionTitle(const Change &c, const ProjectDocument &a, const ProjectDocument &b)
{
    const Subject s = subjectOf(c, a, b);
    // B's name when it has the record: the name the project will have.
    if (s.station) {
        // subjectOf prefers A's record, so B's has to be looked up again here, or a renamed
        // station would be titled with its old name. A removed one has no index in B and keeps
        // A's.
        const Station &st = c.b >= 0 ? b.stations.at(c.b) : *s.station;
        return recordLabel(st.id) + QStringLiteral("  ") + st.name;
    }
    const Group &g = c.b >= 0 ? b.groups.at(c.b) : *s.group;
    return recordLabel(g.id) + QStringLiteral("  ") + g.name;
}

// Puts the owner's label before the parts, as in "CID 105 key 6 function: 1 → 2" for a changed
// field or "CID 105 key 7 added (name Up, function 1)" for an added key. The owner's identifier is
// A's whenever A has the record.
QString changeText(const Change &c, const ProjectDocument &a, const ProjectDocument &b)
{
    const Subject s = subjectOf(c, a, b);
    const QString owner = recordLabel(s.station ? s.station->id : s.group->id);
    const ChangeParts p = changeParts(c, a, b);
    QString line = owner + QLatin1Char(' ') + p.subject;
    switch (c.kind) {
    case Change::Kind::Added:
        line += QStringLiteral(" (") + p.after + QLatin1Char(')');
        break;
    case Change::Kind::Removed:
        line += QStringLiteral(" (") + p.before + QLatin1Char(')');
        break;
    case Change::Kind::Moved:
    case Change::Kind::Changed:
        line += QStringLiteral(": ") + p.before + kArrow + p.after;
        break;
    }
    if (!p.note.isEmpty())
        line += QStringLiteral("; ") + p.note;
    return line;
}

// Writes the change as one object with fixed English words and raw values: no quoting by
// shownValue and no translation, so that a program gets the same output in every language.
void writeChangeJson(JsonWriter &w, const Change &c, const ProjectDocument &a, const ProjectDocument &b)
{
    const Subject s = subjectOf(c, a, b);
    QVariantMap m{{QStringLiteral("change"), QLatin1String(changeWord(c.kind))}};
    if (s.station)
        m.insert(QStringLiteral("station"), s.station->id);
    else
        m.insert(QStringLiteral("group"), s.group->id);
    if (s.key) {
        m.insert(QStringLiteral("key"), s.key->number);
        m.insert(QStringLiteral("uid"), s.key->uid);
    }
    if (s.member)
        m.insert(QStringLiteral("member"), s.member->id);
    switch (c.kind) {
    case Change::Kind::Added:
    case Change::Kind::Removed:
        // A key gets no name here, having its number and uid above. The member is tested first
        // because at that level the group is set as well, and the name wanted is the member's.
        if (c.level == Level::Station || c.level == Level::Group || c.level == Level::Member)
            m.insert(QStringLiteral("name"), s.member ? s.member->name : s.station ? s.station->name : s.group->name);
        if (c.renumbered >= 0)
            m.insert(QStringLiteral("renumbered"),
                     c.kind == Change::Kind::Added ? a.stations.at(c.renumbered).id : b.stations.at(c.renumbered).id);
        break;
    case Change::Kind::Moved: {
        // The record before it on each side; empty when it is the first.
        const auto before = [&](bool sideA) {
            const ProjectDocument &d = sideA ? a : b;
            const int at = sideA ? c.a : c.b;
            const int i = sideA ? c.itemA : c.itemB;
            switch (c.level) {
            case Level::Station:
                return at > 0 ? d.stations.at(at - 1).id : QString();
            // By uid, where the readable line prefers the number: two keys may carry the same
            // number or none.
            case Level::Key:
                return i > 0 ? d.stations.at(at).keys.at(i - 1).uid : QString();
            case Level::Group:
                return at > 0 ? d.groups.at(at - 1).id : QString();
            case Level::Member:
                return i > 0 ? d.groups.at(at).stations.at(i - 1).id : QString();
            }
            return QString();
        };
        // A move is written in the form of a changed field called "after", so a reader handles old
        // and new alike for both.
        m.insert(QStringLiteral("field"), QStringLiteral("after"));
        m.insert(QStringLiteral("old"), before(true));
        m.insert(QStringLiteral("new"), before(false));
        break;
    }
    case Change::Kind::Changed:
        m.insert(QStringLiteral("field"), QLatin1String(fieldName(c.field)));
        m.insert(QStringLiteral("old"), valueOf(c, a, true));
        m.insert(QStringLiteral("new"), valueOf(c, b, false));
        break;
    }
    w.writeVariant(m);
}

// Writes the whole project as text, groups first and then stations, in list order, one line for
// each field and one for each key. Every line repeats the label of its group or station, so it can
// be understood apart from its neighbours.
QByteArray projectLines(const ProjectDocument &p)
{
    // Translated once: a site has hundreds of thousands of lines.
    const QString group = ProjectRevisions::tr("group %1");
    const QString station = ProjectRevisions::tr("station %1");
    // Indexed by the number of the Field, so MemberName has to stay the highest value of the enum.
    QString fieldText[int(Field::MemberName) + 1];
    for (int f = 0; f <= int(Field::MemberName); ++f)
        fieldText[f] = fieldTitle(Field(f));
    QByteArray out;
    // About 110 bytes a line of a key, 40 of a field or member.
    qsizetype keys = 0, members = 0;
    for (const Station &s : p.stations)
        keys += s.keys.size();
    for (const Group &g : p.groups)
        members += g.stations.size();
    // Four lines a station match the four entries of stationFields. 1000 stations with 20 keys
    // each reserve 20000 * 120 + 4000 * 48 = 2592000 bytes. The sum is made in qsizetype and
    // capped before it becomes an int, which it could otherwise overflow; a text that outgrows the
    // estimate just makes the array grow.
    out.reserve(int(qMin<qsizetype>(keys * 120 + (p.stations.size() * 4 + members + p.groups.size()) * 48,
                                    std::numeric_limits<int>::max() / 2)));
    QString line;
    line.reserve(512);
    const auto put = [&out, &line] {
        line += QLatin1Char('\n');
        out += line.toUtf8();
        line.clear();
    };
    const QString separator = QStringLiteral(": ");
    const QString comma = QStringLiteral(", ");
    for (const Group &g : p.groups) {
        const QString head = group.arg(recordLabel(g.id)) + QLatin1Char(' ');
        line += head;
        line += fieldText[int(Field::GroupName)];
        line += separator;
        line += shownValue(g.name);
        put();
        for (const Station &m : g.stations) {
            line += head;
            line += memberLabel(m);
            line += separator;
            line += shownValue(m.name);
            put();
        }
    }
    for (const Station &s : p.stations) {
        const QString head = station.arg(recordLabel(s.id)) + QLatin1Char(' ');
        for (const FieldOf<Station> &f : stationFields) {
            line += head;
            line += fieldText[int(f.field)];
            line += separator;
            line += shownValue(s.*f.member);
            put();
        }
        for (const StationKey &k : s.keys) {
            line += head;
            line += keyLabel(k);
            line += separator;
            bool first = true;
            for (const FieldOf<StationKey> &f : keyFields) {
                // The label before the colon gives the number, or the uid when there is none.
                // Empty fields are written as a pair of quotes, unlike in keySummary, so every
                // key's line has the same fields in the same order.
                if (f.field == Field::KeyNumber)
                    continue;
                if (!first)
                    line += comma;
                first = false;
                line += fieldText[int(f.field)];
                line += QLatin1Char(' ');
                line += shownValue(k.*f.member);
            }
            put();
        }
    }
    return out;
}

// Only for reading: parseConflictsFile skips this text and takes everything from the JSON after
// the tab, so the wording and its translations can change freely.
QString conflictText(const Conflict &c)
{
    QString subject;
    switch (c.level) {
    case Level::Station:
    case Level::Group:
        subject = recordLabel(c.owner);
        break;
    case Level::Key: {
        // The conflict keeps only the key's uid and number, and keyLabel needs no more than these
        // two, so a key made up on the spot serves.
        StationKey k;
        k.uid = c.item;
        k.number = c.itemNumber;
        subject = recordLabel(c.owner) + QLatin1Char(' ') + keyLabel(k);
        break;
    }
    case Level::Member:
        subject = recordLabel(c.owner) + QLatin1Char(' ') + ProjectRevisions::tr("member %1").arg(recordLabel(c.item));
        break;
    }
    switch (c.kind) {
    case Conflict::Kind::Field:
        return ProjectRevisions::tr("%1 %2: base %3, ours %4, theirs %5")
            .arg(subject, fieldTitle(c.field), shownValue(c.base), shownValue(c.ours), shownValue(c.theirs));
    case Conflict::Kind::BothAdded:
        return ProjectRevisions::tr("%1 added on both sides, differently (ours kept)").arg(subject);
    case Conflict::Kind::RemovedChanged:
        return ProjectRevisions::tr("%1 removed in ours, changed in theirs (ours kept: removed)").arg(subject);
    case Conflict::Kind::ChangedRemoved:
        return ProjectRevisions::tr("%1 changed in ours, removed in theirs (ours kept)").arg(subject);
    case Conflict::Kind::Order:
        // An order conflict is about a whole list. The project's own lists of stations and groups
        // have no owner to name, while a list of keys or members is told by the station or group
        // that holds it.
        switch (c.level) {
        case Level::Station:
            return ProjectRevisions::tr("the order of the stations changed differently on both sides (ours kept)");
        case Level::Key:
            return ProjectRevisions::tr("%1: the order of the keys changed differently on both sides (ours kept)")
                .arg(recordLabel(c.owner));
        case Level::Group:
            return ProjectRevisions::tr("the order of the groups changed differently on both sides (ours kept)");
        case Level::Member:
            return ProjectRevisions::tr("%1: the order of the members changed differently on both sides (ours kept)")
                .arg(recordLabel(c.owner));
        }
    }
    return QString();
}

// Writes the mark, a translated hint, then one line for each conflict: its text, a tab and its
// JSON. The hint needs its '#', as that is what makes the parser pass over it. The parser splits
// at line feeds, so neither half of a conflict's line may contain one.
QByteArray conflictsFile(const QVector<Conflict> &conflicts)
{
    QByteArray out = kConflictsMark;
    out += "\n# "
        + ProjectRevisions::tr("The project keeps ours for each conflict below. File > Compare with… opens this file "
                               "beside the merged project, to take theirs where it is right.")
              .toUtf8()
        + '\n';
    for (const Conflict &c : conflicts) {
        // The text form has no tab: shownValue escapes every control character.
        out += conflictText(c).toUtf8() + '\t' + conflictJson(c) + '\n';
    }
    return out;
}

// Looks only at the beginning, where the untranslated mark stands, so the answer does not depend
// on the language. Whether the rest can be read is found out only by parseConflictsFile.
bool isConflictsFile(const QByteArray &bytes)
{
    return bytes.startsWith(kConflictsMark);
}

// All or nothing: the first line that cannot be read drops the conflicts collected so far and
// returns its number and the reason. Callers must check ok, since a file without conflicts also
// gives an empty list.
ParsedConflicts parseConflictsFile(const QByteArray &bytes)
{
    ParsedConflicts r;
    const auto fail = [&r](int line, const QString &why) {
        r.error = ProjectRevisions::tr("Line %1 of the conflicts file cannot be read: %2").arg(line).arg(why);
        r.conflicts.clear();
        return r;
    };
    if (!isConflictsFile(bytes)) {
        r.error = ProjectRevisions::tr("The file is not a conflicts file of a merge.");
        return r;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines.at(n);
        // The line feed that ends the file leaves an empty last piece after the split; it is
        // skipped here like the header lines.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The first tab ends the readable part, and everything after it is taken as JSON.
        const int tab = line.indexOf('\t');
        if (tab < 0)
            return fail(n + 1, ProjectRevisions::tr("it has no machine part."));
        QJsonParseError error;
        const QJsonDocument doc = parseJson(line.mid(tab + 1), &error);
        // The parse error itself is not reported: whatever went wrong, anything but an object is
        // refused with the same message.
        if (!doc.isObject())
            return fail(n + 1, ProjectRevisions::tr("its machine part is not a JSON object."));
        const QJsonObject o = doc.object();
        Conflict c;
        bool kindKnown = false;
        for (const Name &k : kindNames)
            if (jsonText(o.value(QLatin1String("kind"))) == QLatin1String(k.text)) {
                c.kind = k.kind;
                kindKnown = true;
            }
        bool levelKnown = false;
        for (const Level level : {Level::Station, Level::Key, Level::Group, Level::Member})
            if (jsonText(o.value(QLatin1String("level"))) == QLatin1String(levelWord(level))) {
                c.level = level;
                levelKnown = true;
            }
        // This has to come before the rest, because the kind and level decide which other values
        // are read and what they mean.
        if (!kindKnown || !levelKnown)
            return fail(n + 1, ProjectRevisions::tr("it names no known kind of conflict."));
        c.owner = jsonText(o.value(QLatin1String("owner")));
        c.item = jsonText(o.value(QLatin1String("item")));
        c.itemNumber = jsonText(o.value(QLatin1String("number")));
        c.theirsHas = o.value(QLatin1String("theirsHas")).toBool();
        if (c.kind == Conflict::Kind::Field) {
            const QString field = jsonText(o.value(QLatin1String("field")));
            // The name alone is ambiguous ("name"): the level says whose.
            for (int f = int(Field::StationName); f <= int(Field::MemberName); ++f) {
                // The ranges lean on the order of the enum: the station's fields first, up to
                // StationGateway, and the key's in one run from KeyNumber to KeyUid. For the level
                // "key", "name" thus matches KeyName alone, though StationName, GroupName and
                // MemberName have the same word. A new field must be placed inside its range.
                const bool ofLevel = (c.level == Level::Station && f <= int(Field::StationGateway))
                    || (c.level == Level::Key && f >= int(Field::KeyNumber) && f <= int(Field::KeyUid))
                    || (c.level == Level::Group && f == int(Field::GroupName))
                    || (c.level == Level::Member && f == int(Field::MemberName));
                if (ofLevel && field == QLatin1String(fieldName(Field(f))))
                    c.field = Field(f);
            }
            // None is left only when no field of this level has the word, so a key's "function" in
            // a station's conflict is refused.
            if (c.field == Field::None)
                return fail(n + 1, ProjectRevisions::tr("it names no known field."));
            c.base = jsonText(o.value(QLatin1String("base")));
            c.ours = jsonText(o.value(QLatin1String("ours")));
            c.theirs = jsonText(o.value(QLatin1String("theirs")));
        }
        if (c.kind == Conflict::Kind::Order) {
            for (const QJsonValue v : o.value(QLatin1String("order")).toArray())
                c.theirsOrder.append(jsonText(v));
        } else if (c.theirsHas && c.kind != Conflict::Kind::Field) {
            c.theirsAfter = jsonText(o.value(QLatin1String("after")));
            // The level set above tells readRecord whether to fill in the station, key or group. A
            // conflict where theirs lacks the record has no project text and never gets here.
            if (!readRecord(jsonText(o.value(QLatin1String("project"))).toUtf8(), &c))
                return fail(n + 1, ProjectRevisions::tr("theirs' record in it is not a project's record."));
        }
        r.conflicts.append(std::move(c));
    }
    // Reached only when no line was refused, so ok stands for the whole file.
    r.ok = true;
    return r;
}

} // namespace Revision
