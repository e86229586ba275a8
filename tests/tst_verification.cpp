// Project verification: the station, key and group rules, what each failure
// logs and signals and in which order, the three runs and the field checks.
#include "Builders.h"
#include "checks/VerificationRules.h"
#include "core/AppCore.h"
#include "SignalLog.h"

#include <QtTest>

using namespace Kit;

namespace {

// The expected signals in stationRules() are built with this constant, so a row there has to give
// its station this name, or the name in the signal would not match.
const QString stationName = QStringLiteral("KVT16-1");

// A station that passes every check (Kit::station, at this address).
const QString validIp = QStringLiteral("192.168.0.10");

// What one failure must produce: the log line in the whole-project run, the
// log line in the single-station run, and the rule's own signal.
struct Report
{
    // Each field holds the text without the parts that timeline() adds: the log lines lack the
    // "critical: " prefix, and the signal is a bare name without its argument.
    QString projectLog;
    QString stationLog;
    QString signal;
};
using Reports = QVector<Report>;

// The two runs share the text and the signal and differ only in the number. S1 becomes "108 -
// Something went wrong, a name ID for stations" for the whole project and "431 - ..." with the
// same text for a single station.
Report coded(int project, int station, const char *message, const char *signal)
{
    const QString m = QLatin1String(message);
    return {QString::number(project) + " - " + m, QString::number(station) + " - " + m, QLatin1String(signal)};
}

const Report S1 = coded(108, 431, "Something went wrong, a name ID for stations", "sendWrongNameId");
const Report S2 = coded(128, 451, "Something went wrong, type for assign", "sendWrongTypeAssign");
// S3 has the same text and signal as K4, and S2 the same as K5. Only the number, or its absence,
// in the log line tells such a pair apart, so these constants are not interchangeable even where
// the signals agree.
const Report S3 = coded(137, 460, "Something went wrong, a Id of this key is not valid", "sendWrongIdKeyNotValid");
const Report S4 = coded(151, 474, "Something went wrong, IP is not valid", "sendWrongIp");
const Report S5 = coded(159, 482, "Something went wrong, Mask is not valid", "sendWrongMask");
const Report S6 = coded(167, 490, "Something went wrong, Gateway is not valid", "sendWrongGateway");
const Report K1 = coded(180, 503, "Something went wrong, a number of this key is not valid", "sendWrongNumberKeyNotValid");
const Report K2 = coded(215, 538, "Something went wrong, a function for keys", "sendWrongFunctionKeys");
const Report K3 = coded(226, 549, "Something went wrong, CID ID for stations", "sendWrongCidId");
// K4 is logged without the dash, K5 without a code.
const Report K4 = {"258 Something went wrong, a Id of this key is not valid",
                   "581 Something went wrong, a Id of this key is not valid", "sendWrongIdKeyNotValid"};
const Report K5 = {"Something went wrong, type for assign", "Something went wrong, type for assign",
                   "sendWrongTypeAssign"};
const Report K6 = coded(270, 593, "Something went wrong, a Mode of this key is not valid", "sendWrongMode");
const Report K7 = coded(279, 602, "Something went wrong, a Priority of this key is not valid", "sendWrongPriority");
// The group rules have one code for both runs.
const Report G1 = coded(314, 314, "Something went wrong, a name ID for groups", "sendWrongNameInGroupsId");
// The four group rules emit the same signal, so the log line is the only thing by which a test can
// tell which of them failed.
const Report G2 = coded(333, 333, "Something went wrong, type for groups", "sendWrongNameInGroupsId");
const Report G3 = coded(339, 339, "Something went wrong, id of the group error", "sendWrongNameInGroupsId");
const Report G4 = coded(369, 369, "Something went wrong, error from stations", "sendWrongNameInGroupsId");

enum Run { ProjectRun, StationRun };

// What a run must produce for these reports about `name`, in order: for each
// failure its critical log line, sendWrongGeneric() and the rule's signal.
QStringList timeline(const Reports &reports, const QString &name, Run run)
{
    // The rule's signal is written as name(argument), the form its entry has in the signal log.
    // timeline({S4}, "first", StationRun) gives "critical: 474 - Something went wrong, IP is not
    // valid", "sendWrongGeneric()" and "sendWrongIp(first)". No reports give an empty list, not
    // the entry of a passing run, so callers that expect sendOkGeneric() choose `passed`
    // themselves.
    QStringList out;
    for (const Report &r : reports)
        out << QStringLiteral("critical: ") + (run == ProjectRun ? r.projectLog : r.stationLog)
            << QStringLiteral("sendWrongGeneric()") << r.signal + '(' + name + ')';
    return out;
}

// A run started for the stations, whole project or single, ends with this one entry when nothing
// fails. startVerificationGroups() called on its own emits nothing on success and is compared with
// an empty list instead.
const QStringList passed{QStringLiteral("sendOkGeneric()")};

// Writes the verification log lines into a signal log's entries, so that one
// list shows logging and signals interleaved; other messages go on to the
// test logger.
class VerificationLog
{
public:
    // Only one instance may live at a time, since they share s_current and the destructor clears
    // it. The signal log is held by reference and has to outlive this object; the tests declare it
    // first, so that it is destroyed last.
    explicit VerificationLog(SignalLog &into) : m_into(into)
    {
        // The pointer is set before the handler is installed, so the first message that reaches
        // the handler already finds its object.
        s_current = this;
        m_previous = qInstallMessageHandler(handler);
    }
    ~VerificationLog()
    {
        // The steps of the constructor run backwards: the earlier handler is back in place before
        // the pointer is cleared. In the other order a message arriving in between would reach
        // handler() with no object and be dropped.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        VerificationLog *self = s_current;
        // The category decides where a message goes. qstrcmp() accepts a null pointer, so a
        // message that carries no category is simply not a match and is passed on.
        if (self && qstrcmp(context.category, "configurator.verification") == 0) {
            // A line of this category at another level is recorded as "other: " rather than
            // dropped, so a rule that logs at the wrong level makes the comparison with timeline()
            // fail.
            self->m_into.entries << (type == QtCriticalMsg ? QStringLiteral("critical: ")
                                                           : QStringLiteral("other: ")) + message;
            // Captured lines stop here, which keeps the failures a test provokes on purpose out of
            // the test output.
            return;
        }
        // The previous handler is known only once qInstallMessageHandler() has returned, so it can
        // still be null for a message logged during the installation.
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }
    // Qt takes a plain function pointer as message handler and passes it no user data, so the
    // handler can find its object only through a static member.
    static VerificationLog *s_current;
    SignalLog &m_into;
    QtMessageHandler m_previous = nullptr;
};
VerificationLog *VerificationLog::s_current = nullptr;

} // namespace

