/*
 * Reads CSV bytes into records through libcsv, and writes cells as quoted lines. Reading settles
 * the encoding and the separator before the parser sees a byte, then feeds it line by line. The
 * parser calls onField and onRecordEnd, which gather raw bytes in a Reader and turn them into
 * decoded records of the Table. Guarding against formulas is a separate step that neither reading
 * nor writing performs.
 */
#include "bulk/CsvText.h"

#include "common/OutsideText.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <csv.h>

namespace Csv {

namespace {

const char bom[] = "\xEF\xBB\xBF";

// remainingChars catches a multi-byte character cut off at the end of the data, which is
// unfinished but not yet counted as invalid.
bool isValidUtf8(const char *data, int size)
{
    QTextCodec::ConverterState state;
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    utf8->toUnicode(data, size, &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// The first line, outside quotes: the separator it has more of.
char separatorOf(const char *data, int size)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        // A doubled quote inside a quoted field flips the state twice and so leaves it as it was.
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\n' || c == '\r')
            break;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
    }
    // A tie goes to the comma; a first line a,b;c;d has one comma and two semicolons and gives the
    // semicolon.
    return semicolons > commas ? ';' : ',';
}

// The state that read shares with the parser's callbacks. The loop in read sets open and
// startLine, endRecord clears open, and tooMany tells the loop to stop.
struct Reader
{
    QTextCodec *codec = nullptr; // nullptr: UTF-8
    QVector<QByteArray> fields;
    Table *table = nullptr;
    int startLine = 0;
    bool open = false;
    int maxRecords = 0;
    bool tooMany = false;

    // By length: a NUL byte is a character like any other here.
    QString decode(const QByteArray &bytes) const
    {
        return codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes.constData(), bytes.size());
    }

    void endRecord()
    {
        open = false;
        // A record of only blank fields, such as a line of bare separators, is dropped and does
        // not count towards the limit.
        bool blank = true;
        for (const QByteArray &f : qAsConst(fields))
            if (!f.trimmed().isEmpty())
                blank = false;
        if (!blank) {
            // A callback cannot stop the parser, so the record over the limit is only flagged;
            // read sees the flag before it feeds the next line.
            if (table->records.size() >= maxRecords) {
                tooMany = true;
            } else {
                Record r;
                r.line = startLine;
                r.fields.reserve(fields.size());
                for (const QByteArray &f : qAsConst(fields))
                    r.fields.append(decode(f));
                table->records.append(std::move(r));
            }
        }
        // Also needed for blank and surplus records, or their fields would run into the next one.
        fields.clear();
    }
};

// The bytes are copied because libcsv reuses its buffer for the next field.
void onField(void *data, size_t size, void *reader)
{
    auto *r = static_cast<Reader *>(reader);
    r->fields.append(QByteArray(static_cast<const char *>(data), int(size)));
}

void onRecordEnd(int, void *reader)
{
    static_cast<Reader *>(reader)->endRecord();
}

bool blankSegment(const char *data, int size)
{
    for (int i = 0; i < size; ++i)
        if (data[i] != '\r' && data[i] != '\n' && data[i] != ' ' && data[i] != '\t')
            return false;
    return true;
}

} // namespace

