// Start-up: the exit code when the main document cannot be created, the
// context objects seen from a document's first bindings, the language objects;
// the arguments read before anything is made (--help and --version with no
// display and the stations' port taken, a project named on the command
// line), and the language kept between runs; the scene graph's choice.
#include "app/DesktopSession.h"
#include "app/GraphicsBackend.h"
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/StartArguments.h"
#include "app/Startup.h"
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "net/Receiver.h"
#include "NetNamespace.h"
#include "ProgramSettings.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSettings>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

// Some of these tests call the start-up functions directly in this process; others run a built
// program through QProcess and judge it by its exit code, its output and the files it leaves. A
// slot ending in _data fills a table for the slot of the same name, which Qt Test then runs once
// for each row. Settings written in this process go to m_settings and stay there from one test to
// the next, so a test that depends on a kept value has to set or remove it first.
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

    // Qt Test finds this slot by its name and runs it once before the first test, wherever it is
    // declared.
    void initTestCase();
    void readsItsArguments_data();
    void readsItsArguments();
    void answersBeforeAnythingIsMade_data();
    void answersBeforeAnythingIsMade();
    void badUsageEndsWithStatusTwo_data();
    void badUsageEndsWithStatusTwo();
    void opensTheProjectItIsGiven_data();
    void opensTheProjectItIsGiven();
    void startLanguage_data();
    void startLanguage();
    void languageIsKeptForTheNextStart();
    void testKitNamesTheSetting();

private:
    // Holds this process's settings files for as long as the test object lives; the directory is
    // deleted with it.
    QTemporaryDir m_settings;
};

void TestStartup::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so none of them runs with its
    // settings in an unknown place.
    QVERIFY(m_settings.isValid());
    // This process's own settings (the language kept), never the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    // setPath() covers one format per call and does not affect QSettings objects that already
    // exist, so both calls come before any test makes one.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

// Starts from the whole system environment, so that a child still finds its libraries and paths,
// and replaces just the two variables that pick the platform plugin and the scene graph. A child
// run with it needs no display.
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
    // The wait also returns false when the program could not be started at all, so a missing probe
    // fails here and not at the exit code.
    QVERIFY(probe.waitForFinished(20000));
    // An exit code means something only after a normal exit, so a crash has to be ruled out first.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 255); // -1 as a process exit status
}

void TestStartup::applicationStartsAndShowsItsWindow()
{
    // Declared before the process, so it is destroyed after it: the directory is not removed while
    // the program may still be using it.
    QTemporaryDir cwd;
    QProcess app;
    // The file dialogs keep their size in the settings: not in the user's.
    app.setProcessEnvironment(Kit::programEnvironment(cwd.path()));
    app.setWorkingDirectory(cwd.path());
    // QML reports its errors on standard error; merging the channels lets a single readAll() below
    // return them along with standard output.
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(CONFIGURATOR_BINARY), QStringList());
    QVERIFY(app.waitForStarted());
    // Still running after the main document was loaded: nothing failed.
    QVERIFY2(!app.waitForFinished(3000), app.readAll().constData());
    // A QML document can report a bad type and the process still go on running, so staying alive
    // is not enough and the text gathered during the three seconds is searched too.
    const QByteArray output = app.readAll();
    QVERIFY2(!output.contains("Error") && !output.contains("is not a type"), output.constData());
    // The program would go on running by itself; waiting after the kill lets it be gone before its
    // directory is removed.
    app.kill();
    app.waitForFinished();
}

void TestStartup::contextObjectsAreSetBeforeTheFirstBindings()
{
    QQmlApplicationEngine engine;
    AppCore core;
    Receiver receiver;
    RuTranslator translator(QCoreApplication::instance());
    // Without this registration the "import RuLang 1.0" in the document below would not resolve
    // and create() would return null.
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    // Has to come before create(): the bindings are first evaluated there, and a name not yet set
    // in the context would give "undefined" from typeof.
    publishContextObjects(engine.rootContext(), &core, &translator, &receiver);

    QQmlComponent component(&engine);
    // The three typeof results are joined into one string, so a failure shows which object was
    // absent: without the translator it would read "objectundefinedobject".
    component.setData("import QtQuick 2.15\nimport RuLang 1.0\n"
                      "QtObject { property string seen: typeof appCore + typeof rusTrans + typeof receiver;"
                      " property int eng: RuLang.ENG; property int rus: RuLang.RUS;"
                      " property bool counters: appCore.listOfStations === undefined }",
                      QUrl());
    // create() passes ownership to the caller. The scoped pointer, declared last, deletes the
    // object before the component and the engine go.
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("seen").toString(), QStringLiteral("objectobjectobject"));
    // Written as plain numbers because this is what QML sees; languageCodes() ties the same two
    // values to QLocale.
    QCOMPARE(object->property("eng").toInt(), 31);
    QCOMPARE(object->property("rus").toInt(), 96);
}

