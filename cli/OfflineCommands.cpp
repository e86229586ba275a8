// The commands that need no network: verify, document, encrypt.
#include "checks/Findings.h"
#include "cli/CliSession.h"
#include "common/JsonText.h"
#include "common/Protocol.h"
#include "delivery/FirmwareFile.h"
#include "delivery/FirmwareImage.h"
#include "delivery/SerialFraming.h"
#include "delivery/StationConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// --- verify ---------------------------------------------------------------------------------

int runVerify(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 1) {
        s.error(CommandLine::tr("verify takes one project file"));
        return CliExit::Usage;
    }
    if (!s.loadProject(args[0]))
        return CliExit::Usage;
    // JSON that is no project ({}, a "stationsAll" that is no list) reads as
    // an empty one, which would pass: a check in CI must not.
    const bool noStations = !s.projectListsStations;
    if (noStations)
        s.error(CommandLine::tr("warning: the file holds no list of stations"));
    // The verification window's findings: errors, then warnings, station by station, then the groups.
    const QVector<VerificationFinding> findings = projectFindings(s.core.listOfStations, s.core.listOfGroups);
    if (p.isSet(QStringLiteral("json"))) {
        JsonWriter w;
        w.beginArray();
        for (const VerificationFinding &f : findings)
            w.writeVariant(findingVariant(f));
        w.endArray();
        s.outBytes(w.take() + '\n');
    } else {
        QString text;
        for (const VerificationFinding &f : findings)
            text += findingTextForm(f) + QLatin1Char('\n');
        s.out(text);
        s.out((findings.size() == 1 ? CommandLine::tr("1 finding")
                                    : CommandLine::tr("%n findings", nullptr, findings.size()))
              + QLatin1Char('\n'));
    }
    return findings.isEmpty() && !noStations ? CliExit::Done : CliExit::Failed;
}

// --- document -------------------------------------------------------------------------------

int runDocument(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 2) {
        s.error(CommandLine::tr("document takes a project file and a station identifier"));
        return CliExit::Usage;
    }
    const QString frames = p.value(QStringLiteral("frames"));
    if (!frames.isEmpty() && frames != QLatin1String("udp") && frames != QLatin1String("serial")) {
        s.error(CommandLine::tr("--frames takes udp or serial, not \"%1\"").arg(frames));
        return CliExit::Usage;
    }
    QString id;
    if (!s.loadProjectStation(args[0], args[1], &id))
        return CliExit::Usage;
    const std::optional<StationConfig> config = buildStationConfig(id, s.core.listOfStations, s.core.listOfGroups);
    if (!config) {
        s.error(CommandLine::tr("the configuration of %1 cannot be built (the reason is above)").arg(id));
        return CliExit::Failed;
    }
    const QByteArray document = serializeStationConfig(*config);
    if (frames.isEmpty()) {
        s.outBytes(document);
    } else if (frames == QLatin1String("udp")) {
        for (const QByteArray &f : makeConfigFrames(document, id, Protocol::networkPieceBytes))
            s.outBytes(f + '\n');
    } else {
        for (const QByteArray &f : makeConfigFrames(document, id, Protocol::serialPieceBytes))
            s.outBytes(padSerialFrame(f).toHex() + '\n');
    }
    return CliExit::Done;
}

// --- encrypt --------------------------------------------------------------------------------

int runEncrypt(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 1) {
        s.error(CommandLine::tr("encrypt takes one firmware image"));
        return CliExit::Usage;
    }
    EncryptionResult r;
    if (!encryptImage(s, args[0], p.value(QStringLiteral("key-file")), &r))
        return CliExit::Usage;
    printEncryption(s, r);
    return CliExit::Done;
}

} // namespace

