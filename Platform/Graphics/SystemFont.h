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

// Reads fontconfig's configuration and font caches ahead of the first font, so that a thread of its
// own can do it while the program's start goes on: any thread may call it, and whichever thread asks
// fontconfig first sets up the process's one configuration. False when fontconfig cannot be
// initialised (the first font then fails as it would have).
bool PrepareFontConfiguration();

} // namespace Platform
