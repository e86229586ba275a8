/*
 * Follows each sending until it is acknowledged, runs out of time or is forgotten. noteSent()
 * starts or renews an entry in m_entries, take() settles it, expire() reports those whose wait has
 * passed and drops those beyond the late limit, and withdraw() takes out those still awaited. The
 * hash has no order, so each entry carries a number by which reports are sorted. The log class
 * further down is separate and only counts lines.
 */
#include "site/Acknowledgements.h"

#include <algorithm>
#include <limits>

void AcknowledgementTracker::noteSent(AckKind kind, int number, qint64 nowMs, bool newWrite)
{
    const auto found = m_entries.find(key(kind, number));
    const bool known = found != m_entries.end();
    Entry &e = known ? *found : m_entries[key(kind, number)];
    // A later frame of the same write keeps the first one's place in the reports; a new write goes
    // to the end, even for a known key.
    const quint64 order = known && !newWrite ? e.order : m_nextOrder++;
    // An entry without an acknowledgement is also cleared on a later frame, expiredReported
    // included, so the new wait can be reported in its turn.
    if (newWrite || e.ackMs < 0)
        e = Entry();
    e.order = order;
    e.sentMs = nowMs;
}

AckVerdict AcknowledgementTracker::take(AckKind kind, int number, qint64 nowMs)
{
    const auto it = m_entries.find(key(kind, number));
    if (it == m_entries.end() || it->ackMs >= 0)
        return AckVerdict::Unexpected;
    // With a wait of 10 s, an answer after 4 s or exactly 10 s is in time and one after 25 s is
    // late; beyond ten minutes the entry goes.
    const qint64 after = nowMs - it->sentMs;
    if (after > Acknowledgements::lateLimitMs) {
        m_entries.erase(it);
        return AckVerdict::Unexpected;
    }
    it->ackMs = nowMs;
    it->late = after > m_waitMs;
    return it->late ? AckVerdict::AcknowledgedLate : AckVerdict::Acknowledged;
}

QVector<AcknowledgementTracker::Expired> AcknowledgementTracker::inOrder(QVector<QPair<quint64, Expired>> &entries) const
{
    std::sort(entries.begin(), entries.end(),
              [](const QPair<quint64, Expired> &a, const QPair<quint64, Expired> &b) { return a.first < b.first; });
    QVector<Expired> out;
    out.reserve(entries.size());
    for (const auto &e : qAsConst(entries))
        out.append(e.second);
    return out;
}

QVector<AcknowledgementTracker::Expired> AcknowledgementTracker::expire(qint64 nowMs)
{
    // In the order the stations were sent to, not the hash's.
    QVector<QPair<quint64, Expired>> expired;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const qint64 after = nowMs - it->sentMs;
        // Undoes key(), which keeps the kind in the lowest bit: number 7 of kind 1 is 15, and 15
        // gives back 1 and 7. The values of AckKind must therefore stay 0 and 1.
        const Expired e{AckKind(it.key() & 1), int(it.key() >> 1)};
        if (after > Acknowledgements::lateLimitMs) {
            // If expire() was not called between the end of the wait and the late limit, the
            // missing answer is still reported before the entry goes.
            if (it->ackMs < 0 && !it->expiredReported)
                expired.append({it->order, e});
            it = m_entries.erase(it);
            continue;
        }
        if (it->ackMs < 0 && !it->expiredReported && after > m_waitMs) {
            it->expiredReported = true;
            expired.append({it->order, e});
        }
        ++it;
    }
    return inOrder(expired);
}

QVector<AcknowledgementTracker::Expired> AcknowledgementTracker::withdraw(AckKind kind, const QVector<int> &numbers)
{
    QVector<QPair<quint64, Expired>> out;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const Expired e{AckKind(it.key() & 1), int(it.key() >> 1)};
        // Entries already reported as unanswered stay, so that take() can still accept a late
        // acknowledgement for them.
        if (e.kind == kind && it->ackMs < 0 && !it->expiredReported
            && (numbers.isEmpty() || numbers.contains(e.number))) {
            out.append({it->order, e});
            it = m_entries.erase(it);
            continue;
        }
        ++it;
    }
    return inOrder(out);
}

qint64 AcknowledgementTracker::nextDeadlineMs() const
{
    qint64 next = std::numeric_limits<qint64>::max();
    for (const Entry &e : m_entries) {
        // Reported as no answer just past the wait; forgotten past the late limit.
        const qint64 at = e.ackMs < 0 && !e.expiredReported ? e.sentMs + m_waitMs + 1
                                                            : e.sentMs + Acknowledgements::lateLimitMs + 1;
        // The + 1 matches the > in expire(): sent at 0 with a wait of 10000, an entry is not yet
        // due at 10000 but is at 10001.
        next = qMin(next, at);
    }
    return m_entries.isEmpty() ? -1 : next;
}

AcknowledgementTracker::Status AcknowledgementTracker::status(AckKind kind, int number, qint64 nowMs) const
{
    Status s;
    const auto it = m_entries.constFind(key(kind, number));
    if (it == m_entries.constEnd())
        return s;
    s.sentMs = it->sentMs;
    s.ackMs = it->ackMs;
    // An acknowledged entry keeps its state until expire() drops it. An unanswered one past the
    // limit already reads as None, though its sentMs is filled in.
    if (it->ackMs >= 0)
        s.state = it->late ? AckState::AcknowledgedLate : AckState::Acknowledged;
    else if (nowMs - it->sentMs > Acknowledgements::lateLimitMs)
        s.state = AckState::None;
    else
        s.state = nowMs - it->sentMs > m_waitMs ? AckState::NoAnswer : AckState::Sent;
    return s;
}

bool UnexpectedAcknowledgementLog::admit()
{
    // With m_lines = 100, calls 1 to 100 return true and later ones are counted, until
    // takeSuppressed() sets both counters to zero.
    if (m_logged < m_lines) {
        ++m_logged;
        return true;
    }
    ++m_suppressed;
    return false;
}

int UnexpectedAcknowledgementLog::takeSuppressed()
{
    const int n = m_suppressed;
    m_suppressed = 0;
    m_logged = 0;
    return n;
}

StationResult::Kind resultKindOf(AckState state)
{
    switch (state) {
    case AckState::None:
        break;
    case AckState::Sent:
        return StationResult::Sent;
    case AckState::NoAnswer:
        return StationResult::NoAnswer;
    case AckState::Acknowledged:
        return StationResult::Acknowledged;
    case AckState::AcknowledgedLate:
        return StationResult::AcknowledgedLate;
    }
    return StationResult::None;
}
