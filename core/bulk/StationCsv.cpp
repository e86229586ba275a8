/*
 * Turns parsed CSV tables of stations and, if given, of their keys into an ImportPlan, and writes
 * stations out as the same two kinds of file. For an import, the headers give the column
 * positions, station rows are checked against the project and each other, key rows are matched by
 * normalised identifier, and the rows still valid become stations. The plan is handed through
 * these steps and gathers problems and notices, while the project is only read. Order matters:
 * station rows come before key rows, and existing names are all seen before a new one is made.
 */
#include "bulk/StationCsv.h"

#include "bulk/AddressRange.h"
#include "checks/VerificationRules.h"
#include "common/Identifier.h"
#include "common/OutsideText.h"
#include "common/Protocol.h"
#include "common/Targets.h"
#include "common/TextPool.h"
#include "project/StationModels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace StationCsv {

namespace {

// Both files share one enumeration, so one Header type can index its positions by a column of
// either file. ColumnCount must stay last, as it sizes that array.
enum Column {
    // stations file
    Id,
    Name,
    Ip,
    Mask,
    Gateway,
    Model,
    Keys,
    // keys file
    KeyStation,
    KeyNumber,
    KeyLabel,
    KeyFunction,
    KeyFunctionText,
    KeyAssignment,
    KeyPriority,
    KeyMode,
    ColumnCount
};

// One accepted spelling of a column's header; a column has as many entries as it has spellings.
struct ColumnName
{
    Column column;
    const char *name; // the first of a column's names is the one written
};

// Spellings must be in the form canonicalHeader gives: lower case, single spaces. Order matters
// too: planImport takes entries 0 ("id") and 4 ("ip") to name a missing required column, so an
// entry inserted before "ip" shifts the index it relies on.
constexpr ColumnName stationColumns[] = {
    {Id, "id"},
    {Id, "cid"},
    {Id, "identifier"},
    {Name, "name"},
    {Ip, "ip"},
    {Ip, "ip address"},
    {Ip, "address"},
    {Mask, "mask"},
    {Mask, "netmask"},
    {Mask, "network mask"},
    {Mask, "subnet mask"},
    {Gateway, "gateway"},
    {Model, "model"},
    {Keys, "keys"},
    {Keys, "number of keys"},
};

// "function text" is listed so that an exported file brings no notice of an unknown column.
// readKeyRows does not read it: the code in "function" alone decides.
constexpr ColumnName keyColumns[] = {
    {KeyStation, "station"},
    {KeyNumber, "number"},
    {KeyLabel, "label"},
    {KeyFunction, "function"},
    {KeyFunction, "function code"},
    {KeyFunctionText, "function text"},
    {KeyAssignment, "assignment"},
    {KeyAssignment, "assigned"},
    {KeyPriority, "priority"},
    {KeyMode, "mode"},
};

// Makes header matching indifferent to case and spacing: "  IP   Address " becomes "ip address".
QString canonicalHeader(const QString &cell)
{
    return Csv::unguardCell(cell).simplified().toLower();
}

// Taking the table by reference keeps its size N, so one function serves both tables. The result
// is an int rather than a Column because -1 stands for no match.
template <size_t N>
int columnNamed(const QString &header, const ColumnName (&names)[N])
{
    const QString h = canonicalHeader(header);
    for (const ColumnName &c : names)
        if (h == QLatin1String(c.name))
            return c.column;
    return -1;
}

// Where each column is in a file (-1 when absent), from its header.
struct Header
{
    // Indexed by Column; each value is a position counted from 0 in the record's fields.
    int at[ColumnCount];
    QStringList written; // the header cells as the file has them

