// Recovery of unsaved changes (project/Recovery.h) hooked up to the
// project: the one place that tells the service what happened to it.
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "files/FileAccess.h"
#include "project/HistorySteps.h"
#include "project/Recovery.h"

#include <utility>

void AppCore::setUpRecovery()
{
    Project &project = *m_project;
    Recovery::Source source;
    // Copies of implicitly shared lists: a few reference counts.
    source.snapshot = [&project] {
        return RecoverySnapshot{project.stations(), project.groups(), project.savedStations(), project.savedGroups(),
                                project.projectFilePath()};
    };
    source.restore = [this](QByteArray document, const QString &file, QString *reason) {
        return restoreRecoveredProject(std::move(document), file, reason);
    };
    m_recovery = std::make_unique<Recovery>(std::move(source));
    Recovery *recovery = m_recovery.get();

    // The project's change signal: a step recorded, undone or redone; a load
    // or a new project starts a history of its own.
    connect(&project, &Project::changed, recovery, [recovery, &project] {
        if (project.history().count() == 0)
            recovery->projectReplaced();
        else
            recovery->projectChanged();
    });
    connect(&project, &Project::projectLoaded, recovery, &Recovery::projectLoaded);
    connect(&project, &Project::projectSaved, recovery, &Recovery::projectSaved);
    // The window closes for good: the changes were saved, or the user chose
    // to close without saving them.
    connect(this, &AppCore::closeMainWindow, recovery, &Recovery::projectClosed);
}

bool AppCore::restoreRecoveredProject(QByteArray document, const QString &file, QString *reason)
{
    ParsedProject recovered = parseProjectDocument(std::exchange(document, {}));
    if (!recovered.ok) {
        *reason = recovered.error;
        return false;
    }
    // The changes count against what the file holds now (nothing, when it
    // is gone or was never saved).
    ProjectDocument saved;
    if (!file.isEmpty()) {
        FileAccess::ReadResult current = FileAccess::readRegularFile(file, kMaxProjectFileBytes);
        if (current.ok) {
            ParsedProject parsed = parseProjectDocument(std::exchange(current.bytes, {}));
            if (parsed.ok)
                saved = std::move(parsed.document);
        }
    }
    installProject(std::move(recovered.document), true);
    savedListOfStations = std::move(saved.stations);
    savedListOfGroups = std::move(saved.groups);
    // Save writes to the project's own file, as after a load.
    newProject = file.isEmpty();
    if (!file.isEmpty() && file != listOfRecentFiles.value(0)) {
        rememberRecentFile(file);
        updateInfoAboutListFiles();
    }
    m_project->refreshProjectState();
    m_project->announceLoaded(file);
    return true;
}
