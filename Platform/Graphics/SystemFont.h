// The desktop's interface font: the face fontconfig picks for its default sans-serif pattern, with the
// size in points and the weight and slant of that pattern.
#pragma once

#include <optional>
#include <string>

namespace Platform
{

struct SystemFont
{
    std::string face; // UTF-8 family name
    float points = 0.0f;
    bool bold = false;
    bool italic = false;
};

// Nothing when fontconfig cannot be initialised or matches no font.
std::optional<SystemFont> GetSystemFont();

} // namespace Platform
