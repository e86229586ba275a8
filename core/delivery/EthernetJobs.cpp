#include "delivery/EthernetJobs.h"

#include "common/Identifier.h"
#include "common/JsonText.h"
#include "common/Logging.h"
#include "common/Protocol.h"
#include "delivery/StationConfig.h"
#include "jobs/JobClock.h"

namespace {

using Protocol::networkCopiesOfEachFrame;
using Protocol::pauseAfterFrameCopyMs;

const QString ethernetOperation = QStringLiteral("ethernet");
constexpr int msPerFrame = networkCopiesOfEachFrame * pauseAfterFrameCopyMs;

// An identifier's number ("CID 100": 100; 0 when its number part is not an
// integer), none when it has no number part.
std::optional<int> numberOf(const QString &id)
{
    const Identifier parts = splitIdentifier(id);
    return parts.isWellFormed() ? std::optional<int>(parts.number()) : std::nullopt;
}

} // namespace

// --- writing configurations ------------------------------------------------------

QVector<WriteTarget> writeTargets(const QStringList &ids)
{
    QVector<WriteTarget> targets;
    targets.reserve(ids.size());
    for (const QString &id : ids)
        targets.append({id, id});
    return targets;
}

EthernetWriteJob::EthernetWriteJob(QVector<WriteTarget> targets)
    : NetworkJob(ethernetOperation, ids(targets))
    , m_targets(std::move(targets))
{
    m_progress.stations = m_targets.size();
    m_toNumbers.reserve(m_targets.size());
    for (const WriteTarget &t : qAsConst(m_targets))
        m_toNumbers.append(numberOf(t.toId));
}

QStringList EthernetWriteJob::ids(const QVector<WriteTarget> &targets)
{
    QStringList out;
    for (const WriteTarget &t : targets)
        out.append(t.stationID);
    return out;
}

void EthernetWriteJob::prepare()
{
    NetworkJob::prepare();
    // Shared, not copied: edits made from now on detach the project's lists.
    m_stations = context().project.stations;
    m_groups = context().project.groups;
}

Job *EthernetWriteJob::remake(const QStringList &stations) const
{
    QVector<WriteTarget> targets;
    for (const QString &s : stations)
        for (const WriteTarget &t : m_targets)
            if (t.stationID == s) {
                targets.append(t);
                break;
            }
    auto *job = new EthernetWriteJob(targets);
    job->setSettleMs(m_settleMs);
    return job;
}

void EthernetWriteJob::stationReported(int number)
{
    if (m_awaitedNumber.loadAcquire() != number)
        return;
    m_reported.storeRelease(number);
    if (clock())
        clock()->wake(*this, JobWake::Event);
}

qint64 EthernetWriteJob::msLeft() const
{
    const qint64 total = m_frames.size();
    const qint64 thisStation = (total - m_frame) * msPerFrame - qint64(m_copy) * pauseAfterFrameCopyMs;
    const qint64 later = m_targets.size() - m_index - 1;
    // The acknowledgement's wait is what a silent station adds, not every
    // station: it counts only for the station in hand while it is awaited.
    const qint64 wait = m_settling ? m_settleMs : 0;
    return thisStation + wait + later * total * msPerFrame;
}

// Builds the document of the target in hand and announces its frames; false
// when it cannot be built (the builder has logged why).
bool EthernetWriteJob::startStation()
{
    const WriteTarget &target = m_targets.at(m_index);
    m_progress.state = JobProgress::State::Sending;
    m_progress.station = m_index + 1;
    m_progress.stationId = target.stationID;
    m_progress.done = 0;
    m_progress.total = 0;
    m_frames.clear();
    m_frame = 0;
    m_copy = 0;

    const std::optional<StationConfig> config = buildStationConfig(target.stationID, m_stations, m_groups);
    if (!config)
        return false;
    // Frames addressed to a text without a number would reach no station.
    const std::optional<int> toNumber = m_toNumbers.at(m_index);
    if (!toNumber) {
        qCCritical(lcConfig, "Something went wrong, own ID fail");
        return false;
    }
    const QByteArray document = serializeStationConfig(*config);
    m_frames = makeConfigFrames(document, *toNumber, Protocol::networkPieceBytes);
    // Megabytes on a large site: the document itself only when asked for.
    qCDebug(lcDocument).noquote() << QString::fromLatin1(document);
    qCDebug(lcConfig, "Configuration of %s to %s:%u for %s: %lld bytes in %lld frames",
            qUtf8Printable(target.stationID), qUtf8Printable(m_group.toString()), unsigned(m_port),
            qUtf8Printable(target.toId), qint64(document.size()), qint64(m_frames.size()));
    // A station acknowledges as soon as its document is whole, which is the
    // first copy of the last frame: listen from the first frame on, or that
    // acknowledgement comes before the settle phase and is missed.
    m_reported.storeRelease(-1);
    if (m_settleMs > 0)
        m_awaitedNumber.storeRelease(*toNumber);

    const int total = m_frames.size();
    m_progress.total = total;
    m_progress.msLeft = msLeft();
    m_result.stations[m_index].total = total;
    announceStarted(total);
    publish();
    return true;
}