    Header() { std::fill(std::begin(at), std::end(at), -1); }
    bool has(Column c) const { return at[c] >= 0; }
    // Gives the file's own spelling for use in problems, and an empty text when the column is
    // absent.
    QString nameOf(Column c) const { return has(c) ? written.value(at[c]).trimmed() : QString(); }
    // The cell of a record, apostrophe guard taken off.
    QString cell(const Csv::Record &r, Column c) const
    {
        // A record shorter than the header gives an empty cell through value(), the same as an
        // absent column, so the readers treat both cases alike.
        return has(c) ? Csv::unguardCell(r.fields.value(at[c])) : QString();
    }
};

// An unknown column is only a notice, but a column given twice is a problem, because it is then
// unclear which cell counts. planImport stops at any problem found here. Blank header cells are
// passed over.
template <size_t N>
Header readHeader(const Csv::Record &record, const ColumnName (&names)[N], bool keysFile, QVector<Problem> &problems,
                  QVector<Problem> &notices)
{
    Header h;
    h.written = record.fields;
    for (int i = 0; i < record.fields.size(); ++i) {
        const QString written = record.fields.at(i).trimmed();
        if (written.isEmpty())
            continue;
        const QString shown = OutsideText::excerpt(written);
        const int c = columnNamed(written, names);
        if (c < 0) {
            notices.append({record.line, shown,
                            QCoreApplication::translate("StationCsv", "This column is not known and is left out."),
                            keysFile});
        } else if (h.at[c] >= 0) {
            // Positions are kept from 0 and shown from 1: with "ip" in the third column and
            // "address" in the fifth, the message about "address" names column 3.
            problems.append(
                {record.line, shown,
                 QCoreApplication::translate("StationCsv", "This column is there twice: it is also column %1.")
                     .arg(h.at[c] + 1),
                 keysFile});
        } else {
            h.at[c] = i;
        }
    }
    return h;
}

// Accepts ASCII digits only, where QChar::isDigit would also take digits of other scripts. An
// empty text is not a number.
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A station number from "105" or "CID 105" (the identifier rule); 0 and
// *problem set when the text is neither or the number is out of range.
int stationNumber(const QString &text, QString *problem)
{
    QString digits;
    if (allDigits(text)) {
        digits = text;
    } else {
        // Anything but exactly two parts, the station prefix and plain digits leaves digits empty,
        // and that is what the next check reports.
        const Identifier id = splitIdentifier(text);
        if (id.parts.size() == 2 && id.prefix() == QLatin1String(Protocol::stationPrefix) && allDigits(id.numberText()))
            digits = id.numberText();
    }
    if (digits.isEmpty()) {
        *problem = QCoreApplication::translate(
                       "StationCsv", "\"%1\" is not a station identifier: write a number or \"CID\" and a number.")
                       .arg(OutsideText::excerpt(text));
        return 0;
    }
    // Long texts of digits would overflow: they are out of range anyway.
    const int number = digits.size() > 9 ? -1 : decimalOrZero(digits);
    // The -1 set for more than nine digits is meant to fall to this range check, so that case
    // needs no message of its own. The message quotes the text as written.
    if (number < Protocol::stationNumbers.min || number > Protocol::stationNumbers.max) {
        *problem = QCoreApplication::translate("StationCsv", "The station number %1 is outside %2 to %3.")
                       .arg(OutsideText::excerpt(text))
                       .arg(Protocol::stationNumbers.min)
                       .arg(Protocol::stationNumbers.max);
        return 0;
    }
    return number;
}

// The running number of the next name "<model>-<n>" made for a nameless
// station: above every such name already in the project or in the file.
class NameCounters
{
public:
    // The pattern is anchored at both ends, so "KVT16-3a" is ignored and "KVT16N-3" counts for
    // KVT16N alone. At most nine digits are matched, which keeps toInt() from overflowing.
    void see(const QString &name)
    {
        static const QRegularExpression pattern(QStringLiteral("^(KVT16N|KVT16|KVT32|RM1)-(\\d{1,9})$"));
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch()) {
            int &highest = m_highest[m.captured(1)];
            highest = std::max(highest, m.captured(2).toInt());
        }
    }
    // A model not seen yet starts from the 0 that operator[] inserts, so its first name ends in
    // -1. After "KVT16-6" was seen, two calls give "KVT16-7" and "KVT16-8". Each call uses up a
    // number, so call it only for a name that will be used.
    QString next(StationModel model)
    {
        const QString text = stationModelText(model);
        return text + QLatin1Char('-') + QString::number(++m_highest[text]);
    }

private:
    QHash<QString, int> m_highest;
};

