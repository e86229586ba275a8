// The windows of work on many stations, driven as a user drives them with the
// real documents and the real core: the navigator's search field and its
// selection of several stations (beside the one station the editor shows),
// the bulk-address window, the import window opened from the File menu, the
// key table's selection of several keys and the key-table copy window.
#include "Builders.h"
#include "bulk/NavigatorModel.h"
#include "bulk/StationIo.h"
#include "bulk/StationSearch.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "DocumentHost.h"
#include "Files.h"
#include "NetNamespace.h"
#include "project/HistorySteps.h"
#include "project/KeyTables.h"
#include "QuickDriver.h"
#include "SignalLog.h"

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace Quick;

namespace {

// The navigator and the editor at their places in the main window.
const char viewsDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 1920; height: 1000; visible: true
    property var navigator: null
    property var editor: null
    Item { id: itemSubscriberNavigation; x: 5; y: 45; width: 600; height: 950 }
    Item { id: itemSubscriber; x: 610; y: 230; width: 1000; height: 770 }
    Component.onCompleted: {
        navigator = Qt.createComponent("qrc:/subscriber_navigation.qml").createObject(itemSubscriberNavigation)
        editor = Qt.createComponent("qrc:/subscriber.qml").createObject(itemSubscriber)
    }
}
)";

// CID 100 to 104: KVT16-1, KVT32-1, Gate, KVT32-2, Desk, on 10.0.1.x and 10.0.2.x.
QVector<Station> fiveStations()
{
    return {Kit::station("KVT16-1", "CID 100", "10.0.1.10"), Kit::station("KVT32-1", "CID 101", "10.0.2.10"),
            Kit::station("Gate", "CID 102", "10.0.1.12"), Kit::station("KVT32-2", "CID 103", "10.0.2.11"),
            Kit::station("Desk", "CID 104", "10.0.1.14")};
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around every test function and every row
// of its data, so no test inherits a core, a window or a file from another. A test on the
// navigator or editor calls openViews and then loadProject; the import and export tests open just
// the main menu. The helpers stand outside the slots section, because Qt Test would run a private
// slot without arguments as a test.
class TestStationWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // navigator
    void searchFiltersAsTheUserTypes_data();
    void searchFiltersAsTheUserTypes();
    void clickSelectsOneStationAndShowsIt();
    void ctrlAndShiftClickSelectSeveral();
    void aClickOnAFilteredRowShowsItsStation();
    void selectAllFromTheContextMenuNotCtrlA();
    void selectionSurvivesARefill();
    void anotherProjectStartsWithNothingSelected_data();
    void anotherProjectStartsWithNothingSelected();
    void removeDeviceTakesTheSelectedAsOneStep();
    void removeDeviceWithOneSelectedIsAsBefore();
    void shownRowsNameTheStationsTheyOpen_data();
    void shownRowsNameTheStationsTheyOpen();
    void rowsAreTheCoreStationsAfterEveryChange_data();
    void rowsAreTheCoreStationsAfterEveryChange();

    // bulk addresses
    void addressesArePreviewedThenApplied();
    void aRangeThatCollidesIsRefused();

    // many keys at once, and a key table copied onto the selected stations
    void keyRowsSelectedAndSetTogether();
    void fillDownStopsAtTheRangeEnd();
    void bulkAssignmentOffersTheKeysPicker();
    void keyTableCopiedToTheSelected();

    // import and export from the File menu
    void importWithoutProblems();
    void importValidLinesOnly();
    void windows1251NeedsConfirmation();
    void exportWritesBothFiles();

private:
    void openViews();
    void loadProject(const QVector<Station> &stations);
    QQuickItem *row(int index);
    // Looked up at every call, and null when nothing of that name and type is found. openViews
    // checks it once, and the tests then use the result without a check.
    NavigatorModel *navigatorModel() { return qobject_cast<NavigatorModel *>(findNamed(m_navigator, "navigatorModel")); }
    QStringList selected();
    int shownRows();
    void clickRow(int index, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
    QObject *openMenu();
    QQuickWindow *windowNamed(const QString &name);
    QString text(QObject *root, const char *name);
    // Needs openViews first: m_views is null until then and again after cleanup.
    QObject *editor() { return m_views->property("editor").value<QObject *>(); }
    void clickKey(int row, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
    // Gives one string for each key, its role values joined by "/": a key 1 without a function
    // reads "1/" for the roles number and functionName.
    QStringList keyRows(const QStringList &roles)
    {
        return rows(findNamed(editor(), "keyTable")->property("model").value<QObject *>(), roles);
    }

    // Lives as long as the test object, as the settings path set in initTestCase points into it
    // for the whole run. m_dir, in contrast, is new for every test.
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    // Core, host and window depend on one another in this order: the host is built on the core and
    // the window comes from the host's engine. They have to go in the opposite order, which
    // cleanup does explicitly and the reverse destruction of members would do as well.
    std::unique_ptr<AppCore> m_core;
    std::unique_ptr<DocumentHost> m_host;
    std::unique_ptr<QQuickWindow> m_views;
    // Not owned: the object belongs to the window in m_views, so the pointer is dropped together
    // with that window.
    QObject *m_navigator = nullptr;
};

void TestStationWindows::initTestCase()
{
    NETNS_REQUIRE();
    // File dialogs keep their size in the settings: a folder of this test's.
    QVERIFY(m_settingsDir.isValid());
    // The format and the path apply to QSettings objects created afterwards, so both are set
    // before any test builds a core or opens a dialog.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    qputenv("XDG_CONFIG_HOME", m_settingsDir.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("ZelmarStationWindowsTest"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("ZelmarStationWindowsTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmarStationWindowsTest"));
}

void TestStationWindows::init()
{
    m_oldCwd = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    // Tests write "plan.csv" by its bare name and then pass m_dir->filePath("plan.csv") to the
    // window. Both mean the same file because the temporary folder is the current one. It is
    // entered before the core is built, so relative paths used by the core also end up there.
    QDir::setCurrent(m_dir->path());
    m_core = std::make_unique<AppCore>();
    m_host = std::make_unique<DocumentHost>(m_core.get());
}

void TestStationWindows::cleanup()
{
    // The window goes first, while the engine that made it and the core its documents talk to
    // still exist; then the host, then the core.
    m_views.reset();
    m_host.reset();
    m_core.reset();
    // The old folder is restored before m_dir deletes the temporary one, so the process does not
    // stay in a folder that is gone.
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
    m_navigator = nullptr;
}

// Must come before loadProject and before anything that reads m_navigator or editor(). A failed
// QVERIFY in a helper such as this one returns from the helper alone; the calling test function
// carries on with its next line.
void TestStationWindows::openViews()
{
    QQmlComponent component(m_host->engine());
    component.setData(viewsDocument, QUrl(QStringLiteral("qrc:/test_views.qml")));
    // The cast leaves m_views null both when the document fails to load and when its root is not a
    // window; the next line then prints the component's errors.
    m_views.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_views, qPrintable(component.errorString()));
    m_navigator = m_views->property("navigator").value<QObject *>();
    QVERIFY(m_navigator);
    QVERIFY(navigatorModel());
    QVERIFY(QTest::qWaitForWindowExposed(m_views.get()));
    // Key clicks go to the item with focus, so the window asks to be the active one. The result of
    // the wait is discarded: a platform that does not activate windows does not fail the test at
    // this point.
    m_views->requestActivate();
    (void)QTest::qWaitForWindowActive(m_views.get());
}

void TestStationWindows::loadProject(const QVector<Station> &stations)
{
    // Both lists get the same stations, so the project starts with no difference between its
    // current and its saved state. The views learn of them through updateAllViews, and the events
    // are processed so that the rows are there when the helper returns.
    m_core->listOfStations = stations;
    m_core->savedListOfStations = stations;
    m_core->updateAllViews();
    QCoreApplication::processEvents();
}

// The index counts the rows shown, not the core's stations: with "KVT32" in the search field, row
// 1 is CID 103, which the core has at index 3. A list view creates items just for the rows near
// its visible part, so this suits rows that are on screen.
QQuickItem *TestStationWindows::row(int index)
{
    return waitForItem(m_navigator, QStringLiteral("stationRow%1").arg(index));
}

QStringList TestStationWindows::selected()
{
    return navigatorModel()->selectedIds();
}

// Taken from the list on screen rather than from its model, so a list that has not followed its
// model shows up as a wrong count.
int TestStationWindows::shownRows()
{
    return findNamed(m_navigator, "stationList")->property("count").toInt();
}

// The press lands 20 pixels from the left edge at half height, converted to window coordinates
// because QTest::mouseClick sends it to the window and not to the item.
void TestStationWindows::clickRow(int index, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    QQuickItem *r = row(index);
    QVERIFY(r);
    QTest::mouseClick(r->window(), button, modifiers, r->mapToScene(QPointF(20, r->height() / 2)).toPoint());
}

QObject *TestStationWindows::openMenu()
{
    QQuickItem *menu = m_host->openView(QStringLiteral("qrc:/main_menu.qml"), QPoint(0, 0), 1920, 40);
    return menu;
}

// Polls for up to two seconds, as a window may appear some event loop turns after the click that
// opens it. Hidden windows are passed over, so a dialog that was closed is not found by its name
// until it is shown again. Null means that none appeared in time.
QQuickWindow *TestStationWindows::windowNamed(const QString &name)
{
    QQuickWindow *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWindow *w : QGuiApplication::topLevelWindows()) {
                auto *q = qobject_cast<QQuickWindow *>(w);
                if (q && q->objectName() == name && q->isVisible())
                    found = q;
            }
            return found != nullptr;
        },
        2000);
    return found;
}

