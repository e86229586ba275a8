// The AES cipher against references we did not write: the example vectors of
// FIPS-197 (appendices A and C), the NIST SP 800-38A vectors of the four
// modes, and openssl's AES-128-ECB on random data (tests/data).
//
// Every test runs twice, once on the portable code and once on the
// processor's AES instructions (skipped where the processor lacks them), and
// the two are compared with each other on texts long enough for the blocks
// the instructions take eight at a time.
#include "crypto/QAESEncryption.h"

#include <QFile>
#include <QtTest>

namespace {

using Aes = QAESEncryption;

// Turns hex digits into raw bytes. It is a plain function, so the constants below can call it
// while they are being initialised.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// The 64-byte plain text of SP 800-38A, appendix F.
const QByteArray kSpPlain = hex("6bc1bee22e409f96e93d7e117393172a"
                                "ae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52ef"
                                "f69f2445df4f9b17ad2b417be66c3710");
// One block of sixteen bytes. Later tests reuse it as the ordinary starting vector and cut or
// lengthen it to get vectors of the wrong size.
const QByteArray kSpIv = hex("000102030405060708090a0b0c0d0e0f");
const QByteArray kSpKey128 = hex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kSpKey192 = hex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b");
// Also the source of the too short keys: shortKeyGivesNothing takes its first 0 to 24 bytes.
const QByteArray kSpKey256 = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");

// Makes repeatable test bytes in steps of 7, wrapping at 256: counting(4, 3) gives 3, 10, 17, 24.
// As 7 and 256 share no factor, the sequence repeats only after 256 bytes, so neighbouring blocks
// differ and a swapped or repeated block shows up in a comparison.
QByteArray counting(int n, int start = 0)
{
    // The buffer starts without defined contents, which is fine because the loop writes each of
    // its n bytes. With n = 0 the result is empty.
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char(start + i * 7);
    return out;
}

} // namespace

// QTest stores table columns as QVariant, so these enums must be known to the meta-type system
// before addColumn, QFETCH or QFETCH_GLOBAL can use them. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QAESEncryption::KeySize)
Q_DECLARE_METATYPE(QAESEncryption::Mode)
Q_DECLARE_METATYPE(QAESEncryption::Padding)
Q_DECLARE_METATYPE(QAESEncryption::Implementation)

class TestAes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanupTestCase();
    void fipsAppendixC_data();
    void fipsAppendixC();
    void keyExpansion_data();
    void keyExpansion();
    void sp80038a_data();
    void sp80038a();
    void opensslEcb_data();
    void opensslEcb();
    void paddingFor_data();
    void paddingFor();
    void stripPadding_data();
    void stripPadding();
    void isoPaddingOfFirmwareSizes();
    void roundTrip_data();
    void roundTrip();
    void vectorMustBeOneBlock_data();
    void vectorMustBeOneBlock();
    void partialLastBlockOnDecrypt_data();
    void partialLastBlockOnDecrypt();
    void shortKeyGivesNothing_data();
    void shortKeyGivesNothing();
    void oneObjectManyKeys();
    void implementationsAgree_data();
    void implementationsAgree();
    void instructionsFoundAsTheSystemReports();
    void portableCanBeForced();
};

// Fills the global data table: QTest runs each test function once per row here, multiplied by the
// rows of the function's own _data table. init() reads the row and switches the cipher over before
// the test body starts.
void TestAes::initTestCase_data()
{
    QTest::addColumn<Aes::Implementation>("implementation");
    QTest::newRow("portable") << Aes::Portable;
    QTest::newRow("AES instructions") << Aes::AesInstructions;
}

// Runs before each test row. The implementation is a static setting shared by the whole process,
// and some tests change it themselves, so it is set again here and not just once per global row.
void TestAes::init()
{
    QFETCH_GLOBAL(Aes::Implementation, implementation);
    // A skip in init() also keeps the test body from running, so on a processor without the
    // instructions the second global row is reported as skipped and not as failed.
    if (implementation == Aes::AesInstructions && !Aes::hasAesInstructions())
        QSKIP("this processor has no AES instructions");
    QVERIFY(Aes::setImplementation(implementation));
    // Reads the choice back, so that a run labelled with one implementation cannot quietly measure
    // the other.
    QCOMPARE(Aes::implementation(), implementation);
}

