// Undo and redo of the project's changes through the core: every kind of
// change gives back the exact records (the saved file bytes), change
// detection follows, a field visit is one step, load and New project clear
// the history, the cap on the steps, whole-site steps, the texts of both
// languages, and what the views are told afterwards.
#include "Builders.h"
#include "core/AppCore.h"
#include "Files.h"
#include "project/HistorySteps.h"
#include "SignalLog.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>

using namespace Kit;

namespace {

using Change = std::function<void(AppCore &)>;
using Typer = std::function<void(AppCore &, const QString &)>;
using Reader = std::function<QString(const AppCore &)>;

// The uids the sample site gives the first two keys of station CID 100; kKey1 is the one tests
// also read as keys[0]. The key edits look a key up by station number and uid, and an unknown uid
// changes nothing, so these must stay equal to what smallSite() builds or the key rows would
// record no step.
const QString kKey1 = QStringLiteral("00000000-0000-4000-8000-000000000001");
const QString kKey2 = QStringLiteral("00000000-0000-4000-8000-000000000002");

// Gives a reference, so that the checks read as history(core).count(). It relies on core.history()
// being non-null for as long as the core exists.
ProjectHistory &history(AppCore &core)
{
    return *core.history();
}

} // namespace

// Qt Test keeps the values of a data table by metatype, so each function type used as a column has
// to be declared, at global scope and ahead of the addColumn and QFETCH calls below. The three
// aliases must stay different std::function signatures, since a type can be declared only once.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Typer)
Q_DECLARE_METATYPE(Reader)

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first test, and init and cleanup around each test
    // function and each row of its data table. State left in the settings or in the site file
    // would otherwise reach the next row.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row. Both names have to be changed together.
    void undoAndRedoGiveBackTheRecords_data();
    void undoAndRedoGiveBackTheRecords();
    void unsetFieldsComeBackUnset();
    void changeDetectionFollows_data();
    void changeDetectionFollows();
    void editsThatChangeNothingAreNoSteps();
    void keystrokesInOneFieldAreOneStep_data();
    void keystrokesInOneFieldAreOneStep();
    void aFieldVisitEnds_data();
    void aFieldVisitEnds();
    void aChosenFunctionIsOneStep();
    void newEditAfterUndoDropsTheRedo();
    void loadAndNewProjectClearTheHistory();
    void aFailedLoadKeepsTheHistory();
    void theOldestStepsAreDropped_data();
    void theOldestStepsAreDropped();
    void operationsThatChangeNothingStayOut();
    void projectStepIsOneStep();
    void packedKeyTablesComeBackExact_data();
    void packedKeyTablesComeBackExact();
    void tablesHeldElsewhereAreNotPacked();
    void projectStepWithoutChangesOrDiscarded();
    void changesBehindTheHistoryAreNotPutBack();
    void texts_data();
    void texts();
    void viewsAfterUndo_data();
    void viewsAfterUndo();
    void theEditorFollowsWhatItShows();

private:
    // The small site loaded from a file: working lists equal the saved ones.
    void load(AppCore &core);
    // Besides giving the bytes, this moves the core's saved state to the present one and ends a
    // field visit, because it goes through the real Save as. Tests that must not disturb either
    // serialize the lists themselves.
    QByteArray saved(AppCore &core);

    // Holds the site file, the saved copies and whatever the core writes to its working directory;
    // it is deleted with the test object. Settings have a directory of their own.
    QTemporaryDir m_dir;
    QTemporaryDir m_settings;
    QString m_oldCwd;
    QString m_sitePath;
    // Numbers the files of saved(), so that each call writes and reads a new file and can't pick
    // up the bytes of an earlier one.
    int m_saves = 0;
};

// Has to finish before the first AppCore or QSettings is made: the settings path and the working
// directory hold for the whole process, and objects made earlier would still use the user's own.
void TestHistory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_settings.isValid());
    // A plain QSettings() uses the default format, and setPath below applies to the INI format
    // alone. With the native format, the clear() in init() would wipe real settings on platforms
    // that keep them in a registry or preference store.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    m_oldCwd = QDir::currentPath();
    // The core reads and writes "history" in the working directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // Only the path is fixed here; init() writes the file anew for each row.
    m_sitePath = m_dir.filePath(QStringLiteral("site.json"));
}

// Starts each row from empty settings and an untouched site file. The cap on the steps is a
// setting, so a value stored by one row of theOldestStepsAreDropped would otherwise cut the
// history of later tests.
void TestHistory::init()
{
    QSettings().clear();
    // Afresh: a plain Save writes the file loaded last.
    const ProjectDocument site = smallSite();
    // The same serializer as the product's files, so what load() reads is a regular project file.
    QVERIFY(writeFile(m_sitePath, serializeProjectDocument(site.stations, site.groups)));
}

// Clears after the row as well, so that a setting written by the last test doesn't stay behind.
void TestHistory::cleanup()
{
    QSettings().clear();
}

// The common start of the tests: a core whose lists, saved copy and file agree, with an empty
// history.
void TestHistory::load(AppCore &core)
{
    core.loadListOfStationAndGroupsQJson(m_sitePath);
    // The tests count on the order too: CID 100, CID 101 and CID 102 are rows 0, 1 and 2, and the
    // group "All" with identifier GR 1 is group 0.
    QCOMPARE(core.listOfStations.size(), 3);
    // Loading is not a step, so the counts in the tests start from 0.
    QCOMPARE(history(core).count(), 0);
}

// The project as Save as writes it.
QByteArray TestHistory::saved(AppCore &core)
{
    // The counter is raised before use, so the first file is saved-1.json.
    const QString path = m_dir.filePath(QStringLiteral("saved-%1.json").arg(++m_saves));
    core.saveListOfStationAndGroupsQJson(path);
    return readFile(path);
}

