// Cuts the byte stream of a serial line into JSON objects. The configurator
// writes each frame padded with zero bytes to 256 bytes (a longer frame
// unpadded), so an object is found by matching its braces, strings and
// escapes taken into account; zero bytes between objects are padding.
#pragma once

#include <QByteArray>
#include <QVector>

class SerialFrameReader
{
public:
    struct Output
    {
        QVector<QByteArray> objects; // complete objects, in order
        int strayBytes = 0;          // bytes outside any object other than padding
        int droppedBytes = 0;        // an over-long object thrown away
    };

    Output feed(const QByteArray &bytes);
    // Drops a partial object (the line went quiet in the middle of one).
    int reset();
    bool hasPartial() const { return !m_current.isEmpty(); }

    static constexpr int maxObjectBytes = 64 * 1024;

private:
    QByteArray m_current;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escape = false;
};
