// Revisions of a project: the comparison (every kind of change, its line),
// taking changes from the other side, the three-way merge (one side, both
// alike, both different, added on both, removed and changed, places and
// order), and the conflicts file read back.
#include "Builders.h"
#include "common/JsonText.h"
#include "common/ProjectDocument.h"
#include "project/ProjectDiff.h"
#include "project/ProjectMerge.h"
#include "project/RevisionText.h"

#include <QtTest>

#include <functional>

using namespace Revision;

namespace {

using Edit = std::function<void(ProjectDocument &)>;

// Stands between the old and the new value in a change line. The tables compare whole lines, so
// its spaces and the arrow character have to match changeText exactly.
const QString kArrow = QStringLiteral(" \u2192 ");

// Repeats one letter eight times in front of a fixed tail, so uid('a') gives
// aaaaaaaa-0000-4000-8000-000000000000. Letters past f, such as g or x, are not hexadecimal
// digits; the tests still expect such a uid to be written, read back and compared as plain text.
QString uid(char c)
{
    return QStringLiteral("%1-0000-4000-8000-000000000000").arg(QString(8, QLatin1Char(c)));
}

// CID 100 with three keys, CID 101 with one, CID 102 with none; the group
// "All" (GR 1) of CID 100 and CID 101, "Two" (GR 2) of CID 102.
ProjectDocument base()
{
    ProjectDocument p;
    // Positions matter here: the edits below address CID 100, 101 and 102 as stations[0], [1] and
    // [2], and the keys of CID 100 as keys[0] to keys[2]. Another order would redirect nearly all
    // of them.
    p.stations = {
        Kit::withKeys(Kit::station("Post 100", "CID 100", "192.168.0.100"),
                      {Kit::withUid(Kit::key("1", "1", "CID 101"), uid('a')),
                       Kit::withUid(Kit::key("2", "5"), uid('b')), Kit::withUid(Kit::key("3", "3"), uid('g'))}),
        Kit::withKeys(Kit::station("Post 101", "CID 101", "192.168.0.101"),
                      {Kit::withUid(Kit::key("1", "1", "CID 100"), uid('c'))}),
        Kit::station("Post 102", "CID 102", "192.168.0.102"),
    };
    // Built after the stations, because the members come from the finished list. The members hold
    // names of their own: an edit that later renames a station leaves its group member alone, and
    // the comparison then shows one line, not two.
    p.groups = {Kit::group("All", "GR 1", {p.stations[0], p.stations[1]}),
                Kit::group("Two", "GR 2", {p.stations[2]})};
    return p;
}

// Starts from a new base() on each call, so edits of different rows or sides cannot add up. An
// empty Edit means an unchanged project; calling an empty std::function would throw, hence the
// test before the call.
ProjectDocument edited(const Edit &edit)
{
    ProjectDocument p = base();
    if (edit)
        edit(p);
    return p;
}

// Projects are compared through their serialized bytes, which makes the order of stations, keys,
// groups and members count as well as their values. Only the stations and groups are passed on, so
// nothing else in a ProjectDocument takes part in the comparisons.
QByteArray bytesOf(const ProjectDocument &p)
{
    return serializeProjectDocument(p.stations, p.groups);
}

// Keeps the order of d.changes, which the tables check too. The documents must be the pair d was
// made from, in the same order, since changeText reads the details of a change from them.
QStringList linesOf(const Diff &d, const ProjectDocument &a, const ProjectDocument &b)
{
    QStringList lines;
    for (const Change &c : d.changes)
        lines << changeText(c, a, b);
    return lines;
}

QStringList conflictLines(const QVector<Conflict> &conflicts)
{
    QStringList lines;
    for (const Conflict &c : conflicts)
        lines << conflictText(c);
    return lines;
}

// The address is fixed and there are no keys, so two calls with the same identifier and name give
// equal stations, while another name alone makes them differ. The merge rows for stations added on
// both sides depend on both.
Station added(const QString &id, const QString &name = QStringLiteral("New"))
{
    return Kit::station(name, id, QStringLiteral("10.0.0.1"));
}

// Gives the first position when an identifier occurs twice, and -1 when it is absent; a caller has
// to rule out -1 before using the result as an index.
int indexOf(const ProjectDocument &p, const QString &id)
{
    for (int i = 0; i < p.stations.size(); ++i)
        if (p.stations[i].id == id)
            return i;
    return -1;
}

} // namespace

// The test tables keep their cells as QVariant, and this registers Edit for that use by addColumn
// and QFETCH. The macro specializes a Qt template, so it has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestRevisions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, but a slot whose name ends in _data instead fills
    // the table for the slot of the same name, which then runs once per row. Renaming one of such
    // a pair means renaming both.
    void changeKinds_data();
    void changeKinds();
    void takingChangesOneByOne();
    void changesOfARandomEditTakeBack();
    void jsonForm();
    void projectLinesAreStable();
    void merge_data();
    void merge();
    void mergeOfAFileWithItselfIsTheFile();
    void mergeOfNonOverlappingEditsGivesTheExpectedBytes();
    void conflictsFileReadsBack();
    void takingTheirsOfTheConflicts();
};

// --- the comparison --------------------------------------------------------------------------