// QtTest stores the table cells as QVariant, so the types used in addColumn() and QFETCH() must be
// known to the meta-type system. The macro has to stand at global scope, outside the namespace
// above.
Q_DECLARE_METATYPE(Station)
Q_DECLARE_METATYPE(Group)
Q_DECLARE_METATYPE(Reports)

class TestVerification : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these slots in the order of declaration. A slot whose name ends in _data fills
    // the table for the slot of the same name, which then runs once for each row; the two names
    // have to be changed together, or QFETCH() finds no data.
    void stationRules_data();
    void stationRules();
    void findingsNameTheirKey();
    void failuresOfSeveralStationsAreAllReportedInOrder();
    void emptyProjectPasses();

    void groupRules_data();
    void groupRules();
    void stationFailureKeepsTheGroupsUnchecked();

    void singleStationRunChecksThatStationAndEveryGroup();
    void singleStationRunTakesTheFirstStationWithTheId();
    void singleStationRunWithoutAStationEmitsNothing_data();
    void singleStationRunWithoutAStationEmitsNothing();
    void checkDeviceAsksTheNavigator();

    void ipVerification_data();
    void ipVerification();
    void keyVerification_data();
    void keyVerification();
    void functionVerification_data();
    void functionVerification();
    void functionTakesAssignment_data();
    void functionTakesAssignment();
    void functionDefaults_data();
    void functionDefaults();
};

