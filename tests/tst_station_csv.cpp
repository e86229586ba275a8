// Stations from and to CSV files: how a file is read (separators, byte-order
// mark, quotes, line breaks, Windows-1251), what a stations file and a keys
// file would add and every problem per line, the import through its preview
// into the project, and the export that imports back into the same stations.
#include "Builders.h"
#include "bulk/CsvText.h"
#include "bulk/StationCsv.h"
#include "bulk/StationImport.h"
#include "bulk/TextTableModel.h"
#include "core/AppCore.h"
#include "Files.h"
#include "SignalLog.h"
#include "TemporaryWorkingDir.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

// "line:field|field" per record.
QStringList describe(const Csv::Table &t)
{
    QStringList out;
    for (const Csv::Record &r : t.records)
        out << QString::number(r.line) + QLatin1Char(':') + r.fields.join(QLatin1Char('|'));
    return out;
}

// "id/name/ip/mask/gateway/keys" per station to add.
QStringList describe(const StationCsv::ImportPlan &plan)
{
    // Only the number of keys is shown, which is enough to tell the default tables apart (8, 16,
    // 26 or 32) from a table built out of keys-file rows. The keys themselves are compared in
    // keyRowsAreTheStationsTable() and importedKeysAreAddDevices().
    QStringList out;
    for (const StationCsv::ImportedStation &s : plan.stations)
        out << QStringList{s.station.id,   s.station.name,    s.station.ip,
                           s.station.mask, s.station.gateway, QString::number(s.station.keys.size())}
                   .join(QLatin1Char('/'));
    return out;
}

// "line/column" per problem; the texts are checked by a few words.
QStringList where(const QVector<StationCsv::Problem> &problems)
{
    QStringList out;
    for (const StationCsv::Problem &p : problems)
        out << QString::number(p.line) + QLatin1Char('/') + p.column;
    return out;
}

// The limit of 1000 records includes the header. The largest text passed here is the keys file of
// 40 stations with 8 keys each, 321 records, so a test that needs more has to call Csv::read()
// itself.
Csv::Table table(const QByteArray &text)
{
    return Csv::read(text, 1000);
}

// Everything of a station but the key uids.
QStringList stationsWithoutUids(const QVector<Station> &stations)
{
    // The import gives every key a new uid, so comparing uids would always fail. The order of
    // stations and keys counts, and a null text looks the same as an empty one, because a CSV cell
    // cannot tell them apart.
    QStringList out;
    for (const Station &s : stations) {
        out << QStringList{s.id, s.name, s.ip, s.mask, s.gateway}.join(QLatin1Char('/'));
        for (const StationKey &k : s.keys)
            out << QStringLiteral("  ")
                       + QStringList{k.number, k.name, k.function, k.assigned, k.priority, k.mode}.join(
                           QLatin1Char('/'));
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table of rows
// for the slot of the same name without it. No test relies on another: each builds its own
// AppCore, preview and files. Tests that open bare names such as "s.csv" must hold a
// TemporaryWorkingDir for as long as they run, since those names are relative to the working
// directory.
class TestStationCsv : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void recordLimit();
    void formulaGuard_data();
    void formulaGuard();
    void writingQuotesEveryCell();

    void stationsFile_data();
    void stationsFile();
    void keysFile_data();
    void keysFile();
    void keyRowsAreTheStationsTable();

    void previewChoosesFilesByHeader_data();
    void previewChoosesFilesByHeader();
    void importAddsOnlyWithoutProblems();
    void importValidLinesOnly();
    void windows1251IsReadOnlyWhenConfirmed();
    void projectChangedSincePreview();
    void boundedFiles();
    void importedKeysShareRepeatedTexts_data();
    void importedKeysShareRepeatedTexts();
    void importedKeysAreAddDevices_data();
    void importedKeysAreAddDevices();
    void thePreviewCountsWhatTheCheckWillFind();
    void thePreviewListsTheGroupsTheKeysCallThatAreMissing();

    void roundTrip_data();
    void roundTrip();
    void exportGuardsFormulas();
    void problemsQuoteCellsShortAndEscaped();
    void exportRefusesALinkAtTheKeysFile_data();
    void exportRefusesALinkAtTheKeysFile();
    void exportFollowsALinkTheUserChose();
};

void TestStationCsv::reading_data()
{
    // In rows with ok false, the separator, windows1251 and records cells are only fillers,
    // because reading() returns before it compares them. An errorLine of 0 means that no line is
    // to blame.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("windows1251");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("errorLine");

    QTest::newRow("comma") << QByteArray("id,ip\n105,10.0.0.5\n") << true << "," << false
                           << QStringList{"1:id|ip", "2:105|10.0.0.5"} << 0;
    // The header has semicolons alone, so the comma in the second line is text and "a,b" stays one
    // cell.
    QTest::newRow("semicolon") << QByteArray("id;name;ip\n105;a,b;10.0.0.5") << true << ";" << false
                               << QStringList{"1:id|name|ip", "2:105|a,b|10.0.0.5"} << 0;
    // The comma inside the quotes must not be counted as a separator: the header has two
    // semicolons outside quotes and no comma there.
    QTest::newRow("semicolons outnumber a quoted comma")
        << QByteArray("\"a,b\";c;d\n1;2;3\n") << true << ";" << false << QStringList{"1:a,b|c|d", "2:1|2|3"} << 0;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFid,ip\r\n105,10.0.0.5\r\n") << true << "," << false
                                     << QStringList{"1:id|ip", "2:105|10.0.0.5"} << 0;
    QTest::newRow("quoted comma, quote and line break")
        << QByteArray("id,name,ip\n105,\"Gate, \"\"north\"\"\nside\",10.0.0.5\n106,x,10.0.0.6\n") << true << ","
        << false << QStringList{"1:id|name|ip", "2:105|Gate, \"north\"\nside|10.0.0.5", "4:106|x|10.0.0.6"} << 0;
    QTest::newRow("spaces around unquoted cells go, quoted ones stay")
        << QByteArray(" id , ip \n 105 ,\" 10.0.0.5 \"\n") << true << "," << false
        << QStringList{"1:id|ip", "2:105| 10.0.0.5 "} << 0;
    QTest::newRow("blank lines and empty rows left out, lines still counted")
        << QByteArray("id,ip\n\n  \n,,\n105,10.0.0.5\n") << true << "," << false
        << QStringList{"1:id|ip", "5:105|10.0.0.5"} << 0;
    QTest::newRow("carriage returns alone") << QByteArray("id,ip\r105,10.0.0.5\r106,10.0.0.6") << true << "," << false
                                            << QStringList{"1:id|ip", "2:105|10.0.0.5", "3:106|10.0.0.6"} << 0;
    // These Cyrillic bytes are not valid UTF-8, which is what sets this file apart from the UTF-8
    // row below.
    QTest::newRow("Windows-1251") << QByteArray("name;ip\n" + Kit::cp1251(QString::fromUtf8("Проходная")) + ";10.0.0.5\n")
                                  << true << ";" << true
                                  << QStringList{"1:name|ip", QString::fromUtf8("2:Проходная|10.0.0.5")} << 0;
    QTest::newRow("UTF-8 Cyrillic") << QByteArray("name;ip\n\xD0\x9F\xD0\xBE\xD1\x81\xD1\x82;10.0.0.5\n") << true << ";"
                                    << false << QStringList{"1:name|ip", QString::fromUtf8("2:Пост|10.0.0.5")} << 0;
    QTest::newRow("quote inside an unquoted cell")
        << QByteArray("id,ip\n105,10.0\"0.5\n") << false << "," << false << QStringList() << 2;
    QTest::newRow("text after a closing quote")
        << QByteArray("id,ip\n\n105,\"10.0\"x,3\n") << false << "," << false << QStringList() << 3;
    QTest::newRow("quote never closed") << QByteArray("id,ip\n105,10.0.0.5\n106,\"open\n107,x\n") << false << ","
                                        << false << QStringList() << 3;
    // The length is given because the text holds NUL bytes, and a plain C string would end at the
    // first one. The same goes for the next row, both in its input and in the record expected from
    // it.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEi\0d\0", 6) << false << "," << false << QStringList() << 0;
    QTest::newRow("NUL byte kept") << QByteArray("name,ip\nA\0B,1\n", 14) << true << "," << false
                                   << QStringList{"1:name|ip", QString::fromUtf8("2:A\0B|1", 7)} << 0;
    // For the reader an empty file is fine and has no records. It is planImport() that turns it
    // into a fatal problem, as the "empty file" row of stationsFile_data() shows.
    QTest::newRow("empty") << QByteArray() << true << "," << false << QStringList() << 0;
}

void TestStationCsv::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, separator);
    QFETCH(bool, windows1251);
    QFETCH(QStringList, records);
    QFETCH(int, errorLine);

    const Csv::Table t = table(bytes);
    QCOMPARE(t.ok, ok);
    // The error text and the ok flag must agree: a message exactly when reading failed.
    QCOMPARE(t.error.isEmpty(), ok);
    QCOMPARE(t.errorLine, errorLine);
    if (!ok)
        return;
    QCOMPARE(QString(QLatin1Char(t.separator)), separator);
    QCOMPARE(t.encoding == Csv::Encoding::Windows1251, windows1251);
    QCOMPARE(describe(t), records);
}

