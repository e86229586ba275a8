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
    QStringList args{QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QString();
    // pdftotext writes the "fi" and "fl" ligatures as one character each.
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QChar(0xFB01), QLatin1String("fi"))
        .replace(QChar(0xFB02), QLatin1String("fl"));
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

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

void load(AppCore &core, const ProjectDocument &p)
{
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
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

private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

void TestReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // KEEP_REPORTS=1 leaves the files for a look (pdftoppm -png).
    if (qEnvironmentVariableIsSet("KEEP_REPORTS")) {
        m_dir.setAutoRemove(false);
        qDebug() << "reports in" << m_dir.path();
    }
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext not found: install poppler-utils");
}

void TestReport::smallSiteNamesEveryStationAndFinding()
{
    AppCore core;
    ProjectDocument p = smallSite();
    p.stations[2].ip = QStringLiteral("192.168.0.300"); // a finding
    p.stations[1].keys[0].mode = QStringLiteral("9");    // another, on a key
    load(core, p);
    const Report::Input in = Report::gather(core, title());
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
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("clean.pdf"), &error));
    QVERIFY(pdfText(file("clean.pdf")).contains("The project passes every check."));
}

void TestReport::contentsGiveThePagesTheHeadingsAreOn()
{
    AppCore core;
    load(core, site(40, 32));
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), file("toc.pdf"), &error), qPrintable(error));
    const QString contents = pdfText(file("toc.pdf"), 2, 3);
    const QStringList headings{QStringLiteral("Stations one by one"), QStringLiteral("CID 117 — KVT32 Hall 18"),
                               QStringLiteral("CID 139 — KVT32 Hall 40"), QStringLiteral("Device scan"),
                               QStringLiteral("Encrypted firmware")};
    for (const QString &h : headings) {
        const QRegularExpressionMatch m
            = QRegularExpression(QRegularExpression::escape(h) + QStringLiteral("\\s+(\\d+)\\n")).match(contents);
        QVERIFY2(m.hasMatch(), qPrintable(h));
        const int page = m.captured(1).toInt();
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
        return keyNamed(key(QString::number(n), "3"), QStringLiteral("row%1").arg(n, 3, 10, QLatin1Char('0')));
    }))};
    QString error;
    QVERIFY(Report::writePdf(Report::gather(core, title()), file("long.pdf"), &error));
    const int pages = pdfPages(file("long.pdf"));
    int pagesWithRows = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfText(file("long.pdf"), p, p);
        if (!text.contains("row0") && !text.contains("row1"))
            continue;
        ++pagesWithRows;
        QVERIFY2(text.contains(QRegularExpression("Key\\s+Label\\s+Function\\s+Assignment\\s+Priority\\s+Mode")),
                 qPrintable(QStringLiteral("page %1 has key rows but no header").arg(p)));
    }
    QVERIFY2(pagesWithRows >= 2, qPrintable(QString::number(pagesWithRows)));
}

