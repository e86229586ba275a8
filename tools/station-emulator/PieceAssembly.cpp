/*
 * Rebuilds a transfer from numbered pieces through a small state machine. Each message goes to
 * either take() or reject(), and both first consult isCopy(), which also remembers the message, so
 * a repeat is recognised whichever way the first copy went. Piece 0 restarts collection from any
 * state, and a failure empties the buffer. The caller must use whole() right after Complete, since
 * a later piece can clear it.
 */
#include "PieceAssembly.h"

PieceAssembly::Result PieceAssembly::fail(const QString &why, const QString &status)
{
    m_state = State::Broken;
    m_data.clear();
    return {Step::Failed, why, status};
}

bool PieceAssembly::isCopy(const QByteArray &raw)
{
    // Copies are paired: of three identical messages in a row, the second is a duplicate and the
    // third counts as new. The count of 0 at the start keeps an empty message from matching the
    // empty initial m_lastRaw.
    if (raw == m_lastRaw && m_lastCopies == 1) {
        m_lastCopies = 2;
        return true;
    }
    m_lastRaw = raw;
    m_lastCopies = 1;
    return false;
}

PieceAssembly::Result PieceAssembly::reject(const QByteArray &raw, const QString &status, const QString &why)
{
    if (isCopy(raw))
        return {Step::Duplicate, QStringLiteral("second copy of a refused piece"), {}};
    // The failure was already reported when the transfer broke, so no second one is returned.
    if (m_state == State::Broken)
        return {Step::Ignored, why + QStringLiteral(" (transfer already broken)"), {}};
    return fail(why, status);
}

PieceAssembly::Result PieceAssembly::take(int index, int last, const QByteArray &piece, int maxPiece,
                                          const QByteArray &raw)
{
    if (isCopy(raw))
        return {Step::Duplicate, QStringLiteral("second copy of piece %1, not taken again").arg(index), {}};

    QString cutShort;
    // The note is built before the counters are reset: with m_next 3 and m_last 4 it reads "after
    // 3 of 5 pieces".
    if (index == 0) {
        if (m_state == State::Collecting)
            cutShort = QStringLiteral("unfinished transfer dropped after %1 of %2 pieces; ")
                           .arg(m_next)
                           .arg(m_last + 1);
        m_state = State::Collecting;
        m_last = last;
        m_next = 0;
        m_data.clear();
    } else if (m_state == State::Broken) {
        return {Step::Ignored, QStringLiteral("piece %1 of a broken transfer, waiting for piece 0").arg(index), {}};
    } else if (m_state != State::Collecting) {
        return fail(QStringLiteral("piece %1 without piece 0").arg(index));
    } else if (index != m_next) {
        return fail(QStringLiteral("piece %1 where piece %2 was due").arg(index).arg(m_next));
    } else if (last != m_last) {
        return fail(QStringLiteral("piece %1 says the last is %2, piece 0 said %3").arg(index).arg(last).arg(m_last));
    }

    // Only piece 0 with a negative last index gets here and fails: a later piece equals m_next,
    // which never exceeds m_last while collecting.
    if (last < index)
        return fail(cutShort + QStringLiteral("piece %1 beyond the last index %2").arg(index).arg(last));
    if (piece.size() > maxPiece || piece.isEmpty())
        return fail(cutShort + QStringLiteral("piece %1 holds %2 bytes, allowed 1 to %3")
                                   .arg(index)
                                   .arg(piece.size())
                                   .arg(maxPiece),
                    QStringLiteral("bad size"));
    // With maxPiece 100 and last 2, pieces 0 and 1 must hold 100 bytes each and piece 2 from 1 to
    // 100.
    if (index < last && piece.size() != maxPiece)
        return fail(cutShort + QStringLiteral("piece %1 of %2 holds %3 bytes, only the last may hold fewer than %4")
                                   .arg(index)
                                   .arg(last + 1)
                                   .arg(piece.size())
                                   .arg(maxPiece),
                    QStringLiteral("bad size"));

    m_data.append(piece);
    m_next = index + 1;
    if (index == last) {
        m_state = State::Done;
        return {Step::Complete, cutShort, {}};
    }
    return {Step::Taken, cutShort, {}};
}

bool PieceAssembly::dropUnfinished()
{
    // True only if a transfer was under way; finished data is discarded too, but returns false.
    const bool had = m_state == State::Collecting;
    m_state = State::Idle;
    m_data.clear();
    m_next = 0;
    // Without this, the same message sent again after the reset could be dismissed as a second
    // copy instead of starting a transfer.
    m_lastRaw.clear();
    m_lastCopies = 0;
    return had;
}
