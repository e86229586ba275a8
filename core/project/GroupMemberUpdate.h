// A group's members against the project's stations, for the groups editor
// (the QML type GroupMemberUpdate, given appCore.project): why a member is shown
// red, and the one step that brings a member whose station was renamed or
// renumbered since it joined up to the station as it is now.
#pragma once

#include "project/Project.h"

#include <QObject>
#include <QPointer>
#include <QString>

class GroupMemberUpdate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Project *project READ project WRITE setProject NOTIFY projectChanged)

public:
    explicit GroupMemberUpdate(QObject *parent = nullptr);

    Project *project() const { return m_project; }
    void setProject(Project *project);

    // Why the member at this place (from 0) of the group with this name does
    // not match a station: "name differs from the station: Control room 2",
    // "number differs from the station: CID 105", or that no station has
    // its name or number. Empty when it matches one.
    Q_INVOKABLE QString memberProblem(QString nameOfGroup, int member) const;
    // The member's station is known (by its number, or by its name alone)
    // and is not in the group already under its current identifier.
    Q_INVOKABLE bool canUpdateMember(QString nameOfGroup, int member) const;
    // The member takes its station's current name and identifier, as one
    // step of the history; false when it cannot (canUpdateMember).
    Q_INVOKABLE bool updateMember(QString nameOfGroup, int member);

signals:
    void projectChanged();
    void memberUpdated(QString nameOfGroup, int member);

private:
    // The group's place and the member's station (-1 when none).
    bool locate(const QString &nameOfGroup, int member, int *group, int *station, bool *byId) const;

    QPointer<Project> m_project;
};
