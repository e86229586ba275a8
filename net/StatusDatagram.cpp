/*
 * Turns the bytes of one datagram into typed fields and judges which writes it acknowledges. The
 * decoder cuts the bytes at the first zero, parses the rest as JSON and reads the known keys. The
 * acknowledgement checks then use those fields alone and parse nothing.
 */
#include "net/StatusDatagram.h"

#include "common/Identifier.h"
#include "common/JsonRead.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A number that is a whole int, or a text holding one in base 10; else 0.
// A fractional or out-of-range number names no device.
int integerOf(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The range is tested before the cast, since converting a double outside int is undefined
        // behaviour. 100.0 gives 100, while 100.5 has floor 100 and ends as 0.
        if (d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())
            && std::floor(d) == d)
            return int(d);
        return 0;
    }
    if (v.isString())
        return decimalOrZero(v.toString());
    return 0;
}

bool isOk(const QString &status)
{
    return status == QLatin1String("ok");
}

} // namespace

bool StatusDatagram::acknowledgesConfiguration(int minDeviceId) const
{
    // A missing key reads as 0, so it acknowledges nothing as long as minDeviceId is above 0.
    return isObject && writeConfigId >= minDeviceId && isOk(status);
}

bool StatusDatagram::acknowledgesFirmware(int minDeviceId) const
{
    return isObject && writeFirmwareId >= minDeviceId && isOk(status);
}

StatusDatagram decodeStatusDatagram(const QByteArray &datagram)
{
    StatusDatagram d;
    const void *zero = std::memchr(datagram.constData(), 0, size_t(datagram.size()));
    d.text = zero ? datagram.left(int(static_cast<const char *>(zero) - datagram.constData())) : datagram;

    QJsonParseError error;
    const QJsonDocument doc = parseJson(d.text, &error);
    // Broken JSON or a top-level array returns with only text filled in.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return d;
    const QJsonObject o = doc.object();
    d.isObject = true;
    d.id = integerOf(o.value(QLatin1String("ID")));
    d.version = jsonText(o.value(QLatin1String("Version")));
    d.fwName = jsonText(o.value(QLatin1String("fwName")));
    d.ip = jsonText(o.value(QLatin1String("IP")));
    d.mac = jsonText(o.value(QLatin1String("MAC")));
    d.writeConfigId = integerOf(o.value(QLatin1String("writeConfigId")));
    d.writeFirmwareId = integerOf(o.value(QLatin1String("writeFirmwareId")));
    d.status = jsonText(o.value(QLatin1String("status")));
    return d;
}
