/*
 * Keeps track of which stations still owe an acknowledgement of a configuration or firmware sent
 * to them, and turns each outcome into a station report. A send enters numbers into the tracker
 * m_acks; after that an incoming acknowledgement is judged against it, a timer expires the waits
 * that ran out, or a stopped or failed job withdraws them. The mutex guards the tracker and is
 * held just for the tracker calls, so reports, signals and calls into the job queue happen after
 * it is released. One single-shot timer serves all waits and is set again from the tracker's
 * nearest deadline after each expiry, withdrawal or change of the wait.
 */
#include "site/StationAcknowledgements.h"

#include "common/Identifier.h"
#include "common/Logging.h"
#include "common/Protocol.h"
#include "jobs/JobClock.h"
#include "jobs/JobQueue.h"
#include "site/StationReports.h"

#include <QMutexLocker>
#include <QSettings>

namespace {

// Stored in seconds, while the tracker counts in milliseconds; both places that hand it over
// multiply by 1000.
const QString waitSetting = QStringLiteral("stations/acknowledgementWaitSeconds");

const char *kindWord(AckKind kind)
{
    return kind == AckKind::Firmware ? "firmware" : "configuration";
}

} // namespace

// The queue is observed from here until the destructor. The reports pointer may be null: outcomes
// are then still tracked and signalled, but not recorded.
StationAcknowledgements::StationAcknowledgements(JobQueue &jobs, StationReports *reports, QObject *parent)
    : QObject(parent)
    , m_jobs(&jobs)
    , m_reports(reports)
    // The jobs' clock: the waits of a write and of its acknowledgement are
    // counted alike, and the tests' clock serves both.
    , m_clock([this] { return m_jobs ? m_jobs->clock().nowMs() : 0; })
{
    m_acks.setWaitMs(qint64(acknowledgementWaitSeconds()) * 1000);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &StationAcknowledgements::expireAcknowledgementWaits);
    m_unexpectedQuietTimer.setSingleShot(true);
    // Each unexpected acknowledgement starts this interval again, so the number of unlogged ones
    // is written once they have paused for that long, not once per message.
    m_unexpectedQuietTimer.setInterval(Acknowledgements::unexpectedQuietMs);
    connect(&m_unexpectedQuietTimer, &QTimer::timeout, this, &StationAcknowledgements::flushUnexpectedAcknowledgements);
    jobs.addObserver(this);
    // A stopped send is "stopped", never "no answer": what did not go out
    // whole is not awaited any more.
    connect(&jobs, &JobQueue::jobFinished, this, [this](int, QString operation, int end, QString) {
        if (end == int(JobResult::Stopped) || end == int(JobResult::Failed))
            withdrawStopped(operation);
    });
    // The queue may go first; clearing the pointer keeps the destructor and the later checks of
    // m_jobs from reaching a destroyed object.
    connect(&jobs, &QObject::destroyed, this, [this] { m_jobs = nullptr; });
}

StationAcknowledgements::~StationAcknowledgements()
{
    if (m_jobs)
        m_jobs->removeObserver(this);
    // The quiet timer may still be running, and its count would be lost with the object.
    flushUnexpectedAcknowledgements();
}

// A stored value that is not a number or is out of range gives the default rather than the nearest
// limit, so an edited settings file cannot bring in a wait outside the range.
int StationAcknowledgements::acknowledgementWaitSeconds() const
{
    bool ok = false;
    const int s = QSettings().value(waitSetting, Acknowledgements::defaultWaitSeconds).toInt(&ok);
    if (!ok || s < Acknowledgements::minWaitSeconds || s > Acknowledgements::maxWaitSeconds)
        return Acknowledgements::defaultWaitSeconds;
    return s;
}

void StationAcknowledgements::setAcknowledgementWaitSeconds(int seconds)
{
    // Unlike a bad stored value, a value asked for here is moved to the nearest limit. The
    // comparison comes after that, so asking for too much when the maximum is already set writes
    // and signals nothing.
    seconds = qBound(Acknowledgements::minWaitSeconds, seconds, Acknowledgements::maxWaitSeconds);
    if (seconds == acknowledgementWaitSeconds())
        return;
    QSettings().setValue(waitSetting, seconds);
    {
        const QMutexLocker lock(&m_mutex);
        // The scope ends the lock before scheduleTimer, which takes the same mutex itself.
        m_acks.setWaitMs(qint64(seconds) * 1000);
    }
    scheduleTimer();
    emit acknowledgementWaitSecondsChanged();
}

