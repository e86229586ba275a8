/*
 * Judges a reassembled firmware image and obtains the key for doing so. checkFirmwareImage tests
 * the size first, then decrypts the cipher part and compares its MD5 with the digest at the end.
 * The two key functions share one length check and return an empty key on failure, which
 * checkFirmwareImage would take as no key at all, so their error must be looked at first.
 */
#include "FirmwareCheck.h"

#include "crypto/QAESEncryption.h"

#include <QCryptographicHash>
#include <QFile>

FirmwareVerdict checkFirmwareImage(const QByteArray &image, const QByteArray &key)
{
    constexpr int digestBytes = 16;
    constexpr int blockBytes = 16;
    FirmwareVerdict v;
    const int cipherBytes = image.size() - digestBytes;
    // The sign needs its own test: an empty image gives -16, whose remainder is 0. An image of
    // 1040 bytes leaves 1024, which is 64 whole blocks.
    if (cipherBytes < 0 || cipherBytes % blockBytes != 0) {
        v.status = QStringLiteral("bad size");
        v.note = QStringLiteral("image of %1 bytes is not whole cipher blocks and a 16-byte digest").arg(image.size());
        return v;
    }
    if (key.isEmpty()) {
        v.status = QStringLiteral("ok");
        v.note = QStringLiteral("digest not checked: no firmware key was given to the emulator");
        return v;
    }
    const QByteArray cipher = image.left(cipherBytes);
    const QByteArray plain = QAESEncryption::decryptOnce(QAESEncryption::Aes128, QAESEncryption::ECB, cipher, key,
                                                          QByteArray(), QAESEncryption::ISO);
    const QByteArray digest = QCryptographicHash::hash(plain, QCryptographicHash::Md5);
    v.digestChecked = true;
    // The digest covers the whole aligned plain image, so a decryption that returns another length
    // than it was given counts as a mismatch too.
    if (plain.size() != cipherBytes || digest != image.right(digestBytes)) {
        v.status = QStringLiteral("bad digest");
        v.note = QStringLiteral("MD5 of the decrypted image is %1, the upload carries %2 (wrong key or damaged image)")
                     .arg(QString::fromLatin1(digest.toHex()), QString::fromLatin1(image.right(digestBytes).toHex()));
        return v;
    }
    v.status = QStringLiteral("ok");
    v.note = QStringLiteral("MD5 %1 of the %2-byte plain image matches")
                 .arg(QString::fromLatin1(digest.toHex()))
                 .arg(cipherBytes);
    return v;
}

QByteArray checkedFirmwareKey(const QByteArray &key, const QString &source, QString *error)
{
    if (key.size() != Protocol::firmwareKeyBytes) {
        // The length only: the key itself is never shown.
        *error = QStringLiteral("the firmware key from %1 is %2 bytes long; it must be exactly %3")
                     .arg(source)
                     .arg(key.size())
                     .arg(Protocol::firmwareKeyBytes);
        return {};
    }
    return key;
}

QByteArray readFirmwareKeyFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the firmware key file %1: %2").arg(path, file.errorString());
        return {};
    }
    // Only line breaks are cut off; a trailing blank stays part of the key and counts towards its
    // length.
    QByteArray key = file.readLine(4096);
    while (key.endsWith('\n') || key.endsWith('\r'))
        key.chop(1);
    return checkedFirmwareKey(key, path, error);
}
