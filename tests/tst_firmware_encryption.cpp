// Firmware image encryption: version markers, alignment with 0x30 bytes, the
// ".add" and ".enc" files, the digest, the upload image and the three
// signals; the hexadecimal conversions; the firmware window's settings.
// The digests and cipher digests below were made with md5sum and
// `openssl enc -aes-128-ecb -nopad` on the same images.
#include "core/AppCore.h"
#include "crypto/QAESEncryption.h"
#include "delivery/FirmwareFile.h"
#include "delivery/FirmwareImage.h"
#include "Files.h"
#include "LogCapture.h"
#include "MountNamespace.h"
#include "SignalLog.h"
#include "Watchdog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kit::readFile;
using Kit::writeFile;

// Exactly 16 characters from the accepted range, so it passes the key check as it stands. The
// cipher digests in encryptionRun_data() were made with this key, so changing it means making
// those digests again.
const QString kKey = QStringLiteral("Kq7#mZ2!vX9pL4wR");

// A plain image of n bytes with both version markers in it.
QByteArray firmwareImage(int n)
{
    // Byte i is (i * 7 + 3) & 0xff, so the content is the same in each run and the digests in the
    // tables can stay fixed. Changing this formula or the two markers changes those digests.
    QByteArray image(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        image[i] = char((i * 7 + 3) & 0xff);
    // Marker and number are replaced in place: 16 + 2 bytes at 100 and 19 + 2 bytes at 200. The
    // size stays n only from n = 221 up; for a smaller n QByteArray::replace() makes the array
    // longer. Tests that pass 64 or 100 therefore do not rely on the size of the result.
    image.replace(100, 18, "firmwareVersion_01");
    image.replace(200, 21, "firmwareSubVersion_07");
    return image;
}

// Lower-case hex, the form in which md5sum prints a digest, so results compare directly with the
// values in the tables.
QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls each x_data() before
// x(), once per row of its table. Most tests drive AppCore::encryptionBinFile() on an image in a
// temporary folder and then check four results: the signals, the log lines, the files beside the
// image and the fields of AppCore. Each test makes its own AppCore, so what one run leaves in its
// fields does not reach the next test.
class TestFirmwareEncryption : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void hexStr_data();
    void hexStr();
    void strHex_data();
    void strHex();
    void strHexInvertsHexStr();
    void versionField_data();
    void versionField();
    void alignment_data();
    void alignment();
    void versionScanOverPieces_data();
    void versionScanOverPieces();

    void encryptionRun_data();
    void encryptionRun();
    void largeImageInPieces_data();
    void largeImageInPieces();
    void logLinesOfARun();
    void keyNeverReachesTheLog();
    void runWithoutMarkers();
    void refusedRunKeepsNothing_data();
    void refusedRunKeepsNothing();
    void keys_data();
    void keys();
    void keyGivesTheSameFileUnderEveryLocale();
    void keyProblemsInRussian();
    void images_data();
    void images();
    void besideFilesTakeTheImagePermissions_data();
    void besideFilesTakeTheImagePermissions();
    void besideFilesAreReplacedWhole();
    void failedWriteIsAFailure_data();
    void failedWriteIsAFailure();
    void versionsAreShownAsTheUserCanReadThem();
    void linkOrPipeBesideTheImageIsRefused_data();
    void linkOrPipeBesideTheImageIsRefused();
    void settingsGiveTheWindowDefaults();

private:
    // A member rather than a local of initTestCase(), because the settings folder has to outlive
    // the tests; QTemporaryDir deletes it together with the test object.
    QTemporaryDir m_settingsDir;
};

void TestFirmwareEncryption::initTestCase()
{
    // Never the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // A failure here makes Qt Test skip the test functions altogether, so none of them runs with
    // its settings in an unusable folder.
    QVERIFY(m_settingsDir.isValid());
    // setPath() has no effect on QSettings objects that exist already, so it comes before the
    // first one is made. Both formats are redirected, whichever of them a QSettings object uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    // A QSettings object made without arguments derives its file from these names.
    // settingsGiveTheWindowDefaults() makes such objects and expects to reach the same file as
    // AppCore.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
}

void TestFirmwareEncryption::hexStr_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << "";
    // The length is given because the first byte is NUL: without it the array would be built as an
    // empty C string.
    QTest::newRow("00 ff 10") << QByteArray("\x00\xff\x10", 3) << "00ff10";
    QTest::newRow("leading zero") << QByteArray("\x0a") << "0a";
    // Bytes from 0x80 up are negative where char is signed. Each must still give two digits; a
    // sign-extended 0xab would come out as ffffffab.
    QTest::newRow("lowercase") << QByteArray("\xab\xcd\xef\x7f\x80") << "abcdef7f80";
}

void TestFirmwareEncryption::hexStr()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    AppCore core;
    QCOMPARE(QString::fromStdString(core.hexStr(bytes)), text);
}

// The text is taken two characters at a time. A pair whose first character is no hex digit gives
// 00; one whose second is none gives the value of the first alone, so "1g" is 01 and "f " is 0f.
// Neither case is reported as an error or shortens the result.
void TestFirmwareEncryption::strHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("upper case") << "00FF10" << QByteArray("\x00\xff\x10", 3);
    QTest::newRow("lower case") << "00ff10" << QByteArray("\x00\xff\x10", 3);
    QTest::newRow("mixed case") << "aBcD" << QByteArray("\xab\xcd");
    QTest::newRow("first not a digit") << "g1" << QByteArray(1, '\0');
    // A leading space is not skipped as strtol() would do: " 1" gives 00 and not 01.
    QTest::newRow("space first") << " 1" << QByteArray(1, '\0');
    QTest::newRow("second not a digit") << "1g" << QByteArray("\x01");
    QTest::newRow("second a space") << "f " << QByteArray("\x0f");
    // The lone last character has no partner and is left out.
    QTest::newRow("odd length") << "abc" << QByteArray("\xab");
    QTest::newRow("one character") << "7" << QByteArray();
}

void TestFirmwareEncryption::strHex()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    AppCore core;
    QCOMPARE(core.strHex(text.toStdString()), bytes);
}

