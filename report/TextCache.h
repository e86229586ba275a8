// Texts shaped once for a device and drawn from their glyphs after that: a
// report of thousands of pages draws the same function names, numbers and
// station names many thousands of times, and shaping each of them again was
// most of the time its pages took to paint.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

class QPainter;
class QPaintDevice;

namespace Diagram {

class TextCache
{
public:
    // At most `limit` texts are kept: past it those used once go (a name,
    // an address), the ones drawn again and again stay.
    explicit TextCache(const QPaintDevice *device, int limit = 50000);

    // The text's advance in the font, as the device lays it out.
    qreal width(const QFont &font, const QString &text);
    // Draws the text with the left end of its baseline at `origin`.
    void draw(QPainter &painter, const QFont &font, const QPointF &origin, const QString &text);
    // As QPainter::drawText into a rectangle, for one line: Qt::AlignLeft,
    // AlignRight, AlignHCenter with AlignTop, AlignBottom or AlignVCenter.
    void draw(QPainter &painter, const QFont &font, const QRectF &rect, int flags, const QString &text);
    qreal ascent(const QFont &font) { return m_ascents[fontIndex(font)]; }
    qreal descent(const QFont &font) { return m_descents[fontIndex(font)]; }

private:
    struct Shaped
    {
        qreal width = 0;
        qreal ascent = 0;
        bool drawn = false; // runs made
        int uses = 0;  // since the last eviction
        int draws = 0;
        QList<QGlyphRun> runs;
    };
    Shaped &shaped(const QFont &font, const QString &text, bool forDrawing);
    int fontIndex(const QFont &font);

    const QPaintDevice *m_device;
    int m_limit;
    QVector<QFont> m_fonts;
    QVector<qreal> m_ascents, m_descents;
    QHash<QPair<int, QString>, Shaped> m_shaped;
};

} // namespace Diagram
