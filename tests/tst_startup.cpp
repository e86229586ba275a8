// Start-up: the exit code when the main document cannot be created, the
// context objects seen from a document's first bindings, the language objects.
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

// In a network namespace of its own: the receiver, here and in the
// application this test starts, joins the stations' multicast group, which
// must not happen on the machine's own network.
NETNS_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
