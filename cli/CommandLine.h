// configurator-cli: the configurator's work without the window, for scripts
// and sessions over SSH. Everything it does goes through the core (its
// rooms: the project, the checks, the job queue and its jobs, the
// acknowledgements, the computations; not the window's facade); this
// library only reads the arguments, drives the core and writes what came out.
//
// The result alone goes to `out`, so that it can be piped; errors, progress
// and the core's log go to `err`.
#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <functional>
#include <memory>

class JobClock;
class QIODevice;

namespace CliExit {
inline constexpr int Done = 0;        // the work is done
inline constexpr int Failed = 1;      // it ran and something failed (findings, a station that did not acknowledge)
inline constexpr int Usage = 2;       // bad input or usage
inline constexpr int Interrupted = 130; // stopped by Ctrl+C
} // namespace CliExit

struct CliEnvironment
{
    QIODevice *out = nullptr;
    QIODevice *err = nullptr;
    QIODevice *in = nullptr; // for "--key-file -"
    // Progress is drawn in place only on a terminal; elsewhere it is a plain line per station.
    bool errIsTerminal = false;
    // Set (by the SIGINT handler) when the user asks to stop.
    const volatile std::sig_atomic_t *interrupted = nullptr;
    // The clock the core's jobs run on (the waiting seam); empty: the
    // application's own. Tests give one that fakes the waits.
    std::function<std::unique_ptr<JobClock>()> makeClock;
    // Where the sending locks are kept; empty: where the window keeps them,
    // so that the window and this program never send on one card at once.
    QString lockFolder;
};

// The texts of the command line, in the context "CommandLine".
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Runs one command; arguments without the program's name. Returns the exit status.
int runCommandLine(const QStringList &arguments, CliEnvironment &env);
