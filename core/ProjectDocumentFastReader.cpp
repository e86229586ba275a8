// A single-pass reader for project files as they usually are: every field a
// string, every container of the expected type, no number anywhere. It
// reads straight into the records, with no tree in between. Whatever falls
// outside that (numbers, booleans in fields, escaped member names, invalid
// or unusual JSON) it declines, and the general reader decides; so it never
// accepts what the general reader would refuse, and never reads differently.
#include "ProjectDocument.h"

#include <QLatin1String>
#include <QVarLengthArray>

#include <cstring>

namespace {

// p only moves forward, and a reader that returns false does not put it back. A refusal therefore
// has to travel up to document() unchanged; no caller may try another reading after one. Only
// take() may fail and be followed by another attempt.
class FastReader
{
public:
    // Keeps bare pointers into the caller's bytes, which must outlive the reader.
    FastReader(const char *begin, const char *end) : p(begin), end(end) {}

    // Bytes left after the root's closing brace, other than white space, are a refusal too. On
    // false, out may be partly filled.
    bool document(ProjectDocument *out)
    {
        Seen seen;
        const bool ok = object([&](QLatin1String name) {
            if (name == QLatin1String("stationsAll"))
                return seen.first(0) && array([&] { return station(&out->stations); });
            if (name == QLatin1String("groupsAll"))
                return seen.first(1) && array([&] { return group(&out->groups); });
            return skipValue(0);
        });
        skipSpace();
        return ok && p == end;
    }

private:
    // Known members may come once: with a repeat the general reader decides.
    struct Seen
    {
        unsigned bits = 0;
        // True the first time a member number comes, false after that. Member 1 has bit 2: bits
        // goes from 0 to 2, and a second call finds the bit set. Numbers must stay below the width
        // of unsigned.
        bool first(int member)
        {
            const unsigned bit = 1u << member;
            if (bits & bit)
                return false;
            bits |= bit;
            return true;
        }
    };

    static int indexOf(QLatin1String name, const QLatin1String *names, int count)
    {
        for (int i = 0; i < count; ++i)
            if (name == names[i])
                return i;
        return -1;
    }

    // An object of string fields; members of other names are skipped.
    template <int N>
    bool fields(const QLatin1String (&names)[N], QString *const (&targets)[N])
    {
        // The index of a name picks both its target and its bit in Seen, so names and targets must
        // be in the same order; the shared N only makes their lengths agree. A member that never
        // comes leaves its target a null string.
        Seen seen;
        return object([&](QLatin1String name) {
            const int i = indexOf(name, names, N);
            return i < 0 ? skipValue(0) : seen.first(i) && string(targets[i]);
        });
    }

    bool station(QVector<Station> *stations)
    {
        // Same order as targets below: nameIP is index 2 and lands in s.ip.
        static const QLatin1String names[] = {QLatin1String("nameOfStation"), QLatin1String("nameOfID"),
                                              QLatin1String("nameIP"), QLatin1String("nameMaskNetwork"),
                                              QLatin1String("nameGateway")};
        Station s;
        QString *const targets[] = {&s.name, &s.id, &s.ip, &s.mask, &s.gateway};
        Seen seen;
        const bool ok = object([&](QLatin1String name) {
            if (name == QLatin1String("name"))
                return seen.first(0) && fields(names, targets);
            if (name == QLatin1String("keys"))
                return seen.first(1) && array([&] { return key(&s.keys); });
            return skipValue(0);
        });
        // Appended even after a refusal, which does no harm because the whole document is then
        // dropped.
        stations->append(std::move(s));
        return ok;
    }

    bool key(QVector<StationKey> *keys)
    {
        // These spellings are the file format, so prioriryKey must stay as it is. The order is
        // that of targets, not of the fields in StationKey.
        static const QLatin1String names[] = {
            QLatin1String("uidOfKey"),      QLatin1String("numberOfKey"), QLatin1String("nameOfKey"),
            QLatin1String("functionOfKey"), QLatin1String("assignedKey"), QLatin1String("prioriryKey"),
            QLatin1String("modeKey")};
        StationKey k;
        QString *const targets[] = {&k.uid, &k.number, &k.name, &k.function, &k.assigned, &k.priority, &k.mode};
        const bool ok = fields(names, targets);
        keys->append(std::move(k));
        return ok;
    }

    bool group(QVector<Group> *groups)
    {
        static const QLatin1String names[] = {QLatin1String("nameOfGorup"), QLatin1String("nameOfID")};
        static const QLatin1String memberNames[] = {QLatin1String("nameOfStation"), QLatin1String("nameOfID")};
        Group g;
        QString *const targets[] = {&g.name, &g.id};
        Seen seen;
        const bool ok = object([&](QLatin1String name) {
            if (name == QLatin1String("name"))
                return seen.first(0) && fields(names, targets);
            if (name == QLatin1String("stations")) {
                // A member is a Station with only name and id filled; whatever else its object
                // holds is skipped by fields().
                return seen.first(1) && array([&] {
                           Station m;
                           QString *const memberTargets[] = {&m.name, &m.id};
                           const bool read = fields(memberNames, memberTargets);
                           g.stations.append(std::move(m));
                           return read;
                       });
            }
            return skipValue(0);
        });
        groups->append(std::move(g));
        return ok;
    }

    // --- JSON ------------------------------------------------------------------

