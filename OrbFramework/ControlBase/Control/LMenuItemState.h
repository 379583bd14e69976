// What a menu shows of one command item and what the control a menu acts for may change before it
// shows (UpdateMenuItem).
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>

namespace Orb
{

struct LMenuItemState
{
    uint8_t enabled = 0;
    uint8_t checked = 0;
    WString label;
};

} // namespace Orb
