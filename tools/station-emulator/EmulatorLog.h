// The emulator's log: one line per message received, per answer sent and
// per event, each with a time stamp and the channel, on stdout.
#pragma once

#include "StationEmulator.h"

#include <QString>

#include <cstdio>
#include <functional>

class EmulatorLog
{
public:
    explicit EmulatorLog(FILE *out = stdout) : m_out(out) {}

    // Lines go here instead, without the time stamp (tests read them).
    void setSink(std::function<void(const QString &)> sink) { m_sink = std::move(sink); }
    void setQuiet(bool quiet) { m_quiet = quiet; }
    bool quiet() const { return m_quiet; }

    // channel: "udp" or "serial"; from: the sender, shown on received lines.
    void outcome(const QString &channel, const QString &from, const EmulatorOutcome &outcome);
    void line(const QString &channel, const QString &kind, const QString &text);
    // Problems of the emulator itself: always shown, on stderr.
    static void error(const QString &text);

    // Text from outside (project names, messages) with its control
    // characters escaped, so that it cannot drive the terminal.
    static QString printable(const QString &text);

    // A line as printed, without the time stamp.
    static QString format(const QString &channel, const QString &kind, const QString &text);

private:
    FILE *m_out;
    std::function<void(const QString &)> m_sink;
    bool m_quiet = false;
};
