// The main window with the real documents and a real core: the close
// handshake and both modes of the changes dialog, closing while jobs run or
// wait, the window in use while a write runs and the job indicator's Stop
// and language, the menus and their
// shortcuts, the single-instance tool windows, the recent projects, the
// rebuild after a language switch, the About box, the status and message
// windows, and the rule that turns a dialog's URL into a path; a project
// given at start or dropped on the window, and the language kept for the
// next start.
#include "app/DesktopSession.h"
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "project/KeyTables.h"
#include "FakeWaits.h"
#include "Files.h"
#include "ProgramSettings.h"
#include "jobs/JobQueue.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "project/Project.h"
#include "QuickDriver.h"
#include "SignalLog.h"
#include "site/StationReports.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The core as the documents see it, recording the calls whose effect the
// tests look for. Slots the documents call by name are shadowed here (every
// overload of a name, so that QML still finds them all); the ones with an
// effect of their own forward to the core.
class RecordingCore : public AppCore
{
    Q_OBJECT

public:
    // One text for each recorded call, in the order of the calls, written as name and arguments,
    // for example "save(/tmp/site one.json)". The save and load texts use short names of their own
    // instead of the slot's name.
    QStringList calls;
    // When set, a save to a path reports this reason as a failure.
    QString failSaveWith;

    // Picks the recorded calls whose text before the first "(" is one of the names. So "save"
    // finds both "save()" and "save(/tmp/site one.json)", but not "startVerificationStations()".
    // The result keeps the order of the calls, not that of the names, which lets a test compare a
    // whole sequence across several slots.
    QStringList callsOf(const QStringList &names) const
    {
        QStringList out;
        for (const QString &c : calls)
            if (names.contains(c.left(c.indexOf(QLatin1Char('(')))))
                out << c;
        return out;
    }

public slots:
    void checkChanges(bool state)
    {
        calls << QStringLiteral("checkChanges(%1)").arg(state ? "true" : "false");
        AppCore::checkChanges(state);
    }
    // Forwarded because the close depends on it: after a "Close without saving" the window goes
    // when the core answers this call with closeMainWindow().
    void needCloseMainWindow()
    {
        calls << QStringLiteral("needCloseMainWindow()");
        AppCore::needCloseMainWindow();
    }
    // Saving and loading are recorded and go no further, so no file is touched and the project
    // stays as it was. A test that needs the real work names the base class, as in
    // m_core->AppCore::saveListOfStationAndGroupsQJson(path).
    void saveListOfStationAndGroupsQJson() { calls << QStringLiteral("save()"); }
    void saveListOfStationAndGroupsQJson(QString nameSave)
    {
        // The call is recorded before the failure is announced, so a failed save still appears in
        // the list. Without a reason in failSaveWith nothing is announced and the documents go on
        // as after a save that worked.
        calls << QStringLiteral("save(%1)").arg(nameSave);
        if (!failSaveWith.isEmpty())
            project()->announceSaveFailed(nameSave, failSaveWith);
    }
    void loadListOfStationAndGroupsQJson() { calls << QStringLiteral("load()"); }
    void loadListOfStationAndGroupsQJson(QString nameLoad) { calls << QStringLiteral("load(%1)").arg(nameLoad); }
    void updateInfoAboutListFiles()
    {
        calls << QStringLiteral("updateInfoAboutListFiles()");
        AppCore::updateInfoAboutListFiles();
    }
    void updateAllViews()
    {
        calls << QStringLiteral("updateAllViews()");
        AppCore::updateAllViews();
    }
    void getCurrentIndexInList()
    {
        calls << QStringLiteral("getCurrentIndexInList()");
        AppCore::getCurrentIndexInList();
    }
    void setCurrentLanguage(int lang)
    {
        calls << QStringLiteral("setCurrentLanguage(%1)").arg(lang);
        AppCore::setCurrentLanguage(lang);
    }
    void getNetworkList() { calls << QStringLiteral("getNetworkList()"); }
    // Reports success without starting a check, so the tests can count the requests and the
    // windows opened for them.
    bool startVerificationStations()
    {
        calls << QStringLiteral("startVerificationStations()");
        return true;
    }
    void startVerificationStation() { calls << QStringLiteral("startVerificationStation()"); }
    void startVerificationStation(QString name) { calls << QStringLiteral("startVerificationStation(%1)").arg(name); }
    void getStatusMsg(QString id, QString msg)
    {
        calls << QStringLiteral("getStatusMsg(%1, %2)").arg(id, msg);
        AppCore::getStatusMsg(id, msg);
    }
};

// Stands in for the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The addresses handed over, in order; the caller compares the whole list, so a second opening
    // would show as well.
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Messages from the documents (binding errors, type errors, failed loads).
QStringList documentMessages;
// The handler that was in place before recordDocumentMessages(). It has to be set before the first
// message arrives, because every message is passed on to it; QtTest's own handling,
// ignoreMessage() included, hangs on that.
QtMessageHandler previousHandler = nullptr;

void recordDocumentMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug and info lines are left out on purpose. The file dialogs log "Accepted: " with the
    // chosen URL, and a name ending in ".json" contains ".js", so these expected lines would
    // otherwise count as document errors and fail the test in cleanup().
    if (type != QtDebugMsg && type != QtInfoMsg
        && (message.contains(QLatin1String(".qml")) || message.contains(QLatin1String(".js"))))
        documentMessages << message;
    previousHandler(type, context, message);
}

