// The configuration document of a station and its frames, byte for byte.
#include "Builders.h"
#include "common/JsonText.h"
#include "delivery/StationConfig.h"
#include "LogCapture.h"
#include "site/RoundResults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Goes down by fixed positions to the first key of the first station, so the document must contain
// at least one station with at least one key.
QJsonObject firstKeyEntry(const QByteArray &document)
{
    return QJsonDocument::fromJson(document)
        .object()["stationsAll"].toArray()[0].toObject()["keys"].toArray()[0].toObject();
}

// A frame is a JSON document of its own. If it does not parse, the result is an empty object, from
// which toInt() reads 0 and toString() an empty text; the warning is then what tells a broken
// frame from one with wrong values.
QJsonObject parse(const QByteArray &frame)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(frame, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << error.errorString() << frame;
    return doc.object();
}

} // namespace

// The tests follow a configuration along its path: buildStationConfig() turns the project's texts
// into numbers or gives nothing, serializeStationConfig() writes the document, and
// makeConfigFrames() cuts it into numbered JSON frames. planConfigurationWrite() goes the same way
// for a list of stations but only counts, so its totals are checked against frames made by the
// real functions.
class TestStationConfig : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void aWritePlanCountsEveryStationsFrames();
    void aWritePlanNamesWhatCannotBeBuiltWithoutALogLine();
    void aWritePlanOfTwentyThousandStations();
    void durationsAsTheWindowsSayThem_data();
    void durationsAsTheWindowsSayThem();
    void keyEntries_data();
    void keyEntries();
    void failuresStopTheBuild_data();
    void failuresStopTheBuild();
    void stationAndGroupNumbersIgnoreThePrefix();
    void streamingFormMatchesTheTree();
    void framing_data();
    void framing();
    void framesJoinBackToTheDocument();
    void nonAsciiAddressIsEscaped();
};

void TestStationConfig::workedExample()
{
    // A station with no keys in a project with no groups: both lists still appear in the document,
    // as empty arrays.
    const auto config
        = buildStationConfig(QStringLiteral("CID 100"), {Kit::station("KVT16-1", "CID 100", "192.168.0.100")}, {});
    QVERIFY(config);
    const QByteArray doc = serializeStationConfig(*config);
    QCOMPARE(doc,
             QByteArray("{ \"groupsAll\" : [  ], \"ownId\" : 100, \"stationsAll\" : [ { \"keys\" : [  ], \"name\" : "
                        "{ \"gateway\" : \"0.0.0.0\", \"id\" : 100, \"ip\" : \"192.168.0.100\", \"mask\" : "
                        "\"255.255.255.0\" } } ] }"));
    QCOMPARE(doc.size(), 174);

    const QVector<QByteArray> udp = makeConfigFrames(doc, QStringLiteral("CID 100"), 256);
    QCOMPARE(udp.size(), 1);
    // A frame is longer than the piece it carries: the 174 bytes hold 24 quotes, which escaping
    // makes 198, and the fields around them add 79, which gives 277.
    QCOMPARE(udp[0].size(), 277);
    QByteArray escaped = doc;
    escaped.replace("\"", "\\\"");
    QCOMPARE(escaped.size(), 198);
    QCOMPARE(udp[0], "{ \"all\" : 0, \"config\" : \"" + escaped + "\", \"number\" : 0, \"size\" : 174, \"writeConfigId\" : 100 }");

    // 174 bytes cut at 128 leave 46 for the second frame. "all" is the number of the last frame,
    // so two frames say 1.
    const QVector<QByteArray> serial = makeConfigFrames(doc, QStringLiteral("CID 100"), 128);
    QCOMPARE(serial.size(), 2);
    const QJsonObject f0 = parse(serial[0]), f1 = parse(serial[1]);
    QCOMPARE(f0["all"].toInt(), 1);
    QCOMPARE(f0["size"].toInt(), 128);
    QCOMPARE(f1["number"].toInt(), 1);
    QCOMPARE(f1["size"].toInt(), 46);
    // Parsing removes the escapes, so the pieces join to the exact document.
    QCOMPARE((f0["config"].toString() + f1["config"].toString()).toLatin1(), doc);
}

