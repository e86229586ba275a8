// The commands that talk to the stations on a network card: scan, write
// (and write --serial, SerialCommand.cpp), reboot, delete, upload.
//
// Every send is a job of the core's queue, which takes the card's lock as
// the window's jobs do. Ctrl+C stops the job after the frame or chunk in
// hand; the sockets are the core's own, one per datagram, and are closed by
// then. What was done is printed and the status is 130.
#include "cli/CliSession.h"
#include "common/Identifier.h"
#include "common/JsonText.h"
#include "common/OutsideText.h"
#include "common/Protocol.h"
#include "common/TextLocale.h"
#include "delivery/EthernetJobs.h"
#include "common/Logging.h"
#include "delivery/FirmwareImage.h"
#include "delivery/FirmwareUploadJob.h"
#include "delivery/NetworkSending.h"
#include "delivery/StationConfig.h"
#include "jobs/JobQueue.h"
#include "net/Receiver.h"
#include "site/OutsideReports.h"
#include "site/ProgrammerData.h"
#include "site/RoundResults.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSet>

#include <limits>
#include <map>

namespace {

// Runs the commands that reach stations through a network card: scan, write, reboot, delete and
// upload. Each runner first settles its arguments, project, stations and card, and sends only
// after that, so bad usage ends before a datagram leaves. scan sends its request itself and
// gathers the reports for a fixed time; the others hand a job to the session's queue. write,
// reboot and delete turn the job's result into rows and an exit status in finishStations, while
// upload builds its rows from the acknowledgements it heard.
QString dash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

void reportInterrupted(Session &s, const QString &what)
{
    s.note(CommandLine::tr("Interrupted: %1").arg(what));
}

// --- scan -----------------------------------------------------------------------------------

struct Report
{
    // What a station last said about itself; a later report from the same station replaces it.
    QString version, fwName, mac, ip;
};

// Whatever is not one of the three colours reads as "not in project". The JSON output gives the
// state's raw word instead.
QString stateText(const QString &state)
{
    if (state == QLatin1String("green"))
        return CommandLine::tr("green");
    if (state == QLatin1String("red"))
        return CommandLine::tr("red");
    if (state == QLatin1String("grey"))
        return CommandLine::tr("grey");
    return CommandLine::tr("not in project");
}

int runScan(Session &s, const QCommandLineParser &p)
{
    // Stations cannot be named here: the request goes to the multicast group, and whoever hears it
    // may answer.
    if (!p.positionalArguments().isEmpty()) {
        s.error(CommandLine::tr("scan takes no arguments besides its options"));
        return CliExit::Usage;
    }
    int waitMs = 0;
    bool withProject = false;
    if (!s.readWaitAndProject(p, &waitMs, &withProject))
        return CliExit::Usage;
    if (!s.useInterface(p.value(QStringLiteral("interface"))))
        return CliExit::Usage;

    Receiver receiver;
    receiver.setCard(s.card);
    // Keyed by number, so that repeated reports of one station leave one entry, and the entries
    // come out in ascending order.
    std::map<int, Report> reports; // of the project's stations, by number
    // The others, as the programmer window keeps them: a flood of reports
    // for numbers the project does not have is counted past the first ones.
    OutsideReports outside;
    // As the programmer window does while it is open: every report to its rows.
    QVector<StationStatus> status;
    // Works on status, which is read again after the wait to make the rows of the project's
    // stations.
    ProgrammerData programmer(s.project(), status);
    QObject::connect(&receiver, &Receiver::statusChangedJson, &programmer, &ProgrammerData::stationReported);
    // A second listener on the same signal: ProgrammerData keeps the coloured rows, while this one
    // keeps the raw report, whose IP address is needed later. Stations the project does not know
    // go to the bounded list.
    QObject::connect(&receiver, &Receiver::statusChangedJson,
                     [&](const QString &id, const QString &version, const QString &fwName, const QString &mac,
                         const QString &ip) {
                         const int number = id.toInt();
                         if (s.project().stationWithId(Protocol::identifier(Protocol::Kind::Station, number)))
                             reports[number] = {version, fwName, mac, ip};
                         else
                             outside.add({number, version, fwName, mac, ip});
                     });
    // As "Read configuration" asks: every row grey, then the "who".
    programmer.resetStationsStatus();
    const QByteArray who = whoRequest();
    qCDebug(lcNet).noquote() << QString::fromLatin1(who);
    // The request leaves only now, with the receiver set to the card and both listeners connected,
    // so that the first quick answer is not missed.
    sendThroughCard(QNetworkInterface::interfaceFromName(s.card), who,
                    QHostAddress(QLatin1String(Protocol::multicastGroup)), Protocol::udpPort, true);
    s.progress(CommandLine::tr("Waiting %1 s for the stations' reports").arg(waitMs / 1000.0), false);
    // The condition is never met, so the wait lasts its full time: no number of reports proves
    // that another station will not still answer.
    s.waitUntil([] { return false; }, waitMs);
    // Read once, straight after the wait. A Ctrl+C during the printing below does not turn a
    // complete scan into an interrupted one.
    const bool interrupted = s.interrupted();

    // One line of the result, whichever of the three sources below it comes from. projectIp is the
    // address the project gives the station, ip the one it reported; only the JSON output shows
    // both.
    struct Row
    {
        QString id, name, state, version, fwName, ip, projectIp, mac;
    };
    QVector<Row> rows;
    QSet<int> listed;
    // Becomes true when a station of the project is anything but green. With two green stations
    // and one red, the exit status is 1.
    bool missing = false;
    for (const StationStatus &entry : qAsConst(status)) {
        // An entry without a station has nothing to list, and constFirst below needs a list that
        // is not empty.
        if (entry.station.isEmpty())
            continue;
        const Station &st = entry.station.constFirst();
        const int number = splitIdentifier(st.id).number();
        const auto r = reports.find(number);
        // A report counts here only if the row also took a colour. A row still grey shows no IP
        // address, and its number stays out of listed, so that the report gets a row of its own in
        // the next loop.
        const bool reported = r != reports.end() && entry.color != QLatin1String("grey");
        rows.append({st.id, st.name, entry.color, entry.version, entry.fwName, reported ? r->second.ip : QString(),
                     st.ip, entry.mac});
        if (reported)
            listed.insert(number);
        missing = missing || entry.color != QLatin1String("green");
    }
    // Project stations that reported but whose row above did not take the report; without this
    // loop what they said would be lost.
    for (const auto &[number, r] : reports) {
        if (listed.contains(number))
            continue;
        const QString id = Protocol::identifier(Protocol::Kind::Station, number);
        // The state is judged from the number and the reported address, since no coloured row is
        // there to take it from.
        const QString state = programmer.reportState(QString::number(number), r.ip);
        const Station *st = s.project().stationWithId(id);
        rows.append({id, st ? st->name : QString(), state, r.version, r.fwName, r.ip, st ? st->ip : QString(), r.mac});
    }
    // Stations outside the project come last, with no name and no project address, as the project
    // has neither.
    for (const OutsideReport &r : outside.rows())
        rows.append({Protocol::identifier(Protocol::Kind::Station, r.number), QString(),
                     programmer.reportState(QString::number(r.number), r.ip), r.version, r.fwName, r.ip, QString(), r.mac});

    // What was heard goes into the project's journal (the grey rows were not).
    if (JournalRecorder *recorder = withProject ? s.recorder() : nullptr) {
        // Only a scan with a project gets here, as the journal belongs to a project; recorder()
        // may also give null, and then nothing is recorded.
        QVector<JournalReport> heard;
        // Stations decide what these texts hold, so each is kept to its first 256 characters
        // before it goes into the journal.
        const auto cut = [](const QString &text) { return text.left(256); };
        for (const Row &r : rows) {
            if (r.state == QLatin1String("grey"))
                continue;
            // The journal gets one of three words: green and red stay as they are, and any other
            // state is recorded as "outside".
            const QString colour = r.state == QLatin1String("green") || r.state == QLatin1String("red")
                ? r.state
                : QStringLiteral("outside");
            heard.append({r.id, cut(r.version), cut(r.fwName), cut(r.ip), cut(r.mac), colour});
        }
        recorder->recordScan(s.card, heard);
    }

    if (p.isSet(QStringLiteral("json"))) {
        JsonWriter w;
        w.beginArray();
        for (const Row &r : rows) {
            w.beginObject();
            w.key("fwName"), w.value(r.fwName);
            w.key("id"), w.value(r.id);
            w.key("ip"), w.value(r.ip);
            w.key("mac"), w.value(r.mac);
            w.key("name"), w.value(r.name);
            w.key("projectIp"), w.value(r.projectIp);
            w.key("state"), w.value(r.state);
            w.key("version"), w.value(r.version);
            w.endObject();
        }
        w.endArray();
        s.outBytes(w.take() + '\n');
    } else {
        // What a station reports is outside text: escaped, so that neither a
        // terminal's escape nor a tab or line break gets into the table.
        const auto reported = [](const QString &text) { return dash(OutsideText::escaped(text)); };
        // The table leaves out the address from the project; it is in the JSON output as
        // projectIp.
        for (const Row &r : rows)
            s.out(QStringList{r.id, dash(r.name), stateText(r.state), reported(r.version), reported(r.fwName),
                              reported(r.ip), reported(r.mac)}
                      .join(QLatin1Char('\t'))
                  + QLatin1Char('\n'));
    }
    // The count is 64 bits wide but the plural form takes an int, so it is capped: 3,000,000,000
    // reports would be shown as 2,147,483,647.
    if (outside.leftOut() > 0)
        s.note(CommandLine::tr("%n more report(s) of stations not in the project left out (at most %1 such stations "
                               "are listed)",
                               nullptr, int(std::min<qint64>(outside.leftOut(), std::numeric_limits<int>::max())))
                   .arg(OutsideReports::kMaxRows));
    // An interrupted scan gives 130 even when stations are missing, since a wait cut short proves
    // nothing about the silent ones.
    if (interrupted) {
        reportInterrupted(s, CommandLine::tr("the reports that came are listed"));
        return CliExit::Interrupted;
    }
    return missing ? CliExit::Failed : CliExit::Done;
}

// --- write --interface ----------------------------------------------------------------------

enum class Outcome { Acknowledged, NotAcknowledged, NotBuilt, Interrupted, NotSent, Sent, Failed };

// Pending and NoCard both become NotSent: nothing went out for that station. The switch has no
// default, so that a compiler can warn when a new kind is not handled; the last return is for
// values outside the enumeration.
Outcome outcomeOf(StationOutcome::Kind kind)
{
    switch (kind) {
    case StationOutcome::Pending:
    case StationOutcome::NoCard:
        return Outcome::NotSent;
    case StationOutcome::Sent:
        return Outcome::Sent;
    case StationOutcome::Confirmed:
        return Outcome::Acknowledged;
    case StationOutcome::NotConfirmed:
        return Outcome::NotAcknowledged;
    case StationOutcome::NotBuilt:
        return Outcome::NotBuilt;
    case StationOutcome::Stopped:
        return Outcome::Interrupted;
    case StationOutcome::Failed:
        return Outcome::Failed;
    }
    return Outcome::NotSent;
}

// Fixed English words for the JSON output, not translated, so that a script can compare them in
// any language. A new outcome needs its word here and in outcomeText.
const char *outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Acknowledged:
        return "acknowledged";
    case Outcome::NotAcknowledged:
        return "not acknowledged";
    case Outcome::NotBuilt:
        return "not built";
    case Outcome::Interrupted:
        return "interrupted";
    case Outcome::NotSent:
        return "not sent";
    case Outcome::Sent:
        return "sent";
    case Outcome::Failed:
        return "failed";
    }
    return "";
}

