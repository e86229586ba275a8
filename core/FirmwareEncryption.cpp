#include "AppCore.h"
#include "FirmwareImage.h"
#include "Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

// The key text goes into the cipher and nowhere else: no log line, file or
// signal of this file carries it.

namespace {

// The files beside the image are a convenience for the user; the upload
// works from memory, so a failed write is reported and the run goes on.
void writeBeside(const QString &path, const char *data, int length)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, length) != length
        || !file.flush()) {
        qCCritical(lcFirmware).noquote().nospace()
            << "Something went wrong: cannot write " << path << ": " << file.errorString();
    }
}

} // namespace

QString AppCore::defaultFirmwareKey() const
{
    return QSettings().value(QStringLiteral("firmware/defaultKey")).toString();
}

QString AppCore::defaultFirmwareFileUrl() const
{
    return QSettings().value(QStringLiteral("firmware/defaultFileUrl")).toString();
}

void AppCore::encryptionBinFile(QUrl pathFile, QString key, QString dateTime)
{
    const QByteArray keyBytes = key.toLocal8Bit();
    const QString path = pathFile.toLocalFile();
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QString fileName = QFileInfo(path).fileName();
    qCDebug(lcFirmware).noquote().nospace() << "fileName: " << fileName;

    // An unreadable image or a short key would leave an upload image of a
    // digest alone, which stations would take for firmware: nothing is kept.
    QString failure;
    if (!opened)
        failure = tr("Cannot read the firmware file: %1").arg(file.errorString());
    else if (keyBytes.size() < 16)
        failure = tr("The encryption key must have 16 characters.");
    if (!failure.isEmpty()) {
        qCCritical(lcFirmware).noquote().nospace() << "Something went wrong: " << path << ": " << failure;
        firmwareData.clear();
        firmwareVersion.clear();
        firmwareSubVersion.clear();
        emit firmwareEncryptionFailed(path, failure);
        return;
    }
    QByteArray image = file.readAll();
    file.close();

    const Firmware::VersionField version = Firmware::readVersionField(image, Firmware::kVersionMarker);
    const Firmware::VersionField subVersion = Firmware::readVersionField(image, Firmware::kSubVersionMarker);
    qCDebug(lcFirmware).nospace() << "posFwVersionInBin: " << version.position;
    qCDebug(lcFirmware).nospace() << "posFwSubVersionInBin: " << subVersion.position;
    qCDebug(lcFirmware).nospace() << "Size bin: " << image.size();

    // The image is encrypted once: its length tells how many 0x30 bytes
    // align it, and an aligned text takes no ISO padding.
    const Firmware::EncryptedImage encrypted = Firmware::encryptImage(std::move(image), keyBytes);
    for (int i = 0; i < encrypted.added; ++i)
        qCDebug(lcFirmware) << "adding 0 to bin";
    if (encrypted.added > 0)
        writeBeside(path + QLatin1String(".add"), encrypted.aligned.constData(), encrypted.aligned.size());

    qCDebug(lcFirmware).nospace() << "New size bin: " << encrypted.aligned.size();
    qCDebug(lcFirmware).nospace() << "Size binEnc: " << encrypted.cipher.size();
    qCDebug(lcFirmware).noquote().nospace() << "DateTime: " << dateTime;

    firmwareDateTime = dateTime;
    firmwareFileName = fileName;
    firmwareVersion = version.text;
    firmwareSubVersion = subVersion.text;
    qCDebug(lcFirmware).noquote().nospace() << "firmwareVersion: " << firmwareVersion;
    qCDebug(lcFirmware).noquote().nospace() << "firmwareSubVersion: " << firmwareSubVersion;

    const QString md5 = QString::fromLatin1(encrypted.digest.toHex());
    qCDebug(lcFirmware).noquote().nospace() << "Hash key origin bin: " << md5;
    firmwareData = encrypted.uploadImage();
    writeBeside(path + QLatin1String(".enc"), encrypted.cipher.constData(), encrypted.cipher.size());

    emit sendEncFileName(QLatin1String("file://") + path + QLatin1String(".enc"));
    emit sendMD5FileName(md5);
    emit sendSizeFileName(QString::number(encrypted.aligned.size()));
}

std::string AppCore::hexStr(QByteArray data)
{
    return Firmware::hexStr(data);
}

QByteArray AppCore::strHex(std::string data)
{
    return Firmware::strHex(data);
}
