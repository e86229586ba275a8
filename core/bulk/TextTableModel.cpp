/*
 * Serves a table of texts to a view: setRows swaps in a whole new table under a model reset, and
 * data maps a role back to its column.
 */
#include "bulk/TextTableModel.h"

TextTableModel::TextTableModel(const QStringList &roles, QObject *parent) : QAbstractListModel(parent), m_roles(roles)
{
}

void TextTableModel::setRows(QVector<QStringList> rows)
{
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Emitted after the reset, when count() already gives the new size.
    if (countChanges)
        emit countChanged();
}

int TextTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TextTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    // Column 0 answers to Qt::UserRole + 1, as in roleNames; a short row gives an empty text.
    return m_rows.at(index.row()).value(role - Qt::UserRole - 1);
}

QHash<int, QByteArray> TextTableModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i).toUtf8());
    return names;
}