// One row for each kind of change. The expected text also fixes which name is used: stations and
// groups appear by their number or identifier, not by their display name.
void TestHistory::undoAndRedoGiveBackTheRecords_data()
{
    QTest::addColumn<Change>("setup"); // before the saved state
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("undoText");

    // Puts the cells in the order of the columns: setup, change, text. The setup does nothing
    // unless a row passes one.
    auto row = [](const char *name, const QString &text, Change c, Change setup = [](AppCore &) {}) {
        QTest::newRow(name) << setup << c << text;
    };
    const QString cid100 = QStringLiteral("CID 100");
    // Sent as name, number and address; the text takes the number.
    row("add station", "Undo add station CID 105",
        [](AppCore &c) { c.saveStation("KVT32-1", "CID 105", "192.168.0.105"); });
    row("remove station", "Undo remove station CID 101", [](AppCore &c) { c.deleteStation("CID 101"); });
    row("remove the first station", "Undo remove station CID 100", [](AppCore &c) { c.deleteStation("CID 100"); });
    row("station name", "Undo rename station CID 100",
        [=](AppCore &c) { c.updateStationName(cid100, "Dispatcher 2"); });
    // The text keeps the number the station had before the change, CID 102, although by then the
    // station is CID 150.
    row("station number", "Undo change number of station CID 102",
        [](AppCore &c) { c.updateStationId("CID 102", "CID 150"); });
    row("IP address", "Undo change IP address of station CID 100",
        [=](AppCore &c) { c.updateStationIp(cid100, "10.0.0.7"); });
    row("network mask", "Undo change network mask of station CID 100",
        [=](AppCore &c) { c.updateStationMaskNetwork(cid100, "255.255.0.0"); });
    row("gateway", "Undo change gateway of station CID 100",
        [=](AppCore &c) { c.updateStationGateway(cid100, "10.0.0.1"); });
    row("key number", "Undo change key number on station CID 100",
        [=](AppCore &c) { c.updateKeySubscriberNumberOfKey(cid100, kKey1, "12"); });
    row("key name", "Undo change key name on station CID 100",
        [=](AppCore &c) { c.updateKeySubscriberNameOfKey(cid100, kKey1, "Gate call"); });
    row("key function", "Undo change key function on station CID 100",
        [=](AppCore &c) { c.updateKeySubscriberFunctionOfKey(cid100, kKey1, "3"); });
    row("key assignment", "Undo change key assignment on station CID 100",
        [=](AppCore &c) { c.updateKeySubscriberAssignedOfKey(cid100, kKey1, "CID 102"); });
    row("key priority", "Undo change key priority on station CID 100",
        [=](AppCore &c) { c.updateKeySubscriberPriorityOfKey(cid100, kKey1, "7"); });
    row("key mode", "Undo change key mode on station CID 100",
        [=](AppCore &c) { c.updateKeySubscriberModeOfKey(cid100, kKey1, "1"); });
    // Adding a key is one step on the station, whatever default fields the new key gets.
    row("add key", "Undo add key to station CID 102", [](AppCore &c) { c.addNewKeyBlock("CID 102"); });
    row("remove key", "Undo remove key from station CID 100",
        [=](AppCore &c) { c.deleteBlock(cid100, kKey2); });
    row("add group", "Undo add group GR 2", [](AppCore &c) { c.createGroup("Group call 2", "GR 2"); });
    // The group is found by its name "All", while the text calls it by its identifier GR 1.
    row("remove group", "Undo remove group GR 1", [](AppCore &c) { c.deleteGroup("All"); });
    row("rename group", "Undo rename group GR 1", [](AppCore &c) { c.upgradeListOfGroupsName(0, "Everyone"); });
    // As with a station's number, the text holds the identifier from before the change.
    row("group identifier", "Undo change identifier of group GR 1",
        [](AppCore &c) { c.upgradeListOfGroupsIdent(0, "GR 7"); });
    // The setup appends CID 103 straight to the list, so it records no step and belongs to the
    // "before" bytes. The count stays 1, and undo must take away the membership but leave the
    // station.
    row(
        "add member", "Undo add CID 103 to group GR 1",
        [](AppCore &c) { c.addNewStationToGroup("All", "CID 103"); },
        [](AppCore &c) { c.listOfStations.append(station("Yard", "CID 103")); });
    row("remove member", "Undo remove CID 101 from group GR 1",
        [](AppCore &c) { c.deleteStationFromGroup("All", "CID 101"); });
    // The import makes one step for the whole batch; the 2 in the text is the number of stations
    // given.
    row("import of stations", "Undo import 2 stations", [](AppCore &c) {
        c.stationIo()->importStations({station("Yard", "CID 200"), station("Dock", "CID 201")});
    });
    // Address, mask and gateway of two stations change at once and still make one step. CID 101
    // lies between them and is left out, so the changed rows are not neighbours.
    row("addresses given to many stations", "Undo give addresses to 2 stations", [](AppCore &c) {
        QVERIFY(c.addresses()->assignAddresses({"CID 100", "CID 102"}, "10.1.0.10", "255.255.0.0", "10.1.0.1"));
    });
    // The rows go from 100, 101, 102 to 100, 102, 200. The list is three long before and after, so
    // its length alone can't show that a station was removed.
    row("a station removed and one added in one step", "Undo import 1 stations", [](AppCore &c) {
        // The same length, each row after the removed one another record.
        ProjectStep step(*c.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "import %n stations"), 1);
        // Three separate changes, each a step by itself elsewhere, are gathered by the ProjectStep
        // until it leaves scope at the end of the lambda. The text's number is the 1 handed to the
        // step, not a count of these changes.
        c.deleteStation("CID 101");
        c.updateStationName("CID 100", "Dispatcher 2");
        c.saveStation("KVT16-1", "CID 200", "10.0.0.1");
    });
    // Here the list gets shorter: row 1 changes from CID 101 to CID 102 and row 2 is gone. Undo
    // has to put the station back in the middle, not at the end.
    row("a station removed in the middle in one step", "Undo import 1 stations", [](AppCore &c) {
        ProjectStep step(*c.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "import %n stations"), 1);
        c.deleteStation("CID 101");
    });
    // Mixes additions, an edit and a group change, so the step must cover both lists.
    row("whole-site step", "Undo import 2 stations", [](AppCore &c) {
        ProjectStep step(*c.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "import %n stations"), 2);
        c.saveStation("KVT16-1", "CID 200", "10.0.0.1");
        c.saveStation("RM1-1", "CID 201", "10.0.0.2");
        c.updateStationIp("CID 100", "10.0.0.100");
        // Written into the list directly and not through a slot. Inside a ProjectStep undo must
        // give this back as well.
        c.listOfGroups[0].name = QStringLiteral("Site");
    });
}

// Compares whole files, so any field that undo or redo left different shows up, not only the
// edited one.
void TestHistory::undoAndRedoGiveBackTheRecords()
{
    QFETCH(Change, setup);
    QFETCH(Change, change);
    QFETCH(QString, undoText);
    AppCore core;
    load(core);
    setup(core);
    // Taken after the setup, so the setup's own changes count as the starting point.
    const QByteArray before = saved(core);
    change(core);
    const QByteArray after = saved(core);
    // Without this, a change that did nothing would pass the undo comparisons below.
    QVERIFY(after != before);
    QCOMPARE(history(core).count(), 1);
    QCOMPARE(history(core).undoText(), undoText);
    // With nothing to redo the text is the bare word, with no description after it.
    QCOMPARE(history(core).redoText(), QStringLiteral("Redo"));

    core.history()->undo();
    QCOMPARE(saved(core), before);
    QVERIFY(!history(core).canUndo());
    // Swaps the first four letters: "Undo add group GR 2" must come back as "Redo add group GR 2",
    // so both directions share one description.
    QCOMPARE(history(core).redoText(), QString(undoText).replace(0, 4, QStringLiteral("Redo")));
    core.history()->redo();
    QCOMPARE(saved(core), after);
    // And once more, both ways.
    core.history()->undo();
    QCOMPARE(saved(core), before);
    core.history()->redo();
    QCOMPARE(saved(core), after);
    // Going back and forth moves along the one step and must not record new ones.
    QCOMPARE(history(core).count(), 1);
}

