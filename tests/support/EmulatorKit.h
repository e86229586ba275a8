// Emulated stations for the tests of the station emulator. Header only: the
// tests that include it link the emulator's library, the kit does not.
#pragma once

#include "Builders.h"
#include "EmulatedStation.h"

namespace Kit {

// "Station <number>", CID <number>, reporting this address.
inline EmulatedStation emulatedStation(int number, const QString &ip)
{
    const Station s = numberedStation(number, ip, QStringLiteral("Station "));
    return makeEmulatedStation(s.id, s.name, s.ip);
}

} // namespace Kit