// The same outcomes for people to read, translated.
QString outcomeText(Outcome o)
{
    switch (o) {
    case Outcome::Acknowledged:
        return CommandLine::tr("acknowledged");
    case Outcome::NotAcknowledged:
        return CommandLine::tr("not acknowledged");
    case Outcome::NotBuilt:
        return CommandLine::tr("not built");
    case Outcome::Interrupted:
        return CommandLine::tr("interrupted");
    case Outcome::NotSent:
        return CommandLine::tr("not sent");
    case Outcome::Sent:
        return CommandLine::tr("sent");
    case Outcome::Failed:
        return CommandLine::tr("failed");
    }
    return QString();
}

// One station's line in the result of write, reboot, delete or upload.
struct ResultRow
{
    QString id;
    QString name;
    Outcome outcome;
    QString detail; // the station's result in full ("stopped at frame 10 of 82"); empty: the result says it all
};

// Prints the same rows either way, but the table has only three columns: the detail goes into the
// JSON output alone, and its key is left out when empty.
void printResults(Session &s, const QVector<ResultRow> &rows, bool json)
{
    if (json) {
        JsonWriter w;
        w.beginArray();
        for (const ResultRow &r : rows) {
            w.beginObject();
            if (!r.detail.isEmpty())
                w.key("detail"), w.value(r.detail);
            w.key("id"), w.value(r.id);
            w.key("name"), w.value(r.name);
            w.key("result"), w.value(QLatin1String(outcomeName(r.outcome)));
            w.endObject();
        }
        w.endArray();
        s.outBytes(w.take() + '\n');
        return;
    }
    for (const ResultRow &r : rows)
        s.out(r.id + QLatin1Char('\t') + dash(r.name) + QLatin1Char('\t') + outcomeText(r.outcome) + QLatin1Char('\n'));
}

