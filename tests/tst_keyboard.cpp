// The whole application from the keyboard: the real main window and core,
// driven by key events alone (no mouse), in the focus window as a user's
// keys reach it. A three-station site is commissioned end to end; the
// navigator, the key table, the pickers, the station fields, the groups
// editor and the dialogs are checked key by key.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/SaveDialogSuffix.h"
#include "project/WordFilterProxy.h"
#include "app/Startup.h"
#include "checks/FindingsModel.h"
#include "common/Records.h"
#include "core/AppCore.h"
#include "site/ProgrammerData.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "ProgramSettings.h"
#include "QuickDriver.h"
#include "project/Project.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The names of the item the keyboard is on and of its named ancestors in
// the visual tree (a delegate's cell, its row, its view, its document).
QString nameOf(QQuickItem *item)
{
    QStringList names;
    for (; item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            names << item->objectName();
    return names.join(QLatin1Char('<'));
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commissionASiteByKeysAlone_data();
    void commissionASiteByKeysAlone();
    void navigatorKeys();
    void keyTableCellsAreSelectedThenEdited();
    void dialogsTakeReturnAndEscape();
    void programmerListTicksWithSpace();
    void findingsAreAListOfTheKeyboard();
    void aMenuClosedWithEscapeOpensWithOneClick();
    void smallScreenKeepsEverythingInTheWidth_data();
    void smallScreenKeepsEverythingInTheWidth();
    void saveAsTakesTheChosenFiltersSuffix_data();
    void saveAsTakesTheChosenFiltersSuffix();
    void filterSuffix_data();
    void filterSuffix();
    void pickerFilterKeepsRowsWithEveryWord_data();
    void pickerFilterKeepsRowsWithEveryWord();

private:
    void load();
    // The main window at this size, as a screen of it shows it maximized
    // (the offscreen screen is 800 x 600).
    void showAt(QSize size);
    QWindow *focusWindow() const { return QGuiApplication::focusWindow(); }
    QQuickItem *keyboardItem() const;
    QString keyboardOn() const { return nameOf(keyboardItem()); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    // Tab (or `key`) until the keyboard is on an item named `name` (or in
    // it); at most `most` presses.
    bool tabTo(const QString &name, int key = Qt::Key_Tab, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               int most = 40);
    bool keyboardIn(const QString &name) const;
    // The editor's station from the navigator: Ctrl+F, Down into the list,
    // Home, Down row times, Return.
    void openStationByKeys(int row);
    // The key table's first cell of the station shown, from the navigator's list.
    void enterKeyTable();
    // In the key table, on the function cell: F4, the filter, Return.
    void pickFunction(const QString &filter);
    // On the assignment cell: F4, the filter, Return.
    void pickAssignment(const QString &filter);
    QQuickWindow *waitForWindow(const QString &name);
    const Station &station(int i) const { return m_core->listOfStations.at(i); }

    QTemporaryDir m_dir;
    std::unique_ptr<AppCore> m_core;
    std::unique_ptr<Receiver> m_receiver;
    std::unique_ptr<RuTranslator> m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestKeyboard::initTestCase()
{
    NETNS_REQUIRE();
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    QVERIFY(m_dir.isValid());
    // The core keeps its "history" in the working directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestKeyboard::init()
{
    Kit::keepLanguage();
    QFile::remove(QStringLiteral("history"));
    load();
}

void TestKeyboard::load()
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
    m_window->requestActivate();
    QTRY_COMPARE(focusWindow(), m_window);
    settle();
}

void TestKeyboard::showAt(QSize size)
{
    m_window->showNormal();
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    m_window->requestActivate();
    QTRY_COMPARE(focusWindow(), m_window);
    settle();
}

void TestKeyboard::cleanup()
{
    m_translator.reset();
    m_core.reset();
    m_engine.reset();
    settle();
    m_receiver.reset();
    m_window = nullptr;
}

QQuickItem *TestKeyboard::keyboardItem() const
{
    auto *window = qobject_cast<QQuickWindow *>(focusWindow());
    return window ? window->activeFocusItem() : nullptr;
}

void TestKeyboard::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWindow *window = focusWindow();
    QVERIFY2(window, "no window has the keyboard");
    QTest::keyClick(window, Qt::Key(key), modifiers);
    settle();
}

void TestKeyboard::type(const QString &text)
{
    QWindow *window = focusWindow();
    QVERIFY2(window, "no window has the keyboard");
    // Qt's key codes of printable ASCII are the upper-case letters' codes.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    settle();
}

bool TestKeyboard::keyboardIn(const QString &name) const
{
    return keyboardOn().split(QLatin1Char('<')).contains(name);
}

bool TestKeyboard::tabTo(const QString &name, int key, Qt::KeyboardModifiers modifiers, int most)
{
    for (int i = 0; i < most; ++i) {
        if (keyboardIn(name))
            return true;
        // Tab moves from cell to cell inside the key table; Ctrl+Tab leaves it.
        const bool passTable = keyboardIn(QStringLiteral("keyTable")) && name != QLatin1String("keyTable");
        QTest::keyClick(focusWindow(), Qt::Key(key), passTable ? modifiers | Qt::ControlModifier : modifiers);
        settle();
    }
    qWarning("the keyboard did not reach %s: it is on %s", qPrintable(name), qPrintable(keyboardOn()));
    return keyboardIn(name);
}

QQuickWindow *TestKeyboard::waitForWindow(const QString &name)
{
    QQuickWindow *found = nullptr;
    QTest::qWaitFor([&] {
        auto *window = qobject_cast<QQuickWindow *>(focusWindow());
        found = window && window->objectName() == name ? window : nullptr;
        return found != nullptr;
    }, 3000);
    if (!found)
        qWarning("no window %s has the keyboard (%s has)", qPrintable(name),
                 focusWindow() ? qPrintable(focusWindow()->objectName()) : "none");
    return found;
}

void TestKeyboard::openStationByKeys(int row)
{
    press(Qt::Key_F, Qt::ControlModifier);
    QVERIFY2(keyboardIn(QStringLiteral("searchField")), qPrintable(keyboardOn()));
    press(Qt::Key_Down);
    QVERIFY2(keyboardIn(QStringLiteral("stationList")), qPrintable(keyboardOn()));
    press(Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        press(Qt::Key_Down);
    QVERIFY2(keyboardIn(QStringLiteral("stationRow") + QString::number(row)), qPrintable(keyboardOn()));
    press(Qt::Key_Return);
    QCOMPARE(Quick::item(m_window, QStringLiteral("subscriber"))->property("nameOfStation").toString(), station(row).id);
}

void TestKeyboard::enterKeyTable()
{
    // From the list: "+", "-" and the table (and in the narrow layout the
    // station's fields before them).
    QVERIFY(tabTo(QStringLiteral("keyTable"), Qt::Key_Tab, Qt::NoModifier, 12));
    QVERIFY2(keyboardIn(QStringLiteral("keyRow0")), qPrintable(keyboardOn()));
}

void TestKeyboard::pickFunction(const QString &filter)
{
    press(Qt::Key_F4);
    QQuickWindow *picker = waitForWindow(QStringLiteral("subscriberWindow"));
    QVERIFY(picker);
    QVERIFY2(keyboardIn(QStringLiteral("pickerFilter")), qPrintable(keyboardOn()));
    type(filter);
    press(Qt::Key_Return);
    QVERIFY(!picker->isVisible());
    QTRY_COMPARE(focusWindow(), m_window);
}

void TestKeyboard::pickAssignment(const QString &filter)
{
    press(Qt::Key_Down, Qt::AltModifier);
    QQuickWindow *picker = waitForWindow(QStringLiteral("assignmentList"));
    QVERIFY(picker);
    type(filter);
    press(Qt::Key_Return);
    QVERIFY(!picker->isVisible());
    QTRY_COMPARE(focusWindow(), m_window);
}

void TestKeyboard::commissionASiteByKeysAlone_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1920x1080") << QSize(1920, 1050);
    QTest::newRow("1366x768") << QSize(1366, 738);
}

// Three RM1 stations named and addressed, their 24 keys given functions
// (and the first station's eight keys assignments) through the pickers, a
// group of all three, a check without errors, Save as with a name typed
// without its suffix, and the project opened again from File > Recent
// projects: by the keyboard alone.
void TestKeyboard::commissionASiteByKeysAlone()
{
    QFETCH(QSize, size);
    showAt(size);
    // Three stations of the model RM1 (eight keys each).
    QVERIFY(tabTo(QStringLiteral("modelComboBox")));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    QCOMPARE(Quick::item(m_window, QStringLiteral("modelComboBox"))->property("currentText").toString(),
             QStringLiteral("RM1"));
    QVERIFY(tabTo(QStringLiteral("addDeviceButton"), Qt::Key_Backtab));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Space);
    QCOMPARE(m_core->listOfStations.size(), 3);
    QCOMPARE(station(2).keys.size(), 8);

    // Names and addresses, Return moving from field to field.
    const QStringList names{QStringLiteral("Control room"), QStringLiteral("Gate"), QStringLiteral("Yard")};
    for (int row = 0; row < 3; ++row) {
        openStationByKeys(row);
        QVERIFY(tabTo(QStringLiteral("stationNumberField"), Qt::Key_Tab, Qt::NoModifier, 12));
        press(Qt::Key_Return);
        QVERIFY2(keyboardIn(QStringLiteral("stationNameField")), qPrintable(keyboardOn()));
        type(names.at(row));
        press(Qt::Key_Return);
        QVERIFY2(keyboardIn(QStringLiteral("ipField")), qPrintable(keyboardOn()));
        type(QStringLiteral("10.0.7.%1").arg(11 + row));
        press(Qt::Key_Return);
        QVERIFY2(keyboardIn(QStringLiteral("maskField")), qPrintable(keyboardOn()));
        QCOMPARE(station(row).name, names.at(row));
        QCOMPARE(station(row).ip, QStringLiteral("10.0.7.%1").arg(11 + row));
    }

    // The first station's keys call the other two, alternately duplex and simplex.
    openStationByKeys(0);
    enterKeyTable();
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    for (int key = 0; key < 8; ++key) {
        pickFunction(key % 2 == 0 ? QStringLiteral("duplex") : QStringLiteral("simplex"));
        press(Qt::Key_Right);
        pickAssignment(key % 2 == 0 ? QStringLiteral("101") : QStringLiteral("102"));
        press(Qt::Key_Down);
        press(Qt::Key_Left);
    }
    for (int key = 0; key < 8; ++key) {
        QCOMPARE(station(0).keys.at(key).function, key % 2 == 0 ? QStringLiteral("1") : QStringLiteral("6"));
        QCOMPARE(station(0).keys.at(key).assigned, key % 2 == 0 ? QStringLiteral("CID 101") : QStringLiteral("CID 102"));
    }
    // The others' keys are conference calls (no assignment).
    for (int row = 1; row < 3; ++row) {
        openStationByKeys(row);
        enterKeyTable();
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        for (int key = 0; key < 8; ++key) {
            pickFunction(QStringLiteral("confer"));
            press(Qt::Key_Down);
        }
        for (int key = 0; key < 8; ++key)
            QCOMPARE(station(row).keys.at(key).function, QStringLiteral("4"));
    }

    // A group of the three: the "Groups" strip, "+", the group list, then
    // Return three times in the possible participants.
    press(Qt::Key_F, Qt::ControlModifier);
    press(Qt::Key_Backtab);
    QVERIFY2(keyboardIn(QStringLiteral("groupsStrip")), qPrintable(keyboardOn()));
    press(Qt::Key_Space);
    QVERIFY(Quick::item(m_window, QStringLiteral("groups"))->isVisible());
    QVERIFY(tabTo(QStringLiteral("addGroupButton")));
    press(Qt::Key_Space);
    QCOMPARE(m_core->listOfGroups.size(), 1);
    QVERIFY(tabTo(QStringLiteral("groupList")));
    QVERIFY(tabTo(QStringLiteral("possibleList")));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Return);
    QCOMPARE(m_core->listOfGroups.first().stations.size(), 3);

    // The check: F3 opens the findings, Escape closes them.
    press(Qt::Key_F3);
    QQuickWindow *check = waitForWindow(QStringLiteral("verification"));
    QVERIFY(check);
    QCOMPARE(m_core->findings()->scope(), QStringLiteral("project"));
    QCOMPARE(m_core->findings()->errorCount(), 0);
    press(Qt::Key_Escape);
    QTRY_COMPARE(focusWindow(), m_window);

    // Save as: the name typed without ".json" gets it from the filter.
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                        : QApplication::activeWindow())));
    QTRY_VERIFY(dialog->isVisible());
    // A folder of each run's own: nothing is there to be replaced.
    QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(QTest::currentDataTag())));
    const QString typed = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("/site"));
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    const QString saved = typed + QStringLiteral(".json");
    QTRY_VERIFY2(QFile::exists(saved), qPrintable(saved));
    QVERIFY(!QFile::exists(typed));
    QTRY_COMPARE(focusWindow(), m_window);

    // A new project, then File > Recent projects > the first entry.
    press(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(m_core->listOfStations.size(), 0);
    press(Qt::Key_F, Qt::AltModifier);
    QObject *file = Quick::findNamed(m_window, QStringLiteral("menuFile"));
    QTRY_VERIFY(file->property("visible").toBool());
    QObject *recent = Quick::findNamed(m_window, QStringLiteral("menuRecent"));
    auto highlighted = [file] {
        QObject *entry = nullptr;
        QMetaObject::invokeMethod(file, "itemAt", Q_RETURN_ARG(QQuickItem *, *reinterpret_cast<QQuickItem **>(&entry)),
                                  Q_ARG(int, file->property("currentIndex").toInt()));
        return entry ? entry->property("text").toString() : QString();
    };
    for (int i = 0; i < 12 && highlighted() != QLatin1String("Recent projects"); ++i)
        press(Qt::Key_Down);
    QCOMPARE(highlighted(), QStringLiteral("Recent projects"));
    press(Qt::Key_Right);
    QTRY_VERIFY(recent->property("visible").toBool());
    press(Qt::Key_Return);
    QTRY_COMPARE(m_core->listOfStations.size(), 3);
    QCOMPARE(station(1).name, QStringLiteral("Gate"));
    QCOMPARE(station(0).keys.at(7).assigned, QStringLiteral("CID 102"));
    QCOMPARE(m_core->listOfGroups.size(), 1);
    QCOMPARE(m_core->project()->projectFilePath(), saved);
}

