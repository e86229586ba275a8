/*
 * Presents the status list, or the project's stations while that list is empty, as the rows of an
 * item model, with ticks and the columns other services keep. followProject() chooses the source,
 * followStatus() takes over a whole list and followEntry() a single report; each hands the base
 * class a function that returns a cell's text by reference. textsTaken(), textsGiven() and
 * textsCleared() keep the number of rows per identifier and of ticked rows. The generation shown
 * tells whether row numbers from the service still fit the rows here.
 */
#include "site/ProgrammerRows.h"

#include "site/ProgrammerData.h"

namespace {

// The cell functions return references, so a text that belongs to no entry has to live in a
// static; a reference to a temporary would dangle.
const QString &emptyText()
{
    static const QString empty;
    return empty;
}

const QString &unknownColour()
{
    static const QString grey = QStringLiteral("grey");
    return grey;
}

const QString &red()
{
    static const QString colour = QStringLiteral("red");
    return colour;
}

const QVector<QByteArray> &textRoles()
{
    // In the same order as the column cases of statusCell(). The names are told apart by position
    // alone, so a new text has to take the same place in both.
    static const QVector<QByteArray> roles{"numberOfId", "nameOfId", "ipOfDevice", "colorStatus", "macOfDevice",
                                           "versionOfSoftware", "nameOfSoftware", "reportedIp"};
    return roles;
}

// A row's texts for an entry of the status list.
const QString &statusCell(const StationStatus &entry, int column)
{
    // An entry without a station still gets a row, with only its colour. Leaving it out would
    // shift the rows after it, and followEntry() needs row n here to be entry n of the status
    // list.
    if (entry.station.isEmpty())
        return column == ProgrammerRowsModel::ColourColumn ? entry.color : emptyText();
    const Station &s = entry.station.constFirst();
    switch (column) {
    case ProgrammerRowsModel::IdColumn: return s.id;
    case ProgrammerRowsModel::NameColumn: return s.name;
    case ProgrammerRowsModel::AddressColumn: return s.ip;
    case ProgrammerRowsModel::ColourColumn: return entry.color;
    case ProgrammerRowsModel::MacColumn: return entry.mac;
    case ProgrammerRowsModel::VersionColumn: return entry.version;
    case ProgrammerRowsModel::FirmwareColumn: return entry.fwName;
    // Only a red row shows the reported address; on a green one it equals the project's.
    case ProgrammerRowsModel::ReportedColumn: return entry.color == red() ? entry.reportedIp : emptyText();
    default: return emptyText();
    }
}

// A station of the project not asked yet: grey, nothing reported.
const QString &projectCell(const Station &s, int column)
{
    switch (column) {
    case ProgrammerRowsModel::IdColumn: return s.id;
    case ProgrammerRowsModel::NameColumn: return s.name;
    case ProgrammerRowsModel::AddressColumn: return s.ip;
    case ProgrammerRowsModel::ColourColumn: return unknownColour();
    default: return emptyText();
    }
}

} // namespace

ProgrammerRowsModel::ProgrammerRowsModel(QObject *parent)
    : ProjectRowsModel(textRoles(), parent, false)
{
    // A row more or fewer changes whether all are ticked.
    auto counted = [this] { emit ticksChanged(); };
    // These signals are needed beside the comparisons of m_ticked: with 3 of 3 rows ticked, a new
    // unticked row leaves m_ticked at 3, yet not all are ticked any more.
    connect(this, &QAbstractItemModel::rowsInserted, this, counted);
    connect(this, &QAbstractItemModel::rowsRemoved, this, counted);
    connect(this, &QAbstractItemModel::modelReset, this, counted);
}

void ProgrammerRowsModel::setProgrammer(ProgrammerData *programmer)
{
    if (m_programmer == programmer)
        return;
    // Without this the service before would go on changing rows that no longer come from it.
    if (m_programmer)
        disconnect(m_programmer, nullptr, this, nullptr);
    m_programmer = programmer;
    m_added.clear();
    if (m_programmer) {
        // The roles are copied once, in the service's order, so place i in m_added is place i in
        // its columns. A column added later is not seen here until a service is set anew.
        for (const ProgrammerData::Column &c : m_programmer->columns())
            m_added.append(c.role);
        connect(m_programmer, &ProgrammerData::statusListReplaced, this, &ProgrammerRowsModel::refresh);
        connect(m_programmer, &ProgrammerData::statusEntryChanged, this, &ProgrammerRowsModel::followEntry);
        connect(m_programmer, &ProgrammerData::stationTickChanged, this, &ProgrammerRowsModel::tickChanged);
        connect(m_programmer, &ProgrammerData::stationTicksChanged, this, &ProgrammerRowsModel::ticksReplaced);
        connect(m_programmer, &ProgrammerData::columnChanged, this, &ProgrammerRowsModel::columnChanged);
    }
    emit programmerChanged();
    // The project's rows until a request is made, through the project's own
    // change signal; a model without a service shows none.
    if (m_programmer && project() != &m_programmer->project())
        setProject(&m_programmer->project());
    else
        refresh();
}

int ProgrammerRowsModel::roleOf(const QByteArray &name) const
{
    // Knows the added columns only: the second of them gives FirstAddedRole + 1, while a text
    // role's name gives -1.
    const int i = m_added.indexOf(name);
    return i < 0 ? -1 : FirstAddedRole + i;
}

QHash<int, QByteArray> ProgrammerRowsModel::roleNames() const
{
    QHash<int, QByteArray> names = TextRowsModel::roleNames();
    names.insert(BorderRole, "borderSize");
    names.insert(TickRole, "checkedStatus");
    for (int i = 0; i < m_added.size(); ++i)
        names.insert(FirstAddedRole + i, m_added.at(i));
    return names;
}

