// The station navigator, the station editor with its function picker, and the
// three assignment pickers, driven as a user drives them, with the real core.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "checks/FindingsModel.h"
#include "core/AppCore.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "QuickDriver.h"
#include "SignalLog.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The real core; the picker feed of stations and groups is completed here
// when the core gives none, so that the picker tests do not wait on the
// groups code. Counts the groups-strip requests, which change no state.
class ViewsCore : public AppCore
{
    Q_OBJECT

public:
    // The counter is driven by the signal itself, whoever emits it. The connection is direct,
    // within one thread, so pickerRows has already grown when an emit returns, and
    // getListOfStationsAndGroups relies on that.
    ViewsCore()
    {
        connect(this, &AppCore::listOfStationsAndGroups, this, [this] { ++pickerRows; });
    }
    int pickerRows = 0;
    // Goes up once per enableVisibleGroups call. Tests compare it before and after an action,
    // since the request leaves no other trace in the core's lists.
    int groupsRequests = 0;

public slots:
    // Has the base slot's name, and being declared as a slot here it is the one found when QML
    // calls that name on this object. The base version runs first, and the loops below step in
    // when it emitted nothing.
    void getListOfStationsAndGroups()
    {
        // A changed count means the base class has sent rows, and sending them again would list
        // each station twice.
        const int before = pickerRows;
        AppCore::getListOfStationsAndGroups();
        if (pickerRows != before)
            return;
        // Stations go out before groups, identifier first and name second. The picker tests count
        // on this order: with two stations and one group, row 1 is the second station and row 2
        // the group.
        for (const Station &s : qAsConst(listOfStations))
            emit listOfStationsAndGroups(s.id, s.name);
        for (const Group &g : qAsConst(listOfGroups))
            emit listOfStationsAndGroups(g.id, g.name);
    }
    // Counts the request and then passes it on, so the real core still reacts to it.
    void enableVisibleGroups()
    {
        ++groupsRequests;
        AppCore::enableVisibleGroups();
    }
};

// The two hosts of the main window, at its positions.
const char hostDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 1920; height: 1000; visible: true
    property var navigator: null
    property var editor: null
    Item { id: itemSubscriberNavigation; x: 5; y: 45; width: 600; height: 1000 }
    Item { id: itemSubscriber; x: 610; y: 230; width: 1000; height: 1000 }
    Component.onCompleted: {
        navigator = Qt.createComponent("qrc:/subscriber_navigation.qml").createObject(itemSubscriberNavigation)
        editor = Qt.createComponent("qrc:/subscriber.qml").createObject(itemSubscriber)
    }
}
)";

// A window any picker can be a child of, as in the RS232 and firmware windows.
const char pickerHostDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 400; height: 400; visible: true
    function open(document) { return Qt.createComponent(document).createObject(contentItem) }
}
)";

using Quick::findNamed;

} // namespace

// Each test runs on its own core, engine and window, made by init and destroyed by cleanup. Tests
// find items by object name, press and type into them through the Quick helpers, then compare
// three things: the core's lists, the signals caught by a SignalLog, and the properties the QML
// views show. Where a view settles on a later event loop pass, the comparison is a QTRY one.
class TestStationViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // navigator
    void addingStationsNamesAndNumbersThem();
    void addingWithASelectionReopensTheSelectedStation();
    void removingMovesTheSelection_data();
    void removingMovesTheSelection();
    void removingWithoutASelectionDoesNothing();
    void countersFollowTheCore();
    void groupsStripClearsTheSelection();
    void refreshKeepsTheRememberedRow();
    void aLongRowIsMarkedAndClickedAlong();
    void checkDeviceVerifiesTheSelectedStation();

    // editor
    void selectingAStationFillsTheEditor();
    void anotherStationReusesTheKeyRows();
    void keyRowsAreColouredByTheRules();
    void editsRecolourTheirCell();
    void keysFrom51AreFixed();
    void noAssignmentFunctionsLockTheAssignment();
    void cellEditsReachTheirKey();
    void choosingAFunctionSendsItsDefaults_data();
    void choosingAFunctionSendsItsDefaults();
    void functionPickerCancel();
    void keyPanelShowsAndSendsModeAndPriority();
    void plusAndMinus();
    void stationNameIsSentOnEveryKeystroke();
    void stationNumberIsFollowed();
    void addressFieldsTakeOnlyAddresses();
    void addressFieldsAreCheckedWhileTyping_data();
    void addressFieldsAreCheckedWhileTyping();
    void addressesFromTheCoreAreCheckedByTheSameRule();
    void findingsShowTheirStationAndKey();
    void loadingOrRemovingTheLastStationHidesTheEditor();
    void assignmentPickerFillsTheCurrentKey();

    // pickers
    void pickersListTheirRows_data();
    void pickersListTheirRows();
    void pickersShowTheBeginningOfALongName();
    void pickersHandBackTheChoice_data();
    void pickersHandBackTheChoice();
    void okWithoutASelectionChangesNothing();
    void cancelClearsTheSelection();
    void twoPickersKeepTheirOwnRows();

    // language
    void russianTextsKeepModelsAndCodes();

private:
    void createViews();
    // With no root given, the search starts at the main window. Items inside a picker need the
    // picker as root, since names such as "okButton" are looked up from there.
    QQuickItem *item(const QString &name, QObject *root = nullptr);
    QQuickItem *row(const QString &prefix, int index, QObject *root = nullptr);
    QVariant get(const char *property, QObject *object) { return object->property(property); }
    void click(QQuickItem *target, QPointF at = QPointF(-1, -1));
    void doubleClick(QQuickItem *target);
    void typeInto(QQuickItem *target, const QString &text);
    void addDevice(int model);
    void selectStation(int index);
    QStringList navigatorRows();
    QObject *openPicker(QQuickItem *cellButton);
    QQuickWindow *openPickerDocument(const QString &document);
    QVariant call(QObject *object, const char *function, const QVariant &a = {}, const QVariant &b = {});

    // Becomes the working directory during a test. It has to outlive the core and is removed after
    // the old directory is current again.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<ViewsCore> m_core;
    std::unique_ptr<Receiver> m_receiver;
    std::unique_ptr<RuTranslator> m_translator;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_pickerHost;
    // These two are not owned here. They are created under items of m_window, so they end with it
    // and have to be fetched again after each createViews.
    QObject *m_navigator = nullptr;
    QObject *m_editor = nullptr;
};

void TestStationViews::init()
{
    // Stands before the Receiver is made, because the Receiver joins a network group as it runs.
    NETNS_REQUIRE();
    // The core reads "history" from the working directory.
    m_oldCwd = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    // Has to come before the core is constructed, so that its relative path leads into the empty
    // temporary directory and not to files of an earlier run.
    QDir::setCurrent(m_dir->path());

    m_engine = std::make_unique<QQmlEngine>();
    m_core = std::make_unique<ViewsCore>();
    m_receiver = std::make_unique<Receiver>();
    m_translator = std::make_unique<RuTranslator>(QCoreApplication::instance());
    // The type must be known to the QML engine before createViews loads the documents, as an
    // import is resolved when a document is compiled.
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    // The context objects go in before any view exists, since bindings and completion handlers use
    // them while the views are being created. Plain pointers are passed, and ownership stays with
    // the members.
    publishContextObjects(m_engine->rootContext(), m_core.get(), m_translator.get(), m_receiver.get());

    createViews();
}

