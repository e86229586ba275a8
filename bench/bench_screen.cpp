// End to end, on the user's screen: the real configurator (build/configurator)
// and the bare TextField window (startup_minimal, drawn as Qt draws by
// default), each started as a program on an Xvfb display of the benchmark's
// own (BENCH_SCREEN_DISPLAY, default :67) with openbox as its window manager,
// inside a network namespace (the configurator joins the stations' group).
// A small X client (XScreen.h) presses keys and clicks through XTest and
// looks at the screen with XGetImage, woken by XDamage, until the pixels of
// the field show the change:
//   - a keystroke in "Station Name" (a letter, then BackSpace, in turn, one
//     every 120 ms) at 2,000 and 20,000 stations, against a keystroke in the
//     bare window's field; goal: at most 1.3 times the bare window's;
//   - a click on the navigator's row of the station with 128 keys (after one
//     on a station with 32), to its name in the editor; goal: at most 33 ms
//     and at most twice the bare window's keystroke;
//   - the processor time of each over BENCH_SCREEN_SECONDS (default 60) left
//     alone with the caret blinking in the field (/proc/PID/stat); goal: at
//     most 1.5 times the bare window's and under 1 % of a core;
//   - from the exec to the first key processed: the program started without
//     a project, a key sent as soon as its window has the focus ("a" in the
//     search field, after Ctrl+F, in the configurator), until the character
//     is on screen; goal: at most 1.5 times the bare window's.
// The project is opened as a user opens it: Ctrl+O, its path typed into the
// file dialog, Return. The configurator tells where its fields are when asked
// (CONFIGURATOR_PROBE, app/BenchProbe.h), asked only between the timed acts.
// Rounds of the programs in turn (BENCH_SCREEN_ROUNDS, default 3: each a
// configurator at 2,000 stations, the bare window, a configurator at 20,000,
// the bare window); BENCH_REPEATS start-up runs of each (default 9). Without
// Xvfb, openbox, a network namespace or the X libraries the rows say so.
// BENCH_SCREEN_BACKEND=software|opengl writes the configurator's setting
// graphics/backend (to compare the paths); by default it chooses its own, as
// for a user.
#include "BenchSupport.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "Files.h"
#include "XScreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace {

using Bench::Pixels;
using Bench::ScreenRect;
using Bench::XScreen;

constexpr int kBigStationRow = 1; // the station with 128 keys
constexpr int kKeysPerProgram = 15;
constexpr int kSelectionsPerProgram = 5;
constexpr int kKeyInterval = 120; // ms between keystrokes, as a user types

void pause(int ms)
{
    QThread::msleep(ulong(ms));
}

// One program on the display, its standard output read for the probe's answers.
class Program
{
public:
    Program(const QString &path, QProcessEnvironment env, const QString &dir, const QString &log, bool probe)
    {
        if (probe)
            env.insert(QStringLiteral("CONFIGURATOR_PROBE"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(dir);
        m_process.setStandardErrorFile(log, QIODevice::Append);
        started.start();
        m_process.start(path, QStringList());
        m_process.waitForStarted(10000);
    }
    ~Program() { stop(); }

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    QElapsedTimer started; // from just before the exec

    // Where the named items are on the screen; an item not shown is left out.
    QMap<QString, ScreenRect> items(const QStringList &names)
    {
        QMap<QString, ScreenRect> out;
        if (!running())
            return out;
        m_process.write("items " + names.join(QLatin1Char(' ')).toUtf8() + '\n');
        QByteArray text;
        QElapsedTimer t;
        t.start();
        while (!text.contains("end\n") && t.elapsed() < 10000 && m_process.waitForReadyRead(10000))
            text += m_process.readAllStandardOutput();
        for (const QByteArray &line : text.split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() == 6 && w[0] == "item")
                out.insert(QString::fromUtf8(w[1]), {w[2].toInt(), w[3].toInt(), w[4].toInt(), w[5].toInt()});
        }
        return out;
    }

    // utime + stime of the whole process, in seconds.
    double cpuSeconds() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray stat = f.readAll();
        // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        const double ticks = double(::sysconf(_SC_CLK_TCK));
        return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / ticks : -1;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// BENCH_SCREEN_SHOTS=dir: the screen at the steps of the set-up (ImageMagick's import).
void shot(const char *name)
{
    const QString dir = qEnvironmentVariable("BENCH_SCREEN_SHOTS");
    if (dir.isEmpty())
        return;
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), qEnvironmentVariable("DISPLAY"),
                                                 QStringLiteral("-window"), QStringLiteral("root"),
                                                 dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")});
}

bool waitFocused(XScreen &screen, qint64 pid, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (screen.focusedProcess() == pid)
            return true;
        pause(1);
    }
    return false;
}

