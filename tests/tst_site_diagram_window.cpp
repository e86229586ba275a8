// The site diagram window and the report export window with the real
// documents: the diagram opens on the station the navigator last opened,
// follows the search field, grows, folds, lays out the whole site on its
// thread, and a click on a station asks the navigator to select it; the
// export window writes the report. SCREENSHOTS=dir saves the windows
// (under Xvfb; the offscreen platform grabs nothing).
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/SiteDiagramItem.h"
#include "Builders.h"
#include "core/AppCore.h"
#include "DocumentHost.h"
#include "QuickDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace Kit;

namespace {

// Does nothing unless SCREENSHOTS names a directory. The wait of 300 ms gives the window time to
// draw before it is grabbed. The result of save() is not used, so a picture that cannot be written
// does not fail a test.
void shoot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(300);
    window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every tool of the header lies inside the window, whatever the language.
bool toolsInside(QQuickWindow *window)
{
    // These are the objectName values in the QML document; a renamed tool makes the check false.
    // Positions are mapped to the scene because a tool's own x is relative to its parent. Just the
    // left and right edges are compared with the window.
    for (const char *name : {"diagramSearch", "diagramShowButton", "diagramFollow", "diagramGrowButton",
                             "diagramWholeButton", "diagramSvgButton", "diagramPngButton"}) {
        QQuickItem *tool = Quick::item(window, QString::fromLatin1(name));
        if (!tool)
            return false;
        const QPointF right = tool->mapToScene(QPointF(tool->width(), tool->height()));
        if (right.x() > window->width() || tool->mapToScene(QPointF(0, 0)).x() < 0) {
            qWarning("%s ends at %g of %d", name, right.x(), window->width());
            return false;
        }
    }
    return true;
}

} // namespace

// Each test fills an AppCore, hands it to a DocumentHost that opens a QML window, and then works
// the window by clicks and typed text through the Quick helpers. Results are read from the diagram
// item, from signals of the core or from files on disk.
class TestSiteDiagramWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOnTheSelectedStationAndSelectsOnClick();
    void searchGrowFoldAndWholeSite();
    void reportExportWritesTheFile();
    void russianWindows();
    void toolsStayInsideTheWindow();

private:
    // A member, so that the directory lasts through all the tests and is deleted with the test
    // object.
    QTemporaryDir m_config;
};

// Qt Test calls this slot once before the others, so the variable is set before the first window
// opens.
void TestSiteDiagramWindow::initTestCase()
{
    // File dialogs keep their size in the user's settings.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestSiteDiagramWindow::opensOnTheSelectedStationAndSelectsOnClick()
{
    AppCore core;
    const ProjectDocument p = smallSite();
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    core.sendCurrentIndexOfDigitalStation(0, "CID 100");
    DocumentHost host(&core);
    QQuickWindow *window = host.openWindow("qrc:/site_diagram.qml");
    QVERIFY(window);
    auto *diagram = qobject_cast<SiteDiagramItem *>(Quick::item(window, "diagram"));
    QVERIFY(diagram);
    QCOMPARE(diagram->centre(), QStringLiteral("CID 100"));
    QVERIFY(diagram->nodeCount() >= 3);
    shoot(window, "diagram-small");

    QSignalSpy selected(core.project(), &Project::showStationRequested);
    const QPointF gate = diagram->nodePosition("CID 101");
    QVERIFY(gate.x() >= 0);
    Quick::click(diagram, gate);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toInt(), 1);
    QCOMPARE(selected.first().at(1).toString(), QStringLiteral("CID 101"));

    // The navigator opening a station moves the diagram there.
    core.sendCurrentIndexOfDigitalStation(2, "CID 102");
    QCOMPARE(diagram->centre(), QStringLiteral("CID 102"));
}

