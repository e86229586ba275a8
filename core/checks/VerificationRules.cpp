/*
 * Checks the fields of stations and groups and returns each failure as a rule with the row of the
 * key or member it concerns, leaving logging and signals to the caller. checkStation() needs
 * nothing but the station and the ranges, while checkGroup() also looks its members up in a
 * StationDirectory, which builds its search tables at the first lookup. A failure does not end a
 * check, except that an identifier of the wrong form is not examined further. The table ruleTexts
 * then turns a rule into its message, signal and log code.
 */
#include "checks/VerificationRules.h"

#include "checks/AddressRules.h"
#include "common/Identifier.h"
#include "common/Protocol.h"

#include <QHash>

#include <algorithm>

namespace {

// The fixed texts and codes of one rule; the code depends on whether a whole project or one
// station is checked.
struct RuleText
{
    VerificationRule rule; // checked against the enum order below
    const char *message;
    // Several rules share a signal, and some a message too (StationIdNumber and AssignmentNumber
    // share both), so neither is enough to tell which rule failed.
    VerificationSignal signal;
    int projectCode; // 0: logged without a code
    int stationCode;
    bool codeWithoutDash;
};

// One row per rule, in the order of VerificationRule.
constexpr RuleText ruleTexts[] = {
    {VerificationRule::StationIdForm, "Something went wrong, a name ID for stations",
     VerificationSignal::WrongNameId, 108, 431, false},
    {VerificationRule::StationIdPrefix, "Something went wrong, type for assign", VerificationSignal::WrongTypeAssign,
     128, 451, false},
    {VerificationRule::StationIdNumber, "Something went wrong, a Id of this key is not valid",
     VerificationSignal::WrongIdKeyNotValid, 137, 460, false},
    {VerificationRule::StationIp, "Something went wrong, IP is not valid", VerificationSignal::WrongIp, 151, 474,
     false},
    {VerificationRule::StationMask, "Something went wrong, Mask is not valid", VerificationSignal::WrongMask, 159,
     482, false},
    {VerificationRule::StationGateway, "Something went wrong, Gateway is not valid", VerificationSignal::WrongGateway,
     167, 490, false},
    {VerificationRule::KeyNumber, "Something went wrong, a number of this key is not valid",
     VerificationSignal::WrongNumberKeyNotValid, 180, 503, false},
    {VerificationRule::KeyFunction, "Something went wrong, a function for keys", VerificationSignal::WrongFunctionKeys,
     215, 538, false},
    {VerificationRule::AssignmentForm, "Something went wrong, CID ID for stations", VerificationSignal::WrongCidId, 226,
     549, false},
    {VerificationRule::AssignmentNumber, "Something went wrong, a Id of this key is not valid",
     VerificationSignal::WrongIdKeyNotValid, 258, 581, true},
    {VerificationRule::AssignmentPrefix, "Something went wrong, type for assign", VerificationSignal::WrongTypeAssign,
     0, 0, false},
    {VerificationRule::KeyMode, "Something went wrong, a Mode of this key is not valid", VerificationSignal::WrongMode,
     270, 593, false},
    {VerificationRule::KeyPriority, "Something went wrong, a Priority of this key is not valid",
     VerificationSignal::WrongPriority, 279, 602, false},
    {VerificationRule::GroupIdForm, "Something went wrong, a name ID for groups",
     VerificationSignal::WrongNameInGroupsId, 314, 314, false},
    {VerificationRule::GroupIdPrefix, "Something went wrong, type for groups", VerificationSignal::WrongNameInGroupsId,
     333, 333, false},
    {VerificationRule::GroupIdNumber, "Something went wrong, id of the group error",
     VerificationSignal::WrongNameInGroupsId, 339, 339, false},
    {VerificationRule::GroupMember, "Something went wrong, error from stations", VerificationSignal::WrongNameInGroupsId,
     369, 369, false},
};

// Runs at compile time, because ruleText() uses the rule as an index: a row out of place would
// give another rule's message and code.
constexpr bool tableInRuleOrder()
{
    for (int i = 0; i < int(sizeof ruleTexts / sizeof ruleTexts[0]); ++i)
        if (int(ruleTexts[i].rule) != i)
            return false;
    // The loop cannot notice rows missing at the end; the count does. A rule added after
    // GroupMember has to take its place in this line.
    return int(sizeof ruleTexts / sizeof ruleTexts[0]) == int(VerificationRule::GroupMember) + 1;
}
static_assert(tableInRuleOrder(), "ruleTexts must list every rule in enum order");

// The index is not checked. The rule() of a warning lies past the end of the table and must not be
// passed in.
const RuleText &ruleText(VerificationRule rule)
{
    return ruleTexts[int(rule)];
}

// Both limits belong to the range.
bool inRange(int value, int min, int max)
{
    return value >= min && value <= max;
}

// Range check of a number kept as text. Plain digit texts, nearly all of a
// project, are read here directly (QString::toInt costs more than the rest of
// a key's checks); everything else goes through the shared conversion.
bool inRange(QStringView number, int min, int max)
{
    const qsizetype n = number.size();
    // Nine digits reach at most 999,999,999, which fits an int, while ten could overflow it.
    // Leading zeros count as digits here, so a ten-character "0000000042" takes the shared
    // conversion.
    if (n == 0 || n > 9)
        return inRange(decimalOrZero(number.toString()), min, max);
    int value = 0;
    for (const QChar c : number) {
        // One other character, such as a sign or a space, drops the value read so far and leaves
        // the whole text to the shared conversion.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return inRange(decimalOrZero(number.toString()), min, max);
        // "16" gives 1, then 1 * 10 + 6 = 16.
        value = value * 10 + (c.unicode() - '0');
    }
    return inRange(value, min, max);
}

// Asks for the texts of a key ahead of their checks. After an edit the
// site's texts are out of the cache, one miss each, and the checks are short:
// without this the run waits for memory most of its time.
inline void prefetchText(const QString &text)
{
    // The cast is there because data_ptr() has no const form; it hands out the internal pointer
    // without detaching, so the text is neither copied nor changed. A prefetch is only a hint and
    // has no effect on the result.
    __builtin_prefetch(const_cast<QString &>(text).data_ptr());
}

// Names the five texts that checkStation() reads from a key; a check of a further text would want
// it here as well.
inline void prefetchKey(const StationKey &key)
{
    prefetchText(key.number);
    prefetchText(key.function);
    prefetchText(key.assigned);
    prefetchText(key.mode);
    prefetchText(key.priority);
}

// How far the fetching runs ahead of the checking: while key 0 is checked, key 4 is on its way.
constexpr int kKeysAhead = 4;

const QLatin1String cidPrefix(Protocol::stationPrefix);
const QLatin1String groupPrefix(Protocol::groupPrefix);

} // namespace

