// The tool windows driven as a user drives them, with the real core: the
// verification window's lines, the network window's Ok and Cancel, the RS232
// window against a pseudo-terminal (this test plays the station), the
// programmer window's ticks and commands, and the firmware window. The core's
// waits are recorded, not spent; datagrams stay inside a network namespace
// this test creates.
#include "AppCore.h"
#include "DocumentHost.h"
#include "FakeWaits.h"
#include "LogCapture.h"
#include "NetNamespace.h"
#include "ProjectRecords.h"
#include "Pty.h"
#include "QuickDriver.h"
#include "Receiver.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Quick;

namespace {

// The core as the documents see it, recording the calls whose arguments the
// tests look at and forwarding them.
class RecordingCore : public AppCore
{
    Q_OBJECT

public:
    QStringList calls;

public slots:
    void rebootMcuByJson(QString nameId)
    {
        calls << QStringLiteral("reboot(%1)").arg(nameId);
        AppCore::rebootMcuByJson(nameId);
    }
    void deleteConfigMcuByJson(QString nameId)
    {
        calls << QStringLiteral("delete(%1)").arg(nameId);
        AppCore::deleteConfigMcuByJson(nameId);
    }
    void writeConfigMcuByJson(QString nameId)
    {
        calls << QStringLiteral("write(%1)").arg(nameId);
        AppCore::writeConfigMcuByJson(nameId);
    }
    void readStatusFromStations(QString nameID)
    {
        calls << QStringLiteral("read(%1)").arg(nameID);
        AppCore::readStatusFromStations(nameID);
    }
    void startLoadFirmware(QString stationID, bool state)
    {
        calls << QStringLiteral("upload(%1, %2)").arg(stationID, state ? "true" : "false");
        AppCore::startLoadFirmware(stationID, state);
    }
    void encryptionBinFile(QUrl pathFile, QString key, QString dateTime)
    {
        // The key is not recorded: nothing of the window's may keep it.
        calls << QStringLiteral("encrypt(%1, %2)").arg(pathFile.toString(), dateTime);
        AppCore::encryptionBinFile(pathFile, key, dateTime);
    }
};

const QString keyText = QStringLiteral("k3y-0f-16-chars!");

} // namespace

class TestToolWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // verification
    void verificationLines_data();
    void verificationLines();
    void verificationOfABadIp();
    void everyVerificationWindowTakesEveryFinding();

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
    void rs232SendShowsProgressAndTheAnswer();
    void rs232SaysWhyNothingWasSent_data();
    void rs232SaysWhyNothingWasSent();

    // programmer
    void programmerListsTheProject();
    void programmerCommandsGoToTickedRowsInOrder_data();
    void programmerCommandsGoToTickedRowsInOrder();
    void programmerWithoutTicksCallsNothing();
    void programmerReportsRebuildTheListInPlace();
    void programmerStopsWithoutACard();
    void programmerReportsAConfigurationThatCannotBeBuilt();

    // firmware
    void firmwareKeyStartsFromTheSettingAndIsHidden();
    void firmwareGeneratesOnlyWithSixteenCharacters_data();
    void firmwareGeneratesOnlyWithSixteenCharacters();
    void firmwareTimeStampFormat();
    void firmwareReportsAnImageThatCannotBeRead();
    void firmwareUploadTargetAndProgress();
    void firmwareWarnsOfAmbiguousTargets_data();
    void firmwareWarnsOfAmbiguousTargets();
    void firmwareUploadWithoutAnImageSaysSo();
    void firmwareWindowsKeepTheirOwnResults();

private:
    QQuickWindow *open(const char *document);
    QString text(QObject *root, const char *name) { return item(root, name)->property("text").toString(); }
    void fillProject();
    QString writeImage(int size);

    QTemporaryDir m_settingsDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    std::unique_ptr<RecordingCore> m_core;
    FakeWaits *m_waits = nullptr;
    std::unique_ptr<DocumentHost> m_host;
};

void TestToolWindows::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
    // Settings go to a folder of this test, never to the user's.
    QVERIFY(m_settingsDir.isValid());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ZelmarToolWindowsTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmarToolWindowsTest"));
}

