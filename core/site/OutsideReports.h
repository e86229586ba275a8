// Reports of stations that are not in the project, after a "who": a host
// on the network answering for a number the project does not have, or a
// flood of them. At most kMaxRows stations are kept, in number order, each
// with its last report; a report of another station beyond them is only
// counted, so that a flood costs neither memory nor a list without end.
// The command line's scan and the programmer window take the same rule.
#pragma once

#include "project/Project.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QVector>

struct OutsideReport
{
    int number = 0; // the station number the report gave
    QString version;
    QString fwName;
    QString mac;
    QString ip;
};

class OutsideReports
{
public:
    static constexpr int kMaxRows = 1000;

    // The row of that station, new or replaced; -1 when the rows are full
    // and the report was counted as left out. *added says whether the row is new.
    int add(const OutsideReport &report, bool *added = nullptr);
    void clear();

    const QVector<OutsideReport> &rows() const { return m_rows; }
    // Reports of stations beyond the rows kept, since the last clear.
    qint64 leftOut() const { return m_leftOut; }

private:
    QVector<OutsideReport> m_rows; // by number
    qint64 m_leftOut = 0;
};

// The programmer window's list of them (QML type OutsideReportsModel): the
// window hands it every report it hands the core; those of the project's
// stations it leaves to the core's list. Roles: number ("CID 150"), ip,
// version, fwName, mac.
class OutsideReportsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(Project *project READ project WRITE setProject NOTIFY projectChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(qint64 leftOut READ leftOut NOTIFY countChanged)
    Q_PROPERTY(int maxRows READ maxRows CONSTANT)

public:
    enum Role { NumberRole = Qt::UserRole + 1, IpRole, VersionRole, FwNameRole, MacRole };

    explicit OutsideReportsModel(QObject *parent = nullptr);

    Project *project() const { return m_project; }
    void setProject(Project *project);
    qint64 leftOut() const { return m_reports.leftOut(); }
    int maxRows() const { return OutsideReports::kMaxRows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A device report as the receiver gives it (idJson: the station's number).
    Q_INVOKABLE void report(const QString &idJson, const QString &versionJson, const QString &fwNameJson,
                            const QString &macJson, const QString &ipJson);
    // A new "who": the answers of before are gone.
    Q_INVOKABLE void clear();

signals:
    void projectChanged();
    void countChanged();

private:
    QPointer<Project> m_project;
    OutsideReports m_reports;
};
