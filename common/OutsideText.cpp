/*
 * Turns UTF-16 or UTF-8 input into escaped text one character at a time. The walkers decode and
 * feed an Output, which escapes controls and refuses a piece that would pass its limit. A walker
 * stops at the first refusal and returns false, which is how forLog() and excerpt() learn that the
 * text was cut and add their mark. The escaped functions use an Output without a limit, which
 * never refuses.
 */
#include "common/OutsideText.h"

#include <QCoreApplication>

#include <algorithm>

namespace OutsideText {

namespace {

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

const char hexDigits[] = "0123456789abcdef";

// The escaped text, piece by piece, up to a number of characters: a piece
// (an escape, a character outside the basic plane) is never split.
class Output
{
public:
    explicit Output(int limit) : m_limit(limit) { m_text.reserve(limit < 0 ? 64 : std::min(limit, 1024)); }

    bool put(char32_t c)
    {
        // Controls end below 0xa0, so the cast to one byte loses nothing.
        if (isControl(c))
            return escape(uchar(c));
        if (c > 0xffff) {
            if (!room(2))
                return false;
            m_text += QChar(QChar::highSurrogate(c));
            m_text += QChar(QChar::lowSurrogate(c));
            return true;
        }
        if (!room(1))
            return false;
        m_text += QChar(char16_t(c));
        return true;
    }

    bool escape(uchar byte)
    {
        if (!room(4))
            return false;
        m_text += QLatin1String("\\x");
        m_text += QLatin1Char(hexDigits[byte >> 4]);
        m_text += QLatin1Char(hexDigits[byte & 15]);
        return true;
    }

    QString take() { return std::move(m_text); }

private:
    // A negative limit means none. With a limit of 256 and 253 characters written, an escape (4)
    // is refused and the walk ends there, so a cut text can be up to 3 characters short of the
    // limit.
    bool room(int n) const { return m_limit < 0 || m_text.size() + n <= m_limit; }

    int m_limit;
    QString m_text;
};

// Walks a UTF-16 text; false when the output had no room for all of it.
bool walk(QStringView text, Output &out)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate without its partner is no pair: it goes to put() alone and is written as the
        // single unit it is.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (!out.put(QChar::surrogateToUcs4(c, text[i + 1])))
                return false;
            ++i;
        } else if (!out.put(c.unicode())) {
            return false;
        }
    }
    return true;
}

// The length of a valid UTF-8 sequence at p (with its code point), or 0.
int sequenceAt(const uchar *p, qsizetype left, char32_t *code)
{
    const uchar b = p[0];
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    int length;
    char32_t c;
    uchar low = 0x80, high = 0xbf; // the bounds of the second byte
    // 0x80 to 0xbf only continue a sequence, and 0xc0 and 0xc1 could only begin overlong forms of
    // ASCII, so none of them starts one.
    if (b >= 0xc2 && b <= 0xdf) {
        length = 2;
        c = b & 0x1f;
    } else if (b >= 0xe0 && b <= 0xef) {
        length = 3;
        c = b & 0x0f;
        if (b == 0xe0)
            low = 0xa0; // overlong
        else if (b == 0xed)
            high = 0x9f; // surrogates
    } else if (b >= 0xf0 && b <= 0xf4) {
        length = 4;
        c = b & 0x07;
        if (b == 0xf0)
            low = 0x90; // overlong
        else if (b == 0xf4)
            high = 0x8f; // beyond U+10FFFF
    } else {
        return 0;
    }
    // The length is compared first, so that p[1] and the bytes after it are not read past the end.
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xc0) != 0x80)
            return 0;
        // Each further byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
        c = (c << 6) | (p[k] & 0x3f);
    }
    *code = c;
    return length;
}

