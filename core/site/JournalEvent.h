// One event of the commissioning journal (site.journal beside site.json):
// what one program did to one station, or the start and end of a run of
// many, or what a scan found. One JSON object a line, in the system's JSON
// text form; the file is only ever appended to.
//
// No key, no document body and nothing secret goes into an event: for a
// configuration the site's digest and the frame count, for firmware the
// image's MD5, versions and chunk count.
#pragma once

#include "site/JournalOutcome.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// What a station said in a scan.
struct JournalReport
{
    QString station; // "CID 105"
    QString version;
    QString fwName;
    QString ip;
    QString mac;
    QString colour; // "green", "red", or "outside" (not in the project)
};

struct JournalEvent
{
    enum class Kind : unsigned char {
        Station, // one station's result
        Start,   // a run of many stations starts: its stations, in order
        End,     // the run ends (end says how)
        Scan,    // the reports of a scan
    };

    QString id;     // unique: 32 lowercase hex digits, random
    QDateTime time; // UTC
    QString user;   // empty when the setting keeps them out
    QString host;
    QString program; // "configurator", "configurator-cli"
    QString version; // the program's
    Kind kind = Kind::Station;
    // "write" (Ethernet), "serialWrite", "delete", "reboot", "upload", "scan".
    QString operation;
    QString station; // "CID 105"; "all" for an upload to every station
    QString card;    // the network card or serial device
    QString run;     // the start event's id, for the events of a run
    QString continues; // a start event: the run this one goes on with

    QStringList stations; // a start event's stations

    // A configuration: the digest of the site (siteDigest) and the frames.
    QString digest;
    qint64 frames = -1;
    // Firmware.
    QString image; // its file name
    QString md5;
    QString firmwareVersion;
    QString firmwareSubversion;
    qint64 chunks = -1;

    JournalOutcome outcome; // a station event's

    QString end;    // an end event's: "completed", "stopped", "failed", "nothing", "dismissed"
    QString reason; // why, for an end event

    QVector<JournalReport> reports; // a scan's
};

namespace Journal {

// The journal of a project file: its name with the suffix replaced,
// "site.json" → "site.journal" ("site" → "site.journal").
QString pathFor(const QString &projectPath);

// A new event id: 128 random bits as 32 lowercase hex digits.
QString newEventId();

// The event as one line: the JSON object and "\n".
QByteArray line(const JournalEvent &event);

// The time as events carry it, "2024-03-12T09:15:02.123Z", and back
// (invalid when the text is not such a time).
QByteArray timeText(const QDateTime &time);
QDateTime timeFromText(const QByteArray &text);

// What a read left out, for its log line and for the tests.
struct ReadNotes
{
    qint64 lines = 0;       // lines that are not blank
    qint64 notEvents = 0;   // not one complete JSON object, or not an event
    qint64 repeatedIds = 0; // an id an earlier line has
};

// The log of the lines a read skips: the first kLoggedLines each with its
// own line (what it holds escaped and cut short), the rest counted in one
// line when the read ends. A skipped line is never fatal.
class SkippedLines
{
public:
    static constexpr int kLoggedLines = 10;
    explicit SkippedLines(QString name);
    ~SkippedLines();
    SkippedLines(const SkippedLines &) = delete;
    SkippedLines &operator=(const SkippedLines &) = delete;
    void notEvent(qint64 lineNumber, const char *begin, const char *end);
    void repeatedId(qint64 lineNumber, const QString &id);

private:
    QString m_name;
    qint64 m_notEvents = 0;
    qint64 m_repeated = 0;
    qint64 m_logged = 0;
};

// One line (without its "\n") as an event; false when it is not one: not
// one complete JSON object, or without an id, a time or a kind.
bool parseLine(const char *begin, const char *end, JournalEvent *event);

// Every event of a journal's bytes, in time order (lines of one time in
// file order); torn lines and repeated ids skipped, each counted in notes
// and, for the first of them, logged (name names the file in the log).
QVector<JournalEvent> readEvents(const QByteArray &bytes, ReadNotes *notes = nullptr,
                                 const QString &name = QString());

} // namespace Journal
