#include "delivery/FirmwareImage.h"

#include "common/JsonText.h"
#include "common/OutsideText.h"
#include "crypto/QAESEncryption.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QVariantMap>

#include <cstring>

namespace Firmware {

namespace {

// Value of a hexadecimal digit, or -1.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string hexStr(const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    std::string out(size_t(data.size()) * 2, '\0');
    const auto *in = reinterpret_cast<const unsigned char *>(data.constData());
    for (int i = 0; i < data.size(); ++i) {
        out[size_t(2 * i)] = digits[in[i] >> 4];
        out[size_t(2 * i + 1)] = digits[in[i] & 0x0f];
    }
    return out;
}

QByteArray strHex(const std::string &data)
{
    const size_t pairs = data.size() / 2;
    QByteArray out(int(pairs), Qt::Uninitialized);
    for (size_t i = 0; i < pairs; ++i) {
        const int high = digitValue(data[2 * i]);
        const int low = digitValue(data[2 * i + 1]);
        int value = 0;
        if (high >= 0)
            value = low >= 0 ? high * 16 + low : high;
        out[int(i)] = char(value);
    }
    return out;
}

VersionField readVersionField(const QByteArray &image, const char *marker)
{
    VersionField field;
    const int markerLength = int(std::strlen(marker));
    field.position = image.indexOf(marker);
    const QByteArray two = image.left(field.position + markerLength + 2).right(2);
    field.text = QString::fromLatin1(two.constData(), int(qstrnlen(two.constData(), uint(two.size()))));
    return field;
}

QString shownVersion(const VersionField &field)
{
    if (field.position < 0)
        return QCoreApplication::translate("Firmware", "no version marker");
    return OutsideText::escapedBytes(field.text.toLatin1());
}

QString shownVersions(const VersionField &version, const VersionField &subVersion)
{
    if (version.position < 0 && subVersion.position < 0)
        return shownVersion(version);
    return shownVersion(version) + QLatin1Char('.') + shownVersion(subVersion);
}

KeyCheck checkKey(const QString &key)
{
    KeyCheck check;
    check.length = key.size();
    for (int i = 0; i < key.size(); ++i) {
        const ushort c = key.at(i).unicode();
        if (c < 0x20 || c > 0x7e) {
            check.firstForeign = i;
            break;
        }
    }
    check.ok = check.firstForeign < 0 && check.length == kKeyLength;
    return check;
}

int alignmentFor(int length)
{
    return (16 - length % 16) % 16;
}

EncryptedImage encryptImage(QByteArray image, const QByteArray &key)
{
    EncryptedImage out;
    out.added = alignmentFor(image.size());
    if (out.added > 0) {
        image.reserve(image.size() + out.added);
        image.append(out.added, '0');
    }
    out.aligned = std::move(image);
    const QAESEncryption aes(QAESEncryption::Aes128, QAESEncryption::ECB, QAESEncryption::ISO);
    out.cipher = aes.encrypt(out.aligned, key, QByteArray());
    out.digest = QCryptographicHash::hash(out.aligned, QCryptographicHash::Md5);
    return out;
}

int chunkCount(int imageLength)
{
    return (imageLength + kChunkBytes - 1) / kChunkBytes;
}

QString stationField(const QString &stationID, bool toEveryStation)
{
    return toEveryStation ? QStringLiteral("all") : stationID.right(3);
}

QByteArray uploadMessage(const UploadHeader &header, const QByteArray &image, int chunk, bool *ok, QString *error)
{
    const int offset = chunk * kChunkBytes;
    const std::string data = hexStr(image.mid(offset, kChunkBytes));
    QVariantMap message;
    message.insert(QStringLiteral("cmd"), QStringLiteral("update"));
    message.insert(QStringLiteral("station"), header.station);
    message.insert(QStringLiteral("ver"), header.ver);
    message.insert(QStringLiteral("sub"), header.sub);
    message.insert(QStringLiteral("size"), int(data.size()));
    message.insert(QStringLiteral("current"), chunk);
    message.insert(QStringLiteral("all"), chunkCount(image.size()) - 1);
    message.insert(QStringLiteral("data"), QString::fromLatin1(data.data(), int(data.size())));
    message.insert(QStringLiteral("dateTime"), header.dateTime);
    message.insert(QStringLiteral("nameFwBin"), header.nameFwBin);
    return toJsonText(message, ok, error);
}

} // namespace Firmware
