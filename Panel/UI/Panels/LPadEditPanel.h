// "PresetEditor.Pad": one pad, its note, program change, controller number and controller mode.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "Panel/UI/PresetEditorCommon/LParamEditPanel.h"

namespace Orb
{

class LPadEditPanel : public LParamEditPanel, public IPad
{
public:
    // The control tree's parent; the module's parent is GetModuleParent.
    using LControl::GetParent;
    LParameterizedModule* GetModuleParent() const { return LParameterizedModule::GetParent(); }

    LPadEditPanel(LControl* parent, const WString& name);

    int32_t SetParamValueLocal(const ParamDescriptor& descriptor, const Variant& value,
                               bool localOnly) override;

protected:
    ~LPadEditPanel() override;
    LParameterizedModule& GetPanelModule() override { return *this; }
};

} // namespace Orb
