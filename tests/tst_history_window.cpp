// Undo and redo in the real main window with the real core, driven as a
// user drives it: the Edit menu and its keys, a removed station back in the
// navigator and the editor, a field visit as one step and the undo keys
// inside a field, a key and a group shown again where the step happened, an
// open picker listing again, and the Edit menu in both languages.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "project/HistorySteps.h"
#include "QuickDriver.h"
#include "SignalLog.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Quick::findNamed;

namespace {

// Runs three rounds because handling one event often posts another, such as a row created after
// its model changed. Deferred deletions are sent by hand: processEvents() called outside a running
// event loop does not deliver them, so objects given to deleteLater() would stay findable by name.
// It does not wait for timers that are still to fire.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// Qt Test runs the private slots one by one, with init() before and cleanup() after each, and also
// around each data row of editMenu(). So a test starts with a new core, an empty history and a new
// window, and may count history steps from zero. Only the working directory and the registered QML
// type are shared.
class TestHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void removedStationComesBackWithCtrlZ();
    void anAddedStationGoesAndComesBackAsOneRow();
    void aFieldVisitIsOneStepAndCtrlZInTheFieldUndoesIt();
    void aKeyEditUndoneShowsTheKey();
    void buttonsOfTheEditorsAreUndoneExactly();
    void aGroupRenameUndoneShowsTheGroup();
    void anOpenPickerListsAgain();
    void editMenu_data();
    void editMenu();

private:
    // Searches from m_window, so it is usable only between init() and cleanup(), as are the
    // helpers built on it.
    QObject *find(const QString &name) const { return findNamed(m_window, name); }
    QQuickItem *item(const QString &name) const { return Quick::item(m_window, name); }
    QObject *view(const char *host) const;
    QStringList stations() const;
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
    QQuickItem *revealed(QQuickItem *target);
    void typeInto(QQuickItem *field, const QString &text);
    // The whole text of the action, with the shortcut after two tabs, so the expected strings
    // carry both.
    QString menuText(const char *action) const { return find(action)->property("text").toString(); }

    // Working directory for the whole run, removed when the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<AppCore> m_core;
    std::unique_ptr<Receiver> m_receiver;
    std::unique_ptr<RuTranslator> m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned by the engine as its root object. It is not to be deleted here, and cleanup() sets it
    // to null once the engine is gone.
    QQuickWindow *m_window = nullptr;
};

void TestHistoryWindow::initTestCase()
{
    NETNS_REQUIRE();
    // Registered once for the process, and before init() loads main.qml, because a QML import is
    // resolved at load time.
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    QVERIFY(m_dir.isValid());
    // Has to happen before init() makes the first AppCore. A failure here makes Qt Test skip the
    // test functions, so none of them runs in the caller's directory.
    QVERIFY(QDir::setCurrent(m_dir.path())); // the core's "history" file
}

// The main window on a project of three stations and a group, as just loaded.
void TestHistoryWindow::init()
{
    m_core = std::make_unique<AppCore>();
    m_receiver = std::make_unique<Receiver>();
    m_translator = std::make_unique<RuTranslator>(QCoreApplication::instance());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The context objects must be in place before load(), since the bindings in main.qml are
    // evaluated while it loads. The engine does not take ownership of them, which is why the
    // fixture holds each one.
    publishContextObjects(m_engine->rootContext(), m_core.get(), m_translator.get(), m_receiver.get());
    m_engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    // load() returns nothing; a QML error shows only as an empty list of root objects.
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Shortcuts and key input work only in the active window, so being exposed is not enough for
    // the Ctrl+Z tests.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    const ProjectDocument site = Kit::smallSite();
    // The site goes into both the current and the saved lists, so the project counts as unchanged
    // until a test edits it. Writing the lists directly leaves no history step, and
    // updateAllViews() then brings the views up to date.
    m_core->listOfStations = m_core->savedListOfStations = site.stations;
    m_core->listOfGroups = m_core->savedListOfGroups = site.groups;
    m_core->newProject = false;
    m_core->updateAllViews();
    settle();
    // Checks the starting point the tests rely on: rows 0, 1 and 2 are CID 100, CID 101 and CID
    // 102.
    QCOMPARE(stations(), (QStringList{"Dispatcher/CID 100", "Gate/CID 101", "Workshop/CID 102"}));
}