// A new key's priority and mode are unset (null), not empty: undoing an edit
// of them gives back the null string.
void TestHistory::unsetFieldsComeBackUnset()
{
    AppCore core;
    load(core);
    core.addNewKeyBlock(QStringLiteral("CID 102"));
    const QString uid = core.listOfStations[2].keys.first().uid;
    // Closes the visit after the key was added, so that the undo below concerns the priority alone
    // and the key is still there to look at.
    core.history()->endFieldVisit();
    core.updateKeySubscriberPriorityOfKey(QStringLiteral("CID 102"), uid, QStringLiteral("3"));
    core.history()->undo();
    // In Qt a null string compares equal to an empty one, so only isNull() can tell that the unset
    // state came back.
    QVERIFY(core.listOfStations[2].keys.first().priority.isNull());
    core.history()->redo();
    QCOMPARE(core.listOfStations[2].keys.first().priority, QStringLiteral("3"));
}

// The saved state can lie at either end of the history: at its start after a load, or after the
// last edit once Save as has run.
void TestHistory::changeDetectionFollows_data()
{
    QTest::addColumn<bool>("saveAfterTheEdit");
    QTest::newRow("saved state loaded") << false;
    QTest::newRow("saved state written by Save as") << true;
}

// Undo to the saved state means no unsaved changes, redo away from it
// means changes again; the saved copies decide, as before.
void TestHistory::changeDetectionFollows()
{
    QFETCH(bool, saveAfterTheEdit);
    AppCore core;
    load(core);
    // Listens to just the two possible answers of checkChanges: ask about unsaved changes, or
    // close at once.
    SignalLog log(&core, {QStringLiteral("closeMainWindow"), QStringLiteral("windowChangesBeforeSave")});
    // True when checkChanges would ask the user. The log is emptied first, so an answer from an
    // earlier call can't count, and the whole list is compared, so a second signal would fail it.
    auto asks = [&] {
        log.clear();
        core.checkChanges(true);
        return log.entries == QStringList{QStringLiteral("windowChangesBeforeSave()")};
    };
    core.updateStationName(QStringLiteral("CID 101"), QStringLiteral("Gate 2"));
    core.history()->endFieldVisit();
    core.deleteStation(QStringLiteral("CID 102"));
    // The saved state is now the one without CID 102, so undo leads away from it and redo leads
    // back, the reverse of the loaded case below.
    if (saveAfterTheEdit) {
        saved(core);
        QVERIFY(!asks());
        core.history()->undo(); // the station is back: not what was saved
        QVERIFY(asks());
        core.history()->redo();
        QVERIFY(!asks());
        return;
    }
    // Two steps lie between here and the loaded state: the new name of CID 101 and the removal of
    // CID 102. Both must be undone before the question goes away.
    QVERIFY(asks());
    core.history()->undo();
    QVERIFY(asks()); // the name is still changed
    core.history()->undo();
    QVERIFY(!asks());
    // The log still holds the answer to the last asks(): the core did say that the window may
    // close, and didn't merely stay silent.
    QCOMPARE(log.entries, QStringList{QStringLiteral("closeMainWindow()")});
    core.history()->redo();
    QVERIFY(asks());
    core.history()->undo();
    QVERIFY(!asks());
}

// A value set to what it already was, a refused key number or group name,
// an unknown station: nothing to undo.
void TestHistory::editsThatChangeNothingAreNoSteps()
{
    AppCore core;
    load(core);
    // "Dispatcher" is the name CID 100 has in the sample site.
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Dispatcher"));
    core.updateStationIp(QStringLiteral("CID 999"), QStringLiteral("10.0.0.1"));
    core.updateKeySubscriberNumberOfKey(QStringLiteral("CID 100"), kKey1, QStringLiteral("129"));
    core.updateKeySubscriberNumberOfKey(QStringLiteral("CID 100"), kKey1, QStringLiteral("01"));
    core.updateKeySubscriberNameOfKey(QStringLiteral("CID 100"), QStringLiteral("no-such-uid"), QStringLiteral("x"));
    core.deleteStation(QStringLiteral("CID 999"));
    core.deleteBlock(QStringLiteral("CID 100"), QStringLiteral("no-such-uid"));
    // The one real change here. It also gives the refused edits below a second group, at index 1,
    // to work on.
    core.createGroup(QStringLiteral("Other"), QStringLiteral("GR 2"));
    core.history()->endFieldVisit();
    core.upgradeListOfGroupsName(1, QStringLiteral("All"));   // in use: refused
    core.upgradeListOfGroupsIdent(1, QStringLiteral("GR 1")); // in use: refused
    core.addNewStationToGroup(QStringLiteral("All"), QStringLiteral("CID 100")); // a member already
    core.deleteStationFromGroup(QStringLiteral("Other"), QStringLiteral("CID 100"));
    // Had any of the other calls been recorded, even one that left the data as it was, the count
    // would be higher.
    QCOMPARE(history(core).count(), 1); // the group added
}

// Each row pairs a Typer, which sends the field's whole text as the editor does after a keystroke,
// with a Reader for the same field. The two must point at the same record, or the test would
// compare a field nobody typed in.
void TestHistory::keystrokesInOneFieldAreOneStep_data()
{
    QTest::addColumn<Typer>("type");
    QTest::addColumn<Reader>("read");

    const QString cid = QStringLiteral("CID 100");
    QTest::newRow("station name") << Typer([=](AppCore &c, const QString &t) { c.updateStationName(cid, t); })
                                  << Reader([](const AppCore &c) { return c.listOfStations[0].name; });
    QTest::newRow("IP address") << Typer([=](AppCore &c, const QString &t) { c.updateStationIp(cid, t); })
                                << Reader([](const AppCore &c) { return c.listOfStations[0].ip; });
    QTest::newRow("key name")
        << Typer([=](AppCore &c, const QString &t) { c.updateKeySubscriberNameOfKey(cid, kKey1, t); })
        << Reader([](const AppCore &c) { return c.listOfStations[0].keys[0].name; });
    QTest::newRow("key priority")
        << Typer([=](AppCore &c, const QString &t) { c.updateKeySubscriberPriorityOfKey(cid, kKey1, t); })
        << Reader([](const AppCore &c) { return c.listOfStations[0].keys[0].priority; });
    QTest::newRow("group name") << Typer([](AppCore &c, const QString &t) { c.upgradeListOfGroupsName(0, t); })
                                << Reader([](const AppCore &c) { return c.listOfGroups[0].name; });
    QTest::newRow("group identifier")
        << Typer([](AppCore &c, const QString &t) { c.upgradeListOfGroupsIdent(0, t); })
        << Reader([](const AppCore &c) { return c.listOfGroups[0].id; });
}

