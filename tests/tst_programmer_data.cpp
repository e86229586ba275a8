// The programmer window's data: the project rows, the "who" request on the
// wire (inside a network namespace this test creates), the colours of the
// device list and its redraw on every report, and the status-window relay.
#include "AppCore.h"
#include "FakeWaits.h"
#include "NetNamespace.h"
#include "Receiver.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QtTest>

namespace {

Station station(const QString &id, const QString &name, const QString &ip)
{
    Station s;
    s.id = id;
    s.name = name;
    s.ip = ip;
    s.mask = QStringLiteral("255.255.255.0");
    s.gateway = QStringLiteral("0.0.0.0");
    return s;
}

const QStringList windowSignals{"fillInfoForProgrammerWindow", "fillInfoForProgrammerWindowByJson",
                                "clearListOfStationsStatus"};

// A project of two stations whose devices have been asked to report.
struct Asked
{
    AppCore core;
    Asked()
    {
        installFakeWaits(core);
        core.listOfStations = {station("CID 100", "KVT16-1", "192.168.0.100"),
                               station("CID 101", "KVT16-2", "192.168.0.101")};
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        core.readStatusFromStations(QString());
    }
};

} // namespace

class TestProgrammerData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openingListsTheProjectGrey();
    void whoRequestIsFourteenBytesOnTheWire();
    void whoRequestWithoutACardStillRebuildsTheList();
    void reportsColourAndRedrawTheList();
    void reportBeforeAnyRequestOnlyEmptiesTheList();
    void reportOfAnUnknownDeviceRedrawsUnchanged();
    void renameAfterTheRequestWaitsForTheNext();
    void everyEntryOfTheReportingIdIsUpdated();
    void reportsFromTheReceiverReachTheList();
    void statusMessageIsRelayed();
};

void TestProgrammerData::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

void TestProgrammerData::openingListsTheProjectGrey()
{
    AppCore core;
    core.listOfStations = {station("CID 100", "KVT16-1", "192.168.0.100"),
                           station("CID 101", "KVT16-2", "192.168.0.101")};
    SignalLog log(&core);
    core.getInformationForProgrammerWindow();
    QCOMPARE(log.entries, (QStringList{"fillInfoForProgrammerWindow(CID 100, KVT16-1, 192.168.0.100)",
                                       "fillInfoForProgrammerWindow(CID 101, KVT16-2, 192.168.0.101)"}));
    QVERIFY(core.listOfStationsStatus.isEmpty()); // the status list is not touched
}

void TestProgrammerData::whoRequestIsFourteenBytesOnTheWire()
{
    AppCore core;
    FakeWaits *waits = installFakeWaits(core);
    core.listOfStations = {station("CID 100", "KVT16-1", "192.168.0.100"),
                           station("CID 101", "KVT16-2", "192.168.0.101")};
    core.saveCurrentNetworkCard(QStringLiteral("sta0"));
    StationSocket wire(QStringLiteral("sta1"));
    QVERIFY(wire.isReady());
    SignalLog log(&core);

    QTest::ignoreMessage(QtDebugMsg, R"({ "who" : "" })");
    core.readStatusFromStations(QString());
    const QList<QNetworkDatagram> got = wire.receive(2, 300);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].data(), QByteArray(R"({ "who" : "" })"));
    QCOMPARE(got[0].data().size(), 14);
    QCOMPARE(got[0].senderPort(), 65215);
    QCOMPARE(got[0].destinationPort(), 65215);
    QCOMPARE(got[0].destinationAddress(), QHostAddress("232.0.0.0"));
    QVERIFY(waits->waits.isEmpty());
    QCOMPARE(log.entries, QStringList()); // the window changes only when reports come

    QCOMPARE(core.listOfStationsStatus.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const StationStatus &entry = core.listOfStationsStatus[i];
        QCOMPARE(entry.color, QStringLiteral("grey"));
        QVERIFY(entry.version.isEmpty() && entry.fwName.isEmpty() && entry.mac.isEmpty());
        QCOMPARE(entry.station.size(), 1);
        QCOMPARE(entry.station[0].id, core.listOfStations[i].id);
    }
}

void TestProgrammerData::whoRequestWithoutACardStillRebuildsTheList()
{
    Asked asked;
    asked.core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    asked.core.saveCurrentNetworkCard(QString());
    StationSocket wire(QStringLiteral("sta1"));
    SignalLog log(&asked.core);
    asked.core.readStatusFromStations(QString());
    QCOMPARE(log.entries, QStringList{"needSelectNetworkCard()"});
    QVERIFY(wire.receive(1, 200).isEmpty());
    // Rebuilt from scratch: the answer of before is forgotten.
    QCOMPARE(asked.core.listOfStationsStatus.size(), 2);
    QCOMPARE(asked.core.listOfStationsStatus[0].color, QStringLiteral("grey"));
    QVERIFY(asked.core.listOfStationsStatus[0].version.isEmpty());
}

