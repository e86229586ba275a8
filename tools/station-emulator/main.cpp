// station-emulator: stands in for the digital stations of a project, on a
// network interface and/or a serial line, so that the configurator can be
// tried and tested without hardware. Run it on a test network, on loopback
// or inside a network namespace: it answers on the interface it is given.
#include "common/Protocol.h"
#include "EmulatorLog.h"
#include "FirmwareCheck.h"
#include "SerialStationLink.h"
#include "StationEmulator.h"
#include "UdpStationLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Self-pipe that carries signals into the event loop: onSignal writes to end [1], and the notifier
// set up in main reads end [0]. Both ends stay -1 until main calls pipe(), so the handlers must
// not be installed before that.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where it may interrupt any code, so it does nothing but write(), which
// is async-signal-safe. Printing, Qt calls or memory allocation here could deadlock or corrupt
// state; the notifier lambda in main does that work later.
void onSignal(int sig)
{
    // The signal number itself is the message, so one byte is enough for the reader to tell
    // SIGUSR1 from the signals that stop the program.
    const char c = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Writes text to stdout in the local 8-bit encoding. The flush matters when stdout is a pipe or a
// file: it is then block-buffered, and a program waiting for the serial path would not see it in
// time.
void printOut(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Splits the report first and passes each line through EmulatorLog::printable by itself, so the
// line breaks added here stay real ones. Empty lines are dropped.
void printReport(const StationEmulator &emulator)
{
    QString text;
    for (const QString &line : emulator.storedReport().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += EmulatorLog::printable(line) + QLatin1Char('\n');
    printOut(text);
}

// Logs the error and returns the exit status, so that main can leave with "return fail(...)" at
// any point of the setup.
int fail(const QString &text)
{
    EmulatorLog::error(text);
    return 1;
}

// The name of the environment variable, not the key. The help text in main spells the same name
// out again, so the two must be changed together.
const char *keyVariable = "STATION_EMULATOR_FIRMWARE_KEY";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-emulator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CONFIGURATOR_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stands in for the digital stations of a project file: answers \"who\", takes configurations\n"
        "over UDP multicast (%1:%2) and over a serial line, reboot and delete commands and\n"
        "firmware uploads, and prints every message and answer.\n\n"
        "Use it on a test network, on loopback or in a network namespace only: it answers on the\n"
        "interface it is given.\n\n"
        "The firmware key is read from --firmware-key-file or from the environment variable\n"
        "STATION_EMULATOR_FIRMWARE_KEY (%3 characters), never from the command line.\n\n"
        "Exit status: 0 when stopped by a signal (Ctrl+C, SIGTERM, SIGHUP), 1 when it cannot start\n"
        "(a bad option or project, an interface or serial device that cannot be opened).")
                                         .arg(QLatin1String(Protocol::multicastGroup))
                                         .arg(Protocol::udpPort)
                                         .arg(Protocol::firmwareKeyBytes));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project file (as the configurator saves it)."));
    parser.addPositionalArgument(QStringLiteral("stations"),
                                 QStringLiteral("Stations to emulate, as 105 or \"CID 105\"; all when none."),
                                 QStringLiteral("[stations...]"));
    const QCommandLineOption interfaceOption({QStringLiteral("i"), QStringLiteral("interface")},
                                             QStringLiteral("Listen and answer on this network interface."),
                                             QStringLiteral("name"));
    const QCommandLineOption copyOption(QStringLiteral("copy-to-this-machine"),
                                        QStringLiteral("Also hand every answer to this machine's own sockets: for a configurator "
                                                       "on this machine using the same (test) interface. Not for a veth pair."));
    const QCommandLineOption serialOption(QStringLiteral("serial"),
                                          QStringLiteral("Also serve this serial device; \"pty\" makes a "
                                                         "pseudo-terminal and prints its path."),
                                          QStringLiteral("device"));
    const QCommandLineOption speedOption(QStringLiteral("serial-speed"), QStringLiteral("Baud rate of --serial (default 115200)."),
                                         QStringLiteral("baud"), QStringLiteral("115200"));
    const QCommandLineOption reportIpOption(QStringLiteral("report-ip"),
                                            QStringLiteral("Station n reports this IP instead of its own (a red row). Repeatable."),
                                            QStringLiteral("n=ip"));
    const QCommandLineOption silentOption(QStringLiteral("silent"),
                                          QStringLiteral("Station n takes what it is sent but never answers (a grey row). Repeatable."),
                                          QStringLiteral("n"));
    const QCommandLineOption keyFileOption(QStringLiteral("firmware-key-file"),
                                           QStringLiteral("File holding the 16-character firmware key."),
                                           QStringLiteral("path"));
    const QCommandLineOption versionOption(QStringLiteral("firmware-version"),
                                           QStringLiteral("Version the stations report until an upload (default 1.00)."),
                                           QStringLiteral("text"));
    const QCommandLineOption fwNameOption(QStringLiteral("firmware-name"),
                                          QStringLiteral("Firmware file name the stations report until an upload (default station.bin)."),
                                          QStringLiteral("text"));
    const QCommandLineOption printOption(QStringLiteral("print-stored"),
                                         QStringLiteral("Print what every station stored when the emulator stops (SIGUSR1 prints it at any time)."));
    const QCommandLineOption quietOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                         QStringLiteral("Do not print messages and answers."));
    parser.addOptions({interfaceOption, copyOption, serialOption, speedOption, reportIpOption, silentOption, keyFileOption,
                       versionOption, fwNameOption, printOption, quietOption});
    // Handles --help, --version and unknown options by printing and ending the process, so the
    // code below only sees a command line that parsed.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return fail(QStringLiteral("give the project file (see --help)"));
    if (!parser.isSet(interfaceOption) && !parser.isSet(serialOption))
        return fail(QStringLiteral("give an interface (-i NAME) and/or a serial device (--serial DEVICE); "
                                   "there is no default, so that nothing answers on a network by accident"));

    // The first argument is the project and the rest choose stations; with a project alone, mid(1)
    // is an empty list.
    ProjectStations project = loadProjectStations(args[0], args.mid(1));
    if (!project.error.isEmpty())
        return fail(project.error);

    // Looks a station up among those loaded, by plain number: "105" or " 105 " can match, while
    // "CID 105" fails toInt and finds nothing. The pointer handed out leads into project.stations,
    // so it holds only while that vector is neither resized nor copied.
    auto find = [&](const QString &text, EmulatedStation **s) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        *s = nullptr;
        for (EmulatedStation &st : project.stations)
            if (ok && st.number == n)
                *s = &st;
        return *s != nullptr;
    };
    for (const QString &v : parser.values(reportIpOption)) {
        const int eq = v.indexOf(QLatin1Char('='));
        EmulatedStation *s = nullptr;
        QHostAddress ip;
        // setAddress also accepts IPv6 text, hence the separate protocol test.
        if (eq < 0 || !ip.setAddress(v.mid(eq + 1).trimmed()) || ip.protocol() != QAbstractSocket::IPv4Protocol)
            return fail(QStringLiteral("--report-ip wants n=ip, such as 101=192.168.0.201; got \"%1\"").arg(v));
        if (!find(v.left(eq), &s))
            return fail(QStringLiteral("--report-ip %1: no such emulated station").arg(v));
        s->reportedIp = ip.toString();
    }
    for (const QString &v : parser.values(silentOption)) {
        EmulatedStation *s = nullptr;
        if (!find(v, &s))
            return fail(QStringLiteral("--silent %1: no such emulated station").arg(v));
        s->silent = true;
    }
    for (EmulatedStation &s : project.stations) {
        // Without the option the station keeps the value it was loaded with.
        if (parser.isSet(versionOption))
            s.version = parser.value(versionOption);
        if (parser.isSet(fwNameOption))
            s.fwName = parser.value(fwNameOption);
    }

    // The key file wins over the environment variable, which is not even looked at when the option
    // is given. With neither, the key stays empty and firmware digests are not checked.
    QByteArray key;
    QString keyError;
    if (parser.isSet(keyFileOption))
        key = readFirmwareKeyFile(parser.value(keyFileOption), &keyError);
    else if (qEnvironmentVariableIsSet(keyVariable))
        key = checkedFirmwareKey(qgetenv(keyVariable), QString::fromLatin1(keyVariable), &keyError);
    if (!keyError.isEmpty())
        return fail(keyError);

    // The emulator takes the station list by value, so every option that alters a station has to
    // be applied before this line; later changes to project.stations would not reach it.
    StationEmulator emulator(project.stations);
    emulator.setFirmwareKey(key);
    EmulatorLog log;
    log.setQuiet(parser.isSet(quietOption));

    // Both links hold references to the emulator and the log. Being declared after them, they are
    // destroyed first, on the early returns too.
    std::unique_ptr<UdpStationLink> udp;
    if (parser.isSet(interfaceOption)) {
        udp = std::make_unique<UdpStationLink>(emulator, log);
        udp->setCopyToThisMachine(parser.isSet(copyOption));
        QString error;
        if (!udp->open(parser.value(interfaceOption), &error))
            return fail(error);
    }
    std::unique_ptr<SerialStationLink> serial;
    if (parser.isSet(serialOption)) {
        serial = std::make_unique<SerialStationLink>(emulator, log);
        QString error;
        const QString device = parser.value(serialOption);
        bool ok = false;
        const int speed = parser.value(speedOption).toInt(&ok);
        // Checked for "pty" as well, although only openDevice is given the speed.
        if (!ok || speed <= 0)
            return fail(QStringLiteral("--serial-speed wants a baud rate, got \"%1\"").arg(parser.value(speedOption)));
        // Either branch yields true when opening failed.
        if (device == QLatin1String("pty") ? !serial->openPseudoTerminal(&error)
                                           : !serial->openDevice(device, speed, &error))
            return fail(error);
    }

    // Reads the stations back from the emulator, so the lines show what will really be reported.
    // The texts go into one arg() call, which replaces all markers in a single pass: a "%2" inside
    // a station name is printed as it stands.
    for (const EmulatedStation &s : emulator.stations())
        log.line(QStringLiteral("setup"), QStringLiteral("--"),
                 Protocol::identifier(Protocol::Kind::Station, s.number)
                     + QStringLiteral(" \"%1\": IP %2, MAC %3, firmware %4 %5%6%7")
                           .arg(s.name, s.reportedIp, s.mac, s.version, s.fwName,
                                s.reportedIp != s.projectIp ? QStringLiteral(" (project says %1)").arg(s.projectIp)
                                                            : QString(),
                                s.silent ? QStringLiteral(", silent") : QString()));
    log.line(QStringLiteral("setup"), QStringLiteral("--"),
             key.isEmpty() ? QStringLiteral("no firmware key: firmware digests are not checked")
                           : QStringLiteral("firmware digests are checked with the given key"));
    if (udp)
        log.line(QStringLiteral("setup"), QStringLiteral("--"),
                 QStringLiteral("listening on %1, group %2, port %3")
                     .arg(parser.value(interfaceOption), QLatin1String(Protocol::multicastGroup))
                     .arg(Protocol::udpPort));
    if (serial) // shown even when quiet: the configurator needs the path
        printOut(QStringLiteral("serial line: %1\n").arg(serial->devicePath()));

    // Must come before the sigaction calls, or an early signal would be written to descriptor -1
    // and lost. Until the handlers are in place, these signals have their default effect and end
    // the process without a report.
    if (::pipe(g_signalPipe) != 0)
        return fail(QStringLiteral("cannot set up signal handling"));
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    // Runs from the event loop, not in signal context, so printing and quitting are allowed here.
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [&] {
        char c = 0;
        // Takes one byte per activation. If SIGUSR1 and SIGTERM arrive together, two bytes are
        // waiting; the notifier fires again for the second, so the report is printed and then the
        // program stops.
        if (::read(g_signalPipe[0], &c, 1) != 1)
            return;
        if (c == SIGUSR1)
            printReport(emulator);
        else
            app.quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // Restarts system calls that a signal interrupts where the system allows it, so that SIGUSR1
    // is less likely to make a read or write elsewhere fail with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
        ::sigaction(sig, &sa, nullptr);

    // Returns 0 after quit(), which gives the exit status promised in the help text for a stop by
    // signal.
    const int rc = app.exec();
    // The loop has ended but the emulator still exists, so the report holds everything stored
    // during the run.
    if (parser.isSet(printOption))
        printReport(emulator);
    return rc;
}