void TestStationConfig::keyEntries_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("assigned");
    // In the order link, function, type, assign. The type is 0 for a station (CID) and 1 for a
    // group (GR), and assign is the number after that prefix.
    QTest::addColumn<QVector<int>>("linkFunctionTypeAssign");

    using V = QVector<int>;
    QTest::newRow("duplex to a station") << "1" << "CID 120" << V{2, 1, 0, 120};
    QTest::newRow("group communication") << "2" << "GR 3" << V{0, 2, 1, 3};
    // Functions that take no assignment write 0 for both type and assign, so the text is dropped
    // even when it names a valid station.
    QTest::newRow("circular bond ignores the assignment") << "3" << "CID 120" << V{0, 3, 0, 0};
    QTest::newRow("conference call") << "4" << "" << V{0, 4, 0, 0};
    QTest::newRow("telephone, any assignment text") << "5" << "nonsense" << V{0, 5, 0, 0};
    // Simplex and duplex share function 1 in the document and differ in the link: 1 here, 2 for
    // duplex.
    QTest::newRow("simplex to a group") << "6" << "GR 4" << V{1, 1, 1, 4};
    QTest::newRow("hung up") << "7" << "GR 4" << V{0, 7, 0, 0};
    // The text is split at commas as well as spaces and the second part is the number: "CID,130 x"
    // gives 130, and the "x" is ignored.
    QTest::newRow("assignment with extra parts") << "1" << "CID,130 x" << V{2, 1, 0, 130};
    QTest::newRow("range is not checked") << "1" << "CID 5" << V{2, 1, 0, 5};
}

void TestStationConfig::keyEntries()
{
    QFETCH(QString, function);
    QFETCH(QString, assigned);
    QFETCH(QVector<int>, linkFunctionTypeAssign);

    Station s = Kit::station("KVT16-1", "CID 100", "192.168.0.100");
    // The last two texts are the priority, 8, and the mode, 1; different numbers in each field
    // reveal a mix-up.
    s.keys = {Kit::key("7", function, assigned, "8", "1")};
    const auto config = buildStationConfig(QStringLiteral("CID 100"), {s}, {});
    QVERIFY(config);
    const QJsonObject k = firstKeyEntry(serializeStationConfig(*config));
    // QJsonObject returns its keys sorted, hence this order. "prioriry" is how the document spells
    // the field, and the comparison holds it to that.
    QCOMPARE(k.keys(), (QStringList{"assign", "function", "key", "link", "mode", "prioriry", "type"}));
    QCOMPARE(k["link"].toInt(), linkFunctionTypeAssign[0]);
    QCOMPARE(k["function"].toInt(), linkFunctionTypeAssign[1]);
    QCOMPARE(k["type"].toInt(), linkFunctionTypeAssign[2]);
    QCOMPARE(k["assign"].toInt(), linkFunctionTypeAssign[3]);
    QCOMPARE(k["key"].toInt(), 7);
    QCOMPARE(k["mode"].toInt(), 1);
    QCOMPARE(k["prioriry"].toInt(), 8);
}

// Each row spoils one value of a project that would otherwise build, so the message shows which
// check stopped it. Function 3 serves as the neutral choice because it needs no assignment.
void TestStationConfig::failuresStopTheBuild_data()
{
    QTest::addColumn<QString>("ownId");
    QTest::addColumn<QString>("stationId");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("groupId");
    QTest::addColumn<QString>("memberId");
    QTest::addColumn<QString>("message");

    // With no separator there is no second part to take the number from.
    QTest::newRow("own id without separator") << "CID105" << "CID 100" << "3" << "" << "GR 0" << "CID 100"
                                              << "Something went wrong, own ID fail";
    QTest::newRow("empty own id") << "" << "CID 100" << "3" << "" << "GR 0" << "CID 100"
                                  << "Something went wrong, own ID fail";
    QTest::newRow("station id") << "CID 100" << "CID" << "3" << "" << "GR 0" << "CID 100"
                                << "Something went wrong, a name ID for stations";
    QTest::newRow("unknown function") << "CID 100" << "CID 100" << "9" << "" << "GR 0" << "CID 100"
                                      << "Something went wrong, a function for keys";
    QTest::newRow("empty function") << "CID 100" << "CID 100" << "" << "CID 101" << "GR 0" << "CID 100"
                                    << "Something went wrong, a function for keys";
    // Function 2 needs an assignment, whereas function 3 in the rows around it does without.
    QTest::newRow("group communication without assignment") << "CID 100" << "CID 100" << "2" << "" << "GR 0"
                                                            << "CID 100" << "Something went wrong, CID ID for stations";
    // In an assignment the prefix decides the type, so anything but CID or GR is refused. Station
    // and group numbers are read without looking at it, as stationAndGroupNumbersIgnoreThePrefix()
    // shows.
    QTest::newRow("assignment of another type") << "CID 100" << "CID 100" << "1" << "XX 5" << "GR 0" << "CID 100"
                                                << "Something went wrong, type for assign";
    QTest::newRow("group id") << "CID 100" << "CID 100" << "3" << "" << "GR" << "CID 100"
                              << "Something went wrong, a name ID for groups";
    QTest::newRow("member id") << "CID 100" << "CID 100" << "3" << "" << "GR 0" << ""
                               << "Something went wrong, a name ID for stations in groups";
}