// Without a project, or for a station it does not hold, the name is empty, and the table then
// shows a dash.
QString stationName(const Session &s, const QString &id)
{
    const Station *st = s.project().stationWithId(id);
    return st ? st->name : QString();
}

// In the language of the texts: "0.50" or "0,50".
QString seconds(qint64 ms)
{
    return TextLocale::decimal(ms / 1000.0, 2);
}

// The table of a job's stations, and the exit status it comes to.
int finishStations(Session &s, const QStringList &picked, const JobResult &result, bool json)
{
    // Each picked station starts as NotSent, so one the job never reached still gets its row. If a
    // job over three stations ends after the first, the other two are listed as not sent.
    QVector<ResultRow> rows;
    for (const QString &id : picked)
        rows.append({id, stationName(s, id), Outcome::NotSent});
    // The first station speaks for the whole job: a total of 0 means single commands, anything
    // else frames. It decides how the details are worded.
    const StationResult::Unit unit = result.stations.isEmpty() || result.stations.constFirst().total == 0
        ? StationResult::Command
        : StationResult::Frames;
    // Results are matched by identifier, not by position. Only a row still at NotSent takes a
    // result, and the break ends the search there, so a station picked twice can have its two
    // results in two rows.
    for (const StationOutcome &o : result.stations)
        for (ResultRow &r : rows)
            if (r.id == o.station && r.outcome == Outcome::NotSent) {
                r.outcome = outcomeOf(o.kind);
                StationResult full = StationResult::ofJob(o, unit, result.end == JobResult::Stopped);
                // A station that was not sent to and gives no particular cause takes the job's own
                // reason, so that the detail can say why.
                if (full.kind == StationResult::NotSent && full.why == StationResult::Other)
                    full.why = StationResult::whyOfReason(result.reason);
                r.detail = full.detailText();
                break;
            }
    printResults(s, rows, json);
    // The second test catches a Ctrl+C that came too late to stop the job; the status is 130 then
    // too. The table has been printed by this point.
    if (result.end == JobResult::Stopped || s.interrupted()) {
        reportInterrupted(s, s.jobs().lastOutcome());
        return CliExit::Interrupted;
    }
    if (result.end != JobResult::Completed)
        s.error(s.jobs().lastOutcome());
    // Sent counts as success beside Acknowledged, as a job may end with a station sent to and no
    // acknowledgement to show. One station in any other state makes the status 1.
    const bool allWell = result.end == JobResult::Completed
        && std::all_of(rows.cbegin(), rows.cend(), [](const ResultRow &r) {
               return r.outcome == Outcome::Acknowledged || r.outcome == Outcome::Sent;
           });
    return allWell ? CliExit::Done : CliExit::Failed;
}

