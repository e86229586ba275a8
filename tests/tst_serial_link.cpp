// The RS232 link: the port list, opening and closing, and the configuration
// send over a real serial device (a pseudo-terminal pair), with this test
// playing the station on the master side. The waits are recorded, not spent.
#include "Builders.h"
#include "common/Protocol.h"
#include "core/AppCore.h"
#include "delivery/SerialFraming.h"
#include "delivery/StationConfig.h"
#include "FakeWaits.h"
#include "LogCapture.h"
#include "Pty.h"
#include "SignalLog.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Three stations with keys and a group: a project that passes every check
// and whose document needs several serial frames.
void fillProject(AppCore &core)
{
    Station a = Kit::station("KVT16-1", "CID 100", "192.168.0.100");
    a.keys = {Kit::key("1", "1", "CID 101", "3", "1"), Kit::key("2", "2", "GR 1", "3", "1"),
              Kit::key("3", "5", "", "3", "1")};
    Station b = Kit::station("KVT16-2", "CID 101", "192.168.0.101");
    b.keys = {Kit::key("1", "6", "CID 100", "3", "1"), Kit::key("2", "7", "", "3", "1")};
    Station c = Kit::station("RM1-1", "CID 102", "192.168.0.102");
    c.keys = {Kit::key("1", "4", "", "3", "1")};
    // Tests break this project by position: station 0 by its first key's mode, station 1 by its
    // first key's function, station 2 by its address or mask. They also expect the names KVT16-1
    // and RM1-1 in the signals, so keep the order and the first keys. Both lists are replaced
    // whole, so a second call undoes an earlier fault.
    core.listOfStations = {a, b, c};
    core.listOfGroups = {Kit::group(QStringLiteral("All"), QStringLiteral("GR 1"), {a, b, c})};
}

// Builds the frames with the program's own builder and framing, so a comparison against them
// proves what is put on the line and in which order, not that the document itself is right;
// workedExampleOnTheLine holds the literal bytes for that. A document that can't be built gives an
// empty list, so callers check the count first.
QVector<QByteArray> expectedFrames(const AppCore &core, const QString &stationID)
{
    const auto config = buildStationConfig(stationID, core.listOfStations, core.listOfGroups);
    return config ? makeConfigFrames(serializeStationConfig(*config), stationID, Protocol::serialPieceBytes)
                  : QVector<QByteArray>();
}

// Pads frame by frame before joining, as the station sees them: frames of 226 and 129 bytes become
// 512 bytes, not 355 bytes plus one padding at the end.
QByteArray onTheLine(const QVector<QByteArray> &frames)
{
    QByteArray out;
    for (const QByteArray &f : frames)
        out += padSerialFrame(f);
    return out;
}

// Turns the records into text such as "bytesWritten 100", so that a failed comparison prints the
// first wait that differs in readable form. A kind that is neither Pause nor BytesWritten comes
// out as readyRead.
QStringList waitsText(const QVector<RecordedWait> &waits)
{
    QStringList out;
    for (const RecordedWait &w : waits) {
        const char *kind = w.kind == RecordedWait::Pause ? "pause"
            : w.kind == RecordedWait::BytesWritten       ? "bytesWritten"
                                                         : "readyRead";
        out.append(QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(w.ms));
    }
    return out;
}

// The waits a send should make, with those for writing all before those for the answer:
// lineWaits(2, 2) is four times "bytesWritten 100", then twice "readyRead 10000".
QStringList lineWaits(int frames, int answerWaits)
{
    QStringList out;
    for (int i = 0; i < frames; ++i)
        out << "bytesWritten 100" << "bytesWritten 100";
    for (int i = 0; i < answerWaits; ++i)
        out << "readyRead 10000";
    return out;
}

// A filter for SignalLog. It leaves out the signals of the verification, such as sendOkGeneric, so
// that tests of the link compare just what the link reports.
const QStringList operationSignals{"operationStarted",  "operationProgress",       "operationFinished",
                                   "createWindowStatus", "sendToQmlPortOpenedPort", "serialPortOpenFailed"};

// The serial line with the station at its far end. The station answers one
// piece per answer wait of the core, starting with the first.
struct Line
{
    Pty pty;
    AppCore core; // after pty: the port closes before the master goes
    // Declared after core because its initialiser installs the waits in core, and members are
    // initialised in the order of declaration.
    FakeWaits *waits;
    QByteArray received; // everything the core put on the line
    QList<QByteArray> answer;
    // Both the count of answer waits and the index of the next piece. It goes on counting after
    // the last piece, which lets endlessAnswerIsCutOff see how long the core kept reading.
    int answerWaits = 0;
    // Counted only while onWrittenWait is set, as the increment stands in the call below.
    int writtenWaits = 0;
    std::function<void(int)> onWrittenWait; // with the count of such waits so far

    Line()
        : waits(installFakeWaits(core))
    {
        // A real look at the device only where something is on its way, so
        // that the empty waits cost nothing.
        waits->onBytesWritten = [this] {
            // The line is emptied before the hook runs, because the hook may close the master, and
            // what had arrived by then must already be in received.
            received += pty.readAvailable();
            if (onWrittenWait)
                onWrittenWait(++writtenWaits);
            // Set anew at each wait, and after the hook, so that it reflects what the port still
            // holds at that moment and not what an earlier wait left behind.
            waits->deviceGraceMs = core.serialPort.bytesToWrite() > 0 ? 1000 : 0;
        };
        waits->onReadyRead = [this] {
            received += pty.readAvailable();
            // With two pieces, waits 0 and 1 each write one and wait 2 writes nothing. That last
            // wait then ends without data, which is how the core learns that the answer is over,
            // so an answer takes one wait more than it has pieces.
            const bool more = answerWaits < answer.size();
            if (more)
                pty.write(answer[answerWaits]);
            ++answerWaits;
            // A piece just written needs a moment to cross the pseudo-terminal. Without a piece
            // there is nothing to look for, and the wait may end at once.
            waits->deviceGraceMs = more ? 1000 : 0;
        };
    }