// A missing object yields a text such as "<no searchCount>", so the comparison in the test fails
// with the name of what was not found instead of following a null pointer.
QString TestStationWindows::text(QObject *root, const char *name)
{
    QObject *o = findNamed(root, QLatin1String(name));
    return o ? o->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The row counts from 0 and the keys from 1, so clickKey(3) hits key 4 in these projects. The
// click goes to the number cell, which keeps it clear of the other cells of the row.
void TestStationWindows::clickKey(int row, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    QQuickItem *r = waitForItem(editor(), QStringLiteral("keyRow%1").arg(row));
    QVERIFY(r);
    QQuickItem *cell = item(r, "numberCell");
    QTest::mouseClick(cell->window(), button, modifiers, cell->mapToScene(QPointF(20, cell->height() / 2)).toPoint());
}

// Case does not matter, and words separated by a space must all match, though in different fields:
// "KVT 10.0.2" leaves out KVT16-1, which has the name but sits on 10.0.1.10. The row with no
// result checks that an empty list still reports its count.
void TestStationWindows::searchFiltersAsTheUserTypes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("part of a name") << "kvt32" << QStringList{"CID 101", "CID 103"};
    QTest::newRow("a number") << "102" << QStringList{"CID 102"};
    QTest::newRow("a subnet") << "10.0.1." << QStringList{"CID 100", "CID 102", "CID 104"};
    QTest::newRow("name and subnet") << "KVT 10.0.2" << QStringList{"CID 101", "CID 103"};
    QTest::newRow("nothing found") << "CID 999" << QStringList();
}

void TestStationWindows::searchFiltersAsTheUserTypes()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    openViews();
    loadProject(fiveStations());
    QCOMPARE(shownRows(), 5);
    typeInto(item(m_navigator, "searchField"), typed);
    QStringList shown;
    // The length comes from the list on screen and the identifiers from the model, so the
    // comparison fails if the two disagree.
    for (int i = 0; i < shownRows(); ++i)
        shown << navigatorModel()->idAt(i);
    QCOMPARE(shown, rows);
    QCOMPARE(text(m_navigator, "searchCount"), QStringLiteral("Shown: %1 of 5").arg(rows.size()));
    // Escape empties the field.
    QTest::keyClick(m_views.get(), Qt::Key_Escape);
    QCOMPARE(shownRows(), 5);
    QCOMPARE(text(m_navigator, "searchCount"), QStringLiteral("Stations: 5"));
}

void TestStationWindows::clickSelectsOneStationAndShowsIt()
{
    openViews();
    loadProject(fiveStations());
    // The log starts after the project is loaded, so it holds what the click causes and nothing
    // from the loading.
    SignalLog log(m_core.get(), {"sendNameOfStation"});
    clickRow(1);
    // The first argument is the station's index in the core's list and the second its identifier.
    QCOMPARE(log.entries, QStringList{"sendNameOfStation(1, CID 101)"});
    QCOMPARE(selected(), QStringList{"CID 101"});
    // currentRow counts the core's stations and currentIndex the rows shown. They agree here
    // because no search or sort is in force.
    QCOMPARE(m_navigator->property("currentRow").toInt(), 1);
    QCOMPARE(findNamed(m_navigator, "stationList")->property("currentIndex").toInt(), 1);
    QCOMPARE(row(1)->property("selected").toBool(), true);
}

void TestStationWindows::ctrlAndShiftClickSelectSeveral()
{
    openViews();
    loadProject(fiveStations());
    clickRow(0);
    // Created after the plain click, so the emptiness checked at the end covers the four clicks
    // with modifiers.
    SignalLog log(m_core.get(), {"sendNameOfStation"});
    clickRow(2, Qt::ControlModifier);
    // Ctrl adds row 2 and makes it the start of the next range.
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 102"}));
    clickRow(4, Qt::ShiftModifier);
    // Shift replaces the selection by the range from row 2 to row 4, so CID 100 drops out although
    // it was selected.
    QCOMPARE(selected(), (QStringList{"CID 102", "CID 103", "CID 104"}));
    clickRow(0, Qt::ControlModifier | Qt::ShiftModifier);
    // With Ctrl held as well, the range reaching to row 0 is added to what is selected instead of
    // replacing it, which gives all five.
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 101", "CID 102", "CID 103", "CID 104"}));
    clickRow(1, Qt::ControlModifier);
    // A Ctrl+click on a selected row takes it out and leaves the rest alone.
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 102", "CID 103", "CID 104"}));
    // The editor stays on the station clicked plainly.
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(m_navigator->property("currentRow").toInt(), 0);
    QCOMPARE(text(m_navigator, "searchCount"), QStringLiteral("Stations: 5, selected: 4"));
}

void TestStationWindows::aClickOnAFilteredRowShowsItsStation()
{
    openViews();
    loadProject(fiveStations());
    typeInto(item(m_navigator, "searchField"), "KVT32");
    SignalLog log(m_core.get(), {"sendNameOfStation"});
    clickRow(1); // CID 103, the fourth station of the list
    QCOMPARE(log.entries, QStringList{"sendNameOfStation(3, CID 103)"});
    // The filter leaves CID 101 and CID 103. The clicked station is at index 3 in the core and at
    // index 1 in the list, so mixing up the two would open Gate's neighbour CID 101 or mark the
    // wrong row.
    QCOMPARE(m_navigator->property("currentRow").toInt(), 3);
    QCOMPARE(findNamed(m_navigator, "stationList")->property("currentIndex").toInt(), 1);
    // Back to every station, the same station stays the current one.
    typeInto(item(m_navigator, "searchField"), "");
    QCOMPARE(findNamed(m_navigator, "stationList")->property("currentIndex").toInt(), 3);
}