int runEthernetWrite(Session &s, const QCommandLineParser &p)
{
    // The first argument is the project and the rest are stations. The list is settled first, from
    // the journal or the arguments, then cut by --from; after that comes the plan of a dry run or
    // the sending itself.
    const QStringList args = p.positionalArguments();
    if (args.isEmpty()) {
        s.error(CommandLine::tr("write takes a project file, then the stations"));
        return CliExit::Usage;
    }
    int waitMs = 0;
    if (!s.parseSeconds(QStringLiteral("wait"), p.value(QStringLiteral("wait")), &waitMs))
        return CliExit::Usage;
    if (!s.loadProject(args[0]))
        return CliExit::Usage;
    QStringList picked;
    const bool goOn = p.isSet(QStringLiteral("continue"));
    const bool notUpToDate = p.isSet(QStringLiteral("not-up-to-date"));
    QString continues;
    if (goOn || notUpToDate) {
        // The stations come from the project's journal.
        if (goOn && notUpToDate) {
            s.error(CommandLine::tr("write takes either --continue or --not-up-to-date, not both"));
            return CliExit::Usage;
        }
        // args[0] is the project, so more than one argument means that stations were named as
        // well, which would contradict the journal's choice.
        if (args.size() > 1 || p.isSet(QStringLiteral("stations-file")) || p.isSet(QStringLiteral("all"))) {
            s.error(CommandLine::tr("with --continue or --not-up-to-date the journal names the stations"));
            return CliExit::Usage;
        }
        SiteJournal *journal = s.journal();
        if (!journal->readError().isEmpty()) {
            s.error(CommandLine::tr("cannot read the journal %1: %2").arg(journal->path(), journal->readError()));
            return CliExit::Usage;
        }
        if (goOn) {
            // An upload left is not gone on with by a write.
            if (journal->continueOperation() == QLatin1String("write")) {
                // If the run left over is an upload, picked stays empty and the command ends below
                // with "nothing to continue".
                picked = journal->continueStations();
                continues = journal->continueRunId();
            }
            // Nothing left is success, not an error, so a script may repeat --continue until all
            // is done.
            if (picked.isEmpty()) {
                s.note(CommandLine::tr("No write of the journal is left to continue."));
                return CliExit::Done;
            }
            s.note(journal->continueText());
        } else {
            // Without a digest no station could count as up to date, and the choice would mean
            // nothing. The arguments are in order, so the status is Failed and not Usage.
            if (journal->siteDigest().isEmpty()) {
                s.error(CommandLine::tr("the project's configuration documents cannot be built (\"%1 verify\" says why)")
                            .arg(QStringLiteral("configurator-cli")));
                return CliExit::Failed;
            }
            picked = journal->notUpToDateStations();
            if (picked.isEmpty()) {
                s.note(CommandLine::tr("Every station is up to date."));
                return CliExit::Done;
            }
        }
    } else if (!s.pickStations(args.mid(1), p.value(QStringLiteral("stations-file")), p.isSet(QStringLiteral("all")),
                               &picked)) {
        return CliExit::Usage;
    }
    // Works on the list from either source, in its own order. With stations 1, 2, 3 and 4 and
    // --from 3, the position is 2 and mid(2) leaves 3 and 4. The value goes through stationId
    // first, so that it is compared in the form the list uses.
    if (p.isSet(QStringLiteral("from"))) {
        const int from = picked.indexOf(Session::stationId(p.value(QStringLiteral("from"))));
        if (from < 0) {
            s.error(CommandLine::tr("--from %1 is not among the stations to write").arg(p.value(QStringLiteral("from"))));
            return CliExit::Usage;
        }
        picked = picked.mid(from);
    }
    // The card is checked before the dry run too, so a dry run also needs an interface that can be
    // used.
    if (!s.useInterface(p.value(QStringLiteral("interface"))))
        return CliExit::Usage;
    const bool json = p.isSet(QStringLiteral("json"));

    if (p.isSet(QStringLiteral("dry-run"))) {
        // The programmer window's plan: a document per number of digits,
        // not per station, and every count in 64 bits.
        const WritePlan plan = planConfigurationWrite(picked, s.stations, s.groups);
        for (int i = 0; i < picked.size(); ++i) {
            const QString &id = picked[i];
            // The sizes stand in the order of picked. A negative one, or none at that position,
            // means that the station's configuration could not be built.
            const int bytes = plan.documentBytes.value(i, -1);
            if (bytes < 0) {
                s.out(id + QLatin1Char('\t') + dash(stationName(s, id)) + QLatin1Char('\t')
                      + outcomeText(Outcome::NotBuilt) + QLatin1Char('\n'));
                continue;
            }
            const qint64 frames = WritePlan::framesOf(bytes);
            // A single frame has its own sentence, since "each" would read wrongly; the plural
            // form takes its count as an int.
            s.out(id + QLatin1Char('\t') + dash(stationName(s, id)) + QLatin1Char('\t')
                  + (frames == 1 ? CommandLine::tr("1 frame of %1 bytes, sent twice: %2")
                                 : CommandLine::tr("%n frames of %1 bytes, each sent twice: %2", nullptr, int(frames)))
                        .arg(bytes)
                        .arg(durationText(WritePlan::pacingMsOf(frames)))
                  + QLatin1Char('\n'));
        }
        if (!plan.notBuilt.isEmpty()) {
            // Why, once: the build logs it.
            (void)buildStationConfig(plan.notBuilt.constFirst(), s.stations, s.groups);
        }
        // Counts every copy that goes on the wire: 82 frames sent twice are 164 datagrams. The
        // texts above say "twice" in words, so they must change together with the constant.
        const qint64 datagrams = plan.frames * Protocol::networkCopiesOfEachFrame;
        // The waiting is the worst case, each station using up its whole wait: 10 s and 30
        // stations give 300 s. The product is taken in 64 bits so that a long list cannot overflow
        // it.
        s.out((picked.size() == 1 ? CommandLine::tr("1 station: %1 datagrams, %2 of sending, and up to %3 more "
                                                   "waiting for the acknowledgement")
                                  : CommandLine::tr("%n stations: %1 datagrams, %2 of sending, and up to %3 more "
                                                    "waiting for the acknowledgements",
                                                    nullptr, picked.size()))
                  .arg(datagrams)
                  .arg(durationText(plan.pacingMs))
                  .arg(durationText(qint64(waitMs) * plan.stations))
              + QLatin1Char('\n'));
        // A plan with a station that cannot be built fails here, before anyone starts the real
        // write.
        return plan.notBuilt.isEmpty() ? CliExit::Done : CliExit::Failed;
    }

    // Set up before the job runs, because acknowledgements arrive while the job is still sending
    // to later stations.
    Receiver receiver;
    receiver.setCard(s.card);
    // The next station once this one has acknowledged, or after its wait:
    // judged as the window judges it.
    QObject::connect(&receiver, &Receiver::statusConfigurationLoad, &s.acknowledgements(),
                     &StationAcknowledgements::configurationAcknowledged);
    JobResult result;
    // The recorder must know which run this one continues before the job starts; a write that
    // continues nothing leaves it unset.
    if (!continues.isEmpty())
        if (JournalRecorder *recorder = s.recorder())
            recorder->setContinues(continues);
    s.runJob(
        [&] {
            auto job = std::make_unique<EthernetWriteJob>(writeTargets(picked));
            // The --wait time becomes the longest the job stays with one station before it goes on
            // to the next.
            job->setSettleMs(waitMs);
            s.jobs().add(std::move(job));
        },
        &result);
    return finishStations(s, picked, result, json);
}

