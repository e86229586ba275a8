// The commissioning journal: its lines written and read back, torn lines and
// repeated ids skipped, the fold of many events into each station's state
// and its runs, the site digest, the service beside a project file (a
// change that puts every station out of date, undone), a folder that cannot
// be written, and two journals joined by git's union merge.
#include "Builders.h"
#include "Files.h"
#include "LogCapture.h"
#include "MountNamespace.h"
#include "TemporaryWorkingDir.h"
#include "common/Identifier.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "delivery/StationConfig.h"
#include "files/AtomicFile.h"
#include "project/HistorySteps.h"
#include "site/JournalEvent.h"
#include "site/JournalIndex.h"
#include "site/JournalJson.h"
#include "site/SiteDigest.h"
#include "site/SiteJournal.h"
#include "site/StationStates.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace Kit;
using StationStates::State;
using Kind = JournalOutcome::Kind;

// QFETCH and addColumn carry values in a QVariant, which needs each type declared as a metatype.
// For the QVector<Station> and QVector<Group> columns the element type is enough: Qt registers the
// container itself.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Station)
Q_DECLARE_METATYPE(Group)

namespace {

// Two made-up digests of 64 characters, the length theSiteDigest checks for a real one. In most
// tests A plays the project as it stands, and B a project that differs from it.
const QByteArray kDigestA = QByteArray(64, 'a');
const QByteArray kDigestB = QByteArray(64, 'b');
// Event times are counted in minutes from this fixed UTC moment, so the order of events is plain
// from the minute argument. The "12 March" in the expected texts comes from here.
const QDateTime kT0 = QDateTime(QDate(2024, 3, 12), QTime(9, 0), Qt::UTC);

// Builds a finished event of one station, without going through SiteJournal. The digest may be
// empty, as for a reboot or an upload, and an empty run means the station was done on its own and
// not as part of a run of many.
JournalEvent stationEvent(const QString &operation, int number, Kind kind, const QByteArray &digest, int minute,
                          const QString &run = QString())
{
    JournalEvent e;
    e.id = Journal::newEventId();
    e.time = kT0.addSecs(60 * minute);
    e.kind = JournalEvent::Kind::Station;
    e.operation = operation;
    e.station = QStringLiteral("CID %1").arg(number);
    e.card = QStringLiteral("sta0");
    e.digest = QString::fromLatin1(digest);
    e.frames = 3;
    e.outcome.kind = kind;
    // Some outcomes carry more than their kind. A stopped one says how far it got, here 1 of 3,
    // the total agreeing with the three frames above; one that was not sent gives a reason.
    if (kind == Kind::Stopped) {
        e.outcome.done = 1;
        e.outcome.total = 3;
    }
    if (kind == Kind::NotSent)
        e.outcome.reason = QStringLiteral("noCard");
    e.run = run;
    e.program = QStringLiteral("configurator");
    e.version = QStringLiteral("1.0");
    return e;
}

// The first line of a run of many stations. Its id is the run's id: station events and the end
// line repeat it in their run field. A run that takes up an earlier one names that one's id in
// continues.
JournalEvent startEvent(const QStringList &stations, int minute, const QString &continues = QString())
{
    JournalEvent e;
    e.id = Journal::newEventId();
    e.time = kT0.addSecs(60 * minute);
    e.kind = JournalEvent::Kind::Start;
    e.operation = QStringLiteral("write");
    e.card = QStringLiteral("sta0");
    e.stations = stations;
    e.continues = continues;
    return e;
}

// The closing line of a run has an id of its own and points at the start through run. The tests
// use three words for end: completed, stopped and dismissed, and only the choice of word decides
// whether the run is still offered.
JournalEvent endEvent(const QString &run, const QString &end, int minute)
{
    JournalEvent e;
    e.id = Journal::newEventId();
    e.time = kT0.addSecs(60 * minute);
    e.kind = JournalEvent::Kind::End;
    e.operation = QStringLiteral("write");
    e.run = run;
    e.end = end;
    return e;
}

// The bytes of a journal file holding these events in the vector's order, which need not be their
// time order. Nothing is put between the lines, as each brings its own newline.
QByteArray linesOf(const QVector<JournalEvent> &events)
{
    QByteArray out;
    for (const JournalEvent &e : events)
        out += Journal::line(e);
    return out;
}

// The station identifiers counted up from first: ids(100, 3) gives CID 100, CID 101 and CID 102.
QStringList ids(int first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("CID %1").arg(first + i);
    return out;
}

// Stations whose identifiers match those of ids() for the same arguments, so a start event and a
// project can be made to speak of the same ones. The last part of the address counts up from 10.
QVector<Station> stationsNumbered(int first, int count)
{
    QVector<Station> out;
    for (int i = 0; i < count; ++i)
        out << numberedStation(first + i, QStringLiteral("192.0.2.%1").arg(10 + i));
    return out;
}

// Each station's state, by number, as a text for comparing.
QString statesOf(const Journal::JournalIndex &index, const QVector<int> &numbers, const QByteArray &digest)
{
    // Joined into one text, such as "100 upToDate, 101 neverWritten", so that a failing comparison
    // shows the states of all the stations asked for and not just the first that differs.
    QStringList out;
    for (int n : numbers)
        out << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(StationStates::stateName(
                                              StationStates::stateOf(index, n, digest))));
    return out.join(QStringLiteral(", "));
}

// Looks for git on the PATH, so the merge test can be skipped on a machine that lacks it instead
// of failing there.
bool haveGit()
{
    return !QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty();
}

// Runs one git command in dir and tells whether it ended normally with exit code 0. Where output
// is given, it receives standard output followed by standard error, which the tests show when a
// command fails.
bool git(const QString &dir, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The system configuration is switched off and HOME points at the repository, so the settings
    // of whoever runs the tests (hooks, signing, a default branch) do not reach these commands. A
    // commit needs an author and a committer, and with no configuration left the environment has
    // to name them.
    env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), dir);
    env.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Test"));
    env.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("test@example.invalid"));
    env.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Test"));
    env.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("test@example.invalid"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("git"), args);
    // This is also false when git could not be started at all, not only after 30 seconds. In both
    // cases output is left as it was.
    if (!p.waitForFinished(30000))
        return false;
    if (output)
        *output = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// Qt runs the private slots as tests. initTestCase comes once before them all, init before each
// test and each data row, and a slot ending in _data fills the table for the test of the same
// name.
class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void aLineReadsBackAsWritten();
    void theJournalIsNamedAfterTheProject_data();
    void theJournalIsNamedAfterTheProject();
    void theReaderTakesWhatJsonTakes_data();
    void theReaderTakesWhatJsonTakes();
    void tornLinesAndRepeatedIdsAreSkipped();
    void eventsComeInTimeOrder();
    void aStationsState_data();
    void aStationsState();
    void theFoldDoesNotDependOnTheOrderOfLines();
    void aRunCutShortIsOfferedWithWhatIsLeft();
    void anUploadCutShortIsOfferedWhenTheProjectIsOpened();
    void statesFoldedAsEventsComeAreThoseOfAWholeRead();
    void theWindowsScanIsOneEventOfWhatWasHeard();

    void theSiteDigest_data();
    void theSiteDigest();
    void theDigestStandsForEveryStationsDocument();

    void anAppendHealsATornEnd();
    void theServiceRecordsAndReadsWhatOthersAppend();
    void aChangeToOneKeyPutsEveryStationOutOfDate();
    void aProjectWithoutDocumentsSaysSo();
    void firmwareAndScanOfAStation();
    void aFolderThatCannotBeWrittenMeansNoJournal();
    void gitsUnionMergeGivesTheUnionOfStates();

private:
    // The settings folder must last as long as the tests run, as the environment points at it. The
    // translator must too: QCoreApplication keeps only a pointer to it.
    QTemporaryDir m_config;
    QTranslator m_english;
    std::unique_ptr<TemporaryWorkingDir> m_cwd;
};