void TestStationWindows::shownRowsNameTheStationsTheyOpen_data()
{
    // CID 100 to 2099, named DS-0 to DS-1999, on 10.a.b.c. Texts after the
    // first are typed over the one before ("|").
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ids");
    // A number is looked for in names as well as in identifiers. CID 1234 matches by its
    // identifier, CID 1334 by its name DS-1234, since a name is 100 below its number. For the same
    // reason 777 finds CID 877 (DS-777) and CID 1877 (DS-1777).
    QTest::newRow("a number") << "1234" << QStringList{"CID 1234", "CID 1334"};
    QTest::newRow("three digits") << "777" << QStringList{"CID 777", "CID 877", "CID 1777", "CID 1877"};
    // DS-199 is CID 299, and DS-1990 to DS-1999 are CID 2090 to 2099. That makes eleven rows, few
    // enough for each to have an item on screen.
    QTest::newRow("a name") << "ds-199"
                            << QStringList{"CID 299",  "CID 2090", "CID 2091", "CID 2092", "CID 2093", "CID 2094",
                                           "CID 2095", "CID 2096", "CID 2097", "CID 2098", "CID 2099"};
    QTest::newRow("another search over one") << "1234|777"
                                             << QStringList{"CID 777", "CID 877", "CID 1777", "CID 1877"};
    QTest::newRow("a name over a number") << "777|DS-123"
                                          << QStringList{"CID 223", "CID 1330", "CID 1331", "CID 1332", "CID 1333",
                                                         "CID 1334", "CID 1335", "CID 1336", "CID 1337", "CID 1338",
                                                         "CID 1339"};
}

// On a site of 2,000 stations, every row a search shows is labelled with
// the station a click on it opens.
void TestStationWindows::shownRowsNameTheStationsTheyOpen()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, ids);
    openViews();
    QVector<Station> site;
    for (int n = 100; n < 2100; ++n)
        site.append(Kit::station(QStringLiteral("DS-%1").arg(n - 100), QStringLiteral("CID %1").arg(n),
                                 QStringLiteral("10.%1.%2.%3").arg(n / 1000).arg(n / 100 % 10).arg(n % 100 + 1)));
    loadProject(site);
    QCOMPARE(shownRows(), 2000);
    // With two texts the second search works on a list already narrowed by the first, so rows and
    // labels left from the first result would be caught below.
    for (const QString &text : typed.split('|'))
        typeInto(item(m_navigator, "searchField"), text);
    QStringList shown;
    for (int i = 0; i < shownRows(); ++i)
        shown << navigatorModel()->idAt(i);
    QCOMPARE(shown, ids);
    QCOMPARE(text(m_navigator, "searchCount"), QStringLiteral("Shown: %1 of 2000").arg(ids.size()));
    for (int i = 0; i < shown.size(); ++i) {
        QQuickItem *r = row(i);
        QVERIFY(r);
        // The label is read from the items on screen, not from the model, because the list reuses
        // its items and a reused one must show the new station's texts.
        const QString label = text(r, "stationRowName") + " / " + text(r, "stationRowId");
        // The index the core should report is worked out from the site itself: CID 1334 is
        // expected at 1234.
        const int at = int(std::find_if(site.cbegin(), site.cend(), [&](const Station &s) { return s.id == shown[i]; })
                           - site.cbegin());
        QCOMPARE(label, site[at].name + " / " + site[at].id);
        // A fresh log for every row, so the click must cause exactly one signal and earlier clicks
        // cannot hide a missing one.
        SignalLog log(m_core.get(), {"sendNameOfStation"});
        clickRow(i);
        QCOMPARE(log.entries, QStringList{QStringLiteral("sendNameOfStation(%1, %2)").arg(at).arg(shown[i])});
    }
}

void TestStationWindows::rowsAreTheCoreStationsAfterEveryChange_data()
{
    // Steps, separated by ";": "search TEXT" (typed over the field),
    // "sort name|identifier|project" (the context menu), "rename N NAME"
    // (the station of row N, as the editor renames it), "import N" (N
    // stations through the import), "remove N", "undo", "redo".
    QTest::addColumn<QString>("steps");
    QTest::newRow("a search") << "search DS-17";
    QTest::newRow("a search by number") << "search 777";
    QTest::newRow("sorted by name") << "sort name";
    QTest::newRow("sorted by identifier") << "sort identifier";
    // Station 1500 is DS-500 at first (1500*7 = 10500, modulo 2000). DS-1 is already the name of
    // station 1143 (1143*7 = 8001), so afterwards two stations share a name and must still be told
    // apart by identifier.
    QTest::newRow("a rename") << "rename 1500 DS-1";
    QTest::newRow("an import") << "import 40";
    QTest::newRow("an undo of a removal") << "remove 700;undo";
    // Station 40 is DS-280 and outside the search. Its new name contains "DS-17", so a row has to
    // appear among the results without the search being typed again.
    QTest::newRow("a search, then a rename into it") << "search DS-17;rename 40 DS-1777777";
    QTest::newRow("a search, then a rename out of it") << "search DS-17;rename 17 Gate";
    // Station 0 is already DS-0, so station 3 (DS-21) ends up with an equal sort key. Equal names
    // keep project order: station 0 first, then station 3.
    QTest::newRow("sorted, then a rename") << "sort name;rename 3 DS-0";
    QTest::newRow("sorted, an import and its undo") << "sort identifier;import 40;undo";
    // The import brings stations that match the search, such as DS-3012 with CID 5012. They have
    // to appear at their sorted places, vanish with the undo and return with the redo.
    QTest::newRow("a search, sorted, an import, undo, redo") << "search 12;sort name;import 300;undo;redo";
    // Going back to project order must keep the search: the result is the stations matching "5",
    // in the core's order.
    QTest::newRow("sorted and back") << "sort identifier;search 5;sort project";
    QTest::newRow("a removal, its undo, a search") << "remove 0;undo;search 10";
}