void EthernetWriteJob::finishStation(StationOutcome::Kind kind)
{
    StationOutcome &outcome = m_result.stations[m_index];
    outcome.kind = kind;
    outcome.done = m_frame;
    ++m_index;
    m_phase = Phase::NextStation;
}

JobStep EthernetWriteJob::end(JobResult::End how, const QString &reason)
{
    m_phase = Phase::End;
    return finish(how, reason);
}

JobStep EthernetWriteJob::step(JobWake how)
{
    for (;;) {
        const JobWake woke = how;
        how = JobWake::Start;
        switch (m_phase) {
        case Phase::Lock:
            // Stopped before its first frame, however the wait ended: nothing goes out.
            if (woke == JobWake::Stop || stopRequested() != Stop::None)
                return end(JobResult::Stopped);
            switch (holdTheCard()) {
            case Hold::Wait: return waitForLock();
            case Hold::Failed: noteLockFailed(); return end(JobResult::Failed, QStringLiteral("lockFailed"));
            case Hold::Held: break;
            }
            m_phase = Phase::NextStation;
            continue;

        case Phase::NextStation:
            if (m_index >= m_targets.size())
                return end(JobResult::Completed);
            if (stopRequested() != Stop::None)
                return end(JobResult::Stopped);
            if (!startStation()) {
                finishStation(StationOutcome::NotBuilt);
                continue;
            }
            if (m_frames.isEmpty()) {
                announceFinished(true);
                finishStation(StationOutcome::Sent);
                continue;
            }
            m_phase = Phase::SendCopy;
            continue;

        case Phase::SendCopy:
            if (stoppedWhileWaiting(woke)) {
                // Stopped while the card was away: the copy it refused is not counted.
                announceFinished(false);
                finishStation(StationOutcome::Stopped);
                return end(JobResult::Stopped);
            }
            switch (send(m_frames.at(m_frame), m_group, true)) {
            case Send::NoCard:
                // Without a card every later frame would be refused the same
                // way and reopen the network window each time: ask once and stop.
                askForACard();
                announceFinished(false);
                finishStation(StationOutcome::NoCard);
                return end(JobResult::Failed, QStringLiteral("noCard"));
            case Send::Wait:
                return waitForCard();
            case Send::TooLarge:
                qCCritical(lcConfig).noquote() << "Something went wrong: frame" << m_frame << "of"
                                               << m_progress.stationId << "is too large for a datagram";
                announceFinished(false);
                finishStation(StationOutcome::Failed);
                continue;
            case Send::Sent:
                // Its acknowledgement is awaited from the last copy on.
                observer().sentToStation(AckKind::Configuration, m_targets.at(m_index).toId, *m_toNumbers.at(m_index),
                                         m_frame == 0 && m_copy == 0);
                ++m_copy;
                m_phase = m_copy < networkCopiesOfEachFrame ? Phase::SendCopy : Phase::AfterFrame;
                return JobStep::pause(pauseAfterFrameCopyMs);
            }
            continue;

        case Phase::AfterFrame: {
            ++m_frame;
            m_copy = 0;
            const int done = m_frame;
            const int total = m_frames.size();
            announceProgress(done, total, (total - done) * msPerFrame);
            m_progress.done = done;
            m_progress.msLeft = msLeft();
            publish();
            if (done == total) {
                announceFinished(true);
                if (m_settleMs > 0) {
                    m_phase = Phase::Settle;
                    continue;
                }
                finishStation(StationOutcome::Sent);
                continue;
            }
            // Never in the middle of a frame: both copies are out and paced.
            if (stopRequested() == Stop::Now) {
                announceFinished(false);
                finishStation(StationOutcome::Stopped);
                return end(JobResult::Stopped);
            }
            m_phase = Phase::SendCopy;
            continue;
        }

        case Phase::Settle:
            if (!m_settling) {
                const int number = *m_toNumbers.at(m_index);
                if (m_reported.loadAcquire() == number) { // it came with the frames
                    m_awaitedNumber.storeRelease(-1);
                    finishStation(StationOutcome::Confirmed);
                    continue;
                }
                m_settling = true;
                m_awaitedNumber.storeRelease(number);
                m_progress.state = JobProgress::State::Settling;
                m_progress.msLeft = msLeft();
                publish();
                return JobStep::untilWoken(m_settleMs);
            }
            m_settling = false;
            m_awaitedNumber.storeRelease(-1);
            m_progress.state = JobProgress::State::Sending;
            finishStation(woke == JobWake::Event && m_reported.loadAcquire() >= 0 ? StationOutcome::Confirmed
                                                                                   : StationOutcome::NotConfirmed);
            continue;

        case Phase::End:
            return JobStep::done();
        }
    }
}

