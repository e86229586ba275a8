// The identifier rule shared by every part of the core: "CID 100", "GR 3" and
// key assignments are split at every single comma or space, empty parts
// dropped. The first part is the prefix, the second the number text; further
// parts are ignored. Fewer than two parts is malformed.
#pragma once

#include <QString>
#include <QStringList>

struct Identifier
{
    QStringList parts;

    bool isWellFormed() const { return parts.size() >= 2; }
    QString prefix() const { return parts.value(0); }
    QString numberText() const { return parts.value(1); }
    // The number text in base 10, or 0 when it is not an integer.
    int number() const;
};

Identifier splitIdentifier(const QString &text);

// The first two parts of the same split, read in place: for checks that run
// over every key of a site, where the copies cost more than the check.
struct IdentifierView
{
    QStringView prefix;
    QStringView numberText;
    bool wellFormed = false;
};

IdentifierView identifierView(QStringView text);

// Base-10 conversion used for every number kept as text: 0 when not an integer.
int decimalOrZero(const QString &text);
