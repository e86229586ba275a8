// The commissioning report of a site: what each station is, what each key
// does, which groups exist, what the stations reported in this run, what was
// written and uploaded to them, and whether the project passes its checks.
// One content, as PDF (pages laid out and painted with QPainter onto
// QPdfWriter: page numbers, contents with page numbers, table headers repeated
// on every page) or as one HTML file.
//
// The texts are translated through the installed translator, so the report
// comes in the interface's language.
#pragma once

#include "common/Records.h"
#include "site/RunLog.h"

#include <QDateTime>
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
    QVector<RunOperation> operations;
    QVector<EncryptedFirmware> firmware;
    // From the project's journal, when it has one (all runs, every program
    // and person): each station's final state, and the operations above are
    // its history instead of this run's record.
    struct StationState
    {
        QString id;
        QString name;
        QString state; // "up to date", ... translated
        QString note;  // when it was written
    };
    QString journalFile; // empty: no journal, the operations are this run's
    QVector<StationState> states;
    qint64 historyLeftOut = 0; // older events past the report's bound
};

// The states and history of the project's journal into in (JournalReport.cpp):
// at most maxHistory events, the newest.
void takeFromJournal(Input &in, const SiteJournal &journal, const QVector<Station> &stations, int maxHistory = 20000);

// Everything the report shows, taken from the core as it is now; the
// findings are those of the project check (Findings.h), errors and warnings.
Input gather(const AppCore &core, const TitlePage &title);
QVector<Finding> projectFindings(const AppCore &core);
// The same of a project alone (the command line's): no scan, no run unless
// given; the journal's states and history when it is given.
Input gather(const QVector<Station> &stations, const QVector<Group> &groups, const TitlePage &title,
             const QVector<StationStatus> &scan = {}, const RunLog *runLog = nullptr,
             const SiteJournal *journal = nullptr);

// The site name the export dialog starts with: the project file's name
// without its folder and extension; empty for a project never saved.
QString defaultSiteName(const AppCore &core);

// Called with (done, total) stations while the report is being made; false stops it.
using Progress = std::function<bool(int done, int total)>;

// False with the reason (for the user) when the file could not be written
// or the work was stopped.
bool writePdf(const Input &input, const QString &path, QString *error, const Progress &progress = {});
bool writeHtml(const Input &input, const QString &path, QString *error, const Progress &progress = {});

} // namespace Report
