// Firmware upload of a 1 MiB image (encrypted: 1 MiB of cipher text and the
// 16 digest bytes, 2,049 chunks of 512 bytes): startLoadFirmware with every
// datagram really sent, on loopback inside a network namespace of its own,
// and the pauses recorded instead of slept (the tests' job clock). The wall time of the call is
// then everything except the pauses; the goal is that it stays below 1 % of
// the pacing (chunks x 120 ms + 1000 ms). The pacing is computed from the
// chunk count, not slept (that would take four minutes a run), and checked
// against the sum of the pauses the upload asked for.
// Beside it, the upload as a user has it: a 64 KiB image (128 chunks, 16.4 s
// of pacing a run) as a job on the application's own clock, with the default
// logging (to standard error), from the call until the job has finished,
// wall time against the pacing.
#include "BenchSupport.h"
#include "core/AppCore.h"
#include "delivery/FirmwareImage.h"
#include "FakeWaits.h"
#include "NetNamespace.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <numeric>

namespace {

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
const QString kRealFigure = QStringLiteral(
    "firmware upload of 64 KiB with the real pauses and default logging (%1 datagrams on loopback)");

void prepare(AppCore &core, const QByteArray &upload)
{
    core.firmwareData = upload;
    core.firmwareVersion = QStringLiteral("01");
    core.firmwareSubVersion = QStringLiteral("07");
    core.firmwareDateTime = QStringLiteral("01.06.2024 12:00:00");
    core.firmwareFileName = QStringLiteral("fw.bin");
}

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
    // The job's steps run one after the other; its pauses are added up, not slept.
    FakeWaits *waits = installFakeWaits(core);
    core.saveCurrentNetworkCard(QStringLiteral("lo"));
    int asked = 0;
    QObject::connect(&core, &AppCore::needSelectNetworkCard, [&] { ++asked; });

    bool paced = true;
    Bench::Spread faked;
    const qint64 sentBefore = udpDatagramsSent();
    const int runs = Bench::repeats();
    {
        const Bench::QuietLogs quiet; // one debug line of 1 KB per chunk
        faked = Bench::spreadMs(runs, [&] {
            waits->waits.clear();
            prepare(core, upload);
            core.startLoadFirmware(QStringLiteral("CID 100"), true);
            const QVector<int> pauses = waits->pauses();
            paced = paced && std::accumulate(pauses.cbegin(), pauses.cend(), qint64(0)) == pacingMs;
        });
    }
    const qint64 datagrams = udpDatagramsSent() - sentBefore;
    const bool sent = asked == 0 && core.firmwareData.isEmpty() && datagrams == qint64(runs) * chunks;
    if (!paced)
        std::fprintf(stderr, "the pauses asked for do not add up to the pacing\n");
    if (!sent)
        std::fprintf(stderr, "%lld datagrams left instead of %lld\n", datagrams, qint64(runs) * chunks);
    const double share = faked.median / double(pacingMs);
    Bench::figureRow(kFigure, QStringLiteral("%1 outside the pauses").arg(Bench::spreadText(faked)),
                     QStringLiteral("pacing %1 x 120 ms + 1000 ms = %2 ms (computed; the pauses asked for %3)")
                         .arg(chunks)
                         .arg(pacingMs)
                         .arg(paced ? QStringLiteral("match") : QStringLiteral("DIFFER")),
                     QStringLiteral("%1 %").arg(100 * share, 0, 'f', 2), kGoal, paced && sent && share < 0.01);

    // The real pauses, on the application's clock, until the job has finished.
    const QByteArray small = Firmware::encryptImage(image.left(64 * 1024 - 16), "0123456789abcdef").uploadImage();
    const int smallChunks = Firmware::chunkCount(small.size());
    const qint64 smallPacingMs = qint64(smallChunks) * 120 + 1000;
    AppCore real;
    real.saveCurrentNetworkCard(QStringLiteral("lo"));
    bool ok = true;
    QObject::connect(&real, &AppCore::needSelectNetworkCard, [&] { ok = false; });
    const qint64 realBefore = udpDatagramsSent();
    bool valid = false;
    const int realRuns = qMax(1, qEnvironmentVariableIntValue("BENCH_UPLOAD_RUNS", &valid));
    const Bench::Spread wall = Bench::spreadMs(valid ? realRuns : 3, [&] {
        prepare(real, small);
        QEventLoop loop;
        const auto done = QObject::connect(real.jobs(), &JobQueue::operationFinished, &loop,
                                           [&](const QString &operation, bool finishedOk) {
                                               if (operation == QLatin1String("firmware")) {
                                                   ok = ok && finishedOk;
                                                   loop.quit();
                                               }
                                           });
        real.startLoadFirmware(QStringLiteral("CID 100"), true);
        if (real.jobs()->isBusy())
            loop.exec();
        QObject::disconnect(done);
    });
    ok = ok && udpDatagramsSent() - realBefore == qint64(wall.runs) * smallChunks;
    const double overhead = (wall.median - smallPacingMs) / double(smallPacingMs);
    Bench::figureRow(kRealFigure.arg(smallChunks), Bench::spreadText(wall),
                     QStringLiteral("pacing %1 x 120 ms + 1000 ms = %2 ms").arg(smallChunks).arg(smallPacingMs),
                     QStringLiteral("%1 %").arg(100 * overhead, 0, 'f', 2), kGoal, ok && overhead < 0.01);
    return 0;
}
