/*
 * Shows and raises a window while the keyboard focus stays with the window that had it.
 */
#include "app/QuietWindow.h"

#include <QGuiApplication>
#include <QPointer>

QuietWindow::QuietWindow(QObject *parent) : QObject(parent) {}

void QuietWindow::showWithoutFocus(QQuickWindow *window)
{
    if (!window)
        return;
    const QPointer<QWindow> focused = QGuiApplication::focusWindow();
    // A window that already has the focus keeps it and is not flagged.
    if (focused != window)
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    window->show();
    window->raise();
    // Handled now, so that no key goes to the wrong window in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Given back only if the shown window really took it; the QPointer is null if the events just
    // handled destroyed the earlier window.
    if (focused && focused != window && QGuiApplication::focusWindow() == window)
        focused->requestActivate();
}

void QuietWindow::allowFocus(QQuickWindow *window)
{
    if (window)
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
}
