/*
 * Moves the process into its own network namespace and configures it by running the ip command.
 * enterAtStart() must succeed before the rest is of use; it records the result in g_available and
 * g_reason. addVethPair() then builds on that setup, with ip() for links and routes and
 * acceptOwnAddresses() for the kernel settings.
 */
#include "NetNamespace.h"

#include "Unshare.h"

#include <QFile>
#include <QVector>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <cstdio>
#include <unistd.h>

namespace {

bool g_available = false;
QString g_reason = QStringLiteral("not entered");

QString ipCommand()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (!found.isEmpty())
        return found;
    // A user's PATH often lacks the sbin folders, so the usual places are tried as well.
    for (const char *p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (QFile::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    return QString();
}

} // namespace

namespace NetNamespace {

void enterAtStart()
{
    if (!Unshare::enter(CLONE_NEWNET, &g_reason))
        return;
    if (ipCommand().isEmpty()) {
        g_reason = QStringLiteral("the ip command (iproute2) is missing");
        return;
    }
    // Loopback starts down in a new namespace and must be up before a route can go through it.
    if (!ip({"link", "set", "lo", "up"}) || !ip({"link", "set", "lo", "multicast", "on"})
        || !ip({"route", "add", "232.0.0.0/8", "dev", "lo"})) {
        g_reason = QStringLiteral("cannot set up loopback in the namespace");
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

bool ip(const QStringList &args)
{
    // fork and exec rather than QProcess: this runs before the application
    // object exists.
    const QByteArray program = QFile::encodeName(ipCommand());
    // argv points into these byte arrays, so storage must be complete before the pointers are
    // taken and must not change until execv. The list ends with a null pointer, as execv requires.
    QVector<QByteArray> storage;
    storage.append(program);
    for (const QString &a : args)
        storage.append(a.toLocal8Bit());
    QVector<char *> argv;
    for (QByteArray &s : storage)
        argv.append(s.data());
    argv.append(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait. Without the retry, status would still be 0 and read as
    // success. A child whose execv failed exits with 127 and is reported below.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "ip %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        return false;
    }
    return true;
}

bool addVethPair(const QString &first, const QString &firstAddress, const QString &second,
                 const QString &secondAddress)
{
    return ip({"link", "add", first, "type", "veth", "peer", "name", second})
        && ip({"addr", "add", firstAddress + "/24", "dev", first})
        && ip({"addr", "add", secondAddress + "/24", "dev", second}) && ip({"link", "set", first, "up"})
        && ip({"link", "set", second, "up"}) && ip({"link", "set", first, "multicast", "on"})
        && ip({"link", "set", second, "multicast", "on"})
        && ip({"route", "replace", "232.0.0.0/8", "dev", first}) && acceptOwnAddresses({first, second});
}

bool acceptOwnAddresses(const QStringList &interfaces)
{
    // Both ends live in this one namespace, so a datagram that left one end
    // arrives at the other with a local source address: without these it is
    // dropped as a martian.
    QStringList names = interfaces;
    // For rp_filter the kernel uses the higher of the "all" value and the interface's own, so
    // clearing just the interface would not be enough.
    names.prepend(QStringLiteral("all"));
    for (const QString &name : qAsConst(names)) {
        const QByteArray base = "/proc/sys/net/ipv4/conf/" + name.toLocal8Bit();
        if (!Unshare::writeFile((base + "/accept_local").constData(), "1")
            || !Unshare::writeFile((base + "/rp_filter").constData(), "0"))
            return false;
    }
    return true;
}

} // namespace NetNamespace
