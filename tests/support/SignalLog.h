// Records every signal of an object, in emission order, as text such as
// "sendWrongIp(KVT16-1)" or "nextIp(10, 1, 2, 254)". Tests of signal order
// compare these lists; QSignalSpy cannot tell the order across signals.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

class AppCore;

class SignalLog : public QObject
{
public:
    // Records the signals named in `only`, or, when it is empty, every signal
    // but AppCore's busyChanged, projectStateChanged and projectSaved: they
    // accompany the operations and the saves and are tested on their own,
    // so the logs of an operation stay about its own signals. Name one in
    // `only` to record it.
    explicit SignalLog(QObject *source, const QStringList &only = {});
    // The facade's signals and those its services carry for the documents
    // (the project's file and rows, the history's rows and places, the key
    // tables', the import's and export's, the addresses', an operation's
    // progress, the acknowledgements', the rounds', the programmer window's
    // rows and ticks, the firmware's and the serial line's), in the one
    // order they come in: as the documents hear them.
    explicit SignalLog(AppCore *core, const QStringList &only = {});

    // Records the signals of another object too, in the same order.
    void watch(QObject *source, const QStringList &only = {});

    QStringList entries;
    void clear() { entries.clear(); }
    // Entries whose signal name is `name`.
    QStringList of(const QString &name) const;
    int count(const QString &name) const { return of(name).size(); }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override;

private:
    // `among`: when not empty, only these signals of the source are watched.
    void watchSignals(QObject *source, const QStringList &only, const QStringList &among);

    struct Watched
    {
        QByteArray name;
        QVector<int> types;
    };
    QVector<Watched> m_watched;
};
