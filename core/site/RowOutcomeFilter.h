// The programmer window's rows by what the last scan and the last round
// said of them: a proxy over the window's list (roles "colorStatus" and
// "resultKind", a StationResult::Kind) that shows one colour or one result,
// and sorts by colour (red, grey, green) or by result (the ones to act on
// first), the list's own order within each.
#pragma once

#include <QSortFilterProxyModel>

class RowOutcomeFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *rows READ sourceModel WRITE setRows NOTIFY rowsChanged)
    // "" every colour, else "grey", "green" or "red".
    Q_PROPERTY(QString colourShown READ colourShown WRITE setColourShown NOTIFY colourShownChanged)
    // -1 every result, else a StationResult::Kind (Acknowledged takes the late ones too).
    Q_PROPERTY(int resultShown READ resultShown WRITE setResultShown NOTIFY resultShownChanged)
    Q_PROPERTY(int sortedBy READ sortedBy WRITE setSortedBy NOTIFY sortedByChanged)
    Q_PROPERTY(bool filtering READ filtering NOTIFY filteringChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum SortKey { ListOrder, ByColour, ByResult };
    Q_ENUM(SortKey)
    static constexpr int everyResult = -1;

    explicit RowOutcomeFilter(QObject *parent = nullptr);

    void setRows(QAbstractItemModel *rows);
    QString colourShown() const { return m_colour; }
    void setColourShown(const QString &colour);
    int resultShown() const { return m_result; }
    void setResultShown(int kind);
    int sortedBy() const { return m_sortedBy; }
    void setSortedBy(int key);
    bool filtering() const { return !m_colour.isEmpty() || m_result != everyResult; }
    int count() const { return rowCount(); }

    // The order of a colour and of a result when sorted (lower first).
    static int colourRank(const QString &colour);
    static int resultRank(int kind);

signals:
    void rowsChanged();
    void colourShownChanged();
    void resultShownChanged();
    void sortedByChanged();
    void filteringChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int role(const char *name) const;
    QString colourOf(int sourceRow) const;
    int kindOf(int sourceRow) const;

    QString m_colour;
    int m_result = everyResult;
    int m_sortedBy = ListOrder;
    int m_roles = 0;
    QMetaObject::Connection m_rolesConnection;
};