// The receiver goes last, after settle() has delivered the deletions left over from the engine, so
// objects of the window destroyed late do not outlive it.
void TestHistoryWindow::cleanup()
{
    m_translator.reset();
    m_core.reset();
    m_engine.reset();
    settle();
    m_receiver.reset();
    m_window = nullptr;
}

// The named object in the window is only a host; the view with the properties and models is its
// first child item. The result is null if the host is not an item or has no child yet.
QObject *TestHistoryWindow::view(const char *host) const
{
    auto *h = qobject_cast<QQuickItem *>(find(QLatin1String(host)));
    return h && !h->childItems().isEmpty() ? h->childItems().first() : nullptr;
}

// Reads the navigator's model rather than the core's list, one "name/cidName" string a row, such
// as "Gate/CID 101". Comparing it shows that the view has followed the core, in the right order.
QStringList TestHistoryWindow::stations() const
{
    return Quick::rows(Quick::modelOf(view("itemSubscriberNavigation"), QStringLiteral("stationList")),
                       {QStringLiteral("name"), QStringLiteral("cidName")});
}

// The key goes to the window, not to a chosen item, so the current focus decides who gets it
// first, as with a real keyboard. Ctrl is the default modifier: press(Qt::Key_Z) is undo, and a
// plain key needs Qt::NoModifier.
void TestHistoryWindow::press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window, Qt::Key(key), modifiers);
    settle();
}

// The offscreen screen is smaller than the window's content: the main
// window's scroll area is moved to the item, as a user scrolls to it, below
// the menu bar, which stays at the top.
QQuickItem *TestHistoryWindow::revealed(QQuickItem *target)
{
    auto *flickable = item(QStringLiteral("mainFlickable"));
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    // Measured against the content item, so the position does not depend on how far the area is
    // already scrolled.
    const QPointF at = target->mapToItem(content, QPointF(0, 0));
    const qreal maxX = flickable->property("contentWidth").toReal() - flickable->width();
    const qreal maxY = flickable->property("contentHeight").toReal() - flickable->height();
    // Leaves 20 pixels to the left and 60 above the item, within the scroll range. With content
    // 900 high in a view of 600, an item at y 500 asks for 440 and gets 300; one at y 30 asks for
    // -30 and gets 0. The inner qMax() covers content smaller than the view, where the maximum
    // would be negative and qBound() would get a reversed range.
    flickable->setProperty("contentX", qBound<qreal>(0, at.x() - 20, qMax<qreal>(0, maxX)));
    flickable->setProperty("contentY", qBound<qreal>(0, at.y() - 60, qMax<qreal>(0, maxY)));
    // The move has to take effect before the caller clicks, or the click would go to the item's
    // old place.
    settle();
    return target;
}

// The text replaces what the field held: "Yard" typed over "Dispatcher" gives "Yard". The field is
// scrolled into view first, and settle() lets the edit reach the core and the views before the
// caller checks them.
void TestHistoryWindow::typeInto(QQuickItem *field, const QString &text)
{
    Quick::typeInto(revealed(field), text);
    settle();
}