void TestFirmwareEncryption::strHexInvertsHexStr()
{
    // All 256 byte values go there and back. Qt's toHex() serves as the reference in between, so
    // two conversions that were wrong in the same way could not cancel each other out unnoticed.
    QByteArray every(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        every[i] = char(i);
    const std::string text = Firmware::hexStr(every);
    QCOMPARE(text.size(), size_t(512));
    QCOMPARE(QByteArray::fromStdString(text), every.toHex());
    QCOMPARE(Firmware::strHex(text), every);
}

// The text is the two bytes that follow the first marker. In "xxfirmwareVersion_01yy" the marker
// starts at 2 and is 16 bytes long, so the text is at 18 and 19. When there is no marker the
// position is -1 and the same sum is still done, giving a text that the upload fields keep and the
// shown form replaces with a fixed phrase.
void TestFirmwareEncryption::versionField_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("sub");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("version 01") << QByteArray("xxfirmwareVersion_01yy") << false << 2 << "01" << "01";
    QTest::newRow("sub-version 07") << QByteArray("firmwareSubVersion_07") << true << 0 << "07" << "07";
    QTest::newRow("first of two markers") << QByteArray("firmwareVersion_02 firmwareVersion_03") << false << 0 << "02" << "02";
    // A NUL ends the text: 00 31 gives an empty one, 31 00 gives "1". The explicit length of 18
    // keeps the NUL and what follows it in the array.
    QTest::newRow("00 31 gives nothing") << QByteArray("firmwareVersion_\x00\x31", 18) << false << 0 << "" << "";
    QTest::newRow("31 00 gives 1") << QByteArray("firmwareVersion_\x31\x00", 18) << false << 0 << "1" << "1";
    // With position -1 the text starts at -1 + 16 = 15 for the version marker, and at -1 + 19 = 18
    // for the sub-version marker in the next row.
    QTest::newRow("no marker, offsets 15-16") << QByteArray("0123456789abcdefghijklmnop") << false << -1 << "fg" << "no version marker";
    QTest::newRow("no marker, offsets 18-19") << QByteArray("0123456789abcdefghijklmnop") << true << -1 << "ij" << "no version marker";
    // When the two bytes would lie past the end, the last two bytes of the image are taken
    // instead. Here 15 is beyond a 5-byte image, so the text is "de".
    QTest::newRow("short image, its last two bytes") << QByteArray("abcde") << false << -1 << "de" << "no version marker";
    // One byte follows the marker, so the last two bytes of the image are taken and the marker's
    // own underscore becomes part of the text.
    QTest::newRow("marker at the end") << QByteArray("firmwareVersion_7") << false << 0 << "_7" << "_7";
    // What follows a marker is shown as the user can read it, and sent as it is.
    QTest::newRow("a terminal escape") << QByteArray("firmwareVersion_\x1b[") << false << 0 << "\x1b[" << R"(\x1b[)";
    // fromLatin1() keeps 0x9b as one character. The implicit conversion from a C string reads
    // UTF-8, where a lone 0x9b is not valid.
    QTest::newRow("bell and a C1 control") << QByteArray("firmwareSubVersion_\x07\x9b") << true << 0 << QString::fromLatin1("\x07\x9b")
                                           << R"(\x07\x9b)";
    QTest::newRow("line feed") << QByteArray("firmwareVersion_\n1") << false << 0 << "\n1" << R"(\x0a1)";
}

void TestFirmwareEncryption::versionField()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, sub);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const Firmware::VersionField field =
        Firmware::readVersionField(image, sub ? Firmware::kSubVersionMarker : Firmware::kVersionMarker);
    QCOMPARE(field.position, position);
    QCOMPARE(field.text, text);
    // The shown form depends on the position as well as on the text: at -1 it is the fixed phrase
    // even though field.text holds two bytes of the image.
    QCOMPARE(Firmware::shownVersion(field), shown);
}

// The number added is what is missing to the next multiple of 16, and 0 when there is nothing
// missing: 4100 is 256 * 16 + 4, so 12 are added, while 4096 gets none. A full extra block is not
// added to an image that is aligned already, nor to an empty one.
void TestFirmwareEncryption::alignment_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("added");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("1") << 1 << 15;
    QTest::newRow("15") << 15 << 1;
    QTest::newRow("16") << 16 << 0;
    QTest::newRow("4096") << 4096 << 0;
    QTest::newRow("4100") << 4100 << 12;
    QTest::newRow("4111") << 4111 << 1;
}

void TestFirmwareEncryption::alignment()
{
    QFETCH(int, length);
    QFETCH(int, added);
    QCOMPARE(Firmware::alignmentFor(length), added);
    const Firmware::EncryptedImage e = Firmware::encryptImage(QByteArray(length, 'x'), kKey.toLatin1());
    QCOMPARE(e.added, added);
    // The filler is the character '0', not a zero byte. It belongs to the data that is encrypted
    // and digested, so another filler would change both results.
    QCOMPARE(e.aligned, QByteArray(length, 'x') + QByteArray(added, '0'));
    // The cipher text is as long as the aligned image, which shows that the cipher adds no padding
    // block of its own.
    QCOMPARE(e.cipher.size(), length + added);
}

void TestFirmwareEncryption::versionScanOverPieces_data()
{
    QTest::addColumn<QByteArray>("image");
    const QByteArray filler(300, 'x');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("A");
    // Here offsets 15 and 16 are the last two bytes, so the version text just fits, while offsets
    // 18 and 19 of the sub-version rule lie past the end and fall back to the last two bytes.
    QTest::newRow("17 bytes, no marker") << QByteArray("0123456789abcdefg");
    // Offsets 18 and 19 exist and one more byte follows, so a scan that simply kept the last two
    // bytes would give "jk" where the rule gives "ij".
    QTest::newRow("21 bytes, no marker") << QByteArray("0123456789abcdefghijk");
    QTest::newRow("no marker") << filler;
    QTest::newRow("markers inside") << firmwareImage(4100);
    QTest::newRow("marker first") << QByteArray("firmwareVersion_05firmwareSubVersion_06") + filler;
    // The version marker is followed by the "fi" of the next marker, which is then its text. The
    // sub-version marker has nothing after it and falls back to the last two bytes, "n_".
    QTest::newRow("marker last, nothing after") << filler + "firmwareVersion_" + "firmwareSubVersion_";
    QTest::newRow("marker last, one byte after") << filler + "firmwareSubVersion_" + "7" + "firmwareVersion_" + "8";
    // The literal is split in two because "\01" would be read as a single octal escape, the byte
    // 0x01, and not as a NUL followed by the character 1.
    QTest::newRow("a NUL after the marker") << filler + QByteArray("firmwareVersion_\0" "1", 18) + filler;
    QTest::newRow("twice: the first counts") << filler + "firmwareVersion_11" + filler + "firmwareVersion_22";
    // After "firmwareVersi" an f comes where an o is expected. That f begins the real marker, so a
    // scan that drops it together with its partial match would miss the marker.
    QTest::newRow("a false start before it") << filler + "firmwareVersifirmwareVersion_33" + filler;
}

