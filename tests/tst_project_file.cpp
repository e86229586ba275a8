// The project document (bytes written, any valid JSON read), Save, Save as,
// Open, "configure.txt" and the recent files in "history".
#include "Builders.h"
#include "bulk/CsvText.h"
#include "common/JsonText.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "LogCapture.h"
#include "project/RecentFiles.h"
#include "SignalLog.h"
#include "TemporaryWorkingDir.h"
#include "Watchdog.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kit::readFile;
using Kit::writeFile;

// Everything a project file can hold, and what it must escape.
ProjectDocument richProject()
{
    // The three stations and three groups cover the ordinary and the extreme: filled records,
    // records with null fields, and a group without members. Several tests compare against this
    // document by index, so stations[0] has to keep its Cyrillic name and its second key a null
    // priority, which savedLoadedAndSavedAgainIsIdentical checks.
    ProjectDocument p;
    const QString uid1 = QStringLiteral("3b241101-e2bb-4255-8caf-4136c566a962");
    const QString uid2 = QStringLiteral("9f1c2d3e-4b5a-4c6d-8e7f-0a1b2c3d4e5f");
    // The second key's name holds a quote, a backslash, a tab, a newline, a control character and
    // a character outside the 16-bit range, so one record forces every kind of escape the writer
    // has to produce. Its priority is a null string, which must come back empty.
    p.stations.append(Kit::withKeys(
        Kit::station(QString::fromUtf8("Пост охраны №1"), QStringLiteral("CID 100"), "192.168.108.100"),
        {Kit::withUid(Kit::keyNamed(Kit::key("1", "1", "CID 101", "3", "1"), "Dispatch"), uid1),
         Kit::withUid(Kit::keyNamed(Kit::key("12", "2", "GR 0", QString(), "2"),
                                    QString::fromUtf8("Quote \" back \\ tab\t nl\n ctl\x01 \xf0\x9f\x94\x94")),
                      uid2)}));
    p.stations.append(Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 101"), "192.168.108.101"));
    Station unset; // every field null
    // A default key has null strings in its fields. The writer must still put each member out as
    // an empty string, and the reader must bring back one station with one key rather than drop
    // the record.
    unset.keys.append(StationKey());
    p.stations.append(unset);
    // A copy, so that changing the address touches the group's member and not the project's own
    // station. The file keeps just the id and name of a member, and readsBackWhatItWrites checks
    // that this address is gone after a round trip.
    Station member = p.stations[0];
    member.ip = QStringLiteral("10.9.9.9"); // a member keeps more than the file does
    p.groups.append(Kit::group(QStringLiteral("Group call 0"), QStringLiteral("GR 0"), {member, p.stations[1]}));
    p.groups.append(Kit::group(QString::fromUtf8("Группа"), QStringLiteral("GR 1"), {}));
    // A nameless group with an empty member: neither may be dropped, or describe() would give
    // fewer lines after reading than before writing.
    p.groups.append(Kit::group(QString(), QString(), {Station()}));
    return p;
}

// The same project as a tree of variants, for the generic writer.
QVariant variantOf(const ProjectDocument &p)
{
    // QVariantMap keeps its members sorted by key, so the order in which they are listed here does
    // not matter. The project's writer has to produce that same alphabetical order for the two
    // texts to match byte for byte.
    QVariantList stations;
    for (const Station &s : p.stations) {
        QVariantList keys;
        // The member names are the file format's own spelling, prioriryKey here and nameOfGorup
        // below included. Correcting one on this side would no longer match the bytes spelled out
        // in exactBytes_data.
        for (const StationKey &k : s.keys)
            keys.append(QVariantMap{{"assignedKey", k.assigned}, {"functionOfKey", k.function},
                                    {"modeKey", k.mode},         {"nameOfKey", k.name},
                                    {"numberOfKey", k.number},   {"prioriryKey", k.priority},
                                    {"uidOfKey", k.uid}});
        stations.append(QVariantMap{{"keys", keys},
                                    {"name", QVariantMap{{"nameGateway", s.gateway}, {"nameIP", s.ip},
                                                         {"nameMaskNetwork", s.mask}, {"nameOfID", s.id},
                                                         {"nameOfStation", s.name}}}});
    }
    QVariantList groups;
    for (const Group &g : p.groups) {
        QVariantList members;
        // Members are reduced to id and name, as in the file. Adding the address or the keys here
        // would make the expected text differ from what serializeProjectDocument writes for the
        // member with its own address in richProject().
        for (const Station &m : g.stations)
            members.append(QVariantMap{{"nameOfID", m.id}, {"nameOfStation", m.name}});
        groups.append(QVariantMap{{"name", QVariantMap{{"nameOfGorup", g.name}, {"nameOfID", g.id}}},
                                  {"stations", members}});
    }
    return QVariantMap{{"groupsAll", groups}, {"stationsAll", stations}};
}

// Every field a project file keeps, one line per record, for readable diffs.
QStringList describe(const QVector<Station> &stations, const QVector<Group> &groups)
{
    // A null and an empty string give the same text, so this comparison treats them as equal. A
    // station with an id alone reads "station||CID 5|||": the record's kind, then name, id, ip,
    // mask and gateway between bars.
    QStringList out;
    for (const Station &s : stations) {
        out << QStringList{"station", s.name, s.id, s.ip, s.mask, s.gateway}.join('|');
        // The order is uid, number, name, function, assigned, priority, mode, which is not the
        // alphabetical order of the file. Expected lines such as "  key|u|3|n|6|CID 2|8|1" depend
        // on it, so a change here means changing them all.
        for (const StationKey &k : s.keys)
            out << QStringList{"  key", k.uid, k.number, k.name, k.function, k.assigned, k.priority, k.mode}.join('|');
    }
    for (const Group &g : groups) {
        out << QStringList{"group", g.name, g.id}.join('|');
        // Just the name and id of a member are printed. Two documents whose members differ in
        // address or keys describe the same, so a test that cares about those has to check them
        // itself.
        for (const Station &m : g.stations)
            out << QStringList{"  member", m.name, m.id}.join('|');
    }
    return out;
}

QStringList describe(const ProjectDocument &p)
{
    return describe(p.stations, p.groups);
}

// Both arrays hold two spaces when empty, one after the opening bracket and one before the closing
// one. The text is 44 bytes long, the number saveAsAnEmptyProject expects in the log line.
const QByteArray emptyDocument = R"({ "groupsAll" : [  ], "stationsAll" : [  ] })";

// Stations whose ids carry 105, 100 and 120, and groups GR 0 and GR 3.
const QByteArray threeStationsTwoGroups =
    R"({ "groupsAll" : [ { "name" : { "nameOfGorup" : "North", "nameOfID" : "GR 0" }, "stations" : [ )"
    R"({ "nameOfID" : "CID 105", "nameOfStation" : "S105" } ] }, )"
    R"({ "name" : { "nameOfGorup" : "South", "nameOfID" : "GR 3" }, "stations" : [  ] } ], )"
    R"("stationsAll" : [ { "keys" : [  ], "name" : { "nameOfID" : "CID 105", "nameOfStation" : "S105" } }, )"
    R"({ "keys" : [ { "numberOfKey" : 5, "prioriryKey" : "" } ], "name" : { "nameOfID" : "CID 100", "nameOfStation" : "S100" } }, )"
    R"({ "keys" : [  ], "name" : { "nameOfID" : "CID 120", "nameOfStation" : "S120" } } ] })";

// Random project files of every layout and value type, for comparing the
// single-pass reader with the general one.
class RandomDocument
{
public:
    // With a fixed seed the generator gives the same sequence in each run, so a file that fails
    // can be made again. Later calls of make() carry on from where the last one stopped; the tenth
    // document depends on the nine before it.
    explicit RandomDocument(quint32 seed) : m_random(seed) {}

    QByteArray make()
    {
        m_out.clear();
        // The members are handed over as closures and not as finished text, because object()
        // decides their order and may leave one out. A closure runs when its member is written and
        // appends its value straight to m_out.
        object({{"stationsAll", [this] { array([this] { station(); }); }},
                {"groupsAll", [this] { array([this] { group(); }); }}});
        space();
        return m_out;
    }

private:
    using Member = QPair<QByteArray, std::function<void()>>;

    // bounded(100) gives 0 to 99, so chance(3) is true for 0, 1 and 2: three cases in a hundred.
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }

    void space()
    {
        static const char spaces[] = {' ', '\n', '\r', '\t'};
        // Each further character has a 30 percent chance, so in 70 of 100 calls nothing is added
        // at all and longer runs get rare quickly. The four characters are the ones JSON allows as
        // white space.
        while (chance(30))
            m_out.append(spaces[m_random.bounded(4)]);
    }

    // Only members of string fields are repeated: Qt 5.15 leaks the first
    // value of a repeated member that holds a container.
    void object(QVector<Member> members, bool mayRepeat = false)
    {
        // The list was passed by value, so shuffling reorders this call's copy alone. It has to
        // come before the two appends below: the member repeated is then a random one, while its
        // second copy still stands after the first.
        std::shuffle(members.begin(), members.end(), m_random);
        if (mayRepeat && chance(3))
            members.append(members.first()); // a repeated member
        // The extra member exercises the skipping of names the project does not know. Its value
        // starts again at depth 0, even when this object is itself part of an unknown value.
        if (chance(10))
            members.append({"unknown", [this] { unknownValue(0); }});
        space();
        m_out.append('{');
        // The comma depends on whether a member has been written, not on the index. If member 0 is
        // left out, testing i would put a comma right after the opening brace and spoil the file.
        bool first = true;
        for (int i = 0; i < members.size(); ++i) {
            if (chance(5))
                continue; // a missing member
            if (!first)
                m_out.append(',');
            first = false;
            space();
            m_out.append('"').append(members[i].first).append('"');
            space();
            m_out.append(':');
            // No space() is needed after the colon, because the functions that write a value begin
            // with one themselves. A new kind of value should do the same, or that gap is no
            // longer varied.
            members[i].second();
            space();
        }
        m_out.append('}');
    }

    void array(const std::function<void()> &element)
    {
        space();
        m_out.append('[');
        // Zero to three elements, so empty arrays are common. None is skipped once counted, which
        // is why the index is enough to place the commas here, unlike in object().
        const int n = int(m_random.bounded(4));
        for (int i = 0; i < n; ++i) {
            if (i)
                m_out.append(',');
            element();
            space();
        }
        m_out.append(']');
    }

    void field()
    {
        space();
        // Out of 100 draws 96 give text; numbers, booleans, null and an empty array get one each.
        // The rare kinds matter because the single pass declines a boolean in a field, yet they
        // must stay rare: with many fields per file, a higher share would leave few files for it
        // to read.
        const int kind = int(m_random.bounded(100));
        if (kind < 96)
            text();
        else if (kind < 97)
            m_out.append(QByteArray::number(int(m_random.bounded(200)) - 50));
        else if (kind < 98)
            m_out.append(chance(50) ? "true" : "false");
        else if (kind < 99)
            m_out.append("null");
        else
            m_out.append("[ ]");
    }

    void text()
    {
        // The pool mixes plain ASCII, the characters JSON has escapes for, control characters,
        // letters of two bytes in UTF-8 and the halves of a surrogate pair. Indexing works on
        // 16-bit units, so the bell contributes two entries, its high and its low half, and the
        // last entry is a high half with no partner.
        static const QString pool = QString::fromUtf8("aZ09 CID-,.\"\\/\b\f\n\r\t\x01\x1fПост№éÿ\xef\xbf\xbe\xf0\x9f\x94\x94") + QChar(0xd800);
        m_out.append('"');
        const int n = int(m_random.bounded(8));
        for (int i = 0; i < n; ++i) {
            const QChar c = pool[int(m_random.bounded(pool.size()))];
            const ushort u = c.unicode();
            // Half of the high surrogates are completed to the whole bell, as raw UTF-8 or as two
            // escapes. The rest fall through to the next branch, where a lone half is written as
            // an escape, the one form it can take: UTF-8 has no encoding for it.
            if (c.isHighSurrogate() && chance(50)) { // the bell, as a pair
                m_out.append(chance(50) ? QByteArray("\xf0\x9f\x94\x94") : QByteArray("\\ud83d\\udd14"));
            } else if (u == '"' || u == '\\' || u < 0x20 || c.isSurrogate() || (u >= 0x80 && chance(50))) {
                m_out.append(QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1());
            } else if (u == '/' && chance(50)) {
                // JSON permits a slash both plain and with a backslash before it. Both spellings
                // have to read as the same text, so the other half of the slashes go out raw
                // below.
                m_out.append("\\/");
            } else {
                m_out.append(QString(c).toUtf8());
            }
        }
        m_out.append('"');
    }

    // A value for a member the project does not know: the readers must get past it without taking
    // anything from it, however it is nested.
    void unknownValue(int depth)
    {
        space();
        // Up to depth 2 all five kinds can be drawn; from depth 3 on just the first three, which
        // hold nothing further. Nested calls pass depth + 1, so a chain of arrays and objects
        // comes to an end.
        switch (m_random.bounded(depth > 2 ? 3 : 5)) {
        case 0: text(); break;
        case 1: m_out.append("null"); break;
        case 2: m_out.append("17"); break;
        case 3: array([this, depth] { unknownValue(depth + 1); }); break;
        default: object({{"x", [this, depth] { unknownValue(depth + 1); }}}); break;
        }
    }

    void fields(const QVector<QByteArray> &names)
    {
        QVector<Member> members;
        for (const QByteArray &n : names)
            members.append({n, [this] { field(); }});
        // The flag allows a repeated member here and nowhere else, because these values are
        // strings in nearly all cases. The objects holding stations, groups and keys leave it off,
        // so that no container is given twice.
        object(members, true);
    }

    void station()
    {
        // Now and then a station is a bare value instead of an object. The single pass declines
        // such a file, while the general reader turns the element into an empty station, so the
        // two paths have to meet at the same result.
        if (chance(3)) {
            field();
            return;
        }
        object({{"name", [this] { fields({"nameOfStation", "nameOfID", "nameIP", "nameMaskNetwork", "nameGateway"}); }},
                {"keys", [this] {
                     array([this] {
                         fields({"uidOfKey", "numberOfKey", "nameOfKey", "functionOfKey", "assignedKey",
                                 "prioriryKey", "modeKey"});
                     });
                 }}});
    }

    void group()
    {
        // Members get an id and a name alone, as the project's own writer puts them out; other
        // names come in through the unknown member object() may add.
        object({{"name", [this] { fields({"nameOfGorup", "nameOfID"}); }},
                {"stations", [this] { array([this] { fields({"nameOfID", "nameOfStation"}); }); }}});
    }

    // One generator serves every decision, so adding or removing a single draw anywhere in this
    // class changes all the documents after that point, and with them the counts
    // bothReadersAgreeOnRandomFiles reports.
    QRandomGenerator m_random;
    QByteArray m_out;
};

