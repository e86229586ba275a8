/*
 * Runs bulk work on the key tables of stations: the KeyTables functions compute a new table or a
 * plan first, and the project is written only afterwards, within the scope of one ProjectStep.
 * Once that scope has closed, keyTablesChanged goes out, then keysEdited. Copies from a station
 * and from a template meet in copyKeysToStations, and previewKeyTableCopy runs the same
 * computation without writing. Outside the preview, a template that cannot be read is reported
 * through keyTemplateFailed. The two checks for missing targets share a cached set, rebuilt on
 * first use after a project change.
 */
#include "project/KeyTableEditor.h"

#include "common/Logging.h"
#include "common/Targets.h"
#include "files/FileAccess.h"
#include "project/HistorySteps.h"
#include "project/KeyTables.h"
#include "project/Project.h"
#include "project/StationModels.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {

// A plain path comes back untouched, so a % or # in a file name is not taken for URL syntax. A
// file URL is decoded, so %20 in it becomes a space.
QString localFilePath(const QString &path)
{
    return path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
}

} // namespace

KeyTableEditor::KeyTableEditor(Project &project, QObject *parent)
    : QObject(parent)
    , m_project(project)
{
    // Both signals only mark the set stale. The rebuild waits for the next call of targets(), so a
    // run of edits with no question in between costs a single rebuild.
    connect(&m_project, &Project::changed, this, [this] { m_targetsStale = true; });
    connect(&m_project, &Project::stationsChanged, this, [this] { m_targetsStale = true; });
}

// Rebuilds the cached set on demand, which is why the members are mutable. The reference points to
// the member itself, so a later rebuild changes what an earlier caller still holds.
const QSet<QString> &KeyTableEditor::targets() const
{
    if (m_targetsStale) {
        m_targets = targetIdentities(m_project.stations(), m_project.groups());
        m_targetsStale = false;
    }
    return m_targets;
}

bool KeyTableEditor::callsMissingTarget(QString function, QString assignment) const
{
    // The leading :: is needed: inside the class the bare name finds this two-argument member,
    // which hides the free function.
    return ::callsMissingTarget(function, assignment, targets());
}

QStringList KeyTableEditor::missingTargets(QStringList assignments) const
{
    QStringList out;
    for (const QString &a : qAsConst(assignments)) {
        const QString identity = identifierIdentity(a);
        // Targets are compared by identity, but repeats are dropped by exact text, so two
        // spellings of one missing target are both returned. Text without an identity is skipped,
        // not reported as missing.
        if (!identity.isEmpty() && !targets().contains(identity) && !out.contains(a))
            out.append(a);
    }
    return out;
}

// Runs the real planner over made-up keys with the uids "0", "1" and so on, all of them selected,
// so the preview cannot count differently from the fill. The list is shorter than count when the
// range ends first, and empty when first is not a valid start. A negative count is treated as 0.
QStringList KeyTableEditor::fillDownTargets(QString first, int count) const
{
    QVector<StationKey> keys(qMax(0, count));
    QSet<QString> uids;
    for (int i = 0; i < keys.size(); ++i) {
        keys[i].uid = QString::number(i);
        uids.insert(keys[i].uid);
    }
    return KeyTables::planFillDown(keys, uids, first).assignments;
}

