// Revisions on a 20,000-station site (Kit::site, 32 keys each, 125 MB):
//   configurator-cli diff of two files that differ in 1 % of their keys, as
//   a user runs it (the program started, both files read, compared, the
//   6,400 lines written), timed from the start to its exit, goal under 1 s;
//   its peak resident memory (the child's ru_maxrss), goal under 3 x the two
//   files;
//   configurator-cli merge of three such files (ours and theirs each change
//   other keys and add stations), the result and its conflicts written,
//   goal under 2 s;
//   the Compare window (qrc:/compare_window.qml, the real core and the
//   documents, offscreen with the software scene graph) listing 10,000
//   changes: the list moved by 3 rows at a time from its top to its bottom,
//   as each frame of a scroll moves it, each step timed to the frame that
//   shows it, goal median and 95th percentile under 16 ms; beside it a page
//   at a time (the scroll bar's page, Page Down). The wheel event's delivery
//   and a flick's animation are left out: a wheel notch starts an animation
//   that moves the list by such steps, frame after frame.
// The site files are written by a child process before anything is timed.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "project/Project.h"
#include "project/ProjectCompare.h"
#include "project/ProjectDiff.h"
#include "QuickDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kStations = 20000;

// Every hundredth key of the site gets another function: 1 % of the keys.
ProjectDocument changedKeys(ProjectDocument p, int offset)
{
    qint64 n = 0;
    for (Station &s : p.stations)
        for (StationKey &k : s.keys)
            if (n++ % 100 == offset)
                k.function = k.function == QLatin1String("7") ? QStringLiteral("3") : QStringLiteral("7");
    return p;
}

ProjectDocument withAdded(ProjectDocument p, int first, int count)
{
    for (int i = 0; i < count; ++i)
        p.stations.insert(p.stations.size() / 2 + i,
                          Kit::numberedStation(first + i, QStringLiteral("10.200.%1.%2").arg(i / 250).arg(i % 250 + 1)));
    return p;
}

struct Files
{
    QString base, ours, theirs, other;
    qint64 bytes(const QString &path) const { return QFileInfo(path).size(); }
};

