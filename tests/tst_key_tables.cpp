// Many keys at once: a field set for selected keys, assignments filled down
// to the range's end, a key table copied onto many stations, and templates
// kept, applied, exported and imported.
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "project/HistorySteps.h"
#include "project/KeyTableEditor.h"
#include "project/KeyTables.h"
#include "project/StationModels.h"

#include <QTranslator>
#include <QtTest>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QFile>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// CID 100: keys 1 to 6, all telephone keys (function 5) but key 2 (no function).
Station editedStation()
{
    // Kit::key with a function alone gives no assignment, priority 1 and mode 2. These are the
    // 5||1|2 of the telephone keys, and the ||1|2 of key 2, in the expected values below.
    return Kit::withKeys(Kit::station("KVT16-1", "CID 100"), Kit::keys(6, [](int n) {
                             return n == 2 ? Kit::key(QString::number(n)) : Kit::key(QString::number(n), "5");
                         }));
}

// The layout of one role: key 1 the control room, key 2 the all-call group,
// the rest telephone keys; 32 keys.
QVector<StationKey> layout()
{
    // Telephone keys have mode 1 here and mode 2 in editedStation(), so copying this layout onto
    // that station changes those keys although their function is the same.
    return Kit::keys(32, [](int n) {
        if (n == 1)
            return Kit::key("1", "1", "CID 100", "2", "1");
        if (n == 2)
            return Kit::key("2", "2", "GR 1", "3", "1");
        return Kit::key(QString::number(n), "5", QString(), "1", "1");
    });
}

// The editor addresses keys by uid while the tests name rows. The order of rows is kept, which
// lets a test pass a selection out of table order.
QStringList uidsOf(const QVector<StationKey> &keys, const QList<int> &rows)
{
    QStringList uids;
    for (int r : rows)
        uids << keys.at(r).uid;
    return uids;
}

// A copied key gets a new uid, so keys can be compared for equal content only with the uid
// emptied. The parameter is a copy; the caller's key keeps its uid.
StationKey blankUid(StationKey k)
{
    k.uid.clear();
    return k;
}

QVector<StationKey> blankUids(QVector<StationKey> keys)
{
    for (StationKey &k : keys)
        k = blankUid(k);
    return keys;
}

// Stations CID 101 up, named as "Add device" names KVT32 stations, with that model's default keys.
void addTargets(AppCore &core, int count)
{
    // The last two parts of the address come from the index, 250 stations to a block: index 249
    // ends in 0.250 and index 250 in 1.1. So 500 stations, CID 101 to CID 600, get different
    // addresses within the valid range.
    for (int i = 0; i < count; ++i)
        core.listOfStations << newStation(QStringLiteral("KVT32-%1").arg(i + 1),
                                          QStringLiteral("CID %1").arg(101 + i),
                                          QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1),
                                          StationModel::KVT32);
}

// The ids from the given index to the end. With 1 it leaves out the source station, which the
// tests put first.
QStringList idsFrom(const AppCore &core, int first)
{
    QStringList ids;
    for (int i = first; i < core.listOfStations.size(); ++i)
        ids << core.listOfStations.at(i).id;
    return ids;
}

} // namespace

// The tests put stations straight into an AppCore of their own, call its keyTables() with station
// ids and key uids, and compare the lists with a copy or a second core, beside the signals, the
// messages and the undo history. Templates are the exception to this separation: they are files in
// one folder that the cores share, so init() empties it before each test. The messages are
// compared in English, which needs the translator installed first.
class TestKeyTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test and again before each of its data rows, so no template
    // of an earlier row shows up in the list of names.
    void init();
    void setFieldForSelected_data();
    void setFieldForSelected();
    void fillDown_data();
    void fillDown();
    void copyToManyStations();
    void fillKeepsChosenFunctions();
    void copyEqualsKeyByKey_data();
    void copyEqualsKeyByKey();
    void templateSavedAndApplied();
    void addDeviceWithTemplate();
    void importedTemplatesAreChecked_data();
    void importedTemplatesAreChecked();
    void templateNameStaysInItsFolder();
    void longNamesInEitherLanguage_data();
    void longNamesInEitherLanguage();
    void templatesOfBeforeLoadAndTakeTheirNewNameWhenSaved();
    void namesWithControlCharactersAreRefused_data();
    void namesWithControlCharactersAreRefused();
    void eachIsOneUndoStep_data();
    void eachIsOneUndoStep();

private:
    // A member, because an installed translator has to live as long as its texts are in use.
    QTranslator m_english;
};

void TestKeyTables::initTestCase()
{
    // Comes before the first init(), which removes the template folder with everything in it: test
    // mode turns Qt's standard folders to ones kept for tests, away from the user's.
    QStandardPaths::setTestModeEnabled(true);
    // English plurals ("17 keys copied") come from the English catalogue.
    QVERIFY(m_english.load(QStringLiteral("main_en"), QStringLiteral(":/translator")));
    QCoreApplication::installTranslator(&m_english);
}

