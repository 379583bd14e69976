// "PresetEditor.KnobBank": the eight knobs, "knob1" to "knob8", numbered from the bank's first id.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "Panel/UI/Panels/LKnobEditPanel.h"

#include <vector>

namespace Orb
{

class LKnobGroupPanel : public LControlClass<LKnobGroupPanel, LPanel>, public IKnobBank
{
public:
    // The control tree's parent; the module's parent is GetModuleParent.
    using LControl::GetParent;
    LParameterizedModule* GetModuleParent() const { return LParameterizedModule::GetParent(); }

    LKnobGroupPanel(LControl* parent, const WString& name);

    int32_t Initialize() override;
    RCPtr<IHardwareKnob> GetKnob(int32_t index) override;

protected:
    ~LKnobGroupPanel() override;

private:
    std::vector<RCPtr<LKnobEditPanel>> mMembers; // "knob1" to "knob8"
};

} // namespace Orb
