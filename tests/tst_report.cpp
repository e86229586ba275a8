// The commissioning report: what its PDF says (read back with pdftotext),
// its contents' page numbers, the table headers on every page a table
// reaches, the run's writes and encrypted firmware, the device scan, both
// languages, and the same content as HTML.
#include "Builders.h"
#include "checks/Findings.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "jobs/Job.h"
#include "jobs/JobQueue.h"
#include "project/Project.h"
#include "report/CommissioningReport.h"
#include "report/RunRecord.h"
#include "site/JournalEvent.h"
#include "site/SiteJournal.h"
#include "site/RoundResults.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace Kit;

namespace {

// The text of the PDF, or of pages first to last (1-based).
QString pdfText(const QString &path, int first = 0, int last = 0)
{
    // Keeps the columns of a table side by side on one line of text. The patterns in the tests
    // depend on it, since they match neighbouring cells with only blanks between them.
    QStringList args{QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    // The dash as output name sends the text to standard output, so no text file is left beside
    // the PDF.
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // A tool that fails to start, takes longer than two minutes or exits with an error gives an
    // empty string, so checks that look for a text fail.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QString();
    // pdftotext writes the "fi" and "fl" ligatures as one character each.
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QChar(0xFB01), QLatin1String("fi"))
        .replace(QChar(0xFB02), QLatin1String("fl"));
}

// Gives -1 when pdfinfo prints no page count. A loop from page 1 to that count then does not run
// at all, which is why its callers also check how many pages they have seen.
int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Fixed values, so that tests can search for them and two exports with the same title page can be
// compared byte by byte.
Report::TitlePage title()
{
    Report::TitlePage t;
    t.siteName = QStringLiteral("North Quay");
    t.customer = QStringLiteral("Harbour Authority");
    t.author = QStringLiteral("I. Petrova");
    t.date = QDateTime(QDate(2026, 12, 24), QTime(9, 0));
    t.version = QStringLiteral("1.0");
    return t;
}

// Puts the lists straight into the core. Nothing is opened from disk, so tests that need a project
// path, a journal or the clearing of old records load a real file instead.
void load(AppCore &core, const ProjectDocument &p)
{
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
}

// A translation for the length of a scope.
class Russian
{
public:
    // Texts are translated at the moment they are asked for, so the object must exist before a
    // report is gathered and written, and until that is finished.
    Russian()
    {
        // The translator is installed only if its file could be loaded; `installed` is true when
        // both steps worked.
        installed = m_translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator"))
            && QCoreApplication::installTranslator(&m_translator);
    }
    // Runs before the member is destroyed, and also when a failed check leaves the test early, so
    // the next test starts in English again.
    ~Russian() { QCoreApplication::removeTranslator(&m_translator); }
    bool installed = false;

private:
    QTranslator m_translator;
};

// `done` and `total` stay at zero for outcomes without progress, such as a station that was not
// reached.
StationOutcome outcome(const QString &station, StationOutcome::Kind kind, int done = 0, int total = 0)
{
    StationOutcome o;
    o.station = station;
    o.kind = kind;
    o.done = done;
    o.total = total;
    return o;
}

// The reason is left empty unless the job as a whole has one to give.
JobResult jobOf(JobResult::End end, const QVector<StationOutcome> &stations, const QString &reason = {})
{
    JobResult r;
    r.end = end;
    r.stations = stations;
    r.reason = reason;
    return r;
}

// A site whose values are as long as they get: five-digit identifiers,
// fifteen-character addresses, a dispatcher calling 70 stations, a scan with
// MACs and a station that answers from an address of its own, and a run
// with every kind of outcome.
struct CommissionedSite
{
    CommissionedSite()
    {
        for (int i = 0; i < 80; ++i) {
            // Spreads the stations over two ranges and keeps each address fifteen characters long:
            // i = 0 ends in 100.200, i = 49 in 100.249, i = 50 in 101.200 and i = 79 in 101.229.
            const QString ip = QStringLiteral("192.168.%1.%2").arg(100 + i / 50).arg(200 + i % 50);
            // The mask splits each range in half, and the shared gateway lies in the upper half of
            // the first. The stations from i = 50 on are therefore in a subnet without their
            // gateway, which gives the project check something to report.
            Station s = withGateway(withMask(station(QStringLiteral("Pump room north %1").arg(i), QStringLiteral("CID %1").arg(64900 + i), ip),
                                             QStringLiteral("255.255.255.128")),
                                    QStringLiteral("192.168.100.254"));
            if (i == 0) {
                s.name = QStringLiteral("Dispatcher");
                // Key n calls CID 64900 + n, so key 5 calls CID 64905 and key 70 calls CID 64970.
                // Odd and even keys are made differently, so the diagram has two sorts of
                // connection.
                s.keys = keys(70, [](int n) {
                    return key(QString::number(n), n % 2 ? "1" : "6", QStringLiteral("CID %1").arg(64900 + n));
                });
            }
            p.stations.append(s);
        }
        // Takes the stations at index 1 to 10, CID 64901 to CID 64910, and so leaves out the
        // dispatcher.
        p.groups.append(group("Pumps", "GR 1", members(p.stations.mid(1, 10))));
        // The mask, the gateway, the subnets the findings name and the "none" of their hints.
        addresses << "255.255.255.128" << "192.168.100.254" << kReported << "192.168.100.128" << "192.168.101.128"
                  << "0.0.0.0";
        // valuesAreNeverSplit() accepts an address in the report only if it is in this set, so
        // whatever else the report may name has to be added as well.
        for (const Station &s : p.stations)
            addresses << s.ip;
        for (int i = 0; i < p.stations.size(); ++i) {
            StationStatus st;
            st.station = {p.stations[i]};
            // Station 1 is red, stations 3, 10, 17 and so on up to 73 are grey, and the rest are
            // green.
            st.color = i == 1 ? "red" : i % 7 == 3 ? "grey" : "green";
            // Grey stands for a station that did not answer, so its MAC, version and reported
            // address stay empty.
            if (st.color != "grey") {
                // The index in two hexadecimal digits makes each MAC different: i = 20 ends in
                // 01:04 and i = 79 in 04:0f.
                st.mac = QStringLiteral("02:00:5e:10:%1:%2").arg(i / 16, 2, 16, QLatin1Char('0')).arg(i % 16, 2, 16, QLatin1Char('0'));
                macs << st.mac;
                st.version = "3.12";
                st.fwName = "kvt-fw";
                // Station 1 answers from an address that differs from the project's; the others
                // report the one they were given.
                st.reportedIp = i == 1 ? kReported : p.stations[i].ip;
            }
            scan.append(st);
        }
    }
    // Leaves the site itself unchanged, so one site can fill several cores, as the comparison of
    // the two languages does.
    void fill(AppCore &core) const
    {
        load(core, p);
        core.listOfStationsStatus = scan;
        // A round of three stopped on its second station, the rest written later.
        core.runLog()->addJobResult("ethernet", jobOf(JobResult::Stopped, {outcome("CID 64900", StationOutcome::Confirmed, 26, 26),
                                                                        outcome("CID 64901", StationOutcome::Stopped, 3, 26),
                                                                        outcome("CID 64902", StationOutcome::Pending)}));
        // CID 64902 was sent in full but not confirmed here. The operation added next records that
        // it took the configuration after all, so its history has three steps.
        core.runLog()->addJobResult("ethernet", jobOf(JobResult::Completed, {outcome("CID 64901", StationOutcome::Confirmed, 26, 26),
                                                                          outcome("CID 64902", StationOutcome::NotConfirmed, 26, 26)}));
        core.runLog()->addOperation(RunOperation::Kind::ConfigurationAccepted, "CID 64902", true);
        core.runLog()->addJobResult("ethernet", jobOf(JobResult::Failed, {outcome("CID 64903", StationOutcome::NoCard)}, "noCard"));
        core.runLog()->addJobResult("ethernet", jobOf(JobResult::Completed, {outcome("CID 64904", StationOutcome::NotBuilt),
                                                                          outcome("CID 64905", StationOutcome::Failed, 4, 26)}));
        core.runLog()->addJobResult("rs232", jobOf(JobResult::Failed, {outcome("CID 64906", StationOutcome::Failed, 2, 2)}, "deviceLost"));
        core.runLog()->addJobResult("reboot", jobOf(JobResult::Completed, {outcome("CID 64907", StationOutcome::Sent)}));
        core.runLog()->addJobResult("delete", jobOf(JobResult::Completed, {outcome("CID 64908", StationOutcome::Sent)}));
        // A firmware job whose outcome names no station, so the report has to cope with an empty
        // station name.
        core.runLog()->addJobResult("firmware", jobOf(JobResult::Completed, {outcome(QString(), StationOutcome::Sent, 200, 200)}));
        // A job without station outcomes still has to appear in the history, by its reason alone.
        core.runLog()->addJobResult("firmware", jobOf(JobResult::NothingToDo, {}, "noImage"));
        core.runLog()->addJobResult("firmware", jobOf(JobResult::Stopped, {outcome("CID 64909", StationOutcome::Stopped, 10, 200)}));
        core.runLog()->addOperation(RunOperation::Kind::FirmwareAccepted, "CID 64910", true);
    }
    // No station of the project has this address, so it can reach the report only through the
    // scan.
    static constexpr const char *kReported = "192.168.222.250";
    ProjectDocument p;
    QVector<StationStatus> scan;
    QSet<QString> addresses, macs;
};

// The text of the section that starts with the heading `from` and ends
// with the heading `to`, as pdftotext lays it out.
QString section(const QString &text, const QString &from, const QString &to)
{
    // The heading must fill a line of its own, at the start of a page or after a line break. An
    // entry in the contents has its page number on the same line and therefore does not match.
    const QRegularExpression start(QStringLiteral("(^|[\\n\\f])") + QRegularExpression::escape(from) + QStringLiteral("\\n"));
    // pdftotext ends each page with a form feed, so the search starts on page 2 and passes over
    // the title page. Without a form feed indexOf() gives -1, and the search starts at 0.
    const QRegularExpressionMatch m = start.match(text, text.indexOf(QStringLiteral("\f")) + 1);
    if (!m.hasMatch())
        return QString();
    // Searched from the end of the first heading, since the closing heading's words may also occur
    // earlier in the text.
    const int end = text.indexOf(QRegularExpression(QStringLiteral("[\\n\\f]") + QRegularExpression::escape(to) + QStringLiteral("\\n")), m.capturedEnd());
    // Without a closing heading the section runs to the end of the text, because mid() takes -1 to
    // mean the rest.
    return text.mid(m.capturedEnd(), end < 0 ? -1 : end - m.capturedEnd());
}

} // namespace

