// Golden recordings: what the configurator and the station emulator put on
// the wire and on disk, and the log lines of both, for fixed runs, compared
// byte for byte with the files under tests/data/golden/<run>/. Code that is
// moved or rewritten leaves every one of them as it is.
//
// CONFIGURATOR_RECORD_GOLDEN=1 writes the files instead of comparing: only
// for a change of bytes that is meant, and said so in its commit.
//
// UDP runs: the configurator on sta0, the emulator of its site on sta1 of a
// veth pair inside a network namespace of the test's own. The core's jobs
// run on the tests' clock, which records the waits and goes on at once
// without running the event loop, so the log lines and signals of a run are
// the job's own; the emulator then takes
// what crossed, and its answers are handed one by one to a Receiver wired
// as the main window wires it. The serial run plays the emulator on the
// master side of a pseudo-terminal. The files of a run:
//   wire.txt           the datagrams that crossed to the stations, one a line
//   serial.bin         the bytes written on the serial line
//   answers.txt        what the emulator answered, one a line
//   waits.txt          the core's waits, in order
//   configurator.log   the core's log lines ("category level: text")
//   signals.txt        the core's signals
//   emulator.log       the emulator's log lines
//   receiver.log       the receiver's log lines for the answers, then
//   receiver-signals.txt  its signals, and the core's signals they led to
// Project files are recorded as written; firmware files as they are beside
// the image.
#include "Builders.h"
#include "core/AppCore.h"
#include "EmulatorLog.h"
#include "FakeWaits.h"
#include "Files.h"
#include "LogCapture.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "Pty.h"
#include "SignalLog.h"
#include "StationEmulator.h"
#include "StationSocket.h"
#include "TemporaryWorkingDir.h"
#include "UdpStationLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QByteArray firmwareKey = "0123456789abcdef";
const QString firmwareDate = QStringLiteral("01.02.2023 09:05:03");

bool recording()
{
    return qEnvironmentVariableIntValue("CONFIGURATOR_RECORD_GOLDEN") == 1;
}

// The files of one run, compared with the folder of its name (or written to it).
class Golden
{
public:
    explicit Golden(const QString &run) : m_run(run) {}

    void bytes(const QString &file, const QByteArray &data) { m_files.insert(file, data); }
    void lines(const QString &file, const QStringList &lines)
    {
        QByteArray out;
        for (const QString &l : lines)
            out += l.toUtf8() + '\n';
        m_files.insert(file, out);
    }
    // Datagrams and answers, one a line: as they are when printable ASCII
    // (the system's JSON text form always is), else as "hex " and their bytes.
    void datagrams(const QString &file, const QList<QByteArray> &datagrams)
    {
        QStringList out;
        for (const QByteArray &d : datagrams) {
            const bool printable = std::all_of(d.cbegin(), d.cend(), [](char c) { return c >= 0x20 && c < 0x7f; });
            out << (printable ? QString::fromLatin1(d) : QStringLiteral("hex ") + QString::fromLatin1(d.toHex()));
        }
        lines(file, out);
    }

    // Empty when every file matches (or has been written); else what differs.
    QString verdict() const
    {
        QDir dir(QStringLiteral(GOLDEN_DIR "/") + m_run);
        if (recording()) {
            QDir().mkpath(dir.path());
            for (const QString &name : dir.entryList(QDir::Files))
                if (!m_files.contains(name))
                    dir.remove(name);
            for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
                if (!Kit::writeFile(dir.filePath(it.key()), it.value()))
                    return QStringLiteral("cannot write ") + dir.filePath(it.key());
            return QString();
        }
        QStringList problems;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            const QString path = dir.filePath(it.key());
            if (!QFile::exists(path)) {
                problems << m_run + QLatin1Char('/') + it.key() + QStringLiteral(": no recording");
                continue;
            }
            const QByteArray expected = Kit::readFile(path);
            if (expected != it.value())
                problems << m_run + QLatin1Char('/') + it.key() + QStringLiteral(": ") + difference(expected, it.value());
        }
        for (const QString &name : dir.entryList(QDir::Files))
            if (!m_files.contains(name))
                problems << m_run + QLatin1Char('/') + name + QStringLiteral(": recorded, no longer produced");
        return problems.join(QLatin1Char('\n'));
    }

