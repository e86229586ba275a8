// The one seam every wait of the core goes through: the fixed pauses between
// datagrams (20, 100, 120 and 1000 ms) and the bounded waits on the serial
// line (100 ms for written bytes, 10000 ms for answer data). Stations rely on
// the pacing, so callers keep the order and length of every wait; only how a
// wait passes is swapped: for real (default), while the window keeps painting
// (the application), or recorded and returned at once (tests).
#pragma once

#include <QtGlobal>

class QIODevice;

class Waits
{
public:
    virtual ~Waits();

    virtual void pause(int ms);
    virtual bool waitForBytesWritten(QIODevice *device, int ms);
    virtual bool waitForReadyRead(QIODevice *device, int ms);
};

// Pauses and waits run a local event loop, so the windows repaint, timers
// run and datagrams are read while an operation is under way. User input
// that arrives meanwhile is dropped, not kept for later: a click made during
// an upload must not start anything once it ends.
class EventLoopWaits : public Waits
{
public:
    void pause(int ms) override;
    bool waitForBytesWritten(QIODevice *device, int ms) override;
    bool waitForReadyRead(QIODevice *device, int ms) override;
};
