/*
 * Keeps a single selected row over the source model and adds two roles computed from it. The
 * constructor's connections listen to the proxy's own model signals, so the selection is
 * renumbered whenever rows move under it, while deliberate changes go through moveTo, which tells
 * the two affected rows to redraw.
 */
#include "project/CurrentRowProxy.h"

CurrentRowProxy::CurrentRowProxy(QObject *parent)
    : QIdentityProxyModel(parent)
{
    auto counted = [this] { emit countChanged(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, [this, counted](const QModelIndex &, int first, int last) {
        // With none selected, -1 is below any first row and stays put. Row 3 becomes 5 when rows 1
        // to 2 are inserted.
        if (m_current >= first) {
            m_current += last - first + 1;
            emit currentRowChanged();
        }
        counted();
    });
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (m_current < first)
            return;
        // Past the removed range it shifts up: 5 becomes 3 when rows 1 to 2 go. Inside the range
        // it becomes -1.
        m_current = m_current > last ? m_current - (last - first + 1) : -1;
        emit currentRowChanged();
    });
    connect(this, &QAbstractItemModel::rowsRemoved, this, counted);
    connect(this, &QAbstractItemModel::modelReset, this, [this, counted] {
        if (m_current >= 0) {
            m_current = -1;
            emit currentRowChanged();
        }
        counted();
    });
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this, counted] {
        moveTo(-1);
        counted();
    });
}

void CurrentRowProxy::setCurrentRow(int row)
{
    moveTo(row >= 0 && row < rowCount() ? row : -1);
}

void CurrentRowProxy::moveTo(int row)
{
    if (row == m_current)
        return;
    const int before = m_current;
    // Set before either row is announced, so that a view reading back gets the new answer for
    // both.
    m_current = row;
    tellRow(before);
    tellRow(row);
    emit currentRowChanged();
}

void CurrentRowProxy::tellRow(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, 0), {BorderSizeRole, CurrentRole});
}

QVariant CurrentRowProxy::data(const QModelIndex &index, int role) const
{
    if (role == BorderSizeRole)
        return index.isValid() && index.row() == m_current ? 2 : 1;
    if (role == CurrentRole)
        return index.isValid() && index.row() == m_current;
    return QIdentityProxyModel::data(index, role);
}

QHash<int, QByteArray> CurrentRowProxy::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(BorderSizeRole, "borderSize");
    names.insert(CurrentRole, "current");
    return names;
}
