#include "common/JsonText.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

// No early exit in these two loops, so that the compiler does them many
// code units at a time.
bool isPlain(const ushort *u, int n)
{
    bool plain = true;
    for (int i = 0; i < n; ++i)
        plain &= u[i] >= 32 && u[i] < 128 && u[i] != '"' && u[i] != '\\';
    return plain;
}

void narrow(char *dst, const ushort *u, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = char(u[i]);
}

} // namespace

// The buffer is kept at least as long as what was written (m_used), so that
// most pieces go in with a bounds check and a copy: a large document is
// hundreds of thousands of pieces.
char *JsonWriter::growSlow(int n)
{
    m_out.resize(std::max(m_used + n, 2 * m_out.size() + 64));
    m_data = m_out.data();
    char *at = m_data + m_used;
    m_used += n;
    return at;
}

void JsonWriter::append(const char *bytes, int n)
{
    std::memcpy(grow(n), bytes, size_t(n));
}

QByteArray JsonWriter::take()
{
    m_out.resize(m_used);
    QByteArray out = std::move(m_out);
    m_out = QByteArray();
    m_data = nullptr;
    m_used = 0;
    return out;
}

void JsonWriter::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.isEmpty()) {
        if (m_first.last())
            m_first.last() = false;
        else
            append(", ", 2);
    }
}

void JsonWriter::beginObject()
{
    separate();
    append("{ ", 2);
    m_first.append(true);
}

void JsonWriter::endObject()
{
    append(" }", 2);
    m_first.removeLast();
}

void JsonWriter::beginArray()
{
    separate();
    append("[ ", 2);
    m_first.append(true);
}

void JsonWriter::endArray()
{
    append(" ]", 2);
    m_first.removeLast();
}

void JsonWriter::key(const char *latin1Name)
{
    separate();
    // Member names are literals: escaped from their bytes, with no QString
    // (and no allocation) per member, and written with their quotes and
    // colon in one piece.
    bool plain = true;
    const char *end = latin1Name;
    for (; *end; ++end)
        plain &= uchar(*end) >= 32 && uchar(*end) < 128 && *end != '"' && *end != '\\';
    if (plain) {
        const int n = int(end - latin1Name);
        char *dst = grow(n + 5);
        *dst++ = '"';
        std::memcpy(dst, latin1Name, size_t(n));
        std::memcpy(dst + n, "\" : ", 4);
    } else {
        append('"');
        appendEscapedHere(QString::fromLatin1(latin1Name));
        append("\" : ", 4);
    }
    m_afterKey = true;
}

void JsonWriter::key(const QString &name)
{
    separate();
    append('"');
    appendEscapedHere(name);
    append("\" : ", 4);
    m_afterKey = true;
}

void JsonWriter::value(const QString &text)
{
    separate();
    // Nearly every text of a document needs no escape: it goes in with its
    // quotes in one piece.
    const ushort *u = reinterpret_cast<const ushort *>(text.constData());
    const int n = text.size();
    if (isPlain(u, n)) {
        char *dst = grow(n + 2);
        *dst++ = '"';
        narrow(dst, u, n);
        dst[n] = '"';
        return;
    }
    append('"');
    appendEscapedHere(text);
    append('"');
}

void JsonWriter::value(qint64 number)
{
    separate();
    // Decimal digits formatted in place, as QByteArray::number writes them.
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (number < 0)
        *--p = '-';
    append(p, int(end - p));
}

void JsonWriter::value(bool flag)
{
    separate();
    append(flag ? "true" : "false");
}

void JsonWriter::nullValue()
{
    separate();
    append("null", 4);
}

void JsonWriter::appendEscaped(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    const ushort *u = reinterpret_cast<const ushort *>(text.constData());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        // A run that needs no escape goes in at once: large documents are
        // mostly such runs.
        int run = i;
        while (run < n && u[run] >= 32 && u[run] < 128 && u[run] != '"' && u[run] != '\\')
            ++run;
        if (run > i) {
            const int at = out.size();
            out.resize(at + run - i);
            char *dst = out.data() + at;
            while (i < run)
                *dst++ = char(u[i++]);
            if (i == n)
                break;
        }
        const ushort c = u[i];
        switch (c) {
        case '"': out.append("\\\"", 2); continue;
        case '\\': out.append("\\\\", 2); continue;
        case '\b': out.append("\\b", 2); continue;
        case '\f': out.append("\\f", 2); continue;
        case '\n': out.append("\\n", 2); continue;
        case '\r': out.append("\\r", 2); continue;
        case '\t': out.append("\\t", 2); continue;
        default: break;
        }
        // Below 32 or from 128 up: every other character was in a run.
        const char esc[6] = {'\\', 'u', hex[(c >> 12) & 0xf], hex[(c >> 8) & 0xf], hex[(c >> 4) & 0xf], hex[c & 0xf]};
        out.append(esc, 6);
    }
}

void JsonWriter::appendEscapedHere(const QString &text)
{
    QByteArray escaped;
    appendEscaped(escaped, text);
    append(escaped.constData(), escaped.size());
}

bool JsonWriter::writeVariant(const QVariant &v)
{
    switch (int(v.type())) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap(); // QMap orders by UTF-16 code unit
        beginObject();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            key(it.key());
            if (!writeVariant(it.value()))
                return false;
        }
        endObject();
        return true;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = v.toHash();
        QStringList keys = hash.keys();
        std::sort(keys.begin(), keys.end());
        beginObject();
        for (const QString &k : qAsConst(keys)) {
            key(k);
            if (!writeVariant(hash.value(k)))
                return false;
        }
        endObject();
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = v.toList();
        beginArray();
        for (const QVariant &e : list)
            if (!writeVariant(e))
                return false;
        endArray();
        return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        value(v.toString());
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        value(v.toLongLong());
        return true;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        separate();
        {
            const QByteArray digits = QByteArray::number(v.toULongLong());
            append(digits.constData(), digits.size());
        }
        return true;
    case QMetaType::Bool:
        value(v.toBool());
        return true;
    case QMetaType::UnknownType:
        nullValue();
        return true;
    default:
        m_error = QStringLiteral("Unsupported value type: %1").arg(QString::fromLatin1(v.typeName()));
        return false;
    }
}

QByteArray toJsonText(const QVariant &v, bool *ok, QString *error)
{
    JsonWriter w;
    const bool good = w.writeVariant(v);
    if (ok)
        *ok = good;
    if (error)
        *error = w.error();
    return good ? w.take() : QByteArray();
}
