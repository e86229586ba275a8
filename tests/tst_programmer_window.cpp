// The programmer window as a user drives it, with the real core, against the
// station emulator over a veth pair in a network namespace this test
// creates: the header's tick, ticks that outlive a "Read configuration"
// answered over the wire, a write of five stations where one is silent, the
// time told before a write against the pauses it took, and both stops with
// Continue after them. The job clock is the tests' (virtual time); the
// datagrams and the acknowledgements cross the wire.
#include "Builders.h"
#include "core/AppCore.h"
#include "site/SiteJournal.h"
#include "DocumentHost.h"
#include "EmulatorLog.h"
#include "FakeWaits.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "QuickDriver.h"
#include "StationEmulator.h"
#include "UdpStationLink.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Quick;

namespace {

const QStringList five{"CID 100", "CID 101", "CID 102", "CID 103", "CID 104"};

// Five stations of a site, the emulator standing in for them on sta1, and
// the programmer window open on the core.
struct Bench
{
    explicit Bench(const QSet<int> &silent = {})
    {
        // One key each (a station call): a site too small for groups needs no group key.
        const ProjectDocument site = Kit::site(5, 1);
        core.listOfStations = site.stations;
        core.listOfGroups = site.groups;
        waits = installFakeWaits(core);
        letStationsAnswer(*waits, core, silentIds, onPause);
        for (int n : silent)
            silentIds.insert(QStringLiteral("CID %1").arg(n));
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        host = std::make_unique<DocumentHost>(&core);
        host->receiver()->setCard(QStringLiteral("sta0"));
        // As the main window wires them.
        QObject::connect(host->receiver(), &Receiver::statusConfigurationLoad, core.acknowledgements(),
                         &StationAcknowledgements::configurationAcknowledged);
        QVector<EmulatedStation> stations = emulatedStations(core.listOfStations);
        for (EmulatedStation &s : stations)
            s.silent = silentIds.contains(s.idText);
        emulator = std::make_unique<StationEmulator>(stations);
        log.setSink([this](const QString &line) { lines.append(line); });
        link = std::make_unique<UdpStationLink>(*emulator, log);
        QString error;
        if (!link->open(QStringLiteral("sta1"), &error)) {
            qWarning() << error;
            return;
        }
        window = host->openWindow(QStringLiteral("qrc:/programmer_window.qml"));
        ready = window && waitForItem(window, QStringLiteral("deviceRow4"));
    }
    ~Bench()
    {
        // The window goes before the core it reads.
        host.reset();
    }

    // The result column, the time of an acknowledgement left out.
    QStringList results() const
    {
        QStringList out;
        for (int r = 0; r < five.size(); ++r)
            out << item(item(window, QStringLiteral("deviceRow%1").arg(r)), QStringLiteral("resultCell"))
                       ->property("text")
                       .toString()
                       .remove(QRegularExpression(QStringLiteral(" \\d\\d:\\d\\d:\\d\\d$")));
        return out;
    }
    QStringList shown(const QStringList &roles) const
    {
        return rows(modelOf(window, QStringLiteral("deviceList")), roles);
    }
    QString text(const char *name) const { return item(window, QLatin1String(name))->property("text").toString(); }
    bool visible(const char *name) const { return item(window, QLatin1String(name))->isVisible(); }
    bool enabled(const char *name) const { return item(window, QLatin1String(name))->isEnabled(); }
    void press(const char *name) { click(item(window, QLatin1String(name))); }
    // The write of the ticked stations, asked for and confirmed.
    void writeAllTicked()
    {
        press("writeButton");
        press("questionYes");
    }
    int framesReceived() const { return lines.filter(QStringLiteral(" rx ")).size(); }

    AppCore core;
    FakeWaits *waits = nullptr;
    std::function<void(int)> onPause;
    QSet<QString> silentIds;
    std::unique_ptr<DocumentHost> host;
    std::unique_ptr<StationEmulator> emulator;
    EmulatorLog log;
    QStringList lines;
    std::unique_ptr<UdpStationLink> link;
    QQuickWindow *window = nullptr;
    bool ready = false;
};

const QStringList allTicked{"true", "true", "true", "true", "true"};

} // namespace

class TestProgrammerWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ticksOutliveAReadAndAWriteNamesTheSilent();
    void theWindowsWriteGoesIntoTheJournal();
    void theTimeToldIsTheFramesAtThePacing();
    void stopNowInTheMiddleThenContinue();
    void stopAfterThisStationLetsItFinish();
    void stationsNotInTheProjectAreListedApart();

