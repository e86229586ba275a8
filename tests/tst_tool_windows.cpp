// The tool windows driven as a user drives them, with the real core: the
// verification window's lines, the network window's Ok and Cancel, the RS232
// window against a pseudo-terminal (this test plays the station), the
// programmer window's ticks and commands, and the firmware window. The core's
// waits are recorded, not spent; datagrams stay inside a network namespace
// this test creates.
#include "Builders.h"
#include "core/AppCore.h"
#include "DocumentHost.h"
#include "FakeWaits.h"
#include "LogCapture.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "Pty.h"
#include "QuickDriver.h"
#include "SignalLog.h"
#include "StationSocket.h"
#include "Watchdog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace Quick;

namespace {

// The core as the documents see it, recording the calls whose arguments the
// tests look at and forwarding them, and the programmer window's rounds as
// their jobs start: "reboot(CID 100, CID 102)".
class RecordingCore : public AppCore
{
    Q_OBJECT

public:
    // Entries in the order the calls arrive, in the form "name(arguments)". Tests clear the list
    // just before the step they look at, then compare the whole list, so one call too many fails
    // as surely as one too few.
    QStringList calls;

    // The programmer window's rounds are recorded from the queue's jobStarted rather than from a
    // slot, so an entry stands for a job that really began. The stations are taken from the
    // queue's current job at that moment. The operation "ethernet" is recorded as "write"; jobs
    // with other operations are passed over.
    RecordingCore()
    {
        connect(jobs(), &JobQueue::jobStarted, this, [this](int, const QString &operation) {
            if (operation == QLatin1String("ethernet") || operation == QLatin1String("reboot")
                || operation == QLatin1String("delete"))
                calls << QStringLiteral("%1(%2)")
                             .arg(operation == QLatin1String("ethernet") ? QStringLiteral("write") : operation,
                                  jobs()->current()->stations().join(QStringLiteral(", ")));
        });
    }

public slots:
    // The documents call the core by name through its meta-object, where a slot declared again in
    // the derived class is found before the base one. That is why these three are slots with the
    // same signatures as in AppCore. Without the forwarding call the window would be driven
    // against a core that does nothing.
    void readStatusFromStations(QString nameID)
    {
        // Recorded before it is forwarded, so the entry is there even while the base call is still
        // running. An empty name gives "read()", which is what the programmer window's read button
        // sends.
        calls << QStringLiteral("read(%1)").arg(nameID);
        AppCore::readStatusFromStations(nameID);
    }
    // The boolean is the firmware window's "Send to everyone" box; the station's text is passed
    // along even when the box is ticked, as in "upload(CID 102, true)".
    void startLoadFirmware(QString stationID, bool state)
    {
        calls << QStringLiteral("upload(%1, %2)").arg(stationID, state ? "true" : "false");
        AppCore::startLoadFirmware(stationID, state);
    }
    // Records the image's URL and the time stamp, so a test can compare the stamp handed to the
    // core with the one the window shows.
    void encryptionBinFile(QUrl pathFile, QString key, QString dateTime)
    {
        // The key is not recorded: nothing of the window's may keep it.
        calls << QStringLiteral("encrypt(%1, %2)").arg(pathFile.toString(), dateTime);
        AppCore::encryptionBinFile(pathFile, key, dateTime);
    }
};

// Exactly 16 characters, the one length the firmware window accepts. The rows with bad keys are
// cut from it or lengthened, so a change of its length breaks them.
const QString keyText = QStringLiteral("k3y-0f-16-chars!");

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. Each run gets a new folder, core and document host from init() and loses them in
// cleanup(), so no test depends on another. Windows are opened through the host, found by object
// name and clicked; results are read from the windows, from the core's fields and signals, and
// from what reaches the pseudo-terminal or the station's socket.
class TestToolWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init(): the network interfaces and the settings folder are
    // shared by the whole run.
    void initTestCase();
    // Runs before each test and again before each data row, so rows do not see each other's
    // project, ticks or settings.
    void init();
    void cleanup();

    // verification
    void verificationLines_data();
    void verificationLines();
    void verificationOfABadIp();
    void aCheckWritesItsLinesAtOnce();
    void everyVerificationWindowTakesEveryFinding();
    void verificationWindowListsFindingsByStation();
    void verificationKeepsItsSizeAndChipsFilter();
    void doubleClickShowsTheFindingInTheEditor();
    void checkDeviceWithoutASelectionSaysSo();

    // network
    void networkWindowListsCardsWithAddresses();
    void networkOkSavesTheChosenCard();
    void networkOkKeepsTheCardChosenBefore();
    void networkCancelClearsTheChoice();

    // RS232
    void rs232PollsThePorts();
    void rs232OpensAtTheChosenSpeedAndCloses();
    void rs232OpenWithoutAPortOnlyLogs();
    void rs232ReportsAPortThatCannotBeOpened();
    void rs232SaysTheDeviceWasDisconnected();
    void rs232SendShowsProgressAndTheAnswer();
    void rs232SaysWhyNothingWasSent_data();
    void rs232SaysWhyNothingWasSent();

    // programmer
    void programmerListsTheProject();
    void programmerCommandsGoToTickedRowsInOrder_data();
    void programmerCommandsGoToTickedRowsInOrder();
    void programmerAsksBeforeDeleteAndReboot_data();
    void programmerAsksBeforeDeleteAndReboot();
    void programmerWithoutTicksCallsNothing();
    void programmerReportsRebuildTheListInPlace();
    void programmerShowsTheReportedAddressOfARedRow();
    void programmerTicksAllAndShowsEachStationsResult();
    void programmerStopsAndContinues();
    void programmerStopsWithoutACard();
    void programmerReportsAConfigurationThatCannotBeBuilt();
    void programmerColumnsFitANarrowWindow();
    void windowsAreFittedToTheScreen_data();
    void windowsAreFittedToTheScreen();

    // firmware
    void firmwareKeyStartsFromTheSettingAndIsHidden();
    void firmwareGeneratesOnlyWithSixteenCharacters_data();
    void firmwareGeneratesOnlyWithSixteenCharacters();
    void firmwareTimeStampFormat();
    void firmwareReportsAnImageThatCannotBeRead_data();
    void firmwareReportsAnImageThatCannotBeRead();
    void firmwareUploadTargetAndProgress();
    void firmwareWarnsOfAmbiguousTargets_data();
    void firmwareWarnsOfAmbiguousTargets();
    void firmwareUploadWithoutAnImageSaysSo();
    void firmwareWindowsKeepTheirOwnResults();

private:
    // Opens a document by its name in the resources, such as "network.qml", and gives it time to
    // become active.
    QQuickWindow *open(const char *document);
    // The "text" property of the named item below root. Root may be a window or a single row,
    // which is how items repeated in each row, such as "findingPlace", are told apart.
    QString text(QObject *root, const char *name) { return item(root, name)->property("text").toString(); }
    void fillProject();
    void fillFaultyProject();
    QString writeImage(int size);

    // A member and not a local of initTestCase(), since the folder is deleted with the object and
    // the settings are needed to the end of the run.
    QTemporaryDir m_settingsDir;
    // The current folder of the running test; made in init(), deleted in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    // Handed to the host as a plain pointer, so it has to outlive m_host. The order of declaration
    // gives the same result as cleanup(): members are destroyed in reverse, the host first.
    std::unique_ptr<RecordingCore> m_core;
    // Belongs to the present m_core's set-up and is fetched anew in each init(). Tests hang their
    // hooks on it to look at a window in the middle of a job.
    FakeWaits *m_waits = nullptr;
    std::unique_ptr<DocumentHost> m_host;
};

void TestToolWindows::initTestCase()
{
    // Stands before the interfaces are made, since these belong in the test's own network
    // namespace and not in the machine's network.
    NETNS_REQUIRE();
    // A veth pair is a cable with two ends: what leaves through one arrives at the other. Most
    // tests let the core send through sta0 and listen as the station on sta1.
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
    // Settings go to a folder of this test, never to the user's.
    QVERIFY(m_settingsDir.isValid());
    // Must come before the first QSettings is made, because setPath() has no effect on objects
    // that exist already. init() clears the settings for each test, so without this redirection
    // the user's own would be emptied.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    // A QSettings made without arguments takes its file from these two names; without an
    // organization name it has nowhere to store anything.
    QCoreApplication::setOrganizationName(QStringLiteral("ZelmarToolWindowsTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmarToolWindowsTest"));
}

void TestToolWindows::init()
{
    // Kept so that cleanup() can step out of the temporary folder before deleting it.
    m_oldCwd = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    // Anything written under a relative path lands in the test's folder and goes with it.
    QDir::setCurrent(m_dir->path());
    // Comes before the core and the windows are made, so they start from empty settings. The
    // default firmware key that one test stores would otherwise fill the key field of the next.
    QSettings().clear();
    m_core = std::make_unique<RecordingCore>();
    // Installed before there is a window that could start a job, so that no job spends its real
    // pauses.
    m_waits = installFakeWaits(*m_core);
    m_host = std::make_unique<DocumentHost>(m_core.get());
}

void TestToolWindows::cleanup()
{
    // The order matters: the documents use the core, so they go first, and the current folder is
    // left before it is deleted.
    m_host.reset();
    m_core.reset();
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

// Passes a null window on instead of failing here: QVERIFY returns without a value and so cannot
// stand in a function that has one to return. The callers check it.
QQuickWindow *TestToolWindows::open(const char *document)
{
    QQuickWindow *w = m_host->openWindow(QStringLiteral("qrc:/") + QLatin1String(document));
    if (w) {
        w->requestActivate();
        // Offscreen windows may never report active; the keys then go to the
        // window anyway.
        (void)QTest::qWaitForWindowActive(w);
    }
    return w;
}

// Three stations that pass every check.
void TestToolWindows::fillProject()
{
    // Replaces the whole list, so a second call also removes faults a test has put in. The order
    // is relied on throughout: row 0 is CID 100, row 1 is CID 101 and row 2 is CID 102.
    // Verification lines name stations by their name (KVT16-1), commands by their ID (CID 100).
    m_core->listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.108.1"),
                              Kit::station("KVT16-2", "CID 101", "192.168.108.2"),
                              Kit::station("RM1-1", "CID 102", "192.168.108.3")};
}

