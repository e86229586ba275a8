/*
 * Turns a laid-out graph into pictures along two paths: paint() draws through a QPainter, which
 * serves the PNG and the stand-alone SVG document, while svgPicture() writes SVG text by hand for
 * a page that holds svgDefinitions() once. measure() has to run before the layout, since boxes and
 * key labels get their sizes there and the drawing reads them back beside the layout's positions,
 * paths, trunks and bounds. Both paths take lines from drawnPath() and texts from nodeTitle(),
 * shownLabel() and keyLabel(), so a change there shows in both. Colours, widths and text offsets
 * are written twice and have to change together.
 */
#include "report/DiagramPainter.h"

#include "report/TextCache.h"

#include "files/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QtMath>

#include <cmath>

namespace Diagram {

namespace {

// These colours stand again as hex text in the style sheet and markers of svgDefinitions(), except
// kHighlight, which only paint() uses. A colour changed here alone makes the two kinds of picture
// differ.
const QColor kStationFill(0xF8, 0xFA, 0xCF);
const QColor kGroupFill(0xD6, 0xE6, 0xF5);
const QColor kFailingFill(0xF9, 0xD0, 0xCC);
const QColor kFailing(0xC0, 0x1C, 0x1C);
const QColor kInk(0x22, 0x22, 0x22);
const QColor kDuplex(0x1F, 0x4E, 0x9A);
const QColor kSimplex(0x2E, 0x7D, 0x32);
const QColor kGroupCall(0xD0, 0x6A, 0x00);
const QColor kMembership(0x88, 0x88, 0x88);
const QColor kHighlight(0xE0, 0x40, 0xA0);

// kPadding goes on both sides of a text's width but only once into a box's height. kArrow is the
// length of a head in graph units; the SVG markers draw theirs 8 long too. kKeyPixels is repeated
// as the font size of class k in the style sheet.
constexpr double kPadding = 8;
constexpr double kArrow = 8;
constexpr int kKeyPixels = 10;
const QColor kTrunk(0x70, 0x70, 0x70);

QFont keyFont();

// One line of text in a rectangle, from the cache when there is one.
void textIn(QPainter &painter, TextCache *texts, const QFont &font, const QRectF &r, int flags, const QString &text)
{
    if (texts) {
        texts->draw(painter, font, r, flags, text);
        return;
    }
    painter.setFont(font);
    painter.drawText(r, flags, text);
}

// The point is the left end of the text's baseline, not a corner of its box, so callers work out
// the height themselves.
void textAt(QPainter &painter, TextCache *texts, const QFont &font, const QPointF &at, const QString &text)
{
    if (texts) {
        texts->draw(painter, font, at, text);
        return;
    }
    painter.setFont(font);
    painter.drawText(at, text);
}

// The pen also decides the heads: arrowHead() takes its colour from the pen set on the painter, so
// a highlighted edge gets highlighted heads as well. Highlighting keeps the dash pattern of the
// kind and widens the line, for a duplex edge from 1.6 to 3.1.
QPen edgePen(EdgeKind kind, bool highlighted)
{
    QPen pen;
    pen.setCosmetic(false);
    switch (kind) {
    case EdgeKind::Duplex:
        pen = QPen(kDuplex, 1.6);
        break;
    case EdgeKind::Simplex:
        pen = QPen(kSimplex, 1.6, Qt::DashLine);
        break;
    case EdgeKind::GroupCall:
        pen = QPen(kGroupCall, 2.2);
        break;
    case EdgeKind::Membership:
        pen = QPen(kMembership, 1.0, Qt::DotLine);
        break;
    }
    if (highlighted) {
        pen.setColor(kHighlight);
        pen.setWidthF(pen.widthF() + 1.5);
    }
    return pen;
}

// The number of points alone tells a curve from a route. One start point and three for each cubic
// piece make 4, 7, 10 and so on; other counts are joined by straight lines. Five points, for
// example, give (5 - 1) % 3 = 1 and become four straight pieces. Fewer than two points give an
// empty path.
QPainterPath pathOf(const Edge &e)
{
    QPainterPath p;
    if (e.path.size() < 2)
        return p;
    p.moveTo(e.path[0]);
    if (e.path.size() >= 4 && (e.path.size() - 1) % 3 == 0) {
        for (int i = 1; i + 2 < e.path.size(); i += 3)
            p.cubicTo(e.path[i], e.path[i + 1], e.path[i + 2]);
    } else {
        for (int i = 1; i < e.path.size(); ++i)
            p.lineTo(e.path[i]);
    }
    return p;
}

// Where a straight line from the centre towards `towards` leaves the node's box.
QPointF boxExit(const Node &n, const QPointF &towards)
{
    // The line is shortened by whichever side of the box it meets first. For a box of 54 by 28 and
    // a target 100 to the right and 20 down, sx is 27 / 100 = 0.27 and sy is 14 / 20 = 0.7, so the
    // exit lies at (27, 5.4) from the centre. The 1e9 stands in for a direction without movement
    // and never wins against the cap of 1.0, which keeps the exit from passing a target inside the
    // box.
    const QPointF d = towards - n.pos;
    if (qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()))
        return n.pos;
    const double sx = d.x() != 0 ? (n.size.width() / 2) / std::abs(d.x()) : 1e9;
    const double sy = d.y() != 0 ? (n.size.height() / 2) / std::abs(d.y()) : 1e9;
    return n.pos + d * std::min({sx, sy, 1.0});
}

// The path to draw: the layout's curve or route, or a straight line between the boxes.
QPainterPath drawnPath(const Graph &g, const Edge &e)
{
    // Both ends are looked up before the path is examined, so from and to must be valid node
    // indices even when the edge has its own route.
    const Node &a = g.nodes[e.from];
    const Node &b = g.nodes[e.to];
    // Two or three points count as a path only when the edge is marked as routed; otherwise they
    // are ignored and the straight line between the boxes is drawn.
    if (e.path.size() >= 4 || (e.routed && e.path.size() >= 2))
        return pathOf(e);
    QPainterPath p;
    p.moveTo(boxExit(a, b.pos));
    p.lineTo(boxExit(b, a.pos));
    return p;
}

// Draws a triangle kArrow long and about 3.6 to either side of the line, with its point at tip.
// The second point gives only the direction, so its distance does not matter unless it falls
// together with tip, when there is no direction and nothing is drawn. An open head is filled white
// and keeps its outline.
void arrowHead(QPainter &painter, const QPointF &tip, const QPointF &from, bool open)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len < 0.01)
        return;
    const QPointF u = d / len;
    const QPointF nrm(-u.y(), u.x());
    const QPointF base = tip - u * kArrow;
    const QPointF tri[3] = {tip, base + nrm * (kArrow / 2.2), base - nrm * (kArrow / 2.2)};
    // The pen and brush set and put back by hand: a save and restore for
    // each head was a good part of a report's diagrams on a PDF page.
    const QPen line = painter.pen();
    const QBrush fill = painter.brush();
    // A dashed or dotted pen would break the outline of so small a triangle into pieces, so the
    // outline is solid and the line's own style is put back afterwards for the caller.
    if (line.style() != Qt::SolidLine) {
        QPen solid = line;
        solid.setStyle(Qt::SolidLine);
        painter.setPen(solid);
    }
    painter.setBrush(open ? QBrush(Qt::white) : QBrush(line.color()));
    painter.drawPolygon(tri, 3);
    if (line.style() != Qt::SolidLine)
        painter.setPen(line);
    painter.setBrush(fill);
}

