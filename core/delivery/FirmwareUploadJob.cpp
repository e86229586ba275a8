#include "delivery/FirmwareUploadJob.h"

#include "common/Identifier.h"
#include "common/Logging.h"
#include "common/Protocol.h"

namespace {

const QString kOperation = QStringLiteral("firmware");

// Stations rely on this pacing while they store each chunk.
using Protocol::pauseAfterFirmwareChunkMs;
using Protocol::pauseAfterFirstFirmwareChunkMs;

} // namespace

FirmwareUploadJob::FirmwareUploadJob(QString stationID, bool toEveryStation)
    : NetworkJob(kOperation, toEveryStation ? QStringList() : QStringList{stationID})
    , m_stationID(std::move(stationID))
    , m_toEveryStation(toEveryStation)
{
    const Identifier own = splitIdentifier(m_stationID);
    if (!m_toEveryStation && own.isWellFormed())
        m_ownNumber.append(own.number());
    if (m_result.stations.isEmpty()) // every station: one outcome for the upload
        m_result.stations.append(StationOutcome());
    m_progress.stations = 1;
    m_progress.station = 1;
    m_progress.stationId = m_toEveryStation ? QString() : m_stationID;
}

void FirmwareUploadJob::prepare()
{
    NetworkJob::prepare();
    // A shared copy: the chunks come from the one image the upload started with.
    const FirmwareToSend &firmware = context().firmware;
    m_image = firmware.data;
    m_header.station = Firmware::stationField(m_stationID, m_toEveryStation);
    m_header.ver = decimalOrZero(firmware.version);
    m_header.sub = decimalOrZero(firmware.subVersion);
    m_header.dateTime = firmware.dateTime;
    m_header.nameFwBin = firmware.fileName;
    // The target is looked up once, in the project as it is now.
    const QVector<Station> &stations = context().project.stations;
    const Station *target = nullptr;
    for (const Station &s : stations)
        if (s.id == m_stationID) {
            target = &s;
            break;
        }
    m_targetKnown = m_toEveryStation || target;
    // Every project station for an upload to everyone.
    m_awaited = !m_targetKnown ? QVector<int>() : m_toEveryStation ? stationNumbers(stations) : m_ownNumber;
}

qint64 FirmwareUploadJob::msLeft() const
{
    const qint64 left = qint64(m_chunks - m_chunk) * pauseAfterFirmwareChunkMs;
    return left + (m_sentChunks == 0 ? pauseAfterFirstFirmwareChunkMs : 0);
}

JobStep FirmwareUploadJob::end(JobResult::End how, const QString &reason)
{
    m_result.end = how;
    m_result.reason = reason;
    m_result.stations[0].done = m_sentChunks;
    m_result.stations[0].total = m_chunks;
    m_phase = Phase::End;
    return finish(how, reason);
}

JobStep FirmwareUploadJob::step(JobWake how)
{
    for (;;) {
        const JobWake woke = how;
        how = JobWake::Start;
        switch (m_phase) {
        case Phase::Start:
            if (m_image.isEmpty())
                return end(JobResult::NothingToDo, QStringLiteral("noImage"));
            m_chunks = Firmware::chunkCount(m_image.size());
            if (!m_targetKnown)
                qCCritical(lcFirmware).noquote().nospace()
                    << "Something went wrong: station " << m_stationID << " is not in the project, no firmware is sent";
            announceStarted(m_chunks);
            m_progress.state = JobProgress::State::Sending;
            m_progress.total = m_chunks;
            m_progress.msLeft = msLeft();
            publish();
            m_allSent = m_targetKnown;
            m_phase = m_targetKnown ? Phase::Lock : Phase::Chunk;
            continue;

        case Phase::Lock:
            // Stopped before its first chunk, however the wait ended: nothing goes out.
            if (woke == JobWake::Stop || stopRequested() != Stop::None) {
                announceFinished(false);
                return end(JobResult::Stopped);
            }
            switch (holdTheCard()) {
            case Hold::Wait:
                return waitForLock();
            case Hold::Failed:
                noteLockFailed();
                announceFinished(false);
                return end(JobResult::Failed, QStringLiteral("lockFailed"));
            case Hold::Held:
                break;
            }
            m_progress.state = JobProgress::State::Sending;
            m_phase = Phase::Chunk;
            continue;

        case Phase::Chunk: {
            if (m_chunk >= m_chunks) {
                // The image is used up, unless another encryption run has
                // replaced it meanwhile.
                JobObserver *o = &observer();
                onGui([o, image = m_image] { o->firmwareSent(image); });
                announceFinished(m_allSent);
                m_result.stations[0].kind = m_targetKnown ? StationOutcome::Sent : StationOutcome::Failed;
                return end(m_targetKnown ? JobResult::Completed : JobResult::Failed,
                           m_targetKnown ? QString() : QStringLiteral("unknownStation"));
            }
            bool ok = false;
            QString error;
            m_message = Firmware::uploadMessage(m_header, m_image, m_chunk, &ok, &error);
            if (!ok) {
                qCCritical(lcFirmware).noquote() << "Something went wrong:" << error;
                m_allSent = false;
                ++m_chunk;
                continue;
            }
            qCDebug(lcFirmware).noquote() << m_message;
            if (!m_targetKnown) {
                ++m_chunk;
                continue;
            }
            m_phase = Phase::Send;
            continue;
        }

        case Phase::Send:
            if (stoppedWhileWaiting(woke)) {
                announceFinished(false);
                return end(JobResult::Stopped);
            }
            // Sent to the group without joining it; only "station" names the target.
            switch (send(m_message, m_group, false)) {
            case Send::NoCard:
                // No card chosen: the user has just been asked for one. Keep the
                // image so that the upload can start again without a new
                // encryption run, and spend no pauses on datagrams that never left.
                askForACard();
                qCCritical(lcFirmware) << "Something went wrong: no network card is chosen, the firmware upload stops"
                                          " and the image is kept";
                announceFinished(false);
                m_result.stations[0].kind = StationOutcome::NoCard;
                return end(JobResult::Failed, QStringLiteral("noCard"));
            case Send::Wait:
                return waitForCard();
            case Send::TooLarge:
                qCCritical(lcFirmware) << "Something went wrong: a firmware message is too large for a datagram";
                m_allSent = false;
                ++m_chunk;
                m_phase = Phase::Chunk;
                continue;
            case Send::Sent:
                observer().sentToStations(AckKind::Firmware, m_awaited, m_sentChunks == 0);
                break;
            }
            {
                const int done = m_chunk + 1;
                const int chunks = m_chunks;
                const int left = (chunks - m_chunk) * pauseAfterFirmwareChunkMs
                    + (m_chunk == 0 ? pauseAfterFirstFirmwareChunkMs : 0);
                announceProgress(done, chunks, left);
                ++m_sentChunks;
                m_progress.done = done;
                m_progress.msLeft = left;
                publish();
            }
            m_phase = Phase::AfterSend;
            return JobStep::pause(pauseAfterFirmwareChunkMs);

        case Phase::AfterSend:
            if (m_chunk == 0 && !m_firstPauseTaken) {
                m_firstPauseTaken = true;
                return JobStep::pause(pauseAfterFirstFirmwareChunkMs);
            }
            ++m_chunk;
            // Never in the middle of a chunk: it is out and paced.
            if (stopRequested() == Stop::Now && m_chunk < m_chunks) {
                announceFinished(false);
                m_result.stations[0].kind = StationOutcome::Stopped;
                return end(JobResult::Stopped);
            }
            m_phase = Phase::Chunk;
            continue;

        case Phase::End:
            return JobStep::done();
        }
    }
}
