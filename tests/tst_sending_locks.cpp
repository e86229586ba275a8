// The sending locks of cards and serial devices: their names and folder,
// the lock files themselves (shared by every user, never followed through a
// link, never removed), a lock that cannot be used, and real programs: this
// test runs itself as child processes that send through a card "sta0",
// each in a network namespace of its own or in this test's one, or that
// only hold a lock, as this user or as another one.
#include "Builders.h"
#include "core/AppCore.h"
#include "FakeWaits.h"
#include "jobs/JobQueue.h"
#include "jobs/SendingLocks.h"
#include "NetNamespace.h"
#include "Pty.h"
#include "StationSocket.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

QString ownNamespace()
{
    char link[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/net", link, sizeof link - 1);
    return n > 0 ? QString::fromLatin1(link, int(n)) : QString();
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// --- the children ------------------------------------------------------------------------

// tst_sending_locks --sender own|NETNS STATIONS
// Reboots STATIONS stations through sta0 with the application's clock, in a
// network namespace of its own (own: with a veth pair sta0/sta1 of its own)
// or in this one, which must be NETNS. Says "netns N" first, then "waiting
// TEXT" when it waits for the lock, "sending" at its first datagram and
// "ended" at the end.
int runSender(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    const QString where = QString::fromLatin1(argv[2]);
    const QString before = ownNamespace();
    if (where == QLatin1String("own")) {
        NetNamespace::enterAtStart();
        // Never configure a namespace that is not a new one.
        if (!NetNamespace::available() || ownNamespace() == before) {
            say(QStringLiteral("failed no namespace of its own: ") + NetNamespace::reason());
            return 3;
        }
        if (!NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2")) {
            say(QStringLiteral("failed no veth pair"));
            return 3;
        }
    } else if (before != where) {
        say(QStringLiteral("failed not in the test's namespace"));
        return 3;
    }
    QCoreApplication app(argc, argv);
    say(QStringLiteral("netns ") + ownNamespace());
    AppCore core;
    QStringList ids;
    for (int i = 0; i < QByteArray(argv[3]).toInt(); ++i) {
        core.listOfStations.append(Kit::station(QStringLiteral("S%1").arg(i), QStringLiteral("CID %1").arg(100 + i)));
        ids << QStringLiteral("CID %1").arg(100 + i);
    }
    core.saveCurrentNetworkCard(QStringLiteral("sta0"));
    bool toldWaiting = false;
    bool toldSending = false;
    QObject::connect(core.jobs(), &JobQueue::progressChanged, [&] {
        JobQueue &jobs = *core.jobs();
        if (jobs.isPaused() && !toldWaiting) {
            toldWaiting = true;
            say(QStringLiteral("waiting ") + jobs.progressText());
        }
        if (jobs.done() > 0 && !toldSending) {
            toldSending = true;
            say(QStringLiteral("sending"));
        }
    });
    QObject::connect(core.jobs(), &JobQueue::jobFinished, [&](int, const QString &, int, const QString &outcome) {
        say(QStringLiteral("ended ") + outcome);
        app.quit();
    });
    rebootStations(*core.jobs(), ids);
    return app.exec();
}

// tst_sending_locks --holder FOLDER CARD [UID]
// Takes the card's lock (as user UID when given), says "held", "busy
// HOLDER" or "failed PROBLEM", and holds it until its input ends.
int runHolder(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    if (argc >= 5) {
        const uid_t uid = uid_t(QByteArray(argv[4]).toUInt());
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            say(QStringLiteral("failed cannot become user %1").arg(uid));
            return 3;
        }
    }
    SendingLockFile lock(QString::fromLocal8Bit(argv[2]), SendingLocks::Kind::Card, QString::fromLocal8Bit(argv[3]));
    switch (lock.tryLock()) {
    case SendingLock::Attempt::Held: say(QStringLiteral("held")); break;
    case SendingLock::Attempt::Busy: say(QStringLiteral("busy ") + lock.holder()); break;
    case SendingLock::Attempt::Failed: say(QStringLiteral("failed ") + lock.problem()); break;
    }
    char buffer[16];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

// One child and the lines it said.
class Child
{
public:
    Child(const QStringList &arguments, const QString &lockFolder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CONFIGURATOR_LOCK_DIR"), lockFolder);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("configurator.*=false"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    qint64 pid() const { return m_process.processId(); }
    // The first line starting with `start` said within `ms`, or empty.
    QString waitFor(const QString &start, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
            for (const QString &l : qAsConst(m_lines))
                if (l.startsWith(start))
                    return l;
            const qint64 left = ms - t.elapsed();
            if (left <= 0 || (m_process.state() == QProcess::NotRunning && !m_process.bytesAvailable()))
                return QString();
            m_process.waitForReadyRead(int(std::min<qint64>(left, 50)));
        }
    }
    bool said(const QString &start) { return !waitFor(start, 0).isEmpty(); }
    QString lines() const { return m_lines.join(QStringLiteral(" | ")); }
    void closeInput() { m_process.closeWriteChannel(); }
    bool finish(int ms = 3000) { return m_process.waitForFinished(ms); }
    void killHard() { ::kill(pid_t(m_process.processId()), SIGKILL); }

private:
    QProcess m_process;
    QStringList m_lines;
};

// A folder every user may lock files in, as /tmp is.
struct SharedFolder
{
    QTemporaryDir dir;
    SharedFolder() { ::chmod(QFile::encodeName(dir.path()).constData(), 01777); }
    QString path() const { return dir.path(); }
};

} // namespace

class TestSendingLocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void namesAndFolder();
    void theLockFileIsSharedAndNeverRemoved();
    void aLockFileThatCannotBeUsedIsAFailureWithItsPath_data();
    void aLockFileThatCannotBeUsedIsAFailureWithItsPath();
    void aJobWhoseLockCannotBeUsedEndsAtOnce_data();
    void aJobWhoseLockCannotBeUsedEndsAtOnce();

    void sameNamedCardsInTwoNamespacesSendAtOnce();
    void twoProgramsInOneNamespaceExcludeEachOther();
    void aHolderKilledFreesTheLockAtOnce();
    void anotherUsersLockFileIsLockedAndShared();

private:
    QTemporaryDir m_dir;
};