void TestHistory::keystrokesInOneFieldAreOneStep()
{
    QFETCH(Typer, type);
    QFETCH(Reader, read);
    AppCore core;
    load(core);
    // Read from the core and not written out, so the test fits any field whatever its first value
    // is.
    const QString original = read(core);
    QString typed = original;
    // Sends the original text with "a", then "ab", then "abc" added: three edits of one field in
    // one visit.
    for (const QChar ch : QStringLiteral("abc")) {
        typed += ch;
        type(core, typed);
    }
    QCOMPARE(history(core).count(), 1);
    // Typed back to what it was, in the same visit: no step at all.
    while (typed.size() > original.size()) {
        // Goes back through "ab" and "a" to the original text. The third edit equals the value
        // from before the visit, so the step has nothing left to undo and must vanish, not stay as
        // an empty one.
        typed.chop(1);
        type(core, typed);
    }
    QCOMPARE(history(core).count(), 0);
    // The first step runs from the original text to "xy", the second from "xy" to "xyz". The visit
    // ended between them, so the two undos stop at "xy" on the way back.
    type(core, original + QStringLiteral("xy"));
    core.history()->endFieldVisit();
    type(core, original + QStringLiteral("xyz"));
    QCOMPARE(history(core).count(), 2);
    core.history()->undo();
    QCOMPARE(read(core), original + QStringLiteral("xy"));
    core.history()->undo();
    QCOMPARE(read(core), original);
}

// The events that must close a field visit. After any of them, typing in the same field starts a
// new step.
void TestHistory::aFieldVisitEnds_data()
{
    QTest::addColumn<Change>("end");
    QTest::newRow("focus lost or Enter") << Change([](AppCore &c) { c.history()->endFieldVisit(); });
    // Save without a path writes to the file loaded last, which init() renews for the next row.
    QTest::newRow("Save") << Change([](AppCore &c) { c.saveListOfStationAndGroupsQJson(); });
    QTest::newRow("Save as") << Change([](AppCore &c) {
        // The current directory is the temporary one set in initTestCase.
        c.saveListOfStationAndGroupsQJson(QDir::current().filePath(QStringLiteral("visit.json")));
    });
    QTest::newRow("another station selected")
        << Change([](AppCore &c) { c.sendCurrentIndexOfDigitalStation(1, QStringLiteral("CID 101")); });
    // Selecting ends the visit by itself; the selection needn't change.
    QTest::newRow("the same station selected again")
        << Change([](AppCore &c) { c.sendCurrentIndexOfDigitalStation(0, QStringLiteral("CID 100")); });
    QTest::newRow("groups editor shown") << Change([](AppCore &c) { c.enableVisibleGroups(); });
}

void TestHistory::aFieldVisitEnds()
{
    QFETCH(Change, end);
    AppCore core;
    load(core);
    // With a working end, "D1" and "D12" are two steps. If the end did nothing, the second edit
    // would merge into the first and the count would be 1.
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("D1"));
    end(core);
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("D12"));
    QCOMPARE(history(core).count(), 2);
    // Without an end, the field's keystrokes go on in one step.
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("D123"));
    QCOMPARE(history(core).count(), 2);
}

// The function picker sends the function, the emptied assignment, the
// function's priority and mode: one step, named for the function.
void TestHistory::aChosenFunctionIsOneStep()
{
    AppCore core;
    load(core);
    const QString cid = QStringLiteral("CID 100");
    // A copy of the whole key, because the four calls below touch four of its fields and undo has
    // to restore them together.
    const StationKey before = core.listOfStations[0].keys[0];
    core.history()->endFieldVisit(); // the picker's button took the focus
    core.updateKeySubscriberFunctionOfKey(cid, kKey1, QStringLiteral("3"));
    core.updateKeySubscriberAssignedOfKey(cid, kKey1, QString());
    core.updateKeySubscriberPriorityOfKey(cid, kKey1, QStringLiteral("4"));
    core.updateKeySubscriberModeOfKey(cid, kKey1, QStringLiteral("2"));
    core.history()->endFieldVisit();
    // Edits of different fields merge here because they belong to the same key and follow its
    // function change in one visit. The step keeps the text of the edit that opened it.
    QCOMPARE(history(core).count(), 1);
    QCOMPARE(history(core).undoText(), QStringLiteral("Undo change key function on station CID 100"));
    core.history()->undo();
    QVERIFY(core.listOfStations[0].keys[0] == before);
    // Another key, or a field of the station, is a step of its own.
    core.updateKeySubscriberNameOfKey(cid, kKey1, QStringLiteral("a"));
    core.updateKeySubscriberNameOfKey(cid, kKey2, QStringLiteral("b"));
    core.updateStationName(cid, QStringLiteral("c"));
    // No visit was ended between the three, so it is the change of key or field that parts them.
    // The undone function step is dropped by the first new edit, otherwise the count would be 4.
    QCOMPARE(history(core).count(), 3);
}

void TestHistory::newEditAfterUndoDropsTheRedo()
{
    AppCore core;
    load(core);
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("One"));
    core.history()->endFieldVisit();
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Two"));
    core.history()->undo();
    // Makes sure there is a redo to lose, so that the check after the next edit means something.
    QVERIFY(history(core).canRedo());
    // Undo ended the visit: this is a new step, not a merge into "One".
    core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Three"));
    QVERIFY(!history(core).canRedo());
    // "One" and "Three" are left; the undone "Two" has gone from the list and not only from the
    // redo.
    QCOMPARE(history(core).count(), 2);
    core.history()->undo();
    // The undo of "Three" stops at "One". A merge would have gone back further, to "Dispatcher".
    QCOMPARE(core.listOfStations[0].name, QStringLiteral("One"));
}

void TestHistory::loadAndNewProjectClearTheHistory()
{
    AppCore core;
    load(core);
    // Watches the signal for the whole test; the views need it to refresh the texts and the
    // enabled state of undo and redo.
    QSignalSpy changed(&history(core), &ProjectHistory::changed);
    core.deleteStation(QStringLiteral("CID 100"));
    QVERIFY(history(core).canUndo());
    core.loadListOfStationAndGroupsQJson(m_sitePath);
    QVERIFY(!history(core).canUndo());
    QVERIFY(!history(core).canRedo());
    QCOMPARE(history(core).undoText(), QStringLiteral("Undo"));
    // Removes and undoes, so that the clearing by a new project is tried with a step waiting for
    // redo, while the load above was tried with one waiting for undo.
    core.deleteStation(QStringLiteral("CID 100"));
    core.history()->undo();
    QVERIFY(history(core).canRedo());
    core.resetCurrentStateForProject();
    QCOMPARE(history(core).count(), 0);
    // At least one signal for each of the five events: removal, load, removal, undo, new project.
    // More are allowed, so the history may report in smaller pieces.
    QVERIFY(changed.count() >= 5);
    // Nothing left to undo or redo: both do nothing.
    SignalLog log(&core);
    core.history()->undo();
    core.history()->redo();
    QVERIFY(log.entries.isEmpty());
}

// The file doesn't exist, so the lists stay as they were, and steps recorded against them must
// stay usable. Clearing before the file is known to be readable would break this.
void TestHistory::aFailedLoadKeepsTheHistory()
{
    AppCore core;
    load(core);
    core.deleteStation(QStringLiteral("CID 100"));
    core.loadListOfStationAndGroupsQJson(m_dir.filePath(QStringLiteral("missing.json")));
    QVERIFY(history(core).canUndo());
    core.history()->undo();
    QCOMPARE(core.listOfStations.first().id, QStringLiteral("CID 100"));
}

