// What a user feels on a site of 2,000 stations in the windows that the core
// refills by sending every row again: the programmer window on each device
// report, and the groups editor when a group is pressed, a member added and
// the groups re-sent (on every keystroke of a station's name).
// Runs in a network namespace of its own (root), since the windows listen
// through a real Receiver.
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_tool_windows 2>/dev/null
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "Builders.h"
#include "core/AppCore.h"
#include "net/Receiver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sched.h>

namespace {

// Moves the process into a fresh network namespace, which starts with its loopback interface down
// and no routes, so all three ip commands are needed before multicast can flow. Returns false when
// the kernel refuses the namespace or a command fails.
bool enterNamespace()
{
    // unshare acts on the calling thread alone; threads started later, and the shell that
    // std::system runs, inherit the new namespace.
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    return std::system("ip link set lo up && ip link set lo multicast on && ip route add 232.0.0.0/8 dev lo") == 0;
}

// Builds a window from inline QML text. The object has no parent, so the caller must delete it;
// null means the QML failed, with the errors already on stderr.
QObject *create(QQmlEngine &engine, const char *qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench_host.qml")));
    QObject *object = component.create();
    if (!object)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return object;
}

// Milliseconds per run of f, events processed after each (as the window does
// before it paints).
double timeIt(int runs, const std::function<void(int)> &f)
{
    // One clock spans all runs, so the result is a mean: 20 runs in 100 ms give 5 ms. The run
    // index passed to f starts at 0, and runs must be above 0.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i) {
        f(i);
        QCoreApplication::processEvents();
    }
    return double(t.nsecsElapsed()) / 1e6 / runs;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QGuiApplication, whose threads would otherwise stay in the old namespace.
    if (!enterNamespace()) {
        std::printf("needs root, for a network namespace of its own\n");
        return 0;
    }
    QGuiApplication app(argc, argv);
    AppCore core;
    Receiver receiver;
    RuTranslator translator(&app);
    // Declared after the core, receiver and translator, so it is destroyed before the objects its
    // QML context refers to.
    QQmlEngine engine;
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(engine.rootContext(), &core, &translator, &receiver);

    const int stations = 2000;
    // Numbers run from 100 to 2099. The last octet stays within 1 to 250, clear of the gateway's
    // 254: i = 1999 gives 10.0.7.250. The 16-bit mask keeps all these addresses in one subnet.
    for (int i = 0; i < stations; ++i)
        core.listOfStations.append(Kit::withGateway(
            Kit::withMask(Kit::station(QStringLiteral("KVT16-%1").arg(i + 1),
                                       Protocol::identifier(Protocol::Kind::Station, 100 + i),
                                       QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1)),
                          QStringLiteral("255.255.0.0")),
            QStringLiteral("10.0.0.254")));
    for (int g = 0; g < 200; ++g)
        core.listOfGroups.append(
            Kit::group(QStringLiteral("Group call %1").arg(g), Protocol::identifier(Protocol::Kind::Group, g)));
    core.saveCurrentNetworkCard(QStringLiteral("lo"));

    {
        core.readStatusFromStations(QString());
        // Measured before any window exists, as the baseline to subtract from the programmer
        // window's figure.
        const double bare = timeIt(20, [&](int i) {
            core.statusChangedJson(QString::number(100 + i), QStringLiteral("1.2"), QStringLiteral("a.bin"),
                                   QStringLiteral("00:11:22:33:44:55"), QStringLiteral("10.0.0.1"));
        });
        std::printf("core alone, one report (%d rows): %.2f ms\n", stations, bare);
    }

    // --- programmer window -----------------------------------------------------------
    QObject *programmer = create(engine, "import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                         "Window { width: 100; height: 100; visible: true\n"
                                         "  property var view: Qt.createComponent(\"qrc:/programmer_window.qml\")"
                                         ".createObject(contentItem)\n"
                                         "}");
    if (!programmer)
        return 1;
    QCoreApplication::processEvents();
    core.readStatusFromStations(QString());
    const double report = timeIt(20, [&](int i) {
        // The step of 97 spreads the reports over the list instead of hitting neighbouring rows:
        // 100, 197, 294, up to 1943 in the last run.
        const QString id = QString::number(100 + i * 97 % stations);
        // Emitted directly on the receiver, so no socket traffic enters the figure.
        emit receiver.statusChangedJson(id, QStringLiteral("1.2"), QStringLiteral("a.bin"),
                                        QStringLiteral("00:11:22:33:44:55"), QStringLiteral("10.0.0.1"));
    });
    std::printf("programmer window (%d rows), one report: %.2f ms\n", stations, report);
    // Removed before the next part, so that its handlers add nothing to the groups editor's times.
    delete programmer;

    // --- groups editor ----------------------------------------------------------------------
    QObject *host = create(engine, "import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                   "Window { width: 1920; height: 1000; visible: true\n"
                                   "  property var view: Qt.createComponent(\"qrc:/groups.qml\").createObject(contentItem)\n"
                                   "}");
    if (!host)
        return 1;
    QObject *groups = host->property("view").value<QObject *>();
    // The editor was created after the lists were filled, so they are sent again here, and the
    // events are drained before the first press is timed.
    core.updateAllViews();
    core.enableVisibleGroups();
    QCoreApplication::processEvents();

    // A single run, since only one press can be the first. QML functions take their arguments as
    // QVariant, hence the Q_ARG type.
    const double firstPress = timeIt(1, [&](int) { QMetaObject::invokeMethod(groups, "pressGroup", Q_ARG(QVariant, 0)); });
    // Alternates groups 0 and 1, starting with the one already pressed and ending on group 1.
    const double pressAgain = timeIt(10, [&](int i) {
        QMetaObject::invokeMethod(groups, "pressGroup", Q_ARG(QVariant, i % 2));
    });
    std::printf("groups editor, first press of a group (%d addable stations): %.1f ms\n", stations, firstPress);
    std::printf("groups editor, pressing a group again: %.1f ms\n", pressAgain);

    const double add = timeIt(20, [&](int i) {
        // Picks rows 1000 down to 981, near the middle of the list and in range even after 20
        // stations have left it.
        groups->setProperty("possibleRow", 1000 - i);
        QMetaObject::invokeMethod(groups, "addMember");
    });
    std::printf("groups editor, adding a member (the addable list loses one row): %.1f ms\n", add);

    const double refill = timeIt(20, [&](int i) {
        // Each run writes a different name, so the re-sent rows really change.
        core.listOfStations[0].name = QStringLiteral("Renamed %1").arg(i);
        core.updateAllViews();
    });
    std::printf("station and group lists re-sent (a keystroke in a name, 200 groups): %.1f ms\n", refill);
    delete host;
    return 0;
}
