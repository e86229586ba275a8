// Rows of a few texts each under named roles, brought to what the project
// holds by follow(): it compares the rows with the new ones and tells the
// views only what differs (rows changed in place, inserted or removed where
// they were), so that a view keeps its other delegates and a proxy over it
// (a filter, a selection) sees the change of one row as one row. The model
// is the one list a view shows; the document keeps no copy of its own.
//
// A text still shared with the record it came from is the same without a
// look at its characters, so following a site of 20,000 stations after an
// edit of one of them costs a pass of pointer comparisons.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class TextRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // The roles of the texts of a row, in their order.
    explicit TextRowsModel(QVector<QByteArray> roles, QObject *parent = nullptr);

    int count() const { return m_rows; }
    int columns() const { return m_columns; }
    // The text of a row's column; an empty one outside the rows.
    const QString &text(int row, int column) const;
    // The first role's id (Qt::UserRole + 1); the others follow it.
    static constexpr int firstRole = Qt::UserRole + 1;

    // For the documents: a row's text under a role, and the first row whose
    // text under it is this one, trying row `hint` first; -1 when none.
    Q_INVOKABLE QString textAt(int row, const QString &role) const;
    Q_INVOKABLE int find(const QString &role, const QString &value, int hint = -1) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    // The texts of the new rows: cell(row, column) for row < count, a
    // reference that stays valid during the call. The rows both ends keep
    // are found inline (a keystroke on a site of 20,000 compares them all);
    // what lies between them goes through followMiddle().
    using Cell = std::function<const QString &(int row, int column)>;
    template<typename CellOf>
    void follow(int count, const CellOf &cell)
    {
        count = count < 0 ? 0 : count;
        const int n = m_rows;
        const int both = n < count ? n : count;
        int same = 0;
        while (same < both && sameRow(same, cell, same))
            ++same;
        int tail = 0;
        while (tail < both - same && sameRow(n - 1 - tail, cell, count - 1 - tail))
            ++tail;
        if (same + tail == n && same + tail == count)
            return;
        followMiddle(count, same, tail, Cell(cell));
    }
    // One row brought to the texts cell(row, column) gives, the others left
    // as they are: a change the owner knows to be of that row alone (a
    // station's report) costs that row. Told only when it differs.
    template<typename CellOf>
    void followRow(int row, const CellOf &cell)
    {
        if (row < 0 || row >= m_rows || sameRow(row, cell, row))
            return;
        setRow(row, Cell(cell), row);
        emit dataChanged(index(row), index(row));
    }
    // Called for every text a row takes or gives up, so that a subclass can
    // keep an index of them (a count per identifier).
    virtual void textsTaken(int row) { Q_UNUSED(row) }
    virtual void textsGiven(int row) { Q_UNUSED(row) }
    virtual void textsCleared() {}

private:
    // The same texts: the same string (shared with the record), else the
    // same characters, in which case the row takes the record's string so
    // that the next comparison is one of pointers.
    template<typename CellOf>
    bool sameRow(int row, const CellOf &cell, int newRow) const
    {
        QString *cells = const_cast<QString *>(m_cells.constData()) + row * m_columns;
        for (int c = 0; c < m_columns; ++c) {
            const QString &now = cell(newRow, c);
            if (cells[c].data_ptr() == const_cast<QString &>(now).data_ptr())
                continue;
            if (cells[c] != now)
                return false;
            cells[c] = now;
        }
        return true;
    }
    void followMiddle(int count, int same, int tail, const Cell &cell);
    int roleColumn(int role) const;
    bool rowIs(int row, const Cell &cell, int newRow) const;
    void setRow(int row, const Cell &cell, int newRow);
    void removeRows(int first, int n);
    void insertRows(int first, int n, const Cell &cell, int newFirst);
    void changeRows(int first, int n, const Cell &cell, int newFirst);
    void reset(int count, const Cell &cell);
    bool removeToMatch(int first, int oldN, const Cell &cell, int newFirst, int newN);
    bool insertToMatch(int first, int oldN, const Cell &cell, int newFirst, int newN);

    QVector<QByteArray> m_roles;
    int m_columns;
    int m_rows = 0;
    QVector<QString> m_cells; // row by row, m_columns each
};
