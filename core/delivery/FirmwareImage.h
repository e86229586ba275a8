// The computations behind the firmware slots of AppCore: reading the version
// markers of a plain image, aligning and encrypting it, and cutting the
// upload image into the messages the stations take. No state, no signals.
#pragma once

#include "common/Protocol.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace Firmware {

// Bytes to lowercase hexadecimal text, two digits per byte ("00ff10").
std::string hexStr(const QByteArray &data);
// Hexadecimal digit pairs (either case) back to bytes. A pair that does not
// begin with a digit gives 0x00; one whose second character is not a digit
// gives the value of the first digit alone. A lone last character is
// ignored.
QByteArray strHex(const std::string &data);

// The upload holds the image whole in memory; station firmware is far
// smaller, so a larger file is not an image.
inline constexpr qint64 kMaxImageBytes = 64 * 1024 * 1024;

// The key is exactly kKeyLength printable ASCII characters (0x20 to 0x7e),
// so that its bytes are the same under every locale.
inline constexpr int kKeyLength = 16;

struct KeyCheck
{
    bool ok = false;
    int length = 0;           // in characters (UTF-16 code units)
    int firstForeign = -1;    // index of the first character outside 0x20-0x7e, or -1
};
KeyCheck checkKey(const QString &key);

// Markers compiled into a plain image, each followed by two bytes of text.
inline constexpr char kVersionMarker[] = "firmwareVersion_";
inline constexpr char kSubVersionMarker[] = "firmwareSubVersion_";

struct VersionField
{
    int position = -1; // of the marker's first occurrence; -1 when absent
    QString text;      // the two bytes after it, up to a 0x00 byte (Latin-1)
};

// Finds the marker and reads the two bytes that follow it: the last two of
// the image's first position + marker length + 2 bytes. An absent marker
// counts as position -1, which reads offsets 15-16 (version) or 18-19
// (sub-version); an image too short for the rule gives its last two bytes.
VersionField readVersionField(const QByteArray &image, const char *marker);

// A version field as the user reads it (the command line, the firmware
// window, the report): its text with every byte outside printable ASCII as
// \xNN, or "no version marker" when the image has none. The text sent is the
// field's own, unchanged.
QString shownVersion(const VersionField &field);
// Version and sub-version together, "01.07"; "no version marker" when the
// image has neither marker.
QString shownVersions(const VersionField &version, const VersionField &subVersion);

// Number of 0x30 bytes that make an image of this length a whole number of
// AES blocks (0 to 15).
int alignmentFor(int length);

// The same rule over an image that comes a piece at a time: fed every
// piece in order, result() equals readVersionField on the whole image.
class VersionScan
{
public:
    explicit VersionScan(const char *marker);
    void feed(const char *data, qint64 size);
    VersionField result() const;

private:
    QByteArray m_marker;
    qint64 m_seen = 0;       // bytes fed so far
    qint64 m_position = -1;  // of the first occurrence
    QByteArray m_carry;      // the last marker length - 1 bytes fed
    QByteArray m_head;       // the first marker length + 1 bytes (the rule without a marker)
    char m_found[2] = {};    // the two bytes after the marker, as they come
    char m_tail[2] = {};     // the last two bytes fed
};

// Appends the 0x30 bytes that make the image a whole number of AES blocks
// and returns how many (0 to 15). No copy when the image has the room.
int alignImage(QByteArray &image);

// Digests and encrypts an aligned image in one pass, a piece at a time
// while the piece is in the cache (AES-128-ECB; an aligned text takes no
// ISO padding): afterwards `image` is the upload image, the cipher text
// followed by the 16 raw bytes of the MD5 digest, which are also returned.
// No copy when the image has room for the 16 bytes. Only the first 16 key
// bytes are used; with fewer the image is left as it was and the result is
// empty. (An image file goes through FirmwareFile.h, which does the same
// while it reads and writes.)
QByteArray sealImage(QByteArray &image, const QByteArray &key);

struct EncryptedImage
{
    QByteArray aligned; // the image and its 0x30 bytes
    int added = 0;      // how many 0x30 bytes were appended
    QByteArray cipher;  // AES-128-ECB of aligned, exactly as long
    QByteArray digest;  // the 16 raw bytes of the MD5 of aligned

    // What the upload sends: the cipher text, then the digest.
    QByteArray uploadImage() const { return cipher + digest; }
};

// alignImage and sealImage on an image in memory, keeping the plain text
// too: every part apart.
EncryptedImage encryptImage(QByteArray image, const QByteArray &key);

// --- upload ---------------------------------------------------------------

inline constexpr int kChunkBytes = Protocol::firmwareChunkBytes;

// Number of chunks (and so of datagrams) for an upload image of this length.
int chunkCount(int imageLength);

// What every message of one upload carries besides its chunk.
struct UploadHeader
{
    QString station; // "all", or the last three characters of the station id
    int ver = 0;
    int sub = 0;
    QString dateTime;
    QString nameFwBin;
};

// "all" for every station, otherwise the last three characters of the id.
QString stationField(const QString &stationID, bool toEveryStation);

// The message for chunk `chunk` (from 0) of the upload image, in the system's
// JSON text form: keys all, cmd, current, data, dateTime, nameFwBin, size,
// station, sub, ver. Empty with ok false and the writer's error otherwise.
QByteArray uploadMessage(const UploadHeader &header, const QByteArray &image, int chunk, bool *ok = nullptr,
                         QString *error = nullptr);

} // namespace Firmware
