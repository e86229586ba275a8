/*
 * Two separate passes over the stations decide how numbering continues: one finds the highest
 * number used with each model name, the other takes the subnet of the last station whose address
 * parses and the highest host within it.
 */
#include "bulk/NewStationNumbering.h"

#include "checks/AddressRules.h"

NewStationNumbering nextStationNumbering(const QVector<Station> &stations, const QStringList &modelNames)
{
    NewStationNumbering out;
    out.nameCounters.fill(1, modelNames.size());
    for (const Station &s : stations) {
        for (int m = 0; m < modelNames.size(); ++m) {
            const QString &model = modelNames.at(m);
            // The size test leaves at least one character after the hyphen, so reading
            // at(model.size() + 1) below stays in range. The hyphen test keeps "KVT16N-4" from
            // counting for KVT16.
            if (model.isEmpty() || s.name.size() <= model.size() + 1 || !s.name.startsWith(model)
                || s.name.at(model.size()) != QLatin1Char('-'))
                continue;
            bool ok = false;
            // The bound below one billion lets n + 1 fit in an int.
            const qint64 n = s.name.midRef(model.size() + 1).toLongLong(&ok, 10);
            // Only plain digits: "KVT16-3" counts, "KVT16-3a" and "KVT16--3" do not.
            if (ok && n >= 0 && n < 1000000000 && s.name.at(model.size() + 1).isDigit())
                out.nameCounters[m] = qMax(out.nameCounters.at(m), int(n) + 1);
        }
    }
    quint32 last = 0;
    bool found = false;
    for (int i = stations.size() - 1; i >= 0 && !found; --i)
        found = Address::parse(stations.at(i).ip, &last);
    if (!found)
        return out;
    const quint32 subnet = last & 0xffffff00u;
    quint32 highest = last & 0xffu;
    for (const Station &s : stations) {
        quint32 ip = 0;
        if (Address::parse(s.ip, &ip) && (ip & 0xffffff00u) == subnet)
            highest = qMax(highest, ip & 0xffu);
    }
    out.ip[0] = int(subnet >> 24);
    out.ip[1] = int((subnet >> 16) & 0xffu);
    out.ip[2] = int((subnet >> 8) & 0xffu);
    out.nextHost = int(highest) + 1;
    return out;
}
