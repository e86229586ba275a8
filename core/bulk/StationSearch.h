// Finding stations by what a user remembers of them: a part of the name, of
// the identifier or of the address, typed into the navigator's search field.
#pragma once

#include <QString>
#include <QStringList>

// The words of a search text: split at spaces, empty ones dropped.
QStringList searchTerms(const QString &text);

// True when every term is found, ignoring case, in the name, the
// identifier or the address (each term in any of the three); true for no
// terms. "105" finds CID 105 and CID 1050, "192.168.2." a subnet, and
// "KVT32 192.168.2." the KVT32 stations in it.
bool stationMatchesSearch(const QStringList &terms, const QString &name, const QString &id, const QString &ip);
