/*
 * Places a graph's boxes and arrows, either through Graphviz or, for a star (one centre joined to
 * its neighbours), by plain arithmetic in columns. Results are written into the Graph passed in:
 * box centres, edge paths, trunk lines and bounds, in points with y growing downwards. Node sizes
 * are input, so they are measured beforehand. Graphviz can take the graph whole or one connected
 * part at a time, the parts then being spread and packed in rows. For a star, starOf checks and
 * groups the edges and shapeOf turns a column count into dimensions; the functions that size, fit
 * and place a star share both, so their figures agree.
 */
#include "report/GraphLayout.h"

#include <graphviz/gvc.h>

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Diagram {

namespace {

// Graphviz keeps global state and is not thread-safe, so one lock serves the whole process. It
// also covers the context, which is shared by every layout.
QMutex &graphvizLock()
{
    static QMutex lock;
    return lock;
}

// Created on the first layout and kept for the run: it reads the plugin list once.
GVC_t *context()
{
    static GVC_t *gvc = gvContext();
    return gvc;
}

// The Graphviz calls here take plain char pointers for names and values they only read, so
// literals are cast rather than copied.
char *c(const char *text)
{
    return const_cast<char *>(text);
}

// Graphviz takes node widths and heights in inches but gives coordinates in points: a box 108
// points wide goes in as 1.5 and is multiplied back afterwards.
constexpr double kPointsPerInch = 72.0;

// The edges that close a cycle, found as dot finds them (depth first, nodes
// and edges in order). dot turns each of these round to rank the graph, and
// Graphviz 2.42 never frees the virtual edge it makes for one (368 bytes a
// turned edge, every layout); handed over turned already, dot finds no cycle.
QVector<bool> cycleClosingEdges(const Graph &graph)
{
    // Walks with its own stack instead of recursion, so a long chain of nodes cannot exhaust the
    // call stack. For edges 0 to 1, 1 to 2 and 2 to 0, the walk starts at 0 and marks only the
    // last, because it reaches 0 while 0 is still open.
    const int n = graph.nodes.size();
    QVector<QVector<int>> out(n);
    for (int i = 0; i < graph.edges.size(); ++i)
        out[graph.edges[i].from].append(i);
    QVector<bool> closing(graph.edges.size(), false);
    // Open means the node is on the current path, so an edge into it closes a cycle. An edge into
    // a Done node only joins two branches and stays as it is.
    enum : unsigned char { Unseen, Open, Done };
    QVector<unsigned char> state(n, Unseen);
    QVector<QPair<int, int>> stack; // node, next of its edges
    for (int root = 0; root < n; ++root) {
        if (state[root] != Unseen)
            continue;
        state[root] = Open;
        stack.append({root, 0});
        while (!stack.isEmpty()) {
            auto &top = stack.last();
            if (top.second == out[top.first].size()) {
                state[top.first] = Done;
                stack.removeLast();
                continue;
            }
            // The position moves on before anything is appended: the append can reallocate the
            // stack, after which `top` must not be used.
            const int e = out[top.first][top.second++];
            const int to = graph.edges[e].to;
            if (to == top.first)
                continue; // a loop is no cycle to dot
            if (state[to] == Open)
                closing[e] = true;
            else if (state[to] == Unseen) {
                state[to] = Open;
                stack.append({to, 0});
            }
        }
    }
    return closing;
}

} // namespace

// Copies the graph into a Graphviz one, runs the engine, and reads positions and curves back. On
// failure it returns false with the given graph unchanged, since nothing is written to it before
// the layout has succeeded. An empty graph succeeds with empty bounds and never reaches Graphviz.
bool layOut(Graph &graph, Engine engine, QString *error)
{
    if (graph.nodes.isEmpty()) {
        graph.bounds = QRectF();
        return true;
    }
    // Taken before context(), so that creating the context is covered too, and held until the
    // return, because the results are read out of Graphviz's own structures.
    QMutexLocker locker(&graphvizLock());
    GVC_t *gvc = context();
    if (!gvc) {
        if (error)
            *error = QStringLiteral("Graphviz could not start");
        return false;
    }
    Agraph_t *g = agopen(c("site"), Agdirected, nullptr);
    // With dot, ranks run from left to right, and the separations are in inches: 0.25 is 18 points
    // between boxes in a rank, 0.9 is 64.8 between ranks. The other engine places by springs, so
    // it needs overlap removal and draws straight edges.
    if (engine == Engine::Dot) {
        agattr(g, AGRAPH, c("rankdir"), c("LR"));
        agattr(g, AGRAPH, c("nodesep"), c("0.25"));
        agattr(g, AGRAPH, c("ranksep"), c("0.9"));
    } else {
        agattr(g, AGRAPH, c("overlap"), c("prism"));
        agattr(g, AGRAPH, c("splines"), c("false"));
        agattr(g, AGRAPH, c("K"), c("1.2"));
    }
    // Fixed size with an empty label makes Graphviz take the measured box as given instead of
    // sizing it from a text and font of its own.
    agattr(g, AGNODE, c("shape"), c("box"));
    agattr(g, AGNODE, c("fixedsize"), c("true"));
    agattr(g, AGNODE, c("label"), c(""));
    // The attributes are declared with defaults before any node exists; the returned symbols are
    // what agxset needs to set single values further down.
    Agsym_t *width = agattr(g, AGNODE, c("width"), c("1"));
    Agsym_t *height = agattr(g, AGNODE, c("height"), c("0.5"));
    Agsym_t *weight = agattr(g, AGEDGE, c("weight"), c("1"));

    QVector<Agnode_t *> nodes(graph.nodes.size());
    for (int i = 0; i < graph.nodes.size(); ++i) {
        // The index makes the name unique. agnode returns the existing node for a repeated name,
        // so station ids that happened to match would merge into one box.
        const QByteArray name = "n" + QByteArray::number(i);
        nodes[i] = agnode(g, const_cast<char *>(name.constData()), 1);
        const QSizeF size = graph.nodes[i].size.isValid() ? graph.nodes[i].size : QSizeF(72, 36);
        // The temporary byte array lives until the end of the statement, which is enough because
        // Graphviz stores its own copy of the value.
        agxset(nodes[i], width, const_cast<char *>(QByteArray::number(size.width() / kPointsPerInch).constData()));
        agxset(nodes[i], height, const_cast<char *>(QByteArray::number(size.height() / kPointsPerInch).constData()));
    }
    // Only dot ranks the nodes, so only its edges are turned; edges[i] still stands for
    // graph.edges[i] in both cases, and turned[i] tells the reading loop to undo it.
    const QVector<bool> turned = engine == Engine::Dot ? cycleClosingEdges(graph) : QVector<bool>(graph.edges.size(), false);
    QVector<Agedge_t *> edges(graph.edges.size());
    for (int i = 0; i < graph.edges.size(); ++i) {
        const Edge &e = graph.edges[i];
        edges[i] = turned[i] ? agedge(g, nodes[e.to], nodes[e.from], nullptr, 1)
                             : agedge(g, nodes[e.from], nodes[e.to], nullptr, 1);
        // Members stay close to their group.
        if (e.kind == EdgeKind::Membership)
            agxset(edges[i], weight, c("3"));
    }

    const int rc = gvLayout(gvc, g, engine == Engine::Dot ? "dot" : "sfdp");
    if (rc != 0) {
        agclose(g);
        if (error)
            *error = QStringLiteral("Graphviz could not lay the diagram out");
        return false;
    }
    const boxf bb = GD_bb(g);
    // Graphviz counts y upwards, the painter downwards. With a top of 200, a point at y 150 comes
    // out at 50.
    const double top = bb.UR.y;
    auto flip = [top](pointf p) { return QPointF(p.x, top - p.y); };
    for (int i = 0; i < graph.nodes.size(); ++i) {
        graph.nodes[i].pos = flip(ND_coord(nodes[i]));
        graph.nodes[i].size = QSizeF(ND_width(nodes[i]) * kPointsPerInch, ND_height(nodes[i]) * kPointsPerInch);
    }
    for (int i = 0; i < graph.edges.size(); ++i) {
        Edge &e = graph.edges[i];
        e.path.clear();
        // Graphviz may leave an edge without a curve. A Bezier needs at least four control points
        // (one start, then three for each segment), so anything less falls back to a straight line
        // between the box centres.
        const splines *spl = ED_spl(edges[i]);
        if (spl && spl->size > 0 && spl->list[0].size >= 4) {
            const bezier &b = spl->list[0];
            e.path.reserve(b.size + 2);
            if (b.sflag)
                e.path.append(flip(b.sp));
            for (int k = 0; k < b.size; ++k)
                e.path.append(flip(b.list[k]));
            if (b.eflag)
                e.path.append(flip(b.ep));
            // Only the curve itself is kept; the ends outside it are the arrowheads' tips.
            if (b.sflag)
                e.path.removeFirst();
            if (b.eflag)
                e.path.removeLast();
            // A turned edge was laid out from its called end. Reversing the points makes the path
            // run from `from` to `to` again, like the others.
            if (turned[i])
                std::reverse(e.path.begin(), e.path.end());
        } else {
            e.path = {graph.nodes[e.from].pos, graph.nodes[e.to].pos};
        }
    }
    // The flip already puts the top edge at y 0, so only x still needs the offset of the lower
    // left corner.
    graph.bounds = QRectF(0, 0, bb.UR.x - bb.LL.x, bb.UR.y - bb.LL.y).translated(bb.LL.x, 0);
    // The layout is freed while its graph still exists, hence before agclose. Positions and paths
    // have been copied by now; the context stays for the next layout.
    gvFreeLayout(gvc, g);
    agclose(g);
    return true;
}

// Scales all positions by one common factor, leaving box sizes alone, until every close pair found
// has its margin. The shape of the picture is kept, at the price that one tight pair spreads the
// whole graph. Bounds are recomputed even when nothing moves.
void separateBoxes(Graph &graph, double margin)
{
    const int n = graph.nodes.size();
    if (n == 0)
        return;
    // Pairs that come too close, found by a sweep along x.
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto left = [&](int i) { return graph.nodes[i].pos.x() - graph.nodes[i].size.width() / 2; };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return left(a) < left(b); });
    // The widest box limits the sweep: once a box starts further right than this width plus the
    // margin, neither it nor those after it in the order can be too close to the current one.
    double widest = 0;
    for (const Node &node : graph.nodes)
        widest = std::max(widest, node.size.width());
    double factor = 1;
    for (int k = 0; k < n; ++k) {
        const Node &a = graph.nodes[order[k]];
        for (int m = k + 1; m < n && left(order[m]) < left(order[k]) + widest + margin; ++m) {
            const Node &b = graph.nodes[order[m]];
            const double dx = std::abs(a.pos.x() - b.pos.x()), dy = std::abs(a.pos.y() - b.pos.y());
            const double needX = (a.size.width() + b.size.width()) / 2 + margin;
            const double needY = (a.size.height() + b.size.height()) / 2 + margin;
            // Boxes clash only when they are too near in both directions; enough distance in one
            // is sufficient.
            if (dx >= needX || dy >= needY)
                continue;
            // Spreading apart along the easier way of the two.
            const double fx = dx > 0.01 ? needX / dx : 1e6;
            const double fy = dy > 0.01 ? needY / dy : 1e6;
            // Two boxes 72 wide on the same row, centres 41 apart, with a margin of 10: they need
            // 82, so the factor is 2. The largest factor over all pairs wins, and the 1e3 limit
            // keeps nearly coincident centres from blowing up the picture.
            factor = std::max(factor, std::min({fx, fy, 1e3}));
        }
    }
    if (factor > 1) {
        // Paths and trunks are spread from the same origin as the boxes, otherwise the arrows
        // would no longer meet them.
        const QPointF origin = graph.bounds.isValid() ? graph.bounds.topLeft() : QPointF();
        auto spread = [&](const QPointF &p) { return origin + (p - origin) * factor; };
        for (Node &node : graph.nodes)
            node.pos = spread(node.pos);
        for (Edge &e : graph.edges)
            for (QPointF &p : e.path)
                p = spread(p);
        for (QLineF &t : graph.trunks)
            t = QLineF(spread(t.p1()), spread(t.p2()));
    }
    QRectF bounds;
    for (const Node &node : graph.nodes)
        bounds |= QRectF(node.pos - QPointF(node.size.width() / 2, node.size.height() / 2), node.size);
    // Curves may bulge out beyond the boxes. Each point gets a tiny size because uniting with a
    // null rectangle is ignored by QRectF.
    for (const Edge &e : graph.edges)
        for (const QPointF &p : e.path)
            bounds |= QRectF(p, QSizeF(0.01, 0.01));
    graph.bounds = bounds;
}