// The rule read as the image comes, in pieces of every size, is the rule on
// the whole image: the seams fall inside the markers and between a marker
// and its text.
void TestFirmwareEncryption::versionScanOverPieces()
{
    QFETCH(QByteArray, image);
    for (const char *marker : {Firmware::kVersionMarker, Firmware::kSubVersionMarker}) {
        const Firmware::VersionField whole = Firmware::readVersionField(image, marker);
        // The sizes lie around the marker lengths, 16 and 19, and 301 takes the 300-byte filler in
        // one piece. With pieces of 1 the scan has to carry its whole state from call to call.
        for (const int piece : {1, 2, 3, 5, 15, 16, 17, 19, 64, 301}) {
            Firmware::VersionScan scan(marker);
            // For an empty image feed() is never called, and result() must still agree with the
            // rule for the whole image.
            for (int at = 0; at < image.size(); at += piece)
                scan.feed(image.constData() + at, std::min(piece, image.size() - at));
            const Firmware::VersionField pieces = scan.result();
            // Names the marker and the piece size in a failure, because Qt Test reports just the
            // row of the table and not the step of these loops.
            const QByteArray where = QByteArray(marker) + " in pieces of " + QByteArray::number(piece);
            QVERIFY2(pieces.position == whole.position, where.constData());
            QVERIFY2(pieces.text == whole.text, (where + ": " + pieces.text.toLatin1() + " != " + whole.text.toLatin1()).constData());
        }
    }
}

void TestFirmwareEncryption::encryptionRun_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("md5");       // md5sum of the aligned image
    QTest::addColumn<QString>("cipherMd5"); // md5sum of openssl's cipher text
    // Both digests hold for the image of firmwareImage() and the key kKey. The first is taken over
    // the aligned plain image, the second over the cipher text without the digest that the upload
    // image has at its end.
    QTest::newRow("4096, aligned") << 4096 << 0 << "4c569dfe46f276663fa878a511d605fc"
                                   << "57f02d51d544899b054b457f48112617";
    QTest::newRow("4100, twelve added") << 4100 << 12 << "6726a7a93517b886b6281de2a299591a"
                                        << "5913378b88c8c9da50ef19c8bf9e0eef";
}

void TestFirmwareEncryption::encryptionRun()
{
    QFETCH(int, length);
    QFETCH(int, added);
    QFETCH(QString, md5);
    QFETCH(QString, cipherMd5);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    const QByteArray image = firmwareImage(length);
    QVERIFY(writeFile(path, image));

    AppCore core;
    // The two recorders are attached before the run, because the signals and log lines checked
    // below are sent while it goes on.
    SignalLog log(&core);
    LogCapture capture;
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("01.02.2023 09:05:03"));

    const int aligned = length + added;
    // The full list is compared, so the order of the three signals counts and a fourth would fail
    // the test. The digest and the size are those of the aligned image: for 4100 bytes the size
    // sent is 4112.
    QCOMPARE(log.entries, (QStringList{"sendEncFileName(file://" + path + ".enc)", "sendMD5FileName(" + md5 + ")",
                                       "sendSizeFileName(" + QString::number(aligned) + ")"}));
    // The log has one line per added byte, so the 4100-byte image gives twelve and the 4096-byte
    // image gives none.
    QCOMPARE(capture.lines().count(QStringLiteral("adding 0 to bin")), added);

    // The aligned copy only when something was added; the cipher text always.
    QCOMPARE(QFile::exists(path + ".add"), added > 0);
    if (added > 0) {
        const QByteArray add = readFile(path + ".add");
        QCOMPARE(add.size(), aligned);
        QCOMPARE(add, image + QByteArray(added, '0'));
        QCOMPARE(md5Hex(add), md5);
    }
    const QByteArray enc = readFile(path + ".enc");
    QCOMPARE(enc.size(), aligned);
    QCOMPARE(md5Hex(enc), cipherMd5);
    QCOMPARE(QFile(path).size(), qint64(length)); // the image itself is left alone

    // The upload image is the cipher text followed by the 16 raw bytes of the digest: 4112 + 16 =
    // 4128 for the image of 4100 bytes. The digest is that of the plain aligned image, not of the
    // cipher text before it.
    QCOMPARE(core.firmwareData.size(), aligned + 16);
    QCOMPARE(core.firmwareData.left(aligned), enc);
    QCOMPARE(QString::fromLatin1(core.firmwareData.right(16).toHex()), md5);
    QCOMPARE(core.firmwareFileName, QStringLiteral("fw.bin"));
    QCOMPARE(core.firmwareDateTime, QStringLiteral("01.02.2023 09:05:03"));
    QCOMPARE(core.firmwareVersion, QStringLiteral("01"));
    QCOMPARE(core.firmwareSubVersion, QStringLiteral("07"));
}

void TestFirmwareEncryption::largeImageInPieces_data()
{
    QTest::addColumn<int>("length");
    // In the first row the version marker starts 9 bytes before the first seam, so 9 of its 16
    // bytes are in one piece and 7 in the next. The sub-version marker starts 20 bytes before the
    // second seam: its 19 bytes and the first digit come before the seam, the second digit after
    // it.
    QTest::addColumn<int>("versionAt"); // where the markers are put
    QTest::addColumn<int>("subVersionAt");
    // The image is read in pieces of 128 KiB: markers astride a seam, and
    // images that end just past one.
    QTest::newRow("1.1 MiB, unaligned, markers astride seams")
        << 1100 * 1024 + 5 << 128 * 1024 - 9 << 256 * 1024 - 20;
    // An image that ends exactly on a seam is a multiple of 16 too, so there is no .add. The
    // sub-version marker has a single byte before the seam.
    QTest::newRow("exactly two pieces") << 256 * 1024 << 1000 << 128 * 1024 - 1;
    // The last piece has 3 bytes, and 13 are added to complete the block. The version marker and
    // its first digit end exactly at the seam, so the second digit is the first byte of the last
    // piece.
    QTest::newRow("a seam and 3 bytes") << 128 * 1024 + 3 << 128 * 1024 - 17 << 5;
}

