// Saving and loading the project file, against QJsonDocument on the same data:
// Medians of the runs, with their spread. (The Save slot itself, with its
// logging, is timed in the main window: bench_views.)
//   save = document built and written to a file, goal: not slower than
//          QJsonDocument::toJson(Compact) of the same tree (built beforehand);
//   load = file read and parsed into records, goal: at most 1.3 times
//          QJsonDocument::fromJson of the same bytes alone.
// A result is freed outside the clock, for both: the figure is the time
// until the records (or the tree) exist. Every run starts with cold caches
// (Bench::evictCaches), for the subject and the peer alike.
// At 200, 2,000 and 20,000 stations; the goals are judged at 2,000.
#include "BenchSupport.h"
#include "Files.h"
#include "Site.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using Kit::readFile;
using Kit::writeFile;

struct Figures
{
    Bench::PairSpread save;
    Bench::PairSpread load;
    qint64 bytes = 0;
};

Figures measure(int stations, const QString &path)
{
    const int runs = Bench::repeats();
    const ProjectDocument p = Kit::site(stations);
    Figures f;
    {
        const QJsonDocument json = Bench::asJsonDocument(p);
        f.save = Bench::pairSpread(
            runs,
            [&] {
                const QByteArray doc = serializeProjectDocument(p.stations, p.groups);
                f.bytes = doc.size();
                if (!writeFile(path, doc))
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            },
            [&] { Bench::keep(json.toJson(QJsonDocument::Compact)); },
            // The last run's file goes outside the clock: replacing it would
            // time freeing its blocks, which the peer never pays.
            [&] {
                QFile::remove(path);
                Bench::evictCaches();
            });
    }
    // The save runs removed their file last: the load reads one written anew.
    if (!writeFile(path, serializeProjectDocument(p.stations, p.groups)))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    const QByteArray bytes = readFile(path);
    ParsedProject parsed;
    QJsonDocument tree;
    bool wrong = false;
    f.load = Bench::pairSpread(
        runs,
        [&] {
            parsed = parseProjectDocument(readFile(path));
            wrong = wrong || !parsed.ok || parsed.document.stations.size() != stations
                || parsed.document.groups.size() != p.groups.size();
        },
        [&] { tree = QJsonDocument::fromJson(bytes); },
        [&] {
            parsed = ParsedProject();
            tree = QJsonDocument();
            Bench::evictCaches();
        });
    if (wrong)
        std::fprintf(stderr, "the project file did not read back\n");
    std::fprintf(stderr, "%6d stations, document %.1f MB: save %s (toJson %s), load %s (fromJson %s)\n", stations,
                 f.bytes / 1e6, qPrintable(Bench::ms(f.save.subject.median)), qPrintable(Bench::ms(f.save.peer.median)),
                 qPrintable(Bench::ms(f.load.subject.median)), qPrintable(Bench::ms(f.load.peer.median)));
    return f;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.json"));
    Figures at[3];
    for (int i = 0; i < 3; ++i)
        at[i] = measure(Bench::kSiteSizes[i], path);

    const Figures &site = at[1];
    Bench::figureRow(QStringLiteral("save, 2,000 stations (document built and written, %1 MB)")
                         .arg(site.bytes / 1e6, 0, 'f', 1),
                     Bench::spreadText(site.save.subject),
                     QStringLiteral("QJsonDocument::toJson(Compact) of the same data: %1")
                         .arg(Bench::spreadText(site.save.peer)),
                     Bench::ratio(site.save.ratio()), QStringLiteral("ratio <= 1"), site.save.ratio() <= 1.0);
    Bench::figureRow(QStringLiteral("load, 2,000 stations (file read and parsed into records)"),
                     Bench::spreadText(site.load.subject),
                     QStringLiteral("QJsonDocument::fromJson of the same bytes alone: %1")
                         .arg(Bench::spreadText(site.load.peer)),
                     Bench::ratio(site.load.ratio()), QStringLiteral("ratio <= 1.3"), site.load.ratio() <= 1.3);

    const Bench::Spread save[3] = {at[0].save.subject, at[1].save.subject, at[2].save.subject};
    const Bench::Spread load[3] = {at[0].load.subject, at[1].load.subject, at[2].load.subject};
    Bench::scaleRow(QStringLiteral("save (document built and written, no slot, no logging)"), save);
    Bench::scaleRow(QStringLiteral("load"), load);
    return 0;
}
