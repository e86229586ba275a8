/*
 * Times callables, reduces the samples to a minimum or to a median with its range, and prints the
 * outcome as tagged rows on standard output. The loops share one pattern: the optional untimed
 * step, the timed run, and a last untimed step after the loop, so that the final result is
 * released too. spreadOf does the statistics wherever a Spread is returned. The row printers
 * format what they are handed, and scaleRow also judges the growth.
 */
#include "BenchSupport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Bench {

void useOffscreenQuick()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // Set unconditionally, unlike the two above, so a value from the environment is overwritten.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

int repeats(int fallback)
{
    bool ok = false;
    // ok stays false when the variable is unset or not an integer, and the fallback applies. The
    // floor covers both sources: BENCH_REPEATS=3 still gives 5.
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

Spread spreadMs(int runs, const std::function<void()> &run, const std::function<void()> &untimed)
{
    std::vector<double> ms;
    // runs must not be negative, since the cast would turn it into an enormous size.
    ms.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeNs(run, untimed) / 1e6);
    if (untimed)
        untimed();
    return spreadOf(ms);
}

PairMs bestPairMs(int runs, const std::function<void()> &subject, const std::function<void()> &peer,
                  const std::function<void()> &untimed)
{
    qint64 bestSubject = std::numeric_limits<qint64>::max();
    qint64 bestPeer = bestSubject;
    for (int i = 0; i < runs; ++i) {
        // The untimed step runs before each half, so the peer does not start with what the subject
        // left behind.
        bestSubject = qMin(bestSubject, timeNs(subject, untimed));
        bestPeer = qMin(bestPeer, timeNs(peer, untimed));
    }
    if (untimed)
        untimed();
    return {bestSubject / 1e6, bestPeer / 1e6};
}

void evictCaches()
{
    // Static, so the allocation and fill happen on the first call only; later calls just touch one
    // byte in every 64, which is 1,572,864 writes.
    static QByteArray buffer(96 * 1024 * 1024, '\1');
    char *p = buffer.data();
    for (int i = 0; i < buffer.size(); i += 64)
        p[i] = char(p[i] + 1);
    keep(buffer);
}

QString ms(double milliseconds)
{
    // The decimals are chosen before rounding: 0.1234 gives "0.123 ms", 12.34 gives "12.3 ms", and
    // 9.999 gives "10.00 ms".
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
    // The bound is 12.5. Times of 1, 10 and 130 ms give steps of 10 and 13, so the second step
    // fails the row.
    const double bound = kSiteStep * kLinearTolerance;
    const bool holds = first <= bound && second <= bound;
    std::printf("scale: | %s | %s | %s | %s | x%.1f | x%.1f | %s |\n", qUtf8Printable(figure),
                qUtf8Printable(ms(milliseconds[0])), qUtf8Printable(ms(milliseconds[1])),
                qUtf8Printable(ms(milliseconds[2])), first, second, holds ? "linear" : "grows faster than linear");
    std::fflush(stdout);
}

void scaleRow(const QString &figure, const Spread (&at)[3])
{
    const double bound = kSiteStep * kLinearTolerance;
    QString verdict = QStringLiteral("linear");
    for (int i = 0; i < 2; ++i) {
        const Spread &a = at[i];
        const Spread &b = at[i + 1];
        // Both values serve as divisors below; a step starting from zero is skipped and leaves the
        // verdict as it was.
        if (a.low <= 0 || a.high <= 0)
            continue;
        // With 1 to 2 ms growing to 26 to 30 ms, even 26 / 2 = 13 exceeds 12.5, and one such step
        // settles the row.
        if (b.low / a.high > bound) {
            verdict = QStringLiteral("grows faster than linear");
            break;
        }
        // With 1 to 2 ms growing to 10 to 20 ms, 10 / 2 passes but 20 / 1 does not. There is no
        // break, because the next step may still be worse.
        if (b.high / a.low > bound)
            verdict = QStringLiteral("within the noise of linear");
    }
    std::printf("scale: | %s | %s | %s | %s | x%.1f | x%.1f | %s |\n", qUtf8Printable(figure),
                qUtf8Printable(ms(at[0].median)), qUtf8Printable(ms(at[1].median)), qUtf8Printable(ms(at[2].median)),
                at[0].median > 0 ? at[1].median / at[0].median : 0, at[1].median > 0 ? at[2].median / at[1].median : 0,
                qUtf8Printable(verdict));
    std::fflush(stdout);
}

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

// Installing a handler returns the one it replaces, so nested objects must be destroyed in reverse
// order to restore the right one.
QuietLogs::QuietLogs() : m_previous(qInstallMessageHandler(&dropMessage)) {}

QuietLogs::~QuietLogs()
{
    qInstallMessageHandler(m_previous);
}

Spread spreadOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Spread s;
    s.runs = int(ms.size());
    // Without samples, the zeros and a run count of 0 are returned before front() and back() are
    // reached.
    if (ms.empty())
        return s;
    const std::size_t n = ms.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    s.low = ms.front();
    s.high = ms.back();
    return s;
}

double timedMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

PairSpread pairSpread(int runs, const std::function<void()> &subject, const std::function<void()> &peer,
                      const std::function<void()> &untimed)
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        if (untimed)
            untimed();
        a.push_back(timedMs(subject));
        if (untimed)
            untimed();
        b.push_back(timedMs(peer));
    }
    if (untimed)
        untimed();
    return {spreadOf(a), spreadOf(b)};
}

QString spreadText(const Spread &s)
{
    QString low = ms(s.low);
    low.chop(3); // " ms", said once after the high end
    // The three-string arg fills %1 to %3 in one pass, leaving %4 for the run count.
    return QStringLiteral("%1 (%2 to %3 over %4 runs)").arg(ms(s.median), low, ms(s.high)).arg(s.runs);
}

} // namespace Bench
