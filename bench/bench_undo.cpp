// Undo and redo as a user feels them (bench_views measures the other figures
// in the whole main window; this program keeps the three hosted documents
// the undo figures were first taken in), real documents and real core under
// the offscreen platform (software scene graph):
//   a keystroke in the station editor's "Station Name" field: the name goes
//   to the core, which refills the navigator and the groups editor; timed
//   from the key press to the frame that shows it (the QML handlers, the
//   slots, the views' layout and the rendering), goal under 16 ms;
//   selecting a station with 128 keys in the navigator: the editor refills
//   its key table; timed from the click to the frame that shows it, goal
//   under 16 ms;
//   undo and redo (Ctrl+Z, Ctrl+Shift+Z) of one field (the station's name,
//   typed in one visit) and of one station (removed with "Remove device"):
//   the core puts the records back and the views show them; timed from the
//   key press to the frame that shows it, goal: median under 16 ms.
// The views are the documents compiled into the program, groups.qml included.
// The project (2,000 stations of 32 keys, one of them with 128, 200 groups)
// is loaded through the core and the views are refilled with updateAllViews.
// The keystroke is also timed at 200 and 20,000 stations.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "project/HistorySteps.h"
#include "QuickDriver.h"
#include "Site.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QElapsedTimer>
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

namespace {

using Kit::writeFile;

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
    // The Edit menu's keys, outside a text field (a field takes them itself).
    Shortcut { sequence: "Ctrl+Z"; onActivated: appCore.history.undo() }
    Shortcut { sequence: "Ctrl+Shift+Z"; onActivated: appCore.history.redo() }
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
    double worstFrame = 0;
    double medianHandled = 0;
    int runs = 0;
};

// Times `act` (run i of `runs`) from a settled window: until the core (or
// its history) emits `lastSignal`, whose view handlers are the action's
// last, and until the next frame. `prepare` runs untimed before each run.
template<typename Sender, typename Signal>
Measured timeAction(Views &views, Sender *sender, Signal lastSignal, int runs, const char *label,
                    const std::function<void()> &prepare, const std::function<void(int)> &act)
{
    QElapsedTimer clock;
    double handled = 0;
    // Connected after the documents: runs after their handlers.
    const auto connection = QObject::connect(sender, lastSignal, [&] { handled = clock.nsecsElapsed() / 1e6; });
    Measured out;
    QVector<double> frames;
    QVector<double> handledRuns;
    for (int i = 0; i < runs; ++i) {
        prepare();
        Timing t;
        handled = 0;
        t.frame = views.toNextFrame([&] {
            clock.start();
            act(i);
            // An act that ends without the signal (a keystroke updates its
            // rows in place) has been handled once the event is delivered.
            if (handled == 0)
                handled = clock.nsecsElapsed() / 1e6;
        });
        t.handled = handled;
        out.best.handled = std::min(out.best.handled, t.handled);
        out.best.frame = std::min(out.best.frame, t.frame);
        frames.append(t.frame);
        handledRuns.append(t.handled);
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::fprintf(stderr, "  %s %2d: handled %.2f ms, frame %.2f ms\n", label, i, t.handled, t.frame);
    }
    QObject::disconnect(connection);
    std::sort(frames.begin(), frames.end());
    std::sort(handledRuns.begin(), handledRuns.end());
    out.runs = frames.size();
    out.medianFrame = frames.isEmpty() ? 0 : frames[frames.size() / 2];
    out.worstFrame = frames.isEmpty() ? 0 : frames.last();
    out.medianHandled = handledRuns.isEmpty() ? 0 : handledRuns[handledRuns.size() / 2];
    return out;
}

// Undo and redo, one field and one station.
struct HistoryFigures
{
    Measured fieldUndo;
    Measured fieldRedo;
    Measured keyUndo;
    Measured keyRedo;
    Measured stationUndo;
    Measured stationRedo;
};

struct SiteFigures
{
    Measured keystroke;
    Measured selection;
    HistoryFigures history;
    bool checked = true;
};

// The project's records as the file holds them, to check that an undo gave
// back what was there.
QByteArray projectBytes(const AppCore &core)
{
    return serializeProjectDocument(core.listOfStations, core.listOfGroups);
}

