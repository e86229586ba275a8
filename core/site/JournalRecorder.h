// What the jobs of one queue did to the stations, as events of the
// project's journal (SiteJournal.h): the window and the command line each
// put one beside their queue and their acknowledgements.
//
// A run of many stations (a write, an upload) gets a start event with its
// stations and an end event; each station an event once its outcome is
// known: when it acknowledges or its wait passes (as it happens, so that a
// program killed in the middle leaves what was done), the rest when the job
// ends. A late acknowledgement after the job is recorded too. The appends
// are made on the GUI thread: the job's own thread, which paces the frames,
// only posts one call at the first frame of each station.
#pragma once

#include "jobs/JobContext.h"
#include "site/JournalEvent.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

class JobQueue;
struct JobResult;
class SiteJournal;
class StationAcknowledgements;

class JournalRecorder : public QObject, public JobObserver
{
    Q_OBJECT

public:
    // context: what a job takes when its turn comes (the queue's source);
    // serialDevice: the device of a serial write.
    JournalRecorder(SiteJournal &journal, JobQueue &jobs, StationAcknowledgements &acks,
                    std::function<JobContext()> context, std::function<QString()> serialDevice,
                    QObject *parent = nullptr);
    ~JournalRecorder() override;

    // The next run of many stations goes on with this one (its start event's id).
    void setContinues(const QString &runId) { m_continues = runId; }

    // What a scan heard, as one event.
    void recordScan(const QString &card, const QVector<JournalReport> &reports);
    // The window's scan: the "who" went out through this card; what is
    // heard in the next kScanMs becomes one event (a report again from one
    // station replaces its first).
    static constexpr int kScanMs = 5000;
    void scanStarted(const QString &card);
    void stationHeard(const QString &number, const QString &version, const QString &fwName, const QString &mac,
                      const QString &ip, const QString &colour);

    void sentToStation(AckKind kind, const QString &stationId, int number, bool newWrite) override;
    void operationStarted(const QString &operation, int total) override;

private:
    // What went to a station, for the event its outcome makes.
    struct Sent
    {
        QString operation; // the journal's name
        QString run;
        QString card;
        QString digest;
        qint64 frames = -1;
        QString image, md5, version, subversion;
        qint64 chunks = -1;
        int job = 0;
    };

    void jobStarted(int id, const QString &operation);
    void jobEnded(int id, const JobResult &result);
    void acknowledgementChanged(const QString &station, bool firmware, int state);
    void stationBegun(const QString &station);
    JournalEvent eventFor(const Sent &sent, const QString &station) const;
    static QString journalOperation(const QString &jobOperation);

    SiteJournal &m_journal;
    QPointer<JobQueue> m_jobs;
    std::function<JobContext()> m_context;
    std::function<QString()> m_serialDevice;
    QString m_continues;

    // The job running: what it sends, the frames of the station in hand.
    int m_job = 0;
    Sent m_sent;
    qint64 m_lastTotal = -1;
    QSet<QString> m_recorded; // stations of this job with their event
    // The last send to each station, for an acknowledgement that comes
    // after its job ("C:CID 100", "F:CID 100").
    QHash<QString, Sent> m_awaiting;

    QTimer m_scanTimer;
    QString m_scanCard;
    QVector<JournalReport> m_heard;
    QHash<QString, int> m_heardIndex;
};
