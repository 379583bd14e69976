// Pointer cursors drawn by the program: a PNG image with its hot spot, made into an SDL colour cursor.
#pragma once

#include "Platform/Window/WindowTypes.h"

#include <cstdint>
#include <span>

namespace Platform
{

// A cursor of the image (kept for the process, as the system cursors are); 0 when the image does not
// decode, the video system is not running or SDL refuses it.
CursorHandle CreateImageCursor(std::span<const uint8_t> png, int32_t hotX, int32_t hotY);

} // namespace Platform
