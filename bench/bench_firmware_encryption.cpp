// AES-128-ECB over 16 MiB with QAESEncryption, against OpenSSL's EVP
// aes-128-ecb on the same bytes and key (when OpenSSL was found at build
// time), on both of the cipher's implementations:
// - the processor's AES instructions (the row is skipped where it lacks
//   them). Goal: at least half of OpenSSL's throughput.
// - the portable code, forced. Goal: at least 100 MB/s (10^6 bytes per
//   second), for the processors without the instructions.
// The cipher texts are compared, so a fast wrong cipher cannot pass.
//
// `configurator-cli encrypt` of a 16 MiB image, the program run as a user
// runs it, against `openssl enc -aes-128-ecb -nopad` on the same image, run
// in turn; each run starts without the output of the last one (removed
// untimed, for both). The .enc must equal openssl's output and the MD5 the
// digest of the image. Goal: at most 1.5 times openssl's time.
//
// encryptionBinFile on a 2 MiB image (aligned, encrypted, digested, the .enc
// file written, the signals emitted), against OpenSSL doing what `openssl
// enc` does in the same process (the file read, EVP aes-128-ecb, the cipher
// written), on the AES instructions where the processor has them and on the
// portable code. Goal: under 50 ms.
//
// Figure and peer run in turn, N times over; medians with the lowest and
// highest run.
#include "BenchSupport.h"
#include "core/AppCore.h"
#include "crypto/QAESEncryption.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What `openssl enc -aes-128-ecb -nopad` does, in this process: the file
// read, encrypted with EVP, the cipher text written over `out`. Without
// OpenSSL only the read.
void opensslFile(const QString &in, const QString &out, const QByteArray &key)
{
    const QByteArray plain = readFile(in);
#ifdef BENCH_HAVE_OPENSSL
    QFile f(out);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(opensslEcb(plain, key));
#else
    Q_UNUSED(out)
    Q_UNUSED(key)
    Bench::keep(plain);
#endif
}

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
    const QString peerPath = path + QStringLiteral(".openssl");
    Bench::PairSpread t;
    {
        const Bench::QuietLogs quiet;
        // Each run replaces the file of the last, the slot its .enc, the peer its own.
        t = Bench::pairSpread(
            Bench::repeats(15), [&] { core.encryptionBinFile(url, key, dateTime); },
            [&] { opensslFile(path, peerPath, key.toLatin1()); });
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
#ifdef BENCH_HAVE_OPENSSL
    if (readFile(path + ".enc") != readFile(peerPath)) {
        std::fprintf(stderr, "the .enc differs from OpenSSL's cipher text\n");
        produced = false;
    }
    const QString peer = QStringLiteral("OpenSSL as openssl enc does it, in process (file read, EVP aes-128-ecb, "
                                        "cipher written): median %1")
                             .arg(Bench::spreadText(t.peer));
#else
    const QString peer = QStringLiteral("reading the file (OpenSSL not built: install libssl-dev): median %1")
                             .arg(Bench::spreadText(t.peer));
#endif
    Bench::figureRow(QStringLiteral("encryptionBinFile on a 2 MiB image (.enc written, MD5, signals; %1)")
                         .arg(instructions ? QStringLiteral("AES instructions") : QStringLiteral("portable code")),
                     QStringLiteral("median %1").arg(Bench::spreadText(t.subject)), peer,
                     Bench::ratio(t.subject.median / t.peer.median), QStringLiteral("< 50 ms"),
                     produced && t.subject.median < 50.0);
}

// One run of a program; its time from the start to its exit. False runs
// (a failed start, a non-zero exit) come back as negative times.
double runProgram(const QString &program, const QStringList &arguments, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

void commandLineEncrypt()
{
    const QString figure = QStringLiteral("configurator-cli encrypt of a 16 MiB image (process start to exit; "
                                          ".enc and MD5 checked)");
    const QString goal = QStringLiteral("<= 1.5 x openssl enc");
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../cli/configurator-cli");
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        Bench::skippedRow(figure, QStringLiteral("openssl enc -aes-128-ecb -nopad"), goal,
                          QStringLiteral("no openssl program (package openssl)"));
        return;
    }
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("fw.bin"));
    const QString keyFile = dir.filePath(QStringLiteral("key"));
    const QString peerOut = dir.filePath(QStringLiteral("fw.openssl"));
    const QByteArray key("0123456789abcdef");
    const QByteArray plain = randomBytes(kAesBytes, 3);
    {
        QFile f(image);
        QFile k(keyFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(plain) != plain.size() || !k.open(QIODevice::WriteOnly)
            || k.write(key) != key.size()) {
            std::fprintf(stderr, "cannot write the image\n");
            return;
        }
    }
    const QStringList ours{QStringLiteral("encrypt"), image, QStringLiteral("--key-file"), keyFile};
    const QStringList theirs{QStringLiteral("enc"),  QStringLiteral("-aes-128-ecb"), QStringLiteral("-nopad"),
                             QStringLiteral("-K"),   QString::fromLatin1(key.toHex()), QStringLiteral("-in"),
                             image,                  QStringLiteral("-out"),         peerOut};
    // Once each before the clock: the programs and the image in the page cache.
    runProgram(cli, ours, dir.path());
    runProgram(openssl, theirs, dir.path());
    bool ok = true;
    std::vector<double> a, b;
    const int runs = Bench::repeats(15);
    for (int i = 0; i < runs; ++i) {
        QFile::remove(image + QStringLiteral(".enc"));
        a.push_back(runProgram(cli, ours, dir.path()));
        QFile::remove(peerOut);
        b.push_back(runProgram(openssl, theirs, dir.path()));
        ok = ok && a.back() > 0 && b.back() > 0;
    }
    // The same bytes as openssl, and the digest the program printed is the image's.
    QProcess last;
    last.start(cli, ours);
    last.waitForFinished(60000);
    const QByteArray printed = last.readAllStandardOutput();
    const QByteArray md5 = QCryptographicHash::hash(plain, QCryptographicHash::Md5).toHex();
    if (readFile(image + QStringLiteral(".enc")) != readFile(peerOut) || !printed.contains("md5\t" + md5)) {
        std::fprintf(stderr, "configurator-cli encrypt and openssl enc disagree, or the MD5 is not the image's\n");
        ok = false;
    }
    const Bench::Spread s = Bench::spreadOf(a);
    const Bench::Spread p = Bench::spreadOf(b);
    const double ratio = p.median > 0 ? s.median / p.median : 0;
    Bench::figureRow(figure, Bench::spreadText(s),
                     QStringLiteral("openssl enc -aes-128-ecb -nopad on the same image: %1, same bytes")
                         .arg(Bench::spreadText(p)),
                     Bench::ratio(ratio), goal, ok && ratio > 0 && ratio <= 1.5);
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
    commandLineEncrypt();
    return 0;
}
