/*
 * Holds the one installed root-control creator and calls it; a later SetRootControlCreator
 * replaces the earlier one.
 */
#include "OrbFramework/Application/RootControlFactory.h"

#include "OrbFramework/ControlBase/Control/LControl.h"

namespace Orb
{

namespace
{
// UI thread only.
RootControlCreator gCreator = nullptr;
} // namespace

void SetRootControlCreator(RootControlCreator creator)
{
    gCreator = creator;
}

RCPtr<LControl> CreateRootControlByName(const WString& name, IRootWindowServices* rootWindow)
{
    // Without a creator the answer is null.
    return gCreator ? gCreator(name, rootWindow) : nullptr;
}

} // namespace Orb