// Sets up what all the tests share. A failed check here ends the run before any test.
void TestJournal::initTestCase()
{
    QVERIFY(m_config.isValid());
    // On Unix QSettings finds its files through this variable. It is set before a test writes a
    // setting, so the change in theServiceRecordsAndReadsWhatOthersAppend goes to the temporary
    // folder and not into the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // The English forms of the counted texts, as the programs install them.
    QVERIFY(m_english.load(QStringLiteral("main_en"), QStringLiteral(":/translator")));
    QCoreApplication::installTranslator(&m_english);
}

// A new folder for each test and each data row, so that a project or journal written by one is not
// found by the next.
void TestJournal::init()
{
    m_cwd = std::make_unique<TemporaryWorkingDir>();
    QVERIFY(m_cwd->isValid());
}

// Checks the round trip by writing the parsed event again and comparing the lines. A field that
// the line carries but the parser drops or alters shows up as a difference, with no need to
// compare the events member by member.
void TestJournal::aLineReadsBackAsWritten()
{
    JournalEvent e = stationEvent(QStringLiteral("write"), 105, Kind::Stopped, kDigestA, 0, QStringLiteral("r1"));
    // What a user or a station may have in a name: quotes, a tab, Cyrillic.
    e.user = QStringLiteral("ivan \"the\"\tinstaller");
    e.host = QStringLiteral("ноутбук");
    // Five seconds after the event's own time, so that a reader mixing up the two times would
    // write a different line.
    e.outcome.at = kT0.addSecs(5);
    JournalEvent scan;
    scan.id = Journal::newEventId();
    scan.time = kT0;
    scan.kind = JournalEvent::Kind::Scan;
    scan.operation = QStringLiteral("scan");
    scan.reports = {{QStringLiteral("CID 100"), QStringLiteral("1.00"), QStringLiteral("st\u00e4tion.bin"),
                     QStringLiteral("192.0.2.5"), QStringLiteral("aa:bb"), QStringLiteral("green")}};
    JournalEvent upload;
    upload.id = Journal::newEventId();
    upload.time = kT0;
    upload.operation = QStringLiteral("upload");
    upload.station = QStringLiteral("all");
    upload.md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    upload.firmwareVersion = QStringLiteral("01");
    upload.firmwareSubversion = QStringLiteral("07");
    upload.chunks = 400;
    upload.image = QStringLiteral("fw.bin");
    upload.outcome.kind = Kind::Sent;

    for (const JournalEvent &in : {e, scan, upload, startEvent(ids(100, 3), 1)}) {
        const QByteArray line = Journal::line(in);
        QVERIFY(line.endsWith('\n'));
        // A newline inside an event would break it into two lines, neither of them complete. The
        // tab in the user's name is the near case: like other control characters it has to be
        // escaped in JSON.
        QCOMPARE(line.count('\n'), 1);
        for (char c : line)
            QVERIFY(uchar(c) < 128);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(doc.isObject());
        QCOMPARE(doc.object().value("id").toString(), in.id);

        JournalEvent out;
        // The parser is given the line without its newline, hence the one taken off the end of the
        // range.
        QVERIFY(Journal::parseLine(line.constData(), line.constData() + line.size() - 1, &out));
        // Read back, it writes the same line.
        QCOMPARE(Journal::line(out), line);
    }
    // An id is 32 characters long, and two asked for one after the other differ. Readers drop a
    // line whose id they have met before, so ids that repeated would lose events.
    QCOMPARE(Journal::newEventId().size(), 32);
    QVERIFY(Journal::newEventId() != Journal::newEventId());
}

void TestJournal::theJournalIsNamedAfterTheProject_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("journal");
    QTest::newRow("json") << "/sites/site.json" << "/sites/site.journal";
    // Only the last suffix gives way to .journal: "hall.v2.json" keeps its ".v2".
    QTest::newRow("two dots") << "/sites/hall.v2.json" << "/sites/hall.v2.journal";
    QTest::newRow("no suffix") << "/sites/site" << "/sites/site.journal";
    // Replacing the suffix here would give the project's own path, and the journal would be
    // appended to the project file. So .journal is added to the name instead.
    QTest::newRow("a journal's own name") << "/sites/x.journal" << "/sites/x.journal.journal";
    // A project not saved yet has no path, and so its journal has none either.
    QTest::newRow("none") << "" << "";
}

void TestJournal::theJournalIsNamedAfterTheProject()
{
    QFETCH(QString, project);
    QFETCH(QString, journal);
    QCOMPARE(Journal::pathFor(project), journal);
}

void TestJournal::theReaderTakesWhatJsonTakes_data()
{
    // Whether the text is one JSON object by the JSON standard; Qt's own
    // parser takes a few texts the standard does not (a bare "1.", an
    // unknown escape, a tab inside a string).
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("object");
    // The text serves as its own row name, so a failing row names the JSON it was given.
    const auto row = [](const char *text, bool object) { QTest::newRow(text) << QByteArray(text) << object; };
    row("{}", true);
    row("{ }", true);
    row("{\"a\":1}", true);
    row(" {\"a\" : [1, 2.5e3, -0, true, false, null, {\"b\":\"\\u00e4\\n\"}]} \r", true);
    // A character outside the basic plane, written as a surrogate pair of two escapes.
    row("{\"a\":\"\\ud83d\\ude00\"}", true);
    row("{\"a\":{\"b\":{\"c\":[[[]]]}}}", true);
    row("{\"a\":1,}", false);
    row("{\"a\":tru}", false);
    row("{\"a\":01}", false);
    row("{\"a\":1.}", false);
    row("{\"a\":-}", false);
    row("{\"a\":1e}", false);
    row("{\"a\":\"x}", false);
    row("{\"a\":\"\\x\"}", false);
    row("{\"a\":\"\\u12g4\"}", false);
    row("{\"a\":\"tab\there\"}", false);
    row("[1]", false);
    row("\"text\"", false);
    // Two objects on one line are refused whole. Lines of two events that ran together would look
    // like this, and taking the first would quietly lose the second.
    row("{\"a\":1}{\"b\":2}", false);
    row("{\"a\" 1}", false);
    row("{a:1}", false);
    row("{\"a\":[1,]}", false);
    row("{\"a\":[}", false);
    row("", false);
    row("{\"a\":1}x", false);
    // The start of an event line that was cut off inside its first value.
    row("{\"id\":\"", false);
    // Deeper than the reader goes (QJsonDocument stops at 1024).
    QTest::newRow("deep") << ("{\"a\":" + QByteArray(70, '[') + QByteArray(70, ']') + "}") << false;
}

// Runs the journal's own reader over the text and, where it accepts, holds its result against Qt's
// parser.
void TestJournal::theReaderTakesWhatJsonTakes()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, object);
    int members = 0;
    // The callback comes once for each member of the outermost object. Members of nested objects
    // are not counted, so the count can be compared with the size of Qt's outer object.
    const bool readerTakes = JournalJson::Reader(text.constData(), text.constData() + text.size())
                                 .object([&](const JournalJson::Value &, const JournalJson::Value &) { ++members; });
    QCOMPARE(readerTakes, object);
    // A refused text is not put to Qt, whose parser may take it.
    if (!readerTakes)
        return;
    // What the reader takes, Qt takes too, member for member.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(doc.isObject());
    // The sizes can be compared because no accepted row repeats a key within one object:
    // QJsonObject keeps a single entry for a repeated key.
    QCOMPARE(members, doc.object().size());
}

