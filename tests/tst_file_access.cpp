// Reading and replacing files whatever lies under the name: regular files,
// links, named pipes, devices, folders, sockets, files past the bound, and
// the reasons a user is given, in both languages; the writer that streams a
// file in pieces and the file a journal is appended to. Nothing here may
// block: every read or write of a special file runs under a watchdog.
#include "Files.h"
#include "files/AtomicFile.h"
#include "files/FileAccess.h"
#include "Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using FileAccess::Links;
using FileAccess::OverLimit;

// Lets QVariant carry the two enums, which addColumn and QFETCH need. The macro has to stand at
// global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(FileAccess::Links)
Q_DECLARE_METATYPE(FileAccess::OverLimit)

namespace {

using Kit::readFile;
using Kit::writeFile;

// lstat looks at the name itself, where stat would report the file a link leads to. A missing name
// gives false.
bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Also by lstat, so a link to a pipe does not count as a pipe.
bool isFifo(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A file of `size` bytes that takes no room: a hole after its first bytes.
bool makeSparse(const QString &path, qint64 size, const QByteArray &start = {})
{
    // truncate beyond the end lengthens the file, and the added range reads as zero bytes. Two GiB
    // are 2147483648 bytes, one more than a 32-bit int can hold, so sizes stay in 64-bit types up
    // to this call.
    return writeFile(path, start) && ::truncate(QFile::encodeName(path).constData(), off_t(size)) == 0;
}

// Binding a local socket creates an entry in the file system, and that entry is all the tests
// need; nobody listens on it.
bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The path must be shorter than sun_path, not equal to it, so that a zero byte remains at the
    // end. The address was zero-initialized, so copying only the characters is enough.
    if (fd < 0 || size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd); // the name stays
    return bound;
}

} // namespace

// init and cleanup run around each data row, not just around each function, so every row starts
// with an empty folder and may use the same file names again.
class TestFileAccess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void read_data();
    void read();
    void readsALargeFileWhole();
    void replace_data();
    void replace();
    void replaceKeepsOldBytesUnderAnotherName_data();
    void replaceKeepsOldBytesUnderAnotherName();
    void readerInPieces_data();
    void readerInPieces();
    void reasons_data();
    void reasons();
    void atomicFileStreamsPieces();
    void atomicFileLeavesNothingUntilCommitted_data();
    void atomicFileLeavesNothingUntilCommitted();
    void atomicFileRefusesAtTheName_data();
    void atomicFileRefusesAtTheName();
    void appendFileAddsWholePieces();
    void appendFileRefusesAtTheName_data();
    void appendFileRefusesAtTheName();

private:
    // Makes the entry `kind` at the path returned.
    QString make(const QString &kind);

    // Replaced before each row and dropped after it. Every path the tests build themselves lies
    // inside this folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileAccess::cleanup()
{
    // Destroying the QTemporaryDir removes the folder with whatever the row left in it.
    m_dir.reset();
}