void TestRevisions::changeKinds_data()
{
    // The column names and types must be those changeKinds fetches with QFETCH. Each row is an
    // edit of the base and the exact lines expected for it, in order.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("lines");

    const QString a = kArrow;
    QTest::newRow("nothing") << Edit() << QStringList();
    QTest::newRow("station name") << Edit([](ProjectDocument &p) { p.stations[0].name = "Main gate"; })
                                  << QStringList{"CID 100 name: Post 100" + a + "Main gate"};
    QTest::newRow("station ip") << Edit([](ProjectDocument &p) { p.stations[1].ip = "10.1.1.1"; })
                                << QStringList{"CID 101 ip: 192.168.0.101" + a + "10.1.1.1"};
    QTest::newRow("station mask") << Edit([](ProjectDocument &p) { p.stations[1].mask = "255.255.0.0"; })
                                  << QStringList{"CID 101 mask: 255.255.255.0" + a + "255.255.0.0"};
    // An empty value is written as a pair of quotes, so it remains visible after the arrow. Plain
    // values such as Main gate stay bare, even with a space.
    QTest::newRow("station gateway") << Edit([](ProjectDocument &p) { p.stations[2].gateway = ""; })
                                     << QStringList{"CID 102 gateway: 0.0.0.0" + a + "\"\""};
    // The uid still pairs the two keys, so a new number counts as a changed field and not as one
    // key removed and another added. The line calls the key by its old number, 2.
    QTest::newRow("key number") << Edit([](ProjectDocument &p) { p.stations[0].keys[1].number = "7"; })
                                << QStringList{"CID 100 key 2 number: 2" + a + "7"};
    // The comma makes changeText put the new name in quotes, while the old one, key 1, needs none.
    QTest::newRow("key name") << Edit([](ProjectDocument &p) { p.stations[0].keys[0].name = "Gate, north"; })
                              << QStringList{"CID 100 key 1 name: key 1" + a + "\"Gate, north\""};
    QTest::newRow("key function") << Edit([](ProjectDocument &p) { p.stations[0].keys[0].function = "6"; })
                                  << QStringList{"CID 100 key 1 function: 1" + a + "6"};
    QTest::newRow("key assignment") << Edit([](ProjectDocument &p) { p.stations[0].keys[0].assigned = "GR 1"; })
                                    << QStringList{"CID 100 key 1 assigned: CID 101" + a + "GR 1"};
    QTest::newRow("key priority") << Edit([](ProjectDocument &p) { p.stations[1].keys[0].priority = "8"; })
                                  << QStringList{"CID 101 key 1 priority: 1" + a + "8"};
    QTest::newRow("key mode") << Edit([](ProjectDocument &p) { p.stations[1].keys[0].mode = "1"; })
                              << QStringList{"CID 101 key 1 mode: 2" + a + "1"};
    // No key of the other side has this uid, so the pairing falls back to the number: both are key
    // 1, and the uid itself becomes the changed field.
    QTest::newRow("key uid alone: paired by number")
        << Edit([](ProjectDocument &p) { p.stations[1].keys[0].uid = uid('d'); })
        << QStringList{"CID 101 key 1 uid: " + uid('c') + a + uid('d')};
    // Both new uids are unknown to the base, so keys 1 and 2 are paired by number, and the
    // function change from 5 to 7 is still found. Within a key the function line comes before the
    // uid line. Key 3 keeps its uid and gives no line.
    QTest::newRow("keys paired by number after a copy")
        << Edit([](ProjectDocument &p) {
               p.stations[0].keys[0].uid = uid('e');
               p.stations[0].keys[1].uid = uid('f');
               p.stations[0].keys[1].function = "7";
           })
        << QStringList{"CID 100 key 1 uid: " + uid('a') + a + uid('e'), "CID 100 key 2 function: 5" + a + "7",
                       "CID 100 key 2 uid: " + uid('b') + a + uid('f')};
    QTest::newRow("key added") << Edit([](ProjectDocument &p) {
        p.stations[1].keys.append(Kit::withUid(Kit::key("2", "2", "GR 1"), uid('d')));
    }) << QStringList{"CID 101 key 2 added (name key 2, function 2, assigned GR 1, priority 1, mode 2)"};
    // A default StationKey has no number to be called by, so the line names its uid instead. Its
    // other fields are empty and are left out, which leaves empty parentheses.
    QTest::newRow("key without a number added") << Edit([](ProjectDocument &p) {
        StationKey k;
        k.uid = uid('d');
        p.stations[2].keys.append(k);
    }) << QStringList{"CID 102 key with uid " + uid('d') + " added ()"};
    QTest::newRow("key removed") << Edit([](ProjectDocument &p) { p.stations[0].keys.removeFirst(); })
                                 << QStringList{"CID 100 key 1 removed (name key 1, function 1, assigned CID 101, "
                                                "priority 1, mode 2)"};
    // The order becomes 2, 1, 3. That is reported as one move, of key 2, and key 1 gets no line
    // although its neighbour changed too. A place is given by the record before it, or as first
    // when there is none.
    QTest::newRow("keys reordered") << Edit([](ProjectDocument &p) { p.stations[0].keys.move(1, 0); })
                                    << QStringList{"CID 100 key 2 place: after key 1" + a + "first"};
    QTest::newRow("key added and another of a number paired")
        << Edit([](ProjectDocument &p) {
               // A copy's new uid meets the old key by its number; the new number is a key of its own.
               p.stations[1].keys[0].uid = uid('d');
               p.stations[1].keys.append(Kit::withUid(Kit::key("3", "5"), uid('e')));
           })
        << QStringList{"CID 101 key 1 uid: " + uid('c') + a + uid('d'),
                       "CID 101 key 3 added (name key 3, function 5, priority 1, mode 2)"};
    // The new station goes between CID 100 and CID 101. Those after it shift by one index but keep
    // their order, so no place lines are expected for them.
    QTest::newRow("station added") << Edit([](ProjectDocument &p) { p.stations.insert(1, added("CID 103")); })
                                   << QStringList{"CID 103 added (New, 10.0.0.1, 0 keys)"};
    QTest::newRow("station removed") << Edit([](ProjectDocument &p) { p.stations.remove(1); })
                                     << QStringList{"CID 101 removed (Post 101, 192.168.0.101, 1 keys)"};
    // The order becomes 102, 100, 101. CID 100 and CID 101 still follow each other as before, so
    // the one move expected is that of CID 102.
    QTest::newRow("stations reordered") << Edit([](ProjectDocument &p) { p.stations.move(2, 0); })
                                        << QStringList{"CID 102 place: after CID 101" + a + "first"};
    // Stations are paired by identifier, so a new identifier shows as one station added and one
    // removed. The note is a hint on top of that: here the name Post 101 and the key uid are the
    // same on both, and each line names the other identifier.
    QTest::newRow("station renumbered") << Edit([](ProjectDocument &p) { p.stations[1].id = "CID 105"; })
                                        << QStringList{"CID 105 added (Post 101, 192.168.0.101, 1 keys); likely CID "
                                                       "101 renumbered: the same name and key uids",
                                                       "CID 101 removed (Post 101, 192.168.0.101, 1 keys); likely "
                                                       "renumbered to CID 105: the same name and key uids"};
    // The name still agrees but the key uid does not, which is enough to drop the note from both
    // lines.
    QTest::newRow("renumbered with other keys: no note")
        << Edit([](ProjectDocument &p) {
               p.stations[1].id = "CID 105";
               p.stations[1].keys[0].uid = uid('d');
           })
        << QStringList{"CID 105 added (Post 101, 192.168.0.101, 1 keys)",
                       "CID 101 removed (Post 101, 192.168.0.101, 1 keys)"};
    // The first CID 100 is paired with the one in the base; the copy finds no partner left and
    // counts as added, although its identifier is already known.
    QTest::newRow("a second station of one identifier")
        << Edit([](ProjectDocument &p) { p.stations.append(Kit::named(p.stations[0], "Copy")); })
        << QStringList{"CID 100 added (Copy, 192.168.0.100, 3 keys)"};
    QTest::newRow("group name") << Edit([](ProjectDocument &p) { p.groups[0].name = "Everyone"; })
                                << QStringList{"GR 1 name: All" + a + "Everyone"};
    QTest::newRow("group added") << Edit([](ProjectDocument &p) { p.groups.append(Kit::group("Night", "GR 3")); })
                                 << QStringList{"GR 3 added (Night, 0 members)"};
    QTest::newRow("group removed") << Edit([](ProjectDocument &p) { p.groups.removeFirst(); })
                                   << QStringList{"GR 1 removed (All, 2 members)"};
    QTest::newRow("groups reordered") << Edit([](ProjectDocument &p) { p.groups.move(1, 0); })
                                      << QStringList{"GR 2 place: after GR 1" + a + "first"};
    QTest::newRow("member added") << Edit([](ProjectDocument &p) {
        p.groups[1].stations.append(Kit::member("Post 100", "CID 100"));
    }) << QStringList{"GR 2 member CID 100 added (Post 100)"};
    QTest::newRow("member removed") << Edit([](ProjectDocument &p) { p.groups[0].stations.removeLast(); })
                                    << QStringList{"GR 1 member CID 101 removed (Post 101)"};
    // A member's name is compared separately from the name of the station it refers to, so this
    // gives a group line and no station line.
    QTest::newRow("member name") << Edit([](ProjectDocument &p) { p.groups[0].stations[0].name = "Main"; })
                                 << QStringList{"GR 1 member CID 100 name: Post 100" + a + "Main"};
    QTest::newRow("members reordered") << Edit([](ProjectDocument &p) { p.groups[0].stations.move(1, 0); })
                                       << QStringList{"GR 1 member CID 101 place: after member CID 100" + a + "first"};
    // The edit touches the group first and the station CID 100 last. The lines nevertheless follow
    // the project: stations in their order, then groups.
    QTest::newRow("a station and its group, in the listed order")
        << Edit([](ProjectDocument &p) {
               p.groups[0].name = "Everyone";
               p.stations[2].keys.append(Kit::withUid(Kit::key("1", "3"), uid('d')));
               p.stations[0].ip = "10.0.0.9";
           })
        << QStringList{"CID 100 ip: 192.168.0.100" + a + "10.0.0.9",
                       "CID 102 key 1 added (name key 1, function 3, priority 1, mode 2)",
                       "GR 1 name: All" + a + "Everyone"};
}