// One line of the stations file as read. Lines with problems are kept as well, so that their
// identifiers still match key rows and their numbers can be listed as skipped.
struct StationRow
{
    int line = 0;
    QString id;
    QString name;
    QString ip;
    QString mask;
    QString gateway;
    StationModel model = StationModel::None;
    QString modelText; // as written
    QString keysCount; // as written
    // Cleared by addProblem and never set again; planImport makes no station of a row where it is
    // false.
    bool valid = true;
};

struct KeyRow
{
    int line = 0;
    StationKey key;
};

// With a row, the problem also bars that row from the import. With a null row it is only recorded:
// a bad line of the keys file makes no station invalid by itself.
void addProblem(ImportPlan &plan, StationRow *row, int line, const QString &column, const QString &text,
                bool keysFile = false)
{
    // The column as the file names it: outside text.
    plan.problems.append({line, OutsideText::excerpt(column), text, keysFile});
    if (row)
        row->valid = false;
}

// Gives one row for each record after the header, valid or not, in file order. The checks of a row
// do not stop at the first failure, so one pass reports what is wrong in each of its columns.
QVector<StationRow> readStationRows(const Csv::Table &file, const Header &h, const QVector<Station> &project,
                                    ImportPlan &plan)
{
    QHash<QString, QString> projectIds; // id -> name
    // Keyed by the numeric address, so the comparison does not depend on how an address is
    // written. The pointers lead into project, which must not change while this map is in use.
    QHash<quint32, const Station *> projectAddresses;
    for (const Station &s : project) {
        if (!projectIds.contains(s.id))
            projectIds.insert(s.id, s.name);
        quint32 value = 0;
        if (Address::parse(s.ip, &value) && !projectAddresses.contains(value))
            projectAddresses.insert(value, &s);
    }
    QHash<QString, int> fileIds;       // id -> first line
    QHash<quint32, int> fileAddresses; // address -> first line

    QVector<StationRow> rows;
    rows.reserve(file.records.size() - 1);
    TextPool pool; // masks and gateways, mostly one or two of each
    // Record 0 is the header. The caller has made sure that it exists, which also keeps the
    // reserve above from going negative.
    for (int r = 1; r < file.records.size(); ++r) {
        const Csv::Record &record = file.records.at(r);
        StationRow row;
        row.line = record.line;

        int extra = 0;
        // Only cells with content count as extra, so separators trailing at the end of a line do
        // no harm.
        for (int i = h.written.size(); i < record.fields.size(); ++i)
            if (!record.fields.at(i).trimmed().isEmpty())
                ++extra;
        if (extra > 0)
            addProblem(plan, &row, row.line, QString(),
                       QCoreApplication::translate("StationCsv", "Values beyond the header's columns on this line: %n.",
                                                   nullptr, extra));

        const QString idText = h.cell(record, Id).trimmed();
        if (idText.isEmpty()) {
            addProblem(plan, &row, row.line, h.nameOf(Id),
                       QCoreApplication::translate("StationCsv", "The identifier is missing."));
        } else {
            QString problem;
            const int number = stationNumber(idText, &problem);
            if (number == 0) {
                addProblem(plan, &row, row.line, h.nameOf(Id), problem);
            } else {
                // The identifier is rebuilt from the number, so "105" and "CID 105" become the
                // same text and are caught as duplicates. It is set before the duplicate checks,
                // so a refused row has it too.
                row.id = Protocol::identifier(Protocol::Kind::Station, number);
                const auto inProject = projectIds.constFind(row.id);
                const auto inFile = fileIds.constFind(row.id);
                if (inProject != projectIds.constEnd())
                    addProblem(plan, &row, row.line, h.nameOf(Id),
                               QCoreApplication::translate("StationCsv", "%1 is already in the project (%2).")
                                   .arg(OutsideText::excerpt(row.id), inProject.value()));
                else if (inFile != fileIds.constEnd())
                    addProblem(plan, &row, row.line, h.nameOf(Id),
                               QCoreApplication::translate("StationCsv", "%1 is also on line %2.")
                                   .arg(OutsideText::excerpt(row.id))
                                   .arg(inFile.value()));
                else
                    fileIds.insert(row.id, row.line);
            }
        }

        row.ip = h.cell(record, Ip).trimmed();
        quint32 address = 0;
        if (row.ip.isEmpty()) {
            addProblem(plan, &row, row.line, h.nameOf(Ip),
                       QCoreApplication::translate("StationCsv", "The address is missing."));
        } else if (!Address::parse(row.ip, &address)) {
            addProblem(plan, &row, row.line, h.nameOf(Ip),
                       QCoreApplication::translate("StationCsv", "\"%1\" is not an IPv4 address.").arg(OutsideText::excerpt(row.ip)));
        } else {
            // The project is looked at before the file, so an address taken in both is reported
            // once, with the project's station.
            const auto inProject = projectAddresses.constFind(address);
            const auto inFile = fileAddresses.constFind(address);
            if (inProject != projectAddresses.constEnd())
                addProblem(plan, &row, row.line, h.nameOf(Ip),
                           QCoreApplication::translate("StationCsv", "%1 is already the address of %2 (%3).")
                               .arg(OutsideText::excerpt(row.ip), inProject.value()->id, inProject.value()->name));
            else if (inFile != fileAddresses.constEnd())
                addProblem(plan, &row, row.line, h.nameOf(Ip),
                           QCoreApplication::translate("StationCsv", "%1 is also the address on line %2.")
                               .arg(OutsideText::excerpt(row.ip))
                               .arg(inFile.value()));
            else
                fileAddresses.insert(address, row.line);
        }

        // An absent column, a short line and a blank cell all come to an empty text here and take
        // the default, which then needs no check.
        row.mask = pool.text(h.cell(record, Mask).trimmed());
        if (row.mask.isEmpty())
            row.mask = QStringLiteral("255.255.255.0");
        else if (!Address::isNetworkMask(row.mask))
            addProblem(
                plan, &row, row.line, h.nameOf(Mask),
                QCoreApplication::translate(
                    "StationCsv", "\"%1\" is not a network mask: a mask is ones, then zeros, such as 255.255.255.0.")
                    .arg(OutsideText::excerpt(row.mask)));

        row.gateway = pool.text(h.cell(record, Gateway).trimmed());
        if (row.gateway.isEmpty())
            row.gateway = QStringLiteral("0.0.0.0");
        else if (!isIpv4Address(row.gateway))
            addProblem(plan, &row, row.line, h.nameOf(Gateway),
                       QCoreApplication::translate("StationCsv", "\"%1\" is not an IPv4 address.").arg(OutsideText::excerpt(row.gateway)));

        // An empty model is allowed and stays None; planImport then chooses one if the row needs a
        // name or keys. Only a text that names no known model is a problem.
        row.modelText = h.cell(record, Model).trimmed();
        if (!row.modelText.isEmpty()) {
            row.model = stationModelNamed(row.modelText);
            if (row.model == StationModel::None)
                addProblem(
                    plan, &row, row.line, h.nameOf(Model),
                    QCoreApplication::translate(
                        "StationCsv", "The model \"%1\" is not known: the models are KVT16, KVT16N, KVT32 and RM1.")
                        .arg(OutsideText::excerpt(row.modelText)));
        }

        // Unlike the other cells, the name is not trimmed, so spaces kept by quotes stay part of
        // it, and a name made only of such spaces does not count as missing.
        row.name = h.cell(record, Name);
        // Kept as text: it can only be compared with the key rows once those are read.
        row.keysCount = h.cell(record, Keys).trimmed();
        rows.append(row);
    }
    return rows;
}