// Folds a parse into one comparable string. The text of the error is left out on purpose of the
// comparison: two readers may word a fault differently. The marker cannot be mistaken for an empty
// project, whose description is an empty string.
QString outcome(const ParsedProject &p)
{
    return p.ok ? describe(p.document).join('\n') : QStringLiteral("<not a project>");
}

} // namespace

// Qt can carry QVector<Station> and QVector<Group> in a test's data columns once their element
// types are declared. The macro has to stand outside any namespace and before the first addColumn
// that uses the type.
Q_DECLARE_METATYPE(Station)
Q_DECLARE_METATYPE(Group)

class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each row of a data-driven test, not once per
    // function. Files one row leaves in its folder are therefore out of sight of the next.
    void init();
    void cleanup();

    // the document
    void writerMatchesTheGenericWriter();
    void exactBytes_data();
    void exactBytes();
    void readsBackWhatItWrites();
    void readsAnyLayout();
    void fieldValues_data();
    void fieldValues();
    void shapes_data();
    void shapes();
    void notAProject_data();
    void notAProject();
    void utf16IsSaidForWhatItIs_data();
    void utf16IsSaidForWhatItIs();
    void singlePassReaderTakesTheUsualFiles();
    void singlePassReaderDeclines_data();
    void singlePassReaderDeclines();
    void numbersKeepTheirTextInBothReaders();
    void sizeEstimateIsExactForAscii();
    void repeatedValuesShareOneString_data();
    void repeatedValuesShareOneString();
    void aNameTwiceInOneObjectIsRefusedByBoth_data();
    void aNameTwiceInOneObjectIsRefusedByBoth();
    void bothReadersAgreeOnRandomFiles();

    // Save as and Save
    void saveAsAnEmptyProject();
    void saveAsTheCurrentFileAgain();
    void saveAfterSaveAsWritesAndCloseAsksNothing();
    void saveWithoutAFileAsksForSaveAs_data();
    void saveWithoutAFileAsksForSaveAs();
    void saveWritesTheCurrentFile();
    void projectStateFollowsLoadEditSaveAndNew();
    void modifiedMarkFollowsEveryChange();
    void failedSaveAsChangesNothing_data();
    void failedSaveAsChangesNothing();
    void failedSaveKeepsTheChangeCheck();
    void saveReplacesTheFileWhole();
    void unwritableHistoryCostsOnlyTheList();

    // Open and "configure.txt"
    void openRefillsTheViews();
    void openWithoutStations();
    void openTheCurrentFileAgain();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void configureTxt();
    void configureTxtFailure();
    void savedLoadedAndSavedAgainIsIdentical();
    void openOfOddFiles_data();
    void openOfOddFiles();

    // what may lie under the name "history"
    void historyOfOddKinds_data();
    void historyOfOddKinds();

private:
    // A pointer, so that init() can make a new folder for each row and cleanup() can end it at a
    // fixed moment. Tests may use bare names such as "a.json" because this object is alive while
    // they run.
    std::unique_ptr<TemporaryWorkingDir> m_cwd;
};

void TestProjectFile::init()
{
    // "history" and "configure.txt" live in the working directory.
    m_cwd = std::make_unique<TemporaryWorkingDir>();
    // A failed check in init() keeps the test function from running, so no test goes on to write
    // its files in the directory the program was started from.
    QVERIFY(m_cwd->isValid());
}

void TestProjectFile::cleanup()
{
    // Qt Test calls cleanup() after a failed test as well, so the folder is let go in that case
    // too.
    m_cwd.reset();
}

// ---- the document --------------------------------------------------------------

void TestProjectFile::writerMatchesTheGenericWriter()
{
    const ProjectDocument p = richProject();
    bool ok = false;
    const QByteArray expected = toJsonText(variantOf(p), &ok);
    // Checked first, because a generic writer that failed would leave an expected text that says
    // nothing about the project's writer.
    QVERIFY(ok);
    QCOMPARE(serializeProjectDocument(p.stations, p.groups), expected);
}

void TestProjectFile::exactBytes_data()
{
    // The bytes are spelled out by hand here, so a change made to both writers at once, which
    // writerMatchesTheGenericWriter would not notice, still fails.
    QTest::addColumn<QVector<Station>>("stations");
    QTest::addColumn<QVector<Group>>("groups");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty project") << QVector<Station>() << QVector<Group>() << emptyDocument;
    // The row shows what the format keeps: an empty priority is written as an empty string, and
    // the group's member carries its id and name while its address appears under stationsAll
    // alone.
    QTest::newRow("one station, one key, one group")
        << QVector<Station>{Kit::withKeys(Kit::station("KVT16-1", "CID 100", "192.168.108.100"),
                                          {Kit::withUid(Kit::keyNamed(Kit::key("1", "1", "CID 101", "", "2"), "Call"),
                                                        "3b241101-e2bb-4255-8caf-4136c566a962")})}
        << QVector<Group>{Kit::group("Group call 0", "GR 0", {Kit::station("KVT16-1", "CID 100", "192.168.108.100")})}
        << QByteArray(
               R"({ "groupsAll" : [ { "name" : { "nameOfGorup" : "Group call 0", "nameOfID" : "GR 0" }, )"
               R"("stations" : [ { "nameOfID" : "CID 100", "nameOfStation" : "KVT16-1" } ] } ], )"
               R"("stationsAll" : [ { "keys" : [ { "assignedKey" : "CID 101", "functionOfKey" : "1", )"
               R"("modeKey" : "2", "nameOfKey" : "Call", "numberOfKey" : "1", "prioriryKey" : "", )"
               R"("uidOfKey" : "3b241101-e2bb-4255-8caf-4136c566a962" } ], "name" : { )"
               R"("nameGateway" : "0.0.0.0", "nameIP" : "192.168.108.100", "nameMaskNetwork" : "255.255.255.0", )"
               R"("nameOfID" : "CID 100", "nameOfStation" : "KVT16-1" } } ] })");
    QTest::newRow("cyrillic and a bell, escaped lowercase")
        << QVector<Station>{Kit::station(QString::fromUtf8("Пост\xf0\x9f\x94\x94"), "CID 7", "192.168.108.7")}
        << QVector<Group>()
        << QByteArray(
               R"({ "groupsAll" : [  ], "stationsAll" : [ { "keys" : [  ], "name" : { "nameGateway" : "0.0.0.0", )"
               R"("nameIP" : "192.168.108.7", "nameMaskNetwork" : "255.255.255.0", "nameOfID" : "CID 7", )"
               R"("nameOfStation" : "\u041f\u043e\u0441\u0442\ud83d\udd14" } } ] })");
}

void TestProjectFile::exactBytes()
{
    QFETCH(QVector<Station>, stations);
    QFETCH(QVector<Group>, groups);
    QFETCH(QByteArray, expected);
    QCOMPARE(serializeProjectDocument(stations, groups), expected);
}

