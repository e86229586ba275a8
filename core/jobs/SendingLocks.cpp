#include "jobs/SendingLocks.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SendingLocks {

QString defaultFolder()
{
    const QString chosen = qEnvironmentVariable("CONFIGURATOR_LOCK_DIR");
    if (!chosen.isEmpty())
        return chosen;
    // Not XDG_RUNTIME_DIR nor TMPDIR: each user and session has its own,
    // and a lock must be seen by every program that sends.
    const QString found = firstWritableFolder({QStringLiteral("/run/lock"), QStringLiteral("/tmp")});
    return found.isEmpty() ? QStringLiteral("/tmp") : found;
}

QString firstWritableFolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QByteArray native = QFile::encodeName(folder);
        struct stat st;
        if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(native.constData(), W_OK | X_OK) == 0)
            return folder;
    }
    return QString();
}

QString networkNamespace()
{
    char link[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/net", link, sizeof link - 1);
    if (n > 0) {
        const QByteArray text(link, int(n));
        const int open = text.indexOf('[');
        const int close = text.indexOf(']', open + 1);
        if (open >= 0 && close > open + 1) {
            bool ok = false;
            const qulonglong inode = text.mid(open + 1, close - open - 1).toULongLong(&ok);
            if (ok)
                return QString::number(inode);
        }
    }
    struct stat st;
    if (::stat("/proc/self/ns/net", &st) == 0)
        return QString::number(qulonglong(st.st_ino));
    return QStringLiteral("0");
}

namespace {

QString escaped(const QString &name)
{
    QString safe;
    const QByteArray utf8 = name.toUtf8();
    for (const char c : utf8) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
        if (kept)
            safe += QLatin1Char(c);
        else
            safe += QStringLiteral("%%1").arg(uchar(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return safe;
}

} // namespace

QString devicePath(const QString &device)
{
    // As QSerialPort names a port given without a folder.
    const QString located = device.startsWith(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device;
    const QString canonical = QFileInfo(located).canonicalFilePath();
    return canonical.isEmpty() ? located : canonical;
}

QString path(const QString &folder, Kind kind, const QString &name, const QString &netns)
{
    const QString file = kind == Kind::Card
        ? QStringLiteral("zelmar-card-%1-%2.lock").arg(escaped(netns), escaped(name))
        : QStringLiteral("zelmar-serial-%1.lock").arg(escaped(devicePath(name)));
    return QDir(folder).filePath(file);
}

QString path(const QString &folder, Kind kind, const QString &name)
{
    return path(folder, kind, name, kind == Kind::Card ? networkNamespace() : QString());
}

} // namespace SendingLocks

SendingLock::SendingLock(QString name)
    : m_name(std::move(name))
{
}

SendingLock::~SendingLock() = default;

namespace {

// What the holder writes: "<pid> <program>\n".
QByteArray holderLine()
{
    return QByteArray::number(qint64(::getpid())) + ' ' + QByteArray(program_invocation_short_name) + '\n';
}

// The holder as written in the file, cut short and kept to printable ASCII:
// the file may be written by anyone.
QString readHolder(int fd)
{
    char buffer[128];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return QString();
    QByteArray line(buffer, int(n));
    line = line.left(line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n'));
    const int space = line.indexOf(' ');
    bool ok = false;
    const qint64 pid = line.left(space < 0 ? line.size() : space).toLongLong(&ok);
    if (!ok || pid <= 0)
        return QString();
    QString program;
    for (const char c : line.mid(space < 0 ? line.size() : space + 1).left(40))
        program += (c > 0x20 && c < 0x7f) ? QLatin1Char(c) : QLatin1Char('?');
    return program.isEmpty() ? QString::number(pid) : QStringLiteral("%1 (%2)").arg(pid).arg(program);
}

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

} // namespace

SendingLockFile::SendingLockFile(const QString &folder, SendingLocks::Kind kind, const QString &name)
    : SendingLock(name)
    , m_path(SendingLocks::path(folder, kind, name))
{
    if (!QFileInfo(folder).exists())
        QDir().mkpath(folder);
}

SendingLockFile::~SendingLockFile()
{
    unlock();
}

void SendingLockFile::unlock()
{
    if (m_fd < 0)
        return;
    if (m_held) {
        // The next holder writes its own; nobody reads a free lock's file.
        const int emptied = ::ftruncate(m_fd, 0);
        Q_UNUSED(emptied)
        ::flock(m_fd, LOCK_UN);
    }
    ::close(m_fd);
    m_fd = -1;
    m_held = false;
}

SendingLock::Attempt SendingLockFile::fail(const QString &what, int error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_problem = QStringLiteral("%1: %2").arg(m_path, what.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : what);
    return Attempt::Failed;
}

SendingLock::Attempt SendingLockFile::tryLock()
{
    if (m_held)
        return Attempt::Held;
    const QByteArray native = QFile::encodeName(m_path);
    // A file replaced while it was waited for (a cleaner of the folder) is
    // opened again, so that two programs never hold two files of one name.
    for (int round = 0; round < 8; ++round) {
        bool writable = true;
        if (m_fd < 0) {
            // Opened without O_CREAT when it is there: in a shared sticky
            // folder that is refused for a file of another user (fs.protected_regular).
            m_fd = ::open(native.constData(), O_RDWR | kOpenFlags);
            if (m_fd < 0 && errno == EACCES) {
                writable = false;
                m_fd = ::open(native.constData(), O_RDONLY | kOpenFlags);
            }
            if (m_fd < 0 && errno == ENOENT) {
                m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
                if (m_fd >= 0)
                    ::fchmod(m_fd, 0666); // whatever the umask: every user locks the one file
                else if (errno == EEXIST)
                    continue;
            }
            if (m_fd < 0)
                return fail(errno == ELOOP ? QStringLiteral("a link, not a lock file") : QString(), errno);
            struct stat st;
            if (::fstat(m_fd, &st) != 0)
                return fail(QString(), errno);
            if (!S_ISREG(st.st_mode))
                return fail(QStringLiteral("not a regular file"), 0);
        } else {
            writable = (::fcntl(m_fd, F_GETFL) & O_ACCMODE) == O_RDWR;
        }

        int locked;
        do
            locked = ::flock(m_fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            if (errno != EWOULDBLOCK)
                return fail(QString(), errno);
            m_holder = readHolder(m_fd);
            return Attempt::Busy;
        }
        struct stat held;
        struct stat named;
        if (::fstat(m_fd, &held) != 0 || ::lstat(native.constData(), &named) != 0 || held.st_ino != named.st_ino
            || held.st_dev != named.st_dev) {
            ::close(m_fd);
            m_fd = -1;
            continue;
        }
        m_held = true;
        m_holder.clear();
        if (writable) {
            // Should it fail, only the message of whoever waits misses it.
            const QByteArray line = holderLine();
            if (::ftruncate(m_fd, 0) == 0) {
                const ssize_t written = ::pwrite(m_fd, line.constData(), size_t(line.size()), 0);
                Q_UNUSED(written)
            }
        }
        return Attempt::Held;
    }
    return fail(QStringLiteral("replaced again and again while it was taken"), 0);
}
