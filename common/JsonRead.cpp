#include "common/JsonRead.h"

#include <QJsonArray>
#include <QSet>
#include <QVariant>
#include <QString>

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
