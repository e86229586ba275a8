// The station emulator's decision code, fed the exact bytes the configurator
// sends (frames from makeConfigFrames, the commands, firmware chunks), with
// no socket in between.
#include "Builders.h"
#include "common/JsonText.h"
#include "delivery/StationConfig.h"
#include "EmulatedStation.h"
#include "EmulatorKit.h"
#include "EmulatorLog.h"
#include "Files.h"
#include "FirmwareCheck.h"
#include "PieceAssembly.h"
#include "SerialFrameReader.h"
#include "StationEmulator.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sixteen characters, one byte each, which is the key length AES-128 needs. The same bytes must go
// to uploadImage and to setFirmwareKey, otherwise the digest check fails. goldenRecordings uses it
// too, so the value is also tied to the recorded files.
const QByteArray testKey = "0123456789abcdef";

// The order matters: tests change stations[0], [1] and [2] by position to reach 100, 101 and 102,
// and expect answers to come back in this order. Numbers 105 and 107 are kept out so that tests
// can use them as stations that are not emulated.
QVector<EmulatedStation> threeStations()
{
    return {Kit::emulatedStation(100, "192.168.0.100"), Kit::emulatedStation(101, "192.168.0.101"), Kit::emulatedStation(102, "192.168.0.102")};
}

// The document the configurator builds for CID 100 in a project of three
// stations, CID 100 having `keys` keys; `alone`: CID 100 is the only station
// (174 bytes with no keys, one UDP frame).
QByteArray documentFor100(int keys, bool alone = false)
{
    // The keys differ only in their first argument, and each names CID 101. Callers therefore pass
    // `alone` only with zero keys, or a key would name a station the project does not hold.
    const auto callsGate = [](int k) { return Kit::key(QString::number(k), "1", "CID 101", "2", "1"); };
    QVector<Station> stations{
        Kit::withKeys(Kit::station("KVT16", "CID 100", "192.168.0.100"), Kit::keys(keys, callsGate))};
    if (!alone)
        stations << Kit::station("KVT16", "CID 101", "192.168.0.101")
                 << Kit::station("KVT16", "CID 102", "192.168.0.102");
    const auto config = buildStationConfig(QStringLiteral("CID 100"), stations, {});
    return serializeStationConfig(*config);
}

// Every frame twice, as over UDP.
QVector<QByteArray> twice(const QVector<QByteArray> &frames)
{
    // Each copy directly follows its original: frames 0, 1, 2 become 0, 0, 1, 1, 2, 2. The tests
    // that count "second copy" notes rely on this order, not on the whole series being sent again.
    QVector<QByteArray> out;
    for (const QByteArray &f : frames)
        out << f << f;
    return out;
}

// Fills a serial frame with zero bytes up to 256. An 11-byte object gets 245 zeros, while a frame
// of 256 bytes or more comes back unchanged and is never cut.
QByteArray padded(const QByteArray &frame)
{
    return frame.size() >= 256 ? frame : frame + QByteArray(256 - frame.size(), '\0');
}

// Builds one frame by hand so that a test can make a single field wrong, which makeConfigFrames
// would not do. Nothing is checked: `all` may be -1 or disagree with earlier frames. A negative
// `size`, the default, stands for the true length of the piece; any other value is sent as given,
// so 200 can be claimed for 256 bytes.
QByteArray frame(int writeConfigId, int number, int all, const QByteArray &piece, int size = -1)
{
    JsonWriter w;
    w.beginObject();
    w.key("all");
    w.value(all);
    w.key("config");
    w.value(QString::fromLatin1(piece));
    w.key("number");
    w.value(number);
    w.key("size");
    w.value(size < 0 ? piece.size() : size);
    w.key("writeConfigId");
    w.value(writeConfigId);
    w.endObject();
    return w.take();
}

// What a series of datagrams produced, in order of arrival. Tests compare the whole list of
// answers, so a surplus answer fails as surely as a missing one.
struct Run
{
    QVector<QByteArray> answers;
    QStringList notes;
};

// Transfers and stored configurations stay in `e`, not in the result. A second call on the same
// emulator therefore continues where the first stopped, as the reboot and delete tests need.
Run feedDatagrams(StationEmulator &e, const QVector<QByteArray> &datagrams)
{
    Run run;
    for (const QByteArray &d : datagrams) {
        const EmulatorOutcome o = e.handleDatagram(d);
        run.answers += o.answers;
        run.notes += o.notes();
    }
    return run;
}

// The expected answer byte for byte, spaces around the colons included; ack(100, "ok") gives {
// "status" : "ok", "writeConfigId" : 100 }. The comparison is on text, not on parsed JSON, so a
// change in spacing or key order fails the tests.
QByteArray ack(int id, const char *status)
{
    return "{ \"status\" : \"" + QByteArray(status) + "\", \"writeConfigId\" : " + QByteArray::number(id) + " }";
}

// Differs from ack only in the name of the number field, so a firmware upload answered as a
// configuration write would not pass.
QByteArray firmwareAck(int id, const char *status)
{
    return "{ \"status\" : \"" + QByteArray(status) + "\", \"writeFirmwareId\" : " + QByteArray::number(id) + " }";
}

// The upload messages of an image, cut as the configurator cuts them.
QVector<QByteArray> firmwareMessages(const QByteArray &image, const QString &station, int ver = 1, int sub = 7,
                                     const QString &name = QStringLiteral("fw.bin"))
{
    QVector<QByteArray> out;
    // "all" carries the index of the last piece, not the number of pieces. For 4128 bytes, (4128 +
    // 511) / 512 is 9, so the last index is 8. An empty image gives -1, and the loop then makes no
    // message.
    const int last = (image.size() + 511) / 512 - 1;
    for (int i = 0; i * 512 < image.size(); ++i) {
        // mid() stops at the end of the image, so the last piece may be shorter: of 4128 bytes,
        // piece 8 holds 32, which are 64 hex digits.
        const QByteArray hex = image.mid(i * 512, 512).toHex();
        // "size" counts hex digits, not image bytes, so a full piece of 512 bytes says 1024.
        // QVariantMap keeps its keys sorted, which makes the order of the fields fixed whatever
        // order they are listed in here. firmwareFailures edits the resulting text by search and
        // replace and depends on its exact spacing.
        out.append(toJsonText(QVariantMap{{"cmd", "update"},
                                          {"station", station},
                                          {"ver", ver},
                                          {"sub", sub},
                                          {"size", hex.size()},
                                          {"current", i},
                                          {"all", last},
                                          {"data", QString::fromLatin1(hex)},
                                          {"dateTime", "01.02.2023 09:05:03"},
                                          {"nameFwBin", name}}));
    }
    return out;
}

