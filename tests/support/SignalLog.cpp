/*
 * Turns signals of objects unknown at compile time into text lines in one shared list. Watching
 * walks an object's meta-object and connects each chosen signal by index to a method id that no
 * declared slot has. When a signal fires, Qt passes that id to the overridden qt_metacall, which
 * uses it as a position in m_watched to find the signal's name and parameter types. Entries must
 * therefore keep their positions once connected.
 */
#include "SignalLog.h"

#include "core/AppCore.h"

#include <QMetaMethod>
#include <QVariant>

SignalLog::SignalLog(QObject *source, const QStringList &only)
{
    watch(source, only);
}

SignalLog::SignalLog(AppCore *core, const QStringList &only)
{
    watch(core, only);
    watchSignals(core->project(), only,
                 {"projectStateChanged", "projectLoaded", "projectSaved", "projectLoadFailed", "projectSaveFailed",
                  "stationChanged", "showStationRequested", "showKeyRequested", "showGroupRequested"});
    watchSignals(core->history(), only,
                 {"historyStationInserted", "historyStationRemoved", "historyStationChanged", "historyStationShown",
                  "historyGroupShown", "historyStepApplied"});
    watch(core->keyTables(), only);
    watch(core->stationIo(), only);
    watch(core->addresses(), only);
    watchSignals(core->jobs(), only, {"busyChanged", "operationStarted", "operationProgress", "operationFinished"});
    watchSignals(core->acknowledgements(), only, {"acknowledgementChanged", "acknowledgementWaitSecondsChanged"});
    watch(core->rounds(), only);
    watchSignals(core->programmer(), only,
                 {"programmerRowChanged", "reportedAddressForProgrammerWindow", "stationTickChanged",
                  "stationTicksChanged"});
    watch(core->firmware(), only);
    watch(core->serial(), only);
}

void SignalLog::watch(QObject *source, const QStringList &only)
{
    watchSignals(source, only, {});
}

void SignalLog::watchSignals(QObject *source, const QStringList &only, const QStringList &among)
{
    const QMetaObject *mo = source->metaObject();
    // Starting past QObject's own methods leaves out destroyed and objectNameChanged.
    for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        static const QStringList unlessNamed = {QStringLiteral("busyChanged"), QStringLiteral("projectStateChanged"),
                                                QStringLiteral("projectSaved")};
        if (m.methodType() != QMetaMethod::Signal)
            continue;
        const QString name = QString::fromLatin1(m.name());
        // This test comes before `among`, so busyChanged of the jobs, though listed there, is
        // still skipped while `only` is empty.
        if (only.isEmpty() ? unlessNamed.contains(name) : !only.contains(name))
            continue;
        if (!among.isEmpty() && !among.contains(name))
            continue;
        Watched w;
        w.name = m.name();
        for (int p = 0; p < m.parameterCount(); ++p)
            w.types.append(m.parameterType(p));
        // The id is taken before the append, so it equals the new entry's position: the third
        // signal watched gets the base count + 2. A direct connection records during the emit,
        // which keeps the order across objects.
        QMetaObject::connect(source, i, this, QObject::staticMetaObject.methodCount() + m_watched.size(),
                             Qt::DirectConnection);
        m_watched.append(w);
    }
}

QStringList SignalLog::of(const QString &name) const
{
    QStringList out;
    // The bracket ends the name, so "nextIp" does not match an entry "nextIpFound(1)".
    const QString prefix = name + QLatin1Char('(');
    for (const QString &e : entries)
        if (e.startsWith(prefix))
            out.append(e);
    return out;
}

int SignalLog::qt_metacall(QMetaObject::Call call, int id, void **args)
{
    // The base class subtracts its own method count, so base count + 2 comes back as 2; a negative
    // id means it handled the call.
    id = QObject::qt_metacall(call, id, args);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < m_watched.size()) {
        const Watched &w = m_watched[id];
        QStringList values;
        // args[0] is the return value's place, so parameter p is at p + 1.
        for (int p = 0; p < w.types.size(); ++p)
            values.append(QVariant(w.types[p], args[p + 1]).toString());
        entries.append(QString::fromLatin1(w.name) + QLatin1Char('(') + values.join(QLatin1String(", "))
                       + QLatin1Char(')'));
    }
    return -1;
}
