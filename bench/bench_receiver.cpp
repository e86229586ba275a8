// Cost of one status datagram: decoding alone, and through the receiver's
// socket end to end (with the RSS before and after), so that 10,000 reports
// a second are seen to fit. The end-to-end part runs in a network namespace
// of its own (root), on its loopback; elsewhere it is left out.
//   bench_receiver              logging as configured (debug on: to stderr)
//   bench_receiver 2>/dev/null  the cost of writing the log lines too
#include "net/Receiver.h"
#include "net/StatusDatagram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUdpSocket>

#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    const bool isolated = enterNamespace();
    QCoreApplication app(argc, argv);
    benchDecoding();
    if (isolated)
        benchReceiver();
    else
        std::printf("receiver: left out (no network namespace could be made)\n");
    return 0;
}
