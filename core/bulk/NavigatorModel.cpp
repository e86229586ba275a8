/*
 * Puts sorting, searching and multiple selection between the station list and a view. Selected
 * stations are kept by identifier and the current row as a row of the source list, so sorting does
 * not disturb either. The selection methods take rows as shown, build a new set and pass it to
 * setSelection, which updates the marks and the count. Changes coming from the list are gathered
 * by countsLater, selectionLater and currentLater, each of which sends one queued signal for many
 * calls.
 */
#include "bulk/NavigatorModel.h"

#include "bulk/StationSearch.h"
#include "common/Identifier.h"
#include "project/Project.h"
#include "project/ProjectLists.h"
#include "project/StationRemoval.h"

#include <algorithm>

namespace {

// nameOf and idOf return references, so the empty text they fall back on must outlive the call.
const QString &noText()
{
    static const QString none;
    return none;
}

// Names as people read them: case aside, and runs of digits by their value,
// so that KVT16-2 comes before KVT16-10.
int naturalCompare(const QString &a, const QString &b)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        const QChar ca = a.at(i);
        const QChar cb = b.at(j);
        if (ca.isDigit() && cb.isDigit()) {
            // Digit runs are compared as text and never converted, so a run of any length works
            // without overflow. Leading zeros are skipped first.
            int ia = i;
            int jb = j;
            while (ia < a.size() && a.at(ia) == QLatin1Char('0'))
                ++ia;
            while (jb < b.size() && b.at(jb) == QLatin1Char('0'))
                ++jb;
            int ea = ia;
            int eb = jb;
            while (ea < a.size() && a.at(ea).isDigit())
                ++ea;
            while (eb < b.size() && b.at(eb).isDigit())
                ++eb;
            // Without leading zeros the longer run is the larger number: 2 against 10 gives 1 - 2,
            // so 2 comes first. Runs of equal length are decided by their first differing digit.
            if (ea - ia != eb - jb)
                return (ea - ia) - (eb - jb);
            for (; ia < ea; ++ia, ++jb)
                if (a.at(ia) != b.at(jb))
                    return a.at(ia).unicode() - b.at(jb).unicode();
            // Both positions jump past their own run, so 007 and 7 count as equal and i and j may
            // differ from here on.
            i = ea;
            j = eb;
            continue;
        }
        const QChar fa = ca.toCaseFolded();
        const QChar fb = cb.toCaseFolded();
        if (fa != fb)
            return fa.unicode() - fb.unicode();
        ++i;
        ++j;
    }
    // The text that runs out first comes first; 0 means equal apart from case and leading zeros.
    return (a.size() - i) - (b.size() - j);
}

// The identifier's number; -1 for one without (they come first).
qint64 identifierNumber(const QString &id)
{
    const IdentifierView view = identifierView(id);
    bool ok = false;
    // A number too large for 64 bits fails to convert and is treated as no number.
    const qint64 n = view.wellFormed ? view.numberText.toLongLong(&ok) : -1;
    return ok ? n : -1;
}

} // namespace

NavigatorModel::NavigatorModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Rows renamed while a search is on are filtered again (and sorted again
    // while sorted).
    setDynamicSortFilter(true);
    auto counts = [this] { countsLater(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, counts);
    connect(this, &QAbstractItemModel::rowsRemoved, this, counts);
    connect(this, &QAbstractItemModel::modelReset, this, counts);
    connect(this, &QAbstractItemModel::layoutChanged, this, counts);
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, &NavigatorModel::listChanged);
}

// A project set on this model goes before the one the list belongs to.
Project *NavigatorModel::project() const
{
    if (m_project)
        return m_project;
    return m_list ? m_list->project() : nullptr;
}

void NavigatorModel::setProject(Project *project)
{
    if (m_project == project)
        return;
    // Otherwise the former project could still clear the selection or restart the search.
    if (m_project)
        disconnect(m_project, nullptr, this, nullptr);
    m_project = project;
    if (m_project) {
        // Addresses given and stations imported are searched anew.
        connect(m_project, &Project::stationsChanged, this, [this] {
            // Passing the same text again does not count as narrowing, so setSearchText filters
            // everything anew but does not emit searchTextChanged.
            if (!m_terms.isEmpty())
                setSearchText(m_searchText);
        });
        // Another project: the same identifiers are other stations.
        connect(m_project, &Project::replaced, this, &NavigatorModel::clearSelection);
    }
    emit projectChanged();
}

