// The programmer window's rounds against the station emulator, over a veth
// pair in a network namespace this test creates: a write of several
// stations is one job, the next station starting when the previous one has
// acknowledged or its wait has passed; the result of each station, the
// summary naming the silent ones, retrying them, Stop and going on, and the
// time told before a write equal to its frames at the pacing. The waits are
// the tests' clock (virtual time); the acknowledgements cross the wire.
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "EmulatorLog.h"
#include "FakeWaits.h"
#include "Files.h"
#include "net/Receiver.h"
#include "report/CommissioningReport.h"
#include "report/RunRecord.h"
#include "NetNamespace.h"
#include "StationEmulator.h"
#include "UdpStationLink.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QStringList five{"CID 100", "CID 101", "CID 102", "CID 103", "CID 104"};

struct Site
{
    explicit Site(const QSet<int> &silent = {})
    {
        // Twenty stations in two groups; the rounds take five of them.
        const ProjectDocument site = Kit::site(20, 6);
        core.listOfStations = site.stations;
        core.listOfGroups = site.groups;
        waits = installFakeWaits(core);
        letStationsAnswer(*waits, core, silentNumbers, onPause);
        for (int n : silent)
            silentNumbers.insert(QStringLiteral("CID %1").arg(n));
        core.saveCurrentNetworkCard(QStringLiteral("sta0"));
        receiver.setCard(QStringLiteral("sta0"));
        // As the main window wires them.
        QObject::connect(&receiver, &Receiver::statusConfigurationLoad, core.acknowledgements(), &StationAcknowledgements::configurationAcknowledged);
        QVector<EmulatedStation> stations = emulatedStations(core.listOfStations);
        for (EmulatedStation &s : stations)
            s.silent = silentNumbers.contains(QStringLiteral("CID %1").arg(s.number));
        emulator = std::make_unique<StationEmulator>(stations);
        log.setSink([this](const QString &line) { lines.append(line); });
        link = std::make_unique<UdpStationLink>(*emulator, log);
        QString error;
        ready = link->open(QStringLiteral("sta1"), &error);
        if (!ready)
            qWarning() << error;
    }
    QStringList results(const QStringList &ids) const
    {
        QStringList out;
        for (const QString &id : ids)
            out << id + ": " + core.rounds()->roundResultText(id).section(QLatin1Char(' '), 0, 0);
        return out;
    }

    AppCore core;
    FakeWaits *waits = nullptr;
    std::function<void(int)> onPause;
    QSet<QString> silentNumbers;
    Receiver receiver;
    std::unique_ptr<StationEmulator> emulator;
    EmulatorLog log;
    QStringList lines;
    std::unique_ptr<UdpStationLink> link;
    bool ready = false;
};

} // namespace

class TestProgrammerRounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aWriteOfFiveWithOneSilentNamesIt();
    void theUnacknowledgedAreRetried();
    void stopInTheMiddleThenContinue();
    void theReportSaysWhatTheRoundsLeft();
    void anotherProjectEndsTheOfferToContinue_data();
    void anotherProjectEndsTheOfferToContinue();
    void theEstimateIsTheFramesAtThePacing();
    void aStationIsSendingUntilItsLastFrame();
    void aNewRoundKeepsTheResultsOfTheOthers();
    void rebootAndDeleteRounds();
    void theResultsAreExported();

private:
    QTemporaryDir m_config;
};

void TestProgrammerRounds::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
}

