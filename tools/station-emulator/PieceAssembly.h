// Puts a numbered sequence of pieces back together: the frames of a
// configuration write or the chunks of a firmware upload. Piece 0 starts a
// transfer, the others must follow in order with the same last index; the
// second identical copy of the piece just taken is a duplicate (every
// configuration frame travels twice over UDP) and is never appended. After
// a failure the rest of that transfer is ignored until the next piece 0.
#pragma once

#include <QByteArray>
#include <QString>

class PieceAssembly
{
public:
    enum class Step {
        Taken,     // appended; more to come
        Complete,  // the last piece: whole() holds the transfer
        Duplicate, // a copy of the piece just taken
        Failed,    // the transfer is broken; answer once with a failure
        Ignored,   // part of a broken transfer, or nothing to continue
    };

    struct Result
    {
        Step step;
        QString note;   // why, for the log (also for Taken when a transfer was cut short)
        QString status; // for Failed: the status to answer with
    };

    // index and last as in the message ("number"/"all", "current"/"all");
    // maxPiece is the channel's piece size: every piece but the last is
    // exactly that long, the last at most. raw is the whole message, for
    // recognising a duplicate.
    Result take(int index, int last, const QByteArray &piece, int maxPiece, const QByteArray &raw);

    // A piece that cannot be taken at all (a malformed message): breaks the
    // transfer unless it is the copy of one already refused.
    Result reject(const QByteArray &raw, const QString &status, const QString &why);

    // Forgets an unfinished transfer (a reboot, an idle serial line).
    bool dropUnfinished();

    const QByteArray &whole() const { return m_data; }
    int piecesTaken() const { return m_next; }
    bool collecting() const { return m_state == State::Collecting; }

private:
    enum class State { Idle, Collecting, Done, Broken };

    Result fail(const QString &why, const QString &status = QStringLiteral("bad sequence"));
    bool isCopy(const QByteArray &raw);

    State m_state = State::Idle;
    int m_last = 0;
    int m_next = 0;
    QByteArray m_data;
    QByteArray m_lastRaw;
    int m_lastCopies = 0;
};
