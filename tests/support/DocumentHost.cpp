/*
 * Instantiates QML documents for tests in one engine whose context objects are published at
 * construction. The host window is made at the first request and kept. create() calls that
 * window's open() function, and openWindow() and openView() build on it. A document that cannot be
 * created gives a null result and a warning.
 */
#include "DocumentHost.h"

#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "app/Startup.h"
#include "core/AppCore.h"
#include "net/Receiver.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// A null parent, as openWindow() passes, falls back to the window's content item.
const char hostDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 1920; height: 1000; visible: true
    function open(document, parent) {
        var component = Qt.createComponent(document)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        return component.createObject(parent ? parent : contentItem)
    }
}
)";

} // namespace

DocumentHost::DocumentHost(AppCore *core)
    : m_engine(std::make_unique<QQmlEngine>())
    , m_receiver(std::make_unique<Receiver>())
    , m_translator(std::make_unique<RuTranslator>(QCoreApplication::instance()))
{
    // Must come before any document that imports RuLang is loaded.
    qmlRegisterType<RuLang>("RuLang", 1, 0, "RuLang");
    publishContextObjects(m_engine->rootContext(), core, m_translator.get(), m_receiver.get());
}

DocumentHost::~DocumentHost()
{
    // The window's objects belong to the engine's world, so they go first. The engine then goes
    // before the receiver and translator that its context refers to.
    m_window.reset();
    m_engine.reset();
}

QQuickWindow *DocumentHost::window()
{
    if (!m_window) {
        QQmlComponent host(m_engine.get());
        // The text comes from the constant above; the URL only serves as its base address and its
        // name in error messages.
        host.setData(hostDocument, QUrl(QStringLiteral("qrc:/document_host.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(host.create()));
        if (!m_window) {
            qWarning("host window: %s", qPrintable(host.errorString()));
            return nullptr;
        }
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("host window not exposed");
    }
    return m_window.get();
}

QObject *DocumentHost::create(const QString &document, QObject *parent)
{
    QQuickWindow *host = window();
    if (!host)
        return nullptr;
    QVariant created;
    // Untyped QML function parameters and results are seen from C++ as QVariant, so the call has
    // to name that type for open() to be found.
    QMetaObject::invokeMethod(host, "open", Q_RETURN_ARG(QVariant, created), Q_ARG(QVariant, document),
                              Q_ARG(QVariant, QVariant::fromValue(parent)));
    QObject *object = created.value<QObject *>();
    if (!object)
        qWarning("cannot create %s", qPrintable(document));
    return object;
}

QQuickWindow *DocumentHost::openWindow(const QString &document)
{
    auto *w = qobject_cast<QQuickWindow *>(create(document, nullptr));
    if (w && !QTest::qWaitForWindowExposed(w))
        qWarning("%s not exposed", qPrintable(document));
    return w;
}

QQuickItem *DocumentHost::openView(const QString &document, QPoint at, int width, int height)
{
    QQuickWindow *host = window();
    if (!host)
        return nullptr;
    // The holder gives the view its position and size and becomes its parent. It belongs to the
    // host's content item and lives as long as that does.
    auto *place = new QQuickItem(host->contentItem());
    place->setPosition(at);
    place->setSize(QSizeF(width, height));
    return qobject_cast<QQuickItem *>(create(document, place));
}