// The tests share the folder m_dir and nothing else: each one builds its own cores and writes
// under file names of its own, so they can be run singly or in another order.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theJournalsHistoryIsReadOnTheExportsRun();
    void smallSiteNamesEveryStationAndFinding();
    void contentsGiveThePagesTheHeadingsAreOn();
    void tableHeadersRepeatOnEveryPage();
    void runLogScanAndFirmwareAreReported();
    void anotherProjectBringsNoneOfTheLastOnesRecord();
    void firmwareVersionsAreShownEscaped();
    void endedJobsGoIntoTheRunLog();
    void russianReport();
    void htmlCarriesTheSameContent();
    void pageCountGrowsWithTheSite();
    void siteOf2000Stations();
    void unwritableFileAndStopAreReported();
    void finalStateAfterAStoppedRoundAndALaterWrite();
    void scanShowsTheAddressARedStationReported();
    void russianOutcomesDetailAndResultsCsv();
    void valuesAreNeverSplit_data();
    void valuesAreNeverSplit();
    void seventyNeighboursOnOnePage_data();
    void seventyNeighboursOnOnePage();

private:
    // Deleted with its contents when the test object goes, unless initTestCase() turns that off.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

void TestReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // KEEP_REPORTS=1 leaves the files for a look (pdftoppm -png).
    if (qEnvironmentVariableIsSet("KEEP_REPORTS")) {
        // It is enough that the variable is set, so KEEP_REPORTS=0 keeps the files too.
        m_dir.setAutoRemove(false);
        qDebug() << "reports in" << m_dir.path();
    }
    // A failure in initTestCase() makes QtTest skip the tests. A missing tool is then reported
    // once, by name, and not as a series of empty texts.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext not found: install poppler-utils");
}

