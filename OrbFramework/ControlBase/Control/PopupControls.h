// The two controls that a control pops up for itself, as the control base drives them: the tooltip and
// the context menu. Their classes come with the control library and implement these.
#pragma once

#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class IMenuDescription;

class IToolTipControl
{
public:
    // Shows the tooltip (given its text already) near the pointer.
    virtual int32_t ShowAtCursor() = 0;
    // Hides it; it leaves its parent at the next idle tick.
    virtual int32_t Hide() = 0;

protected:
    ~IToolTipControl() = default;
};

class IPopupMenuControl
{
public:
    virtual int32_t SetMenuDescriptor(const RCPtr<IMenuDescription>& menu) = 0;
    // Places the menu at the pointer inside its parent, shows it and gives it the focus.
    virtual int32_t ShowAtCursor() = 0;

protected:
    ~IPopupMenuControl() = default;
};

} // namespace Orb
