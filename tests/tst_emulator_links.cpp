// The emulator's transports and its program, on real sockets inside a
// network namespace this test creates, and on pseudo-terminals.
#include "delivery/StationConfig.h"
#include "EmulatorKit.h"
#include "EmulatorLog.h"
#include "NetNamespace.h"
#include "SerialStationLink.h"
#include "StationEmulator.h"
#include "StationSocket.h"
#include "UdpStationLink.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Datagrams on `socket`, while the event loop serves the emulator.
QList<QByteArray> collect(QUdpSocket &socket, int expected, int ms = 2000)
{
    QList<QByteArray> out;
    QElapsedTimer t;
    t.start();
    // The loop ends once enough datagrams have come or the time is up, and in either case returns
    // what it has. Callers must therefore check the size: `expected` is neither a guarantee nor an
    // upper limit.
    while (t.elapsed() < ms) {
        while (socket.hasPendingDatagrams())
            out.append(socket.receiveDatagram().data());
        if (out.size() >= expected) {
            // A short settling time, so that surplus copies are seen.
            QTest::qWait(50);
            while (socket.hasPendingDatagrams())
                out.append(socket.receiveDatagram().data());
            break;
        }
        // Waiting through qWait runs the event loop; a plain sleep would leave an emulator in this
        // process unable to answer.
        QTest::qWait(5);
    }
    return out;
}

// What came from the emulator's end of the pair (not the sender's own copies).
QList<QByteArray> fromEmulator(const QList<QNetworkDatagram> &datagrams)
{
    QList<QByteArray> out;
    for (const QNetworkDatagram &d : datagrams)
        if (d.senderAddress() == QHostAddress("192.0.2.2"))
            out.append(d.data());
    return out;
}

// The configurator's side of a serial send: two configuration frames padded
// to 256 bytes, then the answer.
QByteArray sendConfiguration(QSerialPort &port)
{
    const auto config = buildStationConfig("CID 100", {Station{"Dispatcher", "CID 100", "192.0.2.100", "255.255.255.0", "0.0.0.0", {}}}, {});
    // Cut with 128, where the network test passes 256, this document needs two frames, so the
    // emulator has to join pieces.
    const QVector<QByteArray> frames = makeConfigFrames(serializeStationConfig(*config), "CID 100", 128);
    // A function that returns a value cannot use QCOMPARE. The text is returned in place of the
    // answer, so the caller's comparison fails and shows it.
    if (frames.size() != 2)
        return "wrong number of frames";
    for (const QByteArray &f : frames) {
        // Zeros fill each frame up to 256 bytes, so 512 bytes go out in all. A frame longer than
        // 256 would give a negative count, which makes an empty array, and would go out unpadded.
        port.write(f + QByteArray(256 - f.size(), '\0'));
        port.waitForBytesWritten(1000);
    }
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    // The expected answer is one flat JSON object, so its first closing brace is its end. After 3
    // seconds whatever has arrived is returned, and the caller's comparison shows it.
    while (!answer.contains('}') && t.elapsed() < 3000) {
        QTest::qWait(10);
        answer += port.readAll();
    }
    return answer;
}

// The emulator's log, read back.
struct CapturedLog
{
    CapturedLog()
    {
        // The sink holds a pointer to this object, so a CapturedLog must stay where it was made.
        // The tests declare it before the link that writes to it, so that it is destroyed after
        // the link.
        log.setSink([this](const QString &line) { lines.append(line); });
    }
    EmulatorLog log;
    QStringList lines;
};

// A project of two stations, CID 100 and CID 101. The argument tests rely on there being no
// others: they use 105 and 107 as unknown numbers.
const QByteArray projectJson =
    "{ \"groupsAll\" : [  ], \"stationsAll\" : [ "
    "{ \"keys\" : [  ], \"name\" : { \"nameGateway\" : \"0.0.0.0\", \"nameIP\" : \"192.0.2.100\", \"nameMaskNetwork\" : \"255.255.255.0\", \"nameOfID\" : \"CID 100\", \"nameOfStation\" : \"Dispatcher\" } }, "
    "{ \"keys\" : [  ], \"name\" : { \"nameGateway\" : \"0.0.0.0\", \"nameIP\" : \"192.0.2.101\", \"nameMaskNetwork\" : \"255.255.255.0\", \"nameOfID\" : \"CID 101\", \"nameOfStation\" : \"Gate\" } } ] }";

} // namespace

class TestEmulatorLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersCrossTheInterfaceOnce();
    void copyToThisMachine_data();
    void copyToThisMachine();
    void takesOnlyItsInterface();
    void onLoopbackItDoesNotHearItself();
    void refusesUnusableInterfaces_data();
    void refusesUnusableInterfaces();
    void serialOverItsOwnPseudoTerminal();
    void serialOverADevicePath();
    void programAnswersAndPrints();
    void programRefusesBadArguments_data();
    void programRefusesBadArguments();

private:
    QTemporaryDir m_dir;
    QString m_project;
};

void TestEmulatorLinks::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_project = m_dir.filePath("site.json");
    QFile f(m_project);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(projectJson);
    f.close();
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

void TestEmulatorLinks::answersCrossTheInterfaceOnce()
{
    NETNS_REQUIRE();
    StationEmulator emulator({Kit::emulatedStation(100, "192.0.2.100"), Kit::emulatedStation(101, "192.0.2.101")});
    CapturedLog captured;
    UdpStationLink link(emulator, captured.log);
    QString error;
    QVERIFY2(link.open("sta1", &error), qPrintable(error));

    StationSocket configurator("sta0");
    QVERIFY(configurator.isReady());
    QVERIFY(configurator.sendToGroup("{ \"who\" : \"\" }"));
    // Three datagrams: the request, looped back to its sender, and one report from each of the two
    // stations.
    QList<QByteArray> got = collect(configurator.socket, 3);
    got.removeAll("{ \"who\" : \"\" }"); // the sender's own copy
    QCOMPARE(got.size(), 2);
    QVERIFY(got[0].startsWith("{ \"ID\" : 100, \"IP\" : \"192.0.2.100\""));
    QVERIFY(got[1].startsWith("{ \"ID\" : 101, \"IP\" : \"192.0.2.101\""));

    const QStringList lines = captured.lines;
    // One line for the request and two for the reports. A fourth would mean that something was
    // taken or answered twice.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString("udp    rx   192.0.2.1:65215 { \"who\" : \"\" }"));
    QVERIFY(lines[1].startsWith("udp    tx   { \"ID\" : 100"));
    QCOMPARE(link.answerAddress(), QHostAddress("192.0.2.2"));
}

void TestEmulatorLinks::copyToThisMachine_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("reports");
    QTest::newRow("off: once, over the wire") << false << 1;
    QTest::newRow("on: and once more, looped back") << true << 2;
}