void TestStationCsv::recordLimit()
{
    const QByteArray text("id,ip\n1,a\n2,b\n3,c\n");
    // The header counts towards the limit. The text has four records, so a limit of 4 lets it
    // through and a limit of 3 refuses it.
    QVERIFY(Csv::read(text, 4).ok);
    const Csv::Table over = Csv::read(text, 3);
    QVERIFY(!over.ok);
    QVERIFY2(over.error.contains(QLatin1String("more than 3 lines")), qPrintable(over.error));
    // A file over the limit gives no records at all, so a caller cannot mistake the first part of
    // it for the whole.
    QVERIFY(over.records.isEmpty());
}

void TestStationCsv::formulaGuard_data()
{
    // Each row is checked both ways, so the guard has to be reversible: whatever guardCell() adds,
    // unguardCell() must take off again and nothing more. Spreadsheet programs take a cell that
    // starts with one of these signs for a formula.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("guarded");

    QTest::newRow("plain") << "Gate"
                           << "Gate";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("equals") << "=SUM(A1)"
                            << "'=SUM(A1)";
    QTest::newRow("plus") << "+7 495"
                          << "'+7 495";
    QTest::newRow("minus") << "-1"
                           << "'-1";
    QTest::newRow("at") << "@cmd"
                        << "'@cmd";
    QTest::newRow("tab") << "\t=1"
                         << "'\t=1";
    // No formula sign follows the apostrophe, so there is nothing to guard, and unguarding must
    // leave the user's own apostrophe in place.
    QTest::newRow("apostrophe alone stays") << "'quoted'"
                                            << "'quoted'";
    // This text already looks guarded. Left as it is, it would come back as "=1" with the user's
    // apostrophe lost, so it gets a second one: "'=1" is written as "''=1" and read back as "'=1".
    QTest::newRow("apostrophe before a formula") << "'=1"
                                                 << "''=1";
    QTest::newRow("formula sign later") << "a=1"
                                        << "a=1";
}

void TestStationCsv::formulaGuard()
{
    // guardCell() must give the second text from the first, and unguardCell() the first from the
    // second.
    QFETCH(QString, text);
    QFETCH(QString, guarded);
    QCOMPARE(Csv::guardCell(text), guarded);
    QCOMPARE(Csv::unguardCell(guarded), text);
}

void TestStationCsv::writingQuotesEveryCell()
{
    // Every cell is quoted, the empty one too, and a quote inside is doubled. The record ends with
    // CR LF, while the line break inside a cell stays the single LF it was.
    QCOMPARE(Csv::recordLine({"a", "b,c", "say \"hi\"", " x ", "1\n2", ""}, ';'),
             QByteArray("\"a\";\"b,c\";\"say \"\"hi\"\"\";\" x \";\"1\n2\";\"\"\r\n"));
    // What is written reads back the same.
    const QStringList cells{"Gate, north", "\"q\"", "line\r\nbreak", QString::fromUtf8("Пост"), "  "};
    // The header makes the written cells record 1. The two-space cell and the spaces in others
    // survive only because they are quoted, as spaces around unquoted cells are dropped.
    const Csv::Table t = table("h1,h2,h3,h4,h5\n" + Csv::recordLine(cells, ','));
    QVERIFY(t.ok);
    QCOMPARE(t.records.value(1).fields, cells);
}

