// The firmware upload: chunks of 512 bytes as JSON messages, their pacing
// through the waiting seam, the target station, and the upload image being
// consumed. The wire tests run on real sockets over a veth pair inside a
// network namespace this test creates: the core sends through "sta0", the
// station listens on "sta1".
#include "Builders.h"
#include "core/AppCore.h"
#include "delivery/FirmwareImage.h"
#include "FakeWaits.h"
#include "LogCapture.h"
#include "NetNamespace.h"
#include "SignalLog.h"
#include "StationSocket.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both loadImage and expectedMessage use this text, so the date the core sends and the date the
// tests expect cannot drift apart.
const QString kDateTime = QStringLiteral("01.02.2023 09:05:03");

// The message as the stations read it, written out by hand rather than by
// the core's JSON writer.
QByteArray expectedMessage(int all, int current, const QByteArray &chunk, const QString &station, int sub, int ver,
                           const QString &name = QStringLiteral("fw.bin"))
{
    // Each arg call fills the lowest marker still open, so the calls must stay in marker order.
    // "all" is the index of the last chunk, not the number of chunks, and "size" counts hex
    // digits: a full chunk of 512 bytes gives 1024.
    return QStringLiteral("{ \"all\" : %1, \"cmd\" : \"update\", \"current\" : %2, \"data\" : \"%3\", \"dateTime\" : "
                          "\"%4\", \"nameFwBin\" : \"%5\", \"size\" : %6, \"station\" : \"%7\", \"sub\" : %8, "
                          "\"ver\" : %9 }")
        .arg(all)
        .arg(current)
        .arg(QString::fromLatin1(chunk.toHex()), kDateTime, name)
        .arg(chunk.size() * 2)
        .arg(station)
        .arg(sub)
        .arg(ver)
        .toLatin1();
}

// A core holding an upload image as an encryption run leaves it.
void loadImage(AppCore &core, const QByteArray &image, const QString &version = QStringLiteral("01"),
               const QString &subVersion = QStringLiteral("07"))
{
    // The bytes are set directly, with no encryption run, and the upload sends them as they stand.
    // That lets a test compare the wire with its own image. The versions are texts here but
    // numbers in the message: "07" goes out as 7.
    core.firmwareData = image;
    core.firmwareVersion = version;
    core.firmwareSubVersion = subVersion;
    core.firmwareDateTime = kDateTime;
    core.firmwareFileName = QStringLiteral("fw.bin");
}

// Test bytes that start 5, 18, 31. As 13 is odd, each run of 256 bytes holds every byte value
// once, including zero and those above 0x7f, which a text conversion would damage.
QByteArray pattern(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char((i * 13 + 5) & 0xff);
    return out;
}

// A core sending through sta0 with its waits recorded, and a station on sta1.
struct Wire
{
    // Members are initialised in the order they are declared: core must stay above waits, whose
    // initialiser takes it. The station's socket is set up before a test can start an upload.
    AppCore core;
    FakeWaits *waits = installFakeWaits(core);
    StationSocket sta{QStringLiteral("sta1")};

    Wire() { core.saveCurrentNetworkCard(QStringLiteral("sta0")); }
};

// The expected datagrams and anything that comes after them.
QList<QNetworkDatagram> everything(StationSocket &sta, int expected)
{
    QList<QNetworkDatagram> got = sta.receive(expected);
    // A surplus datagram ends up in the list, so the caller's check of the size fails instead of
    // the extra one passing unnoticed.
    got += sta.drain(50);
    return got;
}

