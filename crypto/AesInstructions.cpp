#include "crypto/AesEngine.h"

// The block cipher on the processor's AES instructions (AES-NI). Only the
// functions below are compiled for them (a target attribute, so the rest of
// the program runs on any x86 processor), and they are reached only once
// cpuid has reported the instructions.
//
// One AESENC is a whole round, but the next round of the same block waits
// for its result; eight independent blocks in flight keep the AES unit
// busy, which is what makes ECB and the decryption of CBC and CFB fast. The
// chained modes (CBC and CFB encryption, OFB) go one block at a time by
// their nature.

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <emmintrin.h>
#include <wmmintrin.h>

#define AES_TARGET __attribute__((target("aes,sse2")))

namespace AesEngine {

namespace {

constexpr int kLanes = 8;

template<bool inverse>
AES_TARGET inline __m128i round(__m128i block, __m128i key)
{
    if constexpr (inverse)
        return _mm_aesdec_si128(block, key);
    else
        return _mm_aesenc_si128(block, key);
}

template<bool inverse>
AES_TARGET inline __m128i lastRound(__m128i block, __m128i key)
{
    if constexpr (inverse)
        return _mm_aesdeclast_si128(block, key);
    else
        return _mm_aesenclast_si128(block, key);
}

AES_TARGET inline __m128i loadBlock(const u8 *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

AES_TARGET inline void storeBlock(u8 *p, __m128i block)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), block);
}

// The rounds are a template argument so that every loop below unrolls and
// the blocks stay in registers.
template<int nr, bool inverse>
AES_TARGET void transform(const u8 *keyBytes, const u8 *in, u8 *out, std::size_t blocks)
{
    __m128i rk[nr + 1];
#pragma GCC unroll 15
    for (int r = 0; r <= nr; ++r)
        rk[r] = _mm_load_si128(reinterpret_cast<const __m128i *>(keyBytes + 16 * r));

    std::size_t i = 0;
    for (; i + kLanes <= blocks; i += kLanes) {
        __m128i b[kLanes];
#pragma GCC unroll 8
        for (int k = 0; k < kLanes; ++k)
            b[k] = _mm_xor_si128(loadBlock(in + 16 * (i + k)), rk[0]);
#pragma GCC unroll 14
        for (int r = 1; r < nr; ++r) {
#pragma GCC unroll 8
            for (int k = 0; k < kLanes; ++k)
                b[k] = round<inverse>(b[k], rk[r]);
        }
#pragma GCC unroll 8
        for (int k = 0; k < kLanes; ++k)
            storeBlock(out + 16 * (i + k), lastRound<inverse>(b[k], rk[nr]));
    }
    for (; i < blocks; ++i) {
        __m128i b = _mm_xor_si128(loadBlock(in + 16 * i), rk[0]);
#pragma GCC unroll 14
        for (int r = 1; r < nr; ++r)
            b = round<inverse>(b, rk[r]);
        storeBlock(out + 16 * i, lastRound<inverse>(b, rk[nr]));
    }
}

template<bool inverse>
AES_TARGET void transformAny(const u8 *keyBytes, int nr, const u8 *in, u8 *out, std::size_t blocks)
{
    switch (nr) {
    case 12:
        transform<12, inverse>(keyBytes, in, out, blocks);
        break;
    case 14:
        transform<14, inverse>(keyBytes, in, out, blocks);
        break;
    default:
        transform<10, inverse>(keyBytes, in, out, blocks);
        break;
    }
}

void encryptBlocks(const Schedule &ks, const u8 *in, u8 *out, std::size_t blocks)
{
    transformAny<false>(ks.encBytes, ks.nr, in, out, blocks);
}

// AESDEC is a round of the equivalent inverse cipher, so it takes the
// decryption keys as they are.
void decryptBlocks(const Schedule &ks, const u8 *in, u8 *out, std::size_t blocks)
{
    transformAny<true>(ks.decBytes, ks.nr, in, out, blocks);
}

bool processorHasAes()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    return (ecx & bit_AES) && (edx & bit_SSE2);
}

} // namespace

const Engine *aesInstructionsEngine()
{
    static constexpr Engine engine{&encryptBlocks, &decryptBlocks};
    static const bool available = processorHasAes();
    return available ? &engine : nullptr;
}

} // namespace AesEngine

#else

namespace AesEngine {

const Engine *aesInstructionsEngine()
{
    return nullptr;
}

} // namespace AesEngine

#endif