void TestAes::cleanupTestCase()
{
    // The result is not checked: where the instructions are missing the call returns false and the
    // portable code stays selected, as portableCanBeForced() verifies.
    Aes::setImplementation(Aes::AesInstructions);
}

void TestAes::fipsAppendixC_data()
{
    QTest::addColumn<Aes::KeySize>("size");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("C.1 AES-128") << Aes::Aes128 << hex("000102030405060708090a0b0c0d0e0f")
                                 << hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("C.2 AES-192") << Aes::Aes192 << hex("000102030405060708090a0b0c0d0e0f1011121314151617")
                                 << hex("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("C.3 AES-256") << Aes::Aes256
                                 << hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
                                 << hex("8ea2b7ca516745bfeafc49904b496089");
}

// The text is exactly one block, so Zero and ISO add nothing and the result must equal the
// published block byte for byte. PKCS7 is handled apart because it lengthens even an aligned text.
void TestAes::fipsAppendixC()
{
    QFETCH(Aes::KeySize, size);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    const QByteArray plain = hex("00112233445566778899aabbccddeeff");

    for (Aes::Padding padding : {Aes::Zero, Aes::ISO}) {
        // ECB takes no starting vector: it is passed empty here and left out in the next line, and
        // both forms must work.
        QCOMPARE(Aes(size, Aes::ECB, padding).encrypt(plain, key, QByteArray()), cipher);
        QCOMPARE(Aes(size, Aes::ECB, padding).decrypt(cipher, key), plain);
    }
    // PKCS7 pads an aligned text with a whole block of sixteen 0x10 bytes.
    const QByteArray pkcs = Aes(size, Aes::ECB, Aes::PKCS7).encrypt(plain, key);
    QCOMPARE(pkcs.size(), 32);
    QCOMPARE(pkcs.left(16), cipher);
    // ECB encrypts blocks independently, so the second block must equal the padding block
    // encrypted by itself. Zero padding is used for this reference since PKCS7 would append yet
    // another block.
    QCOMPARE(pkcs.mid(16), Aes(size, Aes::ECB, Aes::Zero).encrypt(QByteArray(16, '\x10'), key));
    Aes pkcsAes(size, Aes::ECB, Aes::PKCS7);
    // decrypt() leaves the padding in place; stripPadding() is a separate step that the caller has
    // to make.
    QCOMPARE(pkcsAes.stripPadding(pkcsAes.decrypt(pkcs, key)), plain);
}

void TestAes::keyExpansion_data()
{
    QTest::addColumn<Aes::KeySize>("size");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("lastRoundKey");
    // FIPS-197 appendix A: the last four words of each expansion.
    QTest::newRow("A.1 AES-128") << Aes::Aes128 << kSpKey128 << hex("d014f9a8c9ee2589e13f0cc8b6630ca6");
    QTest::newRow("A.2 AES-192") << Aes::Aes192 << kSpKey192 << hex("e98ba06f448c773c8ecc720401002202");
    QTest::newRow("A.3 AES-256") << Aes::Aes256 << kSpKey256 << hex("fe4890d1e6188d0b046df344706c631e");
}

// Checks the key schedule directly. Each word is derived from earlier ones, so a mistake in an
// early round normally carries through to the last round key, and comparing the two ends of the
// schedule covers the middle as well.
void TestAes::keyExpansion()
{
    QFETCH(Aes::KeySize, size);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, lastRoundKey);
    const Aes aes(size, Aes::ECB);
    const QByteArray words = aes.keyExpansion(key);
    // One 16-byte round key per round plus one for the initial step: the ten rounds of AES-128
    // give 11 * 16 = 176 bytes, the fourteen of AES-256 give 240.
    QCOMPARE(words.size(), (aes.rounds() + 1) * 16);
    // The schedule begins with the key itself, which is 16, 24 or 32 bytes and so may reach past
    // the first round key.
    QCOMPARE(words.left(key.size()), key);
    QCOMPARE(words.right(16), lastRoundKey);
    // Bytes beyond the key length do not matter.
    QCOMPARE(aes.keyExpansion(key + QByteArray("surplus key bytes")), words);
    // The mode passed here is CBC while the object above uses ECB: the schedule depends on the key
    // and its size, not on the mode.
    QCOMPARE(Aes::keyExpansionOnce(size, Aes::CBC, key), words);
}

