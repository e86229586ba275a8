// The groups operations: creating and removing groups, members, the editor's
// three lists with the validity marks, and the rename rule.
#include "Builders.h"
#include "core/AppCore.h"
#include "SignalLog.h"
#include "TemporaryWorkingDir.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Stations A (CID 100), B (CID 101), C (CID 102); one group "G" (GR 0) holding A and B.
void threeStationsOneGroup(AppCore &core)
{
    // Both lists are assigned directly, so nothing here relies on the station editing calls. Each
    // station carries one key, which lets a test see whether a copied record brings its keys
    // along.
    core.listOfStations = {Kit::withKeys(Kit::station("A", "CID 100"), {Kit::key("1")}),
                           Kit::withKeys(Kit::station("B", "CID 101"), {Kit::key("1")}),
                           Kit::withKeys(Kit::station("C", "CID 102"), {Kit::key("1")})};
    core.createGroup(QStringLiteral("G"), QStringLiteral("GR 0"));
    // Index 0 is right because a fresh core holds no groups before the createGroup call above. The
    // members are written straight into the group and not through addNewStationToGroup, so the add
    // rule is not involved. Tests attach their SignalLog after this function and so record just
    // their own action.
    core.listOfGroups[0].stations = {Kit::member("A", "CID 100"), Kit::member("B", "CID 101")};
}

// Gives one "name/id" string per station, such as "A/CID 100", in list order. Comparing against it
// therefore checks the order of members as well as their identity.
QStringList names(const QVector<Station> &list)
{
    QStringList out;
    for (const Station &s : list)
        out.append(s.name + QLatin1Char('/') + s.id);
    return out;
}

using Edit = std::function<void(AppCore &)>;

} // namespace

// QTest::addColumn and QFETCH carry values through QVariant, which needs the metatype of this
// function type. The macro has to stand at global scope, hence its place after the unnamed
// namespace, whose alias is still visible here.
Q_DECLARE_METATYPE(Edit)

class TestGroups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createAndDeleteGoByTheFirstName();
    void addingCopiesTheWholeStationAndRefreshes();
    void addingIsIgnored_data();
    void addingIsIgnored();
    void removingAMemberRefreshes();
    void removingIsIgnored_data();
    void removingIsIgnored();
    void editorLists_data();
    void editorLists();
    void renamedStationIsOfferedButNotAddedAgain();
    void refreshByNameAndOutOfRangeIndex();
    void renameRule_data();
    void renameRule();
    void stationsThenGroupsForThePicker();
    void showingTheGroupsEditor();

private:
    std::unique_ptr<TemporaryWorkingDir> m_cwd;
};

// Runs before every test function and again before every data row, so rows do not share a
// directory.
void TestGroups::init()
{
    // The core reads "history" from the working directory.
    m_cwd = std::make_unique<TemporaryWorkingDir>();
    // A failed check in init makes Qt Test skip the test function, so no core is built in the
    // wrong directory.
    QVERIFY(m_cwd->isValid());
}

void TestGroups::cleanup()
{
    // The cores are local variables of the test functions, so they are gone by the time their
    // directory is released here.
    m_cwd.reset();
}

void TestGroups::createAndDeleteGoByTheFirstName()
{
    AppCore core;
    core.listOfStations = {Kit::withKeys(Kit::station("A", "CID 100"), {Kit::key("1")})};
    // Attached after the stations are set, and cleared again further down before the part whose
    // silence is checked.
    SignalLog log(&core);
    core.createGroup(QStringLiteral("Group call 0"), QStringLiteral("GR 0"));
    core.createGroup(QStringLiteral("Group call 0"), QStringLiteral("GR 1")); // not checked here
    QCOMPARE(core.listOfGroups.size(), 2);
    // A second group with a name already in use is appended like the first; the two differ in id
    // alone.
    QCOMPARE(core.listOfGroups[1].id, QStringLiteral("GR 1"));
    QVERIFY(core.listOfGroups[1].stations.isEmpty());

    // Both groups match this name. The station lands in GR 0, the first match, and GR 1 stays
    // empty.
    core.addNewStationToGroup(QStringLiteral("Group call 0"), QStringLiteral("CID 100"));
    QCOMPARE(core.listOfGroups[0].stations.size(), 1);
    QCOMPARE(core.listOfGroups[1].stations.size(), 0);

    // Adding the member above has sent the editor's refresh signals, so the log is emptied before
    // looking at deletion.
    log.clear();
    // Again the first match goes: GR 0 is removed with its member, and GR 1 moves to index 0.
    core.deleteGroup(QStringLiteral("Group call 0"));
    QCOMPARE(core.listOfGroups.size(), 1);
    QCOMPARE(core.listOfGroups[0].id, QStringLiteral("GR 1"));
    core.deleteGroup(QStringLiteral("no such group"));
    QCOMPARE(core.listOfGroups.size(), 1);
    // Neither the successful deletion nor the unmatched one sends a signal. A caller that shows
    // the groups must update its own lists after deleteGroup.
    QVERIFY(log.entries.isEmpty());
}

