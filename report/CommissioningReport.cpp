#include "report/CommissioningReport.h"

#include "checks/Findings.h"
#include "checks/VerificationRules.h"
#include "core/AppCore.h"
#include "files/AtomicFile.h"
#include "report/DiagramPainter.h"
#include "report/GraphLayout.h"
#include "report/SiteGraph.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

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

// What the PDF is made of, in reading order: the pages are laid out and
// painted from these by our own code (PageWriter), not through a text document.
struct Block
{
    enum Kind : unsigned char { HeadingBlock, ParagraphBlock, TableBlock, PictureBlock, PartBreak };
    Kind kind;
    int index = -1; // the heading's number, the table's or the diagram's
    QString text;   // of a paragraph
};

struct Table
{
    QStringList header;
    QVector<int> widths; // in percent; none: from the content
    QVector<QStringList> rows;
};

struct Picture
{
    int diagram;
    QSizeF size; // CSS pixels, as the HTML gives it
};

// The title page's lines below the site name: label and value.
QVector<QPair<QString, QString>> titleLines(const Input &in)
{
    const TitlePage &t = in.title;
    return {{QCoreApplication::translate("CommissioningReport", "Customer"), t.customer},
            {QCoreApplication::translate("CommissioningReport", "Author"), t.author},
            {QCoreApplication::translate("CommissioningReport", "Date"), t.date.toString(QStringLiteral("yyyy-MM-dd"))},
            {QCoreApplication::translate("CommissioningReport", "Configurator version"), t.version},
            {QCoreApplication::translate("CommissioningReport", "Stations"), QString::number(in.stations.size())},
            {QCoreApplication::translate("CommissioningReport", "Groups"), QString::number(in.groups.size())}};
}

// Gathers the report's content once: as HTML text for the HTML file, as
// blocks for the PDF.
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
    const QVector<QString> &chunks() const { return m_chunks; }
    // The contents, with the given page of each heading (none: no numbers).
    QString contents(const QVector<int> &pages) const;
    QString wrap(const QString &body) const;
    // One HTML file.
    QString html() const;
    // The PDF's content, after the title page and the contents.
    const QVector<Block> &blocks() const { return m_blocks; }
    QVector<Table> &tables() { return m_tables; }
    const QVector<Picture> &pictures() const { return m_pictures; }
    QVector<Diagram::Graph> &diagrams() { return m_diagrams; }
    const QVector<Heading> &headings() const { return m_headings; }
    QString error;

private:
    bool pdf() const { return m_flavour == Flavour::Pdf; }
    void heading(int level, const QString &title);
    // widths: of each column in percent of the page; fixed widths spare
    // the layout measuring every cell for its column's width.
    void tableStart(const QStringList &header, const QVector<int> &widths = {});
    void row(const QStringList &cells);
    void tableEnd()
    {
        if (!pdf())
            m_body += QStringLiteral("</tbody></table>\n");
    }
    void paragraph(const QString &text)
    {
        if (pdf()) {
            m_blocks.append(Block{Block::ParagraphBlock, -1, text});
            m_partUsed = true;
        } else {
            m_body += QStringLiteral("<p>") + esc(text) + QStringLiteral("</p>\n");
        }
    }
    void diagram(Diagram::Graph graph, Diagram::Engine engine, const QString &title);

    void breakChunk()
    {
        if (pdf()) {
            if (m_partUsed)
                m_blocks.append(Block{Block::PartBreak, -1, QString()});
            m_partUsed = false;
        } else if (!m_body.isEmpty()) {
            m_chunks.append(std::exchange(m_body, QString()));
        }
    }

    const Input &m_in;
    Flavour m_flavour;
    Progress m_progress;
    QString m_body;
    QVector<QString> m_chunks;
    int m_rowCount = 0;
    QVector<Heading> m_headings;
    QVector<Diagram::Graph> m_diagrams;
    QVector<Block> m_blocks;
    QVector<Table> m_tables;
    QVector<Picture> m_pictures;
    bool m_partUsed = false;
};