void TestProjectFile::readsBackWhatItWrites()
{
    const ProjectDocument p = richProject();
    const QByteArray bytes = serializeProjectDocument(p.stations, p.groups);
    const ParsedProject back = parseProjectDocument(bytes);
    QVERIFY2(back.ok, qPrintable(back.error));
    // describe() prints a member's name and id alone, so this comparison passes although the
    // member's address was lost on the way. That is why the address and the keys are checked
    // separately below.
    QCOMPARE(describe(back.document), describe(p));
    // A member comes back with its name and id only.
    QVERIFY(back.document.groups[0].stations[0].ip.isEmpty());
    QVERIFY(back.document.groups[0].stations[0].keys.isEmpty());
    // Writing what was read has to give the same bytes again. Otherwise opening and saving a
    // project without an edit would change its file.
    QCOMPARE(serializeProjectDocument(back.document.stations, back.document.groups), bytes);
}

void TestProjectFile::readsAnyLayout()
{
    const ProjectDocument p = richProject();
    const QByteArray compact = serializeProjectDocument(p.stations, p.groups);

    // Another tool's pretty print: indented, raw UTF-8 instead of escapes.
    const QByteArray indented = QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented);
    // These two checks guard the test itself: if Qt's output were not indented, or had escapes in
    // place of raw UTF-8, the parse below would repeat what the compact text already covers.
    QVERIFY(indented.contains("\n    "));
    QVERIFY(indented.contains("Пост"));
    const ParsedProject fromIndented = parseProjectDocument(indented);
    QVERIFY2(fromIndented.ok, qPrintable(fromIndented.error));
    QCOMPARE(describe(fromIndented.document), describe(p));

    // Members in another order, other white space, unknown members.
    const QByteArray reordered =
        "\xef\xbb\xbf\r\n{\"stationsAll\":[\t{\"name\":{\"nameOfStation\":\"S\\u00e9\",\"nameOfID\":\"CID 1\",\"extra\":[1,{}]},"
        "\"keys\":[{\"uidOfKey\":\"u\",\"modeKey\":\"1\",\"prioriryKey\":\"8\",\"numberOfKey\":\"3\",\"nameOfKey\":\"n\","
        "\"functionOfKey\":\"6\",\"assignedKey\":\"CID 2\"}]}],\r\n\"version\":2,"
        "\"groupsAll\":[{\"stations\":[{\"nameOfStation\":\"S\\u00e9\",\"nameOfID\":\"CID 1\"}],"
        "\"name\":{\"nameOfID\":\"GR 4\",\"nameOfGorup\":\"G\"}}]}\n";
    // The text starts with a byte order mark, which makes the single pass decline, so this layout
    // is one for the general reader. Unknown members, here "extra" and "version", have to be
    // passed over at both levels.
    const ParsedProject fromReordered = parseProjectDocument(reordered);
    QVERIFY2(fromReordered.ok, qPrintable(fromReordered.error));
    // Stations come before groups in the description whatever the order in the file, and the key's
    // fields are put back in describe()'s order: number 3, name n, function 6, assigned CID 2,
    // priority 8, mode 1.
    QCOMPARE(describe(fromReordered.document),
             (QStringList{QString::fromUtf8("station|Sé|CID 1|||"), "  key|u|3|n|6|CID 2|8|1", "group|G|GR 4",
                          QString::fromUtf8("  member|Sé|CID 1")}));
}

void TestProjectFile::fieldValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("text");

    QTest::newRow("string") << QByteArray(R"("5")") << "5";
    QTest::newRow("integer") << QByteArray("5") << "5";
    QTest::newRow("negative integer") << QByteArray("-3") << "-3";
    QTest::newRow("large integer") << QByteArray("12345678901234567") << "12345678901234567";
    // A number reads as it stands in the file, not as the text of a double.
    QTest::newRow("beyond a double's digits") << QByteArray("12345678901234567890") << "12345678901234567890";
    // The 20 digits of the row above still fit an unsigned 64-bit integer, whose largest value is
    // 18446744073709551615; these 30 do not. Text that went through any number type would lose
    // digits here.
    QTest::newRow("beyond 64 bits") << QByteArray("123456789012345678901234567890") << "123456789012345678901234567890";
    QTest::newRow("fraction") << QByteArray("5.5") << "5.5";
    // A conversion to a number and back would give 1.5. This row and the ones with exponents fail
    // if the reader formats a value in place of copying its characters.
    QTest::newRow("trailing zero") << QByteArray("1.50") << "1.50";
    QTest::newRow("exponent") << QByteArray("1e20") << "1e20";
    QTest::newRow("small exponent") << QByteArray("1e3") << "1e3";
    QTest::newRow("signed exponent") << QByteArray("2.5E-3") << "2.5E-3";
    QTest::newRow("negative zero") << QByteArray("-0") << "-0";
    // The JSON grammar asks for a digit before the point. The row fixes that such a number is
    // nevertheless read, and kept as it was written.
    QTest::newRow("fraction without a leading digit") << QByteArray(".5") << ".5";
    QTest::newRow("true") << QByteArray("true") << "true";
    QTest::newRow("false") << QByteArray("false") << "false";
    // Null, an array and an object have no text to keep. The field reads as empty and the file
    // still counts as a project, so one odd value does not cost the user the whole document.
    QTest::newRow("null") << QByteArray("null") << "";
    QTest::newRow("array") << QByteArray("[ \"5\" ]") << "";
    QTest::newRow("object") << QByteArray("{ }") << "";
    QTest::newRow("escapes") << QByteArray(R"("a\"b\\c\/d\b\f\n\r\t\u0001\u041f\ud83d\udd14")")
                             << QString::fromUtf8("a\"b\\c/d\b\f\n\r\t\x01П\xf0\x9f\x94\x94");
    QTest::newRow("raw UTF-8") << QByteArray("\"Пост\"") << QString::fromUtf8("Пост");
    // The expected value is built from a QChar, as UTF-8 cannot express half a pair. A QString can
    // hold it, and the reader must not swap it for a replacement character.
    QTest::newRow("lone surrogate kept") << QByteArray(R"("\ud800x")") << (QString(QChar(0xd800)) + 'x');
}

void TestProjectFile::fieldValues()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, text);
    // The same value in every field position.
    const QByteArray doc = "{ \"groupsAll\" : [ { \"name\" : { \"nameOfGorup\" : " + json + ", \"nameOfID\" : " + json
        + " }, \"stations\" : [ { \"nameOfID\" : " + json + ", \"nameOfStation\" : " + json
        + " } ] } ], \"stationsAll\" : [ { \"keys\" : [ { \"assignedKey\" : " + json + ", \"functionOfKey\" : " + json
        + ", \"modeKey\" : " + json + ", \"nameOfKey\" : " + json + ", \"numberOfKey\" : " + json
        + ", \"prioriryKey\" : " + json + ", \"uidOfKey\" : " + json + " } ], \"name\" : { \"nameGateway\" : " + json
        + ", \"nameIP\" : " + json + ", \"nameMaskNetwork\" : " + json + ", \"nameOfID\" : " + json
        + ", \"nameOfStation\" : " + json + " } } ] }";
    const QString t = text;
    // The value was put in 16 places: five fields of a station, seven of a key, two of a group and
    // two of a member. Each has to give the same text, so a field with a conversion of its own
    // shows up at once.
    const QStringList expected{QStringList{"station", t, t, t, t, t}.join('|'),
                               QStringList{"  key", t, t, t, t, t, t, t}.join('|'), QStringList{"group", t, t}.join('|'),
                               QStringList{"  member", t, t}.join('|')};
    const ParsedProject parsed = parseProjectDocument(doc);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(describe(parsed.document), expected);
    // Both readers, and the general one also where the single pass declines
    // the file for another reason (an escaped member name).
    const ParsedProject general = parseProjectDocumentGeneral(doc);
    QVERIFY(general.ok);
    QCOMPARE(describe(general.document), expected);
    // The single pass may decline some of these values, a boolean for example, and that is no
    // failure. When it does take the document, its result has to be the same as the general
    // reader's.
    ProjectDocument fast;
    if (parseProjectDocumentFast(doc, &fast))
        QCOMPARE(describe(fast), expected);
    QByteArray declined = doc;
    // Inserted right after the opening brace, so the document begins with a member whose name is
    // written as an escape. The raw string keeps the backslash, so the escape reaches the reader
    // instead of being resolved by the C++ compiler.
    declined.insert(1, R"( "\u0078" : 1,)");
    // This is the condition for the next check: the single pass has to decline, or
    // parseProjectDocument would not be tried on its way through the general reader. What is left
    // in fast does not matter after a decline.
    QVERIFY(!parseProjectDocumentFast(declined, &fast));
    const ParsedProject other = parseProjectDocument(declined);
    QVERIFY(other.ok);
    QCOMPARE(describe(other.document), expected);
}

void TestProjectFile::shapes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("project");

    QTest::newRow("empty object") << QByteArray("{}") << QStringList();
    // A member of the wrong type counts as an absent one: the result is an empty project and not
    // an error.
    QTest::newRow("arrays of another type") << QByteArray(R"({ "stationsAll" : { }, "groupsAll" : "none" })")
                                            << QStringList();
    // An element that is no object still takes its place, as an empty record. Four elements give
    // four stations, so the position of the ones after it does not shift.
    QTest::newRow("elements that are not objects")
        << QByteArray(R"({ "stationsAll" : [ 7, "x", null, [ ] ], "groupsAll" : [ true ] })")
        << QStringList{"station|||||", "station|||||", "station|||||", "station|||||", "group||"};
    QTest::newRow("missing members read as empty")
        << QByteArray(R"({ "stationsAll" : [ { "name" : { "nameOfID" : "CID 5" } }, { "keys" : [ { }, 3 ] } ], )"
                      R"("groupsAll" : [ { "name" : { "nameOfID" : "GR 1" } }, { "stations" : [ { "nameOfID" : "CID 5" } ] } ] })")
        << QStringList{"station||CID 5|||", "station|||||", "  key|||||||", "  key|||||||", "group||GR 1", "group||",
                       "  member||CID 5"};
    // The string under "name" leaves the five fields empty, and the object under "keys" gives no
    // key at all, not even the one it seems to describe.
    QTest::newRow("name and keys of another type")
        << QByteArray(R"({ "stationsAll" : [ { "name" : "CID 5", "keys" : { "numberOfKey" : "1" } } ] })")
        << QStringList{"station|||||"};
}

void TestProjectFile::shapes()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, project);
    const ParsedProject parsed = parseProjectDocument(json);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(describe(parsed.document), project);
}

void TestProjectFile::notAProject_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("white space only") << QByteArray(" \n ");
    // The last three bytes are the closing bracket, a space and the closing brace, so both the
    // array and the root object are left open.
    QTest::newRow("cut short") << emptyDocument.left(emptyDocument.size() - 3);
    QTest::newRow("trailing garbage") << emptyDocument + " x";
    QTest::newRow("trailing comma") << QByteArray(R"({ "stationsAll" : [ { }, ] })");
    QTest::newRow("single quotes") << QByteArray("{ 'stationsAll' : [ ] }");
    // The project inside the array is complete, yet the root has to be an object: it must not be
    // searched for one further down.
    QTest::newRow("root array") << QByteArray("[ { \"stationsAll\" : [ ] } ]");
    QTest::newRow("root number") << QByteArray("42");
    QTest::newRow("root string") << QByteArray("\"project\"");
    QTest::newRow("root null") << QByteArray("null");
}

