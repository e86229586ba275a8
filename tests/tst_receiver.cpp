// The status receiver: decoding of every key of a status datagram (no
// sockets), and what Receiver emits for datagrams a station sends over a veth
// pair inside a network namespace this test creates.
#include "net/Receiver.h"
#include "net/StatusDatagram.h"
#include "LogCapture.h"
#include "NetNamespace.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTranslator>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Built in main() before the application object, as start-up does.
Receiver *earlyReceiver = nullptr;

// Status text expected right after construction and again after setCard(). It is the untranslated
// source text, so it matches only while no translator is installed.
const QString listening = QStringLiteral("Listening for multicasted messages");

// Flattens a decoded datagram into one line, so that a single string comparison covers the fields
// and the three predicates together. The words report, config and firmware are appended in that
// fixed order, whatever the order of keys in the JSON.
QString describe(const StatusDatagram &d)
{
    // The fields of a non-object are left out of the line, so rows expecting "not an object" say
    // nothing about what those fields hold.
    if (!d.isObject)
        return QStringLiteral("not an object");
    QStringList out{"ID=" + QString::number(d.id), "Version=" + d.version, "fwName=" + d.fwName, "IP=" + d.ip,
                    "MAC=" + d.mac, "writeConfigId=" + QString::number(d.writeConfigId),
                    "writeFirmwareId=" + QString::number(d.writeFirmwareId), "status=" + d.status};
    // The argument is the lowest id that counts as a device: with 100, an ID of 100 gives "report"
    // and 99 does not. The same bound is passed to both acknowledgement checks below.
    if (d.reportsDevice(100))
        out << "report";
    if (d.acknowledgesConfiguration(100))
        out << "config";
    if (d.acknowledgesFirmware(100))
        out << "firmware";
    return out.join(' ');
}

// Shared by the decoding table, the early receiver test and the signal table. Their expected
// strings spell out these values, so a change here has to be repeated there.
const QByteArray fullReport = R"({"ID":120,"Version":"1.2","fwName":"a.bin","IP":"192.168.0.20","MAC":"00:11:22:33:44:55"})";
// Builds a datagram with a zero byte in the middle. A plain literal passed as const char * would
// end at its first zero, so the two halves are joined here instead.
QByteArray joinedByZero(const char *before, const char *after)
{
    QByteArray out(before);
    // Appended as a single character, which is stored even though it is zero. As a string it would
    // count as empty and add nothing.
    out.append('\0');
    out.append(after);
    return out;
}

// What describe() prints after the ID when the other keys are missing or unusable. Its spelling,
// order and spaces must follow describe() exactly, or many rows fail at once.
const QString emptyFields = QStringLiteral("Version= fwName= IP= MAC= writeConfigId=0 writeFirmwareId=0 status=");

// The station's side: it sends from sta1 over the wire to sta0, where the
// receiver listens. Its own looped-back copies are turned off so that every
// datagram reaches a receiver exactly once.
struct StationEnd
{
    StationSocket socket{QStringLiteral("sta1")};
    StationEnd() { socket.socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0); }
};

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot with a _data twin once per
// row. The early receiver's test stands first among the socket tests because it deletes that
// receiver; left alive, it would go on listening and logging during the tests after it.
class TestReceiver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // decoding
    void decoding_data();
    void decoding();
    void decodingKeepsNothingOfTheBytesAfterAZero();

    // sockets
    void receiverBuiltBeforeTheApplicationHears();
    void constructionBindsAndListens();
    void emitsForEachKindOfDatagram_data();
    void emitsForEachKindOfDatagram();
    void statusTextIsReadAsLatin1();
    void emptyDatagramIsConsumed();
    void logLinesShowControlCharactersEscaped();
    void longDatagramsAreLoggedCutShort();
    void datagramLinesAreWrittenForAHundredDatagramsASecond();
    void allPendingDatagramsInOneCallInOrder();
    void floodIsHandledInTurnsWithoutLosingOrder();
    void setCardKeepsListening_data();
    void setCardKeepsListening();
    void failedBindIsLoggedAndSetCardRecovers();
    void failedJoinOnACardIsLogged();
    void statusTextsAreTranslated();
};

void TestReceiver::initTestCase()
{
    // The veth pair was made in main(), before the early receiver.
}

