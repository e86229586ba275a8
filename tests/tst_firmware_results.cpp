// The answers to the firmware window's uploads: who a retry goes to, and
// the results as a file, written whole or not at all.
#include "site/StationReports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The time is fixed so that the exported text can be compared literally. done and total matter to
// the stopped rows, where 22 and 59 come out as "stopped at chunk 22 of 59".
StationReport firmwareRow(const QString &station, StationReport::Outcome outcome, qint64 done = 0, qint64 total = 0)
{
    StationReport r;
    r.time = QDateTime(QDate(2027, 1, 4), QTime(12, 0, 5));
    r.station = station;
    r.what = StationReport::Firmware;
    r.outcome = outcome;
    r.done = done;
    r.total = total;
    return r;
}

// A file that can't be opened reads as empty, so a missing export fails the comparison of lines.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QtTest runs each private slot as a test. Each builds its own StationReports, so neither depends
// on the other's rows. The class is declared in a .cpp, so the moc output has to be included at
// the end.
class TestFirmwareResults : public QObject
{
    Q_OBJECT

private slots:
    void theUnacknowledgedAreRetriedEachOnceInTheOrderTheyCame();
    void theResultsAreExportedWholeOrNotAtAll();
};

void TestFirmwareResults::theUnacknowledgedAreRetriedEachOnceInTheOrderTheyCame()
{
    StationReports reports;
    reports.add(firmwareRow("CID 100", StationReport::Acknowledged)); // an earlier upload's
    // Taken after CID 100, so that row stays out of what follows: the one acknowledged in the
    // summary is CID 101.
    const qint64 mark = reports.addedMark();
    reports.add(firmwareRow("CID 103", StationReport::NoAnswer));
    reports.add(firmwareRow("CID 101", StationReport::Acknowledged));
    reports.add(firmwareRow("CID 102", StationReport::Stopped, 22, 59));
    StationReport config = firmwareRow("CID 104", StationReport::NoAnswer);
    config.what = StationReport::Configuration; // not the firmware's
    reports.add(config);
    // No answer and stopped both call for a retry. The order is that of adding, not of the ids:
    // 103 before 102.
    QCOMPARE(reports.firmwareUnacknowledgedSince(mark), (QStringList{"CID 103", "CID 102"}));
    QCOMPARE(reports.firmwareSummarySince(mark), QStringLiteral("1 acknowledged, 1 no answer (CID 103), 1 stopped (CID 102)"));
    // The retry's answer takes the place of the first; the order stays.
    reports.add(firmwareRow("CID 103", StationReport::AcknowledgedLate));
    QCOMPARE(reports.firmwareUnacknowledgedSince(mark), QStringList{"CID 102"});
    // A late answer counts among the acknowledged too: CID 101 and CID 103 make 2, 1 of them late.
    QCOMPARE(reports.firmwareSummarySince(mark), QStringLiteral("2 acknowledged, 1 of them late, 1 stopped (CID 102)"));
    QCOMPARE(reports.firmwareUnacknowledgedSince(reports.addedMark()), QStringList());
}

void TestFirmwareResults::theResultsAreExportedWholeOrNotAtAll()
{
    StationReports reports;
    const qint64 mark = reports.addedMark();
    reports.add(firmwareRow("CID 100", StationReport::Acknowledged));
    reports.add(firmwareRow("CID 101", StationReport::NoAnswer));
    reports.add(firmwareRow("CID 102", StationReport::Stopped, 22, 59));
    reports.add(firmwareRow("=CID 9", StationReport::NoAnswer)); // outside text, never a formula

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("firmware.csv");
    // A spy records only what is emitted after it is made, so it comes before the export.
    QSignalSpy exported(&reports, &StationReports::firmwareResultsExported);
    QVERIFY(reports.exportFirmwareResultsCsv(QUrl::fromLocalFile(path).toString(), mark,
                                             {{"CID 100", "Control room"}}, ','));
    QCOMPARE(exported.size(), 1);
    // The count is of stations, without the header line.
    QCOMPARE(exported.at(0).at(1).toInt(), 4);
    // Every cell is quoted; the words are what counts here.
    const QString text = QString::fromUtf8(readAll(path)).remove(QChar(0xfeff)).remove(QLatin1Char('"'));
    const QStringList lines = text.split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    // Only CID 100 was given a name, so the others keep an empty cell. The apostrophe makes a
    // spreadsheet take "=CID 9" as text.
    QCOMPARE(lines, (QStringList{"id,name,result,time",
                                 "CID 100,Control room,acknowledged,2027-01-04 12:00:05",
                                 "CID 101,,no answer,2027-01-04 12:00:05",
                                 "CID 102,,stopped at chunk 22 of 59,2027-01-04 12:00:05",
                                 "'=CID 9,,no answer,2027-01-04 12:00:05"}));

    // A failed write leaves what was there and says why.
    QSignalSpy failed(&reports, &StationReports::firmwareResultsExportFailed);
    // A directory in the file's place makes the write fail without relying on permissions.
    QVERIFY(QDir(dir.path()).mkdir("taken"));
    QVERIFY(!reports.exportFirmwareResultsCsv(dir.filePath("taken"), mark, {}, ','));
    QCOMPARE(failed.size(), 1);
    QVERIFY(!failed.at(0).at(1).toString().isEmpty());
    QVERIFY(QFileInfo(dir.filePath("taken")).isDir());
    // Still the one from the first export: a failure must not also announce success.
    QCOMPARE(exported.size(), 1);
}

QTEST_GUILESS_MAIN(TestFirmwareResults)
#include "tst_firmware_results.moc"
