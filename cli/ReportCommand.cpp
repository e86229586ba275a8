// The report command: the commissioning report of a project file, as the
// File menu's "Export report…" writes it.
#include "cli/CliSession.h"
#include "report/CommissioningReport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Checks the arguments first, then loads the project into the session, gathers the report's input
// from it and hands that to one of two writers. Nothing is written to the output path before the
// arguments, the application object and the project have all passed.
int runReport(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    const QString out = p.value(QStringLiteral("out"));
    // An option that was not given reads as an empty string, so this one test covers both a
    // left-out --out and an empty one.
    if (args.size() != 1 || out.isEmpty()) {
        s.error(CommandLine::tr("report takes a project file and --out FILE"));
        return CliExit::Usage;
    }
    // Fonts and pages need the GUI application object (main makes one for this command).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        s.error(CommandLine::tr("report cannot draw pages in this program"));
        return CliExit::Failed;
    }
    if (!s.loadProject(args[0]))
        return CliExit::Usage;
    Report::TitlePage title;
    // isSet rather than a test for empty text: --site "" gives an empty name on purpose. Otherwise
    // only the last suffix is dropped, so plant.v2.json gives "plant.v2".
    title.siteName = p.isSet(QStringLiteral("site")) ? p.value(QStringLiteral("site"))
                                                     : QFileInfo(args[0]).completeBaseName();
    title.customer = p.value(QStringLiteral("customer"));
    title.author = p.value(QStringLiteral("author"));
    title.date = QDateTime::currentDateTime();
    title.version = QCoreApplication::applicationVersion();
    const Report::Input input = Report::gather(s.stations, s.groups, title, {}, nullptr, s.journal());
    // Called by the writer as it goes; the return value is the answer to "carry on?", and turns
    // false once the session has seen an interrupt.
    const Report::Progress progress = [&s](int done, int total) {
        s.progress(CommandLine::tr("Report: %1 of %2").arg(done).arg(total), false);
        return !s.interrupted();
    };
    QString error;
    // The format follows the name alone, in any letter case: plant.HTM becomes HTML, while
    // plant.txt or a name without a suffix becomes PDF.
    const bool html = out.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || out.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    const bool ok = html ? Report::writeHtml(input, out, &error, progress) : Report::writePdf(input, out, &error, progress);
    s.endProgress();
    if (!ok) {
        s.error(CommandLine::tr("the report was not written: %1").arg(error));
        // The interrupt is looked at only after a failed write. One that arrives too late to stop
        // the writer leaves a finished report, which counts as done.
        return s.interrupted() ? CliExit::Interrupted : CliExit::Failed;
    }
    s.out(out + QLatin1Char('\n'));
    return CliExit::Done;
}

} // namespace

// The option names here must match the strings runReport looks up: QCommandLineParser gives an
// empty value for a name it does not know.
CommandEntry reportCommand()
{
    return {QStringLiteral("report"), QStringLiteral("PROJECT --out FILE [--site NAME] [--customer NAME] [--author NAME]"),
            CommandLine::tr("Writes the commissioning report of the project as the File menu's Export report does: "
                            "PDF, or HTML when FILE ends in .html. The site name is the project file's name unless "
                            "--site gives one. A report made here has no device scan or encrypted firmware: those "
                            "belong to a run of the configurator; each station's state and the writes and uploads "
                            "come from the project's journal when it has one."),
            {QCommandLineOption(QStringLiteral("out"), CommandLine::tr("The report file."), QStringLiteral("FILE")),
             QCommandLineOption(QStringLiteral("site"), CommandLine::tr("The site name on the title page."),
                                QStringLiteral("NAME")),
             QCommandLineOption(QStringLiteral("customer"), CommandLine::tr("The customer on the title page."),
                                QStringLiteral("NAME")),
             QCommandLineOption(QStringLiteral("author"), CommandLine::tr("The author on the title page."),
                                QStringLiteral("NAME"))},
            runReport};
}