void TestProjectFile::notAProject()
{
    QFETCH(QByteArray, bytes);
    const ParsedProject parsed = parseProjectDocument(bytes);
    QVERIFY(!parsed.ok);
    // A refusal needs a reason to show, and the document handed back with it must hold no stations
    // a caller could take for the file's.
    QVERIFY(!parsed.error.isEmpty());
    QVERIFY(parsed.document.stations.isEmpty());
}

void TestProjectFile::utf16IsSaidForWhatItIs_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("encoding");
    // Three readers times three encodings, nine rows. The one without a mark matters most, as
    // there the encoding has to be told from the bytes themselves.
    for (const char *reader : {"project file", "key template", "CSV import"})
        for (const char *encoding : {"UTF-16LE with its mark", "UTF-16BE with its mark", "UTF-16LE without"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(reader), QLatin1String(encoding))))
                << reader << encoding;
}

// A file saved as "Unicode" by a Windows editor is UTF-16: the reader says
// so instead of reporting some fault of its zero bytes.
void TestProjectFile::utf16IsSaidForWhatItIs()
{
    QFETCH(QString, reader);
    QFETCH(QString, encoding);
    // Each reader gets text that would be valid for it in UTF-8, so the encoding is the one thing
    // wrong and the message cannot be owed to some other fault.
    const QString text = reader == "project file"
        ? QString::fromLatin1(threeStationsTwoGroups)
        : reader == "key template" ? QStringLiteral("{ \"keys\" : [  ], \"name\" : \"Role\" }")
                                   : QStringLiteral("id,ip\r\n105,10.0.0.5\r\n");
    QByteArray bytes;
    const bool bigEndian = encoding.contains("BE");
    if (encoding.contains("mark"))
        bytes = bigEndian ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
    // Each 16-bit unit becomes two bytes. An opening brace, 0x7b, is written as 7b 00 in the
    // little-endian rows and as 00 7b in the big-endian one, so ASCII text has a zero in every
    // second byte.
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xff);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    const QString said = QStringLiteral("The file is not UTF-8 text (it looks like UTF-16).");
    if (reader == "project file") {
        QCOMPARE(parseProjectDocument(bytes).error, said);
        QVERIFY(writeFile("utf16.json", bytes));
        AppCore core;
        QSignalSpy failed(core.project(), &Project::projectLoadFailed);
        // Declared twice because a failed load logs this line twice. Qt Test fails a test whose
        // expected message does not arrive, so the number of these calls also fixes how often it
        // is logged.
        QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
        QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
        core.loadListOfStationAndGroupsQJson(QStringLiteral("utf16.json"));
        QCOMPARE(failed.size(), 1);
        // The second argument of the signal is the reason shown to the user; it has to be the
        // parser's sentence, passed on unchanged.
        QCOMPARE(failed.at(0).at(1).toString(), said);
    } else if (reader == "key template") {
        QCOMPARE(parseKeyTemplate(bytes).error, said);
    } else {
        const Csv::Table table = Csv::read(bytes, 100);
        QVERIFY(!table.ok);
        // The CSV reader adds advice to the same sentence, so the shared wording cannot be changed
        // without touching all three branches.
        QCOMPARE(table.error, said + QStringLiteral(" Save it as CSV in UTF-8."));
    }
}

void TestProjectFile::singlePassReaderTakesTheUsualFiles()
{
    const ProjectDocument p = richProject();
    const QByteArray compact = serializeProjectDocument(p.stations, p.groups);
    const QByteArray indented = QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented);
    // The single pass is free to decline, and parseProjectDocument then still gives the right
    // answer. A reader that declined everything would thus go unnoticed elsewhere; here it has to
    // take the program's own output, Qt's indented form and the two smallest projects.
    for (const QByteArray &bytes : {compact, indented, emptyDocument, QByteArray("{}")}) {
        ProjectDocument fast;
        QVERIFY(parseProjectDocumentFast(bytes, &fast));
        QCOMPARE(describe(fast), describe(parseProjectDocumentGeneral(bytes).document));
    }
}

// A site repeats a few values in most fields; a string each would cost
// more than the file itself.
void TestProjectFile::repeatedValuesShareOneString_data()
{
    QTest::addColumn<bool>("singlePass");
    QTest::newRow("single-pass reader") << true;
    QTest::newRow("general reader") << false;
}

void TestProjectFile::repeatedValuesShareOneString()
{
    QFETCH(bool, singlePass);
    ProjectDocument p = Kit::site(300, 8); // hundreds of distinct ids, called from many keys
    // The same three names go to the first three keys of two stations. They are not ASCII, so the
    // file holds them as escapes: the decoded text has to be shared as well, not just text copied
    // straight from the bytes.
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 3; ++k)
            p.stations[s].keys[k].name = QString::fromUtf8("Вызов №%1").arg(k);
    const QByteArray bytes = serializeProjectDocument(p.stations, p.groups);
    ProjectDocument read;
    if (singlePass)
        QVERIFY(parseProjectDocumentFast(bytes, &read));
    else
        read = parseProjectDocumentGeneral(bytes).document;
    QCOMPARE(describe(read), describe(p));

    // Every text of these fields, wherever it is, is one string.
    QHash<QString, const QChar *> seen;
    int repeats = 0;
    // QString shares its buffer between copies, so equal constData() pointers mean one string in
    // memory and different pointers mean the text was stored twice. The first occurrence is
    // remembered, and each later one is compared with it.
    const auto check = [&](const QString &text) {
        // An empty text has no contents worth sharing, so it is neither remembered nor counted as
        // a repeat.
        if (text.isEmpty())
            return true;
        const auto it = seen.constFind(text);
        if (it == seen.constEnd()) {
            seen.insert(text, text.constData());
            return true;
        }
        ++repeats;
        return *it == text.constData();
    };
    for (const Group &g : qAsConst(read.groups)) {
        QVERIFY2(check(g.name) && check(g.id), qPrintable(g.id));
        for (const Station &m : g.stations)
            QVERIFY2(check(m.name) && check(m.id), qPrintable(m.id));
    }
    for (const Station &s : qAsConst(read.stations)) {
        // The station's address, and below it the key's uid, are not part of the check. The rule
        // tested covers the fields named here.
        QVERIFY2(check(s.name) && check(s.id) && check(s.mask) && check(s.gateway), qPrintable(s.id));
        for (const StationKey &k : s.keys)
            QVERIFY2(check(k.number) && check(k.name) && check(k.function) && check(k.assigned) && check(k.priority)
                         && check(k.mode),
                     qPrintable(s.id + QLatin1Char(' ') + k.number));
    }
    // Shows that the pointers were compared often enough to mean something: 300 stations with 8
    // keys each are 2400 keys, and there must be more repeats than that. With few repeats the
    // checks above would pass for any reader.
    QVERIFY(repeats > 300 * 8);
}

void TestProjectFile::singlePassReaderDeclines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Declining is not refusing. Some of these rows are projects the general reader takes, such as
    // this one, and others are no JSON at all; the single pass has to step back from both kinds.
    QTest::newRow("boolean in a field") << QByteArray(R"({ "groupsAll" : [ { "name" : { "nameOfGorup" : true } } ] })");
    // The value is too large for a double. Copying the characters, as is done with ordinary
    // numbers, would accept a file the general reader might judge otherwise, so it is left to that
    // reader.
    QTest::newRow("number the parser refuses") << QByteArray(R"({ "stationsAll" : [ { "name" : { "nameIP" : 1e999 } } ] })");
    QTest::newRow("number it refuses elsewhere") << QByteArray(R"({ "version" : -, "stationsAll" : [ ] })");
    QTest::newRow("number with a leading zero") << QByteArray(R"({ "stationsAll" : [ { "name" : { "nameIP" : 01 } } ] })");
    QTest::newRow("number at the end") << QByteArray(R"({ "version" : 2)");
    // The general reader reads this as "nameOfID".
    QTest::newRow("escaped member name")
        << QByteArray(R"({ "stationsAll" : [ { "name" : { "nameOf\u0049D" : "CID 1" } } ] })");
    QTest::newRow("repeated member")
        << QByteArray(R"({ "stationsAll" : [ { "name" : { "nameOfID" : "CID 1", "nameOfID" : "CID 2" } } ] })");
    QTest::newRow("repeated array") << QByteArray(R"({ "stationsAll" : [ ], "stationsAll" : [ { } ] })");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{ }");
    QTest::newRow("station of another type") << QByteArray(R"({ "stationsAll" : [ "CID 1" ] })");
    QTest::newRow("keys of another type") << QByteArray(R"({ "stationsAll" : [ { "keys" : { } } ] })");
    // An ordinary string literal, unlike its neighbours, so that \t becomes a real tab inside the
    // JSON string. JSON requires control characters there to be escaped.
    QTest::newRow("raw control character") << QByteArray("{ \"stationsAll\" : [ { \"name\" : { \"nameOfID\" : \"a\tb\" } } ] }");
    // The two bytes spell U+0000 in a longer form than needed, which UTF-8 forbids. The text sits
    // in an unknown member, so skipped values have to be checked as well as those that are kept.
    QTest::newRow("overlong UTF-8") << QByteArray("{ \"x\" : \"\xc0\x80\" }");
    QTest::newRow("UTF-8 surrogate") << QByteArray("{ \"x\" : \"\xed\xa0\x80\" }");
    // The four bytes work out to 0x110000, one past the last Unicode character.
    QTest::newRow("UTF-8 beyond U+10FFFF") << QByteArray("{ \"x\" : \"\xf4\x90\x80\x80\" }");
    QTest::newRow("cut UTF-8") << QByteArray("{ \"x\" : \"\xd0\" }");
    // A hundred arrays inside one another are well-formed, but deeper than the single pass
    // follows. How such a file ends is for the general reader to decide.
    QTest::newRow("deep nesting") << "{ \"x\" : " + QByteArray(100, '[') + QByteArray(100, ']') + " }";
    QTest::newRow("root array") << QByteArray("[ ]");
    QTest::newRow("trailing garbage") << QByteArray("{ } }");
    QTest::newRow("bad escape") << QByteArray(R"({ "x" : "\x41" })");
    QTest::newRow("short unicode escape") << QByteArray(R"({ "x" : "\u41" })");
}

void TestProjectFile::singlePassReaderDeclines()
{
    QFETCH(QByteArray, bytes);
    ProjectDocument fast;
    QVERIFY(!parseProjectDocumentFast(bytes, &fast));
    // After a decline the result has to be the general reader's, project or not. This would fail
    // if anything half read by the single pass found its way into the answer.
    QCOMPARE(outcome(parseProjectDocument(bytes)), outcome(parseProjectDocumentGeneral(bytes)));
}

