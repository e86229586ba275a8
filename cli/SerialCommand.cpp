// write --serial: the RS232 send of one station's configuration, as the
// RS232 window does it (the core verifies the project first).
#include "cli/CliSession.h"
#include "common/OutsideText.h"

int runSerialWrite(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 2) {
        s.error(CommandLine::tr("write --serial takes a project file and one station identifier"));
        return CliExit::Usage;
    }
    bool speedOk = false;
    const int speed = p.value(QStringLiteral("speed")).toInt(&speedOk);
    if (!speedOk || speed <= 0) {
        s.error(CommandLine::tr("--speed takes a number of bits per second, not \"%1\"").arg(p.value(QStringLiteral("speed"))));
        return CliExit::Usage;
    }
    QString id;
    if (!s.loadProjectStation(args[0], args[1], &id))
        return CliExit::Usage;
    const QString device = p.value(QStringLiteral("serial"));
    QString openFailure;
    QObject::connect(&s.core, &AppCore::serialPortOpenFailed,
                     [&openFailure](const QString &, const QString &reason) { openFailure = reason; });
    Session::setQuietLog(true);
    s.core.receiveFromQmlOpenPort(device, speed);
    Session::setQuietLog(false);
    if (!s.core.serialPort.isOpen()) {
        s.error(CommandLine::tr("cannot open the serial device %1: %2")
                    .arg(device, openFailure.isEmpty() ? CommandLine::tr("the line settings were refused") : openFailure));
        return CliExit::Usage;
    }

    QByteArray answer;
    bool answered = false;
    QObject::connect(&s.core, &AppCore::serialAnswerReceived, [&](const QByteArray &a) {
        answer = a;
        answered = true;
    });
    JobResult result;
    s.runJob([&] { s.core.sendConfigJsonToStation(id); }, &result);
    s.core.receiveFromQmlClosePort();

    // As one printable line: a device may send anything.
    if (answered)
        s.out(CommandLine::tr("answer") + QLatin1Char('\t')
              + (answer.isEmpty() ? CommandLine::tr("(none)") : OutsideText::escapedBytes(answer)) + QLatin1Char('\n'));
    const StationOutcome::Kind kind = result.stations.isEmpty() ? StationOutcome::Pending : result.stations[0].kind;
    if (result.end == JobResult::Stopped || s.interrupted()) {
        s.out(id + QLatin1Char('\t') + CommandLine::tr("interrupted") + QLatin1Char('\n'));
        s.note(CommandLine::tr("Interrupted: %1").arg(s.core.jobs().lastOutcome()));
        return CliExit::Interrupted;
    }
    if (result.reason == QLatin1String("findings")) {
        s.error(CommandLine::tr("nothing sent: the project does not pass verification; \"configurator-cli verify\" "
                                "lists the findings"));
        return CliExit::Failed;
    }
    if (result.reason == QLatin1String("notBuilt")) {
        s.error(CommandLine::tr("nothing sent: the configuration of %1 cannot be built (the reason is above)").arg(id));
        return CliExit::Failed;
    }
    if (result.end != JobResult::Completed) {
        s.error(s.core.jobs().lastOutcome());
        return CliExit::Failed;
    }
    const bool confirmed = kind == StationOutcome::Confirmed;
    s.out(id + QLatin1Char('\t') + (confirmed ? CommandLine::tr("acknowledged") : CommandLine::tr("not acknowledged"))
          + QLatin1Char('\n'));
    return confirmed ? CliExit::Done : CliExit::Failed;
}
