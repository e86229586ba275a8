// The stations' acknowledgements (appCore.acknowledgements): what this run
// awaits (it observes the jobs' sends), what came in time, late or not at
// all, as rows of the station reports, and the one entry point for an
// acknowledgement a station sends (the receiver's statusConfigurationLoad
// and statusFirmwareLoad): the window's handlers and the command line both
// call it, and an awaited configuration lets a write of many stations go on
// with the next one. The rules are in Acknowledgements.h.
#pragma once

#include "jobs/JobContext.h"
#include "site/Acknowledgements.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class JobQueue;
class StationReports;

class StationAcknowledgements : public QObject, public JobObserver
{
    Q_OBJECT
    // How long a station's acknowledgement is awaited after the last frame
    // or chunk sent to it, in seconds: the setting "stations/acknowledgementWaitSeconds".
    Q_PROPERTY(int acknowledgementWaitSeconds READ acknowledgementWaitSeconds WRITE setAcknowledgementWaitSeconds
                   NOTIFY acknowledgementWaitSecondsChanged)

public:
    // The jobs it observes and lets go on (they may go first); the rows it
    // adds (reports may be null).
    StationAcknowledgements(JobQueue &jobs, StationReports *reports, QObject *parent = nullptr);
    ~StationAcknowledgements() override;

    // The clock acknowledgements are timed by, in milliseconds that never go
    // back: the jobs' clock unless replaced (tests). Read from any thread.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    qint64 nowMs() const { return m_clock(); }

    int acknowledgementWaitSeconds() const;
    void setAcknowledgementWaitSeconds(int seconds);

    // Where the station stands: AckState as an int, for the windows.
    Q_INVOKABLE int acknowledgementState(QString stationId, bool firmware) const;
    AcknowledgementTracker::Status acknowledgementStatus(AckKind kind, const QString &stationId) const;

    // The serial line's "Ok" for this station, as a row of the station reports.
    void addSerialOkReport(const QString &stationID);

    // A frame or chunk went to the station with this identifier, or to these
    // station numbers: its acknowledgement is awaited from now. Any thread.
    void sentToStation(AckKind kind, const QString &stationId, int number, bool newWrite) override;
    // The same from an identifier's text (read here): for whoever has no job.
    void sentToStation(AckKind kind, const QString &stationId, bool newWrite = true);
    void sentToStations(AckKind kind, const QVector<int> &numbers, bool newWrite = true) override;

public slots:
    // idDevice is the decimal station number: judged against what this run
    // sent; an awaited one becomes a row of the station reports and
    // reportAdded(), anything else a bounded log line.
    void configurationAcknowledged(QString idDevice);
    void firmwareAcknowledged(QString idDevice);
    // Reports the stations whose wait has passed (run by a timer).
    void expireAcknowledgementWaits();
    // Writes the count of unexpected acknowledgements not logged (run by a
    // timer once they stop).
    void flushUnexpectedAcknowledgements();

signals:
    // A station's state changed (state an AckState; firmware false for a
    // configuration). The programmer window's result column.
    void acknowledgementChanged(QString stationId, bool firmware, int state);
    void acknowledgementWaitSecondsChanged();
    // An awaited acknowledgement came: its row of the station reports
    // ("CID 100", "Configuration" or "Firmware", translated). The main window
    // brings the reports forward.
    void reportAdded(QString station, QString what);

private:
    void judge(AckKind kind, const QString &idDevice);
    void withdrawStopped(const QString &operation);
    void scheduleTimer();

    JobQueue *m_jobs; // null once it went (it may go first)
    StationReports *m_reports;
    std::function<qint64()> m_clock;
    mutable QMutex m_mutex; // the tracker: sends may come from another thread
    AcknowledgementTracker m_acks;
    UnexpectedAcknowledgementLog m_unexpectedLog;
    QTimer m_timer;
    QTimer m_unexpectedQuietTimer;
};