void TestToolWindows::init()
{
    m_oldCwd = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_dir->path());
    QSettings().clear();
    m_core = std::make_unique<RecordingCore>();
    m_waits = installFakeWaits(*m_core);
    m_host = std::make_unique<DocumentHost>(m_core.get());
}

void TestToolWindows::cleanup()
{
    m_host.reset();
    m_core.reset();
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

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
    m_core->listOfStations = {makeStation("KVT16-1", "CID 100", "192.168.108.1"),
                              makeStation("KVT16-2", "CID 101", "192.168.108.2"),
                              makeStation("RM1-1", "CID 102", "192.168.108.3")};
}

QString TestToolWindows::writeImage(int size)
{
    const QString path = m_dir->filePath(QStringLiteral("image.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QByteArray(size, 'i'));
    return QUrl::fromLocalFile(path).toString();
}

// --- verification ------------------------------------------------------------------

void TestToolWindows::verificationLines_data()
{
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
    QCOMPARE(w->size(), QSize(400, 400));
    if (line.startsWith(QLatin1String("KVT16-1 ")))
        QVERIFY(QMetaObject::invokeMethod(m_core.get(), signal.toLatin1().constData(),
                                          Q_ARG(QString, QStringLiteral("KVT16-1"))));
    else
        QVERIFY(QMetaObject::invokeMethod(m_core.get(), signal.toLatin1().constData()));
    QCOMPARE(text(w, "verificationText"), line);
}

void TestToolWindows::verificationOfABadIp()
{
    fillProject();
    m_core->listOfStations[0].ip = QStringLiteral("192.168.0.300");
    QQuickWindow *w = open("verification.qml");
    QVERIFY(w);
    m_core->startVerificationStations();
    QCOMPARE(text(w, "verificationText"), QStringLiteral("Something went wrong\nKVT16-1 IP is not valid"));

    m_core->listOfStations[0].ip = QStringLiteral("192.168.0.30");
    QQuickWindow *second = open("verification.qml");
    m_core->startVerificationStations();
    QCOMPARE(text(second, "verificationText"), QStringLiteral("The project does not contain errors"));
}

// Windows of earlier checks, closed since, take the findings of later ones;
// so do those of a serial send's check.
void TestToolWindows::everyVerificationWindowTakesEveryFinding()
{
    fillProject();
    QQuickWindow *first = open("verification.qml");
    m_core->startVerificationStations();
    first->close();
    QQuickWindow *second = open("verification.qml");
    m_core->listOfStations[1].gateway = QStringLiteral("x");
    m_core->sendConfigJsonToStation(QStringLiteral("CID 100"));
    QCOMPARE(text(first, "verificationText"),
             QStringLiteral("The project does not contain errors\nSomething went wrong\nKVT16-2 gateway is not valid"));
    QCOMPARE(text(second, "verificationText"), QStringLiteral("Something went wrong\nKVT16-2 gateway is not valid"));
}

// --- network ---------------------------------------------------------------------------

void TestToolWindows::networkWindowListsCardsWithAddresses()
{
    QQuickWindow *w = open("network.qml");
    QVERIFY(w);
    QCOMPARE(w->title(), QStringLiteral("Network"));
    QCOMPARE(w->size(), QSize(300, 300));
    QVERIFY(item(w, "noCards")->isVisible());
    m_core->getNetworkList();
    QObject *model = w->findChild<QObject *>(QStringLiteral("listModelCards"));
    QStringList cards = rows(model, {"name", "addresses", "selected"});
    cards.sort();
    QCOMPARE(cards, (QStringList{"sta0/192.0.2.1/false", "sta1/192.0.2.2/false"}));
    QVERIFY(!item(w, "noCards")->isVisible());
    // The button's value is the name alone; the addresses are shown beside it.
    QQuickItem *button = waitForItem(w, "card_sta1");
    QCOMPARE(button->property("text").toString(), QStringLiteral("sta1"));
    QCOMPARE(text(button, "cardAddresses"), QStringLiteral("192.0.2.2"));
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
    QSignalSpy reports(m_host->receiver(), &Receiver::statusChangedJson);
    QQuickWindow *w = open("network.qml");
    m_core->getNetworkList();
    const QByteArray report = R"({"ID": 120, "Version": "1.2", "fwName": "a.bin", "IP": "192.0.2.9", "MAC": "m"})";
    QVERIFY(station.sendToGroup(report));
    QTest::qWait(300);
    QCOMPARE(reports.count(), 0);

    QTest::ignoreMessage(QtDebugMsg, "clicked: sta1");
    click(waitForItem(w, "card_sta1"));
    QCOMPARE(w->property("currentCardNetwork").toString(), QStringLiteral("sta1"));
    QCOMPARE(w->title(), QStringLiteral("Network sta1"));
    click(item(w, "okButton"));
    QCOMPARE(m_core->currentNetworkCard, QStringLiteral("sta1"));
    QVERIFY(!w->isVisible());

    // From now on the receiver hears the reports that reach sta1.
    QTRY_VERIFY_WITH_TIMEOUT((station.sendToGroup(report), reports.count() > 0), 3000);
    QCOMPARE(reports.first().first().toString(), QStringLiteral("120"));
}

void TestToolWindows::networkOkKeepsTheCardChosenBefore()
{
    m_core->saveCurrentNetworkCard(QStringLiteral("sta1"));
    QQuickWindow *w = open("network.qml");
    m_core->getNetworkList();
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
    QVERIFY(w->isVisible());
    QCOMPARE(w->title(), QStringLiteral("Network"));
    QCOMPARE(w->property("currentCardNetwork").toString(), QString());
    QVERIFY(!item(w, "card_sta0")->property("checked").toBool());
    QVERIFY(!item(w, "card_sta1")->property("checked").toBool());
    // Nothing is saved until "Ok", which then saves no card.
    QCOMPARE(m_core->currentNetworkCard, QStringLiteral("sta1"));
    click(item(w, "okButton"));
    QCOMPARE(m_core->currentNetworkCard, QString());
}

// --- RS232 ---------------------------------------------------------------------------------

void TestToolWindows::rs232PollsThePorts()
{
    QStringList present{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
    m_core->serialPortNames = [&] { return present; };
    QQuickWindow *w = open("update_rs232.qml");
    QVERIFY(w);
    QCOMPARE(w->title(), QStringLiteral("Download configuration via RS232"));
    QCOMPARE(w->size(), QSize(270, 400));
    QObject *ports = w->findChild<QObject *>(QStringLiteral("portModel"));
    // The first scan comes at once.
    QCOMPARE(rows(ports, {"name"}), (QStringList{"ttyUSB0", "ttyUSB1"}));
    QCOMPARE(item(w, "portComboBox")->property("currentText").toString(), QStringLiteral("ttyUSB0"));
    QCOMPARE(item(w, "speedComboBox")->property("currentText").toString(), QStringLiteral("115200"));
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
    m_core->serialPortNames = [&] { return QStringList{pty.slavePath()}; };
    QQuickWindow *w = open("update_rs232.qml");
    QCOMPARE(text(w, "portText"), QStringLiteral("Open port:"));
    item(w, "speedComboBox")->setProperty("currentIndex", 3);
    click(item(w, "openPortButton"));
    QVERIFY(m_core->serialPort.isOpen());
    QCOMPARE(m_core->serialSpeed, 9600);
    QCOMPARE(text(w, "portText"), QStringLiteral("Open port: ") + pty.slavePath() + QStringLiteral(" 9600-8-N-1"));

    // A new window learns of the open port at once.
    QQuickWindow *again = open("update_rs232.qml");
    QCOMPARE(text(again, "portText"), QStringLiteral("Open port: ") + pty.slavePath() + QStringLiteral(" 9600-8-N-1"));

    click(item(again, "closePortButton"));
    QVERIFY(!m_core->serialPort.isOpen());
    QCOMPARE(text(again, "portText"), QStringLiteral("Open port: "));
}

void TestToolWindows::rs232OpenWithoutAPortOnlyLogs()
{
    m_core->serialPortNames = [] { return QStringList(); };
    QQuickWindow *w = open("update_rs232.qml");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\d\\d:\\d\\d:\\d\\d No port selected for connection$"));
    click(item(w, "openPortButton"));
    QVERIFY(!m_core->serialPort.isOpen());
    QCOMPARE(text(w, "messageText"), QString());
}

void TestToolWindows::rs232ReportsAPortThatCannotBeOpened()
{
    const QString missing = m_dir->filePath(QStringLiteral("ttyGone"));
    m_core->serialPortNames = [&] { return QStringList{missing}; };
    QQuickWindow *w = open("update_rs232.qml");
    click(item(w, "openPortButton"));
    QVERIFY(!m_core->serialPort.isOpen());
    const QString message = text(w, "messageText");
    QVERIFY2(message.startsWith(QStringLiteral("The port ") + missing + QStringLiteral(" cannot be opened: ")),
             qPrintable(message));
    QVERIFY2(message.length() > QStringLiteral("The port  cannot be opened: ").length() + missing.length(),
             qPrintable(message));
    // The port text stays as it was.
    QCOMPARE(text(w, "portText"), QStringLiteral("Open port:"));
}

void TestToolWindows::rs232SendShowsProgressAndTheAnswer()
{
    Pty pty;
    QVERIFY(pty.isValid());
    fillProject();
    m_core->serialPortNames = [&] { return QStringList{pty.slavePath()}; };
    QQuickWindow *w = open("update_rs232.qml");
    click(item(w, "openPortButton"));
    QVERIFY(m_core->serialPort.isOpen());

    // The station is chosen in the picker.
    click(item(w, "pickerButton"));
    QList<QQuickWindow *> pickers = w->findChildren<QQuickWindow *>();
    QCOMPARE(pickers.size(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(pickers.first()));
    doubleClick(waitForItem(pickers.first(), "assignmentRow1"));
    QCOMPARE(text(w, "stationField"), QStringLiteral("CID 101"));

    // What the window shows at each wait of the send; the station answers
    // at the first wait for its answer.
    QStringList shown;
    QList<bool> buttonEnabled;
    bool answered = false;
    m_waits->onBytesWritten = [&] {
        pty.readAvailable();
        shown << text(w, "messageText");
        buttonEnabled << item(w, "sendButton")->isEnabled();
        m_waits->deviceGraceMs = m_core->serialPort.bytesToWrite() > 0 ? 1000 : 0;
    };
    m_waits->onReadyRead = [&] {
        shown << text(w, "messageText");
        buttonEnabled << item(w, "sendButton")->isEnabled();
        m_waits->deviceGraceMs = answered ? 0 : 1000;
        if (!answered)
            pty.write("{ \"status\" : \"ok\", \"writeConfigId\" : 101 }");
        answered = true;
    };
    SignalLog log(m_core.get(), {"createWindowStatus", "operationStarted", "operationFinished"});
    click(item(w, "sendButton"));

    QCOMPARE(log.of("createWindowStatus"), QStringList{"createWindowStatus(CID 101, Ok)"});
    QCOMPARE(log.count("operationStarted"), 1);
    const int frames = log.of("operationStarted").first().section(", ", 1).chopped(1).toInt();
    QVERIFY(frames > 1);
    QCOMPARE(shown.first(), QStringLiteral("Sending frame 1 of %1").arg(frames));
    QVERIFY(shown.contains(QStringLiteral("Sending frame %1 of %1").arg(frames)));
    QCOMPARE(shown.last(), QStringLiteral("Waiting for the station's answer…"));
    QVERIFY(!buttonEnabled.contains(true));
    QCOMPARE(text(w, "messageText"), QStringLiteral("The station confirmed the configuration."));
    QVERIFY(item(w, "sendButton")->isEnabled());
}

void TestToolWindows::rs232SaysWhyNothingWasSent_data()
{
    QTest::addColumn<QString>("stationID");
    QTest::addColumn<bool>("badProject");
    QTest::addColumn<bool>("openPort");
    QTest::addColumn<QString>("message");
    QTest::newRow("no station") << "" << false << true << "Enter or choose the station to configure.";
    QTest::newRow("project fails the check")
        << "CID 100" << true << true << "The project contains errors: nothing was sent. \"Check project\" (F3) lists them.";
    QTest::newRow("port not open") << "CID 100" << false << false << "Open a port first: nothing was sent.";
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
    if (badProject)
        m_core->listOfStations[2].mask = QStringLiteral("255.0");
    m_core->serialPortNames = [&] { return QStringList{pty.slavePath()}; };
    QQuickWindow *w = open("update_rs232.qml");
    if (openPort)
        click(item(w, "openPortButton"));
    QCOMPARE(m_core->serialPort.isOpen(), openPort);
    item(w, "stationField")->setProperty("text", stationID);
    click(item(w, "sendButton"));
    QCOMPARE(text(w, "messageText"), message);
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
    QTest::newRow("reboot the second") << "rebootButton" << QList<int>{1} << QStringList{"reboot(CID 101)"};
    QTest::newRow("delete first and third")
        << "deleteButton" << QList<int>{2, 0} << QStringList{"delete(CID 100)", "delete(CID 102)"};
    QTest::newRow("write all") << "writeButton" << QList<int>{0, 1, 2}
                               << QStringList{"write(CID 100)", "write(CID 101)", "write(CID 102)"};
}

void TestToolWindows::programmerCommandsGoToTickedRowsInOrder()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, calls);
    fillProject();
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    StationSocket station(QStringLiteral("sta1"));
    QVERIFY(station.isReady());
    QQuickWindow *w = open("programmer_window.qml");
    for (int row : ticked)
        click(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick"));
    QStringList expectedTicks{"false", "false", "false"};
    for (int row : ticked)
        expectedTicks[row] = QStringLiteral("true");
    QCOMPARE(rows(modelOf(w, "deviceList"), {"checkedStatus"}), expectedTicks);

    // The buttons are off while a command waits; the window says which
    // station it is at.
    QList<bool> enabled;
    QStringList shown;
    m_waits->onPause = [&](int) {
        enabled << item(w, "rebootButton")->isEnabled();
        shown << text(w, "messageText");
    };
    m_core->calls.clear();
    click(item(w, button.toLatin1().constData()));
    QCOMPARE(m_core->calls, calls);
    QVERIFY(!enabled.isEmpty());
    QVERIFY(!enabled.contains(true));
    QVERIFY(item(w, "rebootButton")->isEnabled());
    QVERIFY(!text(w, "messageText").isEmpty());
    const QString first = calls.first().section('(', 1).chopped(1);
    QVERIFY2(shown.first().contains(first + " (1 of " + QString::number(calls.size()) + ")"),
             qPrintable(shown.first()));
    if (button == QLatin1String("writeButton")) {
        QVERIFY2(shown.contains(QStringLiteral("Writing the configuration of CID 100 (1 of 3)… frame 1 of 2")),
                 qPrintable(shown.join(" | ")));
        QVERIFY2(shown.contains(QStringLiteral("Writing the configuration of CID 102 (3 of 3)… frame 2 of 2")),
                 qPrintable(shown.join(" | ")));
    }
    // And the commands went out.
    QVERIFY(!station.drain().isEmpty());
}

void TestToolWindows::programmerWithoutTicksCallsNothing()
{
    fillProject();
    QQuickWindow *w = open("programmer_window.qml");
    m_core->calls.clear();
    for (const char *b : {"writeButton", "deleteButton", "rebootButton"})
        click(item(w, b));
    QCOMPARE(m_core->calls, QStringList());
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
    QPointer<QQuickItem> firstRow = waitForItem(w, "deviceRow0");

    // The window hands the receiver's report to the core, which redraws.
    emit m_host->receiver()->statusChangedJson("100", "1.2", "a.bin", "00:11:22:33:44:55", "192.168.108.1");
    const QStringList roles{"numberOfId", "colorStatus", "versionOfSoftware", "nameOfSoftware", "macOfDevice",
                            "checkedStatus"};
    QCOMPARE(rows(modelOf(w, "deviceList"), roles),
             (QStringList{"CID 100/green/1.2/a.bin/00:11:22:33:44:55/false", "CID 101/grey////false",
                          "CID 102/grey////false"}));
    QVERIFY(firstRow); // rows are brought up to date, not made anew
    QVERIFY(!item(waitForItem(w, "deviceRow2"), "tick")->property("checked").toBool());

    // Another address: red. A closed (hidden) window goes on forwarding.
    w->close();
    emit m_host->receiver()->statusChangedJson("100", "1.3", "b.bin", "00:11:22:33:44:55", "10.0.0.1");
    QCOMPARE(rows(modelOf(w, "deviceList"), {"colorStatus", "versionOfSoftware"}),
             (QStringList{"red/1.3", "grey/", "grey/"}));
}

void TestToolWindows::programmerStopsWithoutACard()
{
    fillProject();
    QQuickWindow *w = open("programmer_window.qml");
    for (int row : {0, 1, 2})
        click(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick"));
    SignalLog log(m_core.get(), {"needSelectNetworkCard"});
    m_core->calls.clear();
    click(item(w, "rebootButton"));
    QCOMPARE(m_core->calls, QStringList{"reboot(CID 100)"});
    QCOMPARE(log.count("needSelectNetworkCard"), 1);
    QCOMPARE(text(w, "messageText"), QStringLiteral("Choose a network card, then send again."));
}

void TestToolWindows::programmerReportsAConfigurationThatCannotBeBuilt()
{
    fillProject();
    StationKey key;
    key.uid = QStringLiteral("u1");
    key.number = QStringLiteral("1");
    key.function = QStringLiteral("9");
    m_core->listOfStations[1].keys = {key};
    m_core->saveCurrentNetworkCard(QStringLiteral("sta0"));
    QQuickWindow *w = open("programmer_window.qml");
    for (int row : {0, 1})
        click(item(waitForItem(w, QStringLiteral("deviceRow%1").arg(row)), "tick"));
    click(item(w, "writeButton"));
    // The write stops at the builder for every station; the window says so.
    QVERIFY2(text(w, "messageText").startsWith(QStringLiteral("Not written to CID 100, CID 101:")),
             qPrintable(text(w, "messageText")));
}

// --- firmware -----------------------------------------------------------------------------------

void TestToolWindows::firmwareKeyStartsFromTheSettingAndIsHidden()
{
    QQuickWindow *plain = open("firmware.qml");
    QCOMPARE(plain->title(), QStringLiteral("Software Update"));
    QCOMPARE(plain->size(), QSize(900, 680));
    QCOMPARE(text(plain, "keyField"), QString());
    QCOMPARE(text(plain, "pathText"), QString());

    QSettings().setValue(QStringLiteral("firmware/defaultKey"), keyText);
    QSettings().setValue(QStringLiteral("firmware/defaultFileUrl"), QStringLiteral("file:///opt/fw/kvt16.bin"));
    QQuickWindow *w = open("firmware.qml");
    QQuickItem *key = item(w, "keyField");
    QCOMPARE(key->property("text").toString(), keyText);
    QCOMPARE(text(w, "pathText"), QStringLiteral("file:///opt/fw/kvt16.bin"));
    QCOMPARE(key->property("echoMode").toInt(), 2); // dots
    QCOMPARE(text(w, "keyLength"), QStringLiteral("16/16"));
    click(item(w, "showKeyButton"));
    QCOMPARE(key->property("echoMode").toInt(), 0);
    click(item(w, "showKeyButton"));
    QCOMPARE(key->property("echoMode").toInt(), 2);
}

void TestToolWindows::firmwareGeneratesOnlyWithSixteenCharacters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("generated");
    QTest::newRow("15 characters") << keyText.left(15) << false;
    QTest::newRow("16 characters") << keyText << true;
    QTest::newRow("17 characters") << keyText + "x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestToolWindows::firmwareGeneratesOnlyWithSixteenCharacters()
{
    QFETCH(QString, key);
    QFETCH(bool, generated);
    const QString url = writeImage(4100);
    QQuickWindow *w = open("firmware.qml");
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Accepted: " + url));
    call(w, "chooseFile", url);
    QCOMPARE(text(w, "pathText"), url);
    item(w, "keyField")->setProperty("text", key);

    LogCapture logs;
    m_core->calls.clear();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(item(w, "generateButton"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    if (!generated) {
        QCOMPARE(m_core->calls, QStringList());
        for (const char *value : {"sizeText", "md5Text", "timeStampText", "encPathText", "messageText"})
            QCOMPARE(text(w, value), QString());
        return;
    }
    const QString stamp = text(w, "timeStampText");
    QCOMPARE(m_core->calls, QStringList{QStringLiteral("encrypt(%1, %2)").arg(url, stamp)});
    const QDateTime at = QDateTime::fromString(stamp, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QVERIFY2(at.isValid() && at >= before && at <= after, qPrintable(stamp));
    QCOMPARE(text(w, "sizeText"), QStringLiteral("4112"));
    QCOMPARE(text(w, "md5Text").size(), 32);
    QCOMPARE(text(w, "encPathText"), url + QStringLiteral(".enc"));
    // The key went to the encryption and nowhere else.
    for (const QString &line : logs.all())
        QVERIFY2(!line.contains(key), qPrintable(line));
}

void TestToolWindows::firmwareTimeStampFormat()
{
    QQuickWindow *w = open("firmware.qml");
    QCOMPARE(call(w, "timeStampOf", QDateTime(QDate(2023, 2, 1), QTime(9, 5, 3))).toString(),
             QStringLiteral("01.02.2023 09:05:03"));
    QCOMPARE(call(w, "timeLeftText", 4 * 60000 + 10000).toString(), QStringLiteral("about 4 min left"));
    QCOMPARE(call(w, "timeLeftText", 12000).toString(), QStringLiteral("about 12 s left"));
}

void TestToolWindows::firmwareReportsAnImageThatCannotBeRead()
{
    QQuickWindow *w = open("firmware.qml");
    call(w, "chooseFile", QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("missing.bin"))).toString());
    item(w, "keyField")->setProperty("text", keyText);
    click(item(w, "generateButton"));
    QVERIFY2(text(w, "messageText").startsWith(QStringLiteral("The encrypted firmware was not made: ")),
             qPrintable(text(w, "messageText")));
    QCOMPARE(text(w, "sizeText"), QString());
    QCOMPARE(text(w, "md5Text"), QString());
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
    click(item(w, "everyoneBox"));
    for (const char *hidden : {"stationField", "pickerButton", "stationLabel"})
        QVERIFY2(!item(w, hidden)->isVisible(), hidden);

    QStringList shown;
    QList<bool> enabled;
    m_waits->onPause = [&](int) {
        shown << text(w, "messageText");
        enabled << item(w, "uploadButton")->isEnabled() << item(w, "generateButton")->isEnabled();
    };
    m_core->calls.clear();
    click(item(w, "uploadButton"));
    // The station field's text is still passed.
    QCOMPARE(m_core->calls, QStringList{"upload(CID 102, true)"});
    QCOMPARE(shown.first(), QStringLiteral("Chunk 1 of 9, about 3 s left"));
    QCOMPARE(shown.last(), QStringLiteral("Chunk 9 of 9, about 1 s left"));
    QVERIFY(!enabled.contains(true));
    QCOMPARE(text(w, "messageText"), QStringLiteral("The firmware was sent: 9 chunks."));

    click(item(w, "everyoneBox"));
    QVERIFY(item(w, "stationField")->isVisible());
}

void TestToolWindows::firmwareWarnsOfAmbiguousTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("everyone");
    QTest::addColumn<QString>("ending");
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
        call(w, "chooseFile", url);
        item(w, "keyField")->setProperty("text", keyText);
    }
    click(item(first, "generateButton"));
    QCOMPARE(text(first, "sizeText"), QStringLiteral("64"));
    QCOMPARE(text(second, "sizeText"), QString());

    click(item(second, "generateButton"));
    QCOMPARE(text(second, "sizeText"), QStringLiteral("64"));
    QCOMPARE(text(first, "sizeText"), QString());
    QVERIFY(text(first, "messageText").startsWith(QStringLiteral("Another firmware window")));
}

NETNS_GUI_TEST_MAIN(TestToolWindows)
#include "tst_tool_windows.moc"