// Puts one file with each kind of bad line through both ways of reading, the list of events and
// the fold into an index, and expects the same counts from both.
void TestJournal::tornLinesAndRepeatedIdsAreSkipped()
{
    const JournalEvent first = stationEvent(QStringLiteral("write"), 100, Kind::Acknowledged, kDigestA, 0);
    const JournalEvent second = stationEvent(QStringLiteral("write"), 101, Kind::Acknowledged, kDigestA, 1);
    JournalEvent again = stationEvent(QStringLiteral("write"), 101, Kind::NoAnswer, kDigestA, 2);
    again.id = second.id; // the same id with other content: the first line stands
    // Had this cut line been taken, CID 102 would count as up to date. The state "neverWritten"
    // expected further down shows that it was not.
    const QByteArray torn = Journal::line(stationEvent(QStringLiteral("write"), 102, Kind::Acknowledged, kDigestA, 3)).left(70);
    // Nine lines: 1 the first event, 2 the torn one, 3 blank, 4 plain text, 5 an array, 6 an
    // object with nothing but an id, 7 the second event, 8 its id with other content, 9 the second
    // event once more.
    const QByteArray bytes = Journal::line(first) + torn + "\n" + "\n" + "not json at all\n" + "[1, 2]\n"
        + "{ \"id\" : \"x\" }\n" + Journal::line(second) + Journal::line(again) + Journal::line(second);

    LogCapture log("configurator.journal");
    Journal::ReadNotes notes;
    const QVector<JournalEvent> events = Journal::readEvents(bytes, &notes, QStringLiteral("site.journal"));
    QCOMPARE(events.size(), 2);
    QCOMPARE(events[0].station, QStringLiteral("CID 100"));
    QCOMPARE(events[1].outcome.kind, Kind::Acknowledged);
    QCOMPARE(notes.lines, qint64(8));
    QCOMPARE(notes.notEvents, qint64(4));
    QCOMPARE(notes.repeatedIds, qint64(2));
    QCOMPARE(log.lines().size(), 6);
    QVERIFY2(log.lines()[0].startsWith(QStringLiteral("site.journal line 2 skipped: not one complete event: ")),
             qPrintable(log.lines()[0]));
    QVERIFY(log.lines()[4].startsWith(QStringLiteral("site.journal line 8 skipped: its event id ")));
    QVERIFY(log.lines()[5].startsWith(QStringLiteral("site.journal line 9 skipped: its event id ")));

    // The fold skips the same lines, on one thread or several.
    for (int threads : {1, 3}) {
        Journal::ReadNotes foldNotes;
        const Journal::JournalIndex index = Journal::JournalIndex::readBytes(bytes, &foldNotes, QString(), threads);
        QCOMPARE(foldNotes.lines, notes.lines);
        QCOMPARE(foldNotes.notEvents, notes.notEvents);
        QCOMPARE(foldNotes.repeatedIds, notes.repeatedIds);
        QCOMPARE(index.eventCount(), qint64(2));
        QCOMPARE(statesOf(index, {100, 101, 102}, kDigestA), QStringLiteral("100 upToDate, 101 upToDate, 102 neverWritten"));
    }

    // A flood of garbage costs a bounded log.
    QByteArray flood;
    for (int i = 0; i < 1000; ++i)
        flood += "garbage\n";
    LogCapture floodLog("configurator.journal");
    Journal::readEvents(flood, &notes, QStringLiteral("site.journal"));
    // The same notes held 4 from the reading above. Exactly 1000 here means that readEvents starts
    // its counts afresh and does not add to them.
    QCOMPARE(notes.notEvents, qint64(1000));
    // One closing line sums up what was not logged. It speaks of 990 lines out of 1000, so ten are
    // logged one by one.
    QCOMPARE(floodLog.lines().size(), Journal::SkippedLines::kLoggedLines + 1);
    QVERIFY(floodLog.lines().last().contains(QStringLiteral("990 more lines skipped")));
}

void TestJournal::eventsComeInTimeOrder()
{
    QVector<JournalEvent> written;
    // The station number is 100 plus the minute, so the order of the stations read back is the
    // order of the times.
    for (int minute : {5, 1, 3, 3, 0})
        written << stationEvent(QStringLiteral("reboot"), 100 + minute, Kind::Sent, QByteArray(), minute);
    const QVector<JournalEvent> read = Journal::readEvents(linesOf(written));
    QStringList order;
    for (const JournalEvent &e : read)
        order << e.station;
    // Of one time, in the file's order.
    QCOMPARE(order, (QStringList{"CID 100", "CID 101", "CID 103", "CID 103", "CID 105"}));
}

// Each event is a short text of operation, outcome and digest, where "-" stands for no digest;
// aStationsState takes it apart and gives each event a minute of its own.
void TestJournal::aStationsState_data()
{
    // Events of CID 100, in time order; the project's digest is A.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<State>("state");
    QTest::newRow("nothing") << QStringList{} << State::NeverWritten;
    QTest::newRow("acknowledged") << QStringList{"write acknowledged A"} << State::UpToDate;
    QTest::newRow("late") << QStringList{"write acknowledgedLate A"} << State::UpToDate;
    QTest::newRow("over the serial line") << QStringList{"serialWrite acknowledged A"} << State::UpToDate;
    // The station did acknowledge, but a document of digest B, while the project now has digest A.
    // Being up to date is a matter of comparing the two, and no event records it.
    QTest::newRow("the project changed since") << QStringList{"write acknowledged B"} << State::OutOfDate;
    QTest::newRow("no answer") << QStringList{"write noAnswer A"} << State::NotAcknowledged;
    // A late answer follows the "no answer" of the same write as an event of its own, and as the
    // later one it decides.
    QTest::newRow("no answer, then late") << QStringList{"write noAnswer A", "write acknowledgedLate A"}
                                          << State::UpToDate;
    // Part of a new configuration went out, so the earlier acknowledgement no longer tells what
    // the station holds.
    QTest::newRow("stopped") << QStringList{"write acknowledged A", "write stopped A"} << State::StoppedPartWay;
    // Nothing reached the station, so what was known of it before still holds. With nothing known
    // before, as in the next row, it stays never written.
    QTest::newRow("not sent leaves it") << QStringList{"write acknowledged A", "write notSent A"} << State::UpToDate;
    QTest::newRow("never sent") << QStringList{"write notSent A"} << State::NeverWritten;
    QTest::newRow("deleted") << QStringList{"write acknowledged A", "delete sent -"} << State::Deleted;
    QTest::newRow("written again after a delete") << QStringList{"delete sent -", "write acknowledged A"}
                                                  << State::UpToDate;
    QTest::newRow("a reboot changes nothing") << QStringList{"write acknowledged A", "reboot sent -"}
                                              << State::UpToDate;
    // The station stays out of date from its write of B. A firmware upload, although acknowledged,
    // is no configuration and does not bring it up to date.
    QTest::newRow("firmware changes nothing") << QStringList{"write acknowledged B", "upload acknowledged -"}
                                              << State::OutOfDate;
}

void TestJournal::aStationsState()
{
    QFETCH(QStringList, events);
    QFETCH(State, state);
    QVector<JournalEvent> written;
    int minute = 0;
    for (const QString &text : events) {
        const QStringList parts = text.split(QLatin1Char(' '));
        Kind kind = Kind::NotSent;
        // The NotSent above only fills the variable. A misspelt outcome in a row fails here and is
        // not tested as something else.
        QVERIFY(JournalOutcome::kindFromName(parts[1].toLatin1(), &kind));
        const QByteArray digest = parts[2] == QLatin1String("A") ? kDigestA
            : parts[2] == QLatin1String("B")                    ? kDigestB
                                                                : QByteArray();
        // One minute apart, so no two events share a time and the order by time is certain,
        // however the lines are placed.
        written << stationEvent(parts[0], 100, kind, digest, minute++);
    }
    const Journal::JournalIndex index = Journal::JournalIndex::readBytes(linesOf(written));
    QCOMPARE(StationStates::stateOf(index, 100, kDigestA), state);
    // Every event reversed in the file: the same state, by time.
    std::reverse(written.begin(), written.end());
    // The events keep their times and only their places in the file change, so the last by time is
    // still the one that decides.
    QCOMPARE(StationStates::stateOf(Journal::JournalIndex::readBytes(linesOf(written)), 100, kDigestA), state);
}

