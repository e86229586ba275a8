// The commissioning journal of the open project (appCore.journal, and the
// command line's session): site.journal beside site.json, what every
// program that sent to the site's stations did, kept with the project
// across runs, programs and people. The window and configurator-cli use
// this one class.
//
// Appending: each event is one line handed to the kernel with one write()
// on the file opened for appending, under a lock of the file, before the
// operation counts as done (the caller's thread, which is never the one
// that paces frames); fsync follows on a thread of its own. The file is
// made at the first event: a project only looked at leaves none. A folder
// that cannot be written means no journal, said once, and sending goes on.
//
// Reading: when a project is opened its journal is read on a thread of its
// own into a JournalIndex; what this program or another one appends later
// is read from the end of the file as it comes, and a file replaced under
// it (a checkout, a merge) is read again.
//
// States: each station's, against the digest of the project as it stands
// (SiteDigest.h), computed on a thread after every change, once per change.
#pragma once

#include "site/JournalEvent.h"
#include "site/JournalIndex.h"
#include "site/StationStates.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Project;
class QFileSystemWatcher;

class SiteJournal : public QObject
{
    Q_OBJECT
    // The journal's file ("" without a project file).
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    // False once the file could not be made or written: nothing is recorded.
    Q_PROPERTY(bool writable READ isWritable NOTIFY pathChanged)
    // The journal is being read; the states come once it is.
    Q_PROPERTY(bool loading READ isLoading NOTIFY statesChanged)
    // Bumped whenever a state may have changed: bindings read it again.
    Q_PROPERTY(int revision READ revision NOTIFY statesChanged)
    // "up to date 37, out of date 160, never written 3"
    Q_PROPERTY(QString countsText READ countsText NOTIFY statesChanged)
    Q_PROPERTY(int notUpToDateCount READ notUpToDateCount NOTIFY statesChanged)
    // A write or upload of many stations that was stopped, failed or cut
    // short, with stations left: "Continue the write of 12 March: 160
    // stations left".
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY continueOfferChanged)
    Q_PROPERTY(QString continueText READ continueText NOTIFY continueOfferChanged)

public:
    // The setting that keeps the user and host names out of the events.
    static constexpr const char *userSetting = "journal/recordUserAndHost";

    // Follows the project: opened for the file it is loaded from or saved
    // to, closed for a new one; its digest again after every change.
    // project may be null (a journal opened by path alone).
    explicit SiteJournal(Project *project, QObject *parent = nullptr);
    ~SiteJournal() override;

    // The program the events name.
    void setProgram(const QString &name, const QString &version);
    // The language of the dates in the texts, when the project does not
    // say it (without a project; the window's project says it).
    void setLocale(const QLocale &locale);

    // The journal of this project file, read on a thread ("" closes).
    void openFor(const QString &projectPath);
    void close();
    // Runs the event loop until the read and the digest are done, at most
    // ms (< 0: no limit); true when they are (the command line).
    bool waitUntilReady(int ms);

    QString path() const { return m_path; }
    bool isWritable() const { return !m_path.isEmpty() && !m_refused; }
    bool isLoading() const { return m_loading; }
    // Why the journal could not be read (empty when it was, or is not there).
    QString readError() const { return m_readError; }
    int revision() const { return m_revision; }

    // Fills what the program knows (id, time, user and host, program) and
    // appends the event; its id, empty when there is no journal. Returns
    // once the line is with the kernel.
    QString append(JournalEvent event);
    // Waits for the fsync of what was appended (at most ms); true when done.
    bool waitForSync(int ms);

    // --- what the journal knows -----------------------------------------------------------
    const Journal::JournalIndex &index() const { return m_index; }
    // The digest of the project as it stands (empty while it is computed
    // the first time, or when the documents cannot be built).
    QByteArray siteDigest() const { return m_digest; }
    // The digest of these records: the project's when they are its records
    // as they stand (no second computation), else computed here.
    QByteArray digestOf(const QVector<Station> &stations, const QVector<Group> &groups);
    // How many times the digest was computed (once per change, however
    // many events are appended).
    int digestsComputed() const { return m_digestsComputed; }

    StationStates::State state(const QString &stationId) const;
    StationStates::Counts counts() const;
    QString countsText() const;
    int notUpToDateCount() const;
    // The run the Continue offer is about; nullptr when none.
    const Journal::RunInfo *unfinishedRun() const;

    // For the windows.
    Q_INVOKABLE int stateOf(QString stationId) const;
    Q_INVOKABLE QString stateText(QString stationId) const;
    // What goes with the state: when it was written, and for a write
    // stopped part-way where ("frame 40 of 120, 2024-03-12 10:42").
    Q_INVOKABLE QString stateNote(QString stationId) const;
    // The firmware it last acknowledged and when a scan last heard it.
    Q_INVOKABLE QString firmwareAndScan(QString stationId) const;
    // The text of a state (StationStates::State as an int).
    Q_INVOKABLE QString stateName(int state) const;
    Q_INVOKABLE QStringList notUpToDateStations() const;
    bool canContinue() const { return !m_left.isEmpty(); }
    QString continueText() const;
    Q_INVOKABLE QStringList continueStations() const;
    // The run the offer is about, for the write that goes on with it.
    Q_INVOKABLE QString continueRunId() const;
    // "write" or "upload" ("" without an offer).
    Q_INVOKABLE QString continueOperation() const;
    // Of an upload: the MD5 of the image it sent (what goes on with it must
    // send the same one) and the image's file name.
    Q_INVOKABLE QString continueImageMd5() const;
    Q_INVOKABLE QString continueImage() const;
    // What tells the MD5 of the image an upload would send now ("" when
    // none is held): the window's encrypted image.
    void setHeldImageMd5(std::function<QString()> md5) { m_heldImageMd5 = std::move(md5); }
    // The image held now is the one of the upload to go on with.
    Q_INVOKABLE bool continueImageHeld() const;
    // The offer is not wanted: an end event says so, and it is not made again.
    Q_INVOKABLE void dismissContinue();
    // The next run started goes on with the run of the offer (its start
    // event says so); taken by the recorder of that run.
    Q_INVOKABLE void continueOfferWithNextRun() { m_nextContinues = m_continueRun; }
    QString takeNextRunContinues() { return std::exchange(m_nextContinues, QString()); }