// The views as the main window creates them, at start-up and after a
// language switch.
void TestStationViews::createViews()
{
    // The old window goes first. Otherwise the old and the new views would both be connected to
    // the one core for a while, and both would react to its signals.
    m_window.reset();
    QQmlComponent host(m_engine.get());
    // The document is compiled from memory under a local URL, so it is ready at once and create()
    // can follow without waiting for a load.
    host.setData(hostDocument, QUrl(QStringLiteral("qrc:/test_host.qml")));
    m_window.reset(qobject_cast<QQuickWindow *>(host.create()));
    QVERIFY2(m_window, qPrintable(host.errorString()));
    // The host's completion handler has already run when create() returns, so both properties are
    // filled. A view whose document fails to load leaves a null here, which the next checks
    // report.
    m_navigator = m_window->property("navigator").value<QObject *>();
    m_editor = m_window->property("editor").value<QObject *>();
    QVERIFY(m_navigator);
    QVERIFY(m_editor);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->requestActivate();
    // Key events go to the focused item of an active window. The typing tests would send their
    // keys nowhere if they started before the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestStationViews::cleanup()
{
    // Windows go before the engine that runs their bindings, and the engine before the objects
    // those bindings read. In the opposite order bindings would be evaluated against objects
    // already destroyed.
    m_pickerHost.reset();
    m_window.reset();
    m_engine.reset();
    m_translator.reset();
    m_receiver.reset();
    m_core.reset();
    // Leaves the temporary directory before it is removed, because some systems refuse to delete
    // the current directory of a running process.
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

QQuickItem *TestStationViews::item(const QString &name, QObject *root)
{
    // A name that is not found, or belongs to something that is no visual item, gives null.
    // Callers that pass the result to click or typeInto get a failed check instead of a crash.
    return qobject_cast<QQuickItem *>(findNamed(root ? root : m_window.get(), name));
}

// A delegate row, once the view has laid it out.
QQuickItem *TestStationViews::row(const QString &prefix, int index, QObject *root)
{
    QQuickItem *found = nullptr;
    // List views create their rows during layout, so a row may not exist yet right after a model
    // change. The condition looks again until the row appears or two seconds have passed. After
    // that a warning names the row and null is returned.
    if (!QTest::qWaitFor([&] { return (found = item(prefix + QString::number(index), root)) != nullptr; }, 2000))
        qWarning("no row %s%d", qPrintable(prefix), index);
    return found;
}

void TestStationViews::click(QQuickItem *target, QPointF at)
{
    QVERIFY(target);
    Quick::click(target, at);
}

void TestStationViews::doubleClick(QQuickItem *target)
{
    QVERIFY(target);
    Quick::doubleClick(target);
}

// Presses the field, selects its text and types over it, as a user does.
void TestStationViews::typeInto(QQuickItem *target, const QString &text)
{
    QVERIFY(target);
    Quick::typeInto(target, text);
}

void TestStationViews::addDevice(int model)
{
    QQuickItem *combo = item(QStringLiteral("modelComboBox"));
    // The argument is the position in the model box: 0 is KVT16, 1 is KVT16N, 2 is KVT32 and 3 is
    // RM1. They come with 16, 26, 32 and 8 keys. The index is set directly, so the box's popup is
    // not opened.
    combo->setProperty("currentIndex", model);
    click(item(QStringLiteral("addDeviceButton")));
}

void TestStationViews::selectStation(int index)
{
    // Takes the position in the list, not an identifier, and waits for the row to exist. While a
    // search hides rows, positions count the rows shown.
    click(row(QStringLiteral("stationRow"), index));
}

QStringList TestStationViews::navigatorRows()
{
    // What the list shows: with nothing typed in the search field, every row.
    return Quick::rows(Quick::modelOf(m_navigator, QStringLiteral("stationList")), {"name", "cidName"});
}

QObject *TestStationViews::openPicker(QQuickItem *cellButton)
{
    // The picker window is created as a child of the cell that holds the button, so the cell is
    // searched for it. A null button gives a null cell and, in the end, a null result.
    QObject *cell = cellButton ? cellButton->parentItem() : nullptr;
    const int before = cell ? cell->findChildren<QQuickWindow *>().size() : 0;
    click(cellButton);
    const QList<QQuickWindow *> pickers = cell ? cell->findChildren<QQuickWindow *>() : QList<QQuickWindow *>();
    // Comparing with the count from before the click works whether or not an earlier, closed
    // picker is still a child of the cell. Exactly one more window has to be there, and the newest
    // is the last in the list.
    if (pickers.size() != before + 1)
        return nullptr;
    QQuickWindow *picker = pickers.last();
    return QTest::qWaitForWindowExposed(picker) ? picker : nullptr;
}

// Opens a picker document as a child of a window of its own, as the RS232
// and firmware windows do.
QQuickWindow *TestStationViews::openPickerDocument(const QString &document)
{
    // The host window is made by the first call in a test and shared by the later ones, so several
    // pickers can be open side by side. cleanup destroys it together with its pickers.
    if (!m_pickerHost) {
        QQmlComponent host(m_engine.get());
        host.setData(pickerHostDocument, QUrl(QStringLiteral("qrc:/picker_host.qml")));
        m_pickerHost.reset(host.create());
        if (!m_pickerHost)
            return nullptr;
    }
    // The QML function returns the created object inside a QVariant. If the document could not be
    // created, the cast gives null and so does this method.
    auto *picker = qobject_cast<QQuickWindow *>(call(m_pickerHost.get(), "open", document).value<QObject *>());
    return picker && QTest::qWaitForWindowExposed(picker) ? picker : nullptr;
}

QVariant TestStationViews::call(QObject *object, const char *function, const QVariant &a, const QVariant &b)
{
    // A QML function takes and returns QVariants and is found by its number of arguments, hence
    // the three branches. An invalid QVariant means "not given", so b counts only when a is given
    // as well. If the call fails, the result stays invalid.
    QVariant result;
    if (!a.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
    else if (!b.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
    else
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a),
                                  Q_ARG(QVariant, b));
    return result;
}

// --- navigator ------------------------------------------------------------------

void TestStationViews::addingStationsNamesAndNumbersThem()
{
    // The core emits this signal when a station is opened in the editor, so an empty log below
    // means that adding opened nothing.
    SignalLog log(m_core.get(), {QStringLiteral("sendNameOfStation")});
    addDevice(0);
    addDevice(0);
    addDevice(2);

    QCOMPARE(navigatorRows(), (QStringList{"KVT16-1/CID 100", "KVT16-2/CID 101", "KVT32-1/CID 102"}));
    QCOMPARE(m_core->listOfStations.size(), 3);
    // Names are numbered per model, identifiers and addresses across all models. The third station
    // is therefore the first KVT32, but has CID 102 and the address ending in 3.
    const QStringList expected{"KVT16-1 CID 100 192.168.108.1", "KVT16-2 CID 101 192.168.108.2",
                               "KVT32-1 CID 102 192.168.108.3"};
    for (int i = 0; i < 3; ++i) {
        const Station &s = m_core->listOfStations[i];
        QCOMPARE(s.name + ' ' + s.id + ' ' + s.ip, expected[i]);
    }
    QCOMPARE(m_core->listOfStations[2].keys.size(), 32);
    // No selection: nothing re-opened, and new rows never select themselves.
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(get("currentRow", m_navigator).toInt(), -1);
    // A list view may change its current index only when it processes the inserted rows, so the
    // check is made after some turns of the event loop and not straight away.
    QTest::qWait(20);
    QCOMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), -1);
    QVERIFY(!get("visible", m_editor).toBool());

    // KVT16N has a name counter of its own, apart from that of KVT16, and so starts at 1 here,
    // while the identifiers go on with 103 and 104.
    addDevice(1);
    addDevice(3);
    QCOMPARE(navigatorRows().mid(3), (QStringList{"KVT16N-1/CID 103", "RM1-1/CID 104"}));
    QCOMPARE(m_core->listOfStations[3].keys.size(), 26);
    QCOMPARE(m_core->listOfStations[4].keys.size(), 8);
}

void TestStationViews::addingWithASelectionReopensTheSelectedStation()
{
    addDevice(0);
    addDevice(2);
    selectStation(0);
    QCOMPARE(get("nameOfStation", m_editor).toString(), QStringLiteral("CID 100"));
    QCOMPARE(item(QStringLiteral("keyTable"))->property("count").toInt(), 16);

    // Starts listening after the first selection, so that opening has no entry and the one
    // expected below comes from adding the station.
    SignalLog log(m_core.get(), {QStringLiteral("sendNameOfStation")});
    addDevice(2);
    QCOMPARE(log.entries, QStringList{"sendNameOfStation(0, CID 100)"});
    // The new station's empty rows were replaced by the selected station's keys.
    QCOMPARE(get("nameOfStation", m_editor).toString(), QStringLiteral("CID 100"));
    // Sixteen rows, not the 32 of the KVT32 just added, show that the table holds the selected
    // station's keys again.
    QCOMPARE(item(QStringLiteral("keyTable"))->property("count").toInt(), 16);
    QCOMPARE(get("currentRow", m_navigator).toInt(), 0);
    QCOMPARE(m_core->listOfStations.size(), 3);
}

void TestStationViews::removingMovesTheSelection_data()
{
    QTest::addColumn<int>("stations");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("rowsLeft");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<QStringList>("calls");

    // Row 1 of 3 goes, CID 102 moves up into row 1, and the selection stays at 1. The station now
    // there is opened once, as the expected call shows.
    QTest::newRow("middle row: the following one") << 3 << 1 << QStringList{"KVT16-1/CID 100", "KVT16-3/CID 102"}
                                                  << 1 << QStringList{"sendNameOfStation(1, CID 102)"};
    // Row 2 no longer exists after the removal, so the selection falls back to the new last row,
    // 1.
    QTest::newRow("last row: the new last one") << 3 << 2 << QStringList{"KVT16-1/CID 100", "KVT16-2/CID 101"}
                                               << 1 << QStringList{"sendNameOfStation(1, CID 101)"};
    QTest::newRow("first row: the new first one") << 2 << 0 << QStringList{"KVT16-2/CID 101"} << 0
                                                 << QStringList{"sendNameOfStation(0, CID 101)"};
    // With no row left the selection becomes -1, and the core is not asked to open a station.
    QTest::newRow("only row: nothing is opened") << 1 << 0 << QStringList() << -1 << QStringList();
}

void TestStationViews::removingMovesTheSelection()
{
    QFETCH(int, stations);
    QFETCH(int, selected);
    QFETCH(QStringList, rowsLeft);
    QFETCH(int, newRow);
    QFETCH(QStringList, calls);

    for (int i = 0; i < stations; ++i)
        addDevice(0);
    selectStation(selected);
    SignalLog log(m_core.get(), {QStringLiteral("sendNameOfStation")});
    click(item(QStringLiteral("removeDeviceButton")));

    QCOMPARE(navigatorRows(), rowsLeft);
    QStringList ids;
    // The core's list is written in the navigator's format, so one expected list checks both. A
    // navigator that dropped a different row than the core would fail here.
    for (const Station &s : qAsConst(m_core->listOfStations))
        ids << s.name + '/' + s.id;
    QCOMPARE(ids, rowsLeft);
    QCOMPARE(log.entries, calls);
    QCOMPARE(get("currentRow", m_navigator).toInt(), newRow);
    // The view's own index is compared with a retry, while currentRow above has to be right as
    // soon as the click returns.
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), newRow);
    if (newRow >= 0) {
        // The expected row is "name/identifier", and section 1 is the part after the slash:
        // "KVT16-3/CID 102" gives "CID 102".
        QCOMPARE(get("nameOfStation", m_editor).toString(), rowsLeft[newRow].section('/', 1));
        QVERIFY(get("visible", m_editor).toBool());
    }

    // A station added afterwards is not selected by itself.
    addDevice(0);
    // Gives the view time to process the inserted row, which could otherwise move the index after
    // the comparison.
    QTest::qWait(20);
    QCOMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), newRow);
}

void TestStationViews::removingWithoutASelectionDoesNothing()
{
    addDevice(0);
    addDevice(0);
    // No row has been clicked, although two exist. The button must not fall back to the first or
    // the last one.
    click(item(QStringLiteral("removeDeviceButton")));
    QCOMPARE(navigatorRows().size(), 2);
    QCOMPARE(m_core->listOfStations.size(), 2);
}

void TestStationViews::countersFollowTheCore()
{
    addDevice(0);
    addDevice(0);

    // An edited address moves the address counter past it.
    m_core->saveIP(QStringLiteral("10.0.0.7"));
    // The address counter follows the edited address, 7 becoming 8, while the identifier counter
    // is untouched and goes on from CID 101 to CID 102.
    addDevice(0);
    QCOMPARE(m_core->listOfStations.last().ip, QStringLiteral("10.0.0.8"));
    QCOMPARE(m_core->listOfStations.last().id, QStringLiteral("CID 102"));

    // No counter wraps.
    m_core->saveIP(QStringLiteral("10.0.0.255"));
    addDevice(0);
    QCOMPARE(m_core->listOfStations.last().ip, QStringLiteral("10.0.0.256"));
    // Puts the address counter back to 7, so that the station added after the new project gets
    // 10.0.0.8. That also shows the new project does not restart addresses.
    m_core->saveIP(QStringLiteral("10.0.0.7"));

    // New project: the identifiers start again, the model counters go on.
    m_core->resetCurrentStateForProject();
    QCOMPARE(navigatorRows(), QStringList());
    addDevice(0);
    // Four KVT16 were added before, so this one is number 5 by name, while its identifier starts
    // again at 100.
    QCOMPARE(navigatorRows(), QStringList{"KVT16-5/CID 100"});
    QCOMPARE(m_core->listOfStations.last().ip, QStringLiteral("10.0.0.8"));

    // After a language switch numbering continues above the last station.
    m_core->listOfStations = {Kit::station("A", "CID 100"), Kit::station("B", "CID 120"), Kit::station("C", "CID 105")};
    m_core->updateAllViews();
    // Asked for after the refill, this sets the navigator's numbering from the list. The last
    // station counts, not the largest number: CID 105 gives CID 106 next, although CID 120 is in
    // the list.
    m_core->getCurrentIndexInList();
    QCOMPARE(navigatorRows(), (QStringList{"A/CID 100", "B/CID 120", "C/CID 105"}));
    addDevice(2);
    QCOMPARE(navigatorRows().last(), QStringLiteral("KVT32-1/CID 106"));
}