// Each row pairs the raw bytes of a datagram with the exact line describe() must give for them.
// Rows that only concern the ID reuse emptyFields for the rest.
void TestReceiver::decoding_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("expected");

    QTest::newRow("device report") << fullReport
                                   << "ID=120 Version=1.2 fwName=a.bin IP=192.168.0.20 MAC=00:11:22:33:44:55 "
                                      "writeConfigId=0 writeFirmwareId=0 status= report";
    QTest::newRow("ID 100 is a device") << QByteArray(R"({"ID":100})") << "ID=100 " + emptyFields + " report";
    QTest::newRow("ID 99 is not") << QByteArray(R"({"ID":99})") << "ID=99 " + emptyFields;
    QTest::newRow("ID as a text") << QByteArray(R"({"ID":"150"})") << "ID=150 " + emptyFields + " report";
    // The whole text has to be a number. Digits inside it are not picked out, so "CID 150" gives
    // 0, not 150.
    QTest::newRow("ID text not a number") << QByteArray(R"({"ID":"CID 150"})") << "ID=0 " + emptyFields;
    // A fraction is refused rather than cut off: 150.5 reads as 0, not 150. In the next row 150.0
    // is a whole value and is accepted.
    QTest::newRow("ID fractional") << QByteArray(R"({"ID":150.5})") << "ID=0 " + emptyFields;
    QTest::newRow("ID written as a whole float") << QByteArray(R"({"ID":150.0})") << "ID=150 " + emptyFields + " report";
    // 1e12 is above the largest 32-bit int, 2147483647. It reads as 0 instead of wrapping to some
    // other id that might pass as a device.
    QTest::newRow("ID beyond int") << QByteArray(R"({"ID":1e12})") << "ID=0 " + emptyFields;
    // A negative whole number is kept as it is. It is no report simply because it lies below 100.
    QTest::newRow("ID negative") << QByteArray(R"({"ID":-120})") << "ID=-120 " + emptyFields;
    QTest::newRow("ID true") << QByteArray(R"({"ID":true})") << "ID=0 " + emptyFields;
    QTest::newRow("missing keys") << QByteArray("{}") << "ID=0 " + emptyFields;
    // "IP " with a trailing space is as foreign a key as "id" in small letters: names must match
    // exactly, without trimming.
    QTest::newRow("keys are case-sensitive")
        << QByteArray(R"({"id":120,"version":"1","IP ":"x","Status":"ok","writeconfigid":101})")
        << "ID=0 " + emptyFields;
    QTest::newRow("unknown keys ignored") << QByteArray(R"({"cmd":[1,2],"ID":130,"x":{"ID":1}})")
                                          << "ID=130 " + emptyFields + " report";
    // A JSON number is turned into text for Version, whereas the null, array and object values of
    // the next row give empty texts.
    QTest::newRow("Version as a number") << QByteArray(R"({"ID":120,"Version":1.2})")
                                         << "ID=120 Version=1.2 fwName= IP= MAC= writeConfigId=0 "
                                            "writeFirmwareId=0 status= report";
    QTest::newRow("texts of other kinds read empty")
        << QByteArray(R"({"ID":120,"fwName":null,"IP":[1],"MAC":{}})") << "ID=120 " + emptyFields + " report";
    // The bytes d0 b0 are the UTF-8 form of one Cyrillic letter. An ordinary literal is used
    // because a raw one would keep the \x escapes as plain characters.
    QTest::newRow("non-ASCII text") << QByteArray("{\"fwName\":\"\xd0\xb0.bin\"}")
                                    << QString::fromUtf8("ID=0 Version= fwName=\xd0\xb0.bin IP= MAC= writeConfigId=0 "
                                                         "writeFirmwareId=0 status=");

    QTest::newRow("configuration stored")
        << QByteArray(R"({"writeConfigId":101,"status":"ok"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=101 writeFirmwareId=0 status=ok config";
    // The status text is kept as sent, but only the lower-case "ok" acknowledges, so the word
    // config is missing from the expected line.
    QTest::newRow("configuration, status OK in capitals")
        << QByteArray(R"({"writeConfigId":101,"status":"OK"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=101 writeFirmwareId=0 status=OK";
    QTest::newRow("configuration, status fail")
        << QByteArray(R"({"writeConfigId":101,"status":"fail"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=101 writeFirmwareId=0 status=fail";
    QTest::newRow("configuration without status")
        << QByteArray(R"({"writeConfigId":101})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=101 writeFirmwareId=0 status=";
    // The bound of 100 holds for acknowledgements as well: 99 is decoded and shown, yet
    // acknowledges nothing even with status ok.
    QTest::newRow("configuration of device 99")
        << QByteArray(R"({"writeConfigId":99,"status":"ok"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=99 writeFirmwareId=0 status=ok";
    QTest::newRow("configuration id as a text")
        << QByteArray(R"({"writeConfigId":"101","status":"ok"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=101 writeFirmwareId=0 status=ok config";
    QTest::newRow("firmware stored")
        << QByteArray(R"({"writeFirmwareId":102,"status":"ok"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=0 writeFirmwareId=102 status=ok firmware";
    QTest::newRow("firmware of device 100")
        << QByteArray(R"({"writeFirmwareId":100,"status":"ok"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=0 writeFirmwareId=100 status=ok firmware";
    // The firmware key comes first in the JSON, but config is printed first because describe()
    // asks in that order.
    QTest::newRow("both acknowledgements")
        << QByteArray(R"({"writeFirmwareId":102,"writeConfigId":101,"status":"ok"})")
        << "ID=0 Version= fwName= IP= MAC= writeConfigId=101 writeFirmwareId=102 status=ok config firmware";
    QTest::newRow("report and acknowledgement")
        << QByteArray(R"({"ID":101,"writeConfigId":101,"status":"ok"})")
        << "ID=101 Version= fwName= IP= MAC= writeConfigId=101 writeFirmwareId=0 status=ok report config";
    // Both write ids default to 0, which is below 100, so a lone ok acknowledges nothing.
    QTest::newRow("status ok alone") << QByteArray(R"({"status":"ok"})")
                                     << "ID=0 Version= fwName= IP= MAC= writeConfigId=0 writeFirmwareId=0 status=ok";

    QTest::newRow("invalid JSON") << QByteArray(R"({"ID":120)") << "not an object";
    QTest::newRow("trailing garbage") << QByteArray(R"({"ID":120} x)") << "not an object";
    QTest::newRow("top level an array") << QByteArray(R"([{"ID":120}])") << "not an object";
    QTest::newRow("top level a number") << QByteArray("120") << "not an object";
    QTest::newRow("plain word") << QByteArray("hello") << "not an object";
    QTest::newRow("empty") << QByteArray() << "not an object";
    // Only the bytes before the zero are parsed. Had the rest been included, this would be refused
    // like the trailing garbage row, or the second object's 130 would show up.
    QTest::newRow("bytes after a zero byte")
        << joinedByZero(R"({"ID":120})", R"({"ID":130,"writeConfigId":130,"status":"ok"})")
        << "ID=120 " + emptyFields + " report";
    // What stands before the zero is the unfinished {"ID": and so the number after it cannot
    // complete the object.
    QTest::newRow("zero byte cuts the object") << joinedByZero(R"({"ID":)", " 120}") << "not an object";
    // Nothing stands before the zero, so this comes out the same as the empty datagram, although a
    // valid object follows.
    QTest::newRow("leading zero byte") << joinedByZero("", R"({"ID":120})") << "not an object";
}

void TestReceiver::decoding()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, expected);
    QCOMPARE(describe(decodeStatusDatagram(datagram)), expected);
}

void TestReceiver::decodingKeepsNothingOfTheBytesAfterAZero()
{
    // The length is given because the constructor would otherwise stop at the zero and the tail
    // would never reach the decoder: 10 bytes of JSON, the zero and 4 bytes of tail make 15.
    QCOMPARE(decodeStatusDatagram(QByteArray("{\"ID\":120}\0tail", 15)).text, QByteArray("{\"ID\":120}"));
    QCOMPARE(decodeStatusDatagram(QByteArray("\0tail", 5)).text, QByteArray());
    QCOMPARE(decodeStatusDatagram("hello").text, QByteArray("hello"));
    // Never an acknowledgement or report from what is not an object.
    const StatusDatagram d = decodeStatusDatagram(R"([{"ID":120,"writeConfigId":101,"status":"ok"}])");
    // The object inside the array would satisfy the report and configuration checks if it were the
    // top level. The predicates have to stay false even for a caller who does not look at isObject
    // first.
    QVERIFY(!d.reportsDevice(100) && !d.acknowledgesConfiguration(100) && !d.acknowledgesFirmware(100));
}

// Covers a receiver created while no application object existed yet. It must show its status at
// once and still hear datagrams when the event loop runs later.
void TestReceiver::receiverBuiltBeforeTheApplicationHears()
{
    NETNS_REQUIRE();
    QVERIFY(earlyReceiver);
    QCOMPARE(earlyReceiver->status(), listening);
    SignalLog log(earlyReceiver);
    StationEnd station;
    QVERIFY(station.socket.isReady());
    // The first pass of the event loop opens its socket.
    QCoreApplication::processEvents();
    QVERIFY(station.socket.sendToGroup(fullReport));
    QTRY_COMPARE_WITH_TIMEOUT(log.entries.size(), 2, 2000);
    // The signal passes the MAC before the IP, the reverse of their order in the JSON.
    QCOMPARE(log.entries, (QStringList{"statusChangedJson(120, 1.2, a.bin, 00:11:22:33:44:55, 192.168.0.20)",
                                       "statusChanged()"}));
    // The tests that follow build their own receivers. Some of them delete this pointer again,
    // which does nothing once it is null, so that they also work when run alone.
    delete earlyReceiver;
    earlyReceiver = nullptr;
}

void TestReceiver::constructionBindsAndListens()
{
    NETNS_REQUIRE();
    // Has to be registered before the receiver is built, since the message is written during
    // construction. Qt Test fails the test if the message never comes, so this line is a check
    // too. The text must match letter for letter, spelling included.
    QTest::ignoreMessage(QtDebugMsg, "Bind succesfull to port 65215");
    Receiver receiver;
    QCOMPARE(receiver.status(), listening);
    // Before any card is chosen it hears the default interface.
    QSignalSpy changed(&receiver, &Receiver::statusChanged);
    StationEnd station;
    QVERIFY(station.socket.sendToGroup("hello"));
    QVERIFY(changed.wait(2000));
    QCOMPARE(receiver.status(), QStringLiteral("Received datagram: \"hello\""));
}

// The columns are the bytes sent, the signals expected in order with their arguments, and the text
// the status must show between its quotes.
void TestReceiver::emitsForEachKindOfDatagram_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QStringList>("expectedSignals");
    QTest::addColumn<QString>("status");

    QTest::newRow("device report") << fullReport
                                   << QStringList{"statusChangedJson(120, 1.2, a.bin, 00:11:22:33:44:55, 192.168.0.20)",
                                                  "statusChanged()"}
                                   << QString::fromLatin1(fullReport);
    // A datagram that is no device report still changes the status, so statusChanged() is expected
    // alone.
    QTest::newRow("ID 99") << QByteArray(R"({"ID":99,"IP":"192.168.0.20"})") << QStringList{"statusChanged()"}
                           << R"({"ID":99,"IP":"192.168.0.20"})";
    QTest::newRow("ID 100") << QByteArray(R"({"ID":100})")
                            << QStringList{"statusChangedJson(100, , , , )", "statusChanged()"} << R"({"ID":100})";
    QTest::newRow("ID as the text 150") << QByteArray(R"({"ID":"150","MAC":"m"})")
                                        << QStringList{"statusChangedJson(150, , , m, )", "statusChanged()"}
                                        << R"({"ID":"150","MAC":"m"})";
    // The id is passed on after conversion to a number: "0150" leaves the receiver as 150, while
    // the status keeps the text as it was sent.
    QTest::newRow("ID text with a leading zero is passed on as a number")
        << QByteArray(R"({"ID":"0150"})") << QStringList{"statusChangedJson(150, , , , )", "statusChanged()"}
        << R"({"ID":"0150"})";
    QTest::newRow("configuration stored") << QByteArray(R"({"writeConfigId":101,"status":"ok"})")
                                          << QStringList{"statusConfigurationLoad(101)", "statusChanged()"}
                                          << R"({"writeConfigId":101,"status":"ok"})";
    QTest::newRow("configuration, OK in capitals") << QByteArray(R"({"writeConfigId":101,"status":"OK"})")
                                                   << QStringList{"statusChanged()"}
                                                   << R"({"writeConfigId":101,"status":"OK"})";
    QTest::newRow("firmware stored") << QByteArray(R"({"writeFirmwareId":102,"status":"ok"})")
                                     << QStringList{"statusFirmwareLoad(102)", "statusChanged()"}
                                     << R"({"writeFirmwareId":102,"status":"ok"})";
    QTest::newRow("firmware of device 99") << QByteArray(R"({"writeFirmwareId":99,"status":"ok"})")
                                           << QStringList{"statusChanged()"}
                                           << R"({"writeFirmwareId":99,"status":"ok"})";
    // The order of signals is fixed, report then configuration then firmware, and does not follow
    // the order of the keys.
    QTest::newRow("both acknowledgements, configuration first")
        << QByteArray(R"({"writeFirmwareId":102,"status":"ok","writeConfigId":101})")
        << QStringList{"statusConfigurationLoad(101)", "statusFirmwareLoad(102)", "statusChanged()"}
        << R"({"writeFirmwareId":102,"status":"ok","writeConfigId":101})";
    QTest::newRow("report before acknowledgements")
        << QByteArray(R"({"ID":104,"writeConfigId":104,"writeFirmwareId":104,"status":"ok"})")
        << QStringList{"statusChangedJson(104, , , , )", "statusConfigurationLoad(104)", "statusFirmwareLoad(104)",
                       "statusChanged()"}
        << R"({"ID":104,"writeConfigId":104,"writeFirmwareId":104,"status":"ok"})";
    QTest::newRow("invalid JSON") << QByteArray(R"({"ID":120,)") << QStringList{"statusChanged()"}
                                  << R"({"ID":120,)";
    QTest::newRow("top level an array") << QByteArray(R"([{"ID":120}])") << QStringList{"statusChanged()"}
                                        << R"([{"ID":120}])";
    QTest::newRow("plain word") << QByteArray("hello") << QStringList{"statusChanged()"} << "hello";
    // The status text ends at the zero byte too, and the acknowledgement behind it raises no
    // signal.
    QTest::newRow("bytes after a zero byte")
        << joinedByZero(R"({"ID":120})", R"({"writeConfigId":130,"status":"ok"})")
        << QStringList{"statusChangedJson(120, , , , )", "statusChanged()"} << R"({"ID":120})";
}

void TestReceiver::emitsForEachKindOfDatagram()
{
    NETNS_REQUIRE();
    QFETCH(QByteArray, datagram);
    QFETCH(QStringList, expectedSignals);
    QFETCH(QString, status);

    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    SignalLog log(&receiver);
    StationEnd station;
    QVERIFY(station.socket.sendToGroup(datagram));
    // In every row statusChanged() is the last signal of the datagram, so once it has come the
    // others are already in the log.
    QTRY_COMPARE_WITH_TIMEOUT(log.count("statusChanged"), 1, 2000);
    // Comparing the whole list also catches signals that should not have been emitted.
    QCOMPARE(log.entries, expectedSignals);
    QCOMPARE(receiver.status(), "Received datagram: \"" + status + "\"");
}

void TestReceiver::statusTextIsReadAsLatin1()
{
    NETNS_REQUIRE();
    Receiver receiver;
    QSignalSpy changed(&receiver, &Receiver::statusChanged);
    StationEnd station;
    // The single byte e9 is é in Latin-1 but is not valid UTF-8 here. The expected text below
    // writes the same letter as the UTF-8 pair c3 a9.
    QVERIFY(station.socket.sendToGroup("caf\xe9"));
    QVERIFY(changed.wait(2000));
    QCOMPARE(receiver.status(), QString::fromUtf8("Received datagram: \"caf\xc3\xa9\""));
}

void TestReceiver::emptyDatagramIsConsumed()
{
    NETNS_REQUIRE();
    Receiver receiver;
    SignalLog log(&receiver);
    StationEnd station;
    QVERIFY(station.socket.sendToGroup(QByteArray()));
    // Sent behind the empty datagram to show that the queue moves on: if the empty one stayed at
    // the head of the socket, this report would never be read.
    QVERIFY(station.socket.sendToGroup(R"({"ID":100})"));
    QTRY_COMPARE_WITH_TIMEOUT(log.count("statusChanged"), 2, 2000);
    QCOMPARE(log.entries, (QStringList{"statusChanged()", "statusChangedJson(100, , , , )", "statusChanged()"}));
}

void TestReceiver::logLinesShowControlCharactersEscaped()
{
    NETNS_REQUIRE();
    Receiver receiver;
    QSignalSpy changed(&receiver, &Receiver::statusChanged);
    StationEnd station;
    // A raw string, so the backslashes are real characters of the log line: the escape byte 1b is
    // shown as \x1b and the newline 0a as \x0a.
    QTest::ignoreMessage(QtDebugMsg, R"(hi\x1b[2J\x0athere)");
    QVERIFY(station.socket.sendToGroup("hi\x1b[2J\nthere"));
    QVERIFY(changed.wait(2000));
    QTest::ignoreMessage(QtDebugMsg, R"({"ID":120,"Version":"a\u001bb"})");
    QTest::ignoreMessage(QtDebugMsg, R"(Version: a\x1bb)");
    QVERIFY(station.socket.sendToGroup(R"({"ID":120,"Version":"a\u001bb"})"));
    QVERIFY(changed.wait(2000));
}

void TestReceiver::longDatagramsAreLoggedCutShort()
{
    NETNS_REQUIRE();
    delete earlyReceiver; // its lines would be among these
    earlyReceiver = nullptr;
    Receiver receiver;
    QSignalSpy reports(&receiver, &Receiver::statusChangedJson);
    StationEnd station;
    const QByteArray version(20000, 'v');
    // Each of the 15000 letters takes two bytes in UTF-8 and the escape character one: 2 * 15000 +
    // 1 = 30001.
    const QString fwName = QString(15000, QChar(0x0444)) + QStringLiteral("\x1b"); // 30,001 bytes of UTF-8
    const QByteArray datagram = R"({"ID":120,"Version":")" + version + R"(","fwName":")"
        + QString(15000, QChar(0x0444)).toUtf8() + R"(\u001b","IP":"192.0.2.2","MAC":"m"})";
    // Starts only after the receiver is built, so that nothing logged during construction adds to
    // the six lines counted below.
    LogCapture log("configurator.net");
    QVERIFY(station.socket.sendToGroup(datagram));
    QVERIFY(reports.wait(2000));
    // The report itself is whole.
    QCOMPARE(reports.at(0).at(1).toString(), QString::fromLatin1(version));
    QCOMPARE(reports.at(0).at(2).toString(), fwName);

    const QStringList lines = log.lines();
    // One line for the raw datagram and one for each of ID, Version, fwName, IP and MAC.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QString::fromLatin1(datagram.left(256)) + QStringLiteral(" \u2026 (%1 bytes)").arg(datagram.size()));
    QCOMPARE(lines.at(1), QStringLiteral("ID: 120"));
    QCOMPARE(lines.at(2), QStringLiteral("Version: ") + QString(256, QLatin1Char('v')) + QStringLiteral(" \u2026 (20000 bytes)"));
    // The cut is made at 256 characters while the size is given in bytes, so 256 two-byte letters
    // remain and the total reads 30001.
    QCOMPARE(lines.at(3), QStringLiteral("fwName: ") + QString(256, QChar(0x0444)) + QStringLiteral(" \u2026 (30001 bytes)"));
    QCOMPARE(lines.at(4), QStringLiteral("IP: 192.0.2.2"));
    QCOMPARE(lines.at(5), QStringLiteral("MAC: m"));
}

void TestReceiver::datagramLinesAreWrittenForAHundredDatagramsASecond()
{
    NETNS_REQUIRE();
    delete earlyReceiver;
    earlyReceiver = nullptr;
    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    StationSocket probe(QStringLiteral("sta0"));
    StationEnd station;
    QSignalSpy changed(&receiver, &Receiver::statusChanged);
    LogCapture log("configurator.net");
    // Three bursts, each taken before the next: the socket's buffer holds them.
    const int count = 150;
    // Ids run from 1000 to 1149 in bursts of 50. All three have to fit into one second of the log
    // limit, otherwise more than 100 of them would be logged.
    for (int i = 0; i < count; i += 50) {
        for (int k = i; k < i + 50; ++k)
            QVERIFY(station.socket.sendToGroup("{\"ID\":" + QByteArray::number(1000 + k) + "}"));
        // When the probe has taken its 50, the burst has crossed the wire. The wait below then
        // lets the receiver empty its own socket before the next burst.
        QCOMPARE(probe.receive(50).size(), 50);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), i + 50, 2000);
    }
    // Picks the first line of each logged datagram and the summary line, leaving out the lines for
    // single keys such as "ID: 1099".
    const auto datagramLines = [&log] {
        QStringList out;
        for (const QString &l : log.lines())
            if (l.startsWith(QLatin1String("{\"ID\":")) || l.endsWith(QLatin1String("not logged")))
                out << l;
        return out;
    };
    QStringList lines = datagramLines();
    // The next checks assume that this constant is 100: the first hundred ids are 1000 to 1099,
    // and 50 of the 150 remain unlogged.
    QCOMPARE(lines.size(), Receiver::kLoggedDatagramsPerSecond);
    QCOMPARE(lines.first(), QStringLiteral("{\"ID\":1000}"));
    QCOMPARE(lines.last(), QStringLiteral("{\"ID\":1099}"));
    // Each logged datagram has all its lines.
    QCOMPARE(log.lines().count(QStringLiteral("ID: 1099")), 1);
    // Ids 1100 to 1149 fell past the limit. Their key lines must be missing as well, not just
    // their datagram lines.
    QCOMPARE(log.lines().filter(QStringLiteral("ID: 11")).size(), 0);

    // A second later the count comes first, then the datagram.
    QTest::qWait(1050);
    QVERIFY(station.socket.sendToGroup(R"({"ID":2000})"));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), count + 1, 2000);
    lines = datagramLines();
    // Skips the hundred lines already checked. The summary counts 150 - 100 = 50 and is written
    // when the next datagram arrives.
    QCOMPARE(lines.mid(Receiver::kLoggedDatagramsPerSecond),
             (QStringList{QStringLiteral("50 datagrams not logged"), QStringLiteral("{\"ID\":2000}")}));
    // MAC is the last key logged for a datagram. It is empty here because the JSON has none, and
    // the line keeps its trailing space.
    QCOMPARE(log.lines().last(), QStringLiteral("MAC: "));
}

