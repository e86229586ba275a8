#include "files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {

namespace {

// Pieces smaller than this are gathered before they go to the system: the
// PDF and SVG writers hand over a few bytes at a time.
constexpr int kBufferBytes = 256 * 1024;
// Written bytes are sent on their way to the disk once this many gathered.
constexpr qint64 kWritebackBytes = 1024 * 1024;

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes everything or gives the error of the write that stopped short: a
// disk that fills part way first takes a part, then refuses the rest.
bool writeAll(int fd, const char *data, qint64 size, int *error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A file system that cannot flush (some virtual ones) is not a failure;
// one that reports a lost write, a full disk or quota at the flush is.
bool flushToDisk(int fd, int *error)
{
    if (::fdatasync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS)
        return true;
    *error = errno;
    return false;
}

// The regular file a save is about to replace, held open; -1 when none (or
// one not worth holding).
int openReplaced(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < (1 << 20)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Where a link at `path` leads, link after link, as QSaveFile finds it: the
// name itself when it is no link (or the links go round).
QString followLinks(const QString &path)
{
    QFileInfo at(path);
    int depth = 128;
    while (--depth > 0 && at.isSymLink())
        at.setFile(at.symLinkTarget());
    return depth > 0 ? at.filePath() : path;
}

} // namespace

// --- AtomicFile ---------------------------------------------------------------

AtomicFile::AtomicFile(const QString &path, const ReplaceOptions &options)
    : m_path(path)
    , m_finalPath(path)
    , m_options(options)
{
}

AtomicFile::~AtomicFile()
{
    removeTemporary();
}

bool AtomicFile::open(OpenMode mode)
{
    const OpenMode allowed = WriteOnly | Unbuffered | Text | Truncate;
    if (!(mode & WriteOnly) || (mode & ~allowed)) {
        fail(QStringLiteral("AtomicFile only writes a file whole"));
        return false;
    }
    return open();
}

bool AtomicFile::open()
{
    if (isOpen() || m_fd >= 0)
        return false;
    m_failed = false;
    m_reason.clear();
    m_errorNumber = 0;
    m_written = 0;

    if (m_options.links == Links::Follow)
        m_finalPath = followLinks(m_path);
    const QByteArray native = QFile::encodeName(m_finalPath);
    if (native.isEmpty()) {
        fail(ENOENT);
        return false;
    }
    int permissions = m_options.permissions;
    struct stat st;
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            fail(notRegularFileReason(unsigned(st.st_mode)));
            return false;
        }
        // A file we may not write is not replaced behind its back.
        if (::access(native.constData(), W_OK) != 0) {
            fail(errno);
            return false;
        }
        if (permissions < 0)
            permissions = int(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        fail(errno);
        return false;
    }

    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        m_temporary = native + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = openRetrying(m_temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        m_temporary.clear();
        fail(error);
        return false;
    }
    m_fd = fd;
    // Before the first byte, so that the content is never readable more widely.
    if (permissions >= 0 && ::fchmod(fd, mode_t(permissions)) != 0) {
        fail(errno);
        removeTemporary();
        return false;
    }
    m_buffer.reserve(kBufferBytes);
    QIODevice::open(WriteOnly | Unbuffered);
    return true;
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return -1;
    // A large piece goes out as it is, without a copy into the buffer.
    if (size >= kBufferBytes)
        return flushBuffer() && writeOut(data, size) ? size : -1;
    if (m_buffer.size() + size <= kBufferBytes) {
        m_buffer.append(data, int(size));
        return size;
    }
    if (!flushBuffer())
        return -1;
    m_buffer.append(data, int(size));
    return size;
}

bool AtomicFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return !m_failed;
    const bool ok = writeOut(m_buffer.constData(), m_buffer.size());
    m_buffer.resize(0);
    return ok;
}