void TestProgrammerRounds::aWriteOfFiveWithOneSilentNamesIt()
{
    NETNS_REQUIRE();
    Site site({102});
    QVERIFY(site.ready);
    QSignalSpy changed(site.core.rounds(), &ProgrammerRounds::roundChanged);
    QVERIFY(site.core.rounds()->startRound("write", five) > 0);
    QVERIFY(!site.core.rounds()->roundRunning());
    QCOMPARE(site.core.rounds()->roundSummary(), QString("4 of 5 acknowledged, 1 no answer (CID 102)"));
    // The round waited out CID 102's wait: no answer, not merely sent.
    QCOMPARE(site.results(five), (QStringList{"CID 100: acknowledged", "CID 101: acknowledged", "CID 102: no",
                                              "CID 103: acknowledged", "CID 104: acknowledged"}));
    QVERIFY(site.core.rounds()->roundCanRetry());
    QVERIFY(!site.core.rounds()->roundCanContinue());
    QVERIFY(changed.size() >= 5);
    // One station after another; a station that acknowledged with its last
    // frame lets the next one start at once, the silent one is waited for
    // with the one wait setting.
    int events = 0;
    for (const RecordedWait &w : site.waits->waits)
        if (w.kind == RecordedWait::Event) {
            QCOMPARE(w.ms, 10000);
            ++events;
        }
    QCOMPARE(events, 1);
    for (int n = 100; n <= 104; ++n)
        QVERIFY(site.emulator->station(n)->hasConfiguration);
    // Its wait passes: no answer.
    site.waits->now += 10001;
    site.core.acknowledgements()->expireAcknowledgementWaits();
    QCOMPARE(site.core.rounds()->roundResultText("CID 102"), QString("no answer"));
    // The others stay acknowledged: one no-answer row, for the silent one.
    int noAnswer = 0;
    for (int i = 0; i < site.core.stationReports()->rowCount(); ++i)
        noAnswer += site.core.stationReports()->at(i).outcome == StationReport::NoAnswer;
    QCOMPARE(noAnswer, 1);
    QCOMPARE(site.core.stationReports()->rowCount(), 5);
    QVERIFY(site.core.rounds()->roundResultText("CID 100").startsWith("acknowledged "));
    QCOMPARE(site.core.rounds()->roundSummary(), QString("4 of 5 acknowledged, 1 no answer (CID 102)"));
}

void TestProgrammerRounds::theUnacknowledgedAreRetried()
{
    NETNS_REQUIRE();
    Site site({102, 104});
    QVERIFY(site.ready);
    site.core.rounds()->startRound("write", five);
    QCOMPARE(site.core.rounds()->roundSummary(), QString("3 of 5 acknowledged, 2 no answer (CID 102, CID 104)"));
    site.emulator->station(104)->silent = false;
    site.silentNumbers.remove("CID 104");
    const int frames = site.lines.filter(" rx ").size();
    QVERIFY(site.core.rounds()->retryUnacknowledged() > 0);
    QCOMPARE(site.core.rounds()->roundSummary(), QString("4 of 5 acknowledged, 1 no answer (CID 102)"));
    // Only the two were written again; the others keep their results.
    QCOMPARE(site.lines.filter(" rx ").size(), frames + frames / 5 * 2);
    QCOMPARE(site.results({"CID 100", "CID 104"}), (QStringList{"CID 100: acknowledged", "CID 104: acknowledged"}));
}

void TestProgrammerRounds::stopInTheMiddleThenContinue()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    // Stop while the third station's frames go out.
    site.onPause = [&](int) {
        if (site.core.jobs()->station() == 3 && site.core.jobs()->done() == 1)
            site.core.jobs()->stopNow();
    };
    site.core.rounds()->startRound("write", five);
    QVERIFY(site.core.rounds()->roundCanContinue());
    QCOMPARE(site.results(five), (QStringList{"CID 100: acknowledged", "CID 101: acknowledged", "CID 102: stopped",
                                              "CID 103: not", "CID 104: not"}));
    QCOMPARE(site.core.rounds()->roundSummary(),
             QString("2 of 5 acknowledged, 1 stopped (CID 102 at frame 2 of 57), 2 not sent"));
    // Nothing was sent and left unanswered: going on, not a retry.
    QVERIFY(!site.core.rounds()->roundCanRetry());
    site.onPause = {};
    QVERIFY(site.core.rounds()->continueRound() > 0);
    QCOMPARE(site.core.rounds()->roundSummary(), QString("5 of 5 acknowledged"));
    QVERIFY(!site.core.rounds()->roundCanContinue());
    QVERIFY(!site.core.rounds()->roundCanRetry());
}

void TestProgrammerRounds::anotherProjectEndsTheOfferToContinue_data()
{
    QTest::addColumn<bool>("viaNew");
    QTest::newRow("File > Load") << false;
    QTest::newRow("File > New") << true;
}

