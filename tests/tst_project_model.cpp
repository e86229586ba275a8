// The core object's construction, change tracking, new project, station and
// key editing, and the slots that feed the views.
#include "Builders.h"
#include "core/AppCore.h"
#include "project/StationModels.h"
#include "SignalLog.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Kit;

namespace {

// A project as it stands just after a load: working lists equal the saved ones.
void loadProject(AppCore &core, const QVector<Station> &stations, const QVector<Group> &groups = {})
{
    // Both lists get the same vectors, so a comparison of working and saved data finds no
    // difference until a test edits one side. QVector is implicitly shared, so nothing is copied
    // until that first edit.
    core.listOfStations = core.savedListOfStations = stations;
    core.listOfGroups = core.savedListOfGroups = groups;
    // A fresh core starts with this flag set, so it has to be cleared for the core to look like
    // one that holds a loaded project.
    core.newProject = false;
}

// The third group must start with 4 (the version) and the fourth with 8, 9, a or b (the variant).
// The anchors and the lower-case classes also rule out braces, capitals and surrounding text.
const QRegularExpression uuidForm(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. The tests build their own AppCore, so no project state passes
// from one to the next. What they share is the process's working directory, which init() and
// cleanup() swap around each run.
class TestProjectModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // construction
    void readsHistory_data();
    void readsHistory();
    void startsWithTheFixedRanges();

    // change tracking
    void checkChanges_data();
    void checkChanges();
    void checkChangesWithoutChangesAsksNothingOnSave();
    void closeAndExitRelays();
    void newProjectEmptiesEverythingAndResetsCounters();

    // station and key editing
    void saveStationBuildsTheModelKeyTable_data();
    void saveStationBuildsTheModelKeyTable();
    void saveStationEmitsOneEmptyRowPerKey();
    void kvt16nTelephoneKeys();
    void saveStationWithADuplicateIdFillsTheNewStation();
    void addNewKeyBlockMakesDistinctVersion4Uids();
    void keyNumberIsRangeCheckedAndNormalised_data();
    void keyNumberIsRangeCheckedAndNormalised();
    void settersReachTheFirstMatchOnly();
    void unknownStationsAndKeysAreIgnored();
    void deleteBlockAndDeleteStation();
    void saveIP_data();
    void saveIP();

    // views and relays
    void selectingAStationSendsItsDataAndKeys();
    void selectingAnUnknownStationSendsOnlyTheVisibilitySignals();
    void readingAStationKeepsTheListSharedWithTheSavedCopy();
    void stationListsForThePickers();
    void relaysPassTheirArgumentOn();
    void priorityOfKey();
    void updateAllViewsWithPositionRestoresLast();
    void currentIndexInList_data();
    void currentIndexInList();

private:
    // Held by pointer because each run needs a new, empty directory. It is created in init() and
    // deleted in cleanup(), and is null in between.
    QTemporaryDir *m_dir = nullptr;
    // The directory to go back to after a run. The setting belongs to the whole process, so it
    // would otherwise leak into later tests.
    QString m_oldCwd;
};

void TestProjectModel::init()
{
    // "history" is read from the working directory.
    m_oldCwd = QDir::currentPath();
    // init() runs before each data row too, so a "history" written by one row can't be seen by the
    // next, and the "missing" row really finds no file.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

void TestProjectModel::cleanup()
{
    // Leave the temporary directory before deleting the object, whose destructor removes it from
    // disk. Some platforms refuse to remove a directory that is still the current one.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
}

void TestProjectModel::readsHistory_data()
{
    // A separate flag is needed because empty content alone can't tell a missing file from an
    // existing empty one. Both must give three empty entries.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("missing") << false << QByteArray() << QStringList{"", "", ""};
    // The blank line holds its place: "b.json" must stay third and not move up to second.
    QTest::newRow("three lines, empty one kept") << true << QByteArray("a.json\n\nb.json\n")
                                                 << QStringList{"a.json", "", "b.json"};
    // The carriage return must not stay at the end of a name, so "a.json\r\n" is expected as
    // "a.json".
    QTest::newRow("windows line ends") << true << QByteArray("a.json\r\nb.json\r\nc.json\r\n")
                                       << QStringList{"a.json", "b.json", "c.json"};
    QTest::newRow("no final line end") << true << QByteArray("a.json\nb.json\nc.json")
                                       << QStringList{"a.json", "b.json", "c.json"};
    // The list is filled up to three entries, so one line in the file gives that line and two
    // empty strings.
    QTest::newRow("fewer lines are completed") << true << QByteArray("/p/one.json\n")
                                               << QStringList{"/p/one.json", "", ""};
    QTest::newRow("empty file") << true << QByteArray() << QStringList{"", "", ""};
    // Only three are ever written or shown: the rest of a longer file is not read.
    QTest::newRow("only three lines are read") << true << QByteArray("1\n2\n3\n4\n") << QStringList{"1", "2", "3"};
}

// The file has to be in place before the core is built, because the constructor is what reads it:
// nothing else is called between building the core and comparing the list.
void TestProjectModel::readsHistory()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    if (present) {
        // The scope matters. QFile flushes and closes when it is destroyed at the closing brace,
        // so the content is on disk before the core opens the file.
        QFile f(QStringLiteral("history"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    AppCore core;
    QCOMPARE(core.listOfRecentFiles, expected);
}

// Pins the values a core has before any project is loaded. Other tests lean on them: key numbers
// are checked against 1 to 128, and the station counter after a reset is one below the smallest
// CID, 100.
void TestProjectModel::startsWithTheFixedRanges()
{
    AppCore core;
    QCOMPARE(core.multicastAddress, QStringLiteral("232.0.0.0"));
    // The cast is needed because QCOMPARE wants the same type on both sides, and a bare 65215 is
    // an int.
    QCOMPARE(core.udpPort, quint16(65215));
    QCOMPARE(core.minCidId, 100);
    QCOMPARE(core.maxCidId, 65000);
    QCOMPARE(core.minNumberOfKey, 1);
    QCOMPARE(core.maxNumberOfKey, 128);
    QCOMPARE(core.minPriorityOfKey, 1);
    QCOMPARE(core.maxPriorityOfKey, 8);
    QCOMPARE(core.minModeOfKey, 1);
    QCOMPARE(core.maxModeOfKey, 2);
    QVERIFY(core.newProject);
    QVERIFY(!core.serialPort.isOpen());
    QCOMPARE(core.serialSpeed, 0);
    QVERIFY(core.listOfStations.isEmpty());
}

using Edit = std::function<void(AppCore &)>;
// Test columns store their values as QVariant, which needs the type to be known to the meta-type
// system. This lets a data row carry a function as its edit.
Q_DECLARE_METATYPE(Edit)

void TestProjectModel::checkChanges_data()
{
    // The function is applied to a loaded project of two stations, the first with two keys, and
    // one group whose only member is a copy of the first station. Indexes used in the rows must
    // fit that fixture.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("changed");

    QTest::newRow("no edit") << Edit([](AppCore &) {}) << false;
    QTest::newRow("key priority 1 to 2")
        << Edit([](AppCore &c) { c.listOfStations[0].keys[0].priority = QStringLiteral("2"); }) << true;
    // The saved priority ends as an empty string and the working one as a null string. QString's
    // operator== treats the two as equal, so clearing a field that was already empty is no change.
    QTest::newRow("priority empty, set and back to null") << Edit([](AppCore &c) {
        c.savedListOfStations[0].keys[0].priority = QStringLiteral("");
        c.listOfStations[0].keys[0].priority = QStringLiteral("1");
        c.listOfStations[0].keys[0].priority = QString();
    }) << false;
    // It edits the uid of the second key, so a comparison that stopped at the first key or looked
    // only at the visible fields would miss it.
    QTest::newRow("every key field counts") << Edit([](AppCore &c) { c.listOfStations[0].keys[1].uid += 'x'; })
                                            << true;
    QTest::newRow("station gateway") << Edit([](AppCore &c) { c.listOfStations[1].gateway = QStringLiteral("1.1.1.1"); })
                                     << true;
    QTest::newRow("station removed") << Edit([](AppCore &c) { c.listOfStations.removeLast(); }) << true;
    // Stations are compared position by position. The same two stations swapped no longer match
    // the saved list, so order is part of the project.
    QTest::newRow("same stations, other order")
        << Edit([](AppCore &c) { std::swap(c.listOfStations[0], c.listOfStations[1]); }) << true;
    // Taking the first of [a, b] and appending it gives [b, a], the same result as the swap above
    // but reached by the list operations that remove and add.
    QTest::newRow("removed and re-added at the end") << Edit([](AppCore &c) {
        const Station first = c.listOfStations.takeFirst();
        c.listOfStations.append(first);
    }) << true;
    QTest::newRow("group member name")
        << Edit([](AppCore &c) { c.listOfGroups[0].stations[0].name = QStringLiteral("other"); }) << true;
    QTest::newRow("group id") << Edit([](AppCore &c) { c.listOfGroups[0].id = QStringLiteral("GR 9"); }) << true;
    // A member is a full Station copy, but only its name and id count in the group comparison.
    // Here only the copy's address differs, so the project is still unchanged.
    QTest::newRow("member fields other than name and id are ignored")
        << Edit([](AppCore &c) { c.listOfGroups[0].stations[0].ip = QStringLiteral("10.0.0.1"); }) << false;
    // The group holds its own copy, which keeps the old address. The change is found through the
    // station list alone.
    QTest::newRow("edited station that is also a member: station change only")
        << Edit([](AppCore &c) { c.listOfStations[0].ip = QStringLiteral("10.0.0.9"); }) << true;
    QTest::newRow("macros are not part of the project") << Edit([](AppCore &c) {
        c.listOfMacros.append(Macro{1, 1, QStringLiteral("m"), QStringLiteral("msg")});
    }) << false;
}

// Runs the same edited project through both modes. With true the core either asks before closing
// or closes at once; with false it either asks or stays silent.
void TestProjectModel::checkChanges()
{
    QFETCH(Edit, edit);
    QFETCH(bool, changed);

    AppCore core;
    Station a = station("KVT16-1", "CID 100");
    a.keys = {withUid(key("1", "1", "CID 101"), "u1"), withUid(key("2", "1", "CID 101"), "u2")};
    Station b = station("KVT32-1", "CID 101");
    // The group receives a copy of the station as it is now, so later edits to listOfStations
    // don't reach the member.
    loadProject(core, {a, b}, {group(QStringLiteral("Group call 0"), QStringLiteral("GR 0"), {a})});
    edit(core);

    // Created after the edit, so the entries can only come from the checkChanges calls.
    SignalLog log(&core);
    core.checkChanges(true);
    // Comparing the whole list also proves that exactly one signal went out, so the window can't
    // be closed and the question asked at the same time.
    QCOMPARE(log.entries, QStringList{changed ? "windowChangesBeforeSave()" : "closeMainWindow()"});
    log.clear();
    // The second call must still see the change: checking only reports, it does not bring the
    // saved lists up to date.
    core.checkChanges(false);
    QCOMPARE(log.entries, changed ? QStringList{"windowChangesMenuSave()"} : QStringList());
}

void TestProjectModel::checkChangesWithoutChangesAsksNothingOnSave()
{
    // Unlike the "no edit" row of checkChanges, newProject is still true here. The flag by itself
    // must not count as a change, and two empty pairs of lists must compare equal.
    AppCore core; // fresh: nothing loaded, nothing edited
    SignalLog log(&core);
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"closeMainWindow()"});
    log.clear();
    core.checkChanges(false);
    QVERIFY(log.entries.isEmpty());
}

void TestProjectModel::closeAndExitRelays()
{
    AppCore core;
    SignalLog log(&core);
    core.needCloseMainWindow();
    core.exitActionFromMenu();
    QCOMPARE(log.entries, (QStringList{"closeMainWindow()", "exitFromMenu()"}));
}

// Fills the state that belongs to a project, resets it and checks both the signals to the views
// and the data left in the core.
void TestProjectModel::newProjectEmptiesEverythingAndResetsCounters()
{
    AppCore core;
    core.listOfRecentFiles = QStringList{"a.json", "b.json", "c.json"};
    loadProject(core, {station("KVT16-1", "CID 100")}, {Group{"g", "GR 0", {}}});
    core.listOfMacros.append(Macro{1, 2, "m", "msg"});
    core.firmwareData = QByteArray(32, 'x');

    SignalLog log(&core);
    core.resetCurrentStateForProject();
    // The counters hold the last number in use, so they are set one below the first: 99 before CID
    // 100 and -1 before GR 0.
    QCOMPARE(log.entries, (QStringList{"clearListOfStations()", "clearListOfGroups()", "clearVisibleSubsriber()",
                                       "setCounterDigitalStation(99)", "setCounterGroup(-1)"}));
    QVERIFY(core.listOfStations.isEmpty());
    QVERIFY(core.listOfGroups.isEmpty());
    QVERIFY(core.savedListOfStations.isEmpty());
    QVERIFY(core.savedListOfGroups.isEmpty());
    QVERIFY(core.listOfMacros.isEmpty());
    QVERIFY(core.firmwareData.isEmpty());
    QVERIFY(core.newProject);
    // The recent files belong to the program and not to the open project, so they must survive the
    // reset.
    QCOMPARE(core.listOfRecentFiles, (QStringList{"a.json", "b.json", "c.json"}));

    log.clear();
    // Working and saved lists were emptied together. Had only the working ones been cleared, the
    // reset itself would show up here as an unsaved change.
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"closeMainWindow()"});
}

