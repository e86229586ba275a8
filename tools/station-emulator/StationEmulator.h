// The station side of every exchange with the configurator, without any
// socket: a message goes in as bytes, the answers to send come out, with one
// line per event for the log. The transports (UdpStationLink,
// SerialStationLink) only move bytes.
//
//   { "who" : "" }                 every station that is not silent reports
//                                  { "ID", "IP", "MAC", "Version", "fwName" }
//   configuration frames           reassembled per addressee ("writeConfigId");
//                                  the finished document is checked, stored and
//                                  acknowledged { "status", "writeConfigId" }
//   { "rebootId" : n }             logged; unfinished transfers are dropped
//   { "deleteConfigId" : n }       the stored configuration is forgotten
//   { "cmd" : "update", ... }      firmware chunks for "all" or for the stations
//                                  whose identifier ends in "station"; the
//                                  finished image is checked and acknowledged
//                                  { "status", "writeFirmwareId" }
#pragma once

#include "EmulatedStation.h"
#include "PieceAssembly.h"
#include "SerialFrameReader.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVector>

struct EmulatorOutcome
{
    struct Line
    {
        enum Kind { Received, Note, Sent };
        Kind kind;
        QString text;
    };
    QVector<Line> log;          // in the order things happened
    QVector<QByteArray> answers; // to send back on the channel the message came by

    QStringList notes() const;
};

class StationEmulator
{
public:
    explicit StationEmulator(QVector<EmulatedStation> stations);

    // One UDP datagram (text up to its first zero byte).
    EmulatorOutcome handleDatagram(const QByteArray &bytes);
    // A piece of the serial byte stream; frames may be split anywhere.
    EmulatorOutcome handleSerialBytes(const QByteArray &bytes);
    // The serial line went quiet: a partial frame will not be completed.
    EmulatorOutcome serialIdle();
    bool serialHasPartialFrame() const { return m_serialReader.hasPartial(); }

    // The AES-128 key firmware images are encrypted with; empty = the
    // digest is not checked.
    void setFirmwareKey(const QByteArray &key) { m_firmwareKey = key; }

    const QVector<EmulatedStation> &stations() const { return m_stations; }
    EmulatedStation *station(int number);

    // What every station stored, as text for a person.
    QString storedReport() const;

private:
    enum class Channel { Network, Serial };
    struct FirmwareMeta
    {
        int ver = 0;
        int sub = 0;
        QString dateTime;
        QString nameFwBin;
        bool operator==(const FirmwareMeta &o) const
        {
            return ver == o.ver && sub == o.sub && dateTime == o.dateTime && nameFwBin == o.nameFwBin;
        }
    };
    struct FirmwareTransfer
    {
        PieceAssembly pieces;
        FirmwareMeta meta;
    };

    void handleMessage(const QByteArray &text, Channel channel, EmulatorOutcome &out);
    void handleWho(EmulatorOutcome &out);
    void handleConfigFrame(const QJsonObject &o, const QByteArray &raw, Channel channel, EmulatorOutcome &out);
    void handleReboot(const QJsonObject &o, EmulatorOutcome &out);
    void handleDelete(const QJsonObject &o, EmulatorOutcome &out);
    void handleFirmware(const QJsonObject &o, const QByteArray &raw, EmulatorOutcome &out);
    void finishFirmware(EmulatedStation &s, FirmwareTransfer &t, EmulatorOutcome &out);

    // Stores a finished configuration; returns the status to acknowledge with.
    QString storeConfiguration(EmulatedStation &s, const QByteArray &document, Channel channel, EmulatorOutcome &out);
    void answer(const EmulatedStation *s, const QByteArray &json, EmulatorOutcome &out);
    static void note(EmulatorOutcome &out, const QString &text);
    static QString label(const EmulatedStation &s);

    QVector<EmulatedStation> m_stations;
    QHash<int, PieceAssembly> m_networkConfig; // by station number
    QHash<int, PieceAssembly> m_serialConfig;
    QHash<int, FirmwareTransfer> m_firmware;
    SerialFrameReader m_serialReader;
    QByteArray m_firmwareKey;
    // A finished image is the same for every station that took it: check it once.
    QByteArray m_lastCheckedImage;
    QString m_lastVerdictStatus;
    QString m_lastVerdictNote;
    bool m_lastVerdictChecked = false;
};

// The answers a station sends, in the system's JSON text form.
QByteArray statusReport(const EmulatedStation &s);
QByteArray configAcknowledgement(int number, const QString &status);
QByteArray firmwareAcknowledgement(int number, const QString &status);

// A message as one printable line: control bytes escaped, long firmware
// data cut down.
QString printableMessage(const QByteArray &bytes);