// The key rows of the keys file, by station id, in file order.
QHash<QString, QVector<KeyRow>> readKeyRows(const Csv::Table &file, const Header &h,
                                            const QHash<QString, StationRow *> &stationsById,
                                            const QVector<Station> &project, ImportPlan &plan)
{
    // Keyed by the rebuilt identifier, so rows that write one station as "105" and as "CID 105"
    // end up in the same list.
    QHash<QString, QVector<KeyRow>> keys;
    TextPool pool; // key columns repeat a few values, as in a project file
    for (int r = 1; r < file.records.size(); ++r) {
        const Csv::Record &record = file.records.at(r);
        const QString stationText = h.cell(record, KeyStation).trimmed();
        const QString column = h.nameOf(KeyStation);
        if (stationText.isEmpty()) {
            addProblem(plan, nullptr, record.line, column,
                       QCoreApplication::translate("StationCsv", "The station is missing."), true);
            continue;
        }
        QString problem;
        const int number = stationNumber(stationText, &problem);
        if (number == 0) {
            addProblem(plan, nullptr, record.line, column, problem, true);
            continue;
        }
        const QString id = Protocol::identifier(Protocol::Kind::Station, number);
        // stationsById also holds stations refused for other reasons, so their key rows pass here
        // and do not add a second, misleading problem about a missing station.
        if (!stationsById.contains(id)) {
            // This scan of the project only chooses the wording; the key row is left out in both
            // cases.
            bool inProject = false;
            for (const Station &s : project)
                if (s.id == id)
                    inProject = true;
            addProblem(
                plan, nullptr, record.line, column,
                inProject
                    ? QCoreApplication::translate(
                          "StationCsv", "%1 is not in the stations file: an import never changes the stations "
                                        "of the project.")
                          .arg(id)
                    : QCoreApplication::translate("StationCsv", "There is no station %1 in the stations file.").arg(id),
                true);
            continue;
        }
        KeyRow row;
        row.line = record.line;
        // As the editor's setters take them: the text unchanged (libcsv has
        // dropped the spaces around an unquoted cell, a quoted one keeps them).
        row.key.number = pool.text(h.cell(record, KeyNumber));
        row.key.name = pool.text(h.cell(record, KeyLabel));
        row.key.function = pool.text(h.cell(record, KeyFunction));
        row.key.assigned = pool.text(h.cell(record, KeyAssignment));
        row.key.priority = pool.text(h.cell(record, KeyPriority));
        row.key.mode = pool.text(h.cell(record, KeyMode));
        // operator[] makes the list at a station's first row. A station without rows therefore has
        // no entry, and planImport relies on that to tell the two apart.
        keys[id].append(row);
    }
    return keys;
}

