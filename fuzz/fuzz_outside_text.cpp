// Outside text on its way into the log and messages, and the lines of
// "history": whatever the bytes, what comes out holds no control character,
// is as short as promised, and says the whole length of what was cut; the
// UTF-8 reading gives back every valid sequence as the text it is.
#include "common/OutsideText.h"
#include "FuzzSupport.h"
#include "project/RecentFiles.h"

#include <cstdint>

namespace {

bool noControls(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    const QString escaped = OutsideText::escapedUtf8(bytes);
    FUZZ_CHECK(noControls(escaped));
    // Valid UTF-8 without controls comes back as its text.
    const QString decoded = QString::fromUtf8(bytes.constData(), bytes.size());
    if (noControls(decoded) && decoded.toUtf8() == bytes)
        FUZZ_CHECK(escaped == decoded);
    FUZZ_CHECK(noControls(OutsideText::escapedBytes(bytes)));
    FUZZ_CHECK(noControls(OutsideText::escaped(decoded)));

    for (const QString &logged : {OutsideText::forLog(bytes), OutsideText::forLog(decoded)}) {
        FUZZ_CHECK(noControls(logged));
        if (logged.size() > OutsideText::kLogCharacters) {
            FUZZ_CHECK(logged.contains(QStringLiteral(" \u2026 (")) && logged.endsWith(QStringLiteral(" bytes)")));
        }
    }
    if (OutsideText::forLog(bytes).size() > OutsideText::kLogCharacters)
        FUZZ_CHECK(OutsideText::forLog(bytes).endsWith(OutsideText::cutNote(bytes.size())));

    for (const int most : {1, 2, 5, OutsideText::kMessageCharacters}) {
        const QString excerpt = OutsideText::excerpt(bytes, most);
        FUZZ_CHECK(noControls(excerpt));
        FUZZ_CHECK(excerpt.size() <= most);
    }
    (void)OutsideText::looksLikeUtf16(bytes);

    // Whatever "history" holds, its entries are at most three paths without controls.
    for (const bool cut : {false, true}) {
        const QStringList entries = parseRecentFiles(bytes, cut);
        FUZZ_CHECK(entries.size() <= kRecentFileEntries);
        for (const QString &e : entries)
            FUZZ_CHECK(noControls(e));
    }
    return 0;
}
