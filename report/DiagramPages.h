// The report's pictures of a neighbourhood: laid out so that on an A4 page
// every text of them is at least kMinTextPoints high and no two boxes
// overlap. A neighbourhood too large for one page at that size is cut into
// parts, each with the centre and a share of its neighbours.
#pragma once

#include "report/SiteGraph.h"

#include <QSizeF>
#include <QString>
#include <QVector>

namespace Report {

inline constexpr double kMinTextPoints = 6;

struct PlacedDiagram
{
    Diagram::Graph graph; // laid out
    double scale = 1;     // points on paper per unit of the graph
    int part = 1;         // of parts, when the neighbourhood was cut
    int parts = 1;
};

// The room a picture has on a page of the report, in points (the text's
// width; the page's height less the caption and the legend).
QSizeF pictureArea();
// The smallest scale at which the smallest text is kMinTextPoints.
double minimumScale();
// The scale at which the graph's picture (with its margin) fits the area,
// at most 1.
double fitScale(const Diagram::Graph &graph, const QSizeF &area);

// The measured graph (Diagram::measure) laid out for pages: by dot while
// that stays legible, else (a star, every link touching the centre) in
// columns around its centre, in as many parts as it takes. False with the
// reason when Graphviz failed.
bool placeOnPages(Diagram::Graph graph, const QSizeF &area, QVector<PlacedDiagram> *out, QString *error = nullptr);

} // namespace Report
