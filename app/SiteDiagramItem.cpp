/*
 * Turns the project into a graph of stations and groups, lays it out, and paints it in a Qt Quick
 * item that the mouse can move through. A neighbourhood is laid out at once on the interface's
 * thread; the whole site goes through a Job to m_run and comes back in laidOut(). Both end in
 * setGraph(), which drops the marks of the old picture and fits the new one. While the whole-site
 * run is busy no other layout starts: a neighbourhood asked for then waits in m_pending. Painting
 * and mouse handling share m_zoom and m_pan, so toGraph(), toScreen() and the transform in paint()
 * must agree.
 */
#include "app/SiteDiagramItem.h"

#include "core/AppCore.h"
#include "report/CommissioningReport.h"
#include "report/DiagramPainter.h"
#include "report/GraphLayout.h"

#include <QCoreApplication>
#include <QPainter>
#include <QUrl>

#include <cmath>

// Shared by the item and the running layout through a shared_ptr, so whichever lets go last frees
// it. The worker writes its result here and touches neither the item nor the project.
struct SiteDiagramItem::Job
{
    Diagram::Graph graph;
    bool ok = false;
    QString error;
};

namespace {

QString localPath(const QString &file)
{
    const QUrl url(file);
    return url.isLocalFile() ? url.toLocalFile() : file;
}

} // namespace

SiteDiagramItem::SiteDiagramItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setFillColor(Qt::white);
    setAntialiasing(true);
    connect(&m_run, &BackgroundRun::progressChanged, this, &SiteDiagramItem::progressChanged);
    connect(&m_run, &BackgroundRun::finished, this, &SiteDiagramItem::laidOut);
}

// A layout still running ends on its own and frees what it shares with us.
SiteDiagramItem::~SiteDiagramItem() = default;

QObject *SiteDiagramItem::core() const
{
    return m_core;
}

void SiteDiagramItem::setCore(QObject *core)
{
    // An object of another type casts to null and is taken as no core at all, which index() and
    // showWholeSite() both allow for. The picture shown is left as it is.
    AppCore *c = qobject_cast<AppCore *>(core);
    if (c == m_core)
        return;
    m_core = c;
    emit coreChanged();
}

// Built anew on each call, so every layout starts from the project as it stands at that moment.
// Without a core the index is empty and nothing can be found in it.
Diagram::SiteIndex SiteDiagramItem::index() const
{
    if (!m_core)
        return Diagram::SiteIndex();
    QSet<QString> failing;
    // Errors only: a warning does not stop a send.
    for (const Report::Finding &f : Report::projectFindings(*m_core))
        if (!f.warning)
            failing.insert(f.id);
    return Diagram::SiteIndex(m_core->listOfStations, m_core->listOfGroups, failing);
}

void SiteDiagramItem::setMessage(const QString &text)
{
    if (text == m_message)
        return;
    m_message = text;
    emit messageChanged();
}

// True means that the text matched, not that the picture is there: the layout may still be waiting
// or may have failed with a message. Depth and unfolded nodes belong to the previous centre, so
// both are reset before laying out.
bool SiteDiagramItem::showStation(const QString &text)
{
    const Diagram::SiteIndex site = index();
    const QString id = site.find(text);
    if (id.isEmpty()) {
        setMessage(text.trimmed().isEmpty() ? QCoreApplication::translate("SiteDiagram", "Type a station's identifier, number or name.")
                                            : QCoreApplication::translate("SiteDiagram", "No station or group matches \"%1\".").arg(text.trimmed()));
        return false;
    }
    m_centreId = id;
    m_depth = 1;
    m_unfolded.clear();
    layOutNeighbourhood();
    return true;
}

// The centre survives a switch to the whole site, so growing from there returns to the last
// neighbourhood, one step wider. Steps asked for while a run is busy add up in m_depth and are all
// used once the layout happens.
void SiteDiagramItem::grow()
{
    if (m_centreId.isEmpty())
        return;
    ++m_depth;
    layOutNeighbourhood();
}