    // The result is read from the port itself, because the slot reports success and failure
    // through signals.
    bool open(int speed = 115200)
    {
        core.receiveFromQmlOpenPort(pty.slavePath(), speed);
        return core.serialPort.isOpen();
    }
    // No wait was made and nothing reached the station.
    bool stayedQuiet() { return waits->waits.isEmpty() && pty.readAvailable(1, 100).isEmpty(); }
    // Collects what is still on its way to the master, up to `total` bytes in all.
    QByteArray all(int total)
    {
        // Asks just for the bytes still missing, since most have usually been taken in during the
        // waits already. If fewer arrive within the second, the shorter result makes the caller's
        // comparison fail.
        received += pty.readAvailable(total - received.size(), 1000);
        return received;
    }
};

// A device whose writes fail, fall short or go through, for the write checks.
class ScriptedDevice : public QIODevice
{
public:
    // Error refuses the write, Short takes half of it, Slow takes it whole but never reports it
    // written, and Fine does both.
    enum Mode { Error, Short, Slow, Fine };
    // Opened at once, because QIODevice::write refuses a closed device and writeData would not be
    // reached.
    explicit ScriptedDevice(Mode mode) : m_mode(mode) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QList<qint64> writes; // the size of every write asked for
    bool waitForBytesWritten(int) override { return m_mode == Fine; }

protected:
    // QIODevice requires this method, but the device is open for writing only, so there is never
    // data to give.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // Recorded before the mode decides the result, so that a refused write counts as a try as
        // well.
        writes.append(len);
        switch (m_mode) {
        case Error: return -1;
        // A padded frame of 256 bytes is reported as 128 written.
        case Short: return len / 2;
        default: return len;
        }
    }

private:
    Mode m_mode;
};

// Writes the frames through the writer's steps on the fake clock, calling
// afterFrame with the number written after each.
bool writeFrames(QIODevice &device, FakeWaits &waits, const QVector<QByteArray> &frames,
                 const std::function<void(int)> &afterFrame = {})
{
    SerialFrameWriter writer(device, frames);
    // The writer returns Done once per frame, not once per run. The loop therefore reports the
    // frame and starts the next one straight away, and Done leaves this function only when the
    // writer has finished. With two frames afterFrame gets 1, then 2, and the second Done is
    // passed on.
    waits.runSteps([&](JobWake how) {
        JobStep next = writer.step(how);
        while (next.kind == JobStep::Done) {
            if (afterFrame)
                afterFrame(writer.framesDone());
            // Checked before the next Start, so that the writer is not stepped past its last
            // frame.
            if (writer.finished())
                break;
            next = writer.step(JobWake::Start);
        }
        return next;
    });
    return writer.finished();
}

// What a row of the nothing-is-sent table breaks in the project.
enum class Fault { None, UnknownFunction, BadIp, MaskNotContiguous };

} // namespace

// Makes the type known to Qt's meta-type system for the answer column and its QFETCH. The macro
// has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(QList<QByteArray>)

class TestSerialLink : public QObject
{
    Q_OBJECT

private slots:
    // port list
    void portListFollowsThePortsPresent_data();
    // QtTest runs such a slot once for each row added by the slot of the same name ending in
    // _data, so each row starts with its own core and line.
    void portListFollowsThePortsPresent();
    void newWindowHearsOfOpenPortAndPortsAgain();
    void portsNamedByTheUserAreOffered();

    // open and close
    void openSetsTheLineAndDescribesIt_data();
    void openSetsTheLineAndDescribesIt();
    void openWhileOpenDoesNothing();
    void openFailureIsReported_data();
    void openFailureIsReported();
    void closeReportsAnEmptyText();

    // sending
    void workedExampleOnTheLine();
    void sendWritesFramesAndJudgesTheAnswer_data();
    void sendWritesFramesAndJudgesTheAnswer();
    void longFrameIsWrittenWhole();
    void writeChecksAreLoggedAndSendingGoesOn_data();
    void writeChecksAreLoggedAndSendingGoesOn();
    void nothingIsSent_data();
    void nothingIsSent();
    void closedPortSendsNothingAfterVerification();
    void unpluggedDeviceEndsTheSend();
    void aDeviceThatGoesAwayClosesThePort_data();
    void aDeviceThatGoesAwayClosesThePort();
    void bytesBeforeTheFirstFrameAreNotTheAnswer();
    void endlessAnswerIsCutOff();
    void answerJudgement_data();
    void answerJudgement();
};