// Gives other files the same reading of numbers, fast path included, as the checks here.
bool numberInRange(const QString &number, int min, int max)
{
    return inRange(number, min, max);
}

bool isFunctionCode(const QString &function)
{
    return Protocol::functionCode(function) != nullptr;
}

bool isIpv4Address(const QString &ip)
{
    quint32 value = 0;
    return Address::parse(ip, &value);
}

bool isNetworkMask(const QString &mask)
{
    // A negative length means the text is no mask; a length of 0 passes.
    return Address::maskPrefixLength(mask) >= 0;
}

// The order of the checks is the order in which failures are reported, so moving one changes the
// output. Failures of the station itself carry item -1, those of a key its row counted from 0.
QVector<Finding> checkStation(const Station &station, const VerificationRanges &r)
{
    QVector<Finding> findings;
    auto fail = [&findings](VerificationRule rule, int item = -1) { findings.append({rule, item}); };

    const IdentifierView id = identifierView(station.id);
    if (!id.wellFormed) {
        fail(VerificationRule::StationIdForm);
    } else {
        // Prefix and number are tested separately, so one identifier can give both failures.
        if (id.prefix != cidPrefix && id.prefix != groupPrefix)
            fail(VerificationRule::StationIdPrefix);
        if (!inRange(id.numberText, r.minCidId, r.maxCidId))
            fail(VerificationRule::StationIdNumber);
    }
    if (!isIpv4Address(station.ip))
        fail(VerificationRule::StationIp);
    if (!isNetworkMask(station.mask))
        fail(VerificationRule::StationMask);
    if (!isIpv4Address(station.gateway))
        fail(VerificationRule::StationGateway);

    const StationKey *keys = station.keys.constData();
    const int keyCount = station.keys.size();
    // The loop below asks only for keys four places on, so the first four are fetched here; a
    // station with fewer keys ends this early.
    for (int i = 0; i < kKeysAhead && i < keyCount; ++i)
        prefetchKey(keys[i]);
    for (int i = 0; i < keyCount; ++i) {
        const StationKey &key = keys[i];
        // With 10 keys, key 5 fetches key 9, the last one, and from key 6 on there is nothing left
        // to fetch.
        if (i + kKeysAhead < keyCount)
            prefetchKey(keys[i + kKeysAhead]);
        if (!inRange(key.number, r.minNumberOfKey, r.maxNumberOfKey))
            fail(VerificationRule::KeyNumber, i);
        if (!isFunctionCode(key.function))
            fail(VerificationRule::KeyFunction, i);
        // For a function that takes no assignment, whatever text the key still holds there is
        // ignored.
        if (Protocol::takesAssignment(key.function)) {
            const IdentifierView target = identifierView(key.assigned);
            if (!target.wellFormed) {
                fail(VerificationRule::AssignmentForm, i);
            } else {
                // Only a station target is held to the CID range.
                if (target.prefix == cidPrefix) {
                    if (!inRange(target.numberText, r.minCidId, r.maxCidId))
                        fail(VerificationRule::AssignmentNumber, i);
                } else if (target.prefix != groupPrefix) {
                    fail(VerificationRule::AssignmentPrefix, i);
                }
                // a group target is accepted with any number
            }
        }
        // Mode and priority are checked whatever the assignment gave, so one key can add several
        // findings.
        if (!inRange(key.mode, r.minModeOfKey, r.maxModeOfKey))
            fail(VerificationRule::KeyMode, i);
        if (!inRange(key.priority, r.minPriorityOfKey, r.maxPriorityOfKey))
            fail(VerificationRule::KeyPriority, i);
    }
    return findings;
}