// Carries the parser's own error and line over to the plan; no column can be named, as no header
// was read.
Problem unreadable(const Csv::Table &file, bool keysFile)
{
    return {file.errorLine, QString(), file.error, keysFile};
}

} // namespace

// A file is a keys file only with a station column and without an address column. Any other
// header, even one with neither, counts as a stations file, so that planImport can say which
// columns are missing.
FileKind kindOf(const Csv::Table &table)
{
    if (table.records.isEmpty())
        return FileKind::Stations;
    bool station = false;
    bool ip = false;
    for (const QString &cell : table.records.first().fields) {
        station = station || columnNamed(cell, keyColumns) == KeyStation;
        ip = ip || columnNamed(cell, stationColumns) == Ip;
    }
    return station && !ip ? FileKind::Keys : FileKind::Stations;
}

namespace {

// The check of the whole project as it will be, its findings about the
// stations added (the groups' are not theirs), and the groups their keys
// call that the project lacks.
void countChecks(ImportPlan *plan, const QVector<Station> &project, const QVector<Group> &groups)
{
    if (plan->stations.isEmpty())
        return;
    // The project's stations come first and the added ones after them, so a position tells them
    // apart: with 10 stations in the project, index 10 is the first added one. The filter on
    // f.index below depends on this order.
    QVector<Station> all = project;
    all.reserve(project.size() + plan->stations.size());
    for (const ImportedStation &s : qAsConst(plan->stations))
        all.append(s.station);
    const QSet<QString> targets = targetIdentities({}, groups);
    QSet<QString> listed;
    for (const ImportedStation &s : qAsConst(plan->stations)) {
        for (const StationKey &k : s.station.keys) {
            if (!callsMissingTarget(k.function, k.assigned, targets))
                continue;
            const QString identity = identifierIdentity(k.assigned);
            // Only missing groups are listed. The set keeps each to one entry, and the list keeps
            // the order in which the keys first call them.
            if (identity.startsWith(QLatin1String(Protocol::groupPrefix) + QLatin1Char(' '))
                && !listed.contains(identity)) {
                listed.insert(identity);
                plan->missingGroups.append(identity);
            }
        }
    }
    // One counter for each kind, indexed by the kind's number; plan->checks then gets the kinds
    // that occurred, in the order of their numbers.
    int counts[kFindingKinds] = {};
    for (const VerificationFinding &f : projectFindings(all, groups))
        if (!f.aboutGroup && f.index >= project.size())
            ++counts[int(f.kind)];
    for (int k = 0; k < kFindingKinds; ++k) {
        if (counts[k] == 0)
            continue;
        plan->checks.append({FindingKind(k), counts[k]});
        // Errors are added up besides being listed in checks, so checkErrors is a part of those
        // counts and not an addition to them.
        if (severityOf(FindingKind(k)) == FindingSeverity::Error)
            plan->checkErrors += counts[k];
    }
}

} // namespace

