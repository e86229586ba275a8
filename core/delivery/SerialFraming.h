// The pieces of the RS232 configuration send, as plain functions and step
// machines that a test can drive on any device. The serial job
// (SerialLinkJob.h) puts them together.
#pragma once

#include "common/Protocol.h"
#include "jobs/Job.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <algorithm>

class QIODevice;

// Piece and frame sizes and the waits on the line are in Protocol.h.
namespace SerialLine {
constexpr int maxAnswerBytes = 64 * 1024; // reading the answer stops beyond this
} // namespace SerialLine

// The open port as the RS232 window shows it: "COM3 115200-8-N-1".
QString serialPortDescription(const QString &dev, int speed);

// Pads a frame with zero bytes to the line length; a longer frame is left whole.
QByteArray padSerialFrame(QByteArray frame);

// Writes frames one after the other as the steps of a job: each frame
// padded, then a wait of up to 100 ms for its bytes to be written and, when
// the device took them all, a second one; the 343/345/347 checks are logged
// and none of them stops the writing.
class SerialFrameWriter
{
public:
    SerialFrameWriter(QIODevice &device, QVector<QByteArray> frames);

    // The wait before the next step, or Done once the frame in hand is
    // written and checked; the next call then writes the next frame.
    JobStep step(JobWake how);
    int framesDone() const { return m_done; }
    int frames() const { return m_frames.size(); }
    bool finished() const { return m_done == m_frames.size(); }

private:
    enum class State : unsigned char { Write, FirstWait, SecondWait };
    QIODevice &m_device;
    QVector<QByteArray> m_frames;
    int m_done = 0;
    qint64 m_written = 0;
    int m_length = 0;
    State m_state = State::Write;
};

// Reads the station's answer as the steps of a job: what already arrived,
// then more for as long as data comes within 10 s of the last, until
// deadlineMs after the start at the latest, and no further than a little
// over maxAnswerBytes. Stop ends the read at once.
class SerialAnswerReader
{
public:
    SerialAnswerReader(QIODevice &device, qint64 startMs, int deadlineMs = Protocol::serialAnswerDeadlineMs);

    // The wait before the next step, or Done once the answer is complete.
    JobStep step(JobWake how, qint64 nowMs);
    const QByteArray &answer() const { return m_answer; }
    bool stopped() const { return m_stopped; }
    // The most the read can still last whatever comes: to the deadline.
    qint64 msToDeadline(qint64 nowMs) const { return std::max<qint64>(0, m_deadlineMs - (nowMs - m_start)); }

private:
    void logDeadline() const;

    QIODevice &m_device;
    qint64 m_start;
    int m_deadlineMs;
    bool m_begun = false;
    bool m_stopped = false;
    QByteArray m_answer;
};

// True when the answer is a JSON object with "status" exactly "ok" and a
// "writeConfigId" (0 when missing) of at least minId; which station it
// names is not compared.
bool serialAnswerConfirms(const QByteArray &answer, int minId);
