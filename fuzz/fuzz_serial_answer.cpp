// The station's answer on the serial line: any bytes, in any pieces, are
// read without a crash or a hang, never beyond the 64 KiB bound plus the
// piece that crossed it, and judged as the rule says.
//
// The input is split into pieces: each starts with a length byte whose low
// seven bits give 1 to 127 bytes (0 ends the stream, as a wait that brings
// nothing). The first piece had already arrived when the reading starts.
// With the high bit set, the piece repeats past the bound, as a station that
// never stops.
#include "common/Protocol.h"
#include "delivery/SerialFraming.h"
#include "FuzzSupport.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

// A device whose incoming bytes arrive one piece per wait.
class Line : public QIODevice
{
public:
    QList<QByteArray> pieces;
    int next = 0;
    QByteArray buffer;

    Line() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool arrive()
    {
        if (next >= pieces.size())
            return false;
        buffer += pieces[next++];
        return true;
    }
    qint64 bytesAvailable() const override { return buffer.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const int n = int(qMin<qint64>(max, buffer.size()));
        memcpy(data, buffer.constData(), size_t(n));
        buffer.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Line line;
    QByteArray stream; // everything the station would send, in order
    size_t at = 0;
    while (at < size) {
        const int length = data[at] & 0x7f; // 1 to 127
        const bool endless = data[at] & 0x80;
        ++at;
        if (length == 0 || at >= size)
            break;
        QByteArray piece(reinterpret_cast<const char *>(data + at), int(qMin<size_t>(length, size - at)));
        at += size_t(piece.size());
        if (endless) {
            // A kilobyte or so per wait, across the bound and on.
            piece = piece.repeated(1024 / piece.size() + 1);
            for (int i = SerialLine::maxAnswerBytes / piece.size() + 2; i > 0; --i)
                line.pieces.append(piece);
        } else {
            line.pieces.append(piece);
        }
    }
    for (const QByteArray &piece : qAsConst(line.pieces))
        stream += piece;
    line.arrive(); // already there when the last frame has gone out

    // The reader's steps on a virtual clock: a piece arrives 1 ms into each
    // wait, as long as there are pieces; then the wait runs out.
    SerialAnswerReader reader(line, 0);
    qint64 now = 0;
    int readyReadWaits = 0;
    JobWake how = JobWake::Start;
    for (;;) {
        const JobStep next = reader.step(how, now);
        if (next.kind == JobStep::Done)
            break;
        FUZZ_CHECK(next.kind == JobStep::ReadyRead && next.ms > 0 && next.ms <= Protocol::serialAnswerWaitMs);
        ++readyReadWaits;
        if (line.arrive()) {
            now += 1;
            how = JobWake::Device;
        } else {
            now += next.ms;
            how = JobWake::Time;
        }
    }
    FUZZ_CHECK(now <= Protocol::serialAnswerDeadlineMs);
    const QByteArray answer = reader.answer();

    // A prefix of what was sent, ending on a piece boundary, within the bound.
    FUZZ_CHECK(stream.startsWith(answer));
    int largestPiece = 0;
    for (const QByteArray &piece : qAsConst(line.pieces))
        largestPiece = qMax(largestPiece, piece.size());
    FUZZ_CHECK(answer.size() <= SerialLine::maxAnswerBytes + largestPiece);
    // Below the bound and before the deadline everything is read.
    if (answer.size() <= SerialLine::maxAnswerBytes && now < Protocol::serialAnswerDeadlineMs)
        FUZZ_CHECK(answer == stream);
    // One wait per piece after the first, and the last one that brings nothing.
    FUZZ_CHECK(readyReadWaits <= qMax(1, line.pieces.size()));

    // The judgement agrees with a plain reading of the same rule.
    const LeakCheckOffForDeepJson deep(answer);
    const bool confirmed = serialAnswerConfirms(answer, 100);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    const QJsonObject object = doc.object();
    const bool expected = error.error == QJsonParseError::NoError && doc.isObject()
        && object.value(QLatin1String("status")).toVariant().toString() == QLatin1String("ok")
        && object.value(QLatin1String("writeConfigId")).toVariant().toInt() >= 100;
    FUZZ_CHECK(confirmed == expected);
    return 0;
}
