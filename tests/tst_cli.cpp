// configurator-cli against the station emulator: the commands run in-process
// with fake waits, the emulator on the far end of a veth pair in a network
// namespace this test creates (and on a pseudo-terminal for --serial); the
// program itself for what only a process shows (its streams, Ctrl+C).
#include "Builders.h"
#include "checks/Findings.h"
#include "cli/CommandLine.h"
#include "common/Identifier.h"
#include "common/ProjectDocument.h"
#include "common/Protocol.h"
#include "delivery/FirmwareImage.h"
#include "delivery/SerialFraming.h"
#include "delivery/StationConfig.h"
#include "site/RoundResults.h"
#include "site/SiteDigest.h"
#include "EmulatorLog.h"
#include "FakeWaits.h"
#include "Files.h"
#include "NetNamespace.h"
#include "SerialStationLink.h"
#include "StationEmulator.h"
#include "StationSocket.h"
#include "UdpStationLink.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Sixteen ASCII characters, the length the key rules ask for. The emulator is given the same bytes
// that the tests write into their key files, so an upload can be decrypted at the far end.
// keyRules() builds its bad keys from it and counts on the length: one more character is reported
// as character 17.
const QByteArray firmwareKey = "0123456789abcdef";

// What one in-process command leaves behind. Output and errors stay apart as raw bytes, because
// many tests check that a text is on one stream and absent from the other, and some look at single
// control bytes.
struct Run
{
    // No test expects -1. The statuses in use here are 0 for success, 1 for findings or stations
    // that failed, 2 for a refused command line or input, and 130 for an interruption.
    int status = -1;
    QByteArray out;
    QByteArray err;
    // Skipping empty parts drops the piece after the last newline, so the size is the number of
    // printed lines. Blank lines vanish too; a test that cares about the exact line count has to
    // count newlines in out.
    QStringList lines() const { return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts); }
};

// The emulator's log, for the fake clock to know when an acknowledgement
// went out (see cli()).
const QStringList *g_emulatorLines = nullptr;
// Raises Ctrl+C at this wait for written bytes (counted from 1) of the next cli().
int g_stopAtWrite = 0;

// Runs one command in-process. The pacing passes at once while the event
// loop runs, so the emulator and the receiver take what came meanwhile; a
// wait for a station's acknowledgement lasts until the emulator has sent
// one and it has had a moment to arrive, or at most its length in real
// time. stopAtPause raises Ctrl+C at that pause (counted from 1).
QString lockFolder()
{
    // One folder for the whole test program, made at the first call and removed at exit.
    // oneCardOneSenderAcrossPrograms() hands the same path to a child process, so that both sides
    // meet at the same lock.
    static QTemporaryDir locks;
    return locks.path();
}

// stopAfterMs raises Ctrl+C after that much real time; a negative value leaves the timer off. The
// defaults give a run that is never interrupted by a pause or the timer and reads an empty
// standard input.
Run cli(const QStringList &args, int stopAtPause = 0, const QByteArray &stdinBytes = {}, int stopAfterMs = -1)
{
    // The type a real signal handler may write. Here the timer and the wait hooks below set it,
    // and the command learns of it through env.interrupted, so it notices a stop when it next
    // looks at the flag.
    volatile std::sig_atomic_t stop = 0;
    QTimer stopLater;
    stopLater.setSingleShot(true);
    QObject::connect(&stopLater, &QTimer::timeout, [&stop] { stop = 1; });
    // The timer fires only while events are processed, which during a command is the work of the
    // wait hooks below or of an event loop the command runs itself.
    if (stopAfterMs >= 0)
        stopLater.start(stopAfterMs);
    QBuffer out, err, in;
    // The contents go in before the buffer is opened: QBuffer ignores setData() on an open buffer,
    // and the command would then read nothing.
    in.setData(stdinBytes);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    in.open(QIODevice::ReadOnly);
    // The environment holds plain pointers to locals of this function, and the clock's hooks
    // capture stop by reference. That holds because runCommandLine() has finished before any of
    // them goes out of scope.
    CliEnvironment env;
    env.out = &out;
    env.err = &err;
    env.in = &in;
    env.interrupted = &stop;
    env.lockFolder = lockFolder();
    env.makeClock = [&] {
        auto w = std::make_unique<FakeWaits>();
        // Events are processed before the stop is raised, so datagrams sent ahead of pause n have
        // had a chance to reach the emulator. With the default of 0 the comparison fails for a
        // count that starts at 1.
        w->onPause = [&stop, stopAtPause](int n) {
            QCoreApplication::processEvents();
            if (n == stopAtPause)
                stop = 1;
        };
        // The counter lives in the lambda, hence mutable, and starts at 0 with each clock made. It
        // is raised before the comparison, so the first write is number 1 and a g_stopAtWrite of 0
        // never matches.
        w->onBytesWritten = [&stop, writes = 0]() mutable {
            QCoreApplication::processEvents();
            if (++writes == g_stopAtWrite)
                stop = 1;
        };
        // Waits in real time for a new " tx " line in the emulator's log. The count is taken on
        // entry, so answers logged before this wait do not end it. Without a followed emulator
        // g_emulatorLines is null and the wait runs its length.
        w->onEvent = [](int ms) {
            const int sentBefore = g_emulatorLines ? g_emulatorLines->filter(" tx ").size() : 0;
            QElapsedTimer clock;
            clock.start();
            qint64 seenAt = -1;
            // The limit is the shorter of the asked wait and 3 seconds: 300 ms stays 300, while
            // 20,000 becomes 3,000. Processing at most about 5 ms of events at a time keeps the
            // checks below frequent.
            while (clock.elapsed() < qMin(ms, 3000)) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                // Remembers the first new answer only; later ones do not move the time.
                if (seenAt < 0 && g_emulatorLines && g_emulatorLines->filter(" tx ").size() > sentBefore)
                    seenAt = clock.elapsed();
                // The log line says the answer was sent, not that it was received. The further 30
                // ms of event processing let it cross the veth pair and reach the command's
                // receiver before the wait ends.
                if (seenAt >= 0 && clock.elapsed() > seenAt + 30)
                    break;
            }
            return -1; // the receiver woke the job meanwhile, or the wait passed
        };
        return std::unique_ptr<JobClock>(std::move(w));
    };
    Run r;
    r.status = runCommandLine(args, env);
    r.out = out.data();
    r.err = err.data();
    return r;
}

// The expected document, taken straight from the core's builder and serializer rather than through
// the command line. The builder's result is dereferenced unchecked, so call this only for a
// station whose configuration can be built; a site spoiled on purpose is no use here.
QByteArray documentOf(const ProjectDocument &site, const QString &id)
{
    return serializeStationConfig(*buildStationConfig(id, site.stations, site.groups));
}

// The emulator of a site on sta1, its log lines kept.
struct Stations
{
    // The sink captures this and g_emulatorLines points at a member, so the object must stay where
    // it was built. The sink is set before the link opens, so lines logged from the opening onward
    // are kept. cli() follows the emulator constructed last.
    explicit Stations(QVector<EmulatedStation> list)
    {
        emulator = std::make_unique<StationEmulator>(list);
        emulator->setFirmwareKey(firmwareKey);
        log.setSink([this](const QString &line) { lines.append(line); });
        g_emulatorLines = &lines;
        link = std::make_unique<UdpStationLink>(*emulator, log);
        QString error;
        // A test macro that fails in a constructor would leave just the constructor, not the test.
        // The outcome is therefore kept in ready, and a test has to check it before it relies on
        // the emulator.
        ready = link->open(QStringLiteral("sta1"), &error);
        if (!ready)
            qWarning() << error;
    }
    // The datagrams the stations took, as text.
    QStringList received() const
    {
        // The search for the brace starts at " rx ", so what stands before that in the line cannot
        // be mistaken for the datagram. What is left is the datagram's own text, such as {
        // "rebootId" : 100 }, ready for an exact comparison.
        QStringList out;
        for (const QString &l : lines)
            if (l.contains(QLatin1String(" rx ")))
                out << l.mid(l.indexOf(QLatin1Char('{'), l.indexOf(QLatin1String(" rx "))));
        return out;
    }
    // lines is about to go, and a later cli() without an emulator, or with a serial one, would
    // read freed memory through the pointer. It is cleared whichever object set it, so two
    // Stations must not overlap in time.
    ~Stations() { g_emulatorLines = nullptr; }
    // The order of the members matters. link is built from emulator and log and comes after them,
    // and after lines, to which the log's sink appends; members are destroyed in reverse, so the
    // link goes first while the rest still stands.
    std::unique_ptr<StationEmulator> emulator;
    EmulatorLog log;
    QStringList lines;
    std::unique_ptr<UdpStationLink> link;
    bool ready = false;
};

