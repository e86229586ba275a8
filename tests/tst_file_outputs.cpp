// Every kind of file the configurator writes, onto a disk that runs out of
// room: filled before the write, or with room for only part of it (a small
// tmpfs in a mount namespace of this test). Each write must fail with the
// reason, leave the old file as it was and leave no temporary file behind;
// none may report success for a file cut short.
#include "Builders.h"
#include "bulk/StationIo.h"
#include "core/AppCore.h"
#include "Files.h"
#include "LogCapture.h"
#include "MountNamespace.h"
#include "project/KeyTableEditor.h"
#include "project/KeyTables.h"
#include "project/Project.h"
#include "report/CommissioningReport.h"
#include "report/DiagramPainter.h"
#include "report/GraphLayout.h"
#include "report/SiteGraph.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

using Kit::readFile;
using Kit::writeFile;

constexpr qint64 kDiskBytes = 96 * 1024;
const QByteArray kOld = "old file, to be kept";
const char kKey[] = "0123456789abcdef";

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A firmware image with its markers, `length` bytes.
QByteArray image(int length)
{
    QByteArray bytes(length, '\x5a');
    bytes.replace(100, 18, "firmwareVersion_01");
    return bytes;
}

Diagram::Graph laidOutSite(const ProjectDocument &p)
{
    Diagram::Graph g = Diagram::SiteIndex(p.stations, p.groups).whole();
    Diagram::layOut(g, Diagram::Engine::Sfdp);
    return g;
}

} // namespace

class TestFileOutputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();

private:
    ProjectDocument m_site;
};

void TestFileOutputs::initTestCase()
{
    m_site = Kit::site(60);
}

void TestFileOutputs::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("fill"); // false: room for a part of the file
    for (const char *output : {"project", "history", ".enc", ".add", "stations CSV", "keys CSV", "results CSV",
                               "template", "template export", "PDF", "HTML", "SVG", "PNG"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, disk full").arg(QLatin1String(output)))) << output << true;
        // Those larger than the disk run out of room part way.
        if (QByteArrayList{"project", ".enc", "keys CSV", "PDF", "HTML", "SVG", "PNG"}.contains(output))
            QTest::newRow(qPrintable(QStringLiteral("%1, disk full part way").arg(QLatin1String(output))))
                << output << false;
    }
}

