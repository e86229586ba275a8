// The RS232 configuration send as a job, on the GUI thread with the serial
// port: the document of one station built from the project, the project
// checked, the frames written (SerialFrameWriter) and the answer read
// (SerialAnswerReader). sendConfigJsonToStation (SerialLink.cpp) starts it.
#pragma once

#include "delivery/SerialFraming.h"
#include "jobs/Job.h"
#include "jobs/SendingLocks.h"

#include <memory>
#include <optional>

class AppCore;

class SerialConfigJob final : public Job
{
public:
    SerialConfigJob(AppCore &core, QString stationID);

    bool runsOffGuiThread() const override { return false; }
    JobStep step(JobWake how) override;

private:
    enum class Phase : unsigned char { Start, Lock, Frames, Answer, End };
    bool deviceLost();
    void release() override { m_lock.reset(); }
    JobStep end(JobResult::End how, StationOutcome::Kind kind, const QString &reason = QString());

    AppCore &m_core;
    QString m_stationID;
    Phase m_phase = Phase::Start;
    QVector<QByteArray> m_frames;
    std::optional<SerialFrameWriter> m_writer;
    std::optional<SerialAnswerReader> m_reader;
    std::unique_ptr<SendingLock> m_lock;
};
