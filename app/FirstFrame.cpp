#include "app/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>

FirstFrame::FirstFrame(QObject *parent)
    : QObject(parent)
{
}

void FirstFrame::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    QObject::disconnect(m_connection);
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    emit windowChanged();
    if (!window || m_announced)
        return;
    window->installEventFilter(this);
    // frameSwapped comes from the render thread: the document hears of it
    // on its own.
    m_connection = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrame::announce, Qt::QueuedConnection);
}

bool FirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Expose || !m_window->isExposed())
        return QObject::eventFilter(watched, event);
    // The window handles its exposure first (rendering its first frame),
    // then the document makes the rest, all within this one event.
    m_window->removeEventFilter(this);
    QCoreApplication::sendEvent(m_window, event);
    announce();
    return true;
}

void FirstFrame::announce()
{
    if (m_announced)
        return;
    m_announced = true;
    QObject::disconnect(m_connection);
    if (m_window)
        m_window->removeEventFilter(this);
    emit shown();
}