// AES-128-ECB by an implementation we did not write.
QByteArray opensslEncrypt(const QByteArray &plain, const QByteArray &key)
{
    // The plain text goes in through standard input and the cipher text comes back on standard
    // output. With -nopad the input has to be a multiple of 16 bytes, which uploadImage provides
    // by filling up the plain image first.
    QProcess p;
    p.start(QStringLiteral("openssl"), {"enc", "-aes-128-ecb", "-nopad", "-K", QString::fromLatin1(key.toHex())});
    p.write(plain);
    // Signals the end of the input. Without it openssl would keep waiting for more, and
    // waitForFinished would use up its ten seconds.
    p.closeWriteChannel();
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// Cipher text of the aligned image and the MD5 of the aligned plain image.
QByteArray uploadImage(int plainBytes, const QByteArray &key)
{
    // A fixed pattern starting 3, 10, 17, so each run uploads the same image. The values repeat
    // every 256 bytes and ECB encrypts equal blocks alike, so full 512-byte pieces of the cipher
    // text are identical; a test that swaps two of them would not change the digest.
    QByteArray plain;
    for (int i = 0; i < plainBytes; ++i)
        plain.append(char((i * 7 + 3) & 0xff));
    // The filler is the character '0', not a zero byte, and it is part of what the digest covers.
    // 4100 bytes get 12 of them and become 4112; 3000 get 8 and become 3008; 1000 get 8 and become
    // 1008.
    while (plain.size() % 16)
        plain.append('0');
    // The digest is taken over the filled plain image and appended unencrypted, so an upload is
    // always 16 bytes longer than its cipher text: 4112 + 16 = 4128.
    return opensslEncrypt(plain, key) + QCryptographicHash::hash(plain, QCryptographicHash::Md5);
}

// Tests that need a reference cipher text ask this first and skip themselves when the program is
// not on the search path, so a machine without it reports skips instead of failures.
bool haveOpenssl()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

// A file of the golden recordings (tests/tst_golden.cpp).
QByteArray goldenFile(const QString &run, const QString &file)
{
    // GOLDEN_DIR has to be defined by the build as a string literal, because it is joined to the
    // "/" at compile time. Each run is a directory below it.
    return Kit::readFile(QStringLiteral(GOLDEN_DIR "/") + run + QLatin1Char('/') + file);
}

QList<QByteArray> goldenLines(const QString &run, const QString &file)
{
    // A file ending in a line break splits into its lines plus one empty element, which is dropped
    // below. An empty file gives just that one empty element and so ends as an empty list, which
    // goldenRecordings tests for before it replays anything.
    QList<QByteArray> lines = goldenFile(run, file).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The worked example of the configuration document: one station CID 100,
// 192.168.0.100/255.255.255.0, gateway 0.0.0.0, no keys, no groups.
const QByteArray workedDocument =
    R"({ "groupsAll" : [  ], "ownId" : 100, "stationsAll" : [ { "keys" : [  ], "name" : { "gateway" : "0.0.0.0", )"
    R"("id" : 100, "ip" : "192.168.0.100", "mask" : "255.255.255.0" } } ] })";
// The same 174 bytes with each of their 24 quotes escaped.
const QByteArray workedConfig =
    R"({ \"groupsAll\" : [  ], \"ownId\" : 100, \"stationsAll\" : [ { \"keys\" : [  ], \"name\" : { \"gateway\" : \"0.0.0.0\", )"
    R"(\"id\" : 100, \"ip\" : \"192.168.0.100\", \"mask\" : \"255.255.255.0\" } } ] })";

} // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name without the ending. The class has no fields:
// each test makes its own emulator, so no test depends on what another left behind.
class TestStationEmulator : public QObject
{
    Q_OBJECT

private slots:
    void projectStations_data();
    void projectStations();
    void macIsLocallyAdministered();

    void whoIsAnsweredByEveryStationThatSpeaks();
    void stationReportsAreNotRequests();

    void configurationOverTheNetwork_data();
    void configurationOverTheNetwork();
    void duplicatesAreNeverAppendedTwice();
    void aThirdCopyIsANewWrite();
    void brokenWrites_data();
    void brokenWrites();
    void afterAFailureTheNextWriteSucceeds();
    void framesForOtherStationsAreLeftAlone();
    void documentBuiltForAnotherStation();

    void serialFrameReader_data();
    void serialFrameReader();
    void configurationOverTheSerialLine_data();
    void configurationOverTheSerialLine();
    void serialUnknownStationAnswersOnce();
    void serialIdleDropsAPartialFrame();
    void serialTakesOnlyConfigurationFrames();

    void rebootDropsUnfinishedTransfers();
    void deleteForgetsTheConfiguration();

    void firmwareToEveryone();
    void firmwareToOneStationMirrorsTheLastThreeDigits();
    void firmwareFailures_data();
    void firmwareFailures();
    void firmwareWithoutAKeyIsTakenUnchecked();
    void firmwareKeyFile_data();
    void firmwareKeyFile();

    void workedExampleOverTheNetwork();
    void workedExampleOverTheSerialLine();
    void goldenRecordings_data();
    void goldenRecordings();

    void printableMessages_data();
    void printableMessages();
    void storedReport();
    void logLinesCannotDriveTheTerminal();
};

// An empty `only` selects every usable station. The "by identifier" row asks for 1101 before 100
// and expects 100 first, because the result follows the order of the project, not of the request.
// The two failing rows differ in kind: 105 is a well-formed number that the project lacks, "gate"
// contains no number, and both must yield no stations at all.
void TestStationEmulator::projectStations_data()
{
    QTest::addColumn<QStringList>("only");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("error");
    QTest::newRow("all") << QStringList() << QList<int>{100, 101, 1101} << QString();
    QTest::newRow("by number") << QStringList{"101"} << QList<int>{101} << QString();
    QTest::newRow("by identifier") << QStringList{"CID 1101", "CID 100"} << QList<int>{100, 1101} << QString();
    QTest::newRow("missing") << QStringList{"105"} << QList<int>() << QString("the project has no station CID 105");
    QTest::newRow("not a station") << QStringList{"gate"} << QList<int>() << QString("\"gate\" names no station (give 105 or \"CID 105\")");
}

void TestStationEmulator::projectStations()
{
    QFETCH(QStringList, only);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, error);
    // A project file as the configurator writes it, plus a station without a
    // usable identifier, which cannot be addressed and is left out.
    const QByteArray json =
        "{ \"groupsAll\" : [  ], \"stationsAll\" : [ "
        "{ \"keys\" : [  ], \"name\" : { \"nameGateway\" : \"\", \"nameIP\" : \"192.168.0.100\", \"nameMaskNetwork\" : \"\", \"nameOfID\" : \"CID 100\", \"nameOfStation\" : \"Dispatcher\" } }, "
        "{ \"keys\" : [  ], \"name\" : { \"nameIP\" : \"192.168.0.101\", \"nameOfID\" : \"CID 101\", \"nameOfStation\" : \"Gate\" } }, "
        "{ \"keys\" : [  ], \"name\" : { \"nameIP\" : \"192.168.0.9\", \"nameOfID\" : \"CID\", \"nameOfStation\" : \"Broken\" } }, "
        "{ \"keys\" : [  ], \"name\" : { \"nameIP\" : \"10.0.0.1\", \"nameOfID\" : \"CID 1101\", \"nameOfStation\" : \"Far\" } } ] }";
    const ProjectStations p = projectStationsFromJson(json, only);
    QCOMPARE(p.error, error);
    QList<int> got;
    for (const EmulatedStation &s : p.stations)
        got.append(s.number);
    QCOMPARE(got, numbers);
    // Applies to the "all" and "by number" rows. The comparison above has already ended the test
    // if 101 was missing, so find_if is certain to find it before the result is dereferenced.
    if (numbers.contains(101)) {
        const EmulatedStation &gate = *std::find_if(p.stations.cbegin(), p.stations.cend(),
                                                    [](const EmulatedStation &s) { return s.number == 101; });
        QCOMPARE(gate.idText, QString("CID 101"));
        QCOMPARE(gate.name, QString("Gate"));
        QCOMPARE(gate.reportedIp, QString("192.168.0.101"));
        QCOMPARE(gate.firmwareAddress(), QString("101"));
    }
}

