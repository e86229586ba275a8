// The programmer window's list as a model of the core (ProgrammerRowsModel):
// on a site of 2,000 stations its rows equal what the core holds after every
// step a user takes (the window opened, a read, reports from the project's
// address, from another and from outside the project, ticks, edits of the
// project before and after the read, a round, another project), a report
// tells its own row alone, and the model passes Qt's checks of a model's
// signals (QAbstractItemModelTester).
#include "Builders.h"
#include "core/AppCore.h"
#include "FakeWaits.h"
#include "site/ProgrammerRows.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

const QList<QByteArray> allRoles{"numberOfId", "nameOfId", "ipOfDevice", "colorStatus", "macOfDevice",
                                 "versionOfSoftware", "nameOfSoftware", "reportedIp", "borderSize",
                                 "checkedStatus", "result"};

QStringList roleRows(QAbstractItemModel *m, const QList<QByteArray> &roles = allRoles)
{
    QStringList rows;
    const QHash<int, QByteArray> names = m->roleNames();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList values;
        for (const QByteArray &role : roles)
            values << m->data(m->index(r, 0), names.key(role, -1)).toString();
        rows << values.join('/');
    }
    return rows;
}

QString ticked(AppCore &core, const QString &id)
{
    return core.programmer()->isStationTicked(id) ? QStringLiteral("true") : QStringLiteral("false");
}

// What the window is to show, from the core alone: the status list of the
// last request, else the project's stations, grey and unreported.
QStringList expectedRows(AppCore &core)
{
    QStringList rows;
    if (!core.listOfStationsStatus.isEmpty()) {
        for (const StationStatus &e : qAsConst(core.listOfStationsStatus)) {
            const Station &s = e.station.constFirst();
            rows << QStringList{s.id, s.name, s.ip, e.color, e.mac, e.version, e.fwName,
                                e.color == "red" ? e.reportedIp : QString(), "1", ticked(core, s.id),
                                core.rounds()->roundResultText(s.id)}
                        .join('/');
        }
        return rows;
    }
    for (const Station &s : qAsConst(core.listOfStations))
        rows << QStringList{s.id, s.name, s.ip, "grey", "", "", "", "", "1", ticked(core, s.id),
                            core.rounds()->roundResultText(s.id)}
                    .join('/');
    return rows;
}

// What a model told its views: "changed 3-4 [roles]", "inserted 5-6",
// "removed 0-0", "reset".
class Told : public QObject
{
public:
    explicit Told(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, model](const QModelIndex &a, const QModelIndex &b, const QVector<int> &roles) {
                    QStringList names;
                    for (int r : roles)
                        names << QString::fromLatin1(model->roleNames().value(r));
                    entries << QStringLiteral("changed %1-%2%3")
                                   .arg(a.row())
                                   .arg(b.row())
                                   .arg(names.isEmpty() ? QString() : " " + names.join(','));
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            entries << QStringLiteral("inserted %1-%2").arg(first).arg(last);
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            entries << QStringLiteral("removed %1-%2").arg(first).arg(last);
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { entries << QStringLiteral("reset"); });
    }
    QStringList entries;
};

} // namespace

class TestProgrammerRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsEqualTheCoreAfterEveryStep();
    void aReportChangesItsRowAlone();
    void theSpecifiedSignalsStillComeInTheirOrder();

private:
    QTemporaryDir m_dir;
    QString m_cwd;
};

