/*
 * Forwards each question to Protocol or KeyTables and holds no state of its own; the two default
 * lookups turn the table's single Latin-1 characters into strings the documents can show.
 */
#include "project/StationProtocol.h"

#include "common/Protocol.h"
#include "project/KeyTables.h"

StationProtocol::StationProtocol(QObject *parent)
    : QObject(parent)
{
}

bool StationProtocol::functionTakesAssignment(QString code) const
{
    return Protocol::takesAssignment(code);
}

QString StationProtocol::functionDefaultPriority(QString code) const
{
    const Protocol::FunctionCode *f = Protocol::functionCode(code);
    // A null entry means the text is no function code, and the caller then gets an empty string,
    // not a one-character one.
    return f ? QString(QChar::fromLatin1(f->defaultPriority)) : QString();
}

QString StationProtocol::functionDefaultMode(QString code) const
{
    const Protocol::FunctionCode *f = Protocol::functionCode(code);
    return f ? QString(QChar::fromLatin1(f->defaultMode)) : QString();
}

bool StationProtocol::isFixedKey(QString number) const
{
    return KeyTables::isFixedKey(number);
}

QString StationProtocol::stationIdentifier(int number) const
{
    return Protocol::identifier(Protocol::Kind::Station, number);
}

QString StationProtocol::groupIdentifier(int number) const
{
    return Protocol::identifier(Protocol::Kind::Group, number);
}