int KeyTableEditor::setFieldOfKeys(QString nameOfStation, QStringList uids, QString field, QString value)
{
    KeyTables::Field which;
    Station *station = m_project.findStation(nameOfStation);
    // An unknown station or field name ends here with 0 and no signal. The test also guards which,
    // which has no value until fieldNamed succeeds.
    if (!station || !KeyTables::fieldNamed(field, &which))
        return 0;
    // The edit is made on a copy, so the count is known before a history step is opened; a call
    // that changes nothing leaves no empty step behind.
    QVector<StationKey> keys = station->keys;
    const int changed = KeyTables::setField(keys, QSet<QString>(uids.cbegin(), uids.cend()), which, value);
    if (changed == 0) {
        emit keysEdited(tr("No key changed: the selected keys have this value already."));
        return 0;
    }
    {
        // One undo step for every key set.
        ProjectStep step(m_project.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "change %n keys of station %1"), changed,
                         nameOfStation);
        // The station is looked up again inside the step, so the write does not depend on the
        // pointer taken before the step was opened.
        m_project.findStation(nameOfStation)->keys = std::move(keys);
    }
    emit keyTablesChanged({nameOfStation});
    // Each field has its own full sentence, so a translation can word it freely and choose the
    // plural form from changed.
    switch (which) {
    case KeyTables::Field::Function:
        emit keysEdited(tr("Function set for %n key(s) of %1.", nullptr, changed).arg(nameOfStation));
        break;
    case KeyTables::Field::Mode:
        emit keysEdited(tr("Mode set for %n key(s) of %1.", nullptr, changed).arg(nameOfStation));
        break;
    case KeyTables::Field::Priority:
        emit keysEdited(tr("Priority set for %n key(s) of %1.", nullptr, changed).arg(nameOfStation));
        break;
    case KeyTables::Field::Assignment:
        emit keysEdited(tr("Assignment set for %n key(s) of %1.", nullptr, changed).arg(nameOfStation));
        break;
    }
    return changed;
}

QString KeyTableEditor::fillDownAssignments(QString nameOfStation, QStringList uids, QString first)
{
    Station *station = m_project.findStation(nameOfStation);
    if (!station)
        return QString();
    // The plan only reads the keys. A refused plan returns its reason before a step is opened, and
    // no signal is sent.
    const KeyTables::FillPlan plan =
        KeyTables::planFillDown(station->keys, QSet<QString>(uids.cbegin(), uids.cend()), first);
    if (!plan.ok)
        return plan.reason;
    {
        ProjectStep step(m_project.history(), QT_TRANSLATE_N_NOOP("ProjectHistory", "fill down %n keys of station %1"),
                         plan.uids.size(), nameOfStation);
        // plan.uids is in table order, so one pass with a single cursor pairs the keys with their
        // assignments. With rows a, b, c and the uids a, c, the cursor waits at c while b passes
        // untouched. Reordering plan.uids would leave keys unfilled.
        int next = 0;
        for (StationKey &k : m_project.findStation(nameOfStation)->keys) {
            if (next < plan.uids.size() && k.uid == plan.uids.at(next))
                k.assigned = plan.assignments.at(next++);
        }
    }
    emit keyTablesChanged({nameOfStation});
    // first() and last() need a non-empty list; plan.ok guarantees one, as it is set only when at
    // least one key was planned.
    emit keysEdited(tr("%n key(s) of %1 filled down, %2 to %3.", nullptr, plan.uids.size())
                        .arg(nameOfStation, plan.assignments.first(), plan.assignments.last()));
    // Still non-empty after a successful fill that stopped at the range's end, so callers cannot
    // take a non-empty text to mean that nothing changed.
    return plan.reason;
}

QVariantMap KeyTableEditor::previewKeyTableCopy(QString sourceId, QString templateName, QStringList targetIds, bool replace)
{
    QVector<StationKey> source;
    // A template name wins over sourceId when both are given.
    if (!templateName.isEmpty()) {
        const ParsedKeyTemplate t = KeyTables::readTemplate(templateName);
        if (!t.ok)
            return {{QStringLiteral("error"), t.error}};
        source = t.keyTemplate.keys;
    } else if (const Station *s = m_project.stationWithId(sourceId)) {
        source = s->keys;
    } else {
        const QString error = tr("The station %1 is not in the project.");
        return {{QStringLiteral("error"), error.arg(sourceId)}};
    }
    const KeyTables::CopyMode mode = replace ? KeyTables::CopyMode::Replace : KeyTables::CopyMode::Fill;
    const QSet<QString> targets(targetIds.cbegin(), targetIds.cend());
    int keys = 0, stations = 0, missing = 0;
    // qAsConst keeps the loop from detaching the shared list, since the preview only reads.
    for (const Station &s : qAsConst(m_project.stations())) {
        // Must skip the same stations as copyKeysToStations, or the preview's counts would differ
        // from the result. The source station is left out only when the keys come from a station.
        if (!targets.contains(s.id) || (templateName.isEmpty() && s.id == sourceId))
            continue;
        const KeyTables::CopyResult r = KeyTables::copyKeys(source, s.keys, mode);
        keys += r.changed;
        stations += r.changed > 0 ? 1 : 0;
        // Counted per target: 2 numbers lacking on each of 3 stations give 6.
        missing += r.missing.size();
    }
    return {{QStringLiteral("keys"), keys}, {QStringLiteral("stations"), stations},
            {QStringLiteral("missing"), missing}, {QStringLiteral("sourceKeys"), source.size()}};
}