void TestVerification::stationRules_data()
{
    QTest::addColumn<Station>("station");
    QTest::addColumn<Reports>("reports");

    const Reports none;
    // The rows for keys start from this station, whose own fields pass, so what they report can
    // come only from the keys they add.
    const Station ok = station(stationName, "CID 100", validIp);

    // identifier
    QTest::newRow("valid station") << ok << none;
    // "CID100" splits into one part only. S1 is then reported alone: without a prefix and a number
    // there is nothing for S2 and S3 to judge. An empty id and one made of separators alone end
    // the same way.
    QTest::newRow("S1 no separator") << station(stationName, "CID100", validIp) << Reports{S1};
    QTest::newRow("S1 empty id") << station(stationName, "", validIp) << Reports{S1};
    QTest::newRow("S1 separators only") << station(stationName, " , ", validIp) << Reports{S1};
    QTest::newRow("S2 unknown prefix") << station(stationName, "ABC 100", validIp) << Reports{S2};
    QTest::newRow("S2 prefix is case-sensitive") << station(stationName, "cid 100", validIp) << Reports{S2};
    // The number of a station must lie in 100 to 65000, both included: 99 and 65001 fail, while
    // 100 (the valid station) and 65000 pass.
    QTest::newRow("S3 below range") << station(stationName, "CID 99", validIp) << Reports{S3};
    QTest::newRow("S3 above range") << station(stationName, "CID 65001", validIp) << Reports{S3};
    QTest::newRow("S3 upper bound passes") << station(stationName, "CID 65000", validIp) << none;
    QTest::newRow("S3 number not an integer") << station(stationName, "CID x", validIp) << Reports{S3};
    // Prefix and number are judged independently once there are two parts, so "ABC 99" gives both
    // findings, prefix first.
    QTest::newRow("S2 and S3 together") << station(stationName, "ABC 99", validIp) << Reports{S2, S3};
    QTest::newRow("GR prefix passes S1 to S3") << station(stationName, "GR 150", validIp) << none;
    QTest::newRow("extra parts are ignored") << station(stationName, "CID 100, extra", validIp) << none;
    QTest::newRow("comma separates") << station(stationName, "CID,100", validIp) << none;
    QTest::newRow("doubled separators are dropped") << station(stationName, " CID  ,100", validIp) << none;

    // addresses
    QTest::newRow("S4 empty ip") << station(stationName, "CID 100", "") << Reports{S4};
    QTest::newRow("S4 octet out of range") << station(stationName, "CID 100", "192.168.0.300") << Reports{S4};
    QTest::newRow("S4 IPv6") << station(stationName, "CID 100", "::1") << Reports{S4};
    QTest::newRow("S5 mask") << withMask(station(stationName, "CID 100", "10.0.0.1"), "255.255.255.256") << Reports{S5};
    QTest::newRow("S6 gateway") << withGateway(withMask(station(stationName, "CID 100", "10.0.0.1"), "255.0.0.0"),
                                               "gateway")
                                << Reports{S6};
    QTest::newRow("S4 to S6") << withGateway(withMask(station(stationName, "CID 100", ""), ""), "")
                              << Reports{S4, S5, S6};
    // The rules for the identifier and for the addresses do not wait for each other: the malformed
    // id gives S1 and the address "x" still gives S4.
    QTest::newRow("one failure does not stop the others") << station(stationName, "CID100", "x") << Reports{S1, S4};

    // keys: function and assignment
    QTest::newRow("function 4 needs no assignment") << withKeys(ok, {key("1", "4", "", "1", "1")}) << none;
    // Functions 3, 4, 5 and 7 take no target, so their assignment is not looked at. The same "CID
    // 50" that passes here gives K4 under function 1 further down.
    QTest::newRow("function 3 ignores a bad assignment") << withKeys(ok, {key("1", "3", "CID 50", "1", "1")}) << none;
    QTest::newRow("function 5 ignores a bad prefix") << withKeys(ok, {key("1", "5", "XX 5", "1", "1")}) << none;
    QTest::newRow("function 7 ignores a malformed assignment")
        << withKeys(ok, {key("1", "7", "CID", "1", "1")}) << none;
    QTest::newRow("K3 function 1 without assignment") << withKeys(ok, {key("1", "1", "", "1", "1")}) << Reports{K3};
    QTest::newRow("K3 one part only") << withKeys(ok, {key("1", "2", "CID", "1", "1")}) << Reports{K3};
    QTest::newRow("K3 no separator") << withKeys(ok, {key("1", "6", "CID120", "1", "1")}) << Reports{K3};
    // Only a station target has a number range. With the prefix GR the number is not judged, so 0
    // and -5 pass although both lie outside 100 to 65000.
    QTest::newRow("group target with number 0") << withKeys(ok, {key("1", "1", "GR 0", "1", "1")}) << none;
    QTest::newRow("group target with any number") << withKeys(ok, {key("1", "2", "GR -5", "1", "1")}) << none;
    QTest::newRow("station target at the bounds")
        << withKeys(ok, {key("1", "1", "CID 100", "1", "1"), key("2", "6", "CID 65000", "1", "1")}) << none;
    QTest::newRow("K4 station target below range") << withKeys(ok, {key("1", "1", "CID 50", "1", "1")}) << Reports{K4};
    QTest::newRow("K4 station target above range")
        << withKeys(ok, {key("1", "6", "CID 65001", "1", "1")}) << Reports{K4};
    QTest::newRow("K4 station target not a number")
        << withKeys(ok, {key("1", "1", "CID abc", "1", "1")}) << Reports{K4};
    // An unknown prefix gives K5 alone: 5 is below the station range as well, but the range
    // applies only after the prefix CID.
    QTest::newRow("K5 unknown prefix") << withKeys(ok, {key("1", "1", "XX 5", "1", "1")}) << Reports{K5};
    QTest::newRow("K5 prefix is case-sensitive") << withKeys(ok, {key("1", "2", "gr 5", "1", "1")}) << Reports{K5};
    // A function that is not one of the known codes is treated as one that needs a target.
    // Function 9 therefore fails K2 for itself and K3 for the empty assignment.
    QTest::newRow("K2 and K3 for function 9") << withKeys(ok, {key("1", "9", "", "1", "1")}) << Reports{K2, K3};
    QTest::newRow("K2 empty function still needs a target")
        << withKeys(ok, {key("1", "", "XX 1", "1", "1")}) << Reports{K2, K5};
    // The function is compared as typed, without trimming, so " 1" is not 1. The target "CID 100"
    // is valid, which leaves K2 as the only finding.
    QTest::newRow("K2 function with a space, valid target")
        << withKeys(ok, {key("1", " 1", "CID 100", "1", "1")}) << Reports{K2};
    QTest::newRow("K2 function 0") << withKeys(ok, {key("1", "0", "GR 1", "1", "1")}) << Reports{K2};

    // keys: number, mode, priority
    QTest::newRow("K1 number 0") << withKeys(ok, {key("0", "4", "", "1", "1")}) << Reports{K1};
    QTest::newRow("K1 number 129") << withKeys(ok, {key("129", "4", "", "1", "1")}) << Reports{K1};
    QTest::newRow("K1 empty number") << withKeys(ok, {key("", "4", "", "1", "1")}) << Reports{K1};
    QTest::newRow("K1 bounds pass") << withKeys(ok, {key("1", "4", "", "1", "1"), key("128", "4", "", "1", "1")})
                                    << none;
    // The last two arguments of key() are the priority and the mode, in that order, while the
    // findings come the other way round: mode (K6), then priority (K7). Here priority 9 exceeds 8
    // and mode 3 exceeds 2.
    QTest::newRow("K6 and K7") << withKeys(ok, {key("1", "4", "", "9", "3")}) << Reports{K6, K7};
    QTest::newRow("K6 and K7 on empty texts") << withKeys(ok, {key("1", "4", "", "", "")}) << Reports{K6, K7};
    // Numbers are compared by value, not as text: "0100" is 100, "007" is 7, "065000" is 65000 and
    // "08" is 8, and each of them is in its range.
    QTest::newRow("numbers with leading zeros")
        << withKeys(station(stationName, "CID 0100", validIp), {key("007", "1", "CID 065000", "08", "01")}) << none;
    QTest::newRow("numbers with a sign") << withKeys(ok, {key("+5", "1", "CID +100", "+8", "+1")}) << none;
    QTest::newRow("ten digits with leading zeros pass") << withKeys(ok, {key("0000000005", "4", "", "1", "1")}) << none;
    // Eleven nines do not fit an int, so the conversion fails and yields 0, which is below the
    // lowest key number 1. The row above has ten digits but the value 5, so it is the value and
    // not the length that counts.
    QTest::newRow("K1 beyond int converts to 0")
        << withKeys(ok, {key("99999999999", "4", "", "1", "1")}) << Reports{K1};
    QTest::newRow("K1 negative") << withKeys(ok, {key("-1", "4", "", "1", "1")}) << Reports{K1};
    QTest::newRow("K6 mode 0") << withKeys(ok, {key("1", "4", "", "8", "0")}) << Reports{K6};
    QTest::newRow("K7 priority 0") << withKeys(ok, {key("1", "4", "", "0", "2")}) << Reports{K7};

    // order
    QTest::newRow("every key rule of one key, in rule order")
        << withKeys(ok, {key("0", "9", "", "9", "3")}) << Reports{K1, K2, K3, K6, K7};
    // All findings of one key come before those of the next. The first key gives K1 for number 0,
    // the second K5 for the prefix XX and K6 for mode 5.
    QTest::newRow("keys in table order") << withKeys(ok, {key("0", "4", "", "1", "1"), key("1", "1", "XX 1", "1", "5")})
                                         << Reports{K1, K5, K6};
    // Traced in order: 99 is below 100 (S3), the address is empty (S4), the mask is valid and adds
    // nothing, the gateway has an octet of 400 (S6), and the key's target 7 is below 100 (K4).
    QTest::newRow("station rules before key rules")
        << withKeys(withGateway(withMask(station(stationName, "CID 99", ""), "255.255.255.0"), "1.2.3.400"),
                    {key("1", "1", "CID 7", "1", "1")})
        << Reports{S3, S4, S6, K4};
}

