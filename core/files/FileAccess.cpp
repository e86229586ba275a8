/*
 * Reads regular files whole or in pieces under a size bound, replaces a file with one buffer, and
 * turns system errors into text for the user. Both ways of reading go through openChecked(), which
 * tests the name first and then the open descriptor, so that what is read is what was tested.
 * Failures travel as a ReadResult holding a reason and an error number; readRegularFile() returns
 * it, while FileReader copies it into its own fields. Replacing is left to AtomicFile, whose
 * reason is handed on.
 */
#include "files/FileAccess.h"

#include "files/AtomicFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {

namespace {

// The errors a user meets most, in the order they are looked for.
constexpr int kCommonErrors[] = {ENOSPC, EACCES, EPERM, EROFS, EDQUOT, EIO, ENOENT};

// Owns one descriptor and closes it when the scope ends, so that an early return leaks nothing. A
// negative number means that nothing is held. It cannot be copied, since two owners would close
// the same number twice, and the second close could hit a file opened in between.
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

// A signal can interrupt open() before it has done anything, so EINTR means trying again. On any
// other failure errno is left for the caller to read.
int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A link can show up here only when the mode came from lstat() or was passed in as S_IFLNK, since
// stat() and fstat() report what lies behind it.
QString notRegularReasonOf(mode_t mode)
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

// A refusal by rule (not a regular file, too large) keeps errorNumber at 0; a system error carries
// its errno, so a caller can tell the two apart.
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
        *failure = failed(notRegularReasonOf(st->st_mode));
        return -1;
    }
    // With any other OverLimit a file too large still passes, and the reading cuts it at the
    // bound.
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
    // O_NOFOLLOW makes open() fail with ELOOP when the name has become a link since lstat(), so
    // the user gets the same reason as if the link had been seen then.
    if (fd < 0) {
        *failure = errno == ELOOP && links == Links::Refuse ? failed(notRegularReasonOf(S_IFLNK))
                                                            : failedWithError(errno);
        return -1;
    }
    // The same checks again, now on the open file: the name may have come to mean another file
    // since the first look. The reason is built before close(), which could change errno. On
    // success *st describes the file opened.
    ReadResult problem;
    if (::fstat(fd, st) != 0)
        problem = failedWithError(errno);
    else if (!S_ISREG(st->st_mode))
        problem = failed(notRegularReasonOf(st->st_mode));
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
    // read() may return less than asked for, so the loop goes on; a result below `size` therefore
    // means that the file ended.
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
    // The spare byte lets the end be seen without growing the buffer: a file of 100 bytes with a
    // bound of 1000 gets 101, the first read fills 100 and the next returns 0. The size from
    // fstat() is only a first guess.
    QByteArray bytes(int(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxBytes) + 1), Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have >= limit)
                break;
            // Reached when the file gave more than its reported size. With a reported size of 0
            // the buffer goes from 1 byte to 4096, then doubles, and never passes the limit.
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
    // Only the extra byte can bring `have` above the bound: with a bound of 1000, 1001 bytes read
    // prove that there is more, and 1000 are kept.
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

// A failed open does not throw: m_fd stays negative, the reason is kept, and read() returns -1
// from then on. The size is that at opening, and the file may change afterwards.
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
    // On an error the bytes read before it are not reported, though the file position may have
    // moved past them.
    const qint64 n = readFully(m_fd, into, size);
    if (n < 0) {
        m_errorNumber = errno;
        m_reason = reasonForError(m_errorNumber);
    }
    return n;
}

bool replaceFile(const QString &path, const QByteArray &bytes, const ReplaceOptions &options, QString *reason)
{
    AtomicFile file(path, options);
    if (file.open()) {
        // The result of write() needs no check here, since a failed write makes commit() fail and
        // the reason is kept until then. *reason is set only on failure.
        file.write(bytes);
        if (file.commit())
            return true;
    }
    if (reason)
        *reason = file.reason();
    return false;
}

QString notRegularFileReason(unsigned mode)
{
    return notRegularReasonOf(mode_t(mode));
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

// Goes back from a text to its error number by comparing it with the system's own wording, so that
// such texts read like those of reasonForError(). A text that matches none is returned unchanged.
QString reasonForSystemText(const QString &systemText)
{
    for (const int error : kCommonErrors)
        if (systemText == qt_error_string(error))
            return reasonForError(error);
    return systemText;
}

QString sizeText(qint64 bytes)
{
    // A unit is used only when it divides the size evenly, so nothing is rounded: 1572864 gives
    // 1536 KiB, not 1.5 MiB, and 1500 stays 1500 B.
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
