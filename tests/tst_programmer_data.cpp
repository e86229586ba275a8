// The programmer window's data: the project rows, the "who" request on the
// wire (inside a network namespace this test creates), the colours of the
// device list and its redraw on every report, and the status-window relay.
#include "Builders.h"
#include "core/AppCore.h"
#include "FakeWaits.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QtTest>

#include <functional>

namespace {

// Follows the programmer window's data through AppCore: a request copies the project's stations
// into listOfStationsStatus as grey entries, and device reports then colour them and raise signals
// for the window. The first report after a request, or after the window is opened again, redraws
// the whole list, while later ones announce just the rows they change. Most tests start from
// Asked, which has already made the request, and compare the signals recorded by SignalLog as
// text. Requests and the receiver's report travel over a veth pair, sta0 and sta1, set up by the
// first slot. This list names the signals that redraw the rows, so a log can leave out the others.
const QStringList windowSignals{"fillInfoForProgrammerWindow", "fillInfoForProgrammerWindowByJson",
                                "clearListOfStationsStatus", "programmerRowChanged"};

// A project of two stations whose devices have been asked to report.
struct Asked
{
    AppCore core;
    Asked()
    {
        installFakeWaits(core);
        // The stations must be in place before the request below, which builds the status list
        // from them; a station added afterwards would have no entry to colour.
        core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100"),
                               Kit::station("KVT16-2", "CID 101", "192.168.0.101")};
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
    void ticksAreKeptByIdentifier();
    void reportBeforeAnyRequestOnlyEmptiesTheList();
    void reportOfAnUnknownDeviceRedrawsUnchanged();
    void renameAfterTheRequestWaitsForTheNext();
    void everyEntryOfTheReportingIdIsUpdated();
    void reportsFromTheReceiverReachTheList();
    void statusMessageIsRelayed();
    void aRedRowCarriesTheReportedAddress();
};

void TestProgrammerData::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

// Rows come straight from listOfStations, in project order, and are announced with the short
// signal that has no colour, version or firmware.
void TestProgrammerData::openingListsTheProjectGrey()
{
    AppCore core;
    core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100"),
                           Kit::station("KVT16-2", "CID 101", "192.168.0.101")};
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
    core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100"),
                           Kit::station("KVT16-2", "CID 101", "192.168.0.101")};
    core.saveCurrentNetworkCard(QStringLiteral("sta0"));
    // Opened before the request, since a datagram sent earlier would be lost to it.
    StationSocket wire(QStringLiteral("sta1"));
    QVERIFY(wire.isReady());
    SignalLog log(&core);

    // Besides hiding the message, this makes the test fail if the exact text is not printed, so
    // the debug output of the request is checked too.
    QTest::ignoreMessage(QtDebugMsg, R"({ "who" : "" })");
    core.readStatusFromStations(QString());
    const QList<QNetworkDatagram> got = wire.receive(2, 300);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].data(), QByteArray(R"({ "who" : "" })"));
    // Counted out: two braces, four spaces, one colon, five characters for "who" with its quotes
    // and two for the empty string make 14. The spaces are part of the expected message.
    QCOMPARE(got[0].data().size(), 14);
    QCOMPARE(got[0].senderPort(), 65215);
    QCOMPARE(got[0].destinationPort(), 65215);
    QCOMPARE(got[0].destinationAddress(), QHostAddress("232.0.0.0"));
    // The fake records requested waits, so an empty list means the request asked for no pause.
    QVERIFY(waits->waits.isEmpty());
    QCOMPARE(log.entries, QStringList()); // the window changes only when reports come

    QCOMPARE(core.listOfStationsStatus.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const StationStatus &entry = core.listOfStationsStatus[i];
        QCOMPARE(entry.color, QStringLiteral("grey"));
        QVERIFY(entry.version.isEmpty() && entry.fwName.isEmpty() && entry.mac.isEmpty());
        // Each entry carries its station in a list of one, at the same index as in the project.
        QCOMPARE(entry.station.size(), 1);
        QCOMPARE(entry.station[0].id, core.listOfStations[i].id);
    }
}

