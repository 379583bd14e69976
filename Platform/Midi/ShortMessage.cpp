/*
 * Maps status bytes to their wire length and converts short messages between wire bytes and a
 * 32-bit word, first byte lowest.
 */
#include "Platform/Midi/ShortMessage.h"

namespace Platform::Midi
{

size_t WireLengthOfShortMessage(uint8_t status)
{
    if (status < 0x80 || status == 0xF0 || status == 0xF7)
    {
        return 0;
    }
    // This covers 0x80–0xBF and 0xE0–0xEF, which have two data bytes; for example, 0x90 gives 3.
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0))
    {
        return 3;
    }
    // Only 0xC0–0xDF remain here, each with one data byte.
    if (status < 0xE0)
    {
        return 2;
    }
    switch (status)
    {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

uint32_t PackShortMessage(std::span<const uint8_t> bytes)
{
    uint32_t packed = 0;
    // Bytes past the third are ignored; for example, {0x90, 0x3C, 0x64} packs to 0x643C90.
    for (size_t index = 0; index < bytes.size() && index < 3; ++index)
    {
        packed |= static_cast<uint32_t>(bytes[index]) << (8 * index);
    }
    return packed;
}

std::vector<uint8_t> UnpackShortMessage(uint32_t packedMessage)
{
    const auto status = static_cast<uint8_t>(packedMessage & 0xFF);
    const size_t length = WireLengthOfShortMessage(status);
    std::vector<uint8_t> bytes;
    bytes.reserve(length);
    for (size_t index = 0; index < length; ++index)
    {
        const auto byte = static_cast<uint8_t>((packedMessage >> (8 * index)) & 0xFF);
        // A data byte with its top bit set makes the whole result empty, not truncated.
        if (index > 0 && byte >= 0x80)
        {
            return {};
        }
        bytes.push_back(byte);
    }
    return bytes;
}

} // namespace Platform::Midi