// Checks one row in three ways: the text of the changes, taking all or none of them from B, and
// the same trip from B back to A. takeChanges gets one flag for each change, in the order of
// d.changes.
void TestRevisions::changeKinds()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, lines);
    const ProjectDocument a = base();
    const ProjectDocument b = edited(edit);
    const Diff d = compareProjects(a, b);
    QCOMPARE(linesOf(d, a, b), lines);
    // Every change taken gives B's bytes; none leaves A's.
    QCOMPARE(bytesOf(takeChanges(a, b, d, QVector<bool>(d.changes.size(), true))), bytesOf(b));
    QCOMPARE(bytesOf(takeChanges(a, b, d, QVector<bool>(d.changes.size(), false))), bytesOf(a));
    // The other way round: as many changes, the places swapped.
    const Diff back = compareProjects(b, a);
    // Seen from the other side an addition is a removal and a move is the move back, so the number
    // of changes must agree even though their lines differ.
    QCOMPARE(back.changes.size(), d.changes.size());
    QCOMPARE(bytesOf(takeChanges(b, a, back, QVector<bool>(back.changes.size(), true))), bytesOf(a));
}

void TestRevisions::takingChangesOneByOne()
{
    // Changes of several stations, keys and groups: each taken alone leaves
    // exactly the others to take.
    const ProjectDocument a = base();
    // Makes seven changes: a station name, a key function, a key added, CID 101 removed, CID 110
    // added, a member added and a group moved. The added key has number 3, which CID 100 already
    // uses; the old key 3 is paired by its uid, so the new one still counts as added.
    const ProjectDocument b = edited([](ProjectDocument &p) {
        p.stations[0].name = "Main";
        p.stations[0].keys[0].function = "6";
        p.stations[0].keys.append(Kit::withUid(Kit::key("3", "5"), uid('x')));
        p.stations.remove(1);
        p.stations.prepend(added("CID 110"));
        p.groups[0].stations.append(Kit::member("Post 102", "CID 102"));
        p.groups.move(1, 0);
    });
    const Diff d = compareProjects(a, b);
    QCOMPARE(d.changes.size(), 7);
    for (int k = 0; k < d.changes.size(); ++k) {
        QVector<bool> one(d.changes.size(), false);
        one[k] = true;
        const ProjectDocument taken = takeChanges(a, b, d, one);
        // The expected remainder is the full list without line k. Taking one change must therefore
        // neither undo nor reword another, nor bring up a new one, for example a place line caused
        // by inserting CID 110.
        QStringList rest = linesOf(d, a, b);
        rest.removeAt(k);
        QCOMPARE(linesOf(compareProjects(taken, b), taken, b), rest);
    }
    // A station added goes after the nearest station before it in B that A has.
    QVector<bool> onlyAdded(d.changes.size(), false);
    // The level has to be tested as well as the kind, because the key and the group member of this
    // edit are additions too. One flag of the seven ends up set.
    for (int k = 0; k < d.changes.size(); ++k)
        onlyAdded[k] = d.changes[k].kind == Change::Kind::Added && d.changes[k].level == Level::Station;
    // CID 110 stands at the head of B with nothing before it, so it goes to the front of A, at
    // index 0.
    QCOMPARE(indexOf(takeChanges(a, b, d, onlyAdded), "CID 110"), 0);
}