// Lets deferred deletions (QML destroy()) and queued calls happen.
void settle()
{
    // One round is not enough when an event handled in it posts another, such as a queued call
    // that ends in destroy(). The deferred deletions are sent explicitly because processEvents(),
    // called outside a running event loop, does not deliver them; without that, destroyed windows
    // would still be found by name.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QPoint centreOf(QQuickItem *item)
{
    // Scene coordinates are the window's own coordinates, which is what QTest::mouseClick()
    // expects. The centre stays inside the item whatever its size, as long as the item is not
    // empty.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// Loads main.qml against a RecordingCore and drives it through actions, clicks, keys and signals,
// then looks at the windows, their properties and the recorded calls. A test calls load() itself,
// so that it can prepare files or a hook first; cleanup() takes everything down in a fixed order
// and fails the test if a document reported a warning or an error at any time, the teardown
// included.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithItsFourViews();

    // closing
    void closeHandshake_data();
    void closeHandshake();
    void closingEndsTheApplication_data();
    void closingEndsTheApplication();
    void menuModeChangesDialog_data();
    void menuModeChangesDialog();
    void onlyOneChangesDialogAtATime();
    void exitFromTheMenu_data();
    void exitFromTheMenu();
    void closeDuringAnOperationWaitsForItsEnd();
    void replacingTheProjectAsksFirst_data();
    void replacingTheProjectAsksFirst();
    void titleShowsTheFileAndTheChangeMark();
    void closingDuringAJobAsksAboutItFirst_data();
    void closingDuringAJobAsksAboutItFirst();
    void theWindowWorksWhileAWriteRunsAndStopEndsIt();

    // menus
    void menuEntries_data();
    void menuEntries();
    void fileMenuOpensAndRunsAnEntryByMouse();
    void shortcuts_data();
    void shortcuts();
    void shortcutsWorkAfterALanguageSwitch();
    void ctrlAInATextFieldSelectsItsText();
    void fileDialogsHandTheCoreAPath_data();
    void fileDialogsHandTheCoreAPath();
    void singleInstanceToolWindows_data();
    void singleInstanceToolWindows();
    void verificationAndFirmwareWindowsAddUp();
    void networkCardRequestOpensTheNetworkWindow();
    void recentProjects_data();
    void recentProjects();
    void recentProjectsFromTheHistoryFile();

    // language
    void languageSwitchRebuildsEveryView_data();
    void languageSwitchRebuildsEveryView();
    void languageSwitchClosesTheToolWindows();
    void languageSwitchKeepsTheNavigatorsChoices();
    void newStationsGoOnFromAnOpenedProject();
    void theJobIndicatorFollowsALanguageSwitch();
    void aboutBox_data();
    void aboutBox();

    // status and message windows
    void statusWindows_data();
    void statusWindows();
    void acknowledgementsNeverTakeTheKeyboard();
    void projectFileFailuresAreShown_data();
    void projectFileFailuresAreShown();

    void dialogUrlToPath_data();
    void dialogUrlToPath();

    // the desktop
    void aProjectGivenAtStartOpensAfterTheFirstFrame_data();
    void aProjectGivenAtStartOpensAfterTheFirstFrame();
    void aDroppedProjectOpens_data();
    void aDroppedProjectOpens();
    void theLanguageIsKeptForTheNextStart();

private:
    // With a session: the start's file and the language kept, as start-up
    // makes it; without, the documents' default session.
    void load(bool withSession = false, const QString &startFile = QString());
    // Drags `urls` over the window and drops them; whether the drag was
    // taken, and whether the window said where it would go meanwhile.
    bool dropOnTheWindow(const QList<QUrl> &urls, bool *markShown);
    QObject *find(const char *name) const;
    template<typename T>
    T *findAs(const char *name) const
    {
        T *object = qobject_cast<T *>(find(name));
        if (!object)
            qWarning("no %s named %s", T::staticMetaObject.className(), name);
        return object;
    }
    QList<QQuickWindow *> windowsNamed(const QString &name) const;
    QQuickWindow *changesDialog() const;
    void makeChanges();
    void trigger(const char *action);
    void click(QQuickWindow *window, const char *name);
    void answerChangesDialog(const QString &answer);
    static void choose(QObject *fileDialog, const QUrl &file);

    // One directory for the whole run, which is also the working directory. Files written by one
    // test are still there for the next, so the tests use file names of their own and init()
    // removes the shared "history".
    QTemporaryDir m_dir;
    std::unique_ptr<RecordingCore> m_core;
    std::unique_ptr<Receiver> m_receiver;
    std::unique_ptr<RuTranslator> m_translator;
    // Null unless the test called load(true); publishContextObjects() is given that null as it is.
    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned: the engine owns the window. The pointer is valid from load() until cleanup()
    // resets the engine, and find() and its relatives use it without a check.
    QQuickWindow *m_window = nullptr;
    // Called once the core exists, before the document is loaded.
    std::function<void()> m_beforeLoad;
};

void TestMainWindow::initTestCase()
{
    NETNS_REQUIRE();
    // The type has to be registered before an engine loads a document that imports RuLang, so it
    // is done once here, ahead of the first load().
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    QVERIFY(m_dir.isValid());
    // The core reads and writes its "history" in the working directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // The file dialogs keep their folders in the user's settings.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    // From here on warnings that name a document are collected. At this point QtTest's handler is
    // already installed, so that is the one kept as previousHandler.
    previousHandler = qInstallMessageHandler(recordDocumentMessages);
}

void TestMainWindow::init()
{
    // A start-up's session starts in English, whatever the machine's locale.
    Kit::keepLanguage();
    // A "history" left by an earlier test would fill the recent projects of this one.
    QFile::remove(QStringLiteral("history"));
    // Messages are charged to the test in which they appear; leftovers must not fail the next one.
    documentMessages.clear();
}

// Builds a complete set of objects, as at a program start. The order matters: the core comes first
// because the session and the hook need it, and the documents come last because their bindings
// read the published objects while they load. Returning from here means that the window has been
// exposed and the queued work that follows has been done.
void TestMainWindow::load(bool withSession, const QString &startFile)
{
    m_core.reset(new RecordingCore);
    m_receiver.reset(new Receiver);
    m_translator.reset(new RuTranslator(QCoreApplication::instance()));
    // The kept language is applied before any document exists, so the first texts shown are
    // already in it. The start file is merely noted here; it is opened later, once the window
    // shows.
    if (withSession) {
        m_session.reset(new DesktopSession(m_core.get()));
        m_session->startIn(DesktopSession::startLanguage(), m_translator.get());
        m_session->setStartFile(startFile);
    }
    // The last moment at which a test can connect to the core without missing a signal that the
    // loading documents cause.
    if (m_beforeLoad)
        m_beforeLoad();
    m_engine.reset(new QQmlApplicationEngine);
    // Context objects must be in place before load(): a binding that is evaluated without them
    // would report an error, and cleanup() would fail the test for it.
    publishContextObjects(m_engine->rootContext(), m_core.get(), m_translator.get(), m_receiver.get(),
                          m_session.get());
    m_engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    // Clicks, keys and the opening of a start file need a window that is really shown. The
    // settle() after it then runs whatever the first frame has queued.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    settle();
}

void TestMainWindow::cleanup()
{
    // The file dialogs build their contents asynchronously: let them finish
    // before the engine goes.
    if (m_engine && m_engine->incubationController())
        QTRY_COMPARE(m_engine->incubationController()->incubatingObjectCount(), 0);
    // The application's order at exit: the documents must take it without
    // an error. The translator goes first and removes its catalogue.
    m_beforeLoad = nullptr;
    // The session was handed the core and the translator, so it goes before both. The engine
    // outlives all three: the documents are still alive while the objects they refer to disappear,
    // and their bindings have to take that without an error.
    m_session.reset();
    m_translator.reset();
    m_core.reset();
    m_engine.reset();
    // Runs the late events of the teardown while messages are still being collected for this test;
    // the check at the end would miss them otherwise.
    settle();
    m_receiver.reset();
    m_window = nullptr;
    // This check stands last so that errors during the teardown count too. On failure the
    // collected messages are printed, one on each line.
    QVERIFY2(documentMessages.isEmpty(), qPrintable(documentMessages.join(QLatin1Char('\n'))));
}

QObject *TestMainWindow::find(const char *name) const
{
    // Searches the whole tree of QObject children below the main window by objectName and gives
    // null if there is none. Objects that are tied to the window only visually, such as list
    // delegates, are not found this way.
    return m_window->findChild<QObject *>(QLatin1String(name));
}

QList<QQuickWindow *> TestMainWindow::windowsNamed(const QString &name) const
{
    // Finds windows that exist, shown or hidden. An empty list therefore means that they were
    // destroyed, whereas a closed window may still be listed; tests that care about the difference
    // also ask isVisible().
    return m_window->findChildren<QQuickWindow *>(name);
}

QQuickWindow *TestMainWindow::changesDialog() const
{
    const QList<QQuickWindow *> dialogs = windowsNamed(QStringLiteral("changeWindow"));
    // Null stands for none and also for more than one, so a second dialog left over by mistake
    // fails the callers' checks just as a missing one does.
    return dialogs.size() == 1 ? dialogs.first() : nullptr;
}

// A station that the saved copy does not have: the project counts as changed.
void TestMainWindow::makeChanges()
{
    // The list is changed directly, past the core's own functions, so no change signal is sent.
    // The change is found when the core compares the project with its saved copy, and a test that
    // needs the state earlier has to call refreshProjectState().
    m_core->listOfStations.append(Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100")));
}

void TestMainWindow::trigger(const char *action)
{
    QObject *object = find(action);
    QVERIFY2(object, action);
    // Triggers the action itself without opening its menu. The way through the menu by mouse and
    // the way through the keyboard have tests of their own.
    QVERIFY(QMetaObject::invokeMethod(object, "trigger"));
    settle();
}

void TestMainWindow::click(QQuickWindow *window, const char *name)
{
    QQuickItem *item = window->findChild<QQuickItem *>(QLatin1String(name));
    QVERIFY2(item, name);
    // A real mouse event at the centre of the item, so a button that is hidden, covered or outside
    // the window would not react. The item is searched in the given window, which keeps equal
    // names in other windows out of it.
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
    settle();
}

// What the user does in a file dialog: picks one file and accepts.
void TestMainWindow::choose(QObject *fileDialog, const QUrl &file)
{
    bool added = false;
    // A selection the dialog may already hold is dropped first, so that exactly the given file is
    // accepted.
    QVERIFY(QMetaObject::invokeMethod(fileDialog, "clearSelection"));
    QVERIFY(QMetaObject::invokeMethod(fileDialog, "addSelection", Q_RETURN_ARG(bool, added), Q_ARG(QUrl, file)));
    QVERIFY(added);
    QVERIFY(QMetaObject::invokeMethod(fileDialog, "accept"));
    // Accepting must also close the dialog; the callers rely on that and do not close it
    // themselves.
    QVERIFY(!fileDialog->property("visible").toBool());
}

// "Cancel", "title bar", "Save", "Discard" (the button that drops the
// changes), "Save as..." (accepted with a chosen file), "save dialog cancelled".
void TestMainWindow::answerChangesDialog(const QString &answer)
{
    // The dialog has to be open already. Each branch acts as the user would, and the result is
    // left for the caller to check.
    QQuickWindow *dialog = changesDialog();
    QVERIFY(dialog);
    if (answer == QLatin1String("Cancel")) {
        click(dialog, "buttonCancel");
    } else if (answer == QLatin1String("Save")) {
        // Save is hidden for a project without a file, so its visibility is checked before the
        // click, which would otherwise go nowhere and fail much later.
        auto *save = dialog->findChild<QQuickItem *>(QStringLiteral("buttonSave"));
        QVERIFY(save && save->isVisible());
        click(dialog, "buttonSave");
    } else if (answer == QLatin1String("Discard")) {
        click(dialog, "buttonDiscard");
    } else if (answer == QLatin1String("title bar")) {
        // close() sends the same close event as the button in the title bar.
        dialog->close();
        settle();
    } else {
        // Both remaining answers start with "Save as..." and part only at the file dialog: one
        // accepts a file, the other rejects.
        click(dialog, "buttonSaveAs");
        QObject *saveDialog = dialog->findChild<QObject *>(QStringLiteral("changeSaveDialog"));
        QVERIFY(saveDialog);
        QVERIFY(saveDialog->property("visible").toBool());
        QCOMPARE(saveDialog->property("title").toString(), QStringLiteral("Save configuration"));
        QCOMPARE(saveDialog->property("selectExisting").toBool(), false);
        if (answer == QLatin1String("save dialog cancelled")) {
            QVERIFY(QMetaObject::invokeMethod(saveDialog, "reject"));
        } else {
            const QUrl url(QStringLiteral("file:///tmp/site%20one.json"));
            // The expected debug line has to be announced before the choice is made. It is a check
            // as well, because QtTest fails a test whose announced message does not come. The
            // "%20" in the URL must reach the core as a space, "save(/tmp/site one.json)".
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Accepted: ") + url.toString()));
            choose(saveDialog, url);
        }
        settle();
    }
}

void TestMainWindow::startsWithItsFourViews()
{
    load();
    // The specified layout is that of a window 1920 pixels wide (the
    // offscreen screen is smaller; a narrower window reflows).
    m_window->showNormal();
    // The resize may take effect later than the call, so the width is waited for before any
    // geometry is compared.
    m_window->resize(1920, 1000);
    QTRY_COMPARE(m_window->width(), 1920);
    settle();
    QCOMPARE(m_window->title(), QStringLiteral("Software configurator (version from 01.2023)"));
    QCOMPARE(m_window->property("widthDefault").toInt(), 1920);
    QCOMPARE(m_window->property("heightDefault").toInt(), 1000);
    QCOMPARE(m_window->property("closeWindow").toBool(), false);
    QCOMPARE(m_window->property("changeWindowState").toBool(), false);

    auto *flickable = findAs<QQuickItem>("mainFlickable");
    QVERIFY(flickable);
    QCOMPARE(flickable->property("contentWidth").toInt(), 1920);
    QCOMPARE(flickable->property("contentHeight").toInt(), 1000);
    QVERIFY(flickable->clip());

    struct Host
    {
        const char *name;
        QRect geometry;
        const char *document;
    };
    // Position and size of the four hosts as laid out at a width of 1920, and the document each
    // one has to show.
    const Host hosts[] = {
        {"itemSubscriberNavigation", QRect(5, 45, 600, 1000), "qrc:/subscriber_navigation.qml"},
        {"itemGroups", QRect(610, 145, 1000, 1000), "qrc:/groups.qml"},
        {"itemSubscriber", QRect(610, 230, 1000, 1000), "qrc:/subscriber.qml"},
        {"itemMainMenu", QRect(0, 0, 1920, 40), "qrc:/main_menu.qml"},
    };
    for (const Host &h : hosts) {
        auto *host = findAs<QQuickItem>(h.name);
        QVERIFY2(host, h.name);
        // The host must hold exactly one view. The language switch replaces these children, and a
        // view added without the old one going would show up here as a second.
        QCOMPARE(QRect(host->x(), host->y(), host->width(), host->height()), h.geometry);
        const QList<QQuickItem *> views = host->childItems();
        QCOMPARE(views.size(), 1);
        // The context in which a view was created knows the document it came from, so its base URL
        // proves that the host loaded the right one.
        QQmlContext *context = qmlContext(views.first());
        QVERIFY(context);
        QCOMPARE(context->baseUrl().toString(), QString::fromLatin1(h.document));
    }
    auto *menu = findAs<QQuickItem>("mainMenu");
    QVERIFY(menu);
    QCOMPARE(menu->property("langCurrentStatte").toInt(), 0);
    QCOMPARE(menu->property("rs232State").toBool(), false);
    QCOMPARE(menu->property("networkState").toBool(), false);
    QCOMPARE(menu->property("programmerWindowState").toBool(), false);
    QCOMPARE(menu->property("softwareVersionConfiguration").toString(), QStringLiteral("1.0"));
    QCOMPARE(menu->property("contentHeight").toInt(), 40);
    QCOMPARE(menu->width(), 1920.0);
    // The editors start hidden; the core shows one of them at a time.
    QVERIFY(!findAs<QQuickItem>("itemGroups")->childItems().first()->isVisible());
    QVERIFY(!findAs<QQuickItem>("itemSubscriber")->childItems().first()->isVisible());
    // Nobody in this test asked for the recent files: the request has to come from the documents
    // as they load.
    QVERIFY(m_core->calls.contains(QStringLiteral("updateInfoAboutListFiles()")));
}

void TestMainWindow::closeHandshake_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("failSaveWith");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("coreCalls");

    // The sequences the core must see. A close with unsaved changes that the user drops takes two
    // calls, the question and then the permission; a close that is called off stops after the
    // first. An unchanged project needs the first call alone, because the core answers it with
    // closeMainWindow() directly.
    const QStringList closing = {QStringLiteral("checkChanges(true)"), QStringLiteral("needCloseMainWindow()")};
    const QStringList stays = {QStringLiteral("checkChanges(true)")};
    QTest::newRow("no changes: closes at once") << false << QString() << QString() << true
                                                << QStringList{QStringLiteral("checkChanges(true)")};
    // Nothing is lost unless the user says so.
    QTest::newRow("Cancel: back to the main window") << true << "Cancel" << QString() << false << stays;
    QTest::newRow("title bar: back to the main window") << true << "title bar" << QString() << false << stays;
    QTest::newRow("Close without saving") << true << "Discard" << QString() << true << closing;
    // The order inside the list counts: the save has to come before the request to close, or the
    // window could go before the file was written.
    QTest::newRow("Save: saves to the file, then closes")
        << true << "Save" << QString() << true
        << QStringList{QStringLiteral("checkChanges(true)"), QStringLiteral("save()"),
                       QStringLiteral("needCloseMainWindow()")};
    QTest::newRow("Save as...: saves, then closes")
        << true << "Save as..." << QString() << true
        << QStringList{QStringLiteral("checkChanges(true)"), QStringLiteral("save(/tmp/site one.json)"),
                       QStringLiteral("needCloseMainWindow()")};
    // No needCloseMainWindow() follows here: a failed save must not close the window, since the
    // changes exist nowhere else.
    QTest::newRow("Save as... fails: stays open")
        << true << "Save as..." << "Permission denied" << false
        << QStringList{QStringLiteral("checkChanges(true)"), QStringLiteral("save(/tmp/site one.json)")};
    QTest::newRow("save dialog cancelled: nothing") << true << "save dialog cancelled" << QString() << false
                                                    << QStringList{QStringLiteral("checkChanges(true)")};
}

void TestMainWindow::closeHandshake()
{
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(QString, failSaveWith);
    QFETCH(bool, closes);
    QFETCH(QStringList, coreCalls);
    load();
    m_core->failSaveWith = failSaveWith;
    if (answer == QLatin1String("Save")) {
        // "Save" is offered only to a project that has a file.
        m_core->listOfRecentFiles = QStringList{QStringLiteral("/tmp/site.json")};
        m_core->newProject = false;
    }
    if (changed)
        makeChanges();
    // Lists and flags were set directly above, so the project has to work out its state again
    // before the window reads it.
    m_core->project()->refreshProjectState();
    // Limited to two signals: the core's permission to close and its request to show the changes
    // dialog. With changes, the dialog request must be the one signal so far; without changes, the
    // first close may succeed at once or wait for the answer, so its result is left open in that
    // case.
    SignalLog log(m_core.get(), {QStringLiteral("closeMainWindow"), QStringLiteral("windowChangesBeforeSave")});

    // The title-bar button: refused until the core has answered.
    QVERIFY(!m_window->close() || !changed);
    settle();
    if (changed) {
        QVERIFY(m_window->isVisible());
        QCOMPARE(log.entries, QStringList{QStringLiteral("windowChangesBeforeSave()")});
        QQuickWindow *dialog = changesDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // The first letter is the Cyrillic U+0421, which looks like a Latin C but does not compare
        // equal to it. The escape keeps the difference visible; typing a plain C here makes the
        // comparison fail.
        QCOMPARE(dialog->title(), QStringLiteral("\u0421hanges"));
        // As wide as its four buttons need, never narrower than 400.
        QCOMPARE(dialog->height(), 100);
        QVERIFY(dialog->width() >= 400);
        // The flag carries the argument of checkChanges(): true means that an answer may go on to
        // close the main window, false is the mode used by the menu.
        QCOMPARE(dialog->property("flagCloseWindow").toBool(), true);
        QCOMPARE(dialog->transientParent(), m_window);
        QCOMPARE(dialog->modality(), Qt::WindowModal);
        auto *discard = dialog->findChild<QQuickItem *>(QStringLiteral("buttonDiscard"));
        QVERIFY(discard && discard->isVisible());
        QCOMPARE(discard->property("text").toString(), QStringLiteral("Close without saving"));
        // Visible in just the row that gave the project a file; in the others there is nothing to
        // save to without asking for a name.
        QCOMPARE(dialog->findChild<QQuickItem *>(QStringLiteral("buttonSave"))->isVisible(),
                 answer == QLatin1String("Save"));
        for (const char *name : {"buttonSave", "buttonSaveAs", "buttonDiscard", "buttonCancel"}) {
            auto *button = dialog->findChild<QQuickItem *>(QLatin1String(name));
            // The horizontal extent is taken in window coordinates, so margins and layouts around
            // the button are included. Hidden buttons are exempt, as they may have no proper place
            // in the row.
            const QRectF inWindow = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            QVERIFY2(!button->isVisible() || (inWindow.left() >= 0 && inWindow.right() <= dialog->width()), name);
        }
        auto *text = dialog->findChild<QQuickItem *>(QStringLiteral("changeWindowText"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), QStringLiteral("The project contains changes"));
        QCOMPARE(m_window->property("changeWindowState").toBool(), true);
        answerChangesDialog(answer);
    } else {
        QVERIFY(!changesDialog());
    }

    // Compares the whole sequence and not single calls, so a save after the close request, or a
    // question asked twice, fails as well.
    QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges"), QStringLiteral("save"),
                              QStringLiteral("needCloseMainWindow")}),
             coreCalls);
    QCOMPARE(m_window->isVisible(), !closes);
    QCOMPARE(m_window->property("closeWindow").toBool(), closes);
    QCOMPARE(log.count(QStringLiteral("closeMainWindow")), closes ? 1 : 0);
    // After a failed save the user must still have the dialog to try again, next to one message
    // window that tells the reason.
    if (!failSaveWith.isEmpty()) {
        QVERIFY(changesDialog()->isVisible());
        QCOMPARE(windowsNamed(QStringLiteral("messageWindow")).size(), 1);
    }
}