void TestVerification::stationRules()
{
    QFETCH(Station, station);
    QFETCH(Reports, reports);
    const bool passes = reports.isEmpty();

    AppCore core;
    core.listOfStations = {station};
    {
        // Each run has its own block, so that its log starts empty and the message handler is
        // restored before the next one is installed. QCOMPARE() leaves the function on failure,
        // and the destructors restore the handler then too.
        SignalLog emitted(&core);
        VerificationLog log(emitted);
        QCOMPARE(core.startVerificationStations(), passes);
        QCOMPARE(emitted.entries, passes ? passed : timeline(reports, stationName, ProjectRun));
    }
    // The single-station run is asked by id; an empty one asks for nothing.
    if (!station.id.isEmpty()) {
        SignalLog emitted(&core);
        VerificationLog log(emitted);
        // The outcome of this run is read from the signals and log lines alone; the same reports
        // are expected as above, but with the single-station codes.
        core.startVerificationStation(station.id);
        QCOMPARE(emitted.entries, passes ? passed : timeline(reports, stationName, StationRun));
    }
    // The project is only read.
    QCOMPARE(core.listOfStations.size(), 1);
    QCOMPARE(core.listOfStations[0].id, station.id);
}

void TestVerification::findingsNameTheirKey()
{
    const Station s
        = withKeys(station(stationName, "CID100", validIp),
                   {key("1", "4", "", "1", "1"), key("1", "1", "XX 1", "1", "5"), key("0", "4", "", "1", "1")});
    // The second value is the position of the key in the table, counted from 0, and -1 for a rule
    // about the station itself. It is not the key's number: the last finding has index 2 although
    // that key is numbered 0. The first key passes and leaves no entry.
    const QVector<Finding> expected{{VerificationRule::StationIdForm, -1},
                                    {VerificationRule::AssignmentPrefix, 1},
                                    {VerificationRule::KeyMode, 1},
                                    {VerificationRule::KeyNumber, 2}};
    QCOMPARE(checkStation(s, VerificationRanges()), expected);
    QVERIFY(checkStation(station(stationName, "CID 100", validIp), VerificationRanges()).isEmpty());
}

