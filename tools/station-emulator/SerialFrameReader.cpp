/*
 * Cuts a byte stream into brace-delimited objects one byte at a time. The partial object, nesting
 * depth and string state live in members, so an object may be split at any byte across feed()
 * calls, and reset() returns how many pending bytes it threw away.
 */
#include "SerialFrameReader.h"

SerialFrameReader::Output SerialFrameReader::feed(const QByteArray &bytes)
{
    Output out;
    for (const char c : bytes) {
        if (m_current.isEmpty()) {
            if (c == '{') {
                m_current.append(c);
                m_depth = 1;
                m_inString = false;
                m_escape = false;
            } else if (c != '\0') {
                ++out.strayBytes;
            }
            continue;
        }
        m_current.append(c);
        if (m_inString) {
            if (m_escape)
                m_escape = false;
            else if (c == '\\')
                m_escape = true;
            else if (c == '"')
                m_inString = false;
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{' || c == '[') {
            ++m_depth;
        } else if (c == '}' || c == ']') {
            // For {"a":[1]} the depth runs 1, 2, 1, 0, and the object is emitted at 0. Clearing
            // m_current also sends the next byte back to the search for an opening brace.
            if (--m_depth == 0) {
                out.objects.append(m_current);
                m_current.clear();
            }
        }
        if (m_current.size() > maxObjectBytes)
            out.droppedBytes += reset();
    }
    return out;
}

int SerialFrameReader::reset()
{
    const int n = m_current.size();
    m_current.clear();
    m_depth = 0;
    m_inString = false;
    m_escape = false;
    return n;
}
