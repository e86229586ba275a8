// Firmware image encryption: version markers, alignment with 0x30 bytes, the
// ".add" and ".enc" files, the digest, the upload image and the three
// signals; the hexadecimal conversions; the firmware window's settings.
// The digests and cipher digests below were made with md5sum and
// `openssl enc -aes-128-ecb -nopad` on the same images.
#include "AppCore.h"
#include "FirmwareImage.h"
#include "LogCapture.h"
#include "QAESEncryption.h"
#include "SignalLog.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kKey = QStringLiteral("Kq7#mZ2!vX9pL4wR");

// A plain image of n bytes with both version markers in it.
QByteArray firmwareImage(int n)
{
    QByteArray image(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        image[i] = char((i * 7 + 3) & 0xff);
    image.replace(100, 18, "firmwareVersion_01");
    image.replace(200, 21, "firmwareSubVersion_07");
    return image;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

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

    void encryptionRun_data();
    void encryptionRun();
    void logLinesOfARun();
    void keyNeverReachesTheLog();
    void runWithoutMarkers();
    void refusedRunKeepsNothing_data();
    void refusedRunKeepsNothing();
    void settingsGiveTheWindowDefaults();

private:
    QTemporaryDir m_settingsDir;
};

void TestFirmwareEncryption::initTestCase()
{
    // Never the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmar"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("Zelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelmar"));
}

void TestFirmwareEncryption::hexStr_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("00 ff 10") << QByteArray("\x00\xff\x10", 3) << "00ff10";
    QTest::newRow("leading zero") << QByteArray("\x0a") << "0a";
    QTest::newRow("lowercase") << QByteArray("\xab\xcd\xef\x7f\x80") << "abcdef7f80";
}

void TestFirmwareEncryption::hexStr()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    AppCore core;
    QCOMPARE(QString::fromStdString(core.hexStr(bytes)), text);
}

void TestFirmwareEncryption::strHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("upper case") << "00FF10" << QByteArray("\x00\xff\x10", 3);
    QTest::newRow("lower case") << "00ff10" << QByteArray("\x00\xff\x10", 3);
    QTest::newRow("mixed case") << "aBcD" << QByteArray("\xab\xcd");
    QTest::newRow("first not a digit") << "g1" << QByteArray(1, '\0');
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
    QByteArray every(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        every[i] = char(i);
    const std::string text = Firmware::hexStr(every);
    QCOMPARE(text.size(), size_t(512));
    QCOMPARE(QByteArray::fromStdString(text), every.toHex());
    QCOMPARE(Firmware::strHex(text), every);
}

void TestFirmwareEncryption::versionField_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("sub");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("version 01") << QByteArray("xxfirmwareVersion_01yy") << false << 2 << "01";
    QTest::newRow("sub-version 07") << QByteArray("firmwareSubVersion_07") << true << 0 << "07";
    QTest::newRow("first of two markers") << QByteArray("firmwareVersion_02 firmwareVersion_03") << false << 0 << "02";
    QTest::newRow("00 31 gives nothing") << QByteArray("firmwareVersion_\x00\x31", 18) << false << 0 << "";
    QTest::newRow("31 00 gives 1") << QByteArray("firmwareVersion_\x31\x00", 18) << false << 0 << "1";
    QTest::newRow("no marker, offsets 15-16") << QByteArray("0123456789abcdefghijklmnop") << false << -1 << "fg";
    QTest::newRow("no marker, offsets 18-19") << QByteArray("0123456789abcdefghijklmnop") << true << -1 << "ij";
    QTest::newRow("short image, its last two bytes") << QByteArray("abcde") << false << -1 << "de";
    QTest::newRow("marker at the end") << QByteArray("firmwareVersion_7") << false << 0 << "_7";
}

void TestFirmwareEncryption::versionField()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, sub);
    QFETCH(int, position);
    QFETCH(QString, text);
    const Firmware::VersionField field =
        Firmware::readVersionField(image, sub ? Firmware::kSubVersionMarker : Firmware::kVersionMarker);
    QCOMPARE(field.position, position);
    QCOMPARE(field.text, text);
}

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
    QCOMPARE(e.aligned, QByteArray(length, 'x') + QByteArray(added, '0'));
    QCOMPARE(e.cipher.size(), length + added);
}