void TestVerification::failuresOfSeveralStationsAreAllReportedInOrder()
{
    AppCore core;
    core.listOfStations
        = {named(station(stationName, "CID 99", validIp), "RM1-1"),
           named(station(stationName, "CID 101", validIp), "KVT16-2"),
           named(withKeys(station(stationName, "CID 102", ""), {key("1", "1", "", "1", "1")}), "KVT32-3")};
    SignalLog emitted(&core);
    VerificationLog log(emitted);
    QVERIFY(!core.startVerificationStations());
    // The second station passes and leaves no trace between the other two; sendOkGeneric() is not
    // emitted for a single passing station. Each signal carries the name of the station that
    // failed, not its id.
    QCOMPARE(emitted.entries, timeline({S3}, "RM1-1", ProjectRun) + timeline({S4, K3}, "KVT32-3", ProjectRun));
}

void TestVerification::emptyProjectPasses()
{
    AppCore core;
    SignalLog emitted(&core);
    QVERIFY(core.startVerificationStations());
    QCOMPARE(emitted.entries, passed);
    // The sendOkGeneric() of the first run has to go before the next check, which shows that the
    // group check by itself returns true without emitting anything.
    emitted.clear();
    QVERIFY(core.startVerificationGroups());
    QVERIFY(emitted.entries.isEmpty());
}

void TestVerification::groupRules_data()
{
    QTest::addColumn<Group>("group");
    QTest::addColumn<Reports>("reports");

    const Reports none;
    // The names and ids in this table refer to the two stations that groupRules() creates: KVT16-1
    // with CID 100 and KVT32-2 with CID 200. Changing them there changes which members are known
    // here.
    const Station a = member("KVT16-1", "CID 100");
    QTest::newRow("valid group") << group("Group call 0", "GR 0", {a}) << none;
    QTest::newRow("no members") << group("Group call 0", "GR 0") << none;
    // A malformed group id ends the check of that group. The member is unknown and would give G4,
    // yet only G1 is expected.
    QTest::newRow("G1 one part, members not checked")
        << group("Group call 0", "GR", {member("gone", "CID 999")}) << Reports{G1};
    QTest::newRow("G1 empty id") << group("Group call 0", "") << Reports{G1};
    QTest::newRow("G2 station prefix") << group("Group call 0", "CID 3", {a}) << Reports{G2};
    QTest::newRow("G3 negative number") << group("Group call 0", "GR -1", {a}) << Reports{G3};
    QTest::newRow("G2 and G3 together") << group("Group call 0", "ABC -1") << Reports{G2, G3};
    // Only a negative number fails G3. Text that is no integer passes here, unlike in a station's
    // id, where "CID x" gives S3.
    QTest::newRow("number not an integer passes") << group("Group call 0", "GR x") << none;
    QTest::newRow("no upper bound") << group("Group call 0", "GR 99999") << none;
    QTest::newRow("G4 unknown name") << group("Group call 0", "GR 1", {a, member("gone", "CID 100")}) << Reports{G4};
    QTest::newRow("G4 unknown id") << group("Group call 0", "GR 1", {member("KVT16-1", "CID 555")}) << Reports{G4};
    // The name and the id of a member are looked up separately, and each only has to belong to
    // some station. KVT16-1 is the first station and CID 200 the id of the second, so this member
    // passes.
    QTest::newRow("name of one station, id of another passes")
        << group("Group call 0", "GR 1", {member("KVT16-1", "CID 200")}) << none;
    // The first member has an unknown name and the last an unknown id; either is enough for G4.
    // The one between them is valid, so two reports are expected for three members.
    QTest::newRow("G4 once per offending member")
        << group("Group call 0", "GR 1", {member("x", "CID 100"), a, member("KVT32-2", "y")}) << Reports{G4, G4};
    QTest::newRow("G3 then G4") << group("Group call 0", "GR -2", {member("x", "y")}) << Reports{G3, G4};
}

