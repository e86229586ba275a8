#include "EmulatedStation.h"

#include "Identifier.h"
#include "JsonRead.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

QString macForStation(int number)
{
    return QStringLiteral("02:00:00:00:%1:%2")
        .arg((number >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg(number & 0xff, 2, 16, QLatin1Char('0'))
        .toUpper();
}

EmulatedStation makeEmulatedStation(const QString &idText, const QString &name, const QString &ip)
{
    EmulatedStation s;
    s.idText = idText;
    s.number = splitIdentifier(idText).number();
    s.name = name;
    s.projectIp = ip;
    s.reportedIp = ip;
    s.mac = macForStation(s.number);
    return s;
}

namespace {

// Project files hold every value as text, but a number where text is
// expected reads as its text.
QString textOf(const QJsonValue &v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

int selectorNumber(const QString &selector)
{
    const Identifier id = splitIdentifier(selector);
    if (id.parts.size() == 1)
        return decimalOrZero(id.parts[0]);
    return id.number();
}

} // namespace

ProjectStations projectStationsFromJson(const QByteArray &json, const QStringList &only)
{
    ProjectStations out;
    QJsonParseError parseError;
    const QJsonDocument doc = parseJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        out.error = QStringLiteral("not a project file (%1)").arg(parseError.errorString());
        return out;
    }

    QSet<int> wanted;
    for (const QString &s : only) {
        const int n = selectorNumber(s);
        if (n <= 0) {
            out.error = QStringLiteral("\"%1\" names no station (give 105 or \"CID 105\")").arg(s);
            return out;
        }
        wanted.insert(n);
    }

    QSet<int> seen;
    const QJsonArray all = doc.object().value(QLatin1String("stationsAll")).toArray();
    for (const QJsonValue &entry : all) {
        const QJsonObject name = entry.toObject().value(QLatin1String("name")).toObject();
        const QString idText = textOf(name.value(QLatin1String("nameOfID")));
        const Identifier id = splitIdentifier(idText);
        if (!id.isWellFormed() || id.number() <= 0)
            continue; // a station the configurator cannot address either
        EmulatedStation s = makeEmulatedStation(idText, textOf(name.value(QLatin1String("nameOfStation"))),
                                                textOf(name.value(QLatin1String("nameIP"))));
        if (!wanted.isEmpty() && !wanted.contains(s.number))
            continue;
        if (seen.contains(s.number)) {
            out.error = QStringLiteral("the project holds station number %1 twice").arg(s.number);
            return out;
        }
        seen.insert(s.number);
        out.stations.append(s);
    }

    for (int n : qAsConst(wanted))
        if (!seen.contains(n)) {
            out.error = QStringLiteral("the project has no station CID %1").arg(n);
            return out;
        }
    if (out.stations.isEmpty())
        out.error = QStringLiteral("the project has no stations");
    return out;
}

ProjectStations loadProjectStations(const QString &path, const QStringList &only)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ProjectStations out;
        out.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return out;
    }
    ProjectStations out = projectStationsFromJson(file.readAll(), only);
    if (!out.error.isEmpty())
        out.error = path + QStringLiteral(": ") + out.error;
    return out;
}