// The emulator of a site on a pseudo-terminal.
struct SerialStation
{
    // Unlike Stations, this leaves g_emulatorLines alone, so a wait for an event in cli() is not
    // cut short by the answer in this log. No firmware key is set either, as the serial tests
    // write configurations and no images.
    explicit SerialStation(const ProjectDocument &site)
    {
        emulator = std::make_unique<StationEmulator>(emulatedStations(site.stations));
        log.setSink([this](const QString &line) { lines.append(line); });
        link = std::make_unique<SerialStationLink>(*emulator, log);
        ready = link->openPseudoTerminal(&error);
    }
    // As in Stations, the link is declared after the emulator and the log it was made from, so it
    // is destroyed before them.
    std::unique_ptr<StationEmulator> emulator;
    EmulatorLog log;
    QStringList lines;
    std::unique_ptr<SerialStationLink> link;
    QString error;
    bool ready = false;
};

// Text that does not parse, or whose top level is not an array, gives an empty array, so a wrong
// result shows up as a failed size check. The warning puts the parse error and the bytes beside
// that failure in the test log.
QJsonArray jsonArray(const QByteArray &bytes)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(bytes, &e);
    if (e.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << e.errorString() << bytes;
    return d.array();
}

} // namespace

// Qt Test runs initTestCase() first, then the other private slots in the order declared, once per
// row where a _data slot exists. The slots share the veth pair, the temporary folder and m_site.
// Tests that need a faulty project spoil a copy, so m_site stays as initTestCase() made it.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void usageAndHelp_data();
    void usageAndHelp();
    void russianTexts();
    void verifyCleanFindingsAndBadFiles();
    void verifyWantsAListOfStations_data();
    void verifyWantsAListOfStations();
    void documentIsTheCoresBytes();
    void encryptWritesBesideTheImage();
    void stationsFileIsQuotedShortAndEscaped_data();
    void stationsFileIsQuotedShortAndEscaped();
    void encryptShowsVersionBytesEscaped_data();
    void encryptShowsVersionBytesEscaped();
    void keyRules();
    void interfaceChecks_data();
    void interfaceChecks();
    void scanJudgesEachStation();
    void scanWithoutProjectListsEveryReport();
    void scanListsAThousandStationsNotInTheProject();
    void ctrlCEndsAScan();
    void oneCardOneSenderAcrossPrograms();
    void writeEveryStation();
    void writeGoesOnPastASilentStation();
    void writeFromAndStationsFile();
    void writeDryRunSendsNothing();
    void writeDryRunOfALargeSite();
    void ctrlCFinishesTheFrame();
    void rebootAndDelete();
    void uploadIsAcknowledged();
    void ctrlCStopsAnUpload();
    void serialWrite();
    void serialWriteRefusesAFailingProject();
    void aSerialWriteIsInTheJournal();
    void ctrlCStopsASerialWrite();
    void programStreamsAndCtrlC();
    void reportFromTheCommandLine();

private:
    // The helpers are under private and not private slots; as slots without arguments, functions
    // such as sitePath() would be run as tests.
    QString write(const QString &name, const QByteArray &bytes);
    QString sitePath();
    QTemporaryDir m_dir;
    ProjectDocument m_site;
};

void TestCli::initTestCase()
{
    // A failed check in this slot makes Qt Test give up the whole run, so the tests need not check
    // the folder, the site or the network pair again.
    QVERIFY(m_dir.isValid());
    m_site = Kit::smallSite();
    // Tests index stations 0 to 2. The progress checks go further and look for "of 3", so a small
    // site of another size would fail those.
    QVERIFY(m_site.stations.size() >= 3);
    NETNS_REQUIRE();
    // sta0 is the card the commands are told to use, and sta1 the one the emulator opens.
    // Everything sent on one end of a veth pair comes out at the other, so no real network is
    // needed.
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

QString TestCli::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    Kit::writeFile(path, bytes);
    return path;
}

// Writes the unspoiled project again at each call and returns the same path. Since journals are
// named after the project file, tests that write through site.json share one; see
// aSerialWriteIsInTheJournal() for a file of its own.
QString TestCli::sitePath()
{
    return write("site.json", serializeProjectDocument(m_site.stations, m_site.groups));
}

void TestCli::usageAndHelp_data()
{
    // An empty outHas or errHas matches any text, as every string contains the empty one. What the
    // other stream may hold is settled in usageAndHelp() from the status instead.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outHas");
    QTest::addColumn<QString>("errHas");
    QTest::newRow("no command") << QStringList{} << 2 << "" << "Usage: configurator-cli COMMAND";
    QTest::newRow("program help") << QStringList{"--help"} << 0 << "Commands:" << "";
    QTest::newRow("unknown") << QStringList{"frobnicate"} << 2 << "" << "unknown command \"frobnicate\"";
    QTest::newRow("unknown option") << QStringList{"verify", "--frob", "x"} << 2 << "" << "frob";
    QTest::newRow("verify help") << QStringList{"verify", "--help"} << 0 << "Usage: configurator-cli verify" << "";
    for (const char *c : {"document", "encrypt", "scan", "write", "reboot", "delete", "upload"})
        QTest::newRow(c) << QStringList{c, "-h"} << 0 << QString("Usage: configurator-cli %1").arg(c) << "";
    QTest::newRow("verify two files") << QStringList{"verify", "a", "b"} << 2 << "" << "one project file";
    // The project files named in this and the following rows need not exist: the expected message
    // is about the arguments, so the command has to judge those before it opens a file.
    QTest::newRow("write both") << QStringList{"write", "--interface", "sta0", "--serial", "/dev/null", "p.json", "CID 100"} << 2 << "" << "not both";
    QTest::newRow("bad lang") << QStringList{"--lang", "de", "verify", "x"} << 2 << "" << "en or ru";
    QTest::newRow("frames") << QStringList{"document", "x", "CID 100", "--frames", "tcp"} << 2 << "" << "udp or serial";
    QTest::newRow("key as argument") << QStringList{"encrypt", "fw.bin", "--key", "0123456789abcdef"} << 2 << ""
                                     << "key";
}

void TestCli::usageAndHelp()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, outHas);
    QFETCH(QString, errHas);
    const Run r = cli(args);
    QCOMPARE(r.status, status);
    QVERIFY2(QString::fromUtf8(r.out).contains(outHas), r.out.constData());
    QVERIFY2(QString::fromUtf8(r.err).contains(errHas), r.err.constData());
    // A script may read the output without filtering it: help and results come with no messages
    // beside them, and a refused command line leaves the output empty.
    if (status == 0)
        QVERIFY(r.err.isEmpty());
    else
        QVERIFY(r.out.isEmpty()); // nothing but a result on the output
}

// The language is given in three ways: before the command, after it, and joined with an equals
// sign. The three runs also cover three kinds of text: help, an error and a result.
void TestCli::russianTexts()
{
    const Run help = cli({"--lang", "ru", "write", "--help"});
    QCOMPARE(help.status, 0);
    QVERIFY2(QString::fromUtf8(help.out).contains(QString::fromUtf8("Записывает")), help.out.constData());
    const Run missing = cli({"verify", "--lang", "ru", m_dir.filePath("none.json")});
    QCOMPARE(missing.status, 2);
    QVERIFY2(QString::fromUtf8(missing.err).contains(QString::fromUtf8("не удаётся прочитать файл проекта")),
             missing.err.constData());
    const Run clean = cli({"verify", "--lang=ru", sitePath()});
    QCOMPARE(clean.status, 0);
    QCOMPARE(QString::fromUtf8(clean.out), QString::fromUtf8("0 находок\n"));

    // Findings in Russian: the warnings' texts, the errors by their titles,
    // the places; the kind stays as scripts read it.
    ProjectDocument p = m_site;
    // Two faults of different kinds: a shared address, which is a warning placed on the later
    // station and naming the earlier one, and a mask whose one-bits are not contiguous, which is
    // an error.
    p.stations[1].ip = p.stations[0].ip;
    p.stations[2].mask = QStringLiteral("255.0.255.0");
    const Run found = cli({"verify", "--lang", "ru", write("found.json", serializeProjectDocument(p.stations, p.groups))});
    QCOMPARE(found.status, 1);
    const QString out = QString::fromUtf8(found.out);
    QVERIFY2(out.contains(QString::fromUtf8("станция %1\tIP-адрес\twarning:duplicate-ip\tТот же адрес, что у %2\n")
                              .arg(p.stations[1].id, p.stations[0].id)),
             found.out.constData());
    QVERIFY2(out.contains(QString::fromUtf8("станция %1\tМаска сети\terror:mask\tМаска сети неверна\n").arg(p.stations[2].id)),
             found.out.constData());
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        // The fields are place, item, kind and message, so section 3 is the message; the closing
        // count has no tabs and gives an empty text. Once station and group numbers are taken out,
        // a run of three Latin letters betrays an untranslated message, while "IP" is short enough
        // to pass.
        const QString message = line.section('\t', 3).remove(QRegularExpression("(CID|GR) \\d+"));
        QVERIFY2(!message.contains(QRegularExpression("[A-Za-z]{3,}")), qPrintable(line));
    }
}

