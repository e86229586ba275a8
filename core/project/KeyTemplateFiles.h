// The user's key-table templates: one small file each in the application's
// data folder. The template's name is kept inside its file; the file has a
// short safe name of its own, made from the name (a few of its letters and
// a digest), so that a name of any length in any language fits every file
// system and no name can leave the folder. Templates kept under the names
// of before (the name percent-encoded) are still read, and take their new
// file name when next saved.
#pragma once

#include "common/ProjectDocument.h"

#include <QString>
#include <QStringList>

namespace KeyTables {

// The folder: QStandardPaths::AppDataLocation + "/key-templates".
QString templateFolder();
// The file a template of this name is written to.
QString templatePath(const QString &name);
// The file a template of this name was kept in before: its name
// percent-encoded, dots too.
QString legacyTemplatePath(const QString &name);
// Why this cannot be a template's name (empty, control characters), for
// the user; empty when it can.
QString templateNameProblem(const QString &name);

// The names of the kept templates, sorted; unreadable files are skipped.
QStringList templateNames();
// The kept template of this name, from its file (or its file of before).
ParsedKeyTemplate readTemplate(const QString &name);
// Reads a template file as outside input (FileAccess, bounded, checked).
ParsedKeyTemplate readTemplateFile(const QString &path);
// Writes the template to its file in the folder (never through a link),
// and removes its file of before; on failure *reason says why.
bool writeTemplate(const KeyTemplate &keyTemplate, QString *reason);
// Removes the kept template of this name; false when there was none.
bool removeTemplate(const QString &name);

} // namespace KeyTables
