// The surroundings of the documents in a test: a QML engine with the three
// context objects ("appCore" is the test's core, a real Receiver and a real
// RuTranslator), and a host window to create documents in, as the menu bar
// and the view hosts of the main window do.
#pragma once

#include <QPoint>
#include <QString>

#include <memory>

class AppCore;
class QObject;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class Receiver;
class RuTranslator;

class DocumentHost
{
public:
    explicit DocumentHost(AppCore *core);
    ~DocumentHost();
    DocumentHost(const DocumentHost &) = delete;
    DocumentHost &operator=(const DocumentHost &) = delete;

    QQmlEngine *engine() const { return m_engine.get(); }
    Receiver *receiver() const { return m_receiver.get(); }
    RuTranslator *translator() const { return m_translator.get(); }
    // The host window (1920 x 1000), created on first use.
    QQuickWindow *window();

    // A tool window ("qrc:/network.qml") created as a child of the host
    // window's content, shown and exposed; nullptr (with a warning) when it
    // cannot be made.
    QQuickWindow *openWindow(const QString &document);
    // A view created in an item of the host window at `at`.
    QQuickItem *openView(const QString &document, QPoint at, int width = 1000, int height = 1000);

private:
    QObject *create(const QString &document, QObject *parent);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<Receiver> m_receiver;
    std::unique_ptr<RuTranslator> m_translator;
    std::unique_ptr<QQuickWindow> m_window;
};