// Returns an empty string when the entry could not be made. For "missing" nothing is created and
// the path is still returned; the two /dev names are returned as they are, for tests that only try
// to open them.
QString TestFileAccess::make(const QString &kind)
{
    // The names "entry" and "target" are relied on elsewhere: the watchdogs are given the pipe
    // under one of them, and the tests look at "target" to see what happened behind a link.
    const QString path = m_dir->filePath(QStringLiteral("entry"));
    const QString target = m_dir->filePath(QStringLiteral("target"));
    const QByteArray nativePath = QFile::encodeName(path);
    bool made = true;
    if (kind == "regular")
        made = writeFile(path, "0123456789");
    else if (kind == "empty")
        made = writeFile(path, {});
    else if (kind == "sparse, 2 GiB")
        made = makeSparse(path, qint64(2) << 30, "start");
    else if (kind == "link to a regular file")
        made = writeFile(target, "0123456789") && QFile::link(target, path);
    else if (kind == "dangling link")
        made = QFile::link(m_dir->filePath(QStringLiteral("nothing")), path);
    else if (kind == "link to a named pipe")
        made = ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0 && QFile::link(target, path);
    else if (kind == "named pipe")
        made = ::mkfifo(nativePath.constData(), 0600) == 0;
    else if (kind == "folder")
        made = QDir().mkdir(path);
    else if (kind == "socket")
        made = makeSocket(path);
    else if (kind == "/dev/zero" || kind == "/dev/null")
        return kind;
    else if (kind == "device node")
        // A node of the test's own, never the machine's /dev/null: a replace
        // that went wrong would leave a regular file in its place.
        made = ::mknod(nativePath.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    else if (kind == "missing")
        ;
    else
        made = false;
    // A kind that no branch knows also ends here, so a misspelt row fails instead of passing as a
    // missing file.
    if (!made)
        qWarning("could not make %s", qPrintable(kind));
    return made ? path : QString();
}

// Each row pairs an entry with a bound, a link rule and a rule for files past the bound. A refused
// read is expected to give no bytes, cut false and a reason.
void TestFileAccess::read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<Links>("links");
    QTest::addColumn<OverLimit>("overLimit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("reason");

    const QString link = QStringLiteral("It is a symbolic link, which is not followed here.");
    const QString pipe = QStringLiteral("It is a named pipe, not a regular file.");
    const QString device = QStringLiteral("It is a device, not a regular file.");
    const QByteArray ten = "0123456789";
    // 64 MiB, which is the figure the refusal of the sparse file has to name.
    const qint64 big = qint64(64) << 20;
    const auto follow = Links::Follow;
    const auto refuse = Links::Refuse;
    const auto whole = OverLimit::Refuse;
    const auto part = OverLimit::TakeFirstPart;
    QTest::newRow("regular") << "regular" << big << follow << whole << true << ten << false << "";
    QTest::newRow("empty") << "empty" << big << follow << whole << true << QByteArray() << false << "";
    QTest::newRow("exactly the bound") << "regular" << qint64(10) << follow << whole << true << ten << false << "";
    // The file has ten bytes, so a bound of nine is the closest one that refuses it; the row
    // before shows that ten still passes.
    QTest::newRow("one byte past the bound") << "regular" << qint64(9) << follow << whole << false << QByteArray()
                                             << false << "The file is larger than 9 B.";
    // Taking the first part counts as success: four of the ten bytes arrive and only the cut flag
    // tells that more were there.
    QTest::newRow("past the bound, first part") << "regular" << qint64(4) << follow << part << true
                                                << QByteArray("0123") << true << "";
    // Nothing is left over at exactly ten bytes, so cut must stay false even though the bound was
    // reached.
    QTest::newRow("exactly the bound, first part") << "regular" << qint64(10) << follow << part << true << ten
                                                   << false << "";
    QTest::newRow("sparse 2 GiB, refused unread") << "sparse, 2 GiB" << big << follow << whole << false
                                                  << QByteArray() << false << "The file is larger than 64 MiB.";
    // Five bytes of "start" and three zeros from the hole make up the eight. The explicit length
    // is needed because a plain C string would end at the first zero.
    QTest::newRow("sparse 2 GiB, first part") << "sparse, 2 GiB" << qint64(8) << follow << part << true
                                              << QByteArray("start\0\0\0", 8) << true << "";
    QTest::newRow("link to a regular file, followed") << "link to a regular file" << big << follow << whole << true
                                                      << ten << false << "";
    QTest::newRow("link to a regular file, refused") << "link to a regular file" << big << refuse << whole << false
                                                     << QByteArray() << false << link;
    QTest::newRow("dangling link, followed") << "dangling link" << big << follow << whole << false << QByteArray()
                                             << false << "No such file or directory";
    // The link is refused for being a link, before it matters that its target does not exist.
    // Followed, the same entry gives the system's "No such file or directory".
    QTest::newRow("dangling link, refused") << "dangling link" << big << refuse << whole << false << QByteArray()
                                            << false << link;
    QTest::newRow("link to a named pipe") << "link to a named pipe" << big << follow << whole << false
                                          << QByteArray() << false << pipe;
    QTest::newRow("named pipe") << "named pipe" << big << follow << whole << false << QByteArray() << false << pipe;
    // Allowing a first part does not open the door to special files: the kind of entry is decided
    // independently of the bound.
    QTest::newRow("named pipe, links refused") << "named pipe" << big << refuse << part << false << QByteArray()
                                               << false << pipe;
    QTest::newRow("/dev/zero") << "/dev/zero" << big << follow << whole << false << QByteArray() << false << device;
    QTest::newRow("/dev/null") << "/dev/null" << big << follow << whole << false << QByteArray() << false << device;
    QTest::newRow("folder") << "folder" << big << follow << whole << false << QByteArray() << false
                            << "It is a folder, not a file.";
    QTest::newRow("socket") << "socket" << big << follow << whole << false << QByteArray() << false
                            << "It is a socket, not a regular file.";
    QTest::newRow("missing") << "missing" << big << follow << whole << false << QByteArray() << false
                             << "No such file or directory";
}

void TestFileAccess::read()
{
    QFETCH(QString, kind);
    QFETCH(qint64, maxBytes);
    QFETCH(Links, links);
    QFETCH(OverLimit, overLimit);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QFETCH(QString, reason);
    const QString path = make(kind);
    QVERIFY(!path.isEmpty());

    // Opening a pipe in the usual blocking way waits for a writer that does not exist here. The
    // watchdog is given the path of the pipe itself, which is "target" when the entry is a link to
    // it.
    Watchdog watchdog("reading " + kind.toStdString(), 5000,
                      Watchdog::feedPipe(QFile::encodeName(m_dir->filePath(kind == "named pipe" ? "entry" : "target"))
                                             .toStdString()));
    const FileAccess::ReadResult r = FileAccess::readRegularFile(path, maxBytes, links, overLimit);
    QVERIFY2(watchdog.stop(), "the read blocked");
    // The reason is compared ahead of the flag, so a wrong refusal shows its text instead of just
    // true against false.
    QCOMPARE(r.reason, reason);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.bytes, bytes);
    QCOMPARE(r.cut, cut);
    // For a followed link the permissions must be those of the file actually read, hence the
    // canonical path.
    if (ok)
        QCOMPARE(r.permissions, Kit::permissionsOf(QFileInfo(path).canonicalFilePath()));
}

