// The recovery files of unsaved changes and what tells them apart.
//
// A recovery file holds the project exactly as a save would write it (one
// line of the project file's text form), then a line feed and one line of
// its own record, then a line feed:
//
//     { "groupsAll" : [ ... ], "stationsAll" : [ ... ] }
//     { "changedGroups" : 0, "changedStations" : 5, "document" : 12345678, "file" : "/home/u/site.json", ... }
//
// The record goes last, so that the document is written as it was made,
// never copied behind a header, and the record names the length of the
// document before it: a file that is not whole does not read. The file is
// named after the project file and the run that writes it
// ("site.json-1a2b3c4d-<run>.recovery"), so that a run never writes over
// what another one left; each running program holds a lock of its own
// ("<run>.lock"), and the files of a run whose lock is gone or free are
// those of a program that ended without closing.
#pragma once

#include "common/Records.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace RecoveryFile {

inline const QLatin1String suffix(".recovery");
// Records longer than this are not ours (a path is at most 4 KiB).
inline constexpr qint64 kMaxRecordBytes = 64 * 1024;

// Which version of a project file changes were made on: a save or another
// program's write gives another one.
struct FileStamp
{
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};

struct Record
{
    QString file;         // the project file; empty for a project never saved
    FileStamp base;       // that file as the changes were made on it
    QDateTime written;    // UTC
    qint64 changedStations = 0;
    qint64 changedGroups = 0;
    QString run;          // the run that wrote it
    qint64 documentBytes = 0;
};

// How many stations and groups differ from the saved ones, matched by
// identifier: changed, added or removed.
struct Changes
{
    qint64 stations = 0;
    qint64 groups = 0;
};
Changes countChanges(const QVector<Station> &stations, const QVector<Group> &groups,
                     const QVector<Station> &savedStations, const QVector<Group> &savedGroups);

// "site.json-1a2b3c4d-<run>.recovery"; "new-project-<run>.recovery" for
// a project never saved. Only letters, digits, '.', '_' and '-'.
QString fileName(const QString &projectFile, const QString &run);
// The run in such a name, also in a temporary file's name beside it
// ("<name>.recovery.k3j2"); empty for any other name.
QString runOf(const QString &fileName);

// Appends the record (and the line feeds) to the document, making the
// file's bytes; record.documentBytes is set from the document.
void appendRecord(QByteArray &document, Record record);
// The record at the end of a file's bytes, when they are a whole recovery
// file.
bool parseRecord(const QByteArray &bytes, qint64 fileSize, Record *out);

// Reads only the record at the end of the file (the file is never followed
// through a link). False with the reason when it is not a whole recovery file.
bool readRecord(const QString &path, Record *out, QString *reason);
// Reads the whole file: the document's bytes as they would be saved.
bool readDocument(const QString &path, QByteArray *document, Record *out, QString *reason);

// The lock a running program holds in the recovery folder, for as long as
// it runs (the system lets it go when the program ends, however it ends).
class RunLock
{
public:
    RunLock() = default;
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Takes a new run's lock in the folder; false with the reason when it
    // cannot be made.
    bool take(const QString &folder, QString *reason);
    QString run() const { return m_run; }
    bool held() const { return m_fd >= 0; }

    // Whether the run that wrote files in the folder still runs. A run
    // whose lock cannot be looked at counts as running.
    static bool isRunning(const QString &folder, const QString &run);
    static QString lockName(const QString &run);
    // Whether some program holds the lock file at this path.
    static bool isHeld(const QString &lockPath);
    // The run of a lock file's name ("<run>.lock", or ".<run>.new" while it
    // is made); empty for any other name.
    static QString runOfLockFile(const QString &fileName);

private:
    QString m_path;
    QString m_run;
    int m_fd = -1;
};

} // namespace RecoveryFile
