// The configuration write, delete and reboot over Ethernet, checked on the
// wire: the core sends through one end of a veth pair inside a network
// namespace this test creates, a station's socket takes what arrives at the
// other end. The pauses are recorded, not spent.
#include "Builders.h"
#include "core/AppCore.h"
#include "FakeWaits.h"
#include "NetNamespace.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The document of a project holding only the station CID 100 at
// 192.168.0.100 with this gateway, written out by hand.
QByteArray oneStationDocument(const QByteArray &gateway = "0.0.0.0", int ownId = 100)
{
    // With the defaults this comes to 174 bytes, 7 of them the gateway. A gateway longer by k
    // characters makes the document longer by k bytes, and framesOfAPieceSize uses that to hit
    // exact sizes.
    return R"({ "groupsAll" : [  ], "ownId" : )" + QByteArray::number(ownId)
        + R"(, "stationsAll" : [ { "keys" : [  ], "name" : { "gateway" : ")" + gateway
        + R"(", "id" : 100, "ip" : "192.168.0.100", "mask" : "255.255.255.0" } } ] })";
}

// Passed to SignalLog where only the course of an operation matters. Tests that must prove that
// nothing else was emitted build the log without this list.
const QStringList operationSignals{"operationStarted", "operationProgress", "operationFinished",
                                   "needSelectNetworkCard"};

// A core that sends through sta0, and what reaches the station at sta1: the
// datagrams, with the pauses and progress reports between them, in order.
struct Wire
{
    // Declaration order matters: installFakeWaits takes core, so core has to be constructed before
    // waits. The constructor's callbacks keep this object's address, so a Wire must stay where it
    // was built.
    AppCore core;
    FakeWaits *waits = installFakeWaits(core);
    StationSocket station{QStringLiteral("sta1")};
    QList<QNetworkDatagram> datagrams;
    QStringList events;

    Wire()
    {
        // This is the sending end of the pair. Tests of a missing card overwrite the choice after
        // construction.
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        // Before each pause the datagram it follows has reached the station.
        waits->onPause = [this](int) {
            // The pause is already in waits->waits when this callback runs, so last() is the pause
            // being reported. Collecting first puts the datagram ahead of its pause in events;
            // otherwise both copies could turn up behind the pauses.
            collect(1, 1000);
            events << "pause " + QString::number(waits->waits.last().ms);
        };
        // Reports land in the same list as datagrams and pauses, so one comparison of events
        // checks how the three interleave.
        QObject::connect(core.jobs(), &JobQueue::operationProgress, [this](QString op, int done, int total, int msLeft) {
            events << QStringLiteral("progress %1 %2/%3 %4").arg(op).arg(done).arg(total).arg(msLeft);
        });
    }
    // Both lists grow together, so datagrams[i] belongs to the i-th "datagram" entry in events.
    // The tests can check order in one list and addresses or ports in the other.
    void collect(int expected, int ms)
    {
        for (const QNetworkDatagram &d : station.receive(expected, ms)) {
            datagrams << d;
            // Latin-1 turns each byte into exactly one character, so two equal event strings mean
            // equal payload bytes.
            events << "datagram " + QString::fromLatin1(d.data());
        }
    }
    // Whatever else arrives shortly after.
    void collectRest() { collect(1, 100); }
};

// Must build the text exactly as Wire::collect does, or no expected event would match.
QString datagramEvent(const QByteArray &payload)
{
    return "datagram " + QString::fromLatin1(payload);
}

// Text that is not a JSON object gives an empty object. Lookups with toInt(-1) then yield -1,
// which no expected field value equals.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a test once for each row of its
// _data slot. If initTestCase fails, none of the tests run.
class TestEthernetCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workedExampleGoesOutTwiceByteForByte();
    void framesOfAPieceSize_data();
    void framesOfAPieceSize();
    void ownIdAndAddresseeAreTakenApart();
    void unverifiedProjectIsWritten();
    void writeThatCannotBeBuiltSendsNothing_data();
    void writeThatCannotBeBuiltSendsNothing();
    void writeWithoutACardAsksOnceAndStops_data();
    void writeWithoutACardAsksOnceAndStops();
    void commands_data();
    void commands();
    void commandsOfSeveralRowsFollowInOrder();
    void commandWithoutNumberSendsNothing_data();
    void commandWithoutNumberSendsNothing();
    void commandWithoutACardAsksOnce_data();
    void commandWithoutACardAsksOnce();
    void requestAndReceiveDoNothingElse();
};

