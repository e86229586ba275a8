#include "CommissioningReport.h"

#include "AppCore.h"
#include "DiagramPainter.h"
#include "GraphLayout.h"
#include "SiteGraph.h"
#include "Findings.h"
#include "VerificationRules.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>
#include <memory>
#include <vector>

namespace Report {

namespace {

QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("CommissioningReport", text, nullptr, n);
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString functionText(const QString &code)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("CommissioningReport", "Direct connection: duplex"),
        QT_TRANSLATE_NOOP("CommissioningReport", "Group communication"),
        QT_TRANSLATE_NOOP("CommissioningReport", "Circular bond"),
        QT_TRANSLATE_NOOP("CommissioningReport", "Conference call"),
        QT_TRANSLATE_NOOP("CommissioningReport", "Telephone communications"),
        QT_TRANSLATE_NOOP("CommissioningReport", "Direct connection: simplex"),
        QT_TRANSLATE_NOOP("CommissioningReport", "Hang up"),
    };
    bool ok = false;
    const int n = code.toInt(&ok);
    if (!ok || n < 1 || n > 7)
        return code.isEmpty() ? QString() : code;
    return tr(names[n - 1]);
}

QString modeText(const QString &mode)
{
    if (mode == QLatin1String("1"))
        return QCoreApplication::translate("CommissioningReport", "latching");
    if (mode == QLatin1String("2"))
        return QCoreApplication::translate("CommissioningReport", "non-latching");
    return mode;
}

QString operationText(RunOperation::Kind kind)
{
    switch (kind) {
    case RunOperation::Kind::SerialWrite:
        return QCoreApplication::translate("CommissioningReport", "Configuration over RS232");
    case RunOperation::Kind::EthernetWrite:
        return QCoreApplication::translate("CommissioningReport", "Configuration over Ethernet");
    case RunOperation::Kind::FirmwareUpload:
        return QCoreApplication::translate("CommissioningReport", "Firmware upload");
    case RunOperation::Kind::Reboot:
        return QCoreApplication::translate("CommissioningReport", "Reboot");
    case RunOperation::Kind::DeleteConfiguration:
        return QCoreApplication::translate("CommissioningReport", "Configuration deleted");
    case RunOperation::Kind::ConfigurationAccepted:
        return QCoreApplication::translate("CommissioningReport", "Configuration taken by the station");
    case RunOperation::Kind::FirmwareAccepted:
        return QCoreApplication::translate("CommissioningReport", "Firmware taken by the station");
    }
    return QString();
}

QString stateText(const QString &colour)
{
    if (colour == QLatin1String("green"))
        return QCoreApplication::translate("CommissioningReport", "answered, as in the project");
    if (colour == QLatin1String("red"))
        return QCoreApplication::translate("CommissioningReport", "answered with another address");
    return QCoreApplication::translate("CommissioningReport", "did not answer");
}

