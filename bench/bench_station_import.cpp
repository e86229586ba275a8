// A site's stations from and to CSV as a user brings them in: the import
// window's preview of the files and the import into the project, with the
// navigator appending the rows; the export of the same site; and a search
// typed into the navigator of a site of 2,000 and of 20,000 stations. Medians with their spread: a
// user feels the typical run.
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_station_import 2>/dev/null
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "Builders.h"
#include "bulk/StationCsv.h"
#include "bulk/StationImport.h"
#include "bulk/StationSearch.h"
#include "core/AppCore.h"
#include "Files.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The navigator at its place in the main window, as the core refills it.
const char hostDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 1920; height: 1000; visible: true
    property var navigator: null
    Item { id: host; x: 5; y: 45; width: 600; height: 1000 }
    Component.onCompleted: navigator = Qt.createComponent("qrc:/subscriber_navigation.qml").createObject(host)
}
)";

// Runs `act` and returns the milliseconds until the next frame is on screen.
double toNextFrame(QQuickWindow *window, const std::function<void()> &act)
{
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QElapsedTimer t;
    t.start();
    act();
    while (frames == 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(counting);
    return t.nsecsElapsed() / 1e6;
}

int navigatorRows(QObject *navigator)
{
    QObject *list = navigator ? navigator->findChild<QObject *>(QStringLiteral("stationList")) : nullptr;
    return list ? list->property("count").toInt() : -1;
}

struct Import
{
    Bench::Spread time;
    bool checked = false;
};

// Each run starts from a new, empty project; the preview is made anew, as
// the import window makes it.
Import importFiles(AppCore &core, QObject *navigator, const QVariantList &files, int stations, int keys, int runs)
{
    Import result;
    result.checked = true;
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        core.resetCurrentStateForProject();
        QCoreApplication::processEvents();
        StationImportPreview preview;
        preview.setStationIo(core.stationIo());
        samples.push_back(Bench::timedMs([&] {
            preview.open(files);
            result.checked = preview.importAll() && result.checked;
            QCoreApplication::processEvents();
        }));
        int keyCount = 0;
        for (const Station &s : qAsConst(core.listOfStations))
            keyCount += s.keys.size();
        result.checked = result.checked && core.listOfStations.size() == stations && keyCount == keys
                         && navigatorRows(navigator) == stations;
    }
    result.time = Bench::spreadOf(samples);
    return result;
}

struct Search
{
    int stations = 0;
    Bench::Spread keystroke;
    Bench::Spread clear;
    bool checked = false;
};

