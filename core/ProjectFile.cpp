#include "AppCore.h"
#include "Identifier.h"
#include "Logging.h"
#include "ProjectDocument.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

const char parseErrorLine[] = "An error occurred during parsing";

// The bytes go to a temporary file that replaces the target only once it is
// complete, so a failed write leaves the old file as it was. Unbuffered:
// QSaveFile (Qt 5.15) notices only failed writes, not a failed flush of its
// buffer at commit, so a small file on a full disk would replace the old one
// with an empty file and report success.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.commit())
        return true;
    *error = file.errorString();
    return false; // an uncommitted QSaveFile removes its temporary file
}

} // namespace

bool AppCore::writeProjectFile(const QString &path, const QByteArray &document)
{
    QString error;
    if (replaceFile(path, document, &error))
        return true;
    qCCritical(lcProject, "Something went wrong: the project was not written to %s: %s", qUtf8Printable(path),
               qUtf8Printable(error));
    emit projectSaveFailed(path, error);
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
        for (int i = 0; i < 3; ++i)
            out << listOfRecentFiles.value(i) << '\n';
    }
    QString error;
    if (!replaceFile(QStringLiteral("history"), text, &error))
        qCCritical(lcProject, "Something went wrong: the recent files were not written to history: %s",
                   qUtf8Printable(error));
}

void AppCore::saveListOfStationAndGroupsQJson()
{
    const QByteArray document = serializeProjectDocument(listOfStations, listOfGroups);
    qCDebug(lcProject, "%s", document.constData());
    const QString current = listOfRecentFiles.value(0);
    if (current.isEmpty() || newProject) {
        checkChanges(false); // offers "Save as..." when there is something to save
        return;
    }
    if (!writeProjectFile(current, document))
        return;
    savedListOfStations = listOfStations;
    savedListOfGroups = listOfGroups;
}

void AppCore::saveListOfStationAndGroupsQJson(QString nameSave)
{
    const QByteArray document = serializeProjectDocument(listOfStations, listOfGroups);
    qCDebug(lcProject, "%s", document.constData());
    if (!writeProjectFile(nameSave, document))
        return;
    // The file now holds the project: closing asks nothing, and Save writes here.
    savedListOfStations = listOfStations;
    savedListOfGroups = listOfGroups;
    newProject = false;
    rememberRecentFile(nameSave); // also when it is entry 0 already
    updateInfoAboutListFiles();
}

bool AppCore::loadProjectFile(const QString &path, bool highestStationCounter)
{
    ParsedProject parsed;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        parsed = parseProjectDocument(file.readAll());
        file.close();
    } else {
        parsed.error = file.errorString();
    }
    if (!parsed.ok) {
        // Nothing changes, so that a following Save cannot write the old
        // project over a file that merely failed to read.
        qCDebug(lcProject, "%s", parseErrorLine); // once for the stations,
        qCDebug(lcProject, "%s", parseErrorLine); // once for the groups
        emit projectLoadFailed(path, parsed.error);
        return false;
    }

    // The whole new state is in place before the first view hears of it.
    listOfStations = std::move(parsed.document.stations);
    savedListOfStations = listOfStations;
    listOfGroups = std::move(parsed.document.groups);
    savedListOfGroups = listOfGroups;
    newProject = false;
    const QVector<Station> stations = listOfStations;
    const QVector<Group> groups = listOfGroups;

    if (!stations.isEmpty()) {
        if (highestStationCounter) {
            int highest = 0;
            for (const Station &s : stations) {
                const Identifier id = splitIdentifier(s.id);
                if (id.isWellFormed())
                    highest = std::max(highest, id.number());
            }
            emit setCounterDigitalStation(highest);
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
    return true;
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
    emit projectLoaded(nameLoad);
}

void AppCore::loadListOfStationAndGroupsQJson()
{
    const QString path = QStringLiteral("configure.txt");
    if (loadProjectFile(path, false))
        emit projectLoaded(path);
}

void AppCore::updateInfoAboutListFiles()
{
    emit historyOfFiles(listOfRecentFiles.value(0), listOfRecentFiles.value(1), listOfRecentFiles.value(2));
}
