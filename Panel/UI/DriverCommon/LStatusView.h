// The device view's status view: an object with no state of its own, made by the device view when it
// initialises and handed out by it; the main control asks for it when the device view is set up, when a
// skin is applied again and when the device list can be read after a connection change.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"

namespace Orb
{

class LStatusView : public LRefCountedObject
{
};

} // namespace Orb