void TestRevisions::changesOfARandomEditTakeBack()
{
    // Many edits of a larger site at once, in both directions.
    ProjectDocument a = Kit::site(60, 8);
    ProjectDocument b = a;
    // The fixed seed gives the same sequence of edits on each run, so a failure can be repeated.
    QRandomGenerator random(35);
    for (int n = 0; n < 120; ++n) {
        // None of the cases removes a station, so the list cannot run empty and s is a valid index
        // throughout.
        const int s = random.bounded(b.stations.size());
        switch (random.bounded(6)) {
        case 0:
            b.stations[s].name += QLatin1Char('x');
            break;
        case 1:
            if (!b.stations[s].keys.isEmpty())
                b.stations[s].keys[random.bounded(b.stations[s].keys.size())].function = "7";
            break;
        case 2:
            // With one key the move would change nothing, and with none the target index would be
            // -1, so both are skipped.
            if (b.stations[s].keys.size() > 1)
                b.stations[s].keys.move(0, b.stations[s].keys.size() - 1);
            break;
        case 3:
            b.stations.move(s, random.bounded(b.stations.size()));
            break;
        case 4:
            // The loop counter makes the identifiers differ from one another, from CID 1000 up to
            // CID 1119. Inserting at s puts the new station before an existing one, so additions
            // get mixed with the moved stations.
            b.stations.insert(s, added(QStringLiteral("CID %1").arg(1000 + n)));
            break;
        case 5:
            if (!b.groups.isEmpty())
                b.groups[random.bounded(b.groups.size())].stations.removeFirst();
            break;
        }
    }
    // By now moves, additions and field edits overlap, and a station may have been moved several
    // times. The changes are not compared line by line; what counts is that taking them all
    // rebuilds the other side exactly, both ways.
    const Diff d = compareProjects(a, b);
    QVERIFY(!d.isEmpty());
    QCOMPARE(bytesOf(takeChanges(a, b, d, QVector<bool>(d.changes.size(), true))), bytesOf(b));
    const Diff back = compareProjects(b, a);
    QCOMPARE(bytesOf(takeChanges(b, a, back, QVector<bool>(back.changes.size(), true))), bytesOf(a));
    QVERIFY(compareProjects(b, b).isEmpty());
}

void TestRevisions::jsonForm()
{
    const ProjectDocument a = base();
    const ProjectDocument b = edited([](ProjectDocument &p) {
        // The edits run in this order because the last one shifts the indexes: after the move,
        // stations[1] would be CID 100 and the new identifier would go to the wrong station. The
        // result is 102, 100, 105.
        p.stations[0].keys[0].function = "6";
        p.stations[1].id = "CID 105";
        p.stations.move(2, 0);
    });
    const Diff d = compareProjects(a, b);
    JsonWriter w;
    // writeChangeJson adds one object per change, so the caller has to open and close the array
    // around them.
    w.beginArray();
    for (const Change &c : d.changes)
        writeChangeJson(w, c, a, b);
    w.endArray();
    const QString json = QString::fromLatin1(w.take());
    // The text is compared whole, including the order of the names inside each object. A move is
    // written as field after, with the identifier of the station before it as old and new value;
    // an empty new value means first. For a likely renumbering each of the two objects names the
    // other's identifier.
    QCOMPARE(json,
             QStringLiteral(
                 // A station only A has comes before the next one it stood before.
                 "[ { \"change\" : \"removed\", \"name\" : \"Post 101\", \"renumbered\" : \"CID 105\", \"station\" : "
                 "\"CID 101\" }, "
                 "{ \"change\" : \"moved\", \"field\" : \"after\", \"new\" : \"\", \"old\" : \"CID 101\", "
                 "\"station\" : \"CID 102\" }, "
                 "{ \"change\" : \"changed\", \"field\" : \"function\", \"key\" : \"1\", \"new\" : \"6\", \"old\" : "
                 "\"1\", \"station\" : \"CID 100\", \"uid\" : \"%1\" }, "
                 "{ \"change\" : \"added\", \"name\" : \"Post 101\", \"renumbered\" : \"CID 101\", \"station\" : "
                 "\"CID 105\" } ]")
                 .arg(uid('a')));
}