// Compares the two ways of gathering a report: with the journal's history read at once, and with
// the reading put off until the export runs. Both must give the same page in the end.
void TestReport::theJournalsHistoryIsReadOnTheExportsRun()
{
    AppCore core;
    load(core, smallSite());
    const QString project = file("journal-site.json");
    core.saveListOfStationAndGroupsQJson(project);
    // The journal goes with a project file, so the site is saved and opened again;
    // journal-site.json leads to journal-site.journal.
    core.loadListOfStationAndGroupsQJson(project);
    SiteJournal &journal = *core.journal();
    // Waits up to five seconds for the journal to be usable before anything is appended.
    QVERIFY(journal.waitUntilReady(5000));
    // Two acknowledged writes and one without an answer, so that the history has outcomes of both
    // kinds.
    for (int i = 0; i < 3; ++i) {
        JournalEvent e;
        e.kind = JournalEvent::Kind::Station;
        e.operation = QStringLiteral("write");
        e.station = core.listOfStations[i].id;
        e.digest = QString::fromLatin1(journal.siteDigest());
        e.frames = 4;
        e.outcome.kind = i == 2 ? JournalOutcome::Kind::NoAnswer : JournalOutcome::Kind::Acknowledged;
        // append() gives back an empty value when the event could not be recorded.
        QVERIFY(!journal.append(e).isEmpty());
    }
    const Report::TitlePage t = title();
    const Report::Input whole = Report::gather(core, t);
    QCOMPARE(whole.journalFile, QStringLiteral("journal-site.journal"));
    // An empty path means that there is nothing left to read, as the history is already in the
    // input.
    QVERIFY(whole.journalHistoryPath.isEmpty());
    // The window's export: the states now, the file read on its run.
    Report::Input later = Report::gather(core, t, true);
    QCOMPARE(later.journalStates, whole.journalStates);
    // Only the path is carried along here; takeJournalHistory() later reads the file and clears
    // the path.
    QCOMPARE(later.journalHistoryPath, journal.path());
    QString error;
    QVERIFY2(Report::writeHtml(whole, file("journal-whole.html"), &error), qPrintable(error));
    // Written before the history is taken, to have a page without it for the last comparison.
    QVERIFY2(Report::writeHtml(later, file("journal-before.html"), &error), qPrintable(error));
    Report::takeJournalHistory(later);
    QVERIFY(later.journalHistoryPath.isEmpty());
    QVERIFY2(Report::writeHtml(later, file("journal-later.html"), &error), qPrintable(error));
    // Byte for byte the same, which works because both inputs were given the same title page.
    QCOMPARE(Kit::readFile(file("journal-later.html")), Kit::readFile(file("journal-whole.html")));
    // Shows that the history does appear in the page. Without this check the equality above could
    // also hold if neither page contained it.
    QVERIFY(Kit::readFile(file("journal-before.html")) != Kit::readFile(file("journal-whole.html")));
}

void TestReport::smallSiteNamesEveryStationAndFinding()
{
    AppCore core;
    ProjectDocument p = smallSite();
    p.stations[2].ip = QStringLiteral("192.168.0.300"); // a finding
    p.stations[1].keys[0].mode = QStringLiteral("9");    // another, on a key
    load(core, p);
    const Report::Input in = Report::gather(core, title());
    // Exactly the two values spoiled above: smallSite() itself has no findings, as the end of this
    // test confirms.
    QCOMPARE(in.findings.size(), 2);
    QString error;
    QVERIFY2(Report::writePdf(in, file("small.pdf"), &error), qPrintable(error));
    const QString text = pdfText(file("small.pdf"));
    for (const QString &s : {QStringLiteral("North Quay"), QStringLiteral("Harbour Authority"),
                             QStringLiteral("I. Petrova"), QStringLiteral("2026-12-24"), QStringLiteral("1.0")})
        QVERIFY2(text.contains(s), qPrintable(s));
    for (const Station &s : p.stations) {
        QVERIFY2(text.contains(s.id), qPrintable(s.id));
        QVERIFY2(text.contains(s.name), qPrintable(s.name));
        QVERIFY2(text.contains(s.ip), qPrintable(s.ip));
    }
    // The findings of the project check, as its window names them.
    QVERIFY(text.contains(findingTitle(FindingKind::StationIp)));
    QVERIFY(text.contains(findingTitle(FindingKind::KeyMode)));
    QVERIFY(text.contains("Direct connection: duplex"));
    QVERIFY(text.contains("Group communication"));
    QVERIFY(text.contains(QRegularExpression("Page 2 of \\d+")));
    // The station table: identifier, name, address, mask, gateway, keys.
    QVERIFY(text.contains(QRegularExpression("CID 100\\s+Dispatcher\\s+192\\.168\\.0\\.100\\s+255\\.255\\.255\\.0\\s+"
                                             "192\\.168\\.0\\.1\\s+9")));

    // A clean project says so.
    load(core, smallSite());
    // The same core is used again. load() replaces its lists, so the spoiled values are gone and
    // the report has to state that nothing was found.
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("clean.pdf"), &error));
    QVERIFY(pdfText(file("clean.pdf")).contains("The project passes every check."));
}

// Reads the page numbers from the contents and then opens those pages. This catches contents that
// were numbered before the layout had its final length.
void TestReport::contentsGiveThePagesTheHeadingsAreOn()
{
    AppCore core;
    // Forty stations, numbered from CID 100: the one at index 17 is CID 117 in Hall 18, and the
    // last is CID 139 in Hall 40.
    load(core, site(40, 32));
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), file("toc.pdf"), &error), qPrintable(error));
    // The contents start on page 2, behind the title page, and with this many stations may go on
    // to page 3.
    const QString contents = pdfText(file("toc.pdf"), 2, 3);
    const QStringList headings{QStringLiteral("Stations one by one"), QStringLiteral("CID 117 — KVT32 Hall 18"),
                               QStringLiteral("CID 139 — KVT32 Hall 40"), QStringLiteral("Device scan"),
                               QStringLiteral("Encrypted firmware")};
    for (const QString &h : headings) {
        // The number has to stand at the end of the heading's own line, so a heading that merely
        // occurs somewhere does not count.
        const QRegularExpressionMatch m
            = QRegularExpression(QRegularExpression::escape(h) + QStringLiteral("\\s+(\\d+)\\n")).match(contents);
        QVERIFY2(m.hasMatch(), qPrintable(h));
        const int page = m.captured(1).toInt();
        // The sections come after the contents, so a smaller number would point at the title page
        // or at the contents themselves.
        QVERIFY2(page > 2, qPrintable(h));
        // The heading starts a line of the page the contents name.
        QVERIFY2(pdfText(file("toc.pdf"), page, page).contains(QRegularExpression("(^|\\n)\\s*" + QRegularExpression::escape(h))),
                 qPrintable(h + " on page " + QString::number(page)));
    }
}

