// Positions for a site graph, from Graphviz (gvLayout): "dot" for the
// neighbourhood of one node, "sfdp" for a whole site. The node sizes must be
// set first (DiagramPainter::measure). Graphviz keeps state of its own, so
// one layout runs at a time across threads; the functions wait their turn.
#pragma once

#include "report/SiteGraph.h"

#include <functional>

namespace Diagram {

enum class Engine : unsigned char { Dot, Sfdp };

// Sets every node's pos, every edge's path and the graph's bounds. False
// (with the reason) when Graphviz could not lay it out.
bool layOut(Graph &graph, Engine engine, QString *error = nullptr);

// As layOut, each connected part on its own, the parts then set in rows,
// largest first. progress(done, total) is called before each part and at the
// end; when it returns false the layout stops and false is returned.
bool layOutInParts(Graph &graph, Engine engine, const std::function<bool(int done, int total)> &progress,
                   QString *error = nullptr);

// Spreads the picture out (node positions and edge paths alike, about its
// top left) just as far as it takes for no two boxes to come closer than
// `margin`, and sets the bounds again. Graphviz removes overlaps itself; this
// makes sure of it whatever it left.
void separateBoxes(Graph &graph, double margin = 4);

// The connected parts: for each node, the number of its part (0 = largest).
QVector<int> connectedParts(const Graph &graph, int *count);

// A neighbourhood of many nodes laid out so that it stays readable: the
// centre in the middle, its neighbours in columns on both sides of it, each
// column's boxes joined by a trunk, the trunks by a bus through the centre.
// Each edge is a short stub between its neighbour's box and the trunk
// (routed, with its kind's style and heads); nothing crosses a box. Only for
// a star: every edge touches the centre (a neighbourhood one step deep).
inline constexpr int kColumnsAbove = 20; // more neighbours than this go in columns
bool isStar(const Graph &graph);
int starNeighbours(const Graph &graph); // -1 when not a star
// The size the layout takes with this many columns, before laying it out.
QSizeF aroundSize(const Graph &graph, int columns);
// The number of columns that lets the picture be drawn largest in `area`;
// *scale: that scale (area units per graph unit, at most `largest`).
int bestColumns(const Graph &graph, const QSizeF &area, double *scale = nullptr, double largest = 1.0);
// How many neighbours fit in `area` at `scale` at most; 0 when not even one.
int aroundCapacity(const Graph &graph, const QSizeF &area, double scale);
void layOutAround(Graph &graph, int columns);

// The neighbourhood as a window or a page shows it: in columns when it is a
// star of more than kColumnsAbove neighbours (columns chosen for `area`'s
// shape), else by dot.
bool layOutNeighbourhood(Graph &graph, const QSizeF &area, QString *error = nullptr);

} // namespace Diagram
