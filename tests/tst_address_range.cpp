// Consecutive addresses for several stations: the ranges that fit, those that
// leave the network or collide, and the change itself as one operation.
#include "Builders.h"
#include "bulk/AddressAssignment.h"
#include "bulk/AddressRange.h"
#include "bulk/NewStationNumbering.h"
#include "bulk/TextTableModel.h"
#include "core/AppCore.h"
#include "SignalLog.h"

#include <QtTest>

namespace {

// CID 100 to 104 on 192.168.1.10 to .14; CID 105 "Gate" on 192.168.1.50.
QVector<Station> project()
{
    QVector<Station> stations;
    // CID 100 + i sits at index i, so a test can reach CID 103 as listOfStations[3]. Gate follows
    // at index 5, apart from the block, so a range can run into a single taken address.
    for (int i = 0; i < 5; ++i)
        stations << Kit::numberedStation(100 + i, QStringLiteral("192.168.1.%1").arg(10 + i));
    stations << Kit::station("Gate", "CID 105", "192.168.1.50");
    return stations;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name plus that suffix and runs it once
// per row. Every test builds its own stations through project() or its rows, so none depends on
// another having run before it.
class TestAddressRange : public QObject
{
    Q_OBJECT

private slots:
    void masks_data();
    void masks();
    void plans_data();
    void plans();
    void assigningIsOneChange();
    void refusedChangesNothing();
    void previewForTheWindow();
    void newStationsGoOnFromTheProject_data();
    void newStationsGoOnFromTheProject();
};

// Rows that are no masks carry prefix 0 only as a filler: masks() compares the prefix just for
// rows expected to be masks. /0 is a real result and is compared.
void TestAddressRange::masks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("isMask");
    QTest::addColumn<int>("prefix");
    QTest::newRow("/24") << "255.255.255.0" << true << 24;
    QTest::newRow("/0") << "0.0.0.0" << true << 0;
    QTest::newRow("/32") << "255.255.255.255" << true << 32;
    // 252 is 11111100 in binary, so the ones count 8 + 8 + 6 = 22.
    QTest::newRow("/22") << "255.255.252.0" << true << 22;
    QTest::newRow("holes") << "255.0.255.0" << false << 0;
    QTest::newRow("zeros first") << "0.255.255.255" << false << 0;
    QTest::newRow("not an address") << "255.255.255" << false << 0;
}

void TestAddressRange::masks()
{
    QFETCH(QString, mask);
    QFETCH(bool, isMask);
    QFETCH(int, prefix);
    QCOMPARE(Address::isNetworkMask(mask), isMask);
    quint32 value = 0;
    // isNetworkMask only answers yes or no, so the text is parsed into a number here before
    // prefixLength can count its bits.
    if (isMask && Address::parse(mask, &value))
        QCOMPARE(Address::prefixLength(value), prefix);
}

void TestAddressRange::plans_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QStringList>("newIps"); // in project order; empty when refused
    // An empty reason marks a row that must succeed. plans() takes its expected ok from that, so a
    // refused row needs some words here, and newIps is compared only for the rows that succeed.
    QTest::addColumn<QString>("reason");     // a few words of it

