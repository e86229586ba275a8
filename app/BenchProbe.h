// What the benchmarks ask of a running program through its environment;
// nothing at all when the variables are unset. In a header, so that the
// benchmarks' peer window (bench/startup_minimal.cpp) is measured by the very
// same code as the configurator.
//   CONFIGURATOR_QUIT_AT_FIRST_FRAME: once the GUI thread is free after the
//     first frame of the first window (what the frame set off has run and the
//     event loop is about to wait), writes "first frame" on standard output
//     and quits.
//   CONFIGURATOR_PROBE: answers lines read from standard input on standard
//     output: "items NAME..." gives "item NAME X Y W H" (the item's place on
//     the screen, in pixels) for each named item shown in a window, "item
//     NAME none" for one that is not, then "end".
#pragma once

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace BenchProbe {

// The first item shown with that name, among the objects of every window and
// the items they hold (a view's delegates are the view's items, not its
// objects' children).
inline QQuickItem *findItem(const QString &name)
{
    QList<QObject *> queue;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            queue.append(window);
    while (!queue.isEmpty()) {
        QObject *o = queue.takeFirst();
        auto *item = qobject_cast<QQuickItem *>(o);
        if (item && o->objectName() == name && item->isVisible() && item->window())
            return item;
        queue.append(o->children());
        if (item)
            for (QQuickItem *child : item->childItems())
                if (child->parent() != item)
                    queue.append(child);
        if (auto *window = qobject_cast<QQuickWindow *>(o))
            queue.append(window->contentItem());
    }
    return nullptr;
}

inline void answer(const QByteArray &line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.value(0) != "items")
        return;
    QByteArray out;
    for (int i = 1; i < words.size(); ++i) {
        QQuickItem *item = findItem(QString::fromUtf8(words[i]));
        if (!item || !item->window()) {
            out += "item " + words[i] + " none\n";
            continue;
        }
        const qreal ratio = item->window()->devicePixelRatio();
        const QPointF topLeft = item->window()->mapToGlobal(item->mapToScene(QPointF(0, 0)).toPoint());
        out += QStringLiteral("item %1 %2 %3 %4 %5\n")
                   .arg(QString::fromUtf8(words[i]))
                   .arg(qRound(topLeft.x() * ratio))
                   .arg(qRound(topLeft.y() * ratio))
                   .arg(qRound(item->width() * ratio))
                   .arg(qRound(item->height() * ratio))
                   .toUtf8();
    }
    out += "end\n";
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}

inline void install(QQmlApplicationEngine &engine)
{
    if (qEnvironmentVariableIsSet("CONFIGURATOR_QUIT_AT_FIRST_FRAME")) {
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, qApp, [](QObject *obj, const QUrl &) {
            auto *window = qobject_cast<QQuickWindow *>(obj);
            if (!window)
                return;
            // The frame may be swapped on the render thread; the GUI thread
            // hears of it in turn, and says so when it next has nothing to do.
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [] {
                    static std::atomic_bool said{false};
                    if (said.exchange(true))
                        return;
                    QMetaObject::invokeMethod(
                        qApp,
                        [] {
                            QObject::connect(QAbstractEventDispatcher::instance(),
                                             &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
                                                 std::fputs("first frame\n", stdout);
                                                 std::fflush(stdout);
                                                 QCoreApplication::exit(0);
                                             });
                        },
                        Qt::QueuedConnection);
                },
                Qt::DirectConnection);
        });
    }
    if (qEnvironmentVariableIsSet("CONFIGURATOR_PROBE")) {
        auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
            static QByteArray pending;
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                notifier->setEnabled(false);
                return;
            }
            pending.append(buffer, int(n));
            for (int end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
                answer(pending.left(end));
        });
    }
}

} // namespace BenchProbe
