// configurator-cli: see CommandLine.h and the README's section on it.
#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFile>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    // A second Ctrl+C ends the program at once.
    if (g_interrupted)
        std::_Exit(130);
    g_interrupted = 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The report draws pages, which needs the GUI application object; it
    // draws on no screen, so it needs no display either.
    const bool report = argc > 1 && qstrcmp(argv[1], "report") == 0;
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(report ? new QGuiApplication(argc, argv)
                                                          : new QCoreApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CONFIGURATOR_VERSION));

    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    QFile out;
    QFile err;
    QFile in;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    in.open(stdin, QIODevice::ReadOnly);

    CliEnvironment env;
    env.out = &out;
    env.err = &err;
    env.in = &in;
    env.errIsTerminal = isatty(STDERR_FILENO) == 1;
    env.interrupted = &g_interrupted;
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runCommandLine(args, env);
}
