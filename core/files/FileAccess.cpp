#include "files/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {

namespace {

// Written bytes are sent on their way to the disk once this many gathered.
constexpr qint64 kWritebackBytes = 1024 * 1024;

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
bool writeAll(int fd, const char *data, qint64 left, int *error)
{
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

// The checks every read makes before the first byte, and the opening: the
// descriptor (-1 on failure, with the reason in *failure) and its status.
int openChecked(const QString &path, qint64 maxBytes, Links links, OverLimit overLimit, struct stat *st,
                ReadResult *failure)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        *failure = failedWithError(ENOENT);
        return -1;
    }

    // Looked at before it is opened: opening a device or a pipe can block,
    // or do something of its own.
    const int looked = links == Links::Follow ? ::stat(native.constData(), st) : ::lstat(native.constData(), st);
    if (looked != 0) {
        *failure = failedWithError(errno);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        *failure = failed(notRegularReason(st->st_mode));
        return -1;
    }
    if (st->st_size > maxBytes && overLimit == OverLimit::Refuse) {
        *failure = failed(tooLargeReason(maxBytes));
        return -1;
    }

    // Without blocking and without a link, in case the name was changed to
    // one since: what counts is what the descriptor shows.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = openRetrying(native, flags);
    if (fd < 0) {
        *failure = errno == ELOOP && links == Links::Refuse ? failed(notRegularReason(S_IFLNK)) : failedWithError(errno);
        return -1;
    }
    ReadResult problem;
    if (::fstat(fd, st) != 0)
        problem = failedWithError(errno);
    else if (!S_ISREG(st->st_mode))
        problem = failed(notRegularReason(st->st_mode));
    else if (st->st_size > maxBytes && overLimit == OverLimit::Refuse)
        problem = failed(tooLargeReason(maxBytes));
    else
        return fd;
    ::close(fd);
    *failure = problem;
    return -1;
}

// Reads until `size` bytes are in or the file ends; -1 with errno on an error.
qint64 readFully(int fd, char *into, qint64 size)
{
    qint64 have = 0;
    while (have < size) {
        const ssize_t n = ::read(fd, into + have, size_t(size - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        have += n;
    }
    return have;
}

} // namespace

ReadResult readRegularFile(const QString &path, qint64 maxBytes, Links links, OverLimit overLimit)
{
    struct stat st;
    ReadResult failure;
    const Descriptor file(openChecked(path, maxBytes, links, overLimit, &st, &failure));
    if (file.get() < 0)
        return failure;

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

// With Links::Follow the temporary file is a QSaveFile's (it writes through
// a link); with Links::Refuse one made by hand beside the name, which
// rename() then replaces itself, never a link's target.
struct FileReplacement::Private
{
    QString path;
    ReplaceOptions options;
    std::unique_ptr<QSaveFile> saveFile;
    QByteArray temporary; // Links::Refuse: the temporary file's name
    int fd = -1;
    qint64 written = 0;
    qint64 hinted = 0; // written bytes the disk was told to start on
    qint64 waited = 0; // and those it was waited for
    qint64 flushed = -1; // written bytes on the disk by flush()
    bool failed = false;
    bool done = false;

    bool fail(int error, QString *reason)
    {
        failed = true;
        *reason = reasonForError(error);
        return false;
    }
    bool openThroughSaveFile(QString *reason);
    bool openWithoutFollowing(QString *reason);
    bool commitThroughSaveFile(QString *reason);
    bool commitWithoutFollowing(QString *reason);
    void drop();
};

bool FileReplacement::Private::openThroughSaveFile(QString *reason)
{
    saveFile = std::make_unique<QSaveFile>(path);
    if (!saveFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = writeAccessError(path);
        *reason = error ? reasonForError(error) : reasonForSystemText(saveFile->errorString());
        saveFile.reset();
        failed = true;
        return false;
    }
    // The bytes go straight to the temporary file's descriptor, so that the
    // error of the very write that failed is known (Qt reports a write that
    // stops part way without one).
    fd = int(saveFile->handle());
    int error = 0;
    if (!setPermissions(fd, options.permissions, &error)) {
        drop();
        return fail(error, reason);
    }
    return true;
}

bool FileReplacement::Private::openWithoutFollowing(QString *reason)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            *reason = notRegularReason(st.st_mode);
            failed = true;
            return false;
        }
        if (options.permissions < 0)
            options.permissions = int(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        return fail(errno, reason);
    }
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary = native + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        temporary.clear();
        return fail(errno, reason);
    }
    int error = 0;
    if (!setPermissions(fd, options.permissions, &error)) {
        drop();
        return fail(error, reason);
    }
    return true;
}

