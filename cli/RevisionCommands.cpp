// The commands about revisions of a project: diff, textconv and merge, the
// last two made for git (the README shows its attributes and configuration).
#include "cli/CliSession.h"
#include "common/JsonText.h"
#include "common/ProjectDocument.h"
#include "files/FileAccess.h"
#include "project/ProjectDiff.h"
#include "project/ProjectMerge.h"
#include "project/RevisionText.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

enum class EmptyFile { Refused, EmptyProject };

// A project file into *document; false with the reason on the error stream.
// The file's bytes are let go once its records exist.
bool readProject(Session &s, const QString &path, ProjectDocument *document, EmptyFile empty = EmptyFile::Refused)
{
    FileAccess::ReadResult file = FileAccess::readRegularFile(path, kMaxProjectFileBytes);
    if (!file.ok) {
        s.error(CommandLine::tr("cannot read the project file %1: %2").arg(path, file.reason));
        return false;
    }
    // git hands a merge driver an empty base when both sides added the file.
    if (empty == EmptyFile::EmptyProject && file.bytes.trimmed().isEmpty()) {
        *document = ProjectDocument();
        return true;
    }
    ParsedProject parsed = parseProjectDocument(std::exchange(file.bytes, {}));
    if (!parsed.ok) {
        s.error(CommandLine::tr("%1 is not a project file: %2").arg(path, parsed.error));
        return false;
    }
    *document = std::move(parsed.document);
    return true;
}

// --- diff -----------------------------------------------------------------------------------

int runDiff(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 2) {
        s.error(CommandLine::tr("diff takes two project files"));
        return CliExit::Usage;
    }
    ProjectDocument a, b;
    if (!readProject(s, args[0], &a) || !readProject(s, args[1], &b))
        return CliExit::Usage;
    const Revision::Diff diff = Revision::compareProjects(a, b);
    if (p.isSet(QStringLiteral("json"))) {
        JsonWriter w;
        w.beginArray();
        for (const Revision::Change &c : diff.changes)
            Revision::writeChangeJson(w, c, a, b);
        w.endArray();
        s.outBytes(w.take() + '\n');
    } else {
        QByteArray text;
        for (const Revision::Change &c : diff.changes)
            text += Revision::changeText(c, a, b).toUtf8() + '\n';
        s.outBytes(text);
    }
    return diff.isEmpty() ? CliExit::Done : CliExit::Failed;
}

// --- textconv -------------------------------------------------------------------------------

int runTextconv(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 1) {
        s.error(CommandLine::tr("textconv takes one project file"));
        return CliExit::Usage;
    }
    FileAccess::ReadResult file = FileAccess::readRegularFile(args[0], kMaxProjectFileBytes);
    if (!file.ok) {
        s.error(CommandLine::tr("cannot read the project file %1: %2").arg(args[0], file.reason));
        return CliExit::Usage;
    }
    ParsedProject parsed = parseProjectDocument(file.bytes);
    if (!parsed.ok) {
        // An old revision that was never a project still shows in git's
        // history, as the bytes it holds.
        s.note(CommandLine::tr("%1 is not a project file (%2); it is shown as it is").arg(args[0], parsed.error));
        s.outBytes(file.bytes);
        return CliExit::Done;
    }
    file.bytes.clear();
    s.outBytes(Revision::projectLines(parsed.document));
    return CliExit::Done;
}

// --- merge ----------------------------------------------------------------------------------

// The conflicts file of an earlier merge, which this one would leave
// standing beside a result it no longer describes; anything else under the
// name is left alone.
void removeStaleConflicts(const QString &path)
{
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const FileAccess::ReadResult old = FileAccess::readRegularFile(path, 64, FileAccess::Links::Refuse,
                                                                   FileAccess::OverLimit::TakeFirstPart);
    if (old.ok && Revision::isConflictsFile(old.bytes))
        QFile::remove(path);
}

