// The reader refuses documents that name a member twice in one object: Qt's
// parser leaks the first value of such a member, so a station or a crafted
// file could grow memory with every message.
#include "common/JsonRead.h"
#include "common/ProjectDocument.h"
#include "delivery/SerialFraming.h"
#include "net/StatusDatagram.h"

#include <QJsonObject>
#include <QtTest>

class TestJsonRead : public QObject
{
    Q_OBJECT

private slots:
    void repeatedMembers_data();
    void repeatedMembers();
    void everyReaderRefusesThem();
};

void TestJsonRead::repeatedMembers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("offset");

    QTest::newRow("top level, container first") << QByteArray(R"({"ID":120,"x":[1,2],"x":0})") << 20;
    QTest::newRow("nested object") << QByteArray(R"({"a":{"b":1,"b":{}}})") << 12;
    QTest::newRow("same name written with an escape") << QByteArray(R"({"ab":1,"a\u0062":2})") << 8;
    QTest::newRow("same name in two objects") << QByteArray(R"([{"a":1},{"a":2}])") << -1;
    QTest::newRow("name equal to a value") << QByteArray(R"({"a":"a","b":"a"})") << -1;
    QTest::newRow("strings in an array") << QByteArray(R"({"a":["a","a"]})") << -1;
    QTest::newRow("escaped quote in a name") << QByteArray(R"({"a\"b":1,"a\"c":2})") << -1;
    QTest::newRow("nested names do not meet outer ones") << QByteArray(R"({"a":{"a":{"a":1}},"b":2})") << -1;
    QTest::newRow("a project file") << QByteArray(R"({ "groupsAll" : [  ], "stationsAll" : [  ] })") << -1;
    // Qt compares names only up to a raw NUL: these two are one member to it.
    QTest::newRow("raw NUL in names") << QByteArray("{\"\0m\":{\"\":5},\"\0D\":\"\"}", 21) << 1;
    QTest::newRow("raw NUL in one name") << QByteArray("{\"x\0b\":1}", 10) << 1;
    QTest::newRow("escaped NUL in names") << QByteArray(R"({"x\u0000b":1,"x\u0000c":2})") << -1;
    QTest::newRow("raw NUL in a value") << QByteArray("{\"a\":\"x\0y\"}", 12) << -1;
    QTest::newRow("not JSON") << QByteArray(R"({"a":)") << -1;
    QTest::newRow("unterminated name") << QByteArray(R"({"a)") << -1;
}

void TestJsonRead::repeatedMembers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, offset);
    QCOMPARE(repeatedMemberOffset(text), offset);

    QJsonParseError error;
    const QJsonDocument doc = parseJson(text, &error);
    if (offset >= 0) {
        QVERIFY(doc.isNull());
        QCOMPARE(error.error, QJsonParseError::IllegalValue);
        QCOMPARE(error.offset, offset);
    } else {
        QJsonParseError qtError;
        QCOMPARE(doc, QJsonDocument::fromJson(text, &qtError));
        QCOMPARE(error.error, qtError.error);
    }
}

void TestJsonRead::everyReaderRefusesThem()
{
    // A station report, a serial answer and a project file, each with a member
    // named twice, count as unreadable.
    const StatusDatagram d = decodeStatusDatagram(R"({"ID":120,"IP":"1.1.1.1","IP":"2.2.2.2"})");
    QVERIFY(!d.isObject);
    QVERIFY(!d.reportsDevice(100));
    QVERIFY(decodeStatusDatagram(R"({"ID":120,"IP":"1.1.1.1"})").reportsDevice(100));

    QVERIFY(!serialAnswerConfirms(R"({"status":"ok","writeConfigId":100,"status":"ok"})", 100));
    QVERIFY(serialAnswerConfirms(R"({"status":"ok","writeConfigId":100})", 100));

    const ParsedProject twice = parseProjectDocument(R"({"groupsAll":[],"stationsAll":[],"stationsAll":[]})");
    QVERIFY(!twice.ok);
    QVERIFY2(twice.error.contains(QLatin1String("twice")), qPrintable(twice.error));
    QVERIFY(parseProjectDocument(R"({"groupsAll":[],"stationsAll":[]})").ok);
}

QTEST_GUILESS_MAIN(TestJsonRead)
#include "tst_json_read.moc"
