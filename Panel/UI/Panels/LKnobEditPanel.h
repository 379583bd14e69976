// "PresetEditor.Knob": one knob, its controller number and low and high limits; its name label reads its
// number once the ids are handed out.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "Panel/UI/PresetEditorCommon/LParamEditPanel.h"

namespace Orb
{

class LKnobEditPanel : public LParamEditPanel, public IHardwareKnob
{
public:
    // The control tree's parent; the module's parent is GetModuleParent.
    using LControl::GetParent;
    LParameterizedModule* GetModuleParent() const { return LParameterizedModule::GetParent(); }

    LKnobEditPanel(LControl* parent, const WString& name);

    int32_t SetParamValueLocal(const ParamDescriptor& descriptor, const Variant& value,
                               bool localOnly) override;
    // Fills the number into the name label ("K%d" reads "K1" for the first knob), then stores the ids.
    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;

protected:
    ~LKnobEditPanel() override;
    LParameterizedModule& GetPanelModule() override { return *this; }
};

} // namespace Orb
