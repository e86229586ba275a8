#include "core/AppCore.h"
#include "common/Logging.h"
#include "files/FileAccess.h"
#include "project/RecentFiles.h"

#include <cerrno>

AppCore::AppCore(QObject *parent)
    : QObject(parent)
    , m_project(std::make_unique<Project>(ProjectFields{listOfStations, listOfGroups, savedListOfStations,
                                                        savedListOfGroups, listOfRecentFiles, newProject,
                                                        languageState}))
    , m_findings(std::make_unique<FindingsModel>())
    , m_stationReports(std::make_unique<StationReports>())
    , m_runLog(std::make_unique<RunLog>())
    , m_keyTables(std::make_unique<KeyTableEditor>(*m_project))
    , m_stationIo(std::make_unique<StationIo>(*m_project))
    , m_addresses(std::make_unique<StationAddresses>(*m_project))
    , m_protocol(std::make_unique<StationProtocol>())
    , m_firmware(std::make_unique<FirmwareSettings>())
    , m_serial(std::make_unique<SerialPorts>())
    , m_serialLine(std::make_unique<SerialPortWatch>(serialPort))
    , m_network(std::make_unique<NetworkCards>())
    , m_programmer(std::make_unique<ProgrammerData>(*m_project, listOfStationsStatus))
    , m_journal(std::make_unique<SiteJournal>(m_project.get()))
    , m_jobs(std::make_unique<JobQueue>())
    , m_acknowledgements(std::make_unique<StationAcknowledgements>(*m_jobs, m_stationReports.get()))
    , m_rounds(std::make_unique<ProgrammerRounds>(*m_project, *m_jobs, *m_acknowledgements))
    , m_journalRecorder(std::make_unique<JournalRecorder>(
          *m_journal, *m_jobs, *m_acknowledgements, [this] { return jobContext(); },
          [this] { return serialPort.portName(); }))
{
    m_project->setViews(this);
    m_stationReports->setProject(m_project.get());
    connect(m_project.get(), &Project::replaced, this, &AppCore::leavePreviousProject);
    // A row of the findings is shown as any other request to show one.
    connect(m_findings.get(), &FindingsModel::showStationRequested, m_project.get(), &Project::showStation);
    connect(m_findings.get(), &FindingsModel::showKeyRequested, m_project.get(), &Project::showKey);
    connect(m_findings.get(), &FindingsModel::showGroupRequested, m_project.get(), &Project::showGroup);
    // The jobs take the project, the card and the image as they are when
    // their turn comes, and tell the facade of a missing card and a used image.
    m_jobs->setContextSource([this] { return jobContext(); });
    // The note "changed after this job started" looks at the project when it changed, not every second.
    m_jobs->setProjectEditsTold(true);
    connect(m_project.get(), &Project::changed, m_jobs.get(), &JobQueue::projectEdited);
    m_jobs->addObserver(this);
    // The journal's offer to go on with an upload sends only the image it sent.
    m_journal->setHeldImageMd5([this] {
        return firmwareData.size() >= 16 ? QString::fromLatin1(firmwareData.right(16).toHex()) : QString();
    });
    // Each ended job's per-station results go into this run's log (the report).
    connect(m_jobs.get(), &JobQueue::jobEnded, this,
            [this](int, const QString &operation, const JobResult &result) { m_runLog->addJobResult(operation, result); });
    // An awaited acknowledgement opens the station reports, as a status window did.
    connect(m_acknowledgements.get(), &StationAcknowledgements::reportAdded, this, &AppCore::createWindowStatus);
    // The programmer window's whole list, told with the specified signals.
    connect(m_programmer.get(), &ProgrammerData::statusListCleared, this, &AppCore::clearListOfStationsStatus);
    connect(m_programmer.get(), &ProgrammerData::statusRowListed, this, &AppCore::fillInfoForProgrammerWindowByJson);
    // Its result column: each station's result in the last round.
    ProgrammerRounds *rounds = m_rounds.get();
    m_programmer->addColumn("result", [rounds](const QString &id) { return rounds->roundResultText(id); });
    // Its kind, for the list's filter and sort by result.
    m_programmer->addColumn("resultKind", [rounds](const QString &id) { return int(rounds->roundResult(id).kind); });
    connect(rounds, &ProgrammerRounds::roundChanged, m_programmer.get(), [programmer = m_programmer.get()] {
        programmer->announceColumnChanged("result");
        programmer->announceColumnChanged("resultKind");
    });
    // The window's port line goes empty as after "Close port".
    connect(m_serialLine.get(), &SerialPortWatch::deviceLost, this, [this] { emit sendToQmlPortOpenedPort(QString()); });
    setUpRecovery();

    // The recent files of the last run; the file is rewritten by every save
    // and load with a path. Whatever else lies under the name (a link, a
    // pipe, a device, a huge file) costs at most the list, never the start-up.
    const FileAccess::ReadResult history = FileAccess::readRegularFile(
        QStringLiteral("history"), kMaxHistoryBytes, FileAccess::Links::Refuse, FileAccess::OverLimit::TakeFirstPart);
    if (history.ok) {
        listOfRecentFiles = parseRecentFiles(history.bytes, history.cut);
        if (history.cut)
            qCCritical(lcProject, "Something went wrong: history is longer than %lld bytes; only its first lines are read",
                       kMaxHistoryBytes);
    } else if (history.errorNumber != ENOENT) {
        qCCritical(lcProject, "Something went wrong: the recent files were not read from history: %s",
                   qUtf8Printable(history.reason));
    }
    // Entries 0 to 2 are read wherever the list is saved, loaded or shown.
    while (listOfRecentFiles.size() < 3)
        listOfRecentFiles.append(QString());
    followShownViews();
}

AppCore::~AppCore()
{
    // Before the serial port, the project and the jobs' observers: no job
    // step may outlive them.
    m_jobs.reset();
}

ProjectHistory *AppCore::history() const
{
    return m_project->historyObject();
}

Station *AppCore::findStation(const QString &id)
{
    return m_project->findStation(id);
}

const Station *AppCore::stationWithId(const QString &id) const
{
    return m_project->stationWithId(id);
}

void AppCore::setCurrentLanguage(int lang)
{
    if (lang == 31)
        languageState = 0;
    else if (lang == 96)
        languageState = 1;
    m_jobs->setNumbersInRussian(languageState == 1);
    // The views were built anew, hidden and with nothing selected.
    m_editorStation.clear();
    m_groupsEditorShown = false;
}

