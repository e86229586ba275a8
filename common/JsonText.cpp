#include "JsonText.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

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
            m_out.append(", ", 2);
    }
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append("{ ", 2);
    m_first.append(true);
}

void JsonWriter::endObject()
{
    m_out.append(" }", 2);
    m_first.removeLast();
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append("[ ", 2);
    m_first.append(true);
}

void JsonWriter::endArray()
{
    m_out.append(" ]", 2);
    m_first.removeLast();
}

void JsonWriter::key(const char *latin1Name)
{
    separate();
    m_out.append('"');
    // Member names are literals: escaped from their bytes, with no QString
    // (and no allocation) per member.
    bool plain = true;
    for (const char *c = latin1Name; *c && plain; ++c)
        plain = uchar(*c) >= 32 && uchar(*c) < 128 && *c != '"' && *c != '\\';
    if (plain)
        m_out.append(latin1Name);
    else
        appendEscaped(m_out, QString::fromLatin1(latin1Name));
    m_out.append("\" : ", 4);
    m_afterKey = true;
}

void JsonWriter::key(const QString &name)
{
    separate();
    m_out.append('"');
    appendEscaped(m_out, name);
    m_out.append("\" : ", 4);
    m_afterKey = true;
}

void JsonWriter::value(const QString &text)
{
    separate();
    m_out.append('"');
    appendEscaped(m_out, text);
    m_out.append('"');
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
    m_out.append(p, int(end - p));
}

void JsonWriter::value(bool flag)
{
    separate();
    m_out.append(flag ? "true" : "false");
}

void JsonWriter::nullValue()
{
    separate();
    m_out.append("null", 4);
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
        m_out.append(QByteArray::number(v.toULongLong()));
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
