// Hexadecimal text to bytes and back. strHex reads any text without a crash,
// byte for byte as its rule says, and the two conversions undo each other.
#include "delivery/FirmwareImage.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <string>

namespace {

int digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The rule, pair by pair: not beginning with a digit gives 0x00, a second
// character that is not a digit gives the first digit alone.
QByteArray byRule(const std::string &text)
{
    QByteArray out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        out.append(char(high < 0 ? 0 : low < 0 ? high : high * 16 + low));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const QByteArray bytes = Firmware::strHex(text);
    FUZZ_CHECK(bytes == byRule(text));

    // The same input as bytes: written as text and read back unchanged.
    const QByteArray raw(reinterpret_cast<const char *>(data), int(size));
    const std::string hex = Firmware::hexStr(raw);
    FUZZ_CHECK(hex.size() == 2 * size);
    for (const char c : hex)
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    FUZZ_CHECK(Firmware::strHex(hex) == raw);
    return 0;
}