void TestMainWindow::closingEndsTheApplication_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("title bar, no changes") << false << false;
    QTest::newRow("title bar, changes, Close without saving") << true << false;
    QTest::newRow("Exit, no changes") << false << true;
    QTest::newRow("Exit, changes, Close without saving") << true << true;
}

// The event loop ends when the main window has closed: the changes dialog
// and the tool windows are transient and do not keep the application alive.
void TestMainWindow::closingEndsTheApplication()
{
    QFETCH(bool, changed);
    QFETCH(bool, fromMenu);
    load();
    // Opens a tool window before the close, so the test covers an application with more than the
    // main window on screen.
    trigger("actionNetwork");
    emit m_core->createWindowStatus(QStringLiteral("CID 7"), QStringLiteral("Firmware"));
    if (changed)
        makeChanges();
    // Runs inside exec() below, because the end of the event loop is what is being tested. The
    // trigger is invoked directly here instead of through trigger(), whose settle() and checks are
    // meant for code outside the loop.
    QTimer::singleShot(0, this, [this, fromMenu] {
        if (fromMenu)
            QMetaObject::invokeMethod(find("actionExit"), "trigger");
        else
            m_window->close();
    });
    // Started after the first timer with the same delay, so it runs after it and finds the dialog
    // that the close has brought up. If there were no dialog, nothing would be clicked and the
    // guard below would end the test.
    if (changed)
        QTimer::singleShot(0, this, [this] {
            if (QQuickWindow *dialog = changesDialog())
                QMetaObject::invokeMethod(dialog->findChild<QObject *>(QStringLiteral("buttonDiscard")), "clicked");
        });
    // Should the loop not end by itself, it is left after five seconds with code 1, and the
    // comparison with 0 fails instead of the run hanging.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QGuiApplication::exec(), 0);
    QVERIFY(!m_window->isVisible());
}

void TestMainWindow::menuModeChangesDialog_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("dialogStays");
    QTest::addColumn<QStringList>("saves");

    QTest::newRow("Cancel only closes the dialog") << "Cancel" << false << QStringList();
    QTest::newRow("title bar only closes the dialog") << "title bar" << false << QStringList();
    QTest::newRow("Save as... saves and closes the dialog")
        << "Save as..." << false << QStringList{QStringLiteral("save(/tmp/site one.json)")};
}

void TestMainWindow::menuModeChangesDialog()
{
    QFETCH(QString, answer);
    QFETCH(bool, dialogStays);
    QFETCH(QStringList, saves);
    load();
    makeChanges();
    SignalLog log(m_core.get(), {QStringLiteral("closeMainWindow")});

    // What Save does on a new, changed project.
    m_core->checkChanges(false);
    settle();
    QQuickWindow *dialog = changesDialog();
    QVERIFY(dialog);
    // checkChanges(false) opens the same dialog in its menu mode; none of the answers may then
    // close the main window.
    QCOMPARE(dialog->property("flagCloseWindow").toBool(), false);
    answerChangesDialog(answer);

    QCOMPARE(m_core->callsOf({QStringLiteral("save")}), saves);
    // In this mode no answer reaches the closing half of the handshake, so neither the request nor
    // the closeMainWindow() signal may appear.
    QVERIFY(!m_core->calls.contains(QStringLiteral("needCloseMainWindow()")));
    QVERIFY(log.entries.isEmpty());
    QVERIFY(m_window->isVisible());
    // The dialog object is still there after it has closed, so it can be asked whether it is
    // visible.
    QCOMPARE(changesDialog()->isVisible(), dialogStays);
}

void TestMainWindow::onlyOneChangesDialogAtATime()
{
    load();
    makeChanges();
    m_core->checkChanges(false);
    settle();
    // A QPointer turns null when its object is destroyed. That is how the test tells a dialog that
    // was replaced from one that was merely hidden.
    QPointer<QQuickWindow> first = changesDialog();
    QVERIFY(first);
    m_core->checkChanges(true);
    settle();
    QVERIFY(!first);
    QQuickWindow *second = changesDialog();
    QVERIFY(second);
    // The later request decides the mode: the first dialog was opened with false, the one that
    // took its place with true. Keeping the old dialog would lose the wish to close.
    QCOMPARE(second->property("flagCloseWindow").toBool(), true);
}

void TestMainWindow::exitFromTheMenu_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("no changes") << false;
    QTest::newRow("changes") << true;
}

void TestMainWindow::exitFromTheMenu()
{
    QFETCH(bool, changed);
    load();
    if (changed)
        makeChanges();
    trigger("actionExit");
    QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges")}), QStringList{QStringLiteral("checkChanges(true)")});
    QCOMPARE(m_window->isVisible(), changed);
    QCOMPARE(bool(changesDialog()), changed);
    // The number of checkChanges() calls must stay at one after the second exit signal; a window
    // that has closed does not start the handshake again.
    if (!changed) {
        // Once the core has allowed the close, Exit asks nothing more.
        emit m_core->exitFromMenu();
        QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges")}).size(), 1);
    }
}

void TestMainWindow::closeDuringAnOperationWaitsForItsEnd()
{
    load();
    // The core's pauses go through this object from now on, so the test can act in the middle of
    // an operation without real time passing.
    FakeWaits *waits = installFakeWaits(*m_core);
    m_core->saveCurrentNetworkCard(QStringLiteral("lo"));
    QStringList duringPause;
    // Called from inside the running operation. It closes the window there and notes what the core
    // was asked up to that moment, plus whether the window is still shown. Each pause assigns the
    // list anew, so what is compared below is the state at the last one.
    waits->onPause = [&](int) {
        m_window->close();
        duringPause = m_core->callsOf({QStringLiteral("checkChanges")});
        duringPause << (m_window->isVisible() ? "visible" : "closed");
    };
    m_core->rebootMcuByJson(QStringLiteral("CID 100"));
    // The single entry "visible" says two things: the window stayed, and checkChanges() had not
    // been called while the operation ran.
    QCOMPARE(duringPause, QStringList{"visible"});
    // Once it has ended, the close goes its usual way.
    settle();
    // However often the close was tried during the pauses, the core is asked once, after the
    // operation.
    QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges")}), QStringList{"checkChanges(true)"});
    QVERIFY(!m_window->isVisible());
}

void TestMainWindow::replacingTheProjectAsksFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("saves");

    // Three ways to replace the project times five answers gives fifteen rows. "%s" puts the
    // action's name into the row's name, so a failure tells which way was taken.
    for (const char *action : {"actionNewProject", "actionLoadProject", "recentEntry1"}) {
        QTest::addRow("%s, Cancel", action) << action << "Cancel" << false << QStringList();
        QTest::addRow("%s, title bar", action) << action << "title bar" << false << QStringList();
        QTest::addRow("%s, Discard changes", action) << action << "Discard" << true << QStringList();
        QTest::addRow("%s, Save", action) << action << "Save" << true << QStringList{"save()"};
        QTest::addRow("%s, Save as...", action)
            << action << "Save as..." << true << QStringList{"save(/tmp/site one.json)"};
    }
}

// New, Load and a recent project each ask before changes could be lost;
// only "Discard changes" or a save lets them go on.
void TestMainWindow::replacingTheProjectAsksFirst()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    QFETCH(QStringList, saves);
    load();
    // The two files are set directly and then published to the menu, which gives recentEntry1 the
    // path /tmp/site.json. Together with newProject being false, this also makes the Save button
    // available.
    m_core->listOfRecentFiles = QStringList{QStringLiteral("/tmp/site.json"), QStringLiteral("/tmp/other.json")};
    m_core->newProject = false;
    m_core->updateInfoAboutListFiles();
    makeChanges();
    settle();
    // The recent entries are menu items and not actions: they have no action to trigger, so their
    // "triggered" signal is raised instead.
    if (action.startsWith(QLatin1String("recent"))) {
        QVERIFY(QMetaObject::invokeMethod(find(action.toLatin1().constData()), "triggered"));
        settle();
    } else {
        trigger(action.toLatin1().constData());
    }
    QQuickWindow *dialog = changesDialog();
    QVERIFY(dialog);
    // The dialog is in its menu mode here and its third button is worded differently: "Discard
    // changes" instead of "Close without saving", since the window stays open.
    QCOMPARE(dialog->property("flagCloseWindow").toBool(), false);
    QCOMPARE(dialog->findChild<QQuickItem *>(QStringLiteral("buttonDiscard"))->property("text").toString(),
             QStringLiteral("Discard changes"));
    // Nothing has happened yet.
    QCOMPARE(m_core->listOfStations.size(), 1);
    // The load dialog is made when it is needed, so its absence proves that the action is still
    // waiting for the answer.
    QVERIFY(!find("loadDialog"));
    QVERIFY(m_core->callsOf({QStringLiteral("load")}).isEmpty());

    answerChangesDialog(answer);
    // The recorded save writes nothing, yet the action must go on after it: what counts for the
    // documents is that no failure was announced.
    QCOMPARE(m_core->callsOf({QStringLiteral("save")}), saves);
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_core->calls.contains(QStringLiteral("needCloseMainWindow()")));
    if (action == QLatin1String("actionNewProject")) {
        QCOMPARE(m_core->listOfStations.isEmpty(), replaced);
    } else if (action == QLatin1String("actionLoadProject")) {
        QObject *loadDialog = find("loadDialog");
        QCOMPARE(loadDialog != nullptr, replaced);
        // Once the question is answered, the action continues into its own file dialog. It is
        // rejected so that it is not left open for the cleanup.
        if (loadDialog)
            QVERIFY(QMetaObject::invokeMethod(loadDialog, "reject"));
    } else {
        // The path is that of the first recent file, the one behind recentEntry1; the answer to
        // the question must not lose which entry was chosen.
        QCOMPARE(m_core->callsOf({QStringLiteral("load")}),
                 replaced ? QStringList{QStringLiteral("load(/tmp/site.json)")} : QStringList());
    }
    if (!replaced)
        QCOMPARE(m_core->listOfStations.size(), 1); // nothing lost
}

void TestMainWindow::titleShowsTheFileAndTheChangeMark()
{
    QDir().mkpath(QStringLiteral("sites"));
    const QString path = m_dir.filePath(QStringLiteral("sites/site.json"));
    load();
    const QString base = QStringLiteral("Software configurator (version from 01.2023)");
    QCOMPARE(m_window->title(), base);

    // An edit through the core: the mark follows the project's change
    // signal, with no input event and no polling.
    m_core->saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("192.168.108.1"));
    // Compared right after the edit, without settle(): the title has to follow the signal
    // directly. The pattern is name, mark, dash and program title, and "New project" takes the
    // place of a name that does not exist yet.
    QCOMPARE(m_window->title(), QStringLiteral("New project * \u2014 ") + base);

    // A save: the file's name without the mark, and a status line for a while.
    m_core->AppCore::saveListOfStationAndGroupsQJson(path);
    settle();
    // The call above names AppCore because the recording slot of the same name would write no file
    // and leave the project marked as changed. The title shows the file's name without its folder,
    // the status line the full path.
    QCOMPARE(m_window->title(), QStringLiteral("site.json \u2014 ") + base);
    auto *status = findAs<QQuickItem>("statusLine");
    QVERIFY(status && status->isVisible());
    QCOMPARE(findAs<QQuickItem>("statusText")->property("text").toString(), QStringLiteral("Saved to ") + path);
    // The line hides by itself; the limit is longer than QTest's usual five seconds to leave room
    // for its timer.
    QTRY_VERIFY_WITH_TIMEOUT(!status->isVisible(), 6000);

    m_core->updateStationName(QStringLiteral("CID 100"), QStringLiteral("renamed"));
    QCOMPARE(m_window->title(), QStringLiteral("site.json * \u2014 ") + base);
    // Back as it was saved: no unsaved changes.
    m_core->history()->undo();
    // The undo makes the project equal to what was saved, so the mark goes away without another
    // save.
    QCOMPARE(m_window->title(), QStringLiteral("site.json \u2014 ") + base);
}

