#include "delivery/SerialLinkJob.h"

#include "common/Identifier.h"
#include "common/Logging.h"
#include "common/OutsideText.h"
#include "common/Protocol.h"
#include "delivery/NetworkJob.h"
#include "delivery/SerialPortWatch.h"
#include "delivery/StationConfig.h"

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

bool openSerialLine(QSerialPort &port, const QString &dev, int speed, QString *reason)
{
    reason->clear();
    port.setPortName(dev);
    if (!port.setBaudRate(speed, QSerialPort::AllDirections) || !port.setDataBits(QSerialPort::Data8)
        || !port.setParity(QSerialPort::NoParity) || !port.setStopBits(QSerialPort::OneStop)
        || !port.setFlowControl(QSerialPort::NoFlowControl))
        return false;
    if (!port.open(QIODevice::ReadWrite)) {
        qCDebug(lcSerial).noquote() << "Open error";
        *reason = port.errorString();
        return false;
    }
    return true;
}

SerialConfigJob::SerialConfigJob(SerialChannel &line, QString stationID)
    : Job(kOperation, {stationID})
    , m_line(line)
    , m_stationID(std::move(stationID))
    , m_number(splitIdentifier(m_stationID).number())
{
    m_progress.stations = 1;
    m_progress.station = 1;
    m_progress.stationId = m_stationID;
}

// The adapter went away (SerialPortWatch): the send ends there and the port
// is let go, so that it can be opened again once it is back.
bool SerialConfigJob::deviceLost()
{
    SerialPortWatch &watch = m_line.watch();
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
    QSerialPort &port = m_line.port();
    for (;;) {
        const JobWake woke = how;
        how = JobWake::Start;
        switch (m_phase) {
        case Phase::Start: {
            // The project as it is when the job's turn comes.
            const auto config = buildStationConfig(m_stationID, context().project.stations, context().project.groups);
            if (!config)
                return end(JobResult::NothingToDo, StationOutcome::NotBuilt, QStringLiteral("notBuilt"));
            if (!m_line.projectPasses())
                return end(JobResult::NothingToDo, StationOutcome::NotBuilt, QStringLiteral("findings"));
            const QByteArray document = serializeStationConfig(*config);
            qCDebug(lcSerial).noquote() << document;
            if (!port.isOpen())
                return end(JobResult::NothingToDo, StationOutcome::Failed, QStringLiteral("portClosed"));
            m_frames = makeConfigFrames(document, m_number, Protocol::serialPieceBytes);
            m_lock = context().makeLock ? context().makeLock(SendingLocks::Kind::SerialDevice, m_line.deviceName())
                                        : nullptr;
            if (!m_lock)
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("lockFailed"));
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
                m_progress.resource = m_line.deviceName();
                m_progress.holder = m_lock->holder();
                publish();
                return JobStep::untilWoken(NetworkJob::kCardPollMs);
            case SendingLock::Attempt::Failed:
                qCCritical(lcSerial).noquote() << "Something went wrong: the sending lock of" << m_line.deviceName()
                                               << "cannot be used:" << m_lock->problem();
                m_result.detail = m_lock->problem();
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("lockFailed"));
            case SendingLock::Attempt::Held:
                break;
            }
            port.clearError(); // an old timeout or error must not be taken for this send's
            // Nothing that came before the first frame can be the answer to it.
            port.clear(QSerialPort::Input);
            announceStarted(m_frames.size());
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
                announceFinished(false);
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("deviceLost"));
            }
            const int done = m_writer->framesDone();
            const int total = m_writer->frames();
            const int left = (total - done) * 2 * Protocol::serialWrittenWaitMs + Protocol::serialAnswerWaitMs;
            announceProgress(done, total, left);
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
                announceFinished(false);
                return end(JobResult::Stopped, StationOutcome::Stopped);
            }
            continue;
        }

        case Phase::Answer: {
            const JobStep next = m_reader->step(woke, now());
            if (next.kind != JobStep::Done) {
                // Before the answer the read ends with the silence rule's
                // wait; once it trickles in, only the deadline bounds it.
                const bool arriving = !m_reader->answer().isEmpty();
                m_progress.state = arriving ? JobProgress::State::AnswerArriving : JobProgress::State::AwaitingAnswer;
                m_progress.msLeft = arriving ? m_reader->msToDeadline(now()) : next.ms;
                publish();
                return next;
            }
            m_result.stations[0].answered = !m_reader->answer().isEmpty();
            const QByteArray &answer = m_reader->answer();
            // Quoted and escaped as QDebug writes bytes, and cut short: a device may send anything.
            if (answer.size() <= OutsideText::kLogCharacters)
                qCDebug(lcSerial) << answer;
            else
                qCDebug(lcSerial).nospace() << answer.left(OutsideText::kLogCharacters)
                                            << qUtf8Printable(OutsideText::cutNote(answer.size()));
            m_line.answerReceived(answer);
            const bool confirmed = serialAnswerConfirms(answer, Protocol::stationNumbers.min);
            // A station that confirmed and was unplugged at once has its
            // configuration all the same.
            if (!confirmed && deviceLost()) {
                announceFinished(false);
                return end(JobResult::Failed, StationOutcome::Failed, QStringLiteral("deviceLost"));
            }
            if (confirmed)
                m_line.confirmed(m_stationID);
            announceFinished(confirmed);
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
