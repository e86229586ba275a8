/*
 * Turns the difference between the rows held and the new ones into row signals. follow() in the
 * header trims the equal rows at both ends and hands the rest to followMiddle(), which chooses
 * between changing in place, removing, inserting and starting again. The steps share m_cells, a
 * flat vector where a text lies at row * m_columns + column, and m_rows; the two must change
 * together, between the begin and end calls.
 */
#include "project/TextRowsModel.h"

#include <algorithm>

namespace {

// Past this many rows changed on both sides at once (another project), the
// views are told to start again rather than row by row.
constexpr int kResetBeyond = 64;

const QString &emptyText()
{
    // text() returns a reference, so a cell outside the rows needs a string that outlives the
    // call.
    static const QString empty;
    return empty;
}

} // namespace

// m_columns reads the member m_roles, not the moved-from argument, and so relies on m_roles being
// declared first. Without roles it is still 1.
TextRowsModel::TextRowsModel(QVector<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
    , m_columns(std::max(1, int(m_roles.size())))
{
    // The signals below come from the end calls, when m_rows already holds the new count.
    auto counted = [this] { emit countChanged(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, counted);
    connect(this, &QAbstractItemModel::rowsRemoved, this, counted);
    connect(this, &QAbstractItemModel::modelReset, this, counted);
}

const QString &TextRowsModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return emptyText();
    return m_cells.constData()[row * m_columns + column];
}

int TextRowsModel::roleColumn(int role) const
{
    // The ids run on from firstRole: Qt::UserRole + 3 is column 2, if there are three roles or
    // more.
    const int column = role - firstRole;
    return column >= 0 && column < m_roles.size() ? column : -1;
}

QString TextRowsModel::textAt(int row, const QString &role) const
{
    // An unknown role gives column -1, which text() answers with the empty string.
    return text(row, m_roles.indexOf(role.toLatin1()));
}

int TextRowsModel::find(const QString &role, const QString &value, int hint) const
{
    const int column = m_roles.indexOf(role.toLatin1());
    if (column < 0)
        return -1;
    // With the same text in several rows the hinted one wins, even over an earlier row.
    if (hint >= 0 && hint < m_rows && text(hint, column) == value)
        return hint;
    for (int r = 0; r < m_rows; ++r)
        if (text(r, column) == value)
            return r;
    return -1;
}

int TextRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant TextRowsModel::data(const QModelIndex &index, int role) const
{
    // Roles that are not named here, Qt::DisplayRole among them, give column -1 and so an invalid
    // QVariant.
    const int column = roleColumn(role);
    if (!index.isValid() || column < 0 || index.row() >= m_rows)
        return QVariant();
    return text(index.row(), column);
}

QHash<int, QByteArray> TextRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int c = 0; c < m_roles.size(); ++c)
        names.insert(firstRole + c, m_roles.at(c));
    return names;
}

bool TextRowsModel::rowIs(int row, const Cell &cell, int newRow) const
{
    return sameRow(row, cell, newRow);
}

void TextRowsModel::setRow(int row, const Cell &cell, int newRow)
{
    // Called while the old texts are still in the cells, so that an override can read them through
    // text().
    textsGiven(row);
    QString *cells = m_cells.data() + row * m_columns;
    for (int c = 0; c < m_columns; ++c)
        cells[c] = cell(newRow, c);
    textsTaken(row);
}

void TextRowsModel::removeRows(int first, int n)
{
    if (n <= 0)
        return;
    beginRemoveRows(QModelIndex(), first, first + n - 1);
    // Told before the cells go and m_rows shrinks, for the same reason as in setRow().
    for (int r = first; r < first + n; ++r)
        textsGiven(r);
    m_cells.remove(first * m_columns, n * m_columns);
    m_rows -= n;
    endRemoveRows();
}

void TextRowsModel::insertRows(int first, int n, const Cell &cell, int newFirst)
{
    if (n <= 0)
        return;
    beginInsertRows(QModelIndex(), first, first + n - 1);
    m_cells.insert(first * m_columns, n * m_columns, QString());
    m_rows += n;
    // Taken after the insert, which may move the storage.
    QString *cells = m_cells.data();
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < m_columns; ++c)
            cells[(first + i) * m_columns + c] = cell(newFirst + i, c);
        textsTaken(first + i);
    }
    endInsertRows();
}

