#include "common/JsonRead.h"

#include <QJsonArray>
#include <QSet>
#include <QVariant>
#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A member name as the parser will see it: escapes and UTF-8 decoded.
QByteArray memberName(const char *begin, const char *end)
{
    bool plain = true;
    for (const char *p = begin; p != end; ++p)
        if (*p == '\\' || uchar(*p) >= 0x80) {
            plain = false;
            break;
        }
    if (plain)
        return QByteArray(begin, int(end - begin));
    // Let Qt decode it exactly as it will when parsing.
    const QJsonDocument one = QJsonDocument::fromJson("[\"" + QByteArray(begin, int(end - begin)) + "\"]");
    return one.isArray() ? one.array().at(0).toString().toUtf8() : QByteArray(begin, int(end - begin));
}

} // namespace

int repeatedMemberOffset(const QByteArray &text)
{
    struct Level
    {
        bool object;
        bool expectName;
        QSet<QByteArray> names;
    };
    std::vector<Level> levels;
    const char *const data = text.constData();
    const char *const end = data + text.size();
    for (const char *p = data; p < end; ++p) {
        switch (*p) {
        case '{':
            levels.push_back({true, true, {}});
            break;
        case '[':
            levels.push_back({false, false, {}});
            break;
        case '}':
        case ']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case ':':
            if (!levels.empty())
                levels.back().expectName = false;
            break;
        case ',':
            if (!levels.empty() && levels.back().object)
                levels.back().expectName = true;
            break;
        case '"': {
            const char *start = p + 1;
            const char *q = start;
            while (q < end && *q != '"')
                q += (*q == '\\') ? 2 : 1;
            if (q >= end)
                return -1; // unterminated: the parser refuses it
            if (!levels.empty() && levels.back().object && levels.back().expectName) {
                // Qt takes a raw NUL in a name, but compares names only up
                // to it: two such names can be one member, and it leaks the
                // first one's value. Such a name is no JSON; refused.
                if (std::memchr(start, '\0', size_t(q - start)))
                    return int(p - data);
                QSet<QByteArray> &names = levels.back().names;
                const QByteArray name = memberName(start, q);
                if (names.contains(name))
                    return int(p - data);
                names.insert(name);
            }
            p = q;
            break;
        }
        default:
            break;
        }
    }
    return -1;
}

QJsonDocument parseJson(const QByteArray &text, QJsonParseError *error)
{
    const int repeated = repeatedMemberOffset(text);
    if (repeated >= 0) {
        if (error) {
            error->error = QJsonParseError::IllegalValue;
            error->offset = repeated;
        }
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(text, error);
}

QString jsonText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return v.toVariant().toString();
    default:
        return QString();
    }
}

int jsonNumberAt(const char *p, const char *end, bool *accepted)
{
    // As Qt 5.15's parser reads a value that is no literal, string, array or object.
    const char *q = p;
    const auto digits = [&q, end] {
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
    };
    if (q < end && *q == '-')
        ++q;
    if (q < end && *q == '0')
        ++q;
    else
        digits();
    if (q < end && *q == '.') {
        ++q;
        digits();
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        digits();
    }
    const int length = int(q - p);
    bool ok = false;
    if (length > 0)
        (void)QByteArray::fromRawData(p, length).toDouble(&ok);
    *accepted = ok;
    return length;
}

QByteArray jsonNumbersAsText(const QByteArray &parsedText, bool *hadNumbers)
{
    *hadNumbers = false;
    const char *const begin = parsedText.constData();
    const char *const end = begin + parsedText.size();
    QByteArray out;
    const char *copied = begin; // what is not yet in out
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (c == '"') {
            ++p;
            while (p < end && *p != '"')
                p += (*p == '\\') ? 2 : 1;
            continue;
        }
        // Outside strings, only a number has these (the literals have none).
        if (c != '-' && c != '.' && (c < '0' || c > '9'))
            continue;
        bool accepted = false;
        const int length = std::max(1, jsonNumberAt(p, end, &accepted));
        if (!*hadNumbers) {
            *hadNumbers = true;
            out.reserve(parsedText.size() + 64);
        }
        out.append(copied, int(p - copied));
        out.append('"');
        out.append(p, length);
        out.append('"');
        p += length - 1;
        copied = p + 1;
    }
    if (!*hadNumbers)
        return parsedText;
    out.append(copied, int(end - copied));
    return out;
}