void TestGroups::addingCopiesTheWholeStationAndRefreshes()
{
    AppCore core;
    threeStationsOneGroup(core);
    SignalLog log(&core);
    // Station C is the one not yet in the group. It is found by its id and appended behind A and
    // B.
    core.addNewStationToGroup(QStringLiteral("G"), QStringLiteral("CID 102"));

    QCOMPARE(core.listOfGroups[0].stations.size(), 3);
    // The reference stays good because nothing below adds to or removes from the group's member
    // list.
    const Station &added = core.listOfGroups[0].stations[2];
    QCOMPARE(added.name, QStringLiteral("C"));
    QCOMPARE(added.ip, QStringLiteral("192.168.108.1")); // a copy of the whole record
    QCOMPARE(added.keys.size(), 1);
    // The refresh has a fixed order: clear and refill the members, clear and refill the stations
    // that can be added, then one mark per member index. With A, B and C all members there is
    // nothing left to add, so no sendListOfStations entry stands between the second clear and the
    // marks.
    QCOMPARE(log.entries, (QStringList{"sendClearListOfStations()", "sendUpdateListOfStations(A, CID 100)",
                                       "sendUpdateListOfStations(B, CID 101)", "sendUpdateListOfStations(C, CID 102)",
                                       "sendClearListOfParts()", "sendNumberOfCorrectIndex(0)",
                                       "sendNumberOfCorrectIndex(1)", "sendNumberOfCorrectIndex(2)"}));

    // Later edits of the station do not reach the copy.
    core.listOfStations[2].ip = QStringLiteral("10.0.0.1");
    // The group holds its own Station value, so the new address is seen in the project list alone.
    // This is also why a member can differ from its station later on.
    QCOMPARE(core.listOfGroups[0].stations[2].ip, QStringLiteral("192.168.108.1"));
}

// Each row spoils one thing about a call that would otherwise be valid. "G" with "CID 102" would
// add station C, so the last row shows that the station's name does not work in place of its id.
void TestGroups::addingIsIgnored_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("stationId");
    QTest::newRow("already a member") << "G" << "CID 100";
    QTest::newRow("unknown group") << "H" << "CID 102";
    QTest::newRow("unknown station") << "G" << "CID 999";
    QTest::newRow("station name instead of id") << "G" << "C";
}

void TestGroups::addingIsIgnored()
{
    QFETCH(QString, group);
    QFETCH(QString, stationId);
    AppCore core;
    threeStationsOneGroup(core);
    // The log starts after the fixture, so an empty log means that the refused call sent nothing,
    // not even a refresh of unchanged lists.
    SignalLog log(&core);
    core.addNewStationToGroup(group, stationId);
    QCOMPARE(names(core.listOfGroups[0].stations), (QStringList{"A/CID 100", "B/CID 101"}));
    QVERIFY(log.entries.isEmpty());
}

void TestGroups::removingAMemberRefreshes()
{
    AppCore core;
    threeStationsOneGroup(core);
    SignalLog log(&core);
    // With A gone, B moves to index 0 and gets the single mark. A is offered again ahead of C,
    // because the offered stations follow the project's order and not the order of removal.
    core.deleteStationFromGroup(QStringLiteral("G"), QStringLiteral("CID 100"));
    QCOMPARE(names(core.listOfGroups[0].stations), QStringList{"B/CID 101"});
    QCOMPARE(log.entries, (QStringList{"sendClearListOfStations()", "sendUpdateListOfStations(B, CID 101)",
                                       "sendClearListOfParts()", "sendListOfStations(A, CID 100)",
                                       "sendListOfStations(C, CID 102)", "sendNumberOfCorrectIndex(0)"}));
}