void TestProgrammerRows::init()
{
    // The core keeps its recent files in the working directory.
    m_cwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

void TestProgrammerRows::cleanup()
{
    QDir::setCurrent(m_cwd);
}

using Step = std::function<void(AppCore &)>;

// Each step runs after the ones above it, on one core; told is what the
// model said to its views ("-": nothing; empty: anything, as long as the
// rows are right).
struct Case
{
    const char *name;
    Step step;
    QStringList told;
};

void TestProgrammerRows::rowsEqualTheCoreAfterEveryStep()
{
    auto idAt = [](AppCore &core, int row) { return core.listOfStations.at(row).id; };
    auto numberAt = [](AppCore &core, int row) { return core.listOfStations.at(row).id.mid(4); };
    const QStringList nothing{"-"};
    const QVector<Case> cases{
        {"opened", [](AppCore &) {}, {}},
        {"a name edited before a read", [idAt](AppCore &core) { core.updateStationName(idAt(core, 1500), "Gate"); },
         {"changed 1500-1500"}},
        {"a station added before a read", [](AppCore &core) { core.saveStation("Added", "CID 9000", "10.9.0.1"); },
         {"inserted 2000-2000"}},
        // The project's rows are grey already: the status list's are the same.
        {"read", [](AppCore &core) { core.readStatusFromStations(QString()); }, nothing},
        {"a report from the project's address",
         [numberAt](AppCore &core) {
             core.statusChangedJson(numberAt(core, 1000), "1.2", "a.bin", "00:11:22:33:44:55",
                                    core.listOfStations.at(1000).ip);
         },
         {"changed 1000-1000"}},
        {"a report from another address",
         [numberAt](AppCore &core) { core.statusChangedJson(numberAt(core, 7), "1.3", "b.bin", "m7", "10.0.0.7"); },
         {"changed 7-7"}},
        {"the same station again, at its address",
         [numberAt](AppCore &core) {
             core.statusChangedJson(numberAt(core, 7), "1.3", "b.bin", "m7", core.listOfStations.at(7).ip);
         },
         {"changed 7-7"}},
        {"a report from outside the project",
         [](AppCore &core) { core.statusChangedJson("64000", "1.0", "x.bin", "mx", "10.0.0.99"); }, nothing},
        {"a tick", [idAt](AppCore &core) { core.programmer()->setStationTicked(idAt(core, 3), true); },
         {"changed 0-2000 checkedStatus"}},
        {"every tick", [](AppCore &core) { core.programmer()->setAllStationsTicked(true); },
         {"changed 0-2000 checkedStatus"}},
        {"a tick taken off", [idAt](AppCore &core) { core.programmer()->setStationTicked(idAt(core, 4), false); },
         {"changed 0-2000 checkedStatus"}},
        // The status list holds the stations as they were asked.
        {"a name edited after the read", [idAt](AppCore &core) { core.updateStationName(idAt(core, 10), "Renamed"); },
         nothing},
        {"a station removed after the read", [idAt](AppCore &core) { core.deleteStation(idAt(core, 20)); }, nothing},
        {"undone", [](AppCore &core) { core.history()->undo(); }, nothing},
        {"a round, without a card",
         [idAt](AppCore &core) {
             installFakeWaits(core);
             core.rounds()->startRound("reboot", {idAt(core, 1), idAt(core, 2)});
             QTRY_VERIFY(!core.jobs()->isBusy());
         },
         {}},
        {"a second read", [](AppCore &core) { core.readStatusFromStations(QString()); }, {}},
        {"another project", [](AppCore &core) { core.resetCurrentStateForProject(); }, {}},
        {"a site loaded",
         [](AppCore &core) {
             const ProjectDocument site = Kit::site(2000);
             core.listOfStations = site.stations;
             core.listOfGroups = site.groups;
             const QString file = QDir::current().filePath("site.json");
             core.saveListOfStationAndGroupsQJson(file);
             core.resetCurrentStateForProject();
             core.loadListOfStationAndGroupsQJson(file);
         },
         {}},
        {"a report before any read of this project",
         [numberAt](AppCore &core) { core.statusChangedJson(numberAt(core, 0), "1.2", "a.bin", "m", "10.0.0.1"); },
         nothing},
    };

    AppCore core;
    const ProjectDocument site = Kit::site(2000);
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    ProgrammerRowsModel rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    rows.setProgrammer(core.programmer());
    for (const Case &c : cases) {
        Told log(&rows);
        c.step(core);
        const QStringList shown = roleRows(&rows);
        const QStringList expected = expectedRows(core);
        int differs = 0;
        while (differs < shown.size() && differs < expected.size() && shown.at(differs) == expected.at(differs))
            ++differs;
        QVERIFY2(shown == expected, qPrintable(QStringLiteral("%1: %2 rows, %3 expected; row %4 is %5, expected %6")
                                                   .arg(c.name)
                                                   .arg(shown.size())
                                                   .arg(expected.size())
                                                   .arg(differs)
                                                   .arg(shown.value(differs), expected.value(differs))));
        QVERIFY2(rows.showsStatus() == !core.listOfStationsStatus.isEmpty(), c.name);
        int ticks = 0;
        for (int r = 0; r < rows.count(); ++r)
            ticks += core.programmer()->isStationTicked(rows.id(r)) ? 1 : 0;
        QVERIFY2(rows.tickedCount() == ticks, c.name);
        QVERIFY2(rows.allTicked() == (rows.count() > 0 && ticks == rows.count()), c.name);
        if (c.told == nothing)
            QVERIFY2(log.entries.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(c.name, log.entries.join(", "))));
        else if (!c.told.isEmpty())
            QVERIFY2(log.entries == c.told, qPrintable(QStringLiteral("%1: %2").arg(c.name, log.entries.join(", "))));
        if (QByteArray(c.name) == "a round, without a card") {
            // The result column was told, and says it.
            QVERIFY(log.entries.contains("changed 0-2000 result"));
            QCOMPARE(rows.data(rows.index(1), rows.roleOf("result")).toString(), QStringLiteral("not sent: no network card"));
        }
    }
}

