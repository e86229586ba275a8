/*
 * Follows what was sent to the stations until each acknowledges it or its wait runs out. A send is
 * noted in m_acks; an incoming acknowledgement is judged against it, and m_ackTimer turns the
 * waits that ran out into "no answer" reports. After setup, m_acks is reached only under
 * m_ackMutex, which is released before signals are emitted or the timer is set, as both can lead
 * back to code that locks it. Acknowledgements nobody awaited go to a bounded log, whose
 * suppressed rest is summed up after a quiet period.
 */
#include "common/Identifier.h"
#include "common/Logging.h"
#include "core/AppCore.h"
#include "jobs/JobClock.h"
#include "site/StationReports.h"

#include <QMutexLocker>
#include <QSettings>

namespace {

const QString waitSetting = QStringLiteral("stations/acknowledgementWaitSeconds");

const char *kindWord(AckKind kind)
{
    return kind == AckKind::Firmware ? "firmware" : "configuration";
}

} // namespace

void AppCore::setUpAcknowledgements()
{
    // The jobs' clock: the waits of a write and of its acknowledgement are
    // counted alike, and the tests' clock serves both.
    acknowledgementClock = [this] { return m_jobs->clock().nowMs(); };
    m_stationReports = new StationReports(this);
    // Widened before the multiplication, so the milliseconds are computed in 64 bits.
    m_acks.setWaitMs(qint64(acknowledgementWaitSeconds()) * 1000);
    m_ackTimer.setSingleShot(true);
    connect(&m_ackTimer, &QTimer::timeout, this, &AppCore::expireAcknowledgementWaits);
    m_unexpectedQuietTimer.setSingleShot(true);
    m_unexpectedQuietTimer.setInterval(Acknowledgements::unexpectedQuietMs);
    connect(&m_unexpectedQuietTimer, &QTimer::timeout, this, &AppCore::flushUnexpectedAcknowledgements);
}

int AppCore::acknowledgementWaitSeconds() const
{
    bool ok = false;
    const int s = QSettings().value(waitSetting, Acknowledgements::defaultWaitSeconds).toInt(&ok);
    // A stored value that is no number or lies outside the range gives the default, not the
    // nearest limit; only the setter clamps.
    if (!ok || s < Acknowledgements::minWaitSeconds || s > Acknowledgements::maxWaitSeconds)
        return Acknowledgements::defaultWaitSeconds;
    return s;
}

void AppCore::setAcknowledgementWaitSeconds(int seconds)
{
    seconds = qBound(Acknowledgements::minWaitSeconds, seconds, Acknowledgements::maxWaitSeconds);
    // Compared after clamping, so asking for more than the maximum while the maximum is in force
    // stores and announces nothing.
    if (seconds == acknowledgementWaitSeconds())
        return;
    QSettings().setValue(waitSetting, seconds);
    {
        const QMutexLocker lock(&m_ackMutex);
        m_acks.setWaitMs(qint64(seconds) * 1000);
    }
    // Called after the lock's block has ended, because it takes m_ackMutex itself.
    scheduleAcknowledgementTimer();
    emit acknowledgementWaitSecondsChanged();
}

// Malformed identifiers are left out, so the result can be shorter than stations and its indices
// need not match theirs. Duplicates stay.
QVector<int> AppCore::stationNumbers(const QVector<Station> &stations)
{
    QVector<int> numbers;
    numbers.reserve(stations.size());
    for (const Station &s : stations) {
        const Identifier id = splitIdentifier(s.id);
        if (id.isWellFormed())
            numbers.append(id.number());
    }
    return numbers;
}

void AppCore::noteSentToStation(AckKind kind, const QString &stationId, bool newWrite)
{
    const Identifier id = splitIdentifier(stationId);
    if (!id.isWellFormed())
        return;
    noteSentToStations(kind, {id.number()}, newWrite);
}

void AppCore::noteSentToStations(AckKind kind, const QVector<int> &numbers, bool newWrite)
{
    qint64 waitMs = 0;
    {
        const QMutexLocker lock(&m_ackMutex);
        // One time for the whole list, so the waits of stations written together start at the same
        // moment.
        const qint64 now = ackNow();
        for (int n : numbers)
            m_acks.noteSent(kind, n, now, newWrite);
        waitMs = m_acks.waitMs();
    }
    // The timer belongs to this object's thread. It may be set for a later
    // deadline (a station that answered is kept for ten minutes): the new
    // wait ends sooner, so the timer is set again.
    QMetaObject::invokeMethod(this, [this, waitMs] {
        // Called from this object's own thread, the lambda runs at once, which is why the lock
        // above has already been released. A stopped timer has a remainingTime() of -1, which
        // would not exceed the wait, so it is tested for separately. With 600000 ms left and a
        // wait of 30000 the timer is set again; with 10000 left it stays, since an earlier
        // deadline comes first.
        if (!m_ackTimer.isActive() || m_ackTimer.remainingTime() > waitMs)
            scheduleAcknowledgementTimer();
    }, Qt::AutoConnection);
}

AcknowledgementTracker::Status AppCore::acknowledgementStatus(AckKind kind, const QString &stationId) const
{
    const Identifier id = splitIdentifier(stationId);
    // A malformed identifier gives a default-constructed status, without asking the tracker.
    if (!id.isWellFormed())
        return {};
    const QMutexLocker lock(&m_ackMutex);
    return m_acks.status(kind, id.number(), ackNow());
}

