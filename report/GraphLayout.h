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

// The connected parts: for each node, the number of its part (0 = largest).
QVector<int> connectedParts(const Graph &graph, int *count);

} // namespace Diagram
