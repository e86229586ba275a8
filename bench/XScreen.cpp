/*
 * Plays keyboard and mouse on an X display and reads back its pixels. All methods share the one
 * connection the constructor opens; while it is null they do nothing or return 0, -1 or no pixels.
 * Text goes through key, one character at a time, and waitFor alternates grab with waiting for
 * damage events on the root window. Without BENCH_HAVE_X11 a second set of definitions gives those
 * same empty results.
 */
#include "XScreen.h"

#include <algorithm>

#ifdef BENCH_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#endif

namespace Bench {

// Pixel sets of different sizes count as changed in every column. Each column is left at its first
// difference: with width 4, differences at indexes 1 and 5 (rows 0 and 1) count column 1 once.
int changedColumns(const Pixels &a, const Pixels &b, int width)
{
    if (a.size() != b.size() || width <= 0)
        return width;
    const int rows = a.size() / width;
    int columns = 0;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < rows; ++y)
            if (a[y * width + x] != b[y * width + x]) {
                ++columns;
                break;
            }
    return columns;
}

#ifdef BENCH_HAVE_X11

struct XScreen::Private
{
    Display *display = nullptr;
    Window root = 0;
    Atom pidAtom = 0;
    // The server assigns extension event numbers at run time, so XDamageNotify is an offset to
    // this base.
    int damageEvent = 0;
    // Stays 0 without XDamage; waitFor then looks again after short sleeps.
    Damage damage = 0;

    // Xlib only queues the event; key flushes the whole sequence.
    void press(KeyCode code, bool down) { XTestFakeKeyEvent(display, code, down, CurrentTime); }
    // The key of a keysym, and whether Shift gives it.
    KeyCode codeOf(KeySym sym, bool *shift)
    {
        // For "A" the key's unshifted keysym is "a", which differs, so Shift is needed. A keysym
        // on no key gives code 0 and no Shift.
        const KeyCode code = XKeysymToKeycode(display, sym);
        *shift = code && XkbKeycodeToKeysym(display, code, 0, 0) != sym;
        return code;
    }
};

XScreen::XScreen(const QString &display)
    : d(std::make_unique<Private>())
{
    d->display = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d->display) {
        m_error = QStringLiteral("cannot open display %1").arg(display);
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d->display, &event, &error, &major, &minor)) {
        m_error = QStringLiteral("the X server has no XTEST");
        XCloseDisplay(d->display);
        // Null marks the screen as not open and keeps the destructor from closing the display
        // again.
        d->display = nullptr;
        return;
    }
    d->root = DefaultRootWindow(d->display);
    d->pidAtom = XInternAtom(d->display, "_NET_WM_PID", False);
    // NonEmpty sends one event when the damage goes from empty to not empty, then stays silent
    // until waitFor subtracts it.
    if (XDamageQueryExtension(d->display, &d->damageEvent, &error))
        d->damage = XDamageCreate(d->display, d->root, XDamageReportNonEmpty);
}

XScreen::~XScreen()
{
    if (!d->display)
        return;
    if (d->damage)
        XDamageDestroy(d->display, d->damage);
    XCloseDisplay(d->display);
}

bool XScreen::isOpen() const
{
    return d->display != nullptr;
}

qint64 XScreen::focusedProcess()
{
    if (!d->display)
        return 0;
    // The focus may also be None or PointerRoot, which are not windows to query, so the loop stops
    // at them as at the root.
    Window window = 0;
    int revert = 0;
    XGetInputFocus(d->display, &window, &revert);
    // The focus may rest on a window inside the program's top-level one.
    while (window && window != PointerRoot && window != d->root) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d->display, window, d->pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data)
                == Success
            && data) {
            // Xlib hands out format 32 items as longs, even where a long has 64 bits.
            const qint64 pid = items == 1 && format == 32 ? qint64(*reinterpret_cast<unsigned long *>(data)) : 0;
            XFree(data);
            if (pid)
                return pid;
        }
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d->display, window, &root, &parent, &children, &count))
            break;
        // Only the parent is wanted, but the list of children is the caller's to free.
        if (children)
            XFree(children);
        window = parent;
    }
    return 0;
}

unsigned long XScreen::focusedWindow()
{
    if (!d->display)
        return 0;
    Window window = 0;
    int revert = 0;
    XGetInputFocus(d->display, &window, &revert);
    return window;
}

