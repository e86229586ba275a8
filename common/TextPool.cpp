/*
 * Keeps one shared string per distinct short text in a hash table with linear probing. The three
 * public methods hand their units to lookUp() with a function that makes the string, which runs
 * only when no pooled one is found. Texts and hashes lie in two arrays with the same indices,
 * which grow() must move together.
 */
#include "common/TextPool.h"

#include <utility>

namespace {

// FNV-1a over the code units, so that bytes and UTF-16 of the same text
// hash alike.
template <typename Unit>
uint hashOf(const Unit *units, int size)
{
    uint h = 2166136261u;
    for (int i = 0; i < size; ++i) {
        h ^= uint(units[i]);
        h *= 16777619u;
    }
    return h;
}

template <typename Unit>
bool sameText(const QString &s, const Unit *units, int size)
{
    if (s.size() != size)
        return false;
    const ushort *own = reinterpret_cast<const ushort *>(s.constData());
    for (int i = 0; i < size; ++i)
        if (own[i] != ushort(units[i]))
            return false;
    return true;
}

} // namespace

template <typename Unit, typename Make>
QString TextPool::lookUp(const Unit *units, int size, Make &&make)
{
    // An empty text may be a null string, which would read as a free slot once stored.
    if (size == 0 || size > kMaxLength)
        return make();
    // Keeps the table at most half full: 64 slots hold 32 texts, and the next lookup doubles them.
    // It also makes the first table, without which mask would be -1.
    if (2 * (m_used + 1) > m_texts.size())
        grow();
    const uint hash = hashOf(units, size);
    const int mask = m_texts.size() - 1;
    int i = int(hash) & mask;
    // A file made to collide costs a bounded search per text, then texts of
    // their own.
    for (int probes = 0; probes < kMaxProbes; ++probes, i = (i + 1) & mask) {
        QString &slot = m_texts[i];
        // Nothing is removed from the table, so a free slot on the way proves that the text is not
        // pooled.
        if (slot.isNull()) {
            slot = make();
            m_hashes[i] = hash;
            ++m_used;
            return slot;
        }
        if (m_hashes[i] == hash && sameText(slot, units, size))
            return slot;
    }
    return make();
}

void TextPool::grow()
{
    const int capacity = m_texts.isEmpty() ? 64 : 2 * m_texts.size();
    QVector<QString> texts(capacity);
    QVector<uint> hashes(capacity);
    const int mask = capacity - 1;
    for (int from = 0; from < m_texts.size(); ++from) {
        if (m_texts[from].isNull())
            continue;
        // The place depends on the capacity, so each text is placed anew, from its stored hash.
        int i = int(m_hashes[from]) & mask;
        while (!texts[i].isNull())
            i = (i + 1) & mask;
        texts[i] = std::move(m_texts[from]);
        hashes[i] = m_hashes[from];
    }
    m_texts = std::move(texts);
    m_hashes = std::move(hashes);
}

QString TextPool::latin1(const char *text, int size)
{
    // Through uchar the byte 0xE9 counts as 233, as in UTF-16; a signed char would be extended to
    // a different value and hash apart.
    return lookUp(reinterpret_cast<const uchar *>(text), size, [&] { return QString::fromLatin1(text, size); });
}

QString TextPool::utf16(const ushort *units, int size)
{
    return lookUp(units, size, [&] { return QString(reinterpret_cast<const QChar *>(units), size); });
}

QString TextPool::text(const QString &text)
{
    return lookUp(reinterpret_cast<const ushort *>(text.constData()), text.size(), [&] { return text; });
}
