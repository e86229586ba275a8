#include "FakeWaits.h"

#include "AppCore.h"

#include <QIODevice>

void FakeWaits::pause(int ms)
{
    waits.append({RecordedWait::Pause, ms});
    if (onPause)
        onPause(int(std::count_if(waits.cbegin(), waits.cend(),
                                  [](const RecordedWait &w) { return w.kind == RecordedWait::Pause; })));
}

bool FakeWaits::waitForBytesWritten(QIODevice *device, int ms)
{
    waits.append({RecordedWait::BytesWritten, ms});
    if (onBytesWritten)
        onBytesWritten();
    return deviceGraceMs > 0 && device ? device->waitForBytesWritten(deviceGraceMs) : false;
}

bool FakeWaits::waitForReadyRead(QIODevice *device, int ms)
{
    waits.append({RecordedWait::ReadyRead, ms});
    if (onReadyRead)
        onReadyRead();
    return deviceGraceMs > 0 && device ? device->waitForReadyRead(deviceGraceMs) : false;
}

QVector<int> FakeWaits::pauses() const
{
    QVector<int> out;
    for (const RecordedWait &w : waits)
        if (w.kind == RecordedWait::Pause)
            out.append(w.ms);
    return out;
}

FakeWaits *installFakeWaits(AppCore &core)
{
    auto waits = std::make_unique<FakeWaits>();
    FakeWaits *raw = waits.get();
    core.setWaits(std::move(waits));
    return raw;
}
