// "PresetEditor.PadBank": the eight pads of one bank, "pad1" to "pad8", numbered from the bank's first id.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "Panel/UI/Panels/LPadEditPanel.h"

#include <vector>

namespace Orb
{

class LPadGroupPanel : public LControlClass<LPadGroupPanel, LPanel>, public IPadBank
{
public:
    // The control tree's parent; the module's parent is GetModuleParent.
    using LControl::GetParent;
    LParameterizedModule* GetModuleParent() const { return LParameterizedModule::GetParent(); }

    LPadGroupPanel(LControl* parent, const WString& name);

    int32_t Initialize() override;
    RCPtr<IPad> GetPad(int32_t index) override;

protected:
    ~LPadGroupPanel() override;

private:
    std::vector<RCPtr<LPadEditPanel>> mMembers; // "pad1" to "pad8"
};

} // namespace Orb
