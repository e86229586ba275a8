// CSV files come from anyone's spreadsheet: whatever the bytes, reading them
// as a stations file or as a keys file neither crashes nor hangs, and the
// plan of an import keeps its promises.
//
// For each input, read as a stations file (and as the keys file of a fixed
// stations file):
// - a table that did not read says why, and its plan is fatal;
// - every station the plan adds has an identifier in range that is neither
//   in the project nor twice in the plan, and an address that is neither;
//   every problem names a line the file has (or none);
// - the stations the plan adds, exported, import back into the same records.
#include "bulk/AddressRange.h"
#include "bulk/CsvText.h"
#include "bulk/StationCsv.h"
#include "checks/VerificationRules.h"
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdint>

namespace {

QVector<Station> project;
// Never destroyed: the process ends without running Qt's teardown after
// its own statics are gone.
QCoreApplication *app = nullptr;

int lastLine(const Csv::Table &t)
{
    return t.records.isEmpty() ? 0 : t.records.last().line + t.records.last().fields.join(QString()).count('\n');
}

void checkPlan(const Csv::Table &stations, const Csv::Table *keys)
{
    const StationCsv::ImportPlan plan = StationCsv::planImport(stations, keys, project);
    if (!stations.ok || (keys && !keys->ok)) {
        FUZZ_CHECK(plan.fatal && plan.stations.isEmpty() && !plan.problems.isEmpty());
        return;
    }
    QSet<QString> ids;
    QSet<quint32> addresses;
    for (const Station &s : project) {
        ids.insert(s.id);
        quint32 a = 0;
        if (Address::parse(s.ip, &a))
            addresses.insert(a);
    }
    for (const StationCsv::ImportedStation &s : plan.stations) {
        FUZZ_CHECK(!ids.contains(s.station.id));
        ids.insert(s.station.id);
        quint32 a = 0;
        FUZZ_CHECK(Address::parse(s.station.ip, &a));
        FUZZ_CHECK(!addresses.contains(a));
        addresses.insert(a);
        FUZZ_CHECK(Address::isNetworkMask(s.station.mask) && isIpv4Address(s.station.gateway));
        FUZZ_CHECK(!plan.skippedLines.contains(s.line));
    }
    const int last = std::max(lastLine(stations), keys ? lastLine(*keys) : 0);
    for (const StationCsv::Problem &p : plan.problems)
        FUZZ_CHECK(p.line >= 0 && p.line <= last && !p.text.isEmpty());
    FUZZ_CHECK(!plan.fatal || plan.stations.isEmpty());

    QVector<Station> added;
    for (const StationCsv::ImportedStation &s : plan.stations)
        added.append(s.station);
    const Csv::Table back = Csv::read(StationCsv::stationsFile(added, ';'), StationCsv::kMaxStationRows + 1);
    const Csv::Table backKeys = Csv::read(StationCsv::keysFile(added, ';'), StationCsv::kMaxKeyRows + 1);
    const StationCsv::ImportPlan again = StationCsv::planImport(back, &backKeys, QVector<Station>());
    FUZZ_CHECK(again.problems.isEmpty() && again.stations.size() == added.size());
    for (int i = 0; i < added.size(); ++i) {
        Station a = added[i];
        Station b = again.stations[i].station;
        FUZZ_CHECK(a.keys.size() == b.keys.size());
        for (int k = 0; k < a.keys.size(); ++k)
            b.keys[k].uid = a.keys[k].uid;
        FUZZ_CHECK(Kit::sameStations({a}, {b}));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    quietLogs();
    app = new QCoreApplication(*argc, *argv);
    project = {Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"), QStringLiteral("192.168.1.100"))};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const Csv::Table table = Csv::read(bytes, 2000);
    FUZZ_CHECK(table.ok == table.error.isEmpty());
    checkPlan(table, nullptr);
    static const Csv::Table stations = Csv::read("id;ip;name\n105;10.0.0.5;a\n106;10.0.0.6;b\n", 10);
    checkPlan(stations, &table);
    return 0;
}
