// Small projects for the tests of the views and windows: a station with
// addresses that pass every check, a group with its members.
#pragma once

#include "Records.h"

#include <QString>
#include <QVector>

inline Station makeStation(const QString &name, const QString &id, const QString &ip = QStringLiteral("192.168.108.1"))
{
    Station s;
    s.name = name;
    s.id = id;
    s.ip = ip;
    s.mask = QStringLiteral("255.255.255.0");
    s.gateway = QStringLiteral("0.0.0.0");
    return s;
}

inline Group makeGroup(const QString &name, const QString &id, const QVector<Station> &members = {})
{
    Group g;
    g.name = name;
    g.id = id;
    g.stations = members;
    return g;
}