void TestMainWindow::closingDuringAJobAsksAboutItFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("keep working") << "jobsKeepWorking";
    QTest::newRow("question closed") << "title bar";
    QTest::newRow("stop and close") << "jobsStopAndClose";
}

// The question names the running job and the queued one; stopping them
// comes first, the unsaved changes are asked about only after the job has
// ended; keeping on working closes nothing.
void TestMainWindow::closingDuringAJobAsksAboutItFirst()
{
    QFETCH(QString, answer);
    load();
    // Unsaved, and a write of many frames.
    const ProjectDocument site = Kit::site(10);
    // Set past the core's functions, so the project counts as changed; the second half of the test
    // needs that for the changes dialog.
    m_core->listOfStations = site.stations;
    m_core->listOfGroups = site.groups;
    FakeWaits *waits = installFakeWaits(*m_core);
    m_core->saveCurrentNetworkCard(QStringLiteral("lo"));
    // The write is stopped at its second pause, which leaves it running for as long as the test
    // needs. The assignment sets hold to false at any other pause, so nothing else is held up.
    waits->onPause = [&](int n) { waits->hold = n == 2; };
    m_core->writeConfigMcuByJson(QStringLiteral("CID 100"));
    m_core->rebootMcuByJson(QStringLiteral("CID 100"));
    QVERIFY(waits->holding());
    QCOMPARE(m_core->jobs()->queuedCount(), 1);
    // The running job comes first and the waiting one after it; the question window has to list
    // them in the same order.
    const QStringList pending = m_core->jobs()->pendingDescriptions();
    QCOMPARE(pending.size(), 2);

    m_window->close();
    settle();
    const QList<QQuickWindow *> questions = windowsNamed(QStringLiteral("jobsQuestion"));
    QCOMPARE(questions.size(), 1);
    QQuickWindow *question = questions.first();
    // The rows of the list may be created after the window itself, so the second one is waited
    // for; the first is then there too.
    QTRY_VERIFY(Quick::item(question, QStringLiteral("pendingJob1")));
    QCOMPARE(Quick::item(question, QStringLiteral("pendingJob0"))->property("text").toString(),
             QStringLiteral("Running: ") + pending[0]);
    QCOMPARE(Quick::item(question, QStringLiteral("pendingJob1"))->property("text").toString(),
             QStringLiteral("Waiting: ") + pending[1]);
    QVERIFY(m_window->isVisible());
    QVERIFY(!changesDialog());
    // The core must not be asked about changes yet. Two questions at once would leave it open
    // which of them decides about the close.
    QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges")}), QStringList());

    if (answer == QLatin1String("title bar")) {
        question->close();
        settle();
    } else {
        click(question, answer.toLatin1().constData());
    }
    if (answer != QLatin1String("jobsStopAndClose")) {
        QTRY_VERIFY(windowsNamed(QStringLiteral("jobsQuestion")).isEmpty());
        QVERIFY(m_core->jobs()->isBusy());
        QVERIFY(!m_core->jobs()->isStopping());
        QCOMPARE(m_core->jobs()->queuedCount(), 1);
        // Lets the held write go on; the reboot queued behind it follows without further help.
        waits->resume();
        settle();
        // Both ran to their end; nothing was closed or asked.
        QCOMPARE(m_core->jobs()->lastOperation(), QStringLiteral("reboot"));
        QCOMPARE(m_core->jobs()->lastResult().end, JobResult::Completed);
        QVERIFY(m_window->isVisible());
        QVERIFY(!changesDialog());
        QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges")}), QStringList());
        // What comes below is about stopping and holds for the third answer alone.
        return;
    }
    // The queued job is dropped, the running one stops after its frame;
    // until then the question says how far it is.
    QCOMPARE(m_core->jobs()->queuedCount(), 0);
    // The write is still held in its pause, so the stop has been asked for but cannot have taken
    // effect. That gives the test time to look at the state in between.
    QVERIFY(m_core->jobs()->isStopping());
    QVERIFY(Quick::item(question, QStringLiteral("jobsQuestionNote"))->property("text").toString().startsWith(
        QStringLiteral("Stopping: ")));
    QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges")}), QStringList());
    QVERIFY(!changesDialog());
    waits->resume();
    settle();
    // "ethernet" is the write. Had the queued reboot run after all, it would be the last
    // operation, as it is in the other branch.
    QCOMPARE(m_core->jobs()->lastOperation(), QStringLiteral("ethernet"));
    QCOMPARE(m_core->jobs()->lastResult().end, JobResult::Stopped);
    QTRY_VERIFY(windowsNamed(QStringLiteral("jobsQuestion")).isEmpty());
    // Then the usual question about the unsaved changes.
    QCOMPARE(m_core->callsOf({QStringLiteral("checkChanges")}), QStringList{"checkChanges(true)"});
    QTRY_VERIFY(changesDialog());
    QVERIFY(m_window->isVisible());
    // Calls the close off, so the test ends with the window open and no question pending.
    answerChangesDialog(QStringLiteral("Cancel"));
}

// The window stays in use while a write runs: a station is selected and
// renamed, the job indicator shows where the write stands and that the edit
// goes into the next job, and its Stop ends the write after the frame in
// hand.
void TestMainWindow::theWindowWorksWhileAWriteRunsAndStopEndsIt()
{
    load();
    FakeWaits *waits = installFakeWaits(*m_core);
    m_core->saveCurrentNetworkCard(QStringLiteral("lo"));
    const ProjectDocument site = Kit::site(10);
    m_core->listOfStations = site.stations;
    m_core->listOfGroups = site.groups;
    // The lists were set directly, so the views have to be told to read them; without this there
    // would be no row to click.
    m_core->updateAllViews();
    settle();
    // Pause 3 is the first copy of frame 2.
    waits->onPause = [&](int n) { waits->hold = n == 3; };
    m_core->writeConfigMcuByJson(QStringLiteral("CID 100"));
    QVERIFY(waits->holding());
    QVERIFY(m_core->jobs()->isBusy());
    // The test stops after frame 2, so there have to be frames left that are then not sent; with
    // three or fewer it would prove little.
    const int frames = m_core->jobs()->total();
    QVERIFY2(frames > 3, qPrintable(QString::number(frames)));

    // Rows count from 0, so stationRow1 belongs to listOfStations[1], the entry whose name is
    // compared below.
    Quick::click(Quick::waitForItem(m_window, QStringLiteral("stationRow1")));
    settle();
    QQuickItem *name = Quick::item(m_window, QStringLiteral("stationNameField"));
    QVERIFY(name);
    // The offscreen screen is narrower than the window, which puts the
    // editor's fields beyond a click: the field is given the focus, and the
    // keys are typed as a user types them.
    name->forceActiveFocus();
    // With the old name selected, the first key typed replaces it, and the result is "Gate" alone.
    QVERIFY(QMetaObject::invokeMethod(name, "selectAll"));
    Quick::typeKeys(name, QStringLiteral("Gate"));
    settle();
    QCOMPARE(m_core->listOfStations[1].name, QStringLiteral("Gate"));
    // The rename went through while the write still stood at its pause: neither of the two waited
    // for the other.
    QVERIFY(waits->holding());
    // The line is read again every second.
    QQuickItem *status = Quick::item(m_window, QStringLiteral("jobStatusText"));
    QTRY_VERIFY(status->property("text").toString().endsWith(QStringLiteral(" left. The project was changed after this job started: the changes go into the next job.")));
    const QString line = status->property("text").toString();
    // Only the beginning is compared, since the estimate of the time left varies. The hold at
    // pause 3 puts the write at frame 2, and the total is the one read from the queue above.
    QVERIFY2(line.startsWith(QStringLiteral("Writing the configuration of CID 100: frame 2 of %1, about ").arg(frames)),
             qPrintable(line));

    Quick::click(Quick::item(m_window, QStringLiteral("stopNowButton")));
    settle();
    QVERIFY(m_core->jobs()->isStopping());
    // The stop was asked for while frame 2 was under way. Released, the write finishes that frame
    // and ends, which is why the final text says "Stopped after frame 2".
    waits->resume();
    settle();
    QVERIFY(!m_core->jobs()->isBusy());
    QCOMPARE(m_core->jobs()->lastResult().end, JobResult::Stopped);
    QCOMPARE(Quick::item(m_window, QStringLiteral("jobStatusText"))->property("text").toString(),
             QStringLiteral("Stopped after frame 2 of %1.").arg(frames));
}

void TestMainWindow::menuEntries_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");

    // The key is written into the visible text, with tabs or spaces in front, and is also set as
    // the shortcut proper. The two are separate values, so both are listed and a change to one has
    // to be made to the other.
    QTest::newRow("New project") << "actionNewProject" << "New project\t\tCtrl+N" << "Ctrl+N";
    QTest::newRow("Load project") << "actionLoadProject" << "Load project\t\tCtrl+O" << "Ctrl+O";
    QTest::newRow("Save project") << "actionSaveProject" << "Save project\t\tCtrl+S" << "Ctrl+S";
    QTest::newRow("Save project as") << "actionSaveProjectAs" << "Save project as             Ctrl+A" << "Ctrl+A";
    QTest::newRow("Network") << "actionNetwork" << "Network" << "";
    QTest::newRow("Exit") << "actionExit" << "Exit\t\t\tAlt+F4" << "Alt+F4";
    QTest::newRow("Undo") << "actionUndo" << "Undo\t\tCtrl+Z" << "Ctrl+Z";
    QTest::newRow("Redo") << "actionRedo" << "Redo\t\tCtrl+Shift+Z" << "Ctrl+Shift+Z";
    QTest::newRow("Check project") << "actionCheckProject" << "Check project\t\tF3" << "F3";
    QTest::newRow("Check device") << "actionCheckDevice" << "Check device\t\tF5" << "F5";
    QTest::newRow("RS232") << "actionRs232" << "RS232" << "";
    QTest::newRow("Firmware") << "actionFirmware" << "Firmware" << "";
    QTest::newRow("Programmer") << "actionProgrammer" << "Programmer" << "";
    QTest::newRow("Russian") << "actionRussian" << QString::fromUtf8("Русский") << "";
    QTest::newRow("English") << "actionEnglish" << "English" << "";
}

void TestMainWindow::menuEntries()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    load();
    QObject *object = find(action.toLatin1().constData());
    QVERIFY(object);
    QCOMPARE(object->property("text").toString(), text);
    // An action without a shortcut gives an empty key sequence, whose text is empty as well; the
    // rows with "" check exactly that.
    QCOMPARE(object->property("shortcut").value<QKeySequence>().toString(), shortcut);

    // The five menus, in order, with their panels.
    auto *bar = findAs<QQuickItem>("mainMenu");
    QVERIFY(bar);
    // menuAt() belongs to the menu bar in the document, so the titles are fetched by an expression
    // evaluated in the bar's own context and joined into one string, which is split again here.
    // "&" marks the mnemonic letter and is part of the title.
    QQmlExpression titles(qmlContext(bar), bar,
                          QStringLiteral("[0, 1, 2, 3, 4].map(function(i) { return menuAt(i).title }).join('|')"));
    QCOMPARE(titles.evaluate().toString().split(QLatin1Char('|')),
             (QStringList{"&File", "&Edit", "&Instruments", "&Languages", "&About the program"}));
    QCOMPARE(find("menuFile")->property("width").toInt(), 320);
    QCOMPARE(find("menuInstruments")->property("width").toInt(), 280);
}

void TestMainWindow::fileMenuOpensAndRunsAnEntryByMouse()
{
    load();
    m_core->listOfStations.append(Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100")));
    // With the saved copy equal to the list there is nothing to lose, and the click is not held up
    // by the changes dialog.
    m_core->savedListOfStations = m_core->listOfStations; // saved: New asks nothing
    auto *title = findAs<QQuickItem>("menuFileTitle");
    QVERIFY(title);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(title));
    settle();
    QObject *menu = find("menuFile");
    // "opened" turns true when the menu is fully open. Clicking earlier could hit an entry that is
    // still moving.
    QTRY_VERIFY(menu->property("opened").toBool());
    QQuickItem *first = nullptr;
    // The entry is taken by its position, which also checks that "New project" comes first in the
    // menu.
    QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0)));
    QVERIFY(first);
    QCOMPARE(first->height(), 40.0);
    QCOMPARE(first->property("text").toString(), QStringLiteral("New project\t\tCtrl+N"));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(first));
    settle();
    QVERIFY(m_core->listOfStations.isEmpty()); // a new project
    QTRY_VERIFY(!menu->property("visible").toBool());
}

void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");

    // The last column tells the test how to check the key: "new project" means an emptied project,
    // a name ending in "Dialog" an open file dialog, and anything else is the text of a recorded
    // call.
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "new project";
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "loadDialog";
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "save()";
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "saveDialog";
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "saveDialog";
    QTest::newRow("F3") << int(Qt::Key_F3) << 0 << "startVerificationStations()";
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "startVerificationStation()";
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier) << "checkChanges(true)";
}

void TestMainWindow::shortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    load();
    // Shortcuts work in the active window only, so the key is not sent before the activation has
    // arrived.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_core->listOfStations.append(Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100")));
    m_core->savedListOfStations = m_core->listOfStations; // saved: New and Load ask nothing
    QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    settle();
    // A dialog opened by the key is rejected again, so the test leaves nothing open.
    if (effect == QLatin1String("new project")) {
        QVERIFY(m_core->listOfStations.isEmpty());
    } else if (effect.endsWith(QLatin1String("Dialog"))) {
        QObject *dialog = find(effect.toLatin1().constData());
        QVERIFY(dialog);
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    } else {
        QVERIFY2(m_core->calls.contains(effect), qPrintable(m_core->calls.join(QLatin1Char(' '))));
    }
}