// The window's Generate (which keeps the upload image) and the command
// line's (which holds a few pieces only) write the same files and lines,
// and both equal the cipher and the digest of the whole aligned image.
void TestFirmwareEncryption::largeImageInPieces()
{
    QFETCH(int, length);
    QFETCH(int, versionAt);
    QFETCH(int, subVersionAt);
    QByteArray image(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        image[i] = char((i * 13 + 5 + (i >> 9)) & 0xff);
    image.replace(versionAt, 18, "firmwareVersion_42");
    image.replace(subVersionAt, 21, "firmwareSubVersion_43");
    const int added = Firmware::alignmentFor(length);
    const QByteArray aligned = image + QByteArray(added, '0');
    // The reference is made in a single call over the whole aligned image, so a piece that was
    // lost, repeated or cut off a block boundary in the run would show as a difference.
    const QByteArray cipher =
        QAESEncryption::encryptOnce(QAESEncryption::Aes128, QAESEncryption::ECB, aligned, kKey.toLatin1());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, image));
    // Indexed by the bool of the loop: [1] is the run through AppCore, [0] the one that keeps no
    // upload image.
    QStringList lines[2];
    QByteArray enc[2];
    for (const bool kept : {true, false}) {
        // The files of the first pass are removed, or the checks of the second could succeed on
        // what the first one wrote.
        QFile::remove(path + ".add");
        QFile::remove(path + ".enc");
        LogCapture capture;
        if (kept) {
            AppCore core;
            core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
            QCOMPARE(core.firmwareData, cipher + QCryptographicHash::hash(aligned, QCryptographicHash::Md5));
            QCOMPARE(core.firmwareVersion, QStringLiteral("42"));
            QCOMPARE(core.firmwareSubVersion, QStringLiteral("43"));
        } else {
            // The last argument, false, asks for no upload image; run.upload must then be empty
            // while the digest, the size and the versions are still given.
            const Firmware::FileRun run = Firmware::encryptFile(path, kKey, QStringLiteral("now"), false);
            QVERIFY(run.ok);
            QVERIFY(run.upload.isEmpty());
            QCOMPARE(run.md5, md5Hex(aligned));
            QCOMPARE(run.alignedBytes, qint64(aligned.size()));
            QCOMPARE(run.version.text, QStringLiteral("42"));
            QCOMPARE(run.subVersion.text, QStringLiteral("43"));
        }
        lines[kept] = capture.lines();
        enc[kept] = readFile(path + ".enc");
        QCOMPARE(enc[kept], cipher);
        QCOMPARE(QFile::exists(path + ".add"), added > 0);
        if (added > 0)
            QCOMPARE(readFile(path + ".add"), aligned);
    }
    QCOMPARE(lines[false], lines[true]);
    QVERIFY(lines[true].contains("posFwVersionInBin: " + QString::number(versionAt)));
    QVERIFY(lines[true].contains("posFwSubVersionInBin: " + QString::number(subVersionAt)));
    QVERIFY(lines[true].contains("Hash key origin bin: " + md5Hex(aligned)));
    // The image, the .enc and, when bytes were added, the .add: three files or two. Hidden files
    // are counted so that a temporary file left behind would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), added > 0 ? 3 : 2);
}

void TestFirmwareEncryption::logLinesOfARun()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(4100)));
    AppCore core;
    LogCapture capture;
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("01.02.2023 09:05:03"));
    // The whole list is compared, so the order and wording of the lines are fixed. The marker
    // positions and the original size come before the added bytes, and the digest of the aligned
    // image comes last.
    QStringList expected{"fileName: fw.bin", "posFwVersionInBin: 100", "posFwSubVersionInBin: 200", "Size bin: 4100"};
    for (int i = 0; i < 12; ++i)
        expected << "adding 0 to bin";
    expected << "New size bin: 4112"
             << "Size binEnc: 4112"
             << "DateTime: 01.02.2023 09:05:03"
             << "firmwareVersion: 01"
             << "firmwareSubVersion: 07"
             << "Hash key origin bin: 6726a7a93517b886b6281de2a299591a";
    QCOMPARE(capture.lines(), expected);
}

void TestFirmwareEncryption::keyNeverReachesTheLog()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(100)));
    AppCore core;
    SignalLog log(&core);
    LogCapture capture;
    // Three ways through the code: a run that succeeds, one that cannot read the image, and one
    // whose key is refused. The message about a refused key is where the key would most easily be
    // quoted.
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    core.encryptionBinFile(QUrl::fromLocalFile(dir.filePath("missing.bin")), kKey, QStringLiteral("now"));
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey.left(15), QStringLiteral("now"));
    // Guards against an empty capture, with which the loop below would pass without having checked
    // a line.
    QVERIFY(capture.all().size() > 10);
    const QString keyHex = QString::fromLatin1(kKey.toLatin1().toHex());
    // The signals are searched as well as the log, because their texts reach the user too. The
    // search is for the first 15 characters, which also finds the shortened key of the third run,
    // and for the hex form of the full key in either case.
    for (const QString &line : capture.all() + log.entries) {
        QVERIFY2(!line.contains(kKey.left(15)), qPrintable(line));
        QVERIFY2(!line.contains(keyHex, Qt::CaseInsensitive), qPrintable(line));
    }
    QVERIFY(!readFile(path + ".enc").contains(kKey.toLatin1()));
}

void TestFirmwareEncryption::runWithoutMarkers()
{
    // Image without markers: the version texts come from offsets 15-16 and 18-19.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.bin"));
    QVERIFY(writeFile(path, QByteArray("0123456789abcdefghijklmnopqrstuvwxyz")));
    AppCore core;
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QString());
    QCOMPARE(core.firmwareVersion, QStringLiteral("fg"));
    QCOMPARE(core.firmwareSubVersion, QStringLiteral("ij"));
    // The image has 36 bytes, so 12 are added to make 48, and the digest adds 16 more. The
    // expected plain text below ends in those twelve '0' characters.
    QCOMPARE(core.firmwareData.size(), 48 + 16);
    QCOMPARE(core.firmwareData.left(48),
             QAESEncryption::encryptOnce(QAESEncryption::Aes128, QAESEncryption::ECB,
                                         QByteArray("0123456789abcdefghijklmnopqrstuvwxyz000000000000"),
                                         kKey.toLatin1()));
}

void TestFirmwareEncryption::refusedRunKeepsNothing_data()
{
    QTest::addColumn<bool>("imageExists");
    QTest::addColumn<QString>("key");
    QTest::newRow("missing image") << false << kKey;
    QTest::newRow("15-character key") << true << kKey.left(15);
    QTest::newRow("empty key") << true << QString();
}