// The codes travel as plain ints through updateLanguage() and setCurrentLanguage(), so a changed
// enum value would not stop the build; this comparison catches it.
void TestStartup::languageCodes()
{
    QCOMPARE(int(RuLang::ENG), int(QLocale::English));
    QCOMPARE(int(RuLang::RUS), int(QLocale::Russian));
}

void TestStartup::updateLanguageAlwaysAnnounces()
{
    RuTranslator translator(QCoreApplication::instance());
    // The signal's first argument is the language state, 1 for Russian and 0 otherwise, and not
    // the code that was passed in.
    QSignalSpy spy(&translator, &RuTranslator::languageChanged);
    translator.updateLanguage(RuLang::ENG); // nothing installed yet: still announced
    translator.updateLanguage(RuLang::RUS);
    translator.updateLanguage(RuLang::RUS); // the same again: announced again
    // 5 is neither of the two codes. The translator announces state 0 for it, whereas
    // AppCore::setCurrentLanguage() leaves its state alone for the same number.
    translator.updateLanguage(5);
    // Four calls, four signals: neither a repeated language nor an unknown code is filtered out.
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
    // The source text is also the key of the lookup. translate() returns it unchanged when no
    // catalogue has an entry, so a different result proves that the catalogue was loaded and holds
    // this title.
    const char *title = "Software configurator (version from 01.2023)";
    translator.updateLanguage(RuLang::RUS);
    const QString russian = QCoreApplication::translate("main", title);
    QVERIFY2(russian != QLatin1String(title), qPrintable(russian));
    // Switching back must take the catalogue out of use again, not just announce English.
    translator.updateLanguage(RuLang::ENG);
    QCOMPARE(QCoreApplication::translate("main", title), QString::fromLatin1(title));
}

void TestStartup::setCurrentLanguage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("state");
    QTest::newRow("Russian") << 96 << 1;
    QTest::newRow("English") << 31 << 0;
    // The expected 1 is the Russian state that the test sets up before it passes 5.
    QTest::newRow("anything else changes nothing") << 5 << 1;
}

void TestStartup::setCurrentLanguage()
{
    QFETCH(int, code);
    QFETCH(int, state);
    AppCore core;
    QCOMPARE(core.languageState, 0);
    // Starting from Russian makes "changes nothing" visible: a reset to the initial state would
    // give 0 where the row expects 1.
    if (code == 5)
        core.setCurrentLanguage(96);
    core.setCurrentLanguage(code);
    QCOMPARE(core.languageState, state);
}

// The names are whole renderer strings as OpenGL reports them, with versions and hardware details
// around the part that matters, so the check has to find a software rasterizer inside a longer
// text.
void TestStartup::softwareRasterizers_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<bool>("software");
    QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
    QTest::newRow("softpipe") << "softpipe" << true;
    QTest::newRow("swrast") << "Gallium 0.4 on swrast" << true;
    QTest::newRow("old Mesa's") << "Software Rasterizer" << true;
    QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
    // Contains "LLVM 15.0.6" just as the llvmpipe row does, yet names a real GPU: the word LLVM
    // alone must not decide.
    QTest::newRow("AMD") << "AMD Radeon Vega 8 Graphics (raven, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)" << false;
    QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1050/PCIe/SSE2" << false;
    // virgl hands the drawing to the host's GPU, so it counts as hardware although the machine is
    // virtual.
    QTest::newRow("virgl") << "virgl (Intel(R) UHD Graphics 630)" << false;
}

void TestStartup::softwareRasterizers()
{
    QFETCH(QString, renderer);
    QFETCH(bool, software);
    QCOMPARE(GraphicsBackend::isSoftwareRasterizer(renderer), software);
}

// Lets Choice be stored in a QVariant, which addColumn<Choice>() and QFETCH need. It must stand at
// global scope and before their first use.
Q_DECLARE_METATYPE(GraphicsBackend::Choice)

