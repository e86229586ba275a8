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
#include "common/Records.h"
#include "jobs/JobQueue.h"
#include "site/Acknowledgements.h"
#include "site/RoundResults.h"
#include "site/RunLog.h"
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

class FindingsModel;
class ProjectHistory;
class Recovery;
struct ProjectDocument;
class QLoggingCategory;
struct HistoryPlace;
struct VerificationFinding;
struct VerificationRanges;
enum class VerificationRun : unsigned char;

// The ports QSerialPortInfo enumerates, followed by the device paths listed,
// separated by ':', in CONFIGURATOR_EXTRA_SERIAL_PORTS.
QStringList presentSerialPortNames();

class AppCore : public QObject
{
    Q_OBJECT
    // True while a job runs: an operation that paces the line or the network
    // (the RS232 send, the Ethernet write, reboot, delete, the firmware
    // upload). Another one started meanwhile waits in the queue.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // The file the project was loaded from or last saved to; empty for a
    // new project. Save writes there without asking.
    Q_PROPERTY(QString projectFilePath READ projectFilePath NOTIFY projectStateChanged)
    // The project differs from its file (or, when new, from an empty one),
    // as of the last refreshProjectState().
    Q_PROPERTY(bool projectModified READ isProjectModified NOTIFY projectStateChanged)
    // The undo history of the project (a ProjectHistory, HistorySteps.h):
    // canUndo, canRedo, undoText and redoText for the Edit menu, changed().
    Q_PROPERTY(QObject *history READ historyObject CONSTANT)
    // Recovery of unsaved changes and backups of the file a save replaces
    // (a Recovery, project/Recovery.h): the offers at start. Recovery.cpp.
    Q_PROPERTY(QObject *recovery READ recoveryObject CONSTANT)
    // The findings of the last check (a FindingsModel), which every
    // verification window shows.
    Q_PROPERTY(QObject *findings READ findingsObject CONSTANT)
    // The rows of the "Station reports" window (StationReports.h).
    Q_PROPERTY(StationReports *stationReports READ stationReports CONSTANT)
    // How long a station's acknowledgement is awaited after the last frame
    // or chunk sent to it, in seconds: the setting "stations/acknowledgementWaitSeconds".
    Q_PROPERTY(int acknowledgementWaitSeconds READ acknowledgementWaitSeconds WRITE setAcknowledgementWaitSeconds
                   NOTIFY acknowledgementWaitSecondsChanged)
    // The jobs: the one running, the queue, Stop, progress (JobQueue.h).
    Q_PROPERTY(JobQueue *jobs READ jobsObject CONSTANT)
    // The programmer window's last round (ProgrammerRounds.cpp): its summary
    // once it has ended ("37 of 40 acknowledged; not acknowledged: CID 104"),
    // whether it runs, and what can follow it. roundChanged() also comes
    // whenever a station's result changes.
    Q_PROPERTY(QString roundSummary READ roundSummary NOTIFY roundChanged)
    Q_PROPERTY(bool roundRunning READ roundRunning NOTIFY roundChanged)
    Q_PROPERTY(bool roundCanRetry READ roundCanRetry NOTIFY roundChanged)
    Q_PROPERTY(bool roundCanContinue READ roundCanContinue NOTIFY roundChanged)

public:
    explicit AppCore(QObject *parent = nullptr);
    ~AppCore() override;

    // --- jobs and the waiting seam (JobQueue.h, JobClock.h) --------------------
    // Every long operation runs as a job of this queue, one at a time; every
    // fixed pause and every bounded serial wait goes through its clock
    // (jobs().setClock(): tests install one that records and returns at once).
    JobQueue &jobs() { return *m_jobs; }
    JobQueue *jobsObject() { return m_jobs.get(); }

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
    QString projectFilePath() const;
    bool isProjectModified() const { return m_projectModified; }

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

    // Views.cpp: the station the navigator last opened (sendCurrentIndexOfDigitalStation);
    // empty when none or when it is no longer in the project.
    Q_INVOKABLE QString selectedStation() const;

