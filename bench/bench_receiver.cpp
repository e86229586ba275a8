// Cost of one status datagram: decoding alone, and through the receiver's
// socket end to end (with the RSS before and after), so that 10,000 reports
// a second are seen to fit; and the bytes the receiver's log lines take for
// 10,000 datagrams of 64 KB, as any host on the station network can send
// them (a table row). The socket parts run in a network namespace of their
// own (root), on its loopback; elsewhere they are left out.
//   bench_receiver              logging as configured (debug on: to stderr)
//   bench_receiver 2>/dev/null  the cost of writing the log lines too
#include "BenchSupport.h"
#include "net/Receiver.h"
#include "net/StatusDatagram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <sched.h>

namespace {

const QByteArray report = R"({"ID":120,"Version":"1.2","fwName":"a.bin","IP":"192.168.0.20","MAC":"00:11:22:33:44:55"})";

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLong() * 4;
}

void benchDecoding()
{
    const int n = 200000;
    QElapsedTimer t;
    t.start();
    int reports = 0;
    for (int i = 0; i < n; ++i)
        reports += decodeStatusDatagram(report).reportsDevice(100) ? 1 : 0;
    const double ns = double(t.nsecsElapsed()) / n;
    std::printf("decode: %.0f ns per report (%d decoded)\n", ns, reports);
}

bool enterNamespace()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    return std::system("ip link set lo up && ip link set lo multicast on && ip route add 232.0.0.0/8 dev lo") == 0;
}

void benchReceiver()
{
    Receiver receiver;
    receiver.setCard(QStringLiteral("lo"));
    long received = 0;
    QObject::connect(&receiver, &Receiver::statusChangedJson, [&] { ++received; });
    QUdpSocket sender;
    sender.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    const QHostAddress group(QStringLiteral("232.0.0.0"));

    // Bursts of 50, each read before the next, as a busy network delivers them.
    auto run = [&](int bursts) {
        for (int b = 0; b < bursts; ++b) {
            for (int i = 0; i < 50; ++i)
                sender.writeDatagram(report, group, 65215);
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    };
    run(200); // warm up
    const long before = rssKb();
    received = 0;
    QElapsedTimer t;
    t.start();
    const int bursts = 4000;
    run(bursts);
    const double us = double(t.nsecsElapsed()) / 1000.0 / double(bursts * 50);
    std::printf("receiver: %.1f us per report end to end (sent %d, reported %ld), RSS %ld -> %ld kB\n", us,
                bursts * 50, received, before, rssKb());
}

// What the default message handler would write: the formatted line and its
// line end, in the local encoding.
qint64 g_logBytes = 0;
void countLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_logBytes += qFormatLogMessage(type, context, message).toLocal8Bit().size() + 1;
}

// A datagram of 64 KB whose texts are as long as a datagram allows: the
// text line, "Version" and "fwName" each carried tens of kilobytes before.
QByteArray hugeReport()
{
    QByteArray d = R"({"ID":120,"Version":")" + QByteArray(20000, 'v') + R"(","fwName":")" + QByteArray(20000, 'f')
        + R"(","IP":"192.168.0.20","MAC":"00:11:22:33:44:55","pad":")";
    d += QByteArray(65000 - d.size() - 2, 'p');
    d += "\"}";
    return d;
}

// The log bytes of `count` datagrams through a real receiver, with the
// logging as it is by default (debug on). Sent two at a time, each pair
// read before the next, so that none is dropped by the socket's buffer.
qint64 logBytesOf(const QByteArray &datagram, int count, double *seconds, int *handled)
{
    Receiver receiver;
    receiver.setCard(QStringLiteral("lo"));
    int changed = 0;
    QObject::connect(&receiver, &Receiver::statusChanged, [&] { ++changed; });
    QUdpSocket sender;
    sender.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    const QHostAddress group(QStringLiteral("232.0.0.0"));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(); // the receiver listens once the loop runs
    g_logBytes = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countLine);
    QElapsedTimer t;
    t.start();
    for (int sent = 0; sent < count;) {
        const int burst = std::min(2, count - sent);
        for (int i = 0; i < burst; ++i)
            sender.writeDatagram(datagram, group, 65215);
        sent += burst;
        QElapsedTimer wait;
        wait.start();
        while (changed < sent && wait.elapsed() < 1000)
            QCoreApplication::processEvents();
        changed = sent; // a lost one is not waited for again
    }
    *seconds = t.nsecsElapsed() / 1e9;
    qInstallMessageHandler(previous);
    *handled = changed;
    return g_logBytes;
}

QString megabytes(double bytes)
{
    return QString::number(bytes / 1e6, 'f', bytes < 1e7 ? 2 : 0) + QStringLiteral(" MB");
}

void benchLogVolume()
{
    const QByteArray datagram = hugeReport();
    const int count = 10000;
    const int runs = Bench::repeats(5);
    std::vector<double> bytes;
    std::vector<double> seconds;
    for (int r = 0; r < runs; ++r) {
        double s = 0;
        int handled = 0;
        bytes.push_back(double(logBytesOf(datagram, count, &s, &handled)));
        seconds.push_back(s);
        std::fprintf(stderr, "log volume run %d: %.0f bytes, %.2f s, %d datagrams\n", r + 1, bytes.back(), s, handled);
    }
    const Bench::Spread b = Bench::spreadOf(bytes);
    const Bench::Spread s = Bench::spreadOf(seconds);
    // Whole lines, as the receiver wrote them before: the text and its
    // Version and fwName, with the category's prefix on each line.
    const StatusDatagram d = decodeStatusDatagram(datagram);
    const double prefix = QByteArray("configurator.net: ").size() + 1;
    const double whole = double(count)
        * (d.text.size() + d.version.size() + d.fwName.size() + d.ip.size() + d.mac.size() + 40 + 6 * prefix);
    Bench::figureRow(QStringLiteral("log of 10,000 status datagrams of 64 KB from one host, sent as fast as they are "
                                    "taken (%1 s, %2 to %3 s)")
                         .arg(s.median, 0, 'f', 1)
                         .arg(s.low, 0, 'f', 1)
                         .arg(s.high, 0, 'f', 1),
                     QStringLiteral("%1 (%2 to %3 over %4 runs)")
                         .arg(megabytes(b.median), megabytes(b.low), megabytes(b.high))
                         .arg(b.runs),
                     QStringLiteral("every line whole, as before: %1").arg(megabytes(whole)), QString(),
                     QStringLiteral("< 5 MB"), b.high < 5e6);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool isolated = enterNamespace();
    QCoreApplication app(argc, argv);
    benchDecoding();
    if (isolated) {
        benchReceiver();
        benchLogVolume();
    } else {
        std::printf("receiver: left out (no network namespace could be made)\n");
        Bench::skippedRow(QStringLiteral("log of 10,000 status datagrams of 64 KB from one host"),
                          QStringLiteral("every line whole"), QStringLiteral("< 5 MB"),
                          QStringLiteral("no network namespace could be made"));
    }
    return 0;
}
