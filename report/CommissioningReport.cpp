/*
 * Builds a commissioning report from an Input and writes it as one HTML file or as a paged PDF.
 * Builder walks the input in reading order and hands headings, paragraphs, tables and figures to a
 * Sink, so both formats get the same content and heading numbers. The HTML side runs Builder
 * twice, first for the headings of the contents and then straight into the file. The PDF side
 * collects everything in PdfContent, and PageWriter goes over that twice: a measuring pass that
 * finds the page numbers, then a painting pass that prints them. Both passes must advance the page
 * position identically, or the contents and the footers would show wrong numbers.
 */
#include "report/CommissioningReport.h"

#include "checks/Findings.h"
#include "checks/VerificationRules.h"
#include "common/TextLocale.h"
#include "core/AppCore.h"
#include "files/AtomicFile.h"
#include "report/DiagramPages.h"
#include "common/OutsideText.h"
#include "report/DiagramPainter.h"
#include "report/GraphLayout.h"
#include "report/SiteGraph.h"
#include "report/TextCache.h"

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

// Digits only, largest unit first, so a time reads the same in every language of the report. An
// invalid time gives an empty string.
QString when(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The names of the function codes and the modes, translated once for the
// whole report: every key row shares them.
struct KeyTexts
{
    // The macro only marks each text for translation; the lookup happens in the loop below. The
    // order of the array is the numbering of the function codes: entry 0 belongs to code 1, so a
    // text put in the middle would shift the names after it.
    KeyTexts()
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
        for (const char *n : names)
            functions.append(QCoreApplication::translate("CommissioningReport", n));
        latching = QCoreApplication::translate("CommissioningReport", "latching");
        nonLatching = QCoreApplication::translate("CommissioningReport", "non-latching");
    }
    // Codes 1 to 7 index the list from 0, so "3" gives entry 2, "Circular bond". Anything else,
    // such as an empty text, "9" or a word, comes back as it stands, so the reader still sees what
    // the project holds.
    QString function(const QString &code) const
    {
        bool ok = false;
        const int n = code.toInt(&ok);
        if (!ok || n < 1 || n > 7)
            return code;
        return functions[n - 1];
    }
    // Compared as text, not as a number: "1" and "2" are named, while "01" or an empty mode is
    // returned unchanged.
    QString mode(const QString &mode) const
    {
        if (mode == QLatin1String("1"))
            return latching;
        if (mode == QLatin1String("2"))
            return nonLatching;
        return mode;
    }
    QStringList functions;
    QString latching, nonLatching;
};

// --- what the report is made of --------------------------------------------------------------

struct Column
{
    QString header;
    // Zero in every column of a table makes PageWriter take the widths from the content, and the
    // HTML leaves the style out. Otherwise the values count relative to their sum, so they need
    // not add up to exactly 100.
    int percent = 0; // of the text's width, as a start
    // Its values (addresses, identifiers, MACs, numbers) are never broken
    // across lines: the column is given their width first.
    bool whole = false;
};

// A cell belongs to the column at the same index. The writers stop at the shorter of row and
// columns, so a surplus cell is not shown and a missing one leaves its place blank.
struct Table
{
    QVector<Column> columns;
    QVector<QStringList> rows;
};

// Level 1 is a chapter and level 2 an entry within it; the contents indent whatever is above 1.
struct Heading
{
    int level;
    QString title;
};

// Where the content goes as it is made: the PDF keeps it for its two passes
// over the pages, the HTML file takes it at once.
class Sink
{
public:
    virtual ~Sink() = default;
    // False: only the headings are wanted (the contents of the HTML file).
    virtual bool wantsContent() const { return true; }
    // The number counts from 0 in the order of the report. It becomes the link target in the HTML
    // and the index into the page list of the PDF, so a sink must not renumber.
    virtual void heading(int number, const Heading &heading) = 0;
    virtual void paragraph(const QString &text) = 0;
    // The table is handed over for good: a sink may move its rows into its own storage, and the
    // caller must not use it afterwards.
    virtual void table(Table &&table) = 0;
    virtual void figure(PlacedDiagram &&diagram, const QString &caption) = 0;
    // What follows starts a page of its own (a station).
    virtual void partBreak() = 0;
    // True once writing failed: the rest need not be made.
    virtual bool failed() const { return false; }
};

// Breaks a text into the pieces a line may end between: at spaces, except
// the one in "CID 100" or "GR 2", so that an identifier stays together.
QStringList unitsOf(const QString &text)
{
    // Empty parts are skipped, so several spaces in a row count as one. "Hall CID 100 north" gives
    // three units: "Hall", "CID 100" and "north".
    QStringList units;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        // The next word must begin with a digit. "CID of the hall" therefore stays four separate
        // words, and a "CID" at the very end of the text stands alone.
        if ((w == QLatin1String("CID") || w == QLatin1String("GR")) && i + 1 < words.size()
            && !words[i + 1].isEmpty() && words[i + 1].at(0).isDigit()) {
            units.append(w + QLatin1Char(' ') + words[i + 1]);
            // The number was taken together with its prefix, so it must not come round again as a
            // unit of its own.
            ++i;
        } else {
            units.append(w);
        }
    }
    return units;
}

// An address, an identifier, a MAC, a port or a device: text whose
// breaking would change what it says.
bool isValue(const QString &unit)
{
    if (unit.startsWith(QLatin1String("CID ")) || unit.startsWith(QLatin1String("GR ")))
        return true;
    bool digit = false, joiner = false;
    for (const QChar c : unit) {
        digit = digit || c.isDigit();
        joiner = joiner || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('/')
            || c == QLatin1Char('-') || c == QLatin1Char('_');
    }
    return digit && (joiner || unit.size() >= 4);
}

// --- the content, in reading order -------------------------------------------------------

class Builder
{
public:
    Builder(const Input &input, const Progress &progress) : m_in(input), m_progress(progress) {}

    // False when stopped (error says so) or when the sink failed.
    bool run(Sink &sink);
    // Stays empty when the sink failed, since the reason is then known to the file and not to the
    // builder.
    QString error;

private:
    // Counts even when only headings are wanted. That keeps the numbers of the heading run equal
    // to those of the full run, which the links of the HTML contents rely on.
    void heading(int level, const QString &title) { m_sink->heading(m_headings++, Heading{level, title}); }
    void paragraph(const QString &text)
    {
        if (m_sink->wantsContent())
            m_sink->paragraph(text);
    }
    void table(Table &&t)
    {
        if (m_sink->wantsContent())
            m_sink->table(std::move(t));
    }
    // The neighbourhood, laid out for the page (in parts when large).
    void figures(Diagram::Graph graph, const QString &caption);
    bool stopped(int done, int total);

    void projectCheck();
    void stationStates();
    void stationList();
    void groups(const QSet<QString> &failing);
    void deviceScan();
    void history();
    void firmware();

    // Held by reference, so the input must outlive the builder.
    const Input &m_in;
    Progress m_progress;
    // Set by run before anything else; the helpers above use it without a check.
    Sink *m_sink = nullptr;
    int m_headings = 0;
    KeyTexts m_texts;
};

// A failed sink ends the work without setting a text. The callback is optional, and it is not
// asked during a run that collects headings only, so that quick run neither moves the progress nor
// can be stopped by it.
bool Builder::stopped(int done, int total)
{
    if (m_sink->failed())
        return true;
    if (m_progress && m_sink->wantsContent() && !m_progress(done, total)) {
        error = QCoreApplication::translate("CommissioningReport", "The report was stopped.");
        return true;
    }
    return false;
}

// Takes the graph by value, because measuring changes it and the placement then consumes it.
void Builder::figures(Diagram::Graph graph, const QString &caption)
{
    if (!m_sink->wantsContent() || graph.nodes.isEmpty())
        return;
    Diagram::measure(graph);
    QVector<PlacedDiagram> placed;
    QString why;
    // A graph that cannot be placed does not end the report: the reason is printed as a paragraph
    // where the picture would have stood.
    if (!placeOnPages(std::move(graph), pictureArea(), &placed, &why)) {
        paragraph(why);
        return;
    }
    for (PlacedDiagram &p : placed) {
        // Only a graph split over several pictures gets the numbering, for example "Members of GR
        // 2 (part 2 of 3)".
        const QString text = p.parts > 1 ? QCoreApplication::translate("CommissioningReport", "%1 (part %2 of %3)").arg(caption).arg(p.part).arg(p.parts) : caption;
        m_sink->figure(std::move(p), text);
    }
}