// Writes an image of the given size and returns its URL as text, the form in which the firmware
// window takes a file; the result is empty if the file cannot be opened. The name is fixed, so a
// second call in one test replaces the first image.
QString TestToolWindows::writeImage(int size)
{
    const QString path = m_dir->filePath(QStringLiteral("image.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // Uniform bytes hold no version marker, which the firmware window is expected to report.
    file.write(QByteArray(size, 'i'));
    return QUrl::fromLocalFile(path).toString();
}

// --- verification ------------------------------------------------------------------

void TestToolWindows::verificationLines_data()
{
    // Each row is a signal of the core and the line it must add to the window. The first two
    // signals carry no argument; the others carry the station's name, which then opens the line,
    // as in "KVT16-1 IP is not valid".
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("line");
    QTest::newRow("ok") << "sendOkGeneric" << "The project does not contain errors";
    QTest::newRow("generic") << "sendWrongGeneric" << "Something went wrong";
    const QList<QPair<const char *, const char *>> findings{
        {"sendWrongNameId", "name identifier for stations"},
        {"sendWrongNameInGroupsId", "name identifier for groups"},
        {"sendWrongName", "name for stations"},
        {"sendWrongTypeAssign", "type of assignment"},
        {"sendWrongIdKeyNotValid", "the key id is invalid"},
        {"sendWrongIp", "IP is not valid"},
        {"sendWrongMask", "mask is not valid"},
        {"sendWrongGateway", "gateway is not valid"},
        {"sendWrongNumberKeyNotValid", "this key number is not valid"},
        {"sendWrongFunctionKeys", "function for keys"},
        {"sendWrongCidId", "CID ID for stations"},
        {"sendWrongMode", "a mode of this key is not valid"},
        {"sendWrongPriority", "a priority of this key is not valid"},
    };
    // The signal's name doubles as the name of the row, so a failure says at once which finding
    // lost its line.
    for (const auto &f : findings)
        QTest::newRow(f.first) << f.first << QStringLiteral("KVT16-1 ") + QLatin1String(f.second);
}

void TestToolWindows::verificationLines()
{
    QFETCH(QString, signal);
    QFETCH(QString, line);
    QQuickWindow *w = open("verification.qml");
    QVERIFY(w);
    QCOMPARE(w->title(), QStringLiteral("Verification"));
    QCOMPARE(w->size(), QSize(640, 560)); // room for findings with their hints
    // The expected line tells which signature to call: with a station's name in front, the signal
    // takes one string. The signal is emitted by name, and invokeMethod returns false if the core
    // has no such signal with these arguments, so a renamed one fails here and not as a missing
    // text.
    if (line.startsWith(QLatin1String("KVT16-1 ")))
        QVERIFY(QMetaObject::invokeMethod(m_core.get(), signal.toLatin1().constData(),
                                          Q_ARG(QString, QStringLiteral("KVT16-1"))));
    else
        QVERIFY(QMetaObject::invokeMethod(m_core.get(), signal.toLatin1().constData()));
    // A signal alone, with no check ending after it: its line comes once the events are handled.
    QTRY_COMPARE(text(w, "verificationText"), line);
}

void TestToolWindows::verificationOfABadIp()
{
    fillProject();
    // Four numbers, but 300 is above 255, so the form is right and only the value is wrong.
    m_core->listOfStations[0].ip = QStringLiteral("192.168.0.300");
    QQuickWindow *w = open("verification.qml");
    QVERIFY(w);
    m_core->startVerificationStations();
    // Compared at once, without waiting: when the check returns, its lines are already on the
    // page. One fault gives two lines, the general one and the station's.
    QCOMPARE(text(w, "verificationText"), QStringLiteral("Something went wrong\nKVT16-1 IP is not valid"));

    m_core->listOfStations[0].ip = QStringLiteral("192.168.0.30");
    // Opened after the first check, so it holds only what the second one finds; the first window
    // would still show the earlier fault above it.
    QQuickWindow *second = open("verification.qml");
    m_core->startVerificationStations();
    QCOMPARE(text(second, "verificationText"), QStringLiteral("The project does not contain errors"));
}

// A big faulty site sends a line pair per fault; the page takes them in one
// go when the check ends, not one relayout of the whole page per line.
void TestToolWindows::aCheckWritesItsLinesAtOnce()
{
    // Three stations with 8 keys each and two faults a key make 48 faults, written as 96 lines in
    // a single change of the text.
    fillProject();
    for (Station &s : m_core->listOfStations)
        s.keys = Kit::keys(8, [](int n) { return Kit::key(QString::number(n)); }); // no function: two faults a key
    QQuickWindow *w = open("verification.qml");
    QQuickItem *page = item(w, "verificationText");
    // Connected by the signal's name, because the page is known here only as a QQuickItem, which
    // has no textChanged of its own to point at.
    QSignalSpy changes(page, SIGNAL(textChanged()));
    QVERIFY(!m_core->startVerificationStations());
    QCOMPARE(changes.count(), 1);
    const QStringList lines = text(w, "verificationText").split(QLatin1Char('\n'));
    // Two lines a fault, two faults a key, 8 keys, 3 stations: 2 * 2 * 8 * 3 = 96. A single
    // textChanged with fewer lines would mean that some were dropped on the way.
    QCOMPARE(lines.size(), 2 * 2 * 8 * m_core->listOfStations.size());
    QCOMPARE(lines.mid(0, 4), (QStringList{"Something went wrong", "KVT16-1 function for keys", "Something went wrong",
                                           "KVT16-1 CID ID for stations"}));
    QCOMPARE(lines.last(), m_core->listOfStations.last().name + QStringLiteral(" CID ID for stations"));
}

// Windows of earlier checks, closed since, take the findings of later ones;
// so do those of a serial send's check.
void TestToolWindows::everyVerificationWindowTakesEveryFinding()
{
    fillProject();
    QQuickWindow *first = open("verification.qml");
    m_core->startVerificationStations();
    // Closing hides the window; the object lives on in the host and stays connected, so its text
    // can still be read and still grows.
    first->close();
    QQuickWindow *second = open("verification.qml");
    m_core->listOfStations[1].gateway = QStringLiteral("x");
    // The send is addressed to CID 100 while the bad gateway is at CID 101: the check before a
    // serial send covers the project and not just the station addressed. Its findings come over
    // the same signals as those of an ordinary check.
    m_core->sendConfigJsonToStation(QStringLiteral("CID 100"));
    QCOMPARE(text(first, "verificationText"),
             QStringLiteral("The project does not contain errors\nSomething went wrong\nKVT16-2 gateway is not valid"));
    // The window opened between the two checks has the second one's lines alone, while the first
    // has both in order.
    QCOMPARE(text(second, "verificationText"), QStringLiteral("Something went wrong\nKVT16-2 gateway is not valid"));
}

// The texts of the visible items named `name` below root, in the visual tree's order.
static QStringList textsOf(QQuickItem *root, const char *name)
{
    QStringList out;
    // Goes depth first and lists a match before anything inside it. It follows visual children,
    // not QObject children, since what a list shows hangs below its content item. isVisible()
    // takes the parents into account, so an item in a hidden part is left out.
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == QLatin1String(name) && child->isVisible())
            out << child->property("text").toString();
        out << textsOf(child, name);
    }
    return out;
}

// Two stations with known faults, a third sharing the second's address.
void TestToolWindows::fillFaultyProject()
{
    // The faults add up to three errors and two warnings, the five findings the tests count on:
    // two errors for the key of CID 100, one for the mask of CID 101, and a warning each for CID
    // 101 and CID 102.
    fillProject();
    m_core->listOfStations[0].keys = {Kit::key("1", "9")};                 // function, and so assignment
    m_core->listOfStations[1].mask = QStringLiteral("255.0.255.0");        // no mask
    // Copied from row 1 and not written out, so the two addresses stay equal if the project's
    // addresses are changed.
    m_core->listOfStations[2].ip = m_core->listOfStations[1].ip;           // a warning each
}

void TestToolWindows::verificationWindowListsFindingsByStation()
{
    // The rows that follow from the faults, grouped by station: 0 and 1 are the key's errors at
    // CID 100, 2 is the address warning and 3 the mask error at CID 101, 4 is the address warning
    // at CID 102.
    fillFaultyProject();
    QQuickWindow *w = open("verification.qml");
    QVERIFY(w);
    // Before the first check the window must not look like a project without errors.
    QCOMPARE(text(w, "findingsSummary"), QStringLiteral("Nothing has been checked yet."));
    QVERIFY(!m_core->startVerificationStations());

    QCOMPARE(text(w, "findingsSummary"), QStringLiteral("Project \u2014 errors: 3, warnings: 2"));
    QQuickItem *list = item(w, "findingsList");
    QCOMPARE(list->property("count").toInt(), 5);
    QQuickItem *first = waitForItem(w, "finding0");
    QVERIFY(first);
    QCOMPARE(text(first, "findingTitle"), QStringLiteral("Key function is not valid"));
    QCOMPARE(text(first, "findingPlace"), QStringLiteral("Row 1, key block 1"));
    QCOMPARE(text(first, "findingHint"),
             QStringLiteral("Choose a function with the \"...\" button of the Key function cell."));
    // Within a station its warnings come first.
    QCOMPARE(text(waitForItem(w, "finding2"), "findingPlace"),
             Quick::keptTogether(QStringLiteral("IP address · Same address as CID 102")));
    QCOMPARE(text(waitForItem(w, "finding3"), "findingPlace"), QStringLiteral("Network mask"));
    // A heading per station, the counts per kind.
    QStringList sections = textsOf(list, "findingsSectionTitle");
    // The order in the visual tree is the order in which the list made its items, which need not
    // be the order on the screen, so the headings are compared sorted.
    sections.sort();
    QCOMPARE(sections, (QStringList{"CID 100  KVT16-1", "CID 101  KVT16-2", "CID 102  RM1-1"}));
    QCOMPARE(textsOf(w->contentItem(), "kindCountText"), (QStringList{"Network mask is not valid: 1", "Key function is not valid: 1",
                                  "Appointment is missing or incomplete: 1", "IP address used twice: 2"}));
    // The lines of the signals are all still there, on their own page.
    QCOMPARE(text(w, "verificationText"),
             QStringLiteral("Something went wrong\nKVT16-1 function for keys\nSomething went wrong\n"
                            "KVT16-1 CID ID for stations\nSomething went wrong\nKVT16-2 mask is not valid"));
    // The chosen error shows its rule's own message, the others do not.
    QQuickItem *second = waitForItem(w, "finding1");
    // The point is given in the row's own coordinates, 40 from its left edge and at half its
    // height, and is mapped to the scene because mouseClick() takes window coordinates.
    QTest::mouseClick(w, Qt::LeftButton, {}, second->mapToScene(QPointF(40, second->height() / 2)).toPoint());
    QCOMPARE(list->property("currentIndex").toInt(), 1);
    // Each row has an item of this name, so it is looked up below its own row. The pointer is
    // checked before it is used, as findChild() returns null when there is none.
    QQuickItem *message = second->findChild<QQuickItem *>(QStringLiteral("findingMessage"));
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->property("text").toString(), QStringLiteral("Something went wrong, CID ID for stations"));
    QVERIFY(!first->findChild<QQuickItem *>(QStringLiteral("findingMessage"))->isVisible());

    // The same window again with a project put right. The list and the summary show the last check
    // alone, whereas the page of lines keeps those of earlier checks.
    fillProject();
    m_core->startVerificationStations();
    QCOMPARE(text(w, "findingsSummary"), QStringLiteral("Project \u2014 no errors"));
    QCOMPARE(list->property("count").toInt(), 0);
}