QVariant ProgrammerRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    switch (role) {
    case BorderRole: return 1;
    case TickRole: return isTicked(id(index.row()));
    default: break;
    }
    if (role >= FirstAddedRole) {
        const int column = role - FirstAddedRole;
        // m_added is a copy, so the place is checked against the service's own columns as well
        // before at() is used on them.
        if (!m_programmer || column >= m_added.size() || column >= m_programmer->columns().size())
            return QVariant();
        // Asked on each read and not stored in the model, so after a language switch it is enough
        // to announce the roles.
        return m_programmer->columns().at(column).value(id(index.row()));
    }
    return TextRowsModel::data(index, role);
}

bool ProgrammerRowsModel::isTicked(const QString &id) const
{
    return m_programmer && m_programmer->isStationTicked(id);
}

void ProgrammerRowsModel::followProject(const Project *project)
{
    // follow() can change m_ticked through the texts hooks, so the count from before is kept and
    // ticksChanged() goes out once at the end, if it differs.
    const int ticked = m_ticked;
    const ProgrammerData *programmer = m_programmer;
    // A status list that is not empty goes before the project. With generation 4 on show, an edit
    // of the project changes nothing; a new request moves it to 5 and the rows are taken again.
    if (programmer && !programmer->statusList().isEmpty()) {
        // The status list keeps the stations as they were asked: an edit of
        // the project reaches it with the next request.
        if (!m_showsStatus || m_shownGeneration != programmer->statusGeneration())
            followStatus();
        return;
    }
    if (!programmer || !project) {
        follow(0, [](int, int) -> const QString & { return emptyText(); });
    } else {
        const Station *s = project->stations().constData();
        follow(project->stations().size(), [s](int row, int column) -> const QString & {
            return projectCell(s[row], column);
        });
    }
    setShowsStatus(false);
    if (ticked != m_ticked)
        emit ticksChanged();
}

void ProgrammerRowsModel::followStatus()
{
    const int ticked = m_ticked;
    const QVector<StationStatus> &status = m_programmer->statusList();
    // A bare pointer into the list, so the list must not be changed or replaced while follow()
    // reads through it.
    const StationStatus *e = status.constData();
    follow(status.size(), [e](int row, int column) -> const QString & { return statusCell(e[row], column); });
    // Set once the rows are in place: from here on followEntry() accepts row numbers for them.
    m_shownGeneration = m_programmer->statusGeneration();
    setShowsStatus(true);
    if (ticked != m_ticked)
        emit ticksChanged();
}

void ProgrammerRowsModel::followEntry(int row)
{
    // While the rows are the project's or those of an older list, the same row number can mean
    // another station, so the report is left to the next full pass.
    if (!m_programmer || !m_showsStatus || m_shownGeneration != m_programmer->statusGeneration())
        return;
    const QVector<StationStatus> &status = m_programmer->statusList();
    if (row < 0 || row >= status.size())
        return;
    const int ticked = m_ticked;
    const StationStatus &entry = status.at(row);
    // The row argument is ignored because the entry has already been picked.
    followRow(row, [&entry](int, int column) -> const QString & { return statusCell(entry, column); });
    if (ticked != m_ticked)
        emit ticksChanged();
}

void ProgrammerRowsModel::setShowsStatus(bool on)
{
    if (m_showsStatus == on)
        return;
    m_showsStatus = on;
    emit showsStatusChanged();
}

void ProgrammerRowsModel::textsTaken(int row)
{
    // Needs the row's new identifier to be in place already.
    const QString &rowId = id(row);
    ++m_idRows[rowId];
    if (isTicked(rowId))
        ++m_ticked;
}

void ProgrammerRowsModel::textsGiven(int row)
{
    // Needs the row's old identifier to be still in place. An identifier on two rows goes from 2
    // to 1 and stays; at 0 it is erased, so m_idRows holds only identifiers on show.
    const QString &rowId = id(row);
    auto it = m_idRows.find(rowId);
    if (it != m_idRows.end() && --it.value() <= 0)
        m_idRows.erase(it);
    // Balances textsTaken() only if the mark reads the same as it did then; changed marks are
    // settled by tickChanged() and ticksReplaced().
    if (isTicked(rowId))
        --m_ticked;
}

void ProgrammerRowsModel::textsCleared()
{
    m_idRows.clear();
    m_ticked = 0;
}

void ProgrammerRowsModel::announceRoles(const QVector<int> &roles)
{
    // An empty model has no first or last index to announce.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), roles);
}

void ProgrammerRowsModel::tickChanged(const QString &stationId, bool ticked)
{
    const int rows = m_idRows.value(stationId);
    if (rows == 0)
        return;
    // Counts rows, not stations: ticking an identifier that stands on two rows takes 5 to 7. This
    // relies on the signal coming only for a real change, since a repeated one would count twice.
    m_ticked += ticked ? rows : -rows;
    // Every row, one signal: a view reads again the few rows it shows.
    announceRoles({TickRole});
    emit ticksChanged();
}

void ProgrammerRowsModel::ticksReplaced()
{
    // The signal does not say which ticks changed, so the rows are counted afresh.
    m_ticked = 0;
    for (int r = 0; r < count(); ++r)
        if (isTicked(id(r)))
            ++m_ticked;
    announceRoles({TickRole});
    emit ticksChanged();
}

void ProgrammerRowsModel::columnChanged(const QByteArray &role)
{
    QVector<int> roles;
    for (int i = 0; i < m_added.size(); ++i)
        if (role.isEmpty() || m_added.at(i) == role)
            roles.append(FirstAddedRole + i);
    // An unknown role must stop here: dataChanged() with an empty list of roles tells views that
    // every role changed.
    if (!roles.isEmpty())
        announceRoles(roles);
}
