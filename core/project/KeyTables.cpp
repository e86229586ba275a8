/*
 * Computes bulk changes to key tables without touching the project: setField edits the vector it
 * is handed, while planFillDown and copyKeys return a result for the caller to store. Keys are
 * selected by uid within a table and matched by normalized number between tables. The change
 * counts let a caller tell an edit from a call without effect.
 */
#include "project/KeyTables.h"

#include "common/Identifier.h"
#include "common/Logging.h"
#include "common/Protocol.h"
#include "files/FileAccess.h"
#include "project/HistorySteps.h"
#include "project/StationModels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace KeyTables {

namespace {

// Everything of a key but its uid.
bool sameFields(const StationKey &a, const StationKey &b)
{
    return a.number == b.number && a.name == b.name && a.function == b.function && a.assigned == b.assigned
        && a.priority == b.priority && a.mode == b.mode;
}

// Number and uid are left alone, so a target key written "07" keeps that spelling when the source
// says "7".
void giveFields(StationKey &to, const StationKey &from)
{
    to.name = from.name;
    to.function = from.function;
    to.assigned = from.assigned;
    to.priority = from.priority;
    to.mode = from.mode;
}

QString numberKey(const QString &number)
{
    // "07" and "7" are the same key.
    const int n = decimalOrZero(number);
    // Text that gives no positive number is matched as trimmed text. Blank text stays empty, which
    // copyKeys takes as having no number.
    return n > 0 ? QString::number(n) : number.trimmed();
}

} // namespace

// The match is exact, including case. On false, *field is not written, so the caller must not read
// it.
bool fieldNamed(const QString &text, Field *field)
{
    static const QHash<QString, Field> names = {{QStringLiteral("function"), Field::Function},
                                                {QStringLiteral("mode"), Field::Mode},
                                                {QStringLiteral("priority"), Field::Priority},
                                                {QStringLiteral("assignment"), Field::Assignment}};
    const auto it = names.constFind(text);
    if (it == names.constEnd())
        return false;
    *field = it.value();
    return true;
}

int setField(QVector<StationKey> &keys, const QSet<QString> &uids, Field field, const QString &value)
{
    int changed = 0;
    for (StationKey &k : keys) {
        if (!uids.contains(k.uid))
            continue;
        // Kept to count real changes, since one field can alter others. Choosing a key's present
        // function again still counts if that resets a priority the user had altered.
        const StationKey before = k;
        switch (field) {
        case Field::Function:
            // Leaves the switch, not the loop: the key stays equal to before and is not counted.
            // The other three fields of a fixed key can still be set.
            if (isFixedKey(k.number))
                break;
            k.function = value;
            // A value that is no known function code is stored as it is, and priority, mode and
            // assignment stay.
            if (const Protocol::FunctionCode *f = Protocol::functionCode(value)) {
                k.priority = QString(QChar::fromLatin1(f->defaultPriority));
                k.mode = QString(QChar::fromLatin1(f->defaultMode));
                if (!f->takesAssignment)
                    k.assigned = QLatin1String("");
            }
            break;
        case Field::Mode:
            k.mode = value;
            break;
        case Field::Priority:
            k.priority = value;
            break;
        case Field::Assignment:
            // A key whose function calls nothing has no assignment to set.
            if (Protocol::takesAssignment(k.function) || value.isEmpty())
                k.assigned = value;
            break;
        }
        if (k != before)
            ++changed;
    }
    return changed;
}

