// IPv4 addresses and network masks as the station fields hold them: the full
// dotted text, four parts of one to three digits. A part with a leading zero
// reads as octal ("010" is 8), as QHostAddress reads it; verification has
// always taken exactly what QHostAddress takes in that form.
//
// The same rules serve verification, the findings' subnet warnings and the
// station editor's live field check, so that a field turns red exactly when
// verification would report it.
#pragma once

#include <QString>
#include <QtGlobal>

namespace Address {

// The value of a full dotted IPv4 address; false (value untouched) when the
// text is not one.
bool parse(const QString &text, quint32 *value);

// The prefix length of a mask whose bits are ones then zeros (0 to 32); -1
// for any other value.
int prefixLength(quint32 mask);
// The same for a mask's text; -1 when it is no address or not contiguous.
int maskPrefixLength(const QString &text);
quint32 maskOf(int prefixLength);

QString toText(quint32 value);
// "192.168.0.0/24".
QString subnetText(quint32 address, int prefixLength);

// --- the editor's check while the user types --------------------------------------

enum class FieldKind : unsigned char {
    Address, // the IP address and the gateway
    Mask,
};

enum class FieldState : unsigned char {
    Valid,      // verification takes it
    Incomplete, // not yet an address, but typing on can make it one
    Invalid,    // no further typing makes it one
};

enum class FieldProblem : unsigned char {
    None,
    Unfinished,        // empty, fewer than four parts, or a mask part typed halfway
    Character,         // something other than digits and dots (detail: the character)
    EmptyPart,         // a dot at the start or two dots in a row
    TooManyParts,      // a fifth part
    PartTooLarge,      // above 255, or more than three digits (detail: the part)
    LeadingZero,       // a leading zero before 8 or 9, which no address reads (detail: the part)
    MaskPart,          // a number no mask has (detail: the part)
    MaskNotContiguous, // a one after a zero: a non-zero part after a part below 255 (detail: the part)
};

struct FieldCheck
{
    FieldState state = FieldState::Incomplete;
    FieldProblem problem = FieldProblem::Unfinished;
    QString detail;
    int prefixLength = -1; // a valid mask's
};

// Valid exactly when parse() (for a mask, maskPrefixLength()) takes the text.
FieldCheck checkField(const QString &text, FieldKind kind);

// A short text for the user saying what is wrong and how to fix it;
// translated (context "Findings") unless `translated` is false. Empty for a
// valid address; a valid mask gets its prefix ("/24").
QString fieldHint(const FieldCheck &check, FieldKind kind, bool translated = true);

} // namespace Address