void TestStartup::sceneGraphChoice_data()
{
    using GraphicsBackend::Choice;
    QTest::addColumn<QString>("user");       // QT_QUICK_BACKEND
    QTest::addColumn<QString>("setting");    // graphics/backend
    QTest::addColumn<bool>("gpuDevice");
    QTest::addColumn<QString>("renderer");   // empty: no context
    QTest::addColumn<Choice>("choice");
    // Separates a decision made from the variable, the setting or the missing device from one that
    // needed the renderer's name.
    QTest::addColumn<bool>("asked");         // whether the renderer was asked for
    const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    const QString intel = QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    QTest::newRow("auto, llvmpipe") << "" << "" << true << llvmpipe << Choice::Software << true;
    QTest::newRow("auto, a GPU") << "" << "" << true << intel << Choice::OpenGL << true;
    QTest::newRow("auto written out") << "" << "Auto" << true << intel << Choice::OpenGL << true;
    // The renderer column names a real GPU on purpose: the answer is still Software, because
    // without a GPU device the callback is not called and the name is never seen.
    QTest::newRow("auto, no GPU device: not asked") << "" << "auto" << false << intel << Choice::Software << false;
    // An empty name stands for a context that could not be made, and auto then falls back to
    // software after having asked.
    QTest::newRow("auto, no context") << "" << "" << true << "" << Choice::Software << true;
    QTest::newRow("setting software on a GPU") << "" << "software" << true << intel << Choice::Software << false;
    QTest::newRow("setting opengl on llvmpipe") << "" << "opengl" << true << llvmpipe << Choice::OpenGL << false;
    // The setting is trimmed and compared without regard to case, and a forced opengl holds even
    // with no GPU device and no context.
    QTest::newRow("setting OpenGL, any case") << "" << " OpenGL " << false << "" << Choice::OpenGL << false;
    QTest::newRow("unknown setting counts as auto") << "" << "vulkan" << true << llvmpipe << Choice::Software << true;
    // Any value in the variable gives UserEnvironment: here it says opengl, in the next row
    // software, and the choice is the same.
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
    // The renderer is passed as a callback, so decide() can settle the matter without asking for
    // it. The lambda records whether it was called.
    const GraphicsBackend::Decision d = GraphicsBackend::decide(user, setting, gpuDevice, [&] {
        wasAsked = true;
        return renderer;
    });
    QCOMPARE(d.choice, choice);
    QCOMPARE(wasAsked, asked);
    // Every row must come with a reason, including those where the renderer was not asked for.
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
    // offscreen() has just set this variable. Left in, it would count as the user's own choice and
    // the program would not have to decide for itself.
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // QSettings on Linux looks for its files under this directory, so a graphics setting kept by
    // the user cannot steer the choice either.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), cwd.path());
    // With this variable the program is expected to print "first frame" and end by itself, so the
    // test needs neither a fixed pause nor a kill.
    env.insert(QStringLiteral("CONFIGURATOR_QUIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(cwd.path());
    app.start(QStringLiteral(CONFIGURATOR_BINARY), QStringList());
    QVERIFY(app.waitForStarted());
    QVERIFY2(app.waitForFinished(20000), "the window's first frame did not come");
    // The channels stay separate in this test: standard output is compared whole below, while the
    // scene graph's line is looked for on standard error.
    const QByteArray err = app.readAllStandardError();
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QVERIFY2(app.exitCode() == 0, err.constData());
    QCOMPARE(app.readAllStandardOutput(), QByteArray("first frame\n"));
    QVERIFY2(err.contains("Scene graph: software"), err.constData());
}

// --- the arguments -------------------------------------------------------------------------

void TestStartup::readsItsArguments_data()
{
    using Outcome = StartArguments::Outcome;
    QTest::addColumn<QStringList>("arguments");
    // Kept as int, so that the enum needs no metatype declaration of its own.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("file");
    // A relative name is completed with the directory the reader runs in: "site.json" becomes here
    // + "/site.json".
    const QString here = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{} << int(Outcome::Start) << QString();
    QTest::newRow("a project, made absolute") << QStringList{"site.json"} << int(Outcome::Start) << here + "/site.json";
    QTest::newRow("an absolute path") << QStringList{"/srv/sites/a b.json"} << int(Outcome::Start)
                                      << QStringLiteral("/srv/sites/a b.json");
    // A file URL is turned into a local path and its escapes are decoded, so %20 comes out as a
    // space.
    QTest::newRow("a file URL") << QStringList{"file:///srv/sites/a%20b.json"} << int(Outcome::Start)
                                << QStringLiteral("/srv/sites/a b.json");
    QTest::newRow("a Cyrillic name") << QStringList{"/srv/Объект.json"} << int(Outcome::Start)
                                     << QStringLiteral("/srv/Объект.json");
    // Qt's own options and their values are not taken for the file.
    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen", "site.json"} << int(Outcome::Start)
                                         << here + "/site.json";
    QTest::newRow("--platform=offscreen") << QStringList{"--platform=offscreen", "site.json"} << int(Outcome::Start)
                                          << here + "/site.json";
    // -style takes the next argument as its value and -reverse takes none, so "fusion" is skipped
    // and "/p.json" is the file. Mixing the two kinds up would give a wrong file or one file too
    // many.
    QTest::newRow("-style fusion -reverse") << QStringList{"-style", "fusion", "-reverse", "/p.json"}
                                            << int(Outcome::Start) << QStringLiteral("/p.json");
    QTest::newRow("-qmljsdebugger=") << QStringList{"-qmljsdebugger=port:3768", "/p.json"} << int(Outcome::Start)
                                     << QStringLiteral("/p.json");
    // After "--" nothing is read as an option, so the leading dash belongs to the file name.
    QTest::newRow("a name like an option, after --") << QStringList{"--", "-odd.json"} << int(Outcome::Start)
                                                     << here + "/-odd.json";
    QTest::newRow("--help") << QStringList{"--help"} << int(Outcome::Help) << QString();
    QTest::newRow("-h") << QStringList{"-h"} << int(Outcome::Help) << QString();
    // Help wins even after a file was given, and the file is not passed on.
    QTest::newRow("--help with a file") << QStringList{"site.json", "--help"} << int(Outcome::Help) << QString();
    QTest::newRow("--version") << QStringList{"--version"} << int(Outcome::Version) << QString();
    QTest::newRow("-v") << QStringList{"-v"} << int(Outcome::Version) << QString();
    // A failed reading gives no file either, although "site.json" by itself would be valid.
    QTest::newRow("an unknown option") << QStringList{"--bogus", "site.json"} << int(Outcome::Fail) << QString();
    QTest::newRow("two files") << QStringList{"a.json", "b.json"} << int(Outcome::Fail) << QString();
    // The option stands last, so there is no argument left to serve as its value.
    QTest::newRow("a value missing") << QStringList{"-platform"} << int(Outcome::Fail) << QString();
}

void TestStartup::readsItsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, file);
    // The list has to begin with the program's name, as argv does; the rows leave it out.
    const StartArguments::Outcome outcome = StartArguments::read(QStringList{"configurator"} + arguments);
    QCOMPARE(int(outcome.action), action);
    QCOMPARE(outcome.file, file);
}