void TestProgrammerData::whoRequestWithoutACardStillRebuildsTheList()
{
    Asked asked;
    // Gives the first entry a colour and a version, so that the later checks can tell a rebuilt
    // list from one left alone.
    asked.core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    asked.core.saveCurrentNetworkCard(QString());
    StationSocket wire(QStringLiteral("sta1"));
    SignalLog log(&asked.core);
    asked.core.readStatusFromStations(QString());
    // The send is refused for want of a card, but the rebuild does not depend on it.
    QCOMPARE(log.entries, QStringList{"needSelectNetworkCard()"});
    QVERIFY(wire.receive(1, 200).isEmpty());
    // Rebuilt from scratch: the answer of before is forgotten.
    QCOMPARE(asked.core.listOfStationsStatus.size(), 2);
    QCOMPARE(asked.core.listOfStationsStatus[0].color, QStringLiteral("grey"));
    QVERIFY(asked.core.listOfStationsStatus[0].version.isEmpty());
}

// A report is green when its address equals the project's address for that station and red when it
// differs; a station that has not answered stays grey.
void TestProgrammerData::reportsColourAndRedrawTheList()
{
    Asked asked;
    SignalLog log(&asked.core, windowSignals);
    // The first report after the request shows the status list whole.
    asked.core.statusChangedJson("100", "1.2", "a.bin", "00:11:22:33:44:55", "192.168.0.100");
    QCOMPARE(log.entries,
             (QStringList{"clearListOfStationsStatus()",
                          "fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, green, "
                          "00:11:22:33:44:55, 1.2, a.bin)",
                          "fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, grey, , , )"}));

    // The same device, now at an address other than the project's: its row only.
    log.clear();
    asked.core.statusChangedJson("100", "1.3", "b.bin", "00:11:22:33:44:66", "192.168.0.200");
    QCOMPARE(log.entries, QStringList{"programmerRowChanged(0, CID 100, KVT16-1, 192.168.0.100, red, "
                                      "00:11:22:33:44:66, 1.3, b.bin)"});

    // Another device answers: the first keeps its last values.
    log.clear();
    asked.core.statusChangedJson("101", "1.2", "a.bin", "m2", "192.168.0.101");
    QCOMPARE(log.entries,
             QStringList{"programmerRowChanged(1, CID 101, KVT16-2, 192.168.0.101, green, m2, 1.2, a.bin)"});
    QCOMPARE(asked.core.listOfStationsStatus[0].color, QStringLiteral("red"));

    // Opening the window again shows the project's rows: the next report
    // refills, and so does the first after a new request.
    for (const auto &restart : {std::function<void()>([&] { asked.core.getInformationForProgrammerWindow(); }),
                                std::function<void()>([&] { asked.core.readStatusFromStations(QString()); })}) {
        restart();
        // Cleared after the restart, because opening the window raises row signals of its own that
        // would be counted below.
        log.clear();
        asked.core.statusChangedJson("101", "1.2", "a.bin", "m2", "192.168.0.101");
        QCOMPARE(log.entries.value(0), QStringLiteral("clearListOfStationsStatus()"));
        // One clear and two rows: the whole list is drawn again although a single device reported.
        QCOMPARE(log.entries.size(), 3);
    }

    // The window can ask for the status list as it is.
    log.clear();
    // Gives the same three signals, one clear and two rows, without waiting for a report.
    asked.core.programmer()->getStatusListForProgrammerWindow();
    QCOMPARE(log.entries.size(), 3);
}