// Sorted pairs of hashes instead of hash sets: a site's 4,000 names and ids
// cost two sorts rather than 4,000 allocations, made and freed on every run.
void StationDirectory::build() const
{
    m_names.reserve(std::size_t(m_stations.size()));
    m_ids.reserve(std::size_t(m_stations.size()));
    for (int i = 0; i < m_stations.size(); ++i) {
        // The hash comes first in the pair, so sorting puts equal hashes side by side, in station
        // order. The position leads back to the text itself.
        m_names.emplace_back(qHash(m_stations.at(i).name), i);
        m_ids.emplace_back(qHash(m_stations.at(i).id), i);
    }
    std::sort(m_names.begin(), m_names.end());
    std::sort(m_ids.begin(), m_ids.end());
    // Keeps later lookups from building again, which would append each station a second time.
    m_built = true;
}

// The table and the field must belong together: m_names with Station::name, m_ids with
// Station::id.
bool StationDirectory::has(const Table &table, const QString &text, QString Station::*field) const
{
    if (!m_built)
        build();
    const uint hash = qHash(text);
    // Positions start at 0, so a pair with -1 sorts before every entry of the same hash. Among (5,
    // 2), (7, 0), (7, 3), a search for hash 7 starts at (7, 0).
    auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(hash, -1));
    // Different texts can share a hash, so the text is compared for each entry of the run, and the
    // first equal one settles it.
    for (; it != table.end() && it->first == hash; ++it)
        if (m_stations.at(it->second).*field == text)
            return true;
    return false;
}

bool StationDirectory::hasName(const QString &name) const
{
    return has(m_names, name, &Station::name);
}

bool StationDirectory::hasId(const QString &id) const
{
    return has(m_ids, id, &Station::id);
}

QVector<Finding> checkGroup(const Group &group, const StationDirectory &stations)
{
    QVector<Finding> findings;
    const Identifier id = splitIdentifier(group.id);
    if (!id.isWellFormed()) {
        findings.append({VerificationRule::GroupIdForm});
        return findings; // members of a group without a usable id are not looked at
    }
    // A wrong prefix does not stop the check; the number and the members are still looked at.
    if (id.prefix() != groupPrefix)
        findings.append({VerificationRule::GroupIdPrefix});
    // no upper bound: group numbers are the project's own business
    if (id.number() < 0)
        findings.append({VerificationRule::GroupIdNumber});
    // A member gives at most one finding, even when both lookups fail. It passes when one station
    // has its name and another its identifier; an empty group has nothing to fail here.
    for (int j = 0; j < group.stations.size(); ++j) {
        const Station &member = group.stations.at(j);
        // name and id are looked up independently of each other
        if (!stations.hasName(member.name) || !stations.hasId(member.id))
            findings.append({VerificationRule::GroupMember, j});
    }
    return findings;
}

const char *verificationMessage(VerificationRule rule)
{
    return ruleText(rule).message;
}

VerificationSignal verificationSignal(VerificationRule rule)
{
    return ruleText(rule).signal;
}

// StationIp gives "151 - Something went wrong, IP is not valid" in a project run and starts with
// 474 in a station run. AssignmentNumber has no dash: "258 Something went wrong, a Id of this key
// is not valid".
QString verificationLogLine(VerificationRule rule, VerificationRun run)
{
    const RuleText &t = ruleText(rule);
    const QString message = QLatin1String(t.message);
    const int code = run == VerificationRun::Project ? t.projectCode : t.stationCode;
    // AssignmentPrefix has 0 in both columns, so its line is the bare message.
    if (code == 0)
        return message;
    return QString::number(code) + QLatin1String(t.codeWithoutDash ? " " : " - ") + message;
}

// Carries no code and ends in a line break, so that lines can be joined as they are: "KVT16-2 CID
// 101 - Something went wrong, IP is not valid".
QString verificationErrorLine(const QString &name, const QString &id, VerificationRule rule)
{
    return name + QLatin1Char(' ') + id + QLatin1String(" - ") + QLatin1String(ruleText(rule).message)
        + QLatin1Char('\n');
}