// The row with the unknown group uses the id of a real member, so the group lookup alone can stop
// it. The last row shows that members are matched by id and not by name.
void TestGroups::removingIsIgnored_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("stationId");
    QTest::newRow("not a member") << "G" << "CID 102";
    QTest::newRow("unknown group") << "H" << "CID 100";
    QTest::newRow("member name instead of id") << "G" << "A";
}

void TestGroups::removingIsIgnored()
{
    QFETCH(QString, group);
    QFETCH(QString, stationId);
    AppCore core;
    threeStationsOneGroup(core);
    SignalLog log(&core);
    core.deleteStationFromGroup(group, stationId);
    QCOMPARE(core.listOfGroups[0].stations.size(), 2);
    QVERIFY(log.entries.isEmpty());
}

// Each row changes the fixture's core through a function and gives the lists expected afterwards.
// The rows together pin down two separate rules: a station is offered when no member has its name,
// and a member is valid when its name and its id can each be found among the stations.
void TestGroups::editorLists_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("addable");
    QTest::addColumn<QString>("marks"); // per member: + valid, - invalid

    QTest::newRow("all valid") << Edit([](AppCore &) {}) << QStringList{"A, CID 100", "B, CID 101"}
                               << QStringList{"C, CID 102"} << "++";
    // Removing the station leaves its copy in the group. The member is still listed, but marked
    // invalid, since neither its name nor its id is found.
    QTest::newRow("station B removed from the project")
        << Edit([](AppCore &c) { c.listOfStations.removeAt(1); }) << QStringList{"A, CID 100", "B, CID 101"}
        << QStringList{"C, CID 102"} << "+-";
    // The member keeps "CID 100", which no station has now, so it is marked invalid. The station,
    // now "CID 200", is still not offered, because the name A belongs to a member.
    QTest::newRow("station A given another id")
        << Edit([](AppCore &c) { c.listOfStations[0].id = QStringLiteral("CID 200"); })
        << QStringList{"A, CID 100", "B, CID 101"} << QStringList{"C, CID 102"}
        << "-+";
    // Name and id are looked up separately: both exist, on different stations.
    QTest::newRow("name and id found on different stations")
        << Edit([](AppCore &c) {
               // After these two edits the name A is on the first station and "CID 100" is on the
               // third. Member A counts as valid although no single station has both. C is offered
               // under its new id because no member is named C.
               c.listOfStations[0].id = QStringLiteral("CID 200");
               c.listOfStations[2].id = QStringLiteral("CID 100");
           })
        << QStringList{"A, CID 100", "B, CID 101"} << QStringList{"C, CID 100"}
        << "++";
    // Without members there is nothing to mark, and the stations are offered in project order.
    QTest::newRow("empty group") << Edit([](AppCore &c) { c.listOfGroups[0].stations.clear(); }) << QStringList()
                                 << QStringList{"A, CID 100", "B, CID 101", "C, CID 102"} << "";
    QTest::newRow("no stations at all") << Edit([](AppCore &c) { c.listOfStations.clear(); })
                                        << QStringList{"A, CID 100", "B, CID 101"} << QStringList()
                                        << "--";
    // Null and empty names are the same name.
    QTest::newRow("unnamed station and unnamed member")
        << Edit([](AppCore &c) {
               // One side is a null QString and the other an empty one, which QString's == treats
               // as equal. The unnamed station is therefore not offered, and the unnamed member is
               // marked valid.
               c.listOfStations[2].name = QString();
               c.listOfGroups[0].stations.append(Kit::member(QStringLiteral(""), QStringLiteral("CID 102")));
           })
        << QStringList{"A, CID 100", "B, CID 101", ", CID 102"} << QStringList()
        << "+++";
}