void TestEthernetCommands::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

void TestEthernetCommands::workedExampleGoesOutTwiceByteForByte()
{
    Wire wire;
    QVERIFY(wire.station.isReady());
    wire.core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100")};
    SignalLog log(&wire.core, operationSignals);

    const QByteArray document = oneStationDocument();
    // The "size" field carries this length, counted before the quotes are escaped.
    QCOMPARE(document.size(), 174);
    QByteArray escaped = document;
    escaped.replace("\"", "\\\"");
    const QByteArray frame = R"({ "all" : 0, "config" : ")" + escaped
        + R"(", "number" : 0, "size" : 174, "writeConfigId" : 100 })";
    // The 24 quotes in the document each gain a backslash, giving 174 + 24 = 198 bytes. The frame
    // adds 25 bytes before them and 54 after, 277 in all.
    QCOMPARE(frame.size(), 277);

    wire.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    wire.collectRest();
    // The frame goes out twice with a pause of 20 after each copy, and progress is reported only
    // after the second pause. With a single frame no time is left, hence the final 0.
    QCOMPARE(wire.events, (QStringList{datagramEvent(frame), "pause 20", datagramEvent(frame), "pause 20",
                                       "progress ethernet 1/1 0"}));
    for (const QNetworkDatagram &d : qAsConst(wire.datagrams)) {
        QCOMPARE(d.data(), frame);
        // Source and destination port are both fixed at 65215, and the destination is a multicast
        // group rather than the station's own 192.168.0.100.
        QCOMPARE(d.senderAddress(), QHostAddress("192.0.2.1"));
        QCOMPARE(d.senderPort(), 65215);
        QCOMPARE(d.destinationAddress(), QHostAddress("232.0.0.0"));
        QCOMPARE(d.destinationPort(), 65215);
    }
    // The count in operationStarted is of frames, not datagrams: one here, although two datagrams
    // were sent.
    QCOMPARE(log.entries, (QStringList{"operationStarted(ethernet, 1)", "operationProgress(ethernet, 1, 1, 0)",
                                       "operationFinished(ethernet, true)"}));
}

// A piece holds at most 256 document bytes. 257 bytes therefore need a second frame for a single
// byte, and 600 split into 256 + 256 + 88.
void TestEthernetCommands::framesOfAPieceSize_data()
{
    QTest::addColumn<int>("documentSize");
    QTest::addColumn<QVector<int>>("sizes");
    QTest::newRow("exactly one piece") << 256 << QVector<int>{256};
    QTest::newRow("one byte over") << 257 << QVector<int>{256, 1};
    QTest::newRow("600 bytes") << 600 << QVector<int>{256, 256, 88};
}

