#include "site/StationResult.h"

#include "common/JsonText.h"
#include "jobs/Job.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

struct Word
{
    int value;
    const char *word;
};

// Never renamed: the journal reads them back.
constexpr Word kKinds[] = {
    {StationResult::None, "none"},
    {StationResult::Waiting, "waiting"},
    {StationResult::Sending, "sending"},
    {StationResult::Paused, "paused"},
    {StationResult::Sent, "sent"},
    {StationResult::Acknowledged, "acknowledged"},
    {StationResult::AcknowledgedLate, "acknowledged-late"},
    {StationResult::NoAnswer, "no-answer"},
    {StationResult::Refused, "refused"},
    {StationResult::Stopped, "stopped"},
    {StationResult::Failed, "failed"},
    {StationResult::NotSent, "not-sent"},
};

constexpr Word kWhys[] = {
    {StationResult::NoWhy, ""},
    {StationResult::NotBuildable, "not-buildable"},
    {StationResult::StoppedBefore, "stopped-before"},
    {StationResult::Lock, "lock"},
    {StationResult::NoCard, "no-card"},
    {StationResult::NoImage, "no-image"},
    {StationResult::Findings, "findings"},
    {StationResult::PortClosed, "port-closed"},
    {StationResult::Other, "other"},
};

constexpr Word kUnits[] = {
    {StationResult::Frames, "frames"},
    {StationResult::Chunks, "chunks"},
    {StationResult::Command, "command"},
};

template <size_t N>
QString wordOf(const Word (&words)[N], int value)
{
    for (const Word &w : words)
        if (w.value == value)
            return QLatin1String(w.word);
    return QString();
}

template <size_t N>
int valueOf(const Word (&words)[N], const QString &word, int otherwise)
{
    for (const Word &w : words)
        if (word == QLatin1String(w.word))
            return w.value;
    return otherwise;
}

QString timeText(const QDateTime &t)
{
    return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime timeOf(const QJsonValue &v)
{
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime() : QDateTime();
}

// A count as written, or 0 for what no writer of ours gives (negative, fractional, huge).
qint64 countOf(const QJsonValue &v)
{
    const double d = v.toDouble();
    return d >= 0 && d < 9.0e15 ? qint64(d) : 0;
}

QString clock(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString();
}

} // namespace

bool StationResult::operator==(const StationResult &o) const
{
    return kind == o.kind && why == o.why && unit == o.unit && done == o.done && total == o.total
        && sentAt == o.sentAt && answeredAt == o.answeredAt && detail == o.detail;
}

bool StationResult::wasSent() const
{
    return kind == Sent || kind == Acknowledged || kind == AcknowledgedLate || kind == NoAnswer || kind == Refused;
}

bool StationResult::good(bool awaitsAcknowledgement) const
{
    return acknowledged() || (!awaitsAcknowledgement && kind == Sent);
}

QString StationResult::kindWord(Kind kind)
{
    return wordOf(kKinds, kind);
}

StationResult::Kind StationResult::kindOfWord(const QString &word)
{
    return Kind(valueOf(kKinds, word, None));
}

QString StationResult::whyWord(Why why)
{
    return wordOf(kWhys, why);
}

StationResult::Why StationResult::whyOfWord(const QString &word)
{
    return word.isEmpty() ? NoWhy : Why(valueOf(kWhys, word, Other));
}

StationResult::Why StationResult::whyOfReason(const QString &reason)
{
    if (reason == QLatin1String("notBuilt"))
        return NotBuildable;
    if (reason == QLatin1String("lockFailed") || reason == QLatin1String("lock"))
        return Lock;
    if (reason == QLatin1String("noCard"))
        return NoCard;
    if (reason == QLatin1String("noImage"))
        return NoImage;
    if (reason == QLatin1String("findings"))
        return Findings;
    if (reason == QLatin1String("portClosed"))
        return PortClosed;
    return reason.isEmpty() ? NoWhy : Other;
}

QByteArray StationResult::toJson() const
{
    // Members in the writer's order: by name.
    JsonWriter w;
    w.beginObject();
    if (answeredAt.isValid())
        w.key("answeredAt"), w.value(timeText(answeredAt));
    if (!detail.isEmpty())
        w.key("detail"), w.value(detail);
    if (total > 0 || done > 0)
        w.key("done"), w.value(done);
    w.key("kind"), w.value(kindWord(kind));
    if (sentAt.isValid())
        w.key("sentAt"), w.value(timeText(sentAt));
    if (total > 0)
        w.key("total"), w.value(total);
    w.key("unit"), w.value(wordOf(kUnits, unit));
    if (why != NoWhy)
        w.key("why"), w.value(whyWord(why));
    w.endObject();
    return w.take();
}

