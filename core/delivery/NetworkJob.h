// What every job that sends datagrams shares: the card it was started
// with, the card's lock, and the send of one datagram with the card looked
// at first. A card that goes down, loses its address or refuses a datagram
// part-way pauses the job (the datagram is not counted as sent) until it is
// back; a card that was never there ends the job, as a send without a card
// always did.
#pragma once

#include "jobs/Job.h"
#include "jobs/SendingLocks.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <memory>
#include <optional>

class NetworkJob : public Job
{
public:
    // How often a paused job looks at its card, or at the lock another program holds.
    static constexpr int kCardPollMs = 1000;

protected:
    NetworkJob(QString operation, QStringList stations);

    // Takes the card, the group, the port and the card's lock from the context.
    void prepare() override;

    // The card's lock. Wait: another program holds it (m_progress says
    // who); wait with waitForLock() and try again. Failed: the lock cannot
    // be used at all; say so with noteLockFailed() and end the job, nothing sent.
    enum class Hold : unsigned char { Held, Wait, Failed };
    Hold holdTheCard();
    static JobStep waitForLock() { return JobStep::untilWoken(kCardPollMs); }
    // Logs why and makes the result say it; the job's end follows.
    void noteLockFailed();
    // A stop came while the job waited for its lock or its card: nothing
    // more goes out, whatever ended the wait (the stop's wake, or the
    // card or lock coming back first).
    bool stoppedWhileWaiting(JobWake woke) const
    {
        return woke == JobWake::Stop
            || (stopRequested() == Stop::Now && m_progress.state == JobProgress::State::WaitingForCard);
    }

    enum class Send : unsigned char {
        Sent,
        NoCard,   // none chosen (or gone before anything was sent): the job ends
        Wait,     // the card is not ready: wait with waitForCard(), then send it again
        TooLarge, // no datagram can carry it
    };
    Send send(const QByteArray &data, const QHostAddress &to, bool joinGroup);
    static JobStep waitForCard() { return JobStep::untilWoken(kCardPollMs); }

    // Tells the observer that a card is needed, as a send without a card
    // always asked for one.
    void askForACard();
    // Lets the card go for the next job.
    void release() override { m_lock.reset(); }

    QString m_card;
    QHostAddress m_group;
    quint16 m_port = 0;

private:
    std::unique_ptr<SendingLock> m_lock;
    bool m_everSent = false;
};
