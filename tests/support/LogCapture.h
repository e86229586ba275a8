// Collects every log message while it exists, and separately those of one
// log category, so that tests can check the exact lines an operation writes
// (or that a secret is never among them) without printing them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    explicit LogCapture(const char *category = "configurator.firmware")
    {
        s_category = category;
        s_lines.clear();
        s_all.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Messages of the category, in order.
    QStringList lines() const { return s_lines; }
    // Every message, of any category.
    QStringList all() const { return s_all; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        s_all.append(text);
        if (context.category && s_category == context.category)
            s_lines.append(text);
    }

    inline static QByteArray s_category;
    inline static QStringList s_lines;
    inline static QStringList s_all;
    QtMessageHandler m_previous;
};