// Arrows, Home/End, Page Up/Down move in the list; Shift and Ctrl with them
// and Space change the selection; Return opens; Delete removes as "Remove
// device" does; Down from the search field enters the list.
void TestKeyboard::navigatorKeys()
{
    for (int i = 0; i < 30; ++i)
        m_core->saveStation(QStringLiteral("KVT16-%1").arg(i + 1), QStringLiteral("CID %1").arg(100 + i),
                            QStringLiteral("10.0.0.%1").arg(i + 1));
    m_core->updateAllViews();
    settle();
    QObject *navigator = Quick::item(m_window, QStringLiteral("subscriberNavigation"));
    QObject *model = Quick::findNamed(navigator, QStringLiteral("navigatorModel"));
    QObject *editor = Quick::item(m_window, QStringLiteral("subscriber"));
    auto selected = [model] {
        QStringList ids;
        QMetaObject::invokeMethod(model, "selectedIds", Q_RETURN_ARG(QStringList, ids));
        return ids;
    };
    auto cursor = [navigator] { return navigator->property("cursorRow").toInt(); };

    press(Qt::Key_F, Qt::ControlModifier);
    type(QStringLiteral("KVT16-2"));
    press(Qt::Key_Down); // into the list, on the first station found
    QVERIFY2(keyboardIn(QStringLiteral("stationRow0")), qPrintable(keyboardOn()));
    press(Qt::Key_Escape, Qt::NoModifier);
    press(Qt::Key_F, Qt::ControlModifier);
    press(Qt::Key_Escape); // the search emptied
    press(Qt::Key_Down);
    QCOMPARE(cursor(), 0);
    press(Qt::Key_End);
    QCOMPARE(cursor(), 29);
    QCOMPARE(selected(), QStringList{QStringLiteral("CID 129")});
    press(Qt::Key_Home);
    press(Qt::Key_PageDown);
    QVERIFY(cursor() > 3);
    const int page = cursor();
    press(Qt::Key_PageUp);
    QCOMPARE(cursor(), 0);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 101", "CID 102"}));
    press(Qt::Key_Down, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(cursor(), 4);
    press(Qt::Key_Space);
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 101", "CID 102", "CID 104"}));
    press(Qt::Key_Space);
    QCOMPARE(selected().size(), 3);
    QCOMPARE(editor->property("visible").toBool(), false);
    press(Qt::Key_Return);
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 104"));
    QCOMPARE(selected().size(), 3); // Return opens, the selection stays
    QVERIFY(page > 0);

    // Delete with one station selected removes it; with several, asks first.
    press(Qt::Key_Up); // CID 103 alone
    press(Qt::Key_Delete);
    QCOMPARE(m_core->listOfStations.size(), 29);
    QVERIFY(!m_core->project()->stationWithId(QStringLiteral("CID 103")));
    QVERIFY2(keyboardIn(QStringLiteral("stationList")), qPrintable(keyboardOn()));
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Delete);
    QQuickWindow *question = waitForWindow(QStringLiteral("removeStationsQuestion"));
    QVERIFY(question);
    press(Qt::Key_Return); // "Cancel" is the default
    QTRY_VERIFY(!question->isVisible());
    QCOMPARE(m_core->listOfStations.size(), 29);
}