// A report on a site of 2,000 stations changes its row and nothing else:
// one signal of one row, the other rows' texts untouched (still the status
// list's own strings).
void TestProgrammerRows::aReportChangesItsRowAlone()
{
    AppCore core;
    const ProjectDocument site = Kit::site(2000);
    core.listOfStations = site.stations;
    ProgrammerRowsModel rows;
    rows.setProgrammer(core.programmer());
    core.readStatusFromStations(QString());
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    for (int row : {1999, 0, 1234}) {
        changed.clear();
        core.statusChangedJson(core.listOfStations.at(row).id.mid(4), "2.0", "c.bin", "mm", core.listOfStations.at(row).ip);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), row);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), row);
        QCOMPARE(rows.data(rows.index(row), ProgrammerRowsModel::firstRole + ProgrammerRowsModel::ColourColumn).toString(),
                 QStringLiteral("green"));
    }
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 0);
    QVERIFY(rows.id(500).isSharedWith(core.listOfStationsStatus.at(500).station.constFirst().id));
    QVERIFY(rows.text(500, ProgrammerRowsModel::ColourColumn).isSharedWith(core.listOfStationsStatus.at(500).color));
}

// The model is beside the specified signals, not in place of them: the
// first report after a read still clears and refills the window's list
// with one fill per station, later ones come as one row each.
void TestProgrammerRows::theSpecifiedSignalsStillComeInTheirOrder()
{
    AppCore core;
    core.listOfStations = {Kit::station("KVT16-1", "CID 100", "192.168.0.100"),
                           Kit::station("KVT16-2", "CID 101", "192.168.0.101")};
    ProgrammerRowsModel rows;
    rows.setProgrammer(core.programmer());
    QStringList heard;
    connect(&core, &AppCore::fillInfoForProgrammerWindow, this,
            [&](QString id, QString, QString) { heard << "fill " + id; });
    connect(&core, &AppCore::clearListOfStationsStatus, this, [&] { heard << "clear"; });
    connect(&core, &AppCore::fillInfoForProgrammerWindowByJson, this,
            [&](QString id, QString, QString, QString colour) { heard << "fillByJson " + id + " " + colour; });
    connect(core.programmer(), &ProgrammerData::programmerRowChanged, this,
            [&](int row, QString id, QString, QString, QString colour) {
                heard << QStringLiteral("row %1 %2 %3").arg(row).arg(id, colour);
            });
    core.getInformationForProgrammerWindow();
    core.readStatusFromStations(QString());
    core.statusChangedJson("101", "1", "a", "m", "192.168.0.101");
    core.statusChangedJson("100", "1", "a", "m", "10.0.0.1");
    QCOMPARE(heard, (QStringList{"fill CID 100", "fill CID 101", "clear", "fillByJson CID 100 grey",
                                 "fillByJson CID 101 green", "row 0 CID 100 red"}));
    QCOMPARE(roleRows(&rows, {"numberOfId", "colorStatus", "reportedIp"}),
             (QStringList{"CID 100/red/10.0.0.1", "CID 101/green/"}));
}

QTEST_GUILESS_MAIN(TestProgrammerRows)
#include "tst_programmer_rows.moc"