// Times undo (Ctrl+Z) and redo (Ctrl+Shift+Z) of the one step on top of the
// history: each run starts from the state before the key (the step undone
// or redone, untimed, when the previous run left the other state), and
// checks that the records went back and forth exactly.
void measureUndoRedo(Views &views, AppCore &core, int runs, const char *label, Measured &undo, Measured &redo,
                     bool &checked)
{
    ProjectHistory &history = *core.history();
    const int top = history.index(); // the step's own; steps below it stay done
    const QByteArray done = projectBytes(core);
    core.history()->undo();
    const QByteArray undone = projectBytes(core);
    core.history()->redo();
    views.settle(250);
    if (done == undone || !history.canUndo()) {
        std::fprintf(stderr, "%s: no step to undo\n", label);
        checked = false;
        return;
    }
    const std::string undoLabel = std::string(label) + " undo";
    const std::string redoLabel = std::string(label) + " redo";
    undo = timeAction(
        views, core.history(), &ProjectHistory::historyStepApplied, runs, undoLabel.c_str(),
        [&] {
            if (history.index() != top)
                core.history()->redo();
            views.settle(150);
        },
        [&](int) { QTest::keyClick(views.window(), Qt::Key_Z, Qt::ControlModifier); });
    if (projectBytes(core) != undone) {
        std::fprintf(stderr, "%s: the undo did not give back the records\n", label);
        checked = false;
    }
    redo = timeAction(
        views, core.history(), &ProjectHistory::historyStepApplied, runs, redoLabel.c_str(),
        [&] {
            if (history.index() == top)
                core.history()->undo();
            views.settle(150);
        },
        [&](int) { QTest::keyClick(views.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); });
    if (projectBytes(core) != done) {
        std::fprintf(stderr, "%s: the redo did not give back the records\n", label);
        checked = false;
    }
}

SiteFigures measureSite(QQmlEngine &engine, AppCore &core, int stations, bool withSelection)
{
    SiteFigures out;
    ProjectDocument site = Kit::site(stations);
    if (withSelection) {
        // Station of row 1 gets the full table of 128 keys.
        const ProjectDocument big = Kit::site(stations, 128);
        site.stations[kBigStationRow].keys = big.stations[kBigStationRow].keys;
    }
    const QString path = QDir::current().filePath(QStringLiteral("site-%1.json").arg(stations));
    if (!writeFile(path, serializeProjectDocument(site.stations, site.groups)))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));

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
    // The navigator's model is its search filter over the station rows.
    const auto *rows = qobject_cast<const QAbstractItemModel *>(model);
    if (!rows || rows->rowCount() != stations) {
        std::fprintf(stderr, "the navigator does not list the %d stations\n", stations);
        out.checked = false;
    }

    const int runs = Bench::repeats(15);
    if (withSelection) {
        // From the station of row 0 (32 keys) to that of row 1 (128 keys).
        out.selection = timeAction(
            views, &core, &AppCore::sendListNameOfElements, runs, "selection",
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
        views, &core, &AppCore::restoreCurrentPositionListOfStation, runs, "keystroke", [&] { views.settle(100); },
        [&](int i) { QTest::keyClick(views.window(), char('a' + i % 26)); });
    if (core.listOfStations.at(0).name.size() != before.size() + runs) {
        std::fprintf(stderr, "the keystrokes did not reach the core\n");
        out.checked = false;
    }
    if (!withSelection)
        return out;

    // The name typed above is one step; the field still has the focus, so
    // the keys reach the project's history through the field.
    measureUndoRedo(views, core, runs, "field", out.history.fieldUndo, out.history.fieldRedo, out.checked);

    // A key's name typed in its cell, one visit; the keys go to the cell.
    QQuickItem *keyRow = views.item(QStringLiteral("keyRow2"));
    QQuickItem *keyName = keyRow ? qobject_cast<QQuickItem *>(Quick::findNamed(keyRow, QStringLiteral("nameCell")))
                                 : nullptr;
    if (keyName) {
        views.click(keyName);
        views.settle(250);
        for (const char c : {'x', 'y', 'z'})
            QTest::keyClick(views.window(), c);
        views.settle(250);
        measureUndoRedo(views, core, runs, "key", out.history.keyUndo, out.history.keyRedo, out.checked);
    } else {
        std::fprintf(stderr, "no key row to type in\n");
        out.checked = false;
    }

    // A station in the middle of the list removed with "Remove device".
    const int removedRow = stations / 2;
    views.click(views.item(QStringLiteral("stationRow0")));
    views.settle(250);
    QMetaObject::invokeMethod(views.item(QStringLiteral("stationList")), "positionViewAtIndex", Q_ARG(int, removedRow),
                              Q_ARG(int, 0)); // ListView.Beginning
    views.settle(250);
    QQuickItem *removedItem = views.item(QStringLiteral("stationRow%1").arg(removedRow));
    if (removedItem) {
        views.click(removedItem);
        views.settle(250);
        views.click(views.item(QStringLiteral("removeDeviceButton")));
        views.settle(250);
    }
    if (core.listOfStations.size() != stations - 1 || nameField->hasActiveFocus()) {
        std::fprintf(stderr, "the station was not removed with the focus outside the fields\n");
        out.checked = false;
    }
    measureUndoRedo(views, core, runs, "station", out.history.stationUndo, out.history.stationRedo, out.checked);
    return out;
}