QString when(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QString kDiagramScheme = QStringLiteral("diagram:");

// Within the text column of an A4 page, in CSS pixels.
constexpr double kMaxDiagramWidth = 660;
constexpr double kMaxDiagramHeight = 420;

enum class Flavour { Pdf, Html };

struct Heading
{
    int level;
    QString title;
    int chunk; // the part of the report it is in
};

// Builds the one HTML text both files come from.
class Builder
{
public:
    Builder(const Input &input, Flavour flavour, const Progress &progress)
        : m_in(input), m_flavour(flavour), m_progress(progress)
    {
    }

    bool build();
    // The report in parts, each starting on a page of its own in the PDF: the
    // title page, the contents, then the sections (each station one part).
    // A part is laid out alone, which keeps Qt's table layout from growing
    // with the whole report.
    const QVector<QString> &chunks() const { return m_chunks; }
    // The contents, with the given page of each heading (none: no numbers).
    QString contents(const QVector<int> &pages) const;
    QString wrap(const QString &body) const;
    // One HTML file.
    QString html() const;
    QVector<Diagram::Graph> &diagrams() { return m_diagrams; }
    const QVector<Heading> &headings() const { return m_headings; }
    QString error;

private:
    void heading(int level, const QString &title);
    // widths: of each column in percent of the page; fixed widths spare
    // the layout measuring every cell for its column's width.
    void tableStart(const QStringList &header, const QVector<int> &widths = {});
    void row(const QStringList &cells);
    void tableEnd() { m_body += QStringLiteral("</tbody></table>\n"); }
    void paragraph(const QString &text) { m_body += QStringLiteral("<p>") + esc(text) + QStringLiteral("</p>\n"); }
    void diagram(Diagram::Graph graph, Diagram::Engine engine, const QString &title);

    void breakChunk()
    {
        if (!m_body.isEmpty())
            m_chunks.append(std::exchange(m_body, QString()));
    }

    const Input &m_in;
    Flavour m_flavour;
    Progress m_progress;
    QString m_body;
    QVector<QString> m_chunks;
    int m_rowCount = 0;
    QVector<Heading> m_headings;
    QVector<Diagram::Graph> m_diagrams;
};

void Builder::heading(int level, const QString &title)
{
    const int n = m_headings.size();
    m_headings.append(Heading{level, title, int(m_chunks.size())});
    m_body += QStringLiteral("<h%1><a name=\"s%2\"></a>%3</h%1>\n").arg(level).arg(n).arg(esc(title));
}

void Builder::tableStart(const QStringList &header, const QVector<int> &widths)
{
    m_rowCount = 0;
    m_body += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>");
    for (int i = 0; i < header.size(); ++i) {
        if (i < widths.size())
            m_body += QStringLiteral("<th width=\"%1%\">").arg(widths[i]) + esc(header[i]) + QStringLiteral("</th>");
        else
            m_body += QStringLiteral("<th>") + esc(header[i]) + QStringLiteral("</th>");
    }
    m_body += QStringLiteral("</tr></thead><tbody>\n");
}

void Builder::row(const QStringList &cells)
{
    // Rows told apart by a light band rather than cell borders: Qt paints a
    // border per cell, which made up half the time of a large report's PDF.
    m_body += (m_rowCount++ % 2) ? QStringLiteral("<tr bgcolor=\"#f0f0f0\">") : QStringLiteral("<tr>");
    for (const QString &c : cells)
        m_body += QStringLiteral("<td>") + esc(c) + QStringLiteral("</td>");
    m_body += QStringLiteral("</tr>\n");
}

void Builder::diagram(Diagram::Graph graph, Diagram::Engine engine, const QString &title)
{
    if (graph.nodes.isEmpty())
        return;
    Diagram::measure(graph);
    QString why;
    if (!Diagram::layOut(graph, engine, &why)) {
        paragraph(why);
        return;
    }
    const QRectF b = graph.bounds.adjusted(-6, -6, 6, 6);
    const double scale = std::min({1.0, kMaxDiagramWidth / b.width(), kMaxDiagramHeight / b.height()});
    const int w = std::max(1, int(std::ceil(b.width() * scale)));
    const int h = std::max(1, int(std::ceil(b.height() * scale)));
    if (m_flavour == Flavour::Pdf) {
        // A blank of the diagram's size, alone in its paragraph; the pages are
        // drawn with the diagram painted over it.
        m_body += QStringLiteral("<p><img src=\"%1%2\" width=\"%3\" height=\"%4\"></p>\n")
                      .arg(kDiagramScheme)
                      .arg(m_diagrams.size())
                      .arg(w)
                      .arg(h);
        m_diagrams.append(std::move(graph));
    } else {
        const QByteArray svg = Diagram::svgText(graph, title, false);
        m_body += QStringLiteral("<p align=\"center\"><img alt=\"%1\" width=\"%2\" height=\"%3\" "
                                 "src=\"data:image/svg+xml;base64,%4\"></p>\n")
                      .arg(esc(title))
                      .arg(w)
                      .arg(h)
                      .arg(QString::fromLatin1(svg.toBase64()));
    }
}

bool Builder::build()
{
    const int total = m_in.stations.size();
    if (m_progress && !m_progress(0, total)) {
        error = QCoreApplication::translate("CommissioningReport", "The report was stopped.");
        return false;
    }
    QSet<QString> failing;
    for (const Finding &f : m_in.findings)
        if (!f.warning)
            failing.insert(f.id);
    const Diagram::SiteIndex site(m_in.stations, m_in.groups, failing);
    // Parts 0 and 1, the title page and the contents, are made last.
    m_chunks = {QString(), QString()};

    // The project check
    heading(1, QCoreApplication::translate("CommissioningReport", "Project check"));
    if (m_in.findings.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "The project passes every check."));
    } else {
        paragraph(QCoreApplication::translate("CommissioningReport", "The project check found %n problem(s).", nullptr, m_in.findings.size()));
        tableStart({QCoreApplication::translate("CommissioningReport", "Identifier"), QCoreApplication::translate("CommissioningReport", "Name"), QCoreApplication::translate("CommissioningReport", "Key"),
                    QCoreApplication::translate("CommissioningReport", "Kind"), QCoreApplication::translate("CommissioningReport", "Finding")},
                   {13, 18, 7, 10, 52});
        for (const Finding &f : m_in.findings)
            row({f.id, f.name, f.key,
                 f.warning ? QCoreApplication::translate("CommissioningReport", "warning") : QCoreApplication::translate("CommissioningReport", "error"), f.text});
        tableEnd();
    }

    // Stations
    heading(1, QCoreApplication::translate("CommissioningReport", "Stations"));
    tableStart({QCoreApplication::translate("CommissioningReport", "Identifier"), QCoreApplication::translate("CommissioningReport", "Name"), QCoreApplication::translate("CommissioningReport", "IP address"), QCoreApplication::translate("CommissioningReport", "Mask"), QCoreApplication::translate("CommissioningReport", "Gateway"), QCoreApplication::translate("CommissioningReport", "Keys")},
               {14, 30, 16, 16, 16, 8});
    for (const Station &s : m_in.stations)
        row({s.id, s.name, s.ip, s.mask, s.gateway, QString::number(s.keys.size())});
    tableEnd();

    // Groups
    heading(1, QCoreApplication::translate("CommissioningReport", "Groups"));
    if (m_in.groups.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "The project has no groups."));
    } else {
        tableStart({QCoreApplication::translate("CommissioningReport", "Identifier"), QCoreApplication::translate("CommissioningReport", "Name"), QCoreApplication::translate("CommissioningReport", "Members")});
        for (const Group &g : m_in.groups) {
            QStringList members;
            for (const Station &m : g.stations)
                members.append(m.name.isEmpty() ? m.id : m.id + QStringLiteral(" ") + m.name);
            row({g.id, g.name, members.join(QStringLiteral(", "))});
        }
        tableEnd();
        heading(2, QCoreApplication::translate("CommissioningReport", "Diagram of the groups"));
        // Groups and their members only; one picture while it stays readable,
        // else one per group. The stations without their keys: membership
        // lines only, with the stations' names.
        QVector<Station> bare = m_in.stations;
        for (Station &s : bare)
            s.keys.clear();
        const Diagram::SiteIndex membership(bare, m_in.groups, failing);
        Diagram::Graph all = membership.whole();
        {
            // Stations in no group stay out of this picture.
            QSet<int> linked;
            for (const Diagram::Edge &e : all.edges) {
                linked.insert(e.from);
                linked.insert(e.to);
            }
            QVector<Diagram::Node> kept;
            QVector<int> renumber(all.nodes.size(), -1);
            for (int i = 0; i < all.nodes.size(); ++i) {
                if (linked.contains(i) || all.nodes[i].kind == Diagram::NodeKind::Group) {
                    renumber[i] = kept.size();
                    kept.append(all.nodes[i]);
                }
            }
            for (Diagram::Edge &e : all.edges) {
                e.from = renumber[e.from];
                e.to = renumber[e.to];
            }
            all.nodes = kept;
        }
        if (all.nodes.size() <= 60) {
            diagram(all, Diagram::Engine::Dot, QCoreApplication::translate("CommissioningReport", "Groups"));
        } else {
            for (const Group &g : m_in.groups)
                diagram(membership.neighbourhood(g.id, 1, {g.id}, 1 << 30), Diagram::Engine::Dot, g.id);
        }
    }

    // Key tables and neighbourhoods
    breakChunk();
    heading(1, QCoreApplication::translate("CommissioningReport", "Stations one by one"));
    for (int i = 0; i < m_in.stations.size(); ++i) {
        const Station &s = m_in.stations[i];
        if (m_progress && !m_progress(i, total)) {
            error = QCoreApplication::translate("CommissioningReport", "The report was stopped.");
            return false;
        }
        if (i > 0)
            breakChunk();
        heading(2, s.name.isEmpty() ? s.id : s.id + QStringLiteral(" — ") + s.name);
        m_body += QStringLiteral("<p>") + esc(QCoreApplication::translate("CommissioningReport", "IP address")) + QStringLiteral(": ") + esc(s.ip) + QStringLiteral(", ")
            + esc(QCoreApplication::translate("CommissioningReport", "Mask")) + QStringLiteral(": ") + esc(s.mask) + QStringLiteral(", ") + esc(QCoreApplication::translate("CommissioningReport", "Gateway"))
            + QStringLiteral(": ") + esc(s.gateway) + QStringLiteral("</p>\n");
        if (s.keys.isEmpty()) {
            paragraph(QCoreApplication::translate("CommissioningReport", "The station has no keys."));
        } else {
            tableStart({QCoreApplication::translate("CommissioningReport", "Key"), QCoreApplication::translate("CommissioningReport", "Label"), QCoreApplication::translate("CommissioningReport", "Function"), QCoreApplication::translate("CommissioningReport", "Assignment"), QCoreApplication::translate("CommissioningReport", "Priority"), QCoreApplication::translate("CommissioningReport", "Mode")},
                       {7, 25, 28, 14, 10, 16});
            for (const StationKey &k : s.keys)
                row({k.number, k.name, functionText(k.function), k.assigned, k.priority, modeText(k.mode)});
            tableEnd();
        }
        if (site.contains(s.id))
            diagram(site.neighbourhood(s.id, 1), Diagram::Engine::Dot, s.id);
    }

    // What the stations said in this run
    breakChunk();
    heading(1, QCoreApplication::translate("CommissioningReport", "Device scan"));
    if (!m_in.scanMade) {
        paragraph(QCoreApplication::translate("CommissioningReport", "No device scan was made in this run."));
    } else {
        tableStart({QCoreApplication::translate("CommissioningReport", "Identifier"), QCoreApplication::translate("CommissioningReport", "Name"), QCoreApplication::translate("CommissioningReport", "State"), QCoreApplication::translate("CommissioningReport", "Version"), QCoreApplication::translate("CommissioningReport", "Firmware"), QCoreApplication::translate("CommissioningReport", "IP address"), QCoreApplication::translate("CommissioningReport", "MAC")});
        QStringList silent;
        for (const StationStatus &st : m_in.scan) {
            const Station s = st.station.value(0);
            row({s.id, s.name, stateText(st.color), st.version, st.fwName, s.ip, st.mac});
            if (st.color != QLatin1String("green") && st.color != QLatin1String("red"))
                silent.append(s.id);
        }
        tableEnd();
        if (silent.isEmpty())
            paragraph(QCoreApplication::translate("CommissioningReport", "Every project station answered."));
        else
            paragraph(QCoreApplication::translate("CommissioningReport", "%n project station(s) did not answer: ", nullptr, silent.size()) + silent.join(QStringLiteral(", ")));
    }

    heading(1, QCoreApplication::translate("CommissioningReport", "Writes and uploads"));
    if (m_in.operations.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "Nothing was written to the stations in this run."));
    } else {
        tableStart({QCoreApplication::translate("CommissioningReport", "Time"), QCoreApplication::translate("CommissioningReport", "Operation"), QCoreApplication::translate("CommissioningReport", "Station"), QCoreApplication::translate("CommissioningReport", "Result"), QCoreApplication::translate("CommissioningReport", "Detail")});
        for (const RunOperation &op : m_in.operations)
            row({when(op.when), operationText(op.kind), op.station.isEmpty() ? QCoreApplication::translate("CommissioningReport", "all stations") : op.station,
                 op.ok ? QCoreApplication::translate("CommissioningReport", "done") : QCoreApplication::translate("CommissioningReport", "failed"), op.detail});
        tableEnd();
    }

    heading(1, QCoreApplication::translate("CommissioningReport", "Encrypted firmware"));
    if (m_in.firmware.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "No firmware was encrypted in this run."));
    } else {
        tableStart({QCoreApplication::translate("CommissioningReport", "Time"), QCoreApplication::translate("CommissioningReport", "File"), QCoreApplication::translate("CommissioningReport", "Version"), QCoreApplication::translate("CommissioningReport", "Size, bytes"), QCoreApplication::translate("CommissioningReport", "MD5 of the aligned image")});
        for (const EncryptedFirmware &f : m_in.firmware)
            row({when(f.when), f.fileName, f.version + QLatin1Char('.') + f.subVersion, QString::number(f.alignedBytes),
                 f.md5});
        tableEnd();
    }

    breakChunk();
    // The title page, now that everything is counted.
    const TitlePage &t = m_in.title;
    QString head;
    head += QStringLiteral("<p style=\"font-size: 11pt\">&nbsp;</p><p style=\"font-size: 11pt\">&nbsp;</p>");
    head += QStringLiteral("<p align=\"center\" style=\"font-size: 24pt; font-weight: bold\">")
        + esc(QCoreApplication::translate("CommissioningReport", "Commissioning report")) + QStringLiteral("</p>");
    head += QStringLiteral("<p align=\"center\" style=\"font-size: 20pt\">") + esc(t.siteName) + QStringLiteral("</p>");
    head += QStringLiteral("<p>&nbsp;</p><table align=\"center\" cellpadding=\"4\" style=\"font-size: 12pt\">");
    auto line = [&head](const QString &label, const QString &value) {
        head += QStringLiteral("<tr><td>") + esc(label) + QStringLiteral("</td><td><b>") + esc(value)
            + QStringLiteral("</b></td></tr>");
    };
    line(QCoreApplication::translate("CommissioningReport", "Customer"), t.customer);
    line(QCoreApplication::translate("CommissioningReport", "Author"), t.author);
    line(QCoreApplication::translate("CommissioningReport", "Date"), t.date.toString(QStringLiteral("yyyy-MM-dd")));
    line(QCoreApplication::translate("CommissioningReport", "Configurator version"), t.version);
    line(QCoreApplication::translate("CommissioningReport", "Stations"), QString::number(m_in.stations.size()));
    line(QCoreApplication::translate("CommissioningReport", "Groups"), QString::number(m_in.groups.size()));
    head += QStringLiteral("</table>\n");
    m_chunks[0] = head;
    m_chunks[1] = contents({});
    return true;
}