void TestFileAccess::readsALargeFileWhole()
{
    // Several reads, past the first guess of the size.
    QByteArray big(3 * 1024 * 1024 + 7, Qt::Uninitialized);
    // The product alone repeats every 256 bytes. Adding i >> 12 shifts the pattern by one in each
    // 4096-byte block, so a neighbouring block read twice or left out changes the result.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31 + (i >> 12));
    const QString path = m_dir->filePath(QStringLiteral("big"));
    QVERIFY(writeFile(path, big));
    // The bound equals the size exactly, 3145735 bytes, and must still pass; one byte less is
    // refused at the end.
    const FileAccess::ReadResult r = FileAccess::readRegularFile(path, big.size());
    QVERIFY(r.ok);
    QVERIFY(r.bytes == big);
    QCOMPARE(FileAccess::readRegularFile(path, big.size() - 1).ok, false);
}

// A reason left empty in a row that fails means the wording is not compared. The test still
// demands that some reason was given.
void TestFileAccess::replace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Links>("links");
    QTest::addColumn<int>("oldMode");     // of the regular file there, -1 when none
    QTest::addColumn<int>("permissions"); // asked for, -1 for the default
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("newMode");     // of the file written, -1 when nothing is
    QTest::addColumn<QString>("reason");

    const QString link = QStringLiteral("It is a symbolic link, which is not followed here.");
    // These four cases involve no link, so both link rules have to give the same result.
    for (const Links links : {Links::Follow, Links::Refuse}) {
        const char *how = links == Links::Follow ? "following" : "not following";
        // The return type is spelled out because plain auto would drop the reference and try to
        // copy the QTestData that newRow hands back.
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, how))); };
        row("new file, 0640") << "missing" << links << -1 << 0640 << true << 0640 << "";
        // Asking for -1 takes over the bits of the file being replaced, here 0600. The next row
        // asks for 0600 itself and gets it in place of the old 0666.
        row("old file keeps its bits") << "regular" << links << 0600 << -1 << true << 0600 << "";
        row("old file, new bits") << "regular" << links << 0666 << 0600 << true << 0600 << "";
        row("folder") << "folder" << links << -1 << -1 << false << -1 << "";
    }
    // A project file behind a link is saved into the file it names.
    QTest::newRow("link, following: written through") << "link to a regular file" << Links::Follow << -1 << -1
                                                      << true << -1 << "";
    QTest::newRow("link, not following: left alone") << "link to a regular file" << Links::Refuse << -1 << -1
                                                     << false << -1 << link;
    // Writing through such a link would create the file it names, so the test also looks for that
    // file afterwards.
    QTest::newRow("dangling link, not following: nothing made") << "dangling link" << Links::Refuse << -1 << -1
                                                                << false << -1 << link;
    QTest::newRow("named pipe, not following: left alone") << "named pipe" << Links::Refuse << -1 << -1 << false
                                                           << -1 << "It is a named pipe, not a regular file.";
    // What the user names may be a link, but only to a file.
    QTest::newRow("named pipe, following: left alone") << "named pipe" << Links::Follow << -1 << -1 << false << -1
                                                       << "It is a named pipe, not a regular file.";
    QTest::newRow("link to a named pipe, following: left alone") << "link to a named pipe" << Links::Follow << -1 << -1
                                                                 << false << -1 << "It is a named pipe, not a regular file.";
    QTest::newRow("socket, following: left alone") << "socket" << Links::Follow << -1 << -1 << false << -1
                                                   << "It is a socket, not a regular file.";
    QTest::newRow("device, following: left alone") << "device node" << Links::Follow << -1 << -1 << false << -1
                                                      << "It is a device, not a regular file.";
}

