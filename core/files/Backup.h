// The copy of a file that a save is about to replace, kept beside it as
// "site.json~" (one copy, the desktop's habit): the previous version is a
// keystroke away when a save went wrong.
#pragma once

#include <QString>

namespace Backup {

// "site.json" -> "site.json~".
QString pathFor(const QString &path);

enum class Result {
    Kept,    // the backup holds the file as it was before the save
    NoFile,  // there was no regular file to keep (a first save)
    Failed,  // nothing was kept; the old backup, if any, is as it was
};

// The backup of one save, made ready before the file is replaced and put
// in place once it has been, so that a save that fails leaves the old
// backup as it was. The file at `path` (a link is followed, as the save
// follows it) gets a second name, a hard link beside the backup's name;
// once the save has replaced the file by a rename, that name is renamed
// over the old backup, which is thus always whole. Where a link cannot be
// made (FAT, another file system behind a link, a file of someone else's)
// the file is copied and flushed to the disk instead. The backup name is
// never followed: anything there that is not a regular file is left alone
// and the backup fails.
class Pending
{
public:
    enum class Way { LinkOrCopy, Copy };
    explicit Pending(const QString &path, Way way = Way::LinkOrCopy);
    // A backup not kept is dropped.
    ~Pending();
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;

    // The save replaced the file: the copy made ready becomes its backup.
    // On failure *reason says why, for the user.
    Result keep(QString *reason);

    // A copy (not a link) is ready: it took room on the disk.
    bool isCopy() const { return m_copy && !m_temporary.isEmpty(); }
    // Drops what was made ready; keep() then fails with this reason.
    void drop(const QString &reason);

private:
    QByteArray m_temporary; // the copy made ready, empty when none
    QByteArray m_backup;
    bool m_copy = false;
    Result m_state = Result::NoFile;
    QString m_reason;
};

} // namespace Backup
