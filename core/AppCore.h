// AppCore: the one object the interface documents talk to (context property
// "appCore"). It owns the whole project, the serial link, the firmware state
// and the device-status list for the whole run. The documents call its slots
// by name with strings, integers and booleans and react to its signals; the
// core never calls into a document.
//
// Every parameter named nameOfStation or currentNameOfStation carries a
// station identifier ("CID 100"), not a station name.
//
// The slots live in one source file per concern (see the section comments);
// the computations behind them are plain functions in their own headers.
#pragma once

#include "Records.h"
#include "Waits.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>
#include <string>

class QLoggingCategory;
struct Finding;
struct VerificationRanges;
enum class VerificationRun : unsigned char;

// The ports QSerialPortInfo enumerates, followed by the device paths listed,
// separated by ':', in CONFIGURATOR_EXTRA_SERIAL_PORTS.
QStringList presentSerialPortNames();

class AppCore : public QObject
{
    Q_OBJECT
    // True while an operation that paces the line or the network runs (the
    // RS232 send, the Ethernet write, reboot, delete, the firmware upload).
    // Its waits let the windows paint; another such operation asked for
    // meanwhile is refused with a log line.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit AppCore(QObject *parent = nullptr);
    ~AppCore() override;

    // --- the waiting seam ---------------------------------------------------
    // Every fixed pause and every bounded serial wait goes through waits().
    // The default waits for real; the application installs EventLoopWaits;
    // tests install one that records and returns at once.
    Waits &waits() { return *m_waits; }
    void setWaits(std::unique_ptr<Waits> waits);

    // Names of the serial ports present: presentSerialPortNames() by default.
    // Tests replace it, since pseudo-terminals are not enumerated.
    std::function<QStringList()> serialPortNames;

    // --- state, in declaration order ------------------------------------------
    // The documents reach it only through the slots below; it is public so
    // that tests and tools can set up and inspect a project directly.
    QVector<Macro> listOfMacros;
    QVector<Station> listOfStations;            // creation or load order
    QVector<Group> listOfGroups;
    QVector<Station> savedListOfStations;       // reference for change detection
    QVector<Group> savedListOfGroups;
    QVector<StationStatus> listOfStationsStatus; // programmer window rows
    QStringList listOfSerialPorts;              // as announced to the RS232 window
    QStringList listOfRecentFiles;              // most recent first; 0 = current file
    QSerialPort serialPort;
    int serialSpeed = 0;
    int languageState = 0; // 0 English, 1 Russian
    QString firmwareDateTime;
    QString firmwareFileName;
    QString portName;
    QString firmwareVersion;
    QString firmwareSubVersion;
    QString currentNetworkCard;
    QString openedPortName;
    QByteArray firmwareData; // cipher text + 16 raw MD5 bytes
    QString multicastAddress = QStringLiteral("232.0.0.0");
    int minPriorityOfKey = 1;
    int maxPriorityOfKey = 8;
    int minModeOfKey = 1;
    int maxModeOfKey = 2;
    int minCidId = 100;
    int maxCidId = 65000;
    int minNumberOfKey = 1;
    int maxNumberOfKey = 128;
    quint16 udpPort = 65215;
    bool newProject = true;

    bool isBusy() const { return !m_runningOperation.isEmpty(); }

    // The IPv4 addresses of the interface with this name, joined by ", ";
    // empty when it has none or there is no such interface. Shown beside the
    // card's name, so that the user can tell the cards apart.
    Q_INVOKABLE QString networkCardAddresses(QString name) const;

    // Finds the first station with this id; nullptr when none.
    Station *findStation(const QString &id);
    const Station *findStation(const QString &id) const;

    // --- firmware window defaults (settings, empty when unset) ---------------
    // "firmware/defaultKey": the key that pre-fills the key field. It lives
    // only in the user's settings, never in the code or a log.
    Q_INVOKABLE QString defaultFirmwareKey() const;
    // "firmware/defaultFileUrl": the image URL the window shows at first.
    Q_INVOKABLE QString defaultFirmwareFileUrl() const;

public slots:
    // --- language -----------------------------------------------------------
    void setCurrentLanguage(int lang);

