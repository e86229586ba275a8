#include "site/RoundResults.h"

#include "bulk/CsvText.h"
#include "common/Identifier.h"
#include "common/Protocol.h"
#include "delivery/StationConfig.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RoundResults", text);
}

} // namespace

void RoundResults::start(Operation operation, const QStringList &ids)
{
    m_operation = operation;
    m_ids.clear();
    m_results.clear();
    for (const QString &id : ids) {
        if (m_results.contains(id))
            continue; // a station ticked twice is written once
        m_ids.append(id);
        m_results.insert(id, {StationResult::Waiting, {}});
    }
}

void RoundResults::sent(const QString &id, const QDateTime &at)
{
    const auto it = m_results.find(id);
    if (it != m_results.end())
        *it = {StationResult::Sent, at};
}

void RoundResults::notSent(const QString &id)
{
    const auto it = m_results.find(id);
    if (it != m_results.end())
        *it = {StationResult::NotSent, {}};
}

void RoundResults::acknowledged(const QString &id, bool late, const QDateTime &at)
{
    const auto it = m_results.find(id);
    if (m_operation != Operation::Write || it == m_results.end()
        || (it->kind != StationResult::Sent && it->kind != StationResult::NoAnswer
            && it->kind != StationResult::Waiting))
        return;
    *it = {late ? StationResult::AcknowledgedLate : StationResult::Acknowledged, at};
}

void RoundResults::noAnswer(const QString &id)
{
    const auto it = m_results.find(id);
    if (m_operation == Operation::Write && it != m_results.end()
        && (it->kind == StationResult::Sent || it->kind == StationResult::Waiting))
        it->kind = StationResult::NoAnswer;
}

void RoundResults::resume(const QStringList &ids)
{
    for (const QString &id : ids) {
        const auto it = m_results.find(id);
        if (it != m_results.end())
            *it = {StationResult::Waiting, {}};
    }
}

QStringList RoundResults::notSent() const
{
    QStringList out;
    for (const QString &id : m_ids) {
        const StationResult::Kind k = m_results.value(id).kind;
        if (k == StationResult::Waiting || k == StationResult::NotSent)
            out.append(id);
    }
    return out;
}

void RoundResults::finish()
{
    for (StationResult &r : m_results)
        if (r.kind == StationResult::Waiting)
            r = {StationResult::NotSent, {}};
}

int RoundResults::count(StationResult::Kind kind) const
{
    int n = 0;
    for (const StationResult &r : m_results)
        n += r.kind == kind;
    return n;
}

QStringList RoundResults::unacknowledged() const
{
    QStringList out;
    if (m_operation != Operation::Write)
        return out;
    for (const QString &id : m_ids) {
        const StationResult::Kind k = m_results.value(id).kind;
        if (k != StationResult::Acknowledged && k != StationResult::AcknowledgedLate)
            out.append(id);
    }
    return out;
}

QString RoundResults::text(const StationResult &result)
{
    const QString time = result.at.toString(QStringLiteral("hh:mm:ss"));
    switch (result.kind) {
    case StationResult::None:
        break;
    case StationResult::Waiting:
        return tr("waiting");
    case StationResult::Sent:
        return tr("sent %1").arg(time);
    case StationResult::Acknowledged:
        return tr("acknowledged %1").arg(time);
    case StationResult::AcknowledgedLate:
        return tr("acknowledged late %1").arg(time);
    case StationResult::NoAnswer:
        return tr("no answer");
    case StationResult::NotSent:
        return tr("not sent");
    }
    return QString();
}

QString RoundResults::summary(int maxNamed) const
{
    const int total = m_ids.size();
    if (m_operation != Operation::Write)
        return tr("Sent to %1 of %2 stations").arg(count(StationResult::Sent)).arg(total);
    const QStringList missing = unacknowledged();
    const QString head = tr("%1 of %2 acknowledged").arg(total - missing.size()).arg(total);
    if (missing.isEmpty())
        return head;
    QString names = missing.mid(0, maxNamed).join(QStringLiteral(", "));
    if (missing.size() > maxNamed)
        names = tr("%1 and %2 more").arg(names).arg(missing.size() - maxNamed);
    return tr("%1; not acknowledged: %2").arg(head, names);
}

QByteArray RoundResults::csv(const QHash<QString, QString> &names, char separator) const
{
    // In the language of the window, as the result column says it.
    const QString operation = m_operation == Operation::Write  ? tr("write configuration")
                              : m_operation == Operation::Delete ? tr("delete configuration")
                                                                 : tr("reboot");
    QByteArray out = Csv::utf8Bom();
    out += Csv::recordLine({tr("id"), tr("name"), tr("operation"), tr("result"), tr("time")}, separator);
    for (const QString &id : m_ids) {
        const StationResult r = m_results.value(id);
        // The text without its time: the time has a column of its own.
        StationResult untimed = r;
        untimed.at = QDateTime();
        out += Csv::recordLine({Csv::guardCell(id), Csv::guardCell(names.value(id)), operation,
                                text(untimed).trimmed(), r.at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                               separator);
    }
    return out;
}

qint64 WritePlan::framesOf(int documentBytes)
{
    return documentBytes <= 0 ? 0 : (qint64(documentBytes) + Protocol::networkPieceBytes - 1) / Protocol::networkPieceBytes;
}

qint64 WritePlan::pacingMsOf(qint64 frames)
{
    return frames * Protocol::networkCopiesOfEachFrame * Protocol::pauseAfterFrameCopyMs;
}

WritePlan planConfigurationWrite(const QStringList &ids, const QVector<Station> &stations,
                                 const QVector<Group> &groups)
{
    WritePlan plan;
    plan.documentBytes.reserve(ids.size());
    QHash<int, int> lengthByDigits; // -1: cannot be built
    for (const QString &id : ids) {
        const Identifier own = splitIdentifier(id);
        const int digits = own.isWellFormed() ? QString::number(own.number()).size() : 0;
        auto it = lengthByDigits.find(digits);
        if (it == lengthByDigits.end()) {
            const std::optional<StationConfig> config = buildStationConfig(id, stations, groups, false);
            it = lengthByDigits.insert(digits, config ? serializeStationConfig(*config).size() : -1);
        }
        plan.documentBytes.append(*it);
        if (*it < 0) {
            plan.notBuilt.append(id);
            continue;
        }
        ++plan.stations;
        plan.frames += WritePlan::framesOf(*it);
    }
    plan.pacingMs = WritePlan::pacingMsOf(plan.frames);
    return plan;
}

QString writePlanText(const WritePlan &plan, int waitSeconds)
{
    QString text = QCoreApplication::translate("RoundResults", "Stations: %1. Frames: %2, each sent twice: %3 at the pacing, and up to %4 s after each "
                      "station for its acknowledgement.")
                       .arg(plan.stations)
                       .arg(plan.frames)
                       .arg(durationText(plan.pacingMs))
                       .arg(waitSeconds);
    if (!plan.notBuilt.isEmpty())
        text += QLatin1Char(' ')
            + QCoreApplication::translate("RoundResults", "Their configuration cannot be built, nothing is sent to them: %1.")
                  .arg(plan.notBuilt.mid(0, 10).join(QStringLiteral(", "))
                       + (plan.notBuilt.size() > 10 ? QStringLiteral(", …") : QString()));
    return text;
}