// Written by a child, so that this process never holds the records.
bool writeFiles(const Files &f)
{
    const pid_t child = fork();
    if (child == 0) {
        const ProjectDocument base = Kit::site(kStations);
        const ProjectDocument ours = withAdded(changedKeys(base, 17), 60000, 50);
        const ProjectDocument theirs = withAdded(changedKeys(base, 61), 62000, 50);
        bool ok = Kit::writeFile(f.base, serializeProjectDocument(base.stations, base.groups));
        ok = ok && Kit::writeFile(f.ours, serializeProjectDocument(ours.stations, ours.groups));
        ok = ok && Kit::writeFile(f.theirs, serializeProjectDocument(theirs.stations, theirs.groups));
        const ProjectDocument other = changedKeys(base, 17);
        ok = ok && Kit::writeFile(f.other, serializeProjectDocument(other.stations, other.groups));
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ProgramRun
{
    double ms = 0;
    qint64 peakKb = 0;
    int status = -1;
};

// The program as a shell runs it, its output to /dev/null.
ProgramRun runProgram(const QStringList &args)
{
    QVector<QByteArray> bytes;
    bytes << QByteArrayLiteral(CLI_BINARY);
    for (const QString &a : args)
        bytes << a.toLocal8Bit();
    QVector<char *> argv;
    for (QByteArray &b : bytes)
        argv << b.data();
    argv << nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ProgramRun r;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    r.ms = clock.nsecsElapsed() / 1e6;
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

QString stepText(const std::vector<double> &v)
{
    return QStringLiteral("median %1, p95 %2 (%3 to %4 over %5 steps)")
        .arg(Bench::ms(percentile(v, 0.5)), Bench::ms(percentile(v, 0.95)), Bench::ms(percentile(v, 0)),
             Bench::ms(percentile(v, 1)))
        .arg(v.size());
}

// --- the window ---------------------------------------------------------------------------

class Window
{
public:
    Window(QQmlEngine &engine, const QString &file)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/compare_window.qml")));
        QObject *made = component.createWithInitialProperties(
            {{QStringLiteral("file"), QUrl::fromLocalFile(file).toString()}});
        m_window.reset(qobject_cast<QQuickWindow *>(made));
        if (!m_window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        m_window->resize(1100, 700);
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, [this] { ++m_frames; });
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            std::fprintf(stderr, "the compare window was not shown\n");
    }
    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *item(const char *name) const { return Quick::item(m_window.get(), name); }

    double toNextFrame(const std::function<void()> &act)
    {
        const int before = m_frames;
        QElapsedTimer t;
        t.start();
        act();
        while (m_frames == before && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return t.nsecsElapsed() / 1e6;
    }

private:
    std::unique_ptr<QQuickWindow> m_window;
    int m_frames = 0;
};

// Steps of `pixels` from the top of the list to its end, each as a frame of
// a scroll moves the list (its contentY), timed to the frame that shows it.
std::vector<double> scrollThrough(Window &w, QQuickItem *list, int pixels)
{
    std::vector<double> steps;
    list->setProperty("contentY", 0);
    QTest::qWait(100);
    while (!list->property("atYEnd").toBool()) {
        const qreal y = list->property("contentY").toReal();
        steps.push_back(w.toNextFrame([&] { list->setProperty("contentY", y + pixels); }));
    }
    return steps;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::useOffscreenQuick();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const Files files{dir.filePath("base.json"), dir.filePath("ours.json"), dir.filePath("theirs.json"),
                      dir.filePath("other.json")};
    if (!writeFiles(files)) {
        std::fprintf(stderr, "the site files were not written\n");
        return 1;
    }
    const int runs = Bench::repeats(7);
    const qint64 fileBytes = files.bytes(files.base);

    // diff: the program, start to exit.
    std::vector<double> diffMs;
    qint64 diffPeak = 0;
    int diffStatus = -1;
    for (int i = 0; i < runs; ++i) {
        const ProgramRun r = runProgram({"diff", files.base, files.other});
        diffMs.push_back(r.ms);
        diffPeak = std::max(diffPeak, r.peakKb);
        diffStatus = r.status;
    }
    const Bench::Spread diff = Bench::spreadOf(diffMs);
    std::fprintf(stderr, "diff: %s, exit %d, peak %lld kB\n", qPrintable(Bench::spreadText(diff)), diffStatus,
                 diffPeak);
    Bench::figureRow(QStringLiteral("configurator-cli diff of two 20,000-station files (125 MB each) differing in 1 % "
                                    "of their keys (6,400 lines): the program, start to exit"),
                     Bench::spreadText(diff), QStringLiteral("-"), QString(), QStringLiteral("< 1 s"),
                     diffStatus == 1 && diff.median < 1000);
    const double twoFiles = 2.0 * fileBytes;
    Bench::figureRow(QStringLiteral("peak resident memory of that diff (the highest of its runs)"),
                     QStringLiteral("%1 MB").arg(diffPeak / 1024.0, 0, 'f', 0),
                     QStringLiteral("the two files: %1 MB").arg(twoFiles / 1e6, 0, 'f', 0),
                     Bench::ratio(diffPeak * 1024.0 / twoFiles), QStringLiteral("< 3 x the two files"),
                     diffPeak * 1024.0 < 3 * twoFiles);

    // merge: three files, the result and the conflicts written.
    std::vector<double> mergeMs;
    qint64 mergePeak = 0;
    int mergeStatus = -1;
    for (int i = 0; i < runs; ++i) {
        const ProgramRun r = runProgram({"merge", files.base, files.ours, files.theirs, "-o", dir.filePath("out.json")});
        mergeMs.push_back(r.ms);
        mergePeak = std::max(mergePeak, r.peakKb);
        mergeStatus = r.status;
    }
    const Bench::Spread merge = Bench::spreadOf(mergeMs);
    std::fprintf(stderr, "merge: %s, exit %d, peak %lld kB\n", qPrintable(Bench::spreadText(merge)), mergeStatus,
                 mergePeak);
    Bench::figureRow(QStringLiteral("configurator-cli merge of three 20,000-station files (each side 1 % of the keys "
                                    "and 50 stations of its own), the result written: the program, start to exit"),
                     Bench::spreadText(merge), QStringLiteral("peak memory %1 MB").arg(mergePeak / 1024.0, 0, 'f', 0),
                     QString(), QStringLiteral("< 2 s"), mergeStatus == 0 && merge.median < 2000);

    // The window, 10,000 changes: 2,000 stations, five keys of each.
    QQmlEngine engine;
    AppCore core;
    RuTranslator translator(&app);
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(engine.rootContext(), &core, &translator, nullptr);
    ProjectDocument site = Kit::site(2000);
    ProjectDocument other = site;
    for (Station &s : other.stations)
        for (int k = 0; k < 5; ++k)
            s.keys[k * 6].name += QStringLiteral(" (new)");
    core.listOfStations = site.stations;
    core.savedListOfStations = site.stations;
    core.listOfGroups = site.groups;
    core.savedListOfGroups = site.groups;
    const QString otherPath = dir.filePath("window.json");
    Kit::writeFile(otherPath, serializeProjectDocument(other.stations, other.groups));
    Window window(engine, otherPath);
    QQuickItem *list = window.item("compareList");
    auto *compare = qobject_cast<ProjectCompare *>(Quick::findNamed(window.window(), "projectCompare"));
    if (!list || !compare || compare->changeCount() != 10000) {
        std::fprintf(stderr, "the compare window does not list 10,000 changes (%d)\n",
                     compare ? compare->changeCount() : -1);
        return 1;
    }
    QTest::qWait(200);
    QQuickItem *row = Quick::waitForItem(window.window(), "compareRow0");
    const int rowHeight = row ? int(row->height()) : 22;
    const std::vector<double> steps = scrollThrough(window, list, 3 * rowHeight);
    const int page = int(list->height());
    const std::vector<double> pages = scrollThrough(window, list, page);
    std::fprintf(stderr, "scroll steps: %s\npage steps: %s\n", qPrintable(stepText(steps)),
                 qPrintable(stepText(pages)));
    Bench::figureRow(QStringLiteral("Compare window with 10,000 changes (2,000 stations): a scroll step of 3 rows "
                                    "(%1 px, as a frame of a wheel's scroll moves the list) to the frame, top to "
                                    "bottom").arg(3 * rowHeight),
                     stepText(steps),
                     QStringLiteral("a page (%1 px) at a time: ").arg(page) + stepText(pages),
                     QString(), QStringLiteral("median and p95 < 16 ms"),
                     !steps.empty() && percentile(steps, 0.5) < 16 && percentile(steps, 0.95) < 16);
    return 0;
}