bool FileReplacement::Private::commitThroughSaveFile(QString *reason)
{
    // The file replaced is let go on a thread of its own: freeing a large
    // file's blocks (125 MB for a site of 20,000 stations) takes tens of
    // milliseconds, which the rename would otherwise wait for.
    const int replaced = openReplaced(path);
    const bool committed = saveFile->commit();
    fd = -1;
    if (!committed) {
        *reason = reasonForSystemText(saveFile->errorString());
        saveFile.reset();
        failed = true;
        if (replaced >= 0)
            ::close(replaced);
        return false;
    }
    saveFile.reset();
    if (replaced >= 0)
        std::thread([replaced] { ::close(replaced); }).detach();
    return true;
}

bool FileReplacement::Private::commitWithoutFollowing(QString *reason)
{
    const int file = fd;
    fd = -1;
    if (::close(file) != 0 && errno != EINTR) {
        const int error = errno;
        drop();
        return fail(error, reason);
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        drop();
        return fail(error, reason);
    }
    temporary.clear();
    return true;
}

// Nothing takes the name: an uncommitted QSaveFile drops its temporary
// file, the one made by hand is removed.
void FileReplacement::Private::drop()
{
    if (saveFile) {
        saveFile->cancelWriting();
        saveFile.reset();
    } else {
        if (fd >= 0)
            ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        temporary.clear();
    }
    fd = -1;
}

FileReplacement::FileReplacement(const QString &path, const ReplaceOptions &options)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->options = options;
}

FileReplacement::~FileReplacement()
{
    if (!d->done)
        d->drop();
}

bool FileReplacement::open(QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    if (d->options.links == Links::Follow)
        return d->openThroughSaveFile(reason);
    return d->openWithoutFollowing(reason);
}

bool FileReplacement::write(const char *data, qint64 size, QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    if (d->fd < 0 || d->failed) {
        *reason = reasonForError(EBADF);
        return false;
    }
    int error = 0;
    if (!writeAll(d->fd, data, size, &error)) {
        d->drop();
        return d->fail(error, reason);
    }
    d->written += size;
#ifdef SYNC_FILE_RANGE_WRITE
    // The disk starts on what was written now, a megabyte or so at a time,
    // so that the flush before the commit waits for the last of it only (a
    // hint: its result is moot).
    if (d->written - d->hinted >= kWritebackBytes) {
        ::sync_file_range(d->fd, d->hinted, d->written - d->hinted, SYNC_FILE_RANGE_WRITE);
        if (d->hinted > 0)
            ::sync_file_range(d->fd, d->waited, d->hinted - d->waited,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        d->waited = d->hinted;
        d->hinted = d->written;
    }
#endif
    return true;
}

bool FileReplacement::flush(QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    if (d->fd < 0 || d->failed) {
        *reason = reasonForError(EBADF);
        return false;
    }
    int error = 0;
    if (!flushToDisk(d->fd, &error)) {
        d->drop();
        return d->fail(error, reason);
    }
    d->flushed = d->written;
    return true;
}

bool FileReplacement::commit(QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    // On the disk before the name is taken.
    if (d->flushed != d->written && !flush(reason))
        return false;
    if (d->fd < 0 || d->failed) {
        *reason = reasonForError(EBADF);
        return false;
    }
    const bool committed =
        d->options.links == Links::Follow ? d->commitThroughSaveFile(reason) : d->commitWithoutFollowing(reason);
    d->done = committed;
    return committed;
}

bool replaceFile(const QString &path, const QByteArray &bytes, const ReplaceOptions &options, QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    FileReplacement file(path, options);
    return file.open(reason) && file.write(bytes.constData(), bytes.size(), reason) && file.commit(reason);
}

FileReader::FileReader(const QString &path, qint64 maxBytes, Links links)
{
    struct stat st;
    ReadResult failure;
    m_fd = openChecked(path, maxBytes, links, OverLimit::Refuse, &st, &failure);
    if (m_fd < 0) {
        m_reason = failure.reason;
        m_errorNumber = failure.errorNumber;
        return;
    }
    m_size = st.st_size;
    m_permissions = int(st.st_mode & 07777);
}

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 FileReader::read(char *into, qint64 size)
{
    if (m_fd < 0)
        return -1;
    const qint64 n = readFully(m_fd, into, size);
    if (n < 0) {
        m_errorNumber = errno;
        m_reason = reasonForError(m_errorNumber);
    }
    return n;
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