void TestReceiver::allPendingDatagramsInOneCallInOrder()
{
    NETNS_REQUIRE();
    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    // Takes the same datagrams at sta0: when it has them all, so has the receiver.
    StationSocket probe(QStringLiteral("sta0"));
    QVERIFY(probe.isReady());
    StationEnd station;
    SignalLog log(&receiver);
    const QList<QByteArray> sent{R"({"ID":101})", "word", R"({"writeConfigId":102,"status":"ok"})",
                                 R"({"ID":103,"IP":"i"})"};
    for (const QByteArray &d : sent)
        QVERIFY(station.socket.sendToGroup(d));
    QCOMPARE(probe.receive(sent.size()).size(), sent.size());

    // No event loop has run since: they are all waiting.
    receiver.processPendingDatagrams();
    // Seven entries for four datagrams: the two reports and the acknowledgement give two each, the
    // plain word only statusChanged().
    QCOMPARE(log.entries,
             (QStringList{"statusChangedJson(101, , , , )", "statusChanged()", "statusChanged()",
                          "statusConfigurationLoad(102)", "statusChanged()", "statusChangedJson(103, , , , i)",
                          "statusChanged()"}));
    QCOMPARE(receiver.status(), QStringLiteral("Received datagram: \"{\"ID\":103,\"IP\":\"i\"}\""));
    // Lets the event loop run, so that a socket notification still outstanding gets its chance. It
    // must find nothing left and repeat nothing.
    QTest::qWait(50);
    QCOMPARE(log.entries.size(), 7);
}