void TestKeyTables::init()
{
    QDir(KeyTables::templateFolder()).removeRecursively();
}

void TestKeyTables::setFieldForSelected_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // What each key of the six is afterwards: function, assigned, priority, mode.
    QTest::addColumn<QStringList>("expected");
    // The values are joined with a bar in the order given above; this is a telephone key of
    // editedStation() left as it was.
    const QString tel = "5||1|2";
    // A new function brings its own priority and mode: 5||1|2 becomes 1||2|1 although only the
    // function was set.
    QTest::newRow("function of three, with its defaults")
        << QList<int>{0, 2, 4} << "function" << "1"
        << QStringList{"1||2|1", "||1|2", "1||2|1", tel, "1||2|1", tel};
    // Function 3 brings priority 4 and mode 2 and takes no assignment.
    QTest::newRow("function that calls nothing empties the assignment")
        << QList<int>{1} << "function" << "3" << QStringList{tel, "3||4|2", tel, tel, tel, tel};
    QTest::newRow("mode of all") << QList<int>{0, 1, 2, 3, 4, 5} << "mode" << "1"
                                 << QStringList{"5||1|1", "||1|1", "5||1|1", "5||1|1", "5||1|1", "5||1|1"};
    QTest::newRow("priority of one") << QList<int>{5} << "priority" << "8"
                                     << QStringList{tel, "||1|2", tel, tel, tel, "5||8|2"};
    // Both keys are selected, but key 1 is a telephone key, whose function takes no assignment.
    // Key 2 has no function yet and accepts it, so one key changes.
    QTest::newRow("assignment only where the function calls someone")
        << QList<int>{0, 1} << "assignment" << "CID 200" << QStringList{tel, "|CID 200|1|2", tel, tel, tel, tel};
    // An empty selection means no key, not the whole table.
    QTest::newRow("nothing selected") << QList<int>{} << "mode" << "1"
                                      << QStringList{tel, "||1|2", tel, tel, tel, tel};
    // Key 6 is numbered 51 here: the fixed telephone block keeps its function.
    QTest::newRow("not the function of a fixed key")
        << QList<int>{4, 5} << "function" << "2" << QStringList{tel, "||1|2", tel, tel, "2||3|1", "fixed"};
    // A field name the editor does not know changes nothing.
    QTest::newRow("unknown field") << QList<int>{0} << "colour" << "1"
                                   << QStringList{tel, "||1|2", tel, tel, tel, tel};
}

// Runs one row of the table and checks the change from four sides: the keys themselves, the
// returned count, the signal, and whether the project now asks to be saved.
void TestKeyTables::setFieldForSelected()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    AppCore core;
    // The second station is there to stay untouched; it is compared with its saved copy at the
    // end.
    core.listOfStations << editedStation() << Kit::withKeys(Kit::station("KVT16-2", "CID 101"), layout());
    // The word fixed in the last place is a mark, not a value. Key 6 gets number 51, and the mark
    // is replaced by what the key must still read, since the call may not change its function.
    if (expected.last() == "fixed") {
        core.listOfStations[0].keys[5].number = "51";
        expected.last() = QStringLiteral("5||1|2");
    }
    // The saved list is made equal first, so whatever checkChanges() finds later was done by the
    // call under test.
    core.savedListOfStations = core.listOfStations;
    const Station before = core.listOfStations.at(0);
    QSignalSpy changed(core.keyTables(), &KeyTableEditor::keyTablesChanged);

    const int count = core.keyTables()->setFieldOfKeys("CID 100", uidsOf(before.keys, rows), field, value);

    const QVector<StationKey> &after = core.listOfStations.at(0).keys;
    QCOMPARE(after.size(), before.keys.size());
    int differing = 0;
    for (int i = 0; i < after.size(); ++i) {
        const StationKey &k = after.at(i);
        QCOMPARE(QStringList({k.function, k.assigned, k.priority, k.mode}).join('|'), expected.at(i));
        // Editing a field keeps the key's identity: uid, number and name stay. A new uid here
        // would break whatever refers to the key by it.
        QCOMPARE(k.uid, before.keys.at(i).uid);
        QCOMPARE(k.number, before.keys.at(i).number);
        QCOMPARE(k.name, before.keys.at(i).name);
        differing += k != before.keys.at(i) ? 1 : 0;
    }
    // The count is of keys that really changed, not of keys selected: with the assignment row two
    // are selected and one counts.
    QCOMPARE(count, differing);
    // One signal for the whole call, and none when nothing changed.
    QCOMPARE(changed.size(), differing > 0 ? 1 : 0);
    QVERIFY(Kit::sameStations({core.listOfStations.at(1)}, {core.savedListOfStations.at(1)}));
    // A change counts for the change check.
    QSignalSpy asked(&core, &AppCore::windowChangesBeforeSave);
    // The question about unsaved changes is asked only when the stations differ from the saved
    // list.
    core.checkChanges(true);
    QCOMPARE(asked.size(), differing > 0 ? 1 : 0);
}

