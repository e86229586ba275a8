// The offer of unsaved changes in the main window: shown once the window is
// up when an earlier run left some, and its three answers; the File menu's
// "Recover unsaved changes…" for what was put off; the failures of recovery
// and backups shown as message windows. Real documents, a real core.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "project/Recovery.h"
#include "QuickDriver.h"
#include "TemporaryWorkingDir.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

// Call it after anything that changes windows. It runs the event loop by hand, so handlers, queued
// calls and deletions triggered by the last step are done before the next check looks.
void settle()
{
    // One pass is not enough, because a delivered event can queue another one or call
    // deleteLater(). The number of passes is fixed, so results that may take longer are awaited
    // with QTRY_ macros instead.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        // processEvents() does not carry out deleteLater() requests made at this loop level, so
        // they are sent explicitly. Without this a closed window released that way would still be
        // found by findChildren().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Emptied by init() and checked at the end of cleanup(), so a complaint from the QML or JavaScript
// fails the test during which it was printed.
QStringList documentMessages;
QtMessageHandler previousHandler = nullptr;

// Sits in front of the handler that was installed before and passes each message on to it, so the
// test log stays complete.
void recordDocumentMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages are told apart by their text alone: one that names a .qml or .js file counts,
    // unless it is of debug or info level.
    if (type != QtDebugMsg && type != QtInfoMsg
        && (message.contains(QLatin1String(".qml")) || message.contains(QLatin1String(".js"))))
        documentMessages << message;
    previousHandler(type, context, message);
}

} // namespace

class TestRecoveryWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoreFromTheOffer();
    void discardOneAfterAnother();
    void decideLaterAndRecoverFromTheMenu_data();
    void decideLaterAndRecoverFromTheMenu();
    void answeredFromTheKeyboard_data();
    void answeredFromTheKeyboard();
    void noOfferWithoutLeftChanges();
    void failuresAreShown_data();
    void failuresAreShown();

private:
    // Both leaveChanges() and load() start recovery on this folder. That is how the core of a test
    // finds what the earlier core left.
    QString folder() const { return m_work->path() + QStringLiteral("/recovery"); }
    QString projectPath() const { return m_work->path() + QStringLiteral("/site.json"); }
    // A run that kept one edit of the project and ended without closing.
    QByteArray leaveChanges(const QString &name);
    void load();
    // Null unless exactly one offer exists and is visible, so tests can poll it with QTRY_VERIFY.
    QQuickWindow *offer() const;
    void click(QQuickWindow *window, const char *name);

    std::unique_ptr<TemporaryWorkingDir> m_work;
    std::unique_ptr<AppCore> m_core;
    std::unique_ptr<RuTranslator> m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned by the engine as its root object, and therefore valid only between load() and the
    // reset of m_engine in cleanup().
    QQuickWindow *m_window = nullptr;
};

void TestRecoveryWindow::initTestCase()
{
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    // Installed once for the whole run. The returned handler is kept because
    // recordDocumentMessages() calls it for each message.
    previousHandler = qInstallMessageHandler(recordDocumentMessages);
}

void TestRecoveryWindow::init()
{
    m_work = std::make_unique<TemporaryWorkingDir>();
    QVERIFY(m_work->isValid());
    // Set before a test creates a core, so that configuration paths Qt derives from this variable
    // on Linux lead into the temporary folder and not to the user's own settings.
    qputenv("XDG_CONFIG_HOME", (m_work->path() + QStringLiteral("/config")).toLocal8Bit());
    // Each test starts from a fresh project file, which leaveChanges() opens and the offer later
    // names.
    QVERIFY(Kit::writeFile(projectPath(), serializeProjectDocument(Kit::smallSite().stations, Kit::smallSite().groups)));
    documentMessages.clear();
}

