// The one JSON reader of the system: QJsonDocument::fromJson, except that a
// document in which one object names the same member twice is refused.
// Qt 5.15's parser leaks the first value of such a member when it is an array
// or an object, so a station, a serial device or a crafted project file could
// otherwise grow the configurator's memory with every message. No document
// the system or its stations write repeats a member.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

// As QJsonDocument::fromJson. A repeated member gives a null document with
// error->error set to IllegalValue and error->offset at the repeated name.
QJsonDocument parseJson(const QByteArray &text, QJsonParseError *error = nullptr);

// The offset of the first member name that repeats one of its object, or -1.
// Only looks at the structure; text that is not JSON is left to the parser.
int repeatedMemberOffset(const QByteArray &text);

// A value read where the system expects text: a string as it stands, a
// number or boolean as its text (5 reads "5", 1.2 reads "1.2"), anything
// else (null, array, object, missing) as empty.
QString jsonText(const QJsonValue &v);

// A number where JSON text has one: how many bytes Qt's parser takes for it
// at p, by its own lexing (looser than JSON's: ".5" and "1." too), 0 when
// none starts there; *accepted tells whether the parser takes those bytes
// as a number (it refuses 1e999 and a lone "-").
int jsonNumberAt(const char *p, const char *end, bool *accepted);
// Text the parser took, with every number written as a string of its exact
// bytes ("12345678901234567890", "1e3", "-0"), for a reader that keeps the
// text a number stands for rather than its value; the same bytes when the
// text has no number (*hadNumbers false).
QByteArray jsonNumbersAsText(const QByteArray &parsedText, bool *hadNumbers);
