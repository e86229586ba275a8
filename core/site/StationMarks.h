// What the user marks on stations in the windows that work on many of them
// (the programmer window's ticks), by station identifier. It lives in the
// core, so that it outlives every refill of a list and the window itself;
// a column a window adds later (the outcome of work on each station) is one
// more field of StationMark.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct StationMark
{
    bool ticked = false;
    bool isEmpty() const { return !ticked; }
};

class StationMarks
{
public:
    bool isTicked(const QString &id) const { return m_marks.value(id).ticked; }

    // False when the station already was so.
    bool setTicked(const QString &id, bool ticked)
    {
        if (isTicked(id) == ticked)
            return false;
        StationMark &mark = m_marks[id];
        mark.ticked = ticked;
        if (mark.isEmpty())
            m_marks.remove(id);
        return true;
    }

    // In no particular order.
    QStringList ticked() const
    {
        QStringList ids;
        for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it)
            if (it->ticked)
                ids.append(it.key());
        return ids;
    }

    bool isEmpty() const { return m_marks.isEmpty(); }
    void clear() { m_marks.clear(); }

private:
    QHash<QString, StationMark> m_marks;
};