// A row gives the ports present at successive scans, the signals expected over all of them
// together, and the list the core holds at the end. A scan that finds the same ports as before
// adds no signal, as the second scan of the first row shows.
void TestSerialLink::portListFollowsThePortsPresent_data()
{
    QTest::addColumn<QList<QStringList>>("scans");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("listAfter");

    QTest::newRow("one adapter, unplugged, plugged again")
        << QList<QStringList>{{"ttyUSB0"}, {"ttyUSB0"}, {}, {"ttyUSB0"}}
        << QStringList{"sendToQmlPortSerial(ttyUSB0)", "sendToQmlPortSerialDeleteAll()", "sendToQmlPortSerial(ttyUSB0)"}
        << QStringList{"ttyUSB0"};
    QTest::newRow("first of two removed")
        << QList<QStringList>{{"ttyS0", "ttyUSB0"}, {"ttyUSB0"}}
        << QStringList{"sendToQmlPortSerial(ttyS0)", "sendToQmlPortSerial(ttyUSB0)", "sendToQmlPortSerialDeleteIndex(0)"}
        << QStringList{"ttyUSB0"};
    // An empty scan is reported by a single DeleteAll, not by one DeleteIndex per port.
    QTest::newRow("both removed at once")
        << QList<QStringList>{{"ttyS0", "ttyUSB0"}, {}}
        << QStringList{"sendToQmlPortSerial(ttyS0)", "sendToQmlPortSerial(ttyUSB0)", "sendToQmlPortSerialDeleteAll()"}
        << QStringList{};
    // Each index refers to the list as it stands after the removals before it. B goes from
    // position 1, which moves C from 2 to 1, so C's removal names 1 again. A window that applies
    // the signals in order ends with A and D.
    QTest::newRow("positions shift after each removal")
        << QList<QStringList>{{"A", "B", "C", "D"}, {"A", "D"}}
        << QStringList{"sendToQmlPortSerial(A)", "sendToQmlPortSerial(B)", "sendToQmlPortSerial(C)",
                       "sendToQmlPortSerial(D)", "sendToQmlPortSerialDeleteIndex(1)", "sendToQmlPortSerialDeleteIndex(1)"}
        << QStringList{"A", "D"};
    // A goes from position 0 and leaves B and C; C is then at 1, not at its former position 2.
    QTest::newRow("first and third removed")
        << QList<QStringList>{{"A", "B", "C"}, {"B"}}
        << QStringList{"sendToQmlPortSerial(A)", "sendToQmlPortSerial(B)", "sendToQmlPortSerial(C)",
                       "sendToQmlPortSerialDeleteIndex(0)", "sendToQmlPortSerialDeleteIndex(1)"}
        << QStringList{"B"};
    // New ports are added at the end before the missing ones are removed: A, B becomes A, B, C,
    // and then index 0 takes A away.
    QTest::newRow("one added and one removed in a scan")
        << QList<QStringList>{{"A", "B"}, {"B", "C"}}
        << QStringList{"sendToQmlPortSerial(A)", "sendToQmlPortSerial(B)", "sendToQmlPortSerial(C)",
                       "sendToQmlPortSerialDeleteIndex(0)"}
        << QStringList{"B", "C"};
    // An empty scan sends DeleteAll even when the list was empty before, so two such scans send it
    // twice.
    QTest::newRow("no port at all")
        << QList<QStringList>{{}, {}}
        << QStringList{"sendToQmlPortSerialDeleteAll()", "sendToQmlPortSerialDeleteAll()"}
        << QStringList{};
}

void TestSerialLink::portListFollowsThePortsPresent()
{
    QFETCH(QList<QStringList>, scans);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, listAfter);
    AppCore core;
    QStringList present;
    // The function holds a reference to present, so changing that list before an update is all it
    // takes to plug or unplug a port.
    core.serial()->setPortNames([&present] { return present; });
    SignalLog log(&core);
    for (const QStringList &scan : scans) {
        present = scan;
        core.updateListOfUsbUarts();
    }
    QCOMPARE(log.entries, expected);
    QCOMPARE(core.listOfSerialPorts, listAfter);
}

void TestSerialLink::newWindowHearsOfOpenPortAndPortsAgain()
{
    Line line;
    QVERIFY(line.pty.isValid());
    line.core.serial()->setPortNames([] { return QStringList{"ttyUSB0"}; });
    SignalLog log(&line.core);

    line.core.updateListOfUsbUarts();
    line.core.receiveInformationAboutPort(); // port closed: only the list is emptied
    QVERIFY(line.core.listOfSerialPorts.isEmpty());
    line.core.updateListOfUsbUarts();
    // The same port is announced twice because the emptied list makes the second scan see it as
    // new. Without the emptying, a new window would stay without ports until one was replugged.
    QCOMPARE(log.entries, (QStringList{"sendToQmlPortSerial(ttyUSB0)", "sendToQmlPortSerial(ttyUSB0)"}));

    QVERIFY(line.open(9600));
    // Cleared after opening, as opening sends the same text that the window's request is about to
    // send again.
    log.clear();
    line.core.receiveInformationAboutPort();
    line.core.updateListOfUsbUarts();
    QCOMPARE(log.entries, (QStringList{"sendToQmlPortOpenedPort(" + line.pty.slavePath() + " 9600-8-N-1)",
                                       "sendToQmlPortSerial(ttyUSB0)"}));
}

void TestSerialLink::portsNamedByTheUserAreOffered()
{
    // The emulator's pseudo-terminal is not enumerated by the system; the
    // user names it, once even when named twice.
    qputenv("CONFIGURATOR_EXTRA_SERIAL_PORTS", "/dev/pts/emulated::/dev/pts/emulated:/dev/ttyX9");
    // The value is a list separated by colons, here with an empty entry and a repeated name. The
    // places are counted from the end because the system's own ports may come first. The emulated
    // port standing directly before ttyX9 also shows that the empty entry was dropped.
    const QStringList names = presentSerialPortNames();
    // Unset before the checks: a failing QCOMPARE returns from the function and would leave the
    // variable set for the tests that follow.
    qunsetenv("CONFIGURATOR_EXTRA_SERIAL_PORTS");
    QCOMPARE(names.count(QStringLiteral("/dev/pts/emulated")), 1);
    QCOMPARE(names.indexOf(QStringLiteral("/dev/ttyX9")), names.size() - 1);
    QCOMPARE(names.indexOf(QStringLiteral("/dev/pts/emulated")), names.size() - 2);
}

void TestSerialLink::openSetsTheLineAndDescribesIt_data()
{
    QTest::addColumn<int>("speed");
    // The B constants of termios are codes and need not equal the speed in numbers, so the row has
    // to name both.
    QTest::addColumn<int>("termiosSpeed");
    QTest::newRow("9600") << 9600 << int(B9600);
    QTest::newRow("19200") << 19200 << int(B19200);
    QTest::newRow("115200") << 115200 << int(B115200);
}

