// The window's Compare: the open project beside another project file, the
// saved file (the changes not yet saved) or the conflicts file of a merge,
// as a list of changes that can be taken into the open project. Created by
// the window (QML type ProjectCompare) and gone with it. The comparison and
// the taking are ProjectDiff.h's; each take is one step of the history.
#pragma once

#include "common/ProjectDocument.h"
#include "project/ProjectDiff.h"
#include "project/Project.h"
#include "project/ProjectMerge.h"
#include "project/RevisionText.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QTimer>


// The changes, one row each, grouped by station and then group, in the
// comparison's order. Rows are made from the two projects when a view asks.
class CompareModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        // "<record>|<title>": the record, for the view's sections, then its
        // title ("CID 104  Post 4").
        SectionRole = Qt::UserRole + 1,
        KindRole,    // "added", "removed", "changed", "moved"
        LevelRole,   // "station", "key", "group", "member"
        SubjectRole, // within the record: "key 7 function"
        OursRole,    // the value in the open project
        OtherRole,   // the value in the other file
        NoteRole,    // a renumbered station's note
        RecordRole,  // the record's place among the records with changes
    };

    explicit CompareModel(QObject *parent = nullptr);

    int count() const { return m_diff.changes.size(); }
    void setComparison(const ProjectDocument &ours, const ProjectDocument &other, Revision::Diff diff);
    const Revision::Diff &diff() const { return m_diff; }
    const ProjectDocument &ours() const { return m_ours; }
    const ProjectDocument &other() const { return m_other; }
    // The rows of the record the row belongs to: [first, last].
    QPair<int, int> recordRows(int row) const;
    int recordCount() const { return m_recordStarts.size(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    ProjectDocument m_ours;
    ProjectDocument m_other;
    Revision::Diff m_diff;
    QVector<int> m_recordOfRow;
    QVector<int> m_recordStarts; // the first row of each record
    // A row's texts, made when a view first asks for one of them.
    mutable QVector<Revision::ChangeParts> m_parts;
    mutable QVector<bool> m_partsMade;
};

class ProjectCompare : public QObject
{
    Q_OBJECT
    // The open project (appCore.project).
    Q_PROPERTY(Project *project READ project WRITE setProject NOTIFY projectChanged)
    // The changes (a CompareModel).
    Q_PROPERTY(QObject *changes READ changes CONSTANT)
    // What the project is compared with: "" (nothing yet), "file", "saved"
    // or "conflicts".
    Q_PROPERTY(QString source READ source NOTIFY changed)
    // The file compared with (file and conflicts).
    Q_PROPERTY(QString otherPath READ otherPath NOTIFY changed)
    Q_PROPERTY(int changeCount READ changeCount NOTIFY changed)
    // Stations and groups with changes.
    Q_PROPERTY(int recordCount READ recordCount NOTIFY changed)
    // Why the last comparison or take did not happen, for the user; empty when it did.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit ProjectCompare(QObject *parent = nullptr);
    ~ProjectCompare() override;

    Project *project() const { return m_project; }
    void setProject(Project *project);
    QObject *changes() const;
    QString source() const { return m_source; }
    QString otherPath() const { return m_otherPath; }
    int changeCount() const;
    int recordCount() const;
    QString error() const { return m_error; }

    // A project file, or the conflicts file of a merge (a file URL or a
    // path); false, with error set, when it cannot be read.
    Q_INVOKABLE bool compareWithFile(const QString &file);
    // The project as it was last loaded or saved.
    Q_INVOKABLE void compareWithSaved();
    // Compares again with the project as it is now (it follows edits by itself).
    Q_INVOKABLE void refresh();

    // Take the row's change, every change of its station or group, or every
    // change, into the open project, as one step of the history. Returns the
    // changes taken; 0 when the project changed since the list was made
    // (the list is then brought up to date and error says so).
    Q_INVOKABLE int take(int row);
    Q_INVOKABLE int takeRecord(int row);
    Q_INVOKABLE int takeAll();
    // Shows the row's station (and key) or group in the editors, when the
    // open project has it.
    Q_INVOKABLE void show(int row);

signals:
    void projectChanged();
    void changed();
    // Changes were taken into the project.
    void taken(int count);

private:
    ProjectDocument current() const;
    ProjectDocument otherNow(const ProjectDocument &project) const;
    void compare();
    int takeRows(int first, int last);
    // After a take: the station (and key) or group in the editors.
    void showStation(const QString &id, const QString &keyUid);
    void showGroup(const QString &id);

    QPointer<Project> m_project;
    CompareModel *m_model;
    QString m_source;
    QString m_otherPath;
    ProjectDocument m_file;               // source "file"
    QVector<Revision::Conflict> m_conflicts; // source "conflicts"
    QString m_error;
    // Edits of the project are followed a moment after the last one.
    QTimer m_followEdits;
    QVector<QMetaObject::Connection> m_connections;
};