private:
    static QString difference(const QByteArray &expected, const QByteArray &actual)
    {
        const QList<QByteArray> a = expected.split('\n');
        const QList<QByteArray> b = actual.split('\n');
        for (int i = 0; i < qMax(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i))
                return QStringLiteral("line %1 was\n  %2\nnow\n  %3")
                    .arg(i + 1)
                    .arg(QString::fromLatin1(a.value(i).left(400).toPercentEncoding(" {}\":,[]")),
                         QString::fromLatin1(b.value(i).left(400).toPercentEncoding(" {}\":,[]")));
        return QStringLiteral("%1 bytes were %2").arg(actual.size()).arg(expected.size());
    }

    QString m_run;
    QMap<QString, QByteArray> m_files;
};

QStringList waitLines(const QVector<RecordedWait> &waits)
{
    QStringList out;
    for (const RecordedWait &w : waits) {
        switch (w.kind) {
        case RecordedWait::Pause: out << QStringLiteral("pause %1").arg(w.ms); break;
        case RecordedWait::BytesWritten: out << QStringLiteral("bytes written %1").arg(w.ms); break;
        case RecordedWait::ReadyRead: out << QStringLiteral("ready read %1").arg(w.ms); break;
        }
    }
    return out;
}

// Paths that change from run to run, written as a placeholder.
QStringList placeholders(QStringList lines, const QMap<QString, QString> &names)
{
    for (QString &l : lines)
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            l.replace(it.key(), it.value());
    return lines;
}

bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// The site of every run (Kit::smallSite).
void loadSite(AppCore &core)
{
    const ProjectDocument site = Kit::smallSite();
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
}

// A plain firmware image with its version markers, not a multiple of 16 long.
QString writeFirmwareImage(const QString &folder, int bytes)
{
    const QString path = folder + QStringLiteral("/fw.bin");
    if (!Kit::writeFile(path, Kit::firmwareImage(bytes)))
        qWarning() << "cannot write" << path;
    return path;
}

// The configurator on sta0, the emulator of its site on sta1.
class UdpRun
{
public:
    explicit UdpRun(const std::function<void(QVector<EmulatedStation> &)> &adjust = {})
    {
        loadSite(core);
        waits = installFakeWaits(core);
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        QVector<EmulatedStation> stations = emulatedStations(core.listOfStations);
        if (adjust)
            adjust(stations);
        emulator = std::make_unique<StationEmulator>(stations);
        emulator->setFirmwareKey(firmwareKey);
        emulatorLog.setSink([this](const QString &line) { emulatorLines.append(line); });
        link = std::make_unique<UdpStationLink>(*emulator, emulatorLog);
        QString error;
        ready = link->open(QStringLiteral("sta1"), &error) && toStations.isReady() && fromStations.isReady();
        if (!ready)
            qWarning() << "not ready:" << error;
    }

    // Runs one operation of the core, then lets the emulator take what crossed.
    bool run(const std::function<void(AppCore &)> &operation)
    {
        {
            SignalLog signalLog(&core);
            LogCapture logs;
            operation(core);
            coreLines += placeholders(logs.tagged(), names);
            coreSignals += placeholders(signalLog.entries, names);
        }
        const int before = wire.size();
        for (const QNetworkDatagram &d : toStations.drain(100))
            wire.append(d.data());
        const int taken = wire.size() - before;
        // Every datagram has reached the emulator's log, answered or not.
        const int received = rxLines() + taken;
        if (!waitFor([&] { return rxLines() >= received; }))
            return false;
        for (const QNetworkDatagram &d : fromStations.drain(100))
            if (d.senderAddress() == QHostAddress(QStringLiteral("192.0.2.2")))
                answers.append(d.data());
        return true;
    }

    // Hands every answer to a receiver, one at a time, as the stations' network
    // would, with the core connected as the main window and the programmer
    // window connect it.
    bool replayAnswers()
    {
        link.reset(); // the emulator hears nothing more
        StationSocket replay(QStringLiteral("sta1"));
        replay.socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
        LogCapture logs;
        Receiver receiver;
        receiver.setCard(QStringLiteral("sta0"));
        QTest::qWait(20);
        QObject::connect(&receiver, &Receiver::statusConfigurationLoad, core.acknowledgements(), &StationAcknowledgements::configurationAcknowledged);
        QObject::connect(&receiver, &Receiver::statusFirmwareLoad, core.acknowledgements(), &StationAcknowledgements::firmwareAcknowledged);
        QObject::connect(&receiver, &Receiver::statusChangedJson, &core, &AppCore::statusChangedJson);
        SignalLog receiverLog(&receiver);
        SignalLog coreLog(&core);
        for (const QByteArray &a : qAsConst(answers)) {
            const int handled = receiverLog.count(QStringLiteral("statusChanged"));
            if (!replay.sendToGroup(a)
                || !waitFor([&] { return receiverLog.count(QStringLiteral("statusChanged")) > handled; }, 2000))
                return false;
        }
        receiverLines = logs.tagged();
        receiverSignals = receiverLog.entries;
        for (const QString &e : qAsConst(coreLog.entries))
            receiverSignals << QStringLiteral("core ") + e;
        return true;
    }

