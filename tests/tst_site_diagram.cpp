// The site diagram: the graph a known small site gives (every assignment an
// arrow of the right kind, membership lines, verification marks), the
// neighbourhood with its folding and growth, the Graphviz layout, the
// painting and the exports.
#include "Builders.h"
#include "core/AppCore.h"
#include "report/CommissioningReport.h"
#include "report/DiagramPages.h"
#include "report/DiagramPainter.h"
#include "report/GraphLayout.h"
#include "report/SiteGraph.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>

using namespace Kit;
using namespace Diagram;

using QPairOfInts = QPair<int, int>;

namespace {

// "from -> to kind keys", sorted: a graph read as text.
QStringList edgesOf(const Graph &g)
{
    // Indexed by the numeric value of EdgeKind, so the order here has to follow that enum; a new
    // kind needs a new entry.
    static const char *const kinds[] = {"duplex", "simplex", "group", "member"};
    QStringList out;
    // Membership lines carry no keys and would end in a space, which trimmed() removes. Sorting at
    // the end makes the comparison independent of the order in which the graph lists its edges.
    for (const Edge &e : g.edges)
        out.append(QStringLiteral("%1 -> %2 %3 %4")
                       .arg(g.nodes[e.from].id, g.nodes[e.to].id, QLatin1String(kinds[int(e.kind)]),
                            e.keys.join(QLatin1Char(','))).trimmed());
    out.sort();
    return out;
}

// CID 100 calls CID 101 duplex on keys 1 and 4, simplex on 2, the group on
// 3, and CID 999 (not in the project) on 5; CID 101 calls CID 100 back;
// conference and hang-up keys call nothing. GR 1 has CID 100 and CID 102.
ProjectDocument knownSite()
{
    // The second argument of key() chooses the function: in the expected graph 1 gives a duplex
    // call, 6 a simplex call and 2 a group call, while 4 and 7 give no edge. Key 4 spells its
    // target with a comma and still has to join key 1 on the same arrow.
    ProjectDocument p;
    p.stations = {withKeys(station("Dispatcher", "CID 100"),
                           {key("1", "1", "CID 101"), key("2", "6", "CID 101"), key("3", "2", "GR 1"),
                            key("4", "1", "CID,101"), key("5", "1", "CID 999"), key("6", "4"), key("7", "7")}),
                  withKeys(station("Gate", "CID 101"), {key("1", "1", "CID 100")}),
                  station("Workshop", "CID 102")};
    // The group copies its members out of p.stations, so the stations have to be filled in first.
    p.groups = {group("All", "GR 1", members({p.stations[0], p.stations[2]}))};
    return p;
}

QRectF boxOf(const Node &n)
{
    return QRectF(n.pos - QPointF(n.size.width() / 2, n.size.height() / 2), n.size);
}

// The first two boxes that overlap, "" when none do; each box taken with
// `margin` around it (room for its outline and the failing mark's edge).
QString overlapping(const Graph &g, double margin = 0)
{
    const QMarginsF grow(margin, margin, margin, margin);
    for (int i = 0; i < g.nodes.size(); ++i)
        for (int j = 0; j < i; ++j)
            if ((boxOf(g.nodes[i]) + grow).intersects(boxOf(g.nodes[j]) + grow))
                return g.nodes[i].id + " and " + g.nodes[j].id;
    return QString();
}

// A station whose keys call `count` others, alternately duplex and simplex,
// one of them twice, and one key calling the station itself.
ProjectDocument star(int count)
{
    ProjectDocument p;
    QVector<StationKey> calls;
    for (int n = 1; n <= count; ++n)
        calls.append(key(QString::number(n), n % 2 ? "1" : "6", QStringLiteral("CID %1").arg(1000 + n)));
    calls.append(key(QString::number(count + 1), "6", "CID 1001"));
    calls.append(key(QString::number(count + 2), "1", "CID 1000"));
    p.stations.append(withKeys(station("Dispatcher", "CID 1000"), calls));
    for (int n = 1; n <= count; ++n)
        p.stations.append(station(QStringLiteral("Pump room %1").arg(n), QStringLiteral("CID %1").arg(1000 + n)));
    p.groups = {group("Pumps", "GR 1", members(p.stations.mid(0, 5)))}; // the station among them
    return p;
}

} // namespace