void TestHistoryWindow::removedStationComesBackWithCtrlZ()
{
    QObject *navigator = view("itemSubscriberNavigation");
    QObject *editor = view("itemSubscriber");
    // With no step to undo, the text is the bare word and the action is disabled.
    QCOMPARE(menuText("actionUndo"), QStringLiteral("Undo\t\tCtrl+Z"));
    QVERIFY(!find(QStringLiteral("actionUndo"))->property("enabled").toBool());

    // The middle station is removed on purpose: coming back at row 1 proves that its place is
    // restored, which a station appended at the end would not.
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("stationRow1"))));
    Quick::click(revealed(item(QStringLiteral("removeDeviceButton"))));
    settle();
    QCOMPARE(stations(), (QStringList{"Dispatcher/CID 100", "Workshop/CID 102"}));
    // The station that moves up into the removed row becomes the selected one.
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 102"));
    QCOMPARE(menuText("actionUndo"), QStringLiteral("Undo remove station CID 101\t\tCtrl+Z"));
    QVERIFY(find(QStringLiteral("actionUndo"))->property("enabled").toBool());

    // Attached after the removal, so it records only the requests to save that the checkChanges()
    // calls below bring about.
    SignalLog asks(m_core.get(), {QStringLiteral("windowChangesMenuSave")});
    press(Qt::Key_Z);
    QCOMPARE(stations(), (QStringList{"Dispatcher/CID 100", "Gate/CID 101", "Workshop/CID 102"}));
    // Row 1 was current before the undo too, with CID 102 on it. The editor's station name below
    // is what shows that the selection moved to the restored one.
    QCOMPARE(navigator->property("currentRow").toInt(), 1);
    QVERIFY(editor->property("visible").toBool());
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 101"));
    QCOMPARE(item(QStringLiteral("stationNameField"))->property("text").toString(), QStringLiteral("Gate"));
    QCOMPARE(Quick::rows(Quick::modelOf(editor, QStringLiteral("keyTable")), {QStringLiteral("name")}),
             QStringList{"Key 1"});
    // The removal was the only step, so undoing it leaves nothing more to undo.
    QVERIFY(!find(QStringLiteral("actionUndo"))->property("enabled").toBool());
    QCOMPARE(menuText("actionRedo"), QStringLiteral("Redo remove station CID 101\t\tCtrl+Shift+Z"));
    // Back to the state of the file: nothing to save.
    m_core->checkChanges(false);
    // The current lists equal the saved copy made in init() again, so checkChanges() has nothing
    // to ask.
    QVERIFY(asks.entries.isEmpty());

    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(stations(), (QStringList{"Dispatcher/CID 100", "Workshop/CID 102"}));
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 102"));
    QCOMPARE(navigator->property("currentRow").toInt(), 1);
    m_core->checkChanges(false);
    // One entry in all: the check after the undo added none, and this one finds the station
    // missing again.
    QCOMPARE(asks.entries.size(), 1);

    // Ctrl+Y is the second key for redo and must end in the same state as Ctrl+Shift+Z.
    press(Qt::Key_Z);
    press(Qt::Key_Y);
    QCOMPARE(stations(), (QStringList{"Dispatcher/CID 100", "Workshop/CID 102"}));
}

// "Add device" with a station selected: undone and redone, the navigator's
// last row goes and comes back while the selection and the editor stay.
void TestHistoryWindow::anAddedStationGoesAndComesBackAsOneRow()
{
    QObject *navigator = view("itemSubscriberNavigation");
    QObject *editor = view("itemSubscriber");
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("stationRow1"))));
    settle();
    Quick::click(revealed(item(QStringLiteral("addDeviceButton"))));
    settle();
    QCOMPARE(stations().size(), 4);
    // The new station's name and id are not fixed in the test but taken from the view. The part
    // after the slash is the id, which must match the last station in the core.
    const QString added = stations().last();
    QCOMPARE(m_core->listOfStations.last().id, added.section(QLatin1Char('/'), 1));

    // Attached after the station was added, so it sees only what undo and redo send.
    SignalLog refills(m_core.get(), {QStringLiteral("sendClearAllListOfStations")});
    press(Qt::Key_Z);
    QCOMPARE(stations(), (QStringList{"Dispatcher/CID 100", "Gate/CID 101", "Workshop/CID 102"}));
    QCOMPARE(m_core->listOfStations.size(), 3);
    QCOMPARE(navigator->property("currentRow").toInt(), 1);
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 101"));
    press(Qt::Key_Y);
    QCOMPARE(stations().size(), 4);
    QCOMPARE(stations().last(), added);
    // Redo selects the station it brings back, the fourth row at index 3, and the editor follows.
    QCOMPARE(navigator->property("currentRow").toInt(), 3);
    QCOMPARE(editor->property("nameOfStation").toString(), added.section(QLatin1Char('/'), 1));
    // One row each way, never the whole list again.
    QVERIFY(refills.entries.isEmpty());
}