void TestStationViews::groupsStripClearsTheSelection()
{
    addDevice(0);
    addDevice(0);
    QQuickItem *strip = item(QStringLiteral("groupsStrip"));
    // The strip takes the navigator's default colour while it is active and its canvas colour
    // otherwise. Both are read from the navigator, so a change of theme does not break the test.
    const QColor canvas = get("canvasColor", m_navigator).value<QColor>();
    const QColor active = get("defaultColor", m_navigator).value<QColor>();
    QCOMPARE(strip->property("color").value<QColor>(), canvas);

    selectStation(1);
    click(strip);
    // One click makes one request. A second one would mean that giving up the station's selection
    // had asked for the groups again.
    QCOMPARE(m_core->groupsRequests, 1);
    QCOMPARE(strip->property("color").value<QColor>(), active);
    QCOMPARE(get("currentRow", m_navigator).toInt(), -1);
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), -1);

    // Adding a station keeps the strip active; a row click gives it up.
    addDevice(0);
    QCOMPARE(strip->property("color").value<QColor>(), active);
    selectStation(0);
    QCOMPARE(strip->property("color").value<QColor>(), canvas);
    QCOMPARE(get("currentRow", m_navigator).toInt(), 0);
}

void TestStationViews::refreshKeepsTheRememberedRow()
{
    for (int i = 0; i < 3; ++i)
        addDevice(0);
    selectStation(2);
    // The row has to be stored before the refill, because a refill empties the list and with it
    // the selection. updateAllViewsWithPostion then selects the row stored here.
    m_core->sendPositionInListOfStation();
    QCOMPARE(get("currentPosition", m_navigator).toInt(), 2);
    // Writing to the core's list directly tells nobody, so the new name can reach the navigator
    // only through the refill on the next line.
    m_core->listOfStations[2].name = QStringLiteral("Renamed");
    m_core->updateAllViewsWithPostion();
    QCOMPARE(navigatorRows().last(), QStringLiteral("Renamed/CID 102"));
    QCOMPARE(get("currentRow", m_navigator).toInt(), 2);
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), 2);

    // A plain refill (load, language switch) leaves nothing selected.
    m_core->updateAllViews();
    QCOMPARE(get("currentRow", m_navigator).toInt(), -1);
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), -1);
}

// A long name reaches past the 300 px row: the selection covers the whole
// row, and a click on its identifier selects it.
void TestStationViews::aLongRowIsMarkedAndClickedAlong()
{
    // Two rows are needed: the long one, and a short one that is selected in between and keeps the
    // normal width.
    for (int i = 0; i < 2; ++i)
        addDevice(0);
    m_core->listOfStations[1].name = QStringLiteral("Workshop number three, north wing, second floor");
    m_core->updateAllViews();
    QQuickItem *longRow = row(QStringLiteral("stationRow"), 1);
    QVERIFY(longRow);
    // The row item itself stays 300 px wide, while the mark grows with the texts. Everything from
    // 300 px on therefore lies outside the row's own area.
    QCOMPARE(longRow->width(), 300.0);
    // The row of texts is laid out on the next frame.
    QTRY_VERIFY(longRow->property("markWidth").toReal() > 400);
    const qreal markWidth = longRow->property("markWidth").toReal();
    // The click lands 30 px before the end of the mark, at more than 370 px, so it hits the row
    // only if the part beyond 300 px takes clicks too.
    click(longRow, QPointF(markWidth - 30, longRow->height() / 2));
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), 1);
    QQuickItem *mark = item(QStringLiteral("selectionMark"));
    QVERIFY(mark);
    QTRY_COMPARE(mark->width(), markWidth);
    // Also once the highlight has moved and been sized by the list.
    QTest::qWait(200);
    QCOMPARE(mark->width(), markWidth);
    QCOMPARE(mark->property("color").value<QColor>(), get("defaultColor", m_navigator).value<QColor>());
    // After a refill (a load, a language switch) and another selection, too.
    m_core->updateAllViews();
    click(row(QStringLiteral("stationRow"), 0));
    click(row(QStringLiteral("stationRow"), 1), QPointF(markWidth - 30, 20));
    QTest::qWait(200);
    QCOMPARE(item(QStringLiteral("selectionMark"))->width(), markWidth);
    // A short row keeps its 300 px.
    QCOMPARE(row(QStringLiteral("stationRow"), 0)->property("markWidth").toReal(), 300.0);
}

void TestStationViews::checkDeviceVerifiesTheSelectedStation()
{
    addDevice(0);
    addDevice(0);
    // 300 is above the limit of 255 for a number in an address. It is written into the second
    // station only, so the name in the signal shows which station was checked.
    m_core->listOfStations[1].ip = QStringLiteral("192.168.0.300");
    SignalLog log(m_core.get(), {QStringLiteral("sendWrongIp"), QStringLiteral("sendOkGeneric")});

    // Without a selection neither signal may come, not even the one for a correct station. An
    // empty log thus differs from a check that passed.
    m_core->startVerificationStation(); // no selection: nothing is checked
    QCOMPARE(log.entries, QStringList());

    selectStation(1);
    m_core->startVerificationStation();
    QCOMPARE(log.entries, QStringList{"sendWrongIp(KVT16-2)"});
}

// --- editor ------------------------------------------------------------------------

void TestStationViews::selectingAStationFillsTheEditor()
{
    addDevice(1); // KVT16N
    QVERIFY(!get("visible", m_editor).toBool());
    selectStation(0);

    QVERIFY(get("visible", m_editor).toBool());
    QCOMPARE(get("nameOfStation", m_editor).toString(), QStringLiteral("CID 100"));
    QCOMPARE(get("indexOfStation", m_editor).toInt(), 0);
    QCOMPARE(item(QStringLiteral("stationNameField"))->property("text").toString(), QStringLiteral("KVT16N-1"));
    QCOMPARE(item(QStringLiteral("stationNumberField"))->property("text").toString(), QStringLiteral("CID 100"));
    QCOMPARE(item(QStringLiteral("ipField"))->property("text").toString(), QStringLiteral("192.168.108.1"));
    QCOMPARE(item(QStringLiteral("maskField"))->property("text").toString(), QStringLiteral("255.255.255.0"));
    QCOMPARE(item(QStringLiteral("gatewayField"))->property("text").toString(), QStringLiteral("0.0.0.0"));

    QQuickItem *table = item(QStringLiteral("keyTable"));
    QCOMPARE(table->property("count").toInt(), 26);
    // The height is 39 px for each key plus 1, so 26 keys give 1015. It is retried because the
    // view works it out during layout.
    QTRY_COMPARE(table->property("contentHeight").toReal(), 26 * 39 + 1.0);
    QQuickItem *first = row(QStringLiteral("keyRow"), 0);
    QVERIFY(first);
    QCOMPARE(item(QStringLiteral("numberCell"), first)->property("text").toString(), QStringLiteral("1"));
    QCOMPARE(item(QStringLiteral("nameCell"), first)->property("text").toString(), QStringLiteral("key 1"));
    // Nothing current yet: no key panel.
    QCOMPARE(get("currentRow", m_editor).toInt(), -1);
    QVERIFY(!item(QStringLiteral("keyPanel"))->isVisible());
    QCOMPARE(item(QStringLiteral("keyInformationTitle"))->property("text").toString(), QString());

    // Filling the fields sends nothing back: the project is unchanged and the
    // navigator is not refilled.
    SignalLog log(m_core.get(), {QStringLiteral("sendClearAllListOfStations")});
    // Selecting the same station again writes all the fields once more. If that counted as an
    // edit, the core would send the station list anew and the log would show it being cleared.
    selectStation(0);
    QCOMPARE(log.entries, QStringList());
}

// The rows of the station shown before are overwritten, not made anew; a
// station with fewer keys leaves none of the other's behind.
void TestStationViews::anotherStationReusesTheKeyRows()
{
    // The first station has three keys and the second one. Going from one to the other covers both
    // dropping rows and adding them back.
    m_core->listOfStations = {
        Kit::withKeys(Kit::station("KVT16-1", "CID 100"),
                      {Kit::keyNamed(Kit::key("1", "1", "CID 101"), "a"), Kit::keyNamed(Kit::key("2", "3", ""), "b"),
                       Kit::keyNamed(Kit::key("3", "3", ""), "c")}),
        Kit::withKeys(Kit::station("KVT16-2", "CID 101"), {Kit::keyNamed(Kit::key("7", "", ""), "")})};
    m_core->updateAllViews();
    selectStation(0);
    QQuickItem *table = item(QStringLiteral("keyTable"));
    QQuickItem *first = row(QStringLiteral("keyRow"), 0);
    // Makes the last row current, a row the second station does not have. The selection must not
    // survive the switch, neither as an index nor as a thick border.
    click(item(QStringLiteral("nameCell"), row(QStringLiteral("keyRow"), 2)));
    QCOMPARE(get("currentRow", m_editor).toInt(), 2);

    selectStation(1);
    QCOMPARE(table->property("count").toInt(), 1);
    // Comparing the pointers shows it is the same item with new contents. A row made anew could
    // show the same texts but would have another address.
    QCOMPARE(row(QStringLiteral("keyRow"), 0), first);
    QCOMPARE(item(QStringLiteral("numberCell"), first)->property("text").toString(), QStringLiteral("7"));
    QCOMPARE(item(QStringLiteral("nameCell"), first)->property("text").toString(), QString());
    QCOMPARE(get("currentRow", m_editor).toInt(), -1);
    // The new row is drawn as its own values say: red where empty, thin border.
    QCOMPARE(item(QStringLiteral("nameCell"), first)->property("border").value<QObject *>()->property("color").value<QColor>(),
             QColor("red"));

    selectStation(0);
    QCOMPARE(table->property("count").toInt(), 3);
    // The border size is 1 in all three rows. Row "c" was current before the switch, and a size
    // left over from then would show as 2.
    QCOMPARE(Quick::rows(table->property("model").value<QObject *>(), {QStringLiteral("name"), QStringLiteral("borderSize")}),
             (QStringList{"a/1", "b/1", "c/1"}));

    // Another station is shown from its first key, wherever the table was scrolled.
    m_core->listOfStations[1].keys = Kit::keys(60, [](int n) { return Kit::key(QString::number(n), "3", ""); });
    // Both stations get 60 keys, so the content is equally long and the view has no reason of its
    // own to scroll back. Only a deliberate return to the top passes.
    m_core->listOfStations[0].keys = m_core->listOfStations[1].keys;
    selectStation(1);
    QQuickItem *view = table;
    QTest::qWait(100); // the view lays out its new rows first
    view->setProperty("contentY", view->property("contentHeight").toReal() - view->height());
    QTRY_VERIFY(view->property("contentY").toReal() > 100);
    selectStation(0);
    // The top of a list view is originY, which need not be 0 after rows have been changed, so the
    // position is compared with that.
    QTRY_COMPARE(view->property("contentY").toReal(), view->property("originY").toReal());
}