void TestReport::tableHeadersRepeatOnEveryPage()
{
    AppCore core;
    // 128 keys: the key table runs over several pages.
    core.listOfStations = {withKeys(station("Long", "CID 100"), keys(128, [](int n) {
        // The number is padded to three digits, so key 5 is labelled row005 and key 128 row128.
        return keyNamed(key(QString::number(n), "3"), QStringLiteral("row%1").arg(n, 3, 10, QLatin1Char('0')));
    }))};
    QString error;
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("long.pdf"), &error));
    const int pages = pdfPages(file("long.pdf"));
    int pagesWithRows = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfText(file("long.pdf"), p, p);
        // Labels run from row001 to row128, so these two beginnings cover them all. A page with
        // neither has no part of the key table and needs no header.
        if (!text.contains("row0") && !text.contains("row1"))
            continue;
        ++pagesWithRows;
        QVERIFY2(text.contains(QRegularExpression("Key\\s+Label\\s+Function\\s+Assignment\\s+Priority\\s+Mode")),
                 qPrintable(QStringLiteral("page %1 has key rows but no header").arg(p)));
    }
    // With a single page of rows the loop would prove nothing about repeated headers.
    QVERIFY2(pagesWithRows >= 2, qPrintable(QString::number(pagesWithRows)));
}

// Fills the run log, the firmware list and the scan by hand and looks for each of them in the PDF,
// then does the same with a core where nothing has happened.
void TestReport::runLogScanAndFirmwareAreReported()
{
    AppCore core;
    load(core, smallSite());
    core.runLog()->addOperation(RunOperation::Kind::SerialWrite, "CID 100", true, "Ok");
    // Stored as the bare reason; the report puts "not sent: " in front of it, as the pattern below
    // expects.
    core.runLog()->addOperation(RunOperation::Kind::EthernetWrite, "CID 101", false, "no network card chosen");
    core.runLog()->addOperation(RunOperation::Kind::ConfigurationAccepted, "CID 102", true);
    EncryptedFirmware fw;
    fw.when = QDateTime::currentDateTime();
    fw.fileName = "station-7.bin";
    fw.version = "01";
    fw.subVersion = "07";
    fw.alignedBytes = 4096;
    fw.md5 = "0123456789abcdef0123456789abcdef";
    core.runLog()->addEncryptedFirmware(fw);
    // A scan in which CID 100 answered and the others did not.
    for (const Station &s : core.listOfStations) {
        StationStatus st;
        st.color = s.id == "CID 100" ? "green" : "grey";
        st.version = s.id == "CID 100" ? "3.2" : "";
        st.mac = s.id == "CID 100" ? "02:00:00:00:00:64" : "";
        st.fwName = s.id == "CID 100" ? "kvt-fw" : "";
        st.station = {s};
        core.listOfStationsStatus.append(st);
    }
    QString error;
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("log.pdf"), &error));
    const QString text = pdfText(file("log.pdf"));
    // Each operation with its station and result.
    QVERIFY(text.contains(QRegularExpression("Configuration over RS232\\s+CID 100\\s+done\\s+Ok")));
    QVERIFY(text.contains(QRegularExpression("Configuration over Ethernet\\s+CID 101\\s+failed\\s+not sent: no network card chosen")));
    QVERIFY(text.contains(QRegularExpression("Configuration taken by the station\\s+CID 102\\s+done")));
    QVERIFY(text.contains("station-7.bin"));
    QVERIFY(text.contains("0123456789abcdef0123456789abcdef"));
    QVERIFY(text.contains("02:00:00:00:00:64"));
    QVERIFY(text.contains("kvt-fw"));
    QVERIFY(text.contains(QRegularExpression("did not answer:\\s+CID 101, CID 102")));

    // Without a scan or writes, the report says so.
    AppCore fresh;
    // A new core, because the log and the scan of the first one would still be there.
    load(fresh, smallSite());
    QVERIFY(Report::writePdf(Report::gather(fresh, title()), file("none.pdf"), &error));
    const QString none = pdfText(file("none.pdf"));
    QVERIFY(none.contains("No device scan was made in this run."));
    QVERIFY(none.contains("Nothing was written to the stations in this run."));
    QVERIFY(none.contains("No firmware was encrypted in this run."));
}

