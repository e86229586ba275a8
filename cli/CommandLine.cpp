/*
 * Runs one command of the command-line program: finds the language and the command among the
 * arguments, parses the rest, then runs the command's function on a fresh Session and returns its
 * exit status. The translator is installed before any text is made, and the log handler before the
 * Session, so both outlast what depends on them. The Session ties the project records, the chosen
 * card and the firmware image to a job queue, which copies them through a callback each time it
 * needs a context. Output goes through the Session's writers, which first end a progress line
 * still open on the terminal. Waiting is done by short event loop turns that also look at the
 * interrupt flag, so a stop takes effect between turns or at a job's next progress report.
 */
#include "cli/CommandLine.h"
#include "cli/CliSession.h"
#include "common/Identifier.h"
#include "common/OutsideText.h"
#include "common/ProjectDocument.h"
#include "common/Protocol.h"
#include "delivery/FirmwareImage.h"
#include "delivery/FirmwareSettings.h"
#include "delivery/NetworkSending.h"
#include "files/FileAccess.h"
#include "jobs/JobClock.h"
#include "jobs/JobQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

const QString kProgram = QStringLiteral("configurator-cli");

// The core's log goes to the error stream of the run, so that the result
// alone is on the output.
QIODevice *g_logDevice = nullptr;
// A depth, not a flag, so that quiet stretches can nest; lines are dropped while it is above zero.
int g_quiet = 0;

// Qt's message handler is a plain function without a context pointer, hence the two globals it
// reads. Lines are dropped, not kept for later, while there is no device or the log is quiet.
void logToErrorStream(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!g_logDevice || g_quiet > 0)
        return;
    g_logDevice->write(message.toUtf8() + '\n');
}

// Sends Qt's log to the run's error stream for the life of the object. The handler before it is
// put back at the end, but the filter rules are reset to none, not to what they were. The device
// must outlive the object.
class LogScope
{
public:
    LogScope(QIODevice *device, bool verbose)
    {
        // Set before the handler is installed, so that the first line logged already has somewhere
        // to go.
        g_logDevice = device;
        m_previous = qInstallMessageHandler(logToErrorStream);
        // The core's debug lines are for the window's console; here only
        // with --verbose. Its critical lines (why a build failed) stay.
        QLoggingCategory::setFilterRules(verbose ? QString() : QStringLiteral("configurator.*.debug=false"));
    }
    ~LogScope()
    {
        // The handler goes back first, and only then is the device forgotten, so no line is lost
        // between the two steps.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        g_logDevice = nullptr;
    }

private:
    QtMessageHandler m_previous;
};

// Keeps the catalogue installed for the life of the object. Texts are translated when tr() runs,
// so this has to exist before the option lists, help and errors are built.
class TranslatorScope
{
public:
    // English needs its catalogue too: it holds the plural forms of counted texts.
    explicit TranslatorScope(bool russian)
    {
        // When the catalogue does not load, nothing is installed and the texts stay as they stand
        // in the source; the run goes on.
        if (m_translator.load(russian ? QStringLiteral("main_ru") : QStringLiteral("main_en"), QStringLiteral(":/translator")))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    ~TranslatorScope()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

// Built anew at each call, because the option helpers translate their descriptions on the spot:
// called before the translator is installed, it would give untranslated help.
QList<CommandEntry> commands()
{
    return {verifyCommand(), documentCommand(), encryptCommand(), reportCommand(), scanCommand(),
            writeCommand(),  rebootCommand(),   deleteCommand(),  uploadCommand(), diffCommand(),
            textconvCommand(), mergeCommand(), statusCommand()};
}

QCommandLineOption langOption()
{
    return QCommandLineOption(QStringLiteral("lang"), CommandLine::tr("Language of the texts: en or ru."),
                              QStringLiteral("en|ru"), QStringLiteral("en"));
}
QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, CommandLine::tr("Show this help."));
}
QCommandLineOption verboseOption()
{
    return QCommandLineOption(QStringLiteral("verbose"),
                              CommandLine::tr("Also show the core's debug log on the error stream."));
}