    void skipSpace()
    {
        // Just the four characters JSON counts as white space; isspace() would also let through
        // vertical tab and form feed.
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    // On false only white space has been passed, so the caller can go on to test for another
    // character, as object() does with the closing brace.
    bool take(char c)
    {
        skipSpace();
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }

    // Calls onMember(name) with p at the member's value; the handler reads it.
    template <typename F>
    bool object(F &&onMember)
    {
        if (!take('{'))
            return false;
        // The empty object is settled before the loop, because inside it a member must follow each
        // comma. So {"a":"b",} fails in memberName().
        if (take('}'))
            return true;
        do {
            QLatin1String name;
            if (!memberName(&name) || !take(':') || !onMember(name))
                return false;
        } while (take(','));
        return take('}');
    }

    // Works as object() does: onElement must consume exactly one value and leave p behind it, or
    // the test for a comma looks at the wrong byte.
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
        // The name handed out is a view of the input, not a copy.
        if (!take('"'))
            return false;
        const char *start = p;
        while (p < end && *p != '"') {
            const uchar c = uchar(*p);
            if (c == '\\' || c < 0x20)
                return false;
            // Bytes above ASCII are checked as UTF-8 but compared as Latin-1. That cannot cause a
            // false match, since the known names are all ASCII.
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

    // Tries a direct copy for plain ASCII first and falls back to a buffer of UTF-16 units at the
    // first byte that needs more care.
    bool string(QString *out)
    {
        if (!take('"'))
            return false;
        const char *start = p;
        while (p < end) { // plain ASCII, the common case
            const uchar c = uchar(*p);
            if (c == '"') {
                *out = QString::fromLatin1(start, int(p - start));
                ++p;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++p;
        }
        // The ASCII already passed is widened into the buffer and reading goes on from p, so
        // nothing is scanned twice. Up to 256 units stay on the stack.
        QVarLengthArray<ushort, 256> text;
        for (const char *c = start; c < p; ++c)
            text.append(uchar(*c));
        while (p < end) {
            const uchar c = uchar(*p);
            if (c == '"') {
                *out = QString(reinterpret_cast<const QChar *>(text.constData()), text.size());
                ++p;
                return true;
            }
            // JSON wants control characters escaped, so a raw line feed inside a string is
            // declined.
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
                // Beyond the 16-bit range a code point becomes a surrogate pair. 0xd7c0 is 0xd800
                // less 0x10000 >> 10, which saves a subtraction: U+1F600 gives 0xd7c0 + 0x7d =
                // 0xd83d, then 0xdc00 | 0x200 = 0xde00.
                if (code > 0xffff) {
                    text.append(ushort(0xd7c0 + (code >> 10)));
                    text.append(ushort(0xdc00 | (code & 0x3ff)));
                } else {
                    text.append(ushort(code));
                }
            }
        }
        // The input ended before the closing quote.
        return false;
    }

    // p at the backslash. \uXXXX gives one UTF-16 code unit, paired or not,
    // as the general reader does.
    bool escape(QVarLengthArray<ushort, 256> *text)
    {
        if (end - p < 2)
            return false;
        const char e = p[1];
        // Past the backslash and its letter; for u, p now stands at the first hex digit.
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
        // Bounds for the second byte only. Lead bytes e0 and f0 raise the lower one to shut out
        // overlong forms; ed lowers the upper one against surrogates, f4 against code points above
        // U+10FFFF.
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
            // A stray continuation byte, c0 or c1 (which could only start overlong forms), or f5
            // and above.
            return -1;
        }
        if (end - p < length)
            return -1;
        for (int i = 1; i < length; ++i) {
            const uchar next = uchar(p[i]);
            if (next < low || next > high)
                return -1;
            // From the third byte on the full continuation range applies again.
            low = 0x80;
            high = 0xbf;
            // Six bits from each continuation byte: e2 82 ac starts as 2, becomes 0x82, then
            // 0x20ac.
            code = code << 6 | (next & 0x3f);
        }
        p += length;
        return code;
    }

    // A value of a member nobody reads. Numbers are left to the general reader.
    bool skipValue(int depth)
    {
        // Bounds the recursion, so deeply nested input cannot exhaust the stack. Each container
        // adds one; a value at depth 64 is still read, one at 65 is declined.
        if (depth > 64)
            return false;
        skipSpace();
        if (p == end)
            return false;
        switch (*p) {
        case '"': {
            // The text is dropped, but it still has to be read in full so that a bad escape or bad
            // UTF-8 is noticed.
            QString ignored;
            return string(&ignored);
        }
        case '{':
            return object([&](QLatin1String) { return skipValue(depth + 1); });
        case '[':
            return array([&] { return skipValue(depth + 1); });
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return false;
        }
    }

    // Checks no boundary after the word: in truex the x is left for the caller, whose take() then
    // fails.
    bool literal(const char *word)
    {
        const int n = int(std::strlen(word));
        if (end - p < n || std::memcmp(p, word, n) != 0)
            return false;
        p += n;
        return true;
    }

    // The next unread byte; it may equal end, so each read through it is preceded by a bounds
    // check.
    const char *p;
    const char *const end;
};

} // namespace

// out is replaced as a whole on success and left untouched on a refusal, so the caller can pass
// the same bytes to the general reader.
bool parseProjectDocumentFast(const QByteArray &bytes, ProjectDocument *out)
{
    ProjectDocument document;
    FastReader reader(bytes.constData(), bytes.constData() + bytes.size());
    if (!reader.document(&document))
        return false;
    *out = std::move(document);
    return true;
}