QFont keyFont()
{
    QFont f = diagramFont();
    f.setPixelSize(kKeyPixels);
    return f;
}

// Shortens the joined keys for the drawing: 24 characters stay as they are, 25 or more become the
// first 22 and an ellipsis. measure() sizes this same text, which keeps labelSize true to what is
// painted. edgeDescription() gives the full list.
QString keyLabel(const Edge &e)
{
    QString text = e.keys.join(QLatin1Char(','));
    if (text.size() > 24)
        text = text.left(22) + QStringLiteral("…");
    return text;
}

} // namespace

QFont diagramFont()
{
    // In pixels, not points: the drawing then has one size on every device
    // (window, PDF, SVG, PNG), set by the painter's scale alone.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    return f;
}

// The result has at most 40 characters, ellipsis included: a label of 41 keeps its first 39.
// Trimming the cut part avoids a space before the ellipsis when the cut falls between two words.
QString shownLabel(const QString &label)
{
    constexpr int kMaxLabel = 40;
    if (label.size() <= kMaxLabel)
        return label;
    return label.left(kMaxLabel - 1).trimmed() + QChar(0x2026);
}

// A folded node stands for several others, so it shows their number in place of its id; the count
// also picks the plural form in the translation.
QString nodeTitle(const Node &node)
{
    if (node.kind == NodeKind::Folded)
        return QCoreApplication::translate("SiteDiagram", "+%n more", nullptr, node.foldedCount);
    return node.id;
}

// Sets the sizes the layout has to make room for, with the same fonts and shortened texts that the
// drawing uses. A font or text changed in one place only would let words run out of their boxes.
// The title is measured in bold and the label in the plain face, and the wider of the two sets the
// width.
void measure(Graph &graph)
{
    const QFontMetricsF fm(diagramFont());
    QFont bold = diagramFont();
    bold.setBold(true);
    const QFontMetricsF fb(bold);
    for (Node &n : graph.nodes) {
        const QString label = shownLabel(n.label);
        const double w = std::max(fb.horizontalAdvance(nodeTitle(n)), fm.horizontalAdvance(label)) + 2 * kPadding;
        const double lines = label.isEmpty() ? 1 : 2;
        const double h = lines * fm.height() + kPadding;
        const double grow = n.kind == NodeKind::Group ? 1.3 : 1.0; // an ellipse needs room around its text
        // The growth for an ellipse comes before the lower limits. A text 30 wide gives 30 + 16 =
        // 46 and is raised to 54; a group with a text 100 wide gets 116 * 1.3 = 150.8.
        n.size = QSizeF(std::max(w * grow, 54.0), std::max(h * grow, 28.0));
    }
    // An edge without keys gets an empty size, so it asks for no room for a label.
    const QFontMetricsF fk(keyFont());
    for (Edge &e : graph.edges)
        e.labelSize = e.keys.isEmpty() ? QSizeF() : QSizeF(fk.horizontalAdvance(keyLabel(e)), fk.height());
}

// The key numbers are the smallest text, at 10 against 11 for the rest. The page layout divides
// its least height in points by this value: 6 / 10 gives a smallest scale of 0.6. A smaller font
// added to the drawing has to be reflected here, or pages would pass as legible when they are not.
double smallestTextPixels()
{
    return kKeyPixels;
}