void TestFileAccess::replace()
{
    QFETCH(QString, kind);
    QFETCH(Links, links);
    QFETCH(int, oldMode);
    QFETCH(int, permissions);
    QFETCH(bool, ok);
    QFETCH(int, newMode);
    QFETCH(QString, reason);
    // mknod for a device needs root. Without it make() would fail and the row would count as an
    // error instead of as skipped.
    if (kind == "device node" && ::geteuid() != 0)
        QSKIP("only root can make a device node of its own");
    const QString path = make(kind);
    QVERIFY(!path.isEmpty());
    // chmod sets the bits exactly, whereas the mode of a newly created file is narrowed by the
    // umask.
    if (oldMode >= 0)
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
    const QString target = m_dir->filePath(QStringLiteral("target"));
    const QByteArray targetBefore = QFileInfo(target).isFile() ? readFile(target) : QByteArray();
    // QDir::System is what makes pipes, sockets, devices and dangling links appear in the list;
    // Hidden would reveal a temporary file whose name begins with a dot.
    const auto entries = [this] {
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    const QStringList before = entries();

    QString why;
    Watchdog watchdog("replacing " + kind.toStdString(), 5000, Watchdog::feedPipe(QFile::encodeName(path).toStdString()));
    // The options are the link rule and the permissions, in that order.
    const bool written = FileAccess::replaceFile(path, "new bytes", {links, permissions}, &why);
    QVERIFY2(watchdog.stop(), "the replace blocked");
    QCOMPARE(written, ok);
    if (!reason.isEmpty())
        QCOMPARE(why, reason);
    // The reason is empty exactly when the write succeeded, also in the rows that do not state a
    // text.
    QCOMPARE(why.isEmpty(), ok);
    if (newMode >= 0)
        QCOMPARE(Kit::permissionsOf(path), newMode);

    // No temporary file left behind.
    if (!kind.startsWith('/'))
        QCOMPARE(entries(), kind == "missing" ? QStringList{"entry"} : before);
    // Following writes the new bytes into the target and leaves the link a link. Not following
    // leaves both as they were.
    if (kind == "link to a regular file") {
        QVERIFY(isSymLink(path));
        QCOMPARE(readFile(target), ok ? QByteArray("new bytes") : targetBefore);
    } else if (kind == "dangling link") {
        // The link itself must survive, and nothing may have been created under the name it points
        // to.
        QVERIFY(isSymLink(path));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("nothing"))));
    } else if (kind == "named pipe") {
        // A replace by renaming would have put a regular file here without blocking, so the kind
        // of the entry is checked and not only the result.
        QVERIFY(isFifo(path));
    } else if (ok) {
        QCOMPARE(readFile(path), QByteArray("new bytes"));
    }
}

