/*
 * Reads JSON text in place: the reader checks the grammar as it moves m_p forward, and hands back
 * values that are only a type and a begin/end span within the bytes it was given. Those bytes must
 * therefore outlive the values. Nothing is decoded while reading; escapes are resolved when utf8()
 * or text() is called, and numbers, ids, times and station numbers are worked out from the span on
 * request. The decoding relies on the reader's checks, so a value must come from a successful read
 * before it is taken apart.
 */
#include "site/JournalJson.h"

#include "common/Identifier.h"

#include <QDateTime>

#include <cstring>
#include <limits>

namespace JournalJson {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Writes one code point as one to four bytes: U+00E9 becomes c3 a9. Surrogates are not looked for
// here; utf8() replaces them first.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xc0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.append(char(0xe0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3f)));
        out.append(char(0x80 | (c & 0x3f)));
    } else {
        out.append(char(0xf0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3f)));
        out.append(char(0x80 | ((c >> 6) & 0x3f)));
        out.append(char(0x80 | (c & 0x3f)));
    }
}

// Needs four digits already checked by Reader::string: the -1 of a bad one would set every bit of
// the result.
unsigned fourHex(const char *p)
{
    return unsigned(hexDigit(p[0]) << 12 | hexDigit(p[1]) << 8 | hexDigit(p[2]) << 4 | hexDigit(p[3]));
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // The year is counted from 1 March, so that a leap day falls at its very end and shifts no
    // other month.
    y -= m <= 2;
    // Division truncates towards zero, so a negative year is moved down by 399 to land in the
    // right 400-year era.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01 the year is 1969, the era 4 and doe 135080: 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + qint64(doe) - 719468;
}

// Reads exactly n digits without a bounds check, so the caller must know that they are there. *out
// is left alone on failure.
bool digits(const char *p, int n, int *out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (!isDigit(p[i]))
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *out = v;
    return true;
}

