// A small X client for the end-to-end figures: it sends keys and clicks as
// a keyboard and a mouse would (XTest) and sees what reaches the screen
// (XGetImage of a rectangle, woken by XDamage reports on the root window, so
// that nothing is polled in a loop that would take the processor from the
// program measured). Built where libx11-dev, libxtst-dev and libxdamage-dev
// are installed (BENCH_HAVE_X11); ./run.sh bench installs them.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace Bench {

struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// Pixels of a rectangle, row after row, 0x00RRGGBB.
using Pixels = QVector<quint32>;

// How many columns of the rectangle hold a pixel that differs between the
// two; a caret blinking is one or two, a character typed or taken away more.
int changedColumns(const Pixels &a, const Pixels &b, int width);

class XScreen
{
public:
    explicit XScreen(const QString &display);
    ~XScreen();
    XScreen(const XScreen &) = delete;
    XScreen &operator=(const XScreen &) = delete;

    bool isOpen() const;
    QString error() const { return m_error; }

    // The process whose window has the keyboard focus (its _NET_WM_PID), or 0.
    qint64 focusedProcess();
    // The window that has it (a dialog opening takes it), or 0.
    unsigned long focusedWindow();

    // A key pressed and let go, by its X name ("a", "BackSpace", "Return",
    // "slash"), with Control held when asked; a character typed.
    void key(const char *name, bool control = false);
    void type(const QString &text);
    void click(int x, int y);

    Pixels grab(const ScreenRect &r);
    // Waits until `done` holds for the rectangle's pixels, looking at them
    // whenever the screen changed; the milliseconds from `since` to the
    // look that found it, or -1 after timeoutMs.
    double waitFor(const ScreenRect &r, const std::function<bool(const Pixels &)> &done, int timeoutMs,
                   const QElapsedTimer &since);

private:
    struct Private;
    std::unique_ptr<Private> d;
    QString m_error;
};

} // namespace Bench
