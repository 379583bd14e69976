// Short (non-system-exclusive) MIDI messages as they travel through the ports: packed into one
// 32-bit word, status byte lowest, then the data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Midi
{

// Bytes a message with this status byte occupies on the wire, status included: 3 for note, key
// pressure, control change and pitch bend, 2 for program change and channel pressure, 2 for F1 and
// F3, 3 for F2, 1 for everything else (F6, the undefined F4/F5 and the real-time bytes). 0 for a
// byte that is not a status byte or that starts or ends a system-exclusive message.
size_t WireLengthOfShortMessage(uint8_t status);

// Packs up to three bytes, first byte lowest; missing bytes are 0.
uint32_t PackShortMessage(std::span<const uint8_t> bytes);

// The wire bytes of a packed message: as many as its status byte implies. Empty when the lowest
// byte is not a valid short-message status or a data byte has its top bit set.
std::vector<uint8_t> UnpackShortMessage(uint32_t packedMessage);

} // namespace Platform::Midi