void TestCli::verifyCleanFindingsAndBadFiles()
{
    const Run clean = cli({"verify", sitePath()});
    QCOMPARE(clean.status, 0);
    QCOMPARE(clean.out, QByteArray("0 findings\n"));

    ProjectDocument bad = m_site;
    // Three separate faults on three stations: an octet above 255, a key function the project may
    // not hold, and a copied address. The expected list comes from projectFindings(), so the test
    // pins down the command's printing and not the checker's rules.
    bad.stations[1].ip = "192.168.0.300";
    bad.stations[0].keys[0].function = "9";
    bad.stations[2].ip = bad.stations[0].ip; // a warning: two stations at one address
    const QString badPath = write("bad.json", serializeProjectDocument(bad.stations, bad.groups));
    const QVector<VerificationFinding> expected = projectFindings(bad.stations, bad.groups);
    QVERIFY(expected.size() >= 3);
    const Run found = cli({"verify", badPath});
    QCOMPARE(found.status, 1);
    QStringList lines = found.lines();
    // takeLast() removes the closing count, so that what remains can be compared with the findings
    // one to one, in the same order.
    QCOMPARE(lines.takeLast(), QString("%1 findings").arg(expected.size()));
    QStringList forms;
    for (const VerificationFinding &f : expected)
        forms << findingTextForm(f);
    QCOMPARE(lines, forms);
    // Station 101 was spoiled first above, yet the finding of CID 100 leads: the list does not
    // follow the order in which the faults were made.
    QVERIFY2(lines[0].startsWith("station CID 100\tkey 1 function\terror:key-function\t"), qPrintable(lines[0]));
    QVERIFY(lines.filter(QRegularExpression("^station CID 101\tip\terror:")).size() == 1);
    QVERIFY(lines.filter("warning:duplicate-ip").size() >= 1);

    const Run json = cli({"verify", "--json", badPath});
    QCOMPARE(json.status, 1);
    const QJsonArray a = jsonArray(json.out);
    QCOMPARE(a.size(), expected.size());
    // Both sides pass through QJsonObject before the comparison. That gives their numbers the same
    // variant type; a map straight from findingVariant() could hold an integer where the parsed
    // one holds a double.
    for (int i = 0; i < a.size(); ++i)
        QCOMPARE(a[i].toObject().toVariantMap(), QJsonObject::fromVariantMap(findingVariant(expected[i])).toVariantMap());

    // A key calling a station the project lacks is a warning: a project
    // that passed with 0 fails with 1, and says why.
    ProjectDocument calling = m_site;
    // The key gets a function that takes a target and a target that is missing, which leaves this
    // single change to explain the warning.
    calling.stations[0].keys[0].function = "1";
    calling.stations[0].keys[0].assigned = "CID 999";
    const Run missingTarget = cli({"verify", write("calling.json", serializeProjectDocument(calling.stations,
                                                                                           calling.groups))});
    QCOMPARE(missingTarget.status, 1);
    QVERIFY2(missingTarget.lines().filter("\twarning:missing-target\tCID 999 is not in the project").size() == 1,
             missingTarget.out.constData());

    const Run missing = cli({"verify", m_dir.filePath("none.json")});
    QCOMPARE(missing.status, 2);
    QVERIFY(missing.out.isEmpty());
    QVERIFY2(missing.err.contains("none.json") && missing.err.contains("No such file"), missing.err.constData());
    const Run garbage = cli({"verify", write("garbage.json", "{ not json")});
    QCOMPARE(garbage.status, 2);
    QVERIFY2(garbage.err.contains("is not a project file"), garbage.err.constData());
}

// The status is 0 exactly where stationsAll is an array, even an empty one. A missing member, a
// text, an object or a number gives 1.
void TestCli::verifyWantsAListOfStations_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::newRow("an empty object") << QByteArray("{}") << 1;
    QTest::newRow("stations as a text") << QByteArray(R"({"stationsAll":"x"})") << 1;
    QTest::newRow("stations as an object") << QByteArray(R"({ "stationsAll" : { } })") << 1;
    QTest::newRow("groups alone") << QByteArray(R"({ "groupsAll" : [ ] })") << 1;
    QTest::newRow("another program's file") << QByteArray(R"({ "version" : 3, "stations" : [ ] })") << 1;
    QTest::newRow("an empty project") << QByteArray(R"({"stationsAll":[]})") << 0;
    QTest::newRow("an empty project, as written") << QByteArray(R"({ "groupsAll" : [  ], "stationsAll" : [  ] })") << 0;
    // The general reader's path (an escaped member name), the same answers.
    QTest::newRow("an empty project, escaped") << QByteArray(R"({"\u0078":1,"stationsAll":[]})") << 0;
    QTest::newRow("no stations, escaped") << QByteArray(R"({"\u0078":1,"stationsAll":7})") << 1;
}

// A file that is JSON but no project reads as an empty project, and its
// check would pass: verify says so and fails, for a CI step's sake.
void TestCli::verifyWantsAListOfStations()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    const QString path = write("maybe.json", file);
    const Run text = cli({"verify", path});
    QCOMPARE(text.status, status);
    // The result is the same for a project and for a file that is none; the difference lies in the
    // status and the warning. As the warning goes to the error stream, the JSON form stays
    // parseable.
    QCOMPARE(text.out, QByteArray("0 findings\n"));
    const QByteArray warning = "configurator-cli: warning: the file holds no list of stations\n";
    QCOMPARE(text.err, status == 0 ? QByteArray() : warning);
    const Run json = cli({"verify", "--json", path});
    QCOMPARE(json.status, status);
    QCOMPARE(jsonArray(json.out).size(), 0);
    QCOMPARE(json.err, status == 0 ? QByteArray() : warning);
}

void TestCli::documentIsTheCoresBytes()
{
    const QString site = sitePath();
    const QString id = m_site.stations[0].id;
    const QByteArray document = documentOf(m_site, id);
    // The document is compared as bytes and not as parsed JSON, since spacing and member order are
    // part of what a station is sent.
    const Run plain = cli({"document", site, id});
    QCOMPARE(plain.status, 0);
    QCOMPARE(plain.out, document); // exactly, no newline added
    // A bare number names the station too.
    QCOMPARE(cli({"document", site, id.section(' ', 1)}).out, document);

    // Expected frames come from the core's own builder with the network piece size, and one
    // newline after each. They appear once here, although a write sends each frame twice.
    QByteArray udp;
    for (const QByteArray &f : makeConfigFrames(document, id, Protocol::networkPieceBytes))
        udp += f + '\n';
    QCOMPARE(cli({"document", site, id, "--frames", "udp"}).out, udp);
    QByteArray serial;
    // Serial frames are cut smaller and padded, so they are printed as hex: two digits a byte keep
    // the padding visible and the frame on one line.
    for (const QByteArray &f : makeConfigFrames(document, id, Protocol::serialPieceBytes))
        serial += padSerialFrame(f).toHex() + '\n';
    const Run s = cli({"document", site, id, "--frames", "serial"});
    QCOMPARE(s.out, serial);
    // With a single frame the comparison would say nothing about how the document is split.
    QVERIFY(s.lines().size() > 1);

    const Run unknown = cli({"document", site, "CID 999"});
    QCOMPARE(unknown.status, 2);
    QVERIFY(unknown.err.contains("CID 999 is not a station of the project"));
}

