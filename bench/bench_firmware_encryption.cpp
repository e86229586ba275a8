// AES-128-ECB over 16 MiB with QAESEncryption, against OpenSSL's EVP
// aes-128-ecb on the same bytes and key (when OpenSSL was found at build
// time), on both of the cipher's implementations:
// - the processor's AES instructions (the row is skipped where it lacks
//   them). Goal: at least half of OpenSSL's throughput.
// - the portable code, forced. Goal: at least 100 MB/s (10^6 bytes per
//   second), for the processors without the instructions.
// The cipher texts are compared, so a fast wrong cipher cannot pass.
//
// encryptionBinFile on a 2 MiB image (aligned, encrypted, digested, the .enc
// file written, the signals emitted), against reading the same file, on the
// AES instructions where the processor has them and on the portable code.
// Goal: under 50 ms.
//
// Figure and peer run in turn, N times over; medians with the lowest and
// highest run.
#include "BenchSupport.h"
#include "core/AppCore.h"
#include "crypto/QAESEncryption.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#ifdef BENCH_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

constexpr int kAesBytes = 16 * 1024 * 1024;
constexpr int kImageBytes = 2 * 1024 * 1024;

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

double megabytesPerSecond(int bytes, double ms)
{
    return bytes / 1e6 / (ms / 1e3);
}

QString throughputText(const Bench::Spread &s)
{
    return QStringLiteral("%1 MB/s, median %2")
        .arg(megabytesPerSecond(kAesBytes, s.median), 0, 'f', 0)
        .arg(Bench::spreadText(s));
}

#ifdef BENCH_HAVE_OPENSSL
QByteArray opensslEcb(const QByteArray &plain, const QByteArray &key)
{
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0); // the text is aligned, as the firmware image is
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &written,
                      reinterpret_cast<const unsigned char *>(plain.constData()), plain.size());
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + written, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(written + last);
    return out;
}
#endif

// One row: QAESEncryption on `implementation` against OpenSSL. `holds`
// gets the throughput and the time ratio to OpenSSL's (0 without OpenSSL).
void aesRow(QAESEncryption::Implementation implementation, const QString &figure, const QString &goal,
            const std::function<bool(double mbs, double ratio)> &holds)
{
    QAESEncryption::setImplementation(implementation);
    const QByteArray plain = randomBytes(kAesBytes, 1);
    const QByteArray key("0123456789abcdef");
    const QAESEncryption cipher(QAESEncryption::Aes128, QAESEncryption::ECB, QAESEncryption::ISO);
    const int runs = Bench::repeats(15);
    QByteArray ours;
#ifdef BENCH_HAVE_OPENSSL
    QByteArray theirs;
    const Bench::PairSpread t = Bench::pairSpread(
        runs, [&] { ours = cipher.encrypt(plain, key); }, [&] { theirs = opensslEcb(plain, key); },
        [&] {
            ours.clear();
            theirs.clear();
        });
    // The texts of the last runs, compared after the clock.
    ours = cipher.encrypt(plain, key);
    theirs = opensslEcb(plain, key);
    const bool same = ours == theirs;
    if (!same)
        std::fprintf(stderr, "QAESEncryption (%s) and OpenSSL disagree on the cipher text\n",
                     implementation == QAESEncryption::Portable ? "portable" : "AES instructions");
    const double mbs = megabytesPerSecond(kAesBytes, t.subject.median);
    const double ratio = t.subject.median / t.peer.median;
    Bench::figureRow(figure, throughputText(t.subject),
                     QStringLiteral("OpenSSL EVP aes-128-ecb: %1%2")
                         .arg(throughputText(t.peer))
                         .arg(same ? QStringLiteral(", same cipher text") : QStringLiteral(", CIPHER TEXTS DIFFER")),
                     Bench::ratio(ratio), goal, same && holds(mbs, ratio));
#else
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        ours.clear();
        samples.push_back(Bench::timedMs([&] { ours = cipher.encrypt(plain, key); }));
    }
    const Bench::Spread s = Bench::spreadOf(samples);
    std::fprintf(stderr, "OpenSSL (libssl-dev) was not found at build time: no peer\n");
    Bench::figureRow(figure, throughputText(s),
                     QStringLiteral("OpenSSL EVP aes-128-ecb: not built (install libssl-dev)"), QString(), goal,
                     holds(megabytesPerSecond(kAesBytes, s.median), 0));
