// The firmware window's side of the core (appCore.firmware): its defaults
// from the user's settings, the rule a key must pass, and an encryption run
// that produced nothing. The encryption itself is the facade's
// encryptionBinFile (FirmwareEncryption.cpp, FirmwareImage.h).
#pragma once

#include <QObject>
#include <QString>

class FirmwareSettings : public QObject
{
    Q_OBJECT

public:
    explicit FirmwareSettings(QObject *parent = nullptr);

    // Settings, empty when unset.
    // "firmware/defaultKey": the key that pre-fills the key field. It lives
    // only in the user's settings, never in the code or a log.
    Q_INVOKABLE QString defaultFirmwareKey() const;
    // "firmware/defaultFileUrl": the image URL the window shows at first.
    Q_INVOKABLE QString defaultFirmwareFileUrl() const;
    // Why this text cannot be the firmware key (16 printable ASCII
    // characters), for the user; empty when it can. Never contains the key.
    Q_INVOKABLE QString firmwareKeyProblem(QString key) const;

    void announceEncryptionFailed(const QString &path, const QString &reason);

signals:
    // An encryption run produced nothing: the image could not be read (or is
    // empty, too large or not a regular file) or the key is not 16 printable
    // ASCII characters. reason is for the user; it never holds the key.
    void firmwareEncryptionFailed(QString path, QString reason);
};