void TestHistoryWindow::aFieldVisitIsOneStepAndCtrlZInTheFieldUndoesIt()
{
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("stationRow0"))));
    settle();
    QQuickItem *name = item(QStringLiteral("stationNameField"));
    typeInto(name, QStringLiteral("Yard"));
    QCOMPARE(m_core->listOfStations[0].name, QStringLiteral("Yard"));
    // However many changes typing the name made, the visit to the field counts as one step.
    QCOMPARE(m_core->history()->count(), 1);
    QCOMPARE(menuText("actionUndo"), QStringLiteral("Undo rename station CID 100\t\tCtrl+Z"));

    // Ctrl+Z in the field undoes the project's step, not the field's text alone.
    QVERIFY(name->hasActiveFocus());
    // The name field has the focus here, and a text field has an undo of its own for Ctrl+Z. The
    // core's lists alone could not tell the two apart, so canRedo() is checked as well.
    press(Qt::Key_Z);
    QCOMPARE(m_core->listOfStations[0].name, QStringLiteral("Dispatcher"));
    QVERIFY(m_core->history()->canRedo()); // the core undid it, not the text field
    QCOMPARE(name->property("text").toString(), QStringLiteral("Dispatcher"));
    QCOMPARE(stations().first(), QStringLiteral("Dispatcher/CID 100"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_core->listOfStations[0].name, QStringLiteral("Yard"));
    QCOMPARE(stations().first(), QStringLiteral("Yard/CID 100"));

    // Typing in the IP address field ends the name's visit: a second step.
    typeInto(item(QStringLiteral("ipField")), QStringLiteral("10.0.0.7"));
    // The redone rename is the first step and the address the second.
    QCOMPARE(m_core->history()->count(), 2);
    // Enter ends a visit too: more typing in the same field is a third step.
    press(Qt::Key_Return, Qt::NoModifier);
    typeInto(item(QStringLiteral("ipField")), QStringLiteral("10.0.0.8"));
    QCOMPARE(m_core->history()->count(), 3);
    press(Qt::Key_Z);
    press(Qt::Key_Z);
    QCOMPARE(m_core->listOfStations[0].ip, QStringLiteral("192.168.0.100"));
    QCOMPARE(item(QStringLiteral("ipField"))->property("text").toString(), QStringLiteral("192.168.0.100"));
}

void TestHistoryWindow::aKeyEditUndoneShowsTheKey()
{
    QObject *editor = view("itemSubscriber");
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("stationRow0"))));
    settle();
    // Rows count from 0, so keyRow2 is the third key, "Key 3" before the edit.
    QQuickItem *row2 = Quick::waitForItem(m_window, QStringLiteral("keyRow2"));
    typeInto(Quick::item(row2, QStringLiteral("nameCell")), QStringLiteral("Gate call"));
    QCOMPARE(m_core->listOfStations[0].keys[2].name, QStringLiteral("Gate call"));
    // Another station, another key selected there.
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("stationRow1"))));
    settle();
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 101"));

    // The change lies on a station that is no longer shown, so the undo has to move the navigator
    // to row 0, the editor to CID 100 and the key table to row 2, besides restoring the name.
    press(Qt::Key_Z);
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 100"));
    QCOMPARE(view("itemSubscriberNavigation")->property("currentRow").toInt(), 0);
    QCOMPARE(editor->property("currentRow").toInt(), 2);
    QCOMPARE(m_core->listOfStations[0].keys[2].name, QStringLiteral("Key 3"));
    // The row is looked up again instead of using row2: the table showed another station in
    // between, and its row items may have been replaced.
    QCOMPARE(Quick::item(Quick::waitForItem(m_window, QStringLiteral("keyRow2")), QStringLiteral("nameCell"))
                 ->property("text")
                 .toString(),
             QStringLiteral("Key 3"));
    // The key panel shows that key's mode and priority.
    QCOMPARE(item(QStringLiteral("keyPriorityField"))->property("text").toString(), QStringLiteral("3"));
}

