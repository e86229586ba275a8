/*
 * Checks stations and groups and describes what is found. Rule failures from checkStation and
 * checkGroup are copied into VerificationFinding records as errors; the Warnings class adds what
 * only a comparison across the project shows, such as shared addresses or calls to absent targets.
 * projectFindings puts each station's errors, warnings and absent targets together in station
 * order, then the groups. The functions for places, texts, hints and export read the record, not
 * the station list, so it carries copies of the names and values they need. The kindTexts table
 * and the order of FindingKind must change together.
 */
#include "checks/Findings.h"

#include "checks/AddressRules.h"
#include "checks/CheckTexts.h"
#include "common/Identifier.h"
#include "common/Logging.h"
#include "common/Protocol.h"
#include "common/Targets.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct KindText
{
    FindingKind kind; // checked against the enum order below
    // Goes unchanged into findingTextForm and findingVariant, in either language, so a changed
    // name changes both outputs.
    const char *name;
    const char *field; // the place of a station or group finding; a key's field for key rules
    const char *title;
};

// One row per kind, in the order of FindingKind.
constexpr KindText kindTexts[] = {
    {FindingKind::StationIdForm, "station-id-form", "id", QT_TRANSLATE_NOOP("Findings", "Station number is malformed")},
    {FindingKind::StationIdPrefix, "station-id-prefix", "id",
     QT_TRANSLATE_NOOP("Findings", "Station number has an unknown prefix")},
    {FindingKind::StationIdNumber, "station-id-number", "id",
     QT_TRANSLATE_NOOP("Findings", "Station number is out of range")},
    {FindingKind::StationIp, "ip", "ip", QT_TRANSLATE_NOOP("Findings", "IP address is not valid")},
    {FindingKind::StationMask, "mask", "mask", QT_TRANSLATE_NOOP("Findings", "Network mask is not valid")},
    {FindingKind::StationGateway, "gateway", "gateway", QT_TRANSLATE_NOOP("Findings", "Gateway is not valid")},
    {FindingKind::KeyNumber, "key-number", "number", QT_TRANSLATE_NOOP("Findings", "Key block number is out of range")},
    {FindingKind::KeyFunction, "key-function", "function", QT_TRANSLATE_NOOP("Findings", "Key function is not valid")},
    {FindingKind::AssignmentForm, "assignment-form", "assigned",
     QT_TRANSLATE_NOOP("Findings", "Appointment is missing or incomplete")},
    {FindingKind::AssignmentNumber, "assignment-number", "assigned",
     QT_TRANSLATE_NOOP("Findings", "Appointment names a station out of range")},
    {FindingKind::AssignmentPrefix, "assignment-prefix", "assigned",
     QT_TRANSLATE_NOOP("Findings", "Appointment is neither a station nor a group")},
    {FindingKind::KeyMode, "key-mode", "mode", QT_TRANSLATE_NOOP("Findings", "Key mode is not valid")},
    {FindingKind::KeyPriority, "key-priority", "priority", QT_TRANSLATE_NOOP("Findings", "Key priority is not valid")},
    {FindingKind::GroupIdForm, "group-id-form", "id", QT_TRANSLATE_NOOP("Findings", "Group identifier is malformed")},
    {FindingKind::GroupIdPrefix, "group-id-prefix", "id",
     QT_TRANSLATE_NOOP("Findings", "Group identifier does not begin with GR")},
    {FindingKind::GroupIdNumber, "group-id-number", "id", QT_TRANSLATE_NOOP("Findings", "Group number is negative")},
    {FindingKind::GroupMember, "group-member", "member",
     QT_TRANSLATE_NOOP("Findings", "Group member is not in the project")},
    {FindingKind::DuplicateId, "duplicate-id", "id", QT_TRANSLATE_NOOP("Findings", "Station number used twice")},
    {FindingKind::DuplicateIp, "duplicate-ip", "ip", QT_TRANSLATE_NOOP("Findings", "IP address used twice")},
    {FindingKind::DuplicateName, "duplicate-name", "name", QT_TRANSLATE_NOOP("Findings", "Station name used twice")},
    {FindingKind::GatewayOutsideSubnet, "gateway-outside-subnet", "gateway",
     QT_TRANSLATE_NOOP("Findings", "Gateway outside the subnet")},
    {FindingKind::NetworkAddress, "network-address", "ip",
     QT_TRANSLATE_NOOP("Findings", "IP address is the network address")},
    {FindingKind::BroadcastAddress, "broadcast-address", "ip",
     QT_TRANSLATE_NOOP("Findings", "IP address is the broadcast address")},
    {FindingKind::MissingTarget, "missing-target", "assigned",
     QT_TRANSLATE_NOOP("Findings", "Appointment names no station or group of the project")},
};