// Run with no display, no platform and the stations' port held by this
// test alone (in this test's network namespace): an application object made
// first would abort for want of a display, a receiver made first would
// report that its bind failed.
void TestStartup::answersBeforeAnythingIsMade_data()
{
    // The expected text is only a part of the output, so a row can pick out a single line of the
    // help, as the one for -h does.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--help") << "--help" << "C.UTF-8" << "Usage: configurator [options] [FILE]\n";
    QTest::newRow("-h") << "-h" << "C.UTF-8" << "  -v, --version  Show the version and exit.\n";
    QTest::newRow("--help in Russian") << "--help" << "ru_RU.UTF-8"
                                       << QStringLiteral("Использование: configurator [параметры] [ФАЙЛ]\n");
    QTest::newRow("--version") << "--version" << "C.UTF-8" << "configurator " CONFIGURATOR_VERSION "\n";
}

void TestStartup::answersBeforeAnythingIsMade()
{
    NETNS_REQUIRE();
    QFETCH(QString, argument);
    QFETCH(QString, language);
    QFETCH(QString, expected);

    QUdpSocket held;
    // DontShareAddress makes the hold exclusive, so the bind just below fails although it asks for
    // sharing.
    QVERIFY2(held.bind(QHostAddress::AnyIPv4, 65215, QUdpSocket::DontShareAddress), qPrintable(held.errorString()));
    QUdpSocket asTheReceiverBinds; // the port really is held
    QVERIFY(!asTheReceiverBinds.bind(QHostAddress::AnyIPv4, 65215,
                                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG. Left over from the session
    // running the tests, they would override the language of the row.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "LC_ALL",
                             "LC_MESSAGES", "LANGUAGE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), language);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QProcess app;
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(dir.path());
    app.start(QStringLiteral(CONFIGURATOR_BINARY), {argument});
    QVERIFY(app.waitForFinished(20000));
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    const QByteArray err = app.readAllStandardError();
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    // Complaints from a display or a socket touched too early would land here; checked before the
    // exit code, so the failure shows their text.
    QVERIFY2(err.isEmpty(), err.constData());
    QCOMPARE(app.exitCode(), 0);
    QVERIFY2(out.contains(expected), qPrintable(out));
    // Nor may a call that only answers and exits leave a recent files list in its working
    // directory.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("history"))));
}

void TestStartup::badUsageEndsWithStatusTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << "configurator: unknown option \"--bogus\"\n";
    // The number at the end is the count of files given, two in this row.
    QTest::newRow("two files") << QStringList{"a.json", "b.json"}
                               << "configurator: one project is opened at a time: give one FILE, not 2\n";
    // The argument holds a real ESC and BEL, the sequence that sets a terminal's title. The
    // message must show them as the text \x1b and \x07, so that echoing a bad argument does not
    // drive the terminal.
    QTest::newRow("control characters are shown, not sent")
        << QStringList{QStringLiteral("--x\x1b]0;title\x07")} << "unknown option \"--x\\x1b]0;title\\x07\"";
}

void TestStartup::badUsageEndsWithStatusTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display and no platform named, a wrong argument has to be reported before an
    // application object is made, as with --help above.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LANGUAGE"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(dir.path());
    app.start(QStringLiteral(CONFIGURATOR_BINARY), arguments);
    QVERIFY(app.waitForFinished(20000));
    const QString err = QString::fromUtf8(app.readAllStandardError());
    QCOMPARE(app.exitCode(), StartArguments::usageStatus);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY2(err.contains(QLatin1String("\"configurator --help\" lists the options.")), qPrintable(err));
    // Errors go to standard error alone, so a script that reads standard output gets nothing it
    // could mistake for an answer.
    QVERIFY(app.readAllStandardOutput().isEmpty());
}

