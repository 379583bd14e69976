// Lengths of short (non-system-exclusive) MIDI messages by status byte. Capture and sending count
// differently: a captured system common message keeps its status byte alone, while a send reports
// the length the message has on the wire.
#pragma once

#include <cstdint>

namespace Orb
{

// Bytes a successful short send reports: 3 for note, key pressure, control change and pitch bend,
// 2 for program change and channel pressure, 2 for F1, F3, F4 and F5, 3 for F2, 1 for F6 and the
// real-time bytes. 0 for F0, F7 and data bytes, which are no short message.
uint32_t GetShortMessageLength(uint8_t status);

// Bytes kept of a captured short message: 3 for 80-BF and E0-EF, 2 for C0-DF, 1 for everything else
// (system common and real-time messages are announced as their status byte alone).
uint32_t GetCapturedShortMessageLength(uint8_t status);

} // namespace Orb
