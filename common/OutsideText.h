// Text that comes from outside (datagrams, serial answers, what a file
// holds) on its way into a log line or a message: control characters are
// written as \xNN, so that it can neither drive a terminal nor forge a line,
// and a long text is cut short with a note of its length, so that a sender
// cannot fill the user's disk through the log.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace OutsideText {

// The most of an outside text a log line carries, and a message.
inline constexpr int kLogCharacters = 256;
inline constexpr int kMessageCharacters = 80;

// The C0 controls, DEL and the C1 controls as \xNN (two lowercase hex
// digits); everything else as it is.
QString escaped(QStringView text);
// Bytes read as UTF-8: a byte that is not part of a valid sequence is
// written as \xNN too (never as a replacement character).
QString escapedUtf8(const QByteArray &bytes);
// Bytes as printable ASCII: every byte outside 0x20-0x7e as \xNN.
QString escapedBytes(const QByteArray &bytes);

// For a log line: escaped, at most kLogCharacters characters, and when the
// text was longer, cutNote() of its whole length.
QString forLog(QStringView text);
QString forLog(const QByteArray &utf8);
// " … (N bytes)": what follows a text cut short in the log.
QString cutNote(qint64 bytes);

// For a message to the user: escaped, at most maxCharacters characters, and
// "…" after a text cut short.
QString excerpt(QStringView text, int maxCharacters = kMessageCharacters);
QString excerpt(const QByteArray &utf8, int maxCharacters = kMessageCharacters);

// UTF-16 by its byte-order mark, or ASCII written in UTF-16 (every other
// byte zero at the start): text a UTF-8 reader would take for garbage.
bool looksLikeUtf16(const QByteArray &bytes);
// "The file is not UTF-8 text (it looks like UTF-16)", in the current
// language, for such bytes.
QString utf16Reason();

} // namespace OutsideText