// "configurator site.json" opens the project as File > Load project does:
// the load succeeds and puts the file, by its absolute path, first in the
// recent files ("history" in the working directory). A project written by
// hand, whatever its layout, opens by its name alike.
void TestStartup::opensTheProjectItIsGiven_data()
{
    QTest::addColumn<QByteArray>("document");
    const ProjectDocument site = Kit::smallSite();
    // This text comes from the same serializer that the project's sources provide, fed with the
    // test kit's small site.
    QTest::newRow("as the configurator saves it") << serializeProjectDocument(site.stations, site.groups);
    // This station has just a name and an empty list of keys, and there are no groups.
    QTest::newRow("written by hand") << QByteArray("{\n  \"stationsAll\": [\n    {\"name\": {\"nameOfID\": \"CID 100\", "
                                                   "\"nameOfStation\": \"Gate\"}, \"keys\": []}\n  ],\n"
                                                   "  \"groupsAll\": []\n}\n");
}

void TestStartup::opensTheProjectItIsGiven()
{
    NETNS_REQUIRE();
    QFETCH(QByteArray, document);
    QTemporaryDir cwd;
    QVERIFY(Kit::writeFile(cwd.filePath(QStringLiteral("site.json")), document));
    QProcess app;
    app.setProcessEnvironment(Kit::programEnvironment(cwd.path()));
    app.setWorkingDirectory(cwd.path());
    app.setProcessChannelMode(QProcess::MergedChannels);
    // The name is relative, so it is found only because the working directory was set to the
    // directory that holds the file.
    app.start(QStringLiteral(CONFIGURATOR_BINARY), {QStringLiteral("site.json")});
    QVERIFY(app.waitForStarted());
    const QString history = cwd.filePath(QStringLiteral("history"));
    // The newline belongs to the comparison: it makes the entry end there, so a longer path that
    // merely begins the same way does not match.
    const QByteArray expected = QFile::encodeName(cwd.filePath(QStringLiteral("site.json"))) + '\n';
    // The load takes place some time after the start, so the file is polled until the entry is
    // there, for at most 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Kit::readFile(history).startsWith(expected), 20000);
    QVERIFY2(app.state() == QProcess::Running, app.readAll().constData());
    app.kill();
    app.waitForFinished();
    // Read after the process has ended, so nothing it printed before the kill is missed.
    const QByteArray output = app.readAll();
    QVERIFY2(!output.contains("could not be loaded") && !output.contains("Error"), output.constData());
}