// Checks both order and length. A row left out in the middle shifts the kinds after it and fails
// in the loop; one left out at the end fails the count.
constexpr bool kindsInOrder()
{
    for (int i = 0; i < int(sizeof kindTexts / sizeof kindTexts[0]); ++i)
        if (int(kindTexts[i].kind) != i)
            return false;
    return int(sizeof kindTexts / sizeof kindTexts[0]) == kFindingKinds;
}
// kindText indexes by the kind's number, so a row out of place would give another kind's texts.
static_assert(kindsInOrder(), "kindTexts must list every kind in enum order");
// The casts from rule to kind in appendStationRules and appendGroupRules, and severityOf, rest on
// this: a new rule needs its kind at the same place, before the warnings.
static_assert(int(FindingKind::GroupMember) == int(VerificationRule::GroupMember),
              "the error kinds mirror the rules one to one");

const KindText &kindText(FindingKind kind)
{
    return kindTexts[int(kind)];
}

// --- rule failures -----------------------------------------------------------------------

QString keyValue(const StationKey &k, VerificationRule rule)
{
    switch (rule) {
    case VerificationRule::KeyNumber:
        return k.number;
    case VerificationRule::KeyFunction:
        return k.function;
    case VerificationRule::KeyMode:
        return k.mode;
    case VerificationRule::KeyPriority:
        return k.priority;
    default:
        return k.assigned;
    }
}

QString stationValue(const Station &s, VerificationRule rule)
{
    switch (rule) {
    case VerificationRule::StationIp:
        return s.ip;
    case VerificationRule::StationMask:
        return s.mask;
    case VerificationRule::StationGateway:
        return s.gateway;
    default:
        return s.id;
    }
}

// Turns one station's rule failures into findings, in the order they were given. Each finding
// copies what the texts need, so it can outlive the station list.
void appendStationRules(QVector<VerificationFinding> &out, const Station &s, int index, const QVector<Finding> &rules)
{
    for (const Finding &r : rules) {
        VerificationFinding f;
        f.kind = FindingKind(r.rule);
        f.index = index;
        f.id = s.id;
        f.name = s.name;
        // An item within the keys makes this a key finding; otherwise item, keyUid and keyNumber
        // keep their defaults and the value comes from the station itself.
        if (r.item >= 0 && r.item < s.keys.size()) {
            const StationKey &k = s.keys.at(r.item);
            f.item = r.item;
            f.keyUid = k.uid;
            f.keyNumber = k.number;
            f.value = keyValue(k, r.rule);
        } else {
            f.value = stationValue(s, r.rule);
        }
        out.append(f);
    }
}

void appendGroupRules(QVector<VerificationFinding> &out, const Group &g, int index, const QVector<Finding> &rules,
                      const QVector<Station> &stations)
{
    for (const Finding &r : rules) {
        VerificationFinding f;
        f.kind = FindingKind(r.rule);
        f.aboutGroup = true;
        f.index = index;
        f.id = g.id;
        f.name = g.name;
        f.value = g.id;
        if (r.rule == VerificationRule::GroupMember && r.item >= 0 && r.item < g.stations.size()) {
            const Station &member = g.stations.at(r.item);
            f.item = r.item;
            f.value = member.id;
            f.other = member.name;
            // A station renamed (renumbered) since it joined still has the
            // member's identifier (name): say what it is now.
            const MemberMatch match = matchMember(member, stations);
            // No match leaves current empty, which findingHint and memberMismatchText read as no
            // station having this name or number.
            if (match.station >= 0) {
                // Matched by identifier, the name is what differs, so current is the name;
                // otherwise it is the identifier. With member CID 105 "Desk" and station CID 105
                // "Hall", current is "Hall".
                f.current = match.byId ? stations.at(match.station).name : stations.at(match.station).id;
                f.currentIsName = match.byId;
            }
        }
        out.append(f);
    }
}

// The directory is built once and serves the check of every group. Findings come out in group
// order, each group's together.
void appendGroups(QVector<VerificationFinding> &out, const QVector<Station> &stations, const QVector<Group> &groups)
{
    const StationDirectory directory(stations);
    for (int j = 0; j < groups.size(); ++j) {
        const QVector<Finding> rules = checkGroup(groups.at(j), directory);
        if (!rules.isEmpty())
            appendGroupRules(out, groups.at(j), j, rules, stations);
    }
}

// --- warnings ------------------------------------------------------------------------------

// Who shares a value with a station: the first two stations that have it
// and how many in all (0 when the station's value is its own).
struct Sharing
{
    int first = -1;
    int second = -1;
    int count = 0;