bool AtomicFile::writeOut(const char *data, qint64 size)
{
    int error = 0;
    if (!writeAll(m_fd, data, size, &error)) {
        fail(error);
        return false;
    }
    m_written += size;
#ifdef SYNC_FILE_RANGE_WRITE
    // A long file goes to the disk a megabyte or so at a time as it is
    // written, the one before waited for, so that the flush before the
    // rename has only the last of it to wait for (hints: their results are
    // moot, the flush checks).
    if (m_written - m_hinted >= kWritebackBytes) {
        ::sync_file_range(m_fd, m_hinted, m_written - m_hinted, SYNC_FILE_RANGE_WRITE);
        if (m_hinted > m_waited)
            ::sync_file_range(m_fd, m_waited, m_hinted - m_waited,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        m_waited = m_hinted;
        m_hinted = m_written;
    }
#endif
    return true;
}

bool AtomicFile::flush()
{
    if (m_fd < 0 || m_failed)
        return false;
    int error = 0;
    if (!flushBuffer())
        return false;
    if (!flushToDisk(m_fd, &error)) {
        fail(error);
        return false;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0) {
        if (!m_failed)
            fail(QStringLiteral("AtomicFile::commit without open"));
        QIODevice::close();
        return false;
    }
    int error = 0;
    bool ok = !m_failed && flushBuffer() && flushToDisk(m_fd, &error);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR && ok) {
        ok = false;
        error = errno;
    }
    const QByteArray native = QFile::encodeName(m_finalPath);
    // The file replaced is let go on a thread of its own: freeing a large
    // file's blocks (125 MB for a site of 20,000 stations) takes tens of
    // milliseconds, which the rename would otherwise wait for.
    const int replaced = ok ? openReplaced(native) : -1;
    // rename() replaces the name itself, never what a link there points to.
    if (ok && ::rename(m_temporary.constData(), native.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (replaced >= 0) {
        if (ok)
            std::thread([replaced] { ::close(replaced); }).detach();
        else
            ::close(replaced);
    }
    if (ok)
        m_temporary.clear();
    else if (!m_failed)
        fail(error);
    removeTemporary();
    m_buffer = QByteArray();
    QIODevice::close();
    return ok;
}

void AtomicFile::cancel()
{
    removeTemporary();
    m_buffer = QByteArray();
    if (isOpen())
        QIODevice::close();
}

void AtomicFile::close()
{
    cancel();
}

void AtomicFile::fail(int errorNumber)
{
    if (m_failed)
        return;
    fail(reasonForError(errorNumber));
    m_errorNumber = errorNumber;
}

void AtomicFile::fail(const QString &reason)
{
    if (m_failed)
        return; // the first failure is the one that says why
    m_failed = true;
    m_reason = reason;
    setErrorString(reason);
}

void AtomicFile::removeTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

// --- AppendFile ---------------------------------------------------------------

AppendFile::AppendFile(const QString &path) : m_path(path) {}

AppendFile::~AppendFile()
{
    close();
}

bool AppendFile::open(int permissions)
{
    close();
    m_reason.clear();
    m_errorNumber = 0;
    const QByteArray native = QFile::encodeName(m_path);
    if (native.isEmpty())
        return fail(ENOENT);
    struct stat st;
    // Looked at first: opening a device can do something of its own.
    if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_reason = notRegularFileReason(unsigned(st.st_mode));
        return false;
    }
    // Without blocking (a pipe would wait for a reader) and never through a
    // link; what counts is what the descriptor shows. For reading too, so
    // that appendLine() can look at the last byte; a file only we may write
    // but not read is appended to all the same.
    const int flags = O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const mode_t mode = permissions < 0 ? 0666 : mode_t(permissions);
    int fd = openRetrying(native, O_RDWR | flags, mode);
    if (fd < 0 && errno == EACCES)
        fd = openRetrying(native, O_WRONLY | flags, mode);
    if (fd < 0) {
        const int error = errno;
        if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            m_reason = notRegularFileReason(unsigned(st.st_mode));
            return false;
        }
        return fail(error);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        m_reason = S_ISREG(st.st_mode) ? reasonForError(error) : notRegularFileReason(unsigned(st.st_mode));
        ::close(fd);
        return false;
    }
    // Appends wait for the disk, not for a reader.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    return true;
}

bool AppendFile::append(const QByteArray &bytes)
{
    return writeLocked(bytes, false, nullptr);
}

bool AppendFile::appendLine(const QByteArray &line, qint64 *offset)
{
    return writeLocked(line, true, offset);
}

bool AppendFile::writeLocked(const QByteArray &bytes, bool asLine, qint64 *offset)
{
    if (m_fd < 0)
        return fail(EBADF);
    while (::flock(m_fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return fail(errno);
    const char *data = bytes.constData();
    qint64 size = bytes.size();
    QByteArray healed;
    struct stat st;
    const qint64 end = ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : -1;
    qint64 at = end;
    if (asLine && end > 0) {
        char last = '\n';
        ssize_t r;
        do
            r = ::pread(m_fd, &last, 1, off_t(end - 1));
        while (r < 0 && errno == EINTR);
        // A descriptor opened for appending alone cannot be read: then the
        // tail is taken as whole.
        if (r == 1 && last != '\n') {
            healed.reserve(bytes.size() + 1);
            healed.append('\n');
            healed.append(bytes);
            data = healed.constData();
            size = healed.size();
            ++at;
        }
    }
    ssize_t n;
    do
        n = ::write(m_fd, data, size_t(size));
    while (n < 0 && errno == EINTR);
    const int error = n < 0 ? errno : ENOSPC; // a short write: the disk took what it had room for
    ::flock(m_fd, LOCK_UN);
    if (offset)
        *offset = at;
    if (n == size)
        return true;
    return fail(error);
}

bool AppendFile::isFileAtPath() const
{
    if (m_fd < 0)
        return false;
    struct stat mine, there;
    if (::fstat(m_fd, &mine) != 0 || ::lstat(QFile::encodeName(m_path).constData(), &there) != 0)
        return false;
    return mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

bool AppendFile::sync(int *errorNumber) const
{
    int error = 0;
    const bool ok = m_fd >= 0 ? flushToDisk(m_fd, &error) : (error = EBADF, false);
    if (errorNumber)
        *errorNumber = error;
    return ok;
}

void AppendFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool AppendFile::fail(int errorNumber)
{
    m_errorNumber = errorNumber;
    m_reason = reasonForError(errorNumber);
    return false;
}

} // namespace FileAccess
