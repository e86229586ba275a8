// What a user feels in the main window, with the real documents and the real
// core under the offscreen platform (software scene graph):
//   a keystroke in the station editor's "Station Name" field: the name goes
//   to the core, which refills the navigator and the groups editor; timed
//   from the key press to the frame that shows it (the QML handlers, the
//   slots, the views' layout and the rendering), goal under 16 ms;
//   selecting a station with 128 keys in the navigator: the editor refills
//   its key table; timed from the click to the frame that shows it, goal
//   under 16 ms.
// The views are the documents compiled into the program, groups.qml included.
// The project (2,000 stations of 32 keys, one of them with 128, 200 groups)
// is loaded through the core and the views are refilled with updateAllViews.
// The keystroke is also timed at 200 and 20,000 stations.
#include "AppCore.h"
#include "BenchSupport.h"
#include "ProjectDocument.h"
#include "QuickDriver.h"
#include "RuLang.h"
#include "RuTranslator.h"
#include "Site.h"
#include "Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The main window's hosts at their positions and sizes, with the three views
// a keystroke in the station editor reaches.
const char hostDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 1920; height: 1000; visible: true
    Item { id: itemSubscriberNavigation; x: 5; y: 45; width: 600; height: 1000 }
    Item { id: itemGroups; x: 610; y: 145; width: 1000; height: 1000 }
    Item { id: itemSubscriber; x: 610; y: 230; width: 1000; height: 1000 }
    Component.onCompleted: {
        Qt.createComponent("qrc:/subscriber_navigation.qml").createObject(itemSubscriberNavigation)
        Qt.createComponent("qrc:/groups.qml").createObject(itemGroups)
        Qt.createComponent("qrc:/subscriber.qml").createObject(itemSubscriber)
    }
}
)";

constexpr int kBigStationRow = 1; // the station with 128 keys

