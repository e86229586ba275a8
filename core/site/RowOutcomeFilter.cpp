/*
 * Narrows and orders a list by the colour and the result kind of its rows, without changing the
 * list. The setters store a choice, have the base class filter or sort again, and only then
 * signal, so that listeners read the new rows. The base class calls back filterAcceptsRow() and
 * lessThan(), which take both values from the source by role name.
 */
#include "site/RowOutcomeFilter.h"

#include "site/StationResult.h"

RowOutcomeFilter::RowOutcomeFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // A scan's report or a round's result changes a row: it moves or goes by itself.
    setDynamicSortFilter(true);
    // The count is not stored but read from rowCount(), so these signals of the proxy itself have
    // to announce it.
    connect(this, &QAbstractItemModel::rowsInserted, this, &RowOutcomeFilter::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &RowOutcomeFilter::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &RowOutcomeFilter::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &RowOutcomeFilter::countChanged);
}

void RowOutcomeFilter::setRows(QAbstractItemModel *rows)
{
    if (rows == sourceModel())
        return;
    // Otherwise the former list's insertions would still run the check below.
    disconnect(m_rolesConnection);
    setSourceModel(rows);
    m_roles = rows ? rows->roleNames().size() : 0;
    // The list's added columns come with its service, maybe after this:
    // the views above read the roles again.
    if (rows) {
        // Runs at each insertion, so it resets only when the number of roles differs from the one
        // remembered.
        const auto rolesCame = [this] {
            const int roles = sourceModel()->roleNames().size();
            if (roles == m_roles)
                return;
            m_roles = roles;
            beginResetModel();
            endResetModel();
        };
        m_rolesConnection = connect(rows, &QAbstractItemModel::rowsInserted, this, rolesCame);
    }
    // Column 0 merely switches sorting on; lessThan() looks at the rows and the key, not at the
    // column.
    sort(m_sortedBy == ListOrder ? -1 : 0);
    emit rowsChanged();
    emit countChanged();
}

void RowOutcomeFilter::setColourShown(const QString &colour)
{
    if (colour == m_colour)
        return;
    // Two choices make up filtering(), so it is compared before and after: from "red" to "green"
    // it stays true and is not announced.
    const bool was = filtering();
    m_colour = colour;
    invalidateFilter();
    emit colourShownChanged();
    if (was != filtering())
        emit filteringChanged();
    emit countChanged();
}

void RowOutcomeFilter::setResultShown(int kind)
{
    if (kind == m_result)
        return;
    const bool was = filtering();
    m_result = kind;
    invalidateFilter();
    emit resultShownChanged();
    if (was != filtering())
        emit filteringChanged();
    emit countChanged();
}

// A key out of range is ignored without a signal.
void RowOutcomeFilter::setSortedBy(int key)
{
    if (key < ListOrder || key > ByResult || key == m_sortedBy)
        return;
    m_sortedBy = key;
    // Column -1 keeps the list's own order; a new key sorts again.
    sort(-1);
    // The base class skips a sort by the same column and order while it sorts dynamically, so
    // going from ByColour to ByResult needs the step through -1 above.
    if (key != ListOrder)
        sort(0);
    emit sortedByChanged();
}

int RowOutcomeFilter::colourRank(const QString &colour)
{
    if (colour == QLatin1String("red"))
        return 0;
    if (colour == QLatin1String("green"))
        return 2;
    // Grey, and also an empty or unknown colour, goes between red and green.
    return 1;
}

int RowOutcomeFilter::resultRank(int kind)
{
    // What wants the user first: the sent and not confirmed, the failed,
    // the not (fully) sent, the running, the good, the rows of no round.
    switch (kind) {
    case StationResult::NoAnswer: return 0;
    case StationResult::Refused: return 1;
    case StationResult::Failed: return 2;
    case StationResult::Stopped: return 3;
    case StationResult::NotSent: return 4;
    case StationResult::Sent: return 5;
    case StationResult::Sending: return 6;
    case StationResult::Paused: return 7;
    case StationResult::Waiting: return 8;
    case StationResult::AcknowledgedLate: return 9;
    case StationResult::Acknowledged: return 10;
    // None lands here, which is also what kindOf() gives when the list has no result column.
    default: return 11;
    }
}

// Both choices must hold. Acknowledged lets late answers through as well, whereas AcknowledgedLate
// shows the late ones alone.
bool RowOutcomeFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_colour.isEmpty() && colourOf(sourceRow) != m_colour)
        return false;
    if (m_result == everyResult)
        return true;
    const int kind = kindOf(sourceRow);
    if (m_result == StationResult::Acknowledged)
        return kind == StationResult::Acknowledged || kind == StationResult::AcknowledgedLate;
    return kind == m_result;
}

// The indexes are the source's, so comparing row numbers on a tie keeps the list's own order
// within a rank.
bool RowOutcomeFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int a = m_sortedBy == ByColour ? colourRank(colourOf(left.row())) : resultRank(kindOf(left.row()));
    const int b = m_sortedBy == ByColour ? colourRank(colourOf(right.row())) : resultRank(kindOf(right.row()));
    if (a != b)
        return a < b;
    return left.row() < right.row();
}

// Searches the names in reverse, from name to number, and gives -1 for a missing role or no list.
int RowOutcomeFilter::role(const char *name) const
{
    // Looked up each time: a list's added columns come with its service.
    return sourceModel() ? sourceModel()->roleNames().key(QByteArray(name), -1) : -1;
}

// Without the role the colour is empty, so any chosen colour hides the row.
QString RowOutcomeFilter::colourOf(int sourceRow) const
{
    const int r = role("colorStatus");
    return r < 0 ? QString() : sourceModel()->data(sourceModel()->index(sourceRow, 0), r).toString();
}

int RowOutcomeFilter::kindOf(int sourceRow) const
{
    const int r = role("resultKind");
    return r < 0 ? int(StationResult::None) : sourceModel()->data(sourceModel()->index(sourceRow, 0), r).toInt();
}
