#include "delivery/FirmwareFile.h"

#include "common/Logging.h"
#include "common/OutsideText.h"
#include "crypto/QAESEncryption.h"
#include "files/AtomicFile.h"
#include "files/FileAccess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The key goes into the cipher and nowhere else: no log line, file or
// result of this file carries it.

namespace Firmware {

namespace {

// A piece of the image: large enough that handing it on costs nothing and
// that the checked writer takes it as it is (it gathers only smaller ones),
// small enough that it is still in the cache when the digest and the cipher
// read it. The pass holds kRing pieces of the plain image at a time.
constexpr qint64 kPiece = 256 * 1024;
constexpr qint64 kRing = 8;

// The pass over the image: the caller's thread reads each piece into a slot
// of a ring, writes it to the aligned copy and hands it on; the digest (with
// the marker scans) and the cipher read it at the same time, each on a
// thread of its own, the cipher writing into the piece's place in the
// upload image (when it is kept) or into a second ring; the caller writes
// the cipher text to the .enc as it comes. No piece is copied.
class Pass
{
public:
    Pass(const QByteArray &key, qint64 imageBytes, qint64 alignedBytes, char *upload);
    ~Pass(); // stops both threads, once they are done with the piece in hand

    qint64 pieces() const { return m_pieces; }
    qint64 offset(qint64 k) const { return k * kPiece; }
    qint64 own(qint64 k) const { return std::min(kPiece, m_imageBytes - offset(k)); }    // the image's bytes
    qint64 length(qint64 k) const { return std::min(kPiece, m_alignedBytes - offset(k)); } // with the 0x30s
    char *plain(qint64 k) { return m_plain.get() + (k % kRing) * kPiece; }
    char *cipher(qint64 k) { return m_upload ? m_upload + offset(k) : m_cipher.get() + (k % kRing) * kPiece; }

    // The caller's side. Waits until the next piece may be read (its slot is
    // free) or a piece is encrypted that was not written yet; says which.
    void waitForWork(qint64 read, qint64 written, bool *mayRead, qint64 *encrypted);
    void handOver(qint64 read);   // pieces before `read` are in their slots
    void wrote(qint64 written);   // the cipher of pieces before `written` is written
    // After the last piece: waits for the digest's end.
    QByteArray digest();

    VersionScan version{kVersionMarker};
    VersionScan subVersion{kSubVersionMarker};

private:
    void digestPieces();
    void encryptPieces();
    bool waitFor(const std::function<bool()> &ready); // false when stopped

    const QByteArray m_key;
    const QAESEncryption m_aes{QAESEncryption::Aes128, QAESEncryption::ECB, QAESEncryption::ISO};
    QCryptographicHash m_md5{QCryptographicHash::Md5};
    const qint64 m_imageBytes;
    const qint64 m_alignedBytes;
    const qint64 m_pieces;
    std::unique_ptr<char[]> m_plain;
    std::unique_ptr<char[]> m_cipher;
    char *const m_upload;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_read = 0;
    qint64 m_digested = 0;
    qint64 m_encrypted = 0;
    qint64 m_written = 0;
    bool m_stop = false;
    std::thread m_digesting;
    std::thread m_encrypting;
};

Pass::Pass(const QByteArray &key, qint64 imageBytes, qint64 alignedBytes, char *upload)
    : m_key(key)
    , m_imageBytes(imageBytes)
    , m_alignedBytes(alignedBytes)
    , m_pieces((alignedBytes + kPiece - 1) / kPiece)
    , m_plain(new char[size_t(kRing * kPiece)])
    , m_cipher(upload ? nullptr : new char[size_t(kRing * kPiece)])
    , m_upload(upload)
{
    m_digesting = std::thread([this] { digestPieces(); });
    m_encrypting = std::thread([this] { encryptPieces(); });
}

Pass::~Pass()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_digesting.join();
    m_encrypting.join();
}

bool Pass::waitFor(const std::function<bool()> &ready)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stop || ready(); });
    return !m_stop;
}

void Pass::digestPieces()
{
    for (qint64 k = 0; k < m_pieces; ++k) {
        if (!waitFor([&] { return m_read > k; }))
            return;
        m_md5.addData(plain(k), int(length(k)));
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_digested = k + 1;
        }
        m_changed.notify_all();
    }
}

