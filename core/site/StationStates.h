// Each station's state from the journal and the open project: whether its
// last acknowledged write carries the site as it stands, and the runs
// that can go on. Plain functions over a JournalIndex (JournalIndex.h) and
// the project's records; texts are made when asked for, in the language of
// the moment.
#pragma once

#include "common/Records.h"
#include "site/JournalIndex.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace StationStates {

enum class State : unsigned char {
    UpToDate,        // the last write reached it and was acknowledged, and carries the site as it stands
    OutOfDate,       // acknowledged, but the project changed since
    NeverWritten,    // no write reached it
    NotAcknowledged, // the last write went out and was not acknowledged
    StoppedPartWay,  // the last write was stopped (or failed) part-way
    Deleted,         // its configuration was deleted since
};
constexpr int kStates = 6;

State stateOf(const Journal::StationHistory *history, int siteDigest);
// The state of each station by its number, against the site's digest
// (SiteDigest.h; empty: none is up to date).
State stateOf(const Journal::JournalIndex &index, int number, const QByteArray &siteDigest);

// "upToDate", "outOfDate", "neverWritten", "notAcknowledged", "stoppedPartWay", "deleted" (JSON).
const char *stateName(State state);
// "up to date", ... translated.
QString stateText(State state);
// What goes with the state: when the last write or delete reached the
// station, and for a write stopped part-way where ("40 of 120,
// 2024-03-12 10:42"); empty for a station never written.
QString stateNote(const Journal::JournalIndex &index, int number, State state);
// The firmware the station last acknowledged and when, and when a scan last
// heard it and with what ("firmware 01.07 acknowledged 2024-03-12 10:42;
// seen 2024-03-13 09:00, green, version 2.1"); empty when neither.
QString firmwareAndScanText(const Journal::JournalIndex &index, int number);

struct Counts
{
    std::array<qint64, kStates> of{};
    qint64 operator[](State s) const { return of[size_t(s)]; }
    qint64 total() const;
    qint64 notUpToDate() const { return total() - (*this)[State::UpToDate]; }
};
Counts count(const Journal::JournalIndex &index, const QVector<Station> &stations, const QByteArray &siteDigest);
// "up to date 37, out of date 160, never written 3": the states that any
// station has, in the order of State.
QString countsText(const Counts &counts);

// The stations of the project that are not up to date, in project order.
QStringList notUpToDate(const Journal::JournalIndex &index, const QVector<Station> &stations,
                        const QByteArray &siteDigest);

// What a run that did not finish still has to do: its stations that the
// project has, neither done with in the run nor acknowledged since it
// started; in the run's order, by their identifiers in the project.
QStringList stationsLeft(const Journal::JournalIndex &index, const Journal::RunInfo &run,
                         const QVector<Station> &stations);
// "Continue the write of 12 March: 160 stations left", the date in the
// locale's words.
QString continueText(const Journal::RunInfo &run, qint64 left, const QLocale &locale);

// For the tr() of the texts here.
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(StationStates)
};

} // namespace StationStates