void TestRecoveryWindow::cleanup()
{
    // Items may still be in creation when a test ends. The engine is torn down after the count of
    // incubating objects has reached zero. Tests that fail before load() have no engine, hence the
    // null check.
    if (m_engine && m_engine->incubationController())
        QTRY_COMPARE(m_engine->incubationController()->incubatingObjectCount(), 0);
    m_translator.reset();
    m_core.reset();
    m_engine.reset();
    // Runs the deletions the resets have queued, while the temporary folder still exists.
    settle();
    m_window = nullptr;
    m_work.reset();
    // Checked last, so that messages printed while the engine and its windows are destroyed count
    // as well.
    QVERIFY2(documentMessages.isEmpty(), qPrintable(documentMessages.join(QLatin1Char('\n'))));
}

// Returns the edited project as serialized bytes, which a later restore must reproduce exactly, or
// an empty array if recovery could not start on the folder. Call it before load(), whose core
// looks for what was left. Each call leaves one more run behind.
QByteArray TestRecoveryWindow::leaveChanges(const QString &name)
{
    AppCore core;
    qint64 now = 0;
    // The clock is replaced, so the test decides what time recovery sees. The lambda reads `now`
    // by reference, and the later addition therefore takes effect at once.
    core.recovery()->clock = [&now] { return now; };
    if (!core.recovery()->start(folder()))
        return QByteArray();
    core.loadListOfStationAndGroupsQJson(projectPath());
    core.updateStationName(QStringLiteral("CID 100"), name);
    // Moves the replaced clock on instead of sleeping; checkDue() then finds the edit old enough
    // to be kept.
    now += 2000;
    core.recovery()->checkDue();
    // The file has to be complete before this core goes away and the next one searches the folder.
    core.recovery()->waitForWrites();
    return serializeProjectDocument(core.listOfStations, core.listOfGroups);
}

// Brings up the real main window on a new core. Recovery starts before the QML is loaded, so the
// left changes are already known when the window appears.
void TestRecoveryWindow::load()
{
    m_core = std::make_unique<AppCore>();
    QVERIFY(m_core->recovery()->start(folder()));
    m_translator = std::make_unique<RuTranslator>(QCoreApplication::instance());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Must come before load(): the bindings in main.qml look up these names while the objects are
    // created.
    publishContextObjects(m_engine->rootContext(), m_core.get(), m_translator.get(), nullptr);
    m_engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    // Mouse clicks are sent to window positions, which needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    settle();
}

// Two windows at once also give null. While an answered offer still waits for deletion beside its
// successor, a polling test therefore goes on waiting instead of picking the wrong one.
QQuickWindow *TestRecoveryWindow::offer() const
{
    const QList<QQuickWindow *> windows = m_window->findChildren<QQuickWindow *>(QStringLiteral("recoveryOffer"));
    return windows.size() == 1 && windows.first()->isVisible() ? windows.first() : nullptr;
}

void TestRecoveryWindow::click(QQuickWindow *window, const char *name)
{
    QQuickItem *item = Quick::item(window, QLatin1String(name));
    QVERIFY2(item && item->isVisible(), name);
    // Clicks the middle of the item in window coordinates. An 80 by 24 item whose corner is at
    // (10, 20) is clicked at (50, 32).
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    settle();
}