void TestEthernetCommands::framesOfAPieceSize()
{
    QFETCH(int, documentSize);
    QFETCH(QVector<int>, sizes);
    // The gateway text pads the document to the size wanted.
    const QByteArray gateway = "0.0.0.0" + QByteArray(documentSize - 174, 'x');
    const QByteArray document = oneStationDocument(gateway);
    // For 600 bytes the gateway gets 600 - 174 = 426 extra characters. This check stops the test
    // early if the handwritten document no longer has its base size.
    QCOMPARE(document.size(), documentSize);

    Wire wire;
    wire.core.listOfStations
        = {Kit::withGateway(Kit::station("KVT16-1", "CID 100", "192.168.0.100"), QString::fromLatin1(gateway))};
    SignalLog log(&wire.core, operationSignals);
    wire.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    wire.collectRest();

    const int n = sizes.size();
    // Frame i occupies datagrams 2i and 2i + 1. The size is checked first because the loop indexes
    // the list without further tests.
    QCOMPARE(wire.datagrams.size(), 2 * n);
    QStringList expectedEvents;
    QByteArray joined;
    for (int i = 0; i < n; ++i) {
        const QByteArray first = wire.datagrams[2 * i].data();
        QCOMPARE(wire.datagrams[2 * i + 1].data(), first); // the two copies are adjacent and equal
        const QJsonObject frame = parse(first);
        QCOMPARE(frame.size(), 5);
        // "all" holds the index of the last frame, not the count: three frames carry "all" 2 and
        // "number" 0, 1 and 2.
        QCOMPARE(frame["all"].toInt(-1), n - 1);
        QCOMPARE(frame["number"].toInt(-1), i);
        // The size is that of the unescaped piece, so it matches the split of the document and not
        // the longer text on the wire.
        QCOMPARE(frame["size"].toInt(-1), sizes[i]);
        QCOMPARE(frame["writeConfigId"].toInt(-1), 100);
        // Reading the value through the JSON parser removes the escaping, so the joined pieces
        // must equal the document byte for byte.
        joined += frame["config"].toString().toLatin1();
        // Each frame still to come costs two pauses of 20, so the time left falls by 40 per frame:
        // 80, 40, 0 for three frames.
        expectedEvents << datagramEvent(first) << "pause 20" << datagramEvent(first) << "pause 20"
                       << QStringLiteral("progress ethernet %1/%2 %3").arg(i + 1).arg(n).arg((n - i - 1) * 40);
    }
    QCOMPARE(joined, document);
    QCOMPARE(wire.events, expectedEvents);
    // Parentheses make this 2n elements of value 20; braces would make a list of two numbers.
    QCOMPARE(wire.waits->pauses(), QVector<int>(2 * n, 20));
    QCOMPARE(log.entries.first(), QStringLiteral("operationStarted(ethernet, %1)").arg(n));
    QCOMPARE(log.entries.last(), QStringLiteral("operationFinished(ethernet, true)"));
    QCOMPARE(log.count("needSelectNetworkCard"), 0);
}

void TestEthernetCommands::ownIdAndAddresseeAreTakenApart()
{
    Wire wire;
    wire.core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100")};
    // The first argument ends up as "ownId" inside the document, the second as "writeConfigId" in
    // the frame around it. The comma shows that a blank is not the only separator accepted.
    wire.core.sendConfigJsonToStationByEthernet(QStringLiteral("CID 120"), QStringLiteral("CID,105"));
    wire.collectRest();
    QCOMPARE(wire.datagrams.size(), 2);
    const QJsonObject frame = parse(wire.datagrams[0].data());
    QCOMPARE(frame["writeConfigId"].toInt(), 105);
    QCOMPARE(frame["config"].toString().toLatin1(), oneStationDocument("0.0.0.0", 120));
}

void TestEthernetCommands::unverifiedProjectIsWritten()
{
    // Mode 7 and key number 0 are out of range; nothing checks them here.
    Wire wire;
    wire.core.listOfStations = {
        Kit::withKeys(Kit::station("KVT16-1", "CID 100", "192.168.0.100"), {Kit::key("0", "6", "GR 4", "1", "7")})};
    wire.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    wire.collectRest();
    // Guards the index below, since an empty list would otherwise crash the test instead of
    // failing it.
    QVERIFY(!wire.datagrams.isEmpty());
    QVERIFY(parse(wire.datagrams[0].data())["config"].toString().contains(
        R"({ "assign" : 4, "function" : 1, "key" : 0, "link" : 1, "mode" : 7, "prioriry" : 1, "type" : 1 })"));
}

void TestEthernetCommands::writeThatCannotBeBuiltSendsNothing_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("stationId");
    QTest::addColumn<QString>("toId");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown function") << "9" << "CID 100" << "CID 100" << "Something went wrong, a function for keys";
    // Both ids lack a separator here. The next row keeps the own id valid, so there only the
    // addressee can cause the refusal.
    QTest::newRow("own id without separator") << "1" << "CID100" << "CID100" << "Something went wrong, own ID fail";
    QTest::newRow("addressee without number") << "1" << "CID 100" << "CID100" << "Something went wrong, own ID fail";
}

