/*
 * Reads dotted IPv4 text into 32-bit numbers, converts masks to prefix lengths and back, and
 * judges a field while it is being typed. partValue is the one reader of a single number: parse
 * and checkField both go through it, so the live check and the final reading agree on octal and on
 * range. checkField walks the parts to name the first thing wrong, then calls parse on a complete
 * text; fieldHint turns its result into words.
 */
#include "checks/AddressRules.h"

#include "checks/CheckTexts.h"

#include <QStringList>

namespace Address {

namespace {

// ASCII digits only: QChar::isDigit would also accept digits of other scripts, which partValue
// cannot read.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// One part of one to three digits, read as QHostAddress reads it: octal after
// a leading zero. -1 when no address has this part.
int partValue(const QChar *p, int n)
{
    if (n < 1 || n > 3)
        return -1;
    // A lone "0" stays decimal. "010" is read in base 8: 0, then 1, then 8.
    const bool octal = n > 1 && p[0] == QLatin1Char('0');
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const int d = p[i].unicode() - '0';
        if (d < 0 || d > 9 || (octal && d > 7))
            return -1;
        value = value * (octal ? 8 : 10) + d;
    }
    // Three digits reach at most 999, so the sum cannot overflow before this test.
    return value <= 255 ? value : -1;
}

// The numbers a mask part can be: ones from the left.
constexpr int maskOctets[] = {255, 254, 252, 248, 240, 224, 192, 128, 0};

bool isMaskOctet(int value)
{
    for (int m : maskOctets)
        if (m == value)
            return true;
    return false;
}

// A part typed halfway that more digits can make a mask number ("2", "25").
bool growsIntoMaskOctet(const QString &part)
{
    // Read as octal, such a part stays at 63 or less, where 0 is the only mask number.
    if (part.startsWith(QLatin1Char('0')))
        return false;
    for (int m : maskOctets)
        if (m != 0 && QString::number(m).startsWith(part))
            return true;
    return false;
}

FieldCheck invalid(FieldProblem problem, const QString &detail = QString())
{
    FieldCheck c;
    c.state = FieldState::Invalid;
    c.problem = problem;
    c.detail = detail;
    return c;
}

} // namespace

bool parse(const QString &text, quint32 *value)
{
    const QChar *p = text.constData();
    const int n = text.size();
    quint32 result = 0;
    int parts = 0;
    int start = 0;
    // Runs one past the end so that the end closes the last part like a dot; "1.2.3." thus has an
    // empty fourth part and is refused.
    for (int i = 0; i <= n; ++i) {
        if (i < n && p[i] != QLatin1Char('.'))
            continue;
        // Tested before shifting, as a fifth part would push the first out of the 32 bits.
        if (++parts > 4)
            return false;
        const int part = partValue(p + start, i - start);
        if (part < 0)
            return false;
        result = (result << 8) | quint32(part);
        start = i + 1;
    }
    if (parts != 4)
        return false;
    *value = result;
    return true;
}

int prefixLength(quint32 mask)
{
    // Ones then zeros: the inverted mask plus one is a power of two (or 0 for /0).
    const quint32 hostBits = ~mask;
    if ((hostBits & (hostBits + 1)) != 0)
        return -1;
    int ones = 0;
    // Zeros shift in from the right, so even /32 ends after 32 rounds.
    for (quint32 m = mask; m & 0x80000000u; m <<= 1)
        ++ones;
    return ones;
}

int maskPrefixLength(const QString &text)
{
    quint32 mask = 0;
    return parse(text, &mask) ? prefixLength(mask) : -1;
}

quint32 maskOf(int prefix)
{
    // Handled apart, since shifting a 32-bit number by 32 is undefined. For /26 the last line
    // takes 1 << 6 = 64, less one 63, inverted 0xffffffc0.
    if (prefix <= 0)
        return 0;
    if (prefix >= 32)
        return 0xffffffffu;
    return ~((quint32(1) << (32 - prefix)) - 1);
}

QString toText(quint32 v)
{
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xff).arg((v >> 8) & 0xff).arg(v & 0xff);
}

QString subnetText(quint32 address, int prefix)
{
    return toText(address & maskOf(prefix)) + QLatin1Char('/') + QString::number(prefix);
}

