// Firmware upload of a 1 MiB image (encrypted: 1 MiB of cipher text and the
// 16 digest bytes, 2,049 chunks of 512 bytes): startLoadFirmware with every
// datagram really sent, on loopback inside a network namespace of its own,
// and the pauses recorded instead of slept. The wall time of the call is
// then everything except the pauses; the goal is that it stays below 1 % of
// the pacing (chunks x 120 ms + 1000 ms). The pacing is computed from the
// chunk count, not slept (that would take four minutes a run), and checked
// against the sum of the pauses the upload asked for.
#include "AppCore.h"
#include "BenchSupport.h"
#include "FirmwareImage.h"
#include "NetNamespace.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Adds up the pauses and returns at once.
class PacingWaits : public Waits
{
public:
    void pause(int ms) override { totalMs += ms; }
    qint64 totalMs = 0;
};

// UDP datagrams sent so far in this network namespace, from the kernel's
// counters; -1 when they cannot be read.
qint64 udpDatagramsSent()
{
    QFile snmp(QStringLiteral("/proc/self/net/snmp"));
    if (!snmp.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = snmp.readAll().split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("Udp:") || !lines[i + 1].startsWith("Udp:"))
            continue;
        const int column = lines[i].simplified().split(' ').indexOf("OutDatagrams");
        const QList<QByteArray> values = lines[i + 1].simplified().split(' ');
        return column > 0 && column < values.size() ? values[column].toLongLong() : -1;
    }
    return -1;
}

const QString kFigure = QStringLiteral(
    "firmware upload of 1 MiB, waits faked (2,049 datagrams sent on loopback, counted by the kernel)");
const QString kGoal = QStringLiteral("overhead < 1 % of the pacing");

} // namespace

int main(int argc, char *argv[])
{
    NetNamespace::enterAtStart(); // before Qt starts: nothing may leave through a real interface
    QCoreApplication app(argc, argv);
    if (!NetNamespace::available()) {
        Bench::skippedRow(kFigure, QStringLiteral("pacing chunks x 120 ms + 1000 ms"), kGoal,
                          QStringLiteral("no network namespace (%1)").arg(NetNamespace::reason()));
        return 0;
    }

    QByteArray image(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(image.data()), image.size() / 4);
    const QByteArray upload = Firmware::encryptImage(image, "0123456789abcdef").uploadImage();
    const int chunks = Firmware::chunkCount(upload.size());
    const qint64 pacingMs = qint64(chunks) * 120 + 1000;

    AppCore core;
    auto owned = std::make_unique<PacingWaits>();
    PacingWaits *waits = owned.get();
    core.setWaits(std::move(owned));
    core.saveCurrentNetworkCard(QStringLiteral("lo"));
    int asked = 0;
    QObject::connect(&core, &AppCore::needSelectNetworkCard, [&] { ++asked; });

    bool paced = true;
    double best = 0;
    const qint64 sentBefore = udpDatagramsSent();
    const int runs = Bench::repeats();
    {
        const Bench::QuietLogs quiet; // one debug line of 1 KB per chunk
        best = Bench::bestMs(runs, [&] {
            waits->totalMs = 0;
            core.firmwareData = upload;
            core.firmwareVersion = QStringLiteral("01");
            core.firmwareSubVersion = QStringLiteral("07");
            core.firmwareDateTime = QStringLiteral("01.06.2024 12:00:00");
            core.firmwareFileName = QStringLiteral("fw.bin");
            core.startLoadFirmware(QStringLiteral("CID 100"), true);
            paced = paced && waits->totalMs == pacingMs;
        });
    }
    const qint64 datagrams = udpDatagramsSent() - sentBefore;
    const bool sent = asked == 0 && core.firmwareData.isEmpty() && datagrams == qint64(runs) * chunks;
    if (!paced)
        std::fprintf(stderr, "the pauses asked for do not add up to the pacing\n");
    if (!sent)
        std::fprintf(stderr, "%lld datagrams left instead of %lld\n", datagrams, qint64(runs) * chunks);
    const double share = best / double(pacingMs);
    Bench::figureRow(kFigure, QStringLiteral("%1 outside the pauses").arg(Bench::ms(best)),
                     QStringLiteral("pacing %1 x 120 ms + 1000 ms = %2 ms (computed; the pauses asked for %3)")
                         .arg(chunks)
                         .arg(pacingMs)
                         .arg(paced ? QStringLiteral("match") : QStringLiteral("DIFFER")),
                     QStringLiteral("%1 %").arg(100 * share, 0, 'f', 2), kGoal, paced && sent && share < 0.01);
    return 0;
}
