// The commands that read the commissioning journal: status. (write
// --continue and --not-up-to-date pick their stations from it, in
// NetworkCommands.cpp.)
#include "cli/CliSession.h"
#include "common/Identifier.h"
#include "common/JsonText.h"
#include "common/OutsideText.h"
#include "site/StationStates.h"

#include <QDateTime>

namespace {

// Prints what a project's commissioning journal knows about each of its stations, as tab-separated
// rows or one JSON document. runStatus loads the project, takes the journal, its index and the
// digest of the site as it now stands, and judges each station's history against that digest. The
// journal is asked for only after the project has loaded. The small helpers turn absent times and
// texts into empty strings, which the table shows as a dash. The exit status says whether every
// station is up to date.
QString dash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// A negative time stands for "never happened" and gives an empty string; 0 is a real moment, the
// epoch.
QString localTime(qint64 ms)
{
    return ms < 0 ? QString()
                  : QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The JSON output carries UTC, so that it does not depend on the time zone of the machine that
// runs the command.
QString utcTime(qint64 ms)
{
    return ms < 0 ? QString() : QString::fromLatin1(Journal::timeText(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)));
}

// A station's history keeps positions in the index's shared table of texts. A position outside the
// table, such as -1, gives an empty string instead of reading past its end.
QString text(const Journal::JournalIndex &index, int at)
{
    return at >= 0 && at < index.texts().size() ? index.texts()[at] : QString();
}

int runStatus(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 1) {
        s.error(CommandLine::tr("status takes one project file"));
        return CliExit::Usage;
    }
    if (!s.loadProject(args[0]))
        return CliExit::Usage;
    SiteJournal *journal = s.journal();
    // An unreadable journal ends the command before a row is printed: states judged from it would
    // say nothing about the stations.
    if (!journal->readError().isEmpty()) {
        s.error(CommandLine::tr("cannot read the journal %1: %2").arg(journal->path(), journal->readError()));
        return CliExit::Usage;
    }
    const Journal::JournalIndex &index = journal->index();
    const QByteArray digest = journal->siteDigest();
    // An empty digest does not stop the command. The rows are still worth having, so only a note
    // says why none of them is up to date.
    if (digest.isEmpty() && !s.stations.isEmpty())
        s.note(CommandLine::tr("The project's configuration documents cannot be built, so no station is up to date "
                               "(\"%1 verify\" says why).")
                   .arg(QStringLiteral("configurator-cli")));
    const QVector<Station> &stations = s.stations;
    // -1 stands for "no digest to compare with".
    const int digestIndex = digest.isEmpty() ? -1 : index.digestIndex(digest);
    bool allUpToDate = true;
    const bool json = p.isSet(QStringLiteral("json"));
    JsonWriter w;
    if (json) {
        w.beginObject();
        w.key("siteDigest");
        w.value(QString::fromLatin1(digest));
        w.key("stations");
        w.beginArray();
    }
    for (const Station &st : stations) {
        const int number = splitIdentifier(st.id).number();
        const Journal::StationHistory *h = index.station(number);
        const StationStates::State state = StationStates::stateOf(h, digestIndex);
        // One station in another state makes this false for good. A project without stations
        // leaves it true, so the exit status is then 0.
        allUpToDate = allUpToDate && state == StationStates::State::UpToDate;
        // A station without history has a null h, and one with history may lack this event; both
        // give -1, which the code below reads as absent.
        const qint64 written = h && h->configuration.isValid() ? h->configuration.ms : -1;
        const qint64 firmwareAt = h && h->firmware.isValid() ? h->firmware.ms : -1;
        const qint64 seenAt = h && h->scan.isValid() ? h->scan.ms : -1;
        // Without a recorded image the default ImageInfo is used, so its fields can be read
        // without another test.
        const Journal::ImageInfo image = h && h->image >= 0 ? index.images()[h->image] : Journal::ImageInfo();
        if (json) {
            w.beginObject();
            // An event that never happened leaves its key out altogether. The keys of each object
            // are written in alphabetical order; a new one belongs in its sorted place.
            if (firmwareAt >= 0) {
                w.key("firmware");
                w.beginObject();
                w.key("acknowledged"), w.value(utcTime(firmwareAt));
                w.key("file"), w.value(image.fileName);
                w.key("md5"), w.value(image.md5);
                w.key("subversion"), w.value(image.subversion);
                w.key("version"), w.value(image.version);
                w.endObject();
            }
            w.key("id"), w.value(st.id);
            w.key("name"), w.value(st.name);
            if (seenAt >= 0) {
                w.key("seen");
                w.beginObject();
                w.key("at"), w.value(utcTime(seenAt));
                w.key("colour"), w.value(text(index, h->colour));
                w.key("fwName"), w.value(text(index, h->fwName));
                w.key("ip"), w.value(text(index, h->ip));
                w.key("mac"), w.value(text(index, h->mac));
                w.key("version"), w.value(text(index, h->version));
                w.endObject();
            }
            w.key("state"), w.value(QLatin1String(StationStates::stateName(state)));
            // h is read here without a null test: this relies on stateOf giving StoppedPartWay
            // only to a station that has a history.
            if (state == StationStates::State::StoppedPartWay) {
                w.key("stopped");
                w.beginObject();
                w.key("done"), w.value(h->done);
                w.key("total"), w.value(h->total);
                w.endObject();
            }
            if (written >= 0) {
                w.key("written"), w.value(utcTime(written));
            }
            w.endObject();
            continue;
        }
        QString firmware;
        // The image's version texts are escaped, so that a tab or line break in them cannot shift
        // the table's columns.
        if (firmwareAt >= 0)
            firmware = CommandLine::tr("%1.%2 %3")
                           .arg(OutsideText::escaped(image.version), OutsideText::escaped(image.subversion),
                                localTime(firmwareAt));
        QString seen;
        if (seenAt >= 0)
            seen = CommandLine::tr("%1 %2 %3")
                       .arg(localTime(seenAt), OutsideText::escaped(text(index, h->colour)),
                            OutsideText::escaped(text(index, h->version)));
        QString stateText = StationStates::stateText(state);
        // With 10 done of 82 the text ends in "(10 of 82)"; a total of 0 would say nothing, so the
        // plain state is kept.
        if (state == StationStates::State::StoppedPartWay && h->total > 0)
            stateText = CommandLine::tr("%1 (%2 of %3)").arg(stateText).arg(h->done).arg(h->total);
        s.out(QStringList{st.id, dash(st.name), stateText, dash(localTime(written)), dash(firmware), dash(seen)}.join(
                  QLatin1Char('\t'))
              + QLatin1Char('\n'));
    }
    const StationStates::Counts counts = StationStates::count(index, stations, digest);
    const Journal::RunInfo *run = journal->unfinishedRun();
    const QStringList left = journal->continueStations();
    if (json) {
        w.endArray();
        // The unfinished run is written only when it exists and still has stations left.
        if (!left.isEmpty() && run) {
            w.key("unfinished");
            w.beginObject();
            w.key("left");
            w.beginArray();
            for (const QString &id : left)
                w.value(id);
            w.endArray();
            w.key("operation"), w.value(QLatin1String(Journal::operationName(run->operation)));
            w.key("run"), w.value(run->id);
            w.key("started"), w.value(utcTime(run->start.ms));
            w.endObject();
        }
        w.endObject();
        s.outBytes(w.take() + '\n');
    }
    if (!stations.isEmpty())
        s.note(StationStates::countsText(counts));
    // The hint names the command that can go on with the run: upload for an upload, write for the
    // rest.
    if (!left.isEmpty())
        s.note((run && run->operation == Journal::Operation::Upload
                    ? CommandLine::tr("%1 (configurator-cli upload --continue)")
                    : CommandLine::tr("%1 (configurator-cli write --continue)"))
                   .arg(journal->continueText()));
    return allUpToDate ? CliExit::Done : CliExit::Failed;
}

} // namespace

CommandEntry statusCommand()
{
    return {QStringLiteral("status"), QStringLiteral("PROJECT [--json]"),
            CommandLine::tr("Each station's state from the project's journal (site.journal beside site.json): up to "
                            "date (its last acknowledged write carries the project as it stands), out of date, never "
                            "written, written but not acknowledged, stopped part-way or its configuration deleted; "
                            "with the firmware it last acknowledged and when a scan last heard it. One row per "
                            "station: identifier, name, state, when it was written, firmware, last seen. Exit "
                            "status 0 when every station is up to date, 1 otherwise."),
            {jsonOption()}, runStatus};
}