void TestStationViews::keyRowsAreColouredByTheRules()
{
    m_core->listOfStations
        = {Kit::withKeys(Kit::station("KVT16-1", "CID 100"),
                         {Kit::keyNamed(Kit::key("3", "1", ""), ""), Kit::keyNamed(Kit::key("4", "4", ""), "group"),
                          Kit::keyNamed(Kit::key("5", "9", ""), "x")})};
    m_core->updateAllViews();
    selectStation(0);

    const QColor ok("#333"), bad("red");
    // A border is a grouped QML property, reached as an object with a colour of its own. The
    // lambda fetches the row anew at each call.
    auto border = [this](int r, const char *cell) {
        return item(QLatin1String(cell), row(QStringLiteral("keyRow"), r))->property("border").value<QObject *>()
            ->property("color").value<QColor>();
    };
    QQuickItem *first = row(QStringLiteral("keyRow"), 0);
    QCOMPARE(item(QStringLiteral("functionCell"), first)->property("text").toString(),
             QStringLiteral("Direct connection: duplex"));
    QCOMPARE(border(0, "numberCell"), ok);
    QCOMPARE(border(0, "nameCell"), bad);
    QCOMPARE(border(0, "functionCell"), ok);
    QCOMPARE(border(0, "assignmentCell"), bad);
    QCOMPARE(item(QStringLiteral("assignmentCell"), first)->property("textColor").value<QColor>(), bad);
    // Conference call takes no assignment: an empty one is fine.
    QCOMPARE(border(1, "assignmentCell"), ok);
    // An unknown code shows no text and needs an assignment.
    QCOMPARE(item(QStringLiteral("functionCell"), row(QStringLiteral("keyRow"), 2))->property("text").toString(),
             QString());
    // For an unknown code two cells turn red: the function, because it has no text, and the
    // assignment, because an unknown function is treated as one that needs it.
    QCOMPARE(border(2, "functionCell"), bad);
    QCOMPARE(border(2, "assignmentCell"), bad);
}

void TestStationViews::editsRecolourTheirCell()
{
    m_core->listOfStations = {Kit::withKeys(
        Kit::station("S", "CID 100"),
        {Kit::keyNamed(Kit::key("1", "1", "CID 101"), "a"), Kit::keyNamed(Kit::key("2", "1", "GR 1"), "b")})};
    m_core->updateAllViews();
    selectStation(0);
    QQuickItem *first = row(QStringLiteral("keyRow"), 0);
    auto border = [this, first](const char *cell) {
        return item(QLatin1String(cell), first)->property("border").value<QObject *>()->property("color")
            .value<QColor>();
    };
    const QColor ok("#333"), bad("red");

    // A number another key has is red while typing, and stays red.
    typeInto(item(QStringLiteral("numberCell"), first), QStringLiteral("2"));
    QCOMPARE(border("numberCell"), bad);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(border("numberCell"), bad);
    typeInto(item(QStringLiteral("numberCell"), first), QStringLiteral("9"));
    QCOMPARE(border("numberCell"), ok);
    // The core already has the 9 although Return was not pressed, so numbers are sent while
    // typing.
    QCOMPARE(m_core->listOfStations[0].keys[0].number, QStringLiteral("9"));
    // Not a number: the core keeps the last number, the cell shows red.
    typeInto(item(QStringLiteral("numberCell"), first), QStringLiteral("x"));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(border("numberCell"), bad);
    QCOMPARE(m_core->listOfStations[0].keys[0].number, QStringLiteral("9"));

    typeInto(item(QStringLiteral("nameCell"), first), QString());
    // An emptied name is not marked while the field is being edited, since the user may be about
    // to type a new one. Return ends the edit, and then the empty name turns red and is stored.
    QCOMPARE(border("nameCell"), ok); // while typing
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(border("nameCell"), bad);
    QCOMPARE(m_core->listOfStations[0].keys[0].name, QString());

    typeInto(item(QStringLiteral("functionCell"), first), QStringLiteral("Direct"));
    // "Direct" is the start of two function names but none in full, so there is no code for it.
    // The cell is red and the core stores an empty function.
    QCOMPARE(border("functionCell"), bad);
    QCOMPARE(m_core->listOfStations[0].keys[0].function, QString());

    typeInto(item(QStringLiteral("assignmentCell"), first), QString());
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(border("assignmentCell"), bad);
    QCOMPARE(item(QStringLiteral("assignmentCell"), first)->property("textColor").value<QColor>(), bad);
    typeInto(item(QStringLiteral("assignmentCell"), first), QStringLiteral("G"));
    // One letter is enough to clear the red: this cell is judged by whether it is empty, not by
    // whether a station or group of that name exists.
    QCOMPARE(border("assignmentCell"), ok);
    QCOMPARE(m_core->listOfStations[0].keys[0].assigned, QStringLiteral("G"));
    // The other key was never touched.
    QCOMPARE(m_core->listOfStations[0].keys[1].assigned, QStringLiteral("GR 1"));
}

void TestStationViews::keysFrom51AreFixed()
{
    addDevice(1); // KVT16N: keys 51 to 60 are the telephone keys
    selectStation(0);
    QQuickItem *table = item(QStringLiteral("keyTable"));
    // Scrolls down by 14 rows of 39 px so that rows 15 and 16 are laid out, as rows far outside
    // the view have no items to look at.
    table->setProperty("contentY", 39 * 14);
    // Keys 1 to 16 fill rows 0 to 15 and the fixed ones start right after them. These two
    // neighbours are thus number 16 and number 51, the last ordinary key and the first fixed one.
    QQuickItem *normal = row(QStringLiteral("keyRow"), 15);
    QQuickItem *fixed = row(QStringLiteral("keyRow"), 16);
    QVERIFY(normal && fixed);
    QCOMPARE(item(QStringLiteral("numberCell"), fixed)->property("text").toString(), QStringLiteral("51"));
    QCOMPARE(item(QStringLiteral("functionCell"), fixed)->property("text").toString(),
             QStringLiteral("Telephone communications"));
    for (const char *cell : {"numberCell", "nameCell", "functionCell"}) {
        QQuickItem *c = item(QLatin1String(cell), fixed);
        QVERIFY2(!c->isEnabled(), cell);
        QCOMPARE(c->property("textColor").value<QColor>(), QColor("green"));
        QQuickItem *n = item(QLatin1String(cell), normal);
        QVERIFY2(n->isEnabled(), cell);
        QCOMPARE(n->property("textColor").value<QColor>(), QColor("black"));
    }
    QVERIFY(!item(QStringLiteral("functionPickerButton"), fixed)->isVisible());
    QVERIFY(item(QStringLiteral("functionPickerButton"), normal)->isVisible());
    QQuickItem *assignment = item(QStringLiteral("assignmentCell"), fixed);
    // The assignment cell is not disabled with the other three. Whether it can be edited depends
    // on the key's function, and here it is that which makes it read-only.
    QVERIFY(assignment->isEnabled());
    // Telephone communications takes no assignment.
    QVERIFY(assignment->property("readOnly").toBool());

    // Typing a number of 51 or more fixes the row too.
    typeInto(item(QStringLiteral("numberCell"), normal), QStringLiteral("55"));
    // Row 15 had number 16 and was editable a moment ago. What fixes a row is its current number,
    // not its place in the table or the station's model.
    QCOMPARE(m_core->listOfStations[0].keys[15].number, QStringLiteral("55"));
    QVERIFY(!item(QStringLiteral("nameCell"), normal)->isEnabled());
}

void TestStationViews::noAssignmentFunctionsLockTheAssignment()
{
    // Code 4, a conference call, takes no assignment, while code 2, group communication, does. The
    // two rows differ in whether the field can be edited and whether the picker button is there.
    m_core->listOfStations
        = {Kit::withKeys(Kit::station("S", "CID 100"),
                         {Kit::keyNamed(Kit::key("1", "4", ""), "k"), Kit::keyNamed(Kit::key("2", "2", "GR 1"), "k")})};
    m_core->updateAllViews();
    selectStation(0);
    QQuickItem *conference = row(QStringLiteral("keyRow"), 0);
    QQuickItem *group = row(QStringLiteral("keyRow"), 1);
    QVERIFY(item(QStringLiteral("assignmentCell"), conference)->property("readOnly").toBool());
    QVERIFY(!item(QStringLiteral("assignmentPickerButton"), conference)->isVisible());
    QVERIFY(!item(QStringLiteral("assignmentCell"), group)->property("readOnly").toBool());
    QVERIFY(item(QStringLiteral("assignmentPickerButton"), group)->isVisible());
}

void TestStationViews::cellEditsReachTheirKey()
{
    m_core->listOfStations = {Kit::withKeys(
        Kit::station("S", "CID 100"),
        {Kit::keyNamed(Kit::key("1", "1", "CID 101"), "a"), Kit::keyNamed(Kit::key("2", "2", "GR 1"), "b")})};
    m_core->updateAllViews();
    selectStation(0);
    QQuickItem *second = row(QStringLiteral("keyRow"), 1);
    // A copy and not a reference, so that it still holds the old values when it is compared after
    // the edits.
    const StationKey untouched = m_core->listOfStations[0].keys[0];

    // The core stores the number without its leading zeros, which is why "7" is expected below.
    // Typing into a cell also makes its row current.
    typeInto(item(QStringLiteral("numberCell"), second), QStringLiteral("007"));
    QCOMPARE(get("currentRow", m_editor).toInt(), 1);
    typeInto(item(QStringLiteral("nameCell"), second), QStringLiteral("Duty officer"));
    typeInto(item(QStringLiteral("assignmentCell"), second), QStringLiteral("GR 5"));
    // The function is typed as text but stored as a code, here 6. The assignment typed just before
    // stays, because this function takes one.
    typeInto(item(QStringLiteral("functionCell"), second), QStringLiteral("Direct connection: simplex"));

    // Read afresh: every edit replaces the key table (the history keeps the old one).
    auto k = [this] { return m_core->listOfStations[0].keys[1]; };
    QCOMPARE(k().number, QStringLiteral("7"));
    QCOMPARE(k().name, QStringLiteral("Duty officer"));
    QCOMPARE(k().assigned, QStringLiteral("GR 5"));
    QCOMPARE(k().function, QStringLiteral("6"));
    QCOMPARE(m_core->listOfStations[0].keys[0], untouched);

    // A function typed to "Conference call" empties the assignment.
    typeInto(item(QStringLiteral("functionCell"), second), QStringLiteral("Conference call"));
    // The whole text matches a function name, so its code 4 is stored. The key's "GR 5" is dropped
    // at the same moment, not at a later check.
    QCOMPARE(k().function, QStringLiteral("4"));
    QCOMPARE(k().assigned, QString());
    QVERIFY(item(QStringLiteral("assignmentCell"), second)->property("readOnly").toBool());

    // The edits survive the row leaving and re-entering the view.
    selectStation(0);
    QQuickItem *again = row(QStringLiteral("keyRow"), 1);
    QCOMPARE(item(QStringLiteral("nameCell"), again)->property("text").toString(), QStringLiteral("Duty officer"));
    QCOMPARE(item(QStringLiteral("functionCell"), again)->property("text").toString(),
             QStringLiteral("Conference call"));
}