bool Builder::run(Sink &sink)
{
    m_sink = &sink;
    // Numbering restarts with each run, so the first heading is number 0 again even if the same
    // builder is used twice.
    m_headings = 0;
    const int total = m_in.stations.size();
    if (stopped(0, total))
        return false;
    // Only errors mark an identifier as failing; a station or group that has nothing but warnings
    // is left out. The set goes to the diagrams, both of the groups and of the single stations.
    QSet<QString> failing;
    for (const Finding &f : m_in.findings)
        if (!f.warning)
            failing.insert(f.id);

    projectCheck();
    stationStates();
    stationList();
    groups(failing);

    // Each station on pages of its own: its key table and its neighbourhood.
    const Diagram::SiteIndex site = sink.wantsContent() ? Diagram::SiteIndex(m_in.stations, m_in.groups, failing)
                                                        : Diagram::SiteIndex();
    // The heading of this chapter and the first station share a page, which is why the loop asks
    // for a break only from the second station on.
    sink.partBreak();
    heading(1, QCoreApplication::translate("CommissioningReport", "Stations one by one"));
    const QStringList keyHeader{QCoreApplication::translate("CommissioningReport", "Key"), QCoreApplication::translate("CommissioningReport", "Label"), QCoreApplication::translate("CommissioningReport", "Function"), QCoreApplication::translate("CommissioningReport", "Assignment"), QCoreApplication::translate("CommissioningReport", "Priority"), QCoreApplication::translate("CommissioningReport", "Mode")};
    for (int i = 0; i < m_in.stations.size(); ++i) {
        const Station &s = m_in.stations[i];
        // Asked once for each station, before its work starts, so a stop takes effect at the next
        // station and the progress counts the stations already finished.
        if (stopped(i, total))
            return false;
        if (i > 0)
            sink.partBreak();
        heading(2, s.name.isEmpty() ? s.id : s.id + QStringLiteral(" — ") + s.name);
        // A heading run needs no more than the title, so the key table and the costly layout of
        // the neighbourhood are skipped.
        if (!sink.wantsContent())
            continue;
        paragraph(QCoreApplication::translate("CommissioningReport", "IP address") + QStringLiteral(": ") + s.ip + QStringLiteral(", ") + QCoreApplication::translate("CommissioningReport", "Mask")
                  + QStringLiteral(": ") + s.mask + QStringLiteral(", ") + QCoreApplication::translate("CommissioningReport", "Gateway") + QStringLiteral(": ")
                  + s.gateway);
        if (s.keys.isEmpty()) {
            paragraph(QCoreApplication::translate("CommissioningReport", "The station has no keys."));
        } else {
            // The percentages 7, 25, 28, 14, 10 and 16 add up to 100. They are only the starting
            // widths: the number and assignment columns are marked whole and may take room from
            // the others.
            Table t;
            t.columns = {{keyHeader[0], 7, true},   {keyHeader[1], 25, false}, {keyHeader[2], 28, false},
                         {keyHeader[3], 14, true},  {keyHeader[4], 10, false}, {keyHeader[5], 16, false}};
            t.rows.reserve(s.keys.size());
            for (const StationKey &k : s.keys)
                t.rows.append({k.number, k.name, m_texts.function(k.function), k.assigned, k.priority,
                               m_texts.mode(k.mode)});
            table(std::move(t));
        }
        // A station the index does not know gets no picture, but its heading, addresses and keys
        // are still printed.
        if (site.contains(s.id))
            // On paper every neighbour is shown: there is no click to open a fold.
            figures(site.neighbourhood(s.id, 1, {}, std::numeric_limits<int>::max()),
                    QCoreApplication::translate("CommissioningReport", "Neighbourhood of %1").arg(s.name.isEmpty() ? s.id : s.id + QStringLiteral(" — ") + s.name));
    }

    sink.partBreak();
    deviceScan();
    history();
    firmware();
    // Reports the end of the building work and also catches a write that failed during the last
    // chapters, which do not check for it themselves.
    if (stopped(total, total))
        return false;
    return true;
}

void Builder::projectCheck()
{
    heading(1, QCoreApplication::translate("CommissioningReport", "Project check"));
    // The early return depends on the input alone and not on the sink. Tests that decide whether a
    // heading follows must stay like that, or the two HTML runs would number their headings
    // differently.
    if (m_in.findings.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "The project passes every check."));
        return;
    }
    paragraph(QCoreApplication::translate("CommissioningReport", "The project check found %n problem(s).", nullptr, m_in.findings.size()));
    if (!m_sink->wantsContent())
        return;
    Table t;
    t.columns = {{QCoreApplication::translate("CommissioningReport", "Identifier"), 13, true}, {QCoreApplication::translate("CommissioningReport", "Name"), 18, false}, {QCoreApplication::translate("CommissioningReport", "Key"), 7, true},
                 {QCoreApplication::translate("CommissioningReport", "Kind"), 10, false},      {QCoreApplication::translate("CommissioningReport", "Finding"), 52, false}};
    // Inside this function the name error means the translated word and hides the member that
    // holds the reason for a stop.
    const QString warning = QCoreApplication::translate("CommissioningReport", "warning"), error = QCoreApplication::translate("CommissioningReport", "error");
    for (const Finding &f : m_in.findings)
        t.rows.append({f.id, f.name, f.key, f.warning ? warning : error, f.text});
    table(std::move(t));
}

void Builder::stationStates()
{
    heading(1, QCoreApplication::translate("CommissioningReport", "State of the stations"));
    if (!m_sink->wantsContent())
        return;
    const RunRecord &run = m_in.run;
    const bool journal = !m_in.journalFile.isEmpty();
    if (journal)
        paragraph(QCoreApplication::translate("CommissioningReport",
                                              "From the project's journal %1, over every run that recorded in it.")
                      .arg(m_in.journalFile));
    // With a journal the table is printed even if this run wrote nothing, because the states then
    // come from earlier runs too.
    if (run.history.isEmpty() && !m_in.scanMade && !journal) {
        paragraph(QCoreApplication::translate("CommissioningReport", "Nothing was written to the stations and no device scan was made in this run."));
        return;
    }
    // The counts first: what a reader signs for.
    qint64 written = 0, failed = 0, notSent = 0, untouched = 0;
    // Each station falls into exactly one of the four counts, so they add up to the number of
    // stations. Whether there is a configuration at all is asked first, and every result other
    // than Done and NotSent counts as failed. Ten stations with 6 done, 1 not sent and 2 without a
    // configuration leave 1 failed.
    for (const StationState &s : run.stations) {
        if (!s.hasConfiguration)
            ++untouched;
        else if (s.configuration.result == RunOperation::Result::Done)
            ++written;
        else if (s.configuration.result == RunOperation::Result::NotSent)
            ++notSent;
        else
            ++failed;
    }
    const QLocale locale = TextLocale::current();
    paragraph(QCoreApplication::translate("CommissioningReport", "Of %1 stations: written or deleted %2, failed or stopped part-way %3, not sent %4, "
                 "not written in this run %5. Each station's last result follows; the history of this run "
                 "comes after the device scan.")
                  .arg(locale.toString(qint64(run.stations.size())), locale.toString(written), locale.toString(failed),
                       locale.toString(notSent), locale.toString(untouched)));
    Table t;
    t.columns = {{QCoreApplication::translate("CommissioningReport", "Identifier"), 0, true},
                 {QCoreApplication::translate("CommissioningReport", "Name"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "Configuration"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "Firmware"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "Device scan"), 0, false}};
    // The extra state column goes in at index 2, after the name. The rows below insert at the same
    // index, and the two must change together or the cells would stand under the wrong headers.
    if (journal)
        t.columns.insert(2, {QCoreApplication::translate("CommissioningReport", "State"), 0, false});
    t.rows.reserve(run.stations.size());
    for (const StationState &s : run.stations) {
        t.rows.append({s.station, s.name, configurationText(s), firmwareText(s), scanText(s, m_in.scanMade)});
        // A station the journal does not mention gets an empty state.
        if (journal)
            t.rows.last().insert(2, m_in.journalStates.value(s.station));
    }
    table(std::move(t));
}

void Builder::stationList()
{
    heading(1, QCoreApplication::translate("CommissioningReport", "Stations"));
    if (!m_sink->wantsContent())
        return;
    Table t;
    // The key count is marked whole as well: a number broken over two lines would read as two
    // numbers.
    t.columns = {{QCoreApplication::translate("CommissioningReport", "Identifier"), 14, true}, {QCoreApplication::translate("CommissioningReport", "Name"), 30, false}, {QCoreApplication::translate("CommissioningReport", "IP address"), 16, true},
                 {QCoreApplication::translate("CommissioningReport", "Mask"), 16, true},       {QCoreApplication::translate("CommissioningReport", "Gateway"), 16, true}, {QCoreApplication::translate("CommissioningReport", "Keys"), 8, true}};
    t.rows.reserve(m_in.stations.size());
    for (const Station &s : m_in.stations)
        t.rows.append({s.id, s.name, s.ip, s.mask, s.gateway, QString::number(s.keys.size())});
    table(std::move(t));
}

