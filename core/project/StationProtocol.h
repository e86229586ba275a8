// What the documents ask of the station protocol (appCore.protocol), so
// that they keep only the translated names: whether a function code calls a
// station or group, the priority and mode it brings, the fixed telephone
// block, and the identifiers of new stations and groups. From common/Protocol.h.
#pragma once

#include <QObject>
#include <QString>

class StationProtocol : public QObject
{
    Q_OBJECT

public:
    explicit StationProtocol(QObject *parent = nullptr);

    // Whether a key of this function calls a station or group and so needs an
    // assignment: false only for a code that calls nothing; a text that is no
    // function code needs one, as the checks say.
    Q_INVOKABLE bool functionTakesAssignment(QString code) const;
    // The priority and mode a key takes when the user chooses this function;
    // empty for a text that is no function code.
    Q_INVOKABLE QString functionDefaultPriority(QString code) const;
    Q_INVOKABLE QString functionDefaultMode(QString code) const;
    // A key of this number belongs to the station's fixed telephone block
    // (Protocol::firstFixedKey and up): the editor lets no one change its function.
    Q_INVOKABLE bool isFixedKey(QString number) const;
    // "CID n" and "GR n" as the documents make them for new stations and
    // groups: the same writing as the core's (Protocol::identifier).
    Q_INVOKABLE QString stationIdentifier(int number) const;
    Q_INVOKABLE QString groupIdentifier(int number) const;
};