QString Builder::contents(const QVector<int> &pages) const
{
    QString out = QStringLiteral("<h1>") + esc(QCoreApplication::translate("CommissioningReport", "Contents")) + QStringLiteral("</h1>\n");
    out += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">\n");
    for (int i = 0; i < m_headings.size(); ++i) {
        const Heading &h = m_headings[i];
        const QString indent = h.level > 1 ? QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") : QString();
        const QString title = h.level > 1 ? esc(h.title) : QStringLiteral("<b>") + esc(h.title) + QStringLiteral("</b>");
        const QString page = m_flavour == Flavour::Html ? QString()
            : i < pages.size()                          ? QString::number(pages[i])
                                                        : QStringLiteral("0000");
        out += QStringLiteral("<tr><td>") + indent + QStringLiteral("<a href=\"#s%1\">").arg(i) + title
            + QStringLiteral("</a></td><td align=\"right\" width=\"12%\">") + page + QStringLiteral("</td></tr>\n");
    }
    out += QStringLiteral("</table>\n");
    return out;
}

QString Builder::wrap(const QString &body) const
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + esc(m_in.title.siteName)
        + QStringLiteral("</title>\n<style>body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; } "
                         "th { background-color: #d8dde6; text-align: left; } h1 { font-size: 16pt; } "
                         "h2 { font-size: 12pt; } table { border-collapse: collapse; margin-bottom: 6px; }"
                         "</style></head><body>\n")
        + body + QStringLiteral("</body></html>\n");
}