// --- the language kept ----------------------------------------------------------------------

void TestStartup::startLanguage_data()
{
    QTest::addColumn<QVariant>("kept");
    QTest::addColumn<int>("code");
    QTest::newRow("Russian kept") << QVariant(QStringLiteral("ru")) << int(RuLang::RUS);
    QTest::newRow("English kept") << QVariant(QStringLiteral("en")) << int(RuLang::ENG);
    // The first start, or a value no run writes: the system's language.
    const int system = DesktopSession::systemPrefersRussian() ? int(RuLang::RUS) : int(RuLang::ENG);
    // An invalid QVariant tells the test to leave the key out altogether.
    QTest::newRow("nothing kept") << QVariant() << system;
    QTest::newRow("something else") << QVariant(QStringLiteral("de")) << system;
}

void TestStartup::startLanguage()
{
    QFETCH(QVariant, kept);
    QFETCH(int, code);
    // The rows share one settings file, so the value left by the previous row has to go before
    // "nothing kept" can mean it.
    QSettings().remove(QLatin1String(DesktopSession::languageSetting));
    if (kept.isValid())
        QSettings().setValue(QLatin1String(DesktopSession::languageSetting), kept);
    QCOMPARE(DesktopSession::startLanguage(), code);
}

// Two starts: the first in English switches to Russian from the menu; the
// second starts in Russian, the translator installed and the core told, as
// the menu would; switching back keeps English.
void TestStartup::languageIsKeptForTheNextStart()
{
    const char *title = "Software configurator (version from 01.2023)";
    // Keeping English explicitly makes the first start independent of the machine's language.
    QSettings().setValue(QLatin1String(DesktopSession::languageSetting), QStringLiteral("en"));
    {
        AppCore core;
        RuTranslator translator(QCoreApplication::instance());
        DesktopSession session(&core);
        // The translator exists and the session knows the core before the language is applied,
        // since startIn() has to reach both.
        session.startIn(DesktopSession::startLanguage(), &translator);
        QCOMPARE(session.languageState(), 0);
        QCOMPARE(QCoreApplication::translate("main", title), QString::fromLatin1(title));
        translator.updateLanguage(RuLang::RUS); // Languages > Russian
        core.setCurrentLanguage(RuLang::RUS);
    }
    // The block above has ended and its objects are gone, so the value is read as the next run of
    // the program would find it.
    QCOMPARE(QSettings().value(QLatin1String(DesktopSession::languageSetting)).toString(), QStringLiteral("ru"));
    {
        AppCore core;
        RuTranslator translator(QCoreApplication::instance());
        DesktopSession session(&core);
        QSignalSpy announced(&translator, &RuTranslator::languageChanged);
        session.startIn(DesktopSession::startLanguage(), &translator);
        QCOMPARE(session.languageState(), 1);
        QCOMPARE(core.languageState, 1);
        // A start announces its language exactly once, so listeners are not refreshed twice.
        QCOMPARE(announced.count(), 1);
        QVERIFY(QCoreApplication::translate("main", title) != QLatin1String(title));
        // Starting in the kept language is not a new choice: it stays kept as it was.
        QCOMPARE(QSettings().value(QLatin1String(DesktopSession::languageSetting)).toString(), QStringLiteral("ru"));
        // Only the translator is told this time, without a call to the core, and "en" must still
        // be found once the block has ended.
        translator.updateLanguage(RuLang::ENG);
    }
    QCOMPARE(QSettings().value(QLatin1String(DesktopSession::languageSetting)).toString(), QStringLiteral("en"));
    QCOMPARE(QCoreApplication::translate("main", title), QString::fromLatin1(title));
}

// The test kit has its own copy of the setting's name. If the two drifted apart, a language the
// kit writes for a started program would go unread there, so they are compared before the kit's
// writing and reading back are tried.
void TestStartup::testKitNamesTheSetting()
{
    QCOMPARE(QLatin1String(Kit::languageSettingKey), QLatin1String(DesktopSession::languageSetting));
    QTemporaryDir dir;
    QVERIFY(Kit::writeLanguageSetting(dir.path(), QStringLiteral("ru")));
    QCOMPARE(Kit::languageSettingIn(dir.path()), QStringLiteral("ru"));
}

// In a network namespace of its own: the receiver, here and in the
// application this test starts, joins the stations' multicast group, which
// must not happen on the machine's own network.
NETNS_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