void Builder::groups(const QSet<QString> &failing)
{
    heading(1, QCoreApplication::translate("CommissioningReport", "Groups"));
    // Without groups the second heading of this chapter is left out too, in the heading run as
    // well as in the full one.
    if (m_in.groups.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "The project has no groups."));
        return;
    }
    if (m_sink->wantsContent()) {
        Table t;
        t.columns = {{QCoreApplication::translate("CommissioningReport", "Identifier"), 14, true}, {QCoreApplication::translate("CommissioningReport", "Name"), 26, false}, {QCoreApplication::translate("CommissioningReport", "Members"), 60, false}};
        for (const Group &g : m_in.groups) {
            QStringList members;
            // Identifier and name are joined by a plain space here, so a long list of members can
            // break between any two units and still keeps "CID 100" together.
            for (const Station &m : g.stations)
                members.append(m.name.isEmpty() ? m.id : m.id + QStringLiteral(" ") + m.name);
            t.rows.append({g.id, g.name, members.join(QStringLiteral(", "))});
        }
        table(std::move(t));
    }
    heading(2, QCoreApplication::translate("CommissioningReport", "Diagram of the groups"));
    if (!m_sink->wantsContent())
        return;
    // Groups and their members only, with the stations' names: one picture
    // while it stays legible on a page, else one per group.
    QVector<Station> bare = m_in.stations;
    // Done on a copy: the input's stations keep their keys, which the chapter on the single
    // stations prints later.
    for (Station &s : bare)
        s.keys.clear();
    const Diagram::SiteIndex membership(bare, m_in.groups, failing);
    Diagram::Graph all = membership.whole();
    {
        // Stations in no group stay out of this picture.
        QSet<int> linked;
        // Edges name their nodes by index, so this set holds the indexes that at least one edge
        // touches.
        for (const Diagram::Edge &e : all.edges) {
            linked.insert(e.from);
            linked.insert(e.to);
        }
        QVector<Diagram::Node> kept;
        // Maps old indexes to new ones, with -1 for a dropped node. If node 1 of four is dropped,
        // the map reads 0, -1, 1, 2, and an edge from 2 to 3 becomes one from 1 to 2.
        QVector<int> renumber(all.nodes.size(), -1);
        for (int i = 0; i < all.nodes.size(); ++i) {
            // A group is kept even when no edge touches it, so an empty group still appears in the
            // picture.
            if (linked.contains(i) || all.nodes[i].kind == Diagram::NodeKind::Group) {
                renumber[i] = kept.size();
                kept.append(all.nodes[i]);
            }
        }
        // Both ends of every edge were put into the set above and therefore kept, so no edge can
        // receive -1. This has to happen together with the replacement of the nodes, since the old
        // indexes are meaningless afterwards.
        for (Diagram::Edge &e : all.edges) {
            e.from = renumber[e.from];
            e.to = renumber[e.to];
        }
        all.nodes = kept;
    }
    // Larger graphs are not even tried as one picture and go straight to one picture per group.
    if (all.nodes.size() <= 60) {
        Diagram::measure(all);
        Diagram::Graph laid = all;
        QString why;
        if (Diagram::layOut(laid, Diagram::Engine::Dot, &why)) {
            // The layout may succeed and still be too small to read once it is fitted to the page;
            // it is used only at the minimum scale or above. Otherwise control falls through to
            // the loop over the groups.
            const double scale = fitScale(laid, pictureArea());
            if (scale >= minimumScale()) {
                m_sink->figure(PlacedDiagram{std::move(laid), scale, 1, 1}, QCoreApplication::translate("CommissioningReport", "Groups and their members"));
                return;
            }
        }
    }
    for (const Group &g : m_in.groups)
        figures(membership.neighbourhood(g.id, 1, {g.id}, std::numeric_limits<int>::max()),
                QCoreApplication::translate("CommissioningReport", "Members of %1").arg(g.name.isEmpty() ? g.id : g.id + QStringLiteral(" — ") + g.name));
}

void Builder::deviceScan()
{
    heading(1, QCoreApplication::translate("CommissioningReport", "Device scan"));
    if (!m_sink->wantsContent())
        return;
    if (!m_in.scanMade) {
        paragraph(QCoreApplication::translate("CommissioningReport", "No device scan was made in this run."));
        return;
    }
    Table t;
    t.columns = {{QCoreApplication::translate("CommissioningReport", "Identifier"), 0, true},
                 {QCoreApplication::translate("CommissioningReport", "Name"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "State"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "Version"), 0, true},
                 {QCoreApplication::translate("CommissioningReport", "Firmware"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "IP address"), 0, true},
                 {QCoreApplication::translate("CommissioningReport", "Reported address"), 0, true},
                 {QCoreApplication::translate("CommissioningReport", "MAC"), 0, true}};
    QStringList silent;
    for (const StationStatus &st : m_in.scan) {
        // An entry without a station yields a default one, so its identifier and name print as
        // empty cells and nothing is read past the end of the list.
        const Station s = st.station.value(0);
        // A red station answered from an address of its own: it stands beside the project's.
        const QString reported = st.color == QLatin1String("red") ? st.reportedIp : QString();
        t.rows.append({s.id, s.name, scanStateText(st.color), st.version, st.fwName, s.ip, reported, st.mac});
        // Green and red both count as an answer. Any other colour puts the station on the list of
        // those that did not answer, printed below the table.
        if (st.color != QLatin1String("green") && st.color != QLatin1String("red"))
            silent.append(s.id);
    }
    table(std::move(t));
    if (silent.isEmpty())
        paragraph(QCoreApplication::translate("CommissioningReport", "Every project station answered."));
    else
        paragraph(QCoreApplication::translate("CommissioningReport", "%n project station(s) did not answer: ", nullptr, silent.size()) + silent.join(QStringLiteral(", ")));
}

void Builder::history()
{
    const bool journal = !m_in.journalFile.isEmpty();
    heading(1, journal ? QCoreApplication::translate("CommissioningReport", "History from the journal")
                       : QCoreApplication::translate("CommissioningReport", "History of this run"));
    if (!m_sink->wantsContent())
        return;
    if (journal && m_in.historyLeftOut > 0) {
        // The plural form takes an int while the count has 64 bits. A count of 3,000,000,000 is
        // printed as 2,147,483,647 and does not wrap round to a negative number.
        const int leftOut = int(std::min(m_in.historyLeftOut, qint64(std::numeric_limits<int>::max())));
        paragraph(QCoreApplication::translate("CommissioningReport", "%n older event(s) of the journal are left out.",
                                              nullptr, leftOut));
    }
    // The two empty cases differ in wording only: the first speaks of the whole journal, the
    // second of this run.
    if (m_in.run.history.isEmpty() && journal) {
        paragraph(QCoreApplication::translate("CommissioningReport", "The journal holds no write or upload."));
        return;
    }
    if (m_in.run.history.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "Nothing was written to the stations in this run."));
        return;
    }
    Table t;
    // Widths from the content: the texts of a run vary with what happened.
    t.columns = {{QCoreApplication::translate("CommissioningReport", "Time"), 0, true},
                 {QCoreApplication::translate("CommissioningReport", "Operation"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "Station"), 0, true},
                 {QCoreApplication::translate("CommissioningReport", "Result"), 0, false},
                 {QCoreApplication::translate("CommissioningReport", "Detail"), 0, false}};
    const QString all = QCoreApplication::translate("CommissioningReport", "all stations");
    for (const Event &e : m_in.run.history) {
        // A journal's event says who sent it, from where and with what.
        QString detail = outcomeText(e);
        // The detail comes from the journal, so it is cut to a bounded excerpt before it joins the
        // text. Events whose outcome is Given do not get it.
        if (journal && e.outcome != RunOperation::Outcome::Given && !e.detail.isEmpty())
            detail += QStringLiteral(" — ") + OutsideText::excerpt(e.detail, OutsideText::kLogCharacters);
        // An event without a station concerned all of them, and the table says so instead of
        // leaving the cell empty.
        t.rows.append({when(e.when), operationText(e.kind), e.station.isEmpty() ? all : e.station,
                       resultText(e.result), detail});
    }
    table(std::move(t));
}

void Builder::firmware()
{
    heading(1, QCoreApplication::translate("CommissioningReport", "Encrypted firmware"));
    if (!m_sink->wantsContent())
        return;
    if (m_in.firmware.isEmpty()) {
        paragraph(QCoreApplication::translate("CommissioningReport", "No firmware was encrypted in this run."));
        return;
    }
    Table t;
    // Version, size and MD5 are marked whole; the sum is the part that needs the room, hence 35
    // percent. Only the file name may be broken.
    t.columns = {{QCoreApplication::translate("CommissioningReport", "Time"), 17, true}, {QCoreApplication::translate("CommissioningReport", "File"), 26, false}, {QCoreApplication::translate("CommissioningReport", "Version"), 10, true},
                 {QCoreApplication::translate("CommissioningReport", "Size, bytes"), 12, true}, {QCoreApplication::translate("CommissioningReport", "MD5 of the aligned image"), 35, true}};
    for (const EncryptedFirmware &f : m_in.firmware)
        t.rows.append({when(f.when), f.fileName, f.versionsShown(), TextLocale::current().toString(f.alignedBytes),
                       f.md5});
    table(std::move(t));
}

// The title page's lines below the site name: label and value.
QVector<QPair<QString, QString>> titleLines(const Input &in)
{
    // Shared by the HTML and the PDF title page, so a line added here appears in both. The counts
    // follow the reader's locale, while the date keeps its fixed form.
    const TitlePage &t = in.title;
    const QLocale locale = TextLocale::current();
    return {{QCoreApplication::translate("CommissioningReport", "Customer"), t.customer},
            {QCoreApplication::translate("CommissioningReport", "Author"), t.author},
            {QCoreApplication::translate("CommissioningReport", "Date"), t.date.toString(QStringLiteral("yyyy-MM-dd"))},
            {QCoreApplication::translate("CommissioningReport", "Configurator version"), t.version},
            {QCoreApplication::translate("CommissioningReport", "Stations"), locale.toString(qint64(in.stations.size()))},
            {QCoreApplication::translate("CommissioningReport", "Groups"), locale.toString(qint64(in.groups.size()))}};
}

// Where the signatures go.
QStringList signatureLines()
{
    // The PDF title page reserves room at its foot by the number of these lines, so adding one
    // moves the signatures up.
    return {QCoreApplication::translate("CommissioningReport", "Commissioned by (name, signature, date)"), QCoreApplication::translate("CommissioningReport", "Accepted by the customer (name, signature, date)")};
}

// --- HTML, written as it is made -------------------------------------------------------------

QByteArray escaped(const QString &text)
{
    // Escaping comes before the conversion to bytes. Text from the project must pass through here
    // on its way into the page, or a name holding an angle bracket or an ampersand would be read
    // as markup.
    return text.toHtmlEscaped().toUtf8();
}

// Escaped, with every value kept on one line.
QByteArray withValuesWhole(const QString &text)
{
    // A unit counts as a value only if it holds a digit, so a text without digits can skip the
    // splitting. Most names take this short way.
    bool any = false;
    for (const QChar c : text)
        if (c.isDigit()) {
            any = true;
            break;
        }
    if (!any)
        return escaped(text);
    QByteArray out;
    const QStringList units = unitsOf(text);
    for (int i = 0; i < units.size(); ++i) {
        if (i > 0)
            out += ' ';
        if (isValue(units[i]))
            out += "<span class=\"v\">" + escaped(units[i]) + "</span>";
        else
            out += escaped(units[i]);
    }
    return out;
}

