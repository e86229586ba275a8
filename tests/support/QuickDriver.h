// Drives the documents as a user does, for the tests of the views and the
// tool windows: finds items and windows by objectName, clicks, types, and
// reads what a list model shows.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace Quick {

// Below root, through both the object and the visual tree (view delegates
// are found through the latter); root itself is not matched.
QObject *findNamed(QObject *root, const QString &name);
QQuickItem *item(QObject *root, const QString &name);
// An item that a view lays out in its own time (a delegate row).
QQuickItem *waitForItem(QObject *root, const QString &name, int ms = 2000);

// At the middle of the item unless `at` (item coordinates) is given.
void click(QQuickItem *target, QPointF at = QPointF(-1, -1));
void doubleClick(QQuickItem *target);
// Presses the field, selects its text and types over it.
void typeInto(QQuickItem *target, const QString &text);
// Keys typed into the window that has the focus of target's window.
void typeKeys(QQuickItem *target, const QString &text);

// Each row of a list model as its roles' values joined by "/".
QStringList rows(QObject *model, const QStringList &roles);
// The model of the view named viewName below root.
QObject *modelOf(QObject *root, const QString &viewName);

// A text as a wrapping label shows it (Theme.keepTogether): identifiers,
// port settings and hyphenated MACs held together by no-break characters.
QString keptTogether(const QString &text);

// Calls a function of a document with up to three arguments.
QVariant call(QObject *object, const char *function, const QVariant &a = QVariant(), const QVariant &b = QVariant(),
              const QVariant &c = QVariant());

} // namespace Quick
