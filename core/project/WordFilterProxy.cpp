/*
 * Shows the source rows in which each word of the filter text is found. A new text or new roles
 * run the filter again, which asks filterAcceptsRow() about the source rows; that finds the role
 * ids by name, gathers the row's texts and leaves the verdict to holdsEveryWord().
 */
#include "project/WordFilterProxy.h"

#include <QRegularExpression>

WordFilterProxy::WordFilterProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // A new list under the filter counts again too.
    connect(this, &QAbstractItemModel::rowsInserted, this, &WordFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &WordFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &WordFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &WordFilterProxy::countChanged);
}

void WordFilterProxy::setFilterText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Skipping empty parts drops what white space at either end would give, so a text of spaces
    // alone leaves no words and lets all rows through.
    m_words = text.split(space, Qt::SkipEmptyParts);
    invalidateFilter();
    emit filterTextChanged();
    emit countChanged();
}

void WordFilterProxy::setRoles(const QStringList &roles)
{
    if (roles == m_roles)
        return;
    m_roles = roles;
    invalidateFilter();
    emit rolesChanged();
    emit countChanged();
}

QVector<int> WordFilterProxy::roleIds() const
{
    QVector<int> ids;
    if (!sourceModel())
        return ids;
    const QHash<int, QByteArray> names = sourceModel()->roleNames();
    for (const QString &role : m_roles) {
        // QHash::key() searches by value and gives the -1 passed here for a name the source lacks;
        // such a role is left out.
        const int id = names.key(role.toUtf8(), -1);
        if (id >= 0)
            ids << id;
    }
    return ids;
}

bool WordFilterProxy::holdsEveryWord(const QStringList &words, const QStringList &texts)
{
    // Different texts may hold the different words: "lab 12" passes for the texts "Lab" and "CID
    // 12".
    for (const QString &word : words) {
        bool found = false;
        for (const QString &text : texts)
            found = found || text.contains(word, Qt::CaseInsensitive);
        if (!found)
            return false;
    }
    return true;
}

bool WordFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_words.isEmpty() || !sourceModel())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    QStringList texts;
    // If the source has none of the roles, texts stays empty and no row passes once a word is
    // typed.
    for (int id : roleIds())
        texts << sourceModel()->data(index, id).toString();
    return holdsEveryWord(m_words, texts);
}

QString WordFilterProxy::textAt(int row, const QString &role) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const int id = roleNames().key(role.toUtf8(), -1);
    return id < 0 ? QString() : data(index(row, 0), id).toString();
}