void TestStationCsv::stationsFile_data()
{
    // The problems and words columns run in step: words[i] must appear in the text of the problem
    // that problems[i] places.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("stations");
    QTest::addColumn<QStringList>("problems"); // "line/column"
    QTest::addColumn<QStringList>("words");    // a few words of each problem, in order
    QTest::addColumn<bool>("fatal");

    // The project: CID 100 "KVT16-4" on 192.168.1.100.
    QTest::newRow("any column order, defaults")
        << QByteArray("ip,name,id\n192.168.1.5,KVT16-1,105\n192.168.1.6,Gate,CID 106\n")
        << QStringList{"CID 105/KVT16-1/192.168.1.5/255.255.255.0/0.0.0.0/16",
                       "CID 106/Gate/192.168.1.6/255.255.255.0/0.0.0.0/16"}
        << QStringList() << QStringList() << false;
    // Header names match in any letter case, and "IP Address" is accepted for the ip column.
    QTest::newRow("header names ignore case, semicolons, mask and gateway")
        << QByteArray("Name;IP Address;ID;Mask;Gateway\nA;10.1.0.5;200;255.255.0.0;10.1.0.1\n")
        << QStringList{"CID 200/A/10.1.0.5/255.255.0.0/10.1.0.1/16"} << QStringList() << QStringList() << false;
    // CID 105 is named like a KVT16 but its model cell says RM1, so it gets 8 keys and not 16. The
    // model is matched in any letter case, as "kvt32" shows.
    QTest::newRow("model gives the keys and wins over the name")
        << QByteArray("id,ip,name,model\n105,10.0.0.5,KVT16-1,RM1\n106,10.0.0.6,Desk,kvt32\n107,10.0.0.7,X,KVT16N\n")
        << QStringList{"CID 105/KVT16-1/10.0.0.5/255.255.255.0/0.0.0.0/8",
                       "CID 106/Desk/10.0.0.6/255.255.255.0/0.0.0.0/32", "CID 107/X/10.0.0.7/255.255.255.0/0.0.0.0/26"}
        << QStringList() << QStringList() << false;
    QTest::newRow("names made as Add device makes them")
        << QByteArray("id,ip,model,name\n105,10.0.0.5,,\n106,10.0.0.6,KVT32,\n107,10.0.0.7,,KVT16-7\n108,10.0.0.8,,\n")
        << QStringList{"CID 105/KVT16-8/10.0.0.5/255.255.255.0/0.0.0.0/16",
                       "CID 106/KVT32-1/10.0.0.6/255.255.255.0/0.0.0.0/32",
                       "CID 107/KVT16-7/10.0.0.7/255.255.255.0/0.0.0.0/16",
                       "CID 108/KVT16-9/10.0.0.8/255.255.255.0/0.0.0.0/16"}
        << QStringList() << QStringList() << false;
    QTest::newRow("quoted name with a comma and a line break")
        << QByteArray("id,name,ip\n105,\"Gate, north\nside\",10.0.0.5\n106,x,10.0.0.300\n")
        << QStringList{"CID 105/Gate, north\nside/10.0.0.5/255.255.255.0/0.0.0.0/16"} << QStringList{"4/ip"}
        << QStringList{"not an IPv4 address"} << false;
    // Each bad line gives one problem and costs only that line, so the file is not fatal. The one
    // good line gets the name KVT16-5, next after the project's KVT16-4: the refused lines use up
    // no numbers. "110" and "CID 110" are the same identifier, but "CID116" without the space is
    // none. The last line has six values under five columns, so its problem names no column.
    QTest::newRow("every kind of bad line")
        << QByteArray("id,ip,mask,gateway,model\n"
                      "105,192.168.1.300,,,\n"        // 2 bad address
                      "99,10.0.0.2,,,\n"              // 3 id out of range
                      "65001,10.0.0.3,,,\n"           // 4 id out of range
                      "100,10.0.0.4,,,\n"             // 5 id in the project
                      "110,10.0.0.5,,,\n"             // 6 fine
                      "CID 110,10.0.0.6,,,\n"         // 7 id twice in the file
                      "111,10.0.0.5,,,\n"             // 8 address twice in the file
                      "112,192.168.1.100,,,\n"        // 9 address of the project
                      "113,10.0.0.9,,,KVT64\n"        // 10 unknown model
                      "114,10.0.0.10,255.0.255.0,,\n" // 11 not a mask
                      "115,10.0.0.11,,10.0.0,\n"      // 12 bad gateway
                      ",10.0.0.12,,,\n"               // 13 no id
                      "116,,,,\n"                     // 14 no address
                      "CID116,10.0.0.14,,,\n"         // 15 not an identifier
                      "117,10.0.0.15,,,,extra\n")     // 16 more values than columns
        << QStringList{"CID 110/KVT16-5/10.0.0.5/255.255.255.0/0.0.0.0/16"}
        << QStringList{"2/ip",     "3/id",    "4/id",       "5/id",  "7/id",  "8/ip",  "9/ip",
                       "10/model", "11/mask", "12/gateway", "13/id", "14/ip", "15/id", "16/"}
        << QStringList{"not an IPv4 address",
                       "outside 100 to 65000",
                       "outside 100 to 65000",
                       "already in the project (KVT16-4)",
                       "also on line 6",
                       "also the address on line 6",
                       "address of CID 100 (KVT16-4)",
                       "KVT64",
                       "not a network mask",
                       "not an IPv4 address",
                       "identifier is missing",
                       "address is missing",
                       "not a station identifier",
                       "columns on this line: 1"}
        << false;
    QTest::newRow("required column missing")
        << QByteArray("id,name\n105,x\n") << QStringList() << QStringList{"1/ip"} << QStringList{"missing"} << true;
    // Both missing columns are reported at once, in one reading of the file.
    QTest::newRow("both required columns missing")
        << QByteArray("name\nx\n") << QStringList() << QStringList{"1/id", "1/ip"} << QStringList{"missing", "missing"}
        << true;
    // The problem quotes the header as the file spells it, "IP", and points to column 2, where the
    // same column already stands.
    QTest::newRow("column twice") << QByteArray("id,ip,IP\n105,10.0.0.5,10.0.0.6\n") << QStringList()
                                  << QStringList{"1/IP"} << QStringList{"also column 2"} << true;
    QTest::newRow("broken quote") << QByteArray("id,ip\n105,10.0.0.5\n106,\"10.0.0.6\"x\n") << QStringList()
                                  << QStringList{"3/"} << QStringList{"quote is out of place"} << true;
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList{"0/"} << QStringList{"empty"} << true;
}

void TestStationCsv::stationsFile()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, stations);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, words);
    QFETCH(bool, fatal);

    // This one station serves several rows: its identifier and address clash with lines of the
    // file, and its name KVT16-4 sets where made names go on from.
    const QVector<Station> project{Kit::station("KVT16-4", "CID 100", "192.168.1.100")};
    const StationCsv::ImportPlan plan = StationCsv::planImport(table(csv), nullptr, project);
    QCOMPARE(describe(plan), stations);
    QCOMPARE(where(plan.problems), problems);
    // value(i) gives an empty problem when the index is out of range, so a wrong row fails with a
    // message instead of crashing.
    for (int i = 0; i < words.size(); ++i)
        QVERIFY2(plan.problems.value(i).text.contains(words[i]), qPrintable(plan.problems.value(i).text));
    QCOMPARE(plan.fatal, fatal);
    // A line is either added or skipped. One that was both would be imported and still listed to
    // the user as left out.
    for (const StationCsv::ImportedStation &s : plan.stations)
        QVERIFY(!plan.skippedLines.contains(s.line));
}

void TestStationCsv::keysFile_data()
{
    QTest::addColumn<QByteArray>("stationsCsv");
    QTest::addColumn<QByteArray>("keysCsv");
    QTest::addColumn<QStringList>("stations");
    QTest::addColumn<QStringList>("problems"); // "line/column", keys-file lines after the stations file's
    QTest::addColumn<QStringList>("words");

    // The empty keys cells claim no count, so any number of rows in the keys file agrees with
    // them.
    const QByteArray two("id,ip,name,keys\n105,10.0.0.5,KVT16-1,\n106,10.0.0.6,KVT16-2,\n");
    // CID 105 gets just its one row, not the 16 keys of its model with one changed. CID 106 has no
    // rows and keeps all 16.
    QTest::newRow("rows make the table, the others keep their model's")
        << two << QByteArray("number,station,label,function,priority,mode,assignment\n1,CID 105,Call,1,2,1,CID 106\n")
        << QStringList{"CID 105/KVT16-1/10.0.0.5/255.255.255.0/0.0.0.0/1",
                       "CID 106/KVT16-2/10.0.0.6/255.255.255.0/0.0.0.0/16"}
        << QStringList() << QStringList();
    // An explicit 0 differs from an empty cell: without it this station would get the 16 keys its
    // name stands for.
    QTest::newRow("a count of 0 gives no keys")
        << QByteArray("id,ip,name,keys\n105,10.0.0.5,KVT16-1,0\n") << QByteArray("station,number\n")
        << QStringList{"CID 105/KVT16-1/10.0.0.5/255.255.255.0/0.0.0.0/0"} << QStringList() << QStringList();
    QTest::newRow("keys of a station not in the file")
        << two << QByteArray("station,number\n105,1\n120,1\n100,2\nGR 1,3\n,4\n")
        << QStringList{"CID 105/KVT16-1/10.0.0.5/255.255.255.0/0.0.0.0/1",
                       "CID 106/KVT16-2/10.0.0.6/255.255.255.0/0.0.0.0/16"}
        << QStringList{"3/station", "4/station", "5/station", "6/station"}
        << QStringList{"no station CID 120", "never changes the stations of the project", "not a station identifier",
                       "station is missing"};
    // A count that disagrees with the rows refuses the station, because it hints at missing rows
    // or at the wrong keys file. Here both stations drop out, the second for a count that is no
    // number.
    QTest::newRow("count differs from the rows")
        << QByteArray("id,ip,name,keys\n105,10.0.0.5,KVT16-1,2\n106,10.0.0.6,KVT16-2,x\n")
        << QByteArray("station,number\n105,1\n") << QStringList() << QStringList{"2/keys", "3/keys"}
        << QStringList{"keys file: 1, not 2", "not a number of keys"};
    // Without the station column no row can be given to anyone, so no station is added, not even
    // with its model's keys.
    QTest::newRow("keys file without its station column") << two << QByteArray("number,label\n1,a\n") << QStringList()
                                                          << QStringList{"1/station"} << QStringList{"missing"};
}

