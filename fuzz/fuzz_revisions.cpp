// Revisions of projects from anywhere: up to three project files in one
// input, separated by NUL bytes (which no JSON text holds). For any
// projects the reader accepts:
// - diff(x, x) is empty;
// - taking every change of diff(a, b) into a gives b's bytes, taking none
//   gives a's;
// - merge(b, o, b) == o and merge(b, b, t) == t byte for byte, without
//   conflicts;
// - the merge of any three is the same record by record as with its
//   shortcuts, its result reads back in the project file's exact form, and
//   its conflicts file reads back to the same conflicts.
#include "common/ProjectDocument.h"
#include "project/ProjectDiff.h"
#include "project/ProjectMerge.h"
#include "project/RevisionText.h"
#include "FuzzSupport.h"

#include <QCoreApplication>

#include <cstdint>

using namespace Revision;

namespace {

// Kept for the whole run and never destroyed: the process ends without
// running Qt's teardown after its own statics are gone.
QCoreApplication *g_app = nullptr;

QByteArray bytesOf(const ProjectDocument &p)
{
    return serializeProjectDocument(p.stations, p.groups);
}

QStringList conflictLines(const QVector<Conflict> &conflicts)
{
    QStringList lines;
    for (const Conflict &c : conflicts)
        lines << conflictText(c);
    return lines;
}

void checkDiff(const ProjectDocument &a, const ProjectDocument &b)
{
    const Diff d = compareProjects(a, b);
    FUZZ_CHECK(bytesOf(takeChanges(a, b, d, QVector<bool>(d.changes.size(), true))) == bytesOf(b));
    FUZZ_CHECK(bytesOf(takeChanges(a, b, d, QVector<bool>(d.changes.size(), false))) == bytesOf(a));
    FUZZ_CHECK(d.isEmpty() == (bytesOf(a) == bytesOf(b)));
    // Every change has its line.
    for (const Change &c : d.changes)
        FUZZ_CHECK(!changeText(c, a, b).isEmpty());
}

void checkMerge(const ProjectDocument &base, const ProjectDocument &ours, const ProjectDocument &theirs)
{
    const MergeResult r = mergeProjects(base, ours, theirs);
    const MergeResult slow = mergeProjectsRecordByRecord(base, ours, theirs);
    const QByteArray merged = bytesOf(r.merged);
    FUZZ_CHECK(bytesOf(slow.merged) == merged);
    FUZZ_CHECK(conflictLines(slow.conflicts) == conflictLines(r.conflicts));
    const ParsedProject back = parseProjectDocument(merged);
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(bytesOf(back.document) == merged);
    const ParsedConflicts read = parseConflictsFile(conflictsFile(r.conflicts));
    FUZZ_CHECK(read.ok);
    FUZZ_CHECK(conflictLines(read.conflicts) == conflictLines(r.conflicts));
    // Theirs taken for every conflict is a project too.
    const ProjectDocument resolved = withTheirs(r.merged, r.conflicts);
    FUZZ_CHECK(parseProjectDocument(bytesOf(resolved)).ok);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    quietLogs();
    g_app = new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const LeakCheckOffForDeepJson deep(bytes);
    QVector<ProjectDocument> projects;
    for (const QByteArray &part : bytes.split('\0')) {
        if (projects.size() == 3)
            break;
        ParsedProject parsed = parseProjectDocument(part);
        if (parsed.ok)
            projects.append(std::move(parsed.document));
    }
    if (projects.isEmpty())
        return 0;
    while (projects.size() < 3)
        projects.append(projects.last());

    for (const ProjectDocument &x : projects)
        FUZZ_CHECK(compareProjects(x, x).isEmpty());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j)
                checkDiff(projects[i], projects[j]);

    const ProjectDocument &b = projects[0];
    for (const ProjectDocument *other : {&projects[1], &projects[2]}) {
        const MergeResult oursOnly = mergeProjects(b, *other, b);
        FUZZ_CHECK(bytesOf(oursOnly.merged) == bytesOf(*other));
        FUZZ_CHECK(oursOnly.conflicts.isEmpty());
        const MergeResult theirsOnly = mergeProjects(b, b, *other);
        FUZZ_CHECK(bytesOf(theirsOnly.merged) == bytesOf(*other));
        FUZZ_CHECK(theirsOnly.conflicts.isEmpty());
        // And record by record, where the shortcuts do not decide it.
        FUZZ_CHECK(bytesOf(mergeProjectsRecordByRecord(b, *other, b).merged) == bytesOf(*other));
        FUZZ_CHECK(bytesOf(mergeProjectsRecordByRecord(b, b, *other).merged) == bytesOf(*other));
    }
    checkMerge(projects[0], projects[1], projects[2]);
    checkMerge(projects[1], projects[2], projects[0]);
    return 0;
}