// The pauses of an upload of n chunks that all went out.
QVector<int> pacing(int chunks)
{
    // The first chunk is followed by two pauses, 120 and 1000 ms, and each later chunk by one of
    // 120 ms. Three chunks give 120, 1000, 120, 120, which is one pause more than there are
    // chunks. Meant for at least one chunk.
    QVector<int> out{120, 1000};
    for (int i = 1; i < chunks; ++i)
        out << 120;
    return out;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a test once for each row of
// its _data function. The tests of chunk count, station field and message text call the Firmware
// functions directly and need no network; those from uploadOfAnEncryptedImageOnTheWire on begin
// with REQUIRE_WIRE and drive a whole AppCore.
class TestFirmwareUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void chunkCount_data();
    void chunkCount();
    void stationField_data();
    void stationField();
    void messageText();
    void messageEscapesTheFileName();

    void uploadOfAnEncryptedImageOnTheWire();
    void oneStationOfTheProject_data();
    void oneStationOfTheProject();
    void imageOf1024Bytes();
    void targetNotInTheProject_data();
    void targetNotInTheProject();
    void withoutACardTheImageIsKept();
    void secondPressSendsNothing();
    void anUploadToEveryoneStoppedIsStoppedForEach();

private:
    // Stays false both when there is no namespace and when the pair could not be made;
    // REQUIRE_WIRE tells the two apart.
    bool m_veth = false;
};

void TestFirmwareUpload::initTestCase()
{
    // The result is kept rather than verified here: a failure in initTestCase would keep Qt Test
    // from running the tests that need no network.
    if (NetNamespace::available())
        m_veth = NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2");
}

// This has to be a macro: QVERIFY2 returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would go on. The namespace is checked first, because
// without one m_veth is false as well.
#define REQUIRE_WIRE()                                                                                            \
    do {                                                                                                          \
        NETNS_REQUIRE();                                                                                          \
        QVERIFY2(m_veth, "the veth pair could not be made");                                                      \
    } while (0)

void TestFirmwareUpload::chunkCount_data()
{
    // The count is the length divided by 512, rounded up. 1024 gives 2 with no empty chunk at the
    // end, 513 gives 2, and 4112 is 8 * 512 + 16, so 16 bytes are left for a ninth chunk. An empty
    // image has no chunks.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("chunks");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("512") << 512 << 1;
    QTest::newRow("513") << 513 << 2;
    QTest::newRow("1024") << 1024 << 2;
    QTest::newRow("4112") << 4112 << 9;
}

void TestFirmwareUpload::chunkCount()
{
    QFETCH(int, length);
    QFETCH(int, chunks);
    QCOMPARE(Firmware::chunkCount(length), chunks);
}

void TestFirmwareUpload::stationField_data()
{
    // The field is the last three characters of the id, so longer numbers lose their leading
    // digits: 1234 becomes "234" and 65000 becomes "000". With everyone set the id does not
    // matter, even when it is empty.
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("everyone");
    QTest::addColumn<QString>("field");
    QTest::newRow("CID 123") << "CID 123" << false << "123";
    QTest::newRow("CID 1234") << "CID 1234" << false << "234";
    QTest::newRow("CID 65000") << "CID 65000" << false << "000";
    QTest::newRow("everyone, field ignored") << "CID 123" << true << "all";
    QTest::newRow("everyone, empty field") << "" << true << "all";
}

void TestFirmwareUpload::stationField()
{
    QFETCH(QString, id);
    QFETCH(bool, everyone);
    QFETCH(QString, field);
    QCOMPARE(Firmware::stationField(id, everyone), field);
}

