/*
 * Searches breadth-first through QObject children, adding visual children only when another object
 * owns them, so the match nearest to root wins and root itself is never returned.
 */
#include "QuickItems.h"

#include <QList>
#include <QQuickItem>

QObject *findNamed(QObject *root, const QString &name)
{
    QList<QObject *> queue{root};
    while (!queue.isEmpty()) {
        QObject *o = queue.takeFirst();
        if (o != root && o->objectName() == name)
            return o;
        queue.append(o->children());
        if (auto *item = qobject_cast<QQuickItem *>(o))
            for (QQuickItem *child : item->childItems())
                if (child->parent() != item)
                    queue.append(child);
    }
    return nullptr;
}