void TestStationConfig::failuresStopTheBuild()
{
    QFETCH(QString, ownId);
    QFETCH(QString, stationId);
    QFETCH(QString, function);
    QFETCH(QString, assigned);
    QFETCH(QString, groupId);
    QFETCH(QString, memberId);
    QFETCH(QString, message);

    Station s = Kit::station("KVT16-1", stationId, "192.168.0.100");
    s.keys = {Kit::key("1", function, assigned)};
    Station member = Kit::station("KVT16-1", memberId, "192.168.0.100");
    Group g{QStringLiteral("Group call 0"), groupId, {member}};
    // Has to come before the call. Qt Test also fails the test if the expected message does not
    // arrive, so this checks the log line as well as silencing it.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    QVERIFY(!buildStationConfig(ownId, {s}, {g}));
}

void TestStationConfig::stationAndGroupNumbersIgnoreThePrefix()
{
    // Every prefix here is an unexpected one for its place: "XX 3" still gives group 3, "GR 7"
    // station 7 and "GR 9" own id 9.
    Group g{QStringLiteral("g"),
            QStringLiteral("XX 3"),
            {Kit::station("KVT16-1", "GR 7", "192.168.0.100"), Kit::station("KVT16-1", "CID 101", "192.168.0.100")}};
    const auto config
        = buildStationConfig(QStringLiteral("GR 9"), {Kit::station("KVT16-1", "GR 7", "192.168.0.100")}, {g});
    QVERIFY(config);
    const QJsonObject doc = QJsonDocument::fromJson(serializeStationConfig(*config)).object();
    QCOMPARE(doc["ownId"].toInt(), 9);
    QCOMPARE(doc["stationsAll"].toArray()[0].toObject()["name"].toObject()["id"].toInt(), 7);
    // A group's own number is written under "number", while its members use "id" as stations do.
    const QJsonObject group = doc["groupsAll"].toArray()[0].toObject();
    QCOMPARE(group["name"].toObject()["number"].toInt(), 3);
    QCOMPARE(group["stations"].toArray()[1].toObject()["id"].toInt(), 101);
}

void TestStationConfig::streamingFormMatchesTheTree()
{
    Station a = Kit::station("KVT16-1", "CID 100", "192.168.0.100");
    // The keys include a number that is not one ("x"), a negative group and an empty priority and
    // mode, which both ways of writing must render alike.
    a.keys = {Kit::key("1", "1", "CID 101"), Kit::key("2", "2", "GR 0"), Kit::key("51", "5", ""),
              Kit::key("x", "6", "GR -1", "", "")};
    // Quotes inside the address check that both ways escape them in the same manner.
    Station b = Kit::station("KVT16-1", "CID 101", "10.0.0.\"1\"");
    b.keys = {Kit::key("3", "7", "")};
    // The second group has no members, which covers an empty list nested inside a group.
    const QVector<Group> groups{{"A", "GR 0", {a, b}}, {"B", "GR 1", {}}};
    const auto config = buildStationConfig(QStringLiteral("CID 101"), {a, b}, groups);
    QVERIFY(config);
    // The direct writer has to give byte for byte what the general JSON writer makes of the same
    // data, so a field added to one must be added to the other.
    QCOMPARE(serializeStationConfig(*config), toJsonText(config->toVariant()));
}

void TestStationConfig::framing_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("piece");
    QTest::addColumn<QVector<int>>("sizes");

    using V = QVector<int>;
    // An exact multiple ends with a full frame; no empty one follows it.
    QTest::newRow("256 on the serial line") << 256 << 128 << V{128, 128};
    QTest::newRow("256 over UDP") << 256 << 256 << V{256};
    // One byte over the multiple costs a third frame: 128 + 128 + 1.
    QTest::newRow("257 on the serial line") << 257 << 128 << V{128, 128, 1};
    QTest::newRow("300 on the serial line") << 300 << 128 << V{128, 128, 44};
    QTest::newRow("600 over UDP") << 600 << 256 << V{256, 256, 88};
    QTest::newRow("one byte") << 1 << 256 << V{1};
    // An empty document gives no frames at all, so the loop in the test does not run and only the
    // count is checked.
    QTest::newRow("empty") << 0 << 256 << V{};
}

