#include "bulk/NavigatorModel.h"

#include "bulk/StationSearch.h"
#include "project/Project.h"
#include "project/StationRemoval.h"

namespace {

const char nameRole[] = "name";
const char idRole[] = "cidName";

} // namespace

NavigatorModel::NavigatorModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Rows renamed while a search is on are filtered again.
    setDynamicSortFilter(true);
    auto counts = [this] { countsLater(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, counts);
    connect(this, &QAbstractItemModel::rowsRemoved, this, counts);
    connect(this, &QAbstractItemModel::modelReset, this, counts);
    connect(this, &QAbstractItemModel::layoutChanged, this, counts);
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this, counts] {
        QAbstractItemModel *source = sourceModel();
        m_roles[0] = m_roles[1] = -1;
        m_selected.clear();
        m_selectedCount = 0;
        mirrorAll();
        if (source) {
            connect(source, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex &, int first, int last) { mirrorInserted(first, last); });
            connect(source, &QAbstractItemModel::rowsRemoved, this,
                    [this](const QModelIndex &, int first, int last) { mirrorRemoved(first, last); });
            connect(source, &QAbstractItemModel::modelReset, this, &NavigatorModel::mirrorAll);
            connect(source, &QAbstractItemModel::rowsMoved, this, &NavigatorModel::mirrorAll);
            connect(source, &QAbstractItemModel::layoutChanged, this, &NavigatorModel::mirrorAll);
            // The total counts the rows a search hides too.
            connect(source, &QAbstractItemModel::rowsInserted, this, counts);
            connect(source, &QAbstractItemModel::rowsRemoved, this, counts);
            connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &NavigatorModel::sourceRowsGoing);
            connect(source, &QAbstractItemModel::dataChanged, this, &NavigatorModel::sourceDataChanged);
            // The proxy's own reset tells the views; the selection goes without a word per row.
            connect(source, &QAbstractItemModel::modelReset, this, [this] {
                m_selected.clear();
                m_selectedCount = 0;
                m_anchor.clear();
                selectionLater();
            });
        }
        countsLater();
        selectionLater();
    });
}

// A view hears of a change of rows after the proxy's own handlers, and the
// navigator moves its view's current row when the counts change: told at
// once, that makes the view lay out its rows against a model it does not
// know has changed yet, and rows come to show other stations than their
// own, or nothing. So the counts (and the selection's, which the navigator
// shows beside them) are told once the change in hand has reached every
// listener, once however many rows it touched.
void NavigatorModel::countsLater()
{
    if (m_countsPending)
        return;
    m_countsPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_countsPending = false;
            emit countsChanged();
        },
        Qt::QueuedConnection);
}

void NavigatorModel::selectionLater()
{
    if (m_selectionPending)
        return;
    m_selectionPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_selectionPending = false;
            m_selectedCount = shownSelectedCount();
            emit selectionChanged();
        },
        Qt::QueuedConnection);
}

void NavigatorModel::setProject(Project *project)
{
    if (m_project == project)
        return;
    if (m_project)
        disconnect(m_project, nullptr, this, nullptr);
    m_project = project;
    m_places.clear();
    if (m_project) {
        // Addresses given and stations imported are searched anew.
        connect(m_project, &Project::stationsChanged, this, [this] {
            m_places.clear();
            if (!m_terms.isEmpty())
                setSearchText(m_searchText);
        });
        // Another project: the same identifiers are other stations.
        connect(m_project, &Project::replaced, this, &NavigatorModel::clearSelection);
    }
    emit projectChanged();
    if (!m_terms.isEmpty())
        setSearchText(m_searchText);
}

void NavigatorModel::setSearchText(const QString &text)
{
    const bool changed = text != m_searchText;
    // Typing on only hides rows: the proxy drops them where they are, which
    // keeps the view's delegates. Any other change (a word taken back,
    // Escape) brings rows back in many places, which costs less as one
    // layout change than as an insertion per gap.
    const bool narrowing = changed && text.startsWith(m_searchText);
    m_searchText = text;
    m_terms = searchTerms(text);
    if (m_terms.isEmpty() || !m_project) {
        m_places.clear();
    } else if (m_places.isEmpty()) {
        const QVector<Station> &stations = m_project->stations();
        m_places.reserve(stations.size());
        for (int i = stations.size() - 1; i >= 0; --i)
            m_places.insert(stations.at(i).id, i); // the first station with an id is found
    }
    // The list is not changing now: its names and identifiers are read from
    // the mirror.
    m_filterFromMirror = sourceModel() && sourceModel()->rowCount() == m_rowIds.size();
    if (narrowing)
        invalidateFilter();
    else
        invalidate();
    m_filterFromMirror = false;
    keepOnlyShownSelected();
    if (changed)
        emit searchTextChanged();
    emit countsChanged();
}

int NavigatorModel::sourceRole(const char *name) const
{
    int &cached = m_roles[name == idRole ? 1 : 0];
    // A list model of QML knows its roles only from its first row on.
    if (cached < 0 && sourceModel())
        cached = sourceModel()->roleNames().key(name, -1);
    return cached;
}

