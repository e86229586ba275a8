#include "project/KeyTemplateFiles.h"

#include "files/FileAccess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace KeyTables {

namespace {

// Of the name, for a reader of the folder: its first ASCII letters and digits.
constexpr int kReadablePart = 24;
// Of the digest of the name, in hexadecimal digits: what tells names apart.
constexpr int kDigestPart = 16;

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
}

QString readablePart(const QString &name)
{
    QString part;
    bool gap = false;
    for (const QChar c : name) {
        if (part.size() >= kReadablePart)
            break;
        const bool plain = c.unicode() < 0x80 && c.isLetterOrNumber();
        if (plain) {
            if (gap && !part.isEmpty())
                part += QLatin1Char('-');
            part += c;
        }
        gap = !plain;
    }
    return part.left(kReadablePart);
}

// The file a template of this name may be in: its own, then that of before.
QStringList candidatePaths(const QString &name)
{
    return {templatePath(name), legacyTemplatePath(name)};
}

} // namespace

QString templateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/key-templates");
}

QString templatePath(const QString &name)
{
    const QString trimmed = name.trimmed();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(trimmed.toUtf8(), QCryptographicHash::Sha256).toHex().left(kDigestPart));
    const QString readable = readablePart(trimmed);
    return templateFolder() + QLatin1Char('/') + (readable.isEmpty() ? QString() : readable + QLatin1Char('-'))
        + digest + QLatin1String(".json");
}

QString legacyTemplatePath(const QString &name)
{
    const QByteArray file = QUrl::toPercentEncoding(name.trimmed(), QByteArray(), QByteArrayLiteral("."));
    return templateFolder() + QLatin1Char('/') + QString::fromLatin1(file) + QLatin1String(".json");
}

QString templateNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("KeyTables", "A template needs a name.");
    if (std::any_of(name.cbegin(), name.cend(), isControl))
        return QCoreApplication::translate(
            "KeyTables", "A template's name may not hold control characters (line breaks, tabs and the like).");
    return QString();
}

ParsedKeyTemplate readTemplateFile(const QString &path)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, kMaxKeyTemplateFileBytes);
    if (!file.ok) {
        ParsedKeyTemplate result;
        result.error = file.reason;
        return result;
    }
    return parseKeyTemplate(file.bytes);
}

ParsedKeyTemplate readTemplate(const QString &name)
{
    const QString trimmed = name.trimmed();
    ParsedKeyTemplate first;
    for (const QString &path : candidatePaths(trimmed)) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        ParsedKeyTemplate t = readTemplateFile(path);
        // A file kept under another template's name is not this one.
        if (t.ok && t.keyTemplate.name != trimmed) {
            t.ok = false;
            t.error = QCoreApplication::translate("KeyTables", "The file of the template %1 holds another template.")
                          .arg(trimmed);
        }
        if (t.ok)
            return t;
        if (first.error.isEmpty())
            first = t;
    }
    if (first.error.isEmpty())
        first.error = QCoreApplication::translate("KeyTables", "There is no template %1.").arg(trimmed);
    return first;
}

QStringList templateNames()
{
    QStringList names;
    const QDir folder(templateFolder());
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files) {
        const ParsedKeyTemplate t = readTemplateFile(f.filePath());
        if (!t.ok || !templateNameProblem(t.keyTemplate.name).isEmpty())
            continue;
        // Only a file kept under its own name counts: a copy under another
        // file name would be shadowed by, or overwrite, the one it names.
        const QString &name = t.keyTemplate.name;
        if (candidatePaths(name).contains(f.filePath()) && !names.contains(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

bool writeTemplate(const KeyTemplate &keyTemplate, QString *reason)
{
    const QString problem = templateNameProblem(keyTemplate.name);
    if (!problem.isEmpty()) {
        *reason = problem;
        return false;
    }
    if (!QDir().mkpath(templateFolder())) {
        *reason = QCoreApplication::translate("KeyTables", "The folder %1 cannot be made.").arg(templateFolder());
        return false;
    }
    const QString path = templatePath(keyTemplate.name);
    // The data folder is the program's: a link there is not followed.
    if (!FileAccess::replaceFile(path, serializeKeyTemplate(keyTemplate), {FileAccess::Links::Refuse, -1}, reason))
        return false;
    // Saved under its own file name: the file of before goes, if it was this template's.
    const QString legacy = legacyTemplatePath(keyTemplate.name);
    if (legacy != path && QFileInfo(legacy).isFile() && !QFileInfo(legacy).isSymLink()) {
        const ParsedKeyTemplate old = readTemplateFile(legacy);
        if (old.ok && old.keyTemplate.name == keyTemplate.name.trimmed())
            QFile::remove(legacy);
    }
    return true;
}

bool removeTemplate(const QString &name)
{
    bool removed = false;
    for (const QString &path : candidatePaths(name)) {
        const ParsedKeyTemplate t = readTemplateFile(path);
        if (t.ok && t.keyTemplate.name == name.trimmed())
            removed = QFile::remove(path) || removed;
    }
    return removed;
}

} // namespace KeyTables