// Collects the page in memory and passes it to the file in large pieces, so a long report is never
// held as a whole. The file is borrowed: opening, committing and cancelling it remain with the
// caller.
class HtmlWriter final : public Sink
{
public:
    explicit HtmlWriter(FileAccess::AtomicFile &file) : m_file(file) { m_buffer.reserve(kChunk + 4096); }

    // A piece goes out as soon as 256 KiB are reached, and the last incomplete one needs an
    // explicit flush before the file is committed.
    void put(const QByteArray &bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() >= kChunk)
            flush();
    }
    // Wraps the characters without copying them, so the pointer has to stay valid only until the
    // call returns; the other overload appends them to the buffer at once.
    void put(const char *bytes) { put(QByteArray::fromRawData(bytes, int(qstrlen(bytes)))); }
    // The buffer is emptied even when the file has failed. Otherwise it would go on growing until
    // the builder next asks whether to stop.
    void flush()
    {
        if (!m_buffer.isEmpty() && !m_file.failed())
            m_file.write(m_buffer);
        m_buffer.clear();
    }
    bool failed() const override { return m_file.failed(); }

    void heading(int number, const Heading &h) override
    {
        // The identifier is the letter s followed by the heading's number, the same form
        // htmlContents links to.
        const QByteArray level = QByteArray::number(h.level);
        put("<h" + level + " id=\"s" + QByteArray::number(number) + "\">" + escaped(h.title) + "</h" + level + ">\n");
    }
    void paragraph(const QString &text) override { put("<p>" + withValuesWhole(text) + "</p>\n"); }
    void table(Table &&t) override
    {
        // Written row by row through put, so even a table of thousands of rows passes through the
        // buffer in pieces.
        QByteArray out = "<table><thead><tr>";
        for (const Column &c : t.columns)
            out += (c.percent > 0 ? "<th style=\"width:" + QByteArray::number(c.percent) + "%\">" : QByteArray("<th>"))
                + escaped(c.header) + "</th>";
        out += "</tr></thead><tbody>\n";
        put(out);
        for (const QStringList &r : t.rows) {
            out = "<tr>";
            for (int i = 0; i < r.size() && i < t.columns.size(); ++i) {
                // A whole column forbids the break for the entire cell. Elsewhere only the single
                // values inside the text are protected, and the words around them may wrap.
                if (t.columns[i].whole)
                    out += "<td class=\"v\">" + escaped(r[i]) + "</td>";
                else
                    out += "<td>" + withValuesWhole(r[i]) + "</td>";
            }
            out += "</tr>\n";
            put(out);
        }
        put("</tbody></table>\n");
    }
    void figure(PlacedDiagram &&d, const QString &caption) override
    {
        // As large as on the PDF's page: CSS pixels of 1/96 inch.
        const double px = d.scale * 96.0 / 72.0;
        put("<figure><figcaption>" + escaped(caption) + "</figcaption>\n");
        put(Diagram::svgPicture(d.graph, px, caption));
        put("\n<div class=\"legend\">" + Diagram::svgLegend(std::max(px, 0.8)) + "</div></figure>\n");
    }
    void partBreak() override { put("<hr>\n"); }

private:
    static constexpr int kChunk = 256 * 1024;
    FileAccess::AtomicFile &m_file;
    QByteArray m_buffer;
};

// Only the headings, for the contents at the head of the HTML file.
class HeadingList final : public Sink
{
public:
    bool wantsContent() const override { return false; }
    void heading(int, const Heading &h) override { headings.append(h); }
    void paragraph(const QString &) override {}
    void table(Table &&) override {}
    void figure(PlacedDiagram &&, const QString &) override {}
    void partBreak() override {}
    QVector<Heading> headings;
};

QByteArray htmlHead(const Input &in)
{
    // The class v is the one set by withValuesWhole and by whole columns; it forbids line breaks.
    // The rules written as part breaks vanish in print and become page breaks there, so the
    // printed HTML starts each station on its own page.
    QByteArray out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escaped(in.title.siteName)
        + "</title>\n<style>body{font-family:'DejaVu Sans',sans-serif;font-size:9pt}"
          "th{background-color:#d8dde6;text-align:left}h1{font-size:16pt}h2{font-size:12pt}"
          "table{border-collapse:collapse;margin-bottom:6px;width:100%}td,th{padding:3px;vertical-align:top}"
          "tbody tr:nth-child(even){background-color:#f0f0f0}.v{white-space:nowrap}"
          "figure{margin:8px 0}figcaption{font-weight:bold;margin-bottom:4px}"
          ".title{text-align:center}.title table{width:auto;margin:0 auto;font-size:12pt}"
          ".sign td{padding-top:28px}.sign td.line{border-bottom:1px solid #000;width:55%}"
          "@media print{hr{border:0;page-break-after:always}}"
          "</style>\n</head><body>\n";
    return out;
}

QByteArray htmlTitle(const Input &in)
{
    QByteArray out = "<div class=\"title\"><p>&nbsp;</p><p style=\"font-size:24pt;font-weight:bold\">"
        + escaped(QCoreApplication::translate("CommissioningReport", "Commissioning report")) + "</p>\n<p style=\"font-size:20pt\">" + escaped(in.title.siteName)
        + "</p>\n<table>";
    for (const auto &line : titleLines(in))
        out += "<tr><td>" + escaped(line.first) + "</td><td><b>" + withValuesWhole(line.second) + "</b></td></tr>";
    out += "</table>\n<table class=\"sign\">";
    for (const QString &line : signatureLines())
        out += "<tr><td>" + escaped(line) + "</td><td class=\"line\"></td></tr>";
    out += "</table></div>\n<hr>\n";
    return out;
}

QByteArray htmlContents(const QVector<Heading> &headings)
{
    QByteArray out = "<h1>" + escaped(QCoreApplication::translate("CommissioningReport", "Contents")) + "</h1>\n<table>\n";
    // The loop index serves as the heading number. That holds because HeadingList appends headings
    // in the order the builder numbers them, starting from 0.
    for (int i = 0; i < headings.size(); ++i) {
        const Heading &h = headings[i];
        out += "<tr><td>";
        if (h.level > 1)
            out += "&nbsp;&nbsp;&nbsp;&nbsp;";
        out += "<a href=\"#s" + QByteArray::number(i) + "\">";
        out += h.level > 1 ? escaped(h.title) : "<b>" + escaped(h.title) + "</b>";
        out += "</a></td></tr>\n";
    }
    out += "</table>\n<hr>\n";
    return out;
}

// --- PDF: our own pages ------------------------------------------------------------------

// What the PDF's pages are made of, in reading order, kept for the two passes.
struct Block
{
    enum Kind : unsigned char { HeadingBlock, ParagraphBlock, TableBlock, FigureBlock, PartBreak };
    Kind kind;
    // Stays at -1 for a part break, which refers to nothing.
    int index = -1; // into the headings, paragraphs, tables or figures
};

struct Figure
{
    PlacedDiagram diagram;
    QString caption;
};

// Each kind of content has a list of its own, and blocks keeps the reading order across them. The
// lists must not be reordered once filled, since the blocks and the stored layouts refer to them
// by index.
class PdfContent final : public Sink
{
public:
    // The builder's number is used directly as the index into headings. This is right as long as
    // the object is filled by a single run, starting empty.
    void heading(int number, const Heading &h) override
    {
        headings.append(h);
        blocks.append(Block{Block::HeadingBlock, number});
    }
    void paragraph(const QString &text) override
    {
        // The index is the size before the append, so the block has to be added first. Swapping
        // the two lines would make it point one past the paragraph.
        blocks.append(Block{Block::ParagraphBlock, int(paragraphs.size())});
        paragraphs.append(text);
    }
    void table(Table &&t) override
    {
        blocks.append(Block{Block::TableBlock, int(tables.size())});
        tables.append(std::move(t));
    }
    void figure(PlacedDiagram &&d, const QString &caption) override
    {
        blocks.append(Block{Block::FigureBlock, int(figures.size())});
        figures.append(Figure{std::move(d), caption});
    }
    void partBreak() override { blocks.append(Block{Block::PartBreak, -1}); }

    QVector<Block> blocks;
    QVector<Heading> headings;
    QVector<QString> paragraphs;
    QVector<Table> tables;
    QVector<Figure> figures;
};

struct Style
{
    // Members are initialised in the order of their declaration, so metrics must stay declared
    // before ascent, line and space, which are read from it. Measuring against the device gives
    // sizes in its units rather than those of the screen.
    Style(const QFont &f, const QPaintDevice *device)
        : font(f), metrics(f, device), ascent(metrics.ascent()), line(metrics.lineSpacing()),
          space(metrics.horizontalAdvance(QLatin1Char(' ')))
    {
    }
    QFont font;
    QFontMetricsF metrics;
    double ascent;
    double line;
    double space;
};

