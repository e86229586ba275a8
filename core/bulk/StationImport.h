// The preview of a station import, for the import window: the files
// chosen, what they would add and every problem, until the user imports.
// Created by the window (QML type StationImportPreview) and gone with it;
// the import itself is StationIo::importStations, one operation.
#pragma once

#include "bulk/CsvText.h"
#include "bulk/StationCsv.h"
#include "bulk/StationIo.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class TextTableModel;

class StationImportPreview : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StationIo *stationIo READ stationIo WRITE setStationIo NOTIFY stationIoChanged)
    Q_PROPERTY(QString stationsPath READ stationsPath NOTIFY changed)
    Q_PROPERTY(QString keysPath READ keysPath NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(int stationCount READ stationCount NOTIFY changed)
    Q_PROPERTY(int keyCount READ keyCount NOTIFY changed)
    Q_PROPERTY(int problemCount READ problemCount NOTIFY changed)
    // Errors the project check will find in the stations to add (their rows
    // are among the problems, kind "checkError"); they do not stop the import.
    Q_PROPERTY(int checkErrorCount READ checkErrorCount NOTIFY changed)
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY changed)
    // The groups the keys file's assignments call that the project lacks
    // ("GR 4"), also a row of the problems (kind "checkWarning").
    Q_PROPERTY(QStringList missingGroups READ missingGroups NOTIFY changed)
    Q_PROPERTY(bool fatal READ fatal NOTIFY changed)
    // A file is not UTF-8 and is shown as Windows-1251: it is read so only
    // once the user has confirmed that the names look right.
    Q_PROPERTY(bool windows1251 READ windows1251 NOTIFY changed)
    Q_PROPERTY(bool windows1251Confirmed READ windows1251Confirmed WRITE setWindows1251Confirmed NOTIFY changed)
    Q_PROPERTY(bool canImportAll READ canImportAll NOTIFY changed)
    Q_PROPERTY(bool canImportValid READ canImportValid NOTIFY changed)
    // After an import: how many were added, and the lines left out.
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(int importedCount READ importedCount NOTIFY changed)
    Q_PROPERTY(QString skippedLines READ skippedLines NOTIFY changed)
    // Roles: line, id, name, ip, mask, gateway, keyTable (whose default keys,
    // or "keys file"), keys (how many).
    Q_PROPERTY(QObject *stations READ stations CONSTANT)
    // Roles: file ("stations", "keys", or "check" for the project check's),
    // line, column, text, kind ("problem", "notice", or "checkError" and
    // "checkWarning": what the project check will find, counted by kind).
    Q_PROPERTY(QObject *problems READ problems CONSTANT)

public:
    explicit StationImportPreview(QObject *parent = nullptr);
    ~StationImportPreview() override;

    StationIo *stationIo() const { return m_stationIo; }
    void setStationIo(StationIo *stationIo);

    // Reads the chosen files (file URLs or paths): a stations file and, if
    // wanted, its keys file, told apart by their headers.
    Q_INVOKABLE void open(const QVariantList &files);
    // Adds every station, when there is no problem; or the lines without
    // problems. The plan is made again against the project as it is now:
    // false, with the preview brought up to date, when that finds a problem
    // the preview did not show (the project changed meanwhile).
    Q_INVOKABLE bool importAll();
    Q_INVOKABLE bool importValid();

    QString stationsPath() const { return m_stationsPath; }
    QString keysPath() const { return m_keysPath; }
    bool loaded() const { return m_loaded; }
    int lineCount() const;
    int stationCount() const { return m_plan.stations.size(); }
    int keyCount() const;
    int problemCount() const { return m_plan.problems.size(); }
    int checkErrorCount() const { return m_plan.checkErrors; }
    int skippedCount() const { return m_plan.skippedLines.size(); }
    QStringList missingGroups() const { return m_plan.missingGroups; }
    bool fatal() const { return m_plan.fatal; }
    bool windows1251() const;
    bool windows1251Confirmed() const { return m_windows1251Confirmed; }
    void setWindows1251Confirmed(bool confirmed);
    bool canImportAll() const;
    bool canImportValid() const;
    bool done() const { return m_done; }
    int importedCount() const { return m_importedCount; }
    QString skippedLines() const { return m_skippedLines; }
    QObject *stations() const;
    QObject *problems() const;

    const StationCsv::ImportPlan &plan() const { return m_plan; }

signals:
    void stationIoChanged();
    void changed();
    void imported(int count);

private:
    bool importStations(bool validOnly);
    void replan();
    void show();

    QPointer<StationIo> m_stationIo;
    QString m_stationsPath;
    QString m_keysPath;
    Csv::Table m_stationsTable;
    Csv::Table m_keysTable;
    bool m_hasKeys = false;
    QVector<StationCsv::Problem> m_fileProblems; // about the choice of files
    StationCsv::ImportPlan m_plan;
    bool m_loaded = false;
    bool m_windows1251Confirmed = false;
    bool m_done = false;
    int m_importedCount = 0;
    QString m_skippedLines;
    TextTableModel *m_stations;
    TextTableModel *m_problems;
};