void TestRecoveryWindow::restoreFromTheOffer()
{
    const QByteArray changed = leaveChanges(QStringLiteral("Renamed"));
    QVERIFY(!changed.isEmpty());
    load();
    QTRY_VERIFY(offer());
    QQuickWindow *dialog = offer();
    QCOMPARE(dialog->transientParent(), m_window);
    QCOMPARE(dialog->title(), QStringLiteral("Unsaved changes"));
    const QString text = Quick::item(dialog, QStringLiteral("recoveryOfferText"))->property("text").toString();
    // The start of the sentence is fixed, but what follows "from" varies with the run, so the full
    // text is compared with the core's own offerText() next.
    QVERIFY2(text.startsWith(QLatin1String("Unsaved changes to site.json from ")), qPrintable(text));
    QCOMPARE(text, m_core->recovery()->offerText());
    QCOMPARE(Quick::item(dialog, QStringLiteral("recoveryOfferFile"))->property("text").toString(), projectPath());

    click(dialog, "recoveryRestore");
    QCOMPARE(serializeProjectDocument(m_core->listOfStations, m_core->listOfGroups), changed);
    QTRY_VERIFY(!offer());
    // Restoring brings the edit back into memory without saving it to site.json, so the project
    // has to count as modified and the title carries the asterisk.
    QVERIFY(m_core->project()->isProjectModified());
    QVERIFY2(m_window->title().startsWith(QLatin1String("site.json *")), qPrintable(m_window->title()));
    QCOMPARE(Quick::item(m_window, QStringLiteral("statusText"))->property("text").toString(),
             QStringLiteral("Unsaved changes restored: save the project to keep them"));
    // The navigator shows the restored stations.
    auto *rows = qobject_cast<QAbstractItemModel *>(Quick::modelOf(m_window, QStringLiteral("stationList")));
    QVERIFY(rows);
    QTRY_COMPARE(rows->rowCount(), 3);
}

void TestRecoveryWindow::discardOneAfterAnother()
{
    leaveChanges(QStringLiteral("First"));
    // The second run starts on the folder that already holds the first one's changes and must
    // leave them alone, which gives two offers.
    leaveChanges(QStringLiteral("Second"));
    load();
    QTRY_VERIFY(offer());
    // Becomes null when the window is deleted, which is how the check below sees that the answered
    // offer is gone and not merely hidden.
    QPointer<QQuickWindow> dialog = offer();
    // Noted before the click, because after it index 0 refers to the other run.
    const QString first = m_core->recovery()->offer(0).run;
    click(dialog, "recoveryDiscard");
    // The next offer, in a window of its own.
    QTRY_VERIFY(offer() && offer() != dialog);
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_core->recovery()->offerCount(), 1);
    QVERIFY(m_core->recovery()->offer(0).run != first);
    QCOMPARE(Quick::item(offer(), QStringLiteral("recoveryOfferText"))->property("text").toString(),
             m_core->recovery()->offerText());
    click(offer(), "recoveryDiscard");
    QTRY_VERIFY(!offer());
    // A further offer would come up with a delay, so the window gets 50 ms before its absence is
    // checked.
    QTest::qWait(50);
    QVERIFY(!offer());
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.recovery")}, QDir::Files).size(), 0);
    QVERIFY(m_core->listOfStations.isEmpty());
}

void TestRecoveryWindow::decideLaterAndRecoverFromTheMenu_data()
{
    QTest::addColumn<bool>("titleBar");
    QTest::newRow("Decide later") << false;
    QTest::newRow("closed by its title bar") << true;
}

void TestRecoveryWindow::decideLaterAndRecoverFromTheMenu()
{
    QFETCH(bool, titleBar);
    const QByteArray changed = leaveChanges(QStringLiteral("Renamed"));
    load();
    QTRY_VERIFY(offer());
    if (titleBar) {
        offer()->close();
        settle();
    } else {
        click(offer(), "recoveryLater");
    }
    QTRY_VERIFY(!offer());
    // Putting off takes the offer away but keeps its file: no offers are counted, yet one
    // .recovery file remains and nothing has been loaded.
    QCOMPARE(m_core->recovery()->offerCount(), 0);
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.recovery")}, QDir::Files).size(), 1);
    QVERIFY(m_core->listOfStations.isEmpty());

    // Later in the same run, from the File menu.
    QObject *action = Quick::findNamed(m_window, QStringLiteral("actionRecoverChanges"));
    QVERIFY(action);
    QCOMPARE(action->property("text").toString(), QStringLiteral("Recover unsaved changes…"));
    // Triggers the action directly, so the menu need not be opened.
    QVERIFY(QMetaObject::invokeMethod(action, "trigger"));
    settle();
    QTRY_VERIFY(offer());
    click(offer(), "recoveryRestore");
    QCOMPARE(serializeProjectDocument(m_core->listOfStations, m_core->listOfGroups), changed);
}

