/*
 * Lays out, names and checks recovery files, and tells whether the program that made one still
 * runs. A file is the project document followed by one line of JSON, the record: appendRecord()
 * adds it, and parseRecord() finds it from the end, so readRecord() needs only the tail while
 * readDocument() reads everything and cuts the record off. Each file name ends in the run that
 * wrote it, which runOf() gets back. RunLock holds a flock() on a file named after the same run,
 * so other programs can match the two.
 */
#include "project/RecoveryFile.h"

#include "common/JsonText.h"
#include "common/ProjectDocument.h"
#include "files/FileAccess.h"
#include "project/ProjectModel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RecoveryFile {

namespace {

// parseRecord() takes this number and no other, so raising it makes files already on disk
// unreadable.
constexpr int kFormat = 1;
// A 64-bit number in hexadecimal: 16 digits of 4 bits.
constexpr int kRunLength = 16;

bool isRun(const QString &text)
{
    // Lower case only, as QString::number() writes it; capital digits are refused.
    if (text.size() != kRunLength)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

QString notWhole()
{
    return QCoreApplication::translate("Recovery", "It is not a whole recovery file.");
}

int openForReading(const QString &path)
{
    int fd;
    // O_NONBLOCK keeps a FIFO of that name from blocking the open, and O_NOFOLLOW makes a symbolic
    // link fail.
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    FileStamp s;
    struct stat st;
    // stat() follows links, so a project opened through one is stamped by the file it points to.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    // Seconds and nanoseconds in one number: 5 s and 7 ns give 5000000007.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// Pairs records by identifier and counts those added, altered and removed. With A, B and C saved
// and A, an altered B and D now, B and D count in the first pass and C in the second: 3. Order is
// not looked at.
Changes countChanges(const QVector<Station> &stations, const QVector<Group> &groups,
                     const QVector<Station> &savedStations, const QVector<Group> &savedGroups)
{
    Changes c;
    // Lists that share their data are equal, so the work is skipped.
    if (!stations.isSharedWith(savedStations)) {
        QHash<QString, int> saved;
        saved.reserve(savedStations.size());
        for (int i = savedStations.size() - 1; i >= 0; --i)
            saved.insert(savedStations.at(i).id, i); // the first of an identifier wins
        QVector<bool> matched(savedStations.size(), false);
        for (const Station &s : stations) {
            const int i = saved.value(s.id, -1);
            // A second record with an identifier already matched counts as added, even if it is
            // the same.
            if (i < 0 || matched.at(i) || !sameStation(s, savedStations.at(i)))
                ++c.stations;
            // Set for an altered record too, or the pass below would count it again as removed.
            if (i >= 0)
                matched[i] = true;
        }
        for (const bool m : matched)
            c.stations += m ? 0 : 1;
    }
    // The same for the groups, under the same rules.
    if (!groups.isSharedWith(savedGroups)) {
        QHash<QString, int> saved;
        for (int i = savedGroups.size() - 1; i >= 0; --i)
            saved.insert(savedGroups.at(i).id, i);
        QVector<bool> matched(savedGroups.size(), false);
        for (const Group &g : groups) {
            const int i = saved.value(g.id, -1);
            if (i < 0 || matched.at(i) || !sameGroup(g, savedGroups.at(i)))
                ++c.groups;
            if (i >= 0)
                matched[i] = true;
        }
        for (const bool m : matched)
            c.groups += m ? 0 : 1;
    }
    return c;
}

QString fileName(const QString &projectFile, const QString &run)
{
    if (projectFile.isEmpty())
        return QStringLiteral("new-project-") + run + suffix;
    // The cut bounds the name: 48 characters, two dashes, 8 of the hash and 16 of the run make 74
    // before the suffix.
    QString stem = QFileInfo(projectFile).fileName().left(48);
    for (QChar &c : stem) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
                           || c == QLatin1Char('_') || c == QLatin1Char('-');
        // Spaces and letters outside ASCII go too: "Süd 1.json" becomes "S_d_1.json".
        if (!plain)
            c = QLatin1Char('_');
    }
    // A leading dot would make the file a hidden one.
    if (stem.startsWith(QLatin1Char('.')))
        stem[0] = QLatin1Char('_');
    // Two projects of one name in two folders are two files.
    const QByteArray where = QFileInfo(projectFile).absoluteFilePath().toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(8));
    return stem + QLatin1Char('-') + hash + QLatin1Char('-') + run + suffix;
}

QString runOf(const QString &fileName)
{
    const int at = fileName.lastIndexOf(suffix);
    if (at < 0)
        return QString();
    const int after = at + suffix.size();
    // Something after the suffix is accepted if it starts with a dot, so that an unfinished write
    // can be traced to its run as well.
    if (after != fileName.size() && fileName.at(after) != QLatin1Char('.'))
        return QString();
    // The project's name may hold dashes itself, so the last one before the suffix counts:
    // "my-site.json-1a2b3c4d-0123456789abcdef" gives 0123456789abcdef.
    const int dash = fileName.lastIndexOf(QLatin1Char('-'), at - 1);
    if (dash < 0)
        return QString();
    const QString run = fileName.mid(dash + 1, at - dash - 1);
    return isRun(run) ? run : QString();
}

void appendRecord(QByteArray &document, Record record)
{
    // Taken before anything is added, so it is also the position of the line break that follows
    // the document.
    record.documentBytes = document.size();
    JsonWriter w;
    w.beginObject();
    w.key("changedGroups");
    w.value(record.changedGroups);
    w.key("changedStations");
    w.value(record.changedStations);
    w.key("document");
    w.value(record.documentBytes);
    w.key("file");
    w.value(record.file);
    w.key("fileExists");
    w.value(record.base.exists);
    w.key("fileInode");
    // Written as text, like the time below: a JSON number is read as a double, exact only up to
    // 2^53, and nanoseconds since 1970 are far beyond that.
    w.value(QString::number(record.base.inode));
    w.key("fileModified");
    w.value(QString::number(record.base.modifiedNs));
    w.key("fileSize");
    w.value(record.base.size);
    w.key("format");
    w.value(kFormat);
    w.key("run");
    w.value(record.run);
    w.key("written");
    w.value(record.written.toUTC().toString(Qt::ISODateWithMs));
    w.endObject();
    // A large document was allocated by itself: growing it moves no bytes.
    document.reserve(document.size() + w.text().size() + 2);
    // The record has to stay on one line, as parseRecord() takes what lies between the last two
    // line breaks.
    document.append('\n').append(w.take()).append('\n');
}

bool parseRecord(const QByteArray &bytes, qint64 fileSize, Record *out)
{
    // The least that can pass is a line break, one character and the closing line break.
    if (bytes.size() < 3 || !bytes.endsWith('\n'))
        return false;
    // The search starts before the closing line break, so it finds the one that ends the document.
    const int line = bytes.lastIndexOf('\n', bytes.size() - 2);
    if (line < 0)
        return false;
    // Turns a position in the tail into one in the file: with 100000 bytes, a tail of 4096 and the
    // break at 3800, the document ends at 99704.
    const qint64 documentEnd = fileSize - bytes.size() + line;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(line + 1, bytes.size() - line - 2), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return false;
    const QJsonObject o = json.object();
    // The length noted must be the one found, which catches a file that lost or gained bytes. A
    // missing entry reads as -1 and never matches.
    if (o.value(QLatin1String("format")).toInt() != kFormat
        || qint64(o.value(QLatin1String("document")).toDouble(-1)) != documentEnd)
        return false;
    Record r;
    r.documentBytes = documentEnd;
    r.file = o.value(QLatin1String("file")).toString();
    r.base.exists = o.value(QLatin1String("fileExists")).toBool();
    r.base.inode = o.value(QLatin1String("fileInode")).toString().toULongLong();
    r.base.modifiedNs = o.value(QLatin1String("fileModified")).toString().toLongLong();
    r.base.size = qint64(o.value(QLatin1String("fileSize")).toDouble());
    r.changedStations = qint64(o.value(QLatin1String("changedStations")).toDouble());
    r.changedGroups = qint64(o.value(QLatin1String("changedGroups")).toDouble());
    r.run = o.value(QLatin1String("run")).toString();
    r.written = QDateTime::fromString(o.value(QLatin1String("written")).toString(), Qt::ISODateWithMs);
    // The caller's record is set only after this last check, so a refused file leaves it
    // untouched.
    if (!isRun(r.run) || !r.written.isValid())
        return false;
    *out = r;
    return true;
}

bool readRecord(const QString &path, Record *out, QString *reason)
{
    const int fd = openForReading(path);
    if (fd < 0) {
        *reason = FileAccess::reasonForError(errno);
        return false;
    }
    struct stat st;
    // Asked of the open file, not of the path, so the answer holds for what is read below.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    QByteArray tail;
    if (ok) {
        // A record longer than kMaxRecordBytes would not be found, as its first line break lies
        // outside the tail.
        tail.resize(int(qMin<qint64>(st.st_size, kMaxRecordBytes)));
        qint64 have = 0;
        while (ok && have < tail.size()) {
            // pread() may give less than asked, so each round goes on where the last ended: for
            // 100000 bytes, a tail of 4096 and 1000 read, at 96904.
            const ssize_t n = ::pread(fd, tail.data() + have, size_t(tail.size() - have), st.st_size - tail.size() + have);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the file became shorter during the read; it is then refused.
            ok = n > 0;
            have += n;
        }
    }
    ::close(fd);
    if (!ok || !parseRecord(tail, qint64(st.st_size), out)) {
        *reason = notWhole();
        return false;
    }
    return true;
}

bool readDocument(const QString &path, QByteArray *document, Record *out, QString *reason)
{
    FileAccess::ReadResult file =
        FileAccess::readRegularFile(path, kMaxProjectFileBytes + kMaxRecordBytes, FileAccess::Links::Refuse);
    if (!file.ok) {
        *reason = file.reason;
        return false;
    }
    const int tail = int(qMin<qint64>(file.bytes.size(), kMaxRecordBytes));
    if (!parseRecord(file.bytes.right(tail), file.bytes.size(), out)) {
        *reason = notWhole();
        return false;
    }
    // Leaves exactly the bytes appendRecord() was given; the line break before the record goes
    // too.
    file.bytes.truncate(int(out->documentBytes));
    *document = std::move(file.bytes);
    return true;
}

RunLock::~RunLock()
{
    // Without a lock there is nothing to undo. Otherwise the name goes before the lock does, so
    // nobody finds the file under its name and free.
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

QString RunLock::lockName(const QString &run)
{
    return run + QStringLiteral(".lock");
}

bool RunLock::take(const QString &folder, QString *reason)
{
    // Filled up with zeros on the left, as isRun() wants all 16 digits: abc becomes
    // 0000000000000abc.
    const QString run = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(kRunLength, QLatin1Char('0'));
    const QString path = QDir(folder).filePath(lockName(run));
    // Locked before it takes its name: a lock file seen under its name is
    // held, or its program has ended.
    const QByteArray temporary = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".") + run + QStringLiteral(".new")));
    // O_CLOEXEC matters for the lock: a program started from this one would inherit the descriptor
    // and keep the lock held after this one ends.
    const int fd = ::open(temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *reason = FileAccess::reasonForError(errno);
        return false;
    }
    // The lock belongs to the open file and not to its name, so it survives the rename. On failure
    // the reason is read first, because the cleanup calls may change errno.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        *reason = FileAccess::reasonForError(errno);
        ::unlink(temporary.constData());
        ::close(fd);
        return false;
    }
    // Kept open as long as the lock is to last; the system lets it go when the program ends, even
    // by a crash.
    m_fd = fd;
    m_run = run;
    m_path = path;
    return true;
}

bool RunLock::isRunning(const QString &folder, const QString &run)
{
    return isHeld(QDir(folder).filePath(lockName(run)));
}

QString RunLock::runOfLockFile(const QString &fileName)
{
    // Both forms have 5 characters around the run: ".lock" at the end, or the first dot and
    // ".new".
    QString run;
    if (fileName.endsWith(QLatin1String(".lock")))
        run = fileName.left(fileName.size() - 5);
    else if (fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(".new")))
        run = fileName.mid(1, fileName.size() - 5);
    return isRun(run) ? run : QString();
}

bool RunLock::isHeld(const QString &lockPath)
{
    const int fd = openForReading(lockPath);
    // Only a missing file means nobody holds it. Any other error counts as held, so that nothing
    // is removed on a doubt.
    if (fd < 0)
        return errno != ENOENT;
    // A shared lock, so two programs that look at the same moment do not take each other for the
    // owner; closing lets it go again.
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

} // namespace RecoveryFile