QString edgeKindName(EdgeKind kind)
{
    switch (kind) {
    case EdgeKind::Duplex:
        return QCoreApplication::translate("SiteDiagram", "Direct connection: duplex");
    case EdgeKind::Simplex:
        return QCoreApplication::translate("SiteDiagram", "Direct connection: simplex");
    case EdgeKind::GroupCall:
        return QCoreApplication::translate("SiteDiagram", "Group communication");
    case EdgeKind::Membership:
        return QCoreApplication::translate("SiteDiagram", "Member of the group");
    }
    return QString();
}

// The number of keys picks the singular or plural of the translation. Both texts go in with one
// call of arg(), so a percent sign followed by a digit within a key is not taken for a
// placeholder.
QString edgeDescription(const Edge &edge)
{
    if (edge.kind == EdgeKind::Membership)
        return edgeKindName(edge.kind);
    return QCoreApplication::translate("SiteDiagram", "Keys %1: %2", nullptr, edge.keys.size())
        .arg(edge.keys.join(QStringLiteral(", ")), edgeKindName(edge.kind));
}

// Paints back to front: trunks, edges with their keys, then nodes, then the legend if asked for.
// The boxes therefore cover line ends beneath them, and a later node lies over an earlier one,
// which nodeAt() relies on. The painter's state is saved and restored around the whole, so the
// caller's transformation, pen and font survive.
void paint(QPainter &painter, const Graph &g, const PaintOptions &options)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = diagramFont();
    QFont bold = font;
    bold.setBold(true);
    const QFont small = keyFont();

    if (!g.trunks.isEmpty()) {
        painter.setPen(QPen(kTrunk, 1.2));
        painter.drawLines(g.trunks);
    }
    for (int i = 0; i < g.edges.size(); ++i) {
        const Edge &e = g.edges[i];
        if (e.from < 0 || e.to < 0)
            continue;
        // Highlighting and selection go by index into the graph's own lists, so an index outside
        // them simply marks nothing.
        const bool hl = i == options.highlightedEdge;
        painter.setPen(edgePen(e.kind, hl));
        painter.setBrush(Qt::NoBrush);
        const QPainterPath p = drawnPath(g, e);
        painter.drawPath(p);
        if (e.kind != EdgeKind::Membership) {
            // The head's direction comes from a point about kArrow back along the path, which
            // follows a curve better than the line between the two ends. On a path 40 long that is
            // at 1 - 8 / 40 = 0.8. Taking at least kArrow as the length avoids a division by zero
            // and makes a shorter path use its start.
            const QPointF tip = p.pointAtPercent(1);
            const QPointF before = p.pointAtPercent(std::max(0.0, 1 - kArrow / std::max(p.length(), kArrow)));
            arrowHead(painter, tip, before, e.kind == EdgeKind::Simplex);
            if (e.kind == EdgeKind::Duplex) {
                // Both ends speak: a small head at the caller too.
                const QPointF start = p.pointAtPercent(0);
                const QPointF after = p.pointAtPercent(std::min(1.0, kArrow / std::max(p.length(), kArrow)));
                arrowHead(painter, start, after, false);
            }
        }
        if (options.keyNumbers && !e.keys.isEmpty()) {
            // The text takes the kind's own colour even on a highlighted edge. Passing only the
            // colour gives a plain solid pen in place of the edge's dashed one.
            painter.setPen(edgePen(e.kind, false).color());
            const QString text = keyLabel(e);
            // Over a stub, centred between its heads; beside a curve, from its middle.
            const QPointF at = e.routed && e.path.size() == 2
                ? (e.path[0] + e.path[1]) / 2 + QPointF(-e.labelSize.width() / 2, -2.5)
                : p.pointAtPercent(0.5) + QPointF(2, -2);
            textAt(painter, options.texts, small, at, text);
        }
    }

    for (int i = 0; i < g.nodes.size(); ++i) {
        const Node &n = g.nodes[i];
        const QRectF r(n.pos - QPointF(n.size.width() / 2, n.size.height() / 2), n.size);
        QPen pen(kInk, 1.0);
        QBrush brush(kStationFill);
        if (n.kind == NodeKind::Group)
            brush = kGroupFill;
        if (n.kind == NodeKind::Missing || n.kind == NodeKind::Folded) {
            brush = Qt::white;
            pen.setStyle(Qt::DashLine);
        }
        // A failing check comes after the kind and replaces both fill and pen, so a missing or
        // folded node that fails loses its dashes.
        if (n.failsVerification) {
            brush = kFailingFill;
            pen = QPen(kFailing, 2.4);
        }
        // The widths add up on whatever pen was chosen before. An ordinary centre gets 1.0 + 1.2 =
        // 2.2 and a failing one 2.4 + 1.2 = 3.6, the same values as in the SVG style sheet. An
        // ordinary node that is both highlighted and selected reaches 4.6.
        if (i == options.highlightedNode || (g.centre == n.id && !g.centre.isEmpty()))
            pen.setWidthF(pen.widthF() + 1.2);
        if (i == options.highlightedNode)
            pen.setColor(kHighlight);
        if (i == options.selectedNode) {
            pen.setColor(kHighlight);
            pen.setStyle(Qt::SolidLine);
            pen.setWidthF(pen.widthF() + 2.4);
        }
        painter.setPen(pen);
        painter.setBrush(brush);
        if (n.kind == NodeKind::Group)
            painter.drawEllipse(r);
        else if (options.roundCorners)
            painter.drawRoundedRect(r, 4, 4);
        else
            painter.drawRect(r);
        painter.setPen(n.failsVerification ? kFailing : kInk);
        const QString title = nodeTitle(n);
        if (n.label.isEmpty()) {
            textIn(painter, options.texts, bold, r, Qt::AlignCenter, title);
        } else {
            // The title sits at the bottom of the upper half and the label at the top of the lower
            // half, so the two lines meet near the middle however tall the box is. In a box 34
            // high the title's area runs from 2 to 18 and the label's from 17 to 32.
            const QRectF top(r.left(), r.top() + 2, r.width(), r.height() / 2 - 1);
            const QRectF bottom(r.left(), r.center().y(), r.width(), r.height() / 2 - 2);
            textIn(painter, options.texts, bold, top, Qt::AlignHCenter | Qt::AlignBottom, title);
            textIn(painter, options.texts, font, bottom, Qt::AlignHCenter | Qt::AlignTop, shownLabel(n.label));
        }
        if (n.failsVerification) {
            // A mark that survives a black-and-white print.
            const QRectF mark(r.right() - 7, r.top() - 7, 14, 14);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kFailing);
            painter.drawEllipse(mark);
            painter.setPen(Qt::white);
            textIn(painter, options.texts, bold, mark, Qt::AlignCenter, QStringLiteral("!"));
        }
    }
    // Here the legend lies over the drawing's top left corner. The exports go through
    // paintWithLegend() instead, which puts it in room of its own.
    if (options.legend)
        paintLegend(painter, g.bounds.topLeft());
    painter.restore();
}

