// Acknowledgements are taken only from stations this run wrote to, timed
// from the last frame or chunk on a made-up clock: acknowledged within the
// wait, "no answer" after it, "acknowledged late" within ten minutes, and
// anything else only a bounded log line. The station reports keep at most
// 10,000 rows.
#include "Builders.h"
#include "FakeWaits.h"
#include "core/AppCore.h"
#include "jobs/JobQueue.h"
#include "LogCapture.h"
#include "SignalLog.h"
#include "site/RoundResults.h"
#include "site/StationReports.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// The clock, the table and the tracker all count in milliseconds.
constexpr qint64 second = 1000;
constexpr qint64 minute = 60 * second;

// A core on a clock the test moves.
struct Clocked
{
    AppCore core;
    qint64 now = 1000000;
    Clocked()
    {
        core.acknowledgements()->setClock([this] { return now; });
        core.listOfStations = {Kit::station("KVT16-1", "CID 100"), Kit::station("KVT16-2", "CID 101"),
                               Kit::station("KVT16-3", "CID 102")};
    }
    StationReports &reports() { return *core.stationReports(); }
    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < reports().rowCount(); ++i)
            out.append(reports().data(reports().index(i), StationReports::TextRole).toString());
        return out;
    }
};

// A write's settle phase and nothing else: it tells its observer that it
// sent the first frame to CID 100, then waits to be woken, and keeps the
// station numbers it heard of.
class SettlingJob final : public Job
{
public:
    SettlingJob(QVector<int> *heard)
        : Job(QStringLiteral("ethernet"), {QStringLiteral("CID 100")})
        , m_heard(heard)
    {
    }
    JobStep step(JobWake how) override
    {
        if (how == JobWake::Start) {
            observer().sentToStation(AckKind::Configuration, QStringLiteral("CID 100"), 100, true);
            return JobStep::untilWoken(60000);
        }
        return finish(JobResult::Completed);
    }
    void stationReported(int number) override { m_heard->append(number); }

private:
    QVector<int> *m_heard;
};

} // namespace

class TestAcknowledgements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void trackerTable_data();
    void trackerTable();
    void noAnswerIsReportedOnceAfterTheWait();
    void theWaitCountsFromTheLastFrame();
    void aSecondWriteIsAwaitedOnTime();
    void anAcknowledgementBeforeTheLastCopyStands();
    void anUploadToEveryoneAwaitsEveryProjectStation();
    void acknowledgedRowsUseTheStatusWindowsWords();
    void unexpectedAcknowledgementsOpenNothingAndLogBounded();
    void theEntryPointLetsAWriteGoOnWithoutTheFacade();
    void theWaitIsOneSetting();
    void reportsKeepTenThousandRowsAndCountTheDropped();
    void reportsAreClearedAndTranslatedWhenRead();
    void serialOkIsAReport();
    void roundResultsAndTheSummary();
    void aStopLeavesTheRestNotSent();
    void theResultsGoToASpreadsheet();

private:
    // A member rather than a local of initTestCase, so the folder outlives every test that reads
    // or writes the settings.
    QTemporaryDir m_config;
};

