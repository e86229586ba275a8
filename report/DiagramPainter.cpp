#include "report/DiagramPainter.h"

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

constexpr double kPadding = 8;
constexpr double kArrow = 8;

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
    const QPointF d = towards - n.pos;
    if (qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()))
        return n.pos;
    const double sx = d.x() != 0 ? (n.size.width() / 2) / std::abs(d.x()) : 1e9;
    const double sy = d.y() != 0 ? (n.size.height() / 2) / std::abs(d.y()) : 1e9;
    return n.pos + d * std::min({sx, sy, 1.0});
}

// The path to draw: the layout's curve, or a straight line between the boxes.
QPainterPath drawnPath(const Graph &g, const Edge &e)
{
    const Node &a = g.nodes[e.from];
    const Node &b = g.nodes[e.to];
    if (e.path.size() >= 4)
        return pathOf(e);
    QPainterPath p;
    p.moveTo(boxExit(a, b.pos));
    p.lineTo(boxExit(b, a.pos));
    return p;
}

void arrowHead(QPainter &painter, const QPointF &tip, const QPointF &from, bool open)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len < 0.01)
        return;
    const QPointF u = d / len;
    const QPointF nrm(-u.y(), u.x());
    const QPointF base = tip - u * kArrow;
    QPolygonF tri;
    tri << tip << base + nrm * (kArrow / 2.2) << base - nrm * (kArrow / 2.2);
    if (open) {
        painter.save();
        painter.setBrush(Qt::white);
        QPen pen = painter.pen();
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawPolygon(tri);
        painter.restore();
    } else {
        painter.save();
        painter.setBrush(painter.pen().color());
        QPen pen = painter.pen();
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawPolygon(tri);
        painter.restore();
    }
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

QString shownLabel(const QString &label)
{
    constexpr int kMaxLabel = 40;
    if (label.size() <= kMaxLabel)
        return label;
    return label.left(kMaxLabel - 1).trimmed() + QChar(0x2026);
}

QString nodeTitle(const Node &node)
{
    if (node.kind == NodeKind::Folded)
        return QCoreApplication::translate("SiteDiagram", "+%n more", nullptr, node.foldedCount);
    return node.id;
}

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
        n.size = QSizeF(std::max(w * grow, 54.0), std::max(h * grow, 28.0));
    }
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

QString edgeDescription(const Edge &edge)
{
    if (edge.kind == EdgeKind::Membership)
        return edgeKindName(edge.kind);
    return QCoreApplication::translate("SiteDiagram", "Keys %1: %2", nullptr, edge.keys.size())
        .arg(edge.keys.join(QStringLiteral(", ")), edgeKindName(edge.kind));
}

void paint(QPainter &painter, const Graph &g, const PaintOptions &options)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = diagramFont();
    QFont bold = font;
    bold.setBold(true);
    QFont small = font;
    small.setPixelSize(9);

    for (int i = 0; i < g.edges.size(); ++i) {
        const Edge &e = g.edges[i];
        if (e.from < 0 || e.to < 0)
            continue;
        const bool hl = i == options.highlightedEdge;
        painter.setPen(edgePen(e.kind, hl));
        painter.setBrush(Qt::NoBrush);
        const QPainterPath p = drawnPath(g, e);
        painter.drawPath(p);
        if (e.kind != EdgeKind::Membership) {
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
            painter.setFont(small);
            painter.setPen(edgePen(e.kind, false).color());
            QString text = e.keys.join(QLatin1Char(','));
            if (text.size() > 24)
                text = text.left(22) + QStringLiteral("…");
            painter.drawText(p.pointAtPercent(0.5) + QPointF(2, -2), text);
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
        if (n.failsVerification) {
            brush = kFailingFill;
            pen = QPen(kFailing, 2.4);
        }
        if (i == options.highlightedNode || (g.centre == n.id && !g.centre.isEmpty()))
            pen.setWidthF(pen.widthF() + 1.2);
        if (i == options.highlightedNode)
            pen.setColor(kHighlight);
        painter.setPen(pen);
        painter.setBrush(brush);
        if (n.kind == NodeKind::Group)
            painter.drawEllipse(r);
        else
            painter.drawRoundedRect(r, 4, 4);
        painter.setPen(n.failsVerification ? kFailing : kInk);
        const QString title = nodeTitle(n);
        if (n.label.isEmpty()) {
            painter.setFont(bold);
            painter.drawText(r, Qt::AlignCenter, title);
        } else {
            const QRectF top(r.left(), r.top() + 2, r.width(), r.height() / 2 - 1);
            const QRectF bottom(r.left(), r.center().y(), r.width(), r.height() / 2 - 2);
            painter.setFont(bold);
            painter.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, title);
            painter.setFont(font);
            painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, shownLabel(n.label));
        }
        if (n.failsVerification) {
            // A mark that survives a black-and-white print.
            const QRectF mark(r.right() - 7, r.top() - 7, 14, 14);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kFailing);
            painter.drawEllipse(mark);
            painter.setPen(Qt::white);
            painter.setFont(bold);
            painter.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
        }
    }
    if (options.legend)
        paintLegend(painter, g.bounds.topLeft());
    painter.restore();
}

QSizeF legendSize()
{
    return QSizeF(210, 6 * 15 + 10);
}

void paintLegend(QPainter &painter, const QPointF &topLeft)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(topLeft, legendSize());
    painter.setPen(QPen(kMembership, 0.8));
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

int nodeAt(const Graph &g, const QPointF &p)
{
    for (int i = g.nodes.size() - 1; i >= 0; --i) {
        const Node &n = g.nodes[i];
        if (QRectF(n.pos - QPointF(n.size.width() / 2, n.size.height() / 2), n.size).contains(p))
            return i;
    }
    return -1;
}

int edgeAt(const Graph &g, const QPointF &p, double tolerance)
{
    int best = -1;
    double bestDistance = tolerance;
    for (int i = 0; i < g.edges.size(); ++i) {
        const QPainterPath path = drawnPath(g, g.edges[i]);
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

namespace {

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

void paintWithLegend(QPainter &painter, const Graph &g, const QRectF &bounds)
{
    PaintOptions o;
    o.keyNumbers = true;
    paint(painter, g, o);
    paintLegend(painter, bounds.topLeft() + QPointF(12, 12));
}

} // namespace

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
    painter.end();
    return buffer.data();
}

bool exportSvg(const Graph &g, const QString &path, const QString &title, QString *error)
{
    // Renamed over the file only once all of it is on the disk: a full disk
    // is a failure with its reason, never a picture cut mid-attribute.
    FileAccess::AtomicFile file(path);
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
    scale = std::min(scale, limit);
    QImage image((b.size() * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("not enough memory for the picture");
        return false;
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(-b.topLeft());
        paintWithLegend(painter, g, b);
    }
    FileAccess::AtomicFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.reason();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image) && !file.failed()) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.reason();
        return false;
    }
    return true;
}

} // namespace Diagram