// Inside a field's frame, where its text and caret are.
ScreenRect inner(const ScreenRect &r)
{
    return {r.x + 3, r.y + 3, r.width - 6, r.height - 6};
}

QPoint centre(const ScreenRect &r)
{
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The time from an act to the field's pixels showing more than a caret's
// blink of change.
double timedChange(XScreen &screen, const ScreenRect &field, const std::function<void()> &act)
{
    const Pixels before = screen.grab(field);
    QElapsedTimer t;
    t.start();
    act();
    return screen.waitFor(
        field, [&](const Pixels &now) { return Bench::changedColumns(before, now, field.width) >= 3; }, 5000, t);
}

struct Figures
{
    std::vector<double> keys;
    std::vector<double> selections;
    std::vector<double> cpuPercent;
    std::vector<double> firstKey;
    bool failed = false;
};

void typeAndTime(XScreen &screen, const ScreenRect &field, Figures &f)
{
    for (int k = 0; k < kKeysPerProgram; ++k) {
        const double ms = timedChange(screen, field, [&] { screen.key(k % 2 == 0 ? "m" : "BackSpace"); });
        if (ms < 0) {
            std::fprintf(stderr, "  a keystroke did not show\n");
            f.failed = true;
        } else {
            f.keys.push_back(ms);
        }
        pause(kKeyInterval);
    }
}

void idleCpu(Program &p, int seconds, Figures &f)
{
    pause(3000); // what the last act set off runs out first
    const double before = p.cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    pause(seconds * 1000);
    const double after = p.cpuSeconds();
    if (before < 0 || after < 0 || !p.running()) {
        f.failed = true;
        return;
    }
    f.cpuPercent.push_back(100.0 * (after - before) / (wall.nsecsElapsed() / 1e9));
}

struct Context
{
    XScreen *screen = nullptr;
    QString configurator;
    QString bare;
    QString dir;
    QString log;
    QProcessEnvironment env;
    int cpuSeconds = 60;
};

// The configurator with a site: opened through Ctrl+O, then the selection
// and the keystrokes timed, then (when asked) the processor time left alone.
void configuratorRound(Context &c, const QString &site, int stations, bool withCpu, Figures &f)
{
    XScreen &screen = *c.screen;
    Program p(c.configurator, c.env, c.dir, c.log, true);
    if (!waitFocused(screen, p.pid(), 20000) || p.items({QStringLiteral("searchField")}).isEmpty()) {
        std::fprintf(stderr, "  the configurator did not come up\n");
        f.failed = true;
        return;
    }
    pause(500);
    const unsigned long main = screen.focusedWindow();
    screen.key("o", true);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && (screen.focusedWindow() == main || screen.focusedWindow() == 0))
        pause(10);
    pause(500);
    shot("dialog");
    screen.type(site);
    shot("typed");
    screen.key("Return");
    QMap<QString, ScreenRect> at;
    const QStringList rows{QStringLiteral("stationRow0"), QStringLiteral("stationRow%1").arg(kBigStationRow)};
    t.restart();
    while (t.elapsed() < 120000 && (at = p.items(rows)).size() < rows.size())
        pause(250);
    shot("opened");
    if (at.size() < rows.size()) {
        std::fprintf(stderr, "  the %d-station site did not open\n", stations);
        f.failed = true;
        return;
    }
    pause(1000);
    const ScreenRect row0 = at.value(rows[0]);
    const ScreenRect bigRow = at.value(rows[1]);
    // The first station in the editor.
    screen.click(centre(row0).x(), centre(row0).y());
    const QString nameField = QStringLiteral("stationNameField");
    t.restart();
    while (t.elapsed() < 20000 && !(at = p.items({nameField})).contains(nameField))
        pause(250);
    if (!at.contains(nameField)) {
        std::fprintf(stderr, "  the station editor did not show\n");
        f.failed = true;
        return;
    }
    pause(500);
    shot("editor");
    const ScreenRect name = inner(at.value(nameField));

    for (int s = 0; s < kSelectionsPerProgram; ++s) {
        const double ms = timedChange(screen, name, [&] { screen.click(centre(bigRow).x(), centre(bigRow).y()); });
        if (ms < 0) {
            std::fprintf(stderr, "  selecting the 128-key station did not show\n");
            f.failed = true;
        } else {
            f.selections.push_back(ms);
        }
        pause(400);
        screen.click(centre(row0).x(), centre(row0).y());
        pause(600);
    }
    // The name field of the first station, the caret at its end.
    const ScreenRect field = at.value(nameField);
    screen.click(field.x + field.width - 10, centre(field).y());
    pause(300);
    screen.key("End");
    pause(500);
    typeAndTime(screen, name, f);
    if (withCpu)
        idleCpu(p, c.cpuSeconds, f);
}