void TestFileOutputs::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, output);
    QFETCH(bool, fill);
    MOUNTNS_REQUIRE();
    QTemporaryDir dir;
    MountNamespace::Disk disk(dir.filePath(QStringLiteral("disk")), kDiskBytes);
    QVERIFY2(disk.isValid(), qPrintable(disk.error()));
    const QString folder = disk.path();
    // Data folder and working directory outside the disk unless the row puts them on it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });

    AppCore core;
    core.listOfStations = m_site.stations;
    core.listOfGroups = m_site.groups;

    // The file that must stay as it was, and how the write is made.
    QString kept;
    QStringList alsoKept; // files written with it, which must stay as they were too
    std::function<QString()> write; // the reason given, empty when it said it succeeded
    const QString noSignal = QStringLiteral("(no failure reported)");
    if (output == "project") {
        kept = disk.file("site.json");
        write = [&] {
            QSignalSpy failed(core.project(), &Project::projectSaveFailed);
            core.saveListOfStationAndGroupsQJson(kept);
            return failed.isEmpty() ? QString() : failed.at(0).at(1).toString();
        };
    } else if (output == "history") {
        kept = disk.file("history");
        QVERIFY(QDir::setCurrent(folder));
        write = [&] {
            LogCapture log("configurator.project");
            core.saveListOfStationAndGroupsQJson(dir.filePath(QStringLiteral("site.json")));
            const QStringList said = log.lines().filter(QStringLiteral("recent files were not written to history: "));
            return said.isEmpty() ? QString() : said.first().section(QStringLiteral("history: "), 1);
        };
    } else if (output == ".enc" || output == ".add") {
        // 60 KB: the image fits on the disk, a copy of it beside it does not.
        const QString fw = disk.file("fw.bin");
        QVERIFY(writeFile(fw, image(output == ".enc" ? 61440 : 61444)));
        kept = fw + output;
        alsoKept << fw + (output == ".enc" ? ".add" : ".enc");
        QVERIFY(writeFile(alsoKept.first(), kOld));
        write = [&, fw] {
            QSignalSpy failed(core.firmware(), &FirmwareSettings::firmwareEncryptionFailed);
            core.encryptionBinFile(QUrl::fromLocalFile(fw), QString::fromLatin1(kKey), QStringLiteral("now"));
            return failed.isEmpty() ? QString() : failed.at(0).at(1).toString().section(QStringLiteral(": "), -1);
        };
    } else if (output == "stations CSV" || output == "keys CSV") {
        kept = disk.file(output == "stations CSV" ? "site.csv" : "site-keys.csv");
        // The keys file is many times the stations file: part way, the stations fit and the keys do not.
        alsoKept << disk.file(output == "stations CSV" ? "site-keys.csv" : "site.csv");
        QVERIFY(writeFile(alsoKept.first(), kOld));
        write = [&] {
            QSignalSpy failed(core.stationIo(), &StationIo::stationsExportFailed);
            core.stationIo()->exportStationsCsv(disk.file("site.csv"));
            return failed.isEmpty() ? QString() : failed.at(0).at(1).toString();
        };
    } else if (output == "results CSV") {
        kept = disk.file("results.csv");
        write = [&] {
            QSignalSpy failed(core.rounds(), &ProgrammerRounds::roundResultsExportFailed);
            core.rounds()->exportRoundResultsCsv(kept);
            return failed.isEmpty() ? QString() : failed.at(0).at(1).toString();
        };
    } else if (output == "template") {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        QVERIFY(QDir().mkpath(KeyTables::templateFolder()));
        kept = KeyTables::templatePath(QStringLiteral("Role"));
        write = [&] {
            QSignalSpy failed(core.keyTables(), &KeyTableEditor::keyTemplateFailed);
            core.keyTables()->saveKeyTemplate(QStringLiteral("CID 100"), QStringLiteral("Role"));
            return failed.isEmpty() ? QString() : failed.at(0).at(1).toString();
        };
    } else if (output == "template export") {
        QVERIFY(core.keyTables()->saveKeyTemplate(QStringLiteral("CID 100"), QStringLiteral("Role")));
        kept = disk.file("role.json");
        write = [&] {
            QSignalSpy failed(core.keyTables(), &KeyTableEditor::keyTemplateFailed);
            core.keyTables()->exportKeyTemplate(QStringLiteral("Role"), kept);
            return failed.isEmpty() ? QString() : failed.at(0).at(1).toString();
        };
    } else if (output == "PDF" || output == "HTML") {
        kept = disk.file(output == "PDF" ? "site.pdf" : "site.html");
        write = [&] {
            Report::TitlePage title;
            title.siteName = QStringLiteral("Site");
            const Report::Input input = Report::gather(core, title);
            QString error;
            const bool ok = output == "PDF" ? Report::writePdf(input, kept, &error, {})
                                            : Report::writeHtml(input, kept, &error, {});
            return ok ? QString() : (error.isEmpty() ? noSignal : error);
        };
    } else if (output == "SVG" || output == "PNG") {
        kept = disk.file(output == "SVG" ? "d.svg" : "d.png");
        write = [&] {
            const Diagram::Graph g = laidOutSite(m_site);
            QString error;
            const bool ok = output == "SVG" ? Diagram::exportSvg(g, kept, QStringLiteral("Site"), &error)
                                            : Diagram::exportPng(g, kept, &error);
            return ok ? QString() : (error.isEmpty() ? noSignal : error);
        };
    } else {
        QFAIL("unknown output");
    }
    QVERIFY(writeFile(kept, kOld));
    if (fill)
        QVERIFY(disk.fill());
    const QStringList before = entriesOf(folder);

    const QString reason = write();

    QCOMPARE(reason, QStringLiteral("No space left on device"));
    QCOMPARE(readFile(kept), kOld);
    QCOMPARE(entriesOf(folder), before);
    for (const QString &other : qAsConst(alsoKept))
        QCOMPARE(readFile(other), kOld);
}

int main(int argc, char *argv[])
{
    MountNamespace::enterAtStart();
    // Fonts and painting for the report and the diagram.
    QGuiApplication app(argc, argv);
    TestFileOutputs tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_file_outputs.moc"