// A search typed into the navigator of a site, one key every 100 ms as a
// user types, each to the frame that shows the rows left; then Escape,
// which shows them all again.
Search typeSearch(AppCore &core, QObject *window, QObject *navigator, int stations, int runs)
{
    Search result;
    result.stations = stations;
    core.resetCurrentStateForProject();
    core.listOfStations = Kit::site(stations, 1).stations;
    core.updateAllViews();
    QCoreApplication::processEvents();
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    auto *searchField = navigator->findChild<QQuickItem *>(QStringLiteral("searchField"));
    result.checked = quickWindow && searchField && navigatorRows(navigator) == stations;
    if (!result.checked)
        return result;
    const QString typed = QStringLiteral("hall 123");
    int expected = 0;
    for (const Station &s : qAsConst(core.listOfStations))
        expected += stationMatchesSearch(searchTerms(typed), s.name, s.id, s.ip) ? 1 : 0;
    result.checked = QTest::qWaitForWindowExposed(quickWindow);
    searchField->forceActiveFocus();
    std::vector<double> keystrokes;
    std::vector<double> clears;
    for (int run = 0; run < runs; ++run) {
        for (const QChar c : typed) {
            QTest::qWait(100);
            keystrokes.push_back(toNextFrame(quickWindow, [&] { QTest::keyClick(quickWindow, c.toLatin1()); }));
        }
        result.checked = result.checked && expected > 0 && navigatorRows(navigator) == expected;
        QTest::qWait(100);
        clears.push_back(toNextFrame(quickWindow, [&] { QTest::keyClick(quickWindow, Qt::Key_Escape); }));
        result.checked = result.checked && navigatorRows(navigator) == stations;
    }
    result.keystroke = Bench::spreadOf(keystrokes);
    result.clear = Bench::spreadOf(clears);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // A frame as soon as one is asked for, as in bench_views.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir; // the core reads and writes "history" in the working directory
    QDir::setCurrent(dir.path());

    QQmlEngine engine;
    AppCore core;
    RuTranslator translator(&app);
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(engine.rootContext(), &core, &translator, nullptr);
    QQmlComponent host(&engine);
    host.setData(hostDocument, QUrl(QStringLiteral("qrc:/bench_host.qml")));
    std::unique_ptr<QObject> window(host.create());
    QObject *navigator = window ? window->property("navigator").value<QObject *>() : nullptr;
    if (!navigator) {
        std::fprintf(stderr, "no navigator: %s\n", qPrintable(host.errorString()));
        return 1;
    }

    // The site's stations as an address plan from a spreadsheet: id, name,
    // ip, mask, gateway, model; then the same site exported with its keys.
    const int stations = 2000;
    const ProjectDocument site = Kit::site(stations);
    QByteArray plan("id;name;ip;mask;gateway;model\r\n");
    for (const Station &s : site.stations)
        plan += QStringLiteral("%1;%2;%3;%4;%5;KVT32\r\n").arg(s.id, s.name, s.ip, s.mask, s.gateway).toUtf8();
    const QString planPath = dir.filePath(QStringLiteral("plan.csv"));
    Kit::writeFile(planPath, plan);

    const int runs = Bench::repeats(9);
    const Import fromPlan = importFiles(core, navigator, {planPath}, stations, stations * 32, runs);
    std::fprintf(stderr, "2,000-line plan: %s\n", qPrintable(Bench::spreadText(fromPlan.time)));

    core.resetCurrentStateForProject();
    core.listOfStations = site.stations;
    const QString exportPath = dir.filePath(QStringLiteral("site.csv"));
    std::vector<double> exports;
    bool exported = true;
    for (int i = 0; i < runs; ++i)
        exports.push_back(Bench::timedMs([&] { exported = core.stationIo()->exportStationsCsv(exportPath) && exported; }));
    const Bench::Spread exportTime = Bench::spreadOf(exports);
    const QVariantList both{exportPath, StationCsv::keysPathFor(exportPath)};
    const Import fromExport = importFiles(core, navigator, both, stations, stations * 32, runs);

    const Search small = typeSearch(core, window.get(), navigator, stations, runs);
    const Search large = typeSearch(core, window.get(), navigator, 20000, runs);
    for (const Search &search : {small, large}) {
        const QString size = QLocale(QLocale::English).toString(search.stations);
        Bench::figureRow(QStringLiteral("a key typed in the navigator's search field, %1 stations: filtered, to the "
                                        "frame on screen").arg(size),
                         QStringLiteral("median %1").arg(Bench::spreadText(search.keystroke)), QStringLiteral("-"),
                         QString(), QStringLiteral("< 16 ms"), search.checked && search.keystroke.median < 16.0);
        Bench::figureRow(QStringLiteral("Escape in the search field, %1 stations: all shown again, to the frame")
                             .arg(size),
                         QStringLiteral("median %1").arg(Bench::spreadText(search.clear)), QStringLiteral("-"),
                         QString(), QStringLiteral("< 100 ms"), search.checked && search.clear.median < 100.0);
    }
    Bench::figureRow(QStringLiteral("import of a 2,000-line stations file (KVT32, 64,000 default keys): preview, "
                                    "import, navigator rows"),
                     QStringLiteral("median %1").arg(Bench::spreadText(fromPlan.time)), QStringLiteral("-"),
                     QString(), QStringLiteral("< 1 s"), fromPlan.checked && fromPlan.time.median < 1000.0);
    Bench::figureRow(QStringLiteral("import of the exported 2,000 stations and 64,000 key lines: preview, import, "
                                    "navigator rows"),
                     QStringLiteral("median %1").arg(Bench::spreadText(fromExport.time)), QStringLiteral("-"),
                     QString(), QStringLiteral("< 1 s"), fromExport.checked && fromExport.time.median < 1000.0);
    Bench::figureRow(QStringLiteral("export of 2,000 stations and 64,000 keys to the two CSV files"),
                     QStringLiteral("median %1").arg(Bench::spreadText(exportTime)), QStringLiteral("-"), QString(),
                     QStringLiteral("< 1 s"), exported && exportTime.median < 1000.0);
    return 0;
}