void TestSendingLocks::initTestCase()
{
    NETNS_REQUIRE();
    QVERIFY(NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"));
    QVERIFY(m_dir.isValid());
}

void TestSendingLocks::namesAndFolder()
{
    // A card is named with its namespace, a device with its path.
    QCOMPARE(SendingLocks::path("/run/lock", SendingLocks::Kind::Card, "sta0", "4026531833"),
             QStringLiteral("/run/lock/zelmar-card-4026531833-sta0.lock"));
    QCOMPARE(SendingLocks::path("/run/lock", SendingLocks::Kind::Card, "sta1.100/x", "1"),
             QStringLiteral("/run/lock/zelmar-card-1-sta1.100%2Fx.lock"));
    QCOMPARE(SendingLocks::path("/run/lock", SendingLocks::Kind::Card, "sta0"),
             SendingLocks::path("/run/lock", SendingLocks::Kind::Card, "sta0", SendingLocks::networkNamespace()));
    QCOMPARE(QStringLiteral("net:[%1]").arg(SendingLocks::networkNamespace()), ownNamespace());

    Pty pty;
    QVERIFY(pty.isValid());
    const QString link = m_dir.filePath(QStringLiteral("ttyLink"));
    QVERIFY(QFile::link(pty.slavePath(), link));
    QCOMPARE(SendingLocks::devicePath(link), pty.slavePath());
    QCOMPARE(SendingLocks::devicePath(pty.slavePath().mid(5)), pty.slavePath()); // "pts/N", as a port name
    QCOMPARE(SendingLocks::path("/x", SendingLocks::Kind::SerialDevice, link),
             SendingLocks::path("/x", SendingLocks::Kind::SerialDevice, pty.slavePath()));

    // The first folder that is a folder and can be written.
    const QString file = m_dir.filePath(QStringLiteral("plain"));
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    QCOMPARE(SendingLocks::firstWritableFolder({m_dir.filePath("missing"), file, m_dir.path(), "/tmp"}), m_dir.path());
    QCOMPARE(SendingLocks::firstWritableFolder({m_dir.filePath("missing")}), QString());
    const QByteArray chosen = qgetenv("CONFIGURATOR_LOCK_DIR");
    qputenv("CONFIGURATOR_LOCK_DIR", QFile::encodeName(m_dir.path()));
    QCOMPARE(SendingLocks::defaultFolder(), m_dir.path());
    qunsetenv("CONFIGURATOR_LOCK_DIR");
    const QString found = SendingLocks::defaultFolder();
    if (!chosen.isEmpty())
        qputenv("CONFIGURATOR_LOCK_DIR", chosen);
    // Never a folder of this user or session alone.
    QCOMPARE(found, SendingLocks::firstWritableFolder({"/run/lock", "/tmp"}));
}

void TestSendingLocks::theLockFileIsSharedAndNeverRemoved()
{
    const SharedFolder folder;
    const mode_t before = ::umask(077);
    SendingLockFile first(folder.path(), SendingLocks::Kind::Card, "sta0");
    SendingLockFile second(folder.path(), SendingLocks::Kind::Card, "sta0");
    SendingLockFile otherCard(folder.path(), SendingLocks::Kind::Card, "sta1");
    QCOMPARE(first.tryLock(), SendingLock::Attempt::Held);
    ::umask(before);
    QCOMPARE(first.tryLock(), SendingLock::Attempt::Held); // held already
    // Every user may lock it, whatever the umask was.
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(first.path()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0666);

    // Two holders in one program exclude each other too; a waiter is told who holds it.
    QCOMPARE(second.tryLock(), SendingLock::Attempt::Busy);
    QCOMPARE(second.holder(), QStringLiteral("%1 (tst_sending_locks)").arg(QCoreApplication::applicationPid()));
    QCOMPARE(otherCard.tryLock(), SendingLock::Attempt::Held);

    first.unlock();
    QVERIFY(QFile::exists(first.path()));
    QCOMPARE(second.tryLock(), SendingLock::Attempt::Held);
    QCOMPARE(first.tryLock(), SendingLock::Attempt::Busy);
    // Only a number and a name of printable characters are shown, however the file was written.
    {
        QFile f(second.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("77 \x1b[31mred\n\nmore");
    }
    QCOMPARE(first.tryLock(), SendingLock::Attempt::Busy);
    QCOMPARE(first.holder(), QStringLiteral("77 (?[31mred)"));
}

void TestSendingLocks::aLockFileThatCannotBeUsedIsAFailureWithItsPath_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a link") << "link" << "a link, not a lock file";
    QTest::newRow("a pipe") << "pipe" << "not a regular file";
    QTest::newRow("a folder") << "folder" << "Is a directory";
    QTest::newRow("under a file") << "under a file" << "Not a directory";
}

void TestSendingLocks::aLockFileThatCannotBeUsedIsAFailureWithItsPath()
{
    QFETCH(QString, what);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QString folder = dir.path();
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString name = SendingLocks::path(folder, SendingLocks::Kind::Card, "sta0");
    if (what == QLatin1String("link")) {
        QVERIFY(QFile::link(target, name));
    } else if (what == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0666), 0);
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(name));
    } else {
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        folder = target;
    }
    SendingLockFile lock(folder, SendingLocks::Kind::Card, "sta0");
    QElapsedTimer t;
    t.start();
    QCOMPARE(lock.tryLock(), SendingLock::Attempt::Failed);
    QVERIFY(t.elapsed() < 1000); // a pipe is never waited on
    QCOMPARE(lock.problem(), lock.path() + QStringLiteral(": ") + problem);
    if (what == QLatin1String("link"))
        QVERIFY(!QFile::exists(target)); // never made through the link
}