void TestKeyTables::fillDown_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("assigned"); // of the six keys afterwards
    QTest::addColumn<QString>("message");      // a part of it; empty: none
    const QString none;
    const QStringList nothing{none, none, none, none, none, none};
    // Rows 1, 2 and 4 are selected. Row 3 is passed over without using up a number, so row 4 gets
    // CID 102. The telephone keys are filled as well, unlike when the assignment is set as a
    // field.
    QTest::newRow("stations") << "CID 100" << QList<int>{0, 1, 3}
                              << QStringList{"CID 100", "CID 101", none, "CID 102", none, none} << QString();
    // Group numbers start at 0, while a station below CID 100 is refused further down.
    QTest::newRow("groups from 0") << "GR 0" << QList<int>{1, 2, 3}
                                   << QStringList{none, "GR 0", "GR 1", "GR 2", none, none} << QString();
    // Row 5 was selected before row 1, yet row 1 gets CID 500 and row 5 CID 501.
    QTest::newRow("selection order is the table's") << "CID 500" << QList<int>{4, 0}
                                                    << QStringList{"CID 500", none, none, none, "CID 501", none}
                                                    << QString();
    // Five keys are selected but two numbers remain up to 65000. Those two are given out, the
    // other three keys keep what they had, and the message names the last one.
    QTest::newRow("stops at the range end")
        << "CID 64999" << QList<int>{0, 1, 2, 3, 4}
        << QStringList{"CID 64999", "CID 65000", none, none, none, none} << "CID 65000";
    QTest::newRow("starts at the end") << "GR 65000" << QList<int>{0, 1}
                                       << QStringList{"GR 65000", none, none, none, none, none}
                                       << "GR 65000, the end of the range";
    // A first number outside the range refuses the whole call, in contrast to running into the end
    // on the way.
    QTest::newRow("past the end") << "CID 65001" << QList<int>{0} << nothing << "nothing was changed";
    QTest::newRow("below the stations") << "CID 99" << QList<int>{0} << nothing
                                        << "nothing was changed";
    QTest::newRow("no identifier") << "hall" << QList<int>{0} << nothing << "nothing was changed";
    QTest::newRow("nothing selected") << "CID 100" << QList<int>{} << nothing << "No keys";
}

// The call answers with a message, and an empty one means that each selected key was filled. A
// message does not by itself mean that nothing changed: at the end of the range the keys before it
// are filled.
void TestKeyTables::fillDown()
{
    QFETCH(QString, first);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, assigned);
    QFETCH(QString, message);
    AppCore core;
    core.listOfStations << editedStation();
    const Station before = core.listOfStations.at(0);

    const QString said = core.keyTables()->fillDownAssignments("CID 100", uidsOf(before.keys, rows), first);

    if (message.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(message), qPrintable(said));
    const QVector<StationKey> &after = core.listOfStations.at(0).keys;
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(after.at(i).assigned, assigned.at(i));
        StationKey k = after.at(i);
        // With the old assignment put back the key must equal its former self, which shows that no
        // other field was touched.
        k.assigned = before.keys.at(i).assigned;
        QCOMPARE(k, before.keys.at(i));
    }
}

// The bulk case: 32 keys onto 500 stations in one call, with one signal and one message for all of
// it.
void TestKeyTables::copyToManyStations()
{
    AppCore core;
    // The count of uids below takes in the source station too, so its keys need uids of their own.
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), KeyTables::withNewUids(layout()));
    addTargets(core, 500);
    const QStringList targets = idsFrom(core, 1);
    // Asked before the copy, because afterwards the stations have the keys already and there would
    // be none left to count.
    const QVariantMap preview = core.keyTables()->previewKeyTableCopy("CID 100", QString(), targets, true);
    QSignalSpy changed(core.keyTables(), &KeyTableEditor::keyTablesChanged);
    QSignalSpy confirmed(core.keyTables(), &KeyTableEditor::keysEdited);

    const int keys = core.keyTables()->copyKeyTable("CID 100", targets, true);
    // The status line says what changed.
    QCOMPARE(confirmed.size(), 1);
    QCOMPARE(confirmed.at(0).at(0).toString(), QStringLiteral("%1 keys copied to 500 stations.").arg(keys));

    QCOMPARE(preview.value("keys").toInt(), keys);
    QCOMPARE(preview.value("stations").toInt(), 500);
    QCOMPARE(changed.size(), 1);
    // The signal carries the changed stations together, so a listener can refresh once and not 500
    // times.
    QCOMPARE(changed.at(0).at(0).toStringList(), targets);
    QSet<QString> uids;
    int all = 0;
    const QVector<StationKey> source = blankUids(core.listOfStations.at(0).keys);
    for (const Station &s : qAsConst(core.listOfStations)) {
        // The KVT32 model's 32 keys are matched by number, none is left over.
        QCOMPARE(blankUids(s.keys), source);
        for (const StationKey &k : s.keys) {
            uids.insert(k.uid);
            ++all;
        }
    }
    // A set drops duplicates, so equal sizes mean that no uid occurs twice among the 501 stations
    // with 32 keys each, 16032 keys in all.
    QCOMPARE(uids.size(), all);
    // Copying again changes nothing and keeps the uids.
    const QVector<Station> once = core.listOfStations;
    // Keys that are equal already are left alone and not replaced by equal copies under new uids,
    // which is why a second copy counts 0.
    QCOMPARE(core.keyTables()->copyKeyTable("CID 100", targets, true), 0);
    QVERIFY(Kit::sameStations(core.listOfStations, once));
    QCOMPARE(confirmed.last().at(0).toString(),
             QStringLiteral("No key copied: the stations have these keys already."));
}