void bareRound(Context &c, bool withCpu, Figures &f)
{
    XScreen &screen = *c.screen;
    Program p(c.bare, c.env, c.dir, c.log, true);
    QMap<QString, ScreenRect> at;
    if (!waitFocused(screen, p.pid(), 20000) || (at = p.items({QStringLiteral("field")})).isEmpty()) {
        std::fprintf(stderr, "  the bare window did not come up\n");
        f.failed = true;
        return;
    }
    pause(1000);
    typeAndTime(screen, inner(at.value(QStringLiteral("field"))), f);
    if (withCpu)
        idleCpu(p, c.cpuSeconds, f);
}

// What the field looks like with the first key typed, learnt from a run
// asked for it; the timed runs then look for that.
struct FirstKeyTarget
{
    ScreenRect field;
    Pixels typed;
};

FirstKeyTarget learnFirstKey(Context &c, const QString &program, const QString &fieldName, bool search)
{
    XScreen &screen = *c.screen;
    FirstKeyTarget target;
    Program p(program, c.env, c.dir, c.log, true);
    if (!waitFocused(screen, p.pid(), 20000))
        return target;
    pause(1500);
    target.field = inner(p.items({fieldName}).value(fieldName));
    if (search)
        screen.key("f", true);
    screen.key("a");
    pause(800);
    target.typed = screen.grab(target.field);
    return target;
}

double firstKey(Context &c, const QString &program, const FirstKeyTarget &target, bool search)
{
    XScreen &screen = *c.screen;
    Program p(program, c.env, c.dir, c.log, false);
    if (!waitFocused(screen, p.pid(), 20000))
        return -1;
    if (search)
        screen.key("f", true);
    screen.key("a");
    // The typed character, the caret on or off.
    return screen.waitFor(
        target.field,
        [&](const Pixels &now) { return Bench::changedColumns(target.typed, now, target.field.width) <= 2; }, 20000,
        p.started);
}

QString backendChosen(const QString &log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->contains("Scene graph:"))
            return QString::fromUtf8(it->mid(it->indexOf("Scene graph:"))).trimmed();
    return QString();
}

QString glRenderer(const QString &display)
{
    if (QStandardPaths::findExecutable(QStringLiteral("glxinfo")).isEmpty())
        return QStringLiteral("unknown (no glxinfo: package mesa-utils)");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("glxinfo"), {QStringLiteral("-B")});
    p.waitForFinished(10000);
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (line.contains("OpenGL renderer string:"))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
    return QStringLiteral("none");
}

QString spread(const std::vector<double> &v, const char *what)
{
    const Bench::Spread s = Bench::spreadOf(v);
    return QStringLiteral("%1 (%2 to %3, %4 %5)")
        .arg(Bench::ms(s.median))
        .arg(Bench::ms(s.low))
        .arg(Bench::ms(s.high))
        .arg(s.runs)
        .arg(QLatin1String(what));
}

QString percent(const std::vector<double> &v)
{
    const Bench::Spread s = Bench::spreadOf(v);
    return QStringLiteral("%1 % of a core (%2 to %3 %, %4 runs)")
        .arg(s.median, 0, 'f', 2)
        .arg(s.low, 0, 'f', 2)
        .arg(s.high, 0, 'f', 2)
        .arg(s.runs);
}

double median(const std::vector<double> &v)
{
    return Bench::spreadOf(v).median;
}

struct Rows
{
    QString keystroke[2];
    QString selection[2];
    QString cpu;
    QString start;
};

Rows rowNames(const QString &where)
{
    Rows r;
    for (int i = 0; i < 2; ++i) {
        const QString stations = i == 0 ? QStringLiteral("2,000") : QStringLiteral("20,000");
        r.keystroke[i] = QStringLiteral("a keystroke in Station Name to its pixels on the screen, %1 stations (%2)")
                             .arg(stations, where);
        r.selection[i] = QStringLiteral("a click on the 128-key station in the navigator to its name in the editor "
                                        "on the screen, %1 stations (%2)")
                             .arg(stations, where);
    }
    r.cpu = QStringLiteral("processor time left alone with the caret blinking in Station Name, 2,000 stations (%1)")
                .arg(where);
    r.start = QStringLiteral("start to the first key processed: exec to the character on the screen, no project "
                             "(%1)")
                  .arg(where);
    return r;
}