// A number where a text belongs is kept as the file writes it, by the
// single pass as by the general reader, and saved as that text; a file
// without numbers is saved as it was read.
void TestProjectFile::numbersKeepTheirTextInBothReaders()
{
    const QByteArray bytes = R"({ "version" : 2.0, "stationsAll" : [ { "keys" : [ { "numberOfKey" : 1e3, )"
                             R"("prioriryKey" : -0, "modeKey" : 1.50 } ], "name" : { "nameIP" : 12345678901234567890, )"
                             R"("nameOfID" : "CID 100" } } ] })";
    for (const bool fastPath : {true, false}) {
        ParsedProject parsed;
        // The single pass reports through its return value, so it is put into the same structure
        // the general reader fills. The checks below can then be the same for both.
        if (fastPath)
            parsed.ok = parseProjectDocumentFast(bytes, &parsed.document);
        else
            parsed = parseProjectDocumentGeneral(bytes);
        QVERIFY(parsed.ok);
        QCOMPARE(parsed.document.stations.size(), 1);
        const Station &s = parsed.document.stations[0];
        QCOMPARE(s.ip, QString("12345678901234567890"));
        QCOMPARE(s.keys[0].number, QString("1e3"));
        QCOMPARE(s.keys[0].priority, QString("-0"));
        QCOMPARE(s.keys[0].mode, QString("1.50"));
        // Saving turns the number into a string with the same characters: 1e3 without quotes
        // becomes "1e3" with them. From then on the file holds text in that place.
        const QByteArray saved = serializeProjectDocument(parsed.document.stations, parsed.document.groups);
        QVERIFY2(saved.contains(R"("nameIP" : "12345678901234567890")"), saved.constData());
        QVERIFY(saved.contains(R"("numberOfKey" : "1e3")") && saved.contains(R"("prioriryKey" : "-0")")
                && saved.contains(R"("modeKey" : "1.50")"));
    }
    // Numbers inside strings are text already, and a file without numbers reads the same.
    const QByteArray plain = serializeProjectDocument(Kit::smallSite().stations, Kit::smallSite().groups);
    QCOMPARE(serializeProjectDocument(parseProjectDocumentGeneral(plain).document.stations,
                                      parseProjectDocumentGeneral(plain).document.groups),
             plain);
}

void TestProjectFile::sizeEstimateIsExactForAscii()
{
    // The writer reserves the estimate once; the tables drive both.
    ProjectDocument withEmptyRecords;
    // Records with empty fields and empty lists are where an estimate most easily goes wrong, as
    // the names, quotes, separators and the two spaces of an empty array are then all there is to
    // count.
    withEmptyRecords.stations = {Station(), Kit::withKeys(Station(), {StationKey(), StationKey()})};
    withEmptyRecords.groups = {Group(), Kit::group("g", "GR 1", {Station(), Station()})};
    for (const ProjectDocument &p : {ProjectDocument(), withEmptyRecords, Kit::site(30, 3), Kit::smallSite()}) {
        const QByteArray written = serializeProjectDocument(p.stations, p.groups);
        // Equality holds for ASCII text without escapes, which takes one byte per character. A
        // Cyrillic letter takes six as an escape, so richProject() is not in this list.
        QCOMPARE(projectDocumentSize(p.stations, p.groups), qsizetype(written.size()));
    }
}

void TestProjectFile::aNameTwiceInOneObjectIsRefusedByBoth_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Members nobody reads, named twice: the single pass used to skip them
    // and take the file the general reader refuses.
    QTest::newRow("inside a skipped object") << QByteArray(R"({"x":{"a":"","a":""},"stationsAll":[]})");
    // The same with a number after it: the single pass declined this one
    // only because of the number, so the two readers disagreed on the name.
    QTest::newRow("inside a skipped object, a number after it")
        << QByteArray(R"({"x":{"a":"","a":""},"stationsAll":[],"n":1})");
    // The repeated name is one the project does not use, at a level where the reader picks out
    // known members. Ignoring a name must not mean that it goes uncounted.
    QTest::newRow("in a station") << QByteArray(R"({ "stationsAll" : [ { "extra" : "a", "extra" : "b" } ] })");
    QTest::newRow("in a station's block")
        << QByteArray(R"({ "stationsAll" : [ { "name" : { "x" : "a", "nameOfID" : "CID 1", "x" : "a" } } ] })");
    QTest::newRow("in a key") << QByteArray(R"({ "stationsAll" : [ { "keys" : [ { "x" : [ ], "x" : [ ] } ] } ] })");
    QTest::newRow("in a group member")
        << QByteArray(R"({ "groupsAll" : [ { "stations" : [ { "x" : null, "x" : null } ] } ] })");
    QTest::newRow("at the root") << QByteArray(R"({ "x" : "", "stationsAll" : [ ], "x" : "" })");
    QTest::newRow("in an array in a skipped member") << QByteArray(R"({ "x" : [ { "a" : 1 }, { "b" : { "c" : true, "c" : false } } ] })");
    // Past a few names the single pass keeps them in a set.
    QByteArray many = "{ ";
    // Forty different names, m0 to m39, each with a comma after it, so that a row can close the
    // object with one more member.
    for (int i = 0; i < 40; ++i)
        many += "\"m" + QByteArray::number(i) + "\" : \"\", ";
    QTest::newRow("the 40th of many") << many + R"("m39" : "" })";
    // The repeat lies as far from its first use as possible. A reader that starts a set after a
    // few names has to carry the earlier ones into it, or m0 would be taken as new.
    QTest::newRow("the first of many") << many + R"("m0" : "" })";
    // Both values are the same, so nothing would be lost by taking either. The repeated name alone
    // is the reason to refuse.
    QTest::newRow("a known field") << QByteArray(R"({ "stationsAll" : [ { "name" : { "nameIP" : "", "nameIP" : "" } } ] })");
}

void TestProjectFile::aNameTwiceInOneObjectIsRefusedByBoth()
{
    QFETCH(QByteArray, bytes);
    ProjectDocument fast;
    QVERIFY(!parseProjectDocumentFast(bytes, &fast));
    const ParsedProject general = parseProjectDocumentGeneral(bytes);
    QVERIFY(!general.ok);
    // The reason is checked too. Without this line a file refused for some other fault would let
    // the test pass.
    QVERIFY2(general.error.contains(QLatin1String("names the same member twice")), qPrintable(general.error));
    QCOMPARE(outcome(parseProjectDocument(bytes)), outcome(general));
}

void TestProjectFile::bothReadersAgreeOnRandomFiles()
{
    RandomDocument random(20240611);
    // The damage draws from a generator of its own, so changing how files are damaged does not
    // alter which documents RandomDocument makes.
    QRandomGenerator mutate(7);
    static const char damage[] = "{}[]\",:\\ u0a\x80\xff";
    int taken = 0;
    int projects = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = random.make();
        // Indexes 0, 3, 6 and so on: 1000 of the 3000 files. The others stay whole, so that
        // well-formed input is compared as well as broken input.
        if (i % 3 == 0) { // damaged on purpose: most no longer parse
            // bounded() needs a limit above zero. make() writes at least the two root braces, so
            // the text is never empty here.
            const int at = int(mutate.bounded(bytes.size()));
            switch (mutate.bounded(3)) {
            // One is taken off the size for the zero byte that ends the literal; it is not among
            // the characters drawn.
            case 0: bytes[at] = damage[mutate.bounded(int(sizeof damage) - 1)]; break;
            case 1: bytes.remove(at, 1); break;
            // Position 0 gives an empty file, which counts as a case like any other.
            default: bytes.truncate(at); break;
            }
        }
        ProjectDocument fast;
        if (parseProjectDocumentFast(bytes, &fast))
            ++taken;
        const ParsedProject generalResult = parseProjectDocumentGeneral(bytes);
        projects += generalResult.ok;
        const QString general = outcome(generalResult);
        // On failure the message is the file itself, which can be copied into a row of its own.
        QVERIFY2(outcome(parseProjectDocument(bytes)) == general, bytes.constData());
    }
    qDebug("%d of 3000 random files are projects, the single pass read %d", projects, taken);
    // Files the single pass declines are read by the general reader on both sides of the
    // comparison, which proves little. More than 500 have to be read by the single pass for the
    // agreement to mean something.
    QVERIFY(taken > 500);
}

// ---- Save as and Save -------------------------------------------------------------

void TestProjectFile::saveAsAnEmptyProject()
{
    AppCore core;
    SignalLog log(&core);
    // What was written, where, in how many bytes; the document itself only
    // under configurator.document (off by default).
    {
        // The inner block ends this capture before the second one below is made, so the lines of
        // the two saves do not mix.
        LogCapture logs("configurator.document");
        core.saveListOfStationAndGroupsQJson(QStringLiteral("empty.json"));
        QCOMPARE(logs.tagged(), QStringList{"configurator.project debug: Project written to empty.json: 44 bytes"});
    }
    QCOMPARE(readFile("empty.json"), emptyDocument);
    // The recent files take three lines, and unused places are written as empty lines. The signal
    // below carries the same three entries.
    QCOMPARE(readFile("history"), QByteArray("empty.json\n\n\n"));
    QCOMPARE(core.listOfRecentFiles.value(0), QStringLiteral("empty.json"));
    QCOMPARE(log.entries, QStringList{"historyOfFiles(empty.json, , )"});
    QVERIFY(!core.newProject);

    // Asked for, the document comes whole.
    LogCapture logs("configurator.document");
    // Filter rules hold for the whole process, not for one object. They are set back right after
    // the save, or the tests that follow would log their documents too.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.document.debug=true"));
    core.saveListOfStationAndGroupsQJson();
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(logs.lines(), QStringList{QString::fromLatin1(emptyDocument)});
}

void TestProjectFile::saveAsTheCurrentFileAgain()
{
    QVERIFY(writeFile("history", "a.json\nb.json\nc.json\n"));
    AppCore core;
    SignalLog log(&core);
    core.saveListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    // Save as puts the path in front without looking for it further down, so a.json stands there
    // twice and the list in memory grows to four. The file and the signal carry the first three,
    // and c.json drops out of both.
    QCOMPARE(core.listOfRecentFiles, (QStringList{"a.json", "a.json", "b.json", "c.json"}));
    QCOMPARE(readFile("history"), QByteArray("a.json\na.json\nb.json\n"));
    QCOMPARE(log.entries, QStringList{"historyOfFiles(a.json, a.json, b.json)"});
}

void TestProjectFile::saveAfterSaveAsWritesAndCloseAsksNothing()
{
    AppCore core;
    core.resetCurrentStateForProject();
    core.listOfStations = {Kit::station("A", "CID 100", "192.168.108.100")};
    core.saveListOfStationAndGroupsQJson(QStringLiteral("a.json"));

    // What was just saved counts as unchanged.
    SignalLog log(&core);
    // closeMainWindow() is the answer when nothing is unsaved. With changes the same call gives
    // windowChangesBeforeSave() instead, as the tests of failed saves show.
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"closeMainWindow()"});

    // Save now writes the file of the Save as.
    core.listOfStations.append(Kit::station("B", "CID 101", "192.168.108.101"));
    log.clear();
    core.saveListOfStationAndGroupsQJson();
    // A plain Save to a known file leaves this log empty: the recent files do not change, so no
    // historyOfFiles is sent.
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(readFile("a.json"), serializeProjectDocument(core.listOfStations, core.listOfGroups));
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"closeMainWindow()"});
}

