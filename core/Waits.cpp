#include "Waits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QThread>
#include <QTimer>

#include <algorithm>

Waits::~Waits() = default;

void Waits::pause(int ms)
{
    QThread::msleep(ulong(ms));
}

bool Waits::waitForBytesWritten(QIODevice *device, int ms)
{
    return device->waitForBytesWritten(ms);
}

bool Waits::waitForReadyRead(QIODevice *device, int ms)
{
    return device->waitForReadyRead(ms);
}

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Swallows user input for as long as it exists. An event loop run with
// ExcludeUserInputEvents would only hold the input back and deliver it
// when the operation is over.
class InputDropper : public QObject
{
public:
    InputDropper()
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputDropper() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return isUserInput(event->type()); }
};

// Runs a local loop until `done` fires or `ms` pass. A quitting
// application ends every loop at once; the time still due is then given in
// `left`, for the caller to wait without a loop, so that the pacing on the
// wire stays whole.
template<typename Signal>
bool runUntil(QIODevice *device, Signal done, int ms, int *left)
{
    QElapsedTimer clock;
    clock.start();
    bool fired = false;
    bool timedOut = false;
    {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(device, done, &loop, [&] {
            fired = true;
            loop.quit();
        });
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(ms);
        const InputDropper dropper;
        loop.exec();
    }
    *left = fired || timedOut ? 0 : int(std::max<qint64>(0, ms - clock.elapsed()));
    return fired;
}

} // namespace

void EventLoopWaits::pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        const InputDropper dropper;
        loop.exec();
    }
    const qint64 left = ms - clock.elapsed();
    if (left > 0)
        Waits::pause(int(left)); // the loop ended early: the application quits
}

bool EventLoopWaits::waitForBytesWritten(QIODevice *device, int ms)
{
    if (!device || device->bytesToWrite() == 0)
        return false; // as QIODevice::waitForBytesWritten: nothing pending
    int left = 0;
    const bool fired = runUntil(device, &QIODevice::bytesWritten, ms, &left);
    return left > 0 ? Waits::waitForBytesWritten(device, left) : fired;
}

bool EventLoopWaits::waitForReadyRead(QIODevice *device, int ms)
{
    if (!device)
        return false;
    int left = 0;
    const bool fired = runUntil(device, &QIODevice::readyRead, ms, &left);
    return left > 0 ? Waits::waitForReadyRead(device, left) : fired;
}