public slots:
    // The file changed on the disk (another program appended, or it was replaced).
    void fileChanged();

signals:
    void pathChanged();
    void statesChanged();
    void continueOfferChanged();
    // Something to say once, in the main window's status line: no journal
    // for a folder that cannot be written; a change that puts every
    // station out of date.
    void note(QString text);
    // An event was appended (its line in the file).
    void appended(QString id);

private:
    struct Sync;
    void startRead();
    void readDone(int generation, Journal::JournalIndex *index, qint64 size, bool ok, QString error);
    void readTail();
    bool ensureOpen();
    void refuse(const QString &reason);
    void projectChanged();
    void computeDigest();
    void digestDone(int generation, QByteArray digest);
    void refreshStates(bool digestChanged);
    // touched: the stations named by the events read since the offer was
    // made, when that is all that changed.
    void refreshOffer(const QVector<int> *touched = nullptr);
    // The states of the project's stations and their counts, kept as
    // events come: an event changes the state of the stations it names
    // alone, so an append costs what it names, not the site.
    bool statesKept() const;
    // False when they were counted again from the start.
    bool keepStates();

    Project *m_project;
    QString m_programName;
    QString m_programVersion;
    QLocale m_locale;
    QString m_path;
    bool m_refused = false;
    bool m_loading = false;
    QString m_readError;
    int m_readGeneration = 0;
    qint64 m_known = 0; // the file is read up to here
    Journal::JournalIndex m_index;
    std::unique_ptr<Sync> m_sync; // the file appended to, and its fsync thread
    QFileSystemWatcher *m_watcher = nullptr;

    QByteArray m_digest;
    bool m_digestKnown = false; // computed once at least (an empty one: the documents cannot be built)
    int m_digestGeneration = 0;
    bool m_digestRunning = false;
    bool m_digestWanted = false;
    QTimer m_digestTimer;
    // The records the digest is of, to tell a job's copy of them.
    QVector<Station> m_digestStations;
    QVector<Group> m_digestGroups;
    int m_digestsComputed = 0;
    int m_upToDateBefore = -1; // up-to-date stations before the last change
    bool m_toldAllOutOfDate = false;

    int m_revision = 0;
    // What is kept of the states (keepStates): against these records and
    // this digest, up to the stations in m_touched.
    bool m_kept = false;
    QVector<Station> m_keptStations; // shares the project's: a change to them parts it
    QByteArray m_keptDigest;
    int m_keptDigestIndex = -1;
    QHash<int, int> m_numbers;                     // the project's stations by number: how many
    QHash<int, StationStates::State> m_stateOf;    // by number
    StationStates::Counts m_counts;
    QVector<int> m_touched; // stations named by events read since
    // The offer: the stations left of m_offerRun, in its order; those
    // still left in m_left.
    QString m_offerRun;
    Journal::Stamp m_offerStart;
    QVector<int> m_leftOrder;
    QStringList m_leftIds;
    QSet<int> m_left;
    QString m_continueRun;
    QString m_nextContinues;
    std::function<QString()> m_heldImageMd5;
    // The threads that read the journal and compute digests, joined once
    // they are done (and when the journal goes).
    struct Worker;
    std::vector<std::unique_ptr<Worker>> m_workers;
    void run(std::function<void()> work);
    void reap();
};
