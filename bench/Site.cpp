/*
 * Turns a project into a QJsonDocument tree, with groups and stations as two arrays of the root
 * object. The tables of ProjectFormat supply both names and values, so the tree follows them.
 */
#include "Site.h"

#include "common/ProjectFormat.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Bench {

namespace {

using namespace ProjectFormat;

// N comes from the table's own size, so a field added there is written without a change here.
template <typename Record, int N>
QJsonObject fieldsObject(const Field<Record> (&fields)[N], const Record &r)
{
    QJsonObject o;
    for (const Field<Record> &f : fields)
        o.insert(QLatin1String(f.name), r.*f.member);
    return o;
}

} // namespace

QJsonDocument asJsonDocument(const ProjectDocument &p)
{
    QJsonArray stationArray;
    for (const Station &s : p.stations) {
        QJsonArray keyArray;
        for (const StationKey &k : s.keys)
            keyArray.append(fieldsObject(keyFields, k));
        stationArray.append(QJsonObject{{QLatin1String(keys), keyArray},
                                        {QLatin1String(name), fieldsObject(stationFields, s)}});
    }
    QJsonArray groupArray;
    for (const Group &g : p.groups) {
        QJsonArray members;
        // Members are Station records too, but go through memberFields and get no key array.
        for (const Station &m : g.stations)
            members.append(fieldsObject(memberFields, m));
        groupArray.append(QJsonObject{{QLatin1String(name), fieldsObject(groupFields, g)},
                                      {QLatin1String(stations), members}});
    }
    return QJsonDocument(QJsonObject{{QLatin1String(groupsAll), groupArray}, {QLatin1String(stationsAll), stationArray}});
}

} // namespace Bench
