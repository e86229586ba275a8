// Load: a station network sending 10,000 status datagrams a second for ten
// seconds (2,000 in the sanitizer build), over a veth pair in a network
// namespace this test creates. The
// receiver takes every one, in order, its memory stays flat, and the
// programmer window's list, fed from the receiver's reports as the window
// does, ends exactly as the last reports say.
#include "Builders.h"
#include "core/AppCore.h"
#include "net/Receiver.h"
#include "NetNamespace.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN 1
#endif
#endif

namespace {

#ifdef UNDER_ASAN
// The sanitizer build spends about ten times the time on each datagram: it
// checks memory under a lighter load; the pace is the normal build's test.
constexpr int perSecond = 2000;
#else
constexpr int perSecond = 10000;
#endif
constexpr int seconds = 10;
constexpr int total = perSecond * seconds;
constexpr int stations = 40; // rows of the programmer window

// Datagram k: a report of station k % stations with version k; every third
// station reports an address other than its own. Between reports, now and
// then, an acknowledgement or a word that is not JSON.
QByteArray datagram(int k)
{
    if (k % 50 == 49)
        return k % 100 == 99 ? QByteArray("not json") : QByteArray(R"({"writeConfigId":101,"status":"ok"})");
    const int n = k % stations;
    const QByteArray ip = n % 3 == 0 ? "10.9.9." + QByteArray::number(n) : "192.168.0." + QByteArray::number(n);
    return R"({"ID":)" + QByteArray::number(100 + n) + R"(,"Version":")" + QByteArray::number(k)
        + R"(","fwName":"fw.bin","IP":")" + ip + R"(","MAC":"00:00:00:00:00:)" + QByteArray::number(n) + "\"}";
}

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// The stations' side, from sta1: paced by absolute deadlines, one burst per
// millisecond, on a thread of its own so that the receiver's thread only
// receives.
class Stations
{
public:
    Stations()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        in_addr local{};
        ::inet_pton(AF_INET, "192.0.2.2", &local);
        const unsigned char off = 0;
        m_ready = m_fd >= 0 && ::setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_IF, &local, sizeof local) == 0
            && ::setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof off) == 0;
        m_group.sin_family = AF_INET;
        m_group.sin_port = htons(65215);
        ::inet_pton(AF_INET, "232.0.0.0", &m_group.sin_addr);
    }
    ~Stations()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool isReady() const { return m_ready; }
    bool send(const QByteArray &bytes)
    {
        return ::sendto(m_fd, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<const sockaddr *>(&m_group),
                        sizeof m_group)
            == bytes.size();
    }
    void start()
    {
        m_thread = std::thread([this] {
            const auto begin = std::chrono::steady_clock::now();
            const int perMs = perSecond / 1000;
            for (int ms = 0; ms < seconds * 1000; ++ms) {
                std::this_thread::sleep_until(begin + std::chrono::milliseconds(ms));
                for (int i = 0; i < perMs; ++i)
                    failures += send(datagram(ms * perMs + i)) ? 0 : 1;
                sent = ms * perMs + perMs;
            }
            elapsedMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                                     - begin)
                                .count());
            done = true;
        });
    }

    std::atomic<int> sent{0};
    std::atomic<int> failures{0};
    std::atomic<int> elapsedMs{0};
    std::atomic<bool> done{false};

private:
    int m_fd = -1;
    bool m_ready = false;
    sockaddr_in m_group{};
    std::thread m_thread;
};

// The log lines are made as usual and then dropped: their cost is part of
// the load, but ten seconds of them would swamp the test output.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

class TestReceiverLoad : public QObject
{
    Q_OBJECT

private slots:
    void tenThousandReportsASecondForTenSeconds();
};

