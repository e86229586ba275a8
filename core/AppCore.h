// AppCore: the one object the interface documents talk to (context property
// "appCore"). It owns the whole project, the serial link, the firmware state
// and the device-status list for the whole run. The documents call its slots
// by name with strings, integers and booleans and react to its signals; the
// core never calls into a document.
//
// Every parameter named nameOfStation or currentNameOfStation carries a
// station identifier ("CID 100"), not a station name.
//
// The slots live in one source file per concern, named in each section
// below; the computations behind them are plain functions in headers that
// share the source's name stem (SerialLink.cpp: SerialFraming.h). Each
// public field names the sources that write it; the documents never do.
#pragma once

#include "common/Protocol.h"
#include "bulk/AddressAssignment.h"
#include "bulk/StationIo.h"
#include "checks/FindingsModel.h"
#include "common/Records.h"
#include "jobs/JobQueue.h"
#include "project/HistorySteps.h"
#include "project/KeyTableEditor.h"
#include "project/Project.h"
#include "project/Recovery.h"
#include "project/StationProtocol.h"
#include "site/Acknowledgements.h"
#include "site/RoundResults.h"
#include "site/RunLog.h"
#include "site/SiteJournal.h"
#include "site/StationMarks.h"
#include "site/StationReports.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <string>

class SerialPortWatch;
class QLoggingCategory;
struct ProjectDocument;
struct VerificationFinding;
struct VerificationRanges;
enum class VerificationRun : unsigned char;

// The ports QSerialPortInfo enumerates, followed by the device paths listed,
// separated by ':', in CONFIGURATOR_EXTRA_SERIAL_PORTS.
QStringList presentSerialPortNames();

class AppCore : public QObject, private ProjectViews
{
    Q_OBJECT
    // True while a job runs: an operation that paces the line or the network
    // (the RS232 send, the Ethernet write, reboot, delete, the firmware
    // upload). Another one started meanwhile waits in the queue.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // The project as the services reach it: its file, the modified mark,
    // the change signal, the rows and places to show (project/Project.h).
    Q_PROPERTY(Project *project READ project CONSTANT)
    // The undo history of the project (project/HistorySteps.h): undo, redo,
    // canUndo, canRedo, undoText and redoText for the Edit menu.
    Q_PROPERTY(ProjectHistory *history READ history CONSTANT)
    // The findings of the last check, which every verification window shows
    // (checks/FindingsModel.h).
    Q_PROPERTY(FindingsModel *findings READ findings CONSTANT)
    // The rows of the "Station reports" window (StationReports.h).
    Q_PROPERTY(StationReports *stationReports READ stationReports CONSTANT)
    // How long a station's acknowledgement is awaited after the last frame
    // or chunk sent to it, in seconds: the setting "stations/acknowledgementWaitSeconds".
    Q_PROPERTY(int acknowledgementWaitSeconds READ acknowledgementWaitSeconds WRITE setAcknowledgementWaitSeconds
                   NOTIFY acknowledgementWaitSecondsChanged)
    // The jobs: the one running, the queue, Stop, progress (JobQueue.h).
    Q_PROPERTY(JobQueue *jobs READ jobsObject CONSTANT)
    // The serial port's device going away (SerialPortWatch.h): deviceLost().
    Q_PROPERTY(QObject *serialLine READ serialLineObject CONSTANT)
    // The programmer window's last round (ProgrammerRounds.cpp): its summary
    // once it has ended ("37 of 40 acknowledged; not acknowledged: CID 104"),
    // whether it runs, and what can follow it. roundChanged() also comes
    // whenever a station's result changes.
    Q_PROPERTY(QString roundSummary READ roundSummary NOTIFY roundChanged)
    Q_PROPERTY(bool roundRunning READ roundRunning NOTIFY roundChanged)
    Q_PROPERTY(bool roundCanRetry READ roundCanRetry NOTIFY roundChanged)
    Q_PROPERTY(bool roundCanContinue READ roundCanContinue NOTIFY roundChanged)
    // Key tables in bulk and the kept templates (project/KeyTableEditor.h).
    Q_PROPERTY(KeyTableEditor *keyTables READ keyTables CONSTANT)
    // Stations from and to a spreadsheet (bulk/StationIo.h).
    Q_PROPERTY(StationIo *stationIo READ stationIo CONSTANT)
    // Addresses of many stations, the check of an address field (bulk/AddressAssignment.h).
    Q_PROPERTY(StationAddresses *addresses READ addresses CONSTANT)
    // What the documents ask of the station protocol: the function codes, the
    // identifiers (project/StationProtocol.h).
    Q_PROPERTY(StationProtocol *protocol READ protocol CONSTANT)
    // Recovery of unsaved changes and backups of the file a save replaces
    // (project/Recovery.h): the offers at start. Recovery.cpp.
    Q_PROPERTY(Recovery *recovery READ recovery CONSTANT)
    // The commissioning journal beside the project file and each station's
    // state from it (site/SiteJournal.h).
    Q_PROPERTY(SiteJournal *journal READ journal CONSTANT)

public:
    explicit AppCore(QObject *parent = nullptr);
    ~AppCore() override;

