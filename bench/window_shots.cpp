// Every window of the configurator opened in turn on the screen given, the
// whole screen saved as a PNG after each (ImageMagick's import), for a look
// on either scene graph: the real main window with the real core on a site
// of 200 stations (or WINDOW_SHOTS_STATIONS), the menus, the tool windows,
// the pickers and the dialogs.
// Not a benchmark (table.sh does not run it). Run it under a window manager,
// in a network namespace (the receiver joins the stations' group):
//   DISPLAY=:N QT_QUICK_BACKEND=software unshare -n build/bench/window_shots DIR [en|ru [STEP]]
// (QT_QUICK_BACKEND unset: the configurator's own choice; "opengl" forces
// Qt's OpenGL path.)
#include "app/BenchProbe.h"
#include "app/GraphicsBackend.h"
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "net/Receiver.h"
#include "site/JournalEvent.h"
#include "QuickDriver.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

QString g_dir;
int g_count = 0;

void shot(const QString &name)
{
    QTest::qWait(1200);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(g_dir).arg(++g_count, 2, 10, QLatin1Char('0')).arg(name);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    std::printf("%s\n", qPrintable(file));
    std::fflush(stdout);
}

// The first item shown with that name (a view keeps delegates it does not show).
QQuickItem *item(QObject *, const QString &name)
{
    return BenchProbe::findItem(name);
}