void TestStationViews::choosingAFunctionSendsItsDefaults_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("entry"); // -1: confirm without choosing
    QTest::addColumn<QStringList>("expected"); // function, priority, mode, assigned

    // Entry and code are not the same number: entry 3 is code 3, but entry 1 is code 6 and entry 6
    // is code 7. The last value of the list is empty where the function takes no assignment.
    QTest::newRow("Circular bond") << "1" << 3 << QStringList{"3", "4", "2", ""};
    QTest::newRow("Direct connection: simplex") << "2" << 1 << QStringList{"6", "1", "2", "CID 101"};
    QTest::newRow("Hang up") << "1" << 6 << QStringList{"7", "1", "1", ""};
    // Confirming without a choice sends the current function again, which replaces priority 8 and
    // mode 2 by the defaults 2 and 1 and keeps the assignment.
    QTest::newRow("nothing chosen on duplex: its defaults again") << "1" << -1 << QStringList{"1", "2", "1", "CID 101"};
    // Here nothing at all is sent, so the priority 8, the mode 2 and the assignment stay, even
    // though choosing this function from the list would empty the assignment.
    QTest::newRow("nothing chosen on Hung up: nothing sent") << "7" << -1 << QStringList{"7", "8", "2", "CID 101"};
}

void TestStationViews::choosingAFunctionSendsItsDefaults()
{
    QFETCH(QString, function);
    QFETCH(int, entry);
    QFETCH(QStringList, expected);

    m_core->listOfStations = {Kit::withKeys(Kit::station("S", "CID 100"),
                                            {Kit::keyNamed(Kit::key("1", "5", ""), "k"),
                                             Kit::keyNamed(Kit::key("2", function, "CID 101", "8", "2"), "k")})};
    m_core->updateAllViews();
    selectStation(0);
    QQuickItem *target = row(QStringLiteral("keyRow"), 1);
    QObject *picker = openPicker(item(QStringLiteral("functionPickerButton"), target));
    QVERIFY(picker);
    QCOMPARE(get("currentRow", m_editor).toInt(), 1);
    QCOMPARE(get("mainNumber", picker).toInt(), 2);
    QCOMPARE(get("mainText", picker).toString(), item(QStringLiteral("functionCell"), target)->property("text").toString());
    QCOMPARE(get("title", picker).toString(), QStringLiteral("Key function"));

    if (entry >= 0) {
        click(item(QStringLiteral("functionEntry") + QString::number(entry), picker));
        // Choosing an entry adds something in brackets to the window's title, which shows the
        // choice was taken before "Ok" is pressed.
        QVERIFY(get("title", picker).toString().startsWith(QStringLiteral("Key function (")));
    }
    click(item(QStringLiteral("okButton"), picker));
    QVERIFY(!get("visible", picker).toBool());

    // The reference is taken after "Ok", since an edit replaces the key table and one taken
    // earlier would point into the old one.
    const StationKey &k = m_core->listOfStations[0].keys[1];
    QCOMPARE((QStringList{k.function, k.priority, k.mode, k.assigned}), expected);
    QCOMPARE(m_core->listOfStations[0].keys[0].function, QStringLiteral("5"));
    // The key panel shows at once the priority and mode that will be sent.
    if (expected.at(1) != QLatin1String("8")) {
        QVERIFY(item(QStringLiteral("keyPanel"))->isVisible());
        QCOMPARE(item(QStringLiteral("keyPriorityField"))->property("text").toString(), expected.at(1));
        // Modes are counted from 1 and box positions from 0, so mode "2" is shown as index 1.
        QCOMPARE(item(QStringLiteral("keyModeBox"))->property("currentIndex").toInt(), expected.at(2).toInt() - 1);
    }
}

void TestStationViews::functionPickerCancel()
{
    m_core->listOfStations
        = {Kit::withKeys(Kit::station("S", "CID 100"), {Kit::keyNamed(Kit::key("1", "2", "GR 1", "8", "2"), "k")})};
    m_core->updateAllViews();
    selectStation(0);
    QObject *picker = openPicker(item(QStringLiteral("functionPickerButton"), row(QStringLiteral("keyRow"), 0)));
    QVERIFY(picker);
    click(item(QStringLiteral("functionEntry3"), picker));
    // One click on "Cancel" takes back the choice but leaves the window open. Title and text
    // return to those of the function the key has, and the core is not told.
    click(item(QStringLiteral("cancelButton"), picker));
    QVERIFY(get("visible", picker).toBool());
    QCOMPARE(get("title", picker).toString(), QStringLiteral("Key function"));
    QCOMPARE(get("tempText", picker).toString(), QStringLiteral("Group communication"));
    QCOMPARE(m_core->listOfStations[0].keys[0].function, QStringLiteral("2"));

    // A double click on "Cancel" confirms the function the cell had.
    click(item(QStringLiteral("functionEntry3"), picker));
    doubleClick(item(QStringLiteral("cancelButton"), picker));
    QVERIFY(!get("visible", picker).toBool());
    // Read afresh: every edit replaces the key table (the history keeps the old one).
    auto fields = [this] {
        const StationKey k = m_core->listOfStations[0].keys[0];
        return QStringList{k.function, k.priority, k.mode, k.assigned};
    };
    // Confirming function 2 sends its defaults, so priority 8 becomes 3 and mode 2 becomes 1,
    // while "GR 1" stays. Cancelling by double click is therefore not without effect.
    QCOMPARE(fields(), (QStringList{"2", "3", "1", "GR 1"}));

    // A double click on an entry chooses and confirms.
    picker = openPicker(item(QStringLiteral("functionPickerButton"), row(QStringLiteral("keyRow"), 0)));
    QVERIFY(picker);
    doubleClick(item(QStringLiteral("functionEntry4"), picker));
    QVERIFY(!get("visible", picker).toBool());
    // Entry 4 is the conference call, with priority 5 and mode 1. It takes no assignment, so "GR
    // 1" is emptied.
    QCOMPARE(fields(), (QStringList{"4", "5", "1", ""}));
}

void TestStationViews::keyPanelShowsAndSendsModeAndPriority()
{
    // The last two arguments are priority and mode. The first key has ordinary values, the second
    // an empty priority and a mode 7 that the box does not offer.
    m_core->listOfStations = {Kit::withKeys(Kit::station("S", "CID 100"),
                                            {Kit::keyNamed(Kit::key("1", "1", "CID 101", "3", "1"), "a"),
                                             Kit::keyNamed(Kit::key("2", "1", "CID 101", "", "7"), "b")})};
    m_core->updateAllViews();
    selectStation(0);
    QQuickItem *mode = item(QStringLiteral("keyModeBox"));
    QQuickItem *priority = item(QStringLiteral("keyPriorityField"));

    click(item(QStringLiteral("nameCell"), row(QStringLiteral("keyRow"), 0)));
    QVERIFY(item(QStringLiteral("keyPanel"))->isVisible());
    QCOMPARE(item(QStringLiteral("keyInformationTitle"))->property("text").toString(),
             QStringLiteral("Key information"));
    QCOMPARE(mode->property("currentIndex").toInt(), 0);
    QCOMPARE(priority->property("text").toString(), QStringLiteral("3"));
    QCOMPARE(get("keyPriorityBorderColor", m_editor).value<QColor>(), QColor("#333"));
    // The current row is drawn with a border of 2, other rows with 1.
    QCOMPARE(item(QStringLiteral("numberCell"), row(QStringLiteral("keyRow"), 0))->property("border")
                 .value<QObject *>()->property("width").toInt(), 2);

    typeInto(priority, QStringLiteral("6"));
    // The panel writes to the current key, row 0. Setting the index counts as the user's choice
    // here, and index 1 is stored as mode "2".
    mode->setProperty("currentIndex", 1);
    QCOMPARE(m_core->listOfStations[0].keys[0].priority, QStringLiteral("6"));
    QCOMPARE(m_core->listOfStations[0].keys[0].mode, QStringLiteral("2"));

    // A key with no priority and an unknown mode shows both red.
    click(item(QStringLiteral("nameCell"), row(QStringLiteral("keyRow"), 1)));
    // An index of -1 shows no entry in the box. Keeping the first one instead would make the
    // unknown mode 7 look like mode 1.
    QCOMPARE(mode->property("currentIndex").toInt(), -1);
    QCOMPARE(priority->property("text").toString(), QString());
    QCOMPARE(get("keyPriorityBorderColor", m_editor).value<QColor>(), QColor("red"));
    QCOMPARE(get("keyModeBorderColor", m_editor).value<QColor>(), QColor("red"));
    // Showing the panel sent nothing back.
    QCOMPARE(m_core->listOfStations[0].keys[1].mode, QStringLiteral("7"));
    QCOMPARE(m_core->listOfStations[0].keys[0].priority, QStringLiteral("6"));
}

void TestStationViews::plusAndMinus()
{
    m_core->listOfStations
        = {Kit::withKeys(Kit::station("S", "CID 100"),
                         {Kit::keyNamed(Kit::key("1", "5", ""), "a"), Kit::keyNamed(Kit::key("2", "5", ""), "b"),
                          Kit::keyNamed(Kit::key("3", "5", ""), "c")})};
    m_core->updateAllViews();
    selectStation(0);
    QQuickItem *table = item(QStringLiteral("keyTable"));

    // The new key is added without becoming current, so the "minus" right after it finds nothing
    // to remove.
    click(item(QStringLiteral("plusButton")));
    QCOMPARE(m_core->listOfStations[0].keys.size(), 4);
    QCOMPARE(table->property("count").toInt(), 4);
    QCOMPARE(get("currentRow", m_editor).toInt(), -1);

    click(item(QStringLiteral("minusButton"))); // no current row: nothing
    QCOMPARE(m_core->listOfStations[0].keys.size(), 4);

    click(item(QStringLiteral("nameCell"), row(QStringLiteral("keyRow"), 0)));
    click(item(QStringLiteral("minusButton")));
    QCOMPARE(m_core->listOfStations[0].keys.size(), 3);
    QCOMPARE(m_core->listOfStations[0].keys[0].name, QStringLiteral("b"));
    // Row 0 was removed, "b" moved up into its place, and the selection stays on row 0. Pressing
    // "minus" again would therefore remove "b".
    QCOMPARE(get("currentRow", m_editor).toInt(), 0);

    click(item(QStringLiteral("nameCell"), row(QStringLiteral("keyRow"), 2)));
    click(item(QStringLiteral("minusButton")));
    // The last of three rows was removed, so the selection moves from 2 to the new last row, 1.
    QCOMPARE(get("currentRow", m_editor).toInt(), 1);
    QCOMPARE(m_core->listOfStations[0].keys.size(), 2);
    QTRY_COMPARE(table->property("contentHeight").toReal(), 2 * 39 + 1.0);

    // Two clicks without choosing a row in between: the first removes row 1 and moves the
    // selection to 0, the second removes row 0 and leaves -1.
    click(item(QStringLiteral("minusButton")));
    click(item(QStringLiteral("minusButton")));
    QCOMPARE(m_core->listOfStations[0].keys.size(), 0);
    QCOMPARE(table->property("count").toInt(), 0);
    QCOMPARE(get("currentRow", m_editor).toInt(), -1);
}

