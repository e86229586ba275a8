// The programmer window's list (QML type ProgrammerRowsModel): one row per
// station with what it reported. After a "Read configuration" the rows are
// the status list, grey until each station reports, a report changing its
// own row alone; before one (or once another project is open) they are the
// project's stations, grey, following its every change. Ticks are the
// programmer service's, by station; further columns (a round's result)
// come from the services that keep them (ProgrammerData::addColumn). The
// document keeps no copy of the rows.
//
// Roles: numberOfId, nameOfId, ipOfDevice (the project's address),
// colorStatus ("grey", "green", "red"), macOfDevice, versionOfSoftware,
// nameOfSoftware, reportedIp (the address a red station reported; empty
// otherwise), borderSize (1), checkedStatus, then one per added column.
#pragma once

#include "project/ProjectLists.h"
// Whole, so that the document can hand the service to the property.
#include "site/ProgrammerData.h"

#include <QHash>
#include <QPointer>

class ProgrammerRowsModel : public ProjectRowsModel
{
    Q_OBJECT
    Q_PROPERTY(ProgrammerData *programmer READ programmer WRITE setProgrammer NOTIFY programmerChanged)
    // How many rows are ticked, and whether all of them are (none when empty).
    Q_PROPERTY(int tickedCount READ tickedCount NOTIFY ticksChanged)
    Q_PROPERTY(bool allTicked READ allTicked NOTIFY ticksChanged)
    // The rows are the status list of a request (else the project's stations).
    Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY showsStatusChanged)

public:
    // The columns of texts, in their role order.
    enum TextColumn { IdColumn, NameColumn, AddressColumn, ColourColumn, MacColumn, VersionColumn, FirmwareColumn,
                      ReportedColumn, TextColumns };
    enum Role { BorderRole = firstRole + TextColumns, TickRole, FirstAddedRole };

    explicit ProgrammerRowsModel(QObject *parent = nullptr);

    ProgrammerData *programmer() const { return m_programmer; }
    void setProgrammer(ProgrammerData *programmer);
    int tickedCount() const { return m_ticked; }
    bool allTicked() const { return count() > 0 && m_ticked == count(); }
    bool showsStatus() const { return m_showsStatus; }

    const QString &id(int row) const { return text(row, IdColumn); }
    // The role of an added column; -1 when there is none of that name.
    int roleOf(const QByteArray &name) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void programmerChanged();
    void ticksChanged();
    void showsStatusChanged();

protected:
    void followProject(const Project *project) override;
    void textsTaken(int row) override;
    void textsGiven(int row) override;
    void textsCleared() override;

private:
    void followStatus();
    void followEntry(int row);
    void tickChanged(const QString &id, bool ticked);
    void ticksReplaced();
    void columnChanged(const QByteArray &role);
    void announceRoles(const QVector<int> &roles);
    void setShowsStatus(bool on);
    bool isTicked(const QString &id) const;

    QPointer<ProgrammerData> m_programmer;
    QVector<QByteArray> m_added; // the added columns' roles, from FirstAddedRole
    QHash<QString, int> m_idRows; // how many rows have each identifier
    int m_ticked = 0;
    bool m_showsStatus = false;
    quint64 m_shownGeneration = 0;
};