// "+" and "-" of the key table and of the groups editor, and a member taken
// out: each undone with Ctrl+Z gives back the project byte for byte and the
// view shows it again; Ctrl+Shift+Z makes the change again.
void TestHistoryWindow::buttonsOfTheEditorsAreUndoneExactly()
{
    // Serializes the project as it stands, so one comparison covers the order of the lists and
    // fields that no view shows.
    const auto project = [this] { return serializeProjectDocument(m_core->listOfStations, m_core->listOfGroups); };
    QObject *editor = view("itemSubscriber");
    QObject *groups = view("itemGroups");
    // Gives the number of keys in the table, not their names.
    const auto keyNames = [&] {
        return Quick::rows(Quick::modelOf(editor, QStringLiteral("keyTable")), {QStringLiteral("uid")}).size();
    };
    const auto members = [&] {
        return Quick::rows(findNamed(groups, QStringLiteral("listModelIncluded")), {QStringLiteral("identOfStation")});
    };
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("stationRow0"))));
    settle();
    const int keys = keyNames();
    // The reference for each undo in this test. Each part must therefore return to this state
    // before the next one begins.
    const QByteArray before = project();

    Quick::click(revealed(item(QStringLiteral("plusButton"))));
    settle();
    QCOMPARE(keyNames(), keys + 1);
    // Kept for the redo, which must give these same bytes: a key made anew with different values
    // would not pass.
    const QByteArray added = project();
    press(Qt::Key_Z);
    QCOMPARE(project(), before);
    QCOMPARE(keyNames(), keys);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(project(), added);
    QCOMPARE(keyNames(), keys + 1);
    // Takes the new key out again, so that the removal below starts from the state in "before".
    press(Qt::Key_Z);

    // The minus button acts on the selected key, so row 1 is clicked first. Its index is checked
    // again after the undo.
    Quick::click(revealed(Quick::item(Quick::waitForItem(m_window, QStringLiteral("keyRow1")), QStringLiteral("nameCell"))));
    Quick::click(revealed(item(QStringLiteral("minusButton"))));
    settle();
    QCOMPARE(keyNames(), keys - 1);
    press(Qt::Key_Z);
    QCOMPARE(project(), before);
    QCOMPARE(keyNames(), keys);
    QCOMPARE(editor->property("currentRow").toInt(), 1); // on the key put back

    // Opens the groups editor; the buttons and rows used from here on are in it.
    Quick::click(revealed(item(QStringLiteral("groupsStrip"))));
    settle();
    Quick::click(revealed(item(QStringLiteral("addGroupButton"))));
    settle();
    QCOMPARE(m_core->listOfGroups.size(), 2);
    press(Qt::Key_Z);
    QCOMPARE(project(), before);
    QCOMPARE(Quick::rows(Quick::modelOf(groups, QStringLiteral("groupList")), {QStringLiteral("name")}),
             QStringList{"All"});

    // The group has to be selected before its members are listed. Row 1 of them is CID 101, the
    // one taken out.
    Quick::click(revealed(Quick::item(Quick::waitForItem(m_window, QStringLiteral("groupRow0")), QStringLiteral("nameCell"))));
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("includedRow1"))));
    Quick::click(revealed(item(QStringLiteral("removeMemberButton"))));
    settle();
    QCOMPARE(members(), (QStringList{"CID 100", "CID 102"}));
    press(Qt::Key_Z);
    QCOMPARE(project(), before);
    QCOMPARE(members(), (QStringList{"CID 100", "CID 101", "CID 102"}));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(members(), (QStringList{"CID 100", "CID 102"}));
}