Table read(const QByteArray &bytes, int maxRecords)
{
    Table table;
    const char *data = bytes.constData();
    int size = bytes.size();
    // data and size move together, so that neither the separator count nor the first header field
    // sees the mark.
    if (bytes.startsWith(bom)) {
        data += 3;
        size -= 3;
    } else if (OutsideText::looksLikeUtf16(bytes)) {
        table.error = OutsideText::utf16Reason() + QLatin1Char(' ')
            + QCoreApplication::translate("CsvText", "Save it as CSV in UTF-8.");
        return table;
    }

    Reader reader;
    reader.table = &table;
    reader.maxRecords = maxRecords;
    // The whole text is checked before any field is decoded, so one file is never read in two
    // encodings.
    if (!isValidUtf8(data, size)) {
        table.encoding = Encoding::Windows1251;
        reader.codec = QTextCodec::codecForName("windows-1251");
        if (!reader.codec) {
            table.error = QCoreApplication::translate(
                "CsvText", "The file is not valid UTF-8, and this system cannot read Windows-1251.");
            return table;
        }
    }
    table.separator = separatorOf(data, size);

    csv_parser parser;
    // CSV_STRICT makes a misplaced quote an error, and CSV_STRICT_FINI does the same for a quoted
    // field still open at the end; without them libcsv would accept both.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        table.error = QCoreApplication::translate("CsvText", "The file cannot be read: out of memory.");
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(table.separator));

    // Fed one line at a time, so that every record knows the line it starts
    // on: a record ends only at a line break outside quotes, the end of a
    // piece fed here.
    int line = 1;
    int start = 0;
    while (start < size && !reader.tooMany) {
        int end = start;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end < size) {
            // CR LF is one line break; counted as two it would put every later line number off.
            if (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
                ++end;
            ++end;
        }
        const int length = end - start;
        if (!reader.open && !blankSegment(data + start, length)) {
            reader.open = true;
            reader.startLine = line;
        }
        const size_t taken = csv_parse(&parser, data + start, size_t(length), onField, onRecordEnd, &reader);
        // csv_parse reports failure by taking fewer bytes than it was given.
        if (taken != size_t(length)) {
            const int error = csv_error(&parser);
            table.error = error == CSV_EPARSE
                              ? QCoreApplication::translate(
                                  "CsvText", "A quote is out of place: a field with quotes in it must be quoted "
                                             "whole, its own quotes doubled.")
                              : QCoreApplication::translate("CsvText", "The file cannot be read: out of memory.");
            table.errorLine = line;
            csv_free(&parser);
            table.records.clear();
            return table;
        }
        start = end;
        ++line;
    }
    // Without a final line break the last record arrives only here, so this call can set tooMany
    // too; that is why the flag is tested again afterwards.
    if (!reader.tooMany && csv_fini(&parser, onField, onRecordEnd, &reader) != 0) {
        table.error =
            QCoreApplication::translate("CsvText", "A quoted field is not closed: its closing quote is missing.");
        // The parser notices an open quote only at the end of the file, so the start of the record
        // is given, which is nearer to the mistake.
        table.errorLine = reader.startLine;
        csv_free(&parser);
        table.records.clear();
        return table;
    }
    csv_free(&parser);
    if (reader.tooMany) {
        table.error =
            QCoreApplication::translate("CsvText", "The file has more than %1 lines; it is not read.").arg(maxRecords);
        table.records.clear();
        return table;
    }
    table.ok = true;
    return table;
}

namespace {

bool isFormulaStart(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
           || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// Apostrophes, then a character a spreadsheet starts a formula with.
int apostrophesBeforeFormula(const QString &text)
{
    // Gives the number of leading apostrophes, or -1 when no formula character follows them: 0 for
    // =1, 2 for ''=1, -1 for 'abc.
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    return i < text.size() && isFormulaStart(text.at(i)) ? i : -1;
}

} // namespace

// =A1 becomes '=A1, and '=A1 becomes ''=A1, so the two stay distinct and unguardCell can restore
// each.
QString guardCell(const QString &text)
{
    return apostrophesBeforeFormula(text) >= 0 ? QLatin1Char('\'') + text : text;
}

QString unguardCell(const QString &text)
{
    // Zero is left out here, unlike in guardCell: a bare =1 has no apostrophe to take away.
    return apostrophesBeforeFormula(text) > 0 ? text.mid(1) : text;
}

QByteArray recordLine(const QStringList &cells, char separator)
{
    QByteArray line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += separator;
        const QByteArray raw = cells.at(i).toUtf8();
        // With no buffer csv_write only returns the size it needs, quotes included: a"b needs 6
        // bytes. The second call then fills exactly that room.
        const size_t needed = csv_write(nullptr, 0, raw.constData(), size_t(raw.size()));
        const int at = line.size();
        line.resize(at + int(needed));
        csv_write(line.data() + at, needed, raw.constData(), size_t(raw.size()));
    }
    line += "\r\n";
    return line;
}

QByteArray utf8Bom()
{
    return QByteArray(bom, 3);
}

} // namespace Csv