void TestCli::encryptWritesBesideTheImage()
{
    // 4100 is not a multiple of 16: 256 blocks make 4096 and 257 make 4112. The aligned copy and
    // the encrypted file must therefore both be 4112 bytes, while the image line keeps 4100.
    QByteArray image = Kit::firmwareImage(4100);
    const QString path = write("fw.bin", image);
    const QString keyFile = write("key", firmwareKey + '\n');
    const Run r = cli({"encrypt", path, "--key-file", keyFile});
    QCOMPARE(r.status, 0);
    const QByteArray aligned = Kit::readFile(path + ".add");
    QCOMPARE(aligned.size(), 4112);
    QCOMPARE(Kit::readFile(path + ".enc").size(), 4112);
    const QStringList lines = r.lines();
    QCOMPARE(lines.value(0), QString("image\t%1\t4100").arg(path));
    QCOMPARE(lines.value(1), QString("add\t%1.add\t4112").arg(path));
    QCOMPARE(lines.value(2), QString("enc\t%1.enc\t4112").arg(path));
    // The digest is taken over the aligned bytes, not over the image as given and not over the
    // encrypted file. It stands sixth, after image, add, enc, version and subversion.
    QCOMPARE(lines.value(5), "md5\t" + QCryptographicHash::hash(aligned, QCryptographicHash::Md5).toHex());
    QVERIFY(!r.err.contains(firmwareKey));

    // From standard input, an aligned image: no .add.
    const QString even = write("even.bin", Kit::firmwareImage(4096));
    // A dash as the key file reads the key from standard input; the 0 before it merely fills the
    // place of stopAtPause. An image of 4096 bytes is already 256 whole blocks, so neither the
    // file nor the line for an aligned copy may appear.
    const Run fromStdin = cli({"encrypt", even, "--key-file", "-"}, 0, firmwareKey + '\n');
    QCOMPARE(fromStdin.status, 0);
    QVERIFY(!QFile::exists(even + ".add"));
    QCOMPARE(fromStdin.lines().filter(QRegularExpression("^add\t")).size(), 0);
    QCOMPARE(Kit::readFile(even + ".enc").size(), 4096);
}

void TestCli::stationsFileIsQuotedShortAndEscaped_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("quoted");
    // The literal is split after \x7f because a hex escape takes as many hex digits as follow:
    // joined to the next part, the E would be read as a third digit. The escape sequences inside
    // would clear a terminal and change its title if printed raw.
    QByteArray binary("\x7f" "ELF\x02\x01\x01\x1b[2J\x1b]0;owned\x07");
    // Appends 1, 1, 2, 3 and so on: a value of 0 is replaced by 1, so no zero byte comes in. The
    // tab at i = 9 and the line feed at i = 10 end the first line, which is why the expected quote
    // stops after \x08.
    for (int i = 0; i < 300; ++i)
        binary.append(char(i & 0x7f ? i & 0x7f : 1));
    QTest::newRow("a binary file") << binary
                                   << R"(\x7fELF\x02\x01\x01\x1b[2J\x1b]0;owned\x07\x01\x01\x02\x03\x04\x05\x06\x07\x08 is)";
    // The header has 85 characters. The quote keeps the first 79 and adds an ellipsis, 80 in all,
    // so it breaks off inside "floor".
    const QByteArray header = "id,ip,name,mask,gateway,model,keys,comment,installed by,checked by,cabinet,floor,room";
    QTest::newRow("a spreadsheet's stations file") << header + "\n105,10.0.0.5\n"
                                                   << QString::fromLatin1(header.left(79)) + QChar(0x2026);
}

// A file given as --stations-file is quoted short and escaped when it is
// not a list of stations: never its whole first line, never raw bytes.
void TestCli::stationsFileIsQuotedShortAndEscaped()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, quoted);
    const Run r = cli({"write", "--interface", "sta0", sitePath(), "--stations-file", write("tonight.txt", file)});
    QCOMPARE(r.status, 2);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(quoted), r.err.constData());
    QVERIFY2(err.contains("is not a station of the project"), r.err.constData());
    // Bounds the whole message, so a quote that was shortened but printed twice, or followed by
    // the rest of the file, would still be caught.
    QVERIFY2(err.size() < 200, r.err.constData());
    // The cast matters: the ellipsis is sent as UTF-8 bytes above 0x7f, which are negative where
    // char is signed and would fail the comparison.
    for (const char c : r.err)
        QVERIFY2(uchar(c) >= 0x20 || c == '\n', "a control byte reached the terminal");
}

void TestCli::encryptShowsVersionBytesEscaped_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("subversion");
    QByteArray escapes = Kit::firmwareImage(4096);
    // The replaced bytes are the ones the unchanged image shows as "01" and "07". Two bytes take
    // the place of two, so the size stays at 4096 and the other offsets hold. 0x9b is the one-byte
    // form of the terminal's escape and bracket.
    escapes.replace(116, 2, "\x1b[");
    escapes.replace(219, 2, "\x9b\x07");
    QTest::newRow("markers") << Kit::firmwareImage(4096) << "01" << "07";
    QTest::newRow("terminal escapes after the markers") << escapes << R"(\x1b[)" << R"(\x9b\x07)";
    // Without markers the bytes at 15-16 and 18-19 are sent, as ever; a
    // user is told there is no marker.
    QByteArray none(4096, '\n');
    QTest::newRow("no markers, line feeds") << none << "no version marker" << "no version marker";
}

// An image may hold any bytes after its markers: they never reach the
// terminal raw, and the output keeps its six lines.
void TestCli::encryptShowsVersionBytesEscaped()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, version);
    QFETCH(QString, subversion);
    const QString path = write("marks.bin", image);
    const Run r = cli({"encrypt", path, "--key-file", write("key", firmwareKey)});
    QCOMPARE(r.status, 0);
    // An image of 4096 bytes is already aligned and has no add line. That leaves image, enc,
    // version, subversion and md5, so five newlines. A raw line feed among the version bytes would
    // raise the count, which lines() could hide.
    QCOMPARE(r.out.count('\n'), 5);
    const QStringList lines = r.lines();
    QCOMPARE(lines.value(2), "version\t" + version);
    QCOMPARE(lines.value(3), "subversion\t" + subversion);
    // A tab is allowed here because it separates the fields. A raw 0x9b is above 0x20 and would
    // pass this loop; the exact comparison of the subversion catches it.
    for (const char c : r.out)
        QVERIFY2(uchar(c) >= 0x20 || c == '\n' || c == '\t', "a control byte reached the output");
}

void TestCli::keyRules()
{
    const QString path = write("k.bin", Kit::firmwareImage(64));
    struct Case
    {
        QByteArray key;
        const char *errHas;
    };
    // One newline is dropped, not two; 15 characters are too few; none may be outside ASCII.
    for (const Case &c : {Case{firmwareKey + "\n\n", "character 17"}, Case{"0123456789abcde", "16"},
                          Case{"0123456789abcd\xc3\xa9", "character"}}) {
        const Run r = cli({"encrypt", path, "--key-file", write("badkey", c.key)});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(c.errHas), r.err.constData());
        // The three keys share their first 14 characters, so this catches a message that quotes a
        // key, even one cut short.
        QVERIFY(!r.err.contains(c.key.left(14)));
        QVERIFY(r.out.isEmpty());
    }
    const Run none = cli({"encrypt", path});
    QCOMPARE(none.status, 2);
    QVERIFY(none.err.contains("never from an argument"));
}

void TestCli::interfaceChecks_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("errHas");
    QTest::newRow("loopback") << "lo" << "lo is the loopback interface";
    QTest::newRow("missing") << "eth9" << "there is no network card eth9; the network cards are: ";
    QTest::newRow("no address") << "bare0" << "the network card bare0 has no IPv4 address";
    QTest::newRow("none given") << "" << "--interface is needed";
}

void TestCli::interfaceChecks()
{
    NETNS_REQUIRE();
    QFETCH(QString, card);
    QFETCH(QString, errHas);
    // The function runs once per row, and adding bare0 a second time would fail because the name
    // is taken. The static makes the pair at the first row only. Both ends are brought up, so the
    // lack of an IPv4 address is what remains to object to.
    static bool bare = NetNamespace::ip({"link", "add", "bare0", "type", "veth", "peer", "name", "bare1"})
        && NetNamespace::ip({"link", "set", "bare0", "up"}) && NetNamespace::ip({"link", "set", "bare1", "up"});
    QVERIFY(bare);
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const QString site = sitePath();
    // The empty row leaves out the option altogether, which is not the same as passing an empty
    // name.
    const QStringList cardArgs = card.isEmpty() ? QStringList{} : QStringList{"--interface", card};
    for (const QStringList &args : {QStringList{"scan"} + cardArgs, QStringList{"write"} + cardArgs + QStringList{site, "--all"},
                                    QStringList{"reboot"} + cardArgs + QStringList{"CID 100"}}) {
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(errHas.toUtf8()), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }
    // Runs the event loop for a moment so that a datagram sent by mistake would be logged. Without
    // it the list could be empty just because the emulator had not read its socket yet.
    QTest::qWait(50);
    QCOMPARE(stations.received(), QStringList{}); // nothing went out
}

