// The locale of the texts around a number: the one the installed
// translation is written for, so that a Russian text says "6,6 с" and
// "25 718" and an English one "6.6 s" and "25,718", whatever the machine's
// own locale is.
#pragma once

#include <QLocale>

namespace TextLocale {

QLocale current();
// "6.6" or "6,6": a number with `decimals` places.
QString decimal(double value, int decimals);

} // namespace TextLocale
