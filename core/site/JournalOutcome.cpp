/*
 * Maps the kinds of outcome to the journal's words and back through one table, and writes an
 * outcome as a JSON object that leaves out what does not apply.
 */
#include "site/JournalOutcome.h"

#include "common/JsonText.h"
#include "site/JournalEvent.h"

#include <cstring>

namespace {

struct KindName
{
    JournalOutcome::Kind kind;
    const char *name;
};

constexpr KindName kKindNames[] = {
    {JournalOutcome::Kind::Sending, "sending"},
    {JournalOutcome::Kind::Sent, "sent"},
    {JournalOutcome::Kind::Acknowledged, "acknowledged"},
    {JournalOutcome::Kind::AcknowledgedLate, "acknowledgedLate"},
    {JournalOutcome::Kind::NoAnswer, "noAnswer"},
    {JournalOutcome::Kind::Stopped, "stopped"},
    {JournalOutcome::Kind::NotSent, "notSent"},
};

} // namespace

const char *JournalOutcome::kindName(Kind kind)
{
    for (const KindName &k : kKindNames)
        if (k.kind == kind)
            return k.name;
    return "notSent";
}

// The match is exact, case included. *kind is written only on a match, so the caller's value stays
// as it was for an unknown name.
bool JournalOutcome::kindFromName(const QByteArray &name, Kind *kind)
{
    for (const KindName &k : kKindNames)
        if (name == k.name) {
            *kind = k.kind;
            return true;
        }
    return false;
}

void writeJournalOutcome(JsonWriter &w, const JournalOutcome &o)
{
    w.beginObject();
    if (o.at.isValid()) {
        w.key("at");
        w.value(QString::fromLatin1(Journal::timeText(o.at)));
    }
    // A stopped station keeps its counts even when they are 0; any other kind has them only with a
    // positive total. Sent with total 0 gives neither "done" nor "total".
    const bool counted = o.kind == JournalOutcome::Kind::Stopped || o.total > 0;
    if (counted) {
        w.key("done");
        w.value(o.done);
    }
    w.key("kind");
    w.value(QLatin1String(JournalOutcome::kindName(o.kind)));
    if (!o.reason.isEmpty()) {
        w.key("reason");
        w.value(o.reason);
    }
    if (counted) {
        w.key("total");
        w.value(o.total);
    }
    w.endObject();
}
