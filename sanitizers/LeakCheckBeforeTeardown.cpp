// Linked into every program of the sanitizer build. It runs the leak check
// when the application object starts to go away, before Qt tears its platform
// down, instead of at process exit.
//
// Why: in Qt 5.15 the offscreen platform plugin (the one the tests use) never
// deletes its QScreen; ~QGuiApplicationPrivate deletes the plugin and then
// clears its list of screens, so the screen, its platform screen and all that
// hangs off them (cursor, connections, the Qt Quick pixmap cache entries)
// become an unreachable cycle at exit. Checked at this point they are still
// reachable, while everything a test created and lost is not: those leaks are
// reported as before, and no suppression has to cover Qt's own.
//
// Post routines run at the start of ~QGuiApplication (and ~QCoreApplication),
// after a test's objects on main()'s stack are gone. A program without an
// application object gets the usual check at exit.
#include <QCoreApplication>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONFIGURATOR_HAVE_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CONFIGURATOR_HAVE_LSAN 1
#endif

#ifdef CONFIGURATOR_HAVE_LSAN
#include <sanitizer/lsan_interface.h>

namespace {

void checkLeaksNow()
{
    // Reports and ends the process with the sanitizer's exit code when
    // something leaked; afterwards the check at exit is skipped.
    __lsan_do_leak_check();
}

struct Install
{
    Install() { qAddPostRoutine(checkLeaksNow); }
} install;

} // namespace
#endif