// The size the user gives a verification window is the next one's; a
// kind's chip shows that kind alone, a second click everything again.
void TestToolWindows::verificationKeepsItsSizeAndChipsFilter()
{
    fillFaultyProject();
    QQuickWindow *w = open("verification.qml");
    QVERIFY(w);
    // Any size other than the initial 640 by 560 will do, as long as the window that is opened
    // next is compared with it.
    w->resize(700, 610);
    QVERIFY(!m_core->startVerificationStations());
    QQuickItem *list = item(w, "findingsList");
    QCOMPARE(list->property("count").toInt(), 5);
    // The chips are named after the kind of finding. Of the five findings two are shared
    // addresses, and later one is the mask, so each count shows which filter is on.
    click(waitForItem(w, "kindCount_duplicate-ip"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    // The way back to the whole list is there while a filter is on; pressing the active chip again
    // does the same.
    QVERIFY(item(w, "kindCountAll")->isVisible());
    click(waitForItem(w, "kindCount_duplicate-ip"));
    QTRY_COMPARE(list->property("count").toInt(), 5);
    click(waitForItem(w, "kindCount_mask"));
    QTRY_COMPARE(list->property("count").toInt(), 1);
    click(item(w, "kindCountAll"));
    QTRY_COMPARE(list->property("count").toInt(), 5);
    w->close();

    QQuickWindow *next = open("verification.qml");
    // It must be a new window: the closed one shown again would have its size anyway and prove
    // nothing.
    QVERIFY(next && next != w);
    QCOMPARE(next->size(), QSize(700, 610));
}

// A double click, or Enter, on a finding shows its station and key in the
// editor, through the navigator as a click on the station would.
void TestToolWindows::doubleClickShowsTheFindingInTheEditor()
{
    fillFaultyProject();
    // Gives CID 100 twenty keys and puts the fault at index 17, so the jump has to reach a certain
    // row far down and cannot succeed by landing on the first. The row is counted from 0, as the
    // editor's currentRow is.
    m_core->listOfStations[0].keys = Kit::keys(20, [](int n) { return Kit::key(QString::number(n), "4"); });
    m_core->listOfStations[0].keys[17].function = QStringLiteral("8");
    QQuickItem *navigator = m_host->openView(QStringLiteral("qrc:/subscriber_navigation.qml"), QPoint(5, 45), 600, 950);
    QQuickItem *editor = m_host->openView(QStringLiteral("qrc:/subscriber.qml"), QPoint(610, 230), 1000, 760);
    QVERIFY(navigator && editor);
    // Fills the navigator and the editor from the list. They have to show the stations before a
    // finding can select one of them.
    m_core->updateAllViews();
    QQuickWindow *w = open("verification.qml");
    m_core->startVerificationStations();

    // The only finding of CID 100 in this project, and so the first row of the list.
    doubleClick(waitForItem(w, "finding0"));
    QCOMPARE(navigator->property("currentRow").toInt(), 0);
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 100"));
    QCOMPARE(editor->property("currentRow").toInt(), 17);
    QCOMPARE(item(w, "findingsList")->property("currentIndex").toInt(), 0);

    // Keys: Down to the mask finding, then Enter.
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Down);
    QCOMPARE(item(w, "findingsList")->property("currentIndex").toInt(), 2);
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(navigator->property("currentRow").toInt(), 1);
    QCOMPARE(editor->property("nameOfStation").toString(), QStringLiteral("CID 101"));
    // A mask belongs to the station and not to a key, so the editor changes to CID 101 with no row
    // chosen. The 17 of the finding before must not stay behind.
    QCOMPARE(editor->property("currentRow").toInt(), -1);
}

// "Check device" (F5) without a station selected says so; with one, the
// window shows that station's check.
void TestToolWindows::checkDeviceWithoutASelectionSaysSo()
{
    fillFaultyProject();
    QQuickItem *navigator = m_host->openView(QStringLiteral("qrc:/subscriber_navigation.qml"), QPoint(5, 45), 600, 950);
    QVERIFY(navigator);
    m_core->updateAllViews();
    QQuickWindow *w = open("verification.qml");
    // Begins to record before the check, so that an empty log really means that neither signal was
    // sent.
    SignalLog emitted(m_core.get(), {QStringLiteral("sendWrongGeneric"), QStringLiteral("sendOkGeneric")});
    m_core->startVerificationStation();
    // With nothing selected the core must not report success either: "sendOkGeneric" would be read
    // as a station without errors.
    QVERIFY(emitted.entries.isEmpty());
    QCOMPARE(text(w, "findingsSummary"),
             QStringLiteral("No station is selected. Select one in the navigator, then check it with F5."));
    QCOMPARE(item(w, "findingsList")->property("count").toInt(), 0);

    // Selects row 2, CID 102, which has nothing but the shared address. A warning does not make
    // the check fail, so the result is still the signal for no errors, sent once. The faults of
    // the other two stations do not count here.
    call(navigator, "openStation", 2);
    m_core->startVerificationStation();
    QCOMPARE(text(w, "findingsSummary"), QStringLiteral("Station CID 102 \u2014 no errors, warnings: 1"));
    QCOMPARE(emitted.entries, QStringList{"sendOkGeneric()"});
}

// --- network ---------------------------------------------------------------------------

void TestToolWindows::networkWindowListsCardsWithAddresses()
{
    QQuickWindow *w = open("network.qml");
    QVERIFY(w);
    QCOMPARE(w->title(), QStringLiteral("Network"));
    QCOMPARE(w->size(), QSize(300, 300));
    // The window opens empty; the cards appear once the core is asked for them, which the tests do
    // themselves.
    QVERIFY(item(w, "noCards")->isVisible());
    m_core->getNetworkList();
    QObject *model = w->findChild<QObject *>(QStringLiteral("listModelCards"));
    // rows() joins the values of the named roles with "/", one entry a row. They are sorted
    // because the system decides in which order it lists its interfaces.
    QStringList cards = rows(model, {"name", "addresses", "selected"});
    cards.sort();
    QCOMPARE(cards, (QStringList{"sta0/192.0.2.1/false", "sta1/192.0.2.2/false"}));
    QVERIFY(!item(w, "noCards")->isVisible());
    // The button's value is the name alone; the addresses are shown beside it.
    QQuickItem *button = waitForItem(w, "card_sta1");
    QCOMPARE(button->property("text").toString(), QStringLiteral("sta1"));
    QCOMPARE(text(button, "cardAddresses"), QStringLiteral("192.0.2.2"));
    // Listing the cards chooses none of them.
    QCOMPARE(w->property("currentCardNetwork").toString(), QString());
}

void TestToolWindows::networkOkSavesTheChosenCard()
{
    // The receiver listens on the default interface (sta0 carries the
    // group's route) until a card is chosen. The station's reports leave
    // through sta0 and arrive at sta1 only: no copy is looped back.
    StationSocket station(QStringLiteral("sta0"));
    QVERIFY(station.isReady());
    station.socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    // Watches the receiver that belongs to the host, the one the windows get their reports from.
    QSignalSpy reports(m_host->receiver(), &Receiver::statusChangedJson);
    QQuickWindow *w = open("network.qml");
    m_core->getNetworkList();
    const QByteArray report = R"({"ID": 120, "Version": "1.2", "fwName": "a.bin", "IP": "192.0.2.9", "MAC": "m"})";
    QVERIFY(station.sendToGroup(report));
    // That nothing arrives can only be shown by waiting a fixed time. It must come before the card
    // is chosen, since afterwards the same report is expected to arrive.
    QTest::qWait(300);
    QCOMPARE(reports.count(), 0);

    // Has to be announced before the click that causes it. It is a check as well: the test fails
    // if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "clicked: sta1");
    click(waitForItem(w, "card_sta1"));
    QCOMPARE(w->property("currentCardNetwork").toString(), QStringLiteral("sta1"));
    QCOMPARE(w->title(), QStringLiteral("Network sta1"));
    click(item(w, "okButton"));
    // Choosing a card changes the window alone; "Ok" is what stores it in the core, and then the
    // window closes.
    QCOMPARE(m_core->currentNetworkCard, QStringLiteral("sta1"));
    QVERIFY(!w->isVisible());

    // From now on the receiver hears the reports that reach sta1.
    QTRY_VERIFY_WITH_TIMEOUT((station.sendToGroup(report), reports.count() > 0), 3000);
    // Above, the report is sent again on every try, because a datagram that arrives before the
    // receiver has joined the group on sta1 is lost for good. The ID is a number in the report and
    // reaches the signal as text.
    QCOMPARE(reports.first().first().toString(), QStringLiteral("120"));
}

void TestToolWindows::networkOkKeepsTheCardChosenBefore()
{
    m_core->saveCurrentNetworkCard(QStringLiteral("sta1"));
    QQuickWindow *w = open("network.qml");
    m_core->getNetworkList();
    // The stored card comes ticked in the list, so "Ok" without a click writes the same card back
    // and does not clear it.
    QVERIFY(waitForItem(w, "card_sta1")->property("checked").toBool());
    QVERIFY(!waitForItem(w, "card_sta0")->property("checked").toBool());
    QCOMPARE(w->property("currentCardNetwork").toString(), QStringLiteral("sta1"));
    click(item(w, "okButton"));
    QCOMPARE(m_core->currentNetworkCard, QStringLiteral("sta1"));
}

void TestToolWindows::networkCancelClearsTheChoice()
{
    m_core->saveCurrentNetworkCard(QStringLiteral("sta1"));
    QQuickWindow *w = open("network.qml");
    m_core->getNetworkList();
    click(waitForItem(w, "card_sta0"));
    QCOMPARE(w->title(), QStringLiteral("Network sta0"));

    click(item(w, "cancelButton"));
    // "Cancel" undoes the choice and leaves the window open, unlike "Ok", which closes it.
    QVERIFY(w->isVisible());
    QCOMPARE(w->title(), QStringLiteral("Network"));
    QCOMPARE(w->property("currentCardNetwork").toString(), QString());
    QVERIFY(!item(w, "card_sta0")->property("checked").toBool());
    QVERIFY(!item(w, "card_sta1")->property("checked").toBool());
    // Nothing is saved until "Ok", which then saves no card.
    QCOMPARE(m_core->currentNetworkCard, QStringLiteral("sta1"));
    // "Ok" with nothing chosen stores an empty name, so the card used before is forgotten. A round
    // started from the programmer window then asks for a card first.
    click(item(w, "okButton"));
    QCOMPARE(m_core->currentNetworkCard, QString());
}

// --- RS232 ---------------------------------------------------------------------------------

void TestToolWindows::rs232PollsThePorts()
{
    QStringList present{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
    // The list is captured by reference, so each change below is the answer to the window's next
    // scan. It is installed before the window opens, because the first scan happens while it
    // opens.
    m_core->serial()->setPortNames([&] { return present; });
    QQuickWindow *w = open("update_rs232.qml");
    QVERIFY(w);
    QCOMPARE(w->title(), QStringLiteral("Download configuration via RS232"));
    QCOMPARE(w->size(), QSize(340, 400));
    QObject *ports = w->findChild<QObject *>(QStringLiteral("portModel"));
    // The first scan comes at once.
    QCOMPARE(rows(ports, {"name"}), (QStringList{"ttyUSB0", "ttyUSB1"}));
    QCOMPARE(item(w, "portComboBox")->property("currentText").toString(), QStringLiteral("ttyUSB0"));
    QCOMPARE(item(w, "speedComboBox")->property("currentText").toString(), QStringLiteral("115200"));
    // The period behind the waits below: 2500 ms leave room for two scans, so one that just missed
    // a change does not fail the test.
    QCOMPARE(w->findChild<QObject *>(QStringLiteral("portTimer"))->property("interval").toInt(), 1000);

    // An adapter unplugged is gone within about a second; plugged in, back.
    present.removeFirst();
    QTRY_COMPARE_WITH_TIMEOUT(rows(ports, {"name"}), QStringList{"ttyUSB1"}, 2500);
    present.clear();
    QTRY_COMPARE_WITH_TIMEOUT(rows(ports, {"name"}), QStringList(), 2500);
    present << QStringLiteral("ttyUSB0");
    QTRY_COMPARE_WITH_TIMEOUT(rows(ports, {"name"}), QStringList{"ttyUSB0"}, 2500);
}

void TestToolWindows::rs232OpensAtTheChosenSpeedAndCloses()
{
    Pty pty;
    QVERIFY(pty.isValid());
    // Makes the far end of the pseudo-terminal the only port on offer, so the first entry of the
    // box is the one to open.
    m_core->serial()->setPortNames([&] { return QStringList{pty.slavePath()}; });
    QQuickWindow *w = open("update_rs232.qml");
    QCOMPARE(text(w, "portText"), QStringLiteral("Open port:"));
    // The fourth speed of the box, 9600. It differs from the 115200 chosen at the start, so the
    // test notices if the window opens with its default instead of the choice.
    item(w, "speedComboBox")->setProperty("currentIndex", 3);
    click(item(w, "openPortButton"));
    QVERIFY(m_core->serialPort.isOpen());
    QCOMPARE(m_core->serialSpeed, 9600);
    QCOMPARE(text(w, "portText"),
             Quick::keptTogether(QStringLiteral("Open port: ") + pty.slavePath() + QStringLiteral(" 9600-8-N-1")));

    // A new window learns of the open port at once, its boxes show the port and its speed.
    QQuickWindow *again = open("update_rs232.qml");
    QCOMPARE(text(again, "portText"),
             Quick::keptTogether(QStringLiteral("Open port: ") + pty.slavePath() + QStringLiteral(" 9600-8-N-1")));
    QCOMPARE(item(again, "portComboBox")->property("currentText").toString(), pty.slavePath());
    QCOMPARE(item(again, "speedComboBox")->property("currentText").toString(), QStringLiteral("9600"));

    click(item(again, "closePortButton"));
    QVERIFY(!m_core->serialPort.isOpen());
    // After a port has been open the text ends in a space with no port behind it; in a new window
    // it has no space. The tests compare the two forms exactly.
    QCOMPARE(text(again, "portText"), QStringLiteral("Open port: "));
}

void TestToolWindows::rs232OpenWithoutAPortOnlyLogs()
{
    m_core->serial()->setPortNames([] { return QStringList(); });
    QQuickWindow *w = open("update_rs232.qml");
    // The line starts with the time of day, so it is matched by a pattern such as "12:30:05 No
    // port selected for connection".
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\d\\d:\\d\\d:\\d\\d No port selected for connection$"));
    click(item(w, "openPortButton"));
    QVERIFY(!m_core->serialPort.isOpen());
    QCOMPARE(text(w, "messageText"), QString());
}

void TestToolWindows::rs232ReportsAPortThatCannotBeOpened()
{
    // A path in the test's folder at which nothing is ever created.
    const QString missing = m_dir->filePath(QStringLiteral("ttyGone"));
    m_core->serial()->setPortNames([&] { return QStringList{missing}; });
    QQuickWindow *w = open("update_rs232.qml");
    click(item(w, "openPortButton"));
    QVERIFY(!m_core->serialPort.isOpen());
    const QString message = text(w, "messageText");
    QVERIFY2(message.startsWith(QStringLiteral("The port ") + missing + QStringLiteral(" cannot be opened: ")),
             qPrintable(message));
    // The reason behind the colon comes from the system and is not compared word for word, only
    // required to be there. The text with two spaces is the message without the port's name, so
    // adding the name's length gives the message without a reason.
    QVERIFY2(message.length() > QStringLiteral("The port  cannot be opened: ").length() + missing.length(),
             qPrintable(message));
    // The port text stays as it was.
    QCOMPARE(text(w, "portText"), QStringLiteral("Open port:"));
}

void TestToolWindows::rs232SaysTheDeviceWasDisconnected()
{
    Pty pty;
    QVERIFY(pty.isValid());
    m_core->serial()->setPortNames([&] { return QStringList{pty.slavePath()}; });
    QQuickWindow *w = open("update_rs232.qml");
    click(item(w, "openPortButton"));
    QVERIFY(m_core->serialPort.isOpen());
    // Closing the master side hangs up the line, which the open slave side sees as a lost device.
    // The news comes through the event loop, hence the wait on the next line.
    pty.closeMaster(); // the adapter is unplugged
    QTRY_COMPARE(text(w, "portText"), QStringLiteral("Open port: "));
    QVERIFY(!m_core->serialPort.isOpen());
    QCOMPARE(text(w, "messageText"), QStringLiteral("The device was disconnected, and the port is closed. Plug it in "
                                                    "again, then open the port: ")
                                         + pty.slavePath());
    // The window is ready to open the port again once the adapter is back.
    QVERIFY(item(w, "openPortButton")->isEnabled());
}

void TestToolWindows::rs232SendShowsProgressAndTheAnswer()
{
    Pty pty;
    QVERIFY(pty.isValid());
    fillProject();
    m_core->serial()->setPortNames([&] { return QStringList{pty.slavePath()}; });
    QQuickWindow *w = open("update_rs232.qml");
    click(item(w, "openPortButton"));
    QVERIFY(m_core->serialPort.isOpen());

    // The station is chosen in the picker.
    click(item(w, "pickerButton"));
    // The picker is a child of the window that opened it. Exactly one is expected, so the first is
    // certain to be the right one.
    QList<QQuickWindow *> pickers = w->findChildren<QQuickWindow *>();
    QCOMPARE(pickers.size(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(pickers.first()));
    // Row 1 is the second station, CID 101, the ID that the answer below has to carry.
    doubleClick(waitForItem(pickers.first(), "assignmentRow1"));
    QCOMPARE(text(w, "stationField"), QStringLiteral("CID 101"));

    // What the window shows at each wait of the send; the station answers
    // at the first wait for its answer.
    QStringList shown;
    QList<bool> buttonEnabled;
    bool answered = false;
    // The whole send runs inside the click on "Send", so the only way to see the window meanwhile
    // is from the waits. Reading the master side here takes the frames off the line, as a station
    // would; otherwise the terminal's buffer could fill up and the port never finish writing.
    m_waits->onBytesWritten = [&] {
        pty.readAvailable();
        shown << text(w, "messageText");
        // The second value is negated, so that each entry of the list is expected to be true and
        // one search for false covers both buttons.
        buttonEnabled << item(w, "stopButton")->isEnabled() << !item(w, "closePortButton")->isEnabled();
        m_waits->deviceGraceMs = m_core->serialPort.bytesToWrite() > 0 ? 1000 : 0;
    };
    m_waits->onReadyRead = [&] {
        // Noted before the answer is written: the first wait therefore shows the window still
        // waiting, and the next one shows that the answer has come.
        shown << text(w, "messageText");
        buttonEnabled << item(w, "stopButton")->isEnabled() << !item(w, "closePortButton")->isEnabled();
        m_waits->deviceGraceMs = answered ? 0 : 1000;
        // The station answers once and then keeps quiet. The window goes on to wait for silence on
        // the line, which a reply at each wait would keep breaking.
        if (!answered)
            pty.write("{ \"status\" : \"ok\", \"writeConfigId\" : 101 }");
        answered = true;
    };
    SignalLog log(m_core.get(), {"createWindowStatus", "operationStarted", "operationFinished"});
    // Returns when the send is over, answer included, so the comparisons below need no waiting.
    click(item(w, "sendButton"));

    QCOMPARE(log.of("createWindowStatus"), QStringList{"createWindowStatus(CID 101, Ok)"});
    QCOMPARE(log.count("operationStarted"), 1);
    // Takes the number of frames from the log: of an entry like "operationStarted(name, 5)" the
    // part after ", " is "5)", and without the last character "5". If that is no number the result
    // is 0, and the next line fails.
    const int frames = log.of("operationStarted").first().section(", ", 1).chopped(1).toInt();
    QVERIFY(frames > 1);
    QCOMPARE(shown.first(), QStringLiteral("Sending frame 1 of %1").arg(frames));
    // Both places are %1, and a single arg() fills them alike, giving for instance "Sending frame
    // 5 of 5".
    QVERIFY(shown.contains(QStringLiteral("Sending frame %1 of %1").arg(frames)));
    // Said at the first wait for the answer, and as soon as it came, while
    // the line is awaited to fall silent.
    QVERIFY(shown.contains(QStringLiteral("Waiting for the station's answer…")));
    QCOMPARE(shown.last(), QStringLiteral("The station answered; waiting for the line to fall silent"));
    // Stop is there while the send runs; the port stays as it is.
    QVERIFY(!buttonEnabled.contains(false));
    QCOMPARE(text(w, "messageText"), QStringLiteral("The station confirmed the configuration."));
    QVERIFY(item(w, "sendButton")->isEnabled());
    QVERIFY(!item(w, "stopButton")->isEnabled());
    QVERIFY(item(w, "closePortButton")->isEnabled());
}

void TestToolWindows::rs232SaysWhyNothingWasSent_data()
{
    QTest::addColumn<QString>("stationID");
    QTest::addColumn<bool>("badProject");
    QTest::addColumn<bool>("openPort");
    QTest::addColumn<QString>("message");
    // The messages also fix the order of the checks. In the last row the port is closed as well,
    // yet the window speaks of the configuration: that it cannot be built is found before the port
    // is looked at.
    QTest::newRow("no station") << "" << false << true << "Enter or choose the station to configure.";
    QTest::newRow("project fails the check")
        << "CID 100" << true << true << "The project contains errors: nothing was sent. \"Check project\" (F3) lists them.";
    QTest::newRow("port not open") << "CID 100" << false << false << "Open a port first: nothing was sent.";
    // The space is missing from the ID, so it matches no station of the project.
    QTest::newRow("configuration cannot be built")
        << "CID100" << false << false << "Nothing was sent: the configuration of this station cannot be built (see the log).";
}

void TestToolWindows::rs232SaysWhyNothingWasSent()
{
    QFETCH(QString, stationID);
    QFETCH(bool, badProject);
    QFETCH(bool, openPort);
    QFETCH(QString, message);
    Pty pty;
    fillProject();
    // The faulty mask is at CID 102 while the configuration goes to CID 100: an error anywhere in
    // the project stops the send.
    if (badProject)
        m_core->listOfStations[2].mask = QStringLiteral("255.0");
    m_core->serial()->setPortNames([&] { return QStringList{pty.slavePath()}; });
    QQuickWindow *w = open("update_rs232.qml");
    if (openPort)
        click(item(w, "openPortButton"));
    QCOMPARE(m_core->serialPort.isOpen(), openPort);
    item(w, "stationField")->setProperty("text", stationID);
    click(item(w, "sendButton"));
    QCOMPARE(text(w, "messageText"), message);
    // The far end of the line is read as well, since a message that nothing was sent is worth
    // little if bytes went out all the same.
    QVERIFY(pty.readAvailable(0, 50).isEmpty());
}

// --- programmer ------------------------------------------------------------------------------

void TestToolWindows::programmerListsTheProject()
{
    fillProject();
    QQuickWindow *w = open("programmer_window.qml");
    QVERIFY(w);
    QCOMPARE(w->title(), QStringLiteral("Programmer"));
    QCOMPARE(w->size(), QSize(1480, 800));
    const QStringList roles{"numberOfId", "nameOfId", "ipOfDevice", "colorStatus", "checkedStatus", "macOfDevice"};
    // A station that has not reported is grey, and its last column, the hardware address, is
    // empty; hence the "/" at the end of each entry.
    QCOMPARE(rows(modelOf(w, "deviceList"), roles),
             (QStringList{"CID 100/KVT16-1/192.168.108.1/grey/false/", "CID 101/KVT16-2/192.168.108.2/grey/false/",
                          "CID 102/RM1-1/192.168.108.3/grey/false/"}));
    QCOMPARE(item(w, "deviceList")->property("currentIndex").toInt(), -1);
    // Rows of 40 and room for 60 below them.
    QTRY_COMPARE(item(w, "deviceList")->property("contentHeight").toReal(), 3 * 40 + 60.0);
}

void TestToolWindows::programmerCommandsGoToTickedRowsInOrder_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QStringList>("calls");
    // The rows differ in the button and in the ticks. The second one ticks row 2 before row 0 and
    // still expects CID 100 first: the order of the list counts, not the order of the clicks.
    QTest::newRow("reboot the second") << "rebootButton" << QList<int>{1} << QStringList{"reboot(CID 101)"};
    QTest::newRow("delete first and third")
        << "deleteButton" << QList<int>{2, 0} << QStringList{"delete(CID 100, CID 102)"};
    QTest::newRow("write all") << "writeButton" << QList<int>{0, 1, 2}
                               << QStringList{"write(CID 100, CID 101, CID 102)"};
}

void TestToolWindows::programmerCommandsGoToTickedRowsInOrder()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, calls);
    fillProject();
    // The core needs a card, or the round would stop at its first station to ask for one. The test
    // listens at the other end of the pair.
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    StationSocket station(QStringLiteral("sta1"));
    QVERIFY(station.isReady());
    QQuickWindow *w = open("programmer_window.qml");
    for (int row : ticked)
        click(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick"));
    // The window's ticks are checked by themselves first, so that a lost click is not mistaken for
    // a fault in the round.
    QStringList expectedTicks{"false", "false", "false"};
    for (int row : ticked)
        expectedTicks[row] = QStringLiteral("true");
    QCOMPARE(rows(modelOf(w, "deviceList"), {"checkedStatus"}), expectedTicks);

    // One job for the ticked rows, in row order. The buttons stay on while
    // it runs (another round would wait in the queue); the window and its
    // job indicator say which station it is at.
    QList<bool> enabled;
    QStringList shown;
    QStringList indicated;
    // Called at the pauses of the round, which runs inside the click that confirms it. Both texts
    // are taken at the same moment, so the two lists can be compared entry by entry.
    m_waits->onPause = [&](int) {
        enabled << item(w, "rebootButton")->isEnabled();
        shown << text(w, "messageText");
        indicated << text(w, "jobStatusText");
    };
    // Ticking may have left entries; from here on only what the button causes is recorded.
    m_core->calls.clear();
    click(item(w, button.toLatin1().constData()));
    // It asks first; nothing goes before the answer: a write with its plan,
    // delete and reboot with the question of how many stations.
    QVERIFY(m_core->calls.isEmpty());
    // A write shows its plan and its question within the window, whereas delete and reboot open a
    // dialog of their own, so the confirming button is found in different places.
    if (button == QLatin1String("writeButton")) {
        click(item(w, "questionYes"));
    } else {
        auto *confirm = w->findChild<QQuickWindow *>(QStringLiteral("confirmDialog"));
        QVERIFY(confirm && confirm->isVisible());
        click(item(confirm, "confirmYes"));
        QVERIFY(!confirm->isVisible());
    }
    QCOMPARE(m_core->calls, calls);
    QVERIFY(!enabled.isEmpty());
    QVERIFY(!enabled.contains(false));
    QCOMPARE(indicated, shown);
    // Takes the stations out of the expected call: "delete(CID 100, CID 102)" loses everything up
    // to the bracket and the closing one, and is split into CID 100 and CID 102.
    const QStringList stations = calls.first().section('(', 1).chopped(1).split(", ");
    const int n = stations.size();
    // The position is said only in a round of several stations; for CID 100 and CID 102 the first
    // text must contain "CID 100, station 1 of 2".
    QVERIFY2(shown.first().contains((n > 1 ? stations.first() + ", station 1 of " + QString::number(n) : QString())),
             qPrintable(shown.first()));
    if (button == QLatin1String("writeButton")) {
        QVERIFY2(shown.first().startsWith(
                     QStringLiteral("Writing the configuration of 3 stations: CID 100, station 1 of 3, frame 1 of 2, about ")),
                 qPrintable(shown.join(" | ")));
        QVERIFY2(shown.last().startsWith(
                     QStringLiteral("Writing the configuration of 3 stations: CID 102, station 3 of 3, frame 2 of 2")),
                 qPrintable(shown.join(" | ")));
    }
    // Nobody answers the write, so it ends with 0 of 3 acknowledged. Delete and reboot report what
    // was sent and say nothing of acknowledgements.
    const QString done = button == QLatin1String("writeButton") ? QStringLiteral("The configuration was sent to 3 stations. Acknowledged: 0 of 3.")
        : button == QLatin1String("deleteButton")              ? QStringLiteral("The deletion was sent to 2 stations.")
                                                               : QStringLiteral("The reboot was sent to 1 station.");
    QCOMPARE(text(w, "messageText"), done);
    QCOMPARE(text(w, "jobStatusText"), done);
    // And the commands went out, to the ticked stations in row order.
    QStringList addressed;
    // Looks at what really arrived. A datagram without one of the three keys is passed over. The
    // several datagrams to one station follow one another and are counted once; coming back to an
    // earlier station would add a further entry and fail the comparison.
    for (const QNetworkDatagram &d : station.drain()) {
        const QJsonObject o = QJsonDocument::fromJson(d.data()).object();
        for (const char *key : {"rebootId", "deleteConfigId", "writeConfigId"})
            if (o.contains(QLatin1String(key))) {
                const QString id = QStringLiteral("CID %1").arg(o.value(QLatin1String(key)).toInt());
                if (addressed.isEmpty() || addressed.last() != id)
                    addressed << id;
            }
    }
    QCOMPARE(addressed, stations);
}

void TestToolWindows::programmerAsksBeforeDeleteAndReboot_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("yesText");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("closing");
    // Three ways of saying no (the button, Escape, closing the dialog) and the yes. Where the
    // answer is no, the list of calls is empty and no closing message is expected. The question
    // counts stations, with its own wording for one.
    QTest::newRow("reboot 1, Cancel") << "rebootButton" << QList<int>{1} << "Cancel" << "Reboot 1 station?"
                                      << "Reboot" << QStringList() << QString();
    QTest::newRow("reboot 3, Escape") << "rebootButton" << QList<int>{0, 1, 2} << "Escape"
                                      << "Reboot 3 stations?" << "Reboot" << QStringList() << QString();
    QTest::newRow("reboot 1, yes") << "rebootButton" << QList<int>{2} << "yes" << "Reboot 1 station?" << "Reboot"
                                   << QStringList{"reboot(CID 102)"} << "The reboot was sent to 1 station.";
    QTest::newRow("delete 2, title bar")
        << "deleteButton" << QList<int>{0, 2} << "title bar" << "Delete the configuration of 2 stations?"
        << "Delete configuration" << QStringList() << QString();
    QTest::newRow("delete 2, yes") << "deleteButton" << QList<int>{0, 2} << "yes"
                                   << "Delete the configuration of 2 stations?" << "Delete configuration"
                                   << QStringList{"delete(CID 100, CID 102)"}
                                   << "The deletion was sent to 2 stations.";
}

