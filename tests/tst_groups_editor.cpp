// The groups editor driven as a user drives it, with the real core: groups
// made with "+" and removed with "-", renames under the uniqueness rule,
// members added and removed, and members shown red once their station has
// changed.
#include "Builders.h"
#include "core/AppCore.h"
#include "DocumentHost.h"
#include "NetNamespace.h"
#include "QuickDriver.h"
#include "SignalLog.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Quick;

// Drives the real view with mouse and keys against a fresh core for each test and data row. Most
// tests compare two sides after an action: the rows in the view's list models and the core's own
// groups. They have to agree, because the view edits its models while the core applies its own
// rules.
class TestGroupsEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plusNamesAndNumbersNewGroups();
    void plusPassesOverNamesInUse();
    void renamesKeepGroupsUnique_data();
    void renamesKeepGroupsUnique();
    void typingGoesOnAfterARefusal();
    void pressingAGroupShowsItsMembers();
    void changedStationsShowRed();
    void aRedMemberSaysWhyAndIsUpdatedInOneStep();
    void stationEditsReachTheShownGroupWhenShownAgain();
    void addingAndRemovingMembers();
    void addingAMemberTwiceOnlyMovesTheSelection();
    void minusSelectsTheGroupBefore_data();
    void minusSelectsTheGroupBefore();
    void minusOnTheOnlyGroupCallsNothingMore();
    void buttonsNeedTheirSelections();
    void visibilityAndCounterFollowTheCore();
    void refillTouchesOnlyChangedRows();
    void newProjectEmptiesEveryList();