int AppCore::acknowledgementState(QString stationId, bool firmware) const
{
    return int(acknowledgementStatus(firmware ? AckKind::Firmware : AckKind::Configuration, stationId).state);
}

void AppCore::addSerialOkReport(const QString &stationID)
{
    StationReport report;
    report.time = QDateTime::currentDateTime();
    report.station = stationID;
    report.what = StationReport::SerialOk;
    m_stationReports->add(report);
}

void AppCore::configurationAcknowledged(QString idDevice)
{
    judgeAcknowledgement(AckKind::Configuration, idDevice);
}

void AppCore::firmwareAcknowledged(QString idDevice)
{
    judgeAcknowledgement(AckKind::Firmware, idDevice);
}

// Takes the bare number as text ("100"), not the written identifier. Text that is no number never
// reaches the tracker and stays Unexpected.
void AppCore::judgeAcknowledgement(AckKind kind, const QString &idDevice)
{
    bool isNumber = false;
    const int number = idDevice.toInt(&isNumber);
    AckVerdict verdict = AckVerdict::Unexpected;
    if (isNumber) {
        const QMutexLocker lock(&m_ackMutex);
        verdict = m_acks.take(kind, number, ackNow());
    }
    const QString station = Protocol::identifier(Protocol::Kind::Station, idDevice);
    if (verdict == AckVerdict::Unexpected) {
        // Anyone on the station network can send these: a bounded log, nothing opened.
        if (m_unexpectedLog.admit())
            qCCritical(lcNet).noquote().nospace()
                << "Something went wrong: unexpected acknowledgement of the " << kindWord(kind) << " by "
                << station.left(32) << ", nothing was awaited from it; ignored";
        // Each unexpected acknowledgement starts the quiet time over, so the summary of the
        // suppressed ones comes only when they pause.
        m_unexpectedQuietTimer.start();
        return;
    }
    StationReport report;
    report.time = QDateTime::currentDateTime();
    report.station = station;
    report.what = kind == AckKind::Firmware ? StationReport::Firmware : StationReport::Configuration;
    // Unexpected has returned above, so whatever is not Acknowledged here counts as late.
    report.outcome = verdict == AckVerdict::Acknowledged ? StationReport::Acknowledged : StationReport::AcknowledgedLate;
    m_stationReports->add(report);
    // A write of several stations goes on with the next one.
    if (kind == AckKind::Configuration)
        m_jobs->stationReported(idDevice);
    const bool firmware = kind == AckKind::Firmware;
    emit acknowledgementChanged(station, firmware,
                                int(verdict == AckVerdict::Acknowledged ? AckState::Acknowledged
                                                                        : AckState::AcknowledgedLate));
    // The main window brings the station reports forward.
    emit createWindowStatus(station, StationReports::whatText(report.what));
}

// The expired waits are copied out under the lock and reported after it: a slot on
// acknowledgementChanged may ask for acknowledgementStatus(), which locks the same mutex. Unlike
// an acknowledgement that arrived, a missing one does not emit createWindowStatus().
void AppCore::expireAcknowledgementWaits()
{
    QVector<AcknowledgementTracker::Expired> expired;
    {
        const QMutexLocker lock(&m_ackMutex);
        expired = m_acks.expire(ackNow());
    }
    for (const AcknowledgementTracker::Expired &e : qAsConst(expired)) {
        StationReport report;
        report.time = QDateTime::currentDateTime();
        report.station = Protocol::identifier(Protocol::Kind::Station, QString::number(e.number));
        report.what = e.kind == AckKind::Firmware ? StationReport::Firmware : StationReport::Configuration;
        report.outcome = StationReport::NoAnswer;
        m_stationReports->add(report);
        emit acknowledgementChanged(report.station, e.kind == AckKind::Firmware, int(AckState::NoAnswer));
    }
    // The timer is single-shot, so the waits still open need it started again.
    scheduleAcknowledgementTimer();
}

void AppCore::scheduleAcknowledgementTimer()
{
    qint64 next = -1;
    qint64 now = 0;
    {
        const QMutexLocker lock(&m_ackMutex);
        next = m_acks.nextDeadlineMs();
        now = ackNow();
    }
    // A negative deadline means that nothing is left to wait for.
    if (next < 0) {
        m_ackTimer.stop();
        return;
    }
    // A deadline already past gives 0 and fires at the next turn of the event loop: 5000 - 5200 =
    // -200 becomes 0. The upper bound is applied in 64 bits, before the cast to int; should it cut
    // a wait short, the early timeout only schedules the rest.
    m_ackTimer.start(int(qBound<qint64>(0, next - now, Acknowledgements::lateLimitMs + 1)));
}

void AppCore::flushUnexpectedAcknowledgements()
{
    // Matters when the call does not come from the timer's own timeout: the count is taken now,
    // and no second flush follows for it.
    m_unexpectedQuietTimer.stop();
    const int n = m_unexpectedLog.takeSuppressed();
    if (n > 0)
        qCCritical(lcNet, "Something went wrong: %d more unexpected acknowledgements were not logged", n);
}
