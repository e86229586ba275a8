// Finding the items of a loaded document, for tests and benchmarks that drive
// the real documents.
#pragma once

#include <QString>

class QObject;

// Finds an item or window by objectName below root, through both the object
// and the visual tree (view delegates are found through the latter).
QObject *findNamed(QObject *root, const QString &name);