// A cell is selected, then edited: Return, F2 or a typed key begins the
// edit (the key replacing the text), Escape brings the text back, Return
// moves down, Tab right, and Tab past the last cell leaves the table.
void TestKeyboard::keyTableCellsAreSelectedThenEdited()
{
    m_core->saveStation(QStringLiteral("RM1-1"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
    m_core->updateAllViews();
    settle();
    openStationByKeys(0);
    enterKeyTable();
    auto key = [this](int i) { return m_core->listOfStations.first().keys.at(i); };
    press(Qt::Key_Right);
    QVERIFY2(keyboardIn(QStringLiteral("nameCell")), qPrintable(keyboardOn()));
    type(QStringLiteral("Door"));
    QCOMPARE(key(0).name, QStringLiteral("Door"));
    press(Qt::Key_Escape);
    QCOMPARE(key(0).name, QStringLiteral("input 1"));
    QVERIFY2(keyboardIn(QStringLiteral("keyRow0")), qPrintable(keyboardOn()));
    press(Qt::Key_F2);
    type(QStringLiteral(" A"));
    press(Qt::Key_Return);
    QCOMPARE(key(0).name, QStringLiteral("input 1 A"));
    QVERIFY2(keyboardIn(QStringLiteral("keyRow1")), qPrintable(keyboardOn()));
    press(Qt::Key_Return);
    type(QStringLiteral("!"));
    press(Qt::Key_Tab);
    QCOMPARE(key(1).name, QStringLiteral("input 2!"));
    QVERIFY2(keyboardIn(QStringLiteral("functionCell")) && keyboardIn(QStringLiteral("keyRow1")), qPrintable(keyboardOn()));
    // Ctrl+End, End: the last cell; Tab leaves the table for the next field.
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_End);
    QVERIFY2(keyboardIn(QStringLiteral("assignmentCell")) && keyboardIn(QStringLiteral("keyRow7")), qPrintable(keyboardOn()));
    press(Qt::Key_Tab);
    QVERIFY2(!keyboardIn(QStringLiteral("keyTable")), qPrintable(keyboardOn()));
    press(Qt::Key_Backtab);
    QVERIFY2(keyboardIn(QStringLiteral("keyTable")), qPrintable(keyboardOn()));
    // Delete empties the cell.
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    press(Qt::Key_Delete);
    QCOMPARE(key(7).name, QString());
}

// The changes dialog starts on "Save as..." (no file yet), which Return
// takes; Escape is "Cancel". The programmer window's questions start on
// "Cancel".
void TestKeyboard::dialogsTakeReturnAndEscape()
{
    m_core->saveStation(QStringLiteral("RM1-1"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
    press(Qt::Key_S, Qt::ControlModifier); // a new, changed project: the changes dialog
    QQuickWindow *changes = waitForWindow(QStringLiteral("changeWindow"));
    QVERIFY(changes);
    QVERIFY2(keyboardIn(QStringLiteral("buttonSaveAs")), qPrintable(keyboardOn()));
    press(Qt::Key_Escape);
    QTRY_VERIFY(!changes->isVisible());
    QCOMPARE(m_core->listOfStations.size(), 1);

    press(Qt::Key_S, Qt::ControlModifier);
    changes = waitForWindow(QStringLiteral("changeWindow"));
    QVERIFY(changes);
    press(Qt::Key_Return);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeWindow())));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->isVisible());

    // A reboot asked from the programmer window: Return on "Cancel" sends nothing.
    QMetaObject::invokeMethod(Quick::findNamed(m_window, QStringLiteral("actionProgrammer")), "trigger");
    QQuickWindow *programmer = waitForWindow(QStringLiteral("programmerWindow"));
    QVERIFY(programmer);
    m_core->programmer()->setStationTicked(QStringLiteral("CID 100"), true);
    Quick::call(programmer, "askForRound", QStringLiteral("reboot"));
    QQuickWindow *question = waitForWindow(QStringLiteral("confirmDialog"));
    QVERIFY(question);
    QVERIFY2(keyboardIn(QStringLiteral("confirmCancel")), qPrintable(keyboardOn()));
    press(Qt::Key_Return);
    QTRY_VERIFY(!question->isVisible());
    QCOMPARE(programmer->property("myJob").toInt(), 0);
}

