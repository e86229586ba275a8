// A station's result: one meaning per kind, the words the journal and the
// command line read back, what a job's record of a station comes to.
#include "jobs/Job.h"
#include "site/StationReports.h"
#include "site/StationResult.h"

#include <QJsonDocument>
#include <QtTest>

// Checks StationResult, the value that says how sending to one station went, by building values,
// turning them into text, bytes or answers, and comparing these with fixed expectations. Two of
// the checks are table-driven: a _data method fills rows, and Qt runs the method of the same name
// once per row, fetching columns by name and type. The result type and its two enums are columns
// there, so they have to be declared as metatypes before the class. The tests share no state, and
// the last one works on StationReports, where single station rows are summed into one sentence.
Q_DECLARE_METATYPE(StationResult::Kind)
Q_DECLARE_METATYPE(StationResult::Why)
Q_DECLARE_METATYPE(StationResult)

class TestStationResult : public QObject
{
    Q_OBJECT

private slots:
    void textFormComesBackAsWritten_data();
    void textFormComesBackAsWritten();
    void wordsStayAsWritten();
    void unknownWordsReadSafely();
    void aJobsRecordMeansOneThing_data();
    void aJobsRecordMeansOneThing();
    void offersFollowTheKind();
    void anUploadsAnswersAreSummedPerStation();
};

void TestStationResult::textFormComesBackAsWritten_data()
{
    QTest::addColumn<StationResult>("result");
    // The 250 ms matter: the value read back is compared exactly, so a text form cut to whole
    // seconds would fail. UTC keeps the row independent of the machine's time zone.
    const QDateTime sent(QDate(2026, 3, 1), QTime(9, 5, 3, 250), Qt::UTC);
    StationResult r;
    // Each row stores a copy, so one r can be refilled for the next. Assigning StationResult() in
    // between drops the fields set for the row before, such as done = 10.
    QTest::newRow("none") << r;
    r.kind = StationResult::Stopped;
    r.done = 10;
    r.total = 82;
    r.sentAt = sent;
    QTest::newRow("stopped part-way") << r;
    r = StationResult();
    r.kind = StationResult::AcknowledgedLate;
    r.unit = StationResult::Chunks;
    r.done = r.total = 59;
    r.sentAt = sent;
    r.answeredAt = sent.addSecs(14);
    QTest::newRow("acknowledged late") << r;
    r = StationResult();
    r.kind = StationResult::NotSent;
    r.why = StationResult::Lock;
    // The quotes and the line break have to be escaped in JSON, so this row fails if the text were
    // pasted in unescaped.
    r.detail = QStringLiteral("held by \"other\" (pid 42)\n");
    QTest::newRow("not sent, lock") << r;
}

void TestStationResult::textFormComesBackAsWritten()
{
    QFETCH(StationResult, result);
    const QByteArray json = result.toJson();
    QJsonParseError error;
    // Qt's own parser reads the text first, so a writer and reader that agreed on something other
    // than JSON would not pass.
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(doc.isObject());
    const StationResult back = StationResult::fromJson(json);
    // Fields are compared one by one before the whole value, so that a failure names the field
    // that was lost.
    QCOMPARE(back.kind, result.kind);
    QCOMPARE(back.why, result.why);
    QCOMPARE(back.unit, result.unit);
    QCOMPARE(back.done, result.done);
    QCOMPARE(back.total, result.total);
    QCOMPARE(back.sentAt, result.sentAt);
    QCOMPARE(back.answeredAt, result.answeredAt);
    QCOMPARE(back.detail, result.detail);
    QVERIFY(back == result);
    QCOMPARE(back.toJson(), json);
}

// The journal of an older run is read with these words: they never change.
void TestStationResult::wordsStayAsWritten()
{
    StationResult r;
    r.kind = StationResult::Stopped;
    r.done = 10;
    r.total = 82;
    // The bytes are compared whole, spacing and key order included. Fields left at their defaults,
    // here the reason, both times and the detail, do not appear at all.
    QCOMPARE(r.toJson(), QByteArray(R"({ "done" : 10, "kind" : "stopped", "total" : 82, "unit" : "frames" })"));
    const QStringList words{"none", "waiting", "sending", "paused", "sent", "acknowledged", "acknowledged-late",
                            "no-answer", "refused", "stopped", "failed", "not-sent"};
    // The position in the list is the enum's number: "acknowledged" is 5 and "not-sent" is 11. A
    // kind inserted in the middle shifts the later ones and fails here.
    for (int k = 0; k < words.size(); ++k) {
        QCOMPARE(StationResult::kindWord(StationResult::Kind(k)), words[k]);
        QCOMPARE(int(StationResult::kindOfWord(words[k])), k);
    }
    QCOMPARE(StationResult::whyWord(StationResult::NotBuildable), QString("not-buildable"));
    QCOMPARE(StationResult::whyWord(StationResult::StoppedBefore), QString("stopped-before"));
}

void TestStationResult::unknownWordsReadSafely()
{
    const StationResult r = StationResult::fromJson(
        QByteArray(R"({"kind":"teleported","why":"gremlins","unit":"bits","done":-5,"total":1e30,"sentAt":"yesterday"})"));
    // Each bad field falls back by itself: an unknown kind to None, an unknown reason to Other, an
    // unknown unit to Frames, and -5 to 0. 1e30 does not fit in 64 bits, so for the total it is
    // enough that it does not turn negative.
    QCOMPARE(r.kind, StationResult::None);
    QCOMPARE(r.why, StationResult::Other);
    QCOMPARE(r.unit, StationResult::Frames);
    QCOMPARE(r.done, qint64(0));
    QVERIFY(r.total >= 0);
    QVERIFY(!r.sentAt.isValid());
    QCOMPARE(StationResult::fromJson(QByteArray("not json")).kind, StationResult::None);
}

