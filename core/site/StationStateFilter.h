// The programmer window's rows as the journal sorts and filters them: a
// proxy over the window's own list (each row names its station in a role,
// "numberOfId"), showing the stations in one state, or those not up to date,
// and sorted by state when asked (the project's order within a state). It
// follows the journal's states as they change.
#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>

class SiteJournal;

class StationStateFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *rows READ sourceModel WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(SiteJournal *journal READ journal WRITE setJournal NOTIFY journalChanged)
    // -1: every station; -2: those not up to date; else a StationStates::State.
    Q_PROPERTY(int stateShown READ stateShown WRITE setStateShown NOTIFY stateShownChanged)
    Q_PROPERTY(bool sortedByState READ sortedByState WRITE setSortedByState NOTIFY sortedByStateChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int everyState = -1;
    static constexpr int notUpToDate = -2;

    explicit StationStateFilter(QObject *parent = nullptr);

    void setRows(QAbstractItemModel *rows);
    SiteJournal *journal() const { return m_journal; }
    void setJournal(SiteJournal *journal);
    int stateShown() const { return m_stateShown; }
    void setStateShown(int state);
    bool sortedByState() const { return m_sortedByState; }
    void setSortedByState(bool sorted);
    int count() const { return rowCount(); }

    // The stations shown, in the order shown.
    Q_INVOKABLE QStringList shownStations() const;

signals:
    void rowsChanged();
    void journalChanged();
    void stateShownChanged();
    void sortedByStateChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int idRole() const;
    QString idOf(int sourceRow) const;
    int stateOf(int sourceRow) const;
    void statesChanged();

    QPointer<SiteJournal> m_journal;
    QMetaObject::Connection m_journalConnection;
    int m_stateShown = everyState;
    bool m_sortedByState = false;
    mutable int m_idRole = -1;
    int m_roles = 0;
    QMetaObject::Connection m_rolesConnection;
};
