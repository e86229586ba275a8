#include "jobs/SendingLocks.h"

#include <QDir>
#include <QFileInfo>

namespace SendingLocks {

QString defaultFolder()
{
    const QString chosen = qEnvironmentVariable("CONFIGURATOR_LOCK_DIR");
    if (!chosen.isEmpty())
        return chosen;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

QString path(const QString &folder, Kind kind, const QString &name)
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
    const QString prefix = kind == Kind::Card ? QStringLiteral("zelmar-card-") : QStringLiteral("zelmar-serial-");
    return QDir(folder).filePath(prefix + safe + QStringLiteral(".lock"));
}

} // namespace SendingLocks

SendingLock::SendingLock(const QString &folder, SendingLocks::Kind kind, const QString &name)
    : m_name(name)
{
    QDir().mkpath(folder);
    m_file = std::make_unique<QLockFile>(SendingLocks::path(folder, kind, name));
    // Only a lock whose process is gone is stale, however old it is: a long
    // write holds its card for hours.
    m_file->setStaleLockTime(0);
}

SendingLock::~SendingLock()
{
    if (m_locked)
        m_file->unlock();
}

bool SendingLock::tryLock()
{
    if (!m_locked)
        m_locked = m_file->tryLock(0);
    return m_locked;
}

QString SendingLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_locked || !m_file->getLockInfo(&pid, &host, &application))
        return QString();
    return application.isEmpty() ? QStringLiteral("%1").arg(pid) : QStringLiteral("%1 (%2)").arg(pid).arg(application);
}
