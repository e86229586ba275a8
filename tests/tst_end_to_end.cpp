// The configurator against the station emulator, end to end: the real
// AppCore and Receiver on one end of a veth pair inside a network namespace
// this test creates, the emulator on the other; and the serial send over a
// pseudo-terminal the emulator serves. The core's pacing is faked, and the
// event loop runs during it, so the emulator takes the datagrams as they
// come.
#include "Builders.h"
#include "common/JsonText.h"
#include "core/AppCore.h"
#include "delivery/StationConfig.h"
#include "EmulatorLog.h"
#include "FakeWaits.h"
#include "Files.h"
#include "jobs/JobQueue.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "SerialStationLink.h"
#include "SignalLog.h"
#include "site/StationReports.h"
#include "StationEmulator.h"
#include "StationSocket.h"
#include "UdpStationLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QByteArray firmwareKey = "0123456789abcdef";

// The site of the golden recordings (Kit::smallSite): the dispatcher's keys
// make its document span several frames on either path.
void loadSite(AppCore &core)
{
    const ProjectDocument site = Kit::smallSite();
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
}

QByteArray expectedDocument(const AppCore &core, const QString &id)
{
    return serializeStationConfig(*buildStationConfig(id, core.listOfStations, core.listOfGroups));
}

// The configurator with its card chosen and the emulator of its site.
struct Site
{
    explicit Site(std::function<void(QVector<EmulatedStation> &)> adjust = {})
    {
        loadSite(core);
        waits = installFakeWaits(core);
        // Time passes during the pacing: the emulator and the receiver take
        // what arrived, as they would while the configurator sleeps.
        waits->onPause = [](int) { QCoreApplication::processEvents(); };
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        receiver.setCard(QStringLiteral("sta0"));
        QVector<EmulatedStation> stations = emulatedStations(core.listOfStations);
        if (adjust)
            adjust(stations);
        emulator = std::make_unique<StationEmulator>(stations);
        emulator->setFirmwareKey(firmwareKey);
        log.setSink([this](const QString &line) { lines.append(line); });
        link = std::make_unique<UdpStationLink>(*emulator, log);
        QString error;
        ready = link->open(QStringLiteral("sta1"), &error);
        if (!ready)
            qWarning() << error;
    }

    // The programmer window forwards the receiver's reports while it is open.
    void openProgrammerWindow()
    {
        QObject::connect(&receiver, &Receiver::statusChangedJson, &core, &AppCore::statusChangedJson);
    }

    QStringList notes() const { return lines.filter(QRegularExpression("^udp +-- ")); }

    AppCore core;
    FakeWaits *waits = nullptr;
    Receiver receiver;
    std::unique_ptr<StationEmulator> emulator;
    EmulatorLog log;
    QStringList lines;
    std::unique_ptr<UdpStationLink> link;
    bool ready = false;
};

// The last full redraw of the programmer window: "id color ip version fwName mac" per row.
// The programmer window's list as the core's signals leave it: a refill
// (clearing signal, one row each), then the rows changed one by one.
QStringList lastRows(const SignalLog &log, int rows)
{
    QStringList out;
    const QString changed = QStringLiteral("programmerRowChanged(");
    for (const QString &e : log.entries) {
        if (e.startsWith(QLatin1String("clearListOfStationsStatus"))) {
            out.clear();
        } else if (e.startsWith(QLatin1String("fillInfoForProgrammerWindowByJson"))) {
            out.append(e);
        } else if (e.startsWith(changed)) {
            const int comma = e.indexOf(QLatin1String(", "));
            const int r = e.mid(changed.size(), comma - changed.size()).toInt();
            if (r >= 0 && r < out.size())
                out[r] = QStringLiteral("fillInfoForProgrammerWindowByJson(") + e.mid(comma + 2);
        }
    }
    return out.mid(out.size() - rows);
}

