// The block cipher under QAESEncryption, in two implementations that give
// the same bytes: portable code (AesPortable.cpp) and the processor's AES
// instructions (AesInstructions.cpp), the second only where the processor
// has them. The modes and the padding are built once, in QAESEncryption.cpp,
// on the two operations of an engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace AesEngine {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

constexpr int kMaxRounds = 14;
constexpr int kMaxWords = 4 * (kMaxRounds + 1);

// The round keys of one call, expanded once and used for every block, in
// the two forms the engines read: 32-bit big-endian words and their bytes.
// The decryption keys are those of the equivalent inverse cipher (round
// keys reversed, InvMixColumns applied to all but the first and the last),
// which is also what the processor's decryption instructions take.
struct Schedule
{
    u32 enc[kMaxWords];
    u32 dec[kMaxWords];
    alignas(16) u8 encBytes[16 * (kMaxRounds + 1)];
    alignas(16) u8 decBytes[16 * (kMaxRounds + 1)];
    int nr = 0;
};

// KeyExpansion: fills the encryption keys from the first 4 * nk key bytes.
void expandKey(Schedule &ks, const u8 *key, int nk, int nr);
// Fills the decryption keys from the encryption keys.
void invertSchedule(Schedule &ks);

// Cipher (encrypt) or InvCipher (decrypt) on each of `blocks` 16-byte
// blocks; in and out are the same or do not overlap.
struct Engine
{
    void (*encrypt)(const Schedule &ks, const u8 *in, u8 *out, std::size_t blocks);
    void (*decrypt)(const Schedule &ks, const u8 *in, u8 *out, std::size_t blocks);
};

const Engine &portableEngine();
// Null where the processor lacks the AES instructions (or is not x86).
const Engine *aesInstructionsEngine();

} // namespace AesEngine
