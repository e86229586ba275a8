/*
 * Reads and writes the title page's texts in QSettings, in a group of their own for each project
 * path. Both directions go through groupOf, so a project finds its texts again as long as its file
 * keeps its place.
 */
#include "report/ReportDetails.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace Report {

namespace {

// One group a project, named by its file's absolute path (a key cannot hold a slash).
QString groupOf(const QString &projectPath)
{
    // Made absolute so that a relative path finds the same group; "/a/b" becomes "%2Fa%2Fb".
    const QString path = QFileInfo(projectPath).absoluteFilePath();
    return QStringLiteral("reportDetails/") + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

} // namespace

Details savedDetails(const QString &projectPath)
{
    Details d;
    if (projectPath.isEmpty())
        return d;
    QSettings settings;
    settings.beginGroup(groupOf(projectPath));
    d.siteName = settings.value(QStringLiteral("siteName")).toString();
    d.customer = settings.value(QStringLiteral("customer")).toString();
    d.author = settings.value(QStringLiteral("author")).toString();
    return d;
}

void saveDetails(const QString &projectPath, const Details &details)
{
    // Without a path, all unsaved projects would share one group.
    if (projectPath.isEmpty())
        return;
    QSettings settings;
    settings.beginGroup(groupOf(projectPath));
    settings.setValue(QStringLiteral("siteName"), details.siteName);
    settings.setValue(QStringLiteral("customer"), details.customer);
    settings.setValue(QStringLiteral("author"), details.author);
}

} // namespace Report
