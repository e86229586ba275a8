// Recovery of unsaved changes at 20,000 stations (a 125 MB project), in the
// whole main window (qrc:/main.qml) with the real core, on the offscreen
// platform with the software scene graph:
//   a keystroke in "Station Name" and selecting the station with 128 keys,
//   timed from the key press or click to the frame that shows it, with
//   recovery writing and with it idle, run in turn: each "writing" run starts
//   a recovery write first (the service's thread serializes and writes the
//   whole project meanwhile: a few hundred milliseconds), each "idle" run
//   waits until no write is under way. Goal: the same medians.
//   A recovery write's share of the interface thread: the service taking the
//   records and handing them to its thread (Recovery::projectReplaced, which
//   asks for a write at once), until it returns. Goal: under 1 ms. The
//   write itself, on the service's thread, is printed beside it.
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "BenchSupport.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "project/Recovery.h"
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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kStations = 20000;
constexpr int kBigStationRow = 1; // the station with 128 keys
// The schedule that never falls due: recovery idle but for what a run asks.
constexpr qint64 kNever = qint64(1) << 50;

void settle(int ms)
{
    QTest::qWait(ms);
}

QQuickItem *item(QObject *root, const QString &name)
{
    return qobject_cast<QQuickItem *>(Quick::findNamed(root, name));
}

