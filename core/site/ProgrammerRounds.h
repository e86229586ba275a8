// The programmer window's rounds (appCore.rounds): a write, delete or reboot
// of the ticked stations as one job, the stations one after another (a
// write goes on to the next when the station has acknowledged or its wait
// has passed), the result of each station, the summary, retrying the
// unacknowledged and going on after a stop. What they compute is in
// RoundResults.h.
#pragma once

#include "site/RoundResults.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class JobQueue;
struct JobProgress;
struct JobResult;
class Project;
class StationAcknowledgements;

class ProgrammerRounds : public QObject
{
    Q_OBJECT
    // The last round: its summary once it has ended ("37 of 40 acknowledged;
    // not acknowledged: CID 104"), whether it runs, and what can follow it.
    // roundChanged() also comes whenever a station's result changes.
    Q_PROPERTY(QString roundSummary READ roundSummary NOTIFY roundChanged)
    Q_PROPERTY(bool roundRunning READ roundRunning NOTIFY roundChanged)
    Q_PROPERTY(bool roundCanRetry READ roundCanRetry NOTIFY roundChanged)
    Q_PROPERTY(bool roundCanContinue READ roundCanContinue NOTIFY roundChanged)

public:
    ProgrammerRounds(Project &project, JobQueue &jobs, StationAcknowledgements &acknowledgements,
                     QObject *parent = nullptr);

    // The frames and time of a write of these stations: "stations", "frames",
    // "pacingMs", "notBuilt" and "text", the plan as the question says it.
    Q_INVOKABLE QVariantMap planWrite(QStringList ids) const;
    // operation "write", "delete" or "reboot": one job for these stations in
    // this order; the job's id, 0 when nothing was started (a round runs).
    Q_INVOKABLE int startRound(QString operation, QStringList ids);
    // A write again, of the last round's stations that did not acknowledge.
    Q_INVOKABLE int retryUnacknowledged();
    // After a stop: the stations of the round not yet sent.
    Q_INVOKABLE int continueRound();
    // The result column: "waiting", "sent 12:34:56", "acknowledged 12:34:58"...
    Q_INVOKABLE QString roundResultText(QString id) const;
    // The results as CSV (path a local file or its URL); false when it was not written.
    Q_INVOKABLE bool exportRoundResultsCsv(QString path);

    QString roundSummary() const;
    bool roundRunning() const { return m_roundJob != 0; }
    bool roundCanRetry() const;
    bool roundCanContinue() const { return m_roundJob == 0 && m_roundCanContinue; }
    const RoundResults &round() const { return m_round; }
    // The station's result now, the station in hand included ("sending,
    // frame 17 of 82").
    StationResult roundResult(const QString &id) const;

signals:
    void roundChanged();
    void roundResultsExported(QString path, int stations);
    void roundResultsExportFailed(QString path, QString reason);

private:
    int runRound(const QStringList &ids);
    void followRound(int jobId, const JobProgress &progress);
    void endRound(int jobId, const JobResult &result);

    Project &m_project;
    JobQueue &m_jobs;
    StationAcknowledgements &m_acks;
    RoundResults m_round;
    int m_roundJob = 0; // the job of the round under way; 0 when none
    QStringList m_roundJobStations;
    int m_roundCursor = 0; // the job's stations before it are through
    qint64 m_roundInHandSeen = -1; // the station in hand's progress last told
    qint64 m_roundStartMs = 0;
    bool m_roundCanContinue = false;
};
