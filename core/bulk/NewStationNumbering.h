// Where "Add device" goes on in a project it did not make: the next number
// of each model's names ("KVT16-7" after "KVT16-6") and the next address of
// the subnet the project's stations were last given.
#pragma once

#include "common/Records.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct NewStationNumbering
{
    QVector<int> nameCounters; // for each model name given, the next N of "<model>-N" (1 when none)
    // The first three parts of the subnet and the next host: from the last
    // station with a valid address, one past the highest host of that /24
    // among the stations; 192.168.108 and 1 when no station has an address.
    int ip[3] = {192, 168, 108};
    int nextHost = 1;
};

NewStationNumbering nextStationNumbering(const QVector<Station> &stations, const QStringList &modelNames);
