// A control the user picks up with the left button and drags over its parent ("Framework.FileDropper");
// when the drag ends it takes itself out of its parent. The moving is the control base's own drag
// (mode 1, both axes, starting at once); the dropper only switches it on at the press.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"

namespace Orb
{

class LFileDropper : public LControl
{
public:
    LFileDropper(LControl* parent, const WString& name);

    int32_t EndDrag() override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // Shown and out of the tab order, whatever the skin says.
    int32_t OnCreated() override;

protected:
    ~LFileDropper() override = default;
};

} // namespace Orb