    const QString m24("255.255.255.0");
    QTest::newRow("fits, in project order") << QStringList{"CID 102", "CID 100", "CID 101"} << "10.0.0.10" << m24
                                            << "10.0.0.1" << QStringList{"10.0.0.10", "10.0.0.11", "10.0.0.12"} << "";
    QTest::newRow("selected trade addresses") << QStringList{"CID 100", "CID 101"} << "192.168.1.9" << m24 << "0.0.0.0"
                                              << QStringList{"192.168.1.9", "192.168.1.10"} << "";
    // The second station gets 253 + 1 = 254, the highest a /24 gives, since .255 is its broadcast
    // address. One station more, as in the next row, and the whole range is refused.
    QTest::newRow("ends on the last host") << QStringList{"CID 100", "CID 101"} << "192.168.7.253" << m24 << "0.0.0.0"
                                           << QStringList{"192.168.7.253", "192.168.7.254"} << "";
    QTest::newRow("leaves the network") << QStringList{"CID 100", "CID 101", "CID 102"} << "192.168.7.253" << m24
                                        << "0.0.0.0" << QStringList()
                                        << "3 stations from 192.168.7.253 would end at 192.168.7.255, beyond "
                                           "the network 192.168.7.0/24, whose last station address is 192.168.7.254";
    QTest::newRow("leaves the address space") << QStringList{"CID 100", "CID 101"} << "255.255.255.255"
                                              << "255.255.255.255"
                                              << "0.0.0.0" << QStringList() << "would end at 255.255.255.255";
    QTest::newRow("network's own address") << QStringList{"CID 100"} << "192.168.7.0" << m24 << "0.0.0.0"
                                           << QStringList() << "its stations take 192.168.7.1 to 192.168.7.254";
    QTest::newRow("broadcast address") << QStringList{"CID 100"} << "192.168.7.255" << m24 << "0.0.0.0" << QStringList()
                                       << "not a station address of the network 192.168.7.0/24";
    QTest::newRow("/31 has two") << QStringList{"CID 100", "CID 101"} << "10.0.0.0"
                                 << "255.255.255.254"
                                 << "0.0.0.0" << QStringList{"10.0.0.0", "10.0.0.1"} << "";
    QTest::newRow("/32 has one") << QStringList{"CID 100", "CID 101"} << "10.0.0.7"
                                 << "255.255.255.255"
                                 << "0.0.0.0" << QStringList() << "2 stations from 10.0.0.7";
    QTest::newRow("collides with a station not selected")
        << QStringList{"CID 100", "CID 101"} << "192.168.1.49" << m24 << "0.0.0.0" << QStringList()
        << "192.168.1.50 is already the address of CID 105 (Gate), which is not selected";
    // The two stations would need .12 and .13, held by CID 102 and CID 103. The reason names the
    // first clash and only counts the other.
    QTest::newRow("collides more than once")
        << QStringList{"CID 104", "CID 105"} << "192.168.1.12" << m24 << "0.0.0.0" << QStringList()
        << "192.168.1.12 is already the address of CID 102 (KVT16-102), which is not selected. Taken as well: 1 more";
    QTest::newRow("gateway outside") << QStringList{"CID 100"} << "10.0.0.5" << m24 << "10.0.1.1" << QStringList()
                                     << "gateway 10.0.1.1 is not an address of the network 10.0.0.0/24";
    QTest::newRow("gateway among them") << QStringList{"CID 100", "CID 101"} << "10.0.0.1" << m24 << "10.0.0.2"
                                        << QStringList() << "among the addresses to give (10.0.0.1 to 10.0.0.2)";
    QTest::newRow("not a mask") << QStringList{"CID 100"} << "10.0.0.5"
                                << "255.0.255.0"
                                << "0.0.0.0" << QStringList() << "not a network mask";
    QTest::newRow("bad first address") << QStringList{"CID 100"} << "10.0.0" << m24 << "0.0.0.0" << QStringList()
                                       << "not an IPv4 address";
    QTest::newRow("bad gateway") << QStringList{"CID 100"} << "10.0.0.5" << m24 << "" << QStringList()
                                 << "gateway \"\" is not an IPv4 address";
    // The list of ids is not empty, but CID 999 is not in the project, so no station is left to
    // plan for.
    QTest::newRow("nothing selected") << QStringList{"CID 999"} << "10.0.0.5" << m24 << "0.0.0.0" << QStringList()
                                      << "No stations are selected";
}

void TestAddressRange::plans()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, first);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QStringList, newIps);
    QFETCH(QString, reason);

    const Address::RangePlan plan = Address::planRange(project(), ids, first, mask, gateway);
    QCOMPARE(plan.ok, reason.isEmpty());
    // Only part of the text is compared, so a reason may be reworded around the words in the row.
    // The full reason is printed when the check fails.
    QVERIFY2(plan.reason.contains(reason), qPrintable(plan.reason));
    if (plan.ok) {
        QStringList got;
        for (const Address::RangeEntry &e : plan.entries)
            got << e.newIp;
        QCOMPARE(got, newIps);
    }
}