void XScreen::key(const char *name, bool control)
{
    if (!d->display)
        return;
    bool shift = false;
    const KeyCode code = d->codeOf(XStringToKeysym(name), &shift);
    if (!code)
        return;
    const KeyCode controlCode = XKeysymToKeycode(d->display, XK_Control_L);
    const KeyCode shiftCode = XKeysymToKeycode(d->display, XK_Shift_L);
    // Modifiers go down before the key and come up after it in reverse order; one left down would
    // alter the keys that follow.
    if (control)
        d->press(controlCode, true);
    if (shift)
        d->press(shiftCode, true);
    d->press(code, true);
    d->press(code, false);
    if (shift)
        d->press(shiftCode, false);
    if (control)
        d->press(controlCode, false);
    XFlush(d->display);
}

void XScreen::type(const QString &text)
{
    for (const QChar c : text) {
        const char latin = c.toLatin1();
        static const struct
        {
            char c;
            const char *name;
        } names[] = {{'/', "slash"}, {'.', "period"}, {'-', "minus"}, {'_', "underscore"}, {' ', "space"}};
        const char *name = nullptr;
        for (const auto &n : names)
            if (n.c == latin)
                name = n.name;
        // Letters and digits are their own keysym names, but punctuation needs an entry in the
        // table above to be typed.
        const char plain[2] = {latin, '\0'};
        key(name ? name : plain);
    }
}

void XScreen::click(int x, int y)
{
    if (!d->display)
        return;
    // Screen -1 is the one the pointer is on; x and y count from its root window's corner.
    XTestFakeMotionEvent(d->display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(d->display, 1, False, CurrentTime);
    XFlush(d->display);
}

Pixels XScreen::grab(const ScreenRect &r)
{
    Pixels out;
    if (!d->display || r.isEmpty())
        return out;
    // The rectangle must lie wholly on the screen: otherwise the server answers BadMatch, and
    // Xlib's default error handler ends the program.
    XImage *image = XGetImage(d->display, d->root, r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return out;
    out.resize(r.width * r.height);
    for (int y = 0; y < r.height; ++y) {
        if (image->bits_per_pixel == 32) {
            // Rows are found by bytes_per_line, as they may be padded. The mask drops the unused
            // top byte, so that equal colours compare equal.
            const auto *row = reinterpret_cast<const quint32 *>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < r.width; ++x)
                out[y * r.width + x] = row[x] & 0xffffffu;
        } else {
            for (int x = 0; x < r.width; ++x)
                out[y * r.width + x] = quint32(XGetPixel(image, x, y)) & 0xffffffu;
        }
    }
    XDestroyImage(image);
    return out;
}

double XScreen::waitFor(const ScreenRect &r, const std::function<bool(const Pixels &)> &done, int timeoutMs,
                        const QElapsedTimer &since)
{
    if (!d->display)
        return -1;
    // This clock only limits the wait; the result is read from `since`, which the caller may have
    // started earlier, such as before a key press.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Reset first, so that a change after the look below is reported.
        if (d->damage) {
            XDamageSubtract(d->display, d->damage, None, None);
            XFlush(d->display);
        }
        const Pixels now = grab(r);
        if (done(now))
            return since.nsecsElapsed() / 1e6;
        // Tested after the look, so even a timeout of 0 looks once, and a wait that runs out gets
        // a last look.
        if (waited.elapsed() > timeoutMs)
            return -1;
        // Until the screen changes; a short wait without XDamage.
        bool changed = false;
        while (!changed && waited.elapsed() <= timeoutMs) {
            // Events already in Xlib's queue no longer make the socket readable, so they are
            // drained before the poll. Several reports lead to one new look.
            while (XPending(d->display)) {
                XEvent event;
                XNextEvent(d->display, &event);
                if (d->damage && event.type == d->damageEvent + XDamageNotify)
                    changed = true;
            }
            if (changed || !d->damage)
                break;
            // Wakes when the server sends something; the 20 ms limit lets the loop test the
            // timeout on a still screen.
            pollfd fd{ConnectionNumber(d->display), POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        if (!d->damage) {
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 1);
        }
    }
}

#else // no X11 development files: every call does nothing

// Empty but defined, since unique_ptr needs a complete type to delete it.
struct XScreen::Private
{
};

XScreen::XScreen(const QString &)
    : d(std::make_unique<Private>())
    , m_error(QStringLiteral("built without libx11-dev, libxtst-dev and libxdamage-dev"))
{
}

XScreen::~XScreen() = default;
bool XScreen::isOpen() const { return false; }
qint64 XScreen::focusedProcess() { return 0; }
unsigned long XScreen::focusedWindow() { return 0; }
void XScreen::key(const char *, bool) {}
void XScreen::type(const QString &) {}
void XScreen::click(int, int) {}
Pixels XScreen::grab(const ScreenRect &) { return {}; }
double XScreen::waitFor(const ScreenRect &, const std::function<bool(const Pixels &)> &, int, const QElapsedTimer &)
{
    return -1;
}

#endif

} // namespace Bench