private:
    void loadProject(const QVector<Station> &stations, const QVector<Group> &groups);
    // rows() joins the named roles of each model row with "/", as in "GR 0/Group call 0".
    // coreGroups() writes a group without members the same way, so one expected list can serve
    // both.
    QStringList groupRows() { return rows(modelOf(m_view, "groupList"), {"ident", "name"}); }
    // The third part is the text colour: "#333" for a valid member and "red" for one marked
    // invalid, as in "CID 101/KVT16-2/red".
    QStringList includedRows() { return rows(m_view->findChild<QObject *>("listModelIncluded"), {"identOfStation", "nameOfStation", "isColor"}); }
    QStringList possibleRows() { return rows(m_view->findChild<QObject *>("listModelPossible"), {"identOfStation", "nameOfStation"}); }
    QStringList borders(const char *model)
    {
        // The border width shows the selection: "2" is the selected row and "1" an unselected one.
        // {"1", "2"} means that the second of two rows is selected.
        return rows(m_view->findChild<QObject *>(model), {"borderSize"});
    }
    QStringList coreGroups();
    // Waits for the row, since a list view may create its delegates some time after the model has
    // the entry, then finds the cell inside it by object name.
    QQuickItem *groupCell(int row, const char *cell) { return item(waitForItem(m_view, "groupRow" + QString::number(row)), cell); }
    QQuickItem *memberRow(const char *list, int row)
    {
        // Derives the row's object name from the list's: "includedList" with row 1 becomes
        // "includedRow1". Row names in the view must keep to this pattern.
        return waitForItem(item(m_view, list), QString::fromLatin1(list).replace("List", "Row") + QString::number(row));
    }
    void press(const char *button) { click(item(m_view, button)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    std::unique_ptr<AppCore> m_core;
    std::unique_ptr<DocumentHost> m_host;
    // Not owned here. It is set by init and must not be used once cleanup has destroyed the host.
    QQuickItem *m_view = nullptr;
};

void TestGroupsEditor::init()
{
    // Comes before the core is made, because the core brings a real Receiver that joins the
    // station group on the network.
    NETNS_REQUIRE();
    // Remembered before the directory changes, since cleanup has to return to it.
    m_oldCwd = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    // The core reads "history" from the working directory, so the change has to come before the
    // core is built.
    QDir::setCurrent(m_dir->path());
    m_core = std::make_unique<AppCore>();
    m_host = std::make_unique<DocumentHost>(m_core.get());
    // Where the main window's host puts it.
    m_view = m_host->openView(QStringLiteral("qrc:/groups.qml"), QPoint(610, 145));
    QVERIFY(m_view);
    QCOMPARE(m_view->objectName(), QStringLiteral("groups"));
    QCOMPARE(m_view->size(), QSizeF(1260, 600));
    // The view is created hidden and appears when the core announces it. This also shows that the
    // call below is what makes it visible.
    QVERIFY(!m_view->isVisible());
    m_core->enableVisibleGroups();
    QVERIFY(m_view->isVisible());
    m_host->window()->requestActivate();
    // Key events reach the focused cell only in an active window, so the typing tests depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_host->window()));
}

void TestGroupsEditor::cleanup()
{
    // The host was given a plain pointer to the core, so it goes first. The working directory is
    // restored before the temporary one is deleted, as some platforms refuse to remove a directory
    // in use.
    m_host.reset();
    m_core.reset();
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

// As a load does: the project, then the refill of the views and the counter.
void TestGroupsEditor::loadProject(const QVector<Station> &stations, const QVector<Group> &groups)
{
    // Assigning the lists tells the view nothing. updateAllViews refills it, and
    // getCurrentIndexInList sets the counter from the last group, so a project ending in "GR 7"
    // makes the next group number 8.
    m_core->listOfStations = stations;
    m_core->listOfGroups = groups;
    m_core->updateAllViews();
    m_core->getCurrentIndexInList();
}

QStringList TestGroupsEditor::coreGroups()
{
    QStringList out;
    for (const Group &g : qAsConst(m_core->listOfGroups)) {
        QStringList members;
        for (const Station &s : g.stations)
            members << s.id;
        // Gives "GR 0/Office: CID 102, CID 100" for a group with members, in the order they
        // joined, and plain "GR 0/Office" without the colon for an empty one.
        out << g.id + '/' + g.name + (members.isEmpty() ? QString() : ": " + members.join(", "));
    }
    return out;
}

void TestGroupsEditor::plusNamesAndNumbersNewGroups()
{
    // Starts from an empty project with the counter at 0, so the two presses take numbers 0 and 1.
    m_core->resetCurrentStateForProject();
    press("addGroupButton");
    press("addGroupButton");
    QCOMPARE(groupRows(), (QStringList{"GR 0/Group call 0", "GR 1/Group call 1"}));
    QCOMPARE(coreGroups(), (QStringList{"GR 0/Group call 0", "GR 1/Group call 1"}));
    // The counter holds the number to try next, not the last one used.
    QCOMPARE(m_view->property("counter").toInt(), 2);
    // Rows are 40 high and overlap by 1 px.
    QTRY_COMPARE(item(m_view, "groupList")->property("contentHeight").toReal(), 2 * 39 + 1.0);

    // After a load the numbers go on above the last group's.
    loadProject({}, {Kit::group("Shop floor", "GR 7")});
    // The last group is "GR 7", so the counter stands at 8. The number goes into both the
    // identifier and the default name; the loaded name "Shop floor" plays no part in it.
    press("addGroupButton");
    QCOMPARE(groupRows(), (QStringList{"GR 7/Shop floor", "GR 8/Group call 8"}));
}

// A name typed earlier is not given to a new group a second time.
void TestGroupsEditor::plusPassesOverNamesInUse()
{
    loadProject({}, {Kit::group("Group call 2", "GR 0"), Kit::group("Office", "GR 3")});
    // The signal carries the last number used and the view adds one. Number 2 then fails on the
    // name and 3 on the identifier, so 4 is the first that is free in both.
    m_core->setCounterGroup(1); // counter 2: "Group call 2" is taken, "GR 3" too
    press("addGroupButton");
    QCOMPARE(groupRows().last(), QStringLiteral("GR 4/Group call 4"));
    QCOMPARE(coreGroups().last(), QStringLiteral("GR 4/Group call 4"));
    // Passed-over numbers are not tried again: the counter goes to one above the number given.
    QCOMPARE(m_view->property("counter").toInt(), 5);
}

void TestGroupsEditor::renamesKeepGroupsUnique_data()
{
    // The object name of the cell to type in, which decides whether the identifier or the name
    // rule is tested.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");

    // The last character of group 1's cell is replaced by the typed one.
    QTest::newRow("identifier of another group") << "identCell" << "0"
                                                 << QStringList{"GR 0/Group call 0", "GR 1/Group call 1"};
    // "GR 1" becomes "GR 5", which no group has, so the view and the core both take it.
    QTest::newRow("free identifier") << "identCell" << "5" << QStringList{"GR 0/Group call 0", "GR 5/Group call 1"};
    // "Group call 1" would become "Group call 0", the name of the first group, so both sides keep
    // the old name.
    QTest::newRow("name of another group") << "nameCell" << "0"
                                           << QStringList{"GR 0/Group call 0", "GR 1/Group call 1"};
    QTest::newRow("free name") << "nameCell" << "9" << QStringList{"GR 0/Group call 0", "GR 1/Group call 9"};
}

void TestGroupsEditor::renamesKeepGroupsUnique()
{
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    m_core->resetCurrentStateForProject();
    press("addGroupButton");
    press("addGroupButton");

    // The temporary byte array lives until the end of this statement, so the pointer is valid for
    // the whole groupCell call.
    QQuickItem *target = groupCell(1, cell.toLatin1().constData());
    click(target);
    QTest::keyClick(target->window(), Qt::Key_End);
    // Selecting the last character lets the typed one replace it in a single edit. Deleting it
    // first would pass through a shorter text that is not part of the test.
    QTest::keyClick(target->window(), Qt::Key_Left, Qt::ShiftModifier);
    typeKeys(target, typed);

    // The same list is expected on both sides, so a refused value that stays in the view's model
    // is caught even when the core is right.
    QCOMPARE(groupRows(), shown);
    QCOMPARE(coreGroups(), shown);
    // The cell reads what the group holds.
    const QString held = cell == QLatin1String("identCell") ? shown[1].section('/', 0, 0) : shown[1].section('/', 1);
    // Checks the text of the cell itself, which editing may have cut loose from the model. After a
    // refusal it has to be back at the old value.
    QCOMPARE(target->property("text").toString(), held);
}

void TestGroupsEditor::typingGoesOnAfterARefusal()
{
    m_core->resetCurrentStateForProject();
    press("addGroupButton");
    press("addGroupButton");
    QQuickItem *target = groupCell(1, "identCell");
    click(target);
    QTest::keyClick(target->window(), Qt::Key_End);
    QTest::keyClick(target->window(), Qt::Key_Left, Qt::ShiftModifier);
    // Turns the text into "GR 0", the first group's identifier. The refusal puts "GR 1" back while
    // the cell is still being edited.
    typeKeys(target, QStringLiteral("0"));
    QCOMPARE(target->property("text").toString(), QStringLiteral("GR 1"));
    // Restoring the text may have moved the cursor, so it is put at the end again before typing.
    QTest::keyClick(target->window(), Qt::Key_End);
    // The 7 is added to the restored "GR 1", giving "GR 17". The refused 0 has left nothing
    // behind, and the cell still passes edits to the core.
    typeKeys(target, QStringLiteral("7"));
    QCOMPARE(target->property("text").toString(), QStringLiteral("GR 17"));
    QCOMPARE(m_core->listOfGroups[1].id, QStringLiteral("GR 17"));
}

void TestGroupsEditor::pressingAGroupShowsItsMembers()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    const Station b = Kit::station("KVT16-2", "CID 101");
    const Station c = Kit::station("RM1-1", "CID 102");
    // The groups get copies of the same stations as the project, so every member is valid and
    // shown in "#333".
    loadProject({a, b, c}, {Kit::group("Office", "GR 0", {a}), Kit::group("Shop floor", "GR 1", {b, c})});

    // The press selects the row and also asks the core for that group's lists. Possible rows are
    // the stations not in the group, here the first station alone.
    click(groupCell(1, "nameCell"));
    QCOMPARE(m_view->property("groupRow").toInt(), 1);
    QCOMPARE(borders("listModelGroups"), (QStringList{"1", "2"}));
    QCOMPARE(includedRows(), (QStringList{"CID 101/KVT16-2/#333", "CID 102/RM1-1/#333"}));
    QCOMPARE(possibleRows(), QStringList{"CID 100/KVT16-1"});

    // Pressing the other cell of a row selects the group just the same. The old row's border must
    // go back to 1.
    click(groupCell(0, "identCell"));
    QCOMPARE(borders("listModelGroups"), (QStringList{"2", "1"}));
    QCOMPARE(includedRows(), QStringList{"CID 100/KVT16-1/#333"});
    QCOMPARE(possibleRows(), (QStringList{"CID 101/KVT16-2", "CID 102/RM1-1"}));
}

void TestGroupsEditor::changedStationsShowRed()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    const Station b = Kit::station("KVT16-2", "CID 101");
    const Station c = Kit::station("RM1-1", "CID 102");
    loadProject({a, b, c}, {Kit::group("Office", "GR 0", {a, b, c})});
    // B renamed in the station editor, C removed from the project.
    m_core->updateStationName(QStringLiteral("CID 101"), QStringLiteral("Gate"));
    m_core->deleteStation(QStringLiteral("CID 102"));

    click(groupCell(0, "nameCell"));
    // The second member is red because its old name is no longer found, although its id is. The
    // third is red because its station is gone. Both keep showing what the group has stored.
    QCOMPARE(includedRows(), (QStringList{"CID 100/KVT16-1/#333", "CID 101/KVT16-2/red", "CID 102/RM1-1/red"}));
    // The renamed station is offered again (membership goes by name).
    QCOMPARE(possibleRows(), QStringList{"CID 101/Gate"});
    // The text of a red row is drawn red.
    QQuickItem *rowItem = memberRow("includedList", 1);
    // Stops here if the row was not found, as the loop below would use a null pointer.
    QVERIFY(rowItem);
    bool redText = false;
    // The labels sit two levels below the row, inside its child items, hence the nested loops. One
    // red label is enough, so the row's layout may change as long as that depth stays.
    for (QQuickItem *child : rowItem->childItems())
        for (QQuickItem *label : child->childItems())
            if (label->property("color").value<QColor>() == QColor("red"))
                redText = true;
    QVERIFY(redText);
}