QString Builder::html() const
{
    QString all;
    for (const QString &c : m_chunks)
        all += c + QStringLiteral("<hr>\n");
    return wrap(all);
}

// A document whose diagram images are blanks of their size, to be painted over.
class ReportDocument : public QTextDocument
{
public:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource && name.toString().startsWith(kDiagramScheme)) {
            static const QImage blank = [] {
                QImage i(1, 1, QImage::Format_ARGB32);
                i.fill(Qt::transparent);
                return i;
            }();
            return blank;
        }
        return QTextDocument::loadResource(type, name);
    }
};

struct Placed
{
    int diagram;
    QRectF rect; // document coordinates
};

// Where each diagram's blank lies, in document order.
QVector<Placed> placeDiagrams(QTextDocument &doc)
{
    QVector<Placed> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.name().startsWith(kDiagramScheme))
                continue;
            const QRectF r = doc.documentLayout()->blockBoundingRect(block);
            QTextLayout *layout = block.layout();
            if (!layout || layout->lineCount() == 0)
                continue;
            const QTextLine line = layout->lineForTextPosition(fragment.position() - block.position());
            const QTextLine first = line.isValid() ? line : layout->lineAt(0);
            const double x = first.cursorToX(fragment.position() - block.position());
            // The blank stands on the line's baseline.
            const double h = first.ascent();
            const double w = image.height() > 0 ? h * image.width() / image.height() : h;
            out.append(Placed{image.name().mid(kDiagramScheme.size()).toInt(),
                              QRectF(r.left() + x, r.top() + first.y() + first.ascent() - h, w, h)});
        }
    }
    return out;
}

