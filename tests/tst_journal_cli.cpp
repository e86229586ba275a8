// The journal across programs: configurator-cli killed in the middle of a
// write of five emulated stations (the emulator on the far end of a veth
// pair in a network namespace this test creates), what `status` and the
// programmer window then say from the journal it left, and `write
// --continue` writing exactly the stations left.
#include "Builders.h"
#include "DocumentHost.h"
#include "EmulatorLog.h"
#include "Files.h"
#include "NetNamespace.h"
#include "QuickDriver.h"
#include "StationEmulator.h"
#include "UdpStationLink.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "site/SiteJournal.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>

using namespace Quick;

namespace {

// The ids of the stations that Kit::site(5, 1) makes, in the order the program writes them. Tests
// use the index as a position: with three acknowledged, five[3] and five[4] are the two left.
const QStringList five{"CID 100", "CID 101", "CID 102", "CID 103", "CID 104"};

// The emulated end of the cable, living in this process: the emulator answers through link, and
// what passes is logged into lines. The log's sink holds this object's address, so it must stay
// where it was constructed.
struct Stations
{
    explicit Stations(const QVector<Station> &site)
    {
        emulator = std::make_unique<StationEmulator>(emulatedStations(site));
        // Set before the link opens, so the first frame is already recorded.
        log.setSink([this](const QString &line) { lines.append(line); });
        link = std::make_unique<UdpStationLink>(*emulator, log);
        QString error;
        // The programs under test use sta0, this opens the other end of the pair. The result is
        // kept in ready for the test to check, because a QVERIFY in here would return from the
        // constructor only and let the test run on.
        ready = link->open(QStringLiteral("sta1"), &error);
        if (!ready)
            qWarning() << error;
    }
    // The stations whose document began to arrive: the first frame names
    // the station it is for ("ownId"), the others carry the rest of the site.
    QSet<QString> reached() const
    {
        // The backslashes before the closing quote are optional, because the log may hold the
        // document's text escaped: ownId" : 103 and ownId\" : 103 both give 103.
        static const QRegularExpression ownId(QStringLiteral("ownId\\\\*\" : (\\d+)"));
        QSet<QString> out;
        // Only lines marked rx count, and the set holds a station once however often its frame was
        // repeated. The search covers the whole of lines, so a test clears them before the run it
        // wants to look at.
        for (const QString &l : lines)
            if (l.contains(QLatin1String(" rx ")))
                if (const QRegularExpressionMatch m = ownId.match(l); m.hasMatch())
                    out.insert(QStringLiteral("CID ") + m.captured(1));
        return out;
    }
    std::unique_ptr<StationEmulator> emulator;
    EmulatorLog log;
    QStringList lines;
    // Declared after the emulator and the log it refers to: members are destroyed in reverse
    // order, so the link goes before them.
    std::unique_ptr<UdpStationLink> link;
    bool ready = false;
};

// Counts by text and without parsing, since another program is still appending to the journal
// while this is polled.
int acknowledgedLines(const QString &journal)
{
    QFile f(journal);
    // Until the program has created its journal there is nothing to open; zero keeps the caller's
    // loop waiting.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.contains("\"acknowledged\""))
            ++n;
    return n;
}

// What a finished run left behind. The status stays -1 for a program that did not start or that
// crashed, so neither can pass for an exit code the tests expect.
struct Program
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end with the given lock folder and collects its output. Not usable for a
// run that must be interrupted, because it returns only after its loop has ended.
Program cli(const QStringList &args, const QString &locks)
{
    QProcess p;
    // setProcessEnvironment replaces the whole environment, so the lock folder is added to a copy
    // of the system's; alone it would leave the program without PATH and the rest.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CONFIGURATOR_LOCK_DIR"), locks);
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(CLI_BINARY), args);
    Program r;
    if (!p.waitForStarted())
        return r;
    // The emulator answers on this thread's event loop meanwhile.
    QElapsedTimer clock;
    clock.start();
    // Short turns of both: up to 5 ms for events, then up to 5 ms for the program's exit. One long
    // waitForFinished would block the emulator's answers, and the program would wait for stations
    // that stay silent.
    while (p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        p.waitForFinished(5);
    }
    // exitCode() means something only after a normal exit; a program ended by a signal is reported
    // as -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Turns the output of status --json into station id and state. Output that is not JSON gives an
// empty hash, which is why the first caller checks the size before the states. The order of a
// QHash is not fixed, so callers look up by id or compare values alone.
QHash<QString, QString> statesOf(const QByteArray &json)
{
    QHash<QString, QString> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).object().value("stations").toArray())
        out.insert(v.toObject().value("id").toString(), v.toObject().value("state").toString());
    return out;
}

} // namespace