// keysTable may be null when there is no keys file. A fatal plan returns early and holds no
// stations; any other problem with a station row costs only that row, and the rest are still
// planned. Nothing is added to the project here: the stations are only put in the plan.
ImportPlan planImport(const Csv::Table &stationsTable, const Csv::Table *keysTable, const QVector<Station> &project,
                      const QVector<Group> &groups)
{
    ImportPlan plan;
    if (!stationsTable.ok) {
        plan.fatal = true;
        plan.problems.append(unreadable(stationsTable, false));
    }
    // Checked before returning for the first table, so that two unreadable files are both reported
    // at once.
    if (keysTable && !keysTable->ok) {
        plan.fatal = true;
        plan.problems.append(unreadable(*keysTable, true));
    }
    if (plan.fatal)
        return plan;
    if (stationsTable.records.isEmpty()) {
        plan.fatal = true;
        plan.problems.append(
            {0, QString(), QCoreApplication::translate("StationCsv", "The stations file is empty."), false});
        return plan;
    }

    const Header header = readHeader(stationsTable.records.first(), stationColumns, false, plan.problems, plan.notices);
    Header keyHeader;
    if (keysTable && !keysTable->records.isEmpty())
        keyHeader = readHeader(keysTable->records.first(), keyColumns, true, plan.problems, plan.notices);
    const int headerLine = stationsTable.records.first().line;
    // The file has no cell to quote for a column it lacks, so the problem shows the column's first
    // name from the table.
    for (Column required : {Id, Ip})
        if (!header.has(required))
            plan.problems.append({headerLine, QLatin1String(stationColumns[required == Id ? 0 : 4].name),
                                  QCoreApplication::translate("StationCsv", "This column is missing; it is required."),
                                  false});
    if (keysTable && !keysTable->records.isEmpty() && !keyHeader.has(KeyStation))
        plan.problems.append({keysTable->records.first().line, QStringLiteral("station"),
                              QCoreApplication::translate("StationCsv", "This column is missing; it is required."),
                              true});
    if (!plan.problems.isEmpty()) {
        // A header at fault leaves no line that could be read right.
        plan.fatal = true;
        return plan;
    }

    QVector<StationRow> rows = readStationRows(stationsTable, header, project, plan);
    if (rows.isEmpty())
        plan.notices.append(
            {0, QString(), QCoreApplication::translate("StationCsv", "The stations file lists no stations."), false});

    // The pointers lead into rows, so rows must not grow while byId is in use. For an identifier
    // given twice the first row is kept; the later one is already invalid.
    QHash<QString, StationRow *> byId;
    for (StationRow &row : rows)
        if (!row.id.isEmpty() && !byId.contains(row.id))
            byId.insert(row.id, &row);
    QHash<QString, QVector<KeyRow>> keyRows;
    if (keysTable && !keysTable->records.isEmpty()) {
        keyRows = readKeyRows(*keysTable, keyHeader, byId, project, plan);
        // The number of keys the stations file gives must be the number of rows.
        for (StationRow &row : rows) {
            // Only the row that owns the identifier is compared, so a duplicate line does not get
            // a second problem about key rows that belong to the first.
            if (row.keysCount.isEmpty() || row.id.isEmpty() || byId.value(row.id) != &row)
                continue;
            // A station without an entry counts as 0 rows, so "12" in the stations file with no
            // key rows is reported. The length test below keeps toInt() from being asked for a
            // number too long for an int.
            const int rowsFound = keyRows.value(row.id).size();
            if (!allDigits(row.keysCount))
                addProblem(
                    plan, &row, row.line, header.nameOf(Keys),
                    QCoreApplication::translate("StationCsv", "\"%1\" is not a number of keys.").arg(OutsideText::excerpt(row.keysCount)));
            else if (row.keysCount.size() > 9 || row.keysCount.toInt() != rowsFound)
                addProblem(plan, &row, row.line, header.nameOf(Keys),
                           QCoreApplication::translate(
                               "StationCsv", "Keys for this station in the keys file: %n, not %1.", nullptr, rowsFound)
                               .arg(OutsideText::excerpt(row.keysCount)));
        }
    }

    // Problems in the order of the files' lines, the stations file first.
    std::stable_sort(plan.problems.begin(), plan.problems.end(), [](const Problem &a, const Problem &b) {
        // Needed because the mismatches in the number of keys concern the stations file but are
        // added after the problems of the keys file. Being stable, the sort leaves the problems of
        // one line in the order they were found.
        return a.keysFile != b.keysFile ? !a.keysFile : a.line < b.line;
    });

    NameCounters counters;
    for (const Station &s : project)
        counters.see(s.name);
    for (const StationRow &row : rows)
        counters.see(row.name);

    for (const StationRow &row : rows) {
        if (!row.valid) {
            plan.skippedLines.append(row.line);
            continue;
        }
        // Named as "Add device" names a station of the model: KVT16, its first model, by default.
        const QString name = row.name.isEmpty()
                                 ? counters.next(row.model == StationModel::None ? StationModel::KVT16 : row.model)
                                 : row.name;
        ImportedStation imported;
        imported.line = row.line;
        const auto fileKeys = keyRows.constFind(row.id);
        // Keys count as given when the file has rows for the station or its count is "0", which
        // says it has none. A station that is simply absent from the keys file, with no count,
        // gets the keys of a model instead.
        const bool keysGiven = keysTable && (fileKeys != keyRows.constEnd() || row.keysCount == QLatin1String("0"));
        if (keysGiven) {
            imported.keysFromFile = true;
            imported.station = newStation(name, row.id, row.ip, StationModel::None);
            if (fileKeys != keyRows.constEnd()) {
                imported.station.keys.reserve(fileKeys->size());
                for (const KeyRow &k : *fileKeys) {
                    StationKey key = k.key;
                    // The file carries no uid, so each key gets a new one here.
                    key.uid = newKeyUid();
                    imported.station.keys.append(key);
                }
                // Counts the rows that were taken, so key rows of skipped stations are not in it.
                plan.keyRows += fileKeys->size();
            }
        } else {
            // As "Add device" gives keys: every station it makes is of a
            // model, its first one unless another is chosen.
            StationModel model = row.model != StationModel::None ? row.model : stationModelFromName(name);
            // The last resort, when neither the model column nor the name tells the model.
            if (model == StationModel::None)
                model = StationModel::KVT16;
            imported.model = stationModelText(model);
            imported.station = newStation(name, row.id, row.ip, model);
        }
        imported.station.mask = row.mask;
        imported.station.gateway = row.gateway;
        plan.stations.append(imported);
    }
    // Comes last because it checks the project together with the finished list of added stations.
    countChecks(&plan, project, groups);
    return plan;
}