void TestSiteDiagramWindow::searchGrowFoldAndWholeSite()
{
    AppCore core;
    ProjectDocument p = site(300, 32);
    // A group of 80: more new neighbours than a picture shows unfolded.
    p.groups.append(group("Everyone", "GR 999", members(p.stations.mid(0, 80))));
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    DocumentHost host(&core);
    QQuickWindow *window = host.openWindow("qrc:/site_diagram.qml");
    QVERIFY(window);
    auto *diagram = qobject_cast<SiteDiagramItem *>(Quick::item(window, "diagram"));
    QVERIFY(diagram);
    QCOMPARE(diagram->nodeCount(), 0);

    Quick::typeInto(Quick::item(window, "diagramSearch"), "Hall 42");
    Quick::click(Quick::item(window, "diagramShowButton"));
    QCOMPARE(diagram->centre(), QStringLiteral("CID 141"));
    const int first = diagram->nodeCount();
    QVERIFY(first > 5);
    shoot(window, "diagram-station");

    Quick::click(Quick::item(window, "diagramGrowButton"));
    QCOMPARE(diagram->depth(), 2);
    QVERIFY(diagram->nodeCount() > first);
    // The big group's members are folded into one node, which opens on a click.
    Quick::typeInto(Quick::item(window, "diagramSearch"), "Everyone");
    Quick::click(Quick::item(window, "diagramShowButton"));
    QCOMPARE(diagram->centre(), QStringLiteral("GR 999"));
    int folded = 0;
    QString foldedOf;
    for (const Diagram::Node &n : diagram->graph().nodes)
        if (n.kind == Diagram::NodeKind::Folded) {
            ++folded;
            foldedOf = n.foldedOf;
        }
    QCOMPARE(folded, 1);
    QCOMPARE(diagram->nodeCount(), 2);
    Quick::click(diagram, diagram->nodePosition(QLatin1Char('+') + foldedOf));
    QCOMPARE(diagram->nodeCount(), 81);
    shoot(window, "diagram-grown");

    QTemporaryDir dir;
    QVERIFY(diagram->exportSvg(QUrl::fromLocalFile(dir.filePath("d.svg")).toString()));
    QVERIFY(diagram->exportPng(dir.filePath("d.png")));
    QVERIFY(QFileInfo(dir.filePath("d.svg")).size() > 1000);
    QVERIFY(QFileInfo(dir.filePath("d.png")).size() > 1000);

    Quick::click(Quick::item(window, "diagramWholeButton"));
    QVERIFY(diagram->busy());
    QTRY_VERIFY_WITH_TIMEOUT(!diagram->busy(), 120000);
    QVERIFY(diagram->wholeSite());
    QCOMPARE(diagram->nodeCount(), 331);
    shoot(window, "diagram-whole");

    // A click in the whole site selects the station and keeps the picture,
    // also when the navigator then opens the station.
    QSignalSpy selected(core.project(), &Project::showStationRequested);
    diagram->fit();
    const QPointF hall = diagram->nodePosition("CID 150");
    QVERIFY(hall.x() >= 0 && hall.y() >= 0);
    Quick::click(diagram, hall);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(1).toString(), QStringLiteral("CID 150"));
    QCOMPARE(diagram->selected(), QStringLiteral("CID 150"));
    core.sendCurrentIndexOfDigitalStation(50, "CID 150");
    QVERIFY(diagram->wholeSite());
    QCOMPARE(diagram->nodeCount(), 331);
    QCOMPARE(diagram->selected(), QStringLiteral("CID 150"));
    shoot(window, "diagram-whole-selected");
    // The navigator opening another station marks that one.
    core.sendCurrentIndexOfDigitalStation(7, "CID 107");
    QVERIFY(diagram->wholeSite());
    QCOMPARE(diagram->selected(), QStringLiteral("CID 107"));

    // Stop drops the result; the picture stays as it was.
    Quick::click(Quick::item(window, "diagramWholeButton"));
    Quick::click(Quick::item(window, "diagramStopButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!diagram->busy(), 120000);
    QVERIFY(diagram->wholeSite());
    QCOMPARE(diagram->nodeCount(), 331);
}

void TestSiteDiagramWindow::reportExportWritesTheFile()
{
    AppCore core;
    const ProjectDocument p = smallSite();
    core.listOfStations = p.stations;
    core.listOfGroups = p.groups;
    DocumentHost host(&core);
    QQuickWindow *window = host.openWindow("qrc:/report_export.qml");
    QVERIFY(window);
    Quick::typeInto(Quick::item(window, "reportSite"), "Depot");
    Quick::typeInto(Quick::item(window, "reportCustomer"), "City");
    shoot(window, "report-export");
    QTemporaryDir dir;
    Quick::call(window, "exportTo", QUrl::fromLocalFile(dir.filePath("site")).toString(), false);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("site.pdf")), 20000);
    QTRY_VERIFY(Quick::item(window, "reportResult")->property("text").toString().contains("site.pdf"));
    Quick::call(window, "exportTo", QUrl::fromLocalFile(dir.filePath("site")).toString(), true);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("site.html")), 20000);

    // The project's customer and author come back for its next report;
    // another project starts with its own.
    core.newProject = false;
    core.listOfRecentFiles[0] = dir.filePath("depot.json");
    QQuickWindow *first = host.openWindow("qrc:/report_export.qml");
    QCOMPARE(Quick::item(first, "reportSite")->property("text").toString(), QStringLiteral("depot"));
    Quick::typeInto(Quick::item(first, "reportCustomer"), "Harbour Authority");
    Quick::typeInto(Quick::item(first, "reportAuthor"), "I. Petrova");
    Quick::call(first, "exportTo", QUrl::fromLocalFile(dir.filePath("depot")).toString(), false);
    QTRY_VERIFY_WITH_TIMEOUT(Quick::item(first, "reportResult")->property("text").toString().contains("depot.pdf"), 20000);
    first->close();
    QQuickWindow *again = host.openWindow("qrc:/report_export.qml");
    QCOMPARE(Quick::item(again, "reportSite")->property("text").toString(), QStringLiteral("depot"));
    QCOMPARE(Quick::item(again, "reportCustomer")->property("text").toString(), QStringLiteral("Harbour Authority"));
    QCOMPARE(Quick::item(again, "reportAuthor")->property("text").toString(), QStringLiteral("I. Petrova"));
    again->close();
    core.listOfRecentFiles[0] = dir.filePath("yard.json");
    QQuickWindow *other = host.openWindow("qrc:/report_export.qml");
    QCOMPARE(Quick::item(other, "reportSite")->property("text").toString(), QStringLiteral("yard"));
    QCOMPARE(Quick::item(other, "reportCustomer")->property("text").toString(), QString());
}