// Groups the nodes by union-find, ignoring the direction of the edges. Parts are numbered by
// falling node count: with 0-1 joined, 2 alone and 3-4-5 joined, the trio is part 0, the pair part
// 1 and the single part 2.
QVector<int> connectedParts(const Graph &graph, int *count)
{
    const int n = graph.nodes.size();
    QVector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::function<int(int)> root = [&](int x) {
        while (parent[x] != x) {
            // Each step hooks the node to its grandparent, which shortens the chain for later
            // lookups.
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    };
    for (const Edge &e : graph.edges)
        parent[root(e.from)] = root(e.to);
    QHash<int, int> sizes;
    for (int i = 0; i < n; ++i)
        ++sizes[root(i)];
    QVector<int> roots = sizes.keys().toVector();
    // Keys of a QHash come in no fixed order; breaking ties by node index gives the same numbering
    // on every run.
    std::sort(roots.begin(), roots.end(), [&](int a, int b) { return sizes[a] != sizes[b] ? sizes[a] > sizes[b] : a < b; });
    QHash<int, int> number;
    for (int i = 0; i < roots.size(); ++i)
        number.insert(roots[i], i);
    QVector<int> part(n);
    for (int i = 0; i < n; ++i)
        part[i] = number.value(root(i));
    if (count)
        *count = roots.size();
    return part;
}

// Works on copies of the parts and writes to the graph only at the end, so a cancelled or failed
// run leaves it unchanged. A false from `progress` cancels and returns false without setting an
// error. The callback gets the part about to start and the count, and finally the count twice.
bool layOutInParts(Graph &graph, Engine engine, const std::function<bool(int, int)> &progress, QString *error)
{
    int count = 0;
    const QVector<int> part = connectedParts(graph, &count);
    QVector<Graph> parts(count);
    QVector<int> local(graph.nodes.size());
    for (int i = 0; i < graph.nodes.size(); ++i) {
        // The index within the part is the number of nodes already there, taken before the append.
        // Edges are renumbered with it, and both ends share a part because an edge is what joins
        // them.
        local[i] = parts[part[i]].nodes.size();
        parts[part[i]].nodes.append(graph.nodes[i]);
    }
    QVector<QVector<int>> edgesOf(count);
    for (int i = 0; i < graph.edges.size(); ++i) {
        Edge e = graph.edges[i];
        const int p = part[e.from];
        e.from = local[e.from];
        e.to = local[e.to];
        edgesOf[p].append(i);
        parts[p].edges.append(e);
    }
    // Many single stations alone in their part are laid out in one go as a grid below.
    for (int p = 0; p < count; ++p) {
        if (progress && !progress(p, count))
            return false;
        // A single box needs no engine: its centre is set so that its top left corner lies at the
        // origin.
        if (parts[p].nodes.size() == 1) {
            Node &n = parts[p].nodes[0];
            n.pos = QPointF(n.size.width() / 2, n.size.height() / 2);
            parts[p].bounds = QRectF(QPointF(0, 0), n.size);
            continue;
        }
        if (!layOut(parts[p], engine, error))
            return false;
        separateBoxes(parts[p]);
    }
    // Rows of about the width of a square holding every part.
    const double gap = 36;
    double area = 0;
    for (const Graph &p : parts)
        area += (p.bounds.width() + gap) * (p.bounds.height() + gap);
    // Four parts of 100 by 100 give an area of 4 x 136 x 136, a root of 272 and a row width of
    // 326: two fit in a row, a third would reach 372.
    const double rowWidth = std::max(std::sqrt(area) * 1.2, parts.isEmpty() ? 0.0 : parts[0].bounds.width());
    double x = 0, y = 0, rowHeight = 0, widest = 0;
    for (int p = 0; p < count; ++p) {
        const QRectF b = parts[p].bounds;
        // The test on x lets a part wider than the row stand alone at its start, instead of
        // opening one empty row after another.
        if (x > 0 && x + b.width() > rowWidth) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        const QPointF shift = QPointF(x, y) - b.topLeft();
        for (Node &n : parts[p].nodes)
            n.pos += shift;
        for (Edge &e : parts[p].edges)
            for (QPointF &pt : e.path)
                pt += shift;
        x += b.width() + gap;
        widest = std::max(widest, x - gap);
        rowHeight = std::max(rowHeight, b.height());
    }
    for (int i = 0; i < graph.nodes.size(); ++i) {
        graph.nodes[i].pos = parts[part[i]].nodes[local[i]].pos;
        graph.nodes[i].size = parts[part[i]].nodes[local[i]].size;
    }
    // Edges were appended to the part and to edgesOf in the same step, so position k means the
    // same edge in both.
    for (int p = 0; p < count; ++p)
        for (int k = 0; k < edgesOf[p].size(); ++k)
            graph.edges[edgesOf[p][k]].path = parts[p].edges[k].path;
    // At least one unit each way, so that an empty graph still has a size a caller can divide by.
    graph.bounds = QRectF(0, 0, std::max(widest, 1.0), std::max(y + rowHeight, 1.0));
    if (progress)
        progress(count, count);
    return true;
}

} // namespace Diagram

