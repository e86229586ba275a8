// The findings of a check as one list, which the verification window, the
// command line and the report all show: every rule failure (the same ones
// that go out as the verification signals and log lines, in the same order)
// and the warnings that do not stop a send (stations sharing an identifier,
// an address or a name; a gateway outside the station's subnet; an address
// that is its subnet's network or broadcast address; a key calling a station
// or group the project does not have).
//
// Plain values and functions: nothing here signals or logs.
#pragma once

#include "checks/VerificationRules.h"
#include "common/Records.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>

enum class FindingKind : unsigned char {
    // errors: one per rule, in the order of VerificationRule
    StationIdForm,
    StationIdPrefix,
    StationIdNumber,
    StationIp,
    StationMask,
    StationGateway,
    KeyNumber,
    KeyFunction,
    AssignmentForm,
    AssignmentNumber,
    AssignmentPrefix,
    KeyMode,
    KeyPriority,
    GroupIdForm,
    GroupIdPrefix,
    GroupIdNumber,
    GroupMember,
    // warnings
    DuplicateId,
    DuplicateIp,
    DuplicateName,
    GatewayOutsideSubnet,
    NetworkAddress,
    BroadcastAddress,
    MissingTarget, // a key's well-formed assignment names no station or group of the project
};
inline constexpr int kFindingKinds = int(FindingKind::MissingTarget) + 1;

enum class FindingSeverity : unsigned char { Error, Warning };
FindingSeverity severityOf(FindingKind kind);

struct VerificationFinding
{
    FindingKind kind = FindingKind::StationIdForm;
    bool aboutGroup = false;
    int index = -1; // the station's or group's position in the project
    QString id;     // its identifier and name as they stand
    QString name;
    int item = -1;  // key rules and MissingTarget: the key's row; GroupMember: the member's position (from 0); else -1
    QString keyUid;
    QString keyNumber;
    QString value;  // what was found: the address, the shared identifier or name, the member's identifier
    QString other;  // duplicates: the first other station (its name for an identifier, else its identifier);
                    // GroupMember: the member's name
    int more = 0;   // duplicates: how many stations beyond those two share the value
    QString subnet; // subnet warnings: the station's subnet, "192.168.0.0/24"
    QString range;  // network and broadcast warnings: the subnet's host addresses, "192.168.0.1 to 192.168.0.254"
    // GroupMember: what the project's station has now where one matches the
    // member by one of the two: its name (matched by identifier) or its
    // identifier (matched by name); empty when none matches.
    QString current;
    bool currentIsName = false;

    FindingSeverity severity() const { return severityOf(kind); }
    bool isError() const { return severity() == FindingSeverity::Error; }
    bool isKeyFinding() const;
    // The rule of an error (meaningless for a warning).
    VerificationRule rule() const { return VerificationRule(kind); }

    bool operator==(const VerificationFinding &o) const;
};

// --- filling the list --------------------------------------------------------------------

// Everything a whole-project check finds, grouped by station in project
// order (a station's errors in reporting order, then its warnings, the keys'
// last), then the groups' errors. The groups are checked even when a station failed, which
// the verification signals do not report.
QVector<VerificationFinding> projectFindings(const QVector<Station> &stations, const QVector<Group> &groups,
                                             const VerificationRanges &ranges = {});
// The same for the station at `index` alone (its warnings weigh it against
// every other station), then the groups' errors.
QVector<VerificationFinding> stationFindings(const QVector<Station> &stations, const QVector<Group> &groups,
                                             int index, const VerificationRanges &ranges = {});
// The groups' errors alone, group by group.
QVector<VerificationFinding> groupFindings(const QVector<Station> &stations, const QVector<Group> &groups);

// --- the texts of a finding --------------------------------------------------------------
// English as written when `translated` is false (the command line, the
// report, the text form); translated in the context "Findings" otherwise.

// Stable name of a kind, for programs: "ip", "key-function", "duplicate-ip".
const char *findingKindName(FindingKind kind);
// "error" or "warning".
const char *findingSeverityName(FindingSeverity severity);
// What went wrong, short: "IP address is not valid".
QString findingTitle(FindingKind kind, bool translated = true);
// Where: "ip", "key 3 function", "member 2" (English); "Row 3, key block 5" (translated).
QString findingPlace(const VerificationFinding &f, bool translated = true);
// The error's message as verification logs it ("Something went wrong, IP is
// not valid", never translated), or the warning's own text.
QString findingText(const VerificationFinding &f, bool translated = false);
// How to fix it.
QString findingHint(const VerificationFinding &f, bool translated = true);
// GroupMember: why the member is red, short, for the groups editor ("name
// differs from the station: Control room 2"); empty for other kinds.
QString memberMismatchText(const VerificationFinding &f, bool translated = true);

// The findings in the order the verification window lists them: by station
// as before, but within each station the warnings (what sites get wrong
// most) before its errors. The signals, the log and the command line keep
// the check's own order.
QVector<int> warningsFirstOrder(const QVector<VerificationFinding> &findings);

// One line, four fields separated by tabs, in English:
//   station CID 101 <TAB> key 3 function <TAB> error:key-function <TAB> Something went wrong, a function for keys
//   group GR 2 <TAB> member 4 <TAB> error:group-member <TAB> Something went wrong, error from stations
//   station CID 104 <TAB> ip <TAB> warning:duplicate-ip <TAB> Same address as CID 101
// A tab, line break or backslash inside a name is written \t, \n, \r or \\.
// A station without an identifier is named by its name in double quotes.
// translated: the subject, the place and the text in the language of the
// installed translation (an error by its title), the kind as above.
QString findingTextForm(const VerificationFinding &f, bool translated = false);

// The errors of a check as every run announces them: for each error among the
// findings about stations (groups: about groups), its critical log line,
// then `announce` with it (the facade's signals; may be empty). True when
// there was none.
bool announceErrors(const QVector<VerificationFinding> &findings, bool groups, VerificationRun run,
                    const std::function<void(const VerificationFinding &)> &announce);
// The same as a JSON object for JsonWriter (English texts, the hint
// included; rows and positions count from 1).
QVariantMap findingVariant(const VerificationFinding &f);
