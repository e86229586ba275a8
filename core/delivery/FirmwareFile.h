// One run of the firmware window's Generate on an image file, shared by the
// core's slot and the command line's encrypt: the image is read once, and
// each piece, as it comes, is scanned for the version markers, written to
// the aligned copy when the image needs one, digested and encrypted (the
// digest and the cipher side by side on two threads of their own, reading
// the same piece) and written to the .enc file, the reading and writing on
// the caller's thread. The run writes the firmware log lines in their order
// and the files through the checked write path; it holds no state and
// emits nothing.
#pragma once

#include "delivery/FirmwareImage.h"

#include <QByteArray>
#include <QString>

namespace Firmware {

// Why a key is refused, for the user; empty when it is taken.
QString keyProblem(const QString &key);

struct FileRun
{
    bool ok = false;
    QString failure;          // why the run failed, for the user
    bool described = false;   // it went as far as the version texts (set even when a write failed after)
    QString fileName;         // the image's name without folder
    VersionField version;     // the markers and the texts after them
    VersionField subVersion;
    qint64 alignedBytes = 0;  // the aligned image, and so the cipher text
    QString md5;              // of the aligned image, lowercase hexadecimal
    QByteArray upload;        // the cipher text and the 16 digest bytes, when asked for
};

// Reads the image at `path` (a local file), checks the key, aligns, scans,
// encrypts and digests the image in one pass, and writes path + ".add" (only
// when something was appended) and path + ".enc" beside it, readable by no
// one the image is not and never through a link, a pipe or a device at
// either name (both are looked at before either is written). `keepUpload`: the upload image is kept in memory as
// well (the window's upload needs it; encrypt on the command line does not,
// and then holds only a few pieces of the image at a time). On failure the
// reason is in `failure`, logged as a critical line, and no upload image.
FileRun encryptFile(const QString &path, const QString &key, const QString &dateTime, bool keepUpload);

} // namespace Firmware