// The texts stand in the order of the codes, since the code's character minus '1' is the index:
// '3' gives 2, "Circular bond". A new code needs its text at the matching place. The translation
// is looked up at each call, so it follows the current language. An unknown code gives an empty
// text.
QString functionText(const QString &code)
{
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("StationCsv", "Direct connection: duplex"),
        QT_TRANSLATE_NOOP("StationCsv", "Group communication"),
        QT_TRANSLATE_NOOP("StationCsv", "Circular bond"),
        QT_TRANSLATE_NOOP("StationCsv", "Conference call"),
        QT_TRANSLATE_NOOP("StationCsv", "Telephone communications"),
        QT_TRANSLATE_NOOP("StationCsv", "Direct connection: simplex"),
        QT_TRANSLATE_NOOP("StationCsv", "Hung up"),
    };
    const Protocol::FunctionCode *f = Protocol::functionCode(code);
    return f ? QCoreApplication::translate("StationCsv", texts[f->code - '1']) : QString();
}

// The headings are the first names in stationColumns, so planImport reads the file back. There is
// no model column; the keys come from the second file, and the count written here lets an import
// notice missing key rows. guardCell is undone by Header::cell.
QByteArray stationsFile(const QVector<Station> &stations, char separator)
{
    QByteArray out = Csv::utf8Bom();
    out += Csv::recordLine({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("ip"), QStringLiteral("mask"),
                            QStringLiteral("gateway"), QStringLiteral("keys")},
                           separator);
    for (const Station &s : stations)
        out += Csv::recordLine({Csv::guardCell(s.id), Csv::guardCell(s.name), Csv::guardCell(s.ip),
                                Csv::guardCell(s.mask), Csv::guardCell(s.gateway), QString::number(s.keys.size())},
                               separator);
    return out;
}