void TestHistoryWindow::aGroupRenameUndoneShowsTheGroup()
{
    QObject *groups = view("itemGroups");
    Quick::click(revealed(item(QStringLiteral("groupsStrip"))));
    settle();
    QQuickItem *row = Quick::waitForItem(m_window, QStringLiteral("groupRow0"));
    typeInto(Quick::item(row, QStringLiteral("nameCell")), QStringLiteral("Everyone"));
    QCOMPARE(m_core->listOfGroups[0].name, QStringLiteral("Everyone"));
    QCOMPARE(m_core->history()->count(), 1);
    // The step names the group by its id, GR 1, not by the old or new name.
    QCOMPARE(menuText("actionUndo"), QStringLiteral("Undo rename group GR 1\t\tCtrl+Z"));
    // Back to the station editor, then undo: the groups editor on the group.
    Quick::click(revealed(Quick::waitForItem(m_window, QStringLiteral("stationRow0"))));
    settle();
    QVERIFY(!groups->property("visible").toBool());

    // The groups editor is hidden at this point, so the undo must open it and hide the station
    // editor, not only change the name in the core.
    press(Qt::Key_Z);
    QCOMPARE(m_core->listOfGroups[0].name, QStringLiteral("All"));
    QVERIFY(groups->property("visible").toBool());
    QVERIFY(!view("itemSubscriber")->property("visible").toBool());
    QCOMPARE(groups->property("groupRow").toInt(), 0);
    QCOMPARE(Quick::rows(Quick::modelOf(groups, QStringLiteral("groupList")), {QStringLiteral("name")}),
             QStringList{"All"});
    // The members are listed as well, so the group is really open and not just highlighted.
    QCOMPARE(Quick::rows(findNamed(groups, QStringLiteral("listModelIncluded")), {QStringLiteral("identOfStation")}),
             (QStringList{"CID 100", "CID 101", "CID 102"}));
    QVERIFY(view("itemSubscriberNavigation")->property("groupsActive").toBool());
}

// The RS232 window's picker lists the stations as they are after the undo.
void TestHistoryWindow::anOpenPickerListsAgain()
{
    // Removed through the core, which records the step to undo without any click in the main
    // window.
    m_core->deleteStation(QStringLiteral("CID 101"));
    QVERIFY(QMetaObject::invokeMethod(find(QStringLiteral("actionRs232")), "trigger"));
    settle();
    auto *rs232 = qobject_cast<QQuickWindow *>(find(QStringLiteral("updateRs232")));
    QVERIFY(rs232);
    // The RS232 window is a window of its own, so it needs its own wait: the one in init() covered
    // only the main window.
    QVERIFY(QTest::qWaitForWindowExposed(rs232));
    Quick::click(Quick::item(rs232, QStringLiteral("pickerButton")));
    settle();
    QObject *picker = findNamed(rs232, QStringLiteral("assignmentListRs232"));
    QVERIFY(picker);
    // The same model object is read before and after the undo, so the open picker has to refill it
    // in place.
    QObject *rows = Quick::modelOf(picker, QStringLiteral("assignmentView"));
    QCOMPARE(Quick::rows(rows, {QStringLiteral("nameOfAssignment")}), (QStringList{"CID 100", "CID 102"}));
    // Row 1 of the two listed is CID 102.
    Quick::call(picker, "select", 1);

    // Undone through the core, because press() would send the key to the main window and not to
    // this one.
    m_core->history()->undo();
    settle();
    QCOMPARE(Quick::rows(rows, {QStringLiteral("nameOfAssignment")}), (QStringList{"CID 100", "CID 101", "CID 102"}));
    // Still on the station chosen before.
    QCOMPARE(picker->property("currentRow").toInt(), 2);
}