void TestProgrammerData::reportsColourAndRedrawTheList()
{
    Asked asked;
    SignalLog log(&asked.core, windowSignals);
    asked.core.statusChangedJson("100", "1.2", "a.bin", "00:11:22:33:44:55", "192.168.0.100");
    QCOMPARE(log.entries,
             (QStringList{"clearListOfStationsStatus()",
                          "fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, green, "
                          "00:11:22:33:44:55, 1.2, a.bin)",
                          "fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, grey, , , )"}));

    // The same device, now at an address other than the project's.
    log.clear();
    asked.core.statusChangedJson("100", "1.3", "b.bin", "00:11:22:33:44:66", "192.168.0.200");
    QCOMPARE(log.entries,
             (QStringList{"clearListOfStationsStatus()",
                          "fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, red, "
                          "00:11:22:33:44:66, 1.3, b.bin)",
                          "fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, grey, , , )"}));

    // Another device answers: the first keeps its last values.
    log.clear();
    asked.core.statusChangedJson("101", "1.2", "a.bin", "m2", "192.168.0.101");
    QCOMPARE(log.entries,
             (QStringList{"clearListOfStationsStatus()",
                          "fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, red, "
                          "00:11:22:33:44:66, 1.3, b.bin)",
                          "fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, green, m2, 1.2, a.bin)"}));
}

void TestProgrammerData::reportBeforeAnyRequestOnlyEmptiesTheList()
{
    AppCore core;
    core.listOfStations = {station("CID 100", "KVT16-1", "192.168.0.100")};
    SignalLog log(&core);
    core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    QCOMPARE(log.entries, QStringList{"clearListOfStationsStatus()"});
}

void TestProgrammerData::reportOfAnUnknownDeviceRedrawsUnchanged()
{
    Asked asked;
    SignalLog log(&asked.core, windowSignals);
    // Only the exact "CID " + number matches.
    for (const char *id : {"102", "0100", " 100", "cid 100"})
        asked.core.statusChangedJson(QString::fromLatin1(id), "1.2", "a.bin", "m", "192.168.0.100");
    const QStringList once{"clearListOfStationsStatus()",
                           "fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, grey, , , )",
                           "fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, grey, , , )"};
    QCOMPARE(log.entries, once + once + once + once);
}

void TestProgrammerData::renameAfterTheRequestWaitsForTheNext()
{
    Asked asked;
    asked.core.listOfStations[0].name = QStringLiteral("Renamed");
    asked.core.listOfStations[0].ip = QStringLiteral("10.0.0.1");
    SignalLog log(&asked.core, {"fillInfoForProgrammerWindowByJson"});
    asked.core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    QCOMPARE(log.entries.first(),
             QStringLiteral("fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, green, m, 1.2, a.bin)"));

    log.clear();
    asked.core.readStatusFromStations(QString());
    asked.core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    QCOMPARE(log.entries.first(),
             QStringLiteral("fillInfoForProgrammerWindowByJson(CID 100, Renamed, 10.0.0.1, red, m, 1.2, a.bin)"));
}

void TestProgrammerData::everyEntryOfTheReportingIdIsUpdated()
{
    AppCore core;
    installFakeWaits(core);
    core.listOfStations = {station("CID 100", "A", "192.168.0.100"), station("CID 100", "B", "192.168.0.50")};
    core.readStatusFromStations(QString());
    SignalLog log(&core, {"fillInfoForProgrammerWindowByJson"});
    core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    QCOMPARE(log.entries,
             (QStringList{"fillInfoForProgrammerWindowByJson(CID 100, A, 192.168.0.100, green, m, 1.2, a.bin)",
                          "fillInfoForProgrammerWindowByJson(CID 100, B, 192.168.0.50, red, m, 1.2, a.bin)"}));
}

void TestProgrammerData::reportsFromTheReceiverReachTheList()
{
    // The programmer window forwards the receiver's reports unchanged.
    Asked asked;
    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    QObject::connect(&receiver, &Receiver::statusChangedJson, &asked.core, &AppCore::statusChangedJson);
    SignalLog log(&asked.core, {"fillInfoForProgrammerWindowByJson"});
    StationSocket device(QStringLiteral("sta1"));
    device.socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    QVERIFY(device.sendToGroup(
        R"({"ID":"101","Version":"2.0","fwName":"kvt.bin","IP":"192.168.0.101","MAC":"00:11:22:33:44:55"})"));
    QTRY_COMPARE_WITH_TIMEOUT(log.entries.size(), 2, 2000);
    QCOMPARE(log.entries[1], QStringLiteral("fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, green, "
                                            "00:11:22:33:44:55, 2.0, kvt.bin)"));
}

void TestProgrammerData::statusMessageIsRelayed()
{
    AppCore core;
    SignalLog log(&core);
    core.getStatusMsg(QStringLiteral("CID 120"), QStringLiteral("Firmware"));
    QCOMPARE(log.entries, QStringList{"createWindowStatus(CID 120, Firmware)"});
}

NETNS_TEST_MAIN(TestProgrammerData)
#include "tst_programmer_data.moc"