QSizeF legendSize()
{
    // As wide as its longest text, in the language of the moment.
    const QFontMetricsF fm(diagramFont());
    // A row needs 52 for the sample and its gap, then the text, then 10 at the right. The height
    // is six rows of 15 and 10 more, 100 in all, and has to follow the number of rows that
    // paintLegend() draws.
    double text = 0;
    for (EdgeKind k : {EdgeKind::Duplex, EdgeKind::Simplex, EdgeKind::GroupCall, EdgeKind::Membership})
        text = std::max(text, fm.horizontalAdvance(edgeKindName(k)));
    text = std::max(text, fm.horizontalAdvance(QCoreApplication::translate("SiteDiagram", "Fails the project check")));
    text = std::max(text, fm.horizontalAdvance(QCoreApplication::translate("SiteDiagram", "Not in the project, or folded")));
    return QSizeF(std::max(210.0, 52 + text + 10), 6 * 15 + 10);
}

// Draws the boxed legend with one item to a row, as against the strip, which fills rows from left
// to right. y is the middle line of the current row: 12 below the top at first, then 27, 42 and so
// on to 87, which leaves room for the last text within the height of 100.
void paintLegend(QPainter &painter, const QPointF &topLeft)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(topLeft, legendSize());
    painter.setPen(QPen(kMembership, 0.8));
    // Slightly see-through, so lines beneath the legend stay faintly visible when it covers part
    // of a drawing.
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.setFont(diagramFont());
    const EdgeKind kinds[] = {EdgeKind::Duplex, EdgeKind::Simplex, EdgeKind::GroupCall, EdgeKind::Membership};
    double y = box.top() + 12;
    for (EdgeKind k : kinds) {
        painter.setPen(edgePen(k, false));
        painter.drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 44, y));
        if (k != EdgeKind::Membership)
            arrowHead(painter, QPointF(box.left() + 44, y), QPointF(box.left() + 30, y), k == EdgeKind::Simplex);
        if (k == EdgeKind::Duplex)
            arrowHead(painter, QPointF(box.left() + 8, y), QPointF(box.left() + 22, y), false);
        painter.setPen(kInk);
        painter.drawText(QPointF(box.left() + 52, y + 4), edgeKindName(k));
        y += 15;
    }
    const QRectF mark(box.left() + 20, y - 6, 12, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFailing);
    painter.drawEllipse(mark);
    painter.setPen(Qt::white);
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
    painter.setPen(kInk);
    painter.drawText(QPointF(box.left() + 52, y + 4), QCoreApplication::translate("SiteDiagram", "Fails the project check"));
    y += 15;
    QPen dashed(kInk, 1.0, Qt::DashLine);
    painter.setPen(dashed);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(box.left() + 14, y - 6, 24, 12), 3, 3);
    painter.setPen(kInk);
    painter.drawText(QPointF(box.left() + 52, y + 4), QCoreApplication::translate("SiteDiagram", "Not in the project, or folded"));
    painter.restore();
}

namespace {

// The numbers 0 to 3 are cast straight to EdgeKind when the sample is drawn, so they have to equal
// the values of that enumeration. A kind added or moved there needs its number changed here.
struct LegendItem
{
    int sample; // 0..3: an edge kind; 4: the failing mark; 5: a dashed box
    QString text;
};

// Built anew at each call, because the texts follow the language set at that moment. The order
// here is the order of the items in the strip.
QVector<LegendItem> legendItems()
{
    return {{0, edgeKindName(EdgeKind::Duplex)},
            {1, edgeKindName(EdgeKind::Simplex)},
            {2, edgeKindName(EdgeKind::GroupCall)},
            {3, edgeKindName(EdgeKind::Membership)},
            {4, QCoreApplication::translate("SiteDiagram", "Fails the project check")},
            {5, QCoreApplication::translate("SiteDiagram", "Not in the project, or folded")}};
}

// kSample is the width kept for a sample before its text, and kStripRow the height of a row.
// kSvgLegendWidth is used both where the shared SVG strip is defined and where its size is worked
// out; with two different widths the rows could break differently and the strip be cut off.
constexpr double kSample = 36;
constexpr double kStripRow = 15;
constexpr double kSvgLegendWidth = 640;

// Where each item of the strip goes, rows filled left to right.
QVector<QPointF> stripPlaces(const QVector<LegendItem> &items, double width, QSizeF *size)
{
    // Places are relative to the strip's top left corner, one for each item in the same order.
    // With six texts of 150 and a width of 640, an item takes 36 + 6 + 150 = 192 and a gap of 18
    // follows. The first three start at 0, 210 and 420; a fourth at 630 would end at 822 and so
    // opens a new row. The size is then 612 by 30.
    const QFontMetricsF fm(diagramFont());
    QVector<QPointF> at;
    double x = 0, y = 0, widest = 0;
    for (const LegendItem &item : items) {
        const double w = kSample + 6 + fm.horizontalAdvance(item.text);
        // An item wider than the whole strip stays at the start of its row and sticks out; without
        // the test of x it would leave an empty row above it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += kStripRow;
        }
        at.append(QPointF(x, y));
        x += w + 18;
        // The gap after an item is taken off again, so the width ends with the last text of the
        // longest row.
        widest = std::max(widest, x - 18);
    }
    if (size)
        *size = QSizeF(widest, y + kStripRow);
    return at;
}

