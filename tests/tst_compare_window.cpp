// The Compare window with the real documents and the real core: opened from
// the File menu, its list grouped by station, a row, a station and
// everything taken into the open project (each one step of the history,
// which the list follows), a double click that shows the station and key,
// and a merge's conflicts file whose theirs is taken.
#include "Builders.h"
#include "Files.h"
#include "core/AppCore.h"
#include "DocumentHost.h"
#include "NetNamespace.h"
#include "project/HistorySteps.h"
#include "project/Project.h"
#include "project/ProjectCompare.h"
#include "project/ProjectMerge.h"
#include "project/RevisionText.h"
#include "QuickDriver.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Quick;

namespace {

// The navigator and the editor side by side in one window, as the double click test needs both:
// the navigator answers the request to show a station and the editor displays it. The menu is not
// here; init() opens it through the host.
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

ProjectDocument site()
{
    return Kit::site(30, 4);
}

// Whole projects are compared by their serialized text, so a difference in any field the
// serializer writes, or in the order of stations, fails the check without a comparison per field.
QByteArray bytesOf(const QVector<Station> &stations, const QVector<Group> &groups)
{
    return serializeProjectDocument(stations, groups);
}

} // namespace

class TestCompareWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void takesRowsStationsAndEverything();
    void followsEditsAndTheSavedFile();
    void doubleClickShowsTheStationAndKey();
    void takesTheirsOfAConflictsFile();
    void saysWhyAFileCannotBeCompared();

private:
    // Sets the current and the saved lists alike, so the project starts unmodified and a
    // comparison with the saved file starts empty. Call it before openFromMenu(), as the tests
    // count changes from this state.
    void load(const ProjectDocument &p)
    {
        m_core->listOfStations = p.stations;
        m_core->savedListOfStations = p.stations;
        m_core->listOfGroups = p.groups;
        m_core->savedListOfGroups = p.groups;
        m_core->newProject = false;
        // The tests check absolute history counts, so steps left from before the load must not be
        // in it.
        m_core->project()->history().clear();
        m_core->updateAllViews();
        QCoreApplication::processEvents();
    }
    QString write(const QString &name, const ProjectDocument &p)
    {
        const QString path = m_dir->filePath(name);
        Kit::writeFile(path, bytesOf(p.stations, p.groups));
        return path;
    }
    // The window as the File menu opens it.
    QQuickWindow *openFromMenu(const char *action, const QString &file = QString());
    QStringList rows() const
    {
        return Quick::rows(m_compare->changes(), {"section", "subject", "ours", "other"});
    }
    // Checks that the button is enabled before the click, since a click on a disabled one would do
    // nothing and show up only later as a wrong count.
    void clickButton(const char *name)
    {
        QQuickItem *button = item(m_window, name);
        QVERIFY2(button, name);
        QVERIFY(button->isEnabled());
        click(button);
    }

    // Lives as long as the test object and holds the settings of all tests, while m_dir is made
    // anew for each test.
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    // The order matters: members are destroyed in reverse, so the views go before the host and the
    // host before the core it was given, the same order as in cleanup().
    std::unique_ptr<AppCore> m_core;
    std::unique_ptr<DocumentHost> m_host;
    std::unique_ptr<QQuickWindow> m_views;
    // These three are borrowed, not owned: the menu comes from the host, the window from a
    // property of the menu, and the comparison is found inside that window. They are valid only
    // until cleanup().
    QQuickItem *m_menu = nullptr;
    QQuickWindow *m_window = nullptr;
    ProjectCompare *m_compare = nullptr;
};

void TestCompareWindow::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(m_settingsDir.isValid());
    // Format and path are set before the first AppCore exists, so settings read or written through
    // the default QSettings stay in the temporary directory and out of the user's own.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    qputenv("XDG_CONFIG_HOME", m_settingsDir.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("ZelmarCompareWindowTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmarCompareWindowTest"));
}