void NavigatorModel::listChanged()
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    // Null for a source of another type; nameOf and idOf then give empty text and the selection
    // stays uncounted.
    m_list = qobject_cast<StationListModel *>(sourceModel());
    // Identifiers and row numbers of the former list mean nothing in the new one. They are cleared
    // without setSelection, as the change of source resets the rows anyway.
    m_selected.clear();
    m_seenAt.clear();
    m_anchor.clear();
    m_current = -1;
    if (m_list) {
        connect(m_list, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { sourceRowsCame(first, last); });
        connect(m_list, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { sourceRowsGoing(first, last); });
        // The total counts the rows a search hides too.
        connect(m_list, &QAbstractItemModel::rowsRemoved, this, [this] { countsLater(); });
        // The list started again (another project): nothing is selected, no
        // row shown, without a word per row.
        connect(m_list, &QAbstractItemModel::modelReset, this, [this] {
            m_selected.clear();
            m_seenAt.clear();
            m_anchor.clear();
            m_current = -1;
            countsLater();
            selectionLater();
            currentLater();
        });
    }
    countsLater();
    selectionLater();
    currentLater();
}

const QString &NavigatorModel::nameOf(int row) const
{
    return m_list ? m_list->name(row) : noText();
}

const QString &NavigatorModel::idOf(int row) const
{
    return m_list ? m_list->id(row) : noText();
}

// Many calls in one turn of the event loop give one signal: 500 rows inserted singly lead to a
// single countsChanged.
void NavigatorModel::countsLater()
{
    if (m_countsPending)
        return;
    m_countsPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a change made by one of its receivers is
            // announced again.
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
            // Counted on delivery and not on request, because sourceRowsGoing asks while the rows
            // are still in the list.
            m_selectedCount = shownSelectedCount();
            emit selectionChanged();
        },
        Qt::QueuedConnection);
}

void NavigatorModel::currentLater()
{
    if (m_currentPending)
        return;
    m_currentPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_currentPending = false;
            emit currentRowChanged();
        },
        Qt::QueuedConnection);
}

// Takes a row of the source list, not a row as shown. Anything out of range becomes -1, which
// stands for no current row.
void NavigatorModel::setCurrentRow(int row)
{
    if (row < 0 || row >= totalCount())
        row = -1;
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged();
}

void NavigatorModel::setSortOrder(SortOrder order)
{
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    // Column -1 brings back the order of the source. Once column 0 is sorted, another sort(0)
    // would do nothing under dynamic sorting, so changing between identifier and name needs
    // invalidate to sort again.
    if (order == ProjectOrder)
        sort(-1);
    else if (sortColumn() == 0)
        invalidate();
    else
        sort(0);
    emit sortOrderChanged();
}

void NavigatorModel::setSearchText(const QString &text)
{
    const bool changed = text != m_searchText;
    // Typing on only hides rows: the proxy drops them where they are, which
    // keeps the view's delegates. Any other change (a word taken back,
    // Escape) brings rows back in many places, which costs less as one
    // layout change than as an insertion per gap.
    const bool narrowing = changed && text.startsWith(m_searchText);
    // The text and its terms must be in place before the filter runs, since filterAcceptsRow reads
    // m_terms.
    m_searchText = text;
    m_terms = searchTerms(text);
    if (narrowing)
        invalidateFilter();
    else
        invalidate();
    // Stations the new search hides lose their mark, so nothing out of sight stays selected;
    // taking the search back does not select them again. This must follow the filtering, as it
    // asks which rows are shown.
    keepOnlyShownSelected();
    if (changed)
        emit searchTextChanged();
    countsLater();
}

bool NavigatorModel::filterAcceptsRow(int row, const QModelIndex &) const
{
    if (m_terms.isEmpty())
        return true;
    return stationMatchesSearch(m_terms, nameOf(row), idOf(row), m_list ? m_list->addressAt(row) : QString());
}

