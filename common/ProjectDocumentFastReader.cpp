// A single-pass reader for project files as they usually are: every field a
// string (or a number, read as the text it stands as), every container of
// the expected type. It reads straight into the records, with no tree in
// between, driven by the tables of ProjectFormat.h. Whatever falls outside
// that (booleans in fields, escaped member names, a member named twice in
// one object, invalid or unusual JSON) it declines, and the general reader
// decides; so it never accepts what the general reader would refuse, and
// never reads differently.
#include "common/JsonRead.h"
#include "common/ProjectDocument.h"
#include "common/ProjectFormat.h"
#include "common/TextPool.h"

#include <QLatin1String>
#include <QSet>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <iterator>

namespace {

using namespace ProjectFormat;

// The member names of a table, measured once.
template <const auto &table>
const QLatin1String *namesOf()
{
    constexpr int n = int(std::size(table));
    static const std::array<QLatin1String, n> names = [] {
        std::array<QLatin1String, n> out{};
        for (int i = 0; i < n; ++i)
            out[i] = QLatin1String(table[i].name);
        return out;
    }();
    return names.data();
}

const QLatin1String groupsAllName(groupsAll);
const QLatin1String stationsAllName(stationsAll);
const QLatin1String keysName(keys);
const QLatin1String nameName(name);
const QLatin1String stationsName(stations);

// The members of one object read so far. The general reader refuses an
// object that names a member twice, so any repeat, of a member the reader
// takes or of one it skips, declines the document.
class Seen
{
public:
    // The member known by this index: true the first time.
    bool first(int known)
    {
        const unsigned bit = 1u << known;
        if (m_known & bit)
            return false;
        m_known |= bit;
        return true;
    }
    // Any other member, by its name (escape-free, so equal names are equal
    // bytes). A few are compared in turn; past that a set keeps the time
    // linear, whatever an object holds.
    bool first(QLatin1String other)
    {
        if (m_many.isEmpty()) {
            for (const QLatin1String &n : qAsConst(m_few))
                if (n == other)
                    return false;
            m_few.append(other);
            if (m_few.size() > kFew)
                m_many = QSet<QLatin1String>(m_few.cbegin(), m_few.cend());
            return true;
        }
        if (m_many.contains(other))
            return false;
        m_many.insert(other);
        return true;
    }

private:
    static constexpr int kFew = 8;
    unsigned m_known = 0;
    QVarLengthArray<QLatin1String, kFew + 1> m_few;
    QSet<QLatin1String> m_many;
};

class FastReader
{
public:
    FastReader(const char *begin, const char *end) : p(begin), end(end) {}

    bool document(ProjectDocument *out)
    {
        const bool ok = object([&](QLatin1String member, Seen &seen) {
            if (member == stationsAllName) {
                out->listsStations = true;
                return seen.first(0) && array([&] { return station(&out->stations); });
            }
            if (member == groupsAllName)
                return seen.first(1) && array([&] { return group(&out->groups); });
            return other(member, seen);
        });
        skipSpace();
        return ok && p == end;
    }

private:
    // An object of text fields, read into the record by the table. Files
    // list the members in table order, so the search starts after the last.
    template <const auto &table, typename Record>
    bool fields(Record *record)
    {
        constexpr int n = int(std::size(table));
        const QLatin1String *names = namesOf<table>();
        int next = 0;
        return object([&](QLatin1String member, Seen &seen) {
            for (int tried = 0; tried < n; ++tried) {
                const int i = (next + tried) % n;
                if (member == names[i]) {
                    next = i + 1;
                    return seen.first(i) && text(&(record->*table[i].member), !table[i].ownValue);
                }
            }
            return other(member, seen);
        });
    }

    // A member no field takes: skipped.
    bool other(QLatin1String member, Seen &seen) { return seen.first(member) && skipValue(0); }

    bool station(QVector<Station> *stations)
    {
        Station s;
        const bool ok = object([&](QLatin1String member, Seen &seen) {
            if (member == keysName)
                return seen.first(0) && array([&] { return key(&s.keys); });
            if (member == nameName)
                return seen.first(1) && fields<stationFields>(&s);
            return other(member, seen);
        });
        stations->append(std::move(s));
        return ok;
    }

    bool key(QVector<StationKey> *keys)
    {
        StationKey k;
        const bool ok = fields<keyFields>(&k);
        keys->append(std::move(k));
        return ok;
    }

    bool group(QVector<Group> *groups)
    {
        Group g;
        const bool ok = object([&](QLatin1String member, Seen &seen) {
            if (member == nameName)
                return seen.first(0) && fields<groupFields>(&g);
            if (member == stationsName) {
                return seen.first(1) && array([&] {
                           Station m;
                           const bool read = fields<memberFields>(&m);
                           g.stations.append(std::move(m));
                           return read;
                       });
            }
            return other(member, seen);
        });
        groups->append(std::move(g));
        return ok;
    }

    // --- JSON ------------------------------------------------------------------

    void skipSpace()
    {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    bool take(char c)
    {
        skipSpace();
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }

    // Calls onMember(name, seen) with p at the member's value; the handler
    // reads it, and tells from `seen` whether the name came before.
    template <typename F>
    bool object(F &&onMember)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        Seen seen;
        do {
            QLatin1String member;
            if (!memberName(&member) || !take(':') || !onMember(member, seen))
                return false;
        } while (take(','));
        return take('}');
    }

