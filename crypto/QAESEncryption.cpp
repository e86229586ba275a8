/*
 * Turns byte arrays into AES ciphertext and back, one self-contained call at a time. Each cipher
 * call checks key and vector, expands the key into a schedule on its own stack, picks an engine
 * once and runs the mode's chaining over 16-byte blocks. Encryption pads the text first, while
 * decryption leaves the padding for a separate strip call. The objects hold only settings; the one
 * state shared by the whole process is the flag that forces portable code.
 */
#include "crypto/QAESEncryption.h"

#include "crypto/AesEngine.h"

#include <atomic>
#include <cstring>

// The modes and the padding, built on the two block operations of an
// engine (AesEngine.h): the processor's AES instructions where it has them,
// portable code elsewhere.

namespace {

using AesEngine::Engine;
using AesEngine::Schedule;
using AesEngine::u8;

// Starts false, so the processor's instructions are used from the first call. It guards no other
// data, which is why relaxed ordering is enough.
std::atomic<bool> portableForced{false};

// Chosen anew at each call. A caller that runs several steps keeps the returned reference, so a
// change of the flag halfway cannot switch its engine.
const Engine &engine()
{
    const Engine *hardware = AesEngine::aesInstructionsEngine();
    return hardware && !portableForced.load(std::memory_order_relaxed) ? *hardware : AesEngine::portableEngine();
}

// What every operation checks first: a vector of one block where the mode
// uses one, a key of the full length. Then the key is expanded.
bool startSchedule(Schedule &ks, bool needsVector, const QByteArray &key, const QByteArray &iv, int nk, int nr)
{
    if (needsVector && (iv.isNull() || iv.size() != 16))
        return false;
    if (key.size() < 4 * nk)
        return false;
    AesEngine::expandKey(ks, reinterpret_cast<const u8 *>(key.constData()), nk, nr);
    return true;
}

// dst[i] = a[i] ^ b[i] for n bytes; dst may be a or b.
inline void xorBytes(u8 *dst, const u8 *a, const u8 *b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = u8(a[i] ^ b[i]);
}

// data() detaches a shared array, so writes through this pointer reach only this array; the const
// overload below reads without a copy.
inline u8 *bytes(QByteArray &a)
{
    return reinterpret_cast<u8 *>(a.data());
}

inline const u8 *bytes(const QByteArray &a)
{
    return reinterpret_cast<const u8 *>(a.constData());
}

} // namespace

QAESEncryption::QAESEncryption(KeySize level, Mode mode, Padding padding, QObject *parent)
    : QObject(parent)
    , m_level(level)
    , m_mode(mode)
    , m_padding(padding)
{
    switch (level) {
    case Aes192:
        m_nk = 6;
        m_nr = 12;
        break;
    case Aes256:
        m_nk = 8;
        m_nr = 14;
        break;
    // A level outside the enum is treated as Aes128.
    case Aes128:
    default:
        m_nk = 4;
        m_nr = 10;
        break;
    }
    // Gives 16, 24 or 32 bytes, and must follow the switch that sets m_nk.
    m_keyLen = 4 * m_nk;
}

QByteArray QAESEncryption::keyExpansion(const QByteArray &key) const
{
    if (key.size() < m_keyLen)
        return QByteArray();
    Schedule ks;
    AesEngine::expandKey(ks, bytes(key), m_nk, m_nr);
    // Round key 0 is included: 11 x 16 = 176 bytes for Aes128, 240 for Aes256.
    return QByteArray(reinterpret_cast<const char *>(ks.encBytes), (m_nr + 1) * m_blockLen);
}

QByteArray QAESEncryption::paddingFor(int currSize, int alignment) const
{
    if (alignment <= 0)
        return QByteArray();
    // The bytes missing to the next boundary: size 20 with alignment 16 gives 12. For size 32 the
    // inner result is 16, which the outer remainder turns into 0.
    int n = (alignment - currSize % alignment) % alignment;
    switch (m_padding) {
    case Zero:
        return QByteArray(n, '\0');
    case PKCS7:
        // PKCS7 always adds at least one byte, since stripping reads the last byte as a count: an
        // aligned text gets a full block of 16 bytes, each 0x10.
        if (n == 0)
            n = alignment;
        return QByteArray(n, char(n));
    case ISO:
        // Without this return the 0x80 byte would still be added, and an aligned text would no
        // longer end on a block boundary.
        if (n == 0)
            return QByteArray();
        return QByteArray(1, char(0x80)) + QByteArray(n - 1, '\0');
    }
    return QByteArray();
}

