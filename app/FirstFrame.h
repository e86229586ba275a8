// Tells a document that its window's first frame is on screen, so that what
// is hidden at start can be made right after it rather than before it. Said
// once the window's first exposure has been handled (its frame rendered),
// before the event loop goes on to anything else, so that nothing can reach
// the core in between; or at the first frame, whichever comes first.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class FirstFrame : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    explicit FirstFrame(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

signals:
    void windowChanged();
    void shown(); // once

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void announce();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_connection;
    bool m_announced = false;
};
