#include "project/RecentFiles.h"

#include "common/Logging.h"

#include <QString>
#include <QTextCodec>

namespace {

bool holdsControls(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            return true;
    return false;
}

} // namespace

QStringList parseRecentFiles(const QByteArray &bytes, bool cut)
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    QStringList entries;
    int start = 0;
    for (int line = 1; line <= kRecentFileEntries && start < bytes.size(); ++line) {
        int end = bytes.indexOf('\n', start);
        if (end < 0) {
            if (cut)
                break;
            end = bytes.size();
        }
        QByteArray raw = bytes.mid(start, end - start);
        start = end + 1;
        raw.replace("\r", ""); // as a text-mode read gives it
        // A path holds neither control characters nor bytes that are not
        // text: such a line is not one of ours, and would be shown and
        // written back as it is.
        QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
        const QString entry = codec->toUnicode(raw.constData(), raw.size(), &state);
        if (state.invalidChars > 0 || holdsControls(entry)) {
            qCCritical(lcProject,
                       "Something went wrong: line %d of history is not a file path (it holds control characters or "
                       "bytes that are not text); left out",
                       line);
            continue;
        }
        entries.append(entry);
    }
    return entries;
}