void Builder::heading(int level, const QString &title)
{
    const int n = m_headings.size();
    m_headings.append(Heading{level, title, int(m_chunks.size())});
    if (pdf()) {
        m_blocks.append(Block{Block::HeadingBlock, n, QString()});
        m_partUsed = true;
        return;
    }
    m_body += QStringLiteral("<h%1><a name=\"s%2\"></a>%3</h%1>\n").arg(level).arg(n).arg(esc(title));
}

void Builder::tableStart(const QStringList &header, const QVector<int> &widths)
{
    m_rowCount = 0;
    if (pdf()) {
        m_blocks.append(Block{Block::TableBlock, int(m_tables.size()), QString()});
        m_tables.append(Table{header, widths, {}});
        m_partUsed = true;
        return;
    }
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
    if (pdf()) {
        m_tables.last().rows.append(cells);
        return;
    }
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
    if (pdf()) {
        m_blocks.append(Block{Block::PictureBlock, int(m_pictures.size()), QString()});
        m_pictures.append(Picture{int(m_diagrams.size()), QSizeF(w, h)});
        m_diagrams.append(std::move(graph));
        m_partUsed = true;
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
        paragraph(QCoreApplication::translate("CommissioningReport", "IP address") + QStringLiteral(": ") + s.ip + QStringLiteral(", ")
                  + QCoreApplication::translate("CommissioningReport", "Mask") + QStringLiteral(": ") + s.mask + QStringLiteral(", ")
                  + QCoreApplication::translate("CommissioningReport", "Gateway") + QStringLiteral(": ") + s.gateway);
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

    if (!m_in.journalFile.isEmpty()) {
        heading(1, QCoreApplication::translate("CommissioningReport", "Station states"));
        paragraph(QCoreApplication::translate("CommissioningReport",
                                              "From the project's journal %1, over every run that recorded in it.")
                      .arg(m_in.journalFile));
        tableStart({QCoreApplication::translate("CommissioningReport", "Identifier"),
                    QCoreApplication::translate("CommissioningReport", "Name"),
                    QCoreApplication::translate("CommissioningReport", "State"),
                    QCoreApplication::translate("CommissioningReport", "Written")},
                   {15, 35, 25, 25});
        for (const Input::StationState &st : m_in.states)
            row({st.id, st.name, st.state, st.note});
        tableEnd();
    }

    heading(1, QCoreApplication::translate("CommissioningReport", "Writes and uploads"));
    if (!m_in.journalFile.isEmpty() && m_in.historyLeftOut > 0) {
        const int leftOut = int(std::min(m_in.historyLeftOut, qint64(std::numeric_limits<int>::max())));
        paragraph(QCoreApplication::translate("CommissioningReport", "%n older event(s) of the journal are left out.",
                                              nullptr, leftOut));
    }
    if (m_in.operations.isEmpty() && !m_in.journalFile.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "The journal holds no write or upload."));
    } else if (m_in.operations.isEmpty()) {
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
            row({when(f.when), f.fileName, f.versionsShown(), QString::number(f.alignedBytes),
                 f.md5});
        tableEnd();
    }

    breakChunk();
    if (pdf())
        return true; // the title page and the contents are drawn with the pages
    // The title page, now that everything is counted.
    const TitlePage &t = m_in.title;
    QString head;
    head += QStringLiteral("<p style=\"font-size: 11pt\">&nbsp;</p><p style=\"font-size: 11pt\">&nbsp;</p>");
    head += QStringLiteral("<p align=\"center\" style=\"font-size: 24pt; font-weight: bold\">")
        + esc(QCoreApplication::translate("CommissioningReport", "Commissioning report")) + QStringLiteral("</p>");
    head += QStringLiteral("<p align=\"center\" style=\"font-size: 20pt\">") + esc(t.siteName) + QStringLiteral("</p>");
    head += QStringLiteral("<p>&nbsp;</p><table align=\"center\" cellpadding=\"4\" style=\"font-size: 12pt\">");
    for (const auto &line : titleLines(m_in))
        head += QStringLiteral("<tr><td>") + esc(line.first) + QStringLiteral("</td><td><b>") + esc(line.second)
            + QStringLiteral("</b></td></tr>");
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