void TestProjectFile::saveWithoutAFileAsksForSaveAs_data()
{
    QTest::addColumn<bool>("afterNewProject");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QStringList>("signalsSeen");
    QTest::newRow("start-up, no edits") << false << false << QStringList();
    QTest::newRow("start-up, edited") << false << true << QStringList{"windowChangesMenuSave()"};
    QTest::newRow("new project after a load, edited") << true << true << QStringList{"windowChangesMenuSave()"};
}

void TestProjectFile::saveWithoutAFileAsksForSaveAs()
{
    QFETCH(bool, afterNewProject);
    QFETCH(bool, edited);
    QFETCH(QStringList, signalsSeen);
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    AppCore core;
    if (afterNewProject) {
        // After the load and the reset, a.json is still the newest of the recent files but no
        // longer the project's own. Save must ask for a name and not fall back to that entry,
        // which would overwrite a.json with the new project.
        core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
        core.resetCurrentStateForProject();
    }
    if (edited)
        core.listOfStations.append(Kit::station("A", "CID 100", "192.168.108.100"));
    // Listed after the load, because the load itself writes "history". A listing taken earlier
    // would make that file look like a product of the save.
    const QStringList filesBefore = QDir().entryList(QDir::Files);
    SignalLog log(&core);
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(log.entries, signalsSeen);
    QCOMPARE(QDir().entryList(QDir::Files), filesBefore);
    QCOMPARE(readFile("a.json"), threeStationsTwoGroups);
}

// The file and the modified mark the main window's title shows.
void TestProjectFile::projectStateFollowsLoadEditSaveAndNew()
{
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    AppCore core;
    // The two signals are asked for by name. A log made without names stays empty over the plain
    // save in saveWritesTheCurrentFile, although projectSaved is sent there too.
    SignalLog log(&core, {QStringLiteral("projectStateChanged"), QStringLiteral("projectSaved")});
    QCOMPARE(core.project()->projectFilePath(), QString());
    QVERIFY(!core.project()->isProjectModified());

    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    QCOMPARE(core.project()->projectFilePath(), QStringLiteral("a.json"));
    QVERIFY(!core.project()->isProjectModified());
    // The path and the mark are settled with one signal here, as the project was unmodified before
    // the load.
    QCOMPARE(log.entries, QStringList{"projectStateChanged()"});

    // An edit shows after the next refresh, and once only.
    log.clear();
    core.updateStationName(core.listOfStations[0].id, QStringLiteral("renamed"));
    core.project()->refreshProjectState();
    core.project()->refreshProjectState();
    QVERIFY(core.project()->isProjectModified());
    QCOMPARE(log.entries, QStringList{"projectStateChanged()"});

    log.clear();
    core.saveListOfStationAndGroupsQJson();
    QVERIFY(!core.project()->isProjectModified());
    // The order counts: by the time projectSaved arrives, the mark has been cleared and announced.
    QCOMPARE(log.entries, (QStringList{"projectStateChanged()", "projectSaved(a.json)"}));

    // A failed save keeps the mark and confirms nothing.
    log.clear();
    // Written straight into the list, past the core's methods, so the change becomes known through
    // refreshProjectState() alone. The one signal expected below comes from this edit and not from
    // the failed save.
    core.listOfStations[1].name = QStringLiteral("again");
    core.saveListOfStationAndGroupsQJson(QStringLiteral("no/such/folder/b.json"));
    core.project()->refreshProjectState();
    QVERIFY(core.project()->isProjectModified());
    QCOMPARE(log.entries, QStringList{"projectStateChanged()"});

    log.clear();
    core.resetCurrentStateForProject();
    QCOMPARE(core.project()->projectFilePath(), QString());
    QVERIFY(!core.project()->isProjectModified());
    QCOMPARE(log.entries, QStringList{"projectStateChanged()"});
}

// The mark follows the project's change signal alone: what is typed,
// undone and redone, an import, a save, a load and a new project, each made
// through the core, with no input event and no refresh asked for. Exact:
// the records back as the file holds them are no unsaved change.
void TestProjectFile::modifiedMarkFollowsEveryChange()
{
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    QVERIFY(writeFile("b.json", threeStationsTwoGroups));
    AppCore core;
    Project &project = *core.project();
    QSignalSpy changes(&project, &Project::changed);
    // One entry for each projectStateChanged: the file's name, with a star while there are unsaved
    // changes. The list shows both that the mark is right and that no signal is sent without a
    // change.
    QStringList marks;
    connect(&project, &Project::projectStateChanged, this, [&] {
        marks << QStringLiteral("%1%2").arg(QFileInfo(project.projectFilePath()).fileName(),
                                            project.isProjectModified() ? " *" : "");
    });
    auto modified = [&] { return project.isProjectModified(); };

    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    QVERIFY(!modified());
    // Copies, not references: the loads and undos below replace the station list, and the id and
    // name are needed after that.
    const QString id = core.listOfStations[1].id;
    const QString name = core.listOfStations[1].name;

    // Typed as the editor sends it: the whole text after each key.
    QString typed = name;
    for (const QChar c : QStringLiteral("xy")) {
        typed += c;
        core.updateStationName(id, typed);
        QVERIFY(modified());
    }
    // Typed back to what the file holds.
    core.updateStationName(id, name + 'x');
    // The mark compares the records with the saved ones and is not a flag set by the first edit,
    // so typing the old name again clears it without a save.
    core.updateStationName(id, name);
    QVERIFY(!modified());
    core.updateStationName(id, name + 'z');
    QVERIFY(modified());
    core.history()->undo();
    QVERIFY(!modified());
    core.history()->redo();
    QVERIFY(modified());
    core.history()->undo();
    QVERIFY(!modified());

    core.stationIo()->importStations({Kit::station("Imported", "CID 300")});
    QVERIFY(modified());
    core.saveListOfStationAndGroupsQJson();
    QVERIFY(!modified());
    // The save does not empty the undo history. It moves the point of comparison, so stepping back
    // before it counts as a change and the redo below brings the records level with the file
    // again.
    core.history()->undo(); // the import taken back after the save: unsaved again
    QVERIFY(modified());
    core.history()->redo();
    QVERIFY(!modified());

    core.addNewKeyBlock(id);
    QVERIFY(modified());
    // The load drops the added key without asking; the question to the user belongs to
    // checkChanges(). It also sends two signals: the mark clears while the path is still a.json,
    // then the path changes to b.json.
    core.loadListOfStationAndGroupsQJson(QStringLiteral("b.json"));
    QVERIFY(!modified());
    core.createGroup(QStringLiteral("Hall"), QStringLiteral("GR 9"));
    QVERIFY(modified());
    core.resetCurrentStateForProject();
    QVERIFY(!modified());

    // Sixteen entries. The second letter typed adds none, since the project was already modified,
    // and neither does the step back to one letter. The last entry is empty: the new project has
    // no file and no star.
    QCOMPARE(marks, (QStringList{"a.json", "a.json *", "a.json", "a.json *", "a.json", "a.json *", "a.json",
                                 "a.json *", "a.json", "a.json *", "a.json", "a.json *", "a.json", "b.json",
                                 "b.json *", ""}));
    QVERIFY(changes.count() >= 16);
}

void TestProjectFile::saveWritesTheCurrentFile()
{
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    // Read after the load, which has already put a.json into the list. Any difference later would
    // come from the save.
    const QByteArray history = readFile("history");
    core.listOfStations[0].name = QStringLiteral("renamed");
    SignalLog log(&core);
    core.saveListOfStationAndGroupsQJson();
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(readFile("a.json"), serializeProjectDocument(core.listOfStations, core.listOfGroups));
    QCOMPARE(readFile("history"), history);
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"closeMainWindow()"});
}

void TestProjectFile::failedSaveAsChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << "no/such/folder/a.json";
    QTest::newRow("a folder") << "folder";
}

void TestProjectFile::failedSaveAsChangesNothing()
{
    QFETCH(QString, path);
    QVERIFY(QDir().mkdir("folder"));
    AppCore core;
    core.listOfStations = {Kit::station("A", "CID 100", "192.168.108.100")};
    const QStringList recent = core.listOfRecentFiles;
    SignalLog log(&core);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the project was not written to "));
    core.saveListOfStationAndGroupsQJson(path);
    QCOMPARE(log.entries.size(), 1);
    QVERIFY2(log.entries[0].startsWith(QStringLiteral("projectSaveFailed(%1, ").arg(path)), qPrintable(log.entries[0]));
    // The entry has to be longer than the same text with nothing for the reason. The wording comes
    // partly from the system, so its presence is checked and not its content.
    QVERIFY(log.entries[0].size() > QStringLiteral("projectSaveFailed(%1, )").arg(path).size()); // a reason
    QCOMPARE(core.listOfRecentFiles, recent);
    QVERIFY(!QFile::exists("history"));
    // The project still has no file of its own, so a later Save must ask for a name and not take
    // up the path that failed.
    QVERIFY(core.newProject);
    log.clear();
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"windowChangesBeforeSave()"});
}

void TestProjectFile::failedSaveKeepsTheChangeCheck()
{
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    // The file is replaced by a folder of the same name after the load, so the path the project
    // holds is valid but can no longer be written as a file.
    QVERIFY(QFile::remove("a.json"));
    QVERIFY(QDir().mkdir("a.json"));
    core.listOfStations.removeLast();
    SignalLog log(&core);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the project was not written to a.json"));
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(log.entries.size(), 1);
    QVERIFY(log.entries[0].startsWith("projectSaveFailed(a.json, "));
    log.clear();
    core.checkChanges(true);
    // The saved copy of the lists may be updated after a successful write alone. Done earlier, the
    // program would close here without asking and the removed station's edit would be lost.
    QCOMPARE(log.entries, QStringList{"windowChangesBeforeSave()"});
}

void TestProjectFile::saveReplacesTheFileWhole()
{
    // The old file is never truncated in place: a second name for it keeps
    // the old bytes while the path gets the new ones.
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    // A hard link gives the same file a second name. Writing into it in place would change what
    // both names show; putting a new file under the path leaves the old bytes reachable here.
    QCOMPARE(::link("a.json", "old-bytes"), 0);
    AppCore core;
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    core.listOfStations.clear();
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(readFile("old-bytes"), threeStationsTwoGroups);
    QCOMPARE(readFile("a.json"), serializeProjectDocument({}, core.listOfGroups));
    // The old bytes are also the backup; no temporary file is left behind.
    QCOMPARE(readFile("a.json~"), threeStationsTwoGroups);
    // The list has to match in full, so a temporary file left under any visible name fails the
    // test.
    QCOMPARE(QDir().entryList(QDir::Files), (QStringList{"a.json", "a.json~", "history", "old-bytes"}));
}

