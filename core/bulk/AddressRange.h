// IPv4 addresses as numbers, network masks, and the plan that gives several
// stations consecutive addresses in one network.
#pragma once

#include "common/Records.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// The address and mask rules themselves (parse, prefixLength) live in
// AddressRules.h, with verification's and the editor's checks.
#include "checks/AddressRules.h"

namespace Address {

QString text(quint32 value);

// A mask is ones, then zeros: /0 to /32. 255.0.255.0 is none.
bool isNetworkMask(const QString &text);

// The addresses a station may take in the network of `address` under
// `mask`: all but the network's own and its broadcast address, except in
// /31 and /32 networks, which have no such addresses.
struct HostRange
{
    quint32 network = 0;
    quint32 first = 0;
    quint32 last = 0;
};
HostRange hostRange(quint32 address, quint32 mask);

struct RangeEntry
{
    QString id;
    QString name;
    QString oldIp;
    QString newIp;
};

struct RangePlan
{
    bool ok = false;
    QString reason; // why the range is refused, for the user; empty when ok
    QString mask;
    QString gateway;
    QVector<RangeEntry> entries; // in project order, also when refused (newIp then may be empty)
};

// The stations whose ids are listed, in the order of the project, get the
// addresses first, first + 1, ... with one mask and gateway. Refused, with
// the reason, when the addresses, the mask or the gateway are not valid;
// when the range would leave the network of the first address (or the first
// is the network's own or broadcast address); when the gateway (0.0.0.0 for
// none) is outside that network or among the addresses given; and when an
// address is taken by a station that is not listed. Listed stations may
// trade addresses among themselves.
RangePlan planRange(const QVector<Station> &stations, const QStringList &ids, const QString &first, const QString &mask,
                    const QString &gateway);

} // namespace Address
