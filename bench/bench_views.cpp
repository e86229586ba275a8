// What a user feels in the whole main window (qrc:/main.qml with its menu,
// navigator, groups editor and station editor), with the real core, on the
// offscreen platform with the software scene graph. Every figure is the
// median of its runs with the lowest and highest, timed from the user's act
// (a key press, a click, a device report handed to the window) to the frame
// that shows it:
//   opening the site (File > Open's slot) and saving it (the Save slot, with
//   the default logging: its lines go to standard error);
//   a keystroke in "Station Name" (the station of row 0 selected);
//   selecting the station of row 1, which has 128 keys, after row 0;
//   adding a station ("Add device") and removing one ("Remove device");
//   the programmer window: one device report, and a whole "Read
//   configuration" round in which every station answers once;
//   the resident memory the site adds, at its peak: opening it (every size
//   is opened first, smallest first), and once its other figures are taken
//   (printed only).
// At 200, 2,000 and 20,000 stations (Kit::site, 32 keys each).
// Runs in a network namespace of its own (root) for the programmer window's
// Receiver; without one those figures are skipped.
//   BENCH_SCREENSHOTS=dir saves the two windows at 200 stations (under Xvfb:
//   QT_QPA_PLATFORM=xcb), BENCH_LANGUAGE=1 shows them in Russian.
//   BENCH_ROUND_LIMIT=n times the round on its first n reports only and
//   scales it to the site (for a build where a report costs the whole list).
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "net/Receiver.h"
#include "QuickDriver.h"
#include "Site.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Kit::writeFile;

constexpr int kBigStationRow = 1; // the station with 128 keys

bool enterNamespace()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    return std::system("ip link set lo up && ip link set lo multicast on") == 0;
}

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A window's frames, counted.
class Frames
{
public:
    explicit Frames(QQuickWindow *w) : m_window(w)
    {
        QObject::connect(w, &QQuickWindow::frameSwapped, [this] { ++m_count; });
    }
    // Runs `act` and returns the milliseconds until the next frame of the
    // window is on screen (a frame rendered during `act` counts).
    double toNextFrame(const std::function<void()> &act)
    {
        const int before = m_count;
        QElapsedTimer t;
        t.start();
        act();
        while (m_count == before && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (m_count == before)
            std::fprintf(stderr, "no frame came\n");
        return t.nsecsElapsed() / 1e6;
    }

private:
    QQuickWindow *m_window;
    int m_count = 0;
};

void settle(int ms = 150)
{
    QTest::qWait(ms);
}

void click(QQuickWindow *w, QQuickItem *target)
{
    if (!target) {
        std::fprintf(stderr, "nothing to click\n");
        return;
    }
    const QPointF at(target->width() / 2, target->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, {}, target->mapToScene(at).toPoint());
}

QQuickItem *item(QObject *root, const QString &name)
{
    return qobject_cast<QQuickItem *>(Quick::findNamed(root, name));
}

// `runs` timings of `act` (run i) to the next frame, `prepare` untimed before
// each; `handlers`, when given, gets the time of `act` alone (a key press or
// click is handled within it, a frame comes after).
Bench::Spread frames(Frames &f, int runs, const char *label, const std::function<void()> &prepare,
                     const std::function<void(int)> &act, Bench::Spread *handlers = nullptr)
{
    std::vector<double> ms;
    std::vector<double> own;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        ms.push_back(f.toNextFrame([&] {
            QElapsedTimer t;
            t.start();
            act(i);
            own.push_back(t.nsecsElapsed() / 1e6);
        }));
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::fprintf(stderr, "  %s %2d: %.2f ms (handlers %.2f ms)\n", label, i, ms.back(), own.back());
    }
    if (handlers)
        *handlers = Bench::spreadOf(own);
    return Bench::spreadOf(ms);
}

