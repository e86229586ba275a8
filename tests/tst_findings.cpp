// The findings of a check: the address and mask rules (with the editor's
// field check built on them), the list of findings of a site with known
// faults, the warnings that do not stop a send, the findings model the
// verification windows show, and the texts of both languages.
#include "Builders.h"
#include "checks/AddressRules.h"
#include "checks/Findings.h"
#include "checks/FindingsModel.h"
#include "checks/VerificationRules.h"
#include "common/JsonText.h"
#include "core/AppCore.h"
#include "LogCapture.h"
#include "SignalLog.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Kit;
using Address::FieldKind;
using Address::FieldState;

namespace {

// What verification took before its own reader: four parts of one to three
// digits that QHostAddress accepts as IPv4. The reader must agree exactly.
bool qtTakes(const QString &text)
{
    // Empty parts are kept by split, so "1..2.3" comes out as four parts, one of them empty, and
    // is turned down by the loop below. "1.2.3.4." gives five parts and already fails the count.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    // Only the length is weighed here: "0001" fails for its four digits although its value is 1,
    // while "300" gets through and is left for QHostAddress to refuse.
    for (const QString &p : parts) {
        if (p.isEmpty() || p.size() > 3)
            return false;
        // QChar::isDigit also accepts the decimal digits of other scripts, so the second test
        // keeps the parts to ASCII.
        for (const QChar c : p)
            if (!c.isDigit() || c.unicode() > 127)
                return false;
    }
    // QHostAddress decides the range and how leading zeros are read. The protocol is asked for
    // because setAddress also takes IPv6 texts.
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

// One to sixteen characters drawn from alphabet.
QString randomText(QRandomGenerator &random, const QString &alphabet)
{
    // The upper bound given to bounded is exclusive, so 17 means sixteen at most; an empty text is
    // never drawn and has to be tested separately. A character that occurs more than once in
    // alphabet is drawn that much more often.
    QString text;
    const int length = random.bounded(1, 17);
    for (int j = 0; j < length; ++j)
        text += alphabet.at(random.bounded(alphabet.size()));
    return text;
}

// One line for each finding, in the order given, so a compare checks order as well as content. The
// four fields are parted by tabs: subject, place, severity with kind, and text.
QStringList textForms(const QVector<VerificationFinding> &findings)
{
    QStringList out;
    for (const VerificationFinding &f : findings)
        out << findingTextForm(f);
    return out;
}

// Errors are dropped here. A test row may therefore hold stations that fail a rule and still
// expect an empty list, when its point is that the fault raises no warning.
QStringList warningForms(const QVector<VerificationFinding> &findings)
{
    QStringList out;
    for (const VerificationFinding &f : findings)
        if (!f.isError())
            out << findingTextForm(f);
    return out;
}

// A small site with every kind of fault, stations and groups.
ProjectDocument faultySite()
{
    // The places of the stations and groups in their lists matter: tests ask for station 4 by
    // index, expect index 3 as the first "CID 103", and compare sections such as "station 3". Add
    // new entries at the end, and extend faultySiteForms and the counts 17 and 9 to match.
    ProjectDocument p;
    p.stations = {
        // 0: an address out of range, a mask that is no mask, a key with an unknown function
        withKeys(withMask(station("Hall", "CID 100", "192.168.0.300"), "255.0.255.0"), {key("1", "9")}),
        // 1: no separator; the subnet's network address; a gateway elsewhere
        withGateway(station("Gate", "CID99", "192.168.0.0"), "10.0.0.1"),
        // 2: the same name as 1; an unknown prefix and a number out of range; the broadcast address
        station("Gate", "ABC 99", "192.168.0.255"),
        // 3: every key rule but the function, and a gateway that is no address
        withKeys(withGateway(station("Yard", "CID 103", "192.168.0.20"), "x"),
                 {key("0", "4"), key("2", "1", "CID 50"), key("3", "2", "XX 5"), key("4", "4", "", "9", "3")}),
        // 4: the number and the address of 3
        station("Yard-2", "CID 103", "192.168.0.20"),
    };
    // The first member matches station 0 by name and number and gives no finding, although that
    // station has faults of its own. The second matches nobody, hence "member 2" in the list. The
    // other three groups each break one identifier rule: an unknown prefix, a number below the
    // range, and no number at all.
    p.groups = {group("All", "GR 1", {member("Hall", "CID 100"), member("Nobody", "CID 999")}),
                group("Bad", "GX 2"), group("Neg", "GR -1"), group("Empty", "GR")};
    return p;
}

// The order is the check's own: the stations by index, each with its errors first and its warnings
// after, then the groups. The 26 lines are 17 errors and 9 warnings. A shared number names the
// other station by its quoted name, since the number would not tell the two apart; a shared name
// or address gives the other's identifier.
const QStringList faultySiteForms{
    "station CID 100\tip\terror:ip\tSomething went wrong, IP is not valid",
    "station CID 100\tmask\terror:mask\tSomething went wrong, Mask is not valid",
    "station CID 100\tkey 1 function\terror:key-function\tSomething went wrong, a function for keys",
    "station CID 100\tkey 1 assigned\terror:assignment-form\tSomething went wrong, CID ID for stations",
    "station CID99\tid\terror:station-id-form\tSomething went wrong, a name ID for stations",
    "station CID99\tname\twarning:duplicate-name\tSame name as ABC 99",
    "station CID99\tgateway\twarning:gateway-outside-subnet\tGateway 10.0.0.1 is outside 192.168.0.0/24",
    "station CID99\tip\twarning:network-address\t192.168.0.0 is the network address of 192.168.0.0/24",
    "station ABC 99\tid\terror:station-id-prefix\tSomething went wrong, type for assign",
    "station ABC 99\tid\terror:station-id-number\tSomething went wrong, a Id of this key is not valid",
    "station ABC 99\tname\twarning:duplicate-name\tSame name as CID99",
    "station ABC 99\tip\twarning:broadcast-address\t192.168.0.255 is the broadcast address of 192.168.0.0/24",
    "station CID 103\tgateway\terror:gateway\tSomething went wrong, Gateway is not valid",
    "station CID 103\tkey 1 number\terror:key-number\tSomething went wrong, a number of this key is not valid",
    "station CID 103\tkey 2 assigned\terror:assignment-number\tSomething went wrong, a Id of this key is not valid",
    "station CID 103\tkey 3 assigned\terror:assignment-prefix\tSomething went wrong, type for assign",
    "station CID 103\tkey 4 mode\terror:key-mode\tSomething went wrong, a Mode of this key is not valid",
    "station CID 103\tkey 4 priority\terror:key-priority\tSomething went wrong, a Priority of this key is not valid",
    "station CID 103\tid\twarning:duplicate-id\tSame number as \"Yard-2\"",
    "station CID 103\tip\twarning:duplicate-ip\tSame address as CID 103",
    "station CID 103\tid\twarning:duplicate-id\tSame number as \"Yard\"",
    "station CID 103\tip\twarning:duplicate-ip\tSame address as CID 103",
    "group GR 1\tmember 2\terror:group-member\tSomething went wrong, error from stations",
    "group GX 2\tid\terror:group-id-prefix\tSomething went wrong, type for groups",
    "group GR -1\tid\terror:group-id-number\tSomething went wrong, id of the group error",
    "group GR\tid\terror:group-id-form\tSomething went wrong, a name ID for groups",
};

} // namespace

// Lets warnings_data put a list of stations into a test column, as Qt Test stores column values
// through the meta-type system. The macro specialises a Qt template, so it has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Station>)

class TestFindings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and, for a test with data, before each row.
    // Tests that want to read the log lines open a LogCapture of their own on the same category.
    void init() { m_log = std::make_unique<LogCapture>("configurator.verification"); }
    // Called after a failed test too, so a QVERIFY that returns early does not leave the capture
    // in place for the next test.
    void cleanup() { m_log.reset(); }