void TestStationCsv::keysFile()
{
    QFETCH(QByteArray, stationsCsv);
    QFETCH(QByteArray, keysCsv);
    QFETCH(QStringList, stations);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, words);

    // CID 100 is in the project so that a key row naming it can be told from one naming an unknown
    // station.
    const QVector<Station> project{Kit::station("KVT16-4", "CID 100", "192.168.1.100")};
    const Csv::Table keys = table(keysCsv);
    // The keys table goes in by pointer because it is optional: stationsFile() passes nullptr
    // where the user chose no keys file.
    const StationCsv::ImportPlan plan = StationCsv::planImport(table(stationsCsv), &keys, project);
    QCOMPARE(describe(plan), stations);
    QCOMPARE(where(plan.problems), problems);
    for (int i = 0; i < words.size(); ++i)
        QVERIFY2(plan.problems.value(i).text.contains(words[i]), qPrintable(plan.problems.value(i).text));
}

void TestStationCsv::keyRowsAreTheStationsTable()
{
    // The rows keep the order of the file and are not sorted by number, so key 51 comes before key
    // 3. The quotes keep the spaces around the first label.
    const Csv::Table keys = table("station;number;label;function;function text;assignment;priority;mode\n"
                                  "CID 105;51;\" spaced \";5;Telephone communications;;1;2\n"
                                  "CID 105;3;'=x;1;whatever;GR 2;;\n");
    const StationCsv::ImportPlan plan =
        StationCsv::planImport(table("id;ip\n105;10.0.0.5\n"), &keys, QVector<Station>());
    QCOMPARE(plan.stations.size(), 1);
    const QVector<StationKey> k = plan.stations[0].station.keys;
    QCOMPARE(k.size(), 2);
    QCOMPARE(QStringList({k[0].number, k[0].name, k[0].function, k[0].assigned, k[0].priority, k[0].mode}),
             QStringList({"51", " spaced ", "5", "", "1", "2"}));
    // The function text is never read; a guarded cell loses its guard.
    QCOMPARE(QStringList({k[1].number, k[1].name, k[1].function, k[1].assigned, k[1].priority, k[1].mode}),
             QStringList({"3", "=x", "1", "GR 2", "", ""}));
    // A UUID written without braces has 36 characters.
    QCOMPARE(k[0].uid.size(), 36);
    QVERIFY(k[0].uid != k[1].uid);
    QCOMPARE(plan.keyRows, 2);
}

void TestStationCsv::previewChoosesFilesByHeader_data()
{
    // An empty problem text marks a choice of files that can be imported. A file is told by its
    // header and not by its name or its place in the list, so the keys file may come first.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("stations");
    QTest::addColumn<QString>("problem");

    QTest::newRow("stations file alone") << QStringList{"s.csv"} << 2 << "";
    QTest::newRow("keys file first") << QStringList{"k.csv", "s.csv"} << 2 << "";
    QTest::newRow("keys file alone") << QStringList{"k.csv"} << 0 << "choose the stations file it belongs to";
    QTest::newRow("two stations files") << QStringList{"s.csv", "t.csv"} << 0 << "Both files are stations files";
    QTest::newRow("three files") << QStringList{"s.csv", "k.csv", "t.csv"} << 0 << "Choose the stations file";
    QTest::newRow("no such file") << QStringList{"none.csv"} << 0 << "No such file";
}

void TestStationCsv::previewChoosesFilesByHeader()
{
    QFETCH(QStringList, files);
    QFETCH(int, stations);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    // Each of the two stations files is valid on its own, so it is only the pairing that fails in
    // the rows that choose both.
    QVERIFY(Kit::writeFile(dir.filePath("s.csv"), "id,ip,name\n105,10.0.0.5,KVT16-1\n106,10.0.0.6,KVT16-2\n"));
    QVERIFY(Kit::writeFile(dir.filePath("t.csv"), "id,ip\n107,10.0.0.7\n"));
    QVERIFY(Kit::writeFile(dir.filePath("k.csv"), "station,number,label\n105,1,a\n"));
    AppCore core;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    QVariantList urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(dir.filePath(f));
    preview.open(urls);
    QCOMPARE(preview.stationCount(), stations);
    if (problem.isEmpty()) {
        QCOMPARE(preview.problemCount(), 0);
        QVERIFY(preview.canImportAll());
        QCOMPARE(preview.stationsPath(), dir.filePath("s.csv"));
        // With the keys file, CID 105 has its single row and CID 106 the 16 keys of its model, 17
        // in all. Without it both have 16, which makes 32.
        QCOMPARE(preview.keyCount(), files.contains("k.csv") ? 1 + 16 : 32);
    } else {
        QVERIFY(preview.fatal());
        // When the choice of files is wrong, importing only the valid lines is closed as well,
        // since no stations were read.
        QVERIFY(!preview.canImportAll() && !preview.canImportValid());
        // The preview hands out its lists as a general model type, so a test casts to
        // TextTableModel to read the cells. The problem's text is in column 3.
        auto *problems = static_cast<TextTableModel *>(preview.problems());
        QVERIFY2(problems->rows().value(0).value(3).contains(problem), qPrintable(problems->rows().value(0).join('|')));
    }
}

