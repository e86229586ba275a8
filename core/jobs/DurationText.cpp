/*
 * Renders a duration in at most two units. Each step up rounds the last count to the nearest
 * larger unit before testing it, so a carry lands in the next branch.
 */
#include "jobs/DurationText.h"

#include "common/TextLocale.h"

#include <QCoreApplication>

#include <algorithm>

QString durationText(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
    if (ms < 10000)
        return QCoreApplication::translate("DurationText", "%1 s").arg(TextLocale::decimal(double(ms) / 1000.0, ms % 1000 == 0 ? 0 : 1));
    const qint64 s = (ms + 500) / 1000;
    if (s < 3600)
        return s % 60 == 0 ? QCoreApplication::translate("DurationText", "%1 min").arg(s / 60) : QCoreApplication::translate("DurationText", "%1 min %2 s").arg(s / 60).arg(s % 60);
    // 3,599,600 ms gives s = 3600, which passes the minutes branch and makes 60 min here, so "1 h
    // 0 min".
    const qint64 min = (s + 30) / 60;
    if (min < 24 * 60)
        return QCoreApplication::translate("DurationText", "%1 h %2 min").arg(min / 60).arg(min % 60);
    const qint64 h = (min + 30) / 60;
    return h % 24 == 0 ? QCoreApplication::translate("DurationText", "%1 d").arg(h / 24) : QCoreApplication::translate("DurationText", "%1 d %2 h").arg(h / 24).arg(h % 24);
}
