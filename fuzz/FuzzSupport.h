// Shared pieces of the fuzz targets: quiet logging, a check that stops the
// run with the reason, and the leak check's limit for deep JSON. Records
// are built and compared with the test kit (Builders.h).
#pragma once

#include "Builders.h"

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

// Qt 5.15's JSON parser loses the earlier value of a repeated member that
// is an array or an object (see sanitizers/lsan.supp). The suppression finds
// it by QJsonDocument::fromJson on the allocation's stack, which the
// recursive parser pushes out of reach beyond some depth: for JSON nested
// deeper than that, leak checking is off while this object lives. Every
// other check, AddressSanitizer's included, still runs.
class LeakCheckOffForDeepJson
{
public:
    static constexpr int maxDepth = 40;
    explicit LeakCheckOffForDeepJson(const QByteArray &json);
    ~LeakCheckOffForDeepJson();
    LeakCheckOffForDeepJson(const LeakCheckOffForDeepJson &) = delete;
    LeakCheckOffForDeepJson &operator=(const LeakCheckOffForDeepJson &) = delete;

private:
    bool m_off = false;
};

// The deepest nesting of arrays and objects, strings skipped.
int jsonDepth(const QByteArray &json);

using Kit::sameGroups;
using Kit::sameStations;