// Folds the same lines in two orders, on different numbers of threads and from a file, and expects
// the same states each time. Union merges put lines in an order that says nothing about time, so
// the result must not rest on it.
void TestJournal::theFoldDoesNotDependOnTheOrderOfLines()
{
    QRandomGenerator random(34);
    QVector<JournalEvent> events;
    const char *operations[] = {"write", "serialWrite", "delete", "reboot", "upload"};
    const Kind kinds[] = {Kind::Acknowledged, Kind::AcknowledgedLate, Kind::NoAnswer, Kind::Stopped, Kind::NotSent,
                          Kind::Sent};
    // 3000 events for 200 stations make about 15 each, spread over 500 minutes. Some stations are
    // bound to get two events of one minute, so a tie must be settled by what the events hold and
    // not by which line comes first.
    for (int i = 0; i < 3000; ++i)
        events << stationEvent(QLatin1String(operations[random.bounded(5)]), 100 + random.bounded(200),
                               kinds[random.bounded(6)], random.bounded(2) ? kDigestA : kDigestB, random.bounded(500));
    QByteArray bytes = linesOf(events);
    QVector<int> numbers;
    for (int n = 100; n < 300; ++n)
        numbers << n;
    const QString expected = statesOf(Journal::JournalIndex::readBytes(bytes), numbers, kDigestA);
    QList<QByteArray> lines = bytes.split('\n');
    // The bytes end in a newline, so split leaves an empty last piece. Kept, it would be shuffled
    // in as a blank line, and the shuffled bytes would no longer be the same lines.
    lines.removeLast();
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    const QByteArray shuffled = lines.join('\n') + '\n';
    // Makes sure that the shuffle changed something, as otherwise the comparisons below would
    // prove nothing.
    QVERIFY(shuffled != bytes);
    for (int threads : {1, 2, 5})
        QCOMPARE(statesOf(Journal::JournalIndex::readBytes(shuffled, nullptr, QString(), threads), numbers, kDigestA),
                 expected);
    // And from a file, read a block at a time by several threads.
    QVERIFY(writeFile(QStringLiteral("site.journal"), shuffled));
    Journal::JournalIndex fromFile;
    QString error;
    QVERIFY(Journal::JournalIndex::readFile(QStringLiteral("site.journal"), &fromFile, nullptr, &error, 4));
    QCOMPARE(statesOf(fromFile, numbers, kDigestA), expected);
    // All 3000 are counted once, so no line is lost or read twice where one block ends and the
    // next begins.
    QCOMPARE(fromFile.eventCount(), qint64(events.size()));
}

// Follows one write of five stations through being cut off, partly made up for, continued and
// dismissed, and checks what is still offered at each stage.
void TestJournal::aRunCutShortIsOfferedWithWhatIsLeft()
{
    const QVector<Station> project = stationsNumbered(100, 5);
    const JournalEvent start = startEvent(ids(100, 5), 0);
    QVector<JournalEvent> events{start};
    for (int i = 0; i < 3; ++i)
        events << stationEvent(QStringLiteral("write"), 100 + i, Kind::Acknowledged, kDigestA, 1 + i, start.id);
    // Killed while the fourth was written: no more lines.
    Journal::JournalIndex index = Journal::JournalIndex::readBytes(linesOf(events));
    // A run with a start and no end line counts as unfinished. The pointer is used only until
    // index is assigned anew below; after that the run is asked for again.
    const Journal::RunInfo *run = index.unfinishedRun();
    QVERIFY(run);
    QCOMPARE(run->id, start.id);
    // The start names CID 100 to CID 104 and the first three have acknowledged, which leaves two.
    // The list is worked out from the stations' own events, as nothing in the journal states it.
    QCOMPARE(StationStates::stationsLeft(index, *run, project), (QStringList{"CID 103", "CID 104"}));
    QCOMPARE(StationStates::continueText(*run, 2, QLocale(QLocale::English)),
             QStringLiteral("Continue the write of 12 March: 2 stations left"));
    // A station written on its own since then is not left.
    events << stationEvent(QStringLiteral("write"), 104, Kind::Acknowledged, kDigestA, 10);
    index = Journal::JournalIndex::readBytes(linesOf(events));
    // The write of CID 104 carries no run id, yet it came after the start and was acknowledged, so
    // it counts as done.
    QCOMPARE(StationStates::stationsLeft(index, *index.unfinishedRun(), project), QStringList{"CID 103"});

    // Continued, and that one done: nothing is offered.
    const JournalEvent again = startEvent({"CID 103"}, 11, start.id);
    QVector<JournalEvent> continued = events;
    // The first run still has no end line of its own. It is no longer offered because the second
    // run names it in continues, and that second run is completed.
    continued << again << stationEvent(QStringLiteral("write"), 103, Kind::Acknowledged, kDigestA, 12, again.id)
              << endEvent(again.id, QStringLiteral("completed"), 12);
    QVERIFY(!Journal::JournalIndex::readBytes(linesOf(continued)).unfinishedRun());
    // Stopped and dismissed: nothing either.
    QVector<JournalEvent> dismissed = events;
    dismissed << endEvent(start.id, QStringLiteral("stopped"), 11);
    // A run stopped by the user can still be gone on with. Only the later "dismissed" for the same
    // run takes the offer away.
    QVERIFY(Journal::JournalIndex::readBytes(linesOf(dismissed)).unfinishedRun());
    dismissed << endEvent(start.id, QStringLiteral("dismissed"), 12);
    QVERIFY(!Journal::JournalIndex::readBytes(linesOf(dismissed)).unfinishedRun());
    // A completed run of one station is never offered.
    QVector<JournalEvent> single{startEvent({"CID 100"}, 0)};
    // There is no end line here either, and still nothing is offered: the start names one station
    // only.
    QVERIFY(!Journal::JournalIndex::readBytes(linesOf(single)).unfinishedRun());
}

// Takes an interrupted firmware upload through the whole program: the journal is on disk before
// the project is opened, and the offer is read from the service the core owns.
void TestJournal::anUploadCutShortIsOfferedWhenTheProjectIsOpened()
{
    const QString md5 = QStringLiteral("00112233445566778899aabbccddeeff");
    JournalEvent start = startEvent({}, 0);
    start.operation = QStringLiteral("upload");
    // The start lists no stations. "all" stands for every station of the project, so what is left
    // can be known only once the project is there to compare with.
    start.station = QStringLiteral("all");
    start.md5 = md5;
    start.image = QStringLiteral("fw.bin");
    start.firmwareVersion = QStringLiteral("01");
    start.firmwareSubversion = QStringLiteral("07");
    QVector<JournalEvent> events{start};
    // Two acknowledged, one heard nothing, then the program was killed.
    for (int i = 0; i < 3; ++i) {
        // CID 100 and CID 101 acknowledge and CID 102 does not answer; CID 103 has no event at
        // all. No answer counts as not done.
        JournalEvent e = stationEvent(QStringLiteral("upload"), 100 + i, i < 2 ? Kind::Acknowledged : Kind::NoAnswer,
                                      QByteArray(), 1 + i, start.id);
        e.md5 = md5;
        events << e;
    }
    // A firmware acknowledged before the upload began does not count.
    JournalEvent before = stationEvent(QStringLiteral("upload"), 104, Kind::Acknowledged, QByteArray(), -5);
    before.md5 = md5;
    events.prepend(before);
    const QString file = m_cwd->path() + QStringLiteral("/site.json");
    // Written before the project is loaded, as opening the project is what makes the service read
    // the journal beside it.
    QVERIFY(writeFile(Journal::pathFor(file), linesOf(events)));

    AppCore core;
    SiteJournal &journal = *core.journal();
    const ProjectDocument p = site(5, 1);
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    core.saveListOfStationAndGroupsQJson(file);
    core.loadListOfStationAndGroupsQJson(file);
    QVERIFY(journal.waitUntilReady(5000));
    QVERIFY(journal.canContinue());
    QCOMPARE(journal.continueOperation(), QStringLiteral("upload"));
    QCOMPARE(journal.continueRunId(), start.id);
    // CID 102 gave no answer, CID 103 was not reached, and CID 104 has only the acknowledgement
    // from five minutes before the start. That makes the three of the text below.
    QCOMPARE(journal.continueStations(), (QStringList{"CID 102", "CID 103", "CID 104"}));
    QCOMPARE(journal.continueText(), QStringLiteral("Continue the upload of 12 March: 3 stations left"));
    QCOMPARE(journal.continueImage(), QStringLiteral("fw.bin"));
    QCOMPARE(journal.continueImageMd5(), md5);
    // Only the image that upload sent goes on with it.
    QVERIFY(!journal.continueImageHeld());
    // The held firmware is recognised by the 16 bytes of MD5 at its end. With each f turned into e
    // the last byte becomes ee in place of ff, so this image is another one and does not match.
    core.firmwareData = QByteArray("cipher text") + QByteArray::fromHex(md5.toLatin1().replace('f', 'e'));
    QVERIFY(!journal.continueImageHeld());
    core.firmwareData = QByteArray("cipher text") + QByteArray::fromHex(md5.toLatin1());
    QVERIFY(journal.continueImageHeld());
    // Configuration states are not the upload's business.
    QCOMPARE(journal.countsText(), QStringLiteral("never written 5"));

    // The next run goes on with it: once that one ends, nothing is offered.
    journal.continueOfferWithNextRun();
    JournalEvent again = start;
    // With id and time emptied, append gives the event its own. The id it returns is the new
    // run's, which the end line below needs.
    again.id.clear();
    again.time = QDateTime();
    again.continues = journal.takeNextRunContinues();
    QCOMPARE(again.continues, start.id);
    const QString againId = journal.append(again);
    JournalEvent end = endEvent(againId, QStringLiteral("completed"), 0);
    end.id.clear();
    end.time = QDateTime();
    end.operation = QStringLiteral("upload");
    journal.append(end);
    QVERIFY(!journal.canContinue());
    QVERIFY(journal.continueOperation().isEmpty());
}

