/*
 * Silences Qt's log for fuzz runs and switches leak checking off around deeply nested JSON, with
 * the depth found by a scan that doesn't parse.
 */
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

int jsonDepth(const QByteArray &json)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" doesn't end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = qMax(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Stray closers can take depth below zero; deepest still never drops.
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
    // Must match the constructor's disable, hence the stored m_off.
    if (m_off)
        __lsan_enable();
}
