// The commands that need no network: verify, document, encrypt.
#include "checks/Findings.h"
#include "cli/CliSession.h"
#include "common/JsonText.h"
#include "common/Protocol.h"
#include "delivery/FirmwareFile.h"
#include "delivery/FirmwareImage.h"
#include "delivery/FirmwareSettings.h"
#include "delivery/SerialFraming.h"
#include "delivery/StationConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// --- verify ---------------------------------------------------------------------------------

int runVerify(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 1) {
        s.error(CommandLine::tr("verify takes one project file"));
        return CliExit::Usage;
    }
    // Fills s.stations, s.groups and s.projectListsStations, which the rest of the function reads,
    // so it has to come first.
    if (!s.loadProject(args[0]))
        return CliExit::Usage;
    // JSON that is no project ({}, a "stationsAll" that is no list) reads as
    // an empty one, which would pass: a check in CI must not.
    const bool noStations = !s.projectListsStations;
    // The warning does not end the run: the findings are still gathered and printed, and the
    // failure shows only in the exit status at the end.
    if (noStations)
        s.error(CommandLine::tr("warning: the file holds no list of stations"));
    // The verification window's findings: errors, then warnings, station by station, then the groups.
    const QVector<VerificationFinding> findings = projectFindings(s.stations, s.groups);
    // With --json the output is one array and nothing else, so the count line belongs to the text
    // branch alone. A project without findings gives an empty array.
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
            text += findingTextForm(f, s.inRussian()) + QLatin1Char('\n');
        s.out(text);
        // The singular has its own string, so the plural form also serves zero: no findings prints
        // "0 findings".
        s.out((findings.size() == 1 ? CommandLine::tr("1 finding")
                                    : CommandLine::tr("%n findings", nullptr, findings.size()))
              + QLatin1Char('\n'));
    }
    // Warnings count as much as errors here: a single finding of either kind gives Failed. An
    // empty list of findings is not enough for Done, because a file without a list of stations can
    // have none.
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
    // An option left out and an empty value both read as an empty string and mean the plain
    // document. The check runs before the project is loaded, so a mistyped value is reported
    // without touching the file.
    if (!frames.isEmpty() && frames != QLatin1String("udp") && frames != QLatin1String("serial")) {
        s.error(CommandLine::tr("--frames takes udp or serial, not \"%1\"").arg(frames));
        return CliExit::Usage;
    }
    // From here on the identifier is the one loadProjectStation writes back, not the argument as
    // typed.
    QString id;
    if (!s.loadProjectStation(args[0], args[1], &id))
        return CliExit::Usage;
    // A station that was found but cannot be built gives Failed, while a bad argument or an
    // unreadable project gives Usage. The message below points back to a reason already printed,
    // so the log must not be silenced around this call.
    const std::optional<StationConfig> config = buildStationConfig(id, s.stations, s.groups);
    if (!config) {
        s.error(CommandLine::tr("the configuration of %1 cannot be built (the reason is above)").arg(id));
        return CliExit::Failed;
    }
    const QByteArray document = serializeStationConfig(*config);
    // No newline is added here, since the output has to equal the document byte for byte. The two
    // frame forms below do end each frame with one.
    if (frames.isEmpty()) {
        s.outBytes(document);
    } else if (frames == QLatin1String("udp")) {
        for (const QByteArray &f : makeConfigFrames(document, id, Protocol::networkPieceBytes))
            s.outBytes(f + '\n');
    } else {
        // Padding comes before the conversion, so the hexadecimal shows the padded frame, two
        // digits a byte.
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
    // A key or encryption failure ends in Usage too, not Failed. On success r is filled in, and
    // only then may it be printed.
    if (!encryptImage(s, args[0], p.value(QStringLiteral("key-file")), &r))
        return CliExit::Usage;
    printEncryption(s, r);
    return CliExit::Done;
}

} // namespace

