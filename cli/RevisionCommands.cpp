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

#include <thread>
#include <vector>

namespace {

// What readProjects does with a blank first file: report it as unreadable like any other, or
// accept it as a project without records. Merge asks for the second.
enum class EmptyFile { Refused, EmptyProject };

// Project files into *documents, each read and parsed on a thread of its
// own (two or three files of a site take as long as one); false with the
// reasons on the error stream. Each file's bytes are let go once its
// records exist.
bool readProjects(Session &s, const QStringList &paths, QVector<ProjectDocument> *documents,
                  EmptyFile emptyFirst = EmptyFile::Refused)
{
    // Must be at least 1, since the calling thread reads index 0 without a check; the callers test
    // their argument count first.
    const int n = paths.size();
    // Both vectors get their full size before a thread starts. Each read then writes only to its
    // own index, so no lock is needed; resizing or copying either vector while the threads run
    // would let Qt move the elements under them.
    QVector<QString> errors(n);
    documents->resize(n);
    // Reports through errors[i] and never through the session, which stays with the calling
    // thread. An empty string there means success, also for the blank base, whose document is left
    // as resize made it.
    const auto read = [&](int i) {
        FileAccess::ReadResult file = FileAccess::readRegularFile(paths[i], kMaxProjectFileBytes);
        if (!file.ok) {
            errors[i] = CommandLine::tr("cannot read the project file %1: %2").arg(paths[i], file.reason);
            return;
        }
        // git hands a merge driver an empty base when both sides added the file.
        if (i == 0 && emptyFirst == EmptyFile::EmptyProject && file.bytes.trimmed().isEmpty())
            return;
        // exchange hands the bytes over as a temporary and leaves file.bytes empty, so they do not
        // stay in memory until the thread ends.
        ParsedProject parsed = parseProjectDocument(std::exchange(file.bytes, {}));
        if (!parsed.ok)
            errors[i] = CommandLine::tr("%1 is not a project file: %2").arg(paths[i], parsed.error);
        else
            (*documents)[i] = std::move(parsed.document);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread takes the first file itself: a merge of three files
    // starts two threads.
    for (int i = 1; i < n; ++i)
        threads.emplace_back(read, i);
    read(0);
    // Has to come before errors is read, and before the vector goes away: destroying a thread that
    // is still joinable ends the program.
    for (std::thread &t : threads)
        t.join();
    bool ok = true;
    // Goes through all files rather than stopping at the first failure, so two bad paths give two
    // messages, in the order of the arguments.
    for (const QString &e : qAsConst(errors)) {
        if (!e.isEmpty()) {
            s.error(e);
            ok = false;
        }
    }
    return ok;
}

// --- diff -----------------------------------------------------------------------------------

int runDiff(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 2) {
        s.error(CommandLine::tr("diff takes two project files"));
        return CliExit::Usage;
    }
    QVector<ProjectDocument> read;
    // Usage is the status for an unreadable file here, which keeps it apart from the Failed that
    // means "the projects differ".
    if (!readProjects(s, args, &read))
        return CliExit::Usage;
    // References into read, not copies. The changes are written out with both documents at hand,
    // so read must stay as it is until the output is done.
    const ProjectDocument &a = read[0];
    const ProjectDocument &b = read[1];
    const Revision::Diff diff = Revision::compareProjects(a, b);
    // Equal projects still print an array in this form, an empty one, so a reader always gets
    // valid JSON; the text form prints nothing for them.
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
    // Differing is no error but uses the failure status, as diff tools do, so a script can test
    // the result without reading the output.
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
    // The bytes are passed without being given up, unlike in readProjects, because the branch
    // below prints them when they do not parse.
    ParsedProject parsed = parseProjectDocument(file.bytes);
    if (!parsed.ok) {
        // An old revision that was never a project still shows in git's
        // history, as the bytes it holds.
        s.note(CommandLine::tr("%1 is not a project file (%2); it is shown as it is").arg(args[0], parsed.error));
        // Ends with Done, since git abandons the whole diff when a textconv program fails. The
        // remark goes out as a note, apart from the bytes.
        s.outBytes(file.bytes);
        return CliExit::Done;
    }
    // The records are all that is needed from here on; letting the bytes go first keeps file,
    // records and output text from being in memory together.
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
    // lstat looks at the name itself, so a symbolic link is not followed and counts as something
    // else, like a directory. Nothing under that name also ends here, which is the usual case.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // The first 64 bytes are enough to recognise the file, and TakeFirstPart keeps a longer one
    // from being refused for its size.
    const FileAccess::ReadResult old = FileAccess::readRegularFile(path, 64, FileAccess::Links::Refuse,
                                                                   FileAccess::OverLimit::TakeFirstPart);
    if (old.ok && Revision::isConflictsFile(old.bytes))
        QFile::remove(path);
}

// Writes the merged project first and the conflicts after it, so a list of conflicts never
// describes a result that failed to be written. Status Failed means conflicts remain; Usage covers
// bad arguments, unreadable input and a result that could not be written.
int runMerge(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 3) {
        s.error(CommandLine::tr("merge takes three project files: the base, ours and theirs"));
        return CliExit::Usage;
    }
    QVector<ProjectDocument> read;
    if (!readProjects(s, args, &read, EmptyFile::EmptyProject))
        return CliExit::Usage;
    // The order of the arguments decides the roles: base, ours, theirs. Swapping the last two
    // would change whose value a conflict keeps.
    const Revision::MergeResult result = Revision::mergeProjects(read[0], read[1], read[2]);
    // The result stands on its own, so the three input documents can go before the merged one is
    // turned into text.
    read.clear();

    // Without -o the result replaces ours, where git looks for it after running a merge driver
    // (%A).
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
    // The suffix is added to the full name: --path site/plant.json gives
    // site/plant.json.conflicts.
    const QString conflictsPath = beside + QStringLiteral(".conflicts");
    if (result.conflicts.isEmpty()) {
        // Only reached once the clean result is in place; after a failed write the old list stays,
        // as does the file it describes.
        removeStaleConflicts(conflictsPath);
        return CliExit::Done;
    }
    QString text;
    for (const Revision::Conflict &c : result.conflicts)
        text += Revision::conflictText(c) + QLatin1Char('\n');
    // Printed before the file is tried, so the conflicts reach the user even when the list cannot
    // be written.
    s.out(text);
    FileAccess::ReplaceOptions own;
    // The project above is written with default options, but this name is derived rather than
    // given by the user, so a link standing there is refused.
    own.links = FileAccess::Links::Refuse;
    if (FileAccess::replaceFile(conflictsPath, Revision::conflictsFile(result.conflicts), own, &reason))
        s.note(CommandLine::tr("%n conflicts: the merged project %1 keeps ours for them; they are listed in %2", nullptr,
                               result.conflicts.size())
                   .arg(beside, conflictsPath));
    else
        s.error(CommandLine::tr("the conflicts were not written to %1: %2").arg(conflictsPath, reason));
    // The same status whether or not the list was written: the conflicts exist either way, and git
    // must not take the merge as finished.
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

// git's placeholders fall into the positional order: %O is the base, %A ours and %B theirs. The
// strings "o" and "path" must stay the ones runMerge looks up.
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
