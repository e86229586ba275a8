// The commissioning report and the site diagram on the sites the figures are
// judged on (Kit::site: 32 keys a station, a group of ten for every ten).
// Medians with their spread, as a user feels them:
// - the PDF and the HTML report of 2,000 and of 20,000 stations: the whole
//   Report::writePdf or writeHtml the export window runs (gathering
//   included), each in a child process of its own that first opens the site
//   through the core's load slot, as a user's configurator holds it; its
//   time, its peak resident memory (VmHWM, a high-water mark of the whole
//   process: hence a process per run) and what the report adds to the open
//   site; the PDF and the HTML runs alternate, so that the load of a shared
//   machine falls on both alike;
// - opening the diagram on one station: index, check, neighbourhood, layout
//   (what SiteDiagramItem::showStation does; goal: under 1 s);
// - the whole site's layout (sfdp), which runs on its own thread.
// BENCH_REPEATS sets the runs of the 2,000-station reports (default 5; 3 at
// 20,000 stations, BENCH_LARGE_REPEATS); BENCH_LARGE=0 leaves 20,000 out.
// BENCH_REPORT_DIR=dir keeps the site files and the last reports there (for
// a look at the pages, or configurator-cli report in either language).
#include "BenchSupport.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "report/CommissioningReport.h"
#include "report/DiagramPainter.h"
#include "report/GraphLayout.h"
#include "Site.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

Report::TitlePage benchTitle()
{
    Report::TitlePage title;
    title.siteName = QStringLiteral("Bench site");
    title.customer = QStringLiteral("Harbour Authority");
    title.author = QStringLiteral("I. Petrova");
    title.version = QStringLiteral("1.0");
    title.date = QDateTime::currentDateTime();
    return title;
}