    template <typename F>
    bool array(F &&onElement)
    {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            if (!onElement())
                return false;
        } while (take(','));
        return take(']');
    }

    // A member name without escapes (an escaped one could spell a known name).
    bool memberName(QLatin1String *name)
    {
        if (!take('"'))
            return false;
        const char *start = p;
        while (p < end && *p != '"') {
            const uchar c = uchar(*p);
            if (c == '\\' || c < 0x20)
                return false;
            if (c < 0x80) {
                ++p;
            } else if (utf8() < 0) {
                return false;
            }
        }
        if (p == end)
            return false;
        *name = QLatin1String(start, int(p - start));
        ++p;
        return true;
    }

    // A field's value: a string, or a number as the text it stands as.
    bool text(QString *out, bool pooled)
    {
        skipSpace();
        if (p < end && *p != '"')
            return number(out, pooled);
        return string(out, pooled);
    }

    // A number as the parser takes it (JsonRead.h), kept as its bytes.
    bool number(QString *out, bool pooled)
    {
        bool accepted = false;
        const int length = jsonNumberAt(p, end, &accepted);
        if (!accepted)
            return false;
        if (out)
            *out = pooled ? m_pool.latin1(p, length) : QString::fromLatin1(p, length);
        p += length;
        return true;
    }

    // Shared through the pool when the field's values repeat.
    bool string(QString *out, bool pooled = false)
    {
        if (!take('"'))
            return false;
        const char *start = p;
        while (p < end) { // plain ASCII, the common case
            const uchar c = uchar(*p);
            if (c == '"') {
                *out = pooled ? m_pool.latin1(start, int(p - start)) : QString::fromLatin1(start, int(p - start));
                ++p;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++p;
        }
        QVarLengthArray<ushort, 256> text;
        for (const char *c = start; c < p; ++c)
            text.append(uchar(*c));
        while (p < end) {
            const uchar c = uchar(*p);
            if (c == '"') {
                *out = pooled ? m_pool.utf16(text.constData(), text.size())
                              : QString(reinterpret_cast<const QChar *>(text.constData()), text.size());
                ++p;
                return true;
            }
            if (c < 0x20) {
                return false;
            } else if (c == '\\') {
                if (!escape(&text))
                    return false;
            } else if (c < 0x80) {
                text.append(c);
                ++p;
            } else {
                const int code = utf8();
                if (code < 0)
                    return false;
                if (code > 0xffff) {
                    text.append(ushort(0xd7c0 + (code >> 10)));
                    text.append(ushort(0xdc00 | (code & 0x3ff)));
                } else {
                    text.append(ushort(code));
                }
            }
        }
        return false;
    }

    // p at the backslash. \uXXXX gives one UTF-16 code unit, paired or not,
    // as the general reader does.
    bool escape(QVarLengthArray<ushort, 256> *text)
    {
        if (end - p < 2)
            return false;
        const char e = p[1];
        p += 2;
        switch (e) {
        case '"': text->append('"'); return true;
        case '\\': text->append('\\'); return true;
        case '/': text->append('/'); return true;
        case 'b': text->append('\b'); return true;
        case 'f': text->append('\f'); return true;
        case 'n': text->append('\n'); return true;
        case 'r': text->append('\r'); return true;
        case 't': text->append('\t'); return true;
        case 'u': break;
        default: return false;
        }
        if (end - p < 4)
            return false;
        ushort unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = p[i];
            int digit;
            if (h >= '0' && h <= '9')
                digit = h - '0';
            else if (h >= 'a' && h <= 'f')
                digit = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                digit = h - 'A' + 10;
            else
                return false;
            unit = ushort(unit << 4 | digit);
        }
        p += 4;
        text->append(unit);
        return true;
    }

    // One well-formed UTF-8 sequence at p (no overlong forms, no surrogates,
    // nothing above U+10FFFF): its code point, or -1.
    int utf8()
    {
        const uchar c = uchar(*p);
        int length;
        int code;
        uchar low = 0x80;
        uchar high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            code = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            code = c & 0x0f;
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            code = c & 0x07;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        } else {
            return -1;
        }
        if (end - p < length)
            return -1;
        for (int i = 1; i < length; ++i) {
            const uchar next = uchar(p[i]);
            if (next < low || next > high)
                return -1;
            low = 0x80;
            high = 0xbf;
            code = code << 6 | (next & 0x3f);
        }
        p += length;
        return code;
    }

    // A value of a member nobody reads.
    bool skipValue(int depth)
    {
        if (depth > 64)
            return false;
        skipSpace();
        if (p == end)
            return false;
        switch (*p) {
        case '"': {
            QString ignored;
            return string(&ignored);
        }
        case '{':
            return object([&](QLatin1String member, Seen &seen) { return seen.first(member) && skipValue(depth + 1); });
        case '[':
            return array([&] { return skipValue(depth + 1); });
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number(nullptr, false);
        }
    }

    bool literal(const char *word)
    {
        const int n = int(std::strlen(word));
        if (end - p < n || std::memcmp(p, word, n) != 0)
            return false;
        p += n;
        return true;
    }

    const char *p;
    const char *const end;
    TextPool m_pool;
};

} // namespace

bool parseProjectDocumentFast(const QByteArray &bytes, ProjectDocument *out)
{
    ProjectDocument document;
    FastReader reader(bytes.constData(), bytes.constData() + bytes.size());
    if (!reader.document(&document))
        return false;
    *out = std::move(document);
    return true;
}
