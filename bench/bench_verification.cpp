// Whole-project verification (startVerificationStations: every station and
// key rule, then every group rule) on a project that passes, so that every
// rule runs to the end. Goal: under 20 ms at 2,000 stations; also at 200 and
// 20,000 stations, to show it grows linearly. Every run starts with cold
// caches, as after the user's last edit (Bench::evictCaches).
#include "AppCore.h"
#include "BenchSupport.h"
#include "Site.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = Bench::repeats(9);
    double at[3] = {};
    for (int i = 0; i < 3; ++i) {
        const ProjectDocument site = Bench::makeSite(Bench::kSiteSizes[i]);
        AppCore core;
        core.listOfStations = site.stations;
        core.listOfGroups = site.groups;
        bool passed = true;
        at[i] = Bench::bestMs(runs, [&] { passed = core.startVerificationStations() && passed; }, Bench::evictCaches);
        if (!passed)
            std::fprintf(stderr, "the site did not pass verification\n");
        std::fprintf(stderr, "%6d stations: %s\n", Bench::kSiteSizes[i], qPrintable(Bench::ms(at[i])));
    }
    Bench::figureRow(QStringLiteral("whole-project verification, 2,000 stations (passes: every rule runs)"),
                     Bench::ms(at[1]), QStringLiteral("-"), QString(), QStringLiteral("< 20 ms"), at[1] < 20.0);
    Bench::scaleRow(QStringLiteral("whole-project verification"), at);
    return 0;
}