void TestMainWindow::shortcutsWorkAfterALanguageSwitch()
{
    load();
    // The switch replaces the menu bar and with it the actions that own the shortcuts. If the old
    // ones were still alive, the same key would be claimed twice, and Qt treats such a shortcut as
    // ambiguous and does not trigger it.
    trigger("actionRussian");
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_core->listOfStations.append(Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100")));
    m_core->savedListOfStations = m_core->listOfStations;
    QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
    settle();
    QVERIFY(m_core->listOfStations.isEmpty());
    QTest::keyClick(m_window, Qt::Key_F3);
    settle();
    // Exactly one window: the key reached one action, and that action ran once.
    QCOMPARE(windowsNamed(QStringLiteral("verification")).size(), 1);
}

void TestMainWindow::ctrlAInATextFieldSelectsItsText()
{
    load();
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The field is made in the window's own engine, from a small document of its own, so the test
    // does not depend on which editor happens to be visible.
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick.Controls 2.15\nTextField { text: \"KVT16-1\"; focus: true }", QUrl());
    QScopedPointer<QQuickItem> field(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(field, qPrintable(component.errorString()));
    // Without a visual parent the field would belong to no window and could not get the focus. The
    // scoped pointer still owns it and deletes it when the test ends.
    field->setParentItem(findAs<QQuickItem>("itemSubscriber"));
    field->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    settle();
    QCOMPARE(field->property("selectedText").toString(), QStringLiteral("KVT16-1"));
    // Ctrl+A is also the shortcut of "Save project as". While a text field has the focus the key
    // belongs to the field, so no save dialog may appear.
    QVERIFY(!find("saveDialog"));
}

void TestMainWindow::fileDialogsHandTheCoreAPath_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("call");

    // "%1" in the last column is filled with the local path when the test knows it, for example
    // "load(/…/site A.json)".
    QTest::newRow("load") << "loadDialog" << "Load configuration" << true << "load(%1)";
    QTest::newRow("save as") << "saveDialog" << "Save configuration" << false << "save(%1)";
}

void TestMainWindow::fileDialogsHandTheCoreAPath()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    QFETCH(bool, existing);
    QFETCH(QString, call);
    // The folder used last is kept in the settings. It is removed here because the first dialog is
    // expected to start in the home folder, whatever was chosen before.
    QSettings().remove(QStringLiteral("fileDialogs"));
    load();
    // Made when asked for, gone when answered: a kept dialog would watch
    // its folders for the rest of the run.
    QVERIFY(!find(dialog.toLatin1().constData()));
    const char *action = dialog == QLatin1String("loadDialog") ? "actionLoadProject" : "actionSaveProjectAs";
    trigger(action);
    // A QPointer, so that the test sees the dialog's destruction: after each answer and a settle()
    // it has to be null, not just hidden.
    QPointer<QObject> fileDialog = find(dialog.toLatin1().constData());
    QVERIFY(fileDialog);
    QVERIFY(fileDialog->property("visible").toBool());
    QVERIFY(fileDialog->property("width").toInt() >= 300);
    QVERIFY(fileDialog->property("height").toInt() >= 200);
    QCOMPARE(fileDialog->property("title").toString(), title);
    QCOMPARE(fileDialog->property("selectExisting").toBool(), existing);
    QCOMPARE(fileDialog->property("folder").toUrl(), QUrl::fromLocalFile(QDir::homePath()));
    QCOMPARE(fileDialog->property("nameFilters").toStringList(),
             (QStringList{QStringLiteral("Projects (*.json)"), QStringLiteral("All files (*)")}));

    // Cancelled: nothing reaches the core.
    QVERIFY(QMetaObject::invokeMethod(fileDialog, "reject"));
    settle();
    QVERIFY(!fileDialog);
    QVERIFY(m_core->callsOf({QStringLiteral("load"), QStringLiteral("save")}).isEmpty());

    // Accepted: the core gets the local path of the chosen file.
    trigger(action);
    fileDialog = find(dialog.toLatin1().constData());
    QVERIFY(fileDialog);
    // The space in the name is encoded as "%20" in the URL, so the comparison with the plain path
    // below shows that the dialog's answer was decoded.
    const QString path = m_dir.filePath(QStringLiteral("site A.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly)); // the load dialog offers existing files only
    file.close();
    const QUrl url = QUrl::fromLocalFile(path);
    // Has to be announced before choose(), which is what makes the document log the line.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Accepted: ") + url.toString()));
    choose(fileDialog, url);
    QCOMPARE(m_core->callsOf({QStringLiteral("load"), QStringLiteral("save")}), QStringList{call.arg(path)});
    settle();
    QVERIFY(!fileDialog);

    // The next dialog starts in the folder of the file chosen last.
    trigger(action);
    fileDialog = find(dialog.toLatin1().constData());
    QVERIFY(fileDialog);
    // The file was m_dir's "site A.json", so the folder is m_dir itself. The dialog asked for this
    // is a new one, which means that the folder was kept outside the dialog object.
    QCOMPARE(fileDialog->property("folder").toUrl(), QUrl::fromLocalFile(m_dir.path()));
    QVERIFY(QMetaObject::invokeMethod(fileDialog, "reject"));
}

void TestMainWindow::singleInstanceToolWindows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("networkListCalls");

    // The last column counts requests for the list of network cards. The action is triggered twice
    // and each new network window asks once, hence 2; the other windows do not need the list.
    QTest::newRow("Network") << "actionNetwork" << "network" << "networkState" << "Network" << QSize(300, 300) << 2;
    QTest::newRow("RS232") << "actionRs232" << "updateRs232" << "rs232State" << "Download configuration via RS232"
                           << QSize(340, 400) << 0;
    QTest::newRow("Programmer") << "actionProgrammer" << "programmerWindow" << "programmerWindowState"
                                << "Programmer" << QSize(1480, 800) << 0;
}

void TestMainWindow::singleInstanceToolWindows()
{
    QFETCH(QString, action);
    QFETCH(QString, window);
    QFETCH(QString, flag);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(int, networkListCalls);
    load();
    QObject *bar = find("mainMenu");
    trigger(action.toLatin1().constData());
    QCOMPARE(bar->property(flag.toLatin1().constData()).toBool(), true);
    QList<QQuickWindow *> windows = windowsNamed(window);
    QCOMPARE(windows.size(), 1);
    QPointer<QQuickWindow> first = windows.first();
    QVERIFY(first->isVisible());
    QCOMPARE(first->title(), title);
    QCOMPARE(first->size(), size);
    // The cast is needed because QWindow has a parent() of its own that returns the parent window.
    // The QObject parent is the menu bar, which is why these windows go away when a language
    // switch replaces the bar.
    QCOMPARE(static_cast<QObject *>(first)->parent(), bar);

    // Again: the old window is replaced by a fresh one.
    trigger(action.toLatin1().constData());
    windows = windowsNamed(window);
    QCOMPARE(windows.size(), 1);
    // The first window was destroyed, not hidden, so two instances cannot keep separate states.
    QVERIFY(!first);
    QVERIFY(windows.first()->isVisible());
    QCOMPARE(m_core->callsOf({QStringLiteral("getNetworkList")}).size(), networkListCalls);
}

void TestMainWindow::verificationAndFirmwareWindowsAddUp()
{
    load();
    trigger("actionCheckProject");
    trigger("actionCheckProject");
    trigger("actionCheckDevice");
    trigger("actionFirmware");
    trigger("actionFirmware");
    // Unlike the network window, these are not replaced: two project checks and one device check
    // leave three windows, and two firmware requests leave two. Results of several checks can thus
    // stand side by side.
    QCOMPARE(windowsNamed(QStringLiteral("verification")).size(), 3);
    QCOMPARE(windowsNamed(QStringLiteral("firmware")).size(), 2);
    for (QQuickWindow *w : windowsNamed(QStringLiteral("verification"))) {
        QCOMPARE(static_cast<QObject *>(w)->parent(), find("mainMenu"));
        QCOMPARE(w->title(), QStringLiteral("Verification"));
        QCOMPARE(w->size(), QSize(640, 560)); // room for findings with their hints
    }
    QCOMPARE(windowsNamed(QStringLiteral("firmware")).first()->size(), QSize(900, 680));
    QCOMPARE(m_core->callsOf({QStringLiteral("startVerificationStations"), QStringLiteral("startVerificationStation")}),
             (QStringList{"startVerificationStations()", "startVerificationStations()",
                          "startVerificationStation()"}));
}

void TestMainWindow::networkCardRequestOpensTheNetworkWindow()
{
    load();
    emit m_core->needSelectNetworkCard();
    settle();
    emit m_core->needSelectNetworkCard();
    settle();
    // The second request replaces the window, as the menu action does: one window is left, but the
    // list was asked for twice.
    QCOMPARE(windowsNamed(QStringLiteral("network")).size(), 1);
    QCOMPARE(m_core->callsOf({QStringLiteral("getNetworkList")}).size(), 2);
}

void TestMainWindow::recentProjects_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<bool>>("visible");

    // The height is 40 for each path, so two paths give 80. Without any path the size is zero in
    // both directions, which makes the submenu disappear instead of showing an empty box.
    QTest::newRow("none: shows nothing") << QStringList{"", "", ""} << QSize(0, 0) << QList<bool>{false, false, false};
    QTest::newRow("one") << QStringList{"/home/u/a.json", "", ""} << QSize(1100, 40)
                         << QList<bool>{true, false, false};
    QTest::newRow("two") << QStringList{"/home/u/a.json", "/home/u/R&D/b.json", ""} << QSize(1100, 80)
                         << QList<bool>{true, true, false};
    QTest::newRow("three") << QStringList{"C:/p/a.json", "/b.json", "/c.json"} << QSize(1100, 120)
                           << QList<bool>{true, true, true};
}

void TestMainWindow::recentProjects()
{
    QFETCH(QStringList, files);
    QFETCH(QSize, size);
    QFETCH(QList<bool>, visible);
    load();
    // The signal has three places in every case; an empty string marks one that is not used.
    emit m_core->historyOfFiles(files.at(0), files.at(1), files.at(2));
    settle();
    QObject *submenu = find("menuRecent");
    QVERIFY(submenu);
    QCOMPARE(submenu->property("title").toString(), QStringLiteral("Recent projects"));
    QCOMPARE(QSize(submenu->property("width").toInt(), submenu->property("height").toInt()), size);
    const char *entries[] = {"recentEntry1", "recentEntry2", "recentEntry3"};
    for (int i = 0; i < 3; ++i) {
        QObject *entry = find(entries[i]);
        QVERIFY(entry);
        // The stored path stays untouched for loading, while the shown text doubles the "&":
        // "/home/u/R&D/b.json" is displayed from "/home/u/R&&D/b.json".
        QCOMPARE(entry->property("path").toString(), files.at(i));
        // A "&" in a path is shown as a letter, not taken as a mnemonic.
        QCOMPARE(entry->property("text").toString(), QString(files.at(i)).replace(QLatin1Char('&'), "&&"));
        // An entry without a path takes no height, so it leaves no gap in the submenu.
        QCOMPARE(entry->property("height").toInt(), visible.at(i) ? 40 : 0);
    }
    // Opened, the submenu shows the entries that hold a path.
    QVERIFY(QMetaObject::invokeMethod(find("menuFile"), "open"));
    QVERIFY(QMetaObject::invokeMethod(submenu, "open"));
    settle();
    for (int i = 0; i < 3; ++i) {
        // Checked with the menus open, because an item inside a closed menu counts as not visible
        // whether or not it has a path.
        QTRY_COMPARE(find(entries[i])->property("visible").toBool(), visible.at(i));
    }
    // The empty entries are triggered as well, to show that they do not ask the core to load an
    // empty name.
    for (int i = 0; i < 3; ++i)
        QVERIFY(QMetaObject::invokeMethod(find(entries[i]), "triggered"));
    // Each entry with a path loads it as stored; an empty one does nothing.
    QStringList loads;
    for (const QString &f : files)
        if (!f.isEmpty())
            loads << QStringLiteral("load(%1)").arg(f);
    QCOMPARE(m_core->callsOf({QStringLiteral("load")}), loads);
}

