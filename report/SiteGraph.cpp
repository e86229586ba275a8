/*
 * Builds an index of the site as a graph and cuts smaller graphs for drawing out of it. The
 * constructor makes nodes for stations and groups, then links from station keys and group members,
 * with a Missing node for a target the project lacks. Links refer to nodes, and m_adjacent to
 * links, by position, so entries are added at the end and keep their place. whole and
 * neighbourhood choose the nodes, and graphOf turns the choice into a Graph with positions of its
 * own.
 */
#include "report/SiteGraph.h"

#include "common/Identifier.h"
#include "common/Protocol.h"

#include <algorithm>

namespace Diagram {

int Graph::indexOf(const QString &id) const
{
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id)
            return i;
    return -1;
}

// Returns false for a key function that makes no edge and leaves *kind unset, so a caller must
// test the result before reading it.
bool edgeKindOf(const QString &function, EdgeKind *kind)
{
    if (function == QLatin1String("1"))
        *kind = EdgeKind::Duplex;
    else if (function == QLatin1String("6"))
        *kind = EdgeKind::Simplex;
    else if (function == QLatin1String("2"))
        *kind = EdgeKind::GroupCall;
    else
        return false;
    return true;
}

SiteIndex::SiteIndex(const QVector<Station> &stations, const QVector<Group> &groups, const QSet<QString> &failing)
{
    m_nodes.reserve(stations.size() + groups.size());
    // First match wins, as every look-up of the project does.
    for (const Station &s : stations) {
        if (m_index.contains(s.id))
            continue;
        Node n;
        n.id = s.id;
        n.label = s.name;
        n.kind = NodeKind::Station;
        n.failsVerification = failing.contains(s.id);
        m_index.insert(s.id, m_nodes.size());
        m_nodes.append(n);
    }
    for (const Group &g : groups) {
        // Stations went in first, so a group whose id a station holds gets no node.
        if (m_index.contains(g.id))
            continue;
        Node n;
        n.id = g.id;
        n.label = g.name;
        n.kind = NodeKind::Group;
        n.failsVerification = failing.contains(g.id);
        m_index.insert(g.id, m_nodes.size());
        m_nodes.append(n);
    }
    // One list for each node so far, before the first link is added. nodeFor appends a list with
    // each node it makes, which keeps both vectors the same length.
    m_adjacent.resize(m_nodes.size());
    for (const Station &s : stations) {
        const int from = m_index.value(s.id);
        if (m_nodes[from].label != s.name)
            continue; // a second station with the same id: the first one is the station
        for (const StationKey &k : s.keys) {
            EdgeKind kind;
            if (!edgeKindOf(k.function, &kind) || k.assigned.trimmed().isEmpty())
                continue;
            // The target as the configuration document names it: "CID 7" and "CID,7" alike.
            const Identifier parts = splitIdentifier(k.assigned);
            const QString target = parts.isWellFormed()
                ? parts.prefix() + QLatin1Char(' ') + QString::number(parts.number())
                : k.assigned;
            // The spelling as it stands is tried first, then the normalised one, so "CID,7" and
            // "CID 7" share one Missing node when the project has no such station.
            const int to = nodeFor(m_index.contains(k.assigned) ? k.assigned : target, NodeKind::Missing);
            addLink(from, to, kind, k.number);
        }
    }
    for (const Group &g : groups) {
        const int from = m_index.value(g.id);
        if (m_nodes[from].kind != NodeKind::Group || m_nodes[from].label != g.name)
            continue;
        for (const Station &member : g.stations)
            addLink(from, nodeFor(member.id, NodeKind::Missing), EdgeKind::Membership, QString());
    }
}

int SiteIndex::nodeFor(const QString &id, NodeKind kindIfNew)
{
    const auto it = m_index.constFind(id);
    if (it != m_index.constEnd())
        return it.value();
    Node n;
    n.id = id;
    n.kind = kindIfNew;
    m_index.insert(id, m_nodes.size());
    m_nodes.append(n);
    m_adjacent.append(QVector<int>());
    return m_nodes.size() - 1;
}

void SiteIndex::addLink(int from, int to, EdgeKind kind, const QString &key)
{
    // Packs a link into one number: kind in the low 2 bits, to in the next 32, from above them. So
    // kind must stay below 4 and from below 2^30. From 1, to 2, kind 1 gives 2^34 + 8 + 1. The
    // opposite direction is a link of its own.
    const quint64 k = (quint64(quint32(from)) << 34) | (quint64(quint32(to)) << 2) | quint64(kind);
    auto it = m_linkIndex.find(k);
    if (it == m_linkIndex.end()) {
        it = m_linkIndex.insert(k, m_links.size());
        m_links.append(Link{from, to, kind, {}});
        m_adjacent[from].append(it.value());
        // A link from a node to itself would otherwise stand twice in the same list.
        if (to != from)
            m_adjacent[to].append(it.value());
    }
    // Keys with the same target and kind share one link and add their numbers to it; a membership
    // passes a null key and adds none.
    if (!key.isNull())
        m_links[it.value()].keys.append(key);
}

