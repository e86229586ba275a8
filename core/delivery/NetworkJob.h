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

    // Takes the card, the group, the port and the lock folder from the context.
    void prepare() override;

    // The card's lock: nothing when it is held; otherwise the wait before
    // trying again (m_progress says who holds it).
    std::optional<JobStep> holdTheCard();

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
    QString m_lockFolder;

private:
    std::unique_ptr<SendingLock> m_lock;
    bool m_everSent = false;
};