QByteArray QAESEncryption::encrypt(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv) const
{
    Schedule ks;
    if (!startSchedule(ks, m_mode != ECB, key, iv, m_nk, m_nr))
        return QByteArray();
    const Engine &e = engine();

    // The whole blocks are read where they are; the partial last one and
    // the padding (together none or one block) are put together apart.
    const int whole = rawText.size() / m_blockLen;
    const int rest = rawText.size() % m_blockLen;
    const QByteArray pad = paddingFor(rawText.size(), m_blockLen);
    Q_ASSERT(rest + pad.size() == 0 || rest + pad.size() == m_blockLen);
    // 20 bytes with ISO give whole 1, rest 4, pad 12 and so 2 blocks; 32 bytes with PKCS7 give
    // whole 2, rest 0, pad 16 and so 3.
    const int blocks = whole + (rest + pad.size()) / m_blockLen;
    u8 last[16];
    std::memcpy(last, rawText.constData() + whole * m_blockLen, size_t(rest));
    std::memcpy(last + rest, pad.constData(), size_t(pad.size()));
    const u8 *in = bytes(rawText);
    // Only index whole, the block after the last full one, comes from the local buffer; the loops
    // reach it only when blocks exceeds whole.
    auto plainBlock = [&](int b) { return b < whole ? in + b * m_blockLen : last; };

    // Left uninitialized because each mode below writes all of its blocks.
    QByteArray out(blocks * m_blockLen, Qt::Uninitialized);
    u8 *o = bytes(out);
    u8 chain[16];
    if (m_mode != ECB)
        std::memcpy(chain, iv.constData(), 16);
    switch (m_mode) {
    case ECB:
        e.encrypt(ks, in, o, size_t(whole));
        if (blocks > whole)
            e.encrypt(ks, last, o + whole * m_blockLen, 1);
        break;
    case CBC:
        for (int b = 0; b < blocks; ++b, o += 16) {
            // chain holds the previous cipher block, the vector at first, so each block depends on
            // the one before and they are encrypted one by one.
            xorBytes(chain, chain, plainBlock(b), 16);
            e.encrypt(ks, chain, chain, 1);
            std::memcpy(o, chain, 16);
        }
        break;
    case CFB:
        for (int b = 0; b < blocks; ++b, o += 16) {
            // The previous cipher block is encrypted first and the text mixed in afterwards; the
            // result is both output and next input.
            e.encrypt(ks, chain, chain, 1);
            xorBytes(chain, chain, plainBlock(b), 16);
            std::memcpy(o, chain, 16);
        }
        break;
    case OFB:
        for (int b = 0; b < blocks; ++b, o += 16) {
            e.encrypt(ks, chain, chain, 1);
            // The text goes into the output only. chain stays pure key stream, fed back into the
            // cipher without ever depending on the text.
            xorBytes(o, chain, plainBlock(b), 16);
        }
        break;
    }
    return out;
}

bool QAESEncryption::encryptBlocks(const char *in, char *out, qsizetype blocks, const QByteArray &key) const
{
    Schedule ks;
    if (m_mode != ECB || !startSchedule(ks, false, key, QByteArray(), m_nk, m_nr))
        return false;
    // A zero or negative count succeeds and writes nothing; converted to size_t, a negative one
    // would become a huge length.
    if (blocks > 0)
        engine().encrypt(ks, reinterpret_cast<const u8 *>(in), reinterpret_cast<u8 *>(out), std::size_t(blocks));
    return true;
}