void TestAes::sp80038a_data()
{
    QTest::addColumn<Aes::KeySize>("size");
    QTest::addColumn<Aes::Mode>("mode");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("F.1.1 ECB-AES128") << Aes::Aes128 << Aes::ECB << kSpKey128
                                      << hex("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                                             "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4");
    QTest::newRow("F.1.3 ECB-AES192") << Aes::Aes192 << Aes::ECB << kSpKey192
                                      << hex("bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
                                             "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e");
    QTest::newRow("F.1.5 ECB-AES256") << Aes::Aes256 << Aes::ECB << kSpKey256
                                      << hex("f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
                                             "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7");
    // From here on the vector matters: CBC mixes it into the first block and each cipher block
    // into the next, so the order of the blocks is tested too.
    QTest::newRow("F.2.1 CBC-AES128") << Aes::Aes128 << Aes::CBC << kSpKey128
                                      << hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                             "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    QTest::newRow("F.2.3 CBC-AES192") << Aes::Aes192 << Aes::CBC << kSpKey192
                                      << hex("4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
                                             "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd");
    QTest::newRow("F.2.5 CBC-AES256") << Aes::Aes256 << Aes::CBC << kSpKey256
                                      << hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                             "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    QTest::newRow("F.3.13 CFB128-AES128") << Aes::Aes128 << Aes::CFB << kSpKey128
                                          << hex("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
                                                 "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6");
    QTest::newRow("F.3.15 CFB128-AES192") << Aes::Aes192 << Aes::CFB << kSpKey192
                                          << hex("cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"
                                                 "2e1e8a1dd59b88b1c8e60fed1efac4c9c05f9f9ca9834fa042ae8fba584b09ff");
    QTest::newRow("F.3.17 CFB128-AES256") << Aes::Aes256 << Aes::CFB << kSpKey256
                                          << hex("dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
                                                 "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471");
    // The first 16 bytes equal those of the CFB row for the same key, because both modes start by
    // encrypting the vector. They part at the second block, where CFB feeds back the cipher text
    // and OFB the key stream.
    QTest::newRow("F.4.1 OFB-AES128") << Aes::Aes128 << Aes::OFB << kSpKey128
                                      << hex("3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
                                             "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e");
    QTest::newRow("F.4.3 OFB-AES192") << Aes::Aes192 << Aes::OFB << kSpKey192
                                      << hex("cdc80d6fddf18cab34c25909c99a4174fcc28b8d4c63837c09e81700c1100401"
                                             "8d9a9aeac0f6596f559c6d4daf59a5f26d9f200857ca6c3e9cac524bd9acc92a");
    QTest::newRow("F.4.5 OFB-AES256") << Aes::Aes256 << Aes::OFB << kSpKey256
                                      << hex("dc7e84bfda79164b7ecd8486985d38604febdc6740d20b3ac88f6ad82a4fb08d"
                                             "71ab47a086e86eedf39d1c5bba97c4080126141d67f37be8538f5a8be740e484");
}

// Runs each vector through an object and through the static one-call functions, in both
// directions, so the two interfaces cannot drift apart.
void TestAes::sp80038a()
{
    QFETCH(Aes::KeySize, size);
    QFETCH(Aes::Mode, mode);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    // An aligned text gets no padding from Zero or ISO.
    for (Aes::Padding padding : {Aes::Zero, Aes::ISO}) {
        // The vector is passed for the ECB rows as well, where it must have no influence on the
        // result.
        QCOMPARE(Aes(size, mode, padding).encrypt(kSpPlain, key, kSpIv), cipher);
        QCOMPARE(Aes(size, mode, padding).decrypt(cipher, key, kSpIv), kSpPlain);
        // The one-call functions take the text before the key and the padding last, after the
        // vector. Text, key and vector are all QByteArray, so the compiler does not notice if they
        // are swapped.
        QCOMPARE(Aes::encryptOnce(size, mode, kSpPlain, key, kSpIv, padding), cipher);
        QCOMPARE(Aes::decryptOnce(size, mode, cipher, key, kSpIv, padding), kSpPlain);
    }
}

// Builds the rows from a text file with three hex fields per line: key, plain text and cipher
// text. Empty lines and lines starting with # are passed over.
void TestAes::opensslEcb_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    const QString path = QFINDTESTDATA("data/aes128_ecb_openssl.txt");
    QFile file(path);
    // Without the file the test fails here, with the path in the message.
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable("missing " + path));
    int cases = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Splitting at each single space means that a doubled space yields an empty extra field
        // and fails the count below. A case with an empty plain text cannot be written either:
        // trimmed() would remove its trailing spaces and leave one field.
        const QList<QByteArray> f = line.split(' ');
        QCOMPARE(f.size(), 3);
        const QByteArray plain = QByteArray::fromHex(f[1]);
        QTest::addRow("%d bytes", plain.size()) << QByteArray::fromHex(f[0]) << plain << QByteArray::fromHex(f[2]);
        ++cases;
    }
    // Keeps a truncated or emptied data file from passing as a test with few rows or none.
    QVERIFY(cases >= 5);
}