QString NavigatorModel::sourceText(int row, const char *role) const
{
    QAbstractItemModel *source = sourceModel();
    if (!source || row < 0)
        return QString();
    return source->data(source->index(row, 0), sourceRole(role)).toString();
}

QString NavigatorModel::addressOf(const QString &id) const
{
    const auto known = m_places.constFind(id);
    if (m_project && known != m_places.constEnd()) {
        const QVector<Station> &stations = m_project->stations();
        const int i = known.value();
        if (i < stations.size() && stations.at(i).id == id)
            return stations.at(i).ip;
    }
    const Station *s = m_project ? m_project->stationWithId(id) : nullptr;
    return s ? s->ip : QString();
}

bool NavigatorModel::filterAcceptsRow(int row, const QModelIndex &) const
{
    if (m_terms.isEmpty())
        return true;
    if (m_filterFromMirror && row < m_rowIds.size()) {
        const QString &id = m_rowIds.at(row);
        return stationMatchesSearch(m_terms, m_rowNames.at(row), id, addressOf(id));
    }
    const QString id = sourceText(row, idRole);
    return stationMatchesSearch(m_terms, sourceText(row, nameRole), id, addressOf(id));
}

QVariant NavigatorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case SelectedRole:
        return !m_selected.isEmpty() && m_selected.contains(idAt(index.row()));
    case NameRole:
        return sourceText(mapToSource(index).row(), nameRole);
    case IdRole:
        return sourceText(mapToSource(index).row(), idRole);
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

QHash<int, QByteArray> NavigatorModel::roleNames() const
{
    return {{NameRole, nameRole}, {IdRole, idRole}, {SelectedRole, "selected"}};
}

// The proxy passes on a change under the list's role ids; the view knows
// this model's.
void NavigatorModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    mirrorChanged(topLeft.row(), bottomRight.row());
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int row = rowOfSource(r);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, 0), {NameRole, IdRole});
    }
}

int NavigatorModel::sourceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

int NavigatorModel::rowOfSource(int row) const
{
    QAbstractItemModel *source = sourceModel();
    if (!source || row < 0 || row >= source->rowCount())
        return -1;
    return mapFromSource(source->index(row, 0)).row();
}

QString NavigatorModel::idAt(int row) const
{
    return sourceText(sourceRow(row), idRole);
}

void NavigatorModel::setSelection(QSet<QString> selected)
{
    if (selected == m_selected) {
        // Rows with the same identifier may have come into view or gone.
        const int count = shownSelectedCount();
        if (count != m_selectedCount) {
            m_selectedCount = count;
            emit selectionChanged();
        }
        return;
    }
    // The stations whose mark changes; a plain click changes two.
    QSet<QString> changed = m_selected;
    for (const QString &id : qAsConst(selected))
        if (!changed.remove(id))
            changed.insert(id);
    m_selected = std::move(selected);
    m_selectedCount = shownSelectedCount();
    const int shown = rowCount();
    if (shown > 0 && changed.size() > 64) {
        emit dataChanged(index(0, 0), index(shown - 1, 0), {SelectedRole});
    } else if (shown > 0) {
        markRows(changed);
    }
    emit selectionChanged();
}

// Tells the rows of these stations that their mark changed. A station on
// one row is found at the row where it was last seen; the others, and a
// station whose row has moved since, are looked for in the list.
void NavigatorModel::markRows(const QSet<QString> &ids)
{
    auto tell = [this](int sourceRow) {
        const int row = rowOfSource(sourceRow);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, 0), {SelectedRole});
    };
    QSet<QString> unseen;
    for (const QString &id : ids) {
        const int rows = m_idRows.value(id);
        const int seen = m_seenAt.value(id, -1);
        if (rows == 1 && seen >= 0 && seen < m_rowIds.size() && m_rowIds.at(seen) == id)
            tell(seen);
        else if (rows > 0)
            unseen.insert(id);
    }
    for (int r = 0; !unseen.isEmpty() && r < m_rowIds.size(); ++r) {
        if (unseen.contains(m_rowIds.at(r))) {
            m_seenAt.insert(m_rowIds.at(r), r);
            tell(r);
        }
    }
    // Only the selected stations' rows are worth keeping.
    for (auto it = m_seenAt.begin(); it != m_seenAt.end();) {
        if (m_selected.contains(it.key()))
            ++it;
        else
            it = m_seenAt.erase(it);
    }
}

void NavigatorModel::selectOnly(int row)
{
    const QString id = idAt(row);
    m_anchor = id;
    if (!id.isEmpty())
        m_seenAt.insert(id, sourceRow(row));
    setSelection(id.isEmpty() ? QSet<QString>() : QSet<QString>{id});
}

void NavigatorModel::toggle(int row)
{
    const QString id = idAt(row);
    if (id.isEmpty())
        return;
    m_anchor = id;
    m_seenAt.insert(id, sourceRow(row));
    QSet<QString> selected = m_selected;
    if (!selected.remove(id))
        selected.insert(id);
    setSelection(std::move(selected));
}