void TestProjectFile::unwritableHistoryCostsOnlyTheList()
{
    QVERIFY(QDir().mkdir("history"));
    // The expectation has to come before the core is made, because the recent files are read while
    // AppCore is constructed.
    QTest::ignoreMessage(QtCriticalMsg, "Something went wrong: the recent files were not read from history: "
                                        "It is a folder, not a file.");
    AppCore core;
    SignalLog log(&core);
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression("^Something went wrong: the recent files were not written to history: "));
    core.saveListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    QCOMPARE(readFile("a.json"), emptyDocument);
    // The menu is fed from the list in memory, so it shows the new file even though nothing could
    // be stored for the next start.
    QCOMPARE(log.entries, QStringList{"historyOfFiles(a.json, , )"});
    QCOMPARE(core.listOfRecentFiles.value(0), QStringLiteral("a.json"));
}

// ---- Open and "configure.txt" -----------------------------------------------------

void TestProjectFile::openRefillsTheViews()
{
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    QVERIFY(writeFile("history", "old.json\n\n\n"));
    AppCore core;
    // Macros are not part of the project file. The check further down makes sure that opening a
    // project does not clear them.
    core.listOfMacros.append(Macro{1, 1, "m", "msg"});
    SignalLog log(&core);
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    // The order is what the views rely on: the station counter, the clearing, then one signal per
    // station in the file's order, and the same for groups. projectLoaded comes last, when the
    // lists and the recent files are in place.
    QCOMPARE(log.entries,
             (QStringList{"setCounterDigitalStation(120)", "sendClearAllListOfStations()",
                          "sendUpdateListOfStationsFromFile(S105, CID 105)",
                          "sendUpdateListOfStationsFromFile(S100, CID 100)",
                          "sendUpdateListOfStationsFromFile(S120, CID 120)", "setCounterGroup(3)",
                          "sendClearAllListOfGroups()", "sendUpdateListOfGroupsFromFile(North, GR 0)",
                          "sendUpdateListOfGroupsFromFile(South, GR 3)", "historyOfFiles(a.json, old.json, )",
                          "projectLoaded(a.json)"}));
    // The key's number stands in the file as 5 without quotes and arrives as text; the six other
    // fields of that key are empty.
    QCOMPARE(describe(core.listOfStations, core.listOfGroups),
             (QStringList{"station|S105|CID 105|||", "station|S100|CID 100|||", "  key||5|||||",
                          "station|S120|CID 120|||", "group|North|GR 0", "  member|S105|CID 105", "group|South|GR 3"}));
    // The saved copies have to equal the working lists right after a load, or the next
    // checkChanges() would report a change nobody made.
    QCOMPARE(describe(core.savedListOfStations, core.savedListOfGroups),
             describe(core.listOfStations, core.listOfGroups));
    QVERIFY(!core.newProject);
    QCOMPARE(core.listOfMacros.size(), 1);
    QCOMPARE(readFile("history"), QByteArray("a.json\nold.json\n\n"));
}

void TestProjectFile::openWithoutStations()
{
    QVERIFY(writeFile("a.json", R"({ "groupsAll" : [ { "name" : { "nameOfID" : "GR 2" } }, )"
                                R"({ "name" : { "nameOfID" : "GR" } } ] })"));
    AppCore core;
    core.listOfStations = {Kit::station("A", "CID 100", "192.168.108.100")};
    SignalLog log(&core);
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    // No station counter without stations; no group counter when the last id is malformed.
    QCOMPARE(log.entries, (QStringList{"sendClearAllListOfStations()", "sendClearAllListOfGroups()",
                                       "sendUpdateListOfGroupsFromFile(, GR 2)", "sendUpdateListOfGroupsFromFile(, GR)",
                                       "historyOfFiles(a.json, , )", "projectLoaded(a.json)"}));
    // The station set before the load has to be gone, although the file has no "stationsAll"
    // member to replace it with.
    QVERIFY(core.listOfStations.isEmpty());
}

void TestProjectFile::openTheCurrentFileAgain()
{
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    // The reset empties the project but keeps the recent files, so a.json is still first among
    // them. Opening it again then changes nothing in the list, and no historyOfFiles is sent, in
    // contrast to Save as, which adds the path again.
    core.resetCurrentStateForProject();
    SignalLog log(&core, {"historyOfFiles", "projectLoaded"});
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    QCOMPARE(log.entries, QStringList{"projectLoaded(a.json)"});
    QCOMPARE(core.listOfStations.size(), 3);
    QVERIFY(!core.newProject);
    QCOMPARE(core.listOfRecentFiles.mid(0, 2), (QStringList{"a.json", ""}));
}

void TestProjectFile::failedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content"); // nothing written when empty
    QTest::newRow("missing file") << "missing.json" << QByteArray();
    QTest::newRow("a folder") << "folder" << QByteArray();
    // Empty content means that the test writes nothing for the row. This file exists all the same,
    // because the test creates it for each row, while missing.json is not created at all.
    QTest::newRow("empty file") << "empty.json" << QByteArray();
    QTest::newRow("not JSON") << "text.json" << QByteArray("stations: 3\n");
    QTest::newRow("cut short") << "cut.json" << threeStationsTwoGroups.left(100);
    QTest::newRow("root array") << "array.json" << QByteArray("[ ]");
    QTest::newRow("root number") << "number.json" << QByteArray("7");
}

void TestProjectFile::failedOpenChangesNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkdir("folder"));
    QVERIFY(writeFile("empty.json", QByteArray()));
    if (!content.isEmpty())
        QVERIFY(writeFile(path, content));
    QVERIFY(writeFile("a.json", threeStationsTwoGroups));
    AppCore core;
    core.loadListOfStationAndGroupsQJson(QStringLiteral("a.json"));
    // After this the working lists hold two stations and the saved ones three. The two snapshots
    // differ, so a failed load that copied one over the other would be caught.
    core.listOfStations.removeFirst(); // an unsaved edit
    const QStringList working = describe(core.listOfStations, core.listOfGroups);
    const QStringList saved = describe(core.savedListOfStations, core.savedListOfGroups);
    const QStringList recent = core.listOfRecentFiles;
    const QByteArray history = readFile("history");

    SignalLog log(&core);
    QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
    QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
    core.loadListOfStationAndGroupsQJson(path);
    QCOMPARE(log.entries.size(), 1);
    QVERIFY2(log.entries[0].startsWith(QStringLiteral("projectLoadFailed(%1, ").arg(path)), qPrintable(log.entries[0]));
    // Longer than the same text without a reason, so the user is told why the file was not opened.
    QVERIFY(log.entries[0].size() > QStringLiteral("projectLoadFailed(%1, )").arg(path).size()); // a reason
    QCOMPARE(describe(core.listOfStations, core.listOfGroups), working);
    QCOMPARE(describe(core.savedListOfStations, core.savedListOfGroups), saved);
    QCOMPARE(core.listOfRecentFiles, recent);
    QCOMPARE(readFile("history"), history);
    if (!content.isEmpty())
        QCOMPARE(readFile(path), content);

    // Save still goes to the project's own file, never to the unreadable one.
    core.saveListOfStationAndGroupsQJson();
    // A failed load must not take over the path either. The save goes to a.json and carries the
    // edit made before the attempt.
    QCOMPARE(readFile("a.json"), serializeProjectDocument(core.listOfStations, core.listOfGroups));
}

void TestProjectFile::configureTxt()
{
    // Stations 120, 100, 105 in this order: the counter is the last one's, not the highest.
    QByteArray text = threeStationsTwoGroups;
    // The detour over "CID 1xx" makes this a swap. Replacing 105 by 120 directly and then 120 by
    // 105 would leave both stations with 105. The order goes from 105, 100, 120 to 120, 100, 105.
    text.replace("CID 105", "CID 1xx").replace("CID 120", "CID 105").replace("CID 1xx", "CID 120");
    QVERIFY(writeFile("configure.txt", text));
    AppCore core;
    SignalLog log(&core);
    core.loadListOfStationAndGroupsQJson();
    QCOMPARE(log.of("setCounterDigitalStation"), QStringList{"setCounterDigitalStation(105)"});
    QCOMPARE(log.of("setCounterGroup"), QStringList{"setCounterGroup(3)"});
    // This file is opened without being chosen by the user, so it is not put among the recent
    // files, and "history" is not written.
    QCOMPARE(log.count("historyOfFiles"), 0);
    QCOMPARE(log.entries.last(), QStringLiteral("projectLoaded(configure.txt)"));
    QCOMPARE(core.listOfStations.size(), 3);
    QVERIFY(!core.newProject);
    QVERIFY(!QFile::exists("history"));
    QCOMPARE(core.listOfRecentFiles, (QStringList{"", "", ""}));

    // The last station's id malformed: no station counter.
    text.replace("CID 105", "CID");
    QVERIFY(writeFile("configure.txt", text));
    log.clear();
    core.loadListOfStationAndGroupsQJson();
    QCOMPARE(log.count("setCounterDigitalStation"), 0);
}

void TestProjectFile::configureTxtFailure()
{
    AppCore core;
    SignalLog log(&core);
    QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
    QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
    core.loadListOfStationAndGroupsQJson();
    QCOMPARE(log.entries.size(), 1);
    QVERIFY(log.entries[0].startsWith("projectLoadFailed(configure.txt, "));
    // The folder is new and holds no configure.txt. The failed load leaves the project as it was
    // at start-up, without a file.
    QVERIFY(core.newProject);
}

void TestProjectFile::savedLoadedAndSavedAgainIsIdentical()
{
    const ProjectDocument p = richProject();
    AppCore core;
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    core.saveListOfStationAndGroupsQJson(QStringLiteral("first.json"));
    // Emptied in between, so that what is checked below can have come from the file alone.
    core.resetCurrentStateForProject();
    core.loadListOfStationAndGroupsQJson(QStringLiteral("first.json"));
    QCOMPARE(core.listOfStations[0].name, QString::fromUtf8("Пост охраны №1"));
    QVERIFY(core.listOfStations[0].keys[1].priority.isEmpty());
    core.saveListOfStationAndGroupsQJson(QStringLiteral("second.json"));
    QCOMPARE(readFile("second.json"), readFile("first.json"));
    QCOMPARE(readFile("first.json"), serializeProjectDocument(p.stations, p.groups));
}

void TestProjectFile::openOfOddFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty when the project loads
    QTest::newRow("link to a project file") << "link" << "";
    QTest::newRow("named pipe") << "fifo" << "It is a named pipe, not a regular file.";
    QTest::newRow("link to a named pipe") << "link to fifo" << "It is a named pipe, not a regular file.";
    // Reading this device never comes to an end, so it has to be recognised by its kind before
    // anything is read.
    QTest::newRow("/dev/zero") << "/dev/zero" << "It is a device, not a regular file.";
    QTest::newRow("folder") << "folder" << "It is a folder, not a file.";
    QTest::newRow("dangling link") << "dangling" << "No such file or directory";
    // The size is refused before the content is looked at. The file is sparse, so the row claims
    // over 1 GiB without taking that much space on the disk.
    QTest::newRow("claims more than 1 GiB (sparse)") << "sparse" << "The file is larger than 1 GiB.";
}

