// The findings of the last check, for the verification windows: one row per
// finding, grouped by station (the "section" role), within a station its
// warnings before its errors, with the count of each kind; the rows can be
// narrowed to one kind. Every window shows the same model, so a check started anywhere (the
// menus, the serial send) reaches every window that exists. Texts are
// translated when they are read, so a change of language shows at once.
#pragma once

#include "checks/Findings.h"

#include <QAbstractListModel>
#include <QVariantList>

class FindingsModel : public QAbstractListModel
{
    Q_OBJECT
    // "none" before any check, "project" or "station" after one, "noStation"
    // when "Check device" found no station selected in the navigator.
    Q_PROPERTY(QString scope READ scope NOTIFY changed)
    // The station a "station" check looked at ("CID 100").
    Q_PROPERTY(QString checkedStation READ checkedStation NOTIFY changed)
    Q_PROPERTY(int errorCount READ errorCount NOTIFY changed)
    Q_PROPERTY(int warningCount READ warningCount NOTIFY changed)
    // One entry per kind found, errors first: { kind, title, severity, count }.
    Q_PROPERTY(QVariantList kindCounts READ kindCounts NOTIFY changed)
    // Counts the checks shown, so that a window can tell a new one from the last.
    Q_PROPERTY(int generation READ generation NOTIFY changed)
    // The rows show only findings of this kind (findingKindName); empty for
    // all. A new check shows all again.
    Q_PROPERTY(QString kindFilter READ kindFilter WRITE setKindFilter NOTIFY changed)

public:
    enum Role {
        SectionRole = Qt::UserRole + 1, // one value per station or group: "station 3|CID 101  KVT16-2"
        SectionTitleRole,               // "CID 101  KVT16-2", "Group GR 2  All"
        KindRole,                       // findingKindName
        TitleRole,
        SeverityRole,                   // "error" or "warning"
        PlaceRole,
        TextRole,                       // findingText, translated
        HintRole,
        TextFormRole,                   // findingTextForm
        AboutGroupRole,
        IndexRole,                      // the station's or group's position in the project
        IdRole,
        KeyUidRole,
    };

    explicit FindingsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The last check's findings; scope is "project" or "station".
    void setFindings(const QVector<VerificationFinding> &findings, const QString &scope,
                     const QString &checkedStation = QString());
    // "Check device" without a selected station.
    void setNoStation();

    // Every finding, in the check's order (the order of the signals).
    const QVector<VerificationFinding> &findings() const { return m_findings; }
    // The finding a row shows.
    const VerificationFinding *finding(int row) const;
    QString scope() const { return m_scope; }
    QString checkedStation() const { return m_checkedStation; }
    int errorCount() const { return m_errors; }
    int warningCount() const { return m_warnings; }
    QVariantList kindCounts() const;
    int generation() const { return m_generation; }
    QString kindFilter() const { return m_kindFilter; }
    void setKindFilter(const QString &kind);

    // Every finding in its text form, one per line.
    Q_INVOKABLE QString textForm() const;
    // Asks for the station (and key) or the group of a row to be shown in
    // the editor: showStationRequested and showKeyRequested, or
    // showGroupRequested (the owner hands them to the navigator).
    Q_INVOKABLE void showFinding(int row);

signals:
    void changed();
    // index is the station's (group's) position in the project, for when
    // several share the identifier.
    void showStationRequested(int indexOfStation, QString nameOfStation);
    void showKeyRequested(QString nameOfStation, QString uidOfKey);
    void showGroupRequested(int indexOfGroup, QString nameOfGroup);

private:
    void replace(const QVector<VerificationFinding> &findings, const QString &scope, const QString &checkedStation);
    void arrangeRows();

    QVector<VerificationFinding> m_findings;
    QVector<int> m_rows; // the findings shown, in the window's order
    QString m_kindFilter;
    QString m_scope = QStringLiteral("none");
    QString m_checkedStation;
    int m_errors = 0;
    int m_warnings = 0;
    int m_generation = 0;
};
