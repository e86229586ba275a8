// Shared pieces of the fuzz targets: quiet logging, a check that stops the
// run with the reason, and a text form of a project for comparisons.
#pragma once

#include "Records.h"

#include <QByteArray>
#include <QVector>

#include <cstdio>
#include <cstdlib>

// Drops every log line below fatal: the core logs whole documents, which
// would cost more than the code under test.
void quietLogs();

// Stops the run (libFuzzer saves the input) when a property does not hold.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// Field by field, keys and members included.
bool sameStations(const QVector<Station> &a, const QVector<Station> &b);
bool sameGroups(const QVector<Group> &a, const QVector<Group> &b);