void TestFirmwareEncryption::refusedRunKeepsNothing()
{
    // A digest alone would be taken for firmware by the stations: a run that
    // cannot read the image or lacks a full key leaves no upload image.
    QFETCH(bool, imageExists);
    QFETCH(QString, key);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    if (imageExists)
        QVERIFY(writeFile(path, firmwareImage(64)));
    // Registered before the run, because Qt Test matches messages as they arrive, and the test
    // also fails if this one never comes. The path is escaped, since its dots would otherwise
    // match any character. What follows the path is left open because the reason differs from row
    // to row.
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression("^Something went wrong: " + QRegularExpression::escape(path) + ": "));
    AppCore core;
    // The fields are filled as if an earlier run had succeeded, so the checks for emptiness below
    // prove that the refused run cleared them.
    core.firmwareData = QByteArray(100, 'p');
    core.firmwareVersion = QStringLiteral("01");
    core.firmwareSubVersion = QStringLiteral("02");
    SignalLog log(&core);
    core.encryptionBinFile(QUrl::fromLocalFile(path), key, QStringLiteral("now"));
    // The failure is the one signal sent; none of the three signals of a successful run may come
    // before it.
    QCOMPARE(log.entries.size(), 1);
    QVERIFY2(log.entries[0].startsWith("firmwareEncryptionFailed(" + path + ", "), qPrintable(log.entries[0]));
    QVERIFY(core.firmwareData.isEmpty());
    QVERIFY(core.firmwareVersion.isEmpty());
    QVERIFY(core.firmwareSubVersion.isEmpty());
    QVERIFY(!QFile::exists(path + ".enc"));
    QVERIFY(!QFile::exists(path + ".add"));
}

// The characters are checked before the length, and the first one that is not allowed is named by
// its place, counted from 1. The allowed range is 0x20 to 0x7e, and its two ends are in the table.
void TestFirmwareEncryption::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("problem"); // empty when the key is taken
    const QString length = QStringLiteral("The key needs exactly 16 characters; it has %1.");
    const QString foreign = QStringLiteral("The key may hold only Latin letters, digits, spaces and ASCII signs: "
                                           "character %1 is not one of them.");
    QTest::newRow("15 ASCII") << kKey.left(15) << length.arg(15);
    QTest::newRow("16 ASCII") << kKey << "";
    QTest::newRow("17 ASCII") << kKey + "x" << length.arg(17);
    QTest::newRow("empty") << "" << length.arg(0);
    QTest::newRow("space and tilde, the ends of the range") << QStringLiteral(" ~ ~ ~ ~ ~ ~ ~ ~") << "";
    // Sixteen Cyrillic characters are 32 bytes in UTF-8: once only the first
    // eight counted, so these two keys gave the same file.
    QTest::newRow("16 Cyrillic") << QString::fromUtf8("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ") << foreign.arg(1);
    // The first eight characters are replaced with ASCII letters, so the first foreign one is
    // number 9.
    QTest::newRow("8 ASCII, 8 Cyrillic") << QString::fromUtf8("ЖЖЖЖЖЖЖЖяяяяяяяя").replace(0, 8, "abcdefgh")
                                         << foreign.arg(9);
    // The tab takes the place of the sixth character and the length stays 16, so the character
    // itself is the reason for the refusal.
    QTest::newRow("a tab") << kKey.left(5) + '\t' + kKey.mid(6) << foreign.arg(6);
    QTest::newRow("DEL, 0x7f") << kKey.left(15) + QChar(0x7f) << foreign.arg(16);
    QTest::newRow("no-break space, 0xa0") << QChar(0xa0) + kKey.mid(1) << foreign.arg(1);
    QTest::newRow("Latin-1 letter") << kKey.left(15) + QChar(0xe9) << foreign.arg(16);
    // The bell takes two QChars, so QString counts 14 + 2 = 16 and the length alone would pass.
    // The character check still stops at place 15.
    QTest::newRow("a character outside the basic plane") << kKey.left(14) + QString::fromUtf8("🔔")
                                                         << foreign.arg(15);
    // Wrong in both ways, 15 characters and all of them foreign: the foreign character is reported
    // and not the length.
    QTest::newRow("15 Cyrillic") << QString(15, QChar(0x416)) << foreign.arg(1);
}

void TestFirmwareEncryption::keys()
{
    QFETCH(QString, key);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(64)));
    AppCore core;
    // The text for the window and the check used without a window must agree on which keys are
    // taken.
    QCOMPARE(core.firmware()->firmwareKeyProblem(key), problem);
    QCOMPARE(Firmware::checkKey(key).ok, problem.isEmpty());

    SignalLog log(&core);
    LogCapture capture;
    core.encryptionBinFile(QUrl::fromLocalFile(path), key, QStringLiteral("now"));
    if (problem.isEmpty()) {
        QCOMPARE(log.count("sendEncFileName"), 1);
        // Only the first four blocks are compared. In ECB mode they depend on the first 64 bytes
        // and the key alone, so neither the bytes added at the end nor the length of the image
        // matters here.
        QCOMPARE(core.firmwareData.left(64),
                 QAESEncryption::encryptOnce(QAESEncryption::Aes128, QAESEncryption::ECB, firmwareImage(64),
                                             key.toLatin1())
                     .left(64));
        QVERIFY(QFile::exists(path + ".enc"));
        return;
    }
    QCOMPARE(log.entries, QStringList{"firmwareEncryptionFailed(" + path + ", " + problem + ")"});
    QVERIFY(core.firmwareData.isEmpty());
    QVERIFY(!QFile::exists(path + ".enc"));
    QVERIFY(capture.lines().contains("Something went wrong: " + path + ": " + problem));
    // An empty key has to be left out: contains() of an empty string is true for any line, so the
    // check would fail without a leak.
    if (key.size() >= 4)
        for (const QString &line : capture.all())
            QVERIFY2(!line.contains(key.left(4)), qPrintable(line));
}

void TestFirmwareEncryption::keyGivesTheSameFileUnderEveryLocale()
{
    // The key's bytes are its ASCII codes, whatever the system's encoding.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(100)));
    // The locale codec is global to the process. It is put back before the first comparison,
    // because a failing QCOMPARE returns at once and would leave the later tests with the wrong
    // codec.
    QTextCodec *const before = QTextCodec::codecForLocale();
    QByteArrayList made;
    for (const char *codec : {"UTF-8", "KOI8-R", "ISO-8859-5", "Windows-1251"}) {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
        AppCore core;
        core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
        made << readFile(path + ".enc");
    }
    QTextCodec::setCodecForLocale(before);
    QCOMPARE(made.size(), 4);
    // Four empty results would be equal as well, so the first must be shown to hold something.
    QVERIFY(!made[0].isEmpty());
    for (const QByteArray &enc : made)
        QCOMPARE(enc, made[0]);
}

void TestFirmwareEncryption::keyProblemsInRussian()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    AppCore core;
    const QString length = core.firmware()->firmwareKeyProblem(kKey.left(15));
    const QString foreign = core.firmware()->firmwareKeyProblem(QString::fromUtf8("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"));
    const QString fine = core.firmware()->firmwareKeyProblem(kKey);
    // Removed before the comparisons, because a QCOMPARE that fails leaves the function, and the
    // tests after it expect English texts.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(length, QString::fromUtf8("Ключ должен состоять ровно из 16 символов, а в нём 15."));
    QCOMPARE(foreign, QString::fromUtf8("В ключе допустимы только латинские буквы, цифры, пробелы и знаки ASCII: "
                                        "символ 1 не из их числа."));
    QCOMPARE(fine, QString());
}

