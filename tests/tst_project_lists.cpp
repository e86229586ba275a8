// The lists the documents show, as models of the project: the rows after
// every kind of change equal the records, the views hear of the least change
// that gives them (a renamed station is one changed row, an import an
// insertion, a removal here and there removals where they were), and each
// model passes Qt's own checks of a model's signals (QAbstractItemModelTester).
#include "Builders.h"
#include "bulk/StationIo.h"
#include "core/AppCore.h"
#include "project/CurrentRowProxy.h"
#include "project/HistorySteps.h"
#include "project/ProjectLists.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Rows given as "a|b" texts, followed as a project's list is.
class Rows : public TextRowsModel
{
public:
    Rows() : TextRowsModel({"first", "second"}) {}
    void followRows(const QStringList &rows)
    {
        m_next.clear();
        for (const QString &r : rows)
            m_next << r.section('|', 0, 0) << r.section('|', 1, 1);
        follow(rows.size(), [this](int row, int column) -> const QString & { return m_next.at(row * 2 + column); });
    }
    QStringList all() const
    {
        QStringList out;
        for (int r = 0; r < count(); ++r)
            out << text(r, 0) + '|' + text(r, 1);
        return out;
    }

private:
    QStringList m_next;
};

// What a model told its views, one entry per signal: "changed 3-4",
// "inserted 5-6", "removed 0-0", "reset".
class Told : public QObject
{
public:
    explicit Told(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
            entries << QStringLiteral("changed %1-%2").arg(a.row()).arg(b.row());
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

QStringList letters(const QString &text)
{
    QStringList rows;
    for (const QChar c : text)
        rows << QString(c) + '|' + QString(c).toUpper();
    return rows;
}

QStringList stationRows(const QVector<Station> &stations)
{
    QStringList rows;
    for (const Station &s : stations)
        rows << s.name + '/' + s.id;
    return rows;
}

QStringList listed(const StationListModel &m)
{
    QStringList rows;
    for (int r = 0; r < m.count(); ++r)
        rows << m.name(r) + '/' + m.id(r);
    return rows;
}

QStringList roleRows(QAbstractItemModel *m, const QList<QByteArray> &roles)
{
    QStringList rows;
    const QHash<int, QByteArray> names = m->roleNames();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList values;
        for (const QByteArray &role : roles)
            values << m->data(m->index(r, 0), names.key(role)).toString();
        rows << values.join('/');
    }
    return rows;
}

} // namespace

class TestProjectLists : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowWithTheLeastChange_data();
    void rowsFollowWithTheLeastChange();
    void stationsFollowEveryChangeOfTheProject();
    void aRenameOnALargeSiteIsOneRow();
    void groupsAndTheirMembersFollow();
    void aHiddenMemberListFollowsWhenShown();
    void pickersListTheirOwnRows();
    void theSelectionStaysOnItsRow();
};

void TestProjectLists::rowsFollowWithTheLeastChange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("the same") << "abcde" << "abcde" << QStringList();
    QTest::newRow("one changed") << "abcde" << "abXde" << QStringList{"changed 2-2"};
    QTest::newRow("two changed apart") << "abcdefg" << "aXcdeYg" << QStringList{"changed 1-1", "changed 5-5"};
    QTest::newRow("appended") << "abc" << "abcdef" << QStringList{"inserted 3-5"};
    QTest::newRow("one put before") << "abc" << "Xabc" << QStringList{"inserted 0-0"};
    QTest::newRow("one inserted") << "abcd" << "abXcd" << QStringList{"inserted 2-2"};
    QTest::newRow("one removed") << "abcd" << "abd" << QStringList{"removed 2-2"};
    QTest::newRow("the last removed") << "abcd" << "abc" << QStringList{"removed 3-3"};
    QTest::newRow("removed here and there") << "abcdefgh" << "acdgh" << QStringList{"removed 4-5", "removed 1-1"};
    QTest::newRow("inserted here and there") << "acdgh" << "abcdefgh" << QStringList{"inserted 1-1", "inserted 4-5"};
    QTest::newRow("all gone") << "abc" << "" << QStringList{"removed 0-2"};
    QTest::newRow("into an empty list") << "" << "abc" << QStringList{"inserted 0-2"};
    QTest::newRow("changed and one more") << "abcd" << "aXYcd" << QStringList{"changed 1-1", "inserted 2-2"};
    QTest::newRow("changed and one fewer") << "abcde" << "aXe" << QStringList{"changed 1-1", "removed 2-3"};
    // Another project: rows start again.
    const QString many = QString("abcdefghijklmnopqrstuvwxyz").repeated(3);
    QTest::newRow("everything other") << many << many.toUpper().left(70) << QStringList{"reset"};
}