bool encryptImage(Session &s, const QString &image, const QString &keyFile, EncryptionResult *result, bool forUpload)
{
    QString key;
    if (!s.readKey(keyFile, &key))
        return false;
    const QString path = QFileInfo(image).absoluteFilePath();
    const QString dateTime = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QString failure;
    EncryptionResult r;
    Session::setQuietLog(true); // its critical line repeats the reason given below
    if (forUpload) {
        // The core's Generate, which keeps the upload image for the upload.
        const auto failed = QObject::connect(&s.core, &AppCore::firmwareEncryptionFailed,
                                             [&failure](const QString &, const QString &reason) { failure = reason; });
        const auto md5 = QObject::connect(&s.core, &AppCore::sendMD5FileName, [&r](const QString &m) { r.md5 = m; });
        const auto enc = QObject::connect(&s.core, &AppCore::sendEncFileName,
                                          [&r](const QString &url) { r.encPath = QUrl(url).toLocalFile(); });
        const auto size = QObject::connect(&s.core, &AppCore::sendSizeFileName,
                                           [&r](const QString &n) { r.encBytes = n.toLongLong(); });
        s.core.encryptionBinFile(QUrl::fromLocalFile(path), key, dateTime);
        for (const auto &c : {failed, md5, enc, size})
            QObject::disconnect(c);
        // As the user reads them: an image may hold any bytes after its markers.
        if (failure.isEmpty() && !s.core.runLog.encryptedFirmware().isEmpty()) {
            const EncryptedFirmware &made = s.core.runLog.encryptedFirmware().constLast();
            r.version = Firmware::shownVersion(made.versionField());
            r.subVersion = Firmware::shownVersion(made.subVersionField());
        }
    } else {
        // The same run without holding the image whole: nothing is uploaded.
        const Firmware::FileRun run = Firmware::encryptFile(path, key, dateTime, false);
        failure = run.failure;
        if (run.ok) {
            r.md5 = run.md5;
            r.encPath = path + QLatin1String(".enc");
            r.encBytes = run.alignedBytes;
            r.version = Firmware::shownVersion(run.version);
            r.subVersion = Firmware::shownVersion(run.subVersion);
        }
    }
    Session::setQuietLog(false);
    key.fill(QLatin1Char(' '));
    if (!failure.isEmpty() || r.encPath.isEmpty()) {
        s.error(image + QStringLiteral(": ") + failure);
        return false;
    }
    r.imagePath = path;
    r.imageBytes = QFileInfo(path).size();
    if (r.encBytes != r.imageBytes)
        r.addPath = path + QLatin1String(".add");
    *result = r;
    return true;
}

void printEncryption(Session &s, const EncryptionResult &r)
{
    // Tab-separated, one fact a line, English names for scripts.
    QString text = QStringLiteral("image\t%1\t%2\n").arg(r.imagePath).arg(r.imageBytes);
    if (!r.addPath.isEmpty())
        text += QStringLiteral("add\t%1\t%2\n").arg(r.addPath).arg(r.encBytes);
    text += QStringLiteral("enc\t%1\t%2\n").arg(r.encPath).arg(r.encBytes);
    text += QStringLiteral("version\t%1\nsubversion\t%2\nmd5\t%3\n").arg(r.version, r.subVersion, r.md5);
    s.out(text);
}

CommandEntry verifyCommand()
{
    return {QStringLiteral("verify"), QStringLiteral("PROJECT [--json]"),
            CommandLine::tr("Checks the whole project as the verification window does. Prints each finding on a "
                            "line (station or group, where, error or warning, what), then their count; --json gives an array of "
                            "findings. Exit status 0 when the project is clean, 1 with findings or when the file "
                            "holds no list of stations (\"stationsAll\"), 2 when the file cannot be read."),
            {jsonOption()}, runVerify};
}

CommandEntry documentCommand()
{
    return {QStringLiteral("document"), QStringLiteral("PROJECT CID [--frames udp|serial]"),
            CommandLine::tr("Prints the configuration document of one station, exactly the bytes the station "
                            "gets. --frames udp prints the frames of an Ethernet write instead, one per line; "
                            "--frames serial the frames of the RS232 send, as hexadecimal, one per line."),
            {QCommandLineOption(QStringLiteral("frames"), CommandLine::tr("Print the frames of this path."),
                                QStringLiteral("udp|serial"))},
            runDocument};
}

CommandEntry encryptCommand()
{
    return {QStringLiteral("encrypt"), QStringLiteral("IMAGE --key-file F"),
            CommandLine::tr("Encrypts a firmware image as the firmware window's Generate does: IMAGE.enc beside "
                            "it (and IMAGE.add when the image needs padding). Prints the paths with their sizes, "
                            "the version markers and the MD5 digest. The key is never taken from an argument."),
            {keyFileOption()}, runEncrypt};
}
