// The peer of the start-up figure: the smallest Qt Quick Controls 2 window,
// with the configurator's application class, style (the compiled-in
// qtquickcontrols2.conf) and window size; quits at its first frame.
#include <QCoreApplication>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [](QObject *obj, const QUrl &) {
        if (auto *window = qobject_cast<QQuickWindow *>(obj))
            // Said on the render thread as the frame is swapped, as the
            // configurator says it; the quit goes to the GUI thread.
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
                static std::atomic_bool said{false};
                if (said.exchange(true))
                    return;
                std::fputs("first frame\n", stdout);
                std::fflush(stdout);
                QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            },
                             Qt::DirectConnection);
    });
    engine.loadData("import QtQuick 2.15\nimport QtQuick.Controls 2.15\n"
                    "ApplicationWindow { width: 1920; height: 1000; visible: true; visibility: \"Maximized\"\n"
                    "  header: Label { text: \"Configurator\" } }");
    return app.exec();
}
