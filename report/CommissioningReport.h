// The commissioning report of a site: whether the project passes its checks,
// the state each station was left in (and the history behind it), what each
// station is, what each key does, which groups exist, what the stations
// reported in this run and which firmware was encrypted. One content, as PDF
// (pages laid out and painted with QPainter onto QPdfWriter: page numbers,
// contents with page numbers, table headers repeated on every page) or as
// one HTML file written piece by piece as it is made.
//
// The texts are translated through the installed translator, so the report
// comes in the interface's language.
#pragma once

#include "common/Records.h"
#include "report/RunRecord.h"
#include "site/RunLog.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

class AppCore;
class RunLog;
class SiteJournal;

namespace Report {

struct TitlePage
{
    QString siteName;
    QString customer;
    QString author;
    QDateTime date;
    QString version; // the configurator's
};

struct Finding
{
    QString id;   // station or group id
    QString name; // its name
    QString key;  // key number, for a key rule; empty otherwise
    QString text; // what is wrong and how to fix it, translated
    bool warning = false; // does not stop a send
};

struct Input
{
    TitlePage title;
    QVector<Station> stations;
    QVector<Group> groups;
    QVector<Finding> findings;
    bool scanMade = false;
    QVector<StationStatus> scan; // one row per project station at the time of the request
    // Each station's final state, and the events behind it.
    RunRecord run;
    QVector<EncryptedFirmware> firmware;
    // From the project's journal, when it has one (every run, program and
    // person): run above is made from it, and each station has its state
    // against the project as it stands ("up to date", when it was written).
    QString journalFile; // empty: no journal, run is this run's record
    QHash<QString, QString> journalStates;
    qint64 historyLeftOut = 0; // older events past the report's bound
    // The journal's file, when its history is still to be read (takeJournalHistory).
    QString journalHistoryPath;
};

// The states and history of the project's journal into in (JournalReport.cpp),
// when the project has a journal: at most maxHistory events, the newest.
void takeFromJournal(Input &in, const SiteJournal &journal, const QVector<Station> &stations, int maxHistory = RunLog::kMaxOperations);
// The same in two steps: the states from the journal as it is known (the
// journal's thread), then the history read from its file (any thread: the
// window's export reads it on its background run).
void takeJournalStates(Input &in, const SiteJournal &journal, const QVector<Station> &stations);
void takeJournalHistory(Input &in, int maxHistory = RunLog::kMaxOperations);

// Everything the report shows, taken from the core as it is now; the
// findings are those of the project check (Findings.h), errors and warnings.
// historyLater: the journal's history is left to takeJournalHistory.
Input gather(const AppCore &core, const TitlePage &title, bool historyLater = false);
QVector<Finding> projectFindings(const AppCore &core);
// The same of a project alone (the command line's): no scan, no run unless
// given; the journal's states and history when it is given.
Input gather(const QVector<Station> &stations, const QVector<Group> &groups, const TitlePage &title,
             const QVector<StationStatus> &scan = {}, const RunLog *runLog = nullptr,
             const SiteJournal *journal = nullptr, bool historyLater = false);

// The site name the export dialog starts with: the project file's name
// without its folder and extension; empty for a project never saved.
QString defaultSiteName(const AppCore &core);
// The project file's path; empty for a project never saved.
QString projectPath(const AppCore &core);

// Called with (done, total) stations while the report is being made; false stops it.
using Progress = std::function<bool(int done, int total)>;

// False with the reason (for the user) when the file could not be written
// or the work was stopped.
bool writePdf(const Input &input, const QString &path, QString *error, const Progress &progress = {});
bool writeHtml(const Input &input, const QString &path, QString *error, const Progress &progress = {});

} // namespace Report
