#include "Identifier.h"

// Same result as QString::split(QRegularExpression("[, ]"), Qt::SkipEmptyParts),
// without building a regular expression on every call: identifiers are split
// in the hot paths of verification, saving and framing.
Identifier splitIdentifier(const QString &text)
{
    Identifier id;
    const QChar *data = text.constData();
    const int n = text.size();
    int start = 0;
    for (int i = 0; i <= n; ++i) {
        if (i == n || data[i] == QLatin1Char(',') || data[i] == QLatin1Char(' ')) {
            if (i > start)
                id.parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return id;
}

int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

int Identifier::number() const
{
    return decimalOrZero(numberText());
}