// A missing, unreadable or zero setting falls back to 1000; a usable number replaces it.
void TestHistory::theOldestStepsAreDropped_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("cap");
    QTest::newRow("default") << QVariant() << 1000;
    QTest::newRow("setting 3") << QVariant(3) << 3;
    QTest::newRow("setting not a number") << QVariant(QStringLiteral("many")) << 1000;
    QTest::newRow("setting 0") << QVariant(0) << 1000;
}

void TestHistory::theOldestStepsAreDropped()
{
    QFETCH(QVariant, setting);
    QFETCH(int, cap);
    // An invalid QVariant stands for "no setting at all" and is not written. The value is stored
    // before the core is made, so the core has it from the start.
    if (setting.isValid())
        QSettings().setValue(QLatin1String(ProjectHistory::limitSetting), setting);
    AppCore core;
    load(core);
    // Two more than fit, so exactly the two oldest must go.
    const int steps = cap + 2;
    for (int i = 1; i <= steps; ++i) {
        core.updateStationIp(QStringLiteral("CID 101"), QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250));
        // Without this all the edits would merge into one step, being keystrokes in one field.
        core.history()->endFieldVisit();
    }
    QCOMPARE(history(core).count(), cap);
    int undone = 0;
    while (history(core).canUndo()) {
        core.history()->undo();
        ++undone;
    }
    // Counted by undoing, not only read from count(), so the steps kept are shown to be really
    // there. With the cap at 3, steps 3, 4 and 5 of 5 are undone and the address stops at step
    // 2's.
    QCOMPARE(undone, cap);
    // The two oldest steps went: the address of step 2 stays.
    QCOMPARE(core.listOfStations[1].ip, QStringLiteral("10.0.0.2"));
}

// Device operations, checks and the views' requests change no record and
// leave the history as it is.
void TestHistory::operationsThatChangeNothingStayOut()
{
    AppCore core;
    load(core);
    core.startVerificationStations();
    core.startVerificationStation(QStringLiteral("CID 100"));
    core.saveIP(QStringLiteral("10.1.2.3"));
    core.getListOfStations();
    core.getListOfStationsAndGroups();
    core.updateAllViewsWithPostion();
    core.getInformationForProgrammerWindow();
    core.statusChangedJson(QStringLiteral("100"), QStringLiteral("1.00"), QStringLiteral("fw.bin"),
                           QStringLiteral("00:11:22:33:44:55"), QStringLiteral("192.168.0.100"));
    core.receiveFromQmlMacro(QStringLiteral("Alarm"), 1, QStringLiteral("Leave the building"), 3);
    // Saving ends a field visit but isn't a change, so it must not appear as a step.
    core.saveListOfStationAndGroupsQJson();
    QCOMPARE(history(core).count(), 0);
}

void TestHistory::projectStepIsOneStep()
{
    AppCore core;
    load(core);
    const QByteArray before = saved(core);
    {
        // The step lasts until the closing brace. Only then is it recorded, so the inner block is
        // what ends it before the checks that follow.
        ProjectStep outer(*core.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "import %n stations"), 3);
        for (int i = 0; i < 3; ++i)
            core.saveStation(QStringLiteral("KVT16-%1").arg(i), QStringLiteral("CID %1").arg(300 + i),
                             QStringLiteral("10.0.0.%1").arg(i));
        {
            // A step inside a step is part of it.
            ProjectStep inner(*core.history(), "inner");
            // Still belongs to the outer step; when the inner one leaves scope nothing is
            // recorded.
            core.deleteStation(QStringLiteral("CID 101"));
        }
        core.upgradeListOfGroupsName(0, QStringLiteral("Site"));
        // Nothing is in the history while the outer step is open, although five changes have been
        // made.
        QCOMPARE(history(core).count(), 0);
        // No undo in the middle of a step.
        core.history()->undo();
        // Three loaded stations plus three added minus CID 101 gives five. An undo that took
        // effect here would change this number.
        QCOMPARE(core.listOfStations.size(), 5);
    }
    QCOMPARE(history(core).count(), 1);
    // The text and the number come from the outer step; the inner one's text isn't used.
    QCOMPARE(history(core).undoText(), QStringLiteral("Undo import 3 stations"));
    const QByteArray after = saved(core);
    core.history()->undo();
    QCOMPARE(saved(core), before);
    core.history()->redo();
    QCOMPARE(saved(core), after);
}

// A key table that only the history holds (one a copy replaced) is kept
// packed, its uids as 16 bytes where they have the usual form: undo and redo
// give back the very records, whatever text the uids were.
void TestHistory::packedKeyTablesComeBackExact_data()
{
    QTest::addColumn<QString>("uid");    // of the targets' first key before the copies
    QTest::addColumn<QString>("number"); // of their second key
    QTest::addColumn<bool>("keyAdded");  // a key added to a target between the copies

    // The usual form: 36 characters, lower-case hex, dashes at positions 8, 13, 18 and 23. The
    // rows below each break one part of it, and 16 bytes alone could not tell them from it.
    const QString canonical = QStringLiteral("3f2c8a1e-9b7d-4e6f-a5c4-0123456789ab");
    const QString two = QStringLiteral("2");
    QTest::newRow("canonical") << canonical << two << false;
    // The value is the same as the canonical one, but the letters' case would be lost if it were
    // kept as bytes only.
    QTest::newRow("uid in upper case") << canonical.toUpper() << two << false;
    QTest::newRow("uid in braces") << QStringLiteral("{%1}").arg(canonical) << two << false;
    QTest::newRow("uid not hex") << QString(canonical).replace(0, 1, QStringLiteral("g")) << two << false;
    // Replaces the dash at 8 and the "9" after it by "a-", so the text keeps its length of 36
    // while the dash moves to position 9. A check of the length alone would let it through.
    QTest::newRow("uid with a dash elsewhere") << QString(canonical).replace(8, 2, QStringLiteral("a-")) << two
                                               << false;
    QTest::newRow("uid of 36 letters") << QString(36, QLatin1Char('a')) << two << false;
    // Empty and null compare equal, so they get a row each and the test asks isNull() as well.
    QTest::newRow("empty uid") << QStringLiteral("") << two << false;
    QTest::newRow("null uid") << QString() << two << false;
    // 255 is the largest value one byte holds and 256 the first beyond it. "02" has the value 2
    // but must not come back as "2", so a number can be kept by value only if that gives the same
    // text again.
    QTest::newRow("number 255") << canonical << QStringLiteral("255") << false;
    QTest::newRow("number 256") << canonical << QStringLiteral("256") << false;
    QTest::newRow("number 02") << canonical << QStringLiteral("02") << false;
    QTest::newRow("number 0") << canonical << QStringLiteral("0") << false;
    QTest::newRow("number not a number") << canonical << QStringLiteral("x") << false;
    QTest::newRow("empty number") << canonical << QStringLiteral("") << false;
    QTest::newRow("null number") << canonical << QString() << false;
    // A key added and renamed between the copies makes the target's table differ from the
    // source's, so the second copy replaces a table the history also knows from smaller steps.
    QTest::newRow("keys added after the copy") << canonical << two << true;
}

