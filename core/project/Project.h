// The project as the services reach it (appCore.project): the records, the
// copy last loaded or saved, the file, the history of changes, the change
// signal, and the views to tell. The facade owns the records (its specified
// fields) and hands them to the project by reference; a service never sees
// the facade itself.
#pragma once

#include "common/Records.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class ProjectHistory;

// The documents' views of the project (the navigator, the editors, the
// pickers), which the facade tells through its own signals. What a service
// asks of them after it changed the project.
class ProjectViews
{
public:
    virtual ~ProjectViews() = default;

    // "Add device": a station with its model's keys, as one step, announced
    // as the navigator's Add device announces it.
    virtual void addStation(const QString &name, const QString &id, const QString &ip) = 0;
    // These stations were appended to the project: the navigator appends
    // their rows and numbers new stations above them all.
    virtual void stationsAppended(const QVector<Station> &stations) = 0;
    // The key rows of a station just added, to the editor, as a new
    // station's rows are announced.
    virtual void newKeysAnnounced(const QVector<StationKey> &keys) = 0;

    // After an undo or redo: the lists refilled, the editors shown.
    virtual void refillStations() = 0;
    virtual void refillGroups() = 0;
    // The station the station editor shows (empty when hidden), and whether
    // the groups editor is up.
    virtual QString editorStation() const = 0;
    virtual bool groupsEditorShown() const = 0;
    virtual void showGroupsEditor() = 0;
    // The station at this place in the editor: its fields alone (the editor
    // shows it already, with its keys as they are), or everything.
    virtual void showStation(int index, bool fieldsOnly) = 0;
    virtual void hideStationEditor() = 0;
};

// The facade's fields the project is made of, by reference: they outlive it.
struct ProjectFields
{
    QVector<Station> &stations;
    QVector<Group> &groups;
    QVector<Station> &savedStations;
    QVector<Group> &savedGroups;
    const QStringList &recentFiles; // entry 0 is the current file
    const bool &isNew;              // no file loaded or saved yet
    const int &languageState;       // 0 English, 1 Russian
};

class Project : public QObject
{
    Q_OBJECT
    // The file the project was loaded from or last saved to; empty for a
    // new project. Save writes there without asking.
    Q_PROPERTY(QString projectFilePath READ projectFilePath NOTIFY projectStateChanged)
    // The project differs from its file (or, when new, from an empty one).
    // It follows changed(): every edit, undo, redo, import, load and save.
    Q_PROPERTY(bool projectModified READ isProjectModified NOTIFY projectStateChanged)

public:
    explicit Project(ProjectFields fields, QObject *parent = nullptr);
    ~Project() override;

    QVector<Station> &stations() { return m_fields.stations; }
    const QVector<Station> &stations() const { return m_fields.stations; }
    QVector<Group> &groups() { return m_fields.groups; }
    const QVector<Group> &groups() const { return m_fields.groups; }
    const QVector<Station> &savedStations() const { return m_fields.savedStations; }
    const QVector<Group> &savedGroups() const { return m_fields.savedGroups; }
    bool isNew() const { return m_fields.isNew; }
    // The interface is in Russian (CSV separators, numbers).
    bool inRussian() const { return m_fields.languageState == 1; }

    // Every change of the records goes through it; a change of many records
    // is one step through a ProjectStep on it.
    ProjectHistory &history() { return *m_history; }
    ProjectHistory *historyObject() const { return m_history; }

    // The views; the owner sets them before any service changes the project.
    ProjectViews &views() { return *m_views; }
    void setViews(ProjectViews *views);

    // The first station with this id; nullptr when none. The one that changes
    // the station detaches the list from every copy that shares it (the saved
    // project, the history): a lookup that only reads takes stationWithId,
    // which never does.
    Station *findStation(const QString &id);
    const Station *stationWithId(const QString &id) const;
    // Its place in stations(); -1 when none.
    int indexOfStation(const QString &id) const;

    // The records differ from the saved copy. Exact: records back as they
    // were saved are no change. The difference found last is looked at
    // first, so that while the project differs an edit costs one record.
    bool differsFromSaved() const;