// A 40-station project scanned and written, then a 2,000-station one
// opened: its report presents no scan and no writes, rather than the other
// project's as its own. The same after New.
void TestReport::anotherProjectBringsNoneOfTheLastOnesRecord()
{
    const ProjectDocument small = Kit::site(40, 4);
    const ProjectDocument large = Kit::site(2000, 4);
    const QString smallPath = file("forty.json");
    const QString largePath = file("two-thousand.json");
    // Real files are needed here, since it is opening a project that has to clear the record;
    // load() would go round that.
    QVERIFY(Kit::writeFile(smallPath, serializeProjectDocument(small.stations, small.groups)));
    QVERIFY(Kit::writeFile(largePath, serializeProjectDocument(large.stations, large.groups)));
    AppCore core;
    // The first pass replaces the project by opening another, the second by starting a new one.
    // The same must hold after both.
    for (const bool viaNew : {false, true}) {
        core.loadListOfStationAndGroupsQJson(smallPath);
        QCOMPARE(core.listOfStations.size(), 40);
        // Gives the list one entry per station, as a scan does at its start. The loop below then
        // marks those from index 3 on as answered.
        core.programmer()->resetStationsStatus(); // a scan: every station answered, but three
        for (int i = 3; i < core.listOfStationsStatus.size(); ++i)
            core.listOfStationsStatus[i].color = "green";
        core.runLog()->addOperation(RunOperation::Kind::EthernetWrite, "CID 100", true, "sent");
        core.runLog()->addOperation(RunOperation::Kind::ConfigurationAccepted, "CID 100", true);
        // Makes sure there is a record to lose; otherwise the checks after the change would pass
        // for the wrong reason.
        QVERIFY(Report::gather(core, title()).scanMade);
        if (viaNew)
            core.resetCurrentStateForProject();
        else
            core.loadListOfStationAndGroupsQJson(largePath);
        const Report::Input in = Report::gather(core, title());
        // Checked twice: first in the gathered input, then in the page written from it.
        QVERIFY(!in.scanMade);
        QVERIFY(in.scan.isEmpty());
        QVERIFY(in.run.history.isEmpty());
        QString error;
        QVERIFY2(Report::writeHtml(in, file("after.html"), &error), qPrintable(error));
        QFile html(file("after.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(html.readAll());
        QVERIFY(text.contains("No device scan was made in this run."));
        QVERIFY(text.contains("Nothing was written to the stations in this run."));
        QVERIFY(!text.contains("did not answer"));
    }
    // A project that fails to open leaves the record as it was.
    core.loadListOfStationAndGroupsQJson(smallPath);
    core.runLog()->addOperation(RunOperation::Kind::Reboot, "CID 101", true);
    core.programmer()->resetStationsStatus();
    core.loadListOfStationAndGroupsQJson(file("missing.json"));
    // The single reboot added above is still there, and so are the forty scan entries: a failed
    // opening must not clear what belongs to the project that stays open.
    QCOMPARE(core.runLog()->operations().size(), 1);
    QCOMPARE(core.listOfStationsStatus.size(), 40);
    // Any other way a project is replaced (a recovery does so) tells the project the same.
    core.project()->announceReplaced();
    QVERIFY(core.runLog()->operations().isEmpty());
    QVERIFY(core.listOfStationsStatus.isEmpty());
}

// The report shows an image's version bytes as the command line prints them.
void TestReport::firmwareVersionsAreShownEscaped()
{
    AppCore core;
    load(core, smallSite());
    EncryptedFirmware fw;
    fw.when = QDateTime::currentDateTime();
    fw.fileName = "odd.bin";
    // An escape character followed by a bracket, bytes that a terminal or a page must not receive
    // as they are.
    fw.version = QString::fromLatin1("\x1b[");
    fw.subVersion = "zz";
    // Without its marker the sub-version is not to be trusted as text, so the report prints "no
    // version marker" in its place and "zz" does not count.
    fw.subVersionMarked = false;
    core.runLog()->addEncryptedFirmware(fw);
    // A copy with the version's marker missing as well, so neither part can be shown.
    EncryptedFirmware bare = fw;
    bare.fileName = "bare.bin";
    bare.versionMarked = false;
    core.runLog()->addEncryptedFirmware(bare);
    QString error;
    QVERIFY(Report::writeHtml(Report::gather(core, title()), file("versions.html"), &error));
    const QByteArray html = Kit::readFile(file("versions.html"));
    QVERIFY(!html.contains('\x1b'));
    // The version in escaped form, the dot, then the words that stand for the sub-version.
    QVERIFY(html.contains(R"(\x1b[.no version marker)"));
    // The second image lacks both markers but gets the words once, so the two images together make
    // two and not three.
    QCOMPARE(html.count("no version marker"), 2); // the sub-version of the first, and the second
}

void TestReport::endedJobsGoIntoTheRunLog()
{
    // Each station of a job with its own outcome; a job that sent nothing once, with why.
    RunLog log;
    JobResult many;
    StationOutcome a;
    a.station = "CID 100";
    a.kind = StationOutcome::Confirmed;
    StationOutcome b;
    b.station = "CID 101";
    b.kind = StationOutcome::Stopped;
    b.done = 3;
    b.total = 9;
    many.stations = {a, b};
    log.addJobResult("ethernet", many);
    JobResult none;
    none.end = JobResult::NothingToDo;
    none.reason = "noImage";
    log.addJobResult("firmware", none);
    // Two stations give two entries, and the job without stations gives one for itself.
    QCOMPARE(log.operations().size(), 3);
    QCOMPARE(log.operations()[0].station, QStringLiteral("CID 100"));
    QVERIFY(log.operations()[0].ok);
    // The stored detail and the text made from the station's result are worded differently:
    // "stopped at 3 of 9" against "stopped at frame 3 of 9". Both come from the same `done` and
    // `total`.
    QCOMPARE(log.operations()[1].detail, QStringLiteral("stopped at 3 of 9"));
    QCOMPARE(log.operations()[1].stationResult.detailText(), QStringLiteral("stopped at frame 3 of 9"));
    QVERIFY(!log.operations()[1].ok);
    // Compared as integers, so that a failure prints both values.
    QCOMPARE(int(log.operations()[2].kind), int(RunOperation::Kind::FirmwareUpload));
    QCOMPARE(log.operations()[2].detail, QStringLiteral("noImage"));

    // And from the core's own queue: a write stopped while it waits for a card.
    AppCore core;
    load(core, smallSite());
    core.sendConfigJsonToStationByEthernet("CID 100", "CID 100");
    // The write is still waiting for a network card, so it ends without having sent anything. It
    // must be logged all the same, and not as a success.
    core.jobs()->stopNow();
    // Polled, because the job's end may reach the log through the event loop.
    QTRY_VERIFY(!core.runLog()->operations().isEmpty());
    const RunOperation op = core.runLog()->operations().constFirst();
    QCOMPARE(int(op.kind), int(RunOperation::Kind::EthernetWrite));
    QVERIFY(!op.ok);
}

// Writes the report with the Russian translation installed and looks for Russian headings,
// findings and page feet in the PDF.
void TestReport::russianReport()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    AppCore core;
    ProjectDocument p = smallSite();
    p.stations[2].ip = QStringLiteral("1.2.3");
    load(core, p);
    QString error;
    // The result is kept and checked after the translator has been removed. A check that failed
    // before that would leave the application in Russian for the tests that follow.
    const bool written = Report::writePdf(Report::gather(core, title()), file("ru.pdf"), &error);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(written, qPrintable(error));
    const QString text = pdfText(file("ru.pdf"));
    QVERIFY2(text.contains(QString::fromUtf8("Отчёт о пусконаладке")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QString::fromUtf8("Содержание")));
    QVERIFY(text.contains(QString::fromUtf8("Прямая связь: дуплекс")));
    QVERIFY(text.contains(QRegularExpression(QString::fromUtf8("Страница 2 из \\d+"))));
    // The foot and the headings come from different parts of the report, so one English text of
    // each is checked to be absent.
    QVERIFY(!text.contains("Page 2 of"));
    QVERIFY(!text.contains("Stations one by one"));
}

void TestReport::htmlCarriesTheSameContent()
{
    AppCore core;
    ProjectDocument p = smallSite();
    p.stations[2].gateway = QStringLiteral("x");
    load(core, p);
    QString error;
    QVERIFY(Report::writeHtml(Report::gather(core, title()), file("r.html"), &error));
    QFile f(file("r.html"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    for (const Station &s : p.stations)
        QVERIFY(html.contains(s.id) && html.contains(s.name));
    // Compared in escaped form, since the page writes the title as HTML text.
    QVERIFY(html.contains(findingTitle(FindingKind::StationGateway).toHtmlEscaped()));
    QVERIFY(html.contains("<thead>"));
    // The diagrams as SVG text in the page, their styles, heads and legend defined once.
    QVERIFY(html.contains("<svg class=\"d\""));
    // Embedded images would be base64 data, so its absence shows that the diagrams are not
    // included as pictures.
    QVERIFY(!html.contains("base64"));
    // Shared parts are defined once and referred to by id; a definition repeated per diagram would
    // make the page grow with each station and its ids ambiguous.
    QCOMPARE(html.count("<marker id=\"h0\""), 1);
    QCOMPARE(html.count("<g id=\"lg\">"), 1);
    // Each station's diagram refers to the shared legend, so there are at least as many references
    // as stations.
    QVERIFY(html.count("<use href=\"#lg\"") >= p.stations.size());
    QVERIFY(html.contains("href=\"#s"));
}

void TestReport::pageCountGrowsWithTheSite()
{
    AppCore core;
    QString error;
    load(core, site(10, 32));
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("s10.pdf"), &error));
    load(core, site(60, 32));
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("s60.pdf"), &error));
    const int small = pdfPages(file("s10.pdf"));
    const int large = pdfPages(file("s60.pdf"));
    // Six times the stations must give more than three times the pages. The factor is lower than
    // six because some pages, such as the title, do not multiply.
    QVERIFY2(small > 3 && large > small * 3, qPrintable(QStringLiteral("%1 %2").arg(small).arg(large)));
}