class TestSiteDiagram : public QObject
{
    Q_OBJECT

private slots:
    void everyAssignmentIsAnEdgeOfItsKind();
    void failingStationsAreMarked();
    void neighbourhoodFoldsAndGrows();
    void findTakesIdsNumbersAndNames();
    void layoutPlacesEveryNodeAndEdge();
    void layoutInPartsStopsWhenAsked();
    void curvesRunFromCallerToCalled_data();
    void curvesRunFromCallerToCalled();
    void paintingMarksAndExports();
    void longNamesEndInAnEllipsis_data();
    void longNamesEndInAnEllipsis();
    void edgeAndNodeUnderThePointer();
    void manyNeighboursStandInColumns();
    void aNeighbourhoodTooLargeForAPageIsCut();
    void wholeSiteBoxesDoNotOverlap();
};

void TestSiteDiagram::everyAssignmentIsAnEdgeOfItsKind()
{
    const ProjectDocument p = knownSite();
    const SiteIndex site(p.stations, p.groups);
    // Calls in opposite directions stay two edges, and duplex and simplex calls between the same
    // stations are kept apart, while keys of one kind to one target are merged, as in 1,4. The
    // five nodes are three stations, the group and CID 999, which exists only as the target of a
    // key.
    const Graph g = site.whole();
    QCOMPARE(edgesOf(g), QStringList({"CID 100 -> CID 101 duplex 1,4", "CID 100 -> CID 101 simplex 2",
                                      "CID 100 -> CID 999 duplex 5", "CID 100 -> GR 1 group 3",
                                      "CID 101 -> CID 100 duplex 1", "GR 1 -> CID 100 member",
                                      "GR 1 -> CID 102 member"}));
    QCOMPARE(g.nodes.size(), 5);
    QCOMPARE(g.nodes[g.indexOf("CID 999")].kind, NodeKind::Missing);
    QCOMPARE(g.nodes[g.indexOf("GR 1")].kind, NodeKind::Group);
    QCOMPARE(g.nodes[g.indexOf("CID 101")].label, QStringLiteral("Gate"));
}

void TestSiteDiagram::failingStationsAreMarked()
{
    AppCore core;
    ProjectDocument p = knownSite();
    // An octet above 255 makes the address of CID 101 invalid, which gives that station an error
    // finding.
    p.stations[1].ip = "300.1.1.1";
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    // Only errors count, since warnings are left out. The loop below also demands that no other
    // node is marked, so the call from CID 100 to the absent CID 999 must not make CID 100 fail.
    QSet<QString> failing;
    for (const Report::Finding &f : Report::projectFindings(core))
        if (!f.warning)
            failing.insert(f.id);
    const Graph g = SiteIndex(p.stations, p.groups, failing).whole();
    for (const Node &n : g.nodes)
        QCOMPARE(n.failsVerification, n.id == QLatin1String("CID 101"));
}

