/*
 * Turns one or two chosen CSV files into an import plan and two tables for a window, then hands
 * the accepted stations to StationIo. Data runs one way: open() reads the files into
 * m_stationsTable and m_keysTable, replan() derives m_plan from them and the current project, and
 * show() turns m_plan into rows and emits changed(). The parsed tables are kept, so the plan can
 * be made again without reading the files. importStations() does this just before it adds
 * anything, and m_done then bars a second import until open() is called again.
 */
#include "bulk/StationImport.h"

#include "bulk/TextTableModel.h"
#include "common/Identifier.h"
#include "common/Logging.h"
#include "bulk/StationIo.h"
#include "files/FileAccess.h"
#include "project/Project.h"
#include "project/StationModels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// The CSV file a user chose, whole, or a table that says why not: only a
// regular file, and one no longer than the bound.
Csv::Table readCsvFile(const QString &path)
{
    Csv::Table table;
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, StationCsv::kMaxFileBytes);
    if (!file.ok) {
        table.error = file.reason;
        return table;
    }
    // Which kind of file this is can be told only from its parsed header, so the larger row limit
    // applies first: 65000 * 32 = 2080000 key rows, plus one for the header. The tighter limit for
    // stations follows once the kind is known.
    table = Csv::read(file.bytes, StationCsv::kMaxKeyRows + 1);
    const bool stations = table.ok && StationCsv::kindOf(table) == StationCsv::FileKind::Stations;
    if (stations && table.records.size() > StationCsv::kMaxStationRows + 1) {
        const int most = StationCsv::kMaxStationRows;
        const QString error = QCoreApplication::translate(
            "StationImport", "The file has more than %n station lines; it is not read.", nullptr, most);
        // The rows already parsed are dropped, so only the reason goes on to the plan.
        table = {};
        table.error = error;
    }
    return table;
}