void SiteDiagramItem::unfold(const QString &nodeId)
{
    m_unfolded.insert(nodeId);
    layOutNeighbourhood();
}

// Rebuilds the neighbourhood from m_centreId, m_depth and m_unfolded, which callers set first. On
// any failure the old picture stays and only the message changes. Before the item has a size, an
// area of 1100 by 700 stands in for it.
void SiteDiagramItem::layOutNeighbourhood()
{
    if (m_run.busy()) {
        // Graphviz is busy with the whole site: this picture comes once it lets go.
        m_pending = m_centreId;
        // Only asks the run to end; laidOut() picks up m_pending when it does. A later request
        // overwrites the waiting one, so the last centre wins.
        m_run.stop();
        setMessage(QCoreApplication::translate("SiteDiagram", "Waiting for the whole-site layout to give way…"));
        return;
    }
    Diagram::Graph g = index().neighbourhood(m_centreId, m_depth, m_unfolded);
    // Reached when the centre has left the project since it was chosen, for example before a
    // grow() or an unfold().
    if (g.nodes.isEmpty()) {
        setMessage(QCoreApplication::translate("SiteDiagram", "No station or group matches \"%1\".").arg(m_centreId));
        return;
    }
    Diagram::measure(g);
    QString error;
    // Many neighbours stand in columns, for the shape of the window.
    const QSizeF area = width() > 0 && height() > 0 ? QSizeF(width(), height()) : QSizeF(1100, 700);
    if (!Diagram::layOutNeighbourhood(g, area, &error)) {
        setMessage(error);
        return;
    }
    setMessage(QString());
    setGraph(std::move(g), false);
}

// Works on the picture shown and keeps its zoom. The signal is sent only for a new id, but a node
// out of view is brought back even when it was already selected.
bool SiteDiagramItem::selectNode(const QString &id)
{
    const int i = m_graph.indexOf(id);
    if (i < 0)
        return false;
    if (m_selected != id) {
        m_selected = id;
        emit selectedChanged();
    }
    // Into view when it is not.
    const QPointF at = toScreen(m_graph.nodes[i].pos);
    if (at.x() < 0 || at.y() < 0 || at.x() > width() || at.y() > height()) {
        m_viewMoved = true;
        // Shifts the view so that the node lands in the middle: in an 800 by 600 item a node at
        // (-50, 300) adds (450, 0) to the pan and ends at (400, 300). m_viewMoved is set so that a
        // later resize does not refit and lose it.
        m_pan += QPointF(width() / 2, height() / 2) - at;
        emit viewChanged();
    }
    update();
    return true;
}

// The legend takes room from the picture, so the view is fitted again, unless the user has moved
// it; then only the legend comes or goes.
void SiteDiagramItem::setLegendShown(bool shown)
{
    if (shown == m_legendShown)
        return;
    m_legendShown = shown;
    emit legendShownChanged();
    if (!m_viewMoved)
        fit();
    update();
}

// The one place where the picture is replaced. Graph and m_whole are both set before any signal,
// because the properties read on graphChanged depend on both.
void SiteDiagramItem::setGraph(Diagram::Graph graph, bool whole)
{
    m_graph = std::move(graph);
    m_whole = whole;
    if (!m_selected.isEmpty()) {
        m_selected.clear();
        emit selectedChanged();
    }
    // These are indices into the old graph's lists; kept, they would highlight unrelated nodes or
    // edges in the new one.
    m_hoverNode = m_hoverEdge = -1;
    m_hoverText.clear();
    emit hoverTextChanged();
    emit graphChanged();
    fit();
}

void SiteDiagramItem::showWholeSite()
{
    if (m_run.busy() || !m_core)
        return;
    auto job = std::make_shared<Job>();
    // The project is read here, on the interface's thread, so the worker needs nothing but the
    // job.
    job->graph = index().whole();
    // Sizes come from the fonts, measured here on the interface's thread.
    Diagram::measure(job->graph);
    // Stored before the start, since laidOut() takes the job from here when the run finishes.
    m_job = job;
    m_run.start([job](const BackgroundRun::Progress &progress) {
        job->ok = Diagram::layOutInParts(job->graph, Diagram::Engine::Sfdp, progress, &job->error);
    });
    emit busyChanged();
    setMessage(QCoreApplication::translate("SiteDiagram", "Laying out %n node(s)…", nullptr, job->graph.nodes.size()));
}

