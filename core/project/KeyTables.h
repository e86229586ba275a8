// Work on many keys at once: a field set for the selected keys of a station,
// assignments filled down with the target's number counting up, a key table
// copied onto other stations, and the user's key-table templates (their
// files: project/KeyTemplateFiles.h).
#pragma once

#include "common/Identifier.h"
#include "common/ProjectDocument.h"
#include "common/Protocol.h"
#include "common/Records.h"
#include "project/KeyTemplateFiles.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace KeyTables {

enum class Field { Function, Mode, Priority, Assignment };

// "function", "mode", "priority", "assignment"; false for any other text.
bool fieldNamed(const QString &text, Field *field);

// The key of this number belongs to the station's fixed telephone block
// (Protocol::firstFixedKey and up).
inline bool isFixedKey(const QString &number)
{
    return decimalOrZero(number) >= Protocol::firstFixedKey;
}

// Sets the field of every key whose uid is listed; returns how many keys
// changed. Choosing a function that calls nothing empties the assignment, and
// a function code brings its default priority and mode, as in the editor;
// the function of a fixed key stays.
int setField(QVector<StationKey> &keys, const QSet<QString> &uids, Field field, const QString &value);

struct FillPlan
{
    bool ok = false;
    QString reason;           // why nothing is filled (ok false), or where the fill stopped
    QStringList uids;         // the keys filled, in table order
    QStringList assignments;  // what each of them gets
    int leftOut = 0;          // selected keys past the range's end, left as they were
};

// The selected keys (by uid, taken in the order of the table) get first,
// then first's prefix with the number counting up ("CID 100", "CID 101",
// ...). The count stops at the end of the range (65000): the keys after
// it keep their assignment and reason says so.
FillPlan planFillDown(const QVector<StationKey> &keys, const QSet<QString> &uids, const QString &first);

enum class CopyMode {
    Replace, // matched keys take the source's fields; a number the target lacks is added
    Fill,    // only target keys without a function are set; a number the target lacks is reported
};

struct CopyResult
{
    QVector<StationKey> keys; // the target's new table
    int changed = 0;          // keys set or added
    QStringList missing;      // Fill: source key numbers the target has no key for
};

// Keys are matched by number (a source key without a number is not copied).
// Each key written from the source gets a new uid; a target key that would
// stay as it is keeps its own.
CopyResult copyKeys(const QVector<StationKey> &source, const QVector<StationKey> &target, CopyMode mode);

// Fresh uids for a whole table (a template given to a new station).
QVector<StationKey> withNewUids(QVector<StationKey> keys);

} // namespace KeyTables