// The station number fills the low bytes in upper-case hex, high byte first: 100 is 0x64, and
// 65000 is 0xFDE8, giving FD:E8. The leading 02 sets the locally administered bit and leaves the
// multicast bit clear, so the address is that of a single interface.
void TestStationEmulator::macIsLocallyAdministered()
{
    QCOMPARE(macForStation(100), QString("02:00:00:00:00:64"));
    QCOMPARE(macForStation(65000), QString("02:00:00:00:FD:E8"));
}

// One request brings one answer from each speaking station, in station order. The answer for 101
// carries the changed reportedIp, and 102 leaves only a note in the log because it is silent.
void TestStationEmulator::whoIsAnsweredByEveryStationThatSpeaks()
{
    QVector<EmulatedStation> stations = threeStations();
    stations[1].reportedIp = QStringLiteral("192.168.0.201"); // a red row
    stations[2].silent = true;                                // a grey row
    StationEmulator e(stations);
    const EmulatorOutcome o = e.handleDatagram("{ \"who\" : \"\" }");
    QCOMPARE(o.answers,
             (QVector<QByteArray>{
                 "{ \"ID\" : 100, \"IP\" : \"192.168.0.100\", \"MAC\" : \"02:00:00:00:00:64\", \"Version\" : \"1.00\", \"fwName\" : \"station.bin\" }",
                 "{ \"ID\" : 101, \"IP\" : \"192.168.0.201\", \"MAC\" : \"02:00:00:00:00:65\", \"Version\" : \"1.00\", \"fwName\" : \"station.bin\" }"}));
    // The received message has to be the first log line, ahead of anything that results from it.
    QCOMPARE(o.log.first().kind, EmulatorOutcome::Line::Received);
    QCOMPARE(o.log.first().text, QString("{ \"who\" : \"\" }"));
    QVERIFY(o.notes().join('\n').contains("CID 102 is silent"));
}

// Six datagrams that must leave the emulator quiet: two acknowledgements, a report with a status,
// text that is not JSON, JSON that is not an object, and an unknown command. Each still leaves
// exactly one note, so nothing is dropped without a trace. Answering an acknowledgement would be
// the worst case, since the emulator sends such messages itself.
void TestStationEmulator::stationReportsAreNotRequests()
{
    StationEmulator e(threeStations());
    // Other stations' reports and acknowledgements travel on the same group.
    const Run run = feedDatagrams(e, {ack(100, "ok"), firmwareAck(101, "ok"),
                                      "{ \"ID\" : 100, \"IP\" : \"1.2.3.4\", \"status\" : \"ok\" }", "not json",
                                      "[ 1, 2 ]", "{ \"cmd\" : \"format\" }"});
    QVERIFY(run.answers.isEmpty());
    QCOMPARE(run.notes.size(), 6);
}

// The frame counts fix the size of the test documents as well as the cutting. With 256-byte
// pieces, two frames mean 257 to 512 bytes, and eighteen mean 4353 to 4608. If the document format
// grows, these counts have to be worked out again.
void TestStationEmulator::configurationOverTheNetwork_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("alone");
    QTest::addColumn<int>("frames");
    QTest::newRow("one frame") << 0 << true << 1;
    QTest::newRow("two frames") << 0 << false << 2;
    QTest::newRow("four frames") << 4 << false << 4;
    QTest::newRow("eighteen frames") << 40 << false << 18;
}

// Takes a document through the whole path: cut into frames, each sent twice, joined again by the
// emulator and compared with the original bytes. One acknowledgement is expected for the whole
// write, not one per frame or copy.
void TestStationEmulator::configurationOverTheNetwork()
{
    QFETCH(int, keys);
    QFETCH(bool, alone);
    QFETCH(int, frames);
    const QByteArray document = documentFor100(keys, alone);
    const QVector<QByteArray> cut = makeConfigFrames(document, QStringLiteral("CID 100"), 256);
    QCOMPARE(cut.size(), frames);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, twice(cut));
    QCOMPARE(run.answers, QVector<QByteArray>{ack(100, "ok")});
    const EmulatedStation *s = e.station(100);
    QVERIFY(s->hasConfiguration);
    QCOMPARE(s->configuration.document, document);
    QCOMPARE(s->configuration.ownId, 100);
    QCOMPARE(s->configuration.stationCount, alone ? 1 : 3);
    QCOMPARE(s->configuration.ownKeyCount, keys);
    // The stations share one emulator, so this makes sure the write reached only the station the
    // frames name.
    QVERIFY(!e.station(101)->hasConfiguration);
}

// A piece appended twice would lengthen the stored document, so comparing the bytes catches it.
// The notes must name one second copy per piece, the last included: its copy arrives when the
// write is already complete and must not bring a second acknowledgement.
void TestStationEmulator::duplicatesAreNeverAppendedTwice()
{
    const QByteArray document = documentFor100(6);
    const QVector<QByteArray> cut = makeConfigFrames(document, QStringLiteral("CID 100"), 256);
    // Three pieces or more, so that a first, a middle and a last piece are each repeated.
    QVERIFY(cut.size() >= 3);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, twice(cut));
    QCOMPARE(run.answers.size(), 1);
    QCOMPARE(e.station(100)->configuration.document, document);
    QCOMPARE(run.notes.filter("second copy").size(), cut.size());
}