void Pass::encryptPieces()
{
    for (qint64 k = 0; k < m_pieces; ++k) {
        // Its cipher slot is free once the piece a ring before it is written.
        if (!waitFor([&] { return m_read > k && (m_upload || m_written > k - kRing); }))
            return;
        // The markers are looked for in the image's own bytes, not the 0x30s;
        // here, beside the cipher, which leaves the digest's thread time to spare.
        version.feed(plain(k), own(k));
        subVersion.feed(plain(k), own(k));
        m_aes.encryptBlocks(plain(k), cipher(k), length(k) / 16, m_key);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_encrypted = k + 1;
        }
        m_changed.notify_all();
    }
}

void Pass::waitForWork(qint64 read, qint64 written, bool *mayRead, qint64 *encrypted)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A slot is free once the digest and the cipher are done with the piece
    // a ring before.
    const auto readable = [&] { return read < m_pieces && read - std::min(m_digested, m_encrypted) < kRing; };
    m_changed.wait(lock, [&] { return readable() || m_encrypted > written; });
    *mayRead = readable();
    *encrypted = m_encrypted;
}

void Pass::handOver(qint64 read)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_read = read;
    }
    m_changed.notify_all();
}

void Pass::wrote(qint64 written)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_written = written;
    }
    m_changed.notify_all();
}

QByteArray Pass::digest()
{
    waitFor([&] { return m_digested == m_pieces; });
    return m_md5.result();
}

// The image is measured when it is opened: one that grows or shrinks while
// it is read is not the image the files would say.
QString changedReason()
{
    return QCoreApplication::translate("AppCore", "The file changed while it was read.");
}

QString failWrite(const QString &path, const QString &reason)
{
    qCCritical(lcFirmware).noquote().nospace() << "Something went wrong: cannot write " << path << ": " << reason;
    return QCoreApplication::translate("AppCore", "Cannot write %1: %2").arg(path, reason);
}

} // namespace

QString keyProblem(const QString &key)
{
    const KeyCheck check = checkKey(key);
    if (check.firstForeign >= 0)
        return QCoreApplication::translate("AppCore", "The key may hold only Latin letters, digits, spaces and ASCII "
                                                      "signs: character %1 is not one of them.")
            .arg(check.firstForeign + 1);
    if (!check.ok)
        return QCoreApplication::translate("AppCore", "The key needs exactly 16 characters; it has %n.", nullptr,
                                           check.length);
    return QString();
}