bool walkUtf8(const QByteArray &bytes, Output &out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        char32_t code = 0;
        const int length = sequenceAt(p + i, size - i, &code);
        if (length == 0) {
            if (!out.escape(p[i]))
                return false;
            // Only the one bad byte is passed over, so a valid character right after it is still
            // read: c3 41 becomes \xc3 and then A.
            ++i;
            continue;
        }
        if (!out.put(code))
            return false;
        i += length;
    }
    return true;
}

// Bytes the text would take in UTF-8, before any escaping; a surrogate without its partner counts
// as 3.
qint64 utf8Length(QStringView text)
{
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80)
            n += 1;
        else if (u < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n += 4, ++i;
        else
            n += 3;
    }
    return n;
}

template<typename Walk>
QString excerptOf(int maxCharacters, const Walk &walk)
{
    maxCharacters = std::max(maxCharacters, 1);
    // Whether the text fits is known only at its end, so it is first tried with the full limit,
    // and walked again one character shorter when it does not fit. With a maximum of 1 the cut
    // text is the ellipsis alone.
    Output whole(maxCharacters);
    if (walk(whole))
        return whole.take();
    // Cut: room for the ellipsis.
    Output cut(maxCharacters - 1);
    walk(cut);
    return cut.take() + QChar(0x2026);
}

} // namespace

QString escaped(QStringView text)
{
    Output out(-1);
    walk(text, out);
    return out.take();
}

QString escapedUtf8(const QByteArray &bytes)
{
    Output out(-1);
    walkUtf8(bytes, out);
    return out.take();
}

QString escapedBytes(const QByteArray &bytes)
{
    Output out(-1);
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u >= 0x20 && u < 0x7f)
            out.put(u);
        else
            out.escape(u);
    }
    return out.take();
}

QString cutNote(qint64 bytes)
{
    return QStringLiteral(" \u2026 (%1 bytes)").arg(bytes);
}

QString forLog(QStringView text)
{
    Output out(kLogCharacters);
    if (walk(text, out))
        return out.take();
    // The note comes on top of the kLogCharacters limit, and its number is the size of the text as
    // it came, not of its escaped form.
    return out.take() + cutNote(utf8Length(text));
}

QString forLog(const QByteArray &utf8)
{
    Output out(kLogCharacters);
    if (walkUtf8(utf8, out))
        return out.take();
    return out.take() + cutNote(utf8.size());
}

QString excerpt(QStringView text, int maxCharacters)
{
    return excerptOf(maxCharacters, [text](Output &out) { return walk(text, out); });
}

QString excerpt(const QByteArray &utf8, int maxCharacters)
{
    return excerptOf(maxCharacters, [&utf8](Output &out) { return walkUtf8(utf8, out); });
}

bool looksLikeUtf16(const QByteArray &bytes)
{
    // Neither 0xff nor 0xfe occurs in valid UTF-8, so these marks cannot be the start of such a
    // text.
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return true;
    // Without a mark: the first characters are ASCII with a zero byte
    // beside each, on the same side.
    const int pairs = int(std::min<qsizetype>(bytes.size() / 2, 4));
    // One pair is too little to judge by: at least 4 bytes are needed.
    if (pairs < 2)
        return false;
    const auto ascii = [](char c) { return uchar(c) >= 0x20 ? uchar(c) < 0x7f : c == '\t' || c == '\n' || c == '\r'; };
    // 0 tries the low byte first (41 00 42 00), 1 the high byte first (00 41 00 42); the pairs
    // must all agree on one order.
    for (const int zeroFirst : {0, 1}) {
        bool all = true;
        for (int k = 0; k < pairs && all; ++k) {
            const char zero = bytes[2 * k + (zeroFirst ? 0 : 1)];
            const char other = bytes[2 * k + (zeroFirst ? 1 : 0)];
            all = zero == '\0' && ascii(other);
        }
        if (all)
            return true;
    }
    return false;
}

QString utf16Reason()
{
    return QCoreApplication::translate("OutsideText", "The file is not UTF-8 text (it looks like UTF-16).");
}

} // namespace OutsideText
