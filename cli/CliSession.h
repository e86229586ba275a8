// What every command of configurator-cli shares: the project it works on,
// the core's job queue that sends (with the acknowledgements it awaits),
// the two output streams, the checks of a project file, a network card and
// a list of stations, and waiting with the event loop running. No facade:
// the commands call the core's rooms as the facade's slots do.
#pragma once

#include "cli/CommandLine.h"
#include "common/Records.h"
#include "jobs/Job.h"
#include "jobs/JobContext.h"
#include "jobs/JobQueue.h"
#include "project/Project.h"
#include "site/StationAcknowledgements.h"
#include "site/JournalRecorder.h"
#include "site/SiteJournal.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Session
{
public:
    Session(CliEnvironment &env, QString command);
    ~Session();

    CliEnvironment &env;
    const QString command;
    bool russian = false; // --lang ru

    // The project, as loadProject() read it (or as the command made it).
    QVector<Station> stations;
    QVector<Group> groups;
    // The card useInterface() chose; empty before.
    QString card;
    // The image the last encryption made, for an upload.
    FirmwareToSend firmware;

    Project &project() { return *m_project; }
    const Project &project() const { return *m_project; }
    // Every send is a job of this queue, on the project, card and image above.
    JobQueue &jobs() { return m_jobs; }
    // The one entry point for a station's acknowledgement, as the window's.
    StationAcknowledgements &acknowledgements() { return m_acknowledgements; }

    // The core's own texts and numbers in Russian (--lang ru).
    void setRussian(bool russian);
    bool inRussian() const { return m_languageState == 1; }

    // --- output --------------------------------------------------------------
    void out(const QString &text);       // the result, UTF-8
    void outBytes(const QByteArray &bytes);
    void error(const QString &text);     // "configurator-cli: text" on its own line
    void note(const QString &text);      // a plain line on the error stream
    // A progress line: redrawn in place on a terminal (plainToo: kept as a
    // plain line elsewhere); endProgress() ends the line being redrawn.
    void progress(const QString &line, bool plainToo);
    void endProgress();

    // --- the user's stop -----------------------------------------------------
    bool interrupted() const { return env.interrupted && *env.interrupted; }
    // Runs the event loop until done() is true, ms pass (ms < 0: no limit)
    // or the user stops; true when done() became true.
    bool waitUntil(const std::function<bool()> &done, int ms);

    // --- inputs --------------------------------------------------------------
    // Reads a project file; false with the reason on the error stream.
    bool loadProject(const QString &path);
    // The file loadProject() read last.
    QString projectPath;
    // The journal of that project (site.journal beside it), read to its end
    // and the site's digest computed at the first call; nullptr without a
    // project. Every send of the command records its events there.
    SiteJournal *journal();
    // What the jobs do goes into that journal through this; nullptr
    // without a project.
    JournalRecorder *recorder();
    // The serial device of a serial write, as the journal names it.
    QString serialDevice;
    // The file last read has an array "stationsAll" at its root.
    bool projectListsStations = false;
    // The project, and one of its stations (as stationId() reads it) into *id.
    bool loadProjectStation(const QString &path, const QString &station, QString *id);
    // --wait into *waitMs, and --project when given (*withProject says whether).
    bool readWaitAndProject(const QCommandLineParser &p, int *waitMs, bool *withProject);
    // Checks that the card is one the network window offers, with an IPv4
    // address, and chooses it.
    bool useInterface(const QString &name);
    // "CID 100" as written, or a bare number ("100") as "CID 100".
    static QString stationId(const QString &text);
    // The stations named by CID arguments, a file of identifiers (one per
    // line, '#' starts a comment) or --all (the project's, in its order);
    // each must be a station of the project. False with the reason.
    // Without inProject only the form of each identifier is checked.
    bool pickStations(const QStringList &ids, const QString &stationsFile, bool all, QStringList *picked,
                      bool inProject = true);
    // The firmware key from a file or, for "-", from standard input, with
    // one trailing newline dropped; the core's key rule applies.
    bool readKey(const QString &file, QString *key);
    // A number of seconds (decimal) into milliseconds; false with the reason.
    bool parseSeconds(const QString &option, const QString &text, int *ms);

    // The job clock and the lock folder; a Ctrl+C stops the running job
    // after the frame or chunk in hand.
    void setUpJobs();
    // Runs the job that start() adds to the queue to its end, with its
    // progress on the error stream, and gives its result; false when
    // start() added none.
    bool runJob(const std::function<void()> &start, JobResult *result);
    // Where the core's log goes is set up once per run (CommandLine.cpp).
    static void setQuietLog(bool quiet);

private:
    void showJobProgress();

    // What the project object reads besides the records.
    QVector<Station> m_savedStations;
    QVector<Group> m_savedGroups;
    QStringList m_recentFiles;
    bool m_isNew = true;
    int m_languageState = 0;
    std::unique_ptr<Project> m_project;
    std::unique_ptr<SiteJournal> m_journal; // before the project goes, after the jobs
    std::unique_ptr<JournalRecorder> m_recorder;
    JobQueue m_jobs;
    StationAcknowledgements m_acknowledgements;

    bool m_progressOpen = false;
    int m_lastStation = 0;
    bool m_toldLock = false;
};

// Helpers for the command tables (CommandLine.cpp).
QCommandLineOption jsonOption();
QCommandLineOption interfaceOption();
QCommandLineOption waitOption(int defaultSeconds);
QCommandLineOption projectOption();
QCommandLineOption stationsFileOption();
QCommandLineOption allOption(const QString &text);
QCommandLineOption dryRunOption();
QCommandLineOption keyFileOption();

// The commands (OfflineCommands.cpp, NetworkCommands.cpp, SerialCommand.cpp, RevisionCommands.cpp,
// JournalCommands.cpp).
struct CommandEntry
{
    QString name;
    QString usage;       // after "configurator-cli <name> "
    QString description; // one paragraph
    QList<QCommandLineOption> options;
    int (*run)(Session &, const QCommandLineParser &);
};

CommandEntry verifyCommand();
CommandEntry documentCommand();
CommandEntry encryptCommand();
CommandEntry reportCommand();
CommandEntry scanCommand();
CommandEntry writeCommand();
CommandEntry rebootCommand();
CommandEntry deleteCommand();
CommandEntry uploadCommand();
CommandEntry diffCommand();
CommandEntry textconvCommand();
CommandEntry mergeCommand();
CommandEntry statusCommand();

// write --serial (SerialCommand.cpp), reached through writeCommand().
int runSerialWrite(Session &s, const QCommandLineParser &p);
// The encryption of encrypt and upload (OfflineCommands.cpp): the core's
// Generate on the image (forUpload: through its slot, which keeps the upload
// image in the core); false with the reason.
struct EncryptionResult
{
    QString imagePath;
    QString encPath;
    QString addPath; // empty when the image needed no padding
    qint64 imageBytes = 0;
    qint64 encBytes = 0;
    QString version; // as the user reads them (Firmware::shownVersion)
    QString subVersion;
    QString md5;
};
bool encryptImage(Session &s, const QString &image, const QString &keyFile, EncryptionResult *result,
                  bool forUpload = false);
void printEncryption(Session &s, const EncryptionResult &r);
