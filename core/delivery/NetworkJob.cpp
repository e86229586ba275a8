#include "delivery/NetworkJob.h"

#include "common/Logging.h"
#include "delivery/NetworkSending.h"

NetworkJob::NetworkJob(QString operation, QStringList stations)
    : Job(std::move(operation), std::move(stations))
{
}

void NetworkJob::prepare()
{
    m_card = context().card;
    m_group = context().group;
    m_port = context().port;
    if (!m_card.isEmpty() && context().makeLock)
        m_lock = context().makeLock(SendingLocks::Kind::Card, m_card);
}

NetworkJob::Hold NetworkJob::holdTheCard()
{
    // Without a card the first send says so; there is nothing to lock.
    if (!m_lock)
        return Hold::Held;
    switch (m_lock->tryLock()) {
    case SendingLock::Attempt::Held:
        if (m_progress.state == JobProgress::State::WaitingForLock) {
            m_progress.state = JobProgress::State::Sending;
            m_progress.holder.clear();
        }
        return Hold::Held;
    case SendingLock::Attempt::Failed:
        return Hold::Failed;
    case SendingLock::Attempt::Busy:
        break;
    }
    m_progress.state = JobProgress::State::WaitingForLock;
    m_progress.resource = m_card;
    m_progress.holder = m_lock->holder();
    publish();
    return Hold::Wait;
}

void NetworkJob::noteLockFailed()
{
    const QString problem = m_lock ? m_lock->problem() : QString();
    qCCritical(lcNet).noquote() << "Something went wrong: the sending lock of" << m_card << "cannot be used:" << problem;
    m_result.detail = problem;
}

NetworkJob::Send NetworkJob::send(const QByteArray &data, const QHostAddress &to, bool joinGroup)
{
    const Card card = lookUpCard(m_card);
    if (card.state == CardState::Missing && !m_everSent)
        return Send::NoCard;
    JobProgress::CardTrouble trouble = JobProgress::CardTrouble::None;
    switch (card.state) {
    case CardState::Missing: trouble = JobProgress::CardTrouble::Gone; break;
    case CardState::Down: trouble = JobProgress::CardTrouble::Down; break;
    case CardState::NoAddress: trouble = JobProgress::CardTrouble::NoAddress; break;
    case CardState::Usable: break;
    }
    if (trouble == JobProgress::CardTrouble::None) {
        switch (sendThroughCard(card.iface, data, to, m_port, joinGroup)) {
        case SendOutcome::Sent:
            m_everSent = true;
            if (m_progress.state == JobProgress::State::WaitingForCard) {
                m_progress.state = JobProgress::State::Sending;
                m_progress.cardTrouble = JobProgress::CardTrouble::None;
                publish();
            }
            return Send::Sent;
        case SendOutcome::TooLarge: return Send::TooLarge;
        case SendOutcome::NoCard:
        case SendOutcome::Refused: trouble = JobProgress::CardTrouble::Refused; break;
        }
    }
    if (m_progress.state != JobProgress::State::WaitingForCard || m_progress.cardTrouble != trouble) {
        m_progress.state = JobProgress::State::WaitingForCard;
        m_progress.cardTrouble = trouble;
        m_progress.resource = m_card;
        publish();
    }
    return Send::Wait;
}

void NetworkJob::askForACard()
{
    JobObserver *o = &observer();
    onGui([o] { o->networkCardNeeded(); });
}
