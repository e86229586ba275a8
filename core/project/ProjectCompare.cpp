/*
 * Compares the open project with its saved copy, another project file or a conflicts file, and
 * takes chosen differences into the project. compare() makes copies of both sides, has them
 * compared and hands everything to the CompareModel, whose rows are the changes. The places in a
 * change refer to those copies, so takeRows() first makes sure that the project still equals the
 * copy of our side. Edits and saves start a short timer, and the list is made again when it runs
 * out; taking changes makes it again at once.
 */
#include "project/ProjectCompare.h"

#include "common/Identifier.h"
#include "common/Logging.h"
#include "common/OutsideText.h"
#include "files/FileAccess.h"
#include "project/HistorySteps.h"
#include "project/Project.h"
#include "project/ProjectModel.h"
#include "project/RevisionText.h"
#include "project/StationModels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

using namespace Revision;

namespace {

// Tells whether two changes belong to one record, which is how setComparison() cuts the list into
// records.
bool sameOwner(const Change &x, const Change &y)
{
    const Owner a = ownerOf(x);
    const Owner b = ownerOf(y);
    return a.level == b.level && a.a == b.a && a.b == b.b;
}

QString localPath(const QString &file)
{
    // Only a "file:" address goes through QUrl. A plain path is left as it is, since parsing it as
    // a URL would give characters such as # and % a meaning of their own.
    return file.startsWith(QLatin1String("file:")) ? QUrl(file).toLocalFile() : file;
}

} // namespace

// --- the rows ----------------------------------------------------------------------------------

CompareModel::CompareModel(QObject *parent) : QAbstractListModel(parent) {}