void TestHistoryWindow::editMenu_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QStringList>("texts"); // title, undo, redo; after a removal: undo, redo

    // Redo keeps its bare text after the removal, since nothing has been undone yet. In both
    // languages the step keeps the station's id and the shortcut stays the same.
    QTest::newRow("English") << false
                             << QStringList{"&Edit", "Undo\t\tCtrl+Z", "Redo\t\tCtrl+Shift+Z",
                                            "Undo remove station CID 101\t\tCtrl+Z", "Redo\t\tCtrl+Shift+Z"};
    QTest::newRow("Russian") << true
                             << QStringList{QStringLiteral("&Правка"), QStringLiteral("Отменить\t\tCtrl+Z"),
                                            QStringLiteral("Повторить\t\tCtrl+Shift+Z"),
                                            QStringLiteral("Отменить удаление станции CID 101\t\tCtrl+Z"),
                                            QStringLiteral("Повторить\t\tCtrl+Shift+Z")};
}

void TestHistoryWindow::editMenu()
{
    QFETCH(bool, russian);
    QFETCH(QStringList, texts);
    // The translator is new for each data row, so the English row needs no switch back. The
    // Russian one changes language with the window already open, so texts already shown must
    // change too.
    if (russian) {
        QVERIFY(QMetaObject::invokeMethod(find(QStringLiteral("actionRussian")), "trigger"));
        settle();
    }
    // Between File and Instruments.
    QObject *bar = find(QStringLiteral("mainMenu"));
    // Evaluated in the menu bar's own QML context, where menuAt() can be called directly. Joining
    // the names lets one comparison check the order of the three menus.
    QQmlExpression order(qmlContext(bar), bar,
                         QStringLiteral("[0, 1, 2].map(function(i) { return menuAt(i).objectName }).join('|')"));
    QCOMPARE(order.evaluate().toString(), QStringLiteral("menuFile|menuEdit|menuInstruments"));
    // Three texts are taken before the removal and two after it, in the order of the "texts"
    // column, then compared at once.
    QStringList seen{find(QStringLiteral("menuEdit"))->property("title").toString(), menuText("actionUndo"),
                     menuText("actionRedo")};
    m_core->deleteStation(QStringLiteral("CID 101"));
    settle();
    seen << menuText("actionUndo") << menuText("actionRedo");
    QCOMPARE(seen, texts);
    QVERIFY(find(QStringLiteral("actionUndo"))->property("enabled").toBool());
    QVERIFY(!find(QStringLiteral("actionRedo"))->property("enabled").toBool());
    // The menu is wide enough for a long step, in both languages.
    m_core->history()->undo();
    m_core->updateKeySubscriberAssignedOfKey(QStringLiteral("CID 100"), QStringLiteral("00000000-0000-4000-8000-000000000001"),
                                             QStringLiteral("CID 102"));
    settle();
    QObject *menu = find(QStringLiteral("menuEdit"));
    for (int i = 0; i < 2; ++i) {
        QQuickItem *entry = nullptr;
        // invokeMethod() fails if the return type given here does not match the one the method
        // declares, so it has to stay QQuickItem *.
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i)));
        QVERIFY(entry);
        // implicitWidth is the width the entry needs for its full text, and availableWidth is what
        // the menu has inside its padding. A failure prints the text that did not fit.
        QVERIFY2(entry->implicitWidth() <= menu->property("availableWidth").toReal(),
                 qPrintable(entry->property("text").toString()));
    }
}

// A QGuiApplication, as in the configurator.
int main(int argc, char *argv[])
{
    // The window runs with a real Receiver, which joins the station group.
    NetNamespace::enterAtStart();
    // Declared before the application, so the directory is removed only after the application is
    // gone.
    QTemporaryDir config; // the file dialogs keep their size in the user's settings
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Created after the namespace and the environment variable are set, so that what Qt sets up
    // from here on runs with both in effect.
    QGuiApplication app(argc, argv);
    // QSettings builds its default file path from these names, here below the temporary config
    // directory.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
    // Declared after the application, so it is destroyed first, while Qt is still running.
    TestHistoryWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_history_window.moc"
