// What the acknowledgements cost on the GUI thread, on the user's path (the
// core's slots, default logging):
// - an upload to everyone on a 2,000-station site awaits every station again
//   with each chunk (noteSentToStations), once per 120 ms chunk: goal under
//   1 ms, a hundredth of the pause;
// - a flood of acknowledgements nothing was sent for (configurationAcknowledged,
//   the first 100 logged, the rest counted): goal under 20 us each, so that
//   10,000 a second take a fifth of a core;
// - a station's result for the programmer window (acknowledgementState),
//   read by each visible row: goal under 5 us.
#include "BenchSupport.h"
#include "core/AppCore.h"
#include "Site.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = Bench::repeats(9);
    const ProjectDocument site = Kit::site(2000, 4);
    AppCore core;
    core.listOfStations = site.stations;
    const QVector<int> numbers = stationNumbers(core.listOfStations);

    std::vector<double> chunk;
    for (int r = 0; r < runs; ++r)
        chunk.push_back(Bench::timedMs([&] { core.acknowledgements()->sentToStations(AckKind::Firmware, numbers); }));
    const Bench::Spread perChunk = Bench::spreadOf(chunk);
    Bench::figureRow(QStringLiteral("upload to everyone, 2,000 stations: awaiting them with one chunk"),
                     Bench::spreadText(perChunk), QStringLiteral("120 ms pause per chunk"), QString(),
                     QStringLiteral("< 1 ms"), perChunk.median < 1.0);

    const int flood = 20000;
    std::vector<double> unexpected;
    for (int r = 0; r < runs; ++r)
        unexpected.push_back(Bench::timedMs([&] {
                                 for (int i = 0; i < flood; ++i)
                                     core.acknowledgements()->configurationAcknowledged(QString::number(100 + i % 5000));
                             })
                             * 1000.0 / flood);
    const Bench::Spread perAck = Bench::spreadOf(unexpected);
    Bench::figureRow(QStringLiteral("unexpected acknowledgement (logged 100, then counted), per datagram"),
                     QString::number(perAck.median, 'f', 2) + QStringLiteral(" us"), QStringLiteral("-"), QString(),
                     QStringLiteral("< 20 us"), perAck.median < 20.0);

    const int reads = 20000;
    std::vector<double> state;
    for (int r = 0; r < runs; ++r)
        state.push_back(Bench::timedMs([&] {
                            int sum = 0;
                            for (int i = 0; i < reads; ++i)
                                sum += core.acknowledgements()->acknowledgementState(site.stations[i % 2000].id, true);
                            Bench::keep(sum);
                        })
                        * 1000.0 / reads);
    const Bench::Spread perRead = Bench::spreadOf(state);
    Bench::figureRow(QStringLiteral("a station's acknowledgement state, per row"),
                     QString::number(perRead.median, 'f', 2) + QStringLiteral(" us"), QStringLiteral("-"), QString(),
                     QStringLiteral("< 5 us"), perRead.median < 5.0);
    core.acknowledgements()->flushUnexpectedAcknowledgements();
    return 0;
}
