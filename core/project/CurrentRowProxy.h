// One selected row of a list, as a proxy over the list's model: the rows as
// they are, with "borderSize" (2 for the selected row, 1 for the others, the
// lists' look) and "current". The selection stays on its row as rows are
// inserted or removed before it, and goes when its row goes or the list
// starts again.
#pragma once

#include <QIdentityProxyModel>

class CurrentRowProxy : public QIdentityProxyModel
{
    Q_OBJECT
    // -1 for none.
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum { BorderSizeRole = Qt::UserRole + 100, CurrentRole };

    explicit CurrentRowProxy(QObject *parent = nullptr);

    int currentRow() const { return m_current; }
    // A row outside the list selects none.
    void setCurrentRow(int row);
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void currentRowChanged();
    void countChanged();

private:
    void moveTo(int row);
    void tellRow(int row);

    int m_current = -1;
};