void TestFirmwareEncryption::images_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty when the image is taken
    QTest::newRow("one byte") << "one byte" << "";
    QTest::newRow("link to an image") << "link" << "";
    QTest::newRow("empty") << "empty" << "The firmware file is empty.";
    QTest::newRow("claims 4 GiB (sparse)")
        << "sparse" << "Cannot read the firmware file: The file is larger than 64 MiB.";
    QTest::newRow("one byte past 64 MiB (sparse)")
        << "just past" << "Cannot read the firmware file: The file is larger than 64 MiB.";
    QTest::newRow("named pipe") << "fifo" << "Cannot read the firmware file: It is a named pipe, not a regular file.";
    QTest::newRow("/dev/zero") << "/dev/zero" << "Cannot read the firmware file: It is a device, not a regular file.";
    QTest::newRow("folder") << "folder" << "Cannot read the firmware file: It is a folder, not a file.";
    QTest::newRow("missing") << "missing" << "Cannot read the firmware file: No such file or directory";
}

// An image is refused before anything is written beside it, whatever the reason: its kind, its
// size or that it cannot be found. The odd kinds matter because a plain read could wait for ever
// on a pipe, never come to an end on /dev/zero, or load as much as a sparse file claims to hold.
void TestFirmwareEncryption::images()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("fw.bin"));
    // Taken before path is changed for /dev/zero, so it still names the entry in the temporary
    // folder. For "missing" no branch below applies and nothing is made.
    const QByteArray native = QFile::encodeName(path);
    if (kind == "one byte")
        QVERIFY(writeFile(path, "A"));
    else if (kind == "link")
        QVERIFY(writeFile(dir.filePath("image"), QByteArray(300, 'i')) && QFile::link(dir.filePath("image"), path));
    else if (kind == "empty")
        QVERIFY(writeFile(path, {}));
    else if (kind == "sparse" || kind == "just past")
        QVERIFY(writeFile(path, {}) && ::truncate(native.constData(), kind == "sparse" ? off_t(4) << 30
                                                                                      : Firmware::kMaxImageBytes + 1) == 0);
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "/dev/zero")
        path = kind;

    AppCore core;
    core.firmwareData = QByteArray(100, 'p');
    SignalLog log(&core);
    if (!reason.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Something went wrong: " + path + ": " + reason));
    // A named pipe without a writer blocks whoever opens it for reading. The watchdog turns such a
    // wait into a failure of this row instead of a test program that hangs.
    Watchdog watchdog("encrypting " + kind.toStdString(), 5000, Watchdog::feedPipe(native.toStdString()));
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    QVERIFY2(watchdog.stop(), "the run blocked");

    if (reason.isEmpty()) {
        // One byte is filled up to 16; the 300 bytes behind the link are 18 * 16 + 12 and so get 4
        // more, 304 in all.
        const int size = kind == "one byte" ? 16 : 304;
        QCOMPARE(log.of("sendSizeFileName"), QStringList{QStringLiteral("sendSizeFileName(%1)").arg(size)});
        QCOMPARE(core.firmwareData.size(), size + 16);
        QCOMPARE(readFile(path + ".enc").size(), size);
        // The .enc is named after the link and stands beside it as a file of its own, not as
        // another link.
        QVERIFY(!QFileInfo(path + ".enc").isSymLink());
        return;
    }
    QCOMPARE(log.entries, QStringList{"firmwareEncryptionFailed(" + path + ", " + reason + ")"});
    QVERIFY(core.firmwareData.isEmpty());
    // Nothing written beside it, not even for a moment.
    for (const QString &name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        QCOMPARE(name, QStringLiteral("fw.bin"));
    QVERIFY(!QFile::exists("/dev/zero.enc"));
}

void TestFirmwareEncryption::besideFilesTakeTheImagePermissions_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("beside"); // of .add and .enc
    // The expected mode is the image's mode & 0644 in each of these rows: 0755 and 0666 both give
    // 0644, 0600 stays 0600. The new files can thus be read by no one who could not read the
    // image.
    QTest::newRow("0600 stays private") << 0600 << 0600;
    QTest::newRow("0640") << 0640 << 0640;
    QTest::newRow("0644") << 0644 << 0644;
    QTest::newRow("0755 loses execution") << 0755 << 0644;
    QTest::newRow("0666 never wider than 0644") << 0666 << 0644;
    QTest::newRow("0400") << 0400 << 0400;
}

void TestFirmwareEncryption::besideFilesTakeTheImagePermissions()
{
    QFETCH(int, image);
    QFETCH(int, beside);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(4100)));
    // Files left by an earlier run, readable by everyone.
    QVERIFY(writeFile(path + ".add", "old") && writeFile(path + ".enc", "old"));
    // The old files are made wider than any expected result, so a run that kept their mode would
    // be found out.
    for (const QString &old : {path + ".add", path + ".enc"})
        QCOMPARE(::chmod(QFile::encodeName(old).constData(), 0666), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(image)), 0);
    AppCore core;
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    QCOMPARE(readFile(path + ".enc").size(), 4112);
    QCOMPARE(Kit::permissionsOf(path + ".add"), beside);
    QCOMPARE(Kit::permissionsOf(path + ".enc"), beside);
    QCOMPARE(Kit::permissionsOf(path), image);
}

void TestFirmwareEncryption::besideFilesAreReplacedWhole()
{
    // Never truncated in place: another name for the old files keeps their
    // bytes, and no temporary file is left.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(4100)));
    QVERIFY(writeFile(path + ".add", "old add") && writeFile(path + ".enc", "old enc"));
    // Hard links: both names lead to the same file. Writing into the old .add or .enc would change
    // what "a" and "e" show, while putting a new file under the name leaves them alone.
    QCOMPARE(::link(QFile::encodeName(path + ".add").constData(), QFile::encodeName(dir.filePath("a")).constData()), 0);
    QCOMPARE(::link(QFile::encodeName(path + ".enc").constData(), QFile::encodeName(dir.filePath("e")).constData()), 0);
    AppCore core;
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    QCOMPARE(readFile(dir.filePath("a")), QByteArray("old add"));
    QCOMPARE(readFile(dir.filePath("e")), QByteArray("old enc"));
    QCOMPARE(readFile(path + ".add").size(), 4112);
    QCOMPARE(readFile(path + ".enc").size(), 4112);
    // The complete list, hidden files included, with the names in QDir's default order.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a", "e", "fw.bin", "fw.bin.add", "fw.bin.enc"}));
}