// On a site of 2,000 stations, after each kind of change the navigator's
// rows are the core's stations, label by label: those the search finds, in
// the order chosen, each row labelled with and opening its own station.
void TestStationWindows::rowsAreTheCoreStationsAfterEveryChange()
{
    QFETCH(QString, steps);
    openViews();
    // Names and numbers in orders of their own, so that each sort differs
    // from project order and from the other.
    QVector<Station> site;
    // Neither 7 nor 13 shares a factor with 2000, so both products run through all 2,000
    // remainders and no name or identifier repeats. Station 1 is DS-7 with CID 113; station 286 is
    // DS-2 (2002 modulo 2000) with CID 1818.
    for (int i = 0; i < 2000; ++i)
        site.append(Kit::station(QStringLiteral("DS-%1").arg(i * 7 % 2000), QStringLiteral("CID %1").arg(100 + i * 13 % 2000),
                                 QStringLiteral("10.%1.%2.%3").arg(i / 1000).arg(i / 100 % 10).arg(i % 100 + 1)));
    loadProject(site);
    QCOMPARE(shownRows(), 2000);

    // These two follow the steps and hold the search and the order in force at the end, from which
    // the expected rows are computed.
    QString search;
    NavigatorModel::SortOrder order = NavigatorModel::ProjectOrder;
    // Counts on over several imports, so their stations do not repeat a number. DS-3000 and CID
    // 5000 upwards also lie clear of the site's own highest, DS-1999 and CID 2099.
    int imported = 0;
    for (const QString &step : steps.split(';')) {
        const QStringList words = step.split(' ');
        const QString &what = words.at(0);
        if (what == "search") {
            search = words.at(1);
            typeInto(item(m_navigator, "searchField"), search);
        } else if (what == "sort") {
            const char *entry = words.at(1) == "name" ? "sortByNameEntry"
                : words.at(1) == "identifier"         ? "sortByIdentifierEntry"
                                                      : "projectOrderEntry";
            order = words.at(1) == "name" ? NavigatorModel::ByName
                : words.at(1) == "identifier" ? NavigatorModel::ByIdentifier
                                              : NavigatorModel::ProjectOrder;
            // Emitting the entry's signal runs its handler without opening the menu; the click
            // path through the menu is covered by another test.
            QVERIFY(QMetaObject::invokeMethod(findNamed(m_navigator, entry), "triggered"));
        } else if (what == "rename") {
            // The number is an index into the core's list, whatever search or sort the navigator
            // has at that moment. The identifier is kept in a variable of its own because both
            // calls below need it.
            const QString id = m_core->listOfStations.at(words.at(1).toInt()).id;
            m_core->updateStationName(id, words.at(2));
            m_core->project()->updateStationRow(id, id);
        } else if (what == "import") {
            QVector<Station> stations;
            for (int k = 0; k < words.at(1).toInt(); ++k, ++imported)
                stations.append(Kit::station(QStringLiteral("DS-%1").arg(3000 + imported),
                                             QStringLiteral("CID %1").arg(5000 + imported), QStringLiteral("10.9.9.9")));
            m_core->stationIo()->importStations(stations);
        } else if (what == "remove") {
            m_core->deleteStation(m_core->listOfStations.at(words.at(1).toInt()).id);
        } else if (what == "undo") {
            m_core->history()->undo();
        } else if (what == "redo") {
            m_core->history()->redo();
        }
        // Every step is settled before the next one starts, so a later step meets a navigator that
        // has taken in the earlier ones.
        QCoreApplication::processEvents();
    }

    // What the user should see, from the core's stations alone.
    const QVector<Station> &stations = m_core->listOfStations;
    // Holds indexes into the core's list rather than stations, so that expected[r] is at once the
    // station of row r and the number a click on that row must report.
    QVector<int> expected;
    for (int i = 0; i < stations.size(); ++i)
        if (stationMatchesSearch(searchTerms(search), stations[i].name, stations[i].id, stations[i].ip))
            expected.append(i);
    // Takes what follows the last space or hyphen as a number, 1205 from "DS-1205" and 113 from
    // "CID 113". Comparing numbers puts DS-9 before DS-10, where comparing text would put it
    // after.
    auto number = [](const QString &text) { return text.section(QRegularExpression("[ -]"), -1).toLongLong(); };
    if (order != NavigatorModel::ProjectOrder)
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const QString &x = order == NavigatorModel::ByName ? stations[a].name : stations[a].id;
            const QString &y = order == NavigatorModel::ByName ? stations[b].name : stations[b].id;
            const bool xNumbered = x.startsWith("DS-") || x.startsWith("CID ");
            const bool yNumbered = y.startsWith("DS-") || y.startsWith("CID ");
            // One text has a numbered form and the other has not. By name they are compared as
            // text, so "Gate" comes after "DS-7"; by identifier the one without the form goes
            // first.
            if (xNumbered != yNumbered)
                return order == NavigatorModel::ByName ? x.compare(y, Qt::CaseInsensitive) < 0 : !xNumbered;
            return xNumbered ? number(x) < number(y) : x.compare(y, Qt::CaseInsensitive) < 0;
        });
    QStringList want;
    for (int i : expected)
        want << stations[i].name + " / " + stations[i].id;

    NavigatorModel *m = navigatorModel();
    QStringList rowsShown;
    // The whole result is checked in the model, since the list on screen holds items for a small
    // part of up to 2,300 rows. The labels on screen follow further down for the first rows.
    for (int r = 0; r < m->rowCount(); ++r)
        rowsShown << m->data(m->index(r, 0), NavigatorModel::NameRole).toString() + " / " + m->idAt(r);
    QCOMPARE(rowsShown, want);
    QCOMPARE(shownRows(), want.size());
    // The label may be updated after the rows, so it is given time. Without a search it gives the
    // total alone, with one the shown and the total.
    QTRY_COMPARE(text(m_navigator, "searchCount"),
                 search.isEmpty() ? QStringLiteral("Stations: %1").arg(stations.size())
                                  : QStringLiteral("Shown: %1 of %2").arg(want.size()).arg(stations.size()));

    // The labels on screen, and what a click on them opens.
    QMetaObject::invokeMethod(findNamed(m_navigator, "stationList"), "positionViewAtBeginning");
    // The view has just been moved to its beginning, so the first eight rows have items to read. A
    // result with fewer rows sets the limit, and an empty one skips the loop.
    for (int r = 0; r < std::min(8, int(want.size())); ++r) {
        QQuickItem *shown = row(r);
        QVERIFY(shown);
        QCOMPARE(text(shown, "stationRowName") + " / " + text(shown, "stationRowId"), want[r]);
    }
    if (!want.isEmpty()) {
        // Row 5, or the last row of a shorter result. A row further in than the first shows a
        // shift by one or more, which row 0 might hide.
        const int r = std::min(5, int(want.size()) - 1);
        SignalLog log(m_core.get(), {"sendNameOfStation"});
        clickRow(r);
        QCOMPARE(log.entries,
                 QStringList{QStringLiteral("sendNameOfStation(%1, %2)").arg(expected[r]).arg(stations[expected[r]].id)});
        QCOMPARE(m_navigator->property("currentRow").toInt(), expected[r]);
        // The list marks row r as shown, while currentRow above is the station's index in the
        // core; after a sort or a search the two usually differ.
        QTRY_COMPARE(findNamed(m_navigator, "stationList")->property("currentIndex").toInt(), r);
    }
}

void TestStationWindows::selectAllFromTheContextMenuNotCtrlA()
{
    openViews();
    loadProject(fiveStations());
    clickRow(0);
    // Ctrl+A is "Save project as": the list does not take it.
    QTest::keyClick(m_views.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selected(), QStringList{"CID 100"});
    clickRow(3, {}, Qt::RightButton);
    QObject *menu = findNamed(m_navigator, "navigatorMenu");
    QVERIFY(menu);
    // The entry can be clicked once the menu has finished opening; a click before that could miss
    // it.
    QTRY_VERIFY(menu->property("opened").toBool());
    click(waitForItem(m_navigator, "selectAllEntry"));
    QCOMPARE(selected().size(), 5);
    // Neither the right click on row 3 nor the selection of everything moves the editor away from
    // the station clicked plainly.
    QCOMPARE(m_navigator->property("currentRow").toInt(), 0);
}

void TestStationWindows::selectionSurvivesARefill()
{
    openViews();
    loadProject(fiveStations());
    clickRow(1);
    clickRow(3, Qt::ControlModifier);
    // A name typed in the editor refills the navigator on every keystroke.
    m_core->sendPositionInListOfStation();
    m_core->updateStationName("CID 101", "KVT32-renamed");
    m_core->updateAllViewsWithPostion();
    QCoreApplication::processEvents();
    // The new name changed neither the identifiers nor the selection, which is why both stations
    // remain selected although the rows were filled anew.
    QCOMPARE(selected(), (QStringList{"CID 101", "CID 103"}));
    QCOMPARE(m_navigator->property("currentRow").toInt(), 1);
    // A station that goes leaves the selection.
    m_core->deleteStation("CID 103");
    m_core->updateAllViews();
    QTRY_COMPARE(selected(), QStringList{"CID 101"});
}

