// The static text of the skin ("Framework.Label"): looks and text, never focusable, and its whole text
// as tooltip while the look cuts it off.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"

namespace Orb
{

class LLabel : public LControl
{
public:
    LLabel(LControl* parent, const WString& name);

    int32_t OnCreated() override;
    WString GetToolTipText() const override;

protected:
    ~LLabel() override = default;
};

} // namespace Orb