void paintDiagram(QPainter &painter, const Diagram::Graph &g, const QRectF &rect)
{
    const QRectF b = g.bounds.adjusted(-6, -6, 6, 6);
    const double s = std::min(rect.width() / b.width(), rect.height() / b.height());
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(s, s);
    painter.translate(-b.topLeft());
    Diagram::PaintOptions o;
    o.keyNumbers = true;
    Diagram::paint(painter, g, o);
    painter.restore();
}

// The headings in document order, as the builder wrote them.
QVector<QTextBlock> headingBlocks(const QTextDocument &doc)
{
    QVector<QTextBlock> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0 && !block.text().isEmpty())
            out.append(block);
    return out;
}

} // namespace

QVector<Finding> projectFindings(const AppCore &core)
{
    VerificationRanges r;
    r.minCidId = core.minCidId;
    r.maxCidId = core.maxCidId;
    r.minNumberOfKey = core.minNumberOfKey;
    r.maxNumberOfKey = core.maxNumberOfKey;
    r.minModeOfKey = core.minModeOfKey;
    r.maxModeOfKey = core.maxModeOfKey;
    r.minPriorityOfKey = core.minPriorityOfKey;
    r.maxPriorityOfKey = core.maxPriorityOfKey;
    // The findings the verification window lists, errors and warnings.
    QVector<Finding> out;
    for (const VerificationFinding &f : ::projectFindings(core.listOfStations, core.listOfGroups, r)) {
        Finding finding;
        finding.id = f.id;
        finding.name = f.name;
        finding.key = f.isKeyFinding() ? f.keyNumber : QString();
        finding.warning = !f.isError();
        finding.text = findingTitle(f.kind);
        const QString hint = findingHint(f);
        if (!hint.isEmpty())
            finding.text += QStringLiteral(". ") + hint;
        out.append(finding);
    }
    return out;
}