void TestMainWindow::recentProjectsFromTheHistoryFile()
{
    QFile history(QStringLiteral("history"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    // One path on each line, the latest first; the third line is empty. The file has to be written
    // before load(), since the documents ask for the recent files while they are loading.
    history.write("/home/u/last.json\n/home/u/before.json\n\n");
    history.close();
    load();
    QObject *submenu = find("menuRecent");
    // Two paths at a height of 40 each; the empty third line adds nothing.
    QCOMPARE(submenu->property("height").toInt(), 80);
    QCOMPARE(find("recentEntry1")->property("path").toString(), QStringLiteral("/home/u/last.json"));
    QCOMPARE(find("recentEntry2")->property("path").toString(), QStringLiteral("/home/u/before.json"));
    QCOMPARE(find("recentEntry3")->property("visible").toBool(), false);
}

void TestMainWindow::languageSwitchRebuildsEveryView_data()
{
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<int>("langState");
    QTest::addColumn<QString>("fileMenuTitle");

    // The language code passed to the core and the state shown by the menu are two different
    // values: Russian gives state 1 and English state 0. "Russian twice" and "English at start-up"
    // choose the language already in use, and the views are rebuilt for that too.
    QTest::newRow("Russian") << QList<int>{RuLang::RUS} << 1 << QString::fromUtf8("&Файл");
    QTest::newRow("Russian twice") << QList<int>{RuLang::RUS, RuLang::RUS} << 1 << QString::fromUtf8("&Файл");
    QTest::newRow("English at start-up") << QList<int>{RuLang::ENG} << 0 << QStringLiteral("&File");
    QTest::newRow("Russian, then English") << QList<int>{RuLang::RUS, RuLang::ENG} << 0 << QStringLiteral("&File");
}

void TestMainWindow::languageSwitchRebuildsEveryView()
{
    QFETCH(QList<int>, choices);
    QFETCH(int, langState);
    QFETCH(QString, fileMenuTitle);
    load();
    m_core->listOfStations = {Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100")),
                              Kit::station(QStringLiteral("KVT32-1"), QStringLiteral("CID 105"))};
    m_core->listOfGroups = {Kit::group(QStringLiteral("Shop floor"), QStringLiteral("GR 0")),
                            Kit::group(QStringLiteral("Office"), QStringLiteral("GR 3"))};
    const QStringList hosts = {QStringLiteral("itemSubscriber"), QStringLiteral("itemGroups"),
                               QStringLiteral("itemSubscriberNavigation"), QStringLiteral("itemMainMenu")};

    // The checks are made after each choice and not just at the end, so a sequence like Russian
    // and then English also proves the step in between.
    for (int code : choices) {
        // Pointers that turn null when a view is destroyed. They are taken before the switch,
        // because afterwards the host already holds the new view.
        QList<QPointer<QQuickItem>> oldViews;
        for (const QString &h : hosts)
            oldViews << findAs<QQuickItem>(h.toLatin1().constData())->childItems().first();
        m_core->calls.clear();
        // Created inside the loop, after the calls were cleared, so each switch is judged on its
        // own. The filter keeps to the signals that fill the lists and set the counters.
        SignalLog log(m_core.get(), {"sendClearAllListOfStations", "sendUpdateListOfStationsFromFile",
                                     "sendClearAllListOfGroups", "sendUpdateListOfGroupsFromFile",
                                     "setCounterDigitalStation", "setCounterGroup"});

        trigger(code == RuLang::RUS ? "actionRussian" : "actionEnglish");

        // Every view was replaced by a new one...
        for (int i = 0; i < hosts.size(); ++i) {
            QVERIFY2(!oldViews.at(i), qPrintable(hosts.at(i)));
            QCOMPARE(findAs<QQuickItem>(hosts.at(i).toLatin1().constData())->childItems().size(), 1);
        }
        // ...before the core was asked, once, to refill them.
        QCOMPARE(m_core->callsOf({"updateInfoAboutListFiles", "updateAllViews", "getCurrentIndexInList",
                                  "setCurrentLanguage"}),
                 (QStringList{"updateInfoAboutListFiles()", "updateAllViews()", "getCurrentIndexInList()",
                              QStringLiteral("setCurrentLanguage(%1)").arg(code)}));
        // Each list is cleared before it is filled; otherwise stations would appear twice. The
        // counters come last and take their numbers from "CID 105" and "GR 3", so that new entries
        // continue from there.
        QCOMPARE(log.entries,
                 (QStringList{"sendClearAllListOfStations()", "sendUpdateListOfStationsFromFile(KVT16-1, CID 100)",
                              "sendUpdateListOfStationsFromFile(KVT32-1, CID 105)", "sendClearAllListOfGroups()",
                              "sendUpdateListOfGroupsFromFile(Shop floor, GR 0)",
                              "sendUpdateListOfGroupsFromFile(Office, GR 3)", "setCounterDigitalStation(105)",
                              "setCounterGroup(3)"}));
        // The menu of the rebuilt bar ticks the language now in use.
        QCOMPARE(find("actionRussian")->property("checked").toBool(), code == RuLang::RUS);
        QCOMPARE(find("actionEnglish")->property("checked").toBool(), code == RuLang::ENG);
    }

    // The new views show the project: the navigator's and the groups
    // editor's lists hold it.
    auto rowsOf = [this](const char *host) {
        // Collects the names a view shows. A view may hold several models, so the first one that
        // has a "name" role and at least one row is used.
        QStringList rows;
        for (QAbstractItemModel *model : findAs<QQuickItem>(host)->findChildren<QAbstractItemModel *>()) {
            // roleNames() maps numbers to names, so the number is looked up backwards; -1 means
            // that the model has no such role.
            const int role = model->roleNames().key("name", -1);
            if (role < 0)
                continue;
            for (int r = 0; r < model->rowCount(); ++r)
                rows << model->data(model->index(r, 0), role).toString();
            if (!rows.isEmpty())
                break;
        }
        return rows;
    };
    QCOMPARE(rowsOf("itemSubscriberNavigation"), (QStringList{"KVT16-1", "KVT32-1"}));
    QCOMPARE(rowsOf("itemGroups"), (QStringList{"Shop floor", "Office"}));
    // Both editors come back hidden.
    QVERIFY(!findAs<QQuickItem>("itemGroups")->childItems().first()->isVisible());
    QVERIFY(!findAs<QQuickItem>("itemSubscriber")->childItems().first()->isVisible());

    QObject *bar = find("mainMenu");
    QCOMPARE(bar->property("langCurrentStatte").toInt(), langState);
    QCOMPARE(find("menuFile")->property("title").toString(), fileMenuTitle);
    // Core, menu bar and window title must agree on the language; each of them is set on a way of
    // its own.
    QCOMPARE(m_core->languageState, langState);
    QCOMPARE(m_window->title(), langState ? QString::fromUtf8("Программный конфигуратор (версия от 01.2023)")
                                          : QStringLiteral("Software configurator (version from 01.2023)"));
}

// The navigator made anew by a language switch keeps the key template of
// "Add device", the stations selected and the numbering of new stations.
void TestMainWindow::languageSwitchKeepsTheNavigatorsChoices()
{
    // Test mode moves the standard folders away from the user's real ones, so the templates
    // written and removed here are not the user's. Leftovers of an earlier run are deleted,
    // because the template is chosen by its position in the box.
    QStandardPaths::setTestModeEnabled(true);
    QDir(KeyTables::templateFolder()).removeRecursively();
    load();
    m_core->listOfStations = {Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100")),
                              Kit::station(QStringLiteral("KVT32-1"), QStringLiteral("CID 105")),
                              Kit::station(QStringLiteral("Desk"), QStringLiteral("CID 106"))};
    m_core->updateAllViews();
    m_core->getCurrentIndexInList();
    m_core->project()->announceReplaced(); // as a load ends
    QVERIFY(m_core->keyTables()->saveKeyTemplate(QStringLiteral("CID 100"), QStringLiteral("Dispatcher")));
    // Looked up again at each use: the switch replaces the navigator, and a pointer kept from
    // before would refer to the old one. The same goes for the model below.
    auto navigator = [this] { return findAs<QQuickItem>("itemSubscriberNavigation")->childItems().first(); };
    auto model = [&] { return navigator()->findChild<QObject *>(QStringLiteral("navigatorModel")); };
    QObject *box = navigator()->findChild<QObject *>(QStringLiteral("templateBox"));
    QVERIFY(box);
    // Position 1 is the "Dispatcher" template saved above, as the comparison after the switch
    // confirms.
    box->setProperty("currentIndex", 1);
    QVERIFY(QMetaObject::invokeMethod(model(), "selectIds", Q_ARG(QStringList, (QStringList{"CID 100", "CID 106"}))));
    // The counter holds the next number to use. "KVT16-1" exists, so it has to reach 2 before a
    // device is added, and the new one is called "KVT16-2".
    QTRY_COMPARE(navigator()->property("counterKVT16").toInt(), 2);
    QVERIFY(QMetaObject::invokeMethod(navigator(), "addDevice"));
    QCOMPARE(m_core->listOfStations.last().name, QStringLiteral("KVT16-2"));

    trigger("actionRussian");
    QObject *after = navigator()->findChild<QObject *>(QStringLiteral("templateBox"));
    // It must be a different box: the choice has been carried over to a new view and has not
    // simply stayed in the old one.
    QVERIFY(after && after != box);
    QCOMPARE(after->property("currentText").toString(), QStringLiteral("Dispatcher"));
    QStringList selected;
    QVERIFY(QMetaObject::invokeMethod(model(), "selectedIds", Q_RETURN_ARG(QStringList, selected)));
    QCOMPARE(selected, (QStringList{"CID 100", "CID 106"}));
    QVERIFY(QMetaObject::invokeMethod(navigator(), "addDevice"));
    // The new navigator goes on after "KVT16-2", which was added before the switch. A counter that
    // started again would give a name that is already taken.
    QCOMPARE(m_core->listOfStations.last().name, QStringLiteral("KVT16-3"));
    // The template's keys, not the model's.
    QCOMPARE(m_core->listOfStations.last().keys.size(), m_core->listOfStations.first().keys.size());
    QDir(KeyTables::templateFolder()).removeRecursively();
}

// A project opened goes on with its own names and addresses, rather than
// "KVT16-1" at 192.168.108.1 again.
void TestMainWindow::newStationsGoOnFromAnOpenedProject()
{
    load();
    const QString path = m_dir.filePath(QStringLiteral("numbered.json"));
    ProjectDocument site;
    site.stations = {Kit::station(QStringLiteral("KVT16-4"), QStringLiteral("CID 100"), QStringLiteral("10.2.3.40")),
                     Kit::station(QStringLiteral("KVT16-9"), QStringLiteral("CID 101"), QStringLiteral("10.2.3.41"))};
    QVERIFY(Kit::writeFile(path, serializeProjectDocument(site.stations, site.groups)));
    // The base class is named because the recording slot would not read the file.
    m_core->AppCore::loadListOfStationAndGroupsQJson(path);
    QTRY_COMPARE(m_core->listOfStations.size(), 2);
    QObject *navigator = findAs<QQuickItem>("itemSubscriberNavigation")->childItems().first();
    // The navigator takes over the numbering some time after the list is filled, so the counter is
    // waited for before a device is added.
    QTRY_COMPARE(navigator->property("counterKVT16").toInt(), 10);
    QVERIFY(QMetaObject::invokeMethod(navigator, "addDevice"));
    QCOMPARE(m_core->listOfStations.last().name, QStringLiteral("KVT16-10"));
    QCOMPARE(m_core->listOfStations.last().ip, QStringLiteral("10.2.3.42"));
    QCOMPARE(m_core->listOfStations.last().id, QStringLiteral("CID 102"));
}

void TestMainWindow::languageSwitchClosesTheToolWindows()
{
    load();
    trigger("actionNetwork");
    trigger("actionRs232");
    trigger("actionProgrammer");
    trigger("actionCheckProject");
    trigger("actionFirmware");
    // The tool windows are children of the menu bar, so they go when the switch replaces it. They
    // would otherwise stay open in the old language.
    trigger("actionRussian");
    for (const char *w : {"network", "updateRs232", "programmerWindow", "verification", "firmware"})
        QVERIFY2(windowsNamed(QLatin1String(w)).isEmpty(), w);
    QObject *bar = find("mainMenu");
    // The new bar starts with its three flags cleared, which matches the windows being gone.
    QCOMPARE(bar->property("networkState").toBool(), false);
    QCOMPARE(bar->property("rs232State").toBool(), false);
    QCOMPARE(bar->property("programmerWindowState").toBool(), false);
    // And they open again under the new bar.
    trigger("actionNetwork");
    QCOMPARE(windowsNamed(QStringLiteral("network")).size(), 1);
    QCOMPARE(windowsNamed(QStringLiteral("network")).first()->title(), QString::fromUtf8("Сеть"));
}

// The main window outlives a switch: its job indicator takes the new
// language at once, while a job runs.
void TestMainWindow::theJobIndicatorFollowsALanguageSwitch()
{
    load();
    FakeWaits *waits = installFakeWaits(*m_core);
    m_core->saveCurrentNetworkCard(QStringLiteral("lo"));
    m_core->listOfStations = Kit::site(10).stations;
    // Holds the write at its first pause, so the job is at station 1, frame 1 throughout the test
    // and the texts do not change by themselves.
    waits->onPause = [&](int n) { waits->hold = n == 1; };
    // Two stations in one job, which is what makes "Stop after this station" meaningful. The
    // reboot after it waits in the queue and accounts for "Queued: 1".
    writeConfigurations(*m_core->jobs(), {QStringLiteral("CID 100"), QStringLiteral("CID 101")});
    m_core->rebootMcuByJson(QStringLiteral("CID 100"));
    QVERIFY(waits->holding());
    // Reads the texts of the same three buttons each time, so the lists before and after a switch
    // can be compared directly.
    const auto texts = [&] {
        QStringList out;
        for (const char *name : {"stopNowButton", "stopAfterStationButton", "queueButton"})
            out << Quick::item(m_window, QLatin1String(name))->property("text").toString();
        return out;
    };
    QCOMPARE(texts(), (QStringList{"Stop now", "Stop after this station", "Queued: 1"}));
    trigger("actionRussian");
    QCOMPARE(texts(), (QStringList{"Остановить сейчас", "Остановить после этой станции", "В очереди: 1"}));
    // Only the beginning is fixed; the number of frames follows and depends on the configuration.
    QVERIFY2(Quick::item(m_window, QStringLiteral("jobStatusText"))->property("text").toString().startsWith(
                 QStringLiteral("Запись конфигурации 2 станций: CID 100, станция 1 из 2, кадр 1 из ")),
             qPrintable(Quick::item(m_window, QStringLiteral("jobStatusText"))->property("text").toString()));
    trigger("actionEnglish");
    QCOMPARE(texts(), (QStringList{"Stop now", "Stop after this station", "Queued: 1"}));
    // The queue is emptied first, or the reboot would start as soon as the write ends. Then the
    // stop is asked for and the held pause released, in this order, so that the job ends at once
    // and none is running when cleanup() destroys the core.
    m_core->jobs()->removeAll();
    m_core->jobs()->stopNow();
    waits->resume();
    settle();
    QVERIFY(!m_core->jobs()->isBusy());
}

void TestMainWindow::aboutBox_data()
{
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("logo");
    QTest::addColumn<QString>("source");

    // The least size of the box in each language. The English logo is much wider, 600 against 220,
    // and needs the wider box.
    const QSize english(900, 140), russian(580, 140);
    QTest::newRow("start-up") << QList<int>() << english << QSize(600, 128) << "icons/Zelmar_en.png";
    QTest::newRow("Russian") << QList<int>{RuLang::RUS} << russian << QSize(220, 128) << "icons/zelmar-logo.png";
    QTest::newRow("back to English") << QList<int>{RuLang::RUS, RuLang::ENG} << english << QSize(600, 128)
                                     << "icons/Zelmar_en.png";
}

void TestMainWindow::aboutBox()
{
    QFETCH(QList<int>, choices);
    QFETCH(QSize, box);
    QFETCH(QSize, logo);
    QFETCH(QString, source);
    load();
    for (int code : choices)
        trigger(code == RuLang::RUS ? "actionRussian" : "actionEnglish");
    QObject *menu = find("menuAbout");
    QVERIFY(menu);
    auto *aboutBox = findAs<QQuickItem>("aboutBox");
    QVERIFY(aboutBox);
    // The panel is the box; never smaller than it was, and every text,
    // in the menus' size, inside its border (the version line was cut).
    QCOMPARE(QSize(menu->property("width").toInt(), menu->property("height").toInt()), aboutBox->size().toSize());
    QVERIFY(aboutBox->width() >= box.width() && aboutBox->height() >= box.height());
    auto *details = findAs<QQuickItem>("aboutDetails");
    QVERIFY(details);
    // The texts' common rectangle is moved into the box's coordinates, so one test shows whether
    // any of them sticks out on any side. On failure its position and size are printed.
    const QRectF inBox = details->mapRectToItem(aboutBox, details->childrenRect());
    QVERIFY2(QRectF(0, 0, aboutBox->width(), aboutBox->height()).contains(inBox),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(inBox.x()).arg(inBox.y()).arg(inBox.width()).arg(inBox.height())));
    auto *version = findAs<QQuickItem>("aboutVersion");
    QVERIFY(version->property("font").value<QFont>().pointSize() >= 12);
    auto *image = findAs<QQuickItem>("aboutLogo");
    QVERIFY(image);
    QCOMPARE(image->size().toSize(), logo);
    QCOMPARE(image->x(), 8.0);
    // For the least height of 140 and a logo of 128 the margin is (140 - 128) / 2 = 6. A box of
    // odd height would give half a pixel, which is what the tolerance is for.
    QVERIFY(qAbs(image->y() - (aboutBox->height() - logo.height()) / 2.0) <= 0.5); // centred, on a whole pixel
    QCOMPARE(image->property("source").toUrl(), QUrl(QStringLiteral("qrc:/") + source));
    QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready: the resource exists
    auto *link = findAs<QQuickItem>("aboutLink");
    QVERIFY(link);
    QVERIFY(link->property("text").toString().startsWith(QLatin1String("E-mail: <a href=\"https://")));

    // A click on the link goes to the desktop's browser.
    UrlCatcher browser;
    // From here until it is unset, https addresses go to the local catcher and no browser is
    // started. The handler must be removed before the catcher goes out of scope at the end of the
    // function.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    // Splits the text at the quotation marks and takes the piece between the first and the second,
    // which is the link's address. Taking it from the text keeps the test free of a fixed address.
    const QString href = link->property("text").toString().section(QLatin1Char('"'), 1, 1);
    QVERIFY(QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, href)));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(href)});
}

