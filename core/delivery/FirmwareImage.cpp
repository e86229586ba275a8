/*
 * Turns a plain image in memory into AES-128 cipher text with its MD5 digest, and that upload
 * image into JSON messages of hexadecimal chunks. The order matters: marker texts are read from
 * the plain bytes, alignImage comes before sealImage, which overwrites those bytes in place, and
 * uploadMessage takes the sealed result. VersionScan gives readVersionField's answer for an image
 * fed in pieces, so a change to the rule in one must be made in the other.
 */
#include "delivery/FirmwareImage.h"

#include "common/JsonText.h"
#include "common/OutsideText.h"
#include "crypto/QAESEncryption.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <string.h>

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
    // Read as unsigned: a negative char shifted right would index before the digit table.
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
    // An absent marker leaves position at -1, so a 16-byte marker takes left(17) and its last two
    // bytes, offsets 15 and 16.
    const QByteArray two = image.left(field.position + markerLength + 2).right(2);
    field.text = QString::fromLatin1(two.constData(), int(qstrnlen(two.constData(), uint(two.size()))));
    return field;
}

VersionScan::VersionScan(const char *marker)
    : m_marker(marker)
{
}

void VersionScan::feed(const char *data, qint64 size)
{
    if (size <= 0)
        return;
    const qint64 length = m_marker.size();
    const qint64 start = m_seen;
    if (m_head.size() < length + 1)
        m_head.append(data, int(std::min<qint64>(size, length + 1 - m_head.size())));
    if (m_position < 0) {
        // Across the seam first (an occurrence that starts in the carry is
        // the earlier one), then within the piece.
        if (!m_carry.isEmpty()) {
            // The piece lends one byte less than a marker, so a hit here must begin in the carry.
            // With 15 bytes carried and start 262144, a hit at 5 means position 262134.
            const QByteArray seam = m_carry + QByteArray(data, int(std::min<qint64>(size, length - 1)));
            const int at = seam.indexOf(m_marker);
            if (at >= 0)
                m_position = start - m_carry.size() + at;
        }
        if (m_position < 0) {
            // memmem goes by length, since the image may hold 0x00 bytes, and searches the piece
            // without copying it.
            const void *hit = ::memmem(data, size_t(size), m_marker.constData(), size_t(length));
            if (hit)
                m_position = start + (static_cast<const char *>(hit) - data);
        }
    }
    if (m_position >= 0) {
        // The two bytes after the marker, wherever they fall.
        for (qint64 i = 0; i < 2; ++i) {
            // Runs on each feed once the marker is known, as the two bytes may be split. If the
            // first is the last byte of this piece, the second has at equal to size and waits; in
            // the next piece the first gives -1 and is skipped, the second gives 0.
            const qint64 at = m_position + length + i - start;
            if (at >= 0 && at < size)
                m_found[i] = data[at];
        }
    }
    if (size >= 2) {
        m_tail[0] = data[size - 2];
        m_tail[1] = data[size - 1];
    } else {
        m_tail[0] = m_tail[1];
        m_tail[1] = data[0];
    }
    m_seen += size;
    if (m_position < 0) {
        const qint64 keep = std::min<qint64>(length - 1, m_seen);
        // The old carry is joined in because a piece may be shorter than the carry; a marker
        // spread over several tiny pieces is still found.
        QByteArray carry = m_carry + QByteArray(data + size - std::min(size, keep), int(std::min(size, keep)));
        m_carry = carry.right(int(keep));
    }
}

VersionField VersionScan::result() const
{
    // The last two of the image's first min(size, end) bytes, as the rule
    // on the whole image has it.
    const qint64 length = m_marker.size();
    const qint64 end = std::min(m_seen, m_position >= 0 ? m_position + length + 2 : length + 1);
    QByteArray two;
    // The image ends at or before the rule's end, so its last bytes are the answer. With a 16-byte
    // marker at 100 and 117 bytes in all, that is the marker's last byte and the single byte after
    // it.
    if (end == m_seen)
        two = QByteArray(m_tail + 2 - std::min<qint64>(2, m_seen), int(std::min<qint64>(2, m_seen)));
    else if (m_position < 0)
        two = m_head.mid(int(end - 2), 2);
    else
        two = QByteArray(m_found, 2);
    VersionField field;
    field.position = int(m_position);
    field.text = QString::fromLatin1(two.constData(), int(qstrnlen(two.constData(), uint(two.size()))));
    return field;
}

QString shownVersion(const VersionField &field)
{
    if (field.position < 0)
        return QCoreApplication::translate("Firmware", "no version marker");
    // toLatin1 gives back the exact bytes that fromLatin1 read.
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
    // Set before the loop, so the full length is reported even when the scan stops early.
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
    // The outer remainder turns 16 into 0 for a length already aligned; 35 gives 13, making 48.
    return (16 - length % 16) % 16;
}

int alignImage(QByteArray &image)
{
    const int added = alignmentFor(image.size());
    if (added > 0)
        image.append(added, '0');
    return added;
}

QByteArray sealImage(QByteArray &image, const QByteArray &key)
{
    Q_ASSERT(image.size() % 16 == 0);
    if (key.size() < 16)
        return QByteArray();
    // A multiple of 16, so each step holds whole blocks; ECB chains nothing between blocks, so
    // steps can be encrypted apart.
    constexpr int kStep = 64 * 1024;
    const QAESEncryption aes(QAESEncryption::Aes128, QAESEncryption::ECB, QAESEncryption::ISO);
    QCryptographicHash md5(QCryptographicHash::Md5);
    char *data = image.data();
    for (int offset = 0; offset < image.size(); offset += kStep) {
        const int step = std::min(kStep, image.size() - offset);
        // Must come before the cipher, which overwrites the same bytes: the digest is of the plain
        // text.
        md5.addData(data + offset, step);
        aes.encryptBlocks(data + offset, data + offset, step / 16, key);
    }
    const QByteArray digest = md5.result();
    image.append(digest);
    return digest;
}

EncryptedImage encryptImage(QByteArray image, const QByteArray &key)
{
    EncryptedImage out;
    // Room for at most 15 bytes of alignment and 16 of digest.
    image.reserve(image.size() + 32);
    out.added = alignImage(image);
    // Shares the buffer until sealImage calls data(), which detaches, so this copy stays plain.
    out.aligned = image;
    out.digest = sealImage(image, key);
    image.chop(16);
    out.cipher = std::move(image);
    return out;
}

int chunkCount(int imageLength)
{
    return (imageLength + kChunkBytes - 1) / kChunkBytes;
}

QString stationField(const QString &stationID, bool toEveryStation)
{
    // An id shorter than three characters comes back whole.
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
    // Counts hexadecimal characters, twice the chunk's bytes.
    message.insert(QStringLiteral("size"), int(data.size()));
    message.insert(QStringLiteral("current"), chunk);
    // The index of the last chunk, not the count: with three chunks, current runs from 0 to 2 and
    // this is 2.
    message.insert(QStringLiteral("all"), chunkCount(image.size()) - 1);
    message.insert(QStringLiteral("data"), QString::fromLatin1(data.data(), int(data.size())));
    message.insert(QStringLiteral("dateTime"), header.dateTime);
    message.insert(QStringLiteral("nameFwBin"), header.nameFwBin);
    return toJsonText(message, ok, error);
}

} // namespace Firmware
