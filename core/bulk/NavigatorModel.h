// What the station navigator's list shows of its rows: the stations that
// match the search field, and which of them are selected for work on many
// at once. A proxy over the navigator's own list (rows with the roles
// "name" and "cidName"), so that typing in the search field filters here
// rather than by rebuilding the list, and the rows keep coming from the
// core as before.
//
// The selection is a set of station identifiers, not of rows: it survives
// refills of the list, rows moving and the filter changing, and a row that
// goes away leaves it. It holds only shown stations: a search drops the
// selected stations it hides. It is apart from the one station the editor
// shows (the navigator's current row), which it never changes.
#pragma once

#include "project/Project.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>


class NavigatorModel : public QSortFilterProxyModel
{
    Q_OBJECT
    // The station's address comes from the core, the list has none.
    Q_PROPERTY(Project *project READ project WRITE setProject NOTIFY projectChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY countsChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)

public:
    // The roles a delegate reads: the list's two, under ids of this model's
    // own (a list model of QML makes its roles only with its first row,
    // after the view has asked for them), and whether the row is selected.
    enum { NameRole = Qt::UserRole + 1, IdRole, SelectedRole };

    explicit NavigatorModel(QObject *parent = nullptr);

    Project *project() const { return m_project; }
    void setProject(Project *project);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int shownCount() const { return rowCount(); }
    int totalCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }
    int selectedCount() const { return m_selectedCount; }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shown row <-> row of the navigator's list; -1 for none.
    Q_INVOKABLE int sourceRow(int row) const;
    Q_INVOKABLE int rowOfSource(int sourceRow) const;
    // The identifier of a shown row; empty for none.
    Q_INVOKABLE QString idAt(int row) const;
    // The address of a shown row's station, as the core has it now; for
    // what a screen reader says of the row.
    Q_INVOKABLE QString addressAt(int row) const { return addressOf(idAt(row)); }

    // A plain click: that station alone. A Ctrl+click: in or out. A
    // Shift+click: the shown rows from the last station clicked (the
    // anchor) to this one, instead of the selection or, with `add`, besides.
    Q_INVOKABLE void selectOnly(int row);
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void extendTo(int row, bool add);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE bool isSelected(const QString &id) const { return m_selected.contains(id); }
    // The selected stations, in the order of the list.
    Q_INVOKABLE QStringList selectedIds() const;
    // "Remove device" with several selected: these stations out of the
    // project as one undo step (StationRemoval.h); the navigator drops their
    // rows. How many went.
    Q_INVOKABLE int removeStations(const QStringList &ids);

signals:
    void projectChanged();
    void searchTextChanged();
    void countsChanged();
    void selectionChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int sourceRole(const char *name) const;
    QString sourceText(int sourceRow, const char *role) const;
    QString addressOf(const QString &id) const;
    // The selection is the given set; the rows whose mark changed are told.
    void setSelection(QSet<QString> selected);
    void keepOnlyShownSelected();
    void sourceRowsGoing(const QModelIndex &parent, int first, int last);
    // countsChanged and selectionChanged once the change of rows in hand is through.
    void countsLater();
    void selectionLater();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    // The mirror of the list's identifiers, so that a click counts and marks
    // the selection from the stations it touches rather than from every row.
    void mirrorAll();
    void mirrorInserted(int first, int last);
    void mirrorRemoved(int first, int last);
    void mirrorChanged(int first, int last);
    void uncount(const QString &id);
    void markRows(const QSet<QString> &ids);
    bool sourceRowShown(int sourceRow) const;
    int shownSelectedCount() const;

    mutable int m_roles[2] = {-1, -1}; // of "name" and "cidName" in the list
    QPointer<Project> m_project;
    QString m_searchText;
    QStringList m_terms;
    // Where each identifier's station is in the core, taken when a search
    // starts and kept while the list's stations stay the same, so that a
    // keystroke does not index the whole site again; the address itself is
    // read from the core as it is now. A station not found there is looked
    // up in the core.
    QHash<QString, int> m_places;
    QSet<QString> m_selected;
    QVector<QString> m_rowIds;    // by row of the list
    QVector<QString> m_rowNames;  // by row of the list, for the search
    QHash<QString, int> m_idRows; // how many rows of the list have the identifier
    // The row of the list where a selected station was last seen.
    QHash<QString, int> m_seenAt;
    bool m_filterFromMirror = false;
    bool m_countsPending = false;
    bool m_selectionPending = false;
    int m_selectedCount = 0;
    QString m_anchor;
};
