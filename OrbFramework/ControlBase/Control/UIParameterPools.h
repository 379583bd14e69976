// The process-wide pools of the user-interface parameter objects. They are built together on first
// use, in this order (mouse button, mouse wheel, conditions, value, point with modifiers), and never
// destroyed, so that a parameter released late at exit still finds its pool. They follow the
// framework core's globals in the global order and have no lock: the UI thread alone uses them.
#pragma once

#include "OrbFramework/ControlBase/Control/LConditionsParam.h"
#include "OrbFramework/ControlBase/Control/LPointParam.h"
#include "OrbFramework/ControlBase/Control/LValueParam.h"
#include "OrbFramework/Utilities/Storage/ReuseAllocator.h"

namespace Orb
{

struct UIParameterPools
{
    ReuseAllocator<LMouseButtonParam, 32> mouseButtons{false};
    ReuseAllocator<LMouseWheelParam, 4> mouseWheels{false};
    ReuseAllocator<LConditionsParam, 4> conditions{false};
    ReuseAllocator<LValueParam, 4> values{false};
    ReuseAllocator<LPointWithModifiersParam, 32> pointsWithModifiers{false};
};

UIParameterPools& GetUIParameterPools();

} // namespace Orb