FieldCheck checkField(const QString &text, FieldKind kind)
{
    // An empty field is unfinished, not wrong: the defaults of FieldCheck say so.
    if (text.isEmpty())
        return {};
    for (const QChar c : text)
        if (!isDigit(c) && c != QLatin1Char('.'))
            return invalid(FieldProblem::Character, QString(c));
    const QStringList parts = text.split(QLatin1Char('.'));
    // "1.2.3.4." already counts as five parts, the last one empty.
    if (parts.size() > 4)
        return invalid(FieldProblem::TooManyParts);

    bool open = false;       // the last part may still become a mask number
    bool belowFull = false;  // a mask part below 255 came: only zeros may follow
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const bool last = i == parts.size() - 1;
        if (part.isEmpty()) {
            if (last && i > 0)
                break; // "192.168." : the next number is still to come
            return invalid(FieldProblem::EmptyPart);
        }
        if (part.size() > 3)
            return invalid(FieldProblem::PartTooLarge, part);
        const int value = partValue(part.constData(), part.size());
        if (value < 0) {
            // partValue refuses for two reasons: "08" has a digit octal lacks, "300" is over 255.
            // The hints differ, so the two are told apart here.
            bool octalDigits = true;
            for (const QChar c : part)
                octalDigits = octalDigits && c <= QLatin1Char('7');
            const bool leadingZero = part.size() > 1 && part.at(0) == QLatin1Char('0');
            return invalid(leadingZero && !octalDigits ? FieldProblem::LeadingZero : FieldProblem::PartTooLarge, part);
        }
        if (kind != FieldKind::Mask)
            continue;
        // In "255.0.255" the 0 sets belowFull and the second 255 is refused.
        if (belowFull) {
            if (value != 0)
                return invalid(FieldProblem::MaskNotContiguous, part);
        } else if (isMaskOctet(value)) {
            belowFull = value < 255;
        } else if (last && growsIntoMaskOctet(part)) {
            open = true;
        } else {
            return invalid(FieldProblem::MaskPart, part);
        }
    }
    if (parts.size() < 4 || parts.last().isEmpty() || open)
        return {};

    quint32 value = 0;
    if (!parse(text, &value))
        return invalid(FieldProblem::PartTooLarge); // not reached: every part was read above
    FieldCheck valid;
    valid.state = FieldState::Valid;
    valid.problem = FieldProblem::None;
    if (kind == FieldKind::Mask) {
        valid.prefixLength = prefixLength(value);
        if (valid.prefixLength < 0)
            return invalid(FieldProblem::MaskNotContiguous); // not reached: contiguity was checked part by part
    }
    return valid;
}

QString fieldHint(const FieldCheck &check, FieldKind kind, bool translated)
{
    const bool mask = kind == FieldKind::Mask;
    auto t = [translated](const char *source) { return checkText(source, translated); };
    switch (check.problem) {
    case FieldProblem::None:
        return mask && check.prefixLength >= 0 ? QStringLiteral("/%1").arg(check.prefixLength) : QString();
    case FieldProblem::Unfinished:
        return mask ? t(QT_TRANSLATE_NOOP("Findings", "Not finished: a mask is four numbers, e.g. 255.255.255.0 (/24)."))
                    : t(QT_TRANSLATE_NOOP("Findings",
                                          "Not finished: four numbers from 0 to 255 with dots between, e.g. 192.168.0.10."));
    case FieldProblem::Character:
        return t(QT_TRANSLATE_NOOP("Findings", "Only digits and dots: \"%1\" does not belong here.")).arg(check.detail);
    case FieldProblem::EmptyPart:
        return t(QT_TRANSLATE_NOOP("Findings", "A number is missing before a dot."));
    case FieldProblem::TooManyParts:
        return t(QT_TRANSLATE_NOOP("Findings", "Too many numbers: four, with dots between."));
    case FieldProblem::PartTooLarge:
        return t(QT_TRANSLATE_NOOP("Findings", "%1 is too large: each number is 0 to 255.")).arg(check.detail);
    case FieldProblem::LeadingZero:
        return t(QT_TRANSLATE_NOOP("Findings", "Leave out the leading zero of %1.")).arg(check.detail);
    case FieldProblem::MaskPart:
        return t(QT_TRANSLATE_NOOP("Findings",
                                   "%1 is no mask number: use 255, 254, 252, 248, 240, 224, 192, 128 or 0."))
            .arg(check.detail);
    case FieldProblem::MaskNotContiguous:
        return t(QT_TRANSLATE_NOOP("Findings", "A mask is ones then zeros: after a number below 255 only 0 follows, not %1."))
            .arg(check.detail);
    }
    return QString();
}

} // namespace Address