void TestSendingLocks::aJobWhoseLockCannotBeUsedEndsAtOnce_data()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("reboot through a card") << false;
    QTest::newRow("rs232") << true;
}

// Never a wait: the job ends with the lock file's path and why.
void TestSendingLocks::aJobWhoseLockCannotBeUsedEndsAtOnce()
{
    QFETCH(bool, serial);
    QTemporaryDir folder;
    Pty pty;
    QVERIFY(pty.isValid());
    StationSocket station(QStringLiteral("sta1"));
    QVERIFY(station.isReady());
    AppCore core;
    FakeWaits *waits = installFakeWaits(core);
    waits->deviceGraceMs = 0;
    core.jobs()->setLockFolder(folder.path());
    core.listOfStations = {Kit::station(QStringLiteral("KVT16-1"), QStringLiteral("CID 100"))};
    core.saveCurrentNetworkCard(QStringLiteral("sta0"));
    core.receiveFromQmlOpenPort(pty.slavePath(), 115200);
    QVERIFY(core.serialPort.isOpen());
    const QString name = serial ? SendingLocks::path(folder.path(), SendingLocks::Kind::SerialDevice, pty.slavePath())
                                : SendingLocks::path(folder.path(), SendingLocks::Kind::Card, "sta0");
    QVERIFY(QFile::link(folder.filePath("elsewhere"), name));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Something went wrong: the sending lock of .* cannot be used: "));
    if (serial)
        core.sendConfigJsonToStation(QStringLiteral("CID 100"));
    else
        core.rebootMcuByJson(QStringLiteral("CID 100"));

    QVERIFY(!core.jobs()->isBusy());
    QCOMPARE(core.jobs()->lastReason(), QStringLiteral("lockFailed"));
    QCOMPARE(int(core.jobs()->lastResult().end), int(JobResult::Failed));
    QCOMPARE(core.jobs()->lastOutcome(), QStringLiteral("Nothing was sent: the sending lock cannot be used (%1: a link, "
                                                       "not a lock file).")
                                            .arg(name));
    QVERIFY(waits->waits.isEmpty());
    QCOMPARE(station.drain(100).size(), 0);
    QTest::qWait(20);
    QCOMPARE(pty.readAvailable(1, 50), QByteArray());
}