void TestStationCsv::importAddsOnlyWithoutProblems()
{
    TemporaryWorkingDir cwd;
    QVERIFY(Kit::writeFile("s.csv", "id,ip,name\n105,10.0.0.5,KVT16-1\n106,10.0.0.6,Gate\n"));
    AppCore core;
    core.listOfStations = {Kit::station("KVT16-4", "CID 100", "192.168.1.100")};
    // The saved list must equal the current one, so that the change found at the end of the test
    // can come only from the import.
    core.savedListOfStations = core.listOfStations;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    preview.open({QStringLiteral("s.csv")});
    QCOMPARE(preview.lineCount(), 2);

    // The log is attached after open() and before the import, so it records what the import alone
    // sends. The two window signals are listed to show that importing does not send them by
    // itself.
    SignalLog log(&core, {"setCounterDigitalStation", "sendUpdateListOfStationsFromFile", "stationsImported",
                          "windowChangesBeforeSave", "closeMainWindow"});
    QVERIFY(preview.importAll());
    QVERIFY(preview.done());
    QCOMPARE(preview.importedCount(), 2);
    // A finished import cannot be run again from the same preview, which would offer the same
    // identifiers a second time.
    QVERIFY(!preview.canImportAll());
    // The order is part of what is checked: the counter is set once, to 106, then each station is
    // announced in file order, and the total comes last.
    QCOMPARE(log.entries,
             QStringList({"setCounterDigitalStation(106)", "sendUpdateListOfStationsFromFile(KVT16-1, CID 105)",
                          "sendUpdateListOfStationsFromFile(Gate, CID 106)", "stationsImported(2)"}));
    QCOMPARE(core.listOfStations.size(), 3);
    QCOMPARE(core.listOfStations[0].name, QStringLiteral("KVT16-4")); // untouched
    QCOMPARE(core.listOfStations[1].keys.size(), 16);
    // Change tracked like stations added by hand.
    core.checkChanges(true);
    QCOMPARE(log.of("windowChangesBeforeSave").size(), 1);
}

void TestStationCsv::importValidLinesOnly()
{
    TemporaryWorkingDir cwd;
    QVERIFY(Kit::writeFile("s.csv", "id,ip\n105,10.0.0.5\n106,10.0.0.300\n107,10.0.0.7\n105,10.0.0.8\n"));
    AppCore core;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    preview.open({QStringLiteral("s.csv")});
    QCOMPARE(preview.stationCount(), 2);
    QCOMPARE(preview.problemCount(), 2);
    QCOMPARE(preview.skippedCount(), 2);
    QVERIFY(!preview.canImportAll());
    QVERIFY(preview.canImportValid());
    // A refused importAll() must change neither the project nor the preview: the list is still
    // empty afterwards, and importValid() then works on the same preview.
    QVERIFY(!preview.importAll());
    QVERIFY(core.listOfStations.isEmpty());
    QVERIFY(preview.importValid());
    QCOMPARE(preview.skippedLines(), QStringLiteral("3, 5"));
    QCOMPARE(core.listOfStations.size(), 2);
    QCOMPARE(core.listOfStations[1].id, QStringLiteral("CID 107"));
}

void TestStationCsv::windows1251IsReadOnlyWhenConfirmed()
{
    TemporaryWorkingDir cwd;
    QVERIFY(Kit::writeFile("s.csv", "id;name;ip\n105;" + Kit::cp1251(QString::fromUtf8("Проходная")) + ";10.0.0.5\n"));
    AppCore core;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    preview.open({QStringLiteral("s.csv")});
    // The bytes fit Windows-1251, but that is a guess about the encoding. The decoded name is
    // already in the list before anyone confirms, so it can be read and judged, while the import
    // stays closed.
    QVERIFY(preview.windows1251());
    auto *rows = static_cast<TextTableModel *>(preview.stations());
    QCOMPARE(rows->rows().value(0).value(2), QString::fromUtf8("Проходная"));
    QVERIFY(!preview.canImportAll());
    QVERIFY(!preview.importAll());
    QVERIFY(core.listOfStations.isEmpty());
    // Confirming is enough: the file does not have to be opened again.
    preview.setWindows1251Confirmed(true);
    QVERIFY(preview.importAll());
    QCOMPARE(core.listOfStations.value(0).name, QString::fromUtf8("Проходная"));
}

void TestStationCsv::projectChangedSincePreview()
{
    TemporaryWorkingDir cwd;
    QVERIFY(Kit::writeFile("s.csv", "id,ip\n105,10.0.0.5\n"));
    AppCore core;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    preview.open({QStringLiteral("s.csv")});
    QVERIFY(preview.canImportAll());
    core.saveStation("KVT16-1", "CID 105", "10.0.0.9"); // added while the window stood open
    // importAll() checks the plan against the project as it is now. CID 105 has been taken since
    // the preview, though with another address, so nothing is added and the one station left is
    // the one saved by hand.
    QVERIFY(!preview.importAll());
    QCOMPARE(core.listOfStations.size(), 1);
    // The refusal also renews the preview: it now shows the clash and closes the import, instead
    // of offering a plan that can no longer succeed.
    QCOMPARE(preview.problemCount(), 1);
    QVERIFY(!preview.canImportAll());
}

void TestStationCsv::boundedFiles()
{
    TemporaryWorkingDir cwd;
    QFile big("big.csv");
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest file that must be refused.
    QVERIFY(big.resize(StationCsv::kMaxFileBytes + 1)); // sparse: nothing is written
    big.close();
    QDir().mkdir("folder.csv");
    AppCore core;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    // The model is read anew at each call, because every open() replaces the list of problems.
    auto firstProblem = [&] { return static_cast<TextTableModel *>(preview.problems())->rows().value(0).value(3); };
    preview.open({QStringLiteral("big.csv")});
    QVERIFY2(firstProblem().contains("larger than 64 MiB"), qPrintable(firstProblem()));
    preview.open({QStringLiteral("folder.csv")});
    QVERIFY2(firstProblem().contains("a folder, not a file"), qPrintable(firstProblem()));

    QByteArray many("id,ip\n");
    // The loop runs to the limit inclusive, so it writes one line too many: 65001 station lines.
    // The cells are no valid stations, yet the first problem shown has to be the one about the
    // size.
    for (int i = 0; i <= StationCsv::kMaxStationRows; ++i)
        many += "1,a\n";
    QVERIFY(Kit::writeFile("many.csv", many));
    preview.open({QStringLiteral("many.csv")});
    QVERIFY2(firstProblem().contains("more than 65000 station lines"), qPrintable(firstProblem()));
}

// Thousands of imported stations repeat a few key texts; each is one string.
void TestStationCsv::importedKeysShareRepeatedTexts_data()
{
    QTest::addColumn<bool>("keysFile");
    QTest::newRow("keys from the keys file") << true;
    QTest::newRow("the models' default keys") << false;
}

