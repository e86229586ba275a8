// What a screen reader is given: the platform's accessibility is on from the
// start, as a screen reader turns it on, and each window's tree of
// accessible objects is walked from QAccessible::queryAccessibleInterface.
// No interactive object a reader presents (a button, a field, a box, a list
// and its rows, a table and its cells, a menu entry) may be without a name,
// in either language; the navigator's rows say the station's name,
// identifier and address.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "core/AppCore.h"
#include "site/ProgrammerData.h"
#include "site/StationReports.h"
#include "net/Receiver.h"
#include "Files.h"
#include "NetNamespace.h"
#include "ProgramSettings.h"
#include "QuickDriver.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>
#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The roles a user acts on, whose name a reader says when it gets there.
// Not: scroll bars and progress bars (said by their role and value), static
// texts, panes and windows' own frames.
bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::MenuBar:
    case QAccessible::MenuItem:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::Row:
    case QAccessible::Cell:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface *i)
{
    QObject *o = i->object();
    QStringList path;
    for (auto *item = qobject_cast<QQuickItem *>(o); item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            path << item->objectName();
    return QStringLiteral("%1 %2 (%3)")
        .arg(QString::number(i->role(), 16), o ? QString::fromLatin1(o->metaObject()->className()) : QString(),
             path.join(QLatin1Char('<')));
}

// Every interactive object in sight without a name, below `root`. A combo
// box's own text field is said as the box; a hidden object is not said.
void unnamedBelow(QAccessibleInterface *root, QStringList &unnamed, int &interactive)
{
    if (!root || !root->isValid())
        return;
    for (int c = 0; c < root->childCount(); ++c) {
        QAccessibleInterface *child = root->child(c);
        if (!child || !child->isValid() || child->state().invisible)
            continue;
        if (isInteractive(child->role())) {
            ++interactive;
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << describe(child);
        }
        if (child->role() != QAccessible::ComboBox)
            unnamedBelow(child, unnamed, interactive);
    }
}

// The names of the accessible objects of a role below root.
void namesOf(QAccessibleInterface *root, QAccessible::Role role, QStringList &names)
{
    for (int c = 0; root && c < root->childCount(); ++c) {
        QAccessibleInterface *child = root->child(c);
        if (!child || !child->isValid())
            continue;
        if (child->role() == role && !child->state().invisible)
            names << child->text(QAccessible::Name);
        namesOf(child, role, names);
    }
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noInteractiveObjectIsUnnamed_data();
    void noInteractiveObjectIsUnnamed();
    void navigatorRowsSayTheStation();
    void buttonsThatDoNotSayAllHaveTooltips_data();
    void buttonsThatDoNotSayAllHaveTooltips();

private:
    void load();
    QObject *find(const char *name) const { return Quick::findNamed(m_window, QString::fromLatin1(name)); }
    void trigger(const char *action);
    QQuickWindow *window(const char *name) const;
    void close(const char *name);
    // Runs a script in the main window's document, as its own handlers do.
    void run(const QString &script);
    // The unnamed interactive objects of a window, and how many it has.
    QStringList unnamedIn(QWindow *window, int *interactive = nullptr);

    QTemporaryDir m_dir;
    std::unique_ptr<AppCore> m_core;
    std::unique_ptr<Receiver> m_receiver;
    std::unique_ptr<RuTranslator> m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestAccessibility::initTestCase()
{
    NETNS_REQUIRE();
    // As a screen reader does: the platform's accessibility on before
    // anything is made, so that every control makes its accessible object.
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    QVERIFY(platform && platform->accessibility());
    platform->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestAccessibility::init()
{
    Kit::keepLanguage();
    load();
}

void TestAccessibility::load()
{
    m_core.reset(new AppCore);
    m_receiver.reset(new Receiver);
    m_translator.reset(new RuTranslator(QCoreApplication::instance()));
    m_engine.reset(new QQmlApplicationEngine);
    publishContextObjects(m_engine->rootContext(), m_core.get(), m_translator.get(), m_receiver.get());
    m_engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    settle();
}

void TestAccessibility::cleanup()
{
    m_translator.reset();
    m_core.reset();
    m_engine.reset();
    settle();
    m_receiver.reset();
    m_window = nullptr;
}

void TestAccessibility::trigger(const char *action)
{
    QObject *object = find(action);
    QVERIFY2(object, action);
    QVERIFY(QMetaObject::invokeMethod(object, "trigger"));
    settle();
}

QQuickWindow *TestAccessibility::window(const char *name) const
{
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return qobject_cast<QQuickWindow *>(w);
    return nullptr;
}

void TestAccessibility::close(const char *name)
{
    if (QQuickWindow *w = window(name))
        w->close();
    settle();
}

void TestAccessibility::run(const QString &script)
{
    QQmlExpression expression(qmlContext(m_window), m_window, script);
    expression.evaluate();
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    settle();
}

QStringList TestAccessibility::unnamedIn(QWindow *window, int *interactive)
{
    settle();
    QStringList unnamed;
    int count = 0;
    unnamedBelow(QAccessible::queryAccessibleInterface(window), unnamed, count);
    if (interactive)
        *interactive = count;
    return unnamed;
}

void TestAccessibility::noInteractiveObjectIsUnnamed_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// Each window as a user has it in front of them: the main window with a
// station in the editor and a key chosen, then with the groups editor; the
// programmer window; the pickers, the dialogs and the tool windows.
void TestAccessibility::noInteractiveObjectIsUnnamed()
{
    QFETCH(bool, russian);
    m_core->saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("192.168.108.1"));
    m_core->saveStation(QStringLiteral("KVT32-1"), QStringLiteral("CID 101"), QStringLiteral("192.168.108.2"));
    m_core->createGroup(QStringLiteral("Group call 0"), QStringLiteral("GR 0"));
    m_core->addNewStationToGroup(QStringLiteral("Group call 0"), QStringLiteral("CID 100"));
    if (russian)
        trigger("actionRussian");
    m_core->updateAllViews();
    settle();

    QStringList failures;
    auto check = [&](const QString &what, QWindow *w, int least) {
        if (!w) {
            failures << what + QStringLiteral(": no window");
            return;
        }
        int interactive = 0;
        const QStringList unnamed = unnamedIn(w, &interactive);
        for (const QString &u : unnamed)
            failures << what + QStringLiteral(": ") + u;
        // The walk found the window's controls, not an empty tree.
        if (interactive < least)
            failures << what + QStringLiteral(": only %1 interactive objects").arg(interactive);
    };

    // The station editor, with a key current (its panel shown).
    QQuickItem *navigator = Quick::item(m_window, QStringLiteral("subscriberNavigation"));
    Quick::call(navigator, "openStation", 0);
    QObject *keys = find("keyTableArea");
    QVERIFY(keys);
    // The rows are laid out with the next frame.
    QVERIFY(Quick::waitForItem(m_window, QStringLiteral("keyRow15")));
    Quick::call(keys, "pressRow", 2);
    settle();
    check(QStringLiteral("main window, station editor"), m_window, 40);

    // The groups editor, a group selected.
    Quick::call(navigator, "openGroups");
    Quick::call(Quick::item(m_window, QStringLiteral("groups")), "pressGroup", 0);
    check(QStringLiteral("main window, groups editor"), m_window, 15);

    // The key table's pickers.
    Quick::call(navigator, "openStation", 0);
    settle();
    QObject *row = Quick::waitForItem(m_window, QStringLiteral("keyRow0"));
    QVERIFY(row);
    QVERIFY(row->metaObject()->indexOfMethod("openPicker(QVariant)") >= 0);
    Quick::call(row, "openPicker", 2);
    check(QStringLiteral("function picker"), window("subscriberWindow"), 8);
    close("subscriberWindow");
    Quick::call(row, "openPicker", 3);
    check(QStringLiteral("assignment picker"), window("assignmentList"), 5);
    close("assignmentList");

    // The programmer window, a station ticked, and its questions.
    trigger("actionProgrammer");
    QQuickWindow *programmer = window("programmerWindow");
    QVERIFY(programmer);
    check(QStringLiteral("programmer window"), programmer, 10);
    m_core->programmer()->setStationTicked(QStringLiteral("CID 100"), true);
    Quick::call(programmer, "askForRound", QStringLiteral("reboot"));
    check(QStringLiteral("reboot question"), window("confirmDialog"), 2);
    close("confirmDialog");
    Quick::call(programmer, "askForRound", QStringLiteral("write"));
    check(QStringLiteral("write question"), programmer, 12);
    programmer->close();

    // The changes dialog.
    QMetaObject::invokeMethod(m_window, "showChangesDialog", Q_ARG(QVariant, true), Q_ARG(QVariant, QVariant()));
    check(QStringLiteral("changes dialog"), window("changeWindow"), 3);
    close("changeWindow");

    // Tool windows and dialogs of the menus.
    const struct
    {
        const char *action;
        const char *window;
        int least;
    } tools[] = {
        {"actionNetwork", "network", 2},        {"actionRs232", "updateRs232", 6},
        {"actionFirmware", "firmware", 6},      {"actionCheckProject", "verification", 4},
        {"actionExportReport", "reportExport", 5}, {"actionSiteDiagram", "siteDiagram", 4},
        {"actionCompareWithSaved", "compareWindow", 5},
    };
    for (const auto &tool : tools) {
        trigger(tool.action);
        QQuickWindow *w = window(tool.window);
        check(QString::fromLatin1(tool.window), w, tool.least);
        if (w)
            w->close();
    }

    // The windows for many stations at once: addresses and key tables.
    Quick::call(navigator, "rowClicked", 0, int(Qt::NoModifier));
    Quick::call(navigator, "rowClicked", 1, int(Qt::ControlModifier));
    Quick::call(navigator, "openAddressRange");
    check(QStringLiteral("addresses"), window("addressRange"), 5);
    close("addressRange");
    Quick::call(navigator, "openKeyCopy");
    check(QStringLiteral("key table copy"), window("keyCopy"), 5);
    close("keyCopy");
    // The windows the main window opens of itself: a file that could not
    // be opened, the question at exit while jobs run, the offer of unsaved
    // changes, the stations' reports, an import and an export.
    run(QStringLiteral("MessageWindowScript.createMessageWindowObject(mainWindow, qsTr(\"The project could not be loaded\"),"
                       " \"/tmp/site.json\", \"Permission denied\")"));
    check(QStringLiteral("message window"), window("messageWindow"), 1);
    close("messageWindow");
    run(QStringLiteral("JobsQuestionScript.createJobsQuestionObject(mainWindow)"));
    check(QStringLiteral("jobs question"), window("jobsQuestion"), 2);
    close("jobsQuestion");
    run(QStringLiteral("RecoveryOfferScript.createRecoveryOfferObject(mainWindow)"));
    check(QStringLiteral("recovery offer"), window("recoveryOffer"), 3);
    close("recoveryOffer");
    StationReport report;
    report.station = QStringLiteral("CID 100");
    report.what = StationReport::SerialOk;
    m_core->stationReports()->add(report);
    run(QStringLiteral("StationReportsScript.showStationReports(mainWindow)"));
    check(QStringLiteral("station reports"), window("stationReportsWindow"), 2);
    close("stationReportsWindow");
    QVERIFY(Kit::writeFile(m_dir.filePath(QStringLiteral("plan.csv")),
                           "name;ip;id;model\nHall;10.0.5.1;CID 200;KVT32\n;10.0.5.300;201;\n"));
    run(QStringLiteral("MainMenuScript.createdObject.openImportWindow([\"%1\"])")
            .arg(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("plan.csv"))).toString()));
    check(QStringLiteral("station import"), window("stationImport"), 4);
    close("stationImport");
    run(QStringLiteral("Documents.centreOver(Documents.instantiate(Qt.createComponent(\"station_export.qml\"), mainWindow,"
                       " { stationsPath: \"/tmp/site.csv\", keysPath: \"/tmp/site-keys.csv\", stations: 2, keys: 48 }),"
                       " mainWindow, 0)"));
    check(QStringLiteral("station export"), window("stationExport"), 1);
    close("stationExport");

    // Removing the two selected asks first.
    Quick::call(navigator, "removeDevice");
    check(QStringLiteral("remove question"), window("removeStationsQuestion"), 2);

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A row says the station's name, identifier and address, and that it is the
// one in the editor.
void TestAccessibility::navigatorRowsSayTheStation()
{
    m_core->saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("192.168.108.1"));
    m_core->saveStation(QStringLiteral("Gate"), QStringLiteral("CID 101"), QStringLiteral("10.0.7.12"));
    m_core->updateAllViews();
    settle();
    Quick::call(Quick::item(m_window, QStringLiteral("subscriberNavigation")), "openStation", 1);
    settle();
    QStringList rows;
    namesOf(QAccessible::queryAccessibleInterface(m_window), QAccessible::ListItem, rows);
    QVERIFY2(rows.contains(QStringLiteral("KVT16-1, CID 100, 192.168.108.1")), qPrintable(rows.join('\n')));
    QVERIFY2(rows.contains(QStringLiteral("Gate, CID 101, 10.0.7.12, shown in the editor")), qPrintable(rows.join('\n')));
}

