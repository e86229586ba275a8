// Recovery of unsaved changes (project/Recovery.h) hooked up to the
// project: the one place that tells the service what happened to it.
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "files/FileAccess.h"
#include "project/HistorySteps.h"
#include "project/Recovery.h"

#include <utility>

QObject *AppCore::recoveryObject() const
{
    return m_recovery;
}

void AppCore::setUpRecovery()
{
    Recovery::Project project;
    // Copies of implicitly shared lists: a few reference counts.
    project.snapshot = [this] {
        return RecoverySnapshot{listOfStations, listOfGroups, savedListOfStations, savedListOfGroups,
                                projectFilePath()};
    };
    project.restore = [this](QByteArray document, const QString &file, QString *reason) {
        return restoreRecoveredProject(std::move(document), file, reason);
    };
    m_recovery = new Recovery(std::move(project), this);

    // Every change of the project goes through its history; a load and a
    // new project start a history of their own.
    connect(m_history.get(), &ProjectHistory::changed, m_recovery, [this] {
        if (m_history->count() == 0)
            m_recovery->projectReplaced();
        else
            m_recovery->projectChanged();
    });
    connect(this, &AppCore::projectLoaded, m_recovery, &Recovery::projectLoaded);
    connect(this, &AppCore::projectSaved, m_recovery, &Recovery::projectSaved);
    // The window closes for good: the changes were saved, or the user chose
    // to close without saving them.
    connect(this, &AppCore::closeMainWindow, m_recovery, &Recovery::projectClosed);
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
    refreshProjectState();
    emit projectLoaded(file);
    return true;
}
