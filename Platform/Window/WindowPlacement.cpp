/*
 * Converts a placement to and from its fixed 44-byte form. Encode lays the eleven fields out in
 * order through Put, and Decode checks the size and the leading length field before reading fields
 * 1 to 10 back through Get. Signed coordinates travel as their 32-bit two's-complement pattern, so
 * the default -1 is written as FF FF FF FF and reads back as -1.
 */
#include "Platform/Window/WindowPlacement.h"

namespace Platform
{

namespace
{
// Writes the lowest byte first, so 44 (0x2C) becomes 2C 00 00 00 whatever the machine's byte
// order.
void Put(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get(const uint8_t* at)
{
    uint32_t value = 0;
    // Each byte is shifted back to the place Put took it from, so Get(Put(v)) gives v for every
    // 32-bit value.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}
} // namespace

std::array<uint8_t, WindowPlacement::EncodedSize> WindowPlacement::Encode() const
{
    // Field 0 is the length, so Decode can reject a value of a different layout even when it is 44
    // bytes long.
    const uint32_t fields[11] = {EncodedSize,
                                 flags,
                                 showCommand,
                                 static_cast<uint32_t>(minimizedPosition.x),
                                 static_cast<uint32_t>(minimizedPosition.y),
                                 static_cast<uint32_t>(maximizedPosition.x),
                                 static_cast<uint32_t>(maximizedPosition.y),
                                 static_cast<uint32_t>(normalLeft),
                                 static_cast<uint32_t>(normalTop),
                                 static_cast<uint32_t>(normalRight),
                                 static_cast<uint32_t>(normalBottom)};
    std::array<uint8_t, EncodedSize> bytes{};
    for (int i = 0; i < 11; ++i)
        Put(bytes.data() + 4 * i, fields[i]);
    return bytes;
}

std::optional<WindowPlacement> WindowPlacement::Decode(std::span<const uint8_t> bytes)
{
    // Both checks must pass, so a 44-byte buffer whose first field is not 44 gives nothing.
    if (bytes.size() != EncodedSize || Get(bytes.data()) != EncodedSize)
        return std::nullopt;
    auto field = [&](int i) { return Get(bytes.data() + 4 * i); };
    // Every field of the defaulted placement is overwritten below; field 0 was only checked.
    WindowPlacement p;
    p.flags = field(1);
    p.showCommand = field(2);
    p.minimizedPosition = {static_cast<int32_t>(field(3)), static_cast<int32_t>(field(4))};
    p.maximizedPosition = {static_cast<int32_t>(field(5)), static_cast<int32_t>(field(6))};
    p.normalLeft = static_cast<int32_t>(field(7));
    p.normalTop = static_cast<int32_t>(field(8));
    p.normalRight = static_cast<int32_t>(field(9));
    p.normalBottom = static_cast<int32_t>(field(10));
    return p;
}

} // namespace Platform