void TestReceiverLoad::tenThousandReportsASecondForTenSeconds()
{
    NETNS_REQUIRE();
    Receiver receiver;
    receiver.setCard(QStringLiteral("sta0"));
    AppCore core;
    for (int n = 0; n < stations; ++n)
        core.listOfStations.append(Kit::station(QStringLiteral("S%1").arg(n),
                                                Protocol::identifier(Protocol::Kind::Station, 100 + n),
                                                QStringLiteral("192.168.0.%1").arg(n)));
    // "Read configuration": every row grey (no card is chosen, so the "who"
    // request goes nowhere).
    core.readStatusFromStations(QString());

    // The programmer window: forwards every report and keeps its list.
    QObject::connect(&receiver, &Receiver::statusChangedJson, &core, &AppCore::statusChangedJson);
    QStringList rows;
    connect(&core, &AppCore::clearListOfStationsStatus, this, [&rows] { rows.clear(); });
    connect(&core, &AppCore::fillInfoForProgrammerWindowByJson, this,
            [&rows](const QString &number, const QString &name, const QString &ip, const QString &colour,
                    const QString &mac, const QString &version, const QString &fw) {
                rows << QStringList{number, name, ip, colour, mac, version, fw}.join(QLatin1Char('|'));
            });
    // After the first report, each one changes its own row.
    connect(core.programmer(), &ProgrammerData::programmerRowChanged, this,
            [&rows](int row, const QString &number, const QString &name, const QString &ip, const QString &colour,
                    const QString &mac, const QString &version, const QString &fw) {
                if (row >= 0 && row < rows.size())
                    rows[row] = QStringList{number, name, ip, colour, mac, version, fw}.join(QLatin1Char('|'));
            });
    int received = 0;
    int lastVersion = -1;
    bool inOrder = true;
    connect(&receiver, &Receiver::statusChanged, this, [&received] { ++received; });
    connect(&receiver, &Receiver::statusChangedJson, this, [&](const QString &, const QString &version) {
        const int v = version.toInt();
        inOrder = inOrder && v > lastVersion;
        lastVersion = v;
    });

    Stations network;
    QVERIFY(network.isReady());
    // The receiver listens once the event loop has run.
    QTRY_VERIFY_WITH_TIMEOUT((network.send("{}"), QTest::qWait(10), received > 0), 5000);
    QTest::qWait(100);
    received = 0;

    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    // The event loop as the application runs it, woken by the socket; a
    // timer looks in now and then.
    long rssAfterWarmUp = -1;
    qint64 stationsDoneAt = -1;
    qint64 lastHandledAt = -1;
    int handledBefore = 0;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer look;
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (rssAfterWarmUp < 0 && clock.elapsed() > 2000)
            rssAfterWarmUp = rssKb();
        if (received != handledBefore)
            lastHandledAt = clock.elapsed();
        handledBefore = received;
        if (network.done && stationsDoneAt < 0)
            stationsDoneAt = clock.elapsed();
        // All in, or nothing more for a while: lost ones never come.
        if (network.done && (received >= network.sent || clock.elapsed() - lastHandledAt > 1000))
            loop.quit();
    });
    look.start(10);
    clock.start();
    network.start();
    loop.exec();
    const long rssAtEnd = rssKb();

    // A last, unhurried round: one report of each station.
    for (int n = 0; n < stations; ++n) {
        QVERIFY(network.send(datagram(total + n)));
        QTest::qWait(1);
    }
    QTRY_COMPARE(received, int(network.sent) + stations);
    qInstallMessageHandler(previous);

    const int lost = total - (received - stations);
    qDebug("%d datagrams sent in %d ms, %d lost; all handled %lld ms after the last was sent; resident memory "
           "%ld kB after 2 s, %ld kB at the end",
           int(network.sent), int(network.elapsedMs), lost, lastHandledAt - stationsDoneAt, rssAfterWarmUp, rssAtEnd);
    QCOMPARE(int(network.failures), 0);
    QCOMPARE(int(network.sent), total);
    QVERIFY2(network.elapsedMs < (seconds + 1) * 1000, "the stations could not keep their pace");
    // Keeping up: no backlog builds, so everything is handled just after the
    // last datagram. The kernel may still drop a few from the socket's queue
    // when the machine is busy with something else; more than that means the
    // receiver fell behind.
    QVERIFY2(lastHandledAt - stationsDoneAt < 250, "a backlog built up");
    QVERIFY2(lost <= total / 200, qPrintable(QString::number(lost)));
    QVERIFY(inOrder);
#ifndef UNDER_ASAN
    // Flat, with room for the allocator's moods. (Under AddressSanitizer
    // freed memory sits in quarantine; LeakSanitizer checks that build.)
    QVERIFY2(rssAtEnd - rssAfterWarmUp < 16 * 1024, qPrintable(QString::number(rssAtEnd - rssAfterWarmUp)));
#endif

    // The list as the last report of each station left it.
    QStringList expected;
    for (int n = 0; n < stations; ++n) {
        const QString ip = QStringLiteral("192.168.0.%1").arg(n);
        expected << QStringList{QStringLiteral("CID %1").arg(100 + n), QStringLiteral("S%1").arg(n), ip,
                                n % 3 == 0 ? "red" : "green", QStringLiteral("00:00:00:00:00:%1").arg(n),
                                QString::number(total + n), "fw.bin"}
                        .join(QLatin1Char('|'));
    }
    QCOMPARE(rows, expected);
}

int main(int argc, char *argv[])
{
    NetNamespace::enterAtStart();
    if (NetNamespace::available() && !NetNamespace::addVethPair("sta0", "192.0.2.1", "sta1", "192.0.2.2"))
        return 1;
    QCoreApplication app(argc, argv);
    TestReceiverLoad tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_receiver_load.moc"