// A member that kept a renamed station's old name says why it is red and
// takes the station's current name in one step (one undo step too); one
// whose station is gone can only be removed.
void TestGroupsEditor::aRedMemberSaysWhyAndIsUpdatedInOneStep()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    const Station b = Kit::station("Control room1", "CID 101");
    const Station c = Kit::station("RM1-1", "CID 102");
    loadProject({a, b, c}, {Kit::group("Office", "GR 0", {a, b, c})});
    // Makes two kinds of red member: this one still has its station by id, while the next call
    // leaves the other without a station.
    m_core->updateStationName(QStringLiteral("CID 101"), QStringLiteral("Control room 2"));
    m_core->deleteStation(QStringLiteral("CID 102"));
    click(groupCell(0, "nameCell"));
    QCOMPARE(includedRows(), (QStringList{"CID 100/KVT16-1/#333", "CID 101/Control room1/red", "CID 102/RM1-1/red"}));

    QQuickItem *why = item(m_view, "memberProblem");
    QQuickItem *update = item(m_view, "updateMemberButton");
    // No member is selected yet, so the general hint is shown and there is nothing to update.
    QTRY_COMPARE(why->property("text").toString(),
                 QStringLiteral("Select a red member to see why it differs from its station."));
    QVERIFY(!update->isVisible());
    click(memberRow("includedList", 1));
    // The text gives the station's present name, found through the id that the member still shares
    // with it.
    QTRY_COMPARE(why->property("text").toString(), QStringLiteral("name differs from the station: Control room 2"));
    QVERIFY(update->isVisible());
    click(update);
    // Just the selected member takes its station's values; the third stays red because it has no
    // station to take them from.
    QTRY_COMPARE(includedRows(),
                 (QStringList{"CID 100/KVT16-1/#333", "CID 101/Control room 2/#333", "CID 102/RM1-1/red"}));
    QCOMPARE(m_core->listOfGroups.at(0).stations.at(1).name, QStringLiteral("Control room 2"));
    // The step names the member and the group by their ids, so the text stays clear when names
    // have changed.
    QCOMPARE(m_core->history()->property("undoText").toString(), QStringLiteral("Undo update CID 101 in group GR 0"));
    QTRY_COMPARE(why->property("text").toString(),
                 QStringLiteral("Select a red member to see why it differs from its station."));

    // This member matches no station, so there are no values to take over. The reason is shown,
    // but the update button stays hidden.
    click(memberRow("includedList", 2));
    QTRY_COMPARE(why->property("text").toString(), QStringLiteral("no station of the project has this name or number"));
    QVERIFY(!update->isVisible());

    // One undo brings back exactly the member's old name. More than one recorded step for the
    // update would leave the new name, or part of the change, in place.
    m_core->history()->undo();
    QCOMPARE(m_core->listOfGroups.at(0).stations.at(1).name, QStringLiteral("Control room1"));
}

