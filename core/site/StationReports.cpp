#include "site/StationReports.h"

#include <QCoreApplication>
#include <QEvent>

StationReports::StationReports(QObject *parent)
    : QAbstractListModel(parent)
{
    // A language switch installs a translator, which the application is told of.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

int StationReports::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString StationReports::whatText(StationReport::What what)
{
    switch (what) {
    case StationReport::Configuration:
        return QCoreApplication::translate("StationReports", "Configuration");
    case StationReport::Firmware:
        return QCoreApplication::translate("StationReports", "Firmware");
    case StationReport::SerialOk:
        break;
    }
    return QStringLiteral("Ok");
}

QString StationReports::text(const StationReport &report)
{
    const QString what = whatText(report.what);
    switch (report.outcome) {
    case StationReport::Acknowledged:
        break;
    case StationReport::AcknowledgedLate:
        //: %1 "Configuration" or "Firmware", %2 the station ("CID 100")
        return QCoreApplication::translate("StationReports", "Uploaded %1: %2 (acknowledged late)")
            .arg(what, report.station);
    case StationReport::NoAnswer:
        return QCoreApplication::translate("StationReports", "No answer: %2 (%1)").arg(what, report.station);
    case StationReport::Stopped:
        if (report.total > 0)
            //: %3 of %4: the chunks or frames sent before the stop
            return (report.what == StationReport::Firmware
                        ? QCoreApplication::translate("StationReports", "Stopped at chunk %3 of %4, not acknowledged: %2 (%1)")
                        : QCoreApplication::translate("StationReports", "Stopped at frame %3 of %4, not acknowledged: %2 (%1)"))
                .arg(what, report.station)
                .arg(report.done)
                .arg(report.total);
        return QCoreApplication::translate("StationReports", "Stopped, not acknowledged: %2 (%1)").arg(what, report.station);
    default:
        break;
    }
    return QCoreApplication::translate("StationReports", "Uploaded %1: %2").arg(what, report.station);
}

QVariant StationReports::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const StationReport &r = at(index.row());
    switch (role) {
    case TimeRole:
        return r.time.toString(QStringLiteral("hh:mm:ss"));
    case StationRole:
        return r.station;
    case WhatRole:
        return whatText(r.what);
    case Qt::DisplayRole:
    case TextRole:
        return text(r);
    case OutcomeRole:
        return StationResult::kindWord(r.outcome);
    default:
        return {};
    }
}

QHash<int, QByteArray> StationReports::roleNames() const
{
    return {{TimeRole, "time"}, {StationRole, "station"}, {WhatRole, "what"}, {TextRole, "text"},
            {OutcomeRole, "outcome"}};
}

void StationReports::add(StationReport report)
{
    if (int(m_rows.size()) >= maxRows) {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_rows.pop_front();
        ++m_dropped;
        endRemoveRows();
    }
    const int row = int(m_rows.size());
    const bool noAnswer = report.outcome == StationReport::NoAnswer;
    beginInsertRows(QModelIndex(), row, row);
    ++m_added;
    m_rows.push_back(std::move(report));
    endInsertRows();
    emit countChanged();
    ++m_unseen;
    m_unseenNoAnswer += noAnswer;
    emit unseenChanged();
    if (noAnswer)
        emit noAnswerAdded();
}

QString StationReports::firmwareSummarySince(qint64 mark) const
{
    // The rows still kept of those added since the mark.
    const qint64 kept = qMin<qint64>(qint64(m_rows.size()), qMax<qint64>(0, m_added - mark));
    QHash<QString, StationReport::Outcome> last;
    QStringList order;
    for (size_t i = m_rows.size() - size_t(kept); i < m_rows.size(); ++i) {
        const StationReport &r = m_rows[i];
        if (r.what != StationReport::Firmware)
            continue;
        if (!last.contains(r.station))
            order << r.station;
        last.insert(r.station, r.outcome);
    }
    if (order.isEmpty())
        return QString();
    int acknowledged = 0, late = 0;
    QStringList silent, stopped;
    for (const QString &id : qAsConst(order)) {
        switch (last.value(id)) {
        case StationReport::Acknowledged: ++acknowledged; break;
        case StationReport::AcknowledgedLate: ++late; break;
        case StationReport::NoAnswer: silent << id; break;
        default: stopped << id; break;
        }
    }
    const auto named = [](const QStringList &ids) {
        return ids.size() <= 10 ? ids.join(QStringLiteral(", "))
                                : QCoreApplication::translate("StationReports", "%1 and %2 more")
                                      .arg(ids.mid(0, 10).join(QStringLiteral(", ")))
                                      .arg(ids.size() - 10);
    };
    QStringList parts;
    parts << QCoreApplication::translate("StationReports", "%1 acknowledged").arg(acknowledged + late);
    if (late > 0)
        parts << QCoreApplication::translate("StationReports", "%1 of them late").arg(late);
    if (!silent.isEmpty())
        parts << QCoreApplication::translate("StationReports", "%1 no answer (%2)").arg(silent.size()).arg(named(silent));
    if (!stopped.isEmpty())
        parts << QCoreApplication::translate("StationReports", "%1 stopped (%2)").arg(stopped.size()).arg(named(stopped));
    return parts.join(QStringLiteral(", "));
}

void StationReports::markSeen()
{
    if (m_unseen == 0 && m_unseenNoAnswer == 0)
        return;
    m_unseen = 0;
    m_unseenNoAnswer = 0;
    emit unseenChanged();
}

void StationReports::clear()
{
    beginResetModel();
    m_rows.clear();
    m_dropped = 0;
    endResetModel();
    emit countChanged();
    markSeen();
}

bool StationReports::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange && !m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {WhatRole, TextRole, Qt::DisplayRole});
    return QAbstractListModel::eventFilter(watched, event);
}