void TestSerialLink::openSetsTheLineAndDescribesIt()
{
    QFETCH(int, speed);
    QFETCH(int, termiosSpeed);
    Line line;
    QVERIFY(line.pty.isValid());
    SignalLog log(&line.core, operationSignals);
    QVERIFY(line.open(speed));
    QCOMPARE(log.entries, QStringList{"sendToQmlPortOpenedPort(" + line.pty.slavePath() + " " + QString::number(speed)
                                      + "-8-N-1)"});
    QCOMPARE(line.core.openedPortName, line.pty.slavePath());
    QCOMPARE(line.core.serialSpeed, speed);
    QCOMPARE(line.core.serialPort.openMode(), QIODevice::ReadWrite);
    // The text is made from the name and the speed alone, so a name in the style of another
    // platform serves here without such a port.
    QCOMPARE(serialPortDescription("COM3", 115200), QStringLiteral("COM3 115200-8-N-1"));

    // What the device itself was set to: 8 data bits, no parity, one stop
    // bit, no flow control, the same speed both ways.
    const int fd = ::open(line.pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Line settings belong to the terminal and not to a descriptor, so this second one sees what
    // the core set through its own. O_NOCTTY keeps the device from becoming the controlling
    // terminal of the test, and O_NONBLOCK keeps the open from waiting.
    QVERIFY(fd >= 0);
    termios t;
    const bool got = ::tcgetattr(fd, &t) == 0;
    ::close(fd);
    // Checked after the descriptor is closed, as a failing check returns at once.
    QVERIFY(got);
    // The character size is a field of several bits, so it is masked and compared. The other
    // settings are single flags; CSTOPB, for one, is set for two stop bits and clear for one.
    QCOMPARE(int(t.c_cflag & CSIZE), int(CS8));
    QVERIFY(!(t.c_cflag & PARENB));
    QVERIFY(!(t.c_cflag & CSTOPB));
    QVERIFY(!(t.c_cflag & CRTSCTS));
    QVERIFY(!(t.c_iflag & (IXON | IXOFF)));
    QCOMPARE(int(::cfgetospeed(&t)), termiosSpeed);
    QCOMPARE(int(::cfgetispeed(&t)), termiosSpeed);
}

void TestSerialLink::openWhileOpenDoesNothing()
{
    Line line;
    Pty other;
    QVERIFY(line.pty.isValid() && other.isValid());
    QVERIFY(line.open(9600));
    SignalLog log(&line.core);
    // Both the device and the speed differ from the open ones, so a request that was carried out
    // even in part would show in one of the checks below.
    line.core.receiveFromQmlOpenPort(other.slavePath(), 115200);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(line.core.openedPortName, line.pty.slavePath());
    QCOMPARE(line.core.serialSpeed, 9600);
    QCOMPARE(line.core.serialPort.baudRate(), 9600);
    // Still the first line: what the core writes reaches the first master.
    line.core.serialPort.write("x");
    QVERIFY(line.core.serialPort.waitForBytesWritten(1000));
    QCOMPARE(line.pty.readAvailable(1, 1000), QByteArray("x"));
    QVERIFY(other.readAvailable(1, 100).isEmpty());
}

void TestSerialLink::openFailureIsReported_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<int>("speed");
    // The two rows fail for different reasons: the first has no device at all, the second has a
    // present device and a speed of 0 that can't be set.
    QTest::newRow("no such device") << true << 57600;
    QTest::newRow("speed refused by the device") << false << 0;
}

void TestSerialLink::openFailureIsReported()
{
    QFETCH(bool, missing);
    QFETCH(int, speed);
    Line line;
    QVERIFY(line.pty.isValid());
    SignalLog log(&line.core, operationSignals);
    const QString dev = missing ? QStringLiteral("/nonexistent/ttyUSB7") : line.pty.slavePath();
    // This does more than silence the message: QtTest fails the test if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "Open error");
    line.core.receiveFromQmlOpenPort(dev, speed);
    QVERIFY(!line.core.serialPort.isOpen());
    QCOMPARE(log.entries.size(), 1);
    const QString prefix = "serialPortOpenFailed(" + dev + ", ";
    QVERIFY2(log.entries[0].startsWith(prefix), qPrintable(log.entries[0]));
    // With an empty reason the entry would be the prefix and the closing bracket, which is one
    // character more than the prefix. Anything longer holds a reason.
    QVERIFY(log.entries[0].size() > prefix.size() + 1); // a reason is given
    // The name and the speed are taken over only by an open that succeeds, so after a failure they
    // still have their initial values.
    QVERIFY(line.core.openedPortName.isEmpty());
    QCOMPARE(line.core.serialSpeed, 0);
    QCOMPARE(line.core.serialPort.baudRate(), speed); // the line was set before the open was tried

    // The configurator goes on: the next open of a present port works.
    log.clear();
    QVERIFY(line.open(9600));
    QCOMPARE(log.entries, QStringList{"sendToQmlPortOpenedPort(" + line.pty.slavePath() + " 9600-8-N-1)"});
}

void TestSerialLink::closeReportsAnEmptyText()
{
    Line line;
    QVERIFY(line.pty.isValid());
    SignalLog log(&line.core);
    line.core.receiveFromQmlClosePort(); // closed already: nothing
    QVERIFY(log.entries.isEmpty());
    QVERIFY(line.open(4800));
    log.clear();
    line.core.receiveFromQmlClosePort();
    // The second close finds the port closed and adds nothing, hence the single entry below.
    line.core.receiveFromQmlClosePort();
    QCOMPARE(log.entries, QStringList{"sendToQmlPortOpenedPort()"});
    QVERIFY(!line.core.serialPort.isOpen());
    // Name and speed outlive the close, so they do not tell whether a port is open;
    // serialPort.isOpen() does.
    QCOMPARE(line.core.openedPortName, line.pty.slavePath());
    QCOMPARE(line.core.serialSpeed, 4800);
    // A new window hears of no open port.
    line.core.receiveInformationAboutPort();
    QCOMPARE(log.entries.size(), 1);
}

