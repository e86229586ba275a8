// Reading the files a user names (project files, firmware images) and the
// program's own "history" without ever blocking on a special file or
// swallowing an unbounded one, and replacing files whole (the writer itself:
// files/AtomicFile.h). Every failure comes
// with a reason for the user: the common system errors in our own words (and
// in the catalogue), the rest in the system's.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileAccess {

enum class Links {
    Follow, // a symbolic link to a regular file reads (or is written) as that file
    Refuse, // a symbolic link is refused, never followed nor replaced
};

enum class OverLimit {
    Refuse,        // a file longer than the bound is not read at all
    TakeFirstPart, // only its first maxBytes are read, and `cut` says so
};

struct ReadResult
{
    bool ok = false;
    QByteArray bytes;
    bool cut = false;    // the file holds more than was read (OverLimit::TakeFirstPart)
    int permissions = 0; // the file's permission bits (st_mode & 07777)
    QString reason;      // why nothing was read, for the user; empty when ok
    int errorNumber = 0; // the system's error behind reason, 0 when it is our own finding
};

// Reads a regular file to its end. A folder, a named pipe, a device or a
// socket is refused at once, before it is opened; the file is opened without
// blocking and checked again on its descriptor, so that nothing swapped in
// meanwhile can hold the caller. A file longer than maxBytes is refused from
// its size without reading it (or cut, as asked); one that grows past the
// bound while it is read is treated the same.
ReadResult readRegularFile(const QString &path, qint64 maxBytes, Links links = Links::Follow,
                           OverLimit overLimit = OverLimit::Refuse);

struct ReplaceOptions
{
    Links links = Links::Follow;
    // Permission bits of the new file; -1 keeps those of the file replaced
    // (a new file gets the usual 0666 less the umask).
    int permissions = -1;
};

// Replaces the file with `bytes` through AtomicFile (files/AtomicFile.h): a
// temporary file in the same folder, flushed to the disk before it takes the
// name, so that a failure at any step leaves the old file as it was and no
// temporary file behind. With Links::Follow a link to a regular file is
// written through; with Links::Refuse a link, or anything else that is not a
// regular file, is left alone and refused. On failure *reason says why, for
// the user.
bool replaceFile(const QString &path, const QByteArray &bytes, const ReplaceOptions &options, QString *reason);

// A regular file opened for reading a piece at a time, after the checks of
// readRegularFile (with the same reasons): for a file worked on as it is
// read rather than held whole.
class FileReader
{
public:
    FileReader(const QString &path, qint64 maxBytes, Links links = Links::Follow);
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why it could not be opened, or why the last read failed.
    QString reason() const { return m_reason; }
    int errorNumber() const { return m_errorNumber; }
    qint64 size() const { return m_size; } // when it was opened
    int permissions() const { return m_permissions; }
    // The next `size` bytes into `into`; fewer only where the file ends, -1
    // on a read error (see reason()).
    qint64 read(char *into, qint64 size);

private:
    int m_fd = -1;
    qint64 m_size = 0;
    int m_permissions = 0;
    QString m_reason;
    int m_errorNumber = 0;
};

// Why a thing that is not a regular file (st_mode) is not read or written
// as one: "It is a symbolic link, which is not followed here.", "It is a
// named pipe, not a regular file." and the like, in the current language.
QString notRegularFileReason(unsigned mode);

// The user's text for a system error: our own words for the common ones (no
// space, permission denied, read-only file system, quota, input/output error,
// no such file), in the current language; the system's text otherwise.
QString reasonForError(int errorNumber);
// The same for a text Qt made from a system error (QFileDevice::errorString):
// when it is the system's text of one of the common errors, our own words.
QString reasonForSystemText(const QString &systemText);

// "64 MiB", "1 GiB": a bound in the units a user reads.
QString sizeText(qint64 bytes);

} // namespace FileAccess
