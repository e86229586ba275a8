/*
 * Splits a search text into words and rejects a station at the first word that neither its name,
 * its identifier nor its address contains.
 */
#include "bulk/StationSearch.h"

QStringList searchTerms(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool stationMatchesSearch(const QStringList &terms, const QString &name, const QString &id, const QString &ip)
{
    for (const QString &term : terms)
        if (!name.contains(term, Qt::CaseInsensitive) && !id.contains(term, Qt::CaseInsensitive)
            && !ip.contains(term, Qt::CaseInsensitive))
            return false;
    return true;
}
