// write --serial: the RS232 send of one station's configuration, as the
// RS232 window does it (the project is verified first, with the same log).
#include "checks/Findings.h"
#include "cli/CliSession.h"
#include "common/OutsideText.h"
#include "delivery/SerialLinkJob.h"
#include "delivery/SerialPortWatch.h"

#include <QSerialPort>

namespace {

// The line of this command: the port it opened, the project's check, and
// the answer the station sent.
class Line final : public SerialChannel
{
public:
    Line(Session &s)
        : m_s(s)
    {
    }

    QSerialPort &port() override { return m_port; }
    QString deviceName() const override { return m_device; }
    bool projectPasses() override
    {
        // The window's check: the stations, then the groups once every station passed.
        const QVector<VerificationFinding> findings = projectFindings(m_s.stations, m_s.groups);
        // One list of findings serves both passes; the second argument picks groups instead of
        // stations, and && skips the groups when a station has errors.
        return announceErrors(findings, false, VerificationRun::Project, {})
            && announceErrors(findings, true, VerificationRun::Project, {});
    }
    void answerReceived(const QByteArray &answer) override
    {
        // this-> is needed because the parameter hides the field of the same name.
        this->answer = answer;
        answered = true;
    }
    void confirmed(const QString &) override {}
    SerialPortWatch &watch() override { return m_watch; }

    // Returns false with the cause in *reason, which may stay empty. The watch is told about the
    // device only once the port is open.
    bool open(const QString &device, int speed, QString *reason)
    {
        m_device = device;
        if (!openSerialLine(m_port, device, speed, reason))
            return false;
        m_watch.opened(device);
        return true;
    }
    void close() { m_port.close(); }

    QByteArray answer;
    // Kept apart from answer because a station may answer with no bytes, which is not the same as
    // no answer.
    bool answered = false;

private:
    Session &m_s;
    // Must stay above m_watch, which is built from it: members are made in the order they are
    // declared and destroyed in reverse.
    QSerialPort m_port;
    SerialPortWatch m_watch{m_port};
    QString m_device;
};

} // namespace

// Runs one job over one port and turns its result into output and an exit status. The port is
// opened before the job is added and closed after runJob returns, since the job works through
// line.
int runSerialWrite(Session &s, const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    if (args.size() != 2) {
        s.error(CommandLine::tr("write --serial takes a project file and one station identifier"));
        return CliExit::Usage;
    }
    bool speedOk = false;
    const int speed = p.value(QStringLiteral("speed")).toInt(&speedOk);
    // Text such as "9600x" or nothing fails the conversion; "0" and "-1" convert but are no speed.
    // Whether the port takes the number is found out on opening.
    if (!speedOk || speed <= 0) {
        s.error(CommandLine::tr("--speed takes a number of bits per second, not \"%1\"").arg(p.value(QStringLiteral("speed"))));
        return CliExit::Usage;
    }
    QString id;
    if (!s.loadProjectStation(args[0], args[1], &id))
        return CliExit::Usage;
    const QString device = p.value(QStringLiteral("serial"));
    s.serialDevice = device;
    QString openFailure;
    Line line(s);
    // The setting belongs to the class, not to this session, so it must be put back before any
    // return; that is why the outcome is kept in opened and tested afterwards. The reason still
    // reaches the user through openFailure.
    Session::setQuietLog(true);
    const bool opened = line.open(device, speed, &openFailure);
    Session::setQuietLog(false);
    if (!opened) {
        s.error(CommandLine::tr("cannot open the serial device %1: %2")
                    .arg(device, openFailure.isEmpty() ? CommandLine::tr("the line settings were refused") : openFailure));
        return CliExit::Usage;
    }

    JobResult result;
    s.runJob([&] { s.jobs().add(std::make_unique<SerialConfigJob>(line, id)); }, &result);
    line.close();
    const QByteArray &answer = line.answer;

    // As one printable line: a device may send anything.
    if (line.answered)
        s.out(CommandLine::tr("answer") + QLatin1Char('\t')
              + (answer.isEmpty() ? CommandLine::tr("(none)") : OutsideText::escapedBytes(answer)) + QLatin1Char('\n'));
    // A job that ended before it had a station entry counts as Pending, which avoids indexing an
    // empty list and is not taken as confirmed below.
    const StationOutcome::Kind kind = result.stations.isEmpty() ? StationOutcome::Pending : result.stations[0].kind;
    // Comes before the other outcomes, so that a run cut short is not reported as a failure of the
    // project or the station. An answer that had already arrived is printed above all the same.
    if (result.end == JobResult::Stopped || s.interrupted()) {
        s.out(id + QLatin1Char('\t') + CommandLine::tr("interrupted") + QLatin1Char('\n'));
        s.note(CommandLine::tr("Interrupted: %1").arg(s.jobs().lastOutcome()));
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
    // Whatever else ended the job early; the two reasons above come first because they have
    // clearer messages of their own.
    if (result.end != JobResult::Completed) {
        s.error(s.jobs().lastOutcome());
        return CliExit::Failed;
    }
    // A completed job only means that the send ran to its end. Without the station's confirmation
    // the status is still Failed.
    const bool confirmed = kind == StationOutcome::Confirmed;
    s.out(id + QLatin1Char('\t') + (confirmed ? CommandLine::tr("acknowledged") : CommandLine::tr("not acknowledged"))
          + QLatin1Char('\n'));
    return confirmed ? CliExit::Done : CliExit::Failed;
}