private:
    QTemporaryDir m_settingsDir;
};

void TestProgrammerWindow::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
    // Settings go to a folder of this test, never to the user's.
    QVERIFY(m_settingsDir.isValid());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ZelmarProgrammerWindowTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmarProgrammerWindowTest"));
}

void TestProgrammerWindow::ticksOutliveAReadAndAWriteNamesTheSilent()
{
    NETNS_REQUIRE();
    Bench b({102});
    QVERIFY(b.ready);
    b.press("tickAll");
    QCOMPARE(b.shown({"checkedStatus"}), allTicked);

    // The stations answer over the wire; every report redraws its row.
    b.press("readButton");
    const QStringList answered{"green/true", "green/true", "grey/true", "green/true", "green/true"};
    QTRY_COMPARE(b.shown({"colorStatus", "checkedStatus"}), answered);
    QVERIFY(item(b.window, "tickAll")->property("checked").toBool());

    b.writeAllTicked();
    QCOMPARE(b.text("roundSummary"), QStringLiteral("4 of 5 acknowledged, 1 no answer (CID 102)"));
    // The write waited out CID 102's wait: no answer, as the real window shows it.
    QCOMPARE(b.results(), (QStringList{"acknowledged", "acknowledged", "no answer", "acknowledged", "acknowledged"}));
    QVERIFY(b.visible("retryButton"));
    QVERIFY(!b.visible("continueButton"));
    for (int n = 100; n <= 104; ++n)
        QVERIFY(b.emulator->station(n)->hasConfiguration);
    QCOMPARE(b.shown({"checkedStatus"}), allTicked);
    QVERIFY(!b.enabled("stopButton"));
    QVERIFY(!b.enabled("stopAfterStationButton"));

    // Its wait passes; once it speaks again, only it is written anew.
    b.waits->now += 10001;
    b.core.acknowledgements()->expireAcknowledgementWaits();
    QCOMPARE(b.results().at(2), QStringLiteral("no answer"));
    b.emulator->station(102)->silent = false;
    b.silentIds.clear();
    const int frames = b.framesReceived();
    b.press("retryButton");
    QCOMPARE(b.text("roundSummary"), QStringLiteral("5 of 5 acknowledged"));
    QCOMPARE(b.framesReceived(), frames + frames / 5);
    QVERIFY(!b.visible("retryButton"));
}

