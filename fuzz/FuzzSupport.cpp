#include "FuzzSupport.h"

#include <QtGlobal>

namespace {

void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(text));
        std::abort();
    }
}

} // namespace

void quietLogs()
{
    qInstallMessageHandler(dropMessage);
}

bool sameStations(const QVector<Station> &a, const QVector<Station> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const Station &x = a[i];
        const Station &y = b[i];
        if (x.name != y.name || x.id != y.id || x.ip != y.ip || x.mask != y.mask || x.gateway != y.gateway
            || x.keys != y.keys)
            return false;
    }
    return true;
}

bool sameGroups(const QVector<Group> &a, const QVector<Group> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].id != b[i].id || !sameStations(a[i].stations, b[i].stations))
            return false;
    return true;
}