void TestEmulatorLinks::copyToThisMachine()
{
    NETNS_REQUIRE();
    QFETCH(bool, copy);
    QFETCH(int, reports);
    StationEmulator emulator({Kit::emulatedStation(100, "192.0.2.100")});
    CapturedLog captured;
    UdpStationLink link(emulator, captured.log);
    link.setCopyToThisMachine(copy);
    QString error;
    QVERIFY2(link.open("sta1", &error), qPrintable(error));

    // A listener like the configurator's receiver: joined on its card, and
    // taking whatever this machine hears on the group.
    QUdpSocket receiverLike;
    // The link already holds port 65215 and the configurator's socket needs it too, so this socket
    // has to share it.
    QVERIFY(receiverLike.bind(QHostAddress::AnyIPv4, 65215, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    // By default Linux also gives a socket bound to any address the group datagrams that other
    // sockets' memberships bring in. That is how a copy looped back on sta1 can reach a listener
    // joined only on sta0.
    QVERIFY(receiverLike.joinMulticastGroup(QHostAddress("232.0.0.0"), QNetworkInterface::interfaceFromName("sta0")));
    StationSocket configurator("sta0");
    QVERIFY(configurator.sendToGroup("{ \"who\" : \"\" }"));
    // The request itself comes first, then the reports: 1 + 1 = 2 with the copy off, 1 + 2 = 3
    // with it on. The settling time in collect lets a surplus report show up in the first case.
    QList<QByteArray> got = collect(receiverLike, 1 + reports);
    got.removeAll("{ \"who\" : \"\" }");
    QCOMPARE(got.size(), reports);
}

void TestEmulatorLinks::takesOnlyItsInterface()
{
    NETNS_REQUIRE();
    StationEmulator emulator({Kit::emulatedStation(100, "192.0.2.100")});
    CapturedLog captured;
    UdpStationLink link(emulator, captured.log);
    QString error;
    QVERIFY2(link.open("sta1", &error), qPrintable(error));
    QSignalSpy handled(&link, &UdpStationLink::datagramHandled);

    // A datagram to the group on loopback never reaches sta1.
    StationSocket other("lo");
    QVERIFY(other.isReady());
    QVERIFY(other.sendToGroup("{ \"who\" : \"\" }"));
    // Absence can only be shown by waiting a fixed time, and the event loop must run meanwhile:
    // otherwise a wrongly delivered datagram would lie unread and the count would be 0 for the
    // wrong reason.
    QTest::qWait(200);
    QCOMPARE(handled.count(), 0);
    QVERIFY(captured.lines.isEmpty());
}

void TestEmulatorLinks::onLoopbackItDoesNotHearItself()
{
    NETNS_REQUIRE();
    StationEmulator emulator({Kit::emulatedStation(100, "127.0.0.100")});
    CapturedLog captured;
    UdpStationLink link(emulator, captured.log);
    QString error;
    QVERIFY2(link.open("lo", &error), qPrintable(error));
    QSignalSpy handled(&link, &UdpStationLink::datagramHandled);

    StationSocket configurator("lo");
    QVERIFY(configurator.isReady());
    QVERIFY(configurator.sendToGroup("{ \"who\" : \"\" }"));
    QList<QByteArray> got = collect(configurator.socket, 2); // the request comes back too
    got.removeAll("{ \"who\" : \"\" }");
    QCOMPARE(got.size(), 1);
    QVERIFY(got[0].startsWith("{ \"ID\" : 100"));
    // Gives the emulator's own report time to come round and be taken by mistake before the count
    // is checked.
    QTest::qWait(100);
    // The request only: its own report, back through loopback, is not taken.
    QCOMPARE(handled.count(), 1);
    QCOMPARE(captured.lines.filter(" rx ").size(), 1);
}

void TestEmulatorLinks::refusesUnusableInterfaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown") << "eth9" << "no network interface named \"eth9\"";
    QTest::newRow("down") << "down0" << "the interface down0 is down";
}

void TestEmulatorLinks::refusesUnusableInterfaces()
{
    NETNS_REQUIRE();
    QFETCH(QString, name);
    QFETCH(QString, error);
    // The method runs once per row, but a second "link add" with the same name would fail, so the
    // static makes the pair on the first run only. Nothing brings it up, and a new veth interface
    // starts down.
    static bool made = NetNamespace::ip({"link", "add", "down0", "type", "veth", "peer", "name", "down1"});
    QVERIFY(made);
    StationEmulator emulator({Kit::emulatedStation(100, "192.0.2.100")});
    CapturedLog captured;
    UdpStationLink link(emulator, captured.log);
    QString got;
    QVERIFY(!link.open(name, &got));
    QCOMPARE(got, error);
}

void TestEmulatorLinks::serialOverItsOwnPseudoTerminal()
{
    StationEmulator emulator({Kit::emulatedStation(100, "192.0.2.100")});
    CapturedLog captured;
    SerialStationLink link(emulator, captured.log);
    // Short enough to keep the test quick, yet long enough for the half-written frame below to be
    // seen: QTRY_VERIFY polls about every 50 ms, and the partial state lasts only about as long as
    // this idle time.
    link.setIdleMs(100);
    QString error;
    QVERIFY2(link.openPseudoTerminal(&error), qPrintable(error));

    // The configurator's side: the pseudo-terminal opened by its path, as a
    // serial port.
    QSerialPort port(link.devicePath());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    port.setBaudRate(115200);
    QCOMPARE(sendConfiguration(port), QByteArray("{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"));
    QVERIFY(emulator.station(100)->hasConfiguration);

    // Closing and opening again: the line stays usable.
    port.close();
    // When the last user of a pseudo-terminal closes it, the other end sees a hang-up. Opening it
    // again checks that the emulator's end has survived that.
    QVERIFY(port.open(QIODevice::ReadWrite));
    // There is no closing brace, so the emulator has to keep these bytes and wait for the rest.
    port.write("{ \"all\" : 0, \"config\" : \"x\"");
    QVERIFY(port.waitForBytesWritten(1000));
    QTRY_VERIFY_WITH_TIMEOUT(emulator.serialHasPartialFrame(), 2000);
    // Left half-written, the frame is dropped once the line is quiet.
    QTRY_VERIFY_WITH_TIMEOUT(!emulator.serialHasPartialFrame(), 2000);
    // Exactly one such line: the two complete, zero-padded frames sent earlier must not have been
    // reported as broken off.
    QVERIFY(captured.lines.filter("the line went quiet inside a frame").size() == 1);
}

void TestEmulatorLinks::serialOverADevicePath()
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        QSKIP("socat is needed for a pair of linked pseudo-terminals");
    QProcess socat;
    const QString a = m_dir.filePath("ttyEMU"), b = m_dir.filePath("ttyCFG");
    // Raw mode without echo lets the bytes through unchanged; an echoing terminal would hand each
    // side its own output back as input.
    socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    // socat makes the two links some time after it starts, so both must exist before either is
    // opened.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(a) && QFile::exists(b), 3000);

    StationEmulator emulator({Kit::emulatedStation(100, "192.0.2.100")});
    CapturedLog captured;
    SerialStationLink link(emulator, captured.log);
    QString error;
    QVERIFY2(link.openDevice(a, 9600, &error), qPrintable(error));
    QSerialPort port(b);
    QVERIFY(port.open(QIODevice::ReadWrite));
    QCOMPARE(sendConfiguration(port), QByteArray("{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"));
    port.close();
    socat.terminate();
    socat.waitForFinished(2000);

    SerialStationLink missing(emulator, captured.log);
    QVERIFY(!missing.openDevice(m_dir.filePath("nothing"), 9600, &error));
    QVERIFY(error.startsWith("cannot open "));
}

