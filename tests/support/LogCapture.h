// Collects every log message while it exists, and separately those of one
// log category, so that tests can check the exact lines an operation writes
// (or that a secret is never among them) without printing them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class LogCapture
{
public:
    explicit LogCapture(const char *category = "configurator.firmware")
    {
        s_category = category;
        s_lines.clear();
        s_all.clear();
        s_entries.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Messages of the category, in order.
    QStringList lines() const { return s_lines; }
    // Every message, of any category.
    QStringList all() const { return s_all; }
    // Every message of the categories whose name begins with `prefix`, as
    // "category level: text" (level "debug", "info", "warning" or "critical").
    QStringList tagged(const QByteArray &prefix = "configurator.") const
    {
        QStringList out;
        for (const Entry &e : s_entries)
            if (e.category.startsWith(prefix))
                out.append(QString::fromLatin1(e.category) + QLatin1Char(' ') + e.level + QLatin1String(": ")
                           + e.text);
        return out;
    }

private:
    struct Entry
    {
        QByteArray category;
        QLatin1String level;
        QString text;
    };

    static QLatin1String levelOf(QtMsgType type)
    {
        switch (type) {
        case QtDebugMsg: return QLatin1String("debug");
        case QtInfoMsg: return QLatin1String("info");
        case QtWarningMsg: return QLatin1String("warning");
        case QtCriticalMsg: return QLatin1String("critical");
        case QtFatalMsg: break;
        }
        return QLatin1String("fatal");
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        s_all.append(text);
        s_entries.append({QByteArray(context.category ? context.category : ""), levelOf(type), text});
        if (context.category && s_category == context.category)
            s_lines.append(text);
    }

    inline static QByteArray s_category;
    inline static QStringList s_lines;
    inline static QStringList s_all;
    inline static QVector<Entry> s_entries;
    QtMessageHandler m_previous;
};