void TestReceiver::floodIsHandledInTurnsWithoutLosingOrder()
{
    NETNS_REQUIRE();
    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    StationSocket probe(QStringLiteral("sta0"));
    StationEnd station;
    QSignalSpy reports(&receiver, &Receiver::statusChangedJson);
    const int count = 100;
    for (int i = 0; i < count; ++i)
        QVERIFY(station.socket.sendToGroup("{\"ID\":" + QByteArray::number(1000 + i) + "}"));
    QCOMPARE(probe.receive(count).size(), count);

    // One call does not take them all: the window gets its turn in between.
    receiver.processPendingDatagrams();
    // Only the two bounds are checked, some but not all, so the size of one turn may change as
    // long as it stays below 100.
    QVERIFY(reports.count() > 0);
    QVERIFY(reports.count() < count);
    // The socket notifies again for the rest.
    QTRY_COMPARE_WITH_TIMEOUT(reports.count(), count, 2000);
    // Report i must carry id 1000 + i, which shows that nothing was lost, doubled or swapped
    // between the turns.
    for (int i = 0; i < count; ++i)
        QCOMPARE(reports.at(i).at(0).toString(), QString::number(1000 + i));
}

void TestReceiver::setCardKeepsListening_data()
{
    QTest::addColumn<QString>("card");
    QTest::newRow("the chosen card") << "sta0";
    QTest::newRow("empty name") << "";
    QTest::newRow("unknown name") << "usb-gone";
}