// With false as the last argument a copy only fills: it gives a key its content where the target's
// key has no function, keeps chosen functions, and adds no keys. With true it makes the tables
// equal.
void TestKeyTables::fillKeepsChosenFunctions()
{
    AppCore core;
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    // Keys 1 to 6; key 3 has a function already; key 2 and 6 none.
    core.listOfStations << editedStation();
    // Both stations were built as CID 100; the target needs an id of its own to be found by.
    core.listOfStations[1].id = "CID 101";
    const Station before = core.listOfStations.at(1);

    const QVariantMap preview = core.keyTables()->previewKeyTableCopy("CID 100", QString(), {"CID 101"}, false);
    QCOMPARE(preview.value("keys").toInt(), 1);      // key 2, the only one without a function
    QCOMPARE(preview.value("missing").toInt(), 26);  // keys 7 to 32
    QCOMPARE(core.keyTables()->copyKeyTable("CID 100", {"CID 101"}, false), 1);

    const QVector<StationKey> &after = core.listOfStations.at(1).keys;
    QCOMPARE(after.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // The filled key has the content of the source's key 2 but a new uid. The other five are
        // compared with their uids, so they must be the same keys as before.
        if (i == 1) {
            QCOMPARE(blankUid(after.at(i)), blankUid(core.listOfStations.at(0).keys.at(1)));
            QVERIFY(after.at(i).uid != before.keys.at(i).uid);
        } else {
            QCOMPARE(after.at(i), before.keys.at(i));
        }
    }
    // Replace adds the numbers the target lacks.
    QCOMPARE(core.keyTables()->copyKeyTable("CID 100", {"CID 101"}, true), 32 - 1);
    // The 31 keys are the 26 that were missing and the five whose values differed, keys 1 and 3 to
    // 6. Key 2 was equal already from the fill.
    QCOMPARE(blankUids(core.listOfStations.at(1).keys), blankUids(core.listOfStations.at(0).keys));
}

void TestKeyTables::copyEqualsKeyByKey_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("fill") << false;
}

// Two cores start from the same stations. One gets the copy in a single call, the other the same
// edits one by one, and the project files of both must then agree apart from the uids. This ties
// the bulk path to the rules of the single edits.
void TestKeyTables::copyEqualsKeyByKey()
{
    QFETCH(bool, replace);
    AppCore bulk;
    bulk.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    addTargets(bulk, 20);
    // Some targets have chosen functions already, and a telephone block of 16 keys only.
    bulk.listOfStations[3].keys[0].function = "6";
    // Station 5 now lacks keys 17 to 32, so the row with replace has keys to add and the row with
    // fill has keys to leave out.
    bulk.listOfStations[5].keys.resize(16);
    AppCore byHand;
    // Copied after the changes above, so both cores start equal; an earlier copy would miss them.
    byHand.listOfStations = bulk.listOfStations;

    bulk.keyTables()->copyKeyTable("CID 100", idsFrom(bulk, 1), replace);

    // The same through the editor's slots, one key and one field at a time.
    const QVector<StationKey> source = byHand.listOfStations.at(0).keys;
    for (int t = 1; t < byHand.listOfStations.size(); ++t) {
        const QString id = byHand.listOfStations.at(t).id;
        for (const StationKey &from : source) {
            QString uid;
            // Keys are matched by number, as their uids differ from station to station.
            for (const StationKey &k : qAsConst(byHand.listOfStations[t].keys))
                if (k.number == from.number)
                    uid = k.uid;
            // The target has no key of this number. Filling leaves it so; replacing adds a key,
            // which goes to the end of the list, so its uid is read from the last one.
            if (uid.isEmpty()) {
                if (!replace)
                    continue;
                byHand.addNewKeyBlock(id);
                uid = byHand.listOfStations.at(t).keys.last().uid;
                byHand.updateKeySubscriberNumberOfKey(id, uid, from.number);
            } else if (!replace) {
                // The pointer leads into the station's own list. It is used before anything
                // changes that list, which could move the keys. A match is certain, since the uid
                // was read from the same keys.
                const StationKey *k = nullptr;
                for (const StationKey &c : qAsConst(byHand.listOfStations[t].keys))
                    if (c.uid == uid)
                        k = &c;
                if (!k->function.isEmpty())
                    continue;
            }
            byHand.updateKeySubscriberNameOfKey(id, uid, from.name);
            // The function goes before the three values after it: a new function can bring its own
            // priority and mode and empty the assignment, so set last it could undo them.
            byHand.updateKeySubscriberFunctionOfKey(id, uid, from.function);
            byHand.updateKeySubscriberAssignedOfKey(id, uid, from.assigned);
            byHand.updateKeySubscriberPriorityOfKey(id, uid, from.priority);
            byHand.updateKeySubscriberModeOfKey(id, uid, from.mode);
        }
    }
    const QByteArray a = serializeProjectDocument(bulk.listOfStations, bulk.listOfGroups);
    const QByteArray b = serializeProjectDocument(byHand.listOfStations, byHand.listOfGroups);
    QVERIFY(a != b || !replace); // the uids differ
    // The uids are made separately in each core, so the files can match only with them taken out.
    QCOMPARE(Kit::withoutKeyUids(a), Kit::withoutKeyUids(b));
}