// The point is the middle of the sample's left edge. Pen and brush are left as the sample needed
// them, so the caller has to set its own before it draws the text.
void paintSample(QPainter &painter, int sample, const QPointF &left)
{
    const double y = left.y();
    const double x = left.x();
    if (sample <= 3) {
        const EdgeKind k = EdgeKind(sample);
        painter.setPen(edgePen(k, false));
        painter.drawLine(QPointF(x + 2, y), QPointF(x + kSample - 2, y));
        if (k != EdgeKind::Membership)
            arrowHead(painter, QPointF(x + kSample - 2, y), QPointF(x + kSample - 14, y), k == EdgeKind::Simplex);
        if (k == EdgeKind::Duplex)
            arrowHead(painter, QPointF(x + 2, y), QPointF(x + 14, y), false);
        return;
    }
    if (sample == 4) {
        const QRectF mark(x + kSample / 2 - 6, y - 6, 12, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kFailing);
        painter.drawEllipse(mark);
        QFont bold = diagramFont();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::white);
        painter.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
        painter.setFont(diagramFont());
        return;
    }
    painter.setPen(QPen(kInk, 1.0, Qt::DashLine));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(x + 6, y - 6, kSample - 12, 12), 3, 3);
}

} // namespace

// Runs the same placement as the painting without drawing anything. The size holds for
// paintLegendStrip() only with the same width and in the same language.
QSizeF legendStripSize(double width)
{
    QSizeF size;
    stripPlaces(legendItems(), width, &size);
    return size;
}

void paintLegendStrip(QPainter &painter, const QPointF &topLeft, double width, TextCache *texts)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = diagramFont();
    painter.setFont(font);
    const QVector<LegendItem> items = legendItems();
    const QVector<QPointF> at = stripPlaces(items, width, nullptr);
    const QFontMetricsF fm(font);
    for (int i = 0; i < items.size(); ++i) {
        // Moved down by half a row, since samples are drawn around their middle line while the
        // places mark the top of a row.
        const QPointF left = topLeft + at[i] + QPointF(0, kStripRow / 2);
        paintSample(painter, items[i].sample, left);
        painter.setPen(kInk);
        painter.setBrush(Qt::NoBrush);
        // A baseline about half the ascent below the middle line centres the text on its sample.
        textAt(painter, texts, font, QPointF(left.x() + kSample + 6, left.y() + fm.ascent() / 2 - 1), items[i].text);
    }
    painter.restore();
}

// Searches from the last node back, because later nodes are painted over earlier ones and the one
// on top should be hit. A group is tested by its whole box, so the corners outside the ellipse
// count too. Returns -1 when no box holds the point.
int nodeAt(const Graph &g, const QPointF &p)
{
    for (int i = g.nodes.size() - 1; i >= 0; --i) {
        const Node &n = g.nodes[i];
        if (QRectF(n.pos - QPointF(n.size.width() / 2, n.size.height() / 2), n.size).contains(p))
            return i;
    }
    return -1;
}

// Finds the edge nearest to the point and closer than the tolerance, or -1. The limit shrinks with
// each hit, so a later edge wins only when it is truly nearer; at equal distance the earlier one
// stays.
int edgeAt(const Graph &g, const QPointF &p, double tolerance)
{
    int best = -1;
    double bestDistance = tolerance;
    for (int i = 0; i < g.edges.size(); ++i) {
        const QPainterPath path = drawnPath(g, g.edges[i]);
        // A cheap test before the sampling: a Bezier curve never leaves the rectangle around its
        // control points. Widening it by the tolerance matters for a level or upright line, whose
        // rectangle has no height or width.
        if (!path.controlPointRect().adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p))
            continue;
        // Sampled: a few dozen points along a curve are plenty for a pointer.
        for (int s = 0; s <= 40; ++s) {
            const QPointF q = path.pointAtPercent(s / 40.0);
            const double d = std::hypot(q.x() - p.x(), q.y() - p.y());
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    }
    return best;
}

// --- SVG text for a page of many pictures ---------------------------------------------------