void TestMainWindow::statusWindows_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");

    // The first column selects how the report arrives: from the receiver, from the serial writer,
    // or without anything having been sent. An empty text means that no report may appear.
    QTest::newRow("firmware reported by a station") << "firmware" << int(RuLang::ENG) << "Uploaded Firmware: CID 120";
    QTest::newRow("configuration reported by a station")
        << "configuration" << int(RuLang::ENG) << "Uploaded Configuration: CID 101";
    QTest::newRow("serial writer") << "core" << int(RuLang::ENG) << "Uploaded Ok: CID 100";
    QTest::newRow("firmware, in Russian") << "firmware" << int(RuLang::RUS)
                                          << QString::fromUtf8("Загружена прошивка: CID 120");
    QTest::newRow("nothing was sent to the station") << "unexpected" << int(RuLang::ENG) << "";
}

// Every acknowledgement goes into the one "Station reports" window, which
// does not come forward for it: the job indicator counts the new rows and
// opens it; one nothing was sent for adds nothing.
void TestMainWindow::statusWindows()
{
    QFETCH(QString, source);
    QFETCH(int, language);
    QFETCH(QString, text);
    load();
    if (language == RuLang::RUS)
        trigger("actionRussian");
    // Every report arrives twice, which shows that equal reports are listed one below the other
    // and not merged.
    for (int i = 0; i < 2; ++i) {
        if (source == QLatin1String("firmware")) {
            // The core has to know that something was sent before the station's answer comes in.
            // Without that the answer counts for nothing, as the "unexpected" row shows. The
            // receiver passes the bare number "120", and the report names the station "CID 120".
            m_core->acknowledgements()->sentToStation(AckKind::Firmware, QStringLiteral("CID 120"));
            emit m_receiver->statusFirmwareLoad(QStringLiteral("120"));
        } else if (source == QLatin1String("configuration")) {
            m_core->acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 101"));
            emit m_receiver->statusConfigurationLoad(QStringLiteral("101"));
        } else if (source == QLatin1String("unexpected")) {
            emit m_receiver->statusConfigurationLoad(QStringLiteral("101"));
        } else {
            // For the serial writer the test adds the row itself and then sends the signal that
            // goes with it, so that both together must still count as one report.
            StationReport r;
            r.station = QStringLiteral("CID 100");
            r.what = StationReport::SerialOk;
            m_core->stationReports()->add(r);
            emit m_core->createWindowStatus(QStringLiteral("CID 100"), QStringLiteral("Ok"));
        }
        settle();
    }
    QVERIFY(windowsNamed(QStringLiteral("stationReportsWindow")).isEmpty());
    QVERIFY(windowsNamed(QStringLiteral("statusWindow")).isEmpty());
    QObject *count = find("stationReportsButton");
    QVERIFY(count);
    // The unexpected answer ends here: no row and no button, so there is no window to open.
    if (text.isEmpty()) {
        QVERIFY(!count->property("visible").toBool());
        QCOMPARE(m_core->stationReports()->rowCount(), 0);
        return;
    }
    QVERIFY(count->property("visible").toBool());
    QCOMPARE(count->property("text").toString(), language == RuLang::RUS
                                                     ? QString::fromUtf8("Отчёты станций: 2 новых")
                                                     : QStringLiteral("Station reports: 2 new"));
    QMetaObject::invokeMethod(count, "clicked");
    settle();
    const QList<QQuickWindow *> windows = windowsNamed(QStringLiteral("stationReportsWindow"));
    QCOMPARE(windows.size(), 1);
    QQuickWindow *w = windows.first();
    QVERIFY(w->isVisible());
    // Opening the window counts as having seen the reports, so the button with the number of new
    // ones disappears.
    QVERIFY(!count->property("visible").toBool());
    // The parent is the main window and not the menu bar, so a language switch, which replaces the
    // bar, does not destroy this window.
    QCOMPARE(static_cast<QObject *>(w)->parent(), m_window);
    QCOMPARE(w->title(), language == RuLang::RUS ? QString::fromUtf8("Отчёты станций") : QStringLiteral("Station reports"));
    QCOMPARE(m_core->stationReports()->rowCount(), 2);
    auto *list = w->findChild<QQuickItem *>(QStringLiteral("reportsList"));
    QVERIFY(list);
    QTRY_COMPARE(list->property("count").toInt(), 2);
    // Delegates belong to the view's content item, not to the window as objects.
    QStringList shown;
    // The labels are found by walking the visual children of the list's content item, two levels
    // down, and picking those with the right object name.
    for (QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems())
        for (QQuickItem *label : row->childItems())
            if (label->objectName() == QLatin1String("reportText"))
                shown.append(label->property("text").toString());
    QCOMPARE(shown, (QStringList{text, text}));
    QVERIFY(m_core->callsOf({QStringLiteral("getStatusMsg")}).isEmpty());
    // Closing only hides it; the next acknowledgement is counted, the window stays closed.
    w->close();
    settle();
    // Hidden but not destroyed: the pointer w stays valid and is used again below.
    QVERIFY(!w->isVisible());
    StationReport r;
    r.station = QStringLiteral("CID 100");
    r.what = StationReport::SerialOk;
    m_core->stationReports()->add(r);
    emit m_core->createWindowStatus(QStringLiteral("CID 100"), QStringLiteral("Ok"));
    settle();
    QVERIFY(!w->isVisible());
    QVERIFY(count->property("visible").toBool());
    QMetaObject::invokeMethod(count, "clicked");
    settle();
    // The same list of pointers as before, so the button has shown the existing window again and
    // has not made a second one.
    QCOMPARE(windowsNamed(QStringLiteral("stationReportsWindow")), windows);
    QVERIFY(w->isVisible());
    // Clear empties it.
    QMetaObject::invokeMethod(w->findChild<QObject *>(QStringLiteral("reportsClear")), "clicked");
    QCOMPARE(m_core->stationReports()->rowCount(), 0);
}