// The emulator receives four identical datagrams, and only their count tells the two writes apart.
// The first is stored and acknowledged, the second is its copy, the third begins and completes a
// new write, and the fourth is the copy of that. A rule that ignored every repeat would leave the
// second write unanswered.
void TestStationEmulator::aThirdCopyIsANewWrite()
{
    // Writing the same one-frame configuration twice in a row.
    const QVector<QByteArray> cut = makeConfigFrames(documentFor100(0, true), QStringLiteral("CID 100"), 256);
    QCOMPARE(cut.size(), 1);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, twice(cut) + twice(cut));
    QCOMPARE(run.answers, (QVector<QByteArray>{ack(100, "ok"), ack(100, "ok")}));
}

void TestStationEmulator::brokenWrites_data()
{
    QTest::addColumn<QVector<QByteArray>>("datagrams");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("note");

    const QByteArray document = documentFor100(6);
    const QVector<QByteArray> cut = makeConfigFrames(document, QStringLiteral("CID 100"), 256);
    // Raw document bytes of the first two pieces, from which rows below build frames with one
    // wrong field. They match cut[0] and cut[1] only as long as makeConfigFrames cuts at 256
    // bytes.
    const QByteArray p0 = document.mid(0, 256), p1 = document.mid(256, 256);
    const int last = cut.size() - 1;
    // Rows below use cut[2] and treat piece 1 as a middle piece, so the document must fill at
    // least three frames.
    QVERIFY(last >= 2);
    QTest::newRow("a frame lost") << twice({cut[0], cut[2]}) << ack(100, "bad sequence") << "piece 2 where piece 1 was due";
    QTest::newRow("no frame 0") << twice({cut[1], cut[2]}) << ack(100, "bad sequence") << "piece 1 without piece 0";
    QTest::newRow("all changes") << twice({cut[0], frame(100, 1, 9, p1)}) << ack(100, "bad sequence")
                                 << QString("piece 1 says the last is 9, piece 0 said %1").arg(last);
    QTest::newRow("size lies") << twice({frame(100, 0, 0, p0, 200)}) << ack(100, "bad size")
                               << "frame 0 says \"size\" 200 but carries 256 bytes";
    // The frame honestly says 100, so its size field is right. What fails is the rule that each
    // piece before the last is full.
    QTest::newRow("short middle piece") << twice({cut[0], frame(100, 1, last, p1.left(100))}) << ack(100, "bad size")
                                        << "only the last may hold fewer than 256";
    QTest::newRow("piece too long") << twice({frame(100, 0, 0, p0 + "x")}) << ack(100, "bad size")
                                    << "piece 0 holds 257 bytes, allowed 1 to 256";
    // With "all" at -1 even piece 0 lies past the last index, so the frame fails before its piece
    // matters.
    QTest::newRow("number beyond all") << twice({frame(100, 0, -1, p0)}) << ack(100, "bad sequence")
                                       << "beyond the last index";
    // The number of the station can still be read from this frame, which is why it gets an answer
    // and not just a note.
    QTest::newRow("malformed frame") << twice({"{ \"all\" : 0, \"number\" : 0, \"writeConfigId\" : 100 }"})
                                     << ack(100, "bad frame") << "\"size\" missing";
    // In this row and the two after it the frame itself is in order: one piece, true size, right
    // number. The failure shows only when the finished text is checked as a document, so these
    // cover the last stage of a write.
    QTest::newRow("not a document") << twice({frame(100, 0, 0, "{ \"ownId\" : 100, ")}) << ack(100, "bad document")
                                    << "not JSON";
    QTest::newRow("document lacks stations") << twice({frame(100, 0, 0, "{ \"groupsAll\" : [  ], \"ownId\" : 100 }")})
                                             << ack(100, "bad document") << "\"stationsAll\" missing";
    QTest::newRow("station entry without keys")
        << twice({frame(100, 0, 0, "{ \"groupsAll\" : [  ], \"ownId\" : 100, \"stationsAll\" : [ { \"name\" : { \"id\" : 100 } } ] }")})
        << ack(100, "bad document") << "station entry 0 lacks";
}

// The failing frame is answered once, and the rest of the same write is then passed over. For
// frames 1, 1, 2, 2 the first one brings "bad sequence" and the other three bring nothing. No part
// of a broken write may be kept as a configuration.
void TestStationEmulator::brokenWrites()
{
    QFETCH(QVector<QByteArray>, datagrams);
    QFETCH(QByteArray, answer);
    QFETCH(QString, note);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, datagrams);
    // One answer for the whole broken write, copies and later frames included.
    QCOMPARE(run.answers, QVector<QByteArray>{answer});
    QVERIFY2(run.notes.join('\n').contains(note), qPrintable(run.notes.join('\n')));
    QVERIFY(!e.station(100)->hasConfiguration);
}

// Piece 0 is what ends the state left by a failure. After 0, 0, 2, 2 the emulator ignores the
// failed write until piece 0 comes again, then takes the full series and stores it unharmed.
void TestStationEmulator::afterAFailureTheNextWriteSucceeds()
{
    const QByteArray document = documentFor100(6);
    const QVector<QByteArray> cut = makeConfigFrames(document, QStringLiteral("CID 100"), 256);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, twice({cut[0], cut[2]}) + twice(cut));
    QCOMPARE(run.answers, (QVector<QByteArray>{ack(100, "bad sequence"), ack(100, "ok")}));
    QCOMPARE(e.station(100)->configuration.document, document);

    // A write started again before the first one finished.
    StationEmulator again(threeStations());
    // Here the first write stops after pieces 0 and 1 without an error, and piece 0 arrives again.
    // It counts as a new start, not as a late copy. The abandoned write gets a note but no answer,
    // and the note counts two pieces although four datagrams had arrived.
    const Run restarted = feedDatagrams(again, twice({cut[0], cut[1]}) + twice(cut));
    QCOMPARE(restarted.answers, QVector<QByteArray>{ack(100, "ok")});
    QVERIFY(restarted.notes.join('\n').contains(QString("unfinished transfer dropped after 2 of %1 pieces").arg(cut.size())));
}

// A frame for a number that is not emulated gets only a note over the network, because a real
// station on the same group may be the one addressed. The serial line treats this case
// differently; see serialUnknownStationAnswersOnce.
void TestStationEmulator::framesForOtherStationsAreLeftAlone()
{
    const QByteArray document = documentFor100(0);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, twice(makeConfigFrames(document, QStringLiteral("CID 105"), 256)));
    QVERIFY(run.answers.isEmpty());
    QVERIFY(run.notes.join('\n').contains("configuration frame for 105, not an emulated station"));

    // A silent station stores but does not acknowledge.
    QVector<EmulatedStation> stations = threeStations();
    // `silent` holds back the answers, not the work, so a silent station still ends up with the
    // document.
    stations[0].silent = true;
    StationEmulator quiet(stations);
    QVERIFY(feedDatagrams(quiet, twice(makeConfigFrames(document, QStringLiteral("CID 100"), 256))).answers.isEmpty());
    QVERIFY(quiet.station(100)->hasConfiguration);
}