    // --- jobs and the waiting seam (JobQueue.h, JobClock.h) --------------------
    // Every long operation runs as a job of this queue, one at a time; every
    // fixed pause and every bounded serial wait goes through its clock
    // (jobs().setClock(): tests install one that records and returns at once).
    JobQueue &jobs() { return *m_jobs; }
    JobQueue *jobsObject() { return m_jobs.get(); }
    // Closes serialPort when its device goes away (SerialLink.cpp).
    SerialPortWatch &serialWatch() { return *m_serialWatch; }
    QObject *serialLineObject();

    // The clock acknowledgements are timed by, in milliseconds that never go
    // back; tests replace it. Read from any thread.
    std::function<qint64()> acknowledgementClock;

    // Names of the serial ports present: presentSerialPortNames() by default
    // (AppCore.cpp). Tests replace it, since pseudo-terminals are not enumerated.
    std::function<QStringList()> serialPortNames;

    // --- state, in declaration order ------------------------------------------
    // The documents reach it only through the slots below; it is public so
    // that tests and tools can set up and inspect a project directly. After
    // each field: what it holds, and the sources that write it.
    QVector<Macro> listOfMacros;                 // Macros.cpp; cleared by ProjectModel.cpp
    QVector<Station> listOfStations;             // creation or load order: StationEditing.cpp,
                                                 // ProjectFile.cpp, ProjectModel.cpp
    QVector<Group> listOfGroups;                 // Groups.cpp, ProjectFile.cpp, ProjectModel.cpp
    QVector<Station> savedListOfStations;        // reference for change detection:
    QVector<Group> savedListOfGroups;            //   ProjectFile.cpp, ProjectModel.cpp
    QVector<StationStatus> listOfStationsStatus; // programmer window rows: ProgrammerData.cpp
    // The programmer window's ticks, by station identifier, kept through every
    // refill of its list and its reopening: ProgrammerData.cpp; cleared by
    // ProjectModel.cpp and ProjectFile.cpp (they belong to one project).
    StationMarks stationMarks;
    QStringList listOfSerialPorts;               // as announced to the RS232 window: SerialLink.cpp
    QStringList listOfRecentFiles;               // most recent first, 0 = current file: read by
                                                 // AppCore.cpp, kept by ProjectFile.cpp
    QSerialPort serialPort;                      // SerialLink.cpp
    int serialSpeed = 0;                         // SerialLink.cpp
    int languageState = 0;                       // 0 English, 1 Russian: AppCore.cpp
    QString firmwareDateTime;                    // FirmwareEncryption.cpp
    QString firmwareFileName;                    // FirmwareEncryption.cpp
    QString portName;                            // the last port listed: SerialLink.cpp
    QString firmwareVersion;                     // FirmwareEncryption.cpp; cleared by FirmwareUpload.cpp
    QString firmwareSubVersion;                  // FirmwareEncryption.cpp; cleared by FirmwareUpload.cpp
    QString currentNetworkCard;                  // NetworkSending.cpp
    QString openedPortName;                      // SerialLink.cpp
    QByteArray firmwareData;                     // cipher text + 16 raw MD5 bytes: FirmwareEncryption.cpp;
                                                 // cleared by FirmwareUpload.cpp, ProjectModel.cpp
    // Fixed when the core is made, from Protocol.h; no source writes them.
    QString multicastAddress = QLatin1String(Protocol::multicastGroup);
    int minPriorityOfKey = Protocol::keyPriorities.min;
    int maxPriorityOfKey = Protocol::keyPriorities.max;
    int minModeOfKey = Protocol::keyModes.min;
    int maxModeOfKey = Protocol::keyModes.max;
    int minCidId = Protocol::stationNumbers.min;
    int maxCidId = Protocol::stationNumbers.max;
    int minNumberOfKey = Protocol::keyNumbers.min;
    int maxNumberOfKey = Protocol::keyNumbers.max;
    quint16 udpPort = Protocol::udpPort;
    bool newProject = true; // ProjectFile.cpp, ProjectModel.cpp
    // This run's writes, uploads, acknowledgements and encrypted images, for
    // the commissioning report: SerialLink.cpp, EthernetCommands.cpp,
    // FirmwareUpload.cpp, FirmwareEncryption.cpp, ProgrammerData.cpp.
    RunLog runLog;