// FNV-1a, wrapping at 64 bits. The start value comes from the caller, so one text can give two
// different hashes.
std::uint64_t fnv(const char *p, qint64 n, std::uint64_t h)
{
    for (qint64 i = 0; i < n; ++i) {
        h ^= std::uint8_t(p[i]);
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

bool Value::equals(const char *literal) const
{
    const size_t n = std::strlen(literal);
    // Compares raw bytes, so a string written with an escape does not match, whatever it decodes
    // to.
    return type == Type::String && !escaped && size_t(size()) == n && std::memcmp(begin, literal, n) == 0;
}

QByteArray Value::utf8() const
{
    if (!escaped)
        return QByteArray(begin, int(size()));
    QByteArray out;
    out.reserve(int(size()));
    for (const char *p = begin; p < end; ++p) {
        if (*p != '\\') {
            out.append(*p);
            continue;
        }
        ++p; // the reader checked every escape: p < end
        switch (*p) {
        case 'b': out.append('\b'); break;
        case 'f': out.append('\f'); break;
        case 'n': out.append('\n'); break;
        case 'r': out.append('\r'); break;
        case 't': out.append('\t'); break;
        case 'u': {
            char32_t c = fourHex(p + 1);
            // Leaves p on the last hex digit; the loop's own step moves past it.
            p += 4;
            if (c >= 0xd800 && c < 0xdc00 && end - p >= 7 && p[1] == '\\' && p[2] == 'u') {
                const unsigned low = fourHex(p + 3);
                if (low >= 0xdc00 && low < 0xe000) {
                    c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                    p += 6;
                }
            }
            if (c >= 0xd800 && c < 0xe000)
                c = 0xfffd; // a lone surrogate
            appendUtf8(out, c);
            break;
        }
        default: out.append(*p); break; // " \ /
        }
    }
    return out;
}

QString Value::text() const
{
    if (!escaped)
        return QString::fromUtf8(begin, int(size()));
    return QString::fromUtf8(utf8());
}

bool Value::integer(qint64 *out) const
{
    if (type != Type::Number)
        return false;
    const char *p = begin;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    quint64 v = 0;
    for (; p < end; ++p) {
        if (!isDigit(*p))
            return false; // a fraction or an exponent
        // Stops before v * 10 + 9 could wrap round, which would let a huge number pass as a small
        // one.
        if (v > (std::numeric_limits<quint64>::max() - 9) / 10)
            return false;
        v = v * 10 + quint64(*p - '0');
    }
    // The magnitude must fit in a qint64 before the sign is put on, so the negation cannot
    // overflow.
    if (v > quint64(std::numeric_limits<qint64>::max()))
        return false;
    *out = negative ? -qint64(v) : qint64(v);
    return true;
}

namespace {

// The bytes that end a plain run within a string: the quote, the backslash,
// the control characters, and the first byte of a character beyond ASCII
// (to be checked as UTF-8).
struct StringStops
{
    bool stop[256];
    constexpr StringStops() : stop()
    {
        for (int c = 0; c < 0x20; ++c)
            stop[c] = true;
        for (int c = 0x80; c < 0x100; ++c)
            stop[c] = true;
        stop[int('"')] = true;
        stop[int('\\')] = true;
    }
};
// Index it with an unsigned byte: a plain char may be signed, and a byte from 0x80 up would then
// index below the table.
constexpr StringStops kStops;

// The length of the well-formed UTF-8 character at p (no overlong form, no
// surrogate, nothing past U+10FFFF); 0 when it is not one.
int utf8Length(const char *p, const char *end)
{
    const std::uint8_t b0 = std::uint8_t(p[0]);
    int n;
    char32_t min;
    char32_t c;
    // c0 and c1 could only begin overlong forms, and f5 upwards would pass U+10FFFF, so neither is
    // taken as a first byte.
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        n = 2, min = 0x80, c = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        n = 3, min = 0x800, c = b0 & 0x0f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        n = 4, min = 0x10000, c = b0 & 0x07;
    } else {
        return 0;
    }
    if (end - p < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        const std::uint8_t b = std::uint8_t(p[i]);
        if ((b & 0xc0) != 0x80)
            return 0;
        c = c << 6 | (b & 0x3f);
    }
    // The ranges of the first byte leave some bad forms: e0 80 80 comes to 0, below its minimum,
    // and ed a0 80 comes to U+D800.
    if (c < min || c > 0x10ffff || (c >= 0xd800 && c < 0xe000))
        return 0;
    return n;
}

} // namespace

// The span given back excludes the quotes, and m_p ends after the closing one. On failure m_p may
// already be past the opening quote, so the read cannot be tried again from there.
bool Reader::string(Value *out)
{
    if (m_p == m_end || *m_p != '"')
        return false;
    const char *p = ++m_p;
    bool escaped = false;
    for (;;) {
        // The plain run up to a quote, a backslash or a control character,
        // eight bytes a turn while the line lasts.
        while (m_end - p >= 8 && !kStops.stop[std::uint8_t(p[0])] && !kStops.stop[std::uint8_t(p[1])]
               && !kStops.stop[std::uint8_t(p[2])] && !kStops.stop[std::uint8_t(p[3])]
               && !kStops.stop[std::uint8_t(p[4])] && !kStops.stop[std::uint8_t(p[5])]
               && !kStops.stop[std::uint8_t(p[6])] && !kStops.stop[std::uint8_t(p[7])])
            p += 8;
        while (p != m_end && !kStops.stop[std::uint8_t(*p)])
            ++p;
        // Either the text ended before the closing quote, or a raw control character stands in the
        // string, which JSON forbids.
        if (p == m_end || std::uint8_t(*p) < 0x20)
            return false;
        if (std::uint8_t(*p) >= 0x80) {
            const int n = utf8Length(p, m_end);
            if (n == 0)
                return false;
            p += n;
            continue;
        }
        if (*p == '"')
            break;
        // Only the backslash is left of the stop bytes. The flag tells later callers that the span
        // is not its own text.
        escaped = true;
        ++p;
        if (p == m_end)
            return false;
        switch (*p) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            ++p;
            break;
        case 'u':
            // p is on the u, so it and its four digits need five bytes. Surrogates are not paired
            // here; utf8() settles them.
            if (m_end - p < 5)
                return false;
            for (int i = 1; i <= 4; ++i)
                if (hexDigit(p[i]) < 0)
                    return false;
            p += 5;
            break;
        default:
            return false;
        }
    }
    out->type = Type::String;
    out->begin = m_p;
    out->end = p;
    out->escaped = escaped;
    m_p = p + 1;
    return true;
}

