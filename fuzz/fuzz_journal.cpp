// A journal's bytes, as a git merge, a power cut or anyone's editor may have
// left them. The reader never fails on them; the events it takes are JSON
// objects Qt takes too, and write back as the same lines; the fold of the
// same bytes skips the same lines, counts the same events and gives every
// station the same state on one thread or several.
#include "FuzzSupport.h"
#include "site/JournalEvent.h"
#include "site/JournalIndex.h"
#include "site/JournalJson.h"
#include "site/StationStates.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (quietLogs(), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    LeakCheckOffForDeepJson deep(bytes);

    Journal::ReadNotes notes;
    const QVector<JournalEvent> events = Journal::readEvents(bytes, &notes);
    FUZZ_CHECK(notes.lines >= qint64(events.size()) + notes.notEvents + notes.repeatedIds);
    for (int i = 1; i < events.size(); ++i)
        FUZZ_CHECK(events[i - 1].time <= events[i].time);

    // Every line the reader takes is an object Qt's parser takes as well.
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        int members = 0;
        if (JournalJson::Reader(p, eol).object([&](const JournalJson::Value &, const JournalJson::Value &) { ++members; })) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(p, int(eol - p)), &error);
            FUZZ_CHECK(error.error == QJsonParseError::NoError && doc.isObject());
        }
        p = eol + 1;
    }

    // Written again, an event reads back as itself.
    for (const JournalEvent &e : events) {
        const QByteArray line = Journal::line(e);
        JournalEvent again;
        FUZZ_CHECK(Journal::parseLine(line.constData(), line.constData() + line.size() - 1, &again));
        FUZZ_CHECK(Journal::line(again) == line);
    }

    // The fold: the same lines, on one thread and on three.
    Journal::ReadNotes one, three;
    const Journal::JournalIndex a = Journal::JournalIndex::readBytes(bytes, &one, QString(), 1);
    const Journal::JournalIndex b = Journal::JournalIndex::readBytes(bytes, &three, QString(), 3);
    FUZZ_CHECK(one.lines == notes.lines && one.notEvents == notes.notEvents && one.repeatedIds == notes.repeatedIds);
    FUZZ_CHECK(three.lines == one.lines && three.notEvents == one.notEvents && three.repeatedIds == one.repeatedIds);
    FUZZ_CHECK(a.eventCount() == qint64(events.size()) && b.eventCount() == a.eventCount());
    FUZZ_CHECK(a.stations().size() == b.stations().size());
    const QByteArray digest = a.digests().isEmpty() ? QByteArray() : a.digests().constFirst();
    for (auto it = a.stations().cbegin(); it != a.stations().cend(); ++it) {
        const Journal::StationHistory *other = b.station(it.key());
        FUZZ_CHECK(other != nullptr);
        FUZZ_CHECK(StationStates::stateOf(a, it.key(), digest) == StationStates::stateOf(b, it.key(), digest));
        FUZZ_CHECK(it->events == other->events);
        FUZZ_CHECK(it->configuration.ms == other->configuration.ms && it->configuration.order == other->configuration.order);
    }
    FUZZ_CHECK(a.runs().size() == b.runs().size());
    const Journal::RunInfo *ra = a.unfinishedRun();
    const Journal::RunInfo *rb = b.unfinishedRun();
    FUZZ_CHECK((ra == nullptr) == (rb == nullptr));
    if (ra)
        FUZZ_CHECK(ra->id == rb->id);
    return 0;
}
