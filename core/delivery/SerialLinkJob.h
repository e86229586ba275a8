// The RS232 configuration send as a job, on the GUI thread with the serial
// port: the document of one station built from the project, the project
// checked, the frames written (SerialFrameWriter) and the answer read
// (SerialAnswerReader). sendConfigJsonToStation (SerialLink.cpp) starts it.
#pragma once

#include "delivery/SerialFraming.h"
#include "jobs/Job.h"
#include "jobs/SendingLocks.h"

#include <QSerialPort>

#include <memory>
#include <optional>

class SerialPortWatch;

// The serial line a send goes through (an open port, owned by whoever
// opened it), and what the send tells about it. On the GUI thread.
class SerialChannel
{
public:
    virtual ~SerialChannel() = default;

    virtual QSerialPort &port() = 0;
    // The device the port was opened on, for its lock and the messages.
    virtual QString deviceName() const = 0;
    // The whole project passes its checks (its findings are shown where
    // they are shown); false: nothing is sent.
    virtual bool projectPasses() = 0;
    // What the station sent back after the last frame (empty when nothing
    // came), before it is judged.
    virtual void answerReceived(const QByteArray &answer) = 0;
    // The station answered "ok" for this identifier.
    virtual void confirmed(const QString &stationID) = 0;
    // Watches the port for its device going away; the send closes the port
    // of a lost device through it, and it says so.
    virtual SerialPortWatch &watch() = 0;
};

// Opens the port on the device as 8-N-1 at this speed, without flow
// control; false when the line settings are refused or it does not open
// (*reason: the system's text for the latter, empty for the former).
bool openSerialLine(QSerialPort &port, const QString &dev, int speed, QString *reason);

class SerialConfigJob final : public Job
{
public:
    // The line outlives the job.
    SerialConfigJob(SerialChannel &line, QString stationID);

    bool runsOffGuiThread() const override { return false; }
    JobStep step(JobWake how) override;

private:
    enum class Phase : unsigned char { Start, Lock, Frames, Answer, End };
    bool deviceLost();
    void release() override { m_lock.reset(); }
    JobStep end(JobResult::End how, StationOutcome::Kind kind, const QString &reason = QString());

    SerialChannel &m_line;
    QString m_stationID;
    int m_number; // the station's number, read when the job is made
    Phase m_phase = Phase::Start;
    QVector<QByteArray> m_frames;
    std::optional<SerialFrameWriter> m_writer;
    std::optional<SerialAnswerReader> m_reader;
    std::unique_ptr<SendingLock> m_lock;
};
