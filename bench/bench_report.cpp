// The commissioning report and the site diagram on the site the figures are
// judged on (Kit::site(2000): 2,000 stations, 64,000 keys, 200 groups).
// Medians with their spread, as a user feels them:
// - the PDF report, the whole Report::writePdf the export window runs
//   (gathering included; goal: under 30 s);
// - the HTML report;
// - opening the diagram on one station: index, check, neighbourhood, Graphviz
//   layout (what SiteDiagramItem::showStation does; goal: under 1 s);
// - the whole site's layout (sfdp), which runs on its own thread.
// BENCH_REPEATS sets the runs (default 3 for the reports, 9 for the diagram).
// BENCH_REPORT_DIR=dir keeps the reports there, with the site as a project
// file for configurator-cli (a look at the pages in both languages).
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
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Spread
{
    double median, low, high;
};

Spread measure(int runs, const std::function<void()> &run)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

QString text(const Spread &s)
{
    return QStringLiteral("%1 (%2 to %3)").arg(Bench::ms(s.median), Bench::ms(s.low), Bench::ms(s.high));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const Bench::QuietLogs quiet;
    const int reportRuns = qEnvironmentVariableIntValue("BENCH_REPEATS") > 0 ? Bench::repeats(3) : 3;
    const ProjectDocument site = Kit::site(2000);
    AppCore core;
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    Report::TitlePage title;
    title.siteName = QStringLiteral("Bench site");
    title.version = QStringLiteral("1.0");
    title.date = QDateTime::currentDateTime();
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("BENCH_REPORT_DIR");
    if (!keep.isEmpty()) {
        dir.setAutoRemove(false);
        QFile project(QDir(keep).filePath(QStringLiteral("site-2000.json")));
        if (project.open(QIODevice::WriteOnly))
            project.write(serializeProjectDocument(site.stations, site.groups));
    }
    auto reportFile = [&](const QString &name) { return keep.isEmpty() ? dir.filePath(name) : QDir(keep).filePath(name); };

    const Spread open = measure(9, [&] {
        QSet<QString> failing;
        for (const Report::Finding &f : Report::projectFindings(core))
            if (!f.warning)
                failing.insert(f.id);
        Diagram::Graph g = Diagram::SiteIndex(core.listOfStations, core.listOfGroups, failing)
                               .neighbourhood(QStringLiteral("CID 1100"), 1);
        Diagram::measure(g);
        Diagram::layOut(g, Diagram::Engine::Dot);
        Bench::keep(g);
    });
    std::fprintf(stderr, "open the diagram on a station: %s\n", qPrintable(text(open)));
    Bench::figureRow(QStringLiteral("site diagram opened on one station, 2,000 stations (median, min to max)"),
                     text(open), QStringLiteral("-"), QString(), QStringLiteral("< 1 s"), open.median < 1000);

    const Spread whole = measure(1, [&] {
        Diagram::Graph g = Diagram::SiteIndex(core.listOfStations, core.listOfGroups).whole();
        Diagram::measure(g);
        Diagram::layOutInParts(g, Diagram::Engine::Sfdp, [](int, int) { return true; });
        Bench::keep(g);
    });
    std::fprintf(stderr, "whole site laid out: %s\n", qPrintable(text(whole)));
    Bench::figureRow(QStringLiteral("whole-site diagram layout (sfdp, on its thread), 2,000 stations, one run"),
                     text(whole), QStringLiteral("-"), QString(), QStringLiteral("-"), true);

    const Spread html = measure(reportRuns, [&] {
        QString error;
        Report::writeHtml(Report::gather(core, title), reportFile(QStringLiteral("r.html")), &error);
    });
    std::fprintf(stderr, "HTML report: %s\n", qPrintable(text(html)));
    Bench::figureRow(QStringLiteral("commissioning report as HTML, 2,000 stations (median, min to max)"), text(html),
                     QStringLiteral("-"), QString(), QStringLiteral("< 30 s"), html.median < 30000);

    const Spread pdf = measure(reportRuns, [&] {
        QString error;
        Report::writePdf(Report::gather(core, title), reportFile(QStringLiteral("r.pdf")), &error);
    });
    std::fprintf(stderr, "PDF report: %s\n", qPrintable(text(pdf)));
    Bench::figureRow(QStringLiteral("commissioning report as PDF, 2,000 stations (median, min to max)"), text(pdf),
                     QStringLiteral("-"), QString(), QStringLiteral("< 30 s"), pdf.median < 30000);
    return 0;
}
