// The project file: one JSON document with every station (network data and
// key table) and every group (name, id and the name and id of each member).
//
//   { "groupsAll" : [ { "name" : { "nameOfGorup", "nameOfID" },
//                       "stations" : [ { "nameOfID", "nameOfStation" } ] } ],
//     "stationsAll" : [ { "keys" : [ { "assignedKey", "functionOfKey", "modeKey",
//                                      "nameOfKey", "numberOfKey", "prioriryKey",
//                                      "uidOfKey" } ],
//                         "name" : { "nameGateway", "nameIP", "nameMaskNetwork",
//                                    "nameOfID", "nameOfStation" } } ] }
//
// Every field is a string. Existing files and their readers depend on the
// exact bytes, misspelt member names included.
#pragma once

#include "Records.h"

#include <QByteArray>
#include <QString>
#include <QVector>

struct ProjectDocument
{
    QVector<Station> stations;
    QVector<Group> groups; // members carry only name and id
};

// The document in the system's one-line JSON text form. Cannot fail.
QByteArray serializeProjectDocument(const QVector<Station> &stations, const QVector<Group> &groups);

struct ParsedProject
{
    bool ok = false;
    QString error; // why the bytes are not a project file, when !ok
    ProjectDocument document;
};

// Reads any valid JSON whose root is an object: white space and member order
// are free, unknown members are ignored, a missing member reads as empty, a
// number or boolean where a string belongs reads as its text. Invalid JSON,
// or a root that is not an object, is not a project file.
ParsedProject parseProjectDocument(const QByteArray &bytes);

// The two readers behind parseProjectDocument, apart for tests and
// benchmarks. The single-pass one reads files as this system writes them
// (string fields, no numbers) straight into records, and declines anything
// else by returning false; the general one reads any JSON through QJsonDocument.
bool parseProjectDocumentFast(const QByteArray &bytes, ProjectDocument *out);
ParsedProject parseProjectDocumentGeneral(const QByteArray &bytes);
