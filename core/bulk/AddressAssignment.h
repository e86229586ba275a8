// Addresses of many stations (appCore.addresses): consecutive addresses
// from a first one, with one mask and gateway, as one operation, and the
// check of an address field while the user types. The preview of a range,
// for the bulk-address window (QML type AddressRangePreview): each station
// with its address now and the one it would get, or the reason the range is
// refused.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class Project;
class TextTableModel;

class StationAddresses : public QObject
{
    Q_OBJECT

public:
    explicit StationAddresses(Project &project, QObject *parent = nullptr);

    Project &project() { return m_project; }

    // The editor's check of an address field while the user types: field is
    // "ip", "gateway" or "mask". Gives { state: "valid", "incomplete" or
    // "invalid", hint: what is wrong and how to fix it (a valid mask: "/24") }.
    // The rule is verification's own: "valid" exactly when it would pass.
    Q_INVOKABLE QVariantMap checkAddressField(QString field, QString text) const;
    // Where "Add device" goes on in the project (bulk/NewStationNumbering.h):
    // { counters: the next N of each model's names, in the order given;
    // ip1, ip2, ip3, nextHost: the next address }.
    Q_INVOKABLE QVariantMap newStationNumbering(QStringList modelNames) const;

public slots:
    // Gives the listed stations consecutive addresses from first, with one
    // mask and gateway, as one operation (Address::planRange); false, and
    // nothing changed, when the plan is refused.
    bool assignAddresses(QStringList ids, QString first, QString mask, QString gateway);

signals:
    void stationAddressesChanged(QStringList ids);

private:
    Project &m_project;
};

class AddressRangePreview : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StationAddresses *addresses READ addresses WRITE setAddresses NOTIFY addressesChanged)
    Q_PROPERTY(bool ok READ ok NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Roles: id, name, oldIp, newIp.
    Q_PROPERTY(QObject *rows READ rows CONSTANT)

public:
    explicit AddressRangePreview(QObject *parent = nullptr);

    StationAddresses *addresses() const { return m_addresses; }
    void setAddresses(StationAddresses *addresses);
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
    void addressesChanged();
    void changed();

private:
    QPointer<StationAddresses> m_addresses;
    bool m_ok = false;
    QString m_reason;
    TextTableModel *m_rows;
};