    bool isBusy() const { return m_jobs && m_jobs->isBusy(); }

    // NetworkSending.cpp: the IPv4 addresses of the interface with this name,
    // joined by ", "; empty when it has none or there is no such interface.
    // Shown beside the card's name, so that the user can tell the cards apart.
    Q_INVOKABLE QString networkCardAddresses(QString name) const;

    // --- acknowledgements (Acknowledging.cpp) ---------------------------------
    StationReports *stationReports() const { return m_stationReports; }
    int acknowledgementWaitSeconds() const;
    void setAcknowledgementWaitSeconds(int seconds);
    // A frame or chunk went to the station with this identifier ("CID 100"),
    // or to every project station: its acknowledgement is awaited from now.
    // Any thread.
    // newWrite: the first frame or chunk of a write (see AcknowledgementTracker::noteSent).
    void noteSentToStation(AckKind kind, const QString &stationId, bool newWrite = true);
    void noteSentToStations(AckKind kind, const QVector<int> &numbers, bool newWrite = true);
    // The numbers of these stations' identifiers, for noteSentToStations.
    static QVector<int> stationNumbers(const QVector<Station> &stations);

    // --- rounds of the programmer window (ProgrammerRounds.cpp) ---------------
    // The frames and time of a write of these stations: "stations", "frames",
    // "pacingMs", "notBuilt" and "text", the plan as the question says it.
    Q_INVOKABLE QVariantMap planWrite(QStringList ids) const;
    // operation "write", "delete" or "reboot": one job for these stations in
    // this order; the job's id, 0 when nothing was started (a round runs).
    Q_INVOKABLE int startRound(QString operation, QStringList ids);
    // A write again, of the last round's stations that did not acknowledge.
    Q_INVOKABLE int retryUnacknowledged();
    // After a stop: the stations of the round not yet sent.
    Q_INVOKABLE int continueRound();
    // The result column: "waiting", "sent 12:34:56", "acknowledged 12:34:58"...
    Q_INVOKABLE QString roundResultText(QString id) const;
    // The results as CSV (path a local file or its URL); false when it was not written.
    Q_INVOKABLE bool exportRoundResultsCsv(QString path);
    QString roundSummary() const;
    bool roundRunning() const { return m_roundJob != 0; }
    bool roundCanRetry() const;
    bool roundCanContinue() const { return m_roundJob == 0 && m_roundCanContinue; }
    const RoundResults &round() const { return m_round; }

    // The serial line's "Ok" for this station, as a row of the station reports.
    void addSerialOkReport(const QString &stationID);
    // Where the station stands: AckState as an int, for the windows.
    Q_INVOKABLE int acknowledgementState(QString stationId, bool firmware) const;
    AcknowledgementTracker::Status acknowledgementStatus(AckKind kind, const QString &stationId) const;

    // --- ticks of the programmer window (ProgrammerData.cpp) ------------------
    // Kept here by station identifier.
    Q_INVOKABLE bool isStationTicked(QString nameOfStation) const { return stationMarks.isTicked(nameOfStation); }
    // The ticked stations of the project, in project order (an identifier
    // ticked once counts once).
    Q_INVOKABLE QStringList tickedStations() const;

    // --- the services ------------------------------------------------------------
    // The project's records, file and change signal for the services; every
    // change of the project goes through its history.
    Project *project() const { return m_project.get(); }
    ProjectHistory *history() const;
    // The findings of the last check (Verification.cpp fills them).
    FindingsModel *findings() const { return m_findings; }
    KeyTableEditor *keyTables() const { return m_keyTables.get(); }
    StationIo *stationIo() const { return m_stationIo.get(); }
    StationAddresses *addresses() const { return m_addresses.get(); }
    StationProtocol *protocol() const { return m_protocol.get(); }
    // Inactive until the application starts it (Recovery::start).
    Recovery *recovery() const { return m_recovery.get(); }
    SiteJournal *journal() const { return m_journal.get(); }