void TestSiteDiagramWindow::russianWindows()
{
    {
        AppCore core;
        const ProjectDocument p = smallSite();
        core.listOfStations = p.stations;
        core.listOfGroups = p.groups;
        core.sendCurrentIndexOfDigitalStation(0, "CID 100");
        DocumentHost host(&core);
        // As the language menu does it: the Russian catalogue over the English plurals.
        host.translator()->updateLanguage(RuLang::RUS);
        QQuickWindow *window = host.openWindow("qrc:/site_diagram.qml");
        QVERIFY(window);
        QCOMPARE(window->title(), QString::fromUtf8("Схема объекта"));
        // The counts at the foot in Russian too.
        QVERIFY2(Quick::item(window, "diagramStatus")->property("text").toString().contains(QString::fromUtf8("1 шаг: 3 узла")),
                 qPrintable(Quick::item(window, "diagramStatus")->property("text").toString()));
        shoot(window, "diagram-ru");
        QQuickWindow *report = host.openWindow("qrc:/report_export.qml");
        QVERIFY(report);
        QCOMPARE(report->title(), QString::fromUtf8("Экспорт отчёта"));
        shoot(report, "report-export-ru");
        host.translator()->updateLanguage(RuLang::ENG);
    }
}

void TestSiteDiagramWindow::toolsStayInsideTheWindow()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
    // English comes first, because the translator is installed in the second pass and stays until
    // the loop ends. Each pass opens a new window, so its texts are in the language of that pass.
    for (const bool russian : {false, true}) {
        if (russian)
            QVERIFY(QCoreApplication::installTranslator(&translator));
        AppCore core;
        const ProjectDocument p = smallSite();
        core.listOfStations = p.stations;
        core.listOfGroups = p.groups;
        DocumentHost host(&core);
        QQuickWindow *window = host.openWindow("qrc:/site_diagram.qml");
        QVERIFY(window);
        // The width is pinned because the check on the tools means something only at a known size;
        // a wider window would hide a header that is too long.
        QCOMPARE(window->width(), 1100);
        // Retried, since the positions of the tools are settled by the QML layout after the window
        // opens.
        QTRY_VERIFY(toolsInside(window));
        // The diagram keeps the room the tools leave.
        QQuickItem *diagram = Quick::item(window, "diagram");
        QVERIFY(diagram->height() > 500);
    }
    QCoreApplication::removeTranslator(&translator);
}

// The tests open real Qt Quick windows, so the main function has to create a GUI application.
QTEST_MAIN(TestSiteDiagramWindow)
#include "tst_site_diagram_window.moc"