void TestAddressRange::assigningIsOneChange()
{
    AppCore core;
    core.listOfStations = project();
    // With the saved list equal to the current one, the new addresses are the only difference
    // checkChanges can find below.
    core.savedListOfStations = core.listOfStations;
    SignalLog log(&core, {"windowChangesBeforeSave"});
    QSignalSpy changed(core.addresses(), &StationAddresses::stationAddressesChanged);
    // The ids come in reverse on purpose. Addresses follow project order, so CID 101 gets .20 and
    // CID 103 gets .21, and the signal lists them in that order too.
    QVERIFY(core.addresses()->assignAddresses({"CID 103", "CID 101"}, "10.1.0.20", "255.255.0.0", "10.1.0.1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toStringList(), (QStringList{"CID 101", "CID 103"}));
    for (int i : {1, 3}) {
        QCOMPARE(core.listOfStations[i].mask, QStringLiteral("255.255.0.0"));
        QCOMPARE(core.listOfStations[i].gateway, QStringLiteral("10.1.0.1"));
    }
    QCOMPARE(core.listOfStations[1].ip, QStringLiteral("10.1.0.20"));
    QCOMPARE(core.listOfStations[3].ip, QStringLiteral("10.1.0.21"));
    // CID 102 lies between the two but is not selected: it keeps its address and uses up none of
    // the range.
    QCOMPARE(core.listOfStations[2].ip, QStringLiteral("192.168.1.12"));
    core.checkChanges(true);
    QCOMPARE(log.count("windowChangesBeforeSave"), 1);
}

void TestAddressRange::refusedChangesNothing()
{
    AppCore core;
    core.listOfStations = project();
    QSignalSpy changed(core.addresses(), &StationAddresses::stationAddressesChanged);
    QVERIFY(!core.addresses()->assignAddresses({"CID 100", "CID 101"}, "192.168.1.49", "255.255.255.0", "0.0.0.0"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(Kit::sameStations(core.listOfStations, project()));
}

void TestAddressRange::previewForTheWindow()
{
    AppCore core;
    core.listOfStations = project();
    AddressRangePreview preview;
    // This is the preview's only link to the project, so it must be set before the first preview
    // is asked for.
    preview.setAddresses(core.addresses());
    QSignalSpy changed(&preview, &AddressRangePreview::changed);
    preview.preview({"CID 100", "CID 105"}, "192.168.1.100", "255.255.255.0", "192.168.1.1");
    QVERIFY(preview.ok());
    QCOMPARE(changed.count(), 1);
    // The cast is not checked at run time, so rows() has to go on returning a TextTableModel.
    auto *rows = static_cast<TextTableModel *>(preview.rows());
    // Each row holds id, name, present address and new address. The two stations get neighbouring
    // addresses although others stand between them in the project.
    QCOMPARE(rows->rows(), (QVector<QStringList>{{"CID 100", "KVT16-100", "192.168.1.10", "192.168.1.100"},
                                                 {"CID 105", "Gate", "192.168.1.50", "192.168.1.101"}}));
    preview.preview({"CID 100"}, "192.168.1.50", "255.255.255.0", "0.0.0.0");
    QVERIFY(!preview.ok());
    QVERIFY(preview.reason().contains("CID 105 (Gate)"));
    // The count covers the station asked for even though the plan was refused.
    QCOMPARE(preview.count(), 1);
}

// addColumn and QFETCH pass the stations through Qt's meta-type system, which must know the type.
// The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(QVector<Station>)

void TestAddressRange::newStationsGoOnFromTheProject_data()
{
    QTest::addColumn<QVector<Station>>("stations");
    QTest::addColumn<QString>("expected"); // KVT16, KVT16N, KVT32, RM1 counters; then the next address
    QTest::newRow("empty project") << QVector<Station>{} << "1 1 1 1 192.168.108.1";
    // Each counter is one above the highest number used with its name: KVT16-6 gives 7, KVT32-2
    // gives 3, RM1-1 gives 2, and KVT16N, which is not used, starts at 1. The highest host, 22,
    // gives 23.
    QTest::newRow("names and a subnet")
        << QVector<Station>{Kit::station("KVT16-1", "CID 100", "10.4.7.20"), Kit::station("KVT16-6", "CID 101", "10.4.7.9"),
                            Kit::station("KVT32-2", "CID 102", "10.4.7.21"), Kit::station("RM1-1", "CID 103", "10.4.7.22")}
        << "7 1 3 2 10.4.7.23";
    // KVT16N-4 is no KVT16 name; "KVT16-3a" and "Hall" are nobody's.
    QTest::newRow("names that only look alike")
        << QVector<Station>{Kit::station("KVT16N-4", "CID 100", "10.0.0.5"), Kit::station("KVT16-3a", "CID 101", "x"),
                            Kit::station("Hall", "CID 102", "")}
        << "1 5 1 1 10.0.0.6";
    QTest::newRow("the last station's subnet, its highest host")
        << QVector<Station>{Kit::station("A", "CID 100", "10.0.1.200"), Kit::station("B", "CID 101", "10.0.2.7"),
                            Kit::station("C", "CID 102", "10.0.1.3")}
        << "1 1 1 1 10.0.1.201";
}

void TestAddressRange::newStationsGoOnFromTheProject()
{
    QFETCH(QVector<Station>, stations);
    QFETCH(QString, expected);
    // The counters come back in the order of these names, which the expected strings rely on.
    const NewStationNumbering n = nextStationNumbering(stations, {"KVT16", "KVT16N", "KVT32", "RM1"});
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5.%6.%7.%8")
                 .arg(n.nameCounters.at(0)).arg(n.nameCounters.at(1)).arg(n.nameCounters.at(2))
                 .arg(n.nameCounters.at(3)).arg(n.ip[0]).arg(n.ip[1]).arg(n.ip[2]).arg(n.nextHost),
             expected);
}

QTEST_GUILESS_MAIN(TestAddressRange)
#include "tst_address_range.moc"
