// AES-128-ECB over 16 MiB with QAESEncryption, against OpenSSL's EVP
// aes-128-ecb on the same bytes and key (when OpenSSL was found at build
// time). Goal: at least 100 MB/s (10^6 bytes per second), the peer's figure
// beside it. The two cipher texts are compared, so a fast wrong cipher
// cannot pass.
//
// encryptionBinFile on a 2 MiB image (aligned, encrypted, digested, the .enc
// file written, the signals emitted), against reading the same file.
// Goal: under 50 ms.
#include "AppCore.h"
#include "BenchSupport.h"
#include "QAESEncryption.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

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

double megabytesPerSecond(int bytes, double ms)
{
    return bytes / 1e6 / (ms / 1e3);
}

void aes()
{
    const QByteArray plain = randomBytes(kAesBytes, 1);
    const QByteArray key("0123456789abcdef");
    const QAESEncryption cipher(QAESEncryption::Aes128, QAESEncryption::ECB, QAESEncryption::ISO);
    const int runs = Bench::repeats();
    QByteArray ours;
    const QString figure = QStringLiteral("AES-128-ECB on 16 MiB (QAESEncryption)");
    const QString goal = QStringLiteral(">= 100 MB/s");
#ifdef BENCH_HAVE_OPENSSL
    QByteArray theirs;
    const Bench::PairMs t = Bench::bestPairMs(
        runs, [&] { ours = cipher.encrypt(plain, key); }, [&] { theirs = opensslEcb(plain, key); });
    const bool same = ours == theirs;
    if (!same)
        std::fprintf(stderr, "QAESEncryption and OpenSSL disagree on the cipher text\n");
    const double mbs = megabytesPerSecond(kAesBytes, t.subject);
    const double peer = megabytesPerSecond(kAesBytes, t.peer);
    Bench::figureRow(figure, QStringLiteral("%1 MB/s (%2)").arg(mbs, 0, 'f', 0).arg(Bench::ms(t.subject)),
                     QStringLiteral("OpenSSL EVP aes-128-ecb: %1 MB/s (%2)%3")
                         .arg(peer, 0, 'f', 0)
                         .arg(Bench::ms(t.peer))
                         .arg(same ? QStringLiteral(", same cipher text") : QStringLiteral(", CIPHER TEXTS DIFFER")),
                     Bench::ratio(t.subject / t.peer), goal, same && mbs >= 100.0);
#else
    const double ms = Bench::bestMs(runs, [&] { ours = cipher.encrypt(plain, key); });
    const double mbs = megabytesPerSecond(kAesBytes, ms);
    std::fprintf(stderr, "OpenSSL (libssl-dev) was not found at build time: no peer\n");
    Bench::figureRow(figure, QStringLiteral("%1 MB/s (%2)").arg(mbs, 0, 'f', 0).arg(Bench::ms(ms)),
                     QStringLiteral("OpenSSL EVP aes-128-ecb: not built (install libssl-dev)"), QString(), goal,
                     mbs >= 100.0);
#endif
}

void encryptionBinFile()
{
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
    Bench::PairMs t;
    {
        const Bench::QuietLogs quiet;
        t = Bench::bestPairMs(
            Bench::repeats(), [&] { core.encryptionBinFile(url, key, dateTime); },
            [&] {
                QFile f(path);
                if (f.open(QIODevice::ReadOnly))
                    read = f.readAll();
            });
    }
    const bool produced = core.firmwareData.size() == kImageBytes + 16 && QFile(path + ".enc").size() == kImageBytes;
    if (!produced)
        std::fprintf(stderr, "encryptionBinFile did not produce the upload image and the .enc file\n");
    Bench::figureRow(QStringLiteral("encryptionBinFile on a 2 MiB image (.enc written, MD5, signals)"),
                     Bench::ms(t.subject), QStringLiteral("reading the file: %1").arg(Bench::ms(t.peer)),
                     Bench::ratio(t.ratio()), QStringLiteral("< 50 ms"), produced && t.subject < 50.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    aes();
    encryptionBinFile();
    return 0;
}
