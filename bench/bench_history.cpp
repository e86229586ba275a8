// Undo and redo on the 2,000-station site.
//   What the history holds: 1,000 single-field edits and 10 whole-site steps
//   (5 imports of 2,000 stations, 5 key tables copied to 2,000 stations),
//   made through the core's slots as the editors, the import and the copy
//   window make them; the memory the history adds is what the heap holds
//   with it beyond the same project without it (the history cleared), goal
//   under 50 MB. Measured with glibc's allocator statistics (mallinfo2).
#include "BenchSupport.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "project/HistorySteps.h"
#include "project/StationModels.h"
#include "Site.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int kStations = 2000;
constexpr int kEdits = 1000;
constexpr int kSiteSteps = 10;

double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// One single-field edit through its slot, as the editors send it: a name,
// an address, a key's name or priority; then the field visit ends.
void fieldEdit(AppCore &core, int i)
{
    const Station &s = core.listOfStations.at(i % kStations);
    const QString id = s.id;
    const QString uid = s.keys.at(i % s.keys.size()).uid;
    const QString text = QStringLiteral("edit %1").arg(i);
    switch (i % 4) {
    case 0: core.updateStationName(id, text); break;
    case 1: core.updateKeySubscriberNameOfKey(id, uid, text); break;
    case 2: core.updateStationIp(id, QStringLiteral("10.%1.%2.1").arg(i / 250).arg(i % 250)); break;
    default: core.updateKeySubscriberPriorityOfKey(id, uid, QString::number((i + 3) % 8 + 1)); break;
    }
    core.history()->endFieldVisit();
}

// An import of 2,000 stations through the import's own slot (one step):
// new KVT32 stations with their default key tables.
void importStations(AppCore &core, int round)
{
    QVector<Station> stations;
    stations.reserve(kStations);
    for (int i = 0; i < kStations; ++i) {
        const int number = 10000 + round * kStations + i;
        stations.append(newStation(QStringLiteral("KVT32-%1").arg(number), QStringLiteral("CID %1").arg(number),
                                   QStringLiteral("10.%1.%2.%3").arg(round).arg(i / 250).arg(i % 250 + 1),
                                   StationModel::KVT32));
    }
    core.stationIo()->importStations(stations);
}

// A key table copied to 2,000 stations through the slot the copy window
// calls (replace, one step). The targets are the site's first 1,990
// stations and the first 10 imported ones; the sources are never targets,
// so every round has a table of its own to give. SiteStation: the source is
// one of the site's last stations, whose keys differ from a target's in
// their assignments (about 3 keys in 7, and every key of an imported
// target). EveryKey: the sources alternate between an imported station
// (the model's default keys) and a site station, so that every key of every
// target is written, each with a new uid.
enum class KeyCopy { None, SiteStation, EveryKey }; // None: no whole-site steps

int copyKeyTable(AppCore &core, int round, KeyCopy how)
{
    constexpr int kSources = 10;
    QStringList targets;
    for (int i = 0; i < kStations - kSources; ++i)
        targets.append(core.listOfStations.at(i).id);
    for (int i = 0; i < kSources; ++i)
        targets.append(core.listOfStations.at(kStations + i).id);
    int source = kStations - kSources + round;
    if (how == KeyCopy::EveryKey && round % 4 == 1)
        source = kStations + kSources + round; // an imported station, not a target
    return core.keyTables()->copyKeyTable(core.listOfStations.at(source).id, targets, true);
}
struct Memory
{
    double project = 0; // the loaded site
    double grown = 0;   // what the steps added to the project itself
    double history = 0; // what the history holds beyond the project
    int steps = 0;
    int keysCopied = 0; // keys the copies wrote, each with a new uid
};

Memory measure(const QString &sitePath, KeyCopy how)
{
    Memory out;
    const double start = heapMb();
    AppCore core;
    core.loadListOfStationAndGroupsQJson(sitePath);
    const double loaded = heapMb();
    out.project = loaded - start;
    for (int i = 0; i < kEdits; ++i) {
        fieldEdit(core, i);
        // A whole-site step after every hundredth edit.
        if (how != KeyCopy::None && (i + 1) % (kEdits / kSiteSteps) == 0) {
            const int round = i / (kEdits / kSiteSteps);
            if (round % 2 == 0)
                importStations(core, round);
            else
                out.keysCopied += copyKeyTable(core, round, how);
        }
    }
    out.steps = core.history()->count();
    const double withHistory = heapMb();
    core.history()->clear();
    const double without = heapMb();
    out.history = withHistory - without;
    out.grown = without - loaded;
    return out;
}

QString mb(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" MB");
}

// "median 12.3 MB (12.1 to 12.6 MB over 5 runs)"
QString spread(QVector<double> values, const QString &unit, int decimals)
{
    std::sort(values.begin(), values.end());
    auto f = [&](double v) { return QString::number(v, 'f', decimals); };
    return QStringLiteral("median %1 %4 (%2 to %3 %4 over %5 runs)")
        .arg(f(values[values.size() / 2]), f(values.first()), f(values.last()), unit)
        .arg(values.size());
}

void memoryRows(const QString &sitePath)
{
    // Room for every step of the figure: 1,000 edits and 10 whole-site steps.
    QSettings().setValue(QLatin1String(ProjectHistory::limitSetting), kEdits + kSiteSteps);
    const int runs = Bench::repeats(5);
    for (KeyCopy how : {KeyCopy::SiteStation, KeyCopy::EveryKey, KeyCopy::None}) {
        QVector<double> history;
        Memory last;
        for (int r = 0; r < runs; ++r) {
            last = measure(sitePath, how);
            history.append(last.history);
        }
        std::fprintf(stderr, "site loaded: %s; the steps added %s to the project; %d steps held; %d keys copied\n",
                     qPrintable(mb(last.project)), qPrintable(mb(last.grown)), last.steps, last.keysCopied);
        const bool ok = last.steps == kEdits + (how == KeyCopy::None ? 0 : kSiteSteps);
        const double median = [&] {
            QVector<double> v = history;
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        }();
        const QString figure = how == KeyCopy::SiteStation
            ? QStringLiteral("memory the history adds, 2,000 stations: 1,000 single-field edits, 5 imports of 2,000 "
                             "stations, 5 key tables copied to 2,000 stations (copyKeyTable, a site station's keys)")
            : how == KeyCopy::EveryKey ? QStringLiteral("the same, every key of every target written (%L1 keys)")
                                             .arg(last.keysCopied)
                                       : QStringLiteral("the 1,000 single-field edits alone");
        Bench::figureRow(figure,
                         spread(history, QStringLiteral("MB"), 1),
                         QStringLiteral("project: %1 loaded, %2 more after the steps").arg(mb(last.project), mb(last.grown)),
                         QString(), QStringLiteral("< 50 MB"), ok && median < 50.0);
    }
    QSettings().remove(QLatin1String(ProjectHistory::limitSetting));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir; // "history" and the settings stay out of the user's
    QDir::setCurrent(dir.path());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    const ProjectDocument site = Kit::site(kStations);
    const QString sitePath = dir.filePath(QStringLiteral("site.json"));
    if (!Kit::writeFile(sitePath, serializeProjectDocument(site.stations, site.groups))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sitePath));
        return 1;
    }
    Bench::QuietLogs quiet; // a load logs nothing, but every save logs the document
    memoryRows(sitePath);
    return 0;
}