    void record(Golden &golden) const
    {
        golden.datagrams(QStringLiteral("wire.txt"), wire);
        golden.datagrams(QStringLiteral("answers.txt"), answers);
        golden.lines(QStringLiteral("waits.txt"), waitLines(waits->waits));
        golden.lines(QStringLiteral("configurator.log"), coreLines);
        golden.lines(QStringLiteral("signals.txt"), coreSignals);
        golden.lines(QStringLiteral("emulator.log"), emulatorLines);
        golden.lines(QStringLiteral("receiver.log"), receiverLines);
        golden.lines(QStringLiteral("receiver-signals.txt"), receiverSignals);
    }

    int rxLines() const { return emulatorLines.filter(QRegularExpression(QStringLiteral("^udp +rx "))).size(); }

    AppCore core;
    FakeWaits *waits = nullptr;
    std::unique_ptr<StationEmulator> emulator;
    EmulatorLog emulatorLog;
    QStringList emulatorLines;
    StationSocket toStations{QStringLiteral("sta1")};
    StationSocket fromStations{QStringLiteral("sta0")};
    std::unique_ptr<UdpStationLink> link;
    bool ready = false;
    QMap<QString, QString> names;

    QList<QByteArray> wire;
    QList<QByteArray> answers;
    QStringList coreLines;
    QStringList coreSignals;
    QStringList receiverLines;
    QStringList receiverSignals;
};

} // namespace

class TestGolden : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void udp_data();
    void udp();
    void serialConfigurationWrite_data();
    void serialConfigurationWrite();
    void largeSiteWrite();
    void projectFiles();
};

