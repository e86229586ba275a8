// The rows of a list that hold every word typed: what a picker shows as
// one types in its filter field. Each word (split at white space) must
// appear, in any case, in one of the row's texts under `roles`; no words,
// every row. A proxy over the list's model, so that the list itself stays
// the one the core keeps up to date.
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

class WordFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // The names of the roles whose texts the words are looked for in.
    Q_PROPERTY(QStringList roles READ roles WRITE setRoles NOTIFY rolesChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit WordFilterProxy(QObject *parent = nullptr);

    QString filterText() const { return m_text; }
    void setFilterText(const QString &text);
    QStringList roles() const { return m_roles; }
    void setRoles(const QStringList &roles);
    int count() const { return rowCount(); }

    // A shown row's text under a role; empty outside the rows.
    Q_INVOKABLE QString textAt(int row, const QString &role) const;

    // Whether every word is in one of the texts (case aside).
    static bool holdsEveryWord(const QStringList &words, const QStringList &texts);

signals:
    void filterTextChanged();
    void rolesChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVector<int> roleIds() const;

    QString m_text;
    QStringList m_words;
    QStringList m_roles;
};