void TestSiteDiagram::neighbourhoodFoldsAndGrows()
{
    // CID 100 in a group of 60; every member calls CID 200, which calls nobody.
    QVector<Station> stations{station("Hub", "CID 100")};
    // Numbers run from CID 101 to CID 160. Together with the hub at index 0 they are the first 61
    // stations, which is what mid(0, 61) takes below; CID 200 stays outside the group.
    for (int i = 0; i < 60; ++i)
        stations.append(withKeys(numberedStation(101 + i, "10.0.0.1"), {key("1", "1", "CID 200")}));
    stations.append(station("Far", "CID 200"));
    const QVector<Group> groups{group("Everyone", "GR 1", members(stations.mid(0, 61)))};
    const SiteIndex site(stations, groups);

    Graph g = site.neighbourhood("CID 100", 1);
    QCOMPARE(g.nodes.size(), 2); // the station and its group
    g = site.neighbourhood("CID 100", 2);
    // The group's 60 new neighbours are folded into one node that says so.
    QCOMPARE(g.nodes.size(), 3);
    // A reference into g.nodes, so it has to be read before g is assigned again below.
    const Node &fold = g.nodes.last();
    QCOMPARE(fold.kind, NodeKind::Folded);
    QCOMPARE(fold.foldedCount, 60);
    QCOMPARE(fold.foldedOf, QStringLiteral("GR 1"));
    QCOMPARE(nodeTitle(fold), QStringLiteral("+60 more"));
    // Opened on demand.
    g = site.neighbourhood("CID 100", 2, {"GR 1"});
    QCOMPARE(g.nodes.size(), 62);
    // One step further reaches CID 200, with every arrow to it.
    g = site.neighbourhood("CID 100", 3, {"GR 1"});
    QCOMPARE(g.nodes.size(), 63);
    int arrowsToFar = 0;
    // The condition is a bool that adds 0 or 1. Sixty arrows show that no member's call is dropped
    // when the target has already been reached through another member.
    for (const Edge &e : g.edges)
        arrowsToFar += g.nodes[e.to].id == QLatin1String("CID 200") && e.kind == EdgeKind::Duplex;
    QCOMPARE(arrowsToFar, 60);
    // The limit itself is shown: the group's 61 members under a limit of 61, folded under 60.
    QCOMPARE(site.neighbourhood("GR 1", 1, {}, 61).nodes.size(), 62);
    QCOMPARE(site.neighbourhood("GR 1", 1, {}, 60).nodes.size(), 2);
    // An unknown centre gives an empty graph instead of a lone node.
    QVERIFY(site.neighbourhood("CID 555", 1).nodes.isEmpty());
}

void TestSiteDiagram::findTakesIdsNumbersAndNames()
{
    const ProjectDocument p = knownSite();
    const SiteIndex site(p.stations, p.groups);
    // The search takes a full identifier, a bare number, or a station's or group's name in
    // whatever case. Something that is merely the target of a key is not found, even though it has
    // a node in the graph.
    QCOMPARE(site.find("CID 101"), QStringLiteral("CID 101"));
    QCOMPARE(site.find("102"), QStringLiteral("CID 102"));
    QCOMPARE(site.find("gate"), QStringLiteral("CID 101"));
    QCOMPARE(site.find("all"), QStringLiteral("GR 1"));
    QCOMPARE(site.find("CID 999"), QString()); // named by a key only
    QCOMPARE(site.find("nothing"), QString());
}

void TestSiteDiagram::layoutPlacesEveryNodeAndEdge()
{
    const ProjectDocument p = knownSite();
    for (Engine engine : {Engine::Dot, Engine::Sfdp}) {
        // A fresh graph for each engine, so positions from the first layout cannot satisfy the
        // checks of the second.
        Graph g = SiteIndex(p.stations, p.groups).whole();
        measure(g);
        QString error;
        QVERIFY2(layOut(g, engine, &error), qPrintable(error));
        QVERIFY(g.laidOut());
        // One unit of slack keeps rounding at the border from failing the test.
        const QRectF room = g.bounds.adjusted(-1, -1, 1, 1);
        for (int i = 0; i < g.nodes.size(); ++i) {
            QVERIFY(room.contains(g.nodes[i].pos));
            for (int j = 0; j < i; ++j) {
                // pos is the centre of a node, so half the size is taken off to reach the top left
                // corner. Shrinking one rectangle by 2 on each side, below, lets neighbours touch
                // or overlap by a hair without counting as a collision.
                const QRectF a(g.nodes[i].pos - QPointF(g.nodes[i].size.width() / 2, g.nodes[i].size.height() / 2),
                               g.nodes[i].size);
                const QRectF b(g.nodes[j].pos - QPointF(g.nodes[j].size.width() / 2, g.nodes[j].size.height() / 2),
                               g.nodes[j].size);
                QVERIFY2(!a.adjusted(2, 2, -2, -2).intersects(b), "nodes overlap");
            }
        }
        for (const Edge &e : g.edges)
            QVERIFY(e.path.size() >= 2);
    }
}

