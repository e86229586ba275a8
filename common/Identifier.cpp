/*
 * Cuts identifiers at commas and spaces, as copies or as views, and reads number text.
 */
#include "common/Identifier.h"

// Same result as QString::split(QRegularExpression("[, ]"), Qt::SkipEmptyParts),
// without building a regular expression on every call: identifiers are split
// in the hot paths of verification, saving and framing.
Identifier splitIdentifier(const QString &text)
{
    Identifier id;
    const QChar *data = text.constData();
    const int n = text.size();
    int start = 0;
    // Runs one step past the text so its end closes the last part; i == n is tested first, so
    // data[n] is not read.
    for (int i = 0; i <= n; ++i) {
        if (i == n || data[i] == QLatin1Char(',') || data[i] == QLatin1Char(' ')) {
            if (i > start)
                id.parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return id;
}

// The views point into the caller's text, which must outlive them.
IdentifierView identifierView(QStringView text)
{
    IdentifierView id;
    const QChar *data = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    int found = 0;
    // Stops at the second part: "GR 3 x" never reaches the x.
    for (qsizetype i = 0; i <= n && found < 2; ++i) {
        if (i == n || data[i] == QLatin1Char(',') || data[i] == QLatin1Char(' ')) {
            if (i > start) {
                (found == 0 ? id.prefix : id.numberText) = text.mid(start, i - start);
                ++found;
            }
            start = i + 1;
        }
    }
    id.wellFormed = found == 2;
    return id;
}

int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // "7a" and numbers too large for int also give 0, indistinguishable from "0".
    return ok ? value : 0;
}

int Identifier::number() const
{
    return decimalOrZero(numberText());
}
