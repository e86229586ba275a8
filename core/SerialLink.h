// The pieces of the RS232 configuration send, as plain functions so that a
// test can drive them on any device. AppCore's serial slots put them together.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class QIODevice;
class Waits;

namespace SerialLine {
// Sizes and pacing on the line; stations rely on them.
constexpr int pieceSize = 128;            // bytes of the document per frame
constexpr int frameLength = 256;          // frames are padded with zero bytes to this
constexpr int writtenWaitMs = 100;        // each of the two waits for written bytes
constexpr int answerWaitMs = 10000;       // one wait for answer data
constexpr int maxAnswerBytes = 64 * 1024; // reading the answer stops beyond this
} // namespace SerialLine

// The open port as the RS232 window shows it: "COM3 115200-8-N-1".
QString serialPortDescription(const QString &dev, int speed);

// Pads a frame with zero bytes to the line length; a longer frame is left whole.
QByteArray padSerialFrame(QByteArray frame);

// Writes each frame padded, with the two waits for written bytes and the
// 343/345/347 checks; none of those stops the sending. After each frame
// afterFrame(framesDone) is called and may return false to stop. True when
// every frame was written.
bool writeSerialFrames(QIODevice &device, Waits &waits, const QVector<QByteArray> &frames,
                       const std::function<bool(int)> &afterFrame);

// The station's answer: what already arrived, then more for as long as each
// wait brings data, up to a little over maxAnswerBytes.
QByteArray readSerialAnswer(QIODevice &device, Waits &waits);

// True when the answer is a JSON object with "status" exactly "ok" and a
// "writeConfigId" (0 when missing) of at least minId; which station it
// names is not compared.
bool serialAnswerConfirms(const QByteArray &answer, int minId);