void TestReceiver::setCardKeepsListening()
{
    NETNS_REQUIRE();
    QFETCH(QString, card);
    Receiver receiver;
    SignalLog log(&receiver);
    StationEnd station;
    QVERIFY(station.socket.sendToGroup("before"));
    QTRY_COMPARE_WITH_TIMEOUT(log.entries.size(), 1, 2000);
    QCOMPARE(receiver.status(), QStringLiteral("Received datagram: \"before\""));

    // Only an unknown name is reported in the log; the empty name is accepted as no choice. The
    // message has to be registered before setCard() writes it.
    if (card == QLatin1String("usb-gone"))
        QTest::ignoreMessage(QtDebugMsg, "No network card named \"usb-gone\", listening on the default interface");
    receiver.setCard(card);
    QCOMPARE(receiver.status(), listening);
    // The single entry is the one from "before".
    QCOMPARE(log.entries, QStringList{"statusChanged()"}); // no signal for the reset

    QVERIFY(station.socket.sendToGroup(R"({"ID":110,"IP":"192.0.2.2"})"));
    QTRY_COMPARE_WITH_TIMEOUT(log.entries.size(), 3, 2000);
    QCOMPARE(log.entries,
             (QStringList{"statusChanged()", "statusChangedJson(110, , , , 192.0.2.2)", "statusChanged()"}));
    // The socket it left is gone: nothing comes twice.
    QTest::qWait(50);
    QCOMPARE(log.entries.size(), 3);

    // Choosing again replaces the socket again.
    receiver.setCard(QStringLiteral("sta0"));
    QVERIFY(station.socket.sendToGroup(R"({"ID":111})"));
    QTRY_COMPARE_WITH_TIMEOUT(log.entries.size(), 5, 2000);
    QTest::qWait(50);
    QCOMPARE(log.entries.size(), 5);
}

