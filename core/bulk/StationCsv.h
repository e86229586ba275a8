// Stations to and from CSV files, as a site's address plan arrives in a
// spreadsheet: the plan of an import (what it adds, and every problem with
// its line and column) and the two files of an export (the stations, and
// every key), which import back into the same stations and key tables.
//
// Columns are found by their header names, in any order, ignoring case:
//   stations file  id (a number or "CID n") and ip, required; name, mask
//                  (default 255.255.255.0), gateway (default 0.0.0.0),
//                  model (KVT16, KVT16N, KVT32, RM1: the default key table,
//                  over what the name gives) and keys (the number of keys)
//   keys file      station (required), number, label, function (the code),
//                  function text (written, never read), assignment,
//                  priority, mode
// A keys file gives the stations it names exactly its rows as their key
// table; the other stations take their model's default table, as "Add
// device" gives it: the model column's, else the one the name says, else
// KVT16, the navigator's first model.
#pragma once

#include "bulk/CsvText.h"
#include "checks/Findings.h"
#include "common/Records.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace StationCsv {

// Outside input, bounded: a larger file, or one with more rows, is refused
// as a whole before it is read. The stations file can hold every station
// number there is; the keys file, 32 keys for each of them.
inline constexpr qint64 kMaxFileBytes = 64ll * 1024 * 1024;
inline constexpr int kMaxStationRows = 65000;
inline constexpr int kMaxKeyRows = 65000 * 32;

enum class FileKind { Stations, Keys };
// A keys file is one whose header has a "station" column and no "ip".
FileKind kindOf(const Csv::Table &table);

struct Problem
{
    int line = 0;   // 0: the file as a whole
    QString column; // the header name as the file writes it, or "" for the whole line
    QString text;   // for the user
    bool keysFile = false;
};

struct ImportedStation
{
    int line = 0;
    QString model; // the model text whose default keys it took, or "" (keys file, or none)
    bool keysFromFile = false;
    Station station; // keys with new uids
};

// How often the project check finds one kind of thing.
struct CheckCount
{
    FindingKind kind = FindingKind::StationIdForm;
    int count = 0;
};

struct ImportPlan
{
    // Nothing at all can be imported: a required column is missing, or a
    // file could not be read. Otherwise only the lines with problems are.
    bool fatal = false;
    QVector<ImportedStation> stations; // the lines without problems, in file order
    QVector<Problem> problems;         // what stops the import, by file and line
    QVector<Problem> notices;          // what is only worth knowing (a column ignored)
    QVector<int> skippedLines;         // stations-file lines with problems
    int keyRows = 0;                   // key rows that go to imported stations
    // What the project check will find in the stations to add once they are
    // in the project (weighed against its stations, as the check weighs
    // them), by kind, in the check's order of kinds. They do not stop the
    // import: a station added by hand would have the same.
    QVector<CheckCount> checks;
    int checkErrors = 0; // of them, errors (they stop a send over RS232)
    // The groups the keys of the stations to add call ("GR 4") that the
    // project does not have, each once, in the order the keys name them.
    QStringList missingGroups;
};

// The plan of importing `stationsFile` (and `keysFile`, when given) into a
// project that has `project`. The tables are read with Csv::read; a table
// that did not read gives one problem. Nothing in the project changes, and
// no station of it is ever changed by the plan. groups: the project's, which
// the keys' assignments are weighed against.
ImportPlan planImport(const Csv::Table &stationsFile, const Csv::Table *keysFile, const QVector<Station> &project,
                      const QVector<Group> &groups = {});

// The stations file: id, name, ip, mask, gateway, keys. The keys file:
// station, number, label, function, function text, assignment, priority,
// mode, one row per key in table order. UTF-8 with a byte-order mark, every
// cell quoted and guarded against formulas (Csv::guardCell).
QByteArray stationsFile(const QVector<Station> &stations, char separator);
QByteArray keysFile(const QVector<Station> &stations, char separator);
// "site.csv" -> "site-keys.csv": where the keys go beside the stations.
QString keysPathFor(const QString &stationsPath);

// The station editor's text for a function code, in the current language;
// empty for no code.
QString functionText(const QString &code);

} // namespace StationCsv