// Takes a template through its whole life: saved from a station, previewed, applied to some
// stations, exported, deleted, imported and applied again. The keys must come out the same at the
// end.
void TestKeyTables::templateSavedAndApplied()
{
    AppCore core;
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    // Quotation marks and Cyrillic letters have to survive being written to the template's file,
    // exported and read back.
    core.listOfStations[0].keys[4].name = QString::fromUtf8("Пульт \"A\"");
    addTargets(core, 3);
    QSignalSpy kept(core.keyTables(), &KeyTableEditor::keyTemplatesChanged);

    QVERIFY(core.keyTables()->saveKeyTemplate("CID 100", " Gatehouse "));
    QVERIFY(core.keyTables()->saveKeyTemplate("CID 101", "Default KVT32"));
    QCOMPARE(kept.size(), 2);
    // The names come sorted and not in the order of saving, and without the blanks around
    // Gatehouse.
    QCOMPARE(core.keyTables()->keyTemplateNames(), QStringList({"Default KVT32", "Gatehouse"}));

    // Here the source is a template, so the station id is left empty; a copy from a station gives
    // the id and leaves the template's name empty.
    const QVariantMap preview = core.keyTables()->previewKeyTableCopy(QString(), "Gatehouse", {"CID 101", "CID 102"}, true);
    QCOMPARE(preview.value("sourceKeys").toInt(), 32);
    QCOMPARE(core.keyTables()->applyKeyTemplate("Gatehouse", {"CID 101", "CID 102"}, true), preview.value("keys").toInt());
    const QVector<StationKey> source = blankUids(core.listOfStations.at(0).keys);
    QCOMPARE(blankUids(core.listOfStations.at(1).keys), source);
    QCOMPARE(blankUids(core.listOfStations.at(2).keys), source);
    // CID 103 was not among the targets and keeps its default keys, which leaves it free for the
    // imported template.
    QVERIFY(core.listOfStations.at(3).keys != core.listOfStations.at(1).keys);

    // Exported and imported again under its own name, the same table.
    QTemporaryDir dir;
    const QString file = dir.filePath("gatehouse.json");
    QVERIFY(core.keyTables()->exportKeyTemplate("Gatehouse", QUrl::fromLocalFile(file).toString()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The start and the end of the text are fixed exactly, with the keys before the name, so a
    // change in the written form of an exported template shows here.
    QVERIFY(text.startsWith("{ \"keys\" : [ { \"assignedKey\" : \"CID 100\", \"functionOfKey\" : \"1\""));
    QVERIFY(text.endsWith("\"name\" : \"Gatehouse\" }"));
    // Deleted before the import, so the name in the list afterwards can come only from the file.
    QVERIFY(core.keyTables()->deleteKeyTemplate("Gatehouse"));
    QCOMPARE(core.keyTables()->keyTemplateNames(), QStringList({"Default KVT32"}));
    // The import answers with the name held inside the file, which has a capital letter that the
    // file's own name lacks.
    QCOMPARE(core.keyTables()->importKeyTemplate(file), QString("Gatehouse"));
    core.keyTables()->applyKeyTemplate("Gatehouse", {"CID 103"}, true);
    QCOMPARE(blankUids(core.listOfStations.at(3).keys), source);
}

// Adds one station with a template and one without, and compares their keys with the template's
// source and the model's defaults.
void TestKeyTables::addDeviceWithTemplate()
{
    AppCore core;
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    QVERIFY(core.keyTables()->saveKeyTemplate("CID 100", "Role"));
    QSignalSpy rows(&core, &AppCore::sendListNameOfElements);

    core.keyTables()->saveStationWithKeyTemplate("KVT16-1", "CID 101", "192.168.108.2", "Role");
    core.keyTables()->saveStationWithKeyTemplate("KVT16-2", "CID 102", "192.168.108.3", QString());

    QCOMPARE(core.listOfStations.size(), 3);
    const Station &made = core.listOfStations.at(1);
    QCOMPARE(made.name, QString("KVT16-1"));
    QCOMPARE(made.ip, QString("192.168.108.2"));
    // The mask is not among the arguments; a new station gets this one by itself.
    QCOMPARE(made.mask, QString("255.255.255.0"));
    QCOMPARE(blankUids(made.keys), blankUids(core.listOfStations.at(0).keys));
    // The station gets keys of its own: sharing uids with the source would make two keys answer to
    // one uid.
    for (int i = 0; i < made.keys.size(); ++i)
        QVERIFY(made.keys.at(i).uid != core.listOfStations.at(0).keys.at(i).uid);
    // Without a template the station starts with the default keys of its model.
    QCOMPARE(core.listOfStations.at(2).keys.size(), defaultKeyTable(StationModel::KVT16).size());
    // The signal is sent once for each key, over both stations: 32 from the template and then the
    // default table's.
    QCOMPARE(rows.size(), 32 + core.listOfStations.at(2).keys.size());
}

// Each row is a file the import must refuse, with a part of the reason it must give. They go from
// text that is not JSON, through wrong structure, to the two limits on size.
void TestKeyTables::importedTemplatesAreChecked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArray("{ \"name\" : ") << "not valid JSON";
    QTest::newRow("an array") << QByteArray("[ ]") << "root is not an object";
    QTest::newRow("no name") << QByteArray("{ \"keys\" : [  ] }") << "no name";
    QTest::newRow("blank name") << QByteArray("{ \"keys\" : [  ], \"name\" : \"  \" }") << "no name";
    QTest::newRow("no keys") << QByteArray("{ \"name\" : \"a\" }") << "\"keys\"";
    QTest::newRow("a key not an object") << QByteArray("{ \"keys\" : [ 1 ], \"name\" : \"a\" }") << "not an object";
    QTest::newRow("member twice") << QByteArray("{ \"keys\" : [  ], \"name\" : \"a\", \"name\" : \"b\" }")
                                  << "twice";
    QByteArray many = "{ \"keys\" : [ ";
    // The loop runs up to and including the limit, so the file holds exactly one key too many.
    // Empty objects will do, since the number is refused.
    for (int i = 0; i <= kMaxKeyTemplateKeys; ++i)
        many += i ? ", { }" : "{ }";
    QTest::newRow("too many keys") << (many + " ], \"name\" : \"a\" }") << "more than";
    // One byte over the limit of the file's size.
    QTest::newRow("too large") << QByteArray(kMaxKeyTemplateFileBytes + 1, ' ') << "";
}

void TestKeyTables::importedTemplatesAreChecked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = dir.filePath("t.json");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closed before the import, as bytes still in the buffer would not be seen by it.
    f.close();
    AppCore core;
    QSignalSpy failed(core.keyTables(), &KeyTableEditor::keyTemplateFailed);

    QCOMPARE(core.keyTables()->importKeyTemplate(file), QString());

    // A refusal is told once, with the reason as the signal's second argument, and leaves no
    // template behind.
    QCOMPARE(failed.size(), 1);
    const QString said = failed.at(0).at(1).toString();
    QVERIFY2(!said.isEmpty() && said.contains(reason), qPrintable(said));
    QVERIFY(core.keyTables()->keyTemplateNames().isEmpty());
    // A folder is refused too.
    QCOMPARE(core.keyTables()->importKeyTemplate(dir.path()), QString());
}

