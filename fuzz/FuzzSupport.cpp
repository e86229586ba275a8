#include "FuzzSupport.h"

#include <QtGlobal>

#include <sanitizer/lsan_interface.h>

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

int jsonDepth(const QByteArray &json)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = qMax(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

LeakCheckOffForDeepJson::LeakCheckOffForDeepJson(const QByteArray &json)
    : m_off(jsonDepth(json) > maxDepth)
{
    if (m_off)
        __lsan_disable();
}

LeakCheckOffForDeepJson::~LeakCheckOffForDeepJson()
{
    if (m_off)
        __lsan_enable();
}
