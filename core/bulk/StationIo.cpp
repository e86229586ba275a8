#include "bulk/StationIo.h"

#include "bulk/StationCsv.h"
#include "common/Logging.h"
#include "files/FileAccess.h"
#include "project/HistorySteps.h"
#include "project/Project.h"

#include <QUrl>

namespace {

QString localPath(const QString &file)
{
    const QUrl url(file);
    return url.isLocalFile() ? url.toLocalFile() : file;
}

} // namespace

StationIo::StationIo(Project &project, QObject *parent)
    : QObject(parent)
    , m_project(project)
{
}

void StationIo::importStations(const QVector<Station> &stations)
{
    if (stations.isEmpty())
        return;
    // The whole import is one step of the history.
    ProjectStep step(m_project.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "import %n stations"),
                     stations.size());
    QVector<Station> &list = m_project.stations();
    list.reserve(list.size() + stations.size());
    for (const Station &s : stations)
        list.append(s);
    qCDebug(lcProject, "Imported %d stations", int(stations.size()));
    m_project.views().stationsAppended(stations);
    emit stationsImported(stations.size());
    m_project.announceStationsChanged();
}

bool StationIo::exportStationsCsv(QString path)
{
    const QString stationsPath = localPath(path);
    const QString keysPath = StationCsv::keysPathFor(stationsPath);
    // A Russian spreadsheet separates by semicolons, an English one by commas.
    const char separator = m_project.inRussian() ? ';' : ',';
    int keys = 0;
    for (const Station &s : qAsConst(m_project.stations()))
        keys += s.keys.size();
    for (const auto &file : {std::make_pair(stationsPath, StationCsv::stationsFile(m_project.stations(), separator)),
                             std::make_pair(keysPath, StationCsv::keysFile(m_project.stations(), separator))}) {
        // A failed write leaves the old file as it was.
        QString error;
        if (!FileAccess::replaceFile(file.first, file.second, {}, &error)) {
            qCCritical(lcProject, "Something went wrong: the stations were not exported to %s: %s",
                       qUtf8Printable(file.first), qUtf8Printable(error));
            emit stationsExportFailed(file.first, error);
            return false;
        }
    }
    qCDebug(lcProject, "Exported %d stations to %s and %d keys to %s", int(m_project.stations().size()),
            qUtf8Printable(stationsPath), keys, qUtf8Printable(keysPath));
    emit stationsExported(stationsPath, keysPath, m_project.stations().size(), keys);
    return true;
}