void TestVerification::groupRules()
{
    QFETCH(Group, group);
    QFETCH(Reports, reports);
    const bool passes = reports.isEmpty();

    AppCore core;
    // Both stations pass their own checks, so the groups are reached in the runs below and any
    // failure comes from them.
    core.listOfStations
        = {station(stationName, "CID 100", validIp), named(station(stationName, "CID 200", validIp), "KVT32-2")};
    core.listOfGroups = {group};

    {
        SignalLog emitted(&core);
        VerificationLog log(emitted);
        QCOMPARE(core.startVerificationGroups(), passes);
        // An empty list is expected when the group is valid, because this call does not announce
        // success. The same group checked through startVerificationStations() below ends with
        // sendOkGeneric().
        QCOMPARE(emitted.entries, timeline(reports, group.name, ProjectRun));
    }
    {
        SignalLog emitted(&core);
        VerificationLog log(emitted);
        QCOMPARE(core.startVerificationStations(), passes);
        QCOMPARE(emitted.entries, passes ? passed : timeline(reports, group.name, ProjectRun));
    }
    {
        // The single-station run checks the groups with the same codes.
        SignalLog emitted(&core);
        VerificationLog log(emitted);
        core.startVerificationStation("CID 100");
        QCOMPARE(emitted.entries, passes ? passed : timeline(reports, group.name, StationRun));
    }
}

void TestVerification::stationFailureKeepsTheGroupsUnchecked()
{
    AppCore core;
    core.listOfStations = {station(stationName, "CID 99", validIp)};
    core.listOfGroups = {group("Group call 0", "GR -1")};
    SignalLog emitted(&core);
    VerificationLog log(emitted);
    QVERIFY(!core.startVerificationStations());
    // "GR -1" would give G3 if the groups were checked, so its absence from the list shows that
    // the station's S3 ended the run.
    QCOMPARE(emitted.entries, timeline({S3}, stationName, ProjectRun));
}

void TestVerification::singleStationRunChecksThatStationAndEveryGroup()
{
    AppCore core;
    core.listOfStations
        = {named(station(stationName, "CID 99", validIp), "RM1-1"), station(stationName, "CID 100", validIp)};
    core.listOfGroups = {group("Group call 0", "GR 0"), group("Group call 1", "GR -1")};
    SignalLog emitted(&core);
    VerificationLog log(emitted);

    // The other station's failure is not this run's business; the groups are.
    core.startVerificationStation("CID 100");
    // The first group is valid and the second gives G3. The signal names the group, not the
    // station the run was asked for.
    QCOMPARE(emitted.entries, timeline({G3}, "Group call 1", StationRun));

    emitted.clear();
    // Only the valid group is left, so the same call now passes, although the project still holds
    // the station CID 99 that would fail.
    core.listOfGroups.removeLast();
    core.startVerificationStation("CID 100");
    QCOMPARE(emitted.entries, passed);

    // A failing station keeps the groups unchecked here too.
    emitted.clear();
    core.listOfGroups = {group("Group call 1", "GR -1")};
    core.startVerificationStation("CID 99");
    QCOMPARE(emitted.entries, timeline({S3}, "RM1-1", StationRun));
}

void TestVerification::singleStationRunTakesTheFirstStationWithTheId()
{
    AppCore core;
    core.listOfStations = {named(station(stationName, "CID 100", ""), "first"),
                           named(station(stationName, "CID 100", validIp), "second")};
    SignalLog emitted(&core);
    VerificationLog log(emitted);
    core.startVerificationStation("CID 100");
    // The second station would pass. Getting S4 with the name "first" shows that the search stops
    // at the first match in list order.
    QCOMPARE(emitted.entries, timeline({S4}, "first", StationRun));
}

void TestVerification::singleStationRunWithoutAStationEmitsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown id") << QStringLiteral("CID 101");
    // The id is searched for as text. With two spaces it would split into the same parts as "CID
    // 100", but it does not equal the stored id and finds no station.
    QTest::newRow("ids are exact") << QStringLiteral("CID  100");
}

