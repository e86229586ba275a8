// configurator-cli write --all --dry-run of the 2,000-station site, the
// program itself as a user or a CI step runs it (start, reading the file,
// the plan, the table on its output), against configurator-cli verify of
// the same file, which reads it and checks every station. Goal: under 2 s.
// Runs in a network namespace of its own, where the card the command names
// (sta0, one end of a veth pair) exists; the dry run sends nothing.
// BENCH_CLI=path times another build of the program instead (an older one).
#include "BenchSupport.h"
#include "Files.h"
#include "NetNamespace.h"
#include "Site.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kFigure = QStringLiteral("configurator-cli write --all --dry-run of 2,000 stations (the process, "
                                       "from its start to its exit)");
const QString kGoal = QStringLiteral("< 2 s");

bool runCli(const QStringList &args, QByteArray *out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const QString program = qEnvironmentVariableIsSet("BENCH_CLI") ? qEnvironmentVariable("BENCH_CLI")
                                                                   : QStringLiteral(CLI_BINARY);
    p.start(program, args);
    if (!p.waitForFinished(600000))
        return false;
    *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit;
}

} // namespace

int main(int argc, char *argv[])
{
    NetNamespace::enterAtStart(); // before Qt starts: nothing may leave through a real interface
    QCoreApplication app(argc, argv);
    if (!NetNamespace::available()
        || !NetNamespace::addVethPair(QStringLiteral("sta0"), QStringLiteral("192.0.2.1"), QStringLiteral("sta1"),
                                      QStringLiteral("192.0.2.2"))) {
        Bench::skippedRow(kFigure, QStringLiteral("configurator-cli verify of the same file"), kGoal,
                          QStringLiteral("no network namespace (%1)").arg(NetNamespace::reason()));
        return 0;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.json"));
    {
        const ProjectDocument site = Kit::site(2000);
        Kit::writeFile(path, serializeProjectDocument(site.stations, site.groups));
    }

    QByteArray dryRun;
    QByteArray verify;
    bool ok = true;
    const Bench::PairSpread t = Bench::pairSpread(
        Bench::repeats(7),
        [&] {
            ok = runCli({QStringLiteral("write"), QStringLiteral("--interface"), QStringLiteral("sta0"), path,
                         QStringLiteral("--all"), QStringLiteral("--dry-run")},
                        &dryRun)
                && ok;
        },
        [&] { ok = runCli({QStringLiteral("verify"), path}, &verify) && ok; });
    const QList<QByteArray> lines = dryRun.trimmed().split('\n');
    ok = ok && lines.size() == 2001 && lines.last().startsWith("2000 stations: ");
    std::fprintf(stderr, "dry run %s (%s), verify %s\n", qPrintable(Bench::spreadText(t.subject)),
                 lines.isEmpty() ? "" : lines.last().constData(), qPrintable(Bench::spreadText(t.peer)));
    if (!ok) {
        std::fprintf(stderr, "the dry run did not give its table:\n%s\n", dryRun.right(400).constData());
        return 1;
    }
    Bench::figureRow(kFigure, Bench::spreadText(t.subject),
                     QStringLiteral("configurator-cli verify of the same file: %1").arg(Bench::spreadText(t.peer)),
                     Bench::ratio(t.ratio()), kGoal, t.subject.median < 2000);
    return 0;
}
