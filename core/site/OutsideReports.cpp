/*
 * Keeps a bounded list of stations that reported but are not in the project, and shows it to QML
 * as a list model. The model's report parses the number, drops the project's own stations and
 * hands the rest to OutsideReports::add, which replaces, inserts or only counts. The rows stay
 * sorted by number, which the binary search in add relies on.
 */
#include "site/OutsideReports.h"

#include "common/Protocol.h"
#include "project/Project.h"

#include <algorithm>

int OutsideReports::add(const OutsideReport &report, bool *added)
{
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), report.number,
                                     [](const OutsideReport &r, int number) { return r.number < number; });
    // The first row whose number is not smaller: with rows 100 and 150, number 120 gives row 1,
    // and inserting there keeps the order.
    const int row = int(at - m_rows.begin());
    if (added)
        *added = false;
    if (at != m_rows.end() && at->number == report.number) {
        *at = report;
        return row;
    }
    if (m_rows.size() >= kMaxRows) {
        // Counts reports, not stations: one station left out twice adds 2. Stations already in the
        // list were handled above and are still updated when it is full.
        ++m_leftOut;
        return -1;
    }
    m_rows.insert(row, report);
    if (added)
        *added = true;
    return row;
}

void OutsideReports::clear()
{
    m_rows.clear();
    m_leftOut = 0;
}

OutsideReportsModel::OutsideReportsModel(QObject *parent) : QAbstractListModel(parent)
{
}

void OutsideReportsModel::setProject(Project *project)
{
    if (m_project == project)
        return;
    m_project = project;
    emit projectChanged();
}

int OutsideReportsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children. The count property reads this with the default parent.
    return parent.isValid() ? 0 : m_reports.rows().size();
}

QVariant OutsideReportsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_reports.rows().size())
        return QVariant();
    const OutsideReport &r = m_reports.rows().at(index.row());
    switch (role) {
    case NumberRole:
        return Protocol::identifier(Protocol::Kind::Station, r.number);
    case IpRole:
        return r.ip;
    case VersionRole:
        return r.version;
    case FwNameRole:
        return r.fwName;
    case MacRole:
        return r.mac;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> OutsideReportsModel::roleNames() const
{
    return {{NumberRole, "number"}, {IpRole, "ip"}, {VersionRole, "version"}, {FwNameRole, "fwName"}, {MacRole, "mac"}};
}

void OutsideReportsModel::report(const QString &idJson, const QString &versionJson, const QString &fwNameJson,
                                 const QString &macJson, const QString &ipJson)
{
    bool ok = false;
    // Takes a bare integer, spaces around it allowed: " 150 " passes, "CID 150" does not and the
    // report is dropped.
    const int number = idJson.trimmed().toInt(&ok);
    if (!ok)
        return;
    // The project's stations are the core's rows.
    if (m_project && m_project->stationWithId(Protocol::identifier(Protocol::Kind::Station, number)))
        return;
    bool added = false;
    const int row = m_reports.add({number, versionJson, fwNameJson, macJson, ipJson}, &added);
    if (row < 0) {
        emit countChanged(); // one more left out
        return;
    }
    if (added) {
        beginInsertRows(QModelIndex(), row, row);
        endInsertRows();
        emit countChanged();
    } else {
        emit dataChanged(index(row), index(row));
    }
}

void OutsideReportsModel::clear()
{
    // Nothing to clear, so the views are spared a reset.
    if (m_reports.rows().isEmpty() && m_reports.leftOut() == 0)
        return;
    beginResetModel();
    m_reports.clear();
    endResetModel();
    emit countChanged();
}