// Checks the start, then hands out rising numbers to the selected keys in table order. From "CID
// 64999" with four keys selected, two get 64999 and 65000 and leftOut is 2. Callers must test ok,
// not reason, as a fill cut short sets both.
FillPlan planFillDown(const QVector<StationKey> &keys, const QSet<QString> &uids, const QString &first)
{
    FillPlan plan;
    const Identifier id = splitIdentifier(first.trimmed());
    const QString prefix = id.prefix();
    const bool station = prefix == QLatin1String(Protocol::stationPrefix);
    const bool group = prefix == QLatin1String(Protocol::groupPrefix);
    bool isNumber = false;
    const int start = id.numberText().toInt(&isNumber, 10);
    const int lowest = station ? Protocol::stationNumbers.min : 0;
    const int highest = Protocol::stationNumbers.max;
    // Stations and groups share the upper limit and differ only in the lowest number, so 0 is
    // accepted for a group.
    if (id.parts.size() != 2 || (!station && !group) || !isNumber || start < lowest || start > highest) {
        // The text uses %1 and %3 but no %2. Each arg() fills the lowest marker left, so the
        // second call fills both places of %3.
        plan.reason = QCoreApplication::translate("KeyTables",
                                                  "Fill down starts from an assignment such as \"CID 100\" or \"GR 0\" "
                         "(stations %1 to %3, groups 0 to %3); nothing was changed.")
                          .arg(Protocol::stationNumbers.min)
                          .arg(highest);
        return plan;
    }
    const Protocol::Kind kind = station ? Protocol::Kind::Station : Protocol::Kind::Group;
    int next = start;
    for (const StationKey &k : keys) {
        if (!uids.contains(k.uid))
            continue;
        if (next > highest) {
            // The loop goes on past the limit just to count the keys left out for the message.
            ++plan.leftOut;
            continue;
        }
        plan.uids.append(k.uid);
        plan.assignments.append(Protocol::identifier(kind, next++));
    }
    plan.ok = !plan.uids.isEmpty();
    // With leftOut above 0 there is at least one assignment, because start is within the range and
    // the first selected key gets it.
    if (plan.uids.isEmpty() && plan.leftOut == 0)
        plan.reason = QCoreApplication::translate("KeyTables", "No keys are selected; nothing was changed.");
    else if (plan.leftOut > 0)
        plan.reason = QCoreApplication::translate(
                          "KeyTables",
                          "Fill down stopped at %1, the end of the range: %n selected key(s) after it kept their "
                          "assignment.",
                          nullptr, plan.leftOut)
                          .arg(plan.assignments.value(plan.assignments.size() - 1));
    return plan;
}

// Example: the target has 1, 2 and 7, the source 2, 7 and 9. Replace rewrites 2 and 7 where they
// differ and appends 9; Fill sets 2 and 7 only if they have no function, and lists 9 as missing.
CopyResult copyKeys(const QVector<StationKey> &source, const QVector<StationKey> &target, CopyMode mode)
{
    CopyResult result;
    result.keys = target;
    QHash<QString, int> rowOfNumber;
    rowOfNumber.reserve(target.size());
    // Backwards, so that of a repeated number the first key is the match.
    for (int i = target.size() - 1; i >= 0; --i)
        rowOfNumber.insert(numberKey(target[i].number), i);
    QSet<QString> seen;
    for (const StationKey &from : source) {
        const QString number = numberKey(from.number);
        // Of a number repeated in the source, the first key counts. This also means an appended
        // key need not be entered in rowOfNumber, as its number is not looked up again.
        if (number.isEmpty() || seen.contains(number))
            continue;
        seen.insert(number);
        const auto it = rowOfNumber.constFind(number);
        if (it == rowOfNumber.constEnd()) {
            if (mode == CopyMode::Fill) {
                result.missing.append(from.number);
                continue;
            }
            StationKey added = from;
            added.uid = newKeyUid();
            result.keys.append(added);
            ++result.changed;
            continue;
        }
        // Rows found in target are valid in result.keys, since new keys only go to the end.
        StationKey &to = result.keys[it.value()];
        if (mode == CopyMode::Fill && !to.function.isEmpty())
            continue;
        // Built aside and compared first, so that a key already equal to the source keeps its uid
        // and is not counted.
        StationKey copy = to;
        giveFields(copy, from);
        if (sameFields(copy, to))
            continue;
        copy.uid = newKeyUid();
        to = copy;
        ++result.changed;
    }
    return result;
}

// Takes the table by value, so the caller's keys, such as those of a template, keep their uids.
QVector<StationKey> withNewUids(QVector<StationKey> keys)
{
    for (StationKey &k : keys)
        k.uid = newKeyUid();
    return keys;
}

} // namespace KeyTables
