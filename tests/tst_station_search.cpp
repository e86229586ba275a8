// The navigator's search and selection: which stations a search text finds,
// and the proxy over the navigator's list that filters and keeps the
// selection by station identifier.
#include "Builders.h"
#include "bulk/NavigatorModel.h"
#include "bulk/StationSearch.h"
#include "core/AppCore.h"
#include "project/ProjectLists.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QVector<Station> stations()
{
    return {Kit::station("KVT16-1", "CID 100", "192.168.1.10"), Kit::station("KVT32-1", "CID 105", "192.168.2.10"),
            Kit::station("Gate north", "CID 1050", "10.0.0.105"), Kit::station("KVT32-2", "CID 200", "192.168.2.11")};
}

// The navigator's model over the list of a core's stations, as the
// navigator sets it up. The records are changed directly, as a load or an
// undo changes them, and the project's change signal told: the list follows.
struct Navigator
{
    Navigator()
    {
        core.listOfStations = stations();
        list.setProject(core.project());
        model.setProject(core.project());
        model.setSourceModel(&list);
    }
    void changed() { core.project()->noteChanged(); }
    void add(const QString &name, const QString &id)
    {
        core.listOfStations << Kit::station(name, id);
        changed();
    }
    void insertFirst(const QString &name, const QString &id, const QString &ip = QString())
    {
        core.listOfStations.prepend(Kit::station(name, id, ip));
        changed();
    }
    void rename(int row, const QString &name)
    {
        core.listOfStations[row].name = name;
        changed();
    }
    void renumber(int row, const QString &id)
    {
        core.listOfStations[row].id = id;
        changed();
    }
    void remove(int row)
    {
        core.listOfStations.removeAt(row);
        changed();
    }
    void clear()
    {
        core.listOfStations.clear();
        changed();
    }

    AppCore core;
    StationListModel list;
    NavigatorModel model;
};

QStringList shown(const NavigatorModel &m)
{
    QStringList ids;
    for (int r = 0; r < m.rowCount(); ++r)
        ids << m.idAt(r);
    return ids;
}

} // namespace

class TestStationSearch : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void filtersAsTheTextChanges();
    void typingOnAndTakingBack();
    void followsTheList();
    void selection();
    void selectionLeavesWithItsRow();
    void searchDropsHiddenSelection();
    void sharedIdentifiersCountPerRow();
    void clickTellsOnlyTheRowsItChanges();
};

void TestStationSearch::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("match");
    // The station: "KVT32 Hall", "CID 105", "192.168.2.10".
    QTest::newRow("nothing typed") << "" << true;
    QTest::newRow("spaces only") << "   " << true;
    QTest::newRow("part of the name, any case") << "hall" << true;
    QTest::newRow("number") << "105" << true;
    QTest::newRow("identifier") << "cid 105" << true;
    QTest::newRow("address start") << "192.168.2." << true;
    QTest::newRow("name and subnet") << "KVT32 192.168.2" << true;
    QTest::newRow("one word not found") << "KVT32 192.168.3" << false;
    QTest::newRow("other number") << "106" << false;
}

void TestStationSearch::matches()
{
    QFETCH(QString, text);
    QFETCH(bool, match);
    QCOMPARE(stationMatchesSearch(searchTerms(text), "KVT32 Hall", "CID 105", "192.168.2.10"), match);
}

void TestStationSearch::filtersAsTheTextChanges()
{
    Navigator nav;
    AppCore &core = nav.core;
    NavigatorModel &m = nav.model;
    QSignalSpy counts(&m, &NavigatorModel::countsChanged);
    QCOMPARE(m.shownCount(), 4);
    m.setSearchText("105");
    QCOMPARE(shown(m), (QStringList{"CID 105", "CID 1050"})); // 10.0.0.105 is CID 1050's too
    m.setSearchText("192.168.2");
    QCOMPARE(shown(m), (QStringList{"CID 105", "CID 200"}));
    QCOMPARE(m.shownCount(), 2);
    QCOMPARE(m.totalCount(), 4);
    // Told once the change is through.
    QTRY_VERIFY(counts.count() >= 1);
    QCOMPARE(m.sourceRow(1), 3);
    QCOMPARE(m.rowOfSource(3), 1);
    QCOMPARE(m.rowOfSource(0), -1);
    m.setSearchText("");
    QCOMPARE(m.shownCount(), 4);
}