    // --- ticks of the programmer window (ProgrammerData.cpp) ------------------
    // Kept here by station identifier.
    Q_INVOKABLE bool isStationTicked(QString nameOfStation) const { return stationMarks.isTicked(nameOfStation); }
    // The ticked stations of the project, in project order (an identifier
    // ticked once counts once).
    Q_INVOKABLE QStringList tickedStations() const;

    // Every change of the project goes through it; a change of many records
    // is one step through a ProjectStep on it.
    ProjectHistory &projectHistory() { return *m_history; }
    QObject *historyObject() const;
    // Inactive until the application starts it (Recovery::start).
    Recovery &recovery() { return *m_recovery; }
    QObject *recoveryObject() const;
    // --- findings and the address fields' check (Verification.cpp) ----------
    FindingsModel &findings() { return *m_findings; }
    QObject *findingsObject() const;

    // The editor's check of an address field while the user types: field is
    // "ip", "gateway" or "mask". Gives { state: "valid", "incomplete" or
    // "invalid", hint: what is wrong and how to fix it (a valid mask: "/24") }.
    // The rule is verification's own: "valid" exactly when it would pass.
    Q_INVOKABLE QVariantMap checkAddressField(QString field, QString text) const;
    // Shows the station (and key) or the group of a row of the findings in
    // the editor: emits showStationRequested and showKeyRequested, or
    // showGroupRequested; the navigator then selects it as a click would.
    Q_INVOKABLE void showFinding(int row);

    // --- import, export and addresses of many stations (StationImport.cpp) ---
    // Adds the stations, in this order, as one operation: they are change
    // tracked like stations added by hand; the navigator appends their rows.
    // Never changes a station of the project. The plan comes from
    // StationImportPreview (StationCsv::planImport).
    void importStations(const QVector<Station> &stations);

    // AppCore.cpp: finds the first station with this id; nullptr when none.
    // The one that changes the station detaches the list from every copy that
    // shares it (the saved project, the history): a lookup that only reads
    // takes stationWithId, which never does.
    Station *findStation(const QString &id);
    const Station *findStation(const QString &id) const;
    const Station *stationWithId(const QString &id) const { return findStation(id); }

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

    // --- key function codes (Verification.cpp) -------------------------------
    // Whether a key of this function calls a station or group and so needs an
    // assignment (Protocol.h): false only for a code that calls nothing; a
    // text that is no function code needs one, as the checks say.
    Q_INVOKABLE bool functionTakesAssignment(QString code) const;
    // The priority and mode a key takes when the user chooses this function
    // (Protocol.h); empty for a text that is no function code.
    Q_INVOKABLE QString functionDefaultPriority(QString code) const;
    Q_INVOKABLE QString functionDefaultMode(QString code) const;
    // "CID n" and "GR n" as the documents make them for new stations and
    // groups: the same writing as the core's (Protocol::identifier).
    Q_INVOKABLE QString stationIdentifier(int number) const;
    Q_INVOKABLE QString groupIdentifier(int number) const;

public slots:
    // --- language (AppCore.cpp) ---------------------------------------------
    void setCurrentLanguage(int lang);

    // --- project model and change tracking (ProjectModel.cpp) -----------------
    void checkChanges(bool state);
    void needCloseMainWindow();
    void exitActionFromMenu();
    void resetCurrentStateForProject();
    // Compares the project with its saved copy again and announces
    // projectStateChanged() when the file or the modified mark changed.
    // The loads, saves and the reset call it; edits are picked up by the
    // caller after user input (publishContextObjects arranges that).
    void refreshProjectState();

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

    // --- undo and redo (History.cpp) ---------------------------------------------
    // Undo or redo one step of the project's changes; the views then show
    // the restored state, on the station or group the step changed.
    void undo();
    void redo();
    // A field visit ended (the field lost the focus, Enter): the next edit of
    // the same field is a step of its own.
    void endFieldVisit();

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
    // The site diagram asks for a station to be shown: the navigator selects it
    // as if clicked (showStationRequested).
    void selectStationInNavigator(QString nameOfStation);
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
    // A station's record was edited (updateStationName, updateStationId,
    // updateStationIp): announces its row to the views with stationChanged().
    // previousId is the identifier the views list it under.
    void updateStationRow(QString previousId, QString nameOfId);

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