void TestStationCsv::importedKeysShareRepeatedTexts()
{
    QFETCH(bool, keysFile);
    QVector<Station> stations = Kit::site(40, 8).stations;
    // Even stations are named as KVT32 and odd ones as KVT16, so without a keys file they get
    // tables of 32 and 16 keys.
    for (int i = 0; i < stations.size(); ++i)
        stations[i].name = QStringLiteral("KVT%1-%2").arg(i % 2 ? 16 : 32).arg(i);
    // The input comes from the export functions themselves, so both tables have the layout that
    // the program writes.
    const Csv::Table keys = table(StationCsv::keysFile(stations, ','));
    const StationCsv::ImportPlan plan =
        StationCsv::planImport(table(StationCsv::stationsFile(stations, ',')), keysFile ? &keys : nullptr, {});
    QCOMPARE(plan.stations.size(), stations.size());

    // Field by field: every text of a field, wherever it is, is one string.
    QHash<QPair<char, QString>, const QChar *> seen;
    // Counts the texts met again, so that the test can tell real sharing from there having been
    // nothing to share.
    int repeats = 0;
    // QString copies share one buffer until one of them changes, so equal constData() pointers
    // mean one string in memory, where equal texts alone would prove nothing. The field letter is
    // part of the key: "1" as a number and "1" as a function may be two strings. The plan outlives
    // the loop, so the stored pointers stay valid.
    const auto shared = [&](char field, const QString &text) {
        // An empty text takes no characters worth sharing, so it is not tracked.
        if (text.isEmpty())
            return true;
        const auto it = seen.constFind({field, text});
        if (it == seen.constEnd()) {
            seen.insert({field, text}, text.constData());
            return true;
        }
        ++repeats;
        return *it == text.constData();
    };
    for (const StationCsv::ImportedStation &imported : plan.stations) {
        const Station &s = imported.station;
        QVERIFY2(shared('m', s.mask) && shared('g', s.gateway), qPrintable(s.id));
        // With the keys file each station has its 8 rows. Without it the name decides: 16 for
        // KVT16, else 32.
        QCOMPARE(s.keys.size(), keysFile ? 8 : s.name.startsWith(QLatin1String("KVT16")) ? 16 : 32);
        for (const StationKey &k : s.keys)
            QVERIFY2(shared('n', k.number) && shared('l', k.name) && shared('f', k.function)
                         && shared('a', k.assigned) && shared('p', k.priority) && shared('o', k.mode),
                     qPrintable(s.id + QLatin1Char(' ') + k.number));
    }
    // Without this the test would also pass if no text ever came twice. 320 is the number of key
    // rows in the keys file, 40 stations with 8 each.
    QVERIFY(repeats > 40 * 8);
}

void TestStationCsv::importedKeysAreAddDevices_data()
{
    // The rows cover the ways a model is settled: the model column, then the model at the start of
    // the name, and KVT16 when neither names one, as with "Desk" and an empty model cell.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("addDeviceName"); // the name "Add device" gives a station of that model
    QTest::newRow("no model column, a name of no model") << QByteArray("id,ip,name\n105,10.0.0.5,Gate\n") << "KVT16-1";
    QTest::newRow("no model column, no name") << QByteArray("id,ip\n105,10.0.0.5\n") << "KVT16-1";
    QTest::newRow("the name's model") << QByteArray("id,ip,name\n105,10.0.0.5,KVT16N-4\n") << "KVT16N-4";
    QTest::newRow("an empty model cell") << QByteArray("id,ip,name,model\n105,10.0.0.5,Desk,\n") << "KVT16-1";
    QTest::newRow("the model column's") << QByteArray("id,ip,name,model\n105,10.0.0.5,Desk,RM1\n") << "RM1-1";
}

// An imported station has the keys "Add device" gives a station of its
// model, field for field (null or empty alike), uids aside.
void TestStationCsv::importedKeysAreAddDevices()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, addDeviceName);
    const StationCsv::ImportPlan plan = StationCsv::planImport(table(csv), nullptr, {});
    QCOMPARE(plan.stations.size(), 1);
    AppCore core;
    // saveStation() is the path a station added by hand takes, so its keys are the pattern to
    // compare with. The name passed in decides the model.
    core.saveStation(addDeviceName, "CID 105", "10.0.0.5");
    const QVector<StationKey> added = core.listOfStations.constFirst().keys;
    const QVector<StationKey> imported = plan.stations[0].station.keys;
    // Two empty tables would agree with each other and prove nothing.
    QVERIFY(!added.isEmpty());
    QCOMPARE(imported.size(), added.size());
    // Qt treats a null QString and an empty one as equal, so a plain comparison would miss the
    // difference. Writing null as "<null>" makes it visible.
    const auto form = [](const StationKey &k) {
        QStringList out;
        for (const QString *f : {&k.number, &k.name, &k.function, &k.assigned, &k.priority, &k.mode})
            out << (f->isNull() ? QStringLiteral("<null>") : *f);
        return out.join('|');
    };
    for (int i = 0; i < added.size(); ++i) {
        QCOMPARE(form(imported[i]), form(added[i]));
        QVERIFY(imported[i].uid != added[i].uid);
    }
}

// "No problems" must not hide what the project check will say of the
// stations once they are in: the default keys' missing functions, a name or
// an address the project has.
// The groups a keys file's assignments call and the project lacks are named,
// each once, as the keys name them; those the project has are not.
void TestStationCsv::thePreviewListsTheGroupsTheKeysCallThatAreMissing()
{
    const QVector<Station> project{Kit::station("Gate", "CID 100", "192.168.1.100")};
    const QVector<Group> groups{Kit::group("Hall", "GR 1")};
    const QByteArray stations("id,ip\n105,10.0.0.5\n106,10.0.0.6\n");
    // The quoted "GR,4" counts as GR 4, so that group is called twice but listed once. GR 1 and
    // CID 100 exist. GR 9 stands on a key with function 4, and neither the list of groups nor the
    // count below includes it.
    const Csv::Table keys = table("station,number,function,assignment\n"
                                  "105,1,2,GR 4\n105,2,2,GR 1\n105,3,2,\"GR,4\"\n106,1,2,GR 7\n"
                                  "106,2,4,GR 9\n106,3,1,CID 100\n106,4,1,CID 150\n");
    const StationCsv::ImportPlan plan = StationCsv::planImport(table(stations), &keys, project, groups);
    QCOMPARE(plan.problems.size(), 0);
    QCOMPARE(plan.missingGroups, (QStringList{"GR 4", "GR 7"}));
    // The stations they call that are missing are the check's warnings.
    int missingTargets = 0;
    // A kind with nothing to report may have no entry in plan.checks, so the count starts at 0.
    for (const StationCsv::CheckCount &c : plan.checks)
        if (c.kind == FindingKind::MissingTarget)
            missingTargets = c.count;
    QCOMPARE(missingTargets, 4); // GR 4 twice, GR 7, CID 150

    TemporaryWorkingDir cwd;
    QVERIFY(Kit::writeFile("s.csv", stations));
    // Of the two groups called here the project has GR 1, so only GR 4 is left to name.
    QVERIFY(Kit::writeFile("s-keys.csv", "station,number,function,assignment\n105,1,2,GR 4\n106,1,2,GR 1\n"));
    AppCore core;
    core.listOfStations = project;
    core.listOfGroups = groups;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    preview.open({QStringLiteral("s.csv"), QStringLiteral("s-keys.csv")});
    QCOMPARE(preview.missingGroups(), QStringList{"GR 4"});
    QStringList rows;
    for (const QStringList &r : static_cast<TextTableModel *>(preview.problems())->rows())
        rows << r.value(3);
    // The ".*" after "group" leaves room for either the singular or the plural form of the word.
    QVERIFY2(!rows.filter(QRegularExpression("group.* the project does not have: GR 4\\. Make them in the groups "
                                             "editor"))
                  .isEmpty(),
             qPrintable(rows.join('\n')));
}