void TestSiteDiagram::layoutInPartsStopsWhenAsked()
{
    // Three parts: the known site, and two lone stations.
    ProjectDocument p = knownSite();
    p.stations.append(station("Alone", "CID 300"));
    p.stations.append(station("Alone too", "CID 301"));
    Graph g = SiteIndex(p.stations, p.groups).whole();
    measure(g);
    int parts = 0;
    connectedParts(g, &parts);
    QCOMPARE(parts, 3);
    QVector<int> seen;
    // The callback gets the number of parts done, first 0 before any work, and returning false
    // stops the layout. Here it agrees at 0 and refuses at 1, so seen is 0, 1 and the result is
    // false. A total other than 3 would have stopped it at 0.
    QVERIFY(!layOutInParts(g, Engine::Sfdp, [&](int done, int total) {
        seen.append(done);
        return done < 1 && total == 3;
    }));
    QCOMPARE(seen, QVector<int>({0, 1}));
    seen.clear();
    // The same graph is laid out again after the stopped run. With three parts the callback is
    // called four times, from 0 to 3.
    QVERIFY(layOutInParts(g, Engine::Sfdp, [&](int done, int) {
        seen.append(done);
        return true;
    }));
    QCOMPARE(seen, QVector<int>({0, 1, 2, 3}));
    // The parts do not overlap.
    const QPointF a = g.nodes[g.indexOf("CID 300")].pos;
    const QPointF b = g.nodes[g.indexOf("CID 301")].pos;
    QVERIFY(QLineF(a, b).length() > 40);
    for (const Node &n : g.nodes)
        QVERIFY(g.bounds.adjusted(-1, -1, 1, 1).contains(n.pos));
}

void TestSiteDiagram::curvesRunFromCallerToCalled_data()
{
    // Edges as "from to" node numbers; the calls in a ring are the ones dot
    // has to turn round to rank the nodes (and, turned by Graphviz itself,
    // they leaked a virtual edge each: the sanitizer build would say so).
    QTest::addColumn<QVector<QPair<int, int>>>("edges");
    QTest::newRow("chain") << QVector<QPair<int, int>>{{0, 1}, {1, 2}};
    QTest::newRow("ring of three") << QVector<QPair<int, int>>{{0, 1}, {1, 2}, {2, 0}};
    QTest::newRow("both ways") << QVector<QPair<int, int>>{{0, 1}, {1, 0}};
    // The rings 0-1-2 and 3-4-2 share node 2, node 4 calls itself, and 1 to 0 adds a third ring
    // with 0 to 1.
    QTest::newRow("two rings and a loop")
        << QVector<QPair<int, int>>{{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 2}, {4, 4}, {1, 0}};
}

void TestSiteDiagram::curvesRunFromCallerToCalled()
{
    // The macro would split QVector<QPair<int, int>> at its comma into two arguments, hence the
    // alias QPairOfInts.
    QFETCH(QVector<QPairOfInts>, edges);
    Graph g;
    int nodes = 0;
    // Nodes are numbered from 0, so the highest number in the edges plus one is how many nodes are
    // needed: the ring of three mentions 2 and gets 3.
    for (const auto &e : edges)
        nodes = std::max({nodes, e.first + 1, e.second + 1});
    for (int i = 0; i < nodes; ++i) {
        Node n;
        n.id = QStringLiteral("CID %1").arg(100 + i);
        g.nodes.append(n);
    }
    for (const auto &e : edges) {
        Edge edge;
        edge.from = e.first;
        edge.to = e.second;
        g.edges.append(edge);
    }
    measure(g);
    QVERIFY(layOut(g, Engine::Dot));
    auto distance = [&](const QPointF &p, int node) { return QLineF(p, g.nodes[node].pos).length(); };
    for (const Edge &e : g.edges) {
        QVERIFY(e.path.size() >= 2);
        // A loop starts and ends at the same node, so neither end can be nearer to the other one.
        // It must still have a path.
        if (e.from == e.to)
            continue;
        const QString which = g.nodes[e.from].id + " -> " + g.nodes[e.to].id;
        // A path has to start nearer to the caller and end nearer to the called node, even for the
        // calls that dot ranks the other way round. An arrowhead drawn at the last point would
        // otherwise show the call backwards.
        QVERIFY2(distance(e.path.first(), e.from) < distance(e.path.first(), e.to), qPrintable(which));
        QVERIFY2(distance(e.path.last(), e.to) < distance(e.path.last(), e.from), qPrintable(which));
    }
}