// Decides by --serial alone. Without either option the Ethernet path runs, and its check of the
// interface has the say on the missing name.
int runWrite(Session &s, const QCommandLineParser &p)
{
    const bool serial = p.isSet(QStringLiteral("serial"));
    if (serial && p.isSet(QStringLiteral("interface"))) {
        s.error(CommandLine::tr("write takes either --interface IF or --serial DEVICE, not both"));
        return CliExit::Usage;
    }
    return serial ? runSerialWrite(s, p) : runEthernetWrite(s, p);
}

// --- reboot, delete -------------------------------------------------------------------------

int runStationCommand(Session &s, const QCommandLineParser &p, bool reboot)
{
    // The project is optional here, since a station can be named by its identifier alone; with
    // one, the table can also show names.
    const bool withProject = p.isSet(QStringLiteral("project"));
    if (withProject && !s.loadProject(p.value(QStringLiteral("project"))))
        return CliExit::Usage;
    // Only a project can say which stations "all" are, so --all without one is refused before
    // anything is sent.
    if (!withProject && p.isSet(QStringLiteral("all"))) {
        s.error(CommandLine::tr("--all needs --project: the stations of which site?"));
        return CliExit::Usage;
    }
    QStringList picked;
    if (!s.pickStations(p.positionalArguments(), p.value(QStringLiteral("stations-file")),
                        p.isSet(QStringLiteral("all")), &picked, withProject))
        return CliExit::Usage;
    if (!s.useInterface(p.value(QStringLiteral("interface"))))
        return CliExit::Usage;
    // Serves the dry run's preview only; the job below is told which command to send by the words
    // "reboot" and "delete".
    const char *key = reboot ? "rebootId" : "deleteConfigId";

    if (p.isSet(QStringLiteral("dry-run"))) {
        // Shows what would be sent to each station, one object per line: for station number 12 a
        // reboot has the key rebootId with the value 12.
        for (const QString &id : qAsConst(picked)) {
            JsonWriter w;
            w.beginObject();
            w.key(key);
            // The command carries the bare number, not the whole identifier.
            w.value(splitIdentifier(id).number());
            w.endObject();
            s.out(id + QLatin1Char('\t') + QString::fromLatin1(w.take()) + QLatin1Char('\n'));
        }
        // The time is the pause after each command, added up. If the pause were 500 ms, three
        // stations would take 1500 ms, shown as 1.50.
        s.out((picked.size() == 1 ? CommandLine::tr("1 station, one datagram: %1 s")
                                  : CommandLine::tr("%n stations, one datagram each: %1 s", nullptr, picked.size()))
                  .arg(seconds(qint64(picked.size()) * Protocol::pauseAfterCommandMs))
              + QLatin1Char('\n'));
        return CliExit::Done;
    }

    JobResult result;
    s.runJob(
        [&] {
            s.jobs().add(std::make_unique<StationCommandJob>(
                reboot ? QStringLiteral("reboot") : QStringLiteral("delete"), picked));
        },
        &result);
    // These commands have no --json option, so the result is always the table. No receiver is set
    // up for them either: a station counts as done once its command was sent.
    return finishStations(s, picked, result, false);
}

