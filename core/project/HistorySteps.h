// The project's history of changes, for undo and redo: Qt's QUndoStack with
// one command per step. A step holds copies of the records it touched, as
// they were before and after the change (records are implicitly shared, so a
// copy costs a few reference counts until one side changes), and undo and
// redo put one or the other back into the project's lists.
//
// The editing slots make their change exactly as before and then record it
// here; a command's first redo, which QUndoStack runs on push, does nothing.
// Consecutive edits of one field, or of one key, are one step until the
// field visit ends (endVisit(): the field lost the focus, Enter, a save,
// another station shown, an undo or a redo). Loading a project and a new
// project clear the history.
//
// Changes of many records at once (an import, a bulk address change) are
// one step through ProjectStep; it keeps only the stations the change
// touched.
//
// A key table that only the history still holds (one a key-table copy
// replaced: every key of it has a uid of its own) is packed when a step of
// many records is recorded: uids in the usual lowercase form as 16 bytes,
// the other fields as the strings they are, shared between the tables whose
// fields share them. Undo and redo unpack it into the exact records.
#pragma once

#include "common/Records.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Qt Widgets in Qt 5: kept out of this header, so that what includes it
// needs nothing of Qt Widgets (which would make QtTest assume a QApplication).
class QUndoCommand;
class QUndoStack;

// Where an undone or redone step happened, for the views.
struct HistoryPlace
{
    enum class View : unsigned char {
        Kept,    // no place of its own: the views keep what they showed, where it still exists
        Station, // the station editor on `station`, with the key `key` (empty: the key it had)
        Groups,  // the groups editor on `group` (-1: the group it had)
    };
    View view = View::Kept;
    int station = -1;
    QString key;
    // A station edit of its own fields (name, number, addresses): its keys
    // are as they were, and `shownAs` is the number it had before the step,
    // so that an editor showing it only needs those fields again.
    bool fieldsOnly = false;
    QString shownAs;
    int group = -1;
    // The step changed what the lists show: station names, ids or their
    // number (the navigator, the pickers); group names, ids or their number.
    // A step of one station tells its row alone (stationRow) instead of
    // stationList.
    bool stationList = false;
    bool groupList = false;
    enum class Row : unsigned char { None, Changed, Inserted, Removed };
    Row stationRow = Row::None;
    int row = -1;
    QString rowId; // the number the views list that row under (Changed, Removed)
};

// What a recorded station edit changed.
enum class StationPart : unsigned char {
    Name, Id, Ip, Mask, Gateway,
    KeyNumber, KeyName, KeyFunction, KeyAssigned, KeyPriority, KeyMode,
    AddKey, RemoveKey,
};

enum class GroupPart : unsigned char { Name, Id, AddMember, RemoveMember, UpdateMember };

// The text of a step, translated when it is shown (context "ProjectHistory"),
// so that it follows a change of language: a source text marked with
// QT_TRANSLATE_NOOP or QT_TRANSLATE_N_NOOP, its %1 and %2, and %n.
struct StepText
{
    const char *source = nullptr;
    QString arg1;
    QString arg2;
    int n = -1;

    QString translated() const;
};

class ProjectCommand;
class ProjectViews;

class ProjectHistory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
    // "Undo remove station CID 104"; "Undo" when there is nothing to undo.
    Q_PROPERTY(QString undoText READ undoText NOTIFY changed)
    Q_PROPERTY(QString redoText READ redoText NOTIFY changed)