    // Two indices are enough to name a partner for everyone: if stations 2, 5 and 9 share a value,
    // 2 points to 5, while 5 and 9 point to 2.
    int otherThan(int index) const { return index == first ? second : first; }
};

// Finds the stations that share a key. keys holds (hash of the key, station)
// for every station that has one; same(a, b) compares the keys themselves.
// Sorting the pairs costs a fraction of a hash table's allocations, and a
// site has few shared values, so runs of equal hashes are short.
template<typename Same>
void markShared(std::vector<std::pair<uint, int>> &keys, const Same &same, std::vector<Sharing> &out)
{
    // Pairs sort by hash, then by station index, which puts equal hashes side by side and keeps
    // each run in station order; first and second depend on that order.
    std::sort(keys.begin(), keys.end());
    std::vector<int> run;
    std::vector<int> group;
    for (std::size_t a = 0; a < keys.size();) {
        std::size_t b = a + 1;
        while (b < keys.size() && keys[b].first == keys[a].first)
            ++b;
        if (b - a > 1) {
            run.clear();
            for (std::size_t k = a; k < b; ++k)
                run.push_back(keys[k].second); // in station order
            // Equal hashes do not prove equal keys. Each round takes the stations whose key truly
            // equals the lead's out of the run, until none is left.
            while (!run.empty()) {
                group.clear();
                const int lead = run.front();
                // The predicate removes and collects at once. It captures by reference, so group
                // is filled even though the algorithm may copy the predicate.
                run.erase(std::remove_if(run.begin(), run.end(),
                                         [&](int i) {
                                             // The lead goes without asking same, so every round
                                             // shortens the run and the loop ends.
                                             if (i != lead && !same(lead, i))
                                                 return false;
                                             group.push_back(i);
                                             return true;
                                         }),
                          run.end());
                if (group.size() < 2)
                    continue;
                // For a run 2, 5, 9 where 5 merely collides, the first round gives 2 and 9 the
                // entry {2, 9, 2}; the second finds 5 alone, which keeps its default count of 0.
                for (int i : group)
                    out[std::size_t(i)] = {group[0], group[1], int(group.size())};
            }
        }
        a = b;
    }
}

