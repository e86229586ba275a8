#include "files/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {

namespace {

// The errors a user meets most, in the order they are looked for.
constexpr int kCommonErrors[] = {ENOSPC, EACCES, EPERM, EROFS, EDQUOT, EIO, ENOENT};

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now; false (with errno) when the system reports a late failure.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int m_fd;
};

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

QString notRegularReason(mode_t mode)
{
    if (S_ISLNK(mode))
        return QCoreApplication::translate("FileAccess", "It is a symbolic link, which is not followed here.");
    if (S_ISDIR(mode))
        return QCoreApplication::translate("FileAccess", "It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("FileAccess", "It is a named pipe, not a regular file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("FileAccess", "It is a device, not a regular file.");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("FileAccess", "It is a socket, not a regular file.");
    return QCoreApplication::translate("FileAccess", "It is not a regular file.");
}

ReadResult failed(const QString &reason, int errorNumber = 0)
{
    ReadResult r;
    r.reason = reason;
    r.errorNumber = errorNumber;
    return r;
}

ReadResult failedWithError(int errorNumber)
{
    return failed(reasonForError(errorNumber), errorNumber);
}

QString tooLargeReason(qint64 maxBytes)
{
    return QCoreApplication::translate("FileAccess", "The file is larger than %1.").arg(sizeText(maxBytes));
}

// Writes everything or gives the error of the write that stopped short: a
// disk that fills part way first takes a part, then refuses the rest.
bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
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
        left -= n;
    }
    return true;
}

// Before the first byte, so that the content is never readable more widely.
bool setPermissions(int fd, int permissions, int *error)
{
    if (permissions < 0 || ::fchmod(fd, mode_t(permissions)) == 0)
        return true;
    *error = errno;
    return false;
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

// Why a file cannot be written here, as the system sees it: QSaveFile says
// only "Existing file ... is not writable", whether the disk is read-only or
// the file is not ours. 0 when nothing stands in the way.
int writeAccessError(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), W_OK) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(folder.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The regular file a save is about to replace, held open; -1 when none (or
// one not worth holding).
int openReplaced(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < (1 << 20)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool replaceThroughSaveFile(const QString &path, const QByteArray &bytes, int permissions, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = writeAccessError(path);
        *reason = error ? reasonForError(error) : reasonForSystemText(file.errorString());
        return false;
    }
    // The bytes go straight to the temporary file's descriptor, so that the
    // error of the very write that failed is known (Qt reports a write that
    // stops part way without one), and are on the disk before the commit.
    const int fd = int(file.handle());
    int error = 0;
    if (!setPermissions(fd, permissions, &error) || !writeAll(fd, bytes, &error) || !flushToDisk(fd, &error)) {
        *reason = reasonForError(error);
        return false; // an uncommitted QSaveFile drops its temporary file
    }
    // The file replaced is let go on a thread of its own: freeing a large
    // file's blocks (125 MB for a site of 20,000 stations) takes tens of
    // milliseconds, which the rename would otherwise wait for.
    const int replaced = openReplaced(path);
    if (!file.commit()) {
        *reason = reasonForSystemText(file.errorString());
        if (replaced >= 0)
            ::close(replaced);
        return false;
    }
    if (replaced >= 0)
        std::thread([replaced] { ::close(replaced); }).detach();
    return true;
}

// The same steps by hand, for a name that must not be followed: QSaveFile
// writes through a link. rename() replaces the name itself, never a target.
bool replaceWithoutFollowing(const QString &path, const QByteArray &bytes, int permissions, QString *reason)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            *reason = notRegularReason(st.st_mode);
            return false;
        }
        if (permissions < 0)
            permissions = int(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        *reason = reasonForError(errno);
        return false;
    }

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary = native + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *reason = reasonForError(errno);
        return false;
    }
    Descriptor file(fd);
    int error = 0;
    bool ok = setPermissions(fd, permissions, &error) && writeAll(fd, bytes, &error) && flushToDisk(fd, &error);
    if (ok && !file.close()) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.constData(), native.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        *reason = reasonForError(error);
    }
    return ok;
}

} // namespace

