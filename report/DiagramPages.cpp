#include "report/DiagramPages.h"

#include "report/DiagramPainter.h"
#include "report/GraphLayout.h"

#include <algorithm>

namespace Report {

namespace {

constexpr double kMargin = 6; // around a picture, in its units (as it is painted)

// The centre and the neighbours first to last of the star, with the edges
// among them (a key of the centre to itself goes with the first part).
Diagram::Graph partOf(const Diagram::Graph &g, int first, int last)
{
    Diagram::Graph out;
    out.centre = g.centre;
    const int centre = g.indexOf(g.centre);
    QVector<int> number(g.nodes.size(), -1);
    number[centre] = 0;
    out.nodes.append(g.nodes[centre]);
    int k = 0;
    for (int i = 0; i < g.nodes.size(); ++i) {
        if (i == centre)
            continue;
        if (k >= first && k <= last) {
            number[i] = out.nodes.size();
            out.nodes.append(g.nodes[i]);
        }
        ++k;
    }
    for (const Diagram::Edge &e : g.edges) {
        const bool loop = e.from == centre && e.to == centre;
        if (number[e.from] < 0 || number[e.to] < 0 || (loop && first > 0))
            continue;
        Diagram::Edge copy = e;
        copy.from = number[e.from];
        copy.to = number[e.to];
        out.edges.append(copy);
    }
    return out;
}

} // namespace

QSizeF pictureArea()
{
    // A4 less the margins of 15 mm a side and the foot: 180 mm wide, 262 mm
    // high; the caption above and the legend below take about 50 points.
    return QSizeF(510, 690);
}

double minimumScale()
{
    return kMinTextPoints / Diagram::smallestTextPixels();
}

double fitScale(const Diagram::Graph &g, const QSizeF &area)
{
    const QRectF b = g.bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (b.width() <= 0 || b.height() <= 0)
        return 1;
    return std::min({1.0, area.width() / b.width(), area.height() / b.height()});
}

bool placeOnPages(Diagram::Graph graph, const QSizeF &area, QVector<PlacedDiagram> *out, QString *error)
{
    out->clear();
    if (graph.nodes.isEmpty())
        return true;
    const double least = minimumScale();
    const int neighbours = Diagram::starNeighbours(graph);
    if (neighbours <= Diagram::kColumnsAbove) {
        Diagram::Graph dot = graph;
        if (!Diagram::layOut(dot, Diagram::Engine::Dot, error))
            return false;
        const double scale = fitScale(dot, area);
        // Dot's single column of neighbours, while it stays legible.
        if (scale >= least || neighbours < 0) {
            out->append(PlacedDiagram{std::move(dot), scale, 1, 1});
            return true;
        }
    }
    // In columns: as few parts as keep every text legible.
    const QSizeF inner = area - QSizeF(2 * kMargin, 2 * kMargin);
    double scale = 0;
    const int columns = Diagram::bestColumns(graph, inner, &scale);
    if (scale >= least) {
        Diagram::layOutAround(graph, columns);
        const double fit = fitScale(graph, area);
        out->append(PlacedDiagram{std::move(graph), fit, 1, 1});
        return true;
    }
    const int fits = std::max(1, Diagram::aroundCapacity(graph, inner, least));
    for (int parts = std::max(2, (neighbours + fits - 1) / fits); parts <= neighbours; ++parts) {
        const int each = (neighbours + parts - 1) / parts;
        QVector<PlacedDiagram> placed;
        bool legible = true;
        for (int first = 0, part = 1; first < neighbours && (legible || each == 1); first += each, ++part) {
            Diagram::Graph g = partOf(graph, first, std::min(neighbours, first + each) - 1);
            double s = 0;
            const int c = Diagram::bestColumns(g, inner, &s);
            Diagram::layOutAround(g, c);
            const double fit = fitScale(g, area);
            legible = legible && fit >= least;
            placed.append(PlacedDiagram{std::move(g), fit, part, 0});
        }
        // One neighbour a part is as far as cutting goes.
        if (!legible && each > 1)
            continue;
        for (PlacedDiagram &p : placed)
            p.parts = placed.size();
        *out = std::move(placed);
        return true;
    }
    return true;
}

} // namespace Report