    // the address and mask rules
    void addressesReadAsQtReadsThem();
    // Qt Test pairs a slot with the one of the same name ending in _data: that one runs first, and
    // the test then runs once for each row it made. Renaming one without the other breaks the
    // pair.
    void maskRule_data();
    void maskRule();
    void maskRuleInVerification();
    void fieldCheck_data();
    void fieldCheck();
    void fieldCheckAgreesWithVerification();
    void invalidNeverBecomesValid();

    // the findings
    void faultySite();
    void faultySiteSignalsWhatTheModelLists();
    void singleStationFindings();
    void warnings_data();
    void warnings();
    void warningsDoNotStopASend();
    void missingTargetIsAWarningOnly();
    void groupMemberHintSaysWhatTheStationIsNow();
    void textFormEscapesAndJson();

    // the model
    void modelGroupsByStationAndCounts();
    void modelListsWarningsFirstAndFiltersByKind();
    void modelFollowsTheChecks();
    void showFindingAsksForItsStationKeyOrGroup();
    void addressFieldCheckFromTheDocuments();

    // languages
    void everyTextHasRussian();

private:
    // The critical lines of the failing checks, kept off the test's output.
    std::unique_ptr<LogCapture> m_log;
};

// --- the address and mask rules ----------------------------------------------------------