void TestGroups::editorLists()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, members);
    QFETCH(QStringList, addable);
    QFETCH(QString, marks);
    AppCore core;
    threeStationsOneGroup(core);
    // The edit writes to the core's lists directly, and the log is attached after it. What is
    // recorded comes from the explicit refresh below.
    edit(core);
    SignalLog log(&core);
    core.updateViewListOfGroups(0);

    // Builds the whole expected sequence, so a missing clear or a changed order fails as well as a
    // wrong row.
    QStringList expected{"sendClearListOfStations()"};
    for (const QString &m : members)
        expected << QStringLiteral("sendUpdateListOfStations(%1)").arg(m);
    expected << QStringLiteral("sendClearListOfParts()");
    for (const QString &a : addable)
        expected << QStringLiteral("sendListOfStations(%1)").arg(a);
    // One signal per character, with its position as the member index: "+-" becomes
    // sendNumberOfCorrectIndex(0) and then sendNumberOfErrorIndex(1). Each row's marks must be as
    // long as its members list.
    for (int j = 0; j < marks.size(); ++j)
        expected << QStringLiteral("sendNumberOf%1Index(%2)").arg(marks[j] == '+' ? "Correct" : "Error").arg(j);
    QCOMPARE(log.entries, expected);
}

void TestGroups::renamedStationIsOfferedButNotAddedAgain()
{
    AppCore core;
    threeStationsOneGroup(core);
    // Only the project's station is renamed. The member's name B is then found nowhere, which
    // gives the error mark for index 1, and no member is named "B renamed", which puts the station
    // among those offered.
    core.listOfStations[1].name = QStringLiteral("B renamed");
    SignalLog log(&core);
    core.updateViewListOfGroups(0);
    QCOMPARE(log.of("sendListOfStations"),
             (QStringList{"sendListOfStations(B renamed, CID 101)", "sendListOfStations(C, CID 102)"}));
    QCOMPARE(log.of("sendNumberOfErrorIndex"), QStringList{"sendNumberOfErrorIndex(1)"});
    QCOMPARE(core.listOfGroups[0].stations[1].name, QStringLiteral("B")); // the member keeps the old name

    log.clear();
    // Offering goes by name but adding checks the id. "CID 101" is already in the group, so the
    // call changes nothing and sends nothing.
    core.addNewStationToGroup(QStringLiteral("G"), QStringLiteral("CID 101"));
    QCOMPARE(core.listOfGroups[0].stations.size(), 2);
    QVERIFY(log.entries.isEmpty());
}

void TestGroups::refreshByNameAndOutOfRangeIndex()
{
    AppCore core;
    threeStationsOneGroup(core);
    core.createGroup(QStringLiteral("H"), QStringLiteral("GR 1"));
    SignalLog log(&core);

    // The overload taking a name reaches the same refresh as the one taking an index. H has no
    // members, so both clears and the three offered stations are all that is sent.
    core.updateViewListOfGroups(QStringLiteral("H"));
    QCOMPARE(log.entries, (QStringList{"sendClearListOfStations()", "sendClearListOfParts()",
                                       "sendListOfStations(A, CID 100)", "sendListOfStations(B, CID 101)",
                                       "sendListOfStations(C, CID 102)"}));

    log.clear();
    // With two groups the valid indexes are 0 and 1, so -1 and 2 are the nearest values outside on
    // each side. The name lookup and both rename calls are held to the same rule: no signal and no
    // change.
    core.updateViewListOfGroups(QStringLiteral("no such group"));
    core.updateViewListOfGroups(-1);
    core.updateViewListOfGroups(2);
    core.upgradeListOfGroupsIdent(-1, QStringLiteral("GR 5"));
    core.upgradeListOfGroupsIdent(2, QStringLiteral("GR 5"));
    core.upgradeListOfGroupsName(-1, QStringLiteral("X"));
    core.upgradeListOfGroupsName(2, QStringLiteral("X"));
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(core.listOfGroups[0].id, QStringLiteral("GR 0"));
    QCOMPARE(core.listOfGroups[1].name, QStringLiteral("H"));
}

