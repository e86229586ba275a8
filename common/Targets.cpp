/*
 * Decides which station or group an identifier stands for, and whether a key calls one the project
 * lacks. identifierIdentity() reduces the spellings of an identifier to one text;
 * targetIdentities() collects these in a set, and callsMissingTarget() looks a key's target up
 * there, so both sides must go through the same reduction. matchMember() works apart from this, on
 * the identifier as written and the name.
 */
#include "common/Targets.h"

#include "common/Identifier.h"
#include "common/Protocol.h"

QString identifierIdentity(const QString &id)
{
    // The written form ("CID 100") is its own identity: no copy is made.
    const int space = id.indexOf(QLatin1Char(' '));
    // A leading zero rules out the short way: "CID 0100" is split below and comes out as "CID
    // 100".
    bool written = space > 0 && space + 1 < id.size() && id.at(space + 1) != QLatin1Char('0');
    for (int i = 0; written && i < id.size(); ++i) {
        const QChar c = id.at(i);
        written = i < space ? (c != QLatin1Char(',') && c != QLatin1Char(' '))
                : i > space ? (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                            : true;
    }
    if (written)
        return id;
    const Identifier parts = splitIdentifier(id);
    if (!parts.isWellFormed())
        return QString();
    bool ok = false;
    const int number = parts.numberText().toInt(&ok, 10);
    // A number too long for int keeps its digits as text instead of turning into 0.
    return parts.prefix() + QLatin1Char(' ') + (ok ? QString::number(number) : parts.numberText());
}

QSet<QString> targetIdentities(const QVector<Station> &stations, const QVector<Group> &groups)
{
    QSet<QString> out;
    out.reserve(stations.size() + groups.size());
    for (const Station &s : stations) {
        const QString identity = identifierIdentity(s.id);
        if (!identity.isEmpty())
            out.insert(identity);
    }
    for (const Group &g : groups) {
        const QString identity = identifierIdentity(g.id);
        if (!identity.isEmpty())
            out.insert(identity);
    }
    return out;
}

bool callsMissingTarget(const QString &function, const QString &assigned, const QSet<QString> &identities)
{
    if (!Protocol::functionCode(function) || !Protocol::takesAssignment(function))
        return false;
    const IdentifierView target = identifierView(assigned);
    if (!target.wellFormed)
        return false; // an error of the check's own
    // Only a station's number is held to a range; a group's number goes on to the lookup whatever
    // its size.
    if (target.prefix == QLatin1String(Protocol::stationPrefix)) {
        bool ok = false;
        const int number = target.numberText.toInt(&ok, 10);
        if (!ok || number < Protocol::stationNumbers.min || number > Protocol::stationNumbers.max)
            return false;
    } else if (target.prefix != QLatin1String(Protocol::groupPrefix)) {
        return false;
    }
    return !identities.contains(identifierIdentity(assigned));
}

MemberMatch matchMember(const Station &member, const QVector<Station> &stations)
{
    int byName = -1;
    int names = 0;
    for (int i = 0; i < stations.size(); ++i) {
        if (stations.at(i).id == member.id)
            return {i, true};
        // Counts the namesakes but keeps the first index: with two of them names is 2, and the
        // result is -1 rather than a guess.
        if (stations.at(i).name == member.name && names++ == 0)
            byName = i;
    }
    return {names == 1 ? byName : -1, false};
}