void TestVerification::singleStationRunWithoutAStationEmitsNothing()
{
    QFETCH(QString, name);
    AppCore core;
    core.listOfStations = {station(stationName, "CID 100", validIp)};
    core.listOfGroups = {group("Group call 1", "GR -1")}; // would fail, but is not reached
    SignalLog emitted(&core);
    VerificationLog log(emitted);
    core.startVerificationStation(name);
    // Not even sendOkGeneric() or sendWrongGeneric() may appear, so a caller gets no answer at all
    // for an id that is not in the project.
    QVERIFY(emitted.entries.isEmpty());
}

void TestVerification::checkDeviceAsksTheNavigator()
{
    AppCore core;
    core.listOfStations = {station(stationName, "CID 99", validIp)};
    SignalLog emitted(&core);
    core.startVerificationStation();
    // Called without an id, the method checks nothing itself: it only emits this request. The
    // station in the project would give S3, so a check that ran here would add entries to the
    // list.
    QCOMPARE(emitted.entries, QStringList{"getStartVerificationStation()"});
}

void TestVerification::ipVerification_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("valid");

    QTest::newRow("address") << "192.168.0.10" << true;
    QTest::newRow("mask") << "255.255.255.0" << true;
    QTest::newRow("any") << "0.0.0.0" << true;
    QTest::newRow("broadcast") << "255.255.255.255" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("null") << QString() << false;
    QTest::newRow("IPv6 loopback") << "::1" << false;
    QTest::newRow("IPv4-mapped IPv6") << "::ffff:192.168.0.10" << false;
    QTest::newRow("octet over 255") << "192.168.0.300" << false;
    QTest::newRow("trailing dot") << "192.168.0.10." << false;
    QTest::newRow("with prefix length") << "192.168.0.10/24" << false;
    QTest::newRow("name") << "localhost" << false;
    // The station takes the text as typed: the short forms QHostAddress
    // would accept are not addresses it can use.
    QTest::newRow("three parts") << "1.2.3" << false;
    QTest::newRow("two parts, partly typed") << "192.168" << false;
    QTest::newRow("one number") << "4294967295" << false;
    QTest::newRow("hexadecimal part") << "0x7f.0.0.1" << false;
    QTest::newRow("surrounding spaces") << " 192.168.0.10 " << false;
    QTest::newRow("empty part") << "192..0.1" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    // A part may have at most three digits, even if its value is small: "0004" fails while "000"
    // and "010" in the next row pass.
    QTest::newRow("four digits") << "1.2.3.0004" << false;
    QTest::newRow("leading zeros") << "192.168.000.010" << true;
}

void TestVerification::ipVerification()
{
    QFETCH(QString, ip);
    QFETCH(bool, valid);
    AppCore core;
    QCOMPARE(core.ipVerification(ip), valid);
}

void TestVerification::keyVerification_data()
{
    QTest::addColumn<QString>("stationId");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty number, unknown station") << "CID 777" << "" << false;
    QTest::newRow("empty number, known station") << "CID 100" << "" << false;
    // The answer combines two conditions: the number lies in 1 to 128, and no two keys of the
    // station share it. For an unknown station there are no keys to count, so the range alone
    // decides.
    QTest::newRow("unknown station, in range") << "CID 777" << "5" << true;
    QTest::newRow("unknown station, out of range") << "CID 777" << "129" << false;
    QTest::newRow("only the first station with the id counts") << "CID 999" << "5" << true;
    // The number is asked about while its key is already in the table, so one match is the key
    // itself and is allowed. Number 5 occurs twice in this station and is refused.
    QTest::newRow("the key itself is one match") << "CID 100" << "3" << true;
    QTest::newRow("two keys numbered 5") << "CID 100" << "5" << false;
    QTest::newRow("a number no key has") << "CID 100" << "7" << true;
    QTest::newRow("lower bound") << "CID 100" << "1" << true;
    QTest::newRow("upper bound") << "CID 100" << "128" << true;
    QTest::newRow("0") << "CID 100" << "0" << false;
    QTest::newRow("129") << "CID 100" << "129" << false;
    QTest::newRow("not a number") << "CID 100" << "a" << false;
}

