// Start-up: the exit code when the main document cannot be created, the
// context objects seen from a document's first bindings, the language objects.
#include "app/GraphicsBackend.h"
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "core/AppCore.h"
#include "net/Receiver.h"
#include "NetNamespace.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSignalSpy>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void exitsWithMinusOneWithoutTheMainDocument();
    void applicationStartsAndShowsItsWindow();
    void contextObjectsAreSetBeforeTheFirstBindings();
    void languageCodes();
    void updateLanguageAlwaysAnnounces();
    void russianCatalogueIsLoaded();
    void setCurrentLanguage_data();
    void setCurrentLanguage();
    void softwareRasterizers_data();
    void softwareRasterizers();
    void sceneGraphChoice_data();
    void sceneGraphChoice();
    void startsWhereNoOpenGLContextCanBeMade();
};

static QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    return env;
}

void TestStartup::exitsWithMinusOneWithoutTheMainDocument()
{
    QProcess probe;
    probe.setProcessEnvironment(offscreen());
    probe.setWorkingDirectory(QDir::tempPath());
    probe.start(QStringLiteral(STARTUP_PROBE), QStringList());
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 255); // -1 as a process exit status
}

void TestStartup::applicationStartsAndShowsItsWindow()
{
    QTemporaryDir cwd;
    QProcess app;
    QProcessEnvironment env = offscreen();
    // The file dialogs keep their size in the settings: not in the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), cwd.path());
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(cwd.path());
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(CONFIGURATOR_BINARY), QStringList());
    QVERIFY(app.waitForStarted());
    // Still running after the main document was loaded: nothing failed.
    QVERIFY2(!app.waitForFinished(3000), app.readAll().constData());
    const QByteArray output = app.readAll();
    QVERIFY2(!output.contains("Error") && !output.contains("is not a type"), output.constData());
    app.kill();
    app.waitForFinished();
}

void TestStartup::contextObjectsAreSetBeforeTheFirstBindings()
{
    QQmlApplicationEngine engine;
    AppCore core;
    Receiver receiver;
    RuTranslator translator(QCoreApplication::instance());
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(engine.rootContext(), &core, &translator, &receiver);

    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport RuLang 1.0\n"
                      "QtObject { property string seen: typeof appCore + typeof rusTrans + typeof receiver;"
                      " property int eng: RuLang.ENG; property int rus: RuLang.RUS;"
                      " property bool counters: appCore.listOfStations === undefined }",
                      QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("seen").toString(), QStringLiteral("objectobjectobject"));
    QCOMPARE(object->property("eng").toInt(), 31);
    QCOMPARE(object->property("rus").toInt(), 96);
}

void TestStartup::languageCodes()
{
    QCOMPARE(int(RuLang::ENG), int(QLocale::English));
    QCOMPARE(int(RuLang::RUS), int(QLocale::Russian));
}

void TestStartup::updateLanguageAlwaysAnnounces()
{
    RuTranslator translator(QCoreApplication::instance());
    QSignalSpy spy(&translator, &RuTranslator::languageChanged);
    translator.updateLanguage(RuLang::ENG); // nothing installed yet: still announced
    translator.updateLanguage(RuLang::RUS);
    translator.updateLanguage(RuLang::RUS); // the same again: announced again
    translator.updateLanguage(5);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(2).at(0).toInt(), 1);
    QCOMPARE(spy.at(3).at(0).toInt(), 0);
    QCOMPARE(translator.emptyString(), QString());
}

void TestStartup::russianCatalogueIsLoaded()
{
    RuTranslator translator(QCoreApplication::instance());
    const char *title = "Software configurator (version from 01.2023)";
    translator.updateLanguage(RuLang::RUS);
    const QString russian = QCoreApplication::translate("main", title);
    QVERIFY2(russian != QLatin1String(title), qPrintable(russian));
    translator.updateLanguage(RuLang::ENG);
    QCOMPARE(QCoreApplication::translate("main", title), QString::fromLatin1(title));
}

void TestStartup::setCurrentLanguage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("state");
    QTest::newRow("Russian") << 96 << 1;
    QTest::newRow("English") << 31 << 0;
    QTest::newRow("anything else changes nothing") << 5 << 1;
}

void TestStartup::setCurrentLanguage()
{
    QFETCH(int, code);
    QFETCH(int, state);
    AppCore core;
    QCOMPARE(core.languageState, 0);
    if (code == 5)
        core.setCurrentLanguage(96);
    core.setCurrentLanguage(code);
    QCOMPARE(core.languageState, state);
}