// Typing on only narrows the rows, and the proxy drops them in place; a
// character taken back or a new text refilters the whole list. Every step
// shows what a fresh search of that text finds.
void TestStationSearch::typingOnAndTakingBack()
{
    Navigator nav;
    AppCore &core = nav.core;
    NavigatorModel &m = nav.model;
    for (const char *text : {"1", "10", "105", "1050", "105", "10", "192.168.2", "KVT", "KVT3", "kvt32 1", "", "g"}) {
        QStringList found;
        for (const Station &s : qAsConst(core.listOfStations))
            if (stationMatchesSearch(searchTerms(text), s.name, s.id, s.ip))
                found << s.id;
        m.setSearchText(text);
        QCOMPARE(shown(m), found);
        QCOMPARE(m.shownCount(), found.size());
    }
}

void TestStationSearch::followsTheList()
{
    Navigator nav;
    AppCore &core = nav.core;
    NavigatorModel &m = nav.model;
    m.setSearchText("KVT32");
    // A station added or renamed meanwhile is filtered on arrival.
    nav.add("KVT32-3", "CID 201");
    nav.add("Desk", "CID 202");
    QCOMPARE(shown(m), (QStringList{"CID 105", "CID 200", "CID 201"}));
    nav.rename(0, "KVT32-renamed");
    QCOMPARE(shown(m), (QStringList{"CID 100", "CID 105", "CID 200", "CID 201"}));
    QCOMPARE(m.totalCount(), 6);

    // Addresses given by the core are searched as they are now.
    m.setSearchText("10.9.");
    QCOMPARE(m.shownCount(), 0);
    QVERIFY(core.addresses()->assignAddresses({"CID 200"}, "10.9.0.7", "255.255.255.0", "0.0.0.0"));
    QCOMPARE(shown(m), QStringList{"CID 200"});

    // An address typed in the editor during a search counts from the next key
    // on; each row is searched by its own station's address, also where two
    // stations share an identifier.
    core.updateStationIp("CID 105", "10.9.1.1");
    m.setSearchText("10.9.1");
    QCOMPARE(shown(m), QStringList{"CID 105"});
    nav.insertFirst("KVT32-0", "CID 200", "10.9.1.2");
    m.setSearchText("10.9.1.");
    QCOMPARE(shown(m), (QStringList{"CID 200", "CID 105"}));
    QCOMPARE(m.sourceRow(0), 0);
}

void TestStationSearch::selection()
{
    Navigator nav;
    AppCore &core = nav.core;
    NavigatorModel &m = nav.model;
    QSignalSpy rows(&m, &QAbstractItemModel::dataChanged);
    auto selected = [&m] { return m.selectedIds(); };

    m.selectOnly(1);
    QCOMPARE(selected(), QStringList{"CID 105"});
    QVERIFY(m.data(m.index(1, 0), NavigatorModel::SelectedRole).toBool());
    QVERIFY(!m.data(m.index(0, 0), NavigatorModel::SelectedRole).toBool());
    QVERIFY(rows.count() >= 1);
    m.toggle(3); // Ctrl+click
    QCOMPARE(selected(), (QStringList{"CID 105", "CID 200"}));
    m.toggle(1);
    QCOMPARE(selected(), QStringList{"CID 200"});
    m.extendTo(3, false); // Shift+click: from the last one clicked (row 1)
    QCOMPARE(selected(), (QStringList{"CID 105", "CID 1050", "CID 200"}));
    m.selectOnly(0);
    m.extendTo(1, false);
    m.toggle(3);
    m.extendTo(2, true); // Ctrl+Shift: from the anchor (row 3) to row 2, kept besides
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 105", "CID 1050", "CID 200"}));
    QCOMPARE(m.selectedCount(), 4);
    m.clearSelection();
    QCOMPARE(m.selectedCount(), 0);
    m.selectAll();
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 105", "CID 1050", "CID 200"}));
    // The selection is by identifier: the rows may move under it.
    nav.insertFirst("New", "CID 300");
    QCOMPARE(selected(), (QStringList{"CID 100", "CID 105", "CID 1050", "CID 200"}));
    QVERIFY(!m.data(m.index(0, 0), NavigatorModel::SelectedRole).toBool());
}