void TestFirmwareUpload::messageText()
{
    Firmware::UploadHeader header;
    header.station = QStringLiteral("123");
    header.ver = 1;
    header.sub = 7;
    header.dateTime = kDateTime;
    header.nameFwBin = QStringLiteral("fw.bin");
    // 1030 bytes are 512 + 512 + 6: three messages with "all" 2, the last one carrying 6 bytes and
    // so "size" 12.
    const QByteArray image = pattern(1030);
    // Starts false, so the first check passes only if uploadMessage sets it.
    bool ok = false;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Firmware::uploadMessage(header, image, i, &ok), expectedMessage(2, i, image.mid(512 * i, 512), "123", 7, 1));
        QVERIFY(ok);
    }
    // The length is given because the literal begins with a zero byte, where a plain C string
    // would end. Each byte becomes two lower-case hex digits, the zero as "00", and a single chunk
    // has "all" 0.
    QCOMPARE(Firmware::uploadMessage(header, QByteArray("\x00\xff\x10", 3), 0),
             QByteArray("{ \"all\" : 0, \"cmd\" : \"update\", \"current\" : 0, \"data\" : \"00ff10\", \"dateTime\" : "
                        "\"01.02.2023 09:05:03\", \"nameFwBin\" : \"fw.bin\", \"size\" : 6, \"station\" : \"123\", "
                        "\"sub\" : 7, \"ver\" : 1 }"));
}

void TestFirmwareUpload::messageEscapesTheFileName()
{
    Firmware::UploadHeader header;
    header.station = QStringLiteral("all");
    header.nameFwBin = QStringLiteral("fw-\u00fc \"1\".bin");
    const QByteArray message = Firmware::uploadMessage(header, QByteArray(1, 'A'), 0);
    QVERIFY2(message.contains("\"nameFwBin\" : \"fw-\\u00fc \\\"1\\\".bin\""), message.constData());
    // Reading the message back shows that the escapes still stand for the same name.
    QCOMPARE(QJsonDocument::fromJson(message).object().value("nameFwBin").toString(), header.nameFwBin);
}