void TestFileAccess::replaceKeepsOldBytesUnderAnotherName_data()
{
    QTest::addColumn<Links>("links");
    QTest::newRow("following") << Links::Follow;
    QTest::newRow("not following") << Links::Refuse;
}

void TestFileAccess::replaceKeepsOldBytesUnderAnotherName()
{
    // Never truncated in place: a second name for the old file keeps its bytes.
    QFETCH(Links, links);
    const QString path = m_dir->filePath(QStringLiteral("file"));
    const QString other = m_dir->filePath(QStringLiteral("other name"));
    QVERIFY(writeFile(path, "old bytes"));
    // A hard link gives one file two names. Writing into that file would change what both names
    // show, while putting a new file under the first name leaves the second with the old bytes.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    QString why;
    QVERIFY(FileAccess::replaceFile(path, "new bytes", {links, -1}, &why));
    QCOMPARE(readFile(path), QByteArray("new bytes"));
    QCOMPARE(readFile(other), QByteArray("old bytes"));
}

// The rows give no expected result, because the test takes the answer of readRegularFile for the
// same path and bound as its measure.
void TestFileAccess::readerInPieces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("maxBytes");
    QTest::newRow("regular") << "regular" << qint64(64);
    QTest::newRow("past the bound") << "regular" << qint64(9);
    QTest::newRow("sparse 2 GiB") << "sparse, 2 GiB" << qint64(64);
    QTest::newRow("link to a regular file") << "link to a regular file" << qint64(64);
    QTest::newRow("named pipe") << "named pipe" << qint64(64);
    QTest::newRow("/dev/zero") << "/dev/zero" << qint64(64);
    QTest::newRow("folder") << "folder" << qint64(64);
    QTest::newRow("missing") << "missing" << qint64(64);
}

// A file read a piece at a time is refused for the same reasons, without
// blocking, and gives the same bytes as one read whole.
void TestFileAccess::readerInPieces()
{
    QFETCH(QString, kind);
    QFETCH(qint64, maxBytes);
    const QString path = make(kind);
    QVERIFY(!path.isEmpty());
    Watchdog watchdog("opening " + kind.toStdString(), 5000,
                      Watchdog::feedPipe(QFile::encodeName(m_dir->filePath(kind == "named pipe" ? "entry" : "target"))
                                             .toStdString()));
    // The file is opened in the constructor, so that is the call under watch, and isOpen() and
    // reason() tell right after it how it went.
    FileAccess::FileReader reader(path, maxBytes);
    QVERIFY2(watchdog.stop(), "the opening blocked");
    const FileAccess::ReadResult whole = FileAccess::readRegularFile(path, maxBytes);
    QCOMPARE(reader.isOpen(), whole.ok);
    // Both ways of reading must give the same text, including the empty one on success.
    QCOMPARE(reader.reason(), whole.reason);
    if (!whole.ok)
        return;
    QCOMPARE(reader.size(), qint64(whole.bytes.size()));
    QCOMPARE(reader.permissions(), whole.permissions);
    QByteArray pieces;
    char piece[3];
    qint64 n;
    // Three bytes at a time split the ten-byte file into 3, 3, 3 and 1; the following call returns
    // 0 and ends the loop.
    while ((n = reader.read(piece, sizeof piece)) > 0)
        pieces.append(piece, int(n));
    // A negative count would end the loop too, so this tells a proper end of file from a read
    // error.
    QCOMPARE(n, qint64(0));
    QCOMPARE(pieces, whole.bytes);
}

