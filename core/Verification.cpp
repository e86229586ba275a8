// The verification slots of AppCore: they run the rules of
// VerificationRules.h through the findings of Findings.h, log and announce
// the errors as they always have, and show every finding, warnings
// included, in the findings model.
#include "checks/AddressRules.h"
#include "checks/Findings.h"
#include "checks/FindingsModel.h"
#include "checks/VerificationRules.h"
#include "common/Logging.h"
#include "core/AppCore.h"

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

bool AppCore::announceErrors(const QVector<VerificationFinding> &findings, bool groups, VerificationRun run)
{
    return ::announceErrors(findings, groups, run, [this](const VerificationFinding &f) {
        const QString &name = f.name;
        emit sendWrongGeneric();
        switch (verificationSignal(f.rule())) {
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
    });
}

// Everything is found first and announced after, from the list, so a
// handler that edits the project meanwhile changes nothing of this run. The
// groups are announced only when every station passed, as the run always
// has; the findings model shows their errors either way.
bool AppCore::startVerificationStations()
{
    const QVector<VerificationFinding> findings = projectFindings(listOfStations, listOfGroups, verificationRanges());
    const bool passed = announceErrors(findings, false, VerificationRun::Project)
        && announceErrors(findings, true, VerificationRun::Project);
    m_findings->setFindings(findings, QStringLiteral("project"));
    if (passed)
        emit sendOkGeneric();
    return passed;
}

bool AppCore::startVerificationGroups()
{
    return announceErrors(groupFindings(listOfStations, listOfGroups), true, VerificationRun::Project);
}

void AppCore::startVerificationStation()
{
    // The navigator answers with the selected station; without one nothing
    // is checked, and the windows say why instead of staying empty.
    const int checksBefore = m_stationChecks;
    emit getStartVerificationStation();
    if (m_stationChecks == checksBefore)
        m_findings->setNoStation();
}

void AppCore::startVerificationStation(QString name)
{
    if (name.isEmpty())
        return;
    int index = -1;
    for (int i = 0; i < listOfStations.size() && index < 0; ++i)
        if (listOfStations.at(i).id == name)
            index = i;
    if (index < 0)
        return;
    ++m_stationChecks;
    const QVector<VerificationFinding> findings =
        stationFindings(listOfStations, listOfGroups, index, verificationRanges());
    // All groups of the project are checked after a station that passed.
    const bool passed = announceErrors(findings, false, VerificationRun::Station)
        && announceErrors(findings, true, VerificationRun::Project);
    m_findings->setFindings(findings, QStringLiteral("station"), name);
    if (passed)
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
    // While a station's key rows are sent, that station is the one asked
    // about (unless a handler has renamed or moved it meanwhile).
    const bool sending = m_keyRowsOf >= 0 && m_keyRowsOf < listOfStations.size()
                         && listOfStations.at(m_keyRowsOf).id == stationName;
    if (const Station *station = sending ? &listOfStations.at(m_keyRowsOf) : stationWithId(stationName)) {
        int matches = 0;
        for (const StationKey &key : station->keys)
            if (key.number == keyNumber && ++matches > 1)
                return false;
    }
    return numberInRange(keyNumber, minNumberOfKey, maxNumberOfKey);
}

bool AppCore::functionVerification(QString functionName)
{
    return isFunctionCode(functionName);
}

