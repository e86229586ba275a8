// The main window left alone with a project loaded: the processor time the
// configurator spends while nothing happens, goal under 1 % of a core.
// The whole main window (main.qml) with the real core and the status
// receiver, as the application starts them. The user first opens File >
// Load project in a folder whose files change all the time (a process
// touches one every 50 ms, as a home folder sees), then the project is
// loaded through the core's load slot, as the dialog's answer does: a file
// dialog kept after use went on watching that folder and cost 5 % of a core.
// Measured at 2,000 stations over BENCH_IDLE_SECONDS (default 60),
// BENCH_REPEATS runs (default 3, median), and once at a small site. Runs on
// the platform it is given: under Xvfb (xcb) that is the user's path, with
// the widget file dialog; the offscreen platform leaves out the window
// system.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "net/Receiver.h"
#include "Site.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

struct Idle
{
    double percent = 0; // of one core
    int frames = 0;
};

Idle idleRun(int stations, int seconds, const QString &busyFolder)
{
    const ProjectDocument site = Kit::site(stations);
    const QString path = QDir::current().filePath(QStringLiteral("idle-%1.json").arg(stations));
    Kit::writeFile(path, serializeProjectDocument(site.stations, site.groups));

    Receiver receiver;
    AppCore core;
    RuTranslator translator(QCoreApplication::instance());
    QQmlApplicationEngine engine;
    publishContextObjects(engine.rootContext(), &core, &translator, &receiver);
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                  : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    Idle out;
    if (!window) {
        std::fprintf(stderr, "the main window did not load\n");
        return out;
    }
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "the main window was not shown\n");
    // The load dialog, shown on the busy folder, then cancelled.
    if (QObject *action = window->findChild<QObject *>(QStringLiteral("actionLoadProject")))
        QMetaObject::invokeMethod(action, "trigger");
    if (QObject *dialog = window->findChild<QObject *>(QStringLiteral("loadDialog"))) {
        dialog->setProperty("folder", QUrl::fromLocalFile(busyFolder));
        QTest::qWait(1000);
        QMetaObject::invokeMethod(dialog, "reject");
    } else {
        std::fprintf(stderr, "the load dialog did not open\n");
    }
    core.loadListOfStationAndGroupsQJson(path);
    if (qEnvironmentVariableIsSet("BENCH_IDLE_SELECT")) {
        QTest::qWait(500);
        if (auto *row = window->findChild<QQuickItem *>(QStringLiteral("stationRow1")))
            QTest::mouseClick(window, Qt::LeftButton, {},
                              row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    }
    // Whatever the load started (layout, frames) runs out first.
    QTest::qWait(3000);
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++out.frames; });
    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // Not QTest::qWait: it wakes every few milliseconds by itself.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    out.percent = 100.0 * (processCpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    Bench::QuietLogs quiet;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const int seconds = qEnvironmentVariableIntValue("BENCH_IDLE_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("BENCH_IDLE_SECONDS")
                            : 60;
    const int runs = std::max(1, qEnvironmentVariableIntValue("BENCH_REPEATS") > 0
                                     ? qEnvironmentVariableIntValue("BENCH_REPEATS")
                                     : 3);
    // The busy folder's writer is a process of its own: its time is not ours.
    const QString busyFolder = dir.filePath(QStringLiteral("busy"));
    QDir().mkpath(busyFolder);
    QProcess writer;
    writer.setWorkingDirectory(busyFolder);
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("i=0; while :; do i=$(( (i + 1) % 200 )); : > f$i; sleep 0.05; done")});
    writer.waitForStarted();
    for (int stations : {2000, 5}) {
        QVector<double> percents;
        int frames = 0;
        const int siteRuns = stations == 2000 ? runs : 1;
        for (int i = 0; i < siteRuns; ++i) {
            const Idle idle = idleRun(stations, seconds, busyFolder);
            percents.append(idle.percent);
            frames = std::max(frames, idle.frames);
            std::fprintf(stderr, "  idle %d stations, run %d: %.2f %% of a core, %d frames in %d s\n", stations, i,
                         idle.percent, idle.frames, seconds);
        }
        std::sort(percents.begin(), percents.end());
        const double median = percents[percents.size() / 2];
        Bench::figureRow(QStringLiteral("idle main window, %1 stations, %2 s (%3, median of %4; range %5-%6 %)")
                             .arg(stations)
                             .arg(seconds)
                             .arg(QGuiApplication::platformName())
                             .arg(siteRuns)
                             .arg(percents.first(), 0, 'f', 2)
                             .arg(percents.last(), 0, 'f', 2),
                         QStringLiteral("%1 % of a core").arg(median, 0, 'f', 2), QStringLiteral("-"), QString(),
                         QStringLiteral("< 1 %"), median < 1.0);
    }
    writer.kill();
    writer.waitForFinished();
    return 0;
}