    // --- project model and change tracking -----------------------------------
    void checkChanges(bool state);
    void needCloseMainWindow();
    void exitActionFromMenu();
    void resetCurrentStateForProject();

    // --- station and key editing ----------------------------------------------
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

    // --- views and relays -----------------------------------------------------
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

    // --- groups -----------------------------------------------------------------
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

    // --- macros -------------------------------------------------------------------
    void receiveFromQmlMacro(QString nameOfMacro, int nameOfPriority, QString nameOfMsg, int nameOfRepeat);
    void changesOfMacro(QString nameOfMacro, int nameOfPriority, QString nameOfMsg, int nameOfRepeat);
    void getListOfMacros();
    void fillMacro(QString name);
    void removeMacro(int number);

    // --- project file and recent files --------------------------------------------
    void saveListOfStationAndGroupsQJson();
    void saveListOfStationAndGroupsQJson(QString nameSave);
    void loadListOfStationAndGroupsQJson(QString nameLoad);
    void loadListOfStationAndGroupsQJson();
    void updateInfoAboutListFiles();

    // --- verification ---------------------------------------------------------------
    bool startVerificationStations();
    bool startVerificationGroups();
    void startVerificationStation();
    void startVerificationStation(QString name);
    bool ipVerification(QString ip);
    bool keyVerification(QString stationName, QString keyNumber);
    bool functionVerification(QString functionName);

    // --- serial link ------------------------------------------------------------------
    void receiveFromQmlOpenPort(QString dev, int speed);
    void receiveFromQmlClosePort();
    void receiveInformationAboutPort();
    void updateListOfUsbUarts();
    void sendConfigJsonToStation(QString stationID);

    // --- Ethernet commands --------------------------------------------------------------
    void sendConfigJsonToStationByEthernet(QString stationID, QString toId);
    void requestSendJson();
    void rebootMcuByJson(QString nameId);
    void writeConfigMcuByJson(QString nameId);
    void deleteConfigMcuByJson(QString nameId);
    bool receiveDataByUdpMulticast(QByteArray data, QString Ip);

    // --- network card and sending -----------------------------------------------------------
    void getNetworkList();
    void saveCurrentNetworkCard(QString newNetworkCard);
    bool sendDataByUdp(QByteArray data, QString Ip);
    bool sendDataByUdpMulticast(QByteArray data, QString Ip);

    // --- programmer window data ---------------------------------------------------------------
    void readStatusFromStations(QString nameID);
    void getInformationForProgrammerWindow();
    void statusChangedJson(QString idJson, QString versionJson, QString fwNameJson, QString macJson, QString ipJson);
    void getStatusMsg(QString id, QString msg);

    // --- firmware ---------------------------------------------------------------------------------
    void encryptionBinFile(QUrl pathFile, QString key, QString dateTime);
    std::string hexStr(QByteArray data);
    QByteArray strHex(std::string data);
    void startLoadFirmware(QString stationID, bool state);

signals:
    // project model
    void closeMainWindow();
    void windowChangesBeforeSave();
    void windowChangesMenuSave();
    void exitFromMenu();
    void clearListOfStations();
    void clearListOfGroups();
    void clearVisibleSubsriber();
    void setCounterDigitalStation(int idSetStaion);
    void setCounterGroup(int idSetStaion);

    // station editing
    void sendListNameOfElements(QString uidOfKeyAdd, QString numberOfKeyAdd, QString nameOfKeyAdd,
                                QString functionOfKeyAdd, QString assignedKeyAdd);
    void nextIp(int num1, int num2, int num3, int num4);

    // views and relays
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

    // groups
    void sendClearListOfStations();
    void sendUpdateListOfStations(QString nameOfStation, QString nameOfId);
    void sendClearListOfParts();
    void sendNumberOfErrorIndex(int numberOfErrorIndex);
    void sendNumberOfCorrectIndex(int numberOfCorrectIndex);
    void sendIndexCorrectDataIdentListOfGroups(int index, QString dataIdent);
    void sendIndexCorrectDataNameListOfGroups(int index, QString dataName);