// Reads the key, runs the encryption and reports twice: *result holds what printEncryption shows,
// s.firmware what an upload needs. Both are written only at the end, so after a false return they
// are as they were before the call.
bool encryptImage(Session &s, const QString &image, const QString &keyFile, EncryptionResult *result, bool forUpload)
{
    QString key;
    if (!s.readKey(keyFile, &key))
        return false;
    const QString path = QFileInfo(image).absoluteFilePath();
    // Taken once, because the same string goes into the encryption and into s.firmware, and the
    // two must agree. In this format MM is the month and mm the minutes.
    const QString dateTime = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // The switch is static, not tied to this session object, so it must be turned back before any
    // return; that is why run.ok() is tested only afterwards.
    Session::setQuietLog(true); // its critical line repeats the reason given below
    // Without an upload to follow, the image is never held whole.
    const FirmwareEncryption run = FirmwareSettings().encryptImage(path, key, dateTime, forUpload);
    Session::setQuietLog(false);
    // Blanks the key before the outcome is examined, so success and failure both pass through it.
    key.fill(QLatin1Char(' '));
    if (!run.ok()) {
        s.error(image + QStringLiteral(": ") + run.failure);
        return false;
    }
    EncryptionResult r;
    r.imagePath = path;
    r.imageBytes = QFileInfo(path).size();
    r.encPath = run.encPath;
    r.encBytes = run.alignedBytes;
    // Differing sizes mean the image was padded: 1000 bytes against an aligned 1008 sets addPath,
    // 1008 against 1008 leaves it empty. The name is composed here, not returned by the run, so it
    // must stay in step with the file the encryption writes.
    if (r.encBytes != r.imageBytes)
        r.addPath = path + QLatin1String(".add");
    // As the user reads them: an image may hold any bytes after its markers.
    r.version = Firmware::shownVersion(Firmware::VersionField{run.versionMarked ? 0 : -1, run.version});
    // The first member only tells whether the marker was found: 0 for yes, -1 for no. These shown
    // forms are for printing; s.firmware below takes the unaltered run.version and run.subVersion.
    r.subVersion = Firmware::shownVersion(Firmware::VersionField{run.subVersionMarked ? 0 : -1, run.subVersion});
    r.md5 = run.md5;
    *result = r;
    // What an upload of this run sends.
    s.firmware = {run.uploadImage, run.version, run.subVersion, dateTime, run.fileName};
    return true;
}

void printEncryption(Session &s, const EncryptionResult &r)
{
    // Tab-separated, one fact a line, English names for scripts.
    QString text = QStringLiteral("image\t%1\t%2\n").arg(r.imagePath).arg(r.imageBytes);
    // An empty addPath means no padding, and the line is left out, so scripts should go by the
    // first word and not by line position. The add and enc lines carry the same size, encBytes.
    if (!r.addPath.isEmpty())
        text += QStringLiteral("add\t%1\t%2\n").arg(r.addPath).arg(r.encBytes);
    text += QStringLiteral("enc\t%1\t%2\n").arg(r.encPath).arg(r.encBytes);
    // The three-argument arg() replaces all markers in one pass, so a "%2" inside a version text
    // is printed as it is.
    text += QStringLiteral("version\t%1\nsubversion\t%2\nmd5\t%3\n").arg(r.version, r.subVersion, r.md5);
    s.out(text);
}

CommandEntry verifyCommand()
{
    // The exit statuses promised in this text are set in runVerify and have to change together
    // with it.
    return {QStringLiteral("verify"), QStringLiteral("PROJECT [--json]"),
            CommandLine::tr("Checks the whole project as the verification window does. Prints each finding on a "
                            "line (station or group, where, error or warning, what), then their count; --json gives an array of "
                            "findings. Exit status 0 when the project is clean, 1 with findings or when the file "
                            "holds no list of stations (\"stationsAll\"), 2 when the file cannot be read."),
            {jsonOption()}, runVerify};
}

CommandEntry documentCommand()
{
    // The option name must match the one runDocument asks for. "udp|serial" is only the value's
    // label in the help; the parser accepts any text, so runDocument checks it itself.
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