void TestStationCsv::thePreviewCountsWhatTheCheckWillFind()
{
    const QVector<Station> project{Kit::station("Gate", "CID 100", "192.168.1.100")};
    const QByteArray csv("id,ip,name,gateway\n105,10.0.0.5,Gate,\n106,10.0.0.6,KVT32-1,10.9.9.9\n");
    const StationCsv::ImportPlan plan = StationCsv::planImport(table(csv), nullptr, project);
    QCOMPARE(plan.problems.size(), 0);
    QCOMPARE(plan.stations.size(), 2);
    // What the check finds once they are in, about them.
    QVector<Station> after = project;
    for (const StationCsv::ImportedStation &s : plan.stations)
        after.append(s.station);
    // Index 0 is the project's own station, and what the check says of it is not news from this
    // import. Only findings from index 1 on, the two imported stations, are counted.
    QMap<FindingKind, int> expected;
    for (const VerificationFinding &f : projectFindings(after, {}))
        if (f.index >= 1)
            ++expected[f.kind];
    // The counts are assigned and not added up, so a kind listed twice would lose its first count.
    // The comparison with the expected map and the strict order of kinds further down both rule
    // that out.
    QMap<FindingKind, int> counted;
    int errors = 0;
    for (const StationCsv::CheckCount &c : plan.checks) {
        counted[c.kind] = c.count;
        if (severityOf(c.kind) == FindingSeverity::Error)
            errors += c.count;
    }
    QCOMPARE(counted, expected);
    QCOMPARE(plan.checkErrors, errors);
    // Gate has the 16 default keys of a KVT16 and KVT32-1 has 32, and each lacks a function, so
    // there are at least 48 errors.
    QVERIFY(errors >= 16 + 32);                          // every default key's function
    QCOMPARE(counted.value(FindingKind::DuplicateName), 1);        // Gate, as CID 100
    QCOMPARE(counted.value(FindingKind::GatewayOutsideSubnet), 1); // CID 106
    // Strictly rising kinds mean a fixed order and no kind listed twice.
    for (int i = 1; i < plan.checks.size(); ++i)
        QVERIFY(int(plan.checks[i - 1].kind) < int(plan.checks[i].kind));

    // In the window's list of problems, counted by kind, the import still open.
    TemporaryWorkingDir cwd;
    QVERIFY(Kit::writeFile("s.csv", csv));
    AppCore core;
    core.listOfStations = project;
    StationImportPreview preview;
    preview.setStationIo(core.stationIo());
    preview.open({QStringLiteral("s.csv")});
    // What the project check will say does not count as a problem of the file: the problem count
    // stays 0 and the import open, even with dozens of errors foretold.
    QCOMPARE(preview.problemCount(), 0);
    QCOMPARE(preview.checkErrorCount(), errors);
    QVERIFY(preview.canImportAll());
    QStringList rows; // file, kind, text
    for (const QStringList &r : static_cast<TextTableModel *>(preview.problems())->rows())
        rows << QStringList{r.value(0), r.value(4), r.value(3)}.join('/');
    QCOMPARE(rows.size(), plan.checks.size());
    // Counted texts take their English forms from the catalogue, not loaded here.
    const auto has = [&rows](const QString &kind, FindingKind finding, int n, const QString &end) {
        // The pattern must match a whole row joined as file, kind and text, with "check" in place
        // of a file name. The title and the ending are escaped, as they may hold characters with a
        // meaning in a pattern. "time.*" accepts both "time" and "times".
        return !rows.filter(QRegularExpression(QStringLiteral("^check/%1/%2: %3 time.* in these stations; %4$")
                                                   .arg(kind, QRegularExpression::escape(findingTitle(finding)))
                                                   .arg(n)
                                                   .arg(QRegularExpression::escape(end))))
                    .isEmpty();
    };
    QVERIFY2(has("checkWarning", FindingKind::DuplicateName, 1, "the project check warns of it."),
             qPrintable(rows.join('\n')));
    QVERIFY2(has("checkError", FindingKind::KeyFunction, counted.value(FindingKind::KeyFunction),
                 "the project check reports it as an error."),
             qPrintable(rows.join('\n')));
}

void TestStationCsv::roundTrip_data()
{
    // Language 1 is Russian, and with it the export separates cells by semicolons instead of
    // commas.
    QTest::addColumn<int>("language");
    QTest::newRow("English, commas") << 0;
    QTest::newRow("Russian, semicolons") << 1;
}

void TestStationCsv::roundTrip()
{
    QFETCH(int, language);

    QVector<Station> stations = Kit::site(30, 8).stations;
    // What a cell can hold: separators, quotes, line breaks, spaces at the
    // ends, formula signs, Cyrillic; and a station without keys whose name
    // would give it a default table.
    stations[0].name = QString::fromUtf8("Пост; \"охраны\", №1\nвход");
    stations[0].keys[0].name = QStringLiteral("=HYPERLINK(\"x\")");
    stations[0].keys[1].name = QStringLiteral(" -spaced- ");
    // This label already starts like a guarded cell. It must be written with a second apostrophe,
    // or the import would strip the user's own.
    stations[0].keys[2].name = QStringLiteral("'@");
    // Null texts become empty cells. They come back equal because stationsWithoutUids() does not
    // tell null from empty.
    stations[0].keys[3].priority = QString();
    stations[0].keys[3].number = QString();
    // A station without keys has no row in the keys file. Named KVT32-9, it would come back with
    // 32 default keys unless the stations file says that it has none.
    stations[1].keys.clear();
    stations[1].name = QStringLiteral("KVT32-9");
    stations[2].gateway = QStringLiteral("192.168.108.254");
    stations[2].mask = QStringLiteral("255.255.0.0");

    QTemporaryDir dir;
    AppCore source;
    // The language must be set before the export, which takes its separator from it.
    source.languageState = language;
    source.listOfStations = stations;
    SignalLog exported(&source, {"stationsExported"});
    QVERIFY(source.stationIo()->exportStationsCsv(QUrl::fromLocalFile(dir.filePath("site.csv")).toString()));
    // The signal carries both paths, the number of stations and the number of key rows. One of the
    // 30 stations lost its keys above, so 29 with 8 keys each give 232.
    QCOMPARE(exported.entries.value(0), QStringLiteral("stationsExported(%1, %2, 30, %3)")
                                            .arg(dir.filePath("site.csv"), dir.filePath("site-keys.csv"))
                                            .arg(8 * 29));
    const QByteArray written = Kit::readFile(dir.filePath("site.csv"));
    // The byte-order mark lets a spreadsheet program recognise the file as UTF-8, without which
    // Cyrillic names could be shown garbled.
    QVERIFY(written.startsWith(Csv::utf8Bom()));
    QVERIFY(written.contains(language == 1 ? "\"id\";\"name\"" : "\"id\",\"name\""));

    AppCore target;
    StationImportPreview preview;
    preview.setStationIo(target.stationIo());
    // The keys file goes first on purpose, and both are given as plain paths, while the export
    // above was given a URL.
    preview.open({dir.filePath("site-keys.csv"), dir.filePath("site.csv")});
    QCOMPARE(preview.problemCount(), 0);
    QVERIFY(preview.importAll());
    QCOMPARE(stationsWithoutUids(target.listOfStations), stationsWithoutUids(stations));
    // Indexing the target by the source's sizes is sound only because the comparison above has
    // passed: a failed QCOMPARE leaves the test at once.
    for (int i = 0; i < stations.size(); ++i)
        for (int k = 0; k < stations[i].keys.size(); ++k)
            QVERIFY(target.listOfStations[i].keys[k].uid != stations[i].keys[k].uid);
}