// Gathers once, in the constructor, what needs the whole project: addresses, shared values and
// known targets. append and appendTargets then look up one station at a time without comparing it
// to the others.
class Warnings
{
public:
    // The result vectors get one slot per station, so a station's index is the index into all of
    // them. groups is read only here.
    Warnings(const QVector<Station> &stations, const QVector<Group> &groups)
        : m_stations(stations)
        , m_ips(std::size_t(stations.size()))
        , m_ipValid(std::size_t(stations.size()))
        , m_byIdentity(std::size_t(stations.size()))
        , m_byIp(std::size_t(stations.size()))
        , m_byName(std::size_t(stations.size()))
    {
        const int n = stations.size();
        std::vector<QString> identities(static_cast<std::size_t>(n));
        std::vector<std::pair<uint, int>> identityKeys, ipKeys, nameKeys;
        identityKeys.reserve(std::size_t(n));
        ipKeys.reserve(std::size_t(n));
        nameKeys.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const Station &s = stations.at(i);
            // A station whose identity comes out empty takes no part in the duplicate search, nor
            // does it become a target below.
            identities[std::size_t(i)] = identifierIdentity(s.id);
            if (!identities[std::size_t(i)].isEmpty())
                identityKeys.emplace_back(qHash(identities[std::size_t(i)]), i);
            // Unnamed stations are not duplicates of one another.
            if (!s.name.isEmpty())
                nameKeys.emplace_back(qHash(s.name), i);
            quint32 ip = 0;
            // An unreadable address leaves ip at 0 and enters no key, so two stations with broken
            // addresses do not count as sharing one.
            m_ipValid[std::size_t(i)] = Address::parse(s.ip, &ip);
            m_ips[std::size_t(i)] = ip;
            if (m_ipValid[std::size_t(i)])
                ipKeys.emplace_back(ip, i);
        }
        markShared(identityKeys, [&](int a, int b) { return identities[std::size_t(a)] == identities[std::size_t(b)]; },
                   m_byIdentity);
        markShared(ipKeys, [](int, int) { return true; }, m_byIp); // the hash is the address
        markShared(nameKeys, [&](int a, int b) { return stations.at(a).name == stations.at(b).name; }, m_byName);
        // Stations and groups go into one set, as an appointment may name either.
        m_targets.reserve(int(identities.size()) + groups.size());
        for (const QString &identity : identities)
            if (!identity.isEmpty())
                m_targets.insert(identity);
        for (const Group &g : groups) {
            const QString identity = identifierIdentity(g.id);
            if (!identity.isEmpty())
                m_targets.insert(identity);
        }
    }

    // Appends the warnings of station i: shared values first, then, when address and mask can both
    // be read, how the address and gateway lie in the subnet.
    void append(QVector<VerificationFinding> &out, int i) const
    {
        const Station &s = m_stations.at(i);
        auto warn = [&](FindingKind kind, const QString &value) {
            VerificationFinding f;
            f.kind = kind;
            f.index = i;
            f.id = s.id;
            f.name = s.name;
            f.value = value;
            out.append(f);
            // The pointer holds only until the next append to out, which may move the findings;
            // callers fill in their extra fields at once.
            return &out.last();
        };
        auto shared = [&](FindingKind kind, const QString &value, const Sharing &sharing, bool nameTheOther) {
            if (sharing.count < 2)
                return;
            const Station &other = m_stations.at(sharing.otherThan(i));
            VerificationFinding *f = warn(kind, value);
            // A duplicate number is told by the other's name, since its number would be the same;
            // the other two kinds by its number.
            f->other = nameTheOther ? other.name : other.id;
            // Leaves out this station and the one named: three sharers give 1 more.
            f->more = sharing.count - 2;
        };
        const std::size_t at = std::size_t(i);
        shared(FindingKind::DuplicateId, s.id, m_byIdentity[at], true);
        shared(FindingKind::DuplicateIp, s.ip, m_byIp[at], false);
        shared(FindingKind::DuplicateName, s.name, m_byName[at], false);

        const int prefix = Address::maskPrefixLength(s.mask);
        // Without a readable address and a contiguous mask there is no subnet to judge by, so the
        // rest is skipped.
        if (!m_ipValid[at] || prefix < 0)
            return;
        const quint32 ip = m_ips[at];
        const quint32 mask = Address::maskOf(prefix);
        quint32 gateway = 0;
        // 0.0.0.0 is "no gateway", the default of every new station.
        if (Address::parse(s.gateway, &gateway) && gateway != 0 && (gateway & mask) != (ip & mask))
            warn(FindingKind::GatewayOutsideSubnet, s.gateway)->subnet = Address::subnetText(ip, prefix);
        // A /31 or /32 has no network or broadcast address to avoid.
        if (prefix <= 30) {
            if (ip == (ip & mask))
                warn(FindingKind::NetworkAddress, s.ip)->subnet = Address::subnetText(ip, prefix);
            else if (ip == (ip | ~mask))
                warn(FindingKind::BroadcastAddress, s.ip)->subnet = Address::subnetText(ip, prefix);
        }
    }

    // Keys whose assignment passes the rules but calls a station or group
    // the project does not have: the call would go nowhere.
    void appendTargets(QVector<VerificationFinding> &out, int i) const
    {
        const Station &s = m_stations.at(i);
        for (int k = 0; k < s.keys.size(); ++k) {
            const StationKey &key = s.keys.at(k);
            if (!callsMissingTarget(key.function, key.assigned, m_targets))
                continue;
            VerificationFinding f;
            f.kind = FindingKind::MissingTarget;
            f.index = i;
            f.id = s.id;
            f.name = s.name;
            // The row counts from 0 here; findingPlace and findingVariant add 1 for the reader.
            f.item = k;
            f.keyUid = key.uid;
            f.keyNumber = key.number;
            f.value = key.assigned;
            out.append(f);
        }
    }

private:
    // Not a copy: the station list must outlive this object and keep its order and size while it
    // is in use.
    const QVector<Station> &m_stations;
    QSet<QString> m_targets; // the identities of every station and group
    std::vector<quint32> m_ips;
    std::vector<bool> m_ipValid;
    std::vector<Sharing> m_byIdentity;
    std::vector<Sharing> m_byIp;
    std::vector<Sharing> m_byName;
};

// --- texts ---------------------------------------------------------------------------------

QString escaped(const QString &text)
{
    // Keeps a value from breaking the tab-separated line of findingTextForm. Backslashes are
    // doubled, so a typed backslash and t stays different from an escaped tab.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The first and last host of a subnet written "a.b.c.d/p".
bool hostRange(const QString &subnet, QString *first, QString *last)
{
    // Reads back the form Address::subnetText writes; without a slash or a readable address it
    // returns false and leaves both results untouched.
    const int slash = subnet.indexOf(QLatin1Char('/'));
    quint32 network = 0;
    if (slash < 0 || !Address::parse(subnet.left(slash), &network))
        return false;
    const quint32 mask = Address::maskOf(subnet.mid(slash + 1).toInt());
    *first = Address::toText((network & mask) + 1);
    *last = Address::toText((network | ~mask) - 1);
    return true;
}

} // namespace

// The enum order decides: kinds up to GroupMember are errors, the rest warnings. A kind put on the
// wrong side changes its severity.
FindingSeverity severityOf(FindingKind kind)
{
    return int(kind) > int(FindingKind::GroupMember) ? FindingSeverity::Warning : FindingSeverity::Error;
}