bool Reader::number(Value *out)
{
    const char *p = m_p;
    if (p != m_end && *p == '-')
        ++p;
    if (p == m_end || !isDigit(*p))
        return false;
    // A leading 0 ends the integer part: of 012 only the 0 is taken, and a container then fails on
    // the 1 where it wants a comma or its close.
    if (*p == '0')
        ++p;
    else
        while (p != m_end && isDigit(*p))
            ++p;
    if (p != m_end && *p == '.') {
        ++p;
        if (p == m_end || !isDigit(*p))
            return false;
        while (p != m_end && isDigit(*p))
            ++p;
    }
    if (p != m_end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != m_end && (*p == '+' || *p == '-'))
            ++p;
        if (p == m_end || !isDigit(*p))
            return false;
        while (p != m_end && isDigit(*p))
            ++p;
    }
    out->type = Type::Number;
    out->begin = m_p;
    out->end = p;
    m_p = p;
    return true;
}

bool Reader::literal(const char *word, Type type, Value *out)
{
    const size_t n = std::strlen(word);
    // The length is compared first, so that memcmp does not read past the end.
    if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
        return false;
    out->type = type;
    out->begin = m_p;
    out->end = m_p + n;
    m_p += n;
    return true;
}

// An object or array from its opening bracket (already looked at) to its
// close, every value in it checked.
bool Reader::skipContainer(char open, int depth)
{
    const bool isObject = open == '{';
    const char close = isObject ? '}' : ']';
    ++m_p;
    skipSpace();
    // The empty container is settled here, because the loop below demands an element in each turn.
    if (m_p != m_end && *m_p == close) {
        ++m_p;
        return true;
    }
    for (;;) {
        skipSpace();
        Value v;
        if (isObject) {
            if (!string(&v))
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
        }
        // v is only scratch: the contents are checked and dropped, and the caller keeps the span
        // of the whole container.
        if (!value(&v, depth))
            return false;
        skipSpace();
        if (m_p == m_end)
            return false;
        // After a comma another element must follow, so [1,] fails when value() meets the bracket.
        if (*m_p == ',') {
            ++m_p;
            continue;
        }
        if (*m_p != close)
            return false;
        ++m_p;
        return true;
    }
}

bool Reader::value(Value *out, int depth)
{
    skipSpace();
    if (m_p == m_end)
        return false;
    const char *start = m_p;
    switch (*m_p) {
    case '"':
        return string(out);
    case '{':
    case '[':
        // value() and skipContainer() call each other, one level deeper per bracket; this bound
        // keeps a deeply nested text from using up the stack.
        if (depth >= maxDepth)
            return false;
        if (!skipContainer(*m_p, depth + 1))
            return false;
        out->type = *start == '{' ? Type::Object : Type::Array;
        out->begin = start;
        out->end = m_p;
        out->escaped = false;
        return true;
    case 't':
        return literal("true", Type::True, out);
    case 'f':
        return literal("false", Type::False, out);
    case 'n':
        return literal("null", Type::Null, out);
    default:
        // Whatever starts with neither a minus nor a digit is refused there.
        return number(out);
    }
}

namespace {

// Lowercase hex digits to their value, anything else to 16.
struct LowerHex
{
    std::uint8_t value[256];
    constexpr LowerHex() : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = 16;
        for (int c = 0; c < 10; ++c)
            value['0' + c] = std::uint8_t(c);
        for (int c = 0; c < 6; ++c)
            value['a' + c] = std::uint8_t(10 + c);
    }
};
constexpr LowerHex kLowerHex;