// The address in the frame decides who stores the document and whose number the acknowledgement
// carries, here 101. The ownId inside the document stays 100, and the difference is reported as a
// note, not as a failure.
void TestStationEmulator::documentBuiltForAnotherStation()
{
    // sendConfigJsonToStationByEthernet(stationID, toId) may address one
    // station with the document of another: taken, and said so.
    const QByteArray document = documentFor100(1);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, twice(makeConfigFrames(document, QStringLiteral("CID 101"), 256)));
    QCOMPARE(run.answers, QVector<QByteArray>{ack(101, "ok")});
    QCOMPARE(e.station(101)->configuration.ownId, 100);
    QVERIFY(run.notes.join('\n').contains("CID 101: the document was built for CID 100"));
}

void TestStationEmulator::serialFrameReader_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QVector<QByteArray>>("objects");
    QTest::addColumn<int>("stray");
    // The string value holds both braces and an escaped quote, and an empty object is nested
    // further on. Counting braces without following strings and escapes would end this object too
    // early.
    const QByteArray a = "{ \"a\" : \"}{\\\"\", \"b\" : [ { } ] }";
    const QByteArray b = "{ \"x\" : 1 }";
    QTest::newRow("padded, whole") << padded(a) + padded(b) << 1000 << QVector<QByteArray>{a, b} << 0;
    QTest::newRow("padded, byte by byte") << padded(a) + padded(b) << 1 << QVector<QByteArray>{a, b} << 0;
    QTest::newRow("unpadded, split") << a + b << 7 << QVector<QByteArray>{a, b} << 0;
    // Two bytes before the object and two after it make four stray bytes; the zero filler is not
    // counted among them.
    QTest::newRow("stray bytes") << "xy" + padded(a) + "\r\n" << 3 << QVector<QByteArray>{a} << 4;
    // The five bytes of an unfinished object are neither delivered nor counted as stray, since the
    // rest may still arrive.
    QTest::newRow("partial") << padded(a) + b.left(5) << 1000 << QVector<QByteArray>{a} << 0;
}

void TestStationEmulator::serialFrameReader()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, chunk);
    QFETCH(QVector<QByteArray>, objects);
    QFETCH(int, stray);
    // One reader serves the whole stream, because it has to remember an unfinished object between
    // calls to feed().
    SerialFrameReader r;
    QVector<QByteArray> got;
    int strayBytes = 0;
    for (int i = 0; i < stream.size(); i += chunk) {
        const SerialFrameReader::Output o = r.feed(stream.mid(i, chunk));
        got += o.objects;
        strayBytes += o.strayBytes;
    }
    QCOMPARE(got, objects);
    QCOMPARE(strayBytes, stray);
}

// The read sizes are chosen for where they fall in the 256-byte frames. 64 divides 256, so each
// frame starts with a new read; 37 does not, so reads straddle two frames; 100000 exceeds the
// whole line and delivers it in one call.
void TestStationEmulator::configurationOverTheSerialLine_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("chunk");
    QTest::newRow("one key, in 64-byte reads") << 1 << 64;
    QTest::newRow("eight keys, one read") << 8 << 100000;
    QTest::newRow("eight keys, odd reads") << 8 << 37;
}

void TestStationEmulator::configurationOverTheSerialLine()
{
    QFETCH(int, keys);
    QFETCH(int, chunk);
    const QByteArray document = documentFor100(keys);
    // Pieces of 128 bytes, half of what the network uses. The fields around a piece and the
    // escaped quotes come on top of it, so a 256-byte piece could not fit into a 256-byte serial
    // frame.
    const QVector<QByteArray> frames = makeConfigFrames(document, QStringLiteral("CID 100"), 128);
    QVERIFY(frames.size() >= 2);
    QByteArray line;
    for (const QByteArray &f : frames)
        line += padded(f);

    StationEmulator e(threeStations());
    QVector<QByteArray> answers;
    int answeredAt = -1;
    // Each pass stands for one read from the port. answeredAt keeps the offset at which the first
    // answering read began, or -1 while there has been no answer.
    for (int i = 0; i < line.size(); i += chunk) {
        const EmulatorOutcome o = e.handleSerialBytes(line.mid(i, chunk));
        if (!o.answers.isEmpty() && answeredAt < 0)
            answeredAt = i;
        answers += o.answers;
    }
    // One answer, once the last frame is complete.
    QCOMPARE(answers, QVector<QByteArray>{ack(100, "ok")});
    // The last frame starts 256 bytes before the end, and the read that completes it must reach
    // past that point, so it begins later than 256 + chunk bytes before the end. For a 512-byte
    // line in 64-byte reads the bound is 192. With a single big read the bound is negative and
    // always met; there the comparison of the answers does the checking.
    QVERIFY(answeredAt > line.size() - 256 - chunk);
    QCOMPARE(e.station(100)->configuration.document, document);
    QCOMPARE(e.station(100)->configuration.channel, QString("the serial line"));
}

// Unlike the network, the serial line answers for a station it does not know, using the number
// from the frame. The document takes many frames, and the single expected answer shows that the
// later ones are passed over.
void TestStationEmulator::serialUnknownStationAnswersOnce()
{
    QByteArray line;
    for (const QByteArray &f : makeConfigFrames(documentFor100(8), QStringLiteral("CID 107"), 128))
        line += padded(f);
    StationEmulator e(threeStations());
    const EmulatorOutcome o = e.handleSerialBytes(line);
    QCOMPARE(o.answers, QVector<QByteArray>{ack(107, "unknown station")});

    // A frame of 256-byte pieces is too long for the serial line.
    StationEmulator wide(threeStations());
    const QVector<QByteArray> udpFrames = makeConfigFrames(documentFor100(8), QStringLiteral("CID 100"), 256);
    QCOMPARE(wide.handleSerialBytes(udpFrames[0]).answers, QVector<QByteArray>{ack(100, "bad size")});
}

// Fifty bytes end in the middle of the first frame, and serialIdle discards them. Otherwise they
// would be joined to the start of the next frame, and the full write sent afterwards could not be
// read. That it succeeds also shows the idle call left nothing behind.
void TestStationEmulator::serialIdleDropsAPartialFrame()
{
    const QVector<QByteArray> frames = makeConfigFrames(documentFor100(0), QStringLiteral("CID 100"), 128);
    StationEmulator e(threeStations());
    QVERIFY(e.handleSerialBytes(frames[0].left(50)).answers.isEmpty());
    QVERIFY(e.serialHasPartialFrame());
    QVERIFY(e.serialIdle().notes().join('\n').contains("50 bytes dropped"));
    QVERIFY(!e.serialHasPartialFrame());
    QByteArray line;
    for (const QByteArray &f : frames)
        line += padded(f);
    QCOMPARE(e.handleSerialBytes(line).answers, QVector<QByteArray>{ack(100, "ok")});
}

