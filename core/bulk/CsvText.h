// CSV files as spreadsheets write and read them, through libcsv: the text
// encodings a spreadsheet export comes in, the separator, records with the
// line each starts on, and cells written so that a spreadsheet shows them as
// text and reading them back gives the same text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Csv {

enum class Encoding {
    Utf8,        // with or without a byte-order mark
    Windows1251, // what is not valid UTF-8: a spreadsheet's Cyrillic export
};

struct Record
{
    int line = 0; // the line the record starts on, from 1 (a quoted line break counts)
    QStringList fields;
};

struct Table
{
    bool ok = false;
    QString error;     // why the file cannot be read, for the user; empty when ok
    int errorLine = 0; // where reading stopped, 0 for the whole file
    Encoding encoding = Encoding::Utf8;
    char separator = ',';
    QVector<Record> records; // blank lines left out; the header is records[0]
};

// Reads CSV bytes: a UTF-8 byte-order mark is dropped; text that is not
// valid UTF-8 is read as Windows-1251 (and `encoding` says so); UTF-16 is
// refused. The separator is a comma or a semicolon, whichever the first
// line has more of outside quotes (a comma when neither). Quoted fields may
// hold separators, doubled quotes and line breaks; spaces around unquoted
// fields are dropped. A misplaced quote or a quoted field left open fails
// with its line. More than maxRecords records (the header included) fail
// too, before the rest is read.
Table read(const QByteArray &bytes, int maxRecords);

// A spreadsheet runs a cell that starts with = + - @ (or a tab or carriage
// return before them) as a formula. guardCell puts an apostrophe before
// such a text, and before one that already starts with apostrophes
// followed by such a character, so that unguardCell gives back the text
// exactly: it takes away one apostrophe from a cell that starts with
// apostrophes and then one of those characters, and leaves every other
// text as it is.
QString guardCell(const QString &text);
QString unguardCell(const QString &text);

// One record: every cell quoted (quotes doubled) so that separators, line
// breaks and surrounding spaces stay in it, joined by the separator and
// ended with CR LF, in UTF-8. Cells are written as given: guarding is the
// caller's choice.
QByteArray recordLine(const QStringList &cells, char separator);

// The UTF-8 byte-order mark, which a spreadsheet needs to read UTF-8.
QByteArray utf8Bom();

} // namespace Csv
