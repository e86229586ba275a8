/*
 * Plans consecutive station addresses from a first address, a mask and a gateway, treating IPv4
 * addresses as plain 32-bit numbers. planRange checks in a fixed order: that the texts parse, then
 * the bounds from hostRange, then the gateway, then the addresses other stations hold. The first
 * failed check sets the reason and returns with ok still false. No station is changed here: the
 * result is only a list of old and new addresses.
 */
#include "bulk/AddressRange.h"

#include "checks/VerificationRules.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QSet>

namespace Address {

namespace {

QString networkText(const HostRange &range, quint32 mask)
{
    return text(range.network) + QLatin1Char('/') + QString::number(prefixLength(mask));
}

} // namespace

QString text(quint32 value)
{
    return toText(value);
}

bool isNetworkMask(const QString &address)
{
    return maskPrefixLength(address) >= 0;
}

HostRange hostRange(quint32 address, quint32 mask)
{
    HostRange r;
    r.network = address & mask;
    const quint32 broadcast = r.network | ~mask;
    if (prefixLength(mask) >= 31) {
        r.first = r.network;
        r.last = broadcast;
    } else {
        r.first = r.network + 1;
        r.last = broadcast - 1;
    }
    return r;
}

RangePlan planRange(const QVector<Station> &stations, const QStringList &ids, const QString &first, const QString &mask,
                    const QString &gateway)
{
    RangePlan plan;
    plan.mask = mask;
    plan.gateway = gateway;
    // Repeated ids collapse here, and ids that no station has simply match nothing, so n below
    // counts the stations found and not the ids passed in.
    const QSet<QString> listed(ids.cbegin(), ids.cend());
    for (const Station &s : stations)
        if (listed.contains(s.id))
            plan.entries.append({s.id, s.name, s.ip, QString()});
    const int n = plan.entries.size();
    if (n == 0) {
        plan.reason = QCoreApplication::translate("AddressRange", "No stations are selected.");
        return plan;
    }

    quint32 start = 0;
    quint32 maskValue = 0;
    quint32 gatewayValue = 0;
    if (!parse(first, &start)) {
        plan.reason =
            QCoreApplication::translate("AddressRange", "The first address \"%1\" is not an IPv4 address.").arg(first);
        return plan;
    }
    if (!Address::isNetworkMask(mask)) {
        plan.reason =
            QCoreApplication::translate(
                "AddressRange", "\"%1\" is not a network mask: a mask is ones, then zeros (255.255.255.0 is /24).")
                .arg(mask);
        return plan;
    }
    parse(mask, &maskValue);
    if (!parse(gateway, &gatewayValue)) {
        plan.reason =
            QCoreApplication::translate("AddressRange", "The gateway \"%1\" is not an IPv4 address (0.0.0.0 for none).")
                .arg(gateway);
        return plan;
    }

    // The bounds come from the first address itself, so the start check below fails only when that
    // address is the network's own or its broadcast address.
    const HostRange hosts = hostRange(start, maskValue);
    if (start < hosts.first || start > hosts.last) {
        plan.reason = QCoreApplication::translate(
                          "AddressRange", "%1 is not a station address of the network %2: its stations take %3 to %4.")
                          .arg(first, networkText(hosts, maskValue), text(hosts.first), text(hosts.last));
        return plan;
    }
    const quint64 end = quint64(start) + quint64(n) - 1;
    if (end > hosts.last) {
        plan.reason = QCoreApplication::translate(
                          "AddressRange",
                          "%n stations from %1 would end at %2, beyond the network %3, whose last station "
                          "address is %4.",
                          nullptr, n)
                          .arg(first, end > 0xFFFFFFFFu ? QStringLiteral("255.255.255.255") : text(quint32(end)),
                               networkText(hosts, maskValue), text(hosts.last));
        return plan;
    }
    // From here on end is at most hosts.last, so narrowing it to 32 bits loses nothing.
    if (gatewayValue != 0) {
        if (gatewayValue < hosts.first || gatewayValue > hosts.last) {
            plan.reason =
                QCoreApplication::translate("AddressRange", "The gateway %1 is not an address of the network %2.")
                    .arg(gateway, networkText(hosts, maskValue));
            return plan;
        }
        if (gatewayValue >= start && gatewayValue <= quint32(end)) {
            plan.reason =
                QCoreApplication::translate("AddressRange", "The gateway %1 is among the addresses to give (%2 to %3).")
                    .arg(gateway, first, text(quint32(end)));
            return plan;
        }
    }

    // Addresses of the stations that keep theirs.
    QHash<quint32, int> taken;
    // Where several unlisted stations share an address, the first in project order is kept and
    // named in the message. An address that does not parse blocks nothing.
    for (int i = 0; i < stations.size(); ++i) {
        quint32 value = 0;
        if (!listed.contains(stations[i].id) && parse(stations[i].ip, &value) && !taken.contains(value))
            taken.insert(value, i);
    }
    // The loop goes on after a collision, so every entry gets its new address even in a refused
    // plan, and the total is known: with three collisions the message names the first and adds 2
    // more.
    int collisions = 0;
    QString firstCollision;
    for (int i = 0; i < n; ++i) {
        const quint32 value = start + quint32(i);
        plan.entries[i].newIp = text(value);
        const auto hit = taken.constFind(value);
        if (hit == taken.constEnd())
            continue;
        if (collisions++ == 0) {
            const Station &other = stations[hit.value()];
            firstCollision = QCoreApplication::translate("AddressRange",
                                                         "%1 is already the address of %2 (%3), which is not selected.")
                                 .arg(plan.entries[i].newIp, other.id, other.name);
        }
    }
    if (collisions > 0) {
        plan.reason = firstCollision;
        const int more = collisions - 1;
        if (more > 0)
            plan.reason += QStringLiteral(" ")
                           + QCoreApplication::translate("AddressRange", "Taken as well: %n more of the addresses.",
                                                         nullptr, more);
        return plan;
    }
    plan.ok = true;
    return plan;
}

} // namespace Address