struct SiteFigures
{
    int stations = 0;
    qint64 fileBytes = 0;
    Bench::Spread open, save, savePeer, keystroke, selection, add, remove, report, reportHandled;
    Bench::Spread keystrokeHandled, selectionHandled, addHandled, removeHandled;
    double round = 0;      // ms, the whole round
    int roundReports = 0;  // reports actually timed in the round
    long memoryKb = 0;     // peak resident growth, opening the site
    long sessionKb = -1;   // the same once every figure of the site is taken (one size only)
    bool checked = true;
};

class MainWindow
{
public:
    MainWindow(QQmlEngine &engine)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/main.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        // Room for every view, as on the 1920 x 1000 screen the window is
        // made for (the offscreen screen is smaller).
        m_window->setVisibility(QWindow::Windowed);
        m_window->resize(1920, 1000);
        m_frames = std::make_unique<Frames>(m_window.get());
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            std::fprintf(stderr, "the main window was not shown\n");
        m_window->requestActivate();
        (void)QTest::qWaitForWindowActive(m_window.get());
        settle(300);
    }
    bool ok() const { return m_window != nullptr; }
    QQuickWindow *window() const { return m_window.get(); }
    Frames &frames() { return *m_frames; }

private:
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<Frames> m_frames;
};

QString sitePath(int stations)
{
    return QDir::current().filePath(QStringLiteral("site-%1.json").arg(stations));
}

// The site files are made by a child process: building and writing a site
// would otherwise stay in this process's peak, which is to hold what opening
// a file costs, as in a user's configurator.
bool writeSites(const std::vector<int> &sizes)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        bool written = true;
        for (const int stations : sizes) {
            ProjectDocument site = Kit::site(stations);
            const ProjectDocument big = Kit::site(3, 128);
            site.stations[kBigStationRow].keys = big.stations[kBigStationRow].keys;
            const QString path = sitePath(stations);
            if (!writeFile(path, serializeProjectDocument(site.stations, site.groups))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                written = false;
            }
        }
        std::fflush(stderr);
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int fileRunsAt(int stations)
{
    return stations >= 20000 ? 5 : 7;
}

// Open: the project replaces the last one, the views refill. Every size is
// opened, smallest first, before anything else is measured, so that the
// peak holds the opening of the site and not what the other figures of a
// smaller site left in the heap.
void openSite(MainWindow &main, AppCore &core, int stations, long baselineKb, SiteFigures *out)
{
    out->stations = stations;
    const QString path = sitePath(stations);
    out->fileBytes = QFileInfo(path).size();
    out->open = frames(main.frames(), fileRunsAt(stations), "open",
                       [&] { core.resetCurrentStateForProject(); settle(200); },
                       [&](int) { core.loadListOfStationAndGroupsQJson(path); });
    settle(300);
    out->memoryKb = statusKb("VmHWM:") - baselineKb;
}

void measureFigures(QQmlEngine &engine, MainWindow &main, AppCore &core, Receiver *receiver, SiteFigures *figures);

void measureSite(QQmlEngine &engine, MainWindow &main, AppCore &core, Receiver *receiver, long baselineKb,
                 SiteFigures *figures)
{
    measureFigures(engine, main, core, receiver, figures);
    // Only alone: otherwise the larger sites' opens are in the peak already.
    if (qEnvironmentVariableIntValue("BENCH_SITE") > 0)
        figures->sessionKb = statusKb("VmHWM:") - baselineKb;
    // The Save slot's peer, after the peak: its tree is the benchmark's own.
    const int stations = figures->stations;
    if (stations <= 2000) {
        QJsonDocument tree = Bench::asJsonDocument(Kit::site(stations));
        const QString path = sitePath(stations);
        figures->savePeer = Bench::spreadMs(fileRunsAt(stations), [&] {
            const QByteArray json = tree.toJson(QJsonDocument::Compact);
            writeFile(path + QStringLiteral(".peer"), json);
        });
    }
}