void TestRecoveryWindow::answeredFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("restored");
    // The casts match the column type: QTest refuses a cell whose type differs from that of its
    // column.
    QTest::newRow("Enter restores") << int(Qt::Key_Return) << true;
    QTest::newRow("Space restores") << int(Qt::Key_Space) << true;
    QTest::newRow("Escape decides later") << int(Qt::Key_Escape) << false;
}

void TestRecoveryWindow::answeredFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(bool, restored);
    const QByteArray changed = leaveChanges(QStringLiteral("Renamed"));
    load();
    QTRY_VERIFY(offer());
    QQuickWindow *dialog = offer();
    dialog->requestActivate();
    // Key presses need an active window. No control is given focus here, so the key goes to
    // whatever the dialog itself focused.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key(key));
    settle();
    QTRY_VERIFY(!offer());
    if (restored) {
        QCOMPARE(serializeProjectDocument(m_core->listOfStations, m_core->listOfGroups), changed);
    } else {
        QVERIFY(m_core->listOfStations.isEmpty());
        QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.recovery")}, QDir::Files).size(), 1);
    }
}

void TestRecoveryWindow::noOfferWithoutLeftChanges()
{
    load();
    // An absence cannot be polled for, so the test allows 200 ms in which an offer could appear.
    QTest::qWait(200);
    QVERIFY(!offer());
    QObject *action = Quick::findNamed(m_window, QStringLiteral("actionRecoverChanges"));
    QVERIFY(QMetaObject::invokeMethod(action, "trigger"));
    settle();
    QVERIFY(!offer());
    QCOMPARE(Quick::item(m_window, QStringLiteral("statusText"))->property("text").toString(),
             QStringLiteral("No unsaved changes of an earlier run are left"));
}

// The first column selects the signal to emit; the other two hold what the message window must
// show for it.
void TestRecoveryWindow::failuresAreShown_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("file");
    QTest::newRow("backup") << "backup" << "The project was saved, but its previous version was not kept as a backup"
                            << "/home/u/site.json~";
    QTest::newRow("recovery") << "recovery" << "Unsaved changes cannot be kept for recovery"
                              << "/home/u/.local/state/Zelmar/recovery";
    QTest::newRow("restore") << "restore" << "The unsaved changes could not be restored" << "/home/u/site.json";
}

// Emits the signals of the core's Recovery directly, so no disk has to fail. What is tested is the
// path from signal to message window.
void TestRecoveryWindow::failuresAreShown()
{
    QFETCH(QString, failure);
    QFETCH(QString, heading);
    QFETCH(QString, file);
    load();
    const QString reason = QStringLiteral("No space left on device");
    Recovery &recovery = *m_core->recovery();
    if (failure == QLatin1String("backup"))
        emit recovery.backupFailed(QStringLiteral("/home/u/site.json"), reason);
    else if (failure == QLatin1String("recovery"))
        emit recovery.writeFailed(QStringLiteral("/home/u/.local/state/Zelmar/recovery"), reason);
    else
        emit recovery.restoreFailed(QStringLiteral("/home/u/site.json"), reason);
    settle();
    const QList<QQuickWindow *> windows = m_window->findChildren<QQuickWindow *>(QStringLiteral("messageWindow"));
    // One failure gives one window; a doubled connection would show up here as two.
    QCOMPARE(windows.size(), 1);
    auto text = [&](const char *name) { return Quick::item(windows.first(), QLatin1String(name))->property("text").toString(); };
    QCOMPARE(text("messageHeading"), heading);
    QCOMPARE(text("messagePath"), QStringLiteral("File: ") + file);
    QCOMPARE(text("messageReason"), QStringLiteral("Reason: ") + reason);
}

// Supplies main() with an application object, which load() relies on through
// QCoreApplication::instance().
QTEST_MAIN(TestRecoveryWindow)

#include "tst_recovery_window.moc"
