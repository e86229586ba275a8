// The peer of the start-up and end-to-end figures: the smallest Qt Quick
// Controls 2 window, a bare TextField with the focus, with the configurator's
// application class, style (the compiled-in qtquickcontrols2.conf) and window
// size, drawn as Qt draws it by default. It answers the benchmarks as the
// configurator does (app/BenchProbe.h: quits once the GUI thread is free
// after its first frame when asked, tells where its field is).
#include "app/BenchProbe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    BenchProbe::install(engine);
    engine.loadData("import QtQuick 2.15\nimport QtQuick.Controls 2.15\n"
                    "ApplicationWindow { width: 1920; height: 1000; visible: true; visibility: \"Maximized\"\n"
                    "  header: Label { text: \"Configurator\" }\n"
                    "  TextField { objectName: \"field\"; x: 20; y: 20; width: 400; focus: true } }");
    return app.exec();
}
