// The macro list: unique names, changes, listing, selection and removal, and
// its place outside the project file.
#include "core/AppCore.h"
#include "SignalLog.h"
#include "TemporaryWorkingDir.h"

#include <QtTest>

#include <memory>

// Calls the core's macro functions directly and compares two results: what stands in listOfMacros
// and which signals SignalLog has caught. Every test builds its own AppCore, so no macro carries
// over from one to the next. Where the set-up calls are not under test, the log is created after
// them, so that it holds the signals of the tested call alone.
class TestMacros : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each test function and also around each data row of
    // remove(), so every row gets a fresh working directory.
    void init();
    void cleanup();

    void namesAreUnique();
    void changesKeepTheName();
    void changingAnUnknownMacroIsRefused();
    void listAndSelect();
    void remove_data();
    void remove();
    void outsideTheProjectFile();

private:
    // Three macros "first", "second", "third" with priorities 1, 2, 3.
    static void threeMacros(AppCore &core);
    static QStringList macroNames(const AppCore &core);

    std::unique_ptr<TemporaryWorkingDir> m_cwd;
};

void TestMacros::init()
{
    // "history" lives in the working directory.
    m_cwd = std::make_unique<TemporaryWorkingDir>();
    QVERIFY(m_cwd->isValid());
}

void TestMacros::cleanup()
{
    // Without this reset the next init() would construct its new directory object first and
    // destroy the old one afterwards, so the two would overlap.
    m_cwd.reset();
}

void TestMacros::threeMacros(AppCore &core)
{
    // The arguments are name, priority, message and repeat. The order of the three calls matters
    // too: other tests address these macros by position, "first" at 0 and "third" at 2.
    core.receiveFromQmlMacro(QStringLiteral("first"), 1, QStringLiteral("Fire in hall 1"), 3);
    core.receiveFromQmlMacro(QStringLiteral("second"), 2, QStringLiteral("Evacuate"), 1);
    core.receiveFromQmlMacro(QStringLiteral("third"), 3, QStringLiteral("All clear"), 0);
}

QStringList TestMacros::macroNames(const AppCore &core)
{
    // The names come out in list order, so a comparison with the result checks the order as well
    // as the content.
    QStringList names;
    for (const Macro &m : core.listOfMacros)
        names.append(m.name);
    return names;
}

void TestMacros::namesAreUnique()
{
    AppCore core;
    SignalLog log(&core);
    core.receiveFromQmlMacro(QStringLiteral("alarm"), 4, QStringLiteral("one"), 2);
    QVERIFY(log.entries.isEmpty());
    core.receiveFromQmlMacro(QStringLiteral("alarm"), 7, QStringLiteral("two"), 9);
    // The second "alarm" is refused, not merged: the stored message stays "one".
    QCOMPARE(log.entries, QStringList{"sendErrorMacroExists()"});
    QCOMPARE(core.listOfMacros.size(), 1);
    QCOMPARE(core.listOfMacros[0].message, QStringLiteral("one"));

    core.receiveFromQmlMacro(QStringLiteral("Alarm"), 1, QStringLiteral("case counts"), 1);
    QCOMPARE(core.listOfMacros.size(), 2);
}

void TestMacros::changesKeepTheName()
{
    AppCore core;
    threeMacros(core);
    SignalLog log(&core);
    // No range check: the values are stored as given.
    core.changesOfMacro(QStringLiteral("second"), -5, QStringLiteral("Stay inside"), 1000);
    QVERIFY(log.entries.isEmpty());
    const Macro &m = core.listOfMacros[1];
    QCOMPARE(m.name, QStringLiteral("second"));
    QCOMPARE(m.priority, -5);
    QCOMPARE(m.message, QStringLiteral("Stay inside"));
    QCOMPARE(m.repeat, 1000);
    QCOMPARE(macroNames(core), (QStringList{"first", "second", "third"}));
}

void TestMacros::changingAnUnknownMacroIsRefused()
{
    AppCore core;
    threeMacros(core);
    SignalLog log(&core);
    core.changesOfMacro(QStringLiteral("fourth"), 8, QStringLiteral("x"), 1);
    // An unknown name has its own signal, different from the sendErrorMacroExists() that a
    // duplicate name causes.
    QCOMPARE(log.entries, QStringList{"sendErrorMacroExistsChanges()"});
    QCOMPARE(macroNames(core), (QStringList{"first", "second", "third"}));
    QCOMPARE(core.listOfMacros[0].message, QStringLiteral("Fire in hall 1"));
}

void TestMacros::listAndSelect()
{
    AppCore core;
    threeMacros(core);
    SignalLog log(&core);
    core.getListOfMacros();
    QCOMPARE(log.entries, (QStringList{"sendListNameOfMacro(first)", "sendListNameOfMacro(second)",
                                       "sendListNameOfMacro(third)"}));
    log.clear();
    core.fillMacro(QStringLiteral("third"));
    // The signal carries the position first, then name, priority, message and repeat.
    QCOMPARE(log.entries, QStringList{"sendSelectedMacro(2, third, 3, All clear, 0)"});
    log.clear();
    core.fillMacro(QStringLiteral("none"));
    QVERIFY(log.entries.isEmpty());
}

void TestMacros::remove_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("left");
    // With three macros the valid numbers are 0 to 2, so -1 and 3 are the nearest ones outside;
    // both must leave the list whole.
    QTest::newRow("-1") << -1 << QStringList{"first", "second", "third"};
    QTest::newRow("count") << 3 << QStringList{"first", "second", "third"};
    QTest::newRow("first") << 0 << QStringList{"second", "third"};
    QTest::newRow("last") << 2 << QStringList{"first", "second"};
}

void TestMacros::remove()
{
    QFETCH(int, number);
    QFETCH(QStringList, left);
    AppCore core;
    threeMacros(core);
    SignalLog log(&core);
    core.removeMacro(number);
    QCOMPARE(macroNames(core), left);
    // Removal emits nothing the log records, not even for a number out of range.
    QVERIFY(log.entries.isEmpty());
}

void TestMacros::outsideTheProjectFile()
{
    AppCore core;
    core.saveListOfStationAndGroupsQJson(QStringLiteral("empty.json"));
    threeMacros(core);

    // Neither in the file nor in the change check.
    core.saveListOfStationAndGroupsQJson(QStringLiteral("with-macros.json"));
    QFile file(QStringLiteral("with-macros.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(R"({ "groupsAll" : [  ], "stationsAll" : [  ] })"));
    SignalLog log(&core);
    core.checkChanges(true);
    QCOMPARE(log.entries, QStringList{"closeMainWindow()"});

    core.loadListOfStationAndGroupsQJson(QStringLiteral("empty.json"));
    // Loading a project leaves the macros alone; the reset below is what empties them.
    QCOMPARE(macroNames(core), (QStringList{"first", "second", "third"}));

    core.resetCurrentStateForProject();
    QVERIFY(core.listOfMacros.isEmpty());
}

QTEST_GUILESS_MAIN(TestMacros)
#include "tst_macros.moc"
