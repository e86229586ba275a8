// A Waits that records every wait and returns at once, so tests check the
// pacing without spending it. Serial waits can be served by a callback (the
// test playing the station writes its answer there) and then look at the
// device for a short real moment.
#pragma once

#include "Waits.h"

#include <QString>
#include <QVector>

#include <functional>

struct RecordedWait
{
    enum Kind { Pause, BytesWritten, ReadyRead };
    Kind kind;
    int ms;

    bool operator==(const RecordedWait &o) const { return kind == o.kind && ms == o.ms; }
};

class FakeWaits : public Waits
{
public:
    void pause(int ms) override;
    bool waitForBytesWritten(QIODevice *device, int ms) override;
    bool waitForReadyRead(QIODevice *device, int ms) override;

    QVector<RecordedWait> waits;
    QVector<int> pauses() const; // the lengths of the pauses alone, in order

    // Real time granted to a device wait after the callbacks; 0 = no real wait.
    int deviceGraceMs = 50;
    std::function<void()> onBytesWritten;
    std::function<void()> onReadyRead;
    // Called on every pause, with the number of pauses so far (1 for the first).
    std::function<void(int)> onPause;
};

// Installs a FakeWaits in the core and returns it (owned by the core).
class AppCore;
FakeWaits *installFakeWaits(AppCore &core);