QString row(const QString &id, const QString &name, const QString &ip, const QString &color, const QString &mac,
            const QString &version, const QString &fwName)
{
    return QStringLiteral("fillInfoForProgrammerWindowByJson(%1, %2, %3, %4, %5, %6, %7)")
        .arg(id, name, ip, color, mac, version, fwName);
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void configurationWriteIsAcknowledged();
    void eachFrameTwiceIsStoredOnce();
    void aStoppedWriteIsNeverTakenAsWhole_data();
    void aStoppedWriteIsNeverTakenAsWhole();
    void whoGivesGreenRedAndGrey();
    void rebootIsTakenSilently();
    void deleteForgetsTheConfiguration();
    void firmwareUploadToOneStation();
    void firmwareUploadToEveryone();
    void firmwareWithAnotherKeyIsRefused();
    void serialSendOpensTheStatusWindow();
    void theDemoTurnsTheProgrammerWindowGreen();

private:
    QTemporaryDir m_dir;
};

void TestEndToEnd::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

void TestEndToEnd::configurationWriteIsAcknowledged()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    SignalLog receiverLog(&site.receiver, {"statusConfigurationLoad", "statusFirmwareLoad"});
    SignalLog coreLog(&site.core, {"createWindowStatus", "needSelectNetworkCard"});
    // The main window hands the acknowledgement to the core, which judges it.
    QObject::connect(&site.receiver, &Receiver::statusConfigurationLoad, site.core.acknowledgements(),
                     &StationAcknowledgements::configurationAcknowledged);

    site.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    QTRY_COMPARE(receiverLog.entries, QStringList{"statusConfigurationLoad(100)"});
    QCOMPARE(coreLog.entries, QStringList{"createWindowStatus(CID 100, Configuration)"});
    QCOMPARE(site.core.stationReports()->rowCount(), 1);
    QCOMPARE(site.core.acknowledgements()->acknowledgementState("CID 100", false), int(AckState::Acknowledged));

    const EmulatedStation *s = site.emulator->station(100);
    QVERIFY(s->hasConfiguration);
    QCOMPARE(s->configuration.document, expectedDocument(site.core, "CID 100"));
    QCOMPARE(s->configuration.ownKeyCount, 9);
    QVERIFY(!site.emulator->station(101)->hasConfiguration);
    // One acknowledgement, even after the last copy.
    QTest::qWait(100);
    QCOMPARE(receiverLog.entries.size(), 1);
}

void TestEndToEnd::eachFrameTwiceIsStoredOnce()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    const int frames = makeConfigFrames(expectedDocument(site.core, "CID 100"), "CID 100", 256).size();
    QVERIFY(frames >= 3);
    SignalLog receiverLog(&site.receiver, {"statusConfigurationLoad"});
    site.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    QTRY_COMPARE(receiverLog.entries.size(), 1);
    // The pacing as it is on the wire: 20 ms after each of the two copies.
    QCOMPARE(site.waits->pauses(), QVector<int>(2 * frames, 20));
    QCOMPARE(site.lines.filter(" rx ").size(), 2 * frames);
    QCOMPARE(site.notes().filter("second copy of piece").size(), frames);
    QCOMPARE(site.notes().filter("configuration write failed").size(), 0);
}

void TestEndToEnd::aStoppedWriteIsNeverTakenAsWhole_data()
{
    QTest::addColumn<int>("stopAfterFrame");
    QTest::newRow("after the first frame") << 1;
    QTest::newRow("after the last but one") << -1;
}

// Stop now ends the write between frames: the station holds pieces of a
// document and never acknowledges them; a later full write is taken whole,
// the earlier pieces mixed into nothing.
void TestEndToEnd::aStoppedWriteIsNeverTakenAsWhole()
{
    QFETCH(int, stopAfterFrame);
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    const int frames = makeConfigFrames(expectedDocument(site.core, "CID 100"), "CID 100", 256).size();
    QVERIFY(frames >= 3);
    if (stopAfterFrame < 0)
        stopAfterFrame = frames - 1;
    SignalLog receiverLog(&site.receiver, {"statusConfigurationLoad"});
    site.waits->onPause = [&](int n) {
        QCoreApplication::processEvents();
        if (n == 2 * stopAfterFrame)
            site.core.jobs()->stopNow();
    };
    site.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    QCOMPARE(site.core.jobs()->lastResult().end, JobResult::Stopped);
    QCOMPARE(site.core.jobs()->lastResult().stations.value(0).done, stopAfterFrame);
    QCOMPARE(site.waits->pauses().size(), 2 * stopAfterFrame);
    QTest::qWait(300);
    QCOMPARE(site.lines.filter(" rx ").size(), 2 * stopAfterFrame);
    QCOMPARE(receiverLog.entries, QStringList());
    QVERIFY(!site.emulator->station(100)->hasConfiguration);

    // Written again, whole: acknowledged once, with the document as built.
    site.waits->onPause = [](int) { QCoreApplication::processEvents(); };
    site.core.writeConfigMcuByJson(QStringLiteral("CID 100"));
    QCOMPARE(site.core.jobs()->lastResult().end, JobResult::Completed);
    QTRY_COMPARE(receiverLog.entries, QStringList{"statusConfigurationLoad(100)"});
    QVERIFY(site.emulator->station(100)->hasConfiguration);
    QCOMPARE(site.emulator->station(100)->configuration.document, expectedDocument(site.core, "CID 100"));
}