// Each test plays the same parts: a project file, emulated stations on sta1, and runs of the
// program on sta0 that keep site.journal beside site.json. What one run wrote there decides what
// the next one does, so the order of the runs within a test matters. The cable and the lock folder
// are shared; the journals are not, since the first test uses m_dir and the others make a folder
// of their own.
class TestJournalCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aKilledWriteGoesOnWhereItWasCut();
    void uploadsAndDeletesAreInTheJournal();
    void anUploadCutShortGoesOnWithTheSameImage();
    void aScanOfTheProjectIsOneEvent();

private:
    QTemporaryDir m_dir;
    // Given to each run of the program, the killed one included, so the runs after the kill meet
    // whatever that one left here.
    QTemporaryDir m_locks;
};

void TestJournalCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Qt derives the places of settings and application data from these names; names of its own
    // keep the test's AppCore away from those of a real installation.
    QCoreApplication::setOrganizationName(QStringLiteral("ZelmarJournalCliTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmarJournalCliTest"));
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

// One journal is carried through the whole test: three stations done and two left, then continued,
// then made out of date by a change to the project, then written again. Each part starts from the
// state the part before it left, so they cannot be reordered.
void TestJournalCli::aKilledWriteGoesOnWhereItWasCut()
{
    NETNS_REQUIRE();
    const ProjectDocument site = Kit::site(5, 1);
    const QString project = m_dir.filePath("site.json");
    const QString journal = m_dir.filePath("site.journal");
    QVERIFY(Kit::writeFile(project, serializeProjectDocument(site.stations, site.groups)));
    // Listening before the program starts, otherwise its first frames would find nobody at the
    // other end.
    Stations stations(site.stations);
    QVERIFY(stations.ready);

    // The write of the five, killed once the third has acknowledged.
    QProcess write;
    // Set up by hand and not through cli(), which would return only after the write had ended and
    // leave nothing to kill.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CONFIGURATOR_LOCK_DIR"), m_locks.path());
    write.setProcessEnvironment(environment);
    write.start(QStringLiteral(CLI_BINARY), {"write", "--interface", "sta0", project, "--all", "--wait", "3"});
    QVERIFY(write.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // Handling events here is what lets the emulator acknowledge. The short turns of 2 ms are to
    // notice the third acknowledgement before a fourth arrives. The loop also ends if the program
    // exits or a minute passes.
    while (acknowledgedLines(journal) < 3 && write.state() == QProcess::Running && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    // Exactly three: with a fourth acknowledged, or the loop ended early, the states expected
    // below would be wrong, so the test stops here.
    QCOMPARE(acknowledgedLines(journal), 3);
    ::kill(pid_t(write.processId()), SIGKILL);
    QVERIFY(write.waitForFinished(5000));
    // QProcess reports death by a signal as a crash, so this shows that the kill ended the write
    // and that it had not finished by itself.
    QCOMPARE(write.exitStatus(), QProcess::CrashExit);

    // What the journal says.
    Program status = cli({"status", project, "--json"}, m_locks.path());
    // The exit code is 1 while stations are not up to date; once the write has been continued the
    // same command gives 0.
    QCOMPARE(status.status, 1);
    const QHash<QString, QString> states = statesOf(status.out);
    QCOMPARE(states.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(states.value(five[i]), QString(i < 3 ? "upToDate" : "neverWritten"));
    const Program plain = cli({"status", project}, m_locks.path());
    // The offer to continue goes to the error output, which leaves the standard output to the
    // states.
    QVERIFY2(plain.err.contains("Continue the write of") && plain.err.contains("2 stations left"), plain.err.constData());

    // The window opened on the project offers the same from the same journal.
    {
        // The block ends the window and its AppCore before the program runs on the same journal
        // again. The host is declared after the core it points to and so is destroyed first.
        AppCore core;
        DocumentHost host(&core);
        core.loadListOfStationAndGroupsQJson(project);
        // The journal is not read at once on loading the project; asking the window earlier could
        // find no offer yet.
        QVERIFY(core.journal()->waitUntilReady(10000));
        QQuickWindow *window = host.openWindow(QStringLiteral("qrc:/programmer_window.qml"));
        // Rows count from 0, so deviceRow4 is the last of the five.
        QVERIFY(window && waitForItem(window, QStringLiteral("deviceRow4")));
        QTRY_VERIFY(item(window, QStringLiteral("journalContinue"))->isVisible());
        const QString offer = item(window, QStringLiteral("journalContinueText"))->property("text").toString();
        QVERIFY2(offer.startsWith("Continue the write of ") && offer.endsWith(": 2 stations left"), qPrintable(offer));
        QCOMPARE(core.journal()->continueStations(), (QStringList{five[3], five[4]}));
        QCOMPARE(item(window, QStringLiteral("stateCounts"))->property("text").toString(),
                 QString("up to date 3, never written 2"));
        for (int r = 0; r < 5; ++r)
            QCOMPARE(item(item(window, QStringLiteral("deviceRow%1").arg(r)), QStringLiteral("stateCell"))
                         ->property("text")
                         .toString(),
                     QString(r < 3 ? "up to date" : "never written"));
    }

    // write --continue sends to exactly the two left.
    stations.lines.clear();
    const Program goOn = cli({"write", "--interface", "sta0", project, "--continue", "--wait", "3"}, m_locks.path());
    QVERIFY2(goOn.status == 0, goOn.err.constData());
    // Comparing whole sets catches both a station left out and one of the first three being sent
    // to again.
    QCOMPARE(stations.reached(), (QSet<QString>{five[3], five[4]}));
    // One line of output for each station written. The empty piece after the last line break is
    // skipped, or two lines would count as three.
    QCOMPARE(QString::fromUtf8(goOn.out).split('\n', Qt::SkipEmptyParts).size(), 2);
    status = cli({"status", project, "--json"}, m_locks.path());
    QCOMPARE(status.status, 0);
    for (const QString &s : statesOf(status.out))
        QCOMPARE(s, QString("upToDate"));
    // The report's states and history are the journal's: both runs, the
    // killed one's three stations and the two written after it.
    const QString html = m_dir.filePath("report.html");
    const Program report = cli({"report", project, "--out", html}, m_locks.path());
    QVERIFY2(report.status == 0, report.err.constData());
    QFile file(html);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains("<h1 id=\"s1\">State of the stations</h1>\n<p>From the project's journal site.journal"));
    QCOMPARE(text.count("<td>up to date, "), 5);
    // Cut at the heading, so the table of states before it cannot add to the count.
    const QString history = text.mid(text.indexOf(">History from the journal</h1>"));
    QVERIFY(history.size() > 40);
    // The part [^<]* keeps the match within one cell, so the program's name must stand in the same
    // cell as the confirmation. Three rows from the killed run and two from the continued one make
    // five.
    QCOMPARE(history.count(QRegularExpression("<td class=\"v\">CID 10[0-4]</td><td>done</td><td>confirmed by the "
                                              "station — [^<]*configurator-cli")),
             5);

    // One key changed in the file: every station out of date, and
    // write --not-up-to-date writes them all.
    ProjectDocument changed = site;
    // Switched between 1 and 2, so the value differs whatever the site was built with. The key
    // belongs to one station, but each station is sent the rest of the site too, so the change
    // reaches all five.
    changed.stations[2].keys[0].priority = changed.stations[2].keys[0].priority == "1" ? "2" : "1";
    QVERIFY(Kit::writeFile(project, serializeProjectDocument(changed.stations, changed.groups)));
    status = cli({"status", project, "--json"}, m_locks.path());
    QCOMPARE(status.status, 1);
    for (const QString &s : statesOf(status.out))
        QCOMPARE(s, QString("outOfDate"));
    stations.lines.clear();
    const Program rewrite = cli({"write", "--interface", "sta0", project, "--not-up-to-date", "--wait", "3"},
                                m_locks.path());
    QVERIFY2(rewrite.status == 0, rewrite.err.constData());
    QCOMPARE(stations.reached().size(), 5);
    QCOMPARE(cli({"status", project}, m_locks.path()).status, 0);

    // Nothing is left to continue, and nothing is out of date.
    const Program again = cli({"write", "--interface", "sta0", project, "--continue"}, m_locks.path());
    // Having nothing to do is a success: exit code 0, with the reason on the error output.
    QCOMPARE(again.status, 0);
    QVERIFY2(again.err.contains("No write of the journal is left to continue."), again.err.constData());
    const Program notUpToDate = cli({"write", "--interface", "sta0", project, "--not-up-to-date"}, m_locks.path());
    QCOMPARE(notUpToDate.status, 0);
    QVERIFY2(notUpToDate.err.contains("Every station is up to date."), notUpToDate.err.constData());
}

// Uploads firmware to the five stations, then deletes the first one, and reads both back from the
// journal through status.
void TestJournalCli::uploadsAndDeletesAreInTheJournal()
{
    NETNS_REQUIRE();
    QTemporaryDir dir;
    const ProjectDocument site = Kit::site(5, 1);
    const QString project = dir.filePath("site.json");
    QVERIFY(Kit::writeFile(project, serializeProjectDocument(site.stations, site.groups)));
    const QString image = dir.filePath("up.bin");
    const QString key = dir.filePath("key");
    QVERIFY(Kit::writeFile(image, Kit::firmwareImage(4096)));
    QVERIFY(Kit::writeFile(key, "0123456789abcdef"));
    Stations stations(site.stations);
    QVERIFY(stations.ready);
    // The emulator gets the same key that the program reads from its file.
    stations.emulator->setFirmwareKey("0123456789abcdef");

    const Program upload = cli({"upload", "--interface", "sta0", image, "--key-file", key, "--all", "--project",
                                project, "--wait", "2"},
                               m_locks.path());
    QVERIFY2(upload.status == 0, upload.err.constData());
    const Program del = cli({"delete", "--interface", "sta0", "--project", project, five[0]}, m_locks.path());
    QVERIFY2(del.status == 0, del.err.constData());

    const Program status = cli({"status", project, "--json"}, m_locks.path());
    QCOMPARE(status.status, 1);
    const QJsonArray rows = QJsonDocument::fromJson(status.out).object().value("stations").toArray();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].toObject().value("state").toString(), QString("deleted"));
    // The deleted station is checked too: deleting its configuration leaves the record of its
    // firmware in place. The md5 is 16 bytes written as 32 hexadecimal digits.
    for (const QJsonValue &v : rows) {
        const QJsonObject firmware = v.toObject().value("firmware").toObject();
        QCOMPARE(firmware.value("md5").toString().size(), 32);
        QCOMPARE(firmware.value("version").toString(), QString("01"));
        QCOMPARE(firmware.value("subversion").toString(), QString("07"));
    }
    // No key in the journal, whatever its form.
    QFile journal(dir.filePath("site.journal"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    // The file's bytes are searched and not its parsed members, so the key would be found in
    // whichever field it stood.
    const QByteArray bytes = journal.readAll();
    QVERIFY(!bytes.contains("0123456789abcdef"));
    QVERIFY(!bytes.contains(QByteArray("0123456789abcdef").toHex()));
}

// Makes an interrupted upload without killing anything: a complete one is run, then the lines that
// a killed program would not have written are taken out of its journal.
void TestJournalCli::anUploadCutShortGoesOnWithTheSameImage()
{
    NETNS_REQUIRE();
    QTemporaryDir dir;
    const ProjectDocument site = Kit::site(5, 1);
    const QString project = dir.filePath("site.json");
    QVERIFY(Kit::writeFile(project, serializeProjectDocument(site.stations, site.groups)));
    const QString image = dir.filePath("up.bin");
    const QString other = dir.filePath("other.bin");
    const QString key = dir.filePath("key");
    QVERIFY(Kit::writeFile(image, Kit::firmwareImage(4096)));
    QByteArray changed = Kit::firmwareImage(4096);
    // XOR with a value other than zero always changes the byte. The size stays the same, so only
    // the content tells the two images apart.
    changed[100] = char(changed[100] ^ 0x55);
    QVERIFY(Kit::writeFile(other, changed));
    QVERIFY(Kit::writeFile(key, "0123456789abcdef"));
    Stations stations(site.stations);
    QVERIFY(stations.ready);
    stations.emulator->setFirmwareKey("0123456789abcdef");

    // Nothing to go on with yet.
    const Program nothing = cli({"upload", "--interface", "sta0", image, "--key-file", key, "--continue", "--project",
                                 project, "--wait", "2"},
                                m_locks.path());
    QCOMPARE(nothing.status, 0);
    QVERIFY(nothing.err.contains("No upload of the journal is left to continue."));

    const Program upload = cli({"upload", "--interface", "sta0", image, "--key-file", key, "--all", "--project",
                                project, "--wait", "2"},
                               m_locks.path());
    QVERIFY2(upload.status == 0, upload.err.constData());
    // As if the program had been killed before the last two acknowledged:
    // no end, no acknowledgement of CID 103 and CID 104.
    const QString path = dir.filePath("site.journal");
    QFile journal(path);
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QByteArray kept;
    QString runId;
    for (const QByteArray &line : journal.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // A line is judged by its own kind and station members. The start line is kept and gives
        // the run's id, which the later checks look for.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("kind").toString() == "start")
            runId = o.value("id").toString();
        // Without its end line the run counts as unfinished.
        if (o.value("kind").toString() == "end")
            continue;
        if (o.value("station").toString() == "CID 103" || o.value("station").toString() == "CID 104")
            continue;
        // split() took the line breaks away; each kept line gets its own back, so the journal
        // stays one event to a line.
        kept += line + '\n';
    }
    journal.close();
    QVERIFY(!runId.isEmpty());
    QVERIFY(Kit::writeFile(path, kept));

    const Program before = cli({"status", project, "--json"}, m_locks.path());
    const QJsonObject unfinished = QJsonDocument::fromJson(before.out).object().value("unfinished").toObject();
    QCOMPARE(unfinished.value("operation").toString(), QString("upload"));
    QCOMPARE(unfinished.value("run").toString(), runId);
    QCOMPARE(unfinished.value("left").toArray().size(), 2);
    // The hint names upload, not write: the operation that was cut decides which command can go on
    // with it.
    QVERIFY(before.err.contains("configurator-cli upload --continue"));
    // A write does not go on with an upload.
    const Program write = cli({"write", "--interface", "sta0", project, "--continue", "--dry-run"}, m_locks.path());
    QCOMPARE(write.status, 0);
    QVERIFY(write.err.contains("No write of the journal is left to continue."));

    // Another image is refused before anything is sent.
    const Program wrong = cli({"upload", "--interface", "sta0", other, "--key-file", key, "--continue", "--project",
                               project, "--wait", "2"},
                              m_locks.path());
    // A refusal has an exit code of its own, apart from the 0 of having nothing to continue.
    QCOMPARE(wrong.status, 2);
    QVERIFY(wrong.err.contains("is not the image of the upload to continue"));
    const Program right = cli({"upload", "--interface", "sta0", image, "--key-file", key, "--continue", "--project",
                               project, "--wait", "2"},
                              m_locks.path());
    QVERIFY2(right.status == 0, right.err.constData());
    QVERIFY(right.err.contains("Continue the upload of"));
    bool continued = false;
    QVERIFY(journal.open(QIODevice::ReadOnly));
    for (const QByteArray &line : journal.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Going on is a new run with its own start line, tied to the first by continues. The empty
        // piece after the last line break parses to an empty object and matches nothing.
        if (o.value("kind").toString() == "start" && o.value("continues").toString() == runId)
            continued = true;
    }
    QVERIFY(continued);
    const Program after = cli({"status", project, "--json"}, m_locks.path());
    QVERIFY(!QJsonDocument::fromJson(after.out).object().contains("unfinished"));
}

void TestJournalCli::aScanOfTheProjectIsOneEvent()
{
    NETNS_REQUIRE();
    QTemporaryDir dir;
    ProjectDocument site = Kit::site(5, 1);
    // The emulator takes its stations here, before the project's address for CID 104 is altered,
    // so the two disagree afterwards.
    Stations stations(site.stations);
    QVERIFY(stations.ready);
    // The project says another address for CID 104 than the station has.
    const QString reported = site.stations[4].ip;
    site.stations[4].ip = QStringLiteral("192.0.2.250");
    const QString project = dir.filePath("site.json");
    QVERIFY(Kit::writeFile(project, serializeProjectDocument(site.stations, site.groups)));
    // Without a project no journal is kept.
    const Program bare = cli({"scan", "--interface", "sta0", "--wait", "1"}, m_locks.path());
    // Either result of the comparison will do here; a refused call or a crash will not.
    QVERIFY(bare.status == 0 || bare.status == 1);
    QVERIFY(!QFileInfo::exists(dir.filePath("site.journal")));

    const Program scan = cli({"scan", "--interface", "sta0", "--project", project, "--wait", "1"}, m_locks.path());
    QCOMPARE(scan.status, 1); // CID 104 is red
    QFile journal(dir.filePath("site.journal"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    // Trimmed first, as the line break at the end would otherwise count as a second, empty line.
    // Five stations answered, yet the scan is one line.
    const QList<QByteArray> lines = journal.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    const QJsonObject event = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(event.value("kind").toString(), QString("scan"));
    QCOMPARE(event.value("card").toString(), QString("sta0"));
    QCOMPARE(event.value("program").toString(), QString("configurator-cli"));
    const QJsonArray reports = event.value("reports").toArray();
    QCOMPARE(reports.size(), 5);
    QHash<QString, QJsonObject> byStation;
    for (const QJsonValue &v : reports)
        byStation.insert(v.toObject().value("station").toString(), v.toObject());
    // Five reports and five different ids found among them: no station is missing and none is
    // reported twice.
    for (const QString &id : five)
        QVERIFY2(byStation.contains(id), qPrintable(id));
    QCOMPARE(byStation.value("CID 100").value("colour").toString(), QString("green"));
    QCOMPARE(byStation.value("CID 100").value("ip").toString(), site.stations[0].ip);
    QCOMPARE(byStation.value("CID 104").value("colour").toString(), QString("red"));
    // The journal keeps the address the station gave, not the one the project expected; the
    // difference is what makes it red.
    QCOMPARE(byStation.value("CID 104").value("ip").toString(), reported);
    QVERIFY(!byStation.value("CID 100").value("mac").toString().isEmpty());

    // status shows when each was last seen.
    const Program status = cli({"status", project, "--json"}, m_locks.path());
    const QJsonArray rows = QJsonDocument::fromJson(status.out).object().value("stations").toArray();
    QCOMPARE(rows.size(), 5);
    QVERIFY2(QString::fromUtf8(status.out).contains("red"), status.out.constData());
}

NETNS_GUI_TEST_MAIN(TestJournalCli)
#include "tst_journal_cli.moc"