void TestStationViews::stationNameIsSentOnEveryKeystroke()
{
    for (int i = 0; i < 3; ++i)
        addDevice(0);
    selectStation(1);
    // All three signals are recorded, so a refill of the stations or groups list would appear
    // among the expected entries and fail the comparison.
    SignalLog log(m_core.get(), {QStringLiteral("sendClearAllListOfStations"), QStringLiteral("stationChanged"),
                                 QStringLiteral("sendClearAllListOfGroups")});
    // The old name is selected before typing, so the first key replaces it and the first signal
    // says "G", not the old name with a letter added.
    typeInto(item(QStringLiteral("stationNameField")), QStringLiteral("Gate"));
    QCOMPARE(m_core->listOfStations[1].name, QStringLiteral("Gate"));
    // One row per key, not the whole site.
    QCOMPARE(log.entries, (QStringList{"stationChanged(1, CID 101, G, CID 101, 192.168.108.2)",
                                       "stationChanged(1, CID 101, Ga, CID 101, 192.168.108.2)",
                                       "stationChanged(1, CID 101, Gat, CID 101, 192.168.108.2)",
                                       "stationChanged(1, CID 101, Gate, CID 101, 192.168.108.2)"}));
    QCOMPARE(navigatorRows()[1], QStringLiteral("Gate/CID 101"));
    QCOMPARE(get("currentRow", m_navigator).toInt(), 1);
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), 1);
}

void TestStationViews::stationNumberIsFollowed()
{
    addDevice(0);
    addDevice(0);
    selectStation(1);
    QQuickItem *number = item(QStringLiteral("stationNumberField"));
    typeInto(number, QStringLiteral("CID 500"));
    // Unlike the name, the identifier is held back until the edit is finished. Otherwise the
    // station would go through "C", "CI" and so on, and could share another's identifier on the
    // way.
    QCOMPARE(m_core->listOfStations[1].id, QStringLiteral("CID 101")); // not before editing is finished
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(!number->hasActiveFocus());
    QCOMPARE(m_core->listOfStations[1].id, QStringLiteral("CID 500"));
    // The editor finds its station by this identifier, so it has to take over the new one at once.
    // An edit sent under the old one would reach no station.
    QCOMPARE(get("nameOfStation", m_editor).toString(), QStringLiteral("CID 500"));
    QCOMPARE(navigatorRows(), (QStringList{"KVT16-1/CID 100", "KVT16-2/CID 500"}));
    QCOMPARE(get("currentRow", m_navigator).toInt(), 1);

    // Later edits reach the same station.
    typeInto(item(QStringLiteral("ipField")), QStringLiteral("10.1.1.1"));
    QCOMPARE(m_core->listOfStations[1].ip, QStringLiteral("10.1.1.1"));

    // An edit left open when another station is clicked is not lost.
    typeInto(number, QStringLiteral("CID 600"));
    // The click takes the focus from the number field, which finishes the edit. It has to be
    // applied to the station shown so far before the editor turns to the other one.
    selectStation(0);
    QCOMPARE(m_core->listOfStations[1].id, QStringLiteral("CID 600"));
    QCOMPARE(get("nameOfStation", m_editor).toString(), QStringLiteral("CID 100"));
    QCOMPARE(navigatorRows()[1], QStringLiteral("KVT16-2/CID 600"));
}

void TestStationViews::addressFieldsTakeOnlyAddresses()
{
    addDevice(0);
    addDevice(0);
    selectStation(0);
    QQuickItem *ip = item(QStringLiteral("ipField"));
    // The signal comes when an address edit is finished, with the four numbers apart, and moves
    // the counter for the next new station.
    SignalLog log(m_core.get(), {QStringLiteral("nextIp")});

    // Every character typed stays: a number above 255 is shown red at once
    // instead of being dropped (typing "300" once left "30").
    typeInto(ip, QStringLiteral("300"));
    QCOMPARE(ip->property("text").toString(), QStringLiteral("300"));
    QCOMPARE(get("ipBorderColor", m_editor).value<QColor>(), QColor("red"));
    typeInto(ip, QStringLiteral("192.168"));
    QCOMPARE(m_core->listOfStations[0].ip, QStringLiteral("192.168"));
    typeInto(item(QStringLiteral("maskField")), QStringLiteral("255.255.0.0"));
    typeInto(item(QStringLiteral("gatewayField")), QStringLiteral("10.0.0.1"));
    QCOMPARE(m_core->listOfStations[0].mask, QStringLiteral("255.255.0.0"));
    QCOMPARE(m_core->listOfStations[0].gateway, QStringLiteral("10.0.0.1"));
    // The second station keeps its gateway, so the edits went to the selected station alone.
    QCOMPARE(m_core->listOfStations[1].gateway, QStringLiteral("0.0.0.0"));

    typeInto(ip, QStringLiteral("10.0.0.7"));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    // One entry, although an address was typed three times: the unfinished texts and the single
    // keystrokes did not move the counter. The station added next gets 8 after this 7.
    QCOMPARE(log.entries, QStringList{"nextIp(10, 0, 0, 7)"});
    QVERIFY(!ip->hasActiveFocus());
    addDevice(0);
    QCOMPARE(m_core->listOfStations.last().ip, QStringLiteral("10.0.0.8"));

    // A partly typed address is taken while typing, sent as it stands, and
    // shown red when the station is shown again.
    typeInto(ip, QStringLiteral("192.168"));
    QCOMPARE(m_core->listOfStations[0].ip, QStringLiteral("192.168"));
    QCOMPARE(get("ipBorderColor", m_editor).value<QColor>(), QColor("#333"));
    selectStation(1);
    selectStation(0);
    QCOMPARE(ip->property("text").toString(), QStringLiteral("192.168"));
    QCOMPARE(get("ipBorderColor", m_editor).value<QColor>(), QColor("red"));
    QCOMPARE(ip->property("color").value<QColor>(), QColor("red"));
    QCOMPARE(get("maskBorderColor", m_editor).value<QColor>(), QColor("#333"));
    QCOMPARE(get("gatewayBorderColor", m_editor).value<QColor>(), QColor("#333"));
}

namespace {

// The core's check a field holds ({ state, hint }), as a map.
QVariantMap checkOf(QQuickItem *field)
{
    // A property set to an object from script comes out as a QJSValue and needs converting, while
    // one set from C++ can already be a map. A null field is not expected here, callers have used
    // it before.
    QVariant v = field->property("check");
    if (v.userType() == qMetaTypeId<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    return v.toMap();
}

} // namespace

// Typed texts, the field's colour while typing and once left, and the hint:
// the core's rule, called while the user types.
void TestStationViews::addressFieldsAreCheckedWhileTyping_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("hint");
    // Colours are kept as names and turned into QColor for comparing, so the rows stay readable
    // and "#333" stands for the ordinary border.
    const QString ok = QStringLiteral("#333");
    const QString red = QStringLiteral("red");
    const QString unfinished = QStringLiteral("Not finished: four numbers from 0 to 255 with dots between, e.g. 192.168.0.10.");

    QTest::newRow("address") << "ip" << "10.0.0.7" << ok << ok << "";
    QTest::newRow("300.1.1.1 is kept and red") << "ip" << "300.1.1.1" << red << red
                                               << "300 is too large: each number is 0 to 255.";
    QTest::newRow("300 is red at once") << "ip" << "300" << red << red << "300 is too large: each number is 0 to 255.";
    // This text can still grow into an address, so it is not marked while being typed, but it is
    // once the field is left. The hint is there from the start, even though it is not yet shown.
    QTest::newRow("halfway: plain, red once left") << "ip" << "192.168" << ok << red << unfinished;
    QTest::newRow("a dot last") << "ip" << "192.168.0." << ok << red << unfinished;
    // A wrong character cannot be mended by typing on, so the field turns red at once and the hint
    // quotes the letter.
    QTest::newRow("a letter for a zero") << "ip" << "1o.0.0.1" << red << red
                                         << "Only digits and dots: \"o\" does not belong here.";
    QTest::newRow("five numbers") << "ip" << "10.0.0.1.2" << red << red << "Too many numbers: four, with dots between.";
    QTest::newRow("mask /24") << "mask" << "255.255.255.0" << ok << ok << "/24";
    QTest::newRow("mask /0") << "mask" << "0.0.0.0" << ok << ok << "/0";
    QTest::newRow("mask /32") << "mask" << "255.255.255.255" << ok << ok << "/32";
    // Each number may stand in a mask, but not in this order: after the 0 another 255 follows, so
    // the ones are not in one block.
    QTest::newRow("mask interleaved") << "mask" << "255.0.255.0" << red << red
                                      << "A mask is ones then zeros: after a number below 255 only 0 follows, not 255.";
    // 250 is 11111010 in binary, with a zero between ones, so it cannot be part of a mask whatever
    // follows.
    QTest::newRow("mask number no mask has") << "mask" << "255.255.250.0" << red << red
                                             << "250 is no mask number: use 255, 254, 252, 248, 240, 224, 192, 128 or 0.";
    // 25 is no mask number, but one more digit can make it 252, 254 or 255, so it counts as
    // unfinished and not as wrong.
    QTest::newRow("mask halfway") << "mask" << "255.255.255.25" << ok << red
                                  << "Not finished: a mask is four numbers, e.g. 255.255.255.0 (/24).";
    QTest::newRow("gateway") << "gateway" << "192.168.108.254" << ok << ok << "";
    QTest::newRow("no gateway") << "gateway" << "0.0.0.0" << ok << ok << "";
    // Four numbers are there, but the last one passes 255, so this is red while typing, unlike a
    // text that is merely too short.
    QTest::newRow("gateway 256") << "gateway" << "10.0.0.256" << red << red << "256 is too large: each number is 0 to 255.";
}

