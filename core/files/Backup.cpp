#include "files/Backup.h"

#include "files/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Backup {

namespace {

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Errors of link() that say only that this file system, or this file, takes
// no hard link: a copy can still be made.
bool linkImpossible(int error)
{
    return error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP
           || error == ENOSYS;
}

QByteArray temporaryName(const QByteArray &backup)
{
    return backup + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// The old backup is let go on a thread of its own: freeing a large file's
// blocks inside rename() would hold the save (tens of milliseconds for a
// site of 20,000 stations).
int holdReplaced(const QByteArray &backup)
{
    const int fd = openRetrying(backup, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < (1 << 20)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool renameOver(const QByteArray &temporary, const QByteArray &backup, int *error)
{
    const int held = holdReplaced(backup);
    const bool ok = ::rename(temporary.constData(), backup.constData()) == 0;
    if (!ok)
        *error = errno;
    // Gone after a rename, except where the backup already is this very
    // file (a save that failed after its backup): rename() then does nothing.
    ::unlink(temporary.constData());
    if (held >= 0) {
        if (ok)
            std::thread([held] { ::close(held); }).detach();
        else
            ::close(held);
    }
    return ok;
}

bool writeAll(int fd, const char *data, ssize_t size, int *error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The copy, for where no link can be made: streamed, so that a large
// project is never held in memory twice.
bool copyTo(int source, mode_t mode, const QByteArray &temporary, int *error)
{
    const int fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bool ok = ::fchmod(fd, mode & 07777) == 0 || errno == EPERM; // FAT keeps no permission bits
    if (!ok)
        *error = errno;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (ok) {
        const ssize_t n = ::read(source, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            ok = writeAll(fd, buffer.constData(), n, error);
        }
    }
    if (ok && ::fdatasync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != ENOSYS) {
        *error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && errno != EINTR && ok) {
        *error = errno;
        ok = false;
    }
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

} // namespace

QString pathFor(const QString &path)
{
    return path + QLatin1Char('~');
}

Pending::Pending(const QString &path, Way way)
{
    const QByteArray native = QFile::encodeName(path);
    m_backup = QFile::encodeName(pathFor(path));
    if (native.isEmpty())
        return;

    // The file as the save sees it: through a link.
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            m_state = Result::Failed;
            m_reason = FileAccess::reasonForError(errno);
        }
        return;
    }
    if (!S_ISREG(st.st_mode))
        return; // the save refuses it anyway
    m_state = Result::Failed;

    struct stat old;
    if (::lstat(m_backup.constData(), &old) == 0 && !S_ISREG(old.st_mode)) {
        m_reason = QCoreApplication::translate("Backup", "%1 is in the way: it is not a regular file.")
                       .arg(QFile::decodeName(m_backup));
        return;
    }

    int error = way == Way::Copy ? EXDEV : 0;
    for (int attempt = 0; attempt < 64 && way == Way::LinkOrCopy; ++attempt) {
        const QByteArray temporary = temporaryName(m_backup);
        if (::linkat(AT_FDCWD, native.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = temporary;
            m_state = Result::Kept;
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    if (!linkImpossible(error)) {
        m_reason = FileAccess::reasonForError(error);
        return;
    }

    const int source = openRetrying(native, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (source < 0) {
        m_reason = FileAccess::reasonForError(errno);
        return;
    }
    if (::fstat(source, &st) != 0) {
        m_reason = FileAccess::reasonForError(errno);
    } else if (!S_ISREG(st.st_mode)) {
        m_state = Result::NoFile;
    } else {
        for (int attempt = 0; attempt < 64; ++attempt) {
            const QByteArray temporary = temporaryName(m_backup);
            if (copyTo(source, st.st_mode, temporary, &error)) {
                m_temporary = temporary;
                m_copy = true;
                m_state = Result::Kept;
                break;
            }
            if (error != EEXIST) {
                m_reason = FileAccess::reasonForError(error);
                break;
            }
        }
    }
    ::close(source);
}

Pending::~Pending()
{
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

void Pending::drop(const QString &reason)
{
    if (!m_temporary.isEmpty())
        ::unlink(std::exchange(m_temporary, QByteArray()).constData());
    m_state = Result::Failed;
    m_reason = reason;
}

Result Pending::keep(QString *reason)
{
    if (m_state == Result::Kept) {
        int error = 0;
        const QByteArray temporary = std::exchange(m_temporary, QByteArray());
        if (!renameOver(temporary, m_backup, &error)) {
            m_state = Result::Failed;
            m_reason = FileAccess::reasonForError(error);
        }
    }
    if (reason)
        *reason = m_reason;
    return m_state;
}

} // namespace Backup