QByteArray QAESEncryption::decrypt(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv) const
{
    Schedule ks;
    if (!startSchedule(ks, m_mode != ECB, key, iv, m_nk, m_nr))
        return QByteArray();
    const Engine &e = engine();
    const u8 *in = bytes(rawText);
    const u8 *vector = bytes(iv);

    if (m_mode == ECB || m_mode == CBC) {
        // A partial last block has nothing to invert; it is left out.
        const int blocks = rawText.size() / m_blockLen;
        QByteArray out(blocks * m_blockLen, Qt::Uninitialized);
        u8 *o = bytes(out);
        // Changes the schedule in place for e.decrypt. CFB and OFB, which need the forward cipher,
        // must not get here.
        AesEngine::invertSchedule(ks);
        e.decrypt(ks, in, o, size_t(blocks));
        // Every block is decrypted first, then mixed with the cipher block before it: for 3
        // blocks, the vector goes into the first and 32 bytes of input into the other two. This
        // needs the input intact, hence the separate output. With no blocks, blocks - 1 would wrap
        // to a huge length.
        if (m_mode == CBC && blocks > 0) {
            xorBytes(o, o, vector, 16);
            xorBytes(o + 16, o + 16, in, size_t(blocks - 1) * 16);
        }
        return out;
    }

    // CFB and OFB rebuild the key stream with the forward cipher; a partial
    // last block takes as many stream bytes as it has.
    const int whole = rawText.size() / m_blockLen;
    const int rest = rawText.size() % m_blockLen;
    QByteArray out(rawText.size(), Qt::Uninitialized);
    u8 *o = bytes(out);
    u8 stream[16];
    if (m_mode == CFB) {
        // The stream block of cipher block k is E(cipher block k - 1), E(iv)
        // for the first: known up front, so encrypted all at once.
        if (whole > 0) {
            // The output serves as the key stream buffer. For 40 bytes, whole is 2: E(iv) and
            // E(block 0) fill 32 bytes, the input is mixed in, and the 8 left use E(block 1)
            // below.
            e.encrypt(ks, vector, o, 1);
            e.encrypt(ks, in, o + 16, size_t(whole - 1));
            xorBytes(o, o, in, size_t(whole) * 16);
        }
        if (rest > 0) {
            e.encrypt(ks, whole > 0 ? in + (whole - 1) * 16 : vector, stream, 1);
            xorBytes(o + whole * 16, in + whole * 16, stream, size_t(rest));
        }
        return out;
    }
    std::memcpy(stream, vector, 16);
    for (int done = 0; done < rawText.size(); done += 16) {
        e.encrypt(ks, stream, stream, 1);
        // The last step is cut to what remains: 40 bytes are taken as 16, 16 and 8.
        xorBytes(o + done, in + done, stream, size_t(qMin(16, rawText.size() - done)));
    }
    return out;
}

QByteArray QAESEncryption::stripPadding(const QByteArray &rawText) const
{
    return stripPaddingOf(rawText, m_padding);
}

QByteArray QAESEncryption::stripPaddingOf(const QByteArray &rawText, Padding padding)
{
    // Also protects the PKCS7 case, which reads the last byte.
    if (rawText.isEmpty())
        return rawText;
    QByteArray out = rawText;
    switch (padding) {
    case Zero: {
        int n = out.size();
        // Zero padding records no length, so zeros that ended the text itself are removed too.
        while (n > 0 && out.at(n - 1) == '\0')
            --n;
        out.truncate(n);
        break;
    }
    case PKCS7:
        // The cast to u8 keeps a byte of 0x80 or more from becoming a negative count.
        out.chop(int(u8(out.at(out.size() - 1))));
        break;
    case ISO: {
        int i = out.size() - 1;
        while (i >= 0 && out.at(i) == '\0')
            --i;
        // Cuts at the marker, dropping it with the zeros after it; a text without one comes back
        // whole.
        if (i >= 0 && u8(out.at(i)) == 0x80)
            out.truncate(i);
        break;
    }
    }
    return out;
}

QByteArray QAESEncryption::encryptOnce(KeySize level, Mode mode, const QByteArray &rawText, const QByteArray &key,
                                       const QByteArray &iv, Padding padding)
{
    return QAESEncryption(level, mode, padding).encrypt(rawText, key, iv);
}

QByteArray QAESEncryption::decryptOnce(KeySize level, Mode mode, const QByteArray &rawText, const QByteArray &key,
                                       const QByteArray &iv, Padding padding)
{
    return QAESEncryption(level, mode, padding).decrypt(rawText, key, iv);
}

QByteArray QAESEncryption::keyExpansionOnce(KeySize level, Mode mode, const QByteArray &key)
{
    // Mode and padding play no part in the expansion; ISO only fills the constructor's argument.
    return QAESEncryption(level, mode, ISO).keyExpansion(key);
}

bool QAESEncryption::hasAesInstructions()
{
    return AesEngine::aesInstructionsEngine() != nullptr;
}

QAESEncryption::Implementation QAESEncryption::implementation()
{
    // Compares addresses, so it reports what engine() would pick now, whether portable code was
    // forced or is all there is.
    return &engine() == &AesEngine::portableEngine() ? Portable : AesInstructions;
}

bool QAESEncryption::setImplementation(Implementation implementation)
{
    if (implementation == AesInstructions && !hasAesInstructions())
        return false;
    portableForced.store(implementation == Portable, std::memory_order_relaxed);
    return true;
}