void TestStationViews::addressFieldsAreCheckedWhileTyping()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, left);
    QFETCH(QString, hint);
    addDevice(0);
    selectStation(0);
    // The names are built from the row's word: "mask" gives the item "maskField" and the property
    // "maskBorderColor". One test thus serves all three fields.
    QQuickItem *input = item(field + QStringLiteral("Field"));
    const QByteArray colour = (field + QStringLiteral("BorderColor")).toLatin1();

    typeInto(input, typed);
    QCOMPARE(input->property("text").toString(), typed); // nothing typed is dropped
    QCOMPARE(get(colour.constData(), m_editor).value<QColor>(), QColor(whileTyping));
    QCOMPARE(input->property("color").value<QColor>(), QColor(whileTyping));
    // The check's hint is filled even when nothing is wrong, as a valid mask carries "/24", so the
    // text alone does not mean an error.
    QCOMPARE(checkOf(input).value(QStringLiteral("hint")).toString(), hint);
    // Sent as typed, as every edit is; verification judges it by the same rule.
    const Station &s = m_core->listOfStations[0];
    // The core gets what was typed, wrong or unfinished. It is the field's colour that warns, not
    // a refusal to store.
    QCOMPARE(field == QLatin1String("ip") ? s.ip : field == QLatin1String("mask") ? s.mask : s.gateway, typed);
    // A valid mask shows its prefix.
    if (field == QLatin1String("mask"))
        QCOMPARE(item(QStringLiteral("maskFieldPrefix"))->isVisible(), whileTyping == left && left == "#333");
    // The hint is offered for a red field only.
    QCOMPARE(input->property("showsHint").toBool(), whileTyping == QLatin1String("red"));

    // Tab finishes the edit. From here on the second expected colour applies, and "192.168" goes
    // from plain to red.
    QTest::keyClick(m_window.get(), Qt::Key_Tab); // leaves the field
    QVERIFY(!input->hasActiveFocus());
    QCOMPARE(get(colour.constData(), m_editor).value<QColor>(), QColor(left));
    QCOMPARE(input->property("showsHint").toBool(), left == QLatin1String("red"));
    // A red field's hint stays in view under the fields, named by its label.
    const QString hints = item(QStringLiteral("addressHints"))->property("text").toString();
    // Only a red field has its hint in the list, so the "/24" of a valid mask must not turn up
    // there. The other two fields hold valid defaults, which is why one line is the most that can
    // appear.
    QCOMPARE(!hint.isEmpty() && hints.contains(hint), left == QLatin1String("red"));
    QCOMPARE(hints.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), left == QLatin1String("red") ? 1 : 0);
}

// Filling the fields from the core uses the rule of the live check: a mask
// that is no mask is red, where ipVerification alone took it.
void TestStationViews::addressesFromTheCoreAreCheckedByTheSameRule()
{
    addDevice(0);
    addDevice(0);
    // The values are written straight into the core, so no field has seen them being typed.
    // Selecting the station is what puts them through the check.
    m_core->listOfStations[0].mask = QStringLiteral("255.0.255.0");
    m_core->listOfStations[0].gateway = QStringLiteral("192.168.1");
    selectStation(1);
    selectStation(0);
    QCOMPARE(get("ipBorderColor", m_editor).value<QColor>(), QColor("#333"));
    QCOMPARE(get("maskBorderColor", m_editor).value<QColor>(), QColor("red"));
    // "192.168.1" is red straight away. The allowance for unfinished texts holds while the user
    // types, not for values that come from the core.
    QCOMPARE(get("gatewayBorderColor", m_editor).value<QColor>(), QColor("red"));
    selectStation(1);
    // The colours belong to the station shown, so the red of the first station must be gone when
    // the second, with its default mask, is selected.
    QCOMPARE(get("maskBorderColor", m_editor).value<QColor>(), QColor("#333"));
    QCOMPARE(item(QStringLiteral("maskFieldPrefix"))->property("text").toString(), QStringLiteral("/24"));
}

// A finding asks for its station and key: the navigator selects the station
// as a click does, the editor makes the key's row current.
void TestStationViews::findingsShowTheirStationAndKey()
{
    for (int i = 0; i < 3; ++i)
        addDevice(2); // KVT32: 32 keys, none with a function yet
    m_core->listOfStations[2].keys[25].function = QStringLiteral("4"); // takes no assignment: only K2 is gone
    m_core->startVerificationStations();
    // This refers to the core's own model, which later verification runs fill anew. Row numbers
    // found before a run are therefore looked up again after it.
    const FindingsModel &model = *m_core->findings();
    int wanted = -1;
    for (int row = 0; row < model.rowCount() && wanted < 0; ++row) {
        const VerificationFinding *f = model.finding(row);
        // A finding's index is the station's position in the list and its item is the key's row.
        // If no finding fits, wanted stays -1 and the check after the loop reports it.
        if (f->index == 2 && f->item == 28)
            wanted = row;
    }
    QVERIFY(wanted >= 0);

    m_core->findings()->showFinding(wanted);
    QCOMPARE(get("currentRow", m_navigator).toInt(), 2);
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), 2);
    QCOMPARE(get("nameOfStation", m_editor).toString(), QStringLiteral("CID 102"));
    // Key row 28 starts at 28 times 39, or 1092 px down the table, so the table has to scroll for
    // it. The key panel opens as it does after a click.
    QCOMPARE(get("currentRow", m_editor).toInt(), 28);
    QVERIFY(item(QStringLiteral("keyPanel"))->isVisible());
    // The row is scrolled into view.
    QQuickItem *table = item(QStringLiteral("keyTable"));
    QTRY_VERIFY(table->property("contentY").toReal() > 0);

    // Two stations share an identifier: the one the finding is about is selected.
    m_core->listOfStations[1].id = QStringLiteral("CID 100");
    // The refill clears the selection, so row 1 below can only be the work of the finding. Looking
    // for "CID 100" would stop at row 0, the other station with that identifier.
    m_core->updateAllViews();
    m_core->startVerificationStations();
    for (int row = 0; row < model.rowCount(); ++row) {
        const VerificationFinding *f = model.finding(row);
        if (f->kind == FindingKind::DuplicateId && f->index == 1) {
            m_core->findings()->showFinding(row);
            break;
        }
    }
    QCOMPARE(get("currentRow", m_navigator).toInt(), 1);

    // A station the navigator's search hides: the search is cleared so that its row shows.
    item(QStringLiteral("searchField"))->setProperty("text", QStringLiteral("CID 102"));
    // One row is left, that of the third station, so the station of the finding has no row to
    // select until the search is cleared.
    QCOMPARE(item(QStringLiteral("stationList"))->property("count").toInt(), 1);
    for (int row = 0; row < model.rowCount(); ++row) {
        const VerificationFinding *f = model.finding(row);
        if (f->kind == FindingKind::DuplicateId && f->index == 1) {
            m_core->findings()->showFinding(row);
            break;
        }
    }
    QCOMPARE(item(QStringLiteral("searchField"))->property("text").toString(), QString());
    QCOMPARE(get("currentRow", m_navigator).toInt(), 1);
    QTRY_COMPARE(item(QStringLiteral("stationList"))->property("currentIndex").toInt(), 1);

    // A group's finding opens the groups editor.
    m_core->listOfGroups = {Kit::group(QStringLiteral("All"), QStringLiteral("GR"))};
    m_core->startVerificationStations();
    const int requests = m_core->groupsRequests;
    // The group's finding is taken to be the last row, after those of the stations. The request
    // counter is compared with its value just before, as it counts through the whole test.
    m_core->findings()->showFinding(model.rowCount() - 1);
    QCOMPARE(m_core->groupsRequests, requests + 1);
    QVERIFY(get("groupsActive", m_navigator).toBool());
    // Opening the groups gives up the station's selection, as a click on the strip does.
    QCOMPARE(get("currentRow", m_navigator).toInt(), -1);
}

void TestStationViews::loadingOrRemovingTheLastStationHidesTheEditor()
{
    addDevice(0);
    selectStation(0);
    QVERIFY(get("visible", m_editor).toBool());
    // Calls the project's signal by name, so the views react as to a load while the core's lists
    // stay as they were. That lets the test see whether emptying the editor changes the station.
    QMetaObject::invokeMethod(m_core->project(), "projectLoaded", Q_ARG(QString, QStringLiteral("x")));
    QVERIFY(!get("visible", m_editor).toBool());
    QCOMPARE(get("nameOfStation", m_editor).toString(), QString());
    QCOMPARE(item(QStringLiteral("keyTable"))->property("count").toInt(), 0);
    QCOMPARE(item(QStringLiteral("stationNameField"))->property("text").toString(), QString());
    // Emptying the fields did not reach the project.
    QCOMPARE(m_core->listOfStations[0].name, QStringLiteral("KVT16-1"));

    selectStation(0);
    QVERIFY(get("visible", m_editor).toBool());
    click(item(QStringLiteral("removeDeviceButton")));
    // The last station is gone and no other takes its place, so the editor hides and its fields
    // are emptied, leaving no values of the removed station behind.
    QVERIFY(!get("visible", m_editor).toBool());
    QCOMPARE(get("nameOfStation", m_editor).toString(), QString());
    QCOMPARE(item(QStringLiteral("keyTable"))->property("count").toInt(), 0);
    QCOMPARE(item(QStringLiteral("ipField"))->property("text").toString(), QString());
}

void TestStationViews::assignmentPickerFillsTheCurrentKey()
{
    m_core->listOfStations
        = {Kit::withKeys(Kit::station("KVT16-1", "CID 100"),
                         {Kit::keyNamed(Kit::key("1", "1", ""), "a"), Kit::keyNamed(Kit::key("2", "1", ""), "b")}),
           Kit::station("KVT32-1", "CID 101")};
    m_core->listOfGroups = {Kit::group(QStringLiteral("Group call 0"), QStringLiteral("GR 0"))};
    m_core->updateAllViews();
    selectStation(0);

    QQuickItem *second = row(QStringLiteral("keyRow"), 1);
    QObject *picker = openPicker(item(QStringLiteral("assignmentPickerButton"), second));
    QVERIFY(picker);
    // The button belongs to the second key, and pressing it makes that row current. The choice
    // goes to the current key, so a row left at -1 or 0 would lose it or change the wrong one.
    QCOMPARE(get("currentRow", m_editor).toInt(), 1);
    QCOMPARE(get("title", picker).toString(), QStringLiteral("List of Appointments"));
    // Two stations and one group make three rows. Row 1, chosen next, is the second station.
    QCOMPARE(item(QStringLiteral("assignmentView"), picker)->property("count").toInt(), 3);
    doubleClick(row(QStringLiteral("assignmentRow"), 1, picker));
    QVERIFY(!get("visible", picker).toBool());
    QCOMPARE(m_core->listOfStations[0].keys[1].assigned, QStringLiteral("CID 101"));
    QCOMPARE(m_core->listOfStations[0].keys[0].assigned, QString());
    QCOMPARE(item(QStringLiteral("assignmentCell"), second)->property("text").toString(), QStringLiteral("CID 101"));

    // Pickers go with their rows when the table is emptied.
    QPointer<QObject> gone(picker);
    selectStation(1);
    // Retried because QML deletes objects on a later turn of the event loop, not during the click.
    QTRY_VERIFY(gone.isNull());
}

// --- pickers --------------------------------------------------------------------------