void TestHistory::packedKeyTablesComeBackExact()
{
    QFETCH(QString, uid);
    QFETCH(QString, number);
    QFETCH(bool, keyAdded);
    AppCore core;
    load(core);
    const QString source = QStringLiteral("CID 100");
    const QStringList targets{QStringLiteral("CID 101"), QStringLiteral("CID 102")};
    // Tables that neither the file nor the saved copy hold, so that only
    // the history keeps them once the copy replaces them; made anew each
    // time, so that what the test compares with holds none of them.
    auto ownKeys = [&uid, &number] {
        QVector<StationKey> own;
        for (int k = 1; k <= 4; ++k) {
            // Kit:: is needed although the namespace is in use: the variable being declared here
            // is also called key and hides the function within its own initializer.
            StationKey key = keyNamed(Kit::key(QString::number(k), QStringLiteral("1"), QStringLiteral("CID 100")),
                                      QStringLiteral("Own %1").arg(k));
            key.uid = QStringLiteral("3f2c8a1e-9b7d-4e6f-a5c4-00000000000%1").arg(k);
            own.append(key);
        }
        // Overwrites two of the four regular keys with the row's values; the others stay in the
        // usual form, so a table can mix keys that fit the short form with ones that don't.
        own[0].uid = uid;
        own[1].number = number;
        own[2].priority = QString(); // unset, not empty
        return own;
    };
    // Written directly, so these tables are in no step and not in the saved copy. Each station
    // gets a table of its own, not a shared one.
    core.listOfStations[1].keys = ownKeys();
    core.listOfStations[2].keys = ownKeys();
    // Serializes in memory and doesn't use saved(): a Save as would renew the saved copy, which
    // would then hold the tables too and keep them from being packed.
    auto bytes = [&core] { return serializeProjectDocument(core.listOfStations, core.listOfGroups); };
    // The state after each step, in order, so that states[i] is the project with i steps done.
    // Each recorded step below has to be followed by one append, or the loops would compare the
    // wrong states.
    QVector<QByteArray> states{bytes()};
    const QVector<StationKey> expected = ownKeys();

    QVERIFY(core.keyTables()->copyKeyTable(source, targets, true) > 0);
    QCOMPARE(history(core).packedKeyTables(), 2); // the targets' own tables, in the copy's step
    states.append(bytes());
    if (keyAdded) {
        core.addNewKeyBlock(QStringLiteral("CID 102"));
        // The core makes up the new key's uid, so it is read back here to address the key in the
        // next edit.
        const QString added = core.listOfStations[2].keys.last().uid;
        core.history()->endFieldVisit();
        states.append(bytes());
        core.updateKeySubscriberNameOfKey(QStringLiteral("CID 102"), added, QStringLiteral("Added"));
        core.history()->endFieldVisit();
        states.append(bytes());
    }
    // Another table to copy, so that the first copy's tables go too.
    core.updateKeySubscriberNameOfKey(source, kKey1, QStringLiteral("Gate call"));
    core.history()->endFieldVisit();
    states.append(bytes());
    QVERIFY(core.keyTables()->copyKeyTable(source, targets, true) > 0);
    states.append(bytes());
    QVERIFY(history(core).packedKeyTables() > 2);

    // Starts at the state before the last one. With four states there are three steps, and the
    // undos are compared with states 2, 1 and 0.
    for (int i = states.size() - 2; i >= 0; --i) {
        core.history()->undo();
        QCOMPARE(bytes(), states.at(i));
    }
    QVERIFY(!history(core).canUndo());
    for (int i = 1; i <= 2; ++i) {
        // The keys are compared as records besides the file bytes, because the strings' null state
        // matters as well as their text.
        const QVector<StationKey> &keys = core.listOfStations.at(i).keys;
        QCOMPARE(keys, expected);
        for (int k = 0; k < keys.size(); ++k) {
            // The comparison of the records above can't part null from empty, so the fields that
            // rows or ownKeys() leave unset are asked one by one.
            QCOMPARE(keys.at(k).uid.isNull(), expected.at(k).uid.isNull());
            QCOMPARE(keys.at(k).number.isNull(), expected.at(k).number.isNull());
            QCOMPARE(keys.at(k).priority.isNull(), expected.at(k).priority.isNull());
        }
    }
    // Redo must give the same bytes from the unpacked tables, up to the last state.
    for (int i = 1; i < states.size(); ++i) {
        core.history()->redo();
        QCOMPARE(bytes(), states.at(i));
    }
    // And down again once the tables were unpacked and put back.
    for (int i = states.size() - 2; i >= 0; --i) {
        // A third pass, because undoing and redoing may unpack and pack a table again, and a loss
        // there would only show after the first round trip.
        core.history()->undo();
        QCOMPARE(bytes(), states.at(i));
    }
}

// The tables something else still holds stay as they are (packed they would
// be held twice): the saved copy of change detection, a group's member.
void TestHistory::tablesHeldElsewhereAreNotPacked()
{
    // Packing saves memory only if it lets go of the last full copy. QVector shares its data
    // between copies, so a table that another list still refers to costs the history nothing
    // extra.
    AppCore core;
    load(core);
    const QByteArray before = saved(core);
    const QString source = QStringLiteral("CID 100");
    const QStringList targets{QStringLiteral("CID 101")};
    QVERIFY(core.keyTables()->copyKeyTable(source, targets, true) > 0);
    QCOMPARE(history(core).packedKeyTables(), 0); // the loaded table: the saved copy's
    // A group's member is a copy of the station, its keys too.
    core.createGroup(QStringLiteral("Gate only"), QStringLiteral("GR 2"));
    // The member takes over CID 101's present table, the one the first copy brought.
    core.addNewStationToGroup(QStringLiteral("Gate only"), QStringLiteral("CID 101"));
    core.updateKeySubscriberNameOfKey(source, kKey1, QStringLiteral("Gate call"));
    core.history()->endFieldVisit();
    // The table replaced now is held by the member of "Gate only", so again none may be packed.
    QVERIFY(core.keyTables()->copyKeyTable(source, targets, true) > 0);
    QCOMPARE(history(core).packedKeyTables(), 0);
    // The removed group, which the history keeps, still holds the first
    // copy's table.
    core.deleteGroup(QStringLiteral("Gate only"));
    core.updateKeySubscriberNameOfKey(source, kKey1, QStringLiteral("Gate"));
    core.history()->endFieldVisit();
    // Packed: the second copy's table (in its step and in the next one's)
    // and the source's between its two edits (in both edits' steps).
    QVERIFY(core.keyTables()->copyKeyTable(source, targets, true) > 0);
    // The number counts places in the steps, so a table kept by two neighbouring steps counts
    // twice.
    QCOMPARE(history(core).packedKeyTables(), 4);
    // Undoes everything, through packed and unpacked tables alike, back to the loaded project.
    while (history(core).canUndo())
        core.history()->undo();
    QCOMPARE(saved(core), before);
}