// The command table needs a function of two arguments, so this one and runDelete only fix the
// flag.
int runReboot(Session &s, const QCommandLineParser &p)
{
    return runStationCommand(s, p, true);
}

int runDelete(Session &s, const QCommandLineParser &p)
{
    return runStationCommand(s, p, false);
}

// --- upload ---------------------------------------------------------------------------------

int runUpload(Session &s, const QCommandLineParser &p)
{
    // An upload goes either to one station or to every station at once, never to a chosen few,
    // which is why the arguments are an image and at most one identifier.
    const QStringList args = p.positionalArguments();
    const bool goOn = p.isSet(QStringLiteral("continue"));
    // --continue implies every station, because the image is sent again to all of them as before.
    const bool all = goOn || p.isSet(QStringLiteral("all"));
    // --continue needs the project because the run to go on with is in the project's journal.
    // --all beside it is refused although it means the same target.
    if (goOn && (p.isSet(QStringLiteral("all")) || args.size() != 1 || !p.isSet(QStringLiteral("project")))) {
        s.error(CommandLine::tr("upload --continue takes a firmware image and --project, and sends to every station "
                                "as the upload it goes on with did"));
        return CliExit::Usage;
    }
    // With --all or --continue the image stands alone; otherwise exactly one station follows it.
    if (args.size() != (all ? 1 : 2)) {
        s.error(CommandLine::tr("upload takes a firmware image, then one station identifier or --all"));
        return CliExit::Usage;
    }
    int waitMs = 0;
    bool withProject = false;
    if (!s.readWaitAndProject(p, &waitMs, &withProject))
        return CliExit::Usage;
    // The upload of the journal that did not finish: the same image to
    // every station again, for those that did not acknowledge it.
    QString continues;
    // Stays empty when the journal has no MD5 for the run, and the comparison further down is then
    // skipped.
    QString continueMd5;
    if (goOn) {
        SiteJournal *journal = s.journal();
        if (!journal->readError().isEmpty()) {
            s.error(CommandLine::tr("cannot read the journal %1: %2").arg(journal->path(), journal->readError()));
            return CliExit::Usage;
        }
        // A write left over is not an upload to go on with. The command ends well, before the card
        // is touched or the image encrypted.
        if (journal->continueOperation() != QLatin1String("upload")) {
            s.note(CommandLine::tr("No upload of the journal is left to continue."));
            return CliExit::Done;
        }
        continues = journal->continueRunId();
        continueMd5 = journal->continueImageMd5();
        s.note(journal->continueText());
    }
    QStringList target;
    // With --all the target stays empty, and the job is given an empty identifier together with
    // the flag for all.
    if (!all) {
        if (!s.pickStations({args[1]}, QString(), false, &target, withProject))
            return CliExit::Usage;
        // The core sends to one station only when it knows it.
        if (!withProject) {
            // Without a project the session gets a list of one station with nothing but its
            // identifier, so the result shows a dash for the name.
            Station st;
            st.id = target.constFirst();
            s.stations = {st};
        }
    }
    // A wrong card name shows up here, before the work of encrypting.
    if (!s.useInterface(p.value(QStringLiteral("interface"))))
        return CliExit::Usage;
    EncryptionResult encryption;
    if (!encryptImage(s, args[0], p.value(QStringLiteral("key-file")), &encryption, true))
        return CliExit::Usage;
    s.note(CommandLine::tr("Encrypted %1: %2 bytes, version %3.%4, MD5 %5")
               .arg(encryption.imagePath)
               .arg(encryption.encBytes)
               .arg(dash(encryption.version), dash(encryption.subVersion), encryption.md5));
    // This can be checked only now, as the MD5 compared is that of the image just encrypted. Upper
    // and lower case hex digits count as equal. Another image would leave the stations with
    // different firmware under one continued run.
    if (goOn && !continueMd5.isEmpty() && encryption.md5.compare(continueMd5, Qt::CaseInsensitive) != 0) {
        s.error(CommandLine::tr("%1 is not the image of the upload to continue: that one has MD5 %2")
                    .arg(encryption.imagePath, continueMd5));
        return CliExit::Usage;
    }

    // Listens from before the first chunk, so that an acknowledgement which comes while the job is
    // still running counts too.
    Receiver receiver;
    receiver.setCard(s.card);
    QStringList acknowledged; // in the order they came
    // Judged as the window judges them too: the journal hears them there.
    QObject::connect(&receiver, &Receiver::statusFirmwareLoad, &s.acknowledgements(),
                     &StationAcknowledgements::firmwareAcknowledged);
    // Collects the identifiers for the wait and the table below. A station that acknowledges twice
    // is kept once, so it gets one row.
    QObject::connect(&receiver, &Receiver::statusFirmwareLoad, [&acknowledged](const QString &number) {
        const QString id = Protocol::identifier(Protocol::Kind::Station, number);
        if (!acknowledged.contains(id))
            acknowledged.append(id);
    });
    JobResult result;
    if (!continues.isEmpty())
        if (JournalRecorder *recorder = s.recorder())
            recorder->setContinues(continues);
    s.runJob([&] { s.jobs().add(std::make_unique<FirmwareUploadJob>(all ? QString() : target.constFirst(), all)); },
             &result);
    const bool stopped = result.end == JobResult::Stopped || s.interrupted();
    // An upload that was stopped or failed is not followed by the wait: the image did not go out
    // in full.
    if (!stopped && result.end == JobResult::Completed) {
        s.progress(CommandLine::tr("Waiting up to %1 s for the acknowledgements").arg(waitMs / 1000.0), false);
        s.waitUntil(
            [&] {
                // One station: done as soon as it answers. All without a project: nobody knows how
                // many there are, so the full time passes. All with a project: done when the last
                // of its stations has answered, which for an empty project is at once.
                if (!all)
                    return acknowledged.contains(target.constFirst());
                if (!withProject)
                    return false;
                return std::all_of(s.stations.cbegin(), s.stations.cend(),
                                   [&](const Station &st) { return acknowledged.contains(st.id); });
            },
            waitMs);
        s.endProgress();
    }

    QVector<ResultRow> rows;
    // The stations that owe an answer: the one target, or all of the project's. With --all and no
    // project the list is empty.
    QStringList expected = target;
    if (all && withProject)
        for (const Station &st : qAsConst(s.stations))
            expected << st.id;
    for (const QString &id : qAsConst(expected))
        rows.append({id, stationName(s, id),
                     acknowledged.contains(id) ? Outcome::Acknowledged : Outcome::NotAcknowledged});
    // Stations that answered without being expected are listed after the others. For --all without
    // a project these are the only rows.
    for (const QString &id : qAsConst(acknowledged))
        if (!expected.contains(id))
            rows.append({id, stationName(s, id), Outcome::Acknowledged});
    // Printed before the status is decided, so that a stopped or failed upload still shows who
    // acknowledged.
    printResults(s, rows, p.isSet(QStringLiteral("json")));
    // stopped was worked out before the wait, so a Ctrl+C during the wait has to be asked for
    // again here.
    if (stopped || s.interrupted()) {
        reportInterrupted(s, s.jobs().lastOutcome());
        return CliExit::Interrupted;
    }
    if (result.end != JobResult::Completed) {
        s.error(s.jobs().lastOutcome());
        return CliExit::Failed;
    }
    const bool missing = std::any_of(rows.cbegin(), rows.cend(),
                                     [](const ResultRow &r) { return r.outcome != Outcome::Acknowledged; });
    // No rows at all means that nobody answered an upload to all without a project. Without this
    // test, none missing among none would pass for success.
    return (missing || rows.isEmpty()) ? CliExit::Failed : CliExit::Done;
}