void click(QQuickWindow *w, QQuickItem *target)
{
    if (!target) {
        std::fprintf(stderr, "nothing to click\n");
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

class Frames
{
public:
    explicit Frames(QQuickWindow *w)
    {
        QObject::connect(w, &QQuickWindow::frameSwapped, [this] { ++m_count; });
    }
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
    int m_count = 0;
};

struct Pair
{
    std::vector<double> writing;
    std::vector<double> idle;
    int writesUnderWay = 0; // "writing" runs that found the write still going when the frame came
};

QString spread(const std::vector<double> &ms)
{
    return Bench::spreadText(Bench::spreadOf(ms));
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::useOffscreenQuick();
    QTemporaryDir dir; // "history", the site and the recovery folder
    QDir::setCurrent(dir.path());
    const QString site = dir.filePath(QStringLiteral("site.json"));
    {
        ProjectDocument project = Kit::site(kStations);
        const ProjectDocument big = Kit::site(3, 128);
        project.stations[kBigStationRow].keys = big.stations[kBigStationRow].keys;
        if (!Kit::writeFile(site, serializeProjectDocument(project.stations, project.groups))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(site));
            return 1;
        }
    }

    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    AppCore core;
    RuTranslator translator(&app);
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(engine.rootContext(), &core, &translator, nullptr);
    Recovery &recovery = *core.recovery();
    if (!recovery.start(dir.filePath(QStringLiteral("state/Zelmar/recovery"))))
        return 1;
    recovery.setDelays(kNever, kNever);

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/main.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow *w = window.get();
    w->setVisibility(QWindow::Windowed);
    w->resize(1920, 1000);
    Frames frames(w);
    (void)QTest::qWaitForWindowExposed(w);
    w->requestActivate();
    (void)QTest::qWaitForWindowActive(w);
    settle(300);
    core.loadListOfStationAndGroupsQJson(site);
    settle(500);
    bool checked = core.listOfStations.size() == kStations;

    QSignalSpy written(&recovery, &Recovery::written);
    // A write under way, or none, before the timed act.
    auto startWrite = [&] {
        recovery.waitForWrites();
        recovery.projectReplaced();
        settle(20); // the service's thread is serializing by now
    };
    auto noWrite = [&] {
        recovery.waitForWrites();
        settle(20);
    };

    const int runs = Bench::repeats(15);
    // Selection, from row 0 (32 keys) to row 1 (128 keys).
    core.updateStationName(core.listOfStations.at(5).id, QStringLiteral("unsaved")); // there is something to keep
    Pair selection;
    for (int i = 0; i < 2 * runs; ++i) {
        const bool writing = i % 2 == 0;
        click(w, item(w, QStringLiteral("stationRow0")));
        settle(250);
        writing ? startWrite() : noWrite();
        const double ms = frames.toNextFrame([&] { click(w, item(w, QStringLiteral("stationRow%1").arg(kBigStationRow))); });
        (writing ? selection.writing : selection.idle).push_back(ms);
        if (writing && recovery.isWriting())
            ++selection.writesUnderWay;
    }
    settle(250);
    QObject *keyTable = Quick::findNamed(w, QStringLiteral("keyTable"));
    QObject *keys = keyTable ? keyTable->property("model").value<QObject *>() : nullptr;
    if (!keys || keys->property("count").toInt() != 128) {
        std::fprintf(stderr, "the editor does not show the 128 keys\n");
        checked = false;
    }

    // Keystrokes in the name of the station of row 0.
    click(w, item(w, QStringLiteral("stationRow0")));
    settle(250);
    QQuickItem *nameField = item(w, QStringLiteral("stationNameField"));
    click(w, nameField);
    settle(250);
    if (!nameField || !nameField->hasActiveFocus()) {
        std::fprintf(stderr, "the Station Name field has no focus\n");
        checked = false;
    }
    const QString before = core.listOfStations.at(0).name;
    Pair keystroke;
    for (int i = 0; i < 2 * runs; ++i) {
        const bool writing = i % 2 == 0;
        settle(100);
        writing ? startWrite() : noWrite();
        const double ms = frames.toNextFrame([&] { QTest::keyClick(w, char('a' + i % 26)); });
        (writing ? keystroke.writing : keystroke.idle).push_back(ms);
        if (writing && recovery.isWriting())
            ++keystroke.writesUnderWay;
    }
    if (core.listOfStations.at(0).name.size() != before.size() + 2 * runs) {
        std::fprintf(stderr, "the keystrokes did not reach the core\n");
        checked = false;
    }

    // The interface thread's share of a write: taking the records and
    // handing them over. Each run from an idle writer, after an edit (the
    // records are then the project's own, not shared with a write before).
    std::vector<double> handOver;
    std::vector<double> whole;
    for (int i = 0; i < runs; ++i) {
        recovery.waitForWrites();
        core.updateStationName(core.listOfStations.at(7).id, QStringLiteral("hand-over %1").arg(i));
        settle(20);
        const int before = written.size();
        QElapsedTimer t;
        t.start();
        recovery.projectReplaced();
        handOver.push_back(t.nsecsElapsed() / 1e6);
        recovery.waitForWrites();
        whole.push_back(t.nsecsElapsed() / 1e6);
        if (written.size() != before + 1) {
            std::fprintf(stderr, "the write did not end with its file\n");
            checked = false;
        }
    }
    const qint64 fileBytes = QFileInfo(recovery.currentFile()).size();
    QByteArray document;
    RecoveryFile::Record record;
    QString reason;
    if (!RecoveryFile::readDocument(recovery.currentFile(), &document, &record, &reason)
        || document != serializeProjectDocument(core.listOfStations, core.listOfGroups)) {
        std::fprintf(stderr, "the recovery file does not hold the project\n");
        checked = false;
    }
    document.clear();

    std::fprintf(stderr, "selection: writing %s (%d of %d runs with the write still going at the frame); idle %s\n",
                 qPrintable(spread(selection.writing)), selection.writesUnderWay, runs, qPrintable(spread(selection.idle)));
    std::fprintf(stderr, "keystroke: writing %s (%d of %d); idle %s\n", qPrintable(spread(keystroke.writing)),
                 keystroke.writesUnderWay, runs, qPrintable(spread(keystroke.idle)));
    std::fprintf(stderr, "hand-over %s; the whole write of %.1f MB on the service's thread %s\n",
                 qPrintable(spread(handOver)), fileBytes / 1e6, qPrintable(spread(whole)));

    // The same within the noise: the writing median at most 1.25 times the
    // idle one, or within 1 ms of it.
    auto same = [](const std::vector<double> &a, const std::vector<double> &b) {
        const double ma = Bench::spreadOf(a).median, mb = Bench::spreadOf(b).median;
        return ma <= mb * 1.25 || ma - mb < 1.0;
    };
    const bool underWay = keystroke.writesUnderWay * 2 >= runs && selection.writesUnderWay * 2 >= runs;
    if (!underWay) {
        std::fprintf(stderr, "the writes ended before most frames: the figures do not show writing\n");
        checked = false;
    }
    Bench::figureRow(QStringLiteral("a keystroke in Station Name, 20,000 stations, while a recovery file is written "
                                    "(main window, to the frame)"),
                     spread(keystroke.writing), QStringLiteral("no write under way: %1").arg(spread(keystroke.idle)),
                     Bench::ratio(Bench::spreadOf(keystroke.writing).median / Bench::spreadOf(keystroke.idle).median),
                     QStringLiteral("the same median"), checked && same(keystroke.writing, keystroke.idle));
    Bench::figureRow(QStringLiteral("selecting a station with 128 keys, 20,000 stations, while a recovery file is "
                                    "written (main window, to the frame)"),
                     spread(selection.writing), QStringLiteral("no write under way: %1").arg(spread(selection.idle)),
                     Bench::ratio(Bench::spreadOf(selection.writing).median / Bench::spreadOf(selection.idle).median),
                     QStringLiteral("the same median"), checked && same(selection.writing, selection.idle));
    Bench::figureRow(QStringLiteral("a recovery write of a 20,000-station project: the interface thread's share "
                                    "(the records taken and handed over)"),
                     spread(handOver),
                     QStringLiteral("the write on the service's thread: %1 (%2 MB)")
                         .arg(spread(whole))
                         .arg(fileBytes / 1e6, 0, 'f', 1),
                     QString(), QStringLiteral("< 1 ms"), checked && Bench::spreadOf(handOver).median < 1.0);
    return checked ? 0 : 1;
}
