// The firmware slots of AppCore: the encryption (FirmwareSettings::encryptImage
// makes the files) and the hex helpers. The key text goes into the cipher and
// nowhere else: no log line, file or signal of this file carries it.
#include "core/AppCore.h"
#include "delivery/FirmwareImage.h"

void AppCore::encryptionBinFile(QUrl pathFile, QString key, QString dateTime)
{
    const QString path = pathFile.toLocalFile();
    const FirmwareEncryption run = m_firmware->encryptImage(path, key, dateTime);
    if (run.described) {
        firmwareDateTime = dateTime;
        firmwareFileName = run.fileName;
        firmwareVersion = run.version;
        firmwareSubVersion = run.subVersion;
    }
    if (!run.ok()) {
        encryptionFailed(path, run.failure);
        return;
    }
    firmwareData = run.uploadImage;

    EncryptedFirmware record;
    record.when = QDateTime::currentDateTime();
    record.fileName = run.fileName;
    record.version = firmwareVersion;
    record.subVersion = firmwareSubVersion;
    record.versionMarked = run.versionMarked;
    record.subVersionMarked = run.subVersionMarked;
    record.alignedBytes = run.alignedBytes;
    record.md5 = run.md5;
    m_runLog->addEncryptedFirmware(record);

    emit sendEncFileName(QLatin1String("file://") + run.encPath);
    emit sendMD5FileName(run.md5);
    emit sendSizeFileName(QString::number(run.alignedBytes));
}

void AppCore::encryptionFailed(const QString &path, const QString &reason)
{
    firmwareData.clear();
    firmwareVersion.clear();
    firmwareSubVersion.clear();
    m_firmware->announceEncryptionFailed(path, reason);
}

std::string AppCore::hexStr(QByteArray data)
{
    return Firmware::hexStr(data);
}

QByteArray AppCore::strHex(std::string data)
{
    return Firmware::strHex(data);
}