void TestToolWindows::programmerAsksBeforeDeleteAndReboot()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, yesText);
    QFETCH(QStringList, calls);
    QFETCH(QString, closing);
    fillProject();
    // With a card chosen, an empty list of calls can be put down to the answer and not to a round
    // that had no network.
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    QQuickWindow *w = open("programmer_window.qml");
    for (int row : ticked)
        click(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick"));
    m_core->calls.clear();
    click(item(w, button.toLatin1().constData()));
    auto *confirm = w->findChild<QQuickWindow *>(QStringLiteral("confirmDialog"));
    QVERIFY(confirm && confirm->isVisible());
    // Modal to the programmer window alone, so the other windows can still be used while the
    // question is open.
    QCOMPARE(confirm->modality(), Qt::WindowModal);
    QCOMPARE(confirm->transientParent(), w);
    QCOMPARE(text(confirm, "confirmQuestion"), question);
    QCOMPARE(text(confirm, "confirmYes"), yesText);
    if (answer == QLatin1String("yes"))
        click(item(confirm, "confirmYes"));
    else if (answer == QLatin1String("Cancel"))
        click(item(confirm, "confirmCancel"));
    else if (answer == QLatin1String("Escape"))
        QTest::keyClick(confirm, Qt::Key_Escape);
    else
        confirm->close();
    // Lets the dialog finish closing before it is looked at.
    QCoreApplication::processEvents();
    QVERIFY(!confirm->isVisible());
    QCOMPARE(m_core->calls, calls);
    if (!closing.isEmpty())
        QCOMPARE(text(w, "messageText"), closing);
}