void TestProjectModel::saveStationBuildsTheModelKeyTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("label");

    QTest::newRow("KVT16") << "KVT16-1" << 16 << "key ";
    QTest::newRow("KVT32") << "KVT32-1" << 32 << "key ";
    // Sixteen ordinary keys plus ten telephone keys. The test for this table looks at the first
    // 16; kvt16nTelephoneKeys checks the other ten.
    QTest::newRow("KVT16N") << "KVT16N-1" << 26 << "key ";
    QTest::newRow("RM1") << "RM1-1" << 8 << "input ";
    QTest::newRow("RM1 anywhere in the name") << "my RM1 board" << 8 << "input ";
    // The name contains both models, so the order of the tests decides: RM1 is taken first and
    // gives 8 inputs, not 32 keys.
    QTest::newRow("RM1 wins over KVT32") << "RM1 KVT32" << 8 << "input ";
    // The name contains KVT16 as well as a capital N, but not KVT16N. It matches neither table, so
    // the station is created without keys.
    QTest::newRow("capital N without KVT16N") << "KVT16-North" << 0 << "";
    QTest::newRow("no model") << "Station" << 0 << "";
    QTest::newRow("case matters") << "kvt16-1" << 0 << "";
}

void TestProjectModel::saveStationBuildsTheModelKeyTable()
{
    QFETCH(QString, name);
    QFETCH(int, keys);
    QFETCH(QString, label);

    AppCore core;
    // The caller gives only name, id and address. The mask and gateway checked below are defaults
    // filled in by saveStation.
    core.saveStation(name, QStringLiteral("CID 100"), QStringLiteral("192.168.108.1"));
    QCOMPARE(core.listOfStations.size(), 1);
    const Station &s = core.listOfStations[0];
    QCOMPARE(s.name, name);
    QCOMPARE(s.id, QStringLiteral("CID 100"));
    QCOMPARE(s.ip, QStringLiteral("192.168.108.1"));
    QCOMPARE(s.mask, QStringLiteral("255.255.255.0"));
    QCOMPARE(s.gateway, QStringLiteral("0.0.0.0"));
    QCOMPARE(s.keys.size(), keys);
    // Stops at 16 because KVT16N numbers and names its later keys differently. RM1 has only 8 and
    // a name without a model has none, in which case the loop doesn't run.
    for (int i = 0; i < qMin(keys, 16); ++i) {
        const StationKey &k = s.keys[i];
        QCOMPARE(k.number, QString::number(i + 1));
        QCOMPARE(k.name, label + QString::number(i + 1));
        QCOMPARE(k.mode, QStringLiteral("2"));
        QCOMPARE(k.priority, QStringLiteral("1"));
        QVERIFY(k.function.isEmpty());
        QVERIFY(k.assigned.isEmpty());
        QVERIFY(uuidForm.match(k.uid).hasMatch());
    }
}