void TestAes::opensslEcb()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const Aes aes(Aes::Aes128, Aes::ECB, Aes::ISO);
    QCOMPARE(aes.encrypt(plain, key, QByteArray()), cipher);
    // The decrypted text is compared without stripping, so the plain texts in the data file have
    // to be whole blocks. A partial one would come back with its ISO padding still attached.
    QCOMPARE(aes.decrypt(cipher, key, QByteArray()), plain);
}

// Zero and ISO fill up to the next multiple of 16 and add nothing to an aligned text, whereas
// PKCS7 adds a full block there, and to an empty text too, so its last byte always holds a count.
void TestAes::paddingFor_data()
{
    QTest::addColumn<Aes::Padding>("padding");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("zero, aligned") << Aes::Zero << 32 << QByteArray();
    QTest::newRow("zero, 1 short") << Aes::Zero << 15 << QByteArray(1, '\0');
    QTest::newRow("zero, 15 short") << Aes::Zero << 17 << QByteArray(15, '\0');
    QTest::newRow("pkcs7, empty") << Aes::PKCS7 << 0 << QByteArray(16, '\x10');
    QTest::newRow("pkcs7, aligned") << Aes::PKCS7 << 16 << QByteArray(16, '\x10');
    QTest::newRow("pkcs7, 3 short") << Aes::PKCS7 << 29 << QByteArray(3, '\x03');
    // 4111 is 256 * 16 + 15, so one byte is missing.
    QTest::newRow("pkcs7, 1 short") << Aes::PKCS7 << 4111 << QByteArray(1, '\x01');
    QTest::newRow("iso, empty") << Aes::ISO << 0 << QByteArray();
    QTest::newRow("iso, aligned") << Aes::ISO << 4096 << QByteArray();
    QTest::newRow("iso, 1 short") << Aes::ISO << 15 << hex("80");
    // 4100 leaves a remainder of 4, so twelve bytes are missing: the 80 marker and eleven zeros.
    QTest::newRow("iso, 12 short") << Aes::ISO << 4100 << hex("800000000000000000000000");
}

void TestAes::paddingFor()
{
    QFETCH(Aes::Padding, padding);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    // The key size and mode are arbitrary here; the result is expected to follow from the padding
    // kind, the length and the block size of 16.
    QCOMPARE(Aes(Aes::Aes128, Aes::ECB, padding).paddingFor(length, 16), expected);
}

