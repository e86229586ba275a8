// The check a station makes on a finished firmware upload. The image is the
// cipher text (AES-128-ECB, aligned to whole blocks) followed by the 16 raw
// bytes of the MD5 digest of the aligned plain image.
#pragma once

#include "common/Protocol.h"

#include <QByteArray>
#include <QString>

struct FirmwareVerdict
{
    QString status;         // "ok", or what is wrong ("bad size", "bad digest")
    bool digestChecked = false;
    QString note;           // for the log
};

// With an empty key the digest cannot be checked: the image is taken when
// its size is sound, and the note says it was not checked.
FirmwareVerdict checkFirmwareImage(const QByteArray &image, const QByteArray &key);

// Reads the key from a file (its first line; a trailing line break is not
// part of it). Empty, with error set, unless it is exactly 16 bytes.
QByteArray readFirmwareKeyFile(const QString &path, QString *error);
// Checks a key given another way (an environment variable).
QByteArray checkedFirmwareKey(const QByteArray &key, const QString &source, QString *error);