    // --- CSV export (StationImport.cpp), addresses of many stations
    //     (AddressAssignment.cpp) -------------------------------------------------
    // Writes the stations to path and their keys beside it (StationCsv::
    // keysPathFor), comma-separated in English, semicolon-separated in
    // Russian, as spreadsheets of either expect. path may be a file URL.
    bool exportStationsCsv(QString path);
    // Gives the listed stations consecutive addresses from first, with one
    // mask and gateway, as one operation (Address::planRange); false, and
    // nothing changed, when the plan is refused.
    bool assignAddresses(QStringList ids, QString first, QString mask, QString gateway);

    // --- many keys at once, key-table templates (KeyTables.cpp) --------------------
    // Each is one change of the project and one undo step; keyTablesChanged names the stations
    // whose keys changed. field is "function", "mode", "priority" or
    // "assignment" (KeyTables::setField); returns the count of keys changed.
    int setFieldOfKeys(QString nameOfStation, QStringList uids, QString field, QString value);
    // The selected keys get first, first + 1, ... (KeyTables::planFillDown).
    // Returns what the user should read: why nothing changed, or where the
    // count stopped at the range's end; empty when every key was filled.
    QString fillDownAssignments(QString nameOfStation, QStringList uids, QString first);
    // The source station's keys onto the targets (the source itself is
    // skipped), replace or fill (KeyTables::copyKeys); returns the keys set.
    int copyKeyTable(QString sourceId, QStringList targetIds, bool replace);
    // The same from a kept template.
    int applyKeyTemplate(QString templateName, QStringList targetIds, bool replace);
    // Keeps the station's key table as a template of this name (replacing one
    // of the same name).
    bool saveKeyTemplate(QString nameOfStation, QString templateName);
    bool deleteKeyTemplate(QString templateName);
    // A kept template to a file the user chose, and a template file into the
    // kept ones (returns its name, empty on failure). path may be a file URL.
    bool exportKeyTemplate(QString templateName, QString path);
    QString importKeyTemplate(QString path);
    // "Add device" with a template: saveStation, with the template's keys
    // (new uids) in place of the model's; an empty name is saveStation.
    void saveStationWithKeyTemplate(QString nameOfStation, QString idOfStation, QString ipOfStation,
                                    QString templateName);
    // Relay: the station editor asks the navigator, which keeps the
    // selection, to open the copy window for the station it shows.
    void requestKeyTableCopy(QString nameOfStation);

public:
    // What copyKeyTable (sourceId) or applyKeyTemplate (templateName not
    // empty) would do: "keys" changed, "stations" changed, "missing" key
    // numbers (fill), "sourceKeys"; or only "error".
    Q_INVOKABLE QVariantMap previewKeyTableCopy(QString sourceId, QString templateName, QStringList targetIds,
                                                bool replace);
    // The kept templates' names, sorted.
    Q_INVOKABLE QStringList keyTemplateNames() const;

public slots:

signals:
    // The signals are grouped as the slots are, by the source that emits them.
    // project model (ProjectModel.cpp; the counters also ProjectFile.cpp, Views.cpp)
    void closeMainWindow();
    void windowChangesBeforeSave();
    void windowChangesMenuSave();
    void exitFromMenu();
    void projectStateChanged();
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

    // --- row updates (Views.cpp) ----------------------------------------------
    // One station's row after an edit of it, so that an edit costs the same
    // on a site of 20 stations or of 20,000 (the refills above stay for
    // loading, a language switch and the views that ask). A view finds the
    // row by previousId, the identifier it lists (the new one differs after
    // updateStationId); indexOfStation is the station's place in
    // listOfStations, a hint a view may try first.
    void stationChanged(int indexOfStation, QString previousId, QString nameOfStation, QString nameOfId,
                        QString ipOfStation);