void TestEthernetCommands::writeThatCannotBeBuiltSendsNothing()
{
    QFETCH(QString, function);
    QFETCH(QString, stationId);
    QFETCH(QString, toId);
    QFETCH(QString, message);
    Wire wire;
    wire.core.listOfStations = {
        Kit::withKeys(Kit::station("KVT16-1", "CID 100", "192.168.0.100"), {Kit::key("1", function, "CID 100")})};
    SignalLog log(&wire.core);

    // Has to be set up before the call. The test also fails if the message does not come, so this
    // checks the error text as well.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    wire.core.sendConfigJsonToStationByEthernet(stationId, toId);
    wire.collectRest();
    QVERIFY(wire.datagrams.isEmpty());
    QVERIFY(wire.waits->waits.isEmpty());
    QCOMPARE(log.entries, QStringList()); // not even a started operation
}

void TestEthernetCommands::writeWithoutACardAsksOnceAndStops_data()
{
    QTest::addColumn<QString>("card");
    QTest::newRow("no card chosen") << "";
    // A name was saved, but the namespace has no such interface. The outcome must be the same as
    // with no name at all.
    QTest::newRow("adapter removed") << "usb-gone";
}

void TestEthernetCommands::writeWithoutACardAsksOnceAndStops()
{
    QFETCH(QString, card);
    Wire wire;
    wire.core.saveCurrentNetworkCard(card);
    // The gateway is 7 + 426 characters, which makes a document of 600 bytes. With three frames,
    // asking once per frame would show up as repeated signals.
    wire.core.listOfStations = {Kit::withGateway(Kit::station("KVT16-1", "CID 100", "192.168.0.100"),
                                                 "0.0.0.0" + QString(426, 'x'))}; // three frames
    SignalLog log(&wire.core);
    wire.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    wire.collectRest();
    QVERIFY(wire.datagrams.isEmpty());
    QVERIFY(wire.waits->waits.isEmpty());
    // The operation does start, since the frames could be built. The first failed send ends it:
    // one request for a card, no pauses, and a finish marked false.
    QCOMPARE(log.entries, (QStringList{"operationStarted(ethernet, 3)", "needSelectNetworkCard()",
                                       "operationFinished(ethernet, false)"}));
}

// The number is the second part of the text after splitting at blanks and commas. Later parts are
// ignored, and a second part that is no integer is sent as 0.
void TestEthernetCommands::commands_data()
{
    QTest::addColumn<bool>("reboot");
    QTest::addColumn<QString>("nameId");
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("reboot") << true << "CID 105" << QByteArray(R"({ "rebootId" : 105 })");
    QTest::newRow("delete, extra part ignored") << false << "CID 105, extra"
                                                << QByteArray(R"({ "deleteConfigId" : 105 })");
    QTest::newRow("reboot, comma separated") << true << "CID,65000" << QByteArray(R"({ "rebootId" : 65000 })");
    QTest::newRow("delete, number not an integer") << false << "CID x1" << QByteArray(R"({ "deleteConfigId" : 0 })");
}

void TestEthernetCommands::commands()
{
    QFETCH(bool, reboot);
    QFETCH(QString, nameId);
    QFETCH(QByteArray, datagram);
    Wire wire;
    SignalLog log(&wire.core);
    if (reboot)
        wire.core.rebootMcuByJson(nameId);
    else
        wire.core.deleteConfigMcuByJson(nameId);
    wire.collectRest();
    // Unlike a configuration frame, a command goes out once, followed by a single pause of 100. It
    // emits no operation signals either, as the empty log below shows.
    QCOMPARE(wire.events, (QStringList{datagramEvent(datagram), "pause 100"}));
    QCOMPARE(wire.datagrams[0].senderPort(), 65215);
    QCOMPARE(wire.datagrams[0].destinationPort(), 65215);
    QCOMPARE(wire.datagrams[0].destinationAddress(), QHostAddress("232.0.0.0"));
    QCOMPARE(log.entries, QStringList());
}

