// The rules a project must pass before it goes to the stations: the form and
// ranges of each station's identifier, addresses and keys, and of each group's
// identifier and members. Form and ranges only: uniqueness is not a rule.
//
// The functions here only compute findings; AppCore logs and signals them.
#pragma once

#include "common/Protocol.h"
#include "common/Records.h"

#include <QString>
#include <QVector>

#include <utility>
#include <vector>

struct VerificationRanges
{
    int minCidId = Protocol::stationNumbers.min;
    int maxCidId = Protocol::stationNumbers.max;
    int minNumberOfKey = Protocol::keyNumbers.min;
    int maxNumberOfKey = Protocol::keyNumbers.max;
    int minModeOfKey = Protocol::keyModes.min;
    int maxModeOfKey = Protocol::keyModes.max;
    int minPriorityOfKey = Protocol::keyPriorities.min;
    int maxPriorityOfKey = Protocol::keyPriorities.max;
};

enum class VerificationRule : unsigned char {
    // station (S1 to S6)
    StationIdForm,   // fewer than two parts
    StationIdPrefix, // neither "CID" nor "GR"
    StationIdNumber, // outside the station number range
    StationIp,
    StationMask,
    StationGateway,
    // key (K1 to K7), in the order they are checked
    KeyNumber,
    KeyFunction,
    AssignmentForm,   // needs an assignment, fewer than two parts
    AssignmentNumber, // "CID" target outside the station number range
    AssignmentPrefix, // neither "CID" nor "GR"
    KeyMode,
    KeyPriority,
    // group (G1 to G4)
    GroupIdForm,
    GroupIdPrefix,
    GroupIdNumber,
    GroupMember,
};

// The signal a finding is announced with, after sendWrongGeneric().
enum class VerificationSignal : unsigned char {
    WrongNameId,
    WrongTypeAssign,
    WrongIdKeyNotValid,
    WrongIp,
    WrongMask,
    WrongGateway,
    WrongNumberKeyNotValid,
    WrongFunctionKeys,
    WrongCidId,
    WrongMode,
    WrongPriority,
    WrongNameInGroupsId,
};

// The station rules log one code in the whole-project run and another in the
// single-station run; the group rules log the same code in both.
enum class VerificationRun : unsigned char { Project, Station };

struct Finding
{
    VerificationRule rule;
    int item = -1; // key position (key rules) or member position (GroupMember); -1 otherwise

    bool operator==(const Finding &o) const { return rule == o.rule && item == o.item; }
};

// Station and key rules for one station, in reporting order: S1 to S6, then
// K1 to K7 for each key in table order. Empty when the station passes; only a
// failing station allocates.
QVector<Finding> checkStation(const Station &station, const VerificationRanges &ranges);

// Answers "is there a station with this name / this id" for the member rule.
// The look-up tables are built on the first question, so a project whose
// groups have no members never builds them.
class StationDirectory
{
public:
    explicit StationDirectory(const QVector<Station> &stations) : m_stations(stations) {}

    bool hasName(const QString &name) const;
    bool hasId(const QString &id) const;

private:
    using Table = std::vector<std::pair<uint, int>>; // (hash of the text, station), sorted
    void build() const;
    bool has(const Table &table, const QString &text, QString Station::*field) const;

    QVector<Station> m_stations;
    mutable bool m_built = false;
    mutable Table m_names;
    mutable Table m_ids;
};

// Group rules for one group, in reporting order: G1, or G2 and G3, then G4
// once per offending member.
QVector<Finding> checkGroup(const Group &group, const StationDirectory &stations);

// A number kept as text within [min, max]; a text that is not an integer
// counts as 0.
bool numberInRange(const QString &number, int min, int max);
// True when the code is one of "1" to "7".
bool isFunctionCode(const QString &function);
// True when ip is a full dotted IPv4 address (four parts of one to three
// digits) that QHostAddress accepts: the station takes the text as typed, so
// the short and padded forms of the classic resolver ("192.168",
// " 1.2.3.4 ") do not count. Address::parse is the rule.
bool isIpv4Address(const QString &ip);
// True when mask is such an address whose bits are ones then zeros, /0 to
// /32: "255.0.255.0" is an address but no mask.
bool isNetworkMask(const QString &mask);

const char *verificationMessage(VerificationRule rule);
VerificationSignal verificationSignal(VerificationRule rule);
// The critical log entry of a finding in the given run.
QString verificationLogLine(VerificationRule rule, VerificationRun run);
// The line a finding adds to the run's error text: "<name> <id> - <message>\n".
QString verificationErrorLine(const QString &name, const QString &id, VerificationRule rule);