void TestCli::scanJudgesEachStation()
{
    NETNS_REQUIRE();
    QVector<EmulatedStation> list = emulatedStations(m_site.stations);
    // One station for each judgement: the first answers as the project says and is green, the
    // second reports another address and is red, the third is silent and grey, and CID 150 is
    // unknown to the project.
    list[1].reportedIp = QStringLiteral("192.168.0.201");
    list[2].silent = true;
    list.append(makeEmulatedStation("CID 150", "Stranger", "192.168.0.150"));
    Stations stations(list);
    QVERIFY(stations.ready);

    const Run r = cli({"scan", "--interface", "sta0", "--project", sitePath(), "--wait", "0.3", "--json"});
    QCOMPARE(r.status, 1); // a grey and a red station
    // The scan asks once, for all stations together; the silent one hears the question like the
    // others.
    QCOMPARE(stations.received(), QStringList{"{ \"who\" : \"\" }"});
    const QJsonArray rows = jsonArray(r.out);
    QCOMPARE(rows.size(), m_site.stations.size() + 1);
    // Project stations come first, in the project's order, and strangers follow them. That is why
    // a row's index can stand for the station here and CID 150 is looked for at the end.
    auto state = [&](int i) { return rows[i].toObject()["state"].toString(); };
    QCOMPARE(state(0), QString("green"));
    QCOMPARE(state(1), QString("red"));
    QCOMPARE(rows[1].toObject()["ip"].toString(), QString("192.168.0.201"));
    QCOMPARE(rows[1].toObject()["projectIp"].toString(), m_site.stations[1].ip);
    QCOMPARE(state(2), QString("grey"));
    QCOMPARE(rows.last().toObject()["id"].toString(), QString("CID 150"));
    QCOMPARE(state(rows.size() - 1), QString("not in project"));
    QCOMPARE(rows[0].toObject()["mac"].toString(), macForStation(splitIdentifier(m_site.stations[0].id).number()));

    // The text form: a row per station, tab-separated.
    const Run text = cli({"scan", "--interface", "sta0", "--project", sitePath(), "--wait", "0.3"});
    QCOMPARE(text.status, 1);
    QCOMPARE(text.lines().size(), rows.size());
    // The third column of the text form is the state, after the number and the name. This is a
    // second scan against the same emulator, so the two forms have to agree without sharing an
    // answer.
    QCOMPARE(text.lines()[2].split('\t').value(2), QString("grey"));
}

void TestCli::scanWithoutProjectListsEveryReport()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const Run r = cli({"scan", "--interface", "sta0", "--wait", "0.3"});
    // With no project there is nothing to judge the reports by, so "not in project" is no failure
    // here and the status is 0.
    QCOMPARE(r.status, 0);
    const QStringList lines = r.lines();
    QCOMPARE(lines.size(), m_site.stations.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].split('\t').value(0), m_site.stations[i].id);
        QCOMPARE(lines[i].split('\t').value(2), QString("not in project"));
        QCOMPARE(lines[i].split('\t').value(5), m_site.stations[i].ip);
    }
}

// A flood of reports for numbers the project does not have: the first
// thousand such stations are listed, each once with its last report; the
// reports of any other are counted and said, not kept.
void TestCli::scanListsAThousandStationsNotInTheProject()
{
    NETNS_REQUIRE();
    // A bare socket takes the emulator's place, since the reports have to come unasked and in
    // numbers. g_emulatorLines is null as a result, so the scan's wait runs in real time and
    // leaves the timer room to send.
    StationSocket flood(QStringLiteral("sta1"));
    QVERIFY(flood.isReady());
    // Only the copies that cross the wire: the receiver is on this host too.
    flood.socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    int sent = 0;
    QTimer pace;
    pace.setInterval(2);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        // 1,200 stations CID 5000 upward, then the first 100 of them again.
        for (int i = 0; i < 25 && sent < 1300; ++i, ++sent) {
            // Reports 0 to 1199 are for CID 5000 to 6199. Report 1200 starts again at 5000, and
            // 1299 ends at 5099. The second round carries version 2, which tells a station's last
            // report from its first.
            const int number = 5000 + (sent < 1200 ? sent : sent - 1200);
            flood.sendToGroup(QStringLiteral(R"({ "ID" : %1, "IP" : "10.9.%2.%3", "MAC" : "02:00:00:00:00:01", )"
                                             R"("Version" : "%4", "fwName" : "fw" })")
                                  .arg(number)
                                  .arg(number / 256 % 256)
                                  .arg(number % 256)
                                  .arg(sent < 1200 ? 1 : 2)
                                  .toUtf8());
        }
        if (sent == 1300)
            pace.stop();
    });
    pace.start();
    const Run r = cli({"scan", "--interface", "sta0", "--project", sitePath(), "--wait", "2", "--json"});
    // Confirms that the whole flood went out while the scan was listening; the counts below mean
    // nothing otherwise.
    QCOMPARE(sent, 1300);
    QCOMPARE(r.status, 1); // the project's stations did not answer
    const QJsonArray rows = jsonArray(r.out);
    QCOMPARE(rows.size(), m_site.stations.size() + 1000);
    const QJsonObject first = rows[m_site.stations.size()].toObject();
    QCOMPARE(first["id"].toString(), QString("CID 5000"));
    QCOMPARE(first["state"].toString(), QString("not in project"));
    QCOMPARE(first["version"].toString(), QString("2")); // its last report
    QCOMPARE(rows.last().toObject()["id"].toString(), QString("CID 5999"));
    // The list is full at CID 5999, so CID 6000 to 6199 are left out, one report each. The 100
    // repeated reports belong to stations already listed and update those, so they do not add to
    // the 200.
    QVERIFY2(r.err.contains("200 more reports of stations not in the project left out (at most 1000 such stations are "
                            "listed)"),
             r.err.constData());
}

void TestCli::ctrlCEndsAScan()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    QElapsedTimer clock;
    clock.start();
    // The last argument stops the scan after 300 ms of real time, against a wait of 20 seconds.
    const Run r = cli({"scan", "--interface", "sta0", "--project", sitePath(), "--wait", "20"}, 0, {}, 300);
    // 130 is the shell's convention for a program ended by Ctrl+C: 128 plus 2, the number of
    // SIGINT.
    QCOMPARE(r.status, 130);
    QVERIFY(clock.elapsed() < 5000);
    // What came is listed all the same.
    QCOMPARE(r.lines().size(), m_site.stations.size());
    QCOMPARE(r.lines()[0].split('\t').value(2), QString("green"));
    QVERIFY2(r.err.contains("Interrupted: "), r.err.constData());
}

void TestCli::oneCardOneSenderAcrossPrograms()
{
    NETNS_REQUIRE();
    // The program writes a silent station and holds the card while it waits
    // for its acknowledgement; a second write meanwhile waits for the card,
    // says who has it, and sends nothing until it is stopped.
    QVector<EmulatedStation> list = emulatedStations(m_site.stations);
    list[0].silent = true;
    Stations stations(list);
    QVERIFY(stations.ready);
    const QString first = m_site.stations[0].id;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the shared folder the two programs would keep their locks in different places and
    // could both send at once.
    environment.insert("CONFIGURATOR_LOCK_DIR", lockFolder());
    program.setProcessEnvironment(environment);
    program.start(CLI_BINARY, {"write", "--interface", "sta0", sitePath(), first, "--wait", "3"});
    QVERIFY(program.waitForStarted());
    const int frames = makeConfigFrames(documentOf(m_site, first), first, Protocol::networkPieceBytes).size();
    // A silent station still logs what it receives. Once both copies of each frame are in, the
    // program has nothing more to send to its one station and is left waiting for the
    // acknowledgement, with the card still held.
    QTRY_COMPARE_WITH_TIMEOUT(stations.received().size(), 2 * frames, 5000);

    // The stop after 1.5 seconds falls inside the 3 seconds for which the program waits, so this
    // write is interrupted while the card is still taken and does not get its turn.
    const Run r = cli({"write", "--interface", "sta0", sitePath(), m_site.stations[1].id}, 0, {}, 1500);
    QCOMPARE(r.status, 130);
    QVERIFY2(r.err.contains("is sending through sta0") && r.err.contains("(configurator-cli)"), r.err.constData());
    QCOMPARE(r.lines(), QStringList{m_site.stations[1].id + "\t" + m_site.stations[1].name + "\tnot sent"});
    QCOMPARE(stations.received().size(), 2 * frames); // nothing of the second write
    // The program is seen to its end here; leaving it running would let it hold the card into the
    // next test.
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 1); // the silent station did not acknowledge
}