// Takes a QUrl or a string. A plain path such as "/home/a.csv" makes a URL without the file
// scheme, so it falls through and comes back as it was given.
QString localPath(const QVariant &file)
{
    const QUrl url = file.toUrl();
    if (url.isLocalFile())
        return url.toLocalFile();
    const QString text = file.toString();
    return text.startsWith(QLatin1String("file:")) ? QUrl(text).toLocalFile() : text;
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// The column names fix the order of the cells: show() fills its rows by position, so a column
// added or moved here must be added or moved there too. Both models are children of the preview
// and are deleted with it.
StationImportPreview::StationImportPreview(QObject *parent)
    : QObject(parent)
    , m_stations(new TextTableModel({QStringLiteral("line"), QStringLiteral("id"), QStringLiteral("name"),
                                     QStringLiteral("ip"), QStringLiteral("mask"), QStringLiteral("gateway"),
                                     QStringLiteral("keyTable"), QStringLiteral("keys")},
                                    this))
    , m_problems(new TextTableModel({QStringLiteral("file"), QStringLiteral("line"), QStringLiteral("column"),
                                     QStringLiteral("text"), QStringLiteral("kind")},
                                    this))
{
}

StationImportPreview::~StationImportPreview() = default;

void StationImportPreview::setStationIo(StationIo *stationIo)
{
    if (m_stationIo == stationIo)
        return;
    m_stationIo = stationIo;
    emit stationIoChanged();
    // The files may have been opened before the StationIo was set; the plan made then was an
    // empty, fatal one, so it is made again now.
    if (m_loaded)
        replan();
}

QObject *StationImportPreview::stations() const
{
    return m_stations;
}

QObject *StationImportPreview::problems() const
{
    return m_problems;
}

int StationImportPreview::lineCount() const
{
    // The header is one of the records: 13 records give 12 lines, and a table without records
    // gives 0, not -1.
    return std::max(0, m_stationsTable.records.size() - 1);
}

int StationImportPreview::keyCount() const
{
    // Counts the keys the stations will have, default tables included, unlike the plan's keyRows,
    // which counts rows of the keys file.
    int keys = 0;
    for (const StationCsv::ImportedStation &s : m_plan.stations)
        keys += s.station.keys.size();
    return keys;
}

bool StationImportPreview::windows1251() const
{
    // One file in this encoding is enough to ask for the confirmation, and a single confirmation
    // covers both files.
    return (m_stationsTable.ok && m_stationsTable.encoding == Csv::Encoding::Windows1251)
           || (m_hasKeys && m_keysTable.ok && m_keysTable.encoding == Csv::Encoding::Windows1251);
}

void StationImportPreview::setWindows1251Confirmed(bool confirmed)
{
    if (m_windows1251Confirmed == confirmed)
        return;
    m_windows1251Confirmed = confirmed;
    emit changed();
}

bool StationImportPreview::canImportAll() const
{
    // Excludes canImportValid(), which needs at least one problem where this needs none. Notices
    // and the findings of the project check do not count here. A fatal plan made by replan() is
    // stopped by its empty station list.
    return m_loaded && !m_done && m_plan.problems.isEmpty() && !m_plan.stations.isEmpty()
           && (!windows1251() || m_windows1251Confirmed);
}

bool StationImportPreview::canImportValid() const
{
    return m_loaded && !m_done && !m_plan.fatal && !m_plan.problems.isEmpty() && !m_plan.stations.isEmpty()
           && (!windows1251() || m_windows1251Confirmed);
}

void StationImportPreview::open(const QVariantList &files)
{
    // Everything from an earlier choice is cleared first. The encoding confirmation goes too, as
    // it was given for the names in the previous files.
    m_stationsPath.clear();
    m_keysPath.clear();
    m_stationsTable = Csv::Table();
    m_keysTable = Csv::Table();
    m_hasKeys = false;
    m_fileProblems.clear();
    m_windows1251Confirmed = false;
    m_done = false;
    m_importedCount = 0;
    m_skippedLines.clear();

    QStringList paths;
    for (const QVariant &f : files) {
        const QString path = localPath(f);
        if (!path.isEmpty())
            paths.append(path);
    }
    if (paths.isEmpty() || paths.size() > 2) {
        m_fileProblems.append({0, QString(),
                               QCoreApplication::translate(
                                   "StationImport", "Choose the stations file, and its keys file if there is one.")});
    } else {
        for (const QString &path : qAsConst(paths)) {
            const Csv::Table table = readCsvFile(path);
            // A table that did not read has no usable header and takes the place of the stations
            // file, so that planning reports its error.
            const bool keys = table.ok && StationCsv::kindOf(table) == StationCsv::FileKind::Keys;
            // Each kind has one place, and the files may come in either order. A second file of
            // the same kind is refused and the first one stays.
            if (keys ? m_hasKeys : !m_stationsPath.isEmpty()) {
                m_fileProblems.append(
                    {0, QString(),
                     keys ? QCoreApplication::translate(
                         "StationImport", "Both files are keys files: choose the stations file and its keys file.")
                          : QCoreApplication::translate(
                              "StationImport",
                              "Both files are stations files: choose the stations file and its keys file."),
                     keys});
                continue;
            }
            if (keys) {
                m_keysPath = path;
                m_keysTable = table;
                m_hasKeys = true;
            } else {
                m_stationsPath = path;
                m_stationsTable = table;
            }
        }
        // Reached with a single keys file. Two keys files have already left their own problem, so
        // this message is not added to it.
        if (m_stationsPath.isEmpty() && m_fileProblems.isEmpty())
            m_fileProblems.append(
                {0, QString(),
                 QCoreApplication::translate("StationImport",
                                             "This is a keys file: choose the stations file it belongs to as well."),
                 true});
    }
    m_loaded = true;
    replan();
}

void StationImportPreview::replan()
{
    // A wrong choice of files, or no StationIo to take the project from, gives a plan without
    // stations, which neither import accepts.
    if (!m_fileProblems.isEmpty() || !m_stationIo) {
        m_plan = StationCsv::ImportPlan();
        m_plan.fatal = true;
        m_plan.problems = m_fileProblems;
    } else {
        m_plan = StationCsv::planImport(m_stationsTable, m_hasKeys ? &m_keysTable : nullptr,
                                        m_stationIo->project().stations(), m_stationIo->project().groups());
    }
    show();
}

void StationImportPreview::show()
{
    QVector<QStringList> rows;
    rows.reserve(m_plan.stations.size());
    // Cells follow the column order given in the constructor. The key table cell names the keys
    // file first, then the model whose defaults were taken, then "none".
    for (const StationCsv::ImportedStation &s : qAsConst(m_plan.stations))
        rows.append({QString::number(s.line), s.station.id, s.station.name, s.station.ip, s.station.mask,
                     s.station.gateway,
                     s.keysFromFile       ? QCoreApplication::translate("StationImport", "keys file")
                     : s.model.isEmpty() ? QCoreApplication::translate("StationImport", "none")
                                         : s.model,
                     QString::number(s.station.keys.size())});
    m_stations->setRows(std::move(rows));

    QVector<QStringList> problems;
    auto add = [&](const StationCsv::Problem &p, const char *kind) {
        problems.append({p.keysFile ? QStringLiteral("keys") : QStringLiteral("stations"),
                         p.line > 0 ? QString::number(p.line) : QString(), p.column, p.text, QLatin1String(kind)});
    };
    for (const StationCsv::Problem &p : qAsConst(m_plan.problems))
        add(p, "problem");
    for (const StationCsv::Problem &p : qAsConst(m_plan.notices))
        add(p, "notice");
    // What the project check will say of them once they are added, by kind.
    for (const StationCsv::CheckCount &c : qAsConst(m_plan.checks)) {
        const bool error = severityOf(c.kind) == FindingSeverity::Error;
        const QString text = error
            ? QCoreApplication::translate("StationImport",
                                          "%1: %n time(s) in these stations; the project check reports it as an "
                                          "error.",
                                          nullptr, c.count)
            : QCoreApplication::translate("StationImport",
                                          "%1: %n time(s) in these stations; the project check warns of it.",
                                          nullptr, c.count);
        // The translation has already put the count in place of %n; arg() then fills %1 with the
        // title.
        problems.append({QStringLiteral("check"), QString(), QString(), text.arg(findingTitle(c.kind)),
                         error ? QStringLiteral("checkError") : QStringLiteral("checkWarning")});
    }
    // The groups the keys call that are not there: the names, to make them.
    if (!m_plan.missingGroups.isEmpty()) {
        const int n = m_plan.missingGroups.size();
        // At most 20 names are listed, while the count stays the full one: with 23 groups the text
        // says 23, then gives 20 names and an ellipsis.
        QStringList shown = m_plan.missingGroups.mid(0, 20);
        if (n > shown.size())
            shown.append(QStringLiteral("…"));
        problems.append({QStringLiteral("check"), QString(), QString(),
                         QCoreApplication::translate("StationImport",
                                                     "The keys call %n group(s) the project does not have: %1. Make "
                                                     "them in the groups editor, or these keys call nowhere.",
                                                     nullptr, n)
                             .arg(shown.join(QStringLiteral(", "))),
                         QStringLiteral("checkWarning")});
    }
    m_problems->setRows(std::move(problems));
    emit changed();
}

bool StationImportPreview::importAll()
{
    return importStations(false);
}

bool StationImportPreview::importValid()
{
    return importStations(true);
}

bool StationImportPreview::importStations(bool validOnly)
{
    // The pointer is checked as well because the StationIo may have been destroyed since the plan
    // was made, while the plan still holds stations.
    if (!(validOnly ? canImportValid() : canImportAll()) || !m_stationIo)
        return false;
    // Copied before replan() overwrites m_plan. When the comparison below fails, nothing has been
    // added and the window already shows the new plan.
    const StationCsv::ImportPlan before = m_plan;
    replan();
    // What the user saw is what is imported, or nothing.
    if (m_plan.problems.size() != before.problems.size() || m_plan.stations.size() != before.stations.size())
        return false;
    QVector<Station> stations;
    stations.reserve(m_plan.stations.size());
    for (const StationCsv::ImportedStation &s : qAsConst(m_plan.stations))
        stations.append(s.station);
    // The stations go over in one call, so the whole import is a single step of the history.
    m_stationIo->importStations(stations);
    QStringList skipped;
    for (int line : qAsConst(m_plan.skippedLines))
        skipped.append(QString::number(line));
    // Stations-file line numbers as text, such as "4, 9"; empty when no line was left out.
    m_skippedLines = skipped.join(QStringLiteral(", "));
    m_importedCount = stations.size();
    m_done = true;
    // The results and m_done are set before either signal, so whoever receives them reads the
    // finished state.
    emit changed();
    emit imported(m_importedCount);
    return true;
}
