/*
 * Measures and draws one-line texts through a table keyed by font and text. Both paths go through
 * shaped(), which makes an entry with its width alone and adds the glyph runs once a drawing asks
 * for them. Drawing into a rectangle works out a baseline point and hands over to drawing at a
 * point.
 */
#include "report/TextCache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace Diagram {

TextCache::TextCache(const QPaintDevice *device, int limit) : m_device(device), m_limit(limit) {}

int TextCache::fontIndex(const QFont &font)
{
    // The fonts and their two metric lists grow together and never shrink, so an index stays valid
    // as part of a table key.
    for (int i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font)
            return i;
    m_fonts.append(font);
    const QFontMetricsF fm(font, const_cast<QPaintDevice *>(m_device));
    m_ascents.append(fm.ascent());
    m_descents.append(fm.descent());
    return m_fonts.size() - 1;
}

TextCache::Shaped &TextCache::shaped(const QFont &font, const QString &text, bool forDrawing)
{
    const QPair<int, QString> key(fontIndex(font), text);
    auto it = m_shaped.find(key);
    if (it == m_shaped.end()) {
        // Makes room before inserting. With a limit of 50000, if 25000 or more entries survive the
        // first pass, the whole table is emptied, so a full scan cannot follow every few
        // insertions.
        if (m_shaped.size() >= m_limit) {
            for (auto old = m_shaped.begin(); old != m_shaped.end();)
                old = old->uses <= 1 ? m_shaped.erase(old) : std::next(old);
            if (m_shaped.size() >= m_limit / 2)
                m_shaped.clear();
            for (Shaped &kept : m_shaped)
                kept.uses = 0;
        }
        Shaped s;
        s.width = QFontMetricsF(font, const_cast<QPaintDevice *>(m_device)).horizontalAdvance(text);
        it = m_shaped.insert(key, s);
    }
    ++it->uses;
    if (forDrawing && !it->drawn) {
        QTextLayout layout(text, font, const_cast<QPaintDevice *>(m_device));
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        it->ascent = line.isValid() ? line.ascent() : 0;
        it->runs = layout.glyphRuns();
        it->drawn = true;
    }
    return *it;
}

qreal TextCache::width(const QFont &font, const QString &text)
{
    return text.isEmpty() ? 0 : shaped(font, text, false).width;
}

void TextCache::draw(QPainter &painter, const QFont &font, const QPointF &origin, const QString &text)
{
    if (text.isEmpty())
        return;
    // A text drawn once (a name in a table) is not worth its glyphs' memory:
    // they are kept from its second time on.
    if (++shaped(font, text, false).draws < 2) {
        painter.setFont(font);
        painter.drawText(origin, text);
        return;
    }
    const Shaped &s = shaped(font, text, true);
    // Glyph runs are placed from the top of their line, so the ascent is taken off to put the
    // baseline at the origin.
    const QPointF at = origin - QPointF(0, s.ascent);
    for (const QGlyphRun &run : s.runs)
        painter.drawGlyphRun(at, run);
}

void TextCache::draw(QPainter &painter, const QFont &font, const QRectF &rect, int flags, const QString &text)
{
    if (text.isEmpty())
        return;
    const qreal w = width(font, text);
    const qreal up = ascent(font), down = descent(font);
    const qreal x = flags & Qt::AlignRight ? rect.right() - w
        : flags & Qt::AlignHCenter          ? rect.center().x() - w / 2
                                            : rect.left();
    // Centring example: with ascent 8 and descent 2 the baseline lies 3 below the centre, and the
    // text reaches 5 either way.
    const qreal y = flags & Qt::AlignBottom ? rect.bottom() - down
        : flags & Qt::AlignVCenter          ? rect.center().y() + (up - down) / 2
                                            : rect.top() + up;
    draw(painter, font, QPointF(x, y), text);
}

} // namespace Diagram
