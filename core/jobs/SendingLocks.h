// One lock per network card and per serial device, taken by every job that
// sends through it, so that two programs (the window, a command-line run,
// of one user or of two) never send on one card or line at once.
//
// The locks are files in one folder that every user and session shares
// (/run/lock where it can be written, else /tmp), held with flock(2): the
// kernel lets go of a lock when its holder ends, however it ends, so a lock
// is never stale and its file is never removed. A card's lock is named
// after the card and the network namespace it lives in (the same name in
// two namespaces is two cards); a serial device's after the device.
#pragma once

#include <QString>
#include <QStringList>

namespace SendingLocks {

enum class Kind : unsigned char { Card, SerialDevice };

// CONFIGURATOR_LOCK_DIR when set, else the first of /run/lock and /tmp
// that is a folder this process can write.
QString defaultFolder();
// The same choice among these folders; empty when none will do.
QString firstWritableFolder(const QStringList &folders);

// The inode of this process's network namespace, as in
// `readlink /proc/self/ns/net` ("net:[4026531833]" gives "4026531833");
// "0" when it cannot be read.
QString networkNamespace();

// "zelmar-card-<namespace>-<card>.lock" or "zelmar-serial-<device>.lock" in
// the folder. Letters, digits, '.', '-' and '_' are kept, anything else is
// written as '%' and its hexadecimal code: "/dev/ttyUSB0" gives
// "zelmar-serial-%2Fdev%2FttyUSB0.lock". A device is named by its path
// with links resolved ("ttyUSB0" and /dev/serial/by-id/... are /dev/ttyUSB0).
QString path(const QString &folder, Kind kind, const QString &name, const QString &netns);
QString path(const QString &folder, Kind kind, const QString &name);
QString devicePath(const QString &device);

} // namespace SendingLocks

// A lock on one card or device, tried without waiting; let go when it goes.
class SendingLock
{
public:
    enum class Attempt : unsigned char {
        Held,   // this program holds it now (also when it held it already)
        Busy,   // another holds it: holder() says who, when it can be told
        Failed, // it cannot be used at all: problem() says why, with the file's path
    };

    explicit SendingLock(QString name);
    virtual ~SendingLock();
    SendingLock(const SendingLock &) = delete;
    SendingLock &operator=(const SendingLock &) = delete;

    virtual Attempt tryLock() = 0;
    // "1234 (configurator)", or empty.
    virtual QString holder() const { return QString(); }
    virtual QString problem() const { return QString(); }
    // The card or device.
    const QString &name() const { return m_name; }

private:
    QString m_name;
};

// The lock file of a card or device in a folder. The holder's process id
// and program are written in it for the message of whoever waits; nothing
// else reads them.
class SendingLockFile final : public SendingLock
{
public:
    SendingLockFile(const QString &folder, SendingLocks::Kind kind, const QString &name);
    ~SendingLockFile() override;

    Attempt tryLock() override;
    // Lets go now rather than when it goes.
    void unlock();
    QString holder() const override { return m_holder; }
    QString problem() const override { return m_problem; }
    const QString &path() const { return m_path; }

private:
    Attempt fail(const QString &what, int error);

    QString m_path;
    int m_fd = -1;
    bool m_held = false;
    QString m_holder;
    QString m_problem;
};
