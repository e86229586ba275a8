#include "app/Startup.h"

#include "app/BenchProbe.h"
#include "app/DesktopSession.h"
#include "app/FirstFrame.h"
#include "app/GraphicsBackend.h"
#include "app/ReportExport.h"
#include "app/QuietWindow.h"
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/SaveDialogSuffix.h"
#include "app/SiteDiagramItem.h"
#include "app/StartArguments.h"
#include "bulk/AddressAssignment.h"
#include "bulk/NavigatorModel.h"
#include "site/OutsideReports.h"
#include "site/ProgrammerRows.h"
#include "site/SiteJournal.h"
#include "site/StationStateFilter.h"
#include "bulk/StationImport.h"
#include "core/AppCore.h"
#include "net/Receiver.h"
#include "project/CurrentRowProxy.h"
#include "project/GroupMemberUpdate.h"
#include "project/WordFilterProxy.h"
#include "project/ProjectLists.h"
#include "project/Recovery.h"
#include "project/ProjectCompare.h"

#include <QCoreApplication>
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QUrl>

#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <memory>

void registerReportTypes()
{
    qmlRegisterType<SiteDiagramItem>("Configurator.Report", 1, 0, "SiteDiagram");
    qmlRegisterType<ReportExport>("Configurator.Report", 1, 0, "ReportExport");
}

