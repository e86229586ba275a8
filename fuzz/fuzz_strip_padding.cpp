// Padding removal on any bytes (a decrypted text is whatever the key made
// of it): no crash, and each scheme does exactly what its rule says; padding
// that was added comes off again, and encryption round-trips.
//
// Input: one byte choosing the key size and mode, then the text.
#include "crypto/QAESEncryption.h"
#include "FuzzSupport.h"

#include <cstdint>

namespace {

QByteArray zeroRule(QByteArray t)
{
    while (!t.isEmpty() && t.endsWith('\0'))
        t.chop(1);
    return t;
}

QByteArray pkcs7Rule(const QByteArray &t)
{
    if (t.isEmpty())
        return t;
    const int count = uchar(t.back());
    return t.left(qMax(0, t.size() - count));
}

QByteArray isoRule(const QByteArray &t)
{
    int i = t.size() - 1;
    while (i >= 0 && t[i] == '\0')
        --i;
    return i >= 0 && uchar(t[i]) == 0x80 ? t.left(i) : t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const QByteArray text(reinterpret_cast<const char *>(data + 1), int(size - 1));

    FUZZ_CHECK(QAESEncryption::stripPaddingOf(text, QAESEncryption::Zero) == zeroRule(text));
    FUZZ_CHECK(QAESEncryption::stripPaddingOf(text, QAESEncryption::PKCS7) == pkcs7Rule(text));
    FUZZ_CHECK(QAESEncryption::stripPaddingOf(text, QAESEncryption::ISO) == isoRule(text));

    // Added padding comes off again (Zero cannot tell its zeros from the text's).
    for (const auto padding : {QAESEncryption::Zero, QAESEncryption::PKCS7, QAESEncryption::ISO}) {
        const QAESEncryption aes(QAESEncryption::Aes128, QAESEncryption::ECB, padding);
        const QByteArray padded = text + aes.paddingFor(text.size(), 16);
        FUZZ_CHECK(padded.size() % 16 == 0);
        const QByteArray stripped = aes.stripPadding(padded);
        if (padding == QAESEncryption::Zero)
            FUZZ_CHECK(stripped == zeroRule(text));
        else if (padding == QAESEncryption::PKCS7 || padded.size() != text.size())
            FUZZ_CHECK(stripped == text);
    }

    // Encryption of a short text with a key and vector cut from the input.
    if (text.size() > 256)
        return 0;
    const auto level = QAESEncryption::KeySize(choice % 3);
    const auto mode = QAESEncryption::Mode(choice / 3 % 4);
    QByteArray material = text.repeated(64 / qMax(1, text.size()) + 1).left(48);
    material.append(QByteArray(48 - material.size(), '\x5a'));
    const QByteArray key = material.left(32);
    const QByteArray iv = material.mid(32, 16);
    const QAESEncryption aes(level, mode, QAESEncryption::PKCS7);
    const QByteArray cipher = aes.encrypt(text, key, iv);
    FUZZ_CHECK(cipher.size() % 16 == 0 && cipher.size() > text.size());
    FUZZ_CHECK(aes.stripPadding(aes.decrypt(cipher, key, iv)) == text);
    return 0;
}
