// The icon the desktop shows for an SDL window (title bar, task switcher), from a PNG image.
#pragma once

#include <cstdint>
#include <span>

namespace Platform
{

// Decodes the PNG and gives it to the window (an SDL_Window*); false when the image does not decode,
// the window is null or SDL refuses it.
bool SetSdlWindowIcon(void* sdlWindow, std::span<const uint8_t> png);

} // namespace Platform