void TestSerialLink::workedExampleOnTheLine()
{
    Line line;
    QVERIFY(line.pty.isValid());
    // One station without keys or groups keeps the document short enough to be written out below
    // byte for byte.
    line.core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100")};
    QVERIFY(line.open(9600));
    line.answer = {"{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"};
    SignalLog log(&line.core, {"createWindowStatus"});

    line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));

    // The 174-byte document in pieces of 128 and 46 bytes, each frame padded to 256.
    const QByteArray first = "{ \"all\" : 1, \"config\" : \"{ \\\"groupsAll\\\" : [  ], \\\"ownId\\\" : 100, \\\"stationsAll\\\" : "
                             "[ { \\\"keys\\\" : [  ], \\\"name\\\" : { \\\"gateway\\\" : \\\"0.0.0.0\\\", \\\"id\\\" : 100, "
                             "\\\"ip\\\" : \\\"19\", \"number\" : 0, \"size\" : 128, \"writeConfigId\" : 100 }";
    const QByteArray second = "{ \"all\" : 1, \"config\" : \"2.168.0.100\\\", \\\"mask\\\" : \\\"255.255.255.0\\\" } } ] }\", "
                              "\"number\" : 1, \"size\" : 46, \"writeConfigId\" : 100 }";
    // The "size" member counts the bytes of the piece before its quotes are escaped: 128 and 46
    // make up the 174 of the document. The frames are longer because of the escapes and the
    // members around the piece. The padding fills them up: 226 + 30 and 129 + 127 are both 256.
    QCOMPARE(first.size(), 226);
    QCOMPARE(second.size(), 129);
    const QByteArray expected = first + QByteArray(30, '\0') + second + QByteArray(127, '\0');
    QCOMPARE(line.all(expected.size()), expected);
    // Two frames with two waits each, then one wait that brings the answer and one that ends
    // without data.
    QCOMPARE(waitsText(line.waits->waits), lineWaits(2, 2));
    QCOMPARE(log.entries, QStringList{"createWindowStatus(CID 100, Ok)"});
}

void TestSerialLink::sendWritesFramesAndJudgesTheAnswer_data()
{
    QTest::addColumn<QString>("stationID");
    QTest::addColumn<QList<QByteArray>>("answer");
    QTest::addColumn<bool>("confirmed");

    QTest::newRow("ok, 100") << "CID 100" << QList<QByteArray>{"{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"} << true;
    // The id in the answer need not be that of the station: 100 confirms a send to 102, whereas 99
    // below does not confirm one to 100.
    QTest::newRow("ok, 100 for another station")
        << "CID 102" << QList<QByteArray>{"{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"} << true;
    // The cut falls inside the word "ok", so neither piece can be judged alone and the core has to
    // join them before parsing.
    QTest::newRow("ok in two pieces")
        << "CID 101" << QList<QByteArray>{"{ \"status\" : \"o", "k\", \"writeConfigId\" : 101 }"} << true;
    QTest::newRow("Ok with a capital") << "CID 100" << QList<QByteArray>{"{ \"status\" : \"Ok\", \"writeConfigId\" : 100 }"}
                                       << false;
    QTest::newRow("ok, 99") << "CID 100" << QList<QByteArray>{"{ \"status\" : \"ok\", \"writeConfigId\" : 99 }"} << false;
    QTest::newRow("ok without an id") << "CID 100" << QList<QByteArray>{"{ \"status\" : \"ok\" }"} << false;
    QTest::newRow("unparsable") << "CID 100" << QList<QByteArray>{"{ \"status\" : \"ok\", \"writeConf"} << false;
    // With an empty list the first answer wait already ends without data, so a single one is
    // expected.
    QTest::newRow("no answer") << "CID 100" << QList<QByteArray>{} << false;
}

void TestSerialLink::sendWritesFramesAndJudgesTheAnswer()
{
    QFETCH(QString, stationID);
    QFETCH(QList<QByteArray>, answer);
    QFETCH(bool, confirmed);
    Line line;
    QVERIFY(line.pty.isValid());
    fillProject(line.core);
    const QVector<QByteArray> frames = expectedFrames(line.core, stationID);
    QVERIFY2(frames.size() >= 3, "the project must need several frames");
    QVERIFY(line.open());
    line.answer = answer;
    SignalLog log(&line.core, operationSignals);

    line.core.sendConfigJsonToStation(stationID);

    const QByteArray expectedBytes = onTheLine(frames);
    // Holds only if no frame of this project is longer than 256 bytes, as a longer one would be
    // written without padding.
    QCOMPARE(expectedBytes.size(), frames.size() * 256);
    QCOMPARE(line.all(expectedBytes.size()), expectedBytes);
    // Two waits for written bytes per frame, then the answer: one wait per
    // piece that came and the one that ended without data.
    QCOMPARE(waitsText(line.waits->waits), lineWaits(frames.size(), answer.size() + 1));

    const int n = frames.size();
    QStringList expected{QStringLiteral("operationStarted(rs232, %1)").arg(n)};
    // The last number is the longest time still to come in milliseconds: two waits of 100 for each
    // remaining frame and 10000 for the answer. With three frames it goes 10400, 10200, 10000.
    for (int done = 1; done <= n; ++done)
        expected << QStringLiteral("operationProgress(rs232, %1, %2, %3)").arg(done).arg(n).arg((n - done) * 200 + 10000);
    // A confirmation has a signal of its own. Any other answer, or none, shows just as false in
    // operationFinished.
    if (confirmed)
        expected << "createWindowStatus(" + stationID + ", Ok)";
    expected << QStringLiteral("operationFinished(rs232, %1)").arg(confirmed ? "true" : "false");
    QCOMPARE(log.entries, expected);
    // The port stays open whatever the answer was, ready for the next send.
    QVERIFY(line.core.serialPort.isOpen());
}

void TestSerialLink::longFrameIsWrittenWhole()
{
    Line line;
    QVERIFY(line.pty.isValid());
    QVERIFY(line.open());
    // 14 + 280 + 3 = 297 bytes, which is more than the 256 a frame is padded to.
    const QByteArray dense = "{ \"config\" : \"" + QByteArray(280, 'q') + "\" }";
    const QVector<QByteArray> frames{dense, "{ }"};
    // Padding fills up to 256 and no further: 297 bytes stay as they are and are not raised to the
    // next multiple, 256 need nothing, and 3 get 253 zeros.
    QCOMPARE(padSerialFrame(dense), dense);
    QCOMPARE(padSerialFrame(QByteArray(256, 'a')), QByteArray(256, 'a'));
    QCOMPARE(padSerialFrame("{ }"), QByteArray("{ }") + QByteArray(253, '\0'));

    QList<int> progress;
    QVERIFY(writeFrames(line.core.serialPort, *line.waits, frames, [&](int done) { progress.append(done); }));
    QCOMPARE(progress, (QList<int>{1, 2}));
    // The second frame follows the long one directly, so 297 + 256 = 553 bytes are expected.
    const QByteArray expected = dense + "{ }" + QByteArray(253, '\0');
    QCOMPARE(line.all(expected.size()), expected);
}

