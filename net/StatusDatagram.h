// Decoding of the status datagrams the stations multicast: one JSON object
// per datagram, read up to its first zero byte. Pure, so that tests and
// fuzzers call it without sockets; the receiver turns the result into signals.
#pragma once

#include <QByteArray>
#include <QString>

struct StatusDatagram
{
    // The datagram up to its first zero byte. May refer to the bytes that
    // were decoded: use it before they change.
    QByteArray text;
    // The text is a JSON object; the fields below are read from it. Missing
    // keys, and values of the wrong kind, read as 0 or as empty text.
    bool isObject = false;

    int id = 0; // "ID": a JSON number or a text holding a decimal number
    QString version; // "Version"
    QString fwName;  // "fwName"
    QString ip;      // "IP"
    QString mac;     // "MAC"
    int writeConfigId = 0;   // "writeConfigId"
    int writeFirmwareId = 0; // "writeFirmwareId"
    QString status;          // "status": "ok" acknowledges a write

    // A device report to pass on ("ID" at least minDeviceId).
    bool reportsDevice(int minDeviceId) const { return isObject && id >= minDeviceId; }
    // A stored configuration, or firmware image, acknowledged with "ok" (case-sensitive).
    bool acknowledgesConfiguration(int minDeviceId) const;
    bool acknowledgesFirmware(int minDeviceId) const;
};

StatusDatagram decodeStatusDatagram(const QByteArray &datagram);
