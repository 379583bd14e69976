// The saved placement of a window: its normal (restored) rectangle, its minimised and maximised
// positions and how it was shown. It is kept as a 44-byte binary value in the profile file; the byte
// layout is fixed because files written by earlier runs must still read.
#pragma once

#include "Platform/Window/WindowTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Platform
{

struct WindowPlacement
{
    static constexpr uint32_t EncodedSize = 44;

    uint32_t flags = 0;
    uint32_t showCommand = static_cast<uint32_t>(ShowCommand::ShowNormal);
    WindowPoint minimizedPosition{-1, -1};
    WindowPoint maximizedPosition{-1, -1};
    // Left, top, right and bottom edges of the restored frame.
    int32_t normalLeft = 0;
    int32_t normalTop = 0;
    int32_t normalRight = 0;
    int32_t normalBottom = 0;

    bool operator==(const WindowPlacement&) const = default;

    // Length (44), flags, show command, minimised x/y, maximised x/y, left, top, right, bottom: eleven
    // 32-bit little-endian fields.
    std::array<uint8_t, EncodedSize> Encode() const;
    // Nothing for a value of another size or whose length field is not 44.
    static std::optional<WindowPlacement> Decode(std::span<const uint8_t> bytes);
};

} // namespace Platform
