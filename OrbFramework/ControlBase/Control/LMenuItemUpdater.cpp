/*
 * Keeps a counted reference to the control a menu acts for until ClearControl resets it, after
 * which GetControl returns null.
 */
#include "OrbFramework/ControlBase/Control/LMenuItemUpdater.h"

#include "OrbFramework/ControlBase/Control/LControl.h"

namespace Orb
{

LMenuItemUpdater::LMenuItemUpdater(LControl* control) : mControl(control) {}

LMenuItemUpdater::~LMenuItemUpdater() = default;

LControl* LMenuItemUpdater::GetControl() const
{
    return mControl.Get();
}

void LMenuItemUpdater::ClearControl()
{
    mControl.Reset();
}

} // namespace Orb
