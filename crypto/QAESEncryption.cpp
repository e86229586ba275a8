#include "QAESEncryption.h"

#include <array>
#include <cstdint>
#include <cstring>

// The cipher works on 32-bit big-endian column words with the usual
// table-driven round (SubBytes, ShiftRows and MixColumns folded into four
// lookups per column), so a firmware image of megabytes takes milliseconds.
// Every table is derived at compile time from the field arithmetic of
// FIPS-197, so there is no hand-typed table to get wrong.

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

constexpr u8 xtime(u8 x)
{
    return u8((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr u8 gmul(u8 a, u8 b)
{
    u8 p = 0;
    while (b) {
        if (b & 1)
            p ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return p;
}

constexpr u8 rotl8(u8 x, int n)
{
    return u8((x << n) | (x >> (8 - n)));
}

struct Tables
{
    std::array<u8, 256> sbox{};
    std::array<u8, 256> invSbox{};
    std::array<u32, 256> te[4]{};
    std::array<u32, 256> td[4]{};
};

constexpr u32 ror8(u32 w)
{
    return (w >> 8) | (w << 24);
}

constexpr Tables makeTables()
{
    Tables t;
    for (int x = 0; x < 256; ++x) {
        // Multiplicative inverse in GF(2^8) as x^254 (0 maps to 0), then the
        // affine transform of FIPS-197 5.1.1.
        u8 inv = 1;
        u8 base = u8(x);
        for (int e = 254; e; e >>= 1) {
            if (e & 1)
                inv = gmul(inv, base);
            base = gmul(base, base);
        }
        if (x == 0)
            inv = 0;
        const u8 s = u8(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^ rotl8(inv, 3) ^ rotl8(inv, 4) ^ 0x63);
        t.sbox[std::size_t(x)] = s;
        t.invSbox[s] = u8(x);
    }
    for (int x = 0; x < 256; ++x) {
        const u8 s = t.sbox[std::size_t(x)];
        const u8 i = t.invSbox[std::size_t(x)];
        u32 e = (u32(gmul(s, 2)) << 24) | (u32(s) << 16) | (u32(s) << 8) | u32(gmul(s, 3));
        u32 d = (u32(gmul(i, 14)) << 24) | (u32(gmul(i, 9)) << 16) | (u32(gmul(i, 13)) << 8) | u32(gmul(i, 11));
        for (int k = 0; k < 4; ++k) {
            t.te[k][std::size_t(x)] = e;
            t.td[k][std::size_t(x)] = d;
            e = ror8(e);
            d = ror8(d);
        }
    }
    return t;
}

constexpr Tables T = makeTables();
static_assert(T.sbox[0x00] == 0x63 && T.sbox[0x01] == 0x7c && T.sbox[0x53] == 0xed && T.sbox[0xff] == 0x16,
              "S-box of FIPS-197 5.1.1");
static_assert(T.invSbox[0x00] == 0x52 && T.invSbox[0x63] == 0x00, "inverse S-box of FIPS-197 5.3.2");

// Entry j is used for the key word i with i / Nk == j.
constexpr u8 kRcon[14] = {0x8d, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36, 0x6c, 0xd8, 0xab};

constexpr int kMaxWords = 4 * (14 + 1);

inline u32 load(const u8 *p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

inline void store(u8 *p, u32 w)
{
    p[0] = u8(w >> 24);
    p[1] = u8(w >> 16);
    p[2] = u8(w >> 8);
    p[3] = u8(w);
}

inline u32 subWord(u32 w)
{
    return (u32(T.sbox[w >> 24]) << 24) | (u32(T.sbox[(w >> 16) & 0xff]) << 16) | (u32(T.sbox[(w >> 8) & 0xff]) << 8)
        | u32(T.sbox[w & 0xff]);
}

// Round keys of one call, expanded once and used for every block.
struct Schedule
{
    u32 w[kMaxWords];
    int nr = 0;
};

// KeyExpansion of FIPS-197 5.2; the key holds at least 4 * nk bytes.
void expandKey(Schedule &ks, const u8 *key, int nk, int nr)
{
    ks.nr = nr;
    const int total = 4 * (nr + 1);
    for (int i = 0; i < nk; ++i)
        ks.w[i] = load(key + 4 * i);
    for (int i = nk; i < total; ++i) {
        u32 temp = ks.w[i - 1];
        if (i % nk == 0)
            temp = subWord((temp << 8) | (temp >> 24)) ^ (u32(kRcon[i / nk]) << 24);
        else if (nk > 6 && i % nk == 4)
            temp = subWord(temp);
        ks.w[i] = ks.w[i - nk] ^ temp;
    }
}

// The equivalent inverse cipher of FIPS-197 5.3.5: round keys in reverse
// order, InvMixColumns applied to all but the first and the last.
void invertSchedule(Schedule &dk, const Schedule &ek)
{
    const int nr = ek.nr;
    dk.nr = nr;
    for (int r = 0; r <= nr; ++r)
        for (int c = 0; c < 4; ++c)
            dk.w[4 * r + c] = ek.w[4 * (nr - r) + c];
    for (int i = 4; i < 4 * nr; ++i) {
        const u32 w = dk.w[i];
        dk.w[i] = T.td[0][T.sbox[w >> 24]] ^ T.td[1][T.sbox[(w >> 16) & 0xff]] ^ T.td[2][T.sbox[(w >> 8) & 0xff]]
            ^ T.td[3][T.sbox[w & 0xff]];
    }
}

// Cipher (FIPS-197 5.1) or, with the tables and schedule of the inverse,
// the equivalent InvCipher (5.3.5) on one block; in and out may be
// the same. The two differ only in their tables and in the direction of
// ShiftRows: row r of column c comes from column c + r (Cipher) or c - r
// (InvCipher), so `step` is 1 or 3. The column loops are unrolled so that
// the state stays in registers (a rolled loop runs at under half the speed).
template<int step>
void transformBlock(const Schedule &ks, const std::array<u32, 256> (&t)[4], const std::array<u8, 256> &s,
                    const u8 *in, u8 *out)
{
    const u32 *rk = ks.w;
    u32 st[4];
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
        st[c] = load(in + 4 * c) ^ rk[c];
    for (int r = 1; r < ks.nr; ++r) {
        rk += 4;
        u32 n[4];
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
            n[c] = t[0][st[c] >> 24] ^ t[1][(st[(c + step) % 4] >> 16) & 0xff] ^ t[2][(st[(c + 2) % 4] >> 8) & 0xff]
                ^ t[3][st[(c + 3 * step) % 4] & 0xff] ^ rk[c];
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
            st[c] = n[c];
    }
    rk += 4;
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
        const u32 w = (u32(s[st[c] >> 24]) << 24) | (u32(s[(st[(c + step) % 4] >> 16) & 0xff]) << 16)
            | (u32(s[(st[(c + 2) % 4] >> 8) & 0xff]) << 8) | u32(s[st[(c + 3 * step) % 4] & 0xff]);
        store(out + 4 * c, w ^ rk[c]);
    }
}

inline void encryptBlock(const Schedule &ks, const u8 *in, u8 *out)
{
    transformBlock<1>(ks, T.te, T.sbox, in, out);
}

// With the schedule of invertSchedule.
inline void decryptBlock(const Schedule &dk, const u8 *in, u8 *out)
{
    transformBlock<3>(dk, T.td, T.invSbox, in, out);
}

// What every operation checks first: a vector of one block where the mode
// uses one, a key of the full length. Then the key is expanded.
bool startSchedule(Schedule &ks, bool needsVector, const QByteArray &key, const QByteArray &iv, int nk, int nr)
{
    if (needsVector && (iv.isNull() || iv.size() != 16))
        return false;
    if (key.size() < 4 * nk)
        return false;
    expandKey(ks, reinterpret_cast<const u8 *>(key.constData()), nk, nr);
    return true;
}

// dst[i] ^= src[i] for n bytes.
inline void xorInto(u8 *dst, const u8 *src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] ^= src[i];
}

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
    case Aes128:
    default:
        m_nk = 4;
        m_nr = 10;
        break;
    }
    m_keyLen = 4 * m_nk;
}

QByteArray QAESEncryption::keyExpansion(const QByteArray &key) const
{
    if (key.size() < m_keyLen)
        return QByteArray();
    Schedule ks;
    expandKey(ks, bytes(key), m_nk, m_nr);
    QByteArray out((m_nr + 1) * m_blockLen, Qt::Uninitialized);
    for (int i = 0; i < 4 * (m_nr + 1); ++i)
        store(bytes(out) + 4 * i, ks.w[i]);
    return out;
}

QByteArray QAESEncryption::paddingFor(int currSize, int alignment) const
{
    if (alignment <= 0)
        return QByteArray();
    int n = (alignment - currSize % alignment) % alignment;
    switch (m_padding) {
    case Zero:
        return QByteArray(n, '\0');
    case PKCS7:
        if (n == 0)
            n = alignment;
        return QByteArray(n, char(n));
    case ISO:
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

    const QByteArray pad = paddingFor(rawText.size(), m_blockLen);
    QByteArray out;
    out.reserve(rawText.size() + pad.size());
    out.append(rawText).append(pad);
    u8 *p = bytes(out);
    const int blocks = out.size() / m_blockLen;

    u8 chain[16];
    if (m_mode != ECB)
        std::memcpy(chain, iv.constData(), 16);
    for (int b = 0; b < blocks; ++b, p += 16) {
        switch (m_mode) {
        case ECB:
            encryptBlock(ks, p, p);
            break;
        case CBC:
            xorInto(p, chain, 16);
            encryptBlock(ks, p, p);
            std::memcpy(chain, p, 16);
            break;
        case CFB:
            encryptBlock(ks, chain, chain);
            xorInto(p, chain, 16);
            std::memcpy(chain, p, 16);
            break;
        case OFB:
            encryptBlock(ks, chain, chain);
            xorInto(p, chain, 16);
            break;
        }
    }
    return out;
}

QByteArray QAESEncryption::decrypt(const QByteArray &rawText, const QByteArray &key, const QByteArray &iv) const
{
    Schedule ks;
    if (!startSchedule(ks, m_mode != ECB, key, iv, m_nk, m_nr))
        return QByteArray();

    if (m_mode == ECB || m_mode == CBC) {
        // A partial last block has nothing to invert; it is left out.
        QByteArray out = rawText.left(rawText.size() - rawText.size() % m_blockLen);
        Schedule dk;
        invertSchedule(dk, ks);
        u8 *p = bytes(out);
        const int blocks = out.size() / m_blockLen;
        u8 chain[16];
        u8 cipher[16];
        if (m_mode == CBC)
            std::memcpy(chain, iv.constData(), 16);
        for (int b = 0; b < blocks; ++b, p += 16) {
            if (m_mode == CBC)
                std::memcpy(cipher, p, 16);
            decryptBlock(dk, p, p);
            if (m_mode == CBC) {
                xorInto(p, chain, 16);
                std::memcpy(chain, cipher, 16);
            }
        }
        return out;
    }

    // CFB and OFB rebuild the key stream with the forward cipher; a partial
    // last block takes as many stream bytes as it has.
    QByteArray out = rawText;
    u8 *p = bytes(out);
    u8 chain[16];
    std::memcpy(chain, iv.constData(), 16);
    for (int done = 0; done < out.size(); done += 16, p += 16) {
        const int n = qMin(16, out.size() - done);
        encryptBlock(ks, chain, chain);
        if (m_mode == CFB) {
            u8 cipher[16];
            std::memcpy(cipher, p, size_t(n));
            xorInto(p, chain, n);
            std::memcpy(chain, cipher, size_t(n));
        } else {
            xorInto(p, chain, n);
        }
    }
    return out;
}

QByteArray QAESEncryption::stripPadding(const QByteArray &rawText) const
{
    return stripPaddingOf(rawText, m_padding);
}

QByteArray QAESEncryption::stripPaddingOf(const QByteArray &rawText, Padding padding)
{
    if (rawText.isEmpty())
        return rawText;
    QByteArray out = rawText;
    switch (padding) {
    case Zero: {
        int n = out.size();
        while (n > 0 && out.at(n - 1) == '\0')
            --n;
        out.truncate(n);
        break;
    }
    case PKCS7:
        out.chop(int(u8(out.at(out.size() - 1))));
        break;
    case ISO: {
        int i = out.size() - 1;
        while (i >= 0 && out.at(i) == '\0')
            --i;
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
    return QAESEncryption(level, mode, ISO).keyExpansion(key);
}