// The programmer window's list is one stop of the keyboard: the arrows move
// in it, Space ticks the row, Ctrl+Space every row; the ring around the row
// moves none of its cells.
void TestKeyboard::programmerListTicksWithSpace()
{
    for (int i = 0; i < 4; ++i)
        m_core->saveStation(QStringLiteral("RM1-%1").arg(i + 1), QStringLiteral("CID %1").arg(100 + i),
                            QStringLiteral("10.0.0.%1").arg(i + 1));
    QMetaObject::invokeMethod(Quick::findNamed(m_window, QStringLiteral("actionProgrammer")), "trigger");
    QQuickWindow *programmer = waitForWindow(QStringLiteral("programmerWindow"));
    QVERIFY(programmer);
    QVERIFY(Quick::waitForItem(programmer, QStringLiteral("deviceRow3")));
    QVERIFY(tabTo(QStringLiteral("deviceList")));
    QVERIFY2(keyboardIn(QStringLiteral("deviceRow0")), qPrintable(keyboardOn()));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    QCOMPARE(m_core->programmer()->tickedStations(), QStringList{QStringLiteral("CID 102")});
    QQuickItem *row = Quick::item(programmer, QStringLiteral("deviceRow2"));
    QVERIFY(row->hasActiveFocus());
    QCOMPARE(Quick::item(row, QStringLiteral("state"))->x(), 39.0);
    press(Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(m_core->programmer()->tickedStations().size(), 4);
    press(Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(m_core->programmer()->tickedStations().size(), 0);
    programmer->close();
}

// Qt's menu bar took the first click on the title of a menu that Escape
// had closed for closing it again.
// The check's findings: Tab enters the list on its first finding, Down
// moves, Return asks for the finding's station in the editor.
void TestKeyboard::findingsAreAListOfTheKeyboard()
{
    m_core->saveStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("10.0.0.1"));
    m_core->saveStation(QStringLiteral("KVT16-2"), QStringLiteral("CID 101"), QStringLiteral("10.0.0.1"));
    m_core->updateAllViews();
    showAt(QSize(1366, 738));
    press(Qt::Key_F3);
    QQuickWindow *check = waitForWindow(QStringLiteral("verification"));
    QVERIFY(check);
    QVERIFY(m_core->findings()->rowCount() >= 2);
    QVERIFY(tabTo(QStringLiteral("findingsList")));
    QQuickItem *list = Quick::item(check, QStringLiteral("findingsList"));
    QCOMPARE(list->property("currentIndex").toInt(), 0);
    press(Qt::Key_Down);
    QCOMPARE(list->property("currentIndex").toInt(), 1);
    QSignalSpy shown(m_core->findings(), &FindingsModel::showStationRequested);
    press(Qt::Key_Return);
    QCOMPARE(shown.size(), 1);
}

void TestKeyboard::aMenuClosedWithEscapeOpensWithOneClick()
{
    QQuickItem *title = Quick::item(m_window, QStringLiteral("menuFileTitle"));
    QObject *menu = Quick::findNamed(m_window, QStringLiteral("menuFile"));
    QVERIFY(title && menu);
    const QPoint at = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
    QTest::mouseMove(m_window, at);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
    QTRY_VERIFY(menu->property("visible").toBool());
    press(Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
    QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
    QTRY_VERIFY(menu->property("visible").toBool());
    QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
    QTRY_VERIFY(!menu->property("visible").toBool());
    // A click opens it again; the pointer on another title opens that menu.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
    QTRY_VERIFY(menu->property("visible").toBool());
    QQuickItem *edit = Quick::item(m_window, QStringLiteral("menuEditTitle"));
    QTest::mouseMove(m_window, edit->mapToScene(QPointF(edit->width() / 2, edit->height() / 2)).toPoint());
    QTRY_VERIFY(Quick::findNamed(m_window, QStringLiteral("menuEdit"))->property("visible").toBool());
    QTRY_VERIFY(!menu->property("visible").toBool());
    press(Qt::Key_Escape);
}

void TestKeyboard::smallScreenKeepsEverythingInTheWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("russian");
    QTest::newRow("1366x768") << QSize(1366, 738) << false;
    QTest::newRow("1366x768 Russian") << QSize(1366, 738) << true;
    QTest::newRow("1280x720") << QSize(1280, 690) << false;
}

// On a laptop's screen the navigator, the station information and the key
// table lie inside the window's width, and the menu bar stays at the top
// when the key table is scrolled into sight.
void TestKeyboard::smallScreenKeepsEverythingInTheWidth()
{
    QFETCH(QSize, size);
    QFETCH(bool, russian);
    if (russian) {
        QMetaObject::invokeMethod(Quick::findNamed(m_window, QStringLiteral("actionRussian")), "trigger");
        settle();
    }
    for (int i = 0; i < 3; ++i)
        m_core->saveStation(QStringLiteral("KVT32-%1").arg(i + 1), QStringLiteral("CID %1").arg(100 + i),
                            QStringLiteral("10.0.0.%1").arg(i + 1));
    m_core->updateAllViews();
    showAt(size);
    Quick::call(Quick::item(m_window, QStringLiteral("subscriberNavigation")), "openStation", 0);
    QVERIFY(Quick::waitForItem(m_window, QStringLiteral("keyRow0")));
    settle();

    auto *flickable = Quick::item(m_window, QStringLiteral("mainFlickable"));
    QCOMPARE(flickable->property("contentWidth").toReal(), qreal(m_window->width()));
    const QStringList parts{QStringLiteral("subscriberNavigation"), QStringLiteral("stationInformation"),
                            QStringLiteral("keyInformation"), QStringLiteral("keyTableArea"),
                            QStringLiteral("keyTable"), QStringLiteral("searchField"), QStringLiteral("addressesButton")};
    for (const QString &name : parts) {
        QQuickItem *part = Quick::item(m_window, name);
        QVERIFY2(part && part->isVisible(), qPrintable(name));
        const QRectF box = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
        QVERIFY2(box.left() >= 0 && box.right() <= m_window->width(),
                 qPrintable(QStringLiteral("%1 at %2..%3 of %4").arg(name).arg(box.left()).arg(box.right()).arg(m_window->width())));
    }
    // Every cell of a key row inside the width too.
    QQuickItem *lastCell = Quick::item(Quick::item(m_window, QStringLiteral("keyRow0")), QStringLiteral("assignmentCell"));
    QVERIFY(lastCell->mapRectToScene(QRectF(0, 0, lastCell->width(), 1)).right() <= m_window->width());

    // The key table scrolled into sight, by the keyboard: the bar stays on top.
    Quick::call(Quick::item(m_window, QStringLiteral("keyTableArea")), "selectCell", 20, 1);
    settle();
    QQuickItem *menu = Quick::item(m_window, QStringLiteral("mainMenu"));
    QQuickItem *table = Quick::item(m_window, QStringLiteral("keyTable"));
    const QRectF bar = menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()));
    QCOMPARE(bar.top(), 0.0);
    QCOMPARE(bar.width(), qreal(m_window->width()));
    QVERIFY(flickable->property("contentY").toReal() > 0); // the page did scroll
    const QRectF rows = table->mapRectToScene(QRectF(0, 0, table->width(), table->height()));
    QVERIFY2(rows.top() >= bar.bottom() && rows.bottom() <= m_window->height(),
             qPrintable(QStringLiteral("key table %1..%2, bar to %3, window %4").arg(rows.top()).arg(rows.bottom())
                        .arg(bar.bottom()).arg(m_window->height())));
    QQuickItem *cell = Quick::item(Quick::item(m_window, QStringLiteral("keyRow20")), QStringLiteral("nameCell"));
    QVERIFY(cell && cell->hasActiveFocus());
    const QRectF cellBox = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
    QVERIFY(cellBox.top() >= bar.bottom() && cellBox.bottom() <= m_window->height());
}

