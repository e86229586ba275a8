#include "report/GraphLayout.h"

#include <graphviz/gvc.h>

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Diagram {

namespace {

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

char *c(const char *text)
{
    return const_cast<char *>(text);
}

constexpr double kPointsPerInch = 72.0;

// The edges that close a cycle, found as dot finds them (depth first, nodes
// and edges in order). dot turns each of these round to rank the graph, and
// Graphviz 2.42 never frees the virtual edge it makes for one (368 bytes a
// turned edge, every layout); handed over turned already, dot finds no cycle.
QVector<bool> cycleClosingEdges(const Graph &graph)
{
    const int n = graph.nodes.size();
    QVector<QVector<int>> out(n);
    for (int i = 0; i < graph.edges.size(); ++i)
        out[graph.edges[i].from].append(i);
    QVector<bool> closing(graph.edges.size(), false);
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

bool layOut(Graph &graph, Engine engine, QString *error)
{
    if (graph.nodes.isEmpty()) {
        graph.bounds = QRectF();
        return true;
    }
    QMutexLocker locker(&graphvizLock());
    GVC_t *gvc = context();
    if (!gvc) {
        if (error)
            *error = QStringLiteral("Graphviz could not start");
        return false;
    }
    Agraph_t *g = agopen(c("site"), Agdirected, nullptr);
    if (engine == Engine::Dot) {
        agattr(g, AGRAPH, c("rankdir"), c("LR"));
        agattr(g, AGRAPH, c("nodesep"), c("0.25"));
        agattr(g, AGRAPH, c("ranksep"), c("0.9"));
    } else {
        agattr(g, AGRAPH, c("overlap"), c("prism"));
        agattr(g, AGRAPH, c("splines"), c("false"));
        agattr(g, AGRAPH, c("K"), c("1.2"));
    }
    agattr(g, AGNODE, c("shape"), c("box"));
    agattr(g, AGNODE, c("fixedsize"), c("true"));
    agattr(g, AGNODE, c("label"), c(""));
    Agsym_t *width = agattr(g, AGNODE, c("width"), c("1"));
    Agsym_t *height = agattr(g, AGNODE, c("height"), c("0.5"));
    Agsym_t *weight = agattr(g, AGEDGE, c("weight"), c("1"));

    QVector<Agnode_t *> nodes(graph.nodes.size());
    for (int i = 0; i < graph.nodes.size(); ++i) {
        const QByteArray name = "n" + QByteArray::number(i);
        nodes[i] = agnode(g, const_cast<char *>(name.constData()), 1);
        const QSizeF size = graph.nodes[i].size.isValid() ? graph.nodes[i].size : QSizeF(72, 36);
        agxset(nodes[i], width, const_cast<char *>(QByteArray::number(size.width() / kPointsPerInch).constData()));
        agxset(nodes[i], height, const_cast<char *>(QByteArray::number(size.height() / kPointsPerInch).constData()));
    }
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
    const double top = bb.UR.y;
    auto flip = [top](pointf p) { return QPointF(p.x, top - p.y); };
    for (int i = 0; i < graph.nodes.size(); ++i) {
        graph.nodes[i].pos = flip(ND_coord(nodes[i]));
        graph.nodes[i].size = QSizeF(ND_width(nodes[i]) * kPointsPerInch, ND_height(nodes[i]) * kPointsPerInch);
    }
    for (int i = 0; i < graph.edges.size(); ++i) {
        Edge &e = graph.edges[i];
        e.path.clear();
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
            if (turned[i])
                std::reverse(e.path.begin(), e.path.end());
        } else {
            e.path = {graph.nodes[e.from].pos, graph.nodes[e.to].pos};
        }
    }
    graph.bounds = QRectF(0, 0, bb.UR.x - bb.LL.x, bb.UR.y - bb.LL.y).translated(bb.LL.x, 0);
    gvFreeLayout(gvc, g);
    agclose(g);
    return true;
}

QVector<int> connectedParts(const Graph &graph, int *count)
{
    const int n = graph.nodes.size();
    QVector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::function<int(int)> root = [&](int x) {
        while (parent[x] != x) {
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

bool layOutInParts(Graph &graph, Engine engine, const std::function<bool(int, int)> &progress, QString *error)
{
    int count = 0;
    const QVector<int> part = connectedParts(graph, &count);
    QVector<Graph> parts(count);
    QVector<int> local(graph.nodes.size());
    for (int i = 0; i < graph.nodes.size(); ++i) {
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
        if (parts[p].nodes.size() == 1) {
            Node &n = parts[p].nodes[0];
            n.pos = QPointF(n.size.width() / 2, n.size.height() / 2);
            parts[p].bounds = QRectF(QPointF(0, 0), n.size);
            continue;
        }
        if (!layOut(parts[p], engine, error))
            return false;
    }
    // Rows of about the width of a square holding every part.
    const double gap = 36;
    double area = 0;
    for (const Graph &p : parts)
        area += (p.bounds.width() + gap) * (p.bounds.height() + gap);
    const double rowWidth = std::max(std::sqrt(area) * 1.2, parts.isEmpty() ? 0.0 : parts[0].bounds.width());
    double x = 0, y = 0, rowHeight = 0, widest = 0;
    for (int p = 0; p < count; ++p) {
        const QRectF b = parts[p].bounds;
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
    for (int p = 0; p < count; ++p)
        for (int k = 0; k < edgesOf[p].size(); ++k)
            graph.edges[edgesOf[p][k]].path = parts[p].edges[k].path;
    graph.bounds = QRectF(0, 0, std::max(widest, 1.0), std::max(y + rowHeight, 1.0));
    if (progress)
        progress(count, count);
    return true;
}

} // namespace Diagram
