// Project files come from anywhere: whatever the bytes, reading them neither
// crashes nor hangs nor leaks, and the project in memory afterwards is either
// the old one, untouched, or the complete new one.
//
// For each input:
// - both readers: the single-pass one never takes what the general one
//   refuses, nor reads it differently;
// - a document that was read writes out and reads back to the same records;
// - Open through AppCore: on failure every list, saved copy, the recent files
//   and newProject are as before; on success the lists and their saved copies
//   are the parsed document, and the views were refilled with exactly it.
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

struct Session
{
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppCore> core;
    QVector<Station> oldStations;
    QVector<Group> oldGroups;

    // What the last Open told the views.
    int stationClears = 0;
    int groupClears = 0;
    QStringList stationRows;
    QStringList groupRows;
    int loadFailures = 0;
    int loads = 0;
};

// Kept for the whole run and never destroyed: the process ends without
// running Qt's teardown after its own statics are gone.
Session *session = nullptr;

class WorkingDir
{
public:
    explicit WorkingDir(const QString &path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingDir() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

void checkReaders(const QByteArray &bytes, ParsedProject *parsed)
{
    *parsed = parseProjectDocument(bytes);
    const ParsedProject general = parseProjectDocumentGeneral(bytes);
    FUZZ_CHECK(parsed->ok == general.ok);
    ProjectDocument fast;
    if (parseProjectDocumentFast(bytes, &fast)) {
        FUZZ_CHECK(general.ok);
        FUZZ_CHECK(sameStations(fast.stations, general.document.stations));
        FUZZ_CHECK(sameGroups(fast.groups, general.document.groups));
        FUZZ_CHECK(fast.listsStations == general.document.listsStations);
    }
    if (!parsed->ok) {
        FUZZ_CHECK(!parsed->error.isEmpty());
        FUZZ_CHECK(parsed->document.stations.isEmpty() && parsed->document.groups.isEmpty());
        return;
    }
    FUZZ_CHECK(sameStations(parsed->document.stations, general.document.stations));
    FUZZ_CHECK(sameGroups(parsed->document.groups, general.document.groups));

    // Written out, the records read back the same, and the text is stable.
    const QByteArray written = serializeProjectDocument(parsed->document.stations, parsed->document.groups);
    ProjectDocument back;
    FUZZ_CHECK(parseProjectDocumentFast(written, &back));
    FUZZ_CHECK(sameStations(back.stations, parsed->document.stations));
    FUZZ_CHECK(sameGroups(back.groups, parsed->document.groups));
    FUZZ_CHECK(serializeProjectDocument(back.stations, back.groups) == written);
}

void checkOpen(const QByteArray &bytes, const ParsedProject &parsed)
{
    Session &s = *session;
    AppCore &core = *s.core;
    core.listOfStations = s.oldStations;
    core.listOfGroups = s.oldGroups;
    core.savedListOfStations = s.oldStations.mid(1); // an unsaved edit
    core.savedListOfGroups = s.oldGroups;
    core.newProject = true;
    const QStringList recent = core.listOfRecentFiles;
    s.stationClears = s.groupClears = 0;
    s.stationRows.clear();
    s.groupRows.clear();
    const int failuresBefore = s.loadFailures;
    const int loadsBefore = s.loads;

    const WorkingDir inside(s.dir->path());
    {
        QFile file(QStringLiteral("project.json"));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    core.loadListOfStationAndGroupsQJson(QStringLiteral("project.json"));

    if (!parsed.ok) {
        FUZZ_CHECK(s.loadFailures == failuresBefore + 1 && s.loads == loadsBefore);
        FUZZ_CHECK(sameStations(core.listOfStations, s.oldStations));
        FUZZ_CHECK(sameGroups(core.listOfGroups, s.oldGroups));
        FUZZ_CHECK(sameStations(core.savedListOfStations, s.oldStations.mid(1)));
        FUZZ_CHECK(sameGroups(core.savedListOfGroups, s.oldGroups));
        FUZZ_CHECK(core.listOfRecentFiles == recent);
        FUZZ_CHECK(core.newProject);
        FUZZ_CHECK(s.stationClears == 0 && s.groupClears == 0);
        return;
    }
    FUZZ_CHECK(s.loads == loadsBefore + 1 && s.loadFailures == failuresBefore);
    FUZZ_CHECK(sameStations(core.listOfStations, parsed.document.stations));
    FUZZ_CHECK(sameGroups(core.listOfGroups, parsed.document.groups));
    FUZZ_CHECK(sameStations(core.savedListOfStations, core.listOfStations));
    FUZZ_CHECK(sameGroups(core.savedListOfGroups, core.listOfGroups));
    FUZZ_CHECK(!core.newProject);
    FUZZ_CHECK(core.listOfRecentFiles.value(0) == QLatin1String("project.json"));
    FUZZ_CHECK(s.stationClears == 1 && s.groupClears == 1);
    QStringList stationRows;
    for (const Station &st : parsed.document.stations)
        stationRows << st.name + QLatin1Char('\n') + st.id;
    QStringList groupRows;
    for (const Group &g : parsed.document.groups)
        groupRows << g.name + QLatin1Char('\n') + g.id;
    FUZZ_CHECK(s.stationRows == stationRows);
    FUZZ_CHECK(s.groupRows == groupRows);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    quietLogs();
    session = new Session;
    session->app = std::make_unique<QCoreApplication>(*argc, *argv);
    // "history" and the project file live in a folder of their own; the
    // working directory stays the caller's, for libFuzzer's own files.
    const QString shm = QStringLiteral("/dev/shm");
    session->dir = std::make_unique<QTemporaryDir>(
        (QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) + QStringLiteral("/fuzz_project_file-XXXXXX"));
    FUZZ_CHECK(session->dir->isValid());

    const WorkingDir inside(session->dir->path());
    session->core = std::make_unique<AppCore>();
    AppCore *core = session->core.get();
    Session *s = session;
    QObject::connect(core, &AppCore::sendClearAllListOfStations, [s] { ++s->stationClears; });
    QObject::connect(core, &AppCore::sendClearAllListOfGroups, [s] { ++s->groupClears; });
    QObject::connect(core, &AppCore::sendUpdateListOfStationsFromFile,
                     [s](const QString &name, const QString &id) { s->stationRows << name + QLatin1Char('\n') + id; });
    QObject::connect(core, &AppCore::sendUpdateListOfGroupsFromFile,
                     [s](const QString &name, const QString &id) { s->groupRows << name + QLatin1Char('\n') + id; });
    QObject::connect(core->project(), &Project::projectLoadFailed, [s] { ++s->loadFailures; });
    QObject::connect(core->project(), &Project::projectLoaded, [s] { ++s->loads; });

    for (const QString id : {QStringLiteral("CID 100"), QStringLiteral("CID 101")})
        session->oldStations.append(Kit::withKeys(
            Kit::station(QStringLiteral("old ") + id, id, QStringLiteral("192.168.0.1")), {Kit::key("1")}));
    session->oldGroups = {Kit::group(QStringLiteral("old group"), QStringLiteral("GR 1"), {session->oldStations[0]})};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const LeakCheckOffForDeepJson deep(bytes);
    ParsedProject parsed;
    checkReaders(bytes, &parsed);
    checkOpen(bytes, parsed);
    return 0;
}