// A station without keys has no line here. Its count of 0 in the stations file is what tells an
// import that it has none, so the two files belong together.
QByteArray keysFile(const QVector<Station> &stations, char separator)
{
    QByteArray out = Csv::utf8Bom();
    out += Csv::recordLine({QStringLiteral("station"), QStringLiteral("number"), QStringLiteral("label"),
                            QStringLiteral("function"), QStringLiteral("function text"), QStringLiteral("assignment"),
                            QStringLiteral("priority"), QStringLiteral("mode")},
                           separator);
    for (const Station &s : stations)
        for (const StationKey &k : s.keys)
            out += Csv::recordLine({Csv::guardCell(s.id), Csv::guardCell(k.number), Csv::guardCell(k.name),
                                    Csv::guardCell(k.function), Csv::guardCell(functionText(k.function)),
                                    Csv::guardCell(k.assigned), Csv::guardCell(k.priority), Csv::guardCell(k.mode)},
                                   separator);
    return out;
}

// "site.csv" gives "site-keys.csv" and "site" gives "site-keys.csv" too. Only the last suffix is
// cut, with 1 more character for its dot; the folder part stays as it is.
QString keysPathFor(const QString &stationsPath)
{
    const QFileInfo info(stationsPath);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? stationsPath : stationsPath.left(stationsPath.size() - suffix.size() - 1);
    return base + QStringLiteral("-keys.") + (suffix.isEmpty() ? QStringLiteral("csv") : suffix);
}

} // namespace StationCsv