// Only write offers this. The list begins at the given station and includes it.
QCommandLineOption fromOption()
{
    return QCommandLineOption(QStringLiteral("from"),
                              CommandLine::tr("Start at this station of the list (to go on after a stop)."),
                              QStringLiteral("CID"));
}

} // namespace

// The wait is 3 s unless --wait says otherwise. The limit of 1000 is written out in the help text,
// while runScan's note takes it from OutsideReports::kMaxRows, so the two must be kept the same.
CommandEntry scanCommand()
{
    return {QStringLiteral("scan"), QStringLiteral("--interface IF [--project PROJECT] [--wait S] [--json]"),
            CommandLine::tr("Asks every station on the card to report (\"who\") and collects the reports for S "
                            "seconds. One row per station: identifier, name, state (green, red, grey or not in "
                            "project), version, firmware name, IP, MAC. Without a project every reporting station "
                            "is listed. Of the stations not in the project at most 1000 are listed; the reports "
                            "of any others are counted. Exit status 1 when a station of the project is grey or red."),
            {interfaceOption(), projectOption(), waitOption(3), jsonOption()}, runScan};
}

// One entry serves both ways of writing, so the parser accepts the options of either; runWrite
// refuses --interface beside --serial and sends the rest to the right runner. --wait defaults to
// 10 s for each station, not for the whole run.
CommandEntry writeCommand()
{
    return {QStringLiteral("write"),
            QStringLiteral("--interface IF PROJECT (CID... | --stations-file F | --all | --continue | --not-up-to-date) "
                           "[--wait S] [--from CID] [--dry-run] [--json]\n       configurator-cli write --serial DEVICE [--speed N] "
                           "PROJECT CID"),
            CommandLine::tr("Writes the stations' configurations over Ethernet as the programmer window does: the "
                            "next station when the previous one has acknowledged or its S seconds have passed. "
                            "Ends with a table of the stations, acknowledged or not; exit status 1 when any did "
                            "not acknowledge. With --serial, sends one station's configuration over RS232 as the "
                            "RS232 window does and prints the station's answer. With --continue, writes the "
                            "stations left of the last write in the project's journal that was stopped, failed or "
                            "cut short; with --not-up-to-date, the stations whose last acknowledged write does not "
                            "carry the project as it stands."),
            {interfaceOption(), stationsFileOption(), allOption(CommandLine::tr("Every station of the project.")),
             waitOption(10), fromOption(), dryRunOption(), jsonOption(),
             QCommandLineOption(QStringLiteral("continue"),
                                CommandLine::tr("The stations left of the journal's last write that did not finish.")),
             QCommandLineOption(QStringLiteral("not-up-to-date"),
                                CommandLine::tr("The stations that are not up to date, from the journal.")),
             QCommandLineOption(QStringLiteral("serial"), CommandLine::tr("The serial device to send through."),
                                QStringLiteral("DEVICE")),
             QCommandLineOption(QStringLiteral("speed"),
                                CommandLine::tr("The serial line's speed in bits per second (default 115200)."),
                                QStringLiteral("N"), QStringLiteral("115200"))},
            runWrite};
}

