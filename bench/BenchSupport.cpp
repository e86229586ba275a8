#include "BenchSupport.h"

#include <QElapsedTimer>

#include <cstdio>
#include <limits>

namespace Bench {

int repeats(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BENCH_REPEATS", &ok);
    return qMax(5, ok ? n : fallback);
}

namespace {

qint64 timeNs(const std::function<void()> &run, const std::function<void()> &untimed)
{
    if (untimed)
        untimed();
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed();
}

} // namespace

double bestMs(int runs, const std::function<void()> &run, const std::function<void()> &untimed)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i)
        best = qMin(best, timeNs(run, untimed));
    if (untimed)
        untimed();
    return best / 1e6;
}

PairMs bestPairMs(int runs, const std::function<void()> &subject, const std::function<void()> &peer,
                  const std::function<void()> &untimed)
{
    qint64 bestSubject = std::numeric_limits<qint64>::max();
    qint64 bestPeer = bestSubject;
    for (int i = 0; i < runs; ++i) {
        bestSubject = qMin(bestSubject, timeNs(subject, untimed));
        bestPeer = qMin(bestPeer, timeNs(peer, untimed));
    }
    if (untimed)
        untimed();
    return {bestSubject / 1e6, bestPeer / 1e6};
}

void evictCaches()
{
    static QByteArray buffer(96 * 1024 * 1024, '\1');
    char *p = buffer.data();
    for (int i = 0; i < buffer.size(); i += 64)
        p[i] = char(p[i] + 1);
    keep(buffer);
}

QString ms(double milliseconds)
{
    const int decimals = milliseconds < 1 ? 3 : milliseconds < 10 ? 2 : milliseconds < 100 ? 1 : 0;
    return QString::number(milliseconds, 'f', decimals) + QStringLiteral(" ms");
}

QString ratio(double value)
{
    return QString::number(value, 'f', 2);
}

void figureRow(const QString &figure, const QString &measured, const QString &peer, const QString &ratio,
               const QString &goal, bool holds)
{
    std::printf("figure: | %s | %s | %s | %s | %s | %s |\n", qUtf8Printable(figure), qUtf8Printable(measured),
                qUtf8Printable(peer), qUtf8Printable(ratio), qUtf8Printable(goal), holds ? "holds" : "MISSED");
    std::fflush(stdout);
}

void skippedRow(const QString &figure, const QString &peer, const QString &goal, const QString &reason)
{
    std::printf("figure: | %s | skipped: %s | %s | | %s | not measured |\n", qUtf8Printable(figure),
                qUtf8Printable(reason), qUtf8Printable(peer), qUtf8Printable(goal));
    std::fflush(stdout);
}

void scaleRow(const QString &figure, const double (&milliseconds)[3])
{
    const double first = milliseconds[1] / milliseconds[0];
    const double second = milliseconds[2] / milliseconds[1];
    const double bound = kSiteStep * kLinearTolerance;
    const bool holds = first <= bound && second <= bound;
    std::printf("scale: | %s | %s | %s | %s | x%.1f | x%.1f | %s |\n", qUtf8Printable(figure),
                qUtf8Printable(ms(milliseconds[0])), qUtf8Printable(ms(milliseconds[1])),
                qUtf8Printable(ms(milliseconds[2])), first, second, holds ? "linear" : "FASTER THAN LINEAR");
    std::fflush(stdout);
}

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

QuietLogs::QuietLogs() : m_previous(qInstallMessageHandler(&dropMessage)) {}

QuietLogs::~QuietLogs()
{
    qInstallMessageHandler(m_previous);
}

} // namespace Bench
