// The one way the program writes a file: into a temporary file beside the
// target, every write and the final flush checked, renamed over the target
// only once all of it is on the disk. It is a QIODevice, so that a file is
// written piece by piece as it is made (text as it is built; QPdfWriter,
// QImageWriter and QSvgGenerator write into it too); FileAccess::replaceFile
// writes one buffer through it. A failure at any step leaves the old file as
// it was and no temporary file behind, and reason() says why, for the user.
//
//     FileAccess::AtomicFile file(path, {FileAccess::Links::Refuse});
//     if (!file.open())
//         return fail(file.reason());
//     for (const QByteArray &piece : pieces)
//         file.write(piece);          // a failed write makes commit() fail
//     if (!file.commit())
//         return fail(file.reason()); // the old file is as it was
#pragma once

#include "files/FileAccess.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace FileAccess {

class AtomicFile : public QIODevice
{
public:
    // options.links: Links::Refuse for a file the program names itself (a
    // link, a pipe, a device or a folder at the name is refused and nothing
    // is made); Links::Follow for one the user named (a link to a regular
    // file is followed and its target replaced). options.permissions: the new
    // file's bits, or -1 for those of the file replaced (a new one gets the
    // usual 0666 less the umask).
    explicit AtomicFile(const QString &path, const ReplaceOptions &options = {});
    // Not committed: the temporary file goes, the old file stays.
    ~AtomicFile() override;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Looks at what is at the name now, then makes the temporary file (with
    // the final permission bits, before the first byte). False with reason().
    bool open();
    bool open(OpenMode mode) override; // WriteOnly (with Unbuffered, Text or Truncate) only

    // Writes what is buffered and flushes it to the disk now, so that
    // commit() has only the rename left: several files that go together are
    // all flushed before the first is committed. False when anything failed.
    bool flush();
    // Writes what is buffered, flushes it to the disk and renames the
    // temporary file over the target. False when anything failed, since
    // open() or now; the old file is then as it was. The device is closed.
    bool commit();
    // Drops the temporary file; nothing is replaced. The device is closed.
    void cancel();
    // close() without commit() cancels.
    void close() override;

    // True once a write, a flush or a check failed: every later write fails
    // too, and commit() only cleans up.
    bool failed() const { return m_failed; }
    QString reason() const { return m_reason; }
    int errorNumber() const { return m_errorNumber; }
    // The name the file takes: the path given, or with Links::Follow the
    // target of the link there.
    QString finalPath() const { return m_finalPath; }
    qint64 bytesWritten() const { return m_written; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    bool writeOut(const char *data, qint64 size);
    void fail(int errorNumber);
    void fail(const QString &reason);
    void removeTemporary();

    QString m_path;
    QString m_finalPath;
    ReplaceOptions m_options;
    QByteArray m_temporary; // its name, while it exists
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_written = 0;
    qint64 m_hinted = 0; // bytes the disk was told to start on
    qint64 m_waited = 0; // and those it was waited for
    bool m_failed = false;
    QString m_reason;
    int m_errorNumber = 0;
};

// A file the program only ever adds to (a journal), named by the program:
// opened for appending without following a link at the name, anything but a
// regular file refused. Each append() is one write() of the whole piece,
// under an exclusive lock of the file, so that two programs appending at
// once never mix their pieces; sync() puts what was appended on the disk and
// may run on another thread.
class AppendFile
{
public:
    explicit AppendFile(const QString &path);
    ~AppendFile();
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    // Opens it, making it with `permissions` when it is not there (-1: 0666
    // less the umask). False with reason().
    bool open(int permissions = -1);
    bool isOpen() const { return m_fd >= 0; }
    // False with reason() when the piece could not be written whole (a part
    // of it may then be at the end of the file: readers skip a torn line).
    bool append(const QByteArray &bytes);
    // The same for one line of a file of lines: when the file does not end
    // with a newline (a line torn by a power cut or a full disk), one goes
    // first, in the same write, so that the torn line stays alone and this
    // one is read whole. *offset: where the line begins in the file.
    bool appendLine(const QByteArray &line, qint64 *offset = nullptr);
    // The file open is still the one at the path (not replaced or removed
    // since it was opened: a checkout, a merge).
    bool isFileAtPath() const;
    // Flushes what was appended to the disk; safe beside append() on another
    // thread. False (with the system's error in *errorNumber) when it failed.
    bool sync(int *errorNumber = nullptr) const;
    void close();
    QString reason() const { return m_reason; }
    int errorNumber() const { return m_errorNumber; }

private:
    bool fail(int errorNumber);
    bool writeLocked(const QByteArray &bytes, bool asLine, qint64 *offset);

    QString m_path;
    int m_fd = -1;
    QString m_reason;
    int m_errorNumber = 0;
};

} // namespace FileAccess
