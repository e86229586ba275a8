// Stations from and to a spreadsheet (appCore.stationIo): the import of a
// plan the import window made (StationImportPreview, StationCsv::planImport)
// and the export of the project as a stations file with its keys file.
#pragma once

#include "common/Records.h"

#include <QObject>
#include <QString>
#include <QVector>

class Project;

class StationIo : public QObject
{
    Q_OBJECT

public:
    explicit StationIo(Project &project, QObject *parent = nullptr);

    Project &project() { return m_project; }

    // Adds the stations, in this order, as one operation: they are change
    // tracked like stations added by hand; the navigator appends their rows.
    // Never changes a station of the project.
    void importStations(const QVector<Station> &stations);

public slots:
    // Writes the stations to path and their keys beside it (StationCsv::
    // keysPathFor), comma-separated in English, semicolon-separated in
    // Russian, as spreadsheets of either expect. path may be a file URL.
    bool exportStationsCsv(QString path);

signals:
    void stationsImported(int count);
    void stationsExported(QString stationsPath, QString keysPath, int stations, int keys);
    void stationsExportFailed(QString path, QString reason);

private:
    Project &m_project;
};
