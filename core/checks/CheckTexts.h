// The texts the checks give the user (findings, hints, the editor's field
// check): translated in the context "Findings", or English as written for the
// command line and the report, whose output must not depend on the language.
#pragma once

#include <QCoreApplication>
#include <QString>

inline QString checkText(const char *source, bool translated, int n = -1)
{
    if (translated)
        return QCoreApplication::translate("Findings", source, nullptr, n);
    QString text = QString::fromUtf8(source);
    if (n >= 0)
        text.replace(QLatin1String("%n"), QString::number(n));
    return text;
}