void TestEndToEnd::whoGivesGreenRedAndGrey()
{
    NETNS_REQUIRE();
    Site site([](QVector<EmulatedStation> &stations) {
        stations[1].reportedIp = QStringLiteral("192.168.0.201"); // answers with another address
        stations[2].silent = true;                                // does not answer
    });
    QVERIFY(site.ready);
    site.openProgrammerWindow();
    SignalLog coreLog(&site.core,
                      {"fillInfoForProgrammerWindowByJson", "clearListOfStationsStatus", "programmerRowChanged"});

    // The first answer shows the list, the second changes its own row.
    site.core.readStatusFromStations(QString());
    QTRY_COMPARE(coreLog.count("programmerRowChanged"), 1);
    QTest::qWait(100); // the silent station stays silent
    QCOMPARE(coreLog.count("clearListOfStationsStatus"), 1);
    QCOMPARE(coreLog.count("programmerRowChanged"), 1);
    QCOMPARE(lastRows(coreLog, 3),
             (QStringList{row("CID 100", "Dispatcher", "192.168.0.100", "green", "02:00:00:00:00:64", "1.00", "station.bin"),
                          row("CID 101", "Gate", "192.168.0.101", "red", "02:00:00:00:00:65", "1.00", "station.bin"),
                          row("CID 102", "Workshop", "192.168.0.102", "grey", "", "", "")}));
    QCOMPARE(site.notes().filter("CID 102 is silent").size(), 1);
}

void TestEndToEnd::rebootIsTakenSilently()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    SignalLog receiverLog(&site.receiver, {"statusConfigurationLoad", "statusFirmwareLoad", "statusChangedJson"});
    site.core.rebootMcuByJson(QStringLiteral("CID 101"));
    QCOMPARE(site.waits->pauses(), QVector<int>{100});
    QTRY_COMPARE(site.lines.filter(" rx ").size(), 1);
    QCOMPARE(site.lines.filter(" rx ")[0], QString("udp    rx   192.0.2.1:65215 { \"rebootId\" : 101 }"));
    QCOMPARE(site.notes(), QStringList{"udp    --   CID 101: reboots"});
    QTest::qWait(100);
    QVERIFY(receiverLog.entries.isEmpty());
    QVERIFY(site.lines.filter(" tx ").isEmpty());
}

void TestEndToEnd::deleteForgetsTheConfiguration()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    SignalLog receiverLog(&site.receiver, {"statusConfigurationLoad"});
    site.core.writeConfigMcuByJson(QStringLiteral("CID 102"));
    QTRY_COMPARE(receiverLog.entries, QStringList{"statusConfigurationLoad(102)"});
    QVERIFY(site.emulator->station(102)->hasConfiguration);

    site.core.deleteConfigMcuByJson(QStringLiteral("CID 102"));
    QTRY_VERIFY(!site.emulator->station(102)->hasConfiguration);
    QVERIFY(site.notes().last().startsWith("udp    --   CID 102: configuration of "));
    QVERIFY(site.notes().last().endsWith(" bytes deleted"));
}