// "8.12 ms (7.50 to 11.3 ms over 15 runs; handlers 6.01 ms)": the median first.
QString describeMedian(const Measured &m)
{
    return QStringLiteral("median %1 (%2 to %3 over %4 runs; handlers median %5)")
        .arg(Bench::ms(m.medianFrame), Bench::ms(m.best.frame), Bench::ms(m.worstFrame))
        .arg(m.runs)
        .arg(Bench::ms(m.medianHandled));
}

// One frame at 60 Hz, judged on the median: what a user feels.
void medianFrameRow(const QString &figure, const Measured &m, bool checked)
{
    Bench::figureRow(figure, describeMedian(m), QStringLiteral("-"), QString(), QStringLiteral("median < 16 ms"),
                     checked && m.runs > 0 && m.medianFrame < 16.0);
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::useOffscreenQuick();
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
        std::fprintf(stderr, "%6d stations: keystroke %s\n", stations, qPrintable(describeMedian(at[i].keystroke)));
    }
    const SiteFigures &site = at[1];
    std::fprintf(stderr, "selection of 128 keys: %s\n", qPrintable(describeMedian(site.selection)));

    medianFrameRow(QStringLiteral("a keystroke in Station Name, 2,000 stations, the three hosted views: name "
                                  "update, navigator and groups editor refreshed, to the frame on screen"),
                   site.keystroke, site.checked);
    medianFrameRow(QStringLiteral("selecting a station with 128 keys, 2,000 stations, the three hosted views: click "
                                  "to the frame showing the key table"),
                   site.selection, site.checked);
    // The undo and redo rows: what stderr calls them, the table's figure.
    const HistoryFigures &h = site.history;
    const struct
    {
        const char *note;
        const char *figure;
        const Measured &m;
    } historyRows[] = {
        {"undo of a field",
         "Ctrl+Z of a station's name typed in one visit, 2,000 stations: records back, its navigator row and the "
         "editor's fields, to the frame on screen",
         h.fieldUndo},
        {"redo of a field", "Ctrl+Shift+Z of the same name, 2,000 stations, to the frame", h.fieldRedo},
        {"undo of a key field",
         "Ctrl+Z of a key's name typed in its cell in one visit, 2,000 stations: the editor on the station and the "
         "key again, to the frame",
         h.keyUndo},
        {"redo of a key field", "Ctrl+Shift+Z of the same key name, 2,000 stations, to the frame", h.keyRedo},
        {"undo of a station",
         "Ctrl+Z of a station removed with Remove device, 2,000 stations: back in the navigator and the editor, to "
         "the frame",
         h.stationUndo},
        {"redo of a station",
         "Ctrl+Shift+Z of that removal, 2,000 stations: gone again, the editor on the next station, to the frame",
         h.stationRedo},
    };
    for (const auto &row : historyRows) {
        std::fprintf(stderr, "%s: %s\n", row.note, qPrintable(describeMedian(row.m)));
        medianFrameRow(QString::fromUtf8(row.figure), row.m, site.checked);
    }
    // Its handlers are not told apart from the frame: QTest delivers the key
    // and draws the frame it causes in one call.
    double keystroke[3];
    for (int i = 0; i < 3; ++i)
        keystroke[i] = at[i].keystroke.medianFrame;
    Bench::scaleRow(QStringLiteral("keystroke in Station Name, the three hosted views, to the frame"), keystroke);
    return 0;
}
