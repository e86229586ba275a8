/*
 * Counts how many stations will go before touching anything, so that a call that matches none
 * opens no history step, then rebuilds the station list without them.
 */
#include "project/StationRemoval.h"

#include "project/HistorySteps.h"
#include "project/Project.h"

#include <QHash>

int removeStations(Project &project, const QStringList &ids)
{
    QHash<QString, int> wanted;
    for (const QString &id : ids)
        ++wanted[id];
    // The count uses up this copy, as the second pass needs wanted whole. Ids A, A, B over
    // stations A, B, C find 2, with one A left over.
    QHash<QString, int> left = wanted;
    int found = 0;
    for (const Station &s : project.stations()) {
        const auto it = left.find(s.id);
        if (it != left.end() && it.value() > 0) {
            --it.value();
            ++found;
        }
    }
    if (found == 0)
        return 0;
    // One pass over the site, whatever the number of stations removed.
    ProjectStep step(project.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "remove %n stations"), found);
    QVector<Station> kept;
    kept.reserve(project.stations().size() - found);
    for (const Station &s : qAsConst(project.stations())) {
        const auto it = wanted.find(s.id);
        if (it != wanted.end() && it.value() > 0) {
            --it.value();
            continue;
        }
        kept.append(s);
    }
    project.stations() = std::move(kept);
    return found;
}