void TestStationConfig::framing()
{
    QFETCH(int, length);
    QFETCH(int, piece);
    QFETCH(QVector<int>, sizes);

    // The number in the frame comes from the second part of the id, so "CID 105, x" still gives
    // 105.
    const QVector<QByteArray> frames = makeConfigFrames(QByteArray(length, 'a'), QStringLiteral("CID 105, x"), piece);
    QCOMPARE(frames.size(), sizes.size());
    for (int i = 0; i < frames.size(); ++i) {
        const QJsonObject f = parse(frames[i]);
        QCOMPARE(f.keys(), (QStringList{"all", "config", "number", "size", "writeConfigId"}));
        QCOMPARE(f["all"].toInt(), sizes.size() - 1);
        QCOMPARE(f["number"].toInt(), i);
        // "size" counts the bytes of the document in this frame before escaping, not the length of
        // the frame.
        QCOMPARE(f["size"].toInt(), sizes[i]);
        QCOMPARE(f["writeConfigId"].toInt(), 105);
        QCOMPARE(f["config"].toString(), QString(sizes[i], 'a'));
    }
}

void TestStationConfig::framesJoinBackToTheDocument()
{
    // A document dense in quotes: a frame then grows beyond 256 bytes.
    const QByteArray doc = QByteArray(200, '"') + QByteArray(100, '\\');
    // 300 bytes give pieces of 128, 128 and 44. They are cut before they are escaped, so a
    // backslash is never separated from the character it escapes.
    const QVector<QByteArray> frames = makeConfigFrames(doc, QStringLiteral("CID 100"), 128);
    QCOMPARE(frames.size(), 3);
    // The first piece is 128 quotes, which take 256 bytes once escaped, before the fields around
    // them are added. A receiver's buffer cannot be sized by the piece alone.
    QVERIFY(frames[0].size() > 256);
    QByteArray joined;
    for (const QByteArray &f : frames)
        joined += parse(f)["config"].toString().toLatin1();
    QCOMPARE(joined, doc);
}

void TestStationConfig::nonAsciiAddressIsEscaped()
{
    const auto config = buildStationConfig(QStringLiteral("CID 100"),
                                           {Kit::station("KVT16-1", "CID 100", QString::fromUtf8("192.168.0.1ё"))}, {});
    QVERIFY(config);
    const QByteArray doc = serializeStationConfig(*config);
    QVERIFY(doc.contains("\"ip\" : \"192.168.0.1\\u0451\""));
    // The cast matters where char is signed: there a byte above 127 would be negative and pass the
    // comparison.
    for (char c : doc)
        QVERIFY(uchar(c) < 128);
}

// The plan before a write of several stations: the frames each would take,
// counted as the write cuts them, and the time at the pacing.
void TestStationConfig::aWritePlanCountsEveryStationsFrames()
{
    ProjectDocument site = Kit::site(30, 8);
    site.stations[29].id = QStringLiteral("CID 10029"); // a longer number, a longer document
    QStringList ids;
    int frames = 0;
    for (const Station &s : qAsConst(site.stations)) {
        ids.append(s.id);
        // The expected count comes from really building, writing and cutting each station's
        // document at 256 bytes, the size the plan assumes.
        frames += makeConfigFrames(serializeStationConfig(*buildStationConfig(s.id, site.stations, site.groups)), s.id,
                                   256).size();
    }
    const WritePlan plan = planConfigurationWrite(ids, site.stations, site.groups);
    QCOMPARE(plan.stations, qint64(30));
    QCOMPARE(plan.frames, qint64(frames));
    // Each frame is sent twice, with 20 ms for each sending, so one frame takes 40 ms.
    QCOMPARE(plan.pacingMs, qint64(frames) * 2 * 20);
    QVERIFY(plan.notBuilt.isEmpty());
    // With no stations chosen the plan is simply empty, even though the project has some.
    QCOMPARE(planConfigurationWrite({}, site.stations, site.groups).frames, qint64(0));
}

