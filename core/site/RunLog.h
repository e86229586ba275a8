// What this run did to the stations (appCore.runLog): configuration writes,
// firmware uploads, the acknowledgements the stations sent back, and the
// firmware images that were encrypted. Kept for the commissioning report;
// nothing of it is saved.
//
// One entry per station and operation, so that a write to many stations adds
// one entry for each of them with its own result.
#pragma once

#include "delivery/FirmwareImage.h"
#include "site/StationResult.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

struct RunOperation
{
    enum class Kind : unsigned char {
        SerialWrite,           // configuration over RS232; ok = the station answered "ok"
        EthernetWrite,         // configuration over Ethernet; ok = every frame was sent (or confirmed)
        FirmwareUpload,        // ok = every chunk was sent
        Reboot,                // ok = the command was sent
        DeleteConfiguration,   // ok = the command was sent
        ConfigurationAccepted, // a station reported the configuration taken
        FirmwareAccepted,      // a station reported the firmware taken
    };
    // What came of it, in the words of a job's outcome (Job.h), so that the
    // report says it in its own language; Given: only ok and detail tell.
    enum class Outcome : unsigned char {
        Given,
        NotStarted,   // the job ended before this station's turn
        Sent,
        Confirmed,
        NotConfirmed,
        NotBuilt,     // its configuration cannot be built; nothing sent
        NoCard,       // nothing sent
        Stopped,      // stopped part-way: done of total
        Failed,       // done of total
        NothingToDo,  // the job sent nothing: reason says why
    };
    // How it stands for the station: done, failed, stopped part-way, or
    // never begun (a stopped round's later stations, a job without a card).
    enum class Result : unsigned char { Done, Failed, Stopped, NotSent };

    QDateTime when;
    Kind kind = Kind::SerialWrite;
    QString station; // "CID n", or the target text as given ("all stations" uploads too)
    bool ok = false;
    QString detail; // why it failed, or what the station said; for the user
    Outcome outcome = Outcome::Given;
    qint64 done = 0;  // frames or chunks handed over, of total
    qint64 total = 0;
    QString reason;   // NothingToDo and a job that failed: the job's word ("noImage", "lockFailed", ...)
    // The same as the windows and the journal say it (StationResult.h).
    StationResult stationResult;

    Result result() const;
};

struct EncryptedFirmware
{
    QDateTime when;
    QString fileName;
    QString version; // the texts sent with the upload
    QString subVersion;
    bool versionMarked = true; // false: the image has no such marker
    bool subVersionMarked = true;
    qint64 alignedBytes = 0;
    QString md5; // of the aligned plain image, as the upload carries it; never the key

    Firmware::VersionField versionField() const { return {versionMarked ? 0 : -1, version}; }
    Firmware::VersionField subVersionField() const { return {subVersionMarked ? 0 : -1, subVersion}; }
    // "01.07", as the user reads them (Firmware::shownVersions).
    QString versionsShown() const { return Firmware::shownVersions(versionField(), subVersionField()); }
};

struct JobResult;

class RunLog : public QObject
{
    Q_OBJECT

public:
    explicit RunLog(QObject *parent = nullptr);

    // Older entries go first once a run has this many: a laptop left on for
    // weeks keeps a bounded log.
    static constexpr int kMaxOperations = 100000;

    void addOperation(RunOperation::Kind kind, const QString &station, bool ok, const QString &detail = QString());
    void addOperation(const RunOperation &operation);
    // One entry per station of a job that ended (operation: "rs232",
    // "ethernet", "reboot", "delete", "firmware"); a job that sent nothing
    // gives one entry without a station, with the reason.
    void addJobResult(const QString &operation, const JobResult &result);
    void addEncryptedFirmware(const EncryptedFirmware &firmware);
    void clear();
    // The operations alone: what was sent and acknowledged (another project
    // is open); the images encrypted stay, while they can still be uploaded.
    void clearOperations() { m_operations.clear(); }

public slots:
    // A station reported a configuration or a firmware image taken (the
    // receiver's statusConfigurationLoad and statusFirmwareLoad, connected
    // at start-up; idDevice the decimal station number), awaited or not.
    void noteConfigurationAccepted(QString idDevice);
    void noteFirmwareAccepted(QString idDevice);

public:
    const QVector<RunOperation> &operations() const { return m_operations; }
    const QVector<EncryptedFirmware> &encryptedFirmware() const { return m_firmware; }
    // The versions of the image encrypted last, as the firmware window shows
    // them ("01.07"; Firmware::shownVersions); empty before the first.
    Q_INVOKABLE QString firmwareVersionText() const;

private:
    QVector<RunOperation> m_operations;
    QVector<EncryptedFirmware> m_firmware;
};
