#include "common/Logging.h"
#include "common/OutsideText.h"
#include "core/AppCore.h"
#include "delivery/FirmwareImage.h"
#include "files/AtomicFile.h"
#include "files/FileAccess.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>
#include <utility>

// The key text goes into the cipher and nowhere else: no log line, file or
// signal of this file carries it.

namespace {

// The files beside the image are named by the program: never written
// through a link (a folder others can write may hold one at either name),
// replaced whole (a failure leaves the old file as it was), and readable by
// no one the image is not.
FileAccess::ReplaceOptions besideOptions(int imagePermissions)
{
    return {FileAccess::Links::Refuse, imagePermissions & 0644};
}

// The reason for the user, logged.
QString besideFailure(const QString &path, const QString &reason)
{
    qCCritical(lcFirmware).noquote().nospace() << "Something went wrong: cannot write " << path << ": " << reason;
    return AppCore::tr("Cannot write %1: %2").arg(path, reason);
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

QString AppCore::firmwareVersionText() const
{
    const QVector<EncryptedFirmware> &made = runLog.encryptedFirmware();
    return made.isEmpty() ? QString() : made.constLast().versionsShown();
}

QString AppCore::firmwareKeyProblem(QString key) const
{
    const Firmware::KeyCheck check = Firmware::checkKey(key);
    if (check.firstForeign >= 0)
        return tr("The key may hold only Latin letters, digits, spaces and ASCII signs: character %1 is not one of "
                  "them.")
            .arg(check.firstForeign + 1);
    if (!check.ok)
        return tr("The key needs exactly 16 characters; it has %n.", nullptr, check.length);
    return QString();
}

void AppCore::encryptionBinFile(QUrl pathFile, QString key, QString dateTime)
{
    const QString path = pathFile.toLocalFile();
    const QString fileName = QFileInfo(path).fileName();
    qCDebug(lcFirmware).noquote().nospace() << "fileName: " << fileName;

    // A wrong key gives an image no station can decrypt, and an unreadable or
    // empty image an upload image of a digest alone, which stations would
    // take for firmware: nothing is kept. The key is checked first, so that
    // a large image is not read for nothing.
    QString failure = firmwareKeyProblem(key);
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
    // Both names are looked at before anything is written: a link or a pipe
    // at either leaves both files as they were.
    const QString addPath = path + QLatin1String(".add");
    const QString encPath = path + QLatin1String(".enc");
    std::unique_ptr<FileAccess::AtomicFile> add;
    if (encrypted.added > 0) {
        add = std::make_unique<FileAccess::AtomicFile>(addPath, besideOptions(file.permissions));
        if (!add->open()) {
            encryptionFailed(path, besideFailure(addPath, add->reason()));
            return;
        }
    }
    FileAccess::AtomicFile enc(encPath, besideOptions(file.permissions));
    if (!enc.open()) {
        encryptionFailed(path, besideFailure(encPath, enc.reason()));
        return;
    }
    // The aligned copy depends on the image alone: written, it is whole and
    // right whatever comes next; not written, no .enc is made either.
    if (add) {
        add->write(encrypted.aligned);
        if (!add->commit()) {
            encryptionFailed(path, besideFailure(addPath, add->reason()));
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
    qCDebug(lcFirmware).noquote().nospace() << "firmwareVersion: " << OutsideText::forLog(firmwareVersion);
    qCDebug(lcFirmware).noquote().nospace() << "firmwareSubVersion: " << OutsideText::forLog(firmwareSubVersion);

    const QString md5 = QString::fromLatin1(encrypted.digest.toHex());
    qCDebug(lcFirmware).noquote().nospace() << "Hash key origin bin: " << md5;
    // A window shows the .enc path only once the file is there: an image
    // whose file could not be written is not kept for an upload either.
    enc.write(encrypted.cipher);
    if (!enc.commit()) {
        encryptionFailed(path, besideFailure(encPath, enc.reason()));
        return;
    }
    firmwareData = encrypted.uploadImage();

    EncryptedFirmware record;
    record.when = QDateTime::currentDateTime();
    record.fileName = fileName;
    record.version = firmwareVersion;
    record.subVersion = firmwareSubVersion;
    record.versionMarked = version.position >= 0;
    record.subVersionMarked = subVersion.position >= 0;
    record.alignedBytes = encrypted.aligned.size();
    record.md5 = md5;
    runLog.addEncryptedFirmware(record);

    emit sendEncFileName(QLatin1String("file://") + path + QLatin1String(".enc"));
    emit sendMD5FileName(md5);
    emit sendSizeFileName(QString::number(encrypted.aligned.size()));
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
