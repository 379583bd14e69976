// How a root window makes its root control by name: through the application's control factory, which
// installs itself here when it exists.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class IRootWindowServices;
class LControl;

// Makes the top-level control of the name for the root window; null when it cannot.
using RootControlCreator = RCPtr<LControl> (*)(const WString& name, IRootWindowServices* rootWindow);

void SetRootControlCreator(RootControlCreator creator);
// Null when no creator is installed or it makes nothing.
RCPtr<LControl> CreateRootControlByName(const WString& name, IRootWindowServices* rootWindow);

} // namespace Orb