// Two passes: the first builds the left column and finds its widest entry, the second pads to it.
// With the three common options alone the widest is "--lang en|ru", 12 characters, so descriptions
// start after 2 + 12 + 2 = 16 columns.
QString optionsText(const QList<QCommandLineOption> &options)
{
    QStringList names;
    int width = 0;
    for (const QCommandLineOption &o : options) {
        QStringList forms;
        for (const QString &n : o.names())
            forms << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString text = forms.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty())
            text += QLatin1Char(' ') + o.valueName();
        names << text;
        width = qMax(width, int(text.size()));
    }
    QString out;
    for (int i = 0; i < options.size(); ++i)
        out += QStringLiteral("  ") + names[i].leftJustified(width + 2) + options[i].description() + QLatin1Char('\n');
    return out;
}

// The three values go into the usage line by one arg() call, which replaces all the markers in one
// pass; with chained calls a "%1" inside a usage text would be replaced too. The command's own
// options are listed before the common ones.
QString commandHelp(const CommandEntry &c, const QList<QCommandLineOption> &common)
{
    return CommandLine::tr("Usage: %1 %2 %3").arg(kProgram, c.name, c.usage) + QStringLiteral("\n\n")
        + c.description + QStringLiteral("\n\n") + CommandLine::tr("Options:") + QLatin1Char('\n')
        + optionsText(c.options + common) + QLatin1Char('\n')
        + CommandLine::tr("Exit status: 0 done, 1 something failed, 2 bad input or usage, 130 interrupted.")
        + QLatin1Char('\n');
}

QString programHelp(const QList<CommandEntry> &list)
{
    QString out = CommandLine::tr("Usage: %1 COMMAND [options]").arg(kProgram) + QStringLiteral("\n\n")
        + CommandLine::tr("The configurator's work without its window: check projects, print the documents "
                          "stations get, encrypt firmware, and talk to the stations on a network card or a "
                          "serial line.")
        + QStringLiteral("\n\n") + CommandLine::tr("Commands:") + QLatin1Char('\n');
    int width = 0;
    for (const CommandEntry &c : list)
        width = qMax(width, int(c.name.size()));
    // A usage text may run over several lines; the list of commands shows its first line only, and
    // the command's own help shows it whole.
    for (const CommandEntry &c : list)
        out += QStringLiteral("  ") + c.name.leftJustified(width + 2) + c.usage.section(QLatin1Char('\n'), 0, 0)
            + QLatin1Char('\n');
    out += QLatin1Char('\n')
        + CommandLine::tr("\"%1 COMMAND --help\" describes a command. Every command takes --lang ru.").arg(kProgram)
        + QLatin1Char('\n')
        + CommandLine::tr("Exit status: 0 done, 1 something failed, 2 bad input or usage, 130 interrupted.")
        + QLatin1Char('\n');
    return out;
}

// --lang, wherever it stands: the texts of everything after depend on it.
bool findLanguage(const QStringList &args, QString *lang)
{
    *lang = QStringLiteral("en");
    // No early exit: with several --lang the last one wins. A --lang with nothing after it leaves
    // "en" here and is refused later, when the parser misses its value. The text found is handed
    // back even when it is neither en nor ru, because the error message quotes it.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lang") && i + 1 < args.size())
            *lang = args[i + 1];
        else if (args[i].startsWith(QLatin1String("--lang=")))
            *lang = args[i].mid(7);
    }
    return *lang == QLatin1String("en") || *lang == QLatin1String("ru");
}

// The first argument that is neither an option nor the value of --lang.
int commandIndex(const QStringList &args)
{
    // The value of --lang has to be stepped over, or "--lang ru verify" would give "ru" as the
    // command; here the answer is 2. The form --lang=ru is a single argument starting with a dash
    // and needs no such step. The values of other options are not known yet, so those options
    // belong after the command.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lang")) {
            ++i;
            continue;
        }
        if (!args[i].startsWith(QLatin1Char('-')))
            return i;
    }
    return -1;
}

// A stream the caller did not give is a null device, and text for it is dropped silently.
void writeTo(QIODevice *device, const QString &text)
{
    if (device)
        device->write(text.toUtf8());
}

} // namespace

// --- option helpers -------------------------------------------------------------------------