bool NavigatorModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The proxy passes indexes of the source here, so their rows can go straight to idOf and
    // nameOf.
    const int l = left.row();
    const int r = right.row();
    int order = 0;
    if (m_sortOrder == ByIdentifier) {
        const qint64 a = identifierNumber(idOf(l));
        const qint64 b = identifierNumber(idOf(r));
        // Identifiers with equal numbers, or with none, are ordered by their text, and after that
        // by station name.
        order = a < b ? -1 : (a > b ? 1 : naturalCompare(idOf(l), idOf(r)));
        if (order == 0)
            order = naturalCompare(nameOf(l), nameOf(r));
    } else if (m_sortOrder == ByName) {
        order = naturalCompare(nameOf(l), nameOf(r));
        if (order == 0) {
            const qint64 a = identifierNumber(idOf(l));
            const qint64 b = identifierNumber(idOf(r));
            order = a < b ? -1 : (a > b ? 1 : 0);
        }
    }
    // Equal ones stay in project order.
    return order != 0 ? order < 0 : l < r;
}

QVariant NavigatorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The mark is not stored in the list but worked out from m_selected. Testing for an empty
    // selection first saves mapping the row each time a view asks.
    if (role == SelectedRole)
        return !m_selected.isEmpty() && m_selected.contains(idAt(index.row()));
    return QSortFilterProxyModel::data(index, role);
}

QHash<int, QByteArray> NavigatorModel::roleNames() const
{
    return {{NameRole, "name"}, {IdRole, "cidName"}, {SelectedRole, "selected"}};
}

int NavigatorModel::sourceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

// Gives -1 for a row the search hides as well, since mapFromSource then returns an invalid index.
int NavigatorModel::rowOfSource(int row) const
{
    QAbstractItemModel *source = sourceModel();
    if (!source || row < 0 || row >= source->rowCount())
        return -1;
    return mapFromSource(source->index(row, 0)).row();
}

QString NavigatorModel::idAt(int row) const
{
    const int r = sourceRow(row);
    return r < 0 ? QString() : idOf(r);
}

QString NavigatorModel::addressAt(int row) const
{
    const int r = sourceRow(row);
    return m_list && r >= 0 ? m_list->addressAt(r) : QString();
}