// Follows links in both directions. Two nodes can share several links, so seen keeps each
// neighbour to one entry.
QStringList SiteIndex::neighbours(const QString &id) const
{
    QStringList out;
    const int n = m_index.value(id, -1);
    if (n < 0)
        return out;
    QSet<int> seen;
    for (int l : m_adjacent[n]) {
        const int other = m_links[l].from == n ? m_links[l].to : m_links[l].from;
        if (!seen.contains(other)) {
            seen.insert(other);
            out.append(m_nodes[other].id);
        }
    }
    return out;
}

// Tries the exact id, then a number as a station's id, then the first node whose id or name
// contains the text in either case. A number that names no station goes on to the last step and
// can match part of a name.
QString SiteIndex::find(const QString &text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    if (m_index.contains(t) && m_nodes[m_index.value(t)].kind != NodeKind::Missing)
        return t;
    // "100" finds CID 100.
    bool number = false;
    t.toInt(&number);
    if (number) {
        const QString cid = Protocol::identifier(Protocol::Kind::Station, t);
        if (m_index.contains(cid))
            return cid;
    }
    for (const Node &n : m_nodes)
        if (n.kind != NodeKind::Missing
            && (n.id.contains(t, Qt::CaseInsensitive) || n.label.contains(t, Qt::CaseInsensitive)))
            return n.id;
    return QString();
}

Graph SiteIndex::graphOf(const QVector<int> &shown, const QSet<int> *expanded) const
{
    Graph g;
    // Translates positions in m_nodes to positions in g.nodes: with shown 5, 2, a link from 2 to 5
    // becomes an edge from 1 to 0.
    QHash<int, int> position;
    g.nodes.reserve(shown.size());
    for (int n : shown) {
        position.insert(n, g.nodes.size());
        g.nodes.append(m_nodes[n]);
    }
    // A link between two shown nodes is in both their lists; the set keeps one.
    QSet<int> links;
    for (int n : shown)
        for (int l : m_adjacent[n])
            links.insert(l);
    QVector<int> ordered(links.begin(), links.end());
    // A set has no fixed order. Sorted, the edges come in the order the links were made.
    std::sort(ordered.begin(), ordered.end());
    for (int l : ordered) {
        const Link &link = m_links[l];
        const auto a = position.constFind(link.from);
        const auto b = position.constFind(link.to);
        if (a == position.constEnd() || b == position.constEnd())
            continue;
        // Leaves out links between two nodes that were reached but not expanded. At depth 1 what
        // remains touches the centre, the star that isStar asks for.
        if (expanded && !expanded->contains(link.from) && !expanded->contains(link.to))
            continue;
        Edge e;
        e.from = a.value();
        e.to = b.value();
        e.kind = link.kind;
        e.keys = link.keys;
        g.edges.append(e);
    }
    return g;
}

Graph SiteIndex::whole() const
{
    QVector<int> all(m_nodes.size());
    for (int i = 0; i < all.size(); ++i)
        all[i] = i;
    return graphOf(all);
}

// Walks outwards ring by ring. An unknown centre gives an empty graph, and depth 0 the centre
// alone without edges.
Graph SiteIndex::neighbourhood(const QString &centre, int depth, const QSet<QString> &unfolded, int foldLimit) const
{
    const int c = m_index.value(centre, -1);
    if (c < 0)
        return Graph();
    QVector<int> shown{c};
    QSet<int> seen{c};
    QVector<int> frontier{c};
    struct Fold
    {
        int of;
        int count;
    };
    QVector<Fold> folds;
    QSet<int> expanded;
    for (int step = 0; step < depth && !frontier.isEmpty(); ++step) {
        QVector<int> next;
        for (int n : frontier) {
            // Marked before the fold check, so a folded node keeps its links to nodes that are
            // shown.
            expanded.insert(n);
            QVector<int> fresh;
            for (int l : m_adjacent[n]) {
                const int other = m_links[l].from == n ? m_links[l].to : m_links[l].from;
                if (!seen.contains(other) && !fresh.contains(other))
                    fresh.append(other);
            }
            // With foldLimit 30, a node's 30 new neighbours are shown but 31 become one fold node.
            // Those already seen do not count.
            if (fresh.size() > foldLimit && !unfolded.contains(m_nodes[n].id)) {
                folds.append(Fold{n, int(fresh.size())});
                continue;
            }
            for (int other : fresh) {
                seen.insert(other);
                shown.append(other);
                next.append(other);
            }
        }
        frontier = next;
    }
    Graph g = graphOf(shown, &expanded);
    g.centre = centre;
    for (const Fold &f : folds) {
        Node n;
        n.id = QLatin1Char('+') + m_nodes[f.of].id;
        n.kind = NodeKind::Folded;
        n.foldedCount = f.count;
        n.foldedOf = m_nodes[f.of].id;
        Edge e;
        // The fold's owner came from the frontier, so it is in g. The edge's other end is g's size
        // before the append, the position the fold node gets.
        e.from = g.indexOf(m_nodes[f.of].id);
        e.to = g.nodes.size();
        e.kind = EdgeKind::Membership;
        g.nodes.append(n);
        g.edges.append(e);
    }
    return g;
}

} // namespace Diagram