    // undo and redo, first the one navigator row a step changed, in place of
    // a refill of them all: a station put back at indexOfStation, taken
    // away, or listed under another name or number (previousId: the number
    // the row shows). A step of many records refills the lists instead.
    void historyStationInserted(int indexOfStation, QString nameOfStation, QString nameOfId);
    void historyStationRemoved(int indexOfStation, QString nameOfId);
    void historyStationChanged(int indexOfStation, QString previousId, QString nameOfStation, QString nameOfId);
    // Then, after the lists were refilled: the station, with the key
    // to select (empty: the one selected before, where it is still there), or
    // the group (-1: the one selected before) where the step happened; then
    // historyStepApplied() for every other view (the open pickers).
    void historyStationShown(int indexOfStation, QString nameOfStation, QString uidOfKey);
    void historyGroupShown(int indexOfGroup);
    void historyStepApplied();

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
    void projectLoadFailed(QString path, QString reason);
    void projectSaveFailed(QString path, QString reason);
    // A project file was read and replaced the project (after the views were refilled).
    void projectLoaded(QString path);
    // The project was written to this file.
    void projectSaved(QString path);

    // CSV import and export (StationImport.cpp), addresses of many stations
    // (AddressAssignment.cpp)
    void stationsImported(int count);
    void stationsExported(QString stationsPath, QString keysPath, int stations, int keys);
    void stationsExportFailed(QString path, QString reason);
    void stationAddressesChanged(QStringList ids);

    // many keys at once, templates (KeyTables.cpp)
    void keyTablesChanged(QStringList ids);
    void keyTemplatesChanged();
    void keyTemplateFailed(QString templateName, QString reason);
    void keyTableCopyRequested(QString nameOfStation);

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
    // A finding asks to be shown: index is the station's (group's) position
    // in the project, for when several share the identifier.
    void showStationRequested(int indexOfStation, QString nameOfStation);
    void showKeyRequested(QString nameOfStation, QString uidOfKey);
    void showGroupRequested(int indexOfGroup, QString nameOfGroup);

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
    // --- project model (private, ProjectModel.cpp) ---
    bool projectDiffersFromSaved() const;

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
    Recovery *m_recovery = nullptr; // child

    // Where each station of listOfStationsStatus is, by identifier
    // (ProgrammerData.cpp).
    void indexStatusRows();

    // --- views (private, Views.cpp) ---
    // The two halves of updateAllViews: the navigator's refill, the groups
    // editor's.
    void refillStationViews();
    void refillGroupViews();

    // --- undo and redo (private, History.cpp) ---
    void followShownViews();
    void showHistoryPlace(const HistoryPlace &place);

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

    // --- many keys (private, KeyTables.cpp) ---
    // One undo step; templateName names the step when the keys come from one.
    int copyKeysToStations(const QVector<StationKey> &source, const QString &sourceId, const QStringList &targetIds,
                           const QString &templateName, bool replace);

    // --- firmware (private, FirmwareEncryption.cpp) ---
    // Forgets the image made before and emits firmwareEncryptionFailed.
    void encryptionFailed(const QString &path, const QString &reason);

    // --- serial link (private) ---

    // --- Ethernet and network (private) ---

    QString m_selectedStation; // Views.cpp
    QString m_shownProjectFile;
    bool m_projectModified = false;

    // --- programmer data (private, ProgrammerData.cpp) ---
    // The programmer window shows listOfStationsStatus (rather than the
    // project's rows, or a list rebuilt since): reports change single rows.
    bool m_programmerShowsStatus = false;
    QHash<QString, QVector<int>> m_statusRows;

    // --- firmware (private) ---

    std::unique_ptr<ProjectHistory> m_history;
    // What the editors show, for the views after an undo or redo: the
    // station editor's station (empty when hidden), the groups editor.
    QString m_editorStation;
    bool m_groupsEditorShown = false;

    // --- verification state (Verification.cpp) ---
    FindingsModel *m_findings; // child
    int m_stationChecks = 0;   // single-station runs that found their station

    // Last: the jobs go before the state they use.
    std::unique_ptr<JobQueue> m_jobs;
};
