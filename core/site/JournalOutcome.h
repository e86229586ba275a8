// What came of one station in an event of the journal, and its JSON form.
// The one place the journal turns a station's result into text and back:
// the windows' and the command line's result type comes in here.
#pragma once

#include <QDateTime>
#include <QString>

class JsonWriter;

struct JournalOutcome
{
    enum class Kind : unsigned char {
        Sending,          // under way (a journal of another program may hold it)
        Sent,             // every frame or chunk went out; nothing is awaited (delete, reboot)
        Acknowledged,     // within the wait
        AcknowledgedLate, // after the wait
        NoAnswer,         // the wait passed without an acknowledgement
        Stopped,          // stopped part-way: done of total frames or chunks
        NotSent,          // nothing went out: reason says why
    };
    Kind kind = Kind::NotSent;
    QDateTime at;  // when it was acknowledged (or sent); may be invalid
    qint64 done = 0;
    qint64 total = 0;
    QString reason; // a word ("noCard", "notBuilt", "deviceLost", "stopped")

    // The station took what was sent.
    bool acknowledged() const { return kind == Kind::Acknowledged || kind == Kind::AcknowledgedLate; }
    // Something reached the station, whole or in part.
    bool reached() const { return kind != Kind::NotSent; }

    static const char *kindName(Kind kind);
    // false for a name no kind has.
    static bool kindFromName(const QByteArray &name, Kind *kind);
};

// The outcome as one JSON object: "kind", and "at", "done" and "total",
// "reason" where they apply.
void writeJournalOutcome(JsonWriter &w, const JournalOutcome &outcome);