void TestStationViews::pickersListTheirRows_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("rows");

    const QStringList stations{"CID 100 KVT16-1", "CID 101 KVT32-1"};
    // The key picker is the one that lists groups too, so the group is added to its expected rows,
    // while the other two show stations alone.
    QTest::newRow("key") << "qrc:/assignment_list.qml" << "List of Appointments" << QSize(520, 320)
                         << stations + QStringList{"GR 0 Group call 0"};
    QTest::newRow("RS232") << "qrc:/assignment_list_rs232.qml" << "List of Appointments RS232" << QSize(320, 320)
                           << stations;
    QTest::newRow("firmware") << "qrc:/assignment_list_firmware.qml" << "List of Appointments Firmware"
                              << QSize(320, 320) << stations;
}

void TestStationViews::pickersListTheirRows()
{
    QFETCH(QString, document);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QStringList, rows);

    // An empty project gives an empty list.
    QObject *empty = openPickerDocument(document);
    QVERIFY(empty);
    QCOMPARE(item(QStringLiteral("assignmentView"), empty)->property("count").toInt(), 0);

    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100"), Kit::station("KVT32-1", "CID 101")};
    m_core->listOfGroups = {Kit::group(QStringLiteral("Group call 0"), QStringLiteral("GR 0"))};
    QQuickWindow *picker = openPickerDocument(document);
    QVERIFY(picker);
    QCOMPARE(picker->title(), title);
    QCOMPARE(picker->size(), size);
    // Smallest and largest size both equal the actual one, so the window cannot be resized.
    QCOMPARE(picker->minimumSize(), size);
    QCOMPARE(picker->maximumSize(), size);
    QCOMPARE(get("currentRow", picker).toInt(), -1);

    QQuickItem *view = item(QStringLiteral("assignmentView"), picker);
    QCOMPARE(view->property("count").toInt(), rows.size());
    // Each row is 40 px high, so three rows give 120.
    QTRY_COMPARE(view->property("contentHeight").toReal(), 40.0 * rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        click(row(QStringLiteral("assignmentRow"), i, picker));
        // The title shows identifier and name of the row clicked last, which is how the user sees
        // the choice before confirming it.
        QCOMPARE(picker->title(), rows[i]);
        QCOMPARE(get("currentRow", picker).toInt(), i);
    }
    // The earlier empty picker heard none of these rows.
    QCOMPARE(item(QStringLiteral("assignmentView"), empty)->property("count").toInt(), 0);
}

// A name longer than its half of the row shows its first characters and an
// ellipsis, not its last characters.
void TestStationViews::pickersShowTheBeginningOfALongName()
{
    const QString longName = QStringLiteral("Workshop number three, north wing, second floor, near the freight lift");
    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100"), Kit::station(longName, "CID 101")};
    for (const char *document : {"qrc:/assignment_list.qml", "qrc:/assignment_list_rs232.qml"}) {
        QQuickWindow *picker = openPickerDocument(QString::fromLatin1(document));
        QVERIFY(picker);
        // Counts the shortened texts that can be seen in a row. A row may contain such items while
        // they are hidden, so finding them is not enough.
        const auto cutShown = [&](int index) {
            QQuickItem *r = row(QStringLiteral("assignmentRow"), index, picker);
            int shown = 0;
            for (QQuickItem *cut : r->findChildren<QQuickItem *>(QStringLiteral("cutText")))
                shown += cut->isVisible() ? 1 : 0;
            return shown;
        };
        // Retried, as the widths are known only after layout. In the long row exactly one text is
        // cut, the name and not the identifier, and in the short row none.
        QTRY_COMPARE(cutShown(1), 1);
        QCOMPARE(cutShown(0), 0);
        for (QQuickItem *cut : row(QStringLiteral("assignmentRow"), 1, picker)->findChildren<QQuickItem *>(QStringLiteral("cutText"))) {
            if (cut->isVisible()) {
                QCOMPARE(cut->property("text").toString(), longName);
                // Cutting on the right keeps the beginning of the name. The item still holds the
                // whole text, and truncated tells that not all of it is drawn.
                QCOMPARE(cut->property("elide").toInt(), int(Qt::ElideRight));
                QVERIFY(cut->property("truncated").toBool());
            }
        }
    }
}

void TestStationViews::pickersHandBackTheChoice_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("signal");

    // Each picker answers with a signal of its own, so that a choice made in one window is not
    // taken up by another.
    QTest::newRow("key") << "qrc:/assignment_list.qml" << "sendToQmlSubscriberAssignment";
    QTest::newRow("RS232") << "qrc:/assignment_list_rs232.qml" << "sendToQmlSubscriberAssignmentRs232";
    QTest::newRow("firmware") << "qrc:/assignment_list_firmware.qml" << "sendToQmlSubscriberAssignmentFirmware";
}

void TestStationViews::pickersHandBackTheChoice()
{
    QFETCH(QString, document);
    QFETCH(QString, signal);

    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100"), Kit::station("KVT32-1", "CID 101")};
    // All three signals are recorded for every picker, so an answer sent through the wrong one, or
    // through two, fails the comparison.
    SignalLog log(m_core.get(), {QStringLiteral("sendToQmlSubscriberAssignment"),
                                 QStringLiteral("sendToQmlSubscriberAssignmentRs232"),
                                 QStringLiteral("sendToQmlSubscriberAssignmentFirmware")});

    // "Ok" hands back the selected row.
    QQuickWindow *picker = openPickerDocument(document);
    QVERIFY(picker);
    click(row(QStringLiteral("assignmentRow"), 1, picker));
    click(item(QStringLiteral("okButton"), picker));
    QVERIFY(!picker->isVisible());
    // Row 1 is the second station, so its identifier is handed back, not its name or its position.
    QCOMPARE(log.entries, QStringList{signal + "(CID 101)"});

    // A double click chooses and closes.
    log.clear();
    picker = openPickerDocument(document);
    QVERIFY(picker);
    doubleClick(row(QStringLiteral("assignmentRow"), 0, picker));
    QVERIFY(!picker->isVisible());
    QCOMPARE(log.entries, QStringList{signal + "(CID 100)"});
}

void TestStationViews::okWithoutASelectionChangesNothing()
{
    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100")};
    SignalLog log(m_core.get(), {QStringLiteral("sendToQmlSubscriberAssignmentRs232")});
    QQuickWindow *picker = openPickerDocument(QStringLiteral("qrc:/assignment_list_rs232.qml"));
    QVERIFY(picker);
    click(item(QStringLiteral("okButton"), picker));
    QVERIFY(!picker->isVisible());
    // "Ok" closes the window but sends no signal. An empty identifier sent instead would wipe the
    // assignment that was there.
    QCOMPARE(log.entries, QStringList());
}

void TestStationViews::cancelClearsTheSelection()
{
    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100"), Kit::station("KVT32-1", "CID 101")};
    SignalLog log(m_core.get(), {QStringLiteral("sendToQmlSubscriberAssignmentFirmware")});
    QQuickWindow *picker = openPickerDocument(QStringLiteral("qrc:/assignment_list_firmware.qml"));
    QVERIFY(picker);

    QQuickItem *second = row(QStringLiteral("assignmentRow"), 1, picker);
    click(second);
    // The selected row has a border of 2. It is read before "Cancel", so that the 1 afterwards is
    // a change and not the value it had all along.
    QCOMPARE(item(QStringLiteral("identifierField"), second)->property("border").value<QObject *>()->property("width").toInt(), 2);
    click(item(QStringLiteral("cancelButton"), picker));
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->title(), QStringLiteral("List of Appointments Firmware"));
    QCOMPARE(get("currentRow", picker).toInt(), -1);
    QCOMPARE(item(QStringLiteral("identifierField"), second)->property("border").value<QObject *>()->property("width").toInt(), 1);
    click(item(QStringLiteral("okButton"), picker));
    // The first click chose CID 101, but "Cancel" dropped the choice, so "Ok" now has nothing to
    // hand back.
    QCOMPARE(log.entries, QStringList());
}

void TestStationViews::twoPickersKeepTheirOwnRows()
{
    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100")};
    m_core->listOfGroups = {Kit::group(QStringLiteral("Group call 0"), QStringLiteral("GR 0"))};

    // Both pickers are opened before either is examined, so the rows requested for the second
    // arrive while the first is already listening.
    QObject *keys = openPickerDocument(QStringLiteral("qrc:/assignment_list.qml"));
    QObject *rs232 = openPickerDocument(QStringLiteral("qrc:/assignment_list_rs232.qml"));
    QVERIFY(keys && rs232);
    // The key picker has the station and the group, the RS232 one just the station. Shared rows
    // would give them larger counts.
    QCOMPARE(item(QStringLiteral("assignmentView"), keys)->property("count").toInt(), 2);
    QCOMPARE(item(QStringLiteral("assignmentView"), rs232)->property("count").toInt(), 1);

    // Rows the core sends for someone else reach neither.
    m_core->getListOfStationsFirmware();
    QCOMPARE(item(QStringLiteral("assignmentView"), keys)->property("count").toInt(), 2);
    QCOMPARE(item(QStringLiteral("assignmentView"), rs232)->property("count").toInt(), 1);
}

// --- language ---------------------------------------------------------------------

void TestStationViews::russianTextsKeepModelsAndCodes()
{
    m_translator->updateLanguage(RuLang::RUS);
    // Makes the views again after the switch, so that their texts are read in the new language
    // from the start.
    createViews();
    QCOMPARE(item(QStringLiteral("addDeviceButton"))->property("text").toString(),
             QStringLiteral("Добавить"));

    // The model names stay those the core recognises.
    addDevice(2);
    // The core works out the number of keys from the model name, so a translated name in the box
    // would lose the 32 keys.
    QCOMPARE(m_core->listOfStations[0].name, QStringLiteral("KVT32-1"));
    QCOMPARE(m_core->listOfStations[0].keys.size(), 32);

    // Functions travel as codes, with the same defaults, whatever the language.
    selectStation(0);
    QObject *picker = openPicker(item(QStringLiteral("functionPickerButton"), row(QStringLiteral("keyRow"), 0)));
    QVERIFY(picker);
    QCOMPARE(get("title", picker).toString(), QStringLiteral("Функция клавиши"));
    doubleClick(item(QStringLiteral("functionEntry3"), picker));
    const StationKey &k = m_core->listOfStations[0].keys[0];
    // The same entry gives the same code, priority and mode as "Circular bond" does in the English
    // test. What differs is the text shown in the cell.
    QCOMPARE((QStringList{k.function, k.priority, k.mode}), (QStringList{"3", "4", "2"}));
    QCOMPARE(item(QStringLiteral("functionCell"), row(QStringLiteral("keyRow"), 0))->property("text").toString(),
             QStringLiteral("Циркулярная связь"));
    // Sets the language back while the translator still exists, as the tests compare English texts
    // elsewhere.
    m_translator->updateLanguage(RuLang::ENG);
}

// The views run with a real Receiver, which joins the station group: keep it
// off the machine's interfaces.
NETNS_GUI_TEST_MAIN(TestStationViews)
#include "tst_station_views.moc"