void TestAes::stripPadding_data()
{
    QTest::addColumn<Aes::Padding>("padding");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty stays empty") << Aes::PKCS7 << QByteArray() << QByteArray();
    QTest::newRow("zero, trailing zeros") << Aes::Zero << hex("41420000") << hex("4142");
    // Zero padding cannot be told from zeros belonging to the text, so a text made up of zeros
    // vanishes altogether.
    QTest::newRow("zero, all zeros") << Aes::Zero << hex("000000") << QByteArray();
    QTest::newRow("zero, nothing to drop") << Aes::Zero << hex("414200ff") << hex("414200ff");
    QTest::newRow("pkcs7, three") << Aes::PKCS7 << hex("4142030303") << hex("4142");
    // The last byte asks for nine bytes to be dropped where there are two. The result is empty,
    // not a read or cut before the start.
    QTest::newRow("pkcs7, count beyond the length") << Aes::PKCS7 << hex("4109") << QByteArray();
    QTest::newRow("iso, 80 00 00") << Aes::ISO << hex("4142800000") << hex("4142");
    QTest::newRow("iso, ends in 80") << Aes::ISO << hex("414280") << hex("4142");
    // ISO removes trailing zeros only if an 80 byte stands before them. Here 41 does, so the zero
    // counts as text and stays.
    QTest::newRow("iso, 41 00 unchanged") << Aes::ISO << hex("41424100") << hex("41424100");
    QTest::newRow("iso, all zeros unchanged") << Aes::ISO << hex("0000") << hex("0000");
}

// The static function and the member must agree. The member is called on an AES-256 OFB object to
// show that only the object's padding has a say.
void TestAes::stripPadding()
{
    QFETCH(Aes::Padding, padding);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(Aes::stripPaddingOf(input, padding), expected);
    QCOMPARE(Aes(Aes::Aes256, Aes::OFB, padding).stripPadding(input), expected);
}

// Follows ISO padding through the cipher: 17 bytes gain 15 and become 32, 32 bytes stay 32, and an
// empty text stays empty.
void TestAes::isoPaddingOfFirmwareSizes()
{
    const QByteArray key("0123456789abcdef");
    const Aes aes(Aes::Aes128, Aes::ECB, Aes::ISO);
    const QByteArray seventeen = counting(17);
    const QByteArray c17 = aes.encrypt(seventeen, key, QByteArray());
    QCOMPARE(c17.size(), 32);
    QCOMPARE(aes.stripPadding(aes.decrypt(c17, key, QByteArray())), seventeen);
    QCOMPARE(aes.encrypt(counting(32), key, QByteArray()).size(), 32);
    QCOMPARE(aes.encrypt(QByteArray(), key, QByteArray()), QByteArray());
}

void TestAes::roundTrip_data()
{
    QTest::addColumn<Aes::Mode>("mode");
    QTest::addColumn<Aes::Padding>("padding");
    const char *modes[] = {"ECB", "CBC", "CFB", "OFB"};
    const char *paddings[] = {"Zero", "PKCS7", "ISO"};
    // The indexes are cast straight to the enums, so the two name arrays must keep the order of
    // the enum values. Otherwise the rows would carry the wrong labels.
    for (int m = 0; m < 4; ++m)
        for (int p = 0; p < 3; ++p)
            QTest::addRow("%s %s", modes[m], paddings[p]) << Aes::Mode(m) << Aes::Padding(p);
}