void TestGroupsEditor::stationEditsReachTheShownGroupWhenShownAgain()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    const Station b = Kit::station("KVT16-2", "CID 101");
    const Station c = Kit::station("RM1-1", "CID 102");
    loadProject({a, b, c}, {Kit::group("Office", "GR 0", {a})});
    click(groupCell(0, "nameCell"));
    QCOMPARE(possibleRows(), (QStringList{"CID 101/KVT16-2", "CID 102/RM1-1"}));

    // The station editor takes the place of the groups editor; a keystroke
    // there announces the station's row only, and the group stays chosen.
    m_core->sendCurrentIndexOfDigitalStation(1, QStringLiteral("CID 101"));
    QVERIFY(!m_view->isVisible());
    // Limited to three signals: the two clears that begin a refill of the groups or of the offered
    // stations, and the change of a single station.
    SignalLog log(m_core.get(), {"sendClearAllListOfGroups", "sendClearListOfParts", "stationChanged"});
    m_core->updateStationName(QStringLiteral("CID 101"), QStringLiteral("Gate"));
    m_core->project()->updateStationRow(QStringLiteral("CID 101"), QStringLiteral("CID 101"));
    // One stationChanged and neither clear: the edit is announced for the station's own row, and
    // the hidden groups view does not ask for new lists on each keystroke.
    QCOMPARE(log.entries, QStringList{"stationChanged(1, CID 101, Gate, CID 101, 192.168.108.1)"});
    QCOMPARE(m_view->property("groupRow").toInt(), 0);

    // Shown again: its lists are asked for once and show the new name.
    m_core->enableVisibleGroups();
    // The log still runs from before the rename, so a count of 1 means that the lists were asked
    // for on showing and not earlier.
    QCOMPARE(log.count("sendClearListOfParts"), 1);
    QCOMPARE(possibleRows(), (QStringList{"CID 101/Gate", "CID 102/RM1-1"}));
    // Hides the view and shows it again without an edit in between. The count stays at 1, so the
    // view must know whether its lists are out of date and not refill on every showing.
    m_core->sendCurrentIndexOfDigitalStation(0, QStringLiteral("CID 100"));
    m_core->enableVisibleGroups();
    QCOMPARE(log.count("sendClearListOfParts"), 1); // nothing changed meanwhile
}

