// Whole files for the tests and the benchmarks.
#pragma once

#include <QByteArray>
#include <QString>

namespace Kit {

// The file's bytes; "<unreadable>" when it cannot be read, so that a file
// that is not there never passes for an empty one.
QByteArray readFile(const QString &path);
// Writes the file whole, or leaves the old one: false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// The permission bits of the entry itself (a link is not followed); -1 when
// there is none.
int permissionsOf(const QString &path);

} // namespace Kit