// True when item, keyUid and keyNumber describe a key of the station. KeyNumber to KeyPriority
// must stay adjacent in the enum for the range test; MissingTarget stands among the warnings and
// is named by itself.
bool VerificationFinding::isKeyFinding() const
{
    return !aboutGroup
        && ((int(kind) >= int(FindingKind::KeyNumber) && int(kind) <= int(FindingKind::KeyPriority))
            || kind == FindingKind::MissingTarget);
}

// index is compared too, so the same trouble at a station that has moved in the list counts as a
// different finding.
bool VerificationFinding::operator==(const VerificationFinding &o) const
{
    return kind == o.kind && aboutGroup == o.aboutGroup && index == o.index && id == o.id && name == o.name
        && item == o.item && keyUid == o.keyUid && keyNumber == o.keyNumber && value == o.value && other == o.other
        && more == o.more && subnet == o.subnet && current == o.current && currentIsName == o.currentIsName;
}

// Builds Warnings once for all stations, so the shared values are worked out a single time.
// Keeping each subject's findings together matters: warningsFirstOrder takes adjacent findings of
// one subject as a run.
QVector<VerificationFinding> projectFindings(const QVector<Station> &stations, const QVector<Group> &groups,
                                             const VerificationRanges &ranges)
{
    QVector<VerificationFinding> out;
    const Warnings warnings(stations, groups);
    for (int i = 0; i < stations.size(); ++i) {
        const QVector<Finding> rules = checkStation(stations.at(i), ranges);
        if (!rules.isEmpty())
            appendStationRules(out, stations.at(i), i, rules);
        warnings.append(out, i);
        warnings.appendTargets(out, i);
    }
    appendGroups(out, stations, groups);
    return out;
}

// The findings of one station, followed by those of all groups and not just the groups it belongs
// to. An index outside the list gives an empty result, without group findings either.
QVector<VerificationFinding> stationFindings(const QVector<Station> &stations, const QVector<Group> &groups,
                                             int index, const VerificationRanges &ranges)
{
    QVector<VerificationFinding> out;
    if (index < 0 || index >= stations.size())
        return out;
    appendStationRules(out, stations.at(index), index, checkStation(stations.at(index), ranges));
    // Built over the whole project even for one station, since duplicates and targets depend on
    // the others.
    const Warnings warnings(stations, groups);
    warnings.append(out, index);
    warnings.appendTargets(out, index);
    appendGroups(out, stations, groups);
    return out;
}

QVector<VerificationFinding> groupFindings(const QVector<Station> &stations, const QVector<Group> &groups)
{
    QVector<VerificationFinding> out;
    appendGroups(out, stations, groups);
    return out;
}

const char *findingKindName(FindingKind kind)
{
    return kindText(kind).name;
}

const char *findingSeverityName(FindingSeverity severity)
{
    return severity == FindingSeverity::Error ? "error" : "warning";
}

QString findingTitle(FindingKind kind, bool translated)
{
    return checkText(kindText(kind).title, translated);
}

// Says where in the station or group the trouble lies. Untranslated it is a fixed form with the
// table's field name, such as "key 3 function" for item 2; translated it is a readable label.
QString findingPlace(const VerificationFinding &f, bool translated)
{
    const KindText &k = kindText(f.kind);
    if (!translated) {
        if (f.isKeyFinding())
            return QStringLiteral("key %1 %2").arg(f.item + 1).arg(QLatin1String(k.field));
        if (f.kind == FindingKind::GroupMember)
            return QStringLiteral("member %1").arg(f.item + 1);
        return QLatin1String(k.field);
    }
    if (f.isKeyFinding()) {
        if (f.keyNumber.isEmpty())
            return checkText(QT_TRANSLATE_NOOP("Findings", "Row %1"), true).arg(f.item + 1);
        return checkText(QT_TRANSLATE_NOOP("Findings", "Row %1, key block %2"), true).arg(f.item + 1).arg(f.keyNumber);
    }
    if (f.kind == FindingKind::GroupMember)
        return checkText(QT_TRANSLATE_NOOP("Findings", "Member %1: %2"), true).arg(f.item + 1).arg(f.value);
    if (f.aboutGroup)
        return checkText(QT_TRANSLATE_NOOP("Findings", "Group identifier"), true);
    // Going by field instead of kind lets related kinds share a label: an invalid, a duplicate and
    // a network address all give "IP address".
    const QString field = QLatin1String(k.field);
    if (field == QLatin1String("ip"))
        return checkText(QT_TRANSLATE_NOOP("Findings", "IP address"), true);
    if (field == QLatin1String("mask"))
        return checkText(QT_TRANSLATE_NOOP("Findings", "Network mask"), true);
    if (field == QLatin1String("gateway"))
        return checkText(QT_TRANSLATE_NOOP("Findings", "Gateway"), true);
    if (field == QLatin1String("name"))
        return checkText(QT_TRANSLATE_NOOP("Findings", "Station name"), true);
    // Left over is "id", the field of the identifier rules and of DuplicateId.
    return checkText(QT_TRANSLATE_NOOP("Findings", "Station number"), true);
}

