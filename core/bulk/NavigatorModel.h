// What the station navigator's list shows of the project's stations: those
// that match the search field, in project order or sorted, which of them are
// selected for work on many at once, and which one the editor shows. A proxy
// over the navigator's list of the project's stations (StationListModel,
// project/ProjectLists.h), which follows the project; the document keeps no
// rows of its own.
//
// The selection is a set of station identifiers, not of rows: it survives
// the list changing, rows moving and the filter changing, and a row that
// goes away leaves it. It holds only shown stations: a search drops the
// selected stations it hides. It is apart from the one station the editor
// shows (the current row), which it never changes.
#pragma once

#include "project/Project.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>

class StationListModel;

class NavigatorModel : public QSortFilterProxyModel
{
    Q_OBJECT
    // The project whose stations are listed; by default the list's.
    Q_PROPERTY(Project *project READ project WRITE setProject NOTIFY projectChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY countsChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // The station the editor shows, as its row of the list (its place in the
    // project), -1 for none. It stays on its station as stations are added or
    // removed before it, and goes when its station goes.
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
    // The order of the shown rows; project order by default.
    Q_PROPERTY(SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)

public:
    // The roles a delegate reads: the list's two, and whether the row is
    // selected.
    enum { NameRole = Qt::UserRole + 1, IdRole, SelectedRole };
    enum SortOrder { ProjectOrder, ByName, ByIdentifier };
    Q_ENUM(SortOrder)

    explicit NavigatorModel(QObject *parent = nullptr);

    Project *project() const;
    void setProject(Project *project);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int shownCount() const { return rowCount(); }
    int totalCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }
    int selectedCount() const { return m_selectedCount; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shown row <-> row of the list; -1 for none.
    Q_INVOKABLE int sourceRow(int row) const;
    Q_INVOKABLE int rowOfSource(int sourceRow) const;
    // The identifier of a shown row; empty for none.
    Q_INVOKABLE QString idAt(int row) const;
    // The address of a shown row's station, as the core has it now; for
    // what a screen reader says of the row.
    Q_INVOKABLE QString addressAt(int row) const;

    // A plain click: that station alone. A Ctrl+click: in or out. A
    // Shift+click: the shown rows from the last station clicked (the
    // anchor) to this one, instead of the selection or, with `add`, besides.
    Q_INVOKABLE void selectOnly(int row);
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void extendTo(int row, bool add);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    // These stations (the shown ones among them) become the selection: the
    // navigator made anew (a language switch) keeps the one before.
    Q_INVOKABLE void selectIds(const QStringList &ids);
    Q_INVOKABLE bool isSelected(const QString &id) const { return m_selected.contains(id); }
    // The selected stations, in project order.
    Q_INVOKABLE QStringList selectedIds() const;
    // "Remove device" with several selected: these stations out of the
    // project as one undo step (StationRemoval.h); their rows go with them.
    // How many went.
    Q_INVOKABLE int removeStations(const QStringList &ids);

signals:
    void projectChanged();
    void searchTextChanged();
    // The counts and the current row are told once a change of rows has
    // reached every view, not from inside it (a view that moved its current
    // row then would lay rows out against a model it does not yet know has
    // changed, and rows would show other stations than their own).
    void countsChanged();
    void selectionChanged();
    void currentRowChanged();
    void sortOrderChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    const QString &nameOf(int sourceRow) const;
    const QString &idOf(int sourceRow) const;
    void listChanged();
    // The selection is the given set; the rows whose mark changed are told.
    void setSelection(QSet<QString> selected);
    void keepOnlyShownSelected();
    void sourceRowsGoing(int first, int last);
    void sourceRowsCame(int first, int last);
    void markRows(const QSet<QString> &ids);
    bool sourceRowShown(int sourceRow) const;
    int shownSelectedCount() const;
    void countsLater();
    void selectionLater();
    void currentLater();

    QPointer<StationListModel> m_list;
    QPointer<Project> m_project;
    QString m_searchText;
    QStringList m_terms;
    QSet<QString> m_selected;
    // The row of the list where a selected station was last seen.
    QHash<QString, int> m_seenAt;
    int m_selectedCount = 0;
    QString m_anchor;
    int m_current = -1;
    SortOrder m_sortOrder = ProjectOrder;
    bool m_countsPending = false;
    bool m_selectionPending = false;
    bool m_currentPending = false;
};