void TestReceiver::failedBindIsLoggedAndSetCardRecovers()
{
    NETNS_REQUIRE();
    delete earlyReceiver; // when run alone
    earlyReceiver = nullptr;
    // Something holds the port and shares it with nobody.
    QUdpSocket blocker;
    // An exclusive bind fails while any other socket holds the port, which is why the early
    // receiver has to be gone first. While the blocker is open, the receiver cannot bind either.
    QVERIFY(blocker.bind(QHostAddress::AnyIPv4, 65215, QAbstractSocket::DontShareAddress));
    QTest::ignoreMessage(QtDebugMsg, "Bind failed to port 65215");
    Receiver receiver;
    QCOMPARE(receiver.status(), listening);
    // One call covers one message, so the second failed attempt needs its own.
    QTest::ignoreMessage(QtDebugMsg, "Bind failed to port 65215");
    receiver.setCard(QStringLiteral("sta0"));
    QCOMPARE(receiver.status(), listening);

    blocker.close();
    // The card is the same as in the failed attempt. setCard() has to open a new socket all the
    // same, since this is how the receiver recovers once the port is free.
    receiver.setCard(QStringLiteral("sta0"));
    SignalLog log(&receiver);
    StationEnd station;
    QVERIFY(station.socket.sendToGroup(R"({"ID":120})"));
    QTRY_COMPARE_WITH_TIMEOUT(log.entries.size(), 2, 2000);
    QCOMPARE(log.entries, (QStringList{"statusChangedJson(120, , , , )", "statusChanged()"}));
}

