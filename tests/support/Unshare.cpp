/*
 * Tries unshare directly, then together with a user namespace whose id 0 is mapped to the caller
 * through /proc.
 */
#include "Unshare.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace Unshare {

bool writeFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

bool enter(int cloneFlags, QString *reason)
{
    // Read before unshare, because inside a user namespace without a map the real ids are no
    // longer visible.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(cloneFlags) == 0)
        return true;
    const int rootErr = errno;
    // Not root: a user namespace gives this process the right to set up the
    // namespaces it creates alongside.
    if (::unshare(CLONE_NEWUSER | cloneFlags) != 0) {
        *reason = QStringLiteral("unshare failed: %1 / %2")
                      .arg(QString::fromLocal8Bit(std::strerror(rootErr)), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // An unprivileged process may write gid_map only after setgroups is denied.
    writeFile("/proc/self/setgroups", "deny");
    // User 1000 gives "0 1000 1": one id, 0 inside, 1000 outside.
    if (!writeFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
        || !writeFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1")) {
        *reason = QStringLiteral("cannot map the user into the new user namespace");
        return false;
    }
    return true;
}

} // namespace Unshare
