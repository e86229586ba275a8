// Saving and loading a site of 2,000 stations with 32 keys each (about
// 12 MB), against QJsonDocument on the same data:
//   save = document built and written to a file, goal <= toJson(Compact);
//   load = file read and parsed into records, goal <= 1.3 x fromJson alone.
// Best of several runs; prints the figures and the two ratios.
#include "ProjectDocument.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <limits>

namespace {

ProjectDocument site()
{
    ProjectDocument p;
    for (int i = 0; i < 2000; ++i) {
        Station s;
        s.name = QStringLiteral("KVT16-%1 Hall %2").arg(i % 3 + 1).arg(i);
        s.id = QStringLiteral("CID %1").arg(100 + i);
        s.ip = QStringLiteral("192.168.%1.%2").arg(i / 250).arg(i % 250 + 1);
        s.mask = QStringLiteral("255.255.255.0");
        s.gateway = QStringLiteral("0.0.0.0");
        for (int k = 0; k < 32; ++k) {
            StationKey key;
            key.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            key.number = QString::number(k + 1);
            key.name = QStringLiteral("Key %1").arg(k + 1);
            key.function = QString::number(k % 7 + 1);
            key.assigned = QStringLiteral("CID %1").arg(100 + (i + k + 1) % 2000);
            key.priority = QString::number(k % 8 + 1);
            key.mode = QString::number(k % 2 + 1);
            s.keys.append(key);
        }
        p.stations.append(s);
    }
    for (int g = 0; g < 50; ++g) {
        Group group;
        group.name = QStringLiteral("Group call %1").arg(g);
        group.id = QStringLiteral("GR %1").arg(g);
        for (int m = 0; m < 40; ++m)
            group.stations.append(p.stations[(g * 40 + m) % 2000]);
        p.groups.append(group);
    }
    return p;
}

QJsonDocument asJsonDocument(const ProjectDocument &p)
{
    QJsonArray stations;
    for (const Station &s : p.stations) {
        QJsonArray keys;
        for (const StationKey &k : s.keys)
            keys.append(QJsonObject{{"assignedKey", k.assigned}, {"functionOfKey", k.function}, {"modeKey", k.mode},
                                    {"nameOfKey", k.name}, {"numberOfKey", k.number}, {"prioriryKey", k.priority},
                                    {"uidOfKey", k.uid}});
        stations.append(QJsonObject{{"keys", keys},
                                    {"name", QJsonObject{{"nameGateway", s.gateway}, {"nameIP", s.ip},
                                                         {"nameMaskNetwork", s.mask}, {"nameOfID", s.id},
                                                         {"nameOfStation", s.name}}}});
    }
    QJsonArray groups;
    for (const Group &g : p.groups) {
        QJsonArray members;
        for (const Station &m : g.stations)
            members.append(QJsonObject{{"nameOfID", m.id}, {"nameOfStation", m.name}});
        groups.append(QJsonObject{{"name", QJsonObject{{"nameOfGorup", g.name}, {"nameOfID", g.id}}},
                                  {"stations", members}});
    }
    return QJsonDocument(QJsonObject{{"groupsAll", groups}, {"stationsAll", stations}});
}

double bestMs(const std::function<void()> &run)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = qMin(best, t.nsecsElapsed());
    }
    return best / 1e6;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.json"));
    const ProjectDocument p = site();
    const QJsonDocument json = asJsonDocument(p);

    int size = 0;
    const double save = bestMs([&] {
        const QByteArray doc = serializeProjectDocument(p.stations, p.groups);
        size = doc.size();
        writeFile(path, doc);
    });
    const double toJson = bestMs([&] { (void)json.toJson(QJsonDocument::Compact); });

    const double load = bestMs([&] {
        const ParsedProject parsed = parseProjectDocument(readFile(path));
        if (!parsed.ok || parsed.document.stations.size() != 2000)
            std::fprintf(stderr, "load failed\n");
    });
    const QByteArray bytes = readFile(path);
    const double fromJson = bestMs([&] { (void)QJsonDocument::fromJson(bytes); });
    const double general = bestMs([&] { (void)parseProjectDocumentGeneral(bytes); });

    std::printf("document %.1f MB\n", size / 1e6);
    std::printf("save (build + write)     %7.1f ms   toJson(Compact) %7.1f ms   ratio %.2f (goal <= 1)\n", save,
                toJson, save / toJson);
    std::printf("load (read + records)    %7.1f ms   fromJson alone  %7.1f ms   ratio %.2f (goal <= 1.3)\n", load,
                fromJson, load / fromJson);
    std::printf("general reader (records) %7.1f ms                              ratio %.2f\n", general,
                general / fromJson);
    return 0;
}
