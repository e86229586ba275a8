// The text forms of revisions: a change of the comparison as one line
// ("CID 104 key 7 function: 1 → 6") and as a JSON object for scripts; a
// project as stable lines for git's textconv (one per station field, key
// and member); a merge conflict as a line; and the conflicts file a merge
// writes beside its result, which the window's Compare reads back. The
// texts are translated (context "ProjectRevisions"); the JSON names and the
// conflicts file's machine part are not.
#pragma once

#include "common/ProjectDocument.h"
#include "project/ProjectDiff.h"
#include "project/ProjectMerge.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class JsonWriter;

namespace Revision {

// A value as the lines show it: as it is, or in double quotes with
// backslash escapes when it is empty or could be misread (spaces at an end,
// a quote, a separator of the line, a control character).
QString shownValue(const QString &value);

// The words of --json and of the compare list: "added", "removed", "changed",
// "moved"; "station", "key", "group", "member".
const char *changeWord(Change::Kind kind);
const char *levelWord(Level level);

// The station's or group's identifier as the lines name it.
QString recordLabel(const QString &id);
// "key 7", or the uid when the key has no number.
QString keyLabel(const StationKey &key);

// One change of compareProjects(a, b) as a line, without the line break.
QString changeText(const Change &c, const ProjectDocument &a, const ProjectDocument &b);
// The same as a JSON object: "change" (added, removed, changed, moved),
// "station" or "group", "key" and "uid" or "member", "field", "old" and
// "new", and "name" and "renumbered" where they apply.
void writeChangeJson(JsonWriter &w, const Change &c, const ProjectDocument &a, const ProjectDocument &b);

// The parts of a change's line, for the window: what it is about within
// its record ("key 7 function"), and the value on each side ("1", "6"; the
// record's summary for one added or removed; "after CID 103" for a place).
struct ChangeParts
{
    QString subject;
    QString before;
    QString after;
    QString note; // a renumbered station's note; empty otherwise
};
ChangeParts changeParts(const Change &c, const ProjectDocument &a, const ProjectDocument &b);
// The station or group a change belongs to, for a section title: "CID 104  Post 4".
QString sectionTitle(const Change &c, const ProjectDocument &a, const ProjectDocument &b);

// The project as lines, UTF-8, each ending in a line break: the groups (name,
// then one line per member) and the stations (name, ip, mask, gateway, then
// one line per key with all its fields), in the file's order.
QByteArray projectLines(const ProjectDocument &p);

// A conflict as a line: "CID 104 key 7 function: base 1, ours 6, theirs 2".
QString conflictText(const Conflict &c);

// The conflicts file: a first line that marks it, a comment, then one
// conflict a line, its text form, a tab and its machine form (a JSON object
// holding what the window needs to take theirs).
QByteArray conflictsFile(const QVector<Conflict> &conflicts);
// Whether the bytes start as a conflicts file does.
bool isConflictsFile(const QByteArray &bytes);

struct ParsedConflicts
{
    bool ok = false;
    QString error; // for the user, when !ok
    QVector<Conflict> conflicts;
};
ParsedConflicts parseConflictsFile(const QByteArray &bytes);

} // namespace Revision