#endif
}

void aes()
{
    const QString instructions = QStringLiteral("AES-128-ECB on 16 MiB, QAESEncryption on the AES instructions");
    const QString half = QStringLiteral("figure / peer <= 2 (at least half of OpenSSL's throughput)");
    if (QAESEncryption::hasAesInstructions())
        aesRow(QAESEncryption::AesInstructions, instructions, half,
               [](double, double ratio) { return ratio > 0 && ratio <= 2.0; });
    else
        Bench::skippedRow(instructions, QStringLiteral("OpenSSL EVP aes-128-ecb"), half,
                          QStringLiteral("this processor has no AES instructions"));
    aesRow(QAESEncryption::Portable, QStringLiteral("AES-128-ECB on 16 MiB, QAESEncryption's portable code (forced)"),
           QStringLiteral(">= 100 MB/s"), [](double mbs, double) { return mbs >= 100.0; });
    QAESEncryption::setImplementation(QAESEncryption::AesInstructions);
}

// `reference` is the upload image of the first call; each later call must
// produce the same.
void encryptionBinFile(QAESEncryption::Implementation implementation, QByteArray &reference)
{
    QAESEncryption::setImplementation(implementation);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QByteArray image = randomBytes(kImageBytes, 2);
    image.replace(1000, 18, "firmwareVersion_01");
    image.replace(2000, 21, "firmwareSubVersion_07");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return;
        }
    }
    AppCore core;
    const QUrl url = QUrl::fromLocalFile(path);
    const QString key = QStringLiteral("0123456789abcdef");
    const QString dateTime = QStringLiteral("01.06.2024 12:00:00");
    QByteArray read;
    Bench::PairSpread t;
    {
        const Bench::QuietLogs quiet;
        t = Bench::pairSpread(
            Bench::repeats(15), [&] { core.encryptionBinFile(url, key, dateTime); },
            [&] {
                QFile f(path);
                if (f.open(QIODevice::ReadOnly))
                    read = f.readAll();
            },
            [&] { read.clear(); });
    }
    bool produced = core.firmwareData.size() == kImageBytes + 16 && QFile(path + ".enc").size() == kImageBytes;
    if (!produced)
        std::fprintf(stderr, "encryptionBinFile did not produce the upload image and the .enc file\n");
    if (reference.isEmpty())
        reference = core.firmwareData;
    if (core.firmwareData != reference) {
        std::fprintf(stderr, "the two implementations gave different upload images\n");
        produced = false;
    }
    const bool instructions = implementation == QAESEncryption::AesInstructions;
    Bench::figureRow(QStringLiteral("encryptionBinFile on a 2 MiB image (.enc written, MD5, signals; %1)")
                         .arg(instructions ? QStringLiteral("AES instructions") : QStringLiteral("portable code")),
                     QStringLiteral("median %1").arg(Bench::spreadText(t.subject)),
                     QStringLiteral("reading the file: median %1").arg(Bench::spreadText(t.peer)),
                     Bench::ratio(t.subject.median / t.peer.median), QStringLiteral("< 50 ms"),
                     produced && t.subject.median < 50.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    aes();
    // The user's path on this processor first, then the portable code.
    QByteArray upload;
    if (QAESEncryption::hasAesInstructions())
        encryptionBinFile(QAESEncryption::AesInstructions, upload);
    encryptionBinFile(QAESEncryption::Portable, upload);
    QAESEncryption::setImplementation(QAESEncryption::AesInstructions);
    return 0;
}