void TestHistory::projectStepWithoutChangesOrDiscarded()
{
    AppCore core;
    load(core);
    const QByteArray before = saved(core);
    {
        // A step is recorded for what differs at its end, so one without a change leaves no entry,
        // not even an empty one.
        ProjectStep step(*core.history(), "nothing");
        core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Dispatcher")); // as it was
    }
    {
        ProjectStep step(*core.history(), "failed import");
        core.saveStation(QStringLiteral("KVT16-9"), QStringLiteral("CID 900"), QStringLiteral("10.0.0.9"));
        core.deleteStation(QStringLiteral("CID 100"));
        // Discard puts back what the step already did, here an addition and a removal, and records
        // nothing. The bytes are compared below because a count of 0 alone would not show that the
        // lists were restored.
        step.discard();
    }
    QCOMPARE(history(core).count(), 0);
    QCOMPARE(saved(core), before);
}

// A test or a tool that edits the lists directly, outside every slot: a step
// that no longer fits is dropped rather than put back wrongly.
void TestHistory::changesBehindTheHistoryAreNotPutBack()
{
    AppCore core;
    load(core);
    core.updateStationName(QStringLiteral("CID 102"), QStringLiteral("Store"));
    // Goes around the history, so the recorded rename points at row 2 of a list that is now empty.
    core.listOfStations.clear();
    core.history()->undo();
    QVERIFY(core.listOfStations.isEmpty());
    // The step that didn't fit is gone from the history, not left waiting for another try.
    QCOMPARE(history(core).count(), 0);
}

// The expected list follows the order of the reads in texts(): undo and redo text at the start,
// after the removal and after its undo, then the undo text of a group's renaming. That makes seven
// entries for each language.
void TestHistory::texts_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QStringList>("expected"); // nothing, after a removal, after its undo

    QTest::newRow("English") << false
                             << QStringList{"Undo", "Redo", "Undo remove station CID 101", "Redo",
                                            "Undo", "Redo remove station CID 101", "Undo rename group GR 1"};
    QTest::newRow("Russian") << true
                             << QStringList{QStringLiteral("Отменить"), QStringLiteral("Повторить"),
                                            QStringLiteral("Отменить удаление станции CID 101"),
                                            QStringLiteral("Повторить"), QStringLiteral("Отменить"),
                                            QStringLiteral("Повторить удаление станции CID 101"),
                                            QStringLiteral("Отменить переименование группы GR 1")};
}