QJsonObject StationResult::toJsonObject() const
{
    return QJsonDocument::fromJson(toJson()).object();
}

StationResult StationResult::fromJson(const QJsonObject &o)
{
    StationResult r;
    r.kind = kindOfWord(o.value(QLatin1String("kind")).toString());
    r.why = whyOfWord(o.value(QLatin1String("why")).toString());
    r.unit = Unit(valueOf(kUnits, o.value(QLatin1String("unit")).toString(), Frames));
    r.done = countOf(o.value(QLatin1String("done")));
    r.total = countOf(o.value(QLatin1String("total")));
    r.sentAt = timeOf(o.value(QLatin1String("sentAt")));
    r.answeredAt = timeOf(o.value(QLatin1String("answeredAt")));
    r.detail = o.value(QLatin1String("detail")).toString();
    return r;
}

StationResult StationResult::fromJson(const QByteArray &json)
{
    return fromJson(QJsonDocument::fromJson(json).object());
}

namespace {

// "frame 10 of 82", "chunk 22 of 59"; English or the language of the moment.
QString partText(const StationResult &r, bool translated)
{
    if (r.total <= 0 || r.unit == StationResult::Command)
        return QString();
    if (r.unit == StationResult::Chunks)
        return translated ? QCoreApplication::translate("StationResult", "chunk %1 of %2").arg(r.done).arg(r.total)
                          : QStringLiteral("chunk %1 of %2").arg(r.done).arg(r.total);
    return translated ? QCoreApplication::translate("StationResult", "frame %1 of %2").arg(r.done).arg(r.total)
                      : QStringLiteral("frame %1 of %2").arg(r.done).arg(r.total);
}

QString whyText(StationResult::Why why, bool translated)
{
    switch (why) {
    case StationResult::NoWhy:
        break;
    case StationResult::NotBuildable:
        return translated ? QCoreApplication::translate("StationResult", "its configuration cannot be built")
                          : QStringLiteral("its configuration cannot be built");
    case StationResult::StoppedBefore:
        return translated ? QCoreApplication::translate("StationResult", "stopped before it") : QStringLiteral("stopped before it");
    case StationResult::Lock:
        return translated ? QCoreApplication::translate("StationResult", "the sending lock was not free") : QStringLiteral("the sending lock was not free");
    case StationResult::NoCard:
        return translated ? QCoreApplication::translate("StationResult", "no network card") : QStringLiteral("no network card");
    case StationResult::NoImage:
        return translated ? QCoreApplication::translate("StationResult", "no firmware image") : QStringLiteral("no firmware image");
    case StationResult::Findings:
        return translated ? QCoreApplication::translate("StationResult", "the project check found errors") : QStringLiteral("the project check found errors");
    case StationResult::PortClosed:
        return translated ? QCoreApplication::translate("StationResult", "no serial port open") : QStringLiteral("no serial port open");
    case StationResult::Other:
        return translated ? QCoreApplication::translate("StationResult", "it could not be sent") : QStringLiteral("it could not be sent");
    }
    return QString();
}

} // namespace

QString StationResult::text() const
{
    const QString part = partText(*this, true);
    switch (kind) {
    case None:
        break;
    case Waiting:
        return QCoreApplication::translate("StationResult", "waiting");
    case Sending:
        return part.isEmpty() ? QCoreApplication::translate("StationResult", "sending") : QCoreApplication::translate("StationResult", "sending, %1").arg(part);
    case Paused:
        return part.isEmpty() ? QCoreApplication::translate("StationResult", "paused") : QCoreApplication::translate("StationResult", "paused at %1").arg(part);
    case Sent:
        return QCoreApplication::translate("StationResult", "sent %1").arg(clock(sentAt)).trimmed();
    case Acknowledged:
        return QCoreApplication::translate("StationResult", "acknowledged %1").arg(clock(answeredAt)).trimmed();
    case AcknowledgedLate:
        return QCoreApplication::translate("StationResult", "acknowledged late %1").arg(clock(answeredAt)).trimmed();
    case NoAnswer:
        return QCoreApplication::translate("StationResult", "no answer");
    case Refused:
        return QCoreApplication::translate("StationResult", "answered, did not confirm");
    case Stopped:
        return part.isEmpty() ? QCoreApplication::translate("StationResult", "stopped") : QCoreApplication::translate("StationResult", "stopped at %1").arg(part);
    case Failed:
        return part.isEmpty() ? QCoreApplication::translate("StationResult", "failed") : QCoreApplication::translate("StationResult", "failed at %1").arg(part);
    case NotSent: {
        const QString why = whyText(this->why, true);
        return why.isEmpty() ? QCoreApplication::translate("StationResult", "not sent") : QCoreApplication::translate("StationResult", "not sent: %1").arg(why);
    }
    }
    return QString();
}

