// The project file: one JSON document with every station (network data and
// key table) and every group (name, id and the name and id of each member).
// Its members are described once, in ProjectFormat.h.
#pragma once

#include "common/Records.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Larger files are refused unread: the biggest sites take a few tens of MB.
inline constexpr qint64 kMaxProjectFileBytes = qint64(1) << 30;

struct ProjectDocument
{
    QVector<Station> stations;
    QVector<Group> groups; // members carry only name and id
    // As read: the root holds an array "stationsAll" (an empty project
    // does too). A file without one reads as an empty project all the same.
    bool listsStations = false;
};

// The document in the system's one-line JSON text form. Cannot fail.
QByteArray serializeProjectDocument(const QVector<Station> &stations, const QVector<Group> &groups);
// Its length in bytes when every text is ASCII (escapes aside); the writer
// reserves it once.
qsizetype projectDocumentSize(const QVector<Station> &stations, const QVector<Group> &groups);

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

// A key-table template: one JSON object, its "name" and its "keys" array
// whose members are exactly a station's keys in the project file, written in
// the same text form.
struct KeyTemplate
{
    QString name;
    QVector<StationKey> keys;
};

// Templates are small: larger files are refused unread.
inline constexpr qint64 kMaxKeyTemplateFileBytes = qint64(1) << 20;
inline constexpr int kMaxKeyTemplateKeys = 1024;

QByteArray serializeKeyTemplate(const KeyTemplate &keyTemplate);

struct ParsedKeyTemplate
{
    bool ok = false;
    QString error; // why the bytes are not a template, for the user, when !ok
    KeyTemplate keyTemplate;
};

// Read as a project file is (the same checks of the JSON, keys read by the
// project file's table), and besides: the root holds a non-empty "name" text
// and a "keys" array of objects, at most kMaxKeyTemplateKeys of them.
ParsedKeyTemplate parseKeyTemplate(const QByteArray &bytes);