QString findingText(const VerificationFinding &f, bool translated)
{
    // n fills %n and, in a translation, picks the plural form; -1 means the text has none.
    auto t = [translated](const char *source, int n = -1) { return checkText(source, translated, n); };
    switch (f.kind) {
    case FindingKind::DuplicateId:
        // The %n form is used only when someone is left to count. With three stations on one
        // number, more is 1 and the text ends in "and 1 more".
        return (f.more > 0 ? t(QT_TRANSLATE_N_NOOP("Findings", "Same number as \"%1\" and %n more"), f.more)
                           : t(QT_TRANSLATE_NOOP("Findings", "Same number as \"%1\"")))
            .arg(f.other);
    case FindingKind::DuplicateIp:
        return (f.more > 0 ? t(QT_TRANSLATE_N_NOOP("Findings", "Same address as %1 and %n more"), f.more)
                           : t(QT_TRANSLATE_NOOP("Findings", "Same address as %1")))
            .arg(f.other);
    case FindingKind::DuplicateName:
        return (f.more > 0 ? t(QT_TRANSLATE_N_NOOP("Findings", "Same name as %1 and %n more"), f.more)
                           : t(QT_TRANSLATE_NOOP("Findings", "Same name as %1")))
            .arg(f.other);
    case FindingKind::GatewayOutsideSubnet:
        return t(QT_TRANSLATE_NOOP("Findings", "Gateway %1 is outside %2")).arg(f.value, f.subnet);
    case FindingKind::NetworkAddress:
        return t(QT_TRANSLATE_NOOP("Findings", "%1 is the network address of %2")).arg(f.value, f.subnet);
    case FindingKind::BroadcastAddress:
        return t(QT_TRANSLATE_NOOP("Findings", "%1 is the broadcast address of %2")).arg(f.value, f.subnet);
    case FindingKind::MissingTarget:
        return t(QT_TRANSLATE_NOOP("Findings", "%1 is not in the project")).arg(f.value);
    default:
        // The rule's own message, as verification logs it: one text in every language.
        return QLatin1String(verificationMessage(f.rule()));
    }
}