class Views
{
public:
    explicit Views(QQmlEngine &engine)
    {
        QQmlComponent host(&engine);
        host.setData(hostDocument, QUrl(QStringLiteral("qrc:/bench_host.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(host.create()));
        if (!m_window) {
            std::fprintf(stderr, "%s\n", qPrintable(host.errorString()));
            return;
        }
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, [this] { ++m_frames; });
        const bool exposed = QTest::qWaitForWindowExposed(m_window.get());
        m_window->requestActivate();
        if (!exposed || !QTest::qWaitForWindowActive(m_window.get()))
            std::fprintf(stderr, "the window was not shown and activated\n");
    }

    bool ok() const { return m_window != nullptr; }
    QQuickWindow *window() const { return m_window.get(); }

    QQuickItem *item(const QString &name) const
    {
        return qobject_cast<QQuickItem *>(Quick::findNamed(m_window.get(), name));
    }

    // Lets the views settle: frames and animations run out.
    void settle(int ms = 150) { QTest::qWait(ms); }

    void click(QQuickItem *target, QPointF at = QPointF(-1, -1))
    {
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }

    // Runs `act` and returns the milliseconds until the next frame is on
    // screen (a frame rendered during `act` counts).
    double toNextFrame(const std::function<void()> &act)
    {
        const int before = m_frames;
        QElapsedTimer t;
        t.start();
        act();
        while (m_frames == before && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (m_frames == before)
            std::fprintf(stderr, "no frame came\n");
        return t.nsecsElapsed() / 1e6;
    }

private:
    std::unique_ptr<QQuickWindow> m_window;
    int m_frames = 0;
};

struct Timing
{
    double handled = 0; // until the last view handler ran
    double frame = 0;   // until the frame is on screen
};

struct Measured
{
    Timing best{1e9, 1e9};
    double medianFrame = 0;
};

// Times `act` (run i of `runs`) from a settled window: until the core emits
// `lastSignal`, whose view handlers are the action's last, and until the next
// frame. `prepare` runs untimed before each run.
template<typename Signal>
Measured timeAction(Views &views, AppCore &core, Signal lastSignal, int runs, const char *label,
                    const std::function<void()> &prepare, const std::function<void(int)> &act)
{
    QElapsedTimer clock;
    double handled = 0;
    // Connected after the documents: runs after their handlers.
    const auto connection = QObject::connect(&core, lastSignal, [&] { handled = clock.nsecsElapsed() / 1e6; });
    Measured out;
    QVector<double> frames;
    for (int i = 0; i < runs; ++i) {
        prepare();
        Timing t;
        t.frame = views.toNextFrame([&] {
            clock.start();
            act(i);
        });
        t.handled = handled;
        out.best.handled = std::min(out.best.handled, t.handled);
        out.best.frame = std::min(out.best.frame, t.frame);
        frames.append(t.frame);
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::fprintf(stderr, "  %s %2d: handled %.2f ms, frame %.2f ms\n", label, i, t.handled, t.frame);
    }
    QObject::disconnect(connection);
    std::sort(frames.begin(), frames.end());
    out.medianFrame = frames.isEmpty() ? 0 : frames[frames.size() / 2];
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

struct SiteFigures
{
    Measured keystroke;
    Measured selection;
    bool checked = true;
};

SiteFigures measureSite(QQmlEngine &engine, AppCore &core, int stations, bool withSelection)
{
    SiteFigures out;
    ProjectDocument site = Bench::makeSite(stations);
    if (withSelection) {
        // Station of row 1 gets the full table of 128 keys.
        const ProjectDocument big = Bench::makeSite(stations, 128);
        site.stations[kBigStationRow].keys = big.stations[kBigStationRow].keys;
    }
    const QString path = QDir::current().filePath(QStringLiteral("site-%1.json").arg(stations));
    writeFile(path, serializeProjectDocument(site.stations, site.groups));

    Views views(engine);
    if (!views.ok()) {
        out.checked = false;
        return out;
    }
    core.loadListOfStationAndGroupsQJson(path);
    core.updateAllViews();
    views.settle(300);

    QObject *stationList = views.item(QStringLiteral("stationList"));
    QObject *model = stationList ? stationList->property("model").value<QObject *>() : nullptr;
    if (!model || model->property("count").toInt() != stations) {
        std::fprintf(stderr, "the navigator does not list the %d stations\n", stations);
        out.checked = false;
    }

    const int runs = Bench::repeats(15);
    if (withSelection) {
        // From the station of row 0 (32 keys) to that of row 1 (128 keys).
        out.selection = timeAction(
            views, core, &AppCore::sendListNameOfElements, runs, "selection",
            [&] {
                views.click(views.item(QStringLiteral("stationRow0")));
                views.settle(250);
            },
            [&](int) { views.click(views.item(QStringLiteral("stationRow%1").arg(kBigStationRow))); });
        views.settle(250);
        QObject *keyTable = views.item(QStringLiteral("keyTable"));
        QObject *keys = keyTable ? keyTable->property("model").value<QObject *>() : nullptr;
        if (!keys || keys->property("count").toInt() != 128) {
            std::fprintf(stderr, "the editor does not show the 128 keys\n");
            out.checked = false;
        }
    }

    // The station of row 0, its name field focused.
    views.click(views.item(QStringLiteral("stationRow0")));
    views.settle(250);
    QQuickItem *nameField = views.item(QStringLiteral("stationNameField"));
    views.click(nameField);
    views.settle(250);
    if (!nameField->hasActiveFocus()) {
        std::fprintf(stderr, "the Station Name field has no focus\n");
        out.checked = false;
    }
    // A keystroke ends with the navigator restoring its selected row.
    const QString before = core.listOfStations.at(0).name;
    out.keystroke = timeAction(
        views, core, &AppCore::restoreCurrentPositionListOfStation, runs, "keystroke", [&] { views.settle(100); },
        [&](int i) { QTest::keyClick(views.window(), char('a' + i % 26)); });
    if (core.listOfStations.at(0).name.size() != before.size() + runs) {
        std::fprintf(stderr, "the keystrokes did not reach the core\n");
        out.checked = false;
    }
    return out;
}

QString describe(const Measured &m)
{
    return QStringLiteral("%1 (handlers %2; median %3)")
        .arg(Bench::ms(m.best.frame), Bench::ms(m.best.handled), Bench::ms(m.medianFrame));
}

// One frame at 60 Hz is the bound of both interface figures.
void frameRow(const QString &figure, const Measured &m, bool checked)
{
    Bench::figureRow(figure, describe(m), QStringLiteral("-"), QString(), QStringLiteral("< 16 ms"),
                     checked && m.best.frame < 16.0);
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen with the software scene graph (no OpenGL here), and a frame
    // as soon as one is asked for rather than after the platform's idle time.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir; // the core reads and writes "history" in the working directory
    QDir::setCurrent(dir.path());

    QQmlEngine engine;
    AppCore core;
    RuTranslator translator(&app);
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(engine.rootContext(), &core, &translator, nullptr);

    SiteFigures at[3];
    for (int i = 0; i < 3; ++i) {
        const int stations = Bench::kSiteSizes[i];
        at[i] = measureSite(engine, core, stations, stations == 2000);
        std::fprintf(stderr, "%6d stations: keystroke %s\n", stations, qPrintable(describe(at[i].keystroke)));
    }
    const SiteFigures &site = at[1];
    std::fprintf(stderr, "selection of 128 keys: %s\n", qPrintable(describe(site.selection)));

    frameRow(QStringLiteral("a keystroke in Station Name, 2,000 stations: name update, navigator and groups editor "
                            "refreshed, to the frame on screen"),
             site.keystroke, site.checked);
    frameRow(QStringLiteral("selecting a station with 128 keys, 2,000 stations: click to the frame showing the key "
                            "table"),
             site.selection, site.checked);
    double keystroke[3];
    double handlers[3];
    for (int i = 0; i < 3; ++i) {
        keystroke[i] = at[i].keystroke.best.frame;
        handlers[i] = at[i].keystroke.best.handled;
    }
    Bench::scaleRow(QStringLiteral("keystroke in Station Name, to the frame"), keystroke);
    Bench::scaleRow(QStringLiteral("keystroke in Station Name, its handlers alone"), handlers);
    return 0;
}