namespace {
// Shared by reboot and delete, which run through the same function and must accept the same
// options. There is no --wait among them, as neither command waits for acknowledgements.
QList<QCommandLineOption> stationCommandOptions()
{
    return {interfaceOption(), projectOption(), stationsFileOption(),
            allOption(CommandLine::tr("Every station of the project (needs --project).")), dryRunOption()};
}
} // namespace

CommandEntry rebootCommand()
{
    return {QStringLiteral("reboot"), QStringLiteral("--interface IF [--project PROJECT] (CID... | --stations-file F | --all) [--dry-run]"),
            CommandLine::tr("Sends the reboot command to each station, one line per station."),
            stationCommandOptions(), runReboot};
}

CommandEntry deleteCommand()
{
    return {QStringLiteral("delete"), QStringLiteral("--interface IF [--project PROJECT] (CID... | --stations-file F | --all) [--dry-run]"),
            CommandLine::tr("Sends the delete-configuration command to each station, one line per station."),
            stationCommandOptions(), runDelete};
}

// Here --wait, 10 s by default, is one wait after the whole image has been sent, unlike that of
// write. --project may be left out except with --continue; it supplies the names and the list of
// stations expected to answer.
CommandEntry uploadCommand()
{
    return {QStringLiteral("upload"), QStringLiteral("--interface IF IMAGE --key-file F (CID | --all | --continue) [--project PROJECT] "
                                                  "[--wait S] [--json]"),
            CommandLine::tr("Encrypts the image as encrypt does and uploads it at the stations' pace, showing the "
                            "chunks sent and the time left; then collects the stations' acknowledgements for S "
                            "seconds. Exit status 1 when a station did not acknowledge. With --continue (and "
                            "--project), uploads again to every station the last upload of the project's journal "
                            "that was stopped, failed or cut short; the image must be the one it sent."),
            {interfaceOption(), keyFileOption(), allOption(CommandLine::tr("Upload to every station.")),
             projectOption(), waitOption(10), jsonOption(),
             QCommandLineOption(QStringLiteral("continue"),
                                CommandLine::tr("Go on with the journal's last upload that did not finish."))},
            runUpload};
}
