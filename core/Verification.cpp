#include "AppCore.h"
#include "Identifier.h"
#include "Logging.h"
#include "Verification.h"

#include <QHostAddress>

namespace {

struct RuleText
{
    VerificationRule rule; // checked against the enum order below
    const char *message;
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

constexpr bool tableInRuleOrder()
{
    for (int i = 0; i < int(sizeof ruleTexts / sizeof ruleTexts[0]); ++i)
        if (int(ruleTexts[i].rule) != i)
            return false;
    return int(sizeof ruleTexts / sizeof ruleTexts[0]) == int(VerificationRule::GroupMember) + 1;
}
static_assert(tableInRuleOrder(), "ruleTexts must list every rule in enum order");

const RuleText &ruleText(VerificationRule rule)
{
    return ruleTexts[int(rule)];
}

bool inRange(int value, int min, int max)
{
    return value >= min && value <= max;
}

// Range check of a number kept as text. Plain digit texts, nearly all of a
// project, are read here directly (QString::toInt costs more than the rest of
// a key's checks); everything else goes through the shared conversion.
bool inRange(const QString &number, int min, int max)
{
    const int n = number.size();
    if (n == 0 || n > 9)
        return inRange(decimalOrZero(number), min, max);
    int value = 0;
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return inRange(decimalOrZero(number), min, max);
        value = value * 10 + (c.unicode() - '0');
    }
    return inRange(value, min, max);
}

// "3", "4", "5" and "7" call nothing; "1", "2", "6" and anything that is not a
// function code need a target.
bool needsAssignment(const QString &function)
{
    if (function.size() != 1)
        return true;
    const QChar c = function.at(0);
    return !(c == QLatin1Char('3') || c == QLatin1Char('4') || c == QLatin1Char('5') || c == QLatin1Char('7'));
}

const QLatin1String cidPrefix("CID");
const QLatin1String groupPrefix("GR");

} // namespace

bool isFunctionCode(const QString &function)
{
    return function.size() == 1 && function.at(0) >= QLatin1Char('1') && function.at(0) <= QLatin1Char('7');
}

bool isIpv4Address(const QString &ip)
{
    // The station takes the text as typed, so only the full dotted form
    // counts: QHostAddress alone would also accept "192.168" or " 1.2.3.4 ",
    // the short and padded forms of the classic resolver.
    int parts = 1;
    int digits = 0;
    for (const QChar c : ip) {
        if (c == QLatin1Char('.')) {
            if (digits == 0 || ++parts > 4)
                return false;
            digits = 0;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++digits > 3)
                return false;
        } else {
            return false;
        }
    }
    if (parts != 4 || digits == 0)
        return false;
    QHostAddress address;
    return address.setAddress(ip) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

QVector<Finding> checkStation(const Station &station, const VerificationRanges &r)
{
    QVector<Finding> findings;
    auto fail = [&findings](VerificationRule rule, int item = -1) { findings.append({rule, item}); };

    const Identifier id = splitIdentifier(station.id);
    if (!id.isWellFormed()) {
        fail(VerificationRule::StationIdForm);
    } else {
        const QString prefix = id.prefix();
        if (prefix != cidPrefix && prefix != groupPrefix)
            fail(VerificationRule::StationIdPrefix);
        if (!inRange(id.numberText(), r.minCidId, r.maxCidId))
            fail(VerificationRule::StationIdNumber);
    }
    if (!isIpv4Address(station.ip))
        fail(VerificationRule::StationIp);
    if (!isIpv4Address(station.mask))
        fail(VerificationRule::StationMask);
    if (!isIpv4Address(station.gateway))
        fail(VerificationRule::StationGateway);

    for (int i = 0; i < station.keys.size(); ++i) {
        const StationKey &key = station.keys.at(i);
        if (!inRange(key.number, r.minNumberOfKey, r.maxNumberOfKey))
            fail(VerificationRule::KeyNumber, i);
        if (!isFunctionCode(key.function))
            fail(VerificationRule::KeyFunction, i);
        if (needsAssignment(key.function)) {
            const Identifier target = splitIdentifier(key.assigned);
            if (!target.isWellFormed()) {
                fail(VerificationRule::AssignmentForm, i);
            } else {
                const QString prefix = target.prefix();
                if (prefix == cidPrefix) {
                    if (!inRange(target.numberText(), r.minCidId, r.maxCidId))
                        fail(VerificationRule::AssignmentNumber, i);
                } else if (prefix != groupPrefix) {
                    fail(VerificationRule::AssignmentPrefix, i);
                }
                // a group target is accepted with any number
            }
        }
        if (!inRange(key.mode, r.minModeOfKey, r.maxModeOfKey))
            fail(VerificationRule::KeyMode, i);
        if (!inRange(key.priority, r.minPriorityOfKey, r.maxPriorityOfKey))
            fail(VerificationRule::KeyPriority, i);
    }
    return findings;
}

void StationDirectory::build() const
{
    m_names.reserve(m_stations.size());
    m_ids.reserve(m_stations.size());
    for (const Station &s : m_stations) {
        m_names.insert(s.name);
        m_ids.insert(s.id);
    }
    m_built = true;
}

bool StationDirectory::hasName(const QString &name) const
{
    if (!m_built)
        build();
    return m_names.contains(name);
}

bool StationDirectory::hasId(const QString &id) const
{
    if (!m_built)
        build();
    return m_ids.contains(id);
}