// Tells the user what to do about a finding, by kind alone except for GroupMember, which has three
// cases.
QString findingHint(const VerificationFinding &f, bool translated)
{
    auto t = [translated](const char *source) { return checkText(source, translated); };
    const int minCid = Protocol::stationNumbers.min;
    const int maxCid = Protocol::stationNumbers.max;
    switch (f.kind) {
    case FindingKind::StationIdForm:
        // %1 stands twice in the text, and one arg call replaces both places.
        return t(QT_TRANSLATE_NOOP("Findings", "Write CID, a space and a number from %1 to %2, e.g. CID %1."))
            .arg(minCid)
            .arg(maxCid);
    case FindingKind::StationIdPrefix:
        return t(QT_TRANSLATE_NOOP("Findings", "Begin the station number with CID, e.g. CID %1.")).arg(minCid);
    case FindingKind::StationIdNumber:
        return t(QT_TRANSLATE_NOOP("Findings", "Use a number from %1 to %2.")).arg(minCid).arg(maxCid);
    case FindingKind::StationIp:
        return t(QT_TRANSLATE_NOOP("Findings", "Four numbers from 0 to 255 with dots between, e.g. 192.168.0.10."));
    case FindingKind::StationMask:
        return t(QT_TRANSLATE_NOOP("Findings", "Ones then zeros, e.g. 255.255.255.0 (/24) or 255.255.0.0 (/16)."));
    case FindingKind::StationGateway:
        return t(QT_TRANSLATE_NOOP("Findings", "Four numbers from 0 to 255 with dots between, or 0.0.0.0 for none."));
    case FindingKind::KeyNumber:
        return t(QT_TRANSLATE_NOOP("Findings", "Give the key a block number from %1 to %2."))
            .arg(Protocol::keyNumbers.min)
            .arg(Protocol::keyNumbers.max);
    case FindingKind::KeyFunction:
        return t(QT_TRANSLATE_NOOP("Findings", "Choose a function with the \"...\" button of the Key function cell."));
    case FindingKind::AssignmentForm:
        return t(QT_TRANSLATE_NOOP("Findings",
                                   "Choose a station or a group with the \"...\" button of the Appointment cell."));
    case FindingKind::AssignmentNumber:
        return t(QT_TRANSLATE_NOOP("Findings", "Choose a station numbered CID %1 to CID %2.")).arg(minCid).arg(maxCid);
    case FindingKind::AssignmentPrefix:
        return t(QT_TRANSLATE_NOOP("Findings", "Name a station (CID and a number) or a group (GR and a number)."));
    case FindingKind::KeyMode:
        return t(QT_TRANSLATE_NOOP("Findings", "Choose fixation or no fixation in Key Mode."));
    case FindingKind::KeyPriority:
        return t(QT_TRANSLATE_NOOP("Findings", "Type a priority from %1 to %2 in Key Priority."))
            .arg(Protocol::keyPriorities.min)
            .arg(Protocol::keyPriorities.max);
    case FindingKind::GroupIdForm:
        return t(QT_TRANSLATE_NOOP("Findings", "Write GR, a space and a number, e.g. GR 1."));
    case FindingKind::GroupIdPrefix:
        return t(QT_TRANSLATE_NOOP("Findings", "Begin the group identifier with GR, e.g. GR 1."));
    case FindingKind::GroupIdNumber:
        return t(QT_TRANSLATE_NOOP("Findings", "Use a group number of 0 or more."));
    case FindingKind::GroupMember:
        // The number still fits and the name has changed; current is the new name.
        if (!f.current.isEmpty() && f.currentIsName)
            return t(QT_TRANSLATE_NOOP("Findings",
                                       "The station %1 is named \"%2\" now: update the member to its current name "
                                       "in the groups editor, or remove it from the group."))
                .arg(f.value, f.current);
        // Here the name still fits and current is the new number. Passing both values in one arg
        // call keeps a name containing "%2" from being taken for a placeholder.
        if (!f.current.isEmpty())
            return t(QT_TRANSLATE_NOOP("Findings",
                                       "The station \"%1\" has the number %2 now: update the member to it in the "
                                       "groups editor, or remove it from the group."))
                .arg(f.other, f.current);
        // current is empty: neither name nor number led to a station, so only removal is left to
        // suggest.
        return t(QT_TRANSLATE_NOOP("Findings",
                                   "No station of the project has the name \"%1\" or the number %2: remove this "
                                   "member from the group."))
            .arg(f.other, f.value);
    case FindingKind::MissingTarget:
        return t(QT_TRANSLATE_NOOP("Findings",
                                   "Add %1 to the project, or choose a station or group that is there with the "
                                   "\"...\" button of the Appointment cell."))
            .arg(f.value);
    case FindingKind::DuplicateId:
        return t(QT_TRANSLATE_NOOP("Findings", "Give each station a number of its own: the stations answer to it."));
    case FindingKind::DuplicateIp:
        return t(QT_TRANSLATE_NOOP("Findings", "Give each station an address of its own."));
    case FindingKind::DuplicateName:
        return t(QT_TRANSLATE_NOOP("Findings", "Give each station a name of its own, so that lists tell them apart."));
    case FindingKind::GatewayOutsideSubnet:
        return t(QT_TRANSLATE_NOOP("Findings", "Use a gateway inside %1, or 0.0.0.0 for none.")).arg(f.subnet);
    case FindingKind::NetworkAddress:
    case FindingKind::BroadcastAddress: {
        QString first, last;
        if (!hostRange(f.subnet, &first, &last))
            return QString();
        return t(QT_TRANSLATE_NOOP("Findings", "Use an address from %1 to %2.")).arg(first, last);
    }
    }
    return QString();
}

// Distinguishes the same three cases as the GroupMember hint, in a few words; other kinds give an
// empty text.
QString memberMismatchText(const VerificationFinding &f, bool translated)
{
    if (f.kind != FindingKind::GroupMember)
        return QString();
    if (!f.current.isEmpty() && f.currentIsName)
        return checkText(QT_TRANSLATE_NOOP("Findings", "name differs from the station: %1"), translated).arg(f.current);
    if (!f.current.isEmpty())
        return checkText(QT_TRANSLATE_NOOP("Findings", "number differs from the station: %1"), translated)
            .arg(f.current);
    return checkText(QT_TRANSLATE_NOOP("Findings", "no station of the project has this name or number"), translated);
}