void TestGroupsEditor::addingAndRemovingMembers()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    const Station b = Kit::station("KVT16-2", "CID 101");
    const Station c = Kit::station("RM1-1", "CID 102");
    loadProject({a, b, c}, {Kit::group("Office", "GR 0")});
    click(groupCell(0, "nameCell"));
    QCOMPARE(possibleRows(), (QStringList{"CID 100/KVT16-1", "CID 101/KVT16-2", "CID 102/RM1-1"}));

    click(memberRow("possibleList", 2));
    QCOMPARE(borders("listModelPossible"), (QStringList{"1", "1", "2"}));
    // Moves the third station from the offered list to the group. The selected row 2 no longer
    // exists afterwards, so the selection goes to row 1, whose border must follow.
    press("addMemberButton");
    QCOMPARE(coreGroups(), QStringList{"GR 0/Office: CID 102"});
    QCOMPARE(includedRows(), QStringList{"CID 102/RM1-1/#333"});
    QCOMPARE(possibleRows(), (QStringList{"CID 100/KVT16-1", "CID 101/KVT16-2"}));
    // The selection moved to the row before.
    QCOMPARE(m_view->property("possibleRow").toInt(), 1);
    QCOMPARE(borders("listModelPossible"), (QStringList{"1", "2"}));

    // At row 0 there is no row before, so the selection stays at 0 instead of falling to -1. The
    // new member goes behind the existing one, giving "CID 102, CID 100".
    click(memberRow("possibleList", 0));
    press("addMemberButton");
    QCOMPARE(coreGroups(), QStringList{"GR 0/Office: CID 102, CID 100"});
    // The first row stays the selected one.
    QCOMPARE(m_view->property("possibleRow").toInt(), 0);
    QCOMPARE(possibleRows(), QStringList{"CID 101/KVT16-2"});

    // Removes the first of two members. The selection stays at 0, now on "CID 100", and the
    // removed station returns to its place in project order.
    click(memberRow("includedList", 0));
    press("removeMemberButton");
    QCOMPARE(coreGroups(), QStringList{"GR 0/Office: CID 100"});
    QCOMPARE(includedRows(), QStringList{"CID 100/KVT16-1/#333"});
    QCOMPARE(possibleRows(), (QStringList{"CID 101/KVT16-2", "CID 102/RM1-1"}));
    QCOMPARE(m_view->property("includedRow").toInt(), 0);
    QCOMPARE(borders("listModelIncluded"), QStringList{"2"});

    // Pressed again without a click, so it acts on the selection kept by the step before. With the
    // last member gone, includedRow becomes -1, the value for nothing selected.
    press("removeMemberButton");
    QCOMPARE(coreGroups(), QStringList{"GR 0/Office"});
    QCOMPARE(includedRows(), QStringList());
    QCOMPARE(m_view->property("includedRow").toInt(), -1);
    QCOMPARE(possibleRows(), (QStringList{"CID 100/KVT16-1", "CID 101/KVT16-2", "CID 102/RM1-1"}));
}