void skipAll(const QString &reason)
{
    const Rows r = rowNames(QStringLiteral("Xvfb, openbox, XTest"));
    const QString peer = QStringLiteral("the bare TextField window");
    for (int i = 0; i < 2; ++i) {
        Bench::skippedRow(r.keystroke[i], peer, QStringLiteral("<= 1.3 x the bare window"), reason);
        Bench::skippedRow(r.selection[i], peer, QStringLiteral("<= 33 ms and <= 2 x the bare window's keystroke"),
                          reason);
    }
    Bench::skippedRow(r.cpu, peer, QStringLiteral("<= 1.5 x the bare window and < 1 % of a core"), reason);
    Bench::skippedRow(r.start, peer, QStringLiteral("<= 1.5 x the bare window"), reason);
}

bool writeSite(const QString &path, int stations)
{
    ProjectDocument site = Kit::site(stations);
    site.stations[kBigStationRow].keys = Kit::site(3, 128).stations[kBigStationRow].keys;
    return Kit::writeFile(path, serializeProjectDocument(site.stations, site.groups));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
#ifndef BENCH_HAVE_X11
    skipAll(QStringLiteral("built without libx11-dev, libxtst-dev and libxdamage-dev"));
    return 0;
#endif
    for (const char *program : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
            skipAll(QStringLiteral("no %1 (packages xvfb, openbox)").arg(QLatin1String(program)));
            return 0;
        }
    if (::unshare(CLONE_NEWNET) != 0
        || std::system("ip link set lo up && ip link set lo multicast on && ip route add 232.0.0.0/8 dev lo") != 0) {
        skipAll(QStringLiteral("no network namespace (needs root)"));
        return 0;
    }
    QTemporaryDir dir;
    const QString display = qEnvironmentVariable("BENCH_SCREEN_DISPLAY", QStringLiteral(":67"));
    QProcess xvfb;
    xvfb.setStandardOutputFile(QProcess::nullDevice());
    xvfb.setStandardErrorFile(dir.filePath(QStringLiteral("xvfb.log")));
    xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    xvfb.waitForStarted(5000);
    std::unique_ptr<XScreen> screen;
    for (int i = 0; i < 50 && xvfb.state() == QProcess::Running && !(screen && screen->isOpen()); ++i) {
        pause(100);
        screen = std::make_unique<XScreen>(display);
    }
    if (!screen || !screen->isOpen()) {
        skipAll(QStringLiteral("Xvfb did not start on %1: %2").arg(display, screen ? screen->error() : QString()));
        return 0;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "QT_QPA_UPDATE_IDLE_TIME", "WAYLAND_DISPLAY",
                             "QT_LOGGING_RULES"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("DISPLAY"), display);
    qputenv("DISPLAY", display.toLocal8Bit()); // for the screenshots
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess openbox;
    openbox.setProcessEnvironment(env);
    openbox.setStandardOutputFile(QProcess::nullDevice());
    openbox.setStandardErrorFile(QProcess::nullDevice());
    openbox.start(QStringLiteral("openbox"), QStringList());
    pause(1000);

    const QString renderer = glRenderer(display);
    const QString bin = QCoreApplication::applicationDirPath();
    Context c;
    c.screen = screen.get();
    c.configurator = bin + QStringLiteral("/../configurator");
    c.bare = bin + QStringLiteral("/startup_minimal");
    c.dir = dir.path();
    c.log = dir.filePath(QStringLiteral("programs.log"));
    c.env = env;
    const int seconds = qEnvironmentVariableIntValue("BENCH_SCREEN_SECONDS");
    c.cpuSeconds = seconds > 0 ? seconds : 60;

    const QString sites[2] = {dir.filePath(QStringLiteral("site-2000.json")),
                              dir.filePath(QStringLiteral("site-20000.json"))};
    if (!writeSite(sites[0], 2000) || !writeSite(sites[1], 20000)) {
        skipAll(QStringLiteral("cannot write the sites"));
        return 0;
    }
    const int rounds = std::max(1, qEnvironmentVariableIntValue("BENCH_SCREEN_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("BENCH_SCREEN_ROUNDS")
                                       : 3);
    Figures configurator[2];
    Figures bare;
    Context forConfigurator = c;
    // The setting a user would write to choose the scene graph.
    const QString backend = qEnvironmentVariable("BENCH_SCREEN_BACKEND");
    if (!backend.isEmpty()) {
        QDir().mkpath(dir.filePath(QStringLiteral("config/Zelmar")));
        Kit::writeFile(dir.filePath(QStringLiteral("config/Zelmar/Zelmar.conf")),
                       "[graphics]\nbackend=" + backend.toUtf8() + "\n");
    }
    for (int r = 0; r < rounds; ++r) {
        std::fprintf(stderr, "round %d of %d\n", r + 1, rounds);
        configuratorRound(forConfigurator, sites[0], 2000, true, configurator[0]);
        bareRound(c, true, bare);
        configuratorRound(forConfigurator, sites[1], 20000, false, configurator[1]);
        bareRound(c, false, bare);
    }

    // Start to the first key: each learnt once, then in turn.
    const FirstKeyTarget ours = learnFirstKey(forConfigurator, c.configurator, QStringLiteral("searchField"), true);
    const FirstKeyTarget theirs = learnFirstKey(c, c.bare, QStringLiteral("field"), false);
    Figures startOurs;
    Figures startBare;
    if (ours.field.isEmpty() || theirs.field.isEmpty()) {
        std::fprintf(stderr, "the fields for the first key were not found\n");
        startOurs.failed = true;
    } else {
        for (int i = 0; i < Bench::repeats(9); ++i) {
            const double a = firstKey(forConfigurator, c.configurator, ours, true);
            const double b = firstKey(c, c.bare, theirs, false);
            if (a < 0 || b < 0)
                startOurs.failed = true;
            if (a >= 0)
                startOurs.firstKey.push_back(a);
            if (b >= 0)
                startBare.firstKey.push_back(b);
        }
    }
    screen.reset(); // before its server goes: Xlib ends the process on a lost display
    openbox.kill();
    openbox.waitForFinished(3000);
    xvfb.terminate();
    xvfb.waitForFinished(3000);

    const QString chosen = backendChosen(c.log);
    const QString where = QStringLiteral("Xvfb with openbox, XTest to XGetImage; OpenGL renderer %1; configurator: %2")
                              .arg(renderer, chosen.isEmpty() ? QStringLiteral("?") : chosen);
    const Rows rows = rowNames(where);
    const double bareKey = median(bare.keys);
    const QString barePeer = QStringLiteral("the bare TextField window's keystroke, same runs: %1")
                                 .arg(spread(bare.keys, "keys"));
    for (int i = 0; i < 2; ++i) {
        const Figures &f = configurator[i];
        const double key = median(f.keys);
        const double keyRatio = bareKey > 0 ? key / bareKey : 0;
        Bench::figureRow(rows.keystroke[i], spread(f.keys, "keys"), barePeer, Bench::ratio(keyRatio),
                         QStringLiteral("<= 1.3 x the bare window"),
                         !f.failed && !bare.failed && keyRatio > 0 && keyRatio <= 1.3);
        const double select = median(f.selections);
        const double selectRatio = bareKey > 0 ? select / bareKey : 0;
        Bench::figureRow(rows.selection[i], spread(f.selections, "clicks"), barePeer, Bench::ratio(selectRatio),
                         QStringLiteral("<= 33 ms and <= 2 x the bare window's keystroke"),
                         !f.failed && !bare.failed && select > 0 && select <= 33 && selectRatio <= 2);
    }
    const double ourCpu = median(configurator[0].cpuPercent);
    const double bareCpu = median(bare.cpuPercent);
    const double cpuRatio = bareCpu > 0 ? ourCpu / bareCpu : 0;
    Bench::figureRow(QStringLiteral("%1, %2 s").arg(rows.cpu).arg(c.cpuSeconds), percent(configurator[0].cpuPercent),
                     QStringLiteral("the bare TextField window, caret blinking, same runs: %1").arg(percent(bare.cpuPercent)),
                     Bench::ratio(cpuRatio), QStringLiteral("<= 1.5 x the bare window and < 1 % of a core"),
                     !configurator[0].failed && !bare.failed && bareCpu > 0 && cpuRatio <= 1.5 && ourCpu < 1.0);
    const double ourStart = median(startOurs.firstKey);
    const double bareStart = median(startBare.firstKey);
    const double startRatio = bareStart > 0 ? ourStart / bareStart : 0;
    Bench::figureRow(rows.start, spread(startOurs.firstKey, "runs"),
                     QStringLiteral("the bare TextField window, the key typed in its field: %1")
                         .arg(spread(startBare.firstKey, "runs")),
                     Bench::ratio(startRatio), QStringLiteral("<= 1.5 x the bare window"),
                     !startOurs.failed && startRatio > 0 && startRatio <= 1.5);
    return 0;
}