void SiteDiagramItem::stop()
{
    if (!m_run.busy())
        return;
    // The part being laid out cannot be cut short; its result is dropped.
    m_run.stop();
    setMessage(QCoreApplication::translate("SiteDiagram", "Stopped."));
}

// Ends each whole-site run, whether it succeeded, failed or was stopped. The job is moved out of
// m_job first, so it is freed on return. A stopped run changes neither picture nor message here,
// even if its layout succeeded.
void SiteDiagramItem::laidOut()
{
    std::shared_ptr<Job> job = std::move(m_job);
    emit busyChanged();
    const bool stopped = m_run.stopAsked();
    if (job->ok && !stopped) {
        setMessage(QString());
        setGraph(std::move(job->graph), true);
    } else if (!job->ok && !stopped) {
        setMessage(job->error);
    }
    if (!m_pending.isEmpty()) {
        // Emptied as it is read, so a waiting neighbourhood is laid out once and not again after
        // the next run.
        m_centreId = std::exchange(m_pending, QString());
        layOutNeighbourhood();
    }
}

// Before there is a layout or a size nothing is computed; geometryChanged() calls again once the
// item gets one. A successful fit clears m_viewMoved, so the view follows the item's size again.
void SiteDiagramItem::fit()
{
    if (!m_graph.laidOut() || width() <= 0 || height() <= 0) {
        update();
        return;
    }
    m_viewMoved = false;
    // The margin of 20 on each side also keeps width and height above zero for the divisions
    // below, even for a single point.
    const QRectF b = m_graph.bounds.adjusted(-20, -20, 20, 20);
    // Beside the legend, never under it.
    const double room = m_legendShown ? std::max(width() / 2, width() - Diagram::legendSize().width() - 16) : width();
    // The tighter direction decides, and 1.5 keeps a small graph from being blown up. With 784 by
    // 600 of room, a 400 by 200 box would allow 1.96 and 3, so the zoom is 1.5.
    m_zoom = std::min({room / b.width(), height() / b.height(), 1.5});
    // This is toScreen() solved for the pan that puts the centre of the box in the middle of the
    // room.
    m_pan = QPointF(room / 2, height() / 2) - (b.center() - m_graph.bounds.topLeft()) * m_zoom;
    emit viewChanged();
    update();
}

// Keeps the graph point at the item's centre in place: g is taken with the old zoom, and the pan
// then makes up for where the new zoom would move it. With centre (400, 300), pan (100, 100) and
// zoom 1, a factor of 2 gives pan (-200, -100).
void SiteDiagramItem::zoomBy(qreal factor)
{
    const QPointF c(width() / 2, height() / 2);
    const QPointF g = toGraph(c);
    m_viewMoved = true;
    m_zoom = std::clamp(m_zoom * factor, 0.02, 8.0);
    m_pan += c - toScreen(g);
    emit viewChanged();
    update();
}

// Exact inverse of toScreen(): m_pan is the screen position of the top left corner of the graph's
// bounds. A change to one needs the same change in the other and in paint().
QPointF SiteDiagramItem::toGraph(const QPointF &s) const
{
    return (s - m_pan) / m_zoom + m_graph.bounds.topLeft();
}

QPointF SiteDiagramItem::toScreen(const QPointF &g) const
{
    return (g - m_graph.bounds.topLeft()) * m_zoom + m_pan;
}

// An unknown id gives (-1, -1); a known node outside the view can have negative coordinates too.
QPointF SiteDiagramItem::nodePosition(const QString &id) const
{
    const int i = m_graph.indexOf(id);
    return i < 0 ? QPointF(-1, -1) : toScreen(m_graph.nodes[i].pos);
}