// Codes with a text of their own are listed in both languages. EPERM and EACCES share one wording,
// so a user is told the same for either.
void TestFileAccess::reasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::newRow("ENOSPC") << ENOSPC << "No space left on device" << QString::fromUtf8("На устройстве не осталось свободного места");
    QTest::newRow("EACCES") << EACCES << "Permission denied" << QString::fromUtf8("Отказано в доступе");
    QTest::newRow("EPERM") << EPERM << "Permission denied" << QString::fromUtf8("Отказано в доступе");
    QTest::newRow("EROFS") << EROFS << "Read-only file system" << QString::fromUtf8("Файловая система доступна только для чтения");
    QTest::newRow("EDQUOT") << EDQUOT << "Disk quota exceeded" << QString::fromUtf8("Превышена дисковая квота");
    QTest::newRow("EIO") << EIO << "Input/output error" << QString::fromUtf8("Ошибка ввода/вывода");
    QTest::newRow("ENOENT") << ENOENT << "No such file or directory" << QString::fromUtf8("Нет такого файла или каталога");
    // Others in the system's words, whatever the language.
    QTest::newRow("EMFILE") << EMFILE << qt_error_string(EMFILE) << qt_error_string(EMFILE);
    // The same system text is expected in both columns, since codes like this one are not
    // translated.
    QTest::newRow("EFBIG") << EFBIG << qt_error_string(EFBIG) << qt_error_string(EFBIG);
}

void TestFileAccess::reasons()
{
    QFETCH(int, error);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    QCOMPARE(FileAccess::reasonForError(error), english);
    // Here only the system's message is at hand and not the code. The known message has to be
    // recognised and reworded as if the code had been given, while an unknown text comes back
    // unchanged.
    QCOMPARE(FileAccess::reasonForSystemText(qt_error_string(error)), english);
    QCOMPARE(FileAccess::reasonForSystemText(QStringLiteral("Qt's own words")), QStringLiteral("Qt's own words"));
    QCOMPARE(FileAccess::sizeText(qint64(64) << 20), QStringLiteral("64 MiB"));

    QTranslator translator;
    // The translation is read from the resources built into the program, so the test does not
    // depend on files beside it.
    QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // All translated texts are fetched while the translator is installed and compared after it is
    // removed, so a failed comparison cannot leave the test early with Russian still active.
    const QString translated = FileAccess::reasonForError(error);
    const QString fromText = FileAccess::reasonForSystemText(qt_error_string(error));
    const QString size = FileAccess::sizeText(qint64(1) << 30);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, russian);
    QCOMPARE(fromText, russian);
    QCOMPARE(size, QString::fromUtf8("1 ГиБ"));
}

// Pieces as they are made, small and large: the old file is whole until the
// commit, the new one whole after it.
void TestFileAccess::atomicFileStreamsPieces()
{
    const QString path = m_dir->filePath(QStringLiteral("report.html"));
    QVERIFY(writeFile(path, "old report"));
    QByteArray expected;
    {
        // The inner block ends the object's life before the last checks, so they also cover what
        // its destructor does after a commit.
        FileAccess::AtomicFile file(path);
        QVERIFY(file.open());
        QCOMPARE(file.finalPath(), path);
        // Row 0 is 20 bytes long and row 19999 is 24, so there are many writes of changing length,
        // and each must report its full size.
        for (int i = 0; i < 20000; ++i) {
            const QByteArray piece = "<tr><td>" + QByteArray::number(i) + "</td></tr>\n";
            QCOMPARE(file.write(piece), qint64(piece.size()));
            expected += piece;
        }
        const QByteArray large(3 << 20, 'x'); // past the buffer: written at once
        QCOMPARE(file.write(large), qint64(large.size()));
        expected += large;
        {
            // The stream keeps text in a buffer of its own and passes it on when destroyed.
            // Without this block the last line would still be missing at the commit.
            QTextStream text(&file);
            text << QString::fromUtf8("</table>Пульт\n");
        }
        expected += QString::fromUtf8("</table>Пульт\n").toUtf8();
        // Over three MiB have been written by now, and the name must still show the old report.
        QCOMPARE(readFile(path), QByteArray("old report"));
        // One entry is the old report and the other the temporary file next to it; after the
        // commit only the report may remain.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // and the temporary file
        QVERIFY(file.commit());
        QVERIFY(!file.isOpen());
        // The count covers all three ways of writing: the small rows, the large block and the text
        // stream.
        QCOMPARE(file.bytesWritten(), qint64(expected.size()));
    }
    QCOMPARE(readFile(path), expected);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.html"});
}

