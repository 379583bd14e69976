// "PresetEditor.Transport": note-repeat time division, clock, swing, tempo taps and the tempo (two 7-bit
// bytes).
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "Panel/UI/PresetEditorCommon/LParamEditPanel.h"

namespace Orb
{

class LTransportEditPanel : public LParamEditPanel, public ITransport
{
public:
    // The control tree's parent; the module's parent is GetModuleParent.
    using LControl::GetParent;
    LParameterizedModule* GetModuleParent() const { return LParameterizedModule::GetParent(); }

    LTransportEditPanel(LControl* parent, const WString& name);

    int32_t SetParamValueLocal(const ParamDescriptor& descriptor, const Variant& value,
                               bool localOnly) override;

protected:
    ~LTransportEditPanel() override;
    LParameterizedModule& GetPanelModule() override { return *this; }
};

} // namespace Orb
