/*
 * Formats numbers in the locale that the installed translation names for itself, asked anew at
 * each call, so a change of translator shows in the next number.
 */
#include "common/TextLocale.h"

#include <QCoreApplication>

namespace TextLocale {

QLocale current()
{
    // Each catalogue names its own language.
    const QString name = QCoreApplication::translate("TextLocale", "en_US", "the locale of this translation's numbers");
    QLocale locale(name);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

QString decimal(double value, int decimals)
{
    return current().toString(value, 'f', decimals);
}

} // namespace TextLocale