QString StationResult::detailText() const
{
    const QString part = partText(*this, false);
    QString out;
    switch (kind) {
    case None:
        break;
    case Waiting:
        out = QStringLiteral("waiting");
        break;
    case Sending:
        out = part.isEmpty() ? QStringLiteral("sending") : QStringLiteral("sending, ") + part;
        break;
    case Paused:
        out = part.isEmpty() ? QStringLiteral("paused") : QStringLiteral("paused at ") + part;
        break;
    case Sent:
        out = QStringLiteral("sent");
        break;
    case Acknowledged:
        out = QStringLiteral("acknowledged");
        break;
    case AcknowledgedLate:
        out = QStringLiteral("acknowledged late");
        break;
    case NoAnswer:
        out = QStringLiteral("no answer");
        break;
    case Refused:
        out = QStringLiteral("answered, did not confirm");
        break;
    case Stopped:
        out = part.isEmpty() ? QStringLiteral("stopped") : QStringLiteral("stopped at ") + part;
        break;
    case Failed:
        out = part.isEmpty() ? QStringLiteral("failed") : QStringLiteral("failed at ") + part;
        break;
    case NotSent: {
        const QString why = whyText(this->why, false);
        out = why.isEmpty() ? QStringLiteral("not sent") : QStringLiteral("not sent: ") + why;
        break;
    }
    }
    if (!detail.isEmpty() && !out.isEmpty())
        out += QStringLiteral(" (") + detail + QLatin1Char(')');
    return out;
}

QString StationResult::commandLineWord(bool awaitsAcknowledgement) const
{
    switch (kind) {
    case Acknowledged:
    case AcknowledgedLate:
        return QStringLiteral("acknowledged");
    case NoAnswer:
    case Refused:
        return QStringLiteral("not acknowledged");
    case Sent:
        return awaitsAcknowledgement ? QStringLiteral("not acknowledged") : QStringLiteral("sent");
    case Stopped:
        return QStringLiteral("interrupted");
    case Failed:
        return QStringLiteral("failed");
    case NotSent:
        return why == NotBuildable ? QStringLiteral("not built") : QStringLiteral("not sent");
    case None:
    case Waiting:
    case Sending:
    case Paused:
        break;
    }
    return QStringLiteral("not sent");
}

StationResult StationResult::ofJob(const StationOutcome &o, Unit unit, bool jobStopped)
{
    StationResult r;
    r.unit = unit;
    r.done = o.done;
    r.total = o.total;
    switch (o.kind) {
    case StationOutcome::Pending:
        r.kind = NotSent;
        r.why = jobStopped ? StoppedBefore : Other;
        r.done = 0;
        break;
    case StationOutcome::Sent:
        r.kind = Sent;
        break;
    case StationOutcome::Confirmed:
        r.kind = Acknowledged;
        break;
    case StationOutcome::NotConfirmed:
        r.kind = o.answered ? Refused : NoAnswer;
        break;
    case StationOutcome::NotBuilt:
        r.kind = NotSent;
        r.why = NotBuildable;
        r.done = r.total = 0;
        break;
    case StationOutcome::NoCard:
        // Part-way, the card went: what went out is said.
        r.kind = o.done > 0 ? Failed : NotSent;
        r.why = NoCard;
        break;
    case StationOutcome::Stopped:
        // Nothing of it went out: stopped before it.
        r.kind = o.done > 0 ? Stopped : NotSent;
        if (o.done == 0)
            r.why = StoppedBefore;
        break;
    case StationOutcome::Failed:
        r.kind = Failed;
        break;
    }
    return r;
}
