// What the stations and the configurator agree on, in one place: where the
// datagrams go, how a document is cut and paced, the function codes and
// their wire values, the ranges of the numbers, and how identifiers are
// written. The configurator and the station emulator both read it from
// here; stations in the field rely on every value, so none of them changes.
#pragma once

#include <QString>
#include <QtGlobal>

namespace Protocol {

// --- the station network ------------------------------------------------------
// Every datagram, both ways: UDP to this group and port.
inline constexpr char multicastGroup[] = "232.0.0.0";
inline constexpr quint16 udpPort = 65215;

// --- configuration documents ----------------------------------------------------
// A document travels in frames of pieces of these many bytes.
inline constexpr int networkPieceBytes = 256;
inline constexpr int serialPieceBytes = 128;
// On the serial line every frame is padded with zero bytes to this length
// (a longer frame goes unpadded).
inline constexpr int serialFrameBytes = 256;
// Over UDP every frame is sent this many times; a station keeps one.
inline constexpr int networkCopiesOfEachFrame = 2;

// --- firmware upload ---------------------------------------------------------------
// Bytes of the upload image per message (hexadecimal text on the wire).
inline constexpr int firmwareChunkBytes = 512;
// AES-128: the key is this long.
inline constexpr int firmwareKeyBytes = 16;

// --- pacing (milliseconds) ------------------------------------------------------------
inline constexpr int pauseAfterFrameCopyMs = 20;         // after each copy of a UDP frame
inline constexpr int pauseAfterCommandMs = 100;          // after a reboot or delete command
inline constexpr int pauseAfterFirmwareChunkMs = 120;    // after every firmware chunk
inline constexpr int pauseAfterFirstFirmwareChunkMs = 1000; // and this much more after the first
inline constexpr int serialWrittenWaitMs = 100;          // each of two waits for a frame's bytes
inline constexpr int serialAnswerWaitMs = 10000;         // each wait for more of the answer
// The answer is read for at most this long after the last frame, however
// the device trickles: 10 s of silence end it earlier.
inline constexpr int serialAnswerDeadlineMs = 30000;

// --- ranges ------------------------------------------------------------------------------
struct Range
{
    int min;
    int max;
};
// Station numbers ("CID n"); a device reporting or acknowledging with a
// smaller number names no station.
inline constexpr Range stationNumbers{100, 65000};
inline constexpr Range keyNumbers{1, 128};
inline constexpr Range keyPriorities{1, 8};
inline constexpr Range keyModes{1, 2}; // 1 latching, 2 non-latching
// Keys numbered from this up are the station's fixed telephone block: the
// editor lets no one change their function.
inline constexpr int firstFixedKey = 51;

// --- identifiers ---------------------------------------------------------------------------
// A station is "CID n", a group "GR n"; a key's assignment names its target
// the same way. The configuration document tells the two kinds of target
// apart by "type".
inline constexpr char stationPrefix[] = "CID";
inline constexpr char groupPrefix[] = "GR";
inline constexpr int stationTargetType = 0;
inline constexpr int groupTargetType = 1;

enum class Kind { Station, Group };
// The one way such an identifier is written: the prefix, a space, the number.
QString identifier(Kind kind, const QString &number);
QString identifier(Kind kind, int number);

// --- key function codes --------------------------------------------------------------------
// A key's function is kept as the text "1" to "7". On the wire it becomes
// "function" and "link": both direct connections travel as function 1, told
// apart by "link". Codes 1, 2 and 6 call a station or group and need an
// assignment; 3, 4, 5 and 7 call nothing. Choosing a function in the editor
// also sets the key's priority and mode to the function's defaults.
struct FunctionCode
{
    char code; // '1' to '7'
    int link;
    int function;
    bool takesAssignment;
    char defaultPriority;
    char defaultMode;
};
inline constexpr FunctionCode functionCodes[] = {
    {'1', 2, 1, true, '2', '1'},  {'2', 0, 2, true, '3', '1'},  {'3', 0, 3, false, '4', '2'},
    {'4', 0, 4, false, '5', '1'}, {'5', 0, 5, false, '1', '1'}, {'6', 1, 1, true, '1', '2'},
    {'7', 0, 7, false, '1', '1'},
};

constexpr bool codesInOrder()
{
    for (int i = 0; i < int(sizeof functionCodes / sizeof functionCodes[0]); ++i)
        if (functionCodes[i].code != '1' + i)
            return false;
    return true;
}
static_assert(codesInOrder(), "functionCodes lists '1' to '7' in order: functionCode() indexes it");

// The entry of a code text; nullptr for anything that is not one of the
// seven. Inline: the checks ask it for every key of a project.
inline const FunctionCode *functionCode(const QString &code)
{
    constexpr int count = int(sizeof functionCodes / sizeof functionCodes[0]);
    if (code.size() != 1)
        return nullptr;
    const int index = code.at(0).unicode() - '1';
    return index >= 0 && index < count ? &functionCodes[index] : nullptr;
}

// False only for a code that calls nothing; a text that is no function code
// is taken to need an assignment (the checks ask for one).
inline bool takesAssignment(const QString &code)
{
    const FunctionCode *f = functionCode(code);
    return !f || f->takesAssignment;
}

} // namespace Protocol