void TestProjectLists::rowsFollowWithTheLeastChange()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, told);
    Rows rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    rows.followRows(letters(before));
    QCOMPARE(rows.all(), letters(before));
    Told log(&rows);
    rows.followRows(letters(after));
    QCOMPARE(rows.all(), letters(after));
    QCOMPARE(log.entries, told);
    QCOMPARE(rows.count(), after.size());
}

// Whichever way the stations change (a slot, an undo, an import, a load, a
// new project, the records set directly and the views refilled), the list
// holds them as the project does.
void TestProjectLists::stationsFollowEveryChangeOfTheProject()
{
    QTemporaryDir dir;
    // The recent files are kept in the working directory.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    auto back = qScopeGuard([&] { QDir::setCurrent(cwd); });
    AppCore core;
    StationListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setProject(core.project());
    Told log(&list);
    auto same = [&] { return listed(list) == stationRows(core.listOfStations); };

    core.saveStation("KVT16-1", "CID 100", "192.168.108.1");
    core.saveStation("KVT16-2", "CID 101", "192.168.108.2");
    core.saveStation("KVT32-1", "CID 102", "192.168.108.3");
    QVERIFY(same());
    QCOMPARE(log.entries, (QStringList{"inserted 0-0", "inserted 1-1", "inserted 2-2"}));

    log.entries.clear();
    core.updateStationName("CID 101", "Gate");
    core.updateStationId("CID 102", "CID 105");
    QVERIFY(same());
    QCOMPARE(log.entries, (QStringList{"changed 1-1", "changed 2-2"}));
    QCOMPARE(list.rowsWithId("CID 105"), 1);
    QCOMPARE(list.rowsWithId("CID 102"), 0);

    log.entries.clear();
    core.deleteStation("CID 100");
    QVERIFY(same());
    core.history()->undo();
    QVERIFY(same());
    core.history()->redo();
    QVERIFY(same());
    QCOMPARE(log.entries, (QStringList{"removed 0-0", "inserted 0-0", "removed 0-0"}));

    log.entries.clear();
    core.stationIo()->importStations({Kit::station("Imported 1", "CID 200"), Kit::station("Imported 2", "CID 201")});
    QVERIFY(same());
    QCOMPARE(log.entries, QStringList{"inserted 2-3"});
    core.history()->undo();
    QVERIFY(same());

    // Set directly, then the views refilled, as a load refills them.
    core.listOfStations.prepend(Kit::station("Direct", "CID 300"));
    core.updateAllViews();
    QVERIFY(same());

    const QString file = dir.filePath("site.json");
    core.saveListOfStationAndGroupsQJson(file);
    core.resetCurrentStateForProject();
    QCOMPARE(list.count(), 0);
    core.loadListOfStationAndGroupsQJson(file);
    QVERIFY(same());
    QCOMPARE(list.count(), 3);
    QVERIFY(list.stationAt(1) == &core.listOfStations.at(1));
    QCOMPARE(list.addressAt(1), core.listOfStations.at(1).ip);
}