// The stored keys already have a number and a name, yet the signal carries only the uid and four
// empty fields. A view that needs the rest has to get it another way, such as by selecting the
// station.
void TestProjectModel::saveStationEmitsOneEmptyRowPerKey()
{
    AppCore core;
    SignalLog log(&core);
    core.saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("192.168.108.1"));
    QCOMPARE(log.entries.size(), 16);
    // The uids are random, so the expected text is built from the stored keys. This also proves
    // that rows are sent in list order.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(log.entries[i], QStringLiteral("sendListNameOfElements(%1, , , , )").arg(core.listOfStations[0].keys[i].uid));
}

void TestProjectModel::kvt16nTelephoneKeys()
{
    AppCore core;
    core.saveStation(QStringLiteral("KVT16N-1"), QStringLiteral("CID 100"), QStringLiteral("192.168.108.1"));
    const QVector<StationKey> &keys = core.listOfStations[0].keys;
    QCOMPARE(keys.size(), 26);
    // Index and number part ways here: index 16 gives number 35 + 16 = 51 and name "telephone key
    // 1", and index 25 gives 60 and "telephone key 10".
    for (int i = 16; i < 26; ++i) {
        QCOMPARE(keys[i].number, QString::number(35 + i)); // 51 to 60
        QCOMPARE(keys[i].name, QStringLiteral("telephone key ") + QString::number(i - 15));
        QCOMPARE(keys[i].function, QStringLiteral("5"));
        QCOMPARE(keys[i].mode, QStringLiteral("2"));
        QCOMPARE(keys[i].priority, QStringLiteral("1"));
    }
    // Guards the boundary: the last ordinary key must not get the telephone function.
    QVERIFY(keys[15].function.isEmpty());
    QCOMPARE(keys[16].number, QStringLiteral("51"));
    QCOMPARE(keys[25].number, QStringLiteral("60"));
}

