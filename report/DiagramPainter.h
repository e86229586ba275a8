// Draws a laid-out site graph with QPainter: the same code paints the
// diagram window, the report's pages, and the SVG and PNG exports.
#pragma once

#include "report/SiteGraph.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace Diagram {
class TextCache;
}

namespace Diagram {

struct PaintOptions
{
    bool keyNumbers = false; // write the key numbers beside the arrows (paper has no hover)
    bool legend = false;     // the legend in the top left corner
    int highlightedNode = -1;
    int highlightedEdge = -1;
    int selectedNode = -1; // the station selected in the navigator, marked in a whole-site picture
    // Where texts already shaped for the device are kept (a report of many
    // pictures); none: each text is laid out as it is drawn.
    TextCache *texts = nullptr;
    // Boxes with rounded corners; square on thousands of report pages,
    // where each corner is a curve of its own in the file.
    bool roundCorners = true;
};

// The font the diagram is drawn in, and the node sizes it needs.
QFont diagramFont();
// Sets every node's size from its texts, and each edge's label size. Call
// before the layout.
void measure(Graph &graph);
// The smallest text a picture holds (the key numbers), in its units: a
// picture drawn at scale s shows it at s times this.
double smallestTextPixels();

// The first line of a node: its id, or "+N" for a folded node.
QString nodeTitle(const Node &node);
// Its second line: the name, at most 40 characters, the last an ellipsis
// when the name is longer.
QString shownLabel(const QString &label);
// What an arrow means, for the hover text: "Keys 1, 8: Direct connection: duplex".
QString edgeDescription(const Edge &edge);
QString edgeKindName(EdgeKind kind);

// Paints the graph in its own coordinates (points, from bounds' top left);
// the caller sets the transformation.
void paint(QPainter &painter, const Graph &graph, const PaintOptions &options = {});
// The size of the legend box in points.
QSizeF legendSize();
void paintLegend(QPainter &painter, const QPointF &topLeft);
// The same as rows of samples under a picture, at most `width` wide (in the
// diagram's units and font).
QSizeF legendStripSize(double width);
void paintLegendStrip(QPainter &painter, const QPointF &topLeft, double width, TextCache *texts = nullptr);

// Which node or edge is under this point (graph coordinates); -1 when none.
int nodeAt(const Graph &graph, const QPointF &point);
int edgeAt(const Graph &graph, const QPointF &point, double tolerance);

// The whole graph with its legend, in a file. False with the reason.
bool exportSvg(const Graph &graph, const QString &path, const QString &title, QString *error);
bool exportPng(const Graph &graph, const QString &path, QString *error, double scale = 2.0);
// The SVG text of the graph, whole, as the export writes it.
QByteArray svgText(const Graph &graph, const QString &title, bool legend);

// For a page of many pictures (the HTML report), UTF-8: the styles, the
// arrowheads and the legend once (svgDefinitions, into the page's body
// before the first picture), then each picture as a small <svg> that names
// them by class and id; drawn `scale` CSS pixels a unit.
QByteArray svgDefinitions();
QByteArray svgPicture(const Graph &graph, double scale, const QString &title);
QByteArray svgLegend(double scale);

} // namespace Diagram