void TestStationSearch::selectionLeavesWithItsRow()
{
    Navigator nav;
    NavigatorModel &m = nav.model;
    m.selectAll();
    QSignalSpy changed(&m, &NavigatorModel::selectionChanged);
    nav.remove(1);
    QTRY_COMPARE(m.selectedCount(), 3);
    QCOMPARE(m.selectedIds(), (QStringList{"CID 100", "CID 1050", "CID 200"}));
    QVERIFY(changed.count() >= 1);
    nav.clear();
    QTRY_COMPARE(m.selectedCount(), 0);
}

void TestStationSearch::searchDropsHiddenSelection()
{
    Navigator nav;
    AppCore &core = nav.core;
    NavigatorModel &m = nav.model;
    m.selectAll();
    m.setSearchText("KVT32");
    QCOMPARE(m.selectedIds(), (QStringList{"CID 105", "CID 200"}));
    m.setSearchText("");
    QCOMPARE(m.selectedIds(), (QStringList{"CID 105", "CID 200"}));
}

// Two rows with one identifier are both selected and both counted.
void TestStationSearch::sharedIdentifiersCountPerRow()
{
    Navigator nav;
    NavigatorModel &m = nav.model;
    nav.add("KVT16-copy", "CID 100");
    auto check = [&m](int count) {
        QCOMPARE(m.selectedCount(), count);
        QCOMPARE(m.selectedIds().size(), count);
    };
    m.selectOnly(0);
    check(2);
    QVERIFY(m.data(m.index(4, 0), NavigatorModel::SelectedRole).toBool());
    // The count is taken again with the next change of the selection.
    nav.renumber(4, "CID 400"); // the copy given its own identifier
    QCOMPARE(m.selectedIds().size(), 1);
    nav.renumber(2, "CID 100");
    m.toggle(1);
    check(3);
    m.setSearchText("Gate"); // two of the three hidden by their names
    check(1);
    m.setSearchText("");
    m.selectOnly(0);
    check(2);
    // A row that goes takes its identifier out of the selection.
    nav.remove(2);
    QTRY_COMPARE(m.selectedCount(), 0);
    check(0);
    m.selectAll();
    check(4);
    nav.clear();
    QTRY_COMPARE(m.selectedCount(), 0);
    check(0);
}

void TestStationSearch::clickTellsOnlyTheRowsItChanges()
{
    Navigator nav;
    NavigatorModel &m = nav.model;
    nav.add("KVT32-2 copy", "CID 200");
    m.selectOnly(1);
    QSignalSpy rows(&m, &QAbstractItemModel::dataChanged);
    m.selectOnly(3);
    QSet<int> told;
    for (const QList<QVariant> &change : qAsConst(rows)) {
        const auto first = change.at(0).toModelIndex(), last = change.at(1).toModelIndex();
        for (int r = first.row(); r <= last.row(); ++r)
            told.insert(r);
    }
    QCOMPARE(told, (QSet<int>{1, 3, 4}));
    QVERIFY(!m.data(m.index(1, 0), NavigatorModel::SelectedRole).toBool());
    QVERIFY(m.data(m.index(3, 0), NavigatorModel::SelectedRole).toBool());

    // Rows moved down by one put before them are found where they are now.
    nav.insertFirst("New", "CID 300");
    auto toldBy = [&](int row) {
        rows.clear();
        m.selectOnly(row);
        QSet<int> told;
        for (const QList<QVariant> &change : qAsConst(rows))
            for (int r = change.at(0).toModelIndex().row(); r <= change.at(1).toModelIndex().row(); ++r)
                told.insert(r);
        return told;
    };
    QCOMPARE(toldBy(2), (QSet<int>{2, 4, 5}));
    QCOMPARE(toldBy(1), (QSet<int>{1, 2}));
    QCOMPARE(toldBy(0), (QSet<int>{0, 1}));
}

QTEST_GUILESS_MAIN(TestStationSearch)
#include "tst_station_search.moc"