void TestStationResult::aJobsRecordMeansOneThing_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("done");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("jobStopped");
    QTest::addColumn<StationResult::Kind>("kind");
    QTest::addColumn<StationResult::Why>("why");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("cli");
    QTest::newRow("stopped part-way") << int(StationOutcome::Stopped) << 10 << false << true << StationResult::Stopped
                                      << StationResult::NoWhy << "stopped at frame 10 of 82" << "interrupted";
    // The frame count decides between this row and the one before: the same Stopped outcome with
    // 10 frames out is Stopped, with 0 it is NotSent.
    QTest::newRow("stopped before any frame") << int(StationOutcome::Stopped) << 0 << false << true
                                              << StationResult::NotSent << StationResult::StoppedBefore
                                              << "not sent: stopped before it" << "not sent";
    QTest::newRow("never reached, stopped") << int(StationOutcome::Pending) << 0 << false << true
                                            << StationResult::NotSent << StationResult::StoppedBefore
                                            << "not sent: stopped before it" << "not sent";
    QTest::newRow("not buildable") << int(StationOutcome::NotBuilt) << 0 << false << false << StationResult::NotSent
                                   << StationResult::NotBuildable << "not sent: its configuration cannot be built"
                                   << "not built";
    QTest::newRow("all out, no answer") << int(StationOutcome::NotConfirmed) << 82 << false << false
                                        << StationResult::NoAnswer << StationResult::NoWhy << "no answer"
                                        << "not acknowledged";
    // Differs from the row before in the answered flag alone, which turns NoAnswer into Refused
    // while the command line word stays the same.
    QTest::newRow("answered without confirming") << int(StationOutcome::NotConfirmed) << 82 << true << false
                                                 << StationResult::Refused << StationResult::NoWhy
                                                 << "answered, did not confirm" << "not acknowledged";
    QTest::newRow("confirmed") << int(StationOutcome::Confirmed) << 82 << false << false << StationResult::Acknowledged
                               << StationResult::NoWhy << "acknowledged" << "acknowledged";
    QTest::newRow("card gone part-way") << int(StationOutcome::Failed) << 40 << false << false << StationResult::Failed
                                        << StationResult::NoWhy << "failed at frame 40 of 82" << "failed";
}

void TestStationResult::aJobsRecordMeansOneThing()
{
    QFETCH(int, outcome);
    QFETCH(int, done);
    QFETCH(bool, answered);
    QFETCH(bool, jobStopped);
    QFETCH(StationResult::Kind, kind);
    QFETCH(StationResult::Why, why);
    QFETCH(QString, detail);
    QFETCH(QString, cli);
    StationOutcome o;
    o.station = QStringLiteral("CID 101");
    o.kind = StationOutcome::Kind(outcome);
    o.done = done;
    o.total = 82;
    o.answered = answered;
    // The total is 82 in every row, which is where "of 82" in the expected details comes from.
    const StationResult r = StationResult::ofJob(o, StationResult::Frames, jobStopped);
    QCOMPARE(r.kind, kind);
    QCOMPARE(r.why, why);
    QCOMPARE(r.detailText(), detail);
    QCOMPARE(r.commandLineWord(true), cli);
    QCOMPARE(r.text(), detail); // no catalogue installed: the English words
}

void TestStationResult::offersFollowTheKind()
{
    StationResult r;
    // The loop counts through the enum's numbers, so it covers every kind only while None is first
    // and NotSent last.
    for (int k = StationResult::None; k <= StationResult::NotSent; ++k) {
        r.kind = StationResult::Kind(k);
        // Never both: a retry is for what went out, going on for what did not.
        QVERIFY(!(r.retryable() && r.continuable()));
        QCOMPARE(r.wasSent(), r.acknowledged() || r.retryable());
    }
    r.kind = StationResult::Sending;
    r.done = 17;
    r.total = 82;
    QCOMPARE(r.text(), QString("sending, frame 17 of 82"));
    r.kind = StationResult::Sent;
    // Sent counts as good when the argument is false and not when it is true, so the same kind can
    // pass or fail depending on the caller.
    QVERIFY(!r.good(true));
    QVERIFY(r.good(false));
}

// What the firmware window says of its upload to everyone: each station
// once, by its last row; rows from before the upload left out.
void TestStationResult::anUploadsAnswersAreSummedPerStation()
{
    StationReports reports;
    const auto add = [&](const char *station, StationReport::Outcome outcome,
                         StationReport::What what = StationReport::Firmware) {
        StationReport r;
        r.station = QString::fromLatin1(station);
        r.outcome = outcome;
        r.what = what;
        reports.add(r);
    };
    add("CID 100", StationReport::NoAnswer); // an upload before
    // The mark is taken after the first row, so that row is outside the summary and the text is
    // still empty.
    const qint64 mark = reports.addedMark();
    QCOMPARE(reports.firmwareSummarySince(mark), QString());
    add("CID 100", StationReport::Acknowledged);
    add("CID 101", StationReport::NoAnswer);
    add("CID 102", StationReport::NoAnswer);
    add("CID 102", StationReport::AcknowledgedLate); // came after all
    add("CID 103", StationReport::NoAnswer, StationReport::Configuration);
    add("CID 104", StationReport::Stopped);
    // CID 100 and CID 102 make 2 acknowledged, the latter late, its last row replacing its
    // NoAnswer. CID 103 is left out because its row is about a configuration, not firmware.
    QCOMPARE(reports.firmwareSummarySince(mark),
             QString("2 acknowledged, 1 of them late, 1 no answer (CID 101), 1 stopped (CID 104)"));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStationResult)
#include "tst_station_result.moc"
