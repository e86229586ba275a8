// The station reports in the real main window, over a veth pair inside a
// network namespace this test creates: a firmware upload to every station
// of a 50-station emulated site gives 50 rows in one window; and a flood of
// acknowledgements nothing was sent for opens nothing and costs no memory
// (after warm-up, RSS grows by less than 10 MB over 10,000 datagrams).
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "core/AppCore.h"
#include "EmulatorLog.h"
#include "FakeWaits.h"
#include "Files.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "site/StationReports.h"
#include "StationEmulator.h"
#include "StationSocket.h"
#include "UdpStationLink.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN 1
#endif
#endif

namespace {

const QByteArray firmwareKey = "0123456789abcdef";

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The application as it starts, on the card sta0, with fake pacing during
// which the event loop runs (so the emulator takes what is sent).
struct Application
{
    explicit Application(int stations)
    {
        for (int i = 0; i < stations; ++i)
            core.listOfStations.append(Kit::station(QStringLiteral("Station %1").arg(i + 1),
                                                    QStringLiteral("CID %1").arg(100 + i),
                                                    QStringLiteral("192.168.0.%1").arg(i + 1)));
        waits = installFakeWaits(core);
        waits->onPause = [](int) { QCoreApplication::processEvents(); };
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        receiver.setCard(QStringLiteral("sta0"));
        publishContextObjects(engine.rootContext(), &core, &translator, &receiver);
        engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    }
    QList<QQuickWindow *> reportWindows() const
    {
        return window->findChildren<QQuickWindow *>(QStringLiteral("stationReportsWindow"));
    }

    AppCore core;
    FakeWaits *waits = nullptr;
    Receiver receiver;
    RuTranslator translator{QCoreApplication::instance()};
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

} // namespace

class TestStationReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firmwareToEveryoneGivesOneRowPerStationInOneWindow();
    void aFloodOfUnexpectedAcknowledgementsCostsNothing();

private:
    QTemporaryDir m_dir;
};

void TestStationReports::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

void TestStationReports::firmwareToEveryoneGivesOneRowPerStationInOneWindow()
{
    NETNS_REQUIRE();
    Application app(50);
    QVERIFY(app.window);
    qint64 now = 0;
    app.core.acknowledgements()->setClock([&now] { return now; });
    StationEmulator emulator(emulatedStations(app.core.listOfStations));
    emulator.setFirmwareKey(firmwareKey);
    EmulatorLog log;
    log.setSink([](const QString &) {});
    UdpStationLink link(emulator, log);
    QString error;
    QVERIFY2(link.open(QStringLiteral("sta1"), &error), qPrintable(error));

    const QString image = m_dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(Kit::writeFile(image, Kit::firmwareImage(3000)));
    app.core.encryptionBinFile(QUrl::fromLocalFile(image), QString::fromLatin1(firmwareKey),
                               QStringLiteral("01.02.2023 09:05:03"));
    const qint64 mark = app.core.stationReports()->addedMark();
    app.core.startLoadFirmware(QString(), true);
    StationReports &reports = *app.core.stationReports();
    QTRY_COMPARE_WITH_TIMEOUT(reports.rowCount(), 50, 10000);
    settle();
    QTest::qWait(200); // no second acknowledgement from anyone
    QCOMPARE(reports.rowCount(), 50);
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(reports.at(i).outcome, StationReport::Acknowledged);
        QCOMPARE(reports.at(i).what, StationReport::Firmware);
    }
    QStringList stations;
    for (int i = 0; i < 50; ++i)
        stations.append(reports.at(i).station);
    stations.sort();
    QCOMPARE(stations.first(), QString("CID 100"));
    QCOMPARE(stations.removeDuplicates(), 0);
    // The firmware window's summary of its upload.
    QCOMPARE(reports.firmwareSummarySince(mark), QString("50 acknowledged"));
    // Acknowledgements bring no window forward: the job indicator counts them.
    QVERIFY(app.reportWindows().isEmpty());
    QCOMPARE(reports.unseen(), 50);
    QQuickItem *count = app.window->findChild<QQuickItem *>(QStringLiteral("stationReportsButton"));
    QVERIFY(count && count->isVisible());
    QCOMPARE(count->property("text").toString(), QStringLiteral("Station reports: 50 new"));
    reports.requestShow();
    settle();
    QCOMPARE(app.reportWindows().size(), 1);
    QVERIFY(app.reportWindows().first()->isVisible());
    QCOMPARE(reports.unseen(), 0);
    QVERIFY(!count->isVisible());
    QVERIFY(app.window->findChildren<QQuickWindow *>(QStringLiteral("statusWindow")).isEmpty());
    // Nobody is left without an answer.
    now += 60000;
    app.core.acknowledgements()->expireAcknowledgementWaits();
    QCOMPARE(reports.rowCount(), 50);
}

void TestStationReports::aFloodOfUnexpectedAcknowledgementsCostsNothing()
{
    NETNS_REQUIRE();
    Application app(40);
    QVERIFY(app.window);
    StationSocket station(QStringLiteral("sta1"));
    QVERIFY(station.isReady());
    int received = 0;
    QObject::connect(&app.receiver, &Receiver::statusChanged, [&received] { ++received; });

    // Acknowledgements of writes nobody made, from stations in the project
    // and outside it, configuration and firmware, a few hundred apart.
    int k = 0;
    auto flood = [&](int count) {
        const int target = k + count;
        while (k < target) {
            for (int burst = 0; burst < 50 && k < target; ++burst, ++k) {
                const QByteArray key = k % 2 ? "writeFirmwareId" : "writeConfigId";
                QVERIFY(station.sendToGroup("{\"status\":\"ok\",\"" + key + "\":" + QByteArray::number(100 + k % 700) + "}"));
            }
            QTRY_VERIFY_WITH_TIMEOUT(received >= k - 200, 5000);
        }
        // A looped-back copy now and then may be counted too: at least every one sent.
        QTRY_VERIFY_WITH_TIMEOUT(received >= target, 5000);
    };
    flood(2000); // warm-up: the log, the sockets, the allocator
    settle();
    const long before = rssKb();
    QVERIFY(before > 0);
    flood(10000);
    settle();
    const long grown = rssKb() - before;
    qInfo("RSS %ld kB before, grown by %ld kB over 10,000 datagrams", before, grown);
#ifndef UNDER_ASAN
    // (Not in the sanitizer build: freed memory sits in quarantine there;
    // LeakSanitizer checks that build.)
    QVERIFY2(grown < 10 * 1024, qPrintable(QStringLiteral("RSS grew by %1 kB").arg(grown)));
#endif
    QCOMPARE(app.core.stationReports()->rowCount(), 0);
    QVERIFY(app.reportWindows().isEmpty());
    QVERIFY(app.window->findChildren<QQuickWindow *>(QStringLiteral("statusWindow")).isEmpty());
}

int main(int argc, char *argv[])
{
    NetNamespace::enterAtStart();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // 10,000 log lines would drown the test's output; the bound is tested elsewhere.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false\nconfigurator.*.debug=false");
    QGuiApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStationReports test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_station_reports.moc"