void TestReceiver::failedJoinOnACardIsLogged()
{
    NETNS_REQUIRE();
    // A card without an IPv4 address cannot join the group.
    QVERIFY(NetNamespace::ip({"link", "add", "bare0", "type", "veth", "peer", "name", "bare1"}));
    QVERIFY(NetNamespace::ip({"link", "set", "bare0", "up"}));
    Receiver receiver;
    // The reason after the colon comes from the system and may vary, so the pattern only asks that
    // there is one. The dots of the group address are escaped to match literally.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(R"(^Join of 232\.0\.0\.0 failed on card "bare0": .+)"));
    receiver.setCard(QStringLiteral("bare0"));
    QCOMPARE(receiver.status(), listening);
    // Deleting one end of a veth pair removes the other end with it.
    NetNamespace::ip({"link", "del", "bare0"});
}

void TestReceiver::statusTextsAreTranslated()
{
    NETNS_REQUIRE();
    QTranslator russian;
    QVERIFY(russian.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
    // Must come before the receiver is built, because its first status text is already expected in
    // Russian.
    QCoreApplication::installTranslator(&russian);
    Receiver receiver;
    QCOMPARE(receiver.status(), QString::fromUtf8("Прослушивание многоадресных сообщений"));
    QSignalSpy changed(&receiver, &Receiver::statusChanged);
    StationEnd station;
    QVERIFY(station.socket.sendToGroup("hello"));
    // The result is kept instead of being checked at once: a failing QVERIFY returns from the
    // function, and the translator should be removed before that.
    const bool came = changed.wait(2000);
    QCoreApplication::removeTranslator(&russian);
    QVERIFY(came);
    QCOMPARE(receiver.status(), QString::fromUtf8("Получена датаграмма: \"hello\""));
}

int main(int argc, char *argv[])
{
    // A socket belongs to the network namespace its process is in when it is created, so this has
    // to run before the veth pair and the first receiver.
    NetNamespace::enterAtStart();
    // The pair first, so that the early receiver's default interface is sta0.
    // No receiver at all outside a namespace: joining the group would speak
    // on the machine's own network.
    if (NetNamespace::available()) {
        // Without the pair the socket tests have no wire to use, so the program ends with an error
        // before running a single test.
        if (!NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"))
            return 1;
        // Stays null when no namespace is available. Otherwise the first test that needs it gone
        // deletes it.
        earlyReceiver = new Receiver;
    }
    QCoreApplication app(argc, argv);
    TestReceiver tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_receiver.moc"
