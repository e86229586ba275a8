// What came of each station of the programmer window's last round (a write,
// delete or reboot of the ticked stations): the result column, the summary
// line, the stations to retry and the CSV export. Fed by the round's job as
// it sends and by the acknowledgements (Acknowledgements.h) as they come.
#pragma once

#include "common/Records.h"
#include "jobs/DurationText.h"
#include "site/StationResult.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class RoundResults
{
public:
    enum class Operation : unsigned char { Write, Delete, Reboot };

    // A new round: every station waits. Ends what the last round said.
    void start(Operation operation, const QStringList &ids);
    void sent(const QString &id, const QDateTime &at);
    void notSent(const QString &id, StationResult::Why why = StationResult::NoWhy);
    // What the round's job says of the station as it goes or ends (sending,
    // stopped part-way, failed); a station whose result came from an
    // acknowledgement keeps it.
    void update(const QString &id, const StationResult &result);
    // Taken only for a station of a write (waiting: the round's news of the
    // send may come after the acknowledgement).
    void acknowledged(const QString &id, bool late, const QDateTime &at);
    void noAnswer(const QString &id);
    // The round ended (done or stopped): who was not sent stays "not sent".
    void finish();
    // These stations of the round are sent again (a retry, or going on
    // after a stop): they wait again; the others keep their results.
    void resume(const QStringList &ids);
    // Not sent yet, or "not sent" when the round ended, in round order.
    QStringList notSent() const;

    Operation operation() const { return m_operation; }
    StationResult::Unit unit() const
    {
        return m_operation == Operation::Write ? StationResult::Frames : StationResult::Command;
    }
    bool isEmpty() const { return m_ids.isEmpty(); }
    const QStringList &stations() const { return m_ids; }
    // The station's result in this round, else in the last round that had it.
    StationResult result(const QString &id) const
    {
        const auto it = m_results.constFind(id);
        return it != m_results.cend() ? *it : m_earlier.value(id);
    }
    // Forgets the rounds before (another project).
    void clearEarlier() { m_earlier.clear(); }
    int count(StationResult::Kind kind) const;
    // A write's stations sent and not acknowledged (late counts as one), in
    // round order: those a retry is for.
    QStringList unacknowledged() const;

    // "acknowledged 12:34:56" and the like, in the language of the moment.
    static QString text(const StationResult &result) { return result.text(); }
    // "11 of 40 acknowledged, 1 no answer (CID 110), 1 stopped (CID 111 at
    // frame 10 of 82), 27 not sent" for a write, "Sent to 12 of 12 stations"
    // for a delete or reboot: each kind counted on its own; at most maxNamed
    // stations named in each, then how many more.
    QString summary(int maxNamed = 10) const;
    // The result column for a spreadsheet: id, name (from names), operation,
    // result and time, one station a line in round order, UTF-8 with its
    // byte-order mark; cells guarded against formulas.
    QByteArray csv(const QHash<QString, QString> &names, char separator) const;

private:
    Operation m_operation = Operation::Write;
    QStringList m_ids;
    QHash<QString, StationResult> m_results;
    QHash<QString, StationResult> m_earlier; // of the stations the rounds since left out
};

// What a write of several stations will send, told before it starts: the
// frames of every station that can be built and the time they take at the
// pacing (each frame twice, 20 ms after each copy). The waits for the
// acknowledgements come on top: at most one wait per station. Counted in 64
// bits: 20,000 stations of 32 keys take five billion frames.
struct WritePlan
{
    qint64 stations = 0;    // those that can be built
    qint64 frames = 0;      // all of them together
    qint64 pacingMs = 0;    // frames x pacing
    QStringList notBuilt;   // their configuration cannot be built: nothing is sent to them
    // The length of each station's document, in the order the stations were
    // given; -1 for one that cannot be built.
    QVector<int> documentBytes;

    static qint64 framesOf(int documentBytes);
    static qint64 pacingMsOf(qint64 frames);
};

// Builds nothing twice: a station's document differs from another's only in
// its own number, so its length is taken once per number of digits. Logs
// nothing: a write that cannot be built says why when it is tried.
WritePlan planConfigurationWrite(const QStringList &ids, const QVector<Station> &stations,
                                 const QVector<Group> &groups);

// What the question before a write says of its plan: the stations, the
// frames and their time at the pacing, the wait for each acknowledgement,
// and the stations that cannot be built.
QString writePlanText(const WritePlan &plan, int waitSeconds);