// Checks for each mode, padding and key size that the cipher text is whole blocks and that
// decryption returns the text followed by exactly the padding paddingFor() announces. Lengths lie
// on and beside block borders, where padding mistakes occur.
void TestAes::roundTrip()
{
    QFETCH(Aes::Mode, mode);
    QFETCH(Aes::Padding, padding);
    // 32 bytes serve all three key sizes; the shorter ones use only the first 16 or 24.
    const QByteArray key = counting(32, 3);
    for (Aes::KeySize size : {Aes::Aes128, Aes::Aes192, Aes::Aes256}) {
        const Aes aes(size, mode, padding);
        // Text that ends in a non-zero byte, so that Zero padding strips back to it.
        for (int length : {1, 15, 16, 17, 31, 32, 33, 100, 1000}) {
            QByteArray plain = counting(length, length);
            // 'x' also keeps ISO stripping honest: an aligned text gets no padding, and if it
            // ended in 80 or in 80 and zeros, that end would be taken for padding.
            plain[length - 1] = 'x';
            const QByteArray cipher = aes.encrypt(plain, key, kSpIv);
            QCOMPARE(cipher.size() % 16, 0);
            QVERIFY(cipher.size() >= plain.size());
            QVERIFY(cipher.left(plain.size()) != plain);
            const QByteArray back = aes.decrypt(cipher, key, kSpIv);
            QCOMPARE(back.size(), cipher.size());
            QCOMPARE(back.left(plain.size()), plain);
            // For 100 bytes the cipher text has 112, and the last twelve decrypted bytes must be
            // the padding for a remainder of 4.
            QCOMPARE(back.mid(plain.size()), aes.paddingFor(plain.size(), 16));
            QCOMPARE(aes.stripPadding(back), plain);
        }
    }
}

void TestAes::vectorMustBeOneBlock_data()
{
    QTest::addColumn<Aes::Mode>("mode");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<bool>("usable");
    QTest::newRow("CBC, null") << Aes::CBC << QByteArray() << false;
    QTest::newRow("CBC, empty") << Aes::CBC << QByteArray("") << false;
    QTest::newRow("CBC, 15 bytes") << Aes::CBC << kSpIv.left(15) << false;
    // The + binds tighter than <<, so this cell is a single 17-byte vector.
    QTest::newRow("CFB, 17 bytes") << Aes::CFB << kSpIv + "x" << false;
    QTest::newRow("OFB, null") << Aes::OFB << QByteArray() << false;
    QTest::newRow("CBC, 16 bytes") << Aes::CBC << kSpIv << true;
    QTest::newRow("ECB, empty") << Aes::ECB << QByteArray("") << true;
    QTest::newRow("ECB, 15 bytes") << Aes::ECB << kSpIv.left(15) << true;
}

// For CBC, CFB and OFB a vector of any tested length other than 16 must give an empty result in
// both directions, not a vector that is cut or filled up. Callers can therefore recognise the
// refusal by the empty array.
void TestAes::vectorMustBeOneBlock()
{
    QFETCH(Aes::Mode, mode);
    QFETCH(QByteArray, iv);
    QFETCH(bool, usable);
    const Aes aes(Aes::Aes128, mode, Aes::ISO);
    const QByteArray cipher = aes.encrypt(kSpPlain, kSpKey128, iv);
    QCOMPARE(cipher.isEmpty(), !usable);
    // The plain text serves as cipher text: any 64 bytes can be decrypted, and only whether
    // something comes back matters here.
    QCOMPARE(aes.decrypt(kSpPlain, kSpKey128, iv).isEmpty(), !usable);
    // A vector of the wrong size must not merely be tolerated by ECB but have no effect: the
    // output equals that of a call without one.
    if (mode == Aes::ECB)
        QCOMPARE(cipher, aes.encrypt(kSpPlain, kSpKey128));
}

void TestAes::partialLastBlockOnDecrypt_data()
{
    QTest::addColumn<Aes::Mode>("mode");
    QTest::addColumn<int>("expectedLength");
    // ECB and CBC cannot invert a partial block and leave it out; the
    // stream modes decrypt it with as many key-stream bytes as it has.
    QTest::newRow("ECB") << Aes::ECB << 32;
    // 41 bytes are two whole blocks and nine more bytes, so the block modes return 32.
    QTest::newRow("CBC") << Aes::CBC << 32;
    QTest::newRow("CFB") << Aes::CFB << 41;
    QTest::newRow("OFB") << Aes::OFB << 41;
}

