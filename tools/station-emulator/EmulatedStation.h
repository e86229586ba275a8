// One station the emulator stands in for: who it is (from the project
// file), what it says about itself, and what it has stored so far.
#pragma once

#include "common/Records.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct StoredConfiguration
{
    QByteArray document; // the whole document as reassembled
    QDateTime when;
    QString channel;     // "the network" or "the serial line"
    int ownId = 0;
    int stationCount = 0;
    int groupCount = 0;
    int ownKeyCount = -1; // keys of the entry with its own id; -1 when it has none
};

struct StoredFirmware
{
    QString fileName; // "nameFwBin"
    QString version;  // "ver.sub", sub with two digits
    QString dateTime; // "dateTime"
    int imageBytes = 0; // cipher text and digest, as received
    bool digestChecked = false;
    QDateTime when;
};

struct EmulatedStation
{
    int number = 0;    // the n of "CID n"
    QString idText;    // as written in the project ("CID 100")
    QString name;
    QString projectIp;
    QString reportedIp; // what it reports; differs from projectIp for a "red" station
    QString mac;
    QString version = QStringLiteral("1.00");
    QString fwName = QStringLiteral("station.bin");
    bool silent = false; // takes what is sent but never answers

    bool hasConfiguration = false;
    StoredConfiguration configuration;
    bool hasFirmware = false;
    StoredFirmware firmware;

    // The "station" value of a firmware upload that names this station: the
    // last three characters of its identifier text.
    QString firmwareAddress() const { return idText.right(3); }
};

// Locally administered address derived from the station number.
QString macForStation(int number);

// A station as the project names it, reporting its project address.
EmulatedStation makeEmulatedStation(const QString &idText, const QString &name, const QString &ip);
// Every station of a project, in its order.
QVector<EmulatedStation> emulatedStations(const QVector<Station> &project);

struct ProjectStations
{
    QVector<EmulatedStation> stations;
    QString error; // empty on success
};

// Reads the stations of a project file ("stationsAll", each with its
// "name" block). `only` selects stations by number ("105") or identifier
// ("CID 105"); empty means all. Every selected station must exist.
ProjectStations loadProjectStations(const QString &path, const QStringList &only = {});
ProjectStations projectStationsFromJson(const QByteArray &json, const QStringList &only = {});