QCommandLineOption jsonOption()
{
    return QCommandLineOption(QStringLiteral("json"), CommandLine::tr("Write the result as JSON."));
}
QCommandLineOption interfaceOption()
{
    return QCommandLineOption(QStringLiteral("interface"),
                              CommandLine::tr("The network card to send through, as the network window names it "
                                              "(not the loopback interface)."),
                              QStringLiteral("IF"));
}
// The default is stored as the option's own value, so a command reads --wait the same way whether
// or not the user gave it; readWaitAndProject() relies on this.
QCommandLineOption waitOption(int defaultSeconds)
{
    return QCommandLineOption(QStringLiteral("wait"),
                              CommandLine::tr("Seconds to wait for the stations (default %1).").arg(defaultSeconds),
                              QStringLiteral("S"), QString::number(defaultSeconds));
}
QCommandLineOption projectOption()
{
    return QCommandLineOption(QStringLiteral("project"), CommandLine::tr("The project file of the site."),
                              QStringLiteral("PROJECT"));
}
QCommandLineOption stationsFileOption()
{
    return QCommandLineOption(QStringLiteral("stations-file"),
                              CommandLine::tr("A file of station identifiers, one per line ('#' starts a comment)."),
                              QStringLiteral("F"));
}
QCommandLineOption allOption(const QString &text)
{
    return QCommandLineOption(QStringLiteral("all"), text);
}
QCommandLineOption dryRunOption()
{
    return QCommandLineOption(QStringLiteral("dry-run"),
                              CommandLine::tr("Say what would be sent and how long it would take; send nothing."));
}
QCommandLineOption keyFileOption()
{
    return QCommandLineOption(QStringLiteral("key-file"),
                              CommandLine::tr("The file holding the 16-character firmware key, or - for standard "
                                              "input (one trailing newline is dropped)."),
                              QStringLiteral("F"));
}

// --- the session ----------------------------------------------------------------------------

Session::Session(CliEnvironment &e, QString c)
    : env(e)
    , command(std::move(c))
    , m_project(std::make_unique<Project>(ProjectFields{stations, groups, m_savedStations, m_savedGroups,
                                                        m_recentFiles, m_isNew, m_languageState}))
    , m_acknowledgements(m_jobs, nullptr)
{
    // A job takes the project, the card and the image as they are when its turn comes.
    m_jobs.setContextSource([this] {
        // Everything is copied into the context, so a job that has its context is not touched by
        // later changes to the session's records, card or image.
        JobContext context;
        context.project = {stations, groups};
        context.card = card;
        context.group = QHostAddress(QLatin1String(Protocol::multicastGroup));
        context.port = Protocol::udpPort;
        context.firmware = firmware;
        return context;
    });
}

// Members go in the reverse of their declared order: the job queue before the journal, and the
// journal before the project whose pointer it was given. Keep that order when adding members.
Session::~Session() = default;

// Has to come before the first journal() call, which takes the locale from this flag once, when it
// creates the journal.
void Session::setRussian(bool russian)
{
    m_languageState = russian ? 1 : 0;
    this->russian = russian;
    m_jobs.setNumbersInRussian(russian);
}

void Session::out(const QString &text)
{
    endProgress();
    writeTo(env.out, text);
}

void Session::outBytes(const QByteArray &bytes)
{
    endProgress();
    if (env.out)
        env.out->write(bytes);
}

