// The lists the documents show of the project, one model each: the
// navigator's stations, the groups editor's groups and member lists, the
// assignment pickers' rows. Each follows the project's change signal (and a
// view's request for its rows, the specified refills), so that it holds what
// the project holds after every edit, undo, import or load, whichever way it
// came; the documents keep no copy of the rows. A selection or a filter is a
// proxy over one of them (CurrentRowProxy.h, bulk/NavigatorModel.h).
#pragma once

#include "project/Project.h"
#include "project/TextRowsModel.h"

#include <QHash>
#include <QPointer>

// A list of the project's records.
class ProjectRowsModel : public TextRowsModel
{
    Q_OBJECT
    Q_PROPERTY(Project *project READ project WRITE setProject NOTIFY projectChanged)
    // While false (its view is hidden) a change is only noted: the rows
    // follow once it is true again, so that a hidden list costs an edit
    // nothing.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    Project *project() const { return m_project; }
    void setProject(Project *project);
    bool isActive() const { return m_active; }
    void setActive(bool active);

public slots:
    // The rows as the project holds them now.
    void refresh();

signals:
    void projectChanged();
    void activeChanged();

protected:
    // followsRequests: the rows also follow every view's request for its
    // rows, not only its own (refresh()) and the project's changes.
    ProjectRowsModel(QVector<QByteArray> roles, QObject *parent, bool followsRequests = true);
    // follow() with the project's records (nullptr: none).
    virtual void followProject(const Project *project) = 0;
    // The rows depend on a setting of the model (a group chosen).
    void settingChanged();

private:
    void recordsChanged();

    QPointer<Project> m_project;
    bool m_followsRequests;
    bool m_active = true;
    bool m_stale = false;
};

// The project's stations, in project order: "name", "cidName". The
// navigator's list.
class StationListModel : public ProjectRowsModel
{
    Q_OBJECT

public:
    enum { NameRole = firstRole, IdRole };

    explicit StationListModel(QObject *parent = nullptr);

    const QString &name(int row) const { return text(row, 0); }
    const QString &id(int row) const { return text(row, 1); }
    Q_INVOKABLE QString nameAt(int row) const { return name(row); }
    Q_INVOKABLE QString idAt(int row) const { return id(row); }
    // The project's station of this row; nullptr when the project has
    // changed there since the rows followed it.
    const Station *stationAt(int row) const;
    // The address of this row's station, as the project holds it now.
    QString addressAt(int row) const;
    // How many rows have this identifier.
    int rowsWithId(const QString &id) const { return m_idRows.value(id); }

protected:
    void followProject(const Project *project) override;
    void textsTaken(int row) override;
    void textsGiven(int row) override;
    void textsCleared() override { m_idRows.clear(); }

private:
    QHash<QString, int> m_idRows;
};

// The project's groups, in project order: "name", "ident".
class GroupListModel : public ProjectRowsModel
{
    Q_OBJECT

public:
    explicit GroupListModel(QObject *parent = nullptr);

protected:
    void followProject(const Project *project) override;
};

// What an assignment picker lists: every station ("nameOfAssignment" its
// identifier, "nameStation" its name), then, withGroups, every group. It
// takes the project when its picker asks (refresh()) and follows its every
// change; another picker's request is not its own.
class AssignmentListModel : public ProjectRowsModel
{
    Q_OBJECT
    Q_PROPERTY(bool withGroups READ withGroups WRITE setWithGroups NOTIFY withGroupsChanged)

public:
    explicit AssignmentListModel(QObject *parent = nullptr);

    bool withGroups() const { return m_withGroups; }
    void setWithGroups(bool on);

signals:
    void withGroupsChanged();

protected:
    void followProject(const Project *project) override;

private:
    bool m_withGroups = false;
};

// The groups editor's member lists of the group at `group` (-1: none,
// empty lists).
class GroupRowsModel : public ProjectRowsModel
{
    Q_OBJECT
    Q_PROPERTY(int group READ group WRITE setGroup NOTIFY groupChanged)

public:
    int group() const { return m_group; }
    void setGroup(int index);

signals:
    void groupChanged();

protected:
    using ProjectRowsModel::ProjectRowsModel;
    // The group shown, nullptr when none.
    static const Group *groupOf(const Project *project, int index);

private:
    int m_group = -1;
};

// Its members: "nameOfStation", "identOfStation", and "isColor", the text
// colour: "#333", or "red" for a member that names no station of the
// project any more.
class GroupMembersModel : public GroupRowsModel
{
    Q_OBJECT

public:
    explicit GroupMembersModel(QObject *parent = nullptr);

protected:
    void followProject(const Project *project) override;
};

// The stations that can join it: "nameOfStation", "identOfStation".
class GroupCandidatesModel : public GroupRowsModel
{
    Q_OBJECT

public:
    explicit GroupCandidatesModel(QObject *parent = nullptr);

protected:
    void followProject(const Project *project) override;
};