void TestCli::writeEveryStation()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const Run r = cli({"write", "--interface", "sta0", sitePath(), "--all", "--json"});
    QCOMPARE(r.status, 0);
    const QJsonArray rows = jsonArray(r.out);
    QCOMPARE(rows.size(), m_site.stations.size());
    QStringList expected;
    for (int i = 0; i < m_site.stations.size(); ++i) {
        const QString id = m_site.stations[i].id;
        QCOMPARE(rows[i].toObject()["id"].toString(), id);
        QCOMPARE(rows[i].toObject()["result"].toString(), QString("acknowledged"));
        // The emulator reassembles the frames itself, so this shows that a station would end up
        // with the core's document, while the datagram list below shows how it was sent.
        const EmulatedStation *st = stations.emulator->station(splitIdentifier(id).number());
        QVERIFY(st->hasConfiguration);
        QCOMPARE(st->configuration.document, documentOf(m_site, id));
        // The window's bytes: each frame of the core's builder, twice.
        for (const QByteArray &f : makeConfigFrames(documentOf(m_site, id), id, Protocol::networkPieceBytes))
            expected << QString::fromLatin1(f) << QString::fromLatin1(f);
    }
    // The comparison covers order as well: the two copies of a frame follow each other directly,
    // and a station's frames are finished before the next station's begin.
    QCOMPARE(stations.received(), expected);
    // Progress on a pipe: a plain line per station.
    QCOMPARE(QString::fromUtf8(r.err).split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^CID \\d+ \\(\\d of 3\\)$")).size(),
             m_site.stations.size());
}

void TestCli::writeGoesOnPastASilentStation()
{
    NETNS_REQUIRE();
    QVector<EmulatedStation> list = emulatedStations(m_site.stations);
    list[0].silent = true;
    Stations stations(list);
    QVERIFY(stations.ready);
    QElapsedTimer clock;
    clock.start();
    const Run r = cli({"write", "--interface", "sta0", sitePath(), m_site.stations[0].id, m_site.stations[1].id,
                       "--wait", "0.3"});
    QCOMPARE(r.status, 1);
    // Shows that the silent station was given its full 0.3 seconds. That time is real even with
    // fake waits, because no " tx " line ends the wait in cli().
    QVERIFY(clock.elapsed() >= 300);
    const QStringList lines = r.lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], m_site.stations[0].id + "\t" + m_site.stations[0].name + "\tnot acknowledged");
    QCOMPARE(lines[1], m_site.stations[1].id + "\t" + m_site.stations[1].name + "\tacknowledged");
}

void TestCli::writeFromAndStationsFile()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    // The list uses what the format allows: a comment line, a blank line, a comment after a
    // station, and a bare number in place of the full identifier.
    const QString list = write("stations.txt", QString("# tonight\n%1\n\n%2  # the gate\n%3\n")
                                                   .arg(m_site.stations[0].id, m_site.stations[1].id,
                                                        m_site.stations[2].id.section(' ', 1))
                                                   .toUtf8());
    // --from starts the list at the station it names and includes it, so of the three stations in
    // the file the second and third are written.
    const Run r = cli({"write", "--interface", "sta0", sitePath(), "--stations-file", list, "--from",
                       m_site.stations[1].id});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.lines().size(), 2);
    QVERIFY(!stations.emulator->station(splitIdentifier(m_site.stations[0].id).number())->hasConfiguration);
    QVERIFY(stations.emulator->station(splitIdentifier(m_site.stations[2].id).number())->hasConfiguration);

    const Run notInProject = cli({"write", "--interface", "sta0", sitePath(), "CID 999"});
    QCOMPARE(notInProject.status, 2);
    // Naming stations and asking for all of them contradict each other, and the command refuses
    // instead of picking one.
    const Run twoWays = cli({"write", "--interface", "sta0", sitePath(), "CID 100", "--all"});
    QCOMPARE(twoWays.status, 2);
}

void TestCli::writeDryRunSendsNothing()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const Run r = cli({"write", "--interface", "sta0", sitePath(), "--all", "--dry-run"});
    QCOMPARE(r.status, 0);
    int datagrams = 0;
    // Every frame counts twice, for its two copies, and each datagram takes 20 ms of pacing. With
    // 10 frames in the site that makes 20 datagrams and 400 ms.
    for (const Station &st : m_site.stations)
        datagrams += 2 * makeConfigFrames(documentOf(m_site, st.id), st.id, Protocol::networkPieceBytes).size();
    const QStringList lines = r.lines();
    QCOMPARE(lines.size(), m_site.stations.size() + 1);
    // Only the start of the line is compared, as the time for the acknowledgements follows it.
    QVERIFY2(lines.last().startsWith(QString("%1 stations: %2 datagrams, %3 of sending")
                                         .arg(m_site.stations.size())
                                         .arg(datagrams)
                                         .arg(durationText(qint64(datagrams) * 20))),
             qPrintable(lines.last()));
    QTest::qWait(50);
    QCOMPARE(stations.received(), QStringList{});
}

// 2,100 stations of 32 keys: 114 million datagrams and 26 days of pacing,
// past what 32 bits count; planned from one document per number of digits,
// as the programmer window plans, with the stations that cannot be built
// still named one by one.
void TestCli::writeDryRunOfALargeSite()
{
    NETNS_REQUIRE();
    // The stations are numbered CID 100 to CID 2199, so a station's index in the list is its
    // number less 100.
    ProjectDocument site = Kit::site(2100, 32);
    const QString path = write("large.json", serializeProjectDocument(site.stations, site.groups));
    const Run r = cli({"write", "--interface", "sta0", path, "--all", "--dry-run", "--wait", "10"});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.lines();
    QCOMPARE(lines.size(), 2100 + 1);
    qint64 frames = 0;
    QStringList expected;
    // One station stands for each length of number, because the identifier is part of the document
    // and a fourth digit changes its size. The stations of one group are taken to have documents
    // of equal size.
    for (const QString id : {"CID 100", "CID 1000"}) {
        const qint64 bytes = documentOf(site, id).size();
        // Divides by the 256-byte piece size and rounds up: 256 bytes give 1 frame, and 257 give
        // (257 + 255) / 256 = 2.
        const qint64 each = (bytes + 255) / 256;
        const int at = splitIdentifier(id).number() - 100;
        frames += each * (at == 0 ? 900 : 1200); // CID 100 to 999, CID 1000 to 2199
        expected << QString("%1\t%2\t%3 frames of %4 bytes, each sent twice: %5")
                        .arg(id, site.stations[at].name)
                        .arg(each)
                        .arg(bytes)
                        .arg(durationText(each * 40));
    }
    // Keeps the test honest about its purpose. Should the documents shrink until the total of
    // milliseconds fits an int, this fails instead of leaving the overflow untested.
    QVERIFY(frames * 2 * 20 > std::numeric_limits<int>::max());
    QCOMPARE(lines.last(), QString("2100 stations: %1 datagrams, %2 of sending, and up to %3 more waiting for the "
                                   "acknowledgements")
                               .arg(frames * 2)
                               .arg(durationText(frames * 40))
                               .arg(durationText(2100 * 10000)));
    // Index 0 is CID 100 and index 900 is CID 1000, the first station of each group.
    QCOMPARE((QStringList{lines[0], lines[900]}), expected);
    QVERIFY2(lines.last().contains(QRegularExpression(", \\d+ d \\d+ h of sending")), qPrintable(lines.last()));

    // In Russian, as the programmer window says it.
    const Run ru = cli({"--lang", "ru", "write", "--interface", "sta0", path, "--all", "--dry-run"});
    QCOMPARE(ru.status, 0);
    const QString ruLast = QString::fromUtf8(ru.out).trimmed().section('\n', -1);
    QVERIFY2(ruLast.contains(QRegularExpression(QString::fromUtf8("отправка — \\d+ дн\\. \\d+ ч "))), qPrintable(ruLast));

    // A key that no station's document can carry: every station is named, the reason given once.
    site.stations[7].keys[0].function = "9";
    const Run bad = cli({"write", "--interface", "sta0",
                         write("large-bad.json", serializeProjectDocument(site.stations, site.groups)), "--all",
                         "--dry-run"});
    QCOMPARE(bad.status, 1);
    const QStringList badLines = bad.lines();
    QCOMPARE(badLines.size(), 2100 + 1);
    QCOMPARE(badLines.filter(QRegularExpression("\tnot built$")).size(), 2100);
    QCOMPARE(badLines[1], QString("CID 101\t%1\tnot built").arg(site.stations[1].name));
    QVERIFY2(badLines.last().startsWith("2100 stations: 0 datagrams, 0 s of sending"), qPrintable(badLines.last()));
    // One faulty key keeps all 2,100 documents from being built. The reason has to come once, not
    // 2,100 times, while the output still names each station.
    QCOMPARE(bad.err.count("Something went wrong, a function for keys"), 1);
}