void TestGolden::initTestCase()
{
    if (recording())
        qInfo("recording the golden files under %s", GOLDEN_DIR);
    // The whole documents are recorded too, under their own category (off
    // by default).
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.document.debug=true"));
    if (NetNamespace::available())
        QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

using Adjust = std::function<void(QVector<EmulatedStation> &)>;
using Operations = QVector<std::function<void(AppCore &, const QString &folder)>>;
Q_DECLARE_METATYPE(Adjust)
Q_DECLARE_METATYPE(Operations)

void TestGolden::udp_data()
{
    QTest::addColumn<Adjust>("adjust");
    QTest::addColumn<Operations>("operations");
    QTest::addColumn<bool>("firmwareFiles");

    const Adjust plain;
    QTest::newRow("udp_configuration_write")
        << plain << Operations{[](AppCore &core, const QString &) { core.writeConfigMcuByJson("CID 100"); }} << false;
    QTest::newRow("udp_configuration_to_another_addressee")
        << plain
        << Operations{[](AppCore &core, const QString &) { core.sendConfigJsonToStationByEthernet("CID 101", "CID 102"); }}
        << false;
    QTest::newRow("udp_who") << Adjust([](QVector<EmulatedStation> &stations) {
        stations[1].reportedIp = QStringLiteral("192.168.0.201"); // another address than the project's
        stations[2].silent = true;
    }) << Operations{[](AppCore &core, const QString &) { core.readStatusFromStations(QString()); }}
                             << false;
    QTest::newRow("udp_reboot") << plain
                                << Operations{[](AppCore &core, const QString &) { core.rebootMcuByJson("CID 101"); }}
                                << false;
    QTest::newRow("udp_write_then_delete")
        << plain
        << Operations{[](AppCore &core, const QString &) { core.writeConfigMcuByJson("CID 102"); },
                      [](AppCore &core, const QString &) { core.deleteConfigMcuByJson("CID 102"); },
                      [](AppCore &core, const QString &) { core.deleteConfigMcuByJson("CID 102"); }}
        << false;
    // The programmer window's rounds: one job for the ticked rows, in row
    // order, recorded when each row was a call of its own.
    QTest::newRow("udp_write_round")
        << plain
        << Operations{[](AppCore &core, const QString &) {
               writeConfigurations(*core.jobs(), {"CID 100", "CID 101", "CID 102"});
           }}
        << false;
    // A row whose configuration cannot be built (no number in its id) is skipped.
    QTest::newRow("udp_write_round_with_a_bad_station")
        << plain
        << Operations{[](AppCore &core, const QString &) {
               writeConfigurations(*core.jobs(), {"CID 100", "CID101", "CID 102"});
           }}
        << false;
    QTest::newRow("udp_reboot_round")
        << plain
        << Operations{[](AppCore &core, const QString &) { rebootStations(*core.jobs(), {"CID 100", "CID 101", "CID 102"}); }}
        << false;
    QTest::newRow("udp_delete_round")
        << plain
        << Operations{[](AppCore &core, const QString &) {
               deleteConfigurations(*core.jobs(), {"CID 100", "CID 101", "CID 102"});
           }}
        << false;
    // No card chosen: the user is asked once and nothing leaves.
    QTest::newRow("udp_write_without_card")
        << plain
        << Operations{[](AppCore &core, const QString &) {
                          core.saveCurrentNetworkCard(QString());
                          core.writeConfigMcuByJson("CID 100");
                          core.rebootMcuByJson("CID 100");
                          core.saveCurrentNetworkCard(QStringLiteral("sta0"));
                      }}
        << false;
    QTest::newRow("udp_firmware_to_one_station")
        << plain
        << Operations{[](AppCore &core, const QString &folder) {
                          core.encryptionBinFile(QUrl::fromLocalFile(writeFirmwareImage(folder, 3000)),
                                                 QString::fromLatin1(firmwareKey), firmwareDate);
                      },
                      [](AppCore &core, const QString &) { core.startLoadFirmware("CID 101", false); }}
        << true;
    QTest::newRow("udp_firmware_to_everyone")
        << Adjust([](QVector<EmulatedStation> &stations) { stations[2].silent = true; })
        << Operations{[](AppCore &core, const QString &folder) {
                          core.encryptionBinFile(QUrl::fromLocalFile(writeFirmwareImage(folder, 4096)),
                                                 QString::fromLatin1(firmwareKey), firmwareDate);
                      },
                      [](AppCore &core, const QString &) { core.startLoadFirmware(QString(), true); }}
        << true;
    // A target that is not in the project: every message is built and logged, none is sent.
    QTest::newRow("udp_firmware_to_an_unknown_station")
        << plain
        << Operations{[](AppCore &core, const QString &folder) {
                          core.encryptionBinFile(QUrl::fromLocalFile(writeFirmwareImage(folder, 1500)),
                                                 QString::fromLatin1(firmwareKey), firmwareDate);
                      },
                      [](AppCore &core, const QString &) { core.startLoadFirmware("CID 999", false); }}
        << true;
    QTest::newRow("udp_firmware_with_another_key")
        << plain
        << Operations{[](AppCore &core, const QString &folder) {
                          core.encryptionBinFile(QUrl::fromLocalFile(writeFirmwareImage(folder, 1000)),
                                                 QStringLiteral("fedcba9876543210"), firmwareDate);
                      },
                      [](AppCore &core, const QString &) { core.startLoadFirmware("CID 100", false); }}
        << false;
}

void TestGolden::udp()
{
    NETNS_REQUIRE();
    QFETCH(Adjust, adjust);
    QFETCH(Operations, operations);
    QFETCH(bool, firmwareFiles);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    UdpRun run(adjust);
    QVERIFY(run.ready);
    run.names.insert(folder.path(), QStringLiteral("<dir>"));
    for (const auto &operation : operations)
        QVERIFY(run.run([&](AppCore &core) { operation(core, folder.path()); }));
    QVERIFY(run.replayAnswers());

    Golden golden(QString::fromLatin1(QTest::currentDataTag()));
    run.record(golden);
    if (firmwareFiles) {
        // The aligned copy (".add", only when bytes were added) and the cipher text.
        const QStringList written = QDir(folder.path()).entryList({QStringLiteral("fw.bin.*")}, QDir::Files);
        QVERIFY(written.contains(QStringLiteral("fw.bin.enc")));
        for (const QString &name : written)
            golden.bytes(name, Kit::readFile(folder.filePath(name)));
    }
    const QString verdict = golden.verdict();
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
}

void TestGolden::serialConfigurationWrite_data()
{
    QTest::addColumn<bool>("answering");
    QTest::newRow("serial_configuration_write") << true;
    QTest::newRow("serial_configuration_unanswered") << false;
}

void TestGolden::serialConfigurationWrite()
{
    QFETCH(bool, answering);
    AppCore core;
    loadSite(core);
    FakeWaits *waits = installFakeWaits(core);
    Pty pty;
    QVERIFY(pty.isValid());
    StationEmulator emulator(emulatedStations(core.listOfStations));
    EmulatorLog emulatorLog;
    QStringList emulatorLines;
    emulatorLog.setSink([&](const QString &line) { emulatorLines.append(line); });

    // The station answers once every frame is on the line: when the core
    // first waits for the answer.
    QByteArray line;
    QList<QByteArray> answers;
    waits->onReadyRead = [&] {
        if (!answers.isEmpty() || (!answering && !line.isEmpty()))
            return;
        const QByteArray bytes = pty.readAvailable(1 << 30, 200);
        line += bytes;
        const EmulatorOutcome outcome = emulator.handleSerialBytes(bytes);
        emulatorLog.outcome(QStringLiteral("serial"), QString(), outcome);
        if (!answering)
            return;
        for (const QByteArray &a : outcome.answers) {
            pty.write(a);
            answers.append(a);
        }
    };

    QStringList coreLines;
    QStringList coreSignals;
    {
        SignalLog signalLog(&core);
        LogCapture logs;
        core.receiveFromQmlOpenPort(pty.slavePath(), 115200);
        core.sendConfigJsonToStation(QStringLiteral("CID 100"));
        core.receiveFromQmlClosePort();
        const QMap<QString, QString> names{{pty.slavePath(), QStringLiteral("<pty>")}};
        coreLines = placeholders(logs.tagged(), names);
        coreSignals = placeholders(signalLog.entries, names);
    }
    QCOMPARE(!answers.isEmpty(), answering);

    Golden golden(QString::fromLatin1(QTest::currentDataTag()));
    golden.bytes(QStringLiteral("serial.bin"), line);
    golden.datagrams(QStringLiteral("answers.txt"), answers);
    golden.lines(QStringLiteral("waits.txt"), waitLines(waits->waits));
    golden.lines(QStringLiteral("configurator.log"), coreLines);
    golden.lines(QStringLiteral("signals.txt"), coreSignals);
    golden.lines(QStringLiteral("emulator.log"), emulatorLines);
    const QString verdict = golden.verdict();
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
}

// One station of a site of 40 written over UDP: 1,100 datagrams, too many
// to keep as text. The station's socket is read at every pause, so that
// none is dropped; the wire and the document's log line are kept as their
// count and MD5 digest, the waits and the signals as they are.
void TestGolden::largeSiteWrite()
{
    NETNS_REQUIRE();
    AppCore core;
    const ProjectDocument site = Kit::site(40);
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    FakeWaits *waits = installFakeWaits(core);
    core.saveCurrentNetworkCard(QStringLiteral("sta0"));
    StationSocket station(QStringLiteral("sta1"));
    QVERIFY(station.isReady());
    QList<QByteArray> wire;
    auto take = [&] {
        while (station.socket.hasPendingDatagrams())
            wire.append(station.socket.receiveDatagram().data());
    };
    waits->onPause = [&](int) { take(); };

    QStringList coreLines;
    QStringList coreSignals;
    {
        SignalLog signalLog(&core);
        LogCapture logs;
        core.writeConfigMcuByJson(QStringLiteral("CID 117"));
        coreLines = logs.tagged();
        coreSignals = signalLog.entries;
    }
    for (const QNetworkDatagram &d : station.drain(200))
        wire.append(d.data());
    auto digest = [](const QList<QByteArray> &items) {
        QCryptographicHash md5(QCryptographicHash::Md5);
        for (const QByteArray &i : items)
            md5.addData(i + '\n');
        return QStringLiteral("%1 items, md5 %2").arg(items.size()).arg(QString::fromLatin1(md5.result().toHex()));
    };
    QList<QByteArray> lines;
    for (const QString &l : qAsConst(coreLines))
        lines.append(l.toUtf8());
    Golden golden(QStringLiteral("udp_large_site_write"));
    golden.lines(QStringLiteral("wire-digest.txt"), {digest(wire)});
    golden.lines(QStringLiteral("configurator-digest.txt"), {digest(lines)});
    golden.lines(QStringLiteral("waits.txt"), waitLines(waits->waits));
    golden.lines(QStringLiteral("signals.txt"), coreSignals);
    const QString verdict = golden.verdict();
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
}

namespace {

// Everything a project file holds, and what its text form must escape.
void loadRichProject(AppCore &core)
{
    // A key just added: every field empty but its uid.
    StationKey added = Kit::withUid(
        Kit::keyNamed(Kit::key(QLatin1String(""), QLatin1String(""), QLatin1String(""), QString(), QString()),
                      QLatin1String("")),
        QStringLiteral("00000000-0000-4000-8000-000000000003"));
    const Station a = Kit::withKeys(
        Kit::station(QString::fromUtf8("Пост охраны №1"), QStringLiteral("CID 100"), QStringLiteral("192.168.108.100")),
        {Kit::withUid(Kit::keyNamed(Kit::key("1", "1", "CID 101", "3", "1"), QStringLiteral("Dispatch")),
                      QStringLiteral("3b241101-e2bb-4255-8caf-4136c566a962")),
         Kit::withUid(
             Kit::keyNamed(Kit::key("12", "2", "GR 0", QString(), "2"),
                           QString::fromUtf8(
                               "Quote \" back \\ slash / tab\t nl\n cr\r ff\f bs\b ctl\x01 del\x7f \xf0\x9f\x94\x94")),
             QStringLiteral("9f1c2d3e-4b5a-4c6d-8e7f-0a1b2c3d4e5f")),
         added});
    const Station b
        = Kit::member(QStringLiteral("KVT16-1"), QStringLiteral("CID 101")); // a name and an id, nothing more
    core.listOfStations = {a, b};
    core.listOfGroups = {Kit::group(QStringLiteral("Group \"0\""), QStringLiteral("GR 0"), {a, b}),
                         Kit::group(QString(), QStringLiteral("GR 1"))};
}

} // namespace

void TestGolden::projectFiles()
{
    TemporaryWorkingDir inside;
    QVERIFY(inside.isValid());
    const QMap<QString, QString> names{{inside.path(), QStringLiteral("<dir>")},
                                       {QStringLiteral(DEMO_SITE), QStringLiteral("<demo>")}};
    Golden golden(QStringLiteral("project_files"));
    QStringList coreLines;
    QStringList coreSignals;
    auto saved = [&](const QString &name) { return Kit::readFile(inside.path() + QLatin1Char('/') + name); };
    {
        AppCore core;
        SignalLog signalLog(&core);
        LogCapture logs;
        core.saveListOfStationAndGroupsQJson(inside.path() + QStringLiteral("/empty.json"));
        loadSite(core);
        core.saveListOfStationAndGroupsQJson(inside.path() + QStringLiteral("/site.json"));
        loadRichProject(core);
        core.saveListOfStationAndGroupsQJson(inside.path() + QStringLiteral("/rich.json"));
        core.saveListOfStationAndGroupsQJson(); // Save: to the current file
        core.loadListOfStationAndGroupsQJson(QStringLiteral(DEMO_SITE));
        core.saveListOfStationAndGroupsQJson(inside.path() + QStringLiteral("/demo.json"));
        core.loadListOfStationAndGroupsQJson(inside.path() + QStringLiteral("/rich.json"));
        core.saveListOfStationAndGroupsQJson(inside.path() + QStringLiteral("/rich-again.json"));
        coreLines = placeholders(logs.tagged(), names);
        coreSignals = placeholders(signalLog.entries, names);
    }
    for (const char *file : {"empty.json", "site.json", "rich.json", "demo.json"})
        golden.bytes(QLatin1String(file), saved(QLatin1String(file)));
    QCOMPARE(saved(QStringLiteral("rich-again.json")), saved(QStringLiteral("rich.json")));
    golden.bytes(QStringLiteral("history"),
                 placeholders({QString::fromLocal8Bit(saved(QStringLiteral("history")))}, names).constFirst().toLocal8Bit());
    golden.lines(QStringLiteral("configurator.log"), coreLines);
    golden.lines(QStringLiteral("signals.txt"), coreSignals);
    const QString verdict = golden.verdict();
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
}

NETNS_TEST_MAIN(TestGolden)
#include "tst_golden.moc"