// The service keeps its states by folding in one event at a time. This drives it through 400
// random events and after each compares everything it reports with an index read afresh from the
// file.
void TestJournal::statesFoldedAsEventsComeAreThoseOfAWholeRead()
{
    AppCore core;
    SiteJournal &journal = *core.journal();
    const ProjectDocument p = site(12, 1);
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    const QString file = m_cwd->path() + QStringLiteral("/site.json");
    core.saveListOfStationAndGroupsQJson(file);
    core.loadListOfStationAndGroupsQJson(file);
    QVERIFY(journal.waitUntilReady(5000));
    // The project's real digest, as writes must carry it to bring a station up to date. One
    // station event in four carries kDigestB instead and leaves its station out of date.
    const QByteArray digest = journal.siteDigest();
    QVERIFY(!digest.isEmpty());
    const QString path = Journal::pathFor(file);

    std::mt19937 random(11);
    // Plain remainders of the generator's numbers. The C++ standard fixes what mt19937 yields for
    // a seed, but not what its distributions make of it, so this keeps the picks repeatable.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const Kind kinds[] = {Kind::Acknowledged, Kind::AcknowledgedLate, Kind::NoAnswer, Kind::Stopped, Kind::Sent,
                          Kind::NotSent};
    // "write" stands here three times so that it is picked in three cases out of seven, and states
    // that depend on writes change often enough.
    const char *operations[] = {"write", "write", "write", "serialWrite", "delete", "upload", "reboot"};
    QString run;
    QStringList runStations;
    for (int step = 0; step < 400; ++step) {
        JournalEvent e;
        // Of twenty values, 0 begins a run and 1 ends the latest one. All the others make a
        // station event, and so does 1 while no run has begun.
        const int what = pick(20);
        if (what == 0) {
            // A run of many stations begins (a write or an upload).
            e = startEvent({}, step);
            e.time = QDateTime();
            e.operation = pick(3) == 0 ? QStringLiteral("upload") : QStringLiteral("write");
            if (e.operation == QLatin1String("upload") && pick(2) == 0) {
                e.station = QStringLiteral("all");
            } else {
                // Begins at one of the first four stations and goes on by one or two. Even the
                // sparsest list, from 3 in steps of two, names five stations, so these are all
                // runs of many.
                for (int i = pick(4); i < 12; i += 1 + pick(2))
                    e.stations << QStringLiteral("CID %1").arg(100 + i);
            }
        } else if (what == 1 && !run.isEmpty()) {
            // run is not cleared after an end. Later events may still name a run that is over, and
            // it may be ended a second time; the service and the whole read must agree on these
            // too.
            e = endEvent(run, pick(2) ? QStringLiteral("completed") : QStringLiteral("stopped"), step);
            e.time = QDateTime();
        } else {
            // A station event, of the run under way or on its own; a few of
            // stations that the project has not.
            const int number = 100 + pick(14);
            // The digits 112 and 113 are beyond the project's twelve stations. Two events in three
            // name the latest run, the rest stand on their own.
            e = stationEvent(QLatin1String(operations[pick(7)]), number, kinds[pick(6)],
                             pick(4) == 0 ? kDigestB : digest, step, pick(3) ? run : QString());
            e.time = QDateTime();
            if (e.operation == QLatin1String("upload"))
                e.md5 = QString(32, QLatin1Char('0' + pick(3)));
        }
        // An event for append goes without an id, as the service gives one.
        e.id.clear();
        // Now and then the line comes from another program, read from the file.
        if (pick(8) == 0) {
            // A line written straight into the file has no service to complete it, so the id and
            // the time are filled in here.
            if (e.id.isEmpty())
                e.id = Journal::newEventId();
            if (!e.time.isValid())
                e.time = QDateTime::currentDateTimeUtc();
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            f.write(Journal::line(e));
            f.close();
            // Called directly so that the new line is folded in before the comparisons below,
            // without waiting for a notice from the file system.
            journal.fileChanged();
        } else {
            const QString id = journal.append(e);
            QVERIFY(!id.isEmpty());
            if (e.kind == JournalEvent::Kind::Start)
                run = id;
        }
        // Only a start written straight into the file still carries its id here. One that went
        // through append has its id in the value returned above.
        if (e.kind == JournalEvent::Kind::Start && !e.id.isEmpty())
            run = e.id;

        // The yardstick: the whole file read from nothing at every step, with no memory of the
        // steps before.
        const Journal::JournalIndex whole = Journal::JournalIndex::readBytes(readFile(path));
        const StationStates::Counts expected = StationStates::count(whole, core.listOfStations, digest);
        QCOMPARE(journal.counts().of, expected.of);
        QCOMPARE(journal.countsText(), StationStates::countsText(expected));
        for (const Station &st : qAsConst(core.listOfStations))
            QCOMPARE(journal.state(st.id), StationStates::stateOf(whole, splitIdentifier(st.id).number(), digest));
        const Journal::RunInfo *unfinished = whole.unfinishedRun();
        // A run may be unfinished and yet have no station left in this project. The service then
        // offers nothing and gives no run id, which is what the checks below expect of an empty
        // list.
        const QStringList left =
            unfinished ? StationStates::stationsLeft(whole, *unfinished, core.listOfStations) : QStringList();
        QCOMPARE(journal.continueStations(), left);
        QCOMPARE(journal.canContinue(), !left.isEmpty());
        QCOMPARE(journal.continueRunId(), left.isEmpty() ? QString() : unfinished->id);
    }
    // The project changes: counted again, against the new digest.
    core.updateStationIp(QStringLiteral("CID 101"), QStringLiteral("10.9.9.9"));
    core.history()->endFieldVisit();
    QVERIFY(journal.waitUntilReady(5000));
    const Journal::JournalIndex whole = Journal::JournalIndex::readBytes(readFile(path));
    QCOMPARE(journal.counts().of, StationStates::count(whole, core.listOfStations, journal.siteDigest()).of);
}