// Two programs, each in a namespace of its own with a card called sta0:
// two cards, so neither waits for the other.
void TestSendingLocks::sameNamedCardsInTwoNamespacesSendAtOnce()
{
    const SharedFolder folder;
    Child first({"--sender", "own", "30"}, folder.path());
    QVERIFY2(!first.waitFor("sending").isEmpty(), qPrintable(first.lines()));
    Child second({"--sender", "own", "30"}, folder.path());
    QVERIFY2(!second.waitFor("sending", 2500).isEmpty(), qPrintable(second.lines()));
    QVERIFY2(!first.said("ended"), qPrintable(first.lines())); // at once, not one after the other
    QVERIFY(!second.said("waiting"));
    const QString a = first.waitFor("netns ");
    const QString b = second.waitFor("netns ");
    QVERIFY(a != b);
    QVERIFY(a != QStringLiteral("netns ") + ownNamespace());
}

// Two programs sending through one card exclude each other: the second
// waits, says who holds the card, and sends once the first has ended.
void TestSendingLocks::twoProgramsInOneNamespaceExcludeEachOther()
{
    const SharedFolder folder;
    Child first({"--sender", ownNamespace(), "10"}, folder.path());
    QVERIFY2(!first.waitFor("sending").isEmpty(), qPrintable(first.lines()));
    Child second({"--sender", ownNamespace(), "2"}, folder.path());
    const QString waiting = second.waitFor("waiting");
    QVERIFY2(waiting.contains(QStringLiteral("another program (process %1 (tst_sending_locks)) is sending through sta0")
                                  .arg(first.pid())),
             qPrintable(second.lines()));
    QVERIFY2(!first.waitFor("ended").isEmpty(), qPrintable(first.lines()));
    QVERIFY(!second.said("sending"));
    QVERIFY2(!second.waitFor("sending", 2000).isEmpty(), qPrintable(second.lines()));
    QVERIFY(second.finish());
}

