// The network card list and the two send operations, on real sockets inside
// a network namespace this test creates (never on the machine's interfaces).
#include "core/AppCore.h"
#include "NetNamespace.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtTest>


// Checks what AppCore sends and signals with a network card chosen, and without one. The first
// slot builds a veth pair, wlo1 and sta1, that the later tests depend on: AppCore gets one end
// through saveCurrentNetworkCard and a StationSocket listens on the other, so a datagram seen
// there has crossed the link. SignalLog turns the core's signals into text that can be compared.
// Slots run in declaration order, and the last test leaves a second address on wlo1, so a test
// added after it would find two.
class TestNetworkSending : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutACardNothingIsSent_data();
    void withoutACardNothingIsSent();
    void multicastLeavesThroughTheChosenCard();
    void plainSendToTheGroupWithoutJoining();
    void networkListLeavesOutLoopbackByItsFlag();
    void cardAddressesAreItsIPv4Addresses_data();
    void cardAddressesAreItsIPv4Addresses();
};

// Qt Test runs this slot before the others, and a failure here keeps them from running at all, so
// no test works without the pair.
void TestNetworkSending::initTestCase()
{
    NETNS_REQUIRE();
    // A pair of cards that are not loopback, one named like a laptop's Wi-Fi.
    QVERIFY(NetNamespace::addVethPair("wlo1", "192.0.2.1", "sta1", "192.0.2.2"));
}

void TestNetworkSending::withoutACardNothingIsSent_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("multicast");
    QTest::newRow("no card, plain") << "" << false;
    QTest::newRow("no card, multicast") << "" << true;
    QTest::newRow("removed adapter, plain") << "usb-gone" << false;
    QTest::newRow("removed adapter, multicast") << "usb-gone" << true;
}

void TestNetworkSending::withoutACardNothingIsSent()
{
    QFETCH(QString, card);
    QFETCH(bool, multicast);
    AppCore core;
    core.saveCurrentNetworkCard(card);
    // Listeners must be open before the send, because UDP keeps nothing for a socket that is bound
    // later.
    StationSocket station("sta1");
    QVERIFY(station.isReady());
    StationSocket local("lo");
    SignalLog log(&core);
    const bool sent = multicast ? core.sendDataByUdpMulticast("{ \"rebootId\" : 105 }", core.multicastAddress)
                                : core.sendDataByUdp("{ \"rebootId\" : 105 }", "232.0.0.0");
    // Both send operations must return false and raise the same single signal, whether the card
    // name is empty or names an adapter that does not exist.
    QVERIFY(!sent);
    QCOMPARE(log.entries, QStringList{"needSelectNetworkCard()"});
    QVERIFY(station.receive(1, 300).isEmpty());
    QVERIFY(local.receive(1, 100).isEmpty());
}

void TestNetworkSending::multicastLeavesThroughTheChosenCard()
{
    AppCore core;
    core.saveCurrentNetworkCard(QStringLiteral("wlo1"));
    StationSocket station("sta1");
    QVERIFY(station.isReady());
    // The receiver of the configurator holds the same port at the same time.
    QUdpSocket receiverLike;
    // Both flags are needed for sharing: without them the second socket to bind port 65215 would
    // be refused, and this one stays open during the send.
    QVERIFY(receiverLike.bind(QHostAddress::AnyIPv4, 65215, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    QVERIFY(receiverLike.joinMulticastGroup(QHostAddress("232.0.0.0")));

    SignalLog log(&core);
    QVERIFY(core.sendDataByUdpMulticast("{ \"who\" : \"\" }", core.multicastAddress));
    QVERIFY(log.entries.isEmpty());
    // Two datagrams are asked for and one is expected, so a message sent twice would show up here.
    const QList<QNetworkDatagram> got = station.receive(2, 300);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].data(), QByteArray("{ \"who\" : \"\" }"));
    // The source port equals the destination port, so the send has to come from a socket bound to
    // 65215 and not from a port picked by the system.
    QCOMPARE(got[0].senderPort(), 65215);
    QCOMPARE(got[0].destinationPort(), 65215);
    QCOMPARE(got[0].senderAddress(), QHostAddress("192.0.2.1"));
    QCOMPARE(got[0].destinationAddress(), QHostAddress("232.0.0.0"));
}

void TestNetworkSending::plainSendToTheGroupWithoutJoining()
{
    AppCore core;
    core.saveCurrentNetworkCard(QStringLiteral("wlo1"));
    StationSocket station("sta1");
    QVERIFY(station.isReady());
    // 1100 bytes plus 28 bytes of IP and UDP headers is 1128, below the usual 1500-byte MTU, so
    // the payload travels in one unfragmented packet.
    const QByteArray payload(1100, 'f');
    QVERIFY(core.sendDataByUdp(payload, QStringLiteral("232.0.0.0")));
    const QList<QNetworkDatagram> got = station.receive(1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].data(), payload);
    QCOMPARE(got[0].senderPort(), 65215);
    QCOMPARE(got[0].destinationPort(), 65215);
}

void TestNetworkSending::networkListLeavesOutLoopbackByItsFlag()
{
    // The system's order of the two cards; loopback is the only one left out.
    QStringList cards;
    // The expected order is read from the system, since the test cannot know which end of the pair
    // is listed first.
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        if (i.name() != QLatin1String("lo"))
            cards.append(i.name());
    QCOMPARE(cards.size(), 2);
    QVERIFY(cards.contains("wlo1"));

    AppCore core;
    SignalLog log(&core, {"addNetworkListGroups", "addNetworkListGroupsOn"});
    core.getNetworkList();
    QCOMPARE(log.entries, (QStringList{"addNetworkListGroups(" + cards[0] + ")", "addNetworkListGroups(" + cards[1] + ")"}));

    log.clear();
    // The saved card is announced with the "On" signal in place of the plain one, so there are
    // still two entries in the same order.
    core.saveCurrentNetworkCard(cards[1]);
    core.getNetworkList();
    QCOMPARE(log.entries, (QStringList{"addNetworkListGroups(" + cards[0] + ")", "addNetworkListGroupsOn(" + cards[1] + ")"}));

    // A choice that is filtered out is offered nowhere.
    log.clear();
    core.saveCurrentNetworkCard(QStringLiteral("lo"));
    core.getNetworkList();
    QCOMPARE(log.entries, (QStringList{"addNetworkListGroups(" + cards[0] + ")", "addNetworkListGroups(" + cards[1] + ")"}));
}

void TestNetworkSending::cardAddressesAreItsIPv4Addresses_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("addresses");
    // The veth ends also carry IPv6 link-local addresses, which are left out.
    QTest::newRow("one address") << "sta1" << "192.0.2.2";
    QTest::newRow("two addresses") << "wlo1" << "192.0.2.1, 192.0.2.11";
    QTest::newRow("no such card") << "usb-gone" << "";
    QTest::newRow("no card") << "" << "";
}

void TestNetworkSending::cardAddressesAreItsIPv4Addresses()
{
    QFETCH(QString, card);
    QFETCH(QString, addresses);
    // A static initialiser runs once for the four data rows; adding the same address again would
    // make the ip command fail from the second row on.
    static const bool added = NetNamespace::ip({"addr", "add", "192.0.2.11/24", "dev", "wlo1"});
    QVERIFY(added);
    AppCore core;
    QCOMPARE(core.network()->networkCardAddresses(card), addresses);
}

NETNS_TEST_MAIN(TestNetworkSending)
#include "tst_network_sending.moc"