// Child: writes Kit::site(n) as a project file.
int writeSite(int stations, const QString &path)
{
    const ProjectDocument site = Kit::site(stations);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(serializeProjectDocument(site.stations, site.groups)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// Child: opens the site as the configurator does, then writes one report;
// prints "ms peakKb openKb bytes".
int writeOne(const QString &kind, const QString &site, const QString &out)
{
    AppCore core;
    core.loadListOfStationAndGroupsQJson(site);
    if (core.listOfStations.isEmpty()) {
        std::fprintf(stderr, "the site %s did not open\n", qPrintable(site));
        return 1;
    }
    const long openKb = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    QString error;
    const Report::Input input = Report::gather(core, benchTitle());
    const bool ok = kind == QLatin1String("html") ? Report::writeHtml(input, out, &error)
                                                  : Report::writePdf(input, out, &error);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!ok) {
        std::fprintf(stderr, "the report was not written: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%.1f %ld %ld %lld\n", ms, statusKb("VmHWM:"), openKb, QFileInfo(out).size());
    return 0;
}

struct Run
{
    double ms = 0;
    double peakMb = 0;  // the whole process
    double addedMb = 0; // above the open site
    double fileMb = 0;
};

bool child(const QStringList &args, QByteArray *out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    *out = p.readAllStandardOutput();
    return true;
}

bool reportRun(const QString &kind, const QString &site, const QString &out, Run *run)
{
    QByteArray text;
    if (!child({QStringLiteral("--report"), kind, site, out}, &text))
        return false;
    const QList<QByteArray> f = text.trimmed().split(' ');
    if (f.size() != 4)
        return false;
    run->ms = f[0].toDouble();
    run->peakMb = f[1].toDouble() / 1024.0;
    run->addedMb = (f[1].toDouble() - f[2].toDouble()) / 1024.0;
    run->fileMb = f[3].toDouble() / 1e6;
    return true;
}

QString mbText(const Bench::Spread &s)
{
    return QStringLiteral("%1 MB (%2 to %3 over %4 runs)")
        .arg(s.median, 0, 'f', 1)
        .arg(s.low, 0, 'f', 1)
        .arg(s.high, 0, 'f', 1)
        .arg(s.runs);
}

struct Figures
{
    Bench::Spread ms, peak, added;
    double fileMb = 0;
};

Figures figuresOf(const std::vector<Run> &runs)
{
    std::vector<double> ms, peak, added;
    for (const Run &r : runs) {
        ms.push_back(r.ms);
        peak.push_back(r.peakMb);
        added.push_back(r.addedMb);
    }
    Figures f;
    f.ms = Bench::spreadOf(ms);
    f.peak = Bench::spreadOf(peak);
    f.added = Bench::spreadOf(added);
    f.fileMb = runs.empty() ? 0 : runs.back().fileMb;
    return f;
}

// PDF and HTML in turn, `runs` times; false when a child failed.
bool measureReports(int stations, int runs, const QString &site, const QString &dir, Figures *pdf, Figures *html)
{
    std::vector<Run> p, h;
    const QString name = QStringLiteral("report-%1").arg(stations);
    for (int i = 0; i < runs; ++i) {
        Run a, b;
        if (!reportRun(QStringLiteral("pdf"), site, QDir(dir).filePath(name + QStringLiteral(".pdf")), &a)
            || !reportRun(QStringLiteral("html"), site, QDir(dir).filePath(name + QStringLiteral(".html")), &b))
            return false;
        std::fprintf(stderr, "%d stations, run %d: PDF %.0f ms, %.1f MB peak (+%.1f); HTML %.0f ms, %.1f MB peak (+%.1f)\n",
                     stations, i + 1, a.ms, a.peakMb, a.addedMb, b.ms, b.peakMb, b.addedMb);
        p.push_back(a);
        h.push_back(b);
    }
    *pdf = figuresOf(p);
    *html = figuresOf(h);
    return true;
}

void reportRows(int stations, const Figures &pdf, const Figures &html, bool large)
{
    const QString n = QLocale(QLocale::English).toString(stations);
    if (large) {
        for (const auto &[kind, f] : {std::pair<QString, const Figures &>{QStringLiteral("PDF"), pdf},
                                      std::pair<QString, const Figures &>{QStringLiteral("HTML"), html}}) {
            Bench::figureRow(QStringLiteral("commissioning report as %1, %2 stations, time").arg(kind, n),
                             Bench::spreadText(f.ms), QStringLiteral("-"), QString(), QStringLiteral("< 90 s"),
                             f.ms.median < 90000);
            Bench::figureRow(QStringLiteral("commissioning report as %1, %2 stations, peak memory of the process "
                                            "(the open site %3 MB of it)")
                                 .arg(kind, n)
                                 .arg(f.peak.median - f.added.median, 0, 'f', 0),
                             mbText(f.peak), QStringLiteral("-"), QString(), QStringLiteral("< 1 GB"),
                             f.peak.high < 1024);
        }
        return;
    }
    for (const auto &[kind, f] : {std::pair<QString, const Figures &>{QStringLiteral("PDF"), pdf},
                                  std::pair<QString, const Figures &>{QStringLiteral("HTML"), html}})
        Bench::figureRow(QStringLiteral("commissioning report as %1, %2 stations, time").arg(kind, n),
                         Bench::spreadText(f.ms), QStringLiteral("-"), QString(), QStringLiteral("< 30 s"),
                         f.ms.median < 30000);
    Bench::figureRow(QStringLiteral("HTML report, %1 stations: peak memory of the process").arg(n), mbText(html.peak),
                     QStringLiteral("PDF: ") + mbText(pdf.peak), Bench::ratio(html.peak.median / pdf.peak.median),
                     QStringLiteral("<= 2 x the PDF's"), html.peak.median <= 2 * pdf.peak.median);
    Bench::figureRow(QStringLiteral("HTML report, %1 stations: memory the report adds to the open site").arg(n),
                     mbText(html.added), QStringLiteral("PDF: ") + mbText(pdf.added),
                     Bench::ratio(html.added.median / std::max(0.1, pdf.added.median)), QStringLiteral("-"), true);
    Bench::figureRow(QStringLiteral("HTML report, %1 stations: file size").arg(n),
                     QStringLiteral("%1 MB").arg(html.fileMb, 0, 'f', 1),
                     QStringLiteral("PDF: %1 MB").arg(pdf.fileMb, 0, 'f', 1), Bench::ratio(html.fileMb / pdf.fileMb),
                     QStringLiteral("<= 2 x the PDF's"), html.fileMb <= 2 * pdf.fileMb);
}

QString text(const Bench::Spread &s)
{
    return Bench::spreadText(s);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const Bench::QuietLogs quiet;
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--write-site"))
        return writeSite(args.value(2).toInt(), args.value(3));
    if (args.value(1) == QLatin1String("--report"))
        return writeOne(args.value(2), args.value(3), args.value(4));

    QTemporaryDir temporary;
    const QString keep = qEnvironmentVariable("BENCH_REPORT_DIR");
    const QString dir = keep.isEmpty() ? temporary.path() : keep;
    const bool large = qEnvironmentVariable("BENCH_LARGE") != QLatin1String("0");
    QByteArray ignored;
    const QString site2000 = QDir(dir).filePath(QStringLiteral("site-2000.json"));
    const QString site20000 = QDir(dir).filePath(QStringLiteral("site-20000.json"));
    if (!child({QStringLiteral("--write-site"), QStringLiteral("2000"), site2000}, &ignored)
        || (large && !child({QStringLiteral("--write-site"), QStringLiteral("20000"), site20000}, &ignored))) {
        std::fprintf(stderr, "the sites could not be written\n");
        return 1;
    }

    Figures pdf, html;
    if (!measureReports(2000, Bench::repeats(5), site2000, dir, &pdf, &html)) {
        std::fprintf(stderr, "a report run failed\n");
        return 1;
    }
    reportRows(2000, pdf, html, false);
    if (large) {
        const int runs = std::max(1, qEnvironmentVariableIntValue("BENCH_LARGE_REPEATS") > 0
                                         ? qEnvironmentVariableIntValue("BENCH_LARGE_REPEATS")
                                         : 3);
        if (!measureReports(20000, runs, site20000, dir, &pdf, &html)) {
            std::fprintf(stderr, "a report run failed\n");
            return 1;
        }
        reportRows(20000, pdf, html, true);
        if (keep.isEmpty())
            QFile::remove(site20000);
    }

    // The diagram, in this process.
    const ProjectDocument site = Kit::site(2000);
    AppCore core;
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    const Bench::Spread open = Bench::spreadMs(9, [&] {
        QSet<QString> failing;
        for (const Report::Finding &f : Report::projectFindings(core))
            if (!f.warning)
                failing.insert(f.id);
        Diagram::Graph g = Diagram::SiteIndex(core.listOfStations, core.listOfGroups, failing)
                               .neighbourhood(QStringLiteral("CID 1100"), 1);
        Diagram::measure(g);
        Diagram::layOutNeighbourhood(g, QSizeF(1100, 700));
        Bench::keep(g);
    });
    Bench::figureRow(QStringLiteral("site diagram opened on one station, 2,000 stations"), text(open),
                     QStringLiteral("-"), QString(), QStringLiteral("< 1 s"), open.median < 1000);
    const Bench::Spread whole = Bench::spreadMs(1, [&] {
        Diagram::Graph g = Diagram::SiteIndex(core.listOfStations, core.listOfGroups).whole();
        Diagram::measure(g);
        Diagram::layOutInParts(g, Diagram::Engine::Sfdp, [](int, int) { return true; });
        Bench::keep(g);
    });
    Bench::figureRow(QStringLiteral("whole-site diagram layout (sfdp, on its thread), 2,000 stations"), text(whole),
                     QStringLiteral("-"), QString(), QStringLiteral("-"), true);
    return 0;
}