void TestAes::partialLastBlockOnDecrypt()
{
    QFETCH(Aes::Mode, mode);
    QFETCH(int, expectedLength);
    // The 64-byte text is aligned and Zero adds nothing, so the cut below falls within real cipher
    // text and not within padding.
    const Aes aes(Aes::Aes128, mode, Aes::Zero);
    const QByteArray cipher = aes.encrypt(kSpPlain, kSpKey128, kSpIv);
    const QByteArray back = aes.decrypt(cipher.left(41), kSpKey128, kSpIv);
    QCOMPARE(back, kSpPlain.left(expectedLength));
    // With seven bytes there is no whole block at all: ECB and CBC return nothing, CFB and OFB
    // return seven bytes. An expected length of 32 is what marks the block modes here.
    QCOMPARE(aes.decrypt(cipher.left(7), kSpKey128, kSpIv), kSpPlain.left(expectedLength == 32 ? 0 : 7));
}

void TestAes::shortKeyGivesNothing_data()
{
    QTest::addColumn<Aes::KeySize>("size");
    QTest::addColumn<int>("keyLength");
    QTest::newRow("AES-128, 15 bytes") << Aes::Aes128 << 15;
    QTest::newRow("AES-128, none") << Aes::Aes128 << 0;
    // Sixteen bytes would do for AES-128, but the size comes from the object, not from the key.
    // The call must fail and not fall back to a weaker cipher; the same goes for 24 bytes with
    // AES-256.
    QTest::newRow("AES-192, 16 bytes") << Aes::Aes192 << 16;
    QTest::newRow("AES-256, 24 bytes") << Aes::Aes256 << 24;
}

void TestAes::shortKeyGivesNothing()
{
    QFETCH(Aes::KeySize, size);
    QFETCH(int, keyLength);
    const QByteArray key = kSpKey256.left(keyLength);
    for (Aes::Mode mode : {Aes::ECB, Aes::CBC}) {
        // PKCS7 never yields an empty cipher text from a key of sufficient length, so an empty
        // result can only come from the refused key.
        const Aes aes(size, mode, Aes::PKCS7);
        QCOMPARE(aes.encrypt(kSpPlain, key, kSpIv), QByteArray());
        QCOMPARE(aes.decrypt(kSpPlain, key, kSpIv), QByteArray());
        QCOMPARE(aes.keyExpansion(key), QByteArray());
    }
}

