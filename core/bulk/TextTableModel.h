// Rows of texts under named roles, for the lists of a preview (what an
// import adds and its problems, the addresses a range gives): filled whole
// from the core, read by a view.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVector>

class TextTableModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit TextTableModel(const QStringList &roles, QObject *parent = nullptr);

    int count() const { return m_rows.size(); }
    // Each row holds one text per role, in the order of the roles.
    void setRows(QVector<QStringList> rows);
    const QVector<QStringList> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QStringList m_roles;
    QVector<QStringList> m_rows;
};
