// One lock file per network card and per serial device, taken by every job
// that sends through it, so that two programs (the window, a command-line
// run) never send on one card or line at once. The files live in the
// user's runtime folder; their names are made here, for every program.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace SendingLocks {

enum class Kind : unsigned char { Card, SerialDevice };

// CONFIGURATOR_LOCK_DIR when set, else XDG_RUNTIME_DIR when it exists,
// else the system's temporary folder.
QString defaultFolder();

// "<folder>/zelmar-card-<name>.lock" or "<folder>/zelmar-serial-<device>.lock";
// letters, digits, '.', '-' and '_' of the name are kept, anything else is
// written as '%' and its hexadecimal code, so that "/dev/ttyUSB0" gives
// "zelmar-serial-%2Fdev%2FttyUSB0.lock".
QString path(const QString &folder, Kind kind, const QString &name);

} // namespace SendingLocks

// A lock taken without waiting; released when it goes.
class SendingLock
{
public:
    SendingLock(const QString &folder, SendingLocks::Kind kind, const QString &name);
    ~SendingLock();

    // True when this program now holds the lock (also when it held it already).
    bool tryLock();
    bool isLocked() const { return m_locked; }
    // Who holds it when tryLock failed: "process 1234 (configurator)", or empty.
    QString holder() const;
    const QString &name() const { return m_name; }

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_file;
    bool m_locked = false;
};