int runMerge(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 3) {
        s.error(CommandLine::tr("merge takes three project files: the base, ours and theirs"));
        return CliExit::Usage;
    }
    ProjectDocument base, ours, theirs;
    if (!readProject(s, args[0], &base, EmptyFile::EmptyProject) || !readProject(s, args[1], &ours)
        || !readProject(s, args[2], &theirs))
        return CliExit::Usage;
    const Revision::MergeResult result = Revision::mergeProjects(base, ours, theirs);
    base = ours = theirs = ProjectDocument();

    const QString out = p.isSet(QStringLiteral("o")) ? p.value(QStringLiteral("o")) : args[1];
    QString reason;
    if (!FileAccess::replaceFile(out, serializeProjectDocument(result.merged.stations, result.merged.groups), {},
                                 &reason)) {
        s.error(CommandLine::tr("the merged project was not written to %1: %2").arg(out, reason));
        return CliExit::Usage;
    }
    // Beside the project in the working tree when git names it (%P), not
    // beside git's temporary file.
    const QString beside = p.isSet(QStringLiteral("path")) ? p.value(QStringLiteral("path")) : out;
    const QString conflictsPath = beside + QStringLiteral(".conflicts");
    if (result.conflicts.isEmpty()) {
        removeStaleConflicts(conflictsPath);
        return CliExit::Done;
    }
    QString text;
    for (const Revision::Conflict &c : result.conflicts)
        text += Revision::conflictText(c) + QLatin1Char('\n');
    s.out(text);
    FileAccess::ReplaceOptions own;
    own.links = FileAccess::Links::Refuse;
    if (FileAccess::replaceFile(conflictsPath, Revision::conflictsFile(result.conflicts), own, &reason))
        s.note(CommandLine::tr("%n conflicts: the merged project %1 keeps ours for them; they are listed in %2", nullptr,
                               result.conflicts.size())
                   .arg(beside, conflictsPath));
    else
        s.error(CommandLine::tr("the conflicts were not written to %1: %2").arg(conflictsPath, reason));
    return CliExit::Failed;
}

} // namespace

CommandEntry diffCommand()
{
    return {QStringLiteral("diff"), QStringLiteral("A B [--json]"),
            CommandLine::tr("Compares two project files as records: stations and groups by identifier, keys by uid "
                            "(then by number). Prints one change a line (\"CID 104 key 7 function: 1 → 6\"); "
                            "--json gives an array of changes. Exit status 0 when the projects are the same, 1 when "
                            "they differ, 2 when a file cannot be read."),
            {jsonOption()}, runDiff};
}

CommandEntry textconvCommand()
{
    return {QStringLiteral("textconv"), QStringLiteral("FILE"),
            CommandLine::tr("Prints the project as stable lines, one per station field, key and group member, in the "
                            "file's order: git's textconv, so that git diff and git log -p show which stations and "
                            "keys changed. A file that is not a project is printed as it is."),
            {}, runTextconv};
}

CommandEntry mergeCommand()
{
    return {QStringLiteral("merge"), QStringLiteral("BASE OURS THEIRS [-o OUT] [--path P]"),
            CommandLine::tr("Merges two people's changes of a project, record by record: a change made on one side is "
                            "taken, the same change on both once. Two different changes of one field, a record added "
                            "on both sides differently, one removed on one side and changed on the other, and a "
                            "reorder on both sides are conflicts: the result keeps ours for each, the conflicts are "
                            "listed and written beside the result as FILE.conflicts, and the exit status is 1. The "
                            "result goes into OURS unless -o names a file, so that git can run it as a merge driver "
                            "(%O %A %B --path %P). An empty BASE is a project without stations."),
            {QCommandLineOption(QStringLiteral("o"), CommandLine::tr("Write the merged project to this file."),
                                QStringLiteral("OUT")),
             QCommandLineOption(QStringLiteral("path"),
                                CommandLine::tr("The project's own path (git's %P): the conflicts go beside it."),
                                QStringLiteral("P"))},
            runMerge};
}