void TestEmulatorLinks::programAnswersAndPrints()
{
    NETNS_REQUIRE();
    const QString keyFile = m_dir.filePath("key");
    QFile k(keyFile);
    QVERIFY(k.open(QIODevice::WriteOnly));
    // The line end makes the file 17 bytes long although the key has to be exactly 16, so this
    // also checks that a trailing newline is not counted as part of the key.
    k.write("0123456789abcdef\n");
    k.close();

    QProcess program;
    program.start(STATION_EMULATOR_BINARY, {"-i", "sta1", "--report-ip", "101=192.0.2.201", "--print-stored",
                                            "--firmware-key-file", keyFile, m_project});
    QVERIFY(program.waitForStarted());
    // Each read empties the process's buffer, so the output is gathered here and the later checks
    // can search all of it.
    QByteArray out;
    // A multicast sent before the program has joined the group would be lost, so nothing is sent
    // until it says that it is listening.
    QTRY_VERIFY2_WITH_TIMEOUT((out += program.readAllStandardOutput()).contains("listening on sta1"),
                              program.readAllStandardError().constData(), 5000);

    StationSocket configurator("sta0");
    QVERIFY(configurator.sendToGroup("{ \"who\" : \"\" }"));
    const QList<QByteArray> got = fromEmulator(configurator.receive(3, 3000));
    QCOMPARE(got.size(), 2);
    // The last byte of the MAC is the station's number in hexadecimal: 101 is 0x65. The address is
    // the one given with --report-ip, not the project's 192.0.2.101.
    QCOMPARE(got[1], QByteArray("{ \"ID\" : 101, \"IP\" : \"192.0.2.201\", \"MAC\" : \"02:00:00:00:00:65\", "
                                       "\"Version\" : \"1.00\", \"fwName\" : \"station.bin\" }"));
    const auto config = buildStationConfig("CID 100", {Station{"Dispatcher", "CID 100", "192.0.2.100", "255.255.255.0", "0.0.0.0", {}}}, {});
    for (const QByteArray &f : makeConfigFrames(serializeStationConfig(*config), "CID 100", 256)) {
        // Each frame goes out twice, as the configurator sends it; the station must still
        // acknowledge the document only once.
        QVERIFY(configurator.sendToGroup(f));
        QVERIFY(configurator.sendToGroup(f));
    }
    const QList<QByteArray> acks = fromEmulator(configurator.receive(3, 3000));
    QCOMPARE(acks, QList<QByteArray>{"{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"});

    ::kill(pid_t(program.processId()), SIGUSR1);
    // CID 101 was never written, so "none" is its line in the printout that SIGUSR1 asks for.
    QTRY_VERIFY_WITH_TIMEOUT((out += program.readAllStandardOutput()).contains("configuration: none"), 3000);
    QVERIFY(out.contains("udp    rx   192.0.2.1:65215 { \"who\" : \"\" }"));
    QVERIFY(out.contains("CID 100: configuration stored: 172 bytes"));
    QVERIFY(out.contains("  configuration: 172 bytes received over the network"));

    program.terminate();
    QVERIFY(program.waitForFinished(3000));
    // A SIGTERM the program did not handle would be reported as a crash, so a normal exit with
    // code 0 shows that it shut down in its own way.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Picks up the printout made on exit, which the count of two needs along with the one after
    // SIGUSR1. The earlier "configuration stored: 172 bytes" is worded differently and does not
    // count.
    out += program.readAllStandardOutput();
    // Printed once more at the end; the key never.
    QCOMPARE(out.count("  configuration: 172 bytes"), 2);
    QVERIFY(!out.contains("0123456789abcdef"));
}

