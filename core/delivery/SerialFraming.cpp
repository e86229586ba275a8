#include "delivery/SerialFraming.h"

#include "common/JsonRead.h"
#include "common/Logging.h"
#include "common/Protocol.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace SerialLine;

QString serialPortDescription(const QString &dev, int speed)
{
    return dev + QLatin1Char(' ') + QString::number(speed) + QLatin1String("-8-N-1");
}

QByteArray padSerialFrame(QByteArray frame)
{
    if (frame.size() < Protocol::serialFrameBytes)
        frame.append(QByteArray(Protocol::serialFrameBytes - frame.size(), '\0'));
    return frame;
}

SerialFrameWriter::SerialFrameWriter(QIODevice &device, QVector<QByteArray> frames)
    : m_device(device)
    , m_frames(std::move(frames))
{
}

JobStep SerialFrameWriter::step(JobWake how)
{
    switch (m_state) {
    case State::Write: {
        if (finished())
            return JobStep::done();
        const QByteArray &plain = m_frames.at(m_done);
        const QByteArray frame = padSerialFrame(plain);
        // The zero bytes are counted, not printed.
        const int padding = frame.size() - plain.size();
        qCDebug(lcSerial).noquote() << plain << QStringLiteral("[+%1 zero bytes]").arg(padding);
        m_length = frame.size();
        m_written = m_device.write(frame);
        m_state = State::FirstWait;
        return JobStep::whenWritten(&m_device, Protocol::serialWrittenWaitMs);
    }
    case State::FirstWait:
        if (m_written < 0) {
            qCDebug(lcSerial).noquote() << "343 sendConfigJsonToStation";
        } else if (m_written < m_length) {
            qCDebug(lcSerial).noquote() << "345 sendConfigJsonToStation";
        } else {
            m_state = State::SecondWait;
            return JobStep::whenWritten(&m_device, Protocol::serialWrittenWaitMs);
        }
        break;
    case State::SecondWait:
        if (how != JobWake::Device)
            qCDebug(lcSerial).noquote() << "347 sendConfigJsonToStation";
        break;
    }
    ++m_done;
    m_state = State::Write;
    return JobStep::done();
}

SerialAnswerReader::SerialAnswerReader(QIODevice &device, qint64 startMs, int deadlineMs)
    : m_device(device)
    , m_start(startMs)
    , m_deadlineMs(deadlineMs)
{
}

void SerialAnswerReader::logDeadline() const
{
    qCDebug(lcSerial).noquote() << "Answer still coming" << m_deadlineMs
                                << "ms after the last frame, reading stopped in sendConfigJsonToStation";
}

// A device that never stops sending, or trickles a byte now and then, is
// cut off, so that it can neither hold the line nor fill the memory.
JobStep SerialAnswerReader::step(JobWake how, qint64 nowMs)
{
    if (!m_begun) {
        m_begun = true;
        m_answer = m_device.readAll();
    } else if (how == JobWake::Device) {
        m_answer += m_device.readAll();
    } else {
        m_stopped = how == JobWake::Stop;
        if (!m_stopped && nowMs - m_start >= m_deadlineMs)
            logDeadline();
        return JobStep::done(); // silence, the deadline, or Stop
    }
    if (m_answer.size() > maxAnswerBytes) {
        qCDebug(lcSerial).noquote() << "Answer longer than" << maxAnswerBytes
                                    << "bytes, reading stopped in sendConfigJsonToStation";
        return JobStep::done();
    }
    const qint64 left = m_deadlineMs - (nowMs - m_start);
    if (left <= 0) {
        logDeadline();
        return JobStep::done();
    }
    return JobStep::whenReadable(&m_device, int(std::min<qint64>(Protocol::serialAnswerWaitMs, left)));
}

bool serialAnswerConfirms(const QByteArray &answer, int minId)
{
    QJsonParseError error;
    const QJsonDocument doc = parseJson(answer, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    const QJsonObject object = doc.object();
    const int writeConfigId = object.value(QLatin1String("writeConfigId")).toVariant().toInt();
    const QString status = object.value(QLatin1String("status")).toVariant().toString();
    return writeConfigId >= minId && status == QLatin1String("ok");
}
