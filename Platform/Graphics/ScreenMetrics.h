// The screen resolution the drawing layer works in. Fixed: text measured for layout and text drawn
// must agree to the pixel, and nothing here asks the display.
#pragma once

#include <cstdint>

namespace Platform
{

inline constexpr int32_t kScreenDpi = 96;

} // namespace Platform
