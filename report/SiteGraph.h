// Who calls whom on a site, as a graph: stations and groups are nodes, the
// keys' assignments are arrows (one per caller, target and kind, carrying
// every key number that makes it), and group membership is a line from the
// group to each member. Built once from a project; a neighbourhood of any
// station or group is then cut from it without going through the keys again.
#pragma once

#include "common/Records.h"

#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Diagram {

enum class NodeKind : unsigned char {
    Station,
    Group,
    Missing, // named by a key or a group but not in the project
    Folded,  // stands for the neighbours of one node that are not shown
};

enum class EdgeKind : unsigned char {
    Duplex,     // key function "1"
    Simplex,    // key function "6"
    GroupCall,  // key function "2"
    Membership, // from a group to a member
};

struct Node
{
    QString id;    // "CID n", "GR n"; for a folded node "+" and the id it folds
    QString label; // second line: the station's or group's name
    NodeKind kind = NodeKind::Station;
    bool failsVerification = false;
    int foldedCount = 0; // Folded: how many neighbours it stands for
    QString foldedOf;    // Folded: the node whose neighbours these are
    // Filled by measure() and the layout, in points (1/72 inch).
    QSizeF size;
    QPointF pos; // centre
};

struct Edge
{
    int from = -1;
    int to = -1;
    EdgeKind kind = EdgeKind::Duplex;
    QStringList keys; // key numbers, in table order; empty for membership
    // Filled by the layout: a cubic Bezier path (p0, c1, c2, p1, c1, c2, p2 ...),
    // or only its two ends when the layout drew no curve.
    QVector<QPointF> path;
    // The path is drawn as it is, from its first point to its last (a stub
    // off a trunk), rather than between the two boxes.
    bool routed = false;
    QSizeF labelSize; // of the key numbers, set by measure()
};

struct Graph
{
    QVector<Node> nodes;
    QVector<Edge> edges;
    QRectF bounds; // after the layout
    QString centre; // the node the neighbourhood was cut around; empty for the whole site
    // Lines that join the routed edges to the centre (the layout around a
    // centre): drawn under everything, in the colour of no kind.
    QVector<QLineF> trunks;

    int indexOf(const QString &id) const;
    bool laidOut() const { return !bounds.isEmpty(); }
};

// The default number of new neighbours a node may bring into a picture
// before they are folded into one node.
inline constexpr int kFoldLimit = 50;

class SiteIndex
{
public:
    SiteIndex() = default;
    // failing: ids of the stations (and groups) that fail verification.
    SiteIndex(const QVector<Station> &stations, const QVector<Group> &groups, const QSet<QString> &failing = {});

    bool contains(const QString &id) const { return m_index.contains(id); }
    int nodeCount() const { return m_nodes.size(); }
    int linkCount() const { return m_links.size(); }
    // Ids of the nodes linked to this one, either way, in link order.
    QStringList neighbours(const QString &id) const;
    // The first station or group whose id or name contains the text (case
    // ignored), an exact id first; empty when none.
    QString find(const QString &text) const;

    // Every station, group and link.
    Graph whole() const;
    // The nodes up to `depth` links away from centre, and the links of the
    // nodes within depth - 1 (the links among the outermost ones are left
    // out: they would hide the picture's subject). A node within depth - 1 whose new neighbours number more than
    // foldLimit shows them as one folded node, unless its id is in unfolded.
    Graph neighbourhood(const QString &centre, int depth = 1, const QSet<QString> &unfolded = {},
                        int foldLimit = kFoldLimit) const;

private:
    struct Link
    {
        int from;
        int to;
        EdgeKind kind;
        QStringList keys;
    };
    int nodeFor(const QString &id, NodeKind kindIfNew);
    void addLink(int from, int to, EdgeKind kind, const QString &key);
    // The nodes and the links among them; with expanded, only the links that
    // touch one of those (the ones a neighbourhood was grown along).
    Graph graphOf(const QVector<int> &nodes, const QSet<int> *expanded = nullptr) const;

    QVector<Node> m_nodes;
    QHash<QString, int> m_index;
    QVector<Link> m_links;
    QHash<quint64, int> m_linkIndex; // (from, to, kind) -> link
    QVector<QVector<int>> m_adjacent; // node -> links touching it
};

// The kind of arrow a key of this function code draws; false for a code that calls nothing.
bool edgeKindOf(const QString &function, EdgeKind *kind);

} // namespace Diagram
