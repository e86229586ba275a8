// The long operations as the application runs them: the waits that keep the
// windows painting (timers run, input is dropped, not kept for later), and
// the core's busy state, which refuses a second operation asked for from a
// handler while one of them waits. Datagrams stay inside a network namespace
// this test creates; the serial line is a pseudo-terminal.
#include "AppCore.h"
#include "FakeWaits.h"
#include "LogCapture.h"
#include "NetNamespace.h"
#include "ProjectRecords.h"
#include "Pty.h"
#include "SignalLog.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Counts the input it is given.
class InputWindow : public QWindow
{
public:
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// A core ready for every operation: a project, an open serial line, a
// card, an image to upload; waits recorded, not spent.
struct Ready
{
    Pty pty;
    AppCore core; // after pty: the port closes before the master goes
    FakeWaits *waits = installFakeWaits(core);

    Ready()
    {
        waits->deviceGraceMs = 0;
        core.listOfStations = {makeStation(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"))};
        core.saveCurrentNetworkCard(QStringLiteral("lo"));
        core.firmwareData = QByteArray(1024, 'x');
        core.receiveFromQmlOpenPort(pty.slavePath(), 115200);
    }
    bool isReady() const { return pty.isValid() && core.serialPort.isOpen(); }
};

// Records the blocking waits asked of it.
class WaitingDevice : public QIODevice
{
public:
    WaitingDevice() { open(QIODevice::ReadOnly); }
    QList<int> blockingWaits;
    bool waitForReadyRead(int ms) override
    {
        blockingWaits << ms;
        return false;
    }

protected:
    qint64 readData(char *, qint64) override { return 0; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

using Start = std::function<void(AppCore &)>;

// Every operation that waits, as a window starts it.
const QList<QPair<QString, Start>> &operations()
{
    static const QList<QPair<QString, Start>> all{
        {"rs232", [](AppCore &c) { c.sendConfigJsonToStation(QStringLiteral("CID 100")); }},
        {"ethernet", [](AppCore &c) { c.writeConfigMcuByJson(QStringLiteral("CID 100")); }},
        {"reboot", [](AppCore &c) { c.rebootMcuByJson(QStringLiteral("CID 100")); }},
        {"delete", [](AppCore &c) { c.deleteConfigMcuByJson(QStringLiteral("CID 100")); }},
        {"firmware", [](AppCore &c) { c.startLoadFirmware(QString(), true); }},
    };
    return all;
}

} // namespace

class TestLongOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pauseLetsTimersRunAndLastsItsLength();
    void deviceWaitsEndWithTheirDataOrTheirTime();
    void inputDuringAWaitIsDropped();

    void busyBracketsEachOperation_data();
    void busyBracketsEachOperation();
    void secondOperationDuringAWaitIsRefused_data();
    void secondOperationDuringAWaitIsRefused();
    void refusedOperationLeavesTheRunningOneBusy();

    // Last: it makes the application quit.
    void pacingStaysWholeWhenTheApplicationQuits();
};

void TestLongOperations::initTestCase()
{
    NETNS_REQUIRE();
}

void TestLongOperations::pauseLetsTimersRunAndLastsItsLength()
{
    EventLoopWaits waits;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QElapsedTimer clock;
    clock.start();
    waits.pause(60);
    const qint64 spent = clock.elapsed();
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QVERIFY2(spent >= 60 && spent < 1000, qPrintable(QString::number(spent)));
}

void TestLongOperations::deviceWaitsEndWithTheirDataOrTheirTime()
{
    EventLoopWaits waits;
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadWrite));