void TestEthernetCommands::commandsOfSeveralRowsFollowInOrder()
{
    Wire wire;
    wire.core.rebootMcuByJson(QStringLiteral("CID 100"));
    wire.core.rebootMcuByJson(QStringLiteral("CID 101"));
    wire.core.deleteConfigMcuByJson(QStringLiteral("CID 102"));
    wire.collectRest();
    // Each command has been sent and its pause taken before the next one leaves, also when reboot
    // and delete are mixed.
    QCOMPARE(wire.events, (QStringList{datagramEvent(R"({ "rebootId" : 100 })"), "pause 100",
                                       datagramEvent(R"({ "rebootId" : 101 })"), "pause 100",
                                       datagramEvent(R"({ "deleteConfigId" : 102 })"), "pause 100"}));
}

// What these names share is the lack of a second part: nothing splits "CID105", and " , " leaves
// no parts at all. Compare "CID x1" in commands_data, which has a second part and is sent.
void TestEthernetCommands::commandWithoutNumberSendsNothing_data()
{
    QTest::addColumn<bool>("reboot");
    QTest::addColumn<QString>("nameId");
    QTest::newRow("reboot, no separator") << true << "CID105";
    QTest::newRow("delete, no separator") << false << "CID105";
    QTest::newRow("reboot, empty") << true << "";
    QTest::newRow("delete, separators only") << false << " , ";
}

void TestEthernetCommands::commandWithoutNumberSendsNothing()
{
    QFETCH(bool, reboot);
    QFETCH(QString, nameId);
    Wire wire;
    SignalLog log(&wire.core);
    // Exactly this message is expected for each row; the call must then stop before sending or
    // pausing.
    QTest::ignoreMessage(QtCriticalMsg, "Something went wrong, own ID fail");
    if (reboot)
        wire.core.rebootMcuByJson(nameId);
    else
        wire.core.deleteConfigMcuByJson(nameId);
    wire.collectRest();
    QVERIFY(wire.datagrams.isEmpty());
    QVERIFY(wire.waits->waits.isEmpty());
    QCOMPARE(log.entries, QStringList());
}

void TestEthernetCommands::commandWithoutACardAsksOnce_data()
{
    QTest::addColumn<bool>("reboot");
    QTest::newRow("reboot") << true;
    QTest::newRow("delete") << false;
}

void TestEthernetCommands::commandWithoutACardAsksOnce()
{
    QFETCH(bool, reboot);
    Wire wire;
    wire.core.saveCurrentNetworkCard(QString());
    // No datagram will arrive, so the callback from Wire would only wait out its 1000 ms. The
    // pause itself is still recorded without it.
    wire.waits->onPause = nullptr;
    SignalLog log(&wire.core);
    if (reboot)
        wire.core.rebootMcuByJson(QStringLiteral("CID 105"));
    else
        wire.core.deleteConfigMcuByJson(QStringLiteral("CID 105"));
    wire.collectRest();
    QVERIFY(wire.datagrams.isEmpty());
    QCOMPARE(log.entries, QStringList{"needSelectNetworkCard()"});
    // A command takes its pause even when nothing could be sent, whereas a configuration write
    // without a card takes none.
    QCOMPARE(wire.waits->pauses(), QVector<int>{100});
}

void TestEthernetCommands::requestAndReceiveDoNothingElse()
{
    Wire wire;
    SignalLog log(&wire.core);
    wire.core.requestSendJson();
    // A reboot command handed in as received data is answered with false and leads to no sending,
    // no pause and no signal. The one log entry comes from requestSendJson.
    QVERIFY(!wire.core.receiveDataByUdpMulticast("{ \"rebootId\" : 105 }", wire.core.multicastAddress));
    wire.collectRest();
    QVERIFY(wire.datagrams.isEmpty());
    QVERIFY(wire.waits->waits.isEmpty());
    QCOMPARE(log.entries, QStringList{"sendJsonUseSelectedBox()"});
}

// The test class carries Q_OBJECT in a .cpp file, so the moc output has to be included here, after
// the class is complete.
NETNS_TEST_MAIN(TestEthernetCommands)
#include "tst_ethernet_commands.moc"
