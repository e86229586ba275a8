#include "common/Protocol.h"

namespace Protocol {

QString identifier(Kind kind, const QString &number)
{
    return QLatin1String(kind == Kind::Station ? stationPrefix : groupPrefix) + QLatin1Char(' ') + number;
}

QString identifier(Kind kind, int number)
{
    return identifier(kind, QString::number(number));
}

} // namespace Protocol
