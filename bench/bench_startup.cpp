// Start-up until the GUI thread is free after the first frame: the
// configurator (build/configurator) against the smallest Qt Quick Controls 2
// window with the same application class and style (startup_minimal), run in
// turn, each from the process's start to the line "first frame" it writes on
// its standard output when CONFIGURATOR_QUIT_AT_FIRST_FRAME is set: once its
// first frame is on screen and the GUI thread has run what that set off
// (the configurator makes its hidden editors then) and is about to wait for
// events (app/BenchProbe.h, the same code in both), on an Xvfb display of the
// benchmark's own (BENCH_DISPLAY, default :66) inside a network namespace (the
// configurator joins the stations' group at start). Each draws as it would
// for a user: the configurator chooses its scene graph (and that choice's
// cost is counted), the minimal window takes Qt's default. Goal: at most 1.5
// times the peer.
#include "BenchSupport.h"
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <vector>

namespace {

// From the process's start to the line it writes at its first frame.
double runToFirstFrame(const QString &program, const QProcessEnvironment &env, const QString &dir, bool *ok)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, QStringList());
    double ms = -1;
    QByteArray out;
    while (ms < 0 && p.waitForReadyRead(20000)) {
        out += p.readAllStandardOutput();
        if (out.contains("first frame"))
            ms = t.nsecsElapsed() / 1e6;
    }
    const bool finished = p.waitForFinished(20000);
    *ok = *ok && ms >= 0 && finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!finished) {
        p.kill();
        p.waitForFinished(2000);
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString figure = QStringLiteral("start-up of the main window (Xvfb, process start until the GUI thread "
                                          "is free after the first frame)");
    const QString goal = QStringLiteral("<= 1.5 x the minimal window");
    if (::unshare(CLONE_NEWNET) != 0
        || std::system("ip link set lo up && ip link set lo multicast on && ip route add 232.0.0.0/8 dev lo") != 0) {
        Bench::skippedRow(figure, QStringLiteral("-"), goal, QStringLiteral("no network namespace (needs root)"));
        return 0;
    }
    const QString display = qEnvironmentVariable("BENCH_DISPLAY", QStringLiteral(":66"));
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(5000)) {
        Bench::skippedRow(figure, QStringLiteral("-"), goal, QStringLiteral("Xvfb could not start"));
        return 0;
    }
    QThread::msleep(1000);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("CONFIGURATOR_QUIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), QDir::tempPath());
    // Settings of its own, the language English, whatever the machine's.
    QTemporaryDir settings;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    Kit::writeLanguageSetting(settings.path());
    const QString dir = QCoreApplication::applicationDirPath();
    const QString configurator = dir + QStringLiteral("/../configurator");
    const QString minimal = dir + QStringLiteral("/startup_minimal");

    QTemporaryDir work; // the configurator reads "history" where it starts
    bool ok = true;
    runToFirstFrame(configurator, env, work.path(), &ok); // warm the page cache for both
    runToFirstFrame(minimal, env, work.path(), &ok);
    const int runs = Bench::repeats(9);
    std::vector<double> subject, peer;
    for (int i = 0; i < runs; ++i) {
        subject.push_back(runToFirstFrame(configurator, env, work.path(), &ok));
        peer.push_back(runToFirstFrame(minimal, env, work.path(), &ok));
    }
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    const Bench::Spread s = Bench::spreadOf(subject);
    const Bench::Spread p = Bench::spreadOf(peer);
    const double ratio = p.median > 0 ? s.median / p.median : 0;
    Bench::figureRow(figure, Bench::spreadText(s),
                     QStringLiteral("the minimal Qt Quick Controls 2 window: %1").arg(Bench::spreadText(p)),
                     Bench::ratio(ratio), goal, ok && ratio <= 1.5);
    if (!ok)
        std::fprintf(stderr, "a run did not reach its first frame\n");
    return 0;
}
