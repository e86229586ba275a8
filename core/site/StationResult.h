// What came of one station in an operation that sends to it: the one
// meaning that the programmer window's rounds, the Station reports window,
// the report's run record, the command line and the commissioning journal
// share. Each kind means one thing, and a station is "sent" only once every
// frame or chunk went out.
//
// Its text form (toJson / fromJson) is stable: the journal stores it and
// reads it back in later runs. Words are never renamed; new ones may come,
// and a reader takes an unknown kind as None and an unknown why as Other.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

struct StationOutcome;

struct StationResult
{
    enum Kind : unsigned char {
        None,             // not in the operation
        Waiting,          // in it, nothing sent yet
        Sending,          // frame or chunk `done` of `total` is going out
        Paused,           // part-way, the job waits (card, lock)
        Sent,             // every frame or chunk went out; an acknowledgement may be awaited
        Acknowledged,     // within the wait, at answeredAt
        AcknowledgedLate, // after the wait, within ten minutes
        NoAnswer,         // all went out, the wait passed
        Refused,          // the station answered without confirming (RS232)
        Stopped,          // the user stopped it part-way: `done` of `total` went out
        Failed,           // the send failed for good part-way (the card or device went)
        NotSent,          // nothing went out: see why
    };
    enum Why : unsigned char {
        NoWhy,
        NotBuildable,  // its configuration cannot be built
        StoppedBefore, // the user stopped the job before its turn
        Lock,          // another program held the card or device
        NoCard,        // no network card to send through
        NoImage,       // no firmware image to upload
        Findings,      // the project check refused the send
        PortClosed,    // no serial port open
        Other,
    };
    enum Unit : unsigned char { Frames, Chunks, Command };

    Kind kind = None;
    Why why = NoWhy;
    Unit unit = Frames;
    qint64 done = 0;  // frames or chunks handed over
    qint64 total = 0; // of how many; 0 when not known
    QDateTime sentAt;     // the last frame or chunk (or the command)
    QDateTime answeredAt; // the acknowledgement or the serial answer
    QString detail; // what the system or the station said beside the kind (a lock's holder, an error)

    bool operator==(const StationResult &o) const;
    bool operator!=(const StationResult &o) const { return !(*this == o); }

    // All of it went out (answered or not).
    bool wasSent() const;
    bool acknowledged() const { return kind == Acknowledged || kind == AcknowledgedLate; }
    // Sent and without an acknowledgement: a retry may help.
    bool retryable() const { return kind == Sent || kind == NoAnswer || kind == Refused; }
    // Not (fully) sent: going on sends it.
    bool continuable() const { return kind == Waiting || kind == Stopped || kind == Failed || kind == NotSent; }
    // Done as wished: acknowledged, or sent where nothing is acknowledged.
    bool good(bool awaitsAcknowledgement) const;

    // The stable words: "sending", "acknowledged-late", "not-built" ...
    static QString kindWord(Kind kind);
    static Kind kindOfWord(const QString &word);
    static QString whyWord(Why why);
    static Why whyOfWord(const QString &word);
    // The jobs' reason words ("notBuilt", "lockFailed", "noImage", ...).
    static Why whyOfReason(const QString &reason);

    // {"kind":"stopped","unit":"frames","done":10,"total":82,"sentAt":"…"}:
    // only what is set; times in UTC with milliseconds.
    QByteArray toJson() const;
    QJsonObject toJsonObject() const;
    static StationResult fromJson(const QJsonObject &object);
    static StationResult fromJson(const QByteArray &json);

    // For the user, in the language of the moment: "sending, frame 17 of
    // 82", "acknowledged 12:34:58", "stopped at frame 10 of 82",
    // "not sent: its configuration cannot be built".
    QString text() const;
    // The same in English alone, for the command line's `detail` and files
    // read by scripts; no times.
    QString detailText() const;
    // The command line's `result` values, as scripts read them: acknowledged,
    // not acknowledged, sent, not sent, not built, interrupted, failed.
    QString commandLineWord(bool awaitsAcknowledgement) const;

    // What a job's record of the station says (the frames or chunks it
    // counts in unit); sentAt left to the caller.
    static StationResult ofJob(const StationOutcome &outcome, Unit unit, bool jobStopped);
};