// A name is free text and never a path. Used directly as a file name, the first two would lead out
// of the folder and the third into a folder below it.
void TestKeyTables::templateNameStaysInItsFolder()
{
    AppCore core;
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    for (const QString &name : {QStringLiteral("../../escape"), QStringLiteral(".."), QStringLiteral("a/b")}) {
        QVERIFY(core.keyTables()->saveKeyTemplate("CID 100", name));
        QCOMPARE(QFileInfo(KeyTables::templatePath(name)).absolutePath(), KeyTables::templateFolder());
    }
    // The list gives the names as they were typed, so they are read from the templates and not
    // guessed from the file names.
    QCOMPARE(core.keyTables()->keyTemplateNames(), QStringList({"..", "../../escape", "a/b"}));
    // Trimmed, this name has nothing left, so there is nothing to save it under.
    QVERIFY(!core.keyTables()->saveKeyTemplate("CID 100", "  "));
}

void TestKeyTables::longNamesInEitherLanguage_data()
{
    QTest::addColumn<QString>("name");
    // A name is kept trimmed: these end in a letter.
    const auto exactly = [](const QString &text, int length) { return text.repeated(20).left(length - 1) + QLatin1Char('z'); };
    // Two bytes to a letter in UTF-8, so 88 bytes, already more than the 64 that the test allows a
    // file name.
    QTest::newRow("44 Cyrillic letters") << QString(44, QChar(0x0416));
    QTest::newRow("100 Cyrillic letters") << exactly(QString::fromUtf8("Пульт диспетчера, второй этаж, северное крыло; "), 100);
    QTest::newRow("100 Latin letters") << exactly(QStringLiteral("Dispatcher desk, second floor, north wing; "), 100);
    QTest::newRow("250 characters, signs among them") << exactly(QString::fromUtf8("Пост №3 / gate \"A\" * ? : <> | "), 250);
}