// Ids are not forced to be unique. The key table must go to the station just appended, not to the
// first one found by id, which is what a lookup would return.
void TestProjectModel::saveStationWithADuplicateIdFillsTheNewStation()
{
    AppCore core;
    // This name matches no model, so the first station has no keys and any that turned up in it
    // would have come from the second call.
    core.saveStation(QStringLiteral("Station"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
    core.saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.2"));
    QCOMPARE(core.listOfStations.size(), 2);
    QCOMPARE(core.listOfStations[0].keys.size(), 0);
    QCOMPARE(core.listOfStations[1].keys.size(), 16);
    QCOMPARE(core.project()->findStation(QStringLiteral("CID 100"))->ip, QStringLiteral("10.0.0.1"));
}

// Blocks added by hand start blank except for the uid. The uid is the handle that the setters and
// deleteBlock use to find a key, so two blocks in a row must not share one.
void TestProjectModel::addNewKeyBlockMakesDistinctVersion4Uids()
{
    AppCore core;
    core.saveStation(QStringLiteral("Station"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
    SignalLog log(&core);
    core.addNewKeyBlock(QStringLiteral("CID 100"));
    core.addNewKeyBlock(QStringLiteral("CID 100"));
    const QVector<StationKey> &keys = core.listOfStations[0].keys;
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys[0].uid != keys[1].uid);
    for (const StationKey &k : keys) {
        QCOMPARE(k.uid.size(), 36);
        QVERIFY2(uuidForm.match(k.uid).hasMatch(), qPrintable(k.uid));
        QVERIFY(k.number.isEmpty() && k.name.isEmpty() && k.function.isEmpty() && k.assigned.isEmpty());
        QVERIFY(k.priority.isEmpty() && k.mode.isEmpty());
    }
    QCOMPARE(log.entries, (QStringList{QStringLiteral("sendListNameOfElements(%1, , , , )").arg(keys[0].uid),
                                       QStringLiteral("sendListNameOfElements(%1, , , , )").arg(keys[1].uid)}));
}

void TestProjectModel::keyNumberIsRangeCheckedAndNormalised_data()
{
    // The key starts with number 3, so a stored "3" means that the input was refused and the old
    // number kept.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("upper bound") << "128" << "128";
    QTest::newRow("lower bound") << "1" << "1";
    QTest::newRow("above") << "129" << "3";
    QTest::newRow("zero") << "0" << "3";
    QTest::newRow("not a number") << "abc" << "3";
    QTest::newRow("empty") << "" << "3";
    // The text is converted to a number and written back from it, so "007" is stored as "7" and
    // "+5" as "5". Equal numbers then have equal text.
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("plus sign") << "+5" << "5";
    QTest::newRow("negative") << "-5" << "3";
}

void TestProjectModel::keyNumberIsRangeCheckedAndNormalised()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    AppCore core;
    core.listOfStations = {station("S", "CID 100")};
    core.listOfStations[0].keys = {withUid(key("3", "1", "CID 101"), "u1")};
    core.updateKeySubscriberNumberOfKey(QStringLiteral("CID 100"), QStringLiteral("u1"), typed);
    QCOMPARE(core.listOfStations[0].keys[0].number, stored);
}

// Both the station id and the key uid are duplicated on purpose. An edit must land in the first
// matching station and, within it, the first matching key.
void TestProjectModel::settersReachTheFirstMatchOnly()
{
    AppCore core;
    core.listOfStations = {station("A", "CID 100"), station("B", "CID 100")};
    core.listOfStations[0].keys = {withUid(key("1", "1", "CID 101"), "u1"), withUid(key("2", "1", "CID 101"), "u1")};
    core.listOfStations[1].keys = {withUid(key("1", "1", "CID 101"), "u1")};

    core.updateStationName("CID 100", "renamed");
    core.updateStationIp("CID 100", "10.1.1.1");
    core.updateStationMaskNetwork("CID 100", "255.0.0.0");
    core.updateStationGateway("CID 100", "10.1.1.254");
    core.updateKeySubscriberNameOfKey("CID 100", "u1", "n");
    core.updateKeySubscriberFunctionOfKey("CID 100", "u1", "9");
    core.updateKeySubscriberAssignedOfKey("CID 100", "u1", "GR 4");
    core.updateKeySubscriberPriorityOfKey("CID 100", "u1", "x");
    core.updateKeySubscriberModeOfKey("CID 100", "u1", "7");

    const Station &a = core.listOfStations[0];
    QCOMPARE(a.name, QStringLiteral("renamed"));
    QCOMPARE(a.ip, QStringLiteral("10.1.1.1"));
    QCOMPARE(a.mask, QStringLiteral("255.0.0.0"));
    QCOMPARE(a.gateway, QStringLiteral("10.1.1.254"));
    // Stored as typed; checks are the verification's job.
    QCOMPARE(a.keys[0].name, QStringLiteral("n"));
    QCOMPARE(a.keys[0].function, QStringLiteral("9"));
    QCOMPARE(a.keys[0].assigned, QStringLiteral("GR 4"));
    QCOMPARE(a.keys[0].priority, QStringLiteral("x"));
    QCOMPARE(a.keys[0].mode, QStringLiteral("7"));
    // Compares the whole key, so none of the five key setters may have touched the second one with
    // the same uid.
    QCOMPARE(a.keys[1], withUid(key("2", "1", "CID 101"), "u1"));
    QCOMPARE(core.listOfStations[1].name, QStringLiteral("B"));
    QCOMPARE(core.listOfStations[1].keys[0], withUid(key("1", "1", "CID 101"), "u1"));

    // Done last because it changes the id used for the lookup. After it, the first station with
    // "CID 100" is the second in the list.
    core.updateStationId("CID 100", "CID 200");
    QCOMPARE(core.listOfStations[0].id, QStringLiteral("CID 200"));
    QCOMPARE(core.listOfStations[1].id, QStringLiteral("CID 100"));
}

// A view may refer to a station or key that is gone. Such calls must change nothing and emit
// nothing, whether the station is unknown or only the key within a known station.
void TestProjectModel::unknownStationsAndKeysAreIgnored()
{
    AppCore core;
    Station s = station("A", "CID 100");
    s.keys = {withUid(key("1", "1", "CID 101"), "u1")};
    core.listOfStations = {s};
    SignalLog log(&core);

    core.updateStationName("CID 999", "x");
    core.updateStationId("CID 999", "x");
    core.addNewKeyBlock("CID 999");
    core.deleteBlock("CID 999", "u1");
    core.deleteBlock("CID 100", "nope");
    core.deleteStation("CID 999");
    core.updateKeySubscriberNameOfKey("CID 100", "nope", "x");
    core.updateKeySubscriberNumberOfKey("CID 999", "u1", "5");

    QVERIFY(log.entries.isEmpty());
    QCOMPARE(core.listOfStations.size(), 1);
    QCOMPARE(core.listOfStations[0].name, QStringLiteral("A"));
    QCOMPARE(core.listOfStations[0].keys, QVector<StationKey>{withUid(key("1", "1", "CID 101"), "u1")});
}

void TestProjectModel::deleteBlockAndDeleteStation()
{
    AppCore core;
    Station a = station("A", "CID 100");
    a.keys = {withUid(key("1", "1", "CID 101"), "u1"), withUid(key("2", "1", "CID 101"), "u2"),
              withUid(key("3", "1", "CID 101"), "u3")};
    Group g{"g", "GR 0", {a}};
    core.listOfStations = {a, station("B", "CID 101")};
    core.listOfGroups = {g};

    // Removes the middle key, which shows that the neighbours on both sides stay and keep their
    // order.
    core.deleteBlock("CID 100", "u2");
    QCOMPARE(core.listOfStations[0].keys,
             (QVector<StationKey>{withUid(key("1", "1", "CID 101"), "u1"), withUid(key("3", "1", "CID 101"), "u3")}));

    core.deleteStation("CID 100");
    QCOMPARE(core.listOfStations.size(), 1);
    QCOMPARE(core.listOfStations[0].id, QStringLiteral("CID 101"));
    // The member copy stays in its group.
    QCOMPARE(core.listOfGroups[0].stations.size(), 1);
    QCOMPARE(core.listOfGroups[0].stations[0].id, QStringLiteral("CID 100"));
}

void TestProjectModel::saveIP_data()
{
    QTest::addColumn<QString>("text");
    // A list, so that a row can say "no signal" with an empty list as well as name the one
    // expected.
    QTest::addColumn<QStringList>("signal");

    QTest::newRow("four parts") << "10.1.2.254" << QStringList{"nextIp(10, 1, 2, 254)"};
    QTest::newRow("navigator default") << "192.168.108.1" << QStringList{"nextIp(192, 168, 108, 1)"};
    // Whatever follows the third dot is joined without its dots, so the parts "4" and "5" become
    // 45.
    QTest::newRow("more parts are joined") << "1.2.3.4.5" << QStringList{"nextIp(1, 2, 3, 45)"};
    // Splitting gives "1", "", "3" and "". That is four parts, enough for a signal, and the two
    // empty ones are sent as 0. With fewer than four parts nothing is sent.
    QTest::newRow("empty parts read as 0") << "1..3." << QStringList{"nextIp(1, 0, 3, 0)"};
    QTest::newRow("partly typed") << "192.168" << QStringList();
    QTest::newRow("three parts") << "10.0.0" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestProjectModel::saveIP()
{
    QFETCH(QString, text);
    QFETCH(QStringList, signal);
    AppCore core;
    SignalLog log(&core);
    core.saveIP(text);
    QCOMPARE(log.entries, signal);
}

// The order is fixed: first visibility, resize and the station's name, then its network data, then
// one row per key in list order.
void TestProjectModel::selectingAStationSendsItsDataAndKeys()
{
    AppCore core;
    Station s = station("KVT16-1", "CID 100", "192.168.0.10");
    s.keys = {withUid(key("3", "1", "CID 101"), "u1"), withUid(key("4", "1", "CID 101"), "u2")};
    // The wanted station is second, so a lookup that simply took the first entry would send the
    // wrong data.
    core.listOfStations = {station("X", "CID 99"), s};
    SignalLog log(&core);
    core.sendCurrentIndexOfDigitalStation(1, QStringLiteral("CID 100"));
    QCOMPARE(log.entries,
             (QStringList{"sendVisibleSubsriber(true)", "sendVisibleGroups(false)", "sendUpdateListOfStationResize()",
                          "sendNameOfStation(1, CID 100)",
                          "sendInfoNetworkAboutTheStation(KVT16-1, CID 100, 192.168.0.10, 255.255.255.0, 0.0.0.0)",
                          "sendListNameOfElements(u1, 3, key 3, 1, CID 101)",
                          "sendListNameOfElements(u2, 4, key 4, 1, CID 101)"}));

    // A station without keys: the network data and no rows.
    log.clear();
    core.sendCurrentIndexOfDigitalStation(0, QStringLiteral("CID 99"));
    // The four selection signals plus the network data make five; a sixth would be a key row.
    QCOMPARE(log.entries.size(), 5);
    QVERIFY(log.entries.last().startsWith("sendInfoNetworkAboutTheStation(X, CID 99"));
}

// After a load or a save the project shares its stations with the saved
// copy; showing a station, asking for a key's priority or checking a key
// number only reads, and must not copy every station of the site.
void TestProjectModel::readingAStationKeepsTheListSharedWithTheSavedCopy()
{
    AppCore core;
    Station s = station("KVT16-1", "CID 100", "192.168.0.10");
    s.keys = {withUid(key("3", "1", "CID 101"), "u1")};
    core.listOfStations = {station("X", "CID 99"), s};
    core.savedListOfStations = core.listOfStations;
    // constData() never detaches, while a non-const data() or operator[] would and so break the
    // sharing being tested. Equal pointers mean that both lists still use one buffer.
    const Station *shared = core.savedListOfStations.constData();
    QCOMPARE(core.listOfStations.constData(), shared);
    core.sendCurrentIndexOfDigitalStation(1, QStringLiteral("CID 100"));
    core.getSubscriberListPriorityOfKeys(QStringLiteral("CID 100"), QStringLiteral("u1"));
    QVERIFY(core.keyVerification(QStringLiteral("CID 100"), QStringLiteral("3")));
    core.project()->updateStationRow(QStringLiteral("CID 100"), QStringLiteral("CID 100"));
    core.project()->selectStationInNavigator(QStringLiteral("CID 100"));
    QCOMPARE(core.listOfStations.constData(), shared);
    // An edit does copy, once.
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("renamed"));
    QVERIFY(core.listOfStations.constData() != shared);
    // The edit must go to the working list's own buffer. If the saved copy changed too,
    // checkChanges could no longer see the difference.
    QCOMPARE(core.savedListOfStations.at(1).name, QStringLiteral("KVT16-1"));
}

// The index and id are passed on as given, even with index 3 in a list of one. Only the network
// data and the key rows depend on finding the station.
void TestProjectModel::selectingAnUnknownStationSendsOnlyTheVisibilitySignals()
{
    AppCore core;
    core.listOfStations = {station("A", "CID 100")};
    SignalLog log(&core);
    core.sendCurrentIndexOfDigitalStation(3, QStringLiteral("CID 999"));
    QCOMPARE(log.entries, (QStringList{"sendVisibleSubsriber(true)", "sendVisibleGroups(false)",
                                       "sendUpdateListOfStationResize()", "sendNameOfStation(3, CID 999)"}));
}

// The first list sends name then id, the RS232 and firmware lists send id then name, so their
// receivers can't be exchanged. The group in the project appears in none of them.
void TestProjectModel::stationListsForThePickers()
{
    AppCore core;
    core.listOfStations = {station("KVT16-1", "CID 100"), station("KVT32-1", "CID 101")};
    core.listOfGroups = {Group{"Group call 0", "GR 0", {}}};
    SignalLog log(&core);
    core.getListOfStations();
    core.getListOfStationsRs232();
    core.getListOfStationsFirmware();
    QCOMPARE(log.entries, (QStringList{"sendListOfStations(KVT16-1, CID 100)", "sendListOfStations(KVT32-1, CID 101)",
                                       "listOfStationsAndGroups(CID 100, KVT16-1)",
                                       "listOfStationsAndGroups(CID 101, KVT32-1)",
                                       "listOfStationsAndGroups(CID 100, KVT16-1)",
                                       "listOfStationsAndGroups(CID 101, KVT32-1)"}));
}

// The core is empty, so neither "GR 3" nor "CID 101" exists in it. The relays pass their arguments
// on without looking them up.
void TestProjectModel::relaysPassTheirArgumentOn()
{
    AppCore core;
    SignalLog log(&core);
    core.getCurrentNameOfStationsAndGroups(QStringLiteral("GR 3"));
    core.getCurrentNameOfStationsRs232(QStringLiteral("CID 101"));
    core.receiveFromQmlSubscriber(QStringLiteral("3"), 4);
    core.sendPositionInListOfStation();
    QCOMPARE(log.entries, (QStringList{"sendToQmlSubscriberAssignment(GR 3)", "sendToQmlSubscriberAssignmentRs232(CID 101)",
                                       "sendToQmlSubscriber(3, 4)", "getCurrentPositionListOfStation()"}));
}

void TestProjectModel::priorityOfKey()
{
    AppCore core;
    Station s = station("A", "CID 100");
    s.keys = {withUid(key("1", "1", "CID 101"), "u1")};
    // Priority and mode get different values so that a swap would show: the signal carries the
    // mode first, then the priority, hence (1, 5).
    s.keys[0].priority = QStringLiteral("5");
    s.keys[0].mode = QStringLiteral("1");
    core.listOfStations = {s};
    SignalLog log(&core);
    core.getSubscriberListPriorityOfKeys("CID 100", "u1");
    // An unknown key and, in the next call, an unknown station add no entry, so the log holds just
    // the first answer.
    core.getSubscriberListPriorityOfKeys("CID 100", "missing");
    core.getSubscriberListPriorityOfKeys("CID 1", "u1");
    QCOMPARE(log.entries, QStringList{"sendInfoPrioriryKeysAboutTheStation(1, 5)"});
}

// Each list is cleared before its rows are sent again. The position is restored after both are
// rebuilt, since clearing a view would lose a selection set earlier.
void TestProjectModel::updateAllViewsWithPositionRestoresLast()
{
    AppCore core;
    core.listOfStations = {station("A", "CID 100"), station("B", "CID 101")};
    core.listOfGroups = {Group{"G", "GR 0", {}}};
    SignalLog log(&core);
    core.updateAllViewsWithPostion();
    QCOMPARE(log.entries, (QStringList{"sendClearAllListOfStations()", "sendUpdateListOfStationsFromFile(A, CID 100)",
                                       "sendUpdateListOfStationsFromFile(B, CID 101)", "sendClearAllListOfGroups()",
                                       "sendUpdateListOfGroupsFromFile(G, GR 0)",
                                       "restoreCurrentPositionListOfStation()"}));
}

void TestProjectModel::currentIndexInList_data()
{
    QTest::addColumn<QStringList>("stationIds");
    QTest::addColumn<QStringList>("groupIds");
    QTest::addColumn<QStringList>("expected");

    // Read together with the next row: ids 100, 105 give 105, and 105, 100 give 100. The counter
    // follows the last station in the list, not the largest number.
    QTest::newRow("last, not highest") << QStringList{"CID 100", "CID 105"} << QStringList()
                                       << QStringList{"setCounterDigitalStation(105)"};
    QTest::newRow("other order") << QStringList{"CID 105", "CID 100"} << QStringList()
                                 << QStringList{"setCounterDigitalStation(100)"};
    // "CID" has no number after it, so no station counter is sent. The group counter is worked out
    // on its own and still goes out.
    QTest::newRow("malformed last station, group still counted")
        << QStringList{"CID 105", "CID"} << QStringList{"GR 4"} << QStringList{"setCounterGroup(4)"};
    QTest::newRow("empty last station id") << QStringList{""} << QStringList() << QStringList();
    // Commas and repeated spaces both separate the prefix from the number, so "CID,  7" gives 7
    // and "GR , 2" gives 2.
    QTest::newRow("comma and spaces") << QStringList{"CID,  7"} << QStringList{"GR , 2"}
                                      << QStringList{"setCounterDigitalStation(7)", "setCounterGroup(2)"};
    QTest::newRow("nothing") << QStringList() << QStringList() << QStringList();
}

void TestProjectModel::currentIndexInList()
{
    QFETCH(QStringList, stationIds);
    QFETCH(QStringList, groupIds);
    QFETCH(QStringList, expected);
    AppCore core;
    // Stations are appended directly to the list, so malformed ids reach the counter code exactly
    // as the row gives them.
    for (const QString &id : stationIds)
        core.listOfStations.append(station("S", id));
    for (const QString &id : groupIds)
        core.listOfGroups.append(Group{"G", id, {}});
    SignalLog log(&core);
    core.getCurrentIndexInList();
    QCOMPARE(log.entries, expected);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestProjectModel)
#include "tst_project_model.moc"
