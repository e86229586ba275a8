// Moves the process into new namespaces of the given kinds (CLONE_NEW...
// flags): directly as root, or as a user through a user namespace in which
// the user is root. Call while the process has a single thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace Unshare {

// False with the reason when neither way works.
bool enter(int cloneFlags, QString *reason);

// Writes a small file such as /proc/self/uid_map or a /proc/sys setting in
// one write(); false on failure.
bool writeFile(const char *path, const QByteArray &text);

} // namespace Unshare