void TestCli::ctrlCFinishesTheFrame()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const QString first = m_site.stations[0].id;
    const int frames = makeConfigFrames(documentOf(m_site, first), first, Protocol::networkPieceBytes).size();
    // The third pause lies in the second frame only if the first station's document has that many
    // frames.
    QVERIFY(frames >= 2);
    // Ctrl+C after the first copy of the second frame: its second copy still goes, nothing after it.
    const Run r = cli({"write", "--interface", "sta0", sitePath(), "--all"}, 3);
    QCOMPARE(r.status, 130);
    QTest::qWait(50);
    const QStringList got = stations.received();
    QCOMPARE(got.size(), 4);
    QCOMPARE(got[2], got[3]);
    QVERIFY(!stations.emulator->station(splitIdentifier(first).number())->hasConfiguration);
    const QStringList lines = r.lines();
    QCOMPARE(lines.size(), m_site.stations.size());
    // The station cut off halfway is told apart from those not begun, so a user knows which one
    // may hold part of a document.
    QCOMPARE(lines[0].split('\t').value(2), QString("interrupted"));
    QCOMPARE(lines[1].split('\t').value(2), QString("not sent"));
    QVERIFY2(r.err.contains("Interrupted: Stopped"), r.err.constData());
}

void TestCli::rebootAndDelete()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const QString id = m_site.stations[0].id;
    const QString n = id.section(' ', 1);
    // Gives the station a configuration, so that the delete below has something to remove.
    QCOMPARE(cli({"write", "--interface", "sta0", sitePath(), id}).status, 0);
    QVERIFY(stations.emulator->station(n.toInt())->hasConfiguration);
    // Forgets the datagrams of the write, so that the indexes below start at the delete command.
    // The list is emptied in place, and g_emulatorLines still points to it.
    stations.lines.clear();

    const Run del = cli({"delete", "--interface", "sta0", id});
    QCOMPARE(del.status, 0);
    QCOMPARE(del.out, (id + "\t-\tsent\n").toUtf8()); // no project, no name
    // A delete is reported as sent and waits for no acknowledgement, so the command may return
    // before the emulator has read the datagram. The check is therefore repeated until it holds.
    QTRY_VERIFY(!stations.emulator->station(n.toInt())->hasConfiguration);
    const Run reboot = cli({"reboot", "--interface", "sta0", "--project", sitePath(), "--all"});
    QCOMPARE(reboot.status, 0);
    QCOMPARE(reboot.lines().size(), m_site.stations.size());
    // One delete and one reboot for each station: unlike the frames of a write, these commands go
    // out once.
    QTRY_COMPARE(stations.received().size(), 1 + m_site.stations.size());
    QCOMPARE(stations.received()[0], "{ \"deleteConfigId\" : " + n + " }");
    QCOMPARE(stations.received()[1], "{ \"rebootId\" : " + n + " }");

    const Run dry = cli({"reboot", "--interface", "sta0", "CID 105", "--dry-run"});
    // A dry run prints the datagram itself. CID 105 need not be in a project, as none was given.
    QCOMPARE(dry.lines().value(0), QString("CID 105\t{ \"rebootId\" : 105 }"));
    QCOMPARE(cli({"reboot", "--interface", "sta0", "--all"}).status, 2); // which site?
    QCOMPARE(cli({"delete", "--interface", "sta0", "CID 99"}).status, 2);
    QTest::qWait(50);
    QCOMPARE(stations.received().size(), 1 + m_site.stations.size());
}

void TestCli::uploadIsAcknowledged()
{
    NETNS_REQUIRE();
    const QString image = write("up.bin", Kit::firmwareImage(4096));
    const QString key = write("upkey", firmwareKey);
    {
    // The braces end this emulator before the second one below is built. Overlapping, this one's
    // destructor would clear the g_emulatorLines that the second had just set, and both would have
    // sta1 open.
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const QString id = m_site.stations[1].id;
    const Run r = cli({"upload", "--interface", "sta0", image, "--key-file", key, id, "--json", "--wait", "2"});
    QCOMPARE(r.status, 0);
    const QJsonArray rows = jsonArray(r.out);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject()["id"].toString(), id);
    QCOMPARE(rows[0].toObject()["result"].toString(), QString("acknowledged"));
    const EmulatedStation *st = stations.emulator->station(splitIdentifier(id).number());
    QVERIFY(st->hasFirmware);
    QVERIFY(st->firmware.digestChecked);
    // The chunks are counted over the image and 16 bytes more, and each goes out once, with no
    // second copy as in a write.
    QCOMPARE(stations.received().size(), Firmware::chunkCount(4096 + 16));
    // The chunks go over the same network to all stations, so this shows that the others leave
    // alone an image meant for one of them.
    QVERIFY(!stations.emulator->station(splitIdentifier(m_site.stations[0].id).number())->hasFirmware);
    }

    // To every station of the project, one of them silent.
    QVector<EmulatedStation> list = emulatedStations(m_site.stations);
    list[2].silent = true;
    Stations others(list);
    QVERIFY(others.ready);
    const Run all = cli({"upload", "--interface", "sta0", image, "--key-file", key, "--all", "--project", sitePath(),
                         "--wait", "0.5"});
    // One station without an acknowledgement is enough for status 1, though the others took the
    // image.
    QCOMPARE(all.status, 1);
    QCOMPARE(all.lines().size(), m_site.stations.size());
    QCOMPARE(all.lines()[2].split('\t').value(2), QString("not acknowledged"));
    QCOMPARE(all.lines()[0].split('\t').value(2), QString("acknowledged"));
}

void TestCli::ctrlCStopsAnUpload()
{
    NETNS_REQUIRE();
    Stations stations(emulatedStations(m_site.stations));
    QVERIFY(stations.ready);
    const QString image = write("stop.bin", Kit::firmwareImage(4096));
    const QString id = m_site.stations[0].id;
    // Ctrl+C during the long pause after the first chunk.
    const Run r = cli({"upload", "--interface", "sta0", image, "--key-file", write("stopkey", firmwareKey), id}, 2);
    QCOMPARE(r.status, 130);
    QTest::qWait(50);
    const int sent = stations.received().size();
    // At least one chunk must have gone, or the stop came before the upload began; fewer than the
    // full count shows that it did stop the sending.
    QVERIFY2(sent >= 1 && sent < Firmware::chunkCount(4096 + 16), qPrintable(QString::number(sent)));
    QVERIFY(!stations.emulator->station(splitIdentifier(id).number())->hasFirmware);
    QCOMPARE(r.lines(), QStringList{id + "\t-\tnot acknowledged"});
    QVERIFY2(r.err.contains("Interrupted: "), r.err.constData());
}

void TestCli::serialWrite()
{
    SerialStation station(m_site);
    QVERIFY2(station.ready, qPrintable(station.error));
    StationEmulator &emulator = *station.emulator;
    SerialStationLink &link = *station.link;
    const QStringList &lines = station.lines;
    const QString id = m_site.stations[0].id;
    const Run r = cli({"write", "--serial", link.devicePath(), sitePath(), id});
    QCOMPARE(r.status, 0);
    // On a serial line the station's answer is printed as it came, ahead of the result. The
    // network writes in these tests print result lines alone.
    QCOMPARE(r.lines(), (QStringList{"answer\t{ \"status\" : \"ok\", \"writeConfigId\" : " + id.section(' ', 1) + " }",
                                     id + "\tacknowledged"}));
    QCOMPARE(emulator.station(id.section(' ', 1).toInt())->configuration.document, documentOf(m_site, id));
    // Each serial frame arrives once; the doubling belongs to the network, where a datagram can
    // get lost unnoticed.
    QCOMPARE(lines.filter(" rx ").size(), makeConfigFrames(documentOf(m_site, id), id, 128).size());

    const Run missing = cli({"write", "--serial", m_dir.filePath("ttyNone"), sitePath(), id});
    QCOMPARE(missing.status, 2);
    QVERIFY2(missing.err.contains("cannot open the serial device"), missing.err.constData());
}