// --- reboot and delete ------------------------------------------------------------------

StationCommandJob::StationCommandJob(QString operation, QStringList ids)
    : NetworkJob(operation, ids)
    , m_key(operation == QLatin1String("reboot") ? "rebootId" : "deleteConfigId")
{
    m_progress.stations = ids.size();
    m_numbers.reserve(ids.size());
    for (const QString &id : qAsConst(ids))
        m_numbers.append(numberOf(id));
}

Job *StationCommandJob::remake(const QStringList &stations) const
{
    return new StationCommandJob(operation(), stations);
}

JobStep StationCommandJob::end(JobResult::End how, const QString &reason)
{
    m_phase = Phase::End;
    return finish(how, reason);
}

JobStep StationCommandJob::step(JobWake how)
{
    for (;;) {
        const JobWake woke = how;
        how = JobWake::Start;
        switch (m_phase) {
        case Phase::Lock:
            if (woke == JobWake::Stop || stopRequested() != Stop::None)
                return end(JobResult::Stopped);
            switch (holdTheCard()) {
            case Hold::Wait: return waitForLock();
            case Hold::Failed: noteLockFailed(); return end(JobResult::Failed, QStringLiteral("lockFailed"));
            case Hold::Held: break;
            }
            m_phase = Phase::Next;
            continue;

        case Phase::Next: {
            if (m_askedForACard)
                return end(JobResult::Failed, QStringLiteral("noCard"));
            if (m_index >= stations().size())
                return end(JobResult::Completed);
            if (stopRequested() != Stop::None)
                return end(JobResult::Stopped);
            const QString &nameId = stations().at(m_index);
            m_progress.state = JobProgress::State::Sending;
            m_progress.station = m_index + 1;
            m_progress.stationId = nameId;
            m_progress.msLeft = qint64(stations().size() - m_index) * Protocol::pauseAfterCommandMs;
            publish();
            // Nothing to send without a number part.
            const std::optional<int> number = m_numbers.at(m_index);
            if (!number) {
                qCCritical(lcNet, "Something went wrong, own ID fail");
                m_result.stations[m_index].kind = StationOutcome::Failed;
                ++m_index;
                continue;
            }
            JsonWriter w;
            w.beginObject();
            w.key(m_key);
            w.value(*number);
            w.endObject();
            m_command = w.take();
            m_phase = Phase::Send;
            continue;
        }

        case Phase::Send:
            if (stoppedWhileWaiting(woke)) {
                m_result.stations[m_index].kind = StationOutcome::Stopped;
                return end(JobResult::Stopped);
            }
            switch (send(m_command, m_group, true)) {
            case Send::NoCard:
                // As a single command without a card: asked for one, paced, and no more.
                askForACard();
                m_result.stations[m_index].kind = StationOutcome::NoCard;
                m_askedForACard = true;
                m_phase = Phase::Next;
                return JobStep::pause(Protocol::pauseAfterCommandMs);
            case Send::Wait:
                return waitForCard();
            case Send::TooLarge:
                m_result.stations[m_index].kind = StationOutcome::Failed;
                ++m_index;
                m_phase = Phase::Next;
                continue;
            case Send::Sent:
                m_result.stations[m_index].kind = StationOutcome::Sent;
                ++m_index;
                m_progress.done = m_index;
                m_phase = Phase::Next;
                return JobStep::pause(Protocol::pauseAfterCommandMs);
            }
            continue;

        case Phase::End:
            return JobStep::done();
        }
    }
}