void TestVerification::keyVerification()
{
    QFETCH(QString, stationId);
    QFETCH(QString, number);
    QFETCH(bool, valid);
    AppCore core;
    core.listOfStations = {
        withKeys(station(stationName, "CID 100", validIp),
                 {key("3", "4", "", "1", "1"), key("5", "4", "", "1", "1"), key("5", "4", "", "1", "1")}),
        withKeys(station(stationName, "CID 999", validIp), {key("5", "4", "", "1", "1"), key("5", "4", "", "1", "1")})};
    // The first station with an id hides a later one.
    core.listOfStations.prepend(station(stationName, "CID 999", validIp));
    // After the prepend the list holds a CID 999 without the doubled number, then CID 100, then
    // the CID 999 with two keys numbered 5. That is why CID 100 has index 1 in the call below.
    QCOMPARE(core.keyVerification(stationId, number), valid);

    // The same answers while the key table is given the rows of a station,
    // as it asks about each row's number then.
    QVector<bool> answers;
    // The lambda runs inside the emission, since sender and context are the same object in one
    // thread, so it asks its question while the rows are still being sent.
    QObject::connect(&core, &AppCore::sendListNameOfElements, &core,
                     [&] { answers << core.keyVerification(stationId, number); });
    core.sendCurrentIndexOfDigitalStation(1, "CID 100");
    // The station has three keys, so three answers are expected. Comparing whole vectors also
    // fails if the signal comes more or less often than once for each key.
    QCOMPARE(answers, QVector<bool>(3, valid));
}

void TestVerification::functionVerification_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("valid");
    for (int f = 1; f <= 7; ++f)
        QTest::addRow("%d", f) << QString::number(f) << true;
    QTest::newRow("8") << "8" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    // The text has to match a code exactly: neither a space nor a second digit is tolerated, in
    // line with K2 for " 1".
    QTest::newRow("leading space") << " 1" << false;
    QTest::newRow("two digits") << "11" << false;
}

void TestVerification::functionVerification()
{
    QFETCH(QString, function);
    QFETCH(bool, valid);
    AppCore core;
    QCOMPARE(core.functionVerification(function), valid);
}

// What the station editor asks while the user picks a function: only the
// codes that call nothing leave the assignment free.
void TestVerification::functionTakesAssignment_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("takes");
    for (const char *f : {"1", "2", "6"})
        QTest::newRow(f) << QString::fromLatin1(f) << true;
    for (const char *f : {"3", "4", "5", "7"})
        QTest::newRow(f) << QString::fromLatin1(f) << false;
    // As the checks: anything else is asked for a target (K2 and K3).
    QTest::newRow("empty") << "" << true;
    QTest::newRow("8") << "8" << true;
    // " 3" is not recognised as function 3, so it counts as an unknown code and keeps the
    // assignment, just as the checks demand a target for it.
    QTest::newRow("leading space") << " 3" << true;
}

void TestVerification::functionTakesAssignment()
{
    QFETCH(QString, function);
    QFETCH(bool, takes);
    AppCore core;
    QCOMPARE(core.protocol()->functionTakesAssignment(function), takes);
    // By name, as the documents call it.
    bool answer = !takes;
    // invokeMethod() returns false if the method is not invokable by name with these types. The
    // answer starts as the opposite of the expected value, so a call that leaves it unwritten
    // fails the comparison too.
    QVERIFY(QMetaObject::invokeMethod(core.protocol(), "functionTakesAssignment", Q_RETURN_ARG(bool, answer),
                                      Q_ARG(QString, function)));
    QCOMPARE(answer, takes);
}

// The priority and mode the editor sets when a function is chosen; the
// editor keeps no table of its own.
void TestVerification::functionDefaults_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("mode");
    // The defaults stay within 1 to 8 for the priority and 1 to 2 for the mode, so a key that
    // takes them passes K6 and K7.
    QTest::newRow("1") << "1" << "2" << "1";
    QTest::newRow("2") << "2" << "3" << "1";
    QTest::newRow("3") << "3" << "4" << "2";
    QTest::newRow("4") << "4" << "5" << "1";
    QTest::newRow("5") << "5" << "1" << "1";
    QTest::newRow("6") << "6" << "1" << "2";
    QTest::newRow("7") << "7" << "1" << "1";
    // An unknown function has no defaults and gives two empty texts. Stored in a key, those would
    // fail both K6 and K7.
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("8") << "8" << "" << "";
    QTest::newRow("two characters") << "11" << "" << "";
}

void TestVerification::functionDefaults()
{
    QFETCH(QString, function);
    QFETCH(QString, priority);
    QFETCH(QString, mode);
    AppCore core;
    QString p, m;
    // The return value of the call is checked as well, because p and m start out empty: for the
    // rows that expect empty texts, a call that never took place would otherwise look like a
    // correct answer.
    QVERIFY(QMetaObject::invokeMethod(core.protocol(), "functionDefaultPriority", Q_RETURN_ARG(QString, p),
                                      Q_ARG(QString, function)));
    QVERIFY(QMetaObject::invokeMethod(core.protocol(), "functionDefaultMode", Q_RETURN_ARG(QString, m),
                                      Q_ARG(QString, function)));
    QCOMPARE(p, priority);
    QCOMPARE(m, mode);
}

// This main creates a QCoreApplication, so the tests need no display. The .moc include after it is
// required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestVerification)
#include "tst_verification.moc"
