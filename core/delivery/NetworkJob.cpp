#include "delivery/NetworkJob.h"

#include "common/Logging.h"
#include "core/AppCore.h"
#include "delivery/NetworkSending.h"
#include "jobs/JobQueue.h"

NetworkJob::NetworkJob(AppCore &core, QString operation, QStringList stations)
    : Job(std::move(operation), std::move(stations))
    , m_core(core)
{
}

void NetworkJob::prepare()
{
    m_card = m_core.currentNetworkCard;
    m_group = QHostAddress(m_core.multicastAddress);
    m_port = m_core.udpPort;
    if (!m_card.isEmpty())
        m_lock = m_core.jobs().makeLock(SendingLocks::Kind::Card, m_card);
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
    AppCore *core = &m_core;
    onGui([core] { emit core->needSelectNetworkCard(); });
}