namespace {

// The widget file dialog QtQuick.Dialogs shows opens at a size that cuts
// its names, sizes and dates; it gets room for them when first shown.
class RoomyFileDialogs : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
                const QSize room(900, 560);
                if (dialog->width() < room.width() || dialog->height() < room.height())
                    dialog->resize(dialog->size().expandedTo(room));
                // Name, size, type, date: each as wide as its usual contents.
                if (auto *list = dialog->findChild<QTreeView *>()) {
                    const int widths[] = {330, 110, 130, 190};
                    for (int i = 0; i < 4 && i < list->header()->count(); ++i)
                        list->header()->resizeSection(i, std::max(list->header()->sectionSize(i), widths[i]));
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void publishContextObjects(QQmlContext *context, AppCore *appCore, RuTranslator *rusTrans, Receiver *receiver,
                           DesktopSession *session)
{
    // Every save dialog gives a name typed without a suffix its filter's.
    SaveDialogSuffix::installOnApplication();
    // The objects the documents create for themselves, each with the core.
    qmlRegisterType<NavigatorModel>("Configurator", 1, 0, "NavigatorModel");
    // The lists the documents show, each a model of the project's records.
    qmlRegisterType<StationListModel>("Configurator", 1, 0, "StationListModel");
    qmlRegisterType<GroupListModel>("Configurator", 1, 0, "GroupListModel");
    qmlRegisterType<GroupMembersModel>("Configurator", 1, 0, "GroupMembersModel");
    qmlRegisterType<GroupCandidatesModel>("Configurator", 1, 0, "GroupCandidatesModel");
    qmlRegisterType<AssignmentListModel>("Configurator", 1, 0, "AssignmentListModel");
    qmlRegisterType<CurrentRowProxy>("Configurator", 1, 0, "CurrentRowProxy");
    qmlRegisterType<WordFilterProxy>("Configurator", 1, 0, "WordFilterProxy");
    qmlRegisterType<OutsideReportsModel>("Configurator", 1, 0, "OutsideReportsModel");
    qmlRegisterType<ProgrammerRowsModel>("Configurator", 1, 0, "ProgrammerRowsModel");
    qmlRegisterType<StationImportPreview>("Configurator", 1, 0, "StationImportPreview");
    qmlRegisterType<AddressRangePreview>("Configurator", 1, 0, "AddressRangePreview");
    qmlRegisterType<ProjectCompare>("Configurator", 1, 0, "ProjectCompare");
    qmlRegisterType<FirstFrame>("Configurator", 1, 0, "FirstFrame");
    qmlRegisterType<QuietWindow>("Configurator", 1, 0, "QuietWindow");
    qmlRegisterType<GroupMemberUpdate>("Configurator", 1, 0, "GroupMemberUpdate");
    qmlRegisterType<StationStateFilter>("Configurator", 1, 0, "StationStateFilter");
    qmlRegisterUncreatableType<SiteJournal>("Configurator", 1, 0, "SiteJournal",
                                            QStringLiteral("the journal of appCore.journal"));
    qmlRegisterUncreatableType<AppCore>("Configurator", 1, 0, "AppCore", QStringLiteral("the context property appCore"));
    context->setContextProperty(QStringLiteral("appCore"), appCore);
    appCore->journal()->setProgram(QStringLiteral("configurator"), QStringLiteral(CONFIGURATOR_VERSION));
    context->setContextProperty(QStringLiteral("rusTrans"), rusTrans);
    context->setContextProperty(QStringLiteral("receiver"), receiver);
    // The one version number of the build (project(VERSION)), for the About box.
    context->setContextProperty(QStringLiteral("configuratorVersion"), QStringLiteral(CONFIGURATOR_VERSION));
    // Without a start-up's session (a test's documents): English, no start
    // file, nothing kept.
    if (!session)
        session = new DesktopSession(appCore, appCore);
    context->setContextProperty(QStringLiteral("desktopSession"), session);
    // The diagram and report types come with them: the documents that use
    // them are made on demand, under any engine that has the context objects.
    registerReportTypes();
}

int runApplication(int argc, char *argv[])
{
    // The arguments first, on a copy of argv: --help and --version answer
    // here, before anything needs a display or binds the stations' port.
    const QStringList arguments = StartArguments::fromArgv(argc, argv);
    const StartArguments::Outcome start = StartArguments::read(arguments);
    const int answered = StartArguments::answer(start, QFileInfo(arguments.value(0)).fileName(),
                                                DesktopSession::systemPrefersRussian());
    if (answered >= 0)
        return answered;

    // Then the objects, in their fixed order.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    Receiver receiver;
    // A QApplication (not a QGuiApplication): QtQuick.Dialogs then shows the
    // platform's file dialog, or QFileDialog, instead of its bare QML one.
    QApplication app(argc, argv);
    app.installEventFilter(new RoomyFileDialogs(&app));
    // The scene graph is chosen before the engine and the first window.
    GraphicsBackend::choose();
    QQmlApplicationEngine engine;
    AppCore appCore; // its jobs run on timers: the windows stay usable while they run

    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
    // The menu entry the windows belong to (Wayland's app id, the X11 task bars').
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zelmar.configurator"));

    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    RuTranslator rusTrans(&app);
    // The language kept from the last run (or the system's, at the first),
    // in place before the documents are made.
    DesktopSession session(&appCore);
    session.startIn(DesktopSession::startLanguage(), &rusTrans);
    session.setStartFile(start.file);

    const QUrl url(QStringLiteral("qrc:/main.qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [url](QObject *obj, const QUrl &objUrl) {
            if (!obj && url == objUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);

    // What the benchmarks ask for, when they ask (nothing otherwise).
    BenchProbe::install(engine);

    // The receiver's acknowledgements reach the core through the main
    // window's handlers (appCore.acknowledgements); what the stations report
    // taken goes into this run's log for the report as well.
    publishContextObjects(engine.rootContext(), &appCore, &rusTrans, &receiver, &session);
    QObject::connect(&receiver, &Receiver::statusConfigurationLoad, appCore.runLog(), &RunLog::noteConfigurationAccepted);
    QObject::connect(&receiver, &Receiver::statusFirmwareLoad, appCore.runLog(), &RunLog::noteFirmwareAccepted);
    // Unsaved changes are kept from now on; the main window offers what an
    // earlier run left.
    appCore.recovery()->start(Recovery::defaultFolder());
    engine.load(url);
    return app.exec();
}