QVector<Finding> checkGroup(const Group &group, const StationDirectory &stations)
{
    QVector<Finding> findings;
    const Identifier id = splitIdentifier(group.id);
    if (!id.isWellFormed()) {
        findings.append({VerificationRule::GroupIdForm});
        return findings; // members of a group without a usable id are not looked at
    }
    if (id.prefix() != groupPrefix)
        findings.append({VerificationRule::GroupIdPrefix});
    // no upper bound: group numbers are the project's own business
    if (id.number() < 0)
        findings.append({VerificationRule::GroupIdNumber});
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

QString verificationLogLine(VerificationRule rule, VerificationRun run)
{
    const RuleText &t = ruleText(rule);
    const QString message = QLatin1String(t.message);
    const int code = run == VerificationRun::Project ? t.projectCode : t.stationCode;
    if (code == 0)
        return message;
    return QString::number(code) + QLatin1String(t.codeWithoutDash ? " " : " - ") + message;
}

QString verificationErrorLine(const QString &name, const QString &id, VerificationRule rule)
{
    return name + QLatin1Char(' ') + id + QLatin1String(" - ") + QLatin1String(ruleText(rule).message)
        + QLatin1Char('\n');
}

// --- AppCore -------------------------------------------------------------------

VerificationRanges AppCore::verificationRanges() const
{
    VerificationRanges r;
    r.minCidId = minCidId;
    r.maxCidId = maxCidId;
    r.minNumberOfKey = minNumberOfKey;
    r.maxNumberOfKey = maxNumberOfKey;
    r.minModeOfKey = minModeOfKey;
    r.maxModeOfKey = maxModeOfKey;
    r.minPriorityOfKey = minPriorityOfKey;
    r.maxPriorityOfKey = maxPriorityOfKey;
    return r;
}

void AppCore::reportFindings(const QVector<Finding> &findings, VerificationRun run, const QString &name,
                             const QString &id, QString &errorText)
{
    for (const Finding &f : findings) {
        qCCritical(lcVerification).noquote() << verificationLogLine(f.rule, run);
        errorText += verificationErrorLine(name, id, f.rule);
        emit sendWrongGeneric();
        switch (verificationSignal(f.rule)) {
        case VerificationSignal::WrongNameId:
            emit sendWrongNameId(name);
            break;
        case VerificationSignal::WrongTypeAssign:
            emit sendWrongTypeAssign(name);
            break;
        case VerificationSignal::WrongIdKeyNotValid:
            emit sendWrongIdKeyNotValid(name);
            break;
        case VerificationSignal::WrongIp:
            emit sendWrongIp(name);
            break;
        case VerificationSignal::WrongMask:
            emit sendWrongMask(name);
            break;
        case VerificationSignal::WrongGateway:
            emit sendWrongGateway(name);
            break;
        case VerificationSignal::WrongNumberKeyNotValid:
            emit sendWrongNumberKeyNotValid(name);
            break;
        case VerificationSignal::WrongFunctionKeys:
            emit sendWrongFunctionKeys(name);
            break;
        case VerificationSignal::WrongCidId:
            emit sendWrongCidId(name);
            break;
        case VerificationSignal::WrongMode:
            emit sendWrongMode(name);
            break;
        case VerificationSignal::WrongPriority:
            emit sendWrongPriority(name);
            break;
        case VerificationSignal::WrongNameInGroupsId:
            emit sendWrongNameInGroupsId(name);
            break;
        }
    }
}

bool AppCore::startVerificationStations()
{
    // A copy shares the data; a handler that edits the project while the
    // findings are announced cannot pull the list from under the loop.
    const QVector<Station> stations = listOfStations;
    const VerificationRanges ranges = verificationRanges();
    QString errorText;
    for (const Station &station : stations) {
        const QVector<Finding> findings = checkStation(station, ranges);
        if (!findings.isEmpty())
            reportFindings(findings, VerificationRun::Project, station.name, station.id, errorText);
    }
    if (!errorText.isEmpty())
        return false;
    if (!startVerificationGroups())
        return false;
    emit sendOkGeneric();
    return true;
}

bool AppCore::startVerificationGroups()
{
    const QVector<Group> groups = listOfGroups;
    const StationDirectory stations(listOfStations);
    QString errorText;
    for (const Group &group : groups) {
        const QVector<Finding> findings = checkGroup(group, stations);
        if (!findings.isEmpty())
            reportFindings(findings, VerificationRun::Project, group.name, group.id, errorText);
    }
    return errorText.isEmpty();
}

void AppCore::startVerificationStation()
{
    emit getStartVerificationStation();
}

void AppCore::startVerificationStation(QString name)
{
    if (name.isEmpty())
        return;
    const Station *found = findStation(name);
    if (!found)
        return;
    const Station station = *found;
    QString errorText;
    reportFindings(checkStation(station, verificationRanges()), VerificationRun::Station, station.name, station.id,
                   errorText);
    if (errorText.isEmpty() && startVerificationGroups())
        emit sendOkGeneric();
}

bool AppCore::ipVerification(QString ip)
{
    return isIpv4Address(ip);
}

bool AppCore::keyVerification(QString stationName, QString keyNumber)
{
    if (keyNumber.isEmpty())
        return false;
    if (const Station *station = findStation(stationName)) {
        int matches = 0;
        for (const StationKey &key : station->keys)
            if (key.number == keyNumber && ++matches > 1)
                return false;
    }
    return inRange(keyNumber, minNumberOfKey, maxNumberOfKey);
}

bool AppCore::functionVerification(QString functionName)
{
    return isFunctionCode(functionName);
}