void TestToolWindows::programmerWithoutTicksCallsNothing()
{
    fillProject();
    QQuickWindow *w = open("programmer_window.qml");
    m_core->calls.clear();
    // With no row ticked the three commands do not even ask; no job is started.
    for (const char *b : {"writeButton", "deleteButton", "rebootButton"})
        click(item(w, b));
    QCOMPARE(m_core->calls, QStringList());
    // Reading needs no ticks: it is called with an empty station.
    click(item(w, "readButton"));
    QCOMPARE(m_core->calls, QStringList{"read()"});
}

void TestToolWindows::programmerReportsRebuildTheListInPlace()
{
    fillProject();
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    QQuickWindow *w = open("programmer_window.qml");
    click(item(w, "readButton"));
    click(item(waitForItem(w, "deviceRow2"), "tick"));
    // A QPointer turns null when its item is destroyed, so it shows later whether the list kept
    // its row or made a new one.
    QPointer<QQuickItem> firstRow = waitForItem(w, "deviceRow0");

    // The window hands the receiver's report to the core, which redraws;
    // the tick lives in the core and survives.
    emit m_host->receiver()->statusChangedJson("100", "1.2", "a.bin", "00:11:22:33:44:55", "192.168.108.1");
    const QStringList roles{"numberOfId", "colorStatus", "versionOfSoftware", "nameOfSoftware", "macOfDevice",
                            "checkedStatus"};
    QCOMPARE(rows(modelOf(w, "deviceList"), roles),
             (QStringList{"CID 100/green/1.2/a.bin/00:11:22:33:44:55/false", "CID 101/grey////false",
                          "CID 102/grey////true"}));
    QVERIFY(firstRow); // rows are brought up to date, not made anew
    QVERIFY(item(waitForItem(w, "deviceRow2"), "tick")->property("checked").toBool());
    QCOMPARE(m_core->programmer()->tickedStations(), QStringList{"CID 102"});

    // Later reports change their row only; a tick given in between stays.
    click(item(waitForItem(w, "deviceRow0"), "tick"));
    // Watches both ways of bringing the list up to date. The next report must cause a change of
    // one row and no clearing of the list, so exactly one entry is allowed.
    SignalLog refills(m_core.get(), {"clearListOfStationsStatus", "programmerRowChanged"});
    emit m_host->receiver()->statusChangedJson("101", "1.0", "c.bin", "00:11:22:33:44:56", "192.168.108.2");
    QCOMPARE(refills.entries.size(), 1);
    QVERIFY(refills.entries[0].startsWith("programmerRowChanged(1, CID 101"));
    QCOMPARE(rows(modelOf(w, "deviceList"), roles),
             (QStringList{"CID 100/green/1.2/a.bin/00:11:22:33:44:55/true",
                          "CID 101/green/1.0/c.bin/00:11:22:33:44:56/false", "CID 102/grey////true"}));

    // Unticked in the window, ticked all by the core: the boxes follow.
    click(item(waitForItem(w, "deviceRow0"), "tick"));
    QCOMPARE(m_core->programmer()->tickedStations(), QStringList{"CID 102"});
    // The other direction: ticks set in the core have to show in the boxes, also in those the user
    // has clicked before.
    m_core->programmer()->setAllStationsTicked(true);
    for (int row : {0, 1, 2})
        QVERIFY(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick")->property("checked").toBool());
    m_core->programmer()->setAllStationsTicked(false);
    // Leaves one station ticked, the state the window opened at the end must show.
    m_core->programmer()->setStationTicked("CID 102", true);

    // Another address: red. A closed (hidden) window goes on forwarding.
    w->close();
    emit m_host->receiver()->statusChangedJson("100", "1.3", "b.bin", "00:11:22:33:44:55", "10.0.0.1");
    QCOMPARE(rows(modelOf(w, "deviceList"), {"colorStatus", "versionOfSoftware"}),
             (QStringList{"red/1.3", "green/1.0", "grey/"}));

    // A window opened again shows the ticks of before.
    m_host.reset();
    m_host = std::make_unique<DocumentHost>(m_core.get());
    QQuickWindow *again = open("programmer_window.qml");
    QCOMPARE(rows(modelOf(again, "deviceList"), {"checkedStatus"}), (QStringList{"false", "false", "true"}));
}

// A red row shows the address the station reported under the project's; a
// legend names the three colours.
void TestToolWindows::programmerShowsTheReportedAddressOfARedRow()
{
    fillProject();
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    QQuickWindow *w = open("programmer_window.qml");
    // Starts a scan before the reports are handed in, as a user would.
    click(item(w, "readButton"));
    emit m_host->receiver()->statusChangedJson("100", "1.2", "a.bin", "m0", "10.0.0.1");
    emit m_host->receiver()->statusChangedJson("101", "1.2", "a.bin", "m1", "192.168.108.2");
    // The reported address is filled in for the red row alone; at its proper address or without a
    // report it is empty.
    QCOMPARE(rows(modelOf(w, "deviceList"), {"colorStatus", "ipOfDevice", "reportedIp"}),
             (QStringList{"red/192.168.108.1/10.0.0.1", "green/192.168.108.2/", "grey/192.168.108.3/"}));
    // Looked up step by step, from the row to the cell to the text, because each row has items of
    // these names.
    QQuickItem *reported = item(item(waitForItem(w, "deviceRow0"), "ipCell"), "reportedIp");
    QVERIFY(reported->isVisible());
    QCOMPARE(reported->property("text").toString(), QString("reports 10.0.0.1"));
    QVERIFY(!item(item(waitForItem(w, "deviceRow1"), "ipCell"), "reportedIp")->isVisible());
    // Back at its own address, the row turns green and the second line goes.
    emit m_host->receiver()->statusChangedJson("100", "1.2", "a.bin", "m0", "192.168.108.1");
    QCOMPARE(rows(modelOf(w, "deviceList"), {"colorStatus", "reportedIp"}),
             (QStringList{"green/", "green/", "grey/"}));
    QQuickItem *legend = item(w, "legend");
    QVERIFY(legend->isVisible());
    // The legend has to end within the window, and the list has to end above it, or the last rows
    // would be covered.
    QVERIFY(legend->y() + legend->height() <= w->height());
    QVERIFY(item(w, "deviceList")->y() + item(w, "deviceList")->height() <= legend->y());
}

namespace {

QStringList cellTexts(QQuickWindow *w, const char *cell, int rows)
{
    // The texts of one column, from row 0 on. A time of day at the end is cut off, since it
    // changes from run to run: "acknowledged late 12:30:05" becomes "acknowledged late". The rows
    // must exist by now.
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << item(item(w, QStringLiteral("deviceRow%1").arg(r)), cell)
                   ->property("text")
                   .toString()
                   .remove(QRegularExpression(" \\d\\d:\\d\\d:\\d\\d$"));
    return out;
}

} // namespace

// The header's tick ticks every row or none; a write tells its plan first;
// each row then shows its station's result, the summary names those that
// did not acknowledge, and they can be written again.
void TestToolWindows::programmerTicksAllAndShowsEachStationsResult()
{
    fillProject();
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    StationSocket station(QStringLiteral("sta1"));
    QQuickWindow *w = open("programmer_window.qml");
    // The rows are made by the list in its own time; once the last one is there, the others can be
    // used directly.
    waitForItem(w, "deviceRow2");
    click(item(w, "tickAll"));
    QCOMPARE(rows(modelOf(w, "deviceList"), {"checkedStatus"}), (QStringList{"true", "true", "true"}));
    QVERIFY(item(w, "tickAll")->property("checked").toBool());
    // One row without its tick is enough to take the tick from the header.
    click(item(item(w, "deviceRow1"), "tick"));
    QVERIFY(!item(w, "tickAll")->property("checked").toBool());
    // From a mixed state the first click ticks every row and the second none. The click further
    // down ticks all three again for the write.
    click(item(w, "tickAll"));
    click(item(w, "tickAll"));
    QCOMPARE(rows(modelOf(w, "deviceList"), {"checkedStatus"}), (QStringList{"false", "false", "false"}));
    click(item(w, "tickAll"));
    QVERIFY(!item(w, "roundSummary")->isVisible() || text(w, "roundSummary").isEmpty());
    // The ticks survive a "Read configuration" and the reports that redraw the list.
    click(item(w, "readButton"));
    // Sets up one station of each colour: CID 101 answers from its own address, CID 100 from
    // another, CID 102 not at all. The station at another address counts among those that
    // answered, so the summary speaks of 2 answered and 1 silent.
    emit m_host->receiver()->statusChangedJson("101", "1.2", "a.bin", "m1", "192.168.108.2");
    emit m_host->receiver()->statusChangedJson("100", "1.2", "a.bin", "m0", "10.0.0.1");
    QCOMPARE(rows(modelOf(w, "deviceList"), {"colorStatus", "checkedStatus"}),
             (QStringList{"red/true", "green/true", "grey/true"}));
    QVERIFY(item(w, "tickAll")->property("checked").toBool());
    // The scan in counts, and the write warns of the ticked that were not green.
    QTRY_COMPARE(text(w, "scanSummary"), QStringLiteral("2 answered, 1 silent, 1 at another address"));

    click(item(w, "writeButton"));
    QVERIFY2(text(w, "questionDetails").endsWith(QStringLiteral(" Ticked but silent at the last scan: CID 102. "
                                                                "Ticked but at another address at the last scan: CID 100.")),
             qPrintable(text(w, "questionDetails")));
    // The plan is asked of the core again, so the numbers of the window are compared with the
    // core's own and not with figures that would change with the form of the configuration.
    const QVariantMap plan = m_core->rounds()->planWrite({"CID 100", "CID 101", "CID 102"});
    QVERIFY(text(w, "questionDetails").startsWith(plan.value("text").toString()));
    QVERIFY(text(w, "questionDetails").startsWith(QStringLiteral("Stations: 3. Frames: %1, each sent twice: ")
                                                      .arg(plan.value("frames").toInt())));
    m_core->calls.clear();
    click(item(w, "questionYes"));
    QCOMPARE(m_core->calls, QStringList{"write(CID 100, CID 101, CID 102)"});
    // Nobody answered within the wait, which the write waited out.
    QCOMPARE(cellTexts(w, "resultCell", 3), (QStringList{"no answer", "no answer", "no answer"}));
    QCOMPARE(text(w, "roundSummary"), QStringLiteral("0 of 3 acknowledged, 3 no answer (CID 100, CID 101, CID 102)"));
    // Retry is for stations that were written and did not answer, Continue for those a stopped
    // round never reached. This round ran to its end, so only Retry is offered.
    QVERIFY(item(w, "retryButton")->isVisible());
    QVERIFY(!item(w, "continueButton")->isVisible());
    QVERIFY(item(w, "exportResultsButton")->isVisible());

    // One answers late; the other two are written again.
    m_core->acknowledgements()->configurationAcknowledged(QStringLiteral("101"));
    QCOMPARE(cellTexts(w, "resultCell", 3), (QStringList{"no answer", "acknowledged late", "no answer"}));
    QCOMPARE(text(w, "roundSummary"), QStringLiteral("1 of 3 acknowledged, 1 of them late, 2 no answer (CID 100, CID 102)"));
    m_core->calls.clear();
    click(item(w, "retryButton"));
    QCOMPARE(m_core->calls, QStringList{"write(CID 100, CID 102)"});
    // The retry leaves CID 101 out and must not wipe its result either.
    QCOMPARE(cellTexts(w, "resultCell", 3), (QStringList{"no answer", "acknowledged late", "no answer"}));
}

// Stop ends the round after the frame in hand; Continue goes on from the
// next station not yet written.
void TestToolWindows::programmerStopsAndContinues()
{
    fillProject();
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    StationSocket station(QStringLiteral("sta1"));
    QQuickWindow *w = open("programmer_window.qml");
    waitForItem(w, "deviceRow2");
    // There is nothing to stop until a round runs.
    QVERIFY(!item(w, "stopButton")->isEnabled());
    click(item(w, "tickAll"));
    QList<bool> stopOn;
    // Presses Stop from within the round, at the pause where n is 1. The round is still at its
    // first station then, so that one counts as sent and the other two are left over.
    m_waits->onPause = [&](int n) {
        stopOn << item(w, "stopButton")->isEnabled();
        if (n == 1)
            click(item(w, "stopButton"));
    };
    click(item(w, "rebootButton"));
    click(item(w->findChild<QQuickWindow *>(QStringLiteral("confirmDialog")), "confirmYes"));
    QVERIFY(!stopOn.isEmpty() && !stopOn.contains(false));
    // The round that Continue starts runs without the hook, so nothing presses Stop in it.
    m_waits->onPause = {};
    QVERIFY(item(w, "continueButton")->isVisible());
    QVERIFY(!item(w, "retryButton")->isVisible());
    QVERIFY(!item(w, "stopButton")->isEnabled());
    QCOMPARE(cellTexts(w, "resultCell", 3), (QStringList{"sent", "not sent: stopped before it", "not sent: stopped before it"}));
    m_core->calls.clear();
    click(item(w, "continueButton"));
    // One new job for what was left. The summary then counts both parts together: 3 of 3 stations.
    QCOMPARE(m_core->calls.size(), 1);
    QVERIFY(!item(w, "continueButton")->isVisible());
    QCOMPARE(text(w, "roundSummary"), QStringLiteral("Sent to 3 of 3 stations"));
}

void TestToolWindows::programmerStopsWithoutACard()
{
    fillProject();
    QQuickWindow *w = open("programmer_window.qml");
    for (int row : {0, 1, 2})
        click(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick"));
    // init() makes a new core with empty settings and this test chooses no card, so the round has
    // to ask for one.
    SignalLog log(m_core.get(), {"needSelectNetworkCard"});
    m_core->calls.clear();
    click(item(w, "rebootButton"));
    click(item(w->findChild<QQuickWindow *>(QStringLiteral("confirmDialog")), "confirmYes"));
    // The job does start; the missing card is noticed when the first station is to be sent to.
    QCOMPARE(m_core->calls, QStringList{"reboot(CID 100, CID 101, CID 102)"});
    // Asked once, at the first station; nothing went to the others.
    QCOMPARE(log.count("needSelectNetworkCard"), 1);
    // CID 100 is left over as well, since nothing reached it, so the round can be repeated in
    // full.
    QCOMPARE(m_core->jobs()->lastResult().remaining(), (QStringList{"CID 100", "CID 101", "CID 102"}));
    QCOMPARE(text(w, "messageText"), QStringLiteral("Choose a network card, then send again."));
}

void TestToolWindows::programmerReportsAConfigurationThatCannotBeBuilt()
{
    fillProject();
    // Only CID 101 gets the fault, yet the plan names both ticked stations as getting nothing.
    m_core->listOfStations[1].keys = {Kit::key("1", "9")}; // no such function
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    QQuickWindow *w = open("programmer_window.qml");
    for (int row : {0, 1})
        click(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick"));
    click(item(w, "writeButton"));
    // The plan says so before the write...
    QVERIFY2(text(w, "questionDetails").contains(QStringLiteral("nothing is sent to them: CID 100, CID 101.")),
             qPrintable(text(w, "questionDetails")));
    // ...and with no station to write, there is nothing to confirm: the
    // findings come first, and nothing is offered to retry afterwards.
    QVERIFY2(text(w, "questionDetails").contains(QStringLiteral("Fix the findings first (F3).")),
             qPrintable(text(w, "questionDetails")));
    QVERIFY(!item(w, "questionYes")->isEnabled());
    m_core->calls.clear();
    // A click on the disabled button must have no effect; the empty list of calls shows that no
    // job was started.
    click(item(w, "questionYes"));
    QVERIFY(m_core->calls.isEmpty());
    click(item(w, "questionCancel"));
    QVERIFY(!item(w, "retryButton")->isVisible());
    QVERIFY(!item(w, "continueButton")->isVisible());
}

// On a 1366-wide screen the programmer window is 1356 wide: every column stays
// in view, the result takes what is left, and a long name shows its
// beginning with a mark that it goes on.
void TestToolWindows::programmerColumnsFitANarrowWindow()
{
    fillProject();
    // A name too long for its column at each of the widths tried below, 1480 included.
    m_core->listOfStations[1].name = QStringLiteral("Workshop number three, north wing, second floor");
    QQuickWindow *w = open("programmer_window.qml");
    QVERIFY(w);
    // Counts the marks that can be seen in a row. Row 0, with its short texts, must have none and
    // row 1 exactly one, for the long name.
    const auto cutMarks = [&](int row) {
        int shown = 0;
        for (QQuickItem *mark : waitForItem(w, QStringLiteral("deviceRow%1").arg(row))->findChildren<QQuickItem *>("cutMark"))
            shown += mark->isVisible() ? 1 : 0;
        return shown;
    };
    // Width of the window, and of the result column in it (the others grow
    // with a wide window, the journal's state among them).
    for (const auto &[width, resultWidth] : {std::pair{1480, 184}, {1356, 184}, {1200, 180}, {900, 180}}) {
        w->setWidth(width);
        QQuickItem *result = item(waitForItem(w, "deviceRow0"), "resultCell");
        QTRY_COMPARE(result->width(), qreal(resultWidth));
        // At 1480 and 1356 the result column has 184 and must end at least 5 before the window's
        // edge. At 1200 and 900 it is down to 180, and its right end is not asked about.
        if (resultWidth > 180)
            QTRY_VERIFY(result->mapToScene(QPointF(result->width(), 0)).x() <= width - 5);
        QCOMPARE(cutMarks(0), 0);
        QCOMPARE(cutMarks(1), 1);
        // The commands wrap rather than reach past the window's edge.
        for (const char *button : {"readButton", "writeButton", "deleteButton", "rebootButton", "stopButton",
                                   "stopAfterStationButton"}) {
            QQuickItem *b = item(w, button);
            QTRY_VERIFY2(b->mapToScene(QPointF(b->width(), 0)).x() <= width - 5, button);
        }
        QQuickItem *status = item(w, "roundStatus");
        // The status stands either below the commands or to the right of the last button,
        // depending on whether they wrap; both are accepted, an overlap is not.
        QVERIFY(status->y() >= item(w, "commands")->y() + item(w, "commands")->height()
                || status->x() >= item(w, "stopAfterStationButton")->mapToScene(
                       QPointF(item(w, "stopAfterStationButton")->width(), 0)).x());
    }
}

// A window larger than the screen is made to fit it, title bar included;
// one placed partly off it comes back inside; others stay as they are.
void TestToolWindows::windowsAreFittedToTheScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("fitted");
    // The rows show the margins: 5 at the left and right, 30 at the top, 10 at the bottom. On 1366
    // by 768 that leaves 1356 by 728, starting at (5, 30).
    QTest::newRow("programmer on a laptop") << QRect(-57, -16, 1480, 800) << QSize(1366, 768) << QRect(5, 30, 1356, 728);
    QTest::newRow("programmer on a full HD screen") << QRect(220, 140, 1480, 800) << QSize(1920, 1080)
                                                 << QRect(220, 140, 1480, 800);
    QTest::newRow("site diagram on a laptop") << QRect(133, 4, 1100, 760) << QSize(1366, 768) << QRect(133, 30, 1100, 728);
    // 134 + 680 = 814 lies below the last usable line, 768 - 10 = 758, so the window moves up to
    // 758 - 680 = 78 and keeps its size.
    QTest::newRow("a cascade below the screen") << QRect(323, 134, 900, 680) << QSize(1366, 768)
                                                << QRect(323, 78, 900, 680);
    // 1200 + 400 = 1600 is beyond 1366 - 5 = 1361, so the window moves left to 1361 - 400 = 961.
    QTest::newRow("past the right edge") << QRect(1200, 100, 400, 400) << QSize(1366, 768) << QRect(961, 100, 400, 400);
    QTest::newRow("fits already") << QRect(483, 184, 400, 400) << QSize(1366, 768) << QRect(483, 184, 400, 400);
}

void TestToolWindows::windowsAreFittedToTheScreen()
{
    QFETCH(QRect, window);
    QFETCH(QSize, screen);
    QFETCH(QRect, fitted);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The function is plain JavaScript, so a small object is made around it that C++ can call.
    // Sizes of screens that are not there can be tried this way, without opening a window.
    component.setData("import QtQml 2.15\n"
                      "import \"qrc:/documents.js\" as Documents\n"
                      "QtObject { function fit(x, y, w, h, sw, sh) { return Documents.fittedGeometry(x, y, w, h, sw, sh) } }",
                      QUrl(QStringLiteral("qrc:/fit_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // A function of a QML object takes its arguments and returns its result as QVariant, so the
    // call has to be written with that type throughout.
    QVariant g;
    QVERIFY(QMetaObject::invokeMethod(object.get(), "fit", Q_RETURN_ARG(QVariant, g), Q_ARG(QVariant, window.x()),
                                      Q_ARG(QVariant, window.y()), Q_ARG(QVariant, window.width()),
                                      Q_ARG(QVariant, window.height()), Q_ARG(QVariant, screen.width()),
                                      Q_ARG(QVariant, screen.height())));
    // The result is a JavaScript object and arrives as a QJSValue inside the QVariant; it has to
    // be unwrapped before it can be read as a map.
    const QVariantMap m = g.value<QJSValue>().toVariant().toMap();
    QCOMPARE(QRect(m.value("x").toInt(), m.value("y").toInt(), m.value("width").toInt(), m.value("height").toInt()),
             fitted);
}

// --- firmware -----------------------------------------------------------------------------------

void TestToolWindows::firmwareKeyStartsFromTheSettingAndIsHidden()
{
    QQuickWindow *plain = open("firmware.qml");
    QCOMPARE(plain->title(), QStringLiteral("Software Update"));
    QCOMPARE(plain->size(), QSize(900, 680));
    // init() has emptied the settings, so the first window shows the fields without defaults.
    QCOMPARE(text(plain, "keyField"), QString());
    QCOMPARE(text(plain, "pathText"), QString());

    // Stored while the first window is open; a window opened afterwards starts from them.
    QSettings().setValue(QStringLiteral("firmware/defaultKey"), keyText);
    QSettings().setValue(QStringLiteral("firmware/defaultFileUrl"), QStringLiteral("file:///opt/fw/kvt16.bin"));
    QQuickWindow *w = open("firmware.qml");
    QQuickItem *key = item(w, "keyField");
    QCOMPARE(key->property("text").toString(), keyText);
    QCOMPARE(text(w, "pathText"), QStringLiteral("file:///opt/fw/kvt16.bin"));
    QCOMPARE(key->property("echoMode").toInt(), 2); // dots
    QCOMPARE(text(w, "keyLength"), QStringLiteral("16/16"));
    click(item(w, "showKeyButton"));
    // 0 is the normal echo mode, in which the characters can be read; the button switches back and
    // forth between the two.
    QCOMPARE(key->property("echoMode").toInt(), 0);
    click(item(w, "showKeyButton"));
    QCOMPARE(key->property("echoMode").toInt(), 2);
}

void TestToolWindows::firmwareGeneratesOnlyWithSixteenCharacters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("generated");
    QTest::addColumn<QString>("problem"); // shown beside the key
    const QString length = QStringLiteral("The key needs exactly 16 characters; it has %1.");
    const QString foreign = QStringLiteral("The key may hold only Latin letters, digits, spaces and ASCII signs: "
                                           "character %1 is not one of them.");
    // One row on each side of 16, and the empty key. In the last two rows the length is right and
    // the characters are not: the message then names the first one that does not fit, counted from
    // 1.
    QTest::newRow("15 characters") << keyText.left(15) << false << length.arg(15);
    QTest::newRow("16 characters") << keyText << true << "";
    QTest::newRow("17 characters") << keyText + "x" << false << length.arg(17);
    QTest::newRow("empty") << "" << false << length.arg(0);
    QTest::newRow("16 Cyrillic") << QString::fromUtf8("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ") << false << foreign.arg(1);
    // Replaces the fourth character by a tab, so the key still has 16 characters and the position
    // reported is 4.
    QTest::newRow("a tab") << keyText.left(3) + '\t' + keyText.mid(4) << false << foreign.arg(4);
}

void TestToolWindows::firmwareGeneratesOnlyWithSixteenCharacters()
{
    QFETCH(QString, key);
    QFETCH(bool, generated);
    QFETCH(QString, problem);
    const QString url = writeImage(4100);
    QQuickWindow *w = open("firmware.qml");
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Accepted: " + url));
    call(w, "chooseFile", url);
    QCOMPARE(text(w, "pathText"), url);
    item(w, "keyField")->setProperty("text", key);
    // The button says no before it is pressed, and the reason stands beside the key.
    QCOMPARE(item(w, "generateButton")->isEnabled(), generated);
    QCOMPARE(text(w, "keyProblem"), problem);

    LogCapture logs;
    m_core->calls.clear();
    // The stamp is in whole seconds: made at 10:00:00.7 it reads 10:00:00, earlier than the moment
    // before the click. The second on either side allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(item(w, "generateButton"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    if (!generated) {
        QCOMPARE(m_core->calls, QStringList());
        // No result field may hold anything after a refused key, nor may there be a message: the
        // reason stands beside the key already.
        for (const char *value : {"sizeText", "md5Text", "versionText", "timeStampText", "encPathText", "messageText"})
            QCOMPARE(text(w, value), QString());
        return;
    }
    const QString stamp = text(w, "timeStampText");
    // The stamp shown is the very one handed to the core, not one taken a second time.
    QCOMPARE(m_core->calls, QStringList{QStringLiteral("encrypt(%1, %2)").arg(url, stamp)});
    const QDateTime at = QDateTime::fromString(stamp, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QVERIFY2(at.isValid() && at >= before && at <= after, qPrintable(stamp));
    // The size of the encrypted image, not that of the file, which has 4100 bytes.
    QCOMPARE(text(w, "sizeText"), QStringLiteral("4112 bytes"));
    // An MD5 sum written out in hexadecimal has 32 digits.
    QCOMPARE(text(w, "md5Text").size(), 32);
    QCOMPARE(text(w, "versionText"), QStringLiteral("no version marker")); // an image of "i" bytes
    QCOMPARE(text(w, "encPathText"), url + QStringLiteral(".enc"));
    // The key went to the encryption and nowhere else.
    for (const QString &line : logs.all())
        QVERIFY2(!line.contains(key), qPrintable(line));
}

void TestToolWindows::firmwareTimeStampFormat()
{
    QQuickWindow *w = open("firmware.qml");
    // Day before month, and each part with its leading zero.
    QCOMPARE(call(w, "timeStampOf", QDateTime(QDate(2023, 2, 1), QTime(9, 5, 3))).toString(),
             QStringLiteral("01.02.2023 09:05:03"));
    // 250000 ms are 4 minutes and 10 seconds; from minutes on, the seconds are dropped.
    QCOMPARE(call(w, "timeLeftText", 4 * 60000 + 10000).toString(), QStringLiteral("about 4 min left"));
    QCOMPARE(call(w, "timeLeftText", 12000).toString(), QStringLiteral("about 12 s left"));
}

void TestToolWindows::firmwareReportsAnImageThatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The kinds of path at which no image can be had. The test makes the object the kind calls
    // for, then expects the reason after a common beginning.
    QTest::newRow("missing") << "missing" << "Cannot read the firmware file: No such file or directory";
    QTest::newRow("empty") << "empty" << "The firmware file is empty.";
    QTest::newRow("named pipe") << "fifo" << "Cannot read the firmware file: It is a named pipe, not a regular file.";
    QTest::newRow("/dev/zero") << "/dev/zero" << "Cannot read the firmware file: It is a device, not a regular file.";
    // Read and encrypted, but its .enc cannot be written: no path is shown as written.
    QTest::newRow(".enc is a folder") << "enc folder" << "Cannot write %1.enc: It is a folder, not a file.";
}

void TestToolWindows::firmwareReportsAnImageThatCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // For "missing" nothing is created here, so the path leads nowhere.
    QString path = m_dir->filePath(QStringLiteral("image.bin"));
    if (kind == "empty")
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "/dev/zero")
        path = kind;
    if (kind == "enc folder") {
        QFile image(path);
        QVERIFY(image.open(QIODevice::WriteOnly) && image.write(QByteArray(4096, 'i')) == 4096);
        // A folder in the place of the output file: reading and encrypting succeed, and the
        // failure comes only when the result is to be written.
        QVERIFY(QDir().mkdir(path + ".enc"));
        reason = reason.arg(path);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: cannot write "));
    }
    QQuickWindow *w = open("firmware.qml");
    call(w, "chooseFile", QUrl::fromLocalFile(path).toString());
    item(w, "keyField")->setProperty("text", keyText);
    {
        // Once a pipe froze the window for ever, and /dev/zero for seconds.
        Watchdog watchdog("generating from " + kind.toStdString(), 5000,
                          Watchdog::feedPipe(QFile::encodeName(path).toStdString()));
        // The click returns when the generation is over. Were a read to block, the test itself
        // would hang here, which is why the watchdog is set first.
        click(item(w, "generateButton"));
        QVERIFY2(watchdog.stop(), "the window froze");
    }
    QCOMPARE(text(w, "messageText"), "The encrypted firmware was not made: " + reason);
    // After a failure no size, sum or path may be left that looks like a finished image, not even
    // where only the writing failed.
    QCOMPARE(text(w, "sizeText"), QString());
    QCOMPARE(text(w, "md5Text"), QString());
    QCOMPARE(w->property("encPathText").toString(), QString());
}

void TestToolWindows::firmwareUploadTargetAndProgress()
{
    fillProject();
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    QQuickWindow *w = open("firmware.qml");
    call(w, "chooseFile", writeImage(4096)); // 4112 bytes to upload: 9 chunks
    item(w, "keyField")->setProperty("text", keyText);
    click(item(w, "generateButton"));

    // "..." chooses the target; ticking "Send to everyone" hides it.
    click(item(w, "pickerButton"));
    QList<QQuickWindow *> pickers = w->findChildren<QQuickWindow *>();
    QCOMPARE(pickers.size(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(pickers.first()));
    doubleClick(waitForItem(pickers.first(), "assignmentRow2"));
    QCOMPARE(text(w, "stationField"), QStringLiteral("CID 102"));
    // Remembered before the click, to be compared once the station field is hidden.
    const qreal boxX = item(w, "everyoneBox")->x();
    click(item(w, "everyoneBox"));
    // Hidden by opacity and not by visible: layouts leave out invisible items, which would move
    // the box away from under the pointer. Items that are merely transparent still take clicks and
    // keys, so they have to be disabled too.
    for (const char *hidden : {"stationField", "pickerButton", "stationLabel"})
        QVERIFY2(item(w, hidden)->opacity() == 0, hidden);
    for (const char *off : {"stationField", "pickerButton"})
        QVERIFY2(!item(w, off)->isEnabled(), off);
    // The box stays where it was clicked.
    QCOMPARE(item(w, "everyoneBox")->x(), boxX);

    // Everything stays usable while the upload runs; Stop is there.
    QStringList shown;
    QList<bool> enabled;
    // The upload runs inside the click, so the window is looked at during its pauses.
    m_waits->onPause = [&](int) {
        shown << text(w, "messageText");
        enabled << item(w, "uploadButton")->isEnabled() << item(w, "generateButton")->isEnabled()
                << item(w, "stopUploadButton")->isEnabled();
    };
    m_core->calls.clear();
    click(item(w, "uploadButton"));
    // The station field's text is still passed.
    QCOMPARE(m_core->calls, QStringList{"upload(CID 102, true)"});
    QCOMPARE(shown.first(), QStringLiteral("Chunk 1 of 9, about 3 s left"));
    QCOMPARE(shown.last(), QStringLiteral("Chunk 9 of 9, about 1 s left"));
    QVERIFY(!enabled.contains(false));
    QCOMPARE(text(w, "messageText"), QStringLiteral("The firmware was sent: 9 chunks."));
    QVERIFY(!item(w, "stopUploadButton")->isEnabled());

    // Taking the tick away brings the field back, ready for use.
    click(item(w, "everyoneBox"));
    QCOMPARE(item(w, "stationField")->opacity(), 1.0);
    QVERIFY(item(w, "stationField")->isEnabled());
}

void TestToolWindows::firmwareWarnsOfAmbiguousTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("everyone");
    QTest::addColumn<QString>("ending");
    // The warning names the last three digits of a longer number: 1234 ends in 234 and 65000 in
    // 000. A number of three digits needs none, nor does an upload to everyone, whose target does
    // not count.
    QTest::newRow("four digits") << "CID 1234" << false << "234";
    QTest::newRow("five digits") << "CID 65000" << false << "000";
    QTest::newRow("three digits") << "CID 123" << false << "";
    QTest::newRow("to everyone") << "CID 1234" << true << "";
}

void TestToolWindows::firmwareWarnsOfAmbiguousTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, everyone);
    QFETCH(QString, ending);
    QQuickWindow *w = open("firmware.qml");
    item(w, "stationField")->setProperty("text", target);
    item(w, "everyoneBox")->setProperty("checked", everyone);
    QQuickItem *warning = item(w, "ambiguityWarning");
    QCOMPARE(warning->isVisible(), !ending.isEmpty());
    // The ending is searched for with a space on each side, so that 234 is not found within 1234.
    if (!ending.isEmpty())
        QVERIFY2(warning->property("text").toString().contains(" ends in " + ending + " "),
                 qPrintable(warning->property("text").toString()));
}