    // --- firmware window defaults (FirmwareEncryption.cpp) --------------------
    // Settings, empty when unset.
    // "firmware/defaultKey": the key that pre-fills the key field. It lives
    // only in the user's settings, never in the code or a log.
    Q_INVOKABLE QString defaultFirmwareKey() const;
    // "firmware/defaultFileUrl": the image URL the window shows at first.
    Q_INVOKABLE QString defaultFirmwareFileUrl() const;
    // Why this text cannot be the firmware key (16 printable ASCII
    // characters), for the user; empty when it can. Never contains the key.
    Q_INVOKABLE QString firmwareKeyProblem(QString key) const;
    // The versions of the image encrypted last, as the firmware window shows
    // them ("01.07"; Firmware::shownVersions); empty before the first.
    Q_INVOKABLE QString firmwareVersionText() const;

public slots:
    // --- language (AppCore.cpp) ---------------------------------------------
    void setCurrentLanguage(int lang);

    // --- project model and change tracking (ProjectModel.cpp) -----------------
    void checkChanges(bool state);
    void needCloseMainWindow();
    void exitActionFromMenu();
    void resetCurrentStateForProject();

    // --- station and key editing (StationEditing.cpp) ---------------------------
    void saveStation(QString nameOfStation, QString idOfStation, QString ipOfStation);
    void deleteStation(QString nameOfStation);
    void addNewKeyBlock(QString nameOfStation);
    void deleteBlock(QString nameOfStation, QString uidOfKey);
    void updateStationName(QString currentNameOfStation, QString newNameOfStation);
    void updateStationId(QString currentNameOfStation, QString newNameOfId);
    void updateStationIp(QString currentNameOfStation, QString newIP);
    void updateStationMaskNetwork(QString currentNameOfStation, QString newMaskNetwork);
    void updateStationGateway(QString currentNameOfStation, QString newGateway);
    void updateKeySubscriberNumberOfKey(QString nameOfStation, QString uidOfKey, QString numberOfKey);
    void updateKeySubscriberNameOfKey(QString nameOfStation, QString uidOfKey, QString nameOfKey);
    void updateKeySubscriberFunctionOfKey(QString nameOfStation, QString uidOfKey, QString functionOfKey);
    void updateKeySubscriberAssignedOfKey(QString nameOfStation, QString uidOfKey, QString assignedOfKey);
    void updateKeySubscriberPriorityOfKey(QString nameOfStation, QString uidOfKey, QString priorityOfKey);
    void updateKeySubscriberModeOfKey(QString nameOfStation, QString uidOfKey, QString modeOfKey);
    void saveIP(QString newIpFromQml);

    // --- views and relays (Views.cpp) -------------------------------------------
    void getListOfStations();
    void getListOfStationsRs232();
    void getListOfStationsFirmware();
    void getCurrentNameOfStationsAndGroups(QString nameItem);
    void getCurrentNameOfStationsRs232(QString nameItem);
    void receiveFromQmlSubscriber(QString str, int number);
    void sendCurrentIndexOfDigitalStation(int index, QString nameOfStation);
    void getSubscriberListPriorityOfKeys(QString nameOfStation, QString uidOfKey);
    void sendPositionInListOfStation();
    void updateAllViews();
    void updateAllViewsWithPostion();
    void getCurrentIndexInList();

    // --- groups (Groups.cpp) -------------------------------------------------------
    void createGroup(QString nameOfGroup, QString idOfGroup);
    void deleteGroup(QString nameOfGroup);
    void addNewStationToGroup(QString nameOfGroup, QString nameOfStation);
    void deleteStationFromGroup(QString nameOfGroup, QString nameOfStation);
    void updateViewListOfGroups(QString nameOfGroup);
    void updateViewListOfGroups(int indexOfGroup);
    void upgradeListOfGroupsIdent(int indexOfGroup, QString ident);
    void upgradeListOfGroupsName(int indexOfGroup, QString name);
    void getListOfStationsAndGroups();
    void enableVisibleGroups();

    // --- macros (Macros.cpp) -------------------------------------------------------
    void receiveFromQmlMacro(QString nameOfMacro, int nameOfPriority, QString nameOfMsg, int nameOfRepeat);
    void changesOfMacro(QString nameOfMacro, int nameOfPriority, QString nameOfMsg, int nameOfRepeat);
    void getListOfMacros();
    void fillMacro(QString name);
    void removeMacro(int number);