// Works in two passes: the first computes the new table of each target and keeps those that
// changed, the second stores them under one step. The returned count is the sum over all targets,
// so 5 keys set on each of 3 stations give 15.
int KeyTableEditor::copyKeysToStations(const QVector<StationKey> &source, const QString &sourceId,
                                const QStringList &targetIds, const QString &templateName, bool replace)
{
    const KeyTables::CopyMode mode = replace ? KeyTables::CopyMode::Replace : KeyTables::CopyMode::Fill;
    const QSet<QString> targets(targetIds.cbegin(), targetIds.cend());
    // Computed first, so that the step is made only when something changes.
    QVector<QPair<int, QVector<StationKey>>> tables;
    QStringList changedIds;
    int keys = 0, missing = 0;
    for (int i = 0; i < m_project.stations().size(); ++i) {
        const Station &s = m_project.stations().at(i);
        if (!targets.contains(s.id) || s.id == sourceId)
            continue;
        KeyTables::CopyResult r = KeyTables::copyKeys(source, s.keys, mode);
        missing += r.missing.size();
        if (r.changed == 0)
            continue;
        // Keeps the row, not a pointer, because the non-const access below may detach the list.
        // Rows stay valid as long as no station is added or removed between the two passes. Only
        // r.keys is moved from, so r.changed can still be read.
        tables.append({i, std::move(r.keys)});
        keys += r.changed;
        changedIds.append(s.id);
    }
    qCDebug(lcProject, "Copied %d keys to %d stations (%d key numbers missing)", keys, int(changedIds.size()),
            missing);
    if (changedIds.isEmpty()) {
        emit keysEdited(tr("No key copied: the stations have these keys already."));
        return 0;
    }
    {
        ProjectStep step(m_project.history(),
                         templateName.isEmpty()
                             ? QT_TRANSLATE_N_NOOP("ProjectHistory", "copy the keys of %1 to %n stations")
                             : QT_TRANSLATE_N_NOOP("ProjectHistory", "give the key template %1 to %n stations"),
                         changedIds.size(), templateName.isEmpty() ? sourceId : templateName);
        for (auto &t : tables)
            m_project.stations()[t.first].keys = std::move(t.second);
    }
    emit keyTablesChanged(changedIds);
    // Two counts, each with its own plural form.
    emit keysEdited(tr("%n key(s) copied", nullptr, keys) + QLatin1Char(' ')
                    + tr("to %n station(s).", nullptr, changedIds.size()));
    return keys;
}

int KeyTableEditor::copyKeyTable(QString sourceId, QStringList targetIds, bool replace)
{
    const Station *source = m_project.stationWithId(sourceId);
    if (!source)
        return 0;
    const QVector<StationKey> keys = source->keys; // the source may be a target's neighbour in the list
    return copyKeysToStations(keys, sourceId, targetIds, QString(), replace);
}

int KeyTableEditor::applyKeyTemplate(QString templateName, QStringList targetIds, bool replace)
{
    // Unlike copyKeyTable, which returns 0 silently for an unknown source, a failed read is also
    // signalled here.
    const ParsedKeyTemplate t = KeyTables::readTemplate(templateName);
    if (!t.ok) {
        emit keyTemplateFailed(templateName, t.error);
        return 0;
    }
    return copyKeysToStations(t.keyTemplate.keys, QString(), targetIds, templateName, replace);
}