// Hands over the whole graph, not the view, so zoom and pan play no part. With no layout the
// exporter is not called and the error stays empty, which selects the "nothing is shown" text.
bool SiteDiagramItem::exportSvg(const QString &file)
{
    QString error;
    const QString title = m_whole ? QCoreApplication::translate("SiteDiagram", "Whole site") : m_graph.centre;
    if (!m_graph.laidOut() || !Diagram::exportSvg(m_graph, localPath(file), title, &error)) {
        setMessage(QCoreApplication::translate("SiteDiagram", "The diagram was not exported: %1").arg(error.isEmpty() ? QCoreApplication::translate("SiteDiagram", "nothing is shown") : error));
        return false;
    }
    setMessage(QCoreApplication::translate("SiteDiagram", "Exported to %1").arg(localPath(file)));
    return true;
}

bool SiteDiagramItem::exportPng(const QString &file)
{
    QString error;
    if (!m_graph.laidOut() || !Diagram::exportPng(m_graph, localPath(file), &error)) {
        setMessage(QCoreApplication::translate("SiteDiagram", "The diagram was not exported: %1").arg(error.isEmpty() ? QCoreApplication::translate("SiteDiagram", "nothing is shown") : error));
        return false;
    }
    setMessage(QCoreApplication::translate("SiteDiagram", "Exported to %1").arg(localPath(file)));
    return true;
}

void SiteDiagramItem::paint(QPainter *painter)
{
    if (!m_graph.laidOut())
        return;
    painter->save();
    // Applied to a point in reverse order: the bounds' corner is taken off, then the zoom, then
    // the pan, just as toScreen() does, so clicks hit what is drawn.
    painter->translate(m_pan);
    painter->scale(m_zoom, m_zoom);
    painter->translate(-m_graph.bounds.topLeft());
    Diagram::PaintOptions o;
    o.highlightedNode = m_hoverNode;
    o.highlightedEdge = m_hoverEdge;
    // Key numbers once they can be read.
    o.keyNumbers = m_zoom >= 0.8 && m_graph.edges.size() < 2000;
    // The selection is kept as an id and looked up at each paint, unlike the hover marks, which
    // are indices.
    const int selected = m_selected.isEmpty() ? -1 : m_graph.indexOf(m_selected);
    o.selectedNode = selected;
    Diagram::paint(*painter, m_graph, o);
    painter->restore();
    if (selected >= 0) {
        // A ring of the same width at every zoom: the mark is found in a whole site.
        const Diagram::Node &n = m_graph.nodes[selected];
        const QRectF box(toScreen(n.pos - QPointF(n.size.width() / 2, n.size.height() / 2)), n.size * m_zoom);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(0xE0, 0x40, 0xA0), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(-5, -5, 5, 5), 6, 6);
        painter->restore();
    }
    if (m_legendShown) {
        // In the corner, at the window's own scale, whatever the zoom.
        const QSizeF legend = Diagram::legendSize();
        Diagram::paintLegend(*painter, QPointF(width() - legend.width() - 8, height() - legend.height() - 8));
    }
}

void SiteDiagramItem::mousePressEvent(QMouseEvent *event)
{
    // The pan at the press is kept so that each move is measured from the start of the drag,
    // holding the grabbed point under the pointer.
    m_pressAt = event->localPos();
    m_panAtPress = m_pan;
    m_dragged = false;
    event->accept();
}

void SiteDiagramItem::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF d = event->localPos() - m_pressAt;
    // A small shake still counts as a click: (3, 2) is about 3.6 pixels and ignored, (3, 3) about
    // 4.2 and starts a drag. Once started, a drag stays one even if the pointer comes back.
    if (!m_dragged && std::hypot(d.x(), d.y()) < 4)
        return;
    m_dragged = true;
    m_viewMoved = true;
    m_pan = m_panAtPress + d;
    emit viewChanged();
    update();
}

void SiteDiagramItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragged)
        handleClick(event->localPos());
    m_dragged = false;
}

void SiteDiagramItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Centres the picture on the node.
    const int n = Diagram::nodeAt(m_graph, toGraph(event->localPos()));
    if (n >= 0 && m_graph.nodes[n].kind != Diagram::NodeKind::Folded
        && m_graph.nodes[n].kind != Diagram::NodeKind::Missing)
        showStation(m_graph.nodes[n].id);
}

void SiteDiagramItem::handleClick(const QPointF &at)
{
    const int n = Diagram::nodeAt(m_graph, toGraph(at));
    if (n < 0)
        return;
    // A copy on purpose: showStation() and unfold() replace m_graph, and a reference into its
    // nodes would dangle while still in use.
    const Diagram::Node node = m_graph.nodes[n];
    switch (node.kind) {
    case Diagram::NodeKind::Station:
        // The whole site stays: the station is marked in it.
        if (m_whole)
            selectNode(node.id);
        emit stationClicked(node.id);
        if (m_core)
            m_core->project()->selectStationInNavigator(node.id);
        break;
    case Diagram::NodeKind::Group:
        showStation(node.id);
        break;
    case Diagram::NodeKind::Folded:
        // The folded node only stands for neighbours; the id to unfold is that of the node they
        // belong to.
        unfold(node.foldedOf);
        break;
    case Diagram::NodeKind::Missing:
        setMessage(QCoreApplication::translate("SiteDiagram", "%1 is not in the project.").arg(node.id));
        break;
    }
}

void SiteDiagramItem::wheelEvent(QWheelEvent *event)
{
    const QPointF at = event->position();
    const QPointF g = toGraph(at);
    // An ordinary wheel notch is 120 units, so one notch zooms by 1.2 and two by 1.44; finer
    // devices give fractions of a step. The point under the pointer stays put, as the centre does
    // in zoomBy().
    const double steps = event->angleDelta().y() / 120.0;
    m_viewMoved = true;
    m_zoom = std::clamp(m_zoom * std::pow(1.2, steps), 0.02, 8.0);
    m_pan += at - toScreen(g);
    emit viewChanged();
    update();
    event->accept();
}

void SiteDiagramItem::hoverMoveEvent(QHoverEvent *event)
{
    const QPointF g = toGraph(event->posF());
    const int n = Diagram::nodeAt(m_graph, g);
    // Nodes win over edges. The reach of 5 is in screen pixels, hence the division: at zoom 0.5 it
    // covers 10 graph units.
    const int e = n >= 0 ? -1 : Diagram::edgeAt(m_graph, g, 5 / m_zoom);
    // Most moves stay on the same thing; leaving here spares a new text and a repaint for each of
    // them.
    if (n == m_hoverNode && e == m_hoverEdge)
        return;
    m_hoverNode = n;
    m_hoverEdge = e;
    if (n >= 0) {
        const Diagram::Node &node = m_graph.nodes[n];
        m_hoverText = node.kind == Diagram::NodeKind::Folded
            ? QCoreApplication::translate("SiteDiagram", "%n neighbour(s) of %1 folded; click to show them", nullptr, node.foldedCount).arg(node.foldedOf)
            : node.id + (node.label.isEmpty() ? QString() : QStringLiteral(" ") + node.label);
    } else if (e >= 0) {
        const Diagram::Edge &edge = m_graph.edges[e];
        m_hoverText = m_graph.nodes[edge.from].id + QStringLiteral(" → ") + m_graph.nodes[edge.to].id
            + QStringLiteral(": ") + Diagram::edgeDescription(edge);
    } else {
        m_hoverText.clear();
    }
    emit hoverTextChanged();
    update();
}

void SiteDiagramItem::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // The base class must see the change too, as it keeps the item's own geometry handling going.
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    // Also while the window settles (a header that wraps, a window made to
    // fit a small screen), as long as the user has not moved the view.
    if (!newGeometry.size().isEmpty() && (oldGeometry.size().isEmpty() || !m_viewMoved))
        fit();
}