void StationAcknowledgements::sentToStation(AckKind kind, const QString &stationId, bool newWrite)
{
    const Identifier id = splitIdentifier(stationId);
    // An identifier that cannot be split into a well-formed one starts no wait.
    if (!id.isWellFormed())
        return;
    sentToStations(kind, {id.number()}, newWrite);
}

void StationAcknowledgements::sentToStation(AckKind kind, const QString &, int number, bool newWrite)
{
    sentToStations(kind, {number}, newWrite);
}

// May be called off this object's thread: the tracker is changed under the lock, and the timer is
// touched just in the call handed to the object's own thread.
void StationAcknowledgements::sentToStations(AckKind kind, const QVector<int> &numbers, bool newWrite)
{
    qint64 waitMs = 0;
    {
        const QMutexLocker lock(&m_mutex);
        // Read once, so that all stations of one send are noted with the same time.
        const qint64 now = nowMs();
        for (int n : numbers)
            m_acks.noteSent(kind, n, now, newWrite);
        waitMs = m_acks.waitMs();
    }
    // The timer belongs to this object's thread. It may be set for a later
    // deadline (a station that answered is kept for ten minutes): the new
    // wait ends sooner, so the timer is set again.
    QMetaObject::invokeMethod(this, [this, waitMs] {
        // With 5 s left on the timer and a new wait of 30 s, the timer is left alone: when it
        // fires, expireAcknowledgementWaits sets it for what remains. With 600 s left it would
        // fire too late for the new wait, so it is set again.
        if (!m_timer.isActive() || m_timer.remainingTime() > waitMs)
            scheduleTimer();
    }, Qt::AutoConnection);
}

AcknowledgementTracker::Status StationAcknowledgements::acknowledgementStatus(AckKind kind, const QString &stationId) const
{
    const Identifier id = splitIdentifier(stationId);
    if (!id.isWellFormed())
        return {};
    const QMutexLocker lock(&m_mutex);
    return m_acks.status(kind, id.number(), nowMs());
}

int StationAcknowledgements::acknowledgementState(QString stationId, bool firmware) const
{
    return int(acknowledgementStatus(firmware ? AckKind::Firmware : AckKind::Configuration, stationId).state);
}

// Goes straight to the reports: no wait is started or ended by it, and no signal is emitted here.
void StationAcknowledgements::addSerialOkReport(const QString &stationID)
{
    if (!m_reports)
        return;
    StationReport report;
    report.time = QDateTime::currentDateTime();
    report.station = stationID;
    report.what = StationReport::SerialOk;
    m_reports->add(report);
}

void StationAcknowledgements::configurationAcknowledged(QString idDevice)
{
    judge(AckKind::Configuration, idDevice);
}

void StationAcknowledgements::firmwareAcknowledged(QString idDevice)
{
    judge(AckKind::Firmware, idDevice);
}

// Takes the bare station number as text, not a full identifier. Text that is not a number keeps
// the initial verdict and is handled as unexpected, without asking the tracker.
void StationAcknowledgements::judge(AckKind kind, const QString &idDevice)
{
    bool isNumber = false;
    const int number = idDevice.toInt(&isNumber);
    AckVerdict verdict = AckVerdict::Unexpected;
    if (isNumber) {
        const QMutexLocker lock(&m_mutex);
        verdict = m_acks.take(kind, number, nowMs());
    }
    const QString station = Protocol::identifier(Protocol::Kind::Station, idDevice);
    if (verdict == AckVerdict::Unexpected) {
        // Anyone on the station network can send these: a bounded log, nothing opened.
        if (m_unexpectedLog.admit())
            qCCritical(lcNet).noquote().nospace()
                << "Something went wrong: unexpected acknowledgement of the " << kindWord(kind) << " by "
                << station.left(32) << ", nothing was awaited from it; ignored";
        m_unexpectedQuietTimer.start();
        return;
    }
    // From here the acknowledgement was awaited, on time or late. Both are reported, and both let
    // a configuration write go on; they differ in the outcome and the signalled state.
    StationReport report;
    report.time = QDateTime::currentDateTime();
    report.station = station;
    report.what = kind == AckKind::Firmware ? StationReport::Firmware : StationReport::Configuration;
    report.outcome = verdict == AckVerdict::Acknowledged ? StationReport::Acknowledged : StationReport::AcknowledgedLate;
    if (m_reports)
        m_reports->add(report);
    // A write of several stations goes on with the next one.
    if (kind == AckKind::Configuration)
        if (m_jobs)
            m_jobs->stationReported(idDevice);
    const bool firmware = kind == AckKind::Firmware;
    emit acknowledgementChanged(station, firmware,
                                int(verdict == AckVerdict::Acknowledged ? AckState::Acknowledged
                                                                        : AckState::AcknowledgedLate));
    // The main window brings the station reports forward.
    emit reportAdded(station, StationReports::whatText(report.what));
}