namespace {

// A plain firmware image with its version markers, not a multiple of 16 long.
QString writeFirmwareImage(const QTemporaryDir &dir, int bytes)
{
    const QString path = dir.filePath("fw.bin");
    if (!Kit::writeFile(path, Kit::firmwareImage(bytes)))
        qWarning() << "cannot write" << path;
    return path;
}

} // namespace

void TestEndToEnd::firmwareUploadToOneStation()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    site.openProgrammerWindow();
    SignalLog receiverLog(&site.receiver, {"statusConfigurationLoad", "statusFirmwareLoad"});
    SignalLog coreLog(&site.core, {"createWindowStatus"});
    QObject::connect(&site.receiver, &Receiver::statusFirmwareLoad, site.core.acknowledgements(), &StationAcknowledgements::firmwareAcknowledged);

    site.core.encryptionBinFile(QUrl::fromLocalFile(writeFirmwareImage(m_dir, 3000)), QString::fromLatin1(firmwareKey),
                                QStringLiteral("01.02.2023 09:05:03"));
    QCOMPARE(site.core.firmwareData.size(), 3008 + 16);
    site.core.startLoadFirmware(QStringLiteral("CID 101"), false);
    QTRY_COMPARE(receiverLog.entries, QStringList{"statusFirmwareLoad(101)"});
    QCOMPARE(coreLog.entries, QStringList{"createWindowStatus(CID 101, Firmware)"});
    // 120 ms after every chunk, 1000 more after the first.
    QVector<int> pacing(6, 120);
    pacing.insert(1, 1000);
    QCOMPARE(site.waits->pauses(), pacing);

    const EmulatedStation *s = site.emulator->station(101);
    QVERIFY(s->hasFirmware);
    QVERIFY(s->firmware.digestChecked);
    QCOMPARE(s->firmware.fileName, QString("fw.bin"));
    QCOMPARE(s->firmware.version, QString("1.07"));
    QVERIFY(!site.emulator->station(100)->hasFirmware);

    // The programmer window then shows what the station runs.
    SignalLog rows(&site.core,
                   {"fillInfoForProgrammerWindowByJson", "clearListOfStationsStatus", "programmerRowChanged"});
    site.core.readStatusFromStations(QString());
    QTRY_COMPARE(rows.count("programmerRowChanged"), 2);
    QCOMPARE(rows.count("fillInfoForProgrammerWindowByJson"), 3);
    QCOMPARE(lastRows(rows, 3)[1], row("CID 101", "Gate", "192.168.0.101", "green", "02:00:00:00:00:65", "1.07", "fw.bin"));
}

void TestEndToEnd::firmwareUploadToEveryone()
{
    NETNS_REQUIRE();
    Site site([](QVector<EmulatedStation> &stations) { stations[2].silent = true; });
    QVERIFY(site.ready);
    SignalLog receiverLog(&site.receiver, {"statusFirmwareLoad"});
    QObject::connect(&site.receiver, &Receiver::statusFirmwareLoad, site.core.acknowledgements(), &StationAcknowledgements::firmwareAcknowledged);
    qint64 now = 0;
    site.core.acknowledgements()->setClock([&now] { return now; });
    site.core.encryptionBinFile(QUrl::fromLocalFile(writeFirmwareImage(m_dir, 4096)), QString::fromLatin1(firmwareKey),
                                QStringLiteral("01.02.2023 09:05:03"));
    site.core.startLoadFirmware(QString(), true);
    QTRY_COMPARE(receiverLog.entries, (QStringList{"statusFirmwareLoad(100)", "statusFirmwareLoad(101)"}));
    QVERIFY(site.emulator->station(102)->hasFirmware); // took it, said nothing
    QVERIFY(site.core.firmwareData.isEmpty());
    // Every project station was awaited: the silent one has no answer once the wait is over.
    now += 10001;
    site.core.acknowledgements()->expireAcknowledgementWaits();
    StationReports &reports = *site.core.stationReports();
    QCOMPARE(reports.rowCount(), 3);
    QCOMPARE(StationReports::text(reports.at(0)), QString("Uploaded Firmware: CID 100"));
    QCOMPARE(StationReports::text(reports.at(1)), QString("Uploaded Firmware: CID 101"));
    QCOMPARE(StationReports::text(reports.at(2)), QString("No answer: CID 102 (Firmware)"));
}