// Rows replaced one for one: each run of rows that differ is told once.
void TextRowsModel::changeRows(int first, int n, const Cell &cell, int newFirst)
{
    int runStart = -1;
    // One turn past the last row closes a run that reaches the end: with n = 5 and rows 3 and 4
    // differing, i = 5 tells of rows 3 to 4.
    for (int i = 0; i <= n; ++i) {
        const bool differs = i < n && !rowIs(first + i, cell, newFirst + i);
        if (differs) {
            setRow(first + i, cell, newFirst + i);
            if (runStart < 0)
                runStart = first + i;
        } else if (runStart >= 0) {
            emit dataChanged(index(runStart), index(first + i - 1));
            runStart = -1;
        }
    }
}

void TextRowsModel::reset(int count, const Cell &cell)
{
    beginResetModel();
    // Stands in for textsGiven() on the rows dropped; textsTaken() then follows for each new row,
    // so a subclass's index starts from nothing.
    textsCleared();
    m_cells.clear();
    m_cells.resize(count * m_columns);
    m_rows = count;
    QString *cells = m_cells.data();
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < m_columns; ++c)
            cells[r * m_columns + c] = cell(r, c);
        textsTaken(r);
    }
    endResetModel();
}

// The new rows are the old ones with some taken out (stations removed here
// and there): those go, in runs, from the last.
bool TextRowsModel::removeToMatch(int first, int oldN, const Cell &cell, int newFirst, int newN)
{
    QVector<int> gone;
    int j = 0;
    // Each old row either is the next new row or goes. Old A B C D against new A C D puts B in
    // gone and ends with j = 3.
    for (int i = 0; i < oldN; ++i) {
        if (j < newN && rowIs(first + i, cell, newFirst + j))
            ++j;
        else
            gone.append(first + i);
    }
    // Some new row found no partner. Nothing has been removed yet, so the caller can still take
    // another way.
    if (j != newN)
        return false;
    // Going from the last run back keeps the row numbers still waiting in gone valid: 2, 3, 7
    // removes row 7, then rows 2 and 3 together.
    for (int end = gone.size(); end > 0;) {
        int start = end - 1;
        while (start > 0 && gone.at(start - 1) == gone.at(start) - 1)
            --start;
        removeRows(gone.at(start), end - start);
        end = start;
    }
    return true;
}

// The old rows are the new ones with some taken out: the others come, in
// runs, where they belong.
bool TextRowsModel::insertToMatch(int first, int oldN, const Cell &cell, int newFirst, int newN)
{
    QVector<bool> isNew(newN, false);
    int i = 0;
    for (int j = 0; j < newN; ++j) {
        if (i < oldN && rowIs(first + i, cell, newFirst + j))
            ++i;
        else
            isNew[j] = true;
    }
    if (i != oldN)
        return false;
    // Going forward, every new row before j is already in place when a run is inserted, so first +
    // j needs no correction.
    for (int j = 0; j < newN;) {
        if (!isNew.at(j)) {
            ++j;
            continue;
        }
        int end = j;
        while (end < newN && isNew.at(end))
            ++end;
        insertRows(first + j, end - j, cell, newFirst + j);
        j = end;
    }
    return true;
}

void TextRowsModel::followMiddle(int count, int same, int tail, const Cell &cell)
{
    const int oldN = m_rows - same - tail;
    const int newN = count - same - tail;
    // The two match functions make the change themselves when they return true, so their branches
    // are empty; a false has changed no row, and the next branch is tried.
    if (oldN == newN) {
        changeRows(same, oldN, cell, same);
    } else if (oldN == 0) {
        insertRows(same, newN, cell, same);
    } else if (newN == 0) {
        removeRows(same, oldN);
    } else if (newN < oldN && removeToMatch(same, oldN, cell, same, newN)) {
    } else if (newN > oldN && insertToMatch(same, oldN, cell, same, newN)) {
    } else if (std::min(oldN, newN) > kResetBeyond) {
        // Takes the whole count, the equal ends included, as a reset fills the rows from the
        // first.
        reset(count, cell);
    } else {
        // Rows changed and a few more or fewer: changed in place, the rest
        // inserted or removed after them.
        const int kept = std::min(oldN, newN);
        // With same = 10, 3 old rows and 5 new ones, rows 10 to 12 are changed and 2 are inserted
        // at 13.
        changeRows(same, kept, cell, same);
        if (oldN > newN)
            removeRows(same + kept, oldN - kept);
        else
            insertRows(same + kept, newN - kept, cell, same + kept);
    }
}