void TestStationWindows::anotherProjectStartsWithNothingSelected_data()
{
    QTest::addColumn<bool>("viaNew");
    QTest::newRow("File > Load") << false;
    QTest::newRow("File > New") << true;
}

// CID 100 and CID 104 selected, then another site opened, with stations of
// the same numbers: none of them is selected, and "Addresses…" offers nothing.
void TestStationWindows::anotherProjectStartsWithNothingSelected()
{
    QFETCH(bool, viaNew);
    openViews();
    const QString first = m_dir->filePath("first.json");
    const QString second = m_dir->filePath("second.json");
    // Same identifiers, other names: a selection that was merely kept by identifier would reappear
    // on the new site's CID 100 and CID 104.
    QVector<Station> others = fiveStations();
    for (Station &s : others)
        s.name += " (other site)";
    QVERIFY(Kit::writeFile(first, serializeProjectDocument(fiveStations(), {})));
    QVERIFY(Kit::writeFile(second, serializeProjectDocument(others, {})));
    // Loaded through the core's own file loading rather than loadProject, because the change from
    // one project to another is what is tested here.
    m_core->loadListOfStationAndGroupsQJson(first);
    QCoreApplication::processEvents();
    clickRow(0);
    clickRow(4, Qt::ControlModifier);
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 104"}));
    // Enabled now, so finding the button disabled at the end shows a change and not a button that
    // was off all along.
    QVERIFY(item(m_navigator, "addressesButton")->isEnabled());

    if (viaNew) {
        m_core->resetCurrentStateForProject();
        QCoreApplication::processEvents();
        // The stations that come next carry those numbers again.
        for (int i = 0; i < 5; ++i)
            click(item(m_navigator, "addDeviceButton"));
    } else {
        m_core->loadListOfStationAndGroupsQJson(second);
    }
    QCoreApplication::processEvents();
    QCOMPARE(shownRows(), 5);
    QCOMPARE(navigatorModel()->idAt(4), QStringLiteral("CID 104"));
    // The selection is checked at four places that could disagree: the identifiers, the count, the
    // label with its buttons, and the rows on screen.
    QCOMPARE(selected(), QStringList());
    QTRY_COMPARE(navigatorModel()->selectedCount(), 0);
    QCOMPARE(text(m_navigator, "searchCount"), QStringLiteral("Stations: 5"));
    QVERIFY(!item(m_navigator, "addressesButton")->isEnabled());
    QVERIFY(!item(m_navigator, "keyCopyButton")->isEnabled());
    for (int i = 0; i < 5; ++i)
        QVERIFY(!row(i)->property("selected").toBool());
}

// Three stations selected: "Remove device" asks, then removes the three as
// one undo step, and the editor shows the station that took the current
// one's place.
void TestStationWindows::removeDeviceTakesTheSelectedAsOneStep()
{
    openViews();
    loadProject(fiveStations());
    // The plain click makes CID 101 the editor's station; the two Ctrl+clicks add to the selection
    // without changing that.
    clickRow(1);
    clickRow(2, Qt::ControlModifier);
    clickRow(4, Qt::ControlModifier);
    QCOMPARE(selected(), (QStringList{"CID 101", "CID 102", "CID 104"}));

    // Cancel leaves every station.
    click(item(m_navigator, "removeDeviceButton"));
    QQuickWindow *question = windowNamed("removeStationsQuestion");
    QVERIFY(question);
    QCOMPARE(text(question, "confirmQuestion"), QStringLiteral("Remove 3 stations?"));
    QCOMPARE(text(question, "confirmYes"), QStringLiteral("Remove"));
    click(item(question, "confirmCancel"));
    // The question must be gone before the button is pressed again; otherwise windowNamed could
    // find it still visible from the first time.
    QTRY_VERIFY(!question->isVisible());
    QCOMPARE(m_core->listOfStations.size(), 5);

    // Started after the cancelled attempt, so it records the confirmed removal alone.
    SignalLog log(m_core.get(), {"sendNameOfStation"});
    click(item(m_navigator, "removeDeviceButton"));
    question = windowNamed("removeStationsQuestion");
    QVERIFY(question);
    click(item(question, "confirmYes"));
    QTRY_COMPARE(shownRows(), 2);
    QStringList left;
    for (const Station &s : m_core->listOfStations)
        left << s.id;
    QCOMPARE(left, (QStringList{"CID 100", "CID 103"}));
    QCOMPARE((QStringList{navigatorModel()->idAt(0), navigatorModel()->idAt(1)}), left);
    QCOMPARE(selected(), QStringList());
    // CID 101 was the editor's: CID 103 took its place.
    QCOMPARE(m_navigator->property("currentRow").toInt(), 1);
    // With three stations gone the list is CID 100 and CID 103, so index 1, where CID 101 was, now
    // holds CID 103. There is one signal for the whole removal, not one for each station.
    QCOMPARE(log.entries, QStringList{"sendNameOfStation(1, CID 103)"});

    // One step: one undo brings the three back, where they were.
    ProjectHistory &history = *m_core->history();
    QCOMPARE(history.undoText(), QStringLiteral("Undo remove 3 stations"));
    history.undo();
    QCoreApplication::processEvents();
    left.clear();
    for (const Station &s : m_core->listOfStations)
        left << s.id;
    QCOMPARE(left, (QStringList{"CID 100", "CID 101", "CID 102", "CID 103", "CID 104"}));
    QTRY_COMPARE(shownRows(), 5);
    QCOMPARE(navigatorModel()->idAt(4), QStringLiteral("CID 104"));
}

void TestStationWindows::removeDeviceWithOneSelectedIsAsBefore()
{
    openViews();
    loadProject(fiveStations());
    clickRow(2);
    SignalLog log(m_core.get(), {"sendNameOfStation"});
    click(item(m_navigator, "removeDeviceButton"));
    QCOMPARE(shownRows(), 4);
    QCOMPARE(m_core->listOfStations.size(), 4);
    // CID 103 moves up from index 3 to the removed station's index 2, and the editor follows it
    // there.
    QCOMPARE(log.entries, QStringList{"sendNameOfStation(2, CID 103)"});
    QCOMPARE(m_core->history()->undoText(), QStringLiteral("Undo remove station CID 102"));
    // The question exists as an object but stays hidden: a single station is removed without
    // asking.
    QVERIFY(!findNamed(m_navigator, "removeStationsQuestion")->property("visible").toBool());
}