void TestCompareWindow::init()
{
    m_oldCwd = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    // Done before the core is built, so relative paths it uses resolve inside this test's
    // directory.
    QDir::setCurrent(m_dir->path());
    m_core = std::make_unique<AppCore>();
    m_host = std::make_unique<DocumentHost>(m_core.get());
    // Uses the host's engine instead of one of its own, so the views must be gone before the host
    // is; cleanup() resets them first.
    QQmlComponent component(m_host->engine());
    component.setData(viewsDocument, QUrl(QStringLiteral("qrc:/test_views.qml")));
    m_views.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_views, qPrintable(component.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(m_views.get()));
    m_menu = m_host->openView(QStringLiteral("qrc:/main_menu.qml"), QPoint(0, 0), 1920, 40);
    QVERIFY(m_menu);
}

void TestCompareWindow::cleanup()
{
    // The borrowed pointers are cleared before their owners go, then the owners are released from
    // the views down to the core.
    m_window = nullptr;
    m_compare = nullptr;
    m_menu = nullptr;
    m_views.reset();
    m_host.reset();
    m_core.reset();
    // Leaves the temporary directory before m_dir removes it.
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

// Without a file it triggers the named action. With one it calls the menu's own function with the
// file's URL, because a file dialog can't be answered from here; the action's name then plays no
// part. Either way the window is read back from the menu, and null is returned if none was opened.
QQuickWindow *TestCompareWindow::openFromMenu(const char *action, const QString &file)
{
    if (file.isEmpty())
        QMetaObject::invokeMethod(findNamed(m_menu, action), "trigger");
    else // the file dialog's answer
        Quick::call(m_menu, "openCompareWindow", QVariantMap{{"file", QUrl::fromLocalFile(file).toString()}});
    m_window = qobject_cast<QQuickWindow *>(m_menu->property("compareWindow").value<QObject *>());
    if (m_window) {
        (void)QTest::qWaitForWindowExposed(m_window);
        m_compare = qobject_cast<ProjectCompare *>(findNamed(m_window, "projectCompare"));
    }
    return m_window;
}

// Five differences are prepared: a name and a key function in one station, an address, an added
// station and a group's name. The takes bring the count from 5 to 4, 3 and 0 in three history
// steps, and the undos bring it back through 3 to 5.
void TestCompareWindow::takesRowsStationsAndEverything()
{
    load(site());
    ProjectDocument other = site();
    other.stations[3].name = "Gate";
    other.stations[3].keys[1].function = "6";
    other.stations[7].ip = "10.7.7.7";
    other.stations.append(Kit::station("Hall 3", "CID 500", "10.3.0.1"));
    other.groups[1].name = "Night";
    QVERIFY(openFromMenu("actionCompareWith", write("monday.json", other)));
    QVERIFY(m_compare);
    QCOMPARE(m_compare->source(), QStringLiteral("file"));
    // Headings carry the other side's name, "Gate", though the open project still says "KVT32 Hall
    // 4". Keys are counted from 1, so keys[1] is "key 2".
    QCOMPARE(rows(), (QStringList{"0|CID 103  Gate/name/KVT32 Hall 4/Gate", "0|CID 103  Gate/key 2 function/2/6",
                                  "1|CID 107  KVT32 Hall 8/ip/10.0.0.8/10.7.7.7",
                                  "2|CID 500  Hall 3/added//Hall 3, 10.3.0.1, 0 keys", "3|GR 2  Night/name/Group call 2/Night"}));
    QCOMPARE(item(m_window, "compareOtherTitle")->property("text").toString(), QStringLiteral("monday.json"));
    QCOMPARE(m_window->title(), QStringLiteral("Compare with monday.json"));

    // One row: the key's function alone, one step.
    QQuickItem *list = item(m_window, "compareList");
    list->setProperty("currentIndex", 1);
    clickButton("compareTake");
    QCOMPARE(m_core->listOfStations[3].keys[1].function, QStringLiteral("6"));
    QCOMPARE(m_core->listOfStations[3].name, QStringLiteral("KVT32 Hall 4"));
    QCOMPARE(m_core->project()->history().count(), 1);
    QCOMPARE(m_core->project()->history().undoText(), QStringLiteral("Undo take 1 change from monday.json"));
    QCOMPARE(m_compare->changeCount(), 4);

    // Its station's other rows: the station's name; then everything.
    QCOMPARE(list->property("currentIndex").toInt(), 1); // where the list was
    // Index 1 now stands on the address of CID 107, so the selection must go back to row 0 for the
    // record taken to be CID 103.
    list->setProperty("currentIndex", 0);
    clickButton("compareTakeRecord");
    QCOMPARE(m_compare->changeCount(), 3);
    QCOMPARE(m_core->listOfStations[7].ip, QStringLiteral("10.0.0.8"));
    // Created only now, so that signals from the two earlier takes are not counted.
    QSignalSpy views(m_core.get(), &AppCore::sendClearAllListOfStations);
    clickButton("compareTakeAll");
    QCOMPARE(m_compare->changeCount(), 0);
    QCOMPARE(bytesOf(m_core->listOfStations, m_core->listOfGroups), bytesOf(other.stations, other.groups));
    QVERIFY(views.count() >= 1); // the navigator shows the new station
    QCOMPARE(m_core->project()->history().count(), 3);
    QVERIFY(!item(m_window, "compareTakeAll")->isEnabled());

    // Undone: the list shows the changes again, after the pause it waits for edits.
    m_core->project()->history().undo();
    QTRY_COMPARE(m_compare->changeCount(), 3);
    // Two undos in a row without waiting: the list only has to arrive at the final state.
    m_core->project()->history().undo();
    m_core->project()->history().undo();
    QTRY_COMPARE(m_compare->changeCount(), 5);
    QCOMPARE(bytesOf(m_core->listOfStations, m_core->listOfGroups), bytesOf(site().stations, site().groups));
}

void TestCompareWindow::followsEditsAndTheSavedFile()
{
    load(site());
    QVERIFY(openFromMenu("actionCompareWithSaved"));
    QCOMPARE(m_compare->source(), QStringLiteral("saved"));
    QCOMPARE(m_compare->changeCount(), 0);
    QCOMPARE(item(m_window, "compareOtherTitle")->property("text").toString(), QStringLiteral("Saved file"));

    m_core->updateStationIp("CID 105", "10.5.5.5");
    m_core->deleteStation("CID 110");
    QTRY_COMPARE(m_compare->changeCount(), 2);
    // A station deleted here but present in the saved file is listed as "added", since taking that
    // row would bring it back.
    QCOMPARE(rows(), (QStringList{"0|CID 105  KVT32 Hall 6/ip/10.5.5.5/10.0.0.6",
                                  "1|CID 110  KVT32 Hall 11/added//KVT32 Hall 11, 10.0.0.11, 4 keys"}));
    // A take before the list caught up with an edit takes nothing.
    m_core->updateStationName("CID 105", "Edited");
    // Called directly, because a click would go through the event loop and might let the list
    // catch up first. The refused take refreshes the list at once: the count is 3 without waiting,
    // namely the address, the new name and the deleted station.
    QCOMPARE(m_compare->takeAll(), 0);
    QVERIFY(!m_compare->error().isEmpty());
    QCOMPARE(m_compare->changeCount(), 3);
    // Taking the saved file's side is putting the unsaved changes back.
    clickButton("compareTakeAll");
    QCOMPARE(bytesOf(m_core->listOfStations, m_core->listOfGroups), bytesOf(site().stations, site().groups));
    QVERIFY(!m_core->project()->isProjectModified());
    // A take that succeeds clears the message left by the refused one.
    QVERIFY(m_compare->error().isEmpty());
}

void TestCompareWindow::doubleClickShowsTheStationAndKey()
{
    load(site());
    ProjectDocument other = site();
    other.stations[12].keys[2].priority = "8";
    QVERIFY(openFromMenu("actionCompareWith", write("other.json", other)));
    QSignalSpy station(m_core->project(), &Project::showStationRequested);
    QSignalSpy key(m_core->project(), &Project::showKeyRequested);
    QSignalSpy shown(m_core.get(), &AppCore::sendNameOfStation);
    // List rows are created by the view as it is laid out, so the row is waited for.
    QQuickItem *row = waitForItem(m_window, "compareRow0");
    QVERIFY(row);
    doubleClick(row);
    QCOMPARE(station.count(), 1);
    QCOMPARE(station.first().at(0).toInt(), 12);
    QCOMPARE(station.first().at(1).toString(), QStringLiteral("CID 112"));
    QCOMPARE(key.count(), 1);
    // The key is identified by its uid, which a fresh site() repeats for the same key.
    QCOMPARE(key.first().at(1).toString(), site().stations[12].keys[2].uid);
    // The navigator opened it in the editor.
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().at(1).toString(), QStringLiteral("CID 112"));
    // Taken, the editor shows the station again with its new key table.
    shown.clear();
    clickButton("compareTake");
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(m_core->listOfStations[12].keys[2].priority, QStringLiteral("8"));
}