void TestEndToEnd::firmwareWithAnotherKeyIsRefused()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    SignalLog receiverLog(&site.receiver, {"statusFirmwareLoad"});
    site.core.encryptionBinFile(QUrl::fromLocalFile(writeFirmwareImage(m_dir, 1000)), QStringLiteral("fedcba9876543210"),
                                QStringLiteral("01.02.2023 09:05:03"));
    site.core.startLoadFirmware(QStringLiteral("CID 100"), false);
    QTRY_COMPARE(site.lines.filter(" tx ").size(), 1);
    QCOMPARE(site.lines.filter(" tx ")[0], QString("udp    tx   { \"status\" : \"bad digest\", \"writeFirmwareId\" : 100 }"));
    QTest::qWait(100);
    QVERIFY(receiverLog.entries.isEmpty());
    QVERIFY(!site.emulator->station(100)->hasFirmware);
}

void TestEndToEnd::serialSendOpensTheStatusWindow()
{
    AppCore core;
    loadSite(core);
    FakeWaits *waits = installFakeWaits(core);
    // The emulator reads the line while the core waits for its bytes to be
    // written; the answer is then read by the port's own wait (events run
    // there would hand it to the port before the core looks).
    waits->onBytesWritten = [] { QCoreApplication::processEvents(); };
    StationEmulator emulator(emulatedStations(core.listOfStations));
    EmulatorLog log;
    QStringList lines;
    log.setSink([&](const QString &line) { lines.append(line); });
    SerialStationLink link(emulator, log);
    QString error;
    QVERIFY2(link.openPseudoTerminal(&error), qPrintable(error));

    SignalLog coreLog(&core, {"sendToQmlPortOpenedPort", "createWindowStatus"});
    core.receiveFromQmlOpenPort(link.devicePath(), 115200);
    QCOMPARE(coreLog.entries, QStringList{"sendToQmlPortOpenedPort(" + link.devicePath() + " 115200-8-N-1)"});
    core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QCOMPARE(coreLog.of("createWindowStatus"), QStringList{"createWindowStatus(CID 100, Ok)"});
    QCOMPARE(core.stationReports()->rowCount(), 1);
    QCOMPARE(StationReports::text(core.stationReports()->at(0)), QString("Uploaded Ok: CID 100"));

    const QByteArray document = expectedDocument(core, "CID 100");
    QCOMPARE(emulator.station(100)->configuration.document, document);
    QCOMPARE(emulator.station(100)->configuration.channel, QString("the serial line"));
    const int frames = makeConfigFrames(document, "CID 100", 128).size();
    QCOMPARE(lines.filter(" rx ").size(), frames);
    QCOMPARE(lines.filter(" tx "), QStringList{"serial tx   { \"status\" : \"ok\", \"writeConfigId\" : 100 }"});
    core.receiveFromQmlClosePort();
}

void TestEndToEnd::theDemoTurnsTheProgrammerWindowGreen()
{
    NETNS_REQUIRE();
    // What the README walks a user through: the program with the demo site,
    // the configurator asking who is there.
    QProcess program;
    program.start(STATION_EMULATOR_BINARY, {"-i", "sta1", DEMO_SITE});
    QVERIFY(program.waitForStarted());
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += program.readAllStandardOutput()).contains("listening on sta1"), 5000);

    // Loading writes the recent-files file "history" where the core runs.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    AppCore core;
    installFakeWaits(core);
    core.loadListOfStationAndGroupsQJson(QStringLiteral(DEMO_SITE));
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(core.listOfStations.size(), 3);
    core.saveCurrentNetworkCard(QStringLiteral("sta0"));
    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    QObject::connect(&receiver, &Receiver::statusChangedJson, &core, &AppCore::statusChangedJson);

    core.readStatusFromStations(QString());
    QCOMPARE(core.listOfStationsStatus.size(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(core.listOfStationsStatus.cbegin(), core.listOfStationsStatus.cend(),
                                         [](const StationStatus &s) { return s.color == QLatin1String("green"); }),
                             5000);
    program.terminate();
    QVERIFY(program.waitForFinished(3000));
}

NETNS_TEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