void TestStationWindows::addressesArePreviewedThenApplied()
{
    openViews();
    loadProject(fiveStations());
    clickRow(1);
    clickRow(3, Qt::ControlModifier);
    click(item(m_navigator, "addressesButton"));
    QQuickWindow *w = windowNamed("addressRange");
    QVERIFY(w);
    // The window opens with the address and mask of CID 101, the first of the two selected
    // stations.
    QCOMPARE(text(w, "rangeFirstField"), QStringLiteral("10.0.2.10"));
    QCOMPARE(text(w, "rangeMaskField"), QStringLiteral("255.255.255.0"));
    typeInto(item(w, "rangeFirstField"), "10.0.3.20");
    typeInto(item(w, "rangeGatewayField"), "10.0.3.1");
    QCOMPARE(text(w, "rangeVerdict"), QStringLiteral("Stations to readdress: 2."));
    // Addresses are handed out in steps of one in the order of the list: .20 to CID 101 and .21 to
    // CID 103. CID 102 between them is not selected and takes no address.
    QCOMPARE(rows(modelOf(w, "rangeRows"), {"id", "oldIp", "newIp"}),
             (QStringList{"CID 101/10.0.2.10/10.0.3.20", "CID 103/10.0.2.11/10.0.3.21"}));
    // Started just before Apply. Two stations change, but the log must hold a single entry, for
    // the station the editor shows.
    SignalLog log(m_core.get(), {"sendInfoNetworkAboutTheStation"});
    click(item(w, "rangeApplyButton"));
    QCOMPARE(m_core->listOfStations[1].ip, QStringLiteral("10.0.3.20"));
    QCOMPARE(m_core->listOfStations[3].ip, QStringLiteral("10.0.3.21"));
    QCOMPARE(m_core->listOfStations[3].gateway, QStringLiteral("10.0.3.1"));
    QCOMPARE(m_core->listOfStations[2].ip, QStringLiteral("10.0.1.12"));
    // The editor shows its station's new address.
    QCOMPARE(log.entries, QStringList{"sendInfoNetworkAboutTheStation(KVT32-1, CID 101, 10.0.3.20, 255.255.255.0, "
                                      "10.0.3.1)"});
    QTRY_VERIFY(!w->isVisible());
}

void TestStationWindows::aRangeThatCollidesIsRefused()
{
    openViews();
    loadProject(fiveStations());
    clickRow(0);
    clickRow(1, Qt::ShiftModifier);
    // Row 3 lies outside the selection of rows 0 and 1. The figures below still fit two stations
    // with the first two rows' addresses, so the right click left the selection as it was.
    clickRow(3, {}, Qt::RightButton);
    click(waitForItem(m_navigator, "addressesEntry"));
    QQuickWindow *w = windowNamed("addressRange");
    QVERIFY(w);
    typeInto(item(w, "rangeFirstField"), "10.0.1.11"); // .12 is Gate's, not selected
    QVERIFY2(text(w, "rangeVerdict").contains(Quick::keptTogether("10.0.1.12 is already the address of CID 102 (Gate)")),
             qPrintable(text(w, "rangeVerdict")));
    QVERIFY(!item(w, "rangeApplyButton")->isEnabled());
    typeInto(item(w, "rangeFirstField"), "10.0.1.254");
    QVERIFY2(text(w, "rangeVerdict").contains("beyond the network 10.0.1.0/24"), qPrintable(text(w, "rangeVerdict")));
    click(item(w, "rangeCancelButton"));
    QCOMPARE(m_core->listOfStations[0].ip, QStringLiteral("10.0.1.10"));
}

namespace {

// CID 100 with keys 1 to 6 without a function; CID 101 to 103 with keys 1 to 4.
QVector<Station> stationsWithKeys()
{
    // Gives keys that have a number and no function or assignment, so a test can tell a value it
    // set from one that was there.
    const auto plain = [](int n) { return Kit::key(QString::number(n)); };
    QVector<Station> stations = {Kit::withKeys(Kit::station("KVT16-1", "CID 100"), Kit::keys(6, plain))};
    // i = 1 gives KVT16-2 with CID 101. These stations have two keys fewer than CID 100, which the
    // copy test needs for its missing keys 5 and 6. New uids keep keys made by the same calls from
    // sharing an identity.
    for (int i = 1; i <= 3; ++i)
        stations << Kit::withKeys(
            Kit::station(QStringLiteral("KVT16-%1").arg(i + 1), QStringLiteral("CID %1").arg(100 + i)),
            KeyTables::withNewUids(Kit::keys(4, plain)));
    return stations;
}

} // namespace

