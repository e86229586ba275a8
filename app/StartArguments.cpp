/*
 * Reads the command line into an Outcome and prints the reply it calls for, all without an
 * application object. read() decides between starting, help, version and failure but prints
 * nothing; answer() then writes the text and gives the exit status, or -1 to go on. Texts are kept
 * as English sources and translated through Texts only when printed. Anything typed by the user
 * passes through shown() before it reaches the terminal as part of an error.
 */
#include "app/StartArguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>
#include <QUrl>

#include <cstdio>

namespace StartArguments {

namespace {

// Must equal the context written in each QT_TRANSLATE_NOOP below, or the lookup finds no
// translation and the English text is shown.
const char *const context = "StartArguments";

// Qt's options that take a value, in the forms QGuiApplication, QApplication
// and the X11 platform read; they are hidden from --help.
const char *const qtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "title", "icon", "name", "visual", "style",
    "stylesheet", "qmljsdebugger",
};
// Options without a value. Which list a name stands in matters: listed here, "style" would leave
// the "fusion" of "-style fusion" to be counted as a FILE.
const char *const qtFlagOptions[] = {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};

// Texts are looked up in the catalogue directly: no application object
// exists yet to install a translator in.
class Texts
{
public:
    // The catalogue is loaded only for Russian. If loading fails, m_loaded stays false and the
    // texts come out in English.
    explicit Texts(bool russian)
    {
        m_loaded = russian && m_catalogue.load(QStringLiteral("main_ru"), QStringLiteral(":/translator"));
    }
    QString operator()(const char *source) const
    {
        if (m_loaded) {
            // A text the catalogue lacks comes back empty, so that one text falls back to its
            // source while the others stay translated.
            const QString text = m_catalogue.translate(context, source);
            if (!text.isEmpty())
                return text;
        }
        return QString::fromUtf8(source);
    }

private:
    QTranslator m_catalogue;
    bool m_loaded = false;
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves the plain literal,
// which Texts looks up later. Here %1 is the program and %2 the word for the file.
const char *const usageText = QT_TRANSLATE_NOOP("StartArguments", "Usage: %1 [options] [%2]");
const char *const fileNameText = QT_TRANSLATE_NOOP("StartArguments", "FILE");
const char *const descriptionText = QT_TRANSLATE_NOOP(
    "StartArguments",
    "Builds the project of a site's digital stations, checks it, writes each station's\n"
    "configuration over RS232 or Ethernet, asks the stations to report, and encrypts and\n"
    "uploads firmware.");
const char *const fileText =
    QT_TRANSLATE_NOOP("StartArguments", "The project to open, as File > Load project opens it.");
const char *const helpOptionText = QT_TRANSLATE_NOOP("StartArguments", "Show this help and exit.");
const char *const versionOptionText = QT_TRANSLATE_NOOP("StartArguments", "Show the version and exit.");
const char *const qtOptionsText = QT_TRANSLATE_NOOP(
    "StartArguments", "Qt's own options (-platform, -style, -reverse and the others) are taken as well.");
const char *const exitText = QT_TRANSLATE_NOOP("StartArguments", "Exit status:");
const char *const exitClosedText = QT_TRANSLATE_NOOP("StartArguments", "the window was closed");
const char *const exitUsageText =
    QT_TRANSLATE_NOOP("StartArguments", "bad usage: an unknown option, more than one FILE");
const char *const exitNoWindowText = QT_TRANSLATE_NOOP("StartArguments", "the main window could not be made");
const char *const argumentsText = QT_TRANSLATE_NOOP("StartArguments", "Arguments:");
const char *const optionsText = QT_TRANSLATE_NOOP("StartArguments", "Options:");
const char *const unknownOptionText = QT_TRANSLATE_NOOP("StartArguments", "unknown option \"%1\"");
const char *const twoFilesText =
    QT_TRANSLATE_NOOP("StartArguments", "one project is opened at a time: give one FILE, not %1");
const char *const tryHelpText = QT_TRANSLATE_NOOP("StartArguments", "\"%1 --help\" lists the options.");

QCommandLineOption hidden(const QString &name, bool takesValue)
{
    QCommandLineOption option(name);
    // A value name is what makes the parser expect a value after the option; without it the option
    // is a plain flag.
    if (takesValue)
        option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// A path as given, or a file: URL (what some file managers pass), made
// absolute as the load dialog gives it.
QString projectPath(const QString &argument)
{
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"))) {
        const QUrl url(argument);
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    // Relative paths are resolved against the current directory at this moment: "../a.json" given
    // in /home/u/x becomes /home/u/a.json. Whether the file exists is not checked here.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// An option as typed, for the message: cut short, control characters as \xNN.
QString shown(const QString &text)
{
    QString out;
    // The cut to 80 comes before the escaping, so the result can be longer than that. Tab becomes
    // \x09 and escape \x1b, which keeps typed text from breaking the line or steering the
    // terminal.
    for (QChar c : text.left(80)) {
        const ushort u = c.unicode();
        out += u < 0x20 || (u >= 0x7f && u < 0xa0) ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0')) : QString(c);
    }
    return text.size() > 80 ? out + QStringLiteral("...") : out;
}

void print(std::FILE *stream, const QString &text)
{
    // Written in the system's local encoding, and flushed so that the text is out before the
    // caller goes on to end the process.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

QStringList fromArgv(int argc, char *argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Checks in a fixed order: help, version, parse errors, then the number of files. The first that
// applies decides, and if none does the action stays Start.
Outcome read(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-platform offscreen" is one option with its value, as Qt reads it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Since words after a single dash are read as long options, "-help" works like "--help", while
    // "-hv" is one unknown name and not two short options.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : qtValueOptions)
        parser.addOption(hidden(QLatin1String(name), true));
    for (const char *name : qtFlagOptions)
        parser.addOption(hidden(QLatin1String(name), false));

    Outcome outcome;
    // parse() reports errors through its result, where process() would print and exit by itself.
    // It takes the first entry as the program's name, so an empty list is given one empty entry.
    const bool parsed = parser.parse(arguments.isEmpty() ? QStringList{QString()} : arguments);
    // --help and --version answer whatever else is given.
    if (parser.isSet(help)) {
        outcome.action = Outcome::Help;
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.action = Outcome::Version;
        return outcome;
    }
    if (!parsed) {
        outcome.action = Outcome::Fail;
        outcome.unknownOptions = parser.unknownOptionNames();
        // Covers what is wrong although each option is known, such as "-platform" at the end with
        // no value after it.
        if (outcome.unknownOptions.isEmpty())
            outcome.parseError = parser.errorText();
        return outcome;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        outcome.action = Outcome::Fail;
        outcome.fileCount = int(files.size());
        return outcome;
    }
    // An empty argument on its own counts as no file; made absolute, it would not stay empty and
    // would be taken for a project.
    if (!files.isEmpty() && !files.first().isEmpty())
        outcome.file = projectPath(files.first());
    return outcome;
}

// Laid out by hand, since the parser's own help would not carry these sections. Names are padded
// to 15 characters after two spaces, so "-h, --help" gets five more and the texts line up; a
// longer name is not cut but pushes its text to the right.
QString helpText(const QString &program, bool russian)
{
    const Texts tr(russian);
    struct Row
    {
        QString names;
        QString text;
    };
    const Row rows[] = {
        {QStringLiteral("-h, --help"), tr(helpOptionText)},
        {QStringLiteral("-v, --version"), tr(versionOptionText)},
    };
    const QString file = tr(fileNameText);
    // Both values go into one arg() call, so a "%2" inside the program's name is not mistaken for
    // the place of the file.
    QString out = tr(usageText).arg(program, file) + QStringLiteral("\n\n") + tr(descriptionText) + QStringLiteral("\n\n");
    out += tr(argumentsText) + QLatin1Char('\n');
    out += QStringLiteral("  ") + file.leftJustified(15) + tr(fileText) + QStringLiteral("\n\n");
    out += tr(optionsText) + QLatin1Char('\n');
    for (const Row &row : rows)
        out += QStringLiteral("  ") + row.names.leftJustified(15) + row.text + QLatin1Char('\n');
    out += QLatin1Char('\n') + tr(qtOptionsText) + QStringLiteral("\n\n") + tr(exitText) + QLatin1Char('\n');
    const Row statuses[] = {
        {QStringLiteral("0"), tr(exitClosedText)},
        {QString::number(usageStatus), tr(exitUsageText)},
        {QStringLiteral("255"), tr(exitNoWindowText)},
    };
    for (const Row &row : statuses)
        out += QStringLiteral("  ") + row.names.leftJustified(15) + row.text + QLatin1Char('\n');
    return out;
}

QString versionText(const QString &program)
{
    // CONFIGURATOR_VERSION has to be defined by the build as a string literal, as QStringLiteral
    // accepts nothing else.
    return program + QLatin1Char(' ') + QStringLiteral(CONFIGURATOR_VERSION) + QLatin1Char('\n');
}

// Requested texts go to stdout with status 0, errors to stderr with usageStatus, so redirected
// output holds only what was asked for. The caller must treat -1 as "go on" and not as an exit
// status.
int answer(const Outcome &outcome, const QString &program, bool russian)
{
    switch (outcome.action) {
    case Outcome::Start:
        return -1;
    case Outcome::Help:
        print(stdout, helpText(program, russian));
        return 0;
    case Outcome::Version:
        print(stdout, versionText(program));
        return 0;
    case Outcome::Fail: {
        const Texts tr(russian);
        QString text;
        if (outcome.fileCount > 1)
            text = tr(twoFilesText).arg(outcome.fileCount);
        else if (!outcome.unknownOptions.isEmpty()) {
            // Only the first unknown option is named. The parser gives names without dashes, so
            // they are put back by length: "x" becomes "-x" and "foo" becomes "--foo", even when
            // it was typed as "-foo".
            const QString name = outcome.unknownOptions.first();
            text = tr(unknownOptionText).arg(shown((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name));
        }
        else
            text = shown(outcome.parseError);
        // Gives two lines: the program's name with the reason, then the hint about --help.
        print(stderr, program + QStringLiteral(": ") + text + QLatin1Char('\n') + tr(tryHelpText).arg(program)
                          + QLatin1Char('\n'));
        return usageStatus;
    }
    }
    return -1;
}

} // namespace StartArguments
