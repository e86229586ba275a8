// AES (FIPS-197) with 128-, 192- and 256-bit keys, the block modes ECB, CBC,
// CFB (128-bit segments) and OFB, and Zero, PKCS7 or ISO/IEC 7816-4 padding,
// on byte arrays. The firmware images use AES-128, ECB, ISO padding and no
// initialisation vector.
//
// An object keeps only its key size, mode and padding; every call expands
// the key it is given, so one object serves many texts and keys.
//
// The block cipher runs on the processor's AES instructions where it has
// them (found at run time) and on portable code elsewhere; the two give the
// same bytes in every mode and key size.
#pragma once

#include <QByteArray>
#include <QObject>

class QAESEncryption : public QObject
{
    Q_OBJECT

public:
    enum KeySize { Aes128, Aes192, Aes256 };
    Q_ENUM(KeySize)
    enum Mode { ECB, CBC, CFB, OFB };
    Q_ENUM(Mode)
    enum Padding { Zero, PKCS7, ISO };
    Q_ENUM(Padding)
    enum Implementation { Portable, AesInstructions };
    Q_ENUM(Implementation)

    explicit QAESEncryption(KeySize level, Mode mode, Padding padding = ISO, QObject *parent = nullptr);

    // Pads the text (in every mode, the stream modes included) and encrypts
    // it: a whole number of 16-byte blocks. Empty when the mode needs a
    // vector and iv is not exactly 16 bytes, or when the key is shorter than
    // the key size; key bytes beyond the key size are ignored.
    QByteArray encrypt(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv = QByteArray()) const;
    // The inverse of encrypt, padding left in place (see stripPadding). In ECB
    // and CBC a partial last block is ignored; CFB and OFB decrypt it.
    QByteArray decrypt(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv = QByteArray()) const;
    QByteArray stripPadding(const QByteArray &rawText) const;
    // ECB over whole blocks, without padding, for a text encrypted a piece at
    // a time: `blocks` 16-byte blocks from `in` to `out`, which are the same
    // or do not overlap. False, with nothing written, when the mode is not
    // ECB or the key is shorter than the key size.
    bool encryptBlocks(const char *in, char *out, qsizetype blocks, const QByteArray &key) const;

    // The round keys, (rounds + 1) x 16 bytes; empty for a short key.
    QByteArray keyExpansion(const QByteArray &key) const;
    // What the object's padding appends to a text of currSize bytes.
    QByteArray paddingFor(int currSize, int alignment) const;

    static QByteArray encryptOnce(KeySize level, Mode mode, const QByteArray &rawText, const QByteArray &key,
                                  const QByteArray &iv = QByteArray(), Padding padding = ISO);
    static QByteArray decryptOnce(KeySize level, Mode mode, const QByteArray &rawText, const QByteArray &key,
                                  const QByteArray &iv = QByteArray(), Padding padding = ISO);
    static QByteArray keyExpansionOnce(KeySize level, Mode mode, const QByteArray &key);
    static QByteArray stripPaddingOf(const QByteArray &rawText, Padding padding);

    // Whether this processor has the AES instructions.
    static bool hasAesInstructions();
    // The implementation every object uses from now on: AesInstructions
    // where the processor has them, unless Portable was set.
    static Implementation implementation();
    // Lets tests and benchmarks run both on one machine. Returns false, and
    // changes nothing, for AesInstructions on a processor without them.
    static bool setImplementation(Implementation implementation);

    KeySize keySize() const { return m_level; }
    Mode mode() const { return m_mode; }
    Padding padding() const { return m_padding; }
    int keyLength() const { return m_keyLen; }
    int rounds() const { return m_nr; }

private:
    static constexpr int m_nb = 4;        // words per block
    static constexpr int m_blockLen = 16; // bytes per block

    KeySize m_level;
    Mode m_mode;
    Padding m_padding;
    int m_nk;     // key words
    int m_keyLen; // key bytes
    int m_nr;     // rounds
};