void TestSerialLink::writeChecksAreLoggedAndSendingGoesOn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    // A write that fails or falls short leaves out one of the two waits. A slow one makes both and
    // is logged too, so the number of waits tells it apart from the first two rows.
    QTest::addColumn<int>("waitsPerFrame");
    QTest::newRow("write error") << int(ScriptedDevice::Error) << "343 sendConfigJsonToStation" << 1;
    QTest::newRow("short write") << int(ScriptedDevice::Short) << "345 sendConfigJsonToStation" << 1;
    QTest::newRow("slow write") << int(ScriptedDevice::Slow) << "347 sendConfigJsonToStation" << 2;
    QTest::newRow("written in time") << int(ScriptedDevice::Fine) << "" << 2;
}

void TestSerialLink::writeChecksAreLoggedAndSendingGoesOn()
{
    QFETCH(int, mode);
    QFETCH(QString, line);
    QFETCH(int, waitsPerFrame);
    ScriptedDevice device{ScriptedDevice::Mode(mode)};
    FakeWaits waits;
    const QVector<QByteArray> frames{"{ \"number\" : 0 }", "{ \"number\" : 1 }", "{ \"number\" : 2 }"};
    bool allWritten = false;
    // Both results are declared outside the block because the capture ends with it, before the
    // checks below can print anything.
    QStringList checks;
    {
        LogCapture capture;
        allWritten = writeFrames(device, waits, frames);
        // Other log lines may come in between, so only those with this ending are compared, but
        // these as whole lines with the number in front.
        for (const QString &l : capture.all())
            if (l.endsWith(QLatin1String(" sendConfigJsonToStation")))
                checks.append(l);
    }
    // True even when the writes fail: the writer counts the frames it has gone through, not those
    // the device took. Whether the configuration arrived is for the station's answer to say.
    QVERIFY(allWritten);
    QCOMPARE(device.writes, (QList<qint64>{256, 256, 256})); // every frame tried, padded
    const QStringList expectedChecks = line.isEmpty() ? QStringList() : QStringList{line, line, line};
    QCOMPARE(checks, expectedChecks);
    QStringList expectedWaits;
    for (int i = 0; i < frames.size() * waitsPerFrame; ++i)
        expectedWaits << "bytesWritten 100";
    QCOMPARE(waitsText(waits.waits), expectedWaits);
}

void TestSerialLink::nothingIsSent_data()
{
    QTest::addColumn<QString>("stationID");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    // The log in this test has no filter, so a row has to name every signal the core sends, in
    // order.
    QTest::addColumn<QStringList>("signalled");
    // Build failures stop before the verification, which would otherwise
    // show at least as sendOkGeneric.
    QTest::newRow("empty station field") << "" << int(Fault::None) << "Something went wrong, own ID fail" << QStringList();
    QTest::newRow("identifier without a separator")
        << "CID100" << int(Fault::None) << "Something went wrong, own ID fail" << QStringList();
    // The wrong key belongs to station CID 101 while the send goes to CID 100. It still stops the
    // send, because the document describes all stations and not just its receiver.
    QTest::newRow("unknown function")
        << "CID 100" << int(Fault::UnknownFunction) << "Something went wrong, a function for keys" << QStringList();
    QTest::newRow("project fails verification")
        << "CID 100" << int(Fault::BadIp) << "" << QStringList{"sendWrongGeneric()", "sendWrongIp(RM1-1)"};
    // An address, but no mask: ones and zeros interleaved.
    QTest::newRow("mask not contiguous")
        << "CID 100" << int(Fault::MaskNotContiguous) << "" << QStringList{"sendWrongGeneric()", "sendWrongMask(RM1-1)"};
}

void TestSerialLink::nothingIsSent()
{
    QFETCH(QString, stationID);
    QFETCH(int, fault);
    QFETCH(QString, message);
    QFETCH(QStringList, signalled);
    Line line;
    QVERIFY(line.pty.isValid());
    fillProject(line.core);
    if (Fault(fault) == Fault::UnknownFunction)
        line.core.listOfStations[1].keys[0].function = QStringLiteral("9");
    if (Fault(fault) == Fault::BadIp)
        line.core.listOfStations[2].ip = QStringLiteral("192.168.0.300"); // builds, fails the checks
    if (Fault(fault) == Fault::MaskNotContiguous)
        line.core.listOfStations[2].mask = QStringLiteral("255.0.255.0");
    // The port is open in every row, so the silence checked at the end comes from the refusal and
    // not from a closed port.
    QVERIFY(line.open());
    SignalLog log(&line.core);

    // A row without a message must not register one, since a message that is awaited and never
    // comes fails the test.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    line.core.sendConfigJsonToStation(stationID);

    QCOMPARE(log.entries, signalled);
    QVERIFY(line.stayedQuiet());
}

void TestSerialLink::closedPortSendsNothingAfterVerification()
{
    Line line;
    QVERIFY(line.pty.isValid());
    fillProject(line.core);
    // A fault the verification finds although the document is not going anywhere: its signals
    // below show that the check of the project comes before the check of the port.
    line.core.listOfStations[0].keys[0].mode = QStringLiteral("5");
    QVERIFY(line.open());
    line.core.receiveFromQmlClosePort();
    SignalLog log(&line.core);

    line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QCOMPARE(log.entries, (QStringList{"sendWrongGeneric()", "sendWrongMode(KVT16-1)"}));

    // A passing project with the port closed: verified, then nothing.
    fillProject(line.core);
    log.clear();
    line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    // No operationStarted follows: with the port closed, no operation is begun that would have to
    // be reported as failed.
    QCOMPARE(log.entries, QStringList{"sendOkGeneric()"});
    QVERIFY(line.stayedQuiet());
}