    // macros
    void sendListNameOfMacro(QString name);
    void sendErrorMacroExists();
    void sendErrorMacroExistsChanges();
    void sendSelectedMacro(int numberOfMacro, QString nameOfMacro, int nameOfPriority, QString nameOfMsg,
                           int nameOfRepeat);

    // project file and recent files
    void historyOfFiles(QString file1, QString file2, QString file3);
    void projectLoadFailed(QString path, QString reason);
    void projectSaveFailed(QString path, QString reason);
    // A project file was read and replaced the project (after the views were refilled).
    void projectLoaded(QString path);

    // verification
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

    // serial link
    void sendToQmlPortSerial(QString portSerialTxt);
    void sendToQmlPortSerialDeleteIndex(int deleteIndex);
    void sendToQmlPortSerialDeleteAll();
    void sendToQmlPortOpenedPort(QString openedPort);
    void createWindowStatus(QString idDevice, QString msgDevice);
    // The port could not be opened; reason is the system's text.
    void serialPortOpenFailed(QString dev, QString reason);

    // Ethernet commands
    void sendJsonUseSelectedBox();

    // network card and sending
    void addNetworkListGroups(QString nameOfNetworkList);
    void addNetworkListGroupsOn(QString nameOfNetworkList);
    void needSelectNetworkCard();

    // programmer window data
    void fillInfoForProgrammerWindow(QString fillNumber, QString fillName, QString fillIp);
    void fillInfoForProgrammerWindowByJson(QString fillNumber, QString fillName, QString fillIp, QString fillColor,
                                           QString fillMac, QString fillVersion, QString fillNameFware);
    void clearListOfStationsStatus();

    // Progress of the long operations, so that their windows never look dead:
    // operation is "rs232", "ethernet" or "firmware"; done counts the frames
    // or chunks handed over out of total; msLeft is the pacing still ahead
    // (-1 when unknown). On the serial line done == total while the answer is
    // awaited. Every started operation finishes, ok or not.
    void operationStarted(QString operation, int total);
    void operationProgress(QString operation, int done, int total, int msLeft);
    void operationFinished(QString operation, bool ok);
    void busyChanged(bool busy);

    // firmware
    void sendEncFileName(QString encFileName);
    void sendMD5FileName(QString MD5);
    void sendSizeFileName(QString sizeFile);
    // An encryption run produced nothing: the image could not be read or the
    // key is shorter than 16 bytes. reason is for the user; it never holds the key.
    void firmwareEncryptionFailed(QString path, QString reason);

private:
    // --- project model (private) ---
    bool projectDiffersFromSaved() const;

    // --- project file (private) ---
    // Replaces the file through a temporary one; on failure logs, emits
    // projectSaveFailed and returns false.
    bool writeProjectFile(const QString &path, const QByteArray &document);
    void rememberRecentFile(const QString &path);
    void writeHistory();
    // Reads a project file; with highestStationCounter false the counter comes
    // from the last station ("configure.txt"). False when nothing was loaded.
    bool loadProjectFile(const QString &path, bool highestStationCounter);

    // --- verification (private) ---
    VerificationRanges verificationRanges() const;
    // Logs, records and announces each finding: critical log, error-text
    // line, sendWrongGeneric(), the rule's own signal.
    void reportFindings(const QVector<Finding> &findings, VerificationRun run, const QString &name,
                        const QString &id, QString &errorText);

    // --- serial link (private) ---

    // --- Ethernet and network (private) ---

    // --- firmware (private) ---

    // Held by each slot that waits, for its whole run. When another such
    // slot is running (called from a handler during one of its waits) the
    // scope is refused: it logs why and the slot returns at once.
    class BusyScope
    {
    public:
        BusyScope(AppCore &core, const QString &operation, const QLoggingCategory &(*category)());
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;
        bool refused() const { return !m_entered; }

    private:
        AppCore &m_core;
        bool m_entered;
    };

    std::unique_ptr<Waits> m_waits;
    QString m_runningOperation;
};
