// One station's configuration document built from the whole 2,000-station
// project, serialized and cut into 256-byte frames (the Ethernet path),
// against QJsonDocument::toJson(Compact) of the same document's tree, which
// is built beforehand. Goal: not slower than the peer.
#include "BenchSupport.h"
#include "delivery/StationConfig.h"
#include "Site.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

// Sets the whole path to frames against JSON writing alone: the timed subject builds, serializes
// and cuts the document afresh, while the timed peer only turns a ready tree into text. Both start
// from the same site and station id, so one build ahead of the timing shows that a document exists
// and supplies the peer's tree. A missed goal shows in the result row and leaves the exit code at
// 0; only a missing document gives 1.
int main()
{
    const ProjectDocument site = Kit::site(2000);
    // Taken from the middle of the list: index 1000 when it holds 2,000 stations.
    const QString own = site.stations.at(site.stations.size() / 2).id;
    const std::optional<StationConfig> config = buildStationConfig(own, site.stations, site.groups);
    if (!config) {
        std::fprintf(stderr, "the site gives no configuration document\n");
        return 1;
    }
    const QJsonDocument tree(QJsonObject::fromVariantMap(config->toVariant()));

    // Filled from inside the timed subject by reference, so they hold the last run's values and
    // must be read after the timing.
    int documentBytes = 0;
    int frameCount = 0;
    const Bench::PairSpread t = Bench::pairSpread(
        Bench::repeats(9),
        [&] {
            // Dereferenced without a check, as the same arguments have already given a value
            // above.
            const std::optional<StationConfig> built = buildStationConfig(own, site.stations, site.groups);
            const QByteArray document = serializeStationConfig(*built);
            const QVector<QByteArray> frames = makeConfigFrames(document, own, 256);
            documentBytes = document.size();
            frameCount = frames.size();
        },
        [&] { Bench::keep(tree.toJson(QJsonDocument::Compact)); });
    std::fprintf(stderr, "document %d bytes, %d frames: %s, toJson %s\n", documentBytes, frameCount,
                 qPrintable(Bench::spreadText(t.subject)), qPrintable(Bench::spreadText(t.peer)));
    // Megabytes are decimal here: 1,500,000 bytes print as 1.5.
    Bench::figureRow(QStringLiteral("one station's configuration document built, serialized and framed "
                                    "(2,000 stations, %1 MB, %2 frames of 256 bytes)")
                         .arg(documentBytes / 1e6, 0, 'f', 1)
                         .arg(frameCount),
                     Bench::spreadText(t.subject),
                     QStringLiteral("QJsonDocument::toJson(Compact) of the same tree: %1").arg(Bench::spreadText(t.peer)),
                     Bench::ratio(t.ratio()), QStringLiteral("ratio <= 1"), t.ratio() <= 1.0);
    return 0;
}