// The kernel lets go of a lock whose holder is killed: it is free at once,
// and a program waiting for it goes on at its next look.
void TestSendingLocks::aHolderKilledFreesTheLockAtOnce()
{
    const SharedFolder folder;
    {
        Child holder({"--holder", folder.path(), "sta0"}, folder.path());
        QCOMPARE(holder.waitFor("held"), QStringLiteral("held"));
        SendingLockFile mine(folder.path(), SendingLocks::Kind::Card, "sta0");
        QCOMPARE(mine.tryLock(), SendingLock::Attempt::Busy);
        holder.killHard();
        QVERIFY(holder.finish());
        QCOMPARE(mine.tryLock(), SendingLock::Attempt::Held);
    }

    Child holder({"--holder", folder.path(), "sta0"}, folder.path());
    QCOMPARE(holder.waitFor("held"), QStringLiteral("held"));
    Child sender({"--sender", ownNamespace(), "2"}, folder.path());
    QVERIFY2(!sender.waitFor("waiting").isEmpty(), qPrintable(sender.lines()));
    holder.killHard();
    QVERIFY(holder.finish());
    QElapsedTimer t;
    t.start();
    QVERIFY2(!sender.waitFor("sending", 3000).isEmpty(), qPrintable(sender.lines()));
    QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed()))); // one look, a second apart
}

// In a shared sticky folder a lock file made by another user is locked as
// it is (it is never made again nor removed), and one made here can be
// locked by another user.
void TestSendingLocks::anotherUsersLockFileIsLockedAndShared()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to run a child as another user");
    const SharedFolder folder;
    Child other({"--holder", folder.path(), "sta0", QString::number(kOtherUser)}, folder.path());
    const QString said = other.waitFor("");
    if (said.startsWith(QLatin1String("failed cannot become user")))
        QSKIP(qPrintable(said));
    QCOMPARE(said, QStringLiteral("held"));
    SendingLockFile mine(folder.path(), SendingLocks::Kind::Card, "sta0");
    QCOMPARE(mine.tryLock(), SendingLock::Attempt::Busy);
    QCOMPARE(mine.holder(), QStringLiteral("%1 (tst_sending_locks)").arg(other.pid()));
    other.closeInput();
    QVERIFY(other.finish());
    QCOMPARE(mine.tryLock(), SendingLock::Attempt::Held);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(mine.path()).constData(), &st), 0);
    QCOMPARE(st.st_uid, kOtherUser);
    mine.unlock();

    SendingLockFile made(folder.path(), SendingLocks::Kind::Card, "sta9");
    QCOMPARE(made.tryLock(), SendingLock::Attempt::Held);
    made.unlock();
    Child again({"--holder", folder.path(), "sta9", QString::number(kOtherUser)}, folder.path());
    QCOMPARE(again.waitFor(""), QStringLiteral("held"));
    QCOMPARE(made.tryLock(), SendingLock::Attempt::Busy);
}

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--sender") == 0)
        return runSender(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--holder") == 0)
        return runHolder(argc, argv);
    NetNamespace::enterAtStart();
    QCoreApplication app(argc, argv);
    TestSendingLocks tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sending_locks.moc"