void TestGroups::renameRule_data()
{
    // Chooses between the two rename calls, and with that whether expectedValues lists ids or
    // names.
    QTest::addColumn<bool>("ident");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expectedSignal");
    QTest::addColumn<QStringList>("expectedValues");

    QTest::newRow("id: new value") << true << 1 << "GR 7" << "sendIndexCorrectDataIdentListOfGroups(1, GR 7)"
                                   << QStringList{"GR 0", "GR 7"};
    // A group's own value does not count as a duplicate, so typing it again is accepted.
    QTest::newRow("id: its own") << true << 0 << "GR 0" << "sendIndexCorrectDataIdentListOfGroups(0, GR 0)"
                                 << QStringList{"GR 0", "GR 1"};
    // A refused rename still answers with a signal, but it carries the value the group keeps: "GR
    // 0" is asked for and "GR 1" comes back. A view can put that text back into its cell.
    QTest::newRow("id: another group's") << true << 1 << "GR 0" << "sendIndexCorrectDataIdentListOfGroups(1, GR 1)"
                                         << QStringList{"GR 0", "GR 1"};
    QTest::newRow("name: new value") << false << 0 << "Dispatch" << "sendIndexCorrectDataNameListOfGroups(0, Dispatch)"
                                     << QStringList{"Dispatch", "Group call 1"};
    QTest::newRow("name: another group's") << false << 1 << "Group call 0"
                                           << "sendIndexCorrectDataNameListOfGroups(1, Group call 1)"
                                           << QStringList{"Group call 0", "Group call 1"};
    // Uniqueness is case-sensitive, so "group call 0" may stand beside "Group call 0".
    QTest::newRow("name: differs in case only") << false << 1 << "group call 0"
                                                << "sendIndexCorrectDataNameListOfGroups(1, group call 0)"
                                                << QStringList{"Group call 0", "group call 0"};
}

void TestGroups::renameRule()
{
    QFETCH(bool, ident);
    QFETCH(int, index);
    QFETCH(QString, value);
    QFETCH(QString, expectedSignal);
    QFETCH(QStringList, expectedValues);
    AppCore core;
    core.createGroup(QStringLiteral("Group call 0"), QStringLiteral("GR 0"));
    core.createGroup(QStringLiteral("Group call 1"), QStringLiteral("GR 1"));
    // The station must be in the project before the next call, which looks it up by its id.
    core.listOfStations = {Kit::withKeys(Kit::station("A", "CID 100"), {Kit::key("1")})};
    core.addNewStationToGroup(QStringLiteral("Group call 0"), QStringLiteral("CID 100"));
    core.listOfStations[0].keys[0].assigned = QStringLiteral("GR 0");
    SignalLog log(&core);
    if (ident)
        core.upgradeListOfGroupsIdent(index, value);
    else
        core.upgradeListOfGroupsName(index, value);
    // Exactly one signal answers the call, whether the value was taken or refused. A rename does
    // not refill the lists.
    QCOMPARE(log.entries, QStringList{expectedSignal});
    QStringList values;
    // qAsConst keeps the range loop from detaching the shared Qt container.
    for (const Group &g : qAsConst(core.listOfGroups))
        values.append(ident ? g.id : g.name);
    QCOMPARE(values, expectedValues);
    // Nothing that refers to a group follows a rename.
    QCOMPARE(core.listOfStations[0].keys[0].assigned, QStringLiteral("GR 0"));
    QCOMPARE(core.listOfGroups[0].stations.size(), 1);
}

void TestGroups::stationsThenGroupsForThePicker()
{
    AppCore core;
    core.listOfStations = {Kit::withKeys(Kit::station("A", "CID 100"), {Kit::key("1")}),
                           Kit::withKeys(Kit::station("B", "CID 101"), {Kit::key("1")})};
    core.createGroup(QStringLiteral("G"), QStringLiteral("GR 0"));
    SignalLog log(&core);
    core.getListOfStationsAndGroups();
    // The id comes first in this signal, unlike the member signals, which send the name first.
    // Groups follow the stations in the same list.
    QCOMPARE(log.entries, (QStringList{"listOfStationsAndGroups(CID 100, A)", "listOfStationsAndGroups(CID 101, B)",
                                       "listOfStationsAndGroups(GR 0, G)"}));
}

void TestGroups::showingTheGroupsEditor()
{
    AppCore core;
    SignalLog log(&core);
    // Hiding the station editor is announced before showing the groups editor, so the two are not
    // both asked to be visible.
    core.enableVisibleGroups();
    QCOMPARE(log.entries, (QStringList{"sendVisibleSubsriber(false)", "sendVisibleGroups(true)"}));
}

// Runs with a QCoreApplication, so no display is needed; signals and core state are checked
// without a view.
QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