void TestAcknowledgements::initTestCase()
{
    // The wait is a setting: keep the user's own out of it.
    QVERIFY(m_config.isValid());
    // QtTest runs initTestCase before the other slots, so this is in place before the first
    // AppCore exists.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

// Each row: what was sent (kind, how long before the acknowledgement), what
// arrived, and what it is taken for.
void TestAcknowledgements::trackerTable_data()
{
    // Enums travel as int, so the columns need no metatype of their own; trackerTable casts them
    // back.
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("sentKind");
    QTest::addColumn<qint64>("sentAgo");
    QTest::addColumn<int>("ackKind");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("stateAfter");
    const int c = int(AckKind::Configuration), f = int(AckKind::Firmware);
    const int ok = int(AckVerdict::Acknowledged), late = int(AckVerdict::AcknowledgedLate),
              unexpected = int(AckVerdict::Unexpected);
    // Nothing is noted as sent for this row, so sentAgo has no effect; sentKind still serves the
    // last check, on station 106.
    QTest::newRow("never written") << false << c << qint64(0) << c << unexpected << int(AckState::None);
    QTest::newRow("written a moment ago") << true << c << 2 * second << c << ok << int(AckState::Acknowledged);
    // With the next row this pins the edge of the wait as inclusive: 10,000 ms is in time, 10,001
    // ms is late.
    QTest::newRow("exactly at the wait") << true << c << 10 * second << c << ok << int(AckState::Acknowledged);
    QTest::newRow("just after the wait") << true << c << 10 * second + 1 << c << late
                                         << int(AckState::AcknowledgedLate);
    QTest::newRow("written a minute ago") << true << c << minute << c << late << int(AckState::AcknowledgedLate);
    // The late limit is inclusive too: 600,000 ms still counts as late, while the hour of the next
    // row is past it.
    QTest::newRow("at ten minutes") << true << c << 10 * minute << c << late << int(AckState::AcknowledgedLate);
    QTest::newRow("written an hour ago") << true << c << 60 * minute << c << unexpected << int(AckState::None);
    // The two kinds are awaited separately. The state read afterwards is that of the
    // configuration, which was never sent, hence None; the firmware's own state is not looked at
    // here.
    QTest::newRow("firmware sent, configuration acknowledged") << true << f << second << c << unexpected
                                                                << int(AckState::None);
    QTest::newRow("firmware acknowledged") << true << f << second << f << ok << int(AckState::Acknowledged);
}

void TestAcknowledgements::trackerTable()
{
    QFETCH(bool, sent);
    QFETCH(int, sentKind);
    QFETCH(qint64, sentAgo);
    QFETCH(int, ackKind);
    QFETCH(int, verdict);
    QFETCH(int, stateAfter);
    AcknowledgementTracker t;
    // Late enough that the oldest row, sent 60 minutes earlier, still gets a positive time: 40
    // minutes.
    const qint64 now = 100 * minute;
    if (sent)
        t.noteSent(AckKind(sentKind), 105, now - sentAgo);
    // The order matters: take changes the record, and stateAfter is what status gives once the
    // acknowledgement has been used up.
    QCOMPARE(int(t.take(AckKind(ackKind), 105, now)), verdict);
    QCOMPARE(int(t.status(AckKind(ackKind), 105, now).state), stateAfter);
    // A write is acknowledged once: the same acknowledgement again is unexpected.
    QCOMPARE(t.take(AckKind(ackKind), 105, now), AckVerdict::Unexpected);
    // Another station's acknowledgement never counts for this one.
    QCOMPARE(t.take(AckKind(sentKind), 106, now), AckVerdict::Unexpected);
}

void TestAcknowledgements::noAnswerIsReportedOnceAfterTheWait()
{
    Clocked c;
    SignalLog log(&c.core, {"acknowledgementChanged", "createWindowStatus"});
    c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 101"));
    QCOMPARE(c.core.acknowledgements()->acknowledgementState("CID 101", false), int(AckState::Sent));
    c.now += 10 * second;
    c.core.acknowledgements()->expireAcknowledgementWaits();
    QVERIFY(log.entries.isEmpty());
    c.now += 1;
    c.core.acknowledgements()->expireAcknowledgementWaits();
    c.now += second;
    c.core.acknowledgements()->expireAcknowledgementWaits(); // once only
    QCOMPARE(log.entries, QStringList{QStringLiteral("acknowledgementChanged(CID 101, false, %1)").arg(int(AckState::NoAnswer))});
    QCOMPARE(c.rows(), QStringList{"No answer: CID 101 (Configuration)"});
    QCOMPARE(c.core.acknowledgements()->acknowledgementState("CID 101", false), int(AckState::NoAnswer));

    // It still answers, within ten minutes: late, and the window comes forward.
    c.now += 5 * minute;
    c.core.acknowledgements()->configurationAcknowledged(QStringLiteral("101"));
    QCOMPARE(log.entries.mid(1), (QStringList{QStringLiteral("acknowledgementChanged(CID 101, false, %1)").arg(int(AckState::AcknowledgedLate)),
                                              "createWindowStatus(CID 101, Configuration)"}));
    QCOMPARE(c.rows().last(), QString("Uploaded Configuration: CID 101 (acknowledged late)"));
    // After ten minutes the station is forgotten.
    c.now += 6 * minute;
    c.core.acknowledgements()->expireAcknowledgementWaits();
    QCOMPARE(c.core.acknowledgements()->acknowledgementState("CID 101", false), int(AckState::None));
}

void TestAcknowledgements::theWaitCountsFromTheLastFrame()
{
    Clocked c;
    // A long write: a frame every 40 ms for a minute, the acknowledgement 9 s after the last.
    for (int i = 0; i < 1500; ++i) {
        c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 100"));
        c.now += 40;
    }
    c.now += 9 * second;
    c.core.acknowledgements()->expireAcknowledgementWaits();
    c.core.acknowledgements()->configurationAcknowledged(QStringLiteral("100"));
    QCOMPARE(c.rows(), QStringList{"Uploaded Configuration: CID 100"});
    QCOMPARE(c.core.acknowledgements()->acknowledgementState("CID 100", false), int(AckState::Acknowledged));
    const AcknowledgementTracker::Status s = c.core.acknowledgements()->acknowledgementStatus(AckKind::Configuration, "CID 100");
    QCOMPARE(s.ackMs, c.now);
}

// A station that acknowledged keeps the core's timer set for ten minutes
// (until it is forgotten); a write after it must still be reported as not
// answered once its own wait has passed, by the timer alone.
void TestAcknowledgements::aSecondWriteIsAwaitedOnTime()
{
    Clocked c;
    // The shortest wait, so that the real timer is due within a second.
    c.core.acknowledgements()->setAcknowledgementWaitSeconds(Acknowledgements::minWaitSeconds);
    c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 100"));
    c.core.acknowledgements()->configurationAcknowledged(QStringLiteral("100"));
    c.core.acknowledgements()->expireAcknowledgementWaits(); // nothing due: the timer is set for CID 100's late limit
    c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 101"));
    c.now += Acknowledgements::minWaitSeconds * second + 1;
    QTRY_COMPARE_WITH_TIMEOUT(c.rows().size(), 2, 5000);
    QCOMPARE(c.rows().last(), QString("No answer: CID 101 (Configuration)"));
    c.core.acknowledgements()->setAcknowledgementWaitSeconds(Acknowledgements::defaultWaitSeconds);
}

// A station acknowledges when its document is whole: on the first copy of
// the last frame. The second copy keeps that acknowledgement; the next
// write starts afresh.
void TestAcknowledgements::anAcknowledgementBeforeTheLastCopyStands()
{
    Clocked c;
    c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 100"), true);
    c.now += 20;
    c.core.acknowledgements()->configurationAcknowledged(QStringLiteral("100"));
    c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 100"), false);
    c.now += 11 * second;
    c.core.acknowledgements()->expireAcknowledgementWaits();
    QCOMPARE(c.rows(), QStringList{"Uploaded Configuration: CID 100"});
    QCOMPARE(c.core.acknowledgements()->acknowledgementState("CID 100", false), int(AckState::Acknowledged));
    c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 100"), true);
    QCOMPARE(c.core.acknowledgements()->acknowledgementState("CID 100", false), int(AckState::Sent));
}

void TestAcknowledgements::anUploadToEveryoneAwaitsEveryProjectStation()
{
    Clocked c;
    c.core.acknowledgements()->sentToStations(AckKind::Firmware, stationNumbers(c.core.listOfStations));
    c.now += second;
    c.core.acknowledgements()->firmwareAcknowledged(QStringLiteral("100"));
    c.core.acknowledgements()->firmwareAcknowledged(QStringLiteral("102"));
    c.core.acknowledgements()->firmwareAcknowledged(QStringLiteral("103")); // not in the project
    c.now += 10 * second;
    c.core.acknowledgements()->expireAcknowledgementWaits();
    QCOMPARE(c.rows(), (QStringList{"Uploaded Firmware: CID 100", "Uploaded Firmware: CID 102",
                                    "No answer: CID 101 (Firmware)"}));
}

void TestAcknowledgements::acknowledgedRowsUseTheStatusWindowsWords()
{
    Clocked c;
    c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 100"));
    c.core.acknowledgements()->sentToStation(AckKind::Firmware, QStringLiteral("CID 120"));
    SignalLog log(&c.core, {"createWindowStatus"});
    c.core.acknowledgements()->configurationAcknowledged(QStringLiteral("100"));
    c.core.acknowledgements()->firmwareAcknowledged(QStringLiteral("120"));
    QCOMPARE(log.entries, (QStringList{"createWindowStatus(CID 100, Configuration)", "createWindowStatus(CID 120, Firmware)"}));
    QCOMPARE(c.rows(), (QStringList{"Uploaded Configuration: CID 100", "Uploaded Firmware: CID 120"}));
    const QModelIndex first = c.reports().index(0);
    QCOMPARE(c.reports().data(first, StationReports::StationRole).toString(), QString("CID 100"));
    QCOMPARE(c.reports().data(first, StationReports::WhatRole).toString(), QString("Configuration"));
    QCOMPARE(c.reports().data(first, StationReports::OutcomeRole).toString(), QString("acknowledged"));
    QCOMPARE(c.reports().data(first, StationReports::TimeRole).toString().size(), 8); // hh:mm:ss
}

void TestAcknowledgements::unexpectedAcknowledgementsOpenNothingAndLogBounded()
{
    Clocked c;
    LogCapture capture("configurator.net");
    SignalLog log(&c.core, {"createWindowStatus", "acknowledgementChanged"});
    for (int i = 0; i < 500; ++i)
        c.core.acknowledgements()->configurationAcknowledged(QString::number(100 + i % 7));
    c.core.acknowledgements()->firmwareAcknowledged(QStringLiteral("100"));
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(c.reports().rowCount(), 0);
    QCOMPARE(capture.lines().size(), 100);
    QCOMPARE(capture.lines().first(),
             QString("Something went wrong: unexpected acknowledgement of the configuration by CID 100, nothing was "
                     "awaited from it; ignored"));
    // Once they stop, one line with the count of those not logged; then the lines start again.
    c.core.acknowledgements()->flushUnexpectedAcknowledgements();
    QCOMPARE(capture.lines().size(), 101);
    QCOMPARE(capture.lines().last(), QString("Something went wrong: 401 more unexpected acknowledgements were not logged"));
    c.core.acknowledgements()->flushUnexpectedAcknowledgements();
    QCOMPARE(capture.lines().size(), 101);
    c.core.acknowledgements()->firmwareAcknowledged(QStringLiteral("101"));
    QCOMPARE(capture.lines().size(), 102);
    QVERIFY(capture.lines().last().contains("of the firmware by CID 101"));
}

// The command line's way: a queue and the acknowledgements, no facade. What
// a job told it sent is awaited; only that station's acknowledgement wakes
// the job, through the one entry point the window uses too.
void TestAcknowledgements::theEntryPointLetsAWriteGoOnWithoutTheFacade()
{
    JobQueue jobs;
    FakeWaits *waits = installFakeWaits(jobs);
    StationAcknowledgements acks(jobs, nullptr);
    QVector<int> heard;
    waits->hold = true; // the job stays in its wait until the test goes on
    jobs.add(std::make_unique<SettlingJob>(&heard));
    QVERIFY(waits->holding());
    QCOMPARE(acks.acknowledgementState(QStringLiteral("CID 100"), false), int(AckState::Sent));

    LogCapture capture("configurator.net");
    acks.configurationAcknowledged(QStringLiteral("101")); // nothing was sent to it
    acks.firmwareAcknowledged(QStringLiteral("100"));      // nor firmware
    QCOMPARE(heard, QVector<int>());
    QCOMPARE(capture.lines().size(), 2);
    acks.configurationAcknowledged(QStringLiteral("100"));
    QCOMPARE(heard, QVector<int>{100});
    QCOMPARE(acks.acknowledgementState(QStringLiteral("CID 100"), false), int(AckState::Acknowledged));
    waits->resume();
    QVERIFY(!jobs.isBusy());
}

void TestAcknowledgements::theWaitIsOneSetting()
{
    {
        Clocked c;
        QCOMPARE(c.core.acknowledgements()->acknowledgementWaitSeconds(), 10);
        c.core.acknowledgements()->setAcknowledgementWaitSeconds(30);
        c.core.acknowledgements()->sentToStation(AckKind::Configuration, QStringLiteral("CID 100"));
        c.now += 20 * second;
        c.core.acknowledgements()->configurationAcknowledged(QStringLiteral("100"));
        QCOMPARE(c.rows(), QStringList{"Uploaded Configuration: CID 100"});
    }
    // Kept for the next start; out-of-range values are held to the bounds.
    Clocked c;
    QCOMPARE(c.core.acknowledgements()->acknowledgementWaitSeconds(), 30);
    c.core.acknowledgements()->setAcknowledgementWaitSeconds(0);
    QCOMPARE(c.core.acknowledgements()->acknowledgementWaitSeconds(), Acknowledgements::minWaitSeconds);
    c.core.acknowledgements()->setAcknowledgementWaitSeconds(10);
}

void TestAcknowledgements::reportsKeepTenThousandRowsAndCountTheDropped()
{
    StationReports reports;
    QSignalSpy removed(&reports, &QAbstractItemModel::rowsRemoved);
    // 10,250 reports are added, CID 100 to CID 10349. The oldest 250, up to CID 349, have to go,
    // which leaves CID 350 in row 0 and CID 10349 in the last.
    for (int i = 0; i < StationReports::maxRows + 250; ++i) {
        StationReport r;
        r.station = QStringLiteral("CID %1").arg(100 + i);
        reports.add(r);
    }
    QCOMPARE(reports.rowCount(), StationReports::maxRows);
    QCOMPARE(reports.dropped(), 250);
    // One signal per dropped row: once full, the model removes a single row for each report added,
    // so views follow step by step.
    QCOMPARE(removed.size(), 250);
    QCOMPARE(reports.at(0).station, QString("CID 350"));
    QCOMPARE(reports.at(reports.rowCount() - 1).station, QStringLiteral("CID %1").arg(100 + StationReports::maxRows + 249));
}

void TestAcknowledgements::reportsAreClearedAndTranslatedWhenRead()
{
    Clocked c;
    c.core.acknowledgements()->sentToStation(AckKind::Firmware, QStringLiteral("CID 100"));
    c.core.acknowledgements()->firmwareAcknowledged(QStringLiteral("100"));
    QSignalSpy changed(&c.reports(), &QAbstractItemModel::dataChanged);
    QTranslator ru;
    QVERIFY(ru.load(QStringLiteral(":/translator/main_ru.qm")));
    QCoreApplication::installTranslator(&ru);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(c.rows(), QStringList{QString::fromUtf8("Загружена прошивка: CID 100")});
    QCoreApplication::removeTranslator(&ru);

    c.reports().clear();
    QCOMPARE(c.reports().rowCount(), 0);
    QCOMPARE(c.reports().dropped(), 0);
}

void TestAcknowledgements::serialOkIsAReport()
{
    StationReport r;
    r.station = QStringLiteral("CID 100");
    // The text is formed from the report alone, without a model or a core; its other fields keep
    // their defaults.
    r.what = StationReport::SerialOk;
    QCOMPARE(StationReports::text(r), QString("Uploaded Ok: CID 100"));
}

// A write of forty stations: the result column and the summary line.
void TestAcknowledgements::roundResultsAndTheSummary()
{
    RoundResults round;
    QStringList ids;
    for (int i = 0; i < 40; ++i)
        ids.append(QStringLiteral("CID %1").arg(100 + i));
    round.start(RoundResults::Operation::Write, ids + QStringList{"CID 100"}); // ticked twice: once
    QCOMPARE(round.stations(), ids);
    QCOMPARE(RoundResults::text(round.result("CID 100")), QString("waiting"));
    const QDateTime at(QDate(2026, 12, 24), QTime(9, 5, 3));
    for (const QString &id : ids)
        round.sent(id, at);
    QCOMPARE(RoundResults::text(round.result("CID 104")), QString("sent 09:05:03"));
    const QSet<QString> silent{"CID 104", "CID 131", "CID 139"};
    for (const QString &id : ids)
        if (!silent.contains(id))
            round.acknowledged(id, id == QLatin1String("CID 110"), at.addSecs(2));
    round.noAnswer("CID 104");
    round.noAnswer("CID 100"); // acknowledged already: stays
    round.acknowledged("CID 999", false, at); // not in the round
    QCOMPARE(RoundResults::text(round.result("CID 100")), QString("acknowledged 09:05:05"));
    QCOMPARE(RoundResults::text(round.result("CID 110")), QString("acknowledged late 09:05:05"));
    QCOMPARE(RoundResults::text(round.result("CID 104")), QString("no answer"));
    QCOMPARE(RoundResults::text(round.result("CID 999")), QString());
    QCOMPARE(round.unacknowledged(), (QStringList{"CID 104", "CID 131", "CID 139"}));
    // Each kind on its own: the late, the silent, those whose wait still runs.
    QCOMPARE(round.summary(), QString("37 of 40 acknowledged, 1 of them late, 1 no answer (CID 104), "
                                      "2 sent, not acknowledged (CID 131, CID 139)"));
    QCOMPARE(round.summary(1), QString("37 of 40 acknowledged, 1 of them late, 1 no answer (CID 104), "
                                       "2 sent, not acknowledged (CID 131 and 1 more)"));
    // A late answer to one without an answer still counts.
    round.acknowledged("CID 104", true, at.addSecs(60));
    QCOMPARE(round.unacknowledged(), (QStringList{"CID 131", "CID 139"}));
}

void TestAcknowledgements::aStopLeavesTheRestNotSent()
{
    RoundResults round;
    round.start(RoundResults::Operation::Reboot, {"CID 100", "CID 101", "CID 102"});
    round.sent("CID 100", QDateTime::currentDateTime());
    round.acknowledged("CID 100", false, QDateTime::currentDateTime()); // reboots are not acknowledged
    round.finish();
    QCOMPARE(round.result("CID 100").kind, StationResult::Sent);
    QCOMPARE(RoundResults::text(round.result("CID 101")), QString("not sent: stopped before it"));
    QVERIFY(round.unacknowledged().isEmpty());
    QCOMPARE(round.summary(), QString("Sent to 1 of 3 stations, 2 not sent"));
}

void TestAcknowledgements::theResultsGoToASpreadsheet()
{
    RoundResults round;
    round.start(RoundResults::Operation::Write, {"CID 100", "CID 101", "CID 102"});
    const QDateTime at(QDate(2026, 12, 24), QTime(9, 5, 3));
    round.sent("CID 100", at);
    round.acknowledged("CID 100", false, at.addSecs(1));
    round.sent("CID 101", at);
    round.noAnswer("CID 101");
    round.finish();
    const QByteArray csv = round.csv({{"CID 100", "Gate, north"}, {"CID 101", "=cmd"}}, ',');
    QCOMPARE(csv, QByteArray("\xEF\xBB\xBF\"id\",\"name\",\"operation\",\"result\",\"time\"\r\n"
                             "\"CID 100\",\"Gate, north\",\"write configuration\",\"acknowledged\",\"2026-12-24 09:05:04\"\r\n"
                             "\"CID 101\",\"'=cmd\",\"write configuration\",\"no answer\",\"2026-12-24 09:05:03\"\r\n"
                             "\"CID 102\",\"\",\"write configuration\",\"not sent: stopped before it\",\"\"\r\n"));
}

// Creates the application object, whose event loop the timer and translator tests need.
QTEST_MAIN(TestAcknowledgements)
#include "tst_acknowledgements.moc"