void TestSiteDiagram::paintingMarksAndExports()
{
    ProjectDocument p = knownSite();
    // The failing set is passed in directly, so no verification runs here. One step from CID 100
    // reaches CID 101, CID 999 and GR 1, but not CID 102.
    Graph g = SiteIndex(p.stations, p.groups, {"CID 101"}).neighbourhood("CID 100", 1);
    measure(g);
    QVERIFY(layOut(g, Engine::Dot));
    QTemporaryDir dir;
    QString error;
    QVERIFY2(exportSvg(g, dir.filePath("d.svg"), "CID 100", &error), qPrintable(error));
    QFile svg(dir.filePath("d.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    for (const char *id : {"CID 100", "CID 101", "GR 1", "CID 999", "Dispatcher"})
        QVERIFY2(text.contains(id), id);
    QVERIFY(text.contains("#c01c1c")); // the failing station's mark
    QVERIFY(text.contains("1,4"));      // key numbers beside the arrow

    QVERIFY2(exportPng(g, dir.filePath("d.png"), &error), qPrintable(error));
    QImage png(dir.filePath("d.png"));
    QVERIFY(!png.isNull());
    QVERIFY(png.width() > g.bounds.width() && png.height() > g.bounds.height());
    // The failing station is drawn red, the others are not.
    auto redAround = [&](const QString &id) {
        const Node &n = g.nodes[g.indexOf(id)];
        // Repeats the exporter's geometry: a margin of 12 all round, the legend and another 12
        // above, and two pixels per unit. If the export changes its margins or scale, this has to
        // change with it, or the samples fall beside the node.
        const QRectF b = g.bounds.adjusted(-12, -12 - legendSize().height() - 12, 12, 12);
        // The mark is looked for at the top right corner of the node, within 16 pixels each way. y
        // grows downwards, so the top is minus half the height.
        const QPointF corner = (n.pos + QPointF(n.size.width() / 2, -n.size.height() / 2) - b.topLeft()) * 2;
        int red = 0;
        for (int dx = -16; dx <= 16; ++dx)
            for (int dy = -16; dy <= 16; ++dy) {
                // The mark's colour, c01c1c, is 192, 28, 28 and passes these limits; the margins
                // allow for blending at the edges.
                const QColor c = png.pixelColor(int(corner.x()) + dx, int(corner.y()) + dy);
                red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    QVERIFY(redAround("CID 101") > 20);
    QCOMPARE(redAround("CID 100"), 0);
    QVERIFY(!exportSvg(g, "/nonexistent-dir/d.svg", "x", &error));
    QVERIFY(!exportPng(g, "/nonexistent-dir/d.png", &error));
}

void TestSiteDiagram::longNamesEndInAnEllipsis_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("short") << "Gate" << "Gate";
    QTest::newRow("40 characters") << QString(40, 'a') << QString(40, 'a');
    // A text of more than 40 characters keeps its first 39 and gets the ellipsis as the fortieth.
    QTest::newRow("41 characters") << QString(41, 'a') << QString(39, 'a') + QChar(0x2026);
    QTest::newRow("cut after a space") << "Workshop number three, north wing, second floor"
                                       << QString::fromUtf8("Workshop number three, north wing, seco\u2026");
    // The first 39 characters end in a space, which is dropped before the ellipsis: 38 letters and
    // the sign, 39 in all. The Russian row below is cut at a space in the same way.
    QTest::newRow("space at the cut") << QStringLiteral("%1 tail of the name").arg(QString(38, 'b'))
                                      << QString(38, 'b') + QChar(0x2026);
    QTest::newRow("Russian") << QString::fromUtf8("Диспетчерская главного корпуса, второй этаж")
                             << QString::fromUtf8("Диспетчерская главного корпуса, второй\u2026");
}

void TestSiteDiagram::longNamesEndInAnEllipsis()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(shownLabel(name), shown);
    QVERIFY(shownLabel(name).size() <= 40);
}

void TestSiteDiagram::edgeAndNodeUnderThePointer()
{
    ProjectDocument p = knownSite();
    Graph g = SiteIndex(p.stations, p.groups).neighbourhood("CID 100", 1);
    measure(g);
    QVERIFY(layOut(g, Engine::Dot));
    const int gate = g.indexOf("CID 101");
    QCOMPARE(nodeAt(g, g.nodes[gate].pos), gate);
    // A point 50 units beyond the corner of the bounds hits nothing, which is reported as -1.
    QCOMPARE(nodeAt(g, g.bounds.bottomRight() + QPointF(50, 50)), -1);
    for (int i = 0; i < g.edges.size(); ++i) {
        const Edge &e = g.edges[i];
        if (e.path.size() < 4)
            continue;
        // Taken from the middle of the path, away from both nodes, and searched with a tolerance
        // of 4 units.
        const QPointF mid = e.path[e.path.size() / 2];
        const int found = edgeAt(g, mid, 4);
        QVERIFY(found >= 0);
        // The one found runs between the same two nodes (parallel arrows may lie close).
        QVERIFY((g.edges[found].from == e.from && g.edges[found].to == e.to)
                || (g.edges[found].from == e.to && g.edges[found].to == e.from) || found == i);
    }
    // The description needs just the edge, not a graph. It joins the keys with a comma and a
    // space, unlike the tight 1,4 painted beside the arrow.
    Edge duplex;
    duplex.kind = EdgeKind::Duplex;
    duplex.keys = QStringList{QStringLiteral("1"), QStringLiteral("4")};
    QCOMPARE(edgeDescription(duplex), QStringLiteral("Keys 1, 4: Direct connection: duplex"));
}

// Seventy neighbours on one A4 page: no box over another, no stub through a
// box, no key number over a box, and every text at least 6 points high.
void TestSiteDiagram::manyNeighboursStandInColumns()
{
    const ProjectDocument p = star(70);
    Graph g = SiteIndex(p.stations, p.groups).neighbourhood("CID 1000", 1, {}, 1 << 30);
    QCOMPARE(g.nodes.size(), 72); // the station, its 70 and the group
    measure(g);
    QVERIFY(isStar(g));
    QVector<Report::PlacedDiagram> pages;
    QVERIFY(Report::placeOnPages(g, Report::pictureArea(), &pages));
    QCOMPARE(pages.size(), 1);
    const Report::PlacedDiagram &d = pages[0];
    // On paper: the smallest text (the key numbers) and the names.
    QVERIFY2(smallestTextPixels() * d.scale >= Report::kMinTextPoints, qPrintable(QString::number(d.scale)));
    QVERIFY(diagramFont().pixelSize() * d.scale >= Report::kMinTextPoints);
    const QSizeF onPaper = d.graph.bounds.size() * d.scale;
    QVERIFY2(onPaper.width() <= Report::pictureArea().width() && onPaper.height() <= Report::pictureArea().height(),
             qPrintable(QStringLiteral("%1 x %2").arg(onPaper.width()).arg(onPaper.height())));
    // Several columns, not one.
    QSet<int> columns;
    for (const Node &n : d.graph.nodes)
        columns.insert(qRound(n.pos.x()));
    QVERIFY2(columns.size() >= 3, qPrintable(QString::number(columns.size())));
    QCOMPARE(overlapping(d.graph), QString());
    const QRectF room = d.graph.bounds.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const Node &n : d.graph.nodes)
        QVERIFY2(room.contains(boxOf(n)), qPrintable(n.id));
    int stubs = 0;
    for (const Edge &e : d.graph.edges) {
        QVERIFY(e.path.size() >= 2);
        if (e.from == e.to)
            continue;
        QVERIFY(e.routed);
        ++stubs;
        const QLineF stub(e.path.first(), e.path.last());
        for (int i = 0; i < d.graph.nodes.size(); ++i) {
            // Drawn from the trunk to the box's side: it touches its own box only.
            const QRectF box = boxOf(d.graph.nodes[i]).adjusted(1, 1, -1, -1);
            QPolygonF line;
            line << stub.p1() << stub.p2();
            QPainterPath path;
            path.moveTo(stub.p1());
            path.lineTo(stub.p2());
            QVERIFY2(!path.intersects(box), qPrintable(d.graph.nodes[i].id));
            if (!e.keys.isEmpty()) {
                const QPointF mid = (stub.p1() + stub.p2()) / 2;
                const QRectF label(mid.x() - e.labelSize.width() / 2, mid.y() - 2.5 - e.labelSize.height() * 0.8,
                                   e.labelSize.width(), e.labelSize.height() * 0.8);
                QVERIFY2(!label.intersects(box), qPrintable(e.keys.join(',') + " over " + d.graph.nodes[i].id));
            }
        }
    }
    QCOMPARE(stubs, 72); // 70 calls, the second key to CID 1001 and the group's membership
    for (const QLineF &t : d.graph.trunks)
        for (const Node &n : d.graph.nodes) {
            QPainterPath path;
            path.moveTo(t.p1());
            path.lineTo(t.p2());
            QVERIFY2(!path.intersects(boxOf(n).adjusted(1, 1, -1, -1)) || n.id == "CID 1000", qPrintable(n.id));
        }

    // Twenty neighbours or fewer keep dot's picture.
    const ProjectDocument small = star(12);
    Graph few = SiteIndex(small.stations, small.groups).neighbourhood("CID 1000", 1);
    measure(few);
    QVERIFY(layOutNeighbourhood(few, QSizeF(1100, 700)));
    QVERIFY(few.trunks.isEmpty());
    // The window lays a large one out in columns too, for its own shape.
    g.bounds = QRectF();
    QVERIFY(layOutNeighbourhood(g, QSizeF(1100, 700)));
    QVERIFY(!g.trunks.isEmpty());
    QCOMPARE(overlapping(g), QString());
}

void TestSiteDiagram::aNeighbourhoodTooLargeForAPageIsCut()
{
    const ProjectDocument p = star(400);
    Graph g = SiteIndex(p.stations, p.groups).neighbourhood("CID 1000", 1, {}, 1 << 30);
    measure(g);
    QVector<Report::PlacedDiagram> pages;
    QVERIFY(Report::placeOnPages(g, Report::pictureArea(), &pages));
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    QSet<QString> shown;
    for (int i = 0; i < pages.size(); ++i) {
        const Report::PlacedDiagram &d = pages[i];
        QCOMPARE(d.part, i + 1);
        QCOMPARE(d.parts, pages.size());
        QVERIFY(smallestTextPixels() * d.scale >= Report::kMinTextPoints);
        QCOMPARE(overlapping(d.graph), QString());
        QCOMPARE(d.graph.nodes.first().id, QStringLiteral("CID 1000")); // the centre on every part
        for (const Node &n : d.graph.nodes) {
            QVERIFY2(n.id == "CID 1000" || !shown.contains(n.id), qPrintable(n.id));
            shown.insert(n.id);
        }
    }
    QCOMPARE(shown.size(), 402);
}

void TestSiteDiagram::wholeSiteBoxesDoNotOverlap()
{
    ProjectDocument p = site(300, 32);
    // A big group, names of every length and a target the project lacks: boxes of many sizes.
    p.groups.append(group("Everyone", "GR 999", members(p.stations.mid(0, 80))));
    for (int i = 0; i < p.stations.size(); i += 7)
        p.stations[i].name = QString(i % 40 + 1, QLatin1Char('W'));
    p.stations[5].keys[0].assigned = "CID 9999";
    Graph g = SiteIndex(p.stations, p.groups).whole();
    measure(g);
    QVERIFY(layOutInParts(g, Engine::Sfdp, [](int, int) { return true; }));
    // Apart by more than the widest outline.
    QCOMPARE(overlapping(g, 2), QString());

    // Whatever Graphviz leaves, the boxes are moved apart: here three on one spot.
    Graph heap;
    for (const char *id : {"CID 1", "CID 2", "CID 3"}) {
        Node n;
        n.id = QLatin1String(id);
        n.size = QSizeF(80, 30);
        n.pos = QPointF(100 + heap.nodes.size() * 3, 50);
        heap.nodes.append(n);
    }
    heap.edges.append(Edge{0, 1, EdgeKind::Duplex, {"1"}, {QPointF(100, 50), QPointF(103, 50)}});
    separateBoxes(heap);
    QCOMPARE(overlapping(heap, 2), QString());
    QCOMPARE(heap.edges[0].path.first(), heap.nodes[0].pos); // the lines move with their boxes
    for (const Node &n : heap.nodes)
        QVERIFY(heap.bounds.contains(boxOf(n)));
}

// Measuring, painting and exporting text need fonts, so the main function has to create a GUI
// application.
QTEST_MAIN(TestSiteDiagram)
#include "tst_site_diagram.moc"