void TestProjectFile::openOfOddFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(writeFile("site.json", threeStationsTwoGroups));
    // The kinds share this one name, whatever lies under it, so the expected signals are the same
    // text apart from the reason. The device is the exception and uses its own path.
    QString path = QStringLiteral("entry");
    if (kind == "link")
        QVERIFY(QFile::link("site.json", path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo("entry", 0600), 0);
    else if (kind == "link to fifo")
        QVERIFY(::mkfifo("pipe", 0600) == 0 && QFile::link("pipe", path));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "dangling")
        QVERIFY(QFile::link("nowhere", path));
    else if (kind == "sparse")
        QVERIFY(writeFile(path, "{") && ::truncate("entry", off_t(kMaxProjectFileBytes) + 1) == 0);
    else if (kind == "/dev/zero")
        path = kind;

    AppCore core;
    core.listOfStations = {Kit::station("A", "CID 100", "192.168.108.100")}; // unsaved
    SignalLog log(&core, {"projectLoadFailed", "projectLoaded", "historyOfFiles"});
    if (!reason.isEmpty()) {
        QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
        QTest::ignoreMessage(QtDebugMsg, "An error occurred during parsing");
    }
    // Opening a named pipe for reading waits until someone opens it for writing. A load that tried
    // it would hang the whole test program, so the time is limited and a blocked open is reported
    // as a failure.
    Watchdog watchdog("opening " + kind.toStdString(), 5000,
                      Watchdog::feedPipe(kind == "fifo" ? "entry" : "pipe"));
    core.loadListOfStationAndGroupsQJson(path);
    QVERIFY2(watchdog.stop(), "the open blocked");

    if (!reason.isEmpty()) {
        QCOMPARE(log.entries, QStringList{QStringLiteral("projectLoadFailed(%1, %2)").arg(path, reason)});
        QCOMPARE(describe(core.listOfStations, {}), QStringList{"station|A|CID 100|192.168.108.100|255.255.255.0|0.0.0.0"});
        QVERIFY(core.newProject);
        return;
    }
    // The link is the project's name; a save goes into the file it names.
    QCOMPARE(log.entries, (QStringList{"historyOfFiles(entry, , )", "projectLoaded(entry)"}));
    QCOMPARE(core.listOfStations.size(), 3);
    core.listOfStations.removeLast();
    core.saveListOfStationAndGroupsQJson();
    // The save has to follow the link. Replacing the path by a new file would turn the link into a
    // copy and leave site.json with the old project.
    QVERIFY(QFileInfo("entry").isSymLink());
    QCOMPARE(readFile("site.json"), serializeProjectDocument(core.listOfStations, core.listOfGroups));
}

void TestProjectFile::historyOfOddKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("recent");  // read at start-up
    QTest::addColumn<QString>("readLog");     // the start-up's log line, as a pattern; empty for none
    QTest::addColumn<QString>("saveLog");     // the Save as's, likewise
    QTest::addColumn<QByteArray>("written");  // "history" after Save as, when it is a file of ours

    // The log lines are given as the beginning of a pattern, and the rows append the kind of thing
    // that was found. A row with an empty pattern sets up no expected message.
    const QString notRead = QStringLiteral("^Something went wrong: the recent files were not read from history: ");
    const QString longer = QStringLiteral("^Something went wrong: history is longer than 65536 bytes; "
                                          "only its first lines are read$");
    const QString notKept = QStringLiteral("^Something went wrong: the recent files were not kept: history is a "
                                           "symbolic link$");
    const QString notWritten = QStringLiteral("^Something went wrong: the recent files were not written to history: ");
    const QStringList none{"", "", ""};
    const QStringList three{"x.json", "y.json", "z.json"};
    // The plain case the others are measured against: Save as puts a.json first, the next two move
    // down and z.json drops out.
    QTest::newRow("regular file") << "regular" << three << "" << "" << QByteArray("a.json\nx.json\ny.json\n");
    QTest::newRow("symbolic link to a list") << "link" << none << notRead + "It is a symbolic link" << notKept
                                             << QByteArray();
    QTest::newRow("dangling symbolic link") << "dangling" << none << notRead + "It is a symbolic link" << notKept
                                            << QByteArray();
    QTest::newRow("named pipe") << "fifo" << none << notRead + "It is a named pipe" << notWritten + "It is a named pipe"
                                << QByteArray();
    QTest::newRow("folder") << "folder" << none << notRead + "It is a folder" << notWritten + "It is a folder"
                            << QByteArray();
    // The three lines lie at the start, within the bound, so they are kept although the file as a
    // whole is too long. Save as then replaces it with a short one.
    QTest::newRow("300 MB, three lines first (sparse)") << "huge" << three << longer << ""
                                                        << QByteArray("a.json\nx.json\ny.json\n");
    // A line the bound cuts is not a whole path: it is left out.
    QTest::newRow("first line past the bound") << "long line" << none << longer << "" << QByteArray("a.json\n\n\n");
    // The first line is whole and stays; the second is cut by the bound and goes. After the save
    // x.json is in second place, so the part that was readable is not lost.
    QTest::newRow("second line past the bound") << "long second line" << QStringList{"x.json", "", ""} << longer
                                                << "" << QByteArray("a.json\nx.json\n\n");
    // Lines that are no paths are left out, and so not written back.
    const QString notAPath = QStringLiteral("^Something went wrong: line %1 of history is not a file path "
                                            "\\(it holds control characters or bytes that are not text\\); left out$");
    // The first three lines are unusable, and the good path on the fourth does not move up into
    // their place. The list stays empty, and the save writes a.json alone.
    QTest::newRow("random bytes") << "binary" << none << notAPath.arg(1) << "" << QByteArray("a.json\n\n\n");
    // The line in the middle is left out and the third moves up to second place. The number in the
    // message is the line's place in the file, 2, not its place in the list.
    QTest::newRow("a line with a terminal's escape") << "escape line" << QStringList{"x.json", "z.json", ""}
                                                     << notAPath.arg(2) << "" << QByteArray("a.json\nx.json\nz.json\n");
    QTest::newRow("a line that is not UTF-8") << "undecodable line" << QStringList{"x.json", "", ""}
                                              << notAPath.arg(2) << "" << QByteArray("a.json\nx.json\n\n");
}

void TestProjectFile::historyOfOddKinds()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, recent);
    QFETCH(QString, readLog);
    QFETCH(QString, saveLog);
    QFETCH(QByteArray, written);
    const QByteArray list = "x.json\ny.json\nz.json\n";
    if (kind == "regular")
        QVERIFY(writeFile("history", list));
    else if (kind == "link")
        QVERIFY(writeFile("list", list) && QFile::link("list", "history"));
    else if (kind == "dangling")
        QVERIFY(QFile::link("nowhere", "history"));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo("history", 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir("history"));
    else if (kind == "huge")
        QVERIFY(writeFile("history", list) && ::truncate("history", 300 * 1000 * 1000) == 0);
    else if (kind == "long line")
        QVERIFY(writeFile("history", QByteArray(int(kMaxHistoryBytes) + 10, 'p') + "\ny.json\n"));
    else if (kind == "long second line")
        QVERIFY(writeFile("history", "x.json\n" + QByteArray(int(kMaxHistoryBytes), 'p') + "\n"));
    else if (kind == "binary")
        QVERIFY(writeFile("history", QByteArray("\x00\x01\xff\xfe\x81\n\x1b[2J\x9b\n\xc3\x28\x07x\nmore.json\n", 27)));
    else if (kind == "escape line")
        QVERIFY(writeFile("history", "x.json\n\x1b]0;owned\x07.json\nz.json\n"));
    else if (kind == "undecodable line")
        QVERIFY(writeFile("history", "x.json\nsite-\xe9t\xe9.json\n\n"));

    // Set up before the core exists, since the message comes from its constructor.
    if (!readLog.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(readLog));
    // A pointer, so the core can be made inside the watchdog's block and still be used after it.
    std::unique_ptr<AppCore> core;
    {
        // The start-up reads "history" without being asked. If that waited on a named pipe the
        // program would not come up at all, so the time is limited here and again for the save.
        Watchdog watchdog("start-up with " + kind.toStdString(), 5000, Watchdog::feedPipe("history"));
        core = std::make_unique<AppCore>();
        QVERIFY2(watchdog.stop(), "the start-up blocked");
    }
    QCOMPARE(core->listOfRecentFiles, recent);

    SignalLog log(core.get(), {"historyOfFiles"});
    if (!saveLog.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(saveLog));
    {
        Watchdog watchdog("saving with " + kind.toStdString(), 5000, Watchdog::feedPipe("history"));
        core->saveListOfStationAndGroupsQJson(QStringLiteral("a.json"));
        QVERIFY2(watchdog.stop(), "the save blocked");
    }
    // The project is saved and the menu lists it, whatever became of "history".
    QCOMPARE(readFile("a.json"), emptyDocument);
    // The two newest entries from the start-up follow the new file. They come from the list in
    // memory, so the signal is the same whether or not "history" could be written.
    QCOMPARE(log.entries, QStringList{QStringLiteral("historyOfFiles(a.json, %1, %2)").arg(recent[0], recent[1])});

    struct stat st;
    // lstat() looks at the entry itself. stat() would follow a link and report the file behind it,
    // and for the dangling link it would fail.
    QCOMPARE(::lstat("history", &st), 0);
    if (!written.isEmpty()) {
        QVERIFY(S_ISREG(st.st_mode));
        // Rows with expected content cover the files the program may replace: afterwards there is
        // a regular file with the three newest paths, and the damaged or overlong content is gone.
        QCOMPARE(readFile("history"), written);
    } else if (kind == "link" || kind == "dangling") {
        // Neither written through nor replaced.
        QVERIFY(S_ISLNK(st.st_mode));
        // Qt gives the target as an absolute path, so the short name the link was made with is
        // completed before comparing.
        QCOMPARE(QFile::symLinkTarget("history"), QDir::current().absoluteFilePath(kind == "link" ? "list" : "nowhere"));
        // The list behind the link has to keep its old bytes. In the dangling row there is no such
        // file, and the helper answers with the marker text. The next line makes sure the save did
        // not create the link's missing target.
        QCOMPARE(readFile("list"), kind == "link" ? list : QByteArray("<unreadable>"));
        QVERIFY(!QFile::exists("nowhere"));
    } else if (kind == "fifo") {
        QVERIFY(S_ISFIFO(st.st_mode));
    } else if (kind == "folder") {
        QVERIFY(S_ISDIR(st.st_mode));
    }
    // No temporary file left behind.
    const QStringList entries = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    // The listing includes system and hidden entries, since named pipes, dangling links and names
    // with a leading dot are left out otherwise. A temporary file under any name but the three
    // expected ones fails here.
    for (const QString &name : entries)
        QVERIFY2(name == "history" || name == "list" || name == "a.json", qPrintable(name));
}

// These tests need an event loop at most and no window, so they run without a display, unlike
// tests that open one.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_project_file.moc"