    // --- project file and recent files (ProjectFile.cpp) ------------------------------
    void saveListOfStationAndGroupsQJson();
    void saveListOfStationAndGroupsQJson(QString nameSave);
    void loadListOfStationAndGroupsQJson(QString nameLoad);
    void loadListOfStationAndGroupsQJson();
    void updateInfoAboutListFiles();

    // --- verification (Verification.cpp) ---------------------------------------------
    bool startVerificationStations();
    bool startVerificationGroups();
    void startVerificationStation();
    void startVerificationStation(QString name);
    bool ipVerification(QString ip);
    bool keyVerification(QString stationName, QString keyNumber);
    bool functionVerification(QString functionName);

    // --- serial link (SerialLink.cpp) ---------------------------------------------------
    void receiveFromQmlOpenPort(QString dev, int speed);
    void receiveFromQmlClosePort();
    void receiveInformationAboutPort();
    void updateListOfUsbUarts();
    void sendConfigJsonToStation(QString stationID);

    // --- Ethernet commands (EthernetCommands.cpp) ------------------------------------------
    void sendConfigJsonToStationByEthernet(QString stationID, QString toId);
    void requestSendJson();
    void rebootMcuByJson(QString nameId);
    void writeConfigMcuByJson(QString nameId);
    void deleteConfigMcuByJson(QString nameId);
    bool receiveDataByUdpMulticast(QByteArray data, QString Ip);

    // --- network card and sending (NetworkSending.cpp) ---------------------------------
    void getNetworkList();
    void saveCurrentNetworkCard(QString newNetworkCard);
    bool sendDataByUdp(QByteArray data, QString Ip);
    bool sendDataByUdpMulticast(QByteArray data, QString Ip);

    // --- programmer window data (ProgrammerData.cpp) ---------------------------------
    void readStatusFromStations(QString nameID);
    // Its first half without the "who": every row grey again, the next
    // report refills the window.
    void resetStationsStatus();
    void getInformationForProgrammerWindow();
    void statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson, QString ipJson);
    void getStatusMsg(QString id, QString msg);
    // A station reported a configuration or a firmware image taken (the
    // receiver's statusConfigurationLoad and statusFirmwareLoad, connected at
    // start-up); idDevice is the decimal device number. Only recorded in runLog.
    void noteConfigurationAccepted(QString idDevice);
    void noteFirmwareAccepted(QString idDevice);
    // How a device report stands against the project: "green" (a project
    // station at its address), "red" (a project station reporting another
    // address) or "not in project". The programmer window's colours.
    QString reportState(QString idJson, QString ipJson) const;
    // The status list as it is, for the window: clearListOfStationsStatus(),
    // then fillInfoForProgrammerWindowByJson() per entry. Reports then come
    // as programmerRowChanged().
    void getStatusListForProgrammerWindow();
    // Ticks or unticks a station in the programmer window; announced with
    // stationTickChanged() when it changes.
    void setStationTicked(QString nameOfStation, bool ticked);
    // Ticks or unticks every station of the project; announced once, with
    // stationTicksChanged().
    void setAllStationsTicked(bool ticked);
    // Ticks these stations and unticks every other; announced once.
    void setTickedStations(QStringList ids);

    // --- acknowledgements (Acknowledging.cpp) --------------------------------------------
    // The status receiver's statusConfigurationLoad and statusFirmwareLoad
    // (idDevice the decimal station number): judged against what this run
    // sent; an awaited one becomes a row of the station reports and
    // createWindowStatus, anything else a bounded log line.
    void configurationAcknowledged(QString idDevice);
    void firmwareAcknowledged(QString idDevice);
    // Reports the stations whose wait has passed (run by a timer).
    void expireAcknowledgementWaits();
    // Writes the count of unexpected acknowledgements not logged (run by a
    // timer once they stop).
    void flushUnexpectedAcknowledgements();

    // --- firmware (FirmwareEncryption.cpp; the upload: FirmwareUpload.cpp) ---------------
    void encryptionBinFile(QUrl pathFile, QString key, QString dateTime);
    std::string hexStr(QByteArray data);
    QByteArray strHex(std::string data);
    void startLoadFirmware(QString stationID, bool state);