void TestAccessibility::buttonsThatDoNotSayAllHaveTooltips_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// "...", "+", "-", "Keys…" and "Addresses…" say what they do on a hover,
// in the language chosen.
void TestAccessibility::buttonsThatDoNotSayAllHaveTooltips()
{
    QFETCH(bool, russian);
    m_core->saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("192.168.108.1"));
    m_core->createGroup(QStringLiteral("Group call 0"), QStringLiteral("GR 0"));
    if (russian)
        trigger("actionRussian");
    m_core->updateAllViews();
    settle();
    QQuickItem *navigator = Quick::item(m_window, QStringLiteral("subscriberNavigation"));
    Quick::call(navigator, "openStation", 0);
    QVERIFY(Quick::waitForItem(m_window, QStringLiteral("keyRow0")));
    settle();

    const auto tipOf = [](QQuickItem *item) {
        QQmlExpression tip(qmlContext(item), item, QStringLiteral("ToolTip.text"));
        const QString text = tip.evaluate().toString();
        return tip.hasError() ? QStringLiteral("error: ") + tip.error().toString() : text;
    };
    const auto cyrillic = [](const QString &text) {
        for (QChar c : text)
            if (c.script() == QChar::Script_Cyrillic)
                return true;
        return false;
    };
    QStringList failures;
    const auto check = [&](const QString &name) {
        QQuickItem *button = Quick::item(m_window, name);
        if (!button) {
            failures << name + QStringLiteral(": not found");
            return;
        }
        const QString tip = tipOf(button);
        // A tooltip that says more than the button, in the window's language.
        if (tip.trimmed().isEmpty() || tip == button->property("text").toString() || tip.startsWith(QLatin1String("error"))
            || (russian && !cyrillic(tip)))
            failures << QStringLiteral("%1 (%2): \"%3\"").arg(name, button->property("text").toString(), tip);
    };
    for (const char *name : {"keyCopyButton", "addressesButton", "functionPickerButton", "assignmentPickerButton",
                             "plusButton", "minusButton"})
        check(QString::fromLatin1(name));
    Quick::call(navigator, "openGroups");
    settle();
    for (const char *name : {"addGroupButton", "removeGroupButton"})
        check(QString::fromLatin1(name));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    // The window's Receiver joins the station group: off the machine's interfaces.
    NetNamespace::enterAtStart();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
    TestAccessibility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessibility.moc"