void TestGroupsEditor::addingAMemberTwiceOnlyMovesTheSelection()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    const Station b = Kit::station("KVT16-2", "CID 101");
    loadProject({a, b}, {Kit::group("Office", "GR 0", {b})});
    // Renamed after it joined: offered again, but its id is a member's.
    m_core->updateStationName(QStringLiteral("CID 101"), QStringLiteral("Gate"));
    click(groupCell(0, "nameCell"));
    QCOMPARE(possibleRows(), (QStringList{"CID 100/KVT16-1", "CID 101/Gate"}));
    click(memberRow("possibleList", 1));

    // Attached after the click on the group, which sends the refresh signals.
    SignalLog log(m_core.get());
    press("addMemberButton");
    // The core finds "CID 101" already in the group and stays silent, so no refill reaches the
    // view.
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(coreGroups(), QStringList{"GR 0/Office: CID 101"});
    QCOMPARE(possibleRows(), (QStringList{"CID 100/KVT16-1", "CID 101/Gate"}));
    // The view moves its selection from row 1 to 0 whether or not the core took the station, and
    // the borders have to follow without a refill.
    QCOMPARE(m_view->property("possibleRow").toInt(), 0);
    QCOMPARE(borders("listModelPossible"), (QStringList{"2", "1"}));
}

