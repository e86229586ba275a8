// The programmer window's rows and ticks (appCore.programmer): the status
// list after a request (every row grey until its station reports), the rows
// a report changes, how a report stands against the project, and the ticks
// the user puts on stations, kept through every refill of the list and the
// window's reopening. The facade's specified slots (readStatusFromStations,
// getInformationForProgrammerWindow, statusChangedJson) call it; the
// window's list is a ProgrammerRowsModel over it (ProgrammerRows.h).
#pragma once

#include <QVariantMap>

#include "common/Records.h"
#include "site/StationMarks.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class Project;

class ProgrammerData : public QObject
{
    Q_OBJECT

public:
    // The status list is the facade's listOfStationsStatus; both outlive it.
    ProgrammerData(Project &project, QVector<StationStatus> &statusList, QObject *parent = nullptr);

    // A device reported (statusChangedJson): its rows take the report, and
    // the window hears of it (the whole list the first time, else its rows).
    void stationReported(const QString &idJson, const QString &versionJson, const QString &fwNameJson,
                         const QString &macJson, const QString &ipJson);
    // The window shows the project's rows, not the status list.
    void windowShowsProject() { m_windowShowsStatus = false; }

    Project &project() const { return m_project; }
    // The status list as the last request made it and the reports since.
    const QVector<StationStatus> &statusList() const { return m_status; }
    // Counts the rebuilds and clearings of the status list: a list that
    // showed it follows again when this moved.
    quint64 statusGeneration() const { return m_statusGeneration; }

    // A column of the window's rows that another service keeps, by station
    // identifier (the last round's result): its role and its value. Added
    // before the lists are made; announced with columnChanged() when its
    // values change.
    struct Column
    {
        QByteArray role;
        std::function<QVariant(const QString &stationId)> value;
    };
    void addColumn(QByteArray role, std::function<QVariant(const QString &stationId)> value);
    const QVector<Column> &columns() const { return m_columns; }
    // The values of this column changed (empty: of every column).
    void announceColumnChanged(const QByteArray &role) { emit columnChanged(role); }

    // Kept by station identifier.
    Q_INVOKABLE bool isStationTicked(QString nameOfStation) const { return m_marks.isTicked(nameOfStation); }
    // The ticked stations of the project, in project order (an identifier
    // ticked once counts once).
    Q_INVOKABLE QStringList tickedStations() const;
    // The last "Read configuration" in counts: "green", "red" and "grey"
    // (not answered yet); all zero before one.
    Q_INVOKABLE QVariantMap statusCounts() const;
    // The scan's summary: "37 answered, 2 silent, 1 at another address, 3
    // not in the project" (notInProject from the reports of strangers);
    // empty before a scan.
    Q_INVOKABLE QString scanSummary(int notInProject) const;
    // The ticked stations that were grey or red at the last scan, in project
    // order: {"grey": [...], "red": [...]}; empty lists before one.
    Q_INVOKABLE QVariantMap tickedByState() const;
    // Ticks belong to the project they were made in (a load, a new project).
    void clearTicks();
    // The status list belongs to the project it was read for: emptied when
    // another project comes (the window then shows the project's rows).
    void clearStatus();

public slots:
    // The first half of readStatusFromStations without the "who": every row
    // grey again, the next report refills the window.
    void resetStationsStatus();
    // The status list as it is, for the window: statusListCleared(), then
    // statusRowListed() per entry. Reports then come as programmerRowChanged().
    void getStatusListForProgrammerWindow();
    // How a device report stands against the project: "green" (a project
    // station at its address), "red" (a project station reporting another
    // address) or "not in project". The programmer window's colours.
    QString reportState(QString idJson, QString ipJson) const;
    // Ticks or unticks a station in the programmer window; announced with
    // stationTickChanged() when it changes.
    void setStationTicked(QString nameOfStation, bool ticked);
    // Ticks or unticks every station of the project; announced once, with
    // stationTicksChanged().
    void setAllStationsTicked(bool ticked);
    // Ticks these stations and unticks every other; announced once.
    void setTickedStations(QStringList ids);

signals:
    // One device's row after its report, in place of the whole list (the
    // whole list comes only when the window does not show the status list
    // yet: the first report after a request or after the window opened).
    // row is the entry's place in the status list.
    void programmerRowChanged(int row, QString fillNumber, QString fillName, QString fillIp, QString fillColor,
                              QString fillMac, QString fillVersion, QString fillNameFware);
    // Comes right before the row of a red one: the address the device
    // reported, which differs from the project's.
    void reportedAddressForProgrammerWindow(QString fillNumber, QString reportedIp);
    void stationTickChanged(QString nameOfStation, bool ticked);
    // Many ticks changed at once (tick all, a new project): read them again.
    void stationTicksChanged();

    // The whole list for the window, which the facade tells with its
    // clearListOfStationsStatus and fillInfoForProgrammerWindowByJson.
    void statusListCleared();
    void statusRowListed(QString fillNumber, QString fillName, QString fillIp, QString fillColor, QString fillMac,
                         QString fillVersion, QString fillNameFware);

    // For the lists over it: the status list was rebuilt or emptied, or
    // the entry at this row took a report.
    void statusListReplaced();
    void statusEntryChanged(int row);
    void columnChanged(QByteArray role);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void indexStatusRows();
    void statusReplaced();

    Project &m_project;
    QVector<StationStatus> &m_status;
    StationMarks m_marks;
    // The window shows the status list (rather than the project's rows, or a
    // list rebuilt since): reports change single rows.
    bool m_windowShowsStatus = false;
    // Where each station of the status list is, by identifier.
    QHash<QString, QVector<int>> m_statusRows;
    quint64 m_statusGeneration = 0;
    QVector<Column> m_columns;
};