void TestReport::siteOf2000Stations()
{
    AppCore core;
    ProjectDocument p = site(2000, 32);
    // Index 1234 is CID 1334 in Hall 1235, as identifiers start at 100 and halls at 1. The ones in
    // this mask are not in one block, which makes it a finding.
    p.stations[1234].mask = QStringLiteral("255.0.255.0"); // one finding deep inside
    load(core, p);
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), file("s2000.pdf"), &error), qPrintable(error));
    // Read in one go: a call for single pages would start pdftotext once for each page of a very
    // long report.
    const QString text = pdfText(file("s2000.pdf"));
    for (const Station &s : p.stations)
        QVERIFY2(text.contains(s.id + QStringLiteral(" — ") + s.name), qPrintable(s.id));
    QVERIFY(text.contains(QRegularExpression("CID 1334\\s+KVT32 Hall 1235\\s+error\\s+"
                                             + QRegularExpression::escape(findingTitle(FindingKind::StationMask)))));
}

void TestReport::unwritableFileAndStopAreReported()
{
    AppCore core;
    load(core, smallSite());
    QString error;
    QVERIFY(!Report::writePdf(Report::gather(core, title()), "/nonexistent-dir/r.pdf", &error));
    QVERIFY(!error.isEmpty());
    // Emptied, so that the next check proves writeHtml() set a message of its own.
    error.clear();
    QVERIFY(!Report::writeHtml(Report::gather(core, title()), "/nonexistent-dir/r.html", &error));
    QVERIFY(!error.isEmpty());
    // Stopped half way: no file is left behind.
    const QString path = file("stopped.pdf");
    // The callback is asked as the work proceeds, and false stops it. With a total of 10 it lets 0
    // to 4 pass and stops at 5.
    QVERIFY(!Report::writePdf(Report::gather(core, title()), path, &error, [](int done, int total) {
        return done < total / 2;
    }));
    QCOMPARE(error, QStringLiteral("The report was stopped."));
    // A report that was stopped must not leave an incomplete file that could be taken for a
    // finished one.
    QVERIFY(!QFile::exists(path));
}

// Follows one site through a stopped round and a later one. The state of a station has to be that
// of its last real attempt, while the history keeps each step.
void TestReport::finalStateAfterAStoppedRoundAndALaterWrite()
{
    // A round of three stopped part-way through its second station; the
    // second and third are written by the next round.
    RunLog log;
    log.addJobResult("ethernet", jobOf(JobResult::Stopped, {outcome("CID 100", StationOutcome::Confirmed, 2, 2),
                                                            outcome("CID 101", StationOutcome::Stopped, 1, 2),
                                                            outcome("CID 102", StationOutcome::Pending)}));
    const ProjectDocument p = smallSite();
    Report::RunRecord record = Report::fromRunLog(log, p.stations, {});
    // One state for each station of the project, in addition to the history with its entry per
    // logged operation.
    QCOMPARE(record.stations.size(), 3);
    QCOMPARE(int(record.history[1].result), int(RunOperation::Result::Stopped));
    // The station the round never reached was not sent, not failed.
    QCOMPARE(int(record.history[2].result), int(RunOperation::Result::NotSent));
    QCOMPARE(int(record.stations[2].configuration.result), int(RunOperation::Result::NotSent));

    log.addJobResult("ethernet", jobOf(JobResult::Completed, {outcome("CID 101", StationOutcome::Confirmed, 2, 2),
                                                              outcome("CID 102", StationOutcome::Confirmed, 2, 2)}));
    // A later round that never reached CID 100 leaves its write as it was.
    log.addJobResult("ethernet", jobOf(JobResult::Stopped, {outcome("CID 100", StationOutcome::Pending)}));
    // The record is a snapshot of the log, so it is built again after the new results.
    record = Report::fromRunLog(log, p.stations, {});
    // CID 101 went from stopped to confirmed, and CID 102 from not sent to confirmed. CID 100 was
    // confirmed and then left pending, which must not replace the write that did happen.
    for (const Report::StationState &s : record.stations) {
        QVERIFY2(s.hasConfiguration, qPrintable(s.station));
        QCOMPARE(int(s.configuration.result), int(RunOperation::Result::Done));
        QCOMPARE(int(s.configuration.outcome), int(RunOperation::Outcome::Confirmed));
    }

    // The report says so: the state first, each station written and
    // confirmed; the history after it, where the stopped round's later
    // station is "not sent" and nothing is "failed".
    AppCore core;
    load(core, p);
    // The report is gathered from a core, so the operations of the separate log are copied into
    // its run log in their order.
    for (const RunOperation &op : log.operations())
        core.runLog()->addOperation(op);
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), file("state.pdf"), &error), qPrintable(error));
    const QString text = pdfText(file("state.pdf"));
    // Cut out on its own, because the same identifiers appear in other sections with other
    // results.
    const QString state = section(text, "State of the stations", "Stations");
    for (const Station &s : p.stations)
        QVERIFY2(state.contains(QRegularExpression(QRegularExpression::escape(s.id) + "\\s+" + s.name
                                                   + "\\s+written and confirmed\\s+\\d\\d:\\d\\d:\\d\\d")),
                 qPrintable(state));
    // The totals count stations and not operations: five were logged with an attempt or a pending
    // outcome in these rounds, plus one, but there are three stations.
    QVERIFY2(state.contains("written or deleted 3, failed or stopped part-way 0, not sent 0"), qPrintable(state));
    const QString history = section(text, "History of this run", "Encrypted firmware");
    // Both positions are taken after the title page, and the line break behind each heading keeps
    // the entries in the contents from matching.
    QVERIFY(text.indexOf("State of the stations\n", text.indexOf('\f')) < text.indexOf("History of this run\n", text.indexOf('\f')));
    QVERIFY2(history.contains(QRegularExpression("CID 101\\s+stopped part-way\\s+stopped at frame 1 of 2")),
             qPrintable(history));
    // A station the round did not get to is worded as not sent, together with the reason.
    QVERIFY2(history.contains(QRegularExpression("CID 102\\s+not sent\\s+not sent: stopped before it")),
             qPrintable(history));
    // CID 100 from the first round, and CID 101 and CID 102 from the second, make three lines
    // marked done.
    QCOMPARE(history.count(QRegularExpression("CID 10\\d\\s+done\\s+acknowledged \\d\\d:\\d\\d:\\d\\d")), 3);
    QVERIFY2(!history.contains("failed"), qPrintable(history));
    // The pattern stays within one line, so the word "failed" in the line of totals does not count
    // against a station.
    QVERIFY2(!state.contains(QRegularExpression("CID 10\\d[^\\n]*failed")), qPrintable(state));
}