void NavigatorModel::extendTo(int row, bool add)
{
    if (row < 0 || row >= rowCount())
        return;
    int anchorRow = -1;
    for (int r = 0; r < rowCount() && anchorRow < 0 && !m_anchor.isEmpty(); ++r)
        if (idAt(r) == m_anchor)
            anchorRow = r;
    if (anchorRow < 0) {
        anchorRow = row;
        m_anchor = idAt(row);
    }
    QSet<QString> selected = add ? m_selected : QSet<QString>();
    for (int r = std::min(row, anchorRow); r <= std::max(row, anchorRow); ++r)
        selected.insert(idAt(r));
    setSelection(std::move(selected));
}

void NavigatorModel::selectAll()
{
    QSet<QString> selected;
    selected.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        selected.insert(idAt(r));
    setSelection(std::move(selected));
}

void NavigatorModel::clearSelection()
{
    m_anchor.clear();
    setSelection({});
}

QStringList NavigatorModel::selectedIds() const
{
    // The proxy does not sort: its rows are the list's in the list's order.
    QStringList ids;
    if (m_selected.isEmpty())
        return ids;
    for (int r = 0; r < m_rowIds.size(); ++r) {
        const QString &id = m_rowIds.at(r);
        if (m_selected.contains(id) && sourceRowShown(r))
            ids.append(id);
    }
    return ids;
}

int NavigatorModel::removeStations(const QStringList &ids)
{
    return m_project ? ::removeStations(*m_project, ids) : 0;
}

bool NavigatorModel::sourceRowShown(int row) const
{
    return m_terms.isEmpty() || rowOfSource(row) >= 0;
}

// Rows with the same identifier count once each, as selectedIds lists them.
int NavigatorModel::shownSelectedCount() const
{
    if (m_selected.isEmpty())
        return 0;
    int count = 0;
    if (m_terms.isEmpty()) {
        for (const QString &id : m_selected)
            count += m_idRows.value(id);
        return count;
    }
    for (int r = 0; r < m_rowIds.size(); ++r)
        if (m_selected.contains(m_rowIds.at(r)) && sourceRowShown(r))
            ++count;
    return count;
}

void NavigatorModel::mirrorAll()
{
    m_places.clear();
    m_rowIds.clear();
    m_rowNames.clear();
    m_idRows.clear();
    QAbstractItemModel *source = sourceModel();
    if (!source)
        return;
    const int rows = source->rowCount();
    m_rowIds.reserve(rows);
    m_rowNames.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        m_rowIds.append(sourceText(r, idRole));
        m_rowNames.append(sourceText(r, nameRole));
        ++m_idRows[m_rowIds.constLast()];
    }
}

void NavigatorModel::mirrorInserted(int first, int last)
{
    m_places.clear();
    if (first < 0 || first > m_rowIds.size() || last < first) {
        mirrorAll();
        return;
    }
    m_rowIds.insert(first, last - first + 1, QString());
    m_rowNames.insert(first, last - first + 1, QString());
    for (int r = first; r <= last; ++r) {
        m_rowIds[r] = sourceText(r, idRole);
        m_rowNames[r] = sourceText(r, nameRole);
        ++m_idRows[m_rowIds.at(r)];
    }
}

void NavigatorModel::uncount(const QString &id)
{
    const auto it = m_idRows.find(id);
    if (it != m_idRows.end() && --it.value() <= 0)
        m_idRows.erase(it);
}

void NavigatorModel::mirrorRemoved(int first, int last)
{
    m_places.clear();
    if (first < 0 || last >= m_rowIds.size() || last < first) {
        mirrorAll();
        return;
    }
    for (int r = first; r <= last; ++r)
        uncount(m_rowIds.at(r));
    m_rowIds.remove(first, last - first + 1);
    m_rowNames.remove(first, last - first + 1);
}

void NavigatorModel::mirrorChanged(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, int(m_rowIds.size()) - 1);
    for (int r = first; r <= last; ++r) {
        m_rowNames[r] = sourceText(r, nameRole);
        const QString id = sourceText(r, idRole);
        if (id == m_rowIds.at(r))
            continue;
        m_places.clear();
            uncount(m_rowIds.at(r));
        m_rowIds[r] = id;
        ++m_idRows[id];
    }
}

void NavigatorModel::keepOnlyShownSelected()
{
    if (m_selected.isEmpty())
        return;
    const QStringList shown = selectedIds();
    setSelection(QSet<QString>(shown.cbegin(), shown.cend()));
}

void NavigatorModel::sourceRowsGoing(const QModelIndex &, int first, int last)
{
    if (m_selected.isEmpty())
        return;
    QSet<QString> selected = m_selected;
    for (int r = first; r <= last; ++r)
        selected.remove(sourceText(r, idRole));
    // The count is taken again once the rows are gone.
    m_selected = selected;
    selectionLater();
}