void click(QQuickWindow *w, QQuickItem *target)
{
    if (!target) {
        std::fprintf(stderr, "nothing to click\n");
        return;
    }
    if (qEnvironmentVariableIsSet("WINDOW_SHOTS_VERBOSE"))
        std::fprintf(stderr, "click %s at %g,%g %gx%g in %s\n", qPrintable(target->objectName()),
                     target->mapToScene(QPointF()).x(), target->mapToScene(QPointF()).y(), target->width(),
                     target->height(), qPrintable(target->window()->objectName()));
    QTest::mouseClick(w, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

// A menu by a click on its title; a second click where the bar took the
// first for closing a menu already closed.
void openMenu(QQuickWindow *main, const QString &menu)
{
    QObject *m = Quick::findNamed(main, menu);
    for (int i = 0; i < 2 && m && !m->property("visible").toBool(); ++i) {
        click(main, item(main, menu + QStringLiteral("Title")));
        QTest::qWait(400);
    }
}

QQuickWindow *windowNamed(const QString &name)
{
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QQuickWindow *>(w);
    return nullptr;
}

// Opens a picker from a tool window's "..." button.
void pickFrom(const QString &window)
{
    QTest::qWait(800);
    QQuickWindow *w = windowNamed(window);
    if (!w) {
        std::fprintf(stderr, "no window %s\n", qPrintable(window));
        return;
    }
    click(w, item(w, QStringLiteral("pickerButton")));
}

// Closes every window but the main one, and any open popup.
void tidy(QQuickWindow *main)
{
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w != main && w->isVisible())
            w->close();
    QTest::keyClick(main, Qt::Key_Escape);
    QTest::qWait(300);
    // A click on nothing: after Escape the menu bar takes the next click on
    // a title for closing what is already closed.
    QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(main->width() - 40, main->height() - 120));
    QTest::qWait(300);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_shots DIR [ru]\n");
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_dir);
    const bool russian = argc > 2 && qstrcmp(argv[2], "ru") == 0; // "en" for English
    // A third argument: only the steps whose names start with it.
    GraphicsBackend::choose();
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");

    QTemporaryDir dir;
    // WINDOW_SHOTS_STATIONS: the size of the site (200 when unset).
    const int stationCount = qEnvironmentVariableIsSet("WINDOW_SHOTS_STATIONS")
                                 ? qEnvironmentVariableIntValue("WINDOW_SHOTS_STATIONS") : 200;
    ProjectDocument site = Kit::site(qMax(6, stationCount));
    // WINDOW_SHOTS_BUILDABLE: a project whose documents can be built, so
    // that the journal's stations can be up to date.
    const bool buildable = qEnvironmentVariableIsSet("WINDOW_SHOTS_BUILDABLE");
    if (!buildable) {
        site.stations[1].keys = Kit::site(3, 128).stations[1].keys;
        site.stations[5].ip = site.stations[4].ip; // a finding for the verification window
    }
    // A dispatcher calling 70 stations, for the diagram's columns.
    site.stations[20].keys = Kit::keys(70, [](int n) {
        return Kit::key(QString::number(n), n % 2 ? QStringLiteral("1") : QStringLiteral("6"),
                        QStringLiteral("CID %1").arg(120 + n));
    });
    const QString path = dir.filePath(QStringLiteral("site.json"));
    Kit::writeFile(path, serializeProjectDocument(site.stations, site.groups));

    Receiver receiver;
    QQmlApplicationEngine engine;
    AppCore core;
    RuTranslator translator(&app);
    publishContextObjects(engine.rootContext(), &core, &translator, &receiver);
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    auto *main = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!main || !QTest::qWaitForWindowExposed(main))
        return 1;
    if (russian) {
        core.setCurrentLanguage(96);
        translator.updateLanguage(RuLang::RUS);
    }
    QTest::qWait(500);
    shot(QStringLiteral("main-empty"));
    core.loadListOfStationAndGroupsQJson(path);
    QTest::qWait(500);
    {
        // A journal for the programmer window's state column: a write of the
        // 200 cut short, 37 of them with the site as it stands, 160 with an
        // earlier one, 3 never reached; one stopped part-way.
        core.journal()->waitUntilReady(10000);
        const QString digest = QString::fromLatin1(core.journal()->siteDigest());
        const QString older = QString(64, QLatin1Char('a'));
        QByteArray lines;
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-3);
        JournalEvent start;
        start.id = Journal::newEventId();
        start.time = t0;
        start.kind = JournalEvent::Kind::Start;
        start.operation = QStringLiteral("write");
        start.card = QStringLiteral("sta0");
        start.program = QStringLiteral("configurator");
        for (const Station &st : site.stations)
            start.stations << st.id;
        lines += Journal::line(start);
        for (int i = 0; i < site.stations.size() - 3; ++i) {
            JournalEvent e;
            e.id = Journal::newEventId();
            e.time = t0.addSecs(103 * i);
            e.kind = JournalEvent::Kind::Station;
            e.operation = QStringLiteral("write");
            e.station = site.stations[i].id;
            e.card = QStringLiteral("sta0");
            e.program = QStringLiteral("configurator");
            e.run = i < 37 ? QString() : start.id;
            e.digest = i < 37 ? digest : older;
            e.frames = 120;
            e.outcome.kind = i == 40 ? JournalOutcome::Kind::Stopped : JournalOutcome::Kind::Acknowledged;
            e.outcome.done = i == 40 ? 40 : 120;
            e.outcome.total = 120;
            e.outcome.at = e.time;
            if (i < 37)
                e.time = e.time.addDays(2);
            lines += Journal::line(e);
        }
        Kit::writeFile(dir.filePath(QStringLiteral("site.journal")), lines);
    }
    click(main, item(main, QStringLiteral("stationRow1")));
    shot(QStringLiteral("main-128-keys"));

    QObject *menu = Quick::findNamed(main, QStringLiteral("mainMenu"));
    QObject *navigator = Quick::findNamed(main, QStringLiteral("subscriberNavigation"));
    const auto trigger = [&](const char *action) {
        if (QObject *a = Quick::findNamed(main, QLatin1String(action))) {
            // An Action is triggered; a menu entry says it was.
            if (a->metaObject()->indexOfMethod("trigger()") >= 0)
                QMetaObject::invokeMethod(a, "trigger");
            else
                QMetaObject::invokeMethod(a, "triggered");
        }
        else
            std::fprintf(stderr, "no %s\n", action);
    };
    const struct
    {
        const char *name;
        std::function<void()> open;
    } steps[] = {
        // The key table as the keyboard reaches it: scrolled into sight
        // where the window is too low for the whole page.
        {"key-table-focused",
         [&] {
             if (QObject *keys = Quick::findNamed(main, QStringLiteral("keyTableArea")))
                 QMetaObject::invokeMethod(keys, "forceActiveFocus");
         }},
        {"menu-file", [&] { openMenu(main, QStringLiteral("menuFile")); }},
        {"menu-edit", [&] { openMenu(main, QStringLiteral("menuEdit")); }},
        {"menu-instruments", [&] { openMenu(main, QStringLiteral("menuInstruments")); }},
        {"menu-languages", [&] { openMenu(main, QStringLiteral("menuLanguages")); }},
        {"about", [&] { openMenu(main, QStringLiteral("menuAbout")); }},
        {"verification", [&] { trigger("actionCheckProject"); }},
        {"verification-device", [&] { trigger("actionCheckDevice"); }},
        {"network", [&] { trigger("actionNetwork"); }},
        {"rs232", [&] { trigger("actionRs232"); }},
        {"firmware", [&] { trigger("actionFirmware"); }},
        {"programmer", [&] { trigger("actionProgrammer"); }},
        {"site-diagram", [&] { trigger("actionSiteDiagram"); }},
        {"site-diagram-many",
         [&] {
             core.sendCurrentIndexOfDigitalStation(20, QStringLiteral("CID 120"));
             QTest::qWait(400);
             trigger("actionSiteDiagram");
             QTest::qWait(800);
             // More neighbours than the fold shows: a click on the folded box.
             QQuickWindow *w = windowNamed(QStringLiteral("siteDiagram"));
             QQuickItem *diagram = w ? item(w, QStringLiteral("diagram")) : nullptr;
             QPointF at;
             if (diagram && QMetaObject::invokeMethod(diagram, "nodePosition", Q_RETURN_ARG(QPointF, at),
                                                      Q_ARG(QString, QStringLiteral("+CID 120"))))
                 QTest::mouseClick(w, Qt::LeftButton, {}, diagram->mapToScene(at).toPoint());
         }},
        {"site-diagram-whole-click",
         [&] {
             trigger("actionSiteDiagram");
             QTest::qWait(800);
             QQuickWindow *w = windowNamed(QStringLiteral("siteDiagram"));
             QQuickItem *diagram = w ? item(w, QStringLiteral("diagram")) : nullptr;
             if (!diagram)
                 return;
             click(w, item(w, QStringLiteral("diagramWholeButton")));
             QTest::qWaitFor([&] { return !diagram->property("busy").toBool(); }, 60000);
             QTest::qWait(500);
             QPointF at;
             QMetaObject::invokeMethod(diagram, "nodePosition", Q_RETURN_ARG(QPointF, at),
                                       Q_ARG(QString, QStringLiteral("CID 150")));
             QTest::mouseClick(w, Qt::LeftButton, {}, diagram->mapToScene(at).toPoint());
         }},
        {"report-export", [&] { trigger("actionExportReport"); }},
        {"groups-editor", [&] { QMetaObject::invokeMethod(navigator, "openGroups"); }},
        {"firmware-picker",
         [&] {
             trigger("actionFirmware");
             pickFrom(QStringLiteral("firmware"));
         }},
        {"rs232-picker",
         [&] {
             trigger("actionRs232");
             pickFrom(QStringLiteral("updateRs232"));
         }},
        {"assignment-picker",
         [&] {
             click(main, item(main, QStringLiteral("stationRow0")));
             QTest::qWait(400);
             click(main, item(main, QStringLiteral("assignmentPickerButton")));
         }},
        {"function-picker", [&] { click(main, item(main, QStringLiteral("functionPickerButton"))); }},
        {"key-menu",
         [&] {
             QQuickItem *row = item(main, QStringLiteral("keyRow2"));
             if (row)
                 QTest::mouseClick(main, Qt::RightButton, {},
                                   row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint());
         }},
        {"address-range",
         [&] {
             trigger("selectAllEntry");
             QTest::qWait(300);
             QMetaObject::invokeMethod(navigator, "openAddressRange");
         }},
        {"key-copy", [&] { QMetaObject::invokeMethod(navigator, "openKeyCopy"); }},
        {"station-import",
         [&] {
             const QString csv = dir.filePath(QStringLiteral("plan.csv"));
             Kit::writeFile(csv, "id;ip;name\n900;10.9.0.1;Hall A\n901;10.9.0.1;Hall B\nCID x;10.9.0.3;Hall C\n");
             QMetaObject::invokeMethod(menu, "openImportWindow",
                                       Q_ARG(QVariant, QVariant(QVariantList{QUrl::fromLocalFile(csv)})));
         }},
        {"station-export", [&] { core.stationIo()->exportStationsCsv(dir.filePath(QStringLiteral("out.csv"))); }},
        {"changes-dialog",
         [&] {
             core.updateStationName(QStringLiteral("CID 100"), QStringLiteral("Renamed hall"));
             QMetaObject::invokeMethod(main, "showChangesDialog", Q_ARG(QVariant, false),
                                       Q_ARG(QVariant, QVariant()));
         }},
        {"message", [&] { core.loadListOfStationAndGroupsQJson(dir.filePath(QStringLiteral("missing.json"))); }},
        {"jobs-question", [&] { QMetaObject::invokeMethod(main, "askAboutJobs"); }},
        {"station-reports",
         [&] { QMetaObject::invokeMethod(&core, "createWindowStatus", Q_ARG(QString, QStringLiteral("CID 100")),
                                         Q_ARG(QString, QStringLiteral("Ok"))); }},
    };
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    for (const auto &step : steps) {
        if (!only.isEmpty() && !QString::fromLatin1(step.name).startsWith(only))
            continue;
        step.open();
        shot(QLatin1String(step.name));
        tidy(main);
    }
    return 0;
}