void TestHistory::texts()
{
    QFETCH(bool, russian);
    QFETCH(QStringList, expected);
    // Declared before the core and kept until the end of the test, because the application only
    // refers to the translator and doesn't own it.
    QTranslator translator;
    if (russian) {
        // The Russian texts come from the resources built into the test, so a missing resource
        // fails here and not as a wrong text later.
        QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    AppCore core;
    load(core);
    // Through the property the Edit menu reads.
    QObject *h = core.property("history").value<QObject *>();
    QVERIFY(h);
    // Reads by property name, as QML does. A renamed property would give an invalid value and so
    // an empty text, which the comparison catches.
    auto texts = [h] { return QStringList{h->property("undoText").toString(), h->property("redoText").toString()}; };
    QStringList seen = texts();
    core.deleteStation(QStringLiteral("CID 101"));
    seen << texts();
    core.history()->undo();
    seen << texts();
    // A new edit after the undo, so the removal can no longer be redone; the last check, canRedo
    // false, depends on it.
    core.upgradeListOfGroupsName(0, QStringLiteral("Everyone"));
    seen << h->property("undoText").toString();
    QCOMPARE(seen, expected);
    QCOMPARE(h->property("canUndo").toBool(), true);
    QCOMPARE(h->property("canRedo").toBool(), false);
    // A translator is installed for the whole application and would turn the texts of later tests
    // into Russian.
    QCoreApplication::removeTranslator(&translator);
}

// What the views are told, without the rows themselves.
const QStringList kViewSignals = {"sendClearAllListOfStations", "sendClearAllListOfGroups", "historyStationInserted",
                                  "historyStationRemoved", "historyStationChanged", "sendVisibleSubsriber",
                                  "sendVisibleGroups", "sendNameOfStation", "clearVisibleSubsriber",
                                  "historyStationShown", "historyGroupShown", "historyStepApplied"};

// Lists the exact signals, in order, that bring the views in line after one undo or redo. Small
// steps touch single rows; only a step over the whole site refills the lists.
void TestHistory::viewsAfterUndo_data()
{
    QTest::addColumn<Change>("prepare"); // what the views showed
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("undo"); // false: undo, then redo
    QTest::addColumn<QStringList>("told");

    // Both lists are cleared after a whole-site step; a change to a group's name or to the list of
    // groups clears only the groups.
    const QStringList refill = {"sendClearAllListOfStations()", "sendClearAllListOfGroups()"};
    const QStringList groupRefill = {"sendClearAllListOfGroups()"};
    // The signals expected when the editor is moved to a station: it appears, the groups editor
    // hides, and the row and number follow. The key is empty when the step concerns no key that
    // still exists.
    auto show = [](int row, const QString &id, const QString &key = QString()) {
        return QStringList{"sendVisibleSubsriber(true)", "sendVisibleGroups(false)",
                           QStringLiteral("sendNameOfStation(%1, %2)").arg(row).arg(id),
                           QStringLiteral("historyStationShown(%1, %2, %3)").arg(row).arg(id, key),
                           "historyStepApplied()"};
    };
    // Puts CID 101 in the editor first, so that moving to another station is a visible effect of
    // the undo.
    const Change showGate = [](AppCore &c) { c.sendCurrentIndexOfDigitalStation(1, QStringLiteral("CID 101")); };
    const Change nothing = [](AppCore &) {};

    QTest::newRow("station removed, undone: its row back, the editor on it")
        << showGate << Change([](AppCore &c) { c.deleteStation(QStringLiteral("CID 102")); }) << true
        << QStringList{"historyStationInserted(2, Workshop, CID 102)"} + show(2, "CID 102");
    // The navigator shows no key names, so its rows get no signal; only the editor moves to CID
    // 100 and its second key.
    QTest::newRow("key edited on another station: the editor there, on the key, lists untouched")
        << showGate
        << Change([](AppCore &c) { c.updateKeySubscriberNameOfKey(QStringLiteral("CID 100"), kKey2, "x"); }) << true
        << show(0, "CID 100", kKey2);
    // Undo removes the key that was added, so there is none to point at and the last argument of
    // historyStationShown is empty.
    QTest::newRow("key added, undone: the station, no key of its own")
        << showGate << Change([](AppCore &c) { c.addNewKeyBlock(QStringLiteral("CID 101")); }) << true
        << show(1, "CID 101");
    QTest::newRow("key removed, undone: on the key again")
        << showGate << Change([](AppCore &c) { c.deleteBlock(QStringLiteral("CID 100"), kKey1); }) << true
        << show(0, "CID 100", kKey1);
    // The arguments are the row, the number the views know it by, then the name and number it has
    // now.
    QTest::newRow("station renamed: its navigator row too")
        << showGate << Change([](AppCore &c) { c.updateStationName(QStringLiteral("CID 100"), "D"); }) << true
        << QStringList{"historyStationChanged(0, CID 100, Dispatcher, CID 100)"} + show(0, "CID 100");
    // The views know the row as CID 150 until this undo, so that number comes first and the
    // restored CID 102 last. The editor is already on the station, so no signal switches the
    // editors.
    QTest::newRow("station renumbered while shown: its row under the old number, its fields alone")
        << Change([](AppCore &c) { c.sendCurrentIndexOfDigitalStation(2, QStringLiteral("CID 102")); })
        << Change([](AppCore &c) { c.updateStationId(QStringLiteral("CID 102"), "CID 150"); }) << true
        << QStringList{"historyStationChanged(2, CID 150, Workshop, CID 102)", "sendNameOfStation(2, CID 102)",
                       "historyStationShown(2, CID 102, )", "historyStepApplied()"};
    QTest::newRow("group renamed: the groups editor on it")
        << showGate << Change([](AppCore &c) { c.upgradeListOfGroupsName(0, QStringLiteral("Everyone")); }) << true
        << groupRefill + QStringList{"sendVisibleSubsriber(false)", "sendVisibleGroups(true)", "historyGroupShown(0)",
                                "historyStepApplied()"};
    // Membership isn't part of the list of groups, so nothing is cleared; the editor goes to group
    // 0.
    QTest::newRow("member removed: the groups editor on the group, lists untouched")
        << nothing << Change([](AppCore &c) { c.deleteStationFromGroup("All", "CID 100"); }) << true
        << QStringList{"sendVisibleSubsriber(false)", "sendVisibleGroups(true)", "historyGroupShown(0)",
                       "historyStepApplied()"};
    // -1 means no particular group: the added one is gone, so there is nothing to move to.
    QTest::newRow("group added, undone: the groups editor keeps its group")
        << nothing << Change([](AppCore &c) { c.createGroup("Group call 2", "GR 2"); }) << true
        << groupRefill + QStringList{"sendVisibleSubsriber(false)", "sendVisibleGroups(true)", "historyGroupShown(-1)",
                                "historyStepApplied()"};
    QTest::newRow("station added, undone while another is shown: that one stays")
        << nothing << Change([](AppCore &c) {
               c.saveStation(QStringLiteral("Yard"), QStringLiteral("CID 103"), QStringLiteral("10.0.0.3"));
               // Selected after the addition, so the editor holds a station the undo doesn't touch
               // and has to stay on it.
               c.sendCurrentIndexOfDigitalStation(1, QStringLiteral("CID 101"));
           })
        << true << QStringList{"historyStationRemoved(3, CID 103)"} + show(1, "CID 101");
    QTest::newRow("station added and shown, undone: the editor empties")
        << nothing << Change([](AppCore &c) {
               c.saveStation(QStringLiteral("Yard"), QStringLiteral("CID 103"), QStringLiteral("10.0.0.3"));
               // Row 3 is the station just added. Its undo takes away what the editor shows, and
               // no other station is chosen in its place.
               c.sendCurrentIndexOfDigitalStation(3, QStringLiteral("CID 103"));
           })
        << true << QStringList{"historyStationRemoved(3, CID 103)", "clearVisibleSubsriber()", "historyStepApplied()"};
    QTest::newRow("station added, redone: shown")
        << nothing
        << Change([](AppCore &c) { c.saveStation(QStringLiteral("Yard"), "CID 103", QStringLiteral("10.0.0.3")); })
        << false << QStringList{"historyStationInserted(3, Yard, CID 103)"} + show(3, "CID 103");
    // When row 1 goes, CID 102 moves up into it, so the editor shows row 1 with another number.
    QTest::newRow("station removed, redone: the editor on the next one")
        << nothing << Change([](AppCore &c) { c.deleteStation(QStringLiteral("CID 101")); }) << false
        << QStringList{"historyStationRemoved(1, CID 101)"} + show(1, "CID 102");
    // No station follows the removed row 2, so the editor steps back to row 1.
    QTest::newRow("last station removed, redone: the editor on the one before")
        << nothing << Change([](AppCore &c) { c.deleteStation(QStringLiteral("CID 102")); }) << false
        << QStringList{"historyStationRemoved(2, CID 102)"} + show(1, "CID 101");
    // The groups editor stays up after the refill, so it is told to keep its group and no
    // visibility signal is sent.
    QTest::newRow("whole-site step with the groups editor up: it keeps its group")
        << Change([](AppCore &c) { c.enableVisibleGroups(); }) << Change([](AppCore &c) {
               ProjectStep step(*c.history(), "bulk");
               c.updateStationIp(QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
           })
        << true << refill + QStringList{"historyGroupShown(-1)", "historyStepApplied()"};
    // No editor was up, so after the refill none is opened.
    QTest::newRow("whole-site step, nothing shown") << nothing << Change([](AppCore &c) {
        ProjectStep step(*c.history(), "bulk");
        c.deleteStation(QStringLiteral("CID 100"));
    }) << true << refill + QStringList{"historyStepApplied()"};
}

void TestHistory::viewsAfterUndo()
{
    QFETCH(Change, prepare);
    QFETCH(Change, change);
    QFETCH(bool, undo);
    QFETCH(QStringList, told);
    AppCore core;
    load(core);
    prepare(core);
    change(core);
    // For a redo row the undo runs before the log exists, so only the redo's own signals are
    // compared.
    if (!undo)
        core.history()->undo();
    SignalLog log(&core, kViewSignals);
    if (undo)
        core.history()->undo();
    else
        core.history()->redo();
    // Compares the whole list, so an extra, missing or reordered signal fails. The rows must be in
    // the navigator before the editor is told to show one.
    QCOMPARE(log.entries, told);
}

// The station the editor shows follows its identifier, is forgotten when the
// groups editor, a new project, a load or a language switch replaces it.
void TestHistory::theEditorFollowsWhatItShows()
{
    AppCore core;
    load(core);
    core.sendCurrentIndexOfDigitalStation(2, QStringLiteral("CID 102"));
    // Changes the number of the station being shown; the core must keep it as the shown one under
    // CID 150.
    core.updateStationId(QStringLiteral("CID 102"), QStringLiteral("CID 150"));
    core.history()->endFieldVisit();
    core.saveStation(QStringLiteral("Yard"), QStringLiteral("CID 103"), QStringLiteral("10.0.0.3"));
    SignalLog log(&core, {QStringLiteral("sendNameOfStation"), QStringLiteral("clearVisibleSubsriber")});
    core.history()->undo(); // the added station goes; the editor stays on CID 150
    // Still looked up by the new number: the editor is neither emptied nor sent to the old CID
    // 102.
    QCOMPARE(log.entries, QStringList{"sendNameOfStation(2, CID 150)"});
    log.clear();
    // After the language switch the core remembers no shown station, so the same addition and undo
    // send neither a name nor a request to empty the editor.
    core.setCurrentLanguage(96);
    core.saveStation(QStringLiteral("Yard"), QStringLiteral("CID 103"), QStringLiteral("10.0.0.3"));
    core.history()->undo();
    QVERIFY(log.entries.isEmpty());
}

// The core's signals are all these tests need, so a QCoreApplication without windows is enough.
// The moc file is included because a class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