// Returns positions in findings, not a sorted copy. Each subject keeps its place in the list, and
// within it both warnings and errors keep their order: a station with error, warning, error at 0,
// 1, 2 gives 1, 0, 2.
QVector<int> warningsFirstOrder(const QVector<VerificationFinding> &findings)
{
    QVector<int> order;
    order.reserve(findings.size());
    for (int a = 0; a < findings.size();) {
        // One subject's run: a station's (or group's) findings are together.
        int b = a + 1;
        // Station 0 and group 0 have the same index, so aboutGroup must be compared as well.
        while (b < findings.size() && findings.at(b).aboutGroup == findings.at(a).aboutGroup
               && findings.at(b).index == findings.at(a).index)
            ++b;
        for (int i = a; i < b; ++i)
            if (!findings.at(i).isError())
                order.append(i);
        for (int i = a; i < b; ++i)
            if (findings.at(i).isError())
                order.append(i);
        a = b;
    }
    return order;
}

// One line of four columns parted by tabs: subject, place, severity with kind, message; for
// example "station CID 105", "ip", "error:ip" and the message.
QString findingTextForm(const VerificationFinding &f, bool translated)
{
    const QString who = f.id.isEmpty() ? QLatin1Char('"') + f.name + QLatin1Char('"') : f.id;
    const QString kind = QLatin1String(findingSeverityName(f.severity())) + QLatin1Char(':')
        + QLatin1String(findingKindName(f.kind));
    if (!translated) {
        const QString subject = QLatin1String(f.aboutGroup ? "group " : "station ") + who;
        // The place is not escaped here, being made of table words and numbers alone; the
        // translated one below may hold a key number or member identifier as typed.
        return escaped(subject) + QLatin1Char('\t') + findingPlace(f, false) + QLatin1Char('\t') + kind
            + QLatin1Char('\t') + escaped(findingText(f, false));
    }
    const QString subject = (f.aboutGroup ? checkText(QT_TRANSLATE_NOOP("Findings", "group %1"), true)
                                          : checkText(QT_TRANSLATE_NOOP("Findings", "station %1"), true))
                                .arg(who);
    // An error's own message is the log's, in English only: its title instead.
    const QString message = f.isError() ? findingTitle(f.kind, true) : findingText(f, true);
    return escaped(subject) + QLatin1Char('\t') + escaped(findingPlace(f, true)) + QLatin1Char('\t') + kind
        + QLatin1Char('\t') + escaped(message);
}

// The finding as named values, with English texts whatever the user's language. Rows and positions
// count from 1. Entries for keys, members, partners and subnets are there only when the finding
// has them, so a reader must test for them.
QVariantMap findingVariant(const VerificationFinding &f)
{
    QVariantMap m{
        {QStringLiteral("subject"), f.aboutGroup ? QStringLiteral("group") : QStringLiteral("station")},
        {QStringLiteral("id"), f.id},
        {QStringLiteral("name"), f.name},
        {QStringLiteral("index"), f.index + 1},
        {QStringLiteral("place"), findingPlace(f, false)},
        {QStringLiteral("kind"), QLatin1String(findingKindName(f.kind))},
        {QStringLiteral("severity"), QLatin1String(findingSeverityName(f.severity()))},
        {QStringLiteral("title"), findingTitle(f.kind, false)},
        {QStringLiteral("text"), findingText(f, false)},
        {QStringLiteral("hint"), findingHint(f, false)},
        {QStringLiteral("value"), f.value},
    };
    if (f.isKeyFinding()) {
        m.insert(QStringLiteral("keyRow"), f.item + 1);
        m.insert(QStringLiteral("keyNumber"), f.keyNumber);
        m.insert(QStringLiteral("keyUid"), f.keyUid);
    }
    // Taken before the test of other, because for a member that field holds the member's own name
    // and not a second station.
    if (f.kind == FindingKind::GroupMember) {
        m.insert(QStringLiteral("member"), f.item + 1);
        m.insert(QStringLiteral("memberName"), f.other);
    } else if (!f.other.isEmpty()) {
        m.insert(QStringLiteral("other"), f.other);
        m.insert(QStringLiteral("more"), f.more);
    }
    if (!f.subnet.isEmpty())
        m.insert(QStringLiteral("subnet"), f.subnet);
    return m;
}

// Logs every error about stations, or with groups set every error about groups, and hands each to
// announce. Returns true when no error text was gathered; warnings are neither logged nor counted.
bool announceErrors(const QVector<VerificationFinding> &findings, bool groups, VerificationRun run,
                    const std::function<void(const VerificationFinding &)> &announce)
{
    // Kept as every run has kept it: one line per failure; only whether it
    // stays empty is read.
    QString errorText;
    for (const VerificationFinding &f : findings) {
        if (!f.isError() || f.aboutGroup != groups)
            continue;
        qCCritical(lcVerification).noquote() << verificationLogLine(f.rule(), run);
        errorText += verificationErrorLine(f.name, f.id, f.rule());
        // announce may be an empty function, and calling one would throw.
        if (announce)
            announce(f);
    }
    return errorText.isEmpty();
}
