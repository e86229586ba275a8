/*
 * Turns the stations of a project file into the records the emulator acts as. loadProjectStations
 * reads the file and hands its bytes to projectStationsFromJson, which parses them, applies the
 * selection and builds each record through makeEmulatedStation. Failure travels in the error text
 * of the result, so a caller must look at error before using stations, which may be partly filled
 * by then.
 */
#include "EmulatedStation.h"

#include "common/Identifier.h"
#include "common/ProjectDocument.h"
#include "common/Protocol.h"

#include <QFile>
#include <QSet>

// Only the low 16 bits of the number reach the address: 300 is 0x012C and gives 02:00:00:00:01:2C,
// and numbers 65536 apart share one address.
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

QVector<EmulatedStation> emulatedStations(const QVector<Station> &project)
{
    QVector<EmulatedStation> out;
    out.reserve(project.size());
    for (const Station &s : project)
        out.append(makeEmulatedStation(s.id, s.name, s.ip));
    return out;
}

namespace {

// A selector of one part, such as a bare 105, is read as a decimal; one with more parts goes
// through the identifier's own number. The caller takes zero or less to mean that no station was
// named.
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
    // The configurator's own reader: what it opens, the emulator opens alike.
    const ParsedProject project = parseProjectDocument(json);
    if (!project.ok) {
        out.error = QStringLiteral("not a project file (%1)").arg(project.error);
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
    for (const Station &entry : project.document.stations) {
        const Identifier id = splitIdentifier(entry.id);
        if (!id.isWellFormed() || id.number() <= 0)
            continue; // a station the configurator cannot address either
        EmulatedStation s = makeEmulatedStation(entry.id, entry.name, entry.ip);
        if (!wanted.isEmpty() && !wanted.contains(s.number))
            continue;
        // This comes after the selection, so a number that occurs twice stops the load only when
        // that station is selected.
        if (seen.contains(s.number)) {
            out.error = QStringLiteral("the project holds station number %1 twice").arg(s.number);
            return out;
        }
        seen.insert(s.number);
        out.stations.append(s);
    }

    // Without a selection wanted is empty and this loop has nothing to check.
    for (int n : qAsConst(wanted))
        if (!seen.contains(n)) {
            out.error = QStringLiteral("the project has no station ") + Protocol::identifier(Protocol::Kind::Station, n);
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