void TestStartup::softwareRasterizers_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<bool>("software");
    QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
    QTest::newRow("softpipe") << "softpipe" << true;
    QTest::newRow("swrast") << "Gallium 0.4 on swrast" << true;
    QTest::newRow("old Mesa's") << "Software Rasterizer" << true;
    QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
    QTest::newRow("AMD") << "AMD Radeon Vega 8 Graphics (raven, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)" << false;
    QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1050/PCIe/SSE2" << false;
    QTest::newRow("virgl") << "virgl (Intel(R) UHD Graphics 630)" << false;
}

void TestStartup::softwareRasterizers()
{
    QFETCH(QString, renderer);
    QFETCH(bool, software);
    QCOMPARE(GraphicsBackend::isSoftwareRasterizer(renderer), software);
}

Q_DECLARE_METATYPE(GraphicsBackend::Choice)

void TestStartup::sceneGraphChoice_data()
{
    using GraphicsBackend::Choice;
    QTest::addColumn<QString>("user");       // QT_QUICK_BACKEND
    QTest::addColumn<QString>("setting");    // graphics/backend
    QTest::addColumn<bool>("gpuDevice");
    QTest::addColumn<QString>("renderer");   // empty: no context
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<bool>("asked");         // whether the renderer was asked for
    const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    const QString intel = QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    QTest::newRow("auto, llvmpipe") << "" << "" << true << llvmpipe << Choice::Software << true;
    QTest::newRow("auto, a GPU") << "" << "" << true << intel << Choice::OpenGL << true;
    QTest::newRow("auto written out") << "" << "Auto" << true << intel << Choice::OpenGL << true;
    QTest::newRow("auto, no GPU device: not asked") << "" << "auto" << false << intel << Choice::Software << false;
    QTest::newRow("auto, no context") << "" << "" << true << "" << Choice::Software << true;
    QTest::newRow("setting software on a GPU") << "" << "software" << true << intel << Choice::Software << false;
    QTest::newRow("setting opengl on llvmpipe") << "" << "opengl" << true << llvmpipe << Choice::OpenGL << false;
    QTest::newRow("setting OpenGL, any case") << "" << " OpenGL " << false << "" << Choice::OpenGL << false;
    QTest::newRow("unknown setting counts as auto") << "" << "vulkan" << true << llvmpipe << Choice::Software << true;
    QTest::newRow("the user's variable wins over the setting")
        << "opengl" << "software" << true << llvmpipe << Choice::UserEnvironment << false;
    QTest::newRow("the user's variable wins over the renderer")
        << "software" << "" << true << intel << Choice::UserEnvironment << false;
}

void TestStartup::sceneGraphChoice()
{
    QFETCH(QString, user);
    QFETCH(QString, setting);
    QFETCH(bool, gpuDevice);
    QFETCH(QString, renderer);
    QFETCH(GraphicsBackend::Choice, choice);
    QFETCH(bool, asked);
    bool wasAsked = false;
    const GraphicsBackend::Decision d = GraphicsBackend::decide(user, setting, gpuDevice, [&] {
        wasAsked = true;
        return renderer;
    });
    QCOMPARE(d.choice, choice);
    QCOMPARE(wasAsked, asked);
    QVERIFY(!d.why.isEmpty());
}

// Where no OpenGL context can be made (here: the offscreen platform without
// a display), the software scene graph draws the window: Qt Quick's default
// would abort on "Failed to create OpenGL context".
void TestStartup::startsWhereNoOpenGLContextCanBeMade()
{
    QTemporaryDir cwd;
    QProcess app;
    QProcessEnvironment env = offscreen();
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), cwd.path());
    env.insert(QStringLiteral("CONFIGURATOR_QUIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(cwd.path());
    app.start(QStringLiteral(CONFIGURATOR_BINARY), QStringList());
    QVERIFY(app.waitForStarted());
    QVERIFY2(app.waitForFinished(20000), "the window's first frame did not come");
    const QByteArray err = app.readAllStandardError();
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QVERIFY2(app.exitCode() == 0, err.constData());
    QCOMPARE(app.readAllStandardOutput(), QByteArray("first frame\n"));
    QVERIFY2(err.contains("Scene graph: software"), err.constData());
}

// In a network namespace of its own: the receiver, here and in the
// application this test starts, joins the stations' multicast group, which
// must not happen on the machine's own network.
NETNS_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
