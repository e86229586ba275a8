// Shows a window without taking the keyboard from the one the user types
// in (QML type QuietWindow): the station reports coming forward at the end
// of a round. The window is marked as not taking the focus, which a window
// manager honours; where the platform gives a window shown the focus all
// the same, the focus goes back at once to the window that had it.
#pragma once

#include <QObject>
#include <QQuickWindow>

class QuietWindow : public QObject
{
    Q_OBJECT

public:
    explicit QuietWindow(QObject *parent = nullptr);

    // Shows and raises the window, the focus staying where it is.
    Q_INVOKABLE void showWithoutFocus(QQuickWindow *window);
    // The window takes the focus again when asked (the user opened it).
    Q_INVOKABLE void allowFocus(QQuickWindow *window);
};