// While the user types a station's name, acknowledgements arrive and a
// round ends with a station that gave no answer: every key lands in the
// field, which keeps the keyboard; the reports come forward without it.
void TestMainWindow::acknowledgementsNeverTakeTheKeyboard()
{
    load();
    m_core->listOfStations = {Kit::station(QStringLiteral("Hall"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1")),
                              Kit::station(QStringLiteral("Gate"), QStringLiteral("CID 101"), QStringLiteral("10.0.0.2"))};
    m_core->updateAllViews();
    // Selects the first station, which brings up its editor and with it the name field.
    m_core->sendCurrentIndexOfDigitalStation(0, QStringLiteral("CID 100"));
    settle();
    auto *field = findAs<QQuickItem>("stationNameField");
    QVERIFY(field && field->isVisible());
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    field->forceActiveFocus(Qt::MouseFocusReason); // clicked into, after the name
    QCOMPARE(m_window->activeFocusItem(), field);

    const QString typed = QStringLiteral(" west door, level 2");
    // Nineteen characters. The loop mixes typing with reports, so that a window taking the focus
    // at any point would swallow the keys that follow.
    for (int i = 0; i < typed.size(); ++i) {
        // Keys go where the system sends them: the window that has the focus.
        QWindow *focused = QGuiApplication::focusWindow();
        QVERIFY(focused);
        QTest::keyClick(focused, typed.at(i).toLatin1());
        // True for 0, 3, 6, 9, 12, 15 and 18, so seven acknowledgements arrive during the typing.
        if (i % 3 == 0) {
            m_core->acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 101"));
            emit m_receiver->statusConfigurationLoad(QStringLiteral("101"));
        }
        // Three acknowledgements have arrived by now, at 0, 3 and 6. The report added here says
        // that a station gave no answer, which is the case in which the reports window comes
        // forward by itself.
        if (i == 8) {
            // A red row, and no job runs: the round is over.
            StationReport r;
            r.station = QStringLiteral("CID 101");
            r.outcome = StationReport::NoAnswer;
            m_core->stationReports()->add(r);
            // Leaves the window time to appear, and with it the chance to take the focus, before
            // the next key is typed.
            QTest::qWait(1200);
            QTRY_COMPARE(windowsNamed(QStringLiteral("stationReportsWindow")).size(), 1);
            QVERIFY(windowsNamed(QStringLiteral("stationReportsWindow")).first()->isVisible());
        }
        settle();
        // Checked after every key: the window may appear on top, but the main window keeps the
        // system's focus and the field keeps the focus inside it.
        QCOMPARE(QGuiApplication::focusWindow(), static_cast<QWindow *>(m_window));
        QCOMPARE(m_window->activeFocusItem(), field);
    }
    // The cursor stood behind "Hall", so the typed text follows it. The core's copy is compared
    // too, since each key also changes the station's name there.
    QCOMPARE(field->property("text").toString(), QStringLiteral("Hall") + typed);
    QCOMPARE(m_core->listOfStations.at(0).name, QStringLiteral("Hall") + typed);
    // The reports window came forward at 8 and thereby marked what was there as seen. The
    // acknowledgements at 9, 12, 15 and 18 came later and make the four.
    QCOMPARE(m_core->stationReports()->unseen(), 4); // those after it came forward
}

void TestMainWindow::projectFileFailuresAreShown_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<QString>("heading");
    QTest::newRow("load") << true << "The project could not be loaded";
    QTest::newRow("save") << false << "The project could not be saved";
}

void TestMainWindow::projectFileFailuresAreShown()
{
    QFETCH(bool, load);
    QFETCH(QString, heading);
    // The fetched column is also called "load" and hides the function of that name, so the call
    // has to go through this.
    this->load();
    // The name contains tags on purpose: shown as rich text they would vanish from the path and
    // turn part of it bold.
    const QString path = QStringLiteral("/home/u/<b>site</b>.json");
    const QString reason = QStringLiteral("No such file or directory");
    if (load)
        m_core->project()->announceLoadFailed(path, reason);
    else
        m_core->project()->announceSaveFailed(path, reason);
    settle();
    const QList<QQuickWindow *> windows = windowsNamed(QStringLiteral("messageWindow"));
    QCOMPARE(windows.size(), 1);
    QQuickWindow *window = windows.first();
    QVERIFY(window->isVisible());
    QCOMPARE(window->transientParent(), m_window);
    auto text = [window](const char *name) {
        QQuickItem *item = window->findChild<QQuickItem *>(QLatin1String(name));
        return item ? item->property("text").toString() : QString();
    };
    QCOMPARE(text("messageHeading"), heading);
    QCOMPARE(text("messagePath"), QStringLiteral("File: ") + path);
    QCOMPARE(text("messageReason"), QStringLiteral("Reason: ") + reason);
    // The path is shown as written, never as markup.
    QCOMPARE(window->findChild<QQuickItem *>(QStringLiteral("messagePath"))->property("textFormat").toInt(),
             0); // Text.PlainText

    // Shows that OK destroys the window instead of hiding it, so a later failure does not find an
    // old message.
    QPointer<QQuickWindow> guard = window;
    click(window, "messageOk");
    QVERIFY(!guard);
}

void TestMainWindow::dialogUrlToPath_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path");

    // The leading slash goes when a drive letter follows it, "/C:/my project" being no usable
    // path, whereas in "/home/u/p" it is the root and has to stay.
    QTest::newRow("drive letter") << "file:///C:/my%20project" << "C:/my project";
    QTest::newRow("drive letter, lower case") << "file:///d:/sites/a.json" << "d:/sites/a.json";
    QTest::newRow("root slash kept") << "file:///home/u/p" << "/home/u/p";
    QTest::newRow("Cyrillic, percent-encoded") << "file:///home/u/%D0%BF%D1%80%D0%BE%D0%B5%D0%BA%D1%82.json"
                                               << QString::fromUtf8("/home/u/проект.json");
    QTest::newRow("encoded percent sign") << "file:///home/u/100%25.json" << "/home/u/100%.json";
    QTest::newRow("not a file URL: decoded only") << "C:/a%20b" << "C:/a b";
    QTest::newRow("plain path unchanged") << "/home/u/p.json" << "/home/u/p.json";
    // A URL with a host is not a local path, so nothing is cut off it.
    QTest::newRow("two slashes only") << "file://host/share/x" << "file://host/share/x";
    // "%.j" is not a valid escape, and decoding it strictly would fail in JavaScript. The name has
    // to come through as it stands.
    QTest::newRow("stray percent kept") << "file:///home/u/100%.json" << "/home/u/100%.json";
    QTest::newRow("empty") << "" << "";
}

void TestMainWindow::dialogUrlToPath()
{
    QFETCH(QString, url);
    QFETCH(QString, path);
    // This test needs no window and does not call load(). It uses an engine of its own, and
    // cleanup() copes with m_engine being null.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The script library cannot be called from C++ directly, so a tiny document wraps its
    // function. The qrc address given to the component is its base, not a file that has to exist.
    component.setData("import QtQml 2.15\nimport \"qrc:/file_dialogs.js\" as FileDialogs\n"
                      "QtObject { function path(url) { return FileDialogs.localPath(url) } }",
                      QUrl(QStringLiteral("qrc:/path_probe.qml")));
    QScopedPointer<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QVariant result;
    // Untyped functions in a document take and return QVariant, so both the argument and the
    // result have to be declared as such for the call to be found.
    QVERIFY(QMetaObject::invokeMethod(probe.data(), "path", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, url)));
    QCOMPARE(result.toString(), path);
}

// --- the desktop ------------------------------------------------------------------------------

void TestMainWindow::aProjectGivenAtStartOpensAfterTheFirstFrame_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("opens");
    const ProjectDocument site = Kit::smallSite();
    QTest::newRow("a project") << serializeProjectDocument(site.stations, site.groups) << true;
    QTest::newRow("not a project") << QByteArray("hello") << false;
}

// The start's project is loaded as File > Load project loads it, the same
// checks and the recent files alike, once every view is there to show it.
void TestMainWindow::aProjectGivenAtStartOpensAfterTheFirstFrame()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, opens);
    const QString path = m_dir.filePath(QStringLiteral("given.json"));
    QVERIFY(Kit::writeFile(path, document));
    // The history is compared below, so it must start without entries.
    QFile::remove(QStringLiteral("history"));
    int loads = 0;
    bool viewsThere = false;
    // Connected before the documents are loaded, because the start file is opened during load(),
    // before the test function gets control back. The hook refers to local variables; cleanup()
    // clears it so that a later test does not call it.
    m_beforeLoad = [&] {
        connect(m_core->project(), &Project::projectLoaded, this, [&] {
            ++loads;
            // Noted at the moment of loading and not afterwards: a project loaded before the two
            // editors exist would send its signals to nobody.
            viewsThere = find("itemSubscriber")->findChild<QQuickItem *>() != nullptr
                         && find("itemGroups")->findChild<QQuickItem *>() != nullptr;
        });
    };
    // Returns after the window has been exposed and the queue has run, so the project is either
    // open or refused by now.
    load(true, path);
    QCOMPARE(loads, opens ? 1 : 0);
    const QString base = QStringLiteral("Software configurator (version from 01.2023)");
    if (opens) {
        QVERIFY(viewsThere);
        QCOMPARE(m_core->listOfStations.size(), 3);
        QCOMPARE(m_core->project()->projectFilePath(), path);
        QCOMPARE(m_window->title(), QStringLiteral("given.json \u2014 ") + base);
        // The recent files begin with the given path, in the encoding of file names and ended by a
        // line break.
        QVERIFY(Kit::readFile(QStringLiteral("history")).startsWith(QFile::encodeName(path) + '\n'));
        QVERIFY(windowsNamed(QStringLiteral("messageWindow")).isEmpty());
    } else {
        QCOMPARE(m_core->listOfStations.size(), 0);
        QCOMPARE(m_window->title(), base);
        const QList<QQuickWindow *> messages = windowsNamed(QStringLiteral("messageWindow"));
        QCOMPARE(messages.size(), 1);
        QQuickItem *heading = messages.first()->findChild<QQuickItem *>(QStringLiteral("messageHeading"));
        QVERIFY(heading);
        QCOMPARE(heading->property("text").toString(), QStringLiteral("The project could not be loaded"));
    }
    // Once: a second first frame (none comes) would not load it again.
    QVERIFY(QMetaObject::invokeMethod(m_session.get(), "openStartFile"));
    QCOMPARE(loads, opens ? 1 : 0);
}

bool TestMainWindow::dropOnTheWindow(const QList<QUrl> &urls, bool *markShown)
{
    // The events refer to this object and do not copy it, so it has to live until the drop has
    // been delivered.
    QMimeData data;
    data.setUrls(urls);
    // The middle of the window, well inside the area that takes the drop.
    const QPoint at(m_window->width() / 2, m_window->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &enter);
    // Read before anything else happens, since this is the window's answer to the drag entering.
    const bool taken = enter.isAccepted();
    settle();
    auto *mark = findAs<QQuickItem>("projectDropMark");
    *markShown = mark && mark->isVisible();
    // Sent even if the drag was refused, so the rows with two files, a folder or a remote address
    // also prove that the drop itself loads nothing.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &drop);
    settle();
    return taken;
}

void TestMainWindow::aDroppedProjectOpens_data()
{
    QTest::addColumn<QString>("dropped"); // one of: project, two, folder, remote
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer");  // to the changes dialog; empty: none is shown
    QTest::addColumn<bool>("opens");
    // An empty answer says that no changes dialog may appear. In the "Cancel" row the drop is
    // taken and the mark is shown, yet nothing is loaded.
    QTest::newRow("a project") << "project" << false << "" << true;
    QTest::newRow("unsaved changes, Discard") << "project" << true << "Discard" << true;
    QTest::newRow("unsaved changes, Cancel") << "project" << true << "Cancel" << false;
    QTest::newRow("two files") << "two" << false << "" << false;
    QTest::newRow("a folder") << "folder" << false << "" << false;
    QTest::newRow("not a local file") << "remote" << false << "" << false;
}

void TestMainWindow::aDroppedProjectOpens()
{
    QFETCH(QString, dropped);
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    const QString project = m_dir.filePath(QStringLiteral("dropped site.json"));
    // An empty project is enough: the recording core notes the load and does not read the file.
    QVERIFY(Kit::writeFile(project, "{ \"groupsAll\" : [  ], \"stationsAll\" : [  ] }"));
    QList<QUrl> urls;
    if (dropped == QLatin1String("project"))
        urls = {QUrl::fromLocalFile(project)};
    else if (dropped == QLatin1String("two"))
        urls = {QUrl::fromLocalFile(project), QUrl::fromLocalFile(project)};
    else if (dropped == QLatin1String("folder"))
        urls = {QUrl::fromLocalFile(m_dir.path())};
    else
        urls = {QUrl(QStringLiteral("https://zelmar.example/site.json"))};
    load();
    if (changed)
        makeChanges();

    bool markShown = false;
    // The drag is taken for exactly one local file. The mark that shows where it would go follows
    // the same rule, so the user is not invited to a drop that is then ignored.
    QCOMPARE(dropOnTheWindow(urls, &markShown), dropped == QLatin1String("project"));
    QCOMPARE(markShown, dropped == QLatin1String("project"));
    QQuickWindow *dialog = changesDialog();
    // The dialog must be there in just the rows that have an answer for it.
    QCOMPARE(dialog != nullptr, !answer.isEmpty());
    if (dialog) {
        QVERIFY(m_core->callsOf({QStringLiteral("load")}).isEmpty()); // asked first
        answerChangesDialog(answer);
    }
    // The path and not the URL reaches the core, spaces included: "dropped site.json" stays as it
    // is.
    QCOMPARE(m_core->callsOf({QStringLiteral("load")}), opens ? QStringList{"load(" + project + ")"} : QStringList());
    QVERIFY(!findAs<QQuickItem>("projectDropMark")->isVisible());
}

// Two starts, as the configurator makes them: the first, in English, is
// switched to Russian from the menu; the second starts in Russian, menu bar
// and core alike, and switching back to English is kept as well.
void TestMainWindow::theLanguageIsKeptForTheNextStart()
{
    const QString english = QStringLiteral("Software configurator (version from 01.2023)");
    const QString russian = QString::fromUtf8("Программный конфигуратор (версия от 01.2023)");
    load(true);
    QCOMPARE(find("mainMenu")->property("langCurrentStatte").toInt(), 0);
    QCOMPARE(m_window->title(), english);
    trigger("actionRussian");
    QCOMPARE(m_window->title(), russian);
    // Called by hand to play the end of the program: it destroys every object, so the language can
    // come back through nothing but what was stored. init() does not run in between, or it would
    // set the stored language back. QtTest calls cleanup() once more after the test, for the third
    // set of objects.
    cleanup();

    load(true);
    QCOMPARE(m_window->title(), russian);
    QCOMPARE(find("mainMenu")->property("langCurrentStatte").toInt(), 1);
    QVERIFY(find("actionRussian")->property("checked").toBool());
    QCOMPARE(find("menuFile")->property("title").toString(), QString::fromUtf8("&Файл"));
    // 220 is the width of the Russian logo, so the About box follows the kept language as well.
    QCOMPARE(find("aboutLogo")->property("width").toInt(), 220);
    QCOMPARE(m_core->languageState, 1);
    trigger("actionEnglish");
    QCOMPARE(m_window->title(), english);
    cleanup();

    // The third start checks the way back: English has to be stored over the earlier choice, not
    // just shown until the program ends.
    load(true);
    QCOMPARE(find("mainMenu")->property("langCurrentStatte").toInt(), 0);
    QCOMPARE(m_window->title(), english);
}

// A QGuiApplication, as in the configurator: the file dialogs are then the
// same ones the user sees.
int main(int argc, char *argv[])
{
    // The window runs with a real Receiver, which joins the station group:
    // keep it off the machine's interfaces.
    NetNamespace::enterAtStart();
    // The file dialogs keep their size in the user's settings: keep the
    // tests' out of the real ones.
    QTemporaryDir config;
    // Set before the application exists, so that no settings are read from the user's folder
    // first. initTestCase() later points the variable to the directory of the test object.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    // A QSettings object made without arguments takes its place from these names; without them
    // neither the dialogs' folders nor the test's own access to them would work.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
    // Created after the application object, which its members and the windows need, and destroyed
    // before it.
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_window.moc"
