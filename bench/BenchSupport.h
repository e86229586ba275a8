// What every benchmark program shares: best-of-N timing with the subject and
// its peer interleaved (so that the load of a shared machine falls on both
// alike), the rows of the result table, and a log sink.
//
// A program prints its figures as table rows on standard output, each line
// tagged "figure: " or "scale: " so that bench/table.sh can gather the rows
// of every program into one table; anything else goes to standard error.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace Bench {

// Before the application object: the offscreen platform with the software
// scene graph (no OpenGL here) unless the environment names others, and a
// frame as soon as one is asked for rather than after the platform's idle time.
void useOffscreenQuick();

// BENCH_REPEATS from the environment, never fewer than 5.
int repeats(int fallback = 7);

// Keeps the compiler from dropping a computation whose result is unused.
template<typename T>
inline void keep(const T &value)
{
    asm volatile("" : : "r"(&value) : "memory");
}

// `untimed`, when given, runs before every timed run, outside the clock: it
// releases what the previous run kept, so that freeing a result is not
// counted as making it.
double bestMs(int runs, const std::function<void()> &run, const std::function<void()> &untimed = {});

struct PairMs
{
    double subject = 0;
    double peer = 0;
    double ratio() const { return peer > 0 ? subject / peer : 0; }
};
// Runs subject, then peer, `runs` times over; the best of each.
PairMs bestPairMs(int runs, const std::function<void()> &subject, const std::function<void()> &peer,
                  const std::function<void()> &untimed = {});

// Writes every cache line of a 96 MB buffer (three times the 32 MB
// last-level cache of the machine the figures come from), so that the next
// run finds none of its data in a cache: a site that happens to fit in
// the cache (200 stations) and one that does not (2,000) are then timed alike,
// and the growth from one to the other shows the work, not the cache. Meant
// as the `untimed` step.
void evictCaches();

// Medians with their spread, for figures where what a user feels is the
// typical run, not the best one.
struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
    int runs = 0;
};
Spread spreadOf(std::vector<double> ms);
double timedMs(const std::function<void()> &run);
struct PairSpread
{
    Spread subject;
    Spread peer;
    double ratio() const { return peer.median > 0 ? subject.median / peer.median : 0; }
};
// Subject, then peer, `runs` times over; `untimed` runs before each, outside
// the clock (it frees the previous result).
PairSpread pairSpread(int runs, const std::function<void()> &subject, const std::function<void()> &peer,
                      const std::function<void()> &untimed = {});
// "2.52 ms (2.41 to 2.80 ms over 15 runs)": the median, then the range.
QString spreadText(const Spread &s);
// `runs` timed calls of `run`, `untimed` before each (outside the clock).
Spread spreadMs(int runs, const std::function<void()> &run, const std::function<void()> &untimed = {});

// "1.23 ms", with as many decimals as the size of the figure deserves.
QString ms(double milliseconds);
QString ratio(double value);

// One row of the main table: | figure | measured | peer or bound | ratio | goal | holds |.
void figureRow(const QString &figure, const QString &measured, const QString &peer, const QString &ratio,
               const QString &goal, bool holds);
// A row for a figure that could not be measured here, with the reason.
void skippedRow(const QString &figure, const QString &peer, const QString &goal, const QString &reason);

// Figures of one operation at 200, 2,000 and 20,000 stations. Each step makes
// the site ten times larger (stations, keys, groups and members alike); a
// step holds when the time grows by at most kLinearTolerance times that
// (bench/table.sh states the product in the table).
inline constexpr double kSiteStep = 10.0;
inline constexpr double kLinearTolerance = 1.25;
void scaleRow(const QString &figure, const double (&milliseconds)[3]);
// The same from medians with their spread: a step is "linear" when even the
// highest run of the larger site over the lowest of the smaller stays within
// the bound, "grows faster than linear" when even the lowest over the highest
// exceeds it, and "within the noise" otherwise.
void scaleRow(const QString &figure, const Spread (&at)[3]);

// Drops every log message (their formatting still runs), so that timing
// does not depend on how fast a terminal scrolls. The previous handler is
// restored when the object goes.
class QuietLogs
{
public:
    QuietLogs();
    ~QuietLogs();
    QuietLogs(const QuietLogs &) = delete;
    QuietLogs &operator=(const QuietLogs &) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace Bench
