/*
 * Plans a run of addresses for chosen stations, shows it as a table and writes it into the
 * project. Preview and assignment both call Address::planRange, and the assignment plans again
 * from the current stations, so it does not depend on a preview having been made. The preview
 * reaches the project through the StationAddresses object given to setAddresses. Checks of single
 * address fields and the numbering for new stations are answered here too, without changing the
 * project.
 */
#include "bulk/AddressAssignment.h"

#include "bulk/AddressRange.h"
#include "bulk/NewStationNumbering.h"
#include "bulk/TextTableModel.h"
#include "common/Logging.h"
#include "checks/AddressRules.h"
#include "project/HistorySteps.h"
#include "project/Project.h"

#include <QSet>

// These four column names fix the order in which preview must fill each row. The table model is a
// child of this object and is deleted with it.
AddressRangePreview::AddressRangePreview(QObject *parent)
    : QObject(parent)
    , m_rows(new TextTableModel(
          {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("oldIp"), QStringLiteral("newIp")}, this))
{
}

void AddressRangePreview::setAddresses(StationAddresses *addresses)
{
    if (m_addresses == addresses)
        return;
    m_addresses = addresses;
    emit addressesChanged();
}

int AddressRangePreview::count() const
{
    return m_rows->count();
}

QObject *AddressRangePreview::rows() const
{
    return m_rows;
}

void AddressRangePreview::preview(const QStringList &ids, const QString &first, const QString &mask,
                                  const QString &gateway)
{
    // Without an addresses object the plan is made over no stations, so the call still ends with a
    // result and a signal.
    const Address::RangePlan plan =
        Address::planRange(m_addresses ? m_addresses->project().stations() : QVector<Station>(), ids, first, mask, gateway);
    QVector<QStringList> rows;
    rows.reserve(plan.entries.size());
    for (const Address::RangeEntry &e : plan.entries)
        rows.append({e.id, e.name, e.oldIp, e.newIp});
    m_rows->setRows(std::move(rows));
    m_ok = plan.ok;
    m_reason = plan.reason;
    // Sent after the rows, the result and the reason are all set, so a handler reads values of the
    // same plan.
    emit changed();
}

// Gives an empty map when no addresses object is set or the id is unknown, so a caller has to
// expect missing entries.
QVariantMap AddressRangePreview::stationNetwork(const QString &id) const
{
    const Station *s = m_addresses ? m_addresses->project().stationWithId(id) : nullptr;
    if (!s)
        return {};
    return {{QStringLiteral("ip"), s->ip}, {QStringLiteral("mask"), s->mask}, {QStringLiteral("gateway"), s->gateway}};
}

// --- the assignment ---------------------------------------------------------------

StationAddresses::StationAddresses(Project &project, QObject *parent)
    : QObject(parent)
    , m_project(project)
{
}

QVariantMap StationAddresses::checkAddressField(QString field, QString text) const
{
    // Any field name other than "mask" is checked as an address, the gateway included.
    const Address::FieldKind kind =
        field == QLatin1String("mask") ? Address::FieldKind::Mask : Address::FieldKind::Address;
    const Address::FieldCheck check = Address::checkField(text, kind);
    const char *state = check.state == Address::FieldState::Valid        ? "valid"
                        : check.state == Address::FieldState::Incomplete ? "incomplete"
                                                                         : "invalid";
    return {{QStringLiteral("state"), QLatin1String(state)},
            {QStringLiteral("hint"), Address::fieldHint(check, kind)}};
}

bool StationAddresses::assignAddresses(QStringList ids, QString first, QString mask, QString gateway)
{
    const Address::RangePlan plan = Address::planRange(m_project.stations(), ids, first, mask, gateway);
    // A refused plan returns before the history step is opened and before any station is touched:
    // either the whole plan is carried out or nothing changes.
    if (!plan.ok) {
        qCDebug(lcProject, "Addresses not given: %s", qUtf8Printable(plan.reason));
        return false;
    }
    // Every address given is one step of the history.
    ProjectStep step(m_project.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "give addresses to %n stations"),
                     plan.entries.size());
    // The plan lists the stations in the order of the project.
    const QSet<QString> listed(ids.cbegin(), ids.cend());
    QStringList changed;
    // Moves on only at a listed station. With stations A, B, C and ids C, A, station A takes entry
    // 0, B is passed over and C takes entry 1, so the order of ids does not matter.
    int next = 0;
    for (Station &s : m_project.stations()) {
        // The second test keeps the index inside the plan if more stations match than it has
        // entries.
        if (!listed.contains(s.id) || next >= plan.entries.size())
            continue;
        s.ip = plan.entries.at(next++).newIp;
        s.mask = plan.mask;
        s.gateway = plan.gateway;
        changed.append(s.id);
    }
    qCDebug(lcProject, "Gave %d stations the addresses %s to %s", int(plan.entries.size()),
            qUtf8Printable(plan.entries.first().newIp), qUtf8Printable(plan.entries.last().newIp));
    // Both announcements wait until the loop is done, so handlers find every new address in place.
    emit stationAddressesChanged(changed);
    m_project.announceStationsChanged();
    return true;
}

// Only computes a proposal from the current stations; nothing is reserved, so the answer can
// differ once the stations change.
QVariantMap StationAddresses::newStationNumbering(QStringList modelNames) const
{
    const NewStationNumbering n = nextStationNumbering(m_project.stations(), modelNames);
    QVariantList counters;
    for (int c : n.nameCounters)
        counters.append(c);
    return {{QStringLiteral("counters"), counters}, {QStringLiteral("ip1"), n.ip[0]}, {QStringLiteral("ip2"), n.ip[1]},
            {QStringLiteral("ip3"), n.ip[2]}, {QStringLiteral("nextHost"), n.nextHost}};
}