void TestStationWindows::keyRowsSelectedAndSetTogether()
{
    openViews();
    loadProject(stationsWithKeys());
    clickRow(0);
    // The editor fills its key table after the click on the station; clicks on rows that are not
    // there yet would fail.
    QTRY_COMPARE(keyRows({"number"}).size(), 6);
    clickKey(1);
    clickKey(3, Qt::ShiftModifier);
    clickKey(5, Qt::ControlModifier);
    // Shift takes rows 1 to 3, then Ctrl adds row 5. The next Ctrl+click takes row 2 out again,
    // which leaves rows 1, 3 and 5, that is keys 2, 4 and 6.
    QCOMPARE(keyRows({"selected"}), (QStringList{"false", "true", "true", "true", "false", "true"}));
    clickKey(2, Qt::ControlModifier);
    // Ctrl+A stays "Save project as".
    QTest::keyClick(m_views.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(keyRows({"selected"}), (QStringList{"false", "true", "false", "true", "false", "true"}));
    clickKey(3, {}, Qt::RightButton);
    QObject *menu = findNamed(editor(), "keyMenu");
    QTRY_VERIFY(menu->property("opened").toBool());
    // The selection stays for the menu, which sets every selected key.
    QCOMPARE(keyRows({"selected"}), (QStringList{"false", "true", "false", "true", "false", "true"}));
    // Calls what the menu's function entries lead to, with the field's name and the function's
    // code as text; the menu itself is left open.
    call(findNamed(editor(), "keyTableArea"), "setSelectedField", "function", "6");
    QTRY_COMPARE(keyRows({"number", "functionName"}),
                 (QStringList{"1/", "2/Direct connection: simplex", "3/", "4/Direct connection: simplex", "5/",
                              "6/Direct connection: simplex"}));
    const QVector<StationKey> keys = m_core->listOfStations.at(0).keys;
    for (int i = 0; i < 6; ++i) {
        // Odd indexes are the selected rows, so they have function 6, and the even ones must still
        // have none.
        QCOMPARE(keys.at(i).function, QString(i % 2 ? "6" : ""));
        // Function 6 brings priority 1 and mode 2, which the keys had.
        QCOMPARE(keys.at(i).priority, QStringLiteral("1"));
        QCOMPARE(keys.at(i).mode, QStringLiteral("2"));
    }
    // Kept by uid across the refill.
    QCOMPARE(keyRows({"selected"}), (QStringList{"false", "true", "false", "true", "false", "true"}));
    // "Select all keys" from the menu.
    clickKey(0, {}, Qt::RightButton);
    QTRY_VERIFY(menu->property("opened").toBool());
    click(waitForItem(editor(), "selectAllKeysEntry"));
    QCOMPARE(keyRows({"selected"}), (QStringList{"true", "true", "true", "true", "true", "true"}));
}

void TestStationWindows::fillDownStopsAtTheRangeEnd()
{
    openViews();
    loadProject(stationsWithKeys());
    clickRow(0);
    QTRY_COMPARE(keyRows({"number"}).size(), 6);
    call(findNamed(editor(), "keyTableArea"), "setSelectedField", "function", "1"); // nothing selected: no change
    QCOMPARE(m_core->listOfStations.at(0).keys.at(0).function, QString());
    clickKey(0);
    clickKey(5, Qt::ShiftModifier);
    // Now the six keys are selected, so the same call that changed nothing above gives them
    // function 1 before assignments are filled in.
    call(findNamed(editor(), "keyTableArea"), "setSelectedField", "function", "1");
    clickKey(0, {}, Qt::RightButton);
    QTRY_VERIFY(findNamed(editor(), "keyMenu")->property("opened").toBool());
    click(waitForItem(editor(), "fillDownEntry"));
    QQuickItem *field = waitForItem(editor(), "keyBulkField");
    QTRY_VERIFY(field->isVisible());
    typeInto(field, "CID 64998");
    click(item(editor(), "keyBulkOk"));
    // Six keys are selected, but counting up from 64998 reaches the last number, 65000, at the
    // third. The other three are left as they were rather than starting again or taking a number
    // out of range.
    QTRY_COMPARE(keyRows({"assignedName"}), (QStringList{"CID 64998", "CID 64999", "CID 65000", "", "", ""}));
    QCOMPARE(text(editor(), "keyBulkMessage"),
             Quick::keptTogether(QStringLiteral("Fill down stopped at CID 65000, the end of the range: 3 selected keys "
                                                "after it kept their assignment.")));
    // The dialog stays up after OK because it has a message to show; closing it would hide that
    // the fill was cut short.
    QVERIFY(findNamed(editor(), "keyBulkDialog")->property("opened").toBool());
    QCOMPARE(m_core->listOfStations.at(0).keys.at(2).assigned, QStringLiteral("CID 65000"));
    QCOMPARE(m_core->listOfStations.at(0).keys.at(3).assigned, QString());
}

// "Assignment of the selected keys…" and "Fill down…" offer the picker a
// single key has, with the project's stations and groups, and say which of
// the targets the project does not have. The function menu is the picker's
// list, in its order and words.
void TestStationWindows::bulkAssignmentOffersTheKeysPicker()
{
    openViews();
    // Set before loadProject, which replaces the stations alone and then announces the project, so
    // the views see group and stations together.
    m_core->listOfGroups = {Kit::group("Hall", "GR 3")};
    loadProject(stationsWithKeys());
    clickRow(0);
    QTRY_COMPARE(keyRows({"number"}).size(), 6);
    clickKey(0);
    clickKey(2, Qt::ShiftModifier);
    clickKey(0, {}, Qt::RightButton);
    QObject *menu = findNamed(editor(), "keyMenu");
    QTRY_VERIFY(menu->property("opened").toBool());
    QStringList functions;
    // The codes stand in the order in which the entries are expected, with 6 right after 1, so the
    // texts collected here can be compared with the picker's list as it stands.
    for (const char *code : {"1", "6", "2", "3", "4", "5", "7"})
        functions << text(editor(), QByteArray("setFunctionEntry").append(code).constData());
    QCOMPARE(functions, (QStringList{"Direct connection: duplex", "Direct connection: simplex", "Group communication",
                                     "Circular bond", "Conference call", "Telephone communications", "Hang up"}));

    click(waitForItem(editor(), "setAssignmentEntry"));
    QQuickItem *field = waitForItem(editor(), "keyBulkField");
    QTRY_VERIFY(field->isVisible());
    QQuickItem *unknown = item(editor(), "keyBulkUnknownTargets");
    typeInto(field, "CID 999");
    QTRY_VERIFY(unknown->isVisible());
    QCOMPARE(unknown->property("text").toString(), Quick::keptTogether(QStringLiteral("Not in the project: CID 999")));

    click(item(editor(), "keyBulkPickerButton"));
    QQuickWindow *picker = windowNamed(QStringLiteral("assignmentList"));
    QVERIFY(picker);
    QObject *rows = findNamed(picker, "assignmentView")->property("model").value<QObject *>();
    // Qualified because the local variable rows hides the helper of that name. The four stations
    // come first and the group after them, which makes GR 3 row 4.
    QCOMPARE(Quick::rows(rows, {"nameOfAssignment"}),
             (QStringList{"CID 100", "CID 101", "CID 102", "CID 103", "GR 3"}));
    click(waitForItem(picker, "assignmentRow4"));
    click(item(picker, "okButton"));
    QTRY_COMPARE(field->property("text").toString(), QStringLiteral("GR 3"));
    QTRY_VERIFY(!unknown->isVisible());
    // The choice went into the field, not to the key the editor holds.
    QCOMPARE(m_core->listOfStations.at(0).keys.at(0).assigned, QString());
    click(item(editor(), "keyBulkOk"));
    QTRY_COMPARE(keyRows({"assignedName"}), (QStringList{"GR 3", "GR 3", "GR 3", "", "", ""}));

    // A fill down names the targets counting up that are not there.
    clickKey(0, {}, Qt::RightButton);
    QTRY_VERIFY(menu->property("opened").toBool());
    click(waitForItem(editor(), "fillDownEntry"));
    QTRY_VERIFY(field->isVisible());
    typeInto(field, "CID 102");
    // Three keys are selected, so the fill down would use CID 102, 103 and 104. The project ends
    // at CID 103, which leaves one target out of three to be named.
    QTRY_COMPARE(unknown->property("text").toString(),
                 Quick::keptTogether(QStringLiteral("Not in the project (1 of the targets): CID 104")));
}

void TestStationWindows::keyTableCopiedToTheSelected()
{
    // Test mode moves the standard locations to folders of their own. It has to be on before
    // templateFolder is asked for, since the next line deletes that folder with its contents.
    QStandardPaths::setTestModeEnabled(true);
    QDir(KeyTables::templateFolder()).removeRecursively();
    openViews();
    QVector<Station> stations = stationsWithKeys();
    stations[0].keys[0].function = "5";
    stations[2].keys[1].function = "3";
    loadProject(stations);
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 101", "CID 102"}));
    click(item(m_navigator, "keyCopyButton"));
    // The window may be destroyed once it has done its work.
    QPointer<QQuickWindow> w = windowNamed("keyCopy");
    QVERIFY(w);
    // Three stations are selected, but CID 100, shown in the editor, is the source and does not
    // count as a target.
    QCOMPARE(text(w, "keyCopyTargets"), QStringLiteral("To the 2 selected stations"));
    // CID 101 changes three keys: key 1 gets function 5, keys 5 and 6 are added. CID 102 changes
    // four: the same three, and key 2, whose function 3 is replaced by none. Together that is 7.
    QCOMPARE(text(w, "keyCopyPreview"), QStringLiteral("Keys that change: 7, on 2 stations."));
    click(item(w, "keyCopyFill"));
    // Fill: CID 101's key 1 and CID 102's key 1; keys 5 and 6 are missing on both.
    QTRY_COMPARE(text(w, "keyCopyPreview"), QStringLiteral("Keys that change: 2, on 2 stations."));
    // Filling adds no keys, so keys 5 and 6 of the source find no place on either target: two keys
    // on two stations.
    QCOMPARE(text(w, "keyCopyMissing"),
             QStringLiteral("4 keys are not copied: the station has no key of that number."));
    click(item(w, "keyCopyReplace"));
    QTRY_COMPARE(text(w, "keyCopyPreview"), QStringLiteral("Keys that change: 7, on 2 stations."));
    click(item(w, "keyCopyApply"));
    // The pointer turns null by itself if the window is destroyed, so both endings are accepted:
    // destroyed or merely hidden.
    QTRY_VERIFY(!w || !w->isVisible());
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(m_core->listOfStations.at(i).keys.size(), 6);
        QCOMPARE(m_core->listOfStations.at(i).keys.at(0).function, QStringLiteral("5"));
        // Replacing also carries over what is empty in the source: on CID 102 the function 3 of
        // key 2 is gone.
        QCOMPARE(m_core->listOfStations.at(i).keys.at(1).function, QString());
    }
    QCOMPARE(m_core->listOfStations.at(3).keys.size(), 4);

    // From the key table's menu, before any target is chosen: the window
    // follows the navigator's selection while it is up.
    clickRow(0);
    clickKey(0, {}, Qt::RightButton);
    QTRY_VERIFY(findNamed(editor(), "keyMenu")->property("opened").toBool());
    click(waitForItem(editor(), "copyKeyTableEntry"));
    w = windowNamed("keyCopy");
    QVERIFY(w);
    QCOMPARE(text(w, "keyCopyTargets"),
             QStringLiteral("Select the stations to copy to in the navigator (Ctrl+click, Shift+click)."));
    QVERIFY(!item(w, "keyCopyApply")->isEnabled());
    clickRow(3, Qt::ControlModifier);
    QTRY_COMPARE(text(w, "keyCopyTargets"), QStringLiteral("To the 1 selected station"));
    // CID 103 has keys 1 to 4 without functions: key 1 changes and keys 5 and 6 are added.
    QCOMPARE(text(w, "keyCopyPreview"), QStringLiteral("Keys that change: 3, on 1 station."));
    click(item(w, "keyCopyApply"));
    QTRY_COMPARE(m_core->listOfStations.at(3).keys.size(), 6);
}