QStringList KeyTableEditor::keyTemplateNames() const
{
    return KeyTables::templateNames();
}

bool KeyTableEditor::saveKeyTemplate(QString nameOfStation, QString templateName)
{
    const Station *station = m_project.stationWithId(nameOfStation);
    // Trimmed before the check, so a name of blanks counts as empty and the stored name has no
    // outer spaces.
    templateName = templateName.trimmed();
    if (!station || templateName.isEmpty()) {
        emit keyTemplateFailed(templateName,
                               tr("A template needs a name and a station."));
        return false;
    }
    KeyTemplate t{templateName, station->keys};
    QString reason;
    if (!KeyTables::writeTemplate(t, &reason)) {
        emit keyTemplateFailed(templateName, reason);
        return false;
    }
    emit keyTemplatesChanged();
    return true;
}

bool KeyTableEditor::deleteKeyTemplate(QString templateName)
{
    // A failed removal shows only in the return value; keyTemplateFailed is not sent.
    if (!KeyTables::removeTemplate(templateName))
        return false;
    emit keyTemplatesChanged();
    return true;
}

bool KeyTableEditor::exportKeyTemplate(QString templateName, QString path)
{
    const ParsedKeyTemplate t = KeyTables::readTemplate(templateName);
    // One variable carries the reason for both failures: the read error from t, or what
    // replaceFile puts there when the write fails. The && keeps the file from being touched after
    // a failed read.
    QString reason = t.error;
    if (t.ok && FileAccess::replaceFile(localFilePath(path), serializeKeyTemplate(t.keyTemplate), {}, &reason))
        return true;
    emit keyTemplateFailed(templateName, reason);
    return false;
}

QString KeyTableEditor::importKeyTemplate(QString path)
{
    const ParsedKeyTemplate t = KeyTables::readTemplateFile(localFilePath(path));
    QString reason = t.error;
    if (t.ok && KeyTables::writeTemplate(t.keyTemplate, &reason)) {
        emit keyTemplatesChanged();
        return t.keyTemplate.name;
    }
    // The failure is reported under the file's name, as an unreadable file may yield no template
    // name.
    emit keyTemplateFailed(QFileInfo(localFilePath(path)).fileName(), reason);
    return QString();
}

void KeyTableEditor::saveStationWithKeyTemplate(QString nameOfStation, QString idOfStation, QString ipOfStation,
                                         QString templateName)
{
    if (templateName.isEmpty()) {
        m_project.views().addStation(nameOfStation, idOfStation, ipOfStation);
        return;
    }
    const ParsedKeyTemplate t = KeyTables::readTemplate(templateName);
    // The user loses only the template, not the station: the failure is signalled and the station
    // is still added the plain way.
    if (!t.ok) {
        emit keyTemplateFailed(templateName, t.error);
        m_project.views().addStation(nameOfStation, idOfStation, ipOfStation);
        return;
    }
    Station station = newStation(nameOfStation, idOfStation, ipOfStation, stationModelFromName(nameOfStation));
    // Replaces whatever keys newStation made. New uids are needed because the same template can be
    // given to several stations, whose keys would otherwise share uids.
    station.keys = KeyTables::withNewUids(t.keyTemplate.keys);
    {
        // The station and its template's keys are one step.
        ProjectStep step(m_project.history(), QT_TRANSLATE_NOOP("ProjectHistory", "add station %1 with the key template %2"), -1,
                         idOfStation, templateName);
        m_project.stations().append(station);
    }
    // Sent after the append, when the station is already in the project.
    m_project.views().newKeysAnnounced(station.keys);
}

void KeyTableEditor::requestKeyTableCopy(QString nameOfStation)
{
    emit keyTableCopyRequested(nameOfStation);
}