// A write stopped part-way, then another project with the same station
// numbers opened: going on would write stations the user never chose, with
// the new project's documents. Neither the round nor the job offers it.
void TestProgrammerRounds::anotherProjectEndsTheOfferToContinue()
{
    QFETCH(bool, viaNew);
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    site.onPause = [&](int) {
        if (site.core.jobs()->station() == 3 && site.core.jobs()->done() == 1)
            site.core.jobs()->stopNow();
    };
    site.core.rounds()->startRound("write", five);
    site.onPause = {};
    QVERIFY(site.core.rounds()->roundCanContinue());
    QVERIFY(site.core.jobs()->canContinue());
    QSignalSpy round(site.core.rounds(), &ProgrammerRounds::roundChanged);
    QSignalSpy outcome(site.core.jobs(), &JobQueue::outcomeChanged);

    const QTemporaryDir dir;
    const ProjectDocument other = Kit::site(20, 2); // the same numbers, other keys
    const QString path = dir.filePath("other.json");
    QVERIFY(Kit::writeFile(path, serializeProjectDocument(other.stations, other.groups)));
    if (viaNew)
        site.core.resetCurrentStateForProject();
    else
        site.core.loadListOfStationAndGroupsQJson(path);

    QVERIFY(!site.core.rounds()->roundCanContinue());
    QVERIFY(!site.core.rounds()->roundCanRetry());
    QVERIFY(site.core.rounds()->roundSummary().isEmpty());
    QVERIFY(!site.core.jobs()->canContinue());
    QVERIFY(site.core.jobs()->continueText().isEmpty());
    QVERIFY(round.count() >= 1);
    QVERIFY(outcome.count() >= 1);
    const int received = site.lines.filter(" rx ").size();
    QCOMPARE(site.core.rounds()->continueRound(), 0);
    QCOMPARE(site.core.jobs()->continueLast(), 0);
    QCOMPARE(site.core.rounds()->retryUnacknowledged(), 0);
    QTest::qWait(50);
    QCOMPARE(site.lines.filter(" rx ").size(), received);
    QVERIFY(!site.core.jobs()->isBusy());
}

// The commissioning report after a round stopped in the middle and the
// rest written by going on: every station's state is its write, confirmed;
// the stations the stopped round never reached were not sent, not failed.
void TestProgrammerRounds::theReportSaysWhatTheRoundsLeft()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    site.onPause = [&](int) {
        if (site.core.jobs()->station() == 3 && site.core.jobs()->done() == 1)
            site.core.jobs()->stopNow();
    };
    site.core.rounds()->startRound("write", five);
    site.onPause = {};
    QVERIFY(site.core.rounds()->continueRound() > 0);
    QCOMPARE(site.core.rounds()->roundSummary(), QString("5 of 5 acknowledged"));

    const Report::Input in = Report::gather(site.core, Report::TitlePage());
    QHash<QString, Report::StationState> state;
    for (const Report::StationState &s : in.run.stations)
        state.insert(s.station, s);
    for (const QString &id : five) {
        QVERIFY2(state[id].hasConfiguration, qPrintable(id));
        QCOMPARE(int(state[id].configuration.result), int(RunOperation::Result::Done));
        QCOMPARE(int(state[id].configuration.outcome), int(RunOperation::Outcome::Confirmed));
        QVERIFY2(Report::configurationText(state[id]).startsWith("written and confirmed "), qPrintable(id));
    }
    // The rest of the site was not touched.
    QCOMPARE(Report::configurationText(state["CID 110"]), QString("not written in this run"));
    // The history: the stopped round's own lines, then the going on.
    QStringList lines;
    for (const Report::Event &e : in.run.history)
        if (e.kind == RunOperation::Kind::EthernetWrite)
            lines << e.station + ": " + Report::resultText(e.result);
    QCOMPARE(lines, (QStringList{"CID 100: done", "CID 101: done", "CID 102: stopped part-way", "CID 103: not sent",
                                 "CID 104: not sent", "CID 102: done", "CID 103: done", "CID 104: done"}));
}

void TestProgrammerRounds::theEstimateIsTheFramesAtThePacing()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    const QVariantMap plan = site.core.rounds()->planWrite(five);
    site.core.rounds()->startRound("write", five);
    QCOMPARE(site.core.rounds()->roundSummary(), QString("5 of 5 acknowledged"));
    // Every frame twice, 20 ms after each copy: the pauses of the write are the plan.
    qint64 paced = 0;
    for (int p : site.waits->pauses())
        paced += p;
    QCOMPARE(plan.value("pacingMs").toLongLong(), paced);
    QCOMPARE(plan.value("frames").toInt() * 2, site.waits->pauses().size());
    QCOMPARE(plan.value("frames").toInt() * 2, site.lines.filter(" rx ").size());
    QCOMPARE(plan.value("stations").toInt(), 5);
    QVERIFY(plan.value("text").toString().startsWith(QStringLiteral("Stations: 5. Frames: %1, each sent twice: ")
                                                         .arg(plan.value("frames").toInt())));
}