public:
    // The setting that caps the steps kept (the oldest are dropped), and its default.
    static constexpr const char *limitSetting = "undo/maxSteps";
    static constexpr int defaultLimit = 1000;

    // The history of these two lists, which outlive it.
    ProjectHistory(QVector<Station> &stations, QVector<Group> &groups, QObject *parent = nullptr);
    ~ProjectHistory() override;

    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;
    // The step undo or redo would undo or redo, translated; empty when none.
    QString nextUndoStep() const;
    QString nextRedoStep() const;
    // Steps held, and how many of them are done (the rest can be redone).
    int count() const;
    int index() const;
    // Station records the steps hold with their key table packed.
    int packedKeyTables() const;

    // Recording: each call records a change the caller has just made to the
    // lists. A change that left the record as it was records nothing.
    void stationEdited(int index, const Station &before, StationPart part, const QString &keyUid = QString());
    void stationAdded(int index);
    void stationRemoved(int index, const Station &removed);
    void groupEdited(int index, const Group &before, GroupPart part, const QString &stationId = QString());
    void groupAdded(int index);
    void groupRemoved(int index, const Group &removed);

    // Ends the field visit: the next edit is a step of its own.
    void endVisit() { ++m_visit; }
    // Forgets every step (a project loaded, a new project).
    void clear();

    // Undoes or redoes one step and says where it happened; false when there
    // was nothing to do (or a ProjectStep is under way).
    bool undo(HistoryPlace *place);
    bool redo(HistoryPlace *place);

    // The views that show the restored project after undo() and redo().
    void setViews(ProjectViews *views) { m_views = views; }

public slots:
    // Undo or redo one step of the project's changes; the views then show
    // the restored state, on the station or group the step changed.
    void undo();
    void redo();
    // A field visit ended (the field lost the focus, Enter): the next edit of
    // the same field is a step of its own.
    void endFieldVisit() { endVisit(); }

signals:
    // The texts or the enabled state may have changed.
    void changed();

    // After an undo or redo, first the one navigator row a step changed, in
    // place of a refill of them all: a station put back at indexOfStation,
    // taken away, or listed under another name or number (previousId: the
    // number the row shows). A step of many records refills the lists instead.
    void historyStationInserted(int indexOfStation, QString nameOfStation, QString nameOfId);
    void historyStationRemoved(int indexOfStation, QString nameOfId);
    void historyStationChanged(int indexOfStation, QString previousId, QString nameOfStation, QString nameOfId);
    // Then, after the lists were refilled: the station, with the key to
    // select (empty: the one selected before, where it is still there), or
    // the group (-1: the one selected before) where the step happened; then
    // historyStepApplied() for every other view (the open pickers).
    void historyStationShown(int indexOfStation, QString nameOfStation, QString uidOfKey);
    void historyGroupShown(int indexOfGroup);
    void historyStepApplied();

public:
    // What the commands work on (HistorySteps.cpp).
    struct Target
    {
        QVector<Station> &stations;
        QVector<Group> &groups;
        HistoryPlace place; // where the last undo or redo happened
    };

private:
    friend class ProjectStep;

    void push(QUndoCommand *command);
    const ProjectCommand *commandAt(int index) const;
    // Packs the key tables no longer in the project that only the steps hold.
    void packSuperseded();
    // Brings the views to the restored project.
    void showPlace(const HistoryPlace &place);

    Target m_target;
    ProjectViews *m_views = nullptr;
    std::unique_ptr<QUndoStack> m_stack;
    int m_visit = 0;
    int m_stepDepth = 0; // ProjectSteps open; their slots record nothing of their own
};

// A change of many records as one step: everything that happens to the
// project's lists while the outermost ProjectStep lives (through the editing
// slots or directly) is recorded as one step when it ends, if anything
// changed. Its undo and redo swap the whole lists, which share every record
// the step did not touch.
//
//     ProjectStep step(core.projectHistory(),
//                      QT_TRANSLATE_N_NOOP("ProjectHistory", "import %n stations"), rows.size());
//     for (const Row &r : rows)
//         core.saveStation(r.name, r.id, r.ip);
//
// The caller refreshes the views afterwards, as for the same change without
// the step.
class ProjectStep
{
public:
    ProjectStep(ProjectHistory &history, const char *text, int n = -1, const QString &arg1 = QString(),
                const QString &arg2 = QString());
    ~ProjectStep();
    ProjectStep(const ProjectStep &) = delete;
    ProjectStep &operator=(const ProjectStep &) = delete;

    // Puts the lists back as they were when the step began and records
    // nothing (an import that failed half way). Only the outermost step can.
    void discard();

private:
    ProjectHistory &m_history;
    StepText m_text;
    bool m_outer;
    bool m_discarded = false;
    QVector<Station> m_stations;
    QVector<Group> m_groups;
};