void TestGroupsEditor::minusSelectsTheGroupBefore_data()
{
    // The row selected before the press. The new row is one less but not below 0: 1 gives 0, 0
    // stays 0, and 2 gives 1.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("middle") << 1 << QStringList{"GR 0/A", "GR 2/C"} << 0 << QStringList{"CID 100/KVT16-1/#333"};
    // Row 0 now holds B, the former second group, so the index stays the same while the members
    // shown must change to B's empty list.
    QTest::newRow("first") << 0 << QStringList{"GR 1/B", "GR 2/C"} << 0 << QStringList();
    QTest::newRow("last") << 2 << QStringList{"GR 0/A", "GR 1/B"} << 1 << QStringList();
}

void TestGroupsEditor::minusSelectsTheGroupBefore()
{
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(int, newRow);
    QFETCH(QStringList, members);
    const Station a = Kit::station("KVT16-1", "CID 100");
    // B alone has no members. Where B ends up selected, an empty list shows that the old group's
    // members were replaced.
    loadProject({a}, {Kit::group("A", "GR 0", {a}), Kit::group("B", "GR 1"), Kit::group("C", "GR 2", {a})});
    click(groupCell(selected, "identCell"));
    press("removeGroupButton");
    QCOMPARE(groupRows(), left);
    QCOMPARE(coreGroups().size(), 2);
    QCOMPARE(m_view->property("groupRow").toInt(), newRow);
    QStringList expectedBorders{"1", "1"};
    // Two groups are left in each case; the newly selected one has the thick border and the other
    // the thin one.
    expectedBorders[newRow] = QStringLiteral("2");
    QCOMPARE(borders("listModelGroups"), expectedBorders);
    // The member lists show the newly selected group.
    QCOMPARE(includedRows(), members);
}

void TestGroupsEditor::minusOnTheOnlyGroupCallsNothingMore()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    loadProject({a}, {Kit::group("A", "GR 0", {a})});
    click(groupCell(0, "identCell"));
    QCOMPARE(includedRows().size(), 1);
    // Attached after the click, whose refresh would otherwise be in the log.
    SignalLog log(m_core.get());
    press("removeGroupButton");
    // Deleting a group sends no signal from the core, and with no group left the view has no lists
    // to ask for. It must therefore empty its member lists by itself, as checked at the end.
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(coreGroups(), QStringList());
    QCOMPARE(groupRows(), QStringList());
    QCOMPARE(m_view->property("groupRow").toInt(), -1);
    // Nothing is left of the removed group's members either.
    QCOMPARE(includedRows(), QStringList());
    QCOMPARE(possibleRows(), QStringList());
}

void TestGroupsEditor::buttonsNeedTheirSelections()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    loadProject({a}, {Kit::group("A", "GR 0", {a}), Kit::group("B", "GR 1")});
    // Loading selects no group, so the three buttons have nothing to act on and must not reach the
    // core.
    SignalLog log(m_core.get());
    press("removeGroupButton");
    press("addMemberButton");
    press("removeMemberButton");
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(coreGroups(), (QStringList{"GR 0/A: CID 100", "GR 1/B"}));

    // A group but no member or station selected.
    click(groupCell(1, "identCell"));
    // Selecting the group has sent its refresh, which is dropped so that the two presses alone are
    // looked at.
    log.clear();
    press("addMemberButton");
    press("removeMemberButton");
    QCOMPARE(log.entries, QStringList());
    // Group B has no members, and its one offered station is not selected. The add button
    // therefore needs a selected station as well as a selected group.
    QCOMPARE(coreGroups(), (QStringList{"GR 0/A: CID 100", "GR 1/B"}));
}