// The time left counts the acknowledgement's wait only for the station whose
// answer is awaited, not for every station still to come: a write that takes
// its pacing is told as its pacing.
void TestProgrammerRounds::aStationIsSendingUntilItsLastFrame()
{
    NETNS_REQUIRE();
    Site site({102});
    QVERIFY(site.ready);
    const QVariantMap plan = site.core.rounds()->planWrite(five);
    const qint64 pacingMs = plan.value("pacingMs").toLongLong();
    QVERIFY(plan.value("text").toString().contains(
        QStringLiteral("at the pacing, plus up to 10 s for each station that does not answer.")));
    QList<qint64> left;
    QStringList wrong;
    site.onPause = [&](int) {
        const Job *job = site.core.jobs()->current();
        if (!job)
            return;
        const JobProgress p = job->progress();
        left << p.msLeft;
        const QString id = five.value(p.station - 1);
        const QString shown = site.core.rounds()->roundResultText(id);
        // Never "sent" before the last frame went out (a station acknowledges
        // once its document is whole: the first copy of the last frame).
        if (p.done < p.total && shown != QStringLiteral("sending, frame %1 of %2").arg(p.done + 1).arg(p.total)
            && !(p.done + 1 == p.total && shown.startsWith(QStringLiteral("acknowledged"))))
            wrong << id + ": " + shown;
    };
    site.core.rounds()->startRound("write", five);
    site.onPause = {};
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    QVERIFY(!left.isEmpty());
    // At the start: the frames at the pacing, not five waits on top.
    QVERIFY2(left.first() <= pacingMs && left.first() > pacingMs * 9 / 10,
             qPrintable(QStringLiteral("%1 left of %2").arg(left.first()).arg(pacingMs)));
    QCOMPARE(site.core.rounds()->roundSummary(), QString("4 of 5 acknowledged, 1 no answer (CID 102)"));
}

// A round of some stations leaves the others' last results in place.
void TestProgrammerRounds::aNewRoundKeepsTheResultsOfTheOthers()
{
    NETNS_REQUIRE();
    Site site({102});
    QVERIFY(site.ready);
    site.core.rounds()->startRound("write", five);
    site.core.rounds()->startRound("reboot", {"CID 103"});
    QCOMPARE(site.core.rounds()->roundSummary(), QString("Sent to 1 of 1 stations"));
    QCOMPARE(site.results(five), (QStringList{"CID 100: acknowledged", "CID 101: acknowledged", "CID 102: no",
                                              "CID 103: sent", "CID 104: acknowledged"}));
    // A retry is the round's own: CID 102 was not in the reboot.
    QVERIFY(!site.core.rounds()->roundCanRetry());
}

void TestProgrammerRounds::rebootAndDeleteRounds()
{
    NETNS_REQUIRE();
    Site site;
    QVERIFY(site.ready);
    site.core.rounds()->startRound("reboot", {"CID 101", "CID 103"});
    QCOMPARE(site.core.rounds()->roundSummary(), QString("Sent to 2 of 2 stations"));
    QCOMPARE(site.results({"CID 101"}), QStringList{"CID 101: sent"});
    QVERIFY(!site.core.rounds()->roundCanRetry());
    QCOMPARE(site.core.rounds()->startRound("format", {"CID 101"}), 0);
    QCOMPARE(site.core.rounds()->startRound("delete", {}), 0);
    site.core.rounds()->startRound("delete", {"CID 100"});
    QCOMPARE(site.core.rounds()->roundSummary(), QString("Sent to 1 of 1 stations"));
    QTRY_COMPARE(site.lines.filter("reboots").size(), 2);
}

void TestProgrammerRounds::theResultsAreExported()
{
    NETNS_REQUIRE();
    Site site({103});
    QVERIFY(site.ready);
    site.core.rounds()->startRound("write", {"CID 103", "CID 100"});
    QTemporaryDir dir;
    const QString path = dir.filePath("results.csv");
    QSignalSpy exported(site.core.rounds(), &ProgrammerRounds::roundResultsExported);
    QVERIFY(site.core.rounds()->exportRoundResultsCsv(QUrl::fromLocalFile(path).toString()));
    QCOMPARE(exported.size(), 1);
    const QList<QByteArray> lines = Kit::readFile(path).split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].startsWith("\"CID 103\",\"KVT32 Hall 4\",\"write configuration\",\"no answer\","));
    QVERIFY(lines[2].startsWith("\"CID 100\",\"KVT32 Hall 1\",\"write configuration\",\"acknowledged\","));
    QVERIFY(!site.core.rounds()->exportRoundResultsCsv(dir.filePath("no/such/folder/results.csv")));
}

NETNS_TEST_MAIN(TestProgrammerRounds)
#include "tst_programmer_rounds.moc"