// Three ways to give up a file after writing to it; each has to leave the old one untouched.
void TestFileAccess::atomicFileLeavesNothingUntilCommitted_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("closed") << "close";
    QTest::newRow("destroyed") << "destroy";
}

void TestFileAccess::atomicFileLeavesNothingUntilCommitted()
{
    QFETCH(QString, how);
    const QString path = m_dir->filePath(QStringLiteral("d.svg"));
    QVERIFY(writeFile(path, "old"));
    {
        FileAccess::AtomicFile file(path);
        QVERIFY(file.open());
        // One MiB is written first, so there is something to throw away when the file is given up.
        file.write(QByteArray(1 << 20, 's'));
        if (how == "cancel")
            file.cancel();
        else if (how == "close")
            file.close();
        // After cancel() or close() a commit comes too late and must return false. In the
        // "destroy" row no commit is tried, and the end of the block does the work.
        if (how != "destroy")
            QCOMPARE(file.commit(), false);
    }
    QCOMPARE(readFile(path), QByteArray("old"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"d.svg"});
}

void TestFileAccess::atomicFileRefusesAtTheName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Links>("links");
    QTest::addColumn<QString>("reason");
    const QString link = QStringLiteral("It is a symbolic link, which is not followed here.");
    const QString pipe = QStringLiteral("It is a named pipe, not a regular file.");
    QTest::newRow("link, not following") << "link to a regular file" << Links::Refuse << link;
    QTest::newRow("dangling link, not following") << "dangling link" << Links::Refuse << link;
    QTest::newRow("named pipe, not following") << "named pipe" << Links::Refuse << pipe;
    QTest::newRow("named pipe, following") << "named pipe" << Links::Follow << pipe;
    // The machine's own /dev/null can be used because this test only opens and never gets as far
    // as replacing anything.
    QTest::newRow("/dev/null, not following") << "/dev/null" << Links::Refuse << "It is a device, not a regular file.";
    QTest::newRow("folder, following") << "folder" << Links::Follow << "It is a folder, not a file.";
}

// Refused at open(), before anything is made; the reason in both languages.
void TestFileAccess::atomicFileRefusesAtTheName()
{
    QFETCH(QString, kind);
    QFETCH(Links, links);
    QFETCH(QString, reason);
    const QString path = make(kind);
    QVERIFY(!path.isEmpty());
    // Taken once before both passes and compared after them, so a temporary file left by either
    // refusal would show.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const bool russian : {false, true}) {
        // A new translator for each pass; in the English pass it stays empty and is not installed.
        QTranslator translator;
        if (russian) {
            QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        FileAccess::AtomicFile file(path, {links});
        Watchdog watchdog("opening " + kind.toStdString(), 5000);
        const bool opened = file.open();
        QVERIFY2(watchdog.stop(), "the open blocked");
        // Read while the translator is still installed, because the wording depends on the
        // language at that moment.
        const QString why = file.reason();
        // Looks up the English reason in the same catalogue, which saves writing the Russian texts
        // here. Without a translator installed it returns the text it was given.
        const QString expected = QCoreApplication::translate("FileAccess", qPrintable(reason));
        if (russian)
            QCoreApplication::removeTranslator(&translator);
        QVERIFY(!opened);
        QVERIFY(file.failed());
        QCOMPARE(why, russian ? expected : reason);
        // translate() falls back to the English text when it has no entry, and both sides would
        // then agree. This check makes a missing translation fail.
        if (russian)
            QVERIFY(why != reason);
        QVERIFY(!file.isOpen());
        // A commit after a refused open must fail as well and must not create the file late.
        QVERIFY(!file.commit());
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), before);
}