namespace {

// FullDisk and ReadOnlyFolder need a file system that the test can spoil as a whole; the other two
// put a folder where the file should go.
enum class WriteFault {
    ReadOnlyFolder, // the folder is on a read-only file system
    FullDisk,       // not one more block fits
    EncIsAFolder,
    AddIsAFolder,
};

} // namespace

// Needed before WriteFault can be a column of a test table or be fetched from one. The macro has
// to stand at global scope, which is why the unnamed namespace is closed above it.
Q_DECLARE_METATYPE(WriteFault)

void TestFirmwareEncryption::failedWriteIsAFailure_data()
{
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<int>("length"); // 4096 needs no .add, 4100 does
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("failing"); // the file that could not be written
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("addWritten"); // a whole new .add is there
    const QString readOnly = QStringLiteral("Read-only file system");
    const QString full = QStringLiteral("No space left on device");
    // A folder in the way gets Qt's own words (QSaveFile), as in a project save.
    QTest::newRow("read-only folder, aligned image") << WriteFault::ReadOnlyFolder << 4096 << false << ".enc" << readOnly << false;
    // With 4100 bytes both files are needed, and the .add is the one reported when neither can be
    // written.
    QTest::newRow("read-only folder, .add first") << WriteFault::ReadOnlyFolder << 4100 << false << ".add" << readOnly << false;
    QTest::newRow("full disk, aligned image") << WriteFault::FullDisk << 4096 << false << ".enc" << full << false;
    QTest::newRow("full disk, .add first") << WriteFault::FullDisk << 4100 << false << ".add" << full << false;
    QTest::newRow(".enc is a folder") << WriteFault::EncIsAFolder << 4096 << false << ".enc" << "It is a folder, not a file." << false;
    // The .add could be written here, but the run fails over the .enc and the old .add stays: a
    // new .add does not appear without its .enc.
    QTest::newRow(".enc is a folder, .add needed") << WriteFault::EncIsAFolder << 4100 << false << ".enc" << "It is a folder, not a file." << false;
    QTest::newRow(".add is a folder") << WriteFault::AddIsAFolder << 4100 << false << ".add" << "It is a folder, not a file." << false;
    QTest::newRow("read-only folder, Russian")
        << WriteFault::ReadOnlyFolder << 4096 << true << ".enc"
        << QString::fromUtf8("Файловая система доступна только для чтения") << false;
    QTest::newRow("full disk, Russian")
        << WriteFault::FullDisk << 4096 << true << ".enc"
        << QString::fromUtf8("На устройстве не осталось свободного места") << false;
}

// A .enc or .add that cannot be written ends the run as a failure with the
// reason, in the words of a failed project save: no .enc path is shown, no
// image is kept for an upload, the old files stay as they were and no
// temporary file is left.
void TestFirmwareEncryption::failedWriteIsAFailure()
{
    QFETCH(WriteFault, fault);
    QFETCH(int, length);
    QFETCH(bool, russian);
    QFETCH(QString, failing);
    QFETCH(QString, reason);
    QFETCH(bool, addWritten);
    const bool onOwnDisk = fault == WriteFault::ReadOnlyFolder || fault == WriteFault::FullDisk;
    if (onOwnDisk)
        MOUNTNS_REQUIRE();
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the disk lies inside the temporary folder and
    // has to go first.
    std::unique_ptr<MountNamespace::Disk> disk;
    QString folder = dir.path();
    if (onOwnDisk) {
        disk = std::make_unique<MountNamespace::Disk>(dir.filePath(QStringLiteral("disk")), 64 * 1024);
        QVERIFY2(disk->isValid(), qPrintable(disk->error()));
        folder = disk->path();
    }
    const QString path = folder + QStringLiteral("/fw.bin");
    // The image and the old files are written before the fault is set up, since nothing more could
    // be written once the disk is read-only or full.
    QVERIFY(writeFile(path, firmwareImage(length)));
    if (fault == WriteFault::EncIsAFolder)
        QVERIFY(QDir().mkdir(path + ".enc"));
    else
        QVERIFY(writeFile(path + ".enc", "old enc"));
    if (fault == WriteFault::AddIsAFolder)
        QVERIFY(QDir().mkdir(path + ".add"));
    else
        QVERIFY(writeFile(path + ".add", "old add"));
    if (fault == WriteFault::ReadOnlyFolder)
        QVERIFY2(disk->makeReadOnly(), qPrintable(disk->error()));
    if (fault == WriteFault::FullDisk)
        QVERIFY(disk->fill());
    // Taken after the fault is in place, so the comparison at the end shows what the run itself
    // added or removed, including a hidden temporary file.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    // Two messages are expected. The signal carries this translated sentence; the log line keeps
    // its English beginning and takes over just the reason in the user's language.
    const QString message = russian ? QString::fromUtf8("Не удаётся записать %1: %2") : QStringLiteral("Cannot write %1: %2");
    // Both values go into one arg() call, which fills the places in a single pass, so a percent
    // sign in the path cannot be taken for a place marker.
    const QString expected = message.arg(path + failing, reason);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable("Something went wrong: cannot write " + path + failing + ": " + reason));
    AppCore core;
    core.firmwareData = QByteArray(100, 'p'); // from an earlier run
    core.firmwareVersion = QStringLiteral("01");
    SignalLog log(&core);
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    if (russian)
        QCoreApplication::removeTranslator(&translator);

    QCOMPARE(log.entries, QStringList{"firmwareEncryptionFailed(" + path + ", " + expected + ")"});
    QVERIFY(core.firmwareData.isEmpty());
    QVERIFY(core.firmwareVersion.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    if (fault != WriteFault::EncIsAFolder)
        QCOMPARE(readFile(path + ".enc"), QByteArray("old enc"));
    if (addWritten)
        QCOMPARE(readFile(path + ".add").size(), 4112);
    else if (fault != WriteFault::AddIsAFolder)
        QCOMPARE(readFile(path + ".add"), QByteArray("old add"));
    // A run that failed is not entered in the list of encrypted firmware that the run log keeps.
    QCOMPARE(core.runLog()->encryptedFirmware().size(), 0);
}