void TestProgrammerData::ticksAreKeptByIdentifier()
{
    Asked asked;
    SignalLog log(&asked.core, {"stationTickChanged", "stationTicksChanged"});
    asked.core.programmer()->setStationTicked("CID 101", true);
    asked.core.programmer()->setStationTicked("CID 101", true); // no change, no signal
    // The tick is still accepted and signalled; it is tickedStations() that leaves it out, because
    // it lists just stations of the project.
    asked.core.programmer()->setStationTicked("CID 999", true); // not in the project: never listed
    QCOMPARE(log.entries, (QStringList{"stationTickChanged(CID 101, true)", "stationTickChanged(CID 999, true)"}));
    QCOMPARE(asked.core.programmer()->tickedStations(), QStringList{"CID 101"});

    // Refills, reports, a new request and reopening keep them.
    asked.core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    asked.core.statusChangedJson("101", "1.2", "a.bin", "m", "192.168.0.101");
    asked.core.readStatusFromStations(QString());
    asked.core.getInformationForProgrammerWindow();
    asked.core.updateAllViews();
    QVERIFY(asked.core.programmer()->isStationTicked("CID 101"));
    QVERIFY(!asked.core.programmer()->isStationTicked("CID 100"));

    // All, in project order, then none.
    log.clear();
    // Ticks are held apart from the status list. Setting all of them raises one signal for the
    // whole change, not one for each station.
    asked.core.programmer()->setAllStationsTicked(true);
    QCOMPARE(asked.core.programmer()->tickedStations(), (QStringList{"CID 100", "CID 101"}));
    asked.core.programmer()->setAllStationsTicked(false);
    QVERIFY(asked.core.programmer()->tickedStations().isEmpty());
    // Nothing is ticked by now, so this call adds no signal and the count stays at two.
    asked.core.programmer()->setAllStationsTicked(false);
    QCOMPARE(log.entries, (QStringList{"stationTicksChanged()", "stationTicksChanged()"}));

    // A new project starts without ticks.
    asked.core.programmer()->setStationTicked("CID 100", true);
    log.clear();
    // The one signal comes from dropping the tick set just above.
    asked.core.resetCurrentStateForProject();
    QVERIFY(!asked.core.programmer()->isStationTicked("CID 100"));
    QCOMPARE(log.entries, QStringList{"stationTicksChanged()"});
}

// The window shows what a red device reports beside the project's address:
// the address comes just before the row, for red rows only, and stays with
// the row on later redraws until the device reports its project address.
void TestProgrammerData::aRedRowCarriesTheReportedAddress()
{
    Asked asked;
    QStringList watched = windowSignals;
    watched << "reportedAddressForProgrammerWindow";
    SignalLog log(&asked.core, watched);
    asked.core.statusChangedJson("101", "1.2", "a.bin", "m", "10.0.0.7");
    QCOMPARE(log.entries.mid(1),
             (QStringList{"fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, grey, , , )",
                          "reportedAddressForProgrammerWindow(CID 101, 10.0.0.7)",
                          "fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, red, m, 1.2, a.bin)"}));
    log.clear();
    // Another station's report changes its own row only.
    asked.core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    QVERIFY(log.of("reportedAddressForProgrammerWindow").isEmpty());
    // The red station at another address again: before its changed row.
    log.clear();
    asked.core.statusChangedJson("101", "1.3", "a.bin", "m", "10.0.0.8");
    // Taking a slice keeps the comparison valid even if the log is empty, where indexing would not
    // be.
    QCOMPARE(log.entries.mid(0, 1), QStringList{"reportedAddressForProgrammerWindow(CID 101, 10.0.0.8)"});
    log.clear();
    // The reported address matches the project again, so the row turns green and no separate
    // address is announced.
    asked.core.statusChangedJson("101", "1.2", "a.bin", "m", "192.168.0.101");
    QVERIFY(log.of("reportedAddressForProgrammerWindow").isEmpty());
}

// The project has a station, but the status list is filled by a request and none was made. The
// full redraw therefore clears the window and has no rows to add.
void TestProgrammerData::reportBeforeAnyRequestOnlyEmptiesTheList()
{
    AppCore core;
    core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100")};
    SignalLog log(&core);
    core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    QCOMPARE(log.entries, QStringList{"clearListOfStationsStatus()"});
}