void TestCompareWindow::takesTheirsOfAConflictsFile()
{
    // Both sides change the same two fields to different values, which gives exactly two
    // conflicts. The merged project keeps our values in them, so the list shows 6 against 2 and
    // "Ours" against "Theirs".
    const ProjectDocument base = site();
    ProjectDocument ours = base, theirs = base;
    ours.stations[2].keys[0].function = "6";
    theirs.stations[2].keys[0].function = "2";
    ours.stations[5].name = "Ours";
    theirs.stations[5].name = "Theirs";
    const Revision::MergeResult merged = Revision::mergeProjects(base, ours, theirs);
    QCOMPARE(merged.conflicts.size(), 2);
    const QString conflicts = m_dir->filePath("site.json.conflicts");
    QVERIFY(Kit::writeFile(conflicts, Revision::conflictsFile(merged.conflicts)));
    load(merged.merged);

    QVERIFY(openFromMenu("actionCompareWith", conflicts));
    // The conflicts file is opened the same way as a project file; the source is told from the
    // file itself.
    QCOMPARE(m_compare->source(), QStringLiteral("conflicts"));
    QCOMPARE(item(m_window, "compareOtherTitle")->property("text").toString(), QStringLiteral("Theirs"));
    QCOMPARE(rows(), (QStringList{"0|CID 102  KVT32 Hall 3/key 1 function/6/2", "1|CID 105  Theirs/name/Ours/Theirs"}));
    QQuickItem *list = item(m_window, "compareList");
    list->setProperty("currentIndex", 1);
    clickButton("compareTake");
    QCOMPARE(m_core->listOfStations[5].name, QStringLiteral("Theirs"));
    QCOMPARE(m_core->listOfStations[2].keys[0].function, QStringLiteral("6"));
    QCOMPARE(rows(), QStringList{"0|CID 102  KVT32 Hall 3/key 1 function/6/2"});
}

void TestCompareWindow::saysWhyAFileCannotBeCompared()
{
    load(site());
    // JSON cut off inside the array, so it can't be parsed. The window still opens, with the
    // reason shown and no changes to take.
    Kit::writeFile(m_dir->filePath("broken.json"), "{ \"stationsAll\" : [");
    QVERIFY(openFromMenu("actionCompareWith", m_dir->filePath("broken.json")));
    // Only the start is compared, which leaves the wording of the parser's reason free.
    QVERIFY(m_compare->error().startsWith("broken.json cannot be compared: "));
    QCOMPARE(item(m_window, "compareError")->property("text").toString(), m_compare->error());
    QVERIFY(item(m_window, "compareError")->isVisible());
    QCOMPARE(m_compare->changeCount(), 0);
}

// The moc file is included after it because the Q_OBJECT class is declared in this source file and
// not in a header.
NETNS_GUI_TEST_MAIN(TestCompareWindow)
#include "tst_compare_window.moc"