// The window and the report show what the command line prints; the upload
// still takes the bytes as they are.
void TestFirmwareEncryption::versionsAreShownAsTheUserCanReadThem()
{
    QTemporaryDir dir;
    AppCore core;
    QCOMPARE(core.runLog()->firmwareVersionText(), QString());
    QByteArray image = firmwareImage(4096);
    // 116 is 100 + 16, the first byte after the version marker, so the escape sequence takes the
    // place of the "01".
    image.replace(116, 2, "\x1b[");
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, image));
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    QCOMPARE(core.firmwareVersion, QStringLiteral("\x1b["));
    // The shown text joins version and sub-version with a dot, here the escaped one and "07". The
    // field checked above keeps the raw bytes.
    QCOMPARE(core.runLog()->firmwareVersionText(), QStringLiteral(R"(\x1b[.07)"));
    QCOMPARE(core.runLog()->encryptedFirmware().constLast().versionsShown(), QStringLiteral(R"(\x1b[.07)"));

    const QString bare = dir.filePath(QStringLiteral("bare.bin"));
    // An image of z's has no marker, so both version texts are "zz", read from the fixed offsets.
    // The shown text says so once, without a dot or a second half.
    QVERIFY(writeFile(bare, QByteArray(4096, 'z')));
    core.encryptionBinFile(QUrl::fromLocalFile(bare), kKey, QStringLiteral("now"));
    QCOMPARE(core.firmwareVersion, QStringLiteral("zz"));
    QCOMPARE(core.runLog()->firmwareVersionText(), QStringLiteral("no version marker"));

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The run ended before the translator was installed, yet the text changes: it is put together
    // when it is asked for and not stored in the language of the run.
    const QString russian = core.runLog()->firmwareVersionText();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(!russian.isEmpty() && russian != QStringLiteral("no version marker"));
}

void TestFirmwareEncryption::linkOrPipeBesideTheImageIsRefused_data()
{
    QTest::addColumn<QString>("planted"); // "link", "dangling link" or "pipe"
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("reason");
    const QString link = QStringLiteral("It is a symbolic link, which is not followed here.");
    QTest::newRow(".enc is a link") << "link" << 4096 << ".enc" << false << link;
    QTest::newRow(".add is a link") << "link" << 4100 << ".add" << false << link;
    QTest::newRow(".enc is a link, .add needed") << "link" << 4100 << ".enc" << false << link;
    // The target of this link is never created. A check that follows the link would find nothing
    // there and might go on to create the target.
    QTest::newRow(".enc is a link to nothing yet") << "dangling link" << 4096 << ".enc" << false << link;
    QTest::newRow(".enc is a named pipe") << "pipe" << 4096 << ".enc" << false
                                          << "It is a named pipe, not a regular file.";
    QTest::newRow(".enc is a link, Russian")
        << "link" << 4096 << ".enc" << true << QString::fromUtf8("Это символическая ссылка; по ссылкам здесь не переходят.");
}

// The files beside an image are named by the program: in a folder others
// can write, a link planted at one of those names must not let the run
// overwrite (and widen the mode of) the file it points to. Nothing at all
// is written, and the run fails with the reason.
void TestFirmwareEncryption::linkOrPipeBesideTheImageIsRefused()
{
    QFETCH(QString, planted);
    QFETCH(int, length);
    QFETCH(QString, at);
    QFETCH(bool, russian);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(length)));
    const QString precious = dir.filePath(QStringLiteral("precious.txt"));
    if (planted == "link") {
        QVERIFY(writeFile(precious, "precious"));
        // Mode 0600, so that a run that reached the file through the link and gave it wider
        // permissions would be noticed below.
        QVERIFY(QFile::setPermissions(precious, QFile::ReadOwner | QFile::WriteOwner));
    }
    if (planted == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path + at).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(precious, path + at));
    // QDir::System is needed for the list to contain named pipes and links that lead nowhere.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);

    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QString message = russian ? QString::fromUtf8("Не удаётся записать %1: %2") : QStringLiteral("Cannot write %1: %2");
    QTest::ignoreMessage(QtCriticalMsg, qPrintable("Something went wrong: cannot write " + path + at + ": " + reason));
    AppCore core;
    SignalLog log(&core);
    {
        // The inner scope limits the watchdog to the run, so the checks after it are not timed.
        Watchdog watchdog("encryption beside a pipe", 10000); // a pipe opened for writing would wait for a reader
        core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    }
    if (russian)
        QCoreApplication::removeTranslator(&translator);

    QCOMPARE(log.entries, QStringList{"firmwareEncryptionFailed(" + path + ", " + message.arg(path + at, reason) + ")"});
    QVERIFY(core.firmwareData.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System), before);
    if (planted == "link") {
        QCOMPARE(readFile(precious), QByteArray("precious"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(precious).constData(), &st), 0);
        // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }
    // The link itself must still be there: putting a new file in its place would spare the target
    // but would still be a write, which the run must not make.
    if (planted != "pipe")
        QVERIFY(QFileInfo(path + at).isSymLink());
    // A link at .enc leaves no .add behind either: the .add is written only
    // once the .enc can be.
    if (at == ".enc" && length == 4100)
        QVERIFY(!QFileInfo::exists(path + ".add"));
}

void TestFirmwareEncryption::settingsGiveTheWindowDefaults()
{
    // One AppCore serves both halves of the test, so the second half shows that the defaults are
    // read from the settings at each call and not kept from the first.
    AppCore core;
    // The window reads them by name.
    QVERIFY(core.firmware()->metaObject()->indexOfMethod("defaultFirmwareKey()") >= 0);
    // indexOfMethod() gives -1 for a name it does not know. A renamed method would still compile
    // here, but a window that calls it by name would fail when it runs.
    QVERIFY(core.firmware()->metaObject()->indexOfMethod("defaultFirmwareFileUrl()") >= 0);
    {
        QSettings settings;
        // Removes the whole group with its keys, so the checks for empty defaults do not depend on
        // what was stored before.
        settings.remove(QStringLiteral("firmware"));
    }
    QCOMPARE(core.firmware()->defaultFirmwareKey(), QString());
    QCOMPARE(core.firmware()->defaultFirmwareFileUrl(), QString());
    {
        QSettings settings;
        // Makes sure that the redirection of initTestCase() is in force before the key is stored,
        // so it does not land in the user's settings.
        QVERIFY(settings.fileName().startsWith(m_settingsDir.path()));
        settings.setValue(QStringLiteral("firmware/defaultKey"), kKey);
        settings.setValue(QStringLiteral("firmware/defaultFileUrl"), QStringLiteral("file:///opt/fw/station.bin"));
    }
    QCOMPARE(core.firmware()->defaultFirmwareKey(), kKey);
    QCOMPARE(core.firmware()->defaultFirmwareFileUrl(), QStringLiteral("file:///opt/fw/station.bin"));
}

// Supplies the program's main(). The include below it is needed because the class with Q_OBJECT is
// defined in this .cpp, so the code that moc generates for it has to be compiled here, after the
// class.
MOUNTNS_TEST_MAIN(TestFirmwareEncryption)
#include "tst_firmware_encryption.moc"