void NavigatorModel::setSelection(QSet<QString> selected)
{
    // The same set can still cover another number of rows, because an identifier may stand on
    // several.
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
    // What remains is the difference of the two sets: going from A, B to B, C removes B and adds
    // C, which leaves A and C to be redrawn.
    for (const QString &id : qAsConst(selected))
        if (!changed.remove(id))
            changed.insert(id);
    // Set before dataChanged goes out, because views answer that signal by asking data() for the
    // new mark.
    m_selected = std::move(selected);
    m_selectedCount = shownSelectedCount();
    const int shown = rowCount();
    // Above 64 changes a single signal covers all shown rows; up to 64, markRows signals only the
    // rows concerned.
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
    if (!m_list)
        return;
    auto tell = [this](int sourceRow) {
        const int row = rowOfSource(sourceRow);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, 0), {SelectedRole});
    };
    const int rows = m_list->count();
    QSet<QString> unseen;
    for (const QString &id : ids) {
        // m_seenAt is only a hint, since rows move when others come or go. It is used when the
        // identifier is on exactly one row and the list still has it there; an identifier that has
        // left the list is skipped.
        const int withId = m_list->rowsWithId(id);
        const int seen = m_seenAt.value(id, -1);
        if (withId == 1 && seen >= 0 && seen < rows && m_list->id(seen) == id)
            tell(seen);
        else if (withId > 0)
            unseen.insert(id);
    }
    // Does not stop at the first match: a station found once may have more rows further down, and
    // each has to be told.
    for (int r = 0; !unseen.isEmpty() && r < rows; ++r) {
        if (unseen.contains(m_list->id(r))) {
            m_seenAt.insert(m_list->id(r), r);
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

// A row out of range gives an empty id, which clears both the selection and the anchor.
void NavigatorModel::selectOnly(int row)
{
    const QString id = idAt(row);
    m_anchor = id;
    // Remembered before setSelection, so that markRows can find this row without searching the
    // list.
    if (!id.isEmpty())
        m_seenAt.insert(id, sourceRow(row));
    setSelection(id.isEmpty() ? QSet<QString>() : QSet<QString>{id});
}

void NavigatorModel::toggle(int row)
{
    const QString id = idAt(row);
    if (id.isEmpty())
        return;
    // The anchor moves here even when the click takes the station out of the selection.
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
    // The anchor is kept as an identifier, so its row is looked up anew after sorting or
    // searching. If it is no longer shown, the given row becomes the anchor.
    for (int r = 0; r < rowCount() && anchorRow < 0 && !m_anchor.isEmpty(); ++r)
        if (idAt(r) == m_anchor)
            anchorRow = r;
    if (anchorRow < 0) {
        anchorRow = row;
        m_anchor = idAt(row);
    }
    // The anchor stays put between calls: with it at row 5, extending to 8 selects 5 to 8, and
    // then to 3 selects 3 to 5. With add, the earlier selection is kept as well.
    QSet<QString> selected = add ? m_selected : QSet<QString>();
    for (int r = std::min(row, anchorRow); r <= std::max(row, anchorRow); ++r)
        selected.insert(idAt(r));
    setSelection(std::move(selected));
}

// Goes over the shown rows only, so during a search it selects just the matches.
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

// Identifiers that are unknown or hidden by the search are dropped. The anchor is left as it was.
void NavigatorModel::selectIds(const QStringList &ids)
{
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QSet<QString> selected;
    for (int r = 0; r < rowCount(); ++r) {
        const QString id = idAt(r);
        if (wanted.contains(id))
            selected.insert(id);
    }
    setSelection(std::move(selected));
}

// The result follows the order of the source list, whatever the sorting, and an identifier on two
// shown rows appears twice.
QStringList NavigatorModel::selectedIds() const
{
    QStringList ids;
    if (m_selected.isEmpty() || !m_list)
        return ids;
    const int rows = m_list->count();
    for (int r = 0; r < rows; ++r) {
        const QString &id = m_list->id(r);
        if (m_selected.contains(id) && sourceRowShown(r))
            ids.append(id);
    }
    return ids;
}

int NavigatorModel::removeStations(const QStringList &ids)
{
    Project *p = project();
    // The leading :: reaches the free function; without it the name would mean this method. With
    // no project nothing is removed and the result is 0.
    return p ? ::removeStations(*p, ids) : 0;
}

bool NavigatorModel::sourceRowShown(int row) const
{
    // Without a search every row is shown, which spares the mapping.
    return m_terms.isEmpty() || rowOfSource(row) >= 0;
}

// Rows with the same identifier count once each, as selectedIds lists them.
int NavigatorModel::shownSelectedCount() const
{
    if (m_selected.isEmpty() || !m_list)
        return 0;
    int count = 0;
    // Without a search the list's own count per identifier is enough; with one, each row must be
    // checked for being shown.
    if (m_terms.isEmpty()) {
        for (const QString &id : m_selected)
            count += m_list->rowsWithId(id);
        return count;
    }
    const int rows = m_list->count();
    for (int r = 0; r < rows; ++r)
        if (m_selected.contains(m_list->id(r)) && sourceRowShown(r))
            ++count;
    return count;
}

void NavigatorModel::keepOnlyShownSelected()
{
    if (m_selected.isEmpty())
        return;
    const QStringList shown = selectedIds();
    setSelection(QSet<QString>(shown.cbegin(), shown.cend()));
}

void NavigatorModel::sourceRowsCame(int first, int last)
{
    // Rows inserted at or before the current one push it down: three rows inserted at 2 move it
    // from 5 to 8. A current row of -1 is below any first and stays.
    if (m_current >= first) {
        m_current += last - first + 1;
        currentLater();
    }
    countsLater();
}

void NavigatorModel::sourceRowsGoing(int first, int last)
{
    if (m_current >= first) {
        // Taking out rows 2 to 4 moves a current row 7 to 4; a current row among those removed
        // becomes -1.
        m_current = m_current > last ? m_current - (last - first + 1) : -1;
        currentLater();
    }
    if (m_selected.isEmpty() || !m_list)
        return;
    // The identifiers can only be read now, before the rows leave the list.
    for (int r = first; r <= last; ++r)
        m_selected.remove(m_list->id(r));
    // The count is taken again once the rows are gone.
    selectionLater();
}