void TestEmulatorLinks::programRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    // "@project" and "@shortkey" are placeholders that the test replaces with real paths before it
    // starts the program.
    QTest::newRow("no place to answer") << QStringList{"@project"} << "give an interface (-i NAME)";
    QTest::newRow("no project") << QStringList{"-i", "sta1"} << "give the project file";
    QTest::newRow("unreadable project") << QStringList{"-i", "sta1", "/nonexistent/site.json"} << "cannot read /nonexistent/site.json";
    QTest::newRow("unknown station") << QStringList{"-i", "sta1", "@project", "105"} << "the project has no station CID 105";
    QTest::newRow("bad report-ip") << QStringList{"-i", "sta1", "--report-ip", "101", "@project"} << "--report-ip wants n=ip";
    QTest::newRow("silent stranger") << QStringList{"-i", "sta1", "--silent", "107", "@project"} << "--silent 107: no such emulated station";
    // The wording is the one UdpStationLink::open gives, so the program has to pass the link's
    // message on.
    QTest::newRow("unknown interface") << QStringList{"-i", "eth9", "@project"} << "no network interface named \"eth9\"";
    QTest::newRow("short key file") << QStringList{"-i", "sta1", "--firmware-key-file", "@shortkey", "@project"}
                                    << "is 6 bytes long; it must be exactly 16";
}

void TestEmulatorLinks::programRefusesBadArguments()
{
    NETNS_REQUIRE();
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QFile shortKey(m_dir.filePath("shortkey"));
    QVERIFY(shortKey.open(QIODevice::WriteOnly));
    // Six bytes, the length the expected message names, and a word that can be looked for in the
    // error output.
    shortKey.write("secret");
    shortKey.close();
    args.replaceInStrings("@project", m_project);
    args.replaceInStrings("@shortkey", shortKey.fileName());
    QProcess program;
    program.start(STATION_EMULATOR_BINARY, args);
    // A refusal has to end the program by itself; if it accepted the arguments and began to
    // listen, this wait would run out and fail.
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitCode(), 1);
    const QByteArray err = program.readAllStandardError();
    // The rows hold only the telling part of each message, so it is searched for in the error
    // output and not compared whole.
    QVERIFY2(err.contains(error.toLocal8Bit()), err.constData());
    // The complaint about a bad key file may give its length but must not show its contents.
    QVERIFY(!err.contains("secret"));
}

NETNS_TEST_MAIN(TestEmulatorLinks)
#include "tst_emulator_links.moc"