void TestSerialLink::unpluggedDeviceEndsTheSend()
{
    Line line;
    QVERIFY(line.pty.isValid());
    fillProject(line.core);
    const int n = expectedFrames(line.core, "CID 100").size();
    QVERIFY(n >= 3);
    QVERIFY(line.open());
    // The adapter goes while the second frame is on its way.
    line.onWrittenWait = [&line](int count) {
        // The first frame uses up waits 1 and 2, so wait 3 is the first of the second frame. That
        // is why exactly one frame is reported as done below.
        if (count == 3)
            line.pty.closeMaster();
    };
    SignalLog log(&line.core, operationSignals);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Serial device lost in sendConfigJsonToStation: "));
    line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));

    // The order matters to the window: it hears that the port is closed before it hears that the
    // send has failed.
    QCOMPARE(log.entries, (QStringList{QStringLiteral("operationStarted(rs232, %1)").arg(n),
                                       QStringLiteral("operationProgress(rs232, 1, %1, %2)").arg(n).arg((n - 1) * 200 + 10000),
                                       "sendToQmlPortOpenedPort()", "operationFinished(rs232, false)"}));
    QVERIFY(!line.core.serialPort.isOpen());
    QVERIFY(!waitsText(line.waits->waits).contains("readyRead 10000")); // no answer awaited

    // Plugged in again (here: another line), the configurator carries on.
    Pty again;
    QVERIFY(again.isValid());
    log.clear();
    line.core.receiveFromQmlOpenPort(again.slavePath(), 9600);
    QCOMPARE(log.entries, QStringList{"sendToQmlPortOpenedPort(" + again.slavePath() + " 9600-8-N-1)"});
}

// The far end of the line goes (an adapter unplugged): whether the port is
// idle, has just finished a send or is in the middle of one, it is closed at
// once, the window hears that the device was disconnected, and the port's
// handlers are called a handful of times, not thousands.
void TestSerialLink::aDeviceThatGoesAwayClosesThePort_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("idle") << "idle";
    QTest::newRow("after a send") << "after a send";
    QTest::newRow("during the frames") << "during the frames";
    QTest::newRow("during the answer") << "during the answer";
    QTest::newRow("right after the answer") << "right after the answer";
}

void TestSerialLink::aDeviceThatGoesAwayClosesThePort()
{
    QFETCH(QString, when);
    Line line;
    QVERIFY(line.pty.isValid());
    fillProject(line.core);
    const int n = expectedFrames(line.core, "CID 100").size();
    QVERIFY(line.open());
    // Looked up by property name, so it may come out null. The spy is then not made, and the check
    // further down names the reason before lost is used.
    QObject *watch = line.core.property("serialLine").value<QObject *>();
    std::unique_ptr<QSignalSpy> lost;
    if (watch)
        lost = std::make_unique<QSignalSpy>(watch, SIGNAL(deviceLost(QString, QString)));
    SignalLog log(&line.core, {"sendToQmlPortOpenedPort"});
    QSignalSpy reads(&line.core.serialPort, &QSerialPort::readyRead);
    // The spy stores the arguments of the signal, which it can do only for registered types.
    qRegisterMetaType<QSerialPort::SerialPortError>();
    QSignalSpy errors(&line.core.serialPort, &QSerialPort::errorOccurred);
    QVERIFY(errors.isValid());
    QElapsedTimer sinceGone;
    QSignalSpy finished(line.core.jobs(), &JobQueue::jobFinished);
    // The running timer doubles as the mark that the device has gone, so a second call does
    // nothing. The spies are cleared here so that they count just what the loss itself causes.
    auto goAway = [&] {
        if (sinceGone.isValid())
            return;
        line.pty.closeMaster();
        sinceGone.start();
        reads.clear();
        errors.clear();
    };

    if (when == QLatin1String("idle")) {
        goAway();
    } else if (when == QLatin1String("after a send")) {
        line.answer = {"{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"};
        line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));
        // On the fake clock the whole send is over when the call returns, so the device goes away
        // from an idle port that has been used.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(line.core.jobs()->lastReason(), QString());
        goAway();
    } else {
        // On the application's clock, as a user sees it: the answer would be
        // awaited for 10 s.
        line.core.jobs()->setClock(nullptr);
        // Progress 1 comes while frames are still to be written. Progress n comes after the last
        // frame, when the core turns to waiting for the answer.
        const int at = when == QLatin1String("during the frames") ? 1 : n;
        // Unplugged at once after a confirmation, the station has its configuration.
        const bool answered = when == QLatin1String("right after the answer");
        connect(line.core.jobs(), &JobQueue::operationProgress, this, [&](const QString &, int done) {
            if (done != at)
                return;
            if (!answered) {
                goAway();
                return;
            }
            line.pty.write("{ \"status\" : \"ok\", \"writeConfigId\" : 100 }");
            // The 100 ms let the port take in the answer, while the core is still waiting for
            // more, as an answer ends with a wait that brings nothing. The loss then ends the
            // send, and what has been received counts.
            QTimer::singleShot(100, this, goAway);
        });
        line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));
        // Far below the 10 s of the answer wait, so a send that merely ran into its time limit
        // would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 3000);
        QVERIFY2(sinceGone.elapsed() < 2000, qPrintable(QString::number(sinceGone.elapsed())));
        QCOMPARE(line.core.jobs()->lastReason(), answered ? QString() : QStringLiteral("deviceLost"));
        QCOMPARE(line.core.jobs()->lastOutcome(), answered ? QStringLiteral("The station confirmed the configuration.")
                                                          : QStringLiteral("The serial device went away: the send ended."));
    }
    QVERIFY(sinceGone.isValid());
    // Keeps the event loop running, so that a handler called over and over on the dead device has
    // time to add up.
    QTest::qWait(300);
    qInfo("%d reads and %d errors after the device went", reads.count(), errors.count());
    QVERIFY2(reads.count() + errors.count() <= 10,
             qPrintable(QStringLiteral("%1 reads and %2 errors").arg(reads.count()).arg(errors.count())));
    QVERIFY(!line.core.serialPort.isOpen());
    QVERIFY2(watch, "the core names the watch of its serial line");
    // Stands after the check of watch, without which lost would be null here.
    QCOMPARE(lost->count(), 1);
    QCOMPARE(lost->first().first().toString(), line.pty.slavePath());
    // Using value() instead of an index gives an empty text for an empty log, so the comparison
    // fails in the ordinary way.
    QCOMPARE(log.entries.value(log.entries.size() - 1), QStringLiteral("sendToQmlPortOpenedPort()"));
    // The log was started after the opening, so the single entry is the empty text of the close:
    // the loss is reported once and not again by the send that it ended.
    QCOMPARE(log.count("sendToQmlPortOpenedPort"), 1);

    // Plugged in again (here: another line), it is watched anew.
    Pty again;
    QVERIFY(again.isValid());
    line.core.receiveFromQmlOpenPort(again.slavePath(), 9600);
    QVERIFY(line.core.serialPort.isOpen());
    // Opening a port clears the name of the device lost before; otherwise the new line would look
    // lost from the start.
    QCOMPARE(watch->property("lostDevice").toString(), QString());
    again.closeMaster();
    QTRY_VERIFY_WITH_TIMEOUT(!line.core.serialPort.isOpen(), 2000);
    QCOMPARE(lost->count(), 2);
}