bool hex64(const char *p, std::uint64_t *out)
{
    std::uint64_t v = 0;
    unsigned bad = 0;
    for (int i = 0; i < 16; ++i) {
        const unsigned d = kLowerHex.value[std::uint8_t(p[i])];
        // A valid digit is at most 15, so one wrong character sets bit 4 for good, and a single
        // test after the loop replaces sixteen within it.
        bad |= d;
        v = v << 4 | (d & 15);
    }
    *out = v;
    return bad < 16;
}

} // namespace

Id128 idOf(const Value &id)
{
    Id128 out;
    // The size is tested first because hex64 reads 16 bytes unasked. An id with an uppercase digit
    // takes the hashes below, which overwrite whatever hex64 left in out.
    if (id.size() == 32 && !id.escaped && hex64(id.begin, &out.high) && hex64(id.begin + 16, &out.low))
        return out;
    // Not one of ours: two hashes of its text, seeded by its length.
    const QByteArray bytes = id.utf8();
    const std::uint64_t seed = 0xcbf29ce484222325ull ^ std::uint64_t(bytes.size());
    out.high = fnv(bytes.constData(), bytes.size(), seed);
    out.low = fnv(bytes.constData(), bytes.size(), ~seed) ^ 0x9e3779b97f4a7c15ull;
    return out;
}

bool timeMs(const Value &time, qint64 *ms)
{
    if (time.type != Type::String || time.escaped)
        return false;
    const char *p = time.begin;
    const qint64 n = time.size();
    int year, month, day, hour, minute, second;
    // The shortest form, 2024-05-01T12:30:00Z, has 20 characters; testing n first keeps the fixed
    // positions within the span.
    if (n >= 20 && p[4] == '-' && p[7] == '-' && p[10] == 'T' && p[13] == ':' && p[16] == ':'
        && digits(p, 4, &year) && digits(p + 5, 2, &month) && digits(p + 8, 2, &day) && digits(p + 11, 2, &hour)
        && digits(p + 14, 2, &minute) && digits(p + 17, 2, &second) && month >= 1 && month <= 12 && day >= 1
        && day <= 31 && hour < 24 && minute < 60 && second < 60) {
        int millis = 0;
        qint64 i = 19;
        if (p[i] == '.') {
            ++i;
            // The weight goes 100, 10, 1, then 0: .25 gives 250 ms, and .123456 gives 123, its
            // later digits adding nothing.
            int place = 100;
            const qint64 first = i;
            for (; i < n && isDigit(p[i]); ++i) {
                millis += (p[i] - '0') * place;
                place /= 10;
            }
            if (i == first)
                return false;
        }
        // The Z must be the last character; other endings go on to Qt. 1970-01-02T00:00:01.5Z is
        // day 1: 86400000 + 1000 + 500 = 86401500.
        if (i == n - 1 && p[i] == 'Z') {
            *ms = ((daysFromCivil(year, unsigned(month), unsigned(day)) * 24 + hour) * 60 + minute) * 60000
                + qint64(second) * 1000 + millis;
            return true;
        }
    }
    // Another program's form of the time (with an offset): Qt reads it.
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(p, int(n)), Qt::ISODateWithMs);
    if (!t.isValid())
        return false;
    *ms = t.toMSecsSinceEpoch();
    return true;
}

int stationNumber(const Value &station)
{
    if (station.type != Type::String)
        return -1;
    // The usual form, "CID 105", in place.
    const char *p = station.begin;
    const qint64 n = station.size();
    // At least one and at most ten characters follow the prefix, so v cannot overflow a qint64.
    if (!station.escaped && n > 4 && n <= 14 && std::memcmp(p, "CID ", 4) == 0) {
        qint64 v = 0;
        qint64 i = 4;
        for (; i < n && isDigit(p[i]); ++i)
            v = v * 10 + (p[i] - '0');
        // A stray character, or a number beyond int such as 2147483648, is left to
        // splitIdentifier().
        if (i == n && v <= std::numeric_limits<int>::max())
            return int(v);
    }
    const Identifier id = splitIdentifier(station.text());
    return id.isWellFormed() ? id.number() : -1;
}

} // namespace JournalJson