// --- around a centre ----------------------------------------------------------------------

namespace Diagram {

namespace {

constexpr double kStubSpacing = 11; // between the stubs of one neighbour: a key label fits between
constexpr double kColumnGap = 10;   // from a trunk to the next column's boxes
constexpr double kRowGap = 9;
constexpr double kBusBand = 18;     // the band the bus runs in, clear of every box
constexpr double kCentreMargin = 16; // from the centre's box to the inner trunks
constexpr double kLoopRoom = 34;    // above the centre, for a key that calls its own station
constexpr double kHead = 8;         // an arrowhead

// What starOf learns about a star. Neighbours are addressed by their place in `neighbours`, edges
// by their index in the graph, so it holds only while the graph's nodes and edges stay in place.
struct Star
{
    int centre = -1;
    QVector<int> neighbours;       // in graph order
    QVector<QVector<int>> edgesOf; // per neighbour, the edges that join it to the centre
    QVector<int> loops;            // the centre's edges to itself
    QSizeF cell;                   // the largest neighbour
    double stub = 0;
    double pitch = 0;              // from one row to the next
};

// False when no centre is set or found, or when any edge misses the centre, a neighbour's loop to
// itself included. A node without edges still counts as a neighbour. `star` may be null for a
// plain test and is written only on success.
bool starOf(const Graph &g, Star *star)
{
    Star s;
    s.centre = g.centre.isEmpty() ? -1 : g.indexOf(g.centre);
    if (s.centre < 0)
        return false;
    QVector<int> slot(g.nodes.size(), -1);
    for (int i = 0; i < g.nodes.size(); ++i) {
        if (i == s.centre)
            continue;
        slot[i] = s.neighbours.size();
        s.neighbours.append(i);
        const QSizeF size = g.nodes[i].size.isValid() ? g.nodes[i].size : QSizeF(72, 36);
        s.cell = s.cell.expandedTo(size);
    }
    s.edgesOf.resize(s.neighbours.size());
    double label = 0;
    int most = 1;
    for (int e = 0; e < g.edges.size(); ++e) {
        const Edge &edge = g.edges[e];
        if (edge.from != s.centre && edge.to != s.centre)
            return false;
        label = std::max(label, edge.labelSize.width());
        if (edge.from == edge.to) {
            s.loops.append(e);
            continue;
        }
        const int other = edge.from == s.centre ? edge.to : edge.from;
        s.edgesOf[slot[other]].append(e);
        most = std::max<int>(most, s.edgesOf[slot[other]].size());
    }
    // Room for the heads at both ends and the key numbers between them.
    s.stub = std::clamp(label + 2 * kHead + 6, 28.0, 150.0);
    // A row must hold the tallest box or the largest bundle of stubs. With boxes 36 high and three
    // edges to one neighbour, the stubs need 2 x 11 + 16 = 38, so the pitch is 47.
    s.pitch = std::max(s.cell.height(), (most - 1) * kStubSpacing + 16) + kRowGap;
    if (star)
        *star = std::move(s);
    return true;
}

QSizeF centreSize(const Graph &g, const Star &s)
{
    const QSizeF size = g.nodes[s.centre].size;
    return size.isValid() ? size : QSizeF(72, 36);
}

struct Shape
{
    int left = 0, right = 0, rows = 0, above = 0;
    double width = 0, height = 0, busY = 0, top = 0; // top: where the first row starts
};

// Works out the whole drawing's dimensions from a column count, without placing anything. The
// count is held between 1 and the number of neighbours.
Shape shapeOf(const Graph &g, const Star &s, int columns)
{
    Shape out;
    const int n = s.neighbours.size();
    columns = std::clamp(columns, 1, std::max(1, n));
    // Rounded up: 5 neighbours in 4 columns need 2 rows, and 2 rows fill only 3 columns, so one
    // goes left and two go right of the centre.
    out.rows = n == 0 ? 0 : (n + columns - 1) / columns;
    // Only the columns the rows fill: no empty column at the edge.
    if (out.rows > 0)
        columns = (n + out.rows - 1) / out.rows;
    out.left = columns / 2;
    out.right = columns - out.left;
    out.above = (out.rows + 1) / 2;
    const double column = s.cell.width() + s.stub;
    const QSizeF centre = centreSize(g, s);
    out.width = columns * column + std::max(0, out.left - 1) * kColumnGap + std::max(0, out.right - 1) * kColumnGap
        + centre.width() + (out.left > 0 ? kCentreMargin : 0) + (out.right > 0 ? kCentreMargin : 0);
    const double loops = s.loops.isEmpty() ? 0 : kLoopRoom + 10 * (s.loops.size() - 1);
    // The centre sits on the bus; above it, the room its own loops take.
    const double aboveBus = std::max(out.above * s.pitch + kBusBand / 2, centre.height() / 2 + loops);
    const double belowBus = std::max((out.rows - out.above) * s.pitch + kBusBand / 2, centre.height() / 2);
    out.top = aboveBus - kBusBand / 2 - out.above * s.pitch;
    out.busY = aboveBus;
    out.height = aboveBus + belowBus;
    return out;
}

} // namespace

bool isStar(const Graph &graph)
{
    return starOf(graph, nullptr);
}

int starNeighbours(const Graph &graph)
{
    Star s;
    return starOf(graph, &s) ? int(s.neighbours.size()) : -1;
}

QSizeF aroundSize(const Graph &graph, int columns)
{
    Star s;
    if (!starOf(graph, &s))
        return QSizeF();
    const Shape shape = shapeOf(graph, s, columns);
    return QSizeF(shape.width, shape.height);
}

// Tries every column count and keeps the one that can be drawn largest in the area, never above
// `largest`. Returns 0 and leaves `scale` untouched when the graph is no star.
int bestColumns(const Graph &graph, const QSizeF &area, double *scale, double largest)
{
    Star s;
    if (!starOf(graph, &s))
        return 0;
    const int n = std::max<int>(1, s.neighbours.size());
    int best = 1;
    double bestScale = -1;
    for (int columns = 1; columns <= n; ++columns) {
        const Shape shape = shapeOf(graph, s, columns);
        const double fit = std::min({largest, area.width() / shape.width, area.height() / shape.height});
        // Ties go to fewer columns: shorter trunks, the same size.
        if (fit > bestScale + 1e-9) {
            bestScale = fit;
            best = columns;
        }
    }
    if (scale)
        *scale = bestScale;
    return best;
}

// The largest product of rows and columns found for the area at this scale; 0 when the graph is no
// star, the scale is not positive, or even one column is too wide.
int aroundCapacity(const Graph &graph, const QSizeF &area, double scale)
{
    Star s;
    if (!starOf(graph, &s) || scale <= 0)
        return 0;
    const QSizeF room = area / scale;
    int best = 0;
    for (int columns = 1;; ++columns) {
        // The width does not depend on the rows; the rows that fit the height.
        const Shape shape = shapeOf(graph, s, columns);
        if (shape.width > room.width())
            break;
        const QSizeF centre = centreSize(graph, s);
        const double loops = s.loops.isEmpty() ? 0 : kLoopRoom + 10 * (s.loops.size() - 1);
        // A first estimate from the height less the bus band: 400 units at a pitch of 45 give 382
        // / 45, so 8 rows. The loop below takes rows away while the centre needs more.
        int rows = int((room.height() - kBusBand) / s.pitch);
        // The centre's own height and loops may need more than the rows give.
        while (rows > 0) {
            const double above = std::max((rows + 1) / 2 * s.pitch + kBusBand / 2, centre.height() / 2 + loops);
            const double below = std::max((rows - (rows + 1) / 2) * s.pitch + kBusBand / 2, centre.height() / 2);
            if (above + below <= room.height())
                break;
            --rows;
        }
        best = std::max(best, rows * columns);
        // shapeOf limits the columns to the neighbours present, so the width stops growing and
        // might never end the loop; this does.
        if (columns > 4 * std::max(1, int(s.neighbours.size())))
            break;
    }
    return best;
}

// Places the star in the dimensions from shapeOf: boxes in columns, a stub for each edge to its
// column's upright trunk, and trunks joined to the centre by the horizontal bus. A graph that is
// no star is left unchanged.
void layOutAround(Graph &graph, int columns)
{
    Star s;
    if (!starOf(graph, &s))
        return;
    const Shape shape = shapeOf(graph, s, columns);
    const int count = shape.left + shape.right;
    if (count == 0) {
        graph.nodes[s.centre].pos = QPointF(centreSize(graph, s).width() / 2, shape.busY);
        graph.bounds = QRectF(0, 0, std::max(shape.width, 1.0), std::max(shape.height, 1.0));
        return;
    }
    const double column = s.cell.width() + s.stub;
    const QSizeF centreBox = centreSize(graph, s);
    graph.trunks.clear();

    // The columns' trunks, left to right, and where the centre goes.
    QVector<double> trunkX(count);
    double x = 0;
    for (int c = 0; c < shape.left; ++c) {
        // On the left a column reads box, stub, trunk, so the trunk is at its right edge; on the
        // right the order is mirrored and the trunk comes first.
        trunkX[c] = x + column;
        x += column + (c + 1 < shape.left ? kColumnGap : 0);
    }
    if (shape.left > 0)
        x += kCentreMargin;
    const double centreX = x + centreBox.width() / 2;
    x += centreBox.width() + (shape.right > 0 ? kCentreMargin : 0);
    for (int c = 0; c < shape.right; ++c) {
        trunkX[shape.left + c] = x;
        x += column + kColumnGap;
    }
    Node &centre = graph.nodes[s.centre];
    centre.pos = QPointF(centreX, shape.busY);
    centre.size = centreBox;

    // Both ends start on the bus, so a trunk whose stubs all lie on one side of it still reaches
    // the bus.
    QVector<double> trunkTop(count, shape.busY), trunkBottom(count, shape.busY);
    for (int k = 0; k < s.neighbours.size(); ++k) {
        // Neighbours fill a column from top to bottom before the next one starts. With 2 rows,
        // neighbour 3 is in column 1, row 1, and only the last column can be short.
        const int c = k / shape.rows;
        const int row = k % shape.rows;
        const bool onLeft = c < shape.left;
        // Rows below the bus skip its band, which lets the bus pass the inner columns without
        // crossing a box.
        const double rowTop = shape.top + row * s.pitch + (row >= shape.above ? kBusBand : 0);
        Node &n = graph.nodes[s.neighbours[k]];
        // One width for every box: the columns read as columns.
        n.size = QSizeF(s.cell.width(), n.size.isValid() ? n.size.height() : 36.0);
        const double y = rowTop + s.pitch / 2;
        // Each box against its stubs: the left ones end where their stubs begin.
        const double boxX = onLeft ? trunkX[c] - s.stub - n.size.width() / 2 : trunkX[c] + s.stub + n.size.width() / 2;
        n.pos = QPointF(boxX, y);
        const double side = onLeft ? boxX + n.size.width() / 2 : boxX - n.size.width() / 2;
        const QVector<int> &edges = s.edgesOf[k];
        for (int i = 0; i < edges.size(); ++i) {
            Edge &e = graph.edges[edges[i]];
            // Stubs are centred on the box: three edges lie at -11, 0 and +11 from its middle, a
            // single one exactly at it.
            const double sy = y + (i - (edges.size() - 1) / 2.0) * kStubSpacing;
            const QPointF atBox(side, sy), atTrunk(trunkX[c], sy);
            // From the caller to the called: the head at the called end.
            e.path = e.from == s.centre ? QVector<QPointF>{atTrunk, atBox} : QVector<QPointF>{atBox, atTrunk};
            e.routed = true;
            trunkTop[c] = std::min(trunkTop[c], sy);
            trunkBottom[c] = std::max(trunkBottom[c], sy);
        }
    }
    for (int c = 0; c < count; ++c)
        if (trunkTop[c] < trunkBottom[c])
            graph.trunks.append(QLineF(trunkX[c], trunkTop[c], trunkX[c], trunkBottom[c]));
    const double left = centreX - centreBox.width() / 2, right = centreX + centreBox.width() / 2;
    if (shape.left > 0)
        graph.trunks.append(QLineF(trunkX[0], shape.busY, left, shape.busY));
    if (shape.right > 0)
        graph.trunks.append(QLineF(right, shape.busY, trunkX[count - 1], shape.busY));

    // A key of the station that names the station itself: a loop over its box.
    const double top = shape.busY - centreBox.height() / 2;
    for (int i = 0; i < s.loops.size(); ++i) {
        Edge &e = graph.edges[s.loops[i]];
        // Each further loop reaches 10 higher than the one before: 28, then 38. shapeOf reserved
        // 34 and 44 above the box for these, so 6 units stay free at the top.
        const double r = kLoopRoom - 6 + 10 * i;
        e.path = {QPointF(centreX - 10, top), QPointF(centreX - 10 - r, top - r), QPointF(centreX + 10 + r, top - r),
                  QPointF(centreX + 10, top)};
        e.routed = true;
    }
    graph.bounds = QRectF(0, 0, std::max(shape.width, 1.0), std::max(shape.height, 1.0));
}

// Chooses the layout for a centre and its surroundings. A graph that is no star counts as -1
// neighbours and so goes to dot, like a small star; `area` matters only for the columns, and only
// dot can fail.
bool layOutNeighbourhood(Graph &graph, const QSizeF &area, QString *error)
{
    const int neighbours = starNeighbours(graph);
    if (neighbours > kColumnsAbove) {
        layOutAround(graph, bestColumns(graph, area));
        return true;
    }
    return layOut(graph, Engine::Dot, error);
}

} // namespace Diagram