void TestRevisions::projectLinesAreStable()
{
    ProjectDocument p = base();
    // Letters outside ASCII must come out as plain UTF-8, while the quotes in the name force
    // quoting and a backslash before each. The member of GR 2 keeps its own name, Post 102.
    p.stations[2].name = QStringLiteral("Цех \"2\"");
    const QByteArray lines = projectLines(p);
    // Unlike the line for an added key, a key here shows an empty assignment as a pair of quotes,
    // so each key line has the same fields. The uid of key 3 is %4 in the text because uid('g') is
    // the fourth argument.
    QCOMPARE(QString::fromUtf8(lines),
             QStringLiteral("group GR 1 name: All\n"
                            "group GR 1 member CID 100: Post 100\n"
                            "group GR 1 member CID 101: Post 101\n"
                            "group GR 2 name: Two\n"
                            "group GR 2 member CID 102: Post 102\n"
                            "station CID 100 name: Post 100\n"
                            "station CID 100 ip: 192.168.0.100\n"
                            "station CID 100 mask: 255.255.255.0\n"
                            "station CID 100 gateway: 0.0.0.0\n"
                            "station CID 100 key 1: name key 1, function 1, assigned CID 101, priority 1, mode 2, "
                            "uid %1\n"
                            "station CID 100 key 2: name key 2, function 5, assigned \"\", priority 1, mode 2, uid %2\n"
                            "station CID 100 key 3: name key 3, function 3, assigned \"\", priority 1, mode 2, uid %4\n"
                            "station CID 101 name: Post 101\n"
                            "station CID 101 ip: 192.168.0.101\n"
                            "station CID 101 mask: 255.255.255.0\n"
                            "station CID 101 gateway: 0.0.0.0\n"
                            "station CID 101 key 1: name key 1, function 1, assigned CID 100, priority 1, mode 2, "
                            "uid %3\n"
                            "station CID 102 name: \"Цех \\\"2\\\"\"\n"
                            "station CID 102 ip: 192.168.0.102\n"
                            "station CID 102 mask: 255.255.255.0\n"
                            "station CID 102 gateway: 0.0.0.0\n")
                 .arg(uid('a'), uid('b'), uid('c'), uid('g')));
    // A change of one key changes its line alone.
    ProjectDocument q = p;
    q.stations[0].keys[1].function = "6";
    const QList<QByteArray> before = lines.split('\n');
    const QList<QByteArray> after = projectLines(q).split('\n');
    // Has to come before the loop, which uses the indexes of the first list for both. Equal
    // lengths also show that the edit added or dropped no line.
    QCOMPARE(after.size(), before.size());
    int differing = 0;
    // Each comparison counts as 0 or 1. Changing the function of key 2 from 5 to 6 must give a
    // total of 1, so that a line-based comparison shows that key alone.
    for (int i = 0; i < before.size(); ++i)
        differing += before[i] != after[i];
    QCOMPARE(differing, 1);
}

// --- the merge -------------------------------------------------------------------------------

