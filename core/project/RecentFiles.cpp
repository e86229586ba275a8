#include "project/RecentFiles.h"

#include <QString>

QStringList parseRecentFiles(const QByteArray &bytes, bool cut)
{
    QStringList entries;
    int start = 0;
    while (entries.size() < kRecentFileEntries && start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        if (end < 0) {
            if (cut)
                break;
            end = bytes.size();
        }
        QByteArray line = bytes.mid(start, end - start);
        line.replace("\r", ""); // as a text-mode read gives it
        entries.append(QString::fromLocal8Bit(line));
        start = end + 1;
    }
    return entries;
}
