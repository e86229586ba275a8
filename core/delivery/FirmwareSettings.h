// The firmware window's side of the core (appCore.firmware): its defaults
// from the user's settings, the rule a key must pass, an encryption run (the
// facade's encryptionBinFile and the command line's encrypt call it; the
// computations are in FirmwareImage.h), and a run that produced nothing.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What an encryption run made of an image.
struct FirmwareEncryption
{
    // Why nothing can be sent, for the user (never the key); empty when
    // both files were written.
    QString failure;
    // The image was read, encrypted and aligned: what follows is known,
    // though the .enc file may not have been written.
    bool described = false;
    QString fileName; // the image's, without its folder
    QString version;
    QString subVersion;
    bool versionMarked = false; // the image holds the version's marker
    bool subVersionMarked = false;
    QString md5;           // of the aligned plain image, lowercase hex
    qint64 alignedBytes = 0;
    QByteArray uploadImage; // cipher text and the 16 raw MD5 bytes, when ok
    QString encPath;
    bool ok() const { return failure.isEmpty(); }
};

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

    // Encrypts the image at path with the key in one pass (FirmwareFile.h):
    // checks the key, reads the image as outside input, aligns, digests and
    // encrypts it, writes path + ".add" (when padding was needed) and path +
    // ".enc" beside it, each replaced whole, and logs every step. keepUpload:
    // the upload image is kept as well (the window's upload needs it; the
    // command line's encrypt does not). The key goes into the cipher and
    // nowhere else.
    FirmwareEncryption encryptImage(const QString &path, const QString &key, const QString &dateTime,
                                    bool keepUpload = true) const;

    void announceEncryptionFailed(const QString &path, const QString &reason);

signals:
    // An encryption run produced nothing: the image could not be read (or is
    // empty, too large or not a regular file) or the key is not 16 printable
    // ASCII characters. reason is for the user; it never holds the key.
    void firmwareEncryptionFailed(QString path, QString reason);
};
