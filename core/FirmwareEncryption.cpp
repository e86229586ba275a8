#include "common/Logging.h"
#include "core/AppCore.h"
#include "delivery/FirmwareImage.h"
#include "files/FileAccess.h"

#include <QFileInfo>

#include <utility>

// The key text goes into the cipher and nowhere else: no log line, file or
// signal of this file carries it.

namespace {

// The files beside the image are replaced whole (a failure leaves the old
// file as it was), and are readable by no one the image is not. On failure
// the reason for the user, else an empty text.
QString writeBeside(const QString &path, const QByteArray &bytes, int imagePermissions)
{
    QString reason;
    if (FileAccess::replaceFile(path, bytes, {FileAccess::Links::Follow, imagePermissions & 0644}, &reason))
        return QString();
    qCCritical(lcFirmware).noquote().nospace() << "Something went wrong: cannot write " << path << ": " << reason;
    return AppCore::tr("Cannot write %1: %2").arg(path, reason);
}

} // namespace

void AppCore::encryptionBinFile(QUrl pathFile, QString key, QString dateTime)
{
    const QString path = pathFile.toLocalFile();
    const QString fileName = QFileInfo(path).fileName();
    qCDebug(lcFirmware).noquote().nospace() << "fileName: " << fileName;

    // A wrong key gives an image no station can decrypt, and an unreadable or
    // empty image an upload image of a digest alone, which stations would
    // take for firmware: nothing is kept. The key is checked first, so that
    // a large image is not read for nothing.
    QString failure = m_firmware->firmwareKeyProblem(key);
    FileAccess::ReadResult file;
    if (failure.isEmpty()) {
        file = FileAccess::readRegularFile(path, Firmware::kMaxImageBytes);
        if (!file.ok)
            failure = tr("Cannot read the firmware file: %1").arg(file.reason);
        else if (file.bytes.isEmpty())
            failure = tr("The firmware file is empty.");
    }
    if (!failure.isEmpty()) {
        qCCritical(lcFirmware).noquote().nospace() << "Something went wrong: " << path << ": " << failure;
        encryptionFailed(path, failure);
        return;
    }
    // Printable ASCII: the same bytes under every locale.
    const QByteArray keyBytes = key.toLatin1();
    QByteArray image = std::exchange(file.bytes, {});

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
    // The aligned copy depends on the image alone: written, it is whole and
    // right whatever comes next; not written, no .enc is made either.
    if (encrypted.added > 0) {
        failure = writeBeside(path + QLatin1String(".add"), encrypted.aligned, file.permissions);
        if (!failure.isEmpty()) {
            encryptionFailed(path, failure);
            return;
        }
    }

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
    // A window shows the .enc path only once the file is there: an image
    // whose file could not be written is not kept for an upload either.
    failure = writeBeside(path + QLatin1String(".enc"), encrypted.cipher, file.permissions);
    if (!failure.isEmpty()) {
        encryptionFailed(path, failure);
        return;
    }
    firmwareData = encrypted.uploadImage();

    EncryptedFirmware record;
    record.when = QDateTime::currentDateTime();
    record.fileName = fileName;
    record.version = firmwareVersion;
    record.subVersion = firmwareSubVersion;
    record.alignedBytes = encrypted.aligned.size();
    record.md5 = md5;
    m_runLog->addEncryptedFirmware(record);

    emit sendEncFileName(QLatin1String("file://") + path + QLatin1String(".enc"));
    emit sendMD5FileName(md5);
    emit sendSizeFileName(QString::number(encrypted.aligned.size()));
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
