/*
 * Turns the outcome of a handled message into log lines. outcome walks the entries in order and
 * passes each to line, which drops it when quiet, hands it to the sink if one is set, or else
 * stamps it and writes it to m_out. error bypasses both quiet and the sink.
 */
#include "EmulatorLog.h"

#include "common/OutsideText.h"

#include <QDateTime>

QString EmulatorLog::printable(const QString &text)
{
    return OutsideText::escaped(text);
}

// The text is filled in last, so a %1 inside a message is not taken for a placeholder. Channel and
// kind are padded on the right to 6 and 4 characters, which keeps the columns aligned.
QString EmulatorLog::format(const QString &channel, const QString &kind, const QString &text)
{
    return QStringLiteral("%1 %2 %3").arg(channel, -6).arg(kind, -4).arg(printable(text));
}

void EmulatorLog::line(const QString &channel, const QString &kind, const QString &text)
{
    if (m_quiet)
        return;
    if (m_sink) {
        m_sink(format(channel, kind, text));
        return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QByteArray bytes = (stamp + QLatin1Char(' ') + format(channel, kind, text) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    // Flushed after each line so that a reader on a pipe sees it at once.
    std::fflush(m_out);
}

void EmulatorLog::outcome(const QString &channel, const QString &from, const EmulatorOutcome &outcome)
{
    for (const EmulatorOutcome::Line &l : outcome.log) {
        switch (l.kind) {
        case EmulatorOutcome::Line::Received:
            line(channel, QStringLiteral("rx"), from.isEmpty() ? l.text : from + QLatin1Char(' ') + l.text);
            break;
        case EmulatorOutcome::Line::Note:
            line(channel, QStringLiteral("--"), l.text);
            break;
        case EmulatorOutcome::Line::Sent:
            line(channel, QStringLiteral("tx"), l.text);
            break;
        }
    }
}

void EmulatorLog::error(const QString &text)
{
    const QByteArray bytes = (QStringLiteral("station-emulator: ") + printable(text) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