// The size is fractional on purpose, because the footer uses 7.5 points and the smallest table
// text 6.5.
QFont styled(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The sizes a table's text may shrink to, so that its values stay whole.
constexpr double kTablePoints[] = {9, 8, 7, 6.5};
constexpr int kTableSizes = int(sizeof(kTablePoints) / sizeof(kTablePoints[0]));

// Lays the report's pages out and paints them with QPainter: our own
// pagination, a table's header drawn again on each page it reaches, and the
// contents' page numbers from a first pass that only measures. A
// QTextDocument of thousands of pages spent most of its time importing,
// laying out and looking up table cells.
class PageWriter
{
public:
    // Lengths inside the class are in device units. At 300 dpi a point is 300 / 72, about 4.17
    // units, a CSS pixel is 3.125, and the padding of a cell is three pixels, 9.375. The pixel
    // must stay declared before the padding that is computed from it.
    PageWriter(QPaintDevice *device, PdfContent &content, const Input &in, const QSizeF &page, double footer, int dpi)
        : m_device(device), m_content(content), m_in(in), m_width(page.width()), m_height(page.height()),
          m_footer(footer), m_point(dpi / 72.0), m_pixel(dpi / 96.0), m_pad(3 * m_pixel),
          m_body(styled(9, false), device), m_bold(styled(9, true), device), m_h1(styled(16, true), device),
          m_h2(styled(12, true), device), m_title(styled(24, true), device), m_site(styled(20, false), device),
          m_line(styled(12, false), device), m_lineBold(styled(12, true), device), m_small(styled(7.5, false), device), m_texts(device)
    {
        // Both lists follow the order of kTablePoints, so one size index selects the plain style,
        // the bold style and the number of points alike.
        for (double points : kTablePoints) {
            m_cell.append(Style(styled(points, false), device));
            m_cellBold.append(Style(styled(points, true), device));
        }
    }

    // One pass over the whole report; without a painter it only measures.
    // pages: the page of each heading, for the contents (empty: none yet).
    // pageStarted(page) is called before each page is painted; false stops.
    bool run(QPainter *painter, const QVector<int> &pages, const std::function<bool(int)> &pageStarted);

    // Indexed by heading number and filled anew by each pass.
    QVector<int> headingPages; // 1-based, as the contents print them
    // Set by the measuring pass only. The footers of the painting pass print it as the total, so
    // measuring has to come first.
    int pageCount = 0;

private:
    struct TableLayout
    {
        // Empty means the layout has not been computed yet.
        QVector<double> columns;
        int size = 0; // into kTablePoints
        QVector<float> rowHeights;
    };

    void newPage();
    void finishPage();
    // A part break waits for what follows it: the last part leaves no empty page.
    void beginBlock()
    {
        // On a page that is still blank the break is already fulfilled, so it is dropped rather
        // than leaving an empty page behind.
        if (m_breakPending && m_y > 0)
            newPage();
        m_breakPending = false;
    }
    // Starts a new page unless h more fits on this one (or this one is blank).
    void room(double h)
    {
        // With a page height of 3300 and 3000 already used, a request for 400 starts a new page
        // and one for 300 does not. Something taller than a whole page is begun on a blank one,
        // since asking for further pages would not help.
        if (m_y > 0 && m_y + h > m_height)
            newPage();
    }
    void gap(double g)
    {
        // No gap at the top of a page, so text that moved to a new page begins at its upper edge.
        if (m_y > 0)
            m_y += g;
    }
    void text(const Style &s, double x, double top, const QString &t)
    {
        // Without a painter nothing is drawn, but callers still move m_y by themselves. That
        // division keeps the measuring pass and the painting pass in step.
        if (!m_painter || t.isEmpty())
            return;
        // The callers give the top of the line, while drawing wants the baseline, which lies lower
        // by the ascent.
        m_texts.draw(*m_painter, s.font, QPointF(x, top + s.ascent), t);
    }
    qreal advance(const Style &s, const QString &t) const { return m_texts.width(s.font, t); }
    // The text in lines of at most width; a value that is wider than that
    // alone sets *tooWide (the caller gives it a smaller size) and keeps its line.
    QStringList wrap(const Style &s, const QString &text, double width, bool *tooWide = nullptr) const;
    QStringList breakAnywhere(const Style &s, const QString &text, double width) const;

    void titlePage();
    void contents();
    void heading(int n);
    void paragraph(const QString &text);
    void table(int n);
    void figure(const Figure &f);
    TableLayout &layoutOf(int n);
    QVector<double> fitToContent(const Table &t) const;
    // The size a cell's text is drawn in: the table's, or smaller for a
    // value that is wider than its column.
    int cellSize(const TableLayout &l, int column, const QString &cell) const;
    double rowHeight(const Table &t, const TableLayout &l, const QStringList &r) const;
    void header(const Table &t, const TableLayout &l, const QVector<QStringList> &lines, double height);
    void cells(const Table &t, const TableLayout &l, const QStringList &r, double height);
    void tallRow(const Table &t, const TableLayout &l, const QStringList &cells, bool band,
                 const QVector<QStringList> &headerLines, double headerHeight);

    QPaintDevice *m_device;
    // Content and input are held by reference and must outlive both passes. The content must also
    // stay unchanged between them, because the stored layouts were measured from it.
    PdfContent &m_content;
    const Input &m_in;
    const double m_width, m_height, m_footer;
    const double m_point; // a point in device units
    const double m_pixel; // a CSS pixel in device units
    const double m_pad;   // around a table cell's text
    const Style m_body, m_bold, m_h1, m_h2, m_title, m_site, m_line, m_lineBold, m_small;
    QVector<Style> m_cell, m_cellBold; // by kTablePoints

    QPainter *m_painter = nullptr;
    // Mutable because the const methods that only measure also go through the cache. The same
    // cache serves the diagrams and the legend.
    mutable Diagram::TextCache m_texts;
    std::function<bool(int)> m_pageStarted;
    QVector<int> m_pages;
    // Counts from 0, the title page, while printed page numbers are one higher.
    int m_page = 0;
    // Distance from the top of the text area to the next free place; 0 means the page is blank.
    double m_y = 0;
    // Set when the callback asks to stop. It only raises a flag, so every loop that can start
    // pages has to look at it.
    bool m_stopped = false;
    bool m_breakPending = false;
    // Measured in the first pass, used again in the second.
    QVector<TableLayout> m_layouts;
};

QStringList PageWriter::breakAnywhere(const Style &s, const QString &text, double width) const
{
    QTextLayout layout(text, s.font, m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the start and length are read, since it decides how many
        // characters the line takes. The caller takes the last piece off the list, which a text
        // that is not empty provides.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

QStringList PageWriter::wrap(const Style &s, const QString &text, double width, bool *tooWide) const
{
    // A text that fits is returned as it is, with its own spacing, and an empty one gives a single
    // empty line. Only text that must be broken has its runs of spaces reduced to one.
    if (advance(s, text) <= width)
        return {text};
    QStringList lines;
    QString line;
    double lineWidth = 0;
    // Fills lines greedily. With a width of 100, a space of 5 and units of 40, 50 and 30, the
    // first two make 95 and share a line; adding the third would make 130, so it opens the next
    // one.
    for (const QString &unit : unitsOf(text)) {
        const double w = advance(s, unit);
        if (!line.isEmpty() && lineWidth + s.space + w <= width) {
            line += QLatin1Char(' ') + unit;
            lineWidth += s.space + w;
            continue;
        }
        // The unit did not fit behind what is there, so the current line is closed before the unit
        // is judged by its own width.
        if (!line.isEmpty())
            lines.append(line);
        line.clear();
        lineWidth = 0;
        if (w <= width) {
            line = unit;
            lineWidth = w;
        } else if (isValue(unit)) {
            // Never cut: the cell is drawn smaller instead.
            if (tooWide)
                *tooWide = true;
            lines.append(unit);
        } else {
            // A long word of free text (a name without spaces) may go anywhere.
            QStringList pieces = breakAnywhere(s, unit, width);
            // The last piece stays open as the current line, so the words after a long name go on
            // behind it; the pieces before it are full lines.
            line = pieces.takeLast();
            lineWidth = advance(s, line);
            lines += pieces;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// The title page carries no footer. The text stands in the strip below m_height, which the page's
// content does not use.
void PageWriter::finishPage()
{
    if (!m_painter || m_page == 0)
        return;
    m_painter->setFont(m_small.font);
    m_painter->setPen(Qt::darkGray);
    const QRectF foot(0, m_height, m_width, m_footer);
    m_painter->drawText(foot, Qt::AlignLeft | Qt::AlignBottom, m_in.title.siteName);
    m_painter->drawText(foot, Qt::AlignRight | Qt::AlignBottom, QCoreApplication::translate("CommissioningReport", "Page %1 of %2").arg(m_page + 1).arg(pageCount));
    // The pen is restored because later texts are painted with whatever pen is set, and they would
    // otherwise come out grey.
    m_painter->setPen(Qt::black);
}

// The order matters: the footer belongs to the old page and must be drawn before the device moves
// on, and it uses the old page index, so the counter goes up after it.
void PageWriter::newPage()
{
    finishPage();
    ++m_page;
    m_y = 0;
    if (!m_painter)
        return;
    // A refusal does not return at once. The page is still started, and the loops in run, table
    // and tallRow end at their next check.
    if (m_pageStarted && !m_pageStarted(m_page))
        m_stopped = true;
    // The cast requires the device to be a paged one, as the PDF writer is. It is reached only
    // while painting, since the measuring pass has returned above.
    static_cast<QPagedPaintDevice *>(m_device)->newPage();
}

void PageWriter::titlePage()
{
    m_y = 2 * m_line.line;
    auto centred = [this](const Style &s, const QString &t) {
        // A site name too long for one line is wrapped, and each of its lines is centred by
        // itself.
        for (const QString &line : wrap(s, t, m_width)) {
            text(s, (m_width - advance(s, line)) / 2, m_y, line);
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
        labels = std::max(labels, advance(m_line, l.first));
        values = std::max(values, advance(m_lineBold, l.second));
    }
    // Four pads are set aside: one before the label, two between label and value, one behind the
    // value. The value column gives way when the page is too narrow, and its text is then wrapped.
    values = std::min(values, m_width - labels - 4 * pad);
    const double left = std::max(0.0, (m_width - labels - values - 4 * pad) / 2);
    for (const auto &l : lines) {
        const QStringList value = wrap(m_lineBold, l.second, values);
        text(m_line, left + pad, m_y + pad, l.first);
        for (int i = 0; i < value.size(); ++i)
            text(m_lineBold, left + labels + 3 * pad, m_y + pad + i * m_lineBold.line, value[i]);
        // A value of several lines makes its row taller, and an empty one still takes the height
        // of one line.
        m_y += std::max<int>(1, value.size()) * m_line.line + 2 * pad;
    }
    // The signatures, at the foot of the page.
    const QStringList signs = signatureLines();
    // Reserves 3.2 title lines for each signature. A label of one line at 9 of 12 points takes
    // about 0.75, and with the 1.6 and 0.6 added below that makes about 2.95, so both signatures
    // end within the page. A long table above pushes them down, keeping at least two lines of
    // distance.
    m_y = std::max(m_y + 2 * m_line.line, m_height - signs.size() * 3.2 * m_line.line);
    for (const QString &s : signs) {
        const QStringList label = wrap(m_body, s, m_width);
        for (const QString &l : label) {
            text(m_body, 0, m_y, l);
            m_y += m_body.line;
        }
        m_y += 1.6 * m_line.line;
        // Only the drawing is conditional; the position moves in both passes.
        if (m_painter) {
            m_painter->setPen(QPen(Qt::black, m_pixel));
            m_painter->drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        }
        m_y += 0.6 * m_line.line;
    }
}

void PageWriter::contents()
{
    for (const QString &line : wrap(m_h1, QCoreApplication::translate("CommissioningReport", "Contents"), m_width)) {
        text(m_h1, 0, m_y, line);
        m_y += m_h1.line;
    }
    m_y += m_h1.line * 0.3;
    const QVector<Heading> &headings = m_content.headings;
    // This strip on the right is kept free for the page numbers in both passes. Titles therefore
    // wrap the same way whether or not the numbers are known.
    const double numbers = m_width * 0.12;
    const double indent = advance(m_body, QStringLiteral("    "));
    const double pad = m_pixel;
    for (int i = 0; i < headings.size(); ++i) {
        const Heading &h = headings[i];
        const Style &s = h.level > 1 ? m_body : m_bold;
        const double x = h.level > 1 ? indent : 0;
        const QStringList lines = wrap(s, h.title, m_width - numbers - x - pad);
        room(lines.size() * s.line + 2 * pad);
        for (int k = 0; k < lines.size(); ++k)
            text(s, x, m_y + pad + k * s.line, lines[k]);
        // In the measuring pass the list is empty and no number is printed. Since a number adds no
        // height, the contents fill the same number of pages in both passes, and the measured
        // pages stay true.
        if (i < m_pages.size()) {
            const QString page = QString::number(m_pages[i]);
            text(m_body, m_width - advance(m_body, page), m_y + pad, page);
        }
        m_y += lines.size() * s.line + 2 * pad;
    }
}

void PageWriter::heading(int n)
{
    const Heading &h = m_content.headings[n];
    const Style &s = h.level > 1 ? m_h2 : m_h1;
    gap(s.line * 0.6);
    // The lines are wrapped before asking for room, because a title of two lines needs more of it.
    const QStringList lines = wrap(s, h.title, m_width);
    // Kept with the first lines of what follows it.
    room(lines.size() * s.line + 4 * m_body.line);
    // Recorded only after room, which may just have moved the heading to the next page. Taken
    // earlier, the number in the contents would be one too low in that case.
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
    // Room is asked for line by line, so a long paragraph may run over the end of a page.
    for (const QString &line : wrap(m_body, t, m_width)) {
        room(m_body.line);
        text(m_body, 0, m_y, line);
        m_y += m_body.line;
    }
}

PageWriter::TableLayout &PageWriter::layoutOf(int n)
{
    // Grows to the number of all tables in one step. The list does not grow again during the
    // passes, so the reference that table holds stays valid.
    if (m_layouts.size() <= n)
        m_layouts.resize(m_content.tables.size());
    TableLayout &l = m_layouts[n];
    if (!l.columns.isEmpty())
        return l;
    const Table &t = m_content.tables[n];
    const int count = t.columns.size();
    // The widest value of each whole column, and the longest word of each
    // header (no header word is cut), at the table's first size.
    QVector<double> valueWidth(count, 0), wordWidth(count, 0);
    // Only the longest single word counts here, not the whole header: a header may wrap between
    // its words but should not be cut within one.
    for (int i = 0; i < count; ++i)
        for (const QString &word : t.columns[i].header.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            wordWidth[i] = std::max(wordWidth[i], advance(m_cellBold[0], word));
    int percent = 0;
    for (const Column &c : t.columns)
        percent += c.percent;
    // Measuring the content costs a walk over all the cells, so it is done only for tables that
    // give no percentages.
    const QVector<double> fitted = percent > 0 ? QVector<double>() : fitToContent(t);
    auto share = [&](int i) {
        // Percentages are taken relative to their sum: on a width of 2000, a column of 14 out of
        // 100 starts with 280.
        return percent > 0 ? m_width * double(t.columns[i].percent) / percent : fitted[i];
    };
    // The longest word of a free text is no narrower than its column either
    // (a word is never cut while there is room), up to a third of the page.
    QHash<QString, double> whole, longestWord; // by text: many cells repeat
    for (const QStringList &r : t.rows)
        for (int i = 0; i < count && i < r.size(); ++i) {
            if (r[i].isEmpty())
                continue;
            // Two caches, because the same text gives different widths by column: in full for a
            // whole column, by its longest unit and at most a third of the page for free text.
            // With a shared one, the first column to meet a text would decide for the other kind.
            QHash<QString, double> &cache = t.columns[i].whole ? whole : longestWord;
            auto it = cache.constFind(r[i]);
            if (it == cache.constEnd()) {
                double w = 0;
                if (t.columns[i].whole) {
                    w = advance(m_cell[0], r[i]);
                } else if (!r[i].contains(QLatin1Char(' '))) {
                    w = std::min(advance(m_cell[0], r[i]), m_width / 3);
                } else {
                    for (const QString &unit : unitsOf(r[i]))
                        w = std::max(w, advance(m_cell[0], unit));
                    w = std::min(w, m_width / 3);
                }
                it = cache.insert(r[i], w);
            }
            valueWidth[i] = std::max(valueWidth[i], it.value());
        }
    // The first size at which the least each column needs fits the page.
    QVector<double> least(count);
    // Goes down through the sizes and stops at the first where all the columns fit. The last size
    // is accepted even if they do not, so the index stays within the table of sizes.
    for (l.size = 0; l.size < kTableSizes; ++l.size) {
        // The widths were measured once, at 9 points, and are scaled from there: 180 units of text
        // count as 160 at 8 points. The padding is added after the scaling, as it does not shrink
        // with the text.
        const double shrink = kTablePoints[l.size] / kTablePoints[0];
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            least[i] = std::max(wordWidth[i], valueWidth[i]) * shrink + 2 * m_pad + 2 * m_pixel;
            sum += least[i];
        }
        if (sum <= m_width || l.size == kTableSizes - 1)
            break;
    }
    l.columns.fill(0, count);
    for (int i = 0; i < count; ++i)
        l.columns[i] = share(i);
    // A column short of its least takes the room from those with some to spare.
    double need = 0, spare = 0;
    // Compares each starting width with the least its column needs, and sums what is missing and
    // what is left over.
    for (int i = 0; i < count; ++i) {
        if (l.columns[i] < least[i])
            need += least[i] - l.columns[i];
        else
            spare += l.columns[i] - least[i];
    }
    if (need > 0) {
        // Columns with room to spare give in proportion to it. Starting at 300 and 700 with least
        // widths of 400 and 200, 100 is needed and 500 is spare, so the share is 0.2: the first
        // column gets 400, the second 700 - 500 * 0.2 = 600, and the sum stays 1000.
        const double share = spare > 0 ? std::min(1.0, need / spare) : 0;
        for (int i = 0; i < count; ++i)
            l.columns[i] = l.columns[i] < least[i] ? least[i] : l.columns[i] - (l.columns[i] - least[i]) * share;
        // Past the page only when even the smallest size cannot hold the values: shrink all alike.
        double sum = 0;
        for (double w : l.columns)
            sum += w;
        if (sum > m_width)
            for (double &w : l.columns)
                w *= m_width / sum;
    }
    return l;
}

// Each column as wide as its widest text, spread over the page; when that
// is too wide, the narrow columns keep their width and the wide ones share the rest.
QVector<double> PageWriter::fitToContent(const Table &t) const
{
    const int count = t.columns.size();
    // The natural width of a column is that of its widest text on one line, header included, at
    // the largest table size.
    QVector<double> natural(count, 0), out(count, 0);
    for (int i = 0; i < count; ++i)
        natural[i] = advance(m_cellBold[0], t.columns[i].header);
    for (const QStringList &r : t.rows)
        for (int i = 0; i < count && i < r.size(); ++i)
            natural[i] = std::max(natural[i], advance(m_cell[0], r[i]));
    double total = 0;
    for (double &w : natural) {
        w += 2 * m_pad + 2 * m_pixel;
        total += w;
    }
    // Natural widths of 200 and 300 on a page of 1000 are stretched to 400 and 600, so the table
    // fills the page and the columns keep their proportions.
    if (total <= m_width) {
        for (int i = 0; i < count; ++i)
            out[i] = natural[i] * m_width / total;
        return out;
    }
    // Keeps each column that needs no more than an equal part of what is left. On a page of 1000
    // with widths 100, 400 and 900, the first is kept (333 each), then the second (450 each of
    // 900), and the third receives the remaining 500.
    QVector<bool> kept(count, false);
    double left = m_width;
    int open = count;
    // Repeated until nothing changes, because a kept narrow column raises the equal part of the
    // others, and one passed over earlier may now fit.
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
    // At least one column is still open here, since the total is wider than the page, so the
    // division below has something to divide by.
    double wide = 0;
    for (int i = 0; i < count; ++i)
        if (!kept[i])
            wide += natural[i];
    for (int i = 0; i < count; ++i)
        if (!kept[i])
            out[i] = left * natural[i] / wide;
    return out;
}

// Starts at the table's own size and goes down only while a value is wider than the column; free
// text can be wrapped and asks for no smaller size. If no size holds the value, the smallest is
// used.
int PageWriter::cellSize(const TableLayout &l, int column, const QString &cell) const
{
    const double room = l.columns[column] - 2 * m_pad;
    for (int size = l.size; size < kTableSizes; ++size) {
        bool tooWide = false;
        if (advance(m_cell[size], cell) <= room)
            return size;
        wrap(m_cell[size], cell, room, &tooWide);
        if (!tooWide)
            return size;
    }
    return kTableSizes - 1;
}

// Must foresee exactly what cells will draw, with the same size choice and the same wrapping, or
// the text would run into the next row.
double PageWriter::rowHeight(const Table &t, const TableLayout &l, const QStringList &r) const
{
    const Style &s = m_cell[l.size];
    int lines = 1;
    double extra = 0;
    for (int c = 0; c < r.size() && c < l.columns.size(); ++c) {
        const double room = l.columns[c] - 2 * m_pad;
        if (advance(s, r[c]) <= room)
            continue;
        if (t.columns[c].whole) {
            // A value wider than its column at every size: drawn at the smallest.
            continue;
        }
        const int size = cellSize(l, c, r[c]);
        const QStringList wrapped = wrap(m_cell[size], r[c], room);
        // Lines are counted at the table's own line height even where a cell is set smaller, so a
        // row of three lines has room for three full ones.
        lines = std::max<int>(lines, wrapped.size());
        extra = std::max(extra, wrapped.size() * m_cell[size].line - lines * s.line);
    }
    return lines * s.line + std::max(0.0, extra) + 2 * m_pad;
}

// Lines holds the wrapped header of each column. The position moves on in the measuring pass too,
// although nothing is drawn then.
void PageWriter::header(const Table &t, const TableLayout &l, const QVector<QStringList> &lines, double height)
{
    if (m_painter) {
        m_painter->fillRect(QRectF(0, m_y, m_width, height), QColor(0xd8, 0xdd, 0xe6));
        const Style &s = m_cellBold[l.size];
        double x = 0;
        for (int c = 0; c < t.columns.size(); ++c) {
            for (int k = 0; k < lines[c].size(); ++k)
                text(s, x + m_pad, m_y + m_pad + k * s.line, lines[c][k]);
            x += l.columns[c];
        }
    }
    m_y += height;
}

void PageWriter::cells(const Table &t, const TableLayout &l, const QStringList &r, double height)
{
    const Style &s = m_cell[l.size];
    // A row of this height has no cell that needs wrapping, so the measuring can be skipped. The
    // half unit allows for the heights being stored as float and compared as double.
    const bool oneLine = height <= s.line + 2 * m_pad + 0.5;
    double x = 0;
    for (int c = 0; c < r.size() && c < l.columns.size(); ++c) {
        const double room = l.columns[c] - 2 * m_pad;
        if (oneLine || advance(s, r[c]) <= room) {
            // A value wider than its column is drawn at the smallest size on a single line, as
            // rowHeight assumed when it counted no extra line for it.
            if (t.columns[c].whole && advance(s, r[c]) > room)
                text(m_cell[kTableSizes - 1], x + m_pad, m_y + m_pad, r[c]);
            else
                text(s, x + m_pad, m_y + m_pad, r[c]);
        } else {
            // The same size and wrapping as in rowHeight; a change to one has to be made in the
            // other.
            const Style &cs = m_cell[cellSize(l, c, r[c])];
            const QStringList lines = wrap(cs, r[c], room);
            for (int k = 0; k < lines.size(); ++k)
                text(cs, x + m_pad, m_y + m_pad + k * cs.line, lines[k]);
        }
        x += l.columns[c];
    }
}

void PageWriter::table(int n)
{
    const Table &t = m_content.tables[n];
    TableLayout &l = layoutOf(n);
    QVector<float> &heights = l.rowHeights;
    // Filled when the table is first reached, in the measuring pass, and reused for painting. That
    // saves the work and guarantees that both passes break the pages at the same rows.
    if (heights.isEmpty()) {
        heights.reserve(t.rows.size());
        for (const QStringList &r : t.rows)
            heights.append(float(rowHeight(t, l, r)));
    }
    const Style &bold = m_cellBold[l.size];
    QVector<QStringList> headerLines(t.columns.size());
    int headerRows = 1;
    for (int c = 0; c < t.columns.size(); ++c) {
        headerLines[c] = wrap(bold, t.columns[c].header, l.columns[c] - 2 * m_pad);
        headerRows = std::max<int>(headerRows, headerLines[c].size());
    }
    const double headerHeight = headerRows * bold.line + 2 * m_pad;

    gap(m_body.line * 0.5);
    // Keeps the header together with the first row, so that no header stands alone at the foot of
    // a page. The row's part is capped at what a page can hold, because a taller first row will be
    // split anyway.
    room(headerHeight + (heights.isEmpty() ? 0.0 : std::min<double>(heights[0], m_height - headerHeight)));
    header(t, l, headerLines, headerHeight);
    const QColor band(0xf0, 0xf0, 0xf0);
    for (int i = 0; i < t.rows.size() && !m_stopped; ++i) {
        const QStringList &r = t.rows[i];
        const double h = heights[i];
        // Three cases: the row fits and is drawn here; it fits a fresh page below a repeated
        // header and moves there; or it is taller than that, and tallRow splits it starting right
        // here.
        if (m_y + h > m_height) {
            if (h > m_height - headerHeight) {
                tallRow(t, l, r, i % 2, headerLines, headerHeight);
                continue;
            }
            newPage();
            header(t, l, headerLines, headerHeight);
        }
        if (m_painter) {
            // Rows told apart by a light band rather than cell borders.
            if (i % 2)
                m_painter->fillRect(QRectF(0, m_y, m_width, h), band);
            cells(t, l, r, h);
        }
        m_y += h;
    }
    m_y += 2 * m_pixel;
}

// A row taller than a page: line by line, its header again on each page.
void PageWriter::tallRow(const Table &t, const TableLayout &l, const QStringList &cells, bool band,
                         const QVector<QStringList> &headerLines, double headerHeight)
{
    const Style &s = m_cell[l.size];
    // Sized by the cells, so a cell without a column keeps an empty list and is not drawn.
    QVector<QStringList> lines(cells.size());
    int count = 1;
    for (int c = 0; c < cells.size() && c < l.columns.size(); ++c) {
        lines[c] = wrap(s, cells[c], l.columns[c] - 2 * m_pad);
        count = std::max<int>(count, lines[c].size());
    }
    for (int k = 0; k < count && !m_stopped; ++k) {
        // Padding goes above the first line and below the last only. The lines between follow
        // without gaps, so a split row looks like one row and not like many.
        const double top = k == 0 ? m_pad : 0;
        const double bottom = k == count - 1 ? m_pad : 0;
        const double h = top + s.line + bottom;
        if (m_y + h > m_height) {
            newPage();
            header(t, l, headerLines, headerHeight);
        }
        if (m_painter) {
            // The band is painted line by line, because the row has no single rectangle once it
            // spans pages.
            if (band)
                m_painter->fillRect(QRectF(0, m_y, m_width, h), QColor(0xf0, 0xf0, 0xf0));
            double x = 0;
            for (int c = 0; c < lines.size() && c < l.columns.size(); ++c) {
                if (k < lines[c].size())
                    text(s, x + m_pad, m_y + top, lines[c][k]);
                // Moves on even when this cell has run out of lines, so the longer cells beside it
                // stay in their columns.
                x += l.columns[c];
            }
        }
        m_y += h;
    }
}

void PageWriter::figure(const Figure &f)
{
    const PlacedDiagram &d = f.diagram;
    // Six diagram units are added on each side, so that strokes at the edge of the picture are not
    // cut.
    const QRectF b = d.graph.bounds.adjusted(-6, -6, 6, 6);
    // On paper as the layout chose: the smallest text at kMinTextPoints or more.
    QSizeF size = b.size() * d.scale * m_point;
    // The factor is at most 1: a picture is reduced to fit the page but not enlarged. One 2500
    // wide on a page of 2000 gets 0.8, and its height shrinks with it.
    const double fit = std::min({1.0, m_width / size.width(), m_height / size.height()});
    size *= fit;
    // The legend under it, its text 7 points high.
    const double legendScale = 7.0 / 11.0 * m_point;
    // The width of the strip in its own units, so that after scaling it spans the page exactly.
    // The height that comes back is in those units too and is scaled in the next line.
    const double legendWidth = m_width / legendScale;
    const QSizeF legend = Diagram::legendStripSize(legendWidth) * legendScale;
    const QStringList caption = wrap(m_bold, f.caption, m_width);
    const double captionHeight = caption.size() * m_bold.line + 0.4 * m_body.line;
    gap(m_body.line * 0.8);
    // Caption, picture and legend on one page: a page never shows a picture without its name.
    room(captionHeight + size.height() + legend.height() + 0.6 * m_body.line);
    for (const QString &line : caption) {
        text(m_bold, 0, m_y, line);
        m_y += m_bold.line;
    }
    m_y += 0.4 * m_body.line;
    if (m_painter) {
        const double s = d.scale * m_point * fit;
        m_painter->save();
        // Read from the last step to the first: the corner of the picture's bounds moves to the
        // origin, then the scale applies, then the whole goes to its place on the page, centred.
        // Another order would scale the offsets as well.
        m_painter->translate(QPointF((m_width - size.width()) / 2, m_y));
        m_painter->scale(s, s);
        m_painter->translate(-b.topLeft());
        Diagram::PaintOptions o;
        o.keyNumbers = true;
        // Sharing the cache spares measuring and laying out the same labels again for each
        // picture.
        o.texts = &m_texts;
        o.roundCorners = false;
        Diagram::paint(*m_painter, d.graph, o);
        m_painter->restore();
    }
    // Outside the painter's test, so the measuring pass leaves the same room for the picture.
    m_y += size.height() + 0.6 * m_body.line;
    if (m_painter) {
        m_painter->save();
        m_painter->translate(QPointF(0, m_y));
        m_painter->scale(legendScale, legendScale);
        Diagram::paintLegendStrip(*m_painter, QPointF(0, 0), legendWidth, &m_texts);
        m_painter->restore();
    }
    m_y += legend.height();
}

bool PageWriter::run(QPainter *painter, const QVector<int> &pages, const std::function<bool(int)> &pageStarted)
{
    m_painter = painter;
    m_pages = pages;
    m_pageStarted = pageStarted;
    m_page = 0;
    m_y = 0;
    m_breakPending = false;
    // The title page is not started through newPage, so the callback is asked for it here. In the
    // measuring pass it is not asked at all.
    m_stopped = painter && pageStarted && !pageStarted(0);
    // Reset at the start of each pass, which is why the caller hands the measured pages back in as
    // an argument.
    headingPages.fill(0, m_content.headings.size());
    if (m_painter)
        m_painter->setPen(Qt::black);
    titlePage();
    // The title has page 1 to itself and the contents begin on page 2. The content starts on a
    // fresh page after however many pages the contents took.
    newPage();
    contents();
    newPage();
    for (const Block &b : m_content.blocks) {
        if (m_stopped)
            break;
        if (b.kind == Block::PartBreak) {
            // Only remembered here; the next block carries it out. Two breaks in a row thus give
            // one new page, and a break at the very end gives none.
            m_breakPending = true;
            continue;
        }
        beginBlock();
        switch (b.kind) {
        case Block::HeadingBlock:
            heading(b.index);
            break;
        case Block::ParagraphBlock:
            paragraph(m_content.paragraphs[b.index]);
            break;
        case Block::TableBlock:
            table(b.index);
            break;
        case Block::FigureBlock:
            figure(m_content.figures[b.index]);
            break;
        case Block::PartBreak:
            break;
        }
    }
    if (m_stopped)
        return false;
    // The index counts from 0, so the number of pages is one more. The painting pass leaves the
    // value alone, since its footers are already printing it.
    if (!painter)
        pageCount = m_page + 1;
    // newPage draws the footer of the page it leaves, so the last page needs this call.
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
    // The leading colons are needed: inside this namespace the plain name would find the function
    // of the report, which takes the whole core.
    for (const VerificationFinding &f : ::projectFindings(stations, groups, r)) {
        Finding finding;
        finding.id = f.id;
        finding.name = f.name;
        // The key's cell stays empty when the finding concerns the station or group as a whole.
        finding.key = f.isKeyFinding() ? f.keyNumber : QString();
        finding.warning = !f.isError();
        // A warning with its own text, which names the other station.
        finding.text = findingTitle(f.kind);
        // An error shows its title and hint only; a warning has its own text between the two, so
        // it reads as title, colon, text, full stop, hint.
        if (!f.isError())
            finding.text += QStringLiteral(": ") + findingText(f, true);
        const QString hint = findingHint(f);
        if (!hint.isEmpty())
            finding.text += QStringLiteral(". ") + hint;
        out.append(finding);
    }
    return out;
}

} // namespace

// The limits come from the project's settings and not from the defaults, so the report judges
// identifiers, keys, modes and priorities by the ranges in force.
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

Input gather(const AppCore &core, const TitlePage &title, bool historyLater)
{
    Input in = gather(core.listOfStations, core.listOfGroups, title, core.listOfStationsStatus, core.runLog(),
                      core.journal(), historyLater);
    // The other overload has already filled the findings using default ranges. They are replaced
    // here by those judged with the project's own, so this line must stay after the call.
    in.findings = projectFindings(core);
    return in;
}

Input gather(const QVector<Station> &stations, const QVector<Group> &groups, const TitlePage &title,
             const QVector<StationStatus> &scan, const RunLog *runLog, const SiteJournal *journal,
             bool historyLater)
{
    Input in;
    in.title = title;
    in.stations = stations;
    in.groups = groups;
    in.findings = reportFindings(stations, groups, VerificationRanges());
    // An empty scan list means that no scan was made, and the chapters on the states and the
    // device scan then say so.
    in.scanMade = !scan.isEmpty();
    in.scan = scan;
    // An empty log stands in for a missing one, so a report can also be made without any run.
    const RunLog none;
    in.run = fromRunLog(runLog ? *runLog : none, in.stations, in.scanMade ? in.scan : QVector<StationStatus>());
    if (runLog)
        in.firmware = runLog->encryptedFirmware();
    // Exactly one of the two journal steps is taken, chosen by historyLater; without a journal the
    // input keeps what the run log gave.
    if (journal && historyLater)
        takeJournalStates(in, *journal, stations);
    else if (journal)
        takeFromJournal(in, *journal, stations);
    return in;
}

// The open project is taken to be the first of the recent files. A new project has no file yet, so
// the path is empty even when the list is not.
QString projectPath(const AppCore &core)
{
    if (core.newProject || core.listOfRecentFiles.isEmpty())
        return QString();
    return core.listOfRecentFiles.constFirst();
}

QString defaultSiteName(const AppCore &core)
{
    const QString path = projectPath(core);
    // Only the last extension is removed: a project file named plant.north.xyz gives the site name
    // plant.north.
    return path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
}

bool writeHtml(const Input &input, const QString &path, QString *error, const Progress &progress)
{
    // The contents come first: the headings alone, without the content.
    HeadingList headings;
    // Run without a progress callback, so it cannot be stopped and does not count towards the
    // progress. Its result needs no check, because HeadingList does not fail.
    Builder(input, {}).run(headings);

    // Written beside the file and renamed over it once all of it is on the
    // disk: a full disk is a failure with its reason, and the old report stays.
    FileAccess::AtomicFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.reason();
        return false;
    }
    HtmlWriter html(file);
    // The shared definitions of the pictures are written once, ahead of the title, and the
    // contents come before the chapters they link to.
    html.put(htmlHead(input));
    html.put(Diagram::svgDefinitions());
    html.put(htmlTitle(input));
    html.put(htmlContents(headings.headings));
    Builder builder(input, progress);
    const bool made = builder.run(html);
    html.put("</body></html>\n");
    // The last piece is still in the buffer at this point; a commit without the flush would leave
    // the end of the page out.
    html.flush();
    // A stop by the user cancels the file and gives the builder's text. A failed write is not
    // handled as a stop: it goes on to commit, where the file's own reason is reported.
    if (!made && !file.failed()) {
        file.cancel();
        if (error)
            *error = builder.error;
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.reason();
        return false;
    }
    return true;
}

bool writePdf(const Input &input, const QString &path, QString *error, const Progress &progress)
{
    // At least 1, so that the total handed to the progress is not zero for a project without
    // stations.
    const int stations = std::max(1, int(input.stations.size()));
    // Building the content is about half the work, painting the pages the rest.
    Progress half;
    // Replaces the builder's total by twice the stations. With 10 stations, building moves from 0
    // to 10 of 20 and painting from 10 to 20.
    if (progress)
        half = [&](int done, int) { return progress(done, 2 * stations); };
    PdfContent content;
    Builder builder(input, half);
    // PdfContent does not report a failure, so a false here means that the user stopped. The file
    // has not been opened yet and nothing needs to be undone.
    if (!builder.run(content)) {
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

    // The area inside the margins, in device units at the same resolution as the writer.
    // PageWriter and the painter must agree on it, or the text would miss the page.
    const QRect body = pdf.pageLayout().paintRectPixels(dpi);
    // At 300 dpi the strip is 90 units high. It is taken off the height given to PageWriter, so
    // the content ends above the footer.
    const double footer = dpi * 0.3; // a line of small text below the text of each page
    PageWriter pages(&pdf, content, input, QSizeF(body.width(), body.height() - footer), footer, dpi);
    // First the pages are counted and the headings' pages found, then painted.
    pages.run(nullptr, {}, {});
    // Copied because the second run clears the list in the writer.
    const QVector<int> headingPages = pages.headingPages;

    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (error)
            *error = QCoreApplication::translate("CommissioningReport", "The PDF file could not be started.");
        return false;
    }
    const int pageCount = std::max(1, pages.pageCount);
    // Asked before each page. The page is scaled to the second half: page 50 of 100 with 10
    // stations reports 10 + 5 = 15 of 20. The product is formed in 64 bits, since many pages times
    // many stations may exceed an int.
    const bool painted = pages.run(&painter, headingPages, [&](int p) {
        return !file.failed() && (!progress || progress(stations + int(qint64(p) * stations / pageCount), 2 * stations));
    });
    // Ending the painter makes the PDF writer finish the document, so it has to come before the
    // commit.
    painter.end();
    if (!painted && !file.failed()) {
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
    // Reported only once the file is in place; the answer is ignored, as there is nothing left to
    // stop.
    if (progress)
        progress(2 * stations, 2 * stations);
    return true;
}

} // namespace Report