// The name is kept inside the file, the file has a short name of its own:
// no name is too long for the file system.
void TestKeyTables::longNamesInEitherLanguage()
{
    QFETCH(QString, name);
    AppCore core;
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    QSignalSpy failed(core.keyTables(), &KeyTableEditor::keyTemplateFailed);
    QVERIFY(core.keyTables()->saveKeyTemplate("CID 100", name));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(core.keyTables()->keyTemplateNames(), QStringList{name});
    const QFileInfo file(KeyTables::templatePath(name));
    QCOMPARE(file.absolutePath(), KeyTables::templateFolder());
    // Measured in bytes and not in characters, because file systems commonly limit the bytes and a
    // Cyrillic letter takes two.
    QVERIFY2(file.fileName().toUtf8().size() <= 64, qPrintable(file.fileName()));
    // One save leaves one file; a temporary or second file beside it would show here.
    QCOMPARE(QDir(KeyTables::templateFolder()).entryList(QDir::Files), QStringList{file.fileName()});
    const ParsedKeyTemplate t = KeyTables::readTemplate(name);
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(t.keyTemplate.name, name);
    QCOMPARE(t.keyTemplate.keys.size(), layout().size());
    // Another name, however alike, has a file of its own.
    QVERIFY(core.keyTables()->saveKeyTemplate("CID 100", name.left(name.size() - 1) + QLatin1Char('x')));
    // The two names differ in their last character only. File names made by cutting the name short
    // would collide, and the second save would replace the first.
    QCOMPARE(core.keyTables()->keyTemplateNames().size(), 2);
    QVERIFY(core.keyTables()->deleteKeyTemplate(name));
    QCOMPARE(core.keyTables()->keyTemplateNames().size(), 1);
}

// Writes two template files under the file names used before and checks that they are listed,
// applied, replaced and deleted like the others.
void TestKeyTables::templatesOfBeforeLoadAndTakeTheirNewNameWhenSaved()
{
    const QString cyrillic = QString::fromUtf8("Пост охраны");
    // init() removed the folder and nothing has been saved yet, so it has to be made before files
    // can be put there.
    QVERIFY(QDir().mkpath(KeyTables::templateFolder()));
    for (const QString &name : {QStringLiteral("Role"), cyrillic}) {
        QFile old(KeyTables::legacyTemplatePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(serializeKeyTemplate({name, layout()}));
    }
    QVERIFY(QFileInfo::exists(KeyTables::templateFolder() + QStringLiteral("/Role.json")));
    AppCore core;
    // One key only, so that saving Role from this station can be told from the old file with its
    // 32 keys.
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), {Kit::key("1", "3")});
    addTargets(core, 1);
    QStringList both{"Role", cyrillic};
    // Whether the Latin or the Cyrillic name comes first depends on the locale, so the expected
    // order is worked out with the same comparison and not written down.
    std::sort(both.begin(), both.end(), [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(core.keyTables()->keyTemplateNames(), both);
    QCOMPARE(core.keyTables()->applyKeyTemplate(cyrillic, idsFrom(core, 1), true), layout().size());

    // Saved again: under its new file name only.
    QVERIFY(core.keyTables()->saveKeyTemplate("CID 100", "Role"));
    QVERIFY(!QFileInfo::exists(KeyTables::legacyTemplatePath("Role")));
    QVERIFY(QFileInfo::exists(KeyTables::templatePath("Role")));
    // Still two names: the old file of Role is gone, so the template is not listed twice.
    QCOMPARE(core.keyTables()->keyTemplateNames(), both);
    // One key means that the new content is read; 32 would be the old file's.
    QCOMPARE(KeyTables::readTemplate("Role").keyTemplate.keys.size(), 1);
    // Deleted from its file of before.
    QVERIFY(core.keyTables()->deleteKeyTemplate(cyrillic));
    QVERIFY(!QFileInfo::exists(KeyTables::legacyTemplatePath(cyrillic)));
    QCOMPARE(core.keyTables()->keyTemplateNames(), QStringList{"Role"});
}

void TestKeyTables::namesWithControlCharactersAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("line break") << "first\nsecond";
    QTest::newRow("tab") << "left\tright";
    // The hexadecimal escape ends at the bracket, which is no hexadecimal digit.
    QTest::newRow("terminal escape") << "\x1b[2Jowned";
    // Put together from pieces: in one literal the 1 after the escape would be read as part of it,
    // and a single byte 9b is not valid UTF-8.
    QTest::newRow("C1 control") << QStringLiteral("a") + QChar(0x9b) + QStringLiteral("1m");
}

