// Key tables in bulk, for the station editor and the copy window
// (appCore.keyTables): a field of many keys set at once, assignments
// filled down, a key table copied onto other stations, and the kept
// templates. Each change is one step of the history. The computations are
// in KeyTables.h.
#pragma once

#include "common/Records.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class Project;

class KeyTableEditor : public QObject
{
    Q_OBJECT

public:
    explicit KeyTableEditor(Project &project, QObject *parent = nullptr);

    // What copyKeyTable (sourceId) or applyKeyTemplate (templateName not
    // empty) would do: "keys" changed, "stations" changed, "missing" key
    // numbers (fill), "sourceKeys"; or only "error".
    Q_INVOKABLE QVariantMap previewKeyTableCopy(QString sourceId, QString templateName, QStringList targetIds,
                                                bool replace);
    // The kept templates' names, sorted.
    Q_INVOKABLE QStringList keyTemplateNames() const;
    // A key of this function and assignment calls a station or group the
    // project does not have (common/Targets.h): the key table shows it red.
    Q_INVOKABLE bool callsMissingTarget(QString function, QString assignment) const;
    // Of these assignments, those that name no station or group of the
    // project (the bulk dialog's marks), each once, in the order given.
    Q_INVOKABLE QStringList missingTargets(QStringList assignments) const;
    // The assignments a fill down from first would give count keys ("CID 100",
    // "CID 101", ...), as KeyTables::planFillDown counts them.
    Q_INVOKABLE QStringList fillDownTargets(QString first, int count) const;

public slots:
    // keyTablesChanged names the stations whose keys changed. field is
    // "function", "mode", "priority" or "assignment" (KeyTables::setField);
    // returns the count of keys changed.
    int setFieldOfKeys(QString nameOfStation, QStringList uids, QString field, QString value);
    // The selected keys get first, first + 1, ... (KeyTables::planFillDown).
    // Returns what the user should read: why nothing changed, or where the
    // count stopped at the range's end; empty when every key was filled.
    QString fillDownAssignments(QString nameOfStation, QStringList uids, QString first);
    // The source station's keys onto the targets (the source itself is
    // skipped), replace or fill (KeyTables::copyKeys); returns the keys set.
    int copyKeyTable(QString sourceId, QStringList targetIds, bool replace);
    // The same from a kept template.
    int applyKeyTemplate(QString templateName, QStringList targetIds, bool replace);
    // Keeps the station's key table as a template of this name (replacing one
    // of the same name).
    bool saveKeyTemplate(QString nameOfStation, QString templateName);
    bool deleteKeyTemplate(QString templateName);
    // A kept template to a file the user chose, and a template file into the
    // kept ones (returns its name, empty on failure). path may be a file URL.
    bool exportKeyTemplate(QString templateName, QString path);
    QString importKeyTemplate(QString path);
    // "Add device" with a template: the station with the template's keys
    // (new uids) in place of the model's; an empty name, or a template that
    // cannot be read, adds it as Add device does.
    void saveStationWithKeyTemplate(QString nameOfStation, QString idOfStation, QString ipOfStation,
                                    QString templateName);
    // Relay: the station editor asks the navigator, which keeps the
    // selection, to open the copy window for the station it shows.
    void requestKeyTableCopy(QString nameOfStation);

signals:
    void keyTablesChanged(QStringList ids);
    // What a bulk edit or a copy changed, for the status line ("17 keys
    // copied to 3 stations"); also when it changed nothing.
    void keysEdited(QString confirmation);
    void keyTemplatesChanged();
    void keyTemplateFailed(QString templateName, QString reason);
    void keyTableCopyRequested(QString nameOfStation);

private:
    // One undo step; templateName names the step when the keys come from one.
    int copyKeysToStations(const QVector<StationKey> &source, const QString &sourceId, const QStringList &targetIds,
                           const QString &templateName, bool replace);

    const QSet<QString> &targets() const;

    Project &m_project;
    // The identities of the project's stations and groups, made again after a change.
    mutable QSet<QString> m_targets;
    mutable bool m_targetsStale = true;
};