void TestToolWindows::firmwareUploadWithoutAnImageSaysSo()
{
    fillProject();
    QQuickWindow *w = open("firmware.qml");
    item(w, "stationField")->setProperty("text", QStringLiteral("CID 100"));
    click(item(w, "uploadButton"));
    QCOMPARE(text(w, "messageText"), QStringLiteral("Nothing to upload: generate the encrypted firmware first."));
    // Nothing was waited for, so the upload ended before its first chunk.
    QCOMPARE(m_waits->waits.size(), 0);
}

// The core keeps one image: a second window's generation replaces it, and
// the first window stops showing results an upload would no longer send.
void TestToolWindows::firmwareWindowsKeepTheirOwnResults()
{
    const QString url = writeImage(64);
    QQuickWindow *first = open("firmware.qml");
    QQuickWindow *second = open("firmware.qml");
    for (QQuickWindow *w : {first, second}) {
        // Both windows get the same file and key, so the results tell apart only which of them
        // generated last.
        call(w, "chooseFile", url);
        item(w, "keyField")->setProperty("text", keyText);
    }
    click(item(first, "generateButton"));
    QCOMPARE(text(first, "sizeText"), QStringLiteral("64 bytes"));
    // Results belong to the window that asked for them; the other one stays empty.
    QCOMPARE(text(second, "sizeText"), QString());

    click(item(second, "generateButton"));
    QCOMPARE(text(second, "sizeText"), QStringLiteral("64 bytes"));
    // The earlier result is cleared and a message says why. Left standing, it would describe an
    // image the core no longer has.
    QCOMPARE(text(first, "sizeText"), QString());
    QVERIFY(text(first, "messageText").startsWith(QStringLiteral("Another firmware window")));
}

// The classes with Q_OBJECT are defined in this source and not in a header, so the output of moc
// has to be included at its end, after their definitions; without it the program does not link.
NETNS_GUI_TEST_MAIN(TestToolWindows)
#include "tst_tool_windows.moc"