void TestProgrammerData::reportOfAnUnknownDeviceRedrawsUnchanged()
{
    Asked asked;
    SignalLog log(&asked.core, windowSignals);
    // Only the exact "CID " + number matches: the first shows the list
    // unchanged, the others change no row.
    for (const char *id : {"102", "0100", " 100", "cid 100"})
        asked.core.statusChangedJson(QString::fromLatin1(id), "1.2", "a.bin", "m", "192.168.0.100");
    const QStringList once{"clearListOfStationsStatus()",
                           "fillInfoForProgrammerWindowByJson(CID 100, KVT16-1, 192.168.0.100, grey, , , )",
                           "fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, grey, , , )"};
    QCOMPARE(log.entries, once);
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
    core.listOfStations = {Kit::station("A", "CID 100", "192.168.0.100"), Kit::station("B", "CID 100", "192.168.0.50")};
    core.readStatusFromStations(QString());
    SignalLog log(&core, {"fillInfoForProgrammerWindowByJson"});
    core.statusChangedJson("100", "1.2", "a.bin", "m", "192.168.0.100");
    QCOMPARE(log.entries,
             (QStringList{"fillInfoForProgrammerWindowByJson(CID 100, A, 192.168.0.100, green, m, 1.2, a.bin)",
                          "fillInfoForProgrammerWindowByJson(CID 100, B, 192.168.0.50, red, m, 1.2, a.bin)"}));
    log.clear();
    // A second log is needed because the first report fills the list and later ones raise the row
    // signal, which the other log filters out.
    SignalLog rows(&core, {"programmerRowChanged"});
    core.statusChangedJson("100", "1.3", "a.bin", "m", "192.168.0.50");
    QCOMPARE(rows.entries,
             (QStringList{"programmerRowChanged(0, CID 100, A, 192.168.0.100, red, m, 1.3, a.bin)",
                          "programmerRowChanged(1, CID 100, B, 192.168.0.50, green, m, 1.3, a.bin)"}));
}

void TestProgrammerData::reportsFromTheReceiverReachTheList()
{
    // The programmer window forwards the receiver's reports unchanged.
    Asked asked;
    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    // Signal and slot are joined directly, so their arguments must agree in order: number,
    // version, firmware name, MAC, address. The JSON below has the address before the MAC, which
    // shows that fields are taken by name.
    QObject::connect(&receiver, &Receiver::statusChangedJson, &asked.core, &AppCore::statusChangedJson);
    SignalLog log(&asked.core, {"fillInfoForProgrammerWindowByJson"});
    StationSocket device(QStringLiteral("sta1"));
    // Must be set before sending. It stops the system from handing a copy of the datagram to
    // sockets on this same host, so the report has to cross the pair from sta1 to sta0.
    device.socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    QVERIFY(device.sendToGroup(
        R"({"ID":"101","Version":"2.0","fwName":"kvt.bin","IP":"192.168.0.101","MAC":"00:11:22:33:44:55"})"));
    // The receiver needs a running event loop to read its socket, so this keeps processing events
    // until both rows are logged or two seconds pass. The clear signal is filtered out, hence two
    // entries and not three; the reporting station is the second.
    QTRY_COMPARE_WITH_TIMEOUT(log.entries.size(), 2, 2000);
    QCOMPARE(log.entries[1], QStringLiteral("fillInfoForProgrammerWindowByJson(CID 101, KVT16-2, 192.168.0.101, green, "
                                            "00:11:22:33:44:55, 2.0, kvt.bin)"));
}

// Both texts pass through unchanged and in the same order. The log has no filter, so it also shows
// that the call raises no other signal.
void TestProgrammerData::statusMessageIsRelayed()
{
    AppCore core;
    SignalLog log(&core);
    core.getStatusMsg(QStringLiteral("CID 120"), QStringLiteral("Firmware"));
    QCOMPARE(log.entries, QStringList{"createWindowStatus(CID 120, Firmware)"});
}

NETNS_TEST_MAIN(TestProgrammerData)
#include "tst_programmer_data.moc"