struct Style
{
    Style(const QFont &f, const QPaintDevice *device)
        : font(f), metrics(f, device), ascent(metrics.ascent()), line(metrics.lineSpacing())
    {
    }
    QFont font;
    QFontMetricsF metrics;
    double ascent;
    double line;
};

QFont styled(const QFont &base, double points, bool bold)
{
    QFont f = base;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Lays the report's pages out and paints them with QPainter: our own
// pagination, a table's header drawn again on each page it reaches, and the
// contents' page numbers from a first pass that only measures. A
// QTextDocument of thousands of pages spent most of its time importing,
// laying out and looking up table cells.
class PageWriter
{
public:
    PageWriter(QPaintDevice *device, Builder &builder, const Input &in, const QSizeF &page, double footer, int dpi)
        : m_device(device), m_builder(builder), m_in(in), m_width(page.width()), m_height(page.height()),
          m_footer(footer), m_pixel(dpi / 96.0), m_pad(3 * m_pixel),
          m_body(styled(baseFont(), 9, false), device), m_bold(styled(baseFont(), 9, true), device),
          m_h1(styled(baseFont(), 16, true), device), m_h2(styled(baseFont(), 12, true), device),
          m_title(styled(baseFont(), 24, true), device), m_site(styled(baseFont(), 20, false), device),
          m_line(styled(baseFont(), 12, false), device), m_lineBold(styled(baseFont(), 12, true), device),
          m_small(styled(baseFont(), 7.5, false), device)
    {
    }

    static QFont baseFont() { return QFont(QStringLiteral("DejaVu Sans")); }

    // One pass over the whole report; without a painter it only measures.
    // pages: the page of each heading, for the contents (empty: none yet).
    // pageStarted(page) is called before each page is painted; false stops.
    bool run(QPainter *painter, const QVector<int> &pages, const std::function<bool(int)> &pageStarted);

    QVector<int> headingPages; // 1-based, as the contents print them
    int pageCount = 0;

private:
    void newPage();
    void finishPage();
    // Starts a new page unless h more fits on this one (or this one is blank).
    void room(double h)
    {
        if (m_y > 0 && m_y + h > m_height)
            newPage();
    }
    void gap(double g)
    {
        if (m_y > 0)
            m_y += g;
    }
    void text(const Style &s, double x, double top, const QString &t)
    {
        if (!m_painter || t.isEmpty())
            return;
        if (m_font != &s) {
            m_painter->setFont(s.font);
            m_font = &s;
        }
        m_painter->drawText(QPointF(x, top + s.ascent), t);
    }
    QStringList wrap(const Style &s, const QString &text, double width) const;

    void titlePage();
    void contents();
    void heading(int n);
    void paragraph(const QString &text);
    void table(int n);
    void header(const Table &t, const QVector<double> &columns, const QVector<QStringList> &lines, double height);
    void tallRow(const Table &t, const QStringList &cells, const QVector<double> &columns, bool band,
                 const QVector<QStringList> &headerLines, double headerHeight);
    void picture(const Picture &p);
    const QVector<double> &columns(int n);
    void fitToContent(const Table &t, QVector<double> *columns) const;

    QPaintDevice *m_device;
    Builder &m_builder;
    const Input &m_in;
    const double m_width, m_height, m_footer;
    const double m_pixel; // a CSS pixel in device units
    const double m_pad;   // around a table cell's text
    const Style m_body, m_bold, m_h1, m_h2, m_title, m_site, m_line, m_lineBold, m_small;

    QPainter *m_painter = nullptr;
    const Style *m_font = nullptr;
    std::function<bool(int)> m_pageStarted;
    QVector<int> m_pages;
    int m_page = 0;
    double m_y = 0;
    bool m_stopped = false;
    // Measured in the first pass, used again in the second.
    QVector<QVector<double>> m_columns;
    QVector<QVector<float>> m_rowHeights;
};

QStringList PageWriter::wrap(const Style &s, const QString &text, double width) const
{
    if (s.metrics.horizontalAdvance(text) <= width)
        return {text};
    QTextLayout layout(text, s.font, m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void PageWriter::finishPage()
{
    if (!m_painter || m_page == 0)
        return;
    m_painter->setFont(m_small.font);
    m_font = &m_small;
    m_painter->setPen(Qt::darkGray);
    const QRectF foot(0, m_height, m_width, m_footer);
    m_painter->drawText(foot, Qt::AlignLeft | Qt::AlignBottom, m_in.title.siteName);
    m_painter->drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                        QCoreApplication::translate("CommissioningReport", "Page %1 of %2").arg(m_page + 1).arg(pageCount));
    m_painter->setPen(Qt::black);
}

void PageWriter::newPage()
{
    finishPage();
    ++m_page;
    m_y = 0;
    if (!m_painter)
        return;
    if (m_pageStarted && !m_pageStarted(m_page))
        m_stopped = true;
    static_cast<QPagedPaintDevice *>(m_device)->newPage();
}

void PageWriter::titlePage()
{
    m_y = 2 * m_line.line;
    auto centred = [this](const Style &s, const QString &t) {
        for (const QString &line : wrap(s, t, m_width)) {
            text(s, (m_width - s.metrics.horizontalAdvance(line)) / 2, m_y, line);
            m_y += s.line;
        }
        m_y += s.line * 0.4;
    };
    centred(m_title, QCoreApplication::translate("CommissioningReport", "Commissioning report"));
    centred(m_site, m_in.title.siteName);
    m_y += m_line.line;
    const auto lines = titleLines(m_in);
    const double pad = 4 * m_pixel;
    double labels = 0, values = 0;
    for (const auto &l : lines) {
        labels = std::max(labels, m_line.metrics.horizontalAdvance(l.first));
        values = std::max(values, m_lineBold.metrics.horizontalAdvance(l.second));
    }
    values = std::min(values, m_width - labels - 4 * pad);
    const double left = std::max(0.0, (m_width - labels - values - 4 * pad) / 2);
    for (const auto &l : lines) {
        const QStringList value = wrap(m_lineBold, l.second, values);
        text(m_line, left + pad, m_y + pad, l.first);
        for (int i = 0; i < value.size(); ++i)
            text(m_lineBold, left + labels + 3 * pad, m_y + pad + i * m_lineBold.line, value[i]);
        m_y += std::max<int>(1, value.size()) * m_line.line + 2 * pad;
    }
}

void PageWriter::contents()
{
    for (const QString &line : wrap(m_h1, QCoreApplication::translate("CommissioningReport", "Contents"), m_width)) {
        text(m_h1, 0, m_y, line);
        m_y += m_h1.line;
    }
    m_y += m_h1.line * 0.3;
    const QVector<Heading> &headings = m_builder.headings();
    const double numbers = m_width * 0.12;
    const double indent = m_body.metrics.horizontalAdvance(QStringLiteral("    "));
    const double pad = m_pixel;
    for (int i = 0; i < headings.size(); ++i) {
        const Heading &h = headings[i];
        const Style &s = h.level > 1 ? m_body : m_bold;
        const double x = h.level > 1 ? indent : 0;
        const QStringList lines = wrap(s, h.title, m_width - numbers - x - pad);
        room(lines.size() * s.line + 2 * pad);
        for (int k = 0; k < lines.size(); ++k)
            text(s, x, m_y + pad + k * s.line, lines[k]);
        if (i < m_pages.size()) {
            const QString page = QString::number(m_pages[i]);
            text(m_body, m_width - m_body.metrics.horizontalAdvance(page), m_y + pad, page);
        }
        m_y += lines.size() * s.line + 2 * pad;
    }
}

void PageWriter::heading(int n)
{
    const Heading &h = m_builder.headings()[n];
    const Style &s = h.level > 1 ? m_h2 : m_h1;
    gap(s.line * 0.6);
    const QStringList lines = wrap(s, h.title, m_width);
    // Kept with the first lines of what follows it.
    room(lines.size() * s.line + 4 * m_body.line);
    headingPages[n] = m_page + 1;
    for (const QString &line : lines) {
        text(s, 0, m_y, line);
        m_y += s.line;
    }
    m_y += s.line * 0.3;
}

void PageWriter::paragraph(const QString &t)
{
    gap(m_body.line * 0.5);
    for (const QString &line : wrap(m_body, t, m_width)) {
        room(m_body.line);
        text(m_body, 0, m_y, line);
        m_y += m_body.line;
    }
}

const QVector<double> &PageWriter::columns(int n)
{
    if (m_columns.size() <= n)
        m_columns.resize(m_builder.tables().size());
    QVector<double> &out = m_columns[n];
    if (!out.isEmpty())
        return out;
    const Table &t = m_builder.tables()[n];
    const int count = t.header.size();
    out.fill(0, count);
    if (t.widths.size() == count) {
        for (int i = 0; i < count; ++i)
            out[i] = m_width * t.widths[i] / 100.0;
    } else {
        fitToContent(t, &out);
    }
    // No header word is cut: a column too narrow for its longest one takes
    // the room from the columns that have some to spare.
    QVector<double> least(count, 0);
    for (int i = 0; i < count; ++i) {
        for (const QString &word : t.header[i].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            least[i] = std::max(least[i], m_bold.metrics.horizontalAdvance(word));
        least[i] += 2 * m_pad + 1;
    }
    double need = 0, spare = 0;
    for (int i = 0; i < count; ++i) {
        if (out[i] < least[i])
            need += least[i] - out[i];
        else
            spare += out[i] - least[i];
    }
    if (need > 0 && spare > 0) {
        const double share = std::min(1.0, need / spare);
        for (int i = 0; i < count; ++i)
            out[i] = out[i] < least[i] ? least[i] : out[i] - (out[i] - least[i]) * share;
    }
    return out;
}

void PageWriter::fitToContent(const Table &t, QVector<double> *columns) const
{
    QVector<double> &out = *columns;
    const int count = t.header.size();
    // From the content: each column as wide as its widest text, spread over
    // the page; when that is too wide, the narrow columns keep their width
    // and the wide ones share the rest.
    QVector<double> natural(count, 0);
    for (int i = 0; i < count; ++i)
        natural[i] = m_bold.metrics.horizontalAdvance(t.header[i]);
    for (const QStringList &r : t.rows)
        for (int i = 0; i < count && i < r.size(); ++i)
            natural[i] = std::max(natural[i], m_body.metrics.horizontalAdvance(r[i]));
    double total = 0;
    for (double &w : natural) {
        w += 2 * m_pad + 2 * m_pixel;
        total += w;
    }
    if (total <= m_width) {
        for (int i = 0; i < count; ++i)
            out[i] = natural[i] * m_width / total;
        return;
    }
    QVector<bool> kept(count, false);
    double left = m_width;
    int open = count;
    for (bool changed = true; changed && open > 0;) {
        changed = false;
        for (int i = 0; i < count; ++i) {
            if (!kept[i] && natural[i] <= left / open) {
                kept[i] = true;
                out[i] = natural[i];
                left -= natural[i];
                --open;
                changed = true;
            }
        }
    }
    double wide = 0;
    for (int i = 0; i < count; ++i)
        if (!kept[i])
            wide += natural[i];
    for (int i = 0; i < count; ++i)
        if (!kept[i])
            out[i] = left * natural[i] / wide;
}

void PageWriter::header(const Table &t, const QVector<double> &cols, const QVector<QStringList> &lines, double height)
{
    if (m_painter) {
        m_painter->fillRect(QRectF(0, m_y, m_width, height), QColor(0xd8, 0xdd, 0xe6));
        double x = 0;
        for (int c = 0; c < t.header.size(); ++c) {
            for (int k = 0; k < lines[c].size(); ++k)
                text(m_bold, x + m_pad, m_y + m_pad + k * m_bold.line, lines[c][k]);
            x += cols[c];
        }
    }
    m_y += height;
}

void PageWriter::table(int n)
{
    Table &t = m_builder.tables()[n];
    const QVector<double> &cols = columns(n);
    if (m_rowHeights.size() <= n)
        m_rowHeights.resize(m_builder.tables().size());
    QVector<float> &heights = m_rowHeights[n];
    const double oneLine = m_body.line + 2 * m_pad;
    if (heights.isEmpty()) {
        heights.reserve(t.rows.size());
        for (const QStringList &r : t.rows) {
            int lines = 1;
            for (int c = 0; c < r.size() && c < cols.size(); ++c)
                if (m_body.metrics.horizontalAdvance(r[c]) > cols[c] - 2 * m_pad)
                    lines = std::max<int>(lines, wrap(m_body, r[c], cols[c] - 2 * m_pad).size());
            heights.append(float(lines * m_body.line + 2 * m_pad));
        }
    }
    QVector<QStringList> headerLines(t.header.size());
    int headerRows = 1;
    for (int c = 0; c < t.header.size(); ++c) {
        headerLines[c] = wrap(m_bold, t.header[c], cols[c] - 2 * m_pad);
        headerRows = std::max<int>(headerRows, headerLines[c].size());
    }
    const double headerHeight = headerRows * m_bold.line + 2 * m_pad;

    gap(m_body.line * 0.5);
    room(headerHeight + (heights.isEmpty() ? 0.0 : std::min<double>(heights[0], m_height - headerHeight)));
    header(t, cols, headerLines, headerHeight);
    const QColor band(0xf0, 0xf0, 0xf0);
    for (int i = 0; i < t.rows.size() && !m_stopped; ++i) {
        const QStringList &r = t.rows[i];
        const double h = heights[i];
        if (m_y + h > m_height) {
            if (h > m_height - headerHeight) {
                tallRow(t, r, cols, i % 2, headerLines, headerHeight);
                continue;
            }
            newPage();
            header(t, cols, headerLines, headerHeight);
        }
        if (m_painter) {
            if (i % 2)
                m_painter->fillRect(QRectF(0, m_y, m_width, h), band);
            double x = 0;
            const bool wrapped = h > oneLine + 0.5;
            for (int c = 0; c < r.size() && c < cols.size(); ++c) {
                if (!wrapped) {
                    text(m_body, x + m_pad, m_y + m_pad, r[c]);
                } else {
                    const QStringList lines = wrap(m_body, r[c], cols[c] - 2 * m_pad);
                    for (int k = 0; k < lines.size(); ++k)
                        text(m_body, x + m_pad, m_y + m_pad + k * m_body.line, lines[k]);
                }
                x += cols[c];
            }
        }
        m_y += h;
    }
    m_y += 2 * m_pixel;
}

// A row taller than a page: line by line, its header again on each page.
void PageWriter::tallRow(const Table &t, const QStringList &cells, const QVector<double> &cols, bool band,
                         const QVector<QStringList> &headerLines, double headerHeight)
{
    QVector<QStringList> lines(cells.size());
    int count = 1;
    for (int c = 0; c < cells.size() && c < cols.size(); ++c) {
        lines[c] = wrap(m_body, cells[c], cols[c] - 2 * m_pad);
        count = std::max<int>(count, lines[c].size());
    }
    for (int k = 0; k < count && !m_stopped; ++k) {
        const double top = k == 0 ? m_pad : 0;
        const double bottom = k == count - 1 ? m_pad : 0;
        const double h = top + m_body.line + bottom;
        if (m_y + h > m_height) {
            newPage();
            header(t, cols, headerLines, headerHeight);
        }
        if (m_painter) {
            if (band)
                m_painter->fillRect(QRectF(0, m_y, m_width, h), QColor(0xf0, 0xf0, 0xf0));
            double x = 0;
            for (int c = 0; c < lines.size() && c < cols.size(); ++c) {
                if (k < lines[c].size())
                    text(m_body, x + m_pad, m_y + top, lines[c][k]);
                x += cols[c];
            }
        }
        m_y += h;
    }
}

void PageWriter::picture(const Picture &p)
{
    QSizeF size = p.size * m_pixel;
    const double fit = std::min({1.0, m_width / size.width(), m_height / size.height()});
    size *= fit;
    gap(m_body.line * 0.5);
    room(size.height());
    if (m_painter && p.diagram >= 0 && p.diagram < m_builder.diagrams().size())
        paintDiagram(*m_painter, m_builder.diagrams()[p.diagram],
                     QRectF(QPointF((m_width - size.width()) / 2, m_y), size));
    m_y += size.height();
}

bool PageWriter::run(QPainter *painter, const QVector<int> &pages, const std::function<bool(int)> &pageStarted)
{
    m_painter = painter;
    m_font = nullptr;
    m_pages = pages;
    m_pageStarted = pageStarted;
    m_page = 0;
    m_y = 0;
    m_stopped = painter && pageStarted && !pageStarted(0);
    headingPages.fill(0, m_builder.headings().size());
    if (m_painter)
        m_painter->setPen(Qt::black);
    titlePage();
    newPage();
    contents();
    newPage();
    for (const Block &b : m_builder.blocks()) {
        if (m_stopped)
            break;
        switch (b.kind) {
        case Block::HeadingBlock:
            heading(b.index);
            break;
        case Block::ParagraphBlock:
            paragraph(b.text);
            break;
        case Block::TableBlock:
            table(b.index);
            break;
        case Block::PictureBlock:
            picture(m_builder.pictures()[b.index]);
            break;
        case Block::PartBreak:
            if (m_y > 0)
                newPage();
            break;
        }
    }
    if (m_stopped)
        return false;
    if (!painter)
        pageCount = m_page + 1;
    finishPage();
    return true;
}

} // namespace

namespace {

// The findings the verification window lists, errors and warnings.
QVector<Finding> reportFindings(const QVector<Station> &stations, const QVector<Group> &groups,
                                const VerificationRanges &r)
{
    QVector<Finding> out;
    for (const VerificationFinding &f : ::projectFindings(stations, groups, r)) {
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
    return reportFindings(core.listOfStations, core.listOfGroups, r);
}

Input gather(const AppCore &core, const TitlePage &title)
{
    Input in = gather(core.listOfStations, core.listOfGroups, title, core.listOfStationsStatus, core.runLog(),
                      core.journal());
    in.findings = projectFindings(core);
    return in;
}

Input gather(const QVector<Station> &stations, const QVector<Group> &groups, const TitlePage &title,
             const QVector<StationStatus> &scan, const RunLog *runLog, const SiteJournal *journal)
{
    Input in;
    in.title = title;
    in.stations = stations;
    in.groups = groups;
    in.findings = reportFindings(stations, groups, VerificationRanges());
    in.scanMade = !scan.isEmpty();
    in.scan = scan;
    if (runLog) {
        in.operations = runLog->operations();
        in.firmware = runLog->encryptedFirmware();
    }
    if (journal)
        takeFromJournal(in, *journal, stations);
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
    // Written beside the file and renamed over it once all of it is on the
    // disk: a full disk is a failure with its reason, and the old report stays.
    FileAccess::AtomicFile file(path);
    if (!file.open() || (file.write(builder.html().toUtf8()), !file.commit())) {
        if (error)
            *error = file.reason();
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

    FileAccess::AtomicFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.reason();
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
    PageWriter pages(&pdf, builder, input, QSizeF(body.width(), body.height() - footer), footer, dpi);
    // First the pages are counted and the headings' pages found, then painted.
    pages.run(nullptr, {}, {});
    const QVector<int> headingPages = pages.headingPages;

    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (error)
            *error = QCoreApplication::translate("CommissioningReport", "The PDF file could not be started.");
        return false;
    }
    const int pageCount = std::max(1, pages.pageCount);
    const bool painted = pages.run(&painter, headingPages, [&](int p) {
        return !progress || progress(stations + int(qint64(p) * stations / pageCount), 2 * stations);
    });
    painter.end();
    if (!painted) {
        file.cancel();
        if (error)
            *error = QCoreApplication::translate("CommissioningReport", "The report was stopped.");
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.reason();
        return false;
    }
    if (progress)
        progress(2 * stations, 2 * stations);
    return true;
}

} // namespace Report