void TestKeyboard::saveAsTakesTheChosenFiltersSuffix_data()
{
    QTest::addColumn<int>("filterDowns");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("Projects (*.json)") << 0 << "plan" << "plan.json";
    QTest::newRow("All files (*)") << 1 << "plan" << "plan";
    QTest::newRow("a suffix of its own") << 0 << "plan.backup" << "plan.backup";
}

// The suffix comes from the dialog itself, also after the filter is changed
// in it: the name it asks about before replacing a file is the one written.
void TestKeyboard::saveAsTakesTheChosenFiltersSuffix()
{
    QFETCH(int, filterDowns);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QDir(m_dir.path()).mkdir(QTest::currentDataTag());
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));

    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeWindow())));
    auto *filters = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(filters);
    QCOMPARE(filters->currentText(), QStringLiteral("Projects (*.json)"));
    if (filterDowns > 0) {
        filters->setFocus();
        for (int i = 0; i < filterDowns; ++i)
            QTest::keyClick(filters, Qt::Key_Down);
        QTRY_VERIFY(filters->hasFocus());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setFocus();
    }
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), folder + QLatin1Char('/') + typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    QTRY_VERIFY2(QFile::exists(folder + QLatin1Char('/') + written), qPrintable(written));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
}

void TestKeyboard::filterSuffix_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("project") << "Projects (*.json)" << "json";
    QTest::newRow("Russian") << QString::fromUtf8("Проекты (*.json)") << "json";
    QTest::newRow("all files") << "All files (*)" << "";
    QTest::newRow("several patterns") << "Archives (*.tar.gz *.tgz)" << "tar.gz";
    QTest::newRow("patterns alone") << "*.csv" << "csv";
    QTest::newRow("a wildcard suffix") << "Backups (*.b?k)" << "";
    QTest::newRow("no pattern") << "Anything" << "";
}

