// What a job is given when its turn comes, and whom it tells while it runs:
// the project as it is then, the card with the station group and port, the
// folder of the sending locks, the clock, and an observer. A job knows no
// window and no application object; whoever starts jobs (the facade, the
// command line, a test) fills the context.
#pragma once

#include "common/Records.h"
#include "jobs/SendingLocks.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class JobClock;

// What was sent to a station, whose acknowledgement is then awaited.
enum class AckKind : unsigned char { Configuration, Firmware };

// Told by a job while it runs. Every member does nothing unless overridden.
class JobObserver
{
public:
    virtual ~JobObserver();

    // A frame or chunk went to the station with this identifier ("CID 100")
    // and number (as the job read it when it was made), or to the stations
    // with these numbers: an acknowledgement is awaited from now. newWrite:
    // the first frame or chunk of a write. From the job's own thread, as the
    // datagram leaves.
    virtual void sentToStation(AckKind kind, const QString &stationId, int number, bool newWrite);
    virtual void sentToStations(AckKind kind, const QVector<int> &numbers, bool newWrite);

    // The rest on the GUI thread, in order with the job's other reports.
    // The progress of an operation as its windows show it: operation is
    // "rs232", "ethernet" or "firmware"; done counts the frames or chunks
    // handed over out of total; msLeft is the pacing still ahead (-1 when
    // unknown). Every started operation finishes, ok or not.
    virtual void operationStarted(const QString &operation, int total);
    virtual void operationProgress(const QString &operation, int done, int total, int msLeft);
    virtual void operationFinished(const QString &operation, bool ok);
    // A send found no network card chosen.
    virtual void networkCardNeeded();
    // An upload went through every chunk of this image: it is used up.
    virtual void firmwareSent(const QByteArray &image);
};

// The project as a job takes it: copies that share the records, so that
// edits made while the job runs go into the next one.
struct ProjectSnapshot
{
    QVector<Station> stations;
    QVector<Group> groups;
};

// The encrypted image an upload sends and the header of its messages.
struct FirmwareToSend
{
    QByteArray data; // cipher text and the 16 raw MD5 bytes
    QString version;
    QString subVersion;
    QString dateTime;
    QString fileName;
};

struct JobContext
{
    ProjectSnapshot project;
    // The card the user chose (empty: none), the station group and port.
    QString card;
    QHostAddress group;
    quint16 port = 0;
    FirmwareToSend firmware;
    // Filled by whoever runs the job (the queue): the lock a job takes for
    // its card or device, made when its turn comes,
    std::function<std::unique_ptr<SendingLock>(SendingLocks::Kind kind, const QString &name)> makeLock;
    JobClock *clock = nullptr;
    JobObserver *observer = nullptr;
};

// The numbers of these stations' identifiers, for sentToStations (a station
// whose identifier has no number is left out).
QVector<int> stationNumbers(const QVector<Station> &stations);
