// The journal's own reading of JSON: one line checked as one complete JSON
// value and its top-level members handed over as spans of the line, with
// no tree and no copy. A journal of a million events is read in well under
// a second this way; QJsonDocument would take several. Strict: anything
// JSON does not allow (a torn line, a trailing comma, a bare word) makes the
// line fail, as QJsonDocument would.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace JournalJson {

enum class Type : unsigned char { String, Number, Object, Array, True, False, Null };

// A value within a line. For a string, the bytes between its quotes
// (escaped tells whether any backslash is among them); for anything else,
// its whole text.
struct Value
{
    Type type = Type::Null;
    const char *begin = nullptr;
    const char *end = nullptr;
    bool escaped = false;

    qint64 size() const { return end - begin; }
    // The string's bytes equal this literal (a string without escapes).
    template<size_t N>
    bool is(const char (&literal)[N]) const
    {
        return type == Type::String && !escaped && size() == qint64(N - 1) && std::memcmp(begin, literal, N - 1) == 0;
    }
    bool equals(const char *text) const;
    // A string as text (escapes decoded, UTF-8 read).
    QString text() const;
    // A string's bytes as they are when unescaped, else decoded to UTF-8.
    QByteArray utf8() const;
    // An integer number; false for anything else (or out of range).
    bool integer(qint64 *out) const;
};

// Walks one JSON text. A nesting deeper than maxDepth fails the text.
class Reader
{
public:
    static constexpr int maxDepth = 64;

    Reader(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    // The text is one object and nothing else but white space; onMember(name,
    // value) for each member in order (names are strings: Value of type
    // String). False when the text is anything else; members already
    // handed over may then be dropped.
    template<typename OnMember>
    bool object(OnMember &&onMember);
    // The text is one array; onElement(value) for each element.
    template<typename OnElement>
    bool array(OnElement &&onElement);

private:
    void skipSpace()
    {
        // The system's form has one space where any may be.
        if (m_p != m_end && *m_p == ' ')
            ++m_p;
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
            ++m_p;
    }
    bool value(Value *out, int depth);
    bool string(Value *out);
    bool number(Value *out);
    bool literal(const char *word, Type type, Value *out);
    bool skipContainer(char open, int depth);
    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }

    const char *m_p;
    const char *m_end;
};

template<typename OnMember>
bool Reader::object(OnMember &&onMember)
{
    skipSpace();
    if (m_p == m_end || *m_p != '{')
        return false;
    ++m_p;
    skipSpace();
    if (m_p != m_end && *m_p == '}') {
        ++m_p;
        return atEnd();
    }
    for (;;) {
        skipSpace();
        Value name;
        if (!string(&name))
            return false;
        skipSpace();
        if (m_p == m_end || *m_p != ':')
            return false;
        ++m_p;
        Value v;
        if (!value(&v, 1))
            return false;
        onMember(name, v);
        skipSpace();
        if (m_p == m_end)
            return false;
        if (*m_p == ',') {
            ++m_p;
            continue;
        }
        if (*m_p != '}')
            return false;
        ++m_p;
        return atEnd();
    }
}

template<typename OnElement>
bool Reader::array(OnElement &&onElement)
{
    skipSpace();
    if (m_p == m_end || *m_p != '[')
        return false;
    ++m_p;
    skipSpace();
    if (m_p != m_end && *m_p == ']') {
        ++m_p;
        return atEnd();
    }
    for (;;) {
        Value v;
        if (!value(&v, 1))
            return false;
        onElement(v);
        skipSpace();
        if (m_p == m_end)
            return false;
        if (*m_p == ',') {
            ++m_p;
            continue;
        }
        if (*m_p != ']')
            return false;
        ++m_p;
        return atEnd();
    }
}

// 32 hex digits as 128 bits; any other id is hashed to 128 bits, so that
// every id compares in the same small form.
struct Id128
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool operator<(const Id128 &o) const { return high != o.high ? high < o.high : low < o.low; }
    bool operator==(const Id128 &o) const { return high == o.high && low == o.low; }
};
Id128 idOf(const Value &id);
struct Id128Hash
{
    size_t operator()(const Id128 &id) const { return size_t(id.high ^ (id.low * 0x9e3779b97f4a7c15ull)); }
};

// "2024-03-12T09:15:02.123Z" (the seconds' fraction may be missing or of
// any length, or an offset may stand for the Z) as milliseconds since
// 1970 UTC; false for anything else.
bool timeMs(const Value &time, qint64 *ms);

// The number of a station identifier ("CID 105" → 105), read as the
// identifier rule reads it; -1 when it has none.
int stationNumber(const Value &station);

} // namespace JournalJson
