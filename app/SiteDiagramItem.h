// The site diagram's drawing surface (QML type SiteDiagram): one station or
// group with its neighbours, grown a step at a time, or the whole site laid
// out on a thread of its own with progress and Stop. Zoom with the wheel,
// pan by dragging; a click on a station selects it in the navigator (in the
// whole site, marking it there), on a folded node opens it, on a group shows
// the group's neighbourhood. A legend in the corner says what the lines mean.
#pragma once

#include "app/BackgroundRun.h"
#include "report/SiteGraph.h"

#include <QPointF>
#include <QQuickPaintedItem>
#include <QSet>

#include <memory>

class AppCore;

class SiteDiagramItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QObject *core READ core WRITE setCore NOTIFY coreChanged)
    Q_PROPERTY(QString centre READ centre NOTIFY graphChanged)
    Q_PROPERTY(int depth READ depth NOTIFY graphChanged)
    Q_PROPERTY(bool wholeSite READ wholeSite NOTIFY graphChanged)
    Q_PROPERTY(int nodeCount READ nodeCount NOTIFY graphChanged)
    Q_PROPERTY(int edgeCount READ edgeCount NOTIFY graphChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int progressDone READ progressDone NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressChanged)
    Q_PROPERTY(QString hoverText READ hoverText NOTIFY hoverTextChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(qreal zoom READ zoom NOTIFY viewChanged)
    // The station last clicked or selected in the navigator while the whole
    // site is shown: marked in the picture, which stays as it is.
    Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool legendShown READ legendShown WRITE setLegendShown NOTIFY legendShownChanged)

public:
    explicit SiteDiagramItem(QQuickItem *parent = nullptr);
    ~SiteDiagramItem() override;

    QObject *core() const;
    void setCore(QObject *core);
    QString centre() const { return m_graph.centre; }
    int depth() const { return m_depth; }
    bool wholeSite() const { return m_whole; }
    int nodeCount() const { return m_graph.nodes.size(); }
    int edgeCount() const { return m_graph.edges.size(); }
    bool busy() const { return m_run.busy(); }
    int progressDone() const { return m_run.done(); }
    int progressTotal() const { return m_run.total(); }
    QString hoverText() const { return m_hoverText; }
    QString message() const { return m_message; }
    qreal zoom() const { return m_zoom; }
    QString selected() const { return m_selected; }
    bool legendShown() const { return m_legendShown; }
    void setLegendShown(bool shown);
    const Diagram::Graph &graph() const { return m_graph; }

    // Shows the station or group the text names (an id, a number, part of a
    // name) with its neighbours; false, with a message, when none matches.
    Q_INVOKABLE bool showStation(const QString &text);
    // Marks the station in the picture shown (brought into view), without
    // laying anything out again; false when the picture does not hold it.
    Q_INVOKABLE bool selectNode(const QString &id);
    Q_INVOKABLE void grow();
    Q_INVOKABLE void unfold(const QString &nodeId);
    Q_INVOKABLE void showWholeSite();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void fit();
    Q_INVOKABLE void zoomBy(qreal factor);
    // A file URL or a path; false with a message.
    Q_INVOKABLE bool exportSvg(const QString &file);
    Q_INVOKABLE bool exportPng(const QString &file);
    // Screen position of a node, for tests and the keyboard: its centre.
    Q_INVOKABLE QPointF nodePosition(const QString &id) const;

    void paint(QPainter *painter) override;

signals:
    void coreChanged();
    void graphChanged();
    void busyChanged();
    void progressChanged();
    void hoverTextChanged();
    void messageChanged();
    void viewChanged();
    void stationClicked(QString nameOfStation);
    void selectedChanged();
    void legendShownChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Job;
    Diagram::SiteIndex index() const;
    void layOutNeighbourhood();
    void setGraph(Diagram::Graph graph, bool whole);
    void setMessage(const QString &text);
    void laidOut();
    QPointF toGraph(const QPointF &screen) const;
    QPointF toScreen(const QPointF &graph) const;
    void handleClick(const QPointF &at);

    AppCore *m_core = nullptr;
    Diagram::Graph m_graph;
    QString m_centreId;
    int m_depth = 1;
    bool m_whole = false;
    QString m_selected;
    bool m_legendShown = true;
    QSet<QString> m_unfolded;
    QString m_pending; // asked for while a whole-site layout still holds Graphviz
    std::shared_ptr<Job> m_job;
    BackgroundRun m_run;
    QString m_hoverText;
    QString m_message;
    int m_hoverNode = -1;
    int m_hoverEdge = -1;
    qreal m_zoom = 1;
    // The view follows the item's size until the user zooms or pans.
    bool m_viewMoved = false;
    QPointF m_pan;
    QPointF m_pressAt;
    QPointF m_panAtPress;
    bool m_dragged = false;
};