// Takes both documents together with the diff, because the rows are worded from the documents by
// the places in the diff: the three must come from one comparison.
void CompareModel::setComparison(const ProjectDocument &ours, const ProjectDocument &other, Diff diff)
{
    const int before = count();
    beginResetModel();
    m_ours = ours;
    m_other = other;
    m_diff = std::move(diff);
    m_recordOfRow.resize(m_diff.changes.size());
    m_recordStarts.clear();
    // Only neighbours are compared, so the changes of one record must stand together in the diff.
    // Three changes with the owners X, X, Y give m_recordStarts {0, 2} and m_recordOfRow {0, 0,
    // 1}.
    for (int i = 0; i < m_diff.changes.size(); ++i) {
        if (i == 0 || !sameOwner(m_diff.changes.at(i - 1), m_diff.changes.at(i)))
            m_recordStarts.append(i);
        m_recordOfRow[i] = m_recordStarts.size() - 1;
    }
    // The texts start out empty and are made in data() when a row is first asked for, so a long
    // list costs little until it is shown.
    m_parts = QVector<ChangeParts>(m_diff.changes.size());
    m_partsMade = QVector<bool>(m_diff.changes.size(), false);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

// The first and last row, both included, of the record that this row belongs to. With three rows
// and starts {0, 2}, row 1 gives {0, 1} and row 2 gives {2, 2}. A row out of range gives {-1, -1},
// which takeRows() refuses.
QPair<int, int> CompareModel::recordRows(int row) const
{
    if (row < 0 || row >= count())
        return {-1, -1};
    const int record = m_recordOfRow.at(row);
    const int last = record + 1 < m_recordStarts.size() ? m_recordStarts.at(record + 1) - 1 : count() - 1;
    return {m_recordStarts.at(record), last};
}

int CompareModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CompareModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    const Change &c = m_diff.changes.at(index.row());
    switch (role) {
    case SectionRole:
        // The record's number in front keeps two neighbouring records with the same title in
        // separate sections.
        return QString::number(m_recordOfRow.at(index.row())) + QLatin1Char('|') + sectionTitle(c, m_ours, m_other);
    case KindRole:
        return QString::fromLatin1(changeWord(c.kind));
    case LevelRole:
        return QString::fromLatin1(levelWord(c.level));
    case RecordRole:
        return m_recordOfRow.at(index.row());
    case SubjectRole:
    case OursRole:
    case OtherRole:
    case NoteRole: {
        // One call makes all four texts of the row, and they are kept until the next
        // setComparison().
        if (!m_partsMade.at(index.row())) {
            m_parts[index.row()] = changeParts(c, m_ours, m_other);
            m_partsMade[index.row()] = true;
        }
        const ChangeParts &p = m_parts.at(index.row());
        return role == SubjectRole ? p.subject : role == OursRole ? p.before : role == OtherRole ? p.after : p.note;
    }
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> CompareModel::roleNames() const
{
    return {{SectionRole, "section"}, {KindRole, "kind"},   {LevelRole, "level"}, {SubjectRole, "subject"},
            {OursRole, "ours"},       {OtherRole, "other"}, {NoteRole, "note"},   {RecordRole, "record"}};
}

// --- the comparison ----------------------------------------------------------------------------

ProjectCompare::ProjectCompare(QObject *parent) : QObject(parent), m_model(new CompareModel(this))
{
    // Each start() begins the 250 ms anew, so a burst of typing leads to one comparison, after its
    // last edit.
    m_followEdits.setSingleShot(true);
    m_followEdits.setInterval(250);
    connect(&m_followEdits, &QTimer::timeout, this, &ProjectCompare::refresh);
}

ProjectCompare::~ProjectCompare() = default;

void ProjectCompare::setProject(Project *project)
{
    if (m_project == project)
        return;
    // Without this the project set before would go on starting the timer.
    for (const auto &c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    m_project = project;
    if (project) {
        // Every change of the records, and a save (the saved file's side).
        const auto follow = [this] { m_followEdits.start(); };
        m_connections << connect(project, &Project::changed, this, follow)
                      << connect(project, &Project::projectSaved, this, follow);
    }
    emit projectChanged();
    refresh();
}

QObject *ProjectCompare::changes() const
{
    return m_model;
}

int ProjectCompare::changeCount() const
{
    return m_model->count();
}

int ProjectCompare::recordCount() const
{
    return m_model->recordCount();
}

ProjectDocument ProjectCompare::current() const
{
    // The vectors are implicitly shared, so this copies no records; a later edit detaches the
    // project's list and leaves this copy as it was. Without a project the document is empty.
    ProjectDocument p;
    if (m_project) {
        p.stations = m_project->stations();
        p.groups = m_project->groups();
    }
    return p;
}

// The side to compare with, worked out anew for each comparison: the saved copy and the conflicts'
// side move with the project, while a file stays as it was read.
ProjectDocument ProjectCompare::otherNow(const ProjectDocument &project) const
{
    if (m_source == QLatin1String("saved")) {
        ProjectDocument saved;
        if (m_project) {
            saved.stations = m_project->savedStations();
            saved.groups = m_project->savedGroups();
        }
        return saved;
    }
    // The conflicts' other side follows the project: theirs where it conflicted.
    if (m_source == QLatin1String("conflicts"))
        return withTheirs(project, m_conflicts);
    return m_file;
}

// The source and its data are replaced only after a successful parse. A file that cannot be used
// leaves the comparison shown before in place and sets only the error.
bool ProjectCompare::compareWithFile(const QString &file)
{
    const QString path = localPath(file);
    FileAccess::ReadResult read = FileAccess::readRegularFile(path, kMaxProjectFileBytes);
    QString error = read.reason;
    if (read.ok && isConflictsFile(read.bytes)) {
        ParsedConflicts parsed = parseConflictsFile(read.bytes);
        if (parsed.ok) {
            m_source = QStringLiteral("conflicts");
            m_conflicts = std::move(parsed.conflicts);
            m_file = ProjectDocument();
        }
        error = parsed.error;
    } else if (read.ok) {
        // The exchange leaves read.bytes empty, so the raw bytes are not held next to the parsed
        // document.
        ParsedProject parsed = parseProjectDocument(std::exchange(read.bytes, {}));
        if (parsed.ok) {
            m_source = QStringLiteral("file");
            m_file = std::move(parsed.document);
            m_conflicts.clear();
        }
        error = parsed.error;
    }
    // An empty error means success here, so a failed read or parse has to come with a text.
    if (!error.isEmpty()) {
        m_error = QCoreApplication::translate("ProjectCompare", "%1 cannot be compared: %2")
                      .arg(OutsideText::excerpt(QFileInfo(path).fileName()), error);
        emit changed();
        return false;
    }
    // Set before compare(), which emits changed(): whoever listens then reads the new path and no
    // old error.
    m_otherPath = path;
    m_error.clear();
    compare();
    return true;
}

void ProjectCompare::compareWithSaved()
{
    m_source = QStringLiteral("saved");
    m_otherPath.clear();
    m_file = ProjectDocument();
    m_conflicts.clear();
    m_error.clear();
    compare();
}

void ProjectCompare::refresh()
{
    // A comparison still waiting on the timer is covered by this one. Before any source is chosen
    // there is nothing to compare.
    m_followEdits.stop();
    if (!m_source.isEmpty())
        compare();
}

void ProjectCompare::compare()
{
    // One snapshot serves both calls, so the conflicts' side is built from the same records it is
    // compared with.
    const ProjectDocument ours = current();
    const ProjectDocument other = otherNow(ours);
    m_model->setComparison(ours, other, compareProjects(ours, other));
    emit changed();
}

int ProjectCompare::take(int row)
{
    return takeRows(row, row);
}

int ProjectCompare::takeRecord(int row)
{
    const QPair<int, int> rows = m_model->recordRows(row);
    return takeRows(rows.first, rows.second);
}

int ProjectCompare::takeAll()
{
    // An empty list gives the rows 0 to -1, which takeRows() turns down with 0.
    return takeRows(0, m_model->count() - 1);
}

// Takes the rows from first to last, both included, as one step of the history and returns how
// many were taken; 0 when there is no project, the range is not valid or the project has changed
// since the comparison.
int ProjectCompare::takeRows(int first, int last)
{
    if (!m_project || first < 0 || last >= m_model->count() || first > last)
        return 0;
    const ProjectDocument now = current();
    // An edit may still be waiting on the timer. The result below is built from the model's copy,
    // so going on would write older records over that edit.
    if (!sameStationList(now.stations, m_model->ours().stations) || !sameGroupList(now.groups, m_model->ours().groups)) {
        compare();
        // Set after compare(), which has already emitted changed(), so a second changed() is
        // needed to bring the message to the listeners.
        m_error = QCoreApplication::translate("ProjectCompare",
                                              "The project changed meanwhile: the list shows it as it is now.");
        emit changed();
        return 0;
    }
    const Diff &diff = m_model->diff();
    QVector<bool> chosen(diff.changes.size(), false);
    bool stationsAdded = false;
    for (int i = first; i <= last; ++i) {
        chosen[i] = true;
        const Change &c = diff.changes.at(i);
        stationsAdded |= c.level == Level::Station && c.kind == Change::Kind::Added;
    }
    const int count = last - first + 1;
    const bool everything = count == diff.changes.size();
    // Copies, because compare() below replaces the model's documents and diff: the reference diff
    // must not be used after that, while before, other and shown still are.
    const ProjectDocument before = m_model->ours();
    const ProjectDocument other = m_model->other();
    const Change shown = diff.changes.at(first);
    const ProjectDocument result = takeChanges(before, other, diff, chosen);
    const QString from = m_source == QLatin1String("saved")
        ? QCoreApplication::translate("ProjectCompare", "the saved file")
        : QFileInfo(m_otherPath).fileName();
    ProjectViews &views = m_project->views();
    // Asked before the records change, to be shown again at the end if everything was taken.
    const QString editorStation = views.editorStation();
    {
        // The block ends the step before the lists are compared again and the views are told. The
        // text is only marked for translation here; count goes into %n and from into %1.
        ProjectStep step(m_project->history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "take %n changes from %1"),
                         count, from);
        m_project->stations() = result.stations;
        m_project->groups() = result.groups;
    }
    qCDebug(lcProject, "Took %d changes from %s", count, qUtf8Printable(OutsideText::forLog(from)));
    // The step is ours: the list is made again now, not after the pause for edits.
    m_followEdits.stop();
    m_error.clear();
    compare();

    // The views as after an undo of a step of many records.
    views.refillStations();
    views.refillGroups();
    if (stationsAdded)
        views.stationsAppended({}); // the navigator numbers new stations above them all
    // The editors show what was taken; after everything, what they showed.
    if (!everything && (shown.level == Level::Group || shown.level == Level::Member)) {
        // The id comes from the other side where it has the record, and from ours where shown.b is
        // negative. An id no longer in the project finds nothing in showGroup().
        showGroup(shown.b >= 0 ? other.groups.at(shown.b).id : before.groups.at(shown.a).id);
    } else if (!everything) {
        // A key is selected only when the other side has it; otherwise the empty uid shows the
        // station alone.
        showStation(shown.b >= 0 ? other.stations.at(shown.b).id : before.stations.at(shown.a).id,
                    shown.level == Level::Key && shown.itemB >= 0 ? other.stations.at(shown.b).keys.at(shown.itemB).uid
                                                                  : QString());
    } else if (!editorStation.isEmpty()) {
        showStation(editorStation, QString());
    } else if (views.groupsEditorShown()) {
        views.showGroupsEditor();
    }
    m_project->refreshProjectState();
    emit taken(count);
    return count;
}

// Goes by id and not by place, since taking changes may have moved the stations. If the id is
// gone, the editor is hidden only when it was showing that very station.
void ProjectCompare::showStation(const QString &id, const QString &keyUid)
{
    const int at = m_project->indexOfStation(id);
    if (at >= 0) {
        m_project->showStation(at, id);
        if (!keyUid.isEmpty())
            m_project->showKey(id, keyUid);
    } else if (!m_project->views().editorStation().isEmpty() && m_project->views().editorStation() == id) {
        // The station the editor showed is gone.
        m_project->views().hideStationEditor();
    }
}

void ProjectCompare::showGroup(const QString &id)
{
    const QVector<Group> &groups = m_project->groups();
    for (int i = 0; i < groups.size(); ++i)
        if (groups.at(i).id == id) {
            m_project->showGroup(i, id);
            return;
        }
}

void ProjectCompare::show(int row)
{
    if (!m_project || row < 0 || row >= m_model->count())
        return;
    // The places come from the last comparison, and the project may have become shorter since, so
    // c.a is checked against the live lists before the navigator is asked for it.
    const Change &c = m_model->diff().changes.at(row);
    const ProjectDocument &ours = m_model->ours();
    if (c.a < 0)
        return; // only the other file has it
    if (c.level == Level::Group || c.level == Level::Member) {
        if (c.a < m_project->groups().size())
            m_project->showGroup(c.a, ours.groups.at(c.a).id);
        return;
    }
    if (c.a >= m_project->stations().size())
        return;
    const QString id = ours.stations.at(c.a).id;
    m_project->showStation(c.a, id);
    // A key that only the other side has has no place in ours, so the station is shown without it.
    if (c.level == Level::Key && c.itemA >= 0)
        m_project->showKey(id, ours.stations.at(c.a).keys.at(c.itemA).uid);
}
