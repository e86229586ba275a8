#include "delivery/SerialLinkJob.h"

#include "common/Logging.h"
#include "common/OutsideText.h"
#include "common/Protocol.h"
#include "core/AppCore.h"
#include "delivery/NetworkJob.h"
#include "delivery/SerialPortWatch.h"
#include "delivery/StationConfig.h"
#include "jobs/JobQueue.h"

namespace {
const QString kOperation = QStringLiteral("rs232");

// After a stop the station's unread bytes go, so that the next send reads
// only its own answer. The output is not cleared: all it can hold then is
// the tail of the last frame, which the station must get whole, and the
// system cannot always tell that it is there (on a pty, or an adapter with
// a queue of its own, a flush of the output drops bytes already written).
void clearAfterStop(QSerialPort &port)
{
    port.clear(QSerialPort::Input);
}
} // namespace

SerialConfigJob::SerialConfigJob(AppCore &core, QString stationID)
    : Job(kOperation, {stationID})
    , m_core(core)
    , m_stationID(std::move(stationID))
{
    m_progress.stations = 1;
    m_progress.station = 1;
    m_progress.stationId = m_stationID;
}

// The adapter went away (SerialPortWatch): the send ends there and the port
// is let go, so that it can be opened again once it is back.
bool SerialConfigJob::deviceLost()
{
    SerialPortWatch &watch = m_core.serialWatch();
    if (!watch.isLost())
        return false;
    qCDebug(lcSerial).noquote() << "Serial device lost in sendConfigJsonToStation:" << watch.lostReason();
    watch.closeLostPort();
    return true;
}

JobStep SerialConfigJob::end(JobResult::End how, StationOutcome::Kind kind, const QString &reason)
{
    m_result.stations[0].kind = kind;
    m_result.stations[0].done = m_writer ? m_writer->framesDone() : 0;
    m_result.stations[0].total = m_frames.size();
    m_phase = Phase::End;
    return finish(how, reason);
}

JobStep SerialConfigJob::step(JobWake how)
{
    QSerialPort &port = m_core.serialPort;
    for (;;) {
        const JobWake woke = how;
        how = JobWake::Start;
        switch (m_phase) {
        case Phase::Start: {
            // The project as it is when the job's turn comes.
            const auto config = buildStationConfig(m_stationID, m_core.listOfStations, m_core.listOfGroups);
            if (!config)
                return end(JobResult::NothingToDo, StationOutcome::NotBuilt, QStringLiteral("notBuilt"));
            if (!m_core.startVerificationStations())
                return end(JobResult::NothingToDo, StationOutcome::NotBuilt, QStringLiteral("findings"));
            const QByteArray document = serializeStationConfig(*config);
            qCDebug(lcSerial).noquote() << document;
            if (!port.isOpen())
                return end(JobResult::NothingToDo, StationOutcome::Failed, QStringLiteral("portClosed"));
            m_frames = makeConfigFrames(document, m_stationID, Protocol::serialPieceBytes);
            m_lock = m_core.jobs().makeLock(SendingLocks::Kind::SerialDevice, m_core.openedPortName);
            m_phase = Phase::Lock;
            continue;
        }

        case Phase::Lock:
            // Stopped before its first frame, however the wait ended: nothing goes out.
            if (woke == JobWake::Stop || stopRequested() != Stop::None)
                return end(JobResult::Stopped, StationOutcome::Stopped);
            if (!port.isOpen() || deviceLost()) // gone while the lock was awaited
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("deviceLost"));
            switch (m_lock->tryLock()) {
            case SendingLock::Attempt::Busy:
                m_progress.state = JobProgress::State::WaitingForLock;
                m_progress.resource = m_core.openedPortName;
                m_progress.holder = m_lock->holder();
                publish();
                return JobStep::untilWoken(NetworkJob::kCardPollMs);
            case SendingLock::Attempt::Failed:
                qCCritical(lcSerial).noquote() << "Something went wrong: the sending lock of" << m_core.openedPortName
                                               << "cannot be used:" << m_lock->problem();
                m_result.detail = m_lock->problem();
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("lockFailed"));
            case SendingLock::Attempt::Held:
                break;
            }
            port.clearError(); // an old timeout or error must not be taken for this send's
            // Nothing that came before the first frame can be the answer to it.
            port.clear(QSerialPort::Input);
            emit m_core.operationStarted(kOperation, m_frames.size());
            m_writer.emplace(port, m_frames);
            m_progress.state = JobProgress::State::Sending;
            m_progress.total = m_frames.size();
            m_progress.msLeft = qint64(m_frames.size()) * 2 * Protocol::serialWrittenWaitMs + Protocol::serialAnswerWaitMs;
            publish();
            m_phase = Phase::Frames;
            continue;

        case Phase::Frames: {
            const JobStep next = m_writer->step(woke);
            if (next.kind != JobStep::Done)
                return next;
            if (deviceLost()) {
                emit m_core.operationFinished(kOperation, false);
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("deviceLost"));
            }
            const int done = m_writer->framesDone();
            const int total = m_writer->frames();
            const int left = (total - done) * 2 * Protocol::serialWrittenWaitMs + Protocol::serialAnswerWaitMs;
            emit m_core.operationProgress(kOperation, done, total, left);
            m_progress.done = done;
            m_progress.msLeft = left;
            if (m_writer->finished()) {
                m_reader.emplace(port, now());
                m_progress.state = JobProgress::State::AwaitingAnswer;
                m_phase = Phase::Answer;
                continue;
            }
            publish();
            // Never in the middle of a frame.
            if (stopRequested() == Stop::Now) {
                clearAfterStop(port);
                emit m_core.operationFinished(kOperation, false);
                return end(JobResult::Stopped, StationOutcome::Stopped);
            }
            continue;
        }

        case Phase::Answer: {
            const JobStep next = m_reader->step(woke, now());
            if (next.kind != JobStep::Done) {
                // The most the read can still last: the silence rule or the deadline.
                m_progress.msLeft = next.ms;
                publish();
                return next;
            }
            const QByteArray &answer = m_reader->answer();
            // Quoted and escaped as QDebug writes bytes, and cut short: a device may send anything.
            if (answer.size() <= OutsideText::kLogCharacters)
                qCDebug(lcSerial) << answer;
            else
                qCDebug(lcSerial).nospace() << answer.left(OutsideText::kLogCharacters)
                                            << qUtf8Printable(OutsideText::cutNote(answer.size()));
            emit m_core.serialAnswerReceived(answer);
            const bool confirmed = serialAnswerConfirms(answer, m_core.minCidId);
            // A station that confirmed and was unplugged at once has its
            // configuration all the same.
            if (!confirmed && deviceLost()) {
                emit m_core.operationFinished(kOperation, false);
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("deviceLost"));
            }
            if (confirmed) {
                m_core.addSerialOkReport(m_stationID);
                emit m_core.createWindowStatus(m_stationID, QStringLiteral("Ok"));
            }
            emit m_core.operationFinished(kOperation, confirmed);
            deviceLost();
            if (m_reader->stopped()) {
                if (port.isOpen())
                    clearAfterStop(port);
                return end(JobResult::Stopped, confirmed ? StationOutcome::Confirmed : StationOutcome::Stopped);
            }
            return end(JobResult::Completed, confirmed ? StationOutcome::Confirmed : StationOutcome::NotConfirmed);
        }

        case Phase::End:
            return JobStep::done();
        }
    }
}