// Both messages are valid requests over the network. On the serial line each must bring a note and
// no answer, and the reboot must not be carried out.
void TestStationEmulator::serialTakesOnlyConfigurationFrames()
{
    StationEmulator e(threeStations());
    const EmulatorOutcome o = e.handleSerialBytes(padded("{ \"who\" : \"\" }") + padded("{ \"rebootId\" : 100 }"));
    QVERIFY(o.answers.isEmpty());
    QCOMPARE(o.notes().filter("only configuration frames").size(), 2);
}

// A reboot is never acknowledged, whether or not the station is emulated; the notes are its only
// visible result and are compared in full.
void TestStationEmulator::rebootDropsUnfinishedTransfers()
{
    const QVector<QByteArray> cut = makeConfigFrames(documentFor100(6), QStringLiteral("CID 100"), 256);
    StationEmulator e(threeStations());
    feedDatagrams(e, twice({cut[0], cut[1]}));
    const Run run = feedDatagrams(e, {"{ \"rebootId\" : 100 }", "{ \"rebootId\" : 105 }"});
    QVERIFY(run.answers.isEmpty());
    QCOMPARE(run.notes, (QStringList{"CID 100: reboots, unfinished transfers dropped",
                                     "reboot for 105, not an emulated station"}));
    // The rest of the interrupted write no longer fits.
    QCOMPARE(feedDatagrams(e, twice({cut[2]})).answers, QVector<QByteArray>{ack(100, "bad sequence")});
}

// Deleting is not acknowledged either. The repeated request finds nothing and says so in a note,
// so deleting twice does no harm.
void TestStationEmulator::deleteForgetsTheConfiguration()
{
    StationEmulator e(threeStations());
    feedDatagrams(e, twice(makeConfigFrames(documentFor100(0), QStringLiteral("CID 100"), 256)));
    QVERIFY(e.station(100)->hasConfiguration);
    const Run run = feedDatagrams(e, {"{ \"deleteConfigId\" : 100 }", "{ \"deleteConfigId\" : 100 }"});
    QVERIFY(run.answers.isEmpty());
    QVERIFY(!e.station(100)->hasConfiguration);
    QVERIFY(run.notes[0].startsWith("CID 100: configuration of "));
    QCOMPARE(run.notes[1], QString("CID 100: no configuration to delete"));
}

void TestStationEmulator::firmwareToEveryone()
{
    if (!haveOpenssl())
        QSKIP("openssl is needed to make a reference cipher text");
    const QByteArray image = uploadImage(4100, testKey); // 4112 cipher bytes + 16
    StationEmulator e(threeStations());
    e.setFirmwareKey(testKey);
    const QVector<QByteArray> messages = firmwareMessages(image, "all", 1, 7, "fw.bin");
    // 4128 bytes make eight full pieces of 512 and a ninth of 32. Firmware messages are sent once
    // each here, not twice as configuration frames are.
    QCOMPARE(messages.size(), 9);
    const Run run = feedDatagrams(e, messages);
    QCOMPARE(run.answers, (QVector<QByteArray>{firmwareAck(100, "ok"), firmwareAck(101, "ok"), firmwareAck(102, "ok")}));
    for (const EmulatedStation &s : e.stations()) {
        QVERIFY(s.hasFirmware);
        QVERIFY(s.firmware.digestChecked);
        // imageBytes counts the upload as received, with the 16 digest bytes, and not the 4100
        // bytes of the original image.
        QCOMPARE(s.firmware.imageBytes, 4128);
    }
    // The stations now report what they run.
    const EmulatorOutcome who = e.handleDatagram("{ \"who\" : \"\" }");
    // The version is put together from `ver` and `sub`, the latter with two digits: 1 and 7 give
    // "1.07". The file name comes from the upload as well, and both replace the values the station
    // started with.
    QCOMPARE(who.answers[0],
             QByteArray("{ \"ID\" : 100, \"IP\" : \"192.168.0.100\", \"MAC\" : \"02:00:00:00:00:64\", \"Version\" : \"1.07\", \"fwName\" : \"fw.bin\" }"));
}

// Matching on three digits picks out two stations, and each acknowledges with its full number, 101
// and 1101. That is how a sender can tell them apart although the address could not.
void TestStationEmulator::firmwareToOneStationMirrorsTheLastThreeDigits()
{
    if (!haveOpenssl())
        QSKIP("openssl is needed to make a reference cipher text");
    // "station" holds only the last three characters of the identifier, so
    // CID 1101 takes what is meant for CID 101, as a real station would.
    QVector<EmulatedStation> stations = threeStations();
    stations.append(Kit::emulatedStation(1101, "192.168.0.111"));
    StationEmulator e(stations);
    e.setFirmwareKey(testKey);
    const Run run = feedDatagrams(e, firmwareMessages(uploadImage(1000, testKey), "101"));
    QCOMPARE(run.answers, (QVector<QByteArray>{firmwareAck(101, "ok"), firmwareAck(1101, "ok")}));
    QVERIFY(!e.station(100)->hasFirmware);

    // No station number here ends in 000, so nobody takes the image. The upload leaves a note and
    // no answer.
    const Run nobody = feedDatagrams(e, firmwareMessages(uploadImage(1000, testKey), "000"));
    QVERIFY(nobody.answers.isEmpty());
    QVERIFY(nobody.notes[0].contains("firmware for \"000\": no emulated station"));
}

// Each word in `damage` selects one change that firmwareFailures makes. The "key" and "flip" rows
// share an answer because a wrong key and damaged data look the same to the station: the decrypted
// image just does not match its digest.
void TestStationEmulator::firmwareFailures_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("note");
    QTest::newRow("wrong key") << "key" << firmwareAck(100, "bad digest") << "MD5 of the decrypted image";
    QTest::newRow("damaged cipher text") << "flip" << firmwareAck(100, "bad digest") << "wrong key or damaged image";
    QTest::newRow("chunk lost") << "lose" << firmwareAck(100, "bad sequence") << "piece 3 where piece 2 was due";
    QTest::newRow("size lies") << "size" << firmwareAck(100, "bad size") << "says \"size\" 1000 but carries 1024";
    QTest::newRow("not hex") << "hex" << firmwareAck(100, "bad chunk") << "not pairs of hexadecimal digits";
    QTest::newRow("another image midway") << "name" << firmwareAck(100, "bad sequence") << "names another image";
    QTest::newRow("not whole blocks") << "trim" << firmwareAck(100, "bad size") << "not whole cipher blocks";
}

