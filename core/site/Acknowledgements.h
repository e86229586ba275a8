// Which acknowledgements a station may send: only one to which this run
// sent a configuration or firmware. The wait is counted from the last frame
// or chunk sent to the station; within it the station is acknowledged,
// after it "no answer", and an acknowledgement that still comes within ten
// minutes is "acknowledged late". Anything else is unexpected: a host on
// the station network can send any number of such datagrams, so they cost
// a bounded number of log lines and nothing else.
//
// Plain computations with the time passed in, so that tests run them on
// made-up clocks; StationAcknowledgements gathers the state and emits.
#pragma once

#include "jobs/JobContext.h"
#include "site/StationResult.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace Acknowledgements {
// The wait for an acknowledgement when the setting is not set.
constexpr int defaultWaitSeconds = 10;
constexpr int minWaitSeconds = 1;
constexpr int maxWaitSeconds = 600;
// An acknowledgement later than this after the last frame is unexpected.
constexpr qint64 lateLimitMs = 10 * 60 * 1000;
// Unexpected acknowledgements logged one line each before they are only counted.
constexpr int unexpectedLogLines = 100;
// The count of those not logged is written once they stop for this long.
constexpr int unexpectedQuietMs = 10000;
} // namespace Acknowledgements

enum class AckState : unsigned char {
    None,             // nothing sent to the station (or forgotten after ten minutes)
    Sent,             // sent, within the wait
    NoAnswer,         // the wait passed without an acknowledgement
    Acknowledged,     // within the wait
    AcknowledgedLate, // after the wait, within ten minutes
};

// The acknowledgement's state as a station's result (StationResult.h).
StationResult::Kind resultKindOf(AckState state);

enum class AckVerdict : unsigned char { Acknowledged, AcknowledgedLate, Unexpected };

class AcknowledgementTracker
{
public:
    struct Status
    {
        AckState state = AckState::None;
        qint64 sentMs = -1; // the last frame or chunk
        qint64 ackMs = -1;  // when the acknowledgement came
    };
    struct Expired
    {
        AckKind kind;
        int number;
    };

    void setWaitMs(qint64 ms) { m_waitMs = ms; }
    qint64 waitMs() const { return m_waitMs; }

    // A frame or chunk went to the station: its wait starts again. The first
    // of a write (newWrite) also forgets what the earlier write got; a later
    // one keeps an acknowledgement already come (a station acknowledges on
    // the first copy of the last frame, before the second copy goes).
    void noteSent(AckKind kind, int number, qint64 nowMs, bool newWrite = true);
    // An acknowledgement arrived. Each write is acknowledged once: a second
    // one is unexpected.
    AckVerdict take(AckKind kind, int number, qint64 nowMs);
    // The stations whose wait has passed without an acknowledgement since
    // the last call, each once; forgets stations past the late limit.
    QVector<Expired> expire(qint64 nowMs);
    // The user stopped the sending: the stations of this kind still awaited
    // (of numbers, or all when empty) are no longer, as they were not sent
    // whole; in the order they were first sent to.
    QVector<Expired> withdraw(AckKind kind, const QVector<int> &numbers = {});
    // When expire() next has a station to report; -1 when none is waited for.
    qint64 nextDeadlineMs() const;
    Status status(AckKind kind, int number, qint64 nowMs) const;
    int size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        qint64 sentMs = 0;
        qint64 ackMs = -1;
        bool late = false;
        bool expiredReported = false;
        quint64 order = 0; // when first sent to: reports come in that order
    };
    QVector<Expired> inOrder(QVector<QPair<quint64, Expired>> &entries) const;
    static quint32 key(AckKind kind, int number) { return quint32(number) << 1 | quint32(kind); }

    QHash<quint32, Entry> m_entries;
    quint64 m_nextOrder = 0;
    qint64 m_waitMs = Acknowledgements::defaultWaitSeconds * 1000;
};

// The log of unexpected acknowledgements: the first lines are written, the
// rest counted, and the count written once in a line of its own; then the
// lines start again.
class UnexpectedAcknowledgementLog
{
public:
    explicit UnexpectedAcknowledgementLog(int lines = Acknowledgements::unexpectedLogLines)
        : m_lines(lines)
    {
    }
    // True: write this one's line. False: it is counted.
    bool admit();
    int suppressed() const { return m_suppressed; }
    // The count not logged since the last call (0: no line to write); the
    // budget of lines starts again.
    int takeSuppressed();

private:
    int m_lines;
    int m_logged = 0;
    int m_suppressed = 0;
};
