#include "Waits.h"

#include <QEventLoop>
#include <QIODevice>
#include <QThread>
#include <QTimer>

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

// Runs the loop until `done` fires or `ms` pass; true when `done` came first.
template<typename Signal>
bool runUntil(QIODevice *device, Signal done, int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool fired = false;
    if (device) {
        QObject::connect(device, done, &loop, [&] {
            fired = true;
            loop.quit();
        });
    }
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return fired;
}

} // namespace

void EventLoopWaits::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool EventLoopWaits::waitForBytesWritten(QIODevice *device, int ms)
{
    if (!device || device->bytesToWrite() == 0)
        return false; // as QIODevice::waitForBytesWritten: nothing pending
    return runUntil(device, &QIODevice::bytesWritten, ms);
}

bool EventLoopWaits::waitForReadyRead(QIODevice *device, int ms)
{
    return runUntil(device, &QIODevice::readyRead, ms);
}
