#include "core/AppCore.h"
#include "delivery/FirmwareFile.h"
#include "delivery/FirmwareImage.h"

#include <QSettings>

#include <utility>

// The key text goes into the cipher and nowhere else: no log line, file or
// signal of this file carries it.

QString AppCore::defaultFirmwareKey() const
{
    return QSettings().value(QStringLiteral("firmware/defaultKey")).toString();
}

QString AppCore::defaultFirmwareFileUrl() const
{
    return QSettings().value(QStringLiteral("firmware/defaultFileUrl")).toString();
}

QString AppCore::firmwareVersionText() const
{
    const QVector<EncryptedFirmware> &made = runLog.encryptedFirmware();
    return made.isEmpty() ? QString() : made.constLast().versionsShown();
}

QString AppCore::firmwareKeyProblem(QString key) const
{
    return Firmware::keyProblem(key);
}

void AppCore::encryptionBinFile(QUrl pathFile, QString key, QString dateTime)
{
    const QString path = pathFile.toLocalFile();
    // The same run as the command line's, keeping the upload image.
    Firmware::FileRun run = Firmware::encryptFile(path, key, dateTime, true);
    if (run.described) {
        firmwareDateTime = dateTime;
        firmwareFileName = run.fileName;
        firmwareVersion = run.version.text;
        firmwareSubVersion = run.subVersion.text;
    }
    // A window shows the .enc path only once the file is there: an image
    // whose file could not be written is not kept for an upload either.
    if (!run.ok) {
        encryptionFailed(path, run.failure);
        return;
    }
    firmwareData = std::move(run.upload);

    EncryptedFirmware record;
    record.when = QDateTime::currentDateTime();
    record.fileName = run.fileName;
    record.version = firmwareVersion;
    record.subVersion = firmwareSubVersion;
    record.versionMarked = run.version.position >= 0;
    record.subVersionMarked = run.subVersion.position >= 0;
    record.alignedBytes = run.alignedBytes;
    record.md5 = run.md5;
    runLog.addEncryptedFirmware(record);

    emit sendEncFileName(QLatin1String("file://") + path + QLatin1String(".enc"));
    emit sendMD5FileName(run.md5);
    emit sendSizeFileName(QString::number(run.alignedBytes));
}

void AppCore::encryptionFailed(const QString &path, const QString &reason)
{
    firmwareData.clear();
    firmwareVersion.clear();
    firmwareSubVersion.clear();
    emit firmwareEncryptionFailed(path, reason);
}

std::string AppCore::hexStr(QByteArray data)
{
    return Firmware::hexStr(data);
}

QByteArray AppCore::strHex(std::string data)
{
    return Firmware::strHex(data);
}