void TestStationCsv::exportGuardsFormulas()
{
    QTemporaryDir dir;
    AppCore core;
    // One formula is put in a station name and one in a key label, so that each of the two files
    // has a cell to guard.
    core.listOfStations = {Kit::withKeys(Kit::station("=cmd|' /C calc'!A0", "CID 100"),
                                         {Kit::keyNamed(Kit::key("1", "1", "CID 101"), "@SUM(1)")})};
    QVERIFY(core.stationIo()->exportStationsCsv(dir.filePath("s.csv")));
    QVERIFY(Kit::readFile(dir.filePath("s.csv")).contains("\"'=cmd|' /C calc'!A0\""));
    const QByteArray keys = Kit::readFile(dir.filePath("s-keys.csv"));
    QVERIFY(keys.contains("\"'@SUM(1)\""));
    // The function is also written out in words for the reader. The import takes only its number,
    // as keyRowsAreTheStationsTable() shows.
    QVERIFY(keys.contains("\"Direct connection: duplex\""));
}

// A file that is no stations file (a binary one, a spreadsheet's own
// columns) is quoted short and escaped in every problem and notice.
void TestStationCsv::problemsQuoteCellsShortAndEscaped()
{
    const QByteArray longCell(300, 'w');
    // The control bytes form terminal sequences, one that sets the window title and one that
    // clears the screen. They stand in the header as well as in the cells, since a problem can
    // quote either. The literals are cut before the long cell, which also keeps a hex escape from
    // running on into the letters after it.
    const QByteArray csv = "id,ip,mask,model,\x1b]0;owned\x07," + longCell + "\n"
        "\x1b[2J" + longCell + ",10.0.0.\x07,255.\x1b.0.0,KVT\x9b" + longCell + ",x,y\n"
        "105," + longCell + ",255.255.255.0,KVT16,x,y\n";
    const StationCsv::ImportPlan plan = StationCsv::planImport(table(csv), nullptr, {});
    // Notices reach the user just as problems do, so they are held to the same rules.
    QVector<StationCsv::Problem> all = plan.problems;
    all += plan.notices;
    QVERIFY(all.size() >= 6);
    for (const StationCsv::Problem &p : qAsConst(all)) {
        for (const QString &text : {p.column, p.text}) {
            // Allowed are printable ASCII and everything from 0xa0 up. This shuts out the control
            // characters below 0x20, DEL, and the second control range from 0x80 to 0x9f.
            for (const QChar c : text)
                QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() >= 0xa0), qPrintable(text));
            // The long cells are 300 letters, so a run of 81 would show that a text was quoted at
            // more than 80 characters.
            QVERIFY2(!text.contains(QString(81, 'w')), qPrintable(text));
        }
        QVERIFY(p.column.size() <= 80);
    }
    const auto said = [&all](const QString &part) {
        return std::any_of(all.cbegin(), all.cend(), [&part](const StationCsv::Problem &p) {
            return p.text.contains(part) || p.column.contains(part);
        });
    };
    // The doubled backslashes stand for visible ones: the message must spell the byte out as \x1b
    // in four ordinary characters, and not contain it.
    QVERIFY(said(QStringLiteral("\\x1b]0;owned\\x07")));
    QVERIFY(said(QStringLiteral("\"\\x1b[2J")));
    QVERIFY(said(QStringLiteral("\"10.0.0.\\x07\"")));
}

void TestStationCsv::exportRefusesALinkAtTheKeysFile_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("link") << "link";
    QTest::newRow("link to nothing yet") << "dangling link";
    QTest::newRow("named pipe") << "pipe";
}

// The user names site.csv; site-keys.csv is the program's own name for the
// file beside it. A link planted there must not overwrite what it points
// to, and neither file is written.
void TestStationCsv::exportRefusesALinkAtTheKeysFile()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    AppCore core;
    core.listOfStations = {Kit::withKeys(Kit::station("Dispatcher", "CID 100"), {Kit::key("1", "1", "CID 101")})};
    const QString stations = dir.filePath("site.csv");
    const QString keys = dir.filePath("site-keys.csv");
    const QString precious = dir.filePath("precious.txt");
    // The stations file exists beforehand with known contents, so the test can see that a refusal
    // over the keys file leaves it alone as well.
    QVERIFY(Kit::writeFile(stations, "old stations"));
    // Only the "link" row creates the target. In the dangling row it must stay missing, because
    // writing through the link would create it.
    if (planted == "link")
        QVERIFY(Kit::writeFile(precious, "precious"));
    // Opening a named pipe for writing normally waits until someone reads from it, so an export
    // that simply opened this path could hang.
    if (planted == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(keys).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(precious, keys));
    QSignalSpy failed(core.stationIo(), &StationIo::stationsExportFailed);
    QSignalSpy exported(core.stationIo(), &StationIo::stationsExported);

    QVERIFY(!core.stationIo()->exportStationsCsv(QUrl::fromLocalFile(stations).toString()));

    QCOMPARE(exported.size(), 0);
    QCOMPARE(failed.size(), 1);
    // The failure names the keys file, which the user never typed, followed by the reason in
    // words.
    QCOMPARE(failed.at(0).at(0).toString(), keys);
    QCOMPARE(failed.at(0).at(1).toString(), planted == "pipe" ? QStringLiteral("It is a named pipe, not a regular file.")
                                                             : QStringLiteral("It is a symbolic link, which is not followed here."));
    // Both paths have to be judged before either is replaced. Otherwise a new stations file would
    // be left beside a keys file that could not be written.
    QCOMPARE(Kit::readFile(stations), QByteArray("old stations"));
    if (planted == "link")
        QCOMPARE(Kit::readFile(precious), QByteArray("precious"));
    else if (planted == "dangling link")
        QVERIFY(!QFileInfo::exists(precious));
    // Counts what is left in the folder, so that a forgotten temporary file would show. The two
    // output paths make 2, and precious.txt is the third in the "link" row. QDir::System is needed
    // for the pipe and the dangling link to be listed at all.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             planted == "link" ? 3 : 2);
}

// A link the user chose in the dialog is theirs: its file is written.
void TestStationCsv::exportFollowsALinkTheUserChose()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    AppCore core;
    core.listOfStations = {Kit::station("Dispatcher", "CID 100")};
    // The old contents differ from what is exported, so finding "Dispatcher" in the file later
    // proves that it was rewritten through the link.
    QVERIFY(Kit::writeFile(dir.filePath("real/site.csv"), "old"));
    QVERIFY(QFile::link(dir.filePath("real/site.csv"), dir.filePath("site.csv")));
    QVERIFY(core.stationIo()->exportStationsCsv(dir.filePath("site.csv")));
    // The link must still be a link: saving by renaming a new file over it would have replaced it
    // and left the real file old.
    QVERIFY(QFileInfo(dir.filePath("site.csv")).isSymLink());
    QVERIFY(Kit::readFile(dir.filePath("real/site.csv")).contains("Dispatcher"));
    // The keys file is placed beside the path the user chose, next to the link, and not in the
    // folder the link leads to.
    QVERIFY(QFileInfo::exists(dir.filePath("site-keys.csv")));
}

// The tests need only an event loop and no window, so they also run where there is no display. The
// .moc file is included because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestStationCsv)
#include "tst_station_csv.moc"