FileRun encryptFile(const QString &path, const QString &key, const QString &dateTime, bool keepUpload)
{
    FileRun run;
    run.fileName = QFileInfo(path).fileName();
    qCDebug(lcFirmware).noquote().nospace() << "fileName: " << run.fileName;

    // A wrong key gives an image no station can decrypt, and an unreadable or
    // empty image an upload image of a digest alone, which stations would
    // take for firmware: nothing is kept. The key is checked first, so that
    // a large image is not read for nothing.
    const auto refuse = [&](const QString &failure) {
        qCCritical(lcFirmware).noquote().nospace() << "Something went wrong: " << path << ": " << failure;
        run.failure = failure;
        return run;
    };
    QString failure = keyProblem(key);
    if (!failure.isEmpty())
        return refuse(failure);
    FileAccess::FileReader image(path, kMaxImageBytes);
    if (!image.isOpen())
        return refuse(
            QCoreApplication::translate("AppCore", "Cannot read the firmware file: %1").arg(image.reason()));
    if (image.size() == 0)
        return refuse(QCoreApplication::translate("AppCore", "The firmware file is empty."));

    const qint64 imageBytes = image.size();
    const int added = alignmentFor(int(imageBytes));
    const qint64 alignedBytes = imageBytes + added;

    QByteArray upload;
    if (keepUpload) {
        upload.reserve(int(alignedBytes) + 16); // the digest goes on without a copy
        upload.resize(int(alignedBytes));
    }
    // The files beside the image are named by the program: never written
    // through a link (a folder others can write may hold one at either
    // name), replaced whole, and readable by no one the image is not. Both
    // names are looked at before anything is written: a link or a pipe at
    // either leaves both files as they were.
    const FileAccess::ReplaceOptions beside{FileAccess::Links::Refuse, image.permissions() & 0644};
    const QString addPath = path + QLatin1String(".add");
    const QString encPath = path + QLatin1String(".enc");
    FileAccess::AtomicFile addFile(addPath, beside);
    FileAccess::AtomicFile encFile(encPath, beside);
    const bool addOpened = added == 0 || addFile.open();
    const bool encOpened = addOpened && encFile.open();
    const bool writing = addOpened && encOpened;
    QString readFailure;

    // The pass goes to the end even when a file cannot be written: its log
    // lines come all the same, as they always did.
    QByteArray digest;
    VersionField version;
    VersionField subVersion;
    {
        // Printable ASCII: the same bytes under every locale.
        Pass pass(key.toLatin1(), imageBytes, alignedBytes, keepUpload ? upload.data() : nullptr);
        qint64 read = 0;
        qint64 written = 0;
        while (written < pass.pieces() && readFailure.isEmpty()) {
            bool mayRead = false;
            qint64 encrypted = 0;
            pass.waitForWork(read, written, &mayRead, &encrypted);
            if (mayRead) {
                char *into = pass.plain(read);
                const qint64 got = image.read(into, pass.own(read));
                if (got != pass.own(read)) {
                    readFailure = got < 0 ? image.reason() : changedReason();
                    break;
                }
                std::fill(into + pass.own(read), into + pass.length(read), '0');
                if (writing && added > 0)
                    addFile.write(into, pass.length(read)); // a failure shows at the commit
                pass.handOver(++read);
            }
            if (encrypted > written) {
                for (; written < encrypted; ++written)
                    if (writing && !addFile.failed())
                        encFile.write(pass.cipher(written), pass.length(written));
                pass.wrote(written);
            }
        }
        // A file that grew since it was opened is not the image measured.
        if (readFailure.isEmpty()) {
            char more;
            const qint64 beyond = image.read(&more, 1);
            if (beyond != 0)
                readFailure = beyond < 0 ? image.reason() : changedReason();
        }
        // Both files go to the disk while the digest is still at work; they
        // take their names only once it is done, in their order.
        if (readFailure.isEmpty() && writing) {
            if (added > 0)
                addFile.flush();
            if (!addFile.failed())
                encFile.flush();
        }
        if (readFailure.isEmpty()) {
            digest = pass.digest();
            version = pass.version.result();
            subVersion = pass.subVersion.result();
        }
    }
    if (!readFailure.isEmpty())
        return refuse(QCoreApplication::translate("AppCore", "Cannot read the firmware file: %1").arg(readFailure));
    qCDebug(lcFirmware).nospace() << "posFwVersionInBin: " << version.position;
    qCDebug(lcFirmware).nospace() << "posFwSubVersionInBin: " << subVersion.position;
    run.version = version;
    run.subVersion = subVersion;
    qCDebug(lcFirmware).nospace() << "Size bin: " << imageBytes;
    for (int i = 0; i < added; ++i)
        qCDebug(lcFirmware) << "adding 0 to bin";
    if (!addOpened) {
        run.failure = failWrite(addPath, addFile.reason());
        return run;
    }
    if (!encOpened) {
        run.failure = failWrite(encPath, encFile.reason());
        return run;
    }
    // The aligned copy depends on the image alone: written, it is whole and
    // right whatever comes next; not written, no .enc is made either.
    if (added > 0 && !addFile.commit()) {
        run.failure = failWrite(addPath, addFile.reason());
        return run;
    }

    qCDebug(lcFirmware).nospace() << "New size bin: " << alignedBytes;
    qCDebug(lcFirmware).nospace() << "Size binEnc: " << alignedBytes;
    qCDebug(lcFirmware).noquote().nospace() << "DateTime: " << dateTime;
    run.described = true;
    run.alignedBytes = alignedBytes;
    qCDebug(lcFirmware).noquote().nospace() << "firmwareVersion: " << OutsideText::forLog(version.text);
    qCDebug(lcFirmware).noquote().nospace() << "firmwareSubVersion: " << OutsideText::forLog(subVersion.text);

    run.md5 = QString::fromLatin1(digest.toHex());
    qCDebug(lcFirmware).noquote().nospace() << "Hash key origin bin: " << run.md5;
    // The .enc takes its name only now, after the digest, as it always did.
    if (!encFile.commit()) {
        run.failure = failWrite(encPath, encFile.reason());
        return run;
    }
    if (keepUpload) {
        upload.append(digest);
        run.upload = std::move(upload);
    }
    run.ok = true;
    return run;
}

} // namespace Firmware