void TestStationWindows::importWithoutProblems()
{
    // The columns come in an order of their own, and the second station has no name, no model and
    // a bare number. It has to become CID 201 with a name and a key table chosen by the import.
    QVERIFY(Kit::writeFile("plan.csv", "name;ip;id;model\nHall;10.0.5.1;CID 200;KVT32\n;10.0.5.2;201;\n"));
    m_core->listOfStations = fiveStations();
    QObject *menu = openMenu();
    QVERIFY(menu);
    call(menu, "openImportWindow", QVariantList{QUrl::fromLocalFile(m_dir->filePath("plan.csv"))});
    QQuickWindow *w = windowNamed("stationImport");
    QVERIFY(w);
    // The default keys have neither function nor assignment: the check will say so of each.
    QCOMPARE(text(w, "importSummary"),
             QStringLiteral("Stations to add: 2, with keys: 48. The project check will find 96 errors in them."));
    QCOMPARE(rows(modelOf(w, "importStationsList"), {"line", "id", "name", "keyTable", "keys"}),
             (QStringList{"2/CID 200/Hall/KVT32/32", "3/CID 201/KVT16-2/KVT16/16"}));
    const QStringList checks = rows(modelOf(w, "importProblemsList"), {"file", "line", "kind"});
    // The filter must keep as many entries as there are, so every entry is an error of the project
    // check and none is about a line of the file. Two or more are required, one for each kind of
    // error.
    QVERIFY2(checks.size() >= 2 && checks.filter("check//checkError").size() == checks.size(), qPrintable(checks.join(' ')));
    QCOMPARE(text(w, "importProblemsList.file.0"), QStringLiteral("check"));
    QVERIFY2(text(w, "importProblemsList.text.0").contains(" 48 times in these stations; the project check reports it"),
             qPrintable(text(w, "importProblemsList.text.0")));
    // What the rows show.
    QCOMPARE(text(w, "importStationsList.name.0"), QStringLiteral("Hall"));
    QCOMPARE(text(w, "importStationsList.keyTable.1"), QStringLiteral("KVT16"));
    // No line has a problem, so there is nothing to leave out and importing everything is the
    // choice offered.
    QVERIFY(!item(w, "importValidButton")->isEnabled());
    click(item(w, "importAllButton"));
    QCOMPARE(m_core->listOfStations.size(), 7);
    QCOMPARE(m_core->listOfStations[6].name, QStringLiteral("KVT16-2")); // KVT16-1 is taken
    QCOMPARE(text(w, "importSummary"), QStringLiteral("Imported stations: 2."));
    // Once imported, the same stations cannot be added a second time from this window.
    QVERIFY(!item(w, "importAllButton")->isEnabled());
    QCOMPARE(text(w, "importCloseButton"), QStringLiteral("Close"));
}

void TestStationWindows::importValidLinesOnly()
{
    QVERIFY(Kit::writeFile("plan.csv", "id,ip\n200,10.0.5.1\n201,10.0.1.10\n202,10.0.5.300\n203,10.0.5.3\n"));
    m_core->listOfStations = fiveStations();
    QObject *menu = openMenu();
    call(menu, "openImportWindow", QVariantList{QUrl::fromLocalFile(m_dir->filePath("plan.csv"))});
    QQuickWindow *w = windowNamed("stationImport");
    QVERIFY(w);
    QCOMPARE(text(w, "importSummary"), QStringLiteral("Stations to add: 2, with keys: 32. Lines with problems: 2. "
                                                      "The project check will find 64 errors in them."));
    // Problems of the file's lines come before the findings of the project check, so the first two
    // entries are enough to compare.
    QCOMPARE(rows(modelOf(w, "importProblemsList"), {"file", "line", "column", "kind"}).mid(0, 2),
             (QStringList{"stations/3/ip/problem", "stations/4/ip/problem"}));
    QCOMPARE(text(w, "importProblemsList.text.1"), QStringLiteral("\"10.0.5.300\" is not an IPv4 address."));
    // With problem lines present the whole file cannot be imported; the other button takes the
    // good lines and the summary names those left out.
    QVERIFY(!item(w, "importAllButton")->isEnabled());
    click(item(w, "importValidButton"));
    QCOMPARE(m_core->listOfStations.size(), 7);
    QCOMPARE(text(w, "importSummary"), QStringLiteral("Imported stations: 2. Lines left out: 3, 4."));
}

void TestStationWindows::windows1251NeedsConfirmation()
{
    // The name is written as single-byte Cyrillic text, which is not valid UTF-8, so the encoding
    // has to be guessed from the bytes.
    QVERIFY(Kit::writeFile("plan.csv", "id;name;ip\n200;" + Kit::cp1251(QString::fromUtf8("Проходная")) + ";10.0.5.1\n"));
    QObject *menu = openMenu();
    call(menu, "openImportWindow", QVariantList{QUrl::fromLocalFile(m_dir->filePath("plan.csv"))});
    QQuickWindow *w = windowNamed("stationImport");
    QVERIFY(w);
    QVERIFY(item(w, "importEncodingNotice")->isVisible());
    // The preview already shows the name as decoded, so the user can judge the guess by reading
    // it. Importing stays disabled until the encoding is confirmed.
    QCOMPARE(rows(modelOf(w, "importStationsList"), {"name"}), QStringList{QString::fromUtf8("Проходная")});
    // Neither a model column nor the name gives a model: KVT16's keys, as "Add device" gives them.
    QCOMPARE(text(w, "importStationsList.keyTable.0"), QStringLiteral("KVT16"));
    QVERIFY(!item(w, "importAllButton")->isEnabled());
    click(item(w, "importEncodingConfirm"));
    QVERIFY(item(w, "importAllButton")->isEnabled());
    click(item(w, "importAllButton"));
    // The core had no stations in this test, so the imported one is the first. value(0) returns an
    // empty station if the import added none, and the comparison then fails without reading past
    // the end.
    QCOMPARE(m_core->listOfStations.value(0).name, QString::fromUtf8("Проходная"));
}

void TestStationWindows::exportWritesBothFiles()
{
    m_core->listOfStations = fiveStations();
    QObject *menu = openMenu();
    QSignalSpy exported(m_core->stationIo(), &StationIo::stationsExported);
    // Typed without its suffix.
    call(menu, "exportStations", QUrl::fromLocalFile(m_dir->filePath("site")).toString());
    // One signal for the export as a whole, although it writes two files.
    QCOMPARE(exported.count(), 1);
    // The chosen name "site" becomes site.csv for the stations and site-keys.csv for the keys,
    // both in the temporary folder that is also the current one.
    QVERIFY(Kit::readFile("site.csv").contains("\"CID 104\",\"Desk\""));
    // The three bytes before the first heading are the UTF-8 byte order mark, which tells a reader
    // how the file is encoded.
    QVERIFY(Kit::readFile("site-keys.csv").startsWith("\xEF\xBB\xBF\"station\""));
}

NETNS_GUI_TEST_MAIN(TestStationWindows)
#include "tst_station_windows.moc"
