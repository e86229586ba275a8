#include "crypto/AesEngine.h"

#include <array>

// The cipher works on 32-bit big-endian column words with the usual
// table-driven round (SubBytes, ShiftRows and MixColumns folded into four
// lookups per column), so a firmware image of megabytes takes milliseconds
// on any processor. Every table is derived at compile time from the field
// arithmetic of FIPS-197, so there is no hand-typed table to get wrong.

namespace AesEngine {

namespace {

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

// Cipher (FIPS-197 5.1) or, with the tables and schedule of the inverse,
// the equivalent InvCipher (5.3.5) on one block; in and out may be
// the same. The two differ only in their tables and in the direction of
// ShiftRows: row r of column c comes from column c + r (Cipher) or c - r
// (InvCipher), so `step` is 1 or 3. The column loops are unrolled so that
// the state stays in registers (a rolled loop runs at under half the speed).
template<int step>
void transformBlock(const u32 *rk, int nr, const std::array<u32, 256> (&t)[4], const std::array<u8, 256> &s,
                    const u8 *in, u8 *out)
{
    u32 st[4];
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
        st[c] = load(in + 4 * c) ^ rk[c];
    for (int r = 1; r < nr; ++r) {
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

void encryptBlocks(const Schedule &ks, const u8 *in, u8 *out, std::size_t blocks)
{
    for (std::size_t b = 0; b < blocks; ++b)
        transformBlock<1>(ks.enc, ks.nr, T.te, T.sbox, in + 16 * b, out + 16 * b);
}

void decryptBlocks(const Schedule &ks, const u8 *in, u8 *out, std::size_t blocks)
{
    for (std::size_t b = 0; b < blocks; ++b)
        transformBlock<3>(ks.dec, ks.nr, T.td, T.invSbox, in + 16 * b, out + 16 * b);
}

void storeWords(u8 *out, const u32 *words, int count)
{
    for (int i = 0; i < count; ++i)
        store(out + 4 * i, words[i]);
}

} // namespace

// KeyExpansion of FIPS-197 5.2; the key holds at least 4 * nk bytes.
void expandKey(Schedule &ks, const u8 *key, int nk, int nr)
{
    ks.nr = nr;
    const int total = 4 * (nr + 1);
    for (int i = 0; i < nk; ++i)
        ks.enc[i] = load(key + 4 * i);
    for (int i = nk; i < total; ++i) {
        u32 temp = ks.enc[i - 1];
        if (i % nk == 0)
            temp = subWord((temp << 8) | (temp >> 24)) ^ (u32(kRcon[i / nk]) << 24);
        else if (nk > 6 && i % nk == 4)
            temp = subWord(temp);
        ks.enc[i] = ks.enc[i - nk] ^ temp;
    }
    storeWords(ks.encBytes, ks.enc, total);
}

// The equivalent inverse cipher of FIPS-197 5.3.5.
void invertSchedule(Schedule &ks)
{
    const int nr = ks.nr;
    for (int r = 0; r <= nr; ++r)
        for (int c = 0; c < 4; ++c)
            ks.dec[4 * r + c] = ks.enc[4 * (nr - r) + c];
    for (int i = 4; i < 4 * nr; ++i) {
        const u32 w = ks.dec[i];
        ks.dec[i] = T.td[0][T.sbox[w >> 24]] ^ T.td[1][T.sbox[(w >> 16) & 0xff]] ^ T.td[2][T.sbox[(w >> 8) & 0xff]]
            ^ T.td[3][T.sbox[w & 0xff]];
    }
    storeWords(ks.decBytes, ks.dec, 4 * (nr + 1));
}

const Engine &portableEngine()
{
    static constexpr Engine engine{&encryptBlocks, &decryptBlocks};
    return engine;
}

} // namespace AesEngine
