// AppCore: the one object the interface documents talk to (context property
// "appCore"), the facade of the core. It owns the whole project, the serial
// link, the firmware state and the device-status list for the whole run, and
// the services beneath it. The documents call its slots by name with
// strings, integers and booleans and react to its signals; the core never
// calls into a document.
//
// It carries the specified slots, signals and fields and nothing else; every
// capability beyond them is a service of its own, one CONSTANT property
// each (appCore.project, appCore.jobs, appCore.rounds, ...), which the
// documents call there. A service reaches the project through Project and
// its views, never through the facade.
//
// Every parameter named nameOfStation or currentNameOfStation carries a
// station identifier ("CID 100"), not a station name.
//
// The slots live in one source file per concern, named in each section
// below; the computations behind them are plain functions in headers that
// share the source's name stem (SerialLink.cpp: SerialFraming.h). Each
// public field names the sources that write it; the documents never do.
#pragma once

#include "bulk/AddressAssignment.h"
#include "bulk/StationIo.h"
#include "checks/FindingsModel.h"
#include "common/Protocol.h"
#include "common/Records.h"
#include "delivery/FirmwareSettings.h"
#include "delivery/NetworkCards.h"
#include "delivery/SerialLinkJob.h"
#include "delivery/SerialPortWatch.h"
#include "delivery/SerialPorts.h"
#include "jobs/JobContext.h"
#include "jobs/JobQueue.h"
#include "project/HistorySteps.h"
#include "project/KeyTableEditor.h"
#include "project/Project.h"
#include "project/Recovery.h"
#include "project/StationProtocol.h"
#include "site/ProgrammerData.h"
#include "site/ProgrammerRounds.h"
#include "site/RunLog.h"
#include "site/JournalRecorder.h"
#include "site/SiteJournal.h"
#include "site/StationAcknowledgements.h"
#include "site/StationReports.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <memory>
#include <string>

struct ProjectDocument;
struct VerificationFinding;
struct VerificationRanges;
enum class VerificationRun : unsigned char;

class AppCore : public QObject, private ProjectViews, private JobObserver, private SerialChannel
{
    Q_OBJECT
    // The services, each with its own slots, signals and properties.
    // The project as the services reach it: its file, the modified mark,
    // the change signal, the rows and places to show (project/Project.h).
    Q_PROPERTY(Project *project READ project CONSTANT)
    // The undo history of the project (project/HistorySteps.h): undo, redo,
    // canUndo, canRedo, undoText and redoText for the Edit menu.
    Q_PROPERTY(ProjectHistory *history READ history CONSTANT)
    // The findings of the last check, which every verification window shows
    // (checks/FindingsModel.h).
    Q_PROPERTY(FindingsModel *findings READ findings CONSTANT)
    // The jobs: the one running, the queue, Stop, an operation's progress,
    // whether one runs (jobs/JobQueue.h).
    Q_PROPERTY(JobQueue *jobs READ jobs CONSTANT)
    // The rows of the "Station reports" window (site/StationReports.h).
    Q_PROPERTY(StationReports *stationReports READ stationReports CONSTANT)
    // What this run awaits from the stations, the wait, the one entry point
    // for an acknowledgement (site/StationAcknowledgements.h).
    Q_PROPERTY(StationAcknowledgements *acknowledgements READ acknowledgements CONSTANT)
    // The programmer window's rounds and their results (site/ProgrammerRounds.h).
    Q_PROPERTY(ProgrammerRounds *rounds READ rounds CONSTANT)
    // The programmer window's rows after reports, and its ticks (site/ProgrammerData.h).
    Q_PROPERTY(ProgrammerData *programmer READ programmer CONSTANT)
    // This run's writes, uploads, acknowledgements and encrypted images, for
    // the commissioning report (site/RunLog.h).
    Q_PROPERTY(RunLog *runLog READ runLog CONSTANT)
    // Key tables in bulk and the kept templates (project/KeyTableEditor.h).
    Q_PROPERTY(KeyTableEditor *keyTables READ keyTables CONSTANT)
    // Stations from and to a spreadsheet (bulk/StationIo.h).
    Q_PROPERTY(StationIo *stationIo READ stationIo CONSTANT)
    // Addresses of many stations, the check of an address field (bulk/AddressAssignment.h).
    Q_PROPERTY(StationAddresses *addresses READ addresses CONSTANT)
    // What the documents ask of the station protocol: the function codes, the
    // fixed keys, the identifiers (project/StationProtocol.h).
    Q_PROPERTY(StationProtocol *protocol READ protocol CONSTANT)
    // The firmware window's defaults, its key rule and a failed encryption
    // (delivery/FirmwareSettings.h).
    Q_PROPERTY(FirmwareSettings *firmware READ firmware CONSTANT)
    // The serial ports present and what a send over the line tells (delivery/SerialPorts.h).
    Q_PROPERTY(SerialPorts *serial READ serial CONSTANT)
    // The serial port's device going away (delivery/SerialPortWatch.h): deviceLost().
    Q_PROPERTY(SerialPortWatch *serialLine READ serialLine CONSTANT)
    // The network cards' addresses (delivery/NetworkCards.h).
    Q_PROPERTY(NetworkCards *network READ network CONSTANT)
    // Recovery of unsaved changes and backups of the file a save replaces
    // (project/Recovery.h): the offers at start (Recovery.cpp).
    Q_PROPERTY(Recovery *recovery READ recovery CONSTANT)
    // The commissioning journal beside the project file and each station's
    // state from it (site/SiteJournal.h).
    Q_PROPERTY(SiteJournal *journal READ journal CONSTANT)

public:
    explicit AppCore(QObject *parent = nullptr);
    ~AppCore() override;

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

