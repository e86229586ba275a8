#include "delivery/FirmwareSettings.h"

#include "delivery/FirmwareFile.h"
#include "delivery/FirmwareImage.h"

#include <QSettings>

#include <utility>

// The key text goes into the cipher and nowhere else: no log line, file or
// signal of this file carries it.

FirmwareSettings::FirmwareSettings(QObject *parent)
    : QObject(parent)
{
}

QString FirmwareSettings::defaultFirmwareKey() const
{
    return QSettings().value(QStringLiteral("firmware/defaultKey")).toString();
}

QString FirmwareSettings::defaultFirmwareFileUrl() const
{
    return QSettings().value(QStringLiteral("firmware/defaultFileUrl")).toString();
}

QString FirmwareSettings::firmwareKeyProblem(QString key) const
{
    return Firmware::keyProblem(key);
}

FirmwareEncryption FirmwareSettings::encryptImage(const QString &path, const QString &key, const QString &dateTime,
                                                  bool keepUpload) const
{
    // One pass over the image (FirmwareFile.h): the window's Generate and the
    // command line's encrypt make the same files and log the same lines.
    Firmware::FileRun file = Firmware::encryptFile(path, key, dateTime, keepUpload);
    FirmwareEncryption run;
    run.failure = file.ok ? QString() : file.failure;
    run.described = file.described;
    run.fileName = file.fileName;
    run.version = file.version.text;
    run.subVersion = file.subVersion.text;
    run.versionMarked = file.version.position >= 0;
    run.subVersionMarked = file.subVersion.position >= 0;
    run.md5 = file.md5;
    run.alignedBytes = file.alignedBytes;
    if (file.ok) {
        run.uploadImage = std::move(file.upload);
        run.encPath = path + QLatin1String(".enc");
    }
    return run;
}

void FirmwareSettings::announceEncryptionFailed(const QString &path, const QString &reason)
{
    emit firmwareEncryptionFailed(path, reason);
}