namespace {

void number(QByteArray &out, double v)
{
    // One decimal is plenty at any zoom a reader uses; "12" rather than "12.0".
    const qint64 tenths = qRound64(v * 10);
    // The sign is written apart because the whole part loses it: -0.4 becomes -4 tenths, whose
    // whole part is plain 0. A value such as -0.04 rounds to 0 tenths first and gives "0", never
    // "-0".
    if (tenths < 0)
        out += '-';
    const qint64 a = std::abs(tenths);
    out += QByteArray::number(a / 10);
    if (a % 10)
        out += '.' + QByteArray::number(a % 10);
}

// Taking off the origin makes the picture's corner (0, 0), which is where its viewBox begins.
void point(QByteArray &out, const QPointF &p, const QPointF &origin)
{
    number(out, p.x() - origin.x());
    out += ',';
    number(out, p.y() - origin.y());
}

void attribute(QByteArray &out, const char *name, double v)
{
    out += ' ';
    out += name;
    out += "=\"";
    number(out, v);
    out += '"';
}

// Ids, labels and titles may hold an ampersand or an angle bracket, which would break the markup
// if written as they are.
void xmlText(QByteArray &out, const QString &text)
{
    out += text.toHtmlEscaped().toUtf8();
}

// The point lies on the baseline; whether x is the middle or the start of the text is left to the
// text-anchor rules of the style sheet. A null class writes no class attribute. The overload that
// takes a graph makes a whole document instead.
void svgText(QByteArray &out, const char *cls, const QPointF &at, const QString &text)
{
    out += "<text";
    if (cls) {
        out += " class=\"";
        out += cls;
        out += '"';
    }
    attribute(out, "x", at.x());
    attribute(out, "y", at.y());
    out += '>';
    xmlText(out, text);
    out += "</text>";
}

// The digit links a kind to its line style e0 to e3 in the style sheet, so names and rules have to
// change together.
const char *edgeClass(EdgeKind kind)
{
    switch (kind) {
    case EdgeKind::Duplex:
        return "e0";
    case EdgeKind::Simplex:
        return "e1";
    case EdgeKind::GroupCall:
        return "e2";
    case EdgeKind::Membership:
        break;
    }
    return "e3";
}

// QPainterPath keeps a cubic piece as three elements, of which only the first is marked as a
// curve. The other two get a space as separator, which gives text such as "M0,0C10,0 20,5 30,5".
void svgPath(QByteArray &out, const QPainterPath &path, const QPointF &origin)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            out += 'M';
        else if (e.isLineTo())
            out += 'L';
        else if (e.type == QPainterPath::CurveToElement)
            out += 'C';
        else
            out += ' ';
        point(out, QPointF(e.x, e.y), origin);
    }
}

} // namespace

// What the pictures and legends of a page share, to be put on it once: they name its classes and
// the ids h0, h1, h2 and lg, and without it they would lack colours, heads and the legend's
// content. Only the rules that begin with svg.d are limited to the pictures; short class names
// such as s, g and t apply to the whole page.
QByteArray svgDefinitions()
{
    QByteArray out;
    out += "<style>"
           "svg.d text{font-family:'DejaVu Sans',sans-serif;font-size:11px;text-anchor:middle}"
           "svg.d .i{font-weight:bold}svg.d .k{font-size:10px;text-anchor:start}"
           "svg.d .lt{text-anchor:start}"
           ".s{fill:#f8facf;stroke:#222}.g{fill:#d6e6f5;stroke:#222}"
           ".x{fill:#fff;stroke:#222;stroke-dasharray:4 2}"
           ".f{fill:#f9d0cc;stroke:#c01c1c;stroke-width:2.4}.c{stroke-width:2.2}.f.c{stroke-width:3.6}"
           ".tf{fill:#c01c1c}.m{fill:#c01c1c}svg.d .mt{fill:#fff;font-weight:bold}"
           ".e0{stroke:#1f4e9a;stroke-width:1.6;fill:none;marker-start:url(#h0);marker-end:url(#h0)}"
           ".e1{stroke:#2e7d32;stroke-width:1.6;stroke-dasharray:6 3;fill:none;marker-end:url(#h1)}"
           ".e2{stroke:#d06a00;stroke-width:2.2;fill:none;marker-end:url(#h2)}"
           ".e3{stroke:#888;stroke-width:1;stroke-dasharray:1 2;fill:none}"
           ".t{stroke:#707070;stroke-width:1.2;fill:none}"
           ".k0{fill:#1f4e9a}.k1{fill:#2e7d32}.k2{fill:#d06a00}"
           "</style>\n";
    // The heads point along the path at both ends (auto-start-reverse).
    out += "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>"
           "<marker id=\"h0\" viewBox=\"0 0 8 8\" refX=\"8\" refY=\"4\" markerWidth=\"8\" markerHeight=\"8\" "
           "markerUnits=\"userSpaceOnUse\" orient=\"auto-start-reverse\"><path d=\"M0,0.4L8,4L0,7.6z\" fill=\"#1f4e9a\"/></marker>"
           "<marker id=\"h1\" viewBox=\"-1 -1 10 10\" refX=\"8\" refY=\"4\" markerWidth=\"10\" markerHeight=\"10\" "
           "markerUnits=\"userSpaceOnUse\" orient=\"auto\"><path d=\"M0,0.4L8,4L0,7.6z\" fill=\"#fff\" stroke=\"#2e7d32\" stroke-width=\"1.6\"/></marker>"
           "<marker id=\"h2\" viewBox=\"0 0 8 8\" refX=\"8\" refY=\"4\" markerWidth=\"8\" markerHeight=\"8\" "
           "markerUnits=\"userSpaceOnUse\" orient=\"auto\"><path d=\"M0,0.4L8,4L0,7.6z\" fill=\"#d06a00\"/></marker>";
    // The legend, once: each picture's strip is a use of it.
    out += "<g id=\"lg\">";
    const QVector<LegendItem> items = legendItems();
    const QVector<QPointF> at = stripPlaces(items, kSvgLegendWidth, nullptr);
    const QPointF none;
    for (int i = 0; i < items.size(); ++i) {
        // The same placement and middle line as in paintLegendStrip(), so both forms of the strip
        // look alike.
        const QPointF left = at[i] + QPointF(0, kStripRow / 2);
        const int sample = items[i].sample;
        if (sample <= 3) {
            QPainterPath line;
            line.moveTo(left + QPointF(2, 0));
            line.lineTo(left + QPointF(kSample - 2, 0));
            out += "<path class=\"";
            out += edgeClass(EdgeKind(sample));
            out += "\" d=\"";
            svgPath(out, line, none);
            out += "\"/>";
        } else if (sample == 4) {
            out += "<circle class=\"m\"";
            attribute(out, "cx", left.x() + kSample / 2);
            attribute(out, "cy", left.y());
            out += " r=\"6\"/>";
            svgText(out, "mt", left + QPointF(kSample / 2, 4), QStringLiteral("!"));
        } else {
            out += "<rect class=\"x\"";
            attribute(out, "x", left.x() + 6);
            attribute(out, "y", left.y() - 6);
            attribute(out, "width", kSample - 12);
            out += " height=\"12\" rx=\"3\"/>";
        }
        svgText(out, "lt", left + QPointF(kSample + 6, 4), items[i].text);
    }
    out += "</g></defs></svg>\n";
    return out;
}