void TestGroupsEditor::visibilityAndCounterFollowTheCore()
{
    // Emits the core's signal directly, which shows that the view follows the signal itself and
    // not a particular call on the core.
    emit m_core->sendVisibleGroups(false);
    QVERIFY(!m_view->isVisible());
    emit m_core->sendVisibleGroups(true);
    QVERIFY(m_view->isVisible());
    // Selecting a station shows the station editor instead.
    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100")};
    // The station list is filled first so that index 0 and its id refer to a real station.
    m_core->sendCurrentIndexOfDigitalStation(0, QStringLiteral("CID 100"));
    QVERIFY(!m_view->isVisible());

    // The view takes the number sent as the last one used and keeps the next: 4 gives 5.
    emit m_core->setCounterGroup(4);
    QCOMPARE(m_view->property("counter").toInt(), 5);
}

// A refill that changes one row (a station renamed, the groups re-sent on
// every keystroke) keeps the delegates of the other rows.
void TestGroupsEditor::refillTouchesOnlyChangedRows()
{
    loadProject({}, {Kit::group("A", "GR 0"), Kit::group("B", "GR 1"), Kit::group("C", "GR 2")});
    // A QPointer turns null when its item is destroyed, which makes it a test for whether a
    // delegate survived the refill. A plain pointer would be left dangling.
    QPointer<QQuickItem> first = waitForItem(m_view, "groupRow0");
    QPointer<QQuickItem> third = waitForItem(m_view, "groupRow2");
    QVERIFY(first && third);

    // Changes the middle row, so one untouched row lies before it and one after it. Both have to
    // keep their delegates.
    m_core->listOfGroups[1].name = QStringLiteral("B2");
    m_core->updateAllViews();
    QCOMPARE(groupRows(), (QStringList{"GR 0/A", "GR 1/B2", "GR 2/C"}));
    QVERIFY(first);
    QVERIFY(third);

    // Fewer and more rows come out right too.
    m_core->listOfGroups.removeAt(0);
    m_core->updateAllViews();
    // Goes through the event loop once, so delegates due for deletion are really gone and layout
    // has run before the pointers are checked.
    QTest::qWait(0);
    QCOMPARE(groupRows(), (QStringList{"GR 1/B2", "GR 2/C"}));
    // Group C has moved from row 2 to row 1, and its delegate must move along instead of being
    // built anew. The first delegate is not checked, because its group was removed.
    QVERIFY(third);
    m_core->listOfGroups.append(Kit::group("D", "GR 3"));
    // Adds at the front as well as at the end, so the kept rows shift while the list grows from
    // two to four.
    m_core->listOfGroups.insert(0, Kit::group("Z", "GR 9"));
    m_core->updateAllViews();
    QTest::qWait(0);
    QCOMPARE(groupRows(), (QStringList{"GR 9/Z", "GR 1/B2", "GR 2/C", "GR 3/D"}));
    // No group was selected in this test, so the refills must not leave a thick border on any row.
    QCOMPARE(borders("listModelGroups"), (QStringList{"1", "1", "1", "1"}));
}

void TestGroupsEditor::newProjectEmptiesEveryList()
{
    const Station a = Kit::station("KVT16-1", "CID 100");
    loadProject({a}, {Kit::group("A", "GR 3", {a})});
    click(groupCell(0, "identCell"));
    QCOMPARE(includedRows().size(), 1);
    // The loaded "GR 3" had put the counter at 4. The reset clears the selected group's member
    // lists along with the groups and takes the counter back to 0.
    m_core->resetCurrentStateForProject();
    QCOMPARE(groupRows(), QStringList());
    QCOMPARE(includedRows(), QStringList());
    QCOMPARE(possibleRows(), QStringList());
    QCOMPARE(m_view->property("counter").toInt(), 0);
    // Shows that the view still works after the reset and that numbering begins again at 0, with
    // nothing carried over from the old project.
    press("addGroupButton");
    QCOMPARE(groupRows(), QStringList{"GR 0/Group call 0"});
}

// The editor runs with a real Receiver, which joins the station group: keep
// it off the machine's interfaces.
NETNS_GUI_TEST_MAIN(TestGroupsEditor)
#include "tst_groups_editor.moc"
