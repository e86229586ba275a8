// The recent-files file "history" in the working directory: the paths of the
// three most recent project files, most recent first, one a line, in the
// system's local 8-bit encoding.
#pragma once

#include <QByteArray>
#include <QStringList>

inline constexpr int kRecentFileEntries = 3;
// Three paths take far less; a longer file is not ours, and only its start is read.
inline constexpr qint64 kMaxHistoryBytes = 64 * 1024;

// The first kRecentFileEntries lines of the file's bytes (fewer when it holds
// fewer), without their line ends. With `cut` the bytes are only the start
// of the file, so a last line that does not end there is incomplete and left
// out. A line that holds control characters or bytes that do not decode is
// left out too, with a log line.
QStringList parseRecentFiles(const QByteArray &bytes, bool cut);