    // --- the services, one accessor each -----------------------------------------
    Project *project() const { return m_project.get(); }
    ProjectHistory *history() const;
    FindingsModel *findings() const { return m_findings.get(); }
    // Every long operation runs as a job of this queue, one at a time; every
    // fixed pause and every bounded serial wait goes through its clock
    // (jobs()->setClock(): tests install one that records and returns at once).
    JobQueue *jobs() const { return m_jobs.get(); }
    StationReports *stationReports() const { return m_stationReports.get(); }
    StationAcknowledgements *acknowledgements() const { return m_acknowledgements.get(); }
    ProgrammerRounds *rounds() const { return m_rounds.get(); }
    ProgrammerData *programmer() const { return m_programmer.get(); }
    RunLog *runLog() const { return m_runLog.get(); }
    KeyTableEditor *keyTables() const { return m_keyTables.get(); }
    StationIo *stationIo() const { return m_stationIo.get(); }
    StationAddresses *addresses() const { return m_addresses.get(); }
    StationProtocol *protocol() const { return m_protocol.get(); }
    FirmwareSettings *firmware() const { return m_firmware.get(); }
    SerialPorts *serial() const { return m_serial.get(); }
    // Closes serialPort when its device goes away (SerialLink.cpp).
    SerialPortWatch *serialLine() const { return m_serialLine.get(); }
    NetworkCards *network() const { return m_network.get(); }
    // Inactive until the application starts it (Recovery::start).
    Recovery *recovery() const { return m_recovery.get(); }
    SiteJournal *journal() const { return m_journal.get(); }
    JournalRecorder *journalRecorder() const { return m_journalRecorder.get(); }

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
    void getInformationForProgrammerWindow();
    void statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson, QString ipJson);
    void getStatusMsg(QString id, QString msg);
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

    // firmware (FirmwareEncryption.cpp)
    void sendEncFileName(QString encFileName);
    void sendMD5FileName(QString MD5);
    void sendSizeFileName(QString sizeFile);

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

    // --- what the jobs tell (EthernetCommands.cpp, FirmwareUpload.cpp) ---
    // The context of a starting job: the project, the card, the group and
    // port, the firmware image.
    JobContext jobContext() const;
    void networkCardNeeded() override;
    void firmwareSent(const QByteArray &image) override;

    // --- the serial line of a send (SerialLink.cpp) ---
    QSerialPort &port() override { return serialPort; }
    QString deviceName() const override { return openedPortName; }
    bool projectPasses() override { return startVerificationStations(); }
    void answerReceived(const QByteArray &answer) override;
    void confirmed(const QString &stationID) override;
    SerialPortWatch &watch() override { return *m_serialLine; }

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

    // --- firmware (private, FirmwareEncryption.cpp) ---
    // Forgets the image made before and tells the firmware window.
    void encryptionFailed(const QString &path, const QString &reason);

    // What the editors show, for the views after an undo or redo: the
    // station editor's station (empty when hidden), the groups editor.
    QString m_editorStation;
    bool m_groupsEditorShown = false;
    int m_stationChecks = 0; // single-station runs that found their station (Verification.cpp)

    // The services, after the fields they are given; the jobs go first of
    // all when the core goes (~AppCore), before the state they use.
    std::unique_ptr<Project> m_project;
    std::unique_ptr<FindingsModel> m_findings;
    std::unique_ptr<StationReports> m_stationReports;
    std::unique_ptr<RunLog> m_runLog;
    std::unique_ptr<KeyTableEditor> m_keyTables;
    std::unique_ptr<StationIo> m_stationIo;
    std::unique_ptr<StationAddresses> m_addresses;
    std::unique_ptr<StationProtocol> m_protocol;
    std::unique_ptr<FirmwareSettings> m_firmware;
    std::unique_ptr<SerialPorts> m_serial;
    std::unique_ptr<SerialPortWatch> m_serialLine; // before serialPort goes
    std::unique_ptr<NetworkCards> m_network;
    std::unique_ptr<ProgrammerData> m_programmer;
    std::unique_ptr<Recovery> m_recovery; // before the project it reads goes
    std::unique_ptr<SiteJournal> m_journal; // follows the project
    std::unique_ptr<JobQueue> m_jobs;
    std::unique_ptr<StationAcknowledgements> m_acknowledgements;
    std::unique_ptr<ProgrammerRounds> m_rounds;
    // What the jobs did, into the journal.
    std::unique_ptr<JournalRecorder> m_journalRecorder;
};
