#include "QuickDriver.h"

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

namespace Quick {

namespace {

// Positioners and views place new items when the window is next polished:
// an item just created may still stand where it will not stay.
void waitForLayout(QQuickItem *target)
{
    // Any ancestor may be the one that still has to move the target, so the whole parent chain is
    // settled.
    for (QQuickItem *p = target; p; p = p->parentItem())
        if (QQuickTest::qIsPolishScheduled(p))
            QQuickTest::qWaitForItemPolished(p);
}

} // namespace

QObject *findNamed(QObject *root, const QString &name)
{
    QList<QObject *> queue{root};
    while (!queue.isEmpty()) {
        QObject *o = queue.takeFirst();
        if (o != root && o->objectName() == name)
            return o;
        queue.append(o->children());
        // children() misses delegates owned by another object; visual children owned by the item
        // itself are already queued.
        if (auto *item = qobject_cast<QQuickItem *>(o))
            for (QQuickItem *child : item->childItems())
                if (child->parent() != item)
                    queue.append(child);
        if (auto *window = qobject_cast<QQuickWindow *>(o))
            queue.append(window->contentItem());
    }
    return nullptr;
}

QQuickItem *item(QObject *root, const QString &name)
{
    return qobject_cast<QQuickItem *>(findNamed(root, name));
}

QQuickItem *waitForItem(QObject *root, const QString &name, int ms)
{
    QQuickItem *found = nullptr;
    // The predicate stores its result in found, so a timeout leaves null, which click and
    // doubleClick report as a failed test.
    if (!QTest::qWaitFor([&] { return (found = item(root, name)) != nullptr; }, ms))
        qWarning("no item %s", qPrintable(name));
    return found;
}

void click(QQuickItem *target, QPointF at)
{
    if (!target) {
        QTest::qFail("no item to click", __FILE__, __LINE__);
        return;
    }
    waitForLayout(target);
    // A negative x alone selects the middle, whatever y is.
    if (at.x() < 0)
        at = QPointF(target->width() / 2, target->height() / 2);
    QTest::mouseClick(target->window(), Qt::LeftButton, {}, target->mapToScene(at).toPoint());
}

void doubleClick(QQuickItem *target)
{
    if (!target) {
        QTest::qFail("no item to double-click", __FILE__, __LINE__);
        return;
    }
    waitForLayout(target);
    const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseDClick(target->window(), Qt::LeftButton, {}, at);
}

void typeKeys(QQuickItem *target, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(target->window(), c.toLatin1());
}

void typeInto(QQuickItem *target, const QString &text)
{
    click(target, QPointF(target->width() / 3, target->height() / 2));
    QTest::keyClick(target->window(), Qt::Key_A, Qt::ControlModifier);
    // With no key to replace the selected text, it has to be deleted.
    if (text.isEmpty())
        QTest::keyClick(target->window(), Qt::Key_Delete);
    typeKeys(target, text);
}

QStringList rows(QObject *model, const QStringList &roles)
{
    QStringList out;
    auto *m = qobject_cast<QAbstractItemModel *>(model);
    if (!m)
        return out;
    QList<int> keys;
    // An unknown role gives key -1 and still fills a place, so the values stay in the order of
    // roles.
    for (const QString &r : roles)
        keys << m->roleNames().key(r.toLatin1(), -1);
    for (int i = 0; i < m->rowCount(); ++i) {
        QStringList values;
        for (int k : keys)
            values << m->data(m->index(i, 0), k).toString();
        out << values.join(QLatin1Char('/'));
    }
    return out;
}

QObject *modelOf(QObject *root, const QString &viewName)
{
    QObject *view = findNamed(root, viewName);
    return view ? view->property("model").value<QObject *>() : nullptr;
}

QVariant call(QObject *object, const char *function, const QVariant &a, const QVariant &b, const QVariant &c)
{
    QVariant result;
    // The first invalid argument ends the list: with b invalid, c is not passed even when valid.
    if (!a.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
    else if (!b.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
    else if (!c.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a),
                                  Q_ARG(QVariant, b));
    else
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a),
                                  Q_ARG(QVariant, b), Q_ARG(QVariant, c));
    return result;
}

QString keptTogether(const QString &text)
{
    QString out = text;
    out.replace(QRegularExpression(QStringLiteral("\\b(CID|GR) (-?\\d+)")), QStringLiteral("\\1\u00a0\\2"));
    out.replace(QRegularExpression(QStringLiteral("\\b(\\d+)-([5-8])-([NEOMS])-(1\\.5|1|2)\\b")),
                QStringLiteral("\\1-\u2060\\2-\u2060\\3-\u2060\\4"));
    QRegularExpression mac(QStringLiteral("\\b[0-9A-Fa-f]{2}(-[0-9A-Fa-f]{2}){5}\\b"));
    for (auto m = mac.match(out); m.hasMatch(); m = mac.match(out, m.capturedStart() + m.capturedLength() + 5))
        out.replace(m.capturedStart(), m.capturedLength(), m.captured().replace(QLatin1Char('-'), QStringLiteral("-\u2060")));
    return out;
}

} // namespace Quick