void Session::error(const QString &text)
{
    endProgress();
    writeTo(env.err, kProgram + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

void Session::note(const QString &text)
{
    endProgress();
    writeTo(env.err, text + QLatin1Char('\n'));
}

// On a terminal the carriage return and the erase sequence replace the line in place, and no
// newline is written; the open line is remembered so that the next real output starts on its own
// line. Elsewhere the text is dropped unless plainToo is set, which keeps redraws out of a log
// file.
void Session::progress(const QString &line, bool plainToo)
{
    if (env.errIsTerminal) {
        writeTo(env.err, QStringLiteral("\r\033[K") + line);
        m_progressOpen = true;
    } else if (plainToo) {
        writeTo(env.err, line + QLatin1Char('\n'));
    }
}

void Session::endProgress()
{
    if (m_progressOpen) {
        writeTo(env.err, QStringLiteral("\n"));
        m_progressOpen = false;
    }
}

// The condition is tested before the clock, so a wait of 0 ms still succeeds when done() already
// holds. On an interrupt the running job is asked to stop, but its end is not awaited here: the
// call returns false at once.
bool Session::waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (interrupted() && m_jobs.isBusy())
            m_jobs.stopNow();
        if (interrupted() || (ms >= 0 && clock.elapsed() >= ms))
            return false;
        // A turn of about 10 ms lets timers, sockets and queued signals be served, and bounds how
        // late done(), the limit and the interrupt are noticed.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Nothing in the session changes until the file is both read and parsed, so after a failure the
// project loaded before is still whole.
bool Session::loadProject(const QString &path)
{
    FileAccess::ReadResult file = FileAccess::readRegularFile(path, kMaxProjectFileBytes);
    if (!file.ok) {
        error(CommandLine::tr("cannot read the project file %1: %2").arg(path, file.reason));
        return false;
    }
    ParsedProject parsed = parseProjectDocument(file.bytes);
    if (!parsed.ok) {
        error(CommandLine::tr("%1 is not a project file: %2").arg(path, parsed.error));
        return false;
    }
    projectListsStations = parsed.document.listsStations;
    stations = std::move(parsed.document.stations);
    groups = std::move(parsed.document.groups);
    // Taken after the records are moved in, so that the saved state equals the current one and the
    // project starts out unchanged.
    m_savedStations = stations;
    m_savedGroups = groups;
    m_isNew = false;
    projectPath = path;
    // The recorder holds a reference to the journal, so it has to go first. With both gone, the
    // next journal() call opens the one that belongs to the new path.
    m_recorder.reset();
    m_journal.reset();
    return true;
}

// Created on first use and kept until another project is loaded. The program name and the locale
// are set before the journal is opened, and the recorder is made in the same step, so the two
// exist together or not at all.
SiteJournal *Session::journal()
{
    if (projectPath.isEmpty())
        return nullptr;
    if (!m_journal) {
        m_journal = std::make_unique<SiteJournal>(m_project.get());
        m_journal->setProgram(kProgram, QCoreApplication::applicationVersion());
        m_journal->setLocale(russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale(QLocale::English));
        m_journal->openFor(projectPath);
        m_journal->waitUntilReady(-1);
        m_recorder = std::make_unique<JournalRecorder>(
            *m_journal, m_jobs, m_acknowledgements,
            [this] {
                // Built at each call from the session as it then stands, so a card or image chosen
                // after the journal was opened is still seen.
                JobContext context;
                context.project = {stations, groups};
                context.card = card;
                context.firmware = firmware;
                return context;
            },
            [this] { return serialDevice; });
    }
    return m_journal.get();
}

JournalRecorder *Session::recorder()
{
    // The call to journal() is what creates the recorder; reading m_recorder without it would give
    // null on first use.
    return journal() ? m_recorder.get() : nullptr;
}

// The identifier is written to *id before it is looked up, so after a false return it may hold one
// that the project does not have.
bool Session::loadProjectStation(const QString &path, const QString &station, QString *id)
{
    if (!loadProject(path))
        return false;
    *id = stationId(station);
    if (!m_project->stationWithId(*id)) {
        error(CommandLine::tr("%1 is not a station of the project").arg(*id));
        return false;
    }
    return true;
}

// The wait is checked first, so a bad number is reported without reading the project file. Leaving
// out --project is no error: the call succeeds with *withProject false.
bool Session::readWaitAndProject(const QCommandLineParser &p, int *waitMs, bool *withProject)
{
    if (!parseSeconds(QStringLiteral("wait"), p.value(QStringLiteral("wait")), waitMs))
        return false;
    *withProject = p.isSet(QStringLiteral("project"));
    return !*withProject || loadProject(p.value(QStringLiteral("project")));
}

// Calls must come in pairs, true and then false. A false too many leaves the depth at -1, and the
// next true would only bring it back to 0, where lines are still written.
void Session::setQuietLog(bool quiet)
{
    g_quiet += quiet ? 1 : -1;
}

bool Session::useInterface(const QString &name)
{
    // The cards the network window offers.
    QStringList offered;
    // Collected before any check, because nearly every refusal below lists the cards the user
    // could have named.
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
        if (offeredAsCard(iface))
            offered << iface.name();
    const QString cards = offered.isEmpty() ? CommandLine::tr("none") : offered.join(QStringLiteral(", "));
    if (name.isEmpty()) {
        error(CommandLine::tr("--interface is needed: nothing is sent without a network card (the cards: %1)")
                  .arg(cards));
        return false;
    }
    if (!offered.contains(name)) {
        // The name is already refused at this point; this look-up only picks the message, so that
        // a user who named the loopback interface learns why it is not offered.
        const QNetworkInterface iface = QNetworkInterface::interfaceFromName(name);
        if (iface.isValid() && iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            error(CommandLine::tr("%1 is the loopback interface, which reaches no station; the network cards are: %2")
                      .arg(name, cards));
        else
            error(CommandLine::tr("there is no network card %1; the network cards are: %2").arg(name, cards));
        return false;
    }
    // Being offered does not mean being usable, so the state is looked up separately, and a card
    // may also vanish between the two look-ups. There is no default branch: a state added to
    // CardState without a case here would be accepted as usable.
    switch (lookUpCard(name).state) {
    case CardState::Usable:
        break;
    case CardState::NoAddress:
        error(CommandLine::tr("the network card %1 has no IPv4 address; give it one, or choose another card")
                  .arg(name));
        return false;
    case CardState::Down:
        error(CommandLine::tr("the network card %1 is down or has no link; bring it up, or choose another card")
                  .arg(name));
        return false;
    case CardState::Missing:
        error(CommandLine::tr("there is no network card %1; the network cards are: %2").arg(name, cards));
        return false;
    }
    // Set only after all the checks, so a refused name leaves the earlier choice in place.
    card = name;
    return true;
}

// " 100 " becomes "CID 100", while "CID 100" comes back as it is, only trimmed. Neither range nor
// existence is checked here, and digits too large for an int come back as written; pickStations()
// and loadProjectStation() do the refusing.
QString Session::stationId(const QString &text)
{
    const QString t = text.trimmed();
    bool number = false;
    t.toInt(&number);
    return number ? Protocol::identifier(Protocol::Kind::Station, t) : t;
}

// Gathers the names from the one source given, then checks them in order. *picked is added to, not
// cleared, and after a failure it may already hold the stations that passed before the bad one, so
// callers should use it only on true.
bool Session::pickStations(const QStringList &ids, const QString &stationsFile, bool all, QStringList *picked,
                           bool inProject)
{
    // Counts the sources in use: identifiers together with --all give 2, none at all gives 0, and
    // both are refused, so that no source silently wins over another.
    const int ways = (ids.isEmpty() ? 0 : 1) + (stationsFile.isEmpty() ? 0 : 1) + (all ? 1 : 0);
    if (ways != 1) {
        error(CommandLine::tr("name the stations one way: identifiers, --stations-file or --all"));
        return false;
    }
    QStringList wanted;
    if (all) {
        for (const Station &st : qAsConst(stations))
            wanted << st.id;
        if (wanted.isEmpty()) {
            error(CommandLine::tr("the project has no stations"));
            return false;
        }
    } else if (!stationsFile.isEmpty()) {
        const FileAccess::ReadResult file = FileAccess::readRegularFile(stationsFile, 16 * 1024 * 1024);
        if (!file.ok) {
            error(CommandLine::tr("cannot read the stations file %1: %2").arg(stationsFile, file.reason));
            return false;
        }
        for (QString line : QString::fromUtf8(file.bytes).split(QLatin1Char('\n'))) {
            // "100 # hall" is cut to "100 ", trimmed to "100" and read as "CID 100". Trimming also
            // removes the carriage return of a Windows line end, and a line holding only a comment
            // comes out empty and is skipped.
            line = line.section(QLatin1Char('#'), 0, 0).trimmed();
            if (!line.isEmpty())
                wanted << stationId(line);
        }
        if (wanted.isEmpty()) {
            error(CommandLine::tr("the stations file %1 names no station").arg(stationsFile));
            return false;
        }
    } else {
        for (const QString &id : ids)
            wanted << stationId(id);
    }
    for (const QString &id : qAsConst(wanted)) {
        // Quoted short and escaped: a line of a file may be anything.
        if (inProject && !m_project->stationWithId(id)) {
            error(CommandLine::tr("%1 is not a station of the project").arg(OutsideText::excerpt(id)));
            return false;
        }
        // Without a project to look in, the form has to do: two parts, the station prefix and a
        // number within the protocol's range.
        const Identifier parts = splitIdentifier(id);
        if (!inProject
            && (parts.parts.size() != 2 || parts.prefix() != QLatin1String(Protocol::stationPrefix)
                || parts.number() < Protocol::stationNumbers.min || parts.number() > Protocol::stationNumbers.max)) {
            error(CommandLine::tr("%1 is not a station identifier (CID and a number from %2 to %3)")
                      .arg(OutsideText::excerpt(id))
                      .arg(Protocol::stationNumbers.min)
                      .arg(Protocol::stationNumbers.max));
            return false;
        }
        // Repeats are dropped and the first place is kept: 100, "CID 100" and 101 give CID 100 and
        // CID 101, so no station is listed twice.
        if (!picked->contains(id))
            picked->append(id);
    }
    return true;
}

bool Session::readKey(const QString &file, QString *key)
{
    QByteArray bytes;
    if (file.isEmpty()) {
        error(CommandLine::tr("--key-file is needed: the key is read from a file or from standard input (-), "
                              "never from an argument"));
        return false;
    }
    if (file == QLatin1String("-")) {
        if (!env.in) {
            error(CommandLine::tr("standard input cannot be read"));
            return false;
        }
        // At most 4096 bytes are taken, the same bound as for a key file, so endless input cannot
        // fill the memory.
        bytes = env.in->read(4096);
    } else {
        const FileAccess::ReadResult r = FileAccess::readRegularFile(file, 4096);
        if (!r.ok) {
            error(CommandLine::tr("cannot read the key file %1: %2").arg(file, r.reason));
            return false;
        }
        bytes = r.bytes;
    }
    // Just one newline goes, the one an editor or echo adds. A second newline, or a carriage
    // return before it, stays part of the key and is judged by the key rule.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    *key = QString::fromUtf8(bytes);
    const QString problem = FirmwareSettings().firmwareKeyProblem(*key);
    if (!problem.isEmpty()) {
        error(problem); // never the key itself
        // A refused key is not left with the caller.
        key->clear();
        return false;
    }
    return true;
}

// "2.5" gives 2500 ms. The half added before the cast rounds instead of cutting: 1.005 * 1000
// falls just below 1005 in floating point and would otherwise become 1004. The limit of 3600
// seconds keeps the result at 3,600,000, well inside an int.
bool Session::parseSeconds(const QString &option, const QString &text, int *ms)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || seconds < 0 || seconds > 3600) {
        error(CommandLine::tr("--%1 takes seconds from 0 to 3600, not \"%2\"").arg(option, text));
        return false;
    }
    *ms = int(seconds * 1000 + 0.5);
    return true;
}

// Call once per session, before any job is added: a second call would connect the progress handler
// again and print each plain line twice.
void Session::setUpJobs()
{
    if (env.makeClock)
        m_jobs.setClock(env.makeClock());
    if (!env.lockFolder.isEmpty())
        m_jobs.setLockFolder(env.lockFolder);
    // Heard at every frame or chunk the job reports, so that a stop comes
    // after the one in hand also while the clock runs the steps back to back.
    QObject::connect(&m_jobs, &JobQueue::progressChanged, [this] {
        // Progress is reported many times during a job, so the isStopping() test keeps the stop
        // from being asked for again at each report.
        if (interrupted() && m_jobs.isBusy() && !m_jobs.isStopping())
            m_jobs.stopNow();
        showJobProgress();
    });
}

void Session::showJobProgress()
{
    const JobQueue &jobs = m_jobs;
    if (!jobs.isBusy())
        return;
    if (jobs.isPaused()) {
        // A paused job may go on reporting the same wait; its text is printed once, and the flag
        // is cleared when the job moves again, so a later pause is told anew.
        if (!m_toldLock) {
            m_toldLock = true;
            note(jobs.progressText());
        }
        return;
    }
    m_toldLock = false;
    // A plain line per station elsewhere, the frames and the time left on a terminal.
    if (!env.errIsTerminal && jobs.isMultiStation() && jobs.station() != m_lastStation && jobs.station() > 0) {
        // Remembered so that the many reports within one station give one line, such as "CID 100
        // (1 of 3)"; runJob() sets it back to 0 so that the next job starts with its first station
        // again.
        m_lastStation = jobs.station();
        note(CommandLine::tr("%1 (%2 of %3)")
                 .arg(jobs.stationId())
                 .arg(jobs.station())
                 .arg(jobs.stations()));
    }
    // With plainToo false this writes nothing off a terminal, where the station lines above are
    // the whole progress.
    progress(jobs.progressText(), false);
}

// Unlike waitUntil(), this does not return on an interrupt: it asks the job to stop and goes on
// waiting until the job has ended, so the caller gets a real result for a stopped job too. If
// start() adds several jobs, only the last one is waited for.
bool Session::runJob(const std::function<void()> &start, JobResult *result)
{
    // The result as the job told it when it ended.
    QHash<int, JobResult> finished;
    // Connected before start(), because a job could end before its id is known here; results are
    // therefore kept by id. The lambda refers to a local, so each way out of the function has to
    // disconnect it.
    const QMetaObject::Connection c = QObject::connect(
        &m_jobs, &JobQueue::jobEnded,
        [&finished](int id, const QString &, const JobResult &ended) { finished.insert(id, ended); });
    const int before = m_jobs.lastAddedId();
    m_lastStation = 0;
    // The journal is read before the first send: its events go after the rest.
    (void)recorder();
    start();
    const int id = m_jobs.lastAddedId();
    // The id did not move, so start() added nothing, and waiting for a result would never end.
    if (id == before) {
        QObject::disconnect(c);
        return false;
    }
    // A stop asked for before the job took its first step is heard here too.
    while (!finished.contains(id)) {
        if (interrupted() && m_jobs.currentId() == id && !m_jobs.isStopping())
            m_jobs.stopNow();
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(c);
    endProgress();
    *result = finished.value(id);
    return true;
}

// --- the run --------------------------------------------------------------------------------

int runCommandLine(const QStringList &arguments, CliEnvironment &env)
{
    QString lang;
    const bool langOk = findLanguage(arguments, &lang);
    // Installed even when the language is wrong: anything but "ru" loads the English catalogue, so
    // the refusal just below is an English text.
    const TranslatorScope translator(lang == QLatin1String("ru"));
    if (!langOk) {
        writeTo(env.err, kProgram + QStringLiteral(": ")
                             + CommandLine::tr("--lang takes en or ru, not \"%1\"").arg(lang) + QLatin1Char('\n'));
        return CliExit::Usage;
    }

    const QList<CommandEntry> list = commands();
    const int at = commandIndex(arguments);
    // Without a command, help that was asked for is a result on the output with status 0; the same
    // text for an empty command line is an error on the error stream.
    if (at < 0) {
        if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
            writeTo(env.out, programHelp(list));
            return CliExit::Done;
        }
        if (arguments.contains(QLatin1String("--version"))) {
            writeTo(env.out, kProgram + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
            return CliExit::Done;
        }
        writeTo(env.err, programHelp(list));
        return CliExit::Usage;
    }
    const QString name = arguments[at];
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const CommandEntry &c) { return c.name == name; });
    if (found == list.cend()) {
        writeTo(env.err, kProgram + QStringLiteral(": ")
                             + CommandLine::tr("unknown command \"%1\"; \"%2 --help\" lists them").arg(name, kProgram)
                             + QLatin1Char('\n'));
        return CliExit::Usage;
    }
    const CommandEntry &entry = *found;

    const QList<QCommandLineOption> common{langOption(), verboseOption(), helpOption()};
    QCommandLineParser parser;
    parser.addOptions(entry.options + common);
    QStringList rest = arguments;
    // The index was found in this same list, so the command's name alone is removed. The program
    // name goes in front because QCommandLineParser skips the first argument; without it the first
    // real option would be lost.
    rest.removeAt(at);
    rest.prepend(kProgram);
    // parse() only reports failure, whereas process() would print and end the whole program
    // itself, past the given streams and the return value.
    if (!parser.parse(rest)) {
        writeTo(env.err, kProgram + QStringLiteral(" ") + name + QStringLiteral(": ") + parser.errorText()
                             + QLatin1Char('\n') + CommandLine::tr("\"%1 %2 --help\" describes it.").arg(kProgram, name)
                             + QLatin1Char('\n'));
        return CliExit::Usage;
    }
    // Tested before the command runs, so help works without the arguments the command would
    // otherwise insist on.
    if (parser.isSet(QStringLiteral("help"))) {
        writeTo(env.out, commandHelp(entry, common));
        return CliExit::Done;
    }

    // Declared before the session and so destroyed after it: lines logged while the session closes
    // its jobs and journal still reach the error stream.
    const LogScope log(env.err, parser.isSet(QStringLiteral("verbose")));
    Session session(env, name);
    // The core's own texts and numbers in the language asked for.
    session.setRussian(lang == QLatin1String("ru"));
    session.setUpJobs();
    const int status = entry.run(session, parser);
    // A command may return with a progress line still open; this ends it so that the shell prompt
    // starts on a fresh line.
    session.endProgress();
    return status;
}