void TestStationEmulator::firmwareFailures()
{
    if (!haveOpenssl())
        QSKIP("openssl is needed to make a reference cipher text");
    QFETCH(QString, damage);
    QFETCH(QByteArray, answer);
    QFETCH(QString, note);
    // 3000 bytes become 3008 with the filler and 3024 with the digest, which makes six messages.
    // The edits below rely on messages 1, 2 and 4 being there and on message 1 being a full one.
    QByteArray image = uploadImage(3000, testKey);
    // Done before the image is cut, so the messages themselves stay well formed. One changed bit
    // spoils the 16-byte block around it when decrypted, and only the digest can reveal that.
    if (damage == "flip")
        image[700] = char(image[700] ^ 0x01);
    // Leaves 3021 bytes; without the 16 of the digest that is 3005, or 187 blocks and 13 bytes
    // over. Sequence and sizes are still right, so this shows up only once the last piece is in.
    if (damage == "trim")
        image.remove(10, 3);
    QVector<QByteArray> messages = firmwareMessages(image, "100");
    if (damage == "lose")
        messages.remove(2);
    if (damage == "size")
        messages[1].replace("\"size\" : 1024", "\"size\" : 1000");
    // The two extra characters also make the data longer than "size" says. The expected answer is
    // still "bad chunk", so the digits have to be checked before the length.
    if (damage == "hex")
        messages[1].replace("\"data\" : \"", "\"data\" : \"zz");
    // Only the file name differs; number, size and data fit the running upload. This shows that
    // later pieces are compared with what the first one announced.
    if (damage == "name")
        messages[4] = firmwareMessages(image, "100", 1, 7, "other.bin")[4];
    StationEmulator e(threeStations());
    e.setFirmwareKey(damage == "key" ? QByteArray("fedcba9876543210") : testKey);
    const Run run = feedDatagrams(e, messages);
    QCOMPARE(run.answers, QVector<QByteArray>{answer});
    QVERIFY2(run.notes.join('\n').contains(note), qPrintable(run.notes.join('\n')));
    QVERIFY(!e.station(100)->hasFirmware);
    // A failed upload must leave the station reporting the version it had before, so the next
    // "who" shows the old firmware.
    QCOMPARE(e.station(100)->version, QString("1.00"));
}

// No key is set, so the image cannot be decrypted and any content will do. Its length still
// matters: 4096 bytes are whole cipher blocks, with 16 more in the place of the digest. It needs
// no openssl and so also covers the upload path where the other firmware tests are skipped.
void TestStationEmulator::firmwareWithoutAKeyIsTakenUnchecked()
{
    QByteArray image(4096 + 16, '\x5a');
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, firmwareMessages(image, "102", 2, 0, "new.bin"));
    QCOMPARE(run.answers, QVector<QByteArray>{firmwareAck(102, "ok")});
    QVERIFY(run.notes.join('\n').contains("digest not checked"));
    QVERIFY(!e.station(102)->firmware.digestChecked);
    QCOMPARE(e.station(102)->version, QString("2.00"));
    QCOMPARE(e.station(102)->fwName, QString("new.bin"));
}

// The key has to be exactly 16 characters; the rows try 6 and 17 as well. A line break at the end
// does not count, since many editors add one.
void TestStationEmulator::firmwareKeyFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::newRow("16 characters") << QByteArray("0123456789abcdef") << true;
    QTest::newRow("with a line break") << QByteArray("0123456789abcdef\n") << true;
    QTest::newRow("too short") << QByteArray("secret\n") << false;
    QTest::newRow("too long") << QByteArray("0123456789abcdef0") << false;
}

void TestStationEmulator::firmwareKeyFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    QFile f(dir.filePath("key"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing writes the buffered bytes out; readFirmwareKeyFile opens the file by name and might
    // otherwise find it empty.
    f.close();
    QString error;
    const QByteArray key = readFirmwareKeyFile(f.fileName(), &error);
    // An empty key and a non-empty error go together, so a caller may test either one.
    QCOMPARE(key.isEmpty(), !ok);
    QCOMPARE(error.isEmpty(), ok);
    // The message tells the length, never the key.
    QVERIFY(!error.contains(QString::fromLatin1(content.trimmed())));
    if (ok)
        QCOMPARE(key, QByteArray("0123456789abcdef"));
}

void TestStationEmulator::workedExampleOverTheNetwork()
{
    QCOMPARE(workedDocument.size(), 174);
    const QByteArray frame = R"({ "all" : 0, "config" : ")" + workedConfig
        + R"(", "number" : 0, "size" : 174, "writeConfigId" : 100 })";
    // The sum of its parts: 174 document bytes, 24 backslashes and 79 bytes for the other fields.
    // "size" says 174 because it counts the piece after the escapes are undone, not the 198
    // characters on the wire.
    QCOMPARE(frame.size(), 277);
    StationEmulator e(threeStations());
    const Run run = feedDatagrams(e, {frame, frame});
    QCOMPARE(run.answers, QVector<QByteArray>{R"({ "status" : "ok", "writeConfigId" : 100 })"});
    QCOMPARE(e.station(100)->configuration.document, workedDocument);
    QCOMPARE(e.station(100)->configuration.stationCount, 1);
    QCOMPARE(e.station(100)->configuration.ownKeyCount, 0);
    // The complete notes, wording included. The second datagram adds one line about the copy and
    // does not repeat the line about storing.
    QCOMPARE(run.notes, (QStringList{"CID 100: configuration stored: 174 bytes, ownId 100, 1 station, 0 groups, 0 keys of its own",
                                     "CID 100: second copy of piece 0, not taken again"}));
}

void TestStationEmulator::workedExampleOverTheSerialLine()
{
    // Pieces of 128 and 46 bytes, "all" 1, each frame padded to 256 bytes.
    const QByteArray escaped128 = R"({ \"groupsAll\" : [  ], \"ownId\" : 100, \"stationsAll\" : [ { \"keys\" : [  ], \"name\" : { \"gateway\" : \"0.0.0.0\", )"
                                  R"(\"id\" : 100, \"ip\" : \"19)";
    // The cut falls inside the station's IP address, after its first two digits, so the pieces
    // have to be joined with nothing in between. With its five escaped quotes this piece takes 51
    // characters.
    const QByteArray escaped46 = R"(2.168.0.100\", \"mask\" : \"255.255.255.0\" } } ] })";
    const QByteArray first = R"({ "all" : 1, "config" : ")" + escaped128 + R"(", "number" : 0, "size" : 128, "writeConfigId" : 100 })";
    const QByteArray second = R"({ "all" : 1, "config" : ")" + escaped46 + R"(", "number" : 1, "size" : 46, "writeConfigId" : 100 })";
    StationEmulator e(threeStations());
    // The first frame is 226 bytes long and gets 30 zeros, the second 129 and gets 127. Both
    // arrive in one read, so the reader has to step over the filler between them.
    const EmulatorOutcome o = e.handleSerialBytes(padded(first) + padded(second));
    QCOMPARE(o.answers, QVector<QByteArray>{R"({ "status" : "ok", "writeConfigId" : 100 })"});
    QCOMPARE(e.station(100)->configuration.document, workedDocument);
    QCOMPARE(e.station(100)->configuration.channel, QString("the serial line"));
}

