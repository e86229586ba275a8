// Whole-project verification (startVerificationStations: every station and
// key rule, then every group rule) on a project that passes, so that every
// rule runs to the end. Goal: under 20 ms at 2,000 stations; also at 200 and
// 20,000 stations, to show it grows linearly. Every run starts with cold
// caches, as after the user's last edit (Bench::evictCaches). Medians, with
// the lowest and highest run.
//
// A second figure: the same 2,000 stations with warnings for the findings
// model (every tenth station takes its neighbour's address, every twentieth
// a gateway outside its subnet), which the check still passes.
#include "BenchSupport.h"
#include "checks/FindingsModel.h"
#include "core/AppCore.h"
#include "Site.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = Bench::repeats(15);
    Bench::Spread at[3];
    for (int i = 0; i < 3; ++i) {
        const ProjectDocument site = Kit::site(Bench::kSiteSizes[i]);
        AppCore core;
        core.listOfStations = site.stations;
        core.listOfGroups = site.groups;
        bool passed = true;
        at[i] = Bench::spreadMs(runs, [&] { passed = core.startVerificationStations() && passed; },
                                Bench::evictCaches);
        if (!passed)
            std::fprintf(stderr, "the site did not pass verification\n");
        std::fprintf(stderr, "%6d stations: %s\n", Bench::kSiteSizes[i], qPrintable(Bench::spreadText(at[i])));
    }
    Bench::figureRow(QStringLiteral("whole-project verification, 2,000 stations (passes: every rule runs)"),
                     QStringLiteral("median %1").arg(Bench::spreadText(at[1])), QStringLiteral("-"), QString(),
                     QStringLiteral("< 20 ms"), at[1].median < 20.0);
    const double medians[3] = {at[0].median, at[1].median, at[2].median};
    Bench::scaleRow(QStringLiteral("whole-project verification"), medians);

    ProjectDocument site = Kit::site(Bench::kSiteSizes[1]);
    for (int i = 10; i < site.stations.size(); i += 10)
        site.stations[i].ip = site.stations[i - 1].ip;
    for (int i = 5; i < site.stations.size(); i += 20)
        site.stations[i].gateway = QStringLiteral("192.0.2.1");
    AppCore core;
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    bool passed = true;
    const Bench::Spread warned = Bench::spreadMs(
        runs, [&] { passed = core.startVerificationStations() && passed; }, Bench::evictCaches);
    const int warnings = core.findings()->warningCount();
    std::fprintf(stderr, "  2000 stations, %d warnings: %s\n", warnings, qPrintable(Bench::spreadText(warned)));
    Bench::figureRow(QStringLiteral("whole-project verification, 2,000 stations, %1 warnings in the findings model")
                         .arg(warnings),
                     QStringLiteral("median %1").arg(Bench::spreadText(warned)), QStringLiteral("-"), QString(),
                     QStringLiteral("< 20 ms"), passed && warned.median < 20.0);
    return 0;
}