// A red station is one that answered, but from an address other than the project's. The report has
// to show both, in the PDF and in the HTML.
void TestReport::scanShowsTheAddressARedStationReported()
{
    AppCore core;
    load(core, smallSite());
    for (const Station &s : core.listOfStations) {
        StationStatus st;
        st.station = {s};
        st.color = s.id == "CID 101" ? "red" : "green";
        // Only CID 101 reports a different address; the others repeat the one in the project,
        // which the report must not print twice.
        st.reportedIp = s.id == "CID 101" ? "192.168.0.250" : s.ip;
        st.mac = "02:00:00:00:00:65";
        core.listOfStationsStatus.append(st);
    }
    QString error;
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("red.pdf"), &error));
    const QString text = pdfText(file("red.pdf"));
    // The project's address, then the one the station answered from.
    const QString scan = section(text, "Device scan", "History of this run");
    QVERIFY2(scan.contains(QRegularExpression("CID 101\\s+Gate\\s+answered[^\\n]*192\\.168\\.0\\.101\\s+192\\.168\\.0\\.250\\s+02:00:00:00:00:65")),
             qPrintable(scan));
    // A green row's address is said once.
    QVERIFY(scan.contains(QRegularExpression("192\\.168\\.0\\.100\\s+02:00")));
    // The table of states names the differing address too, so a reader need not turn to the scan.
    QVERIFY(section(text, "State of the stations", "Stations").contains(QRegularExpression("answered from\\s+192\\.168\\.0\\.250")));
    QVERIFY(Report::writeHtml(Report::gather(core, title()), file("red.html"), &error));
    // Two neighbouring cells: the project's address first, then the reported one.
    QVERIFY(Kit::readFile(file("red.html")).contains("<td class=\"v\">192.168.0.101</td><td class=\"v\">192.168.0.250</td>"));
}

void TestReport::russianOutcomesDetailAndResultsCsv()
{
    // Every outcome text the report can give, in English, to look for.
    const CommissionedSite site;
    QStringList english;
    {
        // Gathered before the Russian translator is installed, so these texts come out in English.
        // The block ends the life of this core before the second one is filled.
        AppCore core;
        site.fill(core);
        const Report::Input in = Report::gather(core, title());
        for (const Report::Event &e : in.run.history)
            english << Report::outcomeText(e) << Report::resultText(e.result) << Report::operationText(e.kind);
        for (const Report::StationState &s : in.run.stations)
            english << Report::configurationText(s) << Report::firmwareText(s) << Report::scanText(s, true);
    }
    // An empty string is contained in any text and the dash is the same in both languages, so
    // either would make the search below fail without cause.
    english.removeAll(QString());
    english.removeAll(QStringLiteral("—"));
    english.removeDuplicates();
    // Guards against a list that is nearly empty, with which the search would pass while checking
    // next to nothing.
    QVERIFY(english.size() > 20);

    // Installed from here to the end of the test, so the second report, the results file and the
    // duration are all in Russian.
    const Russian russian;
    QVERIFY(russian.installed);
    AppCore core;
    site.fill(core);
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), file("ru-outcomes.pdf"), &error), qPrintable(error));
    const QString text = pdfText(file("ru-outcomes.pdf"));
    const QString state = section(text, QString::fromUtf8("Состояние станций"), QString::fromUtf8("Станции"));
    const QString history = section(text, QString::fromUtf8("Журнал этого сеанса"), QString::fromUtf8("Зашифрованные прошивки"));
    // section() returns an empty string when a heading is not found, and an empty string holds no
    // English word. The sizes make sure there is real text to examine.
    QVERIFY2(state.size() > 1000 && history.size() > 1000, qPrintable(text.left(3000)));
    // No English word in either: only identifiers, names of the site and technical names.
    const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    // Words of three or more Latin letters that may stay: parts of names and identifiers, and
    // technical names. Shorter ones are not matched by the pattern.
    const QSet<QString> allowed{"CID", "Pump", "room", "north", "Dispatcher", "Ethernet", "kvt", "North", "Quay"};
    for (const QString &part : {state, history}) {
        for (auto it = latin.globalMatch(part); it.hasNext();) {
            const QString word = it.next().captured();
            QVERIFY2(allowed.contains(word), qPrintable(word + " in:\n" + part));
        }
    }
    // Searches the whole report and not just the two sections, for complete English phrases this
    // time.
    for (const QString &e : english)
        QVERIFY2(!text.contains(e), qPrintable(e));
    // Decimal commas and the Russian digit grouping.
    // The chunk count in the words of the windows; the cell may wrap before its total.
    QVERIFY2(history.contains(QRegularExpression(QString::fromUtf8("блок 10 из\\s"))), qPrintable(history));

    // The programmer window's results file, in the window's language.
    RoundResults round;
    round.start(RoundResults::Operation::Write, {"CID 100", "CID 101", "CID 102"});
    // One station is acknowledged, one gives no answer and CID 102 is not sent at all, so the
    // results file has to word three different endings.
    round.sent("CID 100", QDateTime::currentDateTime());
    round.acknowledged("CID 100", false, QDateTime::currentDateTime());
    round.sent("CID 101", QDateTime::currentDateTime());
    round.noAnswer("CID 101");
    round.finish();
    const QString csv = QString::fromUtf8(round.csv({{"CID 100", QString::fromUtf8("Диспетчер")}}, ';'));
    // The station's name is given in Russian, so CID is the one Latin word that may appear.
    for (auto it = latin.globalMatch(csv); it.hasNext();) {
        const QString word = it.next().captured();
        QVERIFY2(word == "CID", qPrintable(word + " in:\n" + csv));
    }
    // 6600 milliseconds are 6.6 seconds, written with the decimal comma of the installed language.
    QCOMPARE(durationText(6600), QString::fromUtf8("6,6 с"));
}

