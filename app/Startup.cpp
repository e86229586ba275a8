#include "Startup.h"

#include "AppCore.h"
#include "Receiver.h"
#include "RuLang.h"
#include "RuTranslator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>

#include <memory>

void publishContextObjects(QQmlContext *context, AppCore *appCore, RuTranslator *rusTrans, Receiver *receiver)
{
    context->setContextProperty(QStringLiteral("appCore"), appCore);
    context->setContextProperty(QStringLiteral("rusTrans"), rusTrans);
    context->setContextProperty(QStringLiteral("receiver"), receiver);
}

int runApplication(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    Receiver receiver;
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    AppCore appCore;
    // The long operations wait with the windows painting, user input dropped.
    appCore.setWaits(std::make_unique<EventLoopWaits>());

    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));

    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    RuTranslator rusTrans(&app);

    const QUrl url(QStringLiteral("qrc:/main.qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [url](QObject *obj, const QUrl &objUrl) {
            if (!obj && url == objUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);

    publishContextObjects(engine.rootContext(), &appCore, &rusTrans, &receiver);
    engine.load(url);
    return app.exec();
}