// The same check guards both ways a name comes in, typed for a saved template and read from an
// imported file, and gives the same reason for both.
void TestKeyTables::namesWithControlCharactersAreRefused()
{
    QFETCH(QString, name);
    const QString reason =
        QStringLiteral("A template's name may not hold control characters (line breaks, tabs and the like).");
    AppCore core;
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    QSignalSpy failed(core.keyTables(), &KeyTableEditor::keyTemplateFailed);
    QVERIFY(!core.keyTables()->saveKeyTemplate("CID 100", name));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(1).toString(), reason);

    // Nor taken from a file.
    QTemporaryDir dir;
    QFile file(dir.filePath("t.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writing does not check the name, so this makes a well-formed file whose only defect is the
    // name.
    file.write(serializeKeyTemplate({name, layout()}));
    file.close();
    QCOMPARE(core.keyTables()->importKeyTemplate(file.fileName()), QString());
    QCOMPARE(failed.size(), 2);
    QCOMPARE(failed.at(1).at(1).toString(), reason);
    // Neither refusal left a file, not even one that the list of names would pass over.
    QVERIFY(QDir(KeyTables::templateFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(core.keyTables()->keyTemplateNames().isEmpty());
}

void TestKeyTables::eachIsOneUndoStep_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("set a field") << "field" << "Undo change 3 keys of station CID 101";
    QTest::newRow("fill down") << "fill" << "Undo fill down 3 keys of station CID 101";
    QTest::newRow("copy") << "copy" << "Undo copy the keys of CID 100 to 3 stations";
    QTest::newRow("template") << "template" << "Undo give the key template Role to 3 stations";
    QTest::newRow("add device with a template") << "add" << "Undo add station CID 200 with the key template Role";
}

// Performs one operation of each kind and checks that it makes a single step in the history, with
// a text that names it, and that undo and redo move the stations between exactly two states.
void TestKeyTables::eachIsOneUndoStep()
{
    QFETCH(QString, operation);
    QFETCH(QString, undoText);
    AppCore core;
    core.listOfStations << Kit::withKeys(Kit::station("Dispatcher", "CID 100"), layout());
    addTargets(core, 3);
    QVERIFY(core.keyTables()->saveKeyTemplate("CID 100", "Role"));
    // The starting point is set after the template is saved: the list counts as saved and the
    // history is empty, so the one step counted below belongs to the operation.
    core.savedListOfStations = core.listOfStations;
    core.history()->clear();
    const QVector<Station> before = core.listOfStations;
    const QStringList uids = uidsOf(before.at(1).keys, {0, 1, 2});

    // The returned counts show that each branch really changed something. For the copy and the
    // template these are all 32 keys of three stations, 96 changes that must still make one step.
    if (operation == "field")
        QCOMPARE(core.keyTables()->setFieldOfKeys("CID 101", uids, "function", "6"), 3);
    else if (operation == "fill")
        QVERIFY(core.keyTables()->fillDownAssignments("CID 101", uids, "CID 300").isEmpty());
    else if (operation == "copy")
        QCOMPARE(core.keyTables()->copyKeyTable("CID 100", idsFrom(core, 1), true), 3 * 32);
    else if (operation == "template")
        QCOMPARE(core.keyTables()->applyKeyTemplate("Role", idsFrom(core, 1), true), 3 * 32);
    else
        core.keyTables()->saveStationWithKeyTemplate("KVT32-9", "CID 200", "10.0.9.1", "Role");

    const QVector<Station> after = core.listOfStations;
    QVERIFY(!Kit::sameStations(after, before));
    QCOMPARE(core.history()->count(), 1);
    QCOMPARE(core.history()->undoText(), undoText);
    core.history()->undo();
    QVERIFY(Kit::sameStations(core.listOfStations, before));
    // Undone, nothing is left to save.
    QSignalSpy asked(&core, &AppCore::windowChangesBeforeSave);
    // After the undo the stations equal the saved list again, so no question is asked.
    core.checkChanges(true);
    QCOMPARE(asked.size(), 0);
    core.history()->redo();
    QVERIFY(Kit::sameStations(core.listOfStations, after));
    core.checkChanges(true);
    // The spy has counted since before the first check, which added nothing; the one signal comes
    // from the redo.
    QCOMPARE(asked.size(), 1);
}

QTEST_GUILESS_MAIN(TestKeyTables)
#include "tst_key_tables.moc"