void TestReport::valuesAreNeverSplit_data()
{
    QTest::addColumn<bool>("inRussian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// Looks for values broken across lines by matching pieces as well as whole values: a piece is not
// among the values of the site and so fails the check.
void TestReport::valuesAreNeverSplit()
{
    QFETCH(bool, inRussian);
    // Holds a translator in the Russian row and nothing in the English one. It is removed when the
    // row ends, whichever way the test is left.
    std::unique_ptr<Russian> russian(inRussian ? new Russian : nullptr);
    const CommissionedSite site;
    AppCore core;
    site.fill(core);
    const QString name = inRussian ? QStringLiteral("values-ru") : QStringLiteral("values-en");
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), file(name + ".pdf"), &error), qPrintable(error));
    QVERIFY2(Report::writeHtml(Report::gather(core, title()), file(name + ".html"), &error), qPrintable(error));
    const QString text = pdfText(file(name + ".pdf"));
    QVERIFY(text.contains(CommissionedSite::kReported));
    // Every address in the text is one of the site's, whole.
    const QRegularExpression address(QStringLiteral("\\d{1,3}(\\.\\d{1,3}){1,3}\\.?"));
    int seen = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The character in front of the match, or nothing at the start of the text. A digit, dash
        // or colon there means the match is the tail of something longer, such as a date or a
        // time.
        const QString before = text.mid(std::max(0, m.capturedStart() - 1), 1);
        // The pattern also takes shortened forms and a dot at the end. An address cut after its
        // second or third dot is therefore found and fails, while a version such as 3.12 has one
        // dot and is passed over.
        const QString found = m.captured();
        // Dates, times, versions and counts are no addresses.
        if (found.count('.') < 2 || !before.isEmpty() && (before[0].isDigit() || before[0] == '-' || before[0] == ':'))
            continue;
        ++seen;
        QVERIFY2(site.addresses.contains(found), qPrintable(found + " near: " + text.mid(m.capturedStart() - 80, 160)));
    }
    // With 80 stations in several tables there must be hundreds of addresses. A low count would
    // mean the pattern no longer fits the text.
    QVERIFY2(seen > 300, qPrintable(QString::number(seen)));
    // Every MAC whole; every identifier with its number on its line.
    const QRegularExpression mac(QStringLiteral("[0-9a-f]{2}(:[0-9a-f]{2})+:?"));
    // A time such as 09:00:12 also consists of pairs of hexadecimal digits, so times have to be
    // recognised and left out.
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d)?$"));
    int macs = 0;
    for (auto it = mac.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        if (time.match(found).hasMatch())
            continue;
        ++macs;
        // A MAC cut behind a colon is matched with that colon and is then not in the set.
        QVERIFY2(site.macs.contains(found), qPrintable(found));
    }
    QVERIFY(macs >= site.macs.size());
    // Finds a CID that is not followed by one blank and a digit, which is what a line break
    // between the word and its number looks like.
    const QRegularExpressionMatch cut = QRegularExpression(QStringLiteral("\\bCID(?! \\d)")).match(text);
    QVERIFY2(!cut.hasMatch(), qPrintable(text.mid(cut.capturedStart() - 80, 160)));

    // In the HTML every address is in an element that never breaks its line.
    const QString html = QString::fromUtf8(Kit::readFile(file(name + ".html")));
    int inHtml = 0;
    for (auto it = QRegularExpression(QStringLiteral("\\d{1,3}(\\.\\d{1,3}){3}")).globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Other dotted numbers in the page are not addresses of the site and are passed over.
        if (!site.addresses.contains(m.captured()))
            continue;
        ++inHtml;
        // The nearest opening bracket before the address belongs to the tag in front of it. For a
        // table cell, `opening` becomes the whole td tag and `between` the text from its end to
        // the address, which is empty when the cell starts with it.
        const int tag = html.lastIndexOf('<', m.capturedStart());
        const QString opening = html.mid(tag, html.indexOf('>', tag) - tag + 1);
        const QString between = html.mid(html.indexOf('>', tag) + 1, m.capturedStart() - html.indexOf('>', tag) - 1);
        QVERIFY2((opening == "<td class=\"v\">" || opening == "<span class=\"v\">" || opening.startsWith("<text")
                  || opening == "<title>") && !between.contains(' '),
                 qPrintable(opening + between + m.captured()));
    }
    // As with the PDF, a minimum count shows that the loop really examined addresses.
    QVERIFY(inHtml > 300);
}

void TestReport::seventyNeighboursOnOnePage_data()
{
    QTest::addColumn<bool>("inRussian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// The dispatcher calls 70 stations, which is the widest diagram of the site. It must stay on one
// page in both languages.
void TestReport::seventyNeighboursOnOnePage()
{
    QFETCH(bool, inRussian);
    std::unique_ptr<Russian> russian(inRussian ? new Russian : nullptr);
    const CommissionedSite site;
    AppCore core;
    site.fill(core);
    const QString path = file(inRussian ? "neighbours-ru.pdf" : "neighbours-en.pdf");
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), path, &error), qPrintable(error));
    const QString caption = inRussian ? QString::fromUtf8("Окружение CID 64900 — Dispatcher")
                                      : QStringLiteral("Neighbourhood of CID 64900 — Dispatcher");
    const int pages = pdfPages(path);
    int captioned = 0;
    for (int page = 1; page <= pages; ++page) {
        // Read page by page, because in the text of the whole report nothing would show on which
        // page a station stands.
        const QString text = pdfText(path, page, page);
        // No page holds the foot alone.
        QVERIFY2(text.simplified().size() > 60, qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
        if (!text.contains(caption))
            continue;
        // The caption ties the check to the diagram's page; the same identifiers occur in tables
        // elsewhere.
        ++captioned;
        // The whole neighbourhood on the page its caption names: every one of the 70.
        for (int n = 1; n <= 70; ++n)
            QVERIFY2(text.contains(QStringLiteral("CID %1").arg(64900 + n)), qPrintable(QString::number(n)));
    }
    // Zero would mean that the check of the 70 stations did not run, and two that the diagram was
    // split or drawn again.
    QCOMPARE(captioned, 1);
}

// Supplies main(); the generated moc code is included below it because the class with Q_OBJECT is
// defined in a source file and not in a header.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