// Relies on the queue's last result already being that of the job that has just finished.
// Operations other than "firmware" and "ethernet" leave the waits as they are.
void StationAcknowledgements::withdrawStopped(const QString &operation)
{
    if (!m_jobs)
        return;
    const JobResult result = m_jobs->lastResult();
    const bool firmware = operation == QLatin1String("firmware");
    if (!firmware && operation != QLatin1String("ethernet"))
        return;
    QVector<int> numbers;
    qint64 done = 0;
    qint64 total = 0;
    for (const StationOutcome &o : result.stations) {
        // Stations with another outcome are passed over, so a configuration that did go out in
        // full is still awaited after the job stops at a later station.
        if (o.kind != StationOutcome::Stopped && o.kind != StationOutcome::Failed && o.kind != StationOutcome::NoCard)
            continue;
        done = o.done;
        total = o.total;
        const Identifier id = splitIdentifier(o.station);
        if (id.isWellFormed())
            numbers.append(id.number());
    }
    // An upload to every station has one record for them all.
    if (firmware && numbers.isEmpty() && (result.stations.isEmpty() || total == 0))
        return;
    if (!firmware && numbers.isEmpty())
        return;
    QVector<AcknowledgementTracker::Expired> withdrawn;
    {
        const QMutexLocker lock(&m_mutex);
        // For firmware the collected numbers just help decide whether to withdraw at all; the
        // tracker is given an empty list. For a configuration it is given exactly the stations
        // collected above.
        withdrawn = m_acks.withdraw(firmware ? AckKind::Firmware : AckKind::Configuration,
                                    firmware ? QVector<int>() : numbers);
    }
    for (const AcknowledgementTracker::Expired &e : qAsConst(withdrawn)) {
        StationReport report;
        report.time = QDateTime::currentDateTime();
        report.station = Protocol::identifier(Protocol::Kind::Station, QString::number(e.number));
        report.what = firmware ? StationReport::Firmware : StationReport::Configuration;
        report.outcome = StationReport::Stopped;
        report.done = done;
        report.total = total;
        if (m_reports)
            m_reports->add(report);
    }
    // The withdrawn waits may have held the nearest deadline.
    scheduleTimer();
}

// Runs when the timer fires, on this object's thread. Finding nothing to expire is harmless: the
// timer is simply set for the next deadline.
void StationAcknowledgements::expireAcknowledgementWaits()
{
    QVector<AcknowledgementTracker::Expired> expired;
    {
        const QMutexLocker lock(&m_mutex);
        expired = m_acks.expire(nowMs());
    }
    for (const AcknowledgementTracker::Expired &e : qAsConst(expired)) {
        StationReport report;
        report.time = QDateTime::currentDateTime();
        report.station = Protocol::identifier(Protocol::Kind::Station, QString::number(e.number));
        report.what = e.kind == AckKind::Firmware ? StationReport::Firmware : StationReport::Configuration;
        report.outcome = StationReport::NoAnswer;
        if (m_reports)
            m_reports->add(report);
        emit acknowledgementChanged(report.station, e.kind == AckKind::Firmware, int(AckState::NoAnswer));
    }
    // The timer is single-shot, so without this the remaining waits would never run out.
    scheduleTimer();
}

// Call it on the timer's thread and without holding the mutex, which it takes itself. A negative
// deadline means there is nothing to wait for, and the timer stops.
void StationAcknowledgements::scheduleTimer()
{
    qint64 next = -1;
    qint64 now = 0;
    {
        const QMutexLocker lock(&m_mutex);
        next = m_acks.nextDeadlineMs();
        now = nowMs();
    }
    if (next < 0) {
        m_timer.stop();
        return;
    }
    // A deadline of 125000 at time 120000 gives 5000 ms; one of 119000 has passed and gives 0,
    // which fires at the next turn of the event loop. The upper bound keeps the value small enough
    // for int; firing early just leads to another scheduling.
    m_timer.start(int(qBound<qint64>(0, next - now, Acknowledgements::lateLimitMs + 1)));
}

// Reached from the quiet timer and from the destructor; with nothing suppressed it writes nothing.
void StationAcknowledgements::flushUnexpectedAcknowledgements()
{
    m_unexpectedQuietTimer.stop();
    const int n = m_unexpectedLog.takeSuppressed();
    if (n > 0)
        qCCritical(lcNet, "Something went wrong: %d more unexpected acknowledgements were not logged", n);
}