void TestKeyboard::filterSuffix()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QCOMPARE(SaveDialogSuffix::suffixOf(filter), suffix);
}

void TestKeyboard::pickerFilterKeepsRowsWithEveryWord_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("nothing typed") << "" << QStringList{"CID 100", "CID 101", "GR 0"};
    QTest::newRow("a number") << "101" << QStringList{"CID 101"};
    QTest::newRow("a name, in any case") << "GATE" << QStringList{"CID 101"};
    QTest::newRow("every word, in either text") << "cid   yard" << QStringList{"CID 100"};
    QTest::newRow("Cyrillic") << QString::fromUtf8("вызов") << QStringList{"GR 0"};
    QTest::newRow("no row") << "CID 999" << QStringList{};
}

// What a picker keeps as one types: the rows holding every word typed in
// their identifier or name.
void TestKeyboard::pickerFilterKeepsRowsWithEveryWord()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, kept);
    QStandardItemModel list;
    list.setItemRoleNames({{Qt::UserRole + 1, "nameOfAssignment"}, {Qt::UserRole + 2, "nameStation"}});
    const QStringList rows[] = {{"CID 100", "Yard"}, {"CID 101", "Gate"}, {"GR 0", QString::fromUtf8("Групповой вызов 0")}};
    for (const QStringList &row : rows) {
        auto *item = new QStandardItem;
        item->setData(row.at(0), Qt::UserRole + 1);
        item->setData(row.at(1), Qt::UserRole + 2);
        list.appendRow(item);
    }
    WordFilterProxy filter;
    filter.setSourceModel(&list);
    filter.setRoles({QStringLiteral("nameOfAssignment"), QStringLiteral("nameStation")});
    QSignalSpy counted(&filter, &WordFilterProxy::countChanged);
    filter.setFilterText(typed);
    QStringList shown;
    for (int r = 0; r < filter.count(); ++r)
        shown << filter.textAt(r, QStringLiteral("nameOfAssignment"));
    QCOMPARE(shown, kept);
    QCOMPARE(counted.isEmpty(), typed.isEmpty());
    QCOMPARE(filter.textAt(filter.count(), QStringLiteral("nameStation")), QString());
}

int main(int argc, char *argv[])
{
    // The window's Receiver joins the station group: off the machine's interfaces.
    NetNamespace::enterAtStart();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // A QApplication, as in the configurator: the file dialogs are QFileDialog.
    QApplication app(argc, argv);
    // Hover as on a desktop (the offscreen platform has it off): Qt's menu
    // bar behaves after Escape by whether the pointer is over a title.
    QGuiApplication::styleHints()->setUseHoverEffects(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
    TestKeyboard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboard.moc"