void TestFindings::addressesReadAsQtReadsThem()
{
    // Every part of one to three digits, leading zeros included, in each place.
    QStringList parts;
    // Each number is written in each width up to three digits: 7 gives "7", "007" and "07", 42
    // gives "42" and "042", and 300 just "300". That makes 1000 + 100 + 10 = 1110 parts. The
    // numbers above 255 are there to be refused by both readers.
    for (int n = 0; n <= 999; ++n) {
        parts << QString::number(n);
        // The arguments after n are the field width, the base and the fill character, so 7 becomes
        // "007".
        if (n < 100)
            parts << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        // The same with width two, for single digits alone: 7 becomes "07". From 10 on, a width of
        // two would only repeat the plain form.
        if (n < 10)
            parts << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    int checked = 0;
    for (const QString &p : qAsConst(parts)) {
        // The other three parts stay valid, so p alone decides whether the text is taken. Trying
        // it in each place shows that no position is treated differently.
        for (int place = 0; place < 4; ++place) {
            QStringList four{QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
            four[place] = p;
            const QString text = four.join(QLatin1Char('.'));
            quint32 value = 0;
            const bool ours = Address::parse(text, &value);
            QVERIFY2(ours == qtTakes(text), qPrintable(text));
            // Taking the same texts is not enough: a part with a leading zero must also give the
            // same number as in Qt, which reads 010 as octal, that is 8. The value is compared
            // only when the text was accepted.
            if (ours)
                QCOMPARE(value, QHostAddress(text).toIPv4Address());
            ++checked;
        }
    }
    // Guards against loops that run empty and so pass without testing anything. 1110 parts in four
    // places make 4440 checks.
    QVERIFY(checked > 4000);
    // Random texts of digits and dots.
    QRandomGenerator random(7);
    // The seed is fixed, so a failing text turns up again in the next run. Five of the fifteen
    // characters in the alphabet are dots, so about one character in three is a dot and texts with
    // four parts come up often enough.
    for (int i = 0; i < 20000; ++i) {
        const QString text = randomText(random, QStringLiteral("0123456789....."));
        quint32 value = 0;
        QVERIFY2(Address::parse(text, &value) == qtTakes(text), qPrintable(text));
    }
    // These are compared with a plain false and not with qtTakes, so they would still fail if both
    // readers wrongly agreed. They cover spaces at either end, too few and too many parts, IPv6,
    // hexadecimal and an empty part.
    for (const char *text : {"", " 1.2.3.4", "1.2.3.4 ", "1.2.3", "1.2.3.4.5", "::1", "192.168", "0x1.1.1.1", "1..2.3"}) {
        quint32 value = 0;
        QVERIFY2(!Address::parse(QLatin1String(text), &value), text);
    }
}

void TestFindings::maskRule_data()
{
    // A prefix of -1 marks a text that is no mask; 0 and above is the number of leading ones. Zero
    // is a real answer here, so code that uses the result has to test for >= 0 and not for truth.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("prefix");
    QTest::newRow("/0") << "0.0.0.0" << 0;
    QTest::newRow("/1") << "128.0.0.0" << 1;
    QTest::newRow("/8") << "255.0.0.0" << 8;
    QTest::newRow("/16") << "255.255.0.0" << 16;
    QTest::newRow("/23") << "255.255.254.0" << 23;
    QTest::newRow("/24") << "255.255.255.0" << 24;
    QTest::newRow("/30") << "255.255.255.252" << 30;
    QTest::newRow("/31") << "255.255.255.254" << 31;
    QTest::newRow("/32") << "255.255.255.255" << 32;
    // Leading zeros are allowed in a mask as in an address: 000 reads as 0, so the mask is still
    // /24.
    QTest::newRow("/24 with a zero written 000") << "255.255.255.000" << 24;
    QTest::newRow("ones and zeros interleaved") << "255.0.255.0" << -1;
    QTest::newRow("a one after the zeros") << "255.255.255.1" << -1;
    QTest::newRow("zeros first") << "0.255.255.255" << -1;
    QTest::newRow("a hole in the ones") << "255.255.0.255" << -1;
    // Each of the two numbers is fine alone, but in binary 254 ends in a zero and 255 goes on with
    // ones, so the run of ones is broken across the dot.
    QTest::newRow("254 before 255") << "254.255.0.0" << -1;
    // 250 is 11111010 in binary, with a zero between ones inside a single part.
    QTest::newRow("not a mask number") << "255.255.250.0" << -1;
    QTest::newRow("no address") << "255.255.255.256" << -1;
    QTest::newRow("three parts") << "255.255.255" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestFindings::maskRule()
{
    QFETCH(QString, mask);
    QFETCH(int, prefix);
    // The same text goes through four ways of asking: the prefix length, the yes or no of
    // isNetworkMask, the station check and the field check. They must not drift apart, or the
    // editor would accept what verification refuses.
    QCOMPARE(Address::maskPrefixLength(mask), prefix);
    QCOMPARE(isNetworkMask(mask), prefix >= 0);
    // The way back from prefix to mask, for instance 23 to 255.255.254.0. The expected number is
    // read by QHostAddress, so it does not depend on the code under test.
    if (prefix >= 0)
        QCOMPARE(Address::maskOf(prefix), QHostAddress(mask).toIPv4Address());
    // Verification reports exactly the masks that are none, as the mask rule.
    const QVector<Finding> found = checkStation(withMask(station("KVT16-1", "CID 100", "10.0.0.1"), mask), {});
    // Apart from the mask the station has nothing wrong, so a bad mask must give this one finding
    // and no other. An additional finding caused by the unreadable mask would fail the compare.
    const QVector<Finding> maskFailure{{VerificationRule::StationMask, -1}};
    QCOMPARE(found, prefix >= 0 ? QVector<Finding>() : maskFailure);
    // The editor's check agrees.
    QCOMPARE(Address::checkField(mask, FieldKind::Mask).state == FieldState::Valid, prefix >= 0);
}

// "255.0.255.0" is an address but no mask: the whole-project run, the
// single-station run and the serial send (which runs the project check
// first, tst_serial_link) all report it with the mask's own signal and log.
void TestFindings::maskRuleInVerification()
{
    AppCore core;
    core.listOfStations = {withMask(station("KVT16-1", "CID 100", "10.0.0.1"), "255.0.255.0")};
    // Only the three named signals are recorded, in the order they are emitted, each as its name
    // with its arguments in brackets. sendOkGeneric is in the list so that a pass reported beside
    // the failure would show up.
    SignalLog emitted(&core, {"sendWrongGeneric", "sendWrongMask", "sendOkGeneric"});
    {
        // The block ends this capture before the next run, so each capture holds the lines of one
        // run and can be compared as a whole.
        LogCapture log("configurator.verification");
        QVERIFY(!core.startVerificationStations());
        QCOMPARE(log.lines(), QStringList{"159 - Something went wrong, Mask is not valid"});
    }
    // The general signal comes first and the one for the mask, with the station's name, follows.
    // The compare pins that order.
    QCOMPARE(emitted.entries, (QStringList{"sendWrongGeneric()", "sendWrongMask(KVT16-1)"}));
    emitted.clear();
    {
        LogCapture log("configurator.verification");
        // The outcome of the single-station run is read from its signals and its log. The log text
        // is that of the project run, but the number in front differs, 482 against 159, so the two
        // compares cannot share one expected line.
        core.startVerificationStation("CID 100");
        QCOMPARE(log.lines(), QStringList{"482 - Something went wrong, Mask is not valid"});
    }
    QCOMPARE(emitted.entries, (QStringList{"sendWrongGeneric()", "sendWrongMask(KVT16-1)"}));

    emitted.clear();
    // /32 is the far end of the valid masks. Changing the station in place and running again also
    // shows that a failed run leaves nothing behind that would spoil the next one.
    core.listOfStations[0].mask = QStringLiteral("255.255.255.255");
    QVERIFY(core.startVerificationStations());
    QCOMPARE(emitted.entries, QStringList{"sendOkGeneric()"});
    // ipVerification, the old field check, still takes any address.
    QVERIFY(core.ipVerification("255.0.255.0"));
}

void TestFindings::fieldCheck_data()
{
    // The two enums travel as int, which needs no meta-type registration of their own; fieldCheck
    // casts the kind back and compares the state as a number.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("hint");
    const int address = int(FieldKind::Address);
    const int mask = int(FieldKind::Mask);
    const int valid = int(FieldState::Valid);
    const int incomplete = int(FieldState::Incomplete);
    const int invalid = int(FieldState::Invalid);
    // Shared by the unfinished rows, since the hint for an unfinished field depends on the kind of
    // field and not on how far the typing has come.
    const QString addressUnfinished =
        QStringLiteral("Not finished: four numbers from 0 to 255 with dots between, e.g. 192.168.0.10.");
    const QString maskUnfinished = QStringLiteral("Not finished: a mask is four numbers, e.g. 255.255.255.0 (/24).");

    QTest::newRow("address") << address << "192.168.0.10" << valid << "";
    QTest::newRow("no gateway") << address << "0.0.0.0" << valid << "";
    // An empty field counts as unfinished, so it is not shown as wrong before the user has typed.
    QTest::newRow("empty") << address << "" << incomplete << addressUnfinished;
    QTest::newRow("one number") << address << "192" << incomplete << addressUnfinished;
    QTest::newRow("two numbers") << address << "192.168" << incomplete << addressUnfinished;
    // A trailing dot after three numbers is fine, since a fourth number may follow. After four
    // numbers it is invalid, as the row "a dot after four" shows.
    QTest::newRow("a dot last") << address << "192.168.0." << incomplete << addressUnfinished;
    // One number is enough for a verdict: more digits only make 300 larger, and a dot leaves it as
    // it is.
    QTest::newRow("300 first") << address << "300" << invalid << "300 is too large: each number is 0 to 255.";
    QTest::newRow("300.1.1.1") << address << "300.1.1.1" << invalid << "300 is too large: each number is 0 to 255.";
    QTest::newRow("256 last") << address << "10.0.0.256" << invalid << "256 is too large: each number is 0 to 255.";
    // Too many digits are reported as too large even when the value is small: 0001 is 1, but no
    // part may have four digits. The hint quotes the part as typed.
    QTest::newRow("four digits") << address << "10.0.0.0001" << invalid
                                 << "0001 is too large: each number is 0 to 255.";
    // The hint quotes the character that does not belong, here the letter o typed for a zero. A
    // space at the end, in the next row, is quoted the same way, as it would be hard to see
    // otherwise.
    QTest::newRow("a letter") << address << "1o.0.0.1" << invalid << "Only digits and dots: \"o\" does not belong here.";
    QTest::newRow("a space") << address << "10.0.0.1 " << invalid << "Only digits and dots: \" \" does not belong here.";
    // The gap cannot be filled by typing on at the end, so this is invalid rather than unfinished.
    // A dot at the very start is the same case.
    QTest::newRow("two dots") << address << "10..0.1" << invalid << "A number is missing before a dot.";
    QTest::newRow("a dot first") << address << ".10" << invalid << "A number is missing before a dot.";
    QTest::newRow("five numbers") << address << "10.0.0.1.5" << invalid << "Too many numbers: four, with dots between.";
    QTest::newRow("a dot after four") << address << "10.0.0.1." << invalid << "Too many numbers: four, with dots between.";
    // A leading zero makes the part octal, and 8 is no octal digit, so 08 has no value. The next
    // row, 010, is good octal for 8 and stays valid.
    QTest::newRow("08") << address << "10.08.0.1" << invalid << "Leave out the leading zero of 08.";
    QTest::newRow("octal 010 is read as Qt reads it") << address << "10.010.0.1" << valid << "";

    // For a valid mask the hint is not empty but gives the prefix length. A valid address has no
    // hint.
    QTest::newRow("mask /24") << mask << "255.255.255.0" << valid << "/24";
    QTest::newRow("mask /0") << mask << "0.0.0.0" << valid << "/0";
    QTest::newRow("mask /32") << mask << "255.255.255.255" << valid << "/32";
    // 2 is no mask number, but it can still grow into 240, 252 or 255, so the field waits.
    QTest::newRow("mask typed halfway") << mask << "255.2" << incomplete << maskUnfinished;
    // Four parts alone do not finish a mask: 25 can still become 252, 254 or 255 with one more
    // digit.
    QTest::newRow("mask last part halfway") << mask << "255.255.255.25" << incomplete << maskUnfinished;
    QTest::newRow("mask three parts") << mask << "255.255.0" << incomplete << maskUnfinished;
    // The address itself is valid. The hint names the number that breaks the rule, the 255 after
    // the 0, and not the 0 before it.
    QTest::newRow("mask interleaved") << mask << "255.0.255.0" << invalid
                                      << "A mask is ones then zeros: after a number below 255 only 0 follows, not 255.";
    // Once a part is below 255, nothing but 0 may follow, and no further digit turns 2 into 0. So
    // this is invalid at once, although the same 2 in "255.2" is only unfinished.
    QTest::newRow("mask interleaved, seen early") << mask << "255.0.2" << invalid
                                                  << "A mask is ones then zeros: after a number below 255 only 0 "
                                                     "follows, not 2.";
    // 250 already has three digits and cannot grow into a mask number, so waiting for more would
    // not help.
    QTest::newRow("mask 250") << mask << "255.250" << invalid
                              << "250 is no mask number: use 255, 254, 252, 248, 240, 224, 192, 128 or 0.";
    // None of the mask numbers begins with 3, so one digit is enough to call it invalid; compare
    // "255.2", where the 2 may still become 252.
    QTest::newRow("mask 3 cannot grow") << mask << "255.3" << invalid
                                        << "3 is no mask number: use 255, 254, 252, 248, 240, 224, 192, 128 or 0.";
    // The range is judged before the mask numbers, so 300 gets the hint about its size and not the
    // list of allowed numbers.
    QTest::newRow("mask 300") << mask << "300" << invalid << "300 is too large: each number is 0 to 255.";
}

void TestFindings::fieldCheck()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(QString, hint);
    // The false given to fieldHint asks for English; everyTextHasRussian passes true for the
    // Russian text.
    const Address::FieldCheck check = Address::checkField(text, FieldKind(kind));
    QCOMPARE(int(check.state), state);
    QCOMPARE(Address::fieldHint(check, FieldKind(kind), false), hint);
}

// "Valid" exactly when verification would pass the field.
void TestFindings::fieldCheckAgreesWithVerification()
{
    // The digits are picked so that 255, 252, 128 and 0 come up often, with 8 and 9 to spoil octal
    // parts; 5 stands twice to be drawn more. Five of the twelve characters are dots.
    QRandomGenerator random(11);
    for (int i = 0; i < 50000; ++i) {
        const QString text = randomText(random, QStringLiteral("0125589....."));
        QVERIFY2((Address::checkField(text, FieldKind::Address).state == FieldState::Valid) == isIpv4Address(text),
                 qPrintable(text));
        QVERIFY2((Address::checkField(text, FieldKind::Mask).state == FieldState::Valid) == isNetworkMask(text),
                 qPrintable(text));
    }
    // Random texts seldom hit a whole mask, so the 33 good ones are gone through here. Each goes
    // from prefix to mask to text and back, and the same prefix must come out.
    for (int prefix = 0; prefix <= 32; ++prefix) {
        const QString mask = Address::toText(Address::maskOf(prefix));
        QCOMPARE(Address::checkField(mask, FieldKind::Mask).prefixLength, prefix);
    }
}

// A field turns red while typing only when no further typing can save it:
// no beginning of a good address or mask is ever called invalid.
void TestFindings::invalidNeverBecomesValid()
{
    QStringList good;
    for (int prefix = 0; prefix <= 32; ++prefix)
        good << Address::toText(Address::maskOf(prefix));
    QRandomGenerator random(5);
    QStringList addresses{QStringLiteral("192.168.0.10"), QStringLiteral("255.255.255.255"),
                          QStringLiteral("10.010.0.1")};
    // generate() returns a full 32-bit number, so the addresses come from the whole IPv4 range,
    // and toText always writes them with valid parts.
    for (int i = 0; i < 2000; ++i)
        addresses << Address::toText(random.generate());
    for (const QString &mask : qAsConst(good))
        for (int n = 0; n <= mask.size(); ++n)
            QVERIFY2(Address::checkField(mask.left(n), FieldKind::Mask).state != FieldState::Invalid,
                     qPrintable(mask.left(n)));
    for (const QString &address : qAsConst(addresses))
        for (int n = 0; n <= address.size(); ++n)
            QVERIFY2(Address::checkField(address.left(n), FieldKind::Address).state != FieldState::Invalid,
                     qPrintable(address.left(n)));
}

// --- the findings ----------------------------------------------------------------------

void TestFindings::faultySite()
{
    // The leading :: is needed: inside this class the plain name finds the test slot first, which
    // returns nothing, and not the builder in the unnamed namespace.
    const ProjectDocument site = ::faultySite();
    QCOMPARE(textForms(projectFindings(site.stations, site.groups)), faultySiteForms);
}

// The signals of the run announce exactly the stations' errors of the list,
// in its order; the groups, checked only after the stations pass, are not
// announced, but the list has them.
void TestFindings::faultySiteSignalsWhatTheModelLists()
{
    const ProjectDocument site = ::faultySite();
    AppCore core;
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    // Without a list of names the log takes each signal of the core, so a signal that does not
    // belong to the run would also fail the compare below.
    SignalLog emitted(&core);
    QVERIFY(!core.startVerificationStations());

    // The expected signals are built from the list itself, two for each error of a station: the
    // general one, then the one for its rule with the station's name. The 13 station errors give
    // 26 entries.
    QStringList expected;
    const QVector<VerificationFinding> &listed = core.findings()->findings();
    for (const VerificationFinding &f : listed) {
        // Warnings have no signal, and the errors of groups stay silent because the stations
        // failed.
        if (!f.isError() || f.aboutGroup)
            continue;
        // The array is indexed by the value of verificationSignal, so its order must be that of
        // the enum. A value added to the enum in the middle shifts the names after it, and one
        // added at the end needs its name here, or the index runs past the array.
        static const char *const names[] = {"sendWrongNameId",        "sendWrongTypeAssign", "sendWrongIdKeyNotValid",
                                            "sendWrongIp",            "sendWrongMask",       "sendWrongGateway",
                                            "sendWrongNumberKeyNotValid", "sendWrongFunctionKeys", "sendWrongCidId",
                                            "sendWrongMode",          "sendWrongPriority",   "sendWrongNameInGroupsId"};
        expected << QStringLiteral("sendWrongGeneric()")
                 << QStringLiteral("%1(%2)").arg(QLatin1String(names[int(verificationSignal(f.rule()))]), f.name);
    }
    QCOMPARE(emitted.entries, expected);
    // The list holds everything, including the warnings and the groups the signals left out.
    QCOMPARE(textForms(listed), faultySiteForms);
    QCOMPARE(core.findings()->scope(), QStringLiteral("project"));
}

void TestFindings::singleStationFindings()
{
    const ProjectDocument site = ::faultySite();
    // Station 4: its duplicates weigh it against the others; the groups follow.
    const QStringList expected{
        "station CID 103\tid\twarning:duplicate-id\tSame number as \"Yard\"",
        "station CID 103\tip\twarning:duplicate-ip\tSame address as CID 103",
        "group GR 1\tmember 2\terror:group-member\tSomething went wrong, error from stations",
        "group GX 2\tid\terror:group-id-prefix\tSomething went wrong, type for groups",
        "group GR -1\tid\terror:group-id-number\tSomething went wrong, id of the group error",
        "group GR\tid\terror:group-id-form\tSomething went wrong, a name ID for groups",
    };
    // Station 4 has no errors of its own, so its two warnings come first and the four group errors
    // follow, the same lines as at the end of the project's list.
    QCOMPARE(textForms(stationFindings(site.stations, site.groups, 4)), expected);
    // The stations are numbered 0 to 4, so 5 is the first index past the end. It gives an empty
    // list, without even the groups' findings.
    QVERIFY(stationFindings(site.stations, site.groups, 5).isEmpty());

    // The run by identifier takes the first station with it (3), and, the
    // station failing, announces no group.
    AppCore core;
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    // Just the two signals that would mean the groups were reached or the run passed; neither may
    // come. The station's own error signals are not recorded here.
    SignalLog emitted(&core, {"sendWrongNameInGroupsId", "sendOkGeneric"});
    core.startVerificationStation("CID 103");
    QVERIFY(emitted.entries.isEmpty());
    QCOMPARE(core.findings()->scope(), QStringLiteral("station"));
    QCOMPARE(core.findings()->checkedStation(), QStringLiteral("CID 103"));
    // Stations 3 and 4 both carry "CID 103", and the list has to say which of them was checked.
    // The index counts from 0.
    QCOMPARE(core.findings()->findings().first().index, 3);
    // Six errors of station 3 and one from each of the four groups: the list has the groups
    // although the run did not announce them.
    QCOMPARE(core.findings()->errorCount(), 6 + 4);
    QCOMPARE(core.findings()->warningCount(), 2);
}

void TestFindings::warnings_data()
{
    // This type has no built-in support in Qt Test; the Q_DECLARE_METATYPE above the class makes
    // the column possible.
    QTest::addColumn<QVector<Station>>("stations");
    QTest::addColumn<QStringList>("expected");
    // Three stations that raise no warning together: the numbers, names and addresses differ, and
    // the gateway lies within their /24. Each row changes one thing about them or brings its own
    // stations, so a warning can be put down to that change.
    const Station a = withGateway(station("A", "CID 100", "192.168.0.10"), "192.168.0.1");
    const Station b = withGateway(station("B", "CID 101", "192.168.0.11"), "192.168.0.1");
    const Station c = withGateway(station("C", "CID 102", "192.168.0.12"), "192.168.0.1");

    QTest::newRow("none") << QVector<Station>{a, b, c} << QStringList();
    // Both stations get the warning, each pointing at the other, so that it is seen whichever of
    // the two the user opens.
    QTest::newRow("same number") << QVector<Station>{a, withGateway(station("B", "CID 100", "192.168.0.11"),
                                                                    "192.168.0.1")}
                                 << QStringList{"station CID 100\tid\twarning:duplicate-id\tSame number as \"B\"",
                                                "station CID 100\tid\twarning:duplicate-id\tSame number as \"A\""};
    // Numbers are compared by value: "CID,0100" has another separator and a leading zero but is
    // 100 all the same. The line still quotes the identifier as written.
    QTest::newRow("same number written otherwise")
        << QVector<Station>{a, withGateway(station("B", "CID,0100", "192.168.0.11"), "192.168.0.1")}
        << QStringList{"station CID 100\tid\twarning:duplicate-id\tSame number as \"B\"",
                       "station CID,0100\tid\twarning:duplicate-id\tSame number as \"A\""};
    // With more than two, the first other station is named and the rest are counted. The third
    // station thus names "A", the first in the list, and counts "B" as the 1 more.
    QTest::newRow("same number, three stations")
        << QVector<Station>{a, withGateway(station("B", "CID 100", "192.168.0.11"), "192.168.0.1"),
                            withGateway(station("C", "CID 100", "192.168.0.12"), "192.168.0.1")}
        << QStringList{"station CID 100\tid\twarning:duplicate-id\tSame number as \"B\" and 1 more",
                       "station CID 100\tid\twarning:duplicate-id\tSame number as \"A\" and 1 more",
                       "station CID 100\tid\twarning:duplicate-id\tSame number as \"A\" and 1 more"};
    // The station in between shares nothing and gets no line: the pair is found without being
    // neighbours.
    QTest::newRow("same address") << QVector<Station>{a, b, withGateway(station("C", "CID 102", "192.168.0.10"),
                                                                        "192.168.0.1")}
                                  << QStringList{"station CID 100\tip\twarning:duplicate-ip\tSame address as CID 102",
                                                 "station CID 102\tip\twarning:duplicate-ip\tSame address as CID 100"};
    QTest::newRow("same address, octal written") << QVector<Station>{withGateway(station("A", "CID 100", "10.0.0.8"),
                                                                                 "0.0.0.0"),
                                                                     withGateway(station("B", "CID 101", "10.0.0.010"),
                                                                                 "0.0.0.0")}
                                                 << QStringList{"station CID 100\tip\twarning:duplicate-ip\tSame "
                                                                "address as CID 101",
                                                                "station CID 101\tip\twarning:duplicate-ip\tSame "
                                                                "address as CID 100"};
    QTest::newRow("same name") << QVector<Station>{a, named(b, "A")}
                               << QStringList{"station CID 100\tname\twarning:duplicate-name\tSame name as CID 101",
                                              "station CID 101\tname\twarning:duplicate-name\tSame name as CID 100"};
    // Two empty names are equal as texts, but there is nothing to mix up, so they do not count as
    // a shared name.
    QTest::newRow("empty names are not names") << QVector<Station>{named(a, ""), named(b, "")} << QStringList();
    QTest::newRow("gateway elsewhere") << QVector<Station>{withGateway(a, "192.168.1.1")}
                                       << QStringList{"station CID 100\tgateway\twarning:gateway-outside-subnet\t"
                                                      "Gateway 192.168.1.1 is outside 192.168.0.0/24"};
    QTest::newRow("gateway inside a wider mask") << QVector<Station>{withMask(withGateway(a, "192.168.1.1"), "255.255.0.0")}
                                                 << QStringList();
    QTest::newRow("no gateway") << QVector<Station>{withGateway(a, "0.0.0.0")} << QStringList();
    // With /24 the last part is the host part, and here it is zero. The gateway is inside the
    // subnet, so this is the one warning.
    QTest::newRow("network address") << QVector<Station>{withGateway(station("A", "CID 100", "10.1.0.0"), "10.1.0.1")}
                                     << QStringList{"station CID 100\tip\twarning:network-address\t10.1.0.0 is the "
                                                    "network address of 10.1.0.0/24"};
    QTest::newRow("broadcast address /16")
        << QVector<Station>{withMask(withGateway(station("A", "CID 100", "10.1.255.255"), "10.1.0.1"), "255.255.0.0")}
        << QStringList{"station CID 100\tip\twarning:broadcast-address\t10.1.255.255 is the broadcast address of "
                       "10.1.0.0/16"};
    QTest::newRow("a /31 has neither") << QVector<Station>{withMask(withGateway(station("A", "CID 100", "10.0.0.0"),
                                                                                "10.0.0.1"),
                                                                    "255.255.255.254")}
                                       << QStringList();
    // A /32 is a single address without a host part, so the 255 at the end means nothing special.
    QTest::newRow("a /32 has neither") << QVector<Station>{withMask(station("A", "CID 100", "10.0.0.255"),
                                                                    "255.255.255.255")}
                                       << QStringList();
    QTest::newRow("a /0 has a network address too") << QVector<Station>{withMask(station("A", "CID 100", "0.0.0.0"), "0.0.0.0")}
                                        << QStringList{"station CID 100\tip\twarning:network-address\t0.0.0.0 is "
                                                       "the network address of 0.0.0.0/0"};
    QTest::newRow("no subnet warnings without a mask")
        << QVector<Station>{withMask(withGateway(station("A", "CID 100", "10.1.0.0"), "9.9.9.9"), "255.0.255.0")}
        << QStringList();
    // The two texts are equal but neither is an address. Each is an error already, and a duplicate
    // warning on top would say nothing new.
    QTest::newRow("no address warnings without an address")
        << QVector<Station>{station("A", "CID 100", "10.1.0.300"), station("B", "CID 101", "10.1.0.300")}
        << QStringList();
    // Keys calling a station or group the project does not have.
    QTest::newRow("a key calls a station not in the project")
        << QVector<Station>{withKeys(a, {key("1", "1", "CID 101"), key("2", "6", "CID 150")}), b}
        << QStringList{"station CID 100\tkey 2 assigned\twarning:missing-target\tCID 150 is not in the project"};
    // The place counts the keys of the station, not their numbers: this key has the number 3 but
    // is the first one, so it is "key 1".
    QTest::newRow("a key calls a group not in the project")
        << QVector<Station>{withKeys(a, {key("3", "2", "GR 5")})}
        << QStringList{"station CID 100\tkey 1 assigned\twarning:missing-target\tGR 5 is not in the project"};
    // A target is matched by value, so "CID,0101" finds station B with "CID 101". The second key
    // calls its own station, which is in the project and raises no warning.
    QTest::newRow("a target written otherwise is there")
        << QVector<Station>{withKeys(a, {key("1", "1", "CID,0101"), key("2", "1", "CID 100")}), b}
        << QStringList();
    // In turn: a function that calls nobody, a number out of range, an unknown prefix, no target,
    // and an unknown function. Such a target is either not used or has an error of its own, so a
    // missing station is not reported as well.
    QTest::newRow("keys that call nothing, or fail a rule, are not looked at")
        << QVector<Station>{withKeys(a, {key("1", "4", "CID 150"), key("2", "1", "CID 50"), key("3", "1", "XX 5"),
                                         key("4", "1", ""), key("5", "9", "CID 150")})}
        << QStringList();
}

void TestFindings::warnings()
{
    QFETCH(QVector<Station>, stations);
    QFETCH(QStringList, expected);
    // The project is given no groups, so no group finding can get into the list. The errors are
    // taken out by warningForms.
    QCOMPARE(warningForms(projectFindings(stations, {})), expected);
}

// Warnings change no signal, no log line and no result: the project passes,
// and a serial send would go ahead.
void TestFindings::warningsDoNotStopASend()
{
    AppCore core;
    // The stations are alike in everything, so each gets all three duplicate warnings, and the
    // address and gateway add two more. None of it breaks a rule.
    core.listOfStations = {withGateway(station("A", "CID 100", "192.168.0.0"), "10.0.0.1"),
                           withGateway(station("A", "CID 100", "192.168.0.0"), "10.0.0.1")};
    SignalLog emitted(&core);
    LogCapture log("configurator.verification");
    // The result, the signals and the log are each looked at, since a warning could leak into one
    // of them without the others. sendOkGeneric must be the sole signal of the run.
    QVERIFY(core.startVerificationStations());
    QCOMPARE(emitted.entries, QStringList{"sendOkGeneric()"});
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(core.findings()->errorCount(), 0);
    QCOMPARE(core.findings()->warningCount(), 2 * 5); // each: number, address, name, gateway, network address
}

// A key calling a missing station or group is a warning of the list alone:
// the run passes, no signal but the pass, no log line, nothing in the error
// text, a serial send goes ahead; the groups keep their own check.
void TestFindings::missingTargetIsAWarningOnly()
{
    AppCore core;
    // The first key calls a station and the second a group, with nothing else wrong, so the two
    // warnings come in the order of the stations.
    core.listOfStations = {withKeys(station("A", "CID 100", "192.168.0.10"), {key("1", "1", "CID 150")}),
                           withKeys(station("B", "CID 101", "192.168.0.11"), {key("1", "2", "GR 3")})};
    SignalLog emitted(&core);
    LogCapture log("configurator.verification");
    QVERIFY(core.startVerificationStations());
    QCOMPARE(emitted.entries, QStringList{"sendOkGeneric()"});
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(core.findings()->errorCount(), 0);
    QCOMPARE(core.findings()->warningCount(), 2);
    QCOMPARE(findingHint(core.findings()->findings().at(0), false),
             QStringLiteral("Add CID 150 to the project, or choose a station or group that is there with the \"...\" "
                            "button of the Appointment cell."));
    // The text form says "key 1 assigned" for such a finding; the place meant for the user gives
    // the row and the key block.
    QCOMPARE(findingPlace(core.findings()->findings().at(1), true), QStringLiteral("Row 1, key block 1"));
    // The group appears: its key is fine; the station's is still missing.
    core.listOfGroups = {group("Hall", "GR 3")};
    // The list shows the last run and does not follow the stations and groups by itself, so the
    // check has to run again before the group counts as there.
    QVERIFY(core.startVerificationStations());
    QCOMPARE(warningForms(core.findings()->findings()),
             QStringList{"station CID 100\tkey 1 assigned\twarning:missing-target\tCID 150 is not in the project"});
}

// A member whose station was renamed or renumbered since it joined: the
// hint says what the station is now, and never that no station has a number
// one has.
void TestFindings::groupMemberHintSaysWhatTheStationIsNow()
{
    const QVector<Station> stations{station("Control room 2", "CID 101"), station("Gate", "CID 105"),
                                    station("Twin", "CID 106"), station("Twin", "CID 107")};
    // One member for each case: the number fits but not the name, the name fits but not the
    // number, neither fits, and a name that two stations share with a number nobody has.
    const QVector<Group> groups{group("All", "GR 1",
                                      {member("Control room1", "CID 101"), member("Gate", "CID 104"),
                                       member("Nobody", "CID 999"), member("Twin", "CID 108")})};
    // The findings come in the order of the members, which the indexes below depend on.
    const QVector<VerificationFinding> found = groupFindings(stations, groups);
    // Has to come first: a failed QCOMPARE leaves the test, so at() below is not called with an
    // index that is not there.
    QCOMPARE(found.size(), 4);
    QCOMPARE(findingHint(found.at(0), false),
             QStringLiteral("The station CID 101 is named \"Control room 2\" now: update the member to its current "
                            "name in the groups editor, or remove it from the group."));
    // The short form of the same finding: what differs and what the station has now, without the
    // advice on what to do.
    QCOMPARE(memberMismatchText(found.at(0), false), QStringLiteral("name differs from the station: Control room 2"));
    QCOMPARE(findingHint(found.at(1), false),
             QStringLiteral("The station \"Gate\" has the number CID 105 now: update the member to it in the groups "
                            "editor, or remove it from the group."));
    QCOMPARE(memberMismatchText(found.at(1), false), QStringLiteral("number differs from the station: CID 105"));
    // Name and number are both looked up before this is said. If either were found, one of the two
    // texts above would apply instead.
    QCOMPARE(findingHint(found.at(2), false),
             QStringLiteral("No station of the project has the name \"Nobody\" or the number CID 999: remove this "
                            "member from the group."));
    // A name two stations share says nothing of either.
    QCOMPARE(memberMismatchText(found.at(3), false),
             QStringLiteral("no station of the project has this name or number"));
}

void TestFindings::textFormEscapesAndJson()
{
    // The name contains a tab and a line break, the very characters that part fields and lines in
    // the text form. The identifier is empty, so the name has to stand for the station.
    const QVector<VerificationFinding> found = projectFindings(
        {withKeys(station("Hall\t1\nnorth", "", "10.0.0.1"), {withUid(key("5", "8", "GR 1"), "u-5")})}, {});
    // The tab and the line break come out as \t and \n, so a finding stays one line of four
    // fields. With no identifier the subject is the name in quotes. The key gives one line: "GR 1"
    // is well formed, and because the function fails, no missing target is looked for.
    QCOMPARE(textForms(found),
             (QStringList{"station \"Hall\\t1\\nnorth\"\tid\terror:station-id-form\tSomething went wrong, a name ID "
                          "for stations",
                          "station \"Hall\\t1\\nnorth\"\tkey 1 function\terror:key-function\tSomething went wrong, a "
                          "function for keys"}));
    // The names are in alphabetical order, as a QVariantMap sorts its keys. Here index counts from
    // 1, while the index of a finding counts from 0: this is station 0. The keyNumber, keyRow and
    // keyUid entries come with a finding about a key.
    QCOMPARE(toJsonText(findingVariant(found.at(1))),
             QByteArray("{ \"hint\" : \"Choose a function with the \\\"...\\\" button of the Key function cell.\", "
                        "\"id\" : \"\", \"index\" : 1, \"keyNumber\" : \"5\", \"keyRow\" : 1, \"keyUid\" : \"u-5\", "
                        "\"kind\" : \"key-function\", \"name\" : \"Hall\\t1\\nnorth\", \"place\" : \"key 1 function\", "
                        "\"severity\" : \"error\", \"subject\" : \"station\", \"text\" : \"Something went wrong, a "
                        "function for keys\", \"title\" : \"Key function is not valid\", \"value\" : \"8\" }"));
    const QVector<VerificationFinding> shared
        = projectFindings({station("A", "CID 100", "10.0.0.1"), station("B", "CID 101", "10.0.0.1")}, {});
    // A finding about a shared value has other and more instead of the key entries. more is 0
    // since one other station shares the address; it counts those beyond the one named.
    QCOMPARE(toJsonText(findingVariant(shared.at(0))),
             QByteArray("{ \"hint\" : \"Give each station an address of its own.\", \"id\" : \"CID 100\", "
                        "\"index\" : 1, \"kind\" : \"duplicate-ip\", \"more\" : 0, \"name\" : \"A\", \"other\" : "
                        "\"CID 101\", \"place\" : \"ip\", \"severity\" : \"warning\", \"subject\" : \"station\", "
                        "\"text\" : \"Same address as CID 101\", \"title\" : \"IP address used twice\", \"value\" : "
                        "\"10.0.0.1\" }"));
}

// --- the model ------------------------------------------------------------------------------

void TestFindings::modelGroupsByStationAndCounts()
{
    const ProjectDocument site = ::faultySite();
    AppCore core;
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    core.startVerificationStations();
    const FindingsModel &model = *core.findings();
    QCOMPARE(model.rowCount(), faultySiteForms.size());

    // Rows of one station or group are together, in project order.
    QStringList sections;
    // A run of rows with the same section is folded into one entry. A section that turns up again
    // after another one means that its rows are split.
    for (int row = 0; row < model.rowCount(); ++row) {
        // The section reads "station 0|CID 100  Hall"; what stands before the bar is enough here.
        // The index in it keeps stations 3 and 4 apart, which have the same identifier.
        const QString section = model.data(model.index(row), FindingsModel::SectionRole).toString().section('|', 0, 0);
        if (sections.isEmpty() || sections.last() != section) {
            QVERIFY2(!sections.contains(section), qPrintable(section));
            sections << section;
        }
    }
    // Each of the five stations and four groups has at least one finding, so none is missing from
    // the sections.
    QCOMPARE(sections, (QStringList{"station 0", "station 1", "station 2", "station 3", "station 4", "group 0",
                                    "group 1", "group 2", "group 3"}));
    QCOMPARE(model.data(model.index(0), FindingsModel::SectionTitleRole).toString(), QStringLiteral("CID 100  Hall"));
    QCOMPARE(model.data(model.index(0), FindingsModel::SectionRole).toString(), QStringLiteral("station 0|CID 100  Hall"));
    QCOMPARE(model.data(model.index(model.rowCount() - 1), FindingsModel::SectionTitleRole).toString(),
             QStringLiteral("Group GR  Empty"));
    // Station 0 has no warnings, so its rows keep the order of the check: the address, the mask,
    // then the key's function in row 2.
    QCOMPARE(model.data(model.index(2), FindingsModel::PlaceRole).toString(), QStringLiteral("Row 1, key block 1"));
    QCOMPARE(model.data(model.index(2), FindingsModel::HintRole).toString(),
             QStringLiteral("Choose a function with the \"...\" button of the Key function cell."));
    QCOMPARE(model.data(model.index(0), FindingsModel::SeverityRole).toString(), QStringLiteral("error"));

    QStringList counts;
    // A kind that was not found is left out: there is no missing-target here, since the faulty
    // site has none. Errors come before warnings, by kind and not by where they were found.
    for (const QVariant &v : model.kindCounts()) {
        const QVariantMap m = v.toMap();
        // The two texts go in with one call of arg, so a percent sign in the first could not be
        // taken for a place of the second.
        counts << QStringLiteral("%1 %2 %3").arg(m["severity"].toString(), m["kind"].toString()).arg(m["count"].toInt());
    }
    QCOMPARE(counts, (QStringList{"error station-id-form 1", "error station-id-prefix 1", "error station-id-number 1",
                                  "error ip 1", "error mask 1", "error gateway 1", "error key-number 1",
                                  "error key-function 1", "error assignment-form 1", "error assignment-number 1",
                                  "error assignment-prefix 1", "error key-mode 1", "error key-priority 1",
                                  "error group-id-form 1", "error group-id-prefix 1", "error group-id-number 1",
                                  "error group-member 1", "warning duplicate-id 2", "warning duplicate-ip 2",
                                  "warning duplicate-name 2", "warning gateway-outside-subnet 1",
                                  "warning network-address 1", "warning broadcast-address 1"}));
    // The totals agree with the kinds above: 17 kinds of error once each, and 2 + 2 + 2 + 1 + 1 +
    // 1 = 9 warnings.
    QCOMPARE(model.errorCount(), 17);
    QCOMPARE(model.warningCount(), 9);
    // Each line ends with a line break, the last one too, which join alone would not add.
    QCOMPARE(model.textForm(), faultySiteForms.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Within a station the window lists its warnings before its errors (what
// sites get wrong most); the list, the signals and the text form keep the
// check's order. A kind chip narrows the rows to that kind.
void TestFindings::modelListsWarningsFirstAndFiltersByKind()
{
    const ProjectDocument site = ::faultySite();
    AppCore core;
    core.listOfStations = site.stations;
    core.listOfGroups = site.groups;
    core.startVerificationStations();
    FindingsModel &model = *core.findings();
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.data(model.index(row), FindingsModel::TextFormRole).toString();
    QStringList expected;
    // By station as the check goes; in each, its warnings then its errors.
    for (const QString &subject : {"station CID 100\t", "station CID99\t", "station ABC 99\t"}) {
        // The warnings are gathered first and the errors second, each in the order of the check.
        // For "CID99" that moves its three warnings ahead of the identifier error. The tab at the
        // end of subject makes the identifier match as a whole.
        for (const QString &f : faultySiteForms)
            if (f.startsWith(subject) && f.contains("\twarning:"))
                expected << f;
        for (const QString &f : faultySiteForms)
            if (f.startsWith(subject) && f.contains("\terror:"))
                expected << f;
    }
    // Only the first 12 rows are compared, four for each of these stations. The next two stations
    // both read "CID 103", so the start of a line could not tell their rows apart.
    QCOMPARE(shown.mid(0, expected.size()), expected);
    QCOMPARE(shown.size(), faultySiteForms.size());
    // Sorting for the window must not touch the list behind it, which the signals and the text
    // form go by.
    QCOMPARE(textForms(model.findings()), faultySiteForms);
    QCOMPARE(model.textForm(), faultySiteForms.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // Set up after the check, so that it counts the change made by the filter alone.
    QSignalSpy changed(&model, &FindingsModel::changed);
    model.setKindFilter(QStringLiteral("duplicate-ip"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.data(model.index(row), FindingsModel::KindRole).toString(), QStringLiteral("duplicate-ip"));
    // While a filter is on, a row number is no index into the list. Row 1 is the second duplicate
    // address, which belongs to station 4.
    QCOMPARE(model.finding(1)->index, 4); // the row maps to its finding
    // The counts stay those of the whole check; a new check shows all again.
    QCOMPARE(model.warningCount(), 9);
    // Without this reset of the filter a new check could seem to have fewer findings than it has.
    core.startVerificationStations();
    QCOMPARE(model.kindFilter(), QString());
    QCOMPARE(model.rowCount(), faultySiteForms.size());
}

void TestFindings::modelFollowsTheChecks()
{
    AppCore core;
    // One model serves the core for all its checks, so the reference is taken once and read again
    // after each run.
    FindingsModel &model = *core.findings();
    QCOMPARE(model.scope(), QStringLiteral("none"));
    // A reset tells a view to read the rows anew; the number of resets is compared further down.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    core.listOfStations = {station("A", "CID 100", "10.0.0.1"), station("B", "CID 101", "10.0.0.1")};

    QVERIFY(core.startVerificationStations());
    QCOMPARE(model.scope(), QStringLiteral("project"));
    QCOMPARE(model.rowCount(), 2);
    // Kept to show below that a run without a station counts as a new state too, although it lists
    // nothing.
    const int generation = model.generation();

    // "Check device" with nobody to answer which station is selected.
    core.startVerificationStation();
    QCOMPARE(model.scope(), QStringLiteral("noStation"));
    QCOMPARE(model.rowCount(), 0);
    // The two findings of the project run are gone and the generation has gone up by one, so old
    // rows cannot be taken for the result of this request.
    QCOMPARE(model.generation(), generation + 1);

    // With an answer, the station is checked.
    connect(&core, &AppCore::getStartVerificationStation, &core,
            [&core] { core.startVerificationStation(QStringLiteral("CID 101")); });
    // The call without an argument asks for the station by a signal. Sender and receiver are in
    // the same thread, so the lambda answers while the signal is being sent, and the result is
    // there when this call returns.
    core.startVerificationStation();
    QCOMPARE(model.scope(), QStringLiteral("station"));
    QCOMPARE(model.checkedStation(), QStringLiteral("CID 101"));
    QCOMPARE(textForms(model.findings()),
             QStringList{"station CID 101\tip\twarning:duplicate-ip\tSame address as CID 100"});

    // A station that is not there checks nothing and is said so.
    core.startVerificationStation(QStringLiteral("CID 555"));
    QCOMPARE(model.scope(), QStringLiteral("station"));
    // Four calls have been made since the spy was set up, the one for CID 555 among them, but
    // three resets are expected.
    QCOMPARE(resets.count(), 3);

    // The serial send's check shows too.
    core.listOfStations[1].ip = QStringLiteral("x");
    // The fault is in CID 101 while the send is for CID 100: the check before a send covers the
    // whole project and not just the station addressed. "x" is no address, so the duplicate
    // warning is gone and one error remains.
    core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    QCOMPARE(model.scope(), QStringLiteral("project"));
    QCOMPARE(model.errorCount(), 1);
}

void TestFindings::showFindingAsksForItsStationKeyOrGroup()
{
    AppCore core;
    core.listOfStations = {station("A", "CID 100", "10.0.0.1"),
                           withKeys(station("B", "CID 101", "10.0.0.2"), {withUid(key("1", "9"), "uid-1")})};
    core.listOfGroups = {group("G", "GR", {})};
    core.startVerificationStations();
    // The numbers of the rows used below rest on this: 0 and 1 belong to the key of station 1, and
    // 2 to the group.
    QCOMPARE(core.findings()->rowCount(), 3); // key function, assignment, group id
    SignalLog emitted(&core, {"showStationRequested", "showKeyRequested", "showGroupRequested"});
    // A finding about a key sends two requests, the station first and then the key in it, so that
    // the station is open by the time its key is asked for. The key goes by its uid, not by its
    // row.
    core.findings()->showFinding(0);
    QCOMPARE(emitted.entries,
             (QStringList{"showStationRequested(1, CID 101)", "showKeyRequested(CID 101, uid-1)"}));
    emitted.clear();
    core.findings()->showFinding(2);
    QCOMPARE(emitted.entries, QStringList{"showGroupRequested(0, GR)"});
    emitted.clear();
    // Rows 0 to 2 exist, so 3 is just past the end and -1 is before the start. Both must be
    // ignored without a signal.
    core.findings()->showFinding(3);
    core.findings()->showFinding(-1);
    QVERIFY(emitted.entries.isEmpty());

    // A station finding without a key asks for the station alone.
    core.listOfStations[0].ip = QString();
    // The empty address is an error of station 0, which comes before station 1, so its finding is
    // now row 0.
    core.startVerificationStations();
    core.findings()->showFinding(0);
    QCOMPARE(emitted.entries, QStringList{"showStationRequested(0, CID 100)"});
}

// The invokable the station editor calls while the user types.
void TestFindings::addressFieldCheckFromTheDocuments()
{
    AppCore core;
    QVariantMap result;
    // Called by name, as the documents do it, so the test also fails if the method is no longer
    // invokable or its argument types change: invokeMethod then returns false.
    QVERIFY(QMetaObject::invokeMethod(core.addresses(), "checkAddressField", Q_RETURN_ARG(QVariantMap, result),
                                      Q_ARG(QString, "mask"), Q_ARG(QString, "255.0.255.0")));
    QCOMPARE(result["state"].toString(), QStringLiteral("invalid"));
    QVERIFY(!result["hint"].toString().isEmpty());
    // The first argument is the name of the field: "mask" picks the mask rule, "gateway" and "ip"
    // the address rule. "192.168" is unfinished, which is not yet an error.
    QVERIFY(QMetaObject::invokeMethod(core.addresses(), "checkAddressField", Q_RETURN_ARG(QVariantMap, result),
                                      Q_ARG(QString, "gateway"), Q_ARG(QString, "192.168")));
    QCOMPARE(result["state"].toString(), QStringLiteral("incomplete"));
    QVERIFY(QMetaObject::invokeMethod(core.addresses(), "checkAddressField", Q_RETURN_ARG(QVariantMap, result),
                                      Q_ARG(QString, "ip"), Q_ARG(QString, "10.0.0.1")));
    QCOMPARE(result["state"].toString(), QStringLiteral("valid"));
    QCOMPARE(result["hint"].toString(), QString());
    // The property the documents read has to be the same object the tests use through findings(),
    // or the window would show another list.
    QCOMPARE(core.property("findings").value<QObject *>(), static_cast<QObject *>(core.findings()));
}

// --- languages --------------------------------------------------------------------------------

// Every title, place, warning text and hint, and every field hint, has its
// Russian in the compiled catalogue.
void TestFindings::everyTextHasRussian()
{
    QTranslator russian;
    // The catalogue is compiled into the program as a resource. Without this check a missing one
    // would show up as a long list of untranslated texts.
    QVERIFY(russian.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
    QVERIFY(QCoreApplication::installTranslator(&russian));

    // A copy of the site is extended below until each kind of finding, and each wording that
    // depends on the case, occurs at least once.
    ProjectDocument site = ::faultySite();
    site.stations[0].keys << key("", "9"); // a key without a number
    // Three stations share a number, an address and a name: the counted forms.
    site.stations << station("Gate", "CID 103", "192.168.0.20");
    // A key calling a station the project lacks; members renamed and renumbered.
    site.stations << withKeys(station("Desk", "CID 104", "192.168.0.21"), {key("1", "1", "CID 555")});
    // "Hall-1" has the number of a station with another name, and "Desk" has a number that its
    // station, CID 104, does not have. These bring up the two hints that differ from the one for
    // an unknown member.
    site.groups << group("Renamed", "GR 7", {member("Hall-1", "CID 100"), member("Desk", "CID 106")});
    QStringList untranslated;
    QSet<int> kinds;
    for (const VerificationFinding &f : projectFindings(site.stations, site.groups)) {
        kinds.insert(int(f.kind));
        // A text without a translation comes back in English, so two equal texts mean a gap. An
        // empty text is skipped, because there is nothing to translate.
        const auto check = [&](const QString &english, const QString &translated) {
            if (!english.isEmpty() && english == translated)
                untranslated << english;
        };
        check(findingTitle(f.kind, false), findingTitle(f.kind, true));
        check(findingHint(f, false), findingHint(f, true));
        check(memberMismatchText(f, false), memberMismatchText(f, true));
        // The text of an error is not compared here, just that of a warning; title and hint are
        // compared for both.
        if (!f.isError())
            check(findingText(f, false), findingText(f, true));
        if (f.isKeyFinding() || f.kind == FindingKind::GroupMember || f.aboutGroup || !f.isError())
            QVERIFY(!findingPlace(f, true).isEmpty());
    }
    // Makes sure the site really covers all kinds. A new kind of finding fails here until the site
    // above has an example of it.
    QCOMPARE(kinds.size(), kFindingKinds);
    // The places are asked for as templates, with %1 still in them, because that is how the
    // catalogue holds them. The list is kept by hand: a new place has to be added here to be
    // covered.
    const QStringList places{"IP address", "Network mask", "Gateway", "Station name", "Station number",
                             "Group identifier", "Row %1", "Row %1, key block %2", "Member %1: %2", "Group %1"};
    for (const QString &p : places)
        if (QCoreApplication::translate("Findings", p.toUtf8().constData()) == p)
            untranslated << p;

    // One text for each hint: unfinished, too large, a wrong character, a missing number, too many
    // numbers, a bad leading zero, no mask number, and ones after zeros.
    for (const char *text : {"", "300", "1o", "1..2", "1.2.3.4.5", "08", "255.250", "255.0.255.0", "192.168"}) {
        for (FieldKind kind : {FieldKind::Address, FieldKind::Mask}) {
            const Address::FieldCheck c = Address::checkField(QLatin1String(text), kind);
            if (c.state != FieldState::Valid && Address::fieldHint(c, kind, false) == Address::fieldHint(c, kind, true))
                untranslated << Address::fieldHint(c, kind, false);
        }
    }
    // Taken out before the verdict, because a failing QVERIFY2 returns at once. The gaps were
    // collected so that one run names them all.
    QCoreApplication::removeTranslator(&russian);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

// The main function made here sets up a QCoreApplication without a GUI, which is enough for
// models, signals and translators. The moc file has to be included below, since the class with
// Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestFindings)
#include "tst_findings.moc"
