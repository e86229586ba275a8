// The rows of the "Station reports" window: what the stations acknowledged
// (a configuration or firmware over the network, "Ok" from the serial line)
// and which of them gave no answer. One window instead of one per
// acknowledgement; at most maxRows rows, the oldest dropped and counted.
// Texts are made when read, in the language of the moment.
#pragma once

#include "site/StationResult.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QString>

#include <deque>

struct StationReport
{
    enum What : unsigned char { Configuration, Firmware, SerialOk };
    // The station's result (StationResult.h): acknowledged, acknowledged
    // late, no answer, or stopped before its acknowledgement could come.
    using Outcome = StationResult::Kind;
    static constexpr Outcome Acknowledged = StationResult::Acknowledged;
    static constexpr Outcome AcknowledgedLate = StationResult::AcknowledgedLate;
    static constexpr Outcome NoAnswer = StationResult::NoAnswer;
    static constexpr Outcome Stopped = StationResult::Stopped;
    QDateTime time;
    QString station; // "CID 100"
    // Stopped: what had gone out ("chunk 22 of 59"); 0 of 0 when not known.
    qint64 done = 0;
    qint64 total = 0;
    What what = Configuration;
    Outcome outcome = Acknowledged;
};

class StationReports final : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Rows dropped, oldest first, to stay within maxRows (since the last clear).
    Q_PROPERTY(int dropped READ dropped NOTIFY countChanged)
    // Rows added since the user last looked at the window (markSeen), and
    // of them those of a station that gave no answer: the job indicator
    // tells of them, the window does not come forward for each.
    Q_PROPERTY(int unseen READ unseen NOTIFY unseenChanged)
    Q_PROPERTY(int unseenNoAnswer READ unseenNoAnswer NOTIFY unseenChanged)

public:
    static constexpr int maxRows = 10000;

    enum Role {
        TimeRole = Qt::UserRole + 1, // "hh:mm:ss"
        StationRole,
        WhatRole,    // "Configuration", "Firmware", "Ok" (translated)
        TextRole,    // "Uploaded Configuration: CID 100", as the status window said it
        OutcomeRole, // the result's word: "acknowledged", "acknowledged-late", "no-answer", "stopped"
    };

    explicit StationReports(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void add(StationReport report);
    const StationReport &at(int row) const { return m_rows[size_t(row)]; }
    int dropped() const { return m_dropped; }
    int unseen() const { return m_unseen; }
    int unseenNoAnswer() const { return m_unseenNoAnswer; }

    static QString whatText(StationReport::What what);
    // Rows ever added (dropped and cleared ones too): a mark to count from.
    Q_INVOKABLE qint64 addedMark() const { return m_added; }
    // What the firmware rows since the mark came to, each station once (its
    // last row): "37 acknowledged, 1 late, 2 no answer (CID 104, CID 131)";
    // empty when none came.
    Q_INVOKABLE QString firmwareSummarySince(qint64 mark) const;
    static QString text(const StationReport &report);

public slots:
    void clear();
    // The window is shown: every row is seen.
    void markSeen();
    // The user asks for the window (the job indicator's count): showRequested().
    void requestShow() { emit showRequested(); }

signals:
    void countChanged();
    void unseenChanged();
    // A red row came in: once the round is over, the window may come forward
    // (never taking the keyboard from what the user types in).
    void noAnswerAdded();
    void showRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::deque<StationReport> m_rows;
    int m_dropped = 0;
    qint64 m_added = 0;
    int m_unseen = 0;
    int m_unseenNoAnswer = 0;
};