ReadResult readRegularFile(const QString &path, qint64 maxBytes, Links links, OverLimit overLimit)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return failedWithError(ENOENT);

    // Looked at before it is opened: opening a device or a pipe can block,
    // or do something of its own.
    struct stat st;
    const int looked = links == Links::Follow ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st);
    if (looked != 0)
        return failedWithError(errno);
    if (!S_ISREG(st.st_mode))
        return failed(notRegularReason(st.st_mode));
    if (st.st_size > maxBytes && overLimit == OverLimit::Refuse)
        return failed(tooLargeReason(maxBytes));

    // Without blocking and without a link, in case the name was changed to
    // one since: what counts is what the descriptor shows.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const Descriptor file(openRetrying(native, flags));
    if (file.get() < 0) {
        if (errno == ELOOP && links == Links::Refuse)
            return failed(notRegularReason(S_IFLNK));
        return failedWithError(errno);
    }
    if (::fstat(file.get(), &st) != 0)
        return failedWithError(errno);
    if (!S_ISREG(st.st_mode))
        return failed(notRegularReason(st.st_mode));
    if (st.st_size > maxBytes && overLimit == OverLimit::Refuse)
        return failed(tooLargeReason(maxBytes));

    // One byte more than the bound tells a file that grew past it.
    const qint64 limit = maxBytes + 1;
    QByteArray bytes(int(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxBytes) + 1), Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have >= limit)
                break;
            bytes.resize(int(std::min<qint64>(limit, std::max<qint64>(2 * have, 4096))));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failedWithError(errno);
        }
        if (n == 0)
            break;
        have += n;
    }

    ReadResult r;
    if (have > maxBytes) {
        if (overLimit == OverLimit::Refuse)
            return failed(tooLargeReason(maxBytes));
        have = maxBytes;
        r.cut = true;
    }
    bytes.resize(int(have));
    r.ok = true;
    r.bytes = std::move(bytes);
    r.permissions = int(st.st_mode & 07777);
    return r;
}

bool replaceFile(const QString &path, const QByteArray &bytes, const ReplaceOptions &options, QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    if (options.links == Links::Follow)
        return replaceThroughSaveFile(path, bytes, options.permissions, reason);
    return replaceWithoutFollowing(path, bytes, options.permissions, reason);
}

QString reasonForError(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QCoreApplication::translate("FileAccess", "No space left on device");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("FileAccess", "Permission denied");
    case EROFS:
        return QCoreApplication::translate("FileAccess", "Read-only file system");
    case EDQUOT:
        return QCoreApplication::translate("FileAccess", "Disk quota exceeded");
    case EIO:
        return QCoreApplication::translate("FileAccess", "Input/output error");
    case ENOENT:
        return QCoreApplication::translate("FileAccess", "No such file or directory");
    default:
        return qt_error_string(errorNumber);
    }
}

QString reasonForSystemText(const QString &systemText)
{
    for (const int error : kCommonErrors)
        if (systemText == qt_error_string(error))
            return reasonForError(error);
    return systemText;
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024;
    if (bytes >= GiB && bytes % GiB == 0)
        return QCoreApplication::translate("FileAccess", "%n GiB", nullptr, int(bytes / GiB));
    if (bytes >= MiB && bytes % MiB == 0)
        return QCoreApplication::translate("FileAccess", "%n MiB", nullptr, int(bytes / MiB));
    if (bytes >= KiB && bytes % KiB == 0)
        return QCoreApplication::translate("FileAccess", "%n KiB", nullptr, int(bytes / KiB));
    return QCoreApplication::translate("FileAccess", "%n B", nullptr, int(bytes));
}

} // namespace FileAccess