void TestRevisions::merge_data()
{
    // Three edits, each applied to a base of its own: the two sides and the result expected from
    // merging them. Where the sides conflict, the expected project has our value and the last
    // column has the line that reports it.
    QTest::addColumn<Edit>("ours");
    QTest::addColumn<Edit>("theirs");
    QTest::addColumn<Edit>("expected"); // applied to the base
    QTest::addColumn<QStringList>("conflicts");

    const Edit oursFunction = [](ProjectDocument &p) { p.stations[0].keys[0].function = "6"; };
    const Edit theirsIp = [](ProjectDocument &p) { p.stations[1].ip = "10.1.1.1"; };
    QTest::newRow("ours alone") << oursFunction << Edit() << oursFunction << QStringList();
    QTest::newRow("theirs alone") << Edit() << theirsIp << theirsIp << QStringList();
    QTest::newRow("one field each, one station")
        << Edit([](ProjectDocument &p) { p.stations[0].name = "Main"; })
        << Edit([](ProjectDocument &p) { p.stations[0].ip = "10.0.0.9"; })
        << Edit([](ProjectDocument &p) {
               p.stations[0].name = "Main";
               p.stations[0].ip = "10.0.0.9";
           })
        << QStringList();
    QTest::newRow("one key each") << oursFunction
                                  << Edit([](ProjectDocument &p) { p.stations[0].keys[1].priority = "3"; })
                                  << Edit([](ProjectDocument &p) {
                                         p.stations[0].keys[0].function = "6";
                                         p.stations[0].keys[1].priority = "3";
                                     })
                                  << QStringList();
    QTest::newRow("the same change on both sides") << oursFunction << oursFunction << oursFunction << QStringList();
    QTest::newRow("one field changed differently")
        << oursFunction << Edit([](ProjectDocument &p) { p.stations[0].keys[0].function = "2"; }) << oursFunction
        << QStringList{"CID 100 key 1 function: base 1, ours 6, theirs 2"};
    // The conflict is limited to the name. The member that theirs added to the same group is
    // merged all the same, so a conflicting record must not be taken from ours as a whole.
    QTest::newRow("a group renamed differently, a member added")
        << Edit([](ProjectDocument &p) { p.groups[0].name = "Everyone"; })
        << Edit([](ProjectDocument &p) {
               p.groups[0].name = "Day";
               p.groups[0].stations.append(Kit::member("Post 102", "CID 102"));
           })
        << Edit([](ProjectDocument &p) {
               p.groups[0].name = "Everyone";
               p.groups[0].stations.append(Kit::member("Post 102", "CID 102"));
           })
        << QStringList{"GR 1 name: base All, ours Everyone, theirs Day"};
    // The two additions are equal, so the result has CID 103 once and there is nothing to report.
    QTest::newRow("added on both sides alike")
        << Edit([](ProjectDocument &p) { p.stations.append(added("CID 103")); })
        << Edit([](ProjectDocument &p) { p.stations.append(added("CID 103")); })
        << Edit([](ProjectDocument &p) { p.stations.append(added("CID 103")); }) << QStringList();
    QTest::newRow("added on both sides differently")
        << Edit([](ProjectDocument &p) { p.stations.append(added("CID 103", "Ours")); })
        << Edit([](ProjectDocument &p) { p.stations.append(added("CID 103", "Theirs")); })
        << Edit([](ProjectDocument &p) { p.stations.append(added("CID 103", "Ours")); })
        << QStringList{"CID 103 added on both sides, differently (ours kept)"};
    // The uids differ, but both keys have number 1 and so count as the same key. Keeping both
    // would give CID 102 two keys of one number; ours stays and the conflict is listed.
    QTest::newRow("a key added on both sides differently")
        << Edit([](ProjectDocument &p) { p.stations[2].keys.append(Kit::withUid(Kit::key("1", "5"), uid('x'))); })
        << Edit([](ProjectDocument &p) { p.stations[2].keys.append(Kit::withUid(Kit::key("1", "3"), uid('y'))); })
        << Edit([](ProjectDocument &p) { p.stations[2].keys.append(Kit::withUid(Kit::key("1", "5"), uid('x'))); })
        << QStringList{"CID 102 key 1 added on both sides, differently (ours kept)"};
    QTest::newRow("removed by ours, changed by theirs")
        << Edit([](ProjectDocument &p) { p.stations.remove(1); }) << theirsIp
        << Edit([](ProjectDocument &p) { p.stations.remove(1); })
        << QStringList{"CID 101 removed in ours, changed in theirs (ours kept: removed)"};
    QTest::newRow("changed by ours, removed by theirs")
        << Edit([](ProjectDocument &p) { p.stations[1].ip = "10.2.2.2"; })
        << Edit([](ProjectDocument &p) { p.stations.remove(1); })
        << Edit([](ProjectDocument &p) { p.stations[1].ip = "10.2.2.2"; })
        << QStringList{"CID 101 changed in ours, removed in theirs (ours kept)"};
    QTest::newRow("a key removed by theirs, changed by ours")
        << oursFunction << Edit([](ProjectDocument &p) { p.stations[0].keys.removeFirst(); }) << oursFunction
        << QStringList{"CID 100 key 1 changed in ours, removed in theirs (ours kept)"};
    QTest::newRow("removed on one side, unchanged on the other")
        << Edit() << Edit([](ProjectDocument &p) { p.stations.remove(2); })
        << Edit([](ProjectDocument &p) { p.stations.remove(2); }) << QStringList();
    QTest::newRow("removed on both sides")
        << Edit([](ProjectDocument &p) { p.groups.removeFirst(); })
        << Edit([](ProjectDocument &p) { p.groups.removeFirst(); })
        << Edit([](ProjectDocument &p) { p.groups.removeFirst(); }) << QStringList();
    // Ours has 100, 110, 101, 102 and theirs 100, 101, 120, 102. Each new station stays behind the
    // one it followed on its own side, giving 100, 110, 101, 120, 102; this is why CID 120 is
    // expected at index 3 and not 2.
    QTest::newRow("added stations keep their predecessors")
        << Edit([](ProjectDocument &p) { p.stations.insert(1, added("CID 110")); })
        << Edit([](ProjectDocument &p) { p.stations.insert(2, added("CID 120")); })
        << Edit([](ProjectDocument &p) {
               p.stations.insert(1, added("CID 110"));
               p.stations.insert(3, added("CID 120"));
           })
        << QStringList();
    // Both additions follow CID 100, so the predecessor cannot decide between them and ours goes
    // first: 100, 110, 120, 101, 102. Swapping the sides swaps the two, which merge() allows for
    // by the name of this row.
    QTest::newRow("added after one station on both sides: ours first")
        << Edit([](ProjectDocument &p) { p.stations.insert(1, added("CID 110")); })
        << Edit([](ProjectDocument &p) { p.stations.insert(1, added("CID 120")); })
        << Edit([](ProjectDocument &p) {
               p.stations.insert(1, added("CID 110"));
               p.stations.insert(2, added("CID 120"));
           })
        << QStringList();
    // CID 99 has no predecessor and goes to the front. The expected edit changes the key first,
    // since prepending moves CID 100 to index 1.
    QTest::newRow("added first by theirs")
        << oursFunction << Edit([](ProjectDocument &p) { p.stations.prepend(added("CID 99")); })
        << Edit([](ProjectDocument &p) {
               p.stations[0].keys[0].function = "6";
               p.stations.prepend(added("CID 99"));
           })
        << QStringList();
    // Theirs gives the order 102, 100, 101, and ours adds CID 110 behind CID 100. The result is
    // 102, 100, 110, 101: the addition follows its predecessor to the new place, and CID 102 moves
    // with the name ours gave it.
    QTest::newRow("reordered by theirs, edited by ours")
        << Edit([](ProjectDocument &p) {
               p.stations[2].name = "Workshop";
               p.stations.insert(1, added("CID 110"));
           })
        << Edit([](ProjectDocument &p) { p.stations.move(2, 0); })
        << Edit([](ProjectDocument &p) {
               p.stations[2].name = "Workshop";
               p.stations.move(2, 0);
               p.stations.insert(2, added("CID 110"));
           })
        << QStringList();
    QTest::newRow("reordered alike on both sides")
        << Edit([](ProjectDocument &p) { p.stations.move(2, 0); })
        << Edit([](ProjectDocument &p) { p.stations.move(2, 0); })
        << Edit([](ProjectDocument &p) { p.stations.move(2, 0); }) << QStringList();
    // Ours is 102, 100, 101 and theirs is 101, 102, 100. The order is treated as one value for the
    // whole list, so it gives a single conflict and not one per station.
    QTest::newRow("reordered differently on both sides")
        << Edit([](ProjectDocument &p) { p.stations.move(2, 0); })
        << Edit([](ProjectDocument &p) { p.stations.move(0, 2); })
        << Edit([](ProjectDocument &p) { p.stations.move(2, 0); })
        << QStringList{"the order of the stations changed differently on both sides (ours kept)"};
    // After the move in theirs, keys[0] is key 2, so that is the key renamed. Ours has the order
    // 3, 1, 2, where key 2 is keys[2]. The conflict over the order leaves the new name to be
    // merged as usual.
    QTest::newRow("keys reordered differently on both sides")
        << Edit([](ProjectDocument &p) { p.stations[0].keys.move(2, 0); })
        << Edit([](ProjectDocument &p) {
               p.stations[0].keys.move(0, 2);
               p.stations[0].keys[0].name = "Theirs";
           })
        << Edit([](ProjectDocument &p) {
               p.stations[0].keys.move(2, 0);
               p.stations[0].keys[2].name = "Theirs";
           })
        << QStringList{"CID 100: the order of the keys changed differently on both sides (ours kept)"};
    // Theirs still has the old uids, so the keys meet by number. Key 2 ends up with the uid from
    // ours and the function 7 from theirs.
    QTest::newRow("a copy's new uids meet theirs' edit by number")
        << Edit([](ProjectDocument &p) {
               p.stations[0].keys[0].uid = uid('x');
               p.stations[0].keys[1].uid = uid('y');
           })
        << Edit([](ProjectDocument &p) { p.stations[0].keys[1].function = "7"; })
        << Edit([](ProjectDocument &p) {
               p.stations[0].keys[0].uid = uid('x');
               p.stations[0].keys[1].uid = uid('y');
               p.stations[0].keys[1].function = "7";
           })
        << QStringList();
    // The merge does not follow the renumbering: CID 101 counts as removed in ours, and the new
    // function 6 does not reach the key of CID 105. The conflict line is what tells the user about
    // it.
    QTest::newRow("renumbered by ours, a key changed by theirs")
        << Edit([](ProjectDocument &p) { p.stations[1].id = "CID 105"; })
        << Edit([](ProjectDocument &p) { p.stations[1].keys[0].function = "6"; })
        << Edit([](ProjectDocument &p) { p.stations[1].id = "CID 105"; })
        << QStringList{"CID 101 removed in ours, changed in theirs (ours kept: removed)"};
}

