#include "common/Identifier.h"
#include "common/Logging.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "files/FileAccess.h"
#include "project/HistorySteps.h"
#include "project/RecentFiles.h"
#include "project/Recovery.h"
#include "project/StationModels.h"

#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <utility>

namespace {

const char parseErrorLine[] = "An error occurred during parsing";

} // namespace

bool AppCore::writeProjectFile(const QString &path, const QByteArray &document)
{
    // The file replaced stays as path~; a failure there never stops the save.
    Recovery::SaveBackup backup(*m_recovery, path);
    // A failed write leaves the old file as it was.
    QString error;
    bool written = FileAccess::replaceFile(path, document, {}, &error);
    if (!written && backup.dropCopy())
        written = FileAccess::replaceFile(path, document, {}, &error);
    if (written) {
        backup.saved();
        // The document itself goes to configurator.document (off by default):
        // on a large site it is megabytes a save.
        qCDebug(lcProject, "Project written to %s: %lld bytes", qUtf8Printable(path), qint64(document.size()));
        return true;
    }
    qCCritical(lcProject, "Something went wrong: the project was not written to %s: %s", qUtf8Printable(path),
               qUtf8Printable(error));
    m_project->announceSaveFailed(path, error);
    return false;
}

void AppCore::rememberRecentFile(const QString &path)
{
    listOfRecentFiles.prepend(path);
    writeHistory();
}

// Three lines, each ending in a line feed, in the system's local 8-bit
// encoding. A failure costs only the list of the next run.
void AppCore::writeHistory()
{
    QByteArray text;
    {
        QTextStream out(&text, QIODevice::WriteOnly);
        for (int i = 0; i < kRecentFileEntries; ++i)
            out << listOfRecentFiles.value(i) << '\n';
    }
    // Never through a link, nor over one: the list is not worth another file.
    const QString path = QStringLiteral("history");
    if (QFileInfo(path).isSymLink()) {
        qCCritical(lcProject, "Something went wrong: the recent files were not kept: history is a symbolic link");
        return;
    }
    QString error;
    if (!FileAccess::replaceFile(path, text, {FileAccess::Links::Refuse}, &error))
        qCCritical(lcProject, "Something went wrong: the recent files were not written to history: %s",
                   qUtf8Printable(error));
}

void AppCore::saveListOfStationAndGroupsQJson()
{
    history()->endVisit();
    const QString current = listOfRecentFiles.value(0);
    if (current.isEmpty() || newProject) {
        if (lcDocument().isDebugEnabled())
            qCDebug(lcDocument, "%s", serializeProjectDocument(listOfStations, listOfGroups).constData());
        checkChanges(false); // offers "Save as..." when there is something to save
        return;
    }
    const QByteArray document = serializeProjectDocument(listOfStations, listOfGroups);
    qCDebug(lcDocument, "%s", document.constData());
    if (!writeProjectFile(current, document))
        return;
    savedListOfStations = listOfStations;
    savedListOfGroups = listOfGroups;
    m_project->noteChanged();
    m_project->announceSaved(current);
}

void AppCore::saveListOfStationAndGroupsQJson(QString nameSave)
{
    history()->endVisit();
    const QByteArray document = serializeProjectDocument(listOfStations, listOfGroups);
    qCDebug(lcDocument, "%s", document.constData());
    if (!writeProjectFile(nameSave, document))
        return;
    // The file now holds the project: closing asks nothing, and Save writes here.
    savedListOfStations = listOfStations;
    savedListOfGroups = listOfGroups;
    newProject = false;
    rememberRecentFile(nameSave); // also when it is entry 0 already
    updateInfoAboutListFiles();
    m_project->noteChanged();
    m_project->announceSaved(nameSave);
}

bool AppCore::loadProjectFile(const QString &path, bool highestStationCounter)
{
    // A link to a project file is followed; a pipe, a device or a folder is
    // refused before it could hold the window.
    ParsedProject parsed;
    FileAccess::ReadResult file = FileAccess::readRegularFile(path, kMaxProjectFileBytes);
    if (file.ok)
        parsed = parseProjectDocument(std::exchange(file.bytes, {}));
    else
        parsed.error = file.reason;
    if (!parsed.ok) {
        // Nothing changes, so that a following Save cannot write the old
        // project over a file that merely failed to read.
        qCDebug(lcProject, "%s", parseErrorLine); // once for the stations,
        qCDebug(lcProject, "%s", parseErrorLine); // once for the groups
        m_project->announceLoadFailed(path, parsed.error);
        return false;
    }
    installProject(std::move(parsed.document), highestStationCounter);
    return true;
}

void AppCore::installProject(ProjectDocument document, bool highestStationCounter)
{
    // The whole new state is in place before the first view hears of it.
    listOfStations = std::move(document.stations);
    savedListOfStations = listOfStations;
    listOfGroups = std::move(document.groups);
    savedListOfGroups = listOfGroups;
    newProject = false;
    // Ticks belong to the project they were made in.
    m_programmer->clearTicks();
    history()->clear(); // nothing of the old project can be undone into this one
    m_project->announceReplaced();
    const QVector<Station> stations = listOfStations;
    const QVector<Group> groups = listOfGroups;

    if (!stations.isEmpty()) {
        if (highestStationCounter) {
            emit setCounterDigitalStation(highestStationNumber(stations));
        } else {
            const Identifier id = splitIdentifier(stations.last().id);
            if (id.isWellFormed())
                emit setCounterDigitalStation(id.number());
        }
    }
    emit sendClearAllListOfStations();
    for (const Station &s : stations)
        emit sendUpdateListOfStationsFromFile(s.name, s.id);

    if (!groups.isEmpty()) {
        const Identifier id = splitIdentifier(groups.last().id);
        if (id.isWellFormed())
            emit setCounterGroup(id.number());
    }
    emit sendClearAllListOfGroups();
    for (const Group &g : groups)
        emit sendUpdateListOfGroupsFromFile(g.name, g.id);
}

void AppCore::loadListOfStationAndGroupsQJson(QString nameLoad)
{
    if (!loadProjectFile(nameLoad, true))
        return;
    // Loading the current file again leaves the list as it is.
    if (nameLoad != listOfRecentFiles.value(0)) {
        rememberRecentFile(nameLoad);
        updateInfoAboutListFiles();
    }
    m_project->refreshProjectState();
    m_project->announceLoaded(nameLoad);
}

void AppCore::loadListOfStationAndGroupsQJson()
{
    const QString path = QStringLiteral("configure.txt");
    if (loadProjectFile(path, false)) {
        m_project->refreshProjectState();
        m_project->announceLoaded(path);
    }
}

void AppCore::updateInfoAboutListFiles()
{
    emit historyOfFiles(listOfRecentFiles.value(0), listOfRecentFiles.value(1), listOfRecentFiles.value(2));
}