// One const object is used with one key, then another, then the first again. A key schedule kept
// from an earlier call would spoil the second or the third result.
void TestAes::oneObjectManyKeys()
{
    const Aes aes(Aes::Aes128, Aes::ECB, Aes::ISO);
    const QByteArray plain = hex("00112233445566778899aabbccddeeff");
    QCOMPARE(aes.encrypt(plain, hex("000102030405060708090a0b0c0d0e0f")), hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
    QCOMPARE(aes.encrypt(kSpPlain.left(16), kSpKey128), hex("3ad77bb40d7a3660a89ecaf32466ef97"));
    QCOMPARE(aes.encrypt(plain, hex("000102030405060708090a0b0c0d0e0f")), hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

void TestAes::implementationsAgree_data()
{
    QTest::addColumn<Aes::KeySize>("size");
    QTest::addColumn<Aes::Mode>("mode");
    const char *sizes[] = {"AES-128", "AES-192", "AES-256"};
    const char *modes[] = {"ECB", "CBC", "CFB", "OFB"};
    // As in roundTrip_data(), the indexes become enum values, so the names must stand in enum
    // order.
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 4; ++m)
            QTest::addRow("%s %s", sizes[k], modes[m]) << Aes::KeySize(k) << Aes::Mode(m);
}

// Both implementations on the same texts: every count of whole blocks from
// none to four groups of eight, with and without a partial block, read from
// an address that is not a multiple of 16 as well.
void TestAes::implementationsAgree()
{
    // init() does not skip the portable row, yet this test needs both implementations in either
    // row, so it has to ask for itself.
    if (!Aes::hasAesInstructions())
        QSKIP("this processor has no AES instructions");
    QFETCH(Aes::KeySize, size);
    QFETCH(Aes::Mode, mode);
    const QByteArray key = counting(32, 11);
    // The longest text is 513 bytes and starts at offset 1, so it ends at 514, within the 529
    // bytes of the buffer.
    const QByteArray buffer = counting(1 + 16 * 33, 5);
    struct Result
    {
        QByteArray cipher, cipherOfShifted, decrypted, decryptedShifted, roundTrip;
    };
    // Selects an implementation for the whole process and leaves it selected; init() sets it again
    // before the next test row. The selection is made before the object is created.
    auto run = [&](Aes::Implementation implementation, int length) {
        Aes::setImplementation(implementation);
        const Aes aes(size, mode, Aes::PKCS7);
        // mid() copies the bytes to storage of their own, while fromRawData() below points into
        // the buffer one byte past its start. Both hold the same text at differently aligned
        // addresses. The buffer has to outlive the second one.
        const QByteArray text = buffer.mid(1, length);
        const QByteArray shifted = QByteArray::fromRawData(buffer.constData() + 1, length);
        Result r;
        r.cipher = aes.encrypt(text, key, kSpIv);
        r.cipherOfShifted = aes.encrypt(shifted, key, kSpIv);
        // Any bytes decrypt, a partial last block included.
        r.decrypted = aes.decrypt(text, key, kSpIv);
        r.decryptedShifted = aes.decrypt(shifted, key, kSpIv);
        // PKCS7 marks its own length, so the strip restores any text exactly, the empty one and
        // those ending in zeros included.
        r.roundTrip = aes.stripPadding(aes.decrypt(r.cipher, key, kSpIv));
        return r;
    };
    // The step alternates between 1 and 15, giving the lengths 0, 1, 16, 17, 32, 33 and so on up
    // to 512 and 513. Each number of whole blocks from 0 to 32 thus occurs alone and with one
    // extra byte.
    for (int length = 0; length <= 16 * 32 + 1; length += (length % 16 == 0 ? 1 : 15)) {
        const Result portable = run(Aes::Portable, length);
        const Result instructions = run(Aes::AesInstructions, length);
        QCOMPARE(instructions.cipher, portable.cipher);
        QCOMPARE(instructions.cipherOfShifted, portable.cipher);
        QCOMPARE(instructions.decrypted, portable.decrypted);
        QCOMPARE(instructions.decryptedShifted, portable.decrypted);
        // Agreement alone would also hold if both implementations made the same mistake, so the
        // round trips are checked against the original text.
        QCOMPARE(portable.roundTrip, buffer.mid(1, length));
        QCOMPARE(instructions.roundTrip, buffer.mid(1, length));
    }
}

// A wrong answer here would leave one implementation untested on this
// machine or run instructions the processor does not have.
void TestAes::instructionsFoundAsTheSystemReports()
{
#if defined(Q_PROCESSOR_X86)
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text))
        QSKIP("no /proc/cpuinfo to compare with");
    // Read whole: the file reports a size of 0.
    for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
        if (line.startsWith("flags")) {
            // Takes what follows the colon, reduces tabs and runs of spaces to single spaces and
            // splits it into words. Whole words are compared, so a flag such as "vaes" does not
            // count as "aes".
            const QList<QByteArray> flags = line.mid(line.indexOf(':') + 1).simplified().split(' ');
            QCOMPARE(Aes::hasAesInstructions(), flags.contains("aes"));
            // The first flags line decides; the entries of further processors are not read.
            return;
        }
    }
    QSKIP("no flags line in /proc/cpuinfo");
#else
    // On other processor families the instructions must be reported as absent.
    QVERIFY(!Aes::hasAesInstructions());
#endif
}

// The portable code can be chosen on any machine. Asking for the instructions succeeds only where
// they exist, and a refused request must leave the portable code in force, which the last
// comparison checks.
void TestAes::portableCanBeForced()
{
    QVERIFY(Aes::setImplementation(Aes::Portable));
    QCOMPARE(Aes::implementation(), Aes::Portable);
    QCOMPARE(Aes::setImplementation(Aes::AesInstructions), Aes::hasAesInstructions());
    QCOMPARE(Aes::implementation(), Aes::hasAesInstructions() ? Aes::AesInstructions : Aes::Portable);
}

// Supplies a main() with a QCoreApplication and no GUI, so the test runs without a display. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestAes)
#include "tst_aes.moc"
