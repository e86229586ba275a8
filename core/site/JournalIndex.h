// What a journal knows of each station, folded from its events: the last
// write or delete that reached the station, the last acknowledged write and
// the site it carried, the last firmware acknowledged, the last scan that
// heard it; and the runs of many stations, for going on after a stop or a
// crash. A journal of a million events is read into it in a fraction of a
// second and a few tens of megabytes: the lines are checked and taken apart
// in place (JournalJson.h), on several threads, and nothing but this fold is
// kept.
//
// Each field is the newest of its events, by time and then by place in the
// file, so the fold does not depend on the order the lines come in: two
// journals joined line by line in any order (a git merge) give the same
// fold as their events in time order.
#pragma once

#include "site/JournalEvent.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

namespace Journal {

// Where an event stands among the others: its time, then its place in the file.
struct Stamp
{
    qint64 ms = -1;
    qint64 order = -1;
    bool isValid() const { return ms >= 0 || order >= 0; }
    bool isNewerThan(const Stamp &o) const { return ms != o.ms ? ms > o.ms : order > o.order; }
};

enum class Operation : unsigned char { Other, Write, SerialWrite, Delete, Reboot, Upload, Scan };
Operation operationOf(const QString &name);
const char *operationName(Operation operation);

struct StationHistory
{
    // The last write that reached the station (whole or in part) or delete
    // that was sent to it.
    Stamp configuration;
    Operation configurationOperation = Operation::Other;
    JournalOutcome::Kind configurationOutcome = JournalOutcome::Kind::NotSent;
    int configurationDigest = -1; // in digests()
    qint64 done = 0;              // a write stopped part-way: frames sent of total
    qint64 total = 0;
    // The last write the station acknowledged.
    Stamp acknowledged;
    int acknowledgedDigest = -1;
    // The last firmware the station acknowledged.
    Stamp firmware;
    int image = -1; // in images()
    // The last scan that heard it, and what it reported.
    Stamp scan;
    int version = -1; // in texts()
    int fwName = -1;
    int ip = -1;
    int mac = -1;
    int colour = -1;
    // Every event that names it.
    Stamp last;
    qint64 events = 0;
};

// The image of a firmware event.
struct ImageInfo
{
    QString md5;
    QString version;
    QString subversion;
    QString fileName;
    bool operator==(const ImageInfo &o) const
    {
        return md5 == o.md5 && version == o.version && subversion == o.subversion && fileName == o.fileName;
    }
};

// A run of many stations (a write or an upload), from its start event.
struct RunInfo
{
    QString id;
    Stamp start;
    Operation operation = Operation::Other;
    QString card;
    QString continues;       // the run it went on with
    QVector<int> stations;   // their numbers, in order (-1: every station)
    QString md5;             // of an upload: its image's MD5 and file name
    QString image;
    QString end;             // empty: no end event (cut short by a crash or a closed program)
    Stamp ended;
    QString continuedBy;     // a later run that went on with it
    // Stations the run (or one that went on with it) is done with: sent to
    // in full, or found impossible to build.
    QVector<int> handled;
};

class JournalIndex
{
public:
    // The fold of a whole journal file (threads: 0 for as many as the
    // machine has, at most 8). A file that is missing gives an empty index;
    // false with *error when it cannot be read.
    static bool readFile(const QString &path, JournalIndex *index, ReadNotes *notes = nullptr, QString *error = nullptr,
                         int threads = 0);
    // The fold of a journal's bytes.
    static JournalIndex readBytes(const QByteArray &bytes, ReadNotes *notes = nullptr, const QString &name = QString(),
                                  int threads = 1);

    // Lines read after the rest (the end of a file that grew), folded in;
    // orderBase is where they begin in the file. Their ids are not checked
    // against the lines read before.
    // touched: the numbers of the stations their events name are appended
    // (for folding them into what is known of each station's state).
    void addBytes(const QByteArray &bytes, qint64 orderBase, ReadNotes *notes = nullptr,
                  const QString &name = QString(), QVector<int> *touched = nullptr);
    // One event, as if its line were at this place in the file.
    void apply(const JournalEvent &event, qint64 order);

    const StationHistory *station(int number) const;
    const QHash<int, StationHistory> &stations() const { return m_stations; }
    const QVector<QByteArray> &digests() const { return m_digests; }
    const QVector<ImageInfo> &images() const { return m_images; }
    const QVector<QString> &texts() const { return m_texts; }
    const QVector<RunInfo> &runs() const { return m_runs; }
    qint64 eventCount() const { return m_events; }
    // The digest's place in digests(), -1 when no event carries it.
    int digestIndex(const QByteArray &digest) const { return m_digestIndex.value(digest, -1); }
    // The newest run of many stations of a write or an upload that is not
    // done: stopped, failed or cut short, not dismissed, not gone on with;
    // nullptr when none.
    const RunInfo *unfinishedRun() const;

    // For the index's own reading (JournalIndex.cpp).
    struct Part;

    void merge(Part &part);

private:
    void read(const QByteArray &bytes, qint64 orderBase, ReadNotes *notes, const QString &name, int threads);
    int internDigest(const QByteArray &digest);
    int internImage(const ImageInfo &image);
    int internText(const QString &text);

    QHash<int, StationHistory> m_stations;
    QVector<QByteArray> m_digests;
    QHash<QByteArray, int> m_digestIndex;
    QVector<ImageInfo> m_images;
    QVector<QString> m_texts;
    QHash<QString, int> m_textIndex;
    QVector<RunInfo> m_runs;
    QHash<QString, int> m_runIndex;
    qint64 m_events = 0;
    QVector<int> *m_touched = nullptr; // while addBytes runs
};

} // namespace Journal