void TestFirmwareEncryption::encryptionRun_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("md5");       // md5sum of the aligned image
    QTest::addColumn<QString>("cipherMd5"); // md5sum of openssl's cipher text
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
    SignalLog log(&core);
    LogCapture capture;
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("01.02.2023 09:05:03"));

    const int aligned = length + added;
    QCOMPARE(log.entries, (QStringList{"sendEncFileName(file://" + path + ".enc)", "sendMD5FileName(" + md5 + ")",
                                       "sendSizeFileName(" + QString::number(aligned) + ")"}));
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

    QCOMPARE(core.firmwareData.size(), aligned + 16);
    QCOMPARE(core.firmwareData.left(aligned), enc);
    QCOMPARE(QString::fromLatin1(core.firmwareData.right(16).toHex()), md5);
    QCOMPARE(core.firmwareFileName, QStringLiteral("fw.bin"));
    QCOMPARE(core.firmwareDateTime, QStringLiteral("01.02.2023 09:05:03"));
    QCOMPARE(core.firmwareVersion, QStringLiteral("01"));
    QCOMPARE(core.firmwareSubVersion, QStringLiteral("07"));
}

void TestFirmwareEncryption::logLinesOfARun()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QVERIFY(writeFile(path, firmwareImage(4100)));
    AppCore core;
    LogCapture capture;
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("01.02.2023 09:05:03"));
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
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey, QStringLiteral("now"));
    core.encryptionBinFile(QUrl::fromLocalFile(dir.filePath("missing.bin")), kKey, QStringLiteral("now"));
    core.encryptionBinFile(QUrl::fromLocalFile(path), kKey.left(15), QStringLiteral("now"));
    QVERIFY(capture.all().size() > 10);
    const QString keyHex = QString::fromLatin1(kKey.toLatin1().toHex());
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
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression("^Something went wrong: " + QRegularExpression::escape(path) + ": "));
    AppCore core;
    core.firmwareData = QByteArray(100, 'p');
    core.firmwareVersion = QStringLiteral("01");
    core.firmwareSubVersion = QStringLiteral("02");
    SignalLog log(&core);
    core.encryptionBinFile(QUrl::fromLocalFile(path), key, QStringLiteral("now"));
    QCOMPARE(log.entries.size(), 1);
    QVERIFY2(log.entries[0].startsWith("firmwareEncryptionFailed(" + path + ", "), qPrintable(log.entries[0]));
    QVERIFY(core.firmwareData.isEmpty());
    QVERIFY(core.firmwareVersion.isEmpty());
    QVERIFY(core.firmwareSubVersion.isEmpty());
    QVERIFY(!QFile::exists(path + ".enc"));
    QVERIFY(!QFile::exists(path + ".add"));
}

void TestFirmwareEncryption::settingsGiveTheWindowDefaults()
{
    AppCore core;
    // The window reads them by name.
    QVERIFY(core.metaObject()->indexOfMethod("defaultFirmwareKey()") >= 0);
    QVERIFY(core.metaObject()->indexOfMethod("defaultFirmwareFileUrl()") >= 0);
    {
        QSettings settings;
        settings.remove(QStringLiteral("firmware"));
    }
    QCOMPARE(core.defaultFirmwareKey(), QString());
    QCOMPARE(core.defaultFirmwareFileUrl(), QString());
    {
        QSettings settings;
        QVERIFY(settings.fileName().startsWith(m_settingsDir.path()));
        settings.setValue(QStringLiteral("firmware/defaultKey"), kKey);
        settings.setValue(QStringLiteral("firmware/defaultFileUrl"), QStringLiteral("file:///opt/fw/station.bin"));
    }
    QCOMPARE(core.defaultFirmwareKey(), kKey);
    QCOMPARE(core.defaultFirmwareFileUrl(), QStringLiteral("file:///opt/fw/station.bin"));
}

QTEST_GUILESS_MAIN(TestFirmwareEncryption)
#include "tst_firmware_encryption.moc"
