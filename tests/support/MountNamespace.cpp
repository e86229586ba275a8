/*
 * Mounts, remounts and detaches small tmpfs file systems inside a private mount namespace.
 * enterAtStart() settles once whether that is possible and leaves the result in g_available and
 * g_reason; the mount functions do not check it, so callers ask available() first. Disk ties one
 * mount to an object's lifetime.
 */
#include "MountNamespace.h"

#include "Unshare.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool g_available = false;
QString g_reason = QStringLiteral("not entered");

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

namespace MountNamespace {

void enterAtStart()
{
    if (!Unshare::enter(CLONE_NEWNS, &g_reason))
        return;
    // Without this the mounts below could propagate to the machine's own
    // namespace, where / is usually shared.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        g_reason = QStringLiteral("cannot make the mounts private: ") + lastError();
        return;
    }
    g_available = true;
    g_reason.clear();
}

bool available()
{
    return g_available;
}

QString reason()
{
    return g_reason;
}

bool mountTmpfs(const QString &path, qint64 bytes, QString *error)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("configurator-test", QFile::encodeName(path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        == 0)
        return true;
    *error = QStringLiteral("mount tmpfs on %1: %2").arg(path, lastError());
    return false;
}

bool remountReadOnly(const QString &path, QString *error)
{
    // A remount replaces the mount's flags, so nosuid and nodev are repeated to keep them. The
    // kernel refuses with EBUSY while a file there is open for writing.
    if (::mount(nullptr, QFile::encodeName(path).constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                nullptr)
        == 0)
        return true;
    *error = QStringLiteral("remount %1 read-only: %2").arg(path, lastError());
    return false;
}

// MNT_DETACH removes the mount from the tree even if files on it are still open.
void unmount(const QString &path)
{
    ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}

// The path is made absolute so that a later change of working directory cannot misdirect the
// unmount.
Disk::Disk(const QString &path, qint64 bytes)
    : m_path(QDir(path).absolutePath())
{
    m_ok = QDir().mkpath(m_path) && mountTmpfs(m_path, bytes, &m_error);
}

Disk::~Disk()
{
    if (m_ok)
        unmount(m_path);
}

bool Disk::fill()
{
    QFile filler(file(QStringLiteral("filler")));
    // Unbuffered, so each write meets the full disk itself. Whole blocks go first, then single
    // bytes take what a block no longer fits; the file stays and keeps the space used.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1) {
    }
    return true;
}

QStringList Disk::entries() const
{
    return QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace MountNamespace