void TestRevisions::merge()
{
    QFETCH(Edit, ours);
    QFETCH(Edit, theirs);
    QFETCH(Edit, expected);
    QFETCH(QStringList, conflicts);
    const ProjectDocument b = base();
    const ProjectDocument o = edited(ours);
    const ProjectDocument t = edited(theirs);
    const MergeResult r = mergeProjects(b, o, t);
    QCOMPARE(bytesOf(r.merged), bytesOf(edited(expected)));
    QCOMPARE(conflictLines(r.conflicts), conflicts);
    // Without the shortcuts, record by record: the same.
    const MergeResult slow = mergeProjectsRecordByRecord(b, o, t);
    QCOMPARE(bytesOf(slow.merged), bytesOf(r.merged));
    QCOMPARE(conflictLines(slow.conflicts), conflicts);
    // Written out, the result reads back as the same project.
    const ParsedProject back = parseProjectDocument(bytesOf(r.merged));
    QVERIFY(back.ok);
    QCOMPARE(bytesOf(back.document), bytesOf(r.merged));
    // Without conflicts the sides merge alike either way round (but for
    // the places of additions after one record, which go ours first).
    if (conflicts.isEmpty() && QTest::currentDataTag() != QByteArray("added after one station on both sides: ours first"))
        QCOMPARE(bytesOf(mergeProjects(b, t, o).merged), bytesOf(r.merged));
}

void TestRevisions::mergeOfAFileWithItselfIsTheFile()
{
    const ProjectDocument site = Kit::site(50);
    // Merges a project that has been through the parser, as one loaded from a file would be, and
    // compares with the bytes written before it. Reading, merging and writing together must leave
    // no trace.
    const ParsedProject read = parseProjectDocument(bytesOf(site));
    QVERIFY(read.ok);
    for (const auto &merge : {mergeProjects, mergeProjectsRecordByRecord}) {
        const MergeResult r = merge(read.document, read.document, read.document);
        QVERIFY(r.conflicts.isEmpty());
        QCOMPARE(bytesOf(r.merged), bytesOf(site));
    }
}

void TestRevisions::mergeOfNonOverlappingEditsGivesTheExpectedBytes()
{
    // Two people, ten stations apart: every edit of each, byte for byte as
    // made by hand.
    const ProjectDocument b = Kit::site(30, 4);
    ProjectDocument o = b, t = b, expected = b;
    // The same statements edit one side and the expected project, so the two cannot drift apart.
    // These edits come before the insertions below, while the indexes are still the same in all
    // the copies.
    for (ProjectDocument *p : {&o, &expected}) {
        p->stations[3].name = QStringLiteral("Ours 103");
        p->stations[4].keys[2].function = QStringLiteral("7");
        p->stations[5].keys.removeLast();
        p->groups[0].name = QStringLiteral("Ours' group");
    }
    for (ProjectDocument *p : {&t, &expected}) {
        p->stations[20].ip = QStringLiteral("10.9.9.9");
        p->stations[21].keys.append(Kit::withUid(Kit::key("9", "5"), uid('t')));
        p->groups[2].stations.removeFirst();
    }
    o.stations.insert(10, added("CID 500", "Ours' new"));
    t.stations.insert(25, added("CID 600", "Theirs' new"));
    // The higher position is filled first, so the insertion at 10 cannot shift it. Done the other
    // way round, index 25 would already be one station further back than in theirs.
    expected.stations.insert(25, added("CID 600", "Theirs' new"));
    expected.stations.insert(10, added("CID 500", "Ours' new"));
    // Index 12 is counted after the insertion at 10, so it means the station that was at 11 in the
    // base. The expected project has the same insertion by then, so the same index removes the
    // same station there.
    o.stations.remove(12);
    expected.stations.remove(12);
    const QByteArray merged = bytesOf(mergeProjects(b, o, t).merged);
    QCOMPARE(merged, bytesOf(expected));
    QCOMPARE(bytesOf(mergeProjects(b, t, o).merged), merged);
}

// --- the conflicts file ----------------------------------------------------------------------