void TestFirmwareUpload::uploadOfAnEncryptedImageOnTheWire()
{
    REQUIRE_WIRE();
    // What the firmware window does: a 4096-byte image encrypted,
    // then sent to every station.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QByteArray image = pattern(4096);
    // Each marker replaces exactly as many bytes as it is long, 18 here and 21 below, so the image
    // stays at 4096 bytes. The 01 and 07 in them come back as "ver" 1 and "sub" 7 in the messages.
    image.replace(10, 18, "firmwareVersion_01");
    image.replace(40, 21, "firmwareSubVersion_07");
    {
        // The inner scope closes the file, and so flushes it, before the encryption reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(image);
    }
    Wire w;
    QVERIFY(w.sta.isReady());
    {
        LogCapture quiet;
        w.core.encryptionBinFile(QUrl::fromLocalFile(path), QStringLiteral("Kq7#mZ2!vX9pL4wR"), kDateTime);
    }
    // Copied now, since the upload empties firmwareData.
    const QByteArray uploadImage = w.core.firmwareData;
    // 4096 bytes are already a multiple of 16, so the upload image is the cipher text of the same
    // length plus 16 bytes: the MD5 digest of the plain image.
    QCOMPARE(uploadImage.size(), 4112);
    QCOMPARE(uploadImage.right(16), QCryptographicHash::hash(image, QCryptographicHash::Md5));

    // At every pause, what has reached the station so far: each pause follows its datagram.
    QList<QNetworkDatagram> got;
    QVector<int> seenAtPause;
    w.waits->onPause = [&](int n) {
        // Pauses count from 1, and the first two both follow the first datagram. Pause 2 therefore
        // expects 1 datagram, pause 3 expects 2 and pause 10 expects all 9.
        const int sent = n == 1 ? 1 : n - 1;
        // Asks only for those not yet received, so got keeps growing across the pauses and each
        // datagram is counted once.
        got += w.sta.receive(sent - got.size(), 1000);
        seenAtPause << got.size();
    };
    // Made after the encryption run, so that only the upload's own signals are compared below.
    SignalLog log(&w.core);
    LogCapture capture;
    w.core.startLoadFirmware(QStringLiteral("CID 100"), true);
    got += w.sta.drain(100);

    QCOMPARE(w.waits->pauses(), pacing(9));
    QCOMPARE(seenAtPause, (QVector<int>{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(got.size(), 9);
    std::string joined;
    for (int i = 0; i < got.size(); ++i) {
        const QNetworkDatagram &d = got[i];
        QCOMPARE(d.senderPort(), 65215);
        QCOMPARE(d.destinationPort(), 65215);
        QCOMPARE(d.destinationAddress(), QHostAddress("232.0.0.0"));
        QCOMPARE(d.senderAddress(), QHostAddress("192.0.2.1"));
        QCOMPARE(d.data(), expectedMessage(8, i, uploadImage.mid(512 * i, 512), "all", 7, 1));
        const QJsonObject m = QJsonDocument::fromJson(d.data()).object();
        QCOMPARE(m.value("current").toInt(), i);
        // Eight full chunks, then the 16 bytes of the digest as 32 hex digits.
        QCOMPARE(m.value("size").toInt(), i < 8 ? 1024 : 32);
        joined += m.value("data").toString().toStdString();
    }
    // The last message carries exactly the digest; all of them give back the upload image.
    QCOMPARE(Firmware::strHex(joined), uploadImage);
    QCOMPARE(QJsonDocument::fromJson(got[8].data()).object().value("data").toString(),
             QString::fromLatin1(uploadImage.right(16).toHex()));
    // Each message is logged as it goes.
    QCOMPARE(capture.lines().size(), 9);
    QCOMPARE(capture.lines()[3].toLatin1(), got[3].data());

    // The last number is the pause time still ahead when a chunk has just gone out, its own pauses
    // included. After chunk 1 that is 120 + 1000 + 8 * 120 = 2080; after chunk 2 it is 8 * 120 =
    // 960, and after chunk 9 it is 120.
    QStringList progress{"operationStarted(firmware, 9)", "operationProgress(firmware, 1, 9, 2080)"};
    for (int done = 2; done <= 9; ++done)
        progress << QStringLiteral("operationProgress(firmware, %1, 9, %2)").arg(done).arg((10 - done) * 120);
    progress << "operationFinished(firmware, true)";
    QCOMPARE(log.entries, progress);

    // The upload consumes the image; the date and the file name stay.
    QVERIFY(w.core.firmwareData.isEmpty());
    QVERIFY(w.core.firmwareVersion.isEmpty());
    QVERIFY(w.core.firmwareSubVersion.isEmpty());
    QCOMPARE(w.core.firmwareDateTime, kDateTime);
    QCOMPARE(w.core.firmwareFileName, QStringLiteral("fw.bin"));
}

void TestFirmwareUpload::oneStationOfTheProject_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("field");
    QTest::newRow("CID 123") << "CID 123" << "123";
    QTest::newRow("CID 65000") << "CID 65000" << "000";
}

void TestFirmwareUpload::oneStationOfTheProject()
{
    REQUIRE_WIRE();
    QFETCH(QString, id);
    QFETCH(QString, field);
    Wire w;
    QVERIFY(w.sta.isReady());
    // The target is second in the list and differs from the first only in its id, so the id alone
    // must find it.
    w.core.listOfStations = {Kit::station("KVT16-1", QStringLiteral("CID 100"), "192.168.0.100"),
                             Kit::station("KVT16-1", id, "192.168.0.100")};
    // 1300 bytes are 512 + 512 + 276, hence three messages with "all" 2.
    const QByteArray image = pattern(1300);
    loadImage(w.core, image);
    LogCapture quiet;
    w.core.startLoadFirmware(id, false);
    const QList<QNetworkDatagram> got = everything(w.sta, 3);
    QCOMPARE(got.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(got[i].data(), expectedMessage(2, i, image.mid(512 * i, 512), field, 7, 1));
    QCOMPARE(w.waits->pauses(), pacing(3));
    QVERIFY(w.core.firmwareData.isEmpty());
}

void TestFirmwareUpload::imageOf1024Bytes()
{
    REQUIRE_WIRE();
    Wire w;
    QVERIFY(w.sta.isReady());
    const QByteArray image = pattern(1024);
    // Version texts go out as decimal integers: "01" is 1, "1a" is not a number.
    loadImage(w.core, image, QStringLiteral("01"), QStringLiteral("1a"));
    {
        LogCapture quiet;
        w.core.startLoadFirmware(QString(), true);
    }
    const QList<QNetworkDatagram> got = everything(w.sta, 2);
    QCOMPARE(got.size(), 2);
    // A sub-version that is not a number goes out as 0 and does not stop the upload.
    QCOMPARE(got[0].data(), expectedMessage(1, 0, image.left(512), "all", 0, 1));
    QCOMPARE(got[1].data(), expectedMessage(1, 1, image.mid(512), "all", 0, 1));
    QCOMPARE(w.waits->pauses(), pacing(2));
}

void TestFirmwareUpload::targetNotInTheProject_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty station field") << "";
    QTest::newRow("unknown station") << "CID 999";
    // Two blanks: the last three characters are those of the project's station, yet the target is
    // refused, because the whole id is compared and not the station field.
    QTest::newRow("not exactly the id") << "CID  100";
}

void TestFirmwareUpload::targetNotInTheProject()
{
    REQUIRE_WIRE();
    QFETCH(QString, id);
    Wire w;
    QVERIFY(w.sta.isReady());
    w.core.listOfStations = {Kit::station("KVT16-1", QStringLiteral("CID 100"), "192.168.0.100")};
    loadImage(w.core, pattern(1100));
    SignalLog log(&w.core);
    LogCapture capture;
    w.core.startLoadFirmware(id, false);

    QVERIFY(w.sta.receive(1, 200).isEmpty());
    QVERIFY(w.waits->waits.isEmpty());
    // 1100 bytes make 3 chunks. The start is announced with that count, but no progress follows,
    // as progress belongs to chunks that were sent.
    QCOMPARE(log.entries, (QStringList{"operationStarted(firmware, 3)", "operationFinished(firmware, false)"}));
    // Every message is still built and logged; the image is gone all the same.
    QStringList messages = capture.lines().filter(QStringLiteral("\"cmd\" : \"update\""));
    QCOMPARE(messages.size(), 3);
    QVERIFY(messages[0].contains("\"station\" : \"" + id.right(3) + "\""));
    QVERIFY(w.core.firmwareData.isEmpty());
    QVERIFY(w.core.firmwareVersion.isEmpty());
}

void TestFirmwareUpload::withoutACardTheImageIsKept()
{
    REQUIRE_WIRE();
    Wire w;
    QVERIFY(w.sta.isReady());
    // Takes back the card that Wire has chosen.
    w.core.saveCurrentNetworkCard(QString());
    const QByteArray image = pattern(4112);
    loadImage(w.core, image);
    SignalLog log(&w.core);
    {
        LogCapture quiet;
        w.core.startLoadFirmware(QString(), true);
    }
    // The user is asked for a card once; nothing goes out, no pause is spent.
    QCOMPARE(log.entries, (QStringList{"operationStarted(firmware, 9)", "needSelectNetworkCard()",
                                       "operationFinished(firmware, false)"}));
    QVERIFY(w.waits->waits.isEmpty());
    QVERIFY(w.sta.receive(1, 200).isEmpty());
    // Unlike an upload to an unknown station, which uses the image up, a missing card leaves image
    // and versions in place for another try.
    QCOMPARE(w.core.firmwareData, image);
    QCOMPARE(w.core.firmwareVersion, QStringLiteral("01"));
    QCOMPARE(w.core.firmwareSubVersion, QStringLiteral("07"));

    // With the card chosen the same image goes out, without a new encryption run.
    w.core.saveCurrentNetworkCard(QStringLiteral("sta0"));
    log.clear();
    {
        LogCapture quiet;
        w.core.startLoadFirmware(QString(), true);
    }
    const QList<QNetworkDatagram> got = everything(w.sta, 9);
    QCOMPARE(got.size(), 9);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(got[i].data(), expectedMessage(8, i, image.mid(512 * i, 512), "all", 7, 1));
    // Holds without clearing the recorded waits, since the first try spent none.
    QCOMPARE(w.waits->pauses(), pacing(9));
    QCOMPARE(log.count("needSelectNetworkCard"), 0);
    QCOMPARE(log.entries.last(), QStringLiteral("operationFinished(firmware, true)"));
    QVERIFY(w.core.firmwareData.isEmpty());
}

void TestFirmwareUpload::secondPressSendsNothing()
{
    REQUIRE_WIRE();
    Wire w;
    QVERIFY(w.sta.isReady());
    loadImage(w.core, pattern(600));
    {
        LogCapture quiet;
        w.core.startLoadFirmware(QString(), true);
    }
    // Also empties the station's socket, so that whatever arrives later can only come from the
    // second press.
    QCOMPARE(everything(w.sta, 2).size(), 2);
    w.waits->waits.clear();
    SignalLog log(&w.core);
    LogCapture capture;
    // With the image used up the call does nothing at all: not even operationStarted is emitted.
    w.core.startLoadFirmware(QString(), true);
    QVERIFY(log.entries.isEmpty());
    QVERIFY(capture.all().isEmpty());
    QVERIFY(w.waits->waits.isEmpty());
    QVERIFY(w.sta.receive(1, 200).isEmpty());
}

// Stopped at a chunk of an upload to every station: each station of the
// project is "stopped at chunk n of m", in project order, and never, ten
// seconds later, "no answer".
void TestFirmwareUpload::anUploadToEveryoneStoppedIsStoppedForEach()
{
    REQUIRE_WIRE();
    Wire w;
    QVERIFY(w.sta.isReady());
    // The ids are deliberately not in ascending order, so that project order and sorted order give
    // different rows.
    w.core.listOfStations = {Kit::station("Hall", QStringLiteral("CID 130"), "192.168.0.130"),
                             Kit::station("Gate", QStringLiteral("CID 105"), "192.168.0.105"),
                             Kit::station("Yard", QStringLiteral("CID 120"), "192.168.0.120")};
    loadImage(w.core, pattern(5000)); // 10 chunks
    // By the pacing, the fourth pause is the one after the third chunk, well before the tenth.
    w.waits->onPause = [&](int n) {
        if (n == 4)
            w.core.jobs()->stopNow();
    };
    LogCapture quiet;
    w.core.startLoadFirmware(QStringLiteral("CID 130"), true);
    w.waits->onPause = {};
    // Runs the event loop until the job has ended; its result is read only after that.
    QTRY_VERIFY(!w.core.jobs()->isBusy());
    const JobResult result = w.core.jobs()->lastResult();
    QCOMPARE(result.end, JobResult::Stopped);
    // The number is taken from the first station and expected in the rows of all three, since one
    // upload serves them all.
    const qint64 done = result.stations.value(0).done;
    QVERIFY(done > 0 && done < 10);
    StationReports *reports = w.core.stationReports();
    QCOMPARE(reports->rowCount(), 3);
    QStringList rows;
    for (int i = 0; i < reports->rowCount(); ++i)
        rows << StationReports::text(reports->at(i));
    const QString at = QStringLiteral("Stopped at chunk %1 of 10, not acknowledged: ").arg(done);
    QCOMPARE(rows, (QStringList{at + "CID 130 (Firmware)", at + "CID 105 (Firmware)", at + "CID 120 (Firmware)"}));
    // The wait passes: nothing more, least of all "no answer".
    w.waits->now += 11000;
    w.core.acknowledgements()->expireAcknowledgementWaits();
    QCOMPARE(reports->rowCount(), 3);
}

NETNS_TEST_MAIN(TestFirmwareUpload)
#include "tst_firmware_upload.moc"
