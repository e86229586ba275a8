// A key table copied onto many stations, as a user does it in the main
// window: the navigator and the station editor (showing one of the targets)
// with the real documents and the real core under the offscreen platform;
// copyKeyTable of a 32-key station onto the 1,999 others of the 2,000-station
// site, timed from the call to the next frame on screen (the copy, the
// editor's refill of the station it shows, the rendering). Goal: median
// under 200 ms. Each run starts from the loaded site again, shown so in the
// editor (untimed), so that every run changes every target and the screen.
// Checked once: the project file afterwards equals, except for the uids, the
// one built key by key through the editor's slots.
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "QuickDriver.h"
#include "Site.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char hostDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 1920; height: 1000; visible: true
    Item { id: itemSubscriberNavigation; x: 5; y: 45; width: 600; height: 1000 }
    Item { id: itemSubscriber; x: 610; y: 230; width: 1000; height: 1000 }
    Component.onCompleted: {
        Qt.createComponent("qrc:/subscriber_navigation.qml").createObject(itemSubscriberNavigation)
        Qt.createComponent("qrc:/subscriber.qml").createObject(itemSubscriber)
    }
}
)";

// The same copy through the editor's slots, one key and one field at a time.
void copyKeyByKey(AppCore &core, const QVector<StationKey> &source, const QStringList &targets)
{
    for (const QString &id : targets) {
        const Station *s = core.project()->findStation(id);
        for (const StationKey &from : source) {
            QString uid;
            for (const StationKey &k : s->keys)
                if (k.number == from.number) {
                    uid = k.uid;
                    break;
                }
            if (uid.isEmpty()) {
                core.addNewKeyBlock(id);
                uid = core.project()->findStation(id)->keys.last().uid;
                core.updateKeySubscriberNumberOfKey(id, uid, from.number);
            }
            core.updateKeySubscriberNameOfKey(id, uid, from.name);
            core.updateKeySubscriberFunctionOfKey(id, uid, from.function);
            core.updateKeySubscriberAssignedOfKey(id, uid, from.assigned);
            core.updateKeySubscriberPriorityOfKey(id, uid, from.priority);
            core.updateKeySubscriberModeOfKey(id, uid, from.mode);
            s = core.project()->findStation(id);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::useOffscreenQuick();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    QQmlEngine engine;
    AppCore core;
    RuTranslator translator(&app);
    publishContextObjects(engine.rootContext(), &core, &translator, nullptr);

    constexpr int kStations = 2000;
    const ProjectDocument site = Kit::site(kStations);
    const QString path = QDir::current().filePath(QStringLiteral("site.json"));
    Kit::writeFile(path, serializeProjectDocument(site.stations, site.groups));

    QQmlComponent host(&engine);
    host.setData(hostDocument, QUrl(QStringLiteral("qrc:/bench_host.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(host.create()));
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(host.errorString()));
        return 1;
    }
    int frames = 0;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { ++frames; });
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }

    core.loadListOfStationAndGroupsQJson(path);
    core.updateAllViews();
    QTest::qWait(300);
    // The editor shows CID 101, one of the targets.
    auto *row = qobject_cast<QQuickItem *>(Quick::findNamed(window.get(), QStringLiteral("stationRow1")));
    bool checked = row != nullptr;
    if (row)
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, row->mapToScene(QPointF(20, 10)).toPoint());
    QTest::qWait(250);

    const QString sourceId = site.stations.at(0).id;
    QStringList targets;
    for (const Station &s : site.stations)
        targets << s.id;
    const QVector<Station> loaded = core.listOfStations;

    Bench::QuietLogs quiet;
    std::vector<double> runs;
    std::vector<double> returned; // the copy with the editor's refill, before the frame
    const int repeats = Bench::repeats(9);
    for (int i = 0; i < repeats; ++i) {
        // The site as loaded, shown so in the editor: the copy changes what is on screen.
        core.listOfStations = loaded;
        core.listOfStations.detach();
        core.sendCurrentIndexOfDigitalStation(1, loaded.at(1).id);
        QTest::qWait(150);
        const int before = frames;
        QElapsedTimer t;
        t.start();
        const int keys = core.keyTables()->copyKeyTable(sourceId, targets, true);
        returned.push_back(t.nsecsElapsed() / 1e6);
        while (frames == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        runs.push_back(t.nsecsElapsed() / 1e6);
        if (keys == 0 || frames == before)
            checked = false;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::fprintf(stderr, "  copy %d: %.1f ms, %d keys\n", i, runs.back(), keys);
    }
    QTest::qWait(200);
    auto *keyTable = Quick::findNamed(window.get(), QStringLiteral("keyTable"));
    QObject *rows = keyTable ? keyTable->property("model").value<QObject *>() : nullptr;
    if (!rows || rows->property("count").toInt() != site.stations.at(0).keys.size()) {
        std::fprintf(stderr, "the editor does not show the copied keys\n");
        checked = false;
    }

    // Key by key, on a core without views, from the same start.
    AppCore byHand;
    byHand.listOfStations = loaded;
    byHand.listOfGroups = core.listOfGroups;
    QStringList others = targets;
    others.removeAll(sourceId);
    copyKeyByKey(byHand, site.stations.at(0).keys, others);
    const bool same = Kit::withoutKeyUids(serializeProjectDocument(core.listOfStations, core.listOfGroups))
                      == Kit::withoutKeyUids(serializeProjectDocument(byHand.listOfStations, byHand.listOfGroups));
    if (!same)
        std::fprintf(stderr, "the project file differs from the key-by-key one\n");

    const Bench::Spread spread = Bench::spreadOf(runs);
    std::fprintf(stderr, "copy of 32 keys to %d stations: %s (the slot with its handlers: %s)\n", kStations - 1,
                 qPrintable(Bench::spreadText(spread)), qPrintable(Bench::spreadText(Bench::spreadOf(returned))));
    Bench::figureRow(QStringLiteral("copying a 32-key table to the other 1,999 stations of 2,000 (replace), "
                                    "the editor showing a target: call to the frame on screen, median; file equal "
                                    "to key by key except uids"),
                     Bench::spreadText(spread), QStringLiteral("-"), QString(), QStringLiteral("< 200 ms"),
                     checked && same && spread.median < 200.0);
    return 0;
}