void measureFigures(QQmlEngine &engine, MainWindow &main, AppCore &core, Receiver *receiver, SiteFigures *figures)
{
    SiteFigures &out = *figures;
    const int stations = out.stations;
    QQuickWindow *w = main.window();
    // The keys go to the main window, as after the user clicked into it.
    w->requestActivate();
    (void)QTest::qWaitForWindowActive(w);
    const QString path = sitePath(stations);
    core.resetCurrentStateForProject();
    settle(200);
    core.loadListOfStationAndGroupsQJson(path);
    settle(300);

    const int runs = Bench::repeats(stations >= 20000 ? 7 : 15);
    const int fileRuns = fileRunsAt(stations);

    QObject *model = Quick::findNamed(w, QStringLiteral("listModelDigitalStation"));
    if (!model || model->property("count").toInt() != stations) {
        std::fprintf(stderr, "the navigator does not list the %d stations\n", stations);
        out.checked = false;
    }

    // Save, with the logging as it is by default.
    out.save = Bench::spreadMs(fileRuns, [&] { core.saveListOfStationAndGroupsQJson(); });

    // Selection: from row 0 (32 keys) to row 1 (128 keys).
    out.selection = frames(
        main.frames(), runs, "selection",
        [&] {
            click(w, item(w, QStringLiteral("stationRow0")));
            settle(250);
        },
        [&](int) { click(w, item(w, QStringLiteral("stationRow%1").arg(kBigStationRow))); }, &out.selectionHandled);
    settle(250);
    QObject *keyTable = Quick::findNamed(w, QStringLiteral("keyTable"));
    QObject *keys = keyTable ? keyTable->property("model").value<QObject *>() : nullptr;
    if (!keys || keys->property("count").toInt() != 128) {
        std::fprintf(stderr, "the editor does not show the 128 keys\n");
        out.checked = false;
    }

    // Keystrokes in the name of the station of row 0, one every 100 ms.
    click(w, item(w, QStringLiteral("stationRow0")));
    settle(250);
    QQuickItem *nameField = item(w, QStringLiteral("stationNameField"));
    click(w, nameField);
    settle(250);
    if (!nameField || !nameField->hasActiveFocus()) {
        std::fprintf(stderr, "the Station Name field has no focus\n");
        out.checked = false;
    }
    const QString before = core.listOfStations.at(0).name;
    out.keystroke = frames(main.frames(), runs, "keystroke", [&] { settle(100); },
                           [&](int i) { QTest::keyClick(w, char('a' + i % 26)); }, &out.keystrokeHandled);
    if (core.listOfStations.at(0).name.size() != before.size() + runs) {
        std::fprintf(stderr, "the keystrokes did not reach the core\n");
        out.checked = false;
    }
    QObject *navigatorModel = Quick::findNamed(w, QStringLiteral("listModelDigitalStation"));
    const QStringList shown = Quick::rows(navigatorModel, {QStringLiteral("name")});
    if (shown.value(0) != core.listOfStations.at(0).name) {
        std::fprintf(stderr, "the navigator does not show the new name\n");
        out.checked = false;
    }

    // "Add device", then "Remove device" on the station of row 2.
    out.add = frames(main.frames(), runs, "add", [&] { settle(150); },
                     [&](int) { click(w, item(w, QStringLiteral("addDeviceButton"))); }, &out.addHandled);
    out.remove = frames(
        main.frames(), runs, "remove",
        [&] {
            click(w, item(w, QStringLiteral("stationRow2")));
            settle(200);
        },
        [&](int) { click(w, item(w, QStringLiteral("removeDeviceButton"))); }, &out.removeHandled);
    if (core.listOfStations.size() != stations) {
        std::fprintf(stderr, "adding and removing left %d stations\n", int(core.listOfStations.size()));
        out.checked = false;
    }

    // The programmer window, opened as the menu opens it.
    if (receiver) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/programmer_window.qml")));
        std::unique_ptr<QQuickWindow> programmer(qobject_cast<QQuickWindow *>(component.create()));
        if (!programmer) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            out.checked = false;
            return;
        }
        Frames programmerFrames(programmer.get());
        (void)QTest::qWaitForWindowExposed(programmer.get());
        settle(300);
        auto report = [&](int station, int version) {
            const Station &s = core.listOfStations.at(station);
            emit receiver->statusChangedJson(s.id.mid(4), QString::number(version),
                                             QStringLiteral("a.bin"), QStringLiteral("00:11:22:33:44:55"),
                                             s.ip);
        };
        // Reports of stations whose rows are on screen, after the first of
        // the round (which shows the status list).
        core.readStatusFromStations(QString());
        report(0, 1);
        settle(300);
        std::vector<double> handled;
        out.report = frames(programmerFrames, runs, "report", [&] { settle(50); }, [&](int i) {
            QElapsedTimer t;
            t.start();
            report(1 + i % 12, 2 + i);
            handled.push_back(t.nsecsElapsed() / 1e6);
        });
        out.reportHandled = Bench::spreadOf(handled);

        // A whole round: every station answers once, the window handles each.
        bool ok = false;
        const int limit = qEnvironmentVariableIntValue("BENCH_ROUND_LIMIT", &ok);
        out.roundReports = ok && limit > 0 ? std::min(limit, stations) : stations;
        core.readStatusFromStations(QString());
        settle(200);
        QElapsedTimer t;
        t.start();
        for (int s = 0; s < out.roundReports; ++s) {
            report(s, 9);
            QCoreApplication::processEvents();
        }
        out.round = t.nsecsElapsed() / 1e6 * stations / out.roundReports;
        // BENCH_SCREENSHOTS=dir: the windows as they are now, for a look.
        const QString shots = qEnvironmentVariable("BENCH_SCREENSHOTS");
        if (!shots.isEmpty() && stations == 200) {
            core.programmer()->setStationTicked(core.listOfStations.at(1).id, true);
            core.programmer()->setStationTicked(core.listOfStations.at(3).id, true);
            settle(300);
            programmer->grabWindow().save(shots + QStringLiteral("/programmer.png"));
            w->grabWindow().save(shots + QStringLiteral("/main.png"));
        }
        QObject *devices = Quick::modelOf(programmer.get(), QStringLiteral("deviceList"));
        const QStringList colours = Quick::rows(devices, {QStringLiteral("colorStatus")});
        if (out.roundReports == stations && colours.count(QStringLiteral("green")) != stations) {
            std::fprintf(stderr, "the round left %d of %d rows green\n",
                         int(colours.count(QStringLiteral("green"))), stations);
            out.checked = false;
        }
    }
}

