// "PresetEditor.ChannelCommType": one MIDI channel of the controller (pads or knobs), byte 0 the channel,
// byte 1 kept as given.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "Panel/UI/PresetEditorCommon/LParamEditPanel.h"

namespace Orb
{

class LCommunicationTypeEditPanel : public LParamEditPanel, public ICommunicationType
{
public:
    // The control tree's parent; the module's parent is GetModuleParent.
    using LControl::GetParent;
    LParameterizedModule* GetModuleParent() const { return LParameterizedModule::GetParent(); }

    LCommunicationTypeEditPanel(LControl* parent, const WString& name);

    int32_t SetParamValueLocal(const ParamDescriptor& descriptor, const Variant& value,
                               bool localOnly) override;

protected:
    ~LCommunicationTypeEditPanel() override;
    LParameterizedModule& GetPanelModule() override { return *this; }
};

} // namespace Orb
