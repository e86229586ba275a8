/*
 * Filters and orders the rows of a list by the state the journal gives each row's station. For a
 * source row the identifier is read through its role, the journal turns it into a state, and the
 * accept and compare functions decide from that. The setters can come in any order: each returns
 * early on an unchanged value, and otherwise updates the proxy before it emits its signals.
 */
#include "site/StationStateFilter.h"

#include "site/SiteJournal.h"

StationStateFilter::StationStateFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // The rows come and go with every report; the proxy keeps up by itself.
    setDynamicSortFilter(true);
    connect(this, &QAbstractItemModel::rowsInserted, this, &StationStateFilter::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &StationStateFilter::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &StationStateFilter::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &StationStateFilter::countChanged);
}

void StationStateFilter::setRows(QAbstractItemModel *rows)
{
    if (rows == sourceModel())
        return;
    // The role number belongs to the old list. It is forgotten before setSourceModel(), since
    // filtering the new rows may already ask for it.
    m_idRole = -1;
    disconnect(m_rolesConnection);
    setSourceModel(rows);
    m_roles = rows ? rows->roleNames().size() : 0;
    // A QML list model has its roles once its first row comes: the views
    // read the roles again then.
    if (rows)
        m_rolesConnection = connect(rows, &QAbstractItemModel::rowsInserted, this, [this] {
            const int roles = sourceModel()->roleNames().size();
            if (roles == m_roles)
                return;
            m_roles = roles;
            m_idRole = -1;
            beginResetModel();
            endResetModel();
        });
    // Unsorted the proxy keeps the list's own order (column -1).
    sort(m_sortedByState ? 0 : -1);
    emit rowsChanged();
    emit countChanged();
}

void StationStateFilter::setJournal(SiteJournal *journal)
{
    if (journal == m_journal)
        return;
    disconnect(m_journalConnection);
    m_journal = journal;
    if (journal)
        m_journalConnection = connect(journal, &SiteJournal::statesChanged, this, &StationStateFilter::statesChanged);
    // A new journal brings other states without signalling, so its arrival is handled like a
    // change of states.
    statesChanged();
    emit journalChanged();
}

void StationStateFilter::setStateShown(int state)
{
    if (state == m_stateShown)
        return;
    m_stateShown = state;
    invalidateFilter();
    emit stateShownChanged();
    emit countChanged();
}

void StationStateFilter::setSortedByState(bool sorted)
{
    if (sorted == m_sortedByState)
        return;
    m_sortedByState = sorted;
    sort(sorted ? 0 : -1);
    emit sortedByStateChanged();
}

QStringList StationStateFilter::shownStations() const
{
    QStringList out;
    const int n = rowCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r)
        out.append(idOf(mapToSource(index(r, 0)).row()));
    return out;
}

bool StationStateFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // Without a journal all rows pass, even when one state is asked for.
    if (m_stateShown == everyState || !m_journal)
        return true;
    const int state = stateOf(sourceRow);
    if (m_stateShown == notUpToDate)
        return state != int(StationStates::State::UpToDate);
    return state == m_stateShown;
}

bool StationStateFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Not up to date first, in the order of the states; the list's order within one.
    const auto rank = [](int state) { return state == int(StationStates::State::UpToDate) ? StationStates::kStates : state; };
    // UpToDate is 0 in the enum and ranks as 6, behind Deleted at 5: states 0, 3, 1 come out as 1,
    // 3, 0.
    const int a = rank(stateOf(left.row()));
    const int b = rank(stateOf(right.row()));
    if (a != b)
        return a < b;
    return left.row() < right.row();
}

int StationStateFilter::idRole() const
{
    // A failed lookup leaves -1, so the next call tries again; a list without roles yet is thus
    // picked up later.
    if (m_idRole < 0 && sourceModel())
        m_idRole = sourceModel()->roleNames().key(QByteArrayLiteral("numberOfId"), -1);
    return m_idRole;
}

QString StationStateFilter::idOf(int sourceRow) const
{
    const QAbstractItemModel *rows = sourceModel();
    if (!rows || idRole() < 0)
        return QString();
    return rows->data(rows->index(sourceRow, 0), idRole()).toString();
}

int StationStateFilter::stateOf(int sourceRow) const
{
    // With no journal the states are all equal, and sorting falls back to the list's order.
    return m_journal ? m_journal->stateOf(idOf(sourceRow)) : int(StationStates::State::NeverWritten);
}

void StationStateFilter::statesChanged()
{
    // The states matter to the filter only when it selects by them, and to the order only when
    // sorted.
    if (m_stateShown != everyState)
        invalidateFilter();
    if (m_sortedByState)
        invalidate();
    emit countChanged();
}