// Feeds reports to the core as the receiver would, and checks that they are gathered into a single
// scan event, written when the next scan begins.
void TestJournal::theWindowsScanIsOneEventOfWhatWasHeard()
{
    AppCore core;
    SiteJournal &journal = *core.journal();
    const ProjectDocument p = site(4, 1);
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    const QString file = m_cwd->path() + QStringLiteral("/site.json");
    core.saveListOfStationAndGroupsQJson(file);
    core.loadListOfStationAndGroupsQJson(file);
    QVERIFY(journal.waitUntilReady(5000));
    core.getInformationForProgrammerWindow();
    // No card: the "who" goes nowhere; the reports come as the receiver gives them.
    core.currentNetworkCard.clear();
    core.readStatusFromStations(QString());
    const QString ip0 = core.listOfStations[0].ip;
    // The report gives the bare number 100, and the event names the station as CID 100. Its
    // address is the one in the project, which makes it green.
    core.statusChangedJson(QStringLiteral("100"), QStringLiteral("2.0"), QStringLiteral("fw-a"),
                           QStringLiteral("02:00:00:00:00:01"), ip0);
    // Again from the same station: the later report stands.
    core.statusChangedJson(QStringLiteral("100"), QStringLiteral("2.1"), QStringLiteral("fw-a"),
                           QStringLiteral("02:00:00:00:00:01"), ip0);
    // Another address than the project's; a station the project has not; a
    // report of outside length.
    core.statusChangedJson(QStringLiteral("101"), QStringLiteral("2.1"), QStringLiteral("fw-a"),
                           QStringLiteral("02:00:00:00:00:02"), QStringLiteral("203.0.113.9"));
    // The version of 300 characters comes from outside the program; the event keeps 256 of them.
    core.statusChangedJson(QStringLiteral("900"), QString(300, QLatin1Char('v')), QStringLiteral("fw-b"),
                           QStringLiteral("02:00:00:00:00:09"), QStringLiteral("203.0.113.10"));
    const QString path = Journal::pathFor(file);
    QVERIFY(!QFileInfo::exists(path)); // the scan is one event, once its reports are in
    // The next scan ends this one.
    core.readStatusFromStations(QString());
    const QVector<JournalEvent> events = Journal::readEvents(readFile(path));
    QCOMPARE(events.size(), 1);
    const JournalEvent &scan = events[0];
    QCOMPARE(scan.kind, JournalEvent::Kind::Scan);
    QCOMPARE(scan.operation, QStringLiteral("scan"));
    // Four reports came in, two of them from CID 100, so three stand. The version 2.1 below is
    // that of its later report.
    QCOMPARE(scan.reports.size(), 3);
    QCOMPARE(scan.reports[0].station, QStringLiteral("CID 100"));
    QCOMPARE(scan.reports[0].version, QStringLiteral("2.1"));
    QCOMPARE(scan.reports[0].ip, ip0);
    QCOMPARE(scan.reports[0].mac, QStringLiteral("02:00:00:00:00:01"));
    QCOMPARE(scan.reports[0].colour, QStringLiteral("green"));
    QCOMPARE(scan.reports[1].station, QStringLiteral("CID 101"));
    // CID 101 is in the project but answered from another address: red. CID 900 is not in the
    // project at all and is marked as outside.
    QCOMPARE(scan.reports[1].colour, QStringLiteral("red"));
    QCOMPARE(scan.reports[2].station, QStringLiteral("CID 900"));
    QCOMPARE(scan.reports[2].colour, QStringLiteral("outside"));
    QCOMPARE(scan.reports[2].version.size(), 256);
    // What the state column's tooltip says of it.
    QVERIFY(journal.firmwareAndScan(QStringLiteral("CID 100")).contains(QStringLiteral("green, version 2.1")));
    // CID 102 is in the project but sent no report, so there is nothing to tell of it.
    QVERIFY(journal.firmwareAndScan(QStringLiteral("CID 102")).isEmpty());
}

void TestJournal::theSiteDigest_data()
{
    QTest::addColumn<QVector<Station>>("stations");
    QTest::addColumn<QVector<Group>>("groups");
    QTest::addColumn<bool>("buildable");
    QTest::newRow("empty") << QVector<Station>{} << QVector<Group>{} << true;
    QTest::newRow("one station") << QVector<Station>{station("Gate", "CID 100", "192.168.0.100")} << QVector<Group>{}
                                 << true;
    const ProjectDocument small = smallSite();
    QTest::newRow("small site") << small.stations << small.groups << true;
    // More stations than a piece of the document holds, and a last piece short.
    const ProjectDocument big = site(601, 4);
    QTest::newRow("601 stations") << big.stations << big.groups << true;
    QVector<Station> broken = big.stations;
    // The bad key sits far down the list, at index 520 of 601, so a fault found late must still
    // void the whole digest and not just the part it is in.
    broken[520].keys[0].function = QStringLiteral("9");
    QTest::newRow("a function no station knows") << broken << big.groups << false;
    QTest::newRow("a group without a number") << small.stations << QVector<Group>{group("G", "GR")} << false;
}

// Holds the digest computed in pieces against the one taken from the whole document, on one thread
// and on three, and then against Qt's own hash.
void TestJournal::theSiteDigest()
{
    QFETCH(QVector<Station>, stations);
    QFETCH(QVector<Group>, groups);
    QFETCH(bool, buildable);
    const QByteArray digest = SiteDigest::of(stations, groups);
    QCOMPARE(digest, SiteDigest::ofDocument(stations, groups));
    for (int threads : {1, 3})
        QCOMPARE(SiteDigest::of(stations, groups, threads), digest);
    // An empty digest stands for a project whose documents cannot be built. The rest is for
    // buildable rows only, as it dereferences the result of buildStationConfig.
    if (!buildable) {
        QVERIFY(digest.isEmpty());
        return;
    }
    QCOMPARE(digest.size(), 64);
    QCOMPARE(digest, digest.toLower());
    // The SHA-256 of the document built for "CID 0", by Qt's own hash.
    const QByteArray document = serializeStationConfig(*buildStationConfig(QStringLiteral("CID 0"), stations, groups));
    // The digest is taken over a document whose own number is 0, which belongs to no particular
    // station, and is written as lower-case hex.
    QCOMPARE(digest, QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex());
}

// Shows why one digest can serve for all stations: their documents are the same but for one
// number, so comparing a station's last written digest with the project's is enough.
void TestJournal::theDigestStandsForEveryStationsDocument()
{
    const ProjectDocument p = site(40, 6);
    const QByteArray digest = SiteDigest::of(p.stations, p.groups);
    // The document a station is sent differs only in its own number.
    const QByteArray own = serializeStationConfig(*buildStationConfig(QStringLiteral("CID 117"), p.stations, p.groups));
    QVERIFY(own.contains("\"ownId\" : 117, "));
    QByteArray asZero = own;
    // With its own number put back to 0, the document of CID 117 is byte for byte the one the
    // digest was taken from.
    asZero.replace("\"ownId\" : 117, ", "\"ownId\" : 0, ");
    QCOMPARE(QCryptographicHash::hash(asZero, QCryptographicHash::Sha256).toHex(), digest);
    // Any change of what is sent changes it; a name, which is not sent, does not.
    QVector<Station> changed = p.stations;
    changed[3].keys[2].priority = QStringLiteral("7");
    QVERIFY(SiteDigest::of(changed, p.groups) != digest);
    changed = p.stations;
    changed[3].name = QStringLiteral("Renamed");
    QCOMPARE(SiteDigest::of(changed, p.groups), digest);
}

// Appends to a file whose last line was cut off and checks that the new line stays whole. Without
// a newline in between, it would join the torn piece and both would be lost.
void TestJournal::anAppendHealsATornEnd()
{
    const QString path = QStringLiteral("site.journal");
    const JournalEvent first = stationEvent(QStringLiteral("write"), 100, Kind::Acknowledged, kDigestA, 0);
    // A power cut took the end of the last line.
    QVERIFY(writeFile(path, Journal::line(first) + Journal::line(first).left(40)));
    FileAccess::AppendFile file(path);
    QVERIFY(file.open());
    const JournalEvent second = stationEvent(QStringLiteral("write"), 101, Kind::Acknowledged, kDigestA, 1);
    qint64 offset = -1;
    QVERIFY(file.appendLine(Journal::line(second), &offset));
    const QByteArray bytes = readFile(path);
    // The new line begins after the first line, the 40 torn bytes and one newline added to close
    // them. The offset is that of the line itself, not of the added newline.
    QCOMPARE(offset, qint64(Journal::line(first).size() + 40 + 1));
    QCOMPARE(bytes.mid(int(offset)), Journal::line(second));
    Journal::ReadNotes notes;
    QCOMPARE(Journal::readEvents(bytes, &notes).size(), 2);
    // The torn piece remains in the file as a line of its own and is skipped by readers; nothing
    // already written is removed.
    QCOMPARE(notes.notEvents, qint64(1));
    // A whole end needs nothing.
    QVERIFY(file.appendLine(Journal::line(first), &offset));
    // The file now ends in a newline, so the line starts right at its former end and no byte is
    // put in between.
    QCOMPARE(offset, qint64(bytes.size()));
    QVERIFY(file.isFileAtPath());
    QVERIFY(QFile::remove(path));
    // The open file outlives its name. The check asks whether the path still leads to the file
    // held open, which is how a journal removed or replaced by others can be noticed.
    QVERIFY(!file.isFileAtPath());
}