    QString projectFilePath() const;
    bool isProjectModified() const { return m_modified; }

    // The station the navigator last opened; empty when none or when it is
    // no longer in the project.
    Q_INVOKABLE QString selectedStation() const;
    void setSelectedStation(const QString &id) { m_selectedStation = id; }

    // What the facade's project file slots tell.
    void announceLoaded(const QString &path);
    void announceSaved(const QString &path);
    void announceLoadFailed(const QString &path, const QString &reason);
    void announceSaveFailed(const QString &path, const QString &reason);
    // Many stations changed at once (an import, addresses given).
    void announceStationsChanged();
    // The records or their saved copy changed in a way the history does not
    // see (a save, records set directly): changed(), and the mark follows.
    void noteChanged();
    // A view asked for its rows (the specified refills and list requests):
    // the lists' models follow the records as they are now.
    void announceListsRequested() { emit listsRequested(); }
    // Another project took this one's place: loaded, new, or recovered. Load
    // and New call it once the new project is in place; so must anything
    // else that replaces the project.
    void announceReplaced() { emit replaced(); }

public slots:
    // Compares the project with its saved copy again and announces
    // projectStateChanged() when the file or the modified mark changed. Every
    // changed() runs it; loads and saves call it again once the file is known.
    void refreshProjectState();
    // A station's record was edited (its name, number or address): announces
    // its row to the views with stationChanged(). previousId is the
    // identifier the views list it under.
    void updateStationRow(QString previousId, QString nameOfId);
    // Asks the navigator to select a station, a key or a group as a click
    // would: a row of the findings, the site diagram.
    void showStation(int indexOfStation, QString nameOfStation);
    void showKey(QString nameOfStation, QString uidOfKey);
    void showGroup(int indexOfGroup, QString nameOfGroup);
    // The same for the first station with this id.
    void selectStationInNavigator(QString nameOfStation);

signals:
    void projectStateChanged();
    // A project file was read and replaced the project (after the views were refilled).
    void projectLoaded(QString path);
    // The project was written to this file.
    void projectSaved(QString path);
    void projectLoadFailed(QString path, QString reason);
    void projectSaveFailed(QString path, QString reason);
    // The records or the copy they are compared with changed: a step
    // recorded (an edit, an import, a key-table copy), undone or redone, a
    // project loaded, saved or started anew. The modified mark, the title and
    // the lists the views show follow it; it comes after the change is made
    // and before the views are told of it in the specified signals.
    void changed();
    // A view asked for its rows.
    void listsRequested();
    // Many stations changed at once: a search of them looks again.
    void stationsChanged();
    // Another project is open now: what this run kept of the one before
    // (the record for the report, the scan, the offer to continue a stopped
    // job or round, the navigator's selection) belongs to that project, and
    // each keeper ends its own. The same station numbers are other stations.
    void replaced();

    // One station's row after an edit of it, so that an edit costs the same
    // on a site of 20 stations or of 20,000 (the refills stay for loading, a
    // language switch and the views that ask). A view finds the row by
    // previousId, the identifier it lists (the new one differs after
    // updateStationId); indexOfStation is the station's place in the
    // project, a hint a view may try first.
    void stationChanged(int indexOfStation, QString previousId, QString nameOfStation, QString nameOfId,
                        QString ipOfStation);

    // Something asks to be shown: index is the station's (group's) place in
    // the project, for when several share the identifier.
    void showStationRequested(int indexOfStation, QString nameOfStation);
    void showKeyRequested(QString nameOfStation, QString uidOfKey);
    void showGroupRequested(int indexOfGroup, QString nameOfGroup);

private:
    ProjectFields m_fields;
    ProjectHistory *m_history; // child
    ProjectViews *m_views = nullptr;
    QString m_selectedStation;
    QString m_shownFile;
    bool m_modified = false;
    // Where the records last differed from the saved copy: a station's place,
    // else a group's (-1).
    mutable int m_differingStation = -1;
    mutable int m_differingGroup = -1;
};
