#include "core/AppCore.h"
#include "common/Logging.h"
#include "delivery/SerialPortWatch.h"
#include "files/FileAccess.h"
#include "project/RecentFiles.h"

#include <QSerialPortInfo>

#include <cerrno>

QStringList presentSerialPortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    // Devices the system does not enumerate (a pseudo-terminal of the station
    // emulator, an adapter behind an unusual driver), named by the user.
    const QStringList extra = qEnvironmentVariable("CONFIGURATOR_EXTRA_SERIAL_PORTS")
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : extra)
        if (!names.contains(path))
            names.append(path);
    return names;
}

AppCore::AppCore(QObject *parent)
    : QObject(parent)
    , serialPortNames(presentSerialPortNames)
    , m_project(std::make_unique<Project>(ProjectFields{listOfStations, listOfGroups, savedListOfStations,
                                                        savedListOfGroups, listOfRecentFiles, newProject,
                                                        languageState}))
    , m_findings(new FindingsModel(this))
    , m_keyTables(std::make_unique<KeyTableEditor>(*m_project))
    , m_stationIo(std::make_unique<StationIo>(*m_project))
    , m_addresses(std::make_unique<StationAddresses>(*m_project))
    , m_protocol(std::make_unique<StationProtocol>())
    , m_journal(std::make_unique<SiteJournal>(m_project.get()))
    , m_serialWatch(std::make_unique<SerialPortWatch>(serialPort))
    , m_jobs(std::make_unique<JobQueue>(*this))
{
    m_project->setViews(this);
    connect(m_project.get(), &Project::replaced, this, &AppCore::leavePreviousProject);
    // A row of the findings is shown as any other request to show one.
    connect(m_findings, &FindingsModel::showStationRequested, m_project.get(), &Project::showStation);
    connect(m_findings, &FindingsModel::showKeyRequested, m_project.get(), &Project::showKey);
    connect(m_findings, &FindingsModel::showGroupRequested, m_project.get(), &Project::showGroup);
    // The window's port line goes empty as after "Close port".
    connect(m_serialWatch.get(), &SerialPortWatch::deviceLost, this, [this] { emit sendToQmlPortOpenedPort(QString()); });
    setUpAcknowledgements();
    setUpRounds();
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
    // Each ended job's per-station results go into this run's log (the report).
    connect(m_jobs.get(), &JobQueue::jobFinished, this,
            [this](int, QString operation) { runLog.addJobResult(operation, m_jobs->lastResult()); });
}

QObject *AppCore::serialLineObject()
{
    return m_serialWatch.get();
}

AppCore::~AppCore()
{
    // Before the serial port and the project: no job step may outlive them.
    m_jobs.reset();
    flushUnexpectedAcknowledgements();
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
    // The views were built anew, hidden and with nothing selected.
    m_editorStation.clear();
    m_groupsEditorShown = false;
}