void TestStationConfig::aWritePlanNamesWhatCannotBeBuiltWithoutALogLine()
{
    ProjectDocument site = Kit::site(30, 4);
    LogCapture capture("configurator.config");
    // "CID101" has no separator and cannot be built. It is named in the plan and the other two are
    // still counted.
    WritePlan plan = planConfigurationWrite({"CID 100", "CID101", "CID 102"}, site.stations, site.groups);
    QCOMPARE(plan.notBuilt, QStringList{"CID101"});
    QCOMPARE(plan.stations, qint64(2));
    // Each station's document lists the keys of all the stations, so one bad key in the second
    // station spoils every document, that of "CID 100" included.
    site.stations[1].keys[0].function = QStringLiteral("9"); // no station can be built
    plan = planConfigurationWrite({"CID 100", "CID 102"}, site.stations, site.groups);
    QCOMPARE(plan.notBuilt, (QStringList{"CID 100", "CID 102"}));
    QCOMPARE(plan.frames, qint64(0));
    // Planning meets the same failures as building but has to stay silent, since nothing is being
    // written yet.
    QVERIFY(capture.lines().isEmpty());
    // The write itself still says why.
    QVERIFY(!buildStationConfig("CID 100", site.stations, site.groups));
    // Exactly one line: the capture has been running since before the plans were made, so this
    // also confirms that they added none.
    QCOMPARE(capture.lines(), QStringList{"Something went wrong, a function for keys"});
}

// 20,000 stations of 32 keys: five billion frames, which 32 bits do not
// count, and some 57,000 hours of pacing, said in days.
void TestStationConfig::aWritePlanOfTwentyThousandStations()
{
    const ProjectDocument site = Kit::site(20000, 32);
    QStringList ids;
    for (const Station &s : site.stations)
        ids.append(s.id);
    const WritePlan plan = planConfigurationWrite(ids, site.stations, site.groups);
    qint64 frames = 0;
    // The documents differ only in the station's own number, so those whose numbers are equally
    // long have the same size. Building one for each length avoids writing 20,000 large documents
    // a second time.
    QHash<int, qint64> byDigits; // frames of a document, by the length of its station's number
    for (const Station &s : site.stations) {
        const int digits = s.id.size();
        // Adding 255 before dividing rounds up: 256 bytes give 1 frame and 257 give 2.
        if (!byDigits.contains(digits))
            byDigits.insert(digits, (serializeStationConfig(*buildStationConfig(s.id, site.stations, site.groups)).size()
                                     + 255) / 256);
        frames += byDigits.value(digits);
    }
    // Confirms that the site is large enough for the purpose: a 32-bit counter would have wrapped
    // around by now.
    QVERIFY(frames > std::numeric_limits<unsigned>::max());
    QCOMPARE(plan.stations, qint64(20000));
    QCOMPARE(plan.frames, frames);
    QCOMPARE(plan.pacingMs, frames * 40);
    // One size is kept for each station, so this list grows with the stations and not with the
    // frames.
    QCOMPARE(plan.documentBytes.size(), 20000);
    const QString text = writePlanText(plan, 10);
    QVERIFY2(text.startsWith(QStringLiteral("Stations: 20000. Frames: %1, each sent twice: %2 at the pacing")
                                 .arg(frames)
                                 .arg(durationText(frames * 40))),
             qPrintable(text));
    // A duration this long is given in days and hours only, without minutes.
    QVERIFY2(QRegularExpression("^\\d{3,} d \\d{1,2} h$").match(durationText(plan.pacingMs)).hasMatch(),
             qPrintable(durationText(plan.pacingMs)));
}

void TestStationConfig::durationsAsTheWindowsSayThem_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("under a second") << qint64(400) << "0.4 s";
    QTest::newRow("seconds") << qint64(9000) << "9 s";
    QTest::newRow("minutes") << qint64(368000) << "6 min 8 s";
    // A smaller unit that comes to zero is left out, so there is no "0 s" here and no "0 h" in the
    // row for a day.
    QTest::newRow("whole minutes") << qint64(120000) << "2 min";
    QTest::newRow("hours") << qint64(3720000) << "1 h 2 min";
    QTest::newRow("just under a day") << qint64(23 * 3600 + 59 * 60) * 1000 << "23 h 59 min";
    QTest::newRow("a day") << qint64(24 * 3600) * 1000 << "1 d";
    // 57 hours are 2 days and 9 hours; the 10 minutes are dropped because from one day on the hour
    // is the smallest unit.
    QTest::newRow("days and hours") << qint64(57 * 3600 + 10 * 60) * 1000 << "2 d 9 h";
    QTest::newRow("years") << qint64(57427) * 3600 * 1000 << "2392 d 19 h";
    // 5,168,420,000 frames at 40 ms are 2392 days, 18 hours and 53 minutes, and the hours are
    // rounded to the nearest, which gives 19.
    QTest::newRow("past 32 bits") << qint64(5168420000) * 40 << "2392 d 19 h";
}

// One text for the programmer window's question and the command line.
void TestStationConfig::durationsAsTheWindowsSayThem()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(durationText(ms), text);
}

// Makes a QCoreApplication only, so these tests need no display and no platform plugin.
QTEST_GUILESS_MAIN(TestStationConfig)
#include "tst_station_config.moc"