void TestCli::serialWriteRefusesAFailingProject()
{
    SerialStation station(m_site);
    QVERIFY2(station.ready, qPrintable(station.error));
    StationEmulator &emulator = *station.emulator;
    SerialStationLink &link = *station.link;
    const QStringList &lines = station.lines;
    ProjectDocument bad = m_site;
    // The fault is on the second station while the first is the one to be written: the whole
    // project has to pass, not just the station on the cable.
    bad.stations[1].mask = "255.255.300.0";
    const QString path = write("badmask.json", serializeProjectDocument(bad.stations, bad.groups));
    const Run r = cli({"write", "--serial", link.devicePath(), path, bad.stations[0].id});
    // Status 1 and not 2: the command line and the file were in order, and the project's contents
    // are what failed.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("does not pass verification"), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QTest::qWait(50);
    QCOMPARE(lines.filter(" rx ").size(), 0);
}

void TestCli::aSerialWriteIsInTheJournal()
{
    SerialStation station(m_site);
    QVERIFY2(station.ready, qPrintable(station.error));
    // The journal lies beside the project under the same base name, here serial-journal.journal. A
    // file of its own starts with an empty journal; site.json is used by other writes, and the
    // count of one entry below would not hold.
    const QString path = write("serial-journal.json", serializeProjectDocument(m_site.stations, m_site.groups));
    const QString id = m_site.stations[0].id;
    const QString device = station.link->devicePath();
    const Run r = cli({"write", "--serial", device, path, id});
    QCOMPARE(r.status, 0);
    const int frames = makeConfigFrames(documentOf(m_site, id), id, Protocol::serialPieceBytes).size();

    const QByteArray journal = Kit::readFile(m_dir.filePath("serial-journal.journal"));
    const QList<QByteArray> lines = journal.trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    const QJsonObject e = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(e.value("kind").toString(), QString("station"));
    QCOMPARE(e.value("operation").toString(), QString("serialWrite"));
    QCOMPARE(e.value("station").toString(), id);
    QCOMPARE(e.value("card").toString(), device);
    QCOMPARE(e.value("program").toString(), QString("configurator-cli"));
    // The digest covers the whole site's stations and groups, not just the station written.
    QCOMPARE(e.value("digest").toString(), QString::fromLatin1(SiteDigest::of(m_site.stations, m_site.groups)));
    QCOMPARE(e.value("frames").toInt(), frames);
    QCOMPARE(e.value("outcome").toObject().value("kind").toString(), QString("acknowledged"));
    // Nothing of the document itself.
    QVERIFY(!journal.contains("ownId"));
    QVERIFY(!journal.contains(m_site.stations[1].ip.toUtf8()));

    // status: that station up to date, the others never written.
    const Run status = cli({"status", path, "--json"});
    // Status 1 because the other two stations were never written. The rows are matched by index,
    // in the project's order.
    QCOMPARE(status.status, 1);
    const QJsonArray rows = QJsonDocument::fromJson(status.out).object().value("stations").toArray();
    QCOMPARE(rows.size(), m_site.stations.size());
    QCOMPARE(rows[0].toObject().value("state").toString(), QString("upToDate"));
    QCOMPARE(rows[1].toObject().value("state").toString(), QString("neverWritten"));
}

void TestCli::ctrlCStopsASerialWrite()
{
    SerialStation station(m_site);
    QVERIFY2(station.ready, qPrintable(station.error));
    const QString id = m_site.stations[0].id;
    const int frames = makeConfigFrames(documentOf(m_site, id), id, Protocol::serialPieceBytes).size();
    QVERIFY(frames >= 3);
    // Nothing between setting the global and resetting it can leave the test early, so the reset
    // is reached. Left at 3, it would also stop the second write below.
    g_stopAtWrite = 3; // while the second frame is written
    const Run r = cli({"write", "--serial", station.link->devicePath(), sitePath(), id});
    g_stopAtWrite = 0;
    QCOMPARE(r.status, 130);
    QCOMPARE(r.lines(), QStringList{id + "\tinterrupted"});
    QTest::qWait(100);
    // A pause in real time lets bytes already on the pseudo-terminal arrive before the frames are
    // counted.
    QVERIFY(station.lines.filter(" rx ").size() < frames);
    QVERIFY(!station.emulator->station(splitIdentifier(id).number())->hasConfiguration);
    // The port was let go: the same device opens again at once.
    const Run again = cli({"write", "--serial", station.link->devicePath(), sitePath(), id});
    QCOMPARE(again.status, 0);
}

void TestCli::programStreamsAndCtrlC()
{
    NETNS_REQUIRE();
    // The program with its real waits: a write of every station, the second
    // one silent, stopped with SIGINT while it waits for that one.
    QVector<EmulatedStation> list = emulatedStations(m_site.stations);
    list[1].silent = true;
    Stations stations(list);
    QVERIFY(stations.ready);
    QProcess program;
    // Runs the built program, so neither the fake waits nor the hooks of cli() apply: the pacing
    // and the 20 seconds are real.
    program.start(CLI_BINARY, {"write", "--interface", "sta0", sitePath(), "--all", "--wait", "20"});
    QVERIFY(program.waitForStarted());
    QByteArray err;
    // Reading takes the bytes out of the process's buffer, and the macro evaluates its condition
    // again and again. Adding each read to err keeps a progress line that arrives in two pieces.
    QTRY_VERIFY_WITH_TIMEOUT((err += program.readAllStandardError()).contains(m_site.stations[1].id.toUtf8() + " (2 of 3)"),
                             10000);
    // The progress line appears while the station is being dealt with. The extra 300 ms let its
    // frames go out, so that the signal falls into the wait and the result is "not acknowledged"
    // and not "interrupted".
    QTest::qWait(300);
    ::kill(pid_t(program.processId()), SIGINT);
    // 3 seconds are far less than the 20 the program would wait, so ending in time is the signal's
    // doing.
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 3000);
    // A process killed by the signal itself would count as a crash exit. A normal exit with code
    // 130 shows that the program handled the signal, which is also what lets it print its results.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 130);
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), m_site.stations.size());
    QCOMPARE(lines[0].split('\t').value(2), QString("acknowledged"));
    // Stopped while it waits for the silent one: its frames are all out.
    QCOMPARE(lines[1].split('\t').value(2), QString("not acknowledged"));
    QCOMPARE(lines[2].split('\t').value(2), QString("not sent"));
    err += program.readAllStandardError();
    QVERIFY2(err.contains("Interrupted: "), err.constData());

    // verify through a pipe: the result alone on the output.
    QProcess verify;
    verify.start(CLI_BINARY, {"verify", sitePath()});
    QVERIFY(verify.waitForFinished(10000));
    QCOMPARE(verify.exitCode(), 0);
    QCOMPARE(verify.readAllStandardOutput(), QByteArray("0 findings\n"));
    QCOMPARE(verify.readAllStandardError(), QByteArray());
}

void TestCli::reportFromTheCommandLine()
{
    // The commissioning report of the project file, with no display: every station in its text.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("site.pdf");
    QProcess report;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both variables gone, the program cannot lean on a display or on a platform chosen by
    // the caller's environment, as on a server or in a CI job.
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    report.setProcessEnvironment(environment);
    report.start(CLI_BINARY, {"report", sitePath(), "--out", pdf, "--customer", "Harbour"});
    QVERIFY(report.waitForFinished(60000));
    QCOMPARE(report.exitCode(), 0);
    QCOMPARE(report.readAllStandardOutput(), (pdf + "\n").toUtf8());
    QProcess text;
    // pdftotext has to be installed on the machine that runs the test. The closing dash sends the
    // text to standard output, and -layout keeps the words of a line together as they stand on the
    // page.
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(content.contains("Harbour"));
    for (const Station &s : m_site.stations)
        QVERIFY2(content.contains(s.id + QStringLiteral(" — ")), qPrintable(s.id));

    // No --out: a usage error.
    QProcess bad;
    bad.start(CLI_BINARY, {"report", sitePath()});
    QVERIFY(bad.waitForFinished(10000));
    QCOMPARE(bad.exitCode(), 2);
}

NETNS_TEST_MAIN(TestCli)
#include "tst_cli.moc"
