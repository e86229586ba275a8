#include "delivery/FirmwareSettings.h"

#include "delivery/FirmwareImage.h"

#include <QSettings>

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
    const Firmware::KeyCheck check = Firmware::checkKey(key);
    if (check.firstForeign >= 0)
        return tr("The key may hold only Latin letters, digits, spaces and ASCII signs: character %1 is not one of "
                  "them.")
            .arg(check.firstForeign + 1);
    if (!check.ok)
        return tr("The key needs exactly 16 characters; it has %n.", nullptr, check.length);
    return QString();
}

void FirmwareSettings::announceEncryptionFailed(const QString &path, const QString &reason)
{
    emit firmwareEncryptionFailed(path, reason);
}
