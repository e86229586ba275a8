#include "bulk/StationIo.h"

#include "bulk/StationCsv.h"
#include "common/Logging.h"
#include "files/AtomicFile.h"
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
    // The stations file is the one the user chose (a link to a file is
    // followed); the keys file is named by the program, so a link, a pipe or
    // a device at its name is refused, and both names are looked at before
    // either is written. A failed write leaves the old files as they were.
    FileAccess::AtomicFile stationsOut(stationsPath, {FileAccess::Links::Follow});
    FileAccess::AtomicFile keysOut(keysPath, {FileAccess::Links::Refuse});
    const auto failed = [this](const QString &file, const QString &error) {
        qCCritical(lcProject, "Something went wrong: the stations were not exported to %s: %s", qUtf8Printable(file),
                   qUtf8Printable(error));
        emit stationsExportFailed(file, error);
        return false;
    };
    if (!stationsOut.open())
        return failed(stationsPath, stationsOut.reason());
    if (!keysOut.open())
        return failed(keysPath, keysOut.reason());
    // Both on the disk before either takes its name.
    stationsOut.write(StationCsv::stationsFile(m_project.stations(), separator));
    if (!stationsOut.flush())
        return failed(stationsPath, stationsOut.reason());
    keysOut.write(StationCsv::keysFile(m_project.stations(), separator));
    if (!keysOut.flush())
        return failed(keysPath, keysOut.reason());
    if (!stationsOut.commit())
        return failed(stationsPath, stationsOut.reason());
    if (!keysOut.commit())
        return failed(keysPath, keysOut.reason());
    qCDebug(lcProject, "Exported %d stations to %s and %d keys to %s", int(m_project.stations().size()),
            qUtf8Printable(stationsPath), keys, qUtf8Printable(keysPath));
    emit stationsExported(stationsPath, keysPath, m_project.stations().size(), keys);
    return true;
}
