/*
 * Keeps the status list in step with what the devices report, tells the window about it by
 * signals, and holds the ticks by station identifier. A request fills the list with grey entries;
 * each report then finds its rows through m_statusRows and colours them. The first report after a
 * request sends the whole list and later ones only their own rows, as m_windowShowsStatus decides.
 * Code that replaces or empties m_status has to end in statusReplaced(), else the row numbers in
 * the index belong to the list before.
 */
#include "site/ProgrammerData.h"

#include "common/Protocol.h"
#include "project/Project.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>

namespace {

const QString grey = QStringLiteral("grey");

// Red: the device answered but reports another address than the project's.
QString colourOf(const Station &s, const QString &reportedIp)
{
    return s.ip == reportedIp ? QStringLiteral("green") : QStringLiteral("red");
}

} // namespace

ProgrammerData::ProgrammerData(Project &project, QVector<StationStatus> &statusList, QObject *parent)
    : QObject(parent)
    , m_project(project)
    , m_status(statusList)
{
    // The columns' texts are made when read: a language switch asks for them again.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool ProgrammerData::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application also sees the events of its other objects, so without the
    // watched test one language switch could announce the columns several times.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance() && !m_columns.isEmpty())
        emit columnChanged(QByteArray());
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void ProgrammerData::addColumn(QByteArray role, std::function<QVariant(const QString &)> value)
{
    // ProgrammerRowsModel derives a column's role number from its place here, so columns are
    // appended and keep their order.
    m_columns.append({std::move(role), std::move(value)});
}

void ProgrammerData::statusReplaced()
{
    // The index and the generation come before the signal: its handlers read the new list and
    // compare generations to see that their rows are out of date.
    indexStatusRows();
    ++m_statusGeneration;
    emit statusListReplaced();
}

void ProgrammerData::resetStationsStatus()
{
    // A copy of each station as it is now: later edits wait for the next request.
    const QVector<Station> &stations = m_project.stations();
    m_status.clear();
    m_status.reserve(stations.size());
    for (const Station &s : stations) {
        StationStatus entry;
        entry.color = grey;
        entry.station.append(s);
        m_status.append(entry);
    }
    // The window's rows are grey at once; the specified signals wait for
    // the first report, which refills the window whole.
    m_windowShowsStatus = false;
    // Comes after the flag is lowered: a handler that fetches the whole list raises it again, and
    // lowering it afterwards would undo that.
    statusReplaced();
}

void ProgrammerData::indexStatusRows()
{
    m_statusRows.clear();
    m_statusRows.reserve(m_status.size());
    // An identifier listed twice keeps both places, for example {2, 5}, so that one report updates
    // both rows.
    for (int i = 0; i < m_status.size(); ++i)
        if (!m_status[i].station.isEmpty())
            m_statusRows[m_status[i].station.constFirst().id].append(i);
}

void ProgrammerData::stationReported(const QString &idJson, const QString &versionJson, const QString &fwNameJson,
                                     const QString &macJson, const QString &ipJson)
{
    const QString reportingId = Protocol::identifier(Protocol::Kind::Station, idJson);
    // A copy, because a handler of the signals below may rebuild the index. A station that is not
    // in the list gives no rows; its report changes no entry but can still trigger the first
    // refill.
    const QVector<int> rows = m_statusRows.value(reportingId);
    // Every row takes the report before the first signal goes out, so a handler sees all rows of a
    // repeated station in the same state.
    for (int row : rows) {
        StationStatus &entry = m_status[row];
        const Station &s = entry.station.constFirst();
        entry.color = colourOf(s, ipJson);
        entry.version = versionJson;
        entry.mac = macJson;
        entry.fwName = fwNameJson;
        entry.reportedIp = ipJson;
    }
    // A handler may start a new request or clear the list. The generation then moves, and the
    // remaining row numbers, which belong to the old list, are not announced.
    const quint64 generation = m_statusGeneration;
    for (int row : rows)
        if (generation == m_statusGeneration)
            emit statusEntryChanged(row);
    if (!m_windowShowsStatus) {
        getStatusListForProgrammerWindow();
        return;
    }
    // The window shows this list: only the reporting station's rows change.
    for (int row : rows) {
        const StationStatus entry = m_status[row];
        const Station &s = entry.station.constFirst();
        if (entry.color == QLatin1String("red"))
            emit reportedAddressForProgrammerWindow(s.id, entry.reportedIp);
        emit programmerRowChanged(row, s.id, s.name, s.ip, entry.color, entry.mac, entry.version, entry.fwName);
    }
}

void ProgrammerData::getStatusListForProgrammerWindow()
{
    // A copy: a handler may start a new request while the rows are delivered.
    const QVector<StationStatus> entries = m_status;
    emit statusListCleared();
    for (const StationStatus &entry : entries) {
        // constFirst() needs a vector that is not empty, and such an entry has no identifier to
        // list it under.
        if (entry.station.isEmpty())
            continue;
        const Station &s = entry.station.constFirst();
        // Before its row, so that the window shows the two addresses of a red row side by side.
        if (entry.color == QLatin1String("red"))
            emit reportedAddressForProgrammerWindow(s.id, entry.reportedIp);
        emit statusRowListed(s.id, s.name, s.ip, entry.color, entry.mac, entry.version, entry.fwName);
    }
    m_windowShowsStatus = true;
}

QString ProgrammerData::reportState(QString idJson, QString ipJson) const
{
    // Compares with the project as it is now, whereas stationReported() compares with the copy
    // made at the request. If a station was moved from address 5 to 6 since then and reports 5,
    // its row turns green while this says "red".
    const Station *s = m_project.stationWithId(Protocol::identifier(Protocol::Kind::Station, idJson));
    return s ? colourOf(*s, ipJson) : QStringLiteral("not in project");
}

QVariantMap ProgrammerData::statusCounts() const
{
    qint64 green = 0, red = 0, grey = 0;
    // Whatever is neither green nor red counts as grey, so the three counts add up to the size of
    // the list.
    for (const StationStatus &s : qAsConst(m_status)) {
        if (s.color == QLatin1String("green"))
            ++green;
        else if (s.color == QLatin1String("red"))
            ++red;
        else
            ++grey;
    }
    return {{QStringLiteral("green"), green}, {QStringLiteral("red"), red}, {QStringLiteral("grey"), grey}};
}

QString ProgrammerData::scanSummary(int notInProject) const
{
    // Without a list the text stays empty, even when notInProject is above zero.
    if (m_status.isEmpty())
        return QString();
    const QVariantMap c = statusCounts();
    const qint64 green = c.value(QStringLiteral("green")).toLongLong();
    const qint64 red = c.value(QStringLiteral("red")).toLongLong();
    const qint64 grey = c.value(QStringLiteral("grey")).toLongLong();
    QStringList parts;
    // A red station did answer, so it counts here and again below: 35 green, 2 red and 4 grey give
    // "37 answered, 4 silent, 2 at another address".
    parts << QCoreApplication::translate("ProgrammerData", "%1 answered").arg(green + red);
    parts << QCoreApplication::translate("ProgrammerData", "%1 silent").arg(grey);
    if (red > 0)
        parts << QCoreApplication::translate("ProgrammerData", "%1 at another address").arg(red);
    if (notInProject > 0)
        parts << QCoreApplication::translate("ProgrammerData", "%1 not in the project").arg(notInProject);
    return parts.join(QStringLiteral(", "));
}

QVariantMap ProgrammerData::tickedByState() const
{
    QHash<QString, QString> colourOf;
    // With a repeated identifier the colour of its last entry wins, as insert() overwrites.
    for (const StationStatus &s : qAsConst(m_status))
        if (!s.station.isEmpty())
            colourOf.insert(s.station.constFirst().id, s.color);
    QStringList grey, red;
    if (!colourOf.isEmpty())
        for (const QString &id : tickedStations()) {
            // A ticked station may be missing from the status list, for instance when it was added
            // to the project after the request; it then goes into neither list.
            const auto it = colourOf.constFind(id);
            if (it == colourOf.cend())
                continue;
            if (*it == QLatin1String("red"))
                red << id;
            else if (*it != QLatin1String("green"))
                grey << id;
        }
    return {{QStringLiteral("grey"), grey}, {QStringLiteral("red"), red}};
}

QStringList ProgrammerData::tickedStations() const
{
    QStringList ids;
    if (m_marks.isEmpty())
        return ids;
    QSet<QString> seen;
    // Walks the project rather than the marks: this gives the project's order and leaves out marks
    // whose station is not in the project.
    for (const Station &s : qAsConst(m_project.stations()))
        if (m_marks.isTicked(s.id) && !seen.contains(s.id)) {
            seen.insert(s.id);
            ids.append(s.id);
        }
    return ids;
}

void ProgrammerData::setStationTicked(QString nameOfStation, bool ticked)
{
    if (m_marks.setTicked(nameOfStation, ticked))
        emit stationTickChanged(nameOfStation, ticked);
}

void ProgrammerData::setAllStationsTicked(bool ticked)
{
    bool changed = false;
    if (ticked) {
        // setTicked() stands left of the ||, so it runs for each station; the other way round, the
        // first change would skip all later ones.
        for (const Station &s : qAsConst(m_project.stations()))
            changed = m_marks.setTicked(s.id, true) || changed;
    } else {
        // Read before clear(), which would hide whether there was a tick. Marks of stations
        // outside the project go too.
        changed = !m_marks.isEmpty();
        m_marks.clear();
    }
    if (changed)
        emit stationTicksChanged();
}

void ProgrammerData::setTickedStations(QStringList ids)
{
    // With A and B ticked and B and C wanted, A is unticked, C is ticked, B is left alone and one
    // signal follows.
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    bool changed = false;
    for (const QString &id : m_marks.ticked())
        if (!wanted.contains(id))
            changed = m_marks.setTicked(id, false) || changed;
    for (const QString &id : qAsConst(ids))
        changed = m_marks.setTicked(id, true) || changed;
    if (changed)
        emit stationTicksChanged();
}

void ProgrammerData::clearStatus()
{
    m_status.clear();
    m_windowShowsStatus = false;
    // Moves the generation even when the list was empty already, so the lists over it look again.
    statusReplaced();
}

void ProgrammerData::clearTicks()
{
    if (m_marks.isEmpty())
        return;
    m_marks.clear();
    emit stationTicksChanged();
}
