// What the report says was done to the stations, as two lists: the final
// state of every project station (the last write or deletion that reached
// it, the last firmware upload, what the station said in the scan), and the
// history of events behind it. Made from this run's log (fromRunLog); any
// other record of the commissioning (a journal) gives the same two lists,
// and the report's pages stay as they are.
#pragma once

#include "common/Records.h"
#include "site/RunLog.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace Report {

// One line of the history.
struct Event
{
    QDateTime when;
    RunOperation::Kind kind = RunOperation::Kind::SerialWrite;
    QString station; // empty: every station (an upload to all)
    RunOperation::Result result = RunOperation::Result::Failed;
    RunOperation::Outcome outcome = RunOperation::Outcome::Given;
    qint64 done = 0;
    qint64 total = 0;
    QString reason; // the job's word for why nothing was sent ("noImage", "lockFailed", ...)
    QString detail; // what the station or the job said, for an outcome the report cannot word itself
    // What came of it in the words the windows use; kind None: an entry
    // that carries none, worded from outcome and detail.
    StationResult stationResult;
};

struct StationState
{
    QString station;
    QString name;
    // The last write or deletion that reached the station; when none did,
    // the last one that was meant for it (a stopped round's later stations:
    // not sent, never "failed").
    bool hasConfiguration = false;
    Event configuration;
    // The station reported a configuration taken after it (a late acknowledgement).
    QDateTime configurationTaken;
    bool hasFirmware = false;
    Event firmware;
    QDateTime firmwareTaken;
    // The device scan: "green", "red", "grey"; empty when no scan was made.
    QString scanColour;
    QString reportedIp; // a red station's own address
    QString reportedVersion;
    QString reportedFirmware;
};

struct RunRecord
{
    QVector<StationState> stations; // every project station, in project order
    QVector<Event> history;         // as it happened
    bool isEmpty() const { return history.isEmpty(); }
};

Event eventOf(const RunOperation &operation);

// From this run's log and the device scan (empty: none made).
RunRecord fromRunLog(const RunLog &log, const QVector<Station> &stations, const QVector<StationStatus> &scan);

// The texts, in the language of the installed translation.
QString resultText(RunOperation::Result result);
// What came of it, as the programmer window and Station reports say it
// (StationResult::text): "acknowledged 12:34:58", "stopped at frame 10 of 82".
QString outcomeText(const Event &event);
QString operationText(RunOperation::Kind kind);
// The final state's cells.
QString configurationText(const StationState &state);
QString firmwareText(const StationState &state);
QString scanText(const StationState &state, bool scanMade);
// "did not answer", "answered, as in the project", ...
QString scanStateText(const QString &colour);

} // namespace Report