// Scaling changes only the outer width and height; the viewBox stays in graph units and the
// browser does the rest. A strip of 612 by 30 at a scale of 0.6 is shown at 367.2 by 18. The link
// is written in both forms, since older SVG readers know only xlink:href.
QByteArray svgLegend(double scale)
{
    QSizeF size;
    stripPlaces(legendItems(), kSvgLegendWidth, &size);
    QByteArray out = "<svg class=\"d\"";
    attribute(out, "width", size.width() * scale);
    attribute(out, "height", size.height() * scale);
    out += " viewBox=\"0 0 ";
    number(out, size.width());
    out += ' ';
    number(out, size.height());
    out += "\"><use href=\"#lg\" xlink:href=\"#lg\"/></svg>";
    return out;
}

// Writes one picture that depends on svgDefinitions() being on the same page. For bounds of 200 by
// 100 and a scale of 0.6, the viewBox is 212 by 112 and the shown size 127.2 by 67.2.
QByteArray svgPicture(const Graph &g, double scale, const QString &title)
{
    QByteArray out;
    // A rough guess at the final length that saves repeated growing; a longer text is still taken.
    out.reserve(256 + 200 * g.nodes.size() + 120 * g.edges.size());
    // The margin of 6 equals the kMargin that fitScale() reckons with. A larger one here would
    // make pictures overrun the area they were scaled to fit.
    const QRectF b = g.bounds.adjusted(-6, -6, 6, 6);
    const QPointF o = b.topLeft();
    out += "<svg class=\"d\"";
    attribute(out, "width", b.width() * scale);
    attribute(out, "height", b.height() * scale);
    out += " viewBox=\"0 0 ";
    number(out, b.width());
    out += ' ';
    number(out, b.height());
    out += "\" role=\"img\"><title>";
    xmlText(out, title);
    out += "</title>";
    // The trunks go into a single path, with one move and one line for each, which is shorter than
    // an element apiece.
    if (!g.trunks.isEmpty()) {
        out += "<path class=\"t\" d=\"";
        for (const QLineF &l : g.trunks) {
            out += 'M';
            point(out, l.p1(), o);
            out += 'L';
            point(out, l.p2(), o);
        }
        out += "\"/>";
    }
    for (const Edge &e : g.edges) {
        if (e.from < 0 || e.to < 0)
            continue;
        out += "<path class=\"";
        out += edgeClass(e.kind);
        out += "\" d=\"";
        svgPath(out, drawnPath(g, e), o);
        out += "\"/>";
        if (!e.keys.isEmpty() && e.kind != EdgeKind::Membership) {
            const QPainterPath p = drawnPath(g, e);
            // The same places as in paint(), still in the graph's coordinates; the origin is taken
            // off only when the text is written.
            const QPointF at = e.routed && e.path.size() == 2
                ? (e.path[0] + e.path[1]) / 2 + QPointF(-e.labelSize.width() / 2, -2.5)
                : p.pointAtPercent(0.5) + QPointF(2, -2);
            const char *cls = e.kind == EdgeKind::Duplex ? "k k0" : e.kind == EdgeKind::Simplex ? "k k1" : "k k2";
            svgText(out, cls, at - o, keyLabel(e));
        }
    }
    for (const Node &n : g.nodes) {
        const QRectF r(n.pos - QPointF(n.size.width() / 2, n.size.height() / 2) - o, n.size);
        // The order of the tests matters: a failing check wins over the kind, as it does in
        // paint().
        QByteArray cls = n.failsVerification                                          ? "f"
            : n.kind == NodeKind::Group                                               ? "g"
            : n.kind == NodeKind::Missing || n.kind == NodeKind::Folded               ? "x"
                                                                                      : "s";
        // A second class only widens the outline. A failing centre matches the combined rule for f
        // and c and gets 3.6.
        if (!g.centre.isEmpty() && n.id == g.centre)
            cls += " c";
        if (n.kind == NodeKind::Group) {
            out += "<ellipse class=\"" + cls + '"';
            attribute(out, "cx", r.center().x());
            attribute(out, "cy", r.center().y());
            attribute(out, "rx", r.width() / 2);
            attribute(out, "ry", r.height() / 2);
            out += "/>";
        } else {
            out += "<rect class=\"" + cls + '"';
            attribute(out, "x", r.x());
            attribute(out, "y", r.y());
            attribute(out, "width", r.width());
            attribute(out, "height", r.height());
            out += " rx=\"4\"/>";
        }
        const char *titleClass = n.failsVerification ? "i tf" : "i";
        if (n.label.isEmpty()) {
            // SVG places text by its baseline, so 4 below the centre makes a single line of 11
            // pixels look centred. With a label the two baselines lie at -2.5 and +10.5, which is
            // 13 apart.
            svgText(out, titleClass, QPointF(r.center().x(), r.center().y() + 4), nodeTitle(n));
        } else {
            svgText(out, titleClass, QPointF(r.center().x(), r.center().y() - 2.5), nodeTitle(n));
            svgText(out, n.failsVerification ? "tf" : nullptr, QPointF(r.center().x(), r.center().y() + 10.5),
                    shownLabel(n.label));
        }
        if (n.failsVerification) {
            out += "<circle class=\"m\"";
            attribute(out, "cx", r.right());
            attribute(out, "cy", r.top());
            out += " r=\"7\"/>";
            svgText(out, "mt", QPointF(r.right(), r.top() + 4), QStringLiteral("!"));
        }
    }
    out += "</svg>";
    return out;
}