    // Data written by a timer during the wait ends it early.
    QTimer::singleShot(10, [&] { buffer.write("ok"); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(waits.waitForReadyRead(&buffer, 5000));
    QVERIFY(clock.elapsed() < 4000);

    // Nothing comes: the wait takes its time and says so.
    clock.restart();
    QVERIFY(!waits.waitForReadyRead(&buffer, 40));
    QVERIFY(clock.elapsed() >= 40);

    // Nothing pending to write: no wait at all.
    QVERIFY(!waits.waitForBytesWritten(&buffer, 1000));
}

void TestLongOperations::inputDuringAWaitIsDropped()
{
    InputWindow window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    EventLoopWaits waits;
    QTimer::singleShot(5, [&] {
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::keyClick(&window, Qt::Key_Space);
    });
    waits.pause(50);
    QCoreApplication::processEvents();
    QCOMPARE(window.presses, 0);
    QCOMPARE(window.keys, 0);

    // Once the wait is over, input reaches the window again.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(&window, Qt::Key_Space);
    QCOMPARE(window.presses, 1);
    QCOMPARE(window.keys, 1);
}

void TestLongOperations::busyBracketsEachOperation_data()
{
    QTest::addColumn<int>("operation");
    for (int i = 0; i < operations().size(); ++i)
        QTest::newRow(qPrintable(operations().at(i).first)) << i;
}

// busy is true from the start of the operation to its end, and only then.
void TestLongOperations::busyBracketsEachOperation()
{
    QFETCH(int, operation);
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    FakeWaits *waits = ready.waits;

    QList<bool> busyDuringWaits;
    waits->onPause = [&](int) { busyDuringWaits << core.property("busy").toBool(); };
    waits->onBytesWritten = [&] { busyDuringWaits << core.isBusy(); };
    SignalLog log(&core, {QStringLiteral("busyChanged")});

    QVERIFY(!core.isBusy());
    operations().at(operation).second(core);
    QVERIFY(!core.isBusy());
    QCOMPARE(log.entries, (QStringList{"busyChanged(true)", "busyChanged(false)"}));
    QVERIFY(!busyDuringWaits.isEmpty());
    QVERIFY(!busyDuringWaits.contains(false));
}

void TestLongOperations::secondOperationDuringAWaitIsRefused_data()
{
    busyBracketsEachOperation_data();
}

// A handler run during a wait (a timer, a datagram) asks for every operation,
// the running one included: each is refused with a log line and neither
// waits nor sends.
void TestLongOperations::secondOperationDuringAWaitIsRefused()
{
    QFETCH(int, operation);
    Ready ready;
    QVERIFY(ready.isReady());
    AppCore &core = ready.core;
    FakeWaits *waits = ready.waits;

    bool nested = false;
    int waitsBefore = -1;
    int waitsAfter = -1;
    QStringList nestedSignals;
    auto tryEveryOperation = [&] {
        if (nested)
            return;
        nested = true;
        waitsBefore = waits->waits.size();
        SignalLog log(&core);
        for (const auto &op : operations())
            op.second(core);
        nestedSignals = log.entries;
        waitsAfter = waits->waits.size();
    };
    waits->onPause = [&](int) { tryEveryOperation(); };
    waits->onBytesWritten = tryEveryOperation;

    const QByteArray imageBefore = core.firmwareData;
    LogCapture logLines;
    operations().at(operation).second(core);

    QVERIFY(nested);
    QCOMPARE(waitsAfter, waitsBefore);
    QCOMPARE(nestedSignals, QStringList());
    const QString running = operations().at(operation).first;
    QStringList refusals;
    for (const auto &op : operations())
        refusals << QStringLiteral("Something went wrong: %1 refused, %2 is running").arg(op.first, running);
    QCOMPARE(logLines.all().filter(QStringLiteral("refused")), refusals);
    // The refused upload did not consume the image; only the running one may.
    if (running != QLatin1String("firmware"))
        QCOMPARE(core.firmwareData, imageBefore);
    QVERIFY(!core.isBusy());
}

// The refusal does not end the running operation's busy state early.
void TestLongOperations::refusedOperationLeavesTheRunningOneBusy()
{
    AppCore core;
    FakeWaits *waits = installFakeWaits(core);
    core.saveCurrentNetworkCard(QStringLiteral("lo"));
    QList<bool> busyAfterRefusal;
    waits->onPause = [&](int) {
        core.rebootMcuByJson(QStringLiteral("CID 101"));
        busyAfterRefusal << core.isBusy();
    };
    LogCapture logLines;
    core.deleteConfigMcuByJson(QStringLiteral("CID 100"));
    QCOMPARE(busyAfterRefusal, QList<bool>{true});
    QVERIFY(!core.isBusy());
}

// A quit ends every event loop at once; the pauses still last their time,
// so that an upload under way keeps its pacing to the end.
void TestLongOperations::pacingStaysWholeWhenTheApplicationQuits()
{
    EventLoopWaits waits;
    WaitingDevice device;
    QTimer::singleShot(5, [] { QCoreApplication::exit(0); });
    QElapsedTimer clock;
    clock.start();
    waits.pause(60);
    QVERIFY2(clock.elapsed() >= 60, qPrintable(QString::number(clock.elapsed())));
    clock.restart();
    waits.pause(30);
    QVERIFY2(clock.elapsed() >= 30, qPrintable(QString::number(clock.elapsed())));
    // A device wait goes on as the device's own blocking wait.
    QVERIFY(!waits.waitForReadyRead(&device, 40));
    QCOMPARE(device.blockingWaits.size(), 1);
    QVERIFY2(device.blockingWaits.first() > 30 && device.blockingWaits.first() <= 40,
             qPrintable(QString::number(device.blockingWaits.first())));

    // Event loops run again after a full run of the main one.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

NETNS_GUI_TEST_MAIN(TestLongOperations)
#include "tst_long_operations.moc"