// Bytes the device sent before the send (noise of a cable plugged in, the
// end of an earlier answer) are not read as the station's answer.
void TestSerialLink::bytesBeforeTheFirstFrameAreNotTheAnswer()
{
    Line line;
    QVERIFY(line.pty.isValid());
    fillProject(line.core);
    const QVector<QByteArray> frames = expectedFrames(line.core, "CID 100");
    QVERIFY(line.open());
    // Some already taken in by the port, some still with the system.
    QVERIFY(line.pty.write(QByteArray("\xff\x00noise }", 8)));
    // Runs the event loop until the first bytes are in the port's own buffer. Clearing only what
    // the system holds would thus not be enough to pass.
    QTRY_VERIFY(line.core.serialPort.bytesAvailable() > 0);
    QVERIFY(line.pty.write("{ \"status\" : \"late\" "));
    QTest::qWait(20);
    line.answer = {"{ \"status\" : \"ok\", \"writeConfigId\" : 100 }"};
    SignalLog log(&line.core, {"createWindowStatus", "serialAnswerReceived"});

    line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));

    // The received text is exactly the station's answer. With the old bytes in front it would not
    // parse, and the confirmation would be missing.
    QCOMPARE(log.entries, (QStringList{"serialAnswerReceived({ \"status\" : \"ok\", \"writeConfigId\" : 100 })",
                                       "createWindowStatus(CID 100, Ok)"}));
    const QByteArray expectedBytes = onTheLine(frames);
    QCOMPARE(line.all(expectedBytes.size()), expectedBytes);
    // The bytes that were dropped cause no waits of their own.
    QCOMPARE(waitsText(line.waits->waits), lineWaits(frames.size(), 2));
}

void TestSerialLink::endlessAnswerIsCutOff()
{
    Line line;
    QVERIFY(line.pty.isValid());
    fillProject(line.core);
    QVERIFY(line.open());
    // A device that never stops: every wait brings another kilobyte.
    const QByteArray chunk(1024, 'x');
    // About a megabyte in all, so the pieces can't run out before the limit is reached, and it
    // must be the limit that ends the reading.
    for (int i = 0; i < 1000; ++i)
        line.answer.append(chunk);
    SignalLog log(&line.core, {"createWindowStatus", "operationFinished"});

    LogCapture logged("configurator.serial");
    line.core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QVERIFY(logged.lines().contains(
        QStringLiteral("Answer longer than 65536 bytes, reading stopped in sendConfigJsonToStation")));

    QCOMPARE(log.entries, QStringList{"operationFinished(rs232, false)"});
    // The answer's line holds its start and its length, not the 64 KB.
    const QStringList answerLines = logged.lines().filter(QRegularExpression(QStringLiteral("^\"x")));
    QCOMPARE(answerLines.size(), 1);
    // The first group is the start of the answer that is shown, the second the full length. The
    // mark between them stands for what was left out.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\"(x+)\" \u2026 \\((\\d+) bytes\\)$")).match(answerLines.first());
    QVERIFY2(m.hasMatch(), qPrintable(answerLines.first().left(300)));
    QCOMPARE(m.captured(1).size(), 256);
    QVERIFY(m.captured(2).toInt() > 65536);
    // 64 pieces of 1024 bytes are exactly 65536, and the next one goes over. The range leaves some
    // room because a wait need not bring exactly one whole piece.
    QVERIFY2(line.answerWaits >= 64 && line.answerWaits <= 70, qPrintable(QString::number(line.answerWaits)));
}

void TestSerialLink::answerJudgement_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("ok 100") << QByteArray("{\"status\":\"ok\",\"writeConfigId\":100}") << true;
    // Members the judgement does not know are ignored, and an id far above the 100 passed in still
    // confirms.
    QTest::newRow("ok 65000, other members") << QByteArray("{\"ID\":5,\"status\":\"ok\",\"writeConfigId\":65000}") << true;
    QTest::newRow("ok 99") << QByteArray("{\"status\":\"ok\",\"writeConfigId\":99}") << false;
    QTest::newRow("OK") << QByteArray("{\"status\":\"OK\",\"writeConfigId\":100}") << false;
    QTest::newRow("status missing") << QByteArray("{\"writeConfigId\":100}") << false;
    // The answer has to be an object at its top level; a matching object inside an array does not
    // count.
    QTest::newRow("array") << QByteArray("[{\"status\":\"ok\",\"writeConfigId\":100}]") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestSerialLink::answerJudgement()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, confirmed);
    // Judges the bytes directly, without a line or a core, and with the same second argument in
    // every row.
    QCOMPARE(serialAnswerConfirms(answer, 100), confirmed);
}

// Gives the tests an application without a GUI, whose event loop the port, the timers and the QTRY
// checks rely on. The include below brings in moc's output, needed here because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_serial_link.moc"
