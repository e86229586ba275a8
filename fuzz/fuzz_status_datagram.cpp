// Status datagrams come from any host on the network: whatever the bytes,
// decoding neither crashes nor hangs nor leaks, reads only up to the first
// zero byte, and what it passes on obeys the rules of the receiver; a device
// report then redraws the programmer window's list by the colour rules.
#include "core/AppCore.h"
#include "FuzzSupport.h"
#include "net/StatusDatagram.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstring>

namespace {

constexpr int minDeviceId = Protocol::stationNumbers.min;

// Kept for the whole run and never destroyed: the process ends without
// running Qt's teardown after its own statics are gone.
QCoreApplication *app = nullptr;
AppCore *core = nullptr;
QStringList rows; // fillInfoForProgrammerWindowByJson since the last clear
int clears = 0;

void checkDecoding(const QByteArray &bytes, const StatusDatagram &d)
{
    const int zero = bytes.indexOf('\0');
    FUZZ_CHECK(d.text == (zero < 0 ? bytes : bytes.left(zero)));
    // Only the text counts: what follows a zero byte changes nothing.
    const StatusDatagram again = decodeStatusDatagram(d.text + QByteArray(1, '\0') + bytes);
    FUZZ_CHECK(again.isObject == d.isObject && again.id == d.id && again.version == d.version
               && again.fwName == d.fwName && again.ip == d.ip && again.mac == d.mac
               && again.writeConfigId == d.writeConfigId && again.writeFirmwareId == d.writeFirmwareId
               && again.status == d.status);
    if (!d.isObject) {
        FUZZ_CHECK(d.id == 0 && d.writeConfigId == 0 && d.writeFirmwareId == 0);
        FUZZ_CHECK(d.version.isEmpty() && d.fwName.isEmpty() && d.ip.isEmpty() && d.mac.isEmpty()
                   && d.status.isEmpty());
    }
    FUZZ_CHECK(d.reportsDevice(minDeviceId) == (d.isObject && d.id >= minDeviceId));
    const bool ok = d.status == QLatin1String("ok");
    FUZZ_CHECK(d.acknowledgesConfiguration(minDeviceId) == (d.isObject && ok && d.writeConfigId >= minDeviceId));
    FUZZ_CHECK(d.acknowledgesFirmware(minDeviceId) == (d.isObject && ok && d.writeFirmwareId >= minDeviceId));
}

// The programmer window's list after the report, as the colour rules give it.
void checkReport(const StatusDatagram &d)
{
    if (!d.reportsDevice(minDeviceId))
        return;
    // Every row grey again, as after "Read configuration" (whose "who"
    // request is left out: it would open a socket); the first report after
    // it refills the whole list.
    core->programmer()->resetStationsStatus();
    rows.clear();
    clears = 0;
    const QString id = QString::number(d.id);
    core->statusChangedJson(id, d.version, d.fwName, d.mac, d.ip);
    FUZZ_CHECK(clears == 1);
    FUZZ_CHECK(rows.size() == core->listOfStations.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Station &s = core->listOfStations[i];
        QString expected;
        if (s.id == QLatin1String("CID ") + id) {
            const QString colour = s.ip == d.ip ? QStringLiteral("green") : QStringLiteral("red");
            expected = QStringList{s.id, s.name, s.ip, colour, d.mac, d.version, d.fwName}.join(QChar(0x1f));
        } else {
            expected = QStringList{s.id, s.name, s.ip, QStringLiteral("grey"), QString(), QString(), QString()}.join(
                QChar(0x1f));
        }
        FUZZ_CHECK(rows[i] == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    quietLogs();
    app = new QCoreApplication(*argc, *argv);
    core = new AppCore;
    core->listOfStations = {Kit::numberedStation(100, QStringLiteral("192.168.0.100"), QStringLiteral("S")),
                            Kit::numberedStation(120, QStringLiteral("192.168.0.20"), QStringLiteral("S")),
                            // the same id twice
                            Kit::numberedStation(120, QStringLiteral("10.0.0.1"), QStringLiteral("S")),
                            Kit::numberedStation(65000, QString(), QStringLiteral("S"))};
    QObject::connect(core, &AppCore::clearListOfStationsStatus, [] { ++clears; });
    QObject::connect(core, &AppCore::fillInfoForProgrammerWindowByJson,
                     [](const QString &number, const QString &name, const QString &ip, const QString &colour,
                        const QString &mac, const QString &version, const QString &fw) {
                         rows << QStringList{number, name, ip, colour, mac, version, fw}.join(QChar(0x1f));
                     });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const LeakCheckOffForDeepJson deep(bytes);
    const StatusDatagram d = decodeStatusDatagram(bytes);
    checkDecoding(bytes, d);
    checkReport(d);
    return 0;
}