namespace {

// The area an export shows, in graph coordinates. Moving the top leaves the bottom in place and
// setting the width leaves the left side, so the room grows upwards and to the right. Bounds of
// 150 by 80 at (0, 0) with a legend of 210 by 100 become 210 by 192 from (0, -112), and with the
// margin 234 by 216 from (-12, -124).
QRectF drawnBounds(const Graph &g, bool legend)
{
    QRectF b = g.bounds;
    if (legend) {
        // The legend sits above the drawing, never over it.
        b.setTop(b.top() - legendSize().height() - 12);
        b.setWidth(std::max(b.width(), legendSize().width()));
    }
    return b.adjusted(-12, -12, 12, 12);
}

// Expects the bounds that drawnBounds() gives with a legend. Stepping 12 in from their corner
// undoes the margin, so the legend ends 12 above the drawing.
void paintWithLegend(QPainter &painter, const Graph &g, const QRectF &bounds)
{
    PaintOptions o;
    o.keyNumbers = true;
    paint(painter, g, o);
    paintLegend(painter, bounds.topLeft() + QPointF(12, 12));
}

} // namespace

// Makes a complete SVG document through Qt's generator, which needs no shared definitions. The
// size is rounded to whole numbers while the viewBox keeps the exact one, and at a resolution of
// 72 one graph unit comes out as one point.
QByteArray svgText(const Graph &g, const QString &title, bool legend)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QRectF b = drawnBounds(g, legend);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(title);
    svg.setSize(b.size().toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), b.size()));
    svg.setResolution(72);
    QPainter painter(&svg);
    painter.translate(-b.topLeft());
    if (legend) {
        paintWithLegend(painter, g, b);
    } else {
        PaintOptions o;
        o.keyNumbers = true;
        paint(painter, g, o);
    }
    // The generator writes its content when painting ends, so the buffer must not be read before
    // this.
    painter.end();
    return buffer.data();
}

bool exportSvg(const Graph &g, const QString &path, const QString &title, QString *error)
{
    // Renamed over the file only once all of it is on the disk: a full disk
    // is a failure with its reason, never a picture cut mid-attribute.
    FileAccess::AtomicFile file(path);
    // Writing and committing happen only once the file is open. The result of write() is dropped
    // on purpose of the comma; commit() alone decides between success and failure.
    if (!file.open() || (file.write(svgText(g, title, true)), !file.commit())) {
        if (error)
            *error = file.reason();
        return false;
    }
    return true;
}

bool exportPng(const Graph &g, const QString &path, QString *error, double scale)
{
    const QRectF b = drawnBounds(g, true);
    // A whole site can be huge: keep the picture within 16,000 pixels a side.
    const double limit = 16000.0 / std::max(b.width(), b.height());
    // The scale is only ever lowered. A drawing of 10,000 by 4,000 asked for at 2 gets 16,000 /
    // 10,000 = 1.6 and becomes 16,000 by 6,400 pixels.
    scale = std::min(scale, limit);
    // At least one pixel a side, since an image of no size would be null as well and be reported
    // below as a lack of memory.
    QImage image((b.size() * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("not enough memory for the picture");
        return false;
    }
    // A new QImage holds whatever was in its memory, so it has to be filled before anything is
    // painted on it.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read for writing. The translation
        // is set after the scaling, so it counts in graph units and brings the corner of the
        // bounds to pixel (0, 0).
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(-b.topLeft());
        paintWithLegend(painter, g, b);
    }
    FileAccess::AtomicFile file(path);
    // Opened before the encoding, so a path that cannot be written fails without the work of
    // compressing a large image.
    if (!file.open()) {
        if (error)
            *error = file.reason();
        return false;
    }
    // Made in memory first: Qt's PNG writer loses memory when the device
    // fails under it (libpng jumps out past its destructors), and a full
    // disk is said by the file anyway.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    // As in exportSvg(), the outcome is taken from commit() and not from the write itself.
    file.write(png.data());
    if (!file.commit()) {
        if (error)
            *error = file.reason();
        return false;
    }
    return true;
}

} // namespace Diagram