signals:
    // The signals are grouped as the slots are, by the source that emits them.
    // project model (ProjectModel.cpp; the counters also ProjectFile.cpp, Views.cpp)
    void closeMainWindow();
    void windowChangesBeforeSave();
    void windowChangesMenuSave();
    void exitFromMenu();
    void clearListOfStations();
    void clearListOfGroups();
    void clearVisibleSubsriber();
    void setCounterDigitalStation(int idSetStaion);
    void setCounterGroup(int idSetStaion);

    // station editing (StationEditing.cpp; the key rows also Views.cpp)
    void sendListNameOfElements(QString uidOfKeyAdd, QString numberOfKeyAdd, QString nameOfKeyAdd,
                                QString functionOfKeyAdd, QString assignedKeyAdd);
    void nextIp(int num1, int num2, int num3, int num4);

    // views and relays (Views.cpp; Groups.cpp and ProjectFile.cpp refill lists too)
    void sendListOfStations(QString nameOfStation, QString nameOfId);
    void listOfStationsAndGroups(QString itemForAdding, QString nameStationAdding);
    void sendToQmlSubscriberAssignment(QString strAssignmentName);
    void sendToQmlSubscriberAssignmentRs232(QString strAssignmentName);
    void sendToQmlSubscriberAssignmentFirmware(QString strAssignmentName);
    void sendToQmlSubscriber(QString str, int number);
    void getCurrentPositionListOfStation();
    void restoreCurrentPositionListOfStation();
    void sendVisibleSubsriber(bool stateOnVisible);
    void sendVisibleGroups(bool stateOnVisible);
    void sendUpdateListOfStationResize();
    void sendNameOfStation(int indexOfStationFromList, QString nameOfStationList);
    void sendInfoNetworkAboutTheStation(QString nameOfStationMain, QString nameOfId, QString nameIP,
                                        QString nameMaskNetwork, QString nameGateway);
    void sendInfoPrioriryKeysAboutTheStation(QString modeKeyStation, QString prioriryKeyStation);
    void sendClearAllListOfStations();
    void sendUpdateListOfStationsFromFile(QString nameOfStation, QString nameOfId);
    void sendClearAllListOfGroups();
    void sendUpdateListOfGroupsFromFile(QString nameOfGroup, QString nameOfId);

    // groups (Groups.cpp)
    void sendClearListOfStations();
    void sendUpdateListOfStations(QString nameOfStation, QString nameOfId);
    void sendClearListOfParts();
    void sendNumberOfErrorIndex(int numberOfErrorIndex);
    void sendNumberOfCorrectIndex(int numberOfCorrectIndex);
    void sendIndexCorrectDataIdentListOfGroups(int index, QString dataIdent);
    void sendIndexCorrectDataNameListOfGroups(int index, QString dataName);

    // macros (Macros.cpp)
    void sendListNameOfMacro(QString name);
    void sendErrorMacroExists();
    void sendErrorMacroExistsChanges();
    void sendSelectedMacro(int numberOfMacro, QString nameOfMacro, int nameOfPriority, QString nameOfMsg,
                           int nameOfRepeat);

    // project file and recent files (ProjectFile.cpp)
    void historyOfFiles(QString file1, QString file2, QString file3);

    // verification (Verification.cpp)
    void sendWrongGeneric();
    void sendOkGeneric();
    void sendWrongName(QString nameOfStation);
    void sendWrongNameId(QString nameOfStation);
    void sendWrongTypeAssign(QString nameOfStation);
    void sendWrongIdKeyNotValid(QString nameOfStation);
    void sendWrongIp(QString nameOfStation);
    void sendWrongMask(QString nameOfStation);
    void sendWrongGateway(QString nameOfStation);
    void sendWrongNumberKeyNotValid(QString nameOfStation);
    void sendWrongFunctionKeys(QString nameOfStation);
    void sendWrongCidId(QString nameOfStation);
    void sendWrongMode(QString nameOfStation);
    void sendWrongPriority(QString nameOfStation);
    void sendWrongNameInGroupsId(QString nameOfGroup);
    void getStartVerificationStation();

    // serial link (SerialLink.cpp; createWindowStatus also ProgrammerData.cpp)
    void sendToQmlPortSerial(QString portSerialTxt);
    void sendToQmlPortSerialDeleteIndex(int deleteIndex);
    void sendToQmlPortSerialDeleteAll();
    void sendToQmlPortOpenedPort(QString openedPort);
    void createWindowStatus(QString idDevice, QString msgDevice);
    // What the station sent back after the last frame of an RS232 send
    // (empty when nothing came), before it is judged.
    void serialAnswerReceived(QByteArray answer);
    // The port could not be opened; reason is the system's text.
    void serialPortOpenFailed(QString dev, QString reason);

    // Ethernet commands (EthernetCommands.cpp)
    void sendJsonUseSelectedBox();

    // network card and sending (NetworkSending.cpp)
    void addNetworkListGroups(QString nameOfNetworkList);
    void addNetworkListGroupsOn(QString nameOfNetworkList);
    void needSelectNetworkCard();

    // programmer window data (ProgrammerData.cpp)
    void fillInfoForProgrammerWindow(QString fillNumber, QString fillName, QString fillIp);
    void fillInfoForProgrammerWindowByJson(QString fillNumber, QString fillName, QString fillIp, QString fillColor,
                                           QString fillMac, QString fillVersion, QString fillNameFware);
    void clearListOfStationsStatus();
    // Comes right before the fillInfoForProgrammerWindowByJson of a red row:
    // the address the device reported, which differs from the project's.
    void reportedAddressForProgrammerWindow(QString fillNumber, QString reportedIp);

    // acknowledgements (Acknowledging.cpp): a station's state changed (state an AckState; firmware
    // false for a configuration). The programmer window's result column.
    void acknowledgementChanged(QString stationId, bool firmware, int state);
    void acknowledgementWaitSecondsChanged();

    // rounds of the programmer window (ProgrammerRounds.cpp)
    void roundChanged();
    void roundResultsExported(QString path, int stations);
    void roundResultsExportFailed(QString path, QString reason);

    // ProgrammerData.cpp: one device's row after its report, in place of the whole list
    // (statusChangedJson refills the whole list only when the window does not
    // show the status list yet: the first report after a request or after
    // the window opened). row is the entry's place in listOfStationsStatus.
    void programmerRowChanged(int row, QString fillNumber, QString fillName, QString fillIp, QString fillColor,
                              QString fillMac, QString fillVersion, QString fillNameFware);
    void stationTickChanged(QString nameOfStation, bool ticked);
    // Many ticks changed at once (tick all, a new project): read them again.
    void stationTicksChanged();

    // Progress of the long operations (each station of a job has its own;
    // SerialLinkJob.cpp, EthernetJobs.cpp, FirmwareUploadJob.cpp; busyChanged:
    // JobQueue.cpp), so that their windows never look dead:
    // operation is "rs232", "ethernet" or "firmware"; done counts the frames
    // or chunks handed over out of total; msLeft is the pacing still ahead
    // (-1 when unknown). On the serial line done == total while the answer is
    // awaited. Every started operation finishes, ok or not.
    void operationStarted(QString operation, int total);
    void operationProgress(QString operation, int done, int total, int msLeft);
    void operationFinished(QString operation, bool ok);
    void busyChanged(bool busy);

    // firmware (FirmwareEncryption.cpp)
    void sendEncFileName(QString encFileName);
    void sendMD5FileName(QString MD5);
    void sendSizeFileName(QString sizeFile);
    // An encryption run produced nothing: the image could not be read (or is
    // empty, too large or not a regular file) or the key is not 16 printable
    // ASCII characters. reason is for the user; it never holds the key.
    void firmwareEncryptionFailed(QString path, QString reason);