// What the window's write did is in the project's journal, and the state
// column, its counts, its filter and its ticks read it back.
void TestProgrammerWindow::theWindowsWriteGoesIntoTheJournal()
{
    NETNS_REQUIRE();
    Bench b({102});
    QVERIFY(b.ready);
    QTemporaryDir dir;
    const QString journalPath = dir.filePath(QStringLiteral("site.journal"));
    SiteJournal *journal = b.core.journal();
    journal->openFor(dir.filePath(QStringLiteral("site.json")));
    QVERIFY(journal->waitUntilReady(10000));
    QTRY_COMPARE(b.text("stateCounts"), QStringLiteral("never written 5"));

    b.press("tickAll");
    b.writeAllTicked();
    QCOMPARE(b.text("roundSummary"), QStringLiteral("4 of 5 acknowledged, 1 no answer (CID 102)"));
    QVERIFY(journal->waitForSync(5000));

    // A start, the five stations, an end: every acknowledged one with the
    // site's digest and its frames.
    Journal::ReadNotes notes;
    QFile file(journalPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QVector<JournalEvent> events = Journal::readEvents(file.readAll(), &notes);
    QCOMPARE(notes.notEvents, 0);
    QCOMPARE(events.size(), 7);
    QCOMPARE(events.first().kind, JournalEvent::Kind::Start);
    QCOMPARE(events.first().stations, five);
    QCOMPARE(events.last().kind, JournalEvent::Kind::End);
    QCOMPARE(events.last().end, QStringLiteral("completed"));
    for (int i = 1; i <= 5; ++i) {
        const JournalEvent &e = events[i];
        QCOMPARE(e.operation, QStringLiteral("write"));
        QCOMPARE(e.card, QStringLiteral("sta0"));
        QCOMPARE(e.run, events.first().id);
        QCOMPARE(e.digest.toLatin1(), journal->siteDigest());
        QVERIFY(e.frames > 0);
    }
    QStringList outcomes;
    for (int i = 1; i <= 5; ++i)
        outcomes << events[i].station + QLatin1Char(' ') + JournalOutcome::kindName(events[i].outcome.kind);
    outcomes.sort();
    QCOMPARE(outcomes, (QStringList{"CID 100 acknowledged", "CID 101 acknowledged", "CID 102 noAnswer",
                                    "CID 103 acknowledged", "CID 104 acknowledged"}));

    QTRY_COMPARE(b.text("stateCounts"), QStringLiteral("up to date 4, written but not acknowledged 1"));
    QStringList states;
    for (int r = 0; r < five.size(); ++r)
        states << item(item(b.window, QStringLiteral("deviceRow%1").arg(r)), QStringLiteral("stateCell"))
                      ->property("text")
                      .toString();
    QCOMPARE(states, (QStringList{"up to date", "up to date", "written but not acknowledged", "up to date", "up to date"}));
    // Those not up to date, shown and ticked.
    QObject *filter = b.window->findChild<QObject *>(QStringLiteral("shownRows"));
    QVERIFY(filter);
    filter->setProperty("stateShown", -2);
    QCOMPARE(filter->property("count").toInt(), 1);
    QTRY_COMPARE(b.shown({"numberOfId"}), QStringList{"CID 102"});
    filter->setProperty("stateShown", -1);
    b.press("tickNotUpToDate");
    QCOMPARE(b.core.programmer()->tickedStations(), QStringList{"CID 102"});
}

// The question before a write tells its frames and their time; the write
// then pauses for exactly that long and puts that many copies on the wire.
void TestProgrammerWindow::theTimeToldIsTheFramesAtThePacing()
{
    NETNS_REQUIRE();
    Bench b;
    QVERIFY(b.ready);
    b.press("tickAll");
    const QVariantMap plan = b.core.rounds()->planWrite(five);
    b.press("writeButton");
    QCOMPARE(b.text("questionDetails"), plan.value("text").toString());
    QVERIFY(b.text("questionDetails")
                .startsWith(QStringLiteral("Stations: 5. Frames: %1, each sent twice: ").arg(plan.value("frames").toInt())));
    b.press("questionYes");
    QCOMPARE(b.text("roundSummary"), QStringLiteral("5 of 5 acknowledged"));
    qint64 paced = 0;
    for (int p : b.waits->pauses())
        paced += p;
    QCOMPARE(paced, plan.value("pacingMs").toLongLong());
    QCOMPARE(paced, qint64(plan.value("frames").toInt()) * 2 * 20);
    QCOMPARE(b.framesReceived(), plan.value("frames").toInt() * 2);
}

void TestProgrammerWindow::stopNowInTheMiddleThenContinue()
{
    NETNS_REQUIRE();
    Bench b;
    QVERIFY(b.ready);
    b.press("tickAll");
    QVERIFY(b.core.rounds()->planWrite(five).value("frames").toInt() >= 5 * 3); // a frame in hand is one of several
    QVERIFY(!b.enabled("stopButton"));
    // Stop while the third station's frames go out: its frame in hand ends the job.
    QStringList seen;
    b.onPause = [&](int) {
        if (b.core.jobs()->station() != 3 || b.core.jobs()->done() != 1 || !seen.isEmpty())
            return;
        seen << b.text("messageText");
        QVERIFY(b.enabled("stopButton"));
        QVERIFY(b.enabled("stopAfterStationButton"));
        b.press("stopButton");
    };
    b.writeAllTicked();
    b.onPause = {};
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.at(0).startsWith(QStringLiteral("Writing the configuration of 5 stations: CID 102, station 3 of 5, ")),
             qPrintable(seen.at(0)));
    // The station in hand had frames out: stopped there, never "not sent".
    QCOMPARE(b.results(), (QStringList{"acknowledged", "acknowledged", "stopped at frame 2 of 5",
                                       "not sent: stopped before it", "not sent: stopped before it"}));
    QCOMPARE(b.text("roundSummary"),
             QStringLiteral("2 of 5 acknowledged, 1 stopped (CID 102 at frame 2 of 5), 2 not sent"));
    QVERIFY(!b.visible("retryButton"));
    QVERIFY(!b.emulator->station(102)->hasConfiguration); // a half document is never taken
    QVERIFY(!b.emulator->station(103)->hasConfiguration);
    QVERIFY(!b.enabled("stopButton"));
    QVERIFY(b.visible("continueButton"));

    b.press("continueButton");
    QCOMPARE(b.text("roundSummary"), QStringLiteral("5 of 5 acknowledged"));
    QCOMPARE(b.results(), (QStringList{"acknowledged", "acknowledged", "acknowledged", "acknowledged", "acknowledged"}));
    QVERIFY(!b.visible("continueButton"));
}