QString spread(const Bench::Spread &s)
{
    return Bench::spreadText(s);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool isolated = enterNamespace();
    Bench::useOffscreenQuick();

    QTemporaryDir dir; // the core reads and writes "history" in the working directory
    QDir::setCurrent(dir.path());
    // BENCH_SITE=n measures one size only (for a quick look; the table needs all three).
    const int only = qEnvironmentVariableIntValue("BENCH_SITE");
    std::vector<int> sizes;
    for (const int stations : Bench::kSiteSizes)
        if (only <= 0 || stations == only)
            sizes.push_back(stations);
    // Before the application exists: the child is a plain copy of this
    // process, with no threads.
    if (!writeSites(sizes)) {
        std::fprintf(stderr, "the site files were not written\n");
        return 1;
    }

    QGuiApplication app(argc, argv);

    QQmlEngine engine;
    AppCore core;
    RuTranslator translator(&app);
    std::unique_ptr<Receiver> receiver;
    if (isolated)
        receiver = std::make_unique<Receiver>();
    else
        std::fprintf(stderr, "no network namespace (needs root): the programmer window is not measured\n");
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(engine.rootContext(), &core, &translator, receiver.get());

    MainWindow main(engine);
    if (!main.ok())
        return 1;
    if (qEnvironmentVariableIntValue("BENCH_LANGUAGE") == 1) {
        translator.updateLanguage(RuLang::RUS);
        core.setCurrentLanguage(1);
        settle(300);
    }
    const long baselineKb = statusKb("VmRSS:");

    SiteFigures at[3];
    for (int i = 0; i < 3; ++i)
        if (only <= 0 || Bench::kSiteSizes[i] == only)
            openSite(main, core, Bench::kSiteSizes[i], baselineKb, &at[i]);
    for (int i = 0; i < 3; ++i) {
        if (only > 0 && Bench::kSiteSizes[i] != only)
            continue;
        measureSite(engine, main, core, receiver.get(), baselineKb, &at[i]);
        const SiteFigures &f = at[i];
        std::fprintf(stderr,
                     "%6d stations (%.1f MB): open %s; save %s; keystroke %s; selection %s; add %s; remove %s; "
                     "report %s (handlers %s); round %s over %d reports; peak memory +%ld kB%s\n",
                     f.stations, f.fileBytes / 1e6, qPrintable(spread(f.open)), qPrintable(spread(f.save)),
                     qPrintable(spread(f.keystroke)), qPrintable(spread(f.selection)), qPrintable(spread(f.add)),
                     qPrintable(spread(f.remove)), qPrintable(spread(f.report)), qPrintable(spread(f.reportHandled)), qPrintable(Bench::ms(f.round)),
                     f.roundReports, f.memoryKb,
                     f.sessionKb < 0 ? ""
                                     : qPrintable(QStringLiteral(" (+%1 kB after every figure)").arg(f.sessionKb)));
    }
    const SiteFigures &mid = at[1];
    const SiteFigures &big = at[2];
    const bool ok = mid.checked && big.checked;
    const QString to = QStringLiteral(", to the frame (main window)");

    auto row = [&](const QString &figure, const SiteFigures &f, const Bench::Spread &s, const Bench::Spread &own,
                   double goal) {
        // (QTest delivers a key press or click with the frame it causes, so
        // the handlers alone are not told apart here: BENCH_VERBOSE shows them.)
        Q_UNUSED(own)
        Bench::figureRow(figure.arg(QLocale(QLocale::English).toString(f.stations)) + to, spread(s),
                         QStringLiteral("-"), QString(), QStringLiteral("< %1 ms").arg(goal),
                         f.checked && s.median < goal);
    };
    row(QStringLiteral("a keystroke in Station Name, %1 stations"), mid, mid.keystroke, mid.keystrokeHandled, 8);
    row(QStringLiteral("a keystroke in Station Name, %1 stations"), big, big.keystroke, big.keystrokeHandled, 16);
    row(QStringLiteral("selecting a station with 128 keys, %1 stations"), mid, mid.selection, mid.selectionHandled, 8);
    row(QStringLiteral("selecting a station with 128 keys, %1 stations"), big, big.selection, big.selectionHandled, 16);
    row(QStringLiteral("\"Add device\", %1 stations"), big, big.add, big.addHandled, 16);
    row(QStringLiteral("\"Remove device\", %1 stations"), big, big.remove, big.removeHandled, 16);

    if (receiver) {
        for (const SiteFigures *f : {&mid, &big})
            Bench::figureRow(QStringLiteral("one device report with the programmer window open, %1 stations: the "
                                            "window's handlers and the core's slot (a row on screen)")
                                 .arg(QLocale(QLocale::English).toString(f->stations)),
                             spread(f->reportHandled),
                             QStringLiteral("to the window's next frame: %1").arg(spread(f->report)), QString(),
                             QStringLiteral("< 0.5 ms"), f->checked && f->reportHandled.median < 0.5);
        for (const SiteFigures *f : {&mid, &big}) {
            const double goal = f->stations >= 20000 ? 10000 : 1000;
            const QString how = f->roundReports == f->stations
                ? QStringLiteral("all %1 reports").arg(f->stations)
                : QStringLiteral("%1 of %2 reports timed, scaled").arg(f->roundReports).arg(f->stations);
            Bench::figureRow(QStringLiteral("a whole \"Read configuration\" round, every station answering, %1 "
                                            "stations: window time (%2)")
                                 .arg(QLocale(QLocale::English).toString(f->stations), how),
                             Bench::ms(f->round), QStringLiteral("-"), QString(),
                             QStringLiteral("< %1 s").arg(goal / 1000), f->checked && f->round < goal);
        }
    } else {
        Bench::skippedRow(QStringLiteral("one device report with the programmer window open"), QStringLiteral("-"),
                          QStringLiteral("< 0.5 ms"), QStringLiteral("no network namespace (needs root)"));
    }

    const double bound = 0.5 * mid.savePeer.median;
    Bench::figureRow(QStringLiteral("the Save slot with default logging, 2,000 stations (%1 MB)")
                         .arg(mid.fileBytes / 1e6, 0, 'f', 1),
                     spread(mid.save),
                     QStringLiteral("QJsonDocument::toJson(Compact) of a tree built beforehand, and writing it: %1")
                         .arg(spread(mid.savePeer)),
                     Bench::ratio(mid.savePeer.median > 0 ? mid.save.median / mid.savePeer.median : 0),
                     QStringLiteral("<= 0.5 x peer"), mid.checked && mid.save.median <= bound);
    Bench::figureRow(QStringLiteral("File > Open of a 20,000-station site (%1 MB), to the frame")
                         .arg(big.fileBytes / 1e6, 0, 'f', 0),
                     spread(big.open), QStringLiteral("-"), QString(), QStringLiteral("< 1 s"),
                     big.checked && big.open.median < 1000);
    Bench::figureRow(QStringLiteral("Save of a 20,000-station site, default logging"), spread(big.save),
                     QStringLiteral("-"), QString(), QStringLiteral("< 1 s"), big.checked && big.save.median < 1000);
    for (const SiteFigures *f : {&mid, &big}) {
        const double ratio = double(f->memoryKb) * 1024 / f->fileBytes;
        Bench::figureRow(QStringLiteral("peak resident memory the site adds, %1 stations, opened in the main window")
                             .arg(QLocale(QLocale::English).toString(f->stations)),
                         QStringLiteral("%1 MB").arg(f->memoryKb / 1024.0, 0, 'f', 0),
                         QStringLiteral("the file: %1 MB").arg(f->fileBytes / 1e6, 0, 'f', 1), Bench::ratio(ratio),
                         QStringLiteral("<= 2.5 x the file"), ok && ratio <= 2.5);
    }

    const Bench::Spread keystroke[3] = {at[0].keystroke, at[1].keystroke, at[2].keystroke};
    Bench::scaleRow(QStringLiteral("keystroke in Station Name, to the frame"), keystroke);
    const Bench::Spread selection[3] = {at[0].selection, at[1].selection, at[2].selection};
    Bench::scaleRow(QStringLiteral("selecting a 128-key station, to the frame"), selection);
    if (receiver) {
        const Bench::Spread report[3] = {at[0].reportHandled, at[1].reportHandled, at[2].reportHandled};
        Bench::scaleRow(QStringLiteral("one device report, programmer window, its handlers"), report);
        const Bench::Spread reportFrame[3] = {at[0].report, at[1].report, at[2].report};
        Bench::scaleRow(QStringLiteral("one device report, programmer window, to its frame"), reportFrame);
    }
    const Bench::Spread open[3] = {at[0].open, at[1].open, at[2].open};
    Bench::scaleRow(QStringLiteral("File > Open, to the frame"), open);
    const Bench::Spread save[3] = {at[0].save, at[1].save, at[2].save};
    Bench::scaleRow(QStringLiteral("Save slot, default logging"), save);
    return 0;
}