// Two services on one file play the window and the command line. Each must take in what the other
// appends, follow a file replaced as a whole, and honour the setting on names.
void TestJournal::theServiceRecordsAndReadsWhatOthersAppend()
{
    const QString project = m_cwd->path() + QStringLiteral("/site.json");
    const QString path = Journal::pathFor(project);
    SiteJournal window(nullptr);
    window.setProgram(QStringLiteral("configurator"), QStringLiteral("1.0"));
    window.openFor(project);
    QVERIFY(window.waitUntilReady(5000));
    // Opening a project leaves no journal behind.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(window.path(), path);
    QVERIFY(window.isWritable());

    QSignalSpy states(&window, &SiteJournal::statesChanged);
    const QString id = window.append(stationEvent(QStringLiteral("write"), 100, Kind::Acknowledged, kDigestA, 0));
    QVERIFY(!id.isEmpty());
    // Waits until the appended line has been brought to disk, before the file is read from outside
    // the service.
    QVERIFY(window.waitForSync(5000));
    QVERIFY(states.size() >= 1);
    const QVector<JournalEvent> read = Journal::readEvents(readFile(path));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].program, QStringLiteral("configurator"));
    // The event was handed over without user and host, so the service has filled them in, as it
    // did with the program's name.
    QVERIFY(!read[0].user.isEmpty());
    QVERIFY(!read[0].host.isEmpty());
    QCOMPARE(window.index().station(100)->configurationOutcome, Kind::Acknowledged);

    // The command line appends to the same file: the window reads it as it comes.
    SiteJournal cli(nullptr);
    cli.setProgram(QStringLiteral("configurator-cli"), QStringLiteral("1.0"));
    cli.openFor(project);
    QVERIFY(cli.waitUntilReady(5000));
    QCOMPARE(cli.index().eventCount(), qint64(1));
    cli.append(stationEvent(QStringLiteral("write"), 101, Kind::NoAnswer, kDigestA, 1));
    // The other service's line is noticed through the event loop, so it may take a moment.
    // QTRY_VERIFY keeps the loop running while it waits.
    QTRY_VERIFY(window.index().station(101) != nullptr);
    QCOMPARE(window.index().eventCount(), qint64(2));
    window.append(stationEvent(QStringLiteral("write"), 102, Kind::Acknowledged, kDigestA, 2));
    // The service's own append counts at once, while the other one, below, has to notice it first.
    QCOMPARE(window.index().eventCount(), qint64(3));
    QTRY_COMPARE(cli.index().eventCount(), qint64(3));

    // Replaced whole (a checkout of another revision): read again.
    const QByteArray other = Journal::line(stationEvent(QStringLiteral("write"), 150, Kind::Acknowledged, kDigestA, 3));
    QVERIFY(writeFile(path, other));
    QTRY_VERIFY(window.index().station(150) != nullptr);
    // One event and not four: the index was built anew from the replaced file, and what was known
    // from the old one is gone.
    QCOMPARE(window.index().eventCount(), qint64(1));
    // And appended to as the file now at the name.
    window.append(stationEvent(QStringLiteral("write"), 151, Kind::Acknowledged, kDigestA, 4));
    // Both lines are in the file that now has the name. Had the service gone on writing to the
    // file it opened first, this would find only the one.
    QCOMPARE(Journal::readEvents(readFile(path)).size(), 2);

    // Without the user and host, when the setting says so.
    QSettings().setValue(QLatin1String(SiteJournal::userSetting), false);
    window.append(stationEvent(QStringLiteral("reboot"), 151, Kind::Sent, QByteArray(), 5));
    QSettings().remove(QLatin1String(SiteJournal::userSetting));
    const QVector<JournalEvent> last = Journal::readEvents(readFile(path));
    // Events are sorted by time and the reboot, at minute 5, is the latest, so it is the last.
    QVERIFY(last.last().user.isEmpty());
    QVERIFY(last.last().host.isEmpty());
    // The line leaves the user out altogether and does not write it with an empty value.
    QVERIFY(!readFile(path).contains("\"user\" : \"\""));
}

// Follows a project from never written to up to date, then out of date by one edit and back by
// undo. No event is added after the writes: only the digest they are compared with changes.
void TestJournal::aChangeToOneKeyPutsEveryStationOutOfDate()
{
    AppCore core;
    SiteJournal journal(core.project());
    const ProjectDocument p = site(30, 4);
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    const QString file = m_cwd->path() + QStringLiteral("/site.json");
    core.saveListOfStationAndGroupsQJson(file);
    core.loadListOfStationAndGroupsQJson(file);
    QVERIFY(journal.waitUntilReady(5000));
    const QByteArray digest = journal.siteDigest();
    QCOMPARE(digest, SiteDigest::of(core.listOfStations, core.listOfGroups));
    QCOMPARE(journal.countsText(), QStringLiteral("never written 30"));

    // Every station written with the project as it stands.
    for (int i = 0; i < 30; ++i)
        journal.append(stationEvent(QStringLiteral("write"), 100 + i, Kind::Acknowledged, digest, i));
    // All thirty events carry the project's present digest, and the counts follow each append
    // without waiting.
    QCOMPARE(journal.countsText(), QStringLiteral("up to date 30"));
    QCOMPARE(journal.notUpToDateCount(), 0);

    QSignalSpy notes(&journal, &SiteJournal::note);
    // One key of one station is changed, but each station is sent the whole site, so the documents
    // of all thirty differ from what was written.
    core.updateKeySubscriberPriorityOfKey(QStringLiteral("CID 117"), core.listOfStations[17].keys[1].uid,
                                          QStringLiteral("8"));
    core.history()->endFieldVisit();
    // The digest is worked out again after an edit, so the new states can be read only once the
    // service is ready.
    QVERIFY(journal.waitUntilReady(5000));
    QVERIFY(journal.siteDigest() != digest);
    QCOMPARE(journal.countsText(), QStringLiteral("out of date 30"));
    QCOMPARE(journal.notUpToDateStations().size(), 30);
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes[0][0].toString(),
             QStringLiteral("After this change every station written so far is out of date (30 stations)"));
    // A second change says nothing more.
    core.updateStationIp(QStringLiteral("CID 101"), QStringLiteral("10.9.9.9"));
    QVERIFY(journal.waitUntilReady(5000));
    // After the first change no station was up to date any more, so the second puts none out of
    // date that was not already.
    QCOMPARE(notes.size(), 1);

    // Two edits were made, so two steps are undone. The digest is then the old one again and the
    // thirty acknowledgements match it as before, with nothing written to a station.
    core.history()->undo();
    core.history()->undo();
    QVERIFY(journal.waitUntilReady(5000));
    QCOMPARE(journal.siteDigest(), digest);
    QCOMPARE(journal.countsText(), QStringLiteral("up to date 30"));
    QCOMPARE(notes.size(), 1);
}