// A keystroke in a station's name on a site of 2,000 tells its row alone,
// and the rows keep sharing the records' texts.
void TestProjectLists::aRenameOnALargeSiteIsOneRow()
{
    AppCore core;
    const ProjectDocument site = Kit::site(2000);
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    StationListModel list;
    list.setProject(core.project());
    QCOMPARE(list.count(), 2000);
    Told log(&list);
    const QString id = core.listOfStations.at(1500).id;
    core.updateStationName(id, core.listOfStations.at(1500).name + 'x');
    QCOMPARE(log.entries, QStringList{"changed 1500-1500"});
    QCOMPARE(listed(list), stationRows(core.listOfStations));
    QVERIFY(list.id(1999).isSharedWith(core.listOfStations.at(1999).id));
}

void TestProjectLists::groupsAndTheirMembersFollow()
{
    AppCore core;
    const Station a = Kit::station("KVT16-1", "CID 100");
    const Station b = Kit::station("KVT16-2", "CID 101");
    const Station c = Kit::station("RM1-1", "CID 102");
    core.listOfStations = {a, b, c};
    core.listOfGroups = {Kit::group("Office", "GR 0", {Kit::member("KVT16-1", "CID 100")}), Kit::group("Hall", "GR 1")};

    GroupListModel groups;
    GroupMembersModel members;
    GroupCandidatesModel candidates;
    QAbstractItemModelTester t1(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(&members, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t3(&candidates, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (ProjectRowsModel *m : std::initializer_list<ProjectRowsModel *>{&groups, &members, &candidates})
        m->setProject(core.project());
    QCOMPARE(roleRows(&groups, {"ident", "name"}), (QStringList{"GR 0/Office", "GR 1/Hall"}));
    // No group chosen: empty member lists.
    QCOMPARE(members.count(), 0);
    QCOMPARE(candidates.count(), 0);

    members.setGroup(0);
    candidates.setGroup(0);
    QCOMPARE(roleRows(&members, {"identOfStation", "nameOfStation", "isColor"}), QStringList{"CID 100/KVT16-1/#333"});
    QCOMPARE(roleRows(&candidates, {"identOfStation"}), (QStringList{"CID 101", "CID 102"}));

    core.addNewStationToGroup("Office", "CID 102");
    QCOMPARE(roleRows(&members, {"identOfStation"}), (QStringList{"CID 100", "CID 102"}));
    QCOMPARE(roleRows(&candidates, {"identOfStation"}), QStringList{"CID 101"});

    // A member whose station was renamed turns red, and the station can be
    // added again by name.
    core.updateStationName("CID 100", "Gate");
    QCOMPARE(roleRows(&members, {"identOfStation", "isColor"}), (QStringList{"CID 100/red", "CID 102/#333"}));
    QCOMPARE(roleRows(&candidates, {"identOfStation"}), (QStringList{"CID 100", "CID 101"}));

    core.upgradeListOfGroupsName(1, "Workshop");
    QCOMPARE(roleRows(&groups, {"name"}), (QStringList{"Office", "Workshop"}));
    core.history()->undo();
    QCOMPARE(roleRows(&groups, {"name"}), (QStringList{"Office", "Hall"}));
    core.deleteGroup("Office");
    QCOMPARE(roleRows(&groups, {"ident"}), QStringList{"GR 1"});
    // The group at index 0 is now Hall, without members.
    QCOMPARE(members.count(), 0);
    QCOMPARE(candidates.count(), 3);
}

// Hidden, the member lists cost an edit nothing; shown again, they follow.
void TestProjectLists::aHiddenMemberListFollowsWhenShown()
{
    AppCore core;
    core.listOfStations = {Kit::station("KVT16-1", "CID 100"), Kit::station("KVT16-2", "CID 101")};
    core.listOfGroups = {Kit::group("Office", "GR 0")};
    GroupCandidatesModel candidates;
    candidates.setProject(core.project());
    candidates.setGroup(0);
    QCOMPARE(candidates.count(), 2);
    candidates.setActive(false);
    Told log(&candidates);
    core.updateStationName("CID 101", "Gate");
    core.saveStation("KVT32-1", "CID 102", "192.168.108.3");
    QCOMPARE(log.entries, QStringList());
    candidates.setActive(true);
    QCOMPARE(roleRows(&candidates, {"identOfStation", "nameOfStation"}),
             (QStringList{"CID 100/KVT16-1", "CID 101/Gate", "CID 102/KVT32-1"}));
    QCOMPARE(log.entries, (QStringList{"changed 1-1", "inserted 2-2"}));
}

// A picker lists the stations (and the key picker the groups) as the
// project holds them from its own request on; another picker's request is
// not its own.
void TestProjectLists::pickersListTheirOwnRows()
{
    AppCore core;
    core.listOfStations = {Kit::station("KVT16-1", "CID 100")};
    core.listOfGroups = {Kit::group("Group call 0", "GR 0")};
    AssignmentListModel keys;
    keys.setWithGroups(true);
    keys.setProject(core.project());
    AssignmentListModel stations;
    stations.setProject(core.project());
    QCOMPARE(roleRows(&keys, {"nameOfAssignment", "nameStation"}), (QStringList{"CID 100/KVT16-1", "GR 0/Group call 0"}));
    QCOMPARE(roleRows(&stations, {"nameOfAssignment"}), QStringList{"CID 100"});

    // An edit reaches both at once.
    core.saveStation("KVT32-1", "CID 101", "192.168.108.2");
    QCOMPARE(roleRows(&keys, {"nameOfAssignment"}), (QStringList{"CID 100", "CID 101", "GR 0"}));
    QCOMPARE(roleRows(&stations, {"nameOfAssignment"}), (QStringList{"CID 100", "CID 101"}));

    // Records set directly: the picker that asks again sees them.
    core.listOfStations.append(Kit::station("RM1-1", "CID 102"));
    core.getListOfStationsRs232();
    QCOMPARE(stations.count(), 2);
    stations.refresh();
    QCOMPARE(stations.count(), 3);
    QCOMPARE(keys.count(), 3);
}

void TestProjectLists::theSelectionStaysOnItsRow()
{
    AppCore core;
    core.listOfStations = {Kit::station("A", "CID 100"), Kit::station("B", "CID 101"), Kit::station("C", "CID 102")};
    AssignmentListModel rows;
    rows.setProject(core.project());
    CurrentRowProxy selection;
    QAbstractItemModelTester tester(&selection, QAbstractItemModelTester::FailureReportingMode::QtTest);
    selection.setSourceModel(&rows);
    QSignalSpy moved(&selection, &CurrentRowProxy::currentRowChanged);
    selection.setCurrentRow(1);
    QCOMPARE(roleRows(&selection, {"nameOfAssignment", "borderSize"}), (QStringList{"CID 100/1", "CID 101/2", "CID 102/1"}));
    selection.setCurrentRow(7);
    QCOMPARE(selection.currentRow(), -1);
    selection.setCurrentRow(1);

    // A station put back before it moves it down; one after it leaves it.
    core.deleteStation("CID 100");
    QCOMPARE(selection.currentRow(), 0);
    core.history()->undo();
    QCOMPARE(selection.currentRow(), 1);
    QCOMPARE(roleRows(&selection, {"nameOfAssignment", "current"}),
             (QStringList{"CID 100/false", "CID 101/true", "CID 102/false"}));
    core.deleteStation("CID 102");
    QCOMPARE(selection.currentRow(), 1);
    // Its own row gone: nothing is selected.
    core.deleteStation("CID 101");
    QCOMPARE(selection.currentRow(), -1);
    QVERIFY(moved.count() >= 5);
}

QTEST_GUILESS_MAIN(TestProjectLists)
#include "tst_project_lists.moc"