// The emulator alone, fed the bytes the configurator put on the wire in the
// golden runs, answers and logs as it did there.
void TestStationEmulator::goldenRecordings_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QList<int>>("silent");
    QTest::addColumn<QString>("redStation"); // "101=192.168.0.201"
    for (const char *run : {"udp_configuration_write", "udp_configuration_to_another_addressee", "udp_reboot",
                            "udp_write_then_delete", "udp_firmware_to_one_station", "udp_firmware_with_another_key",
                            "serial_configuration_write"})
        QTest::newRow(run) << QString::fromLatin1(run) << QList<int>() << QString();
    QTest::newRow("udp_who") << "udp_who" << QList<int>{102} << "101=192.168.0.201";
    QTest::newRow("udp_firmware_to_everyone") << "udp_firmware_to_everyone" << QList<int>{102} << QString();
}

void TestStationEmulator::goldenRecordings()
{
    QFETCH(QString, run);
    QFETCH(QList<int>, silent);
    QFETCH(QString, redStation);
    // The site of those runs, read from the project file the configurator wrote for it.
    ProjectStations site = loadProjectStations(QStringLiteral(GOLDEN_DIR "/project_files/site.json"));
    QVERIFY2(site.error.isEmpty(), qPrintable(site.error));
    QCOMPARE(site.stations.size(), 3);
    // Brings the stations into the state of the recorded run. The '=' is part of the match so that
    // a number which only begins like the wanted one, such as 10 for 101, does not count; an empty
    // redStation matches none.
    for (EmulatedStation &s : site.stations) {
        s.silent = silent.contains(s.number);
        if (redStation.startsWith(QString::number(s.number) + '='))
            s.reportedIp = redStation.section('=', 1);
    }
    StationEmulator e(site.stations);
    e.setFirmwareKey(testKey);
    EmulatorLog log;
    QStringList lines;
    // Collects the log lines in memory through a reference, so `lines` has to outlive every use of
    // `log` in this test.
    log.setSink([&](const QString &line) { lines.append(line); });
    QList<QByteArray> answers;
    // Serial runs are kept as the raw byte stream, zeros included, and fed in one call. Network
    // runs hold one datagram per line, which works because the messages contain no line breaks of
    // their own.
    if (run.startsWith("serial")) {
        const QByteArray line = goldenFile(run, "serial.bin");
        QVERIFY(!line.isEmpty());
        const EmulatorOutcome o = e.handleSerialBytes(line);
        log.outcome("serial", QString(), o);
        answers += o.answers.toList();
    } else {
        const QList<QByteArray> wire = goldenLines(run, "wire.txt");
        QVERIFY(!wire.isEmpty());
        for (const QByteArray &datagram : wire) {
            const EmulatorOutcome o = e.handleDatagram(datagram);
            // The sender is a fixed text because it appears in the log lines and has to equal the
            // one in the recordings.
            log.outcome("udp", "192.0.2.1:65215", o);
            answers += o.answers.toList();
        }
    }
    QCOMPARE(answers, goldenLines(run, "answers.txt"));
    // The sink receives lines without a line break, so they are joined and closed with one here to
    // match the file. The lines carry no time of day, which is what makes an exact comparison
    // possible.
    QCOMPARE(lines.join('\n').toUtf8() + '\n', goldenFile(run, "emulator.log"));
}

// Bytes that are not printable appear as \x and two hex digits. Long firmware data keeps both
// ends, with the total number of digits in between, 1024 here, while short data stays whole. The
// fields around the data must come through unchanged.
void TestStationEmulator::printableMessages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("{ \"who\" : \"\" }") << "{ \"who\" : \"\" }";
    QTest::newRow("control bytes") << QByteArray("a\nb\x01\xff") << "a\\x0ab\\x01\\xff";
    QTest::newRow("firmware data")
        << ("{ \"data\" : \"" + QByteArray(1024, 'a') + "\", \"size\" : 1024 }")
        << "{ \"data\" : \"aaaaaaaaaaaaaaaa...(1024 hex digits)...aaaaaaaaaaaaaaaa\", \"size\" : 1024 }";
    QTest::newRow("short data") << QByteArray("{ \"data\" : \"00ff\" }") << "{ \"data\" : \"00ff\" }";
}

void TestStationEmulator::printableMessages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(printableMessage(bytes), text);
}

// Only CID 100 receives a document, so the report has to quote it in full and say "configuration:
// none" for the two others. Stations without a configuration are listed all the same.
void TestStationEmulator::storedReport()
{
    const QByteArray document = documentFor100(2);
    StationEmulator e(threeStations());
    feedDatagrams(e, twice(makeConfigFrames(document, QStringLiteral("CID 100"), 256)));
    const QString report = e.storedReport();
    QVERIFY(report.contains("CID 100 \"Station 100\": reports IP 192.168.0.100, MAC 02:00:00:00:00:64"));
    QVERIFY(report.contains(QString::fromLatin1(document)));
    QVERIFY(report.contains("CID 101 \"Station 101\""));
    QCOMPARE(report.count("configuration: none"), 2);
}

void TestStationEmulator::logLinesCannotDriveTheTerminal()
{
    // A station name from a project file, with an escape sequence in it.
    EmulatorLog log;
    QStringList lines;
    log.setSink([&](const QString &l) { lines.append(l); });
    log.line("setup", "--", QString::fromUtf8("CID 100 \"\x1b[2J\xd0\x9f\xd1\x83\xd0\xbb\xd1\x8c\xd1\x82\"\r"));
    // The escape byte and the carriage return become visible text, while the letters outside ASCII
    // pass unchanged. Sent raw, the first would begin a sequence that clears the screen, and the
    // second would let later text overwrite the start of the line.
    QCOMPARE(lines, QStringList{QString::fromUtf8("setup  --   CID 100 \"\\x1b[2J\xd0\x9f\xd1\x83\xd0\xbb\xd1\x8c\xd1\x82\"\\x0d")});
}

// Supplies main() with a QCoreApplication, so the tests need no display. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStationEmulator)
#include "tst_station_emulator.moc"
