// The preview of giving several stations consecutive addresses, for the
// bulk-address window (QML type AddressRangePreview): each station with its
// address now and the one it would get, or the reason the range is
// refused. The change itself is AppCore::assignAddresses, one operation.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class AppCore;
class TextTableModel;

class AddressRangePreview : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppCore *core READ core WRITE setCore NOTIFY coreChanged)
    Q_PROPERTY(bool ok READ ok NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Roles: id, name, oldIp, newIp.
    Q_PROPERTY(QObject *rows READ rows CONSTANT)

public:
    explicit AddressRangePreview(QObject *parent = nullptr);

    AppCore *core() const { return m_core; }
    void setCore(AppCore *core);
    bool ok() const { return m_ok; }
    QString reason() const { return m_reason; }
    int count() const;
    QObject *rows() const;

    // The plan for these stations from this first address, with this mask
    // and gateway, against the project as it is.
    Q_INVOKABLE void preview(const QStringList &ids, const QString &first, const QString &mask, const QString &gateway);

    // The address, mask and gateway a station has now ("ip", "mask",
    // "gateway"), for the window's first values; empty for no such station.
    Q_INVOKABLE QVariantMap stationNetwork(const QString &id) const;

signals:
    void coreChanged();
    void changed();

private:
    QPointer<AppCore> m_core;
    bool m_ok = false;
    QString m_reason;
    TextTableModel *m_rows;
};
