// The Ethernet commands as jobs: writing the configuration of one station
// or of many, one after the other, and rebooting or deleting many. The slots
// in EthernetCommands.cpp start them, the programmer window's rounds and the
// command line too.
#pragma once

#include "common/Records.h"
#include "delivery/NetworkJob.h"

#include <QAtomicInt>
#include <QVector>

#include <optional>

// A station to write: the document is built for stationID and its frames
// are addressed to toId (the same station but for a deliberate redirect).
struct WriteTarget
{
    QString stationID;
    QString toId;
};

// Each station's document to itself.
QVector<WriteTarget> writeTargets(const QStringList &ids);

// Writes each target's configuration in turn: its document built from the
// project as it was when the job started, cut into frames of 256-byte
// pieces, each sent twice with 20 ms after each copy; the observer's
// operationStarted/Progress/Finished("ethernet") for every station, as a
// single write always had them. A station whose document cannot be built
// is skipped (its log line says why).
//
// After each station the job can settle: wait up to settleMs for the
// station to report (stationReported) before the next one starts; 0 (the
// default) goes on at once, as the pacing always did.
class EthernetWriteJob final : public NetworkJob
{
public:
    explicit EthernetWriteJob(QVector<WriteTarget> targets);

    void setSettleMs(int ms) { m_settleMs = ms; }

    void prepare() override;
    JobStep step(JobWake how) override;
    void stationReported(int number) override;
    Job *remake(const QStringList &stations) const override;

private:
    enum class Phase : unsigned char { Lock, NextStation, SendCopy, AfterFrame, Settle, End };
    static QStringList ids(const QVector<WriteTarget> &targets);
    bool startStation();
    void finishStation(StationOutcome::Kind kind);
    JobStep end(JobResult::End how, const QString &reason = QString());
    qint64 msLeft() const;

    QVector<WriteTarget> m_targets;
    // Each target's addressee as a number, read once when the job is made;
    // none for a text without a number part (its frames would reach no one).
    QVector<std::optional<int>> m_toNumbers;
    int m_settleMs = 0;
    QVector<Station> m_stations; // the project when the job started
    QVector<Group> m_groups;

    Phase m_phase = Phase::Lock;
    int m_index = 0; // the target in hand
    QVector<QByteArray> m_frames;
    int m_frame = 0;
    int m_copy = 0;
    bool m_settling = false;
    QAtomicInt m_awaitedNumber{-1};
    QAtomicInt m_reported{-1};
};

// Sends one command ("rebootId" or "deleteConfigId") to each station in
// turn, 100 ms after each. An identifier without a number part is skipped
// with its log line. Without a card the first command asks for one and the
// job ends.
class StationCommandJob final : public NetworkJob
{
public:
    // operation "reboot" or "delete".
    StationCommandJob(QString operation, QStringList ids);

    JobStep step(JobWake how) override;
    Job *remake(const QStringList &stations) const override;

private:
    enum class Phase : unsigned char { Lock, Next, Send, End };
    JobStep end(JobResult::End how, const QString &reason = QString());

    const char *m_key;
    // Each station's number, read once when the job is made; none for an
    // identifier without a number part.
    QVector<std::optional<int>> m_numbers;
    Phase m_phase = Phase::Lock;
    bool m_askedForACard = false;
    int m_index = 0;
    QByteArray m_command;
};