// A project can be saved and opened although no document can be built from it. The service then
// has an empty digest and says so in front of the counts.
void TestJournal::aProjectWithoutDocumentsSaysSo()
{
    AppCore core;
    SiteJournal journal(core.project());
    ProjectDocument p = site(5, 4);
    p.stations[1].keys = site(3, 128).stations[1].keys; // more keys than a document takes
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    const QString file = m_cwd->path() + QStringLiteral("/unbuilt.json");
    core.saveListOfStationAndGroupsQJson(file);
    core.loadListOfStationAndGroupsQJson(file);
    QVERIFY(journal.waitUntilReady(5000));
    // With no digest there is nothing that a write could match, so no station can count as up to
    // date.
    QVERIFY(journal.siteDigest().isEmpty());
    QCOMPARE(journal.countsText(),
             QStringLiteral("The configuration documents cannot be built (Instruments > Check project, F3, says "
                            "why): no station is up to date. never written 5"));
}

void TestJournal::firmwareAndScanOfAStation()
{
    JournalEvent upload;
    upload.id = Journal::newEventId();
    upload.time = QDateTime(QDate(2024, 3, 12), QTime(10, 42), Qt::UTC);
    upload.kind = JournalEvent::Kind::Station;
    upload.operation = QStringLiteral("upload");
    upload.station = QStringLiteral("CID 100");
    upload.md5 = QString(32, QLatin1Char('0'));
    upload.firmwareVersion = QStringLiteral("01");
    upload.firmwareSubversion = QStringLiteral("07");
    upload.outcome.kind = JournalOutcome::Kind::Acknowledged;
    JournalEvent scan;
    scan.id = Journal::newEventId();
    scan.time = upload.time.addDays(1);
    scan.kind = JournalEvent::Kind::Scan;
    scan.operation = QStringLiteral("scan");
    // The version contains an escape character, as used for terminal colours. The expected text
    // below shows it as the four visible characters \x1b.
    scan.reports = {{QStringLiteral("CID 100"), QStringLiteral("2.1\x1b[31m"), QStringLiteral("fw"),
                     QStringLiteral("10.0.0.1"), QStringLiteral("00:11"), QStringLiteral("green")}};
    const Journal::JournalIndex index = Journal::JournalIndex::readBytes(Journal::line(upload) + Journal::line(scan));
    // The text gives local time, so the expected times are converted the same way and the test
    // holds in any time zone.
    const auto local = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")); };
    // What the station reported is outside text: escaped.
    QCOMPARE(StationStates::firmwareAndScanText(index, 100),
             QStringLiteral("firmware 01.07 acknowledged %1; seen %2, green, version 2.1\\x1b[31m")
                 .arg(local(upload.time), local(scan.time)));
    // No event speaks of CID 101, and the text for it is empty.
    QCOMPARE(StationStates::firmwareAndScanText(index, 101), QString());
}

// Opens a project on a read-only disk and appends twice. The service must report the trouble once,
// not once per event, and the caller must be able to tell that nothing was recorded.
void TestJournal::aFolderThatCannotBeWrittenMeansNoJournal()
{
    MOUNTNS_REQUIRE();
    MountNamespace::Disk disk(m_cwd->path() + QStringLiteral("/stick"), 256 * 1024);
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    // Made read-only before the service opens the project, so the journal cannot be created
    // either.
    QVERIFY(disk.makeReadOnly());
    SiteJournal journal(nullptr);
    journal.openFor(disk.file(QStringLiteral("site.json")));
    QVERIFY(journal.waitUntilReady(5000));
    QSignalSpy notes(&journal, &SiteJournal::note);
    LogCapture log("configurator.journal");
    // An empty id in place of a new one is how append says that the event was not recorded.
    QVERIFY(journal.append(stationEvent(QStringLiteral("write"), 100, Kind::Acknowledged, kDigestA, 0)).isEmpty());
    QVERIFY(journal.append(stationEvent(QStringLiteral("write"), 101, Kind::Acknowledged, kDigestA, 1)).isEmpty());
    // Two appends failed but the user is told once, and the log holds one line as well.
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes[0][0].toString().startsWith(QStringLiteral("No journal for this project: site.journal cannot be "
                                                             "written (")),
             qPrintable(notes[0][0].toString()));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(!journal.isWritable());
    QCOMPARE(disk.entries(), QStringList());
}

// Lets real git join two journals that grew apart from a common first line, and checks that the
// merged file folds into what both laptops know together.
void TestJournal::gitsUnionMergeGivesTheUnionOfStates()
{
    if (!haveGit())
        QSKIP("git is not installed (run.sh installs it)");
    const QString repo = m_cwd->path() + QStringLiteral("/repo");
    QVERIFY(QDir().mkpath(repo));
    QByteArray out;
    // The branch is named outright, as a later step switches back to "main" and git's default name
    // may be another.
    QVERIFY2(git(repo, {"init", "-q", "-b", "main"}, &out), out.constData());
    // With the union driver git keeps the added lines of both sides and writes no conflict
    // markers. Both branches add at the same place, which would otherwise be a conflict.
    QVERIFY(writeFile(repo + QStringLiteral("/.gitattributes"), "site.journal merge=union\n"));
    const JournalEvent start = stationEvent(QStringLiteral("write"), 100, Kind::Acknowledged, kDigestA, 0);
    QVERIFY(writeFile(repo + QStringLiteral("/site.journal"), Journal::line(start)));
    QVERIFY(git(repo, {"add", "."}));
    QVERIFY2(git(repo, {"commit", "-q", "-m", "base"}, &out), out.constData());

    // Two laptops, each its own stations; one of them lost power mid-line.
    QVERIFY(git(repo, {"switch", "-q", "-c", "laptop-2"}));
    const QByteArray second = Journal::line(stationEvent(QStringLiteral("write"), 102, Kind::Acknowledged, kDigestA, 2))
        + Journal::line(stationEvent(QStringLiteral("write"), 103, Kind::Stopped, kDigestA, 3));
    QVERIFY(writeFile(repo + QStringLiteral("/site.journal"), Journal::line(start) + second));
    QVERIFY(git(repo, {"commit", "-q", "-am", "laptop 2"}));
    QVERIFY(git(repo, {"switch", "-q", "main"}));
    // Laptop 1 has CID 101 written, the line for CID 104 cut at 50 bytes and closed by a newline,
    // and CID 103 acknowledged at minute 5, two minutes after laptop 2 stopped part way through
    // it.
    const QByteArray first = Journal::line(stationEvent(QStringLiteral("write"), 101, Kind::Acknowledged, kDigestA, 1))
        + Journal::line(stationEvent(QStringLiteral("write"), 104, Kind::Acknowledged, kDigestB, 4)).left(50) + "\n"
        + Journal::line(stationEvent(QStringLiteral("write"), 103, Kind::Acknowledged, kDigestA, 5));
    QVERIFY(writeFile(repo + QStringLiteral("/site.journal"), Journal::line(start) + first));
    QVERIFY(git(repo, {"commit", "-q", "-am", "laptop 1"}));
    QVERIFY2(git(repo, {"merge", "-q", "--no-edit", "laptop-2"}, &out), out.constData());

    const QByteArray merged = readFile(repo + QStringLiteral("/site.journal"));
    // The common line, three from laptop 1 and two from laptop 2.
    QCOMPARE(merged.count('\n'), 6);
    LogCapture log("configurator.journal");
    Journal::JournalIndex index;
    Journal::ReadNotes notes;
    QVERIFY(Journal::JournalIndex::readFile(repo + QStringLiteral("/site.journal"), &index, &notes));
    // The torn line of CID 104 is the one skipped, so that station shows as never written below.
    QCOMPARE(notes.notEvents, qint64(1));
    QCOMPARE(log.lines().size(), 1);
    // Both laptops' stations; CID 103 by time: laptop 1 wrote it after laptop 2 stopped.
    QCOMPARE(statesOf(index, {100, 101, 102, 103, 104}, kDigestA),
             QStringLiteral("100 upToDate, 101 upToDate, 102 upToDate, 103 upToDate, 104 neverWritten"));
    // Six lines less the torn one. The common first line is there once, so no id is repeated.
    QCOMPARE(Journal::readEvents(merged).size(), 5);
}

MOUNTNS_TEST_MAIN(TestJournal)

#include "tst_journal.moc"