private:
    // ProjectModel.cpp: another project took the place of the open one
    // (Project::replaced): this run's record for the report (runLog's
    // operations, the scan in listOfStationsStatus) and the offer to continue
    // the last job end with the project they were of.
    void leavePreviousProject();

    // --- the views, as the services reach them (Views.cpp, History.cpp) ---
    void addStation(const QString &name, const QString &id, const QString &ip) override;
    void stationsAppended(const QVector<Station> &stations) override;
    void newKeysAnnounced(const QVector<StationKey> &keys) override;
    void refillStations() override { refillStationViews(); }
    void refillGroups() override { refillGroupViews(); }
    QString editorStation() const override { return m_editorStation; }
    bool groupsEditorShown() const override { return m_groupsEditorShown; }
    void showGroupsEditor() override { enableVisibleGroups(); }
    void showStation(int index, bool fieldsOnly) override;
    void hideStationEditor() override;

    Station *findStation(const QString &id);
    const Station *stationWithId(const QString &id) const;

    // The station whose key rows sendCurrentIndexOfDigitalStation is
    // sending (its place in listOfStations), -1 otherwise: the key table
    // checks each row's number as it arrives, and finding the station anew
    // for each of 128 rows walked the whole site each time.
    int m_keyRowsOf = -1;

    // --- project file (private, ProjectFile.cpp) ---
    // Replaces the file through a temporary one; on failure logs, emits
    // projectSaveFailed and returns false.
    bool writeProjectFile(const QString &path, const QByteArray &document);
    void rememberRecentFile(const QString &path);
    void writeHistory();
    // Reads a project file; with highestStationCounter false the counter comes
    // from the last station ("configure.txt"). False when nothing was loaded.
    bool loadProjectFile(const QString &path, bool highestStationCounter);
    // Its second half: the records read become the project and its saved copy.
    void installProject(ProjectDocument document, bool highestStationCounter);

    // --- recovery (private, Recovery.cpp) ---
    void setUpRecovery();
    // A recovered document as the unsaved project of `file`.
    bool restoreRecoveredProject(QByteArray document, const QString &file, QString *reason);

    // Where each station of listOfStationsStatus is, by identifier
    // (ProgrammerData.cpp).
    void indexStatusRows();

    // --- views (private, Views.cpp) ---
    // The two halves of updateAllViews: the navigator's refill, the groups
    // editor's.
    void refillStationViews();
    void refillGroupViews();

    // --- what the editors show (private, History.cpp) ---
    void followShownViews();

    // --- verification (private, Verification.cpp) ---
    VerificationRanges verificationRanges() const;
    // Logs, records and announces the errors among findings (stations' or
    // groups'), each: critical log, error-text line, sendWrongGeneric(), the
    // rule's own signal. True when there were none.
    bool announceErrors(const QVector<VerificationFinding> &findings, bool groups, VerificationRun run);

    // --- acknowledgements (private, Acknowledging.cpp) ---
    void setUpAcknowledgements();
    void judgeAcknowledgement(AckKind kind, const QString &idDevice);
    void scheduleAcknowledgementTimer();
    qint64 ackNow() const { return acknowledgementClock(); }

    StationReports *m_stationReports = nullptr; // child
    mutable QMutex m_ackMutex;                  // the tracker: sends may come from another thread
    AcknowledgementTracker m_acks;
    UnexpectedAcknowledgementLog m_unexpectedLog;
    QTimer m_ackTimer;
    QTimer m_unexpectedQuietTimer;

    // --- rounds (private, ProgrammerRounds.cpp) ---
    void setUpRounds();
    int runRound(const QStringList &ids);
    void followRound();
    void endRound(int jobId);

    RoundResults m_round;
    int m_roundJob = 0; // the job of the round under way; 0 when none
    QStringList m_roundJobStations;
    int m_roundCursor = 0; // the job's stations before it are through
    qint64 m_roundStartMs = 0;
    bool m_roundCanContinue = false;

    // --- firmware (private, FirmwareEncryption.cpp) ---
    // Forgets the image made before and emits firmwareEncryptionFailed.
    void encryptionFailed(const QString &path, const QString &reason);

    // --- serial link (private) ---

    // --- Ethernet and network (private) ---


    // --- programmer data (private, ProgrammerData.cpp) ---
    // The programmer window shows listOfStationsStatus (rather than the
    // project's rows, or a list rebuilt since): reports change single rows.
    bool m_programmerShowsStatus = false;
    QHash<QString, QVector<int>> m_statusRows;

    // --- firmware (private) ---

    std::unique_ptr<Project> m_project;
    // What the editors show, for the views after an undo or redo: the
    // station editor's station (empty when hidden), the groups editor.
    QString m_editorStation;
    bool m_groupsEditorShown = false;

    // --- verification state (Verification.cpp) ---
    FindingsModel *m_findings; // child
    int m_stationChecks = 0;   // single-station runs that found their station

    std::unique_ptr<KeyTableEditor> m_keyTables;
    std::unique_ptr<StationIo> m_stationIo;
    std::unique_ptr<StationAddresses> m_addresses;
    std::unique_ptr<StationProtocol> m_protocol;
    std::unique_ptr<Recovery> m_recovery; // before the project it reads goes
    std::unique_ptr<SiteJournal> m_journal; // follows the project

    // Before serialPort goes.
    std::unique_ptr<SerialPortWatch> m_serialWatch;
    // Last: the jobs go before the state they use.
    std::unique_ptr<JobQueue> m_jobs;
};