// Two writers at once (the window and the command line) never mix their
// pieces, and each piece is there whole.
void TestFileAccess::appendFileAddsWholePieces()
{
    const QString path = m_dir->filePath(QStringLiteral("site.journal"));
    QVERIFY(writeFile(path, "{\"first\":1}\n"));
    const int lines = 400;
    // Each writer opens an AppendFile of its own on the same path, as two processes would. Results
    // go out through ok, since a failing test macro would only return from the lambda.
    const auto writer = [&path](char mark, bool *ok) {
        FileAccess::AppendFile journal(path);
        *ok = journal.open(0600);
        for (int i = 0; i < lines && *ok; ++i)
            *ok = journal.append(QByteArray(8000 + i, mark) + '\n');
        *ok = *ok && journal.sync();
    };
    // Each thread has its own flag, and b is read only after join(), so the two never touch the
    // same variable at once.
    bool a = false, b = false;
    std::thread other(writer, 'b', &b);
    writer('a', &a);
    other.join();
    QVERIFY(a && b);
    const QList<QByteArray> got = readFile(path).split('\n');
    // The first line, 400 lines from each writer and the empty rest after the last newline make
    // 802 parts.
    QCOMPARE(got.size(), 2 * lines + 2);
    QCOMPARE(got.first(), QByteArray("{\"first\":1}"));
    QVERIFY(got.last().isEmpty());
    int as = 0, bs = 0;
    for (int i = 1; i <= 2 * lines; ++i) {
        const QByteArray &line = got.at(i);
        // Each appended line repeats a single letter, so a line is whole only if all its bytes
        // equal the first. A foreign piece in the middle or a line cut short fails here.
        QVERIFY2(line.size() >= 8000 && line.count(line.at(0)) == line.size(), "a line is mixed or torn");
        (line.at(0) == 'a' ? as : bs) += 1;
    }
    // Equal counts show that no writer overwrote a line of the other, which the total alone would
    // not tell.
    QCOMPARE(as, lines);
    QCOMPARE(bs, lines);
    // A new one is made with the bits asked for.
    const QString fresh = m_dir->filePath(QStringLiteral("new.journal"));
    FileAccess::AppendFile journal(fresh);
    QVERIFY(journal.open(0600));
    QVERIFY(journal.append("{}\n"));
    // The file did not exist before open(), so these bits come from the argument and not from an
    // earlier file.
    QCOMPARE(Kit::permissionsOf(fresh), 0600);
    QCOMPARE(readFile(fresh), QByteArray("{}\n"));
}

// An AppendFile takes no link rule: a link is refused even when it leads to a regular file.
void TestFileAccess::appendFileRefusesAtTheName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString link = QStringLiteral("It is a symbolic link, which is not followed here.");
    QTest::newRow("link") << "link to a regular file" << link;
    QTest::newRow("dangling link") << "dangling link" << link;
    QTest::newRow("named pipe") << "named pipe" << "It is a named pipe, not a regular file.";
    QTest::newRow("/dev/null") << "/dev/null" << "It is a device, not a regular file.";
    QTest::newRow("folder") << "folder" << "It is a folder, not a file.";
}

void TestFileAccess::appendFileRefusesAtTheName()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = make(kind);
    const QString target = m_dir->filePath(QStringLiteral("target"));
    // Kept to show later that the refused journal wrote nothing through the link. Kinds without a
    // regular target leave it empty.
    const QByteArray targetBefore = QFileInfo(target).isFile() ? readFile(target) : QByteArray();
    FileAccess::AppendFile journal(path);
    Watchdog watchdog("appending to " + kind.toStdString(), 5000);
    QVERIFY(!journal.open());
    QVERIFY(watchdog.stop());
    QCOMPARE(journal.reason(), reason);
    // After a refused open the object stays unusable, and append reports this by returning false.
    QVERIFY(!journal.append("line\n"));
    if (kind == "link to a regular file")
        QCOMPARE(readFile(target), targetBefore);
    // Opening with creation allowed would have made the file behind the link, so its absence shows
    // that the link was not followed.
    if (kind == "dangling link")
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("nothing"))));
}

// Sets up a QCoreApplication without a display, which is enough for installing translators. The
// moc output follows because the class with Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_file_access.moc"