// "Stop after this station": the station in hand is written to its end and
// acknowledges; the job ends before the next one.
void TestProgrammerWindow::stopAfterThisStationLetsItFinish()
{
    NETNS_REQUIRE();
    Bench b;
    QVERIFY(b.ready);
    b.press("tickAll");
    QVERIFY(b.core.rounds()->planWrite(five).value("frames").toInt() >= 5 * 3);
    QVERIFY(!b.enabled("stopAfterStationButton"));
    bool pressed = false;
    QList<bool> stopNowOn;
    b.onPause = [&](int) {
        if (pressed) {
            stopNowOn << b.enabled("stopButton");
            QVERIFY(!b.enabled("stopAfterStationButton"));
            return;
        }
        if (b.core.jobs()->station() == 2 && b.core.jobs()->done() == 1) {
            QVERIFY(b.enabled("stopAfterStationButton"));
            b.press("stopAfterStationButton");
            pressed = true;
        }
    };
    b.writeAllTicked();
    b.onPause = {};
    QVERIFY(pressed);
    // Stop now stays offered, to cut the station short after all.
    QVERIFY(!stopNowOn.isEmpty() && !stopNowOn.contains(false));
    QCOMPARE(b.results(), (QStringList{"acknowledged", "acknowledged", "not sent: stopped before it",
                                       "not sent: stopped before it", "not sent: stopped before it"}));
    QVERIFY(b.emulator->station(101)->hasConfiguration);
    QVERIFY(!b.emulator->station(102)->hasConfiguration);
    QCOMPARE(b.core.jobs()->lastResult().remaining(), (QStringList{"CID 102", "CID 103", "CID 104"}));
    QVERIFY(b.visible("continueButton"));
    b.press("continueButton");
    QCOMPARE(b.text("roundSummary"), QStringLiteral("5 of 5 acknowledged"));
}

// Reports for numbers the project does not have (a host answering for
// stations of another site, or a flood): listed under the project's, at
// most a thousand stations, the reports of any other counted and said.
void TestProgrammerWindow::stationsNotInTheProjectAreListedApart()
{
    NETNS_REQUIRE();
    Bench b;
    QVERIFY(b.ready);
    b.press("readButton");
    QTRY_COMPARE(b.shown({"colorStatus"}).filter("green").size(), 5);
    QVERIFY(!b.visible("outsideReportsPanel"));

    Receiver *receiver = b.host->receiver();
    for (int i = 0; i < 1200; ++i)
        emit receiver->statusChangedJson(QString::number(5000 + i), "1", "fw", "02:00:00:00:00:01", "10.9.0.1");
    emit receiver->statusChangedJson("5000", "2", "fw", "02:00:00:00:00:01", "10.9.0.2"); // its last report
    emit receiver->statusChangedJson("100", "3", "fw", "02:00:00:00:00:02", "10.9.0.3");  // a project station
    QCOMPARE(b.shown({"numberOfId"}).size(), 5);
    QObject *outside = findNamed(b.window, "outsideReports");
    QVERIFY(outside);
    QCOMPARE(outside->property("count").toInt(), 1000);
    QCOMPARE(outside->property("leftOut").toLongLong(), qint64(200));
    QVERIFY(b.visible("outsideReportsPanel"));
    QCOMPARE(b.text("outsideReportsText"),
             QStringLiteral("Not in the project: 1000 stations answered; 200 more reports of stations not in the "
                            "project left out (at most 1000 are listed)"));
    QVERIFY(!b.visible("outsideReportsList"));
    b.press("outsideReportsButton");
    QVERIFY(b.visible("outsideReportsList"));
    QCOMPARE(rows(outside, {"number", "ip", "version"}).value(0), QStringLiteral("CID 5000/10.9.0.2/2"));
    QCOMPARE(rows(outside, {"number"}).last(), QStringLiteral("CID 5999"));
    QVERIFY(waitForItem(b.window, QStringLiteral("outsideRow0")));

    // A new "who": the answers of before are gone.
    b.press("readButton");
    QCOMPARE(outside->property("count").toInt(), 0);
    QCOMPARE(outside->property("leftOut").toLongLong(), qint64(0));
    QVERIFY(!b.visible("outsideReportsPanel"));
}

NETNS_GUI_TEST_MAIN(TestProgrammerWindow)
#include "tst_programmer_window.moc"