namespace {

// A merge with a conflict of every kind.
MergeResult conflictingMerge(ProjectDocument *theirsOut = nullptr)
{
    const ProjectDocument b = base();
    ProjectDocument o = b, t = b;
    o.stations[0].keys[0].function = "6";
    t.stations[0].keys[0].function = "2";
    // The tab and the quotes are chosen for the conflicts file, where a tab separates the two
    // parts of a line: they have to be escaped to be read back.
    o.stations[0].name = "Ours\tname";
    t.stations[0].name = "Theirs \"name\"";
    o.stations.append(added("CID 103", "Ours"));
    t.stations.append(added("CID 103", "Theirs"));
    // From here on the indexes of the two sides differ: ours is now 100, 102, 103, while theirs
    // still has CID 101 at 1 and CID 102 at 2.
    o.stations.remove(1);
    t.stations[1].ip = "10.1.1.1";
    o.stations[1].gateway = "10.0.0.1"; // CID 102
    t.stations.remove(2);
    // Follows the function edits above, which need key 1 at keys[0]. Ours becomes 3, 1, 2 and
    // theirs 2, 3, 1, so neither order is that of the base and they disagree.
    o.stations[0].keys.move(2, 0);
    t.stations[0].keys.move(0, 2);
    // The one change here that conflicts with nothing. It must be merged silently and still be
    // there after the conflicts are resolved in favour of theirs.
    t.groups[0].stations.append(Kit::member("Post 102", "CID 102"));
    t.groups[1].stations[0].name = "Workshop";
    o.groups[1].stations[0].name = "Store";
    // Optional output: a caller that needs just the merge result passes nothing.
    if (theirsOut)
        *theirsOut = t;
    return mergeProjects(b, o, t);
}

} // namespace

void TestRevisions::conflictsFileReadsBack()
{
    const MergeResult r = conflictingMerge();
    // Conflicts follow the merged project: its stations 100, 102 and 103, then CID 101, which ours
    // no longer has, then the groups. The parentheses around the list keep its commas from
    // splitting the macro's arguments.
    QCOMPARE(conflictLines(r.conflicts),
             (QStringList{"CID 100 name: base Post 100, ours \"Ours\\tname\", theirs \"Theirs \\\"name\\\"\"",
                          "CID 100: the order of the keys changed differently on both sides (ours kept)",
                          "CID 100 key 1 function: base 1, ours 6, theirs 2",
                          "CID 102 changed in ours, removed in theirs (ours kept)",
                          "CID 103 added on both sides, differently (ours kept)",
                          "CID 101 removed in ours, changed in theirs (ours kept: removed)",
                          "GR 2 member CID 102 name: base Post 102, ours Store, theirs Workshop"}));
    const QByteArray file = conflictsFile(r.conflicts);
    QVERIFY(isConflictsFile(file));
    QVERIFY(!isConflictsFile(bytesOf(base())));
    const ParsedConflicts read = parseConflictsFile(file);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(conflictLines(read.conflicts), conflictLines(r.conflicts));
    // Writing what was read must give the same bytes, which shows more than equal text lines do:
    // the machine part has to survive the trip as well.
    QCOMPARE(conflictsFile(read.conflicts), file);
    // Each line is the text form, a tab and the machine part.
    const QList<QByteArray> lines = file.split('\n');
    // Seven conflicts make ten pieces: two come before the first conflict, which is therefore
    // lines[2], and one is left after the last.
    QCOMPARE(lines.size(), r.conflicts.size() + 3);
    QVERIFY(lines[2].startsWith("CID 100 name: base Post 100, ours \"Ours\\tname\""));
    // The name from ours contains a tab. A count of one shows that it is escaped in both parts, so
    // the separator stays unambiguous.
    QCOMPARE(lines[2].count('\t'), 1);

    // Refused in turn: a line without the separating tab, a kind that is not known, and a known
    // kind whose embedded project is not a project. The heading with no conflicts after it is
    // valid.
    QVERIFY(!parseConflictsFile("# configurator merge conflicts\nno tab here\n").ok);
    QVERIFY(!parseConflictsFile("# configurator merge conflicts\nx\t{ \"kind\" : \"what\" }\n").ok);
    QVERIFY(!parseConflictsFile("# configurator merge conflicts\nx\t{ \"kind\" : \"both added\", \"level\" : "
                                "\"station\", \"theirsHas\" : true, \"project\" : \"[1]\" }\n")
                 .ok);
    QVERIFY(parseConflictsFile("# configurator merge conflicts\n").ok);
}

void TestRevisions::takingTheirsOfTheConflicts()
{
    ProjectDocument theirs;
    const MergeResult r = conflictingMerge(&theirs);
    // Replaces our value by theirs for each listed conflict, in the merged project and not in a
    // copy of theirs. Comparing the result with the merge then shows exactly what the choice
    // changed.
    const ProjectDocument resolved = withTheirs(r.merged, r.conflicts);
    const Diff d = compareProjects(r.merged, resolved);
    // Seven conflicts give seven changes. CID 101 returns with the address from theirs, CID 102
    // goes, and CID 103 differs by its name. The member added to GR 1 has no line, because it is
    // in both projects.
    QCOMPARE(linesOf(d, r.merged, resolved),
             (QStringList{"CID 100 name: \"Ours\\tname\"" + kArrow + "\"Theirs \\\"name\\\"\"",
                          "CID 100 key 2 place: after key 1" + kArrow + "first", "CID 100 key 1 function: 6" + kArrow + "2",
                          "CID 101 added (Post 101, 10.1.1.1, 1 keys)", "CID 102 removed (Post 102, 192.168.0.102, 0 keys)",
                          "CID 103 name: Ours" + kArrow + "Theirs", "GR 2 member CID 102 name: Store" + kArrow + "Workshop"}));
    // Theirs everywhere it conflicted, and the merge's other changes kept.
    const int added = indexOf(resolved, "CID 101");
    // Rules out both -1 for not found and 0, since the station before this one is read below. CID
    // 101 has to return behind CID 100, where theirs has it, and not at the end of the list.
    QVERIFY(added > 0);
    QCOMPARE(resolved.stations[added].ip, QStringLiteral("10.1.1.1"));
    QCOMPARE(resolved.stations[added - 1].id, theirs.stations[0].id);
}

// Provides main() with a QCoreApplication, so the tests run without a display. The moc file has to
// be included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRevisions)
#include "tst_revisions.moc"