void TestReport::runLogScanAndFirmwareAreReported()
{
    AppCore core;
    load(core, smallSite());
    core.runLog()->addOperation(RunOperation::Kind::SerialWrite, "CID 100", true, "Ok");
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
    QVERIFY(text.contains(QRegularExpression("Configuration over Ethernet\\s+CID 101\\s+failed\\s+no network card")));
    QVERIFY(text.contains(QRegularExpression("Configuration taken by the station\\s+CID 102\\s+done")));
    QVERIFY(text.contains("station-7.bin"));
    QVERIFY(text.contains("0123456789abcdef0123456789abcdef"));
    QVERIFY(text.contains("02:00:00:00:00:64"));
    QVERIFY(text.contains("kvt-fw"));
    QVERIFY(text.contains(QRegularExpression("did not answer:\\s+CID 101, CID 102")));

    // Without a scan or writes, the report says so.
    AppCore fresh;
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
    QVERIFY(Kit::writeFile(smallPath, serializeProjectDocument(small.stations, small.groups)));
    QVERIFY(Kit::writeFile(largePath, serializeProjectDocument(large.stations, large.groups)));
    AppCore core;
    for (const bool viaNew : {false, true}) {
        core.loadListOfStationAndGroupsQJson(smallPath);
        QCOMPARE(core.listOfStations.size(), 40);
        core.programmer()->resetStationsStatus(); // a scan: every station answered, but three
        for (int i = 3; i < core.listOfStationsStatus.size(); ++i)
            core.listOfStationsStatus[i].color = "green";
        core.runLog()->addOperation(RunOperation::Kind::EthernetWrite, "CID 100", true, "sent");
        core.runLog()->addOperation(RunOperation::Kind::ConfigurationAccepted, "CID 100", true);
        QVERIFY(Report::gather(core, title()).scanMade);
        if (viaNew)
            core.resetCurrentStateForProject();
        else
            core.loadListOfStationAndGroupsQJson(largePath);
        const Report::Input in = Report::gather(core, title());
        QVERIFY(!in.scanMade);
        QVERIFY(in.scan.isEmpty());
        QVERIFY(in.operations.isEmpty());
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
    fw.version = QString::fromLatin1("\x1b[");
    fw.subVersion = "zz";
    fw.subVersionMarked = false;
    core.runLog()->addEncryptedFirmware(fw);
    EncryptedFirmware bare = fw;
    bare.fileName = "bare.bin";
    bare.versionMarked = false;
    core.runLog()->addEncryptedFirmware(bare);
    QString error;
    QVERIFY(Report::writeHtml(Report::gather(core, title()), file("versions.html"), &error));
    const QByteArray html = Kit::readFile(file("versions.html"));
    QVERIFY(!html.contains('\x1b'));
    QVERIFY(html.contains(R"(\x1b[.no version marker)"));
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
    QCOMPARE(log.operations().size(), 3);
    QCOMPARE(log.operations()[0].station, QStringLiteral("CID 100"));
    QVERIFY(log.operations()[0].ok);
    QCOMPARE(log.operations()[1].detail, QStringLiteral("stopped at 3 of 9"));
    QVERIFY(!log.operations()[1].ok);
    QCOMPARE(int(log.operations()[2].kind), int(RunOperation::Kind::FirmwareUpload));
    QCOMPARE(log.operations()[2].detail, QStringLiteral("noImage"));

    // And from the core's own queue: a write stopped while it waits for a card.
    AppCore core;
    load(core, smallSite());
    core.sendConfigJsonToStationByEthernet("CID 100", "CID 100");
    core.jobs()->stopNow();
    QTRY_VERIFY(!core.runLog()->operations().isEmpty());
    const RunOperation op = core.runLog()->operations().constFirst();
    QCOMPARE(int(op.kind), int(RunOperation::Kind::EthernetWrite));
    QVERIFY(!op.ok);
}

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
    const bool written = Report::writePdf(Report::gather(core, title()), file("ru.pdf"), &error);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(written, qPrintable(error));
    const QString text = pdfText(file("ru.pdf"));
    QVERIFY2(text.contains(QString::fromUtf8("Отчёт о пусконаладке")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QString::fromUtf8("Содержание")));
    QVERIFY(text.contains(QString::fromUtf8("Прямая связь: дуплекс")));
    QVERIFY(text.contains(QRegularExpression(QString::fromUtf8("Страница 2 из \\d+"))));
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
    QVERIFY(html.contains(findingTitle(FindingKind::StationGateway).toHtmlEscaped()));
    QVERIFY(html.contains("<thead>"));
    QVERIFY(html.contains("data:image/svg+xml;base64,"));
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
    QVERIFY2(small > 3 && large > small * 3, qPrintable(QStringLiteral("%1 %2").arg(small).arg(large)));
}

void TestReport::siteOf2000Stations()
{
    AppCore core;
    ProjectDocument p = site(2000, 32);
    p.stations[1234].mask = QStringLiteral("255.0.255.0"); // one finding deep inside
    load(core, p);
    QString error;
    QVERIFY2(Report::writePdf(Report::gather(core, title()), file("s2000.pdf"), &error), qPrintable(error));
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
    error.clear();
    QVERIFY(!Report::writeHtml(Report::gather(core, title()), "/nonexistent-dir/r.html", &error));
    QVERIFY(!error.isEmpty());
    // Stopped half way: no file is left behind.
    const QString path = file("stopped.pdf");
    QVERIFY(!Report::writePdf(Report::gather(core, title()), path, &error, [](int done, int total) {
        return done < total / 2;
    }));
    QCOMPARE(error, QStringLiteral("The report was stopped."));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
