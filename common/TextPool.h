// One string per distinct text while a project is read. Most fields of a
// site repeat a few values (a key's number, function, priority and mode,
// the station a key calls, a network mask), and a QString of its own for
// each costs tens of bytes apiece; values taken through a pool share one
// implicitly shared copy instead.
#pragma once

#include <QString>
#include <QVector>

class TextPool
{
public:
    TextPool() = default;

    // The pooled string equal to these Latin-1 bytes, or to these UTF-16
    // code units; made (and kept) the first time a text is seen.
    QString latin1(const char *text, int size);
    QString utf16(const ushort *units, int size);
    // The pooled string equal to text; text itself becomes it when new.
    QString text(const QString &text);

    int size() const { return m_used; }

    // Texts longer than this are taken as they come: long values are seldom
    // repeated.
    static constexpr int kMaxLength = 64;
    static constexpr int kMaxProbes = 64;

private:
    template <typename Unit, typename Make>
    QString lookUp(const Unit *units, int size, Make &&make);
    void grow();

    QVector<QString> m_texts; // open addressing; a null string is a free slot
    QVector<uint> m_hashes;
    int m_used = 0;
};