Input gather(const AppCore &core, const TitlePage &title)
{
    Input in;
    in.title = title;
    in.stations = core.listOfStations;
    in.groups = core.listOfGroups;
    in.findings = projectFindings(core);
    in.scanMade = !core.listOfStationsStatus.isEmpty();
    in.scan = core.listOfStationsStatus;
    in.operations = core.runLog.operations();
    in.firmware = core.runLog.encryptedFirmware();
    return in;
}

QString defaultSiteName(const AppCore &core)
{
    if (core.newProject || core.listOfRecentFiles.isEmpty())
        return QString();
    return QFileInfo(core.listOfRecentFiles.constFirst()).completeBaseName();
}

bool writeHtml(const Input &input, const QString &path, QString *error, const Progress &progress)
{
    Builder builder(input, Flavour::Html, progress);
    if (!builder.build()) {
        if (error)
            *error = builder.error;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(builder.html().toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writePdf(const Input &input, const QString &path, QString *error, const Progress &progress)
{
    const int stations = std::max(1, int(input.stations.size()));
    // Building the content is about half the work, painting the pages the rest.
    Progress half;
    if (progress)
        half = [&](int done, int) { return progress(done, 2 * stations); };
    Builder builder(input, Flavour::Pdf, half);
    if (!builder.build()) {
        if (error)
            *error = builder.error;
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    constexpr int dpi = 300;
    QPdfWriter pdf(&file);
    pdf.setResolution(dpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QCoreApplication::translate("CommissioningReport", "Commissioning report") + QStringLiteral(": ") + input.title.siteName);
    pdf.setCreator(QStringLiteral("Configurator ") + input.title.version);

    const QRect body = pdf.pageLayout().paintRectPixels(dpi);
    const double footer = dpi * 0.3; // a line of small text below the text of each page
    const QSizeF page(body.width(), body.height() - footer);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    const int parts = builder.chunks().size();
    std::vector<std::unique_ptr<ReportDocument>> docs(parts);
    auto makeDocument = [&](int i, const QString &body) {
        auto doc = std::make_unique<ReportDocument>();
        doc->documentLayout()->setPaintDevice(&pdf);
        doc->setDefaultFont(font);
        doc->setPageSize(page);
        doc->setHtml(builder.wrap(body));
        doc->pageCount(); // lays it out
        docs[i] = std::move(doc);
    };
    // One thread: the laid-out text keeps the font engines of the thread
    // that shaped it, and those go with their thread.
    for (int i = 0; i < parts; ++i)
        makeDocument(i, builder.chunks()[i]);

    // The first page of each part, and the page of each heading.
    QVector<int> firstPage(parts);
    int pageCount = 0;
    for (int i = 0; i < parts; ++i) {
        firstPage[i] = pageCount + 1;
        pageCount += docs[i]->pageCount();
    }
    QVector<int> headingPages;
    {
        QVector<QVector<QTextBlock>> blocks(parts);
        for (int i = 0; i < parts; ++i)
            blocks[i] = headingBlocks(*docs[i]);
        QVector<int> used(parts, 0);
        for (const Heading &h : builder.headings()) {
            const int c = h.chunk;
            int pageInPart = 0;
            if (c >= 0 && c < parts && used[c] < blocks[c].size()) {
                const QTextBlock &b = blocks[c][used[c]++];
                pageInPart = int(docs[c]->documentLayout()->blockBoundingRect(b).top() / page.height());
            }
            headingPages.append(c >= 0 && c < parts ? firstPage[c] + pageInPart : 0);
        }
    }
    // The contents take as many pages with their numbers as with the blanks.
    makeDocument(1, builder.contents(headingPages));

    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (error)
            *error = QCoreApplication::translate("CommissioningReport", "The PDF file could not be started.");
        return false;
    }
    QFont small = font;
    small.setPointSizeF(7.5);
    int p = 0;
    for (int i = 0; i < parts; ++i) {
        QTextDocument &doc = *docs[i];
        const QVector<Placed> placed = placeDiagrams(doc);
        int nextDiagram = 0;
        const int pagesOfPart = doc.pageCount();
        for (int q = 0; q < pagesOfPart; ++q, ++p) {
            if (progress && !progress(stations + int(qint64(p) * stations / pageCount), 2 * stations)) {
                painter.end();
                file.cancelWriting();
                if (error)
                    *error = QCoreApplication::translate("CommissioningReport", "The report was stopped.");
                return false;
            }
            if (p > 0)
                pdf.newPage();
            painter.save();
            const QRectF clip(0, q * page.height(), page.width(), page.height());
            painter.translate(0, -clip.top());
            painter.setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = clip;
            context.palette.setColor(QPalette::Text, Qt::black);
            doc.documentLayout()->draw(&painter, context);
            while (nextDiagram < placed.size() && placed[nextDiagram].rect.top() < clip.bottom()) {
                const Placed &d = placed[nextDiagram++];
                if (d.diagram >= 0 && d.diagram < builder.diagrams().size())
                    paintDiagram(painter, builder.diagrams()[d.diagram], d.rect);
            }
            painter.restore();
            if (p > 0) {
                painter.setFont(small);
                painter.setPen(Qt::darkGray);
                const QRectF foot(0, page.height(), page.width(), footer);
                painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, input.title.siteName);
                painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QCoreApplication::translate("CommissioningReport", "Page %1 of %2").arg(p + 1).arg(pageCount));
            }
        }
        docs[i].reset(); // painted: its memory goes back
    }
    painter.end();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (progress)
        progress(2 * stations, 2 * stations);
    return true;
}

} // namespace Report

